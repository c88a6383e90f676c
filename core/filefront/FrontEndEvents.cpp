#include "FrontEndEvents.h"

#include "InsertCommands.h"

namespace core {

void OnMousePointFirst(double x, double y) { InsertAtMousePoint(x, y); }
void HandleDroppedFiles(IScriptObject*, IScriptObject*, int32_t, int32_t, int32_t) {}

}  // namespace core
