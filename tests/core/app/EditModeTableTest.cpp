// The edit modes' commands and component methods, and the one-decimal
// text of the toolbox size boxes.
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <span>

#include "EditModeTable.h"

namespace editmodetest {

TEST(EditModeTable, ColumnsOfTheFirstRowOfAMode) {
  struct Case {
    int32_t mode, command, method;
  };
  const Case cases[] = {{100, 177, 2091},  {120, 111, 5001},  {1000, 1786, 0},  {1008, 2014, 0},
                        {249, 0, 6086},    {337, 0, 0},       {2017, 144, 702}, {266, 3541, 4014},
                        {416, 3642, 4046}, {132, 3092, 4020}, {0, 0, 0},        {999, 0, 0},
                        {-1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_EQ(core::CommandForEditMode(c.mode), c.command);
    EXPECT_EQ(core::MethodForEditMode(c.mode), c.method);
  }
}

// Every row of the table is reached by its mode (no mode stands in two
// rows, and the end row is not among them), and the columns keep their
// totals, so that a changed value shows here as well as in the spot
// checks above.
TEST(EditModeTable, EveryRowAnswersItsCommandAndMethod) {
  const std::span<const core::EditModeEntry> rows = core::EditModeRows();
  EXPECT_EQ(rows.size(), 157u);
  std::set<int32_t> modes;
  int64_t modeTotal = 0, commandTotal = 0, methodTotal = 0;
  for (const core::EditModeEntry& row : rows) {
    SCOPED_TRACE(row.mode);
    EXPECT_NE(row.mode, 0);
    EXPECT_TRUE(modes.insert(row.mode).second);
    EXPECT_EQ(core::CommandForEditMode(row.mode), row.command);
    EXPECT_EQ(core::MethodForEditMode(row.mode), row.method);
    modeTotal += row.mode;
    commandTotal += row.command;
    methodTotal += row.method;
  }
  EXPECT_EQ(modeTotal, 67247);
  EXPECT_EQ(commandTotal, 257164);
  EXPECT_EQ(methodTotal, 681198);
}

TEST(EditModeTable, OneDecimalAddsFiveHundredthsAndCutsToTenths) {
  struct Case {
    double value;
    const char16_t* text;
  };
  const Case cases[] = {{10.96, u"11.0"}, {12.04, u"12.0"},
                        {12.36, u"12.4"}, {12.34, u"12.3"},
                        {0, u"0.0"},      {99.97, u"100.0"},
                        {-3.5, u"0.0"},   {std::numeric_limits<double>::quiet_NaN(), u"0.0"},
                        {1e300, u"0.0"}};
  for (const Case& c : cases) {
    shared::CScriptString text;
    core::FormatOneDecimal(c.value, text);
    EXPECT_EQ(text.View(), std::u16string_view(c.text)) << c.value;
  }
}

}  // namespace editmodetest
