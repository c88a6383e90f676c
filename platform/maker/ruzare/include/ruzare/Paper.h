// The printer library's paper entries over a printer information block.
//
// This stand-in knows the papers of its paper table (code, class, portrait
// width x height in 1/40 mm):
//   A1 17, A2 18, A3 19, A4 20, B2 34, B3 35, B4 36, B5 37 (class 0),
//   10x11in 2571, 15x11in 3851 (class 1), Postcard 49 (class 2),
//   and custom paper, code 0, of any class and size.
// The 256-byte printer information block it reads and writes holds the
// printer's name (64 UTF-16 units) at 0 and, least significant byte first,
// the orientation (16-bit, 1 portrait, 2 landscape) at 128, the paper code
// at 130, the paper class at 132 and the portrait width and height (32-bit)
// at 134 and 138; the rest is zero.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ruzare/PrinterDialog.h"

// A refused paper name, paper record or paper size (the component's
// invalid-argument code).
inline constexpr int kPrnUnknownPaper = 0x2020BE9;
inline constexpr size_t kPrnBlockBytes = 256;
// The block PRN_GetPaperArea fills.
inline constexpr size_t kPrnPaperAreaBytes = 260;
// Units of paper text PRN_GetPrinterDescription writes, its NUL included.
inline constexpr size_t kPrnDescriptionUnits = 31;
// Bit of a paper record's code that marks landscape paper.
inline constexpr uint16_t kPrnLandscapeCodeBit = 0x80;

// A paper as the library hands it out: code (with kPrnLandscapeCodeBit for
// landscape paper), class, orientation (0 portrait, 1 landscape), width
// and height in 1/40 mm as the paper lies.
struct PaperRecord {
  uint16_t code = 0;
  uint16_t paperClass = 0;
  uint16_t orientation = 0;
  uint16_t width = 0;
  uint16_t height = 0;
};

// The block of an information record and back.
extern "C" void PRN_WriteBlock(const PrinterInformation* information, uint8_t* block);
extern "C" void PRN_ReadBlock(const uint8_t* block, PrinterInformation* information);
// The paper's width and height in 1/100 mm, turned for landscape.
extern "C" void PRN_GetPaperSize(const PrinterInformation* information, int32_t* width,
                                 int32_t* height);
// The paper's name, NUL-ended, cut to capacity units (capacity > 0); the
// name's length.
extern "C" int PRN_GetPaperName(const PrinterInformation* information, char16_t* name,
                                size_t capacity);
// Selects the table paper of that name (exact comparison; the orientation
// stays); 0, or kPrnUnknownPaper with the information unchanged.
extern "C" int PRN_SelectPaperByName(PrinterInformation* information, const char16_t* name);
// The paper record of a block; 0.
extern "C" int PRN_GetPrinterName(const uint8_t* block, PaperRecord* record);
// A block (kPrnPaperAreaBytes, its first kPrnBlockBytes a printer block)
// for the paper of a record; 0, or kPrnUnknownPaper for a code outside the
// table or a custom paper without a size.
extern "C" int PRN_GetPaperArea(const PaperRecord* record, uint8_t* block);
// The information takes the paper of a record (ordinal 26; the printer's
// name stays); 0, or kPrnUnknownPaper as PRN_GetPaperArea with the
// information unchanged.
extern "C" int PRN_SetPaperRecord(PrinterInformation* information, const PaperRecord* record);
// The paper's name and orientation as text into description
// (kPrnDescriptionUnits units); 0.
extern "C" int PRN_GetPrinterDescription(const uint8_t* block, char16_t* description);
