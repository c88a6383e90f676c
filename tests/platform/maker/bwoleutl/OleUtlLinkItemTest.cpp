// Link items of the OLE-control document base: a document its container
// names runs under that moniker, a container binding a link moniker of one
// of its item names gets the document's link item for the name through
// the document's item container, and the item's containers learn of the
// document's updates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bwoleutl/OleUtlDoc.h"
#include "bwoleutl/OleUtlServerItem.h"
#include "com/ComApi.h"
#include "com/OleContainer.h"
#include "com/OleLink.h"
#include "com/RunningObjectTable.h"
#include "win/GlobalMemory.h"
#include "win/Windows.h"

namespace {

constexpr CLSID kLinkDocClsid = com::MakeGuid("4C0E7A31-8D51-4F0B-A1C3-2B9E6D7F0102");
constexpr IID kLinkDocEvents = com::MakeGuid("4C0E7A32-8D51-4F0B-A1C3-2B9E6D7F0102");
constexpr GUID kLinkDocLib = com::MakeGuid("4C0E7A33-8D51-4F0B-A1C3-2B9E6D7F0102");
// No such file: a bind reaches the document only while it runs.
constexpr char16_t kDocumentPath[] = u"/nowhere/linked-document.drw";
// Stands before the item name in the item moniker, which is composed to the right of the
// document's file moniker.
constexpr char16_t kDelimiter[] = u"!";

// Renders its item name as text.
class CNamedItem : public COleUtlServerItem {
 public:
  explicit CNamedItem(COleUtlDoc* doc) : COleUtlServerItem(doc) {}
  HRESULT RenderData(const FORMATETC* format, STGMEDIUM* medium) override {
    // TextOf asks for CF_TEXT; a request for another format is refused before memory is allocated.
    if (format->cfFormat != CF_TEXT) return DV_E_FORMATETC;
    const std::u16string name(GetItemName().str());
    // One byte more than the name has characters, for the terminating zero that TextOf relies on
    // when it reads the block as a C string.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, name.size() + 1);
    auto* text = static_cast<char*>(GlobalLock(block));
    // Each UTF-16 unit is cut down to one byte, which keeps ASCII names such as "R1" intact but
    // would garble others.
    for (size_t i = 0; i < name.size(); ++i) text[i] = static_cast<char>(name[i]);
    text[name.size()] = 0;
    GlobalUnlock(block);
    // The block goes to the caller with the medium, so it is not freed here; TextOf frees it
    // through ReleaseStgMedium.
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    return S_OK;
  }
};

// Names items "R" followed by anything; makes each once.
class CLinkingDoc : public COleUtlDoc {
 public:
  // Counts only the items created in OnGetLinkedItem, so a test can tell a reused item from a
  // second one of the same name.
  int itemsMade = 0;
  // Lets a test drop the document's items while a container still holds a link to one.
  void LetItemsGo() { RemoveServerItems(); }

