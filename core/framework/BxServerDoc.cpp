/*
 * Serves a document to an OLE container, embedded or as a document object, and joins the server's
 * menus with the container's. Interface calls arrive at two replacement parts that forward to the
 * base's parts, adding the marking of storages and the handling of document sites. SetClientSite
 * decides whether m_pDocObjectServer is made; interface lookup, UI deactivation and position
 * requests then branch on that pointer. The document frame builds a shared menu that borrows the
 * server's popups, which have to come out again before that menu is destroyed.
 */
#include "BxServerDoc.h"

#include <string>
#include <vector>

#include "BxAutomation.h"
#include "win/Menu.h"
#include "zidu/Exceptions.h"
#include "zidu/WinApp.h"

IMPLEMENT_DYNAMIC(CBxDocObjectServer, CCmdTarget)
IMPLEMENT_DYNCREATE(CBxServerDoc, COleServerDoc)
IMPLEMENT_DYNCREATE(CBxIPFrameWnd, COleIPFrameWnd)
IMPLEMENT_DYNCREATE(CBxDocIPFrameWnd, CBxIPFrameWnd)

void CBxDocObjectServer::SetDocSite(IOleDocumentSite* site) {
  // No reference is added to the new site here. Passing the site already held would release the
  // one reference that keeps it, so callers compare first.
  ReleaseDocSite();
  m_pDocSite = site;
}

void CBxDocObjectServer::ReleaseDocSite() {
  // The member is cleared before Release, so a call that comes back in meanwhile finds no site and
  // cannot release it twice.
  if (IOleDocumentSite* site = m_pDocSite) {
    m_pDocSite = nullptr;
    site->Release();
  }
}

// CBxServerDoc ---------------------------------------------------------------

BEGIN_INTERFACE_MAP(CBxServerDoc, COleServerDoc)
INTERFACE_PART(CBxServerDoc, IID_IPersistStorage, BxPersistStorage)
INTERFACE_PART(CBxServerDoc, IID_IOleObject, BxOleObject)
END_INTERFACE_MAP()

CBxServerDoc::~CBxServerDoc() {
  // Both pointers are cleared before their objects are released, so code reached during the
  // release does not find a dying object through the document.
  if (CBxDocObjectServer* server = m_pDocObjectServer) {
    m_pDocObjectServer = nullptr;
    server->ExternalRelease();
  }
  if (ABxDocument* object = m_pDocumentObject) {
    m_pDocumentObject = nullptr;
    // Clients may still hold references to the automation object, so it is detached from this
    // document before the document gives up its own reference.
    object->Attach(nullptr);
    object->ExternalRelease();
  }
}

LPUNKNOWN CBxServerDoc::GetInterfaceHook(const void* iid) {
  if (m_pDocObjectServer) {
    // COM identity needs one IUnknown for the whole object; returning the server's here would make
    // the document and its server look like two objects.
    if (*static_cast<const IID*>(iid) == IID_IUnknown) return nullptr;
    if (LPUNKNOWN found = m_pDocObjectServer->GetInterface(iid)) return found;
  }
  return COleServerDoc::GetInterfaceHook(iid);
}

namespace {

// Hides the visible top-level windows owner owns.
void HideOwnedWindows(HWND owner) {
  // The windows are gathered first and hidden afterwards, because hiding can change the window
  // order that GetWindow is walking.
  std::vector<HWND> owned;
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (w != owner && GetWindow(w, GW_OWNER) == owner && IsWindowVisible(w)) owned.push_back(w);
  }
  for (HWND w : owned) ShowWindow(w, SW_HIDE);
}

}  // namespace

