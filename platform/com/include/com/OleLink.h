// Linked objects: the system's link object, which a container holds for an
// object that lives in another file. The link names its source by a
// moniker (a file moniker, or a composite of a file moniker and the item
// monikers of a part inside the file), binds to the source's object as it
// is now, and answers the container's requests
// (IOleObject and the source object's own interfaces) with the bound
// source's. It keeps the link's update option: a link that
// updates always (OLEUPDATE_ALWAYS) follows its source, one that updates
// on call (OLEUPDATE_ONCALL) only when the container asks (Update).
//
// Binding goes through the source moniker (IMoniker::BindToObject): a
// source that runs in this process (com/RunningObjectTable.h) is bound as
// it runs, a part of it through its item container; otherwise the servers
// are in process, so binding reads the file's compound storage into memory
// and loads its object from there (the file stays untouched).
#pragma once

#include "com/Moniker.h"
#include "com/OleControl.h"
#include "com/RunningObjectTable.h"

inline constexpr IID IID_IOleLink = com::MakeGuid("0000011D-0000-0000-C000-000000000046");

// Link update options.
inline constexpr DWORD OLEUPDATE_ALWAYS = 1;
inline constexpr DWORD OLEUPDATE_ONCALL = 3;

// A link without a source moniker cannot bind.
inline constexpr HRESULT OLE_E_BLANK = MakeHResult(0x80040007u);

struct IOleLink : IUnknown {
  // OLEUPDATE_ALWAYS or OLEUPDATE_ONCALL; any other option is refused
  // (E_INVALIDARG) and the option kept.
  virtual HRESULT SetUpdateOptions(DWORD option) = 0;
  virtual HRESULT GetUpdateOptions(DWORD* option) = 0;
  // The link follows another source; it lets go of the source it was bound
  // to. The class is not read.
  virtual HRESULT SetSourceMoniker(IMoniker* moniker, REFCLSID clsid) = 0;
  // The source moniker with a reference; MK_E_UNAVAILABLE (null) without.
  virtual HRESULT GetSourceMoniker(IMoniker** moniker) = 0;
  // The source moniker's display name in task memory.
  virtual HRESULT GetSourceDisplayName(LPOLESTR* name) = 0;
  // Reads the source's object unless the link is bound already: S_OK, the
  // file's or the load's error (the link stays unbound then), OLE_E_BLANK
  // without a source.
  virtual HRESULT BindToSource(DWORD flags, IBindCtx* context) = 0;
  // The bound source with a reference; E_FAIL while unbound.
  virtual HRESULT GetBoundSource(IUnknown** source) = 0;
  virtual HRESULT UnbindSource() = 0;
  // Reads the source's object again, whatever the update option, and tells
  // the link's sinks of the changed view. The bind's error leaves the link
  // showing what it showed.
  virtual HRESULT Update(IBindCtx* context) = 0;

 protected:
  ~IOleLink() = default;
};

// A link to the source the moniker names, bound at once (the bind's error
// leaves no link), with update option OLEUPDATE_ALWAYS; the site is handed
// to it when given, and the interface iid answered. The render options and
// the storage are not read.
//
// Saved (IPersistStorage::Save, OleSave), a link writes what its source
// shows, as the source saves it, and its own stream "\1Ole" with its source
// moniker and update option; OleLoad of that storage gives the link again,
// showing what it showed when saved until it is updated.
HRESULT OleCreateLink(IMoniker* source, REFIID iid, DWORD render, FORMATETC* format,
                      IOleClientSite* site, IStorage* storage, void** object);
// The same for a link to a whole file (a file moniker of the path).
HRESULT OleCreateLinkToFile(LPCOLESTR fileName, REFIID iid, DWORD render, FORMATETC* format,
                            IOleClientSite* site, IStorage* storage, void** object);
