/*
 * Serves a document embedded in an OLE container: the IPersistStorage part passes loading and
 * saving to the document, and the IOleObject part keeps the container's client site.
 * COleIPFrameWnd holds the container's frame interfaces and the shared menu during in-place
 * editing. The client site links the two sides: the in-place site is queried from it at each use,
 * so position changes and UI deactivation reach the container only while a client site is set.
 */
#include "zidu/OleServer.h"

#include "win/Menu.h"

IMPLEMENT_DYNAMIC(COleServerDoc, CDocument)
IMPLEMENT_DYNAMIC(COleIPFrameWnd, CFrameWnd)

BEGIN_INTERFACE_MAP(COleServerDoc, CDocument)
INTERFACE_PART(COleServerDoc, IID_IPersistStorage, PersistStorage)
INTERFACE_PART(COleServerDoc, IID_IPersist, PersistStorage)
INTERFACE_PART(COleServerDoc, IID_IOleObject, OleObject)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_PART_UNKNOWN(COleServerDoc, PersistStorage)
IMPLEMENT_INTERFACE_PART_UNKNOWN(COleServerDoc, OleObject)

COleServerDoc::~COleServerDoc() {
  if (IOleClientSite* site = m_lpClientSite) {
    // Cleared before the release, so that a call coming back into the document meanwhile finds no
    // site instead of one being given up.
    m_lpClientSite = nullptr;
    site->Release();
  }
}

// The result carries its own reference, which the caller must release. It is null when there is no
// client site or when that site does not support in-place activation.
IOleInPlaceSite* COleServerDoc::GetInPlaceSite() {
  IOleInPlaceSite* site = nullptr;
  if (m_lpClientSite && FAILED(m_lpClientSite->QueryInterface(IID_IOleInPlaceSite,
                                                              reinterpret_cast<void**>(&site)))) {
    site = nullptr;
  }
  return site;
}

void COleServerDoc::OnDeactivateUI(BOOL undoable) {
  COleIPFrameWnd* frame = m_pInPlaceFrame;
  // The flag makes a repeated call do nothing, so the container is notified once per activation.
  if (!frame || !frame->m_bUIActive) return;
  // Both container windows drop their active object first, then the frame is hidden and its flag
  // cleared. The site is told last, because its answer may call back into this document; a nested
  // call then returns at the test above.
  if (frame->m_lpFrame) frame->m_lpFrame->SetActiveObject(nullptr, nullptr);
  if (frame->m_lpDocFrame) frame->m_lpDocFrame->SetActiveObject(nullptr, nullptr);
  frame->ShowWindow(SW_HIDE);
  frame->m_bUIActive = FALSE;
  if (IOleInPlaceSite* site = GetInPlaceSite()) {
    site->OnUIDeactivate(undoable);
    site->Release();
  }
}

void COleServerDoc::RequestPositionChange(LPCRECT rect) {
  if (IOleInPlaceSite* site = GetInPlaceSite()) {
    site->OnPosRectChange(rect);
    site->Release();
  }
}

HRESULT COleServerDoc::XPersistStorage::GetClassID(CLSID* clsid) {
  METHOD_PROLOGUE(COleServerDoc, PersistStorage)
  if (!clsid) return E_POINTER;
  *clsid = pThis->m_clsid;
  return S_OK;
}

HRESULT COleServerDoc::XPersistStorage::IsDirty() {
  METHOD_PROLOGUE(COleServerDoc, PersistStorage)
  return pThis->IsModified() ? S_OK : S_FALSE;
}

// The storage is only checked, not kept.
HRESULT COleServerDoc::XPersistStorage::InitNew(IStorage* storage) {
  return storage ? S_OK : E_INVALIDARG;
}

HRESULT COleServerDoc::XPersistStorage::Load(IStorage* storage) {
  METHOD_PROLOGUE(COleServerDoc, PersistStorage)
  if (!storage) return E_INVALIDARG;
  return pThis->OnLoadEmbedding(storage) ? S_OK : E_FAIL;
}

HRESULT COleServerDoc::XPersistStorage::Save(IStorage* storage, BOOL) {
  METHOD_PROLOGUE(COleServerDoc, PersistStorage)
  if (!storage) return E_INVALIDARG;
  return pThis->OnSaveEmbedding(storage) ? S_OK : E_FAIL;
}

// These wrappers keep no storage pointer between calls, since Load and Save work with the one
// passed to them, so there is none to exchange or let go of.
HRESULT COleServerDoc::XPersistStorage::SaveCompleted(IStorage*) { return S_OK; }
HRESULT COleServerDoc::XPersistStorage::HandsOffStorage() { return S_OK; }

