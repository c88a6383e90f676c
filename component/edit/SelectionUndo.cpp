/*
 * Takes sorted snapshots of the working selection around a change and rebuilds the selection from
 * them when the change is replayed. CaptureSelection fills a state either with figure numbers or
 * with item copies, and BuildSelection tells the two forms apart by whether the item list is
 * empty. Undo and Redo both go through Replay, which builds the starting state's selection,
 * measures it, hands it to UndoChange or RedoChange and measures the same object again. The frame
 * links live beside the two states: a capture with frames replaces them, FreeState leaves them
 * alone and FreeAll releases them.
 */
#include "edit/SelectionUndo.h"

#include <algorithm>
#include <array>
#include <new>
#include <span>
#include <vector>

#include "bwfdm/FdmStore.h"
#include "edit/DeleteFiguresCommand.h"
#include "figures/FigureRecord.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/FrameOleItems.h"
#include "shell/OleItems.h"

using shared::FigureKind;

namespace {

bool IsPasteFrameHead(const uint8_t* head) {
  const FigureKind kind = figures::RecordKindOf(head);
  return kind == FigureKind::PasteFrame || kind == FigureKind::OleFrame;
}

}  // namespace

namespace {

bool HasSubSelections(const CSelection& selection) {
  if (selection.HasPointSelection()) return true;
  for (const auto& item : selection.Items()) {
    if (item->GetChildCount() > 0) return true;
  }
  return false;
}

}  // namespace

int CSelectionUndo::CaptureSelection(CDravDoc* document, int state, int withFrames) {
  if (!document || !document->GetSelectionManager()) return 0;
  const CSelection* working =
      document->GetSelectionManager()->GetSelection(CSelectionManager::kWorkingSlot);
  // Success without a snapshot: FreeState has not run yet, so the state and the frame links keep
  // what they held before.
  if (!working) return 1;
  try {
    // The numbers alone are enough only when no item detail has to survive. A capture with frames
    // takes the longer way too, because SaveOleFrameLinks needs a selection object to walk and
    // read figures through.
    if (!(working->GetCode() & kItemCopiesCode) && withFrames != 1 &&
        !HasSubSelections(*working)) {
      // Only the numbers are kept: they are sorted as they are, without a
      // copy of the selection's items.
      std::vector<int> sorted;
      sorted.reserve(working->Items().size());
      for (const auto& item : working->Items()) sorted.push_back(item->GetNumber());
      std::stable_sort(sorted.begin(), sorted.end());
      FreeState(state);
      // The item list stays empty on this path, and that is what makes GetFigureNumber and
      // BuildSelection read the numbers instead.
      states_[state].count = static_cast<int16_t>(sorted.size());
      states_[state].page = working->GetPage();
      std::vector<int16_t>& numbers = states_[state].numbers;
      numbers.reserve(sorted.size());
      for (int n : sorted) numbers.push_back(static_cast<int16_t>(n));
      return 1;
    }
    CSelection copy(document);
    // A failed copy is turned into the same exception as a failed allocation, so the one handler
    // below does the cleanup for both.
    if (!copy.CopyFrom(*working)) throw std::bad_alloc();
    copy.SortByFigureNumber();
    FreeState(state);
    states_[state].count = static_cast<int16_t>(copy.GetCount());
    states_[state].page = copy.GetPage();
    if (states_[state].count > 0) {
      // Selected points and children live in the items: without them a
      // replayed point or child edit would find nothing to work on.
      if ((copy.GetCode() & kItemCopiesCode) || HasSubSelections(copy)) {
        SaveItems(state, copy);
      } else {
        SaveNumbers(state, copy);
      }
    }
    if (withFrames == 1) {
      // The uses of the former links are given back before new ones are taken. When linking stops
      // at a figure that fails, the captured state and the links made up to there remain until the
      // next release.
      FreeOleFrameLinks();
      return SaveOleFrameLinks(document, copy);
    }
  } catch (const std::bad_alloc&) {
    FreeAll();
    return 0;
  }
  return 1;
}

