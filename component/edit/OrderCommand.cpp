/*
 * Moves the target's figures to new places in their page's drawing order by inserting a copy of
 * each record and deleting the old one. PrepareTargets first drops the figures that do not fit a
 * move between the blocks. Execute then builds a PageOrder, works out a destination for each
 * figure and hands it to MoveFigure, which changes the store and the PageOrder together. Since
 * figure numbers shift with every move, later steps look a figure up by its number from before the
 * run. The same lookup refills the target at the end.
 */
#include "edit/OrderCommand.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "edit/FigureOrderUndo.h"
#include "edit/PageStateMark.h"
#include "edit/UndoManager.h"
#include "figures/FigureRecord.h"
#include "geometry/PlaneMasks.h"
#include "interaction/items/SelectionItem.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"
#include "shell/services/DocumentError.h"
#include "shell/services/UserFeedback.h"
#include "view/EditPane.h"
#include "view/errors/LibraryErrors.h"

namespace {

// The beep of a move between the blocks refused outside the edited page.
constexpr int kRefusedBeep = 0;

// The comparisons include equality, so boxes that share only an edge touch: a right side at 10
// meets a left side at 10.
bool Touch(const FDMRECT& a, const FDMRECT& b) {
  return a.right >= b.left && a.left <= b.right && a.bottom >= b.top && a.top <= b.bottom;
}

}  // namespace

// Answers the current place of a figure known by its old number, or -1. Execute checks its numbers
// against the page's count first, and a move only reorders the entries, so its lookups find their
// figure.
int COrderCommand::PageOrder::Find(int figure) const {
  const auto at = std::find(figures.begin(), figures.end(), figure);
  return at == figures.end() ? -1 : static_cast<int>(at - figures.begin());
}

// Counts up to the first unmarked entry, which is right only while the marked figures stand
// together at the start. Every move has to keep that so.
int COrderCommand::PageOrder::MarkedCount() const {
  const auto first = std::find(marked.begin(), marked.end(), false);
  return static_cast<int>(first - marked.begin());
}

int COrderCommand::CheckTargetsExist() {
  if (!CEditCommand::CheckTargetsExist()) return 0;
  if ((operation_ == kForward || operation_ == kBackward) && GetTarget()->GetCount() > 1) {
    ThrowDocumentError(kMoreThanOneFigureError);
  }
  return 1;
}

int COrderCommand::PrepareTargets() {
  const int prepared = CEditCommand::PrepareTargets();
  if (prepared != kPrepared) return prepared;
  if (operation_ != kOutOfMarkedBlock && operation_ != kIntoMarkedBlock) return kPrepared;
  CSelection* target = GetTarget();
  const int marked = CountLeadingMarkedFigures(target->GetPageSet(), target->GetPage());
  if (marked < 0) return kPrepareFailed;
  // The numbers are gathered first because RemoveFigure changes the items being walked. With 3
  // marked figures, figure 2 is dropped for the move into the block and kept for the move out of
  // it.
  std::vector<int> dropped;
  for (const auto& item : target->Items()) {
    const bool inBlock = item->GetNumber() < marked;
    if (inBlock != (operation_ == kOutOfMarkedBlock)) dropped.push_back(item->GetNumber());
  }
  for (int n : dropped) target->RemoveFigure(n);
  return kPrepared;
}

bool COrderCommand::InFigureEdit() const {
  return GetDocument()->GetFigureEditExecution() != 0 &&
         GetTarget()->GetPage() == GetDocument()->GetFirstPageIndex();
}

