// The start action: the start dialog run with the macro queue held, its
// choice carried out (a new document on a picked paper, the template group
// list, the documents of the last run), its two toggles stored, the
// modeless dialogs of the last run reopened; and command 3109.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../../core/app/ApplicationRecords.h"
#include "../../../core/app/ApplicationSettings.h"
#include "../../../core/app/DialogManager.h"
#include "../../../core/filefront/FileCommands.h"
#include "../../../core/filefront/FileViewerClient.h"
#include "../../../core/filefront/LastRunDocuments.h"
#include "../../../core/filefront/NewDocument.h"
#include "../../../core/filefront/SimplePaperDialog.h"
#include "../../../core/filefront/StartAction.h"
#include "../../../core/filefront/StartDialog.h"
#include "../commondialogs/DialogKeys.h"
#include "../commondialogs/ModalDialogSteps.h"
#include "OpenPathTestSupport.h"
#include "com/ComApi.h"
#include "outside/FileViewer.h"
#include "shared/ByNameCalls.h"
#include "shared/CommandTableEntry.h"
#include "win/Registry.h"

namespace {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::LongValue;
using coretest::TextOf;
using coretest::TextValue;
using frametest::AnswerObject;
using openpathtest::OpenPathTest;

constexpr char16_t kLastRunKey[] =
    u"SOFTWARE\\Brindlewax\\Dravik\\11.0\\USER\\System\\Template\\History";
constexpr char16_t kStandardPaper[] = u"B5 単票・縦方向";

void SetListValue(const char16_t* name, DWORD count, const std::u16string* path) {
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, kLastRunKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                  nullptr);
  if (path) {
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(path->c_str()),
                   static_cast<DWORD>((path->size() + 1) * sizeof(char16_t)));
  } else {
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), sizeof count);
  }
  RegCloseKey(key);
}

class StartAction : public OpenPathTest {
 protected:
  void SetUp() override {
    OpenPathTest::SetUp();
    state_.AtEnd([] {
      core::SetStartDialogStandIn(nullptr);
      core::SetSimplePaperDialogStandIn(nullptr);
    });
    MakeStatusBar({});
    // The menus asked for, by kind ("#1", "#6").
    FakeScriptObject& menuBars = Global(u"MenuBars");
    menuBars.On(u"Item", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      menus.push_back(u"#" + std::u16string(1, u'0' + SprToInteger(args.at(0))));
      FakeScriptObject& menu = Object();
      menu.On(u"Activate", [](const auto&, SprValue*) {});
      menu.Property(u"Name", TextValue(u"menu"));
      AnswerObject(result, &menu);
    });
    pageSetup = &Object();
    SetPaper(kStandardPaper);
    document->ObjectProperty(u"PageSetup", pageSetup);
  }

  // The page setup's style record, on that paper.
  void SetPaper(const char16_t* name) {
    shared::ScriptValue style;
    style.InitRecord();
    shared::OwnedScriptValue key;
    key.InitFromScriptString(shared::CScriptString(u"PaperName"));
    shared::ScriptValue paper = TextValue(name);
    shared::AssignRuntimeSlot(style, key, paper);
    pageSetup->Property(u"TextDrawingStyle", style);
  }

  // The dialog answers result with the choice and toggles; what it was
  // started with is kept.
  void AnswerStart(int result, int16_t choice, BOOL doNotShowAgain = FALSE,
                   BOOL simpleMenus = FALSE) {
    core::SetStartDialogStandIn([=, this](core::StartDialogValues& values) {
      startedWith.push_back(values);
      queueHeld.push_back(workPlace->Get(u"QueueMode").ToLong());
      values.choice = choice;
      values.doNotShowAgain = doNotShowAgain;
      values.simpleMenus = simpleMenus;
      return result;
    });
  }

  std::u16string PaperName() {
    shared::OwnedScriptValue member;
    const shared::ScriptArg key = shared::ScriptArg::InitWideString(u"PaperName");
    const shared::ScriptArg* keys[] = {&key};
    if (!shared::GetRecordMember(pageSetup->Get(u"TextDrawingStyle"), &member, 1, keys)) return {};
    return TextOf(member);
  }

  // The flags as the next start reads them.
  static int32_t StoredFlag(uint16_t id) {
    core::ReleaseLibraryRecords();
    return id == 5055 ? core::GetStartDialogFlag() : core::GetPersistedModeFlag();
  }

  FakeScriptObject* pageSetup = nullptr;
  std::vector<std::u16string> menus;
  std::vector<core::StartDialogValues> startedWith;
  std::vector<int32_t> queueHeld;
};

