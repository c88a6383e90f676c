/*
 * Runs a drop-down list that answers the combo box messages and paints its committed item in the
 * field. Dispatch takes zero-based indexes, while the position methods count from 1 and use 0 for
 * none or failure. SetCurrentPosition and the arrow keys change the selection through SelectItem,
 * which commits the item and then has SelectionChanged mark the state, repaint and fire an event.
 * The field's look depends on focus, on the enabled state and on whether the list is open, so the
 * handlers for these run the base or default processing first and invalidate afterwards.
 */
#include "DropDownList.h"

#include <algorithm>

#include "AccessibilityEvents.h"
#include "bwmisc32/MiscString.h"
#include "win/Dialog.h"
#include "win/Font.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"
#include "win/Timer.h"
#include "win/WinEvents.h"

namespace {
// Input-method characters.
constexpr UINT kDropListImeChar = 0x0286;
constexpr DWORD kDropListStockEvents = 0xFD;
constexpr UINT kDropListAddUnicodeString = 0x500;
// The timer that ends an incremental search.
constexpr UINT_PTR kDropListSearchTimer = 101;
}  // namespace

BWDropDownList10::BWDropDownList10() {
  state_ = 0;
  // Typed characters never search this list; its hot item always shows.
  View().style &= ~CBxDropListView::kSearch;
  View().SetShowHot(true);
}

// Does nothing without a window, so items and sort order can be changed before the control is
// created.
void BWDropDownList10::InvalidateControl() {
  if (HWND hwnd = GetSafeHwnd()) ::InvalidateRect(hwnd, nullptr, TRUE);
}

// ---- items ----

void BWDropDownList10::ResetContent() {
  if (View().Count() > 0) {
    View().Clear();
    minListWidth_ = 0;
  }
  InvalidateControl();
}

int BWDropDownList10::InsertText(LPCWSTR text, int position) {
  if (!text) return 0;
  // Position 3 becomes index 2; any position below 1 becomes -1, the index CB_ADDSTRING also
  // passes.
  const int at = AddListItem(text, position >= 1 ? position - 1 : -1);
  return at < 0 ? 0 : at + 1;
}

int BWDropDownList10::SetCurrentPosition(int n) {
  CBxDropListView& view = View();
  // Position 0 is accepted in a filled list and stands for index -1, no item. An empty list
  // refuses every position, and the 0 returned then looks the same as a successful 0.
  if (n < 0 || n > view.Count() || view.Count() == 0) return 0;
  // Read before the list's index moves, so that the comparison below is with the item committed
  // until now.
  CbxDropListTextItem* current = GetCommittedItem();
  ListWindow().SetCurrentIndex(n - 1);
  CbxDropListTextItem* item = view.ItemAt(n - 1);
  if (item != current) SelectItem(current, item);
  InvalidateControl();
  return n;
}

void BWDropDownList10::DeleteItem(int position) {
  if (position < 1 || position > Count()) return;
  RemoveListItem(position - 1);
}

void BWDropDownList10::Reset() { ResetContent(); }

CString BWDropDownList10::ItemText(int position) const {
  if (position < 1 || position > Count()) return CString(u"");
  const CbxDropListTextItem* item = View().ItemAt(position - 1);
  return CString(item ? item->TextOrEmpty().c_str() : u"");
}

std::u16string BWDropDownList10::FieldValue() const {
  const CbxDropListTextItem* current = GetCommittedItem();
  return current ? current->TextOrEmpty() : std::u16string();
}

// Unlike the position methods this one works with zero-based indexes and gives -1 for no match,
// which is also CB_ERR, so Dispatch can return it unchanged.
int BWDropDownList10::Find(LPCSTR text, int start, bool exact) const {
  const auto wanted = BxComboTextFromMultiByte(text);
  const CBxDropListView& view = View();
  const int count = view.Count();
  if (!wanted || count == 0) return -1;
  // From the item after start round to start; a start outside the list
  // tries every item from the first.
  const int first = start >= -1 && start < count ? start + 1 : 0;
  for (int k = 0; k < count; ++k) {
    // The remainder wraps the search. With 5 items and start 3 the order is 4, 0, 1, 2, 3, so the
    // start item itself comes last; with start 4, first is 5 and wraps to 0.
    const int i = (first + k) % count;
    const std::u16string& have = view.ItemAt(i)->TextOrEmpty();
    // The inexact form is a case-sensitive prefix test, and an empty search text therefore matches
    // the first item tried.
    const bool match =
        exact ? MiscStrCmpW2(have.c_str(), wanted->c_str()) == 0 : have.find(*wanted) == 0;
    if (match) return i;
  }
  return -1;
}

