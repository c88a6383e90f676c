/*
 * Gives objects COM identity, reference counting, automation and control-event routing, driven by
 * static tables that chain from a derived class to its base. The embedded IUnknown and IDispatch
 * parts hold no state of their own: each call works back to the owning object and goes on there.
 * Queries search the hook, then the interface maps, then the embedded parts, and a successful one
 * leaves a reference the caller must release. Automation calls are resolved through the owner's
 * dispatch map, while events reach handlers through the event-sink maps. When the count falls to
 * zero, the object ends under the module state it was constructed with.
 */
#include "zidu/CmdTarget.h"

#include <new>

#include "com/DispatchMap.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {
// The null piid ends the entry walk in GetInterface, so a map without interfaces still needs this
// one entry.
const AFX_INTERFACEMAP_ENTRY kNoEntries[] = {{nullptr, 0}};
}

const AFX_INTERFACEMAP CCmdTarget::interfaceMap = {nullptr, kNoEntries};

namespace {
const AFX_EVENTSINKMAP_ENTRY kNoSinkEntries[] = {{0, 0, nullptr}};
}

const AFX_EVENTSINKMAP* CCmdTarget::GetThisEventSinkMap() {
  // The null base function marks the root of the chain, where OnCmdMsg stops climbing.
  static const AFX_EVENTSINKMAP map = {nullptr, kNoSinkEntries};
  return &map;
}

const AFX_EVENTSINKMAP* CCmdTarget::GetEventSinkMap() const { return GetThisEventSinkMap(); }

// Maps are searched from the most derived class upward, and the first entry matching both control
// id and dispid settles the event. Its result is returned as it is, so a handler answering FALSE
// does not make the search go on to a base class.
BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
  if (code != CN_EVENT || !extra) return FALSE;
  auto* event = static_cast<AFX_EVENT*>(extra);
  if (event->m_eventKind != 0) return FALSE;
  for (const AFX_EVENTSINKMAP* map = GetEventSinkMap(); map;
       map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_EVENTSINKMAP_ENTRY* e = map->lpEntries; e->pfn; ++e) {
      if (e->nCtrlId != id || e->dispid != event->m_dispid) continue;
      // A handler only asks whether the caller may go on with the entry.
      if (handlerInfo) return TRUE;
      return e->pfn(this, event->m_pDispParams);
    }
  }
  return FALSE;
}

const AFX_INTERFACEMAP* CCmdTarget::GetInterfaceMap() const { return &interfaceMap; }

CCmdTarget::CCmdTarget() : m_pModuleState(AfxGetModuleState()) {}
CCmdTarget::~CCmdTarget() = default;

DWORD CCmdTarget::InternalAddRef() { return static_cast<DWORD>(++m_dwRef); }

DWORD CCmdTarget::InternalRelease() {
  // A release at zero changes nothing, so OnFinalRelease cannot run again through a count of -1.
  if (m_dwRef == 0) return 0;
  LONG left = --m_dwRef;
  if (left == 0) {
    AFX_MANAGE_STATE(m_pModuleState);
    OnFinalRelease();
  }
  // The object may already be deleted here, so the answer comes from the local copy and not from
  // m_dwRef.
  return static_cast<DWORD>(left);
}

// This default needs an object made with new; one with another lifetime has to override it.
void CCmdTarget::OnFinalRelease() { delete this; }

// Adds no reference; InternalQueryInterface does that.
LPUNKNOWN CCmdTarget::GetInterface(const void* iid) {
  const IID& wanted = *static_cast<const IID*>(iid);
  bool wantsUnknown = wanted == IID_IUnknown;
  if (LPUNKNOWN hooked = GetInterfaceHook(iid)) return hooked;
  for (const AFX_INTERFACEMAP* map = GetInterfaceMap(); map; map = map->pBaseMap) {
    for (const AFX_INTERFACEMAP_ENTRY* e = map->pEntry; e->piid; ++e) {
      // IUnknown is the first interface part of the most derived map.
      if (wantsUnknown || *e->piid == wanted) {
        // nOffset counts bytes from the CCmdTarget base: with the object at 1000 and an offset of
        // 24, the interface is at 1024.
        return reinterpret_cast<LPUNKNOWN>(reinterpret_cast<BYTE*>(this) + e->nOffset);
      }
    }
  }
  // Reached for IUnknown only when no map in the chain has an entry.
  if (wantsUnknown) return &m_xUnknown;
  if (m_bAutomation && wanted == IID_IDispatch) return &m_xDispatch;
  return nullptr;
}

