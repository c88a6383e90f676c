/*
 * Opens, places and closes a drop list for a combo-like control and carries input between the two.
 * While the list is open the control keeps the keyboard focus and the mouse capture, so input
 * arrives at the control, which converts mouse points to the list window's coordinates and passes
 * them to the list's view. The list window's event methods hand the outcome back to the control,
 * where CloseList settles whether the hot item becomes the chosen one. The state bits tie these
 * steps together, above all kOpen and kOpeningClick. Helpers at the end convert item texts for the
 * combo messages.
 */
#include "DropDownCtrl.h"

#include <algorithm>

#include "AccessibilityEvents.h"
#include "DropListAccessible.h"
#include "bwmisc32/MiscString.h"
#include "shared/WheelScrollLines.h"
#include "win/Dialog.h"
#include "win/Font.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Paint.h"
#include "win/ScrollBar.h"
#include "win/SystemInfo.h"
#include "win/Timer.h"
#include "win/WinEvents.h"
#include "zemalib/Zema.h"

namespace {
// The Alt key was held with a system key (the key data's high word).
constexpr UINT kDropDownAltDown = 0x2000;

// The signed macros matter here: with the mouse captured, points left of or above the control have
// negative coordinates.
POINT DropDownPoint(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }
LPARAM DropDownLParam(POINT p) {
  // The cast keeps the low 16 bits, so -3 becomes 0xFFFD and DropDownPoint reads it back as -3.
  return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}
}  // namespace

// ---- the drop list window ----

CBxDropListWnd::CBxDropListWnd(CBxDropDownCtrl* owner)
    : owner_(owner),
      view_(std::make_unique<CBxDropListView>(this, this)),
      accessible_(std::make_unique<CBxDropListAccessible>(this)) {}

CBxDropListWnd::~CBxDropListWnd() {
  // The window goes first, while the view and the accessible object still exist, since WindowProc
  // uses accessible_ during WM_NCDESTROY.
  if (GetSafeHwnd()) DestroyWindow();
  if (accessible_->IsInitialised()) accessible_->Disconnect();
  view_.reset();
  // The font is this window's own copy made by EnsureTextFont, not the parent's font, so it is
  // deleted here.
  if (textFont_) DeleteObject(textFont_);
}

BOOL CBxDropListWnd::CreateListWindow() {
  // The window is made on the first showing and then reused. It starts with no size; ShowList
  // gives it its place.
  if (GetSafeHwnd()) return TRUE;
  LPCTSTR windowClass = AfxRegisterWndClass(kClassStyle, nullptr, nullptr, nullptr);
  return CreateEx(kExStyle, windowClass, u"", kStyle, 0, 0, 0, 0, ::GetDesktopWindow(), 0);
}

bool CBxDropListWnd::IsShown() const {
  HWND hwnd = GetSafeHwnd();
  return hwnd && ::IsWindowVisible(hwnd);
}

HWND CBxDropListWnd::OwnerWindow() const { return owner_ ? owner_->GetSafeHwnd() : nullptr; }

int CBxDropListWnd::OwnerLines() const { return owner_ ? owner_->GetDropLines() : 7; }

void CBxDropListWnd::EnsureTextFont() {
  if (textFont_) return;
  HWND owner = OwnerWindow();
  // The font comes from the control's parent, usually the dialog. A copy is made so that the list
  // does not depend on how long the parent keeps its font. If the parent names no font, textFont_
  // stays null.
  HWND parent = owner ? ::GetParent(owner) : nullptr;
  auto font = parent ? reinterpret_cast<HFONT>(::SendMessageW(parent, WM_GETFONT, 0, 0)) : nullptr;
  LOGFONTW description{};
  if (!font || !GetObjectW(font, sizeof description, &description)) return;
  // Zero means default pitch and no preferred family, which leaves the choice to the face name and
  // the other fields.
  description.lfPitchAndFamily = 0;
  textFont_ = CreateFontIndirectW(&description);
}

void CBxDropListWnd::SetCurrentIndex(int i) {
  if (i < -1 || i > view_->Count()) return;
  view_->SetCurrentIndex(i);
}

bool CBxDropListWnd::OnBar(POINT point) const {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd || !view_->BarShown()) return false;
  RECT client{};
  ::GetClientRect(hwnd, &client);
  // The bar takes the rightmost SM_CXVSCROLL pixels: in a client area 120 wide with a 17 pixel
  // bar, x from 103 to 119 is on it.
  return point.x >= client.right - GetSystemMetrics(SM_CXVSCROLL) && point.x < client.right &&
         point.y >= client.top && point.y < client.bottom;
}

// The owner holds the mouse while its list is open: a message over the bar
// is passed on to the bar, which takes the mouse for its own tracking and
// gives it back through SB_ENDSCROLL.
void CBxDropListWnd::ToBar(UINT message, WPARAM flags, POINT point) {
  HWND hwnd = GetSafeHwnd();
  HWND bar = view_->Scroller()->Vertical();
  // The point is a copy, so mapping it does not touch the caller's. The message is posted, so this
  // returns before the bar handles it, and a press is passed with no key flags.
  if (!hwnd || !bar) return;
  ::MapWindowPoints(hwnd, bar, &point, 1);
  ::PostMessageW(bar, message, message == WM_LBUTTONDOWN ? 0 : flags,
                 MAKELPARAM(point.x, point.y));
}

void CBxDropListWnd::OwnerDblClk(UINT flags, int x, int y) {
  if (OnBar({x, y})) {
    // Passed on as a plain press, so that the second of two quick clicks on the bar also works as
    // a click.
    ToBar(WM_LBUTTONDOWN, 0, {x, y});
    return;
  }
  view_->Track(flags, x, y);
}

