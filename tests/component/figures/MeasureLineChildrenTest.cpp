#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <vector>

#include "figures/FigureRecord.h"
#include "figures/FillRecord.h"
#include "figures/MeasureLineGeometry.h"
#include "MeasureLineTestSupport.h"
#include "interaction/items/SelectionItem.h"
#include "bwfdm/FdmGeometry.h"

namespace mlchildren {

using mltest::CountKind;
using mltest::Label;
using mltest::LinesOf;
using mltest::MeasureDocument;
using mltest::Segment;

constexpr int kPolylinePointsAt = 18;

FDMPOINT PolylinePoint(const uint8_t* record, int i) {
  return figures::ReadRecordPoint(record + kPolylinePointsAt + 8 * i);
}

// The visible lines that lie on the horizontal line y.
std::vector<Segment> OnRow(const uint8_t* record, int32_t y) {
  std::vector<Segment> out;
  for (Segment s : LinesOf(record)) {
    if (s.a.y != y || s.b.y != y) continue;
    if (s.a.x > s.b.x) std::swap(s.a, s.b);
    out.push_back(s);
  }
  std::sort(out.begin(), out.end(),
            [](const Segment& l, const Segment& r) { return l.a.x < r.a.x; });
  return out;
}

std::vector<mltest::Child> Visible(const uint8_t* record, shared::FigureKind kind) {
  std::vector<mltest::Child> out;
  for (const mltest::Child& c : mltest::ChildrenOf(record)) {
    if (!mltest::IsHidden(c) && c.kind == kind) out.push_back(c);
  }
  return out;
}

// The centre of the figure's one label frame, from the store's bounds.
struct LabelCentre {
  double x = 0, y = 0;
};
LabelCentre LabelFrameCentre(mltest::MeasureDocument& document, const uint8_t* record) {
  const auto frames = Visible(record, shared::FigureKind::LargeTextFrame);
  EXPECT_EQ(frames.size(), 1u);
  if (frames.size() != 1) return {};
  uint8_t bounds[FDM_BOUNDS_BYTES];
  EXPECT_TRUE(FdmGetFigureBounds(document.FigureStore(), frames[0].bytes, bounds, 0));
  return {
      (shared::ReadI32LE(bounds + FDM_BOUNDS_LEFT) + shared::ReadI32LE(bounds + FDM_BOUNDS_RIGHT)) /
          2.0,
      (shared::ReadI32LE(bounds + FDM_BOUNDS_TOP) + shared::ReadI32LE(bounds + FDM_BOUNDS_BOTTOM)) /
          2.0};
}

// Upright text runs from 90 degrees up to 90 degrees down (y grows down).
bool IsUpright(uint32_t textAngle) {
  return textAngle <= 5760 || (textAngle >= 17280 && textAngle < 23040);
}

class MeasureLineChildrenTest : public ::testing::Test {
 protected:
  MeasureLineChildrenTest() { figure.SetDocument(&document); }
  // A horizontal measure line from (0, 0) to (length, 0), its line placed
  // by default above the points and its label at labelX.
  void Horizontal(int32_t length, int32_t labelX) {
    document.setup.m_measureLineType = figures::kMeasureHorizontal;
    figure.ApplySetup(document.setup, true);
    figure.SetPoint(0, {0, 0});
    figure.SetPoint(1, {length, 0});
    figure.ComputeValue({length, 0});
    figure.SetInputPoint(1, 0, length / 2, -1000);
    figure.SetInputPoint(2, 0, labelX, -1000);
    ASSERT_EQ(figure.Build(), 1);
  }
  // Builds a measure line of each kind with ordinary points.
  void AnyKind(uint8_t kind) {
    document.setup.m_measureLineType = kind;
    figure.ApplySetup(document.setup, true);
    const FDMPOINT p[] = {{0, 0}, {4000, 2000}, {0, 4000}, {4000, 4000}};
    for (int i = 0; i < 4; ++i) figure.SetPoint(i, p[i]);
    figure.SetPointCount(2);
    if (kind == figures::kMeasureDiameter || kind == figures::kMeasureRadius) {
      figure.SetPoint(1, {800, 800});
    }
    if (kind == figures::kMeasureAngle) {
      figure.SetPoint(6, p[1]);
      figure.SetPoint(7, p[3]);
    }
    figure.ComputeValue({2000, 1000});
    figure.SetInputPoint(1, 0, 3000, -1500);
    figure.SetInputPoint(2, 0, 3000, -1500);
    ASSERT_EQ(figure.Build(), 1) << int(kind);
  }
  int32_t Row() const { return figure.Data().offset; }
  MeasureDocument document;
  CMeasureLineFigure figure;
};

TEST_F(MeasureLineChildrenTest, LabelLeftOfANarrowSegment) {
  Horizontal(400, -3000);
  const uint8_t* record = figure.GetRecord();
  int32_t w = 0;
  figure.MeasureLabel(&w, 0);
  const auto row = OnRow(record, Row());
  ASSERT_EQ(row.size(), 3u);
  // The connecting line under the whole label, the full line, the outer
  // piece on the right.
  EXPECT_EQ(row[0].a.x, -3000 - w / 2);
  EXPECT_EQ(row[0].b.x, 0);
  EXPECT_EQ(row[1].a.x, 0);
  EXPECT_EQ(row[1].b.x, 400);
  EXPECT_EQ(row[2].a.x, 400);
  EXPECT_EQ(row[2].b.x, 400 + 240);
  // Open heads pointing in: the arms of the head at 0 lie left of it,
  // those of the head at 400 right of it.
  const auto heads = Visible(record, shared::FigureKind::Polyline);
  ASSERT_EQ(heads.size(), 2u);
  for (const auto& head : heads) {
    const FDMPOINT tip = PolylinePoint(head.bytes, 1);
    const FDMPOINT arm = PolylinePoint(head.bytes, 0);
    ASSERT_TRUE(tip.x == 0 || tip.x == 400);
    EXPECT_EQ(tip.y, Row());
    if (tip.x == 0) {
      EXPECT_LT(arm.x, 0);
    } else {
      EXPECT_GT(arm.x, 400);
    }
  }
}

TEST_F(MeasureLineChildrenTest, LabelOnTheLineBreaksIt) {
  document.setup.m_charPosition = 1;
  Horizontal(20000, 10000);
  int32_t w = 0;
  figure.MeasureLabel(&w, 0);
  const int32_t room = w / 2 + 20;
  const auto row = OnRow(figure.GetRecord(), Row());
  ASSERT_EQ(row.size(), 2u);
  EXPECT_EQ(row[0].a.x, 0);
  EXPECT_EQ(row[0].b.x, 10000 - room);
  EXPECT_EQ(row[1].a.x, 10000 + room);
  EXPECT_EQ(row[1].b.x, 20000);

  // A label that covers the whole segment leaves no line.
  Horizontal(40, 20);
  EXPECT_TRUE(OnRow(figure.GetRecord(), Row()).empty());
  EXPECT_EQ(CountKind(figure.GetRecord(), shared::FigureKind::Polyline), 0);
}

TEST_F(MeasureLineChildrenTest, ExtensionLinesUnlessSwitchedOff) {
  for (uint8_t presence : {0, 1}) {
    document.setup.m_additionalLinePresence = presence;
    Horizontal(4000, 2000);
    int vertical = 0;
    for (const Segment& s : LinesOf(figure.GetRecord())) {
      if (s.a.x == s.b.x) {
        ++vertical;
        // From 40 off the point to 80 past the dimension line.
        EXPECT_EQ(std::max(s.a.y, s.b.y), -40);
        EXPECT_EQ(std::min(s.a.y, s.b.y), Row() - 80);
      }
    }
    EXPECT_EQ(vertical, presence ? 0 : 2);
  }
}

TEST_F(MeasureLineChildrenTest, ArrowModeThreeDrawsNoHeadsOnAnyKind) {
  document.setup.m_arrowMode = 3;
  for (uint8_t kind : {0, 1, 2, 3, 4, 5, 6, 7, 9, 15}) {
    AnyKind(kind);
    EXPECT_EQ(CountKind(figure.GetRecord(), shared::FigureKind::Polyline), 0) << int(kind);
    EXPECT_EQ(CountKind(figure.GetRecord(), shared::FigureKind::Fill), 0) << int(kind);
  }
  document.setup.m_arrowMode = 0;
  AnyKind(figures::kMeasureHorizontal);
  EXPECT_EQ(CountKind(figure.GetRecord(), shared::FigureKind::Polyline), 2);
}

TEST_F(MeasureLineChildrenTest, ArcMeasureLineHasNoHeadsOrExtensionLines) {
  document.setup.m_measureLineType = figures::kMeasureArc;
  figure.ApplySetup(document.setup, true);
  figure.SetPoint(0, {-4000, 0});
  figure.SetPoint(1, {4000, 0});
  figure.ComputeValue({0, 0});
  figure.SetInputPoint(1, 0, 0, -2000);
  figure.SetInputPoint(2, 0, 0, -6000);
  ASSERT_EQ(figure.Build(), 1);
  const uint8_t* record = figure.GetRecord();
  EXPECT_EQ(CountKind(record, shared::FigureKind::Circle), 1);
  EXPECT_EQ(CountKind(record, shared::FigureKind::Line), 0);
  EXPECT_EQ(CountKind(record, shared::FigureKind::Polyline), 0);
  EXPECT_EQ(CountKind(record, shared::FigureKind::Fill), 0);
  EXPECT_EQ(CountKind(record, shared::FigureKind::LargeTextFrame), 1);
}

TEST_F(MeasureLineChildrenTest, ShortChainSegmentGetsDotsAtItsJoints) {
  document.setup.m_measureLineType = figures::kMeasureSerialHorizontal;
  figure.ApplySetup(document.setup, true);
  const int32_t xs[] = {0, 8000, 8100, 16000};  // the middle one under 240
  figure.SetPoint(0, {xs[0], 0});
  figure.SetPoint(1, {xs[1], 0});
  figure.ComputeValue({xs[1], 0});
  figure.SetInputPoint(1, 0, 4000, -1000);
  for (int i = 2; i < 4; ++i) {
    figure.SetPoint(i, {xs[i], 0});
    figure.SetPointCount(i + 1);
    figure.AddSegmentPoint(true);
  }
  ASSERT_EQ(figure.Build(), 1);
  const uint8_t* record = figure.GetRecord();
  std::vector<int32_t> dots;
  for (const auto& fill : Visible(record, shared::FigureKind::Fill)) {
    const int32_t left = shared::ReadI32LE(fill.bytes + figures::kFillBoundsAt);
    const int32_t right = shared::ReadI32LE(fill.bytes + figures::kFillBoundsAt + 8);
    dots.push_back((left + right) / 2);
  }
  std::sort(dots.begin(), dots.end());
  EXPECT_EQ(dots, (std::vector<int32_t>{8000, 8100}));
  std::vector<int32_t> tips;
  for (const auto& head : Visible(record, shared::FigureKind::Polyline)) {
    tips.push_back(PolylinePoint(head.bytes, 1).x);
  }
  std::sort(tips.begin(), tips.end());
  EXPECT_EQ(tips, (std::vector<int32_t>{0, 16000}));
}

TEST_F(MeasureLineChildrenTest, DragLineJoinsTheLeaderIntoOnePolyline) {
  document.setup.m_measureLineType = figures::kMeasureLeader;
  document.setup.m_dragLinePresence = 1;
  document.setup.m_charDirection = 1;
  document.setup.m_arrowMode = 3;
  figure.ApplySetup(document.setup, true);
  figure.SetPoint(0, {0, 0});
  figure.SetPoint(1, {4000, 0});
  figure.ComputeValue({1000, 0});
  figure.SetInputPoint(1, 0, 3000, -2000);
  ASSERT_EQ(figure.Build(), 1);
  int32_t w = 0;
  figure.MeasureLabel(&w, 0);
  const auto polylines = Visible(figure.GetRecord(), shared::FigureKind::Polyline);
  ASSERT_EQ(polylines.size(), 1u);
  EXPECT_EQ(shared::ReadU16LE(polylines[0].bytes + 16), 3);
  const FDMPOINT a = PolylinePoint(polylines[0].bytes, 0), b = PolylinePoint(polylines[0].bytes, 1),
                 c = PolylinePoint(polylines[0].bytes, 2);
  EXPECT_EQ(a.x, 1000);
  EXPECT_EQ(a.y, 0);
  EXPECT_EQ(b.x, figure.Data().labelX[0]);
  EXPECT_EQ(b.y, figure.Data().labelY[0]);
  EXPECT_EQ(c.x, b.x + 120 + w);
  EXPECT_EQ(c.y, b.y);
  EXPECT_TRUE(LinesOf(figure.GetRecord()).empty());
}

TEST_F(MeasureLineChildrenTest, TransformKeepsOrMeasuresTheLabels) {
  for (uint8_t change : {0, 1}) {
    document.setup.m_valueAutoChange = change;
    Horizontal(400, 200);
    figure.StoreSettings();
    ASSERT_EQ(Label(figure), "10");
    const FDMMATRIX twice{2, 0, 0, 0, 2, 0, 1, 1, 0};
    ASSERT_TRUE(figure.Transform(&twice));
    EXPECT_EQ(Label(figure), change ? "20" : "10");
    EXPECT_EQ(figure.Data().x[1], 800);
    EXPECT_EQ(figure.GetRecord()[figures::kCompositeSubtypeAt], figures::kMeasureLine);
    // The stored block says the same.
    CMeasureLineFigure loaded;
    loaded.SetDocument(&document);
    loaded.LoadSettings(figure.GetRecord());
    EXPECT_EQ(Label(loaded), change ? "20" : "10");
  }
}

TEST_F(MeasureLineChildrenTest, RecordMarkedNotRemeasurableIsLeftAlone) {
  Horizontal(400, 200);
  figure.StoreSettings();
  shared::PutI32LE(figure.GetRecord() + figures::kCompositeSpareAt, 0);
  const uint8_t* record = figure.GetRecord();
  const std::vector<uint8_t> before(record,
                                    record + shared::ReadU16LE(record + figures::kLengthAt));
  EXPECT_EQ(figure.Remeasure(true, false), 0);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), figure.GetRecord()));
}

