/*
 * Implements the document as an embeddable object: a container calls its nested interface parts,
 * which pass the work to the document and mostly turn its exceptions into result codes. Setting
 * the client site makes the object loaded, a verb takes it to in-place active and on to UI active,
 * and closing walks back down before the site is released. Calls out to the site or to sinks can
 * re-enter and even close the object, so its state is changed or tested around them. The document
 * also keeps the list of its server items and registers itself as running under its full moniker.
 */
#include "bwoleutl/OleUtlDoc.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "bwoleutl/OleUtlServerItem.h"
#include "bwoleutl/OleUtlView.h"
#include "com/AutomationErrors.h"
#include "com/Bstr.h"
#include "com/DataObject.h"
#include "com/RunningObjectTable.h"
#include "win/GlobalMemory.h"
#include "win/Windows.h"

IMPLEMENT_DYNAMIC(COleUtlDoc, CCmdTarget)

BEGIN_INTERFACE_MAP(COleUtlDoc, CCmdTarget)
INTERFACE_PART(COleUtlDoc, IID_IOleObject, OleObject)
INTERFACE_PART(COleUtlDoc, IID_IOleInPlaceObject, OleInPlaceObject)
INTERFACE_PART(COleUtlDoc, IID_IOleWindow, OleInPlaceObject)
INTERFACE_PART(COleUtlDoc, IID_IOleControl, OleControl)
INTERFACE_PART(COleUtlDoc, IID_IProvideClassInfo, ProvideClassInfo)
INTERFACE_PART(COleUtlDoc, IID_IConnectionPointContainer, ConnPtContainer)
INTERFACE_PART(COleUtlDoc, IID_IBwContainerNotify, ContainerNotify)
INTERFACE_PART(COleUtlDoc, IID_IPersistStorage, PersistStorage)
INTERFACE_PART(COleUtlDoc, IID_IPersist, PersistStorage)
INTERFACE_PART(COleUtlDoc, IID_IOleItemContainer, ItemContainer)
END_INTERFACE_MAP()

COleUtlDoc::COleUtlDoc() {
  // Paired with AfxOleUnlockApp in the destructor, so the module counts as in use for as long as a
  // document exists.
  AfxOleLockApp();
  // Registering a name again gives the same number, so these values match those of other programs
  // that use the same format names. Registered formats lie in the range 0xC000 to 0xFFFF and so
  // fit a WORD.
  m_cfEmbedSource = static_cast<WORD>(RegisterClipboardFormatW(u"Embed Source"));
  m_cfEmbeddedObject = static_cast<WORD>(RegisterClipboardFormatW(u"Embedded Object"));
  m_cfLinkSource = static_cast<WORD>(RegisterClipboardFormatW(u"Link Source"));
  m_cfObjectDescriptor = static_cast<WORD>(RegisterClipboardFormatW(u"Object Descriptor"));
  m_cfLinkSourceDescriptor = static_cast<WORD>(RegisterClipboardFormatW(u"Link Source Descriptor"));
}

// Builds one block holding the descriptor and, right behind it, the source name with its
// terminator. The caller owns the block. Null comes back for a null name or when no memory can be
// had.
HGLOBAL COleUtlDoc::MakeItemDescriptor(LPCOLESTR itemName) {
  if (!itemName) return nullptr;
  const std::u16string_view name(itemName);
  // The size counts the terminator: the name "ab" takes (2 + 1) * 2 = 6 bytes.
  const size_t nameBytes = (name.size() + 1) * sizeof(char16_t);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(OBJECTDESCRIPTOR) + nameBytes);
  auto* bytes = block ? static_cast<uint8_t*>(GlobalLock(block)) : nullptr;
  if (!bytes) {
    if (block) GlobalFree(block);
    return nullptr;
  }
  OBJECTDESCRIPTOR descriptor{};
  descriptor.cbSize = static_cast<ULONG>(sizeof descriptor + nameBytes);
  GetClassID(&descriptor.clsid);
  descriptor.dwDrawAspect = DVASPECT_CONTENT;
  descriptor.sizel = SIZEL{m_sizeExtent.cx, m_sizeExtent.cy};
  // The name is given as a byte offset from the start of the block, not as a pointer, so it stays
  // right wherever the block is locked.
  descriptor.dwSrcOfCopy = sizeof descriptor;
  std::memcpy(bytes, &descriptor, sizeof descriptor);
  // Copies the characters only, 4 of the 6 bytes for "ab". The last two are already zero from
  // GMEM_ZEROINIT and end the string.
  std::memcpy(bytes + sizeof descriptor, name.data(), nameBytes - sizeof(char16_t));
  GlobalUnlock(block);
  return block;
}

