/*
 * Draws a railway as three lines on the same path: a wide outer line, a narrower white one and a
 * dashed one as narrow as the white. A drag makes them with BeginShape and moves them with
 * FitToRect, while LayoutRailway builds them from a finished path of another kind or a straight
 * one. Width and colour are changed in place on the three children, but a new path resets the
 * record and lays it out again. The parameter block keeps the dash interval, which
 * ReplaceRailwayPath needs for that.
 */
#include "figures/RailwayFigure.h"

#include <algorithm>
#include <cmath>

#include "shell/services/AngleSnap.h"
#include "objectmodel/attributes/Border.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureAttributes.h"
#include "figures/FigureRecord.h"
#include "objectmodel/attributes/InputSetup.h"
#include "geometry/LineGeometry.h"
#include "figures/SpecialFigurePieces.h"
#include "shared/ByteOrder.h"

using figures::SpecialFigureParameterBlock;

IMPLEMENT_DYNAMIC(CRailwayFigure, CLineSpecialFigure)

namespace {

// The values are child indices, so BeginShape and LayoutRailway have to add the lines in this
// order.
enum RailwayChild : int16_t { kRailOuter = 0, kRailInner = 1, kRailDashed = 2, kRailChildren };

constexpr uint8_t kRailFirstPatternBytes[] = {0x80, 0xC0, 0xE0, 0xF0, 0xF8};
constexpr int kRailBlockHead = 40;

// Gives a line record the user line style pattern (its 6 bytes added).
bool SetUserLineStyle(uint8_t* record, const std::array<uint8_t, 6>& pattern) {
  const uint16_t length = shared::ReadU16LE(record + figures::kLengthAt);
  // A record that already has a user line style has room for its bytes, so the size limit is
  // tested only when they would be added.
  if ((shared::ReadU16LE(record + figures::kStyleAt) & figures::kStyleUserLine) == 0 &&
      uint32_t{length} + figures::kUserLineStyleBytes > shared::kMaxSimpleFigureBytes) {
    return false;
  }
  CBorder style;
  style.m_color = CBorder::kMixedColor;
  style.m_weight = CBorder::kMixedWeight;
  style.m_lineStyle = 0;
  std::copy(pattern.begin(), pattern.end(), style.m_userLineStyle);
  CFigureObject::ApplyBorderToRecord(record, &style);
  return true;
}

uint16_t WeightOf(const uint8_t* record) { return shared::ReadU16LE(record + figures::kWeightAt); }

// Stopping at 0 keeps a narrow outer line from giving a negative difference, which would wrap to a
// huge unsigned weight.
uint16_t InnerWeight(int32_t outer) {
  return static_cast<uint16_t>(std::max(outer - CRailwayFigure::kInnerNarrowing, 0));
}

}  // namespace

int CRailwayFigure::ClampInterval(int interval) {
  return std::clamp(interval, kMinInterval, kMaxInterval);
}

std::array<uint8_t, 6> CRailwayFigure::DashPattern(int interval) {
  // The clamped interval also picks the table entry, at i - 1, so the interval limits must stay
  // within 1 and the table's length. Interval 3 writes 6 into the first two bytes and takes the
  // third entry; the last three bytes stay 0.
  const int i = ClampInterval(interval);
  std::array<uint8_t, 6> pattern{};
  shared::PutU16LE(pattern.data(), static_cast<uint16_t>(2 * i));
  pattern[2] = kRailFirstPatternBytes[i - 1];
  return pattern;
}

int CRailwayFigure::BeginShape(FDMPOINT start) {
  const CInputSetup* setup = InputSetup();
  if (!setup) return 0;
  // Read as a signed 16-bit value, a setting of 0xFFFF counts as -1 and is raised to the minimum
  // weight.
  const int32_t outer = std::max<int32_t>(static_cast<int16_t>(setup->m_railLineWidth), kMinWeight);
  uint8_t* child = ChildScratch();
  for (int i = kRailOuter; i < kRailChildren; ++i) {
    figures::InitLinePiece(child, start, start);
    SetRecordWeight(child, i == kRailOuter ? static_cast<uint16_t>(outer) : InnerWeight(outer));
    // All three lines start white. ApplyLineAttributes colours the outer and the dashed one, and
    // the inner one stays white.
    SetRecordColour(child, kWhite);
    if (i == kRailDashed && !SetUserLineStyle(child, DashPattern(setup->m_railLineInterval))) {
      return 0;
    }
    if (!AddChild(child, 0, 0, 1)) return 0;
  }
  return 1;
}