// An oblique measure line's label sits beside its line, above it with
// CharPosition 0 and below with 2: text along the line moves across it by
// half its height and CharSpace, horizontal text (CharDirection 1) by its
// box's extent projected on the line's normal and CharSpace.
TEST_F(MeasureLineChildrenTest, ObliqueLabelsMoveAcrossTheirLineByTheirProjectedExtent) {
  constexpr int32_t kCharSpace = 100;
  for (uint8_t direction : {0, 1}) {
    LabelCentre onLine;
    for (uint8_t position : {1, 0, 2}) {
      SCOPED_TRACE(testing::Message()
                   << "direction " << int(direction) << " position " << int(position));
      document.setup.m_measureLineType = figures::kMeasureOblique;
      document.setup.m_charDirection = direction;
      document.setup.m_charPosition = position;
      document.setup.m_charSpace = kCharSpace;
      figure.ApplySetup(document.setup, true);
      figure.SetPoint(0, {0, 0});
      figure.SetPoint(1, {4000, -3000});
      figure.ComputeValue({4000, -3000});
      figure.SetInputPoint(1, 8, 1000, -3000);  // the line where the pointer is
      ASSERT_EQ(figure.Build(), 1);
      const LabelCentre at = LabelFrameCentre(document, figure.GetRecord());
      if (position == 1) {
        onLine = at;
        continue;
      }
      int32_t w = 0;
      const double h = figure.MeasureLabel(&w, 0);
      const double normal = (figure.Data().segmentAngle[0] + 17280.0) * std::numbers::pi / 11520;
      const double extent =
          direction == 1 ? w / 2.0 * std::abs(std::cos(normal)) + h / 2 * std::abs(std::sin(normal))
                         : h / 2;
      const double shift = (position == 0 ? 1 : -1) * (extent + kCharSpace);
      EXPECT_NEAR(at.x - onLine.x, shift * std::cos(normal), 4);
      EXPECT_NEAR(at.y - onLine.y, shift * std::sin(normal), 4);
    }
  }
}

