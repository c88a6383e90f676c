// Reading the old initialisation files ("x.ini"): sections "[name]" holding
// lines "key=value", as GetPrivateProfileStringA reads them.
//
// Rules, as the system has them:
// - Section names and keys are compared without regard to ASCII case; the
//   first section of a name and its first line of a key count.
// - Blanks and tabs around a section name, a key and a value are dropped;
//   a value in a matching pair of double or single quotes loses them.
// - A line whose first non-blank character is ';' is a comment; a line
//   without '=' names no key (a key-less read lists it as its whole text).
// - Lines end at CR, LF or CR LF; a NUL byte ends the file's text.
// - The file is a Windows path in the system code page; a bare file name
//   lies in the Windows folder (WindowsDirectory.h). Its bytes are taken as
//   they are (the system code page); nothing is converted.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "win/WinTypes.h"

// Copies into buffer (size bytes) the value of key in section of file, or
// the default (null: "") with its trailing blanks dropped when the file,
// the section or the key is missing. A value longer than size - 1 bytes is
// cut to that length. Answers the bytes copied without the closing NUL.
// A null section lists the file's section names, a null key the section's
// keys: each name closed by a NUL and the list by a second NUL; a list cut
// to fit answers size - 2. A null buffer or size 0 answers 0.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer,
                               DWORD size, LPCSTR fileName);

// The system's own initialisation file, WIN.INI in the Windows folder: its
// "windows" section's "device" value names the default printer as
// "name,driver,port".
inline constexpr char kSystemProfile[] = "WIN.INI";
// GetPrivateProfileStringA of WIN.INI.
DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer,
                        DWORD size);

// The reader behind it, over a file's text: the value of key in section,
// or nothing when the section or the key is missing.
struct BwProfileLookup {
  bool found = false;
  std::string value;
};
BwProfileLookup BwProfileValue(std::string_view text, std::string_view section,
                               std::string_view key);
// The section names of the text, or the keys of one section, in order.
std::vector<std::string> BwProfileSectionNames(std::string_view text);
std::vector<std::string> BwProfileKeyNames(std::string_view text, std::string_view section);
