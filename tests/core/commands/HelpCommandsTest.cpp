// The help, version and web commands: the help engine's calls on the root
// object for context help, contents and search; the status-bar help ids put
// once before the what's-this mode; the version dialog; the product's pages
// opened at the built-in address or the user's own of fewer than 256 bytes;
// the internet disk's page only when set up; the tips pages of the tips
// folder's "D11Tips.ini"; and a page without a program reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CommandInformationTable.h"
#include "CommandLayer.h"
#include "CommandTableResource.h"
#include "FrameTestSupport.h"
#include "HelpCommands.h"
#include "HelpContext.h"
#include "RegistryKeys.h"
#include "ShellLaunches.h"
#include "StatusElements.h"
#include "VersionDialog.h"
#include "WebLinks.h"
#include "bwpre/Errors.h"
#include "win/Paths.h"
#include "win/Text.h"
#include "zidu/Dialog.h"

namespace {

using coretest::FakeScriptObject;
using coretest::LongValue;
using coretest::TextOf;

// Widening char by char is enough here, because std::to_string gives only ASCII digits and a minus
// sign.
std::u16string Decimal(int32_t n) {
  const std::string text = std::to_string(n);
  return std::u16string(text.begin(), text.end());
}

// This has to agree with the folder SetUp stores under "COMMON\Setup\Folder": the commands are
// expected to name the help file inside that folder.
constexpr char16_t kHelpFile[] = u"C:\\Dravik\\DRAVIK11.HLP";

// The ASSERTs end only this helper, not the test calling it, so after a failed write the test runs
// on without its setting.
void SetCommonText(const char16_t* path, const char16_t* name, const std::u16string& text) {
  core::CBxCommonKey key;
  ASSERT_TRUE(key.Open(path, core::kKeyWriteCreate));
  ASSERT_EQ(key.WriteText(nullptr, name, text.c_str()), ERROR_SUCCESS);
}

// Each test starts with help id 0, the product folder set, a root object that accepts "Help" and
// "WhatsThisMode", and a responder that closes every dialog. Message boxes gather in the base's
// list, where tests look for the text "not opened" installed here.
class HelpCommands : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // Commands run by other tests leave their help id behind.
    core::SetCurrentHelpId(0);
    const core::MessageRecord records[] = {
        {core::kAddressNotOpenedMessage, 4, u"Error", u"not opened", 0x119F, 1, u"", 0},
    };
    core::InstallMessageRecords(records);
    SetCommonText(u"COMMON\\Setup\\Folder", u"DRAVIK11", u"C:\\Dravik");
    root.On(u"Help", [](const auto&, SprValue*) {});
    root.On(u"WhatsThisMode", [](const auto&, SprValue*) {});
    // The responder records the template id and cancels, so no dialog waits for a user. The cast
    // is static: a dialog shown in these tests has to be a CBxDialog.
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      shown.push_back(static_cast<CBxDialog&>(dialog).TemplateId());
      return IDCANCEL;
    });
  }
  void TearDown() override {
    // The responder captures this fixture, so it is removed before anything else is torn down. The
    // base's TearDown comes last because the steps before it undo what was built on top of the
    // base's SetUp.
    BwSetDialogResponder(nullptr);
    core::ResetStatusBarHelpIds();
    core::SetCurrentHelpId(0);
    core::UnloadCommandTable();
    core::CommandLayerCleanup();
    FrameTest::TearDown();
  }

  // The "Help" calls on the root since the last look: file, command and
  // data as text.
  struct HelpCall {
    std::u16string file;
    int32_t command;
    std::u16string data;
    bool operator==(const HelpCall&) const = default;
  };
  // Answers only the calls made since the previous look and moves the mark forward, so a test can
  // compare after each command without clearing the root's record. Looking twice in a row gives an
  // empty list the second time.
  std::vector<HelpCall> HelpCalls() {
    std::vector<HelpCall> calls;
    const auto made = root.CallsOf(u"Help");
    for (size_t i = helpCallsSeen; i < made.size(); ++i) {
      const shared::ScriptValue& data = made[i]->args.at(2);
      // The data argument is a string for some help commands and a number for others. Both become
      // text so that one struct can be compared: the string "NS()" stays as it is, the number 0
      // becomes "0".
      calls.push_back(
          {TextOf(made[i]->args.at(0)), made[i]->args.at(1).ToLong(),
           data.Type() == shared::ScriptType::String ? TextOf(data) : Decimal(data.ToLong())});
    }
    helpCallsSeen = made.size();
    return calls;
  }

  // Index into the root's "Help" calls of the first one HelpCalls has not answered yet.
  size_t helpCallsSeen = 0;
  std::vector<UINT> shown;
};