// Horizontal text (CharDirection 1) beside a diameter, radius, distance or
// leader clears its line as on an oblique line: it moves across the line
// by its box's half extent projected on the line's normal and CharSpace,
// to one side with CharPosition 0 and to the other with 2.
TEST_F(MeasureLineChildrenTest, HorizontalLabelsClearTheirLineOnEveryKind) {
  constexpr int32_t kCharSpace = 100;
  struct Case {
    uint8_t kind;
    std::vector<FDMPOINT> points;
    FDMPOINT pointer, label;
    int inputFlags;
    double lineAngle;  // of the line the label stands beside, 1/64 degree
  };
  const Case cases[] = {
      {figures::kMeasureDiameter, {{0, 0}, {2000, 2000}}, {0, -3000}, {0, -3000}, 0, 17280},
      {figures::kMeasureRadius, {{0, 0}, {2000, 2000}}, {0, -3000}, {0, -3000}, 0, 17280},
      {figures::kMeasureDiameter, {{0, 0}, {2000, 2000}}, {2000, -2000}, {2000, -2000}, 0, 20160},
      {figures::kMeasureDistance,
       {{0, 0}, {4000, 0}, {0, 3000}, {4000, 3000}},
       {2000, 3000},
       {2000, 1500},
       0,
       5760},
      {figures::kMeasureLeader, {{0, 0}, {4000, 0}}, {1000, -3000}, {1000, -3000}, 4, 17280},
  };
  for (const Case& c : cases) {
    LabelCentre onLine;
    double shifted[2][2] = {};
    for (uint8_t position : {1, 0, 2}) {
      SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " pointer " << c.pointer.x << ","
                                      << c.pointer.y << " position " << int(position));
      document.setup.m_measureLineType = c.kind;
      document.setup.m_charDirection = 1;
      document.setup.m_dragLinePresence = 0;
      document.setup.m_charPosition = position;
      document.setup.m_charSpace = kCharSpace;
      figure.ApplySetup(document.setup, true);
      for (size_t i = 0; i < c.points.size(); ++i)
        figure.SetPoint(static_cast<int>(i), c.points[i]);
      figure.SetPointCount(static_cast<int>(c.points.size()));
      figure.ComputeValue({1000, 30});
      figure.SetInputPoint(1, c.inputFlags, c.pointer.x, c.pointer.y);
      figure.SetInputPoint(2, 0, c.label.x, c.label.y);
      ASSERT_EQ(figure.Build(), 1);
      ASSERT_EQ(figure.Data().textAngle, 0u);
      const LabelCentre at = LabelFrameCentre(document, figure.GetRecord());
      if (position == 1) {
        onLine = at;
        continue;
      }
      int32_t w = 0;
      const double h = figure.MeasureLabel(&w, 0);
      const double line = c.lineAngle * std::numbers::pi / 11520;
      const double normal = line + 1.5 * std::numbers::pi;
      const double extent =
          w / 2.0 * std::abs(std::cos(normal)) + h / 2 * std::abs(std::sin(normal));
      const double dx = at.x - onLine.x, dy = at.y - onLine.y;
      EXPECT_NEAR(dx * std::cos(line) + dy * std::sin(line), 0, 4) << "across the line only";
      EXPECT_NEAR(std::hypot(dx, dy), extent + kCharSpace, 4);
      shifted[position / 2][0] = dx;
      shifted[position / 2][1] = dy;
    }
    EXPECT_NEAR(shifted[0][0], -shifted[1][0], 4) << "CharPosition 0 and 2 on opposite sides";
    EXPECT_NEAR(shifted[0][1], -shifted[1][1], 4);
  }
}

