// COleObjectFactory: a class factory of the class library. Each factory is a
// static object of its module, listed in the module's state; the module's
// DllGetClassObject, DllCanUnloadNow and DllRegisterServer are answered from
// that list (AfxDllGetClassObject, AfxDllCanUnloadNow, UpdateRegistryAll).
#pragma once

#include "zidu/CmdTarget.h"
#include "zidu/ModuleState.h"
#include "zidu/ZString.h"

class COleObjectFactory : public CCmdTarget {
 public:
  COleObjectFactory(REFCLSID clsid, const CRuntimeClass* runtimeClass, BOOL multiInstance,
                    LPCTSTR progId, AFX_MODULE_STATE* state = AfxGetStaticModuleState());
  ~COleObjectFactory() override;

  REFCLSID GetClassID() const { return m_clsid; }
  LPCTSTR GetProgID() const { return m_strProgID; }
  COleObjectFactory* m_pNextFactory = nullptr;

  // Registers (TRUE) or unregisters (FALSE) the class; the default writes
  // the framework's server registration (AfxOleRegisterServerClass).
  virtual BOOL UpdateRegistry(BOOL bRegister);
  // Every factory of the current module; FALSE when one fails.
  static BOOL UpdateRegistryAll(BOOL bRegister);

  // Factories are static objects: the last release does not delete them.
  void OnFinalRelease() override {}

 protected:
  // A new object of the factory's class; null when it cannot be made.
  // A class-library exception of its construction becomes CreateInstance's
  // result (COleException::Process).
  virtual CCmdTarget* OnCreateObject();

  CLSID m_clsid;
  const CRuntimeClass* m_pRuntimeClass;
  BOOL m_bMultiInstance;
  CString m_strProgID;

  BEGIN_INTERFACE_PART(ClassFactory, IClassFactory)
    HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
    HRESULT LockServer(BOOL lock) override;
  END_INTERFACE_PART(ClassFactory)
  DECLARE_INTERFACE_MAP()
};

HRESULT AfxDllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object);
HRESULT AfxDllCanUnloadNow();

// The registry entries of a class under HKEY_CLASSES_ROOT, written with the
// current module's path as its in-process server.
//   ProgID: default = type name; CLSID = {clsid}.
//   CLSID\{clsid}: default = type name; ProgID; InprocServer32 = the module.
BOOL AfxOleRegisterServerClass(REFCLSID clsid, LPCTSTR progId, LPCTSTR typeName);
// As above, and as an ActiveX control: the Control key, InprocServer32's
// ThreadingModel "Apartment", ToolboxBitmap32 = "<module>, <bitmap id>",
// MiscStatus = "0" with MiscStatus\1 = the decimal status, TypeLib = {tlid}
// and Version = "<major>.<minor>". The type name is string resource
// typeNameId of the current module.
BOOL AfxOleRegisterControlClass(HINSTANCE instance, REFCLSID clsid, LPCTSTR progId,
                                UINT typeNameId, UINT bitmapId, int registrationFlags,
                                DWORD miscStatus, REFGUID tlid, WORD verMajor, WORD verMinor);
// Removes the class's CLSID key and its ProgID key with everything below.
BOOL AfxOleUnregisterClass(REFCLSID clsid, LPCTSTR progId);

// Registers the module's type library with RegisterTypeLib (com/TypeLib.h):
// TypeLib\{tlid}\<major>.<minor>: default = name; 0\win32 = the module's
// path; FLAGS = "0"; HELPDIR = the module's folder. When the module announces
// its library (com::ModuleTypeLib) with that identifier and version, that
// library is registered: the default value is its documentation string or
// name, FLAGS its flags. Unregistering (UnRegisterTypeLib) removes that version's key, and
// the TypeLib\{tlid} key when it is left empty.
BOOL AfxOleRegisterTypeLib(HINSTANCE instance, REFGUID tlid, WORD verMajor, WORD verMinor,
                           LPCTSTR name);
BOOL AfxOleUnregisterTypeLib(REFGUID tlid, WORD verMajor, WORD verMinor);

// The Windows path of the current module.
CString AfxGetModuleFileName();
