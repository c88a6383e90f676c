/*
 * Reverses and repeats edits of the reference master list. The base class wraps each undo and redo
 * with an editor and a palette redisplay, and the records supply the step between. Most steps call
 * the editor again, but deleted or retargeted references are written back straight through the
 * store from saved copies. Numbers are those from before the edit, so undo and redo have to
 * alternate, and the copies have to be taken before the edit runs.
 */
#include "edit/MasterListUndo.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "bwfdm/FdmStore.h"
#include "bwpre/Errors.h"
#include "edit/FigureListEditor.h"
#include "figures/ReferenceRecord.h"
#include "geometry/PlaneMasks.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"
#include "view/errors/LibraryErrors.h"

namespace {

constexpr int16_t kListPage = CFigureListEditor::kListPage;

// The rectangle a reference record keeps at byte 26.
FDMRECT ReferenceBounds(const FigureCopy& copy) {
  const uint8_t* box = copy.data() + figures::kReferenceBoundsAt;
  // Four little-endian 32-bit values in a row: left, top, right and bottom.
  return {shared::ReadI32LE(box), shared::ReadI32LE(box + 4), shared::ReadI32LE(box + 8),
          shared::ReadI32LE(box + 12)};
}

// Invalidates the joined bounds of the references put back, page by page.
class PageAreas {
 public:
  explicit PageAreas(CDravDoc* document) : document_(document) {}
  // The last page has no successor to trigger its flush, so it is flushed here. This also covers
  // references already put back when a later one raises.
  ~PageAreas() { Flush(); }
  // Joins rectangles as long as the page stays the same. For pages 2, 2, 3 the third call flushes
  // the union of the first two and starts afresh. Callers that group their references by page get
  // one invalidation per page.
  void Add(int16_t page, const FDMRECT& r) {
    if (page != page_) Flush();
    rect_ = page_ == page
                ? FDMRECT{std::min(rect_.left, r.left), std::min(rect_.top, r.top),
                          std::max(rect_.right, r.right), std::max(rect_.bottom, r.bottom)}
                : r;
    page_ = page;
  }

 private:
  void Flush() {
    if (page_ >= 0) document_->InvalidatePanesOfPage(page_, rect_);
    // No page is pending now, so a second flush does nothing.
    page_ = -1;
  }
  CDravDoc* document_;
  int16_t page_ = -1;
  FDMRECT rect_{};
};

// Writes a reference record back over the figure at index of page through
// the store, as the store's own record.
void PutReference(CDravDoc* document, int16_t page, int16_t index, FigureCopy& copy, bool insert) {
  HFDM store = document->GetStore();
  FDMPAGESET set = ToStorePageSet(document->GetPageSet());
  // The store's write calls name no page and work on the selected one, so the selection comes
  // first and its failure skips the write.
  if (!FdmSelectEditPage(store, &set, page) ||
      !(insert ? FdmInsertFigure(store, index, copy.data())
               : FdmReplaceFigure(store, index, copy.data()))) {
    RaiseFigureStoreError(store);
  }
}

}  // namespace

FigureCopy CMasterListUndo::SavedCopy(CDravDoc* document, int16_t page, int16_t index) {
  try {
    return ReadFigureCopy(document, page, index, 0);
  } catch (const CSprException&) {
    // The failure is reported by the empty copy, so the error state is cleared and does not
    // linger. Exceptions of other types pass through.
    SprClearErrorState();
    return {};
  }
}

int CMasterListUndo::Undo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) {
  CFigureListEditor editor(document);
  const int done = UndoWith(document, editor);
  // The palette is told even when the step answered 0, since part of the change may have been made
  // by then.
  document->FireRedisplayRefFigPalette();
  return done;
}

int CMasterListUndo::Redo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) {
  CFigureListEditor editor(document);
  const int done = RedoWith(document, editor);
  document->FireRedisplayRefFigPalette();
  return done;
}

// Store.

CMasterStoreUndo::CMasterStoreUndo(CDravDoc* document, int mode, int index)
    : mode_(static_cast<int16_t>(mode)), index_(static_cast<int16_t>(index)) {
  // The record has to be built before the store: the count is then the number an appended master
  // will get. With 12 masters, index -1 or 12 becomes an insertion at 12. Without a document the
  // count is 0.
  const int count = document ? document->GetFigureCount(kListPage) : 0;
  if (index < 0 || index >= count) {
    mode_ = CFigureListEditor::kInsertMode;
    index_ = static_cast<int16_t>(count);
  }
}

