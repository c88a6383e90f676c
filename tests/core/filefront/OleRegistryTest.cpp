// The OLE class registry rules, over fixture classes this test writes to
// HKEY_CLASSES_ROOT.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "IconFile.h"
#include "ProcessStateGuard.h"
#include "com/ComApi.h"
#include "ole/IconSource.h"
#include "ole/OleRegistry.h"
#include "win/Clipboard.h"
#include "win/Registry.h"

namespace {

// Fixture classes: each test writes its keys through Key() and the guard
// deletes them when it ends.
class OleRegistryTest : public ::testing::Test {
 protected:
  // Creates a key under HKEY_CLASSES_ROOT, with the missing keys above it, and sets its default
  // value unless value is null. A null value leaves the default unset, while an empty string still
  // writes one. Each call queues a deletion, so a later call for the same class or ProgID just
  // deletes a tree that is already gone.
  void Key(const std::u16string& path, const char16_t* value = nullptr) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyW(HKEY_CLASSES_ROOT, path.c_str(), &key), ERROR_SUCCESS);
    if (value) RegSetValueW(key, nullptr, REG_SZ, value, 0);
    RegCloseKey(key);
    const std::u16string top = path.substr(0, path.find(u'\\'));
    // The deletion must stop at what the test owns. For CLSID\{...}\ProgID the search starts at
    // index 6, past the first backslash, so the cut leaves CLSID\{...}; a ProgID path is cut to
    // its first part. Never pass a bare "CLSID": nothing would be cut and the whole branch would
    // be deleted.
    const std::u16string owned = top == u"CLSID" ? path.substr(0, path.find(u'\\', 6)) : top;
    // Captured by value because the deletion runs long after this call has returned.
    guard_.AtEnd([owned] { RegDeleteTreeW(HKEY_CLASSES_ROOT, owned.c_str()); });
  }
  // A ProgID key naming its class, and the class key naming the ProgID.
  void ProgId(const std::u16string& progId, const std::u16string& clsid, const char16_t* display) {
    Key(progId, display);
    Key(progId + u"\\CLSID", clsid.c_str());
    Key(u"CLSID\\" + clsid + u"\\ProgID", progId.c_str());
  }

  testsupport::ProcessStateGuard guard_;
};

// The conversion result is not checked, so callers must pass a well-formed identifier in braces.
CLSID ClassOf(const std::u16string& text) {
  CLSID clsid{};
  CLSIDFromString(text.c_str(), &clsid);
  return clsid;
}

// Collects what ScanInsertableClasses reports through its OnInsertableClass callback, so that a
// test can ask afterwards which classes were offered.
class RecordingRegistry : public core::CBxOleRegistry {
 public:
  void OnInsertableClass(REFCLSID clsid, LPCWSTR name) override {
    // The name is copied into a string here, so the record does not depend on the caller's buffer
    // after the callback.
    offered.emplace_back(clsid, name);
  }
  // Compares parsed identifiers rather than text, so the letter case of the hex digits does not
  // matter.
  bool Offered(const std::u16string& clsid) const {
    for (const auto& [offeredClass, name] : offered) {
      if (offeredClass == ClassOf(clsid)) return true;
    }
    return false;
  }
  std::vector<std::pair<CLSID, std::u16string>> offered;
};

