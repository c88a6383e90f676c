#include "bwfdm/FdmStore.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "FdmPages.h"
#include "FdmStoreState.h"
#include "bwfdm/FdmGeometry.h"
#include "bwmisc32/MiscBlock.h"
#include "bwmisc32/MiscError.h"

namespace fdm {
namespace {

constexpr int kSlotTableBlock = 0;
constexpr int kEntryBlock = 1;
constexpr int kHeadBlock = 3;
constexpr uint32_t kPageSetMagic = 0x314D4446;  // "FDM1"
constexpr uint32_t kSlotTableHead = 4;
constexpr uint32_t kSlotBytes = 12;
constexpr uint32_t kEntryHead = 8;
constexpr int kEntryMarkAt = 4;

uint32_t Padded(uint32_t n) { return (n + 3) & ~3u; }

// A failed block call leaves the memory library's own code.
[[noreturn]] void FailBlock() {
  int32_t code = MiscGetLastError();
  Fail(code != 0 ? code : FDM_ERROR_BAD_ARGUMENT);
}

void Read(uint32_t block, uint32_t offset, void* out, uint32_t count) {
  if (MiscBlockRead(block, offset, count, out) != count) FailBlock();
}
void Overwrite(uint32_t block, uint32_t offset, const void* data, uint32_t count) {
  if (MiscBlockOverwrite(block, offset, count, data) != count) FailBlock();
}
void Insert(uint32_t block, uint32_t offset, const void* data, uint32_t count) {
  if (count != 0 && MiscBlockInsert(block, offset, count, data) != count) FailBlock();
}
void Delete(uint32_t block, uint32_t offset, uint32_t count) {
  if (count != 0 && MiscBlockDelete(block, offset, count) != count) FailBlock();
}
uint32_t ReadU32(uint32_t block, uint32_t offset) {
  uint8_t bytes[4];
  Read(block, offset, bytes, 4);
  return ReadU32LE(bytes);
}

struct Slot {
  uint32_t figures;
  uint32_t bytes;
  uint16_t flags;
};

// One page set's data as kept in its blocks.
class PageSet {
 public:
  explicit PageSet(const FDMPAGESET* pageSet) {
    if (!pageSet) Fail(FDM_ERROR_BAD_ARGUMENT);
    set_ = *pageSet;
    if (ReadU32(set_.blocks[kHeadBlock], 0) != kPageSetMagic) Fail(FDM_ERROR_BAD_ARGUMENT);
  }

  int SlotCount() const { return static_cast<int>(ReadU32(Table(), 0)); }

  void CheckPage(int page) const {
    if (page < 0 || page > SlotCount()) Fail(FDM_ERROR_NO_FIGURE);
  }

  Slot GetSlot(int page) const {
    CheckPage(page);
    uint8_t bytes[kSlotBytes];
    Read(Table(), SlotAt(page), bytes, kSlotBytes);
    return {ReadU32LE(bytes), ReadU32LE(bytes + 4), ReadU16LE(bytes + 8)};
  }

  void PutSlot(int page, const Slot& slot) const {
    uint8_t bytes[kSlotBytes] = {};
    PutU32LE(bytes, slot.figures);
    PutU32LE(bytes + 4, slot.bytes);
    PutU16LE(bytes + 8, slot.flags);
    Overwrite(Table(), SlotAt(page), bytes, kSlotBytes);
  }

  // Offset of figure n's entry in the entry block (n may equal the count:
  // the end of the slot's entries).
  uint32_t EntryAt(int page, int n) const {
    Slot slot = GetSlot(page);
    if (n < 0 || static_cast<uint32_t>(n) > slot.figures) Fail(FDM_ERROR_NO_FIGURE);
    uint32_t offset = SlotStart(page);
    // The end of the slot (where appending inserts) needs no walk.
    if (static_cast<uint32_t>(n) == slot.figures) return offset + slot.bytes;
    for (int i = 0; i < n; ++i) offset += kEntryHead + Padded(ReadU32(Entries(), offset));
    return offset;
  }

