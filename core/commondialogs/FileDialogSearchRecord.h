// The search condition record a file dialog of the plain layout hands its
// catalog when the catalog asks for one (notification -9988) before it
// lists, and with the request of OK: the name pattern, the file kinds of
// the kind list, the date range, the search text and the two check boxes
// of the search fields.
#pragma once

#include <memory>

#include "FileDialogSearch.h"

class CBxFileBaseDialog;

namespace core::filedialog {

// The record for the catalog's query (forOk false) or for OK's request;
// null when the library refuses one.
// The name (the text of the name field) takes part (flag 0x1) where the
// template has a name field, with SearchEnabled or for OK; it is left out
// while OK would choose the list's items (the caption reads "OK"), and,
// for the query with SearchEnabled, when it looks like a path or the user
// did not type it (the field keeps its text). A name left that the user
// typed goes into the name history; one that looks like a path drops the
// find utility's result.
// Flag 0x10 with the catalog's pattern list (what the dialog applied
// last), else the patterns of the kind list's text (between "(" and the
// final ")", split at ";"); with the date fields flag 0x20 and, while the
// search fields are shown and the date mode is not "しない", the range of
// the six fields; with the search text 2087 flag 0x40 and, while it is
// shown and not empty, its text; with check box 2088 (not with
// NoBodyTextSearch) flag 0x80 and with 2089 flag 0x100, each with its
// state while shown.
std::unique_ptr<SearchConditionRecord> BuildSearchRecord(CBxFileBaseDialog& dialog, bool forOk);

// The record's object as the catalog takes it: the catalog gives back the
// one reference it is handed once the source took the request, while the
// record keeps the objects it names until it goes. Null for an empty
// record.
VdaObject HandSearchRecord(const SearchConditionRecord& record);

}  // namespace core::filedialog
