/*
 * Edits the document's list of master figures and keeps the reference figures on the later pages
 * in step with it. References name a master by its number in the list, so an operation that shifts
 * numbers builds a map from old to new number and then walks those pages with it. The operations
 * run as one undo group, mostly through InGroup, with a record at its head that saves what undo
 * needs. Errors are raised as document error codes through Fail and roll the group back; a result
 * of 0 rolls it back without raising.
 */
#include "edit/FigureListEditor.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <span>

#include "bwfdm/FdmStore.h"
#include "edit/CommandRecords.h"
#include "edit/MasterListUndo.h"
#include "edit/UndoManager.h"
#include "edit/engines/GroupNameWriter.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/ReferenceRecord.h"
#include "files/AutoBackup.h"
#include "geometry/PlaneMasks.h"
#include "interaction/SelectionManager.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/InlineHelpers.h"

namespace {

// The page of the source page set whose figures are registered.
constexpr int kSourcePage = 1;
// The store's figure header: kind at 4, left, right, top, bottom from 6.
constexpr size_t kHeaderBytes = 24;
constexpr int kHeaderKindAt = 4;
constexpr int kHeaderLeftAt = 6;
constexpr int kHeaderRightAt = 10;
constexpr int kHeaderTopAt = 14;
constexpr int kHeaderBottomAt = 18;

bool IsKind(const uint8_t* header, shared::FigureKind kind) {
  return header[kHeaderKindAt] == static_cast<uint8_t>(kind);
}

FDMRECT HeaderExtent(const uint8_t* header) {
  // The header stores left, right, top, bottom, while FDMRECT takes left, top, right, bottom, so
  // the middle two change places.
  return {shared::ReadI32LE(header + kHeaderLeftAt), shared::ReadI32LE(header + kHeaderTopAt),
          shared::ReadI32LE(header + kHeaderRightAt), shared::ReadI32LE(header + kHeaderBottomAt)};
}

// The damage of one page, joined figure by figure.
struct Damage {
  bool any = false;
  FDMRECT rect{};
  void Add(const FDMRECT& r) {
    // The first rectangle is taken as it is; joining it with the zero rectangle would stretch the
    // damage to the origin.
    rect = any ? FDMRECT{std::min(rect.left, r.left), std::min(rect.top, r.top),
                         std::max(rect.right, r.right), std::max(rect.bottom, r.bottom)}
               : r;
    any = true;
  }
  void Flush(CDravDoc* document, int page) {
    if (any) document->InvalidatePanesOfPage(page, rect);
    any = false;
  }
};

// below(x): how many of the sorted numbers lie below x.
int Below(const std::vector<int16_t>& sorted, int x) {
  // With {2, 5}, x = 5 gives 1, as an equal number is not counted, and x = 6 gives 2.
  return static_cast<int>(std::lower_bound(sorted.begin(), sorted.end(), x) - sorted.begin());
}

// The numbers ascending, each once: a number listed twice names one master.
std::vector<int16_t> Sorted(const int16_t* numbers, int count) {
  std::vector<int16_t> sorted(numbers, numbers + count);
  std::sort(sorted.begin(), sorted.end());
  // Below and the binary searches rely on this order. A number left in twice would also make the
  // deletion remove a second master, the one that moved up into the freed place.
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  return sorted;
}

// Being noreturn, it lets callers go on without a return or break, as the frame cases in
// RegisterFigures do.
[[noreturn]] void Fail(int32_t code) { ThrowDocumentError(code); }

// The name as the key-1 block holds it: up to 16 bytes, ending at a NUL.
std::vector<uint8_t> NameBlock(const char* name, int length) {
  // The block has its full size whatever the name's length: a shorter name is padded with zeros,
  // and one of 20 bytes keeps its first 16 with no NUL after them.
  std::vector<uint8_t> block(CFigureListEditor::kNameBytes, 0);
  if (name && length > 0) {
    const size_t used = strnlen(name, std::min<size_t>(static_cast<size_t>(length), block.size()));
    std::memcpy(block.data(), name, used);
  }
  return block;
}

bool WriteName(HFDM store, uint8_t* record, const char* name, int length) {
  return GroupNameWriter::WriteTextBlock(store, record, figures::kGroupNameKey,
                                         NameBlock(name, length)) ==
         GroupNameWriter::BlockResult::kWritten;
}

// A null point leaves the record's own values standing. The second point is no position: its x and
// y carry the composite's width and height.
void SetPoints(uint8_t* record, const FDMPOINT* first, const FDMPOINT* second) {
  if (first) {
    shared::PutI32LE(record + figures::kCompositeReferenceXAt, first->x);
    shared::PutI32LE(record + figures::kCompositeReferenceYAt, first->y);
  }
  if (second) {
    shared::PutI32LE(record + figures::kCompositeWidthAt, second->x);
    shared::PutI32LE(record + figures::kCompositeHeightAt, second->y);
  }
}

}  // namespace

