// Bezier curves a macro puts on the page: a smooth curve through points
// (684) and a curve given by anchors and handles (35).
#include <cmath>
#include <memory>
#include <vector>

#include "shell/DocumentUnits.h"
#include "shell/DravDoc.h"
#include "figures/FigureObject.h"
#include "commands/MacroCommandSet.h"
#include "commands/MacroFigureRecordFields.h"
#include "commands/MacroObjectRefs.h"
#include "shell/services/UnitConversions.h"
#include "bwpre/MacroCommandObjects.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "view/EditPane.h"

namespace {

using namespace macro_record;

constexpr int kMinSmoothPoints = 2;
constexpr int kMaxSmoothPoints = 39;
constexpr int kMinBezierRows = 2;
constexpr int kMaxBezierRows = 233;
// Bit 14 of the flags word: a closed curve.
constexpr uint16_t kClosedCurveBit = 0x4000;
constexpr int32_t kHandleDivisor = 3;

// Exact comparison with no tolerance: a curve counts as closed only when its first and last
// anchors agree in both coordinates.
bool Same(FDMPOINT a, FDMPOINT b) { return a.x == b.x && a.y == b.y; }

// The handles of an inner anchor p between a and b: along the direction
// from a to b, a third of the distance to each neighbour (both on p for a
// zero direction).
void InnerHandles(FDMPOINT a, FDMPOINT p, FDMPOINT b, FDMPOINT* in, FDMPOINT* out) {
  // The differences are taken in double because two 32-bit coordinates can lie further apart than
  // 32 bits hold. For a at x 0, p at 300 and b at 900 on one horizontal line, the handles come out
  // at 300 - 100 = 200 and 300 + 200 = 500.
  const double dx = static_cast<double>(b.x) - a.x;
  const double dy = static_cast<double>(b.y) - a.y;
  const double norm = std::hypot(dx, dy);
  // Neighbours on the same spot give no direction, and the divisions below would be by zero. This
  // happens in a closed curve of three points A, B, A, where B has A on both sides.
  if (norm == 0) {
    *in = p;
    *out = p;
    return;
  }
  const double before = std::hypot(static_cast<double>(p.x) - a.x, static_cast<double>(p.y) - a.y);
  const double after = std::hypot(static_cast<double>(b.x) - p.x, static_cast<double>(b.y) - p.y);
  // The fraction is dropped before the integer division, and both steps go towards zero, so
  // opposite directions give mirrored offsets: 100.9 becomes 100 and then 33, -100.9 becomes -33.
  auto third = [](double v) { return static_cast<int32_t>(std::trunc(v)) / kHandleDivisor; };
  *in = {p.x - third(dx / norm * before), p.y - third(dy / norm * before)};
  *out = {p.x + third(dx / norm * after), p.y + third(dy / norm * after)};
}

FDMPOINT Midpoint(FDMPOINT a, FDMPOINT b) {
  // The sum is formed in 64 bits, since two large coordinates of the same sign can pass the 32-bit
  // range before they are halved.
  return {static_cast<int32_t>((static_cast<int64_t>(a.x) + b.x) / 2),
          static_cast<int32_t>((static_cast<int64_t>(a.y) + b.y) / 2)};
}

}  // namespace

