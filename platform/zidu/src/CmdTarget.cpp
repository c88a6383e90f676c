#include "zidu/CmdTarget.h"

#include <new>

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

namespace {
const AFX_INTERFACEMAP_ENTRY kNoEntries[] = {{nullptr, 0}};
}

const AFX_INTERFACEMAP CCmdTarget::interfaceMap = {nullptr, kNoEntries};

namespace {
const AFX_EVENTSINKMAP_ENTRY kNoSinkEntries[] = {{0, 0, nullptr}};
}

const AFX_EVENTSINKMAP* CCmdTarget::GetThisEventSinkMap() {
  static const AFX_EVENTSINKMAP map = {nullptr, kNoSinkEntries};
  return &map;
}

const AFX_EVENTSINKMAP* CCmdTarget::GetEventSinkMap() const { return GetThisEventSinkMap(); }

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
  if (m_dwRef == 0) return 0;
  LONG left = --m_dwRef;
  if (left == 0) {
    AFX_MANAGE_STATE(m_pModuleState);
    OnFinalRelease();
  }
  return static_cast<DWORD>(left);
}

void CCmdTarget::OnFinalRelease() { delete this; }

LPUNKNOWN CCmdTarget::GetInterface(const void* iid) {
  const IID& wanted = *static_cast<const IID*>(iid);
  bool wantsUnknown = wanted == IID_IUnknown;
  for (const AFX_INTERFACEMAP* map = GetInterfaceMap(); map; map = map->pBaseMap) {
    for (const AFX_INTERFACEMAP_ENTRY* e = map->pEntry; e->piid; ++e) {
      // IUnknown is the first interface part of the most derived map.
      if (wantsUnknown || *e->piid == wanted) {
        return reinterpret_cast<LPUNKNOWN>(reinterpret_cast<BYTE*>(this) + e->nOffset);
      }
    }
  }
  return wantsUnknown ? &m_xUnknown : nullptr;
}

DWORD CCmdTarget::InternalQueryInterface(const void* iid, LPVOID* object) {
  LPUNKNOWN found = GetInterface(iid);
  *object = found;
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
