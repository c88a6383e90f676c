// The windowless item view behind the list and combo controls: the items
// laid out in their rectangles, the focus item, painting in the engine's
// own coordinates and the keyboard and mouse steps that move the focus.
//
// The controls derive from the engine and supply the layout (the item
// list's rectangles), the drawing (the renderer), the empty area and the
// navigation moves; the engine's own steps call them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "win/Geometry.h"
#include "win/Handles.h"
#include "zidu/Wnd.h"

// What the engine's style carries that the engine reads itself.
class ItemViewStyle {
 public:
  virtual ~ItemViewStyle() = default;
  // The keys move the focus and run the default action only while on.
  bool keyboardNavigation = true;
};

// One item of a view: its index (-1 while new) and the control's data.
class ItemViewItem {
 public:
  virtual ~ItemViewItem() = default;
  int index = -1;
  void* data = nullptr;
};

// The items in display order with their rectangles.
class ItemViewItemList {
 public:
  struct Entry {
    ItemViewItem* item;  // null for a place without an item
    RECT rect;
  };
  virtual ~ItemViewItemList() = default;

  std::vector<Entry>& Entries() { return entries_; }
  const std::vector<Entry>& Entries() const { return entries_; }
  // The first entry whose rectangle holds the point; null when none does.
  virtual const Entry* HitTest(POINT point) const;
  // The position of the item's entry; -1 for null or an item not listed.
  virtual int IndexOf(const ItemViewItem* item) const;

 private:
  std::vector<Entry> entries_;
};

// What draws the items.
class ItemViewRenderer {
 public:
  virtual ~ItemViewRenderer() = default;
  virtual void PrepareDC(HDC dc, const RECT& update, const RECT& clip) {}
  virtual void SetClip(HDC dc, const RECT& clip) {}
  virtual void ClearClip(HDC dc) {}
  virtual void DrawItem(HDC dc, const ItemViewItemList::Entry& entry) {}
  virtual void DrawFocusMark(HDC dc, const ItemViewItemList::Entry& entry) {}
};

class ItemViewEngine {
 public:
  ItemViewEngine() = default;
  // Deletes the item list, the style and the renderer, in that order.
  virtual ~ItemViewEngine();
  ItemViewEngine(const ItemViewEngine&) = delete;
  ItemViewEngine& operator=(const ItemViewEngine&) = delete;

  void SetStyle(std::unique_ptr<ItemViewStyle> style) { style_ = std::move(style); }
  void SetItemList(std::unique_ptr<ItemViewItemList> list) { itemList_ = std::move(list); }
  void SetRenderer(std::unique_ptr<ItemViewRenderer> renderer) { renderer_ = std::move(renderer); }
  void SetOwner(CWnd* owner) { owner_ = owner; }
  ItemViewStyle* Style() const { return style_.get(); }
  ItemViewItemList* ItemList() const { return itemList_.get(); }
  ItemViewRenderer* Renderer() const { return renderer_.get(); }
  CWnd* Owner() const { return owner_; }
  ItemViewItem* FocusItem() const { return focusItem_; }
  // Whether the focus item is shown marked (bit 0 of the engine's flags);
  // the combo and drop-down list controls ask before they mark it.
  bool FocusMarked() const { return (flags_ & kFocusMarked) != 0; }
  // Shows the focus item marked or not; a change repaints that item (when
  // it is listed and the owner has a window).
  void SetFocusMarked(bool marked);

  // Makes the new item the focus item; with redraw and an owner window,
  // invalidates the rectangles of the old and the new item that are still
  // listed (without erasing) and updates the window.
  virtual void SetFocusItem(ItemViewItem* oldItem, ItemViewItem* newItem, bool redraw);
  // Draws the entries that meet the clip rectangle, the focus mark when
  // the owner window has the focus, and the empty area right of and below
  // the entries, with the device context's origin at the update
  // rectangle's top-left corner.
  virtual void Paint(HDC dc, const RECT& update, const RECT& clip);
  virtual void DrawEmptyArea(HDC dc, const RECT& area) {}
  virtual void GetArea(RECT* area) { *area = RECT{}; }
  virtual void GetExtent(RECT* extent) { GetArea(extent); }
  // Space, Page Up, Page Down, End, Home and the arrows, while keyboard
  // navigation is on; every other key is ignored.
  virtual void OnKeyDown(UINT key);
  // The item under the point becomes the focus item (redrawn); a move does
  // this only while the left button is down (bit 0 of the key flags).
  virtual void OnButtonDown(UINT flags, int x, int y);
  virtual void OnMouseMove(UINT flags, int x, int y);

  virtual void MoveUp(int) {}
  virtual void MoveDown(int) {}
  virtual void MoveRight(int) {}
  virtual void MoveLeft(int) {}
  virtual void MoveHome(int) {}
  virtual void MoveEnd(int) {}
  virtual void PageUp(int) {}
  virtual void PageDown(int) {}
  virtual void DefaultAction() {}

 private:
  void FocusItemAt(int x, int y);

  std::unique_ptr<ItemViewStyle> style_;
  std::unique_ptr<ItemViewItemList> itemList_;
  std::unique_ptr<ItemViewRenderer> renderer_;
  static constexpr uint8_t kFocusMarked = 0x01;

  CWnd* owner_ = nullptr;
  ItemViewItem* focusItem_ = nullptr;
  uint8_t flags_ = 0;
};