// Needs at least two anchors, because the code indexes n - 1 and n - 2; CreateSmoothCurve asks
// ReadPointArray for that minimum. The handles returned are absolute positions, which BuildBezier
// later turns into offsets.
CMacroCommandSet::BezierNodes CMacroCommandSet::SmoothCurveHandles(
    const std::vector<FDMPOINT>& anchors) {
  const size_t n = anchors.size();
  BezierNodes nodes{anchors, std::vector<FDMPOINT>(n), std::vector<FDMPOINT>(n), false};
  // The curve has no segment before its first anchor or after its last, so these two slots just
  // repeat the anchor and BuildBezier leaves them out of the record.
  nodes.in[0] = anchors[0];
  nodes.out[n - 1] = anchors[n - 1];
  // Set ahead of the two-point return, so two equal points also give a closed curve, with its
  // handles on that point.
  nodes.closed = Same(anchors.front(), anchors.back());
  if (n == 2) {
    // In 64 bits: the distance between two document points may pass 32.
    const int64_t dx = static_cast<int64_t>(anchors[1].x) - anchors[0].x;
    const int64_t dy = static_cast<int64_t>(anchors[1].y) - anchors[0].y;
    // Multiplying before dividing keeps the rounding error below one unit: for dx = 101 the
    // handles lie 33 and 67 from the first anchor, where doubling a rounded third would give 66.
    auto at = [&](FDMPOINT from, int64_t thirds) {
      return FDMPOINT{static_cast<int32_t>(from.x + thirds * dx / kHandleDivisor),
                      static_cast<int32_t>(from.y + thirds * dy / kHandleDivisor)};
    };
    nodes.out[0] = at(anchors[0], 1);
    nodes.in[1] = at(anchors[0], 2);
    return nodes;
  }
  // Must run before the end handles are set, because those are midpoints towards in[1] and out[n -
  // 2], which this loop fills.
  for (size_t k = 1; k + 1 < n; ++k) {
    InnerHandles(anchors[k - 1], anchors[k], anchors[k + 1], &nodes.in[k], &nodes.out[k]);
  }
  nodes.out[0] = Midpoint(anchors[0], nodes.in[1]);
  nodes.in[n - 1] = Midpoint(anchors[n - 1], nodes.out[n - 2]);
  // Replaces the two midpoints so that the curve passes smoothly through the shared point, whose
  // neighbours are the last but one anchor and the second. For A, B, A both neighbours are B, so
  // the zero-direction case puts these handles on A.
  if (nodes.closed) {
    FDMPOINT unused{};
    InnerHandles(anchors[n - 2], anchors[0], anchors[1], &unused, &nodes.out[0]);
    InnerHandles(anchors[n - 2], anchors[n - 1], anchors[1], &nodes.in[n - 1], &unused);
  }
  return nodes;
}

std::unique_ptr<CFigureObject> CMacroCommandSet::BuildBezier(const BezierNodes& nodes,
                                                             CEditPane* pane) const {
  const size_t n = nodes.anchors.size();
  // The record must have room for 3n - 2 points after its header fields: n anchors and 2(n - 1)
  // handles. Three anchors make seven points. The put helper below advances without a bounds
  // check, so this size and the loops have to change together.
  const auto length = static_cast<uint16_t>(BezierRecordBytes(n));
  std::unique_ptr<CFigureObject> figure =
      NewFigureOfKind(static_cast<int>(shared::FigureKind::Bezier), length);
  uint8_t* record = figure->GetRecord();
  shared::PutU16LE(record + kPointCountAt, static_cast<uint16_t>(n));
  size_t at = kPointsAt;
  auto put = [&](FDMPOINT p) {
    shared::PutI32LE(record + at, p.x);
    shared::PutI32LE(record + at + 4, p.y);
    at += kPointBytes;
  };
  for (const FDMPOINT& p : nodes.anchors) put(p);
  // Handles as offsets from their own anchor: out of anchor 0, then in and
  // out of each inner anchor, then in of the last.
  // An offset that does not fit 32 bits raises 0x2020BAE.
  auto offset = [](FDMPOINT handle, FDMPOINT anchor) {
    // Subtracting as doubles lets an oversized difference reach RoundToInt32 intact; a 32-bit
    // subtraction would overflow before the check.
    return FDMPOINT{RoundToInt32(static_cast<double>(handle.x) - anchor.x),
                    RoundToInt32(static_cast<double>(handle.y) - anchor.y)};
  };
  for (size_t k = 0; k < n; ++k) {
    const FDMPOINT a = nodes.anchors[k];
    if (k > 0) put(offset(nodes.in[k], a));
    if (k + 1 < n) put(offset(nodes.out[k], a));
  }
  figure->ApplyBorder(document_->GetBorder(1));
  if (nodes.closed) {
    // The flags word is read back and extended, so bits already set in the new record survive.
    const uint16_t flags = shared::ReadU16LE(record + kFlagsWordAt);
    shared::PutU16LE(record + kFlagsWordAt, static_cast<uint16_t>(flags | kClosedCurveBit));
  }
  SetInputPlane(figure.get(), pane);
  return figure;
}

