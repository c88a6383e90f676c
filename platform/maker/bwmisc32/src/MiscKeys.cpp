/*
 * Reads, writes and deletes registry values below one fixed root path. A caller opens a key in the
 * per-user or the machine hive, passes it with an optional sub-path to the value calls, and closes
 * it with the matching close call. Each registry entry first goes through Enter, which logs the
 * call and may hand back a planned failure before the registry is touched. Target then resolves
 * key and sub-path for the length of one call. Entries that answer a LONG give Win32 errors as
 * negative numbers, so zero and above mean success.
 */
#include "bwmisc32/MiscKeys.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr char16_t kMakerRoot[] = u"SOFTWARE\\Brindlewax";
constexpr int kModeRead = 0;

win::StandInProbe& Probe() {
  static win::StandInProbe probe;
  return probe;
}

int64_t KeyNumber(HKEY key) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(key)); }

// The entry's planned failure, and the call logged.
std::optional<int32_t> Enter(const char* entry, std::vector<int64_t> args) {
  // Recording comes first, so a call that is planned to fail still appears in the log.
  Probe().Record(entry, std::move(args));
  return Probe().TakeFailure(entry);
}

// Win32 codes are positive, so the negated code cannot be mistaken for a length:
// ERROR_INVALID_HANDLE (6) becomes -6.
LONG Failed(LONG status) { return -status; }

HKEY OpenBelow(HKEY hive, LPCWSTR path, int mode) {
  std::u16string full = kMakerRoot;
  // A null or empty path means the root itself, without a trailing backslash.
  if (path && *path) full += u"\\" + std::u16string(path);
  HKEY key = nullptr;
  // Mode 0 opens an existing key for reading only; any other mode creates a missing key and asks
  // for full access.
  const LONG status = mode == kModeRead ? RegOpenKeyExW(hive, full.c_str(), 0, KEY_READ, &key)
                                        : RegCreateKeyExW(hive, full.c_str(), 0, nullptr, 0,
                                                          KEY_ALL_ACCESS, nullptr, &key, nullptr);
  return status == ERROR_SUCCESS ? key : nullptr;
}

// The key itself, or its sub-path opened (or, for a write, created) for one
// call.
class Target {
 public:
  // Ends in one of three ways: a null key or a failed open leaves Key() null with the reason in
  // Status(); no sub-path borrows the caller's key; a sub-path gives a handle that this object
  // owns. Callers test Key() before using it.
  Target(HKEY key, LPCWSTR subPath, bool create) {
    if (!key) {
      status_ = ERROR_INVALID_HANDLE;
      return;
    }
    if (!subPath || !*subPath) {
      key_ = key;
      return;
    }
    // The open branch serves MiscRegDeleteValue as well as the reads, and a delete needs more than
    // read access.
    status_ = create ? RegCreateKeyExW(key, subPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                       &owned_, nullptr)
                     : RegOpenKeyExW(key, subPath, 0, KEY_ALL_ACCESS, &owned_);
    if (status_ == ERROR_SUCCESS) key_ = owned_;
  }
  ~Target() {
    // Only the handle opened here is closed; a borrowed key stays open for its caller.
    if (owned_) RegCloseKey(owned_);
  }
  // A copy would close the same owned handle twice.
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;
  HKEY Key() const { return key_; }
  LONG Status() const { return status_; }

 private:
  HKEY key_ = nullptr;
  HKEY owned_ = nullptr;
  LONG status_ = ERROR_SUCCESS;
};

LONG SetValue(HKEY key, LPCWSTR subPath, LPCWSTR name, DWORD type, const void* data, DWORD size) {
  // Creates a missing sub-path, which stays behind even if setting the value then fails.
  Target target(key, subPath, true);
  if (!target.Key()) return Failed(target.Status());
  const LONG status =
      RegSetValueExW(target.Key(), name, 0, type, static_cast<const BYTE*>(data), size);
  return status == ERROR_SUCCESS ? 0 : Failed(status);
}

// The value's type and bytes.
LONG QueryValue(HKEY key, LPCWSTR subPath, LPCWSTR name, DWORD* type, std::vector<BYTE>& bytes) {
  Target target(key, subPath, false);
  if (!target.Key()) return Failed(target.Status());
  DWORD size = 0;
  // With no buffer this call gives only the size. If the value grows before the second call, that
  // one fails with ERROR_MORE_DATA and the read is reported as failed.
  LONG status = RegQueryValueExW(target.Key(), name, nullptr, type, nullptr, &size);
  if (status != ERROR_SUCCESS) return Failed(status);
  bytes.resize(size);
  status = RegQueryValueExW(target.Key(), name, nullptr, type, bytes.data(), &size);
  if (status != ERROR_SUCCESS) return Failed(status);
  // Cuts the buffer to what was really read, in case the value shrank between the calls.
  bytes.resize(size);
  return 0;
}

}  // namespace

win::StandInProbe& BwMiscKeyProbe() { return Probe(); }

HKEY MiscRegOpenUserKey(LPCWSTR path, int mode) {
  // A null handle is the only failure an open can report, so the planned code is dropped.
  if (Enter("MiscRegOpenUserKey", {mode})) return nullptr;
  return OpenBelow(HKEY_CURRENT_USER, path, mode);
}

LONG MiscRegCloseUserKey(HKEY key) {
  if (auto failed = Enter("MiscRegCloseUserKey", {KeyNumber(key)})) return *failed;
  if (!key) return Failed(ERROR_INVALID_HANDLE);
  const LONG status = RegCloseKey(key);
  return status == ERROR_SUCCESS ? 0 : Failed(status);
}

HKEY MiscRegOpenCommonKey(LPCWSTR path, int mode) {
  if (Enter("MiscRegOpenCommonKey", {mode})) return nullptr;
  return OpenBelow(HKEY_LOCAL_MACHINE, path, mode);
}

