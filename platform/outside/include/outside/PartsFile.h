// The parts library file of the parts control stand-in: a title, a format
// index and numbered parts, each with a name, its figure and edit macros,
// one paste macro and (from version 2) its figures. Texts are multibyte (code page 932) bytes as
// the control hands them on; they are neither checked nor converted here.
//
// Layout, all numbers little-endian:
//   "BWPT", u16 version (1 or 2), u16 format index, u16 title length, title,
//   u16 part count, then for each part (numbered from 1):
//     u16 name length, name, u16 entry count, then for each entry:
//       u16 kind (1 figure macro, 2 edit macro), u16 name length, name,
//       u32 text length, text
//     u16 paste flags (kPastePresent, kPasteRefused, kPasteOldFormat),
//     u32 paste text length, paste text,
//     and in version 2: u16 figure count, then for each figure u32 record
//     length, the figure record (as the figure store keeps it).
// A file is read whole or not at all: a length past the end, a count or
// length over its limit, an unknown version or kind, an empty figure
// record, and bytes after the last part all refuse
// it. A file is written in the version it names, so a file read writes
// back into the same bytes; a version 1 file cannot carry figures.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace outside {

// The first version has no figures; files made now are of the second.
inline constexpr uint16_t kPartsFileFirstVersion = 1;
inline constexpr uint16_t kPartsFileVersion = 2;
// A part name fits the control's 66-byte name buffer with its end, a title
// its 72-byte buffer.
inline constexpr size_t kPartNameLimit = 64;
inline constexpr size_t kPartsTitleLimit = 71;
inline constexpr size_t kPartsCountLimit = 9999;
inline constexpr size_t kMacroEntryLimit = 999;
// A part's figures: no more than a page holds, each record no longer than
// the store's largest (a composite) and never empty.
inline constexpr size_t kPartFigureLimit = 30000;
inline constexpr size_t kFigureRecordLimit = 28000;
inline constexpr size_t kFigureRecordMinimum = 1;

inline constexpr uint16_t kFigureMacroKind = 1;
inline constexpr uint16_t kEditMacroKind = 2;
inline constexpr uint16_t kPasteMacroKind = 3;

inline constexpr uint16_t kPastePresent = 1;
// The paste macro is there but may not be run.
inline constexpr uint16_t kPasteRefused = 2;
// The paste macro's text is in the old dialect and needs converting.
inline constexpr uint16_t kPasteOldFormat = 4;

struct PartMacroEntry {
  uint16_t kind = kFigureMacroKind;
  std::string name;
  std::string text;
};

struct PartRecord {
  std::string name;
  std::vector<PartMacroEntry> macros;
  uint16_t pasteFlags = 0;
  std::string pasteText;
  // The part's figure records, in page order.
  std::vector<std::vector<uint8_t>> figures;
};

struct PartsFile {
  uint16_t version = kPartsFileVersion;
  uint16_t formatIndex = 0;
  std::string title;
  std::vector<PartRecord> parts;
};

// The file in bytes; nullopt when it is not a whole, valid parts file.
std::optional<PartsFile> ReadPartsFile(std::span<const uint8_t> bytes);
// The bytes of file; nullopt when a count or length is over its limit.
std::optional<std::vector<uint8_t>> WritePartsFile(const PartsFile& file);

}  // namespace outside
