// The item view the combo and the drop-down list show in their drop list
// window: one column of text lines, a hot item that follows the mouse and
// the arrow keys, a separately kept committed item, optional sorting by
// text, and a vertical scroll-bar child (the engine's scroll bars) while
// there are more items than lines.
//
// The view is windowless: its host (the drop list window) forwards the
// window's messages to it; every change of the hot item and every key or
// click the view interprets is told to the host's notices, which pass them
// on to the owning control.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ItemViewEngine.h"
#include "ListItem.h"
#include "win/Gdi.h"

// One line of a drop list: its insertion index (CbxListItem::index), its
// text (none for an item made from a null text), the control's item data
// and its place while the list is sorted.
class CbxDropListTextItem : public CbxListItem {
  DECLARE_DYNCREATE(CbxDropListTextItem)

 public:
  // An item without text.
  CbxDropListTextItem() : CbxDropListTextItem(nullptr) {}
  explicit CbxDropListTextItem(LPCWSTR text);
  // Null for an item without text.
  LPCWSTR Text() const { return hasText_ ? text_.c_str() : nullptr; }
  // The text, or the empty text for an item without one.
  const std::u16string& TextOrEmpty() const { return text_; }
  bool HasText() const { return hasText_; }

  uint32_t itemData = 0;
  int sortedPosition = -1;

 private:
  std::u16string text_;
  bool hasText_;
};

// The drop list's items in display order.
class CBxDropListItemList : public CBxItemList {
 public:
  int Count() const override { return static_cast<int>(items.size()); }
  CbxListItem* ItemAt(int index) const override;
  int IndexOf(const CbxListItem* item) const override;

  std::vector<std::unique_ptr<CbxDropListTextItem>> items;
};

class CBxDropListView;

// The drop list's grid: one column of lines of the font's height filling
// the items area (at least one), the top kept within the last page.
class CBxDropListGrid : public CBxItemGrid {
 public:
  CBxDropListGrid(CBxDropListView* view, const CBxItemList* items)
      : CBxItemGrid(items), view_(view) {}
  void Layout() override;

 private:
  CBxDropListView* view_;
};

// What the view tells its host and asks of it.
class CBxDropListViewHost {
 public:
  virtual ~CBxDropListViewHost() = default;
  virtual void FocusEvent(CbxDropListTextItem* oldItem, CbxDropListTextItem* newItem) {}
  virtual void ClickEvent(CbxDropListTextItem* oldItem, CbxDropListTextItem* newItem, int flag) {}
  virtual void ReleaseEvent(CbxDropListTextItem* oldItem, CbxDropListTextItem* newItem, int flag) {}
  virtual void EnterEvent(CbxDropListTextItem* committed, CbxDropListTextItem* hot, int changed) {}
  virtual void EscapeEvent(int flag) {}
  virtual void HoverEvent(CbxDropListTextItem* oldItem, CbxDropListTextItem* newItem, int flag) {}
  virtual void TrackEvent(CbxDropListTextItem* oldItem, CbxDropListTextItem* newItem, int flag) {}
  // The key notices: (old hot, new hot or null, 1 when the hot item moved).
  virtual void KeyUpEvent(CbxDropListTextItem*, CbxDropListTextItem*, int) {}
  virtual void KeyDownEvent(CbxDropListTextItem*, CbxDropListTextItem*, int) {}
  virtual void KeyRightEvent(CbxDropListTextItem*, CbxDropListTextItem*, int) {}
  virtual void KeyLeftEvent(CbxDropListTextItem*, CbxDropListTextItem*, int) {}
  virtual void PageUpEvent(CbxDropListTextItem*, CbxDropListTextItem*, int) {}
  virtual void PageDownEvent(CbxDropListTextItem*, CbxDropListTextItem*, int) {}
  virtual void HomeEvent(CbxDropListTextItem*, CbxDropListTextItem*, int) {}
  virtual void EndEvent(CbxDropListTextItem*, CbxDropListTextItem*, int) {}
  // The window of the control that owns the list (its focus decides the
  // focus mark); the number of lines the owner shows at most; the font
  // the texts are drawn with.
  virtual HWND OwnerWindow() const { return nullptr; }
  virtual int OwnerLines() const { return 7; }
  virtual HFONT DrawFont() const { return nullptr; }
};

