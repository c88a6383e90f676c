/*
 * Reads and writes 32-bit, text and binary values below two settings roots, by two separate
 * routes. CSettingsKey and CAppRegistryKey hold a RegistryKeyHandle and call the Windows registry
 * directly: each operation wraps the open key in a SubKey, then passes it to the shared query and
 * set helpers. The CBx classes instead hand their key and sub-path to the MiscReg functions, whose
 * negative results mean failure. An object must be opened before its values can be reached, and
 * opening it again closes the key it held.
 */
#include "RegistryKeys.h"

#include <algorithm>

#include "../framework/SettingsRoots.h"
#include "bwmisc32/MiscKeys.h"

namespace core {

namespace {

// Raw result of one query: the stored type and its bytes, not yet checked against each other.
// TextOf and LongOf turn the bytes into a value.
struct ValueData {
  DWORD type = REG_NONE;
  std::vector<uint8_t> bytes;
};

// The key itself, or its sub-key (opened for the call) when one is named.
class SubKey {
 public:
  // Without a sub-key name the caller's key is borrowed and owned_ stays null, so the destructor
  // leaves that key open. With a name, key_ is cleared first, so a failed open yields a null key
  // rather than silently falling back to the parent.
  SubKey(HKEY key, const char16_t* subKey, bool create) : key_(key) {
    if (!key || !subKey || !*subKey) return;
    key_ = nullptr;
    const LONG status = create ? RegCreateKeyExW(key, subKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                                 nullptr, &owned_, nullptr)
                               : RegOpenKeyExW(key, subKey, 0, KEY_ALL_ACCESS, &owned_);
    // The status of a failed open is dropped here. Callers see only the null key, which the
    // helpers report as ERROR_INVALID_HANDLE.
    if (status == ERROR_SUCCESS) key_ = owned_;
  }
  ~SubKey() {
    if (owned_) RegCloseKey(owned_);
  }
  // A copy would close the same owned_ handle twice.
  SubKey(const SubKey&) = delete;
  SubKey& operator=(const SubKey&) = delete;
  HKEY Get() const { return key_; }

 private:
  HKEY key_;
  HKEY owned_ = nullptr;
};

// Asks for the size first, then reads into a buffer of that size. A value that grows between the
// two calls makes the second one fail, and that status is returned, so data may be used only after
// ERROR_SUCCESS.
LONG QueryValue(HKEY key, const char16_t* name, ValueData& data) {
  if (!key) return ERROR_INVALID_HANDLE;
  DWORD size = 0;
  LONG status = RegQueryValueExW(key, name, nullptr, &data.type, nullptr, &size);
  if (status != ERROR_SUCCESS) return status;
  data.bytes.resize(size);
  status = RegQueryValueExW(key, name, nullptr, &data.type, data.bytes.data(), &size);
  // The second call may report fewer bytes than the first, so the buffer is cut to what was really
  // read.
  data.bytes.resize(size);
  return status;
}

// Joins byte pairs low byte first and stops at the first NUL, since stored text may or may not end
// with one. Bytes 41 00 42 00 00 00 give three units and then "AB"; an odd last byte is dropped by
// the division.
std::u16string TextOf(const ValueData& data) {
  std::u16string text(data.bytes.size() / sizeof(char16_t), u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(data.bytes[2 * i] | (data.bytes[2 * i + 1] << 8));
  }
  const size_t end = text.find(u'\0');
  if (end != std::u16string::npos) text.resize(end);
  return text;
}

LONG SetText(HKEY key, const char16_t* name, const std::u16string& text) {
  if (!key) return ERROR_INVALID_HANDLE;
  // The byte count includes the terminating NUL: "AB" is stored as (2 + 1) * 2 = 6 bytes.
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                        static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
}

LONG SetLong(HKEY key, const char16_t* name, LONG value) {
  if (!key) return ERROR_INVALID_HANDLE;
  return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                        sizeof value);
}

// Accepts a REG_DWORD of exactly four bytes, lowest byte first: 02 01 00 00 gives 2 + 256 = 258.
// The top byte is widened to unsigned before the shift, because shifting it as an int could reach
// the sign bit.
std::optional<LONG> LongOf(const ValueData& data) {
  if (data.type != REG_DWORD || data.bytes.size() != sizeof(LONG)) return std::nullopt;
  return static_cast<LONG>(data.bytes[0] | (data.bytes[1] << 8) | (data.bytes[2] << 16) |
                           (static_cast<uint32_t>(data.bytes[3]) << 24));
}

// A string value of the key or its sub-key: the registry's status, or
// ERROR_INVALID_DATA for a value of another kind.
LONG ReadTextValue(HKEY handle, const char16_t* subKey, const char16_t* name,
                   std::u16string& text) {
  SubKey key(handle, subKey, false);
  ValueData data;
  const LONG status = QueryValue(key.Get(), name, data);
  if (status != ERROR_SUCCESS) return status;
  // Only plain REG_SZ counts as text; REG_EXPAND_SZ is refused too. The caller's text is assigned
  // after this check, so it keeps its old content on every failure.
  if (data.type != REG_SZ) return ERROR_INVALID_DATA;
  text = TextOf(data);
  return ERROR_SUCCESS;
}

// Leaves *value untouched unless the result is ERROR_SUCCESS.
LONG QueryLongValue(HKEY parent, const char16_t* subKey, const char16_t* name, LONG* value) {
  SubKey key(parent, subKey, false);
  ValueData data;
  const LONG status = core::QueryValue(key.Get(), name, data);
  if (status != ERROR_SUCCESS) return status;
  const std::optional<LONG> read = LongOf(data);
  if (!read) return ERROR_INVALID_DATA;
  *value = *read;
  return ERROR_SUCCESS;
}

}  // namespace

