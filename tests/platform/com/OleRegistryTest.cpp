// The user-type names and verbs the registry keeps for a class.
#include <gtest/gtest.h>

#include <string>

#include "ProcessStateGuard.h"
#include "com/ComApi.h"
#include "com/Guid.h"
#include "com/OleRegistry.h"
#include "win/Registry.h"

namespace {

constexpr CLSID kRegisteredClass = com::MakeGuid("0A1B2C3D-0000-4000-8000-00000000C0DE");

std::u16string ClassKey() { return u"CLSID\\" + com::GuidToString(kRegisteredClass); }

class OleRegistryTest : public ::testing::Test {
 protected:
  // The class key the tests write, gone before and after each.
  void SetUp() override {
    state_.Reset([] { RegDeleteTreeW(HKEY_CLASSES_ROOT, ClassKey().c_str()); });
  }
  void TearDown() override { state_.Release(); }
  testsupport::ProcessStateGuard state_;
  // A null value name writes the key's default value, and an empty sub means the class key itself.
  // A failed ASSERT here leaves only this helper; the test goes on.
  static void Put(const std::u16string& sub, const std::u16string& value) {
    ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, ClassKey() + sub, nullptr, value));
  }
  // Takes over the text and frees it, so each returned string may be passed in only once.
  static std::u16string TakeText(LPOLESTR text) {
    std::u16string out = text ? text : u"";
    CoTaskMemFree(text);
    return out;
  }
};

TEST_F(OleRegistryTest, UserTypeFormsFallBackToTheFullName) {
  LPOLESTR text = nullptr;
  // Nothing is written yet, so the class counts as unregistered.
  EXPECT_EQ(OleRegGetUserType(kRegisteredClass, USERCLASSTYPE_FULL, &text), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(text, nullptr);
  Put(u"", u"Full Name");
  Put(u"\\AuxUserType\\2", u"Short");
  ASSERT_EQ(OleRegGetUserType(kRegisteredClass, USERCLASSTYPE_FULL, &text), S_OK);
  EXPECT_EQ(TakeText(text), u"Full Name");
  ASSERT_EQ(OleRegGetUserType(kRegisteredClass, USERCLASSTYPE_SHORT, &text), S_OK);
  EXPECT_EQ(TakeText(text), u"Short");
  // The short form was found under AuxUserType\2. No entry was written for the application name,
  // so the class key's own name is given.
  ASSERT_EQ(OleRegGetUserType(kRegisteredClass, USERCLASSTYPE_APPNAME, &text), S_OK);
  EXPECT_EQ(TakeText(text), u"Full Name");
}

TEST_F(OleRegistryTest, VerbsComeInTheOrderOfTheirNumbers) {
  IEnumOLEVERB* verbs = nullptr;
  EXPECT_EQ(OleRegEnumVerbs(kRegisteredClass, &verbs), OLEOBJ_E_NOVERBS);
  // Written in the order 1, -1, 0, so that the enumeration has to sort them. Each value is split
  // at its commas: "&Open,0,2" gives the name "&Open", and its last number, 2, becomes grfAttribs.
  Put(u"\\Verb\\1", u"&Open,0,2");
  Put(u"\\Verb\\-1", u"Show,0,0");
  Put(u"\\Verb\\0", u"&Edit,0,2");
  ASSERT_EQ(OleRegEnumVerbs(kRegisteredClass, &verbs), S_OK);
  struct Expected {
    LONG number;
    const char16_t* name;
  };
  const Expected expected[] = {{-1, u"Show"}, {0, u"&Edit"}, {1, u"&Open"}};
  for (const Expected& e : expected) {
    OLEVERB verb{};
    ULONG fetched = 0;
    ASSERT_EQ(verbs->Next(1, &verb, &fetched), S_OK);
    EXPECT_EQ(verb.lVerb, e.number);
    EXPECT_EQ(verb.grfAttribs, e.number < 0 ? 0u : 2u);
    EXPECT_EQ(TakeText(verb.lpszVerbName), e.name);
  }
  OLEVERB last{};
  // Preset to 7 so that the zero below shows the call wrote the count even at the end.
  ULONG fetched = 7;
  EXPECT_EQ(verbs->Next(1, &last, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 0u);
  verbs->Release();
}

TEST_F(OleRegistryTest, ClassTextIsBraced) {
  LPOLESTR text = nullptr;
  ASSERT_EQ(StringFromCLSID(kRegisteredClass, &text), S_OK);
  // The letters come out in upper case as well.
  EXPECT_EQ(TakeText(text), u"{0A1B2C3D-0000-4000-8000-00000000C0DE}");
}

}  // namespace