COleUtlDoc::~COleUtlDoc() {
  // The items are cut off first, so that a container still holding one can no longer reach the
  // document through it while the rest is torn down.
  RemoveServerItems();
  OnClose();
  KeepStorage(nullptr);
  AfxOleUnlockApp();
}

// Makes the embedded item on first use. The document remembers it until RemoveServerItems; when
// the hook answers null, the next call asks it again.
COleUtlServerItem* COleUtlDoc::GetEmbeddedItem() {
  if (!m_pEmbeddedItem) m_pEmbeddedItem = CreateServerItem();
  return m_pEmbeddedItem;
}

// One linked item in the list is enough; the embedded item alone does not make the document
// linked.
BOOL COleUtlDoc::IsLinked() const {
  for (POSITION p = GetStartServerItemPosition(); p;) {
    if (GetNextServerItem(p)->IsLinkedItem()) return TRUE;
  }
  return FALSE;
}

// GetNextServerItem moves the position on before OnUpdate runs, so the walk no longer depends on
// the item being told.
void COleUtlDoc::UpdateAllItems() {
  for (POSITION p = GetStartServerItemPosition(); p;) GetNextServerItem(p)->OnUpdate();
}

void COleUtlDoc::NotifySaved() {
  for (POSITION p = GetStartServerItemPosition(); p;) GetNextServerItem(p)->NotifySaved();
}

// The embedded item is passed over even if its name equals the one asked for, so an empty name
// does not find it. The item stays the document's: no reference is added for the caller.
COleUtlServerItem* COleUtlDoc::OnGetLinkedItem(const CString& itemName) {
  for (POSITION p = GetStartServerItemPosition(); p;) {
    COleUtlServerItem* item = GetNextServerItem(p);
    if (item->IsLinkedItem() && item->GetItemName() == itemName) return item;
  }
  return nullptr;
}

// Drops the earlier registration first, so the document has at most one. A null moniker therefore
// just ends the registration.
void COleUtlDoc::RegisterRunning(IMoniker* fullMoniker) {
  RevokeRunning();
  IRunningObjectTable* table = nullptr;
  if (!fullMoniker || FAILED(GetRunningObjectTable(0, &table))) return;
  // With flags 0 the table holds the object only weakly: being registered does not keep the
  // document alive, so the entry has to be revoked before the document goes. The destructor gets
  // there through OnClose and ReleaseSite.
  if (FAILED(table->Register(0, &m_xOleObject, fullMoniker, &m_dwRunningRegistration))) {
    // Zero stands for "not registered", which is what RevokeRunning tests.
    m_dwRunningRegistration = 0;
  }
}

void COleUtlDoc::RevokeRunning() {
  if (!m_dwRunningRegistration) return;
  const DWORD registration = m_dwRunningRegistration;
  // Cleared before the table is called, so a nested call finds nothing left to revoke.
  m_dwRunningRegistration = 0;
  IRunningObjectTable* table = nullptr;
  if (SUCCEEDED(GetRunningObjectTable(0, &table))) table->Revoke(registration);
}

// Asks the site for the object's full moniker without having one made for it. The reference
// belongs to the caller; null means no site or no moniker.
IMoniker* COleUtlDoc::GetFullMoniker() {
  IMoniker* moniker = nullptr;
  if (!m_pClientSite ||
      FAILED(m_pClientSite->GetMoniker(OLEGETMONIKER_ONLYIFTHERE, OLEWHICHMK_OBJFULL, &moniker))) {
    return nullptr;
  }
  return moniker;
}

// Answers the previous object so that a caller can put it back after a nested step. Neither
// pointer gains or loses a reference here.
COleUtlStepObject* COleUtlDoc::SetCurrentStepObject(COleUtlStepObject* object) {
  COleUtlStepObject* previous = m_pStepObject;
  m_pStepObject = object;
  return previous;
}

// Hands both parameters to the current step object and answers its result; E_FAIL when none is
// set.
HRESULT COleUtlDoc::RunBaseStepAndSave(WPARAM first, LPARAM second) {
  return m_pStepObject ? m_pStepObject->HandleStep(first, second) : E_FAIL;
}

HRESULT COleUtlDoc::QueryInPlaceSite(REFIID iid, void** object) {
  *object = nullptr;
  // The in-place site is first fetched by DoInPlaceActivate and kept through deactivation, so this
  // fails before the first activation and again after ReleaseSite.
  if (!m_pInPlaceSite) return E_FAIL;
  return m_pInPlaceSite->QueryInterface(iid, object);
}

