/*
 * Keeps the document's undo and redo groups and the transaction around each change. groups_ runs
 * from oldest to newest and done_ divides it: heads before it can be undone, heads from it on
 * redone. The first level entered begins a transaction, the last one left commits it or, through
 * AbortGroup, rolls it back. Each BeginGroup or AddRecord needs its EndGroup or AbortGroup, even
 * when it returned no head. During a transaction blockLog_ collects image blocks to be freed or
 * restored when it ends. A replay uses the same transaction and moves done_ only on success.
 */
#include "edit/UndoList.h"

#include <array>
#include <utility>

#include "shell/DravDoc.h"
#include "edit/EditCommand.h"
#include "view/EditPane.h"
#include "figures/FigureRecord.h"
#include "figures/FrameRecord.h"
#include "view/errors/LibraryErrors.h"
#include "shell/OleItemUndo.h"
#include "shell/OleOperationStates.h"
#include "geometry/PlaneMasks.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionRecords.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shared/ScopeExit.h"

namespace {

// A log entry is two little-endian 32-bit words: the kind at 0 and the block at 4.
constexpr uint32_t kLogEntryBytes = 8;
constexpr uint32_t kLogBlockAt = 4;
// Bytes of an image frame's record read to find its block.
constexpr int kImageFrameReadBytes = FDM_HEAD_BYTES;

}  // namespace

CUndoList::CUndoList(CDravDoc* document) : document_(document) {}

CUndoList::~CUndoList() {
  DeleteAllGroups();
  if (blockLog_) MiscBlockFree(blockLog_);
}

// Must have succeeded before image blocks are registered, because RegisterImageBlock inserts into
// blockLog_.
int CUndoList::Init() {
  if (!document_) return 0;
  blockLog_ = MiscBlockCreate(0, 1);
  if (!blockLog_) RaiseMemoryBlockError();
  return 1;
}

// Answers 0 for the outermost level and 1 for an inner one; Leave answers likewise, so callers act
// on 0.
int CUndoList::Enter() { return ++nesting_ == 1 ? 0 : 1; }

// A level left that was never entered acts as an inner one.
int CUndoList::Leave() {
  if (nesting_ == 0) return 1;
  return --nesting_ == 0 ? 0 : 1;
}

// A transaction without an undo group, as ReplayGroup uses it.
void CUndoList::BeginOperation() {
  if (Enter() == 0) BeginTransaction();
}

void CUndoList::EndOperation() {
  if (Leave() != 0) return;
  CommitTransaction();
  document_->SetModified();
}

void CUndoList::ForEachPageSetBlock(int (*operation)(MISCBLOCK)) const {
  for (MISCBLOCK block : document_->GetPageSet().blocks) {
    if (block) operation(block);
  }
}

// Begin calls MiscBlockOp490 on each page set block, commit MiscBlockOp487, and rollback
// MiscBlockOp489 followed by the commit. Changed image blocks in the log get the same calls.
void CUndoList::BeginTransaction() {
  ForEachPageSetBlock(MiscBlockOp490);
  SweepOleItemsAtBegin(document_);
}

void CUndoList::EmptyLog() {
  if (blockLog_) MiscBlockClear(blockLog_);
}

// Visits the newest entry first, since RegisterImageBlock inserts at the front. A missing log
// counts as empty.
template <typename Visit>
void CUndoList::ForEachLogEntry(Visit visit) const {
  const uint32_t entries = blockLog_ ? MiscBlockSize(blockLog_) / kLogEntryBytes : 0;
  for (uint32_t i = 0; i < entries; ++i) {
    std::array<uint8_t, kLogEntryBytes> entry{};
    MiscBlockRead(blockLog_, i * kLogEntryBytes, kLogEntryBytes, entry.data());
    visit(shared::ReadU32LE(entry.data()), shared::ReadU32LE(entry.data() + kLogBlockAt));
  }
}

void CUndoList::CommitTransaction() {
  CommitPageData();
  SweepOleItemsAtCommit(document_);
}

