// The standard list box and combo box: one list of items (text and data
// word) behind each, answering the LB_ messages and their CB_ twins.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Atoms.h"
#include "StandardControls.h"
#include "win/Dialog.h"
#include "win/Font.h"
#include "win/FrameControls.h"
#include "win/Gdi.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Paint.h"
#include "win/ScrollBar.h"
#include "win/SystemInfo.h"

namespace win::detail {

namespace list_box {

// Like the controls of the 16-bit era, a list holds at most this many items.
constexpr size_t kMaxListItems = 32767;

// A multi-column list's widest column: with the most items a list holds,
// the layout's products stay within an int.
constexpr WPARAM kMaxColumnWidth = 32767;

// The frame between a drop-down combo box's edge and its field item.
constexpr int kFieldFrame = 3;

struct ListItem {
  std::u16string text;
  LPARAM data = 0;
  bool selected = false;  // the mark of a list of extended selection
};

// In a list of extended selection (LBS_EXTENDEDSEL) any number of items
// carry their own selection mark; `selection` is then the caret, the item
// with the focus, and `anchor` the item a Shift range starts from.
struct ListState {
  std::vector<ListItem> items;
  int selection = -1;
  int anchor = -1;
  bool extended = false;  // a list box made with LBS_EXTENDEDSEL
  bool pressed = false;   // the left button went down in the list and is held
  HFONT font = nullptr;
  int itemHeight = 16;
  int columnWidth = 100;  // of a multi-column list
  bool dropped = false;   // a combo box's list is shown
  int top = 0;            // the first item shown of a one-column list
  // Made with WS_VSCROLL: the bar follows the first item shown. A
  // multi-column list made with WS_HSCROLL scrolls by columns instead, top
  // then being the first item of the first column shown.
  bool verticalBar = false;
  bool horizontalBar = false;
  // A drop-down combo box's field item height, the height its field and
  // open list take together, and its open list's window.
  int fieldHeight = 16;
  int dropHeight = 0;
  int dropWidth = 0;  // the open list's least width (CB_SETDROPPEDWIDTH)
  HWND dropList = nullptr;
};

ListState* StateOf(HWND hwnd) { return reinterpret_cast<ListState*>(GetWindowLongPtrW(hwnd, 0)); }

std::u16string TextOf(LPARAM lParam) {
  const auto* text = reinterpret_cast<LPCWSTR>(lParam);
  return text ? std::u16string(text) : std::u16string();
}

// The index a message names: wParam as a signed int.
int IndexOf(WPARAM wParam) { return static_cast<int>(static_cast<LONG>(wParam)); }

bool Valid(const ListState& s, int index) {
  return index >= 0 && static_cast<size_t>(index) < s.items.size();
}

bool IsSelected(const ListState& s, int index) {
  if (!Valid(s, index)) return false;
  return s.extended ? s.items[index].selected : index == s.selection;
}

// LB_SETSEL: the mark of one item, or of every item for index -1.
LRESULT SetSelectionMark(HWND hwnd, ListState& s, bool selected, int index) {
  if (!s.extended) return LB_ERR;
  if (index == -1) {
    for (ListItem& item : s.items) item.selected = selected;
  } else if (Valid(s, index)) {
    s.items[index].selected = selected;
  } else {
    return LB_ERR;
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  return LB_OKAY;
}

// LB_GETSELITEMS: the indices of the marked items in order, at most room
// of them.
LRESULT CopySelectedItems(HWND hwnd, const ListState& s, WPARAM room, LPARAM buffer) {
  auto* out = reinterpret_cast<int*>(buffer);
  if (!s.extended || !out) return LB_ERR;
  LRESULT count = 0;
  for (size_t i = 0; i < s.items.size() && static_cast<WPARAM>(count) < room; ++i) {
    if (s.items[i].selected) out[count++] = static_cast<int>(i);
  }
  return count;
}

LRESULT Insert(HWND hwnd, ListState& s, int index, LPARAM text) {
  if (index == -1) index = static_cast<int>(s.items.size());
  if (index < 0 || static_cast<size_t>(index) > s.items.size()) return LB_ERR;
  if (s.items.size() >= kMaxListItems) return LB_ERRSPACE;
  s.items.insert(s.items.begin() + index, ListItem{TextOf(text), 0});
  if (s.selection >= index) ++s.selection;
  if (s.anchor >= index) ++s.anchor;
  InvalidateRect(hwnd, nullptr, TRUE);
  return index;
}

LRESULT Delete(HWND hwnd, ListState& s, int index) {
  if (!Valid(s, index)) return LB_ERR;
  s.items.erase(s.items.begin() + index);
  if (s.selection == index) s.selection = -1;
  if (s.selection > index) --s.selection;
  // A Shift run starts from the anchor's item, or from the clicked one
  // when that item went.
  if (s.anchor == index) s.anchor = -1;
  if (s.anchor > index) --s.anchor;
  InvalidateRect(hwnd, nullptr, TRUE);
  return static_cast<LRESULT>(s.items.size());
}

// The first item after start (wrapping round) whose text begins with, or
// (exact) equals, the text without regard to case.
LRESULT Find(const ListState& s, int start, LPARAM text, bool exact) {
  const size_t count = s.items.size();
  if (count == 0) return LB_ERR;
  const std::u16string key = FoldAtomName(TextOf(text));
  const size_t first = start < 0 || static_cast<size_t>(start) >= count ? 0 : start + 1;
  for (size_t step = 0; step < count; ++step) {
    const size_t i = (first + step) % count;
    const std::u16string item = FoldAtomName(s.items[i].text);
    const bool match = exact ? item == key : item.compare(0, key.size(), key) == 0;
    if (match) return static_cast<LRESULT>(i);
  }
  return LB_ERR;
}

// Selects the first item after start whose text begins with the text; the
// selection stays when none does.
LRESULT SelectString(HWND hwnd, ListState& s, int start, LPARAM text) {
  const LRESULT found = Find(s, start, text, false);
  if (found < 0) return LB_ERR;
  s.selection = static_cast<int>(found);
  InvalidateRect(hwnd, nullptr, TRUE);
  return found;
}

LRESULT CopyText(const ListState& s, int index, LPARAM buffer) {
  if (!Valid(s, index)) return LB_ERR;
  const std::u16string& text = s.items[index].text;
  if (auto* out = reinterpret_cast<LPWSTR>(buffer)) {
    text.copy(out, text.size());
    out[text.size()] = 0;
  }
  return static_cast<LRESULT>(text.size());
}

// The list box's handling of one LB_ message; handled false for others.
LRESULT ListMessage(HWND hwnd, ListState& s, UINT message, WPARAM wParam, LPARAM lParam,
                    bool* handled) {
  *handled = true;
  const int index = IndexOf(wParam);
  switch (message) {
    case LB_ADDSTRING:
      return Insert(hwnd, s, -1, lParam);
    case LB_INSERTSTRING:
      return Insert(hwnd, s, index, lParam);
    case LB_DELETESTRING:
      return Delete(hwnd, s, index);
    case LB_RESETCONTENT:
      s.items.clear();
      s.selection = -1;
      s.anchor = -1;
      InvalidateRect(hwnd, nullptr, TRUE);
      return LB_OKAY;
    case LB_GETCOUNT:
      return static_cast<LRESULT>(s.items.size());
    case LB_GETTEXT:
      return CopyText(s, index, lParam);
    case LB_GETTEXTLEN:
      return Valid(s, index) ? static_cast<LRESULT>(s.items[index].text.size()) : LB_ERR;
    case LB_FINDSTRING:
      return Find(s, index, lParam, false);
    case LB_FINDSTRINGEXACT:
      return Find(s, index, lParam, true);
    case LB_SELECTSTRING:
      return SelectString(hwnd, s, index, lParam);
    case LB_GETITEMDATA:
      return Valid(s, index) ? s.items[index].data : LB_ERR;
    case LB_SETITEMDATA:
      if (!Valid(s, index)) return LB_ERR;
      s.items[index].data = lParam;
      return LB_OKAY;
    case LB_SETCURSEL:
      s.selection = Valid(s, index) ? index : -1;
      InvalidateRect(hwnd, nullptr, TRUE);
      return Valid(s, index) ? index : LB_ERR;
    case LB_GETCURSEL:
      return s.selection;
    case LB_SETSEL:
      return SetSelectionMark(hwnd, s, wParam != 0, static_cast<int>(static_cast<LONG>(lParam)));
    case LB_GETSEL:
      return Valid(s, index) ? (IsSelected(s, index) ? 1 : 0) : LB_ERR;
    case LB_GETSELCOUNT:
      if (!s.extended) return LB_ERR;
      return std::count_if(s.items.begin(), s.items.end(),
                           [](const ListItem& item) { return item.selected; });
    case LB_GETSELITEMS:
      return CopySelectedItems(hwnd, s, wParam, lParam);
    case LB_SETCARETINDEX:
      if (!s.extended || !Valid(s, index)) return LB_ERR;
      s.selection = index;
      InvalidateRect(hwnd, nullptr, TRUE);
      return LB_OKAY;
    case LB_GETCARETINDEX:
      return s.selection;
    case LB_SETITEMHEIGHT: {
      const auto height = static_cast<LONG>(lParam);
      if (height < 1 || height > 255) return LB_ERR;
      s.itemHeight = static_cast<int>(height);
      InvalidateRect(hwnd, nullptr, TRUE);
      return LB_OKAY;
    }
    case LB_GETITEMHEIGHT:
      return s.itemHeight;
    case WM_SETFONT:
      s.font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s.font);
    default:
      *handled = false;
      return 0;
  }
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }

bool MultiColumn(HWND hwnd) { return (StyleOf(hwnd) & LBS_MULTICOLUMN) != 0; }

// Tells the parent of a change the user made (WM_COMMAND with the code).
void Notify(HWND hwnd, WORD code) {
  SendMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), code),
               reinterpret_cast<LPARAM>(hwnd));
}

