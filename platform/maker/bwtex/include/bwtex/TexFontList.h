// The text library's font enumeration (ordinal 104): the faces of the
// fonts a device context writes with, and the details of one face.
//
// Faces are those the graphics layer serves (win/Font.h): the installed
// font families and the Japanese face names the IPA fonts stand for. A
// face is of class 1 when it writes Japanese, else of class 2 (Latin);
// class 3 (symbol faces) is never given here. A face's details are the
// character sets it writes, each named by its script ("欧文", "日本語").
#pragma once

#include <cstdint>

#include "win/Handles.h"
#include "win/StandInProbe.h"
#include "win/WinTypes.h"

// One face or detail (72 bytes): flags (bits 8-9 the class), a value, and a
// NUL-terminated name of at most 32 units with its NUL.
struct TexFontEntry {
  uint32_t flags;
  uint32_t value;
  WCHAR name[32];
};
static_assert(sizeof(TexFontEntry) == 72);

inline constexpr uint32_t kTexFontClassShift = 8;
inline constexpr uint32_t kTexFontClassJapanese = 1;
inline constexpr uint32_t kTexFontClassLatin = 2;
inline constexpr uint32_t kTexFontClassSymbol = 3;
// A face's value: the character sets it writes.
inline constexpr uint32_t kTexFaceWritesLatin = 0x1;
inline constexpr uint32_t kTexFaceWritesJapanese = 0x2;

// What the enumeration lists: the faces, or the details of face.
inline constexpr uint32_t kTexEnumFaces = 0x20000;
inline constexpr uint32_t kTexEnumDetails = 0x40000;

// With count 0 the number of entries; else fills out with at most count of
// them and answers how many it wrote. A detail's value is its character set
// (0 Latin, 128 Japanese). dc 0 is the screen; a face the enumeration does
// not know has no details. -1 when flags asks for neither list (or for
// details without face) or dc is no device context. The reserved words and
// a, b are not used by this library; the bits of flags other than those
// two are the caller's own.
int TexEnumFonts(uint32_t reserved1, uint32_t reserved2, uint32_t reserved3, HDC dc,
                 const TexFontEntry* face, uint32_t flags, uint32_t a, uint32_t b, int count,
                 TexFontEntry* out);

// Test facility: the log of the enumeration's calls (entry "TexEnumFonts",
// arguments flags and count) and answers planned for them.
win::StandInProbe& BwTexProbe();
