/*
 * Describes a small type library in constexpr tables and checks how it is registered, loaded and
 * queried. The tables feed kLibrary, which is used in two ways: the fixture builds lib from it,
 * and announcement ties it to this program, so the program's own path can serve as that of a
 * component module. Registration tests write below kLibKey in the registry and load the library
 * back through the registered path; other tests load by path or query lib directly. The order of
 * table entries matters, because tests ask for types, interfaces and parameters by index.
 */
#include <gtest/gtest.h>

#include <string>

#include "ProcessStateGuard.h"
#include "com/DispatchMap.h"
#include "com/TypeLib.h"
#include "win/Modules.h"
#include "win/Registry.h"

namespace type_lib_test {

constexpr GUID kLibId = com::MakeGuid("205228B0-F42D-11D3-BBF9-00E0290F0CA4");
constexpr GUID kDispatchIid = com::MakeGuid("205228B1-F42D-11D3-BBF9-00E0290F0CA4");
constexpr GUID kEventsIid = com::MakeGuid("205228B2-F42D-11D3-BBF9-00E0290F0CA4");
constexpr GUID kControlClsid = com::MakeGuid("205228B3-F42D-11D3-BBF9-00E0290F0CA4");
// Spells out kLibId by hand, so the two must change together; the cleanup in SetUp deletes this
// key.
constexpr const char16_t* kLibKey = u"TypeLib\\{205228B0-F42D-11D3-BBF9-00E0290F0CA4}";

// GetNames answers the member's name and then these in order, so Error gives 1 + 7 = 8 names.
constexpr const char16_t* kErrorParams[] = {u"Number",   u"Description", u"Scode",        u"Source",
                                            u"HelpFile", u"HelpContext", u"CancelDisplay"};
constexpr const char16_t* kSelectParams[] = {u"Count", u"IncBorder", u"IncInterior", u"IncDot"};
constexpr com::MemberDescription kEvents[] = {
    {DISPID_ERROREVENT, INVOKE_FUNC, u"Error", kErrorParams},
    {44, INVOKE_FUNC, u"Select", kSelectParams},
};
constexpr com::MemberDescription kMembers[] = {
    {1, INVOKE_PROPERTYGET, u"Saved", {}},
};
// The source interface must stay at index 1, where CoclassNamesItsSourceInterface looks for it.
constexpr com::ImplTypeDescription kControlImplements[] = {
    {kDispatchIid, IMPLTYPEFLAG_FDEFAULT},
    {kEventsIid, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE},
};
// The position here is the type's index in the library: kDispatchIid must stay first for
// TypeInfoKeepsItsLibraryAlive, and three tests expect a count of 3.
constexpr com::TypeDescription kTypes[] = {
    {kDispatchIid, TKIND_DISPATCH, u"_DDrav", nullptr, TYPEFLAG_FDISPATCHABLE, kMembers, {}},
    {kEventsIid, TKIND_DISPATCH, u"IDravEvents", u"Events of the document control", 0, kEvents, {}},
    {kControlClsid,
     TKIND_COCLASS,
     u"Drav",
     nullptr,
     TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL,
     {},
     kControlImplements},
};
// The 1 and 0 after the id are the major and minor version, which become the registry subkey
// "1.0".
constexpr com::TypeLibDescription kLibrary{kLibId,     1,       0,           0,     0,
                                           u"DRAVLib", nullptr, u"DRAV.HLP", kTypes};

// This program announces the library, as a component module does.
const com::ModuleTypeLib announcement(kLibrary);

std::u16string ProgramPath() {
  WCHAR path[1024];
  // The returned length leaves out the terminator, so it can size the string directly.
  DWORD n = GetModuleFileNameW(nullptr, path, 1024);
  return std::u16string(path, n);
}

std::u16string ReadDefault(const std::u16string& key) {
  WCHAR data[512] = {};
  // RegQueryValueW counts in bytes, hence sizeof and not the number of characters.
  LONG size = sizeof data;
  if (RegQueryValueW(HKEY_CLASSES_ROOT, key.c_str(), data, &size) != ERROR_SUCCESS)
    return u"<none>";
  return data;
}

bool KeyExists(const std::u16string& key) {
  HKEY h = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
  RegCloseKey(h);
  return true;
}

class TypeLibTest : public ::testing::Test {
 protected:
  // Both cleanups are handed to the guard before the library is created, so they are in place even
  // if the assertion below ends SetUp early.
  void SetUp() override {
    // The library's registration a test writes.
    state_.AtEnd([] { RegDeleteTreeW(HKEY_CLASSES_ROOT, kLibKey); });
    state_.AtEnd([this] {
      // TypeInfoKeepsItsLibraryAlive gives up the reference itself and sets lib to null; without
      // the check it would be released twice.
      if (lib) lib->Release();
    });
    ASSERT_EQ(com::CreateTypeLib(kLibrary, &lib), S_OK);
  }
  // Done here and not left to the guard's destructor: a cleanup reads lib through this, and lib,
  // declared after state_, is destroyed before it.
  void TearDown() override { state_.Release(); }
  testsupport::ProcessStateGuard state_;
  // The caller owns the returned reference and must release it. A failed lookup records a
  // non-fatal failure, so the test still goes on.
  ITypeInfo* InfoOf(REFGUID guid) {
    ITypeInfo* info = nullptr;
    EXPECT_EQ(lib->GetTypeInfoOfGuid(guid, &info), S_OK);
    return info;
  }

