// The figure snapper on a document in a view: the point each snap kind
// finds and the text the pane shows for it, the distance rule between
// kinds, the growing search squares, the pane's Tab key, the corner of a
// dragged selection, and the snap mark.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "shell/DravControlApp.h"
#include "view/EditPane.h"
#include "interaction/FigureSnapper.h"
#include "interaction/MoveTracker.h"
#include "OverlayFixture.h"
#include "interaction/SnapMarker.h"
#include "TrackerFixture.h"
#include "win/Input.h"

namespace {

using seltest::Bytes;
using trackertest::kLeft;
using trackertest::XY;

FDMPOINT Plus(FDMPOINT p, int32_t dx, int32_t dy) { return FDMPOINT{p.x + dx, p.y + dy}; }

// Snap flags with snapping on and the given kinds.
uint32_t KindsOn(std::initializer_list<int> kinds) {
  uint32_t flags = CFigureSnapper::kSnapOn;
  for (int kind : kinds) flags |= 1u << kind;
  return flags;
}

// A mode with a snap reference, reporting a tracker's selection state
// while one is given.
class SnapTestMode final : public trackertest::OwnerMode {
 public:
  using OwnerMode::OwnerMode;
  bool GetSnapReference(POINT* point) override {
    if (!hasReference) return false;
    *point = POINT{reference.x, reference.y};
    return true;
  }
  bool hasReference = false;
  FDMPOINT reference{};
};

// A circle of the figure tests' builder: a full ellipse with equal radii.
Bytes Circle(FDMPOINT centre, int16_t radius) {
  return figtest::Ellipse(centre.x, centre.y, radius, radius);
}

class FigureSnapperTest : public trackertest::TrackerTest {
 protected:
  void SetUp() override {
    TrackerTest::SetUp();
    ASSERT_EQ(
        doc->SwitchInputMode(kModeType, [&](int) { return std::make_unique<SnapTestMode>(doc); }),
        1);
    mode = dynamic_cast<SnapTestMode*>(doc->GetCurrentMode());
    ASSERT_NE(mode, nullptr);
    snapper = std::make_unique<CFigureSnapper>(activePane, doc);
    unit = activePane->GetBasePickHalfSize();
    ASSERT_GT(unit, 8);
  }
  void TearDown() override {
    activePane->SetSnapFinder(nullptr);
    snapper.reset();
    BwFeedKey(VK_TAB, false);
    PumpMessages();
    TrackerTest::TearDown();
  }
  // Snaps point with the flags; the kind found, 0 for none.
  int SnapWith(uint32_t flags, FDMPOINT* point, FDMPOINT* found) {
    snapper->SetSnapFlags(flags);
    snapper->SetModeFlags(0);
    return snapper->Snap(page, point, found) ? snapper->GetBestKind() : 0;
  }
  // The largest search square's half-size for a snap range setting.
  int32_t LargestHalfSize(int setting) const {
    const int r = std::min(std::max(setting - 1, 0), 4);
    return unit << r;
  }

