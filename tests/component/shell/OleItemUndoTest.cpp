// The document's OLE items through the undo manager's transactions: the
// sweeps at begin, commit and rollback, the re-tying of items to frames,
// and the paste-frame draw callback's answers for items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OleItemFixture.h"
#include "shell/OleItemUndo.h"
#include "shell/PasteFrameDrawing.h"
#include "edit/UndoManager.h"
#include "com/Persist.h"
#include "outside/PictureControl.h"

namespace {

using namespace ole_item_test;

// Drives the sweeps over a document's OLE items that run when the undo manager begins, commits or
// aborts an operation. The tests give items update flags, uses and edit copies, run an operation
// without edits of its own, and then look at which items the container still holds. Other tests
// duplicate a control together with its object, delete superseded items and check the answers of
// the paste-frame draw callback. The control classes defined here serve the duplication test,
// where each object logs the calls made to it.
void CommitEmptyOperation(CDravDoc& doc) {
  doc.GetUndoManager()->BeginOperation();
  doc.GetUndoManager()->EndOperation();
}

// AbortGroup ends the operation as a rollback, where CommitEmptyOperation ends it with
// EndOperation. Both start with BeginOperation, whose own sweep therefore runs first in either
// case.
void RollBackEmptyOperation(CDravDoc& doc) {
  doc.GetUndoManager()->BeginOperation();
  doc.GetUndoManager()->AbortGroup();
}

// A control's object: IOleObject, counting the updates the library asks
// for, and, when it has one, the picture control's private interface,
// noting what place 25 is given. It keeps itself in a storage under a class
// of its own, so that the copy of its item gets an object of its own (made
// by the class object below) with its own counts.
constexpr CLSID kControlClass = com::MakeGuid("3F6A2B10-5C4D-4E8F-9A1B-2C3D4E5F6071");
struct ControlLog {
  int updates = 0;
  std::vector<LONG> prepared;
};
// A separate object rather than another base of ControlObject, so that each instance can be made
// with or without the interface.
class PicturePart : public com::SimpleUnknown<IBwPictureControl, IID_IBwPictureControl> {
 public:
  explicit PicturePart(ControlLog* log) : log_(log) {}
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  // Name lookup and late-bound calls are refused; a caller has to use the interface's own methods.
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }
  HRESULT GetImageWidth(LONG* width) override {
    *width = 100;
    return S_OK;
  }
  HRESULT GetImageHeight(LONG* height) override {
    *height = 100;
    return S_OK;
  }
  HRESULT PrepareCopy(LONG flag) override {
    // Kept in call order, so an empty list means never asked and {1} means asked once with 1.
    log_->prepared.push_back(flag);
    return S_OK;
  }

 private:
  // Points into the ControlObject that made this part, so the interface must not be held longer
  // than that object.
  ControlLog* log_;
};
class ControlObject : public StandInObject, public IPersistStorage {
 public:
  explicit ControlObject(bool picture)
      : StandInObject([] {}), picture_(picture ? new PicturePart(&log) : nullptr) {}
  // Drops the reference that came with creating the part; without the picture interface there is
  // none to drop.
  ~ControlObject() override {
    if (picture_) picture_->Release();
  }
  HRESULT QueryInterface(REFIID iid, void** object) override {
    // The part answers for its own interface and counts the reference itself. Without a part the
    // request falls through to the base, which is how the test gets a picture control lacking the
    // interface.
    if (iid == IID_IBwPictureControl && picture_) {
      picture_->AddRef();
      *object = static_cast<IBwPictureControl*>(picture_);
      return S_OK;
    }
    // IPersist is the base of IPersistStorage, so one pointer serves both requests.
    if (iid == IID_IPersistStorage || iid == IID_IPersist) {
      AddRef();
      *object = static_cast<IPersistStorage*>(this);
      return S_OK;
    }
    return StandInObject::QueryInterface(iid, object);
  }
  // Both bases bring AddRef and Release. Overriding them here sends calls through either interface
  // to the single count in StandInObject.
  ULONG AddRef() override { return StandInObject::AddRef(); }
  ULONG Release() override { return StandInObject::Release(); }
  HRESULT Update() override {
    ++log.updates;
    return S_OK;
  }
  HRESULT GetClassID(CLSID* clsid) override {
    *clsid = kControlClass;
    return S_OK;
  }
  // S_FALSE is the COM answer for unchanged.
  HRESULT IsDirty() override { return S_FALSE; }
  HRESULT InitNew(IStorage*) override { return S_OK; }
  HRESULT Load(IStorage*) override { return S_OK; }
  // Nothing needs writing: Load reads nothing either, and a copy is recreated from the class
  // alone.
  HRESULT Save(IStorage*, BOOL) override { return S_OK; }
  HRESULT SaveCompleted(IStorage*) override { return S_OK; }
  HRESULT HandsOffStorage() override { return S_OK; }