// No start dialog for an outside tool's document, an embedded start, or
// while it is switched off; the list of the last run is cleared all the
// same.
TEST_F(StartAction, NoDialogForASpecialStartOrWhenSwitchedOff) {
  struct Case {
    const char* what;
    FakeScriptObject* on;
    const char16_t* member;
    bool listCleared;
  } cases[] = {{"switched off", nullptr, nullptr, true},
               {"outside tool", document, u"xbwBAM", false},
               {"embedded", &root, u"RunEmbedded", false}};
  AnswerStart(1, core::kStartNewDocument);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    core::SetStartDialogFlag(c.on ? 1 : 0);
    if (c.on) c.on->Property(c.member, BooleanValue(true));
    const std::u16string path = u"C:\\kept.bdd";
    SetListValue(u"PreFileNumber", 1, nullptr);
    SetListValue(u"1", 0, &path);
    EXPECT_EQ(core::RunStartAction(), 0);
    EXPECT_EQ(core::ClearLastRunDocuments(), c.listCleared ? TRUE : FALSE);
    std::u16string left;
    HKEY key = nullptr;
    RegOpenKeyExW(HKEY_CURRENT_USER, kLastRunKey, 0, KEY_READ, &key);
    const bool kept = RegQueryValueExW(key, u"1", nullptr, nullptr, nullptr, nullptr) == 0;
    RegCloseKey(key);
    EXPECT_EQ(kept, !c.listCleared);
    if (c.on) c.on->Property(c.member, BooleanValue(false));
  }
  EXPECT_TRUE(startedWith.empty());
  EXPECT_TRUE(documents->CallsOf(u"Add").empty());
}

// The dialog runs with the macro queue held and its simple-menu toggle as
// record 5056 has it; cancelled, nothing changes.
TEST_F(StartAction, TheDialogStartsFromTheMenuFlagWithTheQueueHeld) {
  AnswerStart(2, core::kStartNewDocument, TRUE, TRUE);
  for (int32_t flag : {0, 1}) {
    SCOPED_TRACE(flag);
    core::SetFlagRecord(5056, flag);
    startedWith.clear();
    menus.clear();
    EXPECT_EQ(core::RunStartAction(), 0);
    ASSERT_EQ(startedWith.size(), 1u);
    EXPECT_EQ(startedWith[0].simpleMenus, flag);
    EXPECT_EQ(startedWith[0].choice, core::kStartClose);
    EXPECT_EQ(startedWith[0].doNotShowAgain, FALSE);
    EXPECT_EQ(workPlace->Get(u"QueueMode").ToLong(), 0);
    EXPECT_TRUE(menus.empty());
    EXPECT_EQ(StoredFlag(5055), 1);
    EXPECT_EQ(StoredFlag(5056), flag);
  }
  EXPECT_EQ(queueHeld, (std::vector<int32_t>{1, 1}));
  EXPECT_TRUE(documents->CallsOf(u"Add").empty());
}

// Closing the dialog still stores its toggles: "do not show" switches the
// dialog off for the next starts, the simple-menu toggle picks the menu
// (6 simple, 1 main) and is kept; unchecking it after simple menus goes
// back to the main menu.
TEST_F(StartAction, TheTogglesAreStoredWhenTheDialogCloses) {
  struct Case {
    BOOL doNotShowAgain;
    BOOL simpleMenus;
    int32_t flagBefore;
    int32_t show;
    std::u16string menu;
  } cases[] = {{FALSE, FALSE, 1, 1, u"#1"},
               {TRUE, FALSE, 0, 0, u"#1"},
               {FALSE, TRUE, 0, 1, u"#6"},
               {TRUE, TRUE, 1, 0, u"#6"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.doNotShowAgain << c.simpleMenus << c.flagBefore);
    core::SetStartDialogFlag(1);
    core::SetFlagRecord(5056, c.flagBefore);
    menus.clear();
    AnswerStart(1, core::kStartClose, c.doNotShowAgain, c.simpleMenus);
    EXPECT_EQ(core::RunStartAction(), 0);
    EXPECT_EQ(menus, std::vector<std::u16string>{c.menu});
    EXPECT_EQ(StoredFlag(5055), c.show);
    EXPECT_EQ(StoredFlag(5056), c.simpleMenus);
  }
  EXPECT_TRUE(documents->CallsOf(u"Add").empty());
}

