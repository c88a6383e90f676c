// The dispatcher of the component's events, driven as the host drives it:
// events sent by name to DRAV_ONDOCUMENTSDELEGATE with an argument array.
#include <gtest/gtest.h>

#include "ApplicationSettings.h"
#include "CommandDialogs.h"
#include "CommandLayer.h"
#include "CurrentDocument.h"
#include "DialogManager.h"
#include "DimensionLineDialog.h"
#include "DocumentWindowEvents.h"
#include "FactoryDialogs.h"
#include "FrameTestSupport.h"
#include "KeyAssignment.h"
#include "ProcessStateGuard.h"
#include "StdFunctionWait.h"
#include "win/Version.h"
#include "win/Window.h"
#include "zidu/Dialog.h"

namespace eventstest {

using frametest::AnswerLong;
using frametest::AnswerObject;
using frametest::BooleanValue;
using frametest::FakeScriptObject;
using frametest::LongValue;
using frametest::TextValue;
using shared::ScriptArg;

// Base fixture for events. Tests send an event directly with Dispatch, or name it in commandEvent
// and commandEventValues and let a command send it while a macro's call is running. The fake
// "WorkPlace" records what the handlers put, above all "Revolve", whose value ends the wait of a
// standard-function call.
class DocumentEvents : public frametest::FrameTest {
 public:
  // Sends an event from inside a command run by a macro.
  void DispatchFromCommand() {
    std::vector<shared::ScriptValue> values;
    // The count sent with the event is the size of commandEventValues, so count and argument array
    // agree here; tests that need them to differ call Dispatch themselves. No sender is given.
    for (int32_t v : commandEventValues) values.push_back(LongValue(v));
    FakeScriptObject& arguments = EventArguments(std::move(values));
    Dispatch(nullptr, commandEvent, static_cast<int32_t>(commandEventValues.size()), &arguments);
  }
  // Static because the command table takes a plain function. Its body stands below runningTest,
  // through which it finds the fixture.
  static int RunEventCommand(uint32_t);

  const char16_t* commandEvent = u"";
  std::vector<int32_t> commandEventValues;

 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The command layer's cleanup is handed to the guard, which TearDown releases.
    state_.AtEnd(core::CommandLayerCleanup);
    workPlace = &Object();
    // These two properties exist with empty values so that handlers can put to them; the puts are
    // then found among the recorded calls.
    workPlace->Property(u"Revolve", shared::ScriptValue());
    workPlace->Property(u"QueueMode", shared::ScriptValue());
    workPlace->On(u"Dispel", [](const auto&, SprValue*) {});
    root.ObjectProperty(u"WorkPlace", workPlace);
  }
  void TearDown() override {
    // The guard is released before the base fixture is taken down, so its cleanup still finds the
    // frame and the fakes in place. Left to the member's destructor, it would run after the base
    // TearDown.
    state_.Release();
    FrameTest::TearDown();
  }

  // The values "Revolve" was put with.
  std::vector<int32_t> RevolvePuts() const {
    std::vector<int32_t> values;
    for (const coretest::FakeCall* call : workPlace->CallsOf(u"Revolve")) {
      // Reads of "Revolve" are recorded under the same name, so only puts are taken. The value put
      // is the last argument of the call.
      if (call->flags == kSprInvokePut) values.push_back(call->args.back().ToLong());
    }
    return values;
  }

  FakeScriptObject* workPlace = nullptr;
  // The document events' pieces; a derived fixture may name more.
  testsupport::ProcessStateGuard state_;
};

TEST_F(DocumentEvents, LoadInAnyCaseReachesTheLoadHandler) {
  FakeScriptObject& document = Object();
  // Counting from 0, the four spellings must each add one window, giving 4. A spelling that was
  // not recognised would leave the total short.
  document.Property(u"xbwWindowCount", LongValue(0));
  FakeScriptObject& window = Object();
  window.ObjectProperty(u"Parent", &document);
  FakeScriptObject& none = EventArguments({});
  for (const char16_t* name : {u"load", u"LOAD", u"Load", u"lOaD"}) {
    EXPECT_TRUE(Dispatch(&window, name, 0, &none).ToBoolean()) << std::u16string(name).size();
  }
  // The load handler counts the window on its document, the unload of a
  // window that is not the document's last takes it off again.
  EXPECT_EQ(document.Get(u"xbwWindowCount").ToLong(), 4);
  // A name that merely begins with "Load" must not match, so the count stays at 4.
  Dispatch(&window, u"Loads", 0, &none);
  EXPECT_EQ(document.Get(u"xbwWindowCount").ToLong(), 4);
  Dispatch(&window, u"UnLoad", 0, &none);
  EXPECT_EQ(document.Get(u"xbwWindowCount").ToLong(), 3);
}

TEST_F(DocumentEvents, SetHostNamesActsOnlyWhenSpelledExactly) {
  FakeScriptObject& names = EventArguments({TextValue(u"Writer"), TextValue(u"Letter")});
  Dispatch(nullptr, u"sethostnames", 2, &names);
  Dispatch(nullptr, u"SETHOSTNAMES", 2, &names);
  // Besides leaving the names unset, the wrong spellings must not even touch the argument array.
  EXPECT_TRUE(names.calls.empty());
  EXPECT_EQ(core::HostApplicationName().View(), u"");
  EXPECT_EQ(core::HostDocumentTitle().View(), u"");
  Dispatch(nullptr, u"SetHostNames", 2, &names);
  EXPECT_EQ(core::HostApplicationName().View(), u"Writer");
  // The document title is stored with a suffix, while the application name is stored as it came.
  EXPECT_EQ(core::HostDocumentTitle().View(), u"Letterの図面");
  // Each argument is read exactly once, in order, with indexes from 1.
  EXPECT_EQ(ReadsOf(names), (std::vector<int32_t>{1, 2}));
  // The frame's activation is matched exactly too: only then are its
  // arguments read.
  FakeScriptObject& frame = EventArguments({BooleanValue(true), LongValue(0)});
  Dispatch(nullptr, u"frameUIActiveChanged", 2, &frame);
  EXPECT_TRUE(ReadsOf(frame).empty());
  Dispatch(nullptr, u"FrameUIActiveChanged", 2, &frame);
  EXPECT_EQ(ReadsOf(frame), (std::vector<int32_t>{1, 2}));
}