  ITypeLib* lib = nullptr;
};

TEST_F(TypeLibTest, RegisteringWritesTheLibraryKeys) {
  // These paths serve as text to be stored and compared; nothing in this test loads the module.
  ASSERT_EQ(RegisterTypeLib(lib, u"Z:\\opt\\dravik\\BWDRAV11.dll", u"Z:\\opt\\dravik"), S_OK);
  std::u16string version = std::u16string(kLibKey) + u"\\1.0";
  EXPECT_EQ(ReadDefault(version), u"DRAVLib");
  // The subkeys below the version are the locale, 0 for neutral, and then the platform.
  EXPECT_EQ(ReadDefault(version + u"\\0\\win32"), u"Z:\\opt\\dravik\\BWDRAV11.dll");
  EXPECT_EQ(ReadDefault(version + u"\\FLAGS"), u"0");
  EXPECT_EQ(ReadDefault(version + u"\\HELPDIR"), u"Z:\\opt\\dravik");
}

TEST_F(TypeLibTest, LoadRegTypeLibFindsTheRegisteredLibrary) {
  ITypeLib* loaded = nullptr;
  // Nothing is registered yet, so the success further down can come only from the registration
  // made in this test.
  EXPECT_EQ(LoadRegTypeLib(kLibId, 1, 0, 0x411, &loaded), TYPE_E_LIBNOTREGISTERED);
  std::u16string path = ProgramPath();
  ASSERT_EQ(RegisterTypeLib(lib, path.c_str(), nullptr), S_OK);

  // Any locale falls back to the neutral registration.
  ASSERT_EQ(LoadRegTypeLib(kLibId, 1, 0, 0x411, &loaded), S_OK);
  TLIBATTR* attr = nullptr;
  ASSERT_EQ(loaded->GetLibAttr(&attr), S_OK);
  EXPECT_EQ(attr->guid, kLibId);
  EXPECT_EQ(attr->wMajorVerNum, 1);
  EXPECT_EQ(attr->wMinorVerNum, 0);
  loaded->ReleaseTLibAttr(attr);
  BSTR name = nullptr;
  BSTR helpFile = nullptr;
  // Member id -1 asks for the documentation of the library itself and not of one of its types.
  ASSERT_EQ(loaded->GetDocumentation(-1, &name, nullptr, nullptr, &helpFile), S_OK);
  EXPECT_EQ(com::BstrView(name), u"DRAVLib");
  EXPECT_EQ(com::BstrView(helpFile), u"DRAV.HLP");
  SysFreeString(name);
  SysFreeString(helpFile);
  EXPECT_EQ(loaded->GetTypeInfoCount(), 3u);
  loaded->Release();

  // Neither request is met by the registered 1.0: the first differs in the major version, the
  // second asks for a higher minor one.
  EXPECT_EQ(LoadRegTypeLib(kLibId, 2, 0, 0, &loaded), TYPE_E_LIBNOTREGISTERED);
  EXPECT_EQ(LoadRegTypeLib(kLibId, 1, 1, 0, &loaded), TYPE_E_LIBNOTREGISTERED);
}

TEST_F(TypeLibTest, LoadRegTypeLibTakesTheHighestMinorVersion) {
  std::u16string path = ProgramPath();
  ASSERT_EQ(RegisterTypeLib(lib, path.c_str(), nullptr), S_OK);
  // Shares the id and major version with kLibrary and differs in the minor one, 3 against 0. It
  // needs no types, since its registered module can't be loaded.
  const com::TypeLibDescription later{kLibId, 1, 3, 0, 0, u"DRAVLib", nullptr, nullptr, {}};
  ITypeLib* laterLib = nullptr;
  ASSERT_EQ(com::CreateTypeLib(later, &laterLib), S_OK);
  ASSERT_EQ(RegisterTypeLib(laterLib, u"Z:\\nowhere\\missing.dll", nullptr), S_OK);
  // The registration is in the registry and outlasts this object.
  laterLib->Release();

  // 1.3 is chosen, and its module does not exist.
  ITypeLib* loaded = nullptr;
  EXPECT_EQ(LoadRegTypeLib(kLibId, 1, 0, 0, &loaded), TYPE_E_CANTLOADLIBRARY);
  // Removes 1.3 alone; the load of 1.0 that follows shows that the other version's keys were kept.
  ASSERT_EQ(UnRegisterTypeLib(kLibId, 1, 3, 0, SYS_WIN32), S_OK);
  ASSERT_EQ(LoadRegTypeLib(kLibId, 1, 0, 0, &loaded), S_OK);
  loaded->Release();
}

TEST_F(TypeLibTest, UnregisteringRemovesTheKeys) {
  ASSERT_EQ(RegisterTypeLib(lib, ProgramPath().c_str(), nullptr), S_OK);
  ASSERT_TRUE(KeyExists(kLibKey));
  EXPECT_EQ(UnRegisterTypeLib(kLibId, 1, 0, 0, SYS_WIN32), S_OK);
  // Version 1.0 was the only one registered, so the library's whole key goes with it.
  EXPECT_FALSE(KeyExists(kLibKey));
  ITypeLib* loaded = nullptr;
  EXPECT_EQ(LoadRegTypeLib(kLibId, 1, 0, 0, &loaded), TYPE_E_LIBNOTREGISTERED);
  // Unregistering what is already gone still counts as success.
  EXPECT_EQ(UnRegisterTypeLib(kLibId, 1, 0, 0, SYS_WIN32), S_OK);
}

TEST_F(TypeLibTest, LoadTypeLibFindsTheLibraryOfAModule) {
  ITypeLib* loaded = nullptr;
  // Nothing is registered in this test: the library is found through the announcement for this
  // program.
  ASSERT_EQ(LoadTypeLib(ProgramPath().c_str(), &loaded), S_OK);
  EXPECT_EQ(loaded->GetTypeInfoCount(), 3u);
  loaded->Release();
  // Compares addresses: the lookup must give the announced description itself, not an equal copy.
  EXPECT_EQ(com::FindModuleTypeLib(GetModuleHandleW(nullptr), kLibId), &kLibrary);
  EXPECT_EQ(LoadTypeLib(u"Z:\\nowhere\\missing.dll", &loaded), TYPE_E_CANTLOADLIBRARY);
}

TEST_F(TypeLibTest, CoclassNamesItsSourceInterface) {
  ITypeInfo* control = InfoOf(kControlClsid);
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(control->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->typekind, TKIND_COCLASS);
  EXPECT_EQ(attr->cImplTypes, 2);
  EXPECT_EQ(attr->wTypeFlags, TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL);
  control->ReleaseTypeAttr(attr);

  INT flags = 0;
  ASSERT_EQ(control->GetImplTypeFlags(1, &flags), S_OK);
  EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE);
  HREFTYPE ref = 0;
  // Reaching the interface takes two steps: the index gives a reference handle, and the handle
  // gives the type information.
  ASSERT_EQ(control->GetRefTypeOfImplType(1, &ref), S_OK);
  ITypeInfo* events = nullptr;
  ASSERT_EQ(control->GetRefTypeInfo(ref, &events), S_OK);
  ASSERT_EQ(events->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->guid, kEventsIid);
  EXPECT_EQ(attr->cFuncs, 2);
  events->ReleaseTypeAttr(attr);
  // The coclass has two entries, so index 2 is the first one out of range.
  EXPECT_EQ(control->GetImplTypeFlags(2, &flags), TYPE_E_ELEMENTNOTFOUND);
  events->Release();
  control->Release();
}

