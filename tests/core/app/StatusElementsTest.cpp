// The core's elements of the host's status line: their creation, the
// guidance written into them, the busy state, and their counted hiding
// around modal work.
#include <gtest/gtest.h>

#include "AppLibraryState.h"
#include "BxDialog.h"
#include "DialogManager.h"
#include "FrameTestSupport.h"
#include "FunctionKeyBar.h"
#include "StatusElements.h"
#include "SystemServices.h"

namespace statustest {

using frametest::BooleanValue;
using frametest::FakeScriptObject;
using frametest::LongValue;
using frametest::TextOf;
using frametest::TextValue;
using shared::ScriptArg;

// Elements the host itself owns. BW_MENU_HELP and InputMode are the neighbours after which the
// core's two runs of elements begin.
const std::vector<std::u16string> kHostElements = {u"BW_MENU_HELP", u"InputMode", u"RIGHT",
                                                   u"DispFuncKey"};
// The nine elements the core adds, listed in the order in which it inserts them.
const std::vector<std::u16string> kStandardElements = {u"ComHistory", u"Guidance", u"Guidance2",
                                                       u"Func1_1",    u"Func1_2",  u"Func1_3",
                                                       u"Func1_4",    u"Func1_5",  u"Func2_Layout"};

// The tests send events or call the core directly, then look at what reached the recording status
// bar and its elements: properties set, calls made and insertions asked for.
class StatusLine : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // Both groups are made in the recording bar at once, so a test can look at an element even
    // when the core has not created it yet.
    std::vector<std::u16string> all = kHostElements;
    all.insert(all.end(), kStandardElements.begin(), kStandardElements.end());
    MakeStatusBar(all);
  }
  void ShowEveryElement() {
    // Every element starts visible with the caption "old", so that a later hide or a cleared
    // caption stands out from an element that was left alone.
    for (auto& [name, element] : elements) {
      element->Property(u"Visible", BooleanValue(true));
      element->Property(u"Caption", TextValue(u"old"));
    }
  }
  // The first arguments "SetUseFunctionKey" was called with: 1 shown, 0
  // hidden.
  std::vector<int32_t> FunctionKeyBarCalls() const {
    std::vector<int32_t> shown;
    // The full list of calls is kept rather than the last state, so a superfluous hide or show in
    // between also fails a comparison.
    for (const coretest::FakeCall* call : statusBar->CallsOf(u"SetUseFunctionKey")) {
      shown.push_back(call->args.at(0).ToLong());
    }
    return shown;
  }
  int32_t Long(const std::u16string& element, const char16_t* property) {
    // A property that was never set reads as -1; the expected values in the tables use the same
    // marker for "not written".
    const shared::ScriptValue& value = elements.at(element)->Get(property);
    return value.IsMissing() ? -1 : value.ToLong();
  }
  void MakeInplaceServer() {
    FakeScriptObject& document = OpenDocument();
    // This property of the open document is what makes the core treat the session as an in-place
    // server.
    document.Property(u"xbwInplaceServer", BooleanValue(true));
  }
};

