// The OLE items of a document in its storage: each client item's object in
// a sub-storage of its own (named "BWSG_" with the item's number), and the
// list of the container's items with their frame information in one
// stream beside them.
//
// A linked item's object is its link, which saves its source and update
// option with what it shows.
//
// A control item saves and loads itself (CDravOcxItem::SaveToStorage,
// LoadFromStorage); the functions below hand control items to it.
//
// Not built yet: waits for embedded and linked items' own storage. Until
// then their objects always save straight into their sub-storages.
#pragma once

#include "bwoleutl/OleUtlItem.h"
#include "com/Storage.h"

class CDravItemContainer;

// The stream of the document's storage that lists the items.
inline constexpr char16_t kOleItemListStream[] = u"BWOleItems";

// Whether the item keeps its object in a sub-storage: linked, embedded and
// control items.
bool KeepsObjectInSubStorage(const COleUtlItem* item);

// The item's sub-storage name: its number and the fields 12, 1 and 0.
void GetOleItemSubStorageName(const COleUtlItem* item, char16_t* buffer);

// Saves the item's object into its sub-storage of target (opened, or
// created), writing the object's class first, commits it and has the
// container record the sub-storage. Nothing (0)
// without a target, or with onlyChanged when the object is not dirty.
// E_UNEXPECTED for an item without an object; else the failing code.
HRESULT SaveOleItemToStorage(COleUtlItem* item, IStorage* target, int onlyChanged);
// Gives the client item the object its sub-storage of source holds (its
// class, data and extent) and the extent the object reports.
HRESULT LoadOleItemFromStorage(COleUtlItem* item, IStorage* source);

// Writes the list of the items the container keeps while saving (the
// saving word is 1 meanwhile, and every save mark is cleared afterwards)
// and their objects. A control item without an object (its class not
// registered, or read with a load mode that makes none) keeps its list
// entry but saves nothing: its error is reported (ReportOleItemError) and
// the items after it are saved. Any other failure ends the save with its
// code.
HRESULT SaveOleItems(CDravItemContainer* container, IStorage* storage);

// Reports an item's failure that does not end the document's save or load
// through the document's XbwError event: the failing code and the
// component's error for it (MapStorageError). Nothing without a document.
void ReportOleItemError(CDravItemContainer* container, HRESULT failure);
