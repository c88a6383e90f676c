// The small commands: the animated GIF export with its two dialogs, the
// palette switches, the menu-set switch kept in record 5056, the
// mode-dependent component method and the commands that forward one call.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "AnimatedGifDialog.h"
#include "ApplicationRecords.h"
#include "CommandLayer.h"
#include "DialogManager.h"
#include "FrameTestSupport.h"
#include "GifFileDialog.h"
#include "MessageLibrary.h"
#include "SmallCommands.h"
#include "StatusElements.h"
#include "bwpre/Errors.h"
#include "bwvda/VdaPaths.h"
#include "outside/PictureControlClass.h"
#include "zidu/Dialog.h"

namespace {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::LongValue;
using frametest::AnswerLong;
using frametest::AnswerObject;

// Held unsigned and cast to HRESULT where the error is set.
constexpr uint32_t kSaveFailedCode = 0x02020BC2;

// The error information must be set first, because the second call throws whatever is pending.
// Being noreturn, it lets a handler go on to its normal answer only on the path that did not fail.
[[noreturn]] void RaiseSaveError() {
  SprSetMessageErrorInfo(u"", u"", 0, 0, static_cast<HRESULT>(kSaveFailedCode), u"", 0, 0);
  SprThrowPendingError();
}

// Runs the commands against a fake document and plays the user's part from a queue: a test pushes
// one answer for each dialog it expects, in the order they will open, and then runs the command.
// What was shown and which EC methods were sent is read afterwards.
class SmallCommands : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    document = &OpenDocument();
    // The values the settings dialog reads when it opens. The delay, width and height differ from
    // one another, so a swapped argument in the save call would be noticed.
    document->Property(u"AGifDelay", LongValue(50));
    document->Property(u"AGifWidth", LongValue(320));
    document->Property(u"AGifHeight", LongValue(240));
    document->Property(u"AGifTransparent", BooleanValue(true));
    document->Property(u"AGifRatio", BooleanValue(false));
    document->Property(u"AGifMinimumRect", BooleanValue(false));
    // The document's figures lie on pages 1 to 2.
    document->On(u"StartFigurePageNumber", [](const auto&, SprValue* r) { AnswerLong(r, 1); });
    document->On(u"LastFigurePageNumber", [](const auto&, SprValue* r) { AnswerLong(r, 2); });
    // Starts as true so that a test can see a command turn it to false, or leave it.
    document->Property(u"Saved", BooleanValue(true));
    document->On(u"EC", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      methods.push_back(SprToInteger(args.at(0)));
      AnswerLong(result, 1);
    });
    // Each dialog takes the answer at the front. With none left it is cancelled, which also ends
    // the export's alternation of settings and file dialogs instead of letting it run on.
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      shown.push_back(static_cast<CBxDialog&>(dialog).TemplateId());
      if (answers.empty()) return IDCANCEL;
      // Copied before the erase, which destroys the element in the queue.
      auto answer = answers.front();
      answers.erase(answers.begin());
      return answer(dialog);
    });
  }
  void TearDown() override {
    BwSetDialogResponder(nullptr);
    core::CommandLayerCleanup();
    FrameTest::TearDown();
  }

  // The settings dialog answered with its OK button over the values it
  // read from the document, or cancelled.
  void AnswerSettings(bool ok) {
    // The delay is noted before the answer is given, so cancelled dialogs are counted too.
    answers.push_back([this, ok](CDialog& dialog) -> INT_PTR {
      auto& settings = dynamic_cast<core::CAnimatedGifDialog&>(dialog);
      delaysShown.push_back(settings.m_delay);
      if (!ok) return IDCANCEL;
      // The click goes through the window, so the dialog's own OK handling runs and stores its
      // values; returning IDOK alone would only give the end code.
      SendMessageW(settings.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
      return IDOK;
    });
  }
  // The file dialog's user chose a new file, or cancelled; while it was
  // open the document's stored delay may change.
  void AnswerFile(bool ok, int32_t delayMeanwhile = 0) {
    answers.push_back([this, ok, delayMeanwhile](CDialog& dialog) -> INT_PTR {
      auto& file = dynamic_cast<core::CGifFileDialog&>(dialog);
      // Happens before the choice is answered, so a cancelled file dialog changes the delay as
      // well. 0 leaves it alone.
      if (delayMeanwhile) document->Property(u"AGifDelay", LongValue(delayMeanwhile));
      if (!ok) return IDCANCEL;
      // The dialog's own check decides: only its answer of 1 closes it with IDOK.
      return file.CheckChoice(u"C:\\out\\anim.gif", u"anim.gif", 0) == 1 ? IDOK : IDCANCEL;
    });
  }

  outside::PictureControlClass pictureControl;
  // One entry for each settings dialog that asked for an answer, in order.
  std::vector<int16_t> delaysShown;
  FakeScriptObject* document = nullptr;
  std::vector<int32_t> methods;
  std::vector<UINT> shown;
  // Answers still to be given, the next one at the front.
  std::vector<std::function<INT_PTR(CDialog&)>> answers;
};

