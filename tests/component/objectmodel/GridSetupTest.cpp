// The grid setup of an edit window by name: lengths in millimetres (40
// internal units each), comparisons before redrawing, the origin as a
// point.
#include <gtest/gtest.h>

#include "EditWindowsFixture.h"
#include "FakeScriptObject.h"

namespace panecalls {
namespace {

// Drives an edit window's grid object through its members by name and checks what the active pane
// then stores, and whether a put asks for a repaint. The fixture takes the current window and its
// grid object before each test. Tests write with Put, PutValue or Call and read back from
// activePane, through the same member, or both. Those about repainting call Validate first, so
// that NeedsRepaint answers for the put that follows and not for earlier work.
class GridSetupTest : public EditWindowsTest {
 protected:
  void SetUp() override {
    EditWindowsTest::SetUp();
    window = Current();
    ASSERT_TRUE(window);
    grid = GridOf(window);
    ASSERT_TRUE(grid);
    // The expected figures below hold only at 40 units to the millimetre; with another scale the
    // test stops here instead of failing on each value.
    ASSERT_EQ(doc->GetUnitScaleX(), 40);
  }
  void ReleaseObjects() override {
    // The references go in the reverse order of their taking, and both before the base fixture
    // releases its own objects.
    grid = ObjectRef();
    window = ObjectRef();
    EditWindowsTest::ReleaseObjects();
  }

