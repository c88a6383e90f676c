/*
 * Takes a measure line from the first click to the stored figure. Click sends the first picks, by
 * style and kind, to PickWhole, PickEnds or TakeFreePoint, which fill the points of figure_ and
 * move state_ from idle, through a first taken point where two picks are needed, to preview.
 * StartPreview then builds the figure and shows it, TrackPreview follows the mouse, and clicks_
 * counts the placing steps until Finish builds and stores the result. ResetInput is the common way
 * back to idle, while the backup hold in busy_ is released separately. committed_ remembers a
 * stored figure so that leaving the mode fires Repeat.
 */
#include "interaction/MeasureLineInputMode.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscString.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "figures/FillRecord.h"
#include "figures/MeasureLineFigure.h"
#include "figures/MeasureLineGeometry.h"
#include "files/AutoBackup.h"
#include "geometry/LineGeometry.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/ModeOverlays.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "win/Input.h"

using namespace figures;
using shared::FigureKind;

namespace {

// These equal the Windows mouse-message flags for Shift and Ctrl, so a key event can pass them on
// to OnMouseMove as its keys.
constexpr UINT kShiftKey = 4;
constexpr UINT kCtrlKey = 8;
// In the flags word of a Windows key-down message this bit says that the key was already down,
// which marks auto-repeat.
constexpr UINT kRepeatedKeyFlag = 0x4000;
constexpr LPARAM kBackNotice = 1;
constexpr int kCaptureFocusPane = 0;
// The first marker is drawn in the marker style of a taken point, the
// second in the plain one.
constexpr int kFirstMarkerStyle = 1;
constexpr int kSecondMarkerStyle = 0;
// Kind-word bits of a figure being drawn; a previewed measure line is
// marked with the second.
constexpr uint16_t kDrawingBits = 0x0300;
constexpr uint16_t kPreviewBit = 0x0200;
// The word at byte 8 of the stored figure: its low byte is the composite
// subtype, 10 for a measure line.
constexpr uint16_t kSubtypeKeep = 0xFF0A;
constexpr uint16_t kMeasureLineSubtype = 0x000A;
// Angles in 1/64 degree.
constexpr int kFullTurn = 23040;
constexpr int kHalfTurn = 11520;
constexpr int kQuarterTurn = 5760;
constexpr int kThreeQuarterTurn = 17280;
constexpr int kFixedOne = 16384;
constexpr int kFixedShift = 14;

// Guidance and operation guidance numbers; their texts are the host's.
constexpr LONG kIdleGuidance = 10;
constexpr LONG kFreeIdleGuidance = 3;
constexpr LONG kFreeCircleGuidance = 30;
constexpr LONG kPlaceGuidance = 28;
constexpr LONG kGuidePostGuidance = 31;
constexpr LONG kSecondPlaceGuidance = 29;
constexpr LONG kNextPointGuidance = 27;
constexpr LONG kFreeNextGuidance = 31;
constexpr LONG kFreeThirdLineGuidance = 30;
constexpr LONG kConstrainOperation = 55;
constexpr LONG kPlaceOperation = 57;
constexpr LONG kCircleOperation = 62;
constexpr LONG kDirectionOperation = 63;

bool IsSerial(uint8_t k) { return k >= kMeasureSerialHorizontal && k <= kMeasureParallelOblique; }
// These kinds measure each added point from point 0; the other serial kinds measure it from the
// point before.
bool FromFirstPoint(uint8_t k) {
  return k >= kMeasureParallelHorizontal && k <= kMeasureParallelOblique;
}
bool IsCircleKind(uint8_t k) { return k == kMeasureDiameter || k == kMeasureRadius; }
bool IsLinePair(uint8_t k) { return k == kMeasureAngle || k == kMeasureDistance; }
bool IsSingleGesture(uint8_t k) {
  return k == kMeasureChamfer || k == kMeasureLeader || k == kMeasureGuidePost;
}
// Kinds 0-2 and 8-14: their points are two ends, or serial points.
bool TakesEnds(uint8_t k) { return k <= kMeasureOblique || (k >= kMeasureArc && k <= 14); }

int32_t Distance(FDMPOINT a, FDMPOINT b) { return FdmVectorLength(b.x - a.x, b.y - a.y); }
FDMPOINT PointOf(const MeasureLineData& d, int i) { return FDMPOINT{d.x[i], d.y[i]}; }

struct Segment {
  FDMPOINT a;
  FDMPOINT b;
};

std::optional<Segment> SegmentIn(const uint8_t* record, FDMPOINT p);

std::optional<Segment> SegmentInPoints(const uint8_t* list, int count, FDMPOINT p) {
  // A list of count points has count - 1 segments, so none or one point finds nothing.
  for (int i = 0; i + 1 < count; ++i) {
    const FDMPOINT a = ReadRecordPoint(list + 8 * i);
    const FDMPOINT b = ReadRecordPoint(list + 8 * (i + 1));
    if (PointNearSegment(p, a, b)) return Segment{a, b};
  }
  return std::nullopt;
}

// The first segment of the record within 40 units of the point: a line's,
// a polyline's or spline's, those of a fill's outlines and of a composite's
// members in order.
std::optional<Segment> SegmentIn(const uint8_t* record, FDMPOINT p) {
  switch (RecordKindOf(record)) {
    case FigureKind::Line: {
      const FDMPOINT a = ReadRecordPoint(record + kLineFirstAt);
      const FDMPOINT b = ReadRecordPoint(record + kLineSecondAt);
      if (PointNearSegment(p, a, b)) return Segment{a, b};
      return std::nullopt;
    }
    case FigureKind::Polyline:
    case FigureKind::FreeCurve:
      return SegmentInPoints(record + kListPointsAt, shared::ReadU16LE(record + kCountAt), p);
    case FigureKind::Fill: {
      const int count = shared::ReadU16LE(record + kFillOutlineCountAt);
      for (int i = 0; i < count; ++i) {
        const uint8_t* outline = FillOutlineAt(record, i);
        if (!outline) break;
        if (auto found = SegmentIn(outline, p)) return found;
      }
      return std::nullopt;
    }
    case FigureKind::Composite: {
      const int count = shared::ReadI16LE(record + kCompositeCountAt);
      for (int i = 0; i < count; ++i) {
        // Calls itself, so members that are composites or fills are searched too, and the first
        // hit in record order wins.
        if (auto found = SegmentIn(CompositeChildAt(record, i), p)) return found;
      }
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

// The first circle or ellipse of the record under the point, searched
// through fills and composites like the segments.
const uint8_t* CircleIn(const uint8_t* record, FDMPOINT p) {
  // The result points into the caller's record, so it is usable only as long as that buffer lives.
  switch (RecordKindOf(record)) {
    case FigureKind::Circle:
      return FigureRecordTool::IsPointOnEllipse(p, record) ? record : nullptr;
    case FigureKind::Fill: {
      const int count = shared::ReadU16LE(record + kFillOutlineCountAt);
      for (int i = 0; i < count; ++i) {
        const uint8_t* outline = FillOutlineAt(record, i);
        if (!outline) break;
        if (const uint8_t* found = CircleIn(outline, p)) return found;
      }
      return nullptr;
    }
    case FigureKind::Composite: {
      const int count = shared::ReadI16LE(record + kCompositeCountAt);
      for (int i = 0; i < count; ++i) {
        if (const uint8_t* found = CircleIn(CompositeChildAt(record, i), p)) return found;
      }
      return nullptr;
    }
    default:
      return nullptr;
  }
}

// Of a segment's two ends the one nearer the click; the second at equal
// distances.
FDMPOINT NearerEnd(const Segment& s, FDMPOINT p) {
  return Distance(s.a, p) < Distance(s.b, p) ? s.a : s.b;
}

// The text a host wrote into a fixed field: up to its end, or the field's
// last whole character when the host filled it without an end.
std::string FieldText(const uint8_t* field, size_t size) {
  size_t used = 0;
  while (used < size && field[used] != 0) {
    // Steps over double-byte characters as a whole, so a lead byte in the field's last place is
    // dropped: five bytes holding two pairs and a lead byte give a text of four.
    const size_t length = MiscIsLeadByte(field[used]) ? 2 : 1;
    if (used + length > size || (length == 2 && field[used + 1] == 0)) break;
    used += length;
  }
  return std::string(reinterpret_cast<const char*>(field), used);
}

}  // namespace

// While a measure line is being input the automatic backup waits.
struct CMeasureLineInputMode::BusyToken {
  BusyToken() { ProhibitAutoBackup(); }
  ~BusyToken() { ReleaseAutoBackup(); }
  BusyToken(const BusyToken&) = delete;
  BusyToken& operator=(const BusyToken&) = delete;
};

CMeasureLineInputMode::CMeasureLineInputMode(CDravDoc* document) : CMouseMode(document) {}

// A destructor must not throw: what fails while the overlays go and Repeat
// fires is dropped with the mode.
CMeasureLineInputMode::~CMeasureLineInputMode() {
  try {
    // The preview overlay was made on the raw pointer of figure_, so the overlays go before the
    // figure is reset.
    if (CModeOverlayManager* overlays = GetOverlayManager()) {
      for (CModeOverlay** overlay : {&preview_, &firstMarker_, &secondMarker_}) {
        if (*overlay) overlays->DestroyOverlay(overlay);
      }
    }
    figure_.reset();
    busy_.reset();
    // End clears committed_ when it fires Repeat, so this fires only when End has not done so.
    if (committed_) GetDocument()->FireRepeat();
  } catch (...) {
  }
}

BOOL CMeasureLineInputMode::BeginMode() {
  if (!CMouseMode::BeginMode()) return 0;
  // One figure object serves all the inputs of this mode; Click applies the setup to it again at
  // the start of each.
  figure_ = std::make_unique<CMeasureLineFigure>();
  figure_->SetDocument(GetDocument());
  GetSelectionManager()->ResetFeedbackState();
  UpdateGuidance();
  return 1;
}

CMLineSetup& CMeasureLineInputMode::Setup() const { return *GetDocument()->GetMLineSetup(); }
uint8_t CMeasureLineInputMode::Kind() const { return Setup().m_measureLineType; }
uint8_t CMeasureLineInputMode::Style() const { return Setup().m_style; }
bool CMeasureLineInputMode::AsksValue() const {
  // A guide post asks the host for its text even when automatic values are off.
  return Setup().m_autoValue != 0 || Kind() == kMeasureGuidePost;
}

void CMeasureLineInputMode::HoldBusyToken() {
  // Repeated calls keep the one token, so an input holds the backup once however many picks it
  // takes.
  if (!busy_) busy_ = std::make_unique<BusyToken>();
}

bool CMeasureLineInputMode::PickFigureAt(int page, int32_t x, int32_t y, uint8_t* record) {
  // With nothing under the point the buffer is left untouched. Otherwise it must have room for
  // kCompositeRecordBytes, whatever kind of figure was hit.
  const CSelectionItem* item = PickFirstAt(page, x, y, kPickCode);
  if (!item) return false;
  // A failed read leaves the zeroed buffer, in which nothing is found.
  std::memset(record, 0, CDravDoc::kCompositeRecordBytes);
  GetDocument()->ReadFigure(page, item->GetNumber(), record, CDravDoc::kCompositeRecordBytes,
                       FDM_PART_WHOLE);
  return true;
}

bool CMeasureLineInputMode::HoverTest(int page, FDMPOINT p) {
  std::vector<uint8_t> record(CDravDoc::kCompositeRecordBytes);
  if (!PickFigureAt(page, p.x, p.y, record.data())) return false;
  // Uses the same searches as the picks, so the cursor shows beforehand whether a click here would
  // find a segment or circle.
  return IsCircleKind(Kind()) ? CircleIn(record.data(), p) != nullptr
                              : SegmentIn(record.data(), p).has_value();
}

void CMeasureLineInputMode::MarkFirst(int page, FDMPOINT at) {
  CModeOverlayManager* overlays = GetOverlayManager();
  GetSelectionManager()->HideSelectionOverlay();
  // An older marker is destroyed first, since its pointer is about to be overwritten.
  if (firstMarker_) overlays->DestroyOverlay(&firstMarker_);
  firstMarker_ =
      overlays->CreatePointOverlay(static_cast<int16_t>(page), at, 1, kFirstMarkerStyle);
  GetDocument()->SetMouseCapture(kCaptureFocusPane);
  GetDocument()->LoadViewAccelerators(kTrackingAccelerators);
}

// One click on a figure supplies all the points. Kinds that need two picks go to PickEnds, which
// in turn sends circle, chamfer and leader kinds back here; the two sets share no kind, so the
// calls cannot circle endlessly.
int CMeasureLineInputMode::PickWhole(UINT keys, int page, FDMPOINT p) {
  const uint8_t k = Kind();
  if (k == kMeasureGuidePost) return TakeFreePoint(page, p);
  if (k == kMeasureAngle || IsSerial(k) || k == kMeasureDistance) return PickEnds(keys, page, p);
  if (state_ != kIdle) return 1;
  std::vector<uint8_t> record(CDravDoc::kCompositeRecordBytes);
  if (!PickFigureAt(page, p.x, p.y, record.data())) {
    MessageBeep(0);
    return 1;
  }
  if (IsCircleKind(k)) {
    const uint8_t* circle = CircleIn(record.data(), p);
    if (!circle) {
      MessageBeep(0);
      return 1;
    }
    figure_->SetPoint(0, ReadRecordPoint(circle + kPointXAt));
    // For circle kinds point 1 is not a position: it holds the x and y radii. TakeFreePoint fills
    // it the same way.
    figure_->SetPoint(1, FDMPOINT{shared::ReadI16LE(circle + measure::kArcRadiusXAt),
                                  shared::ReadI16LE(circle + measure::kArcRadiusYAt)});
    figure_->SetMeasuredArc(shared::ReadU16LE(circle + kArcStartAt),
                            shared::ReadU16LE(circle + kArcEndAt),
                            shared::ReadU16LE(circle + kSlantAt));
    state_ = kPreview;
    clicks_ = 1;
    return 1;
  }
  const std::optional<Segment> found = SegmentIn(record.data(), p);
  // An arc is refused when its chord exceeds the limit; the same limit is applied in PickEnds and
  // TakeFreePoint.
  if (!found || (k == kMeasureArc && Distance(found->a, found->b) > kMaxGuidePostLength)) {
    MessageBeep(0);
    return 1;
  }
  figure_->SetPoint(0, found->a);
  figure_->SetPoint(1, found->b);
  state_ = kPreview;
  clicks_ = 1;
  return 1;
}

int CMeasureLineInputMode::PickEnds(UINT keys, int page, FDMPOINT p) {
  if (keys & kCtrlKey) return 1;
  const uint8_t k = Kind();
  if (IsCircleKind(k) || k == kMeasureChamfer || k == kMeasureLeader) {
    return PickWhole(keys, page, p);
  }
  if (k == kMeasureGuidePost) return TakeFreePoint(page, p);
  if (state_ != kIdle && state_ != kFirstTaken) return 1;
  std::vector<uint8_t> record(CDravDoc::kCompositeRecordBytes);
  if (!PickFigureAt(page, p.x, p.y, record.data())) {
    MessageBeep(0);
    return 1;
  }
  const std::optional<Segment> found = SegmentIn(record.data(), p);
  if (!found) {
    MessageBeep(0);
    return 1;
  }
  if (state_ == kIdle) {
    // For angle and distance the first picked segment goes to points 2 and 3 with its click in 7;
    // the second goes to 0 and 1 with its click in 6.
    if (IsLinePair(k)) {
      figure_->SetPoint(2, found->a);
      figure_->SetPoint(3, found->b);
      figure_->SetPoint(7, p);
      MarkFirst(page, p);
    } else {
      // The marker is put on the segment end that was taken, not on the click.
      figure_->SetPoint(0, NearerEnd(*found, p));
      MarkFirst(page, PointOf(figure_->Data(), 0));
    }
    state_ = kFirstTaken;
    return 1;
  }
  if (IsLinePair(k)) {
    figure_->SetPoint(0, found->a);
    figure_->SetPoint(1, found->b);
    if (k == kMeasureDistance) {
      const MeasureLineData& d = figure_->Data();
      const FDMPOINT p0 = PointOf(d, 0), p1 = PointOf(d, 1), p2 = PointOf(d, 2),
                     p3 = PointOf(d, 3);
      const int g = FdmVectorAngle(&p0, &p1);
      const int h = FdmVectorAngle(&p2, &p3);
      // The fold of the two directions into a half turn: near 0 or near a
      // half turn is near parallel.
      const int difference = std::min(h - g + kFullTurn, g - h + kFullTurn) % kHalfTurn;
      // Both ends of the folded range count as parallel. Directions 100 and 11600 give min(34540,
      // 11540) % 11520 = 20, and directions 0 and 20 give 11500. A refused line leaves state_ at
      // kFirstTaken, so the next pick replaces points 0 and 1.
      if (difference > kParallelTolerance && difference < kHalfTurn - kParallelTolerance) {
        MessageBeep(0);
        return 1;
      }
    }
    figure_->SetPoint(6, p);
    state_ = kPreview;
    clicks_ = 1;
    return 1;
  }
  figure_->SetPoint(1, NearerEnd(*found, p));
  const MeasureLineData& d = figure_->Data();
  const int32_t length = Distance(PointOf(d, 0), PointOf(d, 1));
  if (k == kMeasureArc && length > kMaxGuidePostLength) {
    MessageBeep(0);
    return 1;
  }
  // Too short a line is ignored without a beep. The first end and its marker stay, and another
  // pick overwrites point 1.
  if (length <= kNearDistance) return 1;
  state_ = kPreview;
  clicks_ = 1;
  return 1;
}

int CMeasureLineInputMode::TakeFreePoint(int page, FDMPOINT p) {
  const uint8_t k = Kind();
  if (state_ == kIdle) {
    figure_->SetLabelPosition(0, p);
    figure_->SetPoint(6, p);
    // These kinds start with all three points on the click and go straight to the preview, so they
    // need no first marker.
    if (IsSingleGesture(k)) {
      for (int i = 0; i < 3; ++i) figure_->SetPoint(i, p);
      state_ = kPreview;
      clicks_ = 1;
      return 1;
    }
    figure_->SetPoint(0, p);
    // For a free angle this value serves as a flag: 0 until the second point is taken, 1
    // afterwards. UpdateGuidance reads it too.
    figure_->SetSegmentAngle(0, 0);
    MarkFirst(page, p);
    state_ = kFirstTaken;
    return 1;
  }
  if (state_ != kFirstTaken) return 1;
  const MeasureLineData& d = figure_->Data();
  const FDMPOINT first = PointOf(d, 0);
  if (k == kMeasureAngle) {
    // A free angle takes three clicks: one point on each line, then the point where both lines
    // meet. After the second click state_ stays at kFirstTaken and only the flag advances.
    if (d.segmentAngle[0] == 0) {
      figure_->SetPoint(2, p);
      figure_->SetPoint(7, p);
      if (secondMarker_) GetOverlayManager()->DestroyOverlay(&secondMarker_);
      secondMarker_ = GetOverlayManager()->CreatePointOverlay(static_cast<int16_t>(page), p, 1,
                                                              kSecondMarkerStyle);
      GetDocument()->SetMouseCapture(kCaptureFocusPane);
      GetDocument()->LoadViewAccelerators(kTrackingAccelerators);
      figure_->SetSegmentAngle(0, 1);
      return 1;
    }
    figure_->SetPoint(1, p);
    figure_->SetPoint(3, p);
    // Copies all four points before writing any, because the swap would otherwise read values
    // already replaced. It leaves the first click in points 2 and 7 and the second in 0 and 6, the
    // layout PickEnds produces.
    const FDMPOINT p0 = PointOf(d, 0), p2 = PointOf(d, 2), p6 = PointOf(d, 6),
                   p7 = PointOf(d, 7);
    figure_->SetPoint(0, p2);
    figure_->SetPoint(2, p0);
    figure_->SetPoint(6, p7);
    figure_->SetPoint(7, p6);
  } else if (k == kMeasureDistance) {
    if (Distance(first, p) <= kNearDistance) return 1;
    figure_->SetPoint(6, first);
    figure_->SetPoint(7, p);
    // Makes two parallel lines square to the line between the clicks, each reaching
    // kFreeDistanceHalf either way. Clicks at (0,0) and (100,0) give a = 5760, so the lines are
    // vertical. The fold turns directions in the left half round, for example 11520 to 0, so the
    // order of the clicks does not flip the lines.
    int a = (FdmVectorAngle(&first, &p) + kQuarterTurn) % kFullTurn;
    if (a > kQuarterTurn && a <= kThreeQuarterTurn) a = (a + kHalfTurn) % kFullTurn;
    const int32_t dx = (FdmCos(a) * kFreeDistanceHalf) >> kFixedShift;
    const int32_t dy = (FdmSin(a) * kFreeDistanceHalf) >> kFixedShift;
    figure_->SetPoint(0, FDMPOINT{first.x - dx, first.y - dy});
    figure_->SetPoint(1, FDMPOINT{first.x + dx, first.y + dy});
    figure_->SetPoint(2, FDMPOINT{p.x + dx, p.y + dy});
    figure_->SetPoint(3, FDMPOINT{p.x - dx, p.y - dy});
  } else if (IsCircleKind(k)) {
    const int32_t r = Distance(first, p);
    if (r <= kNearDistance) return 1;
    if (r > kMaxFreeRadius) {
      MessageBeep(0);
      return 1;
    }
    // A free circle has equal radii and a full-turn arc without slant, so later steps can treat it
    // like a picked one.
    figure_->SetPoint(1, FDMPOINT{r, r});
    figure_->SetMeasuredArc(0, static_cast<uint16_t>(kFullTurn), 0);
  } else if (TakesEnds(k)) {
    const int32_t length = Distance(first, p);
    if (k == kMeasureArc && length > kMaxGuidePostLength) {
      MessageBeep(0);
      return 1;
    }
    if (length <= kNearDistance) return 1;
    figure_->SetPoint(1, p);
  } else {
    return 1;
  }
  state_ = kPreview;
  clicks_ = 1;
  return 1;
}

bool CMeasureLineInputMode::AddSerialPoint(int page, FDMPOINT p) {
  const MeasureLineData& d = figure_->Data();
  const int count = d.pointCount;
  // Free style takes the position itself; the other styles need a segment under the click and use
  // its nearer end. On failure no point is added and the caller takes its click back.
  if (d.style == kFreePoints) {
    if (count >= kMeasureMaxPoints) {
      MessageBeep(0);
      return false;
    }
    figure_->SetPointCount(count + 1);
    figure_->SetPoint(count, p);
  } else {
    std::vector<uint8_t> record(CDravDoc::kCompositeRecordBytes);
    if (!PickFigureAt(page, p.x, p.y, record.data())) return false;
    const std::optional<Segment> found = SegmentIn(record.data(), p);
    if (!found || count >= kMeasureMaxPoints) {
      MessageBeep(0);
      return false;
    }
    figure_->SetPointCount(count + 1);
    figure_->SetPoint(count, NearerEnd(*found, p));
  }
  const uint8_t k = d.kind;
  // Reads the count again after the point was added, so d has to refer to the figure's live data.
  const int n = d.pointCount;
  // n points have n - 1 segments, so the newest has index n - 2: a third point makes segment 1,
  // measured from point 1 for serial kinds and from point 0 for parallel ones.
  const int segment = n - 2;
  const FDMPOINT added = PointOf(d, n - 1);
  const FDMPOINT start = PointOf(d, FromFirstPoint(k) ? 0 : segment);
  int32_t value = 0;
  if (k == kMeasureSerialHorizontal || k == kMeasureParallelHorizontal) {
    value = std::abs(added.x - start.x);
  } else if (k == kMeasureSerialVertical || k == kMeasureParallelVertical) {
    value = std::abs(added.y - start.y);
  } else {
    value = Distance(added, start);
    int angle = kThreeQuarterTurn;
    if (added.x != start.x) {
      // The rise is taken from the left point to the right one, so the order of the points does
      // not matter: (0,0) to (30,40) and the reverse both give 40.
      const int32_t rise = start.x < added.x ? added.y - start.y : start.y - added.y;
      angle = value == 0 ? 0
                         : FdmAtan(static_cast<int>(int64_t{rise} * kFixedOne / value));
    }
    figure_->SetSegmentAngle(segment, static_cast<uint16_t>(angle));
  }
  // With automatic values on, the text is not formatted here; Click requests it from the host once
  // the point is in.
  if (d.autoValue == 0) figure_->FormatValue(segment, value);
  return true;
}

void CMeasureLineInputMode::RequestValue(int segment) {
  CDravDoc* document = GetDocument();
  POINT screen{};
  // Without a view the event reports the position 0, 0.
  if (CEditPane* pane = document->GetActiveViewPane()) {
    if (CDravView* view = pane->GetBoundView()) {
      screen = view->GetLastMousePoint();
      ClientToScreen(view->m_hWnd, &screen);
    }
  }
  valueRequest_ = true;
  // The capture is let go while the host handles the event, and taken again whether the event
  // returns or throws.
  if (document->GetMouseCapture()) document->ReleaseMouseCapture();
  try {
    document->FireMeasureLineRequestValue(screen.x, screen.y);
  } catch (...) {
    // Restores the flag and the capture before passing the error on; the label keeps its earlier
    // text.
    valueRequest_ = false;
    document->SetMouseCapture(kCaptureFocusPane);
    throw;
  }
  document->SetMouseCapture(kCaptureFocusPane);
  valueRequest_ = false;
  // The host's answer is expected in this setup field by the time the event has returned, so it
  // must be read after the call.
  const auto& field = Setup().m_autoValueChar;
  figure_->SetLabelText(segment, FieldText(field.data(), field.size()).c_str());
}

int CMeasureLineInputMode::StartPreview(UINT keys, int page, FDMPOINT p) {
  // Empties the label first, so the preview does not show a text left from the previous input
  // while the new one is still to be requested.
  if (AsksValue()) figure_->SetLabelText(0, "");
  figure_->StartFromPoints(p);
  int result = figure_->SetInputPoint(clicks_, static_cast<int>(keys), p.x, p.y);
  if (result == 1) {
    result = figure_->Build();
    uint8_t* record = figure_->GetRecord();
    shared::PutU16LE(record + kKindWordAt,
                     shared::ReadU16LE(record + kKindWordAt) & ~kDrawingBits);
  }
  // A result other than 1 shows no preview and goes back to Click, where only 0 resets the input.
  if (result != 1) return result;
  GetSelectionManager()->HideSelectionOverlay();
  CModeOverlayManager* overlays = GetOverlayManager();
  if (preview_) overlays->DestroyOverlay(&preview_);
  // The overlay draws from figure_ itself, so later builds need just a refresh, and the figure
  // must outlive it.
  preview_ = overlays->CreateFigureOverlay(static_cast<int16_t>(page), figure_.get(), 0);
  GetDocument()->SetMouseCapture(kCaptureFocusPane);
  GetDocument()->LoadViewAccelerators(kTrackingAccelerators);
  if (AsksValue()) RequestValue(0);
  return 1;
}

void CMeasureLineInputMode::TrackPreview(UINT keys, FDMPOINT p) {
  if (state_ != kPreview) return;
  if (figure_->SetInputPoint(clicks_, static_cast<int>(keys), p.x, p.y) != 1) return;
  const int built = figure_->Build();
  uint8_t* record = figure_->GetRecord();
  // The kind word is marked as a preview even when the build failed; Finish and StartPreview clear
  // the bit again.
  shared::PutU16LE(record + kKindWordAt,
                   (shared::ReadU16LE(record + kKindWordAt) & ~kDrawingBits) | kPreviewBit);
  if (built != 1) return;
  if (preview_) GetOverlayManager()->RefreshOverlay(preview_);
  GetDocument()->GetApp()->ShowCoordinateValue(record, 0, keys);
}

int CMeasureLineInputMode::Click(UINT keys, int page, int32_t x, int32_t y) {
  const FDMPOINT p{x, y};
  const uint8_t k = Kind();
  // clicks_ stays 0 while only the first of two picks is taken, so that second pick goes on to the
  // lower half. From 1 upward a click places or extends the preview.
  if ((state_ == kPreview || state_ == kFirstTaken) && clicks_ >= 1) {
    ++clicks_;
    // A single-gesture kind ends with its second click and other non-serial kinds with the third.
    // Serial kinds go on until Enter or a double click.
    if (IsSingleGesture(k) || (!IsSerial(k) && clicks_ >= 3)) state_ = kFinishing;
    if (IsSerial(k) && clicks_ > 3) {
      if (AddSerialPoint(page, p)) {
        const int count = figure_->Data().pointCount;
        // Goes back to the placing step of the new segment. With clicks_ at 4, a serial kind
        // returns to 2; a parallel kind returns to 1 after its third point and to 2 after later
        // ones.
        clicks_ -= FromFirstPoint(k) && count < 4 ? 3 : 2;
        if (Setup().m_autoValue != 0) RequestValue(count - 2);
      } else {
        // Takes back the count of a click that added nothing, so the next one tries again.
        --clicks_;
      }
    }
    TrackPreview(keys, p);
    if (state_ == kFinishing) Finish(page, true);
    UpdateGuidance();
    return 1;
  }
  if (state_ == kPreview) {
    UpdateGuidance();
    return 1;
  }
  clicks_ = 0;
  // Only at idle: applying the setup at the second pick could disturb the points already taken.
  if (state_ == kIdle) figure_->ApplySetup(Setup(), true);
  // Whole figures take their kinds' own picks: the ends for the line
  // pairs and serial kinds, a free point for the guide post.
  const uint8_t style = Style();
  if (style == kFreePoints) {
    TakeFreePoint(page, p);
  } else if (style == kPickEnds) {
    PickEnds(keys, page, p);
  } else {
    PickWhole(keys, page, p);
  }
  // The backup is held from the first accepted pick; a click that found nothing does not hold it.
  if (!busy_ && (state_ == kFirstTaken || state_ == kPreview)) HoldBusyToken();
  if (state_ == kPreview && clicks_ >= 1 && StartPreview(keys, page, p) == 0) {
    ResetInput();
    clicks_ = 0;
  }
  UpdateGuidance();
  return 1;
}

int CMeasureLineInputMode::Finish(int page, bool fromBuild) {
  if (!fromBuild) {
    // Enter and double click come here without passing through Click, so the state is checked and
    // the closing click is counted here. With no preview under way the answer is 0.
    if ((state_ != kPreview && state_ != kFirstTaken) || clicks_ < 1) return 0;
    state_ = kFinishing;
    ++clicks_;
  }
  if (figure_->Build() == 1) {
    figure_->StoreSettings();
    uint8_t* record = figure_->GetRecord();
    shared::PutU16LE(record + kKindWordAt,
                     shared::ReadU16LE(record + kKindWordAt) & ~kDrawingBits);
    // Keeps the high byte and sets the low byte to the subtype: 0x1234 becomes 0x120A.
    shared::PutU16LE(record + kCompositeSubtypeAt,
                     (shared::ReadU16LE(record + kCompositeSubtypeAt) & kSubtypeKeep) |
                         kMeasureLineSubtype);
    // Removes the preview and the capture before the figure is added. It also cuts the point count
    // to two, so a serial figure must not be built again after this.
    ResetInput();
    CreateFigure(page);
    GetSelectionManager()->ShowSelectionOverlay();
  } else {
    // A failed build undoes the closing click and returns to the preview, so the user can move on
    // and try again.
    if (clicks_ > 0) --clicks_;
    state_ = kPreview;
    UpdateGuidance();
  }
  return 1;
}

void CMeasureLineInputMode::CreateFigure(int page) {
  CDravDoc* document = GetDocument();
  if (!document->AddNewFigure(page, figure_.get())) {
    committed_ = false;
    return;
  }
  uint8_t* record = figure_->GetRecord();
  FdmRefreshFigure(document->GetStore(), record, 1);
  // The document's last point becomes the first corner of the stored figure's bounds, with x at
  // the offset and y four bytes later.
  document->SetLastPoint(FDMPOINT{shared::ReadI32LE(record + kCompositeBoundsAt),
                                  shared::ReadI32LE(record + kCompositeBoundsAt + 4)});
  busy_.reset();
  committed_ = true;
}

// Leaves the backup hold and the selection overlay alone: callers that abandon the input show the
// selection again and release busy_ themselves.
void CMeasureLineInputMode::ResetInput() {
  clicks_ = 0;
  state_ = kIdle;
  if (figure_) figure_->SetPointCount(2);
  CModeOverlayManager* overlays = GetOverlayManager();
  for (CModeOverlay** overlay : {&firstMarker_, &secondMarker_, &preview_}) {
    if (*overlay) overlays->DestroyOverlay(overlay);
  }
  CDravDoc* document = GetDocument();
  if (document->GetMouseCapture()) document->ReleaseMouseCapture();
  document->LoadViewAccelerators(kIdleAccelerators);
  document->GetApp()->ClearCoordinateValue();
}

int CMeasureLineInputMode::StepBack() {
  if (state_ == kPreview || state_ == kFirstTaken) {
    const uint8_t k = Kind();
    const int count = figure_->Data().pointCount;
    // With two points, or a kind that takes no more, going back just lowers the click count; at
    // zero the whole input is abandoned.
    if (count < 3 || !IsSerial(k)) {
      if (--clicks_ <= 0) {
        ResetInput();
        GetSelectionManager()->ShowSelectionOverlay();
        clicks_ = 0;
        GetDocument()->PostHostNotify(kBackNotice);
        busy_.reset();
      }
    } else {
      // Retraces the steps of Click for serial kinds: 3 goes to 2, a parallel kind's third point
      // goes from 2 to 1, and then the last point is removed and the count returns to 3, ready to
      // take it anew.
      if (clicks_ == 3) {
        clicks_ = 2;
      } else if (clicks_ == 2 && FromFirstPoint(k) && count < 4) {
        clicks_ = 1;
      } else {
        clicks_ = 3;
        figure_->SetPointCount(count - 1);
      }
      figure_->Build();
      state_ = kPreview;
    }
  }
  UpdateGuidance();
  return 1;
}

int CMeasureLineInputMode::OnMouseMove(UINT keys, int page, int32_t x, int32_t y) {
  CEditPane* pane = GetDocument()->GetActiveViewPane();
  if (!pane) return 0;
  // At 3 clicks a serial kind waits for its next point, so the preview stands still and the cursor
  // shows again whether something can be picked.
  if ((state_ == kPreview || state_ == kFirstTaken) && (clicks_ == 1 || clicks_ == 2)) {
    TrackPreview(keys, FDMPOINT{x, y});
    pane->SetCursorShape(kFreeCursor);
    return 1;
  }
  int cursor = kFreeCursor;
  if (Style() != kFreePoints && Kind() != kMeasureGuidePost) {
    cursor = HoverTest(page, FDMPOINT{x, y}) ? kFigureCursor : kNoFigureCursor;
  }
  pane->SetCursorShape(cursor);
  return 0;
}

int CMeasureLineInputMode::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  return Click(keys, page, x, y);
}

int CMeasureLineInputMode::OnSpaceKey(UINT keys, int page, int32_t x, int32_t y) {
  return Click(keys, page, x, y);
}

int CMeasureLineInputMode::OnLButtonDblClk(UINT, int page, int32_t, int32_t) {
  // Windows delivers the first press of a double click as an ordinary button press, so Click has
  // already handled that one.
  return Finish(page, false);
}

int CMeasureLineInputMode::OnEnterKey(UINT, int page, int32_t, int32_t) {
  return Finish(page, false);
}

int CMeasureLineInputMode::OnRButtonDown(UINT, int, int32_t, int32_t) {
  // Checked before StepBack, which may return the state to idle; the press that abandons the input
  // must still open no menu.
  if (state_ == kPreview || state_ == kFirstTaken) {
    GetDocument()->EventState().swallowShortcutMenu = 1;
  }
  const int result = StepBack();
  if (state_ == kIdle) GetDocument()->PostHostNotify(kBackNotice);
  return result;
}

int CMeasureLineInputMode::OnBackspaceKey(UINT, int, int32_t, int32_t) { return StepBack(); }

int CMeasureLineInputMode::OnEscapeKey(UINT, int, int32_t, int32_t) {
  int result = 0;
  // Drops the whole input at once, however many points it has, where StepBack undoes one step.
  if (state_ == kPreview || state_ == kFirstTaken) {
    ResetInput();
    GetSelectionManager()->ShowSelectionOverlay();
    clicks_ = 0;
    UpdateGuidance();
    busy_.reset();
    result = 1;
  }
  NotifyHostUnlessInternal(kBackNotice);
  return result;
}

int CMeasureLineInputMode::OnKeyDown(UINT key, UINT, UINT flags, int page, int32_t x,
                                     int32_t y) {
  if (flags & kRepeatedKeyFlag) return 0;
  // Only one modifier is tracked at a time: a second one pressed while the first is held is
  // ignored.
  if ((key != VK_SHIFT && key != VK_CONTROL) || heldKey_ != 0) return 0;
  heldKey_ = static_cast<int16_t>(key == VK_SHIFT ? kShiftKey : kCtrlKey);
  // Replays the mouse position with the new key, so the constraint shows without the mouse moving.
  // OnKeyUp does the same with no key.
  return OnMouseMove(static_cast<UINT>(heldKey_), page, x, y);
}

int CMeasureLineInputMode::OnKeyUp(UINT key, UINT, UINT, int page, int32_t x, int32_t y) {
  if (key != VK_SHIFT && key != VK_CONTROL) return 0;
  heldKey_ = 0;
  return OnMouseMove(0, page, x, y);
}

int CMeasureLineInputMode::OnContextMenu(int, int screenX, int screenY) {
  if (state_ != kIdle) return 0;
  GetDocument()->FireShortcutMenuRequired(kContextMenuKind, screenX, screenY, 1);
  return 1;
}

// A mode replaced in the middle of an input drops what was taken, with
// its markers and the mouse capture.
void CMeasureLineInputMode::End() {
  if (state_ == kPreview || state_ == kFirstTaken) {
    ResetInput();
    GetSelectionManager()->ShowSelectionOverlay();
    busy_.reset();
  }
  if (committed_) {
    // Cleared before the event, so the destructor does not fire Repeat a second time.
    committed_ = false;
    GetDocument()->FireRepeat();
  }
  GetDocument()->FireGuidance(kNoGuidance);
  GetDocument()->FireOperationGuidance(kNoGuidance);
}

// Works out both numbers afresh from the state, click count, kind and style, so it has to be
// called after any change of these. States not handled below show 0 for both.
void CMeasureLineInputMode::UpdateGuidance() {
  CDravDoc* document = GetDocument();
  const uint8_t k = Kind();
  const uint8_t style = Style();
  const int points = figure_ ? figure_->Data().pointCount : 2;
  LONG guidance = 0;
  LONG operation = 0;
  if (state_ == kIdle) {
    guidance = kIdleGuidance;
    if (style == kFreePoints || k == kMeasureGuidePost) {
      guidance = IsCircleKind(k) ? kFreeCircleGuidance : kFreeIdleGuidance;
    }
  } else if (state_ == kPreview || state_ == kFirstTaken) {
    const bool snapAngle = document->GetApp()->GetSnapAngle() == 1;
    if (clicks_ == 1) {
      guidance = k == kMeasureGuidePost ? kGuidePostGuidance : kPlaceGuidance;
      switch (k) {
        case kMeasureHorizontal:
        case kMeasureVertical:
        case kMeasureSerialHorizontal:
        case kMeasureSerialVertical:
        case kMeasureParallelHorizontal:
        case kMeasureParallelVertical:
          operation = kConstrainOperation;
          break;
        case kMeasureOblique:
        case kMeasureSerialOblique:
        case kMeasureParallelOblique:
          operation = points >= 3 ? kConstrainOperation : kDirectionOperation;
          break;
        case kMeasureAngle:
          operation = kPlaceOperation;
          break;
        case kMeasureDiameter:
        case kMeasureRadius:
          operation = kCircleOperation;
          break;
        case kMeasureLeader:
        case kMeasureGuidePost:
          operation = snapAngle ? kDirectionOperation : kCircleOperation;
          break;
        case kMeasureChamfer:
          operation = style == kFreePoints && !snapAngle ? kCircleOperation : kDirectionOperation;
          break;
        default:
          operation = 0;
          break;
      }
    } else if (clicks_ == 2) {
      guidance = kSecondPlaceGuidance;
      operation = IsSingleGesture(k) ? 0 : kPlaceOperation;
    } else if (points < kMeasureMaxPoints) {
      // Reached with three clicks, and also with none while the second pick is awaited. A figure
      // that already has the most points keeps guidance 0.
      guidance = kNextPointGuidance;
      if (style == kFreePoints) {
        const bool secondLine = figure_ && figure_->Data().segmentAngle[0] != 0;
        guidance = k == kMeasureAngle && secondLine ? kFreeThirdLineGuidance : kFreeNextGuidance;
      }
    }
  }
  document->FireGuidance(guidance);
  document->FireOperationGuidance(operation);
}
