#include "DialogManager.h"

#include "ModalState.h"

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

int RunDialogById(int, CDialog* dialog, CWnd*) {
  if (!dialog) return kDialogNotRun;
  const ModalStateScope modal;
  return static_cast<int>(dialog->DoModal());
}

}  // namespace core
