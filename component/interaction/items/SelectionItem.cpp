/*
 * Keeps the points selected in one figure as a sorted list of runs, and the selected parts inside
 * it as a tree of child items of the same type. Point edits work on the runs in place and rely on
 * them being ascending with a gap between neighbours, so each edit has to leave them that way. The
 * operations with Deep in their name, the copy and the containment test recurse through the
 * children.
 */
#include "interaction/items/SelectionItem.h"

#include <algorithm>
#include <limits>

IMPLEMENT_DYNAMIC(CSelectionItem, CObject)

PointRangeList CSelectionItem::GetRanges() const {
  // The list borrows its pointers: a range that is later erased or replaced leaves a dangling
  // entry, so fetch the list again after changing the selection.
  PointRangeList list;
  list.reserve(ranges_.size());
  for (const auto& range : ranges_) list.push_back(range.get());
  return list;
}

int CSelectionItem::GetCurrentVertex() const { return ranges_.empty() ? -1 : ranges_[0]->first; }

// Walks the runs in ascending order and acts on the first one that settles the case, so each test
// can assume the index lies beyond all earlier runs.
void CSelectionItem::TogglePoint(int16_t index) {
  if (index < 0) return;
  for (size_t i = 0; i < ranges_.size(); ++i) {
    PointRange& r = *ranges_[i];
    const int end = r.first + r.count;  // one past the last point
    if (index < r.first - 1) {
      ranges_.insert(ranges_.begin() + static_cast<ptrdiff_t>(i),
                     std::make_unique<PointRange>(PointRange{index, 1}));
      return;
    }
    // No merge with the previous run is needed here: an index touching that run's end was already
    // handled in the previous pass.
    if (index == r.first - 1) {
      r.first = index;
      ++r.count;
      return;
    }
    if (index == end) {
      ++r.count;
      // The point may have closed a one-point gap: with runs 2-4 and 6-7, adding 5 makes the count
      // 4, then 4 + 2 = 6, giving 2-7.
      if (i + 1 < ranges_.size() && ranges_[i + 1]->first == index + 1) {
        r.count = static_cast<int16_t>(r.count + ranges_[i + 1]->count);
        ranges_.erase(ranges_.begin() + static_cast<ptrdiff_t>(i + 1));
      }
      return;
    }
    if (index == r.first) {
      if (r.count == 1) {
        ranges_.erase(ranges_.begin() + static_cast<ptrdiff_t>(i));
      } else {
        ++r.first;
        --r.count;
      }
      return;
    }
    if (index == end - 1) {
      --r.count;
      return;
    }
    if (index > r.first && index < end) {
      // Taking 4 out of run 2-6 (end 7) leaves count 2 for 2-3 and a rest of first 5, count 2. The
      // rest is computed before r.count is cut.
      const PointRange rest{static_cast<int16_t>(index + 1), static_cast<int16_t>(end - index - 1)};
      r.count = static_cast<int16_t>(index - r.first);
      ranges_.insert(ranges_.begin() + static_cast<ptrdiff_t>(i + 1),
                     std::make_unique<PointRange>(rest));
      return;
    }
  }
  ranges_.push_back(std::make_unique<PointRange>(PointRange{index, 1}));
}

bool CSelectionItem::TakeInsertedVertex(int index) {
  if (ranges_.empty()) return false;
  // Every run is checked before any is changed, so a refusal leaves the selection intact.
  for (const auto& range : ranges_) {
    if (range->first + range->count >= std::numeric_limits<int16_t>::max()) return false;
  }
  for (const auto& range : ranges_) {
    // For run 3-6, inserting at 3 moves it to 4-7, inserting at 5 stretches it to 3-7 with the new
    // vertex selected, and inserting at 7 leaves it alone.
    if (range->first >= index) {
      ++range->first;
    } else if (index < range->first + range->count) {
      ++range->count;
    }
  }
  return true;
}

CSelectionItem* CSelectionItem::AddChild(int16_t childIndex, int32_t hitValue, int position) {
  if (childIndex < 0) return nullptr;
  // An existing child keeps its own hit value and place; both arguments are then ignored.
  if (CSelectionItem* existing = FindChild(childIndex)) return existing;
  auto child = std::make_unique<CSelectionItem>(childIndex);
  child->hitValue_ = hitValue;
  auto at = position == kItemAtHead ? children_.begin() : children_.end();
  return children_.insert(at, std::move(child))->get();
}

int CSelectionItem::RemoveChild(int16_t childIndex) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if ((*it)->number_ != childIndex) continue;
    children_.erase(it);
    return 1;
  }
  return 0;
}

CSelectionItem* CSelectionItem::FindChild(int16_t childIndex) const {
  for (const auto& child : children_) {
    if (child->number_ == childIndex) return child.get();
  }
  return nullptr;
}

CSelectionItem* CSelectionItem::FirstChild() const {
  return children_.empty() ? nullptr : children_.front().get();
}

void CSelectionItem::SelectAllPoints(int16_t count) {
  ranges_.clear();
  if (count > 0) ranges_.push_back(std::make_unique<PointRange>(PointRange{0, count}));
}

void CSelectionItem::KeepPointsBelow(int16_t count) {
  std::erase_if(ranges_, [count](const std::unique_ptr<PointRange>& range) {
    if (range->first >= count) return true;
    // With count 5, a run of 4 points from 3 is cut to min(4, 5 - 3) = 2, leaving 3 and 4.
    range->count = static_cast<int16_t>(std::min<int>(range->count, count - range->first));
    return false;
  });
}

void CSelectionItem::ClearRangesDeep() {
  ranges_.clear();
  for (const auto& child : children_) child->ClearRangesDeep();
}

bool CSelectionItem::HasPointsDeep() const {
  if (!ranges_.empty()) return true;
  for (const auto& child : children_) {
    if (child->HasPointsDeep()) return true;
  }
  return false;
}

bool CSelectionItem::Contains(const CSelectionItem& other) const {
  if (other.number_ != number_) return false;
  if (!other.ranges_.empty()) {
    const int point = other.ranges_.front()->first;
    bool inside = false;
    for (const auto& range : ranges_) {
      inside = inside || (point >= range->first && point < range->first + range->count);
    }
    if (!inside) return false;
  }
  // Only the first child is followed at each level, so other's further children do not affect the
  // answer.
  if (const CSelectionItem* otherChild = other.FirstChild()) {
    const CSelectionItem* mine = FindChild(otherChild->number_);
    return mine && mine->Contains(*otherChild);
  }
  return true;
}

void CSelectionItem::CopyFrom(const CSelectionItem& source) {
  TakeContentOf(source);
  SetNumber(source.number_);
}

void CSelectionItem::TakeContentOf(const CSelectionItem& source) {
  if (&source == this) return;
  // Copies first: source may live among the children replaced below.
  std::vector<std::unique_ptr<PointRange>> ranges;
  for (const auto& range : source.ranges_) ranges.push_back(std::make_unique<PointRange>(*range));
  SelectionItemList children;
  for (const auto& child : source.children_) {
    auto copy = std::make_unique<CSelectionItem>(child->number_);
    copy->TakeContentOf(*child);
    children.push_back(std::move(copy));
  }
  // The hit value is read before children_ is replaced, because that assignment may destroy
  // source.
  hitValue_ = source.hitValue_;
  ranges_ = std::move(ranges);
  children_ = std::move(children);
}
