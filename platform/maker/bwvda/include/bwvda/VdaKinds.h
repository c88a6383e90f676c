// The typed-data library's kind lists: the kinds of file an application
// purpose takes and the formats it offers for them (a kind set,
// "DravikV11.0Load" say), and the kind of a file itself.
//
// A kind set lists formats in order. Each format has a name (what
// a dialog shows), the kind of the files it stands for ("DravikV9.0"), and
// details the library answers on request: a forced extension and an
// extension (each possibly missing), and a description by query number
// (query 3: the format's key, the kind name). Names of kind sets,
// formats and kinds compare without regard to ASCII case.
//
// Kind sets of this stand-in:
//   "DravikV11.0Load", "DravikV11.0ReferenceLoad", "DravikV11.0InsertLoad":
//     the document kinds "DravikV9.0" (bdd), "DravikV9.0Template" (bdt),
//     "DravikV9.0Compress" (bddc), "DravikV9.0CompressTemplate" (bdtc),
//     "DravikV3.1" (bbd), "DravikV3.1Template" (bud), "DravikV3.0" (bad),
//     "DravikV3.0Template" (btd), "DravikV2.0" (bsd); the two loads of
//     whole documents also "DXF" (dxf) and "DWF" (dwf). Each format is named
//     after its kind, with its extension and no forced one.
//   "DravikV11.0TextLoad": "Text" (txt).
//   "DravikV11.0Save": the four "DravikV9.0" kinds under the names a save
//     dialog shows ("Dravik 文書 (*.bdd)", ...), each forcing its extension.
//
// The kind of a file (VdaFileKind) is the kind whose extension the file's
// name carries; the four "DravikV9.0" kinds, which are container files,
// only when the file is one. A file of no known kind is kVdaErrNotFound.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bwvda/VdaContainer.h"

// Queries of VdaKindList.
inline constexpr int32_t kVdaListFormats = 0;
inline constexpr int32_t kVdaListKinds = 1;
// The names a file dialog's kind list shows, each with its pattern in
// parentheses: a format's name that carries one already stays, any other
// gets " (*.<extension>)".
inline constexpr int32_t kVdaListFilterNames = 12;
// The description query that answers a format's key.
inline constexpr int32_t kVdaDescribeKey = 3;

// The names of the kind set's formats (query 0), the kind names
// they stand for (query 1, each kind once) or the formats' kind-list
// names (query 12), in list order.
// kVdaErrNotFound for an unknown kind set, kVdaErrBadObject for
// another query or a null output.
VdaResult VdaKindList(const char16_t* kindSet, int32_t query,
                      std::vector<std::u16string>* names);
// The forced extension and the extension of a format of the kind set
// (nullopt where the format has none); kVdaErrNotFound for a format the
// kind set does not list.
VdaResult VdaFormatExtensions(const char16_t* kindSet, const char16_t* format,
                              std::optional<std::u16string>* forced,
                              std::optional<std::u16string>* extension);
// A description of a format of the kind set; only query 3 (the key)
// is known here, others answer kVdaErrBadObject.
VdaResult VdaFormatDescription(const char16_t* kindSet, const char16_t* format, int32_t query,
                               std::optional<std::u16string>* text);
// The kind of the file of a use (VdaFileUse.h or VdaOpenFileByFlags).
VdaResult VdaFileKind(VdaHandle use, std::u16string* kind);
