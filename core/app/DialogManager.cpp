#include "DialogManager.h"

namespace core {

std::array<int32_t, kHiddenDialogIdCount>& HiddenDialogIds() {
  static std::array<int32_t, kHiddenDialogIdCount> ids = [] {
    std::array<int32_t, kHiddenDialogIdCount> empty{};
    empty.fill(kHiddenDialogListEnd);
    return empty;
  }();
  return ids;
}

bool PartsPaletteUsesSecondList() { return false; }

}  // namespace core
