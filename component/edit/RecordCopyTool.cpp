/*
 * Hands a record to the reversal of its own kind, polyline or Bezier; null and other kinds give 0
 * untouched.
 */
#include "RecordCopyTool.h"

#include "BezierFigure.h"
#include "FigureRecord.h"
#include "PolylineFigure.h"

int RecordCopyTool::Reverse(uint8_t* record) {
  if (!record) return 0;
  switch (figures::RecordKindOf(record)) {
    case shared::FigureKind::Polyline:
      return CPolylineFigure::Reverse(record) ? 1 : 0;
    case shared::FigureKind::Bezier:
      return CBezierFigure::Reverse(record) ? 1 : 0;
    default:
      return 0;
  }
}