// The connection point is made when a container first asks for it. FireEvent tests the pointer
// instead of calling this, so firing without a listener makes none.
com::ConnectionPoint& COleUtlDoc::EventPoint() {
  if (!m_eventPoint) {
    m_eventPoint = std::make_unique<com::ConnectionPoint>(GetEventIID(), &m_xConnPtContainer);
  }
  return *m_eventPoint;
}

void COleUtlDoc::ReleaseSite() {
  // The name came from the site: without it the document runs unnamed.
  RevokeRunning();
  if (m_pInPlaceSite) m_pInPlaceSite->Release();
  if (m_pCustomAmbient) m_pCustomAmbient->Release();
  if (m_pClientSite) m_pClientSite->Release();
  m_pInPlaceSite = nullptr;
  m_pCustomAmbient = nullptr;
  m_pClientSite = nullptr;
}

// Deactivates, deletes the views and lets the site go: the object no
// longer holds anything of its container.
void COleUtlDoc::RemoveServerItems() {
  while (!m_serverItems.IsEmpty()) {
    // RemoveHead shortens the list before the item is released, so the loop ends whatever the
    // release sets off.
    auto* item = static_cast<COleUtlServerItem*>(m_serverItems.RemoveHead());
    item->SetConnected(FALSE);
    // The link back is cut before the reference is dropped: an item a container still holds lives
    // on and must not point at a document that is going away.
    item->m_pDocument = nullptr;
    item->InternalRelease();
  }
  m_pEmbeddedItem = nullptr;
}

HRESULT COleUtlDoc::CloseControl() {
  OnClose();
  return S_OK;
}

// Runs for Close and again from the destructor. The second run finds a state below in-place
// active, an empty view list and null site pointers, and so changes nothing.
void COleUtlDoc::OnClose() {
  DoInPlaceDeactivate();
  while (!m_viewList.IsEmpty()) {
    auto* view = static_cast<COleUtlView*>(m_viewList.RemoveHead());
    // Cleared before the release, because a view that is destroyed leaves the list of the document
    // it still points to.
    view->m_pDocument = nullptr;
    view->InternalRelease();
  }
  // Comes after the deactivation, which still needs the in-place site to report to.
  ReleaseSite();
  m_nOleState = kOleStateNone;
}

// Climbs only the steps still missing: a loaded object first becomes in-place active, and each
// verb handed here but OLEIVERB_INPLACEACTIVATE goes on to UI active. A repeated verb on an object
// already in the wanted state does nothing and answers S_OK.
HRESULT COleUtlDoc::DoInPlaceActivate(LONG verb) {
  if (!m_pClientSite) return E_UNEXPECTED;
  if (m_nOleState < kOleStateInPlaceActive) {
    if (!m_pInPlaceSite && FAILED(m_pClientSite->QueryInterface(
                               IID_IOleInPlaceSite, reinterpret_cast<void**>(&m_pInPlaceSite)))) {
      return E_NOINTERFACE;
    }
    // S_FALSE is a success code that means the site refuses, hence the comparison with S_OK rather
    // than a FAILED test.
    if (m_pInPlaceSite->CanInPlaceActivate() != S_OK) return E_FAIL;
    HWND parent = nullptr;
    RECT pos{}, clip{};
    if (FAILED(m_pInPlaceSite->GetWindow(&parent)) ||
        FAILED(m_pInPlaceSite->GetWindowContext(&pos, &clip))) {
      return E_FAIL;
    }
    m_pInPlaceSite->OnInPlaceActivate();
    if (!m_pInPlaceSite) return E_UNEXPECTED;  // the container closed the object there
    // A document without views gets its edit view here; views left from an earlier activation are
    // used again.
    if (m_viewList.IsEmpty() && !CreateEditView()) return E_OUTOFMEMORY;
    for (POSITION p = GetFirstViewPosition(); p;) {
      COleUtlView* view = GetNextView(p);
      // Deactivation destroys the windows but keeps the view objects, so a new activation has to
      // make the windows anew. A view that already has one is left alone.
      if (!view->m_hWnd && !view->CreateViewWindow(parent, pos)) return E_FAIL;
    }
    // Set only once each view in the list has a window, so code that sees this state can count on
    // them.
    m_nOleState = kOleStateInPlaceActive;
  }
  if (verb != OLEIVERB_INPLACEACTIVATE && m_nOleState < kOleStateUIActive) {
    m_pInPlaceSite->OnUIActivate();
    // The container may deactivate or close the object while it hears of
    // the activation; the views are then not active.
    if (m_nOleState < kOleStateInPlaceActive) return E_UNEXPECTED;
    m_nOleState = kOleStateUIActive;
    for (POSITION p = GetFirstViewPosition(); p;) GetNextView(p)->OnActivateView(TRUE);
  }
  return S_OK;
}