// The cases fix the order of the rules. Insertable offers a class, and NotInsertable overrides it.
// An OLE 1 identifier is offered without Insertable if its ProgID has
// protocol\StdFileEditing\server, but NotInsertable wins there too. The same server key under an
// ordinary identifier counts for nothing. With equal subkeys, .abcd is offered and .abc is not.
TEST_F(OleRegistryTest, TheInsertableRuleDecidesWhichProgIdsAreOffered) {
  struct Case {
    const char16_t* progId;
    const char16_t* clsid;
    std::vector<std::u16string> subkeys;
    bool offered;
  };
  // OLE 1 classes have identifiers of the form {0003xxxx-0000-0000-C000-000000000046}.
  const Case cases[] = {
      {u"BwOleReg.Both",
       u"{B2000001-0000-0000-0000-000000000001}",
       {u"Insertable", u"NotInsertable"},
       false},
      {u"BwOleReg.Insertable", u"{B2000001-0000-0000-0000-000000000002}", {u"Insertable"}, true},
      {u"BwOleReg.Plain", u"{B2000001-0000-0000-0000-000000000003}", {}, false},
      {u"BwOleReg.Ole1",
       u"{0003B201-0000-0000-C000-000000000046}",
       {u"protocol\\StdFileEditing\\server"},
       true},
      {u"BwOleReg.Ole1NoServer",
       u"{0003B202-0000-0000-C000-000000000046}",
       {u"protocol\\StdFileEditing"},
       false},
      {u"BwOleReg.Ole1Refused",
       u"{0003B203-0000-0000-C000-000000000046}",
       {u"protocol\\StdFileEditing\\server", u"NotInsertable"},
       false},
      {u"BwOleReg.Ole2Server",
       u"{B2000001-0000-0000-0000-000000000004}",
       {u"protocol\\StdFileEditing\\server"},
       false},
      {u".abcd", u"{B2000001-0000-0000-0000-000000000005}", {u"Insertable"}, true},
      {u".abc", u"{B2000001-0000-0000-0000-000000000006}", {u"Insertable"}, false},
  };
  // All the keys are written before the single scan, so refused and offered classes stand side by
  // side in the registry it walks.
  for (const Case& c : cases) {
    ProgId(c.progId, c.clsid, u"Display");
    for (const std::u16string& subkey : c.subkeys) Key(std::u16string(c.progId) + u"\\" + subkey);
  }
  RecordingRegistry registry;
  registry.ScanInsertableClasses();
  // The scan covers the machine's own classes as well, so only the fixture classes are looked up
  // and the total is never compared.
  for (const Case& c : cases) {
    EXPECT_EQ(registry.Offered(c.clsid), c.offered) << static_cast<int>(c.clsid[8]);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, c.progId, 0, KEY_READ, &key), ERROR_SUCCESS);
    // The direct question is not asked for .abc; its refusal is expected of the scan only, checked
    // above.
    if (std::u16string(c.progId) != u".abc") {
      EXPECT_EQ(registry.IsInsertableProgId(key, ClassOf(c.clsid)), c.offered ? TRUE : FALSE);
    }
    RegCloseKey(key);
  }
  for (const auto& [clsid, name] : registry.offered) {
    // The name handed to the callback is the default value of the ProgID key, which ProgId set to
    // "Display".
    if (clsid == ClassOf(u"{B2000001-0000-0000-0000-000000000002}")) EXPECT_EQ(name, u"Display");
  }
}

