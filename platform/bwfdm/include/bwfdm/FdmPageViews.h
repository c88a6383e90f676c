// The page entries of the store's views: the background pages a view draws
// behind its page, and the drawing callback the store asks for the
// presentations of paste frames.
//
// These are their least forms: the full forms come with the store's page
// views (drawing whole pages with their background pages, and the paste
// frames they ask the callback for), and take their place. Until then a
// view keeps no background pages and the store never calls the callback;
// each entry checks its store and view and answers as the full form does.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"

// The drawing callback: the store calls it with a paste frame's record, the
// page slot and figure number it is stored at (-1 and -1 for a record drawn
// on its own), the context given with it and the request (1: fill the
// presentation block named at 56). It answers 1 when it did.
using FDMDRAWPROC = int (*)(const uint8_t* record, int page, int index, void* context, int request);

// The background pages drawn behind the view's page: bit n - 1 for
// background page n. 1, or 0 with FDM_ERROR_NO_VIEW for an unknown view.
int FdmSetViewPattern(HFDM store, int view, int backPages);

// Installs the drawing callback (null: none) with its context; every later
// drawing asks it. 1, or 0 without a store.
int FdmEnumPages(HFDM store, FDMDRAWPROC callback, void* context);
