// The grid setup of an edit window by name: lengths in millimetres (40
// internal units each), comparisons before redrawing, the origin as a
// point.
#include <gtest/gtest.h>

#include "EditWindowsFixture.h"
#include "FakeScriptObject.h"

namespace panecalls {
namespace {

class GridSetupTest : public EditWindowsTest {
 protected:
  void SetUp() override {
    EditWindowsTest::SetUp();
    window = Current();
    ASSERT_TRUE(window);
    grid = GridOf(window);
    ASSERT_TRUE(grid);
    ASSERT_EQ(doc->GetUnitScaleX(), 40);
  }
  void ReleaseObjects() override {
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
  const Case cases[] = {
      {u"IntervalX", 5, 200},         {u"IntervalX", 0.01, 0},          {u"IntervalY", 2.5, 100},
      {u"OriginalPointX", 0.0125, 1}, {u"OriginalPointX", -0.0125, -1}, {u"OriginalPointY", 3, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Put(grid.get(), c.member, Real(c.value));
    const std::u16string member(c.member);
    const int32_t stored = member == u"IntervalX"        ? activePane->GetGridInterval().cx
                           : member == u"IntervalY"      ? activePane->GetGridInterval().cy
                           : member == u"OriginalPointX" ? activePane->GetGridOrigin().x
                                                         : activePane->GetGridOrigin().y;
    EXPECT_EQ(stored, c.stored);
    EXPECT_DOUBLE_EQ(GetReal(grid.get(), c.member), c.stored * 0.025);
  }
}

TEST_F(GridSetupTest, AnUnchangedColourDoesNotRedrawButAnOriginAlwaysDoes) {
  const int32_t colour = GetLong(grid.get(), u"Color");
  Validate(activePane);
  Put(grid.get(), u"Color", Long(colour));
  EXPECT_FALSE(NeedsRepaint(activePane));
  Put(grid.get(), u"Color", Long(0x0000FF));
  EXPECT_TRUE(NeedsRepaint(activePane));
  EXPECT_EQ(activePane->GetGridColor(), 0x0000FFu);

  const double origin = GetReal(grid.get(), u"OriginalPointX");
  Validate(activePane);
  Put(grid.get(), u"OriginalPointX", Real(origin));
  EXPECT_TRUE(NeedsRepaint(activePane));
}

TEST_F(GridSetupTest, OriginalPointTakesOnlyAPointValue) {
  testsupport::HostCallsObject point;
  point.members = {{u"IsRelative", 1}, {u"X", 2}, {u"Y", 3}};
  point.values = {{1, 0}, {2, 1}, {3, 2.5}};
  constexpr uint32_t kPointObjectTag = 0x00880011;
  constexpr uint32_t kPlainObjectTag = 0x00880010;
  const POINT before = activePane->GetGridOrigin();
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
  EXPECT_EQ(parent.Owner<CEditWindow>(), window.Owner<CEditWindow>());
}

}  // namespace
}  // namespace panecalls