TEST_F(HelpCommands, TheHelpCommandsCallTheHelpEngineOnTheProductsHelpFile) {
  // The table gives command 1760 the help context 41760. With help id 0 the first run opens the
  // contents, as the pair 258 "NS()" and 1 with 0; with help id 1760 the second run asks for 41760
  // through help command 8.
  ASSERT_TRUE(core::LoadCommandTable(coretest::CommandTableResource({{1760, 41760}})));
  EXPECT_EQ(core::RunCommand(169), 1);
  EXPECT_EQ(HelpCalls(), (std::vector<HelpCall>{{kHelpFile, 258, u"NS()"}, {kHelpFile, 1, u"0"}}));
  core::SetCurrentHelpId(1760);
  EXPECT_EQ(core::RunCommand(169), 1);
  EXPECT_EQ(HelpCalls(), (std::vector<HelpCall>{{kHelpFile, 8, u"41760"}}));
  // Command 170 makes the same pair of calls as the contents, but with 50675 in place of 0, and it
  // does so although the help id is still 1760.
  EXPECT_EQ(core::RunCommand(170), 1);
  EXPECT_EQ(HelpCalls(),
            (std::vector<HelpCall>{{kHelpFile, 258, u"NS()"}, {kHelpFile, 1, u"50675"}}));
  EXPECT_EQ(core::RunCommand(171), 1);
  EXPECT_EQ(HelpCalls(), (std::vector<HelpCall>{{kHelpFile, 261, u""}}));
  EXPECT_TRUE(boxes.empty());
}

// A command the table holds no help context for (-1) opens the contents,
// like a command without a help id, and so does every command while no
// table is loaded; the help engine is never asked for a topic -1.
TEST_F(HelpCommands, ContextHelpOfACommandWithoutAHelpContextOpensTheContents) {
  const std::vector<HelpCall> contents = {{kHelpFile, 258, u"NS()"}, {kHelpFile, 1, u"0"}};
  // No table has been loaded yet, so even an id that has a row further down finds no context here.
  core::SetCurrentHelpId(1760);
  EXPECT_EQ(core::RunCommand(169), 1);
  EXPECT_EQ(HelpCalls(), contents);

  // The row for 169 is there to show that context help looks up the current help id and not the
  // help command itself: 40169 must not turn up in the calls.
  ASSERT_TRUE(core::LoadCommandTable(
      coretest::CommandTableResource({{169, 40169}, {1760, 0}, {1761, 0xFFFFFFFF}})));
  // Three ways of having no topic: 1760 has context 0, 1761 has 0xFFFFFFFF, which is -1 as a
  // signed 32-bit number, and 1762 has no row at all.
  for (int32_t id : {1760, 1761, 1762}) {
    SCOPED_TRACE(id);
    core::SetCurrentHelpId(id);
    EXPECT_EQ(core::RunCommand(169), 1);
    EXPECT_EQ(HelpCalls(), contents);
  }
}