  static constexpr int kModeType = 7;
  SnapTestMode* mode = nullptr;
  std::unique_ptr<CFigureSnapper> snapper;
  int32_t unit = 0;
};

TEST_F(FigureSnapperTest, EachKindFindsItsPointAndNamesItsText) {
  // Each case on its own spot of the page, farther apart than any search.
  const int32_t q = unit / 4;
  const auto base = [](int i) { return FDMPOINT{-15000 + 2500 * i, -12000}; };
  // The tangent points of a circle of radius 600 seen from 1200 above its
  // centre lie 300 above it, 600 sin 60 degrees to either side.
  const auto tangentX = static_cast<int32_t>(std::lround(600 * std::sqrt(3.0) / 2));
  struct Case {
    int kind;
    int text;  // the pane's snap text
    std::vector<Bytes> figures;
    bool reference;
    FDMPOINT referencePoint;
    FDMPOINT candidate;
    FDMPOINT expected;
    int32_t slack;  // rounding allowed where the point is irrational
  };
  const Case cases[] = {
      {1,
       109,
       {Circle(base(0), 600)},
       true,
       Plus(base(0), 0, -1200),
       Plus(base(0), tangentX + q, -300),
       Plus(base(0), tangentX, -300),
       1},
      {2,
       110,
       {figtest::Line(base(1).x - 800, base(1).y, base(1).x + 800, base(1).y)},
       true,
       Plus(base(1), 300, -1000),
       Plus(base(1), 300 + q, q),
       Plus(base(1), 300, 0),
       0},
      {3,
       106,
       {figtest::Line(base(2).x - 800, base(2).y, base(2).x + 800, base(2).y),
        figtest::Line(base(2).x, base(2).y - 800, base(2).x, base(2).y + 800)},
       false,
       {},
       Plus(base(2), q, q / 2),
       base(2),
       0},
      {4,
       105,
       {figtest::Line(base(3).x - 800, base(3).y, base(3).x + 800, base(3).y)},
       false,
       {},
       Plus(base(3), q, q),
       base(3),
       0},
      {5,
       104,
       {figtest::Line(base(4).x, base(4).y, base(4).x + 1500, base(4).y)},
       false,
       {},
       Plus(base(4), -q, q),
       base(4),
       0},
      {6,
       107,
       {figtest::Line(base(5).x - 300, base(5).y, base(5).x + 1700, base(5).y)},
       false,
       {},
       Plus(base(5), 0, q),
       base(5),
       0},
      // The box centre and the circle centre lie farther than the
      // tolerance; they count as at it.
      {7,
       112,
       {seltest::Polyline(
           {Plus(base(6), -500, -500), Plus(base(6), 500, -500), Plus(base(6), 500, 500),
            Plus(base(6), -500, 500), Plus(base(6), -500, -500)},
           1)},
       false,
       {},
       Plus(base(6), -500 + q, 0),
       base(6),
       0},
      {8, 108, {Circle(base(7), 600)}, false, {}, Plus(base(7), 600 + q, 0), base(7), 0},
  };
  for (const Case& c : cases) {
    for (const Bytes& figure : c.figures) Append(figure);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    mode->hasReference = c.reference;
    mode->reference = c.referencePoint;
    FDMPOINT point = c.candidate;
    FDMPOINT found{};
    ASSERT_EQ(SnapWith(KindsOn({c.kind}), &point, &found), c.kind);
    EXPECT_EQ(SnapKindText(c.kind), c.text);
    EXPECT_NEAR(found.x, c.expected.x, c.slack);
    EXPECT_NEAR(found.y, c.expected.y, c.slack);
    // The pointer itself was the candidate: it lands on the point.
    EXPECT_EQ(XY(point), XY(found));
    EXPECT_EQ(XY(snapper->GetLastSnappedPoint()), XY(found));
    if (c.kind >= 7) EXPECT_GT(std::abs(c.candidate.x - found.x), snapper->GetTolerance());
  }
  // Without a snap reference the reference kinds find nothing.
  mode->hasReference = false;
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    FDMPOINT point = cases[kind - 1].candidate;
    FDMPOINT found{};
    EXPECT_EQ(SnapWith(KindsOn({kind}), &point, &found), 0);
    EXPECT_EQ(XY(point), XY(cases[kind - 1].candidate));
  }
  EXPECT_EQ(SnapKindText(0), 0);
  EXPECT_EQ(SnapKindText(9), 0);
}

TEST_F(FigureSnapperTest, OfTwoKindsAtOneDistanceTheSmallerIsReportedAndTheFirstPointKept) {
  // An end point d to the right of the pointer (kind 5) and a midpoint d to
  // its left (kind 4); nothing else of either line is near.
  const FDMPOINT c{-12000, -9000};
  const int32_t d = unit / 2;
  const int mid = Append(figtest::Line(c.x - d, c.y - 2000, c.x - d, c.y + 2000));
  const int end = Append(figtest::Line(c.x + d, c.y, c.x + d + 3000, c.y));
  // The gathered figures come front first: the end point is found first.
  ASSERT_GT(end, mid);
  FDMPOINT point = c;
  FDMPOINT found{};
  EXPECT_EQ(SnapWith(KindsOn({4, 5}), &point, &found), 4);
  EXPECT_EQ(SnapKindText(snapper->GetBestKind()), 105);
  EXPECT_EQ(XY(found), XY(Plus(c, d, 0)));
  EXPECT_EQ(XY(point), XY(found));
}