LONG MiscRegCloseCommonKey(HKEY key) {
  if (auto failed = Enter("MiscRegCloseCommonKey", {KeyNumber(key)})) return *failed;
  if (!key) return Failed(ERROR_INVALID_HANDLE);
  const LONG status = RegCloseKey(key);
  return status == ERROR_SUCCESS ? 0 : Failed(status);
}

LONG MiscRegWriteBinary(HKEY key, LPCWSTR subPath, LPCWSTR name, const void* data, DWORD size) {
  if (auto failed = Enter("MiscRegWriteBinary", {KeyNumber(key), size})) return *failed;
  // Null data is accepted with size 0, which stores an empty value.
  if (!data && size > 0) return Failed(ERROR_INVALID_PARAMETER);
  return SetValue(key, subPath, name, REG_BINARY, data, size);
}

LONG MiscRegWriteLong(HKEY key, LPCWSTR subPath, LPCWSTR name, LONG value) {
  if (auto failed = Enter("MiscRegWriteLong", {KeyNumber(key), value})) return *failed;
  // Negative numbers keep their bits: -1 is stored as 0xFFFFFFFF and MiscRegReadLong gives -1
  // back.
  return SetValue(key, subPath, name, REG_DWORD, &value, sizeof value);
}

LONG MiscRegWriteString(HKEY key, LPCWSTR subPath, LPCWSTR name, LPCWSTR text) {
  if (auto failed = Enter("MiscRegWriteString", {KeyNumber(key)})) return *failed;
  const std::u16string value = text ? text : u"";
  // The size is in bytes and includes the terminator: "ab" takes (2 + 1) * 2 = 6.
  return SetValue(key, subPath, name, REG_SZ, value.c_str(),
                  static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
}

LONG MiscRegDeleteValue(HKEY key, LPCWSTR subPath, LPCWSTR name) {
  if (auto failed = Enter("MiscRegDeleteValue", {KeyNumber(key)})) return *failed;
  Target target(key, subPath, false);
  if (!target.Key()) return Failed(target.Status());
  const LONG status = RegDeleteValueW(target.Key(), name);
  return status == ERROR_SUCCESS ? 0 : Failed(status);
}

LONG MiscRegDeleteKey(HKEY key, LPCWSTR subPath) {
  if (auto failed = Enter("MiscRegDeleteKey", {KeyNumber(key)})) return *failed;
  if (!key) return Failed(ERROR_INVALID_HANDLE);
  // RegDeleteTreeW with a null sub-key would empty the key itself, so a sub-path is required.
  if (!subPath || !subPath[0]) return Failed(ERROR_INVALID_PARAMETER);
  const LONG status = RegDeleteTreeW(key, subPath);
  return status == ERROR_SUCCESS ? 0 : Failed(status);
}

// The size counts UTF-16 units, and the result is the units the whole text needs with its
// terminator, however much was copied. "hello" with size 4 stores "hel" and a terminator and
// returns 6, so a result above size means the text was cut.
LONG MiscRegReadString(HKEY key, LPCWSTR subPath, LPCWSTR name, LPWSTR buffer, DWORD size) {
  if (auto failed = Enter("MiscRegReadString", {KeyNumber(key), size})) return *failed;
  DWORD type = REG_NONE;
  std::vector<BYTE> bytes;
  if (const LONG status = QueryValue(key, subPath, name, &type, bytes); status < 0) return status;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return Failed(ERROR_INVALID_DATA);
  // The division drops an odd last byte, which keeps the index 2 * i + 1 inside the buffer.
  std::u16string text(bytes.size() / sizeof(char16_t), u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  }
  // Stored text may or may not carry its terminator; cutting at the first one gives the same
  // length either way.
  if (const size_t end = text.find(u'\0'); end != std::u16string::npos) text.resize(end);
  if (buffer && size > 0) {
    const size_t copied = std::min<size_t>(text.size(), size - 1);
    text.copy(buffer, copied);
    buffer[copied] = 0;
  }
  return static_cast<LONG>(text.size() + 1);
}

LONG MiscRegReadLong(HKEY key, LPCWSTR subPath, LPCWSTR name, LONG* value) {
  if (auto failed = Enter("MiscRegReadLong", {KeyNumber(key)})) return *failed;
  if (!value) return Failed(ERROR_INVALID_PARAMETER);
  DWORD type = REG_NONE;
  std::vector<BYTE> bytes;
  if (const LONG status = QueryValue(key, subPath, name, &type, bytes); status < 0) return status;
  // The length check must precede the four byte reads below, and a mismatch leaves *value
  // untouched.
  if (type != REG_DWORD || bytes.size() != sizeof(LONG)) return Failed(ERROR_INVALID_DATA);
  *value = static_cast<LONG>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
                             (static_cast<uint32_t>(bytes[3]) << 24));
  return 0;
}

// Returns the full stored size even when less is copied: 10 stored bytes with size 4 copy 4 and
// return 10. Null data just asks for the size.
LONG MiscRegReadBinary(HKEY key, LPCWSTR subPath, LPCWSTR name, void* data, DWORD size) {
  if (auto failed = Enter("MiscRegReadBinary", {KeyNumber(key), size})) return *failed;
  DWORD type = REG_NONE;
  std::vector<BYTE> bytes;
  if (const LONG status = QueryValue(key, subPath, name, &type, bytes); status < 0) return status;
  if (type != REG_BINARY) return Failed(ERROR_INVALID_DATA);
  if (data)
    std::copy_n(bytes.begin(), std::min<size_t>(bytes.size(), size), static_cast<BYTE*>(data));
  return static_cast<LONG>(bytes.size());
}