int CMasterStoreUndo::Attach(CDravDoc* document) {
  // An insertion is undone by deleting, so it has no former master to keep.
  if (mode_ != CFigureListEditor::kReplaceMode) return 1;
  former_ = ReadFigureCopy(document, kListPage, index_, 0);
  return former_.empty() ? 0 : 1;
}

int CMasterStoreUndo::UndoWith(CDravDoc* document, CFigureListEditor& editor) {
  // The stored master is read at the first undo, the last moment it is still in the list. Later
  // undos reuse the copy.
  if (new_.empty()) {
    new_ = ReadFigureCopy(document, kListPage, index_, 0);
    if (new_.empty()) return 0;
  }
  if (mode_ == CFigureListEditor::kInsertMode) return editor.DeleteMasters(&index_, 1);
  if (mode_ == CFigureListEditor::kReplaceMode) {
    return editor.StoreEntry(former_, index_, CFigureListEditor::kReplaceMode);
  }
  return 0;
}

int CMasterStoreUndo::RedoWith(CDravDoc*, CFigureListEditor& editor) {
  // Relies on the copy taken by the undo, so a redo cannot come before the first undo.
  return editor.StoreEntry(new_, index_, mode_);
}

// Move.

CMasterMoveUndo::CMasterMoveUndo(const int16_t* numbers, int count, int position)
    : numbers_(numbers, numbers + count), position_(static_cast<int16_t>(position)) {
  // The search in UndoWith needs ascending numbers, and a duplicate would enter the order twice:
  // 5, 2, 5 becomes 2, 5.
  std::sort(numbers_.begin(), numbers_.end());
  numbers_.erase(std::unique(numbers_.begin(), numbers_.end()), numbers_.end());
}

int CMasterMoveUndo::UndoWith(CDravDoc* document, CFigureListEditor& editor) {
  // The order after the move, by former number: the others keep their
  // order and the moved ones stand together before the position.
  const int count = document->GetFigureCount(kListPage);
  std::vector<int> order;
  const auto moved = [&](int i) {
    return std::binary_search(numbers_.begin(), numbers_.end(), static_cast<int16_t>(i));
  };
  // Runs up to and including count, because the position may lie behind the last master. With six
  // masters, numbers 1 and 4 and position 3, the order becomes 0 2 1 4 3 5.
  for (int i = 0; i <= count; ++i) {
    if (i == position_) order.insert(order.end(), numbers_.begin(), numbers_.end());
    if (i < count && !moved(i)) order.push_back(i);
  }
  // Masters that go back towards the front are taken first to last, those
  // that go back towards the end last to first, so that every one passes
  // only masters already where they belong.
  const auto moveBack = [&](int16_t number) {
    // The list order is tracked alongside the editor's moves, so this index is where the master
    // stands now. In the example 1 is found at 2 and moves before 1; then 4 is found at 3 and
    // moves before 5, which restores 0 to 5.
    const int now = static_cast<int>(std::find(order.begin(), order.end(), number) - order.begin());
    const int16_t from[] = {static_cast<int16_t>(now)};
    if (now == number) return 1;
    // The editor's position counts the master still at its old place. On the way towards the end
    // its removal shifts the rest down by one, so the target is one higher.
    const int target = number < now ? number : number + 1;
    order.erase(order.begin() + now);
    order.insert(order.begin() + number, number);
    return editor.MoveMasters(from, 1, target);
  };
  for (int16_t number : numbers_) {
    if (number < position_ && !moveBack(number)) return 0;
  }
  for (auto it = numbers_.rbegin(); it != numbers_.rend(); ++it) {
    if (*it >= position_ && !moveBack(*it)) return 0;
  }
  return 1;
}

int CMasterMoveUndo::RedoWith(CDravDoc*, CFigureListEditor& editor) {
  // The numbers are valid again because the undo has put every master back at its own.
  std::vector<int16_t> numbers = numbers_;
  return editor.MoveMasters(numbers.data(), static_cast<int>(numbers.size()), position_);
}

// Swap.

int CMasterSwapUndo::UndoWith(CDravDoc*, CFigureListEditor& editor) {
  // A swap is its own inverse, so undoing is swapping once more.
  return editor.SwapMasters(second_, first_);
}

int CMasterSwapUndo::RedoWith(CDravDoc*, CFigureListEditor& editor) {
  return editor.SwapMasters(first_, second_);
}

// Delete.

int CMasterDeleteUndo::SaveMasters(CDravDoc* document, const int16_t* numbers, int count) {
  numbers_.assign(numbers, numbers + count);
  // Sorted before the copies are read, so that copies_[i] belongs to numbers_[i] and UndoWith can
  // insert in ascending order.
  std::sort(numbers_.begin(), numbers_.end());
  numbers_.erase(std::unique(numbers_.begin(), numbers_.end()), numbers_.end());
  copies_.clear();
  for (int16_t number : numbers_) {
    copies_.push_back(SavedCopy(document, kListPage, number));
    // A 0 leaves the record incomplete, with an empty copy at its end; it is not fit for an undo.
    if (copies_.back().empty()) return 0;
  }
  return 1;
}