// A label led out sideways by a drag line sits past the line's end by
// DragLine and half its width (and CharSpace with CharPosition 1), above
// the drag line with CharPosition 0, on it with 1 and below it with 2.
TEST_F(MeasureLineChildrenTest, DraggedLabelsSitAboveOnOrBelowTheirDragLine) {
  constexpr int32_t kCharSpace = 100;
  constexpr int32_t kDragLine = 120;
  LabelCentre onLine;
  for (uint8_t position : {1, 0, 2}) {
    SCOPED_TRACE(int(position));
    document.setup.m_measureLineType = figures::kMeasureLeader;
    document.setup.m_dragLinePresence = 1;
    document.setup.m_charDirection = 1;
    document.setup.m_charPosition = position;
    document.setup.m_charSpace = kCharSpace;
    document.setup.m_dragLine = kDragLine;
    figure.ApplySetup(document.setup, true);
    figure.SetPoint(0, {0, 0});
    figure.SetPoint(1, {4000, 0});
    figure.ComputeValue({1000, 0});
    figure.SetInputPoint(1, 0, 3000, -2000);
    ASSERT_EQ(figure.Build(), 1);
    int32_t w = 0;
    const double h = figure.MeasureLabel(&w, 0);
    const double endX = figure.Data().labelX[0];
    const LabelCentre at = LabelFrameCentre(document, figure.GetRecord());
    if (position == 1) {
      // Beside the drag line's end, centred on it.
      EXPECT_NEAR(at.x, endX + kDragLine + w / 2.0 + kCharSpace, 4);
      onLine = at;
      continue;
    }
    EXPECT_NEAR(at.x, endX + kDragLine + w / 2.0, 4);
    const double across = position == 0 ? -(h / 2 + kCharSpace) : h / 2 + kCharSpace;
    EXPECT_NEAR(at.y - onLine.y, across, 4);
  }
}

