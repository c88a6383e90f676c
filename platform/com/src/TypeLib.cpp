/*
 * Serves type libraries from descriptions compiled into modules instead of from type library
 * files. A ModuleTypeLib adds its description to a process-wide, mutex-guarded list; LoadTypeLib
 * loads the module at a path, looks up what it announced and wraps that description in an
 * ITypeLib, whose ITypeInfo objects refer to types by index. Registration writes version, locale
 * and path under HKEY_CLASSES_ROOT\TypeLib, and LoadRegTypeLib follows those keys back to a path
 * for LoadTypeLib. The wrappers read the description in place, so it must stay in memory as long
 * as they live.
 */
#include "com/TypeLib.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "AutomationNames.h"
#include "com/ComApi.h"
#include "com/SimpleUnknown.h"
#include "win/Modules.h"
#include "win/Registry.h"
#include "win/Text.h"

namespace {

constexpr LCID kNeutralLocale = 0;
// Keeps the primary language of a locale and drops the sublanguage: 0x409 becomes 0x9.
constexpr LCID kPrimaryLanguageMask = 0x3FF;

// The libraries announced by loaded modules, in announcement order.
struct Announcements {
  std::mutex mutex;
  std::vector<const com::TypeLibDescription*> libs;
};

Announcements& Announced() {
  // Allocated once and not destroyed, so a ModuleTypeLib that is destructed while the process
  // exits still finds a valid mutex and list.
  static Announcements* announced = new Announcements;
  return *announced;
}

// The address of the description itself identifies its module, so a description has to lie within
// the module that announces it.
HMODULE ModuleOf(const com::TypeLibDescription* lib) { return BwModuleFromAddress(lib); }

std::u16string ModulePath(HMODULE module) {
  WCHAR path[MAX_PATH * 4];
  // GetModuleFileNameW returns the length without the terminator, and 0 on failure, which makes
  // the path empty.
  DWORD n = GetModuleFileNameW(module, path, MAX_PATH * 4);
  return std::u16string(path, n);
}

// The format must take one unsigned. The longest results, 10 decimal or 8 hexadecimal digits, fit
// in the buffer with their terminator.
std::u16string Number(unsigned value, const char* format) {
  char buf[16];
  std::snprintf(buf, sizeof buf, format, value);
  return win::Utf8ToWide(buf);
}

std::u16string LibKey(REFGUID guid) { return u"TypeLib\\" + com::GuidToString(guid); }

// Major 2 and minor 5 give the subkey "2.5" below the library's key. FindVersion parses the same
// decimal form, so the two must change together.
std::u16string VersionKey(REFGUID guid, WORD major, WORD minor) {
  return LibKey(guid) + u"\\" + Number(major, "%u") + u"." + Number(minor, "%u");
}

BSTR AllocOrNull(const char16_t* text) { return text ? SysAllocString(text) : nullptr; }

// Makes an output optional: a null out is skipped, and a null text is stored as a null BSTR. The
// caller frees the string with SysFreeString.
void PutText(BSTR* out, const char16_t* text) {
  if (out) *out = AllocOrNull(text);
}

class DescribedTypeLib;

// One type of a library, held as the library and an index into its types. Names, attributes and
// implemented interfaces are looked up in the description on each call; function and variable
// descriptions, binding and invocation are not offered and return E_NOTIMPL.
class DescribedTypeInfo final : public com::SimpleUnknown<ITypeInfo, IID_ITypeInfo> {
 public:
  DescribedTypeInfo(DescribedTypeLib* lib, UINT index);

