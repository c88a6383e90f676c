// Last-error codes of the figure store, kept per store handle.
//
// A failed call of the movable-memory library inside the store leaves that
// library's own (negative) code, so codes from 0xFFFF0001 up are memory-block
// errors.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"

inline constexpr int32_t FDM_ERROR_NONE = 0;
inline constexpr int32_t FDM_ERROR_NO_MEMORY = 1;     // the store's own allocation
inline constexpr int32_t FDM_ERROR_BLOCK_MEMORY = 2;  // a page set would grow too large
inline constexpr int32_t FDM_ERROR_BAD_ARGUMENT = 3;  // null pointer, bad page set or index
inline constexpr int32_t FDM_ERROR_BAD_RECORD = 4;    // damaged record, or one the call refuses
inline constexpr int32_t FDM_ERROR_OUT_OF_RANGE = 5;  // a result leaves its field's range
inline constexpr int32_t FDM_ERROR_NO_FIGURE = 7;     // no page selected, no such page or figure
inline constexpr int32_t FDM_ERROR_TOO_LARGE = 8;  // a record would outgrow its kind, or a buffer
inline constexpr int32_t FDM_ERROR_TOO_MANY_POINTS = 9;  // point capacity exceeded
inline constexpr int32_t FDM_ERROR_NO_VIEW = 10;         // no such view
inline constexpr int32_t FDM_ERROR_NO_OUTPUT = 11;       // no output to draw into

int32_t FdmGetLastError(HFDM store);
