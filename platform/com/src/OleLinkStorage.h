// Links saved in storages: OleLoad makes a link object again for a storage
// that a link was saved into.
#pragma once

#include "com/OleControl.h"
#include "com/Storage.h"

// Whether the storage holds a link's own stream.
bool IsLinkStorage(IStorage* storage);
// A link object loaded from the storage (its source moniker, update option
// and the object it showed), with the site and the interface iid.
HRESULT LoadLinkFromStorage(IStorage* storage, REFIID iid, IOleClientSite* site, void** object);
