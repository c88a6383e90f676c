// Dot appearances and arrow styles by name: their checks, the update code
// of dot style 1, the pending attribute-change word and the record
// operations the selection uses.
#include <gtest/gtest.h>

#include "objectmodel/attributes/ArrowStyle.h"
#include "AttributeObjectCalls.h"
#include "objectmodel/attributes/DotAppearance.h"
#include "shell/DravEvents.h"

namespace attributecalls {
namespace {

// Style 1 puts this code in the document's queue and style 2 takes it out again.
constexpr uint32_t kDotStyleOneCode = 0x2020097;
constexpr int kAddArrowsInputMode = 56;

using DotAppearanceTest = AttributeObjectTest;
using ArrowStyleTest = AttributeObjectTest;

// A new object starts at style 2. The two refused puts run first, so the later checks can show
// that a refusal leaves both the stored style and the pending-change word as they were.
TEST_F(DotAppearanceTest, DotStyleZeroIsRefusedOnePostsTheUpdateCodeTwoWithdrawsIt) {
  ObjectRef dots = ObjectOf(u"DotAppearance");
  ASSERT_TRUE(dots);
  EXPECT_EQ(GetLong(dots.get(), u"DotStyle"), 2);
  std::u16string description;
  EXPECT_EQ(PutError(dots.get(), u"DotStyle", S(0), &description), kInvalidPropertyValue);
  EXPECT_EQ(description, u"Invalid property value.");
  EXPECT_EQ(GetLong(dots.get(), u"DotStyle"), 2);
  EXPECT_EQ(PutError(dots.get(), u"weight", S(0)), kInvalidPropertyValue);
  EXPECT_EQ(doc->GetPendingAttributeChanges(), 0u);

  Put(dots.get(), u"DotStyle", S(1));
  EXPECT_TRUE(doc->GetCodeQueue().Contains(kDotStyleOneCode));
  // Taking the word also empties it, so 0x40 here belongs to the put of style 1 alone.
  EXPECT_EQ(doc->TakePendingAttributeChanges(), 0x40u);
  Put(dots.get(), u"DotStyle", S(2));
  EXPECT_FALSE(doc->GetCodeQueue().Contains(kDotStyleOneCode));
}

TEST_F(DotAppearanceTest, EachChangedValueSetsItsOwnFlag) {
  ObjectRef dots = ObjectOf(u"DotAppearance");
  struct Case {
    const char16_t* name;
    Value value;
    uint32_t flag;
  };
  // Each value has to differ from what a new object holds, or no flag would be set; style 9, for
  // instance, differs from the default 2.
  const Case cases[] = {
      {u"Color", L(255), 0x20}, {u"DotStyle", S(9), 0x40}, {u"weight", S(4), 0x80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(membercalls::Narrow(c.name));
    Put(dots.get(), c.name, c.value);
    EXPECT_EQ(doc->TakePendingAttributeChanges(), c.flag);
    // The same value put again is no change: the word was emptied by the take above and stays 0.
    Put(dots.get(), c.name, c.value);
    EXPECT_EQ(doc->TakePendingAttributeChanges(), 0u);
  }
}

TEST(DotAppearanceRecordTest, MergeAndSetValues) {
  CDotAppearance a, b;
  b.m_weight = 3;
  // The records differ in weight alone. That field becomes kNotSet, the equal ones keep their
  // value, and the merge reports that something common is left.
  EXPECT_TRUE(a.MergeWith(b));
  EXPECT_EQ(a.m_weight, CDotAppearance::kNotSet);
  EXPECT_EQ(a.m_dotStyle, 2);
  b.m_color = 5;
  b.m_dotStyle = 7;
  // Colour and style now differ too and the weight is already not set, so no common value remains
  // and the merge answers false.
  EXPECT_FALSE(a.MergeWith(b));

  CDotAppearance target;
  target.AssignSetValues(a);  // nothing set: nothing taken
  EXPECT_EQ(target.m_dotStyle, 2);
  target.AssignSetValues(b);
  EXPECT_EQ(target.m_dotStyle, 7);
  EXPECT_EQ(target.m_color, 5u);
}

TEST_F(ArrowStyleTest, TheSecondHeadAngleIsBoundedByTheStyleAndTheFirstAngle) {
  ObjectRef arrows = ObjectOf(u"ArrowStyle");
  ASSERT_TRUE(arrows);
  struct Case {
    int16_t headStyle;
    double angle1;
    double angle2;
    bool accepted;
  };
  // The lower bounds noted for style 2 fit half the first angle plus 1: 45 gives 23.5, 60 gives
  // 31, 180 gives 91. For 10 that would be 6, but the fixed floor of 10 applies.
  const Case cases[] = {
      {2, 45.0, 30.0, true},    // at least 23.5
      {2, 60.0, 30.0, false},   // at least 31
      {2, 10.0, 5.0, false},    // below 10
      {2, 10.0, 150.5, false},  // above 150
      {1, 45.0, 5.0, true},     // style 1 bounds only a straight first angle
      {1, 180.0, 179.0, true}, {2, 180.0, 90.5, false},  // at least 91
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.headStyle << " " << c.angle1 << " " << c.angle2);
    Put(arrows.get(), u"HeadStyle", S(c.headStyle));
    Put(arrows.get(), u"HeadAngle1", D(c.angle1));
    // Puts a known value in place for a refusal to fall back on. Style 2 uses 140, since 90 would
    // itself be refused under a first angle of 180, where at least 91 is needed.
    Put(arrows.get(), u"HeadAngle2", D(90.0 + (c.headStyle == 1 ? 0 : 50.0)));
    const int32_t error = PutError(arrows.get(), u"HeadAngle2", D(c.angle2));
    EXPECT_EQ(error, c.accepted ? 0 : kInvalidPropertyValue);
    EXPECT_DOUBLE_EQ(GetReal(arrows.get(), u"HeadAngle2"),
                     c.accepted ? c.angle2 : 90.0 + (c.headStyle == 1 ? 0 : 50.0));
  }
}

TEST_F(ArrowStyleTest, DotSizeKeepsTenthsAndOnlyTheArrowSideSetsAFlag) {
  ObjectRef arrows = ObjectOf(u"ArrowStyle");
  EXPECT_DOUBLE_EQ(GetReal(arrows.get(), u"DotSize"), 1.0);
  Put(arrows.get(), u"DotSize", D(0.25));
  EXPECT_DOUBLE_EQ(GetReal(arrows.get(), u"DotSize"), 0.2);
  Put(arrows.get(), u"HeadLength", D(7.5));
  Put(arrows.get(), u"ArrowInsWay", S(3));
  EXPECT_EQ(GetLong(arrows.get(), u"ArrowInsWay"), 3);
  // Read before ArrowSide is put, so the zero covers the dot size, head length and ArrowInsWay
  // puts together.
  EXPECT_EQ(doc->TakePendingAttributeChanges(), 0u);
  Put(arrows.get(), u"ArrowSide", S(4));
  EXPECT_EQ(doc->TakePendingAttributeChanges(), 0x08u);
}

TEST_F(ArrowStyleTest, AHeadStyleInTheAddArrowsModeGuidesTheUser) {
  ObjectRef arrows = ObjectOf(u"ArrowStyle");
  Put(arrows.get(), u"HeadStyle", S(5));
  EXPECT_FALSE(sink->Fired(kEventOperationGuidance));
  doc->SetInputMode(kAddArrowsInputMode);
  // Style 5 is already stored from the put above, so the first pass shows that the event fires for
  // an unchanged style as well.
  for (int16_t style : {5, 2}) {
    sink->events.clear();
    Put(arrows.get(), u"HeadStyle", S(style));
    ASSERT_TRUE(sink->Fired(kEventOperationGuidance));
    for (const auto& e : sink->events) {
      if (e.id == kEventOperationGuidance) EXPECT_EQ(e.first, style == 5 ? 0 : 61);
    }
  }
}

}  // namespace
}  // namespace attributecalls
