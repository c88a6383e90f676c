/*
 * Checks the conversions between plane masks, plane numbers and letters, the digit masks for back
 * pages, the parsing of designators, and the count of figures on a page of a store. Parsers return
 * a result code and hand their values back through pointers. Designators are parsed first and
 * range-checked in a separate call. Only the last test needs a live store, which it fills, queries
 * and tears down itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "bwpre/Errors.h"
#include "shell/services/DocumentError.h"
#include "geometry/PlaneMasks.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "shared/ScriptString.h"

namespace {

TEST(PlaneMasksTest, PlaneNumberFromMaskTakesTheLowestPlaneBit) {
  EXPECT_EQ(PlaneNumberFromMask(0x0001), 1);
  EXPECT_EQ(PlaneNumberFromMask(0x2000), 14);
  EXPECT_EQ(PlaneNumberFromMask(0x4000), 15);
  // An empty mask gives 15, the same as bit 14, so the number alone cannot tell the two apart.
  EXPECT_EQ(PlaneNumberFromMask(0), 15);
  EXPECT_EQ(PlaneNumberFromMask(0x8006), 2);
  EXPECT_EQ(PlaneMaskFromNumber(14), 0x2000);
}

TEST(PlaneMasksTest, PlaneLettersParseAndFormat) {
  // The mask starts full to show that parsing clears it before setting bits.
  uint16_t mask = 0xFFFF;
  // Letter A is bit 0, C is bit 2 and V is bit 15: 0x0001 | 0x0004 | 0x8000 = 0x8005.
  EXPECT_EQ(ParsePlaneLetters(&mask, u"ACV"), 1);
  EXPECT_EQ(mask, 0x8005);
  EXPECT_EQ(ParsePlaneLetters(&mask, u"AX"), 0);
  EXPECT_EQ(mask, 0x0001);  // bits before the failure stay
  EXPECT_EQ(ParsePlaneLetters(&mask, u""), 1);
  EXPECT_EQ(mask, 0);
  // A repeated letter is accepted here, since it sets the same bit again.
  EXPECT_EQ(ParsePlaneLetters(&mask, u"n\uFF53aa"), 1);  // lower case and full width
  EXPECT_EQ(mask, 0x6001);
  std::u16string text = u">";
  // The letters are appended, so the ">" already in the text stays in front.
  EXPECT_EQ(FormatPlaneLetters(0xC003, &text), 1);
  EXPECT_EQ(text, u">ABSV");
}

TEST(PlaneMasksTest, PlaneListKeepsTextOrderAndRefusesRepeats) {
  std::vector<int> planes;
  ASSERT_EQ(ParsePlaneList(u"BA", &planes), 1);
  EXPECT_EQ(planes, (std::vector<int>{2, 1}));
  EXPECT_EQ(ParsePlaneList(u"AA", &planes), 0);
  // S is refused in a list, although the mask parser takes it as bit 14.
  EXPECT_EQ(ParsePlaneList(u"AS", &planes), 0);
  ASSERT_EQ(ParsePlaneList(u"\uFF4E", &planes), 1);
  EXPECT_EQ(planes, (std::vector<int>{14}));
}

TEST(PlaneMasksTest, BackPageDigits) {
  uint16_t mask = 0;
  // Digit d sets bit d - 1, so 1, 3 and 9 give 0x0001 | 0x0004 | 0x0100; the "x" sets nothing and
  // does not fail the call.
  EXPECT_EQ(ParseBackPageDigits(&mask, u"193x"), 1);
  EXPECT_EQ(mask, 0x0105);
  std::u16string text;
  FormatBackPageDigits(0x0105 | 0x0200, &text);
  EXPECT_EQ(text, u"139:");  // bit 9 is the character after "9"
}

TEST(PlaneMasksTest, DesignatorTextAndValidity) {
  struct Case {
    const char16_t* text;
    int result, value, kind;
  };
  // The letters P, B and R give kinds 0, 1 and 2, and a bare number counts as kind 0. With R the
  // value is 1 whatever digits follow.
  const Case cases[] = {{u"P12", 1, 12, 0}, {u"R", 1, 1, 2},           {u"R7", 1, 1, 2},
                        {u"12", 1, 12, 0},  {u"b3", 1, 3, 1},          {u"Q3", 0, 0, 0},
                        {u"P1x", 0, 0, 0},  {u"\uFF30\uFF15", 1, 5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + 1));
    int value = -1, kind = -1;
    EXPECT_EQ(ParseDesignatorText(c.text, &value, &kind), c.result);
    if (c.result) {
      EXPECT_EQ(value, c.value);
      EXPECT_EQ(kind, c.kind);
    }
  }
  int value = 0, kind = 0;
  // An overlong number still parses; it is the range check that turns it down, so callers need
  // both steps.
  EXPECT_EQ(ParseDesignatorText(u"P99999999999999", &value, &kind), 1);
  EXPECT_FALSE(IsValidDesignator(value, kind));
  EXPECT_FALSE(IsValidDesignator(100, 0));
  EXPECT_FALSE(IsValidDesignator(9, 1));
  EXPECT_TRUE(IsValidDesignator(99, 0));
  EXPECT_TRUE(IsValidDesignator(8, 1));
  EXPECT_TRUE(IsValidDesignator(1, 2));
  EXPECT_FALSE(IsValidDesignator(2, 2));
  EXPECT_FALSE(IsValidDesignator(1, 3));
  EXPECT_EQ(ParseDesignatorLetter(u'B'), 1);
  EXPECT_EQ(ParseDesignatorLetter(u'Q'), -1);
}

TEST(PlaneMasksTest, DesignatorValuesByType) {
  shared::ScriptValue v{};
  int kind = -1, number = -1;
  v.tag = shared::kScriptEmptyTag;
  EXPECT_EQ(ParseDesignatorValue(v, &kind, &number), kDesignatorAbsent);
  v.tag = shared::kScriptPlain | uint32_t(shared::ScriptType::Short);
  v.payload.i16 = 7;
  EXPECT_EQ(ParseDesignatorValue(v, &kind, &number), kDesignatorParsed);
  EXPECT_EQ(number, 7);
  EXPECT_EQ(kind, 0);
  // The string's count comes before its units and includes the closing zero: two characters and
  // the zero make 3.
  struct {
    uint32_t count = 3;
    char16_t units[3] = {u'B', u'4', 0};
  } block;
  v.tag = shared::kScriptPlain | uint32_t(shared::ScriptType::String);
  v.payload.ptr = &block;
  EXPECT_EQ(ParseDesignatorValue(v, &kind, &number), kDesignatorParsed);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(number, 4);
  // The value still points at this block, so changing the unit changes what is parsed. A bad
  // letter is refused, which is a different result from a wrong type.
  block.units[0] = u'Z';
  EXPECT_EQ(ParseDesignatorValue(v, &kind, &number), kDesignatorRefused);
  v.tag = shared::kScriptPlain | uint32_t(shared::ScriptType::Double);
  EXPECT_EQ(ParseDesignatorValue(v, &kind, &number), kDesignatorWrongType);
}

TEST(PlaneMasksTest, CountSlotFiguresCountsStoredFiguresAndRaisesStoreErrors) {
  HFDM store = FdmCreateStore();
  FDMPAGESET set{};
  ASSERT_EQ(FdmCreatePageSet(store, &set, 2, 0), 1);
  shared::PageSetRecord record{{set.blocks[0], set.blocks[1], set.blocks[2], set.blocks[3]}};
  // Figures are appended to the selected page, so the selection has to come before the loop.
  ASSERT_EQ(FdmSelectEditPage(store, &set, 2), 1);
  uint8_t point[24] = {1, 0, 0, 0x60, 24};
  for (int i = 0; i < 3; ++i) ASSERT_EQ(FdmAppendFigure(store, point), 1);
  EXPECT_EQ(CountSlotFigures(store, record, 2), 3);
  EXPECT_EQ(CountSlotFigures(store, record, 1), 0);
  try {
    // A missing page raises an exception instead of returning 0, which would look like an empty
    // page.
    CountSlotFigures(store, record, 3);
    FAIL() << "no exception";
  } catch (const CSprException& e) {
    EXPECT_EQ(static_cast<uint32_t>(e.Number()), 0x20209B9u);  // the store's "no such page"
  }
  FdmRefreshPageInfo(store, &set);
  for (uint32_t block : set.blocks) MiscBlockFree(block);
  FdmDestroyStore(store);
}

}  // namespace