void CMacroCommandSet::CreateSmoothCurve() {
  // The arguments and the pane are dealt with before a figure is built, so a bad argument or a
  // lacking pane raises while the document's last point is still unchanged.
  const std::vector<FDMPOINT> points = ReadPointArray(0, kMinSmoothPoints, kMaxSmoothPoints);
  const int16_t fill = ReadFillArgument(1);
  int16_t option = 0;
  if (!args_->IsMissing(2) && !args_->GetShortInRange(2, &option, 0, 1)) Raise(kErrBadArgument);
  CEditPane* pane = RequireTargetPane();
  std::unique_ptr<CFigureObject> figure = BuildBezier(SmoothCurveHandles(points), pane);
  if (fill == 1) figure = WrapInFill(std::move(figure), pane);
  document_->SetLastPoint(points.back());
  // The figure stays owned by this method and is destroyed on return or when Raise throws;
  // StoreNewFigure gets a plain pointer.
  if (const int32_t code = StoreNewFigure(figure.get(), pane)) Raise(code);
}

CMacroCommandSet::CoordinateInput CMacroCommandSet::ReadCoordinateAt(int32_t row,
                                                                     int32_t column) const {
  const int32_t subscripts[] = {row, column};
  if (args_->IsMissingAt(0, 2, subscripts)) Raise(kErrBadArgument);
  ScriptObjectRef object(args_->GetObjectAt(0, 2, subscripts));
  if (!object) Raise(kErrBadArgument);
  CoordinateInput input{};
  ReadCoordinateObject(object.get(), &input, CoordinateMembers::kMissingReadsAsZero);
  return input;
}

CMacroCommandSet::BezierNodes CMacroCommandSet::ReadBezierRows() const {
  constexpr int32_t kAnchor = 0;
  constexpr int32_t kHandleBefore = 1;
  constexpr int32_t kHandleAfter = 2;
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  const int rows = args_->GetCount(0);
  if (rows < kMinBezierRows || rows > kMaxBezierRows) Raise(kErrBadArgument);
  FDMPOINT last{};
  document_->GetLastPoint(&last);
  // Set once, before the loop, so relative rows count from the last point as it was before the
  // command and not from the row above.
  document_->SetRelativeBase(last);
  BezierNodes nodes{std::vector<FDMPOINT>(rows), std::vector<FDMPOINT>(rows),
                    std::vector<FDMPOINT>(rows), false};
  for (int32_t i = 0; i < rows; ++i) {
    const CoordinateInput anchor = ReadCoordinateAt(i, kAnchor);
    nodes.anchors[i] = document_->CoordinateRecordToPoint(anchor);
    // Both handles start on the anchor. The handle before the first anchor and the one after the
    // last are skipped below and keep this value.
    nodes.in[i] = nodes.out[i] = nodes.anchors[i];
    // A handle is given relative to its anchor as the macro gave it: the
    // sum is converted with the handle's own flags.
    for (int32_t column : {kHandleBefore, kHandleAfter}) {
      // These two array elements are never read, so a macro may leave them empty; a missing
      // element elsewhere raises in ReadCoordinateAt.
      if ((column == kHandleBefore && i == 0) || (column == kHandleAfter && i == rows - 1)) {
        continue;
      }
      CoordinateInput handle = ReadCoordinateAt(i, column);
      // The addition takes place in the macro's own values: an anchor x of 10 and a handle x of 2
      // are converted as 12.
      handle.x += anchor.x;
      handle.y += anchor.y;
      (column == kHandleBefore ? nodes.in : nodes.out)[i] =
          document_->CoordinateRecordToPoint(handle);
    }
  }
  // Compared after conversion, so ends written differently still close the curve when they come to
  // the same document point.
  nodes.closed = Same(nodes.anchors.front(), nodes.anchors.back());
  return nodes;
}

void CMacroCommandSet::CreateBezierByAnchors() {
  const BezierNodes nodes = ReadBezierRows();
  const int16_t fill = ReadFillArgument(1);
  CEditPane* pane = RequireTargetPane();
  std::unique_ptr<CFigureObject> figure = BuildBezier(nodes, pane);
  if (fill == 1) figure = WrapInFill(std::move(figure), pane);
  document_->SetLastPoint(nodes.anchors.back());
  if (const int32_t code = StoreNewFigure(figure.get(), pane)) Raise(code);
}

// Takes the same rows as CreateBezierByAnchors but stores nothing on a page and leaves the last
// point alone. NewFigureData copies the record, so the figure may be destroyed when the method
// returns.
void CMacroCommandSet::NewBezier() {
  const BezierNodes nodes = ReadBezierRows();
  std::unique_ptr<CFigureObject> figure = BuildBezier(nodes, RequireTargetPane());
  ScriptObjectRef data(NewFigureData(figure->GetRecord()));
  result_->SetObject(data.get());
}
