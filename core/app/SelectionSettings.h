// The figure-selection settings of the document's edit setup, read by name
// on "Document.EditSetup" for the selection guidance and the selection
// dialog. The reads are not guarded: a missing document or setup, or a
// value that does not fit, raises as the run time raises.
#pragma once

#include <cstdint>

namespace core {

// "SelectMode": 1 box enclosing, 2 box crossing, 3 one figure.
int16_t GetSelectMode();
// "SelectOneObject" as 1 (TRUE) or 0.
int16_t GetSelectOneObject();
// "SelectPriority": 0 normal, 1 upper first, 2 lower first.
int16_t GetSelectPriority();
// "SelectMovePlane": 1 the selection plane, 2 the input plane.
int16_t GetSelectMovePlane();
// "SelectRestriction" as 1 (TRUE) or 0.
int16_t GetSelectRestriction();

}  // namespace core