TEST_F(FigureSnapperTest, SearchSquaresGrowToTheSnapRange) {
  // An end point 3u from the pointer: found once the squares reach 4u.
  const FDMPOINT c{-12000, -9000};
  Append(figtest::Line(c.x + 3 * unit, c.y, c.x + 3 * unit + 2000, c.y));
  for (int setting : {1, 2, 3, 5, 6, 9}) {
    SCOPED_TRACE(setting);
    TheDravApp().MutableSettings().snapRange = setting;
    FDMPOINT point = c;
    FDMPOINT found{};
    const bool reaches = LargestHalfSize(setting) >= 3 * unit;
    EXPECT_EQ(SnapWith(KindsOn({5}), &point, &found), reaches ? 5 : 0);
    EXPECT_EQ(snapper->GetTolerance(), LargestHalfSize(setting));
    EXPECT_EQ(XY(point), XY(reaches ? Plus(c, 3 * unit, 0) : c));
  }
}

TEST_F(FigureSnapperTest, TheFirstSquareThatFindsAFigureEndsTheSearch) {
  TheDravApp().MutableSettings().snapRange = 3;
  // A long line u/2 below the pointer (its nearest point) and, only inside
  // the square of 2u, the end point of another 1.5u to the right. Had that
  // square been searched, the end point would have beaten the outline.
  const FDMPOINT c{-12000, -9000};
  Append(figtest::Line(c.x - 2000, c.y + unit / 2, c.x + 2000, c.y + unit / 2));
  Append(figtest::Line(c.x + 3 * unit / 2, c.y, c.x + 3 * unit / 2, c.y - 2000));
  FDMPOINT point = c;
  FDMPOINT found{};
  EXPECT_EQ(SnapWith(KindsOn({5, 6}), &point, &found), 6);
  EXPECT_EQ(XY(found), XY(Plus(c, 0, unit / 2)));
}

TEST_F(FigureSnapperTest, AForcedSnapMeasuresACentreByItsRealDistance) {
  TheDravApp().MutableSettings().snapRange = 3;
  // The pointer a little off the centre of a small circle, and the end point
  // of a line a little farther away: a centre counts as at the tolerance
  // unless the snap is forced.
  const FDMPOINT c{-12000, -9000};
  const int32_t radius = unit * 3 / 2;
  Append(Circle(c, static_cast<int16_t>(radius)));
  const FDMPOINT end = Plus(c, 0, radius * 3 / 4);
  Append(figtest::Line(end.x, end.y, end.x, end.y + 2000));
  const FDMPOINT pointer = Plus(c, unit / 5, 0);
  ASSERT_LT(unit / 5, radius * 3 / 4);
  for (bool forced : {false, true}) {
    SCOPED_TRACE(forced);
    POINT point{pointer.x, pointer.y};
    ASSERT_TRUE(snapper->FindSnapPoint(page, &point, KindsOn({5, 8}), forced));
    EXPECT_EQ(snapper->GetBestKind(), forced ? 8 : 5);
    EXPECT_EQ(std::make_pair(point.x, point.y),
              forced ? std::make_pair(c.x, c.y) : std::make_pair(end.x, end.y));
  }
}

TEST_F(FigureSnapperTest, APaneSnapsNothingWhileTabIsHeld) {
  const FDMPOINT end{-12000, -9000};
  Append(figtest::Line(end.x, end.y, end.x + 2000, end.y));
  activePane->SetSnapFinder(snapper.get());
  activePane->SetSnapKinds(KindsOn({5}));
  for (bool tab : {true, false}) {
    SCOPED_TRACE(tab);
    BwFeedKey(VK_TAB, tab);
    PumpMessages();
    POINT point{end.x - unit / 4, end.y + unit / 4};
    const POINT asked = point;
    EXPECT_EQ(activePane->SnapPoint(&point, mode, 0, 0), tab ? 0 : 1);
    EXPECT_EQ(std::make_pair(point.x, point.y),
              tab ? std::make_pair(asked.x, asked.y) : std::make_pair(end.x, end.y));
  }
}

