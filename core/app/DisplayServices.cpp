#include "DisplayServices.h"

namespace core {

void ReturnFocusAfterActivation(int32_t) {}

}  // namespace core
