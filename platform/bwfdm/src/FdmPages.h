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
// Whether visiting a record may reach code outside the store (a drawing
// callback), which may change the page set.
using CallsOutTest = std::function<bool(std::span<const uint8_t>)>;

// Hands each record of the slot (each one wanted lets through, when given)
// to visit in figure order, with its number. Records are visited where the
// store keeps them while no visit can change the page set; from the first
// record that callsOut names on, the rest are copied out and the page set
// let go before they are visited. Every entry of the slot is checked before
// the first visit: a slot holding an entry the store cannot walk is not
// visited at all.
void ForEachPageRecord(const FDMPAGESET& pageSet, int page,
                       const std::function<void(int, std::span<const uint8_t>)>& visit,
                       const PageRecordFilter& wanted = nullptr,
                       const CallsOutTest& callsOut = nullptr);

}  // namespace fdm