// Both places are final ones: to is where the figure stands once its old copy is gone. An
// unchanged place still needs the rewrite when the mark changes, as when the last marked figure
// leaves the block.
bool COrderCommand::MoveFigure(PageOrder& order, int from, int to, bool marked) {
  if (from == to && order.marked[static_cast<size_t>(from)] == marked) return true;
  CSelection* target = GetTarget();
  HFDM store = GetDocument()->GetStore();
  const FDMPAGESET set = ToStorePageSet(target->GetPageSet());
  const int page = target->GetPage();
  int kind = 0;
  int size = 0;
  if (!FdmGetFigureInfo(store, &set, page, from, &kind, &size) || size <= 0) return false;
  std::vector<uint8_t> record(static_cast<size_t>(size));
  // The read, insert, mark and delete calls name no page, so the page has to be selected before
  // them.
  if (!FdmSelectPage(store, &set, page) || !FdmSelectEditPage(store, &set, page) ||
      !FdmReadFigure(store, from, record.data(), size, FDM_PART_WHOLE)) {
    return false;
  }
  // The mark is kept twice, as a bit of the record's first word and as the store's own mark. Both
  // are written here so that they agree.
  const uint16_t word = shared::ReadU16LE(record.data());
  shared::PutU16LE(record.data(),
                   marked ? (word | figures::kFlagStoreMark) : (word & ~figures::kFlagStoreMark));
  // The record goes in first, then the figure leaves its old place.
  const int insertAt = to > from ? to + 1 : to;
  // Moving 2 to 5 inserts at 6 and deletes 2, so the copy slides down to 5. Moving 5 to 2 inserts
  // at 2, which pushes the old figure to 6, where it is deleted.
  const int deleteAt = to > from ? from : from + 1;
  if (!FdmInsertFigure(store, insertAt, record.data()) ||
      !FdmSetFigureMark(store, insertAt, marked ? 1 : 0) || !FdmDeleteFigure(store, deleteAt)) {
    return false;
  }
  const int figure = order.figures[static_cast<size_t>(from)];
  order.figures.erase(order.figures.begin() + from);
  order.marked.erase(order.marked.begin() + from);
  order.figures.insert(order.figures.begin() + to, figure);
  order.marked.insert(order.marked.begin() + to, marked);
  return true;
}

// Searches only the figure's own block. With 10 figures of which 3 are marked, figure 5 looks
// among 3 to 9 and figure 1 among 0 to 2.
int COrderCommand::NeighbourPlace(const PageOrder& order, int at, int marked) {
  CSelection* target = GetTarget();
  CDravDoc* document = GetDocument();
  const int count = static_cast<int>(order.figures.size());
  const bool inBlock = at < marked;
  const int first = inBlock ? 0 : marked;
  const int last = inBlock ? marked - 1 : count - 1;
  if ((operation_ == kForward && at == last) || (operation_ == kBackward && at == first)) {
    return -1;
  }
  CEditPane* pane = document->GetActiveViewPane();
  auto bounds = [&](int n, FDMRECT* out, int* plane) {
    std::vector<uint8_t> record;
    if (!target->ReadRecord(n, &record)) return false;
    uint8_t box[FDM_BOUNDS_BYTES] = {};
    if (!FdmGetFigureBounds(document->GetStore(), record.data(), box, 0)) return false;
    *out = FDMRECT{
        shared::ReadI32LE(box + FDM_BOUNDS_LEFT), shared::ReadI32LE(box + FDM_BOUNDS_TOP),
        shared::ReadI32LE(box + FDM_BOUNDS_RIGHT), shared::ReadI32LE(box + FDM_BOUNDS_BOTTOM)};
    *plane = record[figures::kPlaneAt];
    return true;
  };
  FDMRECT own{};
  int plane = 0;
  if (!bounds(at, &own, &plane)) RaiseFigureStoreError(document->GetStore());
  const int step = operation_ == kForward ? 1 : -1;
  // The neighbour's place serves as the destination unchanged: when 2 moves to 5, the old 5 slips
  // to 4 and the figure stands directly after it.
  for (int n = at + step; n >= first && n <= last; n += step) {
    FDMRECT other{};
    if (!bounds(n, &other, &plane)) RaiseFigureStoreError(document->GetStore());
    // The plane tested is the neighbour's, since bounds has just overwritten the variable. Without
    // an active pane every plane counts as shown.
    if (!Touch(own, other) || (pane && !pane->IsPlaneViewed(plane))) continue;
    // Directly after the next neighbour, or directly before the previous
    // one.
    return n;
  }
  return -1;
}