void CFigureListEditor::Init(CDravDoc* document) {
  document_ = document;
  undoManager_ = document ? document->GetUndoManager() : nullptr;
}

int CFigureListEditor::GetCount() const {
  // Without a document the count is 0, which makes ValidNumbers refuse every list.
  return document_ ? document_->GetFigureCount(kListPage) : 0;
}

std::string CFigureListEditor::GetName(int number) const {
  return document_->GetReferenceMasterName(number);
}

int16_t CFigureListEditor::FindReferenceByName(const char* name, int length) const {
  if (!document_ || !name || length <= 0) return -1;
  const size_t given = strnlen(name, static_cast<size_t>(length));
  // A name longer than the stored block cannot equal one, so the list is not searched.
  if (given > static_cast<size_t>(kNameBytes)) return -1;
  HFDM store = document_->FigureStore();
  FDMPAGESET set = ToStorePageSet(document_->GetPageSet());
  const int count = GetCount();
  for (int i = 0; i < count; ++i) {
    char stored[kNameBufferBytes] = {};
    int read = 0;
    if (!FdmSelectPage(store, &set, kListPage) ||
        !FdmReadFigurePart(store, i, figures::kGroupNameKey, stored, kNameBytes, &read)) {
      Fail(kErrStore);
    }
    // The bytes are compared as they are, so case counts. The stored name must also end where the
    // given one does: "Road" does not find "Roads". A name that fills the block has no NUL to
    // test. A given name that starts with a NUL finds the first master with an empty name.
    if (std::memcmp(stored, name, given) == 0 &&
        (given == static_cast<size_t>(kNameBytes) || stored[given] == '\0')) {
      return static_cast<int16_t>(i);
    }
  }
  return -1;
}

template <typename Work>
int CFigureListEditor::InGroup(std::unique_ptr<CUndoRecord> record, Work work) {
  if (!document_) Fail(kErrStore);
  ProhibitAutoBackup();
  AutoBackupGuard busy;
  // The record goes in before the work starts, so it heads whatever the work adds. The work gets a
  // plain pointer to it, or null when there is no undo manager.
  CUndoRecord* head = undoManager_ ? undoManager_->AddRecord(std::move(record)) : nullptr;
  int result = 0;
  try {
    result = work(head);
  } catch (...) {
    // The group is closed before the error travels on; otherwise it would stay open and take in
    // the next command's changes.
    if (undoManager_) undoManager_->AbortGroup();
    throw;
  }
  if (undoManager_) {
    if (result) {
      undoManager_->EndGroup();
    } else {
      // A work that returns 0 has given up without an error, perhaps halfway, so its changes are
      // rolled back as well.
      undoManager_->AbortGroup();
    }
  }
  return result;
}

bool CFigureListEditor::ValidNumbers(const int16_t* numbers, int count) const {
  // A null or empty list is refused, and one number outside 0 to count - 1 refuses the whole list.
  // Repeated numbers pass; Sorted drops them later.
  if (!numbers || count <= 0) return false;
  const int masters = GetCount();
  return std::all_of(numbers, numbers + count, [&](int16_t n) { return n >= 0 && n < masters; });
}

void CFigureListEditor::ClearSelection() {
  if (CSelectionManager* manager = document_->GetSelectionManager()) {
    manager->HideSelection();
    manager->ClearSlot(CSelectionManager::kCurrentSlot);
  }
}