LONG RegistryKeyHandle::Open(HKEY hive, const char16_t* path, int mode) {
  // The calls below overwrite key_, so a handle still held here would leak.
  Close();
  const std::u16string full = std::u16string(kMakerSettingsRoot) + u"\\" + (path ? path : u"");
  // Only mode 0 opens without creating. Any other mode creates the missing parts of the path and
  // asks for full access.
  if (mode == kKeyRead) return RegOpenKeyExW(hive, full.c_str(), 0, KEY_READ, &key_);
  return RegCreateKeyExW(hive, full.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                         nullptr);
}

void RegistryKeyHandle::Close() {
  if (key_) RegCloseKey(key_);
  key_ = nullptr;
}

bool CSettingsKey::Open(const char16_t* path, int mode) {
  return key_.Open(kProductSettingsHive, path, mode) == ERROR_SUCCESS;
}

// Missing values, other types and a closed key all give FALSE and leave *value as it was, so a
// caller can preset its default there.
BOOL CSettingsKey::ReadLong(const char16_t* subKey, const char16_t* name, LONG* value) {
  SubKey key(key_.Handle(), subKey, false);
  ValueData data;
  if (QueryValue(key.Get(), name, data) != ERROR_SUCCESS) return FALSE;
  const std::optional<LONG> read = LongOf(data);
  if (!read) return FALSE;
  *value = *read;
  return TRUE;
}

std::u16string CSettingsKey::ReadText(const char16_t* subKey, const char16_t* name,
                                      const char16_t* defaultText) {
  SubKey key(key_.Handle(), subKey, false);
  ValueData data;
  // The type is tested as well as the status, so a number stored under this name also gives the
  // default. A null default becomes an empty text.
  if (QueryValue(key.Get(), name, data) != ERROR_SUCCESS || data.type != REG_SZ) {
    return defaultText ? defaultText : u"";
  }
  return TextOf(data);
}

LONG CSettingsKey::WriteText(const char16_t* subKey, const char16_t* name, const char16_t* text) {
  // Writing passes create as true, so a named sub-key that does not exist yet is made on the way.
  // On a closed key nothing is created and SetText answers ERROR_INVALID_HANDLE.
  SubKey key(key_.Handle(), subKey, true);
  return SetText(key.Get(), name, text ? text : u"");
}

LONG CSettingsKey::WriteLong(const char16_t* subKey, const char16_t* name, LONG value) {
  SubKey key(key_.Handle(), subKey, true);
  return SetLong(key.Get(), name, value);
}

HRESULT CAppRegistryKey::Open(const char16_t* path, int mode) {
  return key_.Open(kProductSettingsHive, path, mode) == ERROR_SUCCESS ? S_OK : E_FAIL;
}

LONG CAppRegistryKey::QueryValue(const char16_t* subKey, const char16_t* name, LONG* value) {
  return QueryLongValue(key_.Handle(), subKey, name, value);
}

