// The store's index of a page set: per slot, where each figure's entry lies
// in the entry block and each figure's bounds, with the slot table's counts
// and flags. It is read from the page set's four blocks and kept beside them,
// never in them, so the blocks stay exactly what the records, the component
// and its transactions see (the layout is in bwfdm/FdmStore.h). The stamps
// of the blocks it was read from tell whether it still describes them: a
// content changed by anyone else (a transaction's roll back above all) is
// read again on the next call that needs it.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "FdmRecord.h"
#include "bwfdm/FdmError.h"
#include "bwfdm/FdmTypes.h"

namespace fdm {

// The blocks of a page set and their layouts.
constexpr int kSlotTableBlock = 0;
constexpr int kEntryBlock = 1;
constexpr int kHeadBlock = 3;
constexpr uint32_t kPageSetMagic = 0x314D4446;  // "FDM1"
constexpr uint32_t kPageSetHeadBytes = 8;
constexpr uint32_t kReservedAt = 4;
constexpr uint32_t kSlotTableHead = 4;
constexpr uint32_t kSlotBytes = 12;
constexpr uint32_t kSlotBytesAt = 4;
constexpr uint32_t kSlotFlagsAt = 8;
constexpr uint32_t kEntryHead = 8;
constexpr uint32_t kEntryMarkAt = 4;

inline uint32_t EntryBytes(uint32_t recordLength) {
  return kEntryHead + ((recordLength + 3) & ~3u);
}
inline uint32_t SlotAt(int page) {
  return kSlotTableHead + kSlotBytes * static_cast<uint32_t>(page);
}

// A text frame's data area in the page set's text block (bwfdm/FdmStore.h).
// A figure names one for a kind-22 frame whose text lies there, and a
// composite one for each such frame among its members (nested ones too).
struct TextArea {
  uint32_t at = 0;
  uint32_t length = 0;  // 0: the figure names none
  uint32_t field = 0;   // where the frame's place field lies in the record
};
// The areas a stored record of length bytes names: its own when it is a
// kind-22 frame whose text lies in the text block, its members' when it is
// a composite. Fields that leave the record's length are not followed.
std::vector<TextArea> TextAreasIn(const uint8_t* record, uint32_t length);
// The same with the members a copy holds (FDM_TEXT_HELD) among them.
std::vector<TextArea> HeldAndNamedAreasIn(const uint8_t* record, uint32_t length);

// Bounds not worked out yet: a rectangle of no bounds (left > right) whose
// bottom is 1, where a record that gives none has 0.
inline FDMRECT UnknownBounds() {
  return {std::numeric_limits<int32_t>::max(), 0, std::numeric_limits<int32_t>::min(), 1};
}
inline bool BoundsKnown(const FDMRECT& b) { return b.left <= b.right || b.bottom != 1; }

struct IndexedFigure {
  uint32_t offset = 0;  // of the figure's entry, from its slot's first entry
  // The bounds FdmGetFigureBounds gives with flag 0, worked out from the
  // stored record when first asked: a load stores many figures whose
  // bounds nobody asks for before they are copied on. left > right when
  // the record gives none; top then holds the store's error for it. The
  // entry stays as small as it was before the bounds waited (an index holds
  // one per figure), so their state lives in the rectangle itself.
  FDMRECT bounds = UnknownBounds();
  std::vector<TextArea> texts;  // empty for most figures: no allocation
};

struct IndexedSlot {
  std::vector<IndexedFigure> figures;
  uint32_t start = 0;  // offset of the slot's first entry in the entry block
  uint32_t bytes = 0;
  uint16_t flags = 0;
};

// The blocks whose stamps the index is checked against.
constexpr std::array<int, 3> kIndexedBlocks = {kHeadBlock, kSlotTableBlock, kEntryBlock};

using BlockStamps = std::array<uint64_t, kIndexedBlocks.size()>;

struct PageIndex {
  FDMPAGESET set{};
  uint32_t reserved = 0;
  std::vector<IndexedSlot> slots;  // slot 0 to the slot count
  BlockStamps stamps{};            // all 0 while the index is out of date
  BlockStamps changed{};           // the stamps the store's change under way leaves

