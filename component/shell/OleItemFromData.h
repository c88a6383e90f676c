// How the component's embedded and linked items make their object from a
// data object (their CreateFromData): which presentation format is asked
// for, when an item that already holds an object is only brought up to
// date, and the fallback when the data does not give the presentation.
#pragma once

#include "bwoleutl/OleUtlItem.h"
#include "com/DataObject.h"

// The item's object made from the data (the format record or null, shown
// as an icon with the flag, the creation kind being the render option):
// 1. null data answers E_INVALIDARG;
// 2. the format: a metafile picture as an icon with the flag, else the
//    record given, else the data's preferred picture format as content,
//    replaced by a metafile picture for kinds OLERENDER_DRAW and
//    OLERENDER_FORMAT;
// 3. the library's record is prepared with the kind, the ProgID of the
//    class the data offers is stored, the record takes the format and,
//    unless the item shows an icon, the refresh;
// 4. with the flag the library's icon creation answers; an item that
//    already holds an object asked for a metafile picture is only brought
//    up to date (its error answered as such); otherwise the object is made
//    from the data, and when that fails and the item cannot be brought up
//    to date either, it is made once more with the object drawing itself
//    (OLERENDER_DRAW), whose failure answers E_OUTOFMEMORY;
// 5. the item's data is marked changed; 0.
HRESULT CreateOleItemFromData(COleUtlClientItem& item, IDataObject* data, const FORMATETC* format,
                              int asIcon, DWORD kind);