LONG CAppRegistryKey::SetValue(const char16_t* subKey, const char16_t* name, LONG value) {
  SubKey key(key_.Handle(), subKey, true);
  return SetLong(key.Get(), name, value);
}

LONG CAppRegistryKey::ReadText(const char16_t* subKey, const char16_t* name, std::u16string& text) {
  return ReadTextValue(key_.Handle(), subKey, name, text);
}

LONG CAppRegistryKey::WriteText(const char16_t* subKey, const char16_t* name,
                                const char16_t* text) {
  SubKey key(key_.Handle(), subKey, true);
  return SetText(key.Get(), name, text ? text : u"");
}

LONG CAppRegistryKey::DeleteValue(const char16_t* subKey, const char16_t* name) {
  // Opened without creating, so deleting from an absent sub-key does not leave an empty one
  // behind. That case answers ERROR_INVALID_HANDLE.
  SubKey key(key_.Handle(), subKey, false);
  return key.Get() ? RegDeleteValueW(key.Get(), name) : ERROR_INVALID_HANDLE;
}

namespace {

// The registry's status of a settings-library result.
LONG StatusOf(LONG result) { return result < 0 ? -result : ERROR_SUCCESS; }

}  // namespace

bool CBxRegistryKey::WriteLong(const char16_t* subPath, const char16_t* name, LONG value) {
  return MiscRegWriteLong(key_, subPath, name, value) >= 0;
}

bool CBxRegistryKey::WriteBinary(const char16_t* subPath, const char16_t* name, const void* data,
                                 DWORD size) {
  return WriteBinaryRaw(subPath, name, data, size) >= 0;
}

LONG CBxRegistryKey::WriteBinaryRaw(const char16_t* subPath, const char16_t* name, const void* data,
                                    DWORD size) {
  return MiscRegWriteBinary(key_, subPath, name, data, size);
}

bool CBxRegistryKey::DeleteValue(const char16_t* subPath, const char16_t* name) {
  return MiscRegDeleteValue(key_, subPath, name) >= 0;
}

bool CBxRegistryKey::DeleteKey(const char16_t* subPath) {
  return MiscRegDeleteKey(key_, subPath) >= 0;
}

// The local value is returned only when the library reports success, so a stored 0 is told apart
// from a failed read.
LONG CBxRegistryKey::ReadLong(const char16_t* subPath, const char16_t* name, LONG defaultValue) {
  LONG value = 0;
  return MiscRegReadLong(key_, subPath, name, &value) >= 0 ? value : defaultValue;
}

bool CBxRegistryKey::ReadLong(const char16_t* subPath, const char16_t* name, LONG* value,
                              LONG defaultValue) {
  *value = ReadLong(subPath, name, defaultValue);
  return true;
}

int CBxRegistryKey::ReadString(const char16_t* subPath, const char16_t* name, char16_t* buffer,
                               int size, const char16_t* defaultText) {
  // A null buffer or a size of zero or less becomes zero units. The library is then only asked for
  // the size, and the default below is measured but not copied.
  const DWORD units = buffer && size > 0 ? static_cast<DWORD>(size) : 0;
  const LONG result = MiscRegReadString(key_, subPath, name, units ? buffer : nullptr, units);
  if (result >= 0) return result;
  if (!defaultText) return 0;
  const std::u16string text = defaultText;
  if (units) {
    // One unit is kept for the NUL. With the default "ABCDE" and size 4, "ABC" and a NUL are
    // copied while the result is still 6, so a result above size tells the caller that the text
    // was cut.
    const size_t copied = std::min<size_t>(text.size(), units - 1);
    text.copy(buffer, copied);
    buffer[copied] = u'\0';
  }
  return static_cast<int>(text.size()) + 1;
}

bool CBxProfileKey::Open(const char16_t* path, int mode) {
  Close();
  key_ = MiscRegOpenUserKey(path, mode);
  return key_ != nullptr;
}

// Clearing key_ makes a second call do nothing, which matters because both Open and the destructor
// call this. A key from MiscRegOpenUserKey goes back through the matching user-key function.
void CBxProfileKey::Close() {
  if (!key_) return;
  MiscRegCloseUserKey(key_);
  key_ = nullptr;
}

bool CBxProfileKey::DeleteSubKey(const char16_t* name) {
  if (!key_ || !name || !*name) return false;
  return DeleteKey(name);
}

