/*
 * Uses a module's class factories as a COM host would: it gets a factory by class id, creates
 * objects, asks whether the module may be unloaded, and writes and removes registry entries. The
 * factories are objects at namespace scope, and the tests reach them only through the module-wide
 * functions. Each of these tests first makes the module's state current, and the first such entry
 * also runs the application's InitInstance. The final test checks the switching of module states
 * by itself.
 */
#include <gtest/gtest.h>

#include <new>

#include "com/ComApi.h"
#include "win/Registry.h"
#include "win/Text.h"
#include "zidu/OleFactory.h"
#include "zidu/WinApp.h"

namespace {

constexpr CLSID kSampleClass = com::MakeGuid("0A0B0C0D-0000-1111-2222-333344445555");
constexpr GUID kSampleLib = com::MakeGuid("0A0B0C0D-0000-1111-2222-333344446666");

// Counts over the whole run of the program, not for one test, so it must be 1 whichever test
// enters the module first.
int initCount = 0;

class CSampleApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    ++initCount;
    return TRUE;
  }
};
CSampleApp sampleApp;

class CSample : public CCmdTarget {
  DECLARE_DYNCREATE(CSample)

 public:
  // Constructor and destructor form a pair that keeps the module locked while an object lives.
  // AfxDllCanUnloadNow answers from these locks.
  CSample() { AfxOleLockApp(); }
  ~CSample() override { AfxOleUnlockApp(); }
};
IMPLEMENT_DYNCREATE(CSample, CCmdTarget)

COleObjectFactory sampleFactory(kSampleClass, RUNTIME_CLASS(CSample), FALSE, u"BW.Sample.1");

constexpr CLSID kFailingClass = com::MakeGuid("0A0B0C0D-0000-1111-2222-333344447777");

// An object whose construction fails with a class-library exception.
class CFailingSample : public CCmdTarget {
  DECLARE_DYNCREATE(CFailingSample)

 public:
  CFailingSample() { AfxThrowOleException(E_ACCESSDENIED); }
};
IMPLEMENT_DYNCREATE(CFailingSample, CCmdTarget)

COleObjectFactory failingFactory(kFailingClass, RUNTIME_CLASS(CFailingSample), FALSE,
                                 u"BW.FailingSample.1");

std::u16string ReadString(const std::u16string& path, const char16_t* name = nullptr) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return u"<none>";
  WCHAR text[512] = {};
  DWORD size = sizeof text;
  LONG r = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
  RegCloseKey(key);
  return r == ERROR_SUCCESS ? std::u16string(text) : u"<none>";
}

// The two blocks enter and leave the module in turn. The second entry must find it already
// initialised.
TEST(OleFactory, ModuleInitialisesOnceAtItsFirstEntry) {
  { AFX_MANAGE_STATE(AfxGetStaticModuleState()); }
  { AFX_MANAGE_STATE(AfxGetStaticModuleState()); }
  EXPECT_EQ(initCount, 1);
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  EXPECT_EQ(AfxGetApp(), &sampleApp);
}

TEST(OleFactory, CreatesObjectsAndCountsThemAsLocks) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  IClassFactory* factory = nullptr;
  ASSERT_EQ(AfxDllGetClassObject(kSampleClass, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
  // Holding a factory does not by itself keep the module loaded. Only objects and LockServer do so
  // in this test.
  EXPECT_EQ(AfxDllCanUnloadNow(), S_OK);

  IUnknown* object = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
  EXPECT_EQ(AfxDllCanUnloadNow(), S_FALSE);
  // A result of 0 means the object was destroyed, and its destructor gave back the lock.
  EXPECT_EQ(object->Release(), 0u);
  EXPECT_EQ(AfxDllCanUnloadNow(), S_OK);

  // A server lock has the same effect as a living object and must be undone by a matching FALSE.
  ASSERT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(AfxDllCanUnloadNow(), S_FALSE);
  ASSERT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(AfxDllCanUnloadNow(), S_OK);

  void* none = nullptr;
  EXPECT_EQ(factory->CreateInstance(object, IID_IUnknown, &none), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, &none), E_NOINTERFACE);
  EXPECT_EQ(AfxDllCanUnloadNow(), S_OK);  // the refused object is gone
  factory->Release();

  // This id belongs to a type library, and no factory here answers to it.
  EXPECT_EQ(AfxDllGetClassObject(kSampleLib, IID_IClassFactory, &none), CLASS_E_CLASSNOTAVAILABLE);
}

