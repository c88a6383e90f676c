// The store options a client sets on its store handle.
#include <gtest/gtest.h>

#include "bwfdm/FdmError.h"
#include "bwfdm/FdmOptions.h"
#include "bwfdm/FdmStore.h"

namespace {

TEST(FdmOptions, EachHandleKeepsItsOwnOptionsAndAnswersTheOldValue) {
  HFDM first = FdmCreateStore();
  HFDM second = FdmCreateStore();
  EXPECT_EQ(FdmGetStoreOption(first, 1), 0);
  // The setter answers the value it replaces, so this 0 is the old value, and the next call
  // answers the 1 stored here.
  EXPECT_EQ(FdmSetStoreOption(first, 1, 1), 0);
  EXPECT_EQ(FdmSetStoreOption(first, 1, 7), 1);
  EXPECT_EQ(FdmGetStoreOption(first, 1), 7);
  EXPECT_EQ(FdmGetStoreOption(second, 1), 0);
  EXPECT_EQ(FdmSetStoreOption(first, FDM_OPTION_COUNT - 1, 3), 0);
  EXPECT_EQ(FdmGetStoreOption(first, FDM_OPTION_COUNT - 1), 3);
  FdmDestroyStore(second);
  FdmDestroyStore(first);
}

TEST(FdmOptions, AnOptionOutsideTheRangeIsRefused) {
  HFDM store = FdmCreateStore();
  // The nearest values outside either end; the test above sets FDM_OPTION_COUNT - 1 successfully.
  for (int option : {-1, FDM_OPTION_COUNT}) {
    SCOPED_TRACE(option);
    // A first successful set also answers 0, so only the error code below shows the refusal.
    EXPECT_EQ(FdmSetStoreOption(store, option, 5), 0);
    EXPECT_EQ(FdmGetLastError(store), FDM_ERROR_BAD_ARGUMENT);
    EXPECT_EQ(FdmGetStoreOption(store, option), 0);
  }
  // Without a handle there is no store to ask for an error, so only the 0 is checked.
  EXPECT_EQ(FdmSetStoreOption(nullptr, 1, 5), 0);
  EXPECT_EQ(FdmGetStoreOption(nullptr, 1), 0);
  FdmDestroyStore(store);
}

}  // namespace
