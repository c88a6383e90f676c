// The effects library "bweffect.dll" of the maker's library folder: loaded
// on the first call of one of its entries and kept loaded for the process;
// every call looks its entry up by name again.
//
// The folder is the registry value "Bwlib32" of
// HKEY_LOCAL_MACHINE\SOFTWARE\Brindlewax\COMMON\Setup\Folder; without it the
// bare file name is loaded. A library that cannot be loaded, or an entry it
// lacks, raises document error 0x2020BC1; the handle then stays null, so the
// next call tries to load it again.
#pragma once

#include "bweffect/BwEffect.h"
#include "shared/DocumentErrorCode.h"
#include "win/WinTypes.h"

inline constexpr shared::DocumentErrorCode kErrHelperLibraryMissing = 0x2020BC1;
inline constexpr char16_t kEffectLibraryName[] = u"bweffect.dll";

// The entry's address; raises 0x2020BC1 when the library or entry is
// missing.
FARPROC BindEffectEntry(const char* name);

// Frees the library when it is loaded (the component's shutdown).
void FreeEffectLibrary();

template <typename Entry>
Entry EffectEntry(const char* name) {
  return reinterpret_cast<Entry>(BindEffectEntry(name));
}