int CRailwayFigure::FitToRect(FDMPOINT corner1, FDMPOINT corner2) {
  // The two corners are the ends of the line, and each child gets the same pair so that the three
  // stay on top of each other. A railway along a curve or polyline is refused.
  if (ChildCount() != kRailChildren) return 0;
  for (int16_t i = 0; i < kRailChildren; ++i) {
    uint8_t* line = GetChild(i);
    if (figures::RecordKindOf(line) != shared::FigureKind::Line) return 0;
    figures::SetLinePiece(line, corner1, corner2);
  }
  return figures::RefreshCompositeBounds(Store(), GetRecord()) ? 1 : 0;
}

shared::DocumentErrorCode CRailwayFigure::StoreRailParameters(int interval) {
  const int handles = PathLine() ? 2 : 0;
  SpecialFigureParameterBlock block(kRailBlockHead +
                                    SpecialFigureParameterBlock::kHandleBytes * handles);
  block.SetKind(kKind);
  block.SetFirstParameter(interval);
  if (handles) {
    // The ends measured in the rectangle they span: each 0 or 10000.
    const FDMRECT span = NormalizeRect(PathEnd(0), PathEnd(1));
    block.SetHandleCount(handles);
    for (int end = 0; end < handles; ++end) block.SetHandle(end, PointToRatio(span, PathEnd(end)));
  }
  if (!WriteBlock(block)) return kLayoutFailed;
  GetFrame();
  return 0;
}

int CRailwayFigure::StoreParameters() {
  const CInputSetup* setup = InputSetup();
  if (!setup) return 0;
  // The interval comes from the input setup, as the dashes did in BeginShape, so block and drawing
  // agree while that setting stays the same between the two calls.
  return StoreRailParameters(ClampInterval(setup->m_railLineInterval)) == 0 ? 1 : 0;
}

int CRailwayFigure::ReadInterval() {
  SpecialFigureParameterBlock block;
  // 0 means that no block could be read; it cannot be mistaken for an interval, since the clamp
  // gives at least 1.
  return ReadBlock(&block) ? ClampInterval(block.FirstParameter()) : 0;
}

int CRailwayFigure::SyncParameters() {
  const int interval = ReadInterval();
  return interval != 0 && StoreRailParameters(interval) == 0 ? 1 : 0;
}

void CRailwayFigure::MoveShapeHandle(FDMPOINT point, int index) {
  if (!PathLine()) return;
  if (index == 1) {
    FitToRect(PathEnd(0), point);
  } else {
    FitToRect(point, PathEnd(1));
  }
  // An end dragged past the other changes sides in the rectangle they span, so its ratio may go
  // from 0 to 10000 and the block must be written again.
  SyncParameters();
}

int CRailwayFigure::ApplyLineAttributes(const CBorder& border) {
  if (border.m_color < kFirstUnsetColour) {
    // The inner line is left out because its white is what separates the dashes from the outer
    // line.
    for (int16_t i : {kRailOuter, kRailDashed}) {
      if (i < ChildCount()) SetRecordColour(GetChild(i), border.m_color);
    }
  }
  return 1;
}

void CRailwayFigure::SetWidth(double millimetres) {
  // A width that is no number (a macro's) leaves the lines as they are.
  if (ChildCount() != kRailChildren || std::isnan(millimetres)) return;
  const double mm = std::clamp(millimetres, kMinWidthMm, kMaxWidthMm);
  const int32_t outer = static_cast<int32_t>(std::trunc(mm * kWeightPerMm));
  SetRecordWeight(GetChild(kRailOuter), static_cast<uint16_t>(outer));
  // The inner and dashed lines share one weight, so the dashes fill the white line exactly and the
  // outer line shows as an edge on both sides. BeginShape and LayoutRailway keep the same
  // relation.
  SetRecordWeight(GetChild(kRailInner), InnerWeight(outer));
  SetRecordWeight(GetChild(kRailDashed), InnerWeight(outer));
  GetFrame();
}

int CRailwayFigure::ChangeBorder(const CBorder& border, int flag) {
  if (flag == 0) return 0;
  ApplyLineAttributes(border);
  if (border.m_weight != CBorder::kMixedWeight) SetWidth(border.m_weight);
  return 1;
}

