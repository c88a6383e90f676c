// The library's steps of making a client item's object from a data object
// (an embedded item from the storage the data offers as "Embed Source" or
// "Embedded Object", a linked item from the moniker it offers as "Link
// Source"), which the items' CreateFromData operations are built of, and
// the questions asked of such data.
#pragma once

#include "bwoleutl/OleUtlItem.h"
#include "com/DataObject.h"

// Whether the data object offers an embeddable object: a storage as
// "Embed Source" or "Embedded Object".
int OleUtlCanCreateFromData(IDataObject* data);
// The class of the object the data offers to embed.
HRESULT OleUtlGetClassIdOfData(IDataObject* data, CLSID* clsid);

// Prepares the item's record for a creation: no format yet, the render
// option, no refresh.
void OleUtlBeginItemUpdate(COleUtlClientItem* item, DWORD render);
// Makes the item's object from the data as its record says: a linked item
// links to the source the data names, any other client item loads the
// object of the storage the data offers (a copy of it, so that the object
// keeps it after the data is gone). With OLERENDER_FORMAT the data must
// offer the record's format (in the record's medium or in global memory),
// else DV_E_FORMATETC. The item takes the object, its class's ProgID text
// and, with the refresh, the extent the object reports. E_INVALIDARG for
// no item or data; else the data's, the load's or the link's error, which
// leaves the item as it was.
HRESULT OleUtlCreateItemFrom(COleUtlClientItem* item, IDataObject* data);
// The same for an item shown as an icon: the icon is its presentation, so
// the object is made to draw itself (OLERENDER_DRAW, no format asked of the
// data) and the item's draw aspect becomes the icon.
HRESULT OleUtlCreateIconItemFrom(COleUtlClientItem* item, IDataObject* data);
