// Window services of the display: the focus given back after an embedded
// object's activation.
//
// Least form: the display services come with their own issue; until then
// ReturnFocusAfterActivation does nothing.
#pragma once

#include <cstdint>

namespace core {

void ReturnFocusAfterActivation(int32_t flag);

}  // namespace core
