// The pop-up menu button: it drops its menu when clicked, when the space
// bar or the down arrow is released on it, or on Enter while it is the
// default button, and passes what happens in the menu to its parent as
// WM_NOTIFY notifications with a record of its own. It shows its window
// text with a small arrow (text mode) or a bitmap (image mode, style 0x01).
#pragma once

#include <cstddef>
#include <cstdint>

#include "BuiltInCtrl.h"
#include "ButtonAccessible.h"
#include "win/Menu.h"
#include "win/Notify.h"

// The record of a notification, 36 bytes of 32-bit fields, unused ones 0:
// handles as their 32-bit numbers, the owner-draw records as pointer
// handles (BwPointerFromHandle) valid while the notification is sent.
struct PopupMenuButtonNotify {
  uint32_t window;
  uint32_t controlId;
  uint32_t code;
  // The button's popup menu; for code 2 the menu WM_MENUSELECT named.
  uint32_t menu;
  // Code 1: the chosen command; code 2: the selected item.
  uint32_t item;
  // Code 3: the character typed.
  uint32_t character;
  // Code 2: the selection's flags.
  uint32_t selectFlags;
  uint32_t drawItem;     // code 4: the DRAWITEMSTRUCT
  uint32_t measureItem;  // code 5: the MEASUREITEMSTRUCT
};
static_assert(sizeof(PopupMenuButtonNotify) == 36);
static_assert(offsetof(PopupMenuButtonNotify, item) == 16);

// Notification codes.
inline constexpr UINT kPopupNotifyInit = 0;
inline constexpr UINT kPopupNotifyCommand = 1;
inline constexpr UINT kPopupNotifySelect = 2;
inline constexpr UINT kPopupNotifyChar = 3;
inline constexpr UINT kPopupNotifyDraw = 4;
inline constexpr UINT kPopupNotifyMeasure = 5;

// Style bits (the low word of the window style; values above 63 ignored).
inline constexpr DWORD kPopupImage = 0x01;
inline constexpr DWORD kPopupMasked = 0x02;
inline constexpr DWORD kPopupStretch = 0x04;
inline constexpr DWORD kPopupNeverDefault = 0x08;
inline constexpr DWORD kPopupTellSelection = 0x10;
inline constexpr DWORD kPopupSystemColours = 0x20;

class BWPopupMenuButton10 : public CBxBuiltInCtrl, public IBxButtonAnswers {
 public:
  ~BWPopupMenuButton10() override;
  // Accessible answers: a push button, default, pressed while its menu
  // shows, focused, unavailable or focusable, invisible; the default
  // action "開く" (closed) or "閉じる" (showing), none without a menu or
  // while disabled, opens the menu as a click does or closes it as Escape
  // does, both posted.
  CBxAccessible& Accessible() override { return accessible_; }
  LONG AccRole() const override { return ROLE_SYSTEM_PUSHBUTTON; }
  LONG AccState() const override;
  UINT AccDefaultActionText() const override;
  HRESULT AccDoDefaultAction() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Enter on a default button opens the menu and is taken.
  BOOL PreTranslateMessage(MSG* msg) override;

  DWORD ButtonStyle() const { return style_; }
  // Takes a style of 63 or less; a change of the never-default bit clears
  // the default state and sets the stock-event mask.
  void SetButtonStyle(DWORD style);
  DWORD DefaultState() const { return defaultState_; }

  // A menu command (code 0 in the high word of wParam, no control in
  // lParam) is passed on as notification 1 and ends the showing state;
  // every command then goes to the base handling, whose answer it is.
  LRESULT OnCommand(WPARAM wParam, LPARAM lParam);

  HMENU PopupMenu() const { return menu_; }
  // Takes a caller's menu, which the button destroys when it is replaced
  // or the button goes if owned: ignored (null answered) when it is no
  // menu, the one held, or a menu inside those the button destroys (a
  // sub-menu of its loaded menu bar: two owners would destroy it). Clears
  // the menus held before (destroying owned ones) and answers the one held
  // before when it was not owned, else null.
  HMENU TakePopupMenu(HMENU menu, bool owned);
  // Loads the menu resource id through the resource modules and uses its
  // first sub-menu; id 0 clears the menus. FALSE, the menus kept, when the
  // resource cannot be had or has no sub-menu (the loaded menu is then
  // destroyed).
  BOOL LoadPopupMenu(WORD id);
  bool OwnsMenu() const { return owns_; }
  // Loads the bitmap resource id of image mode (owned by the button); id 0
  // clears it. FALSE, the bitmap kept, when it cannot be had.
  BOOL LoadButtonBitmap(WORD id, BOOL redraw);
  HBITMAP ButtonBitmap() const { return bitmap_; }
  // Shows the button pressed, as while its menu is dropped; a change
  // repaints the button and raises the state-change event.
  void SetPressed(bool pressed);
  bool Pressed() const { return showing_; }
  // Drops the menu below the button (nothing without a menu, with an
  // empty one or while it is showing).
  void OpenMenu();
  void Paint(HDC dc);

 private:
  LRESULT SendNotify(UINT code, PopupMenuButtonNotify& record);
  // Forgets the menus, destroying them when owned.
  void ClearMenus();
  // Uses the first sub-menu of a menu the button now owns.
  BOOL UseLoadedMenu(HMENU loaded);
  void ClearBitmap();
  bool TextMode() const { return !(style_ & kPopupImage); }
  bool MapsSysColors() const { return !TextMode() && (style_ & kPopupSystemColours); }
  HBITMAP LoadBitmapOf(WORD id) const;
  void PaintText(HDC dc, const RECT& client);
  void PaintImage(HDC dc, const RECT& client);

  DWORD style_ = 0;
  HMENU menu_ = nullptr;
  // The menu the button loaded itself (menu_ is its first sub-menu).
  HMENU loaded_ = nullptr;
  bool showing_ = false;
  bool owns_ = false;  // the button destroys its menus
  HBITMAP bitmap_ = nullptr;
  // The resource of a system-colour bitmap, 0 for none.
  WORD bitmapId_ = 0;
  DWORD defaultState_ = 0;
  // TrackPopupMenu's flags: -1 until the menu first opens, then 0.
  int trackFlags_ = -1;
  CBxButtonAccessible accessible_{*this};
};
