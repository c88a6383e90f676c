/*
 * Runs a button that drops a popup menu and reports what happens in it to the parent through
 * WM_NOTIFY. Mouse, keyboard and BM_CLICK lead to OpenMenu, which stays in the menu's own loop
 * until it closes. The button is the menu's owner, so the menu's messages come back into
 * WindowProc meanwhile and go out through SendNotify. The flag showing_ is set on opening, drives
 * the pressed look, and is cleared by the closing WM_MENUSELECT or by a chosen command. Handlers
 * in the parent may destroy the window during all this, so the code tests the window again after
 * such calls.
 */
#include "PopupMenuButton.h"

#include <vector>

#include "../framework/ResourceModules.h"
#include "ButtonDrawing.h"
#include "ControlNumbers.h"
#include "win/Dialog.h"
#include "win/Font.h"
#include "win/Input.h"
#include "win/OwnerDraw.h"
#include "win/Paint.h"
#include "win/PointerHandles.h"
#include "win/SystemInfo.h"
#include "win/Text.h"
#include "win/WinEvents.h"
#include "zemalib/Zema.h"

namespace {

constexpr DWORD kPopupHighestStyle = 63;
// The alignment flags of TrackPopupMenu. OpenMenu uses the same value to pick the point on the
// button and to align the menu at it.
constexpr UINT kTpmCentreAlign = 0x04;
constexpr UINT kTpmRightAlign = 0x08;
constexpr UINT kTpmVCentreAlign = 0x10;
constexpr UINT kTpmBottomAlign = 0x20;

// Whether menu is root or one of the sub-menus inside it.
bool MenuInside(HMENU root, HMENU menu, int depth = 0) {
  // Items without a sub-menu arrive here as a null root. The depth limit ends the search should
  // menus be nested in a circle.
  if (!root || depth > 32) return false;
  if (root == menu) return true;
  const int count = ::GetMenuItemCount(root);
  for (int i = 0; i < count; ++i) {
    if (MenuInside(::GetSubMenu(root, i), menu, depth + 1)) return true;
  }
  return false;
}

}  // namespace

BWPopupMenuButton10::~BWPopupMenuButton10() {
  ClearMenus();
  ClearBitmap();
}

// A style above 63 is ignored whole. Nothing is repainted here.
void BWPopupMenuButton10::SetButtonStyle(DWORD style) {
  if (style > kPopupHighestStyle || style == style_) return;
  const DWORD changed = style ^ style_;
  style_ = style;
  if (changed & kPopupNeverDefault) {
    // Under this style BM_SETSTYLE is ignored, so a default state left standing could not be taken
    // away by the dialog any more.
    defaultState_ = 0;
    StockPart().SetEventMask((style & kPopupNeverDefault) ? kEventNoCaptureOrFocus : 0);
  }
}

LRESULT BWPopupMenuButton10::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Both zero means a menu item: an accelerator has 1 in the high word, and a control passes its
  // window in lParam.
  if (HIWORD(wParam) == 0 && lParam == 0) {
    PopupMenuButtonNotify record{};
    record.item = LOWORD(wParam);
    SendNotify(kPopupNotifyCommand, record);
    if (showing_ && ::IsWindow(GetSafeHwnd())) SetPressed(false);
  }
  // The parent may have destroyed the button while it handled the notification.
  if (!::IsWindow(GetSafeHwnd())) return 0;
  return CBxBuiltInCtrl::WindowProc(WM_COMMAND, wParam, lParam);
}

// Sent, not posted: the record lies on the caller's stack and is valid only until the parent
// returns. The parent's answer is the result, and 0 stands for no window or no parent.
LRESULT BWPopupMenuButton10::SendNotify(UINT code, PopupMenuButtonNotify& record) {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return 0;
  HWND parent = ::GetParent(hwnd);
  if (!parent) return 0;
  const int id = GetDlgCtrlID(hwnd);
  record.window = BwHandleValue(hwnd);
  record.controlId = static_cast<uint32_t>(id);
  record.code = code;
  // A selection may be in a sub-menu, so its caller has already filled in the menu; the other
  // codes name the button's own.
  if (code != kPopupNotifySelect) record.menu = BwHandleValue(menu_);
  return ::SendMessageW(parent, WM_NOTIFY, static_cast<WPARAM>(id),
                        reinterpret_cast<LPARAM>(&record));
}

// A menu the button does not own is merely forgotten and stays with whoever made it.
void BWPopupMenuButton10::ClearMenus() {
  // A loaded menu bar holds the popup menu: destroying it destroys both.
  if (owns_) ::DestroyMenu(loaded_ ? loaded_ : menu_);
  loaded_ = nullptr;
  menu_ = nullptr;
  owns_ = false;
}