// ---- the base's operations ----

void BWDropDownList10::CloseList(int commit, int fromList) {
  CBxDropDownCtrl::CloseList(commit, fromList);
  InvalidateControl();
}

void BWDropDownList10::OpenList() {
  CBxDropDownCtrl::OpenList();
  InvalidateControl();
}

LRESULT BWDropDownList10::GetDlgCodeAnswer() {
  // The constructor clears kSearch, so characters are claimed from the dialog only if that bit has
  // been set again and the list is open.
  if (IsOpen() && (View().style & CBxDropListView::kSearch))
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
  return DLGC_WANTARROWS;
}

int BWDropDownList10::ListHeight() {
  const int line = View().LineHeight();
  if (line < 0) return 0;
  // At least one line is kept for an empty list, and a drop-line setting below 1 counts as 1. With
  // 20 items, 8 drop lines and a line height of 14 the lines take 112, plus the two margins.
  const int n = std::clamp(View().Count(), 1, std::max(1, GetDropLines()));
  return ListMargin3() + ListMargin4() + line * n;
}

void BWDropDownList10::BeforeOpen() { StockPart().FireEvent(2, PTS_NONE); }

void BWDropDownList10::OnClosing(int commit) {
  const CBxDropListView& view = View();
  // The event carries a position counted from 1; 0 tells the container that the list is empty or
  // nothing is committed.
  const int index = view.Count() > 0 ? view.IndexOf(GetCommittedItem()) + 1 : 0;
  StockPart().FireEvent(5, PTS_I4 PTS_BOOL, static_cast<LONG>(index), commit ? TRUE : FALSE);
}

void BWDropDownList10::SelectItem(CbxDropListTextItem* current, CbxDropListTextItem* newItem) {
  // Committed before the change is announced, so an event handler that reads the field value gets
  // the new item.
  SetCommittedItem(newItem);
  SelectionChanged(View().IndexOf(current), View().IndexOf(newItem));
}

void BWDropDownList10::SelectionChanged(int oldIndex, int newIndex) {
  if (oldIndex == newIndex) return;
  state_ |= kChanged;
  InvalidateControl();
  // Indexes go out as positions: a move from index 2 to 4 is reported as 3 and 5, and -1 for no
  // item as 0.
  StockPart().FireEvent(6, PTS_I4 PTS_I4, static_cast<LONG>(oldIndex + 1),
                        static_cast<LONG>(newIndex + 1));
}

void BWDropDownList10::SetSortOrder(int order) {
  if (order < 0 || order > 2 || order == View().SortOrder()) return;
  View().Sort(order);
  // Accessibility clients are told of the new order only if there is a list window to name and
  // there are items to reorder.
  if (GetSafeHwnd() && View().Count() > 0) {
    RaiseWinEvent(EVENT_OBJECT_REORDER, ListWindow().GetSafeHwnd(), OBJID_CLIENT, 0);
  }
  InvalidateControl();
}

void BWDropDownList10::DoPropExchange(CPropExchange* px) {
  if (!StockPart().ExchangeVersionAndStock(px)) return;
  LONG sorted = View().SortOrder();
  BOOL ambient = TRUE;
  PX_Long(px, u"Sorted", sorted, 0);
  PX_Bool(px, u"Ambient", ambient, TRUE);
  // Loading goes through SetSortOrder, so a stored value outside 0 to 2 is ignored and the present
  // order stays.
  if (px->IsLoading()) SetSortOrder(static_cast<int>(sorted));
}

// ---- messages ----

void BWDropDownList10::SetUpWindow() {
  CBxDropDownCtrl::SetUpWindow();
  HWND parent = ::GetParent(m_hWnd);
  // WM_GETFONT answers null when the parent uses the system font, and that null is handed on as it
  // is.
  if (parent) View().SetFont(reinterpret_cast<HFONT>(::SendMessageW(parent, WM_GETFONT, 0, 0)));
  UpdateButtonColours();
  StockPart().SetEventMask(kDropListStockEvents);
}