TEST_F(StatusLine, NineElementsAreInsertedAfterTheirNeighboursWithTheTabledValues) {
  core::CreateStatusElements();
  // Each pair is an element and the one it goes after. Apart from the two host neighbours, each
  // neighbour is an element inserted just before, so creation cannot be reordered.
  const std::vector<std::pair<std::u16string, std::u16string>> order = {
      {u"ComHistory", u"BW_MENU_HELP"}, {u"Guidance", u"ComHistory"},
      {u"Guidance2", u"Guidance"},      {u"Func1_1", u"InputMode"},
      {u"Func1_2", u"Func1_1"},         {u"Func1_3", u"Func1_2"},
      {u"Func1_4", u"Func1_3"},         {u"Func1_5", u"Func1_4"},
      {u"Func2_Layout", u"Func1_5"}};
  EXPECT_EQ(inserted, order);
  struct Row {
    const char16_t* name;
    int32_t border, link, space, variable, fore, back, kind;
  };
  // A -1 means that the property must not be written at all, as with the colours of ComHistory.
  const Row rows[] = {
      {u"ComHistory", 0, 1, 2, 1, -1, -1, -1},
      {u"Guidance", 0, 1, 5, 1, 0x800000, 0xFFFFFF, -1},
      {u"Guidance2", 0, 1, 5, 1, 0x800000, 0xFFFFFF, -1},
      {u"Func1_1", 3, 1, 10, 1, -1, -1, 3},
      {u"Func1_2", 3, 1, 0, 1, -1, -1, 3},
      {u"Func1_5", 3, 1, 0, 1, -1, -1, 3},
      {u"Func2_Layout", 3, 1, 0, 1, -1, -1, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name, row.name + 3));
    EXPECT_FALSE(Visible(row.name));
    EXPECT_EQ(Long(row.name, u"BorderStyle"), row.border);
    EXPECT_EQ(Long(row.name, u"Link"), row.link);
    EXPECT_EQ(Long(row.name, u"LinkSpace"), row.space);
    EXPECT_EQ(Long(row.name, u"VariableSize"), row.variable);
    EXPECT_EQ(Long(row.name, u"ForeColor"), row.fore);
    EXPECT_EQ(Long(row.name, u"BackColor"), row.back);
    EXPECT_EQ(Long(row.name, u"KindNumber"), row.kind);
    const shared::ScriptValue& ambient = elements.at(row.name)->Get(u"Ambient");
    // Ambient is written, as false, just for the elements that get colours of their own; the
    // others have no value for it.
    EXPECT_EQ(ambient.IsMissing(), row.fore == -1);
    if (!ambient.IsMissing()) {
      EXPECT_FALSE(ambient.ToBoolean());
    }
  }
}

TEST_F(StatusLine, AnInplaceServerCreatesNoElementAndShowsGuidanceInTheCaption) {
  MakeInplaceServer();
  core::CreateStatusElements();
  EXPECT_TRUE(inserted.empty());
  FakeScriptObject& message = EventArguments({LongValue(3)});
  // With an in-place server the text goes to the caption of the bar itself, and the Guidance
  // element receives no call although the recording bar has one.
  Dispatch(nullptr, u"Guidance", 1, &message);
  EXPECT_EQ(TextOf(statusBar->Get(u"Caption")), u"位置を指定してください");
  EXPECT_TRUE(elements.at(u"Guidance")->calls.empty());
  core::HideGuidance();
  EXPECT_EQ(TextOf(statusBar->Get(u"Caption")), u"");
  // Nor are elements hidden or shown.
  core::ShowStatusElements(core::kModalDialogElements, false);
  EXPECT_TRUE(FunctionKeyBarCalls().empty());
  EXPECT_TRUE(elements.at(u"RIGHT")->calls.empty());
}