void CBxDropListWnd::OwnerKeyDown(UINT key, UINT, UINT) { view_->KeyDown(key); }

void CBxDropListWnd::OwnerButtonDown(UINT flags, int x, int y) {
  if (OnBar({x, y})) {
    ToBar(WM_LBUTTONDOWN, 0, {x, y});
    return;
  }
  view_->LButtonDown(flags, x, y);
}

// Unlike presses and moves, a release is not turned over to the bar but goes straight to the view.
void CBxDropListWnd::OwnerButtonUp(UINT flags, int x, int y) { view_->LButtonUp(flags, x, y); }

void CBxDropListWnd::OwnerMouseMove(UINT flags, int x, int y) {
  if (OnBar({x, y})) {
    ToBar(WM_MOUSEMOVE, flags, {x, y});
    return;
  }
  view_->MouseMove(flags, x, y);
}

void CBxDropListWnd::OnVScroll(int code, int position) {
  if (code == SB_ENDSCROLL) {
    // The owner keeps the mouse while its list is open.
    if (HWND owner = OwnerWindow(); owner && owner_->IsOpen()) ::SetCapture(owner);
    return;
  }
  view_->BarCommand(code, position);
}

void CBxDropListWnd::FocusEvent(CbxDropListTextItem*, CbxDropListTextItem* n) {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd || !n) return;
  // Child ids count from 1, because 0 stands for the list itself: the item at index 0 is child 1.
  const LONG child = view_->IndexOf(n) + 1;
  RaiseWinEvent(EVENT_OBJECT_SELECTION, hwnd, OBJID_CLIENT, child);
  RaiseWinEvent(EVENT_OBJECT_FOCUS, hwnd, OBJID_CLIENT, child);
}

// These three ask nothing of the owner. The release is what closes an open list, through
// ReleaseEvent and OnListRelease.
void CBxDropListWnd::ClickEvent(CbxDropListTextItem*, CbxDropListTextItem*, int) {}
void CBxDropListWnd::HoverEvent(CbxDropListTextItem*, CbxDropListTextItem*, int) {}
void CBxDropListWnd::TrackEvent(CbxDropListTextItem*, CbxDropListTextItem*, int) {}

void CBxDropListWnd::ReleaseEvent(CbxDropListTextItem* o, CbxDropListTextItem* n, int f) {
  owner_->OnListRelease(o, n, f);
}
void CBxDropListWnd::EnterEvent(CbxDropListTextItem*, CbxDropListTextItem*, int) {
  owner_->OnListEnter();
}
void CBxDropListWnd::EscapeEvent(int) { owner_->OnListEscape(); }
void CBxDropListWnd::KeyUpEvent(CbxDropListTextItem* o, CbxDropListTextItem* n, int m) {
  owner_->OnListKeyUp(o, n, m);
}
void CBxDropListWnd::KeyDownEvent(CbxDropListTextItem* o, CbxDropListTextItem* n, int m) {
  owner_->OnListKeyDown(o, n, m);
}
// Left, right, page, home and end share OnListKey, which selects the new item when the key moved.
// Up and down have hooks of their own.
void CBxDropListWnd::KeyRightEvent(CbxDropListTextItem* o, CbxDropListTextItem* n, int m) {
  owner_->OnListKey(o, n, m);
}
void CBxDropListWnd::KeyLeftEvent(CbxDropListTextItem* o, CbxDropListTextItem* n, int m) {
  owner_->OnListKey(o, n, m);
}
void CBxDropListWnd::PageUpEvent(CbxDropListTextItem* o, CbxDropListTextItem* n, int m) {
  owner_->OnListKey(o, n, m);
}
void CBxDropListWnd::PageDownEvent(CbxDropListTextItem* o, CbxDropListTextItem* n, int m) {
  owner_->OnListKey(o, n, m);
}
void CBxDropListWnd::HomeEvent(CbxDropListTextItem* o, CbxDropListTextItem* n, int m) {
  owner_->OnListKey(o, n, m);
}
void CBxDropListWnd::EndEvent(CbxDropListTextItem* o, CbxDropListTextItem* n, int m) {
  owner_->OnListKey(o, n, m);
}

LRESULT CBxDropListWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      // A result of -1 makes the creation of the window fail, so the font is fetched only after
      // the default handling has accepted it.
      if (CWnd::WindowProc(message, wParam, lParam) == -1) return -1;
      EnsureTextFont();
      return 0;
    }
    case WM_SIZE: {
      const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      // The view is told after the default handling, when the new size is in place.
      view_->OnSize();
      return result;
    }
    case WM_ERASEBKGND:
      // Nonzero tells Windows that the background is dealt with, which avoids flicker; the view's
      // painting has to cover it.
      return 1;
    case WM_PAINT:
      view_->OnPaint();
      return 0;
    case WM_VSCROLL:
      // The thumb position comes in the high word and is read as a signed 16-bit number.
      OnVScroll(LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)));
      return CWnd::WindowProc(message, wParam, lParam);
    case WM_TIMER:
      view_->OnTimer(wParam);
      return CWnd::WindowProc(message, wParam, lParam);
    case WM_GETOBJECT:
      return accessible_->AnswerGetObject(GetSafeHwnd(), wParam, lParam);
    case WM_NCDESTROY:
      // Accessibility clients may keep their reference after the window is gone, so the object is
      // cut off from it here. The destructor tests again in case no window was ever destroyed this
      // way.
      if (accessible_->IsInitialised()) accessible_->Disconnect();
      return CWnd::WindowProc(message, wParam, lParam);
    default:
      return CWnd::WindowProc(message, wParam, lParam);
  }
}

