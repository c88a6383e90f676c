// The printer library's paper entries over a printer information block:
// the size of its paper as it lies, its paper's name (ordinal 18,
// PRN_GetPaperName) and the choice of a paper by name (ordinal 19,
// PRN_SelectPaperByName).
//
// This stand-in knows the sheets of its paper size codes: 1 "Letter",
// 8 "A3", 9 "A4", 11 "A5", 12 "B4", 13 "B5"; an unknown code is taken as
// A4. Names are compared exactly.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ruzare/PrinterDialog.h"

// The answer of PRN_SelectPaperByName for a name the library does not
// know (the component's invalid-argument code).
inline constexpr int kPrnUnknownPaperName = 0x2020BE9;

// The paper's width and height in 1/100 mm, turned for landscape.
extern "C" void PRN_GetPaperSize(const PrinterInformation* information, int32_t* width,
                                 int32_t* height);
// The paper's name, NUL-ended, cut to capacity units (capacity > 0); the
// name's length.
extern "C" int PRN_GetPaperName(const PrinterInformation* information, char16_t* name,
                                size_t capacity);
// Selects the paper of that name in the block (the orientation stays); 0,
// or kPrnUnknownPaperName with the block unchanged.
extern "C" int PRN_SelectPaperByName(PrinterInformation* information, const char16_t* name);
