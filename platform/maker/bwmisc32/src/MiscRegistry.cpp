#include "bwmisc32/MiscRegistry.h"

#include <string>

LONG MiscRegReadList(HKEY root, const char* key, const char* valueName, char* buffer, DWORD* size) {
  if (!key || !buffer || !size || *size == 0) return ERROR_INVALID_PARAMETER;
  buffer[0] = '\0';
  HKEY opened = nullptr;
  const std::string path = std::string(kMiscMakerRoot) + key;
  LONG status = RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &opened);
  if (status != ERROR_SUCCESS) return status;
  DWORD type = 0;
  // One byte is held back so that the text ends in a NUL even when the
  // stored value carries none.
  DWORD bytes = *size - 1;
  status = RegQueryValueExA(opened, valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer),
                            &bytes);
  RegCloseKey(opened);
  if (status == ERROR_SUCCESS && type != REG_SZ && type != REG_EXPAND_SZ) {
    status = ERROR_INVALID_DATA;
  }
  if (status != ERROR_SUCCESS) {
    buffer[0] = '\0';
    return status;
  }
  buffer[bytes] = '\0';
  DWORD length = 0;
  while (length < bytes && buffer[length] != '\0') ++length;
  *size = length;
  return ERROR_SUCCESS;
}
