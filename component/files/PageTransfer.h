// The page transfer of a load: the used pages of the loaded data and of the
// target, and the range of pages a load takes by its transfer kind; then
// the loaded pages moved into the target.
//
// Pages are numbered in one index space: background pages 1 to 8, normal
// page n as n + 8 (9 to 107). A page set has slot 0 (reference figures),
// its background slots, then its normal slots.
//
// Not built yet: waits for the reference-figure merge by name, the
// post-processing of loaded figures (planes, offsets, OLE items, older
// records) and the page insertion of page inserts (CheckTargetRange).
#pragma once

#include <cstdint>

#include "shared/PageSetRecord.h"

struct DocumentFileContext;

namespace page_transfer {
inline constexpr int kBackgroundPages = 8;
inline constexpr int kNormalPages = 99;
inline constexpr int kLastSlot = 107;
inline constexpr int32_t kErrNoRange = 0x2020BE9;
inline constexpr int32_t kErrPageNotInFile = 0x2020CED;
inline constexpr int32_t kErrDocumentFull = 0x2020E05;
inline constexpr int32_t kErrCancelled = 0x2020CE9;
// Asked when the range is longer than the room at the input page.
inline constexpr int32_t kAskRangeCut = 0x2020CEE;
inline constexpr int32_t kButtonsRangeCut = 3;
}  // namespace page_transfer

// The used normal and background pages of a page set: the pages up to its
// last page of that kind holding a figure.
struct UsedPages {
  int normal = 0;
  int background = 0;
};
UsedPages CountUsedPages(const DocumentFileContext& context, const shared::PageSetRecord& set);

// Counts the loaded data's pages into the options and works out the range
// (DeriveRanges); 1, or raises the range errors (0x2020BE9, 0x2020CED,
// 0x2020E05, and 0x2020CE9 when the question about a cut range is
// declined).
int CountAndRange(DocumentFileContext& context, const shared::PageSetRecord& loaded);
void DeriveRanges(DocumentFileContext& context);

// Moves the loaded pages into the target: a whole document page for page,
// other kinds the range from the options' first to last page to the input
// page on (empty pages are not copied and take no target page). 1, or 0
// when the store refuses a figure.
int MergeLoadedPages(DocumentFileContext& context, const shared::PageSetRecord& loaded,
                     const shared::PageSetRecord& target);
