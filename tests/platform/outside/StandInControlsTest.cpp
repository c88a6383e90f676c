// The stand-in controls users insert as frames: what they keep in their
// storage and whether the picture control was readied before it saved.
#include <gtest/gtest.h>

#include "InterfaceRef.h"
#include "com/ComApi.h"
#include "com/Persist.h"
#include "com/Storage.h"
#include "outside/PictureControl.h"
#include "outside/StandInControls.h"

namespace stand_in_controls_test {

using outsidetest::Ref;

// Makes a temporary storage: it has no name and is deleted on its last release. The caller owns
// the one reference returned. EXPECT is used because ASSERT cannot stand in a function that
// returns a value, so a failed creation gives back null.
IStorage* NewMemoryStorage() {
  IStorage* storage = nullptr;
  EXPECT_EQ(S_OK,
            StgCreateDocfile(
                nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_DELETEONRELEASE,
                0, &storage));
  return storage;
}

TEST(StandInControls, APictureControlTellsHowOftenItWasReadiedWhenItLastSaved) {
  // Declared before the references below and so destroyed after them, which keeps it in place for
  // as long as the test holds a control.
  StandInControls controls;
  Ref<IBwPictureControl> picture;
  ASSERT_EQ(S_OK, CoCreateInstance(CLSID_StandInPictureCtrl, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IBwPictureControl, picture.Out()));
  Ref<IStandInControl> control;
  ASSERT_EQ(S_OK, picture.p->QueryInterface(IID_IStandInControl, control.Out()));
  Ref<IPersistStorage> persist;
  ASSERT_EQ(S_OK, picture.p->QueryInterface(IID_IPersistStorage, persist.Out()));
  Ref<IStorage> storage;
  // The pointer is set directly, so the reference made by NewMemoryStorage passes to storage
  // without another AddRef.
  storage.p = NewMemoryStorage();

  EXPECT_EQ(0u, control.p->PreparedCountAtSave());
  // Only the flag 1 readies the control.
  ASSERT_EQ(S_OK, picture.p->PrepareCopy(0));
  // This save follows PrepareCopy(0). A count of 0 after it shows that the call succeeded but did
  // not ready the control.
  ASSERT_EQ(S_OK, persist.p->Save(storage.p, FALSE));
  EXPECT_EQ(0u, control.p->PreparedCountAtSave());
  ASSERT_EQ(S_OK, picture.p->PrepareCopy(1));
  // The count at save is a snapshot: the control has been readied once by now, but the figure
  // stays 0 until the next Save copies it.
  EXPECT_EQ(0u, control.p->PreparedCountAtSave());
  ASSERT_EQ(S_OK, persist.p->Save(storage.p, FALSE));
  EXPECT_EQ(1u, control.p->PreparedCountAtSave());
  ASSERT_EQ(S_OK, picture.p->PrepareCopy(1));
  // Readied twice but saved after the first time only, so the running count is 2 while the
  // snapshot stays 1.
  EXPECT_EQ(2u, control.p->PreparedCount());
  EXPECT_EQ(1u, control.p->PreparedCountAtSave());
}

// Each control counts the container's requests to bring its presentation
// up to date, from 0 for a new control.
TEST(StandInControls, AControlCountsTheUpdatesItWasAskedFor) {
  StandInControls controls;
  for (const CLSID& clsid : {CLSID_StandInChart, CLSID_StandInPictureCtrl}) {
    Ref<IOleObject> object;
    ASSERT_EQ(S_OK,
              CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject, object.Out()));
    Ref<IStandInControl> control;
    ASSERT_EQ(S_OK, object.p->QueryInterface(IID_IStandInControl, control.Out()));
    EXPECT_EQ(0u, control.p->UpdateCount());
    ASSERT_EQ(S_OK, object.p->Update());
    // The second request tells a real count from a mere flag, which would stop at 1.
    ASSERT_EQ(S_OK, object.p->Update());
    EXPECT_EQ(2u, control.p->UpdateCount());
  }
}

TEST(StandInControls, AControlKeepsItsExtentInItsStorageAndNoClass) {
  StandInControls controls;
  Ref<IOleObject> chart;
  ASSERT_EQ(S_OK, CoCreateInstance(CLSID_StandInChart, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IOleObject, chart.Out()));
  // Width and height differ so that a swap of the two on the way through the storage would be
  // noticed.
  SIZE extent{1234, 567};
  ASSERT_EQ(S_OK, chart.p->SetExtent(DVASPECT_CONTENT, &extent));
  Ref<IPersistStorage> persist;
  ASSERT_EQ(S_OK, chart.p->QueryInterface(IID_IPersistStorage, persist.Out()));
  EXPECT_EQ(S_OK, persist.p->IsDirty());
  Ref<IStorage> storage;
  storage.p = NewMemoryStorage();
  // FALSE says that this is not the storage the control was loaded from. The control is asked
  // whether it is dirty only after both Save and SaveCompleted, the full order a container
  // follows.
  ASSERT_EQ(S_OK, persist.p->Save(storage.p, FALSE));
  ASSERT_EQ(S_OK, persist.p->SaveCompleted(nullptr));
  EXPECT_EQ(S_FALSE, persist.p->IsDirty());

  // Starts as the chart's id, so the null id read back comes from the storage and not from an
  // untouched variable. A container that wants the class in the storage has to write it itself.
  CLSID clsid = CLSID_StandInChart;
  ASSERT_EQ(S_OK, ReadClassStg(storage.p, &clsid));
  EXPECT_EQ(CLSID{}, clsid);
  // A second, new control loads the storage, so the extent it reports can only have come from what
  // the first one saved.
  Ref<IPersistStorage> again;
  ASSERT_EQ(S_OK, CoCreateInstance(CLSID_StandInChart, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IPersistStorage, again.Out()));
  ASSERT_EQ(S_OK, again.p->Load(storage.p));
  Ref<IOleObject> loaded;
  ASSERT_EQ(S_OK, again.p->QueryInterface(IID_IOleObject, loaded.Out()));
  SIZE read{};
  ASSERT_EQ(S_OK, loaded.p->GetExtent(DVASPECT_CONTENT, &read));
  EXPECT_EQ(1234, read.cx);
  EXPECT_EQ(567, read.cy);
}

}  // namespace stand_in_controls_test