TEST_F(SmallCommands, TheGifIsSavedWithTheDialogsValuesAndTheDocumentMarkedUnsaved) {
  std::vector<std::vector<shared::ScriptValue>> saves;
  // The arguments are copied because they are examined after the command has returned, when the
  // caller's values can no longer be relied on.
  document->On(u"SaveGIFAnimation",
               [&saves](const std::vector<const SprValue*>& args, SprValue* result) {
                 saves.emplace_back();
                 for (const SprValue* arg : args) {
                   saves.back().emplace_back();
                   saves.back().back().Copy(*arg);
                 }
                 AnswerLong(result, 1);
               });
  AnswerSettings(true);
  AnswerFile(false, 70);  // the settings come back and read the document again
  AnswerSettings(true);
  AnswerFile(true);
  EXPECT_EQ(core::RunCommand(3328), shared::kCommandDone);
  // The file dialog runs on the save dialogs' template (31036 with the
  // style row, which shows "GIFﾌｧｲﾙ").
  EXPECT_EQ(shown, (std::vector<UINT>{359, 31037, 359, 31037}));
  // The second dialog shows 70, not the 50 of the first: going back from the file dialog makes the
  // settings read the document afresh.
  EXPECT_EQ(delaysShown, (std::vector<int16_t>{50, 70}));
  // Each settings dialog drew its preview; the last call saved the file.
  ASSERT_EQ(saves.size(), 3u);
  const std::vector<shared::ScriptValue>& saved = saves.back();
  ASSERT_EQ(saved.size(), 9u);
  EXPECT_EQ(coretest::TextOf(saved[0]), u"C:\\out\\anim.gif");
  std::vector<int32_t> numbers;
  // The path at index 0 is not a number and is checked above.
  for (size_t i = 1; i < saved.size(); ++i) numbers.push_back(saved[i].ToLong());
  // Pages, transparency, colour, smallest area, height, width, delay (the
  // one the second dialog read and stored on OK).
  EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 1, 0xFFFFFF, 0, 240, 320, 70}));
  // A Long of 1 or 0 would pass the comparison above just as well, so the types of transparency
  // and smallest area are checked on their own.
  EXPECT_EQ(saved[3].Type(), shared::ScriptType::Boolean);
  EXPECT_EQ(saved[5].Type(), shared::ScriptType::Boolean);
  EXPECT_FALSE(document->Get(u"Saved").ToBoolean());
  // The copies made in the handler are released by hand here.
  for (auto& call : saves) {
    for (shared::ScriptValue& value : call) value.Clear();
  }
}