  // The slot's entries read at once, visited in order.
  void ForEachRecord(int page,
                     const std::function<void(int, std::span<const uint8_t>)>& visit) const {
    Slot slot = GetSlot(page);
    std::vector<uint8_t> entries(slot.bytes);
    Read(Entries(), SlotStart(page), entries.data(), slot.bytes);
    uint32_t at = 0;
    for (uint32_t i = 0; i < slot.figures; ++i) {
      if (entries.size() - at < kEntryHead) Fail(FDM_ERROR_BAD_RECORD);
      uint32_t length = ReadU32LE(entries.data() + at);
      if (length > entries.size() - at - kEntryHead) Fail(FDM_ERROR_BAD_RECORD);
      visit(static_cast<int>(i),
            std::span<const uint8_t>(entries.data() + at + kEntryHead, length));
      at += kEntryHead + Padded(length);
    }
  }

  void CheckFigure(int page, int n) const {
    if (n < 0 || static_cast<uint32_t>(n) >= GetSlot(page).figures) Fail(FDM_ERROR_NO_FIGURE);
  }

  uint32_t RecordLength(int page, int n) const {
    CheckFigure(page, n);
    return ReadU32(Entries(), EntryAt(page, n));
  }

  std::vector<uint8_t> ReadRecord(int page, int n) const {
    CheckFigure(page, n);
    uint32_t at = EntryAt(page, n);
    std::vector<uint8_t> record(ReadU32(Entries(), at));
    Read(Entries(), at + kEntryHead, record.data(), static_cast<uint32_t>(record.size()));
    return record;
  }

  int Mark(int page, int n) const {
    CheckFigure(page, n);
    uint8_t head[kEntryHead];
    Read(Entries(), EntryAt(page, n), head, kEntryHead);
    return head[kEntryMarkAt];
  }

  void SetMark(int page, int n, int mark) const {
    CheckFigure(page, n);
    uint8_t value = mark ? 1 : 0;
    Overwrite(Entries(), EntryAt(page, n) + kEntryMarkAt, &value, 1);
  }

  void InsertRecord(int page, int n, const uint8_t* record, uint32_t length, int mark) const {
    Slot slot = GetSlot(page);
    uint32_t at = EntryAt(page, n);
    std::vector<uint8_t> entry(kEntryHead + Padded(length), 0);
    PutU32LE(entry.data(), length);
    entry[kEntryMarkAt] = mark ? 1 : 0;
    std::memcpy(entry.data() + kEntryHead, record, length);
    Insert(Entries(), at, entry.data(), static_cast<uint32_t>(entry.size()));
    slot.figures += 1;
    slot.bytes += static_cast<uint32_t>(entry.size());
    PutSlot(page, slot);
  }

  void DeleteRecord(int page, int n) const {
    Slot slot = GetSlot(page);
    CheckFigure(page, n);
    uint32_t at = EntryAt(page, n);
    uint32_t size = kEntryHead + Padded(ReadU32(Entries(), at));
    Delete(Entries(), at, size);
    slot.figures -= 1;
    slot.bytes -= size;
    PutSlot(page, slot);
  }

  void Clear(int page) const {
    Slot slot = GetSlot(page);
    Delete(Entries(), EntryAt(page, 0), slot.bytes);
    slot.figures = 0;
    slot.bytes = 0;
    PutSlot(page, slot);
  }

  uint32_t Reserved() const { return ReadU32(set_.blocks[kHeadBlock], 4); }

 private:
  uint32_t SlotStart(int page) const {
    uint32_t offset = 0;
    for (int p = 0; p < page; ++p) offset += GetSlot(p).bytes;
    return offset;
  }
  uint32_t Table() const { return set_.blocks[kSlotTableBlock]; }
  uint32_t Entries() const { return set_.blocks[kEntryBlock]; }
  static uint32_t SlotAt(int page) { return kSlotTableHead + kSlotBytes * page; }

