#include "GaijiConverter.h"

#include "GaijiConverterDialog.h"
#include "MessageBoxes.h"
#include "win/Registry.h"

namespace core {

namespace {

constexpr char16_t kMakerMachineKey[] = u"SOFTWARE\\Brindlewax";
constexpr int kOneButton = 1;

}  // namespace

void RunGaijiConverter() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kMakerMachineKey, 0, KEY_WRITE, &key) != ERROR_SUCCESS) {
    // A message of the common message module: shown by the message-box
    // service, as every message of the converter.
    messages::ShowMessageBox(kGaijiKeyUnavailable, nullptr, kOneButton, 0, 0, nullptr);
    return;
  }
  RegCloseKey(key);
  CGaijiConverterDialog converter;
  converter.DoModal();
}

}  // namespace core
