/*
 * Draws a path and lays short ticks across it at even distances. BuildTickLine adds the path as
 * the first child, sends a TickWalk along its segments and then writes the parameter block. Later
 * changes to the path or the tick length come through Relayout, which takes the path, length and
 * factor out of the record, resets it and builds again. Ticks are therefore never adjusted one by
 * one. What must be read from the old record has to be copied before the reset.
 */
#include "figures/PrivateRailwayFigure.h"

#include <algorithm>
#include <cmath>

#include "geometry/BezierSegments.h"
#include "objectmodel/attributes/Border.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureAttributes.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "figures/SpecialFigurePieces.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"

using figures::SpecialFigureParameterBlock;

IMPLEMENT_DYNAMIC(CPrivateRailwayFigure, CLineSpecialFigure)

namespace {

constexpr uint16_t kTickKindBits = 0x0300;

FDMPOINT ListPoint(const uint8_t* record, int i) {
  return figures::ReadRecordPoint(record + figures::kListPointsAt + figures::kRecordPointBytes * i);
}

int32_t RoundedOffset(double v) { return static_cast<int32_t>(std::trunc(v + 0.5)); }

}  // namespace

// Walks the segments of a path in order, carrying the distance since the
// last tick from one segment to the next, and appends a tick every step.
class CPrivateRailwayFigure::TickWalk {
 public:
  // One tick record serves as the pattern for the whole walk: weight and colour are read here
  // once, and Place changes only its end points.
  TickWalk(CPrivateRailwayFigure* figure, const uint8_t* path, int32_t length, double step)
      : figure_(figure), length_(length), step_(step) {
    figures::InitLinePiece(tick_, {}, {});
    SetRecordWeight(tick_, shared::ReadU16LE(path + figures::kWeightAt));
    SetRecordColour(tick_, shared::ReadU32LE(path + figures::kColourAt));
  }

  // The ticks on the segment from p to q. A tick that would fall on q is
  // left to the next segment's start. A step of no length places nothing.
  shared::DocumentErrorCode Segment(FDMPOINT p, FDMPOINT q) {
    const double dx = static_cast<double>(q.x) - p.x;
    const double dy = static_cast<double>(q.y) - p.y;
    const double e = std::hypot(dx, dy);
    // The length is a divisor below, so a segment of two equal points is skipped and the carried
    // distance stays as it was. Written as a negation, the step test also stops a step that is no
    // number.
    if (e == 0 || !(step_ > 0)) return 0;
    const double ux = dx / e;
    const double uy = dy / e;
    // The last tick lies carried_ before p, hence the negative start. With a step of 160, a
    // segment of 400 gets ticks at 160 and 320 and carries 80. A following segment of 200 gets one
    // at 160 - 80 = 80 and carries 120. If no tick fits, the whole segment is added to the carried
    // distance. The first tick of a path stands one step from its start.
    double last = -carried_;
    for (int k = 1;; ++k) {
      const double h = k * step_ - carried_;
      if (h > e) break;
      const FDMPOINT at{p.x + RoundedOffset(h * ux), p.y + RoundedOffset(h * uy)};
      // The comparison uses rounded points, so a tick less than a unit short of q counts too.
      // Carrying a full step makes the next segment's first h equal 0, which puts the tick on the
      // corner, square to the new direction. After the last segment nothing follows, so the path's
      // end gets no tick.
      if (at.x == q.x && at.y == q.y) {
        carried_ = step_;
        return 0;
      }
      if (const shared::DocumentErrorCode code = Place(at, ux, uy)) return code;
      last = h;
    }
    carried_ = e - last;
    return 0;
  }

 private:
  // A tick of the tick length across the direction (ux, uy) at a point.
  shared::DocumentErrorCode Place(FDMPOINT at, double ux, double uy) {
    // The path itself is one of the children counted here, so it takes one place from the ticks.
    if (figure_->ChildCount() >= static_cast<int>(shared::kMaxCompositeChildren)) {
      return kChildrenFull;
    }
    // (-uy, ux) is the direction turned by a right angle. On a horizontal segment, with ux 1 and
    // uy 0, the tick is vertical and reaches half its length to each side.
    const double vx = -uy * length_ / 2;
    const double vy = ux * length_ / 2;
    figures::SetLinePiece(tick_, {at.x + RoundedOffset(vx), at.y + RoundedOffset(vy)},
                          {at.x - static_cast<int32_t>(std::trunc(vx - 0.5)),
                           at.y - static_cast<int32_t>(std::trunc(vy - 0.5))});
    return figure_->AddChild(tick_, 0, 0, 0) ? 0 : kRecordTooLong;
  }

  CPrivateRailwayFigure* figure_;
  int32_t length_;
  double step_;
  double carried_ = 0;
  uint8_t tick_[figures::kLinePieceBytes] = {};
};