TEST_F(SmallCommands, CancellingTheSettingsEndsTheCommandWithTwoAndSavesNothing) {
  std::vector<std::u16string> drawn;
  document->On(u"SaveGIFAnimation",
               [&drawn](const std::vector<const SprValue*>& args, SprValue* r) {
                 drawn.push_back(coretest::TextOf(*args.at(0)));
                 AnswerLong(r, 1);
               });
  AnswerSettings(true);
  AnswerFile(false);
  AnswerSettings(false);
  EXPECT_EQ(core::RunCommand(3328), shared::kCommandCancelled);
  // Cancelling the file dialog leads back to the settings; cancelling the settings ends the
  // command.
  EXPECT_EQ(shown, (std::vector<UINT>{359, 31037, 359}));
  // Only the two previews were drawn.
  ASSERT_EQ(drawn.size(), 2u);
  for (const std::u16string& path : drawn) EXPECT_TRUE(path.ends_with(u"\\~TmpDrav.gif"));
  // The previews go through the same SaveGIFAnimation method, but drawing them does not mark the
  // document unsaved.
  EXPECT_TRUE(document->Get(u"Saved").ToBoolean());
}

TEST_F(SmallCommands, AFailedSaveIsReportedAndTheDocumentStillMarkedUnsaved) {
  // The preview is drawn; the save fails.
  document->On(u"SaveGIFAnimation", [](const std::vector<const SprValue*>& args, SprValue* r) {
    // The preview is told from the real save by its file name, so only the save raises the error.
    if (!coretest::TextOf(*args.at(0)).ends_with(u"~TmpDrav.gif")) RaiseSaveError();
    AnswerLong(r, 1);
  });
  AnswerSettings(true);
  AnswerFile(true);
  // The failure does not leave the command: it is shown as one message and the command still
  // counts as done.
  EXPECT_EQ(core::RunCommand(3328), shared::kCommandDone);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"general"});
  EXPECT_FALSE(document->Get(u"Saved").ToBoolean());
}

TEST_F(SmallCommands, ThePaletteCommandsOpenTheirPaletteAndCloseItAgain) {
  for (uint32_t command : {3128u, 3351u}) {
    const uint32_t id = command == 3128 ? core::kScrollPaletteDialog : core::kPageUnitPaletteDialog;
    SCOPED_TRACE(command);
    EXPECT_EQ(core::RunCommand(command), shared::kCommandDone);
    EXPECT_NE(core::FindDialogWindow(id), nullptr);
    // The same command is the switch both ways: run again while its palette is open, it closes it.
    EXPECT_EQ(core::RunCommand(command), shared::kCommandDone);
    EXPECT_EQ(core::FindDialogWindow(id), nullptr);
  }
}

TEST_F(SmallCommands, TheMenuSetSwitchTwiceComesBackToTheFirstSetAndRecordValue) {
  FakeScriptObject& menuBars = Global(u"MenuBars");
  std::map<int32_t, FakeScriptObject*> menus;
  for (int32_t kind : {1, 6}) {
    menus[kind] = &Object();
    menus[kind]->On(u"Activate", [](const auto&, SprValue*) {});
    menus[kind]->Property(u"Name", coretest::TextValue(kind == 1 ? u"MainMenu" : u"SimpleMenu"));
  }
  // Only the kinds 1 and 6 have a menu bar; for another number the result is left unset.
  menuBars.On(u"Item", [&menus](const std::vector<const SprValue*>& args, SprValue* result) {
    auto it = menus.find(SprToInteger(args.at(0)));
    if (it != menus.end()) AnswerObject(result, it->second);
  });
  const int32_t first = core::GetPersistedModeFlag();
  // The steps below rely on the flag being 0 at the start: the first switch then activates menu 6
  // and stores 1, the second activates menu 1 and stores 0.
  ASSERT_EQ(first, 0);
  EXPECT_EQ(core::RunCommand(3089), shared::kCommandDone);
  EXPECT_EQ(menus[6]->CallsOf(u"Activate").size(), 1u);
  EXPECT_EQ(core::GetPersistedModeFlag(), 1);
  EXPECT_EQ(core::RunCommand(3089), shared::kCommandDone);
  EXPECT_EQ(menus[1]->CallsOf(u"Activate").size(), 1u);
  EXPECT_EQ(core::GetPersistedModeFlag(), first);
  // The record is kept: read again from the store it holds the same flag.
  core::ReleaseLibraryRecords();
  EXPECT_EQ(core::GetPersistedModeFlag(), first);
}

