// CObject and run-time class records: a class's name, size, base and, for
// creatable classes, its creation function.
//
// A module makes its classes known by name with one static AFX_CLASSINIT
// object per class: it enters the record into the module's class list
// (the module state of the code that makes it) while it lives, so that
// CRuntimeClass::FromName and CreateObject by name find it while that
// module's state is current.
#pragma once

#include "win/WinTypes.h"
#include "zidu/ModuleState.h"

class CObject;

struct CRuntimeClass {
  LPCSTR m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;
  CObject* (*m_pfnCreateObject)();
  const CRuntimeClass* m_pBaseClass;

  // A new object of the class, or null when the class is not creatable or
  // the allocation fails.
  CObject* CreateObject() const;
  BOOL IsDerivedFrom(const CRuntimeClass* base) const;

  // The record of the class of that name in the current module's class
  // list (the name compared exactly); null when none is entered.
  static const CRuntimeClass* FromName(LPCSTR className);
  // A new object of the class of that name; null when the class is not
  // entered, not creatable or the allocation fails.
  static CObject* CreateObject(LPCSTR className);
};

// Enters a class record into a module's class list for its lifetime.
struct AFX_CLASSINIT {
  explicit AFX_CLASSINIT(const CRuntimeClass* cls,
                         AFX_MODULE_STATE* state = AfxGetStaticModuleState());
  ~AFX_CLASSINIT();
  AFX_CLASSINIT(const AFX_CLASSINIT&) = delete;
  AFX_CLASSINIT& operator=(const AFX_CLASSINIT&) = delete;

  const CRuntimeClass* m_pClass;
  AFX_MODULE_STATE* m_pModuleState;
  AFX_CLASSINIT* m_pNext = nullptr;
};

class CObject {
 public:
  virtual ~CObject() = default;
  virtual const CRuntimeClass* GetRuntimeClass() const;
  BOOL IsKindOf(const CRuntimeClass* cls) const;

  static const CRuntimeClass classCObject;

 protected:
  CObject() = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                          \
 public:                                                     \
  static const CRuntimeClass class##class_name;              \
  const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, create)                 \
  const CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class_name),    \
                                                       schema, create,                     \
                                                       RUNTIME_CLASS(base_class_name)};    \
  const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                        \
  CObject* class_name::CreateObject() { return new (std::nothrow) class_name; } \
  IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)
