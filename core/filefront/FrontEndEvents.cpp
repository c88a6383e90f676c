#include "FrontEndEvents.h"

namespace core {

void OnMousePointFirst(double, double) {}

}  // namespace core