TEST_F(SmallCommands, TheModeDependentCommandSendsTheMethodOfTheFirstGreyedMode) {
  FakeScriptObject& status = Global(u"DravStatus");
  uint32_t greyed = 0;
  // Says that exactly the mode in greyed is greyed. The variable is captured by reference, so each
  // case changes the answer by assigning it.
  status.On(u"CheckGrayoutMode", [&greyed](const std::vector<const SprValue*>& args, SprValue* r) {
    r->tag = kSprBooleanTag;
    r->payload.u8 = static_cast<uint32_t>(SprToInteger(args[0])) == greyed ? 1 : 0;
  });
  struct Case {
    uint32_t mode;
    int32_t method;
  };
  // With 0x02020069 greyed, the query for 0x02020020 answers false and 2071 is sent. The 0 of the
  // last case matches no queried mode, which gives the fallback 4018.
  const Case cases[] = {{0x02020020, 4016}, {0x02020069, 2071}, {0, 4018}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    greyed = c.mode;
    methods.clear();
    EXPECT_EQ(core::RunCommand(3088), shared::kCommandDone);
    EXPECT_EQ(methods, std::vector<int32_t>{c.method});
  }
}

TEST_F(SmallCommands, TheForwardingCommandsMakeTheirOneCall) {
  FakeScriptObject& window = Global(u"Window");
  window.On(u"xbwTrackPopupMenu", [](const auto&, SprValue* result) { AnswerLong(result, 1); });
  document->On(u"Redraw", [](const auto&, SprValue*) {});
  FakeScriptObject& setup = Object();
  setup.Property(u"PointMode", LongValue(0));
  setup.Property(u"PointCommand", LongValue(0));
  document->ObjectProperty(u"EditSetup", &setup);
  std::vector<int32_t> popups;
  FakeScriptObject& menuBars = Global(u"MenuBars");
  FakeScriptObject& menu = Object();
  menu.On(u"TrackPopup", [](const auto&, SprValue*) {});
  menuBars.On(u"Item", [&](const std::vector<const SprValue*>& args, SprValue* result) {
    popups.push_back(SprToInteger(args.at(0)));
    AnswerObject(result, &menu);
  });

  EXPECT_EQ(core::RunCommand(2159), shared::kCommandDone);
  EXPECT_EQ(core::RunCommand(2408), shared::kCommandDone);
  // 2159 opens menu 321 and 2408 opens menu 322, both through MenuBars.Item and TrackPopup.
  EXPECT_EQ(popups, (std::vector<int32_t>{321, 322}));
  EXPECT_EQ(menu.CallsOf(u"TrackPopup").size(), 2u);
  EXPECT_EQ(core::RunCommand(2161), shared::kCommandDone);
  EXPECT_EQ(window.CallsOf(u"xbwTrackPopupMenu").size(), 1u);
  EXPECT_EQ(core::RunCommand(1768), shared::kCommandDone);
  EXPECT_EQ(document->CallsOf(u"Redraw").size(), 1u);
  methods.clear();
  EXPECT_EQ(core::RunCommand(2428), shared::kCommandDone);
  EXPECT_EQ(core::RunCommand(1908), shared::kCommandDone);
  EXPECT_EQ(methods, (std::vector<int32_t>{2027, 2035}));
  // Both properties began at 0, so the 3 and the 2 were put by the commands just run.
  EXPECT_EQ(setup.Get(u"PointMode").ToLong(), 3);
  EXPECT_EQ(setup.Get(u"PointCommand").ToLong(), 2);
  // The point edit skips the refresh after it once.
  core::TakeRefreshFlag();
  // The handler is called directly, without RunCommand, and the flag is read straight after it.
  EXPECT_EQ(core::FindCommandHandler(1908)(1908), shared::kCommandDone);
  EXPECT_TRUE(core::TakeRefreshFlag());
  methods.clear();
  for (uint32_t command : {2668u, 2669u}) {
    EXPECT_EQ(core::RunCommand(command), shared::kCommandDone);
  }
  // These two commands send no component method. The next check covers the whole test: none of its
  // commands asked for a dialog answer.
  EXPECT_TRUE(methods.empty());
  EXPECT_TRUE(shown.empty());
}