TEST_F(StatusLine, GuidanceAndKeyHintsGoToTheirElements) {
  struct Case {
    const char16_t* event;
    int32_t number;
    const char16_t* element;
    const char16_t* text;
  };
  // Numbers without a text, such as 80, the negative -5 and the key hint 4, give an empty caption
  // instead of an error, and the element is shown all the same. The last row also shows that event
  // names are matched without regard to case.
  const Case cases[] = {
      {u"Guidance", 5, u"Guidance", u"範囲を指定してください"},
      {u"Guidance", 80, u"Guidance", u""},
      {u"Guidance", -5, u"Guidance", u""},
      {u"OperationGuidance", 65, u"RIGHT", u"DEL:解除 TAB:ｽﾅｯﾌﾟ有"},
      {u"operationguidance", 4, u"RIGHT", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    // The element is hidden before each event, so that its being visible afterwards is the event's
    // doing and not left from the previous row.
    elements.at(c.element)->Property(u"Visible", BooleanValue(false));
    FakeScriptObject& message = EventArguments({LongValue(c.number)});
    Dispatch(nullptr, c.event, 1, &message);
    EXPECT_EQ(Caption(c.element), c.text);
    EXPECT_TRUE(Visible(c.element));
  }
  // Outside an in-place server the bar's own caption must stay missing or empty.
  EXPECT_EQ(statusBar->Get(u"Caption").IsMissing() ? u"" : TextOf(statusBar->Get(u"Caption")), u"");
  EXPECT_EQ(core::CurrentGuidanceText(), u"");
}

TEST_F(StatusLine, TheBusyStateShowsItsTextInTheSecondGuidanceLine) {
  ShowEveryElement();
  // The argument switches the state: 1 begins it and 0 ends it. The two guidance elements trade
  // places, so the ordinary one is hidden while the wait text stands and returns when the state
  // ends.
  FakeScriptObject& on = EventArguments({LongValue(1)});
  Dispatch(nullptr, u"WaitGuidance", 1, &on);
  EXPECT_FALSE(Visible(u"Guidance"));
  EXPECT_TRUE(Visible(u"Guidance2"));
  EXPECT_EQ(Caption(u"Guidance2"), u"しばらくお待ちください");
  EXPECT_TRUE(core::IsWaitCursorShown());
  FakeScriptObject& off = EventArguments({LongValue(0)});
  Dispatch(nullptr, u"WaitGuidance", 1, &off);
  EXPECT_TRUE(Visible(u"Guidance"));
  EXPECT_FALSE(Visible(u"Guidance2"));
  EXPECT_EQ(Caption(u"Guidance2"), u"");
  EXPECT_FALSE(core::IsWaitCursorShown());
}

// A dialog run modally by its caller that runs another one while it is
// open.
class OuterDialog : public CBxDialog {
 public:
  OuterDialog() : CBxDialog(150) {}
  BOOL OnInitDialog() override {
    // The inner dialog runs to its end while the outer one is still initialising, which puts its
    // modal interval wholly inside the outer one.
    CBxDialog inner(151);
    core::RunDialogById(151, &inner, nullptr);
    // Checked after the inner dialog has ended, since that end must not take the outer dialog out
    // of the register.
    registeredWhileOpen = core::FindDialogWindow(150) == this;
    // Ending the dialog during its own initialisation lets the modal run return IDOK without user
    // input.
    EndDialog(IDOK);
    return TRUE;
  }
  bool registeredWhileOpen = false;
};

TEST_F(StatusLine, NestedModalDialogsShowTheFunctionKeyBarOnlyAtTheOuterEnd) {
  core::ShowFunctionKeyBar();
  // The call made by showing the bar is dropped, so that the list compared below holds just the
  // calls made by the dialogs.
  statusBar->calls.clear();
  OuterDialog outer;
  EXPECT_EQ(core::RunDialogById(150, &outer, nullptr), IDOK);
  EXPECT_TRUE(outer.registeredWhileOpen);
  // Hiding is counted: the outer begin takes the count from 0 to 1 and hides, the inner pair goes
  // to 2 and back to 1 without a call, and the outer end returns to 0 and shows. That leaves {0,
  // 1}.
  EXPECT_EQ(FunctionKeyBarCalls(), (std::vector<int32_t>{0, 1}));
  EXPECT_TRUE(Visible(u"DispFuncKey"));
  EXPECT_TRUE(Visible(u"RIGHT"));
  EXPECT_EQ(core::FindDialogWindow(150), nullptr);
  // The modal intervals nest: two begins, two ends.
  EXPECT_EQ(access.Codes(), (std::vector<LONG>{2, 2, 3, 3}));
}

TEST_F(StatusLine, AFunctionKeyBarHiddenBeforeTheDialogStaysHidden) {
  core::HideFunctionKeyBar();
  statusBar->calls.clear();
  OuterDialog outer;
  core::RunDialogById(150, &outer, nullptr);
  // The outer begin still sends its hide, but the end sends no show, because the bar was not shown
  // before the dialog. A modal end restores the earlier state rather than forcing the bar on.
  EXPECT_EQ(FunctionKeyBarCalls(), (std::vector<int32_t>{0}));
  EXPECT_FALSE(core::FunctionKeyBarShownFlag());
}

TEST_F(StatusLine, KindTwoShowsTheLayoutElementWhileHidingTheOthers) {
  ShowEveryElement();
  // The layout element starts hidden, opposite to the others, because this kind moves it the other
  // way: false shows it and true hides it.
  elements.at(u"Func2_Layout")->Property(u"Visible", BooleanValue(false));
  core::ShowStatusElements(core::kLayoutInvertedElements, false);
  EXPECT_TRUE(Visible(u"Func2_Layout"));
  for (const char16_t* name : {u"DispFuncKey", u"Guidance", u"Guidance2", u"RIGHT", u"InputMode",
                               u"Func1_1", u"Func1_5"}) {
    EXPECT_FALSE(Visible(name)) << std::u16string(name).size();
  }
  // The command history is left to the menu loop and the last window.
  EXPECT_TRUE(Visible(u"ComHistory"));
  // The matching call with true evens out the counts of the hide above, which is why one call
  // suffices to bring RIGHT back.
  core::ShowStatusElements(core::kLayoutInvertedElements, true);
  EXPECT_FALSE(Visible(u"Func2_Layout"));
  EXPECT_TRUE(Visible(u"RIGHT"));
}

TEST_F(StatusLine, AFailedElementCallLeavesItsCountAsItWas) {
  ShowEveryElement();
  FakeScriptObject* right = elements.at(u"RIGHT");
  // Taking the element out of the map makes the core's call for it fail, while the rest of the
  // group is still handled.
  elements.erase(u"RIGHT");
  core::ShowStatusElements(core::kModalDialogElements, false);
  // The same element goes back under its name, so the show below reaches it again.
  elements[u"RIGHT"] = right;
  // Its hide failed, so one show brings it back.
  right->Property(u"Visible", BooleanValue(false));
  core::ShowStatusElements(core::kModalDialogElements, true);
  EXPECT_TRUE(Visible(u"RIGHT"));
  EXPECT_TRUE(Visible(u"InputMode"));
}

TEST_F(StatusLine, AnEditModeResetsInputModeAndItsFirstFunctionKeys) {
  struct Case {
    int32_t mode;
    int keys;  // -1: nothing reset
  };
  // The second number says how many of the Func1 keys, from the first on, are reset along with
  // InputMode. Mode 120 gives 2: Func1_1 and Func1_2 are hidden and emptied while Func1_3 to
  // Func1_5 keep "old". Modes 110 and 1001 reset InputMode alone; 999 and 0 touch nothing.
  const Case cases[] = {{130, 1}, {110, 0},  {1001, 0}, {120, 2}, {163, 3},
                        {100, 4}, {1010, 4}, {999, -1}, {0, -1}};
  const char16_t* keys[] = {u"Func1_1", u"Func1_2", u"Func1_3", u"Func1_4", u"Func1_5"};
  core::CreateStatusElements();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ShowEveryElement();
    // The handler is set again for each row, since a reset that includes a key removes it.
    core::SetFunctionKeyHandler([](const char16_t*) {});
    core::ResetStatusForEditMode(c.mode);
    EXPECT_EQ(Visible(u"InputMode"), c.keys < 0);
    EXPECT_EQ(Caption(u"InputMode"), c.keys < 0 ? u"old" : u"");
    for (int i = 0; i < 5; ++i) {
      // For -1 this is false at each index, so the loop then expects all five keys unchanged.
      const bool reset = i < c.keys;
      EXPECT_EQ(Visible(keys[i]), !reset) << i;
      EXPECT_EQ(Caption(keys[i]), reset ? u"" : u"old") << i;
    }
    // The handler goes only when at least one key was reset; with a key count of 0 it stays,
    // although InputMode is cleared.
    EXPECT_EQ(core::CurrentFunctionKeyHandler() == nullptr, c.keys > 0);
  }
}

