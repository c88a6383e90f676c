// CCmdTarget: the class library's base of COM objects. It keeps the object's
// reference count (the framework's external reference counting) and answers
// QueryInterface from interface maps: each class lists the interfaces it
// implements, each by identifier and the offset of the embedded interface
// part that implements it; a derived class's map is searched before its
// base's.
//
//   class CThing : public CCmdTarget {
//     BEGIN_INTERFACE_PART(Thing, IThing)
//       HRESULT DoIt() override;
//     END_INTERFACE_PART(Thing)
//     DECLARE_INTERFACE_MAP()
//   };
//   BEGIN_INTERFACE_MAP(CThing, CCmdTarget)
//     INTERFACE_PART(CThing, IID_IThing, Thing)
//   END_INTERFACE_MAP()
//   HRESULT CThing::XThing::DoIt() { METHOD_PROLOGUE(CThing, Thing) ... pThis ... }
//
// A class without entries answers IUnknown alone.
//
// Automation: an object that called EnableAutomation also answers IDispatch
// from its dispatch map (GetDispatchMap, see com/DispatchMap.h; the
// entries' thunks receive the object as a CCmdTarget*). The class library's
// maps number their members from 1 in map order: a map lists its entries
// with the ids 1, 2, 3, ...
#pragma once

#include <cstddef>

#include "com/Dispatch.h"
#include "com/Unknown.h"
#include "zidu/ModuleState.h"
#include "zidu/Object.h"

class CCmdTarget;

// The notification code of a control's event routed through OnCmdMsg; the
// extra data is the AFX_EVENT.
inline constexpr int CN_EVENT = -2;

// One event of a control: kind 0 (a fired event), its dispatch id and its
// arguments (last first, as an automation call has them).
struct AFX_EVENT {
  int m_eventKind = 0;
  DISPID m_dispid = 0;
  DISPPARAMS* m_pDispParams = nullptr;
  EXCEPINFO* m_pExcepInfo = nullptr;
  VARIANT* m_pResult = nullptr;
  HRESULT m_hResult = S_OK;
};

// An entry of an event-sink map: the handler of one event of one control.
// The handler gets the event's arguments (last first) and answers whether
// it handled the event; it may change by-reference arguments.
struct AFX_EVENTSINKMAP_ENTRY {
  UINT nCtrlId;
  DISPID dispid;
  BOOL (*pfn)(CCmdTarget* target, DISPPARAMS* params);
};

struct AFX_EVENTSINKMAP {
  const AFX_EVENTSINKMAP* (*pfnGetBaseMap)();
  const AFX_EVENTSINKMAP_ENTRY* lpEntries;  // ends with a null pfn
};
namespace com {
struct DispatchMap;
}

struct AFX_INTERFACEMAP_ENTRY {
  const IID* piid;
  size_t nOffset;
};

struct AFX_INTERFACEMAP {
  const AFX_INTERFACEMAP* pBaseMap;
  const AFX_INTERFACEMAP_ENTRY* pEntry;  // ends with a null piid
};

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  CCmdTarget();
  ~CCmdTarget() override;

  // The framework's reference counting. The count starts at 1 (the creator's
  // reference); the release that brings it to 0 calls OnFinalRelease.
  DWORD InternalAddRef();
  DWORD InternalRelease();
  DWORD InternalQueryInterface(const void* iid, LPVOID* object);
  DWORD ExternalAddRef() { return InternalAddRef(); }
  DWORD ExternalRelease() { return InternalRelease(); }
  HRESULT ExternalQueryInterface(const void* iid, LPVOID* object);

  // The interface part for iid, without a reference; null when none.
  LPUNKNOWN GetInterface(const void* iid);

  // Routes a command or notification to the object's maps; for CN_EVENT
  // the extra data is an AFX_EVENT, handed to the event-sink map's entry
  // of the control id and dispatch id. TRUE when a handler took it.
  virtual BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo);
  // Makes the object answer IDispatch (called by an automation class's
  // constructor).
  void EnableAutomation() { m_bAutomation = true; }
  bool IsAutomationEnabled() const { return m_bAutomation; }
  // The object's IDispatch, with a reference added when addRef is TRUE;
  // null when automation is not enabled.
  LPDISPATCH GetIDispatch(BOOL addRef);
  // The object behind an IDispatch of ours, or null for any other.
  static CCmdTarget* FromIDispatch(LPDISPATCH dispatch);

  // Deletes the object. Runs under the module state the object was made in,
  // whoever releases it last, so that a module's object count follows its
  // own objects.
  virtual void OnFinalRelease();

  LONG m_dwRef = 1;
  AFX_MODULE_STATE* m_pModuleState;

 protected:
  static const AFX_INTERFACEMAP interfaceMap;
  virtual const AFX_INTERFACEMAP* GetInterfaceMap() const;
  static const AFX_EVENTSINKMAP* GetThisEventSinkMap();
  virtual const AFX_EVENTSINKMAP* GetEventSinkMap() const;
  // Asked first by GetInterface: an interface the object answers before
  // its maps (null: look in the maps). It may be another object's part:
  // QueryInterface adds its reference through the interface itself.
  virtual LPUNKNOWN GetInterfaceHook(const void* iid) { return nullptr; }
  // The members automation clients reach; null: none.
  virtual const com::DispatchMap* GetDispatchMap() const { return nullptr; }

 private:
  // IDispatch over the dispatch map.
  struct XDispatch : IDispatch {
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetTypeInfoCount(UINT* count) override;
    HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
    HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) override;
  } m_xDispatch;
  bool m_bAutomation = false;

  // Answers IUnknown for a class whose maps have no entries.
  struct XUnknown : IUnknown {
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    ULONG Release() override;
  } m_xUnknown;
};