  // Declared before picture_, so it is already built when the constructor passes its address to
  // the part.
  ControlLog log;

 private:
  PicturePart* picture_;
};
// The control's object behind an item, null when it has another.
ControlObject* ControlObjectOf(COleUtlItem* item) {
  // The static_cast is unchecked, so the item has to be a client item. The dynamic_cast gives the
  // null, both for a foreign object and for no object.
  return dynamic_cast<ControlObject*>(static_cast<COleUtlClientItem*>(item)->GetObject());
}
class ControlFactory : public com::SimpleUnknown<IClassFactory, IID_IClassFactory> {
 public:
  HRESULT CreateInstance(IUnknown*, REFIID iid, void** object) override {
    // Made without the picture interface, so a PrepareCopy seen in the test can only have gone to
    // the original.
    auto* made = new ControlObject(false);
    const HRESULT hr = made->QueryInterface(iid, object);
    // QueryInterface took the caller's reference and this drops the creating one; had the query
    // failed, the object would be destroyed here.
    made->Release();
    return hr;
  }
  HRESULT LockServer(BOOL) override { return S_OK; }
};
// The control's class, registered in this process while the object lives.
class ControlClass {
 public:
  ControlClass() {
    // COM has to be initialised on the thread before a class can be registered.
    CoInitialize(nullptr);
    auto* factory = new ControlFactory;
    // REGCLS_MULTIPLEUSE lets the one registration serve each copy made in the loop below.
    EXPECT_EQ(CoRegisterClassObject(kControlClass, factory, CLSCTX_INPROC_SERVER,
                                    REGCLS_MULTIPLEUSE, &cookie_),
              S_OK);
    // The registration keeps its own reference to the factory until it is revoked.
    factory->Release();
  }
  ~ControlClass() {
    // The reverse of the constructor: the registration has to go while COM is still initialised.
    CoRevokeClassObject(cookie_);
    CoUninitialize();
  }
  ControlClass(const ControlClass&) = delete;
  ControlClass& operator=(const ControlClass&) = delete;

 private:
  DWORD cookie_ = 0;
};

// Duplicating a control item: a picture control is readied for the copy
// through its private interface (place 25 with 1) and is not copied at all
// without it; the copies of pictures and charts have their presentation
// refreshed from their own objects, other controls' copies do not, and the
// original's object is never asked.
TEST(OleItemUndo, DuplicatingAControlReadiesPicturesAndRefreshesPicturesAndCharts) {
  // Declared outside the loop, so the registration outlives each case's document and objects.
  const ControlClass controlClass;
  struct Case {
    const char16_t* progId;
    bool pictureInterface;
    bool copied;
    std::vector<LONG> prepared;
    int copyUpdates;
  };
  // The chart and movie rows do offer the picture interface and still expect no PrepareCopy: the
  // ProgID decides whether a control is readied, not the interface.
  const Case cases[] = {
      {u"BW.PictureCtrl.1", true, true, {1}, 1},
      {u"BW.PictureCtrl.1", false, false, {}, 0},
      {u"BW.Chart.1", true, true, {}, 1},
      {u"BW.MovieCtrl.1", true, true, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.progId, c.progId + std::char_traits<char16_t>::length(c.progId)) +
                 (c.pictureInterface ? " with" : " without") + " the picture interface");
    DocPtr doc = NewDocument();
    CDravItemContainer& items = *doc->GetItemContainer();
    COleUtlItem* item = items.NewControlItem();
    SetOleItemProgIDText(item, c.progId);
    SetOleItemExtent(item, 2000, 1000);
    SetOleItemFrameLocation(item, doc->GetFirstPageIndex(), 3);
    auto* object = new ControlObject(c.pictureInterface);
    static_cast<COleUtlClientItem*>(item)->SetObject(static_cast<IOleObject*>(object));
    // The item keeps its own reference from SetObject, and the later reads of object->log depend
    // on it.
    object->Release();
    const size_t before = items.GetItemList().size();

    COleUtlItem* copy = DuplicateOleItem(item, nullptr, 1);

    EXPECT_EQ(copy != nullptr, c.copied);
    // A refused copy must not leave a half-made item in the list either.
    EXPECT_EQ(items.GetItemList().size(), before + (c.copied ? 1 : 0));
    EXPECT_EQ(object->log.prepared, c.prepared);
    EXPECT_EQ(object->log.updates, 0);
    if (!copy) continue;
    ControlObject* copied = ControlObjectOf(copy);
    ASSERT_NE(copied, nullptr);
    // Sharing the original's object would mix up the counts, so the copy must have one of its own.
    ASSERT_NE(copied, object);
    EXPECT_EQ(copied->log.updates, c.copyUpdates);
    EXPECT_EQ(GetOleItemFramePage(copy), doc->GetFirstPageIndex());
    int32_t width = 0, height = 0;
    ASSERT_EQ(GetOleItemExtent(copy, &width, &height), 1);
    EXPECT_EQ(width, 2000);
    EXPECT_EQ(height, 1000);
  }
}

