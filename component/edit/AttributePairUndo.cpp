/*
 * Undoes and redoes an attribute replacement by keeping, page by page, the numbers and earlier
 * records of the figures it changed. CollectPages must run first to make the page entries;
 * SaveSelectionFigures then fills the entry of a selection's page. Undo and Redo walk the entries
 * from the last page to the first and rebuild each page's figures as a selection in the manager's
 * working slot. Undo deletes those figures and inserts duplicates of the copies, while Redo passes
 * the selection to the ApplyChange of the derived class, which sets up a replacer from stored
 * values.
 */
#include "edit/AttributePairUndo.h"

#include <algorithm>
#include <new>
#include <numeric>

#include "edit/AttributeReplacer.h"
#include "edit/DeleteFiguresCommand.h"
#include "figures/FigureRecord.h"
#include "geometry/RectGeometry.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/DotAppearance.h"
#include "objectmodel/attributes/HeldObject.h"
#include "objectmodel/attributes/Interior.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"

namespace {

// The extent of a selection; an empty one for an empty selection or one
// whose extent cannot be computed.
FDMRECT ExtentOf(CSelection& selection) {
  FDMRECT extent{};
  if (selection.GetCount() == 0 || !selection.GetRegion(&extent)) return FDMRECT{};
  return extent;
}

// Only a rectangle without width and height is empty. A horizontal line from 10 to 50 at height 20
// still has an extent, while a single point counts as empty.
bool IsEmptyRect(const FDMRECT& r) { return r.left == r.right && r.top == r.bottom; }

// Text, paste and image frames, whose copies are more than their bytes.
bool IsFrameRecord(const uint8_t* record) {
  // This relies on the order of FigureKind: PasteFrame and every kind numbered above it is taken
  // for a frame.
  return static_cast<int>(figures::RecordKindOf(record)) >=
         static_cast<int>(shared::FigureKind::PasteFrame);
}

}  // namespace

// Clearing the vectors alone would free only the bytes, so each copy first lets go of the image
// block or item use it may hold.
void CAttributePairUndo::FreeEntries() {
  for (PageFigures& entry : entries_) {
    for (FigureCopy& copy : entry.copies) ReleaseFigureCopy(copy, 1);
  }
  entries_.clear();
}

// A selection overrides page. Pages without figures get no entry. When memory runs out the entries
// are dropped but the answer is still 1; a later SaveSelectionFigures then finds no entry and
// returns 0.
int CAttributePairUndo::CollectPages(CDravDoc* document, const CSelection* selection, int page) {
  int first = page;
  int last = page;
  if (selection) {
    first = last = selection->GetPage();
  } else if (page == -1) {
    first = document->GetFirstBackPageIndex();
    last = document->GetLastPageIndex();
  }
  try {
    for (int p = first; p <= last; ++p) {
      if (document->GetFigureCount(p) == 0) continue;
      PageFigures entry;
      entry.page = static_cast<int16_t>(p);
      entries_.push_back(std::move(entry));
    }
  } catch (const std::bad_alloc&) {
    FreeEntries();
  }
  return 1;
}

int CAttributePairUndo::SaveSelectionFigures(CDravDoc* document, CSelection& selection) {
  return SaveSelectionFigures(document, selection, [](int) { return std::span<const uint8_t>{}; });
}

