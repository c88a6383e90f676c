// The document in its container's storage: "WindowExtentSize" as written by
// a save through IPersistStorage, short writes, the item names of page
// regions and the link source data.
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/ComponentIds.h"
#include "ContainerFixture.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "com/ComApi.h"
#include "com/Dispatch.h"
#include "com/Moniker.h"
#include "win/Clipboard.h"
#include "zidu/OleDataSource.h"
#include "files/DocumentFileState.h"
#include "files/DravDocFile.h"

namespace {

using ContainerStorageTest = HostedDocumentTest;

TEST_F(ContainerStorageTest, ASaveWritesTheFortyBytesOfTheWindowExtent) {
  // More than a check: asking for the embedded item creates it, and without one the save fails, as
  // the test of a windowless extent shows.
  ASSERT_NE((*doc)->GetEmbeddedItem(), nullptr);
  IStorage* target = NewMemoryStorage();
  ASSERT_EQ(persist->Save(target, FALSE), S_OK);
  // Ends the save that was begun with Save. The null storage means that the document goes on with
  // the one it already has, which is usual after saving a copy elsewhere.
  ASSERT_EQ(persist->SaveCompleted(nullptr), S_OK);
  const std::vector<uint8_t> bytes = StreamBytes(target, CDravDoc::kWindowExtentStream);
  // Ten 32-bit numbers: the display size and the base zoom size take 16 bytes, the visible
  // rectangle another 16, and two flags the last 8.
  ASSERT_EQ(bytes.size(), 40u);
  const DocumentExtents& extents = (*doc)->GetExtents();
  EXPECT_EQ(shared::ReadI32LE(bytes.data() + 0), extents.display.cx);
  EXPECT_EQ(shared::ReadI32LE(bytes.data() + 4), extents.display.cy);
  EXPECT_EQ(shared::ReadI32LE(bytes.data() + 8), extents.baseZoom.cx);
  EXPECT_EQ(shared::ReadI32LE(bytes.data() + 12), extents.baseZoom.cy);
  EXPECT_EQ(shared::ReadI32LE(bytes.data() + 16), pane->GetVisibleRect().left);
  EXPECT_EQ(shared::ReadI32LE(bytes.data() + 20), pane->GetVisibleRect().top);
  // Right and bottom are only required to lie beyond left and top, so the test does not depend on
  // the exact size of the pane.
  EXPECT_GT(shared::ReadI32LE(bytes.data() + 24), shared::ReadI32LE(bytes.data() + 16));
  EXPECT_GT(shared::ReadI32LE(bytes.data() + 28), shared::ReadI32LE(bytes.data() + 20));
  EXPECT_EQ(shared::ReadI32LE(bytes.data() + 32), 0) << "the document's fixed flag";
  EXPECT_EQ(shared::ReadI32LE(bytes.data() + 36), 0) << "no full-editing container";
  target->Release();
}

TEST_F(ContainerStorageTest, AShortWriteDestroysTheStreamAndFailsTheSave) {
  ASSERT_NE((*doc)->GetEmbeddedItem(), nullptr);
  for (int shortAt = 1; shortAt <= 4; ++shortAt) {
    SCOPED_TRACE(shortAt);
    IStorage* inner = NewMemoryStorage();
    PassThroughStorage target(inner);
    // Only the extent stream is wrapped. Any other stream is handed on as it was made, so the
    // failure can come from the extent alone.
    target.wrapStream = [shortAt](const char16_t* name, IStream* made) -> IStream* {
      if (std::u16string_view(name) != CDravDoc::kWindowExtentStream) return made;
      return new ShortWriteStream(made, shortAt);
    };
    EXPECT_EQ(persist->Save(&target, FALSE), E_FAIL);
    // Looks in the inner storage, where the stream would really be. A stream with part of its 40
    // bytes must not stay behind for a later load to read.
    EXPECT_FALSE(StorageHasStream(inner, CDravDoc::kWindowExtentStream));
    inner->Release();
  }
}

TEST_F(ContainerStorageTest, AWindowlessExtentWithoutAServerItemCannotBeSaved) {
  // No embedded item is asked for in this test, and that omission is the only difference from a
  // save that works.
  IStorage* target = NewMemoryStorage();
  EXPECT_EQ(persist->Save(target, FALSE), E_FAIL)
      << "a document whose extent is not fixed is saved for its server item";
  target->Release();
}

TEST_F(ContainerStorageTest, MovingTheControlWithoutResizingItChangesNothing) {
  RECT first{0, 0, 400, 300};
  // The rectangle is changed in place: 18 is added to the left and top, and the scroll bar height
  // is taken from the right and bottom. A scroll bar of 17 would turn 0, 0, 400, 300 into 18, 18,
  // 383, 283.
  ASSERT_EQ((*doc)->OnPositionRectChanged(&first), 0);
  const LONG scrollBar = TheDravApp().GetScrollBarHeight();
  EXPECT_EQ(first.left, 18);
  EXPECT_EQ(first.top, 18);
  EXPECT_EQ(first.right, 400 - scrollBar);
  EXPECT_EQ(first.bottom, 300 - scrollBar);
  const DocumentExtents sized = (*doc)->GetExtents();
  EXPECT_EQ(sized.display.cx, 400 - 18 - scrollBar);
  const int zoom = pane->GetZoom();
  // The base size is the display size scaled by 1000 / zoom and rounded to the nearest whole
  // number. With a scroll bar of 17 and a zoom of 500, a width of 365 gives 730.
  EXPECT_EQ(sized.baseZoom.cx, LONG(std::floor(1000.0 * (400 - 18 - scrollBar) / zoom + 0.5)));
  EXPECT_TRUE((*doc)->GetModifiedFlag());

  ASSERT_NE((*doc)->GetEmbeddedItem(), nullptr);
  // Saving into the document's own storage clears the modified flag that the first sizing set.
  // Without this step the last check could not show that a mere move leaves the flag alone.
  ASSERT_EQ(persist->Save(storage, TRUE), S_OK);
  ASSERT_EQ(persist->SaveCompleted(nullptr), S_OK);
  ASSERT_FALSE((*doc)->GetModifiedFlag()) << "saved";
  // The same size at another place: 450 - 50 is 400 and 360 - 60 is 300. Only the corner moves, so
  // left becomes 50 + 18 = 68 and the extents stay as they were.
  RECT moved{50, 60, 450, 360};
  ASSERT_EQ((*doc)->OnPositionRectChanged(&moved), 0);
  EXPECT_EQ(moved.left, 68);
  EXPECT_EQ((*doc)->GetExtents().baseZoom.cx, sized.baseZoom.cx);
  EXPECT_EQ((*doc)->GetExtents().baseZoom.cy, sized.baseZoom.cy);
  EXPECT_FALSE((*doc)->GetModifiedFlag());
}

TEST_F(ContainerStorageTest, AmbientChangesRedrawTheControlOrReadUIDeadAgain) {
  IOleControl* control = nullptr;
  (*doc)->ExternalQueryInterface(&IID_IOleControl, reinterpret_cast<void**>(&control));
  ASSERT_NE(control, nullptr);
  struct Case {
    DISPID id;
    bool redraws;
  };
  const Case cases[] = {{DISPID_AMBIENT_BACKCOLOR, true},
                        {DISPID_AMBIENT_FONT, true},
                        {DISPID_AMBIENT_FORECOLOR, true},
                        {DISPID_AMBIENT_DISPLAYNAME, false},
                        {DISPID_AMBIENT_UIDEAD, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Pending messages are handled and the window is validated before each change, so that an
    // update region found afterwards was caused by this change and not by an earlier one.
    PumpMessages();
    ValidateRect(view->m_hWnd, nullptr);
    ASSERT_EQ(control->OnAmbientPropertyChange(c.id), S_OK);
    RECT update{};
    // GetUpdateRect reports whether part of the window waits for repainting. FALSE keeps it from
    // erasing the background, so asking does not alter the window.
    EXPECT_EQ(GetUpdateRect(view->m_hWnd, &update, FALSE) != FALSE, c.redraws);
  }
  EXPECT_FALSE((*doc)->IsContainerUIDead());
  VARIANT dead;
  VariantInit(&dead);
  dead.vt = VT_BOOL;
  dead.boolVal = VARIANT_TRUE;
  // The container's new value alone changes nothing: the document keeps the UIDead state it has
  // read and reads it again only when notified of this very property.
  container->SetAmbient(DISPID_AMBIENT_UIDEAD, dead);
  EXPECT_FALSE((*doc)->IsContainerUIDead()) << "read when told";
  ASSERT_EQ(control->OnAmbientPropertyChange(DISPID_AMBIENT_UIDEAD), S_OK);
  EXPECT_TRUE((*doc)->IsContainerUIDead());
  control->Release();
}

// Starting a drag stores the point in the application's settings and marks it as set; ending it
// takes the mark back to 0. The negative y shows that the sign is kept.
TEST_F(ContainerStorageTest, AFigureDragKeepsItsPointWithTheApplication) {
  (*doc)->BeginFigureDrag(POINT{1200, -3400});
  EXPECT_TRUE((*doc)->IsFigureDragOn());
  const RememberedPoint& point = TheDravApp().Settings().rememberedPoint;
  EXPECT_EQ(point.set, 1);
  EXPECT_EQ(point.x, 1200);
  EXPECT_EQ(point.y, -3400);
  (*doc)->EndFigureDrag();
  EXPECT_FALSE((*doc)->IsFigureDragOn());
  EXPECT_EQ(TheDravApp().Settings().rememberedPoint.set, 0);
}

TEST_F(ContainerStorageTest, TheDrawingAsAStorageHoldsTheClassAndTheDefaultExtent) {
  AddLine(0, 0, 1000, 1000);
  STGMEDIUM medium{};
  (*doc)->GetStorageData(&medium);
  ASSERT_EQ(medium.tymed, DWORD(TYMED_ISTORAGE));
  ASSERT_NE(medium.pstg, nullptr);
  // With no release object in the medium, the storage belongs to the receiver, who must release
  // it. The last line of this test does that.
  EXPECT_EQ(medium.pUnkForRelease, nullptr);
  CLSID clsid{};
  ASSERT_EQ(ReadClassStg(medium.pstg, &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_DravStorage);
  const std::vector<uint8_t> bytes = StreamBytes(medium.pstg, CDravDoc::kWindowExtentStream);
  ASSERT_EQ(bytes.size(), 40u);
  EXPECT_EQ(shared::ReadI32LE(bytes.data()), shared::ReadI32LE(bytes.data() + 8))
      << "one size, twice";
  // An ordinary save writes 0 here. The 1 is read back by the pasted control below, whose extents
  // then report themselves as fixed.
  EXPECT_EQ(shared::ReadI32LE(bytes.data() + 32), 1) << "a fixed extent";
  EXPECT_EQ(shared::ReadI32LE(bytes.data() + 36), 0);

  // What a container pastes: a new control loads the figures from it.
  auto pasted = std::make_unique<ViewTestDocument>(*container);
  IPersistStorage* pastedPersist = PersistenceOf(pasted->get());
  ASSERT_EQ(pastedPersist->Load(medium.pstg), S_OK);
  EXPECT_EQ((*pasted)->GetFigureCount((*pasted)->GetFirstPageIndex()), 1);
  EXPECT_TRUE((*pasted)->GetExtents().fixed);
  // The pasted control has loaded from this storage, so its interface and the document are let go
  // before the storage itself is released.
  pastedPersist->Release();
  pasted.reset();
  medium.pstg->Release();
}

TEST_F(ContainerStorageTest, TextIsOfferedForRenderingWhenAsked) {
  auto* source = new COleDataSource;
  (*doc)->OfferTextData(source);
  IDataObject* data = nullptr;
  source->ExternalQueryInterface(&IID_IDataObject, reinterpret_cast<void**>(&data));
  ASSERT_NE(data, nullptr);
  // QueryGetData only asks whether the format could be delivered, so no text is rendered here.
  FORMATETC text{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  EXPECT_EQ(data->QueryGetData(&text), S_OK);
  // 8 is the value of CF_DIB. OfferTextData offers text and not a picture, so the request must be
  // refused.
  FORMATETC dib{8, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  EXPECT_NE(data->QueryGetData(&dib), S_OK);
  data->Release();
  source->InternalRelease();
}

TEST_F(ContainerStorageTest, TheRenderingViewIsOpenedOnceOnTheDocumentsPageSet) {
  CDravDoc* d = doc->get();
  // 0 stands for no view, so the nonzero number seen after opening is enough to tell that one
  // exists.
  EXPECT_EQ(d->GetRenderingView(), 0);
  ASSERT_EQ(d->OpenRenderingView(), 1);
  const int opened = d->GetRenderingView();
  EXPECT_NE(opened, 0);
  ASSERT_EQ(d->OpenRenderingView(), 1);
  EXPECT_EQ(d->GetRenderingView(), opened) << "the same view, not a second one";
}

// Item names of the current page of the active pane.
class ItemNameTest : public HostedDocumentTest {
 protected:
  void SetUp() override {
    // The base set-up makes the view, so it has to run before the active pane is asked for.
    HostedDocumentTest::SetUp();
    activePane = view->GetActivePane();
  }
  CEditPane* activePane = nullptr;
};

TEST_F(ItemNameTest, PageAndRegionNamesOfPagesAndRegions) {
  // The two names use different origins. A page name counts from the region's own corner; a region
  // name adds 16384 to each coordinate. For 20000 that is 36384, or 08E20; for -20000 it is -3616,
  // whose last five hex digits are FF1E0. The page name of that empty region is all zeros.
  struct Case {
    int16_t slot;
    RECT region;
    const char* pageName;
    const char* regionName;
  };
  // The document has 8 background pages.
  const Case cases[] = {
      {2,
       {-16384, -16384, -15384, -15884},
       "B002!00000 00000 003E8 001F4",
       "B002!00000 00000 003E8 001F4"},
      {2,
       {20000, -20000, 20000, -20000},
       "B002!00000 00000 00000 00000",
       "B002!08E20 FF1E0 08E20 FF1E0"},
      {9,
       {-16384, -16384, -16284, -16184},
       "P001!00000 00000 00064 000C8",
       "P001!00000 00000 00064 000C8"},
      {12, {0, 0, 1, 2}, "P004!00000 00000 00001 00002", "P004!04000 04000 04001 04002"},
  };
  // The prefix comes from the slot: up to the 8 background pages it is B and the slot number,
  // after them P and the slot less 8. Slot 9 is P001 and slot 12 is P004.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.regionName);
    ASSERT_EQ(activePane->SetCurrentPage(c.slot), 1);
    EXPECT_EQ((*doc)->FormatPageItemName(c.region), c.pageName);
    EXPECT_EQ((*doc)->FormatRegionItemName(c.region), c.regionName);
  }
}

// The formats a data source offers, in order, and the source-of-copy text
// of a cached descriptor ("" when not cached).
std::vector<CLIPFORMAT> OfferedFormats(IDataObject* data) {
  std::vector<CLIPFORMAT> formats;
  IEnumFORMATETC* offers = nullptr;
  // An object that cannot list its formats gives an empty list, which fails the caller's
  // comparison.
  if (FAILED(data->EnumFormatEtc(DATADIR_GET, &offers))) return formats;
  FORMATETC format{};
  while (offers->Next(1, &format, nullptr) == S_OK) formats.push_back(format.cfFormat);
  offers->Release();
  return formats;
}
std::u16string DescriptorSource(IDataObject* data, CLIPFORMAT format) {
  FORMATETC request{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  if (data->GetData(&request, &medium) != S_OK) return u"";
  const std::u16string text = ObjectDescriptorSource(medium.hGlobal);
  // The text has been copied into a string by now, so the memory handed out by GetData can be
  // freed.
  ReleaseStgMedium(&medium);
  return text;
}

TEST_F(ItemNameTest, SelectionDataOffersPicturesObjectFormatsAndTheItemDescriptors) {
  ASSERT_EQ(activePane->SetCurrentPage(2), 1);
  const FDMRECT region{-16384, -16384, -15384, -15884};
  CDravDoc* d = doc->get();
  // Links are offered when asked for, and only for a document with a file:
  // a new one cannot be named by a link.
  struct Case {
    // A link needs both conditions: it was asked for and the document is not new. The rows fail
    // one condition at a time before the last row meets both.
    int link;
    bool isNew;
    bool linkOffered;
  };
  const Case cases[] = {{1, true, false}, {0, false, false}, {1, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "link " << c.link << ", new " << c.isNew);
    // The same document is used for all rows, so its state is set each time. The offering row has
    // to stay last, because the rows before it expect a link name that is still empty.
    d->GetFile()->State().Set(CDocumentFileState::kIsNew, c.isNew);
    auto* source = new COleDataSource;
    EXPECT_EQ(d->OfferSelectionData(source, region, c.link), 1);
    IDataObject* data = nullptr;
    source->ExternalQueryInterface(&IID_IDataObject, reinterpret_cast<void**>(&data));
    ASSERT_NE(data, nullptr);
    std::vector<CLIPFORMAT> expected{CF_DIB, CF_METAFILEPICT, d->m_cfEmbedSource,
                                     d->m_cfEmbeddedObject, d->m_cfObjectDescriptor};
    if (c.linkOffered) {
      expected.insert(expected.end(), {d->m_cfLinkSource, d->m_cfLinkSourceDescriptor});
    }
    // The order counts as well as the contents, since a container usually takes the first format
    // it understands. The two link formats come after all the others.
    EXPECT_EQ(OfferedFormats(data), expected);
    EXPECT_EQ(DescriptorSource(data, d->m_cfObjectDescriptor), u"B002!00000 00000 003E8 001F4");
    if (c.linkOffered) {
      EXPECT_EQ(DescriptorSource(data, d->m_cfLinkSourceDescriptor),
                u"B002!00000 00000 003E8 001F4");
      EXPECT_EQ(d->GetLinkItemName(), "B002!00000 00000 003E8 001F4");
    } else {
      EXPECT_EQ(d->GetLinkItemName(), "") << "no link name offered yet";
    }
    data->Release();
    source->InternalRelease();
  }
  // The link name is the region's, not the page's.
  auto* source = new COleDataSource;
  d->OfferSelectionData(source, FDMRECT{0, 0, 1, 2}, 1);
  // The region name of 0, 0, 1, 2 is counted from -16384 and starts at 04000. The page name would
  // have read 00000 00000 00001 00002. In the cases above both names were equal, so they could not
  // tell which one is kept.
  EXPECT_EQ(d->GetLinkItemName(), "B002!04000 04000 04001 04002");
  source->InternalRelease();
}

TEST_F(ItemNameTest, SlotFourAfterThreeBackgroundPagesIsNormalPageOne) {
  constexpr int kBackPages = 3;
  constexpr int kPages = 5;
  FDMPAGESET other{};
  // The page set is made with 3 + 5 = 8 pages in one run. The document learns only from
  // ChangePageSet where the background pages end.
  ASSERT_TRUE(FdmCreatePageSet((*doc)->GetStore(), &other, kBackPages + kPages, 1));
  std::array<int32_t, 4> handles{};
  for (int i = 0; i < 4; ++i) handles[i] = static_cast<int32_t>(other.blocks[i]);
  (*doc)->ChangePageSet(handles, kPages, kBackPages);
  // Slot 4 less 3 background pages is normal page 1, and slot 3 is the last background page. With
  // the 8 background pages of the document's first page set, slot 4 would have been B004.
  ASSERT_EQ(activePane->SetCurrentPage(4), 1);
  EXPECT_EQ((*doc)->FormatPageItemName(RECT{0, 0, 10, 10}).substr(0, 5), "P001!");
  ASSERT_EQ(activePane->SetCurrentPage(3), 1);
  EXPECT_EQ((*doc)->FormatPageItemName(RECT{0, 0, 10, 10}).substr(0, 5), "B003!");
  // The document goes first because it still uses the page set. Each block must then be freed
  // successfully by the test, which shows that the blocks given to ChangePageSet were not freed by
  // the document.
  doc.reset();
  for (uint32_t block : other.blocks) EXPECT_EQ(MiscBlockFree(block), 1);
}

// A client site that names its object with a file moniker.
class NamingSite final : public IOleClientSite {
 public:
  explicit NamingSite(IMoniker* moniker) : moniker_(moniker) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IOleClientSite) return E_NOINTERFACE;
    *object = static_cast<IOleClientSite*>(this);
    return S_OK;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT SaveObject() override { return S_OK; }
  HRESULT GetMoniker(DWORD, DWORD which, IMoniker** moniker) override {
    *moniker = which == OLEWHICHMK_OBJFULL ? moniker_ : nullptr;
    // Only the full moniker of the object is answered. A site made with a null moniker always ends
    // here, which is how the case without a link source is produced.
    if (!*moniker) return E_FAIL;
    (*moniker)->AddRef();
    return S_OK;
  }
  HRESULT ShowObject() override { return S_OK; }
  HRESULT OnShowWindow(BOOL) override { return S_OK; }

 private:
  // Borrowed from the fixture without a reference of its own; the fixture releases it in TearDown,
  // after the site is gone.
  IMoniker* moniker_;
};

class LinkSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    ASSERT_EQ(CreateFileMoniker(u"/drawings/plan.drv", &file), S_OK);
  }
  void TearDown() override {
    // The moniker is a COM object and has to be released before COM is uninitialised.
    file->Release();
    CoUninitialize();
  }
  // Sites a new document at site, runs the link source and gives back the
  // moniker and class identifier the medium's stream holds.
  int LinkSource(IOleClientSite* site, const char* item, IMoniker** saved, CLSID* clsid) {
    auto* doc = new CDravDoc;
    IOleObject* object = nullptr;
    doc->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object));
    object->SetClientSite(site);
    STGMEDIUM medium{};
    const int result = doc->GetLinkSourceData(&medium, item);
    if (result == 1) {
      EXPECT_EQ(medium.tymed, DWORD(TYMED_ISTREAM));
      EXPECT_EQ(medium.pUnkForRelease, nullptr);
      LARGE_INTEGER start{};
      // The stream is wound back to its beginning, since its position may still be where the
      // writing stopped.
      medium.pstm->Seek(start, STREAM_SEEK_SET, nullptr);
      // The moniker comes first in the stream and the class identifier directly after it, so the
      // two reads cannot be swapped.
      EXPECT_EQ(OleLoadFromStream(medium.pstm, IID_IMoniker, reinterpret_cast<void**>(saved)),
                S_OK);
      EXPECT_EQ(ReadClassStm(medium.pstm, clsid), S_OK);
      medium.pstm->Release();
    } else {
      // The medium was zeroed before the call, and zero is TYMED_NULL. A failed call must leave it
      // so, or the caller would have something to release.
      EXPECT_EQ(medium.tymed, DWORD(TYMED_NULL)) << "nothing handed out";
    }
    object->Close(OLECLOSE_NOSAVE);
    object->Release();
    doc->InternalRelease();
    return result;
  }
  static std::u16string DisplayName(IMoniker* moniker) {
    // GetDisplayName allocates the name with COM's task allocator, so it is copied and then freed
    // with CoTaskMemFree. A failure gives an empty text.
    LPOLESTR name = nullptr;
    if (FAILED(moniker->GetDisplayName(nullptr, nullptr, &name))) return {};
    std::u16string text(name);
    CoTaskMemFree(name);
    return text;
  }

