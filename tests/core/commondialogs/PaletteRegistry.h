// The colour palette store as the registry holds it, for the store's and
// the palette dialogs' tests: values written and read straight through the
// registry (not through the store), palettes given as 0xRRGGBB lists, and
// a snapshot of the whole "Common\ColorPalette" key.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "win/Registry.h"

namespace palettetest {

// Relative to HKEY_LOCAL_MACHINE, which all the helpers here use as root. Snapshot paths are built
// from this string, so they begin with exactly this spelling.
inline const std::u16string kStore = u"SOFTWARE\\Brindlewax\\COMMON\\ColorPalette";

// The digits are plain ASCII, so widening them one char at a time is enough: 12 gives a key ending
// in "\Palette12".
inline std::u16string PaletteKey(int n) {
  const std::string digits = std::to_string(n);
  return kStore + u"\\Palette" + std::u16string(digits.begin(), digits.end());
}

// Opens the key if it is there, leaving its values alone, and otherwise creates it along with any
// missing parents. The caller owns the handle and must close it.
inline HKEY Create(const std::u16string& path) {
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                  nullptr);
  return key;
}
inline void SetNumber(const std::u16string& path, const char16_t* name, LONG value) {
  HKEY key = Create(path);
  RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  RegCloseKey(key);
}
inline void SetText(const std::u16string& path, const char16_t* name, const std::u16string& text) {
  HKEY key = Create(path);
  // The size is in bytes and counts the terminating null, as REG_SZ expects: "ab" is written as 6
  // bytes.
  RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
}
inline void SetBytes(const std::u16string& path, const char16_t* name,
                     const std::vector<uint8_t>& bytes) {
  HKEY key = Create(path);
  // An empty list still writes the value with zero bytes, which Read tells apart from a missing
  // value by its type.
  RegSetValueExW(key, name, 0, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
  RegCloseKey(key);
}

// A value's type and bytes; type REG_NONE when missing.
struct Value {
  DWORD type = REG_NONE;
  std::vector<uint8_t> bytes;
  // Compares type and bytes, so a number and a binary value with the same four bytes differ.
  // Comparing two snapshots relies on this.
  bool operator==(const Value&) const = default;
};
inline Value Read(const std::u16string& path, const char16_t* name) {
  Value value;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return value;
  }
  DWORD size = 0;
  // With no data buffer the query only reports type and size; the second call then fills a buffer
  // of that size.
  if (RegQueryValueExW(key, name, nullptr, &value.type, nullptr, &size) == ERROR_SUCCESS) {
    value.bytes.resize(size);
    RegQueryValueExW(key, name, nullptr, &value.type, value.bytes.data(), &size);
  } else {
    // Keeps a missing value equal to a default Value, whatever the failed query left in type.
    value.type = REG_NONE;
  }
  RegCloseKey(key);
  return value;
}
inline LONG Number(const std::u16string& path, const char16_t* name) {
  const Value value = Read(path, name);
  // -12345 marks a value that is missing or not a four-byte REG_DWORD, so a test should not store
  // that number itself.
  if (value.type != REG_DWORD || value.bytes.size() != 4) return -12345;
  // The bytes are little-endian. The top one is widened to unsigned before the shift so that it
  // can't run into the sign bit of an int: FE FF FF FF gives 0xFFFFFFFE, which is -2.
  return static_cast<LONG>(value.bytes[0] | value.bytes[1] << 8 | value.bytes[2] << 16 |
                           static_cast<uint32_t>(value.bytes[3]) << 24);
}
// The text; "<none>" when missing or not a text.
inline std::u16string Text(const std::u16string& path, const char16_t* name) {
  const Value value = Read(path, name);
  if (value.type != REG_SZ) return u"<none>";
  // The size is in bytes, two per character. The stored terminator is read as a character too and
  // trimmed below: 6 bytes for "ab" give three characters, then two.
  std::u16string text(value.bytes.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    text[i] = static_cast<char16_t>(value.bytes[2 * i] | value.bytes[2 * i + 1] << 8);
  }
  while (!text.empty() && text.back() == u'\0') text.pop_back();
  return text;
}
inline bool Exists(const std::u16string& path) {
  HKEY key = nullptr;
  const bool found =
      RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS;
  if (key) RegCloseKey(key);
  return found;
}