// ---- the drop-down control base ----

CBxDropDownCtrl::CBxDropDownCtrl()
    : accessible_(std::make_unique<CBxDropDownSelectAccessible>(this)),
      listWindow_(std::make_unique<CBxDropListWnd>(this)) {}

CBxDropDownCtrl::~CBxDropDownCtrl() {
  // The list window goes before the control it points at.
  listWindow_.reset();
  button_.reset();
}

CBxDropButton* CBxDropDownCtrl::GetButton() {
  // The button is made on first use and is not attached yet; SetUpWindow does that. Callers must
  // allow for null, which is the answer for a control without a button.
  if (state_ & kNoButton) return nullptr;
  if (!button_) button_ = std::make_unique<CBxDropButton>();
  return button_.get();
}

int CBxDropDownCtrl::GetCurrentPosition() const {
  // Counts from 1: the first item gives 1, a filled list whose current index is -1 gives 0, and an
  // empty list gives -1.
  return View().Count() > 0 ? listWindow_->GetCurrentIndex() + 1 : -1;
}

void CBxDropDownCtrl::SetDropLines(int n) {
  if (n <= 0 || n == dropLines_) return;
  dropLines_ = n;
  // Without a list window there is nothing to lay out, and the next opening works out its height
  // from the new number. An open list is also placed again, since its height depends on the number
  // of lines.
  if (HWND list = listWindow_->GetSafeHwnd()) {
    View().ShowBar(NeedsScrollBar());
    View().Layout();
    if (IsOpen()) RepositionList();
  }
}

RECT CBxDropDownCtrl::ButtonRectFromClient() const {
  RECT client{};
  if (HWND hwnd = GetSafeHwnd()) ::GetClientRect(hwnd, &client);
  // The 2 pixels on each side leave room for the two rings of DrawFrame. A client area of 100 by
  // 21 with a 17 pixel bar gives left 81, top 2, right 98 and bottom 19; a very narrow control
  // cuts the left side off at the client edge.
  const int right = client.right - 2;
  return RECT{std::max(client.left, right - GetSystemMetrics(SM_CXVSCROLL)), client.top + 2, right,
              client.bottom - 2};
}

void CBxDropDownCtrl::DrawFrame(HDC dc, const RECT& rect) {
  auto edge = [dc](int colourIndex, POINT a, POINT b, POINT c) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colourIndex));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, a.x, a.y, nullptr);
    LineTo(dc, b.x, b.y);
    LineTo(dc, c.x, c.y);
    SelectObject(dc, old);
    DeleteObject(pen);
  };
  RECT r = rect;
  // Draws two rings, each one pixel wide, dark at the top and left and light at the bottom and
  // right, for a sunken look. LineTo omits its last pixel, so the bottom-left and top-right
  // corners fall to the light line.
  for (int ring = 0; ring < 2; ++ring) {
    const int light = ring == 0 ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE;
    const int dark = ring == 0 ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW;
    edge(dark, {r.left, r.bottom - 2}, {r.left, r.top}, {r.right - 1, r.top});
    edge(light, {r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1}, {r.right - 1, r.top - 1});
    InflateRect(&r, -1, -1);
  }
}

void CBxDropDownCtrl::UpdateButtonColours() {
  CBxDropButton* button = GetButton();
  if (!button) return;
  HWND hwnd = GetSafeHwnd();
  // Without a window the control counts as disabled and gets the grey arrow. Paint calls this each
  // time, so a change of the system colours shows at the next painting.
  const bool enabled = hwnd && ::IsWindowEnabled(hwnd);
  button->SetArrowColour(GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_BTNSHADOW));
  button->SetFaceColour(GetSysColor(COLOR_BTNFACE));
}

int CBxDropDownCtrl::ListWidth() {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return 0;
  RECT client{};
  ::GetClientRect(hwnd, &client);
  const int w = client.right - client.left;
  const int m = minListWidth_;
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  const bool needs = NeedsScrollBar();
  // The list is as wide as the control unless its texts need more, with the bar added when there
  // is one. With m = 100 and a 17 pixel bar that is needed, a control 80 or 110 wide gives 117 and
  // one 150 wide gives 150.
  if (w < m) return m + (needs ? bar : 0);
  if (needs && w < m + bar) return m + bar;
  return w;
}

int CBxDropDownCtrl::ListHeight() {
  RECT client{};
  if (HWND hwnd = GetSafeHwnd()) ::GetClientRect(hwnd, &client);
  // A list line is as high as the item area of the control itself, never below 0.
  const int h = std::max(
      0, static_cast<int>(client.bottom - client.top) - ItemAreaTopInset() - ItemAreaBottomInset());
  // An empty list still shows one line. With 12 items, 7 drop lines and a line height of 16, the
  // lines take 7 * 16 = 112 pixels and the two margins are added.
  const int n = std::clamp(View().Count(), 1, std::max(1, dropLines_));
  return ListMargin3() + ListMargin4() + n * h;
}

void CBxDropDownCtrl::SetCommittedItem(CbxDropListTextItem* item) {
  // Marks the item and repaints the control, but does not go through SelectItem; a caller that
  // wants that step has to call it, as StepClosed does.
  View().SetSelected(item);
  if (HWND hwnd = GetSafeHwnd()) ::InvalidateRect(hwnd, nullptr, TRUE);
}

