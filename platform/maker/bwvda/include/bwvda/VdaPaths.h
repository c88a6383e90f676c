// The typed-data library's analysis of a file name: what kind of name it is
// (a bare file name, a path of the file system, an address with a scheme)
// and, for a path, whether it is complete. Programs ask it before they put a
// name below a folder of their own: a complete path or an address stands as
// it is.
//
// Rules of this stand-in (the name is only read, never looked up):
// - An address is a scheme of two or more characters (a letter, then
//   letters, digits, "+", "-" or ".") followed by "://": kind 6; its detail
//   is 1 when the library transfers that scheme itself (VdaIsRemoteName),
//   else 0.
// - A path is a name holding a folder separator ("\" or "/") or a drive
//   ("C:"): kind 5; its detail is 1 when it is complete (a drive and a
//   separator, "C:\...", or a server share "\\server\share..."), else 0
//   ("sub\page.htm", "\page.htm", "C:page.htm").
// - Any other name is a bare file name: kind 1, detail 0.
// - A null or empty name, or one longer than 32767 units, is refused
//   (kVdaErrBadName) and the answer is left as it was.
// - The probe (BwVdaProbe) logs each call and can make it fail
//   ("VdaAnalyzePath").
#pragma once

#include <cstdint>

#include "bwvda/VdaContainer.h"

inline constexpr uint32_t kVdaNameBare = 1;
inline constexpr uint32_t kVdaNamePath = 5;
inline constexpr uint32_t kVdaNameAddress = 6;

// The two-word answer of the analysis.
struct VDANAMEKIND {
  uint32_t kind;
  uint32_t detail;
};

VdaResult VdaAnalyzePath(const char16_t* name, VDANAMEKIND* answer);