// Here the subkeys sit under the class key itself and no ProgID is written. Main is a
// comma-separated list matched without regard to letter case, and the format may stand anywhere in
// it. NotInsertable or a non-empty AutoConvertTo keeps a class out; an empty AutoConvertTo does
// not.
TEST_F(OleRegistryTest, TheFormatScanListsInsertableClassesWhoseMainNamesTheFormat) {
  const UINT format = RegisterClipboardFormatA("BwOleRegFormatA");
  const UINT second = RegisterClipboardFormatA("BwOleRegFormatB");
  struct Case {
    const char16_t* clsid;
    std::vector<std::u16string> subkeys;
    const char16_t* readable;  // Conversion\Readable\Main
    const char16_t* autoConvert;
    bool listed;
  };
  // 116 characters in all: its first name matches, yet the class is expected to be left out
  // because of the length. The string must outlive cases, which keeps only a pointer to its text.
  const std::u16string tooLong = u"BwOleRegFormatA," + std::u16string(100, u'x');
  const Case cases[] = {
      {u"{B3000001-0000-0000-0000-000000000001}",
       {u"Insertable"},
       u"bwoleregformata, BwOleRegFormatB",
       nullptr,
       true},
      {u"{B3000001-0000-0000-0000-000000000002}",
       {u"Insertable", u"NotInsertable"},
       u"BwOleRegFormatA",
       nullptr,
       false},
      {u"{B3000001-0000-0000-0000-000000000003}", {}, u"BwOleRegFormatA", nullptr, false},
      {u"{B3000001-0000-0000-0000-000000000004}",
       {u"Insertable"},
       u"BwOleRegFormatA",
       u"{B3000001-0000-0000-0000-000000000001}",
       false},
      {u"{B3000001-0000-0000-0000-000000000005}", {u"Insertable"}, u"BwOleRegFormatA", u"", true},
      {u"{B3000001-0000-0000-0000-000000000006}", {u"Insertable"}, tooLong.c_str(), nullptr, false},
      {u"{B3000001-0000-0000-0000-000000000007}",
       {u"Insertable"},
       u"Other,BwOleRegFormatA",
       nullptr,
       true},
  };
  for (const Case& c : cases) {
    const std::u16string key = u"CLSID\\" + std::u16string(c.clsid);
    Key(key, u"Class");
    for (const std::u16string& subkey : c.subkeys) Key(key + u"\\" + subkey);
    Key(key + u"\\Conversion\\Readable\\Main", c.readable);
    // Tests the pointer, not the text: null means no AutoConvertTo key, while the empty string of
    // the fifth case creates the key with an empty value.
    if (c.autoConvert) Key(key + u"\\AutoConvertTo", c.autoConvert);
  }
  core::CBxOleRegistry registry;
  // Drains the enumerator of one scan into a vector. The enumerator belongs to the caller on
  // success, so it is released here; on failure it is not touched and the list is empty.
  auto listed = [&](UINT f, bool readWrite) {
    std::vector<CLSID> classes;
    IEnumGUID* enumerator = nullptr;
    const BOOL ok =
        readWrite ? registry.ClassesReadingWritingFormat(static_cast<CLIPFORMAT>(f), &enumerator)
                  : registry.ClassesReadingFormat(static_cast<CLIPFORMAT>(f), &enumerator);
    EXPECT_TRUE(ok);
    if (!ok) return classes;
    GUID next{};
    while (enumerator->Next(1, &next, nullptr) == S_OK) classes.push_back(next);
    enumerator->Release();
    return classes;
  };
  const std::vector<CLSID> readers = listed(format, false);
  for (const Case& c : cases) {
    // Classes outside the fixture may also read the format, so each case is searched for by
    // itself.
    const bool found = std::find(readers.begin(), readers.end(), ClassOf(c.clsid)) != readers.end();
    EXPECT_EQ(found, c.listed) << c.listed;
  }
  // " BwOleRegFormatB" keeps its blank: the second name matches nothing.
  const std::vector<CLSID> secondReaders = listed(second, false);
  EXPECT_EQ(std::count(secondReaders.begin(), secondReaders.end(),
                       ClassOf(u"{B3000001-0000-0000-0000-000000000001}")),
            0);
  // Readable is not Readwritable.
  const std::vector<CLSID> writers = listed(format, true);
  EXPECT_EQ(std::count(writers.begin(), writers.end(),
                       ClassOf(u"{B3000001-0000-0000-0000-000000000001}")),
            0);
  // A standard format has no registered name, and there is nowhere to put the list.
  IEnumGUID* none = nullptr;
  // On refusal the caller's pointer must still be null, so there is nothing to release.
  EXPECT_FALSE(registry.ClassesReadingFormat(8, &none));
  EXPECT_EQ(none, nullptr);
  EXPECT_FALSE(registry.ClassesReadingFormat(static_cast<CLIPFORMAT>(format), nullptr));
}

