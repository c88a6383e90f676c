// The document's view-object table: named marks and rectangles on pages
// that a pane can jump back to. Records are 96 bytes behind the table's
// 16-byte header, whose first word is the count.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "shell/DocumentState.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "geometry/GeometryTypes.h"
#include "bwmisc32/MiscBlock.h"
#include "shared/ByteOrder.h"

using namespace shared;

namespace {

// Layout of the table: a 16-byte header, then 96-byte records without gaps. Inside a record the
// mark's x and y are 32-bit values at 0 and 4, and the rectangle's four 32-bit sides start at 16.
// All of them are read and written little-endian.
constexpr uint32_t kViewObjectHeaderBytes = 16;
constexpr uint32_t kViewObjectRecordBytes = 96;
constexpr uint32_t kViewObjectMarkOffset = 0;
constexpr uint32_t kViewObjectRectOffset = 16;
constexpr uint32_t kViewObjectPageOffset = 34;
constexpr uint32_t kViewObjectMovedToNormalOffset = 42;
constexpr uint8_t kViewObjectMovedToNormal = 255;
// A 16-bit flag: the three recall flags follow it.
constexpr uint32_t kViewObjectHoldsRectOffset = 44;
constexpr uint32_t kViewObjectNameOffset = 52;
// The name fills the rest of the record: (96 - 52) / 2 = 22 UTF-16 units.
constexpr uint32_t kViewObjectNameUnits = (kViewObjectRecordBytes - kViewObjectNameOffset) / 2;
// A mark is drawn this many pixels wide; a redraw reaches this far around.
constexpr int32_t kViewObjectMarkPixels = 24;
// Added in document units, unlike the mark's size, which is in pixels and is converted for each
// pane.
constexpr int32_t kViewObjectRedrawMargin = 16;
constexpr int16_t kViewObjectNoCurrent = -1;

// Record 2 starts at 16 + 2 * 96 = 208. Passing the count itself gives the place just behind the
// last record, where AddViewObject inserts.
uint32_t ViewObjectOffset(uint32_t index) {
  return kViewObjectHeaderBytes + index * kViewObjectRecordBytes;
}

// A stored coordinate moved by delta, held within the coordinate range.
int32_t Widened(int32_t coordinate, double delta) {
  // The sum is formed in double, so a coordinate near the end of the 32-bit range cannot wrap
  // before it is held.
  return geometry::SaturatedInt32(double{coordinate} + delta);
}

int16_t ViewObjectPage(const uint8_t* record) { return ReadI16LE(record + kViewObjectPageOffset); }

// The page is kept in 16 bits; callers pass a slot number, counted through the back pages first
// and then the normal pages.
void SetViewObjectPage(uint8_t* record, int page) {
  PutI16LE(record + kViewObjectPageOffset, static_cast<int16_t>(page));
}

// A rectangle put in order, with an empty side made 1 wide.
void NormaliseViewObject(uint8_t* record) {
  // A record that holds only a mark has no rectangle to put in order and stays as it is.
  if (ReadI16LE(record + kViewObjectHoldsRectOffset) == 0) return;
  uint8_t* r = record + kViewObjectRectOffset;
  OrderRecordRectangle(r);
  // The sides are compared after ordering, so only an equal pair is left to widen: left 50 and
  // right 50 become 50 and 51.
  if (ReadI32LE(r) == ReadI32LE(r + 8)) PutI32LE(r + 8, ReadI32LE(r) + 1);
  if (ReadI32LE(r + 4) == ReadI32LE(r + 12)) PutI32LE(r + 12, ReadI32LE(r + 4) + 1);
}

// A name that fills all 22 units has no terminating zero, so the length comes from the scan. The
// returned view points into units, which the caller must keep alive while using it.
std::u16string_view ViewObjectName(const uint8_t* record, char16_t (&units)[kViewObjectNameUnits]) {
  size_t length = 0;
  while (length < kViewObjectNameUnits) {
    units[length] = static_cast<char16_t>(ReadU16LE(record + kViewObjectNameOffset + 2 * length));
    if (units[length] == 0) break;
    ++length;
  }
  return {units, length};
}

}  // namespace

// Gives 1 only when all 16 bytes arrived; on 0 the header buffer must not be used.
int CDravDoc::ReadViewObjectHeader(uint8_t* header) const {
  return MiscBlockRead(viewObjectTable_, 0, kViewObjectHeaderBytes, header) ==
                 kViewObjectHeaderBytes
             ? 1
             : 0;
}

