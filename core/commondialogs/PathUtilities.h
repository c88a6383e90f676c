// Path and display-text utilities of the common dialogs and file commands:
// path parts and composition through the data library's path texts
// (bwvda/VdaPaths.h), normalising of typed names, widths and shortening of
// texts for labels and messages, and calendar arithmetic for date filters.
//
// Texts are in the system code page (932); a two-byte character is never
// split. Outputs are emptied first; a part the library does not give stays
// empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace core::paths {

// Path parts: drive, folder (with its trailing separator), name with
// extension, extension without the dot; any output may be null.
void SplitPath(const std::string& path, std::string* drive, std::string* folder, std::string* name,
               std::string* extension);
std::string GetFolderPart(const std::string& path);  // drive + folder
std::string GetNamePart(const std::string& path);
std::string GetExtension(const std::string& path);
std::string GetNameWithoutExtension(const std::string& path);
std::string GetPathWithoutExtension(const std::string& path);
// Components, each keeping the separator that ends it; separators at the
// start belong to the first, a separator followed by another does not end
// a component.
std::vector<std::string> SplitPathComponents(const std::string& path);

// The library's composition (empty when it fails); without second the
// operation is 1.
std::string ComposePath(const std::string& first, const std::string* second, uint32_t operation);
std::string JoinPath(const std::string& folder, const std::string& name);           // op 4
std::string ResolveNameInFolder(const std::string& name, const std::string& base);  // op 3
// The parent folder (drive + folder, keeping its trailing separator) of
// the normalised path; false for a path directly under its root or one
// that cannot be parsed.
bool GetParentFolder(const std::string& path, std::string* parent);
// The name in the folder; when the library fails, the name when the folder
// is empty or the name is not, else empty.
std::string CombinePath(const std::string& name, const std::string& folder);
bool IsFullPath(const std::string& text);
// The process's current directory as a Windows path; empty when it cannot
// be read.
std::string ProcessCurrentFolder();

// Removes one trailing "\" or "/" (two when the text ended in two).
void RemoveTrailingSeparator(std::string& text);
// Removes trailing blanks and dots (stopping at a two-byte character);
// when a dot was removed and noDot is false, one "." is put back and the
// answer is 1; else 0.
int TrimNameEnd(std::string& name, bool noDot);
// Removes one trailing "." (not from ".", ".." or texts under 2 bytes); 1
// when removed.
int RemoveTrailingDot(std::string& text);
// Every occurrence of searched replaced; 1 when something was.
int ReplaceAll(std::string& text, const std::string& replacement, const std::string& searched);
int ReplaceChar(std::string& text, char replacement, char searched);

// The kind GetPathKind gives an internet address ("http://..."): the
// address dialogs insist on it and file opening skips it.
inline constexpr int kAddressPathKind = 6;
// Equal with ASCII letters compared without regard to case; the bytes of
// two-byte characters compare as they are.
bool SameTextIgnoringCase(const std::string& a, const std::string& b);
// The first characters of the text that fit in `most` bytes (a two-byte
// character is never split).
std::string CutToBytes(const std::string& text, size_t most);

// The library's kind (query 0); 0 on failure. kAddressPathKind for an
// address, 7 for plain text.
int GetPathKind(const std::string& path);
// True unless the library classifies the text (with lastCharacter, its last
// character) as kind 7 (query 4).
bool IsPathLikeKind(const std::string& text, bool lastCharacter);
// Whether a typed name is an extension the filter takes as a pattern
// (".ext", read as "*.ext").
bool IsExtensionPattern(const std::string& name);
// Whether the drive of the path's first character is removable or a CD-ROM.
bool IsRemovableDrive(const std::string& path);
// The path the system knows the file by (the data library's information
// 0x1000000E of the file opened with mode 0x10006): what the send service
// hands to other programs. Empty when the library gives none.
std::string GetSystemPath(const std::string& path);
// Bytes of a chain of records each starting with its u16 byte length, ended
// by a zero length (counted).
size_t GetIdListSize(const uint8_t* list);

// Width in pixels on the screen in DEFAULT_GUI_FONT (else a 9-point
// "ＭＳ Ｐゴシック", else SYSTEM_FONT).
int MeasureDisplayText(const std::string& text);
// The text shortened to width by mode 1 (end), 2 (path middle) or 3
// (quoted), other modes unchanged; then with doubleAmpersands every "&"
// becomes "&&".
void ShortenForDisplay(std::string* out, const std::string& text, int mode, int width,
                       bool doubleAmpersands);

struct Date {
  uint16_t year;
  uint16_t month;  // 1-12
  uint16_t day;
};
// Moved by the days (with the real month lengths), then the months, then
// the years. A day past the month the month step reaches stays as it is.
Date AddToDate(Date date, int years, int months, int days);
int DaysInMonth(int year, int month);

}  // namespace core::paths
