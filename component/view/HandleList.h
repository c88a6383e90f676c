// Handle lists: every pane keeps a table of seven lists of the handles the
// feedback overlays placed in it, so that the modes and the pane can ask
// which handle lies under a point. Index 0 holds the selection's handles;
// index 6 the handles whose presence stops the pane from snapping points to
// figures in the select mode; the other indices belong to the overlays that
// name them.
//
// Hit rules, in document units, with w and h the list's handle size, (x, y)
// an item's centre and d its direction; halves truncate toward zero and
// every rectangle includes its edges:
// - type 7 (corner handle): the rectangle [x - w/2, y - h/2, x + w/2,
//   y + h/2] less the quarter of it toward the figure: d = 0 upper left,
//   1 lower right, 2 lower left, 3 upper right (that quarter's edges on the
//   centre lines included); any other direction is never hit;
// - type 9 (oriented handle): d = 0 or 1 the rectangle with width and
//   height exchanged, d = 2 or 3 the plain rectangle; other directions are
//   never hit;
// - every other type: the plain rectangle.
// The last item placed wins.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <list>
#include <memory>

#include "bwfdm/FdmTypes.h"
#include "zidu/Object.h"

// One handle an overlay placed.
struct HandleItem {
  static constexpr int32_t kCornerHandle = 7;
  static constexpr int32_t kOrientedHandle = 9;

  // The figure's path: figure number, child, grandchild.
  std::array<int16_t, 3> path{};
  // The point index, which is also the direction of corner and oriented
  // handles.
  int16_t index = 0;
  int32_t x = 0;
  int32_t y = 0;
  // Two words copied from the path and one that stays 0.
  std::array<int32_t, 3> pathWords{};
  int32_t type = 0;
  // 0 for a figure that is not locked.
  int32_t locked = 0;
  // The overlay draws only items whose flag is not 0.
  int32_t drawn = 0;
  // The point a ring handle's line starts from (its anchor).
  FDMPOINT base{};
};

class CHandleList : public CObject {
  DECLARE_DYNAMIC(CHandleList)

 public:
  using Items = std::list<std::unique_ptr<HandleItem>>;
  using Position = Items::const_iterator;

  CHandleList() = default;
  ~CHandleList() override = default;
  CHandleList(const CHandleList&) = delete;
  CHandleList& operator=(const CHandleList&) = delete;

  // The list owns the item from the call on: when the append throws, the
  // item is deleted and the exception passed on. A null item is not added.
  void AddItem(std::unique_ptr<HandleItem> item);
  void AddItemFirst(std::unique_ptr<HandleItem> item);

  // Iteration: a position of End() is no item.
  Position GetFirstPosition() const { return items_.begin(); }
  Position GetLastPosition() const {
    return items_.empty() ? items_.end() : std::prev(items_.end());
  }
  Position End() const { return items_.end(); }
  // The item at position, moving position to the next or previous item
  // (End() past either end).
  HandleItem* GetNext(Position& position) const;
  HandleItem* GetPrev(Position& position) const;
  size_t GetCount() const { return items_.size(); }

  // Deletes every item.
  void RemoveAll() { items_.clear(); }

  // The handle under point (document units), or null.
  HandleItem* HitTest(FDMPOINT point) const;

  int32_t GetHandleWidth() const { return width_; }
  int32_t GetHandleHeight() const { return height_; }
  void SetHandleSize(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
  }

 private:
  int32_t width_ = 0;
  int32_t height_ = 0;
  Items items_;
};

// Whether point lies on the handle for a list of the size.
bool IsHandleHit(const HandleItem& item, int32_t width, int32_t height, FDMPOINT point);

// The seven lists of a pane; the pane owns the table and the lists in it.
class HandleListTable {
 public:
  static constexpr int kListCount = 7;
  static constexpr int kSelectionHandles = 0;
  static constexpr int kSnapStoppingHandles = 6;

  // Empties the list of the index, or creates an empty one there; 1, and 0
  // for an index outside 0 to 6.
  int ResetHandleList(int index);
  // The list of the index, or null.
  CHandleList* GetHandleList(int index) const;
  // The item hit, or null when there is no list or no item is hit.
  HandleItem* HitTestHandles(int index, FDMPOINT point) const;
  // Stores the size in the list when the list exists.
  void SetHandleSize(int index, int32_t width, int32_t height);
  // 1 with the size when the list exists, else 0.
  int GetHandleSize(int index, int32_t* width, int32_t* height) const;

 private:
  std::array<std::unique_ptr<CHandleList>, kListCount> lists_;
};
