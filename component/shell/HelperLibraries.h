// The maker's helper libraries the component does not link against: loaded
// by name from the maker's library folder the first time one of their
// entries is needed, and reached through one forwarding function per entry
// (named after the entry, taking the entry's arguments, answering its
// result unchanged).
//
// The table of libraries is the application object's (program-wide): the
// component's start-up empties it and its shutdown frees every loaded one. The fuzzy-search,
// effects and figure-file libraries stay loaded once loaded; the conversion library is loaded for
// each call and freed right after the entry returns.
//
// A library that cannot be loaded or an entry it lacks raises 0x2020BC1;
// the table keeps a null handle then, so the next call tries again, and a
// loaded library stays loaded.
#pragma once

#include "byname/HelperEntries.h"
#include "shared/DocumentErrorCode.h"
#include "win/WinTypes.h"

namespace helper_library {

inline constexpr int kFuzzySearch = 0;
inline constexpr int kEffects = 1;
inline constexpr int kFigureFiles = 2;
inline constexpr int kConversion = 3;
inline constexpr int kCount = 4;

inline constexpr const char16_t* kFileNames[kCount] = {u"bwqira.dll", u"bweffect.dll",
                                                       u"bwdrfl.dll", u"bwtrfd.dll"};

// The maker's shared key and value naming the library folder (below
// HKEY_LOCAL_MACHINE), read as at most kFolderBytes bytes.
inline constexpr char kFolderKey[] = "Common\\SETUP\\Folder";
inline constexpr char kFolderValue[] = "Bwlib32";
inline constexpr unsigned kFolderBytes = 256;

inline constexpr shared::DocumentErrorCode kMissingLibraryError = 0x2020BC1;

}  // namespace helper_library

// Loads library index (0-3) from the library folder joined with a backslash
// and its file name, or by the bare file name when the folder cannot be
// read; keeps the handle (null on failure) in the table and answers it.
HMODULE LoadHelperLibrary(int index);
// The handle the table holds for index (null while not loaded).
HMODULE GetHelperLibraryHandle(int index);
// Entry name of library index, the library loaded first when the table
// holds none; raises 0x2020BC1 when either is missing.
FARPROC RequireHelperEntry(int index, const char* name);

// The forwarding functions.
#define BW_DECLARE_HELPER_FORWARDER(name, count) byname::Word name(BW_ENTRY_PARAMS(count));
BW_QIRA_ENTRIES(BW_DECLARE_HELPER_FORWARDER)
BW_EFFECT_ENTRIES(BW_DECLARE_HELPER_FORWARDER)
BW_CONVERSION_ENTRIES(BW_DECLARE_HELPER_FORWARDER)
#undef BW_DECLARE_HELPER_FORWARDER
byname::Word EFF_TypeChange32to16(RECT rect, byname::Word target);
