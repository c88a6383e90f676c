// The typed-data library's path texts: splitting, composing and
// classifying the paths and addresses the file dialogs handle. Separators
// are "\" and "/"; results use "\" for file-system paths.
//
// Kinds (VdaPathKind, query 0):
//   1 a full path of a drive ("C:\a"), 2 a network path ("\\server\share"),
//   3 a device name ("CON", "NUL", "COM1", ... with or without extension),
//   4 a relative path, 5 a path relative to a drive's current folder
//   ("C:a"), 6 an internet address ("http:", "https:", "ftp:"), 7 text that
//   is no path: empty, or holding a character no file name may hold
//   (< > " | * ? and control characters), a colon past the drive.
// The file dialogs and file opening rely on 6 for an address.
// Query 4 answers 7 for such text and otherwise the kind of query 0.
#pragma once

#include <cstdint>
#include <string>

#include "bwvda/VdaContainer.h"

inline constexpr int32_t kVdaPathFull = 1;
inline constexpr int32_t kVdaPathNetwork = 2;
inline constexpr int32_t kVdaPathDevice = 3;
inline constexpr int32_t kVdaPathRelative = 4;
inline constexpr int32_t kVdaPathDriveRelative = 5;
inline constexpr int32_t kVdaPathInternet = 6;
inline constexpr int32_t kVdaPathText = 7;

// Composition operations of VdaComposePath.
inline constexpr uint32_t kVdaComposeNormalise = 1;  // first alone, "." and ".." resolved
inline constexpr uint32_t kVdaComposeResolve = 3;    // a name typed in a folder
inline constexpr uint32_t kVdaComposeJoin = 4;       // folder + separator + name
inline constexpr uint32_t kVdaComposeFull = 65537;   // first alone, normalised

// Splits a path into drive ("C:" or "\\server\share"), folder (with its
// trailing separator), name with extension, extension (without the dot);
// any output may be null. kVdaErrBadName for text that is no path (kind 7).
VdaResult VdaSplitPath(const char16_t* path, std::u16string* drive, std::u16string* folder,
                       std::u16string* name, std::u16string* extension);
// Composes a path; second may be null (then the operation works on first
// alone). kVdaErrBadName when a text is no path or ".." climbs above the
// root.
VdaResult VdaComposePath(const char16_t* first, const char16_t* second, uint32_t operation,
                         std::u16string* out);
// The kind of a text for a query (0 or 4).
VdaResult VdaPathKind(const char16_t* text, uint32_t query, int32_t* kind);
// 0 when the text is a full path (kinds 1, 2, 6), else kVdaErrBadName.
VdaResult VdaIsFullPath(const char16_t* path);
// A name in a folder: the name itself when it is a full path, else the
// folder joined with the name, normalised; kVdaErrBadName when either is no
// path or the folder is empty.
VdaResult VdaCombinePath(const char16_t* name, const char16_t* folder, std::u16string* out);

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

inline constexpr uint32_t kVdaNameBare = 1;
inline constexpr uint32_t kVdaNamePath = 5;
inline constexpr uint32_t kVdaNameAddress = 6;

// The two-word answer of the analysis.
struct VDANAMEKIND {
  uint32_t kind;
  uint32_t detail;
};

VdaResult VdaAnalyzePath(const char16_t* name, VDANAMEKIND* answer);