TEST_F(TypeLibTest, TypeInfoAnswersNamesOfMembers) {
  ITypeInfo* events = InfoOf(kEventsIid);
  // Exactly enough room for Error and its seven parameters.
  BSTR names[8] = {};
  UINT count = 0;
  ASSERT_EQ(events->GetNames(DISPID_ERROREVENT, names, 8, &count), S_OK);
  ASSERT_EQ(count, 8u);
  EXPECT_EQ(com::BstrView(names[0]), u"Error");
  EXPECT_EQ(com::BstrView(names[7]), u"CancelDisplay");
  for (UINT i = 0; i < count; ++i) SysFreeString(names[i]);
  // Select has five names, but with room for two the call fills and counts just "Select" and
  // "Count".
  ASSERT_EQ(events->GetNames(44, names, 2, &count), S_OK);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(com::BstrView(names[1]), u"Count");
  SysFreeString(names[0]);
  SysFreeString(names[1]);
  EXPECT_EQ(events->GetNames(45, names, 2, &count), TYPE_E_ELEMENTNOTFOUND);

  BSTR name = nullptr;
  ASSERT_EQ(events->GetDocumentation(44, &name, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(com::BstrView(name), u"Select");
  SysFreeString(name);

  // The first name is the member and the rest are its parameters, matched without regard to case.
  // A parameter's id is its zero-based position, so "INCDOT" gives 3.
  LPOLESTR lookup[] = {const_cast<LPOLESTR>(u"select"), const_cast<LPOLESTR>(u"INCDOT")};
  MEMBERID ids[2] = {};
  ASSERT_EQ(events->GetIDsOfNames(lookup, 2, ids), S_OK);
  EXPECT_EQ(ids[0], 44);
  EXPECT_EQ(ids[1], 3);
  lookup[0] = const_cast<LPOLESTR>(u"Deselect");
  EXPECT_EQ(events->GetIDsOfNames(lookup, 1, ids), DISP_E_UNKNOWNNAME);
  // An unknown name also overwrites its slot, which held 44 from the lookup before.
  EXPECT_EQ(ids[0], MEMBERID_NIL);

  EXPECT_EQ(events->GetFuncDesc(0, nullptr), E_NOTIMPL);
  EXPECT_EQ(events->Invoke(nullptr, 44, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr),
            E_NOTIMPL);
  events->Release();
}

TEST_F(TypeLibTest, TypeInfoKeepsItsLibraryAlive) {
  ITypeInfo* info = InfoOf(kDispatchIid);
  lib->Release();
  // Keeps the fixture's cleanup from releasing the library again.
  lib = nullptr;
  ITypeLib* containing = nullptr;
  // Starts at a value that is no valid index, so the 0 expected below proves that the call wrote
  // it.
  UINT index = 9;
  ASSERT_EQ(info->GetContainingTypeLib(&containing, &index), S_OK);
  EXPECT_EQ(index, 0u);
  EXPECT_EQ(containing->GetTypeInfoCount(), 3u);
  containing->Release();
  info->Release();
}

// An object whose type information comes from the library: it reports one
// type-information entry.
class TypeLibTestControl : public com::DispatchObject {
 public:
  const com::DispatchMap& GetDispatchMap() const override {
    // Static, because the method returns a reference that must outlive the call.
    static constexpr com::DispatchMap kEmpty{nullptr, {}};
    return kEmpty;
  }
};

TEST_F(TypeLibTest, DispatchObjectReportsOneTypeInfo) {
  auto* object = new TypeLibTestControl;
  ITypeInfo* info = InfoOf(kDispatchIid);
  object->SetTypeInfo(info);
  // The test gives up its own reference here; info is used afterwards only to compare addresses.
  info->Release();
  UINT count = 0;
  ASSERT_EQ(object->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  ITypeInfo* answered = nullptr;
  ASSERT_EQ(object->GetTypeInfo(0, 0x411, &answered), S_OK);
  EXPECT_EQ(answered, info);
  answered->Release();
  EXPECT_EQ(object->GetTypeInfo(1, 0, &answered), DISP_E_BADINDEX);
  object->Release();
}

}  // namespace type_lib_test
