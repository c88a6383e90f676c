/*
 * Carries out the store's public calls on pages of figures held in memory blocks. A call runs its
 * work inside Guarded, reading through PageReader and changing pages through PageSet. Calls that
 * take no page use one of the store's two selections, one for reading and one for editing, so a
 * page has to be selected first. Calls that drop or replace figures collect the text areas those
 * figures name beforehand and free them last, once the page itself has changed.
 */
#include "bwfdm/FdmStore.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "FdmBounds.h"
#include "FdmPageSet.h"
#include "FdmPages.h"
#include "FdmSampleRequest.h"
#include "FdmStoreState.h"
#include "bwfdm/FdmGeometry.h"
#include "bwmisc32/MiscBlock.h"
#include "bwmisc32/MiscError.h"

namespace fdm {
namespace {

// Points into the selection itself, so the result follows the selection when that is changed.
const FDMPAGESET* Selected(const FdmStore::Selection& selection) {
  if (!selection.valid) Fail(FDM_ERROR_NO_FIGURE);
  return &selection.pageSet;
}

int Select(HFDM store, FdmStore::Selection& selection, const FDMPAGESET* pageSet, int page) {
  return Guarded(store, 0, [&] {
    // The slot is looked up before the selection is written, so a lookup that fails leaves the
    // earlier selection in place.
    PageSet(pageSet).Slot(page);
    // The page set is copied: the caller's structure need not outlive the call.
    selection = {true, *pageSet, page};
    return 1;
  });
}

}  // namespace

int PageFigureCount(const FDMPAGESET& pageSet, int page) {
  return PageSet(&pageSet).FigureCount(page);
}

std::vector<uint8_t> ReadPageRecord(const FDMPAGESET& pageSet, int page, int n) {
  return PageReader(&pageSet).ReadRecord(page, n);
}

int PageSlotCount(const FDMPAGESET& pageSet) { return PageSet(&pageSet).SlotCount(); }

int BackgroundPageCount(const FDMPAGESET& pageSet) {
  return static_cast<int>(PageSet(&pageSet).Reserved());
}

namespace {

// The record of the entry at offset of a slot's entries, walked only when
// it lies inside them and its own fields claim no more than its entry.
std::span<const uint8_t> EntryRecord(const uint8_t* entries, size_t size, uint32_t offset) {
  // The size is tested first because the subtraction is unsigned and would wrap for a block
  // smaller than one head.
  if (size < kEntryHead || offset > size - kEntryHead) Fail(FDM_ERROR_BAD_RECORD);
  const uint8_t* entry = entries + offset;
  const uint32_t length = ReadU32LE(entry);
  // Compared by subtraction, since adding a large length to the offset could wrap past 32 bits and
  // seem to fit.
  if (length > size - offset - kEntryHead) Fail(FDM_ERROR_BAD_RECORD);
  const uint8_t* record = entry + kEntryHead;
  if (!WholeInEntry(record, length)) Fail(FDM_ERROR_BAD_RECORD);
  return {record, length};
}

}  // namespace

// Visits the wanted figures of a page in figure order. Records are handed over straight from the
// locked entries up to the first one that callsOut names; that one and the wanted ones after it
// are copied and visited once the lock is gone. The filter runs for the whole page under the lock,
// so it sees the page as it was before a visit that calls out.
void ForEachPageRecord(const FDMPAGESET& pageSet, int page,
                       const std::function<void(int, std::span<const uint8_t>)>& visit,
                       const PageRecordFilter& wanted, const CallsOutTest& callsOut) {
  // A visit that calls out may change the page while its entries are
  // locked (an edit of the same size goes through a lock) or try to resize
  // them (refused while locked), so the entries such a visit and those after
  // it read are copies, taken before the lock is let go.
  std::optional<PageReader> reader(std::in_place, &pageSet);
  const IndexedSlot& slot = reader->Slot(page);
  if (slot.figures.empty()) return;
  const uint8_t* first = reader->Entries(page);
  const uint32_t bytes = slot.bytes;
  // The whole page is checked before the first visit, so a bad entry fails the call with no figure
  // visited.
  for (const IndexedFigure& figure : slot.figures) EntryRecord(first, bytes, figure.offset);
  // Checked above: read again without the checks.
  auto recordAt = [&](uint32_t offset) {
    const uint8_t* entry = first + offset;
    return std::span<const uint8_t>(entry + kEntryHead, ReadU32LE(entry));
  };
  std::vector<uint8_t> copied;
  std::vector<std::pair<int, uint32_t>> rest;  // figure numbers and their offsets in copied
  for (size_t i = 0; i < slot.figures.size(); ++i) {
    const auto number = static_cast<int>(i);
    std::span<const uint8_t> record = recordAt(slot.figures[i].offset);
    if (wanted && !wanted(reader->Bounds(page, number), record)) continue;
    // Once one record has been put aside, those after it must be too, or they would be visited
    // ahead of it. With five figures of which number 2 calls out, 0 and 1 are visited in place and
    // 2, 3 and 4 from copies.
    if (rest.empty() && !(callsOut && callsOut(record))) {
      visit(number, record);
      continue;
    }
    rest.emplace_back(number, static_cast<uint32_t>(copied.size()));
    // The entry's head is copied along with the record, because EntryRecord reads the length from
    // it.
    copied.insert(copied.end(), record.data() - kEntryHead, record.data() + record.size());
  }
  // From here slot, first and recordAt must not be used: they refer to what the reader held.
  reader.reset();
  // The numbers are those the figures had when the walk began, even if an earlier visit has since
  // changed the page.
  for (const auto& [number, offset] : rest) {
    visit(number, EntryRecord(copied.data(), copied.size(), offset));
  }
}

}  // namespace fdm