// "新規作成" makes a document, then the paper picked in the simple paper
// dialog becomes its page setup's paper and the document stays unchanged;
// the standard paper, or a cancelled dialog, leaves the paper alone.
TEST_F(StartAction, ANewDocumentTakesThePickedPaper) {
  struct Case {
    int result;
    int32_t index;
    std::u16string name;
    std::u16string paper;
    bool saved;
  } cases[] = {{1, 2, u"A4 単票・縦方向", u"A4 単票・縦方向", true},
               {1, 0, u"標準", kStandardPaper, false},
               {2, 3, u"A3 単票・横方向", kStandardPaper, false},
               {core::kDialogRefused, 0, u"", kStandardPaper, false}};
  AnswerStart(1, core::kStartNewDocument);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result * 100 + c.index);
    const size_t added = documents->CallsOf(u"Add").size();
    document->Property(u"Saved", BooleanValue(false));
    SetPaper(kStandardPaper);
    core::SetSimplePaperDialogStandIn([&](core::SimplePaperValues& values) {
      // The new document is there before the paper is picked.
      EXPECT_EQ(documents->CallsOf(u"Add").size(), added + 1);
      values.paperIndex = c.index;
      values.paperName = c.name;
      return c.result;
    });
    EXPECT_EQ(core::RunStartAction(), 1);
    EXPECT_EQ(documents->CallsOf(u"Add").size(), added + 1);
    EXPECT_EQ(PaperName(), c.paper);
    EXPECT_EQ(document->Get(u"Saved").ToBoolean(), c.saved);
  }
  EXPECT_TRUE(boxes.empty());
}

// "前回の続き" opens the documents of the last run; with a count of 0
// nothing.
TEST_F(StartAction, ContinuingOpensTheDocumentsOfTheLastRun) {
  const std::u16string last = File("last.bdd");
  AnswerStart(1, core::kStartContinueLastRun);
  for (DWORD count : {0u, 1u}) {
    SCOPED_TRACE(count);
    const size_t before = Loads().size();
    SetListValue(u"PreFileNumber", count, nullptr);
    SetListValue(u"1", 0, &last);
    EXPECT_EQ(core::RunStartAction(), 0);
    ASSERT_EQ(Loads().size(), before + count);
    if (count) EXPECT_EQ(Loads().back().at(0), last);
  }
  EXPECT_TRUE(boxes.empty());
}