  FDMPAGESET set_;
};

bool SameSet(const FDMPAGESET& a, const FDMPAGESET& b) {
  return std::equal(std::begin(a.blocks), std::end(a.blocks), std::begin(b.blocks));
}

PageSet Selected(const FdmStore::Selection& selection) {
  if (!selection.valid) Fail(FDM_ERROR_NO_FIGURE);
  return PageSet(&selection.pageSet);
}

// Checks a record that is about to be stored and gives its whole size.
uint32_t CheckedSize(const void* record) { return WholeSize(CheckedRecord(record)); }

int Select(HFDM store, FdmStore::Selection& selection, const FDMPAGESET* pageSet, int page) {
  return Guarded(store, 0, [&] {
    PageSet(pageSet).CheckPage(page);
    selection = {true, *pageSet, page};
    return 1;
  });
}

}  // namespace

int PageFigureCount(const FDMPAGESET& pageSet, int page) {
  return static_cast<int>(PageSet(&pageSet).GetSlot(page).figures);
}

std::vector<uint8_t> ReadPageRecord(const FDMPAGESET& pageSet, int page, int n) {
  return PageSet(&pageSet).ReadRecord(page, n);
}

int PageSlotCount(const FDMPAGESET& pageSet) { return PageSet(&pageSet).SlotCount(); }

int BackgroundPageCount(const FDMPAGESET& pageSet) {
  return static_cast<int>(PageSet(&pageSet).Reserved());
}

void ForEachPageRecord(const FDMPAGESET& pageSet, int page,
                       const std::function<void(int, std::span<const uint8_t>)>& visit) {
  PageSet(&pageSet).ForEachRecord(page, visit);
}

}  // namespace fdm

using fdm::Guarded;
using fdm::PageSet;

int32_t FdmGetLastError(HFDM store) { return store ? store->lastError : FDM_ERROR_BAD_ARGUMENT; }

HFDM FdmCreateStore() { return new FdmStore(); }
void FdmDestroyStore(HFDM store) { delete store; }

int FdmCreatePageSet(HFDM store, FDMPAGESET* pageSet, int slotCount, int reserved) {
  return Guarded(store, 0, [&] {
    if (!pageSet || slotCount < 1) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    FDMPAGESET made{};
    auto freeMade = [&] {
      for (uint32_t block : made.blocks) {
        if (block) MiscBlockFree(block);
      }
    };
    for (uint32_t& block : made.blocks) {
      block = MiscBlockCreate(0, 1);
      if (!block) {
        int32_t code = MiscGetLastError();
        freeMade();
        fdm::Fail(code);
      }
    }
    uint8_t head[8];
    fdm::PutU32LE(head, fdm::kPageSetMagic);
    fdm::PutU32LE(head + 4, static_cast<uint32_t>(reserved));
    std::vector<uint8_t> table(
        fdm::kSlotTableHead + fdm::kSlotBytes * (static_cast<size_t>(slotCount) + 1), 0);
    fdm::PutU32LE(table.data(), static_cast<uint32_t>(slotCount));
    try {
      fdm::Insert(made.blocks[fdm::kHeadBlock], 0, head, sizeof head);
      fdm::Insert(made.blocks[fdm::kSlotTableBlock], 0, table.data(),
                  static_cast<uint32_t>(table.size()));
    } catch (const fdm::Failure&) {
      freeMade();
      throw;
    }
    *pageSet = made;
    return 1;
  });
}

int FdmRefreshPageInfo(HFDM store, const FDMPAGESET* pageSet) {
  return Guarded(store, 0, [&] {
    if (!pageSet) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    for (FdmStore::Selection* s : {&store->read, &store->edit}) {
      if (s->valid && fdm::SameSet(s->pageSet, *pageSet)) *s = {};
    }
    return 1;
  });
}

int FdmGetPageCount(HFDM store, const FDMPAGESET* pageSet, int* slotCount, int* reserved) {
  return Guarded(store, 0, [&] {
    PageSet set(pageSet);
    if (slotCount) *slotCount = set.SlotCount();
    if (reserved) *reserved = static_cast<int>(set.Reserved());
    return 1;
  });
}

int FdmSelectPage(HFDM store, const FDMPAGESET* pageSet, int page) {
  return store ? fdm::Select(store, store->read, pageSet, page) : 0;
}