  IMoniker* file = nullptr;
};

TEST_F(LinkSourceTest, WithoutAnItemNameTheDocumentMonikerItselfIsSaved) {
  NamingSite site(file);
  IMoniker* saved = nullptr;
  CLSID clsid{};
  ASSERT_EQ(LinkSource(&site, nullptr, &saved, &clsid), 1);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->IsEqual(file), S_OK);
  EXPECT_EQ(clsid, CLSID_DravDoc);
  saved->Release();
}

TEST_F(LinkSourceTest, AnItemNameIsComposedAfterTheDocumentMonikerWithItsDelimiter) {
  NamingSite site(file);
  IMoniker* saved = nullptr;
  CLSID clsid{};
  ASSERT_EQ(LinkSource(&site, "P001!04000 04000 04001 04002", &saved, &clsid), 1);
  ASSERT_NE(saved, nullptr);
  // The first exclamation mark is the item moniker's delimiter; the second is part of the item
  // name itself and passes through unchanged.
  EXPECT_EQ(DisplayName(saved), u"/drawings/plan.drv!P001!04000 04000 04001 04002");
  EXPECT_EQ(saved->IsEqual(file), S_FALSE);
  EXPECT_EQ(clsid, CLSID_DravDoc);
  saved->Release();
}

TEST_F(LinkSourceTest, ASiteThatNamesNoMonikerGivesNoLinkSource) {
  NamingSite site(nullptr);
  IMoniker* saved = nullptr;
  // The moniker is asked for before anything is handed out, so with a site that fails to name one
  // the result is 0 and saved keeps its null.
  CLSID clsid{};
  EXPECT_EQ(LinkSource(&site, "P001!00000 00000 00001 00001", &saved, &clsid), 0);
  EXPECT_EQ(saved, nullptr);
}

}  // namespace

