// The Bezier control drag for a stand-in owner: the opposite control of a
// plain node turns with the dragged one, Ctrl at the press changes the
// anchor's node type (adding node bytes to a curve without them), and a
// curve that its node bytes would take past 6500 bytes stays unchanged.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "interaction/BezierControlTracker.h"
#include "TrackerFixture.h"
#include "bwpre/Errors.h"

namespace {

using seltest::Bytes;
using trackertest::kCtrl;
using trackertest::kLeft;
using trackertest::XY;

constexpr uint16_t kNodeBytesFlag = 0x8000;
constexpr int32_t kControlRingType = 5;
constexpr int32_t kRecordTooLong = 0x2020BB0;
constexpr int kDraggingGesture = 3;

// An open curve through the anchors, every control (0, 0) unless given
// (control i in stored order); with nodes, one node byte per anchor.
Bytes Curve(const std::vector<FDMPOINT>& anchors, const std::vector<FDMPOINT>& controls,
            const std::vector<uint8_t>& nodes = {}) {
  const int n = static_cast<int>(anchors.size());
  Bytes r = seltest::BezierOf(n);
  for (int i = 0; i < n; ++i) {
    figures::PutRecordPoint(r.data() + figures::kListPointsAt + 8 * i, anchors[i]);
  }
  for (size_t i = 0; i < controls.size(); ++i) {
    figures::PutRecordPoint(r.data() + figures::kListPointsAt + 8 * (n + i), controls[i]);
  }
  if (!nodes.empty()) {
    r.insert(r.end(), nodes.begin(), nodes.end());
    if (n % 2) r.push_back(0);
    shared::PutU16LE(r.data() + figures::kStyleAt, kNodeBytesFlag);
    shared::PutU16LE(r.data() + figures::kLengthAt, static_cast<uint16_t>(r.size()));
  }
  return r;
}

FDMPOINT ControlOf(const Bytes& record, int i) {
  const int n = shared::ReadU16LE(record.data() + figures::kCountAt);
  return figures::ReadRecordPoint(record.data() + figures::kListPointsAt + 8 * (n + i));
}

uint8_t NodeOf(const Bytes& record, int anchor) {
  const int n = shared::ReadU16LE(record.data() + figures::kCountAt);
  return record[static_cast<size_t>(24 * n + 2 + anchor)];
}

class BezierControlTrackerTest : public trackertest::TrackerTest {
 protected:
  // Drags control i of the figure from its place by delta, with keys at
  // the press.
  void Drag(int control, FDMPOINT delta, UINT pressKeys) {
    const Bytes record = Current();
    const int n = shared::ReadU16LE(record.data() + figures::kCountAt);
    const int anchor = (control + 1) / 2;
    const FDMPOINT a =
        figures::ReadRecordPoint(record.data() + figures::kListPointsAt + 8 * anchor);
    const FDMPOINT c = ControlOf(record, control);
    const FDMPOINT from{a.x + c.x, a.y + c.y};
    CBezierControlTracker tracker(doc, owner.get(), Handle(n + control));
    tracker.Start();
    EXPECT_EQ(GuidancePairs().back(), std::make_pair(LONG{3}, LONG{37}));
    ASSERT_EQ(tracker.OnLButtonDown(kLeft | pressKeys, page, from.x, from.y), 1);
    EXPECT_EQ(tracker.GetState(), kDraggingGesture);
    EXPECT_EQ(activePane->GetCursorShape(), 14);
    tracker.OnMouseMove(kLeft, page, from.x + delta.x, from.y + delta.y);
    tracker.OnLButtonUp(0, page, from.x + delta.x, from.y + delta.y);
    EXPECT_EQ(tracker.GetTrackState(), CBezierControlTracker::kFinished);
  }
  // The control ring handle of edit point index of the figure.
  HandleItem Handle(int index) const {
    HandleItem handle;
    handle.path = {static_cast<int16_t>(figure), -1, -1};
    handle.index = static_cast<int16_t>(index);
    handle.type = kControlRingType;
    return handle;
  }
  Bytes Current() const { return PageRecords(page)[static_cast<size_t>(figure)]; }

