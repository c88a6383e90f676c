// Items made from pasted data in a chosen format: which data becomes a
// static picture and which an embedded object.
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "DravOleItems.h"
#include "OleItemFixture.h"
#include "com/ComApi.h"
#include "com/OleContainer.h"
#include "outside/EmbedServer.h"
#include "zidu/OleDataSource.h"

namespace {

using namespace ole_item_test;

class OleItemFromData : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(app.RegisterClipboardFormats());
    ASSERT_EQ(S_OK, RegisterStandInEmbedServer(&cookie_));
    source_ = new COleDataSource;
  }
  void TearDown() override {
    if (data_) data_->Release();
    source_->InternalRelease();
    CoRevokeClassObject(cookie_);
    AppTest::TearDown();
  }

  // Offers a storage in the format; with an object class, the storage holds
  // a new object of the stand-in server, as a server offering it would.
  void OfferStorage(UINT format, bool withObject) {
    FORMATETC etc{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE};
    STGMEDIUM m{};
    m.tymed = TYMED_ISTORAGE;
    ILockBytes* bytes = nullptr;
    ASSERT_EQ(S_OK, CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes));
    ASSERT_EQ(S_OK, StgCreateDocfileOnILockBytes(
                        bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &m.pstg));
    bytes->Release();
    if (withObject) {
      IPersistStorage* object = nullptr;
      ASSERT_EQ(S_OK, OleCreate(CLSID_StandInEmbed, IID_IPersistStorage, OLERENDER_DRAW, nullptr,
                                nullptr, m.pstg, reinterpret_cast<void**>(&object)));
      ASSERT_EQ(S_OK, OleSave(object, m.pstg, TRUE));
      object->SaveCompleted(nullptr);
      object->Release();
    }
    source_->CacheData(static_cast<CLIPFORMAT>(format), &m, &etc);
  }
  void OfferBytes(UINT format) {
    FORMATETC etc{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM m{};
    m.tymed = TYMED_HGLOBAL;
    m.hGlobal = GlobalAlloc(GMEM_MOVEABLE, 4);
    source_->CacheData(static_cast<CLIPFORMAT>(format), &m, &etc);
  }
  // Frame data of the component, an embeddable object and a picture.
  void OfferFrameDataAndObject() {
    OfferStorage(app.GetClipboardFormat(DravClipboardFormat::FrameData), false);
    OfferStorage(RegisterClipboardFormatW(u"Embed Source"), true);
    OfferBytes(CF_METAFILEPICT);
  }
  IDataObject* Data() {
    if (!data_) {
      source_->ExternalQueryInterface(&IID_IDataObject, reinterpret_cast<void**>(&data_));
    }
    return data_;
  }

  DWORD cookie_ = 0;
  COleDataSource* source_ = nullptr;
  IDataObject* data_ = nullptr;
};

TEST_F(OleItemFromData, FrameDataBecomesStaticWhenLinkedAndEmbeddedOtherwise) {
  OfferFrameDataAndObject();
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();

  COleUtlItem* linked = items.InsertObjectFromDataAs(0, 1, 0, nullptr, 0, nullptr, Data());
  ASSERT_NE(nullptr, linked);
  EXPECT_EQ(OleItemKindStatic, GetOleItemKind(linked));
  EXPECT_TRUE(OleItemHasFlags(linked, ItemAdded));

  COleUtlItem* embedded = items.InsertObjectFromDataAs(0, 0, 0, nullptr, 0, nullptr, Data());
  ASSERT_NE(nullptr, embedded);
  EXPECT_EQ(OleItemKindEmbed, GetOleItemKind(embedded));
  auto* client = static_cast<COleUtlClientItem*>(embedded);
  ASSERT_NE(nullptr, client->GetObject());
  IStandInEmbed* server = nullptr;
  EXPECT_EQ(S_OK, client->GetObject()->QueryInterface(IID_IStandInEmbed,
                                                      reinterpret_cast<void**>(&server)));
  if (server) server->Release();
  EXPECT_EQ(1, items.GetChangedMark());
}

TEST_F(OleItemFromData, FormatsDecideWhatIsMadeOrRefused) {
  OfferFrameDataAndObject();
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  // A format outside the pictures is refused and makes nothing.
  EXPECT_EQ(nullptr, items.InsertObjectFromDataAs(1, 0, 0, nullptr, 0, nullptr, Data()));
  EXPECT_EQ(0u, items.GetItemCount());
  // A picture format asked for without linking gives a static picture.
  COleUtlItem* picture =
      items.InsertObjectFromDataAs(CF_METAFILEPICT, 0, 0, nullptr, 0, nullptr, Data());
  ASSERT_NE(nullptr, picture);
  EXPECT_EQ(OleItemKindStatic, GetOleItemKind(picture));
  EXPECT_EQ(nullptr, items.InsertObjectFromDataAs(0, 0, 0, nullptr, 0, nullptr, nullptr));
}

TEST_F(OleItemFromData, DataWithNothingEmbeddableMakesNoItem) {
  OfferBytes(CF_DIB);
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  EXPECT_EQ(nullptr, items.InsertObjectFromDataAs(0, 0, 0, nullptr, 0, nullptr, Data()));
  EXPECT_EQ(0u, items.GetItemCount());
}

}  // namespace
