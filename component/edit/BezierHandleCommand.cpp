#include "edit/BezierHandleCommand.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "figures/BezierFigure.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "interaction/Selection.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/DocumentUnit.h"
#include "shared/FigureKind.h"

namespace {

constexpr int kHandleBlockBytes = 16;
constexpr int kArrivingHandle = 1;
constexpr int kLeavingHandle = 0;
constexpr int kQuarterTurn = shared::kFullTurn / 4;
constexpr int kHalfTurn = shared::kFullTurn / 2;
constexpr uint8_t kEndStyleNibble = 0x0F;
// DropSpecialFigureParameters' arguments for a point edit: the mode and
// "parameters only".
constexpr int16_t kPointEditDropMode = 2;
constexpr int kDropParametersOnly = 1;

// One Bezier record seen as anchors and the handles of its segments.
class Curve {
 public:
  explicit Curve(uint8_t* record)
      : r_(record),
        n_(shared::ReadU16LE(record + figures::kCountAt)),
        closed_((shared::ReadU16LE(record + figures::kStyleAt) & figures::kBezierClosed) != 0) {}

  int Count() const { return n_; }
  FDMPOINT Anchor(int i) const {
    return figures::ReadRecordPoint(r_ + figures::kListPointsAt + figures::kRecordPointBytes * i);
  }
  // Segment s's handle: kLeavingHandle from anchor s, kArrivingHandle into
  // anchor s + 1; offsets from their anchors.
  FDMPOINT Handle(int s, int which) const { return figures::ReadRecordPoint(HandleAt(s, which)); }
  void SetHandle(int s, int which, FDMPOINT offset) {
    figures::PutRecordPoint(HandleAt(s, which), offset);
  }
  // The segment arriving at and the one leaving anchor i, -1 when there is
  // none; a closed curve of more than two anchors goes on across its
  // closing point.
  int Arriving(int i) const {
    if (i > 0) return i - 1;
    return closed_ && n_ > 2 ? n_ - 2 : -1;
  }
  int Leaving(int i) const {
    if (i < n_ - 1) return i;
    return closed_ && n_ > 2 ? 0 : -1;
  }
  // The anchors before and after anchor i along the curve, -1 at an open
  // end; a closed curve's first and last anchor are one point.
  int Previous(int i) const {
    if (i > 0) return i - 1;
    return closed_ && n_ > 2 ? n_ - 2 : -1;
  }
  int Next(int i) const {
    if (i < n_ - 1) return i + 1;
    return closed_ && n_ > 2 ? 1 : -1;
  }

  // The point type nibble of anchor i (0 without type bytes).
  uint8_t Type(int i) const {
    const uint8_t* types = FigureRecordTool::GetPointTypeBytes(r_);
    return types ? static_cast<uint8_t>(types[i] >> 4) : 0;
  }
  // Sets the nibble where type bytes exist; a closed curve's first and last
  // anchor take it together.
  void SetType(int i, uint8_t type) {
    uint8_t* types = FigureRecordTool::GetPointTypeBytes(r_);
    if (!types) return;
    auto put = [&](int k) {
      types[k] = static_cast<uint8_t>((type << 4) | (types[k] & kEndStyleNibble));
    };
    put(i);
    if (closed_ && (i == 0 || i == n_ - 1)) put(i == 0 ? n_ - 1 : 0);
  }

  // A missing (zero) handle at anchor i becomes the offset to the far
  // anchor of its segment, moved by that segment's other handle, divided
  // by 2 when the other handle is there and by 3 when it is not: a
  // straight segment gets handles at a third of its chord.
  void FillArriving(int i) {
    const int s = Arriving(i);
    if (s < 0 || !IsZero(Handle(s, kArrivingHandle))) return;
    const FDMPOINT other = Handle(s, kLeavingHandle);
    const FDMPOINT from = Anchor(s);
    SetHandle(s, kArrivingHandle, Filled(from, other, Anchor(i)));
  }
  void FillLeaving(int i) {
    const int s = Leaving(i);
    if (s < 0 || !IsZero(Handle(s, kLeavingHandle))) return;
    const FDMPOINT other = Handle(s, kArrivingHandle);
    const FDMPOINT to = Anchor(s + 1);
    SetHandle(s, kLeavingHandle, Filled(to, other, Anchor(i)));
  }
  void FillMissing(int i) {
    FillArriving(i);
    FillLeaving(i);
  }

  static bool IsZero(FDMPOINT p) { return p.x == 0 && p.y == 0; }

 private:
  uint8_t* HandleAt(int s, int which) const {
    return r_ + figures::kListPointsAt + figures::kRecordPointBytes * n_ + kHandleBlockBytes * s +
           figures::kRecordPointBytes * which;
  }
  static FDMPOINT Filled(FDMPOINT farAnchor, FDMPOINT farHandle, FDMPOINT anchor) {
    const int divisor = IsZero(farHandle) ? 3 : 2;
    return FDMPOINT{(farAnchor.x + farHandle.x - anchor.x) / divisor,
                    (farAnchor.y + farHandle.y - anchor.y) / divisor};
  }