// Measuring again places the points without the application's angle
// snapping and switches it back on, also when the document cannot hand out
// its settings (their creation raises).
TEST_F(MeasureLineChildrenTest, RemeasuringTurnsAngleSnappingBackOnOnEveryPath) {
  class SnappingDocument : public mltest::MeasureDocument {
   public:
    bool IsAngleSnapOn() const override { return snap; }
    void SetAngleSnapOn(bool on) override {
      snap = on;
      switches.push_back(on);
    }
    CMLineSetup* GetMLineSetup() override {
      if (raise) throw std::bad_alloc();
      return &setup;
    }
    bool snap = true;
    bool raise = false;
    std::vector<bool> switches;
  };
  SnappingDocument snapping;
  figure.SetDocument(&snapping);
  snapping.setup.m_measureLineType = figures::kMeasureHorizontal;
  figure.ApplySetup(snapping.setup, true);
  figure.SetPoint(0, {0, 0});
  figure.SetPoint(1, {400, 0});
  figure.ComputeValue({400, 0});
  figure.SetInputPoint(1, 0, 200, -1000);
  ASSERT_EQ(figure.Build(), 1);
  figure.StoreSettings();
  for (bool raise : {false, true}) {
    SCOPED_TRACE(raise);
    snapping.switches.clear();
    snapping.raise = raise;
    if (raise) {
      EXPECT_THROW(figure.Remeasure(false, false), std::bad_alloc);
    } else {
      EXPECT_EQ(figure.Remeasure(false, false), 1);
    }
    EXPECT_EQ(snapping.switches, (std::vector<bool>{false, true}));
    EXPECT_TRUE(snapping.snap);
  }
}

// Changing an existing measure line, in the order the edit commands use.
TEST_F(MeasureLineChildrenTest, ChangeKeepsPointsAndLabelPlaces) {
  Horizontal(4000, 1000);
  figure.StoreSettings();
  const uint8_t* old = figure.GetRecord();
  const std::vector<uint8_t> before(old, old + shared::ReadU16LE(old + figures::kLengthAt));

  document.change.ResetToUnset();
  document.change.m_outerLine = 400;
  CMeasureLineFigure changed;
  changed.SetDocument(&document);
  changed.LoadSettings(before.data());
  changed.ApplySetup(document.change, false);
  changed.RestoreFromRecord(before.data());
  ASSERT_EQ(changed.Build(), 1);
  changed.StoreSettings();
  ASSERT_EQ(changed.Remeasure(false, false), 1);
  ASSERT_EQ(changed.MergeAttachedBlocks(before.data()), 1);
  const figures::MeasureLineData& d = changed.Data();
  EXPECT_EQ(d.outerLine, 400);
  EXPECT_EQ(d.x[1], 4000);
  EXPECT_EQ(d.labelX[0], 1000);
  EXPECT_EQ(d.offset, figure.Data().offset);
  EXPECT_EQ(Label(changed), "100");
  EXPECT_EQ(d.arrowLength, figure.Data().arrowLength);
}

// Changing a measure line places its first dimension line again only when
// the change sets MeasureLineHeight, and a chain's second only when it sets
// MeasureLineSpace; a change that leaves them unset keeps where the user put
// the line.
TEST_F(MeasureLineChildrenTest, ChangeWithoutHeightOrSpaceKeepsTheLinePlace) {
  constexpr int32_t kPlaced = -3000;
  struct Case {
    uint8_t kind;
    int points;
    int32_t height, space;  // the change's; negative is unset
    bool kept;
  };
  const Case cases[] = {
      {figures::kMeasureHorizontal, 2, -40, -40, true},
      {figures::kMeasureHorizontal, 2, 600, -40, false},
      {figures::kMeasureSerialHorizontal, 3, -40, -40, true},
      {figures::kMeasureSerialHorizontal, 3, -40, 240, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "kind " << int(c.kind) << " height " << c.height << " space " << c.space);
    document.setup.m_measureLineType = c.kind;
    figure.ApplySetup(document.setup, true);
    figure.SetPoint(0, {0, 0});
    figure.SetPoint(1, {4000, 0});
    figure.SetPointCount(2);
    figure.ComputeValue({4000, 0});
    figure.SetInputPoint(1, 8, 2000, kPlaced);
    figure.SetInputPoint(2, 0, 2000, kPlaced);
    if (c.points == 3) {
      figure.SetPoint(2, {8000, 0});
      figure.SetPointCount(3);
      figure.SetInputPoint(1, 8, 6000, kPlaced);
      figure.SetInputPoint(2, 0, 6000, kPlaced);
    }
    ASSERT_EQ(figure.Data().offset, kPlaced);
    ASSERT_EQ(figure.Build(), 1);
    figure.StoreSettings();
    const uint8_t* old = figure.GetRecord();
    const std::vector<uint8_t> before(old, old + shared::ReadU16LE(old + figures::kLengthAt));

    document.change.ResetToUnset();
    document.change.m_measureLineHeight = c.height;
    document.change.m_measureLineSpace = c.space;
    CMeasureLineFigure changed;
    changed.SetDocument(&document);
    changed.LoadSettings(before.data());
    changed.ApplySetup(document.change, false);
    changed.RestoreFromRecord(before.data());
    ASSERT_EQ(changed.Build(), 1);
    ASSERT_EQ(changed.Data().pointCount, c.points);
    if (c.kept) {
      EXPECT_EQ(changed.Data().offset, kPlaced);
    } else {
      EXPECT_NE(changed.Data().offset, kPlaced);
      EXPECT_LT(changed.Data().offset, 0) << "still on the side the user chose";
    }
  }
}

