// The library's storage calls for a client item: the item's own storage
// (a compound file in memory the item's object lives in), a copy of a
// document's sub-storage into it, an object made from it, and whether the
// item has changes to save.
#pragma once

#include "bwoleutl/OleUtlItem.h"

// Gives the item a new, empty own storage in memory (replacing any it had).
// The creation's error, leaving the item without one.
HRESULT OleUtlMakeItemStorage(COleUtlClientItem* item);
// Copies the source storage into the item's own storage and commits it: 1,
// or 0 without either storage or when the copy fails.
int OleUtlCopyToItemStorage(COleUtlClientItem* item, IStorage* source);
// A new object of the class (created in process) loads itself from the
// item's own storage (IPersistStorage::Load); the item takes it with the
// class's ProgID text and the extent it reports. E_UNEXPECTED without an
// own storage; else the creation's or the load's error, leaving the item's
// object as it was.
HRESULT OleUtlCreateItemFromStorage(COleUtlClientItem* item, REFCLSID clsid);
// 1 when the item's data changed since it was saved: its dirty word is set,
// or its object reports unsaved changes (IPersistStorage::IsDirty); else 0.
int OleUtlItemNeedsSaving(const COleUtlClientItem* item);
