// The state a store handle keeps: its last error and its page selections.
#pragma once

#include <array>
#include <cstdint>
#include <new>

#include "FdmRecord.h"
#include "FdmViewTable.h"
#include "bwfdm/FdmError.h"
#include "bwfdm/FdmOptions.h"
#include "bwfdm/FdmTypes.h"

struct FdmStore {
  struct Selection {
    bool valid = false;
    FDMPAGESET pageSet{};
    int page = 0;
  };
  int32_t lastError = FDM_ERROR_NONE;
  Selection read;
  Selection edit;
  std::array<int32_t, FDM_OPTION_COUNT> options{};
  fdm::ViewTable views;
};

namespace fdm {

// Runs body, turning a Failure into the store's last error and the failure
// result.
template <typename Result, typename Body>
Result Guarded(HFDM store, Result failure, Body body) {
  if (!store) return failure;
  try {
    return body();
  } catch (const Failure& f) {
    store->lastError = f.code;
    return failure;
  } catch (const std::bad_alloc&) {
    store->lastError = FDM_ERROR_NO_MEMORY;
    return failure;
  }
}

}  // namespace fdm
