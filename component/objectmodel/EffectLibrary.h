// The effects library "bweffect.dll" (library 1 of the program-wide helper
// table): loaded on the first call of one of its entries and kept loaded
// until the component's shutdown; every call looks its entry up by name.
// A library that cannot be loaded, or an entry it lacks, raises document
// error 0x2020BC1 and the next call tries to load it again.
#pragma once

#include "bweffect/BwEffect.h"
#include "byname/HelperLibraryTable.h"

template <typename Entry>
Entry EffectEntry(const char* name) {
  return HelperEntry<Entry>(helper_library::kEffects, name);
}