// Returns the previous menu only when the button did not own it, so that the caller can deal with
// it. Null therefore means a refused menu, no previous one, or one that was owned and is now
// destroyed.
HMENU BWPopupMenuButton10::TakePopupMenu(HMENU menu, bool owned) {
  // Taking the present menu again is refused, since ClearMenus could destroy it before it is
  // stored.
  if (!menu || !::IsMenu(menu) || menu == menu_) return nullptr;
  // The menus the button destroys take their sub-menus with them.
  if (owns_ && MenuInside(loaded_ ? loaded_ : menu_, menu)) return nullptr;
  HMENU previous = owns_ ? nullptr : menu_;
  ClearMenus();
  menu_ = menu;
  owns_ = owned;
  return previous;
}

// A menu resource loads as a menu bar, while TrackPopupMenu wants a popup, so the bar's first
// sub-menu is shown and the bar is kept for destroying. On FALSE nothing has changed and the
// loaded menu still belongs to the caller.
BOOL BWPopupMenuButton10::UseLoadedMenu(HMENU loaded) {
  HMENU first = ::GetSubMenu(loaded, 0);
  if (!first) return FALSE;
  ClearMenus();
  loaded_ = loaded;
  menu_ = first;
  owns_ = true;
  return TRUE;
}

BOOL BWPopupMenuButton10::LoadPopupMenu(WORD id) {
  if (id == 0) {
    ClearMenus();
    return TRUE;
  }
  HMODULE module = core::FindResourceModule(kResourceTypeMenu, id);
  HMENU menu = module ? core::LoadMenuFromModule(module, MAKEINTRESOURCEA(id)) : nullptr;
  // Up to here the old menus are untouched, so a failed load keeps them; only id 0 removes them
  // without a replacement.
  if (!menu) return FALSE;
  if (UseLoadedMenu(menu)) return TRUE;
  ::DestroyMenu(menu);
  return FALSE;
}

// The id is cleared too, because on a system colour change it alone decides whether a bitmap is
// loaded.
void BWPopupMenuButton10::ClearBitmap() {
  if (bitmap_) DeleteObject(bitmap_);
  bitmap_ = nullptr;
  bitmapId_ = 0;
}

HBITMAP BWPopupMenuButton10::LoadBitmapOf(WORD id) const {
  HMODULE module = core::FindResourceModule(kResourceTypeBitmap, id);
  if (!module) return nullptr;
  // In image mode with the system-colour style the standard grey tones
  // take the button colours.
  if (MapsSysColors()) return core::LoadSysColorBitmapFromModule(module, MAKEINTRESOURCEA(id));
  return core::LoadBitmapFromModule(module, MAKEINTRESOURCEA(id));
}

// Id 0 removes the bitmap and counts as success; a failed load keeps the old one.
BOOL BWPopupMenuButton10::LoadButtonBitmap(WORD id, BOOL redraw) {
  HBITMAP bitmap = nullptr;
  if (id != 0) {
    bitmap = LoadBitmapOf(id);
    if (!bitmap) return FALSE;
  }
  ClearBitmap();
  bitmap_ = bitmap;
  // Kept for the system colours' reload.
  bitmapId_ = MapsSysColors() ? id : 0;
  if (redraw && GetSafeHwnd()) Invalidate(TRUE);
  return TRUE;
}

// Repaints and raises the event only on a real change, so the several paths that report the menu's
// closing can all call it.
void BWPopupMenuButton10::SetPressed(bool pressed) {
  if (showing_ == pressed) return;
  showing_ = pressed;
  if (HWND hwnd = GetSafeHwnd()) {
    Invalidate(TRUE);
    BxRaiseControlEvent(EVENT_OBJECT_STATECHANGE, hwnd, CHILDID_SELF);
  }
}

LONG BWPopupMenuButton10::AccState() const {
  LONG bits = BxButtonWindowState(GetSafeHwnd());
  if (defaultState_ == 1) bits |= STATE_SYSTEM_DEFAULT;
  if (showing_) bits |= STATE_SYSTEM_PRESSED;
  return bits;
}

UINT BWPopupMenuButton10::AccDefaultActionText() const {
  // "開く" and "閉じる".
  constexpr UINT kStringOpen = 65461;
  constexpr UINT kStringClose = 65462;
  HWND hwnd = GetSafeHwnd();
  if (!menu_ || !hwnd || !::IsWindowEnabled(hwnd)) return 0;
  // Matches AccDoDefaultAction, which sends Escape while the menu shows and a mouse press
  // otherwise.
  return showing_ ? kStringClose : kStringOpen;
}