int COrderCommand::Execute(void*) {
  CSelection* target = GetTarget();
  const int count = GetDocument()->GetFigureCount(target->GetPage());
  const int marked = CountLeadingMarkedFigures(target->GetPageSet(), target->GetPage());
  if (marked < 0) return 0;
  if ((operation_ == kOutOfMarkedBlock || operation_ == kIntoMarkedBlock) &&
      GetDocument()->GetFigureEditExecution() != 0 && !InFigureEdit()) {
    // The refusal counts as a finished run: it answers 1 and leaves the order and the target as
    // they were.
    BeepForKind(kRefusedBeep);
    return 1;
  }
  const PageStateMark mark(GetDocument(), target->GetPageSet(), target->GetPage());
  PageOrder order;
  order.figures.resize(static_cast<size_t>(count));
  std::iota(order.figures.begin(), order.figures.end(), 0);
  order.marked.assign(static_cast<size_t>(count), false);
  std::fill_n(order.marked.begin(), marked, true);
  std::vector<int> selected;
  for (const auto& item : target->Items()) {
    if (item->GetNumber() < 0 || item->GetNumber() >= count) return 0;
    selected.push_back(item->GetNumber());
  }
  int movedMarked = 0;
  int movedOrdinary = 0;
  bool done = true;
  switch (operation_) {
    case kToFront:
      // Going from the last selected figure to the first keeps their order. With 6 unmarked
      // figures and 1 and 3 selected, 3 goes to 5 and then 1 to 4.
      for (auto n = selected.rbegin(); n != selected.rend() && done; ++n) {
        const int at = order.Find(*n);
        const bool isMarked = order.marked[static_cast<size_t>(at)];
        const int to =
            isMarked ? order.MarkedCount() - 1 - movedMarked++ : count - 1 - movedOrdinary++;
        done = MoveFigure(order, at, to, isMarked);
      }
      break;
    case kToBack: {
      // In figure-edit mode the first ordinary figure stays first.
      const int ordinaryStart = InFigureEdit() ? marked + 1 : marked;
      for (int n : selected) {
        const int at = order.Find(n);
        const bool isMarked = order.marked[static_cast<size_t>(at)];
        // The smaller place keeps a figure from moving later in the order. In figure-edit mode
        // with 2 marked figures, a selected figure 2 would get place 3 but stays at 2.
        const int to = isMarked ? movedMarked++ : ordinaryStart + movedOrdinary++;
        if (!(done = MoveFigure(order, at, std::min(to, at), isMarked))) break;
      }
      break;
    }
    case kForward:
    case kBackward: {
      const int at = order.Find(selected.front());
      const int to = NeighbourPlace(order, at, marked);
      if (to >= 0) done = MoveFigure(order, at, to, order.marked[static_cast<size_t>(at)]);
      break;
    }
    case kOutOfMarkedBlock:
      // Each figure takes the block's last place and loses its mark there, which shortens the
      // block by one. With 4 marked figures and 1 and 2 selected, 2 goes to 3 and then 1 to 2.
      for (auto n = selected.rbegin(); n != selected.rend() && done; ++n) {
        done = MoveFigure(order, order.Find(*n), order.MarkedCount() - 1, false);
      }
      break;
    case kIntoMarkedBlock:
      // The first place after the block becomes its new end. With 2 marked figures and 4 and 6
      // selected, 4 goes to 2 and then 6 to 3.
      for (int n : selected) {
        if (!(done = MoveFigure(order, order.Find(n), order.MarkedCount(), true))) break;
      }
      break;
    default:
      return 0;
  }
  if (!done) RaiseFigureStoreError(GetDocument()->GetStore());
  // The target still holds the numbers from before the moves, so it is emptied and refilled with
  // the places that Find gives for them.
  target->RemoveAll();
  for (int n : selected) target->AddFigure(order.Find(n), kItemAtTail, 1);
  return 1;
}

int COrderCommand::UndoCategoryOf(int operation) {
  switch (operation) {
    case kToFront:
      return undo_category::kOrderToFront;
    case kForward:
      return undo_category::kOrderForwardRequest;
    case kToBack:
      return undo_category::kOrderToBack;
    case kBackward:
      return undo_category::kOrderBackward;
    case kOutOfMarkedBlock:
      return undo_category::kOrderIntoFrontLayer;
    default:
      return undo_category::kOrderIntoBackLayer;
  }
}

void COrderCommand::BeginUndoGroup(void*) {
  if (OwnsUndoGroup() && GetUndoManager()) {
    GetUndoManager()->BeginGroup(UndoCategoryOf(operation_), nullptr);
  }
}