// The state changes first: told, the site may deactivate or close the
// object itself.
void COleUtlDoc::DoUIDeactivate() {
  if (m_nOleState != kOleStateUIActive) return;
  m_nOleState = kOleStateInPlaceActive;
  for (POSITION p = GetFirstViewPosition(); p;) GetNextView(p)->OnActivateView(FALSE);
  // A view's step above may have closed the document, which leaves no site to tell. FALSE says
  // that no undo state is kept.
  if (m_pInPlaceSite) m_pInPlaceSite->OnUIDeactivate(FALSE);
}

void COleUtlDoc::DoInPlaceDeactivate() {
  if (m_nOleState < kOleStateInPlaceActive) return;
  if (m_nOleState == kOleStateUIActive) {
    DoUIDeactivate();
    // The site may have deactivated or closed the object: nothing is left
    // to do then.
    if (m_nOleState < kOleStateInPlaceActive) return;
  }
  // Only the windows go; the views stay in the list for the next activation until OnClose releases
  // them.
  for (POSITION p = GetFirstViewPosition(); p;) GetNextView(p)->DestroyWindow();
  // Lowered before the site is told, so that a deactivation asked for from inside that call
  // returns at once.
  m_nOleState = kOleStateLoaded;
  m_pInPlaceSite->OnInPlaceDeactivate();
}

// Builds one VARIANT for each character of paramTypes, which holds a variant type and perhaps the
// by-reference flag. The arguments must match these codes exactly, since a variable argument list
// carries no types of its own. Events fired while frozen or without a sink are dropped, not kept
// for later.
void COleUtlDoc::FireEvent(DISPID id, const char* paramTypes, ...) {
  if (m_nFreezeEvents > 0 || !m_eventPoint || m_eventPoint->ConnectionCount() == 0) return;
  std::vector<VARIANT> args;
  va_list ap;
  va_start(ap, paramTypes);
  for (const char* t = paramTypes; *t; ++t) {
    VARIANT v;
    VariantInit(&v);
    BYTE code = static_cast<BYTE>(*t);
    if (code & kVtsByRef) {
      // The flag bit is taken off to leave the plain type. The pointer stays the caller's: sinks
      // write through it, and VariantClear frees nothing behind a by-reference value.
      v.vt = static_cast<VARTYPE>(VT_BYREF | (code & ~kVtsByRef));
      v.byref = va_arg(ap, void*);
    } else {
      v.vt = code;
      switch (code) {
        case VT_I2:
          // Small integers arrive as int and float arrives as double through a variable argument
          // list, so they are read that way and narrowed.
          v.iVal = static_cast<SHORT>(va_arg(ap, int));
          break;
        case VT_I4:
          v.lVal = va_arg(ap, LONG);
          break;
        case VT_R4:
          v.fltVal = static_cast<float>(va_arg(ap, double));
          break;
        case VT_R8:
          v.dblVal = va_arg(ap, double);
          break;
        case VT_BSTR:
          // A copy of the text, which VariantClear frees after the sinks have run.
          v.bstrVal = SysAllocString(va_arg(ap, LPCOLESTR));
          break;
        case VT_DISPATCH:
          v.pdispVal = va_arg(ap, IDispatch*);
          // Balances the Release that VariantClear makes on an object argument.
          if (v.pdispVal) v.pdispVal->AddRef();
          break;
        case VT_ERROR:
          v.scode = va_arg(ap, SCODE);
          break;
        case VT_BOOL:
          v.boolVal = va_arg(ap, int) ? VARIANT_TRUE : VARIANT_FALSE;
          break;
        case VT_VARIANT:
          // VariantCopy clears its target first, so the target must hold a valid empty value by
          // then.
          v.vt = VT_EMPTY;
          VariantCopy(&v, va_arg(ap, const VARIANT*));
          break;
        default:
          v.vt = VT_EMPTY;
          break;
      }
    }
    args.push_back(v);
  }
  va_end(ap);
  // DISPPARAMS holds the arguments last first.
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  // Holds the control (a sink may release it while it runs) and the
  // arguments until every sink has run, also when a sink's exception
  // passes on to the firing code.
  struct EventHold {
    COleUtlDoc* doc;
    std::vector<VARIANT>& args;
    ~EventHold() {
      for (VARIANT& v : args) VariantClear(&v);
      doc->InternalRelease();
    }
  };
  // Taken before the hold is built, whose destructor gives the reference back.
  InternalAddRef();
  EventHold hold{this, reversed};
  m_eventPoint->FireEvent(id, &params);
}