DWORD CCmdTarget::InternalQueryInterface(const void* iid, LPVOID* object) {
  // An interface of the hook may belong to another object: the reference
  // goes to the interface itself, so that its Release balances it.
  if (LPUNKNOWN hooked = GetInterfaceHook(iid)) {
    hooked->AddRef();
    *object = hooked;
    return S_OK;
  }
  LPUNKNOWN found = GetInterface(iid);
  *object = found;
  // The caller's pointer has already been set to null at this point.
  if (!found) return static_cast<DWORD>(E_NOINTERFACE);
  InternalAddRef();
  return S_OK;
}

HRESULT CCmdTarget::ExternalQueryInterface(const void* iid, LPVOID* object) {
  if (!object) return E_POINTER;
  return static_cast<HRESULT>(InternalQueryInterface(iid, object));
}

namespace {
// m_xUnknown is an ordinary member: its owner lies at a fixed offset.
template <typename Part>
CCmdTarget* OwnerOf(Part* part, size_t offset) {
  return reinterpret_cast<CCmdTarget*>(reinterpret_cast<BYTE*>(part) - offset);
}
}  // namespace

HRESULT CCmdTarget::XUnknown::QueryInterface(REFIID iid, void** object) {
  return OwnerOf(this, offsetof(CCmdTarget, m_xUnknown))->ExternalQueryInterface(&iid, object);
}
ULONG CCmdTarget::XUnknown::AddRef() {
  return OwnerOf(this, offsetof(CCmdTarget, m_xUnknown))->ExternalAddRef();
}
ULONG CCmdTarget::XUnknown::Release() {
  return OwnerOf(this, offsetof(CCmdTarget, m_xUnknown))->ExternalRelease();
}

LPDISPATCH CCmdTarget::GetIDispatch(BOOL addRef) {
  if (!m_bAutomation) return nullptr;
  if (addRef) ExternalAddRef();
  return &m_xDispatch;
}

// Answers null for a null pointer or a foreign interface, and adds no reference.
CCmdTarget* CCmdTarget::FromIDispatch(LPDISPATCH dispatch) {
  // Ours when the interface is the interface part of a CCmdTarget.
  auto* part = dynamic_cast<XDispatch*>(dispatch);
  return part ? OwnerOf(part, offsetof(CCmdTarget, m_xDispatch)) : nullptr;
}

HRESULT CCmdTarget::XDispatch::QueryInterface(REFIID iid, void** object) {
  return OwnerOf(this, offsetof(CCmdTarget, m_xDispatch))->ExternalQueryInterface(&iid, object);
}
ULONG CCmdTarget::XDispatch::AddRef() {
  return OwnerOf(this, offsetof(CCmdTarget, m_xDispatch))->ExternalAddRef();
}
ULONG CCmdTarget::XDispatch::Release() {
  return OwnerOf(this, offsetof(CCmdTarget, m_xDispatch))->ExternalRelease();
}
HRESULT CCmdTarget::XDispatch::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}
HRESULT CCmdTarget::XDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}
HRESULT CCmdTarget::XDispatch::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID,
                                             DISPID* ids) {
  CCmdTarget* owner = OwnerOf(this, offsetof(CCmdTarget, m_xDispatch));
  const com::DispatchMap* map = owner->GetDispatchMap();
  if (!map) return DISP_E_UNKNOWNNAME;
  return com::DispatchGetIDsOfNames(*map, iid, names, count, ids);
}
HRESULT CCmdTarget::XDispatch::Invoke(DISPID id, REFIID iid, LCID, WORD flags, DISPPARAMS* params,
                                      VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) {
  CCmdTarget* owner = OwnerOf(this, offsetof(CCmdTarget, m_xDispatch));
  const com::DispatchMap* map = owner->GetDispatchMap();
  if (!map) return DISP_E_MEMBERNOTFOUND;
  // The object stays alive for the call even when a member releases it.
  owner->ExternalAddRef();
  HRESULT hr = com::DispatchInvoke(*map, owner, id, iid, flags, params, result, excepInfo, argErr);
  // If a member dropped the last other reference, the object can end here, so owner is not used
  // afterwards and hr is kept in a local.
  owner->ExternalRelease();
  return hr;
}