// The number to counts in the list with the entry already taken out, so a caller moving an entry
// towards the end lowers its target by one.
bool CFigureListEditor::MoveEntry(int from, const FigureCopy& record, int to) {
  // The master's member frames keep their texts in the text block.
  return document_->RewriteFigure(&document_->GetPageSet(), kListPage, from, record.data(), to);
}

FigureCopy CFigureListEditor::ReadEntry(int number) {
  FigureCopy record(shared::kMaxCompositeBytes);
  if (document_->ReadFigure(kListPage, number, record.data(), static_cast<int>(record.size()),
                            FDM_PART_WHOLE) <= 0) {
    // A failed read raises, so callers can write the copy back without testing it.
    Fail(kErrStore);
  }
  return record;
}

// Registration.

int CFigureListEditor::RegisterMaster(const shared::PageSetRecord& source, const char* name,
                                      int length, int position, int mode) {
  return InGroup(std::make_unique<CMasterStoreUndo>(document_, mode, position), [&](CUndoRecord*) {
    return RegisterEntry(source, name, length, position, mode, nullptr, nullptr);
  });
}

// Registers like RegisterMaster but sets the new master's reference point (first) and its width
// and height (second) instead of leaving those of the composite.
int CFigureListEditor::RegisterMasterAt(const shared::PageSetRecord& source, const char* name,
                                        int length, FDMPOINT first, FDMPOINT second, int position,
                                        int mode) {
  return InGroup(std::make_unique<CMasterStoreUndo>(document_, mode, position), [&](CUndoRecord*) {
    return RegisterEntry(source, name, length, position, mode, &first, &second);
  });
}

int CFigureListEditor::RegisterEntry(const shared::PageSetRecord& source, const char* name,
                                     int length, int position, int mode, const FDMPOINT* first,
                                     const FDMPOINT* second) {
  const int16_t holder = FindReferenceByName(name, length);
  // An insertion may not take any name in use, while a replacement may keep the name of the master
  // it replaces: at position 3 a name held by 3 passes, one held by 5 fails.
  if (holder >= 0 && (mode == kInsertMode || holder != position)) Fail(kErrNameUsed);
  FDMPAGESET set = ToStorePageSet(source);
  const int figures = FdmGetFigureCount(document_->FigureStore(), &set, kSourcePage);
  // An empty source page registers nothing, and the 0 makes InGroup abort the group.
  if (figures <= 0) return 0;
  uint8_t header[kHeaderBytes] = {};
  // A single composite is registered as it stands, with its own data. RegisterFigures would take
  // it apart and build a new composite from its children.
  if (figures == 1 && FdmSelectPage(document_->FigureStore(), &set, kSourcePage) &&
      FdmReadFigureHeader(document_->FigureStore(), 0, header) &&
      IsKind(header, shared::FigureKind::Composite)) {
    return RegisterComposite(source, name, length, position, mode, first, second);
  }
  return RegisterFigures(source, figures, name, length, position, mode, first, second);
}

int CFigureListEditor::RegisterComposite(const shared::PageSetRecord& source, const char* name,
                                         int length, int position, int mode, const FDMPOINT* first,
                                         const FDMPOINT* second) {
  FigureCopy record(shared::kMaxCompositeBytes);
  if (document_->ReadFigureFrom(&source, kSourcePage, 0, record.data(),
                                static_cast<int>(record.size()), FDM_PART_WHOLE) <= 0) {
    Fail(kErrNoComposite);
  }
  if (figures::RecordKindOf(record.data()) != shared::FigureKind::Composite) return 0;
  if (!WriteName(document_->FigureStore(), record.data(), name, length)) Fail(kErrChildOrName);
  SetPoints(record.data(), first, second);
  // A master lies on the master plane, whatever plane the source figure was drawn on.
  record[figures::kPlaneAt] = kMasterPlane;
  // Member frames whose texts lie in the source's text block bring them.
  if (!command_records::HoldTexts(source, &record)) Fail(kErrStore);
  return StoreEntry(std::move(record), position, mode);
}

