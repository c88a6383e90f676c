// Plane masks given as script values by the object model's callers.
#pragma once

#include <cstdint>

#include "shared/ScriptValue.h"
#include "win/WinTypes.h"

// An integer n (byte, 16 or 32 bits) gives the mask of plane n (0 gives an
// empty mask); a string is read as plane letters; TRUE with *mask set.
// FALSE (the mask left alone) for other kinds, a number outside 0 to 16 or
// letters that name no plane.
BOOL ValueToPlaneMask(const shared::ScriptValue& value, uint16_t* mask);