int FdmSelectEditPage(HFDM store, const FDMPAGESET* pageSet, int page) {
  return store ? fdm::Select(store, store->edit, pageSet, page) : 0;
}

int FdmGetFigureCount(HFDM store, const FDMPAGESET* pageSet, int page) {
  return Guarded(store, -1,
                 [&] { return static_cast<int>(PageSet(pageSet).GetSlot(page).figures); });
}

int FdmIsPageEmpty(HFDM store, const FDMPAGESET* pageSet) {
  return Guarded(store, 0, [&] {
    PageSet set(pageSet);
    for (int page = 0; page <= set.SlotCount(); ++page) {
      if (set.GetSlot(page).figures != 0) return 0;
    }
    return 1;
  });
}

int FdmGetFigureInfo(HFDM store, const FDMPAGESET* pageSet, int page, int n, int* kind, int* size) {
  return Guarded(store, 0, [&] {
    PageSet set(pageSet);
    if (n < 0 || static_cast<uint32_t>(n) >= set.GetSlot(page).figures) {
      if (kind) *kind = 0;
      if (size) *size = 0;
      return 1;
    }
    std::vector<uint8_t> record = set.ReadRecord(page, n);
    if (kind) *kind = fdm::KindOf(record.data());
    if (size) *size = static_cast<int>(record.size());
    return 1;
  });
}

int FdmReadFigure(HFDM store, int n, void* buffer, int size, int partMask) {
  return Guarded(store, 0, [&] {
    if (!buffer || size < 0) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    const FdmStore::Selection& read = store->read;
    std::vector<uint8_t> record = fdm::Selected(read).ReadRecord(read.page, n);
    size_t wanted = record.size();
    if (partMask == FDM_PART_HEAD) {
      wanted = std::min<size_t>(wanted, FDM_HEAD_BYTES);
    } else if (!(partMask & FDM_PART_RECORD)) {
      fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    }
    if (wanted > static_cast<size_t>(size)) fdm::Fail(FDM_ERROR_TOO_LARGE);
    std::memcpy(buffer, record.data(), wanted);
    return static_cast<int>(wanted);
  });
}

int FdmReadFigurePart(HFDM store, int n, int part, void* buffer, int size, int* length) {
  return Guarded(store, 0, [&] {
    const FdmStore::Selection& read = store->read;
    std::vector<uint8_t> record = fdm::Selected(read).ReadRecord(read.page, n);
    int got = FdmGetFigureData(store, record.data(), part, buffer, size);
    if (length) *length = got;
    return got > 0 ? 1 : 0;
  });
}

int FdmReadFigureHeader(HFDM store, int n, void* info) {
  return Guarded(store, 0, [&] {
    if (!info) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    const FdmStore::Selection& read = store->read;
    PageSet set = fdm::Selected(read);
    std::vector<uint8_t> record = set.ReadRecord(read.page, n);
    uint8_t bounds[FDM_BOUNDS_BYTES] = {};
    if (!FdmGetFigureBounds(store, record.data(), bounds, 0)) fdm::Fail(store->lastError);
    auto* out = static_cast<uint8_t*>(info);
    std::memcpy(out, bounds, FDM_BOUNDS_BYTES);
    fdm::PutU32LE(out, static_cast<uint32_t>(record.size()));
    out[4] = static_cast<uint8_t>(fdm::KindOf(record.data()));
    out[5] = FDM_INFO_PRESENT | (set.Mark(read.page, n) ? FDM_INFO_MARKED : 0);
    fdm::PutU16LE(out + 22, record[fdm::kPlaneAt]);
    return 1;
  });
}

int FdmGetFigureMark(HFDM store, int n) {
  return Guarded(store, -1, [&] { return fdm::Selected(store->read).Mark(store->read.page, n); });
}

int FdmSetFigureMark(HFDM store, int n, int mark) {
  return Guarded(store, 0, [&] {
    fdm::Selected(store->edit).SetMark(store->edit.page, n, mark);
    return 1;
  });
}