int CFigureListEditor::RegisterFigures(const shared::PageSetRecord& source, int figures,
                                       const char* name, int length, int position, int mode,
                                       const FDMPOINT* first, const FDMPOINT* second) {
  HFDM store = document_->FigureStore();
  FigureCopy composite(shared::kMaxCompositeBytes, 0);
  figures::InitCompositeRecord(composite.data());
  const auto add = [&](const uint8_t* child) {
    // The limit is tested before the child is appended, so the composite holds at most
    // kMaxChildren. Children taken out of composites count too.
    if (shared::ReadU16LE(composite.data() + figures::kCompositeCountAt) >= kMaxChildren) {
      Fail(kErrTooManyFigures);
    }
    if (!figures::AppendCompositeChild(store, composite.data(), child)) Fail(kErrChildOrName);
  };
  FigureCopy figure(shared::kMaxCompositeBytes);
  for (int i = 0; i < figures; ++i) {
    if (document_->ReadFigureFrom(&source, kSourcePage, i, figure.data(),
                                  static_cast<int>(figure.size()), FDM_PART_WHOLE) <= 0) {
      // A figure that cannot be read ends the registration with 0; nothing has been stored in the
      // list by then.
      return 0;
    }
    switch (figures::RecordKindOf(figure.data())) {
      case shared::FigureKind::PasteFrame:
      case shared::FigureKind::OleFrame:
        Fail(kErrPasteFrame);
      case shared::FigureKind::ImageFrame:
        Fail(kErrImageFrame);
      case shared::FigureKind::Composite: {
        // Composites are opened one level deep: a composite of three children beside two plain
        // figures gives a master of five. A child that is itself a composite goes in whole.
        const int children = shared::ReadU16LE(figure.data() + figures::kCompositeCountAt);
        for (int c = 0; c < children; ++c) add(CompositeChildAt(figure.data(), c));
        break;
      }
      default:
        add(figure.data());
    }
  }
  if (!WriteName(store, composite.data(), name, length)) Fail(kErrBuiltName);
  SetPoints(composite.data(), first, second);
  composite[figures::kPlaneAt] = kMasterPlane;
  // Frames whose texts lie in the source's text block bring them.
  if (!command_records::HoldTexts(source, &composite)) Fail(kErrStore);
  return StoreEntry(std::move(composite), position, mode);
}

int CFigureListEditor::StoreEntry(FigureCopy record, int position, int mode) {
  if (record.empty()) return 0;
  // In a list of five, positions 0 to 4 insert or replace. Others, such as -1 or 5, append
  // whatever the mode; appending shifts no number, so no reference has to be rewritten.
  if (position >= 0 && position < GetCount()) {
    if (mode == kInsertMode) return InsertEntryAt(record, position);
    if (mode == kReplaceMode) return ReplaceEntryAt(record, position);
    return mode;
  }
  if (!document_->AppendFigure(kListPage, record.data())) Fail(kErrStore);
  return 1;
}

int CFigureListEditor::InsertEntryAt(FigureCopy& record, int position) {
  // The count is taken before the insertion because the map is indexed by the old numbers.
  const int count = GetCount();
  if (!document_->InsertFigure(kListPage, position, record.data())) Fail(kErrStore);
  Map map(static_cast<size_t>(count));
  // Inserting at 1 in a list of four gives the map {0, 2, 3, 4}. When position equals the count,
  // as after replacing the last master, the map changes nothing.
  for (int i = 0; i < count; ++i)
    map[static_cast<size_t>(i)] = static_cast<int16_t>(i < position ? i : i + 1);
  return RenumberReferences(map);
}

int CFigureListEditor::ReplaceEntryAt(FigureCopy& record, int position) {
  if (GetCount() == kMaxMasters) {
    // A full list has no room for the new master beside the old one: it
    // takes the old one's place, and the references keep their number.
    // The new master holds its frames' texts itself (a registered or saved
    // copy), so the old one's areas may go first.
    if (!document_->DeleteFigure(kListPage, position) ||
        !document_->InsertFigure(kListPage, position, record.data())) {
      Fail(kErrStore);
    }
    // No reference is rewritten on this path, so no damage has been gathered, yet what the
    // references show has changed.
    document_->RedrawAllPanes();
    return 1;
  }
  // The new master goes in behind the old one, the references move over to it, and then the old
  // one is deleted. Replacing 2 puts the new master at 3, turns references to 2 into 3, and the
  // deletion lowers them to 2 again. Deleting first would delete the references too.
  if (!InsertEntryAt(record, position + 1)) return 0;
  const int16_t old[] = {static_cast<int16_t>(position)};
  // Without repositioning, the references keep their offsets, and locked ones are moved over as
  // well.
  RetargetReferencesTo(old, 1, position + 1, false, nullptr);
  DeleteEntriesAndReferences(old, 1, nullptr);
  return 1;
}

