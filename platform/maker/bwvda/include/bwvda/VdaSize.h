// 64-bit sizes as the typed-data library hands them: two 32-bit halves
// (low, high), summed and shown as the library's own size text.
#pragma once

#include <cstdint>

#include "bwvda/VdaContainer.h"

// Adds (low, high) to the sum (*sumLow, *sumHigh). A sum that would pass
// 64 bits stays at the largest value and fails with kVdaErrBadObject.
VdaResult VdaAddSize64(uint32_t* sumLow, uint32_t* sumHigh, uint32_t low, uint32_t high);

// The size (low, high) as a new text object (tag "STR") the caller frees:
// below 1024 the bytes and " B" ("512 B"); else the size in the largest
// unit of 1024 it reaches (KB, MB, GB, TB, PB, EB) with one decimal rounded
// to nearest, a decimal of 0 left out ("1.5 KB", "2 KB", "1023.9 KB"). A
// value that rounds up to 1024 of its unit is shown in the next unit
// ("1 MB"). units is the most UTF-16 units the text may take with its NUL;
// a text that does not fit fails with kVdaErrBadName and makes nothing.
VdaResult VdaFormatSize(uint32_t low, uint32_t high, uint32_t units, VdaObject* text);
