// The selection model: figures added by number through the figure store,
// the counters by kind code, the regions, point limits, contexts, the
// whole-selection operations and the sub-selections.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "AppFixture.h"
#include "SelectionFixture.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "geometry/PlaneMasks.h"
#include "interaction/SelectionRecordReader.h"
#include "interaction/SelectionSlot.h"
#include "shared/ByteOrder.h"
#include "view/EditPane.h"

namespace {

using seltest::Bytes;
namespace counter = selection_counter;

struct ReleaseSelectionDoc {
  void operator()(CDravDoc* doc) const { doc->InternalRelease(); }
};

class SelectionModelTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    doc.reset(new CDravDoc);
    doc->InitializeData();
    page = static_cast<int16_t>(doc->GetFirstPageIndex());
    selection = std::make_unique<CSelection>(doc.get());
    selection->InitForPage(page);
  }
  void TearDown() override {
    selection.reset();
    doc.reset();
    AppTest::TearDown();
  }
  int Append(const Bytes& record) {
    EXPECT_EQ(doc->AppendFigure(page, const_cast<uint8_t*>(record.data())), 1);
    return doc->GetFigureCount(page) - 1;
  }
  // Cuts the length field (u16 at byte 4) of the stored record equal to
  // record down behind the store's back, its entry left as it was.
  void CutLengthField(const Bytes& record, uint16_t length) {
    const uint32_t entries = doc->GetPageSet().blocks[1];
    std::vector<uint8_t> block(MiscBlockSize(entries));
    ASSERT_EQ(MiscBlockRead(entries, 0, static_cast<uint32_t>(block.size()), block.data()),
              block.size());
    auto found = std::search(block.begin(), block.end(), record.begin(), record.end());
    ASSERT_NE(found, block.end());
    uint8_t shortLength[2];
    shared::PutU16LE(shortLength, length);
    ASSERT_EQ(MiscBlockOverwrite(entries, static_cast<uint32_t>(found - block.begin()) + 4, 2,
                                 shortLength),
              2u);
  }
  std::map<int, int> NonZeroCounters() {
    std::map<int, int> counters;
    for (int code = 0; code < counter::kCount; ++code) {
      if (selection->CountKind(code)) counters[code] = selection->CountKind(code);
    }
    return counters;
  }

  std::unique_ptr<CDravDoc, ReleaseSelectionDoc> doc;
  int16_t page = 0;
  std::unique_ptr<CSelection> selection;
};