TEST_F(SmallCommands, TheCharacterConverterRunsThroughTheDialogRunner) {
  EXPECT_EQ(core::RunCommand(2692), shared::kCommandDone);
  // No converter window is left open once the command has returned.
  EXPECT_EQ(core::FindDialogWindow(core::kGaijiConverterDialog), nullptr);
}

TEST_F(SmallCommands, TheMacroDialogOpensModelessLockedWithValueOneAndAnswersItsResult) {
  FakeScriptObject& dialogs = Global(u"Dialogs");
  int32_t answer = 0;
  struct Opened {
    int32_t index;
    bool modal;
    bool lock;
    int32_t value;
  };
  std::vector<Opened> opened;
  dialogs.On(u"Open", [&](const std::vector<const SprValue*>& args, SprValue* result) {
    // Reads one named flag out of the record passed as the third argument of Open. The key is a
    // local because the lookup takes an array of pointers to keys.
    auto member = [&args](const char16_t* name) {
      const shared::ScriptArg key = shared::ScriptArg::InitWideString(name);
      const shared::ScriptArg* keys[] = {&key};
      shared::OwnedScriptValue found;
      shared::TryGetRecordMember(*static_cast<const shared::ScriptValue*>(args.at(2)), &found, 1,
                                 keys);
      return found.ToBoolean();
    };
    opened.push_back(
        {SprToInteger(args.at(0)), member(u"Modal"), member(u"Lock"), SprToInteger(args.at(3))});
    // Captured by reference, so the test changes the library's answer between the two runs: 0
    // gives done, 1 gives cancelled.
    AnswerLong(result, answer);
  });
  // The library answers 0 for OK and 1 for cancel.
  EXPECT_EQ(core::RunCommand(77), shared::kCommandDone);
  answer = 1;
  EXPECT_EQ(core::RunCommand(77), shared::kCommandCancelled);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].index, 77);
  EXPECT_FALSE(opened[0].modal);
  EXPECT_TRUE(opened[0].lock);
  EXPECT_EQ(opened[0].value, 1);
}

// An address or a complete path is a name that stands on its own; a bare
// name, a partial path, a name the system code page cannot hold and a name
// the library fails on are not.
TEST(ProbeDataFileKind, OnlyAnAddressOrACompletePathIsTrue) {
  struct Case {
    const char* path;
    bool complete;
  };
  // The paths are bytes in the system code page. "C:a.htm" names a drive but no root, so it still
  // depends on that drive's current folder and counts as partial. The null pointer must be
  // answered with false as well.
  const Case cases[] = {
      {"http://tips.example/a.htm", true},
      {"ftp://files.example/a.htm", true},
      {"C:\\tips\\a.htm", true},
      {"\\\\server\\share\\a.htm", true},
      // "C:\ヒント\a.htm" in code page 932.
      {"C:\\\x83\x71\x83\x93\x83\x67\\a.htm", true},
      {"C:a.htm", false},
      {"sub\\a.htm", false},
      {"a.htm", false},
      {"", false},
      // A lead byte without its trail byte.
      {"C:\\\x83", false},
      {nullptr, false},
  };
  for (const Case& c : cases) {
    // A null pointer cannot be made into the trace text, so a fixed word takes its place.
    SCOPED_TRACE(c.path ? c.path : "(null)");
    EXPECT_EQ(core::ProbeDataFileKind(c.path), c.complete);
  }
  // The planned failure is used up by one call: the first probe of the address is false, and the
  // same address is true again right after.
  BwVdaProbe().PlanFailure("VdaAnalyzePath", kVdaErrNotFound);
  EXPECT_FALSE(core::ProbeDataFileKind("http://tips.example/a.htm"));
  EXPECT_TRUE(core::ProbeDataFileKind("http://tips.example/a.htm"));
  // Clears the probe so that nothing planned here reaches a later test.
  BwVdaProbe().Reset();
}

}  // namespace