TEST_F(HelpCommands, WhatsThisPutsTheFunctionKeyHelpIdsOnlyTheFirstTime) {
  std::vector<std::u16string> names;
  // The status bar elements are named "F1_12" to "F12_12", one for each function key.
  for (int i = 1; i <= 12; ++i) names.push_back(u"F" + Decimal(i) + u"_12");
  MakeStatusBar(names);
  // Starting from 0 makes sure that the 40009 found afterwards was put there by the command.
  for (const std::u16string& name : names) {
    elements.at(name)->Property(u"HelpContextID", LongValue(0));
  }
  EXPECT_EQ(core::RunCommand(176), 1);
  for (const std::u16string& name : names) {
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    EXPECT_EQ(elements.at(name)->Get(u"HelpContextID").ToLong(), 40009);
    // The id is set back to 0 and the element's record cleared, so that the second run would show
    // up if it touched the element at all, even just to read it.
    elements.at(name)->Property(u"HelpContextID", LongValue(0));
    elements.at(name)->calls.clear();
  }
  EXPECT_EQ(root.CallsOf(u"WhatsThisMode").size(), 1u);

  EXPECT_EQ(core::RunCommand(176), 1);
  for (const std::u16string& name : names) {
    EXPECT_TRUE(elements.at(name)->calls.empty());
  }
  // The root's record is not cleared in between, so 2 means that the mode itself ran both times
  // although the ids were put once.
  EXPECT_EQ(root.CallsOf(u"WhatsThisMode").size(), 2u);
}

// While the what's-this mode runs, no toolbar shows hints or guidance;
// afterwards each shows the first toolbar's hint mode from before and its
// guidance again.
TEST_F(HelpCommands, WhatsThisSwitchesTheToolbarsHintsAndGuidanceOffWhileItRuns) {
  FakeScriptObject& toolBars = Object();
  root.ObjectProperty(u"ToolBars", &toolBars);
  std::vector<FakeScriptObject*> bars = {&Object(), &Object(), &Object()};
  // The middle toolbar differs from the first on purpose. When all three show 1 afterwards, the
  // first one's mode was given to every toolbar; restoring each toolbar's own mode would leave the
  // middle one at 0.
  const int32_t hintsBefore[] = {1, 0, 1};
  for (size_t i = 0; i < bars.size(); ++i) {
    bars[i]->Property(u"HintMode", LongValue(hintsBefore[i]));
    // Guidance starts at 0 and is expected to be 1 afterwards: it is switched on, not put back to
    // what it was.
    bars[i]->Property(u"GuidanceMode", LongValue(0));
  }
  toolBars.Property(u"Count", LongValue(static_cast<int32_t>(bars.size())));
  toolBars.On(u"Item", [&bars](const std::vector<const SprValue*>& args, SprValue* result) {
    const int32_t i = SprToInteger(args.at(0));
    // Items count from 1 as in the script model, so item 1 is bars[0]. An index outside the range
    // leaves the result untouched.
    if (i >= 1 && static_cast<size_t>(i) <= bars.size()) {
      frametest::AnswerObject(result, bars[static_cast<size_t>(i - 1)]);
    }
  });
  std::vector<int32_t> duringMode;
  // This replaces the handler from SetUp and samples the toolbars from inside the call, the one
  // moment at which the switched-off state can be seen. Three toolbars with two modes each give
  // the six zeros expected below.
  root.On(u"WhatsThisMode", [&](const auto&, SprValue*) {
    for (FakeScriptObject* bar : bars) {
      duringMode.push_back(bar->Get(u"HintMode").ToLong());
      duringMode.push_back(bar->Get(u"GuidanceMode").ToLong());
    }
  });

  EXPECT_EQ(core::RunCommand(176), 1);
  EXPECT_EQ(duringMode, std::vector<int32_t>(6, 0));
  for (FakeScriptObject* bar : bars) {
    EXPECT_EQ(bar->Get(u"HintMode").ToLong(), 1);
    EXPECT_EQ(bar->Get(u"GuidanceMode").ToLong(), 1);
  }

  // The hint mode kept is the first toolbar's of this time.
  bars[0]->Property(u"HintMode", LongValue(0));
  duringMode.clear();
  EXPECT_EQ(core::RunCommand(176), 1);
  EXPECT_EQ(duringMode, std::vector<int32_t>(6, 0));
  for (FakeScriptObject* bar : bars) {
    EXPECT_EQ(bar->Get(u"HintMode").ToLong(), 0);
    EXPECT_EQ(bar->Get(u"GuidanceMode").ToLong(), 1);
  }
  EXPECT_TRUE(boxes.empty());

  // A mode that fails still gives the toolbars their hints and guidance
  // back; the failure is reported once.
  bars[0]->Property(u"HintMode", LongValue(1));
  // The mode now fails by throwing a pending script error. The command answers 2 instead of 1,
  // shows one message, and the toolbars must have been given back their modes on this path too.
  root.On(u"WhatsThisMode", [](const auto&, SprValue*) {
    SprSetMessageErrorInfo(u"", u"", 0, 0, static_cast<HRESULT>(0x02020BC2), u"", 0, 0);
    SprThrowPendingError();
  });
  EXPECT_EQ(core::RunCommand(176), 2);
  for (FakeScriptObject* bar : bars) {
    EXPECT_EQ(bar->Get(u"HintMode").ToLong(), 1);
    EXPECT_EQ(bar->Get(u"GuidanceMode").ToLong(), 1);
  }
  EXPECT_EQ(boxes.size(), 1u);
}