// In a list of extended selection the user's choice of one item (a plain
// click, a key) leaves it the only one marked, the caret and the anchor.
void SelectOnly(HWND hwnd, ListState& s, int index) {
  if (!Valid(s, index)) return;
  for (ListItem& item : s.items) item.selected = false;
  s.items[index].selected = true;
  s.selection = index;
  s.anchor = index;
  InvalidateRect(hwnd, nullptr, TRUE);
  if (StyleOf(hwnd) & LBS_NOTIFY) Notify(hwnd, LBN_SELCHANGE);
}

// A click with Ctrl turns the item's mark over; with Shift the items from
// the anchor to it are marked (the others cleared first unless Ctrl is
// held too). The item becomes the caret; Ctrl alone also moves the anchor.
void ExtendSelection(HWND hwnd, ListState& s, int index, WPARAM keys) {
  if (!Valid(s, index)) return;
  if (keys & MK_SHIFT) {
    if (!(keys & MK_CONTROL)) {
      for (ListItem& item : s.items) item.selected = false;
    }
    const int from = Valid(s, s.anchor) ? s.anchor : index;
    for (int i = std::min(from, index); i <= std::max(from, index); ++i) s.items[i].selected = true;
  } else {
    s.items[index].selected = !s.items[index].selected;
    s.anchor = index;
  }
  s.selection = index;
  InvalidateRect(hwnd, nullptr, TRUE);
  if (StyleOf(hwnd) & LBS_NOTIFY) Notify(hwnd, LBN_SELCHANGE);
}

// Whether exactly the items from the anchor to index are marked, with the
// caret on index: a drag that has nothing to change tells nobody.
bool MarksRun(const ListState& s, int index) {
  if (s.selection != index) return false;
  const int from = Valid(s, s.anchor) ? s.anchor : index;
  for (int i = 0; i < static_cast<int>(s.items.size()); ++i) {
    const bool inRun = i >= std::min(from, index) && i <= std::max(from, index);
    if (s.items[i].selected != inRun) return false;
  }
  return true;
}

// The user chose an item: it becomes the selection, and the parent of a
// notifying list (every combo box) hears of a change.
void UserSelect(HWND hwnd, ListState& s, int index, bool combo) {
  if (!combo && s.extended) {
    SelectOnly(hwnd, s, index);
    return;
  }
  if (!Valid(s, index) || index == s.selection) return;
  s.selection = index;
  InvalidateRect(hwnd, nullptr, TRUE);
  if (s.dropList) InvalidateRect(s.dropList, nullptr, TRUE);
  if (combo) {
    SetWindowTextW(hwnd, s.items[index].text.c_str());
    Notify(hwnd, CBN_SELCHANGE);
  } else if (StyleOf(hwnd) & LBS_NOTIFY) {
    Notify(hwnd, LBN_SELCHANGE);
  }
}

// --- Scrolling of a one-column list: the first item shown (LB_SETTOPINDEX,
// the vertical bar) and the keys that keep the selection in sight.

// Items a column of a multi-column list holds, or lines a one-column list
// shows whole: as many whole rows as the list is high, at least one.
int RowsPerColumn(HWND hwnd, const ListState& s) {
  RECT client{};
  GetClientRect(hwnd, &client);
  return std::max(1, static_cast<int>(client.bottom - client.top) / s.itemHeight);
}

