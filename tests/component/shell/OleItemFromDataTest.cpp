// Items made from pasted data in a chosen format: which data becomes a
// static picture and which an embedded object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "AppFixture.h"
#include "DravOleItems.h"
#include "IconFile.h"
#include "OleItemFixture.h"
#include "com/ComApi.h"
#include "com/Moniker.h"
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
  // Offers "Link Source": a stream holding the moniker of the name.
  void OfferLinkSource(const std::u16string& file, const char16_t* itemPart) {
    const auto format = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(u"Link Source"));
    FORMATETC etc{format, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM};
    STGMEDIUM m{};
    m.tymed = TYMED_ISTREAM;
    ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &m.pstm));
    IMoniker* moniker = nullptr;
    ASSERT_EQ(S_OK, CreateFileMoniker(file.c_str(), &moniker));
    if (itemPart) {
      IMoniker* item = nullptr;
      ASSERT_EQ(S_OK, CreateItemMoniker(u"!", itemPart, &item));
      IMoniker* composite = nullptr;
      ASSERT_EQ(S_OK, CreateGenericComposite(moniker, item, &composite));
      item->Release();
      moniker->Release();
      moniker = composite;
    }
    ASSERT_EQ(S_OK, OleSaveToStream(moniker, m.pstm));
    moniker->Release();
    source_->CacheData(format, &m, &etc);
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

TEST_F(OleItemFromData, FileBecomesAnEmbeddedCopyOrALinkToIt) {
  const std::u16string file = WriteObjectFile("object-file.stg", "from file");
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();

  COleUtlItem* embedded = items.InsertObjectFromFile(file.c_str(), 0, 0, nullptr, 0, nullptr);
  ASSERT_NE(nullptr, embedded);
  EXPECT_EQ(OleItemKindEmbed, GetOleItemKind(embedded));
  EXPECT_TRUE(OleItemHasFlags(embedded, ItemAdded));
  EXPECT_EQ("from file", NativeOf(embedded));

  COleUtlItem* linked = items.InsertObjectFromFile(file.c_str(), 1, 0, nullptr, 0, nullptr);
  ASSERT_NE(nullptr, linked);
  EXPECT_EQ(OleItemKindLink, GetOleItemKind(linked));
  std::u16string source;
  ASSERT_EQ(1, static_cast<CDravLinkItem*>(linked)->GetLinkSourceName(
                   CDravLinkItem::kLinkSourceFile, &source));
  EXPECT_EQ(file, source);
  EXPECT_EQ("from file", NativeOf(linked));
  EXPECT_EQ(1, items.GetChangedMark());

  // A file that is missing, or that holds no object, makes nothing.
  const std::string missing = ::testing::TempDir() + "no-such-file.stg";
  const std::u16string wideMissing(missing.begin(), missing.end());
  EXPECT_EQ(nullptr, items.InsertObjectFromFile(wideMissing.c_str(), 0, 0, nullptr, 0, nullptr));
  EXPECT_EQ(nullptr, items.InsertObjectFromFile(nullptr, 0, 0, nullptr, 0, nullptr));
  EXPECT_EQ(2u, items.GetItemCount());
}

TEST_F(OleItemFromData, LinkingDataMakesALinkToTheSourceItNames) {
  const std::u16string file = WriteObjectFile("link-source.stg", "linked");
  OfferLinkSource(file, u"Sheet1");
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();

  COleUtlItem* linked = items.InsertObjectFromDataAs(0, 1, 0, nullptr, 0, nullptr, Data());
  ASSERT_NE(nullptr, linked);
  EXPECT_EQ(OleItemKindLink, GetOleItemKind(linked));
  EXPECT_EQ("linked", NativeOf(linked));
  auto* drav = static_cast<CDravLinkItem*>(linked);
  const std::pair<int, std::u16string> forms[] = {
      {CDravLinkItem::kLinkSourceFile, file},
      {CDravLinkItem::kLinkSourceItem, u"!Sheet1"},
      {CDravLinkItem::kLinkSourceWhole, file + u"!Sheet1"},
  };
  for (const auto& [form, want] : forms) {
    std::u16string name;
    CLSID clsid{};
    ASSERT_EQ(1, drav->GetLinkSourceName(form, &name, &clsid));
    EXPECT_EQ(want, name);
    EXPECT_EQ(CLSID_StandInEmbed, clsid);
  }
  EXPECT_EQ(0, drav->GetLinkSourceName(CDravLinkItem::kLinkSourceFile, nullptr));

  COleUtlItem* pasted =
      items.PasteFromDataObject(Data(), nullptr, CDravItemContainer::kPasteAsLink);
  ASSERT_NE(nullptr, pasted);
  EXPECT_EQ(OleItemKindLink, GetOleItemKind(pasted));
  EXPECT_TRUE(OleItemHasFlags(pasted, ItemAdded));
  // Without the link flag the data offers nothing to embed.
  EXPECT_EQ(nullptr, items.PasteFromDataObject(Data(), nullptr, 0));
  EXPECT_EQ(nullptr, items.PasteFromDataObject(nullptr, nullptr, 0));
  EXPECT_EQ(2u, items.GetItemCount());
}

TEST_F(OleItemFromData, PastedDataIsEmbeddedUnlessItIsTheComponentsOwnDocument) {
  OfferStorage(RegisterClipboardFormatW(u"Embed Source"), true);
  OfferBytes(CF_METAFILEPICT);
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  COleUtlItem* embedded = items.InsertObjectFromData(Data());
  ASSERT_NE(nullptr, embedded);
  EXPECT_EQ(OleItemKindEmbed, GetOleItemKind(embedded));
  COleUtlItem* pasted = items.PasteFromDataObject(Data(), nullptr, 0);
  ASSERT_NE(nullptr, pasted);
  EXPECT_EQ(OleItemKindEmbed, GetOleItemKind(pasted));

  // The component's own document offered first becomes a picture.
  if (data_) data_->Release();
  data_ = nullptr;
  source_->InternalRelease();
  source_ = new COleDataSource;
  OfferStorage(app.GetClipboardFormat(DravClipboardFormat::NativeDocumentCurrent), false);
  OfferStorage(RegisterClipboardFormatW(u"Embed Source"), true);
  OfferBytes(CF_METAFILEPICT);
  COleUtlItem* picture = items.InsertObjectFromData(Data());
  ASSERT_NE(nullptr, picture);
  EXPECT_EQ(OleItemKindStatic, GetOleItemKind(picture));
}

TEST_F(OleItemFromData, DataShownAsAnIconTakesTheChosenIcon) {
  const std::string path = ::testing::TempDir() + "data-icons.ico";
  test_support::WriteIconFile(path, 2);
  const std::u16string icons(path.begin(), path.end());
  OfferStorage(RegisterClipboardFormatW(u"Embed Source"), true);
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  COleUtlItem* item = items.InsertObjectFromDataAs(0, 0, 1, icons.c_str(), 1, u"Data", Data());
  ASSERT_NE(nullptr, item);
  EXPECT_EQ(OleItemKindEmbed, GetOleItemKind(item));
  EXPECT_EQ(1, IsOleItemShownAsIcon(item));
  EXPECT_EQ(icons, item->GetIconInfo().iconFile);
  EXPECT_EQ(1, item->GetIconInfo().iconIndex);
  EXPECT_EQ(u"Data", item->GetIconInfo().label);
}

}  // namespace