LRESULT BWDropDownList10::OnKeyDown(WPARAM wParam, LPARAM lParam) {
  CBxDropListView& view = View();
  const UINT key = static_cast<UINT>(wParam);
  if (IsOpen() &&
      (key == VK_PRIOR || key == VK_NEXT || key == VK_UP || key == VK_DOWN || key == VK_F4)) {
    // While the hot item is not shown, the first of these keys only selects it and makes it
    // visible; the base, which handles the key otherwise, is not called.
    if (!view.ShowHot()) {
      SelectItem(nullptr, view.Hot());
      view.SetShowHot(true);
      return DefaultProcessing(WM_KEYDOWN, wParam, lParam);
    }
  } else if (!IsOpen() && view.Count() > 0 && (key == VK_LEFT || key == VK_RIGHT)) {
    CbxDropListTextItem* current = GetCommittedItem();
    const int at = view.IndexOf(current);
    // Moves one item and stops at the ends. With nothing committed, right takes the first item and
    // left leaves the selection empty, since target is then null.
    CbxDropListTextItem* target = key == VK_LEFT ? (at > 0 ? view.ItemAt(at - 1) : current)
                                                 : (at < 0                  ? view.ItemAt(0)
                                                    : at + 1 < view.Count() ? view.ItemAt(at + 1)
                                                                            : current);
    if (target && target != current) {
      view.SetFocusItem(view.Hot(), target, false);
      SelectItem(current, target);
    }
    InvalidateControl();
    return DefaultProcessing(WM_KEYDOWN, wParam, lParam);
  }
  return CBxDropDownCtrl::OnKeyDown(wParam, lParam);
}

LRESULT BWDropDownList10::OnSetFocus(WPARAM wParam, LPARAM lParam) {
  // GetFocus decides the field's colours and focus frame, so a repaint is due on gaining the focus
  // and again on losing it.
  const LRESULT result = CBxDropDownCtrl::OnSetFocus(wParam, lParam);
  InvalidateControl();
  return result;
}

LRESULT BWDropDownList10::OnKillFocus(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CBxDropDownCtrl::OnKillFocus(wParam, lParam);
  InvalidateControl();
  return result;
}

LRESULT BWDropDownList10::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  CBxDropListView& view = View();
  const int count = view.Count();
  // Going through the signed type keeps a wParam of -1 negative, which the range checks below rely
  // on.
  const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
  switch (message) {
    case CB_ADDSTRING: {
      const auto text = BxComboTextFromMultiByte(reinterpret_cast<LPCSTR>(lParam));
      return text ? AddListItem(text->c_str(), -1) : CB_ERR;
    }
    case kDropListAddUnicodeString:
      return lParam ? AddListItem(reinterpret_cast<LPCWSTR>(lParam), -1) : CB_ERR;
    case CB_INSERTSTRING: {
      if (index < -1) return CB_ERR;
      const auto text = BxComboTextFromMultiByte(reinterpret_cast<LPCSTR>(lParam));
      return text ? AddListItem(text->c_str(), index) : CB_ERR;
    }
    case CB_DELETESTRING:
      if (index < 0 || index >= count) return CB_ERR;
      RemoveListItem(index);
      // Asked afresh, because count was taken before the removal.
      return view.Count();
    case CB_RESETCONTENT:
      ResetContent();
      return 0;
    case CB_GETCOUNT:
      return count;
    case CB_GETCURSEL:
      return count > 0 ? ListWindow().GetCurrentIndex() : CB_ERR;
    case CB_SETCURSEL:
      if (index < -1 || index >= count) return CB_ERR;
      // Index -1 passes as position 0 and comes back as -1, so clearing the selection returns the
      // same value as CB_ERR.
      return SetCurrentPosition(index + 1) - 1;
    case CB_GETLBTEXT:
      return index >= 0 && index < count ? BxComboCopyItemText(view.ItemAt(index), lParam) : CB_ERR;
    case CB_GETLBTEXTLEN:
      return index >= 0 && index < count ? BxComboItemTextLength(view.ItemAt(index)) : CB_ERR;
    case CB_FINDSTRING:
      return Find(reinterpret_cast<LPCSTR>(lParam), index, false);
    case CB_FINDSTRINGEXACT:
      return Find(reinterpret_cast<LPCSTR>(lParam), index, true);
    case CB_SELECTSTRING: {
      const int found = Find(reinterpret_cast<LPCSTR>(lParam), index, false);
      if (found >= 0) SetCurrentPosition(found + 1);
      return found;
    }
    case CB_GETITEMHEIGHT:
      if (index == 0) return view.LineHeight();
      // As in a standard combo box, -1 asks for the height of the selection field and 0 for that
      // of a list line.
      if (index == -1) {
        const RECT text = FieldTextRect();
        return text.bottom - text.top + 1;
      }
      return CB_ERR;
    case CB_GETTOPINDEX:
      return count > 0 ? view.IndexOf(GetCommittedItem()) : CB_ERR;
    case CB_SETTOPINDEX:
      if (index < 0 || index >= count) return CB_ERR;
      SetCommittedItem(view.ItemAt(index));
      return 0;
    case WM_CHAR:
    case kDropListImeChar:
      // Typed characters do not search this list.
      if (message == kDropListImeChar) {
        InvalidateControl();
        return 1;
      }
      return DefaultProcessing(message, wParam, lParam);
    case WM_TIMER:
      if (wParam == kDropListSearchTimer) {
        // A window timer repeats until it is killed, so ending the search takes both steps.
        View().ClearSearchText();
        ::KillTimer(m_hWnd, kDropListSearchTimer);
        return 0;
      }
      View().OnTimer(wParam);
      return DefaultProcessing(message, wParam, lParam);
    case WM_ENABLE: {
      const LRESULT result = DefaultProcessing(message, wParam, lParam);
      InvalidateControl();
      return result;
    }
    default:
      return CBxDropDownCtrl::Dispatch(message, wParam, lParam);
  }
}

