/*
 * Runs edit commands by number against a fake document and checks which component methods they
 * send, which messages they show and which properties they change. Methods reach the component
 * through the document's EC call, which the fixture answers with 1 and SentMethods turns into a
 * list of numbers. The fixture starts from a saved, plain, empty drawing, and tests then alter the
 * condition they are about. Recorded calls and message boxes pile up, so tests that run several
 * commands clear them in between where they check one run alone. The application mode is shared by
 * the whole process, so tests that change it put it back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "ApplicationRecords.h"
#include "CommandEvents.h"
#include "CommandLayer.h"
#include "D11ComApp.h"
#include "DialogManager.h"
#include "EditCommands.h"
#include "FactoryDialogs.h"
#include "FrameTestSupport.h"
#include "MacroEditorManager.h"
#include "PageNumbering.h"
#include "RunTimeCollections.h"
#include "PasteSpecialDialog.h"
#include "com/OleClipboard.h"
#include "outside/MacroEditManager.h"
#include "outside/MacroHostObjects.h"
#include "zidu/Dialog.h"
#include "zidu/OleDataSource.h"

namespace {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::LongValue;
using frametest::AnswerLong;

constexpr uint32_t kAskEmpty = core::kAskEmptyDrawingMessage;
constexpr uint32_t kInMacroEditor = core::kDocumentInMacroEditorMessage;

// The first argument of an EC call is the method number. The list keeps the order of the calls, so
// comparing it also checks which method came first.
std::vector<int32_t> SentMethods(const FakeScriptObject& document) {
  std::vector<int32_t> sent;
  for (const coretest::FakeCall* call : document.CallsOf(u"EC")) {
    sent.push_back(call->args.at(0).ToLong());
  }
  return sent;
}

// Forgets the calls of a fake, letting go of the values they carried.
void ForgetCalls(FakeScriptObject& object) {
  for (coretest::FakeCall& call : object.calls) {
    for (shared::ScriptValue& arg : call.args) arg.Clear();
  }
  object.calls.clear();
}

// Holds the fake document and work place, and the message records the commands look up. Since
// library records and the remembered command outlive a single test, they are cleared both before
// and after.
class EditCommands : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    core::ReleaseLibraryRecords();
    core::ClearRememberedCommand();
    // The edit commands' messages: the question answers as the test's
    // user does.
    static const core::MessageRecord records[] = {
        {0x02020BC2, 4, u"Error", u"general", 0xBC2, 1, u"", 0},
        {kAskEmpty, 1, u"Question", u"empty the drawing?", 0xBB1, 2, u"", 0},
        {kInMacroEditor, 4, u"Error", u"in the macro editor", 0x10AD, 3, u"", 0},
    };
    core::InstallMessageRecords(records);
    workPlace = &Object();
    root.ObjectProperty(u"WorkPlace", workPlace);
    document = &OpenDocument();
    // Without an answer here the commands would get no result from the component; 1 is returned
    // for whatever method is sent.
    document->On(u"EC", [](const auto&, SprValue* result) { AnswerLong(result, 1); });
    PlainSavedEmptyDocument();
  }
  void TearDown() override {
    BwSetDialogResponder(nullptr);
    core::CommandLayerCleanup();
    core::ClearRememberedCommand();
    core::ReleaseLibraryRecords();
    FrameTest::TearDown();
  }

  // Sets the state in which clearing asks nothing. It rewrites all of these properties, so calling
  // it again inside a loop undoes what the previous round changed.
  void PlainSavedEmptyDocument() {
    for (const char16_t* name :
         {u"xbwBAM", u"xbwBAM9Spec", u"xbwRunEmbedded", u"IsExistFigure", u"xdeVizarud9Exec"}) {
      document->Property(name, BooleanValue(false));
    }
    document->Property(u"Saved", BooleanValue(true));
    document->Property(u"xbwBAM9ExecMode", LongValue(0));
  }

  FakeScriptObject* workPlace = nullptr;
  FakeScriptObject* document = nullptr;
};

TEST_F(EditCommands, MenuCommandsSendTheirComponentMethods) {
  struct Case {
    uint32_t command;
    std::vector<int32_t> sent;
  };
  // Order matters in the pairs: 3305 sends 5005 before 2028. Commands 19 and 208 lead to the same
  // method 2011, while 3550 succeeds without sending anything.
  const Case cases[] = {{15, {2031}},        {3304, {2032}},       {17, {2021}},
                        {18, {2022}},        {19, {2011}},         {208, {2011}},
                        {20, {2023}},        {3305, {5005, 2028}}, {3306, {5005, 2029}},
                        {108, {5005, 6027}}, {109, {5005, 6028}},  {1756, {5005}},
                        {3550, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    document->calls.clear();
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    EXPECT_EQ(SentMethods(*document), c.sent);
  }
}

TEST_F(EditCommands, RepeatRunsTheLastCommandOnlyWhileItIsEnabled) {
  std::vector<int32_t> greyed;
  FakeScriptObject& status = Global(u"DravStatus");
  // Answers 1 for an enabled command and 0 for a greyed one. The list is captured by reference, so
  // filling it later in the test changes the answer.
  status.On(u"GetGrayoutStatus", [&greyed](const std::vector<const SprValue*>& args, SprValue* r) {
    const int32_t command = SprToInteger(args[0]);
    AnswerLong(r, std::find(greyed.begin(), greyed.end(), command) == greyed.end() ? 1 : 0);
  });
  // Gives the repeat something to remember: command 18 sends 2022, and repeating it has to send
  // 2022 again.
  ASSERT_EQ(core::RunCommand(18), shared::kCommandDone);
  document->calls.clear();
  EXPECT_EQ(core::RunCommand(16), shared::kCommandDone);
  EXPECT_EQ(SentMethods(*document), (std::vector<int32_t>{2022}));
  // The repeat command does not remember itself; 18 stays the last command, so repeating once more
  // would still mean 18.
  EXPECT_EQ(core::LastRememberedCommand(), 18);

  // With 18 greyed out the repeat still returns done but sends nothing, so its result alone does
  // not tell whether anything was repeated.
  greyed = {18};
  document->calls.clear();
  EXPECT_EQ(core::RunCommand(16), shared::kCommandDone);
  EXPECT_TRUE(document->CallsOf(u"EC").empty());
}

TEST_F(EditCommands, ClearingAPlainSavedEmptyDrawingAsksNothing) {
  EXPECT_EQ(core::RunCommand(26), shared::kCommandDone);
  EXPECT_EQ(SentMethods(*document), (std::vector<int32_t>{5008, 2013}));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(EditCommands, ClearingAsksForEachReasonAndTheAnswersSixAndClosedCancel) {
  struct Case {
    const char16_t* property;
    shared::ScriptValue value;
  };
  // Each reason is tried alone on an otherwise plain drawing, which shows that any one of them is
  // enough to bring up the question.
  const Case reasons[] = {{u"Saved", BooleanValue(false)},
                          {u"xbwBAM", BooleanValue(true)},
                          {u"xbwRunEmbedded", BooleanValue(true)},
                          {u"IsExistFigure", BooleanValue(true)}};
  for (size_t i = 0; i < std::size(reasons); ++i) {
    const Case& reason = reasons[i];
    // Answers 6 and -1 (the box was closed) stop the command; 7 lets it go on and empty the
    // drawing.
    for (int userAnswer : {6, -1, 7}) {
      SCOPED_TRACE(testing::Message() << "reason " << i << ", answer " << userAnswer);
      PlainSavedEmptyDocument();
      document->Property(reason.property, reason.value);
      document->calls.clear();
      boxes.clear();
      answer = userAnswer;
      const int result = core::RunCommand(26);
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, u"empty the drawing?");
      const bool cancelled = userAnswer == 6 || userAnswer == -1;
      EXPECT_EQ(result, cancelled ? shared::kCommandCancelled : shared::kCommandDone);
      // 5008 is sent before the question, so it appears even when the user cancels. Only 2013,
      // which follows the answer, is held back.
      const std::vector<int32_t> sent =
          cancelled ? std::vector<int32_t>{5008} : std::vector<int32_t>{5008, 2013};
      EXPECT_EQ(SentMethods(*document), sent);
    }
  }
  // An outside tool's document in one of its two execution modes asks
  // nothing.
  PlainSavedEmptyDocument();
  // xbwBAM alone would ask, as the loop above shows; together with xbwBAM9Spec and execution mode
  // 2 it does not.
  document->Property(u"xbwBAM", BooleanValue(true));
  document->Property(u"xbwBAM9Spec", BooleanValue(true));
  document->Property(u"xbwBAM9ExecMode", LongValue(2));
  boxes.clear();
  EXPECT_EQ(core::RunCommand(26), shared::kCommandDone);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(EditCommands, PasteSpecialWithTheComponentsOwnFormatIsAPlainPaste) {
  // The document has to offer its OLE objects and an edit setup holding the paste properties,
  // which the command fills in for a foreign format.
  FakeScriptObject& oleObjects = Object();
  document->On(u"OLEObjects", [&oleObjects](const auto&, SprValue* result) {
    frametest::AnswerObject(result, &oleObjects);
  });
  FakeScriptObject& editSetup = Object();
  for (const char16_t* name : {u"PasteFormat", u"PasteLink", u"PasteDisplayAsIcon",
                               u"PasteIconFileName", u"PasteIconIndex", u"PasteIconLabel"}) {
    editSetup.Property(name, shared::ScriptValue());
  }
  document->ObjectProperty(u"EditSetup", &editSetup);
  // Puts real text on the clipboard before the command runs. The four bytes are "abc" and its
  // terminating zero.
  auto* source = new COleDataSource;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
  std::memcpy(GlobalLock(block), "abc", 4);
  GlobalUnlock(block);
  source->CacheGlobalData(CF_TEXT, block);
  ASSERT_EQ(source->SetClipboard(), S_OK);

  struct Case {
    INT_PTR result;
    bool ownFormat;
    int expected;
    std::vector<int32_t> sent;
  };
  // The dialog runner makes the component leave its input mode (5005)
  // before the dialog.
  for (const Case& c : {Case{IDOK, true, 1, {5005, 2023}}, Case{IDOK, false, 1, {5005, 2026}},
                        Case{IDCANCEL, true, 2, {5005}}}) {
    SCOPED_TRACE(c.ownFormat);
    document->calls.clear();
    // Without this the last round would still find the PasteFormat call made by the second one and
    // take it for its own.
    ForgetCalls(editSetup);
    // Any dialog other than paste special is cancelled. For paste special the choice is set first
    // and the button returned afterwards, as if the user had picked a format and then closed the
    // dialog.
    BwSetDialogResponder([c](CDialog& dialog) {
      auto* pasteSpecial = dynamic_cast<core::CPasteSpecialDialog*>(&dialog);
      if (!pasteSpecial) return static_cast<INT_PTR>(IDCANCEL);
      core::PasteSpecialChoice choice;
      choice.format = CF_TEXT;
      choice.ownFormat = c.ownFormat;
      choice.iconLabel = u"label";
      pasteSpecial->Choose(choice);
      return c.result;
    });
    EXPECT_EQ(core::RunCommand(21), c.expected);
    EXPECT_EQ(SentMethods(*document), c.sent);
    // The own format ends in 2023, the method of the plain paste command 20, and leaves the edit
    // setup alone. A foreign format ends in 2026, which needs the paste properties; cancelling
    // sends neither.
    const bool pasteProperties = !editSetup.CallsOf(u"PasteFormat").empty();
    EXPECT_EQ(pasteProperties, c.sent.back() == 2026);
    if (pasteProperties) {
      EXPECT_EQ(editSetup.Get(u"PasteFormat").ToLong(), CF_TEXT);
      EXPECT_EQ(coretest::TextOf(editSetup.Get(u"PasteIconLabel")), u"label");
    }
  }
  // Takes the test's data off the clipboard so that later tests do not find it there.
  OleSetClipboard(nullptr);
}

TEST_F(EditCommands, ResetIsRefusedWhileTheMacroEditorHoldsTheDocument) {
  outside::MacroHostRecorder recorder;
  ASSERT_TRUE(recorder.Ready());
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  // Makes the macro editor report the document as open. The same question is answered with 0
  // further down, so one test covers both outcomes.
  recorder.AnswerLong(outside::kMacroEditManagerProgId, u"IsDocumentMacroAppOpen", 1);
  EXPECT_EQ(core::RunCommand(2691), shared::kCommandCancelled);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"in the macro editor"}));
  // 5008 goes out before the check, so a refused reset has still sent it. The reset's own method,
  // 2012, is missing.
  EXPECT_EQ(SentMethods(*document), (std::vector<int32_t>{5008}));

  recorder.AnswerLong(outside::kMacroEditManagerProgId, u"IsDocumentMacroAppOpen", 0);
  boxes.clear();
  document->calls.clear();
  EXPECT_EQ(core::RunCommand(2691), shared::kCommandDone);
  const std::vector<std::u16string> texts = Texts();
  // Only the macro editor's message is ruled out here; other messages may come up during a reset
  // that goes through.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), u"in the macro editor"), 0);
  const std::vector<int32_t> sent = SentMethods(*document);
  // Stops the test before the two elements below are read from a list that is too short. What is
  // sent after 2012 is left open.
  ASSERT_GE(sent.size(), 2u);
  EXPECT_EQ(sent[0], 5008);
  EXPECT_EQ(sent[1], 2012);
  // The macro editor manager is destroyed while COM is still initialised and the recorder still
  // answers, so the order of these last calls matters.
  core::DestroyMacroEditorManager();
  recorder.Clear();
  CoUninitialize();
}

TEST_F(EditCommands, ShowPageInTheLayoutDisplayPutsTheBackgroundPagesMode) {
  FakeScriptObject& window = Global(u"Window");
  FakeScriptObject& layout = Object();
  layout.Property(u"Mode", LongValue(1));
  layout.Property(u"ActivePage", LongValue(3));
  window.ObjectProperty(u"LayoutSetup", &layout);
  // The mode decides how ShowPage finds the layout setup, so the old value is kept and restored at
  // the end.
  const LONG kept = TheCoreApp().m_nAppMode;
  TheCoreApp().m_nAppMode = core::kLayoutDisplay;
  // Page 0 switches the layout to mode 2, while page 5 below brings back mode 1. The mode starts
  // at 1, so the first switch is a real change.
  core::ShowPage(0);
  EXPECT_EQ(layout.Get(u"Mode").ToLong(), 2);
  EXPECT_EQ(layout.Get(u"ActivePage").ToLong(), 0);
  core::ShowPage(5);
  EXPECT_EQ(layout.Get(u"Mode").ToLong(), 1);
  EXPECT_EQ(layout.Get(u"ActivePage").ToLong(), 5);
  TheCoreApp().m_nAppMode = kept;
}

TEST_F(EditCommands, TheEffectPaletteCommandsSwitchItsControlsAfterTheirMethods) {
  // The palette has to be open before the commands run, as they act on the controls inside its
  // window.
  core::RunDialogById(core::kEffectPaletteId, nullptr, nullptr);
  CBxDialog* palette = core::FindDialogWindow(core::kEffectPaletteId);
  ASSERT_NE(palette, nullptr);
  ASSERT_NE(palette->GetSafeHwnd(), nullptr);
  // A bare window class with the default procedure is enough, since the test only looks at whether
  // the control is enabled.
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"BwEffectPaletteControl";
  RegisterClassW(&wc);
  HWND control = CreateWindowExW(0, u"BwEffectPaletteControl", u"", WS_CHILD | WS_VISIBLE, 0, 0,
                                 10, 10, palette->GetSafeHwnd(), nullptr, nullptr, nullptr);
  ASSERT_NE(control, nullptr);
  document->calls.clear();
  // Command 108 greys the palette's controls and 109 enables them again. Both are checked on one
  // control, so the second check starts from the disabled state the first one left.
  EXPECT_EQ(core::RunCommand(108), shared::kCommandDone);
  EXPECT_FALSE(IsWindowEnabled(control));
  EXPECT_EQ(core::RunCommand(109), shared::kCommandDone);
  EXPECT_TRUE(IsWindowEnabled(control));
  EXPECT_EQ(SentMethods(*document), (std::vector<int32_t>{5005, 6027, 5005, 6028}));
  // The window goes first, because Windows refuses to unregister a class that still has windows.
  DestroyWindow(control);
  UnregisterClassW(u"BwEffectPaletteControl", nullptr);
}

TEST_F(EditCommands, SnapshotDisplaySwitchesAndSelectionSnapNeedsASelection) {
  // The command turns the current value over instead of setting a fixed one, so two runs in a row
  // have to end where they began.
  document->Property(u"xbwIsDisplaySnapshot", BooleanValue(false));
  EXPECT_EQ(core::RunCommand(2911), shared::kCommandDone);
  EXPECT_TRUE(document->Get(u"xbwIsDisplaySnapshot").ToBoolean());
  EXPECT_EQ(core::RunCommand(2911), shared::kCommandDone);
  EXPECT_FALSE(document->Get(u"xbwIsDisplaySnapshot").ToBoolean());

  FakeScriptObject& range = Object();
  FakeScriptObject& inputSetup = Object();
  // The handler does nothing; it is there so that the call is accepted and recorded.
  inputSetup.On(u"SelFigSnap", [](const auto&, SprValue*) {});
  document->On(u"Range",
               [&range](const auto&, SprValue* result) { frametest::AnswerObject(result, &range); });
  document->ObjectProperty(u"InputSetup", &inputSetup);
  // With nothing selected the command still returns done but leaves SelFigSnap alone; with two
  // figures it calls it once, not once per figure.
  for (int32_t count : {0, 2}) {
    SCOPED_TRACE(count);
    range.Property(u"Count", LongValue(count));
    inputSetup.calls.clear();
    EXPECT_EQ(core::RunCommand(3612), shared::kCommandDone);
    EXPECT_EQ(inputSetup.CallsOf(u"SelFigSnap").size(), count == 0 ? 0u : 1u);
  }
}

TEST_F(EditCommands, TheCatalogDisplayShowsPagesInTheWindowThatDisplaysThem) {
  // The fake collection has to be in place before the run time's collections are cached below, or
  // the cache would not hold it.
  FakeScriptObject& windows = Global(u"Windows");
  FakeScriptObject& plain = Object();
  FakeScriptObject& pages = Object();
  FakeScriptObject& layout = Object();
  layout.Property(u"Mode", LongValue(1));
  layout.Property(u"ActivePage", LongValue(3));
  plain.Property(u"xbwPageDisplayView", BooleanValue(false));
  pages.Property(u"xbwPageDisplayView", BooleanValue(false));
  pages.ObjectProperty(u"LayoutSetup", &layout);
  windows.Property(u"Count", LongValue(2));
  // The index counts from 1: window 1 is the plain one, window 2 the one that has a layout setup.
  windows.On(u"Item", [&](const std::vector<const SprValue*>& args, SprValue* result) {
    frametest::AnswerObject(result, SprToInteger(args.at(0)) == 1 ? &plain : &pages);
  });
  // The command server holds the run time's collections from its start.
  core::CacheRunTimeCollections();
  const LONG kept = TheCoreApp().m_nAppMode;
  TheCoreApp().m_nAppMode = core::kCatalogDisplay;
  // No window displays pages: no layout set-up, and nothing is shown.
  EXPECT_EQ(core::GetLayoutSetupObject(), nullptr);
  core::ShowPage(-2);
  EXPECT_EQ(layout.Get(u"ActivePage").ToLong(), 3);

  // The flag is changed after the collections were cached and must still be noticed, so the
  // windows are asked again at each call.
  pages.Property(u"xbwPageDisplayView", BooleanValue(true));
  IScriptObject* found = core::GetLayoutSetupObject();
  EXPECT_EQ(found, &layout);
  // The returned object carries a reference that belongs to the caller, so it is released once it
  // has been compared.
  if (found) found->Release();
  core::ShowPage(-2);
  // The negative page number -2 selects mode 2, just as page 0 does in the layout display, and is
  // passed on unchanged as the active page.
  EXPECT_EQ(layout.Get(u"Mode").ToLong(), 2);
  EXPECT_EQ(layout.Get(u"ActivePage").ToLong(), -2);
  TheCoreApp().m_nAppMode = kept;
  // The test's collection goes with the test.
  core::ReleaseRunTimeCollections();
}

}  // namespace
