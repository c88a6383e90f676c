// The library's file search: the entries of one folder whose names match a
// pattern ("*" any run of characters, "?" one character, without regard to
// case; "*.*" matches every name). The folder is read once when the search
// begins, in the file system's order, "." and ".." first.
//
// Attributes: 0x01 read-only (nobody may write it), 0x02 hidden (a
// name beginning with "." other than "." and ".."), 0x10 folder, 0x80
// normal (none of the others). Times are 100-ns units since 1601 (as
// FILETIME).
#pragma once

#include <cstdint>

#include "bwmisc32/MiscError.h"

inline constexpr uint32_t MISC_FIND_READONLY = 0x01;
inline constexpr uint32_t MISC_FIND_HIDDEN = 0x02;
inline constexpr uint32_t MISC_FIND_SYSTEM = 0x04;
inline constexpr uint32_t MISC_FIND_DIRECTORY = 0x10;
inline constexpr uint32_t MISC_FIND_NORMAL = 0x80;
inline constexpr uint32_t MISC_FIND_TEMPORARY = 0x100;

struct MISCFINDDATA {
  uint32_t attributes;
  uint64_t lastWriteTime;
  uint64_t size;
  char16_t name[260];
};

using HMISCFIND = int32_t;
inline constexpr HMISCFIND MISC_FIND_NONE = -1;

// Begins a search for a Windows path whose last part is the pattern
// ("C:\docs\*.bdd") and gives its first entry: a search handle, or
// MISC_FIND_NONE (last error MISC_ERROR_BAD_ARGUMENT for a folder that
// cannot be read, MISC_ERROR_NONE when nothing matches).
HMISCFIND MiscFindFirst(const char16_t* pattern, MISCFINDDATA* data);
// The same; with MISC_FIND_BASIC only the names and the folder and hidden
// attributes are given (times, sizes and the read-only attribute are 0),
// which a search that needs no more finishes faster.
inline constexpr uint32_t MISC_FIND_BASIC = 1;
HMISCFIND MiscFindFirstEx(const char16_t* pattern, uint32_t flags, MISCFINDDATA* data);
// The next entry: 1, or 0 when there is none.
int32_t MiscFindNext(HMISCFIND find, MISCFINDDATA* data);
void MiscFindClose(HMISCFIND find);