// Ends UI activation in the order container frames, own window, flag, site. Without a UI-active
// frame it returns at once, so a repeated call does nothing.
void CBxServerDoc::OnDeactivateUI(BOOL undoable) {
  COleIPFrameWnd* frame = m_pInPlaceFrame;
  if (!frame || !frame->m_bUIActive) return;
  if (frame->m_lpFrame) frame->m_lpFrame->SetActiveObject(nullptr, nullptr);
  if (frame->m_lpDocFrame) frame->m_lpDocFrame->SetActiveObject(nullptr, nullptr);
  // A document object stays visible; an embedded object's frame goes, with
  // the windows it owns (its floating palettes and dialogs).
  if (!m_pDocObjectServer) {
    HideOwnedWindows(frame->m_hWnd);
    frame->ShowWindow(SW_HIDE);
  }
  // The flag falls before the site is told, so a nested call from the container returns at the
  // top.
  frame->m_bUIActive = FALSE;
  if (IOleInPlaceSite* site = GetInPlaceSite()) {
    site->OnUIDeactivate(undoable);
    site->Release();
  }
}

// The document keeps the reference that creation gives and drops it in its destructor; a caller
// that stores the pointer must add its own. A creation exception is turned into null, and the next
// request tries again.
ABxDocument* CBxServerDoc::GetDocumentObject() {
  if (!m_pDocumentObject) {
    CObject* made = nullptr;
    try {
      made = RUNTIME_CLASS(ABxDocument)->CreateObject();
    } catch (CException* e) {
      e->Delete();
      made = nullptr;
    }
    if (!made) return nullptr;
    m_pDocumentObject = static_cast<ABxDocument*>(made);
    m_pDocumentObject->Attach(this);
  }
  return m_pDocumentObject;
}

// The replacements call the base's own parts under the document's module
// state.
#define BX_BASE_CALL(part, call)           \
  METHOD_PROLOGUE(CBxServerDoc, part)      \
  AFX_MANAGE_STATE(pThis->m_pModuleState); \
  return call;

// The document as a whole is asked first, so its interface map and hook take part in the lookup;
// the base's part answers only when that fails.
HRESULT CBxServerDoc::XBxPersistStorage::QueryInterface(REFIID iid, void** object) {
  METHOD_PROLOGUE(CBxServerDoc, BxPersistStorage)
  AFX_MANAGE_STATE(pThis->m_pModuleState);
  HRESULT hr = pThis->ExternalQueryInterface(&iid, object);
  if (FAILED(hr)) hr = pThis->m_xPersistStorage.QueryInterface(iid, object);
  return hr;
}
// The macro contains declarations and the return statement, so each use has to be the whole body
// of its method. Reference counting is forwarded too: this part has no count of its own.
ULONG CBxServerDoc::XBxPersistStorage::AddRef(){
    BX_BASE_CALL(BxPersistStorage, pThis->m_xPersistStorage.AddRef())} ULONG
    CBxServerDoc::XBxPersistStorage::Release(){
        BX_BASE_CALL(BxPersistStorage, pThis->m_xPersistStorage.Release())} HRESULT
    CBxServerDoc::XBxPersistStorage::GetClassID(CLSID* clsid){
        BX_BASE_CALL(BxPersistStorage, pThis->m_xPersistStorage.GetClassID(clsid))} HRESULT
    CBxServerDoc::XBxPersistStorage::IsDirty(){
        BX_BASE_CALL(BxPersistStorage, pThis->m_xPersistStorage.IsDirty())} HRESULT
    CBxServerDoc::XBxPersistStorage::InitNew(IStorage* storage){
        BX_BASE_CALL(BxPersistStorage, pThis->m_xPersistStorage.InitNew(storage))} HRESULT
    CBxServerDoc::XBxPersistStorage::Load(IStorage* storage){
        BX_BASE_CALL(BxPersistStorage, pThis->m_xPersistStorage.Load(storage))} HRESULT
    CBxServerDoc::XBxPersistStorage::SaveCompleted(IStorage* storage){
        BX_BASE_CALL(BxPersistStorage, pThis->m_xPersistStorage.SaveCompleted(storage))} HRESULT
    CBxServerDoc::XBxPersistStorage::HandsOffStorage(){
        BX_BASE_CALL(BxPersistStorage, pThis->m_xPersistStorage.HandsOffStorage())}

