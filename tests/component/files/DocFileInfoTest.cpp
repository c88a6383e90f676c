// The document-file information: the title of a new embedded document and
// of every other one, the items of the document information read as text,
// the path and name of the file, and links offered only for a document
// with a file.
#include <gtest/gtest.h>

#include <string>

#include "files/DocFileInfo.h"
#include "files/DravDocFile.h"

namespace {

// The document-property library's numbers of the items read here.
constexpr int kLibraryTitle = 29;
constexpr int kLibraryHeading = 9;
constexpr int kLibraryCreated = 10;
constexpr int kLibraryRevisions = 33;

// Gives each test its own file object and resets the library's probe both before and after, so
// that a failure planned in one test does not reach the next.
class DocFileInfoTest : public testing::Test {
 protected:
  void SetUp() override {
    BwDocProbe().Reset();
    file.Reset(1);
  }
  void TearDown() override { BwDocProbe().Reset(); }
  // What the outside library keeps for the document.
  void KeepSummary() {
    // The values go straight to the library under its own numbers, while the tests read them
    // through the item numbers of CDocFileInfo: 29 is read as item 1, 10 as 4, 9 as 6 and 33 as
    // 11.
    HDOCPROP own = file.GetDocumentProperties();
    ASSERT_EQ(DocPropSetText(own, kLibraryTitle, u"plan.BDD"), 0);
    ASSERT_EQ(DocPropSetText(own, kLibraryHeading, u"敷地計画"), 0);
    ASSERT_EQ(DocPropSetDate(own, kLibraryCreated, {2026, 3, 4, 9, 5, 7}), 0);
    ASSERT_EQ(DocPropSetNumber(own, kLibraryRevisions, 12), 0);
  }

  CDravDocFile file{nullptr};
};

TEST_F(DocFileInfoTest, ANewEmbeddedDocumentIsTitledDrawingAndEveryOtherByItsSummary) {
  KeepSummary();
  struct Case {
    bool isNew;
    bool embedded;
    const char16_t* title;
  };
  const Case cases[] = {
      {true, true, u"図面"},
      {true, false, u"plan.BDD"},
      {false, true, u"plan.BDD"},
      {false, false, u"plan.BDD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "new " << c.isNew << ", embedded " << c.embedded);
    // Only new and embedded together give the fixed title. The summary holds a title in all four
    // rows, so the first one must pass it over.
    file.State().Set(CDocumentFileState::kIsNew, c.isNew);
    EXPECT_EQ(CDocFileInfo(&file, c.embedded).GetTitle(), c.title);
  }
}

TEST_F(DocFileInfoTest, TheItemsAreTheDocumentInformationsInOrderAndReadAsText) {
  KeepSummary();
  const CDocFileInfo info(&file, false);
  struct Case {
    int item;
    const char16_t* text;
  };
  // The date loses its time of day and is padded with zeros: 2026, 3, 4 at 9:05:07 reads as
  // 2026/03/04. A number comes back as decimal text.
  const Case cases[] = {
      {1, u"plan.BDD"}, {4, u"2026/03/04"}, {6, u"敷地計画"},
      {11, u"12"},      {2, u""},   // never written
      {0, u""},         {18, u""},  // no such item
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(info.GetTextItem(c.item), c.text);
  }
}

TEST_F(DocFileInfoTest, AnItemTheLibraryCannotReadIsEmpty) {
  KeepSummary();
  // The heading is stored, so the empty text can only come from the failed read, which must not
  // raise.
  BwDocProbe().PlanFailure("DocPropGetText", -3);
  EXPECT_EQ(CDocFileInfo(&file, false).GetTextItem(CDocFileInfo::kHeadingItem), u"");
}

TEST_F(DocFileInfoTest, WithoutAFileObjectTheTextsAreEmptyAndLinksForbidden) {
  const CDocFileInfo plain(nullptr, false);
  EXPECT_EQ(plain.GetTitle(), u"");
  EXPECT_EQ(plain.GetPath(), u"");
  EXPECT_EQ(plain.GetName(), u"");
  EXPECT_EQ(plain.GetTextItem(CDocFileInfo::kTitleItem), u"");
  EXPECT_NE(plain.AreLinksForbidden(), 0);
  // The fixed title needs no file object.
  EXPECT_EQ(CDocFileInfo(nullptr, true).GetTitle(), u"図面");
}

TEST_F(DocFileInfoTest, PathAndNameComeFromTheFilesFullName) {
  const struct {
    const char16_t* fullName;
    const char16_t* path;
  } cases[] = {{u"C:\\plans\\site\\plan.BDD", u"C:\\plans\\site"},
               {u"/home/plans/plan.BDD", u"/home/plans"},
               {u"C:plan.BDD", u"C:"},
               {u"plan.BDD", u""}};
  // The separator before the name is dropped from the path, but the colon of a bare drive stays,
  // and a name alone has an empty path.
  for (const auto& c : cases) {
    file.SetFullName(c.fullName);
    const CDocFileInfo info(&file, false);
    EXPECT_EQ(info.GetPath(), c.path) << std::u16string(c.fullName).size();
    EXPECT_EQ(info.GetName(), u"plan.BDD");
  }
}

TEST_F(DocFileInfoTest, LinksAreOfferedOnlyForADocumentWithAFile) {
  EXPECT_NE(CDocFileInfo(&file, false).AreLinksForbidden(), 0) << "a new document";
  // The file is still new after the fixture's Reset(1). Clearing the flag is enough to allow
  // links, although the test sets no full name.
  file.State().Set(CDocumentFileState::kIsNew, false);
  EXPECT_EQ(CDocFileInfo(&file, false).AreLinksForbidden(), 0);
}

TEST(FigureEditDrawingTitleTest, TheClientsNameOwnsTheDrawing) {
  EXPECT_EQ(FigureEditDrawingTitle(u"Hollen文書１"), u"Hollen文書１の図面");
}

}  // namespace
