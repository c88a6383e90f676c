// Data helpers that the framework's dialog and control classes share: text
// conversion to a BSTR, the comparison of named value records and the size
// of an image's colour table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "com/Bstr.h"
#include "win/Gdi.h"

namespace core {

// A multibyte (code page 932) text as a BSTR for the caller to free; null
// for a null text or when memory is exhausted.
BSTR MultiByteToBstr(const char* text);

// A record of a multibyte name and an array of 32-bit values (its count
// is the array's size).
struct NamedValueRecord {
  std::string name;
  std::vector<int32_t> values;
};
// Equal names, counts and values.
bool RecordsEqual(const NamedValueRecord& a, const NamedValueRecord& b);
bool RecordsDiffer(const NamedValueRecord& a, const NamedValueRecord& b);

// The bytes of an image's colour table as a 16-bit number: the low 16 bits
// of the colours-used count x 4 when that count is not 0; otherwise 2 to
// the bit count x 4 for 8 bits per pixel and fewer, else 0. The pixels
// follow the header and this table.
uint16_t PaletteBytes(const BITMAPINFOHEADER& header);

}  // namespace core
