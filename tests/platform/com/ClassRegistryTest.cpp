/*
 * Tests how a class is found and its object made: by ProgID and CLSID keys in the registry, by
 * class objects registered in the process, and through a TreatAs redirection. Two fixtures build
 * on each other. The base one revokes class objects at the end of a test; the derived one also
 * swaps in a registry file named after the test and starts COM. Which fixture a test uses matters,
 * because the error for a class that is not found depends on whether COM was started on the
 * thread.
 */
#include <gtest/gtest.h>

#include "ProcessStateGuard.h"
#include "TestSupport.h"
#include "com/ComApi.h"
#include "com/SimpleUnknown.h"
#include "win/Registry.h"

namespace {

constexpr CLSID kUnregistered = com::MakeGuid("11111111-2222-3333-4444-555555555555");
// Only this class gets registry entries, and the server they name does not exist.
constexpr CLSID kMissingModule = com::MakeGuid("11111111-2222-3333-4444-666666666666");

// Writes the unnamed value of a key under HKEY_CLASSES_ROOT. A failed ASSERT here leaves only this
// helper; the calling test runs on, marked as failed.
void SetDefault(const char16_t* path, const char16_t* value) {
  ASSERT_EQ(RegSetValueW(HKEY_CLASSES_ROOT, path, REG_SZ, value, 0), ERROR_SUCCESS);
}

// Class objects of the process registered for a test's length: a test that
// stops half way leaves none behind. The test may revoke them sooner.
class ClassObjectsTest : public ::testing::Test {
 protected:
  // GoogleTest calls TearDown even when an ASSERT has left the test's body early.
  void TearDown() override { state_.Release(); }

  // Uses EXPECT because ASSERT cannot be used in a function that returns a value.
  DWORD RegisterForTheTest(REFCLSID clsid, IUnknown* classObject) {
    DWORD cookie = 0;
    EXPECT_EQ(CoRegisterClassObject(clsid, classObject, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                    &cookie),
              S_OK);
    // The cookie is captured by value because the local is gone by then. If the test has already
    // revoked it, this second call merely gets CO_E_OBJNOTREG, which is ignored.
    state_.AtEnd([cookie] { CoRevokeClassObject(cookie); });
    return cookie;
  }

  testsupport::ProcessStateGuard state_;
};

// Besides, a registry file of the test's own, empty as a fresh machine's
// (the keys a test writes stay with it), and COM started on the thread.
class ClassRegistryTest : public ClassObjectsTest {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string path = testsupport::TempRoot() + "/" + info->name() + ".reg";
    state_.Reset([path] { std::remove(path.c_str()); });
    // The old value is copied into a string, since the pointer from getenv may not survive the
    // setenv below.
    state_.AtEnd([saved = std::string(std::getenv("BW_REGISTRY_FILE"))] {
      setenv("BW_REGISTRY_FILE", saved.c_str(), 1);
      BwRegistryReset();
    });
    setenv("BW_REGISTRY_FILE", path.c_str(), 1);
    BwRegistryReset();
    // SUCCEEDED also accepts S_FALSE, the answer on a thread where COM already runs. That call too
    // must be balanced by a CoUninitialize.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    state_.AtEnd(CoUninitialize);
  }
};

using ClassRegistryRegistered = ClassObjectsTest;

TEST_F(ClassRegistryTest, UnknownProgIdAndClassGiveComErrors) {
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID(u"BW.NoSuchThing.1", &clsid), CO_E_CLASSSTRING);
  // Starts as a non-null value so that the check below proves the failing call cleared it.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(CoCreateInstance(kUnregistered, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);
  LPOLESTR progId = nullptr;
  EXPECT_EQ(ProgIDFromCLSID(kUnregistered, &progId), REGDB_E_CLASSNOTREG);
}

TEST_F(ClassRegistryTest, ProgIdAndClassLookUpEachOther) {
  // Each direction reads its own key, so both have to be written.
  SetDefault(u"BW.Sample.1\\CLSID", u"{11111111-2222-3333-4444-666666666666}");
  SetDefault(u"CLSID\\{11111111-2222-3333-4444-666666666666}\\ProgID", u"BW.Sample.1");
  CLSID clsid{};
  // Asked in lower case: the lookup ignores case, while the way back gives the spelling that was
  // stored.
  ASSERT_EQ(CLSIDFromProgID(u"bw.sample.1", &clsid), S_OK);
  EXPECT_EQ(clsid, kMissingModule);
  LPOLESTR progId = nullptr;
  ASSERT_EQ(ProgIDFromCLSID(clsid, &progId), S_OK);
  EXPECT_EQ(std::u16string(progId), u"BW.Sample.1");
  CoTaskMemFree(progId);
}

