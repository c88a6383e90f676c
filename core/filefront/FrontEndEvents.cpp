#include "FrontEndEvents.h"

namespace core {

void OnMousePointFirst(double, double) {}
void OnInquirePassword(IScriptObject*, IScriptObject*) {}
void HandleDroppedFiles(IScriptObject*, IScriptObject*, int32_t, int32_t, int32_t) {}

bool FirstDocumentCreating() { return false; }

}  // namespace core