// Renumbering.

int CFigureListEditor::RenumberReferences(const Map& map) {
  uint8_t header[kHeaderBytes] = {};
  uint8_t reference[figures::kReferenceBytes] = {};
  // The walk starts behind the list's own page and rewrites the references found on the pages
  // themselves. Here the map must hold no negative entry, as its values are written unchecked;
  // deletions go through RenumberOrDeleteReferences.
  for (int page = kListPage + 1; page < document_->GetPageSlotCount(); ++page) {
    const int figures = document_->GetFigureCount(page);
    for (int i = 0; i < figures; ++i) {
      if (!document_->ReadFigureHeader(page, i, header)) return 0;
      if (!IsKind(header, shared::FigureKind::Reference)) continue;
      if (document_->ReadFigure(page, i, reference, sizeof reference, FDM_PART_WHOLE) <= 0) {
        return 0;
      }
      const int old = shared::ReadU16LE(reference + figures::kReferenceSourceAt);
      // Numbers beyond the map and numbers that stay the same are passed over, which spares the
      // store a needless rewrite.
      if (old >= static_cast<int>(map.size()) || map[static_cast<size_t>(old)] == old) continue;
      shared::PutU16LE(reference + figures::kReferenceSourceAt,
                       static_cast<uint16_t>(map[static_cast<size_t>(old)]));
      if (!document_->ReplaceFigure(page, i, reference)) return 0;
    }
  }
  return 1;
}

void CFigureListEditor::RenumberOrDeleteReferences(const Map& map, CMasterDeleteUndo* record) {
  uint8_t reference[FDM_HEAD_BYTES] = {};
  for (int page = kListPage + 1; page < document_->GetPageSlotCount(); ++page) {
    Damage damage;
    // The figures are walked from the last to the first: deleting figure i shifts only those
    // already visited. It also means that i is still the figure's number from before the deletions
    // when it is put into the record.
    for (int i = document_->GetFigureCount(page) - 1; i >= 0; --i) {
      if (document_->ReadFigure(page, i, reference, sizeof reference, FDM_PART_HEAD) <= 0) {
        Fail(kErrStore);
      }
      if (figures::RecordKindOf(reference) != shared::FigureKind::Reference) continue;
      const int old = shared::ReadU16LE(reference + figures::kReferenceSourceAt);
      if (old >= static_cast<int>(map.size())) continue;
      const int16_t now = map[static_cast<size_t>(old)];
      if (now < 0) {
        const uint8_t* box = reference + figures::kReferenceBoundsAt;
        // The reference's own box is stored as left, top, right, bottom, unlike the header's
        // extent. Only deleted references add damage; a renumbered one shows the same master as
        // before.
        damage.Add({shared::ReadI32LE(box), shared::ReadI32LE(box + 4), shared::ReadI32LE(box + 8),
                    shared::ReadI32LE(box + 12)});
        // The reference has to be saved while it is still in the document.
        if (record && !record->AddDeletedReference(document_, static_cast<int16_t>(page),
                                                   static_cast<int16_t>(i))) {
          Fail(kErrStore);
        }
        if (!document_->DeleteFigure(page, i)) Fail(kErrStore);
      } else if (now != old) {
        shared::PutU16LE(reference + figures::kReferenceSourceAt, static_cast<uint16_t>(now));
        if (!document_->ReplaceFigure(page, i, reference)) Fail(kErrStore);
      }
    }
    damage.Flush(document_, page);
  }
}

// Deleting.

