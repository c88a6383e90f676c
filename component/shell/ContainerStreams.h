// Streams of a container's storage read into global memory, and item
// monikers named in ANSI text.
#pragma once

#include <string>

#include "com/Moniker.h"
#include "com/Storage.h"

// A movable global block holding the whole stream; null when the stream
// cannot be measured or read whole (never a partly filled block).
HGLOBAL ReadStreamToGlobal(IStream* stream);
// The same for the named stream (ANSI) of a storage, opened exclusively for
// reading; null when it does not open.
HGLOBAL ReadStorageStreamToGlobal(IStorage* storage, const char* name);
// An item moniker with the delimiter "!" for an ANSI item name (converted to
// UTF-16); a null name is E_INVALIDARG.
HRESULT CreateItemMonikerFromAnsi(const char* itemName, IMoniker** moniker);
// ANSI text (code page 932) as UTF-16.
std::u16string WideOfAnsi(const char* text);
