/*
 * Keeps a selected figure's point ranges as separately owned heap objects, so the first one can be
 * lent out as a plain pointer; that range alone supplies the current vertex.
 */
#include "SelectionItem.h"

#include <limits>

void CSelectionItem::AddRange(PointRange range) {
  ranges_.push_back(std::make_unique<PointRange>(range));
}

const PointRange* CSelectionItem::FirstRange() const {
  return ranges_.empty() ? nullptr : ranges_.front().get();
}

int16_t CSelectionItem::GetCurrentVertex() const {
  const PointRange* first = FirstRange();
  return first ? first->first : int16_t{-1};
}

bool CSelectionItem::TakeInsertedVertex(int index) {
  if (index < 0 || index > std::numeric_limits<int16_t>::max()) return false;
  ranges_.clear();
  AddRange(PointRange{static_cast<int16_t>(index), 1});
  return true;
}
