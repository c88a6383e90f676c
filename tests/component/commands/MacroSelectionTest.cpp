// The selection commands as a macro runs them over a document with two
// lines on its page: the program-wide selection settings, selecting by the
// selection method, by number, clearing, and reading the selection back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/DravControlApp.h"
#include "MacroPaneFixture.h"
#include "PaneProbe.h"

namespace {

// The distance between the two lines, in document units.
constexpr int32_t kLineGap = 400;

// Fixture that gives each test two lines, the second a copy of the first moved down by kLineGap. A
// test sets the selection method with 658, selects through 653, 1540, 587 or 10, and reads the
// result back through 387, so most checks compare figure numbers. The settings the commands change
// belong to the whole program and are therefore saved before a test and put back after it.
class MacroSelectionTest : public MacroPaneTest {
 protected:
  void SetUp() override {
    MacroPaneTest::SetUp();
    saved_ = TheDravApp().Settings();
    first = panetest::VisibleLineRecord(pane);
    second = first;
    // Bytes 20 and 28 hold the y of the two end points. Moving both by the same 400 units keeps
    // length and slope, so the lines differ in place alone.
    for (int at : {20, 28}) {
      shared::PutI32LE(second.data() + at, shared::ReadI32LE(first.data() + at) + kLineGap);
    }
    // The order of the two calls fixes the numbers the tests expect: first is figure 1 and second
    // is figure 2.
    Append(first);
    Append(second);
  }
  void TearDown() override {
    TheDravApp().MutableSettings() = saved_;
    MacroPaneTest::TearDown();
  }

  // A point on the middle of a line record.
  static FDMPOINT OnLine(const std::vector<uint8_t>& line) {
    // x is the mean of both ends, y that of the first end alone, so the point lies on the line
    // only when the line is horizontal. Ends at x 100 and 300 give x 200.
    return {(shared::ReadI32LE(line.data() + 16) + shared::ReadI32LE(line.data() + 24)) / 2,
            shared::ReadI32LE(line.data() + 20)};
  }
  // The numbers 387 reports.
  std::vector<int32_t> SelectedNumbers() {
    MacroCommandResult* result = nullptr;
    // EXPECT is used because an ASSERT returns without a value and cannot stand in a function that
    // returns one.
    EXPECT_EQ(Run(387, {}, &result), 0u);
    std::vector<int32_t> numbers;
    for (const MacroResultValue& v : result->ParamValues()) {
      EXPECT_EQ(v.descriptor, nullptr);
      // std::get throws when the variant holds another type, so a number reported in any other
      // form fails the test. The values are copied out before the result is released.
      numbers.push_back(std::get<int32_t>(v.value));
    }
    result->Release();
    return numbers;
  }
  int16_t ReturnedShort(int32_t number, std::vector<MacroArgValue> values) {
    MacroCommandResult* result = nullptr;
    EXPECT_EQ(Run(number, std::move(values), &result), 0u);
    const auto* value = std::get_if<int32_t>(&result->ReturnValue().value);
    // -999 stands for an answer that holds no integer. It cannot be mistaken for a count of
    // selected figures, which is 0 or more.
    const int16_t answer = value ? static_cast<int16_t>(*value) : int16_t{-999};
    result->Release();
    return answer;
  }

  std::vector<uint8_t> first;
  std::vector<uint8_t> second;