HRESULT CBxServerDoc::XBxPersistStorage::Save(IStorage* storage, BOOL sameAsLoad) {
  METHOD_PROLOGUE(CBxServerDoc, BxPersistStorage)
  AFX_MANAGE_STATE(pThis->m_pModuleState);
  if (!storage) return E_INVALIDARG;
  // The base writes the contents first; if it fails, neither the class id nor the conversion mark
  // is touched.
  HRESULT hr = pThis->m_xPersistStorage.Save(storage, sameAsLoad);
  if (FAILED(hr)) return hr;
  CLSID clsid{};
  hr = GetClassID(&clsid);
  if (FAILED(hr)) return hr;
  hr = WriteClassStg(storage, clsid);
  if (FAILED(hr)) return hr;
  // GetConvertStg answers S_OK only when the mark is set, so other storages are not written to
  // again.
  if (GetConvertStg(storage) == S_OK) SetConvertStg(storage, FALSE);
  return S_OK;
}

HRESULT CBxServerDoc::XBxOleObject::QueryInterface(REFIID iid, void** object){
    BX_BASE_CALL(BxOleObject, pThis->m_xOleObject.QueryInterface(iid, object))} ULONG
    CBxServerDoc::XBxOleObject::AddRef(){
        BX_BASE_CALL(BxOleObject,
                     pThis->m_xOleObject.AddRef())} ULONG CBxServerDoc::XBxOleObject::Release(){
        BX_BASE_CALL(BxOleObject, pThis->m_xOleObject.Release())} HRESULT
    CBxServerDoc::XBxOleObject::GetClientSite(IOleClientSite** site){
        BX_BASE_CALL(BxOleObject, pThis->m_xOleObject.GetClientSite(site))} HRESULT
    CBxServerDoc::XBxOleObject::SetHostNames(LPCOLESTR app, LPCOLESTR object){
        BX_BASE_CALL(BxOleObject, pThis->m_xOleObject.SetHostNames(app, object))} HRESULT
    CBxServerDoc::XBxOleObject::Close(DWORD option){
        BX_BASE_CALL(BxOleObject, pThis->m_xOleObject.Close(option))} HRESULT
    CBxServerDoc::XBxOleObject::DoVerb(LONG verb, MSG* msg, IOleClientSite* site, LONG index,
                                       HWND parent, LPCRECT posRect){
        BX_BASE_CALL(BxOleObject,
                     pThis->m_xOleObject.DoVerb(verb, msg, site, index, parent, posRect))} HRESULT
    CBxServerDoc::XBxOleObject::GetUserClassID(CLSID* clsid){
        BX_BASE_CALL(BxOleObject, pThis->m_xOleObject.GetUserClassID(clsid))} HRESULT
    CBxServerDoc::XBxOleObject::SetExtent(DWORD aspect, SIZE* size){
        BX_BASE_CALL(BxOleObject, pThis->m_xOleObject.SetExtent(aspect, size))} HRESULT
    CBxServerDoc::XBxOleObject::GetExtent(DWORD aspect, SIZE* size){
        BX_BASE_CALL(BxOleObject, pThis->m_xOleObject.GetExtent(aspect, size))} HRESULT
    CBxServerDoc::XBxOleObject::GetMiscStatus(DWORD aspect, DWORD* status){
        BX_BASE_CALL(BxOleObject, pThis->m_xOleObject.GetMiscStatus(aspect, status))}

HRESULT CBxServerDoc::XBxOleObject::SetClientSite(IOleClientSite* site) {
  METHOD_PROLOGUE(CBxServerDoc, BxOleObject)
  AFX_MANAGE_STATE(pThis->m_pModuleState);
  // The base decides first: when it refuses the new site, the document site held so far stays in
  // place.
  HRESULT hr = pThis->m_xOleObject.SetClientSite(site);
  if (FAILED(hr)) return hr;
  // The old document site goes even when the new site is null or no document site. The server
  // object itself is kept for the next one.
  if (pThis->m_pDocObjectServer) pThis->m_pDocObjectServer->ReleaseDocSite();
  IOleDocumentSite* docSite = nullptr;
  // A successful query adds one reference to docSite, and each branch below either hands it over
  // or releases it.
  if (site &&
      SUCCEEDED(site->QueryInterface(IID_IOleDocumentSite, reinterpret_cast<void**>(&docSite))) &&
      docSite) {
    if (pThis->m_pDocObjectServer) {
      pThis->m_pDocObjectServer->SetDocSite(docSite);
    } else {
      // The base version of GetDocObjectServer returns null; the document then stays an ordinary
      // embedded object.
      pThis->m_pDocObjectServer = pThis->GetDocObjectServer(docSite);
      // The new server holds the site unless it took it already.
      if (!pThis->m_pDocObjectServer) {
        docSite->Release();
      } else if (pThis->m_pDocObjectServer->GetDocSite() != docSite) {
        // If the server took this very site already, a second SetDocSite would release the
        // reference it lives on.
        pThis->m_pDocObjectServer->SetDocSite(docSite);
      }
    }
  }
  return hr;
}

