// The titles a document shows of its file: to its container, to a
// container asking its server item, and the heading of its document
// information, for a plain, an embedded and an in-place server document
// and one editing a figure for another program's document.
#include <string>

#include "shell/ComponentIds.h"
#include "ContainerFixture.h"
#include "shell/DravServerItem.h"
#include "bwdoc/DocProp.h"
#include "files/DravDocFile.h"

namespace {

// The document-property library's numbers of the title and the heading.
constexpr int kLibraryTitle = 29;
constexpr int kLibraryHeading = 9;

class DocumentTitlesTest : public ViewTest {
 protected:
  // A document of a container with the ambients given, whose summary the
  // document-property library keeps with a title and a heading.
  std::unique_ptr<ViewTestDocument> Sited(bool embedded, bool inPlaceServer) {
    container->SetCustomAmbient(kBwAmbientEmbedded, ViewTestLong(embedded ? 1 : 0));
    container->SetCustomAmbient(kBwAmbientInplaceServer, ViewTestLong(inPlaceServer ? 1 : 0));
    auto doc = std::make_unique<ViewTestDocument>(*container);
    HDOCPROP own = (*doc)->GetFile()->GetDocumentProperties();
    EXPECT_EQ(DocPropSetText(own, kLibraryTitle, u"plan.BDD"), 0);
    EXPECT_EQ(DocPropSetText(own, kLibraryHeading, u"敷地計画"), 0);
    return doc;
  }
  // The title a container learns from the document's server item: the
  // source of copy of the item's object descriptor.
  static std::u16string ServerItemTitle(CDravDoc* d) {
    COleUtlServerItem* item = d->GetEmbeddedItem();
    EXPECT_NE(dynamic_cast<CDravServerItem*>(item), nullptr);
    if (!item) return u"?";
    FORMATETC request{d->m_cfObjectDescriptor, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (item->RenderData(&request, &medium) != S_OK) return u"?";
    const std::u16string title = ObjectDescriptorSource(medium.hGlobal);
    ReleaseStgMedium(&medium);
    return title;
  }
};

TEST_F(DocumentTitlesTest, TheContainerAndTheServerItemsTitlesFollowHowTheDocumentRuns) {
  struct Case {
    const char* what;
    bool embedded;
    bool inPlaceServer;
    bool figureEdit;
    const char16_t* containerTitle;
    const char16_t* itemTitle;
  };
  const Case cases[] = {
      {"plain", false, false, false, u"plan.BDD", u"plan.BDD"},
      {"new and embedded", true, false, false, u"図面", u"plan.BDD"},
      {"in-place server", false, true, false, u"plan.BDD", u"図面"},
      {"figure edit", false, false, true, u"plan.BDD", u"Hollen文書１の図面"},
      {"figure edit in place", false, true, true, u"plan.BDD", u"Hollen文書１の図面"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<ViewTestDocument> doc = Sited(c.embedded, c.inPlaceServer);
    CDravDoc* d = doc->get();
    if (c.figureEdit) d->SetFigureEditExecution(CDravDoc::kFigureEditForClient);
    CString title;
    d->GetTitleForContainer(title);
    EXPECT_EQ(title.str(), c.containerTitle);
    d->GetItemTitleText(title);
    EXPECT_EQ(title.str(), c.itemTitle);
    EXPECT_EQ(ServerItemTitle(d), c.itemTitle);
    CString heading(u"old");
    d->GetInfoItem6Text(heading);
    EXPECT_EQ(heading.str(), u"敷地計画");
  }
}

TEST_F(DocumentTitlesTest, ADocumentWhoseSummaryHoldsNothingHasEmptyTitlesAndHeading) {
  container->SetCustomAmbient(kBwAmbientEmbedded, ViewTestLong(0));
  ViewTestDocument doc(*container);
  CString text(u"old");
  doc->GetItemTitleText(text);
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_EQ(ServerItemTitle(doc.get()), u"");
  text = CString(u"old");
  doc->GetInfoItem6Text(text);
  EXPECT_TRUE(text.IsEmpty());
  text = CString(u"old");
  doc->GetTitleForContainer(text);
  EXPECT_TRUE(text.IsEmpty());
}

}  // namespace