// An empty stored value gives an empty vector, while a failure gives nothing. The second read must
// return exactly the size found by the first, so a value that changed in between is refused rather
// than returned in part.
std::optional<std::vector<uint8_t>> CBxProfileKey::ReadBinary(const char16_t* name) {
  const LONG size = MiscRegReadBinary(key_, nullptr, name, nullptr, 0);
  if (size < 0) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (MiscRegReadBinary(key_, nullptr, name, bytes.data(), static_cast<DWORD>(size)) != size) {
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::u16string> CBxProfileKey::ReadText(const char16_t* name) {
  const LONG units = MiscRegReadString(key_, nullptr, name, nullptr, 0);
  // The count includes the NUL, so a readable text has at least one unit. Refusing zero here also
  // keeps the subtraction below from wrapping; "AB" is read as 3 units and cut to 2.
  if (units <= 0) return std::nullopt;
  std::u16string text(static_cast<size_t>(units), u'\0');
  if (MiscRegReadString(key_, nullptr, name, text.data(), static_cast<DWORD>(units)) != units) {
    return std::nullopt;
  }
  text.resize(static_cast<size_t>(units) - 1);
  return text;
}

std::optional<int32_t> CBxProfileKey::ReadLong(const char16_t* name) {
  LONG value = 0;
  if (MiscRegReadLong(key_, nullptr, name, &value) < 0) return std::nullopt;
  return value;
}

bool CBxProfileKey::WriteBinary(const char16_t* name, const std::vector<uint8_t>& bytes) {
  // The null sub-path selects the inherited four-argument overload and means the open key itself.
  return WriteBinary(nullptr, name, bytes.data(), static_cast<DWORD>(bytes.size()));
}

bool CBxProfileKey::WriteText(const char16_t* name, const std::u16string& text) {
  return MiscRegWriteString(key_, nullptr, name, text.c_str()) >= 0;
}

bool CBxProfileKey::WriteLong(const char16_t* name, int32_t value) {
  return WriteLong(nullptr, name, value);
}

bool CBxCommonKey::Open(const char16_t* path, int mode) {
  Close();
  key_ = MiscRegOpenCommonKey(path, mode);
  return key_ != nullptr;
}

void CBxCommonKey::Close() {
  if (!key_) return;
  MiscRegCloseCommonKey(key_);
  key_ = nullptr;
}

LONG CBxCommonKey::ReadText(const char16_t* subKey, const char16_t* name, std::u16string& text) {
  const LONG units = MiscRegReadString(key_, subKey, name, nullptr, 0);
  // StatusOf flips the sign of a library failure, so -2 becomes status 2; results of zero or more
  // become ERROR_SUCCESS.
  if (units < 0) return StatusOf(units);
  std::u16string read(static_cast<size_t>(units), u'\0');
  const LONG again = MiscRegReadString(key_, subKey, name, read.data(), static_cast<DWORD>(units));
  if (again < 0) return StatusOf(again);
  read.resize(std::min<size_t>(static_cast<size_t>(again), read.size()) - 1);
  text = std::move(read);
  return ERROR_SUCCESS;
}

LONG CBxCommonKey::WriteText(const char16_t* subKey, const char16_t* name, const char16_t* text) {
  return StatusOf(MiscRegWriteString(key_, subKey, name, text ? text : u""));
}

LONG CBxCommonKey::QueryValue(const char16_t* subKey, const char16_t* name, LONG* value) {
  return StatusOf(MiscRegReadLong(key_, subKey, name, value));
}

LONG CBxCommonKey::SetValue(const char16_t* subKey, const char16_t* name, LONG value) {
  return StatusOf(MiscRegWriteLong(key_, subKey, name, value));
}

LONG CBxCommonKey::ReadBinary(const char16_t* subKey, const char16_t* name,
                              std::vector<uint8_t>& bytes) {
  const LONG size = MiscRegReadBinary(key_, subKey, name, nullptr, 0);
  if (size < 0) return StatusOf(size);
  std::vector<uint8_t> read(static_cast<size_t>(size));
  const LONG again = MiscRegReadBinary(key_, subKey, name, read.data(), static_cast<DWORD>(size));
  if (again < 0) return StatusOf(again);
  // Cuts the buffer to what the second call reported, 8 bytes down to 6 for example; the minimum
  // keeps it from growing past what was allocated.
  read.resize(std::min<size_t>(static_cast<size_t>(again), read.size()));
  bytes = std::move(read);
  return ERROR_SUCCESS;
}

}  // namespace core