void CUndoList::CommitPageData() {
  ForEachPageSetBlock(MiscBlockOp487);
  // The log is emptied however the function is left; entries that stayed would have their blocks
  // freed again by the next commit.
  const shared::ScopeExit emptied([this] { EmptyLog(); });
  ForEachLogEntry([](uint32_t kind, MISCBLOCK block) {
    // Entries of kind kFreeOnRollback need nothing here: their blocks live on with the committed
    // change.
    if (kind == kFreeOnCommit) MiscBlockFree(block);
    if (kind == kChangedBlock) MiscBlockOp487(block);
  });
}

void CUndoList::Rollback() {
  try {
    ForEachPageSetBlock(MiscBlockOp489);
    ForEachLogEntry([](uint32_t kind, MISCBLOCK block) {
      // Blocks marked for freeing at rollback go now, and changed blocks are taken back and then
      // closed with the commit call. Those marked for freeing at commit are kept, because the
      // restored figures may still name them.
      if (kind == kFreeOnRollback) MiscBlockFree(block);
      if (kind != kChangedBlock) return;
      MiscBlockOp489(block);
      MiscBlockOp487(block);
    });
    // Must come before CommitPageData, which walks the log too and would free the kFreeOnCommit
    // blocks just kept.
    EmptyLog();
    // The store's page selections may describe the content just replaced.
    const FDMPAGESET set = ToStorePageSet(document_->GetPageSet());
    FdmRefreshPageInfo(document_->GetStore(), &set);
    CommitPageData();
    // The items follow the page data back, and the frames may have moved.
    SweepOleItemsAtRollback(document_);
    RetieAllFrameItems(document_);
  } catch (...) {
    // After a rollback that broke off, the records may no longer fit the page content, so the
    // history goes before the error is passed on.
    ClearHistory();
    throw;
  }
  UpdateCommandStates();
}

// Other kinds, a null record, a record that is no image frame and a block of 0 are ignored without
// an error.
void CUndoList::RegisterImageBlock(int kind, const uint8_t* record) {
  if ((kind != kFreeOnCommit && kind != kChangedBlock && kind != kFreeOnRollback) || !record ||
      figures::RecordKindOf(record) != shared::FigureKind::ImageFrame) {
    return;
  }
  const MISCBLOCK block = shared::ReadU32LE(record + figures::kImageBlockAt);
  if (!block) return;
  // A changed block joins the transaction with the call BeginTransaction makes on the page set's
  // blocks, which lets commit and rollback treat it alike.
  if (kind == kChangedBlock) MiscBlockOp490(block);
  std::array<uint8_t, kLogEntryBytes> entry{};
  shared::PutU32LE(entry.data(), static_cast<uint32_t>(kind));
  shared::PutU32LE(entry.data() + kLogBlockAt, block);
  if (MiscBlockInsert(blockLog_, 0, kLogEntryBytes, entry.data()) != kLogEntryBytes) {
    RaiseMemoryBlockError();
  }
}

void CUndoList::RegisterImageBlockOf(int kind, int index, int page) {
  HFDM store = document_->GetStore();
  const FDMPAGESET set = ToStorePageSet(document_->GetPageSet());
  std::array<uint8_t, FDM_FIGURE_INFO_BYTES> info{};
  if (!FdmSelectPage(store, &set, page) || !FdmReadFigureHeader(store, index, info.data())) {
    RaiseFigureStoreError(store);
  }
  // The short header is enough to pass over other figures; the record itself is read for image
  // frames alone.
  if (info[kHeaderKindAt] != static_cast<uint8_t>(shared::FigureKind::ImageFrame)) return;
  std::array<uint8_t, kImageFrameReadBytes> record{};
  if (!FdmReadFigure(store, index, record.data(), kImageFrameReadBytes, FDM_PART_HEAD)) {
    RaiseFigureStoreError(store);
  }
  RegisterImageBlock(kind, record.data());
}

// Covers the figures from first to the end of the page; nothing happens when first is at or past
// the count.
void CUndoList::RegisterImageBlocksFrom(int kind, int first, int page) {
  const int count = document_->GetFigureCount(page);
  for (int index = first; index < count; ++index) RegisterImageBlockOf(kind, index, page);
}

// With three groups and done_ at 2, groups_[1] is the next to undo and groups_[2] the next to
// redo.
CUndoRecord* CUndoList::GetUndoHead() const {
  return done_ > 0 ? groups_[done_ - 1].get() : nullptr;
}