  HRESULT GetTypeAttr(TYPEATTR** attr) override;
  HRESULT GetTypeComp(ITypeComp**) override { return E_NOTIMPL; }
  HRESULT GetFuncDesc(UINT, FUNCDESC**) override { return E_NOTIMPL; }
  HRESULT GetVarDesc(UINT, VARDESC**) override { return E_NOTIMPL; }
  HRESULT GetNames(MEMBERID memid, BSTR* names, UINT maxNames, UINT* count) override;
  HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* ref) override;
  HRESULT GetImplTypeFlags(UINT index, INT* flags) override;
  HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) override;
  HRESULT Invoke(void*, MEMBERID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  HRESULT GetDocumentation(MEMBERID memid, BSTR* name, BSTR* doc, DWORD* helpContext,
                           BSTR* helpFile) override;
  HRESULT GetDllEntry(MEMBERID, INVOKEKIND, BSTR*, BSTR*, WORD*) override { return E_NOTIMPL; }
  HRESULT GetRefTypeInfo(HREFTYPE ref, ITypeInfo** info) override;
  HRESULT AddressOfMember(MEMBERID, INVOKEKIND, void**) override { return E_NOTIMPL; }
  HRESULT CreateInstance(IUnknown*, REFIID, void**) override { return E_NOTIMPL; }
  HRESULT GetMops(MEMBERID, BSTR*) override { return E_NOTIMPL; }
  HRESULT GetContainingTypeLib(ITypeLib** lib, UINT* index) override;
  // Matches the new in GetTypeAttr, so a TYPEATTR must come back through this method and not be
  // freed in another way.
  void ReleaseTypeAttr(TYPEATTR* attr) override { delete attr; }
  void ReleaseFuncDesc(FUNCDESC*) override {}
  void ReleaseVarDesc(VARDESC*) override {}

 private:
  ~DescribedTypeInfo();
  const com::TypeDescription& Type() const;
  const com::MemberDescription* Member(MEMBERID memid) const;

  DescribedTypeLib* lib_;
  UINT index_;
};

// Wraps one description and, if given, owns one reference on the module it lies in. The type infos
// it creates hold references on it, while it keeps none on them, so there is no cycle and the
// module stays loaded until the last of these objects is gone.
class DescribedTypeLib final : public com::SimpleUnknown<ITypeLib, IID_ITypeLib> {
 public:
  // module: a reference on the module that holds the description, released
  // with the library; null when the description does not live in a module
  // loaded for it.
  DescribedTypeLib(const com::TypeLibDescription& description, HMODULE module)
      : description_(description), module_(module) {}

  const com::TypeLibDescription& Description() const { return description_; }

  UINT GetTypeInfoCount() override { return static_cast<UINT>(description_.types.size()); }
  HRESULT GetTypeInfo(UINT index, ITypeInfo** info) override {
    if (!info) return E_INVALIDARG;
    *info = nullptr;
    if (index >= description_.types.size()) return TYPE_E_ELEMENTNOTFOUND;
    *info = new DescribedTypeInfo(this, index);
    return S_OK;
  }
  HRESULT GetTypeInfoType(UINT index, TYPEKIND* kind) override {
    if (!kind) return E_INVALIDARG;
    if (index >= description_.types.size()) return TYPE_E_ELEMENTNOTFOUND;
    *kind = description_.types[index].kind;
    return S_OK;
  }
  HRESULT GetTypeInfoOfGuid(REFGUID guid, ITypeInfo** info) override {
    if (!info) return E_INVALIDARG;
    *info = nullptr;
    UINT index = 0;
    // The first type with this GUID wins if several share it.
    if (!IndexOf(guid, &index)) return TYPE_E_ELEMENTNOTFOUND;
    return GetTypeInfo(index, info);
  }
  // The attributes are a new block that the caller must return through ReleaseTLibAttr.
  HRESULT GetLibAttr(TLIBATTR** attr) override {
    if (!attr) return E_INVALIDARG;
    *attr = new TLIBATTR{description_.guid,  description_.lcid,  SYS_WIN32,
                         description_.major, description_.minor, description_.flags};
    return S_OK;
  }
  HRESULT GetTypeComp(ITypeComp**) override { return E_NOTIMPL; }
  HRESULT GetDocumentation(INT index, BSTR* name, BSTR* doc, DWORD* helpContext,
                           BSTR* helpFile) override {
    const char16_t* nameText = description_.name;
    const char16_t* docText = description_.doc;
    // Index -1 means the library itself and 0 upwards its types; other negative values are
    // refused. The sign is checked before the cast, which would turn a negative index into a huge
    // one.
    if (index >= 0) {
      if (static_cast<size_t>(index) >= description_.types.size()) return TYPE_E_ELEMENTNOTFOUND;
      nameText = description_.types[index].name;
      docText = description_.types[index].doc;
    } else if (index != -1) {
      return TYPE_E_ELEMENTNOTFOUND;
    }
    PutText(name, nameText);
    PutText(doc, docText);
    PutText(helpFile, description_.helpFile);
    if (helpContext) *helpContext = 0;
    return S_OK;
  }
  HRESULT IsName(LPOLESTR, ULONG, BOOL*) override { return E_NOTIMPL; }
  HRESULT FindName(LPOLESTR, ULONG, ITypeInfo**, MEMBERID*, USHORT*) override { return E_NOTIMPL; }
  void ReleaseTLibAttr(TLIBATTR* attr) override { delete attr; }

