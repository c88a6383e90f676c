// Items made from pasted data in a chosen format: which data becomes a
// static picture and which an embedded object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "AppFixture.h"
#include "shell/DravOleItems.h"
#include "IconFile.h"
#include "OleItemFixture.h"
#include "ProcessStateGuard.h"
#include "bwoleutl/OleUtlItemContainer.h"
#include "com/ComApi.h"
#include "com/Moniker.h"
#include "com/OleContainer.h"
#include "outside/EmbedServer.h"
#include "win/Registry.h"
#include "zidu/OleDataSource.h"

namespace {

using namespace ole_item_test;

// The Offer helpers add formats to source_, and Data() hands out one cached IDataObject on it. A
// test therefore offers first and asks for the data afterwards, and calls NewData to start again
// with other formats.
class OleItemFromData : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(app.RegisterClipboardFormats());
    ASSERT_EQ(S_OK, RegisterStandInEmbedServer(&cookie_));
    state_.AtEnd([this] { CoRevokeClassObject(cookie_); });
    source_ = new COleDataSource;
    // The step reads the members when it runs, so it releases whichever source and data object are
    // current after any NewData, not the ones from setup.
    state_.AtEnd([this] {
      if (data_) data_->Release();
      source_->InternalRelease();
    });
  }
  // The data and the class registration have to go before the application is torn down, hence the
  // order.
  void TearDown() override {
    state_.Release();
    AppTest::TearDown();
  }

  // Offers a storage in the format; with an object class, the storage holds
  // a new object of the stand-in server (with the native text when one is
  // given), as a server offering it would.
  void OfferStorage(UINT format, bool withObject, const char* native = nullptr) {
    FORMATETC etc{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE};
    STGMEDIUM m{};
    m.tymed = TYMED_ISTORAGE;
    ILockBytes* bytes = nullptr;
    ASSERT_EQ(S_OK, CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes));
    // The storage lives in memory on the byte array and holds its own reference to it, so the
    // local reference can be released and the medium's storage pointer keeps everything alive.
    ASSERT_EQ(S_OK, StgCreateDocfileOnILockBytes(
                        bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &m.pstg));
    bytes->Release();
    if (withObject) {
      IPersistStorage* object = nullptr;
      ASSERT_EQ(S_OK, OleCreate(CLSID_StandInEmbed, IID_IPersistStorage, OLERENDER_DRAW, nullptr,
                                nullptr, m.pstg, reinterpret_cast<void**>(&object)));
      if (native) {
        IStandInEmbed* server = nullptr;
        object->QueryInterface(IID_IStandInEmbed, reinterpret_cast<void**>(&server));
        server->SetNative(reinterpret_cast<const uint8_t*>(native), std::strlen(native));
        server->Release();
      }
      // OleSave writes the class id as well as the object's data; without it a reader of the
      // storage could not tell which server to load.
      ASSERT_EQ(S_OK, OleSave(object, m.pstg, TRUE));
      // After a save the object may not write to its storage until SaveCompleted is called; null
      // says that the storage stays the same.
      object->SaveCompleted(nullptr);
      object->Release();
    }
    // The source takes over the medium, so the storage is not released here.
    source_->CacheData(static_cast<CLIPFORMAT>(format), &m, &etc);
  }
  // Offers bytes in the format and aspect, in global memory (a metafile
  // picture is offered as one as well).
  void OfferBytes(UINT format, DWORD aspect = DVASPECT_CONTENT) {
    // For a metafile the offer also names TYMED_MFPICT, so a request for that medium matches,
    // although the medium handed over is plain global memory.
    const DWORD tymed = TYMED_HGLOBAL | (format == CF_METAFILEPICT ? TYMED_MFPICT : 0);
    FORMATETC etc{static_cast<CLIPFORMAT>(format), nullptr, aspect, -1, tymed};
    STGMEDIUM m{};
    m.tymed = TYMED_HGLOBAL;
    // Four bytes without set contents are enough: the tests check which format is chosen, not how
    // the picture looks.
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
    // With an item part the moniker becomes a composite, file first and item second. The composite
    // holds its own references, so both parts are released and only the composite is left to save.
    if (itemPart) {
      IMoniker* item = nullptr;
      ASSERT_EQ(S_OK, CreateItemMoniker(u"!", itemPart, &item));
      IMoniker* composite = nullptr;
      ASSERT_EQ(S_OK, CreateGenericComposite(moniker, item, &composite));
      item->Release();
      moniker->Release();
      moniker = composite;
    }
    // OleSaveToStream puts the moniker's class id in front of its data, which a reader needs to
    // recreate the right kind of moniker.
    ASSERT_EQ(S_OK, OleSaveToStream(moniker, m.pstm));
    moniker->Release();
    source_->CacheData(format, &m, &etc);
  }
  // Drops what was offered so far: the next offers make new data.
  void NewData() {
    // The cached data object must go together with its source; otherwise Data() would keep handing
    // out the old formats.
    if (data_) data_->Release();
    data_ = nullptr;
    source_->InternalRelease();
    source_ = new COleDataSource;
  }
  IDataObject* Data() {
    if (!data_) {
      // The query adds a reference, which data_ holds until NewData or the teardown step gives it
      // back. Later calls return the same pointer without counting again.
      source_->ExternalQueryInterface(&IID_IDataObject, reinterpret_cast<void**>(&data_));
    }
    return data_;
  }

  DWORD cookie_ = 0;
  COleDataSource* source_ = nullptr;
  IDataObject* data_ = nullptr;
  testsupport::ProcessStateGuard state_;
};