CUndoRecord* CUndoList::GetRedoHead() const {
  return done_ < groups_.size() ? groups_[done_].get() : nullptr;
}

// The newest group is continued in two cases: the caller names that very head, or kContinue
// follows a kAppendContinued group that was not reopened before. The flag set here bars a second
// continuation of the latter sort.
CUndoRecord* CUndoList::FindContinuedHead(int category, CUndoRecord* head) {
  CUndoRecord* newest = GetUndoHead();
  if (!newest) return nullptr;
  const bool continuesGiven = head && head == newest;
  const bool continuesAppend = category == undo_category::kContinue &&
                               newest->GetCategory() == undo_category::kAppendContinued &&
                               !newest->HasFlags(CUndoRecord::kReopened);
  if (!continuesGiven && !continuesAppend) return nullptr;
  newest->SetFlags(CUndoRecord::kReopened);
  return newest;
}

CUndoRecord* CUndoList::BeginGroup(int category, CUndoRecord* head) {
  // An inner group gets no head of its own; its changes belong to the outermost one.
  if (Enter() != 0) return nullptr;
  BeginTransaction();
  if (CUndoRecord* continued = FindContinuedHead(category, head)) {
    // No ownership is passed, which tells AttachGroup that the head is in groups_ already.
    return AttachGroup(continued, nullptr);
  }
  std::unique_ptr<CUndoRecord> made = CreateGroupHead(category);
  if (!made) {
    // A change without a record would leave the older records describing a state that no longer
    // exists, so they are dropped.
    ClearHistory();
    return nullptr;
  }
  // The plain pointer is taken before the move, because the order in which call arguments are
  // evaluated is not fixed.
  CUndoRecord* fresh = made.get();
  return AttachGroup(fresh, std::move(made));
}

CUndoRecord* CUndoList::AddRecord(std::unique_ptr<CUndoRecord> record) {
  if (Enter() != 0) return nullptr;
  BeginTransaction();
  if (!record) {
    ClearHistory();
    return nullptr;
  }
  CUndoRecord* offered = record.get();
  return AttachGroup(offered, std::move(record));
}

CUndoRecord* CUndoList::AttachGroup(CUndoRecord* head, std::unique_ptr<CUndoRecord> owned) {
  // A new change makes the undone groups unreachable. A continued head survives this, as it lies
  // before done_.
  DiscardRedo();
  try {
    if (!head->Attach(document_)) {
      ClearHistory();
      return nullptr;
    }
    if (owned) {
      // Asked before the change marks the document modified: undoing the first change after a save
      // leads back to the saved state.
      if (!document_->IsModified()) head->SetFlags(CUndoRecord::kUndoReachesSavePoint);
      groups_.push_back(std::move(owned));
      done_ = groups_.size();
    } else {
      // A continued group grows by a change the saved state lacks: its
      // redo no longer gives that state, and its undo gives it only when
      // the group was first opened on it.
      head->ClearFlags(CUndoRecord::kRedoReachesSavePoint);
    }
    // Set only after a successful attach, so EndGroup and AbortGroup touch no head when none was
    // attached.
    flags_ |= kGroupOpen;
    return head;
  } catch (...) {
    ClearHistory();
    throw;
  }
}

void CUndoList::EndGroup() {
  if (Leave() == 0) {
    const bool open = (flags_ & kGroupOpen) != 0;
    flags_ &= ~kGroupOpen;
    // The head captures its state after the change before the commit ends the transaction.
    if (open) CloseGroup();
    CommitTransaction();
    UpdateCommandStates();
    document_->SetModified();
  }
  // Also reached when an inner level ends.
  CUndoRecord* newest = GetUndoHead();
  if (newest && newest->GetCategory() != undo_category::kAppendContinued) {
    document_->FireRedrawScrollPallet(nullptr, true);
  }
}

void CUndoList::CloseGroup() {
  CUndoRecord* head = GetUndoHead();
  if (!head) return;
  try {
    if (!head->Close(document_)) {
      ClearHistory();
      return;
    }
    head->SetFlags(CUndoRecord::kClosed);
    // One group at most is new here, so dropping one is enough as long as the limit was kept
    // before.
    if (GetGroupCount() > maxLevels_) DeleteOldestGroup();
  } catch (...) {
    ClearHistory();
    throw;
  }
}

