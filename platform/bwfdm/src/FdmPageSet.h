// One page set's figures: read through the store's index of it, changed in
// its blocks with the index brought up to date in the same call. Each call
// touches the blocks a constant number of times: a read locks the entry
// block once, in the call that checks the index; an edit moves the entries
// behind it at most once.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "FdmPageIndex.h"
#include "bwfdm/FdmTypes.h"

namespace fdm {

// The page set's block of text areas (bwfdm/FdmStore.h).
constexpr int kTextBlock = 2;

class PageSet;

// A record on its way into the store, its text areas placed (a frame's
// own, a composite's members'): a frame asking for a new area (place -2)
// gets 72 zero bytes at the text block's end; a frame naming an area gets a
// copy of it, unless it is an area of the figure it replaces (kept); an
// area no stored frame of the page set names (one given back with its
// frame, or of another page set) fails with FDM_ERROR_BAD_RECORD. Without
// Keep() the appended areas are taken off again.
class PlacedRecord {
 public:
  // kept: the areas of the figure replaced (none for an insertion);
  // placed: the areas given to the records stored before this one in the
  // same call, which count as named by stored frames.
  PlacedRecord(const PageSet& set, const void* record, std::span<const TextArea> kept,
               std::span<const TextArea> placed = {});
  ~PlacedRecord();
  PlacedRecord(const PlacedRecord&) = delete;
  PlacedRecord& operator=(const PlacedRecord&) = delete;
  const uint8_t* data() const { return own_.empty() ? given_ : own_.data(); }
  uint32_t size() const { return size_; }
  void Keep() { appended_ = 0; }

 private:
  uint32_t AppendArea(const uint8_t* data, uint32_t length);

  uint32_t textBlock_;
  const uint8_t* given_;
  std::vector<uint8_t> own_;
  uint32_t size_ = 0;
  uint32_t appended_ = 0;  // bytes appended to the text block, at its end
};

// What an entry's head and its record's first bytes say.
struct EntryHead {
  uint32_t length = 0;
  int kind = 0;
  int mark = 0;
  uint8_t plane = 0;
};

// Reads of a page set with its entry block locked for the reader's lifetime.
class PageReader {
 public:
  // Fails with FDM_ERROR_BAD_ARGUMENT for a null page set, else as
  // CurrentIndex does.
  explicit PageReader(const FDMPAGESET* pageSet);

  const IndexedSlot& Slot(int page) const { return IndexedPage(*index_, page); }
  // A copy of the record; FDM_ERROR_BAD_RECORD when its own fields do not
  // give its entry's length.
  std::vector<uint8_t> ReadRecord(int page, int n) const;
  // Copies the record's first bytes, at most limit, into buffer and gives
  // their count; FDM_ERROR_TOO_LARGE when they pass size.
  uint32_t ReadRecordInto(int page, int n, uint8_t* buffer, uint32_t size, uint32_t limit) const;
  EntryHead ReadHead(int page, int n) const;
  int Mark(int page, int n) const;
  // Record n of the slot in the locked block, and its length.
  const uint8_t* Record(int page, int n, uint32_t* length) const;
  // The slot's entries in the locked block, from its first.
  const uint8_t* Entries(int page) const;
  // The index's bounds of figure n, worked out now when not yet known.
  const FDMRECT& Bounds(int page, int n) const;

 private:
  std::optional<BlockLock> entries_;
  PageIndex* index_;
};

class PageSet {
 public:
  // Fails as PageReader does.
  explicit PageSet(const FDMPAGESET* pageSet);

  int SlotCount() const { return index_->SlotCount(); }
  uint32_t Reserved() const { return index_->reserved; }
  const IndexedSlot& Slot(int page) const { return IndexedPage(*index_, page); }
  int FigureCount(int page) const { return static_cast<int>(Slot(page).figures.size()); }
  uint32_t EntryBlock() const { return index_->set.blocks[kEntryBlock]; }

  void SetMark(int page, int n, int mark);
  // A checked record of its whole length: inserted before figure n (n may
  // be the count) without a mark, or put in figure n's place keeping its
  // mark.
  void Insert(int page, int n, const uint8_t* record, uint32_t length);
  void Replace(int page, int n, const uint8_t* record, uint32_t length);
  void Delete(int page, int n);
  // Deletes the figures of an ascending list of figure numbers of the slot.
  void DeleteList(int page, const int32_t* numbers, int count);
  void Clear(int page);
  // Replaces the figures of a slot by copies of a slot of source (which may
  // be this page set), marks included.
  void CopySlot(int page, const PageSet& source, int sourcePage);
  // Appends copies of the figures of a slot of source (which may be this
  // page set, and this slot) to a slot, marks included.
  void AppendSlot(int page, const PageSet& source, int sourcePage);
  // Appends entries of the entry block's layout, checked by the caller, to
  // a slot; figures describes them, offsets from the first.
  void AppendEntries(int page, const uint8_t* entries, uint32_t bytes,
                     const std::vector<IndexedFigure>& figures);
  // Inserts an empty slot before slot page (page may be the slot count + 1,
  // appending one), respectively removes slot page with its figures; the
  // slots behind move by one and the slot count follows. Slot 0 is neither
  // inserted before nor removed.
  void InsertSlot(int page);
  void RemoveSlot(int page);
  // Sets (value non-zero) or clears the mask bits of the flags of slots
  // first to last.
  void SetFlags(int first, int last, int value, int mask);

  // The text areas of the frames of a slot from figure first to the slot's
  // end, respectively of the listed figures (FdmTextAreas.cpp).
  std::vector<TextArea> TextAreas(int page, size_t first) const;
  std::vector<TextArea> TextAreasOf(int page, const int32_t* numbers, int count) const;
  // Takes the areas (of figures no longer stored) out of the text block and
  // moves the areas of the stored frames behind them up.
  void FreeTextAreas(std::vector<TextArea> areas);
  // Gives each frame of a slot from figure first on a copy of the area it
  // names in the text block of source, appended to this page set's.
  void CopyTextAreas(int page, size_t first, const PageSet& source);
  uint32_t TextBlock() const { return index_->set.blocks[kTextBlock]; }
  // Whether a stored frame of the page set names exactly this area.
  bool NamesTextArea(const TextArea& area) const;

 private:
  // A slot to change; FDM_ERROR_NO_FIGURE for one the page set lacks.
  IndexedSlot& Changed(int page);
  // Puts `inserted` bytes of entries in place of the `removed` bytes at `at`
  // of the slot, in one move of what lies behind; fails with
  // FDM_ERROR_BLOCK_MEMORY before anything changes when the entry block
  // would pass the memory library's limit. Begins the store's change of the
  // blocks.
  void SpliceEntries(int page, uint32_t at, uint32_t removed, const uint8_t* data,
                     uint32_t inserted);
  // Moves the starts of the slots behind page by delta bytes and the slot's
  // own byte count with them.
  void Resize(int page, int64_t delta);
  // Replaces `removed` slot records at slot page of the slot table by
  // `inserted` zeroed ones and writes the new slot count.
  void SpliceSlotTable(int page, uint32_t removed, uint32_t inserted);
  // Writes the slot table's records of slots first to last from the index.
  void WriteSlots(int first, int last);

  PageIndex* index_;
};

}  // namespace fdm