class CBxDropListView : public ItemViewEngine {
 public:
  // Style bits (whether the hot item shows highlighted is the engine's
  // focus mark).
  static constexpr uint32_t kSearch = 0x2;
  static constexpr uint32_t kSortMask = 0xC;
  static constexpr int kSortShift = 2;
  // Timers of the host window: 1 and 2 scroll up and down while a drag is
  // held above or below the lines (3 and 4 are stopped with them).
  static constexpr UINT kTimerScrollUp = 1;
  static constexpr UINT kTimerScrollDown = 2;
  static constexpr UINT kAutoScrollMs = 30;

  // host: the drop list window (the engine's owner window) and its notices.
  CBxDropListView(CWnd* window, CBxDropListViewHost* host);
  ~CBxDropListView() override;

  // ---- items (display order) ----
  int Count() const { return list_.Count(); }
  CbxDropListTextItem* ItemAt(int display) const {
    return static_cast<CbxDropListTextItem*>(list_.ItemAt(display));
  }
  int IndexOf(const CbxListItem* item) const { return list_.IndexOf(item); }
  // The item whose insertion index is i.
  CbxDropListTextItem* ItemByInsertion(int index) const;
  // Appends (sorted into place while a sort order is set); the item's
  // display position.
  int Append(std::unique_ptr<CbxDropListTextItem> item);
  // Inserts before the item at display position index (appends into an
  // empty list; sorted into place while sorted); the display position.
  int Insert(std::unique_ptr<CbxDropListTextItem> item, int index);
  // Deletes the item at display position i: the hot and the committed item
  // move to its successor, or its predecessor when it was last.
  void DeleteItem(int i);
  // Empties the list and forgets the hot and the committed item.
  void Clear();
  // Applies the sort order (0 none, 1 ascending, 2 descending).
  void Sort(int order);
  int SortOrder() const { return static_cast<int>((style & kSortMask) >> kSortShift); }

  // ---- hot and committed item ----
  CbxDropListTextItem* Hot() const { return static_cast<CbxDropListTextItem*>(FocusItem()); }
  void SetFocusItem(CbxListItem* oldItem, CbxListItem* newItem, bool redraw) override;
  CbxDropListTextItem* GetSelected() const { return selected_; }
  void SetSelected(CbxDropListTextItem* item) { selected_ = item; }
  int GetCurrentIndex() const { return IndexOf(Hot()); }
  void SetCurrentIndex(int i);
  void SetShowHot(bool on);
  bool ShowHot() const { return FocusMarked(); }
  bool NeedsScrollBar() const;

  // ---- grid ----
  void SetFont(HFONT font) { font_ = font; }
  HFONT Font() const { return font_; }
  // The text height of the font, measured once and kept.
  int LineHeight();
  void Layout();
  int Rows() const { return grid_->Rows(); }
  int TopIndex() const { return grid_->TopIndex(); }
  CbxDropListTextItem* TopItem() const {
    return static_cast<CbxDropListTextItem*>(grid_->TopItem());
  }
  // Makes the item the top one, no further down than the last page's top.
  void SetTopItem(CbxDropListTextItem* item);
  void SetTopIndex(int index);
  int VisiblePos(const CbxDropListTextItem* item) const { return grid_->VisiblePos(item); }
  bool Visible(const CbxDropListTextItem* item) const { return VisiblePos(item) >= 0; }
  CbxDropListTextItem* ItemAbove(const CbxDropListTextItem* item) const {
    return static_cast<CbxDropListTextItem*>(grid_->ItemAbove(item));
  }
  CbxDropListTextItem* ItemBelow(const CbxDropListTextItem* item) const {
    return static_cast<CbxDropListTextItem*>(grid_->ItemBelow(item));
  }
  void EnsureFocusVisible() override;
  // The window's client rectangle inside the one-pixel frame.
  RECT ClientArea() const;
  // The client area less the bar while it shows.
  RECT ItemsArea() const;
  void GetArea(RECT* area) override { *area = ItemsArea(); }
  int LeftMargin() const override { return kFrame; }
  int RightMargin() const override { return kFrame; }
  int TopMargin() const override { return kFrame; }
  int BottomMargin() const override { return kFrame; }

