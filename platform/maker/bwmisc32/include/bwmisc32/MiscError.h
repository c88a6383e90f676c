// Last-error codes of the movable-memory library.
//
// Every entry that fails records a negative code for the calling thread;
// MiscGetLastError reads it. Success does not clear it. The out-of-memory
// codes are -65535 (no free handle left) and -255 (no room for the data); the
// codes -254 to -250 are the library's refusals of a bad request.
#pragma once

#include <cstdint>

inline constexpr int32_t MISC_ERROR_NONE = 0;
inline constexpr int32_t MISC_ERROR_NO_HANDLE = -65535;
inline constexpr int32_t MISC_ERROR_NO_MEMORY = -255;
inline constexpr int32_t MISC_ERROR_BAD_HANDLE = -254;
inline constexpr int32_t MISC_ERROR_BAD_RANGE = -253;
inline constexpr int32_t MISC_ERROR_LOCKED = -252;
inline constexpr int32_t MISC_ERROR_BAD_ARGUMENT = -251;
inline constexpr int32_t MISC_ERROR_NO_STATE = -250;

int32_t MiscGetLastError();
void MiscSetLastError(int32_t code);
