/*
 * Answers which of the handles placed in a pane lies under a point. The table passes the point to
 * the list of one index, the list walks its items from last to first, and IsHandleHit measures
 * each against the one size the list holds. The table creates a list only on reset; before that
 * its other calls do nothing or answer null or 0.
 */
#include "view/HandleList.h"

IMPLEMENT_DYNAMIC(CHandleList, CObject)

namespace {

// The directions of the quarter a corner handle leaves out, and of the
// oriented handles that lie across.
constexpr int kUpperLeftQuarter = 0;
constexpr int kLowerRightQuarter = 1;
constexpr int kLowerLeftQuarter = 2;
constexpr int kUpperRightQuarter = 3;

// A box in a wider type than the coordinates, so that a handle at the end
// of their range reaches past it instead of wrapping.
struct HitBox {
  int64_t left;
  int64_t top;
  int64_t right;
  int64_t bottom;

  bool Contains(FDMPOINT p) const {
    return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom;
  }
};

// Integer halves truncate toward zero, as the C++ division does.
HitBox BoxAround(int64_t x, int64_t y, int32_t width, int32_t height) {
  // A size of 5 reaches 2 to each side, so around x = 100 the box covers 98 to 102.
  return HitBox{x - width / 2, y - height / 2, x + width / 2, y + height / 2};
}

bool IsCornerHandleHit(const HandleItem& item, const HitBox& box, FDMPOINT point) {
  if (!box.Contains(point)) return false;
  HitBox left_out{};
  switch (item.index) {
    case kUpperLeftQuarter:
      left_out = {box.left, box.top, item.x, item.y};
      break;
    case kLowerRightQuarter:
      left_out = {item.x, item.y, box.right, box.bottom};
      break;
    case kLowerLeftQuarter:
      left_out = {box.left, item.y, item.x, box.bottom};
      break;
    case kUpperRightQuarter:
      left_out = {item.x, box.top, box.right, item.y};
      break;
    default:
      return false;
  }
  // The quarter's edges are left out too, so the centre itself is a miss. With centre (100, 100),
  // size 10 by 10 and index 0, the box runs from 95 to 105: (101, 97) hits, (100, 97) does not.
  return !left_out.Contains(point);
}

}  // namespace

bool IsHandleHit(const HandleItem& item, int32_t width, int32_t height, FDMPOINT point) {
  switch (item.type) {
    case HandleItem::kCornerHandle:
      return IsCornerHandleHit(item, BoxAround(item.x, item.y, width, height), point);
    case HandleItem::kOrientedHandle:
      if (item.index == kUpperLeftQuarter || item.index == kLowerRightQuarter) {
        // The sizes are passed exchanged: width 4 and height 10 give a box 10 wide and 4 high.
        return BoxAround(item.x, item.y, height, width).Contains(point);
      }
      if (item.index == kLowerLeftQuarter || item.index == kUpperRightQuarter) {
        return BoxAround(item.x, item.y, width, height).Contains(point);
      }
      return false;
    default:
      return BoxAround(item.x, item.y, width, height).Contains(point);
  }
}

void CHandleList::AddItem(std::unique_ptr<HandleItem> item) {
  if (item) items_.push_back(std::move(item));
}

void CHandleList::AddItemFirst(std::unique_ptr<HandleItem> item) {
  if (item) items_.push_front(std::move(item));
}

HandleItem* CHandleList::GetNext(Position& position) const {
  if (position == items_.end()) return nullptr;
  HandleItem* item = position->get();
  ++position;
  return item;
}

HandleItem* CHandleList::GetPrev(Position& position) const {
  if (position == items_.end()) return nullptr;
  HandleItem* item = position->get();
  // std::prev of begin() is undefined, so the step before the first item becomes End(), on which
  // the next call answers null.
  position = position == items_.begin() ? items_.end() : std::prev(position);
  return item;
}

HandleItem* CHandleList::HitTest(FDMPOINT point) const {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (IsHandleHit(**it, width_, height_, point)) return it->get();
  }
  return nullptr;
}

int HandleListTable::ResetHandleList(int index) {
  if (index < 0 || index >= kListCount) return 0;
  auto& list = lists_[static_cast<size_t>(index)];
  if (list) {
    // The list object is kept, so its handle size and pointers to it survive; pointers to its
    // items do not.
    list->RemoveAll();
  } else {
    // A new list has size 0 by 0 until SetHandleSize is called, so a plain handle is hit only at
    // its exact centre.
    list = std::make_unique<CHandleList>();
  }
  return 1;
}

CHandleList* HandleListTable::GetHandleList(int index) const {
  if (index < 0 || index >= kListCount) return nullptr;
  return lists_[static_cast<size_t>(index)].get();
}

HandleItem* HandleListTable::HitTestHandles(int index, FDMPOINT point) const {
  CHandleList* list = GetHandleList(index);
  return list ? list->HitTest(point) : nullptr;
}

void HandleListTable::SetHandleSize(int index, int32_t width, int32_t height) {
  if (CHandleList* list = GetHandleList(index)) list->SetHandleSize(width, height);
}

int HandleListTable::GetHandleSize(int index, int32_t* width, int32_t* height) const {
  CHandleList* list = GetHandleList(index);
  if (!list) return 0;
  if (width) *width = list->GetHandleWidth();
  if (height) *height = list->GetHandleHeight();
  return 1;
}