void CBxDropDownCtrl::ShowList(int x, int y, int width, int height) {
  // When the window cannot be made, listRect_ keeps its former value.
  if (!listWindow_->CreateListWindow()) return;
  HWND list = listWindow_->GetSafeHwnd();
  ::SetWindowPos(list, HWND_TOPMOST, x, y, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  // Held in screen coordinates; CB_GETDROPPEDCONTROLRECT answers with it.
  listRect_ = RECT{x, y, x + width, y + height};
}

void CBxDropDownCtrl::OpenList() {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return;
  // The control needs the focus before the list opens, since the list window is shown without
  // activation and OnKillFocus closes an open list.
  if (::GetFocus() != hwnd) ::SetFocus(hwnd);
  BeforeOpen();
  // The control's own event handler may have taken the window away.
  if (!::IsWindow(hwnd)) return;
  savedCurrent_ = GetCommittedItem();
  // Keeps the low six state bits and drops the higher ones, then marks the list as open.
  // kOpeningClick stays set until the mouse first moves over the list, so that the release of the
  // click that opened it does not close it.
  state_ = (state_ & 0x3F) | kOpen | kOpeningClick;

  RECT screen{};
  HDC screenDc = ::GetDC(nullptr);
  // The clip box of the screen's device context gives the bounds that the list is fitted into.
  GetClipBox(screenDc, &screen);
  ::ReleaseDC(nullptr, screenDc);
  RECT control{};
  ::GetWindowRect(hwnd, &control);
  const int height = ListHeight();
  const int width = std::min(ListWidth(), static_cast<int>(screen.right - screen.left));
  // Below the control when it fits there or when there is less room above.
  const bool below = control.bottom + height <= screen.bottom ||
                     control.top - screen.top < screen.bottom - control.bottom;
  // Above the control the list overlaps its top row by one pixel. On a screen 768 high, a control
  // from 700 to 721 and a list 116 high do not fit below (837), and there is more room above, so y
  // = 700 - 116 + 1 = 585.
  const int y = below ? control.bottom : control.top - height + 1;
  int x = control.left;
  // A list that would run off the right side is moved left: with x = 950, a width of 150 and a
  // screen 1024 wide it starts at 874. The width was limited to the screen before, so this cannot
  // push it past the left side.
  if (x + width > screen.right) x = screen.right - width;
  if (control.left < screen.left) x = screen.left;
  ShowList(x, y, width, height);
  // Comes after ShowList, which creates and sizes the window on the first opening.
  if (CbxDropListTextItem* committed = GetCommittedItem()) View().SetTopItem(committed);
  if (HWND list = listWindow_->GetSafeHwnd()) ::UpdateWindow(list);
  AfterOpen();
  // Taken last, and only if AfterOpen left the list open. The capture is what brings clicks and
  // moves outside the control to it, on which the mouse handling below depends.
  if (::IsWindow(hwnd) && IsOpen()) ::SetCapture(hwnd);
}

void CBxDropDownCtrl::RepositionList() {
  if (!IsOpen()) return;
  // Placed as on opening, without its hooks.
  HWND hwnd = GetSafeHwnd();
  RECT screen{};
  HDC screenDc = ::GetDC(nullptr);
  GetClipBox(screenDc, &screen);
  ::ReleaseDC(nullptr, screenDc);
  RECT control{};
  ::GetWindowRect(hwnd, &control);
  // The placing must stay in step with OpenList. State bits and capture are left as they are.
  const int height = ListHeight();
  const int width = std::min(ListWidth(), static_cast<int>(screen.right - screen.left));
  const bool below = control.bottom + height <= screen.bottom ||
                     control.top - screen.top < screen.bottom - control.bottom;
  int x = control.left;
  if (x + width > screen.right) x = screen.right - width;
  if (control.left < screen.left) x = screen.left;
  ShowList(x, below ? control.bottom : control.top - height + 1, width, height);
}

// The commit value is only passed on to OnClosing. Whether the hot item is taken depends on
// fromList, which is 1 when the close comes from the list itself and 0 when it comes from the
// control.
void CBxDropDownCtrl::CloseList(int commit, int fromList) {
  HWND hwnd = GetSafeHwnd();
  if (hwnd && ::GetCapture() == hwnd) ::ReleaseCapture();
  // A drag past the lines may have the list scrolling: the hidden list
  // keeps its hot item where the closing leaves it.
  View().StopAutoScroll();
  if (HWND list = listWindow_->GetSafeHwnd()) ::ShowWindow(list, SW_HIDE);
  // Cleared before SelectItem and OnClosing are called, so that they find the list closed already.
  state_ &= ~(kOpen | kOpeningClick);
  CBxDropListView& view = View();
  CbxDropListTextItem* hot = view.Hot();
  CbxDropListTextItem* committed = GetCommittedItem();
  const bool empty = view.Count() == 0;
  // Escape closes without a choice: the hot item goes back to the
  // committed one too, so that nothing reports the item it was left on.
  if (empty || fromList != 1 || (state_ & kEscaping)) {
    if (committed) view.SetFocusItem(hot, committed, true);
  } else if (hot != committed) {
    // Reached only for a close from the list without Escape, when the hot item differs from the
    // committed one. Clicking the control, losing the focus or toggling throws the hot item away
    // instead.
    SelectItem(committed, hot);
  }
  OnClosing(empty ? 0 : commit);
  // These flags last through OnClosing, which can still read them, and must not carry over to the
  // next opening.
  state_ &= ~(kAltClosed | kChanged | kEscaping);
  // Ends the button's pressed look.
  if (button_ && button_->Window()) {
    const RECT& r = button_->Rect();
    // A made-up release just inside the button's corner, so that its hit test succeeds even when
    // it is not tracking. It goes straight to the button, so the control's own OnLButtonUp does
    // not run.
    button_->HandleMessage(WM_LBUTTONUP, 0, DropDownLParam({r.left + 1, r.top + 1}), nullptr);
  }
}

void CBxDropDownCtrl::Toggle(int commit) {
  if (IsOpen()) {
    // The 0 marks a close from the control, so the hot item is not selected whatever the commit
    // value is.
    CloseList(commit, 0);
  } else {
    OpenList();
  }
}

void CBxDropDownCtrl::OnListEscape() {
  if (!IsOpen()) return;
  // Must be set before CloseList: the close comes from the list, and without the flag the hot item
  // would be selected.
  state_ |= kEscaping;
  CloseList(0, 1);
}

void CBxDropDownCtrl::OnListKey(CbxDropListTextItem*, CbxDropListTextItem* newItem, int moved) {
  // A key that left the hot item where it was selects nothing.
  if (moved) SelectItem(GetCommittedItem(), newItem);
}

void CBxDropDownCtrl::OnListRelease(CbxDropListTextItem*, CbxDropListTextItem*, int flag) {
  // The items are not needed, because CloseList reads the hot item from the view.
  if (IsOpen()) CloseList(flag, 1);
}

LRESULT CBxDropDownCtrl::OnMnemonic(MSG*) {
  // The mnemonic only opens; with the list open already it does nothing.
  if (!IsOpen()) OpenList();
  return 0;
}

BOOL CBxDropDownCtrl::PreTranslateMessage(MSG* msg) {
  if (msg && IsOpen() && msg->message == WM_KEYDOWN &&
      (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
    // Return and Escape are taken here before the dialog can turn them into its default or cancel
    // button. TRUE keeps the message from being dispatched, so the key is not handled twice.
    OnKeyDown(msg->wParam, msg->lParam);
    return TRUE;
  }
  return CBxBuiltInCtrl::PreTranslateMessage(msg);
}

// ---- messages ----

LRESULT CBxDropDownCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!(state_ & kNoButton) && button_ && button_->Window()) {
    if (message == WM_LBUTTONUP && (state_ & kReleasePending)) state_ &= ~kReleasePending;
    LRESULT ignored = 0;
    // The button sees each message before the control does, and the control handles it afterwards
    // even when the button took it. The answer matters only for presses, where one outside the
    // button goes to ButtonlessPress as well.
    const BOOL taken = button_->HandleMessage(message, wParam, lParam, &ignored);
    if ((message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) && !taken) {
      ButtonlessPress(message, static_cast<UINT>(wParam), GET_X_LPARAM(lParam),
                      GET_Y_LPARAM(lParam));
    }
  }
  return Dispatch(message, wParam, lParam);
}

