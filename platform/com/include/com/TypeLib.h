// Type libraries and type information.
//
// There is no binary type-library file here. A module describes its type
// library as constant data (com::TypeLibDescription: the library's
// identifier, version, locale, name and help file, and its types with their
// members' identifiers and names) and announces it while it is loaded with a
// static com::ModuleTypeLib object. The module is the library's file:
// - RegisterTypeLib writes, under HKEY_CLASSES_ROOT,
//     TypeLib\{tlid}\<major>.<minor>        default = the documentation
//                                           string, else the name
//     TypeLib\{tlid}\<major>.<minor>\<lcid>\win32 = the path given
//                                           (<lcid> in hexadecimal, "0")
//     TypeLib\{tlid}\<major>.<minor>\FLAGS  = the library flags, decimal
//     TypeLib\{tlid}\<major>.<minor>\HELPDIR = the help folder given (none:
//                                           no HELPDIR)
//   (the interfaces are not registered: nothing here marshals them).
// - LoadTypeLib(path) answers the library announced by the module with that
//   Windows path (compared without regard to case), loading the module when
//   no loaded module announced it; the library object keeps the module loaded
//   while it lives. TYPE_E_CANTLOADLIBRARY when the module cannot be loaded
//   or announces no library.
// - LoadRegTypeLib finds the registered version with the same major number
//   and the highest minor number not below the one asked, and in it the
//   path for the locale asked, else for its primary language, else for
//   locale 0; TYPE_E_LIBNOTREGISTERED when there is none.
// - UnRegisterTypeLib removes the version's key, and the library's key when
//   no version is left; a version that is not registered is no error.
//
// The type-information objects answer GetTypeAttr, GetNames, GetIDsOfNames
// (names matched without regard to ASCII case), GetDocumentation,
// GetRefTypeOfImplType, GetImplTypeFlags, GetRefTypeInfo (a coclass's
// interfaces, found by identifier in the same library) and
// GetContainingTypeLib; the other ITypeInfo methods answer E_NOTIMPL. The
// libraries answer every ITypeLib method but GetTypeComp, IsName and
// FindName (E_NOTIMPL).
#pragma once

#include <span>

#include "com/Dispatch.h"

struct ITypeLib;
struct ITypeComp;
struct FUNCDESC;
struct VARDESC;

inline constexpr IID IID_ITypeInfo = com::MakeGuid("00020401-0000-0000-C000-000000000046");
inline constexpr IID IID_ITypeLib = com::MakeGuid("00020402-0000-0000-C000-000000000046");

using HREFTYPE = DWORD;

enum TYPEKIND {
  TKIND_ENUM,
  TKIND_RECORD,
  TKIND_MODULE,
  TKIND_INTERFACE,
  TKIND_DISPATCH,
  TKIND_COCLASS,
  TKIND_ALIAS,
  TKIND_UNION,
};

enum SYSKIND { SYS_WIN16, SYS_WIN32, SYS_MAC, SYS_WIN64 };

enum INVOKEKIND {
  INVOKE_FUNC = DISPATCH_METHOD,
  INVOKE_PROPERTYGET = DISPATCH_PROPERTYGET,
  INVOKE_PROPERTYPUT = DISPATCH_PROPERTYPUT,
  INVOKE_PROPERTYPUTREF = DISPATCH_PROPERTYPUTREF,
};

inline constexpr INT IMPLTYPEFLAG_FDEFAULT = 0x1;
inline constexpr INT IMPLTYPEFLAG_FSOURCE = 0x2;

inline constexpr WORD TYPEFLAG_FCANCREATE = 0x2;
inline constexpr WORD TYPEFLAG_FCONTROL = 0x20;
inline constexpr WORD TYPEFLAG_FDISPATCHABLE = 0x1000;

inline constexpr WORD LIBFLAG_FCONTROL = 0x2;

struct TYPEATTR {
  GUID guid;
  LCID lcid;
  MEMBERID memidConstructor;
  MEMBERID memidDestructor;
  ULONG cbSizeInstance;
  TYPEKIND typekind;
  WORD cFuncs;
  WORD cVars;
  WORD cImplTypes;
  WORD wTypeFlags;
  WORD wMajorVerNum;
  WORD wMinorVerNum;
};

struct TLIBATTR {
  GUID guid;
  LCID lcid;
  SYSKIND syskind;
  WORD wMajorVerNum;
  WORD wMinorVerNum;
  WORD wLibFlags;
};