  int figure = 0;
};

TEST_F(BezierControlTrackerTest, DraggingAControlOfAPlainNodeTurnsTheOppositeOneKeepingItsLength) {
  // Anchor 1 enters with control 1 (-300, 0) and leaves with control 2.
  figure = Append(Curve({{0, 0}, {1000, 0}, {2000, 0}}, {{0, 0}, {-300, 0}, {0, 400}, {0, 0}}));
  SelectCurrent({figure});
  const Bytes before = Current();
  Drag(2, FDMPOINT{300, 0}, 0);
  const Bytes after = Current();
  EXPECT_EQ(XY(ControlOf(after, 2)), XY((FDMPOINT{300, 400})));
  // Away from (300, 400), still 300 long.
  EXPECT_EQ(XY(ControlOf(after, 1)), XY((FDMPOINT{-180, -240})));
  EXPECT_EQ(after.size(), before.size());
  EXPECT_EQ(owner->detaches, std::vector<int>{0});
  // One undoable step.
  Manager()->Undo(0);
  EXPECT_EQ(Current(), before);
}

TEST_F(BezierControlTrackerTest, CtrlAtThePressChangesTheNodeType) {
  struct Case {
    const char* what;
    std::vector<FDMPOINT> controls;
    uint8_t first;   // the type after the first Ctrl press
    uint8_t second;  // after the second
  };
  const Case cases[] = {
      {"controls drawn out", {{0, 0}, {-300, 0}, {0, 400}, {0, 0}}, 0x30, 0x00},
      {"both controls zero", {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, 0x30, 0x60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A curve without node bytes and with a first mark in its style word.
    Bytes curve = Curve({{0, 0}, {1000, 0}, {2000, 0}}, c.controls);
    figure = Append(curve);
    SelectCurrent({figure});
    Drag(2, FDMPOINT{0, 0}, kCtrl);
    Bytes after = Current();
    // Three node bytes and a pad byte behind the geometry, flag 0x8000.
    EXPECT_EQ(after.size(), curve.size() + 4);
    EXPECT_EQ(shared::ReadU16LE(after.data() + figures::kLengthAt), curve.size() + 4);
    EXPECT_NE(shared::ReadU16LE(after.data() + figures::kStyleAt) & kNodeBytesFlag, 0);
    EXPECT_EQ(NodeOf(after, 1), c.first);
    EXPECT_EQ(NodeOf(after, 0) & 0xF0, 0);
    // Independent: the drag leaves the opposite control where it was.
    Drag(2, FDMPOINT{50, 0}, 0);
    EXPECT_EQ(XY(ControlOf(Current(), 1)), XY(c.controls[1]));
    Drag(2, FDMPOINT{-50, 0}, 0);
    Drag(2, FDMPOINT{0, 0}, kCtrl);
    EXPECT_EQ(NodeOf(Current(), 1), c.second);
  }
}

TEST_F(BezierControlTrackerTest, ATangentNodeKeepsTheControlOnTheFarSideOfTheNeighboursLine) {
  figure = Append(Curve({{0, 0}, {1000, 0}, {2000, 1000}}, {}, {0, 0x60, 0}));
  SelectCurrent({figure});
  // Leaving anchor 1: on the line from anchor 0 through it, beyond it.
  Drag(2, FDMPOINT{400, 300}, 0);
  EXPECT_EQ(XY(ControlOf(Current(), 2)), XY((FDMPOINT{400, 0})));
  // Dragged back toward anchor 0 it folds onto the anchor.
  Drag(2, FDMPOINT{-900, 100}, 0);
  EXPECT_EQ(XY(ControlOf(Current(), 2)), XY((FDMPOINT{0, 0})));
}

TEST_F(BezierControlTrackerTest, NodeBytesThatWouldPass6500BytesRaiseAndLeaveTheCurve) {
  // 270 anchors: 6482 bytes, and 270 node bytes would make 6752.
  constexpr int kAnchors = 270;
  std::vector<FDMPOINT> anchors;
  for (int i = 0; i < kAnchors; ++i) anchors.push_back(FDMPOINT{100 * i, 0});
  figure = Append(Curve(anchors, {{0, 0}, {0, 0}, {0, 300}}));
  SelectCurrent({figure});
  const Bytes before = Current();
  ASSERT_EQ(before.size(), 24u * kAnchors + 2);
  CBezierControlTracker tracker(doc, owner.get(), Handle(kAnchors + 2));
  tracker.Start();
  int32_t raised = 0;
  try {
    tracker.OnLButtonDown(kLeft | kCtrl, page, 100, 300);
  } catch (const CSprException& e) {
    SprClearErrorState();
    raised = e.Number();
  }
  EXPECT_EQ(raised, kRecordTooLong);
  EXPECT_EQ(tracker.GetTrackState(), CBezierControlTracker::kFinished);
  EXPECT_EQ(Current(), before);
  EXPECT_EQ(owner->detaches, std::vector<int>{0});
}

TEST_F(BezierControlTrackerTest, TheGuideDrawsTheControlLinesAndMarksTheAnchor) {
  using Line = std::pair<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>>;
  struct Case {
    const char* what;
    int control;
    FDMPOINT to;              // where the control is dragged
    std::vector<Line> lines;  // dragged, opposite (when there is one), the segment's far end
  };
  // Controls: 0 (100, 0) leaves anchor 0; 1 (-300, 0) enters and 2 (0, 400)
  // leaves anchor 1; 3 (-200, 0) enters anchor 2.
  const Case cases[] = {
      {"an anchor with both neighbours: three lines",
       2,
       {1300, 400},
       {{{1000, 0}, {1300, 400}}, {{1000, 0}, {820, -240}}, {{2000, 0}, {1800, 0}}}},
      {"the first anchor of an open curve: two lines",
       0,
       {100, 100},
       {{{0, 0}, {100, 100}}, {{1000, 0}, {700, 0}}}},
  };
  CModeOverlayManager* overlays = doc->GetOverlayManager();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    figure =
        Append(Curve({{0, 0}, {1000, 0}, {2000, 0}}, {{100, 0}, {-300, 0}, {0, 400}, {-200, 0}}));
    SelectCurrent({figure});
    const size_t before = overlays->GetCount();
    CBezierControlTracker tracker(doc, owner.get(), Handle(3 + c.control));
    tracker.Start();
    const FDMPOINT offset = ControlOf(Current(), c.control);
    const FDMPOINT from{1000 * ((c.control + 1) / 2) + offset.x, offset.y};
    ASSERT_EQ(tracker.OnLButtonDown(kLeft, page, from.x, from.y), 1);
    tracker.OnMouseMove(kLeft, page, c.to.x, c.to.y);
    // The work figure, the anchor mark and one overlay per control line.
    EXPECT_EQ(overlays->GetCount(), before + 2 + c.lines.size());
    std::vector<Line> drawn;
    for (const auto& [a, b] : tracker.GetGuideLines()) drawn.emplace_back(XY(a), XY(b));
    EXPECT_EQ(drawn, c.lines);
    tracker.OnLButtonUp(0, page, c.to.x, c.to.y);
    EXPECT_EQ(overlays->GetCount(), before);
  }
}

}  // namespace