LRESULT CBxDropDownCtrl::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate(wParam, lParam);
    case WM_SIZE:
      return OnSize(wParam, lParam);
    case WM_ERASEBKGND:
      // No background is erased, so the painting has to cover the client area.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(m_hWnd, &ps);
      Paint(dc, ps.rcPaint, 0);
      ::EndPaint(m_hWnd, &ps);
      return 0;
    }
    case WM_MBUTTONUP:
      return OnMButtonUp(wParam, lParam);
    case WM_LBUTTONDOWN:
      return OnLButtonDown(wParam, lParam);
    case WM_LBUTTONUP:
      return OnLButtonUp(wParam, lParam);
    case WM_RBUTTONDOWN:
      return OnRButtonDown(wParam, lParam);
    case WM_RBUTTONUP:
      return OnRButtonUp(wParam, lParam);
    case WM_MOUSEMOVE:
      return OnMouseMove(wParam, lParam);
    case WM_LBUTTONDBLCLK:
      return OnLButtonDblClk(wParam, lParam);
    case WM_KEYDOWN:
      return OnKeyDown(wParam, lParam);
    case WM_SYSKEYDOWN:
      return OnSysKeyDown(wParam, lParam);
    case WM_MOUSEWHEEL:
      return OnMouseWheel(wParam, lParam);
    case WM_SETFOCUS:
      return OnSetFocus(wParam, lParam);
    case WM_KILLFOCUS:
      return OnKillFocus(wParam, lParam);
    case WM_GETDLGCODE:
      return GetDlgCodeAnswer();
    case CB_SHOWDROPDOWN:
      // Acts only when the wanted state differs from the present one, so a repeated request
      // neither reopens nor closes the list.
      if ((wParam != 0) != IsOpen()) {
        if (wParam) {
          OpenList();
        } else {
          CloseList(CommitFlag(), 0);
        }
      }
      return 1;
    case CB_GETDROPPEDSTATE:
      return IsOpen() ? 1 : 0;
    case CB_GETDROPPEDCONTROLRECT:
      // The rectangle is that of the last showing and is kept after the list is hidden.
      if (lParam) *reinterpret_cast<RECT*>(lParam) = listRect_;
      return 0;
    case WM_NCDESTROY:
      // The list window was created under the desktop and not under the control, so it has to be
      // destroyed explicitly.
      if (listWindow_->GetSafeHwnd()) listWindow_->DestroyWindow();
      return DefaultProcessing(message, wParam, lParam);
    default:
      return DefaultProcessing(message, wParam, lParam);
  }
}

LRESULT CBxDropDownCtrl::OnCreate(WPARAM wParam, LPARAM lParam) {
  if (DefaultProcessing(WM_CREATE, wParam, lParam) == -1) return -1;
  SetUpWindow();
  return 0;
}

BOOL CBxDropDownCtrl::SubclassWindow(HWND hwnd) {
  if (!CBxBuiltInCtrl::SubclassWindow(hwnd)) return FALSE;
  // A window taken over this way has had its WM_CREATE already, so the work OnCreate does after
  // that message is done here.
  SetUpWindow();
  return TRUE;
}

