// Fills of several outlines split into one fill per outline (component
// method 6057).
#include <gtest/gtest.h>

#include <vector>

#include "EditCommandFixture.h"
#include "bwfdm/FdmStore.h"
#include "figures/FigureRecord.h"
#include "figures/FillRecord.h"
#include "geometry/PlaneMasks.h"

namespace {

using edittest::Bytes;

// Splits fills through the component method and checks the pieces, their numbers and the selection
// left behind. The builders make fills whose outlines differ in their x position and whose colours
// tell one fill from another, so each piece can be traced to its source. Pieces take the place of
// their fill on the page or inside its composite, and figures above them move up. The remaining
// tests cover refusals, which must leave the page as it was, at the limits for figures on a page
// and children in a composite.
constexpr int16_t kSplitFill = 6057;

Bytes Square(int32_t x) {
  // The first point is repeated at the end and the polyline is marked closed, as an outline of a
  // fill.
  return seltest::Polyline({{x, 0}, {x + 100, 0}, {x + 100, 100}, {x, 100}, {x, 0}}, 1);
}

// A fill of n squares side by side in the colours.
Bytes ColouredFill(int n, uint32_t colour, uint32_t second, int32_t x = 0) {
  std::vector<Bytes> outlines;
  // Squares 100 wide stand 200 apart and so never touch. The first point of outline i lies at x +
  // 200 * i, which identifies it after the split.
  for (int i = 0; i < n; ++i) outlines.push_back(Square(x + 200 * i));
  Bytes fill = seltest::FillOfOutlines(outlines);
  shared::PutU32LE(fill.data() + figures::kFillColourAt, colour);
  shared::PutU32LE(fill.data() + figures::kFillSecondColourAt, second);
  return fill;
}

int Outlines(const Bytes& r) { return figtest::U16(r, figures::kFillOutlineCountAt); }

class SplitFillCommandTest : public edittest::EditCommandTest {
 protected:
  // The outline of a one-outline fill record.
  Bytes OnlyOutline(const Bytes& fill) {
    // Expectations are used here because a fatal assertion cannot leave a function that returns a
    // value. After a failure the caller goes on with whatever was copied.
    EXPECT_EQ(Outlines(fill), 1);
    std::vector<uint8_t> outline;
    EXPECT_TRUE(CopyContainerChild(doc->GetStore(), fill.data(), 0, &outline));
    return outline;
  }
};

TEST_F(SplitFillCommandTest, AFillOfThreeOutlinesBecomesThreeSelectedFillsOfItsColours) {
  Append(figtest::Line(0, 0, 100, 100));
  // The fill lies between two lines, at number 1, so the test sees both where the pieces go and
  // how the figure above them moves. Plane 3 must pass to each piece.
  const int n = Append(seltest::OnPlane(ColouredFill(3, 0x0000FF, 0x00FF00), 3));
  Append(figtest::Line(0, 500, 100, 600));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({n});
  ASSERT_EQ(EC(kSplitFill), 0);
  // Three figures less the fill plus its three pieces make five.
  ASSERT_EQ(Count(), 5);
  for (int k = 0; k < 3; ++k) {
    const Bytes piece = RecordAt(n + k);
    ASSERT_EQ(figures::RecordKindOf(piece.data()), shared::FigureKind::Fill);
    EXPECT_EQ(piece[figures::kPlaneAt], 3);
    EXPECT_EQ(shared::ReadU32LE(piece.data() + figures::kFillColourAt), 0x0000FFu);
    EXPECT_EQ(shared::ReadU32LE(piece.data() + figures::kFillSecondColourAt), 0x00FF00u);
    EXPECT_EQ(figtest::PointsOf(OnlyOutline(piece).data())[0].x, 200 * k);
  }
  // The upper line moves from 2 to 4, behind the pieces at 1, 2 and 3.
  EXPECT_EQ(RecordAt(4), before[2]);
  EXPECT_EQ(Current(), (std::vector<int>{1, 2, 3}));
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

// Splitting number 2 first gives 2, 3 and 4 and leaves the fill at 0 where it was. Splitting that
// one then moves the line to 2 and the earlier pieces to 3, 4 and 5. The selection must hold these
// final numbers.
TEST_F(SplitFillCommandTest, TwoFillsSplitFromTheHigherNumberDownAndEveryPieceIsSelected) {
  const int first = Append(ColouredFill(2, 0xFF0000, 0));
  Append(figtest::Line(0, 0, 100, 100));
  const int second = Append(ColouredFill(3, 0x00FF00, 0, 1000));
  SelectCurrent({first, second});
  ASSERT_EQ(EC(kSplitFill), 0);
  ASSERT_EQ(Count(), 6);
  // Indexed by figure number. Entry 2 is not read, since that number belongs to the line, whose
  // kind is checked below.
  const std::vector<uint32_t> colours{0xFF0000, 0xFF0000, 0, 0x00FF00, 0x00FF00, 0x00FF00};
  for (int i : {0, 1, 3, 4, 5}) {
    EXPECT_EQ(shared::ReadU32LE(RecordAt(i).data() + figures::kFillColourAt), colours[i]) << i;
  }
  EXPECT_EQ(figures::RecordKindOf(RecordAt(2).data()), shared::FigureKind::Line);
  EXPECT_EQ(Current(), (std::vector<int>{0, 1, 3, 4, 5}));
}

TEST_F(SplitFillCommandTest, ACompositeKeepsItsPlaceWithTheFillChildSplit) {
  const int n = Append(seltest::Composite(
      doc->GetStore(), 0, {figtest::Line(0, 0, 50, 0), ColouredFill(2, 0x123456, 0)}));
  SelectCurrent({n});
  ASSERT_EQ(EC(kSplitFill), 0);
  ASSERT_EQ(Count(), 1);
  const Bytes group = RecordAt(n);
  ASSERT_EQ(figures::RecordKindOf(group.data()), shared::FigureKind::Composite);
  // The line stays child 0 and the two pieces follow as children 1 and 2, so the page's own count
  // does not change.
  ASSERT_EQ(ContainerChildCount(group.data()), 3);
  for (int i : {1, 2}) {
    std::vector<uint8_t> child;
    ASSERT_TRUE(CopyContainerChild(doc->GetStore(), group.data(), i, &child));
    EXPECT_EQ(Outlines(child), 1);
    EXPECT_EQ(shared::ReadU32LE(child.data() + figures::kFillColourAt), 0x123456u);
  }
  EXPECT_EQ(Current(), std::vector<int>{n});
}

TEST_F(SplitFillCommandTest, NothingToSplitIsRefusedAndChangesNothing) {
  const int fill = Append(ColouredFill(1, 0xFF, 0));
  const int line = Append(figtest::Line(0, 0, 100, 100));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({fill, line});
  EXPECT_EQ(EC(kSplitFill), 0x2020CAD);
  EXPECT_EQ(PageRecords(page), before);
  // A refused split must not leave an empty undo step behind.
  EXPECT_EQ(Manager()->CanUndo(), 0);
}

TEST_F(SplitFillCommandTest, APageThatWouldPassThirtyThousandFiguresIsRefused) {
  // 234 lines doubled seven times give 234 * 128 = 29952, far quicker than appending each one.
  for (int i = 0; i < 234; ++i) Append(figtest::Line(i, 0, i + 10, 10));
  const FDMPAGESET set = ToStorePageSet(doc->GetPageSet());
  // Doubled seven times (29952) and topped up: 29998 figures and the fill.
  for (int i = 0; i < 7; ++i) ASSERT_NE(FdmCopyPlane(doc->GetStore(), &set, page, &set, page), 0);
  while (Count() < 29998) Append(figtest::Line(0, 0, 10, 10));
  const int n = Append(ColouredFill(3, 0xFF, 0));
  ASSERT_EQ(Count(), 29999);
  SelectCurrent({n});
  // The page itself is still within the limit, but the split would make 29999 - 1 + 3 = 30001
  // figures.
  EXPECT_EQ(EC(kSplitFill), 0x2020CAA);
  EXPECT_EQ(Count(), 29999);
}

// A selected composite is among the figures selected afterwards, also when
// it held nothing to split, at its number after the pieces below it.
TEST_F(SplitFillCommandTest, ASelectedCompositeStaysSelectedBesideThePieces) {
  Append(ColouredFill(3, 0x0000FF, 0x00FF00));
  const Bytes group =
      seltest::Composite(doc->GetStore(), figures::kPlainGroup,
                         {figtest::Line(0, 0, 100, 0), figtest::Line(0, 50, 100, 50)});
  Append(group);
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({0, 1});
  ASSERT_EQ(EC(kSplitFill), 0);
  ASSERT_EQ(Count(), 4);
  // The three pieces take 0 to 2, which moves the composite from 1 to 3.
  EXPECT_EQ(RecordAt(3), before[1]) << "the composite itself is unchanged";
  EXPECT_EQ(Current(), (std::vector<int>{0, 1, 2, 3}));
}

// A composite holds at most 200 children after the split: 197 lines and a
// fill of three outlines give 200, 198 lines and the fill are refused.
TEST_F(SplitFillCommandTest, ACompositeThatWouldPassTwoHundredChildrenIsRefused) {
  struct Case {
    int lines;
    uint32_t error;
  };
  for (const Case c : {Case{197, 0}, Case{198, 0x2020B3C}}) {
    SCOPED_TRACE(c.lines);
    // Each case needs an empty page, as the composite is selected and read at number 0.
    ClearPage();
    std::vector<Bytes> children;
    for (int i = 0; i < c.lines; ++i) children.push_back(figtest::Line(0, i, 10, i));
    children.push_back(ColouredFill(3, 0x0000FF, 0x00FF00));
    Bytes group = seltest::Composite(doc->GetStore(), figures::kPlainGroup, children);
    Append(group);
    const std::vector<Bytes> before = PageRecords(page);
    SelectCurrent({0});
    EXPECT_EQ(static_cast<uint32_t>(EC(kSplitFill)), c.error);
    if (c.error != 0) {
      // The refusal covers the whole composite: the fill child is not split in part.
      EXPECT_EQ(PageRecords(page), before);
      continue;
    }
    EXPECT_EQ(ContainerChildCount(RecordAt(0).data()), 200);
  }
}

}  // namespace
