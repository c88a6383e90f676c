// The walk over the ProgID keys of HKEY_CLASSES_ROOT for the insert-object
// dialogs, over keys this test writes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "InsertableClasses.h"
#include "com/ComApi.h"

namespace {

// Writes ProgID keys of different shapes to the registry, runs core::EnumInsertableClasses with a
// recording sink and checks which classes were offered under which names. Each key with a class
// has its own CLSID, so results are looked up by class and other keys on the machine do not
// matter.
constexpr char16_t kOffered[] = u"{B1000001-0000-0000-0000-000000000001}";
constexpr char16_t kRefused[] = u"{B1000001-0000-0000-0000-000000000002}";
constexpr char16_t kExtension[] = u"{B1000001-0000-0000-0000-000000000003}";
constexpr char16_t kLongName[] = u"{B1000001-0000-0000-0000-000000000004}";
constexpr char16_t kDotted[] = u"{B1000001-0000-0000-0000-000000000005}";

CLSID ClassOf(const char16_t* text) {
  CLSID clsid{};
  CLSIDFromString(text, &clsid);
  return clsid;
}

// A null display leaves the key without a default value, and a null clsid leaves it without the
// CLSID subkey, which RegSetValueW creates when given a name.
void WriteProgId(const std::u16string& name, const char16_t* display, const char16_t* clsid) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyW(HKEY_CLASSES_ROOT, name.c_str(), &key), ERROR_SUCCESS);
  if (display) RegSetValueW(key, nullptr, REG_SZ, display, 0);
  if (clsid) RegSetValueW(key, u"CLSID", REG_SZ, clsid, 0);
  RegCloseKey(key);
}

class RecordingSink : public core::InsertableClassSink {
 public:
  bool Accepts(HKEY root, HKEY key, REFCLSID clsid) override {
    EXPECT_EQ(root, HKEY_CLASSES_ROOT);
    EXPECT_NE(key, nullptr);
    // Refusing one class shows that Add is called only after Accepts has agreed.
    return clsid != ClassOf(kRefused);
  }
  void Add(REFCLSID clsid, std::u16string_view displayName) override {
    added.emplace_back(clsid, displayName);
  }
  // The display names the class was offered with.
  std::vector<std::u16string> NamesOf(const char16_t* clsid) const {
    std::vector<std::u16string> names;
    for (const auto& [offered, name] : added) {
      if (offered == ClassOf(clsid)) names.push_back(name);
    }
    return names;
  }
  std::vector<std::pair<CLSID, std::u16string>> added;
};

TEST(InsertableClasses, ProgIdKeysTheSinkAcceptsAreOfferedWithTheirDisplayNames) {
  // The name is 16 + 60 = 76 characters long; the key is otherwise complete, so only its length
  // can keep it from being offered.
  const std::u16string longName = u"BwTestInsertable" + std::u16string(60, u'X');
  const std::u16string names[] = {
      longName, u"BwTestInsertable.Offered", u"BwTestInsertable.Refused", u".bwt",
      u".bwtx", u"BwTestInsertable.NoClass"};
  WriteProgId(names[0], u"Long", kLongName);
  WriteProgId(names[1], u"Test drawing", kOffered);
  WriteProgId(names[2], u"Refused", kRefused);
  WriteProgId(names[3], u"Extension", kExtension);
  WriteProgId(names[4], nullptr, kDotted);
  WriteProgId(names[5], u"No class", nullptr);

  RecordingSink sink;
  core::EnumInsertableClasses(sink);
  using Names = std::vector<std::u16string>;
  EXPECT_EQ(sink.NamesOf(kOffered), Names{u"Test drawing"});
  EXPECT_EQ(sink.NamesOf(kDotted), Names{u""});  // five characters: a ProgID
  EXPECT_EQ(sink.NamesOf(kRefused), Names{});
  // ".bwt", with four characters, counts as a file extension and is skipped, while ".bwtx" is
  // offered.
  EXPECT_EQ(sink.NamesOf(kExtension), Names{});
  EXPECT_EQ(sink.NamesOf(kLongName), Names{});
  // The checks above do not end the test when they fail, so the keys are still removed, together
  // with their CLSID subkeys.
  for (const std::u16string& name : names) RegDeleteTreeW(HKEY_CLASSES_ROOT, name.c_str());
}

}  // namespace