// ---- painting ----

COLORREF BWDropDownList10::FieldBackground() const {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd || !::IsWindowEnabled(hwnd)) return GetSysColor(COLOR_BTNFACE);
  // The highlight belongs to the closed field only; with the list open, the field keeps the plain
  // window colours even when it has the focus.
  if (::GetFocus() == hwnd && !IsOpen()) return GetSysColor(COLOR_HIGHLIGHT);
  return GetSysColor(COLOR_WINDOW);
}

COLORREF BWDropDownList10::FieldTextColour() const {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd || !::IsWindowEnabled(hwnd)) return GetSysColor(COLOR_GRAYTEXT);
  if (::GetFocus() == hwnd && GetCommittedItem() && !IsOpen()) {
    return GetSysColor(COLOR_HIGHLIGHTTEXT);
  }
  return GetSysColor(COLOR_WINDOWTEXT);
}

RECT BWDropDownList10::FieldTextRect() const {
  RECT client{};
  if (HWND hwnd = GetSafeHwnd()) ::GetClientRect(hwnd, &client);
  RECT area{client.left + ItemAreaLeftInset(), client.top + ItemAreaTopInset(),
            client.right - ItemAreaRightInset(), client.bottom - ItemAreaBottomInset()};
  // Keeps a scroll bar's width plus 3 pixels free on the right. With a right edge of 118 after the
  // inset and a 17-pixel scroll bar, the text ends at 98; in a very narrow control the area
  // shrinks to zero width instead of turning inside out.
  area.right -= GetSystemMetrics(SM_CXVSCROLL) + 1 + 2;
  if (area.right < area.left) area.right = area.left;
  return area;
}

void BWDropDownList10::Paint(HDC dc, const RECT& rect, UINT flags) {
  HWND hwnd = GetSafeHwnd();
  RECT client{};
  ::GetClientRect(hwnd, &client);
  HBRUSH back = CreateSolidBrush(FieldBackground());
  // The whole client area is filled before the base paints, since a later fill would cover what
  // the base draws.
  FillRect(dc, &client, back);
  DeleteObject(back);
  CBxDropDownCtrl::Paint(dc, rect, flags);
  const RECT text = FieldTextRect();
  const bool focusLook = !IsOpen() && ::GetFocus() == hwnd;
  if (CbxDropListTextItem* current = GetCommittedItem()) {
    ListWindow().EnsureTextFont();
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, text.left, text.top, text.right, text.bottom);
    View().DrawItemText(dc, current, text, FieldTextColour(), FieldBackground());
    // Lifts the clip to the text area; the frame below lies one pixel outside it and would
    // otherwise be cut off.
    RestoreDC(dc, saved);
    if (focusLook) {
      RECT outside = text;
      InflateRect(&outside, 1, 1);
      FrameRect(dc, &outside, GetSysColorBrush(COLOR_WINDOW));
    }
  }
  // DrawFocusRect inverts by XOR, so it comes last and once per pass: a second call on the same
  // rectangle would erase it.
  if (focusLook) DrawFocusRect(dc, &text);
}
