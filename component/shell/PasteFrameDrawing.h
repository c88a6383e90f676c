// The document's drawing callback, through which the figure store asks for
// the presentation data of the paste frames it draws, and its installation
// in the store before any drawing of figure records.
//
// The callback finds the frame's item by the item number at byte 84 of the
// record in the document's item container.
#pragma once

#include <cstdint>

#include "bwfdm/FdmView.h"

class CDravDoc;

// Answers of the callback.
inline constexpr int kDrawCallbackDone = FDM_CALLBACK_DONE;
inline constexpr int kDrawCallbackFailed = 3;
inline constexpr int kDrawCallbackUnknown = 0;

// Requests of the store.
inline constexpr int kDrawRequestPresentation = FDM_REQUEST_PRESENTATION;
inline constexpr int kDrawRequestQuery = 2;
inline constexpr int kDrawRequestRelease = 3;

// record: the paste frame; page and index: where it is stored; document:
// the CDravDoc. 0 without a document.
// - Request 1 notes the frame's location in its item and copies the item's
//   presentation (its edit copy's while that is open or loaded for an edit)
//   into the data block the record names: 1 when all of it was copied, 3
//   without an item, a presentation or a block.
// - Request 2: 1.
// - Request 3 (the store lets go of the frame): the item is deleted unless
//   it is present or an undo record still uses it; 1.
int PasteFrameDrawCallback(const uint8_t* record, int page, int index, void* document, int request);

// Registers the document's drawing callback with the store (every path
// that has the store draw figure records calls this first).
void InstallDrawCallback(HFDM store, CDravDoc* document);
