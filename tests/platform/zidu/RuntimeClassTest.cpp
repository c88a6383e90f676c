/*
 * Looks classes up by name and creates objects from those names. An AFX_CLASSINIT puts a class on
 * the list of one module state for as long as the entry lives, and lookups search the list of the
 * state that is current at the time. AFX_MAINTAIN_STATE2 switches that state until its scope ends,
 * so the nesting of scopes decides which list a lookup sees.
 */
#include <gtest/gtest.h>

#include <memory>

#include "zidu/Object.h"

namespace {

// Declared as dynamic only: it can be found by name and used in type checks, but not created.
class CShape : public CObject {
  DECLARE_DYNAMIC(CShape)
};
IMPLEMENT_DYNAMIC(CShape, CObject)

class CCircle : public CShape {
  DECLARE_DYNCREATE(CCircle)

 public:
  // A value other than zero shows that creation by name really ran the constructor.
  int radius = 7;
};
IMPLEMENT_DYNCREATE(CCircle, CShape)

// Entered into this program's class list while the program runs.
const AFX_CLASSINIT shapeInit(RUNTIME_CLASS(CShape));
const AFX_CLASSINIT circleInit(RUNTIME_CLASS(CCircle));

// The class lists are read while this module's state is current.
class RuntimeClassTest : public ::testing::Test {
 protected:
  AFX_MAINTAIN_STATE2 state_{AfxGetStaticModuleState()};
};

TEST_F(RuntimeClassTest, EnteredClassesAreFoundByTheirExactName) {
  EXPECT_EQ(CRuntimeClass::FromName("CShape"), RUNTIME_CLASS(CShape));
  EXPECT_EQ(CRuntimeClass::FromName("CCircle"), RUNTIME_CLASS(CCircle));
  // Differences in case, a trailing space and a mere beginning of the name all fail. CObject is a
  // real class but has no entry in this list.
  for (const char* name : {"ccircle", "CCircle ", "CCirc", "", "CObject"}) {
    EXPECT_EQ(CRuntimeClass::FromName(name), nullptr) << name;
  }
  EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
}

TEST_F(RuntimeClassTest, OnlyCreatableClassesAreMadeByName) {
  std::unique_ptr<CObject> circle(CRuntimeClass::CreateObject("CCircle"));
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->GetRuntimeClass(), RUNTIME_CLASS(CCircle));
  EXPECT_TRUE(circle->IsKindOf(RUNTIME_CLASS(CShape)));
  EXPECT_EQ(static_cast<CCircle*>(circle.get())->radius, 7);
  // Found but not creatable here, and not found at all on the next line: both give null.
  EXPECT_EQ(CRuntimeClass::CreateObject("CShape"), nullptr);
  EXPECT_EQ(CRuntimeClass::CreateObject("CSquare"), nullptr);
}

TEST_F(RuntimeClassTest, AClassIsKnownOnlyToItsModuleAndWhileItsEntryLives) {
  AFX_MODULE_STATE other;
  {
    AFX_MAINTAIN_STATE2 switched(&other);
    EXPECT_EQ(CRuntimeClass::FromName("CCircle"), nullptr);
  }
  {
    // Declared before the switches below, so the earlier states are restored before the entry
    // leaves its list.
    const AFX_CLASSINIT entry(RUNTIME_CLASS(CObject), &other);
    AFX_MAINTAIN_STATE2 switched(&other);
    EXPECT_EQ(CRuntimeClass::FromName("CObject"), &CObject::classCObject);
    // The program's own state does not see it.
    AFX_MAINTAIN_STATE2 back(AfxGetStaticModuleState());
    EXPECT_EQ(CRuntimeClass::FromName("CObject"), nullptr);
  }
  AFX_MAINTAIN_STATE2 switched(&other);
  EXPECT_EQ(CRuntimeClass::FromName("CObject"), nullptr);
  EXPECT_EQ(other.m_pClassInitFirst, nullptr);
}

TEST_F(RuntimeClassTest, LeavingTheListKeepsTheOtherEntries) {
  AFX_MODULE_STATE other;
  // Held by pointer so that it can leave before the two entries made after it. Locals would leave
  // in reverse order and never test this.
  auto first = std::make_unique<AFX_CLASSINIT>(RUNTIME_CLASS(CShape), &other);
  const AFX_CLASSINIT second(RUNTIME_CLASS(CCircle), &other);
  const AFX_CLASSINIT third(RUNTIME_CLASS(CObject), &other);
  first.reset();
  AFX_MAINTAIN_STATE2 switched(&other);
  EXPECT_EQ(CRuntimeClass::FromName("CShape"), nullptr);
  EXPECT_EQ(CRuntimeClass::FromName("CCircle"), RUNTIME_CLASS(CCircle));
  EXPECT_EQ(CRuntimeClass::FromName("CObject"), &CObject::classCObject);
}

}  // namespace