TEST_F(StatusLine, TheMenuLoopIsAModalIntervalWithTheHistoryHidden) {
  ShowEveryElement();
  EXPECT_EQ(Run(u"DRAV_ONENTERMENULOOP", {}), 0);
  // Unlike the layout kind, the menu loop hides the command history as well.
  EXPECT_FALSE(Visible(u"ComHistory"));
  EXPECT_FALSE(Visible(u"Guidance"));
  EXPECT_EQ(Run(u"DRAV_ONEXITMENULOOP", {}), 0);
  EXPECT_TRUE(Visible(u"ComHistory"));
  EXPECT_TRUE(Visible(u"Guidance"));
  // Only an entered loop is left.
  EXPECT_EQ(Run(u"DRAV_ONEXITMENULOOP", {}), 0);
  // The second exit answers 0 but must not end an interval again, so the codes stay at one begin
  // and one end.
  EXPECT_EQ(access.Codes(), (std::vector<LONG>{2, 3}));
}

TEST_F(StatusLine, HideComHistoryResetsTheHistoryElement) {
  // The elements must have been created by the core, otherwise the reset does nothing.
  core::CreateStatusElements();
  ShowEveryElement();
  EXPECT_EQ(Run(u"DRAV_HIDECOMHISTORY", {}), 0);
  EXPECT_FALSE(Visible(u"ComHistory"));
  EXPECT_EQ(Caption(u"ComHistory"), u"");
}

