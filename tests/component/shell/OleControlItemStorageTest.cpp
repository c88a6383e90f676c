// Control items saved with a document into its compound file and read back
// into another document: each control's own data in its "BWSG_"
// sub-storage, the picture control readied before it saves, the
// container's record of sub-storages (without picture and chart controls),
// and the load modes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "shell/DravOleItems.h"
#include "OleItemFixture.h"
#include "shell/OleItemStorage.h"
#include "shell/OleItemTransfer.h"
#include "files/StorageErrors.h"
#include "TestSupport.h"
#include "ViewFixture.h"
#include "XbwErrorEvents.h"
#include "bwoleutl/OleUtlItemContainer.h"
#include "com/ComApi.h"
#include "com/Persist.h"
#include "outside/StandInControls.h"
#include "zidu/Exceptions.h"

namespace control_item_storage_test {

using namespace ole_item_test;

template <typename Interface>
struct ControlStorageRef {
  Interface* p = nullptr;
  ControlStorageRef() = default;
  ControlStorageRef(const ControlStorageRef&) = delete;
  ControlStorageRef& operator=(const ControlStorageRef&) = delete;
  ~ControlStorageRef() {
    if (p) p->Release();
  }
  Interface** Out() { return &p; }
  void** OutVoid() { return reinterpret_cast<void**>(&p); }
  Interface* operator->() const { return p; }
};

constexpr DWORD kCreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kReadMode = STGM_READ | STGM_SHARE_EXCLUSIVE;

// The three controls of the document: picture, chart and a control that
// is neither, each with an extent of its own.
struct ControlCase {
  const char16_t* progId;
  CLSID clsid;
  int32_t frameKind;
  SIZE extent;
  bool recorded;
};
const ControlCase kControls[] = {
    {u"BW.PictureCtrl.1", CLSID_StandInPictureCtrl, '2', {1200, 3400}, false},
    {u"BW.Chart.1", CLSID_StandInChart, '6', {2100, 900}, false},
    {u"BW.MovieCtrl.1", CLSID_StandInMovieCtrl, '8', {7000, 6000}, true},
};

std::u16string SubStorageName(const COleUtlItem* item) {
  char16_t name[kSubStorageNameCapacity + 1] = {};
  GetOleItemSubStorageName(item, name);
  return name;
}

std::u16string FilePath(const char* name) {
  const std::string path = testsupport::TempRoot() + "/" + name;
  return std::u16string(path.begin(), path.end());
}

IStorage* NewMemoryStorage() {
  IStorage* storage = nullptr;
  EXPECT_EQ(S_OK, StgCreateDocfile(nullptr, kCreateMode | STGM_DELETEONRELEASE, 0, &storage));
  return storage;
}

bool HasSubStorage(IStorage* root, const std::u16string& name) {
  ControlStorageRef<IStorage> sub;
  return SUCCEEDED(root->OpenStorage(name.c_str(), nullptr, kReadMode, nullptr, 0, sub.Out()));
}

// The two extent words a stand-in control keeps in its stream "Contents".
SIZE ContentsExtentIn(IStorage* storage) {
  ControlStorageRef<IStream> stream;
  int32_t words[2] = {-1, -1};
  if (SUCCEEDED(storage->OpenStream(u"Contents", nullptr, kReadMode, 0, stream.Out()))) {
    stream->Read(words, sizeof words, nullptr);
  }
  return SIZE{words[0], words[1]};
}

IStandInControl* ControlOf(COleUtlItem* item) {
  IStandInControl* control = nullptr;
  auto* client = static_cast<COleUtlClientItem*>(item);
  if (client->GetObject()) {
    client->GetObject()->QueryInterface(IID_IStandInControl, reinterpret_cast<void**>(&control));
  }
  return control;
}

void SetControlExtent(COleUtlItem* item, SIZE extent) {
  ControlStorageRef<IOleObject> ole;
  ASSERT_EQ(S_OK, static_cast<COleUtlClientItem*>(item)->GetObject()->QueryInterface(
                      IID_IOleObject, ole.OutVoid()));
  ASSERT_EQ(S_OK, ole->SetExtent(DVASPECT_CONTENT, &extent));
}

SIZE ControlExtent(COleUtlItem* item) {
  ControlStorageRef<IOleObject> ole;
  SIZE extent{-1, -1};
  if (SUCCEEDED(static_cast<COleUtlClientItem*>(item)->GetObject()->QueryInterface(
          IID_IOleObject, ole.OutVoid()))) {
    ole->GetExtent(DVASPECT_CONTENT, &extent);
  }
  return extent;
}

CLSID ClassOf(COleUtlItem* item) {
  ControlStorageRef<IPersistStorage> persist;
  CLSID clsid{};
  if (SUCCEEDED(static_cast<COleUtlClientItem*>(item)->GetObject()->QueryInterface(
          IID_IPersistStorage, persist.OutVoid()))) {
    persist->GetClassID(&clsid);
  }
  return clsid;
}

class OleControlItemStorage : public ActiveViewTest {
 protected:
  CDravItemContainer& items() { return *doc_->get()->GetItemContainer(); }
  static CDravOcxItem* Insert(CDravItemContainer& container, const char16_t* progId) {
    return dynamic_cast<CDravOcxItem*>(container.InsertControl(progId, 0));
  }