int CDravDoc::WriteViewObjectHeader(const uint8_t* header) {
  return MiscBlockOverwrite(viewObjectTable_, 0, kViewObjectHeaderBytes, header) ==
                 kViewObjectHeaderBytes
             ? 1
             : 0;
}

// A header that cannot be read counts as an empty table, so the index checks in the readers and
// writers below then refuse every index.
uint32_t CDravDoc::GetViewObjectCount() const {
  uint8_t header[kViewObjectHeaderBytes];
  return ReadViewObjectHeader(header) ? ReadU32LE(header) : 0;
}

// Appends a normalised copy and leaves the caller's record untouched. Returns 0 without changing
// the count when the header cannot be read or the insertion falls short.
int CDravDoc::AddViewObject(const uint8_t* record) {
  uint8_t header[kViewObjectHeaderBytes];
  if (!ReadViewObjectHeader(header)) return 0;
  const uint32_t count = ReadU32LE(header);
  uint8_t copy[kViewObjectRecordBytes];
  std::memcpy(copy, record, kViewObjectRecordBytes);
  NormaliseViewObject(copy);
  if (MiscBlockInsert(viewObjectTable_, ViewObjectOffset(count), kViewObjectRecordBytes, copy) !=
      kViewObjectRecordBytes) {
    return 0;
  }
  // The count is raised only after the record is in place; the other order would let readers reach
  // a record that was never inserted.
  PutU32LE(header, count + 1);
  WriteViewObjectHeader(header);
  changeMarks_ |= kChangeMarkViewObject;
  SetModifiedAndNoteUndo();
  if (app_->GetActiveDocument() == this) PostUpdateCode(kViewObjectsCode);
  return 1;
}

// Removes one record and closes the gap, so the records behind it move down by one index. A caller
// that deletes while walking the table must therefore go from the end to the start.
int CDravDoc::DeleteViewObject(uint32_t index) {
  uint8_t header[kViewObjectHeaderBytes];
  if (!ReadViewObjectHeader(header)) return 0;
  const uint32_t count = ReadU32LE(header);
  if (index >= count) return 0;
  if (MiscBlockDelete(viewObjectTable_, ViewObjectOffset(index), kViewObjectRecordBytes) !=
      kViewObjectRecordBytes)
    return 0;
  PutU32LE(header, count - 1);
  WriteViewObjectHeader(header);
  if (currentViewObject_ == static_cast<int32_t>(index)) currentViewObject_ = kViewObjectNoCurrent;
  changeMarks_ |= kChangeMarkViewObject;
  SetModifiedAndNoteUndo();
  // The count is the one read before the deletion: 1 means the table has just become empty, so the
  // posted update code is withdrawn.
  if (count == 1 && app_->GetActiveDocument() == this) CancelUpdateCode(kViewObjectsCode);
  return 1;
}

// The index is checked against the stored count, because the table block alone does not tell where
// the valid records end.
int CDravDoc::ReadViewObject(uint8_t* record, uint32_t index) const {
  if (index >= GetViewObjectCount()) return 0;
  return MiscBlockRead(viewObjectTable_, ViewObjectOffset(index), kViewObjectRecordBytes, record) ==
                 kViewObjectRecordBytes
             ? 1
             : 0;
}

int CDravDoc::WriteViewObject(const uint8_t* record, uint32_t index) {
  if (index >= GetViewObjectCount()) return 0;
  uint8_t copy[kViewObjectRecordBytes];
  std::memcpy(copy, record, kViewObjectRecordBytes);
  NormaliseViewObject(copy);
  if (MiscBlockOverwrite(viewObjectTable_, ViewObjectOffset(index), kViewObjectRecordBytes, copy) !=
      kViewObjectRecordBytes) {
    return 0;
  }
  SetModifiedAndNoteUndo();
  return 1;
}

// Returns the first record whose name matches exactly, case included. The record and index are
// written only on a match. The name must not be null, and one longer than 22 units can match
// nothing.
int CDravDoc::FindViewObjectByName(uint8_t* record, int32_t* index, const char16_t* name) const {
  const std::u16string_view wanted(name);
  const uint32_t count = GetViewObjectCount();
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t entry[kViewObjectRecordBytes];
    if (!ReadViewObject(entry, i)) return 0;
    char16_t units[kViewObjectNameUnits];
    if (ViewObjectName(entry, units) != wanted) continue;
    std::memcpy(record, entry, kViewObjectRecordBytes);
    *index = static_cast<int32_t>(i);
    return 1;
  }
  return 0;
}