// Context help and what's this leave the display as the help left it: the
// refresh after them is skipped once; the other help commands refresh.
TEST_F(HelpCommands, ContextHelpAndWhatsThisSkipTheRefreshAfterThem) {
  const std::pair<uint32_t, bool> cases[] = {{169, true}, {176, true}, {170, false}, {171, false}};
  for (const auto& [command, skips] : cases) {
    SCOPED_TRACE(command);
    // Takes whatever the previous case left in the flag, so that the check below sees only what
    // this handler sets.
    core::TakeRefreshFlag();
    // The handler is called directly and not through RunCommand, so that the flag is read just as
    // the handler left it.
    const shared::CommandHandler handler = core::FindCommandHandler(command);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler(command), 1);
    EXPECT_EQ(core::TakeRefreshFlag(), skips);
  }
}

TEST_F(HelpCommands, TheVersionDialogRunsAndTheCommandIsDone) {
  // The responder answers IDCANCEL, yet the command still answers 1: how the dialog was closed
  // doesn't matter.
  EXPECT_EQ(core::RunCommand(175), 1);
  EXPECT_EQ(shown, std::vector<UINT>{core::kVersionDialogId});
}

TEST_F(HelpCommands, ALinkOpensTheUsersAddressOfFewerThan256BytesElseTheBuiltInOne) {
  shelltest::ShellLaunches launches;
  struct Link {
    uint32_t command;
    const char16_t* name;
    const char* builtIn;
  };
  const Link links[] = {{2768, u"Dravik11", "http://www.brindlewax.co.jp/dravik/"},
                        {3268, u"DravikWeb11", "http://www.brindlewax.co.jp/dravik/web/"},
                        {3808, u"HollenWeb11", "http://www.brindlewax.co.jp/hollen/"}};
  const std::string longest = "http://x/" + std::string(255 - 9, 'a');
  for (const Link& link : links) {
    SCOPED_TRACE(link.command);
    // Runs before this link's value is written, so the built-in address has to open.
    EXPECT_EQ(core::RunCommand(link.command), 1);
    EXPECT_EQ(launches.Take(), std::vector<std::string>{link.builtIn});
    struct Setting {
      std::u16string value;
      std::string opened;  // as the started program gets it (UTF-8)
    };
    // "補" is two bytes in the system code page: "http://" and 124 of them
    // make 255 bytes.
    const std::u16string wide255 = u"http://" + std::u16string(124, u'補');
    // The limit counts bytes of the system code page, not characters: 7 + 124 * 2 = 255 is
    // accepted, and one more "x" makes 256 and is refused, although that is only 132 characters.
    // The UTF-8 form that is opened is longer than 255 bytes, so it can't be what is measured. An
    // empty value counts as no setting.
    const Setting settings[] = {{u"http://mine/", "http://mine/"},
                                {win::Utf8ToWide(longest), longest},
                                {win::Utf8ToWide(longest + "b"), link.builtIn},
                                {wide255, win::WideToUtf8(wide255)},
                                {wide255 + u"x", link.builtIn},
                                {u"", link.builtIn}};
    for (const Setting& setting : settings) {
      SetCommonText(u"Common\\HomePageURL", link.name, setting.value);
      EXPECT_EQ(core::RunCommand(link.command), 1);
      EXPECT_EQ(launches.Take(), std::vector<std::string>{setting.opened});
    }
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(HelpCommands, TheInternetDiskPageOpensOnlyWhenSetUp) {
  shelltest::ShellLaunches launches;
  // This page has no built-in address to fall back on. Without a setting the user gets the
  // message, nothing is started, and the command still answers 1.
  EXPECT_EQ(core::RunCommand(3868), 1);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"not opened"});
  EXPECT_TRUE(launches.NothingStarted());

  boxes.clear();
  SetCommonText(u"Common\\HomePageURL", u"DravikIDisk11", u"http://disk.example/");
  EXPECT_EQ(core::RunCommand(3868), 1);
  EXPECT_EQ(launches.Take(), std::vector<std::string>{"http://disk.example/"});
  EXPECT_TRUE(boxes.empty());
}

