// The registration the stand-ins' modules share: the class key of an
// in-process server, with and without its program id, the module path it
// names, the entries that register and unregister a module's classes, the
// class object handed out of a factory and the objects a factory makes.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "ProcessStateGuard.h"
#include "com/SimpleUnknown.h"
#include "standin/ServerRegistration.h"
#include "win/Modules.h"
#include "win/Registry.h"

namespace {

// The three ids differ only in their last hex digit (B, C and D), so a key written or deleted
// under the wrong id shows up in the checks of its neighbours.
constexpr CLSID kClass = com::MakeGuid("5A1E7C20-3B9D-4E61-8F0A-2C4D6E8F1A3B");
constexpr CLSID kOtherClass = com::MakeGuid("5A1E7C20-3B9D-4E61-8F0A-2C4D6E8F1A3C");
constexpr CLSID kNeighbourClass = com::MakeGuid("5A1E7C20-3B9D-4E61-8F0A-2C4D6E8F1A3D");
constexpr char16_t kProgId[] = u"BW.RegistrationTest.1";
constexpr char16_t kTypeName[] = u"BW Registration Test";
constexpr char16_t kModule[] = u"C:\\Program Files\\BW\\BWTEST.DLL";
// Only its address is used. It lies in the image of the test program, so the module that holds it
// is the program itself.
const int kProgramAnchor = 0;

// Reads the unnamed default value of a key, asked for by the null value name. The tests take
// nullopt as the sign that the key was not written or has been taken away.
std::optional<std::u16string> DefaultOf(const std::u16string& key) {
  return win::RegReadString(HKEY_CLASSES_ROOT, key, nullptr);
}

// The registry outlives a single test, so the fixture gives its guard a cleanup for each key the
// tests write. state_ is declared after the key strings and is therefore destroyed before them, so
// the lambda it holds, which reads the strings through this, does not outlive them.
class ServerRegistration : public testing::Test {
 protected:
  void SetUp() override {
    // Deleting the whole tree takes InprocServer32 and ProgID along with a class key. The program
    // id has its own tree outside CLSID and needs its own call. The results are ignored because a
    // test may not have written every key.
    state_.Reset([this] {
      for (const std::u16string& key : {classKey_, otherKey_, neighbourKey_})
        RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
      RegDeleteTreeW(HKEY_CLASSES_ROOT, kProgId);
    });
  }
  void TearDown() override { state_.Release(); }