namespace {

// What a step object saw while it handled the step.
struct StepSeen {
  COleUtlStepObject* inSlot;
  // The module's object count during the step. Compared with the count before the call, it tells
  // whether the module was locked while the step ran.
  int locks;
  WPARAM first;
  LPARAM second;
};

// A step object that answers (or throws) a given result, records what it
// saw and tells when it is deleted.
class ScriptedStep : public COleUtlStepObject {
 public:
  ScriptedStep(COleUtlDoc& doc, HRESULT answer, bool throws, std::vector<StepSeen>& seen,
               int& deletions)
      : doc_(doc), answer_(answer), throws_(throws), seen_(seen), deletions_(deletions) {}
  // Counts into a variable of the test, since the object itself is gone by the time the count is
  // checked.
  ~ScriptedStep() override { ++deletions_; }
  HRESULT HandleStep(WPARAM first, LPARAM second) override {
    // Recorded before the answer or the exception, so a step that throws leaves its trace too.
    seen_.push_back(
        {doc_.GetCurrentStepObject(), AfxGetModuleState()->m_nObjectCount, first, second});
    if (throws_) AfxThrowOleException(answer_);
    return answer_;
  }

 private:
  COleUtlDoc& doc_;
  HRESULT answer_;
  bool throws_;
  std::vector<StepSeen>& seen_;
  int& deletions_;
};

// A document whose base factory makes the test's step objects (none when
// the test gives no factory).
class StepDocument : public CDravDoc {
 public:
  std::function<std::unique_ptr<COleUtlStepObject>()> factory;
  // Counts the requests for a step object, including those answered with null, so a test can tell
  // "not asked" from "asked in vain".
  int made = 0;