// DefaultIcon decides first: leading blanks are dropped and the index is read from the digits
// after the comma. So "7z" gives 7, "-101" gives 0, and fourteen nines give 999999999. Without
// DefaultIcon, the ProgID's OLE 1 server is used if that file exists; otherwise the answer is
// OLE2.DLL, index 0, which still counts as success.
TEST_F(OleRegistryTest, TheIconSourceOfAClass) {
  const std::string iconPath =
      (std::filesystem::temp_directory_path() / "bw_ole_registry_server.ico").string();
  test_support::WriteIconFile(iconPath, 2);
  guard_.AtEnd([iconPath] { std::filesystem::remove(iconPath); });
  // Widens character by character, which is right only for an ASCII temporary path.
  const std::u16string iconWide(iconPath.begin(), iconPath.end());
  struct Case {
    const char16_t* clsid;
    const char16_t* defaultIcon;
    std::u16string server;  // the OLE 1 server of its ProgID
    BOOL result;
    std::u16string file;
    int index;
  };
  const Case cases[] = {
      {u"{B4000001-0000-0000-0000-000000000001}", u"x.dll, 2", u"", TRUE, u"x.dll", 2},
      {u"{B4000001-0000-0000-0000-000000000002}", u"x.dll", u"", TRUE, u"x.dll", 0},
      {u"{B4000001-0000-0000-0000-000000000003}", u"x.dll,-101", u"", TRUE, u"x.dll", 0},
      {u"{B4000001-0000-0000-0000-000000000004}", u"  y.exe,7z", u"", TRUE, u"y.exe", 7},
      {u"{B4000001-0000-0000-0000-000000000005}", u"x.dll,99999999999999", u"", TRUE, u"x.dll",
       999999999},
      {u"{B4000001-0000-0000-0000-000000000006}", u"   ", u"", FALSE, u"", -5},
      {u"{B4000001-0000-0000-0000-000000000007}", nullptr, u"", TRUE, u"OLE2.DLL", 0},
      {u"{B4000001-0000-0000-0000-000000000008}", nullptr, iconWide + u",1", TRUE, iconWide, 1},
      {u"{B4000001-0000-0000-0000-000000000009}", nullptr, u"/no/such/server.exe", TRUE,
       u"OLE2.DLL", 0},
  };
  // Counts every case, with or without a server, to give each ProgID its own letter: the eighth
  // and ninth cases become BwOleRegIcon.H and BwOleRegIcon.I.
  int n = 0;
  for (const Case& c : cases) {
    const std::u16string key = u"CLSID\\" + std::u16string(c.clsid);
    Key(key, u"Class");
    if (c.defaultIcon) Key(key + u"\\DefaultIcon", c.defaultIcon);
    if (!c.server.empty()) {
      const std::u16string progId =
          u"BwOleRegIcon." + std::u16string(1, static_cast<char16_t>(u'A' + n));
      ProgId(progId, c.clsid, u"Icon class");
      Key(progId + u"\\protocol\\StdFileEditing\\server", c.server.c_str());
    }
    ++n;
  }
  core::CBxOleRegistry registry;
  for (const Case& c : cases) {
    LPOLESTR file = nullptr;
    // A value no successful case returns: the blank DefaultIcon case expects it back, which shows
    // that a refusal leaves the index alone.
    int index = -5;
    EXPECT_EQ(registry.GetIconSource(ClassOf(c.clsid), &file, &index), c.result) << n;
    EXPECT_EQ(file ? std::u16string(file) : std::u16string(), c.file);
    EXPECT_EQ(index, c.index);
    // The returned string is task memory owned by the caller; freeing null after a refusal does
    // nothing.
    CoTaskMemFree(file);
  }
  LPOLESTR file = nullptr;
  int index = -5;
  // This class was given no key, so it is refused, unlike the seventh case, whose key exists
  // without DefaultIcon and gets OLE2.DLL.
  EXPECT_FALSE(registry.GetIconSource(CLSID{}, &file, &index));
  EXPECT_EQ(file, nullptr);
}