  bool IndexOf(REFGUID guid, UINT* index) const {
    for (UINT i = 0; i < description_.types.size(); ++i) {
      if (description_.types[i].guid == guid) {
        *index = i;
        return true;
      }
    }
    return false;
  }

 private:
  // The module goes last: the description lives in it.
  ~DescribedTypeLib() {
    if (module_) FreeLibrary(module_);
  }

  // Only a reference: the description is not copied, so whoever creates the library without a
  // module must keep it alive.
  const com::TypeLibDescription& description_;
  HMODULE module_;
};

DescribedTypeInfo::DescribedTypeInfo(DescribedTypeLib* lib, UINT index) : lib_(lib), index_(index) {
  // Type() reads the description through lib_, so this reference keeps both the library and its
  // module in place after the caller has released the library.
  lib_->AddRef();
}

DescribedTypeInfo::~DescribedTypeInfo() { lib_->Release(); }

const com::TypeDescription& DescribedTypeInfo::Type() const {
  return lib_->Description().types[index_];
}

// Returns null for an unknown id. The pointer leads into the description and is valid as long as
// the library is held.
const com::MemberDescription* DescribedTypeInfo::Member(MEMBERID memid) const {
  for (const com::MemberDescription& m : Type().members) {
    if (m.memid == memid) return &m;
  }
  return nullptr;
}

HRESULT DescribedTypeInfo::GetTypeAttr(TYPEATTR** attr) {
  if (!attr) return E_INVALIDARG;
  // The members are counted as functions and the variable count is 0. Locale and version come from
  // the library, since a type has none of its own here.
  const com::TypeDescription& type = Type();
  const com::TypeLibDescription& lib = lib_->Description();
  *attr = new TYPEATTR{type.guid,
                       lib.lcid,
                       MEMBERID_NIL,
                       MEMBERID_NIL,
                       0,
                       type.kind,
                       static_cast<WORD>(type.members.size()),
                       0,
                       static_cast<WORD>(type.implTypes.size()),
                       type.flags,
                       lib.major,
                       lib.minor};
  return S_OK;
}

HRESULT DescribedTypeInfo::GetNames(MEMBERID memid, BSTR* names, UINT maxNames, UINT* count) {
  if (!names || !count) return E_INVALIDARG;
  const com::MemberDescription* member = Member(memid);
  if (!member) return TYPE_E_ELEMENTNOTFOUND;
  // The member's own name comes first and its parameters follow in order. A member with 2
  // parameters and room for 2 names yields its name and the first parameter, with a count of 2;
  // with maxNames 0 nothing is written and the count is 0.
  UINT n = 0;
  if (n < maxNames) names[n++] = SysAllocString(member->name);
  for (const char16_t* param : member->params) {
    if (n == maxNames) break;
    names[n++] = SysAllocString(param);
  }
  *count = n;
  return S_OK;
}

HRESULT DescribedTypeInfo::GetRefTypeOfImplType(UINT index, HREFTYPE* ref) {
  if (!ref) return E_INVALIDARG;
  if (index >= Type().implTypes.size()) return TYPE_E_ELEMENTNOTFOUND;
  UINT target = 0;
  // A type reference is simply the index of a type in this same library, which GetRefTypeInfo
  // hands back to GetTypeInfo. An implemented interface that the library does not describe
  // therefore has no reference and gives TYPE_E_ELEMENTNOTFOUND.
  if (!lib_->IndexOf(Type().implTypes[index].iid, &target)) return TYPE_E_ELEMENTNOTFOUND;
  *ref = target;
  return S_OK;
}