 protected:
  std::unique_ptr<COleUtlStepObject> CreateStepObject() override {
    ++made;
    return factory ? factory() : nullptr;
  }
};

class BaseStepTest : public ViewTest {
 protected:
  // A document of a container that hosts it as the application's or not,
  // its storage started new, its view activated.
  void MakeDocument(bool hosted) {
    // Set before the document is sited, because it asks this question once and keeps a true
    // answer.
    container->SetCustomAmbient(kBwAmbientHostedByApplication, ViewTestLong(hosted ? 1 : 0));
    stepDoc = new StepDocument;
    doc = std::make_unique<ViewTestDocument>(*container, stepDoc);
    persist = PersistenceOf(stepDoc);
    storage = NewMemoryStorage();
    ASSERT_EQ(persist->InitNew(storage), S_OK);
    CDravView* view = doc->Activate();
    ASSERT_NE(view, nullptr);
    view->SetFocus();
    PumpMessages();
  }
  // Ends with null pointers, so it may run twice: the table test calls it after each row and
  // TearDown calls it once more.
  void DropDocument() {
    if (persist) persist->Release();
    doc.reset();
    if (storage) storage->Release();
    persist = nullptr;
    storage = nullptr;
  }
  void TearDown() override {
    DropDocument();
    ViewTest::TearDown();
  }