// Posts the input a user would give. The press at (0, 0) lies in the client area, so
// WM_LBUTTONDOWN passes it on to OpenMenu; Escape is meant for the menu loop that is running.
HRESULT BWPopupMenuButton10::AccDoDefaultAction() {
  HWND hwnd = GetSafeHwnd();
  if (!menu_ || !hwnd || !::IsWindowEnabled(hwnd)) return S_FALSE;
  // Posted: the client's call returns before the menu's own loop runs.
  if (showing_) {
    ::PostMessageW(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
  } else {
    ::PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 0));
  }
  return S_OK;
}

// Does nothing while the menu is already showing, so a second press cannot nest another menu loop,
// nor for a menu without items. The button's window is brought to the foreground first, because
// otherwise Windows may not close the menu on a click elsewhere.
void BWPopupMenuButton10::OpenMenu() {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd || !menu_ || showing_ || ::GetMenuItemCount(menu_) <= 0) return;
  showing_ = true;
  Invalidate(TRUE);
  ::SetForegroundWindow(hwnd);
  // Taken as a set of flags, -1 would switch on every one; 0 means left and top alignment.
  if (trackFlags_ == -1) trackFlags_ = 0;
  const UINT flags = static_cast<UINT>(trackFlags_);
  RECT r{};
  ::GetWindowRect(hwnd, &r);
  // For a button from (100, 50) to (200, 74), flags of 0 give (100, 74), so the menu hangs from
  // the lower left corner. Right and bottom alignment together give (200, 50), and the menu stands
  // on the upper edge, flush right.
  int x = r.left;
  if (flags & kTpmRightAlign) {
    x = r.right;
  } else if (flags & kTpmCentreAlign) {
    x = (r.left + r.right) / 2;
  }
  int y = r.bottom;
  if (flags & kTpmBottomAlign) {
    y = r.top;
  } else if (flags & kTpmVCentreAlign) {
    y = (r.top + r.bottom) / 2;
  }
  ::TrackPopupMenu(menu_, flags, x, y, 0, hwnd, &r);
  // Reached only when the menu has closed, and by then a handler may have destroyed the window.
  if (::IsWindow(hwnd)) BxRaiseControlEvent(EVENT_OBJECT_STATECHANGE, hwnd, CHILDID_SELF);
}

BOOL BWPopupMenuButton10::PreTranslateMessage(MSG* msg) {
  // Enter opens the menu only while the button is the default one. It is then swallowed even if no
  // menu opened, so the dialog does not act on it as well.
  if (msg->message != WM_KEYDOWN || msg->wParam != VK_RETURN || defaultState_ != 1) return FALSE;
  OpenMenu();
  return TRUE;
}

void BWPopupMenuButton10::PaintText(HDC dc, const RECT& client) {
  HWND hwnd = GetSafeHwnd();
  const bool enabled = ::IsWindowEnabled(hwnd);
  RECT inside = client;
  UINT flags = kFrameShrink;
  if (showing_) flags |= kFramePushed;
  if (defaultState_ == 1) flags |= kFrameDefault;
  DrawTextButtonFrame(dc, &inside, flags);
  // Both branches leave a rectangle of the same size; the pressed one lies a pixel further down
  // and right, which moves the caption.
  if (showing_) {
    inside.left += 1;
    inside.top += 1;
  } else {
    inside.right -= 1;
    inside.bottom -= 1;
  }
  // Set before inside.right is pulled back below, so the clip still takes in the arrow's square.
  IntersectClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
  const LONG height = client.bottom - client.top;
  // A button no wider than it is high has no room for the arrow and shows the caption alone.
  if (client.right - client.left > height) {
    // The arrow in a square of the client's height at its right edge.
    const RECT square{client.right - height, client.top, client.right, client.bottom};
    inside.right = square.left;
    int centre = square.left + height / 2;
    int base = square.bottom - height / 2;
    centre += showing_ ? 1 : 0;
    base += showing_ ? 2 : 1;
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    HGDIOBJ kept = SelectObject(dc, pen);
    // Draws a triangle pointing down, from its tip upwards; LineTo leaves out the end point. With
    // a client area of 100 x 24 and the menu closed, centre is 88 and base 13: the first line is
    // one pixel at y 13, the last runs from 84 to 92 at y 9.
    for (int k = 0; k < 5; ++k) {
      MoveToEx(dc, centre - k, base - k, nullptr);
      LineTo(dc, centre + k + 1, base - k);
    }
    HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    SelectObject(dc, white);
    // A light edge along the right side of the arrow, one pixel beyond each of its five rows: in
    // the same example from (89, 13) up to (93, 9).
    MoveToEx(dc, centre + 1, base, nullptr);
    LineTo(dc, centre + 6, base - 5);
    // A pen must not be deleted while it is selected, so the old one goes back in first.
    SelectObject(dc, kept);
    DeleteObject(pen);
    DeleteObject(white);
  }
  DrawButtonCaption(dc, hwnd, inside, enabled);
  if (enabled && ::GetFocus() == hwnd) {
    RECT focus = client;
    // One pixel further in for a default button.
    const int inset = defaultState_ == 1 ? 4 : 3;
    InflateRect(&focus, -inset, -inset);
    SetTextColor(dc, GetSysColor(COLOR_BTNFACE));
    SetBkColor(dc, RGB(0, 0, 0));
    DrawFocusRect(dc, &focus);
  }
}