TEST_F(FigureSnapperTest, ADraggedSelectionSnapsByACornerAndFollowsItWhole) {
  TheDravApp().MutableSettings().snapRegionCorners = 1;
  const FDMRECT box{-14000, -14000, -13000, -13000};
  const int square = Append(seltest::Polyline({{box.left, box.top},
                                               {box.right, box.top},
                                               {box.right, box.bottom},
                                               {box.left, box.bottom},
                                               {box.left, box.top}},
                                              1));
  // The end point the lower right corner will reach, far from the pointer.
  const FDMPOINT target{box.right + 2500, box.bottom + 1500};
  Append(figtest::Line(target.x, target.y, target.x + 2000, target.y));
  SelectCurrent({square});
  const FDMPOINT press{box.left + 200, box.top + 200};
  selection->SetSlotPickPoint(CSelectionManager::kCurrentSlot, press);
  CMoveTracker move(doc, mode);
  mode->tracker = &move;
  move.Start();
  ASSERT_EQ(move.OnLButtonDown(kLeft, page, press.x, press.y), 1);
  ASSERT_EQ(mode->GetState(), CMouseMode::kStateDragging);
  // The pointer comes to rest a little off the offset that puts the corner
  // on the end point.
  const int32_t q = unit / 4;
  FDMPOINT point = Plus(press, target.x - box.right + q, target.y - box.bottom - q);
  FDMPOINT found{};
  EXPECT_EQ(SnapWith(KindsOn({5}), &point, &found), 5);
  EXPECT_EQ(XY(found), XY(target));
  EXPECT_EQ(XY(point), XY(Plus(press, target.x - box.right, target.y - box.bottom)));
  move.OnMouseMove(kLeft, page, point.x, point.y);
  move.OnLButtonUp(0, page, point.x, point.y);
  mode->tracker = nullptr;
  const Bytes moved = PageRecords(page)[static_cast<size_t>(square)];
  const std::vector<FDMPOINT> corners = figtest::PointsOf(moved.data());
  ASSERT_EQ(corners.size(), 5u);
  EXPECT_EQ(XY(corners[2]), XY(target));
  EXPECT_EQ(XY(corners[0]), XY(Plus(target, box.left - box.right, box.top - box.bottom)));
  // Without corner snapping only the pointer itself is a candidate.
  TheDravApp().MutableSettings().snapRegionCorners = 0;
  SelectCurrent({square});
  CMoveTracker again(doc, mode);
  mode->tracker = &again;
  again.Start();
  ASSERT_EQ(again.OnLButtonDown(kLeft, page, target.x - 1000, target.y - 1000), 1);
  FDMPOINT pointer = Plus(press, 100, 100);
  EXPECT_EQ(SnapWith(KindsOn({5}), &pointer, &found), 0);
  again.OnEscapeKey(0, page, 0, 0);
  mode->tracker = nullptr;
}

TEST_F(FigureSnapperTest, TheMarkDrawnTwiceRestoresThePane) {
  ASSERT_EQ(panetest::ShowPageCorner(activePane, CEditPane::kSpecialZoomActualSize), 1);
  UpdateWindow(view->m_hWnd);
  InvalidateRect(activePane->m_hWnd, nullptr, TRUE);
  UpdateWindow(activePane->m_hWnd);
  const overlaytest::PanePicture clean = overlaytest::TakePicture(activePane);
  const auto at = [&](int x, int y) {
    return FDMPOINT{activePane->ClientToDocX(x), activePane->ClientToDocY(y)};
  };
  // The pane's drawing context, as the pane's input makes it.
  const std::unique_ptr<GciContext, decltype(&GciDestroyContext)> context(GciCreateContext(nullptr),
                                                                          &GciDestroyContext);
  ASSERT_NE(context, nullptr);
  CSnapMarker marker(activePane, context.get());
  EXPECT_FALSE(marker.IsShown());
  marker.Show(at(100, 100));
  ASSERT_TRUE(marker.IsShown());
  const POINT first = marker.GetPoint();
  EXPECT_EQ(std::make_pair(first.x, first.y), std::make_pair(LONG{100}, LONG{100}));
  const overlaytest::PanePicture one = overlaytest::TakePicture(activePane);
  // A square of 10 around the point, its right and bottom edges one pixel
  // inside, in the mark's colour combined by exclusive or.
  const int half = CSnapMarker::kMarkSize / 2;
  const RECT box = one.DifferenceBox(clean);
  EXPECT_EQ(box.left, 100 - half);
  EXPECT_EQ(box.top, 100 - half);
  EXPECT_EQ(box.right, 100 + half - 1);
  EXPECT_EQ(box.bottom, 100 + half - 1);
  EXPECT_EQ(one.At(100 - half, 100), clean.At(100 - half, 100) ^ COLORREF{0x808000});
  EXPECT_EQ(one.At(100, 100), clean.At(100, 100));
  // Shown again at the same point: the old mark goes, the new one is the
  // same picture.
  marker.Show(at(100, 100));
  EXPECT_EQ(overlaytest::TakePicture(activePane), one);
  marker.Show(at(200, 150));
  const overlaytest::PanePicture moved = overlaytest::TakePicture(activePane);
  EXPECT_NE(moved, one);
  EXPECT_NE(moved, clean);
  marker.Hide();
  EXPECT_FALSE(marker.IsShown());
  EXPECT_EQ(std::make_pair(marker.GetPoint().x, marker.GetPoint().y),
            std::make_pair(CSnapMarker::kNoPoint, CSnapMarker::kNoPoint));
  EXPECT_EQ(overlaytest::TakePicture(activePane), clean);
  // Hiding what is not shown draws nothing.
  marker.Hide();
  EXPECT_EQ(overlaytest::TakePicture(activePane), clean);
}

