// The core's registry keys: each class holds one open key below the
// maker's settings root (the product's keys in the user's hive, the common
// keys in the machine's) and closes it when it goes. The operations pass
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

// A key of the settings shared with the maker's other programs.
class CCommonRegistryKey {
 public:
  // Opened for reading unless mode says otherwise; 0 or E_FAIL.
  HRESULT Open(const char16_t* path, int mode = kKeyRead);
  void Close() { key_.Close(); }
  LONG ReadText(const char16_t* subKey, const char16_t* name, std::u16string& text);
  LONG WriteText(const char16_t* subKey, const char16_t* name, const char16_t* text);
  LONG QueryValue(const char16_t* subKey, const char16_t* name, LONG* value);
  LONG SetValue(const char16_t* subKey, const char16_t* name, LONG value);
  // A binary value: the registry's status, or ERROR_INVALID_DATA for a
  // value of another kind (bytes then untouched).
  LONG ReadBinary(const char16_t* subKey, const char16_t* name, std::vector<uint8_t>& bytes);

 private:
  RegistryKeyHandle key_;
};

// The key of one profile record. Reads answer nothing when the value is
// missing or of another kind; the record then takes its default.
class CBxProfileKey {
 public:
  bool Open(const char16_t* path, int mode);
  void Close() { key_.Close(); }
  std::optional<std::vector<uint8_t>> ReadBinary(const char16_t* name);
  std::optional<std::u16string> ReadText(const char16_t* name);
  std::optional<int32_t> ReadLong(const char16_t* name);
  bool WriteBinary(const char16_t* name, const std::vector<uint8_t>& bytes);
  bool WriteText(const char16_t* name, const std::u16string& text);
  bool WriteLong(const char16_t* name, int32_t value);

 private:
  RegistryKeyHandle key_;
};

}  // namespace core