void CBxDropDownCtrl::SetUpWindow() {
  ZemaAssociate(m_hWnd, nullptr);
  // WindowProc passes messages to the button only once it is attached to a window, which happens
  // here for both ways of getting one.
  if (CBxDropButton* button = GetButton()) {
    const RECT rect = ButtonRectFromClient();
    button->Attach(m_hWnd, kButtonId, &rect);
  }
}

LRESULT CBxDropDownCtrl::OnSize(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DefaultProcessing(WM_SIZE, wParam, lParam);
  // Read after the default handling and from the present client area. SetRect does not repaint.
  if (CBxDropButton* button = GetButton()) button->SetRect(ButtonRectFromClient());
  return result;
}

void CBxDropDownCtrl::Paint(HDC dc, const RECT&, UINT) {
  HWND hwnd = GetSafeHwnd();
  RECT client{};
  if (hwnd) ::GetClientRect(hwnd, &client);
  DrawFrame(dc, client);
  if (CBxDropButton* button = GetButton()) {
    UpdateButtonColours();
    button->PaintAt(dc, button->Rect());
  }
  // A repaint of the control also repaints an open list, so the two show the same state.
  if (IsOpen()) {
    if (HWND list = listWindow_->GetSafeHwnd()) ::InvalidateRect(list, nullptr, TRUE);
  }
}

bool CBxDropDownCtrl::OnListWindow(POINT client, POINT* listPoint) const {
  HWND list = listWindow_->GetSafeHwnd();
  if (!list || !listWindow_->IsShown()) return false;
  POINT screen = client;
  ::ClientToScreen(m_hWnd, &screen);
  RECT window{};
  ::GetWindowRect(list, &window);
  // The test uses the whole window rectangle in screen coordinates. On false, *listPoint is left
  // untouched.
  if (!PtInRect(&window, screen)) return false;
  *listPoint = screen;
  ::ScreenToClient(list, listPoint);
  return true;
}

void CBxDropDownCtrl::LButtonDown(UINT flags, POINT point, bool doubleClick) {
  HWND hwnd = m_hWnd;
  if (::GetFocus() != hwnd) ::SetFocus(hwnd);
  RECT client{};
  ::GetClientRect(hwnd, &client);
  // With the capture held, presses anywhere arrive here. On the control a press toggles: it closes
  // an open list without taking the hot item, or opens a closed one after the default handling.
  if (PtInRect(&client, point)) {
    if (IsOpen()) {
      CloseList(CommitFlag(), 0);
    } else {
      DefaultProcessing(doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, flags,
                        DropDownLParam(point));
      // The default handling may run code that destroys the window, so the handle is tested before
      // it is used again.
      if (::IsWindow(hwnd)) OpenList();
    }
    return;
  }
  if (!IsOpen()) return;
  // An empty list has no line to press, so a press outside the control closes it.
  if (View().Count() == 0) {
    CloseList(0, 0);
    if (!doubleClick) return;
  }
  POINT listPoint{};
  if (!OnListWindow(point, &listPoint)) {
    // A press outside both windows closes at once only while the opening click is still marked.
    // Otherwise the release that follows closes the list, in OnLButtonUp.
    if (IsOpen() && (state_ & kOpeningClick)) CloseList(CommitFlag(), 0);
    return;
  }
  if (doubleClick) {
    listWindow_->OwnerDblClk(flags, listPoint.x, listPoint.y);
  } else {
    listWindow_->OwnerButtonDown(flags, listPoint.x, listPoint.y);
  }
}

LRESULT CBxDropDownCtrl::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
  LButtonDown(static_cast<UINT>(wParam), DropDownPoint(lParam), false);
  return 0;
}

LRESULT CBxDropDownCtrl::OnLButtonDblClk(WPARAM wParam, LPARAM lParam) {
  LButtonDown(static_cast<UINT>(wParam), DropDownPoint(lParam), true);
  return 0;
}

// Lets one gesture open the list and choose from it. The press on the control opens it, and a
// release there leaves it open while kOpeningClick is set. Dragging onto the list clears the flag,
// and a release over the list goes to the view. With the flag cleared, a release on the control or
// outside both windows closes the list.
LRESULT CBxDropDownCtrl::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
  HWND hwnd = m_hWnd;
  const POINT point = DropDownPoint(lParam);
  if (IsOpen()) View().StopAutoScroll();
  RECT client{};
  ::GetClientRect(hwnd, &client);
  bool closed = false;
  if (PtInRect(&client, point)) {
    if (IsOpen() && !(state_ & kOpeningClick)) {
      CloseList(CommitFlag(), 0);
      closed = true;
    }
  } else if (IsOpen()) {
    POINT listPoint{};
    if (OnListWindow(point, &listPoint)) {
      listWindow_->OwnerButtonUp(static_cast<UINT>(wParam), listPoint.x, listPoint.y);
      return 0;
    }
    if (!(state_ & kOpeningClick)) {
      CloseList(CommitFlag(), 0);
      closed = true;
    }
  }
  if (!closed && ::IsWindow(hwnd)) {
    DefaultProcessing(WM_LBUTTONUP, wParam, lParam);
    // The button's handling of the same release, which runs first in WindowProc, gives up the
    // capture, so it is taken again for a list that stays open.
    if (::IsWindow(hwnd) && IsOpen()) ::SetCapture(hwnd);
  }
  return 0;
}