TEST_F(OleItemFromData, FrameDataBecomesStaticWhenLinkedAndEmbeddedOtherwise) {
  OfferFrameDataAndObject();
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();

  // The second argument asks for a link. The data offers no Link Source, so the frame data ends up
  // as a static picture instead.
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
  // Null data gives a null item and no crash.
  EXPECT_EQ(nullptr, items.InsertObjectFromDataAs(0, 0, 0, nullptr, 0, nullptr, nullptr));
}

TEST_F(OleItemFromData, DataWithNothingEmbeddableMakesNoItem) {
  OfferBytes(CF_DIB);
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  // Format 0 without linking looks for an object, and a bitmap alone is none. The count of 0 shows
  // that no half-made item stays behind.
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
  // Only the link still knows its file; the name it reports has to be the path that was passed in.
  ASSERT_EQ(1, static_cast<CDravLinkItem*>(linked)->GetLinkSourceName(
                   CDravLinkItem::kLinkSourceFile, &source));
  EXPECT_EQ(file, source);
  EXPECT_EQ("from file", NativeOf(linked));
  EXPECT_EQ(1, items.GetChangedMark());

  // A file that is missing, or that holds no object, makes nothing.
  const std::string missing = ::testing::TempDir() + "no-such-file.stg";
  // Widening character by character is correct only for a plain ASCII path.
  const std::u16string wideMissing(missing.begin(), missing.end());
  EXPECT_EQ(nullptr, items.InsertObjectFromFile(wideMissing.c_str(), 0, 0, nullptr, 0, nullptr));
  EXPECT_EQ(nullptr, items.InsertObjectFromFile(nullptr, 0, 0, nullptr, 0, nullptr));
  // The two items are the embedded copy and the link made above; the failed calls added none.
  EXPECT_EQ(2u, items.GetItemCount());
}