// The segments of a curve are numbered from 1, one fewer than its anchors. Distance is measured
// along the chords between sampled points, and the same walk runs through all of them, so the
// spacing carries on across anchors.
shared::DocumentErrorCode CPrivateRailwayFigure::WalkCurve(const uint8_t* curve, TickWalk* walk) {
  const int anchors = shared::ReadU16LE(curve + figures::kCountAt);
  uint8_t segment[kBezierSegmentRecordBytes] = {};
  int32_t samples[2 * kCurveSamples] = {};
  for (int s = 1; s < anchors; ++s) {
    ExtractBezierSegment(curve, s, segment);
    const int count = FdmPointListInfo(Store(), segment, kCurveSamples, samples);
    for (int i = 1; i < count; ++i) {
      const FDMPOINT p{samples[2 * (i - 1)], samples[2 * (i - 1) + 1]};
      const FDMPOINT q{samples[2 * i], samples[2 * i + 1]};
      if (const shared::DocumentErrorCode code = walk->Segment(p, q)) return code;
    }
  }
  return 0;
}

shared::DocumentErrorCode CPrivateRailwayFigure::WalkPath(const uint8_t* path, TickWalk* walk) {
  switch (figures::RecordKindOf(path)) {
    case shared::FigureKind::Line:
      return walk->Segment(
          figures::ReadRecordPoint(path + figures::kPointXAt),
          figures::ReadRecordPoint(path + figures::kPointXAt + figures::kRecordPointBytes));
    case shared::FigureKind::Polyline: {
      const int count = shared::ReadU16LE(path + figures::kCountAt);
      for (int i = 1; i < count; ++i) {
        if (const shared::DocumentErrorCode code =
                walk->Segment(ListPoint(path, i - 1), ListPoint(path, i))) {
          return code;
        }
      }
      return 0;
    }
    case shared::FigureKind::Bezier:
      return WalkCurve(path, walk);
    // A circle or ellipse has no point list to follow, so a temporary figure object turns it into
    // a curve in a local buffer, and the record passed in stays as it is.
    case shared::FigureKind::Circle: {
      std::unique_ptr<CFigureObject> ellipse = CreateFigureObjectFromRecord(Document(), path);
      std::vector<uint8_t> curve(shared::kMaxSimpleFigureBytes);
      int length = 0;
      if (!ellipse || !ellipse->ToBezierInto(curve.data(), &length)) return kNoPathObject;
      return WalkCurve(curve.data(), walk);
    }
    default:
      return kLayoutFailed;
  }
}

shared::DocumentErrorCode CPrivateRailwayFigure::BuildTickLine(const uint8_t* path, double tickMm,
                                                               double factor, double pathMm,
                                                               uint32_t colour) {
  std::vector<uint8_t> line = PathCopy(path, pathMm, colour);
  if (line.empty()) return kLayoutFailed;
  // Ticks longer than 100 mm (or of no length) are held to that range.
  const double mm = std::isnan(tickMm) ? 0 : std::clamp(tickMm, 0.0, kMaxTickMm);
  // At 40 units to the millimetre, 2.51 mm gives 100.4 and is kept as 100. A length of 0 makes the
  // step 0, and the figure is then the bare path.
  const int32_t length = static_cast<int32_t>(std::trunc(mm * kWeightPerMm + 0.5));
  BeginLayout(path);
  MakePlainStyle(line.data());
  if (!AddChild(line.data(), 0, 0, 1)) return kRecordTooLong;
  // The walk follows the copy, so the ticks take the weight and colour PathCopy was asked for, not
  // those of the path passed in.
  TickWalk walk(this, line.data(), length, length * factor);
  const shared::DocumentErrorCode code = WalkPath(line.data(), &walk);
  GetFrame();
  return code != 0 ? code : StoreTickParameters(length, factor);
}

shared::DocumentErrorCode CPrivateRailwayFigure::StoreTickParameters(int32_t length,
                                                                     double factor) {
  SpecialFigureParameterBlock block(kBlockBytes);
  block.SetKind(kKind);
  block.SetFirstParameter(length);
  if (PathLine()) {
    // The ticks widen the frame, so the handle ratios hold only for the finished layout. This is
    // why the block is written after the walk.
    const FDMRECT frame = GetFrame();
    block.SetHandleCount(2);
    for (int end = 0; end < 2; ++end) block.SetHandle(end, PointToRatio(frame, PathEnd(end)));
  }
  block.SetF64At(kFactorAt, factor);
  if (!WriteBlock(block)) {
    if (figures::RecordByteSize(Store(), GetRecord()) > shared::kMaxCompositeBytes) {
      return kRecordTooLong;
    }
    if (IFigureDocument* document = Document()) document->RaiseLastStoreError();
    return kLayoutFailed;
  }
  GetFrame();
  return 0;
}

int CPrivateRailwayFigure::StoreParameters() {
  return StoreTickParameters(kDefaultTickLength, kDefaultFactor) == 0 ? 1 : 0;
}

// Length and factor go back unchanged; what is renewed is the handles, measured again in the
// present frame.
int CPrivateRailwayFigure::SyncParameters() {
  SpecialFigureParameterBlock block;
  if (!ReadBlock(&block)) return 0;
  return StoreTickParameters(block.FirstParameter(), block.F64At(kFactorAt)) == 0 ? 1 : 0;
}