int CSelectionUndo::SaveOleFrameLinks(CDravDoc* document, const CSelection& selection) {
  std::array<uint8_t, FDM_HEAD_BYTES> head{};
  for (const auto& item : selection.Items()) {
    const int number = item->GetNumber();
    if (number < 0 || number > 0x7FFF) return 0;
    // The figure is read through the selection's own page set and page, and the head part is
    // enough to tell the kind and find the item.
    if (!document->ReadFigureFrom(&selection.GetPageSet(), selection.GetPage(), number, head.data(),
                                  static_cast<int>(head.size()), FDM_PART_HEAD)) {
      return 0;
    }
    if (!IsPasteFrameHead(head.data())) continue;
    COleUtlItem* frameItem = FindFrameRecordItem(document, head.data());
    if (!frameItem) return 0;
    // The link is stored before the use is taken. If growing the list throws, no use has been
    // added, so links and uses stay paired for FreeOleFrameLinks.
    links_.push_back(OleFrameLink{static_cast<uint16_t>(selection.GetPage()),
                                  static_cast<uint16_t>(number), frameItem});
    AddOleItemUse(frameItem);
  }
  return 1;
}

void CSelectionUndo::FreeOleFrameLinks() {
  for (const OleFrameLink& link : links_) ReleaseOleItemUse(link.item);
  links_.clear();
}

// The links must name the pages and numbers at which the frames stand now, since both are used to
// read and to replace. A failure ends the loop with the earlier frames already bound.
int CSelectionUndo::RelinkOleFrames(CDravDoc* document, const std::vector<OleFrameLink>& links) {
  std::array<uint8_t, FDM_HEAD_BYTES> head{};
  for (const OleFrameLink& link : links) {
    if (!document->ReadFigure(link.page, link.number, head.data(), static_cast<int>(head.size()),
                              FDM_PART_HEAD)) {
      return 0;
    }
    OleItemSetUpdateFlags(link.item, ItemAdded);
    // The item number goes into the head in memory first, so that the replaced figure and the
    // position update below both work from the patched head.
    shared::PutI32LE(head.data() + paste_frame::kItemNumberAt, link.item->GetItemNumber());
    if (!document->ReplaceFigure(link.page, link.number, head.data())) return 0;
    UpdateFrameItemPosition(document, head.data());
  }
  return 1;
}

void CSelectionUndo::SaveNumbers(int state, CSelection& selection) {
  std::vector<int16_t>& numbers = states_[state].numbers;
  numbers.reserve(static_cast<size_t>(states_[state].count));
  // The loop has no step of its own because NextFigureNumber moves the position on.
  for (CSelection::Position node = selection.Head(); node != selection.End();) {
    numbers.push_back(static_cast<int16_t>(selection.NextFigureNumber(node)));
  }
}

void CSelectionUndo::SaveItems(int state, const CSelection& selection) {
  auto& items = states_[state].items;
  items.reserve(static_cast<size_t>(states_[state].count));
  for (const auto& item : selection.Items()) {
    auto copy = std::make_unique<CSelectionItem>();
    copy->CopyFrom(*item);
    items.push_back(std::move(copy));
  }
}

int CSelectionUndo::GetFigureNumber(int state, int i) const {
  const State& s = states_[state];
  return s.items.empty() ? s.numbers[i] : s.items[i]->GetNumber();
}

CSelection* CSelectionUndo::BuildSelection(CDravDoc* document, int state, CSelection* selection) {
  // With a single state Close takes no second snapshot, so a request for state 1 is answered from
  // state 0.
  if (HasFlags(kSingleState)) state = kBefore;
  const State& s = states_[state];
  const bool keepsItems = !s.items.empty();
  if (selection) {
    selection->RemoveAll();
    selection->SetPage(s.page);
  } else {
    CSelectionManager* manager = document->GetSelectionManager();
    const uint32_t code = keepsItems ? kItemCopiesCode : kWholePageCode;
    selection = manager ? manager->PrepareSlot(CSelectionManager::kWorkingSlot,
                                               PageContext(document, s.page, code), 1)
                        : nullptr;
    if (!selection) return nullptr;
  }
  if (!keepsItems) {
    const std::span<const int16_t> numbers(s.numbers.data(), static_cast<size_t>(s.count));
    return selection->AddFiguresAtHead(numbers) ? selection : nullptr;
  }
  // Adding at the head reverses the order, so the walk runs backwards: items 3, 5 and 9 are added
  // as 9, 5, 3 and end up as 3, 5, 9.
  for (int i = s.count - 1; i >= 0; --i) {
    if (!selection->AddItemCopy(*s.items[i], kItemAtHead)) return nullptr;
  }
  return selection;
}