TEST_F(FigureSnapperTest, AtFullZoomTheNearestIntersectionWinsAndNamesTheFigureOfThePriority) {
  activePane->SetZoomSpecial(CEditPane::kSpecialZoomNone);
  activePane->SetZoom(1000);
  const int32_t u = activePane->GetBasePickHalfSize();
  ASSERT_GE(u, 4);
  TheDravApp().MutableSettings().snapRange = 3;
  // One line crossed by two others: 3u/4 left of the pointer and u/4 right
  // of it; the pointer lies on the first line.
  const FDMPOINT c{-12000, -9000};
  const int across = Append(figtest::Line(c.x - 2000, c.y, c.x + 2000, c.y));
  const int far = Append(figtest::Line(c.x - 3 * u / 4, c.y - 2000, c.x - 3 * u / 4, c.y + 2000));
  const int near = Append(figtest::Line(c.x + u / 4, c.y - 2000, c.x + u / 4, c.y + 2000));
  ASSERT_LT(across, far);
  // Of the crossing pair, the front figure with selection priority 1, else
  // the back one.
  for (int16_t priority : {1, 0}) {
    SCOPED_TRACE(priority);
    TheDravApp().MutableSettings().selectPriority = priority;
    FDMPOINT point = c;
    FDMPOINT found{};
    ASSERT_EQ(SnapWith(KindsOn({3}), &point, &found), 3);
    EXPECT_EQ(XY(found), XY(Plus(c, u / 4, 0)));
    EXPECT_EQ(snapper->GetLastHitFigure(), priority == 1 ? near : across);
  }
  // A point of another kind leaves no hit figure.
  FDMPOINT point = Plus(c, -2000 + u / 4, 0);
  FDMPOINT found{};
  ASSERT_EQ(SnapWith(KindsOn({3, 5}), &point, &found), 5);
  EXPECT_EQ(snapper->GetLastHitFigure(), -1);
}

TEST_F(FigureSnapperTest, AFigureReachingTheEndOfTheCoordinateRangeIsMeasuredWithoutOverflow) {
  // A line from near the pointer to the largest coordinate: its far end
  // and its midpoint lie beyond any distance a 32-bit difference holds, so
  // the point stays or lands on the near end, never farther.
  const FDMPOINT c{-12000, -9000};
  const int32_t d = unit / 2;
  Append(figtest::Line(c.x + d, c.y, std::numeric_limits<int32_t>::max(), c.y));
  for (int kind : {4, 5, 6}) {
    SCOPED_TRACE(kind);
    FDMPOINT point = c;
    FDMPOINT found{};
    const int snapped = SnapWith(KindsOn({kind}), &point, &found);
    EXPECT_EQ(XY(point), XY(snapped ? Plus(c, d, 0) : c));
  }
}

}  // namespace