 private:
  ProgramSettings saved_{};
};

TEST_F(MacroSelectionTest, OneObjectSelectionWithoutArgumentTurnsOverAndBack) {
  // The starting value is read and not assumed, so the test holds whichever way the switch stands.
  // Two calls must bring it back, and the refused 2 must not turn it over.
  const int32_t start = TheDravApp().Settings().selectOneObject;
  ASSERT_EQ(Run(659, {}), 0u);
  EXPECT_EQ(TheDravApp().Settings().selectOneObject, start ? 0 : 1);
  ASSERT_EQ(Run(659, {}), 0u);
  EXPECT_EQ(TheDravApp().Settings().selectOneObject, start);
  EXPECT_EQ(Run(659, {int32_t{2}}), 0x2020BE9u);
  EXPECT_EQ(TheDravApp().Settings().selectOneObject, start);
}

TEST_F(MacroSelectionTest, SelectionMethodArgumentsAreStoredAsTheSettingKeepsThem) {
  // The setting does not keep the argument itself, and arguments 1, 3 and 4 all end up as 2. Code
  // that reads selectMethod therefore cannot tell these three apart by it.
  const struct {
    int32_t argument;
    int16_t stored;
  } cases[] = {{1, 2}, {2, 4}, {3, 2}, {4, 2}, {5, 9}, {6, 2048}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    ASSERT_EQ(Run(658, {c.argument}), 0u);
    EXPECT_EQ(TheDravApp().Settings().selectMethod, c.stored);
  }
  // The two codes separate a value out of range from an argument left out. Neither call may touch
  // the setting, which still holds 2048 from the last row of the table.
  EXPECT_EQ(Run(658, {int32_t{7}}), 0x2020BE9u);
  EXPECT_EQ(Run(658, {}), 0x2020BEC);
  EXPECT_EQ(TheDravApp().Settings().selectMethod, 2048);
}

TEST_F(MacroSelectionTest, PriorityTurnsOverAndApertureIsChecked) {
  // This setting alternates between 1 and 2, not 0 and 1, so it is put at a known value before it
  // is turned over.
  TheDravApp().MutableSettings().selectPriority = 1;
  ASSERT_EQ(Run(664, {}), 0u);
  EXPECT_EQ(TheDravApp().Settings().selectPriority, 2);
  ASSERT_EQ(Run(664, {}), 0u);
  EXPECT_EQ(TheDravApp().Settings().selectPriority, 1);
  ASSERT_EQ(Run(651, {int32_t{5}}), 0u);
  EXPECT_EQ(TheDravApp().Settings().selectAperture, 5);
  EXPECT_EQ(Run(651, {int32_t{6}}), 0x2020BE9u);
  EXPECT_EQ(Run(651, {}), 0x2020BECu);
  EXPECT_EQ(Run(657, {int32_t{4}}), 0x2020BE9u);
  EXPECT_EQ(Run(657, {int32_t{3}}), 0u);
}

TEST_F(MacroSelectionTest, TwoDifferentPointsSelectByRectangleAndTwoEqualPointsByPoint) {
  ASSERT_EQ(Run(658, {int32_t{3}}), 0u);
  const FDMPOINT a = OnLine(first);
  const FDMPOINT b = OnLine(second);
  // The rectangle reaches 40 units past the middle of each line. It is 80 units wide and 400 + 80
  // = 480 high, enough to meet both lines.
  const FDMPOINT corner1{a.x - 40, a.y - 40};
  const FDMPOINT corner2{b.x + 40, b.y + 40};
  EXPECT_EQ(ReturnedShort(653, {MacroArgValue(), At(corner1), At(corner2)}), 2);
  EXPECT_EQ(SelectedNumbers(), (std::vector<int32_t>{1, 2}));
  FDMPOINT last{};
  Doc()->GetLastPoint(&last);
  const FDMRECT region = Selection()->GetSelectionDataRegion(CSelectionManager::kCurrentSlot);
  EXPECT_EQ(last.x, region.left) << "the last point is the selection's origin";
  EXPECT_EQ(last.y, region.top);

  // The earlier selection held both lines. That only 2 remains shows that 653 replaces the
  // selection and does not add to it.
  EXPECT_EQ(ReturnedShort(653, {MacroArgValue(), At(b), At(b)}), 1) << "a pick at the point";
  EXPECT_EQ(SelectedNumbers(), (std::vector<int32_t>{2}));
}

TEST_F(MacroSelectionTest, TheExtendedSelectionKeepsTheMethodForTwoEqualPoints) {
  ASSERT_EQ(Run(658, {int32_t{1}}), 0u);
  // Beside the line, within the pick aperture but not on it.
  const FDMPOINT near{OnLine(first).x, OnLine(first).y + 30};
  EXPECT_EQ(ReturnedShort(653, {MacroArgValue(), At(near), At(near)}), 1) << "a pick";
  CSelectionManager* selection = Doc()->GetSelectionManager();
  EXPECT_EQ(selection->GetFeedbackState(), CSelectionManager::kWholeFigureState);
  EXPECT_EQ(ReturnedShort(1540, {MacroArgValue(), At(near), At(near)}), 0)
      << "a rectangle of no size touches nothing";
  // The state changes although nothing was selected, so it follows from the command that ran and
  // not from what it found.
  EXPECT_EQ(selection->GetFeedbackState(), CSelectionManager::kPointEditingState)
      << "the extended selection picks for point editing";
}

TEST_F(MacroSelectionTest, OnePointNeedsOneObjectSelection) {
  ASSERT_EQ(Run(658, {int32_t{1}}), 0u);
  // Written straight into the settings, because 659 without an argument would turn over whatever
  // value is there. With the switch off, the second point counts as a missing argument.
  TheDravApp().MutableSettings().selectOneObject = 0;
  EXPECT_EQ(Run(653, {MacroArgValue(), At(OnLine(first))}), 0x2020BECu);
  EXPECT_EQ(SelectedCount(), 0);
  TheDravApp().MutableSettings().selectOneObject = 1;
  EXPECT_EQ(ReturnedShort(653, {MacroArgValue(), At(OnLine(first))}), 1);
  EXPECT_EQ(SelectedNumbers(), (std::vector<int32_t>{1}));
}

TEST_F(MacroSelectionTest, PointsAreCheckedBeforeSelecting) {
  ASSERT_EQ(Run(658, {int32_t{1}}), 0u);
  FDMRECT area{};
  Doc()->GetWorkArea(&area);
  // A point 10 units past the right edge is a proper point in the wrong place and has its own
  // code. A number where a point belongs, or a page that cannot be used, gets the general one.
  EXPECT_EQ(Run(653, {MacroArgValue(), At({area.right + 10, area.top}), At(OnLine(first))}),
            0x2020C04u);
  EXPECT_EQ(Run(653, {MacroArgValue(), int32_t{3}, At(OnLine(first))}), 0x2020BE9u);
  EXPECT_EQ(Run(653, {MacroArgValue(u"P100"), At(OnLine(first))}), 0x2020BE9u);
  EXPECT_EQ(SelectedCount(), 0);
}

TEST_F(MacroSelectionTest, PlaneMethodNeedsAPlaneFromAToN) {
  ASSERT_EQ(Run(658, {int32_t{6}}), 0u);
  // Empty values hold the places of the page and the two points, so the plane name arrives as
  // argument 3.
  const MacroArgValue none;
  EXPECT_EQ(Run(653, {none, none, none, MacroArgValue(u"S")}), 0x2020BE9u);
  EXPECT_EQ(SelectedCount(), 0);
  EXPECT_EQ(ReturnedShort(653, {none, none, none, MacroArgValue(u"B")}), 0) << "plane B is empty";
  CSelectionManager* selection = Doc()->GetSelectionManager();
  EXPECT_EQ(selection->GetFeedbackState(), CSelectionManager::kWholeFigureState);
  EXPECT_EQ(ReturnedShort(1540, {none, none, none, MacroArgValue(u"AS")}), 2);
  EXPECT_EQ(selection->GetFeedbackState(), CSelectionManager::kPointEditingState);
}

TEST_F(MacroSelectionTest, AddingByNumberChecksEveryNumberBeforeTheSelectionChanges) {
  ASSERT_EQ(Run(587, {MacroArgValue(), Numbers({1})}), 0u);
  ASSERT_EQ(SelectedNumbers(), (std::vector<int32_t>{1}));
  EXPECT_EQ(Run(10, {Numbers({2, 0})}), 0x2020BE9u);
  EXPECT_EQ(Run(10, {Numbers({3})}), 0x2020BE9u);
  EXPECT_EQ(Run(10, {Numbers({})}), 0x2020CF7u);
  EXPECT_EQ(Run(10, {}), 0x2020BECu);
  EXPECT_EQ(SelectedNumbers(), (std::vector<int32_t>{1}));
  // Figure 1 is already selected and is listed again. The numbers come back in ascending order
  // with no repeats.
  ASSERT_EQ(Run(10, {Numbers({2, 1})}), 0u);
  EXPECT_EQ(SelectedNumbers(), (std::vector<int32_t>{1, 2}));
}

TEST_F(MacroSelectionTest, AddingByNumberNeedsASelection) {
  EXPECT_EQ(Run(10, {Numbers({1})}), 0x2020B21u);
  EXPECT_EQ(SelectedCount(), 0);
}

TEST_F(MacroSelectionTest, SelectingByNumberReplacesTheSelectionAndClearEmptiesIt) {
  ASSERT_EQ(Run(587, {MacroArgValue(), Numbers({2})}), 0u);
  EXPECT_EQ(SelectedNumbers(), (std::vector<int32_t>{2}));
  EXPECT_EQ(Run(587, {MacroArgValue(), Numbers({1, 3})}), 0x2020BE9u);
  // An empty list counts as a missing argument here, whereas command 10 answers an empty list with
  // a code of its own.
  EXPECT_EQ(Run(587, {MacroArgValue(), Numbers({})}), 0x2020BECu);
  EXPECT_EQ(SelectedNumbers(), (std::vector<int32_t>{2})) << "unchanged after a failure";
  ASSERT_EQ(Run(587, {MacroArgValue(), Numbers({2, 1, 2})}), 0u);
  EXPECT_EQ(SelectedCount(), 2);
  ASSERT_EQ(Run(90, {}), 0u);
  EXPECT_EQ(SelectedCount(), 0);
  EXPECT_TRUE(SelectedNumbers().empty());
  EXPECT_EQ(ReturnedShort(650, {}), 2) << "select all";
}

TEST_F(MacroSelectionTest, ThePageOfTheSelectionIsEmptyWithoutOneAndRForTheSpecialPage) {
  MacroCommandResult* result = nullptr;
  ASSERT_EQ(Run(388, {}, &result), 0u);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(result->ReturnValue().value));
  result->Release();

