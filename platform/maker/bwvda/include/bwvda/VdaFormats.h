// The virtual-data library's format records: the formats it knows by name,
// the file extension of each and the extension its backup copies take.
// Names are compared without regard to case.
#pragma once

#include <cstdint>
#include <string_view>

// Bit of a record's first byte: files of the format are plain text.
inline constexpr uint8_t kVdaFormatPlainText = 0x2;

struct VdaFormatRecord {
  uint8_t flags;
  const char16_t* name;
  // The extension files of the format carry, without the dot; empty when
  // the format has none.
  const char16_t* extension;
  // The extension of a backup copy; empty when the format names none.
  const char16_t* backupExtension;
};

// The record of the named format; null for a name the library does not
// know. "Auto" is known: it stands for whatever format a file is found to
// have and has no extension.
const VdaFormatRecord* VdaFindFormat(std::u16string_view name);

// Whether two names are equal without regard to ASCII case.
bool VdaSameName(std::u16string_view a, std::u16string_view b);