int CFigureListEditor::DeleteMasters(const int16_t* numbers, int count) {
  if (!ValidNumbers(numbers, count)) Fail(kErrStore);
  return InGroup(std::make_unique<CMasterDeleteUndo>(), [&](CUndoRecord* head) {
    auto* record = static_cast<CMasterDeleteUndo*>(head);
    // The masters are saved before anything is deleted; if that fails, 0 aborts the group. Without
    // an undo manager record is null and the deletion goes ahead unrecorded.
    if (record && !record->SaveMasters(document_, numbers, count)) return 0;
    DeleteEntriesAndReferences(numbers, count, record);
    return 1;
  });
}

void CFigureListEditor::DeleteEntriesAndReferences(const int16_t* numbers, int count,
                                                   CMasterDeleteUndo* record) {
  ClearSelection();
  const std::vector<int16_t> sorted = Sorted(numbers, count);
  const int masters = GetCount();
  Map map(static_cast<size_t>(masters));
  for (int i = 0; i < masters; ++i) {
    // Deleting 1 and 4 of six masters gives {0, -1, 1, 2, -1, 3}: a master drops by the number of
    // deleted ones below it, and -1 marks references that go with their master.
    map[static_cast<size_t>(i)] = std::binary_search(sorted.begin(), sorted.end(), i)
                                      ? -1
                                      : static_cast<int16_t>(i - Below(sorted, i));
  }
  // The highest number goes first, so the lower ones still name the right masters.
  for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
    if (!document_->DeleteFigure(kListPage, *it)) Fail(kErrStore);
  }
  RenumberOrDeleteReferences(map, record);
}

std::vector<int16_t> CFigureListEditor::FindUnusedEntries() {
  const int masters = GetCount();
  std::vector<bool> used(static_cast<size_t>(masters), false);
  uint8_t reference[FDM_HEAD_BYTES] = {};
  for (int page = kListPage + 1; page < document_->GetPageSlotCount(); ++page) {
    const int figures = document_->GetFigureCount(page);
    for (int i = 0; i < figures; ++i) {
      if (document_->ReadFigure(page, i, reference, sizeof reference, FDM_PART_HEAD) <= 0) {
        Fail(kErrStore);
      }
      if (figures::RecordKindOf(reference) != shared::FigureKind::Reference) continue;
      const int number = shared::ReadU16LE(reference + figures::kReferenceSourceAt);
      // A reference may carry a number beyond the list; the test keeps it from writing outside
      // used.
      if (number < masters) used[static_cast<size_t>(number)] = true;
    }
  }
  std::vector<int16_t> unused;
  for (int i = 0; i < masters; ++i) {
    if (!used[static_cast<size_t>(i)]) unused.push_back(static_cast<int16_t>(i));
  }
  return unused;
}

int CFigureListEditor::DeleteUnusedMasters() {
  if (!document_) Fail(kErrStore);
  const std::vector<int16_t> unused = FindUnusedEntries();
  // This is raised before a group is opened, so there is nothing to roll back.
  if (unused.empty()) Fail(kErrAllUsed);
  const int count = static_cast<int>(unused.size());
  ProhibitAutoBackup();
  AutoBackupGuard busy;
  // The group is handled here and not by InGroup because it closes with EndGroupCallback. A failed
  // save is therefore raised instead of returned as 0.
  auto* record = static_cast<CMasterDeleteUndo*>(
      undoManager_ ? undoManager_->AddRecord(std::make_unique<CMasterDeleteUndo>()) : nullptr);
  try {
    if (record && !record->SaveMasters(document_, unused.data(), count)) Fail(kErrStore);
    DeleteEntriesAndReferences(unused.data(), count, record);
  } catch (...) {
    if (undoManager_) undoManager_->AbortGroup();
    throw;
  }
  // The list stays current until the next group ends, as the palette that
  // asked for the deletion reads it back.
  if (undoManager_) undoManager_->EndGroupCallback();
  return 1;
}

// Moving and swapping.

