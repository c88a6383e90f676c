/*
 * Tests the fill attributes as plain C++ objects: an interior that owns a pattern (with its user
 * pattern) and a gradation (with its list of transition colours). The operations work down this
 * tree: binding a document, copying, comparing, merging and taking over set values. Two
 * conventions run through them: -1, or the not-set colour, stands for a value that is open, and
 * the interior type decides whether the pattern or the gradation counts in a match. No real
 * document is needed, since the binding test compares pointers alone.
 */
#include <gtest/gtest.h>

#include "objectmodel/attributes/Interior.h"

namespace {

struct FakeDocumentForInterior {};

// The result is an address to store and compare. It must not be dereferenced, because there is no
// CDravDoc behind it.
CDravDoc* FakeDocument(FakeDocumentForInterior* document) {
  return reinterpret_cast<CDravDoc*>(document);
}

TEST(InteriorTest, NewObjectsHaveTheirDefaults) {
  CInterior interior;
  EXPECT_EQ(interior.m_interiorType, 0);
  EXPECT_EQ(interior.m_fillStyle, 1);
  EXPECT_EQ(interior.m_displayFrame, 1);
  EXPECT_EQ(interior.m_arcFillMode, 1);
  const CPattern& pattern = interior.Pattern();
  EXPECT_EQ(pattern.m_color, 0u);
  EXPECT_EQ(pattern.m_backgroundColor, 16777215u);
  EXPECT_EQ(pattern.m_patternStyle, 4);
  EXPECT_EQ(pattern.m_transparent, 0);
  EXPECT_EQ(pattern.m_pOwner, &interior);
  EXPECT_EQ(pattern.UserPattern().m_flags, 0);
  const CGradation& gradation = interior.Gradation();
  EXPECT_EQ(gradation.m_borderColor, 16777215u);
  EXPECT_EQ(gradation.m_centerColor, 65535u);
  EXPECT_EQ(gradation.m_gradationType, 1);
  EXPECT_EQ(gradation.m_centerX, 0);
  EXPECT_EQ(gradation.m_slantAngle, 0);
  EXPECT_EQ(gradation.m_pOwner, &interior);
  EXPECT_EQ(gradation.GetTransitionCount(), 0);
}

TEST(InteriorTest, SetDocumentBindsTheWholeTree) {
  FakeDocumentForInterior fake;
  CInterior* interior = CreateInteriorObject(FakeDocument(&fake));
  EXPECT_EQ(interior->m_pDocument, FakeDocument(&fake));
  EXPECT_EQ(interior->Pattern().m_pDocument, FakeDocument(&fake));
  EXPECT_EQ(interior->Pattern().UserPattern().m_pDocument, FakeDocument(&fake));
  EXPECT_EQ(interior->Gradation().m_pDocument, FakeDocument(&fake));
  EXPECT_EQ(interior->Gradation().TransitionColors().m_pDocument, FakeDocument(&fake));
  // The created object is reference counted, so it is given back by a release and not by delete.
  interior->ExternalRelease();
}

TEST(InteriorTest, AddingAPositionTwiceKeepsOneEntryAndAFullListTakesNoMore) {
  CGradation gradation;
  CTransitionColors& colours = gradation.TransitionColors();
  EXPECT_EQ(colours.Add(50, 255), 0);
  // A repeated position also answers 0, but the first colour stays: 255 and not 7.
  EXPECT_EQ(colours.Add(50, 7), 0);
  ASSERT_EQ(gradation.GetTransitionCount(), 1);
  EXPECT_EQ(gradation.m_colorList[0].color, 255u);
  EXPECT_EQ(colours.m_lastCount, 1);
  // Position 50 is already there, so the loop adds 98 entries to the one and ends at 99.
  for (int16_t p = 1; p <= 99; ++p) colours.Add(p, p);
  EXPECT_EQ(gradation.GetTransitionCount(), 99);
  // Position 1 is in the list, yet the answer is -1 and not 0: a full list refuses before it looks
  // for duplicates.
  EXPECT_EQ(colours.Add(1, 1), -1);
}

TEST(InteriorTest, DeleteTakesA1BasedIndex) {
  CGradation gradation;
  CTransitionColors& colours = gradation.TransitionColors();
  colours.Add(10, 1);
  colours.Add(20, 2);
  // With two entries the valid indexes are 1 and 2, so 0 and 3 lie just outside on either side.
  EXPECT_FALSE(colours.Delete(0));
  EXPECT_FALSE(colours.Delete(3));
  ASSERT_TRUE(colours.Delete(1));
  ASSERT_EQ(gradation.GetTransitionCount(), 1);
  EXPECT_EQ(gradation.m_colorList[0].position, 20);
  EXPECT_EQ(colours.m_lastCount, 1);
}

TEST(InteriorTest, CopyingAGradationLeavesTheEndsOutOfItsList) {
  CGradation source, copy;
  // Positions 0 and 100 are the ends of the gradation, so of these three entries the copy keeps
  // just the one at 40.
  source.m_colorList = {{0, 1}, {40, 2}, {100, 3}};
  source.m_slantAngle = 30;
  source.m_centerColor = 0x123456;
  copy.CopyFrom(&source);
  ASSERT_EQ(copy.GetTransitionCount(), 1);
  EXPECT_EQ(copy.m_colorList[0].position, 40);
  EXPECT_EQ(copy.m_slantAngle, 30);
  EXPECT_EQ(copy.m_centerColor, 0x123456u);
  // A null source leaves the object as it is.
  copy.CopyFrom(nullptr);
  EXPECT_EQ(copy.m_slantAngle, 30);
}

TEST(InteriorTest, MergeOfInteriorsDifferingInTheSlantKeepsTheGradationColours) {
  CInterior a, b;
  a.Gradation().m_colorList = b.Gradation().m_colorList = {{30, 5}};
  b.Gradation().m_slantAngle = 45;
  // The centre, the type and the slant are merged as one group: the slants 0 and 45 differ, so all
  // four values become -1 although the other three agree. The colours form a second group, which
  // is still common, and that makes the answer true.
  EXPECT_TRUE(a.MergeWith(b));
  const CGradation& merged = a.Gradation();
  EXPECT_EQ(merged.m_centerX, -1);
  EXPECT_EQ(merged.m_centerY, -1);
  EXPECT_EQ(merged.m_gradationType, -1);
  EXPECT_EQ(merged.m_slantAngle, -1);
  EXPECT_EQ(merged.m_centerColor, 65535u);
  EXPECT_EQ(merged.GetTransitionCount(), 1);
  EXPECT_EQ(a.m_fillStyle, 1);

  CGradation c, d;
  c.m_slantAngle = 10;
  d.m_centerColor = 1;
  // Here both groups differ, the slant with 10 against 0 and the centre colour with 65535 against
  // 1, so nothing is left to share and the answer is false.
  EXPECT_FALSE(c.MergeWith(d));
  EXPECT_EQ(c.m_centerColor, CGradation::kNotSetColor);
}

TEST(InteriorTest, MatchesComparesThePartOfTheInteriorsType) {
  CInterior subject, criteria;
  // A -1 in the criteria accepts any value. The type is open here, so the subject's own type picks
  // the part to compare: 1 the pattern, 2 the gradation. The slant of 90 therefore matters for
  // type 2 and is passed over for type 1.
  criteria.m_interiorType = -1;
  criteria.Gradation().m_slantAngle = 90;
  subject.m_interiorType = 1;
  EXPECT_TRUE(subject.Matches(criteria));
  subject.m_interiorType = 2;
  EXPECT_FALSE(subject.Matches(criteria));
  criteria.Gradation().m_slantAngle = -1;
  criteria.Pattern().m_patternStyle = 9;
  EXPECT_TRUE(subject.Matches(criteria));
  subject.m_interiorType = 1;
  EXPECT_FALSE(subject.Matches(criteria));
  criteria.m_fillStyle = -1;
  criteria.Pattern().m_patternStyle = -1;
  criteria.m_interiorType = 1;
  EXPECT_TRUE(subject.Matches(criteria));
}

TEST(InteriorTest, UserPatternsDecidePatternStyleZero) {
  CPattern a, b;
  a.m_patternStyle = b.m_patternStyle = 0;
  // With style 0 the user pattern's bits take part in the comparison, so one differing byte makes
  // two otherwise equal patterns unequal.
  b.UserPattern().m_pattern24[5] = 0x80;
  EXPECT_FALSE(a.Equals(b));
  CPattern criteria;
  criteria.CopyFrom(b);
  EXPECT_TRUE(b.Matches(criteria));
  EXPECT_FALSE(a.Matches(criteria));
  EXPECT_TRUE(a.MergeWith(b));  // the colours are still common
  EXPECT_EQ(a.m_patternStyle, -1);
  // The presence flags are not compared.
  CUserPattern x, y;
  y.m_flags = 0xF;
  EXPECT_TRUE(x.Equals(y));
}

TEST(InteriorTest, AssignSetValuesTakesOnlyWhatIsSet) {
  CInterior target, source;
  source.m_interiorType = -1;
  source.m_fillStyle = 2;
  // The not-set colour is skipped like a -1, so the target keeps its 0 below, while the background
  // colour is taken over.
  source.Pattern().m_color = CPattern::kNotSetColor;
  source.Pattern().m_backgroundColor = 0x00FF00;
  source.Pattern().m_patternStyle = 0;
  source.Pattern().UserPattern().m_flags = 1;
  source.Pattern().UserPattern().m_pattern8[0] = 0xFF;
  source.Gradation().m_centerX = -1;
  source.Gradation().m_centerY = 70;
  target.m_interiorType = 2;
  target.Gradation().m_centerX = 20;
  target.AssignSetValues(source);
  EXPECT_EQ(target.m_interiorType, 2);
  EXPECT_EQ(target.m_fillStyle, 2);
  EXPECT_EQ(target.Pattern().m_color, 0u);
  EXPECT_EQ(target.Pattern().m_backgroundColor, 0x00FF00u);
  EXPECT_EQ(target.Pattern().UserPattern().m_pattern8[0], 0xFF);
  EXPECT_EQ(target.Gradation().m_centerX, 20);
  EXPECT_EQ(target.Gradation().m_centerY, 70);
}

}  // namespace
