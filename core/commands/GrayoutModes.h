// The gray-out modes of the run time's status object "DravStatus": set and
// reset in pairs, asked by code (0x0202xxxx and 0x0203xxxx).
#pragma once

#include <cstdint>

namespace core {

inline constexpr uint32_t kGrayoutStartDialogMode = 0x0203002D;
inline constexpr uint32_t kGrayoutMacroRunRefused = 0x02030028;
// The core error of a macro run while macro runs are greyed out.
inline constexpr uint32_t kMacroRunRefused = 0x0204105C;

// The answer of "CheckGrayoutMode"(mode) as a boolean; false when the
// status object is missing or cannot answer.
bool CheckGrayoutMode(uint32_t mode);
void SetGrayoutMode(uint32_t mode);
void ResetGrayoutMode(uint32_t mode);

// kMacroRunRefused while the status object answers TRUE to the macro-run
// gray-out mode (0x02030028), else 0; the macro runners raise a non-zero
// answer as a core error.
int32_t GetMacroRunBlockCode();

}  // namespace core
