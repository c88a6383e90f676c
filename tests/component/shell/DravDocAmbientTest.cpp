// The document control's container queries, answered by the host's control
// site through the custom ambient interface.
#include <gtest/gtest.h>

#include <memory>

#include "ControlContainer.h"
#include "DravDoc.h"
#include "com/ComApi.h"

namespace {

constexpr RECT kSiteRect{0, 0, 100, 100};

VARIANT Long(LONG n) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = n;
  return v;
}

// A document control sited in a container; the site is let go before the
// control is released.
class SitedDocument {
 public:
  explicit SitedDocument(host::ControlContainer& container)
      : doc_(new CDravDoc), site_(new host::ControlSite(container, kSiteRect)) {
    doc_->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object_));
    result_ = object_->SetClientSite(site_);
  }
  ~SitedDocument() {
    object_->Close(OLECLOSE_NOSAVE);
    object_->Release();
    doc_->InternalRelease();
    site_->Release();
  }
  CDravDoc* operator->() const { return doc_; }
  HRESULT SiteResult() const { return result_; }

 private:
  CDravDoc* doc_;
  host::ControlSite* site_;
  IOleObject* object_ = nullptr;
  HRESULT result_ = E_FAIL;
};

class DravDocAmbientTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
  void TearDown() override { CoUninitialize(); }
};

TEST_F(DravDocAmbientTest, SitingCreatesTheDataAndAnEmbeddedDocumentPrintsWithoutMargins) {
  host::ControlContainer container(300, 200);
  container.SetCustomAmbient(kBwAmbientEmbedded, Long(1));
  SitedDocument doc(container);
  ASSERT_EQ(doc.SiteResult(), S_OK);
  EXPECT_TRUE(doc->IsDataInitialised());
  EXPECT_EQ(doc->GetPageSlotCount(), 109);
  EXPECT_TRUE(doc->IsRunEmbedded());
  EXPECT_FALSE(doc->IsRunLinked());
  EXPECT_EQ(doc->GetPrintStyle().margins, (std::array<int16_t, 4>{0, 0, 0, 0}));
}

TEST_F(DravDocAmbientTest, FullEditingVariantKeepsTheMarginsAndStaysCachedOnceTrue) {
  host::ControlContainer container(300, 200);
  container.SetCustomAmbient(kBwAmbientInplaceServer, Long(1));
  container.SetCustomAmbient(kBwAmbientFullEditing, Long(1));
  SitedDocument doc(container);
  EXPECT_TRUE(doc->IsInplaceServer());
  EXPECT_EQ(doc->GetPrintStyle().margins, (std::array<int16_t, 4>{1000, 1000, 400, 400}));
  container.SetCustomAmbient(kBwAmbientFullEditing, Long(0));
  container.SetCustomAmbient(kBwAmbientInplaceServer, Long(0));
  EXPECT_TRUE(doc->GetContainerFlag26());
  EXPECT_FALSE(doc->IsInplaceServer());
  doc->SetContainerFlag26(false);
  EXPECT_FALSE(doc->GetContainerFlag26());
}

TEST_F(DravDocAmbientTest, HostedByApplicationIsAskedOnceAndLongsConvert) {
  host::ControlContainer container(300, 200);
  container.SetCustomAmbient(kBwAmbientHostedByApplication, Long(5));
  container.SetCustomAmbient(kBwAmbientFlag23, Long(1));
  SitedDocument doc(container);
  EXPECT_TRUE(doc->IsHostedByApplication());
  container.SetCustomAmbient(kBwAmbientHostedByApplication, Long(0));
  EXPECT_TRUE(doc->IsHostedByApplication());
  EXPECT_EQ(doc->GetCustomAmbientLong(kBwAmbientHostedByApplication), 0);
  EXPECT_TRUE(doc->GetContainerFlag23());
  EXPECT_EQ(doc->GetCustomAmbientLong(77), 0);  // not answered
  EXPECT_FALSE(doc->IsRunEmbedded());
}

TEST_F(DravDocAmbientTest, AmbientObjectsComeWithAReferenceAndNumbersAreNoObjects) {
  host::ControlContainer container(300, 200);
  container.SetCustomAmbient(kBwAmbientEmbedded, Long(1));
  SitedDocument doc(container);
  IDispatch* application = doc->GetCustomAmbientObject(kBwAmbientApplicationObject);
  ASSERT_NE(application, nullptr);
  DISPID id = 0;
  LPOLESTR name = const_cast<LPOLESTR>(u"DisplayFullScreen");
  EXPECT_EQ(application->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
  application->Release();
  EXPECT_EQ(doc->GetCustomAmbientObject(kBwAmbientEmbedded), nullptr);
  EXPECT_EQ(doc->GetCustomAmbientObject(kBwAmbientHostObject), nullptr);
}

TEST_F(DravDocAmbientTest, WithoutASiteNothingIsEmbeddedOrHosted) {
  std::unique_ptr<CDravDoc, void (*)(CDravDoc*)> doc(new CDravDoc,
                                                     [](CDravDoc* d) { d->InternalRelease(); });
  EXPECT_FALSE(doc->IsRunEmbedded());
  EXPECT_FALSE(doc->IsHostedByApplication());
  EXPECT_FALSE(doc->IsInplaceServer());
  EXPECT_EQ(doc->GetCustomAmbientLong(kBwAmbientEmbedded), 0);
}

}  // namespace

namespace {

// Embedded in a container that asks for it (ambient 26), a change also sets
// the control base's own modified flag; no edit mark goes to that container.
TEST_F(DravDocAmbientTest, AnEmbeddedChangeSetsTheControlsModifiedFlagOnlyWithAmbient26) {
  for (LONG flag26 : {0, 1}) {
    SCOPED_TRACE(flag26);
    host::ControlContainer container(300, 200);
    container.SetCustomAmbient(kBwAmbientEmbedded, Long(1));
    container.SetCustomAmbient(kBwAmbientFullEditing, Long(flag26));
    SitedDocument doc(container);
    doc->SetModified();
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->COleUtlDoc::IsModified(), flag26 == 1);
  }
}

}  // namespace
