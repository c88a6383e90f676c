// The option and tool-window commands run through the command runner: the
// toggle settings pushed into every open document (in the settings' word
// order, with the member's own value kind), the coordinate window, the
// palettes put away and brought back, their tiling, the figure-editing tool
// windows and the translucency of a window. Dialogs are answered for the
// user through the class library's responder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ApplicationRecords.h"
#include "ApplicationSettings.h"
#include "CommandLayer.h"
#include "CopyAlongFigureDialog.h"
#include "DialogManager.h"
#include "FrameTestSupport.h"
#include "HelpContext.h"
#include "../../../core/commondialogs/InternetOptions.h"
#include "ModeToolboxes.h"
#include "OptionCommands.h"
#include "OptionsDialog.h"
#include "PaletteDisplayDialog.h"
#include "PaletteTiling.h"
#include "ProcessStateGuard.h"
#include "RecordStoreSupport.h"
#include "StatusElements.h"
#include "win/LayeredWindow.h"
#include "win/Modules.h"
#include "win/Window.h"
#include "zidu/Dialog.h"

namespace {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::LongValue;
using frametest::AnswerLong;

// A put or call one document got: the member, the value and its kind.
struct Push {
  std::u16string member;
  int32_t value;
  shared::ScriptType kind;
  // The kind is compared too, so a put with the right number but the wrong value kind fails the
  // comparison.
  bool operator==(const Push&) const = default;
};

// GoogleTest finds this operator through the type's namespace and uses it to print a mismatch.
// Each character of the member name is narrowed singly, which suits the plain ASCII names used
// here.
std::ostream& operator<<(std::ostream& out, const Push& push) {
  return out << std::string(push.member.begin(), push.member.end()) << "=" << push.value << "/"
             << static_cast<int>(push.kind);
}

constexpr shared::ScriptType kBool = shared::ScriptType::Boolean;
constexpr shared::ScriptType kShort = shared::ScriptType::Short;
constexpr shared::ScriptType kLong = shared::ScriptType::Long;

// The component raises one of its messages as a run-time error.
[[noreturn]] void RaiseComponentError(uint32_t code) {
  // The error is recorded first, because the throw that follows takes no argument and raises what
  // is pending.
  SprSetMessageErrorInfo(u"", u"", 0, 0, static_cast<HRESULT>(code), u"", 0, 0);
  SprThrowPendingError();
}

// The members put on the document object itself. With SetUndoHistory and the two members of the
// input setup, which MakeDocument adds, they make up the twelve pushes of the options command: 9 +
// 1 + 2.
constexpr const char16_t* kDocumentMembers[] = {
    u"EditContinue",          u"AutoScroll",      u"AutoScrollRatio",
    u"DisplayScrollContents", u"SelectAfterDraw", u"DisplayDrag",
    u"SelectContinueKey",     u"PopupCommand",    u"PopupType"};

class OptionCommands : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // These records, toolboxes and flags belong to the process, not to the fixture, so without the
    // reset one test would see what another left. The value of TakeRefreshFlag is dropped on
    // purpose: the call is made to clear the flag.
    state_.Reset([] {
      core::ReleaseApplicationRecords();
      core::ResetModeToolboxes();
      core::ForgetPalettesKeptHidden();
      core::TakeRefreshFlag();
    });
    // Several responders capture locals of their test by reference, so none may stay installed
    // once the test body has ended.
    state_.AtEnd([] { BwSetDialogResponder(nullptr); });
  }
  void TearDown() override {
    FrameTest::TearDown();
    state_.Release();
  }

  // An open document whose option members log every put, in order, into
  // its own list (the input setup's two members too).
  struct LoggingDocument {
    FakeScriptObject* document;
    FakeScriptObject* input;
    std::vector<Push> pushes;
  };
  // The log lives behind a unique_ptr, so the returned reference and the references held by the
  // handlers stay valid when documents_ grows. Clearing documents_ ends them.
  LoggingDocument& MakeDocument() {
    auto made = std::make_unique<LoggingDocument>();
    LoggingDocument& logged = *made;
    logged.document = &Object();
    logged.input = &Object();
    const auto logTo = [&logged](FakeScriptObject& object, const char16_t* member) {
      // The member is captured as a pointer, which holds because the names passed are literals or
      // come from the constant table. The value is read from the last argument, which serves
      // property puts and the SetUndoHistory call alike.
      object.On(member, [&logged, member](const std::vector<const SprValue*>& args, SprValue*) {
        logged.pushes.push_back(
            {member, SprToInteger(args.back()), shared::TypeOfTag(args.back()->tag)});
      });
    };
    for (const char16_t* member : kDocumentMembers) logTo(*logged.document, member);
    logTo(*logged.document, u"SetUndoHistory");
    logTo(*logged.input, u"TextInputReference");
    logTo(*logged.input, u"SimpleDrag");
    // Both objects write into the same list, so the order between puts on the document and puts on
    // its input setup can be checked.
    logged.document->ObjectProperty(u"InputSetup", logged.input);
    documents_.push_back(std::move(made));
    return logged;
  }
  // The run time's "Documents", walked through its enumerator.
  void OpenDocuments(const std::vector<LoggingDocument*>& open) {
    // The global is made once per test. A later call only replaces the count and the enumerator,
    // so a test can swap its set of open documents.
    if (!documentsGlobal_) documentsGlobal_ = &Global(u"Documents");
    FakeScriptObject& collection = *documentsGlobal_;
    std::vector<IScriptObject*> items;
    for (LoggingDocument* d : open) items.push_back(d->document);
    collection.Property(u"Count", LongValue(static_cast<int32_t>(items.size())));
    auto enumerator = std::make_shared<frametest::FakeEnumerator>(items);
    // The fixture's list keeps the enumerator alive beyond this function, together with the copy
    // held by the handler.
    enumerators.push_back(enumerator);
    collection.On(u"_NewEnum", [enumerator](const auto&, SprValue* result) {
      // The same enumerator is handed out for each walk, so it has to go back to the first
      // document or a second command would find none left.
      enumerator->Reset();
      // The result is tagged as an owned interface, so whoever receives it gives up one reference;
      // this adds the one to be given up.
      enumerator->AddRef();
      result->tag = kSprOwnedInterfaceTag;
      result->payload.unknown = enumerator.get();
    });
  }

  // Reads the words through the library rather than from a copy kept by the test, so the checks
  // see what a command has really set.
  static core::ToggleSettings Settings() {
    core::ToggleSettings words{};
    core::GetToggleSettings(words);
    return words;
  }

  std::vector<std::unique_ptr<LoggingDocument>> documents_;
  FakeScriptObject* documentsGlobal_ = nullptr;
  testsupport::ProcessStateGuard state_;
};