HRESULT DescribedTypeInfo::GetImplTypeFlags(UINT index, INT* flags) {
  if (!flags) return E_INVALIDARG;
  if (index >= Type().implTypes.size()) return TYPE_E_ELEMENTNOTFOUND;
  *flags = Type().implTypes[index].flags;
  return S_OK;
}

// names[0] is the member and the further names are its parameters, whose ids are their positions.
// For a member with parameters a and b, asking for the member and b gives its memid and 1.
HRESULT DescribedTypeInfo::GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) {
  if (!names || !ids || count == 0) return E_INVALIDARG;
  const com::MemberDescription* member = nullptr;
  for (const com::MemberDescription& m : Type().members) {
    if (names[0] && com::SameAutomationName(m.name, names[0])) {
      member = &m;
      break;
    }
  }
  // Filled before the first failure return, so names that are not found read as MEMBERID_NIL.
  std::fill(ids, ids + count, MEMBERID_NIL);
  if (!member) return DISP_E_UNKNOWNNAME;
  ids[0] = member->memid;
  HRESULT hr = S_OK;
  for (UINT i = 1; i < count; ++i) {
    auto found = std::find_if(member->params.begin(), member->params.end(), [&](const char16_t* p) {
      return names[i] && com::SameAutomationName(p, names[i]);
    });
    if (found == member->params.end()) {
      // The loop goes on after an unknown parameter, so the caller still gets the ids of the
      // others along with the error. A null name counts as unknown.
      hr = DISP_E_UNKNOWNNAME;
    } else {
      ids[i] = static_cast<MEMBERID>(found - member->params.begin());
    }
  }
  return hr;
}

HRESULT DescribedTypeInfo::GetDocumentation(MEMBERID memid, BSTR* name, BSTR* doc,
                                            DWORD* helpContext, BSTR* helpFile) {
  const char16_t* nameText = Type().name;
  const char16_t* docText = Type().doc;
  // MEMBERID_NIL asks about the type itself. For a member only the name is given, and its doc
  // string comes back null.
  if (memid != MEMBERID_NIL) {
    const com::MemberDescription* member = Member(memid);
    if (!member) return TYPE_E_ELEMENTNOTFOUND;
    nameText = member->name;
    docText = nullptr;
  }
  PutText(name, nameText);
  PutText(doc, docText);
  PutText(helpFile, lib_->Description().helpFile);
  if (helpContext) *helpContext = 0;
  return S_OK;
}

HRESULT DescribedTypeInfo::GetRefTypeInfo(HREFTYPE ref, ITypeInfo** info) {
  // The reference is checked against the number of types there, so a bad one gives
  // TYPE_E_ELEMENTNOTFOUND.
  return lib_->GetTypeInfo(ref, info);
}

HRESULT DescribedTypeInfo::GetContainingTypeLib(ITypeLib** lib, UINT* index) {
  if (!lib) return E_INVALIDARG;
  // The caller gets a reference of its own, separate from the one this type info holds.
  lib_->AddRef();
  *lib = lib_;
  if (index) *index = index_;
  return S_OK;
}

// Returns the first description announced from the module, or null. LoadTypeLib calls it while
// holding a reference on the module, which keeps the result in memory after the lock is dropped.
const com::TypeLibDescription* FindAnnounced(HMODULE module) {
  auto& announced = Announced();
  std::lock_guard lock(announced.mutex);
  for (const com::TypeLibDescription* lib : announced.libs) {
    if (ModuleOf(lib) == module) return lib;
  }
  return nullptr;
}

// Used when LoadLibraryW fails, as it does for the running program: the path is compared with the
// file names of the modules that have announced a library.
const com::TypeLibDescription* FindAnnouncedByPath(std::u16string_view path) {
  auto& announced = Announced();
  std::lock_guard lock(announced.mutex);
  for (const com::TypeLibDescription* lib : announced.libs) {
    if (com::SameAutomationName(ModulePath(ModuleOf(lib)), path)) return lib;
  }
  return nullptr;
}