  ObjectRef window;
  ObjectRef grid;
};

TEST_F(GridSetupTest, IntervalsAreTruncatedAndOriginsRounded) {
  struct Case {
    const char16_t* member;
    double value;
    int32_t stored;
  };
  // 0.01 mm is 0.4 units and is stored as 0. An origin of 0.0125 mm is 0.5 units and becomes 1,
  // and -0.0125 becomes -1: halves round away from zero, where truncation would give 0 for both.
  const Case cases[] = {
      {u"IntervalX", 5, 200},         {u"IntervalX", 0.01, 0},          {u"IntervalY", 2.5, 100},
      {u"OriginalPointX", 0.0125, 1}, {u"OriginalPointX", -0.0125, -1}, {u"OriginalPointY", 3, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Put(grid.get(), c.member, Real(c.value));
    const std::u16string member(c.member);
    // The last branch takes any other name as OriginalPointY, so a case for a new member needs a
    // branch of its own.
    const int32_t stored = member == u"IntervalX"        ? activePane->GetGridInterval().cx
                           : member == u"IntervalY"      ? activePane->GetGridInterval().cy
                           : member == u"OriginalPointX" ? activePane->GetGridOrigin().x
                                                         : activePane->GetGridOrigin().y;
    EXPECT_EQ(stored, c.stored);
    // The member reads from the stored whole units, not from the number put: 0.025 is 1/40, so an
    // origin put as 0.0125 reads back as 0.025.
    EXPECT_DOUBLE_EQ(GetReal(grid.get(), c.member), c.stored * 0.025);
  }
}

TEST_F(GridSetupTest, AnUnchangedColourDoesNotRedrawButAnOriginAlwaysDoes) {
  const int32_t colour = GetLong(grid.get(), u"Color");
  Validate(activePane);
  Put(grid.get(), u"Color", Long(colour));
  EXPECT_FALSE(NeedsRepaint(activePane));
  // This counts as a change only while the pane's starting colour is something other than
  // 0x0000FF.
  Put(grid.get(), u"Color", Long(0x0000FF));
  EXPECT_TRUE(NeedsRepaint(activePane));
  EXPECT_EQ(activePane->GetGridColor(), 0x0000FFu);

  const double origin = GetReal(grid.get(), u"OriginalPointX");
  Validate(activePane);
  Put(grid.get(), u"OriginalPointX", Real(origin));
  EXPECT_TRUE(NeedsRepaint(activePane));
}

// Every setter but the origin's compares first: a new value repaints the
// pane, the value the member reads put back leaves it unpainted.
TEST_F(GridSetupTest, EachSetterRepaintsOnlyOnAChange) {
  // Each value in other has to differ from what the pane starts with, or the first put would be no
  // change and the repaint check would fail.
  const struct {
    const char16_t* member;
    ScriptValue other;
    bool repaintsUnchanged;
  } cases[] = {
      {u"DivideColor", Long(0x00FF00), false}, {u"AutoColor", Bool(true), false},
      {u"Pattern", Short(2), false},           {u"SnapMode", Bool(true), false},
      {u"IntervalX", Real(7), false},          {u"IntervalY", Real(7), false},
      {u"SnapDivideX", Short(4), false},       {u"SnapDivideY", Short(4), false},
      {u"OriginalPointY", Real(2), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.member, c.member + std::char_traits<char16_t>::length(c.member)));
    Validate(activePane);
    ASSERT_EQ(PutValue(grid.get(), c.member, c.other), 0);
    EXPECT_TRUE(NeedsRepaint(activePane));
    OwnedScriptValue current;
    ASSERT_EQ(Get(grid.get(), c.member, &current), 0);
    EXPECT_DOUBLE_EQ(current.ToReal(), c.other.ToReal());
    Validate(activePane);
    ASSERT_EQ(PutValue(grid.get(), c.member, current), 0);
    EXPECT_EQ(NeedsRepaint(activePane), c.repaintsUnchanged);
  }
}

// Values outside the members' ranges are refused before they reach the
// pane.
TEST_F(GridSetupTest, ValuesOutsideTheRangesAreRefused) {
  // 16777216 is 0x1000000, one above the largest 24-bit colour. Pattern is refused at 0 and 4,
  // while 2 and 3 are taken in other tests.
  const struct {
    const char16_t* member;
    ScriptValue value;
  } cases[] = {{u"Color", Long(16777216)}, {u"DivideColor", Long(-1)},  {u"Pattern", Short(4)},
               {u"Pattern", Short(0)},     {u"SnapDivideX", Short(11)}, {u"SnapDivideY", Short(0)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.member, c.member + std::char_traits<char16_t>::length(c.member)));
    OwnedScriptValue before;
    ASSERT_EQ(Get(grid.get(), c.member, &before), 0);
    EXPECT_NE(PutValue(grid.get(), c.member, c.value), 0);
    EXPECT_EQ(GetLong(grid.get(), c.member), before.ToLong());
  }
}

TEST_F(GridSetupTest, OriginalPointTakesOnlyAPointValue) {
  testsupport::HostCallsObject point;
  point.members = {{u"IsRelative", 1}, {u"X", 2}, {u"Y", 3}};
  // Values are keyed by the numbers given to the names above, so X is 1 mm and Y 2.5 mm, which
  // makes 40 and 100 units.
  point.values = {{1, 0}, {2, 1}, {3, 2.5}};
  constexpr uint32_t kPointObjectTag = 0x00880011;
  constexpr uint32_t kPlainObjectTag = 0x00880010;
  const POINT before = activePane->GetGridOrigin();
  // The plain tag goes first, while the origin is still the one in before; the point tag moves it.
  // Both carry the same object, so the tag alone decides.
  for (uint32_t tag : {kPlainObjectTag, kPointObjectTag}) {
    SCOPED_TRACE(tag);
    ScriptValue value;
    value.tag = tag;
    value.payload.object = &point;
    OwnedScriptValue none;
    Call(grid.get(), u"OriginalPoint", kSprInvokePut, {value}, &none);
    const POINT stored = activePane->GetGridOrigin();
    if (tag == kPlainObjectTag) {
      EXPECT_EQ(stored.x, before.x);
      EXPECT_EQ(stored.y, before.y);
    } else {
      EXPECT_EQ(stored.x, 40);
      EXPECT_EQ(stored.y, 100);
    }
  }
}

TEST_F(GridSetupTest, SnapDivisionsAndSwitchesReachThePane) {
  Put(grid.get(), u"SnapDivideX", Short(5));
  Put(grid.get(), u"SnapDivideY", Short(3));
  EXPECT_EQ(activePane->GetSnapDivideX(), 5);
  EXPECT_EQ(activePane->GetSnapDivideY(), 3);
  Put(grid.get(), u"SnapMode", Bool(true));
  EXPECT_EQ(activePane->GetSnapMode(), 1);
  Put(grid.get(), u"Pattern", Short(3));
  EXPECT_EQ(activePane->GetGridPattern(), 3);
}

TEST_F(GridSetupTest, ParentIsTheEditWindowThatMadeIt) {
  const ObjectRef parent = CallForObject(grid.get(), u"Parent", {}, kSprInvokeGet);
  ASSERT_TRUE(parent);
  // Compares the windows behind the two references, not the references themselves.
  EXPECT_EQ(parent.Owner<CEditWindow>(), window.Owner<CEditWindow>());
}

}  // namespace
}  // namespace panecalls
