// The document's side of the figure objects: the store error they raise and
// the attribute readers that build an object for fills and composites.
#include "DravDoc.h"
#include "FigureAttributes.h"
#include "FigureObjectFactory.h"
#include "FigureRecord.h"
#include "LibraryErrors.h"
#include "shared/FigureKind.h"

namespace {

int DravDocRecordKind(const uint8_t* record) {
  return record[figures::kKindWordAt] & shared::kFigureKindMask;
}

bool AnswersThroughObject(int kind) {
  return kind == static_cast<int>(shared::FigureKind::Fill) ||
         kind == static_cast<int>(shared::FigureKind::Composite);
}

}  // namespace

void CDravDoc::RaiseLastStoreError() { RaiseFigureStoreError(store_); }

BOOL CDravDoc::GetLineAttributes(const uint8_t* record, CBorder* border, int* present) {
  if (!record || !border) {
    if (present) *present = 0;
    return FALSE;
  }
  if (!AnswersThroughObject(DravDocRecordKind(record))) {
    return figures::ReadLineAttributes(record, border, present);
  }
  std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(this, record);
  if (!figure) return FALSE;
  figure->GetBorder(border, present);
  return TRUE;
}

BOOL CDravDoc::GetDotAttributes(const uint8_t* record, figures::DotAttributes* dots, int* present) {
  if (!record || !dots) {
    if (present) *present = 0;
    return FALSE;
  }
  if (DravDocRecordKind(record) != static_cast<int>(shared::FigureKind::Composite)) {
    return figures::ReadDotAttributes(record, dots, present);
  }
  std::unique_ptr<CFigureObject> figure = CreateFigureObjectFromRecord(this, record);
  if (!figure) return FALSE;
  return figure->GetDotAppearance(dots, present);
}