TEST_F(MeasureLineChildrenTest, EditPointsAndMovedPoints) {
  Horizontal(4000, 1000);
  figure.StoreSettings();
  FDMPOINT* points = nullptr;
  int16_t count = 0;
  ASSERT_TRUE(figure.GetEditPoints(&points, &count));
  ASSERT_EQ(count, 3);  // two points and one label position
  EXPECT_EQ(points[1].x, 4000);
  EXPECT_EQ(points[2].x, 1000);
  const PointRange second{1, 1};
  const PointRangeList ranges{&second};
  ASSERT_TRUE(figure.MovePointRanges({2000, 0}, &ranges));
  EXPECT_EQ(figure.Data().x[1], 6000);
  EXPECT_EQ(Label(figure), "150");
}

TEST_F(MeasureLineChildrenTest, DiameterOfAHalfArcStopsShortOffTheArc) {
  document.setup.m_measureLineType = figures::kMeasureDiameter;
  figure.ApplySetup(document.setup, true);
  figure.SetPoint(0, {0, 0});
  figure.SetPoint(1, {800, 800});
  figure.ComputeValue({0, 0});
  figure.SetInputPoint(1, 0, 0, 300);
  ASSERT_EQ(figure.Build(), 1);
  figure.StoreSettings();
  // The measured arc of the stored record: the lower half (0 to 180
  // degrees, y downward).
  std::vector<uint8_t> record(figure.GetRecord(),
                              figure.GetRecord() + shared::ReadU16LE(figure.GetRecord() + 4));
  uint8_t* arc = CompositeChildAt(record.data(), 1);
  ASSERT_EQ(shared::KindOfWord(shared::ReadU16LE(arc + 2)), shared::FigureKind::Circle);
  shared::PutU16LE(arc + figures::kArcStartAt, 0);
  shared::PutU16LE(arc + figures::kArcEndAt, 11520);
  CMeasureLineFigure loaded;
  loaded.SetDocument(&document);
  loaded.LoadSettings(record.data());
  ASSERT_TRUE(loaded.ReadDefinitionPoints(record.data()));
  ASSERT_EQ(loaded.Data().segmentAngle[0], 17280);
  ASSERT_EQ(loaded.Build(), 1);
  const auto lines = LinesOf(loaded.GetRecord());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].a.x, 0);
  EXPECT_EQ(lines[0].a.y, 800);
  EXPECT_EQ(lines[0].b.x, 0);
  EXPECT_EQ(lines[0].b.y, -160);
  const auto heads = Visible(loaded.GetRecord(), shared::FigureKind::Polyline);
  ASSERT_EQ(heads.size(), 1u);
  EXPECT_EQ(PolylinePoint(heads[0].bytes, 1).y, 800);
}

TEST_F(MeasureLineChildrenTest, AngleLabelOnTheArcBreaksIt) {
  for (uint8_t position : {0, 1}) {
    document.setup.m_measureLineType = figures::kMeasureAngle;
    document.setup.m_charPosition = position;
    figure.ApplySetup(document.setup, true);
    figure.SetPoint(0, {-4000, 0});
    figure.SetPoint(1, {4000, 0});
    figure.SetPoint(2, {0, -4000});
    figure.SetPoint(3, {0, 4000});
    figure.SetPoint(6, {4000, 0});
    figure.SetPoint(7, {0, 4000});
    figure.SetPointCount(4);
    figure.ComputeValue({0, 0});
    ASSERT_EQ(figure.Data().secondAngle, 5760);
    figure.SetInputPoint(1, 0, 2000, 2000);
    ASSERT_EQ(figure.Build(), 1);
    std::vector<std::pair<int, int>> arcs;
    for (const auto& c : Visible(figure.GetRecord(), shared::FigureKind::Circle)) {
      arcs.push_back({shared::ReadU16LE(c.bytes + figures::kArcStartAt),
                      shared::ReadU16LE(c.bytes + figures::kArcEndAt)});
    }
    if (position == 0) {
      EXPECT_EQ(arcs, (std::vector<std::pair<int, int>>{{0, 5760}}));
    } else {
      ASSERT_EQ(arcs.size(), 2u);
      EXPECT_EQ(arcs[0].first, 0);
      EXPECT_LT(arcs[0].second, 2880);
      EXPECT_GT(arcs[1].first, 2880);
      EXPECT_EQ(arcs[1].second, 5760);
    }
    EXPECT_EQ(CountKind(figure.GetRecord(), shared::FigureKind::Polyline), 2);
  }
}

