/*
 * Run-time class information: a CRuntimeClass points to its base, and IsKindOf and IsDerivedFrom
 * walk that chain. AFX_CLASSINIT objects link classes into a module state's list, which FromName
 * searches so that objects can be created by class name.
 */
#include "zidu/Object.h"

#include <cstring>

const CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

BOOL CObject::IsKindOf(const CRuntimeClass* cls) const {
  return GetRuntimeClass()->IsDerivedFrom(cls);
}

CObject* CRuntimeClass::CreateObject() const {
  return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  // The walk starts at this, so a class counts as derived from itself.
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass) {
    if (c == base) return TRUE;
  }
  return FALSE;
}

const CRuntimeClass* CRuntimeClass::FromName(LPCSTR className) {
  if (!className) return nullptr;
  // Only the current module state's list is searched; of two equal names the one linked last wins,
  // as the constructor links at the front.
  for (const AFX_CLASSINIT* entry = AfxGetModuleState()->m_pClassInitFirst; entry;
       entry = entry->m_pNext) {
    if (std::strcmp(entry->m_pClass->m_lpszClassName, className) == 0) return entry->m_pClass;
  }
  return nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCSTR className) {
  const CRuntimeClass* cls = FromName(className);
  return cls ? cls->CreateObject() : nullptr;
}

AFX_CLASSINIT::AFX_CLASSINIT(const CRuntimeClass* cls, AFX_MODULE_STATE* state)
    : m_pClass(cls), m_pModuleState(state) {
  if (!cls || !state) return;
  m_pNext = state->m_pClassInitFirst;
  state->m_pClassInitFirst = this;
}

AFX_CLASSINIT::~AFX_CLASSINIT() {
  if (!m_pModuleState) return;
  // Walking the links rather than the entries lets the head be unlinked like any other entry.
  for (AFX_CLASSINIT** link = &m_pModuleState->m_pClassInitFirst; *link; link = &(*link)->m_pNext) {
    if (*link == this) {
      *link = m_pNext;
      break;
    }
  }
}