TEST_F(OleItemFromData, LinkingDataMakesALinkToTheSourceItNames) {
  const std::u16string file = WriteObjectFile("link-source.stg", "linked");
  // The source is the file plus the item Sheet1, so each part of the name can be asked for
  // separately below.
  OfferLinkSource(file, u"Sheet1");
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();

  COleUtlItem* linked = items.InsertObjectFromDataAs(0, 1, 0, nullptr, 0, nullptr, Data());
  ASSERT_NE(nullptr, linked);
  EXPECT_EQ(OleItemKindLink, GetOleItemKind(linked));
  EXPECT_EQ("linked", NativeOf(linked));
  auto* drav = static_cast<CDravLinkItem*>(linked);
  // The item form keeps its separator: for Sheet1 it is !Sheet1, and the whole name is the file
  // path followed directly by that text.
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
    // The class comes with every form and is the one of the object in the file.
    EXPECT_EQ(CLSID_StandInEmbed, clsid);
  }
  // A call without a place for the name answers 0.
  EXPECT_EQ(0, drav->GetLinkSourceName(CDravLinkItem::kLinkSourceFile, nullptr));

  COleUtlItem* pasted =
      items.PasteFromDataObject(Data(), nullptr, CDravItemContainer::kPasteAsLink);
  ASSERT_NE(nullptr, pasted);
  EXPECT_EQ(OleItemKindLink, GetOleItemKind(pasted));
  EXPECT_TRUE(OleItemHasFlags(pasted, ItemAdded));
  // Without the link flag the data offers nothing to embed.
  EXPECT_EQ(nullptr, items.PasteFromDataObject(Data(), nullptr, 0));
  EXPECT_EQ(nullptr, items.PasteFromDataObject(nullptr, nullptr, 0));
  // One item came from the insert and one from the paste; the two refused pastes left none.
  EXPECT_EQ(2u, items.GetItemCount());
}

TEST_F(OleItemFromData, PastedDataIsEmbeddedUnlessItIsTheComponentsOwnDocument) {
  OfferStorage(RegisterClipboardFormatW(u"Embed Source"), true);
  OfferBytes(CF_METAFILEPICT);
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  // Insert and paste take different entry points but must treat the same data alike.
  COleUtlItem* embedded = items.InsertObjectFromData(Data());
  ASSERT_NE(nullptr, embedded);
  EXPECT_EQ(OleItemKindEmbed, GetOleItemKind(embedded));
  COleUtlItem* pasted = items.PasteFromDataObject(Data(), nullptr, 0);
  ASSERT_NE(nullptr, pasted);
  EXPECT_EQ(OleItemKindEmbed, GetOleItemKind(pasted));

  // The component's own document offered first becomes a picture.
  if (data_) data_->Release();
  // The cached pointer is cleared along with the source so that the next Data() call reads from
  // the new one.
  data_ = nullptr;
  source_->InternalRelease();
  source_ = new COleDataSource;
  // This storage is empty and comes ahead of a real Embed Source. The object is there to be taken,
  // so a static result shows that the component's own format decided.
  OfferStorage(app.GetClipboardFormat(DravClipboardFormat::NativeDocumentCurrent), false);
  OfferStorage(RegisterClipboardFormatW(u"Embed Source"), true);
  OfferBytes(CF_METAFILEPICT);
  COleUtlItem* picture = items.InsertObjectFromData(Data());
  ASSERT_NE(nullptr, picture);
  EXPECT_EQ(OleItemKindStatic, GetOleItemKind(picture));
}

TEST_F(OleItemFromData, DataShownAsAnIconTakesTheChosenIcon) {
  const std::string path = ::testing::TempDir() + "data-icons.ico";
  // The file gets two icons so that index 1, the second, differs from a default of 0.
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
  // The icon is the presentation: the object draws itself, and the item
  // keeps the default extent instead of the object's content extent.
  const auto* client = static_cast<COleUtlClientItem*>(item);
  EXPECT_EQ(CF_METAFILEPICT, client->Record().format.cfFormat);
  EXPECT_EQ(DWORD{DVASPECT_ICON}, client->Record().format.dwAspect);
  EXPECT_EQ(OLERENDER_DRAW, client->Record().render);
  int32_t width = 0;
  int32_t height = 0;
  ASSERT_EQ(1, GetOleItemExtent(item, &width, &height));
  EXPECT_EQ(kDefaultOleItemExtent, width);
  EXPECT_EQ(kDefaultOleItemExtent, height);
}

