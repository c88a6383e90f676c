/*
 * Answers questions about drag, angle snapping and borders by combining the application's settings
 * with the document's active pane and selection. The snap switch and step are read from the
 * application at each call, so a change made through one document holds for the others too.
 */
#include "shell/services/AngleSnap.h"
#include "objectmodel/attributes/Border.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "figures/FigureObject.h"
#include "edit/engines/JoinEngine.h"
#include "interaction/SelectionManager.h"

bool CDravDoc::IsSimpleDragOn() { return GetApp()->IsSimpleDragOn(); }

// Only the value 1 counts as on.
bool CDravDoc::IsAngleSnapOn() const { return GetApp()->GetSnapAngle() == 1; }

void CDravDoc::SetAngleSnapOn(bool on) { GetApp()->SetSnapAngle(on ? 1 : 0); }

void CDravDoc::SnapPointToAngleStep(FDMPOINT reference, FDMPOINT* point) {
  // With snapping off the point is left untouched.
  if (IsAngleSnapOn())
    SnapPointToAngle(reference, point, GetApp()->GetSnapAngleDegree(), kSnapTabFrees);
}

int CDravDoc::JoinCompositeChildren(CCompositeFigure* composite) {
  return JoinEngine::JoinComposite(this, composite, JoinSettings{});
}

bool CDravDoc::GetBorderOfFigureAt(FDMPOINT point, CBorder* out) {
  CEditPane* pane = GetActiveViewPane();
  if (!pane || !selection_ || !out) return false;
  FigureObjectPick pick;
  pick.page = static_cast<int16_t>(pane->GetCurrentPage());
  pick.x = point.x;
  pick.y = point.y;
  std::unique_ptr<CFigureObject> figure = selection_->PickFigureObjectAt(pick);
  int present = 0;
  // Success needs both a GetBorder that works and a nonzero present; finding a figure under the
  // point is not enough.
  return figure && figure->GetBorder(out, &present) && present != 0;
}

const CBorder* CDravDoc::GetCommandBorder(int group) { return GetApp()->GetBorderSet(group); }