TEST_F(DocumentEvents, UnknownNamesAndNoArgumentsAnswerTrue) {
  FakeScriptObject& arguments = EventArguments({LongValue(1)});
  EXPECT_TRUE(Dispatch(nullptr, u"NoSuchEvent", 1, &arguments).ToBoolean());
  // An event nobody handles answers True without reading its arguments.
  EXPECT_TRUE(arguments.calls.empty());
  shared::OwnedScriptValue result;
  // The delegate is called with no arguments at all and must still leave a Boolean True in the
  // result.
  EXPECT_EQ(Run(u"DRAV_ONDOCUMENTSDELEGATE", {}, &result), 0);
  EXPECT_EQ(result.tag, kSprBooleanTag);
  EXPECT_TRUE(result.ToBoolean());
  // A load without a document or window changes nothing and still answers.
  EXPECT_EQ(Run(u"DRAV_ONDOCUMENTSDELEGATE",
                {ScriptArg::InitLong(5), ScriptArg::InitWideString(u"Load")}, &result),
            0);
  EXPECT_TRUE(result.ToBoolean());
}

TEST_F(DocumentEvents, QueryAnswersComeOnlyFromASingleArgumentAndZeroCountsAsOne) {
  FakeScriptObject& document = Object();
  document.Property(u"Saved", BooleanValue(false));
  document.Property(u"Name", TextValue(u"plan"));
  document.Property(u"CanClose", shared::ScriptValue());
  FakeScriptObject& window = Object();
  window.ObjectProperty(u"Parent", &document);
  window.Property(u"CanUnload", shared::ScriptValue());
  // Close reason 3 closes without asking; any other asks whether to save.
  struct Case {
    const char16_t* event;
    FakeScriptObject* target;
    const char16_t* permission;
    // The count is what the event declares and may differ from the number of elements. In the row
    // with count 0 the array still holds a 3, which must go unread.
    int32_t count;
    std::vector<int32_t> elements;
    std::vector<int32_t> reads;
    bool asked;
  };
  // The reason is read only when the count is exactly 1. With {3, 3} and count 2 nothing is read
  // and the user is asked, although 3 alone would close silently. A single 0 is read but treated
  // as 1, so the user is asked. The row spelled "queryclose" shows that this name matches in any
  // case.
  const Case cases[] = {
      {u"QueryUnLoad", &window, u"CanUnload", 2, {3, 3}, {}, true},
      {u"QueryUnLoad", &window, u"CanUnload", 1, {3}, {1}, false},
      {u"QueryUnLoad", &window, u"CanUnload", 1, {0}, {1}, true},
      {u"QueryUnLoad", &window, u"CanUnload", 0, {3}, {}, true},
      {u"queryclose", &document, u"CanClose", 2, {3, 3}, {}, true},
      {u"QueryClose", &document, u"CanClose", 1, {3}, {1}, false},
      {u"QueryClose", &document, u"CanClose", 1, {0}, {1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " " << c.elements.at(0));
    // Boxes pile up over the whole test, so they are emptied for each row to make the expected
    // size 0 or 1.
    boxes.clear();
    std::vector<shared::ScriptValue> values;
    for (int32_t v : c.elements) values.push_back(LongValue(v));
    FakeScriptObject& arguments = EventArguments(std::move(values));
    IScriptObject* sent = c.target == &window ? static_cast<IScriptObject*>(&window) : &document;
    Dispatch(sent, c.event, c.count, &arguments);
    EXPECT_EQ(ReadsOf(arguments), c.reads);
    EXPECT_EQ(boxes.size(), c.asked ? 1u : 0u);
    // The box is answered OK, which is no answer to close without saving.
    EXPECT_EQ(c.target->Get(c.permission).ToBoolean(), !c.asked);
    // Nothing in the loop clears the refusal code. The rows that do not ask follow rows that were
    // refused, so the 0 expected there must be set by the event itself.
    EXPECT_EQ(core::QuitRefusalCode(), c.asked ? core::kSaveRefused : 0u);
  }
}

// The fixture whose command is running. A command handler is a plain function without a context
// argument, so this pointer is its only way to the test's event name and values. It is null until
// StandardFunctionWait::SetUp sets it, which has to happen before the command runs.
DocumentEvents* runningTest = nullptr;

// The answer travels back through DRAV_STDFUNCTIONMACRO and is what RunStandardFunction returns.
int DocumentEvents::RunEventCommand(uint32_t) {
  runningTest->DispatchFromCommand();
  return shared::kCommandDone;
}

// The events that end the wait of a standard-function call, sent while the
// call's command runs.
class StandardFunctionWait : public DocumentEvents {
 protected:
  void SetUp() override {
    DocumentEvents::SetUp();
    // The pointer's old value is kept before it is overwritten. In the other order the guard would
    // keep this fixture's own address, which is dangling once the test has ended.
    state_.Keep(runningTest);
    runningTest = this;
    const shared::CommandTableEntry entries[] = {{kEventCommand, &RunEventCommand}};
    core::AddStandInCommandHandlers(entries);
  }
  // Runs the command as a macro's standard function; its answer.
  int32_t RunStandardFunction() {
    shared::OwnedScriptValue result;
    // The run's own result says whether the macro function could be called; the command's answer
    // comes separately in the result value.
    EXPECT_EQ(Run(u"DRAV_STDFUNCTIONMACRO", {ScriptArg::InitLong(kEventCommand)}, &result), 0);
    return result.ToLong();
  }

  static constexpr uint32_t kEventCommand = 4000;
};

TEST_F(StandardFunctionWait, MousePointOfKindOneAndCountMinusOneOnlyEndsTheWaitWithTwo) {
  commandEvent = u"MousePoint";
  // Kind 1 with count -1: the two values after them are not used as a point, and the wait ends
  // with 2 as the only put.
  commandEventValues = {1, -1, 5, 6};
  EXPECT_EQ(RunStandardFunction(), shared::kCommandDone);
  EXPECT_EQ(RevolvePuts(), std::vector<int32_t>{2});
  // Another count goes to the first point and leaves the wait alone.
  workPlace->calls.clear();
  commandEventValues = {1, 2, 5, 6, 7, 8};
  RunStandardFunction();
  EXPECT_TRUE(RevolvePuts().empty());
  // Outside a standard-function call no wait is ended.
  FakeScriptObject& arguments = EventArguments({LongValue(1), LongValue(-1)});
  // The same kind and count as in the first run, but sent directly. With no standard-function call
  // in progress, "Revolve" must not be put.
  Dispatch(nullptr, u"MousePoint", 2, &arguments);
  EXPECT_TRUE(RevolvePuts().empty());
}

TEST_F(StandardFunctionWait, StartPartPrintAlwaysEndsTheWait) {
  commandEvent = u"StartPartPrint";
  commandEventValues = {0, 0, 10, 10, 0, 0};
  RunStandardFunction();
  // Nothing was printed, so the wait ends with 2.
  EXPECT_EQ(RevolvePuts(), std::vector<int32_t>{2});
}

// The point-status kinds that open no dialog end the wait with 1 at once:
// text kind 4 outside its choices 0-5, and kinds outside 1-10.
TEST_F(StandardFunctionWait, PointStatusWithoutADialogEndsTheWaitWith1) {
  commandEvent = u"xbwPointStatusChanged";
  // The first two rows are kind 4 with a choice just above and just below 0-5. The others are
  // kinds 11 and 0, just outside 1-10; for these the remaining values do not matter.
  for (const std::vector<int32_t>& values :
       {std::vector<int32_t>{4, 0, 7}, std::vector<int32_t>{4, 0, -1},
        std::vector<int32_t>{11, 0, 0}, std::vector<int32_t>{0, 3, 3}}) {
    // The trace number joins kind and last value, giving 407, 399, 1100 and 3 for the four rows.
    SCOPED_TRACE(values[0] * 100 + values[2]);
    workPlace->calls.clear();
    commandEventValues = values;
    RunStandardFunction();
    EXPECT_EQ(RevolvePuts(), std::vector<int32_t>{1});
  }
}

// The point-status kinds that open a dialog: the dialog the component asks
// for runs with its preset values, the palettes usable, and its answer ends
// the wait.
TEST_F(StandardFunctionWait, PointStatusOpensItsDialogAndEndsTheWaitWithItsAnswer) {
  struct Case {
    // The three values the event carries. The dialog's number follows, and then the two values it
    // must hold when it opens: first and second value for a command dialog, mode and guidepost for
    // the dimension-line dialog.
    int32_t kind, a, b;
    uint32_t dialog;
    int32_t first, second;
  };
  // In kind 4 the last value picks the dialog. Choices 0 and 1 share dialog 120, with the choice
  // as first value and a (9) as second; choices 3 and 5 both open 167 with 9 and 5. Kinds 1 and 3
  // share dialog 194 and differ in its first value, 101 or 103. For kinds 6 to 8 the sent 7 and 8
  // do not reach the preset values, which stay 1 and 0.
  const Case cases[] = {{1, 0, 0, 194, 101, 0},
                        {3, 0, 0, 194, 103, 0},
                        {4, 9, 0, 120, 0, 9},
                        {4, 9, 1, 120, 1, 9},
                        {4, 9, 2, 112, 9, 0},
                        {4, 9, 3, 167, 9, 5},
                        {4, 9, 4, 173, 9, 0},
                        {4, 9, 5, 167, 9, 5},
                        {6, 7, 8, 375, 1, 0},
                        {7, 7, 8, 377, 1, 0},
                        {8, 7, 8, 376, 1, 0},
                        // The dimension-line settings reopened after a pick
                        // (a = 1) in the form b asks for: its mode, and
                        // whether it serves guideposts.
                        {5, 1, 1, 155, 3, 0},
                        {10, 1, 0, 155, 2, 1}};
  core::RunDialogById(core::kAttributePaletteId, nullptr, nullptr);
  HWND palette = core::FindDialogWindow(core::kAttributePaletteId)->GetSafeHwnd();
  commandEvent = u"xbwPointStatusChanged";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind * 100 + c.b);
    // The palette is disabled before each row, so finding it enabled while the dialog runs shows
    // that the event handling enabled it.
    EnableWindow(palette, FALSE);
    std::vector<std::array<int32_t, 4>> runs;
    // The responder takes the place of the user: it is called with the dialog that would be shown,
    // notes its preset values and returns 6 as its answer. That 6 must then be the value that ends
    // the wait.
    BwSetDialogResponder([&](CDialog& dialog) -> INT_PTR {
      if (auto* settings = dynamic_cast<core::CDimensionLineDialog*>(&dialog)) {
        runs.push_back({static_cast<int32_t>(settings->TemplateId()), settings->m_values.mode,
                        settings->m_values.guidepost, IsWindowEnabled(palette)});
        return 6;
      }
      // A dialog that is of neither class makes this reference cast throw, so an unexpected dialog
      // cannot slip through unrecorded.
      auto& command = dynamic_cast<core::CCommandDialog&>(dialog);
      runs.push_back({static_cast<int32_t>(command.DialogId()), command.FirstValue(),
                      command.SecondValue(), IsWindowEnabled(palette)});
      return 6;
    });
    workPlace->calls.clear();
    commandEventValues = {c.kind, c.a, c.b};
    RunStandardFunction();
    // The responder refers to runs, which ends with this iteration, so it has to be removed before
    // the next row.
    BwSetDialogResponder({});
    const std::vector<std::array<int32_t, 4>> expected = {
        {static_cast<int32_t>(c.dialog), c.first, c.second, TRUE}};
    // Comparing the whole list also checks that exactly one dialog was opened.
    EXPECT_EQ(runs, expected);
    EXPECT_EQ(RevolvePuts(), std::vector<int32_t>{6});
  }
  core::DestroyAllDialogs();
}

