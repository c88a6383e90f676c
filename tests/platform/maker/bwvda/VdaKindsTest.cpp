// Kind lists of the typed-data library: the formats and kinds a
// kind set lists, their extensions and keys, and the kind of a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "bwvda/VdaAttributes.h"
#include "bwvda/VdaFileUse.h"
#include "bwvda/VdaKinds.h"
#include "com/Storage.h"
#include "win/Paths.h"

namespace {

using Names = std::vector<std::u16string>;

// Kinds and formats are the same names except in the save set, whose formats are display texts
// with a pattern while its kinds stay the plain keys. Whole vectors are compared, so the order
// counts as well as the content.
TEST(VdaKindsTest, AKindSetListsItsKindsAndFormatsInOrder) {
  const Names documents = {
      u"DravikV9.0", u"DravikV9.0Template", u"DravikV9.0Compress", u"DravikV9.0CompressTemplate",
      u"DravikV3.1", u"DravikV3.1Template", u"DravikV3.0",         u"DravikV3.0Template",
      u"DravikV2.0"};
  Names drawings = documents;
  // Eleven names: the nine documents first, then the two drawing formats that only the load and
  // reference sets add.
  drawings.insert(drawings.end(), {u"DXF", u"DWF"});
  // Saving offers only the first four documents, the V9.0 ones, so reordering the list above would
  // change what this expects.
  const Names saveKinds(documents.begin(), documents.begin() + 4);
  struct Case {
    const char16_t* kindSet;
    Names kinds;
    Names formats;
  };
  const Case cases[] = {
      {u"DravikV11.0Load", drawings, drawings},
      {u"dravikv11.0load", drawings, drawings},
      {u"DravikV11.0ReferenceLoad", drawings, drawings},
      {u"DravikV11.0InsertLoad", documents, documents},
      {u"DravikV11.0TextLoad", {u"Text"}, {u"Text"}},
      {u"DravikV11.0Save",
       saveKinds,
       {u"Dravik 文書 (*.bdd)", u"Dravik テンプレート (*.bdt)", u"Dravik 圧縮文書 (*.bddc)",
        u"Dravik 圧縮テンプレート (*.bdtc)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(c.kindSet)));
    // The entry already in the list must be gone afterwards: a successful call replaces the
    // contents instead of appending. The second call is tested the same way, since it starts from
    // the kinds the first one left.
    Names names = {u"left over"};
    ASSERT_EQ(VdaKindList(c.kindSet, kVdaListKinds, &names), 0);
    EXPECT_EQ(names, c.kinds);
    ASSERT_EQ(VdaKindList(c.kindSet, kVdaListFormats, &names), 0);
    EXPECT_EQ(names, c.formats);
  }
  // An unknown or null kind set is refused and the caller's list keeps its entry. The content is
  // checked after these two calls only; the bad selector and the null list below are checked for
  // their result alone.
  Names names = {u"kept"};
  EXPECT_EQ(VdaKindList(u"DravikV11.0Nothing", kVdaListKinds, &names), kVdaErrNotFound);
  EXPECT_EQ(VdaKindList(nullptr, kVdaListKinds, &names), kVdaErrNotFound);
  EXPECT_EQ(names, Names{u"kept"});
  EXPECT_EQ(VdaKindList(u"DravikV11.0Load", 2, &names), kVdaErrBadObject);
  EXPECT_EQ(VdaKindList(u"DravikV11.0Load", kVdaListKinds, nullptr), kVdaErrBadObject);
}

// Query 12 gives the kind list's names: a format's name with its pattern,
// which a name that carries one already keeps as it is.
TEST(VdaKindsTest, TheFilterNamesCarryEachFormatsPattern) {
  struct Case {
    const char16_t* kindSet;
    Names names;
  };
  // "Text" has no pattern, so its extension is added to give "Text (*.txt)". The save set's texts
  // already end in one and must not come out with two.
  const Case cases[] = {
      {u"DravikV11.0TextLoad", {u"Text (*.txt)"}},
      {u"DravikV11.0InsertLoad",
       {u"DravikV9.0 (*.bdd)", u"DravikV9.0Template (*.bdt)", u"DravikV9.0Compress (*.bddc)",
        u"DravikV9.0CompressTemplate (*.bdtc)", u"DravikV3.1 (*.bbd)", u"DravikV3.1Template (*.bud)",
        u"DravikV3.0 (*.bad)", u"DravikV3.0Template (*.btd)", u"DravikV2.0 (*.bsd)"}},
      {u"DravikV11.0Save",
       {u"Dravik 文書 (*.bdd)", u"Dravik テンプレート (*.bdt)", u"Dravik 圧縮文書 (*.bddc)",
        u"Dravik 圧縮テンプレート (*.bdtc)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(c.kindSet)));
    Names names = {u"left over"};
    ASSERT_EQ(VdaKindList(c.kindSet, kVdaListFilterNames, &names), 0);
    EXPECT_EQ(names, c.names);
  }
}

// A format is looked up by the text its own kind set lists, so the save set is asked with display
// texts and the load set with plain names. Both lead to the key in its table spelling:
// "dravikv3.1template" gives "DravikV3.1Template". Only the save cases answer a forced extension;
// the load cases have none, although their ordinary extension is still given.
TEST(VdaKindsTest, AFormatAnswersItsExtensionsAndKey) {
  struct Case {
    const char16_t* kindSet;
    const char16_t* format;
    std::optional<std::u16string> forced;
    std::u16string extension;
    std::u16string key;
  };
  const Case cases[] = {
      {u"DravikV11.0Save", u"Dravik 圧縮文書 (*.bddc)", u"bddc", u"bddc", u"DravikV9.0Compress"},
      {u"DravikV11.0Save", u"Dravik 文書 (*.bdd)", u"bdd", u"bdd", u"DravikV9.0"},
      {u"DravikV11.0Load", u"dravikv3.1template", std::nullopt, u"bud", u"DravikV3.1Template"},
      {u"DravikV11.0Load", u"DWF", std::nullopt, u"dwf", u"DWF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(c.format)));
    // Starts with a value so that the load cases prove the call clears it when there is no forced
    // extension.
    std::optional<std::u16string> forced = u"left over";
    std::optional<std::u16string> extension;
    ASSERT_EQ(VdaFormatExtensions(c.kindSet, c.format, &forced, &extension), 0);
    EXPECT_EQ(forced, c.forced);
    EXPECT_EQ(extension, c.extension);
    std::optional<std::u16string> key;
    ASSERT_EQ(VdaFormatDescription(c.kindSet, c.format, kVdaDescribeKey, &key), 0);
    EXPECT_EQ(key, c.key);
    // Only the result is checked here; 1 is not a description this call gives.
    EXPECT_EQ(VdaFormatDescription(c.kindSet, c.format, 1, &key), kVdaErrBadObject);
  }
  std::optional<std::u16string> text;
  // DravikV3.1 is known to the load set but is not one of the save set's formats, so the search
  // must stay within the set named.
  EXPECT_EQ(VdaFormatExtensions(u"DravikV11.0Save", u"DravikV3.1", &text, &text), kVdaErrNotFound)
      << "a format of another kind set";
  EXPECT_EQ(VdaFormatDescription(u"DravikV11.0Nothing", u"DXF", kVdaDescribeKey, &text),
            kVdaErrNotFound);
}

class VdaFileKindTest : public testing::Test {
 protected:
  // Runs after a failed assertion too, so the files do not pile up. A path that was never created
  // does no harm: remove just reports that nothing was there.
  void TearDown() override {
    for (const std::string& path : made_) std::filesystem::remove(path);
  }

  // A file named name in the temporary folder: a container file or plain
  // bytes.
  std::u16string Make(const std::string& name, bool container) {
    const std::string path = testsupport::TempRoot() + "/kind-" + name;
    // Noted before the file exists, so that TearDown also covers a creation that fails halfway.
    made_.push_back(path);
    const std::u16string windows = win::WindowsPathFromLinux(path);
    std::filesystem::remove(path);
    if (container) {
      IStorage* storage = nullptr;
      EXPECT_EQ(StgCreateDocfile(reinterpret_cast<LPCOLESTR>(windows.c_str()),
                                 STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
                S_OK);
      // Releasing the only reference closes the container and ends its exclusive sharing, so the
      // test can open the file afterwards.
      if (storage) storage->Release();
    } else {
      // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
      // file before its path is returned.
      std::ofstream(path) << "plain bytes";
    }
    return windows;
  }

  std::vector<std::string> made_;
};

// The kind of a file is the kind of its extension; a native document kind
// only for a container file.
TEST_F(VdaFileKindTest, AFilesKindFollowsItsExtensionAndForDocumentsItsContent) {
  struct Case {
    const char* name;
    bool container;
    const char16_t* kind;  // null: none
  };
  // The pairs show where content matters. A ".bdd" of plain bytes has no kind, while ".bbd" and
  // ".bad" files of plain bytes still get theirs, so the container check applies to the V9.0
  // documents and not to the older ones. A container named ".doc" has none either, because its
  // extension is unknown. "b.BDT" shows that the case of the extension is ignored.
  const Case cases[] = {
      {"a.bdd", true, u"DravikV9.0"},
      {"b.BDT", true, u"DravikV9.0Template"},
      {"c.bddc", true, u"DravikV9.0Compress"},
      {"d.bdd", false, nullptr},
      {"e.bbd", false, u"DravikV3.1"},
      {"f.dxf", false, u"DXF"},
      {"g.txt", false, u"Text"},
      {"h.bad", false, u"DravikV3.0"},
      {"i.doc", true, nullptr},
      {"j", false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::u16string path = Make(c.name, c.container);
    VdaHandle use = kVdaNoHandle;
    ASSERT_EQ(VdaOpenFileByFlags(-1, kVdaOpenAttributes, path.c_str(), &use), 0);
    std::u16string kind = u"left over";
    if (c.kind) {
      EXPECT_EQ(VdaFileKind(use, &kind), 0);
      EXPECT_EQ(kind, c.kind);
    } else {
      EXPECT_EQ(VdaFileKind(use, &kind), kVdaErrNotFound);
    }
    EXPECT_EQ(VdaCloseFileUse(use), 0);
    // The handle's value is still in the variable, but the close has ended its use, so the answer
    // is a bad handle and not a missing kind.
    EXPECT_EQ(VdaFileKind(use, &kind), kVdaErrBadHandle) << "a closed use";
  }
}

}  // namespace