using fdm::Guarded;
using fdm::PageReader;
using fdm::PageSet;

// Without a store there is nowhere to keep an error, so the null handle is itself the error.
int32_t FdmGetLastError(HFDM store) { return store ? store->lastError : FDM_ERROR_BAD_ARGUMENT; }

HFDM FdmCreateStore() { return new FdmStore(); }
void FdmDestroyStore(HFDM store) {
  // Comes before the delete, so that BwFdmSamplePage does not go on handing out a handle whose
  // store is gone.
  fdm::ForgetSamplePage(store);
  delete store;
}

int FdmCreatePageSet(HFDM store, FDMPAGESET* pageSet, int slotCount, int reserved) {
  return Guarded(store, 0, [&] {
    if (!pageSet || slotCount < 1) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    // The blocks are collected here and handed over at the end: after a failure the caller's page
    // set is as it was.
    FDMPAGESET made{};
    // A block still 0 was not created, so this can be called after any number of successful
    // creations.
    auto freeMade = [&] {
      for (uint32_t block : made.blocks) {
        if (block) MiscBlockFree(block);
      }
    };
    for (uint32_t& block : made.blocks) {
      block = MiscBlockCreate(0, 1);
      if (!block) {
        // Read before freeMade, whose own block calls could replace the code.
        int32_t code = MiscGetLastError();
        freeMade();
        fdm::Fail(code);
      }
    }
    uint8_t head[fdm::kPageSetHeadBytes];
    fdm::PutU32LE(head, fdm::kPageSetMagic);
    fdm::PutU32LE(head + fdm::kReservedAt, static_cast<uint32_t>(reserved));
    // One slot more than slotCount, as slot 0 exists beside slots 1 to slotCount: a count of 3
    // makes 4 slots, while the table's head stores 3.
    std::vector<uint8_t> table(
        fdm::kSlotTableHead + fdm::kSlotBytes * (static_cast<size_t>(slotCount) + 1), 0);
    fdm::PutU32LE(table.data(), static_cast<uint32_t>(slotCount));
    if (MiscBlockInsert(made.blocks[fdm::kHeadBlock], 0, sizeof head, head) != sizeof head ||
        MiscBlockInsert(made.blocks[fdm::kSlotTableBlock], 0, static_cast<uint32_t>(table.size()),
                        table.data()) != table.size()) {
      int32_t code = MiscGetLastError();
      freeMade();
      fdm::Fail(code);
    }
    *pageSet = made;
    return 1;
  });
}