  uint8_t* r_;
  int n_;
  bool closed_;
};

// The direction of an offset (1/64 degree).
int AngleOf(FDMPOINT offset) {
  const FDMPOINT origin{0, 0};
  return FdmVectorAngle(&origin, &offset);
}

// The offset turned to the angle, its length kept.
FDMPOINT Turned(FDMPOINT offset, int angle) {
  const int64_t length = FdmVectorLength(offset.x, offset.y);
  return FDMPOINT{static_cast<int32_t>((FdmCos(angle) * length) >> 14),
                  static_cast<int32_t>((FdmSin(angle) * length) >> 14)};
}

// Distance between two angles along the circle.
int AngleGap(int a, int b) {
  const int d = std::abs(FdmNormalizeAngle(a - b));
  return d > kHalfTurn ? shared::kFullTurn - d : d;
}

// The selected anchors, each range in order; ranges outside the curve are
// cut to it.
std::vector<std::vector<int>> SelectedRuns(const PointRangeList& ranges, int n) {
  std::vector<std::vector<int>> runs;
  for (const PointRange* range : ranges) {
    if (!range) continue;
    std::vector<int> run;
    for (int i = range->first; i < range->first + range->count; ++i) {
      if (i >= 0 && i < n) run.push_back(i);
    }
    if (!run.empty()) runs.push_back(run);
  }
  return runs;
}

}  // namespace

int CBezierHandleCommand::Execute(void* argument) {
  changed_ = false;
  try {
    if (!CRecordEditCommand::Execute(argument)) return 0;
  } catch (...) {
    GetTarget()->InvalidateRegions();
    throw;
  }
  // The handles moved: the target's extents are read anew, and the
  // top-left corner of the edited figures is the last input point.
  GetTarget()->InvalidateRegions();
  if (!changed_) RejectEdit();
  GetDocument()->SetLastPoint(GetTarget()->GetDataRegionOrigin());
  return 1;
}

int CBezierHandleCommand::CheckTargetsExist() {
  CSelection* target = GetTarget();
  return target->ContainsKind(selection_counter::kBeziers) ||
         target->ContainsKind(selection_counter::kFills) ||
         target->ContainsKind(selection_counter::kComposites);
}

int CBezierHandleCommand::EditRecord(uint8_t* record, const PointRangeList& ranges) {
  if (figures::RecordKindOf(record) != shared::FigureKind::Bezier) return kEdited;
  const uint16_t length = shared::ReadU16LE(record + figures::kLengthAt);
  const std::vector<uint8_t> before(record, record + length);
  if (ApplyToPoints(record, ranges) == kCurveFull) ThrowDocumentError(kCurveFullError);
  const uint16_t after = shared::ReadU16LE(record + figures::kLengthAt);
  if (after != length || std::memcmp(before.data(), record, length) != 0) changed_ = true;
  return kEdited;
}

int CBezierHandleCommand::AcceptFigure(CFigureObject* figure) {
  return figure->DropSpecialFigureParameters(kPointEditDropMode, kDropParametersOnly) ? 1 : 0;
}

void CBezierHandleCommand::RejectEdit() { ThrowDocumentError(NothingToDoError()); }

bool CBezierHandleCommand::EnsureTypeBytes(uint8_t* record) {
  return CBezierFigure::AddNodeBytesInPlace(record);
}

int CSmoothPointsCommand::ApplyToPoints(uint8_t* record, const PointRangeList& ranges) {
  Curve c(record);
  const auto runs = SelectedRuns(ranges, c.Count());
  for (const auto& run : runs) {
    for (int i : run) c.FillMissing(i);
  }
  for (const auto& run : runs) {
    for (int i : run) {
      const int in = c.Arriving(i);
      const int out = c.Leaving(i);
      if (c.Type(i) < 1 || in < 0 || out < 0) continue;
      const FDMPOINT arriving = c.Handle(in, kArrivingHandle);
      const FDMPOINT leaving = c.Handle(out, kLeavingHandle);
      const int a = AngleOf(arriving);
      const int b = AngleOf(leaving);
      // The bisector of the two directions; the handles go to the two ends
      // of the line across it, each to the end nearer its old direction.
      int mid = (a + b) / 2;
      if (std::abs(a - b) > kHalfTurn) mid += kHalfTurn;
      const int plus = FdmNormalizeAngle(mid + kQuarterTurn);
      const int minus = FdmNormalizeAngle(mid - kQuarterTurn);
      const bool arrivingPlus = AngleGap(a, plus) <= AngleGap(a, minus);
      c.SetHandle(in, kArrivingHandle, Turned(arriving, arrivingPlus ? plus : minus));
      c.SetHandle(out, kLeavingHandle, Turned(leaving, arrivingPlus ? minus : plus));
      c.SetType(i, kSmoothType);
    }
  }
  return kEdited;
}