HRESULT COleServerDoc::XOleObject::SetClientSite(IOleClientSite* site) {
  METHOD_PROLOGUE(COleServerDoc, OleObject)
  if (site) site->AddRef();
  // The new site was referenced above before the old one is released here. In the other order,
  // setting the same site again could drop its last reference.
  if (pThis->m_lpClientSite) pThis->m_lpClientSite->Release();
  pThis->m_lpClientSite = site;
  return S_OK;
}

HRESULT COleServerDoc::XOleObject::GetClientSite(IOleClientSite** site) {
  METHOD_PROLOGUE(COleServerDoc, OleObject)
  if (!site) return E_POINTER;
  *site = pThis->m_lpClientSite;
  // The caller gets a reference of its own and must release it; null is a valid answer when no
  // site is set.
  if (*site) (*site)->AddRef();
  return S_OK;
}

HRESULT COleServerDoc::XOleObject::SetHostNames(LPCOLESTR, LPCOLESTR) { return S_OK; }

// Closing gives up the client site, with null standing for no site. A second Close finds nothing
// to release and still returns S_OK.
HRESULT COleServerDoc::XOleObject::Close(DWORD) {
  METHOD_PROLOGUE(COleServerDoc, OleObject)
  return SetClientSite(nullptr);
}

HRESULT COleServerDoc::XOleObject::DoVerb(LONG, MSG*, IOleClientSite*, LONG, HWND, LPCRECT) {
  return E_NOTIMPL;
}

HRESULT COleServerDoc::XOleObject::GetUserClassID(CLSID* clsid) {
  METHOD_PROLOGUE(COleServerDoc, OleObject)
  if (!clsid) return E_POINTER;
  *clsid = pThis->m_clsid;
  return S_OK;
}

HRESULT COleServerDoc::XOleObject::SetExtent(DWORD, SIZE*) { return E_NOTIMPL; }
HRESULT COleServerDoc::XOleObject::GetExtent(DWORD, SIZE*) { return E_NOTIMPL; }

HRESULT COleServerDoc::XOleObject::GetMiscStatus(DWORD, DWORD* status) {
  if (!status) return E_POINTER;
  *status = 0;
  return S_OK;
}

COleIPFrameWnd::~COleIPFrameWnd() {
  // The menu goes first, because DestroySharedMenu calls RemoveMenus through m_lpFrame, which the
  // next call clears.
  DestroySharedMenu();
  ReleaseContainerWindows();
}

void COleIPFrameWnd::ReleaseContainerWindows() {
  if (IOleInPlaceUIWindow* doc = m_lpDocFrame) {
    m_lpDocFrame = nullptr;
    doc->Release();
  }
  if (IOleInPlaceFrame* frame = m_lpFrame) {
    m_lpFrame = nullptr;
    frame->Release();
  }
}

BOOL COleIPFrameWnd::BuildSharedMenu() {
  HMENU shared = CreateMenu();
  if (!shared) return FALSE;
  // Starts from zero because the container's InsertMenus fills in the widths of its own groups.
  // The descriptor made below uses these widths to tell whose menu a command belongs to.
  m_menuWidths = OLEMENUGROUPWIDTHS{};
  if (!m_lpFrame || FAILED(m_lpFrame->InsertMenus(shared, &m_menuWidths))) {
    // Nothing has been stored yet, so destroying the local menu is all a failure needs.
    DestroyMenu(shared);
    return FALSE;
  }
  m_hSharedMenu = shared;
  m_hOleMenu = OleCreateMenuDescriptor(shared, &m_menuWidths);
  // If the descriptor cannot be made, the result is FALSE but m_hSharedMenu stays set, so
  // DestroySharedMenu still has to take the menu down.
  return m_hOleMenu != nullptr;
}

void COleIPFrameWnd::DestroySharedMenu() {
  if (!m_hSharedMenu) return;
  // Must come before DestroyMenu, which also destroys submenus: the container first takes its own
  // popups out, or they would be destroyed along with the shared menu.
  if (m_lpFrame) m_lpFrame->RemoveMenus(m_hSharedMenu);
  DestroyMenu(m_hSharedMenu);
  m_hSharedMenu = nullptr;
  if (m_hOleMenu) OleDestroyMenuDescriptor(m_hOleMenu);
  m_hOleMenu = nullptr;
}

void COleIPFrameWnd::OnRequestPositionChange(LPCRECT rect) {
  if (m_pActiveServerDoc) m_pActiveServerDoc->RequestPositionChange(rect);
}