// An angle whose arc radius is past the largest circle keeps its arc
// through the label: the radius is held and the centre moves from the
// vertex towards the label by the excess.
TEST_F(MeasureLineChildrenTest, AngleArcPastTheLargestRadiusMovesItsCentre) {
  constexpr int16_t kStoredRadius = 30000;
  constexpr int32_t kLargest = CMeasureLineFigure::kMaxRadius;
  document.setup.m_measureLineType = figures::kMeasureAngle;
  figure.ApplySetup(document.setup, true);
  figure.SetPoint(0, {-4000, 0});
  figure.SetPoint(1, {4000, 0});
  figure.SetPoint(2, {0, -4000});
  figure.SetPoint(3, {0, 4000});
  figure.SetPoint(6, {4000, 0});
  figure.SetPoint(7, {0, 4000});
  figure.SetPointCount(4);
  figure.ComputeValue({0, 0});
  figure.SetInputPoint(1, 0, 3000, 0);  // the label on the first line
  ASSERT_EQ(figure.Build(), 1);
  figure.StoreSettings();
  // A document saved with a larger radius: the block's offset and the
  // hidden label point both say 30000.
  uint8_t* record = figure.GetRecord();
  uint8_t* block = record + shared::ReadU16LE(record + 14);
  shared::PutI16LE(block + 10, kStoredRadius);
  uint8_t* label = CompositeChildAt(record, 4);
  ASSERT_EQ(shared::KindOfWord(shared::ReadU16LE(label + figures::kKindWordAt)),
            shared::FigureKind::Point);
  shared::PutI32LE(label + figures::kPointXAt, kStoredRadius);

  CMeasureLineFigure loaded;
  loaded.SetDocument(&document);
  loaded.LoadSettings(record);
  ASSERT_EQ(loaded.Data().offset, kStoredRadius);
  ASSERT_TRUE(loaded.ReadDefinitionPoints(record));
  ASSERT_EQ(loaded.Build(), 1);
  const auto arcs = Visible(loaded.GetRecord(), shared::FigureKind::Circle);
  ASSERT_FALSE(arcs.empty());
  for (const auto& arc : arcs) {
    EXPECT_EQ(shared::ReadI32LE(arc.bytes + figures::kPointXAt), kStoredRadius - kLargest);
    EXPECT_EQ(shared::ReadI32LE(arc.bytes + figures::kPointYAt), 0);
    EXPECT_EQ(shared::ReadU16LE(arc.bytes + figures::measure::kArcRadiusXAt), kLargest);
  }
}

// Angle and arc labels beside their arc: CharPosition 0 puts the label
// outside the arc and 2 inside on the whole circle, the text upright. On
// the lower half the text's top faces the centre, so there the sides are
// mirrored against the text. The label moves along the radius by half its
// height (text along the arc) or by its box's extent projected on the
// radius (CharDirection 1, horizontal text), plus CharSpace; outside it is
// brought back by the sagitta of its half extent along the arc.
TEST_F(MeasureLineChildrenTest, AngleAndArcLabelsLieOutsideTheArcForCharPositionZero) {
  constexpr int32_t kCharSpace = 100;
  struct Case {
    uint8_t kind;
    FDMPOINT pointer;  // the angle's label, the arc's label direction
    bool lowerHalf;
  };
  const Case cases[] = {
      {figures::kMeasureAngle, {2000, 2000}, true},     // 45 degrees down-right
      {figures::kMeasureAngle, {0, 2800}, true},        // straight down
      {figures::kMeasureAngle, {-2000, 2000}, true},    // down-left
      {figures::kMeasureAngle, {-2000, -2000}, false},  // up-left
      {figures::kMeasureAngle, {0, -2800}, false},      // straight up
      {figures::kMeasureAngle, {2000, -2000}, false},   // up-right
      {figures::kMeasureArc, {3000, 0}, true},          // the lower arc, 45 degrees
      {figures::kMeasureArc, {0, 3000}, true},          // the lower arc, straight down
      {figures::kMeasureArc, {-3000, -6000}, false},    // the upper arc, up-left
      {figures::kMeasureArc, {0, -6000}, false},        // the upper arc, straight up
  };
  for (const Case& c : cases) {
    for (uint8_t direction : {0, 1}) {
      double onArc = 0;  // the label's distance from the centre on the arc
      LabelCentre onArcCentre;
      for (uint8_t position : {1, 0, 2}) {
        SCOPED_TRACE(testing::Message()
                     << "kind " << int(c.kind) << " pointer " << c.pointer.x << "," << c.pointer.y
                     << " direction " << int(direction) << " position " << int(position));
        document.setup.m_measureLineType = c.kind;
        document.setup.m_charPosition = position;
        document.setup.m_charDirection = direction;
        document.setup.m_charSpace = kCharSpace;
        figure.ApplySetup(document.setup, true);
        FDMPOINT centre{};
        if (c.kind == figures::kMeasureAngle) {
          figure.SetPoint(0, {-4000, 0});
          figure.SetPoint(1, {4000, 0});
          figure.SetPoint(2, {0, -4000});
          figure.SetPoint(3, {0, 4000});
          figure.SetPoint(6, {4000, 0});
          figure.SetPoint(7, {0, 4000});
          figure.SetPointCount(4);
          figure.ComputeValue({0, 0});
          figure.SetInputPoint(1, 0, c.pointer.x, c.pointer.y);
        } else {
          // The arc through (-4000, 0), (4000, 0) and a point 2000 below or
          // above the chord: radius 5000, centre 3000 above or below it.
          figure.SetPoint(0, {-4000, 0});
          figure.SetPoint(1, {4000, 0});
          figure.ComputeValue({0, 0});
          figure.SetInputPoint(1, 0, 0, c.lowerHalf ? 2000 : -2000);
          const FDMPOINT arcCentre{figure.Data().x[4], figure.Data().y[4]};
          figure.SetInputPoint(2, 0, arcCentre.x + c.pointer.x, arcCentre.y + c.pointer.y);
        }
        ASSERT_EQ(figure.Build(), 1);
        const figures::MeasureLineData& d = figure.Data();
        EXPECT_TRUE(IsUpright(d.textAngle)) << d.textAngle;
        const int labelDirection = d.segmentAngle[0];
        ASSERT_EQ(labelDirection > 0 && labelDirection < 11520, c.lowerHalf) << labelDirection;
        const LabelCentre at = LabelFrameCentre(document, figure.GetRecord());
        if (position == 1) {
          onArcCentre = at;
          centre = c.kind == figures::kMeasureAngle
                       ? FDMPOINT{d.x[4], d.y[4]}
                       : figures::measure::Along({d.x[4], d.y[4]}, d.additionalLineSpace,
                                                 (d.firstAngle + d.secondAngle) / 2);
          onArc = std::hypot(at.x - centre.x, at.y - centre.y);
          continue;
        }
        const double r = d.offset;
        int32_t w = 0;
        const double h = figure.MeasureLabel(&w, 0);
        const double ux = std::cos(labelDirection * std::numbers::pi / 11520);
        const double uy = std::sin(labelDirection * std::numbers::pi / 11520);
        double across = h / 2, along = w / 2.0;
        if (direction == 1) {
          across = w / 2.0 * std::abs(ux) + h / 2 * std::abs(uy);
          along = w / 2.0 * std::abs(uy) + h / 2 * std::abs(ux);
        }
        const double sagitta = r - std::sqrt(r * r - along * along);
        const double shift = position == 0 ? across + kCharSpace - sagitta : -(across + kCharSpace);
        // Along the radius, by the expected length.
        EXPECT_NEAR(at.x - onArcCentre.x, shift * ux, 4);
        EXPECT_NEAR(at.y - onArcCentre.y, shift * uy, 4);
        if (position == 0) {
          EXPECT_GT(shift, 0) << "outside the arc";
        } else {
          EXPECT_LT(shift, 0) << "inside the arc";
        }
        EXPECT_GT(onArc, 0);
      }
    }
  }
}