void BWPopupMenuButton10::PaintImage(HDC dc, const RECT& client) {
  HWND hwnd = GetSafeHwnd();
  // The parent supplies the background, and the frame is drawn with the no-fill flag to leave it
  // standing. Without a brush nothing is filled.
  if (HWND parent = ::GetParent(hwnd)) {
    auto brush = reinterpret_cast<HBRUSH>(::SendMessageW(
        parent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    if (brush) FillRect(dc, &client, brush);
  }
  RECT interior = client;
  DrawButtonFrame(dc, &interior, kFrameShrink | kFrameNoFill | (showing_ ? kFramePushed : 0));
  // Clipped before the shift, so that a pressed picture, moved by one pixel, cannot run over the
  // frame.
  IntersectClipRect(dc, interior.left, interior.top, interior.right, interior.bottom);
  if (showing_) OffsetRect(&interior, 1, 1);
  if (!bitmap_) return;
  UINT flags = (style_ & kPopupStretch) ? kBitmapStretch : kBitmapCentre;
  // The system-colour style wins over the masked one, and it alone gives a disabled button a
  // different picture.
  if (style_ & kPopupSystemColours) {
    flags |= kBitmapFaceAware | (::IsWindowEnabled(hwnd) ? 0 : kBitmapEmbossed);
  } else if (style_ & kPopupMasked) {
    flags |= kBitmapMasked;
  }
  DrawButtonBitmap(dc, interior, bitmap_, flags);
}

void BWPopupMenuButton10::Paint(HDC dc) {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return;
  RECT client{};
  ::GetClientRect(hwnd, &client);
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
  if (TextMode()) {
    PaintText(dc, client);
  } else {
    PaintImage(dc, client);
  }
  RestoreDC(dc, saved);
}

LRESULT BWPopupMenuButton10::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = GetSafeHwnd();
  switch (message) {
    case WM_CREATE: {
      const LRESULT made = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      if (made != -1) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetButtonStyle(LOWORD(create->style));
        ZemaAssociate(hwnd, 0);
      }
      return made;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      if (HDC dc = ::BeginPaint(hwnd, &paint)) {
        Paint(dc);
        ::EndPaint(hwnd, &paint);
      }
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE: {
      const LRESULT result = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      // An image button does not show the focus, and shows being disabled only in the
      // system-colour style, so the other cases need no repaint.
      const bool repaint = TextMode() || (message == WM_ENABLE && (style_ & kPopupSystemColours));
      if (repaint && ::IsWindow(hwnd)) Invalidate(TRUE);
      return result;
    }
    case WM_LBUTTONDOWN: {
      RECT client{};
      ::GetClientRect(hwnd, &client);
      const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (PtInRect(&client, at)) {
        if (!(style_ & kPopupNeverDefault)) ::SetFocus(hwnd);
        // Returns only when the menu has closed; the message then still goes to the base class if
        // the window is left.
        OpenMenu();
        if (!::IsWindow(hwnd)) return 0;
      }
      break;
    }
    case WM_KEYUP:
      if (wParam == VK_SPACE || wParam == VK_DOWN) {
        OpenMenu();
        if (!::IsWindow(hwnd)) return 0;
      }
      break;
    case WM_GETDLGCODE:
      // Asking for the arrow keys lets Down reach the button inside a dialog. The default-button
      // codes are left out under this style, so the dialog does not treat it as a push button that
      // can become the default.
      if (style_ & kPopupNeverDefault) return DLGC_BUTTON | DLGC_WANTARROWS;
      return DLGC_BUTTON | DLGC_WANTARROWS |
             (defaultState_ == 1 ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_SYSCOLORCHANGE: {
      const LRESULT result = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      // A failed reload keeps the bitmap.
      if (MapsSysColors() && bitmapId_ != 0) {
        // Copied first, because ClearBitmap zeroes the member.
        const WORD id = bitmapId_;
        if (HBITMAP bitmap = LoadBitmapOf(id)) {
          ClearBitmap();
          bitmap_ = bitmap;
          bitmapId_ = id;
          Invalidate(TRUE);
        }
      }
      return result;
    }
    case WM_STYLECHANGED: {
      // A new window style whose low word the button takes becomes its
      // style (no repaint for it); enabling or disabling repaints a text
      // button and a system-colour one.
      const auto* change = reinterpret_cast<const STYLESTRUCT*>(lParam);
      if (wParam == static_cast<WPARAM>(GWL_STYLE) && change) {
        const DWORD style = LOWORD(change->styleNew);
        if (style < 64 && style != style_) SetButtonStyle(style);
        if (((change->styleOld ^ change->styleNew) & WS_DISABLED) &&
            (TextMode() || (style_ & kPopupSystemColours))) {
          Invalidate(TRUE);
        }
      }
      break;
    }
    case WM_SETTEXT:
      // An image button does not show its text.
      if (TextMode()) Invalidate(TRUE);
      break;
    case WM_INITMENUPOPUP: {
      const LRESULT result = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      // Sub-menus send this message as well; the parent hears only of the button's own menu,
      // before it appears, and can still change its items.
      if (reinterpret_cast<HMENU>(wParam) == menu_) {
        PopupMenuButtonNotify record{};
        SendNotify(kPopupNotifyInit, record);
      }
      return result;
    }
    case WM_MENUSELECT: {
      const LRESULT result = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      // This pair of values is how Windows reports that the menu has closed.
      if (HIWORD(wParam) == 0xFFFF && lParam == 0) {
        // The menu closed.
        SetPressed(false);
      } else if (style_ & kPopupTellSelection) {
        PopupMenuButtonNotify record{};
        record.menu = BwHandleValue(reinterpret_cast<HMENU>(lParam));
        // For an item that opens a sub-menu this is its position, for others its command id.
        record.item = LOWORD(wParam);
        record.selectFlags = HIWORD(wParam);
        SendNotify(kPopupNotifySelect, record);
      }
      return result;
    }
    case WM_MENUCHAR: {
      if (!(style_ & kPopupTellSelection)) break;
      PopupMenuButtonNotify record{};
      record.character = LOWORD(wParam);
      // The parent's answer goes back to the menu unchanged, so it must have the form WM_MENUCHAR
      // expects: the action in the high word, the item in the low one.
      return SendNotify(kPopupNotifyChar, record);
    }
    case WM_DRAWITEM:
    case WM_MEASUREITEM: {
      // Declared ahead of the notifications so that it lasts until the parent has answered.
      const win::ScopedPointerHandle handle(reinterpret_cast<void*>(lParam));
      PopupMenuButtonNotify record{};
      if (message == WM_DRAWITEM) {
        record.drawItem = handle.Get();
        SendNotify(kPopupNotifyDraw, record);
      } else {
        record.measureItem = handle.Get();
        SendNotify(kPopupNotifyMeasure, record);
      }
      return TRUE;
    }
    case WM_COMMAND:
      return OnCommand(wParam, lParam);
    case BM_CLICK:
      ::SetFocus(hwnd);
      // Takes the focus whatever the style, unlike a mouse press, and answers only when the menu
      // has closed.
      OpenMenu();
      return 0;
    case BM_SETSTYLE: {
      if (style_ & kPopupNeverDefault) return 0;
      const DWORD before = defaultState_;
      // Only the type in the low four bits is kept, and 1 makes the button the default. Going from
      // 0 to 1 raises the event; 1 to 1 does not.
      defaultState_ = static_cast<DWORD>(wParam) & 0x0F;
      if (lParam) Invalidate(TRUE);
      if ((before ^ defaultState_) & BS_DEFPUSHBUTTON) {
        BxRaiseControlEvent(EVENT_OBJECT_STATECHANGE, hwnd, CHILDID_SELF);
      }
      return 0;
    }
    case BM_SETIMAGE: {
      bool all = true;
      // Here lParam is the id of a menu and wParam that of a bitmap; 0 leaves the part as it is.
      // The load stands before "&& all" so that the bitmap is still loaded after the menu failed,
      // and the answer is 1 only if no load failed.
      if (lParam) all = LoadPopupMenu(LOWORD(lParam)) && all;
      if (wParam) all = LoadButtonBitmap(LOWORD(wParam), TRUE) && all;
      return all ? 1 : 0;
    }
    default:
      break;
  }
  return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
}