 protected:
  COleUtlServerItem* OnGetLinkedItem(const CString& name) override {
    // The base is asked first because it knows the items the document already has. Without this
    // step a second bind of "R1" would make a second item.
    if (COleUtlServerItem* known = COleUtlDoc::OnGetLinkedItem(name)) return known;
    const std::u16string& text = name.str();
    // Null tells the binding container that there is no such item: a link to "X1" ends in
    // MK_E_NOOBJECT.
    if (text.empty() || text[0] != u'R') return nullptr;
    ++itemsMade;
    auto* item = new CNamedItem(this);
    // The name serves twice: the base finds the item by it at the next bind, and RenderData
    // returns it as the item's text.
    item->SetItemName(name);
    return item;
  }
  const CLSID& GetClassID() const override { return kLinkDocClsid; }
  const IID& GetEventIID() const override { return kLinkDocEvents; }
  const GUID& GetTypeLibID() const override { return kLinkDocLib; }
};

// Lives as a member of the fixture, so the reference counts are constants and Release destroys
// nothing. It must outlast the document's use of it, which ends in TearDown.
class SiteWithoutNames final : public IOleClientSite {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = iid == IID_IUnknown || iid == IID_IOleClientSite ? this : nullptr;
    return *object ? S_OK : E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT SaveObject() override { return S_OK; }
  HRESULT ShowObject() override { return S_OK; }
  HRESULT OnShowWindow(BOOL) override { return S_OK; }
};

// Records what a container's advise connection delivers. It isn't reference counted, so a test
// that keeps it on the stack must unadvise before the sink goes out of scope.
class ViewChanges final : public IAdviseSink {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = iid == IID_IUnknown || iid == IID_IAdviseSink ? this : nullptr;
    return *object ? S_OK : E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  void OnDataChange(FORMATETC*, STGMEDIUM*) override { ++data; }
  void OnViewChange(DWORD aspect, LONG) override { aspects.push_back(aspect); }
  void OnRename(IMoniker*) override {}
  void OnSave() override {}
  void OnClose() override {}
  int data = 0;
  std::vector<DWORD> aspects;
};

class OleUtlLinkItemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    {
      // Makes the module's state current while the document is constructed; the surrounding braces
      // end the switch before the test goes on.
      AFX_MANAGE_STATE(AfxGetStaticModuleState());
      doc = new CLinkingDoc;
    }
    // This reference is separate from the one the document was created with, so TearDown gives
    // back both, one through Release and one through InternalRelease.
    ASSERT_EQ(doc->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object)),
              S_OK);
    // The site has to be set before a test names the document: SetMoniker without a site answers
    // E_UNEXPECTED.
    ASSERT_EQ(object->SetClientSite(&site), S_OK);
    ASSERT_EQ(CreateFileMoniker(kDocumentPath, &file), S_OK);
  }
  void TearDown() override {
    // Closing comes before the releases, as it takes the document out of the running object table.
    // A test that has already closed the object closes it again here.
    object->Close(OLECLOSE_NOSAVE);
    object->Release();
    doc->InternalRelease();
    file->Release();
    CoUninitialize();
  }
  // A container's link to the item of the document's moniker.
  HRESULT LinkTo(const char16_t* item, IOleObject** link) {
    IMoniker* part = nullptr;
    IMoniker* source = nullptr;
    // Each step runs only if the one before succeeded, and the first failure is what the caller
    // gets. For "R1" the source is the file moniker followed by the item moniker, and
    // OleCreateLink binds it.
    HRESULT hr = CreateItemMoniker(kDelimiter, item, &part);
    if (SUCCEEDED(hr)) hr = CreateGenericComposite(file, part, &source);
    if (SUCCEEDED(hr)) {
      hr = OleCreateLink(source, IID_IOleObject, OLERENDER_DRAW, nullptr, nullptr, nullptr,
                         reinterpret_cast<void**>(link));
    }
    if (source) source->Release();
    if (part) part->Release();
    return hr;
  }
  static std::string TextOf(IOleObject* link) {
    IDataObject* data = nullptr;
    if (FAILED(link->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data)))) return "";
    FORMATETC format{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    std::string text;
    // An empty string stands for any failure, whether the link has no data object or the object
    // won't render text.
    if (data->GetData(&format, &medium) == S_OK) {
      text = static_cast<const char*>(GlobalLock(medium.hGlobal));
      GlobalUnlock(medium.hGlobal);
      ReleaseStgMedium(&medium);
    }
    data->Release();
    return text;
  }

  SiteWithoutNames site;
  CLinkingDoc* doc = nullptr;
  IOleObject* object = nullptr;
  IMoniker* file = nullptr;
};