bool SetString(const std::u16string& path, const std::u16string& value) {
  // The null value name selects the default value of the key.
  return win::RegWriteString(HKEY_CLASSES_ROOT, path, nullptr, value);
}

// Leaves *out untouched when there is no value.
bool ReadString(const std::u16string& path, std::u16string* out) {
  auto text = win::RegReadString(HKEY_CLASSES_ROOT, path);
  if (!text) return false;
  *out = *text;
  return true;
}

// The subkey names of a key of HKEY_CLASSES_ROOT.
std::vector<std::u16string> SubKeys(const std::u16string& path) {
  std::vector<std::u16string> names;
  HKEY key = nullptr;
  // A key that cannot be opened counts as having no subkeys, so FindVersion then reports that no
  // version exists.
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return names;
  }
  for (DWORD i = 0;; ++i) {
    WCHAR name[256];
    // Set again on each turn, because RegEnumKeyExW replaces it with the length of the name.
    // Registry key names have at most 255 characters, so 256 leaves room for the terminator.
    DWORD size = 256;
    if (RegEnumKeyExW(key, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
      break;
    }
    names.emplace_back(name, size);
  }
  RegCloseKey(key);
  return names;
}

// The registered minor version of major that is the highest not below
// minor; false when there is none.
bool FindVersion(REFGUID guid, WORD major, WORD minor, WORD* found) {
  bool any = false;
  // The dot belongs to the prefix so that major 1 does not match "10.0".
  std::string prefix = std::to_string(major) + ".";
  for (const std::u16string& name : SubKeys(LibKey(guid))) {
    std::string text = win::WideToUtf8(name);
    if (text.rfind(prefix, 0) != 0) continue;
    std::string rest = text.substr(prefix.size());
    // At most 5 digits are let through, which keeps std::stoul from throwing; numbers above 0xFFFF
    // are dropped below, before the value is cut to a WORD.
    if (rest.empty() || rest.size() > 5 ||
        !std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      continue;
    }
    unsigned value = std::stoul(rest);
    // With 1.0, 1.2 and 1.5 registered, a request for 1.1 passes over 0, takes 2 and then 5.
    // *found is compared only once any is set, so its value on entry does not matter.
    if (value < minor || value > 0xFFFF || (any && value <= *found)) continue;
    *found = static_cast<WORD>(value);
    any = true;
  }
  return any;
}

}  // namespace

namespace com {

// No module is tied to the library, so the caller must keep the description alive until the
// library and its type infos are released.
HRESULT CreateTypeLib(const TypeLibDescription& description, ITypeLib** lib) {
  if (!lib) return E_INVALIDARG;
  *lib = new DescribedTypeLib(description, nullptr);
  return S_OK;
}

// Puts the description on the list for as long as this object lives. LoadTypeLib searches right
// after LoadLibraryW returns, so the object must be constructed while its module loads.
ModuleTypeLib::ModuleTypeLib(const TypeLibDescription& description) : description_(description) {
  auto& announced = Announced();
  std::lock_guard lock(announced.mutex);
  announced.libs.push_back(&description_);
}

ModuleTypeLib::~ModuleTypeLib() {
  auto& announced = Announced();
  std::lock_guard lock(announced.mutex);
  std::erase(announced.libs, &description_);
}

// Unlike FindAnnounced it also compares the GUID, which tells apart several libraries announced by
// one module. It loads nothing and takes no reference on the module.
const TypeLibDescription* FindModuleTypeLib(HMODULE module, REFGUID guid) {
  auto& announced = Announced();
  std::lock_guard lock(announced.mutex);
  for (const TypeLibDescription* lib : announced.libs) {
    if (lib->guid == guid && ModuleOf(lib) == module) return lib;
  }
  return nullptr;
}

}  // namespace com

HRESULT LoadTypeLib(LPCOLESTR path, ITypeLib** lib) {
  if (!path || !lib) return E_INVALIDARG;
  *lib = nullptr;
  // The module stays loaded while the library lives; the program itself
  // cannot be loaded again and needs no reference.
  HMODULE module = LoadLibraryW(path);
  // After a successful load only that module is searched; the search by path is for the case where
  // there is no module handle.
  const com::TypeLibDescription* description =
      module ? FindAnnounced(module) : FindAnnouncedByPath(path);
  if (!description) {
    // Gives back the reference just taken. On success it passes to the DescribedTypeLib instead,
    // which frees it in its destructor.
    if (module) FreeLibrary(module);
    return TYPE_E_CANTLOADLIBRARY;
  }
  *lib = new DescribedTypeLib(*description, module);
  return S_OK;
}