TEST(OleItemUndo, CommitMakesAddedItemsPresentAndReplacedOnesAbsent) {
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  COleUtlItem* added = items.NewEmbedItem();
  OleItemSetUpdateFlags(added, ItemAdded);
  COleUtlItem* replaced = items.NewEmbedItem();
  OleItemSetUpdateFlags(replaced, ItemPresent | ItemAdded | ItemReplaced);
  AddOleItemUse(replaced);
  COleUtlItem* removed = items.NewStaticItem();
  OleItemSetUpdateFlags(removed, ItemPresent);
  // The request marks the item as removed, and the sweep at commit then deletes it because nothing
  // uses it.
  OleItemSetUpdateFlags(removed, ItemRemoveRequest);

  CommitEmptyOperation(*doc);

  EXPECT_EQ(OleItemHasFlags(added, ItemPresent), 1);
  EXPECT_EQ(OleItemHasFlags(added, ItemAdded), 0);
  // ItemReplaced wins over ItemAdded; the undo record's use keeps the item.
  ASSERT_TRUE(items.Contains(replaced));
  EXPECT_EQ(OleItemHasFlags(replaced, ItemPresent), 0);
  // Removed without uses: gone.
  EXPECT_FALSE(items.Contains(removed));
}

TEST(OleItemUndo, RollbackRemovesAddedItemsThatNoUndoRecordUses) {
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  COleUtlItem* used = items.NewEmbedItem();
  OleItemSetUpdateFlags(used, ItemAdded);
  // A use stands for an undo record that still refers to the item. The item named unused differs
  // only in lacking one and an edit copy.
  AddOleItemUse(used);
  COleUtlItem* copy = CreateOleItemEditCopy(used, 0);
  AddOleItemUse(copy);
  COleUtlItem* unused = items.NewEmbedItem();
  OleItemSetUpdateFlags(unused, ItemAdded);

  RollBackEmptyOperation(*doc);

  ASSERT_TRUE(items.Contains(used));
  // The rollback parts the item from its edit copy even though the copy has a use of its own.
  EXPECT_EQ(GetOleItemEditCopy(used, 0), nullptr);
  EXPECT_FALSE(items.Contains(unused));
}

TEST(OleItemUndo, RemovedEditCopyGoesAtTheNextBeginNotAtCommit) {
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  COleUtlItem* item = items.NewEmbedItem();
  OleItemSetUpdateFlags(item, ItemPresent);
  COleUtlItem* copy = CreateOleItemEditCopy(item, 0);
  ASSERT_NE(copy, nullptr);
  CUndoManager& undo = *doc->GetUndoManager();

  // The server closed the copy unsaved: it is withdrawn from its frame.
  EndOleItemEditCopy(copy);
  EXPECT_EQ(OleItemHasFlags(copy, ItemRemoved | ItemEditCopy), 1);
  EXPECT_EQ(GetOleItemEditCopy(item, 0), nullptr);
  // Ending the copy marks and unlinks it but does not delete it, so pointers to it stay valid
  // until the next operation begins.
  EXPECT_TRUE(items.Contains(copy));

  undo.BeginOperation();
  EXPECT_FALSE(items.Contains(copy));
  undo.EndOperation();
  EXPECT_TRUE(items.Contains(item));
}

TEST(OleItemUndo, SupersededItemsAreDeletedAfterABackup) {
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  COleUtlItem* item = items.NewEmbedItem();
  COleUtlItem* copy = CreateOleItemEditCopy(item, 0);
  // An item with an edit copy counts as superseded by it. The copy's link to its base has to be
  // cleared as well, or it would point at a deleted item.
  DeleteSupersededOleItems(doc.get());
  EXPECT_FALSE(items.Contains(item));
  ASSERT_TRUE(items.Contains(copy));
  EXPECT_EQ(GetOleItemEditBase(copy), nullptr);
}