int CAttributePairUndo::SaveSelectionFigures(
    CDravDoc* document, CSelection& selection,
    const std::function<std::span<const uint8_t>(int)>& known) {
  auto entry = std::find_if(entries_.begin(), entries_.end(),
                            [&](const PageFigures& e) { return e.page == selection.GetPage(); });
  if (entry == entries_.end()) return 0;
  // The entry keeps its count of 0, which makes Undo and Redo pass over the page.
  if (selection.GetCount() == 0) return 1;
  std::vector<int16_t> numbers;
  std::vector<FigureCopy> copies;
  // Copies taken before a failure let go of what they hold.
  const auto fail = [&] {
    for (FigureCopy& copy : copies) ReleaseFigureCopy(copy, 1);
    FreeEntries();
    return 0;
  };
  try {
    for (CSelection::Position node = selection.Head(); node != selection.End();) {
      const int number = selection.NextFigureNumber(node);
      if (number < 0) return fail();
      numbers.push_back(static_cast<int16_t>(number));
    }
    // Room is reserved up front, so that storing a copy that already holds an image block or item
    // use does not need the vector to grow.
    copies.reserve(numbers.size());
    for (int16_t number : numbers) {
      const std::span<const uint8_t> read = known(number);
      // The bytes already read are enough for a plain figure and save a second read; an empty span
      // or a frame goes on to ReadFigureCopy.
      if (!read.empty() && !IsFrameRecord(read.data())) {
        copies.emplace_back(read.begin(), read.end());
        continue;
      }
      copies.push_back(ReadFigureCopy(document, entry->page, number, 1));
      if (copies.back().empty()) return fail();
    }
  } catch (const std::bad_alloc&) {
    return fail();
  } catch (...) {
    // Other exceptions go on to the caller, but only after the copies taken so far and the entries
    // are released.
    fail();
    throw;
  }
  // The entry is filled only once every copy has been taken, so its numbers and copies always
  // match index by index.
  entry->count = static_cast<int16_t>(numbers.size());
  entry->numbers = std::move(numbers);
  entry->copies = std::move(copies);
  return 1;
}

CSelection* CAttributePairUndo::BuildEntrySelection(CDravDoc* document, const PageFigures& entry) {
  CSelectionManager* manager = document->GetSelectionManager();
  if (!manager) return nullptr;
  CSelection* selection = manager->PrepareSlot(
      CSelectionManager::kWorkingSlot, PageContext(document, entry.page, kEntrySelectionCode), 1);
  if (!selection) return nullptr;
  selection->RemoveAll();
  // Adding at the head from the last number to the first restores the list order: for 7, 3, 5 the
  // list grows as 5, then 3, 5, then 7, 3, 5.
  for (int i = entry.count - 1; i >= 0; --i) {
    if (!selection->AddFigure(entry.numbers[static_cast<size_t>(i)], kItemAtHead, 1)) {
      selection->RemoveAll();
      return nullptr;
    }
  }
  return selection;
}

int CAttributePairUndo::RestoreEntry(CDravDoc* document, const PageFigures& entry) {
  // The numbers are kept in the selection's order; the copies go back in
  // ascending order so that each number is a valid index when its copy is
  // inserted.
  std::vector<size_t> order(entry.numbers.size());
  // Sorting indexes instead of the numbers keeps each number paired with its copy. Numbers 7, 3, 5
  // give the order 1, 2, 0, so the figures go in as 3, 5, 7.
  std::iota(order.begin(), order.end(), size_t{0});
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return entry.numbers[a] < entry.numbers[b]; });
  for (size_t i : order) {
    // The held copy stays for the next undo: a duplicate, with its own
    // image block or item use, goes into the store.
    FigureCopy copy = entry.copies[i];
    if (!PrepareFrameCopy(document, copy)) return 0;
    if (!InsertFigureCopy(document, entry.page, entry.numbers[i], copy)) {
      ReleaseFigureCopy(copy, 1);
      return 0;
    }
    // The stored figure now uses what the duplicate held, so unlike the failure path above this
    // passes 0 and does not let go of it.
    ReleaseFigureCopy(copy, 0);
  }
  return 1;
}

// The page and area arguments are not written; each page's panes are invalidated here instead.
int CAttributePairUndo::Undo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) {
  CSelection* selection = nullptr;
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
    selection = BuildEntrySelection(document, *entry);
    if (!selection) return 0;
    if (selection->GetCount() == 0) continue;
    // The extent must be measured before the deletion, while the selection still refers to the
    // changed figures.
    const FDMRECT before = ExtentOf(*selection);
    CDeleteFiguresCommand remove(document, 0);
    remove.SetTarget(selection);
    if (!remove.Run(nullptr, 0) || !RestoreEntry(document, *entry)) return 0;
    // The selection is built anew because its figures were deleted; the same numbers now name the
    // figures put back.
    selection = BuildEntrySelection(document, *entry);
    if (!selection) return 0;
    const FDMRECT after = ExtentOf(*selection);
    // Both looks have to be redrawn, so the two extents are joined. An empty one is left out,
    // since joining an all-zero rectangle would stretch the area to the origin.
    const FDMRECT area = IsEmptyRect(before)  ? after
                         : IsEmptyRect(after) ? before
                                              : UnionRectEdges(before, after);
    document->InvalidatePanesOfPage(entry->page, area);
  }
  // The figures put back are not left selected: the replacement may have
  // run over several pages.
  if (selection) selection->RemoveAll();
  return 1;
}

