#include "DravControlApp.h"
#include "DravDoc.h"
#include "JoinCommand.h"

bool CDravDoc::IsSimpleDragOn() { return GetApp()->IsSimpleDragOn(); }

int CDravDoc::JoinCompositeChildren(CCompositeFigure* composite) {
  return CJoinCommand(this).JoinComposite(composite, 0, 0, 0, 0);
}