// Each figure adds to the pair of its class (the odd member when locked),
// to the locked counter, and to the extent counters when its bounds have
// width and height (63 with the line's weight, 64 without).
TEST_F(SelectionModelTest, EachFigureCountsInThePairsOfItsClass) {
  const HFDM store = doc->GetStore();
  struct Case {
    const char* name;
    Bytes record;
    std::map<int, int> counters;
  };
  const std::vector<Case> cases = {
      {"locked simple text frame",
       seltest::Locked(seltest::TextFrame(0, 0, 400, 200)),
       {{37, 1}, {62, 1}, {63, 1}, {64, 1}}},
      {"simple text frame", seltest::TextFrame(0, 0, 400, 200), {{36, 1}, {63, 1}, {64, 1}}},
      {"horizontal line of weight 8",
       seltest::Weighted(figtest::Line(0, 0, 400, 0), 8),
       {{0, 1}, {2, 1}, {63, 1}}},
      {"locked polyline",
       seltest::Locked(seltest::Polyline({{0, 0}, {100, 100}, {200, 0}})),
       {{1, 1}, {7, 1}, {62, 1}, {63, 1}, {64, 1}}},
      {"point set", seltest::PointSetOf(3), {{14, 1}}},
      {"image frame", seltest::ImageFrame(0, 0, 400, 300), {{38, 1}, {63, 1}, {64, 1}}},
      {"one-outline fill",
       figtest::FillOf(figtest::Ellipse(0, 0, 100, 100)),
       {{16, 1}, {63, 1}, {64, 1}}},
      {"two-outline fill",
       seltest::FillOfOutlines({figtest::Ellipse(0, 0, 100, 100), figtest::Ellipse(0, 0, 50, 50)}),
       {{16, 1}, {18, 1}, {63, 1}, {64, 1}}},
      {"unit composite",
       seltest::Composite(store, 3, {figtest::Line(0, 0, 100, 100), figtest::Line(0, 100, 100, 0)}),
       {{18, 1}, {20, 1}, {28, 1}, {63, 1}, {64, 1}}},
      {"plain group",
       seltest::Composite(store, 0, {figtest::Line(0, 0, 100, 100)}),
       {{18, 1}, {20, 1}, {63, 1}, {64, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    selection->RemoveAll();
    const int n = Append(c.record);
    ASSERT_NE(selection->AddFigure(n, kItemAtTail, 1), nullptr);
    EXPECT_EQ(NonZeroCounters(), c.counters);
  }
}

// A counter set that is valid takes an added figure in at once.
TEST_F(SelectionModelTest, ValidCountersTakeAnAddedFigureInAndStayExact) {
  const int line = Append(figtest::Line(0, 0, 100, 100));
  const int frame = Append(seltest::TextFrame(0, 0, 100, 100));
  ASSERT_NE(selection->AddFigure(line, kItemAtTail, 1), nullptr);
  EXPECT_EQ(selection->CountKind(counter::kLines), 1);  // now valid
  ASSERT_NE(selection->AddFigure(frame, kItemAtTail, 1), nullptr);
  EXPECT_EQ(selection->CountKind(counter::kSimpleTextFrames), 1);
  EXPECT_EQ(selection->CountKind(counter::kLineLike), 1);
  EXPECT_EQ(selection->RemoveFigure(line), 1);
  EXPECT_EQ(selection->CountKind(counter::kLines), 0);
  EXPECT_EQ(selection->ContainsKind(counter::kSimpleTextFrames), 1);
  EXPECT_EQ(selection->CountKind(-1), 0);
  EXPECT_EQ(selection->CountKind(counter::kCount), 0);
}

// The limits: a polyline of 699 points can take more, 700 is at its limit;
// a point set of 700 cannot be point-edited at all; a Bezier curve stops
// at 250.
TEST_F(SelectionModelTest, PointLimitsByKindAndPointCount) {
  struct Case {
    const char* name;
    Bytes record;
    int limit;
  };
  const Case cases[] = {
      {"polyline 699", figtest::PolylineOf(699), 1},
      {"polyline 700", figtest::PolylineOf(700), 2},
      {"point set 699", seltest::PointSetOf(699), 1},
      {"point set 700", seltest::PointSetOf(700), 0},
      {"Bezier 249", seltest::BezierOf(249), 1},
      {"Bezier 250", seltest::BezierOf(250), 2},
      {"point", figtest::Point(0, 0), 1},
      {"line", figtest::Line(0, 0, 1, 1), 1},
      {"ellipse", figtest::Ellipse(0, 0, 5, 5), 0},
      {"text frame", seltest::TextFrame(0, 0, 9, 9), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CSelection::CheckPointLimit(c.record.data()), c.limit) << c.name;
  }
}

// Through a selection: one figure below its limit answers 1, else one at
// its limit 2, else 0; fills answer through their outlines.
TEST_F(SelectionModelTest, CanTakeMorePointsLooksIntoFills) {
  const int full = Append(figtest::PolylineOf(700));
  const int dots = Append(seltest::PointSetOf(700));
  const int fill = Append(figtest::FillOf(figtest::PolylineOf(3)));
  selection->AddFigure(dots, kItemAtTail, 1);
  EXPECT_EQ(selection->CanTakeMorePoints(), 0);
  selection->AddFigure(full, kItemAtTail, 1);
  EXPECT_EQ(selection->CanTakeMorePoints(), 2);
  selection->AddFigure(fill, kItemAtTail, 1);
  EXPECT_EQ(selection->CanTakeMorePoints(), 1);
  // Only the fill's polyline can be point-edited.
  selection->ExpandItems(0);
  EXPECT_EQ(selection->KeepPointEditableFigures(), 1);
  EXPECT_EQ(seltest::NumbersOf(selection.get()), std::vector<int>{fill});
}

TEST_F(SelectionModelTest, NthFigureNumberCountsFromOneAndAnswersMinusOneOutside) {
  for (int i = 0; i < 3; ++i) Append(figtest::Line(i, 0, i + 10, 10));
  for (int n : {2, 0, 1}) selection->AddFigure(n, kItemAtTail, 1);
  EXPECT_EQ(selection->GetNthFigureNumber(0), -1);
  EXPECT_EQ(selection->GetNthFigureNumber(1), 2);
  EXPECT_EQ(selection->GetNthFigureNumber(3), 1);
  EXPECT_EQ(selection->GetNthFigureNumber(selection->GetCount() + 1), -1);
}

// With the duplicate check an added figure that is selected gives null and
// changes nothing; without it a second item of the number is made.
TEST_F(SelectionModelTest, AddingASelectedFigureAgainWithTheCheckChangesNothing) {
  const int n = Append(figtest::Line(0, 0, 100, 50));
  ASSERT_NE(selection->AddFigure(n, kItemAtTail, 1), nullptr);
  FDMRECT before{};
  ASSERT_EQ(selection->GetRegion(&before), 1);
  const int lines = selection->CountKind(counter::kLines);
  EXPECT_EQ(selection->AddFigure(n, kItemAtTail, 1), nullptr);
  EXPECT_EQ(selection->GetCount(), 1);
  EXPECT_EQ(selection->CountKind(counter::kLines), lines);
  FDMRECT after{};
  ASSERT_EQ(selection->GetRegion(&after), 1);
  EXPECT_EQ(std::make_tuple(after.left, after.top, after.right, after.bottom),
            std::make_tuple(before.left, before.top, before.right, before.bottom));
  EXPECT_NE(selection->AddFigure(n, kItemAtTail, 0), nullptr);
  EXPECT_EQ(selection->GetCount(), 2);
  // Figures that cannot be read are refused.
  EXPECT_EQ(selection->AddFigure(-1, kItemAtTail, 1), nullptr);
  EXPECT_EQ(selection->AddFigure(7, kItemAtTail, 1), nullptr);
}

TEST_F(SelectionModelTest, TogglingTwiceLeavesTheSelectionAsItWas) {
  const int a = Append(figtest::Line(0, 0, 100, 0));
  const int b = Append(figtest::Line(0, 50, 100, 50));
  selection->AddFigure(a, kItemAtTail, 1);
  EXPECT_EQ(selection->ToggleFigure(b, kItemAtHead), 1);
  EXPECT_EQ(seltest::NumbersOf(selection.get()), (std::vector<int>{b, a}));
  EXPECT_EQ(selection->ToggleFigure(b, kItemAtHead), 1);
  EXPECT_EQ(seltest::NumbersOf(selection.get()), std::vector<int>{a});
  EXPECT_EQ(selection->ToggleFigure(9, kItemAtHead), 0);
}

// The Region unites the stored extents; the DataRegion the bounds computed
// from the records, with the line weight. Added figures widen both; a
// removed one takes its extent away.
TEST_F(SelectionModelTest, RegionsUniteTheSelectedFiguresAndFollowChanges) {
  const int a = Append(seltest::Weighted(figtest::Line(0, 0, 100, 100), 20));
  const int b = Append(figtest::Line(300, -50, 400, 20));
  FDMRECT region{};
  EXPECT_EQ(selection->GetRegion(&region), 0);
  EXPECT_EQ(selection->GetDataRegionOrigin().x, kNoSelectionPoint);
  selection->AddFigure(a, kItemAtTail, 1);
  ASSERT_EQ(selection->GetRegion(&region), 1);
  EXPECT_EQ(std::make_tuple(region.left, region.top, region.right, region.bottom),
            std::make_tuple(0, 0, 100, 100));
  selection->AddFigure(b, kItemAtTail, 1);
  ASSERT_EQ(selection->GetRegion(&region), 1);
  EXPECT_EQ(std::make_tuple(region.left, region.top, region.right, region.bottom),
            std::make_tuple(0, -50, 400, 100));
  FDMRECT data{};
  ASSERT_EQ(selection->GetDataRegion(&data), 1);
  EXPECT_EQ(std::make_tuple(data.left, data.top, data.right, data.bottom),
            std::make_tuple(-10, -50, 400, 110));
  EXPECT_EQ(selection->GetDataRegionOrigin().x, -10);
  selection->RemoveFigure(b);
  ASSERT_EQ(selection->GetRegion(&region), 1);
  EXPECT_EQ(region.right, 100);
  EXPECT_EQ(selection->GetRegion(nullptr), 0);
}

// A selection built from a context with a point code keeps the context's
// rectangle; the same context given to the existing selection collapses it
// to the pick point; code 1024 has no pick point.
TEST_F(SelectionModelTest, ContextsOfNewAndExistingSelections) {
  CSelectionSlot slot(doc.get(), nullptr);
  SelectionContext context;
  context.pageSet = doc->GetPageSet();
  context.page = page;
  context.rect = {10, 20, 30, 40};
  context.point = {15, 25};
  context.code = 9;
  CSelection* made = slot.PrepareSelection(context, 1);
  auto rectOf = [](const CSelection* s) {
    const FDMRECT& r = s->GetPickRect();
    return std::make_tuple(r.left, r.top, r.right, r.bottom);
  };
  EXPECT_EQ(rectOf(made), std::make_tuple(10, 20, 30, 40));
  EXPECT_EQ(made->GetCode(), 9u);
  EXPECT_EQ(slot.PrepareSelection(context, 1), made);
  EXPECT_EQ(rectOf(made), std::make_tuple(15, 25, 15, 25));
  context.code = 4;
  made->SetContext(context);
  EXPECT_EQ(rectOf(made), std::make_tuple(10, 20, 30, 40));
  context.code = kWholePageCode;
  made->SetContext(context);
  EXPECT_EQ(made->GetPickPoint().x, -16384);
  EXPECT_EQ(made->GetPickPoint().y, -16384);
  EXPECT_EQ(rectOf(made), std::make_tuple(-16384, -16384, -16384, -16384));
  // A new selection starts with code 4 and no pick rectangle.
  CSelection fresh(doc.get());
  EXPECT_EQ(fresh.GetCode(), kNewSelectionCode);
  EXPECT_EQ(rectOf(&fresh), std::make_tuple(-16384, -16384, -16384, -16384));
}

TEST_F(SelectionModelTest, CopiesAreDeepAndMergesKeepFigureOrder) {
  for (int i = 0; i < 5; ++i) Append(figtest::PolylineOf(4));
  for (int n : {3, 1}) selection->AddFigure(n, kItemAtTail, 1);
  selection->FindItem(1)->TogglePoint(2);
  selection->SortByFigureNumber();
  CSelection copy(doc.get());
  ASSERT_EQ(copy.CopyFrom(*selection), 1);
  EXPECT_EQ(seltest::NumbersOf(&copy), (std::vector<int>{1, 3}));
  EXPECT_EQ(copy.GetPage(), page);
  selection->FindItem(1)->TogglePoint(2);
  EXPECT_TRUE(copy.FindItem(1)->HasRanges());

  CSelection other(doc.get());
  other.InitForPage(page);
  for (int n : {0, 3, 4}) other.AddFigure(n, kItemAtTail, 1);
  other.FindItem(3)->TogglePoint(1);
  ASSERT_EQ(copy.MergeFrom(other), 1);
  EXPECT_EQ(seltest::NumbersOf(&copy), (std::vector<int>{0, 1, 3, 4}));
  EXPECT_EQ(copy.FindItem(3)->GetCurrentVertex(), 1);
  EXPECT_EQ(copy.HasPointSelection(), 1);
  copy.ClearPointSelections();
  EXPECT_EQ(copy.HasPointSelection(), 0);
}

TEST_F(SelectionModelTest, ContainsFirstItemOfComparesNumbersAndPoints) {
  for (int i = 0; i < 2; ++i) Append(figtest::PolylineOf(6));
  selection->AddFigure(0, kItemAtTail, 1);
  for (int16_t p : {1, 2, 3}) selection->FindItem(0)->TogglePoint(p);
  CSelection other(doc.get());
  other.InitForPage(page);
  other.AddFigure(0, kItemAtTail, 1);
  other.FindItem(0)->TogglePoint(2);
  EXPECT_EQ(selection->ContainsFirstItemOf(other), 1);
  other.FindItem(0)->TogglePoint(2);
  other.FindItem(0)->TogglePoint(5);
  EXPECT_EQ(selection->ContainsFirstItemOf(other), 0);
  CSelection second(doc.get());
  second.InitForPage(page);
  second.AddFigure(1, kItemAtTail, 1);
  EXPECT_EQ(selection->ContainsFirstItemOf(second), 0);
}

// The kind counts let the drop skip its reads only when they cover every
// item: a locked figure counted is still dropped, and an item whose figure
// has gone (not counted) still fails the drop.
TEST_F(SelectionModelTest, DroppingLockedFiguresAfterTheCountsStillSeesEveryItem) {
  const int a = Append(figtest::Line(0, 0, 10, 10));
  const int locked = Append(seltest::Locked(figtest::Line(0, 0, 10, 10)));
  const int c = Append(figtest::Line(0, 0, 10, 10));
  for (int n : {a, locked, c}) selection->AddFigure(n, kItemAtTail, 1);
  EXPECT_EQ(selection->CountKind(selection_counter::kLocked), 1);
  EXPECT_EQ(selection->DropFlaggedFigures(), 0);
  EXPECT_EQ(seltest::NumbersOf(selection.get()), (std::vector<int>{a, c}));
  EXPECT_EQ(selection->CountKind(selection_counter::kLocked), 0);
  EXPECT_EQ(selection->DropFlaggedFigures(), 0);
  EXPECT_EQ(seltest::NumbersOf(selection.get()), (std::vector<int>{a, c}));
  // The locked figure goes from the page behind the selection's back: the
  // item of the last figure names none now.
  ASSERT_EQ(doc->DeleteFigure(page, locked), 1);
  selection->InvalidateCaches();
  EXPECT_EQ(selection->CountKind(selection_counter::kLocked), 0);
  EXPECT_EQ(selection->DropFlaggedFigures(), 2);
}

TEST_F(SelectionModelTest, LockedFiguresAreDroppedAndNumbersFollowInsertions) {
  const int a = Append(figtest::Line(0, 0, 10, 10));
  const int locked = Append(seltest::Locked(figtest::Line(0, 0, 10, 10)));
  const int c = Append(figtest::Line(0, 0, 10, 10));
  for (int n : {a, locked, c}) selection->AddFigure(n, kItemAtTail, 1);
  EXPECT_EQ(selection->DropFlaggedFigures(), 0);
  EXPECT_EQ(seltest::NumbersOf(selection.get()), (std::vector<int>{a, c}));
  // A figure inserted at number 1 moves the items from 1 on up by one.
  ASSERT_EQ(doc->InsertFigure(page, 1, figtest::Line(5, 5, 6, 6).data()), 1);
  ASSERT_NE(selection->InsertFigureAt(1, kItemAtTail), nullptr);
  EXPECT_EQ(seltest::NumbersOf(selection.get()), (std::vector<int>{0, 3, 1}));
  EXPECT_EQ(selection->CountBelow(1, 0), 1);
  EXPECT_EQ(selection->CountBelow(1, 1), 2);
  EXPECT_EQ(selection->CountAbove(1, 0), 1);
  CSelection::Position node = selection->Tail();
  std::vector<int> backwards;
  while (node != selection->End()) backwards.push_back(selection->PrevFigureNumber(node));
  EXPECT_EQ(backwards, (std::vector<int>{1, 3, 0}));
}

// Items on planes the pane does not let be selected go; a plane outside
// the mask of a background page does not matter on a normal page.
TEST_F(SelectionModelTest, UnselectablePlanesAreDroppedForThePane) {
  const int first = Append(seltest::OnPlane(figtest::Line(0, 0, 10, 10), 1));
  const int second = Append(seltest::OnPlane(figtest::Line(0, 0, 10, 10), 2));
  for (int n : {first, second}) selection->AddFigure(n, kItemAtTail, 1);
  EXPECT_EQ(selection->DropUnselectablePlanes(), 0);  // no pane
  CEditPane pane;
  PaneDisplayState state;
  state.currentPage = page;
  state.selectPlanesNormal = shared::PlaneBit(1);
  state.selectPlanesBack = shared::PlaneBit(2);
  pane.SetDisplayState(state);
  EXPECT_EQ(pane.IsPlaneSelectable(1), 1);
  EXPECT_EQ(pane.IsPlaneSelectable(2), 0);
  EXPECT_EQ(pane.IsPlaneSelectable(0), 0);
  EXPECT_EQ(pane.IsPlaneSelectable(15), 0);
  selection->SetPane(&pane);
  EXPECT_EQ(selection->DropUnselectablePlanes(), 1);
  EXPECT_EQ(seltest::NumbersOf(selection.get()), std::vector<int>{first});
  EXPECT_EQ(selection->DropUnselectablePlanes(), 0);
}

// Expanding gives fills and composites child items for every child, and
// with points every edit point of the primitives reached.
TEST_F(SelectionModelTest, ExpandingGivesChildItemsAndAllPoints) {
  const HFDM store = doc->GetStore();
  const int group = Append(seltest::Composite(
      store, 0,
      {figtest::PolylineOf(3), figtest::FillOf(figtest::PolylineOf(4)), figtest::Point(0, 0)}));
  selection->AddFigure(group, kItemAtTail, 1);
  selection->ExpandItems(0);
  CSelectionItem* item = selection->FindItem(group);
  ASSERT_EQ(item->GetChildCount(), 3u);
  EXPECT_FALSE(item->HasPointsDeep());
  ASSERT_NE(item->FindChild(1), nullptr);
  EXPECT_EQ(item->FindChild(1)->GetChildCount(), 1u);
  selection->ExpandItems(1);
  ASSERT_EQ(item->FindChild(0)->GetRanges().size(), 1u);
  EXPECT_EQ(item->FindChild(0)->GetRanges()[0]->count, 3);
  EXPECT_EQ(item->FindChild(1)->FindChild(0)->GetRanges()[0]->count, 4);
  EXPECT_EQ(item->FindChild(2)->GetRanges()[0]->count, 1);
  int outline = 0, closable = 0, points = 0;
  ASSERT_EQ(selection->ScanOutlineKinds(&outline, &closable, &points), 1);
  EXPECT_EQ(std::make_tuple(outline, closable, points), std::make_tuple(1, 1, 1));
  selection->ClearSubSelections();
  EXPECT_EQ(item->GetChildCount(), 0u);
}

// A path adds what is missing on the way and toggles the point.
TEST_F(SelectionModelTest, TogglingAPointByPathBuildsTheItems) {
  const HFDM store = doc->GetStore();
  const int group = Append(seltest::Composite(
      store, 0, {figtest::Line(0, 0, 5, 5), figtest::FillOf(figtest::PolylineOf(4))}));
  const int16_t path[4] = {static_cast<int16_t>(group), 1, 0, 2};
  ASSERT_EQ(selection->TogglePointByPath(path), 1);
  const CSelectionItem* outline = selection->FindItem(group)->FindChild(1)->FindChild(0);
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(outline->GetCurrentVertex(), 2);
  ASSERT_EQ(selection->TogglePointByPath(path), 1);
  EXPECT_FALSE(outline->HasRanges());
  const int16_t shortPath[4] = {static_cast<int16_t>(group), 0, -1, 1};
  ASSERT_EQ(selection->TogglePointByPath(shortPath), 1);
  ASSERT_NE(selection->FindItem(group)->FindChild(0), nullptr);
  EXPECT_EQ(selection->FindItem(group)->FindChild(0)->GetCurrentVertex(), 1);
  EXPECT_EQ(selection->FindItem(group)->FindChild(0)->GetChildCount(), 0u);
  // A top-level figure's own point.
  const int line = Append(figtest::Line(0, 0, 5, 5));
  const int16_t own[4] = {static_cast<int16_t>(line), -1, -1, 0};
  ASSERT_EQ(selection->TogglePointByPath(own), 1);
  EXPECT_EQ(selection->FindItem(line)->GetCurrentVertex(), 0);
  const int16_t missing[4] = {9, -1, -1, -1};
  EXPECT_EQ(selection->TogglePointByPath(missing), 0);
}

TEST_F(SelectionModelTest, SelectedBezierPointsAndRuns) {
  Bytes curve(200, 0);
  InitFigureRecordHeader(9, curve.data());
  const FDMPOINT anchors[] = {{0, 0}, {100, 0}, {200, 50}};
  BuildBezierFromPoints(curve.data(), anchors, 3, false, nullptr);
  const int n = Append(curve);
  selection->AddFigure(n, kItemAtTail, 1);
  EXPECT_EQ(selection->HasSelectedBezierPoints(), 0);
  selection->FindItem(n)->TogglePoint(1);
  EXPECT_EQ(selection->HasSelectedBezierPoints(), 1);
  EXPECT_EQ(selection->HasSelectedBezierRun(), 0);
  selection->FindItem(n)->TogglePoint(2);
  EXPECT_EQ(selection->HasSelectedBezierRun(), 1);
}

}  // namespace

namespace {

// A pass reading many figures one after another gets each record exactly
// as a read of its own gives it, the bytes past a short record zero even
// when a longer one came before, and an unreadable number in between
// spoils nothing.
TEST_F(SelectionModelTest, RecordReaderGivesEachRecordAsAReadOfItsOwn) {
  const int big = Append(figtest::PolylineOf(700));
  const int line = Append(figtest::Line(0, 0, 100, 100));
  const int fill = Append(figtest::FillOf(figtest::PolylineOf(40)));
  const int frame = Append(seltest::TextFrame(0, 0, 100, 100));
  CSelectionRecordReader reader(*selection);
  std::vector<uint8_t> alone;
  const int beyond = doc->GetFigureCount(page);
  for (int n : {big, line, fill, -1, big, frame, beyond, line}) {
    SCOPED_TRACE(n);
    const uint8_t* record = reader.Read(n);
    if (!selection->ReadRecord(n, &alone)) {
      EXPECT_EQ(record, nullptr);
      continue;
    }
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(std::equal(alone.begin(), alone.end(), record));
  }
}

// A damaged page whose entry holds more bytes than its record's own length
// field names: the store copies the whole entry, and the next, shorter
// record read after it still sees zeros past its end.
TEST_F(SelectionModelTest, RecordReaderClearsWhatTheStoreCopiedFromADamagedEntry) {
  const Bytes polyline = figtest::PolylineOf(700);
  const int damaged = Append(polyline);
  const int line = Append(figtest::Line(0, 0, 100, 100));
  // The record's length field cut down to 64 bytes; the entry keeps the
  // points past them.
  ASSERT_NO_FATAL_FAILURE(CutLengthField(polyline, 64));
  CSelectionRecordReader reader(*selection);
  std::vector<uint8_t> alone;
  for (int n : {damaged, line}) {
    SCOPED_TRACE(n);
    const uint8_t* record = reader.Read(n);
    ASSERT_TRUE(selection->ReadRecord(n, &alone));
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(std::equal(alone.begin(), alone.end(), record));
  }
}

// A pass over most of a page reads the page whole after its first figures;
// every record, marked or not, of any length, still comes as a read of its
// own gives it, also where an entry holds more than its record's length
// field names, and numbers off the page still give none.
TEST_F(SelectionModelTest, RecordReaderOfALongPassGivesEachRecordAsAReadOfItsOwn) {
  const Bytes polyline = figtest::PolylineOf(23);
  for (int i = 0; i < 120; ++i) {
    switch (i % 4) {
      case 0:
        Append(figtest::Line(i, 0, i + 10, 50));
        break;
      case 1:
        Append(figtest::PolylineOf(3 + i % 7));
        break;
      case 2:
        Append(figtest::FillOf(figtest::PolylineOf(4 + i % 5)));
        break;
      default:
        Append(seltest::TextFrame(i, i, i + 100, i + 100));
        break;
    }
  }
  const int cut = Append(polyline);
  const int count = doc->GetFigureCount(page);
  FDMPAGESET set = ToStorePageSet(doc->GetPageSet());
  ASSERT_EQ(FdmSelectEditPage(doc->GetStore(), &set, page), 1);
  for (int n = 0; n < count; n += 3) ASSERT_EQ(FdmSetFigureMark(doc->GetStore(), n, 1), 1);
  for (int n = 0; n < count; ++n) ASSERT_NE(selection->AddFigure(n, kItemAtTail, 1), nullptr);
  std::vector<int> order;
  for (int n = count - 1; n >= 0; n -= 2) order.push_back(n);
  for (int n : {-1, count, cut, 0, cut}) order.push_back(n);
  for (int n = 0; n < count; n += 2) order.push_back(n);
  auto readAll = [&] {
    CSelectionRecordReader reader(*selection);
    std::vector<uint8_t> alone;
    for (int n : order) {
      SCOPED_TRACE(n);
      const uint8_t* record = reader.Read(n);
      if (!selection->ReadRecord(n, &alone)) {
        EXPECT_EQ(record, nullptr);
        continue;
      }
      ASSERT_NE(record, nullptr);
      EXPECT_TRUE(std::equal(alone.begin(), alone.end(), record));
    }
  };
  readAll();
  // The last record's length field cut down; its entry keeps the points
  // past it.
  ASSERT_NO_FATAL_FAILURE(CutLengthField(polyline, 40));
  SCOPED_TRACE("damaged");
  readAll();
}

// Many figures added at the head in one call stand as adding each in turn
// leaves them, with the same extent and counters, and a list that would
// stop part way stops at the same figure with the same items.
TEST_F(SelectionModelTest, AddingManyFiguresAtTheHeadMatchesAddingEachInTurn) {
  for (int i = 0; i < 100; ++i) {
    Append(i % 2 ? figtest::Line(i * 10, 0, i * 10 + 5, 70) : figtest::PolylineOf(3 + i % 4));
  }
  std::vector<int16_t> many;
  for (int16_t n = 97; n >= 0; n -= 3) many.push_back(n);
  struct Case {
    const char* name;
    std::vector<int16_t> numbers;
    std::vector<int> before;  // selected first
    bool added;
  };
  std::vector<int16_t> twice = many;
  twice.insert(twice.begin() + 5, twice[20]);
  std::vector<int16_t> missing = many;
  missing[3] = 100;
  std::vector<int16_t> negative = many;
  negative[10] = -2;
  // Ascending numbers into an empty selection (an undo record's state)
  // take the counts and the Region from the figures as they are added.
  const std::vector<int16_t> ascending(many.rbegin(), many.rend());
  const std::vector<Case> cases = {
      {"many", many, {}, true},
      {"ascending", ascending, {}, true},
      {"ascending after others", ascending, {98, 99}, true},
      {"few", {4, 2, 9}, {}, true},
      {"after others", many, {98, 99}, true},
      {"one already selected", many, {many[30]}, false},
      {"a number twice", twice, {}, false},
      {"a number off the page", missing, {}, false},
      {"a negative number", negative, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSelection each(doc.get());
    each.InitForPage(page);
    selection->InitForPage(page);
    for (int n : c.before) {
      ASSERT_NE(each.AddFigure(n, kItemAtTail, 1), nullptr);
      ASSERT_NE(selection->AddFigure(n, kItemAtTail, 1), nullptr);
    }
    bool eachAdded = true;
    for (size_t i = c.numbers.size(); i-- > 0 && eachAdded;) {
      eachAdded = each.AddFigure(c.numbers[i], kItemAtHead, 1) != nullptr;
    }
    EXPECT_EQ(eachAdded, c.added);
    EXPECT_EQ(selection->AddFiguresAtHead(c.numbers), c.added);
    std::vector<int> got, wanted;
    for (const auto& item : selection->Items()) got.push_back(item->GetNumber());
    for (const auto& item : each.Items()) wanted.push_back(item->GetNumber());
    EXPECT_EQ(got, wanted);
    FDMRECT region{}, eachRegion{};
    ASSERT_EQ(selection->GetRegion(&region), 1);
    ASSERT_EQ(each.GetRegion(&eachRegion), 1);
    EXPECT_EQ(std::tie(region.left, region.top, region.right, region.bottom),
              std::tie(eachRegion.left, eachRegion.top, eachRegion.right, eachRegion.bottom));
    for (int code : {counter::kLineLike, counter::kLines, counter::kPolylines, counter::kLocked,
                     counter::kWithLineExtent, counter::kWithExtent}) {
      EXPECT_EQ(selection->CountKind(code), each.CountKind(code)) << code;
    }
  }
}

}  // namespace
