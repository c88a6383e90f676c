// The core's registry keys: each class holds one open key below the
// maker's settings root (the product's keys in the user's hive, the common
// keys in the machine's) and closes it when it goes. CBxProfileKey and
// CBxCommonKey go through the settings library's keys. The operations pass
// the key and their arguments to the registry and report its status; no
// class keeps an error state.
//
// Texts are UTF-16 throughout: the framework strings of this system are
// UTF-16, so the multibyte and UTF-16 forms of an operation are one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "com/HResult.h"
#include "win/Registry.h"

namespace core {

// Open modes: 0 read; 1 (and 33) read, write and create.
inline constexpr int kKeyRead = 0;
inline constexpr int kKeyWrite = 1;
inline constexpr int kKeyWriteCreate = 33;

// One open key of a hive below the maker's root.
class RegistryKeyHandle {
 public:
  RegistryKeyHandle() = default;
  ~RegistryKeyHandle() { Close(); }
  RegistryKeyHandle(const RegistryKeyHandle&) = delete;
  RegistryKeyHandle& operator=(const RegistryKeyHandle&) = delete;

  // Closes an open key first; the registry's status.
  LONG Open(HKEY hive, const char16_t* path, int mode);
  void Close();
  HKEY Handle() const { return key_; }
  bool IsOpen() const { return key_ != nullptr; }

 private:
  HKEY key_ = nullptr;
};

// A key of the product's settings (window state and other values).
class CSettingsKey {
 public:
  // True when opened.
  bool Open(const char16_t* path, int mode);
  void Close() { key_.Close(); }
  // Non-zero when read.
  BOOL ReadLong(const char16_t* subKey, const char16_t* name, LONG* value);
  // The text, or the default when the value cannot be read.
  std::u16string ReadText(const char16_t* subKey, const char16_t* name,
                          const char16_t* defaultText);
  LONG WriteText(const char16_t* subKey, const char16_t* name, const char16_t* text);
  LONG WriteLong(const char16_t* subKey, const char16_t* name, LONG value);

 private:
  RegistryKeyHandle key_;
};

// A key of the product's history and state values.
class CAppRegistryKey {
 public:
  // 0 when opened, E_FAIL when not.
  HRESULT Open(const char16_t* path, int mode);
  void Close() { key_.Close(); }
  LONG QueryValue(const char16_t* subKey, const char16_t* name, LONG* value);
  LONG SetValue(const char16_t* subKey, const char16_t* name, LONG value);
  LONG ReadText(const char16_t* subKey, const char16_t* name, std::u16string& text);
  LONG WriteText(const char16_t* subKey, const char16_t* name, const char16_t* text);
  LONG DeleteValue(const char16_t* subKey, const char16_t* name);

 private:
  RegistryKeyHandle key_;
};

// One open key of the settings library (bwmisc32), below one of its two
// roots; the derived classes choose the root. The key is owned: destroying
// the object closes it (a closed key makes no library call). The operations
// take an optional sub-path below the key (null: the key itself) and a
// value name.
class CBxRegistryKey {
 public:
  CBxRegistryKey() = default;
  virtual ~CBxRegistryKey() = default;
  CBxRegistryKey(const CBxRegistryKey&) = delete;
  CBxRegistryKey& operator=(const CBxRegistryKey&) = delete;

  // Closes an open key first; true when the library gave a key.
  virtual bool Open(const char16_t* path, int mode) = 0;
  virtual void Close() = 0;
  bool IsOpen() const { return key_ != nullptr; }

  bool WriteLong(const char16_t* subPath, const char16_t* name, LONG value);
  bool WriteBinary(const char16_t* subPath, const char16_t* name, const void* data, DWORD size);
  // The library's result itself (negative on failure).
  LONG WriteBinaryRaw(const char16_t* subPath, const char16_t* name, const void* data, DWORD size);
  bool DeleteValue(const char16_t* subPath, const char16_t* name);
  // Deletes the sub-path below the key with all it holds.
  bool DeleteKey(const char16_t* subPath);
  // The stored value, or defaultValue when it cannot be read.
  LONG ReadLong(const char16_t* subPath, const char16_t* name, LONG defaultValue);
  // The stored value or defaultValue into *value; always true.
  bool ReadLong(const char16_t* subPath, const char16_t* name, LONG* value, LONG defaultValue);
  // Read: the value's size in units with its NUL, at most size units (the
  // NUL among them) copied into buffer. Not read: with a default, the
  // default is copied into buffer (when there is one, cut to its size) and
  // the result is its length + 1; without one, 0.
  int ReadString(const char16_t* subPath, const char16_t* name, char16_t* buffer, int size,
                 const char16_t* defaultText);

 protected:
  HKEY key_ = nullptr;
};

// A key below the library's first root: the product's own settings in the
// user's hive (paths such as "Dravik\11.0\USER\..." or "Common\FileList").
// The profile records read whole values through it: a value that is missing
// or of another kind answers nothing, and the record takes its default.
class CBxProfileKey : public CBxRegistryKey {
 public:
  ~CBxProfileKey() override { CBxProfileKey::Close(); }
  bool Open(const char16_t* path, int mode) override;
  void Close() override;

  using CBxRegistryKey::ReadLong;
  using CBxRegistryKey::WriteBinary;
  using CBxRegistryKey::WriteLong;
  std::optional<std::vector<uint8_t>> ReadBinary(const char16_t* name);
  std::optional<std::u16string> ReadText(const char16_t* name);
  std::optional<int32_t> ReadLong(const char16_t* name);
  bool WriteBinary(const char16_t* name, const std::vector<uint8_t>& bytes);
  bool WriteText(const char16_t* name, const std::u16string& text);
  bool WriteLong(const char16_t* name, int32_t value);
  // Deletes the named sub-key of the open key with all it holds; true when
  // the library reports it done. No key open, or no name (which would be
  // the open key itself), deletes nothing and answers false.
  bool DeleteSubKey(const char16_t* name);
};

// A key below the library's second root: the settings shared with the
// maker's other programs, in the machine's hive ("COMMON\..."). Opened for
// reading unless mode says otherwise (writers create with 33). The forms
// with a status answer the registry's status (ERROR_SUCCESS when done,
// ERROR_INVALID_DATA for a value of another kind).
class CBxCommonKey : public CBxRegistryKey {
 public:
  ~CBxCommonKey() override { CBxCommonKey::Close(); }
  bool Open(const char16_t* path, int mode = kKeyRead) override;
  void Close() override;

  LONG ReadText(const char16_t* subKey, const char16_t* name, std::u16string& text);
  LONG WriteText(const char16_t* subKey, const char16_t* name, const char16_t* text);
  LONG QueryValue(const char16_t* subKey, const char16_t* name, LONG* value);
  LONG SetValue(const char16_t* subKey, const char16_t* name, LONG value);
  // A binary value (bytes untouched when it cannot be read).
  LONG ReadBinary(const char16_t* subKey, const char16_t* name, std::vector<uint8_t>& bytes);
};

}  // namespace core