void CUndoList::DeleteOldestGroup() {
  if (groups_.empty()) return;
  groups_.erase(groups_.begin());
  // The remaining heads move down by one, and done_ follows so that it still divides them at the
  // same place.
  if (done_ > 0) --done_;
}

void CUndoList::AbortGroup() {
  // An inner abort only leaves its level; the outermost end decides whether the change is kept.
  if (Leave() != 0) return;
  DiscardOpenGroup();
  Rollback();
}

// The open group's head lies just before done_. A continued group is removed whole, with its
// earlier changes.
void CUndoList::DiscardOpenGroup() {
  if (!(flags_ & kGroupOpen)) return;
  flags_ &= ~(kReplaying | kGroupOpen);
  if (done_ == 0) return;
  groups_.erase(groups_.begin() + static_cast<std::ptrdiff_t>(done_ - 1));
  --done_;
}

// Removes all groups that could be undone and keeps those that can be redone, which then start at
// index 0.
void CUndoList::DiscardUndoFrom() {
  groups_.erase(groups_.begin(), groups_.begin() + static_cast<std::ptrdiff_t>(done_));
  done_ = 0;
}

void CUndoList::DiscardRedo() {
  groups_.erase(groups_.begin() + static_cast<std::ptrdiff_t>(done_), groups_.end());
}

void CUndoList::DeleteAllGroups() {
  groups_.clear();
  done_ = 0;
}

// Commits as well, so blocks waiting in the log are settled together with the dropped records.
void CUndoList::ClearHistory() {
  DeleteAllGroups();
  CommitTransaction();
  UpdateCommandStates();
}

void CUndoList::SetMaxLevels(int n) {
  // Redo groups go first, from the far end, then the oldest undo groups. With five groups, done_
  // at 3 and a limit of 2, both redo groups go, then the oldest undo group, leaving done_ at 2.
  maxLevels_ = n;
  while (GetGroupCount() > n && done_ < groups_.size()) groups_.pop_back();
  while (GetGroupCount() > n && done_ > 0) DeleteOldestGroup();
  UpdateCommandStates();
}

// A flag of 1 marks the present state as saved: redoing the group before done_ or undoing the one
// after it leads back here. Other values only clear the marks.
void CUndoList::MarkSavePoint(int flag) {
  for (const auto& head : groups_) head->ClearSavePointMarks();
  if (flag != 1) return;
  if (CUndoRecord* undone = GetUndoHead()) undone->SetFlags(CUndoRecord::kRedoReachesSavePoint);
  if (CUndoRecord* redone = GetRedoHead()) redone->SetFlags(CUndoRecord::kUndoReachesSavePoint);
}

void CUndoList::UpdateCommandStates() {
  // Posting a code bars its command and cancelling the code allows it again.
  auto allowWhen = [this](uint32_t code, bool allowed) {
    if (allowed) {
      document_->CancelUpdateCode(code);
    } else {
      document_->PostUpdateCode(code);
    }
  };
  allowWhen(kUndoCode, GetUndoHead() != nullptr);
  allowWhen(kRedoCode, GetRedoHead() != nullptr);
  allowWhen(kFiguresPresentCode, document_->HasFigures());
  UpdateLinkOperationStates(document_);
}

void CUndoList::UndoGroup() { ReplayGroup(false); }

void CUndoList::RedoGroup() { ReplayGroup(true); }