// The events of child controls a class handles:
//
//   BEGIN_EVENTSINK_MAP(CMyDialog, CWnd)
//     ON_EVENT(CMyDialog, 101, -600, OnListClick)  // BOOL OnListClick(DISPPARAMS*)
//   END_EVENTSINK_MAP()
#define DECLARE_EVENTSINK_MAP()                             \
 protected:                                                 \
  static const AFX_EVENTSINKMAP* GetThisEventSinkMap();     \
  const AFX_EVENTSINKMAP* GetEventSinkMap() const override; \
                                                            \
 public:

#define BEGIN_EVENTSINK_MAP(theClass, baseClass)                                              \
  const AFX_EVENTSINKMAP* theClass::GetEventSinkMap() const { return GetThisEventSinkMap(); } \
  const AFX_EVENTSINKMAP* theClass::GetThisEventSinkMap() {                                   \
    using TheBaseClass = baseClass;                                                           \
    static const AFX_EVENTSINKMAP_ENTRY _sinkEntries[] = {
#define ON_EVENT(theClass, id, dispid, handler)        \
  {static_cast<UINT>(id), static_cast<DISPID>(dispid), \
   [](CCmdTarget* t, DISPPARAMS* p) -> BOOL { return static_cast<theClass*>(t)->handler(p); }},
#define END_EVENTSINK_MAP()                                                                       \
  { 0, 0, nullptr }                                                                               \
  }                                                                                               \
  ;                                                                                               \
  static const AFX_EVENTSINKMAP sinkMap = {&TheBaseClass::GetThisEventSinkMap, &_sinkEntries[0]}; \
  return &sinkMap;                                                                                \
  }

#define DECLARE_INTERFACE_MAP()                             \
 protected:                                                 \
  static const AFX_INTERFACEMAP_ENTRY _interfaceEntries[];  \
  static const AFX_INTERFACEMAP interfaceMap;               \
  const AFX_INTERFACEMAP* GetInterfaceMap() const override; \
                                                            \
 public:

#define BEGIN_INTERFACE_MAP(theClass, baseClass)                                                \
  const AFX_INTERFACEMAP* theClass::GetInterfaceMap() const { return &theClass::interfaceMap; } \
  const AFX_INTERFACEMAP theClass::interfaceMap = {&baseClass::interfaceMap,                    \
                                                   &theClass::_interfaceEntries[0]};            \
  const AFX_INTERFACEMAP_ENTRY theClass::_interfaceEntries[] = {
#define INTERFACE_PART(theClass, iid, localClass) {&(iid), offsetof(theClass, m_x##localClass)},

#define END_INTERFACE_MAP() \
  { nullptr, 0 }            \
  }                         \
  ;

// An embedded interface part; its IUnknown methods delegate to the owner.
#define BEGIN_INTERFACE_PART(localClass, baseInterface)         \
 public:                                                        \
  class X##localClass : public baseInterface {                  \
   public:                                                      \
    HRESULT QueryInterface(REFIID iid, void** object) override; \
    ULONG AddRef() override;                                    \
    ULONG Release() override;

#define END_INTERFACE_PART(localClass) \
  }                                    \
  m_x##localClass;                     \
  friend class X##localClass;

#define METHOD_PROLOGUE(theClass, localClass)                                         \
  theClass* pThis = reinterpret_cast<theClass*>(reinterpret_cast<BYTE*>(this) -       \
                                                offsetof(theClass, m_x##localClass)); \
  (void)pThis;

// The three IUnknown methods of an interface part, delegating to the owner.
#define IMPLEMENT_INTERFACE_PART_UNKNOWN(theClass, localClass)                 \
  HRESULT theClass::X##localClass::QueryInterface(REFIID iid, void** object) { \
    METHOD_PROLOGUE(theClass, localClass)                                      \
    return pThis->ExternalQueryInterface(&iid, object);                        \
  }                                                                            \
  ULONG theClass::X##localClass::AddRef() {                                    \
    METHOD_PROLOGUE(theClass, localClass)                                      \
    return pThis->ExternalAddRef();                                            \
  }                                                                            \
  ULONG theClass::X##localClass::Release() {                                   \
    METHOD_PROLOGUE(theClass, localClass)                                      \
    return pThis->ExternalRelease();                                           \
  }