  ASSERT_EQ(Run(587, {MacroArgValue(), Numbers({1})}), 0u);
  ASSERT_EQ(Run(388, {}, &result), 0u);
  // Page indexes count the back pages first, so the number in the name is the distance from the
  // last back page: index 5 after a last back page at 4 gives P1. The single character built below
  // works for numbers 1 to 9.
  const int normal = page - Doc()->GetLastBackPageIndex();
  EXPECT_EQ(std::get<std::u16string>(result->ReturnValue().value),
            u"P" + std::u16string(1, static_cast<char16_t>(u'0' + normal)));
  result->Release();

  // The flag is switched on before the special page is used and off again at the end. Figure 1 in
  // the next selection is counted on that page, not on the normal one.
  view->SetReferenceEditFlag(1);
  Append(first, Doc()->GetSpecialPageIndex());
  ASSERT_EQ(Run(587, {MacroArgValue(u"R"), Numbers({1})}), 0u);
  ASSERT_EQ(Run(388, {}, &result), 0u);
  EXPECT_EQ(std::get<std::u16string>(result->ReturnValue().value), u"R");
  result->Release();
  view->SetReferenceEditFlag(0);
}

TEST_F(MacroSelectionTest, SelectionDisplayIsSetAndReadBack) {
  ASSERT_EQ(Run(195, {int32_t{0}}), 0u);
  EXPECT_EQ(TheDravApp().Settings().editDisplay, 0);
  EXPECT_EQ(ReturnedShort(345, {}), 0);
  ASSERT_EQ(Run(195, {int32_t{1}}), 0u);
  EXPECT_EQ(ReturnedShort(345, {}), 1);
  EXPECT_EQ(Run(195, {int32_t{2}}), 0x2020BE9u);
  EXPECT_EQ(Run(195, {}), 0x2020BECu);
}

}  // namespace
