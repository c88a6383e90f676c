// The 2568-byte search request of the text-frame editor's search and
// replace commands: the search text with "\n" and "\t" turned into a
// carriage return and a tab (256 UTF-16 units from byte 0), the search text
// as given (512 bytes from 512), the replace text (512 bytes from 1024),
// and a flag byte at 2560.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class CStringSetup;

inline constexpr size_t kTextSearchRequestBytes = 2568;
inline constexpr size_t kSearchPatternOffset = 0;
inline constexpr size_t kRawSearchTextOffset = 512;
inline constexpr size_t kRawReplaceTextOffset = 1024;
inline constexpr size_t kSearchFlagsOffset = 2560;
inline constexpr size_t kSearchTextUnits = 256;

// Bits of the flag byte.
inline constexpr uint8_t kSearchIgnoreCase = 0x02;      // not MatchCase
inline constexpr uint8_t kSearchIgnoreByteCode = 0x04;  // not MatchByteCode
inline constexpr uint8_t kSearchIgnoreKana = 0x08;      // not MatchKana
inline constexpr uint8_t kSearchPlain = 0x10;           // not UseQIRA
inline constexpr uint8_t kSearchModeOne = 0x20;         // search mode 1
inline constexpr uint8_t kSearchForward = 0x40;
inline constexpr uint8_t kSearchConfirm = 0x80;  // ReplaceCheck

using TextSearchRequest = std::array<uint8_t, kTextSearchRequestBytes>;

TextSearchRequest BuildTextSearchRequest(const CStringSetup& setup);
// The units of a text field of the request, up to its first NUL.
std::u16string RequestText(const TextSearchRequest& request, size_t offset);
