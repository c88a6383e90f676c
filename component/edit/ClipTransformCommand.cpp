#include "edit/ClipTransformCommand.h"

#include "edit/ClipTransformer.h"
#include "shell/DravDoc.h"

int CClipTransformCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  if (!document || !GetTarget()) return 0;
  ClipTransformer transformer(document);
  return transformer.Execute(GetTarget(), copies_, area_, displacement_.x, displacement_.y);
}
