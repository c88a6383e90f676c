// The store's own reading of a page set's slots, for its readers (the views)
// that must not move the read selection of FdmSelectPage. Failures throw
// fdm::Failure.
#pragma once

#include <cstdint>
#include <vector>

#include "bwfdm/FdmTypes.h"

namespace fdm {

int PageFigureCount(const FDMPAGESET& pageSet, int page);
std::vector<uint8_t> ReadPageRecord(const FDMPAGESET& pageSet, int page, int n);

}  // namespace fdm