// Makes a record current, or none with -1, and redraws the places of the old and new one in the
// panes showing their pages. Returns 0 when nothing changes or the index is out of range.
int CDravDoc::SetCurrentViewObject(int16_t index) {
  if (index == currentViewObject_) return 0;
  if (index < kViewObjectNoCurrent ||
      (index >= 0 && static_cast<uint32_t>(index) >= GetViewObjectCount())) {
    return 0;
  }
  uint8_t records[2][kViewObjectRecordBytes];
  // Both records are fetched up front. An old index that can no longer be read is simply left out
  // of the redraw.
  const bool hadOld = currentViewObject_ >= 0 &&
                      ReadViewObject(records[0], static_cast<uint32_t>(currentViewObject_));
  const bool hasNew = index >= 0 && ReadViewObject(records[1], static_cast<uint32_t>(index));
  currentViewObject_ = index;
  for (POSITION v = GetFirstViewPosition(); v;) {
    auto* view = dynamic_cast<CDravView*>(GetNextView(v));
    if (!view) continue;
    for (POSITION p = view->GetFirstPanePosition(); p;) {
      CEditPane* pane = view->GetNextPane(p);
      for (int which = 0; which < 2; ++which) {
        if (!(which == 0 ? hadOld : hasNew)) continue;
        const uint8_t* record = records[which];
        // A pane showing another page has nothing of this record to redraw.
        if (ViewObjectPage(record) != pane->GetCurrentPage()) continue;
        if (ReadI16LE(record + kViewObjectHoldsRectOffset) != 0) {
          // Stored coordinates may lie anywhere in the range: the widened
          // rectangle is worked out wider and held within it.
          const uint8_t* r = record + kViewObjectRectOffset;
          pane->InvalidateDocRect(Widened(ReadI32LE(r), -kViewObjectRedrawMargin),
                                  Widened(ReadI32LE(r + 4), -kViewObjectRedrawMargin),
                                  Widened(ReadI32LE(r + 8), kViewObjectRedrawMargin),
                                  Widened(ReadI32LE(r + 12), kViewObjectRedrawMargin));
        } else {
          const int32_t x = ReadI32LE(record + kViewObjectMarkOffset),
                        y = ReadI32LE(record + kViewObjectMarkOffset + 4);
          // The mark has a fixed size in pixels, so its length in document units is worked out
          // separately for each pane.
          const int32_t length = pane->ClientToDocLengthX(kViewObjectMarkPixels);
          pane->InvalidateDocRect(Widened(x, -kViewObjectRedrawMargin),
                                  Widened(y, -kViewObjectRedrawMargin),
                                  Widened(x, double{length} + kViewObjectRedrawMargin),
                                  Widened(y, double{length} + kViewObjectRedrawMargin));
        }
      }
    }
  }
  return 1;
}

// Back pages fill slots 1 to backPages_ and normal pages follow: with two back pages, normal page
// 3 is slot 5. Marks on the deleted slot are removed; with shift set, later ones in the same group
// move down by one.
int CDravDoc::ViewObjectsPageDeleted(int background, int page, int shift) {
  const int slot = background ? page : page + backPages_;
  const int first = background ? 1 : backPages_ + 1;
  const int last = background ? backPages_ : backPages_ + pages_;
  // Runs from the last record down, so a deletion moves only records that have already been
  // handled.
  for (uint32_t i = GetViewObjectCount(); i-- > 0;) {
    uint8_t record[kViewObjectRecordBytes];
    if (!ReadViewObject(record, i)) return 0;
    const int16_t at = ViewObjectPage(record);
    if (at == slot) {
      if (!DeleteViewObject(i)) return 0;
    } else if (shift && at > slot && at >= first && at <= last) {
      SetViewObjectPage(record, at - 1);
      if (!WriteViewObject(record, i)) return 0;
    }
  }
  return 1;
}

// Marks at or behind the inserted page move up by one slot within its group, and no view object
// stays current.
int CDravDoc::ViewObjectsPageInserted(int background, int page) {
  const int slot = background ? page : page + backPages_;
  const int last = background ? backPages_ : backPages_ + pages_;
  currentViewObject_ = kViewObjectNoCurrent;
  for (uint32_t i = GetViewObjectCount(); i-- > 0;) {
    uint8_t record[kViewObjectRecordBytes];
    if (!ReadViewObject(record, i)) return 0;
    const int16_t at = ViewObjectPage(record);
    if (at >= slot && at <= last) {
      SetViewObjectPage(record, at + 1);
      if (!WriteViewObject(record, i)) return 0;
    }
  }
  return 1;
}

