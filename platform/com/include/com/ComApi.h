// The COM library calls: initialisation, task memory, the class registry.
//
// Classes are in-process servers registered in the registry:
// HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32 names the module (a Windows
// path, see win/Modules.h), HKEY_CLASSES_ROOT\<ProgID>\CLSID its class. A
// module is loaded on the first request for one of its classes and stays
// loaded until CoFreeUnusedLibraries finds that its DllCanUnloadNow answers
// S_OK. Only in-process servers exist here: every context asks for one.
#pragma once

#include "com/Unknown.h"

inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_ALL = 0x17;

// A thread must initialise COM before it creates objects
// (CO_E_NOTINITIALIZED otherwise). S_FALSE when already initialised.
HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();

LPVOID CoTaskMemAlloc(size_t size);
void CoTaskMemFree(LPVOID block);

// CO_E_CLASSSTRING for an unknown or malformed ProgID.
HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid);
// The ProgID in task memory; REGDB_E_CLASSNOTREG when none is registered.
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId);
// Braced text, or a ProgID. CO_E_CLASSSTRING when neither.
HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid);
HRESULT IIDFromString(LPCOLESTR text, IID* iid);
// Whether the class is one of an OLE 1 server: OLE 1 classes have the
// identifiers {0003xxxx-0000-0000-C000-000000000046}.
BOOL CoIsOle1Class(REFCLSID clsid);

// An enumerator of class identifiers.
inline constexpr IID IID_IEnumGUID = com::MakeGuid("0002E000-0000-0000-C000-000000000046");
struct IEnumGUID : IUnknown {
  // S_FALSE when fewer than asked were left.
  virtual HRESULT Next(ULONG count, GUID* items, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumGUID** clone) = 0;

 protected:
  ~IEnumGUID() = default;
};
using IEnumCLSID = IEnumGUID;

// A class object a module of this process registered (CoRegisterClassObject)
// is answered first, on any thread: the module is loaded already, so no
// COM initialisation is needed to reach it. Registry classes need it. A
// class the registry treats as another (CoTreatAsClass) is answered by the
// other class.
HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, LPVOID serverInfo, REFIID iid,
                         LPVOID* object);
HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid,
                         LPVOID* object);
void CoFreeUnusedLibraries();

// The class the registry treats the class as (the key "TreatAs" of its
// class key): S_OK and that class; S_FALSE and the class itself when it is
// treated as no other.
HRESULT CoGetTreatAsClass(REFCLSID clsid, LPCLSID treatAs);
// From now on the class is treated as the other one; the class itself or
// CLSID_NULL as the other ends the treatment. REGDB_E_WRITEREGDB when the
// registry refuses.
HRESULT CoTreatAsClass(REFCLSID clsid, REFCLSID treatAs);

inline constexpr DWORD REGCLS_SINGLEUSE = 0;
inline constexpr DWORD REGCLS_MULTIPLEUSE = 1;
// Makes a class object of this process the answer for clsid (a reference is
// held until it is revoked); the cookie names the registration.
// CO_E_OBJISREG when the class has one already.
HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* classObject, DWORD context, DWORD flags,
                              DWORD* cookie);
HRESULT CoRevokeClassObject(DWORD cookie);

// Cuts an object loose from the clients in other processes that hold it.
// Every object here is in-process (nothing is marshalled), so there are none
// to cut: S_OK; E_INVALIDARG for a null object.
HRESULT CoDisconnectObject(IUnknown* object, DWORD reserved);
