// The window and pane commands: the chosen windows tiled over the client
// area in their grid cells (the far edges drawn back to 4 inside), rows
// and columns exchanged for the arrangement above each other, a lone
// choice shown alone, a cancel that changes nothing, a failure reported
// once; the pane splits, the joins in their order, the host's
// arrangements, a further window, and the window list with the guidance
// put away while it is shown.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CommandLayer.h"
#include "D11ComApp.h"
#include "FrameTestSupport.h"
#include "GuidanceSuspendScope.h"
#include "PageNumbering.h"
#include "RunTimeCollections.h"
#include "WindowArrangeCommands.h"
#include "WindowSelectDialog.h"
#include "bwpre/Errors.h"
#include "zidu/Dialog.h"

namespace {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::LongValue;
using coretest::TextValue;
using frametest::AnswerObject;

// The error number the fake Windows collection raises, from Item for a position outside the list
// and from Current in the failure test; the commands must turn it into one message box.
constexpr int32_t kSubscriptOutOfRange = 9;

// A window's place as the tiling puts it.
struct Place {
  int32_t left, top, width, height;
  // Compares all four members, so one EXPECT_EQ checks a window's whole place.
  bool operator==(const Place&) const = default;
};

// gtest finds this by the argument's namespace and prints both places as numbers when a check
// fails, instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Place& p) {
  return out << "(" << p.left << ", " << p.top << ", " << p.width << ", " << p.height << ")";
}

// Wires fake script objects into the globals the commands read, and answers the selection dialog
// in place of the user. A test sets the list with Windows, the answer with Choose, then runs a
// command by number and reads back what was put on each fake window. Without Choose, the dialog is
// cancelled.
class WindowArrangement : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    windows = &Global(u"Windows");
    windows->On(u"Arrange", [](const auto&, SprValue*) {});
    // The hook runs while the command is still inside QuerySelect, so a test can look at the state
    // the user would see with the list open.
    windows->On(u"QuerySelect", [this](const auto&, SprValue*) {
      if (duringList) duringList();
    });
    windows->On(u"Item", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      const int32_t i = SprToInteger(args.at(0));
      // Positions run from 1. The test for i < 1 comes first, so a negative number is never cast
      // to size_t; with 3 windows, position 9 raises the error.
      if (i < 1 || static_cast<size_t>(i) > list.size()) SprRaiseError(kSubscriptOutOfRange);
      AnswerObject(result, list[static_cast<size_t>(i - 1)]);
    });
    // Needs the windows pointer set above, because it writes Count and Current on that object.
    Windows(6);
    window = &Global(u"Window");
    window->Property(u"Modal", BooleanValue(false));
    window->Property(u"JointV", BooleanValue(false));
    window->Property(u"JointH", BooleanValue(false));
    panes = &Object();
    pane = &Object();
    // Panes and Current hand out the pane in two steps, Window.Panes then Panes.Current, which is
    // the path on which the split commands must find it.
    window->On(u"Panes", [this](const auto&, SprValue* result) { AnswerObject(result, panes); });
    panes->On(u"Current", [this](const auto&, SprValue* result) { AnswerObject(result, pane); });
    pane->On(u"Split", [](const auto&, SprValue*) {});
    ClientArea(1000, 600);
    // Called once the fake globals stand, and paired with ReleaseRunTimeCollections in TearDown.
    core::CacheRunTimeCollections();
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      // A cast to a reference throws std::bad_cast if a command shows some other dialog, so the
      // wrong dialog cannot pass as an answered one.
      auto& select = dynamic_cast<core::CWindowSelectDialog&>(dialog);
      for (const shared::CScriptString& caption : select.m_captions) {
        offeredCaptions.push_back(std::u16string(caption.View()));
      }
      // Must be read before m_chosen is overwritten below, or the test would see its own answer
      // instead of what the command offered.
      offeredChoice = select.m_chosen;
      if (!answer) return IDCANCEL;
      select.m_chosen = chosen;
      select.m_arrangement = arrangement;
      return IDOK;
    });
  }
  void TearDown() override {
    // The responder captured this fixture, so it is taken away before the fixture is destroyed.
    BwSetDialogResponder(nullptr);
    core::ReleaseRunTimeCollections();
    core::CommandLayerCleanup();
    FrameTest::TearDown();
  }

  // count windows captioned "Doc:1" ... in the list; window `current` (from
  // 1) is the current one.
  void Windows(int32_t count, int32_t current = 1) {
    // Builds a new list each time, so places and puts from an earlier run in the same test do not
    // carry over.
    list.clear();
    for (int32_t i = 1; i <= count; ++i) {
      FakeScriptObject& w = Object();
      // Adds i to the character 0, which gives one digit: captions are right for counts up to 9.
      w.Property(u"Caption", TextValue((u"Doc:" + std::u16string(1, u'0' + i)).c_str()));
      // No expected place holds -1, and the windows start hidden, so a member the command fails to
      // put shows up in PlaceOf.
      for (const char16_t* name : {u"WindowState", u"Left", u"Top", u"Width", u"Height"}) {
        w.Property(name, LongValue(-1));
      }
      w.Property(u"Visible", BooleanValue(false));
      list.push_back(&w);
    }
    windows->Property(u"Count", LongValue(count));
    windows->ObjectProperty(u"Current", list.at(static_cast<size_t>(current - 1)));
  }
  void ClientArea(int32_t width, int32_t height) {
    root.Property(u"ClientWidth", LongValue(width));
    root.Property(u"ClientHeight", LongValue(height));
  }
  // The answer stays in force for later commands of the same test. An empty list of positions
  // means OK pressed with nothing chosen, which differs from a cancel.
  void Choose(std::vector<int32_t> positions, int32_t how = core::kWindowsSideBySide) {
    answer = true;
    chosen = std::move(positions);
    arrangement = how;
  }
  // Window i's (from 1) place; its state must be 0 and it must be shown.
  Place PlaceOf(int32_t i) {
    // The expectations here do not stop the test: a wrong state is reported with the window's
    // number and the place is still returned for comparison.
    FakeScriptObject& w = *list.at(static_cast<size_t>(i - 1));
    EXPECT_EQ(w.Get(u"WindowState").ToLong(), core::kPlacedWindowState) << "window " << i;
    EXPECT_TRUE(w.Get(u"Visible").ToBoolean()) << "window " << i;
    return {w.Get(u"Left").ToLong(), w.Get(u"Top").ToLong(), w.Get(u"Width").ToLong(),
            w.Get(u"Height").ToLong()};
  }
  // Looks at puts only, so a command may read a window and still leave it untouched.
  bool Untouched(int32_t i) { return list.at(static_cast<size_t>(i - 1))->puts.empty(); }

  FakeScriptObject* windows = nullptr;
  FakeScriptObject* window = nullptr;
  FakeScriptObject* panes = nullptr;
  FakeScriptObject* pane = nullptr;
  std::vector<FakeScriptObject*> list;
  bool answer = false;
  std::vector<int32_t> chosen;
  int32_t arrangement = core::kWindowsSideBySide;
  std::vector<std::u16string> offeredCaptions;
  std::vector<int32_t> offeredChoice;
  std::function<void()> duringList;
};

