#include "FrontEndEvents.h"

namespace core {

void OnMousePointFirst(double, double) {}
void HandleDroppedFiles(IScriptObject*, IScriptObject*, int32_t, int32_t, int32_t) {}

}  // namespace core