  // Members are initialised in the order of declaration, so this text must stay above classKey_,
  // which is built from it.
  const std::u16string clsidText_ = com::GuidToString(kClass);
  const std::u16string classKey_ = u"CLSID\\" + clsidText_;
  const std::u16string otherKey_ = u"CLSID\\" + com::GuidToString(kOtherClass);
  const std::u16string neighbourKey_ = u"CLSID\\" + com::GuidToString(kNeighbourClass);
  testsupport::ProcessStateGuard state_;
};

TEST_F(ServerRegistration, TheClassKeyNamesTheTypeAndTheModule) {
  ASSERT_TRUE(outside::standin::RegisterInprocServer(kClass, kTypeName, kModule));
  EXPECT_EQ(DefaultOf(classKey_), kTypeName);
  EXPECT_EQ(DefaultOf(classKey_ + u"\\InprocServer32"), kModule);
  // Without a program id none is written.
  EXPECT_EQ(DefaultOf(classKey_ + u"\\ProgID"), std::nullopt);
  EXPECT_EQ(DefaultOf(kProgId), std::nullopt);
}

TEST_F(ServerRegistration, AProgramIdLinksBothWays) {
  // The links are the CLSID subkey under the program id, which leads to the class, and the ProgID
  // subkey under the class, which leads back.
  ASSERT_TRUE(outside::standin::RegisterInprocServer(kClass, kTypeName, kModule, kProgId));
  EXPECT_EQ(DefaultOf(kProgId), kTypeName);
  EXPECT_EQ(DefaultOf(std::u16string(kProgId) + u"\\CLSID"), clsidText_);
  EXPECT_EQ(DefaultOf(classKey_), kTypeName);
  EXPECT_EQ(DefaultOf(classKey_ + u"\\ProgID"), kProgId);
  EXPECT_EQ(DefaultOf(classKey_ + u"\\InprocServer32"), kModule);
}

TEST_F(ServerRegistration, WithoutAModulePathNothingIsRegistered) {
  // The empty path is refused with no trace left: neither the class key nor the program id exists
  // afterwards, so a caller has no half registration to undo.
  EXPECT_FALSE(outside::standin::RegisterInprocServer(kClass, kTypeName, u"", kProgId));
  EXPECT_EQ(DefaultOf(classKey_), std::nullopt);
  EXPECT_EQ(DefaultOf(kProgId), std::nullopt);
}

TEST_F(ServerRegistration, TheModulePathIsTheOneHoldingTheAddress) {
  char16_t program[1024] = {};
  // The length returned excludes the terminator, and 0 would mean failure. The expected string is
  // built from exactly that many characters.
  const DWORD length = GetModuleFileNameW(nullptr, program, 1024);
  ASSERT_GT(length, 0u);
  EXPECT_EQ(outside::standin::ModulePathOf(&kProgramAnchor), std::u16string(program, length));
  // An address no module holds has no path (not the program's).
  const auto loose = std::make_unique<int>(0);
  // A heap address lies in no loaded module image. The empty answer is the same value that
  // RegisterInprocServer refuses as a module path.
  EXPECT_EQ(outside::standin::ModulePathOf(loose.get()), u"");
}

// A module's entries register each of its classes as a server of the
// module, and take them away again with their program ids, leaving the
// classes of other modules.
TEST_F(ServerRegistration, AModulesEntriesRegisterAndUnregisterEachOfItsClasses) {
  // One class has a program id and the other an empty one, so one call covers both forms of
  // registration.
  const outside::standin::ServedClass served[] = {{kClass, kProgId}, {kOtherClass, {}}};
  // Registered on its own under another module path. It is not in the served list, so the
  // unregistering below must leave it alone.
  ASSERT_TRUE(outside::standin::RegisterInprocServer(kNeighbourClass, kTypeName, kModule));
  ASSERT_EQ(outside::standin::RegisterModuleClasses(&kProgramAnchor, kTypeName, served), S_OK);
  const std::u16string program = outside::standin::ModulePathOf(&kProgramAnchor);
  ASSERT_NE(program, u"");
  // The key is held by reference. It refers to the fixture's own strings, which live longer than
  // the loop.
  struct Case {
    const char* name;
    const std::u16string& key;
  };
  for (const Case& c : {Case{"with a program id", classKey_}, Case{"without", otherKey_}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DefaultOf(c.key), kTypeName);
    EXPECT_EQ(DefaultOf(c.key + u"\\InprocServer32"), program);
  }
  EXPECT_EQ(DefaultOf(std::u16string(kProgId) + u"\\CLSID"), clsidText_);
  EXPECT_EQ(DefaultOf(otherKey_ + u"\\ProgID"), std::nullopt);

  // Unregistering takes just the class list and no address, so it does not depend on finding the
  // module's path again.
  EXPECT_EQ(outside::standin::UnregisterModuleClasses(served), S_OK);
  EXPECT_EQ(DefaultOf(classKey_), std::nullopt);
  // The subkeys are checked as well as their parents, since a class is gone only when its whole
  // tree is.
  EXPECT_EQ(DefaultOf(classKey_ + u"\\InprocServer32"), std::nullopt);
  EXPECT_EQ(DefaultOf(otherKey_), std::nullopt);
  EXPECT_EQ(DefaultOf(kProgId), std::nullopt);
  EXPECT_EQ(DefaultOf(std::u16string(kProgId) + u"\\CLSID"), std::nullopt);
  EXPECT_EQ(DefaultOf(neighbourKey_ + u"\\InprocServer32"), kModule);
}

// A module whose path cannot be told registers nothing and says so.
TEST_F(ServerRegistration, AModuleWithoutAPathRegistersNoneOfItsClasses) {
  const outside::standin::ServedClass served[] = {{kClass, kProgId}, {kOtherClass, {}}};
  const auto loose = std::make_unique<int>(0);
  // The heap address has no module path, so the call fails as a whole. Both classes are checked
  // because not even the first of the list may be written before the failure.
  EXPECT_EQ(outside::standin::RegisterModuleClasses(loose.get(), kTypeName, served),
            SELFREG_E_CLASS);
  EXPECT_EQ(DefaultOf(classKey_), std::nullopt);
  EXPECT_EQ(DefaultOf(otherKey_), std::nullopt);
  EXPECT_EQ(DefaultOf(kProgId), std::nullopt);
}

// A factory that counts the references held to it.
class CountingFactory final : public com::SimpleUnknown<IClassFactory, IID_IClassFactory> {
 public:
  // The count moves only here and in the destructor. It therefore tells whether the factory still
  // lives, not how many references it has: two references still give 1.
  explicit CountingFactory(int& alive) : alive_(alive) { ++alive_; }
  HRESULT CreateInstance(IUnknown*, REFIID, void** object) override {
    if (object) *object = nullptr;
    return E_NOTIMPL;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }

 private:
  // Being private, it keeps the factory off the stack and out of reach of a plain delete, so its
  // life ends through its reference count.
  ~CountingFactory() override { --alive_; }
  int& alive_;
};

TEST_F(ServerRegistration, TheClassObjectIsHandedOutAndTheCallersReferenceLetGo) {
  int alive = 0;
  void* object = nullptr;
  // The new factory comes with its creator's reference, which the call must let go after handing
  // out its own. One Release then brings alive from 1 to 0; had the first reference been kept,
  // alive would stay at 1.
  ASSERT_EQ(
      outside::standin::HandOutClassObject(new CountingFactory(alive), IID_IClassFactory, &object),
      S_OK);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(alive, 1) << "the handed-out reference keeps it";
  static_cast<IClassFactory*>(object)->Release();
  EXPECT_EQ(alive, 0);

  // Starts out non-null, so the null found after the failed call must have been written by it.
  object = &alive;
  EXPECT_EQ(
      outside::standin::HandOutClassObject(new CountingFactory(alive), IID_IDispatch, &object),
      E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(alive, 0) << "an interface it does not have leaves no reference";
}

}  // namespace

namespace {

// An object that counts the live ones of its kind.
class CountingObject final : public com::SimpleUnknown<IPersist, IID_IPersist> {
 public:
  explicit CountingObject(int& alive) : alive_(alive) { ++alive_; }
  HRESULT GetClassID(CLSID* clsid) override {
    if (clsid) *clsid = kClass;
    return S_OK;
  }

 private:
  ~CountingObject() override { --alive_; }
  int& alive_;
};

// Uses plain TEST because no registry key is touched. The suite has a name of its own since
// GoogleTest does not allow TEST and TEST_F in one suite.
TEST(ServerRegistrationObjects, AnObjectIsMadeOnlyForAnInterfaceItHasAndWithoutAnOuterObject) {
  int alive = 0;
  int made = 0;
  // Counts its calls, which shows whether a request was refused before or after an object was
  // built.
  const auto make = [&] {
    ++made;
    return new CountingObject(alive);
  };
  // The outer object has its own counter, so it does not disturb the check that alive falls back
  // to 0.
  int outerAlive = 0;
  auto* outer = new CountingObject(outerAlive);
  struct Case {
    const char* what;
    IUnknown* outer;
    IID iid;
    bool withPlace;
    HRESULT answer;
    int made;
  };
  // An outer object or a missing place is refused before make runs, hence made is 0. A lacking
  // interface shows only when the built object is asked for it, so there made is 1 and the object
  // must be destroyed again.
  const Case cases[] = {
      {"an interface it has", nullptr, IID_IPersist, true, S_OK, 1},
      {"its IUnknown", nullptr, IID_IUnknown, true, S_OK, 1},
      {"an interface it lacks", nullptr, IID_IDispatch, true, E_NOINTERFACE, 1},
      {"an outer object", outer, IID_IPersist, true, CLASS_E_NOAGGREGATION, 0},
      {"no place for the object", nullptr, IID_IPersist, false, E_POINTER, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    made = 0;
    int dummy = 0;
    void* object = &dummy;
    EXPECT_EQ(outside::standin::CreateObject(c.outer, c.iid, c.withPlace ? &object : nullptr, make),
              c.answer);
    EXPECT_EQ(made, c.made);
    // With no place passed, object still points at dummy, so the checks below would say nothing
    // about the call.
    if (!c.withPlace) continue;
    if (c.answer != S_OK) {
      EXPECT_EQ(object, nullptr);
      EXPECT_EQ(alive, 0) << "nothing is left alive";
      continue;
    }
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(alive, 1) << "the handed-out reference keeps it";
    // Release answers the number of references left, so 0 proves that the creating reference was
    // not kept beside the handed-out one.
    EXPECT_EQ(static_cast<IUnknown*>(object)->Release(), 0u) << "and is its only one";
    EXPECT_EQ(alive, 0);
  }
  EXPECT_EQ(outer->Release(), 0u) << "the outer object is not kept";
}

}  // namespace