LRESULT CBxDropDownCtrl::OnMouseMove(WPARAM wParam, LPARAM lParam) {
  const POINT point = DropDownPoint(lParam);
  if (!IsOpen()) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // With the list closed, a move outside the client area is dropped and gets no default
    // handling.
    if (PtInRect(&client, point)) return DefaultProcessing(WM_MOUSEMOVE, wParam, lParam);
    return 0;
  }
  POINT listPoint{};
  const bool onList = OnListWindow(point, &listPoint);
  if (!(state_ & kOpeningClick)) {
    POINT converted = point;
    ::ClientToScreen(m_hWnd, &converted);
    if (HWND list = listWindow_->GetSafeHwnd()) ::ScreenToClient(list, &converted);
    // Moves are passed on even when they lie outside the list, in its coordinates, so the view can
    // follow a drag past its lines.
    listWindow_->OwnerMouseMove(static_cast<UINT>(wParam), converted.x, converted.y);
  }
  // Cleared after the test above, so the first move over the list only ends the opening click and
  // the next one is the first the view sees.
  if (onList) state_ &= ~kOpeningClick;
  return 0;
}

LRESULT CBxDropDownCtrl::OnMButtonUp(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DefaultProcessing(WM_MBUTTONUP, wParam, lParam);
  // The list still needs the mouse, so the capture is claimed again in case the default handling
  // gave it up.
  if (IsOpen() && m_hWnd) ::SetCapture(m_hWnd);
  return result;
}

LRESULT CBxDropDownCtrl::OnRButtonDown(WPARAM wParam, LPARAM lParam) {
  // Right presses are swallowed while the list is open.
  return IsOpen() ? 0 : DefaultProcessing(WM_RBUTTONDOWN, wParam, lParam);
}

LRESULT CBxDropDownCtrl::OnRButtonUp(WPARAM wParam, LPARAM lParam) {
  if (!IsOpen()) return DefaultProcessing(WM_RBUTTONUP, wParam, lParam);
  View().StopAutoScroll();
  ::SetCapture(m_hWnd);
  // Default handling of this message would produce WM_CONTEXTMENU, so with the list open none
  // comes from here.
  return 0;
}

void CBxDropDownCtrl::StepClosed(bool forward) {
  CBxDropListView& view = View();
  if (view.Count() == 0) return;
  CbxDropListTextItem* committed = GetCommittedItem();
  const int at = view.IndexOf(committed);
  const int count = view.Count();
  // Wraps around at both ends. With 5 items, forward from 4 gives 5 % 5 = 0 and back from 0 gives
  // 4 % 5 = 4. Without a committed item, forward starts at the first and back at the last.
  const int next = at < 0 ? (forward ? 0 : count - 1) : (at + (forward ? 1 : count - 1)) % count;
  CbxDropListTextItem* target = view.ItemAt(next);
  SetCommittedItem(target);
  if (!target) return;
  // The old hot item is read before the focus moves, because SelectItem needs both the old and the
  // new one. It is called last, when the view already shows the new state.
  CbxDropListTextItem* hot = view.Hot();
  view.SetFocusItem(hot, target, false);
  SelectItem(hot, target);
}

LRESULT CBxDropDownCtrl::OnKeyDown(WPARAM wParam, LPARAM lParam) {
  const UINT key = static_cast<UINT>(wParam);
  switch (key) {
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_F4:
      // An open list gets these keys through its view. On a closed one, up, down and F4 open it,
      // left and right step through the items, and the others do nothing here.
      if (IsOpen()) {
        // F4 on the open list takes its hot item, as Enter does.
        listWindow_->OwnerKeyDown(key == VK_F4 ? VK_RETURN : key, LOWORD(lParam), HIWORD(lParam));
      } else if (key == VK_UP || key == VK_DOWN || key == VK_F4) {
        OpenList();
      } else if (key == VK_LEFT || key == VK_RIGHT) {
        StepClosed(key == VK_RIGHT);
      }
      break;
    default:
      break;
  }
  // Opening, closing and selecting can run handlers that destroy the window, in which case no
  // default handling follows.
  if (!::IsWindow(m_hWnd)) return 0;
  return DefaultProcessing(WM_KEYDOWN, wParam, lParam);
}

LRESULT CBxDropDownCtrl::OnSysKeyDown(WPARAM wParam, LPARAM lParam) {
  if (wParam == VK_UP || wParam == VK_DOWN) {
    if (!IsOpen()) {
      OpenList();
    } else if (HIWORD(lParam) & kDropDownAltDown) {
      // Set before the call so that OnClosing can see how the list was closed. With fromList 0 the
      // hot item goes back to the committed one.
      state_ |= kAltClosed;
      CloseList(0, 0);
    }
  }
  if (!::IsWindow(m_hWnd)) return 0;
  return DefaultProcessing(WM_SYSKEYDOWN, wParam, lParam);
}

LRESULT CBxDropDownCtrl::OnMouseWheel(WPARAM wParam, LPARAM) {
  const int lines = shared::WheelScrollLines();
  const bool down = GET_WHEEL_DELTA_WPARAM(wParam) < 0;
  CBxDropListView& view = View();
  // Here -1 is the system's setting for scrolling a whole page per notch. Other values are taken
  // line by line, and only the sign of the wheel delta counts, not its size.
  if (lines == -1) {
    if (down) {
      view.ScrollPageDown();
    } else {
      view.ScrollPageUp();
    }
  } else {
    for (int i = 0; i < std::abs(lines); ++i) {
      if (down) {
        view.LineDown();
      } else {
        view.LineUp();
      }
    }
  }
  // The message gets no default handling, which would pass it up to the parent window.
  return 1;
}

LRESULT CBxDropDownCtrl::OnSetFocus(WPARAM wParam, LPARAM lParam) {
  return DefaultProcessing(WM_SETFOCUS, wParam, lParam);
}