// In-place frames -----------------------------------------------------------

namespace {

// The size includes the terminating null, so longer menu texts are cut to 255 characters.
constexpr int kMenuTextMax = 256;

std::u16string MenuText(HMENU menu, int position) {
  WCHAR text[kMenuTextMax] = {};
  GetMenuStringW(menu, static_cast<UINT>(position), text, kMenuTextMax, MF_BYPOSITION);
  return text;
}

bool IsTopLevelPopupOf(HMENU menu, HMENU popup) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    if (GetSubMenu(menu, i) == popup) return true;
  }
  return false;
}

}  // namespace

// Widths 0, 2 and 4 count the container's groups, 1, 3 and 5 the server's; separators in the
// server menu divide its groups. Example from index 1 with widths 1,0,2,0,0,1 and server menu Edit
// | View, Tools | Help: Edit goes in at 1, View at 4, Tools at 5. Position 6 is then the
// container's Help menu, which takes the server's Help popup, and the widths end as 1,1,2,2,1,0.
HMENU MergeInPlaceMenus(HMENU shared, HMENU server, LPOLEMENUGROUPWIDTHS widths, int widthIndex,
                        BOOL mergeHelpMenus) {
  if (!shared || !server || !widths || widthIndex < 0 || widthIndex > 5) return nullptr;
  LONG* width = widths->width;
  // A walk starting at 1 begins behind the container's first group.
  int insertAt = widthIndex == 0 ? 0 : static_cast<int>(width[0]);
  LONG running = 0;
  HMENU helpPopup = nullptr;
  const int count = GetMenuItemCount(server);
  for (int i = 0; i < count; ++i) {
    const UINT state = GetMenuState(server, static_cast<UINT>(i), MF_BYPOSITION);
    HMENU popup = GetSubMenu(server, i);
    if ((state & MF_SEPARATOR) && !popup) {
      if (widthIndex > 5) break;
      width[widthIndex] = running;
      running = 0;
      // Besides closing the server's group, the separator skips the container group that follows
      // it: in the example 2 + 2 gives 4.
      if (widthIndex < 5) insertAt += static_cast<int>(width[widthIndex + 1]);
      widthIndex += 2;
      continue;
    }
    const std::u16string text = MenuText(server, i);
    HMENU containerHelp = nullptr;
    // A width of 1 in the last group before the server has added anything there means the
    // container put its own Help menu in that place.
    if (mergeHelpMenus && widthIndex == 5 && width[5] == 1) {
      containerHelp = GetSubMenu(shared, insertAt);
    }
    if (popup && containerHelp) {
      CWinApp* app = AfxGetApp();
      std::u16string name = app ? app->m_strAppName.str() : std::u16string();
      if (!name.empty()) name += u' ';
      name += text;
      AppendMenuW(containerHelp, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), name.c_str());
      // The Help menu now counts as the container's, so the server's last group becomes empty and
      // the container's group before it grows by one.
      width[5] = 0;
      width[4] += 1;
      helpPopup = popup;
      continue;
    }
    if (popup) {
      // An empty popup is left out and not counted, so the widths match what is really in the
      // shared menu.
      if (GetMenuItemCount(popup) <= 0) continue;
      // For a popup, GetMenuState returns the item count in the high byte; the mask keeps only the
      // flags.
      InsertMenuW(shared, static_cast<UINT>(insertAt), MF_BYPOSITION | MF_POPUP | (state & 0xFF),
                  reinterpret_cast<UINT_PTR>(popup), text.c_str());
    } else {
      if (text.empty()) continue;
      InsertMenuW(shared, static_cast<UINT>(insertAt), MF_BYPOSITION | (state & 0xFF),
                  GetMenuItemID(server, i), text.c_str());
    }
    ++insertAt;
    ++running;
  }
  // The last group has no separator to close it, so its count is stored here. After a Help merge
  // this is skipped, to keep the 0 set above.
  if (!helpPopup && widthIndex <= 5) width[widthIndex] = running;
  return helpPopup;
}

