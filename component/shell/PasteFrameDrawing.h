// The document's drawing callback, through which the figure store asks for
// the presentation data of the paste frames it draws, and its installation
// in the store before any drawing of figure records.
//
// The document's items do not give their presentations yet, so every frame
// is drawn as one without a presentation: request 1 (copy the item's
// presentation into the record's block) answers 3, failure; request 2 (a
// query) answers 1; request 3 (the frame was drawn) answers 1.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"

class CDravDoc;

// Answers of the callback.
inline constexpr int kDrawCallbackDone = 1;
inline constexpr int kDrawCallbackFailed = 3;
inline constexpr int kDrawCallbackUnknown = 0;

// Requests of the store.
inline constexpr int kDrawRequestPresentation = 1;
inline constexpr int kDrawRequestQuery = 2;
inline constexpr int kDrawRequestRelease = 3;

// record: the paste frame; page and index: where it is stored; document:
// the CDravDoc. 0 without a document or record, and for a request the
// store does not make.
int PasteFrameDrawCallback(const uint8_t* record, int page, int index, void* document, int request);

// Registers the document's drawing callback with the store; every path that
// has the store draw figure records calls it first.
void InstallDrawCallback(HFDM store, CDravDoc* document);