  StepDocument* stepDoc = nullptr;
  std::unique_ptr<ViewTestDocument> doc;
  IPersistStorage* persist = nullptr;
  IStorage* storage = nullptr;
};

TEST_F(BaseStepTest, WithoutACurrentObjectOrATemporaryOneTheStepIsNotRun) {
  MakeDocument(true);
  // With no current step object the call gives up at once with E_FAIL and never asks the factory.
  EXPECT_EQ(stepDoc->RunBaseStepAndSave(1, 2), E_FAIL);
  EXPECT_EQ(stepDoc->made, 0) << "no temporary object is asked for";
  std::vector<StepSeen> seen;
  int deletions = 0;
  ScriptedStep current(*stepDoc, S_OK, false, seen, deletions);
  stepDoc->SetCurrentStepObject(&current);
  // Now there is a current object but the factory is empty, so the request is made and yields
  // null. The answer is E_OUTOFMEMORY, and the current object is not used in place of the missing
  // one.
  EXPECT_EQ(stepDoc->RunBaseStepAndSave(1, 2), E_OUTOFMEMORY);
  EXPECT_EQ(stepDoc->made, 1);
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(stepDoc->GetCurrentStepObject(), &current);
  EXPECT_FALSE(StorageHasStream(storage, CDravDoc::kWindowExtentStream));
  // The current object is a local of this test, so it is taken out of the document before it goes
  // out of scope.
  stepDoc->SetCurrentStepObject(nullptr);
}

// The temporary object handles the step in the slot, inside the module
// lock; a successful step of a hosted document is saved, and the save's
// result is the answer.
TEST_F(BaseStepTest, TheTemporaryObjectRunsTheStepAndASuccessIsSaved) {
  struct Case {
    const char* name;
    // The expected result depends on this. A hosted document answers with the result of the save
    // that follows a successful step. One that is not hosted saves nothing and answers S_OK even
    // though its step returned S_FALSE.
    bool hosted;
    bool serverItem;
    HRESULT stepAnswer;
    bool stepThrows;
    HRESULT result;
    bool saved;
  };
  const Case cases[] = {
      {"hosted, saved", true, true, S_OK, false, S_OK, true},
      {"hosted, the save fails", true, false, S_OK, false, E_FAIL, false},
      {"the step's error", true, true, E_ABORT, false, E_ABORT, false},
      {"not hosted", false, true, S_FALSE, false, S_OK, false},
      {"the step throws", true, true, E_ACCESSDENIED, true, E_ACCESSDENIED, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeDocument(c.hosted);
    // The row whose save fails leaves this call out: without a server item the save gives E_FAIL,
    // and that replaces the step's S_OK.
    if (c.serverItem) ASSERT_NE(stepDoc->GetEmbeddedItem(), nullptr);
    std::vector<StepSeen> seen;
    int deletions = 0;
    ScriptedStep current(*stepDoc, S_OK, false, seen, deletions);
    COleUtlStepObject* temporary = nullptr;
    stepDoc->factory = [&]() -> std::unique_ptr<COleUtlStepObject> {
      auto made =
          std::make_unique<ScriptedStep>(*stepDoc, c.stepAnswer, c.stepThrows, seen, deletions);
      // Kept only for comparing addresses. The object is deleted during the call, so this pointer
      // must not be followed afterwards.
      temporary = made.get();
      return made;
    };
    stepDoc->SetCurrentStepObject(&current);
    const int locksBefore = AfxGetModuleState()->m_nObjectCount;
    HRESULT result = S_OK;
    // MFC throws its exceptions as pointers, so the handler takes the code and then deletes the
    // object. Returned and thrown errors can then be compared in the same way.
    try {
      result = stepDoc->RunBaseStepAndSave(7, 9);
    } catch (COleException* e) {
      result = e->m_sc;
      e->Delete();
    }
    EXPECT_EQ(result, c.result);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].inSlot, temporary);
    // One more than before the call: the lock is held exactly while the step runs. The checks
    // below want the old count and the old current object back, also after the step that throws.
    EXPECT_EQ(seen[0].locks, locksBefore + 1);
    EXPECT_EQ(seen[0].first, 7u);
    EXPECT_EQ(seen[0].second, 9);
    EXPECT_EQ(deletions, 1) << "the temporary object is deleted, the current one kept";
    EXPECT_EQ(stepDoc->GetCurrentStepObject(), &current);
    EXPECT_EQ(AfxGetModuleState()->m_nObjectCount, locksBefore);
    EXPECT_EQ(StorageHasStream(storage, CDravDoc::kWindowExtentStream), c.saved);
    // The current object belongs to this round of the loop, so the document lets go of it before
    // both are destroyed.
    stepDoc->SetCurrentStepObject(nullptr);
    DropDocument();
  }
}

}  // namespace