// For a caller that has changed the page set's blocks by other means. Selections of this set are
// dropped together with its index, so a page must be selected again before the calls that rely on
// a selection.
int FdmRefreshPageInfo(HFDM store, const FDMPAGESET* pageSet) {
  return Guarded(store, 0, [&] {
    if (!pageSet) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    for (FdmStore::Selection* s : {&store->read, &store->edit}) {
      if (s->valid && fdm::SameSet(s->pageSet, *pageSet)) *s = {};
    }
    fdm::ForgetIndex(*pageSet);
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
  // The selection is a member of the store, so a null store has to be answered before it is named.
  return store ? fdm::Select(store, store->read, pageSet, page) : 0;
}

int FdmSelectEditPage(HFDM store, const FDMPAGESET* pageSet, int page) {
  return store ? fdm::Select(store, store->edit, pageSet, page) : 0;
}

int FdmGetFigureCount(HFDM store, const FDMPAGESET* pageSet, int page) {
  // A failure gives -1, since 0 is the count of an empty page.
  return Guarded(store, -1, [&] { return PageSet(pageSet).FigureCount(page); });
}

int FdmIsPageEmpty(HFDM store, const FDMPAGESET* pageSet) {
  return Guarded(store, 0, [&] {
    PageSet set(pageSet);
    // Runs from slot 0 up to and including the slot count, so a figure in slot 0 makes the set
    // count as not empty.
    for (int page = 0; page <= set.SlotCount(); ++page) {
      if (set.FigureCount(page) != 0) return 0;
    }
    return 1;
  });
}

// A figure number outside the page is no error: the call returns 1 with kind and size 0.
int FdmGetFigureInfo(HFDM store, const FDMPAGESET* pageSet, int page, int n, int* kind, int* size) {
  return Guarded(store, 0, [&] {
    PageReader reader(pageSet);
    fdm::EntryHead head{};
    if (n >= 0 && static_cast<size_t>(n) < reader.Slot(page).figures.size()) {
      head = reader.ReadHead(page, n);
    }
    if (kind) *kind = head.kind;
    if (size) *size = static_cast<int>(head.length);
    return 1;
  });
}

int FdmReadFigure(HFDM store, int n, void* buffer, int size, int partMask) {
  return Guarded(store, 0, [&] {
    if (!buffer || size < 0) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    // The mask must be the head part alone or include the record part; other combinations are
    // refused.
    if (partMask != FDM_PART_HEAD && !(partMask & FDM_PART_RECORD)) {
      fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    }
    const FdmStore::Selection& read = store->read;
    // The head part caps the copy at FDM_HEAD_BYTES, however large the buffer is.
    uint32_t limit = partMask == FDM_PART_HEAD ? FDM_HEAD_BYTES : UINT32_MAX;
    return static_cast<int>(PageReader(fdm::Selected(read))
                                .ReadRecordInto(read.page, n, static_cast<uint8_t*>(buffer),
                                                static_cast<uint32_t>(size), limit));
  });
}

int FdmReadPageFigure(HFDM store, const FDMPAGESET* pageSet, int page, int n, void* buffer,
                      int size, int partMask, int* mark) {
  return Guarded(store, 0, [&] {
    // A failure planned in the probe is raised before anything else, so it leaves the selection
    // and the page untouched.
    if (auto planned = BwFdmProbe().TakeFailure("FdmReadPageFigure")) fdm::Fail(*planned);
    if (!pageSet) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    PageReader reader(pageSet);
    // The page is selected for reading as FdmSelectPage selects it, before
    // the figure is read.
    reader.Slot(page);
    // Set ahead of the buffer and mask checks: a call refused for those still leaves this page
    // selected for reading.
    store->read = {true, *pageSet, page};
    if (!buffer || size < 0) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    if (partMask != FDM_PART_HEAD && !(partMask & FDM_PART_RECORD)) {
      fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    }
    uint32_t limit = partMask == FDM_PART_HEAD ? FDM_HEAD_BYTES : UINT32_MAX;
    const uint32_t got = reader.ReadRecordInto(page, n, static_cast<uint8_t*>(buffer),
                                               static_cast<uint32_t>(size), limit);
    // Taken through the reader that read the record, so record and mark come from the same state
    // of the page.
    if (mark) *mark = reader.Mark(page, n);
    return static_cast<int>(got);
  });
}

int FdmReadFigurePart(HFDM store, int n, int part, void* buffer, int size, int* length) {
  return Guarded(store, 0, [&] {
    const FdmStore::Selection& read = store->read;
    std::vector<uint8_t> record = PageReader(fdm::Selected(read)).ReadRecord(read.page, n);
    // Gives the part's full size, not the bytes copied. A null buffer therefore still returns 1
    // and the length of a part that exists, and a missing or empty part returns 0 with length 0.
    int got = FdmGetFigureData(store, record.data(), part, buffer, size);
    if (length) *length = got;
    return got > 0 ? 1 : 0;
  });
}

// The information block comes from the store's index: the bounds it keeps
// and the entry's head, read under one lock.
namespace {

// Figure n's information block, as FdmReadFigureHeader gives it.
void PutFigureHeader(const PageReader& reader, int page, int n, uint8_t* out) {
  fdm::EntryHead head = reader.ReadHead(page, n);
  const FDMRECT& bounds = reader.Bounds(page, n);
  // A figure without bounds carries an error code in the top field, and the call fails with that
  // code.
  if (!fdm::HasBounds(bounds)) fdm::Fail(bounds.top);
  // Bytes that no field below fills are handed out as 0.
  std::memset(out, 0, FDM_FIGURE_INFO_BYTES);
  fdm::PutU32LE(out, head.length);
  out[4] = static_cast<uint8_t>(head.kind);
  out[5] = FDM_INFO_PRESENT | (head.mark ? FDM_INFO_MARKED : 0);
  fdm::PutI32LE(out + FDM_BOUNDS_LEFT, bounds.left);
  fdm::PutI32LE(out + FDM_BOUNDS_RIGHT, bounds.right);
  fdm::PutI32LE(out + FDM_BOUNDS_TOP, bounds.top);
  fdm::PutI32LE(out + FDM_BOUNDS_BOTTOM, bounds.bottom);
  fdm::PutU16LE(out + 22, head.plane);
}

}  // namespace

int FdmReadFigureHeader(HFDM store, int n, void* info) {
  return Guarded(store, 0, [&] {
    if (!info) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    const FdmStore::Selection& read = store->read;
    PageReader reader(fdm::Selected(read));
    // Filled locally first, so the caller's block is not left half written when the figure cannot
    // be read.
    uint8_t out[FDM_FIGURE_INFO_BYTES];
    PutFigureHeader(reader, read.page, n, out);
    std::memcpy(info, out, sizeof out);
    return 1;
  });
}

// Reads many information blocks through one reader. The numbers may come in any order and may
// repeat; block i belongs to numbers[i]. One bad number fails the call, and infos is then
// untouched.
int FdmReadFigureHeaders(HFDM store, int count, const int32_t* numbers, void* infos) {
  return Guarded(store, 0, [&] {
    if (count < 0 || (count > 0 && (!numbers || !infos))) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    const FdmStore::Selection& read = store->read;
    PageReader reader(fdm::Selected(read));
    std::vector<uint8_t> out(static_cast<size_t>(count) * FDM_FIGURE_INFO_BYTES);
    for (int i = 0; i < count; ++i) {
      PutFigureHeader(reader, read.page, numbers[i],
                      out.data() + static_cast<size_t>(i) * FDM_FIGURE_INFO_BYTES);
    }
    std::copy(out.begin(), out.end(), static_cast<uint8_t*>(infos));
    return 1;
  });
}

int FdmGetFigureMark(HFDM store, int n) {
  return Guarded(store, -1,
                 [&] { return PageReader(fdm::Selected(store->read)).Mark(store->read.page, n); });
}

int FdmSetFigureMark(HFDM store, int n, int mark) {
  return Guarded(store, 0, [&] {
    // Marks are set on the edit selection but read back from the read selection, so
    // FdmGetFigureMark shows the change only if both name the same page.
    PageSet(fdm::Selected(store->edit)).SetMark(store->edit.page, n, mark);
    return 1;
  });
}

int FdmReplaceFigure(HFDM store, int n, const void* record) {
  return Guarded(store, 0, [&] {
    if (auto planned = BwFdmProbe().TakeFailure("FdmReplaceFigure")) fdm::Fail(*planned);
    const FdmStore::Selection& edit = store->edit;
    PageSet set(fdm::Selected(edit));
    // Collected before the replacement, while the old record that names the areas can still be
    // read.
    std::vector<fdm::TextArea> old = set.TextAreasOf(edit.page, &n, 1);
    fdm::PlacedRecord placed(set, record, old);
    set.Replace(edit.page, n, placed.data(), placed.size());
    // Reached only when Replace has succeeded.
    placed.Keep();
    // The areas the new record no longer names go.
    const std::vector<fdm::TextArea> kept = fdm::TextAreasIn(placed.data(), placed.size());
    // Areas are matched by their position: if the old record names those at 100 and 300 and the
    // new one names 300, just the area at 100 is freed.
    std::erase_if(old, [&](const fdm::TextArea& a) {
      return std::any_of(kept.begin(), kept.end(),
                         [&](const fdm::TextArea& k) { return k.at == a.at; });
    });
    set.FreeTextAreas(std::move(old));
    return 1;
  });
}

int FdmInsertFigure(HFDM store, int n, const void* record) {
  return Guarded(store, 0, [&] {
    if (auto planned = BwFdmProbe().TakeFailure("FdmInsertFigure")) fdm::Fail(*planned);
    const FdmStore::Selection& edit = store->edit;
    PageSet set(fdm::Selected(edit));
    // The figure is new, so there are no earlier text areas to pass on.
    fdm::PlacedRecord placed(set, record, {});
    set.Insert(edit.page, n, placed.data(), placed.size());
    placed.Keep();
    return 1;
  });
}

int FdmAppendFigure(HFDM store, const void* record) {
  return Guarded(store, 0, [&] {
    if (auto planned = BwFdmProbe().TakeFailure("FdmAppendFigure")) fdm::Fail(*planned);
    const FdmStore::Selection& edit = store->edit;
    PageSet set(fdm::Selected(edit));
    // Inserting at the current count puts the figure behind the last one; on an empty page that is
    // number 0.
    int count = set.FigureCount(edit.page);
    fdm::PlacedRecord placed(set, record, {});
    set.Insert(edit.page, count, placed.data(), placed.size());
    placed.Keep();
    return 1;
  });
}

int FdmDeleteFigure(HFDM store, int n) {
  return Guarded(store, 0, [&] {
    if (auto planned = BwFdmProbe().TakeFailure("FdmDeleteFigure")) fdm::Fail(*planned);
    PageSet set(fdm::Selected(store->edit));
    // Must precede Delete: afterwards number n belongs to the next figure or to none.
    std::vector<fdm::TextArea> areas = set.TextAreasOf(store->edit.page, &n, 1);
    set.Delete(store->edit.page, n);
    set.FreeTextAreas(std::move(areas));
    return 1;
  });
}

int FdmDeleteFigureList(HFDM store, int count, const int32_t* numbers) {
  return Guarded(store, 0, [&] {
    if (auto planned = BwFdmProbe().TakeFailure("FdmDeleteFigureList")) fdm::Fail(*planned);
    if (count < 0 || (count > 0 && !numbers)) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    const FdmStore::Selection& edit = store->edit;
    PageSet set(fdm::Selected(edit));
    int figures = set.FigureCount(edit.page);
    // The whole list is checked before the first deletion, so a refused list changes nothing.
    // Numbers must rise strictly, which also rules out repeats: 2, 2 and 5, 3 are both refused.
    for (int i = 0; i < count; ++i) {
      bool ascending = i == 0 || numbers[i] > numbers[i - 1];
      if (!ascending || numbers[i] < 0 || numbers[i] >= figures) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    }
    std::vector<fdm::TextArea> areas = set.TextAreasOf(edit.page, numbers, count);
    set.DeleteList(edit.page, numbers, count);
    set.FreeTextAreas(std::move(areas));
    return 1;
  });
}

int FdmClearPage(HFDM store, const FDMPAGESET* pageSet, int page) {
  return Guarded(store, 0, [&] {
    PageSet set(pageSet);
    // Takes the areas of figures from number 0 on, that is, of the whole page, before their
    // records go.
    std::vector<fdm::TextArea> areas = set.TextAreas(page, 0);
    set.Clear(page);
    set.FreeTextAreas(std::move(areas));
    return 1;
  });
}

int FdmCopyPage(HFDM store, const FDMPAGESET* source, int sourcePage, const FDMPAGESET* target,
                int targetPage) {
  return Guarded(store, 0, [&] {
    PageSet from(source);
    PageSet to(target);
    // The target's old areas are noted before CopySlot replaces the records that name them, and
    // freed after the copied figures have received their own text.
    std::vector<fdm::TextArea> areas = to.TextAreas(targetPage, 0);
    to.CopySlot(targetPage, from, sourcePage);
    to.CopyTextAreas(targetPage, 0, from);
    to.FreeTextAreas(std::move(areas));
    return 1;
  });
}

int FdmCopyPlane(HFDM store, const FDMPAGESET* source, int sourcePage, const FDMPAGESET* target,
                 int targetPage) {
  return Guarded(store, 0, [&] {
    PageSet from(source);
    PageSet to(target);
    // The count before appending is the number of the first figure added. With 4 figures already
    // there, text areas are copied from figure 4 on and the first four keep theirs.
    const auto first = static_cast<size_t>(to.FigureCount(targetPage));
    to.AppendSlot(targetPage, from, sourcePage);
    to.CopyTextAreas(targetPage, first, from);
    return 1;
  });
}

int FdmInsertPlane(HFDM store, const FDMPAGESET* pageSet, int page) {
  return Guarded(store, 0, [&] {
    PageSet(pageSet).InsertSlot(page);
    return 1;
  });
}

int FdmRemovePlane(HFDM store, const FDMPAGESET* pageSet, int page) {
  return Guarded(store, 0, [&] {
    PageSet set(pageSet);
    std::vector<fdm::TextArea> areas =
        page >= 1 ? set.TextAreas(page, 0) : std::vector<fdm::TextArea>{};
    set.RemoveSlot(page);
    set.FreeTextAreas(std::move(areas));
    return 1;
  });
}

int FdmSetPageFlags(HFDM store, const FDMPAGESET* pageSet, int page, int value, int mask) {
  return Guarded(store, 0, [&] {
    PageSet set(pageSet);
    // Page -1 stands for the whole set, from slot 0 to the last slot inclusive.
    int first = page == -1 ? 0 : page;
    int last = page == -1 ? set.SlotCount() : page;
    set.SetFlags(first, last, value, mask);
    return 1;
  });
}

int FdmGetPageFlags(HFDM store, const FDMPAGESET* pageSet, int page) {
  // A failure gives -1, which keeps it apart from a page with no flags set.
  return Guarded(store, -1, [&] { return static_cast<int>(PageSet(pageSet).Slot(page).flags); });
}

win::StandInProbe& BwFdmProbe() {
  // Created on first use and not deleted, so it can still be used while other static objects are
  // destroyed at exit.
  static auto* probe = new win::StandInProbe;
  return *probe;
}