shared::DocumentErrorCode CPrivateRailwayFigure::Relayout(const uint8_t* path,
                                                          std::optional<double> tickMm,
                                                          bool restoreKindBits) {
  SpecialFigureParameterBlock block;
  const std::vector<uint8_t> newPath = PathCopy(path, -1, kFirstUnsetColour);
  if (newPath.empty() || !ReadBlock(&block)) return kLayoutFailed;
  // The path, the block and this copy of the record are all taken before ResetRecord, because the
  // rebuild needs values from each.
  const std::vector<uint8_t> saved = SavedRecord();
  ResetRecord();
  // The stored length passes through millimetres and comes back the same: 160 becomes 4 mm and
  // then 160 again.
  const shared::DocumentErrorCode code =
      BuildTickLine(newPath.data(), tickMm.value_or(block.FirstParameter() * kMmPerWeight),
                    block.F64At(kFactorAt), -1, kFirstUnsetColour);
  if (code != 0) return code;
  if (restoreKindBits) {
    uint8_t* record = GetRecord();
    const uint16_t kindWord = shared::ReadU16LE(record + figures::kKindWordAt);
    const uint16_t oldBits = shared::ReadU16LE(saved.data() + figures::kKindWordAt) & kTickKindBits;
    shared::PutU16LE(record + figures::kKindWordAt,
                     static_cast<uint16_t>((kindWord & ~kTickKindBits) | oldBits));
  }
  return static_cast<shared::DocumentErrorCode>(CopyAttachedBlocks(saved.data(), kCarriedBlocks));
}

shared::DocumentErrorCode CPrivateRailwayFigure::RebuildTickLine(const uint8_t* path) {
  return Relayout(path, std::nullopt, true);
}

shared::DocumentErrorCode CPrivateRailwayFigure::RebuildAfterEdit() {
  const std::vector<uint8_t> path = PathOfRecord();
  return path.empty() ? kLayoutFailed : Relayout(path.data(), std::nullopt, false);
}

int CPrivateRailwayFigure::TransformParametric(const FDMMATRIX* matrix) {
  std::vector<uint8_t> path = PathOfRecord();
  // The matrix acts on a copy of the path alone. Doubling a path's size gives about twice as many
  // ticks of the old length.
  if (!matrix || path.empty() || !FdmTransformFigure(Store(), path.data(), matrix)) return 0;
  if (const shared::DocumentErrorCode code = RebuildTickLine(path.data())) {
    ThrowDocumentError(code);
  }
  return 1;
}

void CPrivateRailwayFigure::MoveShapeHandle(FDMPOINT point, int index) {
  if (!PathLine()) return;
  std::vector<uint8_t> path = PathOfRecord();
  // Index 1 moves the second end, and any other index the first.
  figures::SetLinePiece(path.data(), index == 1 ? PathEnd(0) : point,
                        index == 1 ? point : PathEnd(1));
  RebuildTickLine(path.data());
}

void CPrivateRailwayFigure::SetTickLength(double millimetres) {
  // A length that is no number (a macro's) leaves the ticks as they are.
  if (std::isnan(millimetres)) return;
  const std::vector<uint8_t> path = PathOfRecord();
  if (path.empty()) ThrowDocumentError(kLayoutFailed);
  // BuildTickLine accepts 0 and then lays no ticks, but a change made here keeps at least 1 mm:
  // 0.2 becomes 1, and 250 becomes 100.
  const double mm = std::clamp(millimetres, kMinTickMm, kMaxTickMm);
  if (const shared::DocumentErrorCode code = Relayout(path.data(), mm, true)) {
    ThrowDocumentError(code);
  }
}

void CPrivateRailwayFigure::AddLineWeight(double millimetres) {
  SpecialFigureParameterBlock block;
  if (!ReadBlock(&block)) ThrowDocumentError(kLayoutFailed);
  // Adding 2 mm to a stored length of 160 asks for 6 mm. A negative amount shortens the ticks,
  // down to the limit SetTickLength sets.
  SetTickLength(millimetres + block.FirstParameter() * kMmPerWeight);
}

bool CPrivateRailwayFigure::GetBorder(CBorder* border, int* present) {
  if (!border || ChildCount() < 1) return false;
  border->m_color = shared::ReadU32LE(GetChild(0) + figures::kColourAt);
  border->m_lineStyle = CBorder::kDefaultLineStyle;
  SpecialFigureParameterBlock block;
  // Without a readable block the caller's weight is left as it was.
  if (ReadBlock(&block)) border->m_weight = block.FirstParameter() * kMmPerWeight;
  if (present) *present = 1;
  return true;
}

int CPrivateRailwayFigure::ChangeBorder(const CBorder& border, int flag) {
  if (flag == 0) return 0;
  // The weight goes first because it replaces every child; the loop below then counts and colours
  // the new ones.
  if (border.m_weight != CBorder::kMixedWeight) SetTickLength(border.m_weight);
  if (border.m_color < kFirstUnsetColour) {
    for (int16_t i = 0; i < ChildCount(); ++i) SetRecordColour(GetChild(i), border.m_color);
  }
  return 1;
}