LRESULT CBxDropDownCtrl::OnKillFocus(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DefaultProcessing(WM_KILLFOCUS, wParam, lParam);
  // Losing the focus is not a choice, so the hot item is not taken.
  if (IsOpen()) CloseList(CommitFlag(), 0);
  return result;
}

// ---- items of both controls ----

int CBxDropDownCtrl::ListTextWidth(const CbxDropListTextItem* item) {
  HWND hwnd = GetSafeHwnd();
  // Without a control window nothing can be measured and the width is 0. Items added that early
  // raise minListWidth_ only to the 2 pixel margin.
  if (!hwnd || !item || item->TextOrEmpty().empty()) return 0;
  HDC dc = ::GetDC(hwnd);
  if (!dc) return 0;
  HFONT font = View().Font();
  // The stock font stands in while the view has none, so the width is then only as good as that
  // font's match with the one drawn later.
  HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
  SIZE size{};
  const std::u16string& text = item->TextOrEmpty();
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ::ReleaseDC(hwnd, dc);
  return size.cx;
}

int CBxDropDownCtrl::AddListItem(LPCWSTR text, int position) {
  auto made = std::make_unique<CbxDropListTextItem>(text);
  // The plain pointer is taken before ownership moves to the view and is used for the rest of the
  // method.
  CbxDropListTextItem* item = made.get();
  CBxDropListView& view = View();
  // A negative position, or one at or past the end, appends the item.
  const int at = position < 0 || position >= view.Count() ? view.Append(std::move(made))
                                                          : view.Insert(std::move(made), position);
  if (GetSafeHwnd()) {
    RaiseWinEventIfEnabled(EVENT_OBJECT_CREATE, ListWindow().GetSafeHwnd(), OBJID_CLIENT, at + 1);
  }
  // The first item of an empty list becomes the committed and the hot one without going through
  // SelectItem.
  if (view.Count() == 1 && !GetCommittedItem()) {
    SetCommittedItem(item);
    view.SetFocusItem(view.Hot(), item, false);
  }
  // Only grows here; RemoveListItem is where it can shrink again.
  minListWidth_ = std::max(minListWidth_, ListTextWidth(item) + 2);
  if (HWND hwnd = GetSafeHwnd()) ::InvalidateRect(hwnd, nullptr, TRUE);
  return at;
}

void CBxDropDownCtrl::RemoveListItem(int index) {
  CBxDropListView& view = View();
  CbxDropListTextItem* item = view.ItemAt(index);
  if (!item) return;
  // The others are measured again only when the removed item was as wide as the minimum. With
  // texts 50, 80 and 60 wide the minimum is 82: removing the 60 leaves it alone, removing the 80
  // brings it down to 62. This has to happen before the delete, while the item can still be
  // measured.
  if (ListTextWidth(item) + 2 >= minListWidth_) {
    int widest = 0;
    for (int i = 0; i < view.Count(); ++i) {
      if (i != index) widest = std::max(widest, ListTextWidth(view.ItemAt(i)) + 2);
    }
    minListWidth_ = widest;
  }
  view.DeleteItem(view.SortOrder() == 0 ? item->index : index);
  if (HWND hwnd = GetSafeHwnd()) ::InvalidateRect(hwnd, nullptr, TRUE);
}

// ---- the combo messages' texts ----

std::unique_ptr<std::u16string> BxComboTextFromMultiByte(LPCSTR text) {
  // Null stays apart from an empty text: null gives no string at all, while "" gives an empty one.
  if (!text) return nullptr;
  const size_t bytes = std::char_traits<char>::length(text);
  // Every byte gives at most one unit.
  std::u16string units(bytes + 1, u'\0');
  const int written = MiscMultiByteToWide(text, -1, units.data(), static_cast<int>(units.size()));
  if (written <= 0) return nullptr;
  // The length -1 includes the terminator in the conversion, so it is taken off the count: "abc"
  // gives 4 and a string of 3 units.
  units.resize(static_cast<size_t>(written - 1));
  return std::make_unique<std::u16string>(std::move(units));
}

std::string BxComboTextToMultiByte(const std::u16string& text) {
  if (text.empty()) return {};
  // Every unit gives at most two bytes.
  std::string bytes(text.size() * 2 + 1, '\0');
  const int written = MiscWideToMultiByte(text.c_str(), static_cast<int>(text.size()), bytes.data(),
                                          static_cast<int>(bytes.size()));
  // The length was given explicitly, so no terminator is counted here. A failed conversion becomes
  // an empty string.
  bytes.resize(static_cast<size_t>(std::max(written, 0)));
  return bytes;
}

LRESULT BxComboItemTextLength(const CbxDropListTextItem* item) {
  // An item without text answers -1, the value of CB_ERR, while an empty text answers 0. The
  // length is in converted bytes, not in UTF-16 units.
  if (!item || !item->HasText()) return -1;
  return static_cast<LRESULT>(BxComboTextToMultiByte(item->TextOrEmpty()).size());
}

LRESULT BxComboCopyItemText(const CbxDropListTextItem* item, LPARAM out) {
  if (!item || !item->HasText() || !out) return -1;
  const std::string bytes = BxComboTextToMultiByte(item->TextOrEmpty());
  char* target = reinterpret_cast<char*>(out);
  std::copy(bytes.begin(), bytes.end(), target);
  // The caller's buffer must hold one byte more than BxComboItemTextLength reports, since the
  // returned count leaves out this terminator.
  target[bytes.size()] = '\0';
  return static_cast<LRESULT>(bytes.size());
}
