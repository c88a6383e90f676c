#include "edit/ClipTransformCommand.h"

#include <memory>
#include <vector>

#include "edit/ClipTransformer.h"
#include "edit/ClippingTransformUndo.h"
#include "edit/UndoManager.h"
#include "interaction/Selection.h"
#include "shared/DocumentError.h"
#include "shell/DravDoc.h"

namespace {

// The document hears of the change with the target's extent and count.
void NotifyChange(CDravDoc* document, CSelection* target) {
  FDMRECT extent{};
  target->GetRegion(&extent);
  document->OnAfterModifyFigure(extent, target->GetCount());
}

}  // namespace

int CClipTransformCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  if (!document || !target) ThrowDocumentError(kNoDocumentError);
  if (!document->OnBeforeModifyFigure()) return 0;
  int result = 0;
  try {
    result = Transform(target);
  } catch (...) {
    target->RemoveAll();
    NotifyChange(document, target);
    throw;
  }
  NotifyChange(document, target);
  return result;
}

int CClipTransformCommand::Transform(CSelection* target) {
  CDravDoc* document = GetDocument();
  const int firstNew = document->GetFigureCount(target->GetPage());
  ClipTransformer transformer(document);
  if (!transformer.Execute(target, copies_, area_, displacement_.x, displacement_.y)) return 0;
  std::vector<uint16_t> results = transformer.GetResults();
  // With copies the new figures alone are taken, so that undo deletes
  // nothing but them; when none was made the selection stays.
  if (copies_) {
    std::erase_if(results, [firstNew](uint16_t n) { return n < firstNew; });
    if (results.empty()) return 1;
  }
  target->RemoveAll();
  for (uint16_t number : results) target->AddFigure(number, 0, 1);
  target->InvalidateRegions();
  return 1;
}

void CClipTransformCommand::BeginUndoGroup(void*) {
  CUndoManager* undo = GetUndoManager();
  if (!OwnsUndoGroup() || !undo) return;
  undo->AddRecord(std::make_unique<CClippingTransformUndo>(area_, displacement_, copies_));
}