int FdmReplaceFigure(HFDM store, int n, const void* record) {
  return Guarded(store, 0, [&] {
    uint32_t size = fdm::CheckedSize(record);
    const FdmStore::Selection& edit = store->edit;
    PageSet set = fdm::Selected(edit);
    int mark = set.Mark(edit.page, n);
    // The new record goes in first, so a failed insert leaves the old one.
    set.InsertRecord(edit.page, n, static_cast<const uint8_t*>(record), size, mark);
    set.DeleteRecord(edit.page, n + 1);
    return 1;
  });
}

int FdmInsertFigure(HFDM store, int n, const void* record) {
  return Guarded(store, 0, [&] {
    uint32_t size = fdm::CheckedSize(record);
    const FdmStore::Selection& edit = store->edit;
    fdm::Selected(edit).InsertRecord(edit.page, n, static_cast<const uint8_t*>(record), size, 0);
    return 1;
  });
}

int FdmAppendFigure(HFDM store, const void* record) {
  return Guarded(store, 0, [&] {
    const FdmStore::Selection& edit = store->edit;
    int count = static_cast<int>(fdm::Selected(edit).GetSlot(edit.page).figures);
    if (!FdmInsertFigure(store, count, record)) fdm::Fail(store->lastError);
    return 1;
  });
}

int FdmDeleteFigure(HFDM store, int n) {
  return Guarded(store, 0, [&] {
    fdm::Selected(store->edit).DeleteRecord(store->edit.page, n);
    return 1;
  });
}

int FdmDeleteFigureList(HFDM store, int count, const int32_t* numbers) {
  return Guarded(store, 0, [&] {
    if (count < 0 || (count > 0 && !numbers)) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    const FdmStore::Selection& edit = store->edit;
    PageSet set = fdm::Selected(edit);
    int figures = static_cast<int>(set.GetSlot(edit.page).figures);
    for (int i = 0; i < count; ++i) {
      bool ascending = i == 0 || numbers[i] > numbers[i - 1];
      if (!ascending || numbers[i] < 0 || numbers[i] >= figures) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    }
    for (int i = count - 1; i >= 0; --i) set.DeleteRecord(edit.page, numbers[i]);
    return 1;
  });
}

int FdmClearPage(HFDM store, const FDMPAGESET* pageSet, int page) {
  return Guarded(store, 0, [&] {
    PageSet(pageSet).Clear(page);
    return 1;
  });
}

int FdmCopyPage(HFDM store, const FDMPAGESET* source, int sourcePage, const FDMPAGESET* target,
                int targetPage) {
  return Guarded(store, 0, [&] {
    PageSet from(source);
    PageSet to(target);
    int count = static_cast<int>(from.GetSlot(sourcePage).figures);
    std::vector<std::vector<uint8_t>> records;
    std::vector<int> marks;
    for (int i = 0; i < count; ++i) {
      records.push_back(from.ReadRecord(sourcePage, i));
      marks.push_back(from.Mark(sourcePage, i));
    }
    to.Clear(targetPage);
    for (int i = 0; i < count; ++i) {
      to.InsertRecord(targetPage, i, records[i].data(), static_cast<uint32_t>(records[i].size()),
                      marks[i]);
    }
    return 1;
  });
}

int FdmSetPageFlags(HFDM store, const FDMPAGESET* pageSet, int page, int value, int mask) {
  return Guarded(store, 0, [&] {
    PageSet set(pageSet);
    int first = page == -1 ? 0 : page;
    int last = page == -1 ? set.SlotCount() : page;
    set.CheckPage(first);
    for (int p = first; p <= last; ++p) {
      fdm::Slot slot = set.GetSlot(p);
      slot.flags = static_cast<uint16_t>(value ? (slot.flags | mask) : (slot.flags & ~mask));
      set.PutSlot(p, slot);
    }
    return 1;
  });
}

int FdmGetPageFlags(HFDM store, const FDMPAGESET* pageSet, int page) {
  return Guarded(store, -1, [&] { return static_cast<int>(PageSet(pageSet).GetSlot(page).flags); });
}
