// The object-frame sheet's list of insertable classes, filled by a registry
// scan over fixture classes this test writes to HKEY_CLASSES_ROOT.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ProcessStateGuard.h"
#include "com/ComApi.h"
#include "com/Guid.h"
#include "ole/ObjectClassCollector.h"
#include "win/ListControls.h"
#include "win/Registry.h"
#include "win/Text.h"
#include "win/Window.h"

namespace classcollectortest {

// One insertable class as a test wants it in the registry. The two pointers refer to string
// literals; display is a string of its own because one test builds a name of 400 characters.
struct FixtureClass {
  const char16_t* progId;
  const char16_t* clsid;
  std::u16string display;
};

// Gives each test a sorted list box and removes the registry keys it wrote. Tests connect the list
// to a collector through a CObjectClassPage, or leave that link out to see that nothing is added.
class ObjectClassCollectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    guard_.Reset(BwResetWindows);
    list_ = CreateWindowExW(0, u"LISTBOX", u"", WS_POPUP | LBS_SORT | LBS_HASSTRINGS, 0, 0, 200,
                            200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(list_, nullptr);
    // Registered once the list is known to exist. The list is emptied while its window is still
    // there, because the class id pointers held as item data can no longer be fetched after
    // DestroyWindow.
    guard_.AtEnd([this] {
      core::EmptyObjectClassList(list_);
      DestroyWindow(list_);
    });
  }
  // An insertable class: its ProgID key (display name, class id,
  // "Insertable") and its class key naming the ProgID.
  void Register(const FixtureClass& c) {
    // Kept as strings because the cleanup below captures them by value and runs when the
    // FixtureClass may be gone.
    const std::u16string progId = c.progId;
    const std::u16string classKey = std::u16string(u"CLSID\\") + c.clsid;
    ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, progId, nullptr, c.display.c_str()));
    ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, progId + u"\\CLSID", nullptr, c.clsid));
    ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, progId + u"\\Insertable", nullptr, u""));
    ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, classKey + u"\\ProgID", nullptr, c.progId));
    // Both keys have subkeys, so the whole trees are deleted. For the class that is CLSID followed
    // by its own id, never the shared CLSID key.
    guard_.AtEnd([progId, classKey] {
      RegDeleteTreeW(HKEY_CLASSES_ROOT, progId.c_str());
      RegDeleteTreeW(HKEY_CLASSES_ROOT, classKey.c_str());
    });
  }
  std::u16string Text(int index) {
    char16_t text[512] = {};
    // LB_GETTEXT is given no buffer size, so 512 characters must be more than the longest entry.
    // An index of -1 leaves the text empty, which turns a failed Find into a failed comparison.
    SendMessageW(list_, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
  }
  // The display index of a name, -1 when it is not listed.
  int Find(const std::u16string& name) {
    // The search starts before the first item and compares the whole name, ignoring case. LB_ERR
    // is itself -1, so it is returned as it comes.
    return static_cast<int>(SendMessageW(list_, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(name.c_str())));
  }

  testsupport::ProcessStateGuard guard_;
  HWND list_ = nullptr;
};

CLSID ClassOf(const char16_t* text) {
  CLSID clsid{};
  CLSIDFromString(text, &clsid);
  return clsid;
}

// The ProgIDs left out are those that begin with the 15 characters "DRAVIK.Document", compared
// with case. "DRAVIK.Documens.9" differs at the 15th and "dravik.Document.9" at the first, so both
// are listed.
TEST_F(ObjectClassCollectorTest, OwnDocumentsAreLeftOutAndEachItemCarriesItsClassId) {
  const FixtureClass cases[] = {
      {u"DRAVIK.Document.9", u"{B4100001-0000-0000-0000-000000000001}", u"BwColl Own 9"},
      {u"DRAVIK.Document", u"{B4100001-0000-0000-0000-000000000002}", u"BwColl Own bare"},
      // A difference in the first 15 characters: listed.
      {u"DRAVIK.Documens.9", u"{B4100001-0000-0000-0000-000000000003}", u"BwColl Near"},
      {u"dravik.Document.9", u"{B4100001-0000-0000-0000-000000000004}", u"BwColl Lower"},
      {u"BwColl.Sheet", u"{B4100001-0000-0000-0000-000000000005}", u"BwColl Sheet"},
  };
  for (const FixtureClass& c : cases) Register(c);
  core::CObjectClassCollector collector;
  core::CObjectClassPage page{{list_}};
  collector.SetOwnerPage(&page);
  collector.ScanInsertableClasses();
  // Matched to cases by index, so a case added or moved above needs the same change here.
  const bool listed[] = {false, false, true, true, true};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(std::string(
        cases[i].progId, cases[i].progId + std::char_traits<char16_t>::length(cases[i].progId)));
    const int at = Find(cases[i].display);
    EXPECT_EQ(at >= 0, listed[i]);
    if (at < 0) continue;
    // The item data is a pointer to a CLSID, so the 16 bytes behind it are compared and not the
    // pointer.
    const auto* copy = reinterpret_cast<const CLSID*>(SendMessageW(list_, LB_GETITEMDATA, at, 0));
    ASSERT_NE(copy, nullptr);
    const CLSID expected = ClassOf(cases[i].clsid);
    EXPECT_EQ(std::memcmp(copy, &expected, 16), 0);
  }
  // The list's sorting decides the order shown.
  EXPECT_LT(Find(u"BwColl Lower"), Find(u"BwColl Near"));
  EXPECT_LT(Find(u"BwColl Near"), Find(u"BwColl Sheet"));
}