// A pair of mouse points registers a view when the user confirms the view
// registration dialog.
TEST_F(DocumentEvents, MousePointPairRegistersTheViewTheUserNamed) {
  FakeScriptObject& document = Global(u"Document");
  FakeScriptObject& views = Object();
  views.On(u"Add", [](const auto&, SprValue* result) {
    result->tag = kSprBooleanTag;
    // True is held as -1, the COM convention for Boolean values. With it "Add" reports success.
    result->payload.i32 = -1;
  });
  document.On(u"ViewObjs", [&](const auto&, SprValue* result) { AnswerObject(result, &views); });
  FakeScriptObject& pane = Global(u"Pane");
  pane.Property(u"ViewPage", LongValue(3));
  // Kind 2 and count 2, then the two points (10, 20) and (30, 40).
  FakeScriptObject& arguments = EventArguments(
      {LongValue(2), LongValue(2), LongValue(10), LongValue(20), LongValue(30), LongValue(40)});
  // Both rounds fill in the same name and switches, so only the answer differs. Cancelling must
  // add nothing, which is why a single "Add" is expected after the two rounds.
  for (INT_PTR answer : {IDCANCEL, IDOK}) {
    // The mode is reset for each round, so the 2 expected afterwards also proves that the dialog
    // opened in that round.
    int32_t mode = 0;
    BwSetDialogResponder([&](CDialog& dialog) -> INT_PTR {
      auto& registration = dynamic_cast<core::CViewRegistrationDialog&>(dialog);
      mode = registration.Mode();
      registration.viewName = u"平面図";
      registration.switches = {true, false, true};
      return answer;
    });
    Dispatch(nullptr, u"MousePoint", 6, &arguments);
    BwSetDialogResponder({});
    EXPECT_EQ(mode, 2);
  }
  ASSERT_EQ(views.CallsOf(u"Add").size(), 1u);
  const std::vector<shared::ScriptValue>& added = views.CallsOf(u"Add")[0]->args;
  // The ten arguments are the name, four Booleans, the page 3 from the pane and the four
  // coordinates.
  ASSERT_EQ(added.size(), 10u);
  EXPECT_EQ(coretest::TextOf(added[0]), u"平面図");
  // The first three follow the dialog's switches; the fourth is True although the dialog sets only
  // three.
  const bool switches[] = {true, false, true, true};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(added[i + 1].ToBoolean(), switches[i]) << i;
  EXPECT_EQ(added[5].ToLong(), 3);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(added[i + 6].ToReal(), 10.0 * (i + 1)) << i;
}