// Reads a property of the container through the site's IDispatch and converts it to vt. The type
// of out must fit vt: BOOL for VT_BOOL, LONG for VT_I4, SHORT for VT_I2 and CString for VT_BSTR.
// On FALSE, out is left untouched, so callers can set a default beforehand.
BOOL COleUtlDoc::GetAmbientProperty(DISPID id, VARTYPE vt, void* out) {
  if (!m_pClientSite) return FALSE;
  IDispatch* ambients = nullptr;
  if (FAILED(m_pClientSite->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&ambients)))) {
    return FALSE;
  }
  VARIANT result, converted;
  VariantInit(&result);
  VariantInit(&converted);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  HRESULT hr =
      ambients->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr);
  ambients->Release();
  // Containers may answer in another type, such as a VT_I2 where VT_I4 is wanted; the conversion
  // evens this out or fails.
  if (SUCCEEDED(hr)) hr = VariantChangeType(&converted, &result, 0, vt);
  VariantClear(&result);
  if (FAILED(hr)) return FALSE;
  switch (vt) {
    case VT_BOOL:
      *static_cast<BOOL*>(out) = converted.boolVal ? TRUE : FALSE;
      break;
    case VT_I4:
      *static_cast<LONG*>(out) = converted.lVal;
      break;
    case VT_I2:
      *static_cast<SHORT*>(out) = converted.iVal;
      break;
    // The length comes from the BSTR itself, so a null one gives an empty string and embedded
    // zeros are kept.
    case VT_BSTR:
      *static_cast<CString*>(out) =
          CString(std::u16string_view(converted.bstrVal, SysStringLen(converted.bstrVal)));
      break;
    default:
      VariantClear(&converted);
      return FALSE;
  }
  VariantClear(&converted);
  return TRUE;
}

// A container that does not say counts as being in user mode.
BOOL COleUtlDoc::AmbientUserMode() {
  BOOL value = TRUE;
  return GetAmbientProperty(DISPID_AMBIENT_USERMODE, VT_BOOL, &value) ? value : TRUE;
}

BOOL COleUtlDoc::AmbientUIDead() {
  BOOL value = FALSE;
  return GetAmbientProperty(DISPID_AMBIENT_UIDEAD, VT_BOOL, &value) ? value : FALSE;
}

// A site without the property gets the system's window colour. The container's value may itself be
// an encoded OLE_COLOR rather than a plain RGB value.
OLE_COLOR COleUtlDoc::AmbientBackColor() {
  LONG value = 0;
  return GetAmbientProperty(DISPID_AMBIENT_BACKCOLOR, VT_I4, &value) ? static_cast<OLE_COLOR>(value)
                                                                     : GetSysColor(COLOR_WINDOW);
}

OLE_COLOR COleUtlDoc::AmbientForeColor() {
  LONG value = 0;
  return GetAmbientProperty(DISPID_AMBIENT_FORECOLOR, VT_I4, &value)
             ? static_cast<OLE_COLOR>(value)
             : GetSysColor(COLOR_WINDOWTEXT);
}

// The result is initialised before anything can fail, so the caller may clear it whatever the
// answer; on success the value is the caller's to clear.
BOOL COleUtlDoc::GetCustomAmbient(DISPID id, VARIANT* result) {
  VariantInit(result);
  if (!m_pCustomAmbient) return FALSE;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  HRESULT hr = m_pCustomAmbient->GetCustomAmbient(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none,
                                                  result, nullptr, nullptr);
  return SUCCEEDED(hr) ? TRUE : FALSE;
}

void COleUtlDoc::ThrowError(SCODE sc, LPCTSTR description) {
  AfxThrowOleDispatchExceptionScode(sc, description);
}

// Looks for the library's description by the instance handle of the document's own module and the
// library's identifier.
HRESULT COleUtlDoc::GetTypeLib(ITypeLib** lib) {
  const com::TypeLibDescription* description =
      com::FindModuleTypeLib(m_pModuleState->m_hCurrentInstanceHandle, GetTypeLibID());
  if (!description) return TYPE_E_LIBNOTREGISTERED;
  return com::CreateTypeLib(*description, lib);
}

// Takes over the exception: it is deleted here, and the caller must not touch it afterwards. A
// dispatch exception always gives DISP_E_EXCEPTION, and its details go to info only when info is
// given; the strings there are then the caller's to free.
HRESULT OleUtlExceptionToExcepInfo(CException* e, EXCEPINFO* info) {
  HRESULT hr = COleException::Process(e);
  if (e->IsKindOf(RUNTIME_CLASS(COleDispatchException))) {
    auto* d = static_cast<COleDispatchException*>(e);
    hr = DISP_E_EXCEPTION;
    if (info) {
      *info = EXCEPINFO{};
      info->wCode = d->m_wCode;
      info->scode = d->m_scError;
      info->dwHelpContext = d->m_dwHelpContext;
      info->bstrDescription = SysAllocString(d->m_strDescription);
      info->bstrSource = SysAllocString(d->m_strSource);
    }
  }
  e->Delete();
  return hr;
}