// "テンプレート" runs the template group list for opening; cancelled
// there, the start answers the command's cancelled.
TEST_F(StartAction, TheTemplateChoiceShowsTheGroupListForOpening) {
  dialogkeys::GuardDialogRun(state_);
  // The template commands connect to the file viewer first.
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  state_.AtEnd(CoUninitialize);
  auto viewer = std::make_shared<outside::FileViewerClass>();
  state_.AtEnd([viewer]() mutable {
    core::filefront::ReleaseFileViewerClient();
    viewer.reset();
  });
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax\\COMMON\\Setup\\Folder", 0, nullptr, 0,
                  KEY_ALL_ACCESS, nullptr, &key, nullptr);
  const std::u16string folder = win::WindowsPathFromLinux(dir_.string()) + u"\\";
  RegSetValueExW(key, u"CommonProfileDravik11", 0, REG_SZ,
                 reinterpret_cast<const BYTE*>(folder.c_str()),
                 static_cast<DWORD>((folder.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
  AnswerStart(1, core::kStartFromTemplate);
  std::u16string caption;
  int rows = 0;
  testsupport::StartDialogSteps({[&](HWND w) {
    char16_t text[64] = {};
    GetWindowTextW(w, reinterpret_cast<LPWSTR>(text), 64);
    caption = text;
    rows = static_cast<int>(SendDlgItemMessageW(w, 1000, LVM_GETITEMCOUNT, 0, 0));
    testsupport::ClickDialogItem(w, IDCANCEL);
  }});
  EXPECT_EQ(core::RunStartAction(), shared::kCommandCancelled);
  EXPECT_EQ(caption, u"ﾃﾝﾌﾟﾚｰﾄｸﾞﾙｰﾌﾟ一覧（開く）");
  EXPECT_EQ(rows, 12);
  EXPECT_EQ(queueHeld, std::vector<int32_t>{1});
  EXPECT_EQ(workPlace->Get(u"QueueMode").ToLong(), 0);
  EXPECT_TRUE(boxes.empty());
}

// The modeless dialogs open at the last quit come back after the start
// dialog, but for the parts palette and the coordinate window.
TEST_F(StartAction, TheModelessDialogsOfTheLastRunComeBack) {
  auto& hidden = core::HiddenDialogIds();
  const int32_t kept[] = {224, 369, 10000, 227, core::kHiddenDialogListEnd};
  std::copy(std::begin(kept), std::end(kept), hidden.begin());
  AnswerStart(2, core::kStartClose);
  EXPECT_EQ(core::RunStartAction(), 0);
  EXPECT_NE(core::FindDialogWindow(224), nullptr);
  EXPECT_NE(core::FindDialogWindow(227), nullptr);
  EXPECT_EQ(core::FindDialogWindow(369), nullptr);
}

// The start dialog itself: each toggle clicked before "閉じる" reaches the
// records and the menu; unticking "簡易メニューにする" after simple menus
// returns to menu mode 1, and record 5055 changes only through 1005.
TEST_F(StartAction, TheStartDialogsTogglesReachTheRecordsAndTheMenu) {
  dialogkeys::GuardDialogRun(state_);
  using core::CStartDialog;
  struct Case {
    const char* what;
    int32_t simpleBefore;
    std::vector<UINT> clicks;
    std::u16string menu;
    int32_t show;
    int32_t simpleAfter;
  } cases[] = {
      {"simple menus unticked", 1, {CStartDialog::kSimpleMenusCheck}, u"#1", 1, 0},
      {"simple menus ticked", 0, {CStartDialog::kSimpleMenusCheck}, u"#6", 1, 1},
      {"nothing clicked", 1, {}, u"#6", 1, 1},
      {"do not show ticked", 0, {CStartDialog::kDoNotShowCheck}, u"#1", 0, 0},
      {"do not show ticked twice",
       0,
       {CStartDialog::kDoNotShowCheck, CStartDialog::kDoNotShowCheck},
       u"#1",
       1,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    core::SetStartDialogFlag(1);
    core::SetFlagRecord(5056, c.simpleBefore);
    menus.clear();
    LRESULT simpleShown = -1;
    LRESULT doNotShowShown = -1;
    testsupport::StartDialogSteps({[&](HWND w) {
      simpleShown = testsupport::DialogItem(w, CStartDialog::kSimpleMenusCheck)
                        ->SendMessage(BM_GETCHECK, 0, 0);
      doNotShowShown =
          testsupport::DialogItem(w, CStartDialog::kDoNotShowCheck)->SendMessage(BM_GETCHECK, 0, 0);
      for (UINT id : c.clicks) testsupport::ClickDialogItem(w, id);
      testsupport::ClickDialogItem(w, CStartDialog::kCloseButton);
    }});
    EXPECT_EQ(core::RunStartAction(), 0);
    EXPECT_EQ(simpleShown, c.simpleBefore ? BST_CHECKED : BST_UNCHECKED);
    EXPECT_EQ(doNotShowShown, BST_UNCHECKED);
    EXPECT_EQ(menus, std::vector<std::u16string>{c.menu});
    EXPECT_EQ(StoredFlag(5055), c.show);
    EXPECT_EQ(StoredFlag(5056), c.simpleAfter);
  }
  EXPECT_TRUE(documents->CallsOf(u"Add").empty());
}

// "前回の続き" is disabled while the list of the last run is empty, and
// enabled with a document in it; chosen, it opens that document.
TEST_F(StartAction, TheStartDialogsContinueButtonFollowsTheLastRunList) {
  dialogkeys::GuardDialogRun(state_);
  using core::CStartDialog;
  const std::u16string last = File("last.bdd");
  for (DWORD count : {0u, 1u}) {
    SCOPED_TRACE(count);
    SetListValue(u"PreFileNumber", count, nullptr);
    SetListValue(u"1", 0, &last);
    const size_t before = Loads().size();
    int enabled = -1;
    testsupport::StartDialogSteps({[&](HWND w) {
      enabled =
          testsupport::DialogItem(w, CStartDialog::kContinueButton)->IsVisibleAndEnabled() ? 1 : 0;
      testsupport::ClickDialogItem(w, CStartDialog::kContinueButton);
      if (IsWindow(w)) testsupport::ClickDialogItem(w, CStartDialog::kCloseButton);
    }});
    EXPECT_EQ(core::RunStartAction(), 0);
    EXPECT_EQ(enabled, count ? 1 : 0);
    ASSERT_EQ(Loads().size(), before + count);
    if (count) EXPECT_EQ(Loads().back().at(0), last);
  }
}

// "新規作成" in the start dialog runs the simple paper dialog on the new
// document: a double click on a paper sets it and the document stays
// unchanged; "標準", "ｷｬﾝｾﾙ" after moving to another paper, or Escape leave
// the paper alone.
TEST_F(StartAction, TheSimplePaperDialogSetsThePaperOfTheNewDocument) {
  dialogkeys::GuardDialogRun(state_);
  using core::CSimplePaperDialog;
  const auto rowPoint = [](HWND w, int row) {
    const HWND list = GetDlgItem(w, CSimplePaperDialog::kPaperList);
    RECT r{};
    r.left = LVIR_LABEL;
    SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(list, &p);
    return p;
  };
  struct Case {
    const char* what;
    std::function<void(HWND)> pick;
    std::u16string paper;
    bool saved;
  } cases[] = {
      {"A4 portrait double-clicked",
       [&](HWND w) {
         const POINT p = rowPoint(w, 2);
         BwFeedClick(p.x, p.y);
         BwFeedClick(p.x, p.y);
       },
       u"A4 単票・縦方向", true},
      {"standard paper with OK", [](HWND w) { testsupport::ClickDialogItem(w, IDOK); },
       kStandardPaper, false},
      {"cancel after moving to A3 landscape",
       [&](HWND w) {
         const POINT p = rowPoint(w, 3);
         BwFeedClick(p.x, p.y);
         testsupport::ClickDialogItem(w, CSimplePaperDialog::kCancelButton);
       },
       kStandardPaper, false},
      {"escape", [](HWND) { dialogkeys::Key(VK_ESCAPE); }, kStandardPaper, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    document->Property(u"Saved", BooleanValue(false));
    SetPaper(kStandardPaper);
    std::u16string caption;
    std::u16string firstRow;
    testsupport::StartDialogSteps(
        {[](HWND w) { testsupport::ClickDialogItem(w, core::CStartDialog::kNewDocumentButton); },
         [&](HWND w) {
           char16_t text[64] = {};
           GetWindowTextW(w, reinterpret_cast<LPWSTR>(text), 64);
           caption = text;
           char16_t row[64] = {};
           LVITEMW item{};
           item.pszText = reinterpret_cast<LPWSTR>(row);
           item.cchTextMax = 64;
           SendDlgItemMessageW(w, CSimplePaperDialog::kPaperList, LVM_GETITEMTEXTW, 1,
                               reinterpret_cast<LPARAM>(&item));
           firstRow = row;
           c.pick(w);
         }});
    EXPECT_EQ(core::RunStartAction(), 1);
    EXPECT_EQ(caption, u"簡易用紙設定");
    EXPECT_EQ(firstRow, u"A3 単票\n縦方向");
    EXPECT_EQ(PaperName(), c.paper);
    EXPECT_EQ(document->Get(u"Saved").ToBoolean(), c.saved);
  }
}

// Command 3109 switches the start dialog off and on again for the next
// starts.
TEST_F(StartAction, CommandSwitchesTheStartDialog) {
  EXPECT_EQ(StoredFlag(5055), 1);
  for (int32_t expected : {0, 1, 0}) {
    EXPECT_EQ(core::RunFileCommand(3109), shared::kCommandDone);
    EXPECT_EQ(StoredFlag(5055), expected);
  }
}

}  // namespace