TEST_F(HelpCommands, AnAddressWithoutAProgramIsReported) {
  // No ShellLaunches object stands in here, and the "bwnone" scheme is meant to have no program. A
  // setting that can't be opened gives one message and no second try at a built-in address, and
  // the answer stays 1.
  SetCommonText(u"Common\\HomePageURL", u"Dravik11", u"bwnone://page/");
  SetCommonText(u"Common\\HomePageURL", u"DravikIDisk11", u"bwnone://disk/");
  for (uint32_t command : {2768u, 3868u}) {
    SCOPED_TRACE(command);
    boxes.clear();
    EXPECT_EQ(core::RunCommand(command), 1);
    EXPECT_EQ(Texts(), std::vector<std::u16string>{u"not opened"});
  }
}

// Adds a real temporary folder with a tips file and an open document whose "ShowPopupType" chooses
// the page. SetUp leaves the folder's setting unwritten, so each test decides through SetUpFolder
// whether the tips count as set up.
class TipsCommands : public HelpCommands {
 protected:
  void SetUp() override {
    HelpCommands::SetUp();
    folder = testsupport::TempRoot() + "/tips folder";
    std::filesystem::create_directories(folder);
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before a command reads it. Key 4 is present but empty, and key 5 is missing altogether; the
    // two are treated differently.
    std::ofstream(folder + "/D11Tips.ini")
        << "[TipsTop]\r\nFile1=Start.htm\r\n"
           "[TipsFile]\r\n3=Three.htm\r\n4=\r\n6=http://tips.example/six.htm\r\n"
           "7=C:\\tips\\seven.htm\r\n8=sub\\eight.htm\r\n9=C:nine.htm\r\n";
    windowsFolder = win::WindowsPathFromLinux(folder);
    document = &OpenDocument();
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    HelpCommands::TearDown();
  }
  void SetUpFolder(const std::u16string& text) {
    SetCommonText(u"Common\\Setup", u"Dravik11Tips", text);
  }
  std::string Folder() const { return *win::WideToAnsi(windowsFolder); }

  std::string folder;
  std::u16string windowsFolder;
  FakeScriptObject* document = nullptr;
};