int CSelectionUndo::DeleteStateFigures(CDravDoc* document, int state, CSelection* selection,
                                       int flag) {
  // The test looks at the count of the state, not of the selection; the caller must already have
  // filled the selection with that state's figures.
  if (states_[state].count <= 0) return 1;
  CDeleteFiguresCommand command(document, flag);
  command.SetTarget(selection);
  return command.Execute(nullptr);
}

// The page is kept, so an emptied state still answers with its last page until a capture writes a
// new one.
void CSelectionUndo::FreeState(int state) {
  states_[state].numbers.clear();
  states_[state].items.clear();
  states_[state].count = 0;
}

void CSelectionUndo::FreeAll() {
  FreeState(kBefore);
  FreeState(kAfter);
  FreeOleFrameLinks();
}

int CSelectionUndo::Attach(CDravDoc* document) { return CaptureSelection(document, kBefore); }

int CSelectionUndo::Close(CDravDoc* document) {
  if (HasFlags(kSingleState)) return 1;
  return CaptureSelection(document, kAfter);
}

int CSelectionUndo::Undo(CDravDoc* document, short* firstPage, FDMRECT* firstArea,
                         short* secondPage, FDMRECT* secondArea) {
  return Replay(document, false, firstPage, firstArea, secondPage, secondArea);
}

int CSelectionUndo::Redo(CDravDoc* document, short* firstPage, FDMRECT* firstArea,
                         short* secondPage, FDMRECT* secondArea) {
  return Replay(document, true, firstPage, firstArea, secondPage, secondArea);
}

namespace {

// The extent of the selection; an empty selection has an empty one, which
// redraws nothing, where its own extent cannot be computed.
bool AreaOf(CSelection* selection, FDMRECT* area) {
  if (selection->GetCount() == 0) {
    *area = FDMRECT{};
    return true;
  }
  return selection->GetRegion(area) != 0;
}

}  // namespace

// The first area is the extent of the state the step starts from, the
// second that of the state it leaves.
int CSelectionUndo::Replay(CDravDoc* document, bool redo, short* firstPage, FDMRECT* firstArea,
                           short* secondPage, FDMRECT* secondArea) {
  const int from = redo ? kBefore : kAfter;
  const int to = redo ? kAfter : kBefore;
  const int mode = redo ? GetRedoRedrawMode() : GetUndoRedrawMode();
  CSelection* selection = BuildSelection(document, from, nullptr);
  if (!selection) return 0;
  // The first extent has to be taken before the change, because the change works on this same
  // selection object and refills it. An area the redraw mode does not ask for is left unwritten.
  if ((mode == kRedrawFirst || mode == kRedrawBoth) && !AreaOf(selection, firstArea)) return 0;
  if (!(redo ? RedoChange(document, selection) : UndoChange(document, selection))) return 0;
  if ((mode == kRedrawBoth || mode == kRedrawSecond) && !AreaOf(selection, secondArea)) return 0;
  *firstPage = states_[from].page;
  *secondPage = states_[to].page;
  return 1;
}

short CSelectionUndo::GetPageToShow(int state) {
  const int other = state == kBefore ? kAfter : kBefore;
  // A change that removed its figures leaves state 1 with count 0; asking for state 1 then gives
  // the page of state 0.
  if (states_[state].count >= 1) return states_[state].page;
  if (states_[other].count >= 1) return states_[other].page;
  return kDefaultPageToShow;
}
