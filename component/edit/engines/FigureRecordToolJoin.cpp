// The record tool's joining of polyline and Bezier records, over the
// point arithmetic of the two figure classes.
#include "figures/BezierFigure.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "figures/PolylineFigure.h"

using shared::FigureKind;

namespace {

// A joined curve of figures on different planes lies on plane 1.
constexpr uint8_t kMixedPlanesPlane = 1;

}  // namespace

int FigureRecordTool::JoinRecords(const uint8_t* record, const uint8_t* next, uint8_t* out) const {
  if (!record || !next || !out) return 0;
  const FigureKind kind = figures::RecordKindOf(record);
  if (figures::RecordKindOf(next) != kind) return 0;
  bool joined = false;
  if (kind == FigureKind::Polyline) {
    joined = CPolylineFigure::JoinRecords(store_, record, next, out);
  } else if (kind == FigureKind::Bezier) {
    joined = CBezierFigure::JoinRecords(store_, record, next, out);
  }
  if (!joined) return 0;
  if (record[figures::kPlaneAt] != next[figures::kPlaneAt])
    out[figures::kPlaneAt] = kMixedPlanesPlane;
  return 1;
}

int FigureRecordTool::CloseIfNear(const uint8_t* record, int32_t tolerance, uint8_t* out) const {
  if (!record) return 0;
  switch (figures::RecordKindOf(record)) {
    case FigureKind::Polyline:
      return CPolylineFigure::CloseRecordIfEndsMeet(record, tolerance, out) ? 1 : 0;
    case FigureKind::Bezier:
      return CBezierFigure::CloseRecordIfEndsMeet(record, tolerance, out) ? 1 : 0;
    default:
      return 0;
  }
}