TEST_F(TipsCommands, TheFirstPageOpensAsALocalAddress) {
  shelltest::ShellLaunches launches;
  // Without the folder's setting the command does nothing, but still answers 1.
  EXPECT_EQ(core::RunCommand(3353), 1);
  EXPECT_TRUE(launches.NothingStarted());

  SetUpFolder(windowsFolder);
  EXPECT_EQ(core::RunCommand(3353), 1);
  EXPECT_EQ(launches.Take(),
            (std::vector<std::string>{"/local", "file://" + Folder() + "\\Start.htm"}));

  // Without the file the first page is "Index.htm".
  std::filesystem::remove(folder + "/D11Tips.ini");
  EXPECT_EQ(core::RunCommand(3353), 1);
  EXPECT_EQ(launches.Take(),
            (std::vector<std::string>{"/local", "file://" + Folder() + "\\Index.htm"}));
}

TEST_F(TipsCommands, ThePopupTypesPageIsReadByItsNumber) {
  shelltest::ShellLaunches launches;
  SetUpFolder(windowsFolder);
  struct Case {
    int16_t type;
    int result;
    const char* page;  // null: nothing opens
  };
  // Type 3 finds its page, and type 5 has no key and falls back to "Index.htm". Type 4 has an
  // empty value and -1 is no page number; for both nothing opens and the answer is 2.
  const Case cases[] = {
      {3, 1, "Three.htm"}, {5, 1, "Index.htm"}, {4, 2, nullptr}, {-1, 2, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    document->Property(u"ShowPopupType", LongValue(c.type));
    EXPECT_EQ(core::RunCommand(3708), c.result);
    if (c.page) {
      EXPECT_EQ(launches.Take(), std::vector<std::string>{Folder() + "\\" + c.page});
    } else {
      EXPECT_TRUE(launches.NothingStarted());
    }
  }
}

TEST_F(TipsCommands, AnAddressOrCompletePathIsOpenedAsItIsAnyOtherPageBelowTheFolder) {
  shelltest::ShellLaunches launches;
  SetUpFolder(windowsFolder);
  struct Case {
    int16_t type;
    std::string opened;
  };
  // An address (6) and a path with drive and root (7) are passed on unchanged. "C:nine.htm" (9)
  // names a drive but no root, so it is not a complete path and is put below the folder like the
  // relative page 8.
  const Case cases[] = {{6, "http://tips.example/six.htm"},
                        {7, "C:\\tips\\seven.htm"},
                        {8, Folder() + "\\sub\\eight.htm"},
                        {9, Folder() + "\\C:nine.htm"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    document->Property(u"ShowPopupType", LongValue(c.type));
    EXPECT_EQ(core::RunCommand(3708), 1);
    EXPECT_EQ(launches.Take(), std::vector<std::string>{c.opened});
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(TipsCommands, APageWithoutAProgramIsReportedAndThePopupPageCountsAsOpened) {
  SetUpFolder(windowsFolder);
  document->Property(u"ShowPopupType", LongValue(3));
  // Both commands find their page but no program for it. Each shows the message and answers 1, so
  // 3708 keeps its answer 2 for the case where there is no page to open.
  EXPECT_EQ(core::RunCommand(3353), 1);
  EXPECT_EQ(core::RunCommand(3708), 1);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"not opened", u"not opened"}));
}

TEST_F(TipsCommands, AFolderNotSetUpEmptyOr256BytesLongOpensNothing) {
  shelltest::ShellLaunches launches;
  document->Property(u"ShowPopupType", LongValue(3));
  // This run comes before any folder is written, the first of the three cases.
  EXPECT_EQ(core::RunCommand(3708), 2);
  // "C:\" and 253 letters make 256 bytes, one more than the longest setting taken. In the same
  // state 3708 answers 2 and 3353 answers 1, and neither shows a message.
  for (const std::u16string& text : {std::u16string(), u"C:\\" + std::u16string(253, u't')}) {
    SetUpFolder(text);
    EXPECT_EQ(core::RunCommand(3708), 2);
    EXPECT_EQ(core::RunCommand(3353), 1);
  }
  EXPECT_TRUE(launches.NothingStarted());
  EXPECT_TRUE(boxes.empty());
}

}  // namespace