  int SlotCount() const { return static_cast<int>(slots.size()) - 1; }
  uint32_t EntryBlockBytes() const { return slots.back().start + slots.back().bytes; }
};

// A slot from 0 to the slot count; FDM_ERROR_NO_FIGURE for another. Inline:
// every read by index passes here.
inline const IndexedSlot& IndexedPage(const PageIndex& index, int page) {
  if (page < 0 || page > index.SlotCount()) Fail(FDM_ERROR_NO_FIGURE);
  return index.slots[static_cast<size_t>(page)];
}
// The slot of figure n; FDM_ERROR_NO_FIGURE unless the figure is in it.
inline const IndexedSlot& IndexedFigureSlot(const PageIndex& index, int page, int n) {
  const IndexedSlot& slot = IndexedPage(index, page);
  if (n < 0 || static_cast<size_t>(n) >= slot.figures.size()) Fail(FDM_ERROR_NO_FIGURE);
  return slot;
}

// A block's content locked for reading and writing in place for the
// lifetime of the object.
class BlockLock {
 public:
  explicit BlockLock(uint32_t block);
  // Takes over a lock already made of the block.
  BlockLock(uint32_t block, void* locked);
  ~BlockLock();
  BlockLock(const BlockLock&) = delete;
  BlockLock& operator=(const BlockLock&) = delete;
  uint8_t* data() const { return data_; }

 private:
  uint32_t block_;
  uint8_t* data_;
};

inline bool SameSet(const FDMPAGESET& a, const FDMPAGESET& b) {
  return a.blocks[0] == b.blocks[0] && a.blocks[1] == b.blocks[1] && a.blocks[2] == b.blocks[2] &&
         a.blocks[3] == b.blocks[3];
}

// Whether a record's own fields give exactly the length its entry holds, so
// that walking it by them stays within the entry (bytes written through a
// lock of the entry block are not checked as they are written).
bool WholeInEntry(const uint8_t* record, uint32_t length);

// The bounds entry of a record that gives none, for the error code.
FDMRECT NoBounds(int32_t code);
inline bool HasBounds(const FDMRECT& b) { return b.left <= b.right; }
// The index entry bounds of a record that holds the fields its own length
// names.
FDMRECT IndexBounds(const uint8_t* record);
// The bounds of a record as the entry block holds it: one whose own length
// disagrees with its entry's, or that fails the record check, gives none.
FDMRECT StoredBounds(const uint8_t* record, uint32_t length);

// The calling thread's index of the page set, read again from its blocks
// when they changed since it was last brought up to date. Fails as the store's calls on a page
// set do: with the memory library's code for a bad handle,
// FDM_ERROR_BAD_ARGUMENT for blocks that hold no page set, and
// FDM_ERROR_BAD_RECORD for entries that do not tile their slots.
PageIndex& CurrentIndex(const FDMPAGESET& set);
// The store's own changes of a page set's blocks. The index is out of date
// from the beginning of a change, so that a change that fails half way
// leaves an index that is read again; each change of a block the store
// makes adds one to the block's stamp, and at the end the index takes the
// stamps its changes leave.
void BeginChange(PageIndex& index);
void CountChange(PageIndex& index, int block);
void EndChange(PageIndex& index);
// CurrentIndex, with the entry block locked into `entries` by the same call
// of the memory library that reads the blocks' stamps.
PageIndex& LockedIndex(const FDMPAGESET& set, std::optional<BlockLock>& entries);
// Forgets the index (before the page set's blocks are freed).
void ForgetIndex(const FDMPAGESET& set);

// A failed call of the memory library leaves that library's own code.
[[noreturn]] void FailBlock();

}  // namespace fdm