int CFigureListEditor::MoveMasters(const int16_t* numbers, int count, int target) {
  // The target is a gap between masters, so the count itself is allowed and means the end of the
  // list.
  if (!ValidNumbers(numbers, count) || target < 0 || target > GetCount()) Fail(kErrStore);
  return InGroup(std::make_unique<CMasterMoveUndo>(numbers, count, target), [&](CUndoRecord*) {
    const std::vector<int16_t> sorted = Sorted(numbers, count);
    const int moved = static_cast<int>(sorted.size());
    const int masters = GetCount();
    MoveEntriesList(sorted.data(), moved, target);
    Map map(static_cast<size_t>(masters));
    const int belowTarget = Below(sorted, target);
    for (int i = 0; i < masters; ++i) {
      const int below = Below(sorted, i);
      // Moving 1 and 4 of six masters to target 3 gives {0, 2, 1, 4, 3, 5}. Moved masters line up
      // from target less the moved ones below it (3 - 1 = 2); the others close the gaps below them
      // and, from target on, make room for all the moved ones.
      map[static_cast<size_t>(i)] =
          static_cast<int16_t>(std::binary_search(sorted.begin(), sorted.end(), i)
                                   ? target + below - belowTarget
                                   : i + (i < target ? 0 : moved) - below);
    }
    if (!RenumberReferences(map)) Fail(kErrStore);
    return 1;
  });
}

void CFigureListEditor::MoveEntriesList(const int16_t* sorted, int count, int target) {
  std::vector<int> pending(sorted, sorted + count);
  int at = target;
  // The entries are taken from the last to the first, each landing just before the one moved
  // previously, which keeps their order. With {1, 4} and target 3, entry 4 goes to 3; then entry 1
  // lies below at, which drops to 2, and goes there.
  for (int k = count - 1; k >= 0; --k) {
    const int taken = pending[static_cast<size_t>(k)];
    FigureCopy record = ReadEntry(taken);
    if (taken < at) --at;
    if (!MoveEntry(taken, record, at)) Fail(kErrStore);
    for (int j = 0; j < k; ++j) {
      // An entry inserted at or below a waiting one pushes it up. Moving {3, 4} to 1 puts 4 at 1,
      // so the entry waiting at 3 is now found at 4.
      if (pending[static_cast<size_t>(j)] >= at) ++pending[static_cast<size_t>(j)];
    }
  }
}

int CFigureListEditor::SwapMasters(int a, int b) {
  // Equal numbers count as done before they are checked, and no undo group is opened.
  if (a == b) return 1;
  const int16_t pair[] = {static_cast<int16_t>(a), static_cast<int16_t>(b)};
  if (!ValidNumbers(pair, 2)) Fail(kErrStore);
  return InGroup(std::make_unique<CMasterSwapUndo>(a, b), [&](CUndoRecord*) {
    const int masters = GetCount();
    SwapEntryRecords(a, b);
    Map map(static_cast<size_t>(masters));
    for (int i = 0; i < masters; ++i) {
      // The map exchanges a and b and leaves the rest, matching the order SwapEntryRecords
      // produces.
      map[static_cast<size_t>(i)] = static_cast<int16_t>(i == a ? b : i == b ? a : i);
    }
    if (!RenumberReferences(map)) Fail(kErrStore);
    return 1;
  });
}

void CFigureListEditor::SwapEntryRecords(int a, int b) {
  FigureCopy first = ReadEntry(a);
  // Swapping 1 and 4 moves entry 1 to 3, since taking it out shifts 4 down; putting it there
  // pushes the other master back to 4, from where it moves to 1. With a = 4 and b = 1, entry 4
  // goes to 1 and the other master is found at 2.
  const int at = a < b ? b - 1 : b;
  if (!MoveEntry(a, first, at)) Fail(kErrStore);
  // The master that stood at b now stands beside the inserted one.
  const int other = a < b ? b : b + 1;
  FigureCopy second = ReadEntry(other);
  if (!MoveEntry(other, second, a)) Fail(kErrStore);
}

// Retargeting and renaming.

int CFigureListEditor::RetargetReferences(const int16_t* numbers, int count, int newNumber) {
  const int16_t target[] = {static_cast<int16_t>(newNumber)};
  // The new number is checked like the old ones, as references must not be pointed at a master
  // that does not exist.
  if (!ValidNumbers(numbers, count) || !ValidNumbers(target, 1)) Fail(kErrStore);
  return InGroup(std::make_unique<CMasterRetargetUndo>(numbers, count, newNumber),
                 [&](CUndoRecord* head) {
                   // A reference the record cannot save aborts the group.
                   return RetargetReferencesTo(numbers, count, newNumber, true,
                                               static_cast<CMasterRetargetUndo*>(head))
                              ? 1
                              : 0;
                 });
}

