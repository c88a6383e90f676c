// The standard list-view control: items with a text, sub-item texts, an
// image, a data word and states, columns with a width, a format and an
// order, the extended styles that common controls from version 4.70 on
// keep, the report view's painting, mouse and keys, and label editing.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "StandardControls.h"
#include "win/Dialog.h"
#include "win/Font.h"
#include "win/FrameControls.h"
#include "win/Gdi.h"
#include "win/Geometry.h"
#include "win/ImageList.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Paint.h"
#include "win/ScrollBar.h"
#include "win/SystemInfo.h"

namespace win::detail {

namespace list_view {

std::atomic<bool>& ExtendedStylesSupported() {
  static std::atomic<bool> supported{true};
  return supported;
}

// The list view's column width until one is set.
constexpr int kListColumnWidth = 100;
// The longest text asked of the parent.
constexpr int kCallbackText = 260;
// LVM_SETITEMCOUNT makes room ahead for at most this many rows: the count
// is only a hint and may come from elsewhere unchecked.
constexpr size_t kMostRowsAhead = size_t{1} << 17;

struct ViewItem {
  std::u16string text;
  // Columns 1 and on; none for a text never set or set to the callback.
  std::vector<std::optional<std::u16string>> subItems;
  LPARAM data = 0;
  int image = 0;
  UINT state = 0;
  // The text (and the sub-item texts not set) and the image the parent
  // gives through LVN_GETDISPINFOW.
  bool textCallback = false;
  bool imageCallback = false;
  // The place in the small-icon view.
  POINT position{};
};

struct ViewColumn {
  std::u16string text;
  int width = 0;
  int format = LVCFMT_LEFT;
  // The sub-item number the column was given: who made it finds it by
  // that, wherever other columns moved it.
  int subItem = 0;
};

struct ViewState {
  std::vector<ViewItem> items;
  std::vector<ViewColumn> columns;
  std::vector<int> order;  // column indexes from left to right
  DWORD extendedStyle = 0;
  HFONT font = nullptr;
  mutable int textHeight = 0;  // 0: not measured for the font yet
  COLORREF background = GetSysColor(COLOR_WINDOW);
  COLORREF textColour = GetSysColor(COLOR_WINDOWTEXT);
  COLORREF textBackground = GetSysColor(COLOR_WINDOW);
  HIMAGELIST smallImages = nullptr;
  HIMAGELIST normalImages = nullptr;  // the icon view's
  HWND edit = nullptr;
  int editItem = -1;
  // The edit whose end the parent is being told of (LVM_GETEDITCONTROL
  // still answers it then).
  HWND endingEdit = nullptr;
  // The header child, shown in report view without LVS_NOCOLUMNHEADER,
  // and the heading pressed on it (-1: none) and whether it was dragged.
  HWND header = nullptr;
  int pressedHeading = -1;
  POINT headingPress{};
  bool headingDragged = false;
  // The first row shown in report view, and whether the vertical bar was
  // set for rows that did not fit (a view whose rows fit leaves it alone).
  int top = 0;
  bool barSet = false;
  // The icon grid's rows scrolled away above the client area, in pixels.
  int gridTop = 0;
  // The list view's column width and its first column shown.
  int listColumnWidth = kListColumnWidth;
  int firstColumn = 0;
  // A left press on an item that a move past the drag distance turns into
  // LVN_BEGINDRAG (-1: none).
  int pressItem = -1;
  POINT pressPoint{};
};

ViewState* StateOf(HWND hwnd) { return reinterpret_cast<ViewState*>(GetWindowLongPtrW(hwnd, 0)); }

bool ValidItem(const ViewState& s, WPARAM item) { return item < s.items.size(); }

// The widest column, as a list box's: the sums of the columns' widths, and
// the rectangles made of them, stay within an int.
constexpr int kMaxColumnWidth = 32767;

constexpr UINT kKeptStates =
    LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED | LVIS_OVERLAYMASK;

DWORD ViewType(HWND hwnd) {
  return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & LVS_TYPEMASK;
}
bool IsReport(HWND hwnd) { return ViewType(hwnd) == LVS_REPORT; }
bool IsList(HWND hwnd) { return ViewType(hwnd) == LVS_LIST; }

void Notify(HWND hwnd, UINT code) {
  NMHDR header{hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd)), code};
  if (HWND parent = GetParent(hwnd))
    SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

// ---- geometry of the report view ----

// The height of a line of the view's font, measured once a font (every
// row's layout asks for it).
int TextHeight(HWND hwnd, const ViewState& s) {
  if (s.textHeight > 0) return s.textHeight;
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = s.font ? SelectObject(dc, s.font) : nullptr;
  SIZE size{};
  GetTextExtentPoint32W(dc, u"M", 1, &size);
  if (old) SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  s.textHeight = size.cy;
  return size.cy;
}

// The icon view with its normal images lays items out in a grid.
bool IsIconGrid(HWND hwnd, const ViewState& s) {
  return ViewType(hwnd) == LVS_ICON && s.normalImages;
}

int IconWidth(const ViewState& s) {
  int cx = 0, cy = 0;
  return s.smallImages && ImageList_GetIconSize(s.smallImages, &cx, &cy) ? cx : 0;
}

// A cell of the icon grid: room for the icon and a label line under it.
constexpr int kIconCellSideSpace = 56;
constexpr int kIconCellGap = 4;

int ClientHeight(HWND hwnd) {
  RECT client{};
  GetClientRect(hwnd, &client);
  return std::max(0, static_cast<int>(client.bottom));
}

// The icon grid's cells: their size, the icon's, and how many fit across.
struct GridCells {
  int width = 0;
  int height = 0;
  int iconWidth = 0;
  int iconHeight = 0;
  int across = 1;
};

GridCells GridCellsOf(HWND hwnd, const ViewState& s) {
  GridCells cells;
  ImageList_GetIconSize(s.normalImages, &cells.iconWidth, &cells.iconHeight);
  cells.width = cells.iconWidth + kIconCellSideSpace;
  cells.height = cells.iconHeight + TextHeight(hwnd, s) + 3 * kIconCellGap;
  RECT client{};
  GetClientRect(hwnd, &client);
  cells.across = std::max(1, static_cast<int>(client.right) / std::max(1, cells.width));
  return cells;
}

// The height of all the grid's rows.
int GridHeight(HWND hwnd, const ViewState& s) {
  const GridCells cells = GridCellsOf(hwnd, s);
  const int rows = (static_cast<int>(s.items.size()) + cells.across - 1) / cells.across;
  return rows * cells.height;
}

RECT IconGridRect(HWND hwnd, const ViewState& s, size_t index, int part) {
  const GridCells cells = GridCellsOf(hwnd, s);
  const int left = static_cast<int>(index) % cells.across * cells.width;
  const int top = static_cast<int>(index) / cells.across * cells.height - s.gridTop;
  const int iconLeft = left + (cells.width - cells.iconWidth) / 2;
  const RECT icon{iconLeft, top + kIconCellGap, iconLeft + cells.iconWidth,
                  top + kIconCellGap + cells.iconHeight};
  const RECT label{left, icon.bottom + kIconCellGap, left + cells.width,
                   icon.bottom + kIconCellGap + TextHeight(hwnd, s)};
  if (part == LVIR_ICON) return icon;
  if (part == LVIR_LABEL) return label;
  return RECT{left, top, left + cells.width, top + cells.height};
}

int StringWidth(HWND hwnd, const ViewState& s, LPCWSTR text) {
  if (!text) return 0;
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = s.font ? SelectObject(dc, s.font) : nullptr;
  SIZE size{};
  GetTextExtentPoint32W(dc, text, static_cast<int>(std::u16string_view(text).size()), &size);
  if (old) SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return size.cx;
}

int RowHeight(HWND hwnd, const ViewState& s) {
  int cx = 0, cy = 0;
  if (s.smallImages) ImageList_GetIconSize(s.smallImages, &cx, &cy);
  return std::max(TextHeight(hwnd, s) + 2, cy);
}

int HeaderHeight(HWND hwnd, const ViewState& s) {
  if (GetWindowLongW(hwnd, GWL_STYLE) & LVS_NOCOLUMNHEADER) return 0;
  return TextHeight(hwnd, s) + 6;
}

// Left and right of a column in the row, as the columns are ordered.
bool ColumnSpan(const ViewState& s, int column, int* left, int* right) {
  int x = 0;
  for (int at : s.order) {
    const int width = s.columns[static_cast<size_t>(at)].width;
    if (at == column) {
      *left = x;
      *right = x + width;
      return true;
    }
    x += width;
  }
  return false;
}

int RowsWidth(const ViewState& s) {
  int width = 0;
  for (const ViewColumn& column : s.columns) width += column.width;
  return width;
}

// ---- geometry of the list and small-icon views ----

// The items in one column of the list view.
int RowsPerColumn(HWND hwnd, const ViewState& s) {
  RECT client{};
  GetClientRect(hwnd, &client);
  return std::max(1, client.bottom / std::max(1, RowHeight(hwnd, s)));
}

// The list view's columns shown whole (at least one).
int ColumnsShown(HWND hwnd, const ViewState& s) {
  RECT client{};
  GetClientRect(hwnd, &client);
  return std::max(1, client.right / std::max(1, s.listColumnWidth));
}

int ListColumns(HWND hwnd, const ViewState& s) {
  const int perColumn = RowsPerColumn(hwnd, s);
  return (static_cast<int>(s.items.size()) + perColumn - 1) / perColumn;
}

// An item's rectangle in the list view (in its column) or the small-icon
// view (at its place): the icon, then the label to the column's width.
RECT PlacedRect(HWND hwnd, const ViewState& s, size_t index, int part, int rowHeight) {
  if (IsIconGrid(hwnd, s)) return IconGridRect(hwnd, s, index, part);
  int left = 0;
  int top = 0;
  if (IsList(hwnd)) {
    const int perColumn = RowsPerColumn(hwnd, s);
    left = (static_cast<int>(index) / perColumn - s.firstColumn) * s.listColumnWidth;
    top = static_cast<int>(index) % perColumn * rowHeight;
  } else {
    left = s.items[index].position.x;
    top = s.items[index].position.y;
  }
  const RECT r{left, top, left + s.listColumnWidth, top + rowHeight};
  const int iconRight = std::min<int>(r.right, left + IconWidth(s));
  if (part == LVIR_ICON) return RECT{left, top, iconRight, r.bottom};
  if (part == LVIR_LABEL) return RECT{iconRight, top, r.right, r.bottom};
  return r;
}

// The rows that fit whole under the header; in the list view the items of
// the columns shown whole; in the small-icon view every item.
int PerPage(HWND hwnd, const ViewState& s) {
  if (IsList(hwnd)) return RowsPerColumn(hwnd, s) * ColumnsShown(hwnd, s);
  if (!IsReport(hwnd)) return static_cast<int>(s.items.size());
  RECT client{};
  GetClientRect(hwnd, &client);
  return std::max(0, (client.bottom - HeaderHeight(hwnd, s)) / std::max(1, RowHeight(hwnd, s)));
}

RECT ItemRect(HWND hwnd, const ViewState& s, size_t index, int part) {
  const int rowHeight = RowHeight(hwnd, s);
  if (!IsReport(hwnd)) return PlacedRect(hwnd, s, index, part, rowHeight);
  const int top = HeaderHeight(hwnd, s) + (static_cast<int>(index) - s.top) * rowHeight;
  RECT r{0, top, RowsWidth(s), top + rowHeight};
  if (part == LVIR_BOUNDS) return r;
  int left = 0, right = 0;
  if (!ColumnSpan(s, 0, &left, &right)) right = r.right;
  const int iconRight = std::min(right, left + IconWidth(s));
  if (part == LVIR_ICON) return RECT{left, top, iconRight, r.bottom};
  if (part == LVIR_LABEL) return RECT{iconRight, top, right, r.bottom};
  return RECT{left, top, right, r.bottom};
}

bool Inside(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The item under a client point: on its icon or label, or with
// LVS_EX_FULLROWSELECT anywhere over its columns. -1 for none.
int HitItem(HWND hwnd, const ViewState& s, POINT p, UINT* flags) {
  *flags = LVHT_NOWHERE;
  if (!IsReport(hwnd)) {
    // The list view finds the item from the point; the small-icon view
    // looks at each place, the last placed on top.
    int index = -1;
    if (IsList(hwnd)) {
      const int perColumn = RowsPerColumn(hwnd, s);
      const int row = p.y / std::max(1, RowHeight(hwnd, s));
      if (p.x >= 0 && p.y >= 0 && row < perColumn)
        index = (p.x / std::max(1, s.listColumnWidth) + s.firstColumn) * perColumn + row;
      if (index >= static_cast<int>(s.items.size())) index = -1;
    } else {
      for (size_t i = s.items.size(); i-- > 0;) {
        if (Inside(ItemRect(hwnd, s, i, LVIR_BOUNDS), p)) {
          index = static_cast<int>(i);
          break;
        }
      }
    }
    if (index < 0) return -1;
    *flags = Inside(ItemRect(hwnd, s, static_cast<size_t>(index), LVIR_ICON), p) ? LVHT_ONITEMICON
                                                                                 : LVHT_ONITEMLABEL;
    return index;
  }
  // Rows scrolled away above the header cannot be hit.
  if (p.y < HeaderHeight(hwnd, s)) return -1;
  for (size_t i = static_cast<size_t>(s.top); i < s.items.size(); ++i) {
    if (!Inside(ItemRect(hwnd, s, i, LVIR_BOUNDS), p)) continue;
    if (Inside(ItemRect(hwnd, s, i, LVIR_ICON), p)) {
      *flags = LVHT_ONITEMICON;
    } else if (Inside(ItemRect(hwnd, s, i, LVIR_LABEL), p) ||
               (s.extendedStyle & LVS_EX_FULLROWSELECT)) {
      *flags = LVHT_ONITEMLABEL;
    } else {
      return -1;
    }
    return static_cast<int>(i);
  }
  return -1;
}

// ---- scrolling ----

// Sets the vertical bar over `extent` units, a page of `page` shown from
// `position`, once they do not all fit, and again while it was set for
// them.
void SetVerticalBar(HWND hwnd, ViewState& s, int extent, int page, int position) {
  if (extent <= page && !s.barSet) return;
  s.barSet = extent > page;
  SCROLLINFO info{sizeof(SCROLLINFO),
                  SIF_RANGE | SIF_PAGE | SIF_POS,
                  0,
                  std::max(0, extent - 1),
                  static_cast<UINT>(page),
                  position,
                  0};
  SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

// The report view's vertical bar: over its rows, a page the rows that fit.
void UpdateBar(HWND hwnd, ViewState& s) {
  if (!IsReport(hwnd)) return;
  SetVerticalBar(hwnd, s, static_cast<int>(s.items.size()), PerPage(hwnd, s), s.top);
}

// Shows the list view's columns from `first` on, kept so that the last
// columns fill the view.
void ScrollColumnsTo(HWND hwnd, ViewState& s, int first) {
  first = std::clamp(first, 0, std::max(0, ListColumns(hwnd, s) - ColumnsShown(hwnd, s)));
  if (first == s.firstColumn) return;
  s.firstColumn = first;
  InvalidateRect(hwnd, nullptr, TRUE);
}

// The icon grid's vertical bar, set as the report view's is: over the
// grid's height in pixels, a page the client area's height.
void UpdateGridBar(HWND hwnd, ViewState& s) {
  SetVerticalBar(hwnd, s, GridHeight(hwnd, s), ClientHeight(hwnd), s.gridTop);
}

// Shows the icon grid from `top` pixels down, kept so that the last row
// ends at the client area's bottom.
void ScrollGridTo(HWND hwnd, ViewState& s, int top) {
  top = std::clamp(top, 0, std::max(0, GridHeight(hwnd, s) - ClientHeight(hwnd)));
  if (top != s.gridTop) {
    s.gridTop = top;
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  UpdateGridBar(hwnd, s);
}

// Shows the rows from `top` on, kept so that the last page is full. The
// icon grid, scrolled by pixels, only keeps its place within its rows.
void ScrollTo(HWND hwnd, ViewState& s, int top) {
  if (IsIconGrid(hwnd, s)) {
    ScrollGridTo(hwnd, s, s.gridTop);
    return;
  }
  if (IsList(hwnd)) {
    ScrollColumnsTo(hwnd, s, s.firstColumn);
    return;
  }
  const int count = static_cast<int>(s.items.size());
  const int highest = std::max(0, count - std::max(1, PerPage(hwnd, s)));
  top = std::clamp(top, 0, highest);
  if (top != s.top) {
    s.top = top;
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  UpdateBar(hwnd, s);
}

// Scrolls as little as makes the row show whole.
void EnsureVisible(HWND hwnd, ViewState& s, int index) {
  if (IsIconGrid(hwnd, s)) {
    const RECT cell = IconGridRect(hwnd, s, static_cast<size_t>(index), LVIR_BOUNDS);
    const int page = ClientHeight(hwnd);
    if (cell.top < 0) {
      ScrollGridTo(hwnd, s, s.gridTop + cell.top);
    } else if (cell.bottom > page) {
      ScrollGridTo(hwnd, s, s.gridTop + cell.bottom - page);
    }
    return;
  }
  if (IsList(hwnd)) {
    const int column = index / RowsPerColumn(hwnd, s);
    const int shown = ColumnsShown(hwnd, s);
    if (column < s.firstColumn) {
      ScrollColumnsTo(hwnd, s, column);
    } else if (column >= s.firstColumn + shown) {
      ScrollColumnsTo(hwnd, s, column - shown + 1);
    }
    return;
  }
  if (!IsReport(hwnd)) return;
  const int page = std::max(1, PerPage(hwnd, s));
  if (index < s.top) {
    ScrollTo(hwnd, s, index);
  } else if (index >= s.top + page) {
    ScrollTo(hwnd, s, index - page + 1);
  }
}

// Where a vertical bar request moves a view shown from `position`: a line
// or a page up or down, to the thumb, or to the top or `bottom`.
int ScrolledPosition(WPARAM wParam, int position, int line, int page, int bottom) {
  switch (LOWORD(wParam)) {
    case SB_LINEUP:
      return position - line;
    case SB_LINEDOWN:
      return position + line;
    case SB_PAGEUP:
      return position - page;
    case SB_PAGEDOWN:
      return position + page;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      return static_cast<short>(HIWORD(wParam));
    case SB_TOP:
      return 0;
    case SB_BOTTOM:
      return bottom;
    default:
      return position;
  }
}

// The icon grid's place after a bar request: a line is a row of cells, a
// page the client area.
int ScrolledGridTop(HWND hwnd, const ViewState& s, WPARAM wParam) {
  return ScrolledPosition(wParam, s.gridTop, GridCellsOf(hwnd, s).height,
                          std::max(1, ClientHeight(hwnd)), GridHeight(hwnd, s));
}

// The report view's top row after a bar request: a line is a row, a page
// the rows that fit.
int ScrolledTop(HWND hwnd, const ViewState& s, WPARAM wParam) {
  return ScrolledPosition(wParam, s.top, 1, std::max(1, PerPage(hwnd, s)),
                          static_cast<int>(s.items.size()));
}

// ---- item states ----

// A change of an item's states, told to the parent once the view is done.
struct StateChange {
  int item;
  UINT oldState;
  UINT newState;
  LPARAM data;
};

void SetState(ViewState& s, size_t index, UINT state, UINT mask,
              std::vector<StateChange>* changes) {
  mask &= kKeptStates;
  auto apply = [&](size_t at, UINT bits, UINT changed) {
    ViewItem& item = s.items[at];
    const UINT before = item.state;
    item.state = (item.state & ~changed) | (bits & changed);
    if (item.state == before) return;
    // One notice an item, from its first state to its last.
    auto kept = std::find_if(changes->begin(), changes->end(),
                             [at](const StateChange& c) { return c.item == static_cast<int>(at); });
    if (kept == changes->end()) {
      changes->push_back({static_cast<int>(at), before, item.state, item.data});
    } else if ((kept->newState = item.state) == kept->oldState) {
      changes->erase(kept);
    }
  };
  if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED)) {
    for (size_t i = 0; i < s.items.size(); ++i)
      if (i != index) apply(i, 0, LVIS_FOCUSED);
  }
  apply(index, state, mask);
}

// LVN_ITEMCHANGED for each change. False when the parent destroyed the
// view on hearing one: the caller then leaves the view's state alone.
bool TellChanges(HWND hwnd, const std::vector<StateChange>& changes) {
  for (const StateChange& change : changes) {
    HWND parent = GetParent(hwnd);
    if (!parent) break;
    NMLISTVIEW info{};
    info.hdr = NMHDR{hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd)), LVN_ITEMCHANGED};
    info.iItem = change.item;
    info.uNewState = change.newState;
    info.uOldState = change.oldState;
    info.uChanged = LVIF_STATE;
    info.lParam = change.data;
    SendMessageW(parent, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    if (!IsWindow(hwnd)) return false;
  }
  return true;
}

LRESULT SetItemState(HWND hwnd, ViewState& s, WPARAM index, const LVITEMW* item) {
  if (!item) return FALSE;
  std::vector<StateChange> changes;
  if (static_cast<int>(index) == -1) {
    // Every item at once can take the focus from all but give it to none.
    UINT mask = item->stateMask;
    if (item->state & LVIS_FOCUSED) mask &= ~LVIS_FOCUSED;
    for (size_t i = 0; i < s.items.size(); ++i) SetState(s, i, item->state, mask, &changes);
  } else {
    if (!ValidItem(s, index)) return FALSE;
    SetState(s, index, item->state, item->stateMask, &changes);
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  TellChanges(hwnd, changes);
  return TRUE;
}

// Makes the item the only selected one and the focused one, and shows it.
// False when the parent destroyed the view on hearing of the change.
bool SelectOnly(HWND hwnd, ViewState& s, int index) {
  std::vector<StateChange> changes;
  for (size_t i = 0; i < s.items.size(); ++i)
    if (static_cast<int>(i) != index) SetState(s, i, 0, LVIS_SELECTED, &changes);
  if (index >= 0) {
    SetState(s, static_cast<size_t>(index), LVIS_SELECTED | LVIS_FOCUSED,
             LVIS_SELECTED | LVIS_FOCUSED, &changes);
    EnsureVisible(hwnd, s, index);
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  return TellChanges(hwnd, changes);
}

// A click with Ctrl held: the item's selection flips and it takes the
// focus; the other items keep theirs. False as SelectOnly.
bool ToggleSelection(HWND hwnd, ViewState& s, int index) {
  std::vector<StateChange> changes;
  const UINT selected = (s.items[static_cast<size_t>(index)].state & LVIS_SELECTED) ^ LVIS_SELECTED;
  SetState(s, static_cast<size_t>(index), selected | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED,
           &changes);
  EnsureVisible(hwnd, s, index);
  InvalidateRect(hwnd, nullptr, TRUE);
  return TellChanges(hwnd, changes);
}

LRESULT NextItem(const ViewState& s, WPARAM start, LPARAM flags) {
  const UINT wanted =
      static_cast<UINT>(flags) & (LVNI_FOCUSED | LVNI_SELECTED | LVNI_CUT | LVNI_DROPHILITED);
  // The start is the message's int: -1 searches from the first item; a
  // start outside the items finds none (checked before it is stepped on,
  // so no start can overflow).
  const int from = static_cast<int>(start);
  if (from < -1 || (from >= 0 && static_cast<size_t>(from) >= s.items.size())) return -1;
  const size_t first = from < 0 ? 0 : static_cast<size_t>(from) + 1;
  for (size_t i = first; i < s.items.size(); ++i) {
    if ((s.items[i].state & wanted) == wanted) return static_cast<LRESULT>(i);
  }
  return -1;
}

int FocusedItem(const ViewState& s) {
  return static_cast<int>(NextItem(s, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

// ---- columns and items ----

LRESULT InsertColumn(HWND hwnd, ViewState& s, WPARAM index, const LVCOLUMNW* column) {
  if (!column) return -1;
  const size_t at = std::min<size_t>(index, s.columns.size());
  ViewColumn added;
  if ((column->mask & LVCF_WIDTH) && column->cx > 0)
    added.width = std::min(column->cx, kMaxColumnWidth);
  if ((column->mask & LVCF_TEXT) && column->pszText) added.text = column->pszText;
  // The first column is always left-aligned.
  if ((column->mask & LVCF_FMT) && at > 0) added.format = column->fmt & 3;
  added.subItem = (column->mask & LVCF_SUBITEM) ? column->iSubItem : static_cast<int>(at);
  s.columns.insert(s.columns.begin() + static_cast<ptrdiff_t>(at), std::move(added));
  for (int& position : s.order) {
    if (position >= static_cast<int>(at)) ++position;
  }
  s.order.push_back(static_cast<int>(at));
  // Sub-item texts follow their column.
  if (at > 0) {
    for (ViewItem& item : s.items)
      if (item.subItems.size() >= at)
        item.subItems.insert(item.subItems.begin() + static_cast<ptrdiff_t>(at - 1),
                             item.textCallback ? std::nullopt : std::optional<std::u16string>(u""));
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  return static_cast<LRESULT>(at);
}

LRESULT DeleteColumn(HWND hwnd, ViewState& s, WPARAM index) {
  if (index >= s.columns.size()) return FALSE;
  const int at = static_cast<int>(index);
  s.columns.erase(s.columns.begin() + at);
  s.order.erase(std::remove(s.order.begin(), s.order.end(), at), s.order.end());
  for (int& position : s.order) {
    if (position > at) --position;
  }
  if (at > 0) {
    for (ViewItem& item : s.items)
      if (item.subItems.size() >= index) item.subItems.erase(item.subItems.begin() + (at - 1));
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT GetColumn(const ViewState& s, WPARAM index, LVCOLUMNW* column) {
  if (!column || index >= s.columns.size()) return FALSE;
  const ViewColumn& c = s.columns[index];
  if (column->mask & LVCF_FMT) column->fmt = c.format;
  if (column->mask & LVCF_WIDTH) column->cx = c.width;
  if (column->mask & LVCF_SUBITEM) column->iSubItem = c.subItem;
  if ((column->mask & LVCF_TEXT) && column->pszText && column->cchTextMax > 0) {
    const size_t n = std::min<size_t>(c.text.size(), column->cchTextMax - 1);
    c.text.copy(column->pszText, n);
    column->pszText[n] = 0;
  }
  return TRUE;
}

LRESULT ColumnOrder(ViewState& s, WPARAM count, LPARAM lParam, bool set) {
  auto* order = reinterpret_cast<int*>(lParam);
  if (!ExtendedStylesSupported() || !order || count != s.columns.size()) return FALSE;
  if (!set) {
    std::copy(s.order.begin(), s.order.end(), order);
    return TRUE;
  }
  std::vector<int> wanted(order, order + count);
  std::vector<int> sorted = wanted;
  std::sort(sorted.begin(), sorted.end());
  for (size_t i = 0; i < sorted.size(); ++i) {
    if (sorted[i] != static_cast<int>(i)) return FALSE;
  }
  s.order = std::move(wanted);
  return TRUE;
}

// Whether every item from `index` on lies past the ones the report or list
// view shows (the small-icon view places items anywhere).
bool PastShownItems(HWND hwnd, const ViewState& s, size_t index) {
  size_t last = 0;
  if (IsReport(hwnd)) {
    last = static_cast<size_t>(s.top) + static_cast<size_t>(PerPage(hwnd, s)) + 1;
  } else if (IsList(hwnd)) {
    last = (static_cast<size_t>(s.firstColumn) + static_cast<size_t>(ColumnsShown(hwnd, s)) + 1) *
           static_cast<size_t>(RowsPerColumn(hwnd, s));
  } else {
    return false;
  }
  return index > last;
}

LRESULT InsertItem(HWND hwnd, ViewState& s, const LVITEMW* item) {
  if (!item || item->iItem < 0) return -1;
  const size_t at = std::min<size_t>(item->iItem, s.items.size());
  ViewItem added;
  if ((item->mask & LVIF_TEXT) && item->pszText == LPSTR_TEXTCALLBACKW) {
    added.textCallback = true;
  } else if ((item->mask & LVIF_TEXT) && item->pszText) {
    added.text = item->pszText;
  }
  // An item whose label the parent gives, inserted without an image, has
  // its image from the parent too.
  if ((item->mask & LVIF_IMAGE) ? item->iImage == I_IMAGECALLBACK : added.textCallback)
    added.imageCallback = true;
  // A new item's small-icon place is below the last item's.
  if (!s.items.empty()) added.position = POINT{0, s.items.back().position.y + RowHeight(hwnd, s)};
  if (item->mask & LVIF_PARAM) added.data = item->lParam;
  if (item->mask & LVIF_IMAGE) added.image = item->iImage;
  if (item->mask & LVIF_STATE) added.state = item->state & item->stateMask & kKeptStates;
  if (added.state & LVIS_FOCUSED)
    for (ViewItem& other : s.items) other.state &= ~LVIS_FOCUSED;
  s.items.insert(s.items.begin() + at, std::move(added));
  // An edit of this or a later item stays with that item.
  if (s.edit && s.editItem >= static_cast<int>(at)) ++s.editItem;
  // Items added past the ones shown change no pixel: long lists are
  // filled without repainting for each item.
  if (!PastShownItems(hwnd, s, at)) InvalidateRect(hwnd, nullptr, TRUE);
  ScrollTo(hwnd, s, s.top);
  return static_cast<LRESULT>(at);
}

// Appends count items whose label and image the parent gives, as count
// LVM_INSERTITEMW calls at the end would, but lays the view out and
// repaints it once for all of them.
LRESULT AppendCallbackItems(HWND hwnd, ViewState& s, int count) {
  if (count < 1) return -1;
  const size_t first = s.items.size();
  const int rowHeight = RowHeight(hwnd, s);
  try {
    s.items.reserve(first + static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      ViewItem added;
      added.textCallback = true;
      added.imageCallback = true;
      if (!s.items.empty()) added.position = POINT{0, s.items.back().position.y + rowHeight};
      s.items.push_back(std::move(added));
    }
  } catch (const std::bad_alloc&) {
    s.items.resize(first);
    return -1;
  }
  if (!PastShownItems(hwnd, s, first)) InvalidateRect(hwnd, nullptr, TRUE);
  ScrollTo(hwnd, s, s.top);
  return static_cast<LRESULT>(first);
}

int AppendCallbackItemsTo(HWND hwnd, int count) {
  char16_t name[32] = {};
  if (!GetClassNameW(hwnd, name, 32) || std::u16string_view(name) != WC_LISTVIEWW) return -1;
  ViewState* state = StateOf(hwnd);
  return state ? static_cast<int>(AppendCallbackItems(hwnd, *state, count)) : -1;
}

// Whether the item has the column (sub-item 0 is its label).
bool HasColumn(const ViewState& s, size_t index, int subItem) {
  return index < s.items.size() && subItem >= 0 &&
         static_cast<size_t>(subItem) < std::max<size_t>(1, s.columns.size());
}

// Asks the parent for the parts of an item's display it keeps (LVIF_TEXT,
// LVIF_IMAGE). The text is the parent's answer, whether it filled the
// buffer or pointed elsewhere.
void AskDisplay(HWND hwnd, const ViewItem& item, size_t index, int subItem, UINT mask,
                std::u16string* text, int* image) {
  char16_t buffer[kCallbackText] = {};
  NMLVDISPINFOW info{};
  info.hdr = NMHDR{hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd)), LVN_GETDISPINFOW};
  info.item.mask = mask;
  info.item.iItem = static_cast<int>(index);
  info.item.iSubItem = subItem;
  info.item.pszText = buffer;
  info.item.cchTextMax = kCallbackText;
  info.item.iImage = item.image;
  info.item.lParam = item.data;
  if (HWND parent = GetParent(hwnd))
    SendMessageW(parent, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
  if (text) {
    // A text left in the buffer ends within it.
    buffer[kCallbackText - 1] = 0;
    const char16_t* answer = info.item.pszText;
    *text = answer && answer != LPSTR_TEXTCALLBACKW ? answer : u"";
  }
  if (image) *image = info.item.iImage;
}

// The text shown in an item's column: its own, or the parent's for a
// label given as callback and for the columns of such an item whose text
// was never set or set to the callback. False for no such column.
bool TextOf(HWND hwnd, const ViewState& s, size_t index, int subItem, std::u16string* text) {
  if (!HasColumn(s, index, subItem)) return false;
  const ViewItem& item = s.items[index];
  if (subItem == 0) {
    if (item.textCallback) {
      AskDisplay(hwnd, item, index, 0, LVIF_TEXT, text, nullptr);
    } else {
      *text = item.text;
    }
    return true;
  }
  const size_t at = static_cast<size_t>(subItem) - 1;
  const bool set = at < item.subItems.size() && item.subItems[at].has_value();
  if (set) {
    *text = *item.subItems[at];
  } else if (item.textCallback) {
    AskDisplay(hwnd, item, index, subItem, LVIF_TEXT, text, nullptr);
  } else {
    text->clear();
  }
  return true;
}

int ImageOf(HWND hwnd, const ViewState& s, size_t index) {
  const ViewItem& item = s.items[index];
  if (!item.imageCallback) return item.image;
  int image = item.image;
  AskDisplay(hwnd, item, index, 0, LVIF_IMAGE, nullptr, &image);
  return image;
}

LRESULT CopyText(const std::u16string& text, LVITEMW* item) {
  if (!item->pszText || item->pszText == LPSTR_TEXTCALLBACKW || item->cchTextMax <= 0) return 0;
  const size_t n = std::min<size_t>(text.size(), item->cchTextMax - 1);
  text.copy(item->pszText, n);
  item->pszText[n] = 0;
  return static_cast<LRESULT>(n);
}

LRESULT GetItem(HWND hwnd, const ViewState& s, LVITEMW* item) {
  if (!item || item->iItem < 0) return FALSE;
  const auto index = static_cast<size_t>(item->iItem);
  if (!HasColumn(s, index, item->iSubItem)) return FALSE;
  // The parts asked of the parent first: it may change the view meanwhile.
  std::u16string text;
  if ((item->mask & LVIF_TEXT) && !TextOf(hwnd, s, index, item->iSubItem, &text)) return FALSE;
  const int image = (item->mask & LVIF_IMAGE) && ValidItem(s, index) ? ImageOf(hwnd, s, index) : 0;
  if (!ValidItem(s, index)) return FALSE;
  const ViewItem& kept = s.items[index];
  if (item->mask & LVIF_TEXT) CopyText(text, item);
  if (item->mask & LVIF_IMAGE) item->iImage = image;
  if (item->mask & LVIF_STATE) item->state = kept.state & item->stateMask;
  if (item->mask & LVIF_PARAM) item->lParam = kept.data;
  return TRUE;
}

LRESULT GetItemText(HWND hwnd, const ViewState& s, WPARAM index, LVITEMW* item) {
  std::u16string text;
  if (!TextOf(hwnd, s, index, item->iSubItem, &text)) text.clear();
  if (item->pszText && item->pszText != LPSTR_TEXTCALLBACKW && item->cchTextMax > 0)
    item->pszText[0] = 0;
  return CopyText(text, item);
}

LRESULT SetItemText(HWND hwnd, ViewState& s, WPARAM index, const LVITEMW* item) {
  if (!item || !HasColumn(s, index, item->iSubItem)) return FALSE;
  ViewItem& kept = s.items[index];
  const bool callback = item->pszText == LPSTR_TEXTCALLBACKW;
  const std::u16string text = item->pszText && !callback ? item->pszText : u"";
  if (item->iSubItem == 0) {
    kept.textCallback = callback;
    kept.text = text;
  } else {
    if (kept.subItems.size() < static_cast<size_t>(item->iSubItem))
      kept.subItems.resize(item->iSubItem);
    kept.subItems[item->iSubItem - 1] =
        callback ? std::nullopt : std::optional<std::u16string>(text);
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

// ---- label editing ----

constexpr char16_t kEditProcProperty[] = u"BwListViewEditProc";

// Ends an open edit, telling the parent. False when the parent destroyed the
// view on hearing it: the caller then leaves the view's state alone.
bool EndEdit(HWND hwnd, ViewState& s, bool keep) {
  HWND edit = s.edit;
  if (!edit) return true;
  const int index = s.editItem;
  s.edit = nullptr;
  s.editItem = -1;
  const int length = GetWindowTextLengthW(edit);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  GetWindowTextW(edit, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  const bool hadFocus = GetFocus() == edit;
  NMLVDISPINFOW info{};
  info.hdr = NMHDR{hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd)), LVN_ENDLABELEDITW};
  info.item.mask = LVIF_TEXT;
  info.item.iItem = index;
  info.item.pszText = keep ? text.data() : nullptr;
  info.item.cchTextMax = static_cast<int>(text.size()) + 1;
  HWND parent = GetParent(hwnd);
  // The parent may read the edit while it hears of the end.
  s.endingEdit = edit;
  const LRESULT answer =
      parent ? SendMessageW(parent, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info))
             : 0;
  if (!IsWindow(hwnd)) return false;
  s.endingEdit = nullptr;
  // A label the parent gives stays the parent's.
  if (keep && answer && ValidItem(s, static_cast<WPARAM>(index)) &&
      !s.items[static_cast<size_t>(index)].textCallback)
    s.items[static_cast<size_t>(index)].text = text;
  DestroyWindow(edit);
  if (hadFocus && IsWindow(hwnd)) SetFocus(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
  return IsWindow(hwnd);
}

LRESULT EditLabelProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  auto original = reinterpret_cast<WNDPROC>(GetPropW(edit, kEditProcProperty));
  HWND view = GetParent(edit);
  ViewState* s = view ? StateOf(view) : nullptr;
  const bool editing = s && s->edit == edit;
  if (editing && message == WM_GETDLGCODE)
    return DLGC_WANTALLKEYS | DLGC_HASSETSEL | DLGC_WANTCHARS;
  if (editing && message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
    EndEdit(view, *s, wParam == VK_RETURN);
    return 0;
  }
  if (editing && message == WM_KILLFOCUS) {
    const LRESULT result = CallWindowProcW(original, edit, message, wParam, lParam);
    EndEdit(view, *s, true);
    return result;
  }
  if (message == WM_NCDESTROY) RemovePropW(edit, kEditProcProperty);
  return CallWindowProcW(original, edit, message, wParam, lParam);
}

LRESULT EditLabel(HWND hwnd, ViewState& s, WPARAM index) {
  if (static_cast<int>(index) == -1) {
    EndEdit(hwnd, s, false);
    return 0;
  }
  if (!ValidItem(s, index) || !EndEdit(hwnd, s, true)) return 0;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  std::u16string label;
  if (!IsWindow(hwnd) || !TextOf(hwnd, s, index, 0, &label)) return 0;
  NMLVDISPINFOW info{};
  info.hdr = NMHDR{hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd)), LVN_BEGINLABELEDITW};
  info.item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
  info.item.iItem = static_cast<int>(index);
  info.item.pszText = label.data();
  info.item.lParam = s.items[index].data;
  info.item.state = s.items[index].state;
  HWND parent = GetParent(hwnd);
  if (parent && SendMessageW(parent, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info)))
    return 0;
  // The parent may have destroyed the view or deleted the item meanwhile.
  if (!IsWindow(hwnd) || !ValidItem(s, index)) return 0;
  const RECT r = ItemRect(hwnd, s, index, LVIR_LABEL);
  HWND edit =
      CreateWindowExW(0, WC_EDITW, label.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER, r.left, r.top,
                      r.right - r.left, r.bottom - r.top, hwnd, nullptr, nullptr, nullptr);
  if (!edit) return 0;
  if (s.font) SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(s.font), 0);
  SetPropW(edit, kEditProcProperty,
           reinterpret_cast<HANDLE>(
               SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditLabelProc))));
  s.edit = edit;
  s.editItem = static_cast<int>(index);
  SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, 0, -1);
  return reinterpret_cast<LRESULT>(edit);
}

// ---- painting ----

void FillWith(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void PaintHeader(HWND hwnd, const ViewState& s, HDC dc, const RECT& client) {
  const int height = HeaderHeight(hwnd, s);
  if (!height) return;
  RECT all{0, 0, client.right, height};
  FillWith(dc, all, GetSysColor(COLOR_BTNFACE));
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  for (size_t c = 0; c < s.columns.size(); ++c) {
    int left = 0, right = 0;
    ColumnSpan(s, static_cast<int>(c), &left, &right);
    RECT cell{left, 0, right, height};
    DrawEdge(dc, &cell, EDGE_RAISED, BF_RECT);
    RECT text{left + 6, 0, right - 6, height};
    DrawTextW(dc, s.columns[c].text.c_str(), static_cast<int>(s.columns[c].text.size()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
}

// How an item is lit: selected items while the view has the focus (or
// keeps showing its selection, then in the button face colour) and
// drop-highlighted items in the highlight colour; 0 for an unlit item.
COLORREF LitColour(HWND hwnd, const ViewItem& item, bool focused) {
  const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  if ((item.state & LVIS_DROPHILITED) || ((item.state & LVIS_SELECTED) && focused))
    return GetSysColor(COLOR_HIGHLIGHT);
  if ((item.state & LVIS_SELECTED) && (style & LVS_SHOWSELALWAYS))
    return GetSysColor(COLOR_BTNFACE);
  return CLR_NONE;
}

// The small icon: a cut item's blended half with the background, a lit
// one's half with the highlight.
void PaintIcon(const ViewState& s, HIMAGELIST images, HDC dc, const RECT& icon, int image,
               UINT state, bool lit) {
  if (!images || icon.right <= icon.left) return;
  UINT style = ILD_TRANSPARENT | (state & LVIS_OVERLAYMASK);
  COLORREF blend = CLR_NONE;
  if (state & LVIS_CUT) {
    style |= ILD_BLEND50;
    blend = s.background;
  } else if (lit) {
    style |= ILD_BLEND50;
    blend = GetSysColor(COLOR_HIGHLIGHT);
  }
  ImageList_DrawEx(images, image, dc, icon.left, icon.top, icon.right - icon.left,
                   icon.bottom - icon.top, CLR_NONE, blend, style);
}

void PaintRow(HWND hwnd, const ViewState& s, HDC dc, size_t index, bool focused) {
  // What the parent gives is asked first: it may change the item meanwhile.
  std::vector<std::u16string> texts(s.columns.size());
  for (size_t c = 0; c < s.columns.size(); ++c)
    TextOf(hwnd, s, index, static_cast<int>(c), &texts[c]);
  const int image = ImageOf(hwnd, s, index);
  if (!ValidItem(s, index)) return;
  const ViewItem& item = s.items[index];
  const COLORREF litColour = LitColour(hwnd, item, focused);
  const bool selected = litColour != CLR_NONE;
  const bool light = litColour == GetSysColor(COLOR_HIGHLIGHT) && selected;
  const bool fullRow = (s.extendedStyle & LVS_EX_FULLROWSELECT) != 0;
  const RECT label = ItemRect(hwnd, s, index, LVIR_LABEL);
  RECT lit = label;
  if (fullRow) lit.right = ItemRect(hwnd, s, index, LVIR_BOUNDS).right;
  if (selected) FillWith(dc, lit, litColour);
  PaintIcon(s, s.smallImages, dc, ItemRect(hwnd, s, index, LVIR_ICON), image, item.state, light);
  for (size_t c = 0; c < s.columns.size(); ++c) {
    int left = 0, right = 0;
    ColumnSpan(s, static_cast<int>(c), &left, &right);
    RECT cell{c == 0 ? label.left + 2 : left + 6, label.top, right - 6, label.bottom};
    SetTextColor(dc,
                 light && (c == 0 || fullRow) ? GetSysColor(COLOR_HIGHLIGHTTEXT) : s.textColour);
    const UINT align = s.columns[c].format == LVCFMT_RIGHT    ? DT_RIGHT
                       : s.columns[c].format == LVCFMT_CENTER ? DT_CENTER
                                                              : DT_LEFT;
    DrawTextW(dc, texts[c].c_str(), static_cast<int>(texts[c].size()), &cell,
              align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  if (focused && (item.state & LVIS_FOCUSED)) DrawFocusRect(dc, &lit);
}

// An item of the list or small-icon view: its icon and its label, lit
// over the label.
void PaintPlaced(HWND hwnd, const ViewState& s, HDC dc, size_t index, bool focused) {
  std::u16string text;
  TextOf(hwnd, s, index, 0, &text);
  const int image = ImageOf(hwnd, s, index);
  if (!ValidItem(s, index)) return;
  const ViewItem& item = s.items[index];
  const COLORREF litColour = LitColour(hwnd, item, focused);
  const bool light = litColour == GetSysColor(COLOR_HIGHLIGHT) && litColour != CLR_NONE;
  const RECT label = ItemRect(hwnd, s, index, LVIR_LABEL);
  if (litColour != CLR_NONE) FillWith(dc, label, litColour);
  const bool grid = IsIconGrid(hwnd, s);
  PaintIcon(s, grid ? s.normalImages : s.smallImages, dc, ItemRect(hwnd, s, index, LVIR_ICON),
            image, item.state, light);
  RECT cell{label.left + 2, label.top, label.right - 2, label.bottom};
  SetTextColor(dc, light ? GetSysColor(COLOR_HIGHLIGHTTEXT) : s.textColour);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &cell,
            (grid ? DT_CENTER : DT_LEFT) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (focused && (item.state & LVIS_FOCUSED)) DrawFocusRect(dc, &label);
}

void Paint(HWND hwnd, ViewState& s) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client{};
  GetClientRect(hwnd, &client);
  if (ps.fErase) FillWith(dc, client, s.background);
  if (IsReport(hwnd)) {
    HGDIOBJ oldFont = s.font ? SelectObject(dc, s.font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    PaintHeader(hwnd, s, dc, client);
    const bool focused = GetFocus() == hwnd;
    const bool ownerDrawn = (GetWindowLongW(hwnd, GWL_STYLE) & LVS_OWNERDRAWFIXED) != 0;
    HWND parent = GetParent(hwnd);
    for (size_t i = static_cast<size_t>(s.top); i < s.items.size(); ++i) {
      if (ItemRect(hwnd, s, i, LVIR_BOUNDS).top >= client.bottom) break;
      if (!ownerDrawn) {
        PaintRow(hwnd, s, dc, i, focused);
        continue;
      }
      // The parent draws the row.
      DRAWITEMSTRUCT draw{};
      draw.CtlType = ODT_LISTVIEW;
      draw.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
      draw.itemID = static_cast<UINT>(i);
      draw.itemAction = ODA_DRAWENTIRE;
      if (s.items[i].state & LVIS_SELECTED) draw.itemState |= ODS_SELECTED;
      if (focused && (s.items[i].state & LVIS_FOCUSED)) draw.itemState |= ODS_FOCUS;
      draw.hwndItem = hwnd;
      draw.hDC = dc;
      draw.rcItem = ItemRect(hwnd, s, i, LVIR_BOUNDS);
      draw.itemData = static_cast<ULONG_PTR>(s.items[i].data);
      if (parent) SendMessageW(parent, WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
    }
    if (oldFont) SelectObject(dc, oldFont);
  } else {
    HGDIOBJ oldFont = s.font ? SelectObject(dc, s.font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    const bool focused = GetFocus() == hwnd;
    // The list view paints the columns shown; the small-icon view every
    // item whose place is in the client area.
    size_t first = 0;
    size_t last = s.items.size();
    if (IsList(hwnd)) {
      const size_t perColumn = static_cast<size_t>(RowsPerColumn(hwnd, s));
      first = static_cast<size_t>(s.firstColumn) * perColumn;
      last = std::min(last, first + (static_cast<size_t>(ColumnsShown(hwnd, s)) + 1) * perColumn);
    }
    for (size_t i = first; i < last && i < s.items.size(); ++i) {
      const RECT bounds = ItemRect(hwnd, s, i, LVIR_BOUNDS);
      if (bounds.left >= client.right || bounds.top >= client.bottom || bounds.right <= 0 ||
          bounds.bottom <= 0)
        continue;
      PaintPlaced(hwnd, s, dc, i, focused);
    }
    if (oldFont) SelectObject(dc, oldFont);
  }
  EndPaint(hwnd, &ps);
}

// ---- the header child ----

int HeadingAt(HWND hwnd, const ViewState& s, POINT p);
void TellListNotice(HWND hwnd, UINT code, int item, int subItem, POINT point);

// The heading line is a child window of its own over the top of the view:
// it paints the view's headings and tells the view of presses on them.
LRESULT HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

void RegisterHeaderClass() {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof(existing);
  if (GetClassInfoExW(nullptr, WC_HEADERW, &existing)) return;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
  wc.lpfnWndProc = HeaderProc;
  wc.lpszClassName = WC_HEADERW;
  RegisterClassExW(&wc);
}

// Shows the header over the headings' line in report view, hides it else.
void PlaceHeader(HWND hwnd, const ViewState& s) {
  if (!s.header || !IsWindow(s.header)) return;
  RECT client{};
  GetClientRect(hwnd, &client);
  const int height = IsReport(hwnd) ? HeaderHeight(hwnd, s) : 0;
  SetWindowPos(s.header, nullptr, 0, 0, client.right, height,
               SWP_NOZORDER | SWP_NOACTIVATE | (height ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void MakeHeader(HWND hwnd, ViewState& s) {
  RegisterHeaderClass();
  s.header =
      CreateWindowExW(0, WC_HEADERW, u"", WS_CHILD, 0, 0, 0, 0, hwnd, nullptr, nullptr, nullptr);
  PlaceHeader(hwnd, s);
}

LRESULT HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND view = GetParent(hwnd);
  ViewState* s = view ? StateOf(view) : nullptr;
  if (!s || s->header != hwnd) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps{};
      HDC dc = BeginPaint(hwnd, &ps);
      RECT client{};
      GetClientRect(hwnd, &client);
      HGDIOBJ oldFont = s->font ? SelectObject(dc, s->font) : nullptr;
      SetBkMode(dc, TRANSPARENT);
      PaintHeader(view, *s, dc, client);
      if (oldFont) SelectObject(dc, oldFont);
      EndPaint(hwnd, &ps);
      return 0;
    }
    // A heading pressed and released in place is a column click; with
    // LVS_EX_HEADERDRAGDROP one dragged onto another moves to its place.
    // The header lies at the view's origin: its points are the view's.
    case WM_LBUTTONDOWN:
      s->pressedHeading = HeadingAt(view, *s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      s->headingPress = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      s->headingDragged = false;
      if (s->pressedHeading >= 0) SetCapture(hwnd);
      return 0;
    case WM_MOUSEMOVE:
      if (s->pressedHeading >= 0 &&
          std::abs(GET_X_LPARAM(lParam) - s->headingPress.x) > GetSystemMetrics(SM_CXDRAG))
        s->headingDragged = true;
      return 0;
    case WM_LBUTTONUP: {
      const int pressed = s->pressedHeading;
      s->pressedHeading = -1;
      if (GetCapture() == hwnd) ReleaseCapture();
      if (pressed < 0 || static_cast<size_t>(pressed) >= s->columns.size()) return 0;
      if (!s->headingDragged) {
        TellListNotice(view, LVN_COLUMNCLICK, -1, pressed, s->headingPress);
        return 0;
      }
      if (!(s->extendedStyle & LVS_EX_HEADERDRAGDROP)) return 0;
      // Dropped on another heading, the pressed one takes its place: after
      // it when moved rightwards, before it when moved leftwards.
      const int onto = HeadingAt(view, *s, POINT{GET_X_LPARAM(lParam), 0});
      if (onto < 0 || onto == pressed) return 0;
      const auto place = [s](int column) {
        return std::find(s->order.begin(), s->order.end(), column) - s->order.begin();
      };
      const bool rightwards = place(pressed) < place(onto);
      s->order.erase(s->order.begin() + place(pressed));
      s->order.insert(s->order.begin() + place(onto) + (rightwards ? 1 : 0), pressed);
      InvalidateRect(view, nullptr, TRUE);
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    }
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

// ---- input ----

// The column whose heading is under a client point in report view; -1
// for none.
int HeadingAt(HWND hwnd, const ViewState& s, POINT p) {
  if (!IsReport(hwnd) || p.y < 0 || p.y >= HeaderHeight(hwnd, s)) return -1;
  for (size_t c = 0; c < s.columns.size(); ++c) {
    int left = 0, right = 0;
    if (ColumnSpan(s, static_cast<int>(c), &left, &right) && p.x >= left && p.x < right)
      return static_cast<int>(c);
  }
  return -1;
}

void TellListNotice(HWND hwnd, UINT code, int item, int subItem, POINT point) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  NMLISTVIEW info{};
  info.hdr = NMHDR{hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd)), code};
  info.iItem = item;
  info.iSubItem = subItem;
  info.ptAction = point;
  SendMessageW(parent, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
}

void Click(HWND hwnd, ViewState& s, LPARAM lParam, UINT code) {
  if (GetFocus() != hwnd) SetFocus(hwnd);
  // Taking the focus ends an open edit; its parent may destroy the view.
  if (!IsWindow(hwnd)) return;
  const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  if (code == NM_CLICK) {
    const int heading = HeadingAt(hwnd, s, p);
    if (heading >= 0) {
      TellListNotice(hwnd, LVN_COLUMNCLICK, -1, heading, p);
      return;
    }
  }
  UINT flags = 0;
  const int hit = HitItem(hwnd, s, p, &flags);
  if (code == NM_CLICK && hit >= 0) {
    // Held, the press may start a drag.
    s.pressItem = hit;
    s.pressPoint = p;
    SetCapture(hwnd);
  }
  const bool toggles = code == NM_CLICK && hit >= 0 && (GetKeyState(VK_CONTROL) & 0x8000) &&
                       !(GetWindowLongW(hwnd, GWL_STYLE) & LVS_SINGLESEL);
  if (toggles) {
    if (!ToggleSelection(hwnd, s, hit)) return;
  } else if (hit >= 0 || code == NM_CLICK || code == NM_DBLCLK) {
    if ((hit >= 0 || !(code == NM_RCLICK || code == NM_RDBLCLK)) && !SelectOnly(hwnd, s, hit))
      return;
  }
  Notify(hwnd, code);
}

// A move with the left button held past the drag distance from the press
// on an item tells the parent LVN_BEGINDRAG, once a press.
void MouseMove(HWND hwnd, ViewState& s, WPARAM keys, LPARAM lParam) {
  if (s.pressItem < 0) return;
  if (!(keys & MK_LBUTTON)) {
    s.pressItem = -1;
    if (GetCapture() == hwnd) ReleaseCapture();
    return;
  }
  const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  const int reach = std::max(1, GetSystemMetrics(SM_CXDRAG));
  if (std::abs(p.x - s.pressPoint.x) <= reach && std::abs(p.y - s.pressPoint.y) <= reach) return;
  const int item = s.pressItem;
  s.pressItem = -1;
  if (GetCapture() == hwnd) ReleaseCapture();
  if (ValidItem(s, static_cast<WPARAM>(item)))
    TellListNotice(hwnd, LVN_BEGINDRAG, item, 0, s.pressPoint);
}

LRESULT KeyDown(HWND hwnd, ViewState& s, WPARAM key) {
  // The parent hears of every key first; it may destroy the view.
  NMLVKEYDOWN heard{
      {hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd)), LVN_KEYDOWN}, static_cast<WORD>(key), 0};
  if (HWND parent = GetParent(hwnd)) {
    SendMessageW(parent, WM_NOTIFY, heard.hdr.idFrom, reinterpret_cast<LPARAM>(&heard));
  }
  if (!IsWindow(hwnd)) return 0;
  const int count = static_cast<int>(s.items.size());
  if (count == 0) return 0;
  const int focused = FocusedItem(s);
  int to = focused;
  // In the list view the side keys move a column; in the icon grid the
  // side keys move a cell and the up and down keys a row of cells.
  const bool grid = IsIconGrid(hwnd, s);
  const int across = IsList(hwnd) ? RowsPerColumn(hwnd, s) : grid ? 1 : 0;
  const int down = grid ? GridCellsOf(hwnd, s).across : 1;
  switch (key) {
    case VK_LEFT:
      if (!across) return 0;
      to = focused < 0 ? 0 : std::max(0, focused - across);
      break;
    case VK_RIGHT:
      if (!across) return 0;
      to = focused < 0 ? 0 : std::min(count - 1, focused + across);
      break;
    case VK_UP:
      to = focused < 0 ? 0 : focused - down < 0 ? focused : focused - down;
      break;
    case VK_DOWN:
      to = focused < 0 ? 0 : focused + down >= count ? focused : focused + down;
      break;
    case VK_HOME:
      to = 0;
      break;
    case VK_END:
      to = count - 1;
      break;
    case VK_PRIOR:
      to = std::max(0, (focused < 0 ? 0 : focused) - std::max(1, PerPage(hwnd, s) - 1));
      break;
    case VK_NEXT:
      to = std::min(count - 1, (focused < 0 ? 0 : focused) + std::max(1, PerPage(hwnd, s) - 1));
      break;
    default:
      return 0;
  }
  SelectOnly(hwnd, s, to);
  return 0;
}

LRESULT ViewMessage(HWND hwnd, ViewState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LVM_GETITEMCOUNT:
      return static_cast<LRESULT>(s.items.size());
    case LVM_INSERTITEMW:
      return InsertItem(hwnd, s, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_DELETEITEM:
      if (!ValidItem(s, wParam)) return FALSE;
      if (s.edit && s.editItem == static_cast<int>(wParam) && !EndEdit(hwnd, s, false)) return TRUE;
      if (!ValidItem(s, wParam)) return FALSE;
      // An edit of a later item stays with that item.
      if (s.editItem > static_cast<int>(wParam)) --s.editItem;
      s.items.erase(s.items.begin() + static_cast<ptrdiff_t>(wParam));
      InvalidateRect(hwnd, nullptr, TRUE);
      ScrollTo(hwnd, s, s.top);
      return TRUE;
    case LVM_DELETEALLITEMS:
      if (!EndEdit(hwnd, s, false)) return TRUE;
      s.items.clear();
      InvalidateRect(hwnd, nullptr, TRUE);
      ScrollTo(hwnd, s, 0);
      return TRUE;
    case LVM_SETITEMSTATE:
      return SetItemState(hwnd, s, wParam, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_GETITEMSTATE:
      return ValidItem(s, wParam) ? s.items[wParam].state & static_cast<UINT>(lParam) : 0;
    case LVM_GETNEXTITEM:
      return NextItem(s, wParam, lParam);
    case LVM_GETSELECTEDCOUNT:
      return std::count_if(s.items.begin(), s.items.end(),
                           [](const ViewItem& item) { return item.state & LVIS_SELECTED; });
    case LVM_GETITEMW:
      return GetItem(hwnd, s, reinterpret_cast<LVITEMW*>(lParam));
    case LVM_INSERTCOLUMNW:
      return InsertColumn(hwnd, s, wParam, reinterpret_cast<const LVCOLUMNW*>(lParam));
    case LVM_DELETECOLUMN:
      return DeleteColumn(hwnd, s, wParam);
    case LVM_GETCOLUMNW:
      return GetColumn(s, wParam, reinterpret_cast<LVCOLUMNW*>(lParam));
    case LVM_GETCOLUMNWIDTH:
      if (IsList(hwnd)) return s.listColumnWidth;
      return wParam < s.columns.size() ? s.columns[wParam].width : 0;
    case LVM_SETCOLUMNWIDTH:
      // The list view has one width for all its columns.
      if (IsList(hwnd)) {
        s.listColumnWidth = std::clamp(static_cast<int>(lParam), 1, kMaxColumnWidth);
        ScrollColumnsTo(hwnd, s, s.firstColumn);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
      }
      if (wParam >= s.columns.size()) return FALSE;
      s.columns[wParam].width = std::clamp(static_cast<int>(lParam), 0, kMaxColumnWidth);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case LVM_GETCOLUMNORDERARRAY:
      return ColumnOrder(s, wParam, lParam, false);
    case LVM_SETCOLUMNORDERARRAY:
      return ColumnOrder(s, wParam, lParam, true);
    case LVM_GETITEMTEXTW: {
      auto* item = reinterpret_cast<LVITEMW*>(lParam);
      if (!item) return 0;
      return GetItemText(hwnd, s, wParam, item);
    }
    case LVM_SETITEMTEXTW:
      return SetItemText(hwnd, s, wParam, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect || !ValidItem(s, wParam) || rect->left < LVIR_BOUNDS ||
          rect->left > LVIR_SELECTBOUNDS)
        return FALSE;
      *rect = ItemRect(hwnd, s, wParam, rect->left);
      return TRUE;
    }
    case LVM_GETSUBITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect || !ValidItem(s, wParam)) return FALSE;
      const int column = rect->top;
      if (column == 0) {
        *rect = ItemRect(hwnd, s, wParam, rect->left == LVIR_LABEL ? LVIR_LABEL : LVIR_BOUNDS);
        return TRUE;
      }
      int left = 0, right = 0;
      if (column < 0 || !ColumnSpan(s, column, &left, &right)) return FALSE;
      const RECT row = ItemRect(hwnd, s, wParam, LVIR_BOUNDS);
      *rect = RECT{left, row.top, right, row.bottom};
      return TRUE;
    }
    case LVM_HITTEST: {
      auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
      if (!info) return -1;
      info->iItem = HitItem(hwnd, s, info->pt, &info->flags);
      info->iSubItem = 0;
      return info->iItem;
    }
    case LVM_GETTOPINDEX:
      if (IsList(hwnd)) return s.firstColumn * RowsPerColumn(hwnd, s);
      return IsReport(hwnd) ? s.top : 0;
    case LVM_SETITEMCOUNT:
      try {
        s.items.reserve(std::min<size_t>(wParam, kMostRowsAhead));
      } catch (const std::bad_alloc&) {
        return FALSE;
      }
      return TRUE;
    case LVM_SETITEMPOSITION:
      if (!ValidItem(s, wParam)) return FALSE;
      s.items[wParam].position = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (!IsReport(hwnd) && !IsList(hwnd)) InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case LVM_GETITEMPOSITION: {
      auto* point = reinterpret_cast<POINT*>(lParam);
      if (!point || !ValidItem(s, wParam)) return FALSE;
      const RECT r = ItemRect(hwnd, s, wParam, LVIR_BOUNDS);
      *point = POINT{r.left, r.top};
      return TRUE;
    }
    case LVM_GETCOUNTPERPAGE:
      return PerPage(hwnd, s);
    case LVM_ENSUREVISIBLE:
      if (!ValidItem(s, wParam)) return FALSE;
      EnsureVisible(hwnd, s, static_cast<int>(wParam));
      return TRUE;
    case LVM_SCROLL:
      if (IsIconGrid(hwnd, s)) {
        ScrollGridTo(hwnd, s, s.gridTop + static_cast<int>(lParam));
        return TRUE;
      }
      if (IsList(hwnd)) {
        // Sideways by whole columns, at least one for any distance.
        const int dx = static_cast<int>(wParam);
        int columns = dx / std::max(1, s.listColumnWidth);
        if (dx && !columns) columns = dx > 0 ? 1 : -1;
        ScrollColumnsTo(hwnd, s, s.firstColumn + columns);
        return TRUE;
      }
      ScrollTo(hwnd, s, s.top + static_cast<int>(lParam) / std::max(1, RowHeight(hwnd, s)));
      return TRUE;
    case WM_HSCROLL:
      if (IsList(hwnd)) {
        const int shown = ColumnsShown(hwnd, s);
        int first = s.firstColumn;
        switch (LOWORD(wParam)) {
          case SB_LINEUP:
            --first;
            break;
          case SB_LINEDOWN:
            ++first;
            break;
          case SB_PAGEUP:
            first -= shown;
            break;
          case SB_PAGEDOWN:
            first += shown;
            break;
          default:
            break;
        }
        ScrollColumnsTo(hwnd, s, first);
      }
      return 0;
    case WM_VSCROLL:
      if (IsIconGrid(hwnd, s)) {
        ScrollGridTo(hwnd, s, ScrolledGridTop(hwnd, s, wParam));
      } else {
        ScrollTo(hwnd, s, ScrolledTop(hwnd, s, wParam));
      }
      return 0;
    case WM_MOUSEWHEEL: {
      // A notch (120) scrolls three rows, or one row of icon cells.
      const int notches = static_cast<short>(HIWORD(wParam)) / WHEEL_DELTA;
      if (IsIconGrid(hwnd, s)) {
        ScrollGridTo(hwnd, s, s.gridTop - notches * GridCellsOf(hwnd, s).height);
      } else {
        ScrollTo(hwnd, s, s.top - notches * 3);
      }
      return 0;
    }
    case WM_CREATE:
      MakeHeader(hwnd, s);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_STYLECHANGED:
      PlaceHeader(hwnd, s);
      InvalidateRect(hwnd, nullptr, TRUE);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case LVM_GETHEADER:
      return reinterpret_cast<LRESULT>(s.header);
    case WM_SIZE:
      ScrollTo(hwnd, s, s.top);
      PlaceHeader(hwnd, s);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case LVM_GETBKCOLOR:
      return s.background;
    case LVM_SETBKCOLOR:
      s.background = static_cast<COLORREF>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case LVM_GETTEXTCOLOR:
      return s.textColour;
    case LVM_SETTEXTCOLOR:
      s.textColour = static_cast<COLORREF>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case LVM_GETTEXTBKCOLOR:
      return s.textBackground;
    case LVM_SETTEXTBKCOLOR:
      s.textBackground = static_cast<COLORREF>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case LVM_GETIMAGELIST:
      if (wParam == LVSIL_NORMAL) return reinterpret_cast<LRESULT>(s.normalImages);
      return wParam == LVSIL_SMALL ? reinterpret_cast<LRESULT>(s.smallImages) : 0;
    case LVM_SETIMAGELIST: {
      if (wParam != LVSIL_SMALL && wParam != LVSIL_NORMAL) return 0;
      HIMAGELIST& slot = wParam == LVSIL_SMALL ? s.smallImages : s.normalImages;
      HIMAGELIST previous = slot;
      slot = reinterpret_cast<HIMAGELIST>(lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(previous);
    }
    case LVM_GETSTRINGWIDTHW:
      return StringWidth(hwnd, s, reinterpret_cast<LPCWSTR>(lParam));
    case LVM_EDITLABELW:
      return EditLabel(hwnd, s, wParam);
    case LVM_GETEDITCONTROL:
      return reinterpret_cast<LRESULT>(s.edit ? s.edit : s.endingEdit);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      // An older control does not know the message.
      if (!ExtendedStylesSupported()) return 0;
      const DWORD before = s.extendedStyle;
      const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
      s.extendedStyle = (before & ~mask) | (static_cast<DWORD>(lParam) & mask);
      if (s.extendedStyle != before) InvalidateRect(hwnd, nullptr, TRUE);
      return before;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return ExtendedStylesSupported() ? s.extendedStyle : 0;
    case WM_SETFONT:
      s.font = reinterpret_cast<HFONT>(wParam);
      s.textHeight = 0;
      PlaceHeader(hwnd, s);
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s.font);
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(hwnd, &client);
      FillWith(reinterpret_cast<HDC>(wParam), client, s.background);
      return 1;
    }
    case WM_PAINT:
      Paint(hwnd, s);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
      Click(hwnd, s, lParam, NM_CLICK);
      return 0;
    case WM_MOUSEMOVE:
      MouseMove(hwnd, s, wParam, lParam);
      return 0;
    case WM_LBUTTONUP:
      s.pressItem = -1;
      if (GetCapture() == hwnd) ReleaseCapture();
      return 0;
    case WM_LBUTTONDBLCLK:
      Click(hwnd, s, lParam, NM_DBLCLK);
      return 0;
    case WM_RBUTTONDOWN:
      Click(hwnd, s, lParam, NM_RCLICK);
      return 0;
    case WM_RBUTTONDBLCLK:
      Click(hwnd, s, lParam, NM_RDBLCLK);
      return 0;
    case WM_KEYDOWN:
      return KeyDown(hwnd, s, wParam);
    case WM_DESTROY:
      // The edit goes with the view, telling nobody.
      s.edit = nullptr;
      s.editItem = -1;
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(hwnd, nullptr, TRUE);
      Notify(hwnd, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace list_view

LRESULT ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace list_view;
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(new ViewState));
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  ViewState* state = StateOf(hwnd);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, 0, 0);
    delete state;
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  if (!state) return DefWindowProcW(hwnd, message, wParam, lParam);
  return ViewMessage(hwnd, *state, message, wParam, lParam);
}

}  // namespace win::detail

int BwListViewAppendCallbackItems(HWND list, int count) {
  return win::detail::list_view::AppendCallbackItemsTo(list, count);
}

void BwSetListViewExtendedStyles(BOOL supported) {
  win::detail::list_view::ExtendedStylesSupported() = supported != FALSE;
}