// What an embedded or linked item made from data asks of the data, and
// what it holds afterwards: the presentation format and aspect of its
// record, how its object renders (2 in the asked format; 1, drawing
// itself, when the data does not give that format), its object, its
// changed data and the server's extent.
TEST_F(OleItemFromData, TheItemAsksForItsPresentationAndDrawsItselfWhenTheDataLacksIt) {
  const std::u16string file = WriteObjectFile("link-formats.stg", "linked");
  const UINT embed = RegisterClipboardFormatW(u"Embed Source");
  // Each value stands for one entry point with fixed arguments, which lets a table row combine it
  // with any set of offered formats.
  enum class Call { InsertAs, InsertAsLinked, InsertDibLinked, Insert, Paste };
  struct Case {
    const char* name;
    bool embedSource;
    bool linkSource;
    UINT picture;         // a presentation the data offers too (0 none)
    DWORD pictureAspect;  // its aspect
    Call call;
    int32_t kind;
    CLIPFORMAT format;
    DWORD aspect;
    DWORD render;
  };
  // Where the data gives the wanted picture, the row expects OLERENDER_FORMAT; where it does not,
  // OLERENDER_DRAW. The format recorded in the second case differs: without an asked format it is
  // a metafile, but a link asked for as a bitmap keeps CF_DIB.
  const Case cases[] = {
      {"object in the preferred format", true, false, CF_DIB, DVASPECT_CONTENT, Call::InsertAs,
       OleItemKindEmbed, CF_DIB, DVASPECT_CONTENT, OLERENDER_FORMAT},
      {"object without a preferred format", true, false, 0, 0, Call::InsertAs, OleItemKindEmbed,
       CF_METAFILEPICT, DVASPECT_CONTENT, OLERENDER_DRAW},
      {"paste in the preferred format", true, false, CF_METAFILEPICT, DVASPECT_CONTENT, Call::Paste,
       OleItemKindEmbed, CF_METAFILEPICT, DVASPECT_CONTENT, OLERENDER_FORMAT},
      {"paste without a preferred format", true, false, 0, 0, Call::Paste, OleItemKindEmbed,
       CF_METAFILEPICT, DVASPECT_CONTENT, OLERENDER_DRAW},
      {"insert of data offering its icon", true, false, CF_METAFILEPICT, DVASPECT_ICON,
       Call::Insert, OleItemKindEmbed, CF_METAFILEPICT, DVASPECT_ICON, OLERENDER_FORMAT},
      {"link in the asked format", false, true, CF_DIB, DVASPECT_CONTENT, Call::InsertDibLinked,
       OleItemKindLink, CF_DIB, DVASPECT_CONTENT, OLERENDER_FORMAT},
      {"link in an asked format the data lacks", false, true, 0, 0, Call::InsertDibLinked,
       OleItemKindLink, CF_DIB, DVASPECT_CONTENT, OLERENDER_DRAW},
      {"link of the object in the preferred format", false, true, CF_METAFILEPICT, DVASPECT_CONTENT,
       Call::InsertAsLinked, OleItemKindLink, CF_METAFILEPICT, DVASPECT_CONTENT, OLERENDER_FORMAT},
  };
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row needs a fresh source, or the formats of earlier rows would still be on offer and
    // change the choice.
    NewData();
    if (c.embedSource) OfferStorage(embed, true, "embedded");
    if (c.linkSource) OfferLinkSource(file, nullptr);
    if (c.picture) OfferBytes(c.picture, c.pictureAspect);
    COleUtlItem* item = nullptr;
    switch (c.call) {
      case Call::InsertAs:
        item = items.InsertObjectFromDataAs(0, 0, 0, nullptr, 0, nullptr, Data());
        break;
      case Call::InsertAsLinked:
        item = items.InsertObjectFromDataAs(0, 1, 0, nullptr, 0, nullptr, Data());
        break;
      case Call::InsertDibLinked:
        item = items.InsertObjectFromDataAs(CF_DIB, 1, 0, nullptr, 0, nullptr, Data());
        break;
      case Call::Insert:
        item = items.InsertObjectFromData(Data());
        break;
      case Call::Paste:
        item = items.PasteFromDataObject(Data(), nullptr, 0);
        break;
    }
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(c.kind, GetOleItemKind(item));
    const auto* client = static_cast<COleUtlClientItem*>(item);
    EXPECT_EQ(c.format, client->Record().format.cfFormat);
    EXPECT_EQ(c.aspect, client->Record().format.dwAspect);
    EXPECT_EQ(c.render, client->Record().render);
    // The text tells where the object came from: "linked" was read through the file, "embedded"
    // from the offered storage.
    EXPECT_EQ(c.linkSource ? "linked" : "embedded", NativeOf(item));
    EXPECT_EQ(1, item->GetDirtyWord());
    int32_t width = 0;
    int32_t height = 0;
    item->GetServerExtent(&width, &height);
    // The extent is the one the server's object reports, taken over while the item was made.
    EXPECT_EQ(5000, width);
    EXPECT_EQ(5000, height);
  }
}