  StandInControls controls_;
};

TEST_F(OleControlItemStorage, ControlsSavedToAFileLoadIntoANewContainerWithTheirData) {
  const std::u16string path = FilePath("controls.bwd");
  int32_t numbers[std::size(kControls)] = {};
  {
    CDravOcxItem* made[std::size(kControls)] = {};
    for (size_t i = 0; i < std::size(kControls); ++i) {
      made[i] = Insert(items(), kControls[i].progId);
      ASSERT_NE(nullptr, made[i]);
      SetControlExtent(made[i], kControls[i].extent);
      numbers[i] = made[i]->GetItemNumber();
    }
    items().SetSaveMarks(1);
    ControlStorageRef<IStorage> root;
    ASSERT_EQ(S_OK, StgCreateDocfile(path.c_str(), kCreateMode, 0, root.Out()));
    ASSERT_EQ(S_OK, SaveOleItems(&items(), root.p));
    ASSERT_EQ(S_OK, root->Commit(0));

    for (size_t i = 0; i < std::size(kControls); ++i) {
      const ControlCase& c = kControls[i];
      SCOPED_TRACE(static_cast<char>(c.frameKind));
      EXPECT_EQ(c.recorded, items().IsSubStorageRecorded(SubStorageName(made[i])));
      EXPECT_EQ(0, made[i]->GetDirtyWord());
      ControlStorageRef<IStandInControl> control;
      control.p = ControlOf(made[i]);
      ASSERT_NE(nullptr, control.p);
      // Only the picture control is readied, and before its save.
      const ULONG readied = c.frameKind == '2' ? 1 : 0;
      EXPECT_EQ(readied, control->PreparedCount());
      EXPECT_EQ(readied, control->PreparedCountAtSave());
    }
  }

  ControlStorageRef<IStorage> root;
  ASSERT_EQ(S_OK, StgOpenStorage(path.c_str(), nullptr, kReadMode, nullptr, 0, root.Out()));
  // Each control's own data is in its sub-storage; the control writes no
  // class there.
  for (size_t i = 0; i < std::size(kControls); ++i) {
    SCOPED_TRACE(static_cast<char>(kControls[i].frameKind));
    char name[kSubStorageNameCapacity + 1] = {};
    BuildSubStorageName(name, static_cast<uint32_t>(numbers[i]), 12, 1, 0);
    const std::u16string wide(name, name + std::strlen(name));
    ControlStorageRef<IStorage> sub;
    ASSERT_EQ(S_OK, root->OpenStorage(wide.c_str(), nullptr, kReadMode, nullptr, 0, sub.Out()));
    CLSID stored = kControls[i].clsid;
    ASSERT_EQ(S_OK, ReadClassStg(sub.p, &stored));
    EXPECT_EQ(CLSID{}, stored);
    const SIZE extent = ContentsExtentIn(sub.p);
    EXPECT_EQ(kControls[i].extent.cx, extent.cx);
    EXPECT_EQ(kControls[i].extent.cy, extent.cy);
  }

  DocPtr other = NewDocument();
  CDravItemContainer& loadedItems = *other->GetItemContainer();
  ASSERT_EQ(S_OK, loadedItems.LoadItems(root.p));
  ASSERT_EQ(std::size(kControls), loadedItems.GetItemCount());
  for (size_t i = 0; i < std::size(kControls); ++i) {
    const ControlCase& c = kControls[i];
    SCOPED_TRACE(static_cast<char>(c.frameKind));
    auto* loaded = dynamic_cast<CDravOcxItem*>(loadedItems.FindItemByIndex(numbers[i]));
    ASSERT_NE(nullptr, loaded);
    ASSERT_NE(nullptr, loaded->GetObject());
    EXPECT_EQ(c.frameKind, GetOleItemFrameKind(loaded));
    // The class comes from the item's ProgID, as the storage names none.
    EXPECT_EQ(c.clsid, ClassOf(loaded));
    const SIZE extent = ControlExtent(loaded);
    EXPECT_EQ(c.extent.cx, extent.cx);
    EXPECT_EQ(c.extent.cy, extent.cy);
    EXPECT_EQ(kOleUtlLoadObject, loaded->GetLoadMode());
    EXPECT_EQ(1, loaded->GetCreatedWord());
    EXPECT_EQ(kOleUtlStateLoaded, loaded->GetState());
    EXPECT_EQ(c.recorded, loadedItems.IsSubStorageRecorded(SubStorageName(loaded)));
    // The item keeps a copy of the sub-storage of its own.
    ASSERT_NE(nullptr, loaded->GetStorage());
    EXPECT_EQ(c.extent.cx, ContentsExtentIn(loaded->GetStorage()).cx);
    ControlStorageRef<IStandInControl> control;
    control.p = ControlOf(loaded);
    ASSERT_NE(nullptr, control.p);
    EXPECT_EQ(1u, control->EventSinkCount());
    EXPECT_EQ(u"Dravik１１", control->HostApplication());
  }
}

// A control whose class is no longer registered loads without its object.
// Saving that document again skips the control, reporting why, and saves
// the controls after it; loading the result skips the control whose data
// is missing, reporting why, and loads the controls after it.
TEST_F(OleControlItemStorage, AControlWithoutItsObjectIsSkippedAndReportedNotTheOnesAfterIt) {
  const SIZE extents[] = {{1100, 1200}, {2100, 2200}, {3100, 3200}};
  int32_t numbers[3] = {};
  ControlStorageRef<IStorage> first;
  first.p = NewMemoryStorage();
  for (size_t i = 0; i < std::size(extents); ++i) {
    CDravOcxItem* item = Insert(items(), u"BW.MovieCtrl.1");
    ASSERT_NE(nullptr, item);
    SetControlExtent(item, extents[i]);
    numbers[i] = item->GetItemNumber();
  }
  SetOleItemProgIDText(items().FindItemByIndex(numbers[1]), u"BW.NotRegistered.1");
  items().SetSaveMarks(1);
  ASSERT_EQ(S_OK, SaveOleItems(&items(), first.p));

  DocPtr reopened = NewDocument();
  XbwErrorEvents reopenedEvents(reopened.get());
  CDravItemContainer& reopenedItems = *reopened->GetItemContainer();
  ASSERT_EQ(S_OK, reopenedItems.LoadItems(first.p));
  ASSERT_EQ(3u, reopenedItems.GetItemCount());
  auto* orphan = dynamic_cast<CDravOcxItem*>(reopenedItems.FindItemByIndex(numbers[1]));
  ASSERT_NE(nullptr, orphan);
  ASSERT_EQ(nullptr, orphan->GetObject());
  EXPECT_TRUE(reopenedEvents.Errors().empty());
  // The document read whole: its loaded items are present and saved again.
  reopenedItems.PromoteLoadedItems();

  ControlStorageRef<IStorage> second;
  second.p = NewMemoryStorage();
  reopenedItems.SetSaveMarks(1);
  EXPECT_EQ(S_OK, SaveOleItems(&reopenedItems, second.p));
  EXPECT_EQ((std::vector<std::pair<LONG, LONG>>{{E_UNEXPECTED, MapStorageError(E_UNEXPECTED)}}),
            reopenedEvents.Errors());
  EXPECT_FALSE(HasSubStorage(second.p, SubStorageName(orphan)));
  EXPECT_TRUE(HasSubStorage(second.p, SubStorageName(reopenedItems.FindItemByIndex(numbers[2]))));

  DocPtr last = NewDocument();
  XbwErrorEvents lastEvents(last.get());
  CDravItemContainer& lastItems = *last->GetItemContainer();
  EXPECT_EQ(S_OK, lastItems.LoadItems(second.p));
  EXPECT_EQ((std::vector<std::pair<LONG, LONG>>{
                {STG_E_FILENOTFOUND, MapStorageError(STG_E_FILENOTFOUND)}}),
            lastEvents.Errors());
  ASSERT_EQ(2u, lastItems.GetItemCount());
  EXPECT_EQ(nullptr, lastItems.FindItemByIndex(numbers[1]));
  for (size_t i : {0u, 2u}) {
    SCOPED_TRACE(i);
    auto* loaded = dynamic_cast<CDravOcxItem*>(lastItems.FindItemByIndex(numbers[i]));
    ASSERT_NE(nullptr, loaded);
    ASSERT_NE(nullptr, loaded->GetObject());
    const SIZE extent = ControlExtent(loaded);
    EXPECT_EQ(extents[i].cx, extent.cx);
    EXPECT_EQ(extents[i].cy, extent.cy);
  }
}

// Only mode 1 makes the control; mode 3 does not even look at the storage,
// and any other mode opens and records the sub-storage without making the
// control. Mode 0 is the library's mode 1.
TEST_F(OleControlItemStorage, TheLoadModeDecidesWhetherTheControlIsMade) {
  ControlStorageRef<IStorage> root;
  root.p = NewMemoryStorage();
  CDravOcxItem* movie = Insert(items(), u"BW.MovieCtrl.1");
  ASSERT_NE(nullptr, movie);
  movie->SaveToStorage(root.p, 0);
  const std::u16string name = SubStorageName(movie);
  const int32_t number = movie->GetItemNumber();
  OleUtlDeleteItem(movie, 1);

  struct Case {
    int mode;
    int answer;
    bool made;
    bool recorded;
  };
  const Case cases[] = {
      {0, 1, true, true}, {1, 1, true, true}, {2, 0, false, true}, {3, 3, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    DocPtr other = NewDocument();
    CDravItemContainer& container = *other->GetItemContainer();
    auto* item = dynamic_cast<CDravOcxItem*>(container.NewControlItem());
    ASSERT_NE(nullptr, item);
    item->SetItemNumber(number);
    item->SetProgIDText(u"BW.MovieCtrl.1");
    EXPECT_EQ(c.answer, item->LoadFromStorage(root.p, c.mode));
    EXPECT_EQ(c.made, item->GetObject() != nullptr);
    EXPECT_EQ(c.made ? 1 : 0, item->GetCreatedWord());
    EXPECT_EQ(c.mode == 0 ? kOleUtlLoadObject : c.mode, item->GetLoadMode());
    EXPECT_EQ(c.recorded, container.IsSubStorageRecorded(name));
  }
}

TEST_F(OleControlItemStorage, LoadAndSaveFailuresThrowTheFrameworksOleException) {
  ControlStorageRef<IStorage> empty;
  empty.p = NewMemoryStorage();
  struct Case {
    const char* what;
    std::function<void(CDravOcxItem&)> step;
    std::function<HRESULT(CDravOcxItem&)> throughDocument;
    SCODE thrown;
    HRESULT answered;
  };
  const Case cases[] = {
      {"a missing sub-storage", [&](CDravOcxItem& item) { item.LoadFromStorage(empty.p, 1); },
       [&](CDravOcxItem& item) { return LoadOleItemFromStorage(&item, empty.p); },
       STG_E_FILENOTFOUND, STG_E_FILENOTFOUND},
      // The framework's code 29 does not read as a failure; the document's
      // save answers E_UNEXPECTED for it.
      {"saving without an object", [&](CDravOcxItem& item) { item.SaveToStorage(empty.p, 0); },
       [&](CDravOcxItem& item) { return SaveOleItemToStorage(&item, empty.p, 0); }, 29,
       E_UNEXPECTED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* item = dynamic_cast<CDravOcxItem*>(items().NewControlItem());
    ASSERT_NE(nullptr, item);
    SCODE thrown = S_OK;
    try {
      c.step(*item);
    } catch (CException* e) {
      thrown = COleException::Process(e);
      e->Delete();
    }
    EXPECT_EQ(c.thrown, thrown);
    EXPECT_EQ(c.answered, c.throughDocument(*item));
  }
  // An item outside any container cannot be loaded.
  CDravOcxItem loose;
  try {
    loose.LoadFromStorage(empty.p, kOleUtlLoadObject);
    ADD_FAILURE() << "loaded without a container";
  } catch (CException* e) {
    EXPECT_EQ(E_UNEXPECTED, COleException::Process(e));
    e->Delete();
  }
}

TEST_F(OleControlItemStorage, AClassWrittenInTheSubStorageGoesBeforeTheProgId) {
  ControlStorageRef<IStorage> root;
  root.p = NewMemoryStorage();
  CDravOcxItem* movie = Insert(items(), u"BW.MovieCtrl.1");
  ASSERT_NE(nullptr, movie);
  movie->SaveToStorage(root.p, 0);
  const std::u16string name = SubStorageName(movie);
  {
    ControlStorageRef<IStorage> sub;
    ASSERT_EQ(S_OK, root->OpenStorage(name.c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                      nullptr, 0, sub.Out()));
    ASSERT_EQ(S_OK, WriteClassStg(sub.p, CLSID_StandInChart));
  }
  auto* item = dynamic_cast<CDravOcxItem*>(items().NewControlItem());
  ASSERT_NE(nullptr, item);
  item->SetItemNumber(movie->GetItemNumber());
  item->SetProgIDText(u"BW.MovieCtrl.1");
  ASSERT_EQ(1, item->LoadFromStorage(root.p, kOleUtlLoadObject));
  EXPECT_EQ(CLSID_StandInChart, ClassOf(item));
}

// A control whose ProgID names the picture control but which does not
// answer the picture control's interface cannot be readied, so it is not
// saved at all.
TEST_F(OleControlItemStorage, APictureControlWithoutItsInterfaceIsNotSaved) {
  CDravOcxItem* item = Insert(items(), u"BW.Chart.1");
  ASSERT_NE(nullptr, item);
  SetOleItemProgIDText(item, u"BW.PictureCtrl.1");
  ASSERT_EQ('2', GetOleItemFrameKind(item));
  ControlStorageRef<IStorage> root;
  root.p = NewMemoryStorage();
  item->SaveToStorage(root.p, 0);
  EXPECT_FALSE(HasSubStorage(root.p, SubStorageName(item)));
  EXPECT_EQ(1, item->GetDirtyWord());
}

// With the changed-only flag a control is saved when it was made from a
// storage or has changes, and left alone otherwise.
TEST_F(OleControlItemStorage, OnlyChangedOrLoadedControlsAreSavedWhenOnlyChangesAreAskedFor) {
  CDravOcxItem* movie = Insert(items(), u"BW.MovieCtrl.1");
  ASSERT_NE(nullptr, movie);
  const std::u16string name = SubStorageName(movie);
  // Without a storage nothing happens.
  movie->SaveToStorage(nullptr, 0);
  EXPECT_EQ(1, movie->GetDirtyWord());
  ControlStorageRef<IStorage> first;
  first.p = NewMemoryStorage();
  movie->SaveToStorage(first.p, 1);
  ASSERT_TRUE(HasSubStorage(first.p, name));
  EXPECT_EQ(0, movie->GetDirtyWord());

  ControlStorageRef<IStorage> unchanged;
  unchanged.p = NewMemoryStorage();
  movie->SaveToStorage(unchanged.p, 1);
  EXPECT_FALSE(HasSubStorage(unchanged.p, name));
  SetControlExtent(movie, SIZE{321, 123});
  movie->SaveToStorage(unchanged.p, 1);
  EXPECT_TRUE(HasSubStorage(unchanged.p, name));

  auto* loaded = dynamic_cast<CDravOcxItem*>(items().NewControlItem());
  loaded->SetItemNumber(movie->GetItemNumber());
  loaded->SetProgIDText(u"BW.MovieCtrl.1");
  ASSERT_EQ(1, loaded->LoadFromStorage(first.p, kOleUtlLoadObject));
  ControlStorageRef<IStorage> again;
  again.p = NewMemoryStorage();
  loaded->SaveToStorage(again.p, 1);
  EXPECT_TRUE(HasSubStorage(again.p, name));
}

// An item outside any container saves its control all the same; there is
// no container to record the sub-storage.
TEST_F(OleControlItemStorage, AControlOutsideAContainerIsSaved) {
  CDravOcxItem loose;
  ASSERT_EQ(S_OK, loose.CreateFromClsid(CLSID_StandInMovieCtrl));
  loose.SetItemNumber(7);
  ControlStorageRef<IStorage> root;
  root.p = NewMemoryStorage();
  loose.SaveToStorage(root.p, 0);
  EXPECT_TRUE(HasSubStorage(root.p, SubStorageName(&loose)));
  EXPECT_EQ(0, loose.GetDirtyWord());
}

// A picture control is readied and saved whether or not the document has
// an active view to make the item's automation object with.
TEST(OleControlItemStorageWithoutView, APictureControlIsReadiedAndSaved) {
  StandInControls controls;
  DocPtr doc = NewDocument();
  CDravItemContainer& items = *doc->GetItemContainer();
  auto* picture = dynamic_cast<CDravOcxItem*>(items.InsertControl(u"BW.PictureCtrl.1", 0));
  ASSERT_NE(nullptr, picture);
  ControlStorageRef<IStorage> root;
  root.p = NewMemoryStorage();
  items.SetSaveMarks(1);
  ASSERT_EQ(S_OK, SaveOleItems(&items, root.p));
  EXPECT_TRUE(HasSubStorage(root.p, SubStorageName(picture)));
  ControlStorageRef<IStandInControl> control;
  control.p = ControlOf(picture);
  ASSERT_NE(nullptr, control.p);
  EXPECT_EQ(1u, control->PreparedCountAtSave());
}

}  // namespace control_item_storage_test