TEST_F(DocumentEvents, ScrollPaletteRedrawReadsNothingWhileThePaletteIsClosed) {
  std::vector<shared::ScriptValue> values;
  // Each value is ten times its position, so a value found in the palette tells which argument it
  // came from.
  for (int32_t i = 1; i <= 16; ++i) values.push_back(LongValue(i * 10));
  FakeScriptObject& arguments = EventArguments(std::move(values));
  Dispatch(nullptr, u"xbwRedrawScrollPallet", 16, &arguments);
  // With the palette closed the event must end before it reads any argument.
  EXPECT_TRUE(arguments.calls.empty());

  core::RunDialogById(core::kScrollPaletteId, nullptr, nullptr);
  auto* palette = dynamic_cast<core::CScrollPalette*>(core::FindDialogWindow(354));
  ASSERT_NE(palette, nullptr);
  Dispatch(nullptr, u"xbwRedrawScrollPallet", 16, &arguments);
  EXPECT_EQ(ReadsOf(arguments).size(), 16u);
  ASSERT_EQ(palette->RedrawRequests().size(), 1u);
  const core::CScrollPalette::Groups& groups = palette->RedrawRequests()[0];
  // The sixteen values are split into four groups of four. The fifth argument, 50, opens the
  // second group, and the sixteenth, 160, closes the last.
  EXPECT_EQ(groups[0][0], 10);
  EXPECT_EQ(groups[1][0], 50);
  EXPECT_EQ(groups[3][3], 160);
}

TEST_F(DocumentEvents, GuidanceAndKeysFollowTheUIActiveEmbeddedObject) {
  MakeStatusBar({u"Guidance"});
  FakeScriptObject& guidance = Element(u"Guidance");
  FakeScriptObject& document = OpenDocument();
  FakeScriptObject& oleObjects = Object();
  FakeScriptObject& active = Object();
  FakeScriptObject& inner = Object();
  active.ObjectProperty(u"xbwObject", &inner);
  document.On(u"OLEObjects",
              [&](const auto&, SprValue* result) { AnswerObject(result, &oleObjects); });
  struct Case {
    const char16_t* progId;  // null: no object is UI-active
    bool guidanceShown;
    bool innerObjectRead;
  };
  // Without an active object the guidance is shown and the key goes no further. With "bw.chart.1"
  // neither happens. With another program's object the guidance stays away, but the key event
  // reads the inner object.
  const Case cases[] = {
      {nullptr, true, false}, {u"bw.chart.1", false, false}, {u"Sheet.Other.1", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.progId ? std::u16string(c.progId).size() : 0);
    if (c.progId) {
      active.Property(u"ProgID", TextValue(c.progId));
      oleObjects.ObjectProperty(u"UIActiveObject", &active);
    } else {
      oleObjects.Property(u"UIActiveObject", shared::ScriptValue());
    }
    // Calls from the previous row are dropped, since the last check asks whether this row read
    // "xbwObject".
    active.calls.clear();
    const size_t callsBefore = guidance.calls.size();
    // The caption is emptied so that the text of an earlier row cannot pass for this row's. Where
    // no guidance is due, the element must not be called at all, which the call count checks.
    guidance.Property(u"Caption", shared::ScriptValue());
    FakeScriptObject& message = EventArguments({LongValue(5)});
    Dispatch(nullptr, u"Guidance", 1, &message);
    EXPECT_EQ(Caption(u"Guidance"), c.guidanceShown ? u"範囲を指定してください" : u"");
    EXPECT_EQ(guidance.calls.size() != callsBefore, c.guidanceShown);
    FakeScriptObject& key = EventArguments({LongValue(46), LongValue(1)});
    Dispatch(nullptr, u"KeyDown", 2, &key);
    EXPECT_EQ(!active.CallsOf(u"xbwObject").empty(), c.innerObjectRead);
  }
}