// Words 0-12 with values that tell the members apart.
constexpr core::ToggleSettings kChosenSettings = {1, 0, 7, 1, 2, 0, 1, 0, 3, 1, 2, 99, 50};

TEST_F(OptionCommands, OptionsOkPushesTheTwelveMembersInWordOrderIntoEachDocument) {
  LoggingDocument& first = MakeDocument();
  LoggingDocument& second = MakeDocument();
  OpenDocuments({&first, &second});
  // The dialog's pages store what the user chose.
  BwSetDialogResponder([](CDialog& dialog) -> INT_PTR {
    // A dialog other than the options dialog is cancelled, so the command can only succeed if it
    // opened the expected one.
    if (!dynamic_cast<core::COptionsDialog*>(&dialog)) return IDCANCEL;
    core::SetToggleSettings(kChosenSettings);
    return IDOK;
  });
  EXPECT_EQ(core::RunCommand(151), shared::kCommandDone);
  // The values follow words 0 to 10 and then word 12. Word 11, which holds 99, belongs to no
  // member, so a push of 99 or a shift by one word would show here. TextInputReference and
  // SimpleDrag stand between the document's own members because their words 4 and 6 do.
  const std::vector<Push> expected = {
      {u"EditContinue", 1, kBool},        {u"AutoScroll", 0, kBool},
      {u"AutoScrollRatio", 7, kShort},    {u"DisplayScrollContents", 1, kBool},
      {u"TextInputReference", 2, kShort}, {u"SelectAfterDraw", 0, kBool},
      {u"SimpleDrag", 1, kBool},          {u"DisplayDrag", 0, kBool},
      {u"SelectContinueKey", 3, kShort},  {u"PopupCommand", 1, kBool},
      {u"PopupType", 2, kShort},          {u"SetUndoHistory", 50, kLong}};
  EXPECT_EQ(first.pushes, expected);
  EXPECT_EQ(second.pushes, expected);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(OptionCommands, OptionsOkStartsTheBackupTimersAgainAndCancelChangesNothing) {
  LoggingDocument& document = MakeDocument();
  OpenDocuments({&document});
  // Only the one timer name gets an object back; for another name the result is left untouched.
  FakeScriptObject& timers = Global(u"Timers");
  FakeScriptObject& idle = Object();
  idle.Property(u"Enable", BooleanValue(true));
  timers.On(u"Item", [&idle](const auto& args, SprValue* result) {
    if (coretest::TextOf(*args.at(0)) == u"IDL_AutoBackUp") frametest::AnswerObject(result, &idle);
  });

  BwSetDialogResponder([](CDialog&) -> INT_PTR { return IDCANCEL; });
  EXPECT_EQ(core::RunCommand(151), shared::kCommandCancelled);
  // The timer starts enabled, so finding it still enabled after the cancel shows that the restart
  // did not run either.
  EXPECT_TRUE(document.pushes.empty());
  EXPECT_TRUE(idle.Get(u"Enable").ToBoolean());

  // This responder stores nothing, yet the full set of pushes is expected: the command pushes on
  // OK without regard to whether a word changed.
  BwSetDialogResponder([](CDialog&) -> INT_PTR { return IDOK; });
  EXPECT_EQ(core::RunCommand(151), shared::kCommandDone);
  // The restart takes every backup timer off before it starts the one the
  // settings ask for.
  EXPECT_FALSE(idle.Get(u"Enable").ToBoolean());
  EXPECT_EQ(document.pushes.size(), 12u);
}

TEST_F(OptionCommands, AToggleTwiceLeavesEveryDocumentAndItsWordAsTheyWere) {
  struct Case {
    uint32_t command;
    size_t word;
    const char16_t* member;
  };
  // Each row names the command, the index of its word and the member it puts. Word 1 starts at 0
  // and word 0 at 1, so the two rows cover both directions of the toggle.
  const Case cases[] = {{2694, 1, u"AutoScroll"}, {3449, 0, u"EditContinue"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // The second case must not start from the words the first one stored, so both the records held
    // in memory and their registry key are dropped before the known settings are set.
    core::ReleaseLibraryRecords();
    RegDeleteTreeW(HKEY_CURRENT_USER, coretest::RecordKey(core::kToggleSettingsRecord).c_str());
    core::SetToggleSettings(kChosenSettings);
    // This destroys the logs that the handlers of the earlier fakes refer to. OpenDocuments must
    // therefore follow with the new documents, so that the commands no longer walk to the earlier
    // ones.
    documents_.clear();
    LoggingDocument& first = MakeDocument();
    LoggingDocument& second = MakeDocument();
    OpenDocuments({&first, &second});
    const int32_t before = kChosenSettings[c.word];

    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    core::ToggleSettings changed = kChosenSettings;
    // For AutoScroll the word goes from 0 to 1, for EditContinue from 1 to 0; the other words must
    // stay equal to the chosen ones.
    changed[c.word] = before == 0 ? 1 : 0;
    EXPECT_EQ(Settings(), changed);
    // A toggle command puts its single member, unlike the options dialog, which pushes all twelve.
    const std::vector<Push> once = {{c.member, changed[c.word], kBool}};
    EXPECT_EQ(first.pushes, once);
    EXPECT_EQ(second.pushes, once);

    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    EXPECT_EQ(Settings(), kChosenSettings);
    // The logs are not cleared between the runs, so the second put must follow the first and carry
    // the starting value again.
    const std::vector<Push> twice = {once[0], {c.member, before, kBool}};
    EXPECT_EQ(first.pushes, twice);
    EXPECT_EQ(second.pushes, twice);
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(OptionCommands, WithoutAnOpenDocumentTheOptionPushesChangeOnlyTheSettings) {
  // The collection exists but is empty: its count is 0 and its enumerator yields nothing.
  OpenDocuments({});
  core::SetToggleSettings(kChosenSettings);
  BwSetDialogResponder([](CDialog&) -> INT_PTR { return IDOK; });
  EXPECT_EQ(core::RunCommand(2694), shared::kCommandDone);
  EXPECT_EQ(core::RunCommand(3449), shared::kCommandDone);
  EXPECT_EQ(core::RunCommand(151), shared::kCommandDone);
  // The two toggles turn word 0 from 1 to 0 and word 1 from 0 to 1. The options dialog is then
  // confirmed without storing anything, so it must leave both as the toggles set them.
  core::ToggleSettings expected = kChosenSettings;
  expected[0] = 0;
  expected[1] = 1;
  EXPECT_EQ(Settings(), expected);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(OptionCommands, ADocumentThatRefusesAPutIsReportedOnceAndEndsTheWalk) {
  LoggingDocument& refusing = MakeDocument();
  // This takes the place of the logging handler for the one member, so the first document fails on
  // exactly the put that the command makes.
  refusing.document->On(u"AutoScroll",
                        [](const auto&, SprValue*) { RaiseComponentError(0x02020BC2); });
  LoggingDocument& after = MakeDocument();
  OpenDocuments({&refusing, &after});
  core::SetToggleSettings(kChosenSettings);
  // The command still answers done: the error is shown to the user and does not become the
  // command's result.
  EXPECT_EQ(core::RunCommand(2694), shared::kCommandDone);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"general"});
  EXPECT_TRUE(after.pushes.empty());
  // The settings stay stored.
  EXPECT_EQ(Settings()[1], 1);
}

TEST_F(OptionCommands, AMissingInputSetupLeavesTheOtherMembersPushed) {
  LoggingDocument& document = MakeDocument();
  // Replaces the input setup that MakeDocument attached with no object at all.
  document.document->ObjectProperty(u"InputSetup", nullptr);
  OpenDocuments({&document});
  BwSetDialogResponder([](CDialog&) -> INT_PTR {
    core::SetToggleSettings(kChosenSettings);
    return IDOK;
  });
  EXPECT_EQ(core::RunCommand(151), shared::kCommandDone);
  // Twelve pushes less the two that go to the input setup. The last one being SetUndoHistory shows
  // that the walk went on past both gaps to the end.
  EXPECT_EQ(document.pushes.size(), 10u);
  EXPECT_EQ(document.pushes.back(), (Push{u"SetUndoHistory", 50, kLong}));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(OptionCommands, TheCoordinateWindowCommandsPutTheirMember) {
  FakeScriptObject& document = OpenDocument();
  document.Property(u"DisplayCoordinate", BooleanValue(true));
  document.Property(u"DisplayCoordinateWindowTytle", BooleanValue(true));
  document.Property(u"DisplaySimpleCoordinate", BooleanValue(false));
  document.Property(u"CoordinateWindowFontSize", LongValue(0));
  struct Case {
    uint32_t command;
    const char16_t* member;
    int32_t value;
  };
  // The rows share one document and depend on their order. The toggles start from the values set
  // above, so 2699 gives 0 and then 1, and 2700 gives 1 and then 0. The last three commands each
  // set a fixed font size of 1, 2 or 3.
  const Case cases[] = {{2808, u"DisplayCoordinate", 0},
                        {2699, u"DisplayCoordinateWindowTytle", 0},
                        {2699, u"DisplayCoordinateWindowTytle", 1},
                        {2700, u"DisplaySimpleCoordinate", 1},
                        {2700, u"DisplaySimpleCoordinate", 0},
                        {2701, u"CoordinateWindowFontSize", 1},
                        {2702, u"CoordinateWindowFontSize", 2},
                        {2703, u"CoordinateWindowFontSize", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Cleared for each row so that the count below covers one command: exactly one put, with no
    // other member touched.
    document.puts.clear();
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    ASSERT_EQ(document.puts.size(), 1u);
    EXPECT_EQ(document.Get(c.member).ToLong(), c.value);
  }
}

TEST_F(OptionCommands, WithoutADocumentACoordinateWindowCommandIsReportedOnce) {
  // The fixture opens no document by itself, so each command fails to find one. Unlike a refused
  // put in the option toggles, this ends in a cancelled answer.
  for (uint32_t command : {2808u, 2699u, 2700u, 2702u}) {
    SCOPED_TRACE(command);
    boxes.clear();
    EXPECT_EQ(core::RunCommand(command), shared::kCommandCancelled);
    EXPECT_EQ(boxes.size(), 1u);
  }
}

TEST_F(OptionCommands, CopyAlongAFigureShowsTheEditSetupAndPutsBackWhatTheUserChose) {
  FakeScriptObject& document = OpenDocument();
  std::vector<int32_t> sent;
  // The first argument is the method number. Calls of 5005 are answered but left out of the list,
  // so the checks on it concern the other methods alone.
  document.On(u"EC", [&sent](const std::vector<const SprValue*>& args, SprValue* result) {
    const int32_t method = SprToInteger(args.at(0));
    if (method != 5005) sent.push_back(method);
    AnswerLong(result, 1);
  });
  FakeScriptObject& edit = Object();
  edit.Property(u"PathCopyCount", LongValue(1));
  edit.Property(u"PathCopySide", BooleanValue(true));
  edit.Property(u"PathCopyPickup", BooleanValue(false));
  document.ObjectProperty(u"EditSetup", &edit);

  BwSetDialogResponder([](CDialog&) -> INT_PTR { return IDCANCEL; });
  EXPECT_EQ(core::RunCommand(1761), shared::kCommandCancelled);
  // A cancelled dialog must neither write to the edit setup nor send a method to the document.
  EXPECT_TRUE(edit.puts.empty());
  EXPECT_TRUE(sent.empty());

  std::vector<int32_t> shown;
  BwSetDialogResponder([&shown](CDialog& dialog) -> INT_PTR {
    auto* copy = dynamic_cast<core::CCopyAlongFigureDialog*>(&dialog);
    if (!copy) return IDCANCEL;
    // What the dialog was filled with is noted before it is overwritten. The setup's count 1, true
    // and false arrive as 1, 1 and 0.
    shown = {copy->m_count, copy->m_bothEnds, copy->m_pickedPosition};
    copy->m_count = 12;
    copy->m_bothEnds = 0;
    copy->m_pickedPosition = 1;
    return IDOK;
  });
  // Cleared first, so that the 1761 found at the end can only have been set by the handler.
  core::SetCurrentHelpId(0);
  // The command runner's own refresh takes the flag: the handler is called
  // alone to see it.
  EXPECT_EQ(core::CopyAlongFigureCommand(1761), shared::kCommandDone);
  EXPECT_EQ(shown, (std::vector<int32_t>{1, 1, 0}));
  // The fake notes member names in upper case. All three are put back, in this order.
  EXPECT_EQ(edit.puts,
            (std::vector<std::u16string>{u"PATHCOPYCOUNT", u"PATHCOPYSIDE", u"PATHCOPYPICKUP"}));
  EXPECT_EQ(edit.Get(u"PathCopyCount").ToLong(), 12);
  EXPECT_FALSE(edit.Get(u"PathCopySide").ToBoolean());
  EXPECT_TRUE(edit.Get(u"PathCopyPickup").ToBoolean());
  EXPECT_EQ(sent, std::vector<int32_t>{6083});
  EXPECT_TRUE(core::TakeRefreshFlag());
  EXPECT_EQ(core::GetCurrentHelpId(), 1761);
}

TEST_F(OptionCommands, InternetOptionsAnswerCancelledOnlyForTwo) {
  struct Case {
    INT_PTR ended;
    int answer;
  };
  // The third row ends the dialog with a value that is neither OK nor Cancel, and it counts as
  // done like OK.
  const Case cases[] = {{IDOK, 1}, {IDCANCEL, 2}, {1004, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ended);
    bool asked = false;
    // The responder captures the locals of this pass by reference and is replaced in the next one.
    // It notes both the dialog class and its template, so a command that opened nothing leaves
    // asked false.
    BwSetDialogResponder([&](CDialog& dialog) -> INT_PTR {
      asked = dynamic_cast<core::CInternetOptionsDialog*>(&dialog) != nullptr &&
              dialog.GetTemplateId() == 31017;
      return c.ended;
    });
    EXPECT_EQ(core::RunCommand(1751), c.answer);
    EXPECT_TRUE(asked);
  }
}

class ToolWindowCommands : public OptionCommands {
 protected:
  void SetUp() override {
    OptionCommands::SetUp();
    FakeScriptObject& toolBars = Global(u"ToolBars");
    // Toolbars are made when they are first asked for, so a test can name one without preparing
    // it, and the library and the test get the same object for the same name.
    toolBars.On(u"Item", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      frametest::AnswerObject(result, &Toolbar(coretest::TextOf(*args.at(0))));
    });
    FakeScriptObject& document = OpenDocument();
    // The document reports edit mode 130, the mode from which the tests start.
    document.On(u"GetEditMode", [](const auto&, SprValue* result) { AnswerLong(result, 130); });
  }

  FakeScriptObject& Toolbar(const std::u16string& name) {
    auto it = toolbars_.find(name);
    if (it != toolbars_.end()) return *it->second;
    FakeScriptObject& toolbar = Object();
    // A new toolbar starts hidden, so a check that it is shown can only pass after a command has
    // shown it.
    toolbar.Property(u"Visible", BooleanValue(false));
    toolbars_[name] = &toolbar;
    return toolbar;
  }
  bool Shown(const std::u16string& name) { return Toolbar(name).Get(u"Visible").ToBoolean(); }
  // The flag as the next start of the library reads it.
  static int32_t StoredShownFlag() {
    // Both sets of records are dropped so that the flag has to be read from the store again and
    // not from memory.
    core::ReleaseLibraryRecords();
    core::ReleaseApplicationRecords();
    return core::GetModeToolboxAutoDisplay();
  }

 private:
  std::map<std::u16string, FakeScriptObject*> toolbars_;
};

TEST_F(ToolWindowCommands, TheDrawingToolbarIsShownAndHiddenInTurn) {
  EXPECT_EQ(core::RunCommand(2688), shared::kCommandDone);
  EXPECT_TRUE(Shown(u"描画"));
  EXPECT_EQ(core::RunCommand(2688), shared::kCommandDone);
  EXPECT_FALSE(Shown(u"描画"));
}

TEST_F(ToolWindowCommands, TheChosenToolWindowIsShownThenBothAreHiddenAndTheFlagIsStored) {
  struct Case {
    uint32_t choice;
    const char16_t* chosen;
    const char16_t* other;
  };
  // Each tool window is once the chosen one and once the other, so a command that always brought
  // back the same window would fail one of the rows.
  const Case cases[] = {{3489, u"図形編集", u"直線"}, {3490, u"直線", u"図形編集"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    // A fresh profile has the tool windows shown.
    ASSERT_EQ(StoredShownFlag(), 1);
    // The rest of the case hides and brings back this window, so a failure here stops the test.
    ASSERT_EQ(core::RunCommand(c.choice), shared::kCommandDone);
    ASSERT_TRUE(Shown(c.chosen));

    EXPECT_EQ(core::RunCommand(3709), shared::kCommandDone);
    EXPECT_FALSE(Shown(c.chosen));
    EXPECT_FALSE(Shown(c.other));
    EXPECT_EQ(StoredShownFlag(), 0);

    // The second press must bring back the chosen window alone. The choice has to survive
    // StoredShownFlag, which released the records between the two presses.
    EXPECT_EQ(core::RunCommand(3709), shared::kCommandDone);
    EXPECT_TRUE(Shown(c.chosen));
    EXPECT_FALSE(Shown(c.other));
    EXPECT_EQ(StoredShownFlag(), 1);
    // The next case starts with both closed, as a fresh program has them.
    for (const char16_t* name : {c.chosen, c.other}) {
      Toolbar(name).Property(u"Visible", BooleanValue(false));
    }
    core::ResetModeToolboxes();
  }
}

TEST_F(ToolWindowCommands, WhileTheToolWindowsAreHiddenAModeChangeShowsNoToolbox) {
  EXPECT_EQ(core::RunCommand(3709), shared::kCommandDone);
  ASSERT_EQ(StoredShownFlag(), 0);
  // The flag is off, so the change from mode 130 to 140 shows nothing. The same change after the
  // second press shows the toolbox, which proves that the flag alone held it back.
  core::OnEditModeChanged(130, 140);
  EXPECT_FALSE(Shown(u"矩形"));
  EXPECT_EQ(core::RunCommand(3709), shared::kCommandDone);
  core::OnEditModeChanged(130, 140);
  EXPECT_TRUE(Shown(u"矩形"));
}

class PaletteCommands : public OptionCommands {
 protected:
  void SetUp() override {
    OptionCommands::SetUp();
    // The clip window is placed only beside an application window.
    main_ = ShowApplicationWindow(800, 600);
    // The client area starts at 40, 30 and measures 600 by 400. The tiling tests expect a palette
    // in its top left corner at exactly these coordinates.
    root.Property(u"ClientLeft", LongValue(40));
    root.Property(u"ClientTop", LongValue(30));
    root.Property(u"ClientWidth", LongValue(600));
    root.Property(u"ClientHeight", LongValue(400));
    window_ = &Global(u"Window");
    window_->Property(u"DisplayCoordinate", BooleanValue(false));
    window_->Property(u"WindowState", LongValue(2));
    OpenDocument();
  }
  void TearDown() override {
    // The dialogs go first, while the application window and the frame's fakes still exist.
    core::DestroyAllDialogs();
    DestroyWindow(main_);
    OptionCommands::TearDown();
  }

  static RECT Placed(uint32_t id) {
    RECT rect{};
    // When the dialog is not open the rectangle stays all zero, which cannot be mistaken for the
    // tiled position 40, 30 or for the starting position 300, 300.
    if (CBxDialog* dialog = core::FindDialogWindow(id)) GetWindowRect(dialog->GetSafeHwnd(), &rect);
    return rect;
  }

  HWND main_ = nullptr;
  FakeScriptObject* window_ = nullptr;
};

TEST_F(PaletteCommands, HidingKeepsTheClipWindowAndKeepsThePalettesAwayUntilPressedAgain) {
  // The element must exist before the command runs, since the command reports its check mark
  // through it.
  FakeScriptObject& check = ToolboxElement(3448);
  // Opens the clip window, 369, and two palettes. The command must put away the palettes only.
  for (uint32_t id : {369u, 224u, 227u}) core::RunDialogById(id, nullptr, nullptr);
  EXPECT_EQ(core::RunCommand(3448), shared::kCommandDone);
  // The command's check mark shows the palettes put away.
  EXPECT_TRUE(check.Get(u"Value").ToBoolean());
  EXPECT_NE(core::FindDialogWindow(369), nullptr);
  EXPECT_EQ(core::FindDialogWindow(224), nullptr);
  EXPECT_EQ(core::FindDialogWindow(227), nullptr);
  // Two states are checked: that the palettes are hidden now, and that they are to be kept hidden
  // when the frame restores its dialogs.
  EXPECT_TRUE(core::ArePalettesHidden());
  EXPECT_TRUE(core::PalettesKeptHidden());

  // The frame brings hidden dialogs back (an embedded object deactivated):
  // the palettes the user put away stay away.
  core::RestoreHiddenDialogs(false);
  EXPECT_EQ(core::FindDialogWindow(224), nullptr);
  EXPECT_TRUE(core::ArePalettesHidden());

  EXPECT_EQ(core::RunCommand(3448), shared::kCommandDone);
  EXPECT_NE(core::FindDialogWindow(224), nullptr);
  EXPECT_NE(core::FindDialogWindow(227), nullptr);
  // The clip window was open all the time and must still be there after the palettes return.
  EXPECT_NE(core::FindDialogWindow(369), nullptr);
  EXPECT_FALSE(core::ArePalettesHidden());
  EXPECT_FALSE(core::PalettesKeptHidden());
  EXPECT_FALSE(check.Get(u"Value").ToBoolean());
}

TEST_F(PaletteCommands, TheTilingCommandsTileByTheStoredSettings) {
  for (uint32_t command : {3468u, 3588u}) {
    SCOPED_TRACE(command);
    // The second command must not find the palette already tiled by the first, so the dialogs are
    // closed and the palette is opened anew.
    core::DestroyAllDialogs();
    core::RunDialogById(224, nullptr, nullptr);
    // Placed well away from the corner, so that reaching 40, 30 proves that the command moved it.
    MoveWindow(core::FindDialogWindow(224)->GetSafeHwnd(), 300, 300, 120, 90, FALSE);
    // Left, flush against the edge, in the application's client area.
    core::PaletteTilingRecord stored;
    stored.direction = core::kTileLeft;
    // Saved before the command runs, because the command takes its direction from the stored
    // record and shows no dialog here.
    stored.Save();
    EXPECT_EQ(core::RunCommand(command), shared::kCommandDone);
    EXPECT_EQ(Placed(224).left, 40);
    EXPECT_EQ(Placed(224).top, 30);
  }
}

TEST_F(PaletteCommands, TheDisplayDialogShowsTheStoredSettingsStoresTheChosenOnesAndTiles) {
  core::RunDialogById(224, nullptr, nullptr);
  MoveWindow(core::FindDialogWindow(224)->GetSafeHwnd(), 300, 300, 120, 90, FALSE);
  core::PaletteTilingRecord stored;
  // The stored direction differs from the one chosen later, so the checks can tell a kept setting
  // from a changed one.
  stored.direction = core::kTileDown;
  stored.Save();

  std::vector<int16_t> shown;
  BwSetDialogResponder([&shown](CDialog& dialog) -> INT_PTR {
    auto* display = dynamic_cast<core::CPaletteDisplayDialog*>(&dialog);
    if (!display) return IDCANCEL;
    shown = {display->m_direction, display->m_fitScreen, display->m_alignInner};
    // The direction is changed and the dialog then cancelled: the edit must reach neither the
    // stored record nor the palette's position.
    display->m_direction = core::kTileUp;
    return IDCANCEL;
  });
  EXPECT_EQ(core::RunCommand(3488), shared::kCommandCancelled);
  // The direction comes from the stored record, and the two settings that the test left alone show
  // as 0.
  EXPECT_EQ(shown, (std::vector<int16_t>{core::kTileDown, 0, 0}));
  // A separate record is loaded, so the check reads the store and not the object that the test
  // filled in itself.
  core::PaletteTilingRecord kept;
  kept.Load();
  EXPECT_EQ(kept.direction, core::kTileDown);
  EXPECT_EQ(Placed(224).left, 300);

  BwSetDialogResponder([](CDialog& dialog) -> INT_PTR {
    auto* display = dynamic_cast<core::CPaletteDisplayDialog*>(&dialog);
    if (!display) return IDCANCEL;
    display->m_direction = core::kTileUp;
    return IDOK;
  });
  EXPECT_EQ(core::RunCommand(3488), shared::kCommandDone);
  core::PaletteTilingRecord chosen;
  chosen.Load();
  EXPECT_EQ(chosen.direction, core::kTileUp);
  EXPECT_EQ(Placed(224).left, 40);
  EXPECT_EQ(Placed(224).top, 30);
}

class Translucency : public ::testing::Test {
 protected:
  void SetUp() override {
    state_.Reset(&BwRestoreWindowLibraryEntries);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"BwTranslucentWindow";
    // A window class stays registered for the life of the process, so from the second test on this
    // call fails and the earlier registration serves; the result is not needed.
    RegisterClassW(&wc);
    window_ = CreateWindowExW(0, u"BwTranslucentWindow", u"", WS_POPUP, 0, 0, 100, 100, nullptr,
                              nullptr, nullptr, nullptr);
    // The lambda uses the fixture, which works because TearDown releases the guard while the
    // fixture still exists.
    state_.AtEnd([this] { DestroyWindow(window_); });
  }
  void TearDown() override { state_.Release(); }

  DWORD ExtendedStyle() const { return static_cast<DWORD>(GetWindowLongW(window_, GWL_EXSTYLE)); }

  HWND window_ = nullptr;
  testsupport::ProcessStateGuard state_;
};

TEST_F(Translucency, TheWindowBecomesLayeredWithTheAlphaAndNoColourKey) {
  core::MakeWindowTranslucent(window_, 180);
  // The bit 0x80000 is WS_EX_LAYERED.
  EXPECT_EQ(ExtendedStyle() & 0x80000u, 0x80000u);
  // The starting values differ from the expected ones, so a call that left them unfilled would not
  // pass.
  COLORREF key = 1;
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(window_, &key, &alpha, &flags));
  EXPECT_EQ(key, 0u);
  EXPECT_EQ(alpha, 180);
  // The value 2 is LWA_ALPHA alone; with a colour key in use LWA_COLORKEY, 1, would be set as
  // well.
  EXPECT_EQ(flags, 2u);
}

TEST_F(Translucency, AnAlphaOutsideTheByteLeavesTheWindowAsItWas) {
  // The last value has 0x80 in its low byte, so it would pass for an alpha of 128 if it were cut
  // down to a byte before the range check.
  for (int32_t alpha : {-1, 256, 0x10080}) {
    SCOPED_TRACE(alpha);
    core::MakeWindowTranslucent(window_, alpha);
    EXPECT_EQ(ExtendedStyle() & 0x80000u, 0u);
    // The call fails for a window whose layered attributes were never set.
    EXPECT_FALSE(GetLayeredWindowAttributes(window_, nullptr, nullptr, nullptr));
  }
}

// The entry is looked up once for the process: the check runs in a program
// started afresh, where nothing was looked up yet whatever ran before.
TEST_F(Translucency, WithoutTheEntryPointTheWindowStaysAsItWas) {
  const auto check = [this] {
    // The entry has to be withdrawn before the first use, because the result of that first lookup
    // is what the process keeps.
    BwWithdrawWindowLibraryEntry("SetLayeredWindowAttributes");
    core::MakeWindowTranslucent(window_, 128);
    EXPECT_EQ(ExtendedStyle() & 0x80000u, 0u);
    EXPECT_FALSE(GetLayeredWindowAttributes(window_, nullptr, nullptr, nullptr));
    // What was found at the first use stays for the process.
    BwRestoreWindowLibraryEntries();
    // The entry is available again, yet the window must stay unchanged, which shows that the
    // failed lookup was remembered.
    core::MakeWindowTranslucent(window_, 128);
    EXPECT_EQ(ExtendedStyle() & 0x80000u, 0u);
    // Failed expectations in the child process do not reach the parent, so they are carried over
    // in the exit code.
    std::exit(::testing::Test::HasFailure() ? 1 : 0);
  };
  const std::string style = GTEST_FLAG_GET(death_test_style);
  // In this style the test program is started again for the child and runs up to the check. The
  // flag is global, so the earlier style is put back afterwards.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(check(), ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
