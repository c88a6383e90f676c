#include "edit/ArrowCommand.h"

#include "objectmodel/attributes/ArrowStyle.h"
#include "shell/DravDoc.h"
#include "interaction/SelectionManager.h"
#include "shared/DocumentError.h"

CArrowCommand::CArrowCommand(CDravDoc* document) : CNotAvailableEditCommand(document) {
  if (const CArrowStyle* style = document ? document->GetChangeArrowStyle() : nullptr) {
    side_ = style->m_arrowSide;
  }
}

int CArrowCommand::PrepareFromSelection(int kind, int pointNumber, const FDMPOINT* point) {
  CSelectionManager* selection = GetDocument()->GetSelectionManager();
  const int count = selection ? selection->GetSelectionCount(CSelectionManager::kCurrentSlot) : 0;
  if (count > 1) ThrowDocumentError(static_cast<shared::DocumentErrorCode>(kErrMoreThanOneFigure));
  if (count < 1 || (pointNumber <= 0 && !point)) return 0;
  mode_ = kind == kDeleteKind ? kDeleteMode : kAddMode;
  bothEnds_ = kind == 1 || kind == 2 ? 1 : 0;
  pointNumber_ = pointNumber;
  if (point) point_ = *point;
  return 1;
}