TEST_F(DocumentEvents, ARenewedEditModeRunsItsCommandOutsideTheRecursiveGreyOut) {
  FakeScriptObject& status = Global(u"DravStatus");
  std::vector<std::pair<char, int32_t>> modes;
  for (const char16_t* name : {u"SetGrayoutMode", u"ResetGrayoutMode"}) {
    // Set and reset are told apart by the first letter, giving entries such as {'R', 0x02020083}.
    const char kind = name[0] == u'S' ? 'S' : 'R';
    status.On(name, [&modes, kind](const std::vector<const SprValue*>& args, SprValue*) {
      modes.push_back({kind, SprToInteger(args.at(0))});
    });
  }
  status.On(u"GetGrayoutStatus", [](const auto&, SprValue* result) { AnswerLong(result, 1); });
  // The command's lambda captures nothing, so that it can stand in the table as a plain function.
  // It therefore reaches the recorded modes through these statics and notes how many entries
  // existed when it ran.
  static std::vector<std::pair<char, int32_t>>* seen = nullptr;
  static size_t modesAtCommand = 0;
  seen = &modes;
  const shared::CommandTableEntry entries[] = {{111, [](uint32_t) {
                                                  modesAtCommand = seen->size();
                                                  return shared::kCommandDone;
                                                }}};
  core::AddStandInCommandHandlers(entries);
  core::EnterRecursiveGreyout();
  // Entering the recursive grey-out may set modes itself, so the list is emptied to leave only
  // what the event does.
  modes.clear();
  // Edit mode 120 renews through command 111.
  FakeScriptObject& mode = EventArguments({LongValue(120)});
  Dispatch(nullptr, u"xbwRenewEditMode", 1, &mode);
  // The two codes are reset, and then set again in the reverse order, so that the pair stays
  // nested.
  const std::vector<std::pair<char, int32_t>> expected = {
      {'R', 0x02020083}, {'R', 0x02020084}, {'S', 0x02020084}, {'S', 0x02020083}};
  EXPECT_EQ(modes, expected);
  // Two entries existed when the command ran: both codes had been reset and neither had been set
  // again.
  EXPECT_EQ(modesAtCommand, 2u);
  EXPECT_TRUE(core::RecursiveGreyoutOn());
  core::LeaveRecursiveGreyout();
  // Outside the recursive grey-out the command runs alone.
  modes.clear();
  // 99 is a value the command cannot store here, so the 0 expected below shows that it ran, with
  // no mode change before it.
  modesAtCommand = 99;
  Dispatch(nullptr, u"xbwRenewEditMode", 1, &mode);
  EXPECT_TRUE(modes.empty());
  EXPECT_EQ(modesAtCommand, 0u);
  // The static outlives the vector it points to, so it is cleared before the test returns.
  seen = nullptr;
}

TEST_F(DocumentEvents, AWindowLockMakesTheCurrentWindowModalExceptInAnInplaceServer) {
  FakeScriptObject& document = OpenDocument();
  FakeScriptObject& windows = Object();
  FakeScriptObject& current = Object();
  current.Property(u"Modal", BooleanValue(false));
  windows.ObjectProperty(u"Current", &current);
  document.ObjectProperty(u"Windows", &windows);
  FakeScriptObject& lock = EventArguments({BooleanValue(true)});
  Dispatch(&document, u"xbwCurrentWindowLock", 1, &lock);
  EXPECT_TRUE(current.Get(u"Modal").ToBoolean());
  // "Modal" is put back to False, so that a second lock that wrongly took effect would be seen.
  current.Property(u"Modal", BooleanValue(false));
  document.Property(u"xbwInplaceServer", BooleanValue(true));
  Dispatch(&document, u"xbwCurrentWindowLock", 1, &lock);
  EXPECT_FALSE(current.Get(u"Modal").ToBoolean());
}

