// What the group, group-information, fill and point commands share in
// reading figures and telling their records apart.
#pragma once

#include <cstdint>
#include <vector>

#include "shared/PageSetRecord.h"

class CDravDoc;

namespace command_records {

// The page slot of the document's page set that holds the figures
// reference figures refer to.
inline constexpr int kReferredPage = 0;
// The attached-block flag bit that group information does not count.
inline constexpr uint16_t kKeptBlockBit = 0x10;

// Figure n of the page read whole (up to a composite's 28000 bytes) and cut
// to its size; false when the store refuses.
bool ReadWholeFigure(CDravDoc* document, const shared::PageSetRecord& pageSet, int page, int n,
                     std::vector<uint8_t>* out);
// Paste frames, embedded-frame links and image frames (kinds 13-15).
bool IsFrameKind(int kind);
// A special figure with parameters loses them (mode 0) and, when it is a
// lone child without further blocks, becomes that child: the cut commands
// cut it as the figure it is made of. Other records stay; false when the
// parameters cannot be dropped.
bool DropSpecialParameters(CDravDoc* document, std::vector<uint8_t>* record);
// A composite carrying group information: attached blocks other than the
// one the commands keep.
bool CarriesGroupInfo(const uint8_t* composite);
// Takes the texts a record's frame (or a composite's member frames) names
// in the page set's text block into the record, in the form a copy keeps:
// the record then owes nothing to the areas that go with the figure it was
// read from, and inserting it stores the texts with areas of their own.
// Other records stay as they are. False when a text cannot be read whole.
bool HoldTexts(const shared::PageSetRecord& pageSet, std::vector<uint8_t>* record);

}  // namespace command_records
