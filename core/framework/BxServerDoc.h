// The framework's OLE server classes: the server document (CBxServerDoc),
// its document-object server (CBxDocObjectServer, the part that serves the
// document whole inside a document-object container) and the in-place
// frames (CBxIPFrameWnd, CBxDocIPFrameWnd). The document-object frame
// folds the server's Help menu into the container's.
#pragma once

#include "zidu/OleServer.h"

class ABxDocument;

// Holds the document site of a document object (one reference).
class CBxDocObjectServer : public CCmdTarget {
  DECLARE_DYNAMIC(CBxDocObjectServer)

 public:
  CBxDocObjectServer() = default;
  ~CBxDocObjectServer() override { ReleaseDocSite(); }

  // Releases a held site and keeps site, taking over the caller's reference.
  void SetDocSite(IOleDocumentSite* site);
  void ReleaseDocSite();
  IOleDocumentSite* GetDocSite() const { return m_pDocSite; }

 private:
  IOleDocumentSite* m_pDocSite = nullptr;
};

class CBxServerDoc : public COleServerDoc {
  DECLARE_DYNCREATE(CBxServerDoc)

 public:
  CBxServerDoc() = default;
  // Destroys the document-object server and releases the Document object.
  ~CBxServerDoc() override;

  // With a document-object server, IUnknown is the document's own and the
  // server's interfaces come first; else the base's.
  LPUNKNOWN GetInterfaceHook(const void* iid) override;
  // A derived document supplies its embedded item.
  virtual CCmdTarget* OnGetEmbeddedItem() { return nullptr; }
  // As the base, but a document object keeps its frame visible.
  void OnDeactivateUI(BOOL undoable) override;
  // A derived document returns a new document-object server for the site.
  virtual CBxDocObjectServer* GetDocObjectServer(IOleDocumentSite* site) { return nullptr; }
  virtual HRESULT OnExecOleCmd(const GUID* group, DWORD id, DWORD options, VARIANT* in,
                               VARIANT* out) {
    return E_NOTIMPL;
  }
  // The document's automation object (no reference added), made on first
  // request; null when it cannot be made.
  ABxDocument* GetDocumentObject();

  CBxDocObjectServer* m_pDocObjectServer = nullptr;
  ABxDocument* m_pDocumentObject = nullptr;

  // Replacements of the base's IPersistStorage and IOleObject: saves mark
  // the storage with the class id and clear its conversion mark; a client
  // site that is a document site brings a document-object server.
  BEGIN_INTERFACE_PART(BxPersistStorage, IPersistStorage)
  HRESULT GetClassID(CLSID* clsid) override;
  HRESULT IsDirty() override;
  HRESULT InitNew(IStorage* storage) override;
  HRESULT Load(IStorage* storage) override;
  HRESULT Save(IStorage* storage, BOOL sameAsLoad) override;
  HRESULT SaveCompleted(IStorage* newStorage) override;
  HRESULT HandsOffStorage() override;
  END_INTERFACE_PART(BxPersistStorage)

  BEGIN_INTERFACE_PART(BxOleObject, IOleObject)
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
  END_INTERFACE_PART(BxOleObject)

  DECLARE_INTERFACE_MAP()
};

class CBxIPFrameWnd : public COleIPFrameWnd {
  DECLARE_DYNCREATE(CBxIPFrameWnd)

 public:
  CBxIPFrameWnd() = default;
};

class CBxDocIPFrameWnd : public CBxIPFrameWnd {
  DECLARE_DYNCREATE(CBxDocIPFrameWnd)

 public:
  CBxDocIPFrameWnd() = default;

  // Not built yet: the layout of control bars around a document object (no
  // control bars exist); the frame keeps its place.
  void RecalcLayout(BOOL notify = TRUE) override {}
  // The container's groups, then the server's popups with its Help popup
  // under the container's Help menu; then the descriptor.
  BOOL BuildSharedMenu() override;
  void DestroySharedMenu() override;
  // Document objects do not ask the container for a new place.
  void OnRequestPositionChange(LPCRECT rect) override;

  // The server's Help popup merged into the container's Help menu, or null.
  HMENU m_hHelpPopup = nullptr;

 private:
  bool ActiveDocumentIsDocObject() const;
};

// Puts the server menu's items into the shared menu between the
// container's groups (widths: the six group widths, filled for the server's
// groups; widthIndex 0 or 1: where the walk starts); with mergeHelpMenus, a
// server popup of the Help group goes under the container's one Help menu
// as "<application name> <text>". Answers that popup, or null.
HMENU MergeInPlaceMenus(HMENU shared, HMENU server, LPOLEMENUGROUPWIDTHS widths, int widthIndex,
                        BOOL mergeHelpMenus);
// Takes the server's popups (and the merged Help popup) out of the shared
// menu again, without destroying them.
void UnmergeInPlaceMenus(HMENU shared, HMENU server, HMENU helpPopup);
