#include "GaijiConverter.h"

#include "../app/CoreErrors.h"
#include "../framework/BxDialog.h"
#include "win/Registry.h"

namespace core {

namespace {

constexpr char16_t kMakerMachineKey[] = u"SOFTWARE\\Brindlewax";

}  // namespace

void RunGaijiConverter() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kMakerMachineKey, 0, KEY_WRITE, &key) != ERROR_SUCCESS) {
    ReportError(kGaijiKeyUnavailable, MB_OK, nullptr);
    return;
  }
  RegCloseKey(key);
  CBxDialog converter(kGaijiConverterDialogId);
  converter.DoModal();
}

}  // namespace core
