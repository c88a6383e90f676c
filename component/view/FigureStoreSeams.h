// Figure-store entries the drawing view needs and the store does not offer
// yet, each behind one function of the view. Until the store offers the
// entry, each does what can be done without it, as said below.
#pragma once

#include "bwfdm/FdmTypes.h"

// The background pages the view draws behind its page (bit n - 1 for
// background page n). Until the store draws background pages, a view draws
// none and this only answers 1.
int SetStoreViewPattern(HFDM store, int view, int pattern);

// What the store asks of the document while it draws a paste frame:
// request, the record's data and the context given with the callback.
using StoreDrawCallback = int (*)(int request, void* data, void* context);

// Gives the store the callback it calls for each frame it draws. Until the
// store draws frames, it never calls one, and this only answers 1.
int SetStoreDrawCallback(HFDM store, StoreDrawCallback callback, void* context);