TEST_F(WindowArrangement, ChosenWindowsFillTheGridColumnByColumnFromTheTopLeft) {
  struct Case {
    const char* what;
    int32_t width, height;
    // The order matters: it is the order in which the cells are filled, down each column and then
    // to the next. With {3, 1, 4, 2} window 3 goes top left and window 1 below it.
    std::vector<int32_t> chosen;
    int32_t arrangement;
    std::vector<Place> places;  // of the chosen windows, in their order
  };
  // Cells are whole quotients and the last edge is measured from the client area, not from the
  // cell. For 801 by 403 in two by two, cells are 400 by 201; the right column spans 400 to 801 -
  // 4 = 797, so it is 397 wide, and the lower row spans 201 to 399, so it is 198 high.
  const Case cases[] = {
      // 2 rows, 2 columns, the last column one taller: 300 high on the
      // left, 200 on the right; the right edge drawn back to 996 and the
      // lowest bottoms to 596.
      {"five",
       1000,
       600,
       {1, 2, 3, 4, 5},
       core::kWindowsSideBySide,
       {{0, 0, 500, 300},
        {0, 300, 500, 296},
        {500, 0, 496, 200},
        {500, 200, 496, 200},
        {500, 400, 496, 196}}},
      // One row of three, exchanged to one column of three.
      {"three above each other",
       1000,
       600,
       {2, 4, 6},
       core::kWindowsAboveEachOther,
       {{0, 0, 996, 200}, {0, 200, 996, 200}, {0, 400, 996, 196}}},
      {"three side by side",
       1000,
       600,
       {6, 4, 2},
       core::kWindowsSideBySide,
       {{0, 0, 333, 596}, {333, 0, 333, 596}, {666, 0, 330, 596}}},
      // 2 rows, 3 columns, none taller.
      {"six",
       1000,
       600,
       {1, 2, 3, 4, 5, 6},
       core::kWindowsSideBySide,
       {{0, 0, 333, 300},
        {0, 300, 333, 296},
        {333, 0, 333, 300},
        {333, 300, 333, 296},
        {666, 0, 330, 300},
        {666, 300, 330, 296}}},
      {"four",
       801,
       403,
       {3, 1, 4, 2},
       core::kWindowsSideBySide,
       {{0, 0, 400, 201}, {0, 201, 400, 198}, {400, 0, 397, 201}, {400, 201, 397, 198}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh windows for each case, otherwise a window placed by the case before would fail the
    // untouched check below.
    Windows(6);
    ClientArea(c.width, c.height);
    Choose(c.chosen, c.arrangement);
    EXPECT_EQ(core::RunCommand(3012), shared::kCommandDone);
    for (size_t k = 0; k < c.chosen.size(); ++k) {
      EXPECT_EQ(PlaceOf(c.chosen[k]), c.places[k]) << "chosen window " << c.chosen[k];
    }
    // Windows left out of the choice must receive no put at all, not even one that repeats their
    // old value.
    for (int32_t i = 1; i <= 6; ++i) {
      if (std::find(c.chosen.begin(), c.chosen.end(), i) == c.chosen.end()) {
        EXPECT_TRUE(Untouched(i)) << "window " << i;
      }
    }
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(WindowArrangement, SevenWindowsPutTheThirdColumnOfThreeAtTheRight) {
  Windows(7);
  Choose({1, 2, 3, 4, 5, 6, 7});
  EXPECT_EQ(core::RunCommand(3012), shared::kCommandDone);
  // Seven windows divide as 2, 2 and 3 over three columns of 1000 / 3 = 333. The third column has
  // rows of 600 / 3 = 200, and its last one ends at 596, so it is 196 high.
  const std::vector<Place> expected = {
      {0, 0, 333, 300},   {0, 300, 333, 296},   {333, 0, 333, 300},  {333, 300, 333, 296},
      {666, 0, 330, 200}, {666, 200, 330, 200}, {666, 400, 330, 196}};
  for (int32_t i = 1; i <= 7; ++i) EXPECT_EQ(PlaceOf(i), expected[static_cast<size_t>(i - 1)]);
}

TEST_F(WindowArrangement, TheDialogIsOfferedEveryCaptionWithTheCurrentWindowChosen) {
  // Window 3 is current and Choose is not called, so the dialog is cancelled after its captions
  // and choice have been recorded.
  Windows(4, 3);
  EXPECT_EQ(core::RunCommand(3012), shared::kCommandCancelled);
  EXPECT_EQ(offeredCaptions, (std::vector<std::u16string>{u"Doc:1", u"Doc:2", u"Doc:3", u"Doc:4"}));
  EXPECT_EQ(offeredChoice, std::vector<int32_t>{3});
  // A cancel changes no window.
  for (int32_t i = 1; i <= 4; ++i) EXPECT_TRUE(Untouched(i));
}

TEST_F(WindowArrangement, AWindowShownAloneIsPutBackBeforeTheOthersAreTiled) {
  Windows(5, 5);
  // Window 5 is shown alone and is not among the chosen. Left in that state it would keep covering
  // the tiled ones.
  list[4]->Property(u"WindowState", LongValue(core::kAloneWindowState));
  Choose({1, 2});
  EXPECT_EQ(core::RunCommand(3012), shared::kCommandDone);
  EXPECT_EQ(list[4]->Get(u"WindowState").ToLong(), core::kPlacedWindowState);
  // The exact list shows that only the state was put: window 5 gets no new position or size. The
  // fake records member names in capitals.
  EXPECT_EQ(list[4]->puts, std::vector<std::u16string>{u"WINDOWSTATE"});
  // Two windows give one row of two columns: 1000 / 2 = 500 each, the second ending at 996 and
  // both at 596 below.
  EXPECT_EQ(PlaceOf(1), (Place{0, 0, 500, 596}));
  EXPECT_EQ(PlaceOf(2), (Place{500, 0, 496, 596}));
}

TEST_F(WindowArrangement, ChoosingOneWindowShowsItAlone) {
  Windows(3, 2);
  Choose({2});
  EXPECT_EQ(core::RunCommand(3012), shared::kCommandDone);
  EXPECT_EQ(list[1]->Get(u"WindowState").ToLong(), core::kAloneWindowState);
  // A window shown alone needs no place, so a put of Left, Top, Width or Height would be an error
  // here.
  EXPECT_EQ(list[1]->puts, std::vector<std::u16string>{u"WINDOWSTATE"});
  EXPECT_TRUE(Untouched(1));
  EXPECT_TRUE(Untouched(3));
  // OK with nothing chosen changes nothing.
  list[1]->puts.clear();
  // The first half left a put on window 2, so its record is cleared before this answer; otherwise
  // the check below would fail for that window.
  Choose({});
  EXPECT_EQ(core::RunCommand(3012), shared::kCommandDone);
  for (int32_t i = 1; i <= 3; ++i) EXPECT_TRUE(Untouched(i));
}

TEST_F(WindowArrangement, AFailureWhileTilingIsReportedOnceAndAnswersDone) {
  Windows(3);
  // Position 9 is beyond the three windows, so Item raises the error after the dialog has been
  // answered. The result is still done, not cancelled.
  Choose({1, 9});
  EXPECT_EQ(core::RunCommand(3012), shared::kCommandDone);
  EXPECT_EQ(boxes.size(), 1u);
  // A failure before the dialog is reported the same way.
  boxes.clear();
  // The first run filled the captions. Once emptied, they show whether the second run ever reached
  // the dialog.
  offeredCaptions.clear();
  windows->On(u"Current", [](const auto&, SprValue*) { SprRaiseError(kSubscriptOutOfRange); });
  EXPECT_EQ(core::RunCommand(3012), shared::kCommandDone);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(offeredCaptions.empty());
}

TEST_F(WindowArrangement, SplitsJoinsAndArrangementsReachThePaneWindowAndHost) {
  for (uint32_t command : {160u, 161u, 162u}) EXPECT_EQ(core::RunCommand(command), 1);
  std::vector<std::vector<int32_t>> splits;
  for (const coretest::FakeCall* call : pane->CallsOf(u"Split")) {
    splits.push_back(coretest::IntegersOf(*call));
  }
  // The two arguments of Split for 160, 161 and 162 in that order; 162 passes 0 for both.
  EXPECT_EQ(splits, (std::vector<std::vector<int32_t>>{{2, 50}, {1, 50}, {0, 0}}));

  struct Joint {
    uint32_t command;
    // The member names in the order the command must put them: for both joins JointV comes before
    // JointH.
    std::vector<std::u16string> puts;
    bool value;
  };
  const Joint joints[] = {
      {163, {u"JOINTV"}, true},  {164, {u"JOINTH"}, true},  {165, {u"JOINTV", u"JOINTH"}, true},
      {166, {u"JOINTV"}, false}, {167, {u"JOINTH"}, false}, {168, {u"JOINTV", u"JOINTH"}, false},
  };
  for (const Joint& j : joints) {
    SCOPED_TRACE(j.command);
    // Both joins start at the opposite of the wanted value, so the value check passes only if the
    // command really put it. The record is cleared after this, keeping the preparation out of it.
    window->Property(u"JointV", BooleanValue(!j.value));
    window->Property(u"JointH", BooleanValue(!j.value));
    window->puts.clear();
    EXPECT_EQ(core::RunCommand(j.command), shared::kCommandDone);
    // The refresh after the command reads the window; only the joins are
    // put on it.
    EXPECT_EQ(window->puts, j.puts);
    for (const std::u16string& name : j.puts) {
      EXPECT_EQ(window->Get(name).ToBoolean(), j.value);
    }
  }

  for (uint32_t command : {153u, 154u, 155u}) EXPECT_EQ(core::RunCommand(command), 1);
  std::vector<int32_t> kinds;
  for (const coretest::FakeCall* call : windows->CallsOf(u"Arrange")) {
    kinds.push_back(call->args.at(0).ToLong());
  }
  // Commands 153, 154 and 155 pass 2, 3 and 4 to the host's Arrange.
  EXPECT_EQ(kinds, (std::vector<int32_t>{2, 3, 4}));
  EXPECT_TRUE(boxes.empty());
}

TEST_F(WindowArrangement, ANewWindowIsAddedToTheDocumentsWindows) {
  FakeScriptObject& document = OpenDocument();
  FakeScriptObject& documentWindows = Object();
  FakeScriptObject& added = Object();
  document.ObjectProperty(u"Windows", &documentWindows);
  documentWindows.On(u"Add",
                     [&added](const auto&, SprValue* result) { AnswerObject(result, &added); });
  // Taken after the fakes are wired, so any difference at the end comes from the command alone. A
  // higher count would mean a leaked window reference.
  const LONG before = added.refs;
  EXPECT_EQ(core::RunCommand(152), shared::kCommandDone);
  EXPECT_EQ(documentWindows.CallsOf(u"Add").size(), 1u);
  // The new window's reference is given back.
  EXPECT_EQ(added.refs, before);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(WindowArrangement, ANewWindowOfTheLayoutDisplayGetsTheLayoutModeOfItsPage) {
  FakeScriptObject& document = OpenDocument();
  FakeScriptObject& documentWindows = Object();
  FakeScriptObject& added = Object();
  FakeScriptObject& layout = Object();
  // These two hide the fixture's members of the same names: they belong to the added window, not
  // to the current one.
  FakeScriptObject& panes = Object();
  FakeScriptObject& pane = Object();
  document.ObjectProperty(u"Windows", &documentWindows);
  documentWindows.On(u"Add",
                     [&added](const auto&, SprValue* result) { AnswerObject(result, &added); });
  added.ObjectProperty(u"LayoutSetup", &layout);
  added.On(u"Panes", [&panes](const auto&, SprValue* result) { AnswerObject(result, &panes); });
  panes.On(u"Item", [&pane](const auto&, SprValue* result) { AnswerObject(result, &pane); });
  pane.Property(u"ViewPage", LongValue(-1));
  // Starts at 0, so the 2 expected at the end can only come from the command.
  layout.Property(u"Mode", LongValue(0));
  // The mode belongs to the application object and outlives this test, so it is saved here and put
  // back before the check.
  const LONG mode = TheCoreApp().m_nAppMode;
  TheCoreApp().m_nAppMode = core::kLayoutDisplay;
  EXPECT_EQ(core::RunCommand(152), shared::kCommandDone);
  TheCoreApp().m_nAppMode = mode;
  // A background page: the background pages' layout.
  EXPECT_EQ(layout.Get(u"Mode").ToLong(), 2);
}

TEST_F(WindowArrangement, TheWindowListIsShownWithTheGuidancePutAway) {
  const std::vector<std::u16string> suspended = {u"Guidance", u"RIGHT",   u"InputMode",
                                                 u"Func1_1",  u"Func1_2", u"Func1_3",
                                                 u"Func1_4",  u"Func1_5", u"Func2_Layout"};
  std::vector<std::u16string> names = suspended;
  // One element that must stay visible while the others are hidden; it shows that the command
  // picks its elements and does not clear the whole status bar.
  names.push_back(u"ComHistory");
  MakeStatusBar(names);
  for (const std::u16string& name : names) Element(name).Property(u"Visible", BooleanValue(true));
  std::vector<std::u16string> hiddenDuringList;
  // Collects the hidden names in the order of names, so the comparison with suspended checks both
  // which elements are hidden and that ComHistory is not.
  duringList = [&] {
    for (const std::u16string& name : names) {
      if (!Visible(name)) hiddenDuringList.push_back(name);
    }
  };
  EXPECT_EQ(core::RunCommand(2156), shared::kCommandDone);
  EXPECT_EQ(windows->CallsOf(u"QuerySelect").size(), 1u);
  EXPECT_EQ(hiddenDuringList, suspended);
  for (size_t i = 0; i < names.size(); ++i) EXPECT_TRUE(Visible(names[i])) << "element " << i;
  // Not while the window is modal.
  window->Property(u"Modal", BooleanValue(true));
  // The command still answers done, but the count of QuerySelect calls stays at 1, so the list was
  // not shown a second time.
  EXPECT_EQ(core::RunCommand(2156), shared::kCommandDone);
  EXPECT_EQ(windows->CallsOf(u"QuerySelect").size(), 1u);
  // A scope with flag 0 puts nothing away.
  for (const std::u16string& name : names) Element(name).puts.clear();
  {
    const core::CGuidanceSuspendScope scope(0);
    for (const std::u16string& name : names) EXPECT_TRUE(Element(name).puts.empty());
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(WindowArrangement, AnInPlaceServersGuidanceIsNotTouchedByTheWindowList) {
  const std::vector<std::u16string> names = {u"Guidance", u"InputMode", u"Func1_1",
                                             u"Func2_Layout"};
  MakeStatusBar(names);
  for (const std::u16string& name : names) Element(name).Property(u"Visible", BooleanValue(true));
  // With this property true on the document, the list is still shown, but no status bar element
  // receives a put, neither to hide it nor to show it again.
  OpenDocument().Property(u"xbwInplaceServer", BooleanValue(true));
  EXPECT_EQ(core::RunCommand(2156), shared::kCommandDone);
  EXPECT_EQ(windows->CallsOf(u"QuerySelect").size(), 1u);
  for (const std::u16string& name : names) EXPECT_TRUE(Element(name).puts.empty());
}

}  // namespace
