// The search condition record a file dialog of the plain layout hands its
// catalog when the catalog asks for one (notification -9988) before it
// lists or opens: the file kinds of the kind list, the search text and the
// two check boxes of the search fields.
#pragma once

#include <memory>

#include "FileDialogSearch.h"

class CBxFileBaseDialog;

namespace core::filedialog {

// The record for the catalog's query; null when the library refuses one.
// Flag 0x10 with the catalog's pattern list (what the dialog applied
// last), else the patterns of the kind list's text (between "(" and the
// final ")", split at ";"); with the search text 2087 flag 0x40 and, while
// it is shown and not empty, its text; with check box 2088 (not with
// NoBodyTextSearch) flag 0x80 and with 2089 flag 0x100, each with its
// state while shown.
// Not built yet: the name pattern (it needs the search state word that
// tells a typed name from one the dialog wrote) and the date range.
std::unique_ptr<SearchConditionRecord> BuildSearchRecord(CBxFileBaseDialog& dialog);

// The record's object as the catalog takes it: the catalog gives back the
// one reference it is handed once the source took the request, while the
// record keeps the objects it names until it goes. Null for an empty
// record.
VdaObject HandSearchRecord(const SearchConditionRecord& record);

}  // namespace core::filedialog
