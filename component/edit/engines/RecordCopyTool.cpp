/*
 * Turns a record's points round through the reversal of its kind; a null record or another kind
 * gives 0 and is left as it was.
 */
#include "edit/engines/RecordCopyTool.h"

#include "figures/BezierFigure.h"
#include "figures/FigureRecord.h"
#include "figures/PolylineFigure.h"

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
