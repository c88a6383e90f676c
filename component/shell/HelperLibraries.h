// The component's forwarding functions of the maker's helper libraries: one
// per entry, named after the entry, taking the entry's arguments and
// answering its result unchanged. The libraries are loaded through the
// program-wide table (byname/HelperLibraryTable.h). The fuzzy-search,
// effects and figure-file libraries stay loaded once loaded; the conversion
// library is loaded for each call and freed right after the entry returns.
#pragma once

#include "byname/HelperEntries.h"
#include "byname/HelperLibraryTable.h"
#include "win/WinTypes.h"

// The forwarding functions.
#define BW_DECLARE_HELPER_FORWARDER(name, count) byname::Word name(BW_ENTRY_PARAMS(count));
BW_QIRA_ENTRIES(BW_DECLARE_HELPER_FORWARDER)
BW_EFFECT_ENTRIES(BW_DECLARE_HELPER_FORWARDER)
BW_CONVERSION_ENTRIES(BW_DECLARE_HELPER_FORWARDER)
#undef BW_DECLARE_HELPER_FORWARDER
byname::Word EFF_TypeChange32to16(RECT rect, byname::Word target);