// Columns a multi-column list holds, and those its width shows whole (at
// least one).
int ColumnCount(HWND hwnd, const ListState& s) {
  const int rows = RowsPerColumn(hwnd, s);
  return (static_cast<int>(s.items.size()) + rows - 1) / rows;
}

int ColumnsShown(HWND hwnd, const ListState& s) {
  RECT client{};
  GetClientRect(hwnd, &client);
  return std::max(1, static_cast<int>(client.right - client.left) / s.columnWidth);
}

// The list scrolls no further than its last item on its last whole line, a
// multi-column list than its last column in the last place.
int LastTop(HWND hwnd, const ListState& s) {
  if (MultiColumn(hwnd)) {
    return std::max(0, ColumnCount(hwnd, s) - ColumnsShown(hwnd, s)) * RowsPerColumn(hwnd, s);
  }
  return std::max(0, static_cast<int>(s.items.size()) - RowsPerColumn(hwnd, s));
}

// A multi-column list's bar counts columns. With LBS_DISABLENOSCROLL it
// stays shown while all columns fit, disabled.
void ShowColumnScrollState(HWND hwnd, const ListState& s) {
  const bool keep = (GetWindowLongW(hwnd, GWL_STYLE) & LBS_DISABLENOSCROLL) != 0;
  const int columns = ColumnCount(hwnd, s);
  const int shown = ColumnsShown(hwnd, s);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | (keep ? SIF_DISABLENOSCROLL : 0);
  info.nMax = std::max(0, columns - 1);
  info.nPage = static_cast<UINT>(shown);
  info.nPos = s.top / RowsPerColumn(hwnd, s);
  SetScrollInfo(hwnd, SB_HORZ, &info, TRUE);
  if (keep) EnableScrollBar(hwnd, SB_HORZ, columns > shown ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
}

void ShowScrollState(HWND hwnd, const ListState& s) {
  if (s.horizontalBar) {
    ShowColumnScrollState(hwnd, s);
    return;
  }
  if (!s.verticalBar) return;
  const int count = static_cast<int>(s.items.size());
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMax = std::max(0, count - 1);
  info.nPage = static_cast<UINT>(RowsPerColumn(hwnd, s));
  info.nPos = s.top;
  SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

void ScrollTo(HWND hwnd, ListState& s, int top) {
  // A multi-column list shows whole columns from the first.
  if (MultiColumn(hwnd)) top -= top % RowsPerColumn(hwnd, s);
  top = std::clamp(top, 0, LastTop(hwnd, s));
  if (top != s.top) {
    s.top = top;
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  ShowScrollState(hwnd, s);
}

// Scrolls the least that brings the item's whole line (or column) into
// sight.
void ShowItem(HWND hwnd, ListState& s, int index) {
  if (!Valid(s, index)) return;
  const int rows = RowsPerColumn(hwnd, s);
  if (MultiColumn(hwnd)) {
    const int column = index / rows;
    const int first = s.top / rows;
    const int shown = ColumnsShown(hwnd, s);
    if (column < first) {
      ScrollTo(hwnd, s, column * rows);
    } else if (column >= first + shown) {
      ScrollTo(hwnd, s, (column - shown + 1) * rows);
    }
    return;
  }
  if (index < s.top) {
    ScrollTo(hwnd, s, index);
  } else if (index >= s.top + rows) {
    ScrollTo(hwnd, s, index - rows + 1);
  }
}

// A multi-column list's bar moves by columns.
LRESULT OnHScroll(HWND hwnd, ListState& s, WPARAM wParam) {
  if (!MultiColumn(hwnd)) return 0;
  const int rows = RowsPerColumn(hwnd, s);
  const int page = ColumnsShown(hwnd, s) * rows;
  switch (LOWORD(wParam)) {
    case SB_LINELEFT:
      ScrollTo(hwnd, s, s.top - rows);
      break;
    case SB_LINERIGHT:
      ScrollTo(hwnd, s, s.top + rows);
      break;
    case SB_PAGELEFT:
      ScrollTo(hwnd, s, s.top - page);
      break;
    case SB_PAGERIGHT:
      ScrollTo(hwnd, s, s.top + page);
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      ScrollTo(hwnd, s, static_cast<SHORT>(HIWORD(wParam)) * rows);
      break;
    case SB_LEFT:
      ScrollTo(hwnd, s, 0);
      break;
    case SB_RIGHT:
      ScrollTo(hwnd, s, LastTop(hwnd, s));
      break;
    default:
      break;
  }
  return 0;
}

LRESULT OnVScroll(HWND hwnd, ListState& s, WPARAM wParam) {
  const int rows = RowsPerColumn(hwnd, s);
  switch (LOWORD(wParam)) {
    case SB_LINEUP:
      ScrollTo(hwnd, s, s.top - 1);
      break;
    case SB_LINEDOWN:
      ScrollTo(hwnd, s, s.top + 1);
      break;
    case SB_PAGEUP:
      ScrollTo(hwnd, s, s.top - rows);
      break;
    case SB_PAGEDOWN:
      ScrollTo(hwnd, s, s.top + rows);
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      ScrollTo(hwnd, s, static_cast<SHORT>(HIWORD(wParam)));
      break;
    case SB_TOP:
      ScrollTo(hwnd, s, 0);
      break;
    case SB_BOTTOM:
      ScrollTo(hwnd, s, LastTop(hwnd, s));
      break;
    default:
      break;
  }
  return 0;
}

// The list's keys: up and down by one item, Home and End to the first and
// the last, Page Up and Page Down by a page less one line. A list without a selection starts from
// its first item.
bool ListKey(HWND hwnd, ListState& s, WPARAM key, bool combo) {
  const int last = static_cast<int>(s.items.size()) - 1;
  if (last < 0) return key == VK_UP || key == VK_DOWN || key == VK_HOME || key == VK_END;
  int target = s.selection;
  switch (key) {
    case VK_UP:
      target = s.selection < 0 ? 0 : std::max(0, s.selection - 1);
      break;
    case VK_DOWN:
      target = s.selection < 0 ? 0 : std::min(last, s.selection + 1);
      break;
    case VK_LEFT:
    case VK_RIGHT: {
      // A multi-column list moves to the neighbouring column.
      if (combo || !MultiColumn(hwnd)) return false;
      const int rows = RowsPerColumn(hwnd, s);
      const int from = std::max(0, s.selection);
      target = std::clamp(key == VK_LEFT ? from - rows : from + rows, 0, last);
      if (s.selection < 0) target = 0;
      break;
    }
    case VK_HOME:
      target = 0;
      break;
    case VK_END:
      target = last;
      break;
    case VK_PRIOR:
    case VK_NEXT: {
      if (combo) return false;
      const int page = std::max(1, RowsPerColumn(hwnd, s) - 1);
      const int from = std::max(0, s.selection);
      target = std::clamp(key == VK_PRIOR ? from - page : from + page, 0, last);
      break;
    }
    default:
      return false;
  }
  UserSelect(hwnd, s, target, combo);
  if (!combo && IsWindow(hwnd)) ShowItem(hwnd, s, target);
  return true;
}

// An item's rectangle in the client area (no scrolling).
RECT ItemRect(HWND hwnd, const ListState& s, int index) {
  RECT client{};
  GetClientRect(hwnd, &client);
  if (StyleOf(hwnd) & LBS_MULTICOLUMN) {
    const int rows = RowsPerColumn(hwnd, s);
    const int left = client.left + (index / rows - s.top / rows) * s.columnWidth;
    const int top = client.top + index % rows * s.itemHeight;
    return RECT{left, top, left + s.columnWidth, top + s.itemHeight};
  }
  const int top = client.top + (index - s.top) * s.itemHeight;
  return RECT{client.left, top, client.right, top + s.itemHeight};
}

// The item under a point of the client area; -1 where none is.
int ItemAt(HWND hwnd, const ListState& s, LPARAM point) {
  const int x = GET_X_LPARAM(point);
  const int y = GET_Y_LPARAM(point);
  if (x < 0 || y < 0) return -1;
  int index = y / s.itemHeight;
  if (StyleOf(hwnd) & LBS_MULTICOLUMN) {
    const int rows = RowsPerColumn(hwnd, s);
    if (index >= rows) return -1;
    index += x / s.columnWidth * rows + s.top;
  } else {
    index += s.top;
  }
  return Valid(s, index) ? index : -1;
}

// Asks the parent to draw one item (or, with index -1, the focus mark of an
// empty list) in the rectangle.
void DrawOwnerItem(HWND hwnd, const ListState& s, HDC dc, int index, const RECT& rect, UINT type,
                   UINT extraState) {
  DRAWITEMSTRUCT item{};
  item.CtlType = type;
  item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
  item.itemID = static_cast<UINT>(index);
  item.itemAction = ODA_DRAWENTIRE;
  item.itemState = extraState;
  // A list line shows its selection; a combo's field shows the focus.
  if (type == ODT_LISTBOX && IsSelected(s, index)) item.itemState |= ODS_SELECTED;
  if (!IsWindowEnabled(hwnd)) item.itemState |= ODS_DISABLED;
  item.hwndItem = hwnd;
  item.hDC = dc;
  item.rcItem = rect;
  item.itemData = Valid(s, index) ? static_cast<ULONG_PTR>(s.items[index].data) : 0;
  SendMessageW(GetParent(hwnd), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

// A plain item: its text in the window's font, selected items in the
// highlight colours.
void DrawTextItem(HWND hwnd, const ListState& s, HDC dc, int index, const RECT& rect) {
  const bool selected = IsSelected(s, index);
  const bool enabled = IsWindowEnabled(hwnd);
  FillRect(dc, &rect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(!enabled   ? COLOR_GRAYTEXT
                               : selected ? COLOR_HIGHLIGHTTEXT
                                          : COLOR_WINDOWTEXT));
  HGDIOBJ oldFont = s.font ? SelectObject(dc, s.font) : nullptr;
  const std::u16string& text = s.items[index].text;
  TextOutW(dc, rect.left + 2, rect.top, text.c_str(), static_cast<int>(text.size()));
  if (oldFont) SelectObject(dc, oldFont);
}

// A list box paints its lines from the top, the area below them in the
// window colour.
void PaintList(HWND hwnd, const ListState& s, HDC dc) {
  RECT client{};
  GetClientRect(hwnd, &client);
  const bool ownerDrawn = (StyleOf(hwnd) & LBS_OWNERDRAWFIXED) != 0;
  const bool focused = GetFocus() == hwnd;
  const int count = static_cast<int>(s.items.size());
  // The parent may give the background its own brush.
  auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(hwnd), WM_CTLCOLORLISTBOX,
                                                     reinterpret_cast<WPARAM>(dc),
                                                     reinterpret_cast<LPARAM>(hwnd)));
  if (!IsWindow(hwnd)) return;
  FillRect(dc, &client, brush ? brush : GetSysColorBrush(COLOR_WINDOW));
  for (int i = 0; i < count; ++i) {
    const RECT line = ItemRect(hwnd, s, i);
    // Lines (or columns) scrolled away are not drawn; the items after one
    // past the last column (or line) shown lie past it too.
    if (line.bottom <= client.top || line.right <= client.left) continue;
    if (line.left >= client.right || line.top >= client.bottom) break;
    if (ownerDrawn) {
      DrawOwnerItem(hwnd, s, dc, i, line, ODT_LISTBOX, focused && i == s.selection ? ODS_FOCUS : 0);
    } else {
      DrawTextItem(hwnd, s, dc, i, line);
    }
  }
  // An empty list with the focus still shows where the focus is.
  if (count == 0 && focused && ownerDrawn) {
    DrawOwnerItem(hwnd, s, dc, -1, RECT{client.left, client.top, client.right, s.itemHeight},
                  ODT_LISTBOX, ODS_FOCUS);
  }
}

// A drop-down combo box's field is an edit field: it shows the window
// text, never an owner-drawn item.
void DrawFieldText(HWND hwnd, const ListState& s, HDC dc, const RECT& field) {
  const int length = GetWindowTextLengthW(hwnd);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  HGDIOBJ oldFont = s.font ? SelectObject(dc, s.font) : nullptr;
  TextOutW(dc, field.left + 1, field.top, text.c_str(), static_cast<int>(text.size()));
  if (oldFont) SelectObject(dc, oldFont);
}

// A combo box paints its field (the chosen item) and its drop button at
// the right, a scroll bar's width wide.
void PaintCombo(HWND hwnd, const ListState& s, HDC dc) {
  RECT client{};
  GetClientRect(hwnd, &client);
  RECT button = client;
  button.left = std::max(client.left, client.right - GetSystemMetrics(SM_CXVSCROLL));
  RECT field{client.left, client.top, button.left, client.bottom};
  FillRect(dc, &field, GetSysColorBrush(COLOR_WINDOW));
  // A drop-down combo box's field item sits inside its sunken frame.
  const int frame =
      (StyleOf(hwnd) & 0x3) == CBS_DROPDOWN || (StyleOf(hwnd) & 0x3) == CBS_DROPDOWNLIST
          ? kFieldFrame
          : 1;
  const RECT inner{field.left + frame, field.top + frame, field.right - 1, field.bottom - frame};
  const bool focused = GetFocus() == hwnd;
  if ((StyleOf(hwnd) & 0x3) == CBS_DROPDOWN) {
    DrawFieldText(hwnd, s, dc, inner);
  } else if (StyleOf(hwnd) & CBS_OWNERDRAWFIXED) {
    DrawOwnerItem(hwnd, s, dc, s.selection, inner, ODT_COMBOBOX,
                  ODS_COMBOBOXEDIT | (focused ? ODS_FOCUS | ODS_SELECTED : 0));
  } else if (Valid(s, s.selection)) {
    DrawTextItem(hwnd, s, dc, s.selection, inner);
  }
  FillRect(dc, &button, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &button, EDGE_RAISED, BF_RECT);
  // The button's arrow: a small triangle pointing down.
  const int cx = (button.left + button.right) / 2;
  const int cy = (button.top + button.bottom) / 2;
  HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(COLOR_BTNTEXT));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  const POINT arrow[] = {{cx - 4, cy - 2}, {cx + 4, cy - 2}, {cx, cy + 2}};
  Polygon(dc, arrow, 3);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  if (frame == kFieldFrame) DrawEdge(dc, &client, EDGE_SUNKEN, BF_RECT);
}

// The user's mouse, keys and painting; false for other messages.
bool UserMessage(HWND hwnd, ListState& s, UINT message, WPARAM wParam, LPARAM lParam, bool combo,
                 LRESULT* result) {
  *result = 0;
  switch (message) {
    case LB_SETCOLUMNWIDTH:
      if (combo) return false;
      if (static_cast<LONG>(wParam) < 1) {
        *result = LB_ERR;
        return true;
      }
      // Wider columns than a coordinate can reach would overflow the
      // layout's products.
      s.columnWidth = static_cast<int>(std::min<WPARAM>(wParam, kMaxColumnWidth));
      InvalidateRect(hwnd, nullptr, TRUE);
      ScrollTo(hwnd, s, s.top);
      *result = LB_OKAY;
      return true;
    case LB_GETITEMRECT:
      if (combo) return false;
      if (!Valid(s, IndexOf(wParam)) || !lParam) {
        *result = LB_ERR;
        return true;
      }
      *reinterpret_cast<RECT*>(lParam) = ItemRect(hwnd, s, IndexOf(wParam));
      *result = LB_OKAY;
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (combo) return false;
      {
        SetFocus(hwnd);
        // The hit is taken first: a parent may destroy the list when it
        // hears of the change, and with it the list's state.
        const int hit = ItemAt(hwnd, s, lParam);
        if (s.extended && (wParam & (MK_CONTROL | MK_SHIFT))) {
          ExtendSelection(hwnd, s, hit, wParam);
        } else {
          UserSelect(hwnd, s, hit, false);
        }
        if (message == WM_LBUTTONDBLCLK && hit >= 0 && IsWindow(hwnd) &&
            (StyleOf(hwnd) & LBS_NOTIFY))
          Notify(hwnd, LBN_DBLCLK);
        if (IsWindow(hwnd)) StateOf(hwnd)->pressed = true;
        return true;
      }
    case WM_MOUSEMOVE:
      // A move with the button held after a press in the list drags the
      // selection: an extended list marks the items from the anchor to the
      // one under the mouse, another list selects that one.
      if (combo) return false;
      if (!(wParam & MK_LBUTTON)) {
        s.pressed = false;
        return false;
      }
      if (s.pressed) {
        const int hit = ItemAt(hwnd, s, lParam);
        if (!Valid(s, hit)) return true;
        if (!s.extended) {
          UserSelect(hwnd, s, hit, false);
        } else if (!MarksRun(s, hit)) {
          ExtendSelection(hwnd, s, hit, MK_SHIFT);
        }
      }
      return true;
    case WM_LBUTTONUP:
      if (combo) return false;
      s.pressed = false;
      return false;
    case WM_KEYDOWN:
      // A combo box's list keys run while its list is closed; Alt+Down
      // and F4 belong to the combo itself.
      return ListKey(hwnd, s, wParam, combo);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(hwnd, nullptr, FALSE);
      // A combo box tells its parent that it got or lost the focus.
      if (combo) Notify(hwnd, message == WM_SETFOCUS ? CBN_SETFOCUS : CBN_KILLFOCUS);
      return false;
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return false;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(hwnd, &paint);
      if (dc) {
        if (combo) {
          PaintCombo(hwnd, s, dc);
        } else {
          PaintList(hwnd, s, dc);
        }
      }
      EndPaint(hwnd, &paint);
      return true;
    }
    default:
      return false;
  }
}

// --- Owner-drawn lists without texts, sorted lists and lists whose owner
// takes the keyboard (list boxes only).

// An owner-drawn list without LBS_HASSTRINGS keeps the value given for an
// item as the item's data; it holds no text.
bool HoldsDataOnly(HWND hwnd) {
  const DWORD style = StyleOf(hwnd);
  return (style & LBS_OWNERDRAWFIXED) && !(style & LBS_HASSTRINGS);
}

// Where LB_ADDSTRING puts a new item in a sorted list: before the first item
// it comes before (by text, or as the owner answers WM_COMPAREITEM), after
// the items it equals. -1 when the list went away while its owner compared.
int SortedIndex(HWND hwnd, int count, LPARAM value) {
  if (!HoldsDataOnly(hwnd)) {
    const ListState* s = StateOf(hwnd);
    const std::u16string key = FoldAtomName(TextOf(value));
    for (int i = 0; i < count; ++i) {
      if (key < FoldAtomName(s->items[i].text)) return i;
    }
    return count;
  }
  const UINT id = static_cast<UINT>(GetDlgCtrlID(hwnd));
  for (int i = 0; i < count; ++i) {
    // The owner may change the list while it compares: each item is read
    // afresh and the search ends when the list is gone.
    const ListState* s = StateOf(hwnd);
    if (!s || !Valid(*s, i)) return s ? static_cast<int>(s->items.size()) : -1;
    COMPAREITEMSTRUCT compare{ODT_LISTBOX,
                              id,
                              hwnd,
                              static_cast<UINT>(-1),
                              static_cast<ULONG_PTR>(value),
                              static_cast<UINT>(i),
                              static_cast<ULONG_PTR>(s->items[i].data),
                              0};
    const auto order = static_cast<int>(
        SendMessageW(GetParent(hwnd), WM_COMPAREITEM, id, reinterpret_cast<LPARAM>(&compare)));
    if (!IsWindow(hwnd)) return -1;
    if (order < 0) return i;
  }
  const ListState* s = StateOf(hwnd);
  return s ? static_cast<int>(s->items.size()) : -1;
}

// LB_ADDSTRING and LB_INSERTSTRING of sorted lists and lists without texts.
LRESULT AddEntry(HWND hwnd, UINT message, WPARAM wParam, LPARAM value) {
  ListState* s = StateOf(hwnd);
  int index = IndexOf(wParam);
  if (message == LB_ADDSTRING) {
    index = (StyleOf(hwnd) & LBS_SORT) ? SortedIndex(hwnd, static_cast<int>(s->items.size()), value)
                                       : -1;
    s = StateOf(hwnd);
    if (!s) return LB_ERR;
    if (index < 0) index = -1;
  }
  if (!HoldsDataOnly(hwnd)) return Insert(hwnd, *s, index, value);
  const LRESULT at = Insert(hwnd, *s, index, 0);
  if (at >= 0) s->items[static_cast<size_t>(at)].data = value;
  return at;
}

// The owner's answer to WM_VKEYTOITEM or WM_CHARTOITEM: true when the list
// does nothing more with the key.
bool OwnerTakesKey(HWND hwnd, UINT message, WPARAM key) {
  const ListState* s = StateOf(hwnd);
  const int current = std::max(0, s->selection);
  const auto answer = static_cast<int>(SendMessageW(GetParent(hwnd), message,
                                                    MAKEWPARAM(static_cast<WORD>(key), current),
                                                    reinterpret_cast<LPARAM>(hwnd)));
  if (!IsWindow(hwnd)) return true;
  if (answer == -1) return false;
  if (answer >= 0) {
    ListState* now = StateOf(hwnd);
    UserSelect(hwnd, *now, answer, false);
    if (IsWindow(hwnd)) ShowItem(hwnd, *now, answer);
  }
  return true;
}

// The list box's own handling of these messages; false for the others.
bool OwnerListMessage(HWND hwnd, ListState& s, UINT message, WPARAM wParam, LPARAM lParam,
                      LRESULT* result) {
  *result = 0;
  const DWORD style = StyleOf(hwnd);
  switch (message) {
    case WM_CREATE:
      s.verticalBar = (style & WS_VSCROLL) != 0 && !(style & LBS_MULTICOLUMN);
      s.horizontalBar = (style & WS_HSCROLL) != 0 && (style & LBS_MULTICOLUMN);
      if (style & LBS_OWNERDRAWFIXED) {
        RECT client{};
        GetClientRect(hwnd, &client);
        MEASUREITEMSTRUCT measure{ODT_LISTBOX,
                                  static_cast<UINT>(GetDlgCtrlID(hwnd)),
                                  0,
                                  static_cast<UINT>(client.right),
                                  static_cast<UINT>(s.itemHeight),
                                  0};
        SendMessageW(GetParent(hwnd), WM_MEASUREITEM, measure.CtlID,
                     reinterpret_cast<LPARAM>(&measure));
        if (ListState* now = StateOf(hwnd);
            now && measure.itemHeight >= 1 && measure.itemHeight <= 255) {
          now->itemHeight = static_cast<int>(measure.itemHeight);
        }
      }
      if (ListState* now = StateOf(hwnd)) ShowScrollState(hwnd, *now);
      return false;
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
      if (!(style & LBS_SORT) && !HoldsDataOnly(hwnd)) return false;
      *result = AddEntry(hwnd, message, wParam, lParam);
      if (ListState* now = StateOf(hwnd)) ShowScrollState(hwnd, *now);
      return true;
    case LB_SETTOPINDEX:
      if (!Valid(s, IndexOf(wParam))) {
        *result = LB_ERR;
        return true;
      }
      ScrollTo(hwnd, s, IndexOf(wParam));
      *result = LB_OKAY;
      return true;
    case LB_GETTOPINDEX:
      *result = s.top;
      return true;
    case WM_VSCROLL:
      *result = OnVScroll(hwnd, s, wParam);
      return true;
    case WM_HSCROLL:
      *result = OnHScroll(hwnd, s, wParam);
      return true;
    case WM_SIZE:
      ScrollTo(hwnd, s, s.top);
      return false;
    case WM_KEYDOWN:
      return (style & LBS_WANTKEYBOARDINPUT) && OwnerTakesKey(hwnd, WM_VKEYTOITEM, wParam);
    case WM_CHAR:
      return (style & LBS_WANTKEYBOARDINPUT) && HoldsDataOnly(hwnd) &&
             OwnerTakesKey(hwnd, WM_CHARTOITEM, wParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (style & LBS_NOTIFY) Notify(hwnd, message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
      return false;
    default:
      return false;
  }
}

// Each CB_ message and the LB_ message it stands for on the combo's list.
constexpr std::pair<UINT, UINT> kComboToList[] = {
    {CB_ADDSTRING, LB_ADDSTRING},
    {CB_INSERTSTRING, LB_INSERTSTRING},
    {CB_DELETESTRING, LB_DELETESTRING},
    {CB_RESETCONTENT, LB_RESETCONTENT},
    {CB_GETCOUNT, LB_GETCOUNT},
    {CB_GETLBTEXT, LB_GETTEXT},
    {CB_GETLBTEXTLEN, LB_GETTEXTLEN},
    {CB_FINDSTRING, LB_FINDSTRING},
    {CB_FINDSTRINGEXACT, LB_FINDSTRINGEXACT},
    {CB_GETITEMDATA, LB_GETITEMDATA},
    {CB_SETITEMDATA, LB_SETITEMDATA},
    {CB_SETCURSEL, LB_SETCURSEL},
    {CB_GETCURSEL, LB_GETCURSEL},
    {CB_SELECTSTRING, LB_SELECTSTRING},
};

// ---- the drop-down combo box and its open list ----

bool IsDropDownCombo(HWND hwnd) {
  const DWORD type = StyleOf(hwnd) & 0x3;
  return type == CBS_DROPDOWN || type == CBS_DROPDOWNLIST;
}

int FieldWindowHeight(const ListState& s) { return s.fieldHeight + 2 * kFieldFrame; }

// The lines the open list shows: what the combo's list height holds below
// the field, at least one, no more than the items.
int DropLines(const ListState& s) {
  const int room = s.dropHeight - FieldWindowHeight(s) - 2;
  const int lines = std::max(1, room / s.itemHeight);
  return std::min(lines, std::max(1, static_cast<int>(s.items.size())));
}

// The first item the open list shows: the selection stays in view.
int DropTop(const ListState& s) {
  const int lines = DropLines(s);
  return s.selection >= lines ? s.selection - lines + 1 : 0;
}

void PaintDropList(HWND list, HWND combo, const ListState& s, HDC dc) {
  RECT client{};
  GetClientRect(list, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  const bool ownerDrawn = (StyleOf(combo) & CBS_OWNERDRAWFIXED) != 0;
  const int top = DropTop(s);
  for (int row = 0; Valid(s, top + row); ++row) {
    const int index = top + row;
    const RECT line{client.left, client.top + row * s.itemHeight, client.right,
                    client.top + (row + 1) * s.itemHeight};
    if (line.top >= client.bottom) break;
    if (ownerDrawn) {
      DrawOwnerItem(combo, s, dc, index, line, ODT_COMBOBOX,
                    index == s.selection ? ODS_SELECTED | ODS_FOCUS : 0);
    } else {
      DrawTextItem(combo, s, dc, index, line);
    }
  }
}

// The open list: the items of the combo box whose handle it keeps, a click
// on one chooses it and closes the list. It never takes the activation or
// the focus, so the combo box keeps them.
LRESULT DropListMessage(HWND list, UINT message, WPARAM wParam, LPARAM lParam);

// Opens the list: the parent hears CBN_DROPDOWN first.
void DropDown(HWND hwnd) {
  ListState* s = StateOf(hwnd);
  if (!s || s->dropped) return;
  Notify(hwnd, CBN_DROPDOWN);
  // The parent may have closed or destroyed the combo box meanwhile.
  s = IsWindow(hwnd) ? StateOf(hwnd) : nullptr;
  if (!s || s->dropped) return;
  RECT box{};
  GetWindowRect(hwnd, &box);
  HWND list = CreateWindowExW(0, u"ComboLBox", u"", WS_POPUP | WS_BORDER, box.left, box.bottom,
                              std::max<int>(box.right - box.left, s->dropWidth),
                              DropLines(*s) * s->itemHeight + 2, hwnd, nullptr, nullptr, nullptr);
  // Without its list the box stays closed.
  s = IsWindow(hwnd) ? StateOf(hwnd) : nullptr;
  if (!list || !s) {
    if (list) DestroyWindow(list);
    return;
  }
  SetWindowLongPtrW(list, 0, reinterpret_cast<LONG_PTR>(hwnd));
  s->dropped = true;
  s->dropList = list;
  InvalidateRect(hwnd, nullptr, FALSE);
  if (IsWindowVisible(hwnd)) ShowWindow(list, SW_SHOWNA);
}

// Closes the list with the user's choice taken (ok) or not: the parent
// hears CBN_SELENDOK or CBN_SELENDCANCEL while the list is still open,
// whether it is open or not, then CBN_CLOSEUP when it was.
void RollUp(HWND hwnd, bool ok) {
  Notify(hwnd, ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
  ListState* s = IsWindow(hwnd) ? StateOf(hwnd) : nullptr;
  if (!s || !s->dropped) return;
  s->dropped = false;
  if (HWND list = std::exchange(s->dropList, nullptr)) DestroyWindow(list);
  InvalidateRect(hwnd, nullptr, FALSE);
  Notify(hwnd, CBN_CLOSEUP);
}

LRESULT DropListMessage(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND combo = reinterpret_cast<HWND>(GetWindowLongPtrW(list, 0));
  ListState* s = combo && IsWindow(combo) ? StateOf(combo) : nullptr;
  switch (message) {
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = BeginPaint(list, &paint);
      if (dc && s) PaintDropList(list, combo, *s, dc);
      EndPaint(list, &paint);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      if (!s || GET_Y_LPARAM(lParam) < 0) return 0;
      const int hit = DropTop(*s) + GET_Y_LPARAM(lParam) / s->itemHeight;
      if (!Valid(*s, hit)) return 0;
      UserSelect(combo, *s, hit, true);
      if (IsWindow(combo)) RollUp(combo, true);
      return 0;
    }
    default:
      return DefWindowProcW(list, message, wParam, lParam);
  }
}

// The field item heights of a drop-down combo box (CB_SETITEMHEIGHT and
// CB_GETITEMHEIGHT with -1); the window follows the field's height.
bool FieldHeightMessage(HWND hwnd, ListState& s, UINT message, WPARAM wParam, LPARAM lParam,
                        LRESULT* result) {
  const bool field = IndexOf(wParam) == -1;
  if (message == CB_GETITEMHEIGHT) {
    *result = field ? s.fieldHeight : s.itemHeight;
    return true;
  }
  if (message != CB_SETITEMHEIGHT) return false;
  const auto height = static_cast<LONG>(lParam);
  if (height < 1 || height > 255) {
    *result = CB_ERR;
    return true;
  }
  (field ? s.fieldHeight : s.itemHeight) = static_cast<int>(height);
  if (field && IsDropDownCombo(hwnd)) {
    RECT box{};
    GetWindowRect(hwnd, &box);
    SetWindowPos(hwnd, nullptr, 0, 0, box.right - box.left, std::max(s.dropHeight, 0),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  *result = CB_OKAY;
  return true;
}

// An owner-drawn combo box asks its parent for the height of its field
// (item -1), then of its list's lines (item 0).
void MeasureComboItems(HWND hwnd) {
  for (const int item : {-1, 0}) {
    const ListState* s = StateOf(hwnd);
    if (!s) return;
    RECT client{};
    GetClientRect(hwnd, &client);
    MEASUREITEMSTRUCT measure{ODT_COMBOBOX,
                              static_cast<UINT>(GetDlgCtrlID(hwnd)),
                              static_cast<UINT>(item),
                              static_cast<UINT>(client.right),
                              static_cast<UINT>(item < 0 ? s->fieldHeight : s->itemHeight),
                              0};
    SendMessageW(GetParent(hwnd), WM_MEASUREITEM, measure.CtlID,
                 reinterpret_cast<LPARAM>(&measure));
    ListState* now = IsWindow(hwnd) ? StateOf(hwnd) : nullptr;
    if (!now) return;
    if (measure.itemHeight >= 1 && measure.itemHeight <= 255) {
      (item < 0 ? now->fieldHeight : now->itemHeight) = static_cast<int>(measure.itemHeight);
    }
  }
}

// A character typed into a drop-down combo box's field: the text grows by
// it (Backspace takes the last character back; other control characters
// do nothing), the parent hears CBN_EDITUPDATE, the field is shown again,
// then CBN_EDITCHANGE. The selection follows the first item that begins
// with the text, without a notice.
void TypeIntoField(HWND hwnd, char16_t typed) {
  const int length = GetWindowTextLengthW(hwnd);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  if (typed == u'\b') {
    if (text.empty()) return;
    // A surrogate pair goes as one character.
    const bool pair = text.size() >= 2 && text.back() >= 0xDC00 && text.back() <= 0xDFFF &&
                      text[text.size() - 2] >= 0xD800 && text[text.size() - 2] <= 0xDBFF;
    text.resize(text.size() - (pair ? 2 : 1));
  } else if (typed < u' ') {
    return;
  } else {
    text += typed;
  }
  SetWindowTextW(hwnd, text.c_str());
  if (ListState* s = StateOf(hwnd)) {
    const LRESULT found =
        text.empty() ? LB_ERR : Find(*s, -1, reinterpret_cast<LPARAM>(text.c_str()), false);
    s->selection = static_cast<int>(found < 0 ? -1 : found);
    if (s->dropList) InvalidateRect(s->dropList, nullptr, TRUE);
  }
  Notify(hwnd, CBN_EDITUPDATE);
  if (!IsWindow(hwnd)) return;
  InvalidateRect(hwnd, nullptr, FALSE);
  UpdateWindow(hwnd);
  Notify(hwnd, CBN_EDITCHANGE);
}

// The combo box's own messages: its list opened and closed by message, by
// clicks on the field, F4 and Alt+Down or Alt+Up, closed by Escape, Enter
// and the loss of the focus; a drop-down combo box's window kept as high
// as its field.
bool ComboMessage(HWND hwnd, ListState& s, UINT message, WPARAM wParam, LPARAM lParam,
                  LRESULT* result) {
  *result = 0;
  if (FieldHeightMessage(hwnd, s, message, wParam, lParam, result)) return true;
  switch (message) {
    case WM_CREATE:
      if (StyleOf(hwnd) & CBS_OWNERDRAWFIXED) MeasureComboItems(hwnd);
      if (const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
          create && IsDropDownCombo(hwnd) && IsWindow(hwnd)) {
        SetWindowPos(hwnd, nullptr, 0, 0, create->cx, create->cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return false;
    case WM_WINDOWPOSCHANGING:
      if (auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
          pos && !(pos->flags & SWP_NOSIZE) && IsDropDownCombo(hwnd)) {
        s.dropHeight = pos->cy;
        pos->cy = FieldWindowHeight(s);
      }
      return false;
    case CB_SHOWDROPDOWN:
      if (wParam) {
        DropDown(hwnd);
      } else if (s.dropped) {
        RollUp(hwnd, false);
      }
      *result = TRUE;
      return true;
    case CB_GETDROPPEDSTATE:
      *result = s.dropped ? TRUE : FALSE;
      return true;
    case CB_SETDROPPEDWIDTH:
      if (static_cast<int>(wParam) < 0) {
        *result = CB_ERR;
        return true;
      }
      s.dropWidth = static_cast<int>(wParam);
      [[fallthrough]];
    case CB_GETDROPPEDWIDTH: {
      RECT box{};
      GetWindowRect(hwnd, &box);
      *result = std::max<int>(box.right - box.left, s.dropWidth);
      return true;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (GetFocus() != hwnd) SetFocus(hwnd);
      if (!IsWindow(hwnd)) return true;
      if (StateOf(hwnd)->dropped) {
        RollUp(hwnd, true);
      } else {
        DropDown(hwnd);
      }
      return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      const bool toggle = (message == WM_KEYDOWN && wParam == VK_F4) ||
                          (message == WM_SYSKEYDOWN && (wParam == VK_DOWN || wParam == VK_UP));
      if (toggle && s.dropped) {
        RollUp(hwnd, true);
      } else if (toggle) {
        DropDown(hwnd);
      } else if (s.dropped && (wParam == VK_ESCAPE || wParam == VK_RETURN)) {
        RollUp(hwnd, wParam == VK_RETURN);
      } else {
        return false;
      }
      return true;
    }
    case WM_CHAR:
      if ((StyleOf(hwnd) & 0x3) != CBS_DROPDOWN) return false;
      TypeIntoField(hwnd, static_cast<char16_t>(wParam));
      return true;
    // A field typed into keeps its characters: in a dialog they are no
    // mnemonics.
    case WM_GETDLGCODE:
      if ((StyleOf(hwnd) & 0x3) != CBS_DROPDOWN) return false;
      *result = DLGC_WANTCHARS;
      return true;
    case WM_KILLFOCUS:
      RollUp(hwnd, false);
      return false;
    case WM_DESTROY:
      if (HWND list = std::exchange(s.dropList, nullptr)) DestroyWindow(list);
      s.dropped = false;
      return false;
    default:
      return false;
  }
}

LRESULT ListControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool combo) {
  if (message == WM_NCCREATE) {
    auto* made = new ListState;
    made->extended = !combo && (StyleOf(hwnd) & LBS_EXTENDEDSEL);
    SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(made));
    // A combo box's scroll bar styles are its list's: the box has none.
    if (combo) {
      SetWindowLongW(hwnd, GWL_STYLE,
                     static_cast<LONG>(StyleOf(hwnd) & ~(WS_VSCROLL | WS_HSCROLL)));
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  ListState* state = StateOf(hwnd);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, 0, 0);
    delete state;
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  if (!state) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (LRESULT answer = 0; combo && ComboMessage(hwnd, *state, message, wParam, lParam, &answer))
    return answer;
  if (LRESULT answer = 0;
      !combo && OwnerListMessage(hwnd, *state, message, wParam, lParam, &answer))
    return answer;
  // The owner may have destroyed the list or the combo box on a
  // notification above.
  state = StateOf(hwnd);
  if (!state) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (LRESULT answer = 0; UserMessage(hwnd, *state, message, wParam, lParam, combo, &answer))
    return answer;
  UINT listMessage = combo && message != WM_SETFONT && message != WM_GETFONT ? 0 : message;
  if (combo) {
    for (const auto& [cb, lb] : kComboToList) {
      if (cb == message) listMessage = lb;
    }
  }
  bool handled = false;
  const LRESULT result = ListMessage(hwnd, *state, listMessage, wParam, lParam, &handled);
  if (!handled) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (!combo && (listMessage == LB_DELETESTRING || listMessage == LB_RESETCONTENT ||
                 listMessage == LB_SETITEMHEIGHT || listMessage == LB_ADDSTRING ||
                 listMessage == LB_INSERTSTRING)) {
    ScrollTo(hwnd, *state, state->top);
  }
  if (!combo && listMessage == LB_SETCURSEL) ShowItem(hwnd, *state, state->selection);
  // The combo box's edit field shows the chosen item.
  if (combo && (listMessage == LB_SETCURSEL || listMessage == LB_SELECTSTRING)) {
    const int chosen = state->selection;
    SetWindowTextW(hwnd, chosen >= 0 ? state->items[chosen].text.c_str() : u"");
  }
  return result;
}

}  // namespace list_box

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return list_box::ListControlProc(hwnd, message, wParam, lParam, false);
}

LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return list_box::ListControlProc(hwnd, message, wParam, lParam, true);
}

LRESULT ComboListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return list_box::DropListMessage(hwnd, message, wParam, lParam);
}

}  // namespace win::detail