HRESULT LoadRegTypeLib(REFGUID guid, WORD major, WORD minor, LCID lcid, ITypeLib** lib) {
  if (!lib) return E_INVALIDARG;
  *lib = nullptr;
  WORD found = 0;
  if (!FindVersion(guid, major, minor, &found)) return TYPE_E_LIBNOTREGISTERED;
  std::u16string version = VersionKey(guid, major, found);
  std::u16string path;
  // Goes from the exact locale to its primary language and then to neutral: 0x409 tries the
  // subkeys "409", "9" and "0". The first path found decides, and if it fails to load, the other
  // locales are not tried.
  for (LCID locale : {lcid, lcid & kPrimaryLanguageMask, kNeutralLocale}) {
    if (ReadString(version + u"\\" + Number(locale, "%x") + u"\\win32", &path)) {
      return LoadTypeLib(path.c_str(), lib);
    }
  }
  return TYPE_E_LIBNOTREGISTERED;
}

HRESULT RegisterTypeLib(ITypeLib* lib, LPCOLESTR fullPath, LPCOLESTR helpDir) {
  if (!lib || !fullPath) return E_INVALIDARG;
  TLIBATTR* attr = nullptr;
  HRESULT hr = lib->GetLibAttr(&attr);
  if (FAILED(hr)) return hr;
  // Copied so that the block can go back to the library at once, before any of the later returns.
  TLIBATTR a = *attr;
  lib->ReleaseTLibAttr(attr);
  BSTR name = nullptr;
  BSTR doc = nullptr;
  hr = lib->GetDocumentation(-1, &name, &doc, nullptr, nullptr);
  if (FAILED(hr)) return hr;
  // The doc string is preferred as the title and the name stands in when it is null or empty. The
  // text is copied before both strings are freed.
  std::u16string title(com::BstrView(SysStringLen(doc) ? doc : name));
  SysFreeString(name);
  SysFreeString(doc);
  std::u16string key = VersionKey(a.guid, a.wMajorVerNum, a.wMinorVerNum);
  // The path lies under the locale in hexadecimal, the form in which LoadRegTypeLib looks for it.
  // Writing stops at the first failure, and values already written stay.
  bool ok = SetString(key, title) &&
            SetString(key + u"\\" + Number(a.lcid, "%x") + u"\\win32", fullPath) &&
            SetString(key + u"\\FLAGS", Number(a.wLibFlags, "%u")) &&
            (!helpDir || SetString(key + u"\\HELPDIR", helpDir));
  return ok ? S_OK : TYPE_E_REGISTRYACCESS;
}

HRESULT UnRegisterTypeLib(REFGUID guid, WORD major, WORD minor, LCID, SYSKIND) {
  std::u16string libKey = LibKey(guid);
  LONG r = RegDeleteTreeW(HKEY_CLASSES_ROOT, VersionKey(guid, major, minor).c_str());
  // A version that is not registered counts as removed, so unregistering twice succeeds.
  if (r != ERROR_SUCCESS && r != ERROR_FILE_NOT_FOUND) return TYPE_E_REGISTRYACCESS;
  HKEY lib = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, libKey.c_str(), 0, KEY_READ, &lib) == ERROR_SUCCESS) {
    WCHAR name[256];
    DWORD size = 256;
    // The library's key is removed only once no subkey is left under it, so other registered
    // versions keep it. An enumeration that fails for another reason does not count as empty.
    bool empty = RegEnumKeyExW(lib, 0, name, &size, nullptr, nullptr, nullptr, nullptr) ==
                 ERROR_NO_MORE_ITEMS;
    RegCloseKey(lib);
    if (empty) RegDeleteTreeW(HKEY_CLASSES_ROOT, libKey.c_str());
  }
  return S_OK;
}