// A scan without a page and one with a page that has no list must both pass quietly. The calls to
// OnInsertableClass then go straight to the step that adds one class.
TEST_F(ObjectClassCollectorTest, WithoutAnOwnerPageOrAListNothingIsAdded) {
  Register({u"BwColl.Lone", u"{B4100001-0000-0000-0000-000000000011}", u"BwColl Lone"});
  core::CObjectClassCollector collector;
  collector.ScanInsertableClasses();
  core::CObjectClassPage empty;
  collector.SetOwnerPage(&empty);
  collector.ScanInsertableClasses();
  EXPECT_EQ(Find(u"BwColl Lone"), -1);
  // A class without a ProgID is not listed.
  collector.OnInsertableClass(ClassOf(u"{B4100001-0000-0000-0000-0000000000FF}"), u"BwColl None");
  core::CObjectClassPage page{{list_}};
  collector.SetOwnerPage(&page);
  collector.OnInsertableClass(ClassOf(u"{B4100001-0000-0000-0000-0000000000FF}"), u"BwColl None");
  EXPECT_EQ(Find(u"BwColl None"), -1);
  // The counterpart to the checks above: the same collector and page do list a class whose ProgID
  // is registered, so the earlier absences came from the missing page, list or ProgID.
  collector.OnInsertableClass(ClassOf(u"{B4100001-0000-0000-0000-000000000011}"), u"BwColl Lone");
  EXPECT_GE(Find(u"BwColl Lone"), 0);
}

// The limit of 256 counts bytes in the code page and includes the terminator, which leaves 255 for
// text. A two-byte character is never split: 127 of them take 254 bytes and the last byte stays
// unused, while a leading "a" fills it to 1 + 254 = 255.
TEST_F(ObjectClassCollectorTest, LongDisplayNamesAreCutTo256BytesOfWholeCharacters) {
  struct Case {
    std::u16string name;
    size_t bytes;  // of the name shown, in the code page
  };
  const Case cases[] = {
      {std::u16string(300, u'a'), 255},
      // Two-byte characters: 127 fit, the 128th would leave no room for the
      // terminator.
      {std::u16string(200, u'図'), 254},
      {u"a" + std::u16string(200, u'図'), 255},
      {u"short", 5},
  };
  for (const Case& c : cases) {
    const std::u16string cut = core::CutDisplayName(c.name, 256);
    const std::string bytes = win::WideToAnsiLenient(cut);
    // Measured after conversion, since the limit is in code page bytes while the cut text is
    // UTF-16.
    EXPECT_EQ(bytes.size(), c.bytes);
    EXPECT_EQ(cut, c.name.substr(0, cut.size())) << "a prefix of whole characters";
  }
  // The same cut seen through the list: 400 two-byte characters would take 800 bytes, and the
  // entry must be found under its first 127.
  Register({u"BwColl.Long", u"{B4100001-0000-0000-0000-000000000021}", std::u16string(400, u'表')});
  core::CObjectClassCollector collector;
  core::CObjectClassPage page{{list_}};
  collector.SetOwnerPage(&page);
  collector.OnInsertableClass(ClassOf(u"{B4100001-0000-0000-0000-000000000021}"),
                              std::u16string(400, u'表').c_str());
  EXPECT_EQ(Text(Find(std::u16string(127, u'表'))), std::u16string(127, u'表'));
}

}  // namespace classcollectortest
