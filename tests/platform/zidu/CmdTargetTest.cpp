/*
 * Exercises a CCmdTarget object that offers two interfaces through an interface map, then the
 * run-time class data. Queries enter through ExternalQueryInterface or through any interface
 * already held, and all of them reach the same object with one shared reference count. The object
 * deletes itself when that count falls to zero, which the tests observe through a flag set in the
 * destructor. They therefore have to balance each successful query with a Release.
 */
#include <gtest/gtest.h>

#include "zidu/CmdTarget.h"

namespace {

constexpr IID IID_ICounter = com::MakeGuid("0F0E0D0C-0B0A-0908-0706-050403020100");
constexpr IID IID_INamed = com::MakeGuid("0F0E0D0C-0B0A-0908-0706-050403020101");

struct ICounter : IUnknown {
  virtual int Next() = 0;
};
struct INamed : IUnknown {
  virtual const char* Name() = 0;
};

// Lives outside the object so that it can still be read after the object is gone; the test resets
// it first.
bool destroyed = false;

class CCounter : public CCmdTarget {
 public:
  ~CCounter() override { destroyed = true; }
  int count = 0;

  // Opens a nested class, XCounter, whose methods are defined further down.
  BEGIN_INTERFACE_PART(Counter, ICounter)
    int Next() override;
  END_INTERFACE_PART(Counter)
  BEGIN_INTERFACE_PART(Named, INamed)
    const char* Name() override;
  END_INTERFACE_PART(Named)
  DECLARE_INTERFACE_MAP()
};

// The order counts: Counter stands first, so its pointer is also the answer for IUnknown.
BEGIN_INTERFACE_MAP(CCounter, CCmdTarget)
  INTERFACE_PART(CCounter, IID_ICounter, Counter)
  INTERFACE_PART(CCounter, IID_INamed, Named)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_PART_UNKNOWN(CCounter, Counter)
IMPLEMENT_INTERFACE_PART_UNKNOWN(CCounter, Named)

int CCounter::XCounter::Next() {
  // Inside the part, this is the nested XCounter; the macro supplies pThis, the CCounter around it
  // that holds count.
  METHOD_PROLOGUE(CCounter, Counter)
  return ++pThis->count;
}
const char* CCounter::XNamed::Name() { return "counter"; }

TEST(CmdTarget, InterfaceMapAnswersQueryInterface) {
  destroyed = false;
  auto* target = new CCounter;
  ICounter* counter = nullptr;
  ASSERT_EQ(target->ExternalQueryInterface(&IID_ICounter, reinterpret_cast<void**>(&counter)), S_OK);
  target->InternalRelease();  // the creator's reference
  EXPECT_EQ(counter->Next(), 1);
  EXPECT_EQ(counter->Next(), 2);

  INamed* named = nullptr;
  ASSERT_EQ(counter->QueryInterface(IID_INamed, reinterpret_cast<void**>(&named)), S_OK);
  EXPECT_STREQ(named->Name(), "counter");

  // IUnknown is the first part, whichever interface it is asked from.
  IUnknown* a = nullptr;
  IUnknown* b = nullptr;
  ASSERT_EQ(named->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&a)), S_OK);
  ASSERT_EQ(counter->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&b)), S_OK);
  EXPECT_EQ(a, b);
  EXPECT_EQ(static_cast<void*>(a), static_cast<void*>(counter));

  // Starts as a non-null value to show that a failed query sets the pointer to null.
  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(counter->QueryInterface(IID_IClassFactory, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);

  // Four references are held here, by counter, named, a and b, so the releases report 3, 2, 1 and
  // 0 whichever interface they go through.
  EXPECT_EQ(a->Release(), 3u);
  EXPECT_EQ(b->Release(), 2u);
  EXPECT_EQ(named->Release(), 1u);
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(counter->Release(), 0u);
  EXPECT_TRUE(destroyed);
}

TEST(CmdTarget, ObjectWithoutInterfacesAnswersIUnknownOnly) {
  auto* target = new CCmdTarget;
  IUnknown* unknown = nullptr;
  ASSERT_EQ(target->ExternalQueryInterface(&IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  // The query added a reference of its own, so the object survives the loss of the creator's.
  target->InternalRelease();
  void* other = nullptr;
  EXPECT_EQ(unknown->QueryInterface(IID_ICounter, &other), E_NOINTERFACE);
  IUnknown* again = nullptr;
  ASSERT_EQ(unknown->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&again)), S_OK);
  EXPECT_EQ(again, unknown);
  again->Release();
  EXPECT_EQ(unknown->Release(), 0u);
}

TEST(RuntimeClass, CreatesAndTellsAncestry) {
  EXPECT_TRUE(RUNTIME_CLASS(CCmdTarget)->IsDerivedFrom(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(RUNTIME_CLASS(CObject)->IsDerivedFrom(RUNTIME_CLASS(CCmdTarget)));
  EXPECT_STREQ(RUNTIME_CLASS(CCmdTarget)->m_lpszClassName, "CCmdTarget");
  EXPECT_EQ(RUNTIME_CLASS(CCmdTarget)->CreateObject(), nullptr);  // not creatable
}

}  // namespace
