// Drawing of composites (their parts in order, hidden parts left out) and
// of reference figures placed by pivot, scale and angle.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ViewTestSupport.h"

namespace fdmviewtest {

namespace {

class FdmDrawGroups : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    MakeSurface(200, 200);
    Place(-200, -200);
  }
  COLORREF AtDoc(int x, int y) {
    return surface_->At(FdmMapX(store_, view_, x), FdmMapY(store_, view_, y));
  }
};

TEST_F(FdmDrawGroups, PartsDrawInOrderAndHiddenPartsNot) {
  Rec hidden = Styled(fdmtest::Line(0, 1500, 1500, 1500), 0, 40, kGreen);
  hidden.bytes[1] = 0x10;  // display flag 0x1000: a generated part
  Rec group = Group({hidden, Fill({Square(0, 0, 1000, 1000)}, FillSetup{0, 0, 0, kRed, kBlack, {}}),
                     Fill({Square(500, 500, 1500, 1500)}, FillSetup{0, 0, 0, kBlue, kBlack, {}})});
  ASSERT_EQ(Draw(Refreshed(group)), 1);
  EXPECT_EQ(AtDoc(250, 250), kRed);
  EXPECT_EQ(AtDoc(750, 750), kBlue);  // the later part on top
  EXPECT_EQ(surface_->Count(kGreen), 0);
}

// Source 400 x 200 with its reference point at its centre (200, 100); scale
// 2048/1024 both ways and a quarter turn make it 400 wide and 800 high,
// centred on the reference point moved by (dx, dy).
TEST_F(FdmDrawGroups, AReferenceIsItsSourceScaledAndTurnedAboutItsPointAndMoved) {
  AddSource(Refreshed(Group({Styled(Square(0, 0, 400, 200), 0x0400, 0, kRed)}, 200, 100)));
  const int dx = 1000, dy = 500;
  ASSERT_EQ(Draw(Reference(0, dx, dy, 2048, 2048, 5760)), 1);
  RECT box = surface_->BoundsOf(kRed);
  EXPECT_NEAR(box.left, FdmMapX(store_, view_, 200 + dx - 200), 1);
  EXPECT_NEAR(box.right - 1, FdmMapX(store_, view_, 200 + dx + 200), 1);
  EXPECT_NEAR(box.top, FdmMapY(store_, view_, 100 + dy - 400), 1);
  EXPECT_NEAR(box.bottom - 1, FdmMapY(store_, view_, 100 + dy + 400), 1);
  // Unscaled and unturned, it is the source moved.
  MakeSurface(200, 200);
  ASSERT_EQ(Draw(Reference(0, dx, dy, 1024, 1024, 0)), 1);
  box = surface_->BoundsOf(kRed);
  EXPECT_EQ(box.left, FdmMapX(store_, view_, dx));
  EXPECT_EQ(box.top, FdmMapY(store_, view_, dy));
  EXPECT_EQ(box.right - 1, FdmMapX(store_, view_, 400 + dx));
}

// Line weights keep their size under a reference's scale.
TEST_F(FdmDrawGroups, AReferenceKeepsTheWeightsOfItsLines) {
  AddSource(Refreshed(Group({Styled(fdmtest::Line(0, 0, 400, 0), 0, 40, kRed)})));
  ASSERT_EQ(Draw(Reference(0, 0, 500, 3072, 3072, 0)), 1);
  RECT line = surface_->BoundsOf(kRed);
  EXPECT_EQ(line.bottom - line.top, FdmDocToDeviceLengthY(store_, view_, 40));
  EXPECT_NEAR(line.right - line.left, FdmDocToDeviceLengthX(store_, view_, 1200), 1);
}

TEST_F(FdmDrawGroups, AReferenceWithoutItsSourceDrawsNothing) {
  ASSERT_EQ(Draw(Reference(0, 0, 0, 1024, 1024, 0)), 1);
  AddSource(Refreshed(Group({Styled(Square(0, 0, 400, 200), 0x0400, 0, kRed)})));
  ASSERT_EQ(Draw(Reference(1, 0, 0, 1024, 1024, 0)), 1);
  EXPECT_EQ(surface_->Count(kWhite), 200 * 200);
  // A source that is no group is no source either.
  AddSource(Styled(fdmtest::Line(0, 0, 400, 0), 0, 0, kRed));
  ASSERT_EQ(Draw(Reference(1, 0, 0, 1024, 1024, 0)), 1);
  EXPECT_EQ(surface_->Count(kWhite), 200 * 200);
}

// Sources come from files: one that refers to itself, or a chain of
// sources each drawing the next many times, must not multiply the drawing
// without bound. A source on the way to itself draws nothing more (each
// of its copies would lie 100 units further right).
TEST_F(FdmDrawGroups, SourcesThatReferToThemselvesDrawOnce) {
  Rec self = Reference(0, 100, 0, 1024, 1024, 0);
  AddSource(Refreshed(Group({Styled(Square(0, 0, 400, 200), 0x0400, 0, kRed), self, self, self,
                             self, self, self, self, self})));
  ASSERT_EQ(Draw(Reference(0, 0, 0, 1024, 1024, 0)), 1);
  RECT box = surface_->BoundsOf(kRed);
  EXPECT_EQ(box.left, FdmMapX(store_, view_, 0));
  EXPECT_EQ(box.right - 1, FdmMapX(store_, view_, 400));
}

// Sources 1 to 16 each draw the next eight times, the last a square: the
// square would be drawn 8^15 times; the drawing stops at its limit and the
// call still ends.
TEST_F(FdmDrawGroups, ChainsOfSourcesStopAtTheirLimit) {
  AddSource(Refreshed(Group({Styled(Square(0, 0, 400, 200), 0x0400, 0, kRed)})));
  for (uint16_t n = 1; n < 16; ++n) {
    Rec next = Reference(uint16_t(n - 1), 0, 0, 1024, 1024, 0);
    AddSource(Refreshed(Group({next, next, next, next, next, next, next, next})));
  }
  ASSERT_EQ(Draw(Reference(15, 0, 0, 1024, 1024, 0)), 1);
  EXPECT_GT(surface_->Count(kRed), 0);
}

}  // namespace

}  // namespace fdmviewtest
