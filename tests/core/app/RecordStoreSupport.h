// Persisted record values as an earlier run of the application left them
// in the registry: one value per field below
// "Dravik\11.0\USER\Dialog2\<id>", in the encoding of the field's type.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shared/ByteOrder.h"
#include "win/Registry.h"

namespace coretest {

// The id is written in decimal. Its digits are plain ASCII, so each char can be widened to a
// UTF-16 unit by copying.
inline std::u16string RecordKey(uint16_t id) {
  const std::string digits = std::to_string(id);
  return u"SOFTWARE\\Brindlewax\\Dravik\\11.0\\USER\\Dialog2\\" +
         std::u16string(digits.begin(), digits.end());
}

inline std::u16string FieldName(uint16_t field) {
  const std::string digits = std::to_string(field);
  return std::u16string(digits.begin(), digits.end());
}

// The other Store functions end here once they have encoded their value. The key is created if it
// is missing, and a value already stored for the field is replaced.
inline void StoreRaw(uint16_t id, uint16_t field, DWORD type, const std::vector<uint8_t>& bytes) {
  HKEY key = nullptr;
  RegCreateKeyExW(HKEY_CURRENT_USER, RecordKey(id).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                  &key, nullptr);
  RegSetValueExW(key, FieldName(field).c_str(), 0, type, bytes.data(),
                 static_cast<DWORD>(bytes.size()));
  RegCloseKey(key);
}

inline void StoreLong(uint16_t id, uint16_t field, int32_t value) {
  std::vector<uint8_t> bytes(4);
  shared::PutI32LE(bytes.data(), value);
  StoreRaw(id, field, REG_DWORD, bytes);
}

// A data block field: {u16 5, u16 n, n bytes}.
inline void StoreBlock(uint16_t id, uint16_t field, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> bytes(4);
  shared::PutU16LE(&bytes[0], 5);
  shared::PutU16LE(&bytes[2], static_cast<uint16_t>(data.size()));
  bytes.insert(bytes.end(), data.begin(), data.end());
  StoreRaw(id, field, REG_BINARY, bytes);
}

// A wide-text field: {u16 4, the units}.
inline void StoreWideText(uint16_t id, uint16_t field, std::u16string_view text) {
  // Just the tag comes first: no count is written and no terminator follows, so the length is
  // known from the value's size.
  std::vector<uint8_t> bytes(2);
  shared::PutU16LE(&bytes[0], 4);
  for (char16_t unit : text) {
    // Low byte first: u"A" becomes 0x41, 0x00.
    bytes.push_back(static_cast<uint8_t>(unit));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  StoreRaw(id, field, REG_BINARY, bytes);
}

// A code-page text field (a string value).
inline void StoreText(uint16_t id, uint16_t field, std::u16string_view text) {
  std::vector<uint8_t> bytes;
  for (char16_t unit : text) {
    bytes.push_back(static_cast<uint8_t>(unit));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  // Two zero bytes form the UTF-16 terminator that a REG_SZ value should carry.
  bytes.push_back(0);
  bytes.push_back(0);
  StoreRaw(id, field, REG_SZ, bytes);
}

// Returns nullopt if the key or the value is missing, so a test can tell a field that was never
// stored from one stored with no bytes.
inline std::optional<std::vector<uint8_t>> StoredBytes(uint16_t id, uint16_t field) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, RecordKey(id).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  DWORD size = 0;
  DWORD type = 0;
  LONG status = RegQueryValueExW(key, FieldName(field).c_str(), nullptr, &type, nullptr, &size);
  std::vector<uint8_t> bytes(size);
  if (status == ERROR_SUCCESS) {
    status = RegQueryValueExW(key, FieldName(field).c_str(), nullptr, &type, bytes.data(), &size);
  }
  // Closed before the status is looked at, so that a failed query does not leave the key open.
  RegCloseKey(key);
  if (status != ERROR_SUCCESS) return std::nullopt;
  return bytes;
}

inline std::optional<int32_t> StoredLong(uint16_t id, uint16_t field) {
  const std::optional<std::vector<uint8_t>> bytes = StoredBytes(id, field);
  // Judges by size alone and does not look at the registry type; a value that is not exactly 4
  // bytes long counts as not stored.
  if (!bytes || bytes->size() != 4) return std::nullopt;
  return shared::ReadI32LE(bytes->data());
}

// The units of a stored wide text, without its tag.
inline std::optional<std::u16string> StoredWideText(uint16_t id, uint16_t field) {
  const std::optional<std::vector<uint8_t>> bytes = StoredBytes(id, field);
  // A value too short for a tag, or with a tag other than 4, gives nullopt, while a tag with
  // nothing after it gives an empty text.
  if (!bytes || bytes->size() < 2 || shared::ReadU16LE(bytes->data()) != 4) return std::nullopt;
  std::u16string text;
  // Starts behind the 2-byte tag and takes whole units, so an odd byte at the end is dropped and
  // not read past.
  for (size_t at = 2; at + 2 <= bytes->size(); at += 2)
    text.push_back(shared::ReadU16LE(&(*bytes)[at]));
  return text;
}

}  // namespace coretest