  // ---- scrolling (the engine's scroll bars) ----
  CBxItemScroller* Scroller() const override { return scroller_.get(); }
  // Each runs the scroll bars' command, then sets the bar to the top.
  void LineUp();
  void LineDown();
  void ScrollPageUp();
  void ScrollPageDown();
  // A WM_VSCROLL code of the bar.
  void BarCommand(int code, int position);
  void UpdateScrollBar();
  bool BarShown() const { return scroller_->VerticalShown(); }
  // Shows or hides the bar (made the first time it shows).
  void ShowBar(bool show);

  // ---- input ----
  void KeyDown(UINT key);
  void LButtonDown(UINT flags, int x, int y);
  void LButtonUp(UINT flags, int x, int y);
  void MouseMove(UINT flags, int x, int y);
  void Track(UINT flags, int x, int y);
  void OnTimer(UINT_PTR id);
  void StopAutoScroll();
  void AutoScrollUp();
  void AutoScrollDown();
  void Up() { Arrow(true, &CBxDropListViewHost::KeyUpEvent); }
  void Down() { Arrow(false, &CBxDropListViewHost::KeyDownEvent); }
  void Right() { Arrow(false, &CBxDropListViewHost::KeyRightEvent); }
  void Left() { Arrow(true, &CBxDropListViewHost::KeyLeftEvent); }
  void Home();
  void End();
  void PageUp();
  void PageDown();
  void Enter();
  void Escape();
  void AppendSearchText(LPCWSTR text);
  const std::u16string& SearchText() const { return search_; }
  void ClearSearchText() { search_.clear(); }

  // ---- paint ----
  // The host's WM_PAINT.
  void OnPaint();
  void OnSize();
  // Draws one item's line with the colours given (the field of the
  // drop-down list uses it too).
  void DrawItemText(HDC dc, const CbxDropListTextItem* item, const RECT& cell, COLORREF text,
                    COLORREF back) const;

  uint32_t style = kSearch;
  bool drawFocus = true;

 private:
  using Notice = void (CBxDropListViewHost::*)(CbxDropListTextItem*, CbxDropListTextItem*, int);
  HWND Window() const;
  // The top at the index, held within 0 and the last page's top, without
  // repainting; nothing for an empty list.
  void MoveTop(int index);
  void Renumber();
  void Arrow(bool up, Notice notice);
  // Scrolls one line towards the new hot item after from, the old hot
  // item, was painted plain.
  void ScrollOneLine(CbxDropListTextItem* from, bool up);
  void InvalidateItem(const CbxDropListTextItem* item) const;
  void InvalidateItemsArea() const;
  // The bar's range, page and position.
  void SetBarRange(bool redraw);
  void PaintItems(HDC dc);
  CbxDropListTextItem* ItemAtPoint(int x, int y) const;
  bool Holds(const CbxDropListTextItem* item) const;

  static constexpr int kFrame = 1;

  CWnd* window_;
  CBxDropListViewHost* host_;
  std::unique_ptr<CBxItemScroller> scroller_;
  CBxDropListItemList list_;
  // The engine owns the grid; this is its drop-list face.
  CBxDropListGrid* grid_;
  CbxDropListTextItem* selected_ = nullptr;
  HFONT font_ = nullptr;
  int lineHeight_ = 0;
  int appliedSort_ = 0;
  std::u16string search_;
};