// A chamfer's or leader's label changes sides when its leader runs down
// the page from the anchor (directions below 11520): CharPosition 0 puts it
// below a leader running down and above one running up, 2 the other way;
// the text stays upright and the label moves across it by half its height
// and CharSpace.
TEST_F(MeasureLineChildrenTest, LeaderLabelsChangeSidesOnLeadersRunningDown) {
  constexpr int32_t kCharSpace = 100;
  // Leaders from a horizontal edge; chamfers of a 45-degree edge, whose
  // leader stands at right angles to it.
  struct Case {
    uint8_t kind;
    FDMPOINT edgeEnd, pointer;
    bool down;
  };
  const Case cases[] = {
      {figures::kMeasureLeader, {4000, 0}, {4000, 3000}, true},       // down-right
      {figures::kMeasureLeader, {4000, 0}, {-2000, 3000}, true},      // down-left
      {figures::kMeasureLeader, {4000, 0}, {-2000, -3000}, false},    // up-left
      {figures::kMeasureLeader, {4000, 0}, {4000, -3000}, false},     // up-right
      {figures::kMeasureChamfer, {4000, -4000}, {4000, 1000}, true},  // down-right
      {figures::kMeasureChamfer, {4000, -4000}, {0, -4000}, false},   // up-left
  };
  for (const Case& c : cases) {
    LabelCentre onLeader;
    for (uint8_t position : {1, 0, 2}) {
      SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " pointer " << c.pointer.x << ","
                                      << c.pointer.y << " position " << int(position));
      document.setup.m_measureLineType = c.kind;
      document.setup.m_charPosition = position;
      document.setup.m_charSpace = kCharSpace;
      figure.ApplySetup(document.setup, true);
      figure.SetPoint(0, {0, 0});
      figure.SetPoint(1, c.edgeEnd);
      figure.ComputeValue({1000, 0});
      figure.SetInputPoint(1, 0, c.pointer.x, c.pointer.y);
      ASSERT_EQ(figure.Build(), 1);
      const figures::MeasureLineData& d = figure.Data();
      ASSERT_EQ(d.firstAngle < 11520, c.down) << d.firstAngle;
      EXPECT_TRUE(IsUpright(d.textAngle)) << d.textAngle;
      const LabelCentre at = LabelFrameCentre(document, figure.GetRecord());
      if (position == 1) {
        onLeader = at;
        continue;
      }
      int32_t w = 0;
      const double h = figure.MeasureLabel(&w, 0);
      // The text's upper side, and the side the label takes.
      const double up = (d.textAngle + 17280.0) * std::numbers::pi / 11520;
      const int above = (position == 0) != c.down ? 1 : -1;
      const double shift = above * (h / 2 + kCharSpace);
      EXPECT_NEAR(at.x - onLeader.x, shift * std::cos(up), 4);
      EXPECT_NEAR(at.y - onLeader.y, shift * std::sin(up), 4);
      // Above is up the page (y grows down).
      EXPECT_EQ(at.y<onLeader.y, above> 0);
    }
  }
}

}  // namespace mlchildren