int CMasterDeleteUndo::AddDeletedReference(CDravDoc* document, int16_t page, int16_t index) {
  FigureCopy copy = SavedCopy(document, page, index);
  if (copy.empty()) return 0;
  references_.push_back({index, page, std::move(copy)});
  return 1;
}

int CMasterDeleteUndo::UndoWith(CDravDoc* document, CFigureListEditor& editor) {
  // Ascending order makes each number right at its turn. For masters 2 and 5, inserting 5 first
  // would let the later insertion at 2 push it to 6.
  for (size_t i = 0; i < numbers_.size(); ++i) {
    if (!editor.StoreEntry(copies_[i], numbers_[i], CFigureListEditor::kInsertMode)) return 0;
  }
  // The deletion went from each page's last figure to its first.
  std::vector<Reference*> order;
  // Pointers are sorted instead of the records, so the copies stay where they are. They hold
  // because references_ does not grow here.
  for (Reference& reference : references_) order.push_back(&reference);
  std::stable_sort(order.begin(), order.end(), [](const Reference* a, const Reference* b) {
    return a->page != b->page ? a->page < b->page : a->index < b->index;
  });
  PageAreas areas(document);
  for (Reference* reference : order) {
    // The store gets a working copy, which keeps the saved record unchanged for the next undo.
    FigureCopy copy = reference->copy;
    PutReference(document, reference->page, reference->index, copy, true);
    areas.Add(reference->page, ReferenceBounds(copy));
  }
  return 1;
}

int CMasterDeleteUndo::RedoWith(CDravDoc*, CFigureListEditor& editor) {
  std::vector<int16_t> numbers = numbers_;
  // Nothing is saved again: the copies from the first deletion serve every later undo.
  return editor.DeleteMasters(numbers.data(), static_cast<int>(numbers.size()));
}

// Retarget.

CMasterRetargetUndo::CMasterRetargetUndo(const int16_t* numbers, int count, int newMaster)
    : numbers_(numbers, numbers + count), newMaster_(static_cast<int16_t>(newMaster)) {}

int CMasterRetargetUndo::AddChangedReference(CDravDoc* document, int16_t page, int16_t index) {
  FigureCopy former = SavedCopy(document, page, index);
  if (former.empty()) return 0;
  references_.push_back({page, index, std::move(former)});
  return 1;
}

int CMasterRetargetUndo::UndoWith(CDravDoc* document, CFigureListEditor&) {
  PageAreas areas(document);
  // Replacing keeps all numbers, so unlike the deletion's undo this needs no sorting. References
  // of one page that do not stand together are merely invalidated in several pieces.
  for (Reference& reference : references_) {
    FigureCopy copy = reference.former;
    PutReference(document, reference.page, reference.index, copy, false);
    areas.Add(reference.page, ReferenceBounds(copy));
  }
  return 1;
}

// The redo changes the same references again: the list keeps them.
int CMasterRetargetUndo::RedoWith(CDravDoc*, CFigureListEditor& editor) {
  std::vector<int16_t> numbers = numbers_;
  return editor.RetargetReferences(numbers.data(), static_cast<int>(numbers.size()), newMaster_);
}

// Rename.

CMasterRenameUndo::CMasterRenameUndo(CDravDoc* document, int number, int length,
                                     const char* newName)
    : number_(static_cast<int16_t>(number)) {
  // Without a name or a positive length the new name stays all zeros. The test also keeps a
  // negative length from turning into a huge size in the cast below.
  if (newName && length > 0) {
    std::memcpy(new_.data(), newName,
                strnlen(newName, std::min(static_cast<size_t>(length), kNameBytes)));
  }
  // Read here, so the record has to be built before the master is renamed.
  const std::string former = document->GetReferenceMasterName(number);
  std::memcpy(former_.data(), former.data(), std::min(former.size(), kNameBytes));
}

int CMasterRenameUndo::UndoWith(CDravDoc*, CFigureListEditor& editor) {
  // The whole array is passed, zero padding included, because the length of the name is not
  // stored.
  return editor.RenameMaster(number_, former_.data(), static_cast<int>(kNameBytes));
}

int CMasterRenameUndo::RedoWith(CDravDoc*, CFigureListEditor& editor) {
  return editor.RenameMaster(number_, new_.data(), static_cast<int>(kNameBytes));
}
