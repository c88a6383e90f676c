/*
 * Reads and writes a store's integer options by number. An unknown number is an error when setting
 * but reads as 0, as does a null store; setting returns the value replaced.
 */
#include "bwfdm/FdmOptions.h"

#include "FdmStoreState.h"

namespace {

bool KnownOption(int option) { return option >= 0 && option < FDM_OPTION_COUNT; }

}  // namespace

int32_t FdmSetStoreOption(HFDM store, int option, int32_t value) {
  return fdm::Guarded(store, int32_t{0}, [&] {
    if (!KnownOption(option)) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    const int32_t old = store->options[static_cast<size_t>(option)];
    store->options[static_cast<size_t>(option)] = value;
    return old;
  });
}

int32_t FdmGetStoreOption(HFDM store, int option) {
  if (!store || !KnownOption(option)) return 0;
  return store->options[static_cast<size_t>(option)];
}
