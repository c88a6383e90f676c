// Page-setup files: any number of named page setups in one compound file.
// The file holds two streams: "DravPrint10", 8 bytes (the format tag 2561
// and the number of setups n, each a 32-bit integer most significant byte
// first), and "PrintStyle10", n entries of the name (21 UTF-16 units, most
// significant byte first, the rest 0) and the setup's 1954-byte print style
// record.
#pragma once

#include <string>

class CPageSetups;

inline constexpr int32_t kPageSetupFileTag = 2561;
inline constexpr int32_t kPageSetupFileNotFound = 0x2020C9D;
inline constexpr int32_t kPageSetupFileUnreadable = 0x2020C9E;
inline constexpr int32_t kPageSetupFileHeadNotWritten = 0x2020CDF;
inline constexpr int32_t kPageSetupFileEntryNotWritten = 0x2020CE0;

// Reads the setups of the file into a new list, which replaces the
// collection's only when the whole file was read. A file that does not
// exist changes nothing and raises nothing; any other failure raises its
// code (0x2020C9E for a file that is not a page-setup file or breaks off)
// and keeps the collection's setups.
void LoadPageSetupFile(CPageSetups& collection, const std::u16string& path);
// Writes every setup of the collection, in list order, into a new file of
// that path; 0x2020CDF when the file or its head cannot be written,
// 0x2020CE0 for an entry.
void SavePageSetupFile(const CPageSetups& collection, const std::u16string& path);