// 0xRRGGBB colours as "RGB" bytes.
inline std::vector<uint8_t> RgbBytes(const std::vector<uint32_t>& colours) {
  std::vector<uint8_t> bytes;
  for (uint32_t c : colours) {
    // Red goes first: 0x112233 becomes 11 22 33. The casts drop everything above the low 24 bits.
    bytes.insert(bytes.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                               static_cast<uint8_t>(c)});
  }
  return bytes;
}
// The "RGB" bytes of palette n as 0xRRGGBB colours.
inline std::vector<uint32_t> StoredColours(int n) {
  const Value rgb = Read(PaletteKey(n), u"RGB");
  std::vector<uint32_t> colours;
  // Only whole triples count, so 7 bytes give two colours, and a missing value gives an empty
  // list.
  for (size_t at = 0; at + 3 <= rgb.bytes.size(); at += 3) {
    colours.push_back(
        static_cast<uint32_t>(rgb.bytes[at] << 16 | rgb.bytes[at + 1] << 8 | rgb.bytes[at + 2]));
  }
  return colours;
}

// Count is in colours, not bytes: two colours store Count 2 and 6 bytes of RGB.
inline void StorePalette(int n, const std::u16string& name, const std::vector<uint32_t>& colours) {
  SetText(PaletteKey(n), u"Name", name);
  SetNumber(PaletteKey(n), u"Count", static_cast<LONG>(colours.size()));
  SetBytes(PaletteKey(n), u"RGB", RgbBytes(colours));
}

// A store of version 2 holding the palettes in order.
inline void StoreVersion2(const std::vector<std::pair<std::u16string, std::vector<uint32_t>>>& all,
                          const std::u16string& current2) {
  int n = 0;
  // Palettes are numbered from 1, and n ends as the number written. Nothing is deleted first, so
  // higher-numbered keys from an earlier, longer store remain.
  for (const auto& [name, colours] : all) StorePalette(++n, name, colours);
  SetNumber(kStore, u"Count", n);
  SetNumber(kStore, u"Version", 2);
  SetText(kStore, u"Current2", current2);
}

// Every key below the store and every value of each, by path.
using Snapshot = std::map<std::u16string, std::map<std::u16string, Value>>;
inline void SnapshotKey(const std::u16string& path, Snapshot& snapshot) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  // Makes the entry even when the key has no values, so an empty key differs from a missing one.
  auto& values = snapshot[path];
  for (DWORD i = 0;; ++i) {
    WCHAR name[256] = {};
    // In: the buffer's capacity; out: the name's length without the null. It therefore has to be
    // set afresh for each value.
    DWORD nameSize = 256;
    DWORD type = 0;
    DWORD size = 0;
    if (RegEnumValueW(key, i, name, &nameSize, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
      break;
    }
    values[std::u16string(name, nameSize)] = Read(path, name);
  }
  // The names are gathered first so that this key is closed before the recursion goes into its
  // subkeys.
  std::vector<std::u16string> subKeys;
  for (DWORD i = 0;; ++i) {
    WCHAR name[256] = {};
    DWORD nameSize = 256;
    if (RegEnumKeyExW(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    subKeys.emplace_back(name, nameSize);
  }
  RegCloseKey(key);
  for (const std::u16string& sub : subKeys) SnapshotKey(path + u"\\" + sub, snapshot);
}
// A missing store gives an empty map. Taking one snapshot before an action and one after, and
// comparing them with ==, shows whether any key or value changed.
inline Snapshot TakeSnapshot() {
  Snapshot snapshot;
  SnapshotKey(kStore, snapshot);
  return snapshot;
}

}  // namespace palettetest