void CRailwayFigure::ConstrainProportional(FDMPOINT start, FDMPOINT* point) {
  // This helper takes the point to move first, while SnapPointToAngle below takes the start first.
  SnapPointTo45Degrees(point, start);
}

void CRailwayFigure::SnapDrag(FDMPOINT start, FDMPOINT* point, int step) {
  SnapPointToAngle(start, point, step, kSnapTabFrees);
}

void CRailwayFigure::AddLineWeight(double millimetres) {
  if (ChildCount() < 1) return;
  // The outer line's weight stands for the width of the whole railway, and SetWidth derives the
  // other two from the sum.
  SetWidth(millimetres + WeightOf(GetChild(kRailOuter)) * kMmPerWeight);
}

bool CRailwayFigure::GetBorder(CBorder* border, int* present) {
  if (!border || ChildCount() < 1) return false;
  const uint8_t* outer = GetChild(kRailOuter);
  border->m_color = shared::ReadU32LE(outer + figures::kColourAt);
  // The children differ in style, two plain and one dashed, so no single style can be reported.
  border->m_lineStyle = CBorder::kMixedLineStyle;
  border->m_weight = WeightOf(outer) * kMmPerWeight;
  if (present) *present = 1;
  return true;
}

shared::DocumentErrorCode CRailwayFigure::LayoutRailway(const uint8_t* path, int interval,
                                                        double widthMm, uint32_t colour) {
  std::vector<uint8_t> line = PathCopy(path, widthMm, colour);
  if (line.empty()) return kLayoutFailed;
  BeginLayout(path);
  const int32_t outer = std::max<int32_t>(WeightOf(line.data()), kMinWeight);
  SetRecordWeight(line.data(), static_cast<uint16_t>(outer));
  MakePlainStyle(line.data());
  if (!AddChild(line.data(), 0, 0, 1)) return kLayoutFailed;
  // The copy is taken while the record is still plain. The original keeps the path's colour and
  // becomes the dashed line below, after it has been narrowed and given the pattern.
  std::vector<uint8_t> inner = line;
  SetRecordColour(inner.data(), kWhite);
  SetRecordWeight(inner.data(), InnerWeight(outer));
  if (!AddChild(inner.data(), 0, 0, 1)) return kLayoutFailed;
  SetRecordWeight(line.data(), InnerWeight(outer));
  // The pattern makes the record longer, so a path close to the size limit can fail here although
  // the two plain lines were added.
  if (!SetUserLineStyle(line.data(), DashPattern(interval)) || !AddChild(line.data(), 0, 0, 1)) {
    return kLayoutFailed;
  }
  // DashPattern clamps for itself, but the block stores what it is given, so the interval is
  // clamped here too.
  return StoreRailParameters(ClampInterval(interval));
}

shared::DocumentErrorCode CRailwayFigure::BuildRailway(FDMPOINT p1, FDMPOINT p2, double widthMm,
                                                       int interval, uint32_t colour,
                                                       uint8_t plane) {
  uint8_t line[figures::kLinePieceBytes] = {};
  figures::InitLinePiece(line, p1, p2);
  // LayoutRailway has no parameter for the plane, so it travels in the line record.
  line[figures::kPlaneAt] = plane;
  return LayoutRailway(line, interval, widthMm, colour);
}

shared::DocumentErrorCode CRailwayFigure::ReplaceRailwayPath(const uint8_t* path) {
  const int interval = ReadInterval();
  const std::vector<uint8_t> newPath = PathCopy(path, -1, kFirstUnsetColour);
  // Both checks come before the reset, so a railway without a readable interval or a usable new
  // path is left untouched.
  if (interval == 0 || newPath.empty()) return kLayoutFailed;
  const std::vector<uint8_t> saved = SavedRecord();
  ResetRecord();
  // Width -1 and the unset colour keep what the new path's record carries.
  const shared::DocumentErrorCode code =
      LayoutRailway(newPath.data(), interval, -1, kFirstUnsetColour);
  if (code != 0) return code;
  return static_cast<shared::DocumentErrorCode>(CopyAttachedBlocks(saved.data(), kCarriedBlocks));
}

shared::DocumentErrorCode CRailwayFigure::RebuildAfterEdit() {
  // The path is a copy, so it outlives the reset in ReplaceRailwayPath.
  const std::vector<uint8_t> path = PathOfRecord();
  if (path.empty()) return kLayoutFailed;
  return ReplaceRailwayPath(path.data());
}
