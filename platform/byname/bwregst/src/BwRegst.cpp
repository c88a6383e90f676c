// The stand-in of the settings library "BwRegst.dll": its key and value
// entries over the registry below the maker's settings root.
#include "bwregst/BwRegst.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "win/Files.h"
#include "win/OrdinalTable.h"
#include "win/Paths.h"
#include "win/Registry.h"

namespace {

// Serves registry strings and 32-bit numbers, plus a temporary folder's path, to callers that find
// each function by ordinal in the table at the end. The value functions open their key through a
// SettingsKey, return its status at once if that failed, and otherwise pass on the registry call's
// own status. No state is kept between calls: each opens and closes its own handle.
constexpr char16_t kSettingsRoot[] = u"SOFTWARE\\Brindlewax\\";

// A null key counts as an empty one and gives the root path itself.
std::u16string FullKey(LPCWSTR key) { return std::u16string(kSettingsRoot) + (key ? key : u""); }

// An open key of the settings root, closed when it goes.
class SettingsKey {
 public:
  // The setters pass create as true, so a missing key is made; readers and DeleteValue pass false
  // and get the open error instead. Handle() is usable only when Status() is ERROR_SUCCESS.
  SettingsKey(LPCWSTR key, bool create) {
    const std::u16string path = FullKey(key);
    status_ = create ? RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0,
                                       KEY_ALL_ACCESS, nullptr, &key_, nullptr)
                     : RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &key_);
  }
  ~SettingsKey() {
    if (status_ == ERROR_SUCCESS) RegCloseKey(key_);
  }
  // A copy would close the same handle a second time.
  SettingsKey(const SettingsKey&) = delete;
  SettingsKey& operator=(const SettingsKey&) = delete;

  LONG Status() const { return status_; }
  HKEY Handle() const { return key_; }

 private:
  HKEY key_ = nullptr;
  LONG status_;
};

// Takes the path directly, and removes the subkeys along with the key.
LONG DeleteKey(LPCWSTR key) { return RegDeleteTreeW(HKEY_CURRENT_USER, FullKey(key).c_str()); }

LONG DeleteValue(LPCWSTR key, LPCWSTR name) {
  SettingsKey open(key, false);
  return open.Status() != ERROR_SUCCESS ? open.Status() : RegDeleteValueW(open.Handle(), name);
}

LONG SetString(LPCWSTR key, LPCWSTR name, LPCWSTR text) {
  SettingsKey open(key, true);
  if (open.Status() != ERROR_SUCCESS) return open.Status();
  const std::u16string value = text ? text : u"";
  // The size is in bytes and counts the NUL: "AB" is stored as 6 bytes, a null text as 2.
  return RegSetValueExW(open.Handle(), name, 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(value.c_str()),
                        static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR)));
}

LONG GetString(LPCWSTR key, LPCWSTR name, LPWSTR buffer) {
  SettingsKey open(key, false);
  if (open.Status() != ERROR_SUCCESS) return open.Status();
  DWORD type = 0;
  // Goes in as the buffer's capacity and comes back as the bytes stored, which places the final
  // NUL: 6 bytes put it at unit 3, a full 2048 at unit 1023, over the last unit.
  DWORD size = bwregst::kTextBufferBytes;
  const LONG status =
      RegQueryValueExW(open.Handle(), name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  if (status != ERROR_SUCCESS) return status;
  if (type != REG_SZ) return ERROR_INVALID_DATA;
  // The text ends within the buffer also when it was stored without its NUL.
  buffer[size / sizeof(WCHAR) < bwregst::kTextBufferUnits ? size / sizeof(WCHAR)
                                                          : bwregst::kTextBufferUnits - 1] = 0;
  return ERROR_SUCCESS;
}

LONG SetLong(LPCWSTR key, LPCWSTR name, const LONG* value) {
  SettingsKey open(key, true);
  if (open.Status() != ERROR_SUCCESS) return open.Status();
  return RegSetValueExW(open.Handle(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(value),
                        sizeof(LONG));
}

LONG GetLong(LPCWSTR key, LPCWSTR name, LONG* value) {
  SettingsKey open(key, false);
  if (open.Status() != ERROR_SUCCESS) return open.Status();
  DWORD type = 0;
  DWORD size = 0;
  // Asks for type and size alone, so a value of another shape is refused before any data is
  // copied.
  LONG status = RegQueryValueExW(open.Handle(), name, nullptr, &type, nullptr, &size);
  if (status != ERROR_SUCCESS) return status;
  if (type != REG_DWORD || size != sizeof(LONG)) return ERROR_INVALID_DATA;
  // Read into a local first, so the caller's value stays untouched on failure.
  LONG read = 0;
  status =
      RegQueryValueExW(open.Handle(), name, nullptr, &type, reinterpret_cast<BYTE*>(&read), &size);
  if (status == ERROR_SUCCESS) *value = read;
  return status;
}

// The working folder, where the maker's programs write files they hand to
// other programs: the folder TEMP of the Windows folder, made when missing.
LONG GetWorkFolder(LPWSTR buffer) {
  if (!buffer) return ERROR_PATH_NOT_FOUND;
  const std::u16string windows = u"C:\\WINDOWS";
  const std::u16string folder = windows + u"\\TEMP";
  // Parent first, since CreateDirectoryW makes one level only. Results are ignored because an
  // existing folder also reports failure; the directory check below decides.
  CreateDirectoryW(windows.c_str(), nullptr);
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::optional<std::string> linux = win::LinuxPathFromWindows(folder);
  std::error_code error;
  if (!linux || !std::filesystem::is_directory(*linux, error)) return ERROR_PATH_NOT_FOUND;
  // Writes 15 units, then the NUL that the copy leaves out.
  std::copy(folder.begin(), folder.end(), buffer);
  buffer[folder.size()] = u'\0';
  return ERROR_SUCCESS;
}

}  // namespace

// The casts drop the signatures, so a caller must cast each entry back to its type in BwRegst.h.
BW_ORDINAL_TABLE_EXPORT const BwOrdinalEntry BwOrdinalTable[] = {
    {bwregst::kDeleteKey, reinterpret_cast<FARPROC>(&DeleteKey)},
    {bwregst::kDeleteValue, reinterpret_cast<FARPROC>(&DeleteValue)},
    {bwregst::kSetString, reinterpret_cast<FARPROC>(&SetString)},
    {bwregst::kGetString, reinterpret_cast<FARPROC>(&GetString)},
    {bwregst::kSetLong, reinterpret_cast<FARPROC>(&SetLong)},
    {bwregst::kGetLong, reinterpret_cast<FARPROC>(&GetLong)},
    {bwregst::kGetWorkFolder, reinterpret_cast<FARPROC>(&GetWorkFolder)},
    {0, nullptr},
};