// IOleObject.
IMPLEMENT_INTERFACE_PART_UNKNOWN(COleUtlDoc, OleObject)

HRESULT COleUtlDoc::XOleObject::SetClientSite(IOleClientSite* site) {
  METHOD_PROLOGUE(COleUtlDoc, OleObject)
  AFX_MANAGE_STATE(pThis->m_pModuleState);
  // Referenced before the old site is released: when the container sets the same site again, the
  // release could otherwise drop its last reference.
  if (site) site->AddRef();
  pThis->ReleaseSite();
  pThis->m_pClientSite = site;
  pThis->m_nOleState = site ? kOleStateLoaded : kOleStateNone;
  if (!site) return S_OK;
  // The result is not checked because the interface is optional: without it the pointer stays null
  // and GetCustomAmbient answers FALSE.
  site->QueryInterface(IID_IBwCustomAmbient, reinterpret_cast<void**>(&pThis->m_pCustomAmbient));
  try {
    // Called with the site, the state and the custom ambient in place, so the hook can already
    // read ambient properties.
    pThis->OnSetClientSite();
  } catch (CException* e) {
    return OleUtlExceptionToExcepInfo(e, nullptr);
  }
  return S_OK;
}

HRESULT COleUtlDoc::XOleObject::GetClientSite(IOleClientSite** site) {
  METHOD_PROLOGUE(COleUtlDoc, OleObject)
  if (!site) return E_POINTER;
  *site = pThis->m_pClientSite;
  if (*site) (*site)->AddRef();
  return S_OK;
}

HRESULT COleUtlDoc::XOleObject::SetHostNames(LPCOLESTR, LPCOLESTR) { return S_OK; }

// The full moniker is the one given, or for another kind the one the site
// names in full now.
HRESULT COleUtlDoc::XOleObject::SetMoniker(DWORD which, IMoniker* moniker) {
  METHOD_PROLOGUE(COleUtlDoc, OleObject)
  if (!pThis->m_pClientSite) return E_UNEXPECTED;
  // Only this kind carries the full name. A container or relative moniker alone does not name the
  // object, so the site is asked instead.
  if (which == OLEWHICHMK_OBJFULL) {
    pThis->RegisterRunning(moniker);
    return S_OK;
  }
  IMoniker* full = pThis->GetFullMoniker();
  // May be null when the site has no full moniker; the old registration is then just revoked.
  pThis->RegisterRunning(full);
  if (full) full->Release();
  return S_OK;
}

HRESULT COleUtlDoc::XOleObject::Close(DWORD) {
  METHOD_PROLOGUE(COleUtlDoc, OleObject)
  AFX_MANAGE_STATE(pThis->m_pModuleState);
  pThis->InternalAddRef();  // the site's release may be the container's last hold
  const HRESULT hr = pThis->CloseControl();
  pThis->InternalRelease();
  return hr;
}

HRESULT COleUtlDoc::XOleObject::DoVerb(LONG verb, MSG*, IOleClientSite*, LONG, HWND, LPCRECT) {
  METHOD_PROLOGUE(COleUtlDoc, OleObject)
  AFX_MANAGE_STATE(pThis->m_pModuleState);
  HRESULT hr = S_OK;
  pThis->InternalAddRef();  // the container may let the object go during the verb
  try {
    switch (verb) {
      case OLEIVERB_PRIMARY:
      case OLEIVERB_SHOW:
      case OLEIVERB_UIACTIVATE:
      case OLEIVERB_INPLACEACTIVATE:
        hr = pThis->DoInPlaceActivate(verb);
        break;
      case OLEIVERB_HIDE:
        // Hiding takes the object all the way back to loaded, windows included.
        pThis->DoInPlaceDeactivate();
        break;
      default:
        // A success code: a caller testing with FAILED does not see that the verb was unknown.
        hr = OLEOBJ_S_INVALIDVERB;
        break;
    }
  } catch (CException* e) {
    hr = OleUtlExceptionToExcepInfo(e, nullptr);
  }
  pThis->InternalRelease();
  return hr;
}

HRESULT COleUtlDoc::XOleObject::GetUserClassID(CLSID* clsid) {
  METHOD_PROLOGUE(COleUtlDoc, OleObject)
  if (!clsid) return E_POINTER;
  *clsid = pThis->GetClassID();
  return S_OK;
}

