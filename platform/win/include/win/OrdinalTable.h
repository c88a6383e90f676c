// Entries bound by number. A stand-in of a library whose entries callers
// bind by ordinal (GetProcAddress with MAKEINTRESOURCE-style numbers)
// exports, with C linkage, a table named BwOrdinalTable: rows {ordinal,
// entry}, ended by a row whose ordinal is 0.
//
//   BW_ORDINAL_TABLE_EXPORT const BwOrdinalEntry BwOrdinalTable[] = {
//       {1, reinterpret_cast<FARPROC>(&DeleteKey)}, {0, nullptr}};
#pragma once

#include "win/WinTypes.h"

struct BwOrdinalEntry {
  WORD ordinal;
  FARPROC entry;
};

inline constexpr char kBwOrdinalTableName[] = "BwOrdinalTable";

// Every stand-in exports a table of the same name; protected visibility keeps
// each module's own references to its own table, never another's.
#define BW_ORDINAL_TABLE_EXPORT extern "C" __attribute__((visibility("protected")))
