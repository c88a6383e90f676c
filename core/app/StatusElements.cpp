#include "StatusElements.h"

namespace core {

void ShowStatusElements(int, bool) {}

}  // namespace core