// Fixture for the refresh of the attribute displays. The document's fakes hold one value set for
// each attribute, and steps pairs each queue change and selection read with the number of
// component codes sent by then. That number places two separately recorded sequences in one order.
class AttributeRefresh : public DocumentEvents {
 protected:
  void SetUp() override {
    DocumentEvents::SetUp();
    range = &Object();
    range->Property(u"Count", LongValue(3));
    style = &Object();
    style->Property(u"FontFaceName", TextValue(u"ＭＳ 明朝"));
    // Chosen to need rounding: 10.96 has to appear in the size box as "11.0".
    style->Property(u"CharSize", bindingtest::DoubleValue(10.96));
    document = &Object();
    // This handler serves the puts to "QueueMode" for these tests. The last argument is the value
    // put, and a non-zero one is recorded as "queue 1".
    workPlace->On(u"QueueMode", [this](const std::vector<const SprValue*>& args, SprValue*) {
      steps.push_back({SprToInteger(args.back()) ? u"queue 1" : u"queue 0", access.sets.size()});
    });
    document->On(u"Range", [this](const auto&, SprValue* result) {
      ++rangeCalls;
      steps.push_back({u"range", access.sets.size()});
      // The hook runs once.
      const std::function<void()> hook = std::move(onRange);
      // A moved-from std::function has an unspecified state, so it is emptied outright. This comes
      // before the hook is called, since the hook sends events of its own and must not be found
      // here again.
      onRange = nullptr;
      if (hook) hook();
      AnswerObject(result, range);
    });
    document->ObjectProperty(u"ChangeTextFrameStyle", style);
    // The selection's attribute sets the synchronisers read.
    FakeScriptObject& border = Object();
    FakeScriptObject& userStyle = Object();
    userStyle.Property(u"Length", LongValue(0));
    userStyle.Property(u"Pattern", TextValue(u""));
    border.Property(u"Weight", bindingtest::DoubleValue(0.2));
    border.Property(u"Color", LongValue(0));
    border.Property(u"LineStyle", LongValue(1));
    border.ObjectProperty(u"UserLineStyle", &userStyle);
    document->ObjectProperty(u"ChangeBorder", &border);
    FakeScriptObject& arrow = Object();
    arrow.Property(u"ArrowSide", LongValue(1));
    document->ObjectProperty(u"ChangeArrowStyle", &arrow);
    FakeScriptObject& interior = Object();
    FakeScriptObject& pattern = Object();
    FakeScriptObject& userPattern = Object();
    for (const char16_t* name : {u"Pattern8", u"Pattern16", u"Pattern24", u"Pattern32"}) {
      userPattern.Property(name, TextValue(u""));
    }
    for (const char16_t* name : {u"Transparent", u"BackgroundColor", u"Color"}) {
      pattern.Property(name, LongValue(0));
    }
    // A stock pattern: the user fill-pattern store and its file stay as they are.
    pattern.Property(u"PatternStyle", LongValue(3));
    pattern.ObjectProperty(u"UserPattern", &userPattern);
    interior.Property(u"InteriorType", LongValue(1));
    interior.ObjectProperty(u"Pattern", &pattern);
    document->ObjectProperty(u"ChangeInterior", &interior);
    FakeScriptObject& dots = Object();
    dots.Property(u"DotStyle", LongValue(2));
    dots.Property(u"Weight", LongValue(3));
    dots.Property(u"Color", LongValue(0));
    document->ObjectProperty(u"ChangeDotAppearance", &dots);
    fontBox = &ToolboxElement(2268);
    sizeBox = &ToolboxElement(2270);
  }

  // Builds the event's ten Booleans. Flags are numbered from 1, so Flags({3, 10}) sets elements 2
  // and 9 and leaves the other eight False. A number outside 1-10 would index beyond the vector.
  FakeScriptObject& Flags(std::initializer_list<int> set) {
    std::vector<shared::ScriptValue> values(10);
    for (int i = 0; i < 10; ++i) values[static_cast<size_t>(i)].SetBoolean(false);
    for (int i : set) values[static_cast<size_t>(i - 1)].SetBoolean(true);
    return EventArguments(std::move(values));
  }

  FakeScriptObject* range = nullptr;
  FakeScriptObject* style = nullptr;
  FakeScriptObject* document = nullptr;
  FakeScriptObject* fontBox = nullptr;
  FakeScriptObject* sizeBox = nullptr;
  int rangeCalls = 0;
  std::vector<std::pair<std::u16string, size_t>> steps;
  std::function<void()> onRange;
};