TEST_F(ClassRegistryTest, ServerModuleThatDoesNotExist) {
  SetDefault(u"CLSID\\{11111111-2222-3333-4444-666666666666}\\InprocServer32",
             u"Z:\\no\\such\\x.dll");
  void* object = nullptr;
  // The class is registered this time, so the error names the missing module instead of
  // REGDB_E_CLASSNOTREG.
  EXPECT_EQ(CoCreateInstance(kMissingModule, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
            CO_E_DLLNOTFOUND);
}

// A plain TEST without a fixture, so nothing here calls CoInitialize.
TEST(ClassRegistryUninitialised, CreatingBeforeCoInitializeFails) {
  void* object = nullptr;
  EXPECT_EQ(CoCreateInstance(kUnregistered, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
            CO_E_NOTINITIALIZED);
}

// A class factory whose objects are plain IUnknowns.
class CountingFactory final : public com::SimpleUnknown<IClassFactory, IID_IClassFactory> {
 public:
  // Hands out the factory itself with one more reference, so releasing the made object leaves the
  // factory alive. The iid is not looked at, so callers should ask for IUnknown only.
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
    ++made;
    AddRef();
    *object = static_cast<IUnknown*>(this);
    return S_OK;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
  int made = 0;
};

TEST_F(ClassRegistryRegistered, AClassObjectOfTheProcessIsFoundOnAnyThreadUntilRevoked) {
  auto* factory = new CountingFactory;
  const DWORD cookie = RegisterForTheTest(kUnregistered, factory);
  DWORD second = 0;
  // A second registration of the same class is refused while the first one stands.
  EXPECT_EQ(CoRegisterClassObject(kUnregistered, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                  &second),
            CO_E_OBJISREG);
  void* object = nullptr;
  ASSERT_EQ(CoCreateInstance(kUnregistered, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
            S_OK)
      << "no CoInitialize on this thread";
  static_cast<IUnknown*>(object)->Release();
  EXPECT_EQ(factory->made, 1);
  ASSERT_EQ(CoRevokeClassObject(cookie), S_OK);
  EXPECT_EQ(CoRevokeClassObject(cookie), CO_E_OBJNOTREG);
  // With the class object gone, the search needs COM on this thread, hence this error and not
  // REGDB_E_CLASSNOTREG.
  EXPECT_EQ(CoCreateInstance(kUnregistered, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object),
            CO_E_NOTINITIALIZED);
  factory->Release();
}

TEST_F(ClassRegistryTest, AClassTreatedAsAnotherIsMadeByTheOtherUntilTheTreatmentEnds) {
  constexpr CLSID kOld = com::MakeGuid("11111111-2222-3333-4444-777777777777");
  constexpr CLSID kNew = com::MakeGuid("11111111-2222-3333-4444-888888888888");
  auto* factory = new CountingFactory;
  const DWORD cookie = RegisterForTheTest(kNew, factory);
  CLSID treatAs{};
  // With no treatment set, the answer is S_FALSE and the class itself.
  EXPECT_EQ(S_FALSE, CoGetTreatAsClass(kOld, &treatAs));
  EXPECT_EQ(treatAs, kOld);
  void* object = nullptr;
  EXPECT_EQ(REGDB_E_CLASSNOTREG,
            CoCreateInstance(kOld, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object));

  ASSERT_EQ(S_OK, CoTreatAsClass(kOld, kNew));
  EXPECT_EQ(win::RegReadString(HKEY_CLASSES_ROOT,
                               u"CLSID\\{11111111-2222-3333-4444-777777777777}\\TreatAs"),
            u"{11111111-2222-3333-4444-888888888888}");
  EXPECT_EQ(S_OK, CoGetTreatAsClass(kOld, &treatAs));
  EXPECT_EQ(treatAs, kNew);
  ASSERT_EQ(S_OK, CoCreateInstance(kOld, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object));
  static_cast<IUnknown*>(object)->Release();
  EXPECT_EQ(factory->made, 1);

  // An empty CLSID as the new class ends the treatment, and kOld is unknown again although kNew's
  // factory is still registered.
  ASSERT_EQ(S_OK, CoTreatAsClass(kOld, CLSID{}));
  EXPECT_EQ(S_FALSE, CoGetTreatAsClass(kOld, &treatAs));
  EXPECT_EQ(REGDB_E_CLASSNOTREG,
            CoCreateInstance(kOld, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object));
  ASSERT_EQ(S_OK, CoRevokeClassObject(cookie));
  factory->Release();
}

TEST(ClassRegistry, OnlyClassesOfTheOle1PatternAreOle1Classes) {
  struct Case {
    CLSID clsid;
    BOOL ole1;
  };
  // Only the low half of the first field may vary: 0003000C and 0003FFFF match, while 0004000C
  // differs in the high half. The other rows change one later field, or the first field
  // altogether.
  const Case cases[] = {
      {com::MakeGuid("0003000C-0000-0000-C000-000000000046"), TRUE},  // an OLE 1 server's class
      {com::MakeGuid("0003FFFF-0000-0000-C000-000000000046"), TRUE},
      {com::MakeGuid("00020906-0000-0000-C000-000000000046"),
       FALSE},  // an OLE 2 class of the same tail
      {com::MakeGuid("0004000C-0000-0000-C000-000000000046"), FALSE},
      {com::MakeGuid("0003000C-0001-0000-C000-000000000046"), FALSE},
      {com::MakeGuid("0003000C-0000-0000-C000-000000000047"), FALSE},
      {com::MakeGuid("11111111-2222-3333-4444-555555555555"), FALSE},
  };
  for (const Case& c : cases) EXPECT_EQ(CoIsOle1Class(c.clsid), c.ole1) << c.clsid.Data1;
}

}  // namespace