TEST(OleItemUndo, RetyingBindsAnItemToTheLowerOfTwoFramesWithItsNumber) {
  DocPtr doc = NewDocument();
  COleUtlItem* item = doc->GetItemContainer()->NewEmbedItem();
  OleItemSetUpdateFlags(item, ItemPresent);
  const int page = doc->GetFirstPageIndex();
  paste_frame::Record frame = FrameRecord(item->GetItemNumber());
  // Index 0 names item 999, and indexes 1 and 2 both name this item, so the tie has to pick 1.
  ASSERT_EQ(doc->AppendFigure(page, FrameRecord(999).data()), 1);
  ASSERT_EQ(doc->AppendFigure(page, frame.data()), 1);
  // Built afresh, so the second append does not depend on what the first left in the buffer.
  frame = FrameRecord(item->GetItemNumber());
  ASSERT_EQ(doc->AppendFigure(page, frame.data()), 1);
  // A known wrong location: an index of 1 afterwards can only come from the re-tying.
  SetOleItemFrameLocation(item, 0, 0);

  // A rollback ties the items again.
  RollBackEmptyOperation(*doc);

  int32_t tiedPage = 0;
  int32_t index = 0;
  GetOleItemFrameLocation(item, &tiedPage, &index);
  EXPECT_EQ(tiedPage, page);
  EXPECT_EQ(index, 1);
}

TEST(OleItemUndo, DrawCallbackCopiesThePresentationAndNotesTheLocation) {
  DocPtr doc = NewDocument();
  COleUtlItem* item = doc->GetItemContainer()->NewEmbedItem();
  item->SetNativePresentation({1, 2, 3, 4, 5});
  paste_frame::Record frame = FrameRecord(item->GetItemNumber());
  const MISCBLOCK block = GetOleItemDataBlock(item);
  // The record has to carry the handle of the item's data block, which is where the callback puts
  // the presentation.
  shared::PutU32LE(frame.data() + paste_frame::kDataBlockAt, block);
  // Two bytes of old content show that the block is replaced, not appended to: it ends with 5
  // bytes, not 7.
  MiscBlockInsert(block, 0, 2, "xy");

  EXPECT_EQ(PasteFrameDrawCallback(frame.data(), 4, 9, doc.get(), kDrawRequestPresentation), 1);
  std::vector<uint8_t> copied(MiscBlockSize(block));
  MiscBlockRead(block, 0, static_cast<uint32_t>(copied.size()), copied.data());
  EXPECT_EQ(copied, (std::vector<uint8_t>{1, 2, 3, 4, 5}));
  // The callback's second argument comes back as the item's frame page.
  EXPECT_EQ(GetOleItemFramePage(item), 4);

  // While the edit copy is open its presentation is shown.
  COleUtlItem* copy = CreateOleItemEditCopy(item, 0);
  copy->SetNativePresentation({9});
  copy->SetState(kOleUtlStateOpen);
  // The record still names the item, not its copy. The block shrinks from five bytes to the copy's
  // one.
  EXPECT_EQ(PasteFrameDrawCallback(frame.data(), 4, 9, doc.get(), kDrawRequestPresentation), 1);
  EXPECT_EQ(MiscBlockSize(block), 1u);

  // 3 is the answer when the record's number matches no item; a served request answers 1.
  EXPECT_EQ(
      PasteFrameDrawCallback(FrameRecord(999).data(), 4, 9, doc.get(), kDrawRequestPresentation),
      3);
}

TEST(OleItemUndo, ReleasedFrameDeletesItsItemOnlyWhenNeitherPresentNorUsed) {
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  COleUtlItem* present = items.NewEmbedItem();
  OleItemSetUpdateFlags(present, ItemPresent);
  // This item has a use but no flag, and the one before has ItemPresent but no use, so each reason
  // for staying is tested alone.
  COleUtlItem* used = items.NewEmbedItem();
  AddOleItemUse(used);
  COleUtlItem* unused = items.NewEmbedItem();
  for (COleUtlItem* item : {present, used, unused}) {
    // The answer is 1 whether or not the item is deleted; the outcome shows only in the container.
    EXPECT_EQ(PasteFrameDrawCallback(FrameRecord(item->GetItemNumber()).data(), 1, 0, doc.get(),
                                     kDrawRequestRelease),
              1);
  }
  EXPECT_TRUE(items.Contains(present));
  EXPECT_TRUE(items.Contains(used));
  EXPECT_FALSE(items.Contains(unused));
}

}  // namespace
