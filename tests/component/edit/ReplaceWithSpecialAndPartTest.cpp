// Selected figures replaced through the host's requests by special figures
// (ReplaceWithFigure shapes 2, 3, 5, 6 and 10 to 20) and by the figures of
// a part the host put on the work page set's first page.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "DocumentAccessFixture.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "figures/SpecialFigureFactory.h"

namespace {

using edittest::Box;
using edittest::Bytes;

class ReplaceWithSpecialAndPartTest : public edittest::DocumentAccessTest {
 protected:
  // Puts the part's figures on the work page set's first page.
  void TransferPart(const std::vector<Bytes>& figures) {
    shared::PageSetRecord work = doc->GetWorkPageSet();
    for (const Bytes& figure : figures) {
      ASSERT_EQ(doc->AppendFigureTo(&work, 1, const_cast<uint8_t*>(figure.data())), 1);
    }
  }
};

// Shapes and what they become: the special-figure kind the composite
// stores, its frame the target's extent; or for the rhombus and the stars
// (outline style) the corners of the one closed polyline they are kept
// as, within the extent.
TEST_F(ReplaceWithSpecialAndPartTest, EachSpecialShapeReplacesTheFigureInItsExtent) {
  struct Case {
    int shape;
    uint16_t kind;
    size_t polylinePoints;
  };
  const Case cases[] = {
      {2, 1, 0},   {3, 2, 0},   {5, 3, 0},   {6, 0, 5},   {10, 4, 0},
      {14, 6, 0},  {11, 0, 11}, {12, 0, 13}, {13, 0, 17}, {15, 18, 0},
      {16, 17, 0}, {17, 19, 0}, {18, 20, 0}, {19, 21, 0}, {20, 22, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    ClearPage();
    Append(Box(0, 0, 500, 500));
    const int n = Append(seltest::OnPlane(Box(2000, 1000, 4000, 2000), 5));
    Append(Box(0, 0, 500, 500));
    const Bytes after = RecordAt(2);
    SelectCurrent({n});
    ASSERT_EQ(Raised([&] { access->ReplaceWithFigure(0, c.shape); }), 0u);
    ASSERT_EQ(Count(), 3);
    const Bytes r = RecordAt(n);
    EXPECT_EQ(r[figures::kPlaneAt], 5);
    EXPECT_EQ(RecordAt(2), after);
    if (c.polylinePoints) {
      ASSERT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Polyline);
      EXPECT_EQ(figtest::PointsOf(r.data()).size(), c.polylinePoints);
      const edittest::StoredExtent e = HeaderExtent(page, n);
      EXPECT_GE(e.left, 2000);
      EXPECT_GE(e.top, 1000);
      EXPECT_LE(e.right, 4000);
      EXPECT_LE(e.bottom, 2000);
    } else {
      ASSERT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Composite);
      EXPECT_EQ(r[figures::kCompositeSubtypeAt], figures::kSpecialFigure);
      EXPECT_EQ(GetCompositeFigureType(r.data()), c.kind);
      EXPECT_EQ(shared::ReadU16LE(r.data() + figures::kKindWordAt) & 0x0300, 0);
      const std::unique_ptr<CSpecialFigure> special =
          CSpecialFigureFactory(doc).CreateFromRecord(r.data());
      ASSERT_NE(special, nullptr);
      const FDMRECT frame = special->GetFrame();
      EXPECT_EQ((edittest::StoredExtent{frame.left, frame.top, frame.right, frame.bottom}),
                (edittest::StoredExtent{2000, 1000, 4000, 2000}));
    }
    EXPECT_EQ(Manager()->GetHistoryCount(), 1);
    EXPECT_EQ(Manager()->GetMainList()->GetUndoHead()->GetCategory(), 49);
  }
}

// The part (two boxes over 0..2000 x 0..1000) scaled into a square target:
// with option 1 keeping its aspect, centred; with option 0 stretched.
TEST_F(ReplaceWithSpecialAndPartTest, APartsFiguresReplaceEachTargetScaledIntoItsExtent) {
  TransferPart({Box(0, 0, 1000, 500), Box(1000, 500, 2000, 1000)});
  struct Case {
    LONG option;
    edittest::StoredExtent first, second;
  };
  const Case cases[] = {
      {1, {5000, 5250, 5500, 5500}, {5500, 5500, 6000, 5750}},
      {0, {5000, 5000, 5500, 5500}, {5500, 5500, 6000, 6000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    ClearPage();
    Append(Box(0, 0, 100, 100));
    Append(seltest::OnPlane(Box(5000, 5000, 6000, 6000), 2));
    Append(Box(0, 0, 100, 100));
    Append(seltest::OnPlane(Box(5000, 5000, 6000, 6000), 4));
    Append(Box(0, 0, 100, 100));
    const std::vector<Bytes> before = PageRecords(page);
    SelectCurrent({1, 3});
    ASSERT_EQ(Raised([&] { access->ReplaceWithPart(0, c.option); }), 0u);
    ASSERT_EQ(Count(), 7);
    const int pieces[][2] = {{1, 2}, {4, 5}};
    const uint8_t planes[] = {2, 4};
    for (int t = 0; t < 2; ++t) {
      EXPECT_EQ(HeaderExtent(page, pieces[t][0]), c.first) << t;
      EXPECT_EQ(HeaderExtent(page, pieces[t][1]), c.second) << t;
      EXPECT_EQ(RecordAt(pieces[t][0])[figures::kPlaneAt], planes[t]);
      EXPECT_EQ(RecordAt(pieces[t][1])[figures::kPlaneAt], planes[t]);
    }
    EXPECT_EQ(RecordAt(3), before[2]);
    EXPECT_EQ(RecordAt(6), before[4]);
    std::vector<int> selected = Current();
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(Manager()->GetMainList()->GetUndoHead()->GetCategory(), 49);
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before);
  }
}

TEST_F(ReplaceWithSpecialAndPartTest, AnEmptyPartChangesNothing) {
  const int n = Append(Box(0, 0, 1000, 1000));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({n});
  EXPECT_EQ(Raised([&] { access->ReplaceWithPart(0, 1); }), 0x2020BC2u);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(Manager()->GetHistoryCount(), 0);
}

}  // namespace