// Without a format record the creation kind decides: drawn (1) and
// formatted (2) presentations are metafile pictures, any other kind takes
// the data's preferred format.
TEST_F(OleItemFromData, WithoutAFormatTheCreationKindChoosesThePresentation) {
  // OLERENDER_ASIS: the object's presentation as its data comes.
  constexpr DWORD kRenderAsIs = 3;
  const std::u16string file = WriteObjectFile("link-kinds.stg", "linked");
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  // The data offers a bitmap as its only picture, so the metafile expected for two of the kinds
  // cannot come from the data: it has to come from the kind itself.
  const std::pair<DWORD, CLIPFORMAT> kinds[] = {
      {OLERENDER_NONE, CF_DIB},
      {OLERENDER_DRAW, CF_METAFILEPICT},
      {OLERENDER_FORMAT, CF_METAFILEPICT},
      {kRenderAsIs, CF_DIB},
  };
  for (const auto& [kind, format] : kinds) {
    SCOPED_TRACE(kind);
    // An embedded and a linked item share the same rule, so both go through each kind.
    for (COleUtlItem* made : {items.NewEmbedItem(), items.NewLinkItem()}) {
      auto* item = static_cast<COleUtlClientItem*>(made);
      NewData();
      // Both sources are offered each time, so that the embedded item finds an object and the
      // linked item finds a moniker in the same data.
      OfferStorage(RegisterClipboardFormatW(u"Embed Source"), true);
      OfferLinkSource(file, nullptr);
      OfferBytes(CF_DIB);
      // The null format argument is what makes the creation kind decide.
      EXPECT_EQ(S_OK, item->CreateFromData(Data(), nullptr, 0, kind));
      EXPECT_EQ(format, item->Record().format.cfFormat);
      EXPECT_EQ(DWORD{DVASPECT_CONTENT}, item->Record().format.dwAspect);
    }
  }
}

// Null data is refused; data that gives no object, even drawn, answers
// E_OUTOFMEMORY; either way the container is left without the item.
TEST_F(OleItemFromData, DataThatGivesNoObjectIsRefusedAndLeavesNoItem) {
  OfferBytes(CF_DIB);
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  auto* item = static_cast<COleUtlClientItem*>(items.NewEmbedItem());
  EXPECT_EQ(E_INVALIDARG, item->CreateFromData(nullptr, nullptr, 0, OLERENDER_FORMAT));
  // CreateFromData works on an item the caller already has and does not remove it on failure, so
  // the test deletes it. The OleUtl functions below make their own item and have to clean it up
  // themselves.
  items.DeleteItem(item);

  EXPECT_EQ(E_INVALIDARG, OleUtlCreateFromData(&items, nullptr));
  EXPECT_EQ(E_OUTOFMEMORY, OleUtlCreateFromData(&items, Data()));
  EXPECT_EQ(E_OUTOFMEMORY, OleUtlCreateLinkFromData(&items, Data()));
  EXPECT_EQ(0u, items.GetItemCount());
  // The most recent item must be cleared too; otherwise it would still name an item that is gone.
  EXPECT_EQ(nullptr, items.GetMostRecentItem());
  EXPECT_EQ(nullptr, items.PasteFromDataObject(Data(), nullptr, CDravItemContainer::kPasteAsLink));
  EXPECT_EQ(0u, items.GetItemCount());
}

