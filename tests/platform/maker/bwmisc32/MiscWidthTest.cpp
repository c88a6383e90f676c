// Character tests and width conversions of the text frames.
#include <gtest/gtest.h>

#include "bwmisc32/MiscString.h"
#include "bwmisc32/MiscWidth.h"

namespace {

// The three answers are independent. Half-width katakana 0xFF76 is both half-width and Japanese,
// the full-width 7 is not a digit, and the ideographic space is none of the three.
TEST(MiscWidth, CharacterTestsFollowWidthsAndScripts) {
  struct Case {
    WCHAR c;
    BOOL half;
    BOOL digit;
    BOOL japanese;
  } cases[] = {
      {u'A', 1, 0, 0},  {u'7', 1, 1, 0},      {u'\uFF17', 0, 0, 0}, {u'あ', 0, 0, 1},
      {u'漢', 0, 0, 1}, {u'\uFF76', 1, 0, 1}, {u'Ж', 1, 0, 0},      {u'\u3000', 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.c));
    // Both sides are compared with 0 first, because any nonzero BOOL counts as true.
    EXPECT_EQ(MiscIsHalfWidth89(c.c) != 0, c.half != 0);
    EXPECT_EQ(MiscIsDigit99(c.c) != 0, c.digit != 0);
    EXPECT_EQ(MiscIsJapanese79(c.c) != 0, c.japanese != 0);
  }
}

// A pair that belongs together gives one full-width character, 0xFF76 with 0xFF9E giving 0x30AC.
// Any pair tested here that does not combine gives 0, so 0 means the two stay separate.
TEST(MiscWidth, AHalfWidthKanaAndItsSoundMarkMakeOneCharacter) {
  EXPECT_TRUE(MiscIsVoicedMark135(0xFF9E));
  EXPECT_TRUE(MiscIsVoicedMark135(0xFF9F));
  EXPECT_FALSE(MiscIsVoicedMark135(0xFF76));
  EXPECT_EQ(MiscCombineVoiced67(0xFF76, 0xFF9E), 0x30AC);  // ガ
  EXPECT_EQ(MiscCombineVoiced67(0xFF8A, 0xFF9F), 0x30D1);  // パ
  EXPECT_EQ(MiscCombineVoiced67(0xFF71, 0xFF9E), 0);       // ア takes no mark
  EXPECT_EQ(MiscCombineVoiced67(u'A', 0xFF9E), 0);
}

TEST(MiscWidth, FullAndHalfWidthFormsConvertBothWays) {
  struct Case {
    WCHAR full;
    WCHAR half;
    WCHAR mark;
  } cases[] = {
      {0x30AC, 0xFF76, 0xFF9E}, {0x30D1, 0xFF8A, 0xFF9F}, {0x30A2, 0xFF71, 0},
      {0x300C, 0xFF62, 0},      {0xFF21, u'A', 0},        {0x3000, u' ', 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.full));
    // Starts at 1 so that a mark of 0 must have been written by the call.
    WCHAR mark = 1;
    EXPECT_EQ(MiscConvertChar339(c.full, &mark), c.half);
    EXPECT_EQ(mark, c.mark);
    // Only characters without a mark go back this way: MiscConvertChar40 takes a single unit, and
    // 0x30AC has become two.
    if (!c.mark) EXPECT_EQ(MiscConvertChar40(c.half), c.full);
  }
  // A character with no half-width form comes back unchanged, and the mark is still cleared.
  WCHAR mark = 1;
  EXPECT_EQ(MiscConvertChar339(u'あ', &mark), u'あ');  // no half-width form
  EXPECT_EQ(mark, 0);
}

// The half-width forms of the box-drawing line, the arrows and two shapes
// become their full-width characters.
TEST(MiscWidth, HalfWidthLineArrowsAndShapesBecomeFullWidth) {
  // The half-width units run without a gap from 0xFFE8 to 0xFFEE, but their full-width partners do
  // not, so no single offset can map them.
  const struct {
    WCHAR half;
    WCHAR full;
  } cases[] = {{0xFFE8, 0x2502}, {0xFFE9, 0x2190}, {0xFFEA, 0x2191}, {0xFFEB, 0x2192},
               {0xFFEC, 0x2193}, {0xFFED, 0x25A0}, {0xFFEE, 0x25CB}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.half));
    EXPECT_EQ(MiscConvertChar40(c.half), c.full);
  }
  // The unassigned unit before them stays.
  EXPECT_EQ(MiscConvertChar40(0xFFE7), 0xFFE7);
}

}  // namespace