TEST(OleFactory, AConstructionExceptionBecomesTheCreationsResult) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  IClassFactory* factory = nullptr;
  ASSERT_EQ(AfxDllGetClassObject(kFailingClass, IID_IClassFactory,
                                 reinterpret_cast<void**>(&factory)),
            S_OK);
  // Starts as a non-null pointer so that the null found afterwards shows the factory cleared it.
  void* object = &factory;
  HRESULT hr = E_FAIL;
  try {
    hr = factory->CreateInstance(nullptr, IID_IUnknown, &object);
  } catch (CException* e) {
    e->Delete();
    ADD_FAILURE() << "the exception crossed the class factory";
  }
  // The code thrown in the constructor must arrive unchanged, not replaced by a general failure.
  EXPECT_EQ(hr, E_ACCESSDENIED);
  EXPECT_EQ(object, nullptr);
  factory->Release();
}

TEST(OleFactory, RegistersAndUnregistersItsClass) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // Covers every factory of the module in one call, and the entries of the sample class are then
  // looked up.
  ASSERT_TRUE(COleObjectFactory::UpdateRegistryAll(TRUE));
  const std::u16string classKey = u"CLSID\\{0A0B0C0D-0000-1111-2222-333344445555}";
  // The registration can be followed both ways: from the ProgID to the class id and from the class
  // id back to the ProgID.
  EXPECT_EQ(ReadString(u"BW.Sample.1\\CLSID"), u"{0A0B0C0D-0000-1111-2222-333344445555}");
  EXPECT_EQ(ReadString(classKey + u"\\ProgID"), u"BW.Sample.1");
  EXPECT_EQ(ReadString(classKey + u"\\InprocServer32"), AfxGetModuleFileName().str());

  // Removal also clears the ground for the next test, which registers the same class id under
  // another ProgID.
  ASSERT_TRUE(COleObjectFactory::UpdateRegistryAll(FALSE));
  EXPECT_EQ(ReadString(classKey), u"<none>");
  EXPECT_EQ(ReadString(u"BW.Sample.1"), u"<none>");
}

TEST(OleFactory, RegistersAControlWithItsStatusAndTypeLibrary) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  ASSERT_TRUE(AfxOleRegisterControlClass(AfxGetInstanceHandle(), kSampleClass, u"BW.SampleCtl.1", 1, 1, 0,
                                         0x20191, kSampleLib, 1, 0));
  const std::u16string classKey = u"CLSID\\{0A0B0C0D-0000-1111-2222-333344445555}";
  EXPECT_EQ(ReadString(classKey + u"\\MiscStatus"), u"0");
  // The status is stored as decimal text under the subkey for aspect 1: 0x20191 is 131072 + 401 =
  // 131473. The MiscStatus key itself holds 0.
  EXPECT_EQ(ReadString(classKey + u"\\MiscStatus\\1"), u"131473");
  EXPECT_EQ(ReadString(classKey + u"\\TypeLib"), u"{0A0B0C0D-0000-1111-2222-333344446666}");
  EXPECT_EQ(ReadString(classKey + u"\\Version"), u"1.0");
  HKEY control = nullptr;
  // This key marks the class as a control merely by being there, so it is opened and not read.
  EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, (classKey + u"\\Control").c_str(), 0, KEY_READ, &control),
            ERROR_SUCCESS);
  RegCloseKey(control);
  // A named value of the key, unlike the default values read above.
  EXPECT_EQ(ReadString(classKey + u"\\InprocServer32", u"ThreadingModel"), u"Apartment");
  // The test program has no string resource 1: the ProgID names the class.
  EXPECT_EQ(ReadString(classKey), u"BW.SampleCtl.1");
  ASSERT_TRUE(AfxOleUnregisterClass(kSampleClass, u"BW.SampleCtl.1"));
  EXPECT_EQ(ReadString(classKey), u"<none>");

  ASSERT_TRUE(AfxOleRegisterTypeLib(AfxGetInstanceHandle(), kSampleLib, 1, 0, u"Sample"));
  // The version key is made from the major and minor numbers, here 1 and 0.
  const std::u16string libKey = u"TypeLib\\{0A0B0C0D-0000-1111-2222-333344446666}\\1.0";
  EXPECT_EQ(ReadString(libKey), u"Sample");
  EXPECT_EQ(ReadString(libKey + u"\\0\\win32"), AfxGetModuleFileName().str());
  ASSERT_TRUE(AfxOleUnregisterTypeLib(kSampleLib, 1, 0));
  // With its only version removed, the key of the library itself has to go too.
  EXPECT_EQ(ReadString(u"TypeLib\\{0A0B0C0D-0000-1111-2222-333344446666}"), u"<none>");
}

}  // namespace

namespace {

// The application's module state is the one current while no module entry
// runs; a module's own entry switches away from it.
TEST(ModuleState, TheApplicationsStateIsCurrentOutsideModuleEntries) {
  EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
  {
    // Declared before the switch, so the earlier state is current again before this one is
    // destroyed.
    AFX_MODULE_STATE other;
    AFX_MANAGE_STATE(&other);
    EXPECT_EQ(AfxGetModuleState(), &other);
    EXPECT_NE(AfxGetAppModuleState(), &other);
  }
  EXPECT_EQ(AfxGetModuleState(), AfxGetAppModuleState());
}

}  // namespace
