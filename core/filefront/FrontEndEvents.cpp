/*
 * Passes the first-point event straight on to the armed point insert.
 */
#include "FrontEndEvents.h"

#include "InsertCommands.h"

namespace core {

void OnMousePointFirst(double x, double y) { InsertAtMousePoint(x, y); }

}  // namespace core