HRESULT COleUtlDoc::SetExtent(DWORD aspect, SIZE* size) {
  if (aspect != DVASPECT_CONTENT) return E_FAIL;
  // Stored before the hook runs, so the hook and anything it calls read the new extent.
  // MakeItemDescriptor and GetExtent report the same value.
  m_sizeExtent = *size;
  OnSetExtent(*size);
  return S_OK;
}

HRESULT COleUtlDoc::GetExtent(DWORD aspect, SIZE* size) {
  if (aspect != DVASPECT_CONTENT) return E_FAIL;
  *size = m_sizeExtent;
  return S_OK;
}

HRESULT COleUtlDoc::XOleObject::SetExtent(DWORD aspect, SIZE* size) {
  METHOD_PROLOGUE(COleUtlDoc, OleObject)
  AFX_MANAGE_STATE(pThis->m_pModuleState);
  if (!size) return E_POINTER;
  try {
    // An exception must not leave a COM method, so it is turned into a result code at this border.
    return pThis->SetExtent(aspect, size);
  } catch (CException* e) {
    return OleUtlExceptionToExcepInfo(e, nullptr);
  }
}

HRESULT COleUtlDoc::XOleObject::GetExtent(DWORD aspect, SIZE* size) {
  METHOD_PROLOGUE(COleUtlDoc, OleObject)
  AFX_MANAGE_STATE(pThis->m_pModuleState);
  if (!size) return E_POINTER;
  try {
    return pThis->GetExtent(aspect, size);
  } catch (CException* e) {
    return OleUtlExceptionToExcepInfo(e, nullptr);
  }
}

HRESULT COleUtlDoc::XOleObject::GetMiscStatus(DWORD, DWORD* status) {
  METHOD_PROLOGUE(COleUtlDoc, OleObject)
  if (!status) return E_POINTER;
  *status = pThis->GetMiscStatus();
  return S_OK;
}

// IOleInPlaceObject.
IMPLEMENT_INTERFACE_PART_UNKNOWN(COleUtlDoc, OleInPlaceObject)

HRESULT COleUtlDoc::XOleInPlaceObject::GetWindow(HWND* hwnd) {
  METHOD_PROLOGUE(COleUtlDoc, OleInPlaceObject)
  if (!hwnd) return E_POINTER;
  // The first view stands for the whole object; E_FAIL when there is no view or its window is not
  // made yet.
  POSITION p = pThis->GetFirstViewPosition();
  *hwnd = p ? pThis->GetNextView(p)->m_hWnd : nullptr;
  return *hwnd ? S_OK : E_FAIL;
}

HRESULT COleUtlDoc::XOleInPlaceObject::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

HRESULT COleUtlDoc::XOleInPlaceObject::InPlaceDeactivate() {
  METHOD_PROLOGUE(COleUtlDoc, OleInPlaceObject)
  AFX_MANAGE_STATE(pThis->m_pModuleState);
  pThis->DoInPlaceDeactivate();
  return S_OK;
}

HRESULT COleUtlDoc::XOleInPlaceObject::UIDeactivate() {
  METHOD_PROLOGUE(COleUtlDoc, OleInPlaceObject)
  AFX_MANAGE_STATE(pThis->m_pModuleState);
  pThis->DoUIDeactivate();
  return S_OK;
}

// Gives each view that has a window the same rectangle, turned from edges into position and size:
// left 10, top 20, right 110, bottom 70 becomes 100 by 50 at (10, 20). The clip rectangle is not
// used.
HRESULT COleUtlDoc::OnPositionRects(LPCRECT position, LPCRECT) {
  for (POSITION p = GetFirstViewPosition(); p;) {
    COleUtlView* view = GetNextView(p);
    if (view->m_hWnd) {
      view->MoveWindow(position->left, position->top, position->right - position->left,
                       position->bottom - position->top);
    }
  }
  return S_OK;
}

HRESULT COleUtlDoc::XOleInPlaceObject::SetObjectRects(LPCRECT posRect, LPCRECT clipRect) {
  METHOD_PROLOGUE(COleUtlDoc, OleInPlaceObject)
  AFX_MANAGE_STATE(pThis->m_pModuleState);
  if (!posRect) return E_POINTER;
  try {
    return pThis->OnPositionRects(posRect, clipRect);
  } catch (CException* e) {
    return OleUtlExceptionToExcepInfo(e, nullptr);
  }
}

// IOleControl.
IMPLEMENT_INTERFACE_PART_UNKNOWN(COleUtlDoc, OleControl)

HRESULT COleUtlDoc::XOleControl::OnAmbientPropertyChange(DISPID id) {
  METHOD_PROLOGUE(COleUtlDoc, OleControl)
  AFX_MANAGE_STATE(pThis->m_pModuleState);
  try {
    pThis->OnAmbientPropertyChange(id);
  } catch (CException* e) {
    return OleUtlExceptionToExcepInfo(e, nullptr);
  }
  return S_OK;
}

