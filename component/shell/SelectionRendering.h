// Rendering the selected figures for the clipboard and for drags into other
// programs. The selection's data source has written the figures as a native
// document into a storage (the transfer source, a storage medium); these
// operations turn it into the formats receivers ask for: the native figure
// block, the document's storage, pictures drawn by the document's server
// item and text. They work on the component's active document and answer 0
// without one.
//
// Pictures are drawn with the transfer source's figures standing in for
// the document's page set; the document gets its own page set back
// whatever the rendering answered, also when an exception passes through.
//
// The text formats ("Rich Text Format", CF_UNICODETEXT, CF_TEXT) are
// converted from a transfer block of frame text: copied text, whose block
// is the transfer source itself (a global memory medium), or the whole
// text of a selection of one text frame.
//
// Not built yet: waits for the document as a link source, which brings the
// descriptor of the region's page item (as with the formats the document
// offers).
#pragma once

#include "bwfdm/FdmTypes.h"
#include "com/DataObject.h"

class COleDataSource;
class COleUtlServerItem;

// Caches in the data source what can be rendered at once: the native
// figure block, the document storage, the metafile picture, the DIB (also
// under CF_BITMAP) and the server item's descriptors. 1; 0 without an
// active document.
int RenderDocumentFormats(COleDataSource* source, LPSTGMEDIUM transfer, const FDMRECT& region);
// The transfer source's figures as a native transfer block in global
// memory; 1 when the medium holds it.
int RenderNativeDocument(LPSTGMEDIUM transfer, LPFORMATETC request, LPSTGMEDIUM medium);
// Copied text, or the text of a selection of one text frame, in the format
// requested; 1 when the medium holds it, 0 for any other selection or
// format.
int RenderSelectionText(LPSTGMEDIUM transfer, LPFORMATETC request, LPSTGMEDIUM medium);
// The document storage (embed source), or a format the document's server
// item renders; 0, the medium untouched, for any other format.
int RenderServerItemData(LPSTGMEDIUM transfer, LPFORMATETC request, LPSTGMEDIUM medium);
// The transfer source's figures and the document's class in the medium's
// storage (a new compound file when it brings none; one that cannot be made
// raises 0x20209BD). 1 when committed.
int RenderNativeStorage(LPSTGMEDIUM transfer, LPFORMATETC request, LPSTGMEDIUM medium);
// The server item renders the request with the transfer source's figures as
// the document's page set; 1 when it rendered.
int RenderItemPresentation(LPSTGMEDIUM transfer, LPFORMATETC request, LPSTGMEDIUM medium,
                           COleUtlServerItem* item);
// The render callback of the figure data sources: the formats not cached
// at once are rendered from the transfer source the data source holds:
// the native figure block, the three text formats through the text-frame
// editor, every other format through the server item.
BOOL RenderDataCallback(LPSTGMEDIUM transfer, LPFORMATETC request, LPSTGMEDIUM medium);
