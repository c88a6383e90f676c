// The two deliverables as the host meets them: loaded by name, registered,
// their classes created through COM, unloaded when unused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Deliverables.h"
#include "TestSupport.h"
#include "com/ComApi.h"
#include "win/Modules.h"
#include "win/Registry.h"
#include "win/Resources.h"

namespace {

// The list spans both libraries: each versioned name must be registered exactly as spelt here,
// suffix included, or the creation test stops at its lookup.
const char16_t* const kProgIds[] = {
    u"BW.Dravik.Ctrl.3", u"BW.Dravik.View.3",          u"BW.DravikCustomInterface.3",
    u"BW.DravCommand.3", u"BW.DravLibraryInterface.4", u"BW.DravLibrary.4",
};

// Opens the key under HKEY_CLASSES_ROOT for reading only, so asking never creates it. Any failure
// to open counts as absent.
bool KeyExists(const std::u16string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

// Reads the key's unnamed value, where COM registration keeps a class's display name and the text
// of subkeys such as ProgID or TypeLib.
std::u16string DefaultString(const std::u16string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return u"";
  // Zero-filled because the query's result is not looked at: a key without a default value then
  // reads as empty text. The size passed is in bytes, 1024 for 512 characters, not the character
  // count.
  WCHAR text[512] = {};
  DWORD size = sizeof text;
  RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  return text;
}

// GetModuleHandleW takes no reference, so asking does not itself keep the library in memory and
// spoil the unload checks.
bool Loaded(const char16_t* module) { return GetModuleHandleW(module) != nullptr; }

class DeliverablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The entry loads the library and lets it go again, so registering leaves no reference behind;
    // COM later finds the library through the registry keys written here.
    ASSERT_EQ(hosttest::CallModuleEntry(u"BWDRAV11.dll", "DllRegisterServer"), S_OK);
    ASSERT_EQ(hosttest::CallModuleEntry(u"D11COM.dll", "DllRegisterServer"), S_OK);
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  }
  // Balances the CoInitialize of SetUp, which is counted per thread.
  void TearDown() override { CoUninitialize(); }
};

// Follows the libraries' lifetime: all the objects are held at once, the libraries must survive a
// request to unload, and after the last release the same request must drop them.
TEST_F(DeliverablesTest, EveryClassIsCreatedByProgId) {
  std::vector<IUnknown*> objects;
  for (const char16_t* progId : kProgIds) {
    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(progId, &clsid), S_OK);
    IUnknown* object = nullptr;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              S_OK);
    ASSERT_NE(object, nullptr);
    // Until the classes are built, each object answers IUnknown alone.
    void* other = nullptr;
    EXPECT_EQ(object->QueryInterface(IID_IClassFactory, &other), E_NOINTERFACE);
    // The reference is kept rather than released in the loop, so both libraries still have live
    // objects at the first unload request.
    objects.push_back(object);
  }
  EXPECT_TRUE(Loaded(u"BWDRAV11.dll"));
  CoFreeUnusedLibraries();  // objects alive: both stay
  EXPECT_TRUE(Loaded(u"BWDRAV11.dll"));
  EXPECT_TRUE(Loaded(u"D11COM.dll"));
  // Zero proves that the vector held the sole reference and that the refused QueryInterface added
  // none.
  for (IUnknown* object : objects) EXPECT_EQ(object->Release(), 0u);
  // COM asks each library's DllCanUnloadNow; an object or lock still counted there would keep the
  // library loaded and fail the next two checks.
  CoFreeUnusedLibraries();
  EXPECT_FALSE(Loaded(u"BWDRAV11.dll"));
  EXPECT_FALSE(Loaded(u"D11COM.dll"));
}

