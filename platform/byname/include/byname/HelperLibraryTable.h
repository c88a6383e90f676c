// The program-wide table of the maker's helper libraries that the system
// does not link against but loads by name from the maker's library folder
// the first time one of their entries is needed. Every caller (the
// component's forwarding functions and exports, the slide effects and
// backgrounds) reaches the libraries through this one table, so a library
// is loaded once per process whoever asks first.
//
// The component's start-up empties the table and its shutdown frees every
// loaded library. A library that cannot be loaded or an entry it lacks
// raises document error 0x2020BC1; the table keeps a null handle then, so
// the next call tries again, and a loaded library stays loaded.
#pragma once

#include <cstdint>

#include "win/WinTypes.h"

namespace helper_library {

inline constexpr int kFuzzySearch = 0;
inline constexpr int kEffects = 1;
inline constexpr int kFigureFiles = 2;
inline constexpr int kConversion = 3;
// The extension library of the page-set extension command: loaded for one
// call and freed again.
inline constexpr int kExtension = 4;
inline constexpr int kCount = 5;

inline constexpr const char16_t* kFileNames[kCount] = {
    u"bwqira.dll", u"bweffect.dll", u"bwdrfl.dll", u"bwtrfd.dll", u"ENLARGE.DLL"};

// The maker's shared key and value naming the library folder (below
// HKEY_LOCAL_MACHINE), read as at most kFolderBytes bytes.
inline constexpr char kFolderKey[] = "Common\\SETUP\\Folder";
inline constexpr char kFolderValue[] = "Bwlib32";
inline constexpr unsigned kFolderBytes = 256;

// The document error both a missing library and a missing entry raise.
inline constexpr uint32_t kMissingLibraryError = 0x2020BC1;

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
// Frees library index when it is loaded and empties its slot.
void FreeHelperLibrary(int index);
// Frees every loaded library (the component's shutdown).
void FreeHelperLibraries();
// Empties every slot without freeing (the component's start-up: no handle
// of an earlier run is trusted).
void ResetHelperLibraries();

template <typename Entry>
Entry HelperEntry(int index, const char* name) {
  return reinterpret_cast<Entry>(RequireHelperEntry(index, name));
}
