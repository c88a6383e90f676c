// CPopupCommand: the small floating palette of commands that suit the
// selection. A pane keeps one; first only a 14 by 14 anchor icon shows next
// to the pointer, and when the pointer rests on it for 100 ms the palette
// slides open there. Its buttons do not act themselves: a click fires the
// document's standard-function event with the button's command and the host
// runs it. The menu button asks the host for a shortcut menu, the close
// button hides the palette; when the pointer leaves the palette by more
// than 20 pixels it collapses back to the icon. The hover palette (context
// 22) opens at once at the cursor and is hidden for good when left.
//
// The button lists by context and input mode, and the item catalogue, are
// tables in the source.
//
// Not built yet: waits for the component's own images, which bring the
// palette's button pictures and its see-through ground (the buttons are
// drawn as their frames and states on a plain light grey ground), and for
// asking the host whether a command may run (every command is available,
// as when the host filters none).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "win/Windows.h"

class CDravDoc;
class CEditPane;

// One button of the palette.
struct PaletteItem {
  int32_t command = 0;
  int32_t tooltip = 0;
  int32_t dropDownCommand = 0;  // 0: none
  int32_t bitmap = 0;
  int32_t endOfRow = 0;
  std::u16string text;
};

class CPopupCommand {
 public:
  static constexpr char16_t kClassName[] = u"BwDravPopupCommand";
  // The fixed buttons and what none is.
  static constexpr int kNone = -1;
  static constexpr int kMenuButton = 31;
  static constexpr int kCloseButton = 32;
  // The hover palette and the timers.
  static constexpr int kHoverContext = 22;
  static constexpr UINT_PTR kLeaveTimer = 1;
  static constexpr UINT kLeaveInterval = 200;
  static constexpr UINT_PTR kIconTimer = 3;
  static constexpr UINT kIconInterval = 100;
  static constexpr int kIconSize = 14;
  static constexpr int kAnchorOffset = 20;
  static constexpr int kLeaveMargin = 20;
  // Layout: items start at (6, 6), 20 pixels square, 32 wide with a
  // drop-down arrow; windows of narrow content are 72 wide.
  static constexpr int kMargin = 6;
  static constexpr int kItemSize = 20;
  static constexpr int kDropDownItemWidth = 32;
  static constexpr int kArrowWidth = 12;
  static constexpr int kNarrowContent = 60;
  static constexpr int kNarrowWidth = 72;
  // The reveal: 2.5 ms a pixel, at once beyond 1000 ms.
  static constexpr int kMaxRevealMilliseconds = 1000;
  static constexpr LONG kIdleGuidance = 10;
  // The document's palette-context word while no palette window is open.
  static constexpr int32_t kNoPaletteContext = -1;

  CPopupCommand(CDravDoc* document, CEditPane* pane);
  ~CPopupCommand();
  CPopupCommand(const CPopupCommand&) = delete;
  CPopupCommand& operator=(const CPopupCommand&) = delete;

  // The buttons of a context in an input mode, and the menu kind of its
  // menu button; false (nothing changed) for a context without a list.
  static bool BuildItems(int context, int inputMode, std::vector<PaletteItem>* items,
                         int* menuKind);
  // The time the reveal of a window of the size takes, 0 when it is shown
  // at once.
  static int RevealMilliseconds(int width, int height);
  // A colour as the palette paints it: the palette-relative form when the
  // display's nearest colour to it is the colour itself, else the plain
  // value (on a palette display the grey then matches the system's).
  static COLORREF DisplayColour(HDC dc, COLORREF colour);

  // Takes a new context: false when it is the current one or has no list.
  // Otherwise the window is made anew for it; contexts other than 22 anchor
  // at the cursor moved by 20 pixels and show the icon first.
  bool SetContext(int context);
  // Shows the icon or opens the palette, only when not shown, when the
  // context differs from the one last dismissed and while the document's
  // input mode is 1, 2, 3 or 50; a given anchor (document point) replaces
  // the stored one.
  void Request(const FDMPOINT* anchor);
  // Erases the icon or hides the window.
  void Hide();
  // The pane's mouse move: over the icon, starts the icon timer; true then.
  bool OnPaneMouseMove(CEditPane* pane, int x, int y);

  // The window's rectangle (screen) for its context and anchor, kept on
  // the screen.
  RECT ComputeRect() const;
  // The icon's rectangle in the pane's client area.
  RECT GetIconRect() const;
  // The rectangle of an item or fixed button (client); false without one.
  bool GetItemRect(int index, RECT* rect) const;
  // The button at a client point (kNone without), and whether it is on a
  // drop-down arrow.
  int HitTest(int x, int y, bool* onArrow) const;

  HWND GetHwnd() const { return hwnd_; }
  int GetContext() const { return context_; }
  int GetMenuKind() const { return menuKind_; }
  const std::vector<PaletteItem>& GetItems() const { return items_; }
  const std::vector<RECT>& GetItemRects() const { return itemRects_; }
  SIZE GetContentSize() const { return SIZE{contentWidth_, contentHeight_}; }
  bool IsShown() const { return shown_; }
  bool IsIconMode() const { return iconMode_; }
  int GetHotItem() const { return hot_; }
  int GetPressedItem() const { return pressed_; }

  static LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool CreatePaletteWindow();
  void DestroyPaletteWindow();
  void Open();
  // Hides the window and tells the document that no palette is open.
  void HideWindow();
  void DrawIcon();
  void EraseIcon();
  void Paint(HDC dc);
  void OnButtonDown(int x, int y);
  void OnButtonUp(int x, int y);
  void OnMouseMove(int x, int y);
  void OnTimer(UINT_PTR id);
  bool HasMenuButton() const { return menuKind_ != 0; }
  bool HasCloseButton() const { return context_ != kHoverContext; }

  CDravDoc* document_;
  CEditPane* pane_;
  HWND hwnd_ = nullptr;
  int context_ = 0;
  int dismissedContext_ = 0;
  int direction_ = 1;
  std::vector<PaletteItem> items_;
  std::vector<RECT> itemRects_;
  int contentWidth_ = 0;
  int contentHeight_ = 0;
  int menuKind_ = 0;
  int hot_ = kNone;
  int pressed_ = kNone;
  bool hotOnArrow_ = false;
  bool pressedOnArrow_ = false;
  bool shown_ = false;
  bool iconMode_ = false;
  bool busy_ = false;
  FDMPOINT anchor_{};
};
