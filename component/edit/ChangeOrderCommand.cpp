/*
 * Reorders the figures of one page by storing their records under new numbers. Execute turns the
 * selection into one flag per figure, NewOrder turns the flags into a list of old numbers in their
 * new order, and Execute then rewrites the records and selects the moved figures again. The undo
 * group's category follows from the same mode.
 */
#include "edit/ChangeOrderCommand.h"

#include <memory>
#include <numeric>
#include <utility>

#include "bwfdm/FdmStore.h"
#include "edit/FigureOrderUndo.h"
#include "edit/UndoManager.h"
#include "figures/FigureObject.h"
#include "interaction/items/SelectionItem.h"
#include "shell/DravDoc.h"

std::vector<int> CChangeOrderCommand::NewOrder(int mode, const std::vector<bool>& selected) {
  const int count = static_cast<int>(selected.size());
  std::vector<int> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  // The flags go by old number, so the test looks through order and stays right after earlier
  // swaps.
  auto isSelected = [&](int position) { return selected[static_cast<size_t>(order[position])]; };
  switch (mode) {
    case kToFront:
    case kToBack: {
      // The selected figures go as one block to the end (front) or the
      // start (back); both blocks keep their inner order.
      std::vector<int> picked, kept;
      for (int n = 0; n < count; ++n)
        (selected[static_cast<size_t>(n)] ? picked : kept).push_back(n);
      // With 0 and 2 selected of four, front gives 1, 3, 0, 2 and back gives 0, 2, 1, 3.
      std::vector<int>& first = mode == kToFront ? kept : picked;
      std::vector<int>& second = mode == kToFront ? picked : kept;
      first.insert(first.end(), second.begin(), second.end());
      return first;
    }
    case kForward:
      // Going down lets neighbours move together: with 1 and 2 selected of four, 3 slips below 2,
      // then below 1, giving 0, 3, 1, 2. Going up would carry one figure all the way to the front.
      for (int p = count - 2; p >= 0; --p) {
        if (isSelected(p) && !isSelected(p + 1)) std::swap(order[p], order[p + 1]);
      }
      return order;
    case kBackward:
      for (int p = 1; p < count; ++p) {
        if (isSelected(p) && !isSelected(p - 1)) std::swap(order[p], order[p - 1]);
      }
      return order;
    default:
      return {};
  }
}

int CChangeOrderCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  const shared::PageSetRecord& pageSet = target->GetPageSet();
  const int page = target->GetPage();
  const int count = document->GetFigureCount(page);
  std::vector<bool> selected(static_cast<size_t>(count > 0 ? count : 0));
  for (const auto& item : target->Items()) {
    const int n = item->GetNumber();
    if (n < 0 || n >= count) return 0;
    selected[static_cast<size_t>(n)] = true;
  }
  const std::vector<int> order = NewOrder(mode_, selected);
  if (order.empty()) return 0;
  std::vector<std::unique_ptr<CFigureObject>> figures;
  // All records are loaded before the first is replaced, since a replaced number no longer holds
  // the record a later place may need.
  for (int n = 0; n < count; ++n) {
    figures.push_back(document->LoadFigureObject(&pageSet, page, n, FDM_PART_WHOLE));
    if (!figures.back()) return 0;
  }
  for (int n = 0; n < count; ++n) {
    const int from = order[static_cast<size_t>(n)];
    if (from == n) continue;
    if (!document->ReplaceFigureIn(&pageSet, page, n,
                                   figures[static_cast<size_t>(from)]->GetRecord())) {
      return 0;
    }
  }
  target->RemoveAll();
  for (int n = 0; n < count; ++n) {
    if (selected[static_cast<size_t>(order[static_cast<size_t>(n)])]) {
      target->AddFigure(n, kItemAtTail, 1);
    }
  }
  return 1;
}

int CChangeOrderCommand::UndoCategoryOf(int mode) {
  switch (mode) {
    case kToFront:
      return undo_category::kOrderToFront;
    case kForward:
      return undo_category::kOrderForwardRequest;
    case kToBack:
      return undo_category::kOrderToBack;
    case kBackward:
      return undo_category::kOrderBackward;
    case kIntoFrontLayer:
      return undo_category::kOrderIntoFrontLayer;
    default:
      return undo_category::kOrderIntoBackLayer;
  }
}

void CChangeOrderCommand::BeginUndoGroup(void*) {
  if (OwnsUndoGroup() && GetUndoManager()) {
    GetUndoManager()->BeginGroup(UndoCategoryOf(mode_), nullptr);
  }
}
