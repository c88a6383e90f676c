// OLE server documents and in-place frames of the class library.
//
// COleServerDoc is a document served as an embedded object: it answers
// IPersistStorage and IOleObject from its own interface parts (a derived
// class may list replacements in its interface map and call these parts as
// its base's implementation). Saving into a storage runs OnSaveEmbedding;
// the class id of its saves and of GetUserClassID is m_clsid. The client
// site given by SetClientSite is held (one reference) until another is
// given, the object is closed or the document goes.
//
// COleIPFrameWnd is the frame of a document active in place inside a
// container: it keeps the container's frame and document window
// (IOleInPlaceFrame, IOleInPlaceUIWindow, one reference each), the shared
// menu built with the container and its descriptor, the server's in-place
// menu and whether it is UI active.
//
// Not built yet: activation itself (DoVerb answers E_NOTIMPL: the
// container's code shows the frame), control bars of in-place frames, data
// transfer of embedded objects (InitFromData, GetClipboardData).
#pragma once

#include "com/OleInPlace.h"
#include "com/Persist.h"
#include "zidu/Document.h"
#include "zidu/Frame.h"

class COleIPFrameWnd;

class COleServerDoc : public CDocument {
  DECLARE_DYNAMIC(COleServerDoc)

 public:
  COleServerDoc() = default;
  // Releases the client site.
  ~COleServerDoc() override;

  // Writes the document into storage (the base writes nothing); FALSE
  // fails the save.
  virtual BOOL OnSaveEmbedding(IStorage* storage) { return TRUE; }
  virtual BOOL OnLoadEmbedding(IStorage* storage) { return TRUE; }
  // Leaves the UI-active state of an in-place frame: the container's
  // windows have no active object, the frame is hidden and no longer UI
  // active, and the site is told (IOleInPlaceSite::OnUIDeactivate).
  virtual void OnDeactivateUI(BOOL undoable);
  // Asks the site for a new place of the object (OnPosRectChange).
  void RequestPositionChange(LPCRECT rect);
  // The client site's IOleInPlaceSite with a reference, or null.
  IOleInPlaceSite* GetInPlaceSite();

  CLSID m_clsid{};
  IOleClientSite* m_lpClientSite = nullptr;
  // The in-place frame while the document is active in place.
  COleIPFrameWnd* m_pInPlaceFrame = nullptr;

  BEGIN_INTERFACE_PART(PersistStorage, IPersistStorage)
  HRESULT GetClassID(CLSID* clsid) override;
  HRESULT IsDirty() override;
  HRESULT InitNew(IStorage* storage) override;
  HRESULT Load(IStorage* storage) override;
  HRESULT Save(IStorage* storage, BOOL sameAsLoad) override;
  HRESULT SaveCompleted(IStorage* newStorage) override;
  HRESULT HandsOffStorage() override;
  END_INTERFACE_PART(PersistStorage)

  BEGIN_INTERFACE_PART(OleObject, IOleObject)
  HRESULT SetClientSite(IOleClientSite* site) override;
  HRESULT GetClientSite(IOleClientSite** site) override;
  HRESULT SetHostNames(LPCOLESTR containerApp, LPCOLESTR containerObject) override;
  HRESULT Close(DWORD saveOption) override;
  HRESULT DoVerb(LONG verb, MSG* msg, IOleClientSite* site, LONG index, HWND parent,
                 LPCRECT posRect) override;
  HRESULT GetUserClassID(CLSID* clsid) override;
  HRESULT SetExtent(DWORD aspect, SIZE* size) override;
  HRESULT GetExtent(DWORD aspect, SIZE* size) override;
  HRESULT GetMiscStatus(DWORD aspect, DWORD* status) override;
  END_INTERFACE_PART(OleObject)

  DECLARE_INTERFACE_MAP()
};

class COleIPFrameWnd : public CFrameWnd {
  DECLARE_DYNAMIC(COleIPFrameWnd)

 public:
  COleIPFrameWnd() = default;

  // The server's menu of in-place activation (kept by the server).
  virtual HMENU GetInPlaceMenu() { return m_hMenuInPlace; }
  // Makes the shared menu: the container's groups, then a descriptor.
  // FALSE, with nothing kept, when a step fails.
  virtual BOOL BuildSharedMenu();
  virtual void DestroySharedMenu();
  // Not built yet: the layout of an in-place frame (it keeps its place).
  void RecalcLayout(BOOL notify = TRUE) override {}
  // The document asks its site for a new place.
  virtual void OnRequestPositionChange(LPCRECT rect);
  // Lets the container's windows go (released) and forgets them.
  void ReleaseContainerWindows();

  BOOL m_bUIActive = FALSE;
  HMENU m_hSharedMenu = nullptr;
  HOLEMENU m_hOleMenu = nullptr;
  HMENU m_hMenuInPlace = nullptr;
  OLEMENUGROUPWIDTHS m_menuWidths{};
  IOleInPlaceFrame* m_lpFrame = nullptr;
  IOleInPlaceUIWindow* m_lpDocFrame = nullptr;
  // The document active in the frame.
  COleServerDoc* m_pActiveServerDoc = nullptr;

 protected:
  ~COleIPFrameWnd() override;
};
