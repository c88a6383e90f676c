// The store's own reading of a page set's slots, for its readers (the views)
// that must not move the read selection of FdmSelectPage. Failures throw
// fdm::Failure.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "bwfdm/FdmTypes.h"

namespace fdm {

int PageFigureCount(const FDMPAGESET& pageSet, int page);
std::vector<uint8_t> ReadPageRecord(const FDMPAGESET& pageSet, int page, int n);
// The page set's last slot, and its background pages (slots 1 to that
// count, the reserved count the page set was made with).
int PageSlotCount(const FDMPAGESET& pageSet);
int BackgroundPageCount(const FDMPAGESET& pageSet);
// Picks figures of a slot by their bounds in the store's index and their
// record, read in place.
using PageRecordFilter = std::function<bool(const FDMRECT&, std::span<const uint8_t>)>;

// Hands each record of the slot (each one wanted lets through, when given)
// to visit in figure order, with its number, in one pass over the slot's
// entries.
void ForEachPageRecord(const FDMPAGESET& pageSet, int page,
                       const std::function<void(int, std::span<const uint8_t>)>& visit,
                       const PageRecordFilter& wanted = nullptr);

}  // namespace fdm