// Freezes are counted: after two freezes, one thaw still leaves events off. A thaw without a
// freeze leaves the count at 0.
HRESULT COleUtlDoc::XOleControl::FreezeEvents(BOOL freeze) {
  METHOD_PROLOGUE(COleUtlDoc, OleControl)
  if (freeze)
    ++pThis->m_nFreezeEvents;
  else if (pThis->m_nFreezeEvents > 0)
    --pThis->m_nFreezeEvents;
  return S_OK;
}

// IProvideClassInfo.
IMPLEMENT_INTERFACE_PART_UNKNOWN(COleUtlDoc, ProvideClassInfo)

HRESULT COleUtlDoc::XProvideClassInfo::GetClassInfo(ITypeInfo** info) {
  METHOD_PROLOGUE(COleUtlDoc, ProvideClassInfo)
  AFX_MANAGE_STATE(pThis->m_pModuleState);
  if (!info) return E_POINTER;
  *info = nullptr;
  ITypeLib* lib = nullptr;
  HRESULT hr = pThis->GetTypeLib(&lib);
  if (FAILED(hr)) return hr;
  // The library is needed only for the lookup; the type information found carries its own
  // reference for the caller.
  hr = lib->GetTypeInfoOfGuid(pThis->GetClassID(), info);
  lib->Release();
  return hr;
}

// IConnectionPointContainer.
IMPLEMENT_INTERFACE_PART_UNKNOWN(COleUtlDoc, ConnPtContainer)

HRESULT COleUtlDoc::XConnPtContainer::EnumConnectionPoints(IEnumConnectionPoints** points) {
  METHOD_PROLOGUE(COleUtlDoc, ConnPtContainer)
  com::ConnectionPoint* const all[] = {&pThis->EventPoint()};
  return com::EnumConnectionPointsOf(all, points);
}

HRESULT COleUtlDoc::XConnPtContainer::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  METHOD_PROLOGUE(COleUtlDoc, ConnPtContainer)
  com::ConnectionPoint* const all[] = {&pThis->EventPoint()};
  return com::FindConnectionPointIn(all, iid, point);
}

// IBwContainerNotify.
IMPLEMENT_INTERFACE_PART_UNKNOWN(COleUtlDoc, ContainerNotify)

HRESULT COleUtlDoc::XContainerNotify::OnContainerNotify(LONG kind) {
  METHOD_PROLOGUE(COleUtlDoc, ContainerNotify)
  AFX_MANAGE_STATE(pThis->m_pModuleState);
  try {
    pThis->OnContainerNotify(kind);
  } catch (CException* e) {
    return OleUtlExceptionToExcepInfo(e, nullptr);
  }
  return S_OK;
}

HRESULT COleUtlDoc::XContainerNotify::QueryContainerState(LONG, LONG, LONG*) { return S_FALSE; }

HRESULT COleUtlDoc::XContainerNotify::UpdateContainerState(LONG, LONG, LONG, LONG, LONG, LONG, LONG,
                                                           LONG) {
  return S_OK;
}

POSITION OleUtlGetFirstViewPosition(const COleUtlDoc* document) {
  return document ? document->GetFirstViewPosition() : nullptr;
}

// Answers the view at the position and moves the position on to the next; null, with the position
// unchanged, at the end of a walk or without a document.
COleUtlView* OleUtlGetNextView(const COleUtlDoc* document, POSITION& position) {
  if (!document || !position) return nullptr;
  return document->GetNextView(position);
}

// IOleItemContainer: the link item of an item name.
IMPLEMENT_INTERFACE_PART_UNKNOWN(COleUtlDoc, ItemContainer)

HRESULT COleUtlDoc::XItemContainer::GetObject(LPOLESTR item, DWORD, IBindCtx*, REFIID iid,
                                              void** object) {
  METHOD_PROLOGUE(COleUtlDoc, ItemContainer)
  AFX_MANAGE_STATE(pThis->m_pModuleState);
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!item) return E_INVALIDARG;
  COleUtlServerItem* found = nullptr;
  try {
    found = pThis->OnGetLinkedItem(CString(std::u16string_view(item)));
  } catch (CException* e) {
    return OleUtlExceptionToExcepInfo(e, nullptr);
  }
  // An unknown name gets the moniker error that tells the binding caller there is no such object.
  if (!found) return MK_E_NOOBJECT;
  // The query adds the reference the caller receives; the item itself stays in the document's
  // list.
  return found->ExternalQueryInterface(&iid, object);
}
