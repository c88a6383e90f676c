// The close, save, save-as and quit commands of the file menu (commands
// 4, 5, 6 and 14 of the command table): 1 done, 2 cancelled.
#pragma once

#include <cstdint>

namespace core {

inline constexpr uint32_t kCloseCommand = 4;
inline constexpr uint32_t kSaveCommand = 5;
inline constexpr uint32_t kSaveAsCommand = 6;
inline constexpr uint32_t kQuitCommand = 14;

bool IsSaveCommand(uint32_t command);
int RunSaveCommand(uint32_t command);

}  // namespace core
