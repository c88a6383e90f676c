// The container side of OLE embedding: making, loading, saving and running
// the objects a container keeps in storages it gives them, and finding the
// class of a file.
//
// Only in-process servers exist here: an object is made through
// CoCreateInstance and is running as soon as it exists, so OleRun has
// nothing to start, and OleSetContainedObject has no running-object table
// to adjust; both still check their argument as callers rely on.
#pragma once

#include "com/DataObject.h"
#include "com/OleControl.h"
#include "com/Persist.h"
#include "com/Storage.h"

inline constexpr HRESULT MK_E_CANTOPENFILE = MakeHResult(0x800401EAu);
inline constexpr HRESULT MK_E_INVALIDEXTENSION = MakeHResult(0x800401E6u);
inline constexpr HRESULT OLE_E_STATIC = MakeHResult(0x8004000Bu);

// Render options of the creation calls.
inline constexpr DWORD OLERENDER_NONE = 0;
inline constexpr DWORD OLERENDER_DRAW = 1;
inline constexpr DWORD OLERENDER_FORMAT = 2;

// A new object of the class in the storage: the object is made, its
// IPersistStorage initialises the storage (InitNew), the site is handed to
// it (when given) and the interface iid answered. The storage is required
// (E_INVALIDARG); a failing step answers its code and leaves no object.
HRESULT OleCreate(REFCLSID clsid, REFIID iid, DWORD render, FORMATETC* format, IOleClientSite* site,
                  IStorage* storage, void** object);
// The object a storage holds: its class (ReadClassStg) is made and loads
// from the storage, then gets the site; a storage a link was saved into
// gives the link again (com/OleLink.h). A storage without a class answers
// REGDB_E_CLASSNOTREG.
HRESULT OleLoad(IStorage* storage, REFIID iid, IOleClientSite* site, void** object);
// Writes the object's class into the storage, then has the object save
// into it (IPersistStorage::Save with sameAsLoad). The storage is not
// committed: the caller commits it.
HRESULT OleSave(IPersistStorage* persist, IStorage* storage, BOOL sameAsLoad);
// Brings the object into the running state: S_OK for an object, which runs
// as soon as it exists; E_INVALIDARG for none.
HRESULT OleRun(IUnknown* object);
// Tells an object it is embedded in a container: S_OK for an object;
// E_INVALIDARG for none.
HRESULT OleSetContainedObject(IUnknown* object, BOOL contained);
// The class of a file: a compound file's root class. MK_E_CANTOPENFILE when
// the file does not exist, MK_E_INVALIDEXTENSION for a file of no class.
HRESULT GetClassFile(LPCOLESTR fileName, CLSID* clsid);