void CUndoList::ReplayGroup(bool redo) {
  CSelectionManager* selection = document_->GetSelectionManager();
  if (!selection) return;
  // A replay never runs inside a change: levels still open are ended here,
  // and an open group is closed as its end would close it, so that its head
  // holds both states before it is undone. Undoing the head as it was
  // opened would put its saved figures back beside the changed ones.
  if (nesting_ > 0) {
    // One level is left, however many were open, so the EndGroup that follows is the outermost one
    // and really closes and commits.
    nesting_ = 1;
    EndGroup();
  }
  // Looked up after EndGroup, which may have removed groups.
  CUndoRecord* head = redo ? GetRedoHead() : GetUndoHead();
  if (!head) return;
  const size_t index = redo ? done_ : done_ - 1;
  // The control windows of paste frames stay off while the frames change
  // under them; they come back as the view had them, whatever the replay
  // did.
  document_->UpdateEmbeddedControls(0);
  auto restoreControls = [this] {
    document_->UpdateEmbeddedControls(document_->GetEmbeddedControlsWord());
  };
  selection->HideSelection();
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  BeginOperation();
  flags_ |= kReplaying;
  short firstPage = -1;
  short secondPage = -1;
  FDMRECT firstArea{};
  FDMRECT secondArea{};
  // AbortGroup leaves the level entered by BeginOperation and rolls the pages back. The whole
  // failed side then goes, since its further groups build on a state that could not be reached.
  auto discardFailedSide = [this, redo] {
    flags_ &= ~kReplaying;
    AbortGroup();
    if (redo) {
      DiscardRedo();
    } else {
      DiscardUndoFrom();
    }
  };
  int answer = 0;
  try {
    answer = redo ? head->Redo(document_, &firstPage, &firstArea, &secondPage, &secondArea)
                  : head->Undo(document_, &firstPage, &firstArea, &secondPage, &secondArea);
  } catch (...) {
    discardFailedSide();
    UpdateCommandStates();
    restoreControls();
    throw;
  }
  if (answer == 1) {
    flags_ &= ~kReplaying;
    // EndOperation marks the document modified, so the save point test below has to follow it to
    // clear that mark.
    EndOperation();
    done_ = redo ? index + 1 : index;
    if (head->HasFlags(redo ? CUndoRecord::kRedoReachesSavePoint
                            : CUndoRecord::kUndoReachesSavePoint)) {
      document_->ClearModified(true);
    } else {
      document_->SetModified();
    }
    RefreshFrameItems(firstPage, secondPage);
    RedrawAreas(redo ? head->GetRedoRedrawMode() : head->GetUndoRedrawMode(), firstPage, firstArea,
                secondPage, secondArea);
    if (selection->GetFeedbackState() == CSelectionManager::kPointEditingState) {
      selection->ExpandSelectionItems(CSelectionManager::kWorkingSlot, 0);
    }
    selection->ClearSlot(CSelectionManager::kSpecialTargetSlot);
    // Copied before the swap, because the swap puts the former current selection into the working
    // slot.
    selection->CopySlot(CSelectionManager::kSpecialTargetSlot, CSelectionManager::kWorkingSlot);
    selection->SwapSlots(CSelectionManager::kCurrentSlot, CSelectionManager::kWorkingSlot);
    if (head->RestoresPage() == 1) {
      if (CEditPane* pane = document_->GetActiveViewPane()) {
        pane->GoToPage(
            head->GetPageToShow(redo ? CUndoRecord::kAfterRedo : CUndoRecord::kAfterUndo));
      }
    }
    // The selection is filtered and made current after the page change.
    selection->DropUnselectablePlanes(CSelectionManager::kSpecialTargetSlot);
    selection->MakeSlotCurrent(CSelectionManager::kSpecialTargetSlot, 1, 1);
  } else {
    discardFailedSide();
  }
  // Runs after a failed replay too, as the selection was hidden before it.
  selection->UpdateSelectionDisplay();
  UpdateCommandStates();
  restoreControls();
}

// A negative number means no page, and a page named twice is handled once.
void CUndoList::RefreshFrameItems(short firstPage, short secondPage) {
  if (firstPage >= 0) RetieFrameItemsOfPage(document_, firstPage);
  if (secondPage >= 0 && secondPage != firstPage) RetieFrameItemsOfPage(document_, secondPage);
}

void CUndoList::RedrawAreas(int mode, short firstPage, const FDMRECT& firstArea, short secondPage,
                            const FDMRECT& secondArea) {
  // A side the mode leaves out is passed as null; a mode that is none of the three passes two
  // nulls.
  const bool first = mode == CUndoRecord::kRedrawFirst || mode == CUndoRecord::kRedrawBoth;
  const bool second = mode == CUndoRecord::kRedrawBoth || mode == CUndoRecord::kRedrawSecond;
  if (InvalidatePageExtents(document_, firstPage, first ? &firstArea : nullptr, secondPage,
                            second ? &secondArea : nullptr) != ExtentInvalidation::kNone) {
    document_->UpdateAllPaneWindows();
  }
}
