// The point and handle trackers driven by hand for a stand-in owner: the
// vertex drag with its Shift snap and host notices, the centre mark's
// cancel, and the parameter handle's message.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "interaction/CentreMarkTracker.h"
#include "edit/CornerCommand.h"
#include "interaction/CornerTracker.h"
#include "shell/DravEvents.h"
#include "interaction/ParamHandleTracker.h"
#include "figures/SpecialFigure.h"
#include "figures/SpecialFigureFactory.h"
#include "figures/SpecialFigureParameterBlock.h"
#include "SpecialRecords.h"
#include "TrackerFixture.h"
#include "interaction/VertexTracker.h"
#include "bwfdm/FdmStore.h"

namespace {

using seltest::Bytes;
using trackertest::kLeft;
using trackertest::kShift;
using trackertest::XY;

// Feeds presses, moves, releases and Esc by hand to the vertex, centre mark, parameter handle and
// corner trackers, then checks the page records, saved centre, guidance events and host notices.
// The tracker tests first append a figure and select it, since the trackers act on the selection;
// two further tests check the snapping and interpolation arithmetic without a document. The vertex
// and centre mark trackers end by detaching from their owner, while the corner tracker returns to
// its ready state for another press. The fixture's figure index must be set before the vertex
// helpers are used.
constexpr double kTrackPi = std::numbers::pi;
constexpr int kPointEditingType = 3;
constexpr int kTransformType = 2;
constexpr uint32_t kPointPick = 137;

// Points are 8 bytes apart from kListPointsAt on, and i counts from 0. It is not checked against
// the record's count, so the caller must pass an existing vertex.
FDMPOINT PointOf(const Bytes& record, int i) {
  return figures::ReadRecordPoint(record.data() + figures::kListPointsAt + 8 * i);
}

// The Shift snap of a vertex drag by itself: v at the origin.
TEST(SnapToSegmentDirectionsTest, NearALineTheProjectionElseNothing) {
  // d1 and d2 are directions in radians, and -1 stands for a direction that does not exist. When
  // nothing snaps, result repeats the pointer.
  struct Case {
    const char* name;
    double d1;
    double d2;
    FDMPOINT pointer;
    bool snapped;
    FDMPOINT result;
  };
  // The tangent of 22.5 degrees is about 0.4142, so at x = 1000 a y of 414 still snaps and 415
  // does not. In the last row (1000, 380) lies 20.8 degrees from the horizontal and 24.2 from the
  // diagonal, so the horizontal wins. A direction counts as a whole line, which is why (-100,
  // -1000) snaps to the vertical too.
  const Case cases[] = {
      {"near the vertical keeps y", kTrackPi / 2, -1.0, {100, 1000}, true, {0, 1000}},
      {"the opposite side of the line", kTrackPi / 2, -1.0, {-100, -1000}, true, {0, -1000}},
      {"near the horizontal keeps x", 0.0, -1.0, {1000, 150}, true, {1000, 0}},
      {"just inside 22.5 degrees", 0.0, -1.0, {1000, 414}, true, {1000, 0}},
      {"just outside 22.5 degrees", 0.0, -1.0, {1000, 415}, false, {1000, 415}},
      {"neither direction", -1.0, -1.0, {1000, 10}, false, {1000, 10}},
      {"the nearer of two", 0.0, kTrackPi / 4, {1000, 380}, true, {1000, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The function writes its result through the pointer, so it gets a copy and the row stays as
    // it is.
    FDMPOINT point = c.pointer;
    EXPECT_EQ(SnapToSegmentDirections(FDMPOINT{0, 0}, c.d1, c.d2, &point), c.snapped);
    EXPECT_EQ(XY(point), XY(c.result));
  }
}

class PointTrackersTest : public trackertest::TrackerTest {
 protected:
  // Runs even after a failed assertion, so notify mode does not stay on when a test stops early.
  void TearDown() override {
    SetHostNotifyMode(false);
    TrackerTest::TearDown();
  }
  // Lists the first argument of each matching event in the order fired. Events without arguments
  // are left out, and the value is read as a LONG, so this suits only events that carry one.
  std::vector<LONG> Args(DISPID id) const {
    std::vector<LONG> values;
    for (const RouteEvent& event : sink->events) {
      if (event.id == id && !event.args.empty()) values.push_back(event.args[0].lVal);
    }
    return values;
  }
  // The host notices posted to the view, taken off its queue.
  std::vector<LPARAM> TakeHostNotices() {
    std::vector<LPARAM> values;
    MSG msg{};
    // Using one message as both ends of the filter leaves other messages in the queue. Removing
    // what is found lets a later call see only newer notices.
    while (PeekMessageW(&msg, view->m_hWnd, kHostNotifyMessage, kHostNotifyMessage, PM_REMOVE)) {
      values.push_back(msg.lParam);
    }
    return values;
  }
  // In point editing: the vertex at point of figure selected, and the
  // press point stored as the handler does.
  void SelectVertex(FDMPOINT point) {
    // A failed assertion here leaves only this helper, not the test that called it.
    ASSERT_EQ(doc->SetInputMode(kPointEditingType), 1);
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    ASSERT_EQ(PickAt(point.x, point.y, kPointPick, 1), 1);
    selection->CommitWorkingSelection(0, 0);
    // Comes after the commit, because the point belongs to the current slot, which the commit
    // fills from the working one.
    selection->SetSlotPickPoint(CSelectionManager::kCurrentSlot, point);
  }
  // Runs a whole gesture with a new tracker. The modifier keys count from the move on, not at the
  // press. The result is always the third vertex of figure, so from must be where that vertex
  // lies.
  FDMPOINT DragVertex(FDMPOINT from, FDMPOINT to, UINT keys) {
    CVertexTracker tracker(doc, owner.get());
    tracker.Start();
    EXPECT_EQ(tracker.OnLButtonDown(kLeft, page, from.x, from.y), 1);
    tracker.OnMouseMove(kLeft | keys, page, to.x, to.y);
    tracker.OnLButtonUp(keys, page, to.x, to.y);
    EXPECT_EQ(tracker.GetTrackState(), CVertexTracker::kFinished);
    return PointOf(PageRecords(page)[static_cast<size_t>(figure)], 2);
  }

  int figure = 0;
};

TEST_F(PointTrackersTest, AShiftVertexDragLandsOnTheSegmentsExtensionOrA45DegreeStep) {
  const FDMPOINT last{-9000, -9000};
  figure = Append(seltest::Polyline({{-10000, -10000}, {-9000, -10000}, last}));
  // Within 22.5 degrees of the extension of the last segment: on it.
  SelectVertex(last);
  // The last segment is vertical and the pointer is about 5.7 degrees off it, so x returns to
  // -9000 while y keeps the full 1000 of travel.
  EXPECT_EQ(XY(DragVertex(last, FDMPOINT{last.x + 100, last.y + 1000}, kShift)),
            XY((FDMPOINT{last.x, last.y + 1000})));
  // Away from it: a 45-degree step around the press point.
  const FDMPOINT moved{last.x, last.y + 1000};
  SelectVertex(moved);
  // The offset (1000, 380) is 69 degrees from the vertical extension, too far to snap to it. The
  // nearest 45-degree step is the horizontal one, 20.8 degrees away, so y falls back to that of
  // the press.
  EXPECT_EQ(XY(DragVertex(moved, FDMPOINT{moved.x + 1000, moved.y + 380}, kShift)),
            XY((FDMPOINT{moved.x + 1000, moved.y})));
  // Without Shift the pointer is taken as it is; undo puts the vertex back.
  const FDMPOINT free{moved.x + 1000, moved.y};
  SelectVertex(free);
  EXPECT_EQ(XY(DragVertex(free, FDMPOINT{free.x + 123, free.y + 45}, 0)),
            XY((FDMPOINT{free.x + 123, free.y + 45})));
  // One undo takes back the last drag alone: the vertex returns to free, not to where the earlier
  // drags began.
  Manager()->Undo(0);
  EXPECT_EQ(XY(PointOf(PageRecords(page)[static_cast<size_t>(figure)], 2)), XY(free));
}

TEST_F(PointTrackersTest, TheHostHearsZeroAfterAVertexDropAndOneAfterEsc) {
  const FDMPOINT last{-9000, -9000};
  figure = Append(seltest::Polyline({{-10000, -10000}, {-9000, -10000}, last}));
  SelectVertex(last);
  SetHostNotifyMode(true);
  // Empties the queue of anything posted during the set-up, so the next check sees only the drop.
  TakeHostNotices();
  DragVertex(last, FDMPOINT{last.x + 300, last.y}, 0);
  EXPECT_EQ(TakeHostNotices(), std::vector<LPARAM>{0});
  EXPECT_EQ(owner->detaches, std::vector<int>{0});

  const FDMPOINT moved{last.x + 300, last.y};
  SelectVertex(moved);
  const Bytes before = PageRecords(page)[static_cast<size_t>(figure)];
  // Driven step by step, because DragVertex always ends with a release.
  CVertexTracker tracker(doc, owner.get());
  tracker.Start();
  tracker.OnLButtonDown(kLeft, page, moved.x, moved.y);
  tracker.OnMouseMove(kLeft, page, moved.x + 700, moved.y);
  EXPECT_EQ(tracker.OnEscapeKey(0, page, 0, 0), 1);
  EXPECT_EQ(TakeHostNotices(), std::vector<LPARAM>{1});
  // The whole record is compared, so the move of 700 before Esc must leave no trace in it.
  EXPECT_EQ(PageRecords(page)[static_cast<size_t>(figure)], before);
  // The list still holds the entry from the first drag; Esc adds the second.
  EXPECT_EQ(owner->detaches, (std::vector<int>{0, 0}));
}

TEST_F(PointTrackersTest, EscDuringACentreMarkDragPutsTheCentreBackAtThePressPoint) {
  figure = Append(figtest::Line(-1000, 0, 1000, 0));
  ASSERT_EQ(doc->SetInputMode(kTransformType), 1);
  SelectCurrent({figure});
  const FDMPOINT press{-200, 300};
  CCentreMarkTracker tracker(doc, owner.get());
  tracker.Start();
  EXPECT_EQ(GuidancePairs().back(), std::make_pair(LONG{3}, LONG{21}));
  ASSERT_EQ(tracker.OnLButtonDown(kLeft, page, press.x, press.y), 1);
  tracker.OnMouseMove(kLeft, page, 900, 900);
  // The saved centre follows the pointer during the drag, before any release.
  EXPECT_EQ(XY(selection->GetSavedCentre()), XY((FDMPOINT{900, 900})));
  // Shift keeps the 45-degree steps around the press point.
  tracker.OnMouseMove(kLeft | kShift, page, press.x + 1000, press.y + 60);
  // The offset (1000, 60) is 3.4 degrees off the horizontal, so the centre lands on (800, 300).
  EXPECT_EQ(XY(selection->GetSavedCentre()), XY((FDMPOINT{press.x + 1000, press.y})));
  EXPECT_EQ(tracker.OnEscapeKey(0, page, 0, 0), 1);
  EXPECT_EQ(XY(selection->GetSavedCentre()), XY(press));
  EXPECT_EQ(tracker.GetTrackState(), CCentreMarkTracker::kFinished);
  EXPECT_EQ(owner->detaches, std::vector<int>{0});
}

TEST_F(PointTrackersTest, TheParameterDragShowsMessage60OnlyForSpecialKinds12And15And16) {
  constexpr uint16_t kTrapezoid = 4;
  constexpr uint16_t kStar = 7;
  struct Case {
    uint16_t kind;
    LONG message;
  };
  // A kind without a message still fires the event, with 0 as its value.
  const Case cases[] = {{kTrapezoid, 0}, {kStar, 0}, {12, 60}, {15, 60}, {16, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const Bytes record = specialtest::SpecialRecord(doc, c.kind, FDMPOINT{-3000, -3000}, FDMPOINT{0, -1000});
    ASSERT_FALSE(record.empty());
    // Figures from earlier rounds may remain on the page, so each round works with the index its
    // own append returned.
    const int special = Append(record);
    SelectCurrent({special});
    // The check after the press expects exactly one event, so those fired by the selection must go
    // first.
    sink->Clear();
    CParamHandleTracker tracker(doc, owner.get(), 0);
    ASSERT_EQ(tracker.OnLButtonDown(kLeft, page, -2000, -2000), 1);
    EXPECT_EQ(Args(kEventOperationGuidance), std::vector<LONG>{c.message});
    // Ctrl hides the message while it is held.
    tracker.OnMouseMove(kLeft | trackertest::kCtrl, page, -1900, -2000);
    EXPECT_EQ(Args(kEventOperationGuidance).back(), 0);
    EXPECT_EQ(tracker.OnEscapeKey(0, page, 0, 0), 1);
    EXPECT_EQ(Args(kEventOperationGuidance).back(), 23);
    // Esc gives back the record byte for byte, although the pointer had moved.
    EXPECT_EQ(PageRecords(page)[static_cast<size_t>(special)], record);
  }
}

}  // namespace

namespace {

// The corner mode's part: the corner under the press.
class StandInCornerSource final : public ICornerParameterSource {
 public:
  // Reports success with the same corner whatever was pressed, so a test has to fill in parameters
  // before its first press.
  bool GetCornerParameters(CornerParameters* out) override {
    *out = parameters;
    ++asked;
    return true;
  }
  CornerParameters parameters;
  int asked = 0;
};

TEST(CornerCommandTest, InterpolateSevenths) {
  // The results agree with (from * (7 - k) + to * k) / 7 with the fraction dropped. Three sevenths
  // from 0 to 100 is 300 / 7, or 42. Four sevenths from 100 to 0 is 300 / 7 as well, whereas 100 +
  // (-400) / 7 in integer arithmetic would give 43. At 0 and 7 the two ends come out exactly.
  const struct {
    int k;
    int32_t from;
    int32_t to;
    int32_t result;
  } cases[] = {
      {0, 70, 140, 70}, {7, 70, 140, 140}, {3, 0, 100, 42}, {4, 100, 0, 42}, {1, -7, 0, -6}};
  for (const auto& c : cases) {
    EXPECT_EQ(CCornerCommand::InterpolateSevenths(c.k, c.from, c.to), c.result) << c.k;
  }
}

class CornerTrackerTest : public PointTrackersTest {};

TEST_F(CornerTrackerTest, AReleaseAtThePressPointGoesOnAndOneElsewhereCutsTheCorner) {
  const FDMPOINT corner{-9000, -10000};
  figure = Append(seltest::Polyline({{-10000, -10000}, corner, {-9000, -9000}}));
  const Bytes uncut = PageRecords(page)[static_cast<size_t>(figure)];
  SelectWorking({figure});
  StandInCornerSource source;
  // The source must describe the figure on the page: the corner is vertex 1, and the two sides run
  // to its neighbours, vertices 0 and 2.
  source.parameters.corner = corner;
  source.parameters.side1 = {-10000, -10000};
  source.parameters.side2 = {-9000, -9000};
  source.parameters.vertex = 1;
  // Only the difference from this value is tested, so other holders of the count do not disturb
  // the checks.
  const LONG idleBusy = GetAutoBackupBusyCount();
  CCornerTracker tracker(doc, owner.get(), &source);
  const FDMPOINT press{corner.x - 50, corner.y + 50};
  ASSERT_EQ(tracker.OnLButtonDown(kLeft, page, press.x, press.y), 1);
  EXPECT_EQ(tracker.GetTrackState(), CCornerTracker::kDragging);
  EXPECT_EQ(activePane->GetCursorShape(), 14);
  EXPECT_EQ(GetAutoBackupBusyCount(), idleBusy + 1);
  // Released where it began: the drag goes on and nothing changes.
  EXPECT_EQ(tracker.OnLButtonUp(0, page, press.x, press.y), 1);
  EXPECT_EQ(tracker.GetTrackState(), CCornerTracker::kDragging);
  // Compared with the size of any three-point polyline: no vertex has been added yet.
  EXPECT_EQ(PageRecords(page)[static_cast<size_t>(figure)].size(),
            seltest::Polyline({{0, 0}, {0, 0}, {0, 0}}).size());
  // Released 300 units from the corner: a chamfer with that setback.
  tracker.OnMouseMove(kLeft, page, corner.x, corner.y + 300);
  // The pointer is on the second side, 300 from the corner, and the same distance is cut from both
  // sides. The corner gives way to (-9300, -10000) and (-9000, -9700), which makes four vertices
  // out of three.
  EXPECT_EQ(tracker.OnLButtonUp(0, page, corner.x, corner.y + 300), 1);
  EXPECT_EQ(tracker.GetTrackState(), CCornerTracker::kReady);
  // Ready for the next corner, the tracker lets the automatic backup run.
  EXPECT_EQ(GetAutoBackupBusyCount(), idleBusy);
  const Bytes cut = PageRecords(page)[static_cast<size_t>(figure)];
  ASSERT_EQ(shared::ReadU16LE(cut.data() + figures::kCountAt), 4);
  EXPECT_EQ(XY(PointOf(cut, 1)), XY((FDMPOINT{corner.x - 300, corner.y})));
  EXPECT_EQ(XY(PointOf(cut, 2)), XY((FDMPOINT{corner.x, corner.y + 300})));
  // The figure was only in the working selection at the press; after the cut it is the current
  // one.
  EXPECT_EQ(Current(), std::vector<int>{figure});
  // The corner tracker does not detach: its owner reuses it.
  EXPECT_TRUE(owner->detaches.empty());
  EXPECT_EQ(source.asked, 2);
  // The drag's change is one step that undo takes back.
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page)[static_cast<size_t>(figure)], uncut);
}

}  // namespace