TEST_F(AttributeRefresh, RunsInAModalIntervalWithTheQueueHeldAndTheEventDocumentCurrent) {
  core::RunDialogById(core::kAttributePaletteId, nullptr, nullptr);
  auto* palette = dynamic_cast<core::CAttributePalette*>(core::FindDialogWindow(224));
  ASSERT_NE(palette, nullptr);
  core::RunDialogById(core::kFillPaletteId, nullptr, nullptr);
  auto* fillPalette = dynamic_cast<core::CFillPalette*>(core::FindDialogWindow(227));
  ASSERT_NE(fillPalette, nullptr);
  // Codes sent while the palettes were opened are dropped, because the steps below count from the
  // first code of the event.
  access.sets.clear();
  Dispatch(document, u"xbwAttributeChanged", 10, &Flags({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(access.Codes(), (std::vector<LONG>{2, 3}));
  // Each step with the component's codes sent before it: the queue is held
  // after the modal interval began, the selection is read through the
  // event's document inside both, and the queue is let go last.
  // The fill palette's stores read the selection once more themselves.
  EXPECT_EQ(steps, (std::vector<std::pair<std::u16string, size_t>>{
                       {u"queue 1", 1}, {u"range", 1}, {u"range", 1}, {u"queue 0", 2}}));
  EXPECT_EQ(rangeCalls, 2);
  // Borders (2), lines (1), widths (4), arrows (8), then the fill palette.
  EXPECT_EQ(palette->RefreshRequests(), (std::vector<int>{2, 1, 4, 8}));
  EXPECT_EQ(fillPalette->Refreshes(), 1);
  EXPECT_EQ(TextOf(fontBox->Get(u"Text")), u"ＭＳ 明朝");
  EXPECT_EQ(TextOf(sizeBox->Get(u"Value")), u"11.0");
  EXPECT_EQ(core::CurrentEventDocument(), nullptr);
  // The count is back at the test's own single reference, so whatever the refresh took to keep the
  // document current has been given back.
  EXPECT_EQ(document->refs, 1);
}

TEST_F(AttributeRefresh, OnlyTheFlagsSetAreSynchronised) {
  core::RunDialogById(core::kAttributePaletteId, nullptr, nullptr);
  auto* palette = dynamic_cast<core::CAttributePalette*>(core::FindDialogWindow(224));
  ASSERT_NE(palette, nullptr);
  // Flag 3 asks the palette for refresh 4 and flag 10 fills the size box. Flag 9, the font, is not
  // set, so the font box must receive no call at all.
  Dispatch(document, u"xbwAttributeChanged", 10, &Flags({3, 10}));
  EXPECT_EQ(palette->RefreshRequests(), std::vector<int>{4});
  EXPECT_TRUE(fontBox->calls.empty());
  EXPECT_EQ(TextOf(sizeBox->Get(u"Value")), u"11.0");
}

TEST_F(AttributeRefresh, ANestedRefreshGivesTheOuterOneItsDocumentBack) {
  FakeScriptObject& inner = Object();
  // The inner document offers nothing but its selection. That is enough, because its event carries
  // no flags and no attribute is read.
  inner.On(u"Range", [this](const auto&, SprValue* result) { AnswerObject(result, range); });
  FakeScriptObject& noFlags = Flags({});
  // Runs while the outer refresh is reading its selection, so the inner event starts and ends in
  // the middle of the outer one. Directly afterwards the outer document must be current again.
  onRange = [&] {
    Dispatch(&inner, u"xbwAttributeChanged", 10, &noFlags);
    EXPECT_EQ(core::CurrentEventDocument(), document);
  };
  Dispatch(document, u"xbwAttributeChanged", 10, &Flags({9}));
  // The outer refresh read the font of its own document after the inner
  // one ended.
  EXPECT_EQ(TextOf(fontBox->Get(u"Text")), u"ＭＳ 明朝");
  EXPECT_EQ(core::CurrentEventDocument(), nullptr);
  EXPECT_EQ(document->refs, 1);
  EXPECT_EQ(inner.refs, 1);
  // The intervals nest: the outer 2, the inner 2, then the inner 3 and the outer 3.
  EXPECT_EQ(access.Codes(), (std::vector<LONG>{2, 2, 3, 3}));
}

// Fixture for the shortcut menu. One fake menu answers for every number asked, the numbers are
// kept in asked, and the arguments of "TrackPopup" show how the menu was placed.
class ContextMenu : public DocumentEvents {
 protected:
  void SetUp() override {
    DocumentEvents::SetUp();
    menu = &Object();
    menu->Property(u"Height", LongValue(20));
    menu->On(u"TrackPopup", [](const auto&, SprValue*) {});
    FakeScriptObject& menuBars = Global(u"MenuBars");
    menuBars.On(u"Item", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      asked.push_back(SprToInteger(args.at(0)));
      AnswerObject(result, menu);
    });
    // The Windows version a test sets applies to the whole process, so the guard is given the
    // function that resets it.
    state_.Reset(BwResetWindowsVersion);
  }
  // Asks for menu 7 at (100, 200) and returns the arguments of the one "TrackPopup" call that
  // follows.
  std::vector<int32_t> Track(int32_t how) {
    menu->calls.clear();
    FakeScriptObject& arguments =
        EventArguments({LongValue(7), LongValue(100), LongValue(200), LongValue(how)});
    Dispatch(nullptr, u"ShortCutMenuRequired", 4, &arguments);
    const auto calls = menu->CallsOf(u"TrackPopup");
    EXPECT_EQ(calls.size(), 1u);
    // The count check above does not stop the function, so an empty list is returned when no call
    // was made; indexing it would be undefined.
    return calls.empty() ? std::vector<int32_t>{} : coretest::IntegersOf(*calls[0]);
  }

  FakeScriptObject* menu = nullptr;
  std::vector<int32_t> asked;
};

TEST_F(ContextMenu, AlignmentFollowsHowAndOldWindowsNtLowersTheMenu) {
  EXPECT_EQ(Track(2), (std::vector<int32_t>{4, 2, 100, 200}));
  EXPECT_EQ(Track(1), (std::vector<int32_t>{1, 2, 100, 200}));
  EXPECT_EQ(asked, (std::vector<int32_t>{7, 7}));
  BwSetWindowsVersion(3, 51, 1057, VER_PLATFORM_WIN32_NT);
  // The menu's height of 20 is taken off the vertical position, 200 - 20 = 180, and the first
  // argument falls from 4 to 1. With 1 as the last event value the older version makes no
  // difference.
  EXPECT_EQ(Track(2), (std::vector<int32_t>{1, 2, 100, 180}));
  EXPECT_EQ(Track(1), (std::vector<int32_t>{1, 2, 100, 200}));
}

TEST_F(ContextMenu, AtMostFourArgumentsAreRead) {
  FakeScriptObject& arguments = EventArguments(
      {LongValue(7), LongValue(1), LongValue(2), LongValue(1), LongValue(99), LongValue(98)});
  // The event declares six arguments and the array holds six, but 99 and 98 must stay unread.
  Dispatch(nullptr, u"ShortCutMenuRequired", 6, &arguments);
  EXPECT_EQ(ReadsOf(arguments), (std::vector<int32_t>{1, 2, 3, 4}));
}

// Fixture for edit-mode changes. The handlers hide the status elements they reset, so the tests
// make all elements visible first and then look at which ones have gone.
class EditModeEvents : public DocumentEvents {
 protected:
  void SetUp() override {
    DocumentEvents::SetUp();
    MakeStatusBar({u"InputMode", u"Func1_1", u"Func1_2", u"Func1_3", u"Func1_4", u"RIGHT"});
    // The status elements are created only after the fake bar has its parts, and ShowAll then
    // gives each one a known starting state.
    core::CreateStatusElements();
    ShowAll();
  }
  void ShowAll() {
    for (auto& [name, element] : elements) element->Property(u"Visible", BooleanValue(true));
  }
  // The new mode comes first and the old one second, the order in which the event carries them.
  void Change(int32_t newMode, int32_t oldMode) {
    FakeScriptObject& arguments = EventArguments({LongValue(newMode), LongValue(oldMode)});
    Dispatch(nullptr, u"ChangeEditMode", 2, &arguments);
  }
};

TEST_F(EditModeEvents, AChangeRepeatingTheLastNewModeDoesNothing) {
  Change(150, 130);
  EXPECT_FALSE(Visible(u"InputMode"));
  EXPECT_FALSE(Visible(u"Func1_1"));
  EXPECT_TRUE(Visible(u"Func1_2"));
  EXPECT_EQ(core::LastEditMode(), 150);
  ShowAll();
  // Leaving mode 100 would reset four function keys.
  Change(150, 100);
  for (const char16_t* name : {u"InputMode", u"Func1_1", u"Func1_2", u"Func1_3", u"Func1_4"}) {
    EXPECT_TRUE(Visible(name)) << std::u16string(name).size();
  }
  // Neither a new mode of 0 nor a change from 160 to itself is handled: the elements stay visible
  // and the remembered mode stays 150. The next change to 160 is therefore still new and takes
  // effect.
  Change(0, 100);
  Change(160, 160);
  EXPECT_TRUE(Visible(u"InputMode"));
  EXPECT_EQ(core::LastEditMode(), 150);
  Change(160, 100);
  EXPECT_FALSE(Visible(u"Func1_4"));
  EXPECT_EQ(core::LastEditMode(), 160);
  // Once a window has gone, the same mode is handled again.
  ShowAll();
  FakeScriptObject& none = EventArguments({});
  // This change to 160 would repeat the last mode and be ignored. The unload makes the event
  // forget that mode, so the function keys are reset once more.
  Dispatch(nullptr, u"UnLoad", 0, &none);
  Change(160, 100);
  EXPECT_FALSE(Visible(u"Func1_4"));
}

TEST_F(EditModeEvents, TheOtherOpenDocumentsEnterTheNewModeUnlessTheWindowIsModal) {
  FakeScriptObject& current = OpenDocument();
  FakeScriptObject& other = Object();
  std::vector<int32_t> currentMethods;
  std::vector<int32_t> otherMethods;
  current.On(u"EC", [&](const std::vector<const SprValue*>& args, SprValue*) {
    currentMethods.push_back(SprToInteger(args.at(0)));
  });
  other.On(u"EC", [&](const std::vector<const SprValue*>& args, SprValue*) {
    otherMethods.push_back(SprToInteger(args.at(0)));
  });
  FakeScriptObject& documents = Global(u"Documents");
  documents.Property(u"Count", LongValue(2));
  documents.On(u"Item", [&](const std::vector<const SprValue*>& args, SprValue* result) {
    // Document 1 is the current one and any other index gives the other document, so each records
    // its own calls.
    AnswerObject(result, SprToInteger(args.at(0)) == 1 ? &current : &other);
  });
  FakeScriptObject& window = Global(u"Window");
  window.Property(u"Modal", BooleanValue(false));
  // Mode 120 is entered through component method 5001; mode 1000 has none.
  Change(120, 150);
  EXPECT_EQ(otherMethods, std::vector<int32_t>{5001});
  // The current document is passed over; only the other one is told to enter the mode.
  EXPECT_TRUE(currentMethods.empty());
  Change(1000, 120);
  EXPECT_EQ(otherMethods, std::vector<int32_t>{5001});
  window.Property(u"Modal", BooleanValue(true));
  // Mode 120 would call method 5001 again, as it did at first, but the modal window prevents it
  // and the list keeps its single entry.
  Change(120, 1000);
  EXPECT_EQ(otherMethods, std::vector<int32_t>{5001});
}

TEST_F(EditModeEvents, TheNewModeIsRememberedCheckedAndGivesItsKeySet) {
  // The sets are empty because only the number of the chosen set is checked. They have to be
  // installed before the first change of mode.
  for (int32_t set : {10, 20, 30, 50}) core::InstallKeyAssignmentSet(set, {});
  // Known starting values for the last figure-input and dimension modes. The first row, 150,
  // belongs to neither kind and must leave them at 210 and 250.
  core::SetLastInputModes(210, 250);
  FakeScriptObject& figureInput = ToolboxElement(2568);
  FakeScriptObject& dimension = ToolboxElement(140);
  struct Case {
    int32_t newMode;
    int32_t lastFigureInput;
    int32_t lastDimension;
    bool figureInputChecked;
    bool dimensionChecked;
    int32_t keySet;
  };
  // Figure-input modes keep the key set they found.
  const Case cases[] = {{150, 210, 250, false, false, 30}, {205, 205, 250, true, false, 30},
                        {255, 205, 255, false, true, 50},  {1000, 205, 255, false, false, 20},
                        {120, 205, 255, false, false, 10}, {1008, 205, 255, false, false, 20},
                        {243, 243, 255, true, false, 20}};
  int32_t oldMode = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.newMode);
    // Both boxes are unchecked before each change, so a check mark can only come from the mode
    // just entered.
    figureInput.Property(u"Value", BooleanValue(false));
    dimension.Property(u"Value", BooleanValue(false));
    Change(c.newMode, oldMode);
    // Each row's new mode becomes the next row's old mode, as in a real sequence of changes.
    oldMode = c.newMode;
    int32_t lastFigureInput = 0;
    int32_t lastDimension = 0;
    core::GetLastInputModes(lastFigureInput, lastDimension);
    EXPECT_EQ(lastFigureInput, c.lastFigureInput);
    EXPECT_EQ(lastDimension, c.lastDimension);
    EXPECT_EQ(figureInput.Get(u"Value").ToBoolean(), c.figureInputChecked);
    EXPECT_EQ(dimension.Get(u"Value").ToBoolean(), c.dimensionChecked);
    EXPECT_EQ(core::GetKeyAssignmentSetNumber(), c.keySet);
  }
  core::RemoveKeyAssignmentSets();
  // The remembered modes outlive the fixture, so the defaults are put back for later tests.
  core::SetLastInputModes(core::kDefaultLastFigureInputMode, core::kDefaultLastDimensionMode);
}

TEST_F(EditModeEvents, ClearGadgetResetsTheElementsOfTheCurrentDocumentsMode) {
  FakeScriptObject& document = OpenDocument();
  // The event carries no mode, so the handler has to ask the document. For 130 it must hide the
  // same elements as leaving mode 130 does: "InputMode" and "Func1_1", but not "Func1_2".
  document.On(u"GetEditMode", [](const auto&, SprValue* result) { AnswerLong(result, 130); });
  FakeScriptObject& none = EventArguments({});
  Dispatch(&document, u"xbwClearGadget", 0, &none);
  EXPECT_FALSE(Visible(u"InputMode"));
  EXPECT_FALSE(Visible(u"Func1_1"));
  EXPECT_TRUE(Visible(u"Func1_2"));
}

}  // namespace eventstest