// Names match in any letter case but must match whole: "CF_DIB " with its trailing blank fails.
// CF_TEXT is a real clipboard format, yet it is not among the accepted names.
TEST(OleRegistryFormats, FormatsByNameAndTheirMedia) {
  core::CBxOleRegistry registry;
  // Registered format numbers are handed out at run time, so the expected values are asked for by
  // name instead of written as constants.
  const auto snapShot = static_cast<CLIPFORMAT>(RegisterClipboardFormatA("REDoroZari"));
  const auto snapShot32 = static_cast<CLIPFORMAT>(RegisterClipboardFormatA("RIDureVode32"));
  struct Case {
    const char16_t* name;
    BOOL found;
    CLIPFORMAT format;
    DWORD tymed;
  };
  const Case cases[] = {
      {u"cf_dib", TRUE, 8, TYMED_HGLOBAL},
      {u"CF_BITMAP", TRUE, 2, TYMED_GDI},
      {u"CF_METAFILEPICT", TRUE, 3, TYMED_MFPICT},
      {u"Cf_EnhMetaFile", TRUE, 14, TYMED_ENHMF},
      {u"redorozari", TRUE, snapShot, TYMED_HGLOBAL},
      {u"RIDureVode32", TRUE, snapShot32, TYMED_HGLOBAL},
      {u"CF_TEXT", FALSE, 0, 0},
      {u"CF_DIB ", FALSE, 0, 0},
  };
  for (const Case& c : cases) {
    FORMATETC format{};
    // Filled with a value none of the cases expects, so a medium that was never written would
    // show.
    format.tymed = 0xFFFF;
    EXPECT_EQ(registry.FormatFromName(c.name, &format), c.found);
    // After a refusal only the return value is checked, not the structure.
    if (!c.found) continue;
    EXPECT_EQ(format.cfFormat, c.format);
    EXPECT_EQ(format.tymed, c.tymed);
    EXPECT_EQ(format.lindex, -1);
    EXPECT_EQ(format.dwAspect, DVASPECT_CONTENT);
    EXPECT_EQ(format.ptd, nullptr);
  }
  FORMATETC format{};
  EXPECT_FALSE(registry.FormatFromName(nullptr, &format));
  EXPECT_FALSE(registry.FormatFromName(u"CF_DIB", nullptr));

  for (CLIPFORMAT supported : {CLIPFORMAT{2}, CLIPFORMAT{3}, CLIPFORMAT{8}, snapShot, snapShot32}) {
    format.cfFormat = supported;
    EXPECT_TRUE(registry.IsSupportedFormat(&format)) << supported;
  }
  // Format 14 is refused here although FormatFromName resolves Cf_EnhMetaFile to it: knowing a
  // name and supporting its format are separate answers.
  for (CLIPFORMAT other : {CLIPFORMAT{14}, CLIPFORMAT{1}, CLIPFORMAT{9}}) {
    format.cfFormat = other;
    EXPECT_FALSE(registry.IsSupportedFormat(&format)) << other;
  }
  EXPECT_FALSE(registry.IsSupportedFormat(nullptr));
}

// Link Source travels in a stream and the two embedding formats in a storage, and these three drop
// the target device. The others keep it, with the medium following the format; Object Descriptor
// gets global memory.
TEST(OleRegistryFormats, FillFormatEtcChoosesTheMediumByFormat) {
  // A made-up address, good only for comparing: FillFormatEtc may store it but must not read
  // through it.
  auto* device = reinterpret_cast<DVTARGETDEVICE*>(0x1000);
  struct Case {
    CLIPFORMAT format;
    DWORD tymed;
    bool keepsDevice;
  };
  const Case cases[] = {
      {static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Link Source")), TYMED_ISTREAM, false},
      {static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Embed Source")), TYMED_ISTORAGE, false},
      {static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Embedded Object")), TYMED_ISTORAGE, false},
      {2, TYMED_GDI, true},
      {9, TYMED_GDI, true},
      {3, TYMED_MFPICT, true},
      {14, TYMED_ENHMF, true},
      {static_cast<CLIPFORMAT>(RegisterClipboardFormatA("Object Descriptor")), TYMED_HGLOBAL, true},
  };
  for (const Case& c : cases) {
    FORMATETC format{};
    EXPECT_EQ(core::FillFormatEtc(&format, c.format, device, DVASPECT_ICON), 1);
    EXPECT_EQ(format.cfFormat, c.format);
    EXPECT_EQ(format.tymed, c.tymed) << c.format;
    EXPECT_EQ(format.ptd, c.keepsDevice ? device : nullptr);
    EXPECT_EQ(format.lindex, -1);
    EXPECT_EQ(format.dwAspect, DVASPECT_ICON);
  }
  // With no structure to fill, the result is 0 instead of 1.
  EXPECT_EQ(core::FillFormatEtc(nullptr, 2, nullptr, DVASPECT_CONTENT), 0);
}

}  // namespace