int CAttributePairUndo::Redo(CDravDoc* document, short*, FDMRECT*, short*, FDMRECT*) {
  CSelection* selection = nullptr;
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
    selection = BuildEntrySelection(document, *entry);
    if (!selection) return 0;
    // An entry without figures is skipped, so ApplyChange is never called with an empty selection.
    if (selection->GetCount() > 0 && !ApplyChange(document, selection)) return 0;
  }
  if (selection) selection->RemoveAll();
  return 1;
}

// The values are copied, so a later redo does not depend on the two border objects still existing
// or being unchanged.
void CReplaceBorderUndo::Capture(const CBorder& search, const CBorder& replace) {
  for (auto [set, values] : {std::pair{&search, &search_}, std::pair{&replace, &replace_}}) {
    values->color = set->m_color;
    values->lineStyle = set->m_lineStyle;
    values->weight = set->m_weight;
    std::copy(std::begin(set->m_userLineStyle), std::end(set->m_userLineStyle),
              values->userLineStyle.begin());
  }
}

int CReplaceBorderUndo::ApplyChange(CDravDoc* document, CSelection* selection) {
  // The holders are declared before the replacer, which is given their raw pointers, and so are
  // destroyed after it. The same order matters in the dot and interior versions.
  HeldObject<CBorder> search(CreateBorderObject(document));
  HeldObject<CBorder> replace(CreateBorderObject(document));
  if (!search || !replace) return 0;
  for (auto [set, values] :
       {std::pair{search.get(), &search_}, std::pair{replace.get(), &replace_}}) {
    set->m_color = values->color;
    set->m_lineStyle = values->lineStyle;
    set->m_weight = values->weight;
    std::copy(values->userLineStyle.begin(), values->userLineStyle.end(), set->m_userLineStyle);
  }
  CBorderReplacer replacer(document);
  replacer.SetPatterns(search.get(), replace.get());
  // The replacer's answer is passed on, and a 0 ends Redo at this page.
  return replacer.Replace(selection, CAttributeReplacer::kAllPages, 0, 0, 0);
}

void CReplaceDotUndo::Capture(const CDotAppearance& search, const CDotAppearance& replace) {
  for (auto [set, values] : {std::pair{&search, &search_}, std::pair{&replace, &replace_}}) {
    values->color = set->m_color;
    values->dotStyle = set->m_dotStyle;
    values->weight = set->m_weight;
  }
}

int CReplaceDotUndo::ApplyChange(CDravDoc* document, CSelection* selection) {
  HeldObject<CDotAppearance> search(CreateDotAppearanceObject(document));
  HeldObject<CDotAppearance> replace(CreateDotAppearanceObject(document));
  if (!search || !replace) return 0;
  // The pairs tie each new object to its own stored set; swapping them would make redo search for
  // the replacement values.
  for (auto [set, values] :
       {std::pair{search.get(), &search_}, std::pair{replace.get(), &replace_}}) {
    set->m_color = values->color;
    set->m_dotStyle = values->dotStyle;
    set->m_weight = values->weight;
  }
  CDotReplacer replacer(document);
  replacer.SetPatterns(search.get(), replace.get());
  return replacer.Replace(selection, CAttributeReplacer::kAllPages, 0, 0, 0);
}

void CReplaceInteriorUndo::Capture(const CInterior& search, const CInterior& replace) {
  CaptureInteriorValues(search, &search_);
  CaptureInteriorValues(replace, &replace_);
}

int CReplaceInteriorUndo::ApplyChange(CDravDoc* document, CSelection* selection) {
  HeldObject<CInterior> search(CreateInteriorObject(document));
  HeldObject<CInterior> replace(CreateInteriorObject(document));
  if (!search || !replace) return 0;
  // Fresh interiors are filled from the saved values on each redo, so the record itself stays
  // unchanged and can be used again.
  ApplyInteriorValues(search.get(), search_);
  ApplyInteriorValues(replace.get(), replace_);
  CInteriorReplacer replacer(document);
  replacer.SetPatterns(search.get(), replace.get());
  return replacer.Replace(selection, CAttributeReplacer::kAllPages, 0, 0, 0);
}
