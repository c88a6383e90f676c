// The command states the document posts after each change of the current
// selection, read from the view's prohibition state, and the replace
// editing code restored on activation.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EditCommandFixture.h"
#include "edit/SelectionGrayout.h"
#include "interaction/SelectionRecords.h"

namespace {

using undotest::Bytes;

// One row of the table. After select has run, each code in posted must read as prohibited and each
// code in cancelled as not prohibited; codes in neither list are not checked.
struct GrayoutCase {
  std::string name;
  // Appends figures and selects some of them (nothing for no selection).
  std::function<void(edittest::EditCommandTest&)> select;
  // The test cancels these before select runs, so a code left standing from the row before cannot
  // satisfy the check.
  std::vector<uint32_t> posted;
  std::vector<uint32_t> cancelled;
};

// The base class's helpers are made public here because the table's lambdas stand outside the
// class and call them through a reference.
class SelectionGrayoutTest : public edittest::EditCommandTest {
 public:
  using EditCommandTest::Append;
  using EditCommandTest::Select;
  void ClearCurrent() { selection->ClearSlot(CSelectionManager::kCurrentSlot); }
  // Posts or cancels every code of the table first, so that each
  // expectation is met only by the evaluation.
  void Preset(const std::vector<uint32_t>& codes, bool post) {
    for (uint32_t code : codes) {
      if (post) {
        doc->PostUpdateCode(code);
      } else {
        doc->CancelUpdateCode(code);
      }
    }
  }
  using EditCommandTest::Prohibited;
};

Bytes PolylineOfPoints(int n) { return figtest::PolylineOf(n); }

const std::vector<GrayoutCase>& Cases() {
  // Built on the first call and kept for later ones. The lambdas capture nothing, so no row holds
  // on to a fixture; figures are made only when select runs.
  static const std::vector<GrayoutCase> cases{
      {"NoSelection",
       [](edittest::EditCommandTest& t) {
         // The downcast holds because the test passes its own fixture, which derives from
         // SelectionGrayoutTest. Calling a row with another EditCommandTest would be undefined
         // behaviour.
         auto& g = static_cast<SelectionGrayoutTest&>(t);
         // The page starts with nothing selected, so a line is selected and then cleared: the
         // empty selection has to come about through a change for the codes to be evaluated.
         g.Select({g.Append(figtest::Line(0, 0, 500, 300))});
         g.ClearCurrent();
       },
       {0x2020020, 0x2020024, 0x2020025, 0x2020026, 0x2020027, 0x2020028, 0x202002A,
        0x202002B, 0x202002C, 0x202002D, 0x202002E, 0x2020043, 0x2020044, 0x2020046,
        0x2020061, 0x2020063, 0x2020064, 0x202006E, 0x202006F, 0x2020029},
       {0x2020021, 0x2020022, 0x2020023, 0x2020069, 0x2020019, 0x202004D, 0x2020068, 0x202006A,
        0x202006B}},
      {"OneProtectedOneUnprotected",
       [](edittest::EditCommandTest& t) {
         auto& g = static_cast<SelectionGrayoutTest&>(t);
         // Only the first figure is locked. The mix is enough for 0x2020021, which the TwoLines
         // row expects cancelled when neither line is locked.
         const int a = g.Append(seltest::Locked(figtest::Line(0, 0, 500, 300)));
         const int b = g.Append(figtest::Line(0, 100, 500, 400));
         g.Select({a, b});
       },
       {0x2020021},
       {0x2020022, 0x2020023, 0x2020024}},
      {"OneImageFrame",
       [](edittest::EditCommandTest& t) {
         auto& g = static_cast<SelectionGrayoutTest&>(t);
         g.Select({g.Append(seltest::ImageFrame(0, 0, 400, 300))});
       },
       {0x2020021, 0x2020069, 0x2020027},
       {0x2020044, 0x2020020}},
      {"PolylineOf700Points",
       [](edittest::EditCommandTest& t) {
         auto& g = static_cast<SelectionGrayoutTest&>(t);
         // This row and the next fix the limit from both sides: 700 points post 0x202002E, 699
         // cancel it.
         g.Select({g.Append(PolylineOfPoints(700))});
       },
       {0x202002E},
       {}},
      {"PolylineOf699Points",
       [](edittest::EditCommandTest& t) {
         auto& g = static_cast<SelectionGrayoutTest&>(t);
         g.Select({g.Append(PolylineOfPoints(699))});
       },
       {},
       {0x202002E}},
      {"OneHorizontalLine",
       [](edittest::EditCommandTest& t) {
         auto& g = static_cast<SelectionGrayoutTest&>(t);
         // Both ends lie at y 100, which makes the line horizontal.
         g.Select({g.Append(figtest::Line(0, 100, 500, 100))});
       },
       {0x2020068, 0x202006E},
       {0x2020022}},
      {"TwoLines",
       [](edittest::EditCommandTest& t) {
         // The counterpart to the single line: 0x2020068 and 0x202006E, posted there, must be
         // cancelled once a second line is selected.
         auto& g = static_cast<SelectionGrayoutTest&>(t);
         const int a = g.Append(figtest::Line(0, 0, 500, 300));
         const int b = g.Append(figtest::Line(0, 100, 500, 400));
         g.Select({a, b});
       },
       {0x2020025},
       {0x202006E, 0x2020068, 0x202006F, 0x2020021}},
      {"ALineAndATextFrame",
       [](edittest::EditCommandTest& t) {
         auto& g = static_cast<SelectionGrayoutTest&>(t);
         const int a = g.Append(figtest::Line(0, 0, 500, 300));
         const int b = g.Append(seltest::TextFrame(0, 0, 400, 300));
         g.Select({a, b});
       },
       {0x202006E},
       {0x2020019}},
  };
  return cases;
}

TEST_F(SelectionGrayoutTest, EachSelectionPostsAndCancelsItsCodes) {
  for (const GrayoutCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    // The rows share one document, so the last row's selection and figures go first. This must
    // come before the presets, since clearing the selection is itself a change that can post or
    // cancel codes.
    ClearCurrent();
    // Deleting from the highest number down keeps the numbers of the figures still to be deleted
    // unchanged.
    for (int n = doc->GetFigureCount(page) - 1; n >= 0; --n) doc->DeleteFigure(page, n);
    Preset(c.posted, false);
    Preset(c.cancelled, true);
    c.select(*this);
    for (uint32_t code : c.posted) EXPECT_TRUE(Prohibited(code)) << std::hex << code;
    for (uint32_t code : c.cancelled) EXPECT_FALSE(Prohibited(code)) << std::hex << code;
  }
}

TEST_F(SelectionGrayoutTest, ReplaceEditingIsPostedOnlyInItsModeAndNeverCancelled) {
  using selection_grayout::kReplaceEditing;
  // Kept so that the last part of the test can leave replace editing again.
  const int selectionMode = doc->GetInputModeType();
  doc->CancelUpdateCode(kReplaceEditing);
  RestoreReplaceEditGrayout(doc);
  EXPECT_FALSE(Prohibited(kReplaceEditing)) << "input mode " << doc->GetInputModeType();

  ASSERT_EQ(doc->SetInputMode(selection_grayout::kReplaceEditMode), 1);
  // Entering the mode may already have posted the code; cancelling it here means that only the
  // refresh below can bring it back.
  doc->CancelUpdateCode(kReplaceEditing);
  doc->RefreshAllCommandStates();
  EXPECT_TRUE(Prohibited(kReplaceEditing)) << "the view's activation restores it";

  // Out of the mode the code stays as it was: the function never cancels.
  ASSERT_EQ(doc->SetInputMode(selectionMode), 1);
  // Posted by hand outside the mode, so a restore that cancelled the code would show up in the
  // check.
  doc->PostUpdateCode(kReplaceEditing);
  RestoreReplaceEditGrayout(doc);
  EXPECT_TRUE(Prohibited(kReplaceEditing));
}

// The guide-figure test of row 28 and of the commands that build along a
// figure: the commands take a composite only with fewer than two children.
TEST_F(SelectionGrayoutTest, TheGuideFigureTestTellsTheCommandsVariantApart) {
  HFDM store = doc->GetStore();
  const Bytes line = figtest::Line(0, 0, 500, 300);
  const Bytes freeCurve = figtest::Raw(8, 18);
  struct Case {
    std::string name;
    Bytes record;
    // The answer expected from HasEditableOutline without its third argument; singleChild is the
    // one expected with kSingleChild.
    bool anyChildren;
    bool singleChild;
  };
  const std::vector<Case> cases{
      {"Line", line, true, true},
      {"LockedLine", seltest::Locked(line), false, false},
      {"FreeCurve", freeCurve, false, false},
      {"FillOfOneOutline", figtest::FillOf(figtest::Ellipse(0, 0, 100, 100)), true, true},
      {"FillOfTwoOutlines",
       seltest::FillOfOutlines({figtest::Ellipse(0, 0, 100, 100), figtest::Ellipse(0, 0, 50, 50)}),
       false, false},
      {"CompositeOfOneLine", seltest::Composite(store, 0, {line}), true, true},
      {"CompositeOfTwoLines", seltest::Composite(store, 0, {line, line}), true, false},
  };
  for (const Case& c : cases) {
    // Only CompositeOfTwoLines gets different answers from the two calls: true here, false with
    // kSingleChild. A composite of one line passes both, and a fill of two outlines fails both, so
    // the variant affects composites and not fills.
    EXPECT_EQ(HasEditableOutline(store, c.record.data()), c.anyChildren) << c.name;
    EXPECT_EQ(HasEditableOutline(store, c.record.data(), GuideComposites::kSingleChild),
              c.singleChild)
        << c.name;
  }
}

}  // namespace