// Serves two callers: RetargetReferences, which repositions and records, and ReplaceEntryAt, which
// does neither. It returns false when the record cannot save a reference and raises the other
// failures.
bool CFigureListEditor::RetargetReferencesTo(const int16_t* numbers, int count, int target,
                                             bool reposition, CMasterRetargetUndo* record) {
  ClearSelection();
  uint8_t masterHeader[kHeaderBytes] = {};
  if (reposition && !document_->ReadFigureHeader(kListPage, target, masterHeader)) {
    Fail(kErrStore);
  }
  uint8_t header[kHeaderBytes] = {};
  uint8_t reference[figures::kReferenceBytes] = {};
  for (int page = kListPage + 1; page < document_->GetPageSlotCount(); ++page) {
    Damage damage;
    const int figures = document_->GetFigureCount(page);
    for (int i = 0; i < figures; ++i) {
      if (!document_->ReadFigureHeader(page, i, header)) Fail(kErrStore);
      if (!IsKind(header, shared::FigureKind::Reference)) continue;
      if (document_->ReadFigure(page, i, reference, sizeof reference, FDM_PART_WHOLE) <= 0) {
        Fail(kErrStore);
      }
      // Locked references are left alone when repositioning. In a replacement they must follow, or
      // the deletion of the old master would take them with it.
      if (reposition && (shared::ReadU16LE(reference) & figures::kFlagLocked)) continue;
      const int old = shared::ReadU16LE(reference + figures::kReferenceSourceAt);
      if (std::find(numbers, numbers + count, old) == numbers + count) continue;
      // The extent is added before and after the change, since the new master may cover a
      // different area.
      damage.Add(HeaderExtent(header));
      if (record && !record->AddChangedReference(document_, static_cast<int16_t>(page),
                                                 static_cast<int16_t>(i))) {
        return false;
      }
      shared::PutU16LE(reference + figures::kReferenceSourceAt, static_cast<uint16_t>(target));
      if (reposition) {
        const FDMRECT master = HeaderExtent(masterHeader);
        // The offsets are set so that the new master's top left corner falls where the old one's
        // was: with the box's left at 500 and the master's left at 120, dx becomes 380.
        shared::PutI32LE(reference + figures::kReferenceDxAt,
                         shared::ReadI32LE(reference + figures::kReferenceBoundsAt) - master.left);
        shared::PutI32LE(
            reference + figures::kReferenceDyAt,
            shared::ReadI32LE(reference + figures::kReferenceBoundsAt + 4) - master.top);
      }
      // The header is read again to get the extent the figure has once it is stored.
      if (!document_->ReplaceFigure(page, i, reference) ||
          !document_->ReadFigureHeader(page, i, header)) {
        Fail(kErrStore);
      }
      damage.Add(HeaderExtent(header));
    }
    damage.Flush(document_, page);
  }
  return true;
}

int CFigureListEditor::RenameMaster(int number, const char* name, int length) {
  const int16_t holder = FindReferenceByName(name, length);
  // A master may be given the name it already has; a name held by another one is refused.
  if (holder >= 0 && holder != number) Fail(kErrNameUsed);
  const int16_t listed[] = {static_cast<int16_t>(number)};
  if (!ValidNumbers(listed, 1)) Fail(kErrStore);
  FigureCopy record = ReadEntry(number);
  // The name is written into a copy before the group is opened, so a failure here leaves both the
  // list and the undo history as they were.
  if (figures::RecordKindOf(record.data()) != shared::FigureKind::Composite ||
      !WriteName(document_->FigureStore(), record.data(), name, length)) {
    Fail(kErrStore);
  }
  return InGroup(
      std::make_unique<CMasterRenameUndo>(document_, number, length, name), [&](CUndoRecord*) {
        const shared::PageSetRecord& own = document_->GetPageSet();
        // The record goes back to the same number, so the references need no renumbering.
        if (!document_->RewriteFigure(&own, kListPage, number, record.data())) {
          Fail(kErrStore);
        }
        return 1;
      });
}
