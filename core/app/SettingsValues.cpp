/*
 * Stores a record as one binary registry value and reads it back. Both directions open the key
 * through a scoped holder, then pass the bytes through the run time's archive functions. A failing
 * registry call ends the work early and its status is returned as it is.
 */
#include "SettingsValues.h"

#include <string>
#include <vector>

#include "../framework/SettingsRoots.h"
#include "SystemHelpers.h"
#include "bwpre/Archive.h"

namespace core {

namespace {

constexpr DWORD kWindows4 = 4;
constexpr char16_t kWindows4ValueName[] = u" ";

// The value's name: the default value, or " " on Windows 4.x.
const char16_t* SettingsValueName() {
  return GetOSVersionInfo().dwMajorVersion == kWindows4 ? kWindows4ValueName : nullptr;
}

HKEY HiveOf(int scope) { return scope == kUserScope ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

class OpenKey {
 public:
  OpenKey(HKEY hive, const char16_t* path, bool write) {
    const std::u16string full = std::u16string(kMakerSettingsRoot) + u"\\" + (path ? path : u"");
    // Writing creates the key when it is absent; reading only opens an existing one, so a path
    // never written yields the open call's failure status.
    status_ = write ? RegCreateKeyExW(hive, full.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                      &key_, nullptr)
                    : RegOpenKeyExW(hive, full.c_str(), 0, KEY_READ, &key_);
  }
  ~OpenKey() {
    // The handle is only valid after a successful open, so a failed one must not be closed.
    if (status_ == ERROR_SUCCESS) RegCloseKey(key_);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  LONG Status() const { return status_; }
  HKEY Get() const { return key_; }

 private:
  HKEY key_ = nullptr;
  LONG status_;
};

}  // namespace

LONG WriteSettingsValue(const char16_t* path, int scope, const SprValue& record) {
  if (SprTypeOf(record.tag) != kSprTypeRecord) return kSettingsValueNotRecord;
  OpenKey key(HiveOf(scope), path, true);
  if (key.Status() != ERROR_SUCCESS) return key.Status();
  // The first pass only counts bytes, so the buffer can be sized exactly before the second pass
  // fills it; both passes must archive the same record.
  SprCountingArchive counter;
  SprArchiveWriteValue(&counter, &record);
  std::vector<uint8_t> bytes(counter.Size());
  SprBufferWriteArchive writer(bytes.data(), counter.Size());
  SprArchiveWriteValue(&writer, &record);
  return RegSetValueExW(key.Get(), SettingsValueName(), 0, REG_BINARY, bytes.data(),
                        static_cast<DWORD>(bytes.size()));
}

LONG ReadSettingsValue(const char16_t* path, int scope, shared::ScriptValue& value) {
  OpenKey key(HiveOf(scope), path, false);
  if (key.Status() != ERROR_SUCCESS) return key.Status();
  DWORD type = REG_NONE;
  DWORD size = 0;
  // Without a buffer the query answers just the type and size, which are checked before anything
  // is allocated.
  LONG status = RegQueryValueExW(key.Get(), SettingsValueName(), nullptr, &type, nullptr, &size);
  if (status != ERROR_SUCCESS) return status;
  if (type != REG_BINARY) return kSettingsValueNotBinary;
  std::vector<uint8_t> bytes(size);
  // If the value has grown since the size query, this call fails with the registry's status and
  // nothing is parsed.
  status = RegQueryValueExW(key.Get(), SettingsValueName(), nullptr, &type, bytes.data(), &size);
  if (status != ERROR_SUCCESS) return status;
  SprBufferReadArchive reader(bytes.data(), size);
  SprArchiveReadValue(&reader, &value, SprArchiveReadDefault);
  return ERROR_SUCCESS;
}

}  // namespace core