// The item takes the ProgID of the class whose object the data offers.
TEST_F(OleItemFromData, TheItemTakesTheProgIdOfTheDatasClass) {
  const std::u16string key = u"CLSID\\" + com::GuidToString(CLSID_StandInEmbed) + u"\\ProgID";
  // The entry has to exist before the insert, because the ProgID is found through the class while
  // the item is being made.
  ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, key, nullptr, u"StandIn.Embed.1"));
  OfferStorage(RegisterClipboardFormatW(u"Embed Source"), true);
  DocPtr doc = NewDocument();
  COleUtlItem* item =
      doc->GetItemContainer()->InsertObjectFromDataAs(0, 0, 0, nullptr, 0, nullptr, Data());
  // The key is removed before the first assertion, so a failure cannot leave it behind. The name
  // is read only afterwards, so it must be stored in the item.
  RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
  ASSERT_NE(nullptr, item);
  EXPECT_EQ(u"StandIn.Embed.1", GetOleItemProgID(item));
}

// An item that already holds an object and is asked for a metafile picture
// is only brought up to date: it keeps its object, and the update's error
// is its answer. Asked for another format it takes the data's object.
TEST_F(OleItemFromData, AnItemHoldingAnObjectAskedForAMetafileIsOnlyBroughtUpToDate) {
  OfferStorage(RegisterClipboardFormatW(u"Embed Source"), true, "first");
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  COleUtlItem* item = items.InsertObjectFromDataAs(0, 0, 0, nullptr, 0, nullptr, Data());
  ASSERT_NE(nullptr, item);
  auto* client = static_cast<COleUtlClientItem*>(item);
  // The pointer is kept only to compare identity later: the same address means that the object was
  // not replaced.
  IUnknown* first = client->GetObject();

  NewData();
  OfferStorage(RegisterClipboardFormatW(u"Embed Source"), true, "second");
  OfferBytes(CF_METAFILEPICT);
  OfferBytes(CF_DIB);
  // The word is reset so that the 1 checked below can only come from the coming call.
  item->SetDirtyWord(0);
  FORMATETC metafile{CF_METAFILEPICT, nullptr, DVASPECT_CONTENT, -1, TYMED_MFPICT};
  EXPECT_EQ(S_OK, client->CreateFromData(Data(), &metafile, 0, OLERENDER_FORMAT));
  // The new data holds "second" and even offers a metafile, yet the item keeps its first object
  // and text, because the request only updates what it already holds.
  EXPECT_EQ(first, client->GetObject());
  EXPECT_EQ("first", NativeOf(item));
  EXPECT_EQ(1, item->GetDirtyWord());

  // Asking for a bitmap leaves the update path, so the object is made anew from the data and the
  // text changes to "second".
  FORMATETC dib{CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  EXPECT_EQ(S_OK, client->CreateFromData(Data(), &dib, 0, OLERENDER_FORMAT));
  EXPECT_EQ("second", NativeOf(item));

  // A link whose source is gone cannot be brought up to date.
  const std::u16string file = WriteObjectFile("link-gone.stg", "gone");
  NewData();
  OfferLinkSource(file, nullptr);
  COleUtlItem* linked = items.InsertObjectFromDataAs(0, 1, 0, nullptr, 0, nullptr, Data());
  ASSERT_NE(nullptr, linked);
  const std::string path(file.begin(), file.end());
  // The file is deleted only after the link was made, so the link holds an object but has no
  // source left to update from.
  ASSERT_EQ(0, std::remove(path.c_str()));
  auto* link = static_cast<COleUtlClientItem*>(linked);
  IUnknown* object = link->GetObject();
  const HRESULT hr = link->CreateFromData(Data(), &metafile, 0, OLERENDER_FORMAT);
  EXPECT_TRUE(FAILED(hr));
  // E_OUTOFMEMORY is the answer for data that gives no object. A different failure shows that the
  // update's own error was passed on and no new object was tried.
  EXPECT_NE(E_OUTOFMEMORY, hr);
  // Even after the failed update the link keeps the object it had.
  EXPECT_EQ(object, link->GetObject());
}

}  // namespace