// Applies a map indexed by old slot: 0 leaves the page alone, kPageMapRemoved deletes its marks,
// and another value is the new slot. Pages outside the map are left alone.
int CDravDoc::ViewObjectsPagesMoved(const std::vector<int16_t>& map) {
  currentViewObject_ = kViewObjectNoCurrent;
  for (uint32_t i = GetViewObjectCount(); i-- > 0;) {
    uint8_t record[kViewObjectRecordBytes];
    if (!ReadViewObject(record, i)) return 0;
    const int16_t at = ViewObjectPage(record);
    if (at < 0 || static_cast<size_t>(at) >= map.size() || map[static_cast<size_t>(at)] == 0) {
      continue;
    }
    const int16_t to = map[static_cast<size_t>(at)];
    if (to == kPageMapRemoved) {
      if (!DeleteViewObject(i)) return 0;
      continue;
    }
    // A mark that goes from a back page to a normal page is flagged in its record; moves in the
    // other direction do not touch the flag.
    if (at <= backPages_ && to > backPages_)
      record[kViewObjectMovedToNormalOffset] = kViewObjectMovedToNormal;
    SetViewObjectPage(record, to);
    if (!WriteViewObject(record, i)) return 0;
  }
  return 1;
}

// Maps a move of pages first to last in front of destination. The result is empty for slots out of
// range, a destination inside the moved pages, or a range that spans back and normal pages.
std::vector<int16_t> CDravDoc::BuildPageMoveMap(int destination, int first, int last) const {
  if (destination < 1 || first < 1 || last < 1) return {};
  if (last < first) std::swap(first, last);
  const int slots = GetPageSlotCount();
  const int lastSlot = GetLastPageIndex();
  if (destination > lastSlot || last > lastSlot || (first <= destination && destination <= last)) {
    return {};
  }
  auto groupOf = [&](int slot) { return slot <= backPages_ ? 0 : 1; };
  auto groupEnd = [&](int slot) { return slot <= backPages_ ? backPages_ : lastSlot; };
  if (groupOf(first) != groupOf(last)) return {};
  last = CapPageMove(destination, first, last);
  std::vector<int16_t> map(static_cast<size_t>(slots), 0);
  // A page that ends where it began is stored as 0, the map's value for unmoved. Moving pages 2 to
  // 3 in front of 4 changes nothing, so the map is all zeros but not empty.
  auto to = [&](int slot, int target) {
    map[static_cast<size_t>(slot)] = static_cast<int16_t>(target == slot ? 0 : target);
  };
  const int n = last - first + 1;
  // Across groups the moved pages push the target group up, and what no longer fits is removed.
  // With three back pages, moving 5 and 6 to 1 gives 5 to 1, 6 to 2 and 1 to 3, while 2 and 3 are
  // removed.
  if (groupOf(first) != groupOf(destination)) {
    for (int s = first; s <= last; ++s) to(s, destination + s - first);
    for (int s = last + 1; s <= groupEnd(first); ++s) to(s, s - n);
    for (int s = destination; s <= groupEnd(destination); ++s) {
      if (s + n > groupEnd(destination)) {
        map[static_cast<size_t>(s)] = kPageMapRemoved;
      } else {
        to(s, s + n);
      }
    }
  } else if (first < destination) {
    // Pages 2 to 3 moved in front of 6: 2 goes to 4 and 3 to 5, while 4 and 5 close up to 2 and 3.
    for (int s = first; s <= last; ++s) to(s, destination - n + s - first);
    for (int s = last + 1; s < destination; ++s) to(s, s - n);
  } else {
    // Pages 5 to 6 moved to 2: slots 2 to 4 make room by going to 4 to 6, then 5 goes to 2 and 6
    // to 3.
    for (int s = destination; s < first; ++s) to(s, s + n);
    for (int s = first; s <= last; ++s) to(s, destination + s - first);
  }
  return map;
}

// Only a move between groups is capped, to the slots from destination to the target group's end.
// With three back pages and last slot 8, moving 1 to 3 to slot 7 leaves room for two, so last
// becomes 2.
int CDravDoc::CapPageMove(int destination, int first, int last) const {
  const bool toBackPages = destination <= backPages_;
  if (toBackPages == (first <= backPages_)) return last;
  const int room = (toBackPages ? backPages_ : GetLastPageIndex()) - destination + 1;
  return std::min(last, first + room - 1);
}

// An empty map means an impossible move: the result is 0 and no record is touched.
int CDravDoc::ViewObjectsPagesRearranged(int destination, int first, int last) {
  const std::vector<int16_t> map = BuildPageMoveMap(destination, first, last);
  return map.empty() ? 0 : ViewObjectsPagesMoved(map);
}