TEST_F(DeliverablesTest, UnknownClassesGiveComErrors) {
  CLSID clsid{};
  // The lookup takes the whole name: only version 3 of this control is registered, so version 4 is
  // not resolved to it.
  EXPECT_EQ(CLSIDFromProgID(u"BW.Dravik.Ctrl.4", &clsid), CO_E_CLASSSTRING);
  // Differs from the document control's class id in one digit, B4 instead of B3, so a comparison
  // that skipped part of the id would show.
  constexpr CLSID kNotOurs = com::MakeGuid("205228B4-F42D-11D3-BBF9-00E0290F0CA4");
  void* object = nullptr;
  // With no registry entry for the class, COM fails before it reaches a library.
  EXPECT_EQ(CoCreateInstance(kNotOurs, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
            REGDB_E_CLASSNOTREG);
  // A class the module does not serve, asked of the module directly.
  HMODULE lib = LoadLibraryW(u"BWDRAV11.dll");
  using GetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, LPVOID*);
  auto get = reinterpret_cast<GetClassObjectFn>(GetProcAddress(lib, "DllGetClassObject"));
  ASSERT_NE(get, nullptr);
  // Calling the export directly goes past the registry, so this error comes from the module's own
  // class lookup.
  EXPECT_EQ(get(kNotOurs, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
  FreeLibrary(lib);
}

TEST_F(DeliverablesTest, DocumentControlIsRegisteredAsAControl) {
  const std::u16string classKey = u"CLSID\\{205228B3-F42D-11D3-BBF9-00E0290F0CA4}";
  // The subkey 1 is DVASPECT_CONTENT. 131473 is 0x20191 (131072 + 256 + 128 + 16 + 1), the same
  // status the live control returns from GetMiscStatus in the document control test.
  EXPECT_EQ(DefaultString(classKey + u"\\MiscStatus\\1"), u"131473");
  EXPECT_EQ(DefaultString(classKey + u"\\TypeLib"), u"{205228B0-F42D-11D3-BBF9-00E0290F0CA4}");
  EXPECT_EQ(DefaultString(classKey + u"\\Version"), u"1.0");
  EXPECT_EQ(DefaultString(classKey), u"BW Drav Control");
  EXPECT_TRUE(KeyExists(classKey + u"\\Control"));
  EXPECT_TRUE(KeyExists(u"TypeLib\\{205228B0-F42D-11D3-BBF9-00E0290F0CA4}\\1.0"));
  // The view and the document access object get the plain server entries.
  EXPECT_FALSE(KeyExists(u"CLSID\\{20522900-F42D-11D3-BBF9-00E0290F0CA4}\\Control"));
  EXPECT_EQ(DefaultString(u"CLSID\\{205228FD-F42D-11D3-BBF9-00E0290F0CA4}\\ProgID"),
            u"BW.DravikCustomInterface.3");
}

TEST_F(DeliverablesTest, UnregisteringRemovesTheComponentsKeys) {
  // Undoes what SetUp registered. The next fixture test registers again, so the order of tests
  // does not matter.
  ASSERT_EQ(hosttest::CallModuleEntry(u"BWDRAV11.dll", "DllUnregisterServer"), S_OK);
  EXPECT_FALSE(KeyExists(u"CLSID\\{205228B3-F42D-11D3-BBF9-00E0290F0CA4}"));
  EXPECT_FALSE(KeyExists(u"BW.Dravik.Ctrl.3"));
  EXPECT_FALSE(KeyExists(u"BW.Dravik.View.3"));
  EXPECT_FALSE(KeyExists(u"BW.DravikCustomInterface.3"));
  EXPECT_FALSE(KeyExists(u"TypeLib\\{205228B0-F42D-11D3-BBF9-00E0290F0CA4}"));
  // The core's classes stay.
  EXPECT_TRUE(KeyExists(u"BW.DravCommand.3"));
}

// Reads the dynamic symbol tables with nm, without loading the libraries or needing COM, hence no
// fixture.
TEST(Deliverables, ExportTheirEntriesWithCLinkage) {
  struct Case {
    const char* library;
    std::vector<std::string> exports;
  };
  const Case cases[] = {
      {"libBWDRAV11.so",
       {"DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer",
        "DRFL_LoadFD2", "DRFL_LoadFD3A", "DRFL_LoadFD3_Pal", "DRFL_LoadFDM", "DRFL_SaveFD3A_ErrFig",
        "DRFL_SaveFDM"}},
      {"libD11COM.so", {"DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer"}},
  };
  for (const auto& c : cases) {
    auto nm = testsupport::RunProgram(
        {"nm", "-D", "--defined-only", testsupport::BinDir() + "/" + c.library});
    ASSERT_EQ(nm.exitCode, 0) << nm.output;
    for (const auto& name : c.exports) {
      // The " T " before and the newline after pin the whole name of a global code symbol: a
      // longer name or a C++ mangled one, which starts with _Z, does not match.
      EXPECT_NE(nm.output.find(" T " + name + "\n"), std::string::npos) << c.library << " " << name;
    }
    // Nothing else of ours is exported: no mangled names of the system's classes.
    EXPECT_EQ(nm.output.find("CDrav"), std::string::npos) << c.library;
  }
}

// The component's figure-file exports, by name and by their ordinals 5 to
// 10, answer what the figure-file library answers.
TEST(Deliverables, TheFigureFileExportsForwardToTheFigureFileLibrary) {
  using LoadFdm = int16_t (*)(intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t);
  HMODULE component = LoadLibraryW(u"BWDRAV11.dll");
  HMODULE files = LoadLibraryW(u"bwdrfl.dll");
  ASSERT_NE(component, nullptr);
  ASSERT_NE(files, nullptr);
  // The order is the ordinal order: ordinal 5 is names[0], DRFL_LoadFD2, and ordinal 10 is
  // names[5], DRFL_SaveFDM. Reordering the list breaks the comparison below.
  const char* names[] = {"DRFL_LoadFD2", "DRFL_LoadFD3A",        "DRFL_LoadFD3_Pal",
                         "DRFL_LoadFDM", "DRFL_SaveFD3A_ErrFig", "DRFL_SaveFDM"};
  for (WORD ordinal = 5; ordinal <= 10; ++ordinal) {
    EXPECT_EQ(GetProcAddress(component, MAKEINTRESOURCEA(ordinal)),
              GetProcAddress(component, names[ordinal - 5]))
        << ordinal;
  }
  auto exported = reinterpret_cast<LoadFdm>(GetProcAddress(component, "DRFL_LoadFDM"));
  auto direct = reinterpret_cast<LoadFdm>(GetProcAddress(files, "DRFL_LoadFDM"));
  ASSERT_NE(exported, nullptr);
  ASSERT_NE(direct, nullptr);
  // The fixed -1 comes first, since agreement alone would also hold if both sides gave the same
  // wrong answer.
  EXPECT_EQ(exported(0, 1, 0, 3, 0, 1), -1);
  EXPECT_EQ(exported(0, 1, 0, 3, 0, 1), direct(0, 1, 0, 3, 0, 1));
  EXPECT_EQ(exported(5, 1, 0, 3, 0, 1), direct(5, 1, 0, 3, 0, 1));
  // Both function pointers point into these libraries, so they are released only after the last
  // call.
  FreeLibrary(files);
  FreeLibrary(component);
}

TEST(Host, RegistersAndCreatesEveryClass) {
  // The host runs as its own process, so its COM state and loaded modules are separate from this
  // one's. Both the exit code and the closing message are checked.
  auto run = testsupport::RunProgram({testsupport::BinDir() + "/dravik-host"});
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("all classes created"), std::string::npos) << run.output;
}

}  // namespace
