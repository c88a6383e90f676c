// The gray-out modes of the run time's status object "DravStatus": set and
// reset in pairs, asked by code (0x0202xxxx and 0x0203xxxx).
#pragma once

#include <cstdint>

namespace core {

inline constexpr uint32_t kGrayoutStartDialogMode = 0x0203002D;
inline constexpr uint32_t kGrayoutMacroRunRefused = 0x02030028;

// The answer of "CheckGrayoutMode"(mode) as a boolean; false when the
// status object is missing or cannot answer.
bool CheckGrayoutMode(uint32_t mode);
void SetGrayoutMode(uint32_t mode);
void ResetGrayoutMode(uint32_t mode);

}  // namespace core