// The last window closed resets the host's "RIGHT" and "InputMode" and the
// function keys: each is hidden and loses its caption; the other elements
// keep theirs.
TEST_F(StatusLine, TheLastWindowClosedClearsTheCaptionsOfTheResetElements) {
  core::CreateStatusElements();
  ShowEveryElement();
  // The flag is true, yet the elements listed below end up hidden: for this kind they are reset,
  // not shown.
  core::ShowStatusElements(core::kLastWindowClosedElements, true);
  const char16_t* reset[] = {u"RIGHT",   u"InputMode", u"Func1_1", u"Func1_2",
                             u"Func1_3", u"Func1_4",   u"Func1_5"};
  for (size_t i = 0; i < std::size(reset); ++i) {
    EXPECT_FALSE(Visible(reset[i])) << i;
    EXPECT_TRUE(Caption(reset[i]).empty()) << i;
  }
  EXPECT_EQ(Caption(u"Func2_Layout"), u"old");
  EXPECT_EQ(Caption(u"BW_MENU_HELP"), u"old");
}

// Before the core has made its elements, and while the document runs as
// an in-place server, a reset touches no element.
TEST_F(StatusLine, NoElementIsResetBeforeTheElementsExistOrForAnInplaceServer) {
  // The recording bar already holds the elements here, so the reset is held back by the core's own
  // knowledge of having created them, not by a failed lookup.
  ShowEveryElement();
  EXPECT_EQ(Run(u"DRAV_HIDECOMHISTORY", {}), 0);
  EXPECT_TRUE(elements.at(u"ComHistory")->calls.empty());
  EXPECT_EQ(Caption(u"ComHistory"), u"old");
  core::CreateStatusElements();
  ShowEveryElement();
  // Creation may itself have called the element, so the calls are counted afterwards and the count
  // compared, instead of expecting none.
  const size_t callsBefore = elements.at(u"ComHistory")->calls.size();
  MakeInplaceServer();
  EXPECT_EQ(Run(u"DRAV_HIDECOMHISTORY", {}), 0);
  EXPECT_EQ(elements.at(u"ComHistory")->calls.size(), callsBefore);
  EXPECT_EQ(Caption(u"ComHistory"), u"old");
}

// A command's history entry makes the elements when they do not exist yet,
// so the menu help it hides is hidden even on the first command.
TEST_F(StatusLine, TheFirstHistoryEntryMakesTheElementsAndHidesTheMenuHelp) {
  static constexpr core::CommandNameEntry kNames[] = {{u"Clear", 19}};
  core::SetCommandNameTable(kNames);
  ShowEveryElement();
  // 19 is the number paired with "Clear" in the table, and that name becomes the caption of the
  // history element.
  EXPECT_EQ(core::AddCommandHistory(19), 1);
  // The table is emptied again, so that later tests do not find this test's name in the core.
  core::SetCommandNameTable({});
  // All nine were inserted by the history entry alone; CreateStatusElements is not called in this
  // test.
  EXPECT_EQ(inserted.size(), 9u);
  EXPECT_EQ(Caption(u"ComHistory"), u"Clear");
  EXPECT_FALSE(Visible(u"BW_MENU_HELP"));
}

}  // namespace statustest
