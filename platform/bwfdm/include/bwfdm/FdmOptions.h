// The options of a store handle: numbered switches a client sets when it
// opens a store. The store keeps them with the handle; none of them changes
// what the calls of this stand-in do.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"

inline constexpr int FDM_OPTION_COUNT = 16;

// Sets option (0 to FDM_OPTION_COUNT - 1) to value; answers the old value,
// 0 with FDM_ERROR_BAD_ARGUMENT for an option outside the range.
int32_t FdmSetStoreOption(HFDM store, int option, int32_t value);
// The option's value; 0 for a null store or an option outside the range.
int32_t FdmGetStoreOption(HFDM store, int option);
