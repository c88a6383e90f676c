// The library's items made from data: the container's calls make the item
// through the factory and hand the data to the item's CreateFromData, whose
// library form takes the format record as given and makes the object from
// the embeddable storage the data offers.
#include <gtest/gtest.h>

#include <memory>

#include "bwoleutl/OleUtlItemContainer.h"
#include "bwoleutl/OleUtlItemFromData.h"
#include "com/ComApi.h"
#include "com/OleContainer.h"
#include "outside/EmbedServer.h"
#include "win/Clipboard.h"
#include "win/GlobalMemory.h"
#include "zidu/OleDataSource.h"

namespace {

// A container whose factories make the library's own items.
class PlainContainer : public COleUtlItemContainer {
 public:
  PlainContainer() : COleUtlItemContainer(nullptr) {}
  COleUtlItem* NewEmbedItem() override {
    return OleUtlAddItem(this, std::make_unique<COleUtlEmbedItem>());
  }
  COleUtlItem* NewLinkItem() override {
    return OleUtlAddItem(this, std::make_unique<COleUtlLinkItem>());
  }
};

class OleUtlItemFromData : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(S_OK, RegisterStandInEmbedServer(&cookie_));
    source_ = new COleDataSource;
  }
  void TearDown() override {
    if (data_) data_->Release();
    source_->InternalRelease();
    CoRevokeClassObject(cookie_);
  }

  // Offers a new object of the stand-in server as "Embed Source".
  void OfferObject() {
    const auto format = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(u"Embed Source"));
    FORMATETC etc{format, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE};
    STGMEDIUM m{};
    m.tymed = TYMED_ISTORAGE;
    ILockBytes* bytes = nullptr;
    ASSERT_EQ(S_OK, CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes));
    ASSERT_EQ(S_OK, StgCreateDocfileOnILockBytes(
                        bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &m.pstg));
    bytes->Release();
    IPersistStorage* object = nullptr;
    ASSERT_EQ(S_OK, OleCreate(CLSID_StandInEmbed, IID_IPersistStorage, OLERENDER_DRAW, nullptr,
                              nullptr, m.pstg, reinterpret_cast<void**>(&object)));
    ASSERT_EQ(S_OK, OleSave(object, m.pstg, TRUE));
    object->SaveCompleted(nullptr);
    object->Release();
    source_->CacheData(format, &m, &etc);
  }
  // Offers a device-independent bitmap presentation.
  void OfferBitmap() {
    FORMATETC etc{CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM m{};
    m.tymed = TYMED_HGLOBAL;
    m.hGlobal = GlobalAlloc(GMEM_MOVEABLE, 4);
    source_->CacheData(CF_DIB, &m, &etc);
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

TEST_F(OleUtlItemFromData, AnItemTakesTheDatasObjectInTheFormatAskedAndItsExtent) {
  OfferObject();
  OfferBitmap();
  PlainContainer container;
  FORMATETC bitmap{CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  ASSERT_EQ(S_OK, OleUtlCreateFromData(&container, Data(), &bitmap));
  auto* item = dynamic_cast<COleUtlEmbedItem*>(container.GetMostRecentItem());
  ASSERT_NE(nullptr, item);
  ASSERT_NE(nullptr, item->GetObject());
  EXPECT_EQ(CLSID_StandInEmbed, OleUtlGetItemClsid(item));
  EXPECT_EQ(CF_DIB, item->Record().format.cfFormat);
  EXPECT_EQ(kOleUtlCreateFromDataKind, item->Record().render);
  int32_t width = 0;
  int32_t height = 0;
  item->GetServerExtent(&width, &height);
  EXPECT_GT(width, 0);
  EXPECT_GT(height, 0);

  // Shown as an icon the object draws itself and its extent is not taken.
  auto* icon = static_cast<COleUtlClientItem*>(container.NewEmbedItem());
  EXPECT_EQ(S_OK, icon->CreateFromData(Data(), nullptr, 1, OLERENDER_FORMAT));
  EXPECT_EQ(kOleUtlAspectIcon, icon->GetDrawAspect());
  EXPECT_EQ(OLERENDER_DRAW, icon->Record().render);
  icon->GetServerExtent(&width, &height);
  EXPECT_EQ(0, width);
  EXPECT_EQ(0, height);
}

// The library's form has no fallback: data that does not give the format
// asked for, or gives nothing to embed or link, leaves no item.
TEST_F(OleUtlItemFromData, DataThatDoesNotGiveTheFormatOrAnObjectLeavesNoItem) {
  OfferObject();
  PlainContainer container;
  FORMATETC metafile{CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT};
  EXPECT_EQ(DV_E_FORMATETC, OleUtlCreateFromData(&container, Data(), &metafile));
  EXPECT_EQ(E_INVALIDARG, OleUtlCreateFromData(&container, nullptr));
  // Offered the format, the data still names no link source.
  OfferBitmap();
  FORMATETC bitmap{CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  EXPECT_TRUE(FAILED(OleUtlCreateLinkFromData(&container, Data(), &bitmap)));
  EXPECT_EQ(0u, container.GetItemCount());
  EXPECT_EQ(nullptr, container.GetMostRecentItem());

  EXPECT_EQ(E_INVALIDARG, OleUtlCreateFromData(nullptr, Data()));
  COleUtlItemContainer withoutFactories(nullptr);
  EXPECT_EQ(E_OUTOFMEMORY, OleUtlCreateFromData(&withoutFactories, Data()));
}

}  // namespace