int CCurvePointsCommand::ApplyToPoints(uint8_t* record, const PointRangeList& ranges) {
  if (!EnsureTypeBytes(record)) return kCurveFull;
  Curve c(record);
  for (const auto& run : SelectedRuns(ranges, c.Count())) {
    for (int i : run) {
      c.FillMissing(i);
      c.SetType(i, kCornerType);
    }
  }
  return kEdited;
}

int CSymmetricPointsCommand::ApplyToPoints(uint8_t* record, const PointRangeList& ranges) {
  if (!EnsureTypeBytes(record)) return kCurveFull;
  Curve c(record);
  for (const auto& run : SelectedRuns(ranges, c.Count())) {
    for (int i : run) {
      const int in = c.Arriving(i);
      const int out = c.Leaving(i);
      if (in >= 0 && out >= 0) {
        const FDMPOINT arriving = c.Handle(in, kArrivingHandle);
        const FDMPOINT leaving = c.Handle(out, kLeavingHandle);
        if (Curve::IsZero(arriving) != Curve::IsZero(leaving)) {
          if (Curve::IsZero(arriving)) {
            c.FillArriving(i);
            c.SetHandle(in, kArrivingHandle,
                        Turned(c.Handle(in, kArrivingHandle), AngleOf(leaving) + kHalfTurn));
          } else {
            c.FillLeaving(i);
            c.SetHandle(out, kLeavingHandle,
                        Turned(c.Handle(out, kLeavingHandle), AngleOf(arriving) + kHalfTurn));
          }
        }
      }
      c.SetType(i, kSymmetricType);
    }
  }
  return kEdited;
}

int CCornerPointsCommand::ApplyToPoints(uint8_t* record, const PointRangeList& ranges) {
  if (!EnsureTypeBytes(record)) return kCurveFull;
  Curve c(record);
  for (const auto& run : SelectedRuns(ranges, c.Count())) {
    for (int i : run) {
      if (const int in = c.Arriving(i); in >= 0) c.SetHandle(in, kArrivingHandle, {0, 0});
      if (const int out = c.Leaving(i); out >= 0) c.SetHandle(out, kLeavingHandle, {0, 0});
      c.SetType(i, kCornerType);
    }
  }
  return kEdited;
}

int CStraightenSegmentsCommand::ApplyToPoints(uint8_t* record, const PointRangeList& ranges) {
  Curve c(record);
  for (const auto& run : SelectedRuns(ranges, c.Count())) {
    for (size_t k = 0; k + 1 < run.size(); ++k) {
      c.SetHandle(run[k], kLeavingHandle, {0, 0});
      c.SetHandle(run[k], kArrivingHandle, {0, 0});
    }
  }
  return kEdited;
}

int CCurveThroughPointsCommand::ApplyToPoints(uint8_t* record, const PointRangeList& ranges) {
  Curve c(record);
  for (const auto& run : SelectedRuns(ranges, c.Count())) {
    for (size_t k = 0; k + 1 < run.size(); ++k) {
      const int s = run[k];
      c.FillLeaving(s);
      c.FillArriving(s + 1);
      // Each handle follows the line between the anchors on either side of
      // its own; at an open end, the segment's chord.
      const int before = c.Previous(s);
      const int after = c.Next(s + 1);
      const FDMPOINT start = c.Anchor(s);
      const FDMPOINT end = c.Anchor(s + 1);
      const FDMPOINT from = before >= 0 ? c.Anchor(before) : start;
      const FDMPOINT beyond = after >= 0 ? c.Anchor(after) : end;
      c.SetHandle(s, kLeavingHandle,
                  Turned(c.Handle(s, kLeavingHandle), FdmVectorAngle(&from, &end)));
      c.SetHandle(s, kArrivingHandle,
                  Turned(c.Handle(s, kArrivingHandle), FdmVectorAngle(&beyond, &start)));
      c.SetType(s, kSmoothType);
    }
  }
  return kEdited;
}

std::unique_ptr<CBezierHandleCommand> MakeBezierHandleCommand(CDravDoc* document, int number) {
  switch (number) {
    case 6030:
      return std::make_unique<CSmoothPointsCommand>(document);
    case 6031:
      return std::make_unique<CCurvePointsCommand>(document);
    case 6032:
      return std::make_unique<CSymmetricPointsCommand>(document);
    case 6033:
      return std::make_unique<CCornerPointsCommand>(document);
    case 6034:
      return std::make_unique<CStraightenSegmentsCommand>(document);
    case 6035:
      return std::make_unique<CCurveThroughPointsCommand>(document);
    default:
      return nullptr;
  }
}