struct ITypeInfo : IUnknown {
  virtual HRESULT GetTypeAttr(TYPEATTR** attr) = 0;
  virtual HRESULT GetTypeComp(ITypeComp** comp) = 0;
  virtual HRESULT GetFuncDesc(UINT index, FUNCDESC** desc) = 0;
  virtual HRESULT GetVarDesc(UINT index, VARDESC** desc) = 0;
  // The member's name, then its parameters' names.
  virtual HRESULT GetNames(MEMBERID memid, BSTR* names, UINT maxNames, UINT* count) = 0;
  virtual HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* ref) = 0;
  virtual HRESULT GetImplTypeFlags(UINT index, INT* flags) = 0;
  virtual HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) = 0;
  virtual HRESULT Invoke(void* instance, MEMBERID memid, WORD flags, DISPPARAMS* params,
                         VARIANT* result, EXCEPINFO* excepInfo, UINT* argErr) = 0;
  // MEMBERID_NIL describes the type itself. Any out pointer may be null.
  virtual HRESULT GetDocumentation(MEMBERID memid, BSTR* name, BSTR* doc, DWORD* helpContext,
                                   BSTR* helpFile) = 0;
  virtual HRESULT GetDllEntry(MEMBERID memid, INVOKEKIND kind, BSTR* dll, BSTR* name,
                              WORD* ordinal) = 0;
  virtual HRESULT GetRefTypeInfo(HREFTYPE ref, ITypeInfo** info) = 0;
  virtual HRESULT AddressOfMember(MEMBERID memid, INVOKEKIND kind, void** address) = 0;
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
  virtual HRESULT GetMops(MEMBERID memid, BSTR* mops) = 0;
  virtual HRESULT GetContainingTypeLib(ITypeLib** lib, UINT* index) = 0;
  virtual void ReleaseTypeAttr(TYPEATTR* attr) = 0;
  virtual void ReleaseFuncDesc(FUNCDESC* desc) = 0;
  virtual void ReleaseVarDesc(VARDESC* desc) = 0;

 protected:
  ~ITypeInfo() = default;
};

struct ITypeLib : IUnknown {
  virtual UINT GetTypeInfoCount() = 0;
  virtual HRESULT GetTypeInfo(UINT index, ITypeInfo** info) = 0;
  virtual HRESULT GetTypeInfoType(UINT index, TYPEKIND* kind) = 0;
  virtual HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) = 0;
  virtual HRESULT GetLibAttr(TLIBATTR** attr) = 0;
  virtual HRESULT GetTypeComp(ITypeComp** comp) = 0;
  // index -1 describes the library itself. Any out pointer may be null.
  virtual HRESULT GetDocumentation(INT index, BSTR* name, BSTR* doc, DWORD* helpContext,
                                   BSTR* helpFile) = 0;
  virtual HRESULT IsName(LPOLESTR name, ULONG hash, BOOL* found) = 0;
  virtual HRESULT FindName(LPOLESTR name, ULONG hash, ITypeInfo** infos, MEMBERID* ids,
                           USHORT* found) = 0;
  virtual void ReleaseTLibAttr(TLIBATTR* attr) = 0;

 protected:
  ~ITypeLib() = default;
};

HRESULT LoadTypeLib(LPCOLESTR path, ITypeLib** lib);
HRESULT LoadRegTypeLib(REFGUID guid, WORD major, WORD minor, LCID lcid, ITypeLib** lib);
HRESULT RegisterTypeLib(ITypeLib* lib, LPCOLESTR fullPath, LPCOLESTR helpDir);
HRESULT UnRegisterTypeLib(REFGUID guid, WORD major, WORD minor, LCID lcid, SYSKIND syskind);

namespace com {

struct MemberDescription {
  MEMBERID memid;
  INVOKEKIND kind;
  const char16_t* name;
  std::span<const char16_t* const> params;
};

// A type the coclass implements, named by its identifier.
struct ImplTypeDescription {
  GUID iid;
  INT flags;
};

struct TypeDescription {
  GUID guid;
  TYPEKIND kind;
  const char16_t* name;
  const char16_t* doc;
  WORD flags;
  std::span<const MemberDescription> members;
  std::span<const ImplTypeDescription> implTypes;
};

struct TypeLibDescription {
  GUID guid;
  WORD major;
  WORD minor;
  LCID lcid;
  WORD flags;
  const char16_t* name;
  const char16_t* doc;
  const char16_t* helpFile;
  std::span<const TypeDescription> types;
};

// A library object over a description that outlives it.
HRESULT CreateTypeLib(const TypeLibDescription& description, ITypeLib** lib);

// Announces a module's type library for as long as the object lives (a
// static object of the module, as the module's resources are).
class ModuleTypeLib {
 public:
  explicit ModuleTypeLib(const TypeLibDescription& description);
  ~ModuleTypeLib();
  ModuleTypeLib(const ModuleTypeLib&) = delete;
  ModuleTypeLib& operator=(const ModuleTypeLib&) = delete;

 private:
  const TypeLibDescription& description_;
};

// The library a loaded module announced with that identifier; null when none.
const TypeLibDescription* FindModuleTypeLib(HMODULE module, REFGUID guid);

}  // namespace com