TEST_F(OleUtlLinkItemTest, AContainerBindingALinkMonikerGetsTheDocumentsItemOfThatName) {
  IOleObject* link = nullptr;
  EXPECT_EQ(LinkTo(u"R1", &link), MK_E_CANTOPENFILE) << "not yet running under its name";
  ASSERT_EQ(object->SetMoniker(OLEWHICHMK_OBJFULL, file), S_OK);
  // Being named does not make the document linked; that takes an item a container has bound to, as
  // the check after the first link shows.
  EXPECT_FALSE(doc->IsLinked());

  ASSERT_EQ(LinkTo(u"R1", &link), S_OK);
  EXPECT_EQ(TextOf(link), "R1");
  EXPECT_TRUE(doc->IsLinked());
  IOleObject* again = nullptr;
  ASSERT_EQ(LinkTo(u"R1", &again), S_OK);
  EXPECT_EQ(TextOf(again), "R1");
  EXPECT_EQ(doc->itemsMade, 1) << "one item per name";
  EXPECT_EQ(doc->GetServerItemCount(), 1);
  again->Release();

  IOleObject* none = nullptr;
  // The document is running and is found, but it declines the name, so the error differs from the
  // MK_E_CANTOPENFILE of a document that can't be reached.
  EXPECT_EQ(LinkTo(u"X1", &none), MK_E_NOOBJECT);
  EXPECT_EQ(none, nullptr);

  // The document's update reaches the item's container through its link.
  ViewChanges sink;
  DWORD connection = 0;
  ASSERT_EQ(link->Advise(&sink, &connection), S_OK);
  // One update must arrive as exactly one view change for the content aspect and one data change.
  doc->UpdateAllItems();
  EXPECT_EQ(sink.aspects, std::vector<DWORD>{DVASPECT_CONTENT});
  EXPECT_EQ(sink.data, 1);
  EXPECT_EQ(link->Unadvise(connection), S_OK);
  link->Release();

  // Closed, the document no longer runs under its name.
  object->Close(OLECLOSE_NOSAVE);
  EXPECT_EQ(LinkTo(u"R1", &link), MK_E_CANTOPENFILE);
}

TEST_F(OleUtlLinkItemTest, AnotherKindOfMonikerRegistersWhatTheSiteNamesInFull) {
  // The site names nothing: the document stays unregistered.
  ASSERT_EQ(object->SetMoniker(OLEWHICHMK_OBJREL, file), S_OK);
  IRunningObjectTable* table = nullptr;
  ASSERT_EQ(GetRunningObjectTable(0, &table), S_OK);
  EXPECT_EQ(table->IsRunning(file), S_FALSE);
  // The same moniker is now taken directly as the full name, without asking the site, and the
  // document appears in the table.
  ASSERT_EQ(object->SetMoniker(OLEWHICHMK_OBJFULL, file), S_OK);
  EXPECT_EQ(table->IsRunning(file), S_OK);
  ASSERT_EQ(object->SetClientSite(nullptr), S_OK);
  EXPECT_EQ(table->IsRunning(file), S_FALSE) << "the name went with the site";
  EXPECT_EQ(object->SetMoniker(OLEWHICHMK_OBJFULL, file), E_UNEXPECTED);
}

TEST_F(OleUtlLinkItemTest, AnItemItsDocumentLetGoAnswersThatItNoLongerRuns) {
  ASSERT_EQ(object->SetMoniker(OLEWHICHMK_OBJFULL, file), S_OK);
  IOleObject* link = nullptr;
  ASSERT_EQ(LinkTo(u"R2", &link), S_OK);
  // Fetched while the item still belongs to the document. The reference keeps the pointer valid
  // afterwards, so the call below tests the item's answer and not a dangling object.
  IDataObject* data = nullptr;
  ASSERT_EQ(link->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data)), S_OK);
  doc->LetItemsGo();
  EXPECT_FALSE(doc->IsLinked());
  FORMATETC format{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  EXPECT_EQ(data->GetData(&format, &medium), OLE_E_NOTRUNNING);
  data->Release();
  link->Release();
}

}  // namespace