void UnmergeInPlaceMenus(HMENU shared, HMENU server, HMENU helpPopup) {
  if (!shared || !server) return;
  // Walking from the end keeps the positions still to be visited valid after a removal.
  for (int i = GetMenuItemCount(shared) - 1; i >= 0; --i) {
    HMENU popup = GetSubMenu(shared, i);
    if (!popup) continue;
    if (helpPopup) {
      const int count = GetMenuItemCount(popup);
      for (int j = 0; j < count; ++j) {
        if (GetSubMenu(popup, j) == helpPopup) {
          RemoveMenu(popup, static_cast<UINT>(j), MF_BYPOSITION);
          // The popup was merged once, so clearing the handle ends the search in the remaining
          // menus.
          helpPopup = nullptr;
          break;
        }
      }
    }
    // A server popup never stays in the shared menu: destroying that menu
    // would destroy the server's popup with it.
    if (IsTopLevelPopupOf(server, popup)) RemoveMenu(shared, static_cast<UINT>(i), MF_BYPOSITION);
  }
}

bool CBxDocIPFrameWnd::ActiveDocumentIsDocObject() const {
  COleServerDoc* doc = m_pActiveServerDoc;
  // The active document may be of another server class, so its kind is checked before the cast.
  return doc && doc->IsKindOf(RUNTIME_CLASS(CBxServerDoc)) &&
         static_cast<CBxServerDoc*>(doc)->m_pDocObjectServer;
}

BOOL CBxDocIPFrameWnd::BuildSharedMenu() {
  HMENU inPlace = GetInPlaceMenu();
  HMENU shared = CreateMenu();
  if (!shared) return FALSE;
  m_menuWidths = OLEMENUGROUPWIDTHS{};
  // The container inserts its groups first, because the merge places the server's items by their
  // widths. On failure the menu is destroyed here, as no member holds it yet.
  if (!m_lpFrame || FAILED(m_lpFrame->InsertMenus(shared, &m_menuWidths))) {
    DestroyMenu(shared);
    return FALSE;
  }
  m_hSharedMenu = shared;
  // Without a server menu the container's groups alone make a valid shared menu, and no descriptor
  // is created.
  if (!inPlace) return TRUE;
  m_hHelpPopup = MergeInPlaceMenus(shared, inPlace, &m_menuWidths, 1, TRUE);
  m_hOleMenu = OleCreateMenuDescriptor(shared, &m_menuWidths);
  return m_hOleMenu != nullptr;
}

void CBxDocIPFrameWnd::DestroySharedMenu() {
  HMENU inPlace = GetInPlaceMenu();
  if (!m_hSharedMenu || !inPlace) return;
  // The order matters: the server's popups come out first, then the container removes its own, and
  // only then is the menu destroyed, since DestroyMenu also destroys popups still attached.
  UnmergeInPlaceMenus(m_hSharedMenu, inPlace, m_hHelpPopup);
  if (m_lpFrame) m_lpFrame->RemoveMenus(m_hSharedMenu);
  DestroyMenu(m_hSharedMenu);
  m_hSharedMenu = nullptr;
  if (m_hOleMenu) OleDestroyMenuDescriptor(m_hOleMenu);
  m_hOleMenu = nullptr;
  m_hHelpPopup = nullptr;
}

void CBxDocIPFrameWnd::OnRequestPositionChange(LPCRECT rect) {
  if (ActiveDocumentIsDocObject()) return;
  COleIPFrameWnd::OnRequestPositionChange(rect);
}
