// What the registry says about an OLE class when its object leaves the
// answer to it (OLE_S_USEREG): the user-type names and the verbs.
//
// HKEY_CLASSES_ROOT\CLSID\{clsid} holds the full type name as its default
// value, the short name and the application name under "AuxUserType\2" and
// "AuxUserType\3" (the full name stands in for a missing one), and one
// subkey of "Verb" per verb, named by the verb's number, whose default
// value is "name,menu flags,verb attributes".
#pragma once

#include "com/Unknown.h"

// Answers of IOleObject that hand a request on to the registry, and of an
// object without verbs.
inline constexpr HRESULT OLE_S_USEREG = 0x00040000;
inline constexpr HRESULT OLEOBJ_E_NOVERBS = MakeHResult(0x80040180u);

// The forms of a user-type name.
inline constexpr DWORD USERCLASSTYPE_FULL = 1;
inline constexpr DWORD USERCLASSTYPE_SHORT = 2;
inline constexpr DWORD USERCLASSTYPE_APPNAME = 3;

inline constexpr IID IID_IEnumOLEVERB = com::MakeGuid("00000104-0000-0000-C000-000000000046");

struct OLEVERB {
  LONG lVerb;
  LPOLESTR lpszVerbName;  // task memory, the caller frees it
  DWORD fuFlags;
  DWORD grfAttribs;
};

struct IEnumOLEVERB : IUnknown {
  // Up to count verbs; S_FALSE when fewer were left.
  virtual HRESULT Next(ULONG count, OLEVERB* verbs, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumOLEVERB** copy) = 0;

 protected:
  ~IEnumOLEVERB() = default;
};

// The class's name of the form in task memory; REGDB_E_CLASSNOTREG when the
// class key has none.
HRESULT OleRegGetUserType(REFCLSID clsid, DWORD form, LPOLESTR* userType);
// The class's verbs in the order of their numbers; OLEOBJ_E_NOVERBS when
// the class lists none.
HRESULT OleRegEnumVerbs(REFCLSID clsid, IEnumOLEVERB** verbs);
// The braced text of a class identifier in task memory.
HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text);
