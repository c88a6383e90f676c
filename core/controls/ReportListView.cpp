/*
 * Extends a list view so that a report row is shown and clicked across its whole width, also right
 * of the last column. SubclassWindow probes whether the control keeps extended styles;
 * SetExtendedStyle then either hands the style on or emulates whole rows with LVS_OWNERDRAWFIXED.
 * With the real style, PaintGap fills the space past the columns after the default painting and
 * ClickPastLastColumn routes clicks there to a row. Owner-drawn rows reach DrawItem as WM_DRAWITEM
 * through OnChildNotify. The gap code relies on client_, which is set at attach and on each
 * WM_SIZE.
 */
#include "ReportListView.h"

#include <algorithm>
#include <vector>

#include "win/Gdi.h"
#include "win/ImageList.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"

IMPLEMENT_DYNAMIC(CBxReportListView, CWnd)

namespace {

constexpr BYTE kKeyF2 = 0x71;
// A column narrower than this leaves its own left edge as the gap's start.
constexpr int kNarrowColumn = 13;

// A colour the view answers, or the system colour for none or a value that
// is not a colour.
COLORREF UsableColour(LRESULT answer, int fallback) {
  // A plain colour has a zero top byte: white, 0x00FFFFFF, is kept, while CLR_DEFAULT, 0xFF000000,
  // falls back to the system colour.
  const auto colour = static_cast<COLORREF>(answer);
  return colour == CLR_NONE || colour > 0xFFFFFF ? ::GetSysColor(fallback) : colour;
}

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = ::CreateSolidBrush(colour);
  ::FillRect(dc, &r, brush);
  ::DeleteObject(brush);
}

// Measures with the font selected in dc; if the call fails the text counts as 0 wide.
int TextWidth(HDC dc, const std::u16string& text) {
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::u16string CBxReportListView::ShortenedText(HDC dc, const std::u16string& text, int room,
                                                int margin) {
  // The margin is the padding of both sides together: a text 100 wide with margin 4 stays whole in
  // a room of 104 and is shortened in 103.
  if (text.empty() || TextWidth(dc, text) + margin <= room) return text;
  // The length of the last character of a text: a surrogate pair is one.
  const auto lastLength = [](const std::u16string& t) {
    const size_t n = t.size();
    return n >= 2 && IsLowSurrogate(t[n - 1]) && IsHighSurrogate(t[n - 2]) ? size_t{2} : size_t{1};
  };
  const size_t first =
      text.size() >= 2 && IsHighSurrogate(text[0]) && IsLowSurrogate(text[1]) ? 2 : 1;
  // Whole characters go from the end until the rest and "..." fit; the
  // first character stays whatever the room.
  std::u16string kept = text;
  // With letters 10 wide, dots 12 in all, room 40 and margin 4, "ABCDE" shrinks until "AB..."
  // needs 32 + 4 = 36. A single character that does not fit still comes back with the dots added.
  while (kept.size() > first && TextWidth(dc, kept + u"...") + margin > room)
    kept.resize(kept.size() - lastLength(kept));
  return kept + u"...";
}

BOOL CBxReportListView::SubclassWindow(HWND hwnd) {
  if (!CWnd::SubclassWindow(hwnd)) return FALSE;
  // A new attach starts from nothing known; until the probe succeeds GetExtendedStyle answers 0.
  supported_ = false;
  applied_ = false;
  extendedStyle_ = 0;
  // A bordered, scrolling, sunken view; disabled when asked.
  DWORD style = static_cast<DWORD>(::GetWindowLongW(hwnd, GWL_STYLE)) | WS_BORDER | WS_VSCROLL;
  if (!enabled_) style |= WS_DISABLED;
  ::SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(style));
  ::SetWindowLongW(hwnd, GWL_EXSTYLE,
                   ::GetWindowLongW(hwnd, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_CLIENTEDGE));
  ::GetClientRect(hwnd, &client_);
  ReadColours();
  // The probe: a list view that keeps LVS_EX_HEADERDRAGDROP keeps extended
  // styles.
  const auto current = static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE));
  // The bit is cleared first, so finding it after the next call shows that the control took it. A
  // wParam of 0 replaces all the styles at once, which is why the rest of current is sent along.
  SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, current & ~LVS_EX_HEADERDRAGDROP);
  // With probeOption_ set the test is skipped and supported_ stays false, which leads to the
  // owner-drawn emulation.
  if (!probeOption_) {
    SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, current | LVS_EX_HEADERDRAGDROP);
    supported_ = (SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE) & LVS_EX_HEADERDRAGDROP) ==
                 LVS_EX_HEADERDRAGDROP;
  }
  // Report and list view (style bit 0) ask for whole rows.
  DWORD wanted = current & ~LVS_EX_HEADERDRAGDROP;
  // Report is type 1 and list is type 3, so both pass; icon (0) and small icon (2) do not.
  if ((style & 1) && fullRowRequest_) wanted |= LVS_EX_FULLROWSELECT;
  // The probe's bit is not in wanted, so header dragging is off from here on, even if the view had
  // it before.
  SetExtendedStyle(wanted);
  // In the emulation GetExtendedStyle answers 0, so any wanted style leaves applied_ false and the
  // first click tries again.
  applied_ = GetExtendedStyle() == wanted;
  return TRUE;
}

void CBxReportListView::ReadColours() {
  backColour_ = UsableColour(SendMessage(LVM_GETTEXTBKCOLOR), COLOR_WINDOW);
  textColour_ = UsableColour(SendMessage(LVM_GETTEXTCOLOR), COLOR_WINDOWTEXT);
}

DWORD CBxReportListView::GetExtendedStyle() const {
  // The 0 for a view without extended styles also makes FullRowReport false, which keeps the gap
  // painting and the click column away from emulated rows.
  if (!supported_ || !m_hWnd) return 0;
  return static_cast<DWORD>(::SendMessageW(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
}

void CBxReportListView::SetExtendedStyle(DWORD style) {
  if (!m_hWnd) return;
  // Kept on both paths: a click tries the stored style once more, and on a
  // view without extended styles that must be the style it emulates.
  extendedStyle_ = style;
  if (supported_) {
    SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style);
    return;
  }
  // Without extended styles whole rows are drawn here.
  const auto before = static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE));
  const DWORD after =
      (style & LVS_EX_FULLROWSELECT) ? before | LVS_OWNERDRAWFIXED : before & ~LVS_OWNERDRAWFIXED;
  // Nothing to do when the bit already stands as wanted; otherwise SWP_FRAMECHANGED follows so
  // that the window takes notice of the changed style.
  if (after == before) return;
  ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(after));
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// The search starts before the first row; the answer is -1 when no row has the focus.
int CBxReportListView::GetFocusedItem() const {
  return static_cast<int>(
      ::SendMessageW(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

void CBxReportListView::SelectItem(int index) {
  LVITEMW item{};
  // Only these two bits are set, and only on this row: in a multiple-selection view other rows
  // stay selected. An index of -1 would address every row.
  item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendMessageW(m_hWnd, LVM_SETITEMSTATE, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&item));
}

bool CBxReportListView::IsReport() const {
  return (::GetWindowLongW(m_hWnd, GWL_STYLE) & LVS_TYPEMASK) == LVS_REPORT;
}

bool CBxReportListView::OwnerDrawnReport() const {
  return IsReport() && (::GetWindowLongW(m_hWnd, GWL_STYLE) & LVS_OWNERDRAWFIXED);
}

bool CBxReportListView::FullRowReport() const {
  // The row count matters because callers measure the top row, and without rows there is nothing
  // to measure.
  return IsReport() && (GetExtendedStyle() & LVS_EX_FULLROWSELECT) && ItemCount() > 0;
}

int CBxReportListView::ItemCount() const {
  return static_cast<int>(::SendMessageW(m_hWnd, LVM_GETITEMCOUNT, 0, 0));
}

int CBxReportListView::ColumnCount() const {
  int count = 0;
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  // The list view is asked for column 0, 1, 2 and so on; the first index it refuses is the count.
  while (::SendMessageW(m_hWnd, LVM_GETCOLUMNW, static_cast<WPARAM>(count),
                        reinterpret_cast<LPARAM>(&column)))
    ++count;
  return count;
}

RECT CBxReportListView::ItemRect(int index, int part) const {
  // LVM_GETITEMRECT reads the wanted part from the left field before it overwrites the rectangle.
  // A failure gives an empty rectangle, which callers see as zero width.
  RECT r{part, 0, 0, 0};
  if (!::SendMessageW(m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(index),
                      reinterpret_cast<LPARAM>(&r)))
    return RECT{};
  return r;
}

void CBxReportListView::RepaintFocusedAndSelected() {
  for (int i = 0; i < ItemCount(); ++i) {
    const UINT state = static_cast<UINT>(
        SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_FOCUSED | LVIS_SELECTED));
    // Rows with neither state look the same with and without the focus, so they are not redrawn.
    if (!state) continue;
    const RECT r = ItemRect(i, LVIR_BOUNDS);
    ::InvalidateRect(m_hWnd, &r, TRUE);
  }
}

LRESULT CBxReportListView::ClickPastLastColumn(UINT message, WPARAM wParam, LPARAM lParam) {
  // The cast through short keeps the sign: a low word of 0xFFFB is -5, not 65531.
  const int x = static_cast<short>(LOWORD(lParam));
  // The right edge of any row is the right edge of the last column, scrolling included; the top
  // row serves for it.
  const int top = static_cast<int>(SendMessage(LVM_GETTOPINDEX));
  const RECT bounds = ItemRect(top, LVIR_BOUNDS);
  // A copy, since a WM_SIZE during the nested handling below would change client_.
  const RECT client = client_;
  if (x < bounds.right) return CWnd::WindowProc(message, wParam, lParam);
  // A column reaching past the client's right edge takes the click for the
  // row under it, and goes again.
  // The parent hears the click while the column is there and may add or
  // remove columns: the column is found again by its own sub-item number.
  const int last = ColumnCount();
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH | LVCF_SUBITEM;
  // With the columns ending at 300 and the client at 400 the width is 102, so the column reaches 2
  // pixels past the edge.
  column.cx = client.right - bounds.right + 2;
  column.iSubItem = kClickColumnSubItem;
  const auto added = static_cast<int>(
      SendMessage(LVM_INSERTCOLUMNW, static_cast<WPARAM>(last), reinterpret_cast<LPARAM>(&column)));
  const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
  // The insertion answers -1 when it failed, and then there is no column to take away. The window
  // may also have gone during the click.
  if (added >= 0 && m_hWnd) {
    // The search runs from the end, where the column was put, and stops at the first match.
    for (int i = ColumnCount() - 1; i >= 0; --i) {
      LVCOLUMNW kept{};
      kept.mask = LVCF_SUBITEM;
      if (SendMessage(LVM_GETCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&kept)) &&
          kept.iSubItem == kClickColumnSubItem) {
        SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(i));
        break;
      }
    }
  }
  // The gap is repainted because the temporary column covered it; the WM_PAINT that follows
  // reaches PaintGap.
  if (m_hWnd) {
    RECT gap{bounds.right, client.top, client.right, client.bottom};
    ::InvalidateRect(m_hWnd, &gap, TRUE);
  }
  return result;
}

void CBxReportListView::Paint() {
  // The small icons get the window colour behind them for the default painting only. The old
  // colour is put back afterwards, since an image list can serve other controls too.
  HIMAGELIST small = reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, LVSIL_SMALL));
  const COLORREF oldImageBack =
      small ? ImageList_SetBkColor(small, ::GetSysColor(COLOR_WINDOW)) : 0;
  if (OwnerDrawnReport() && ItemCount() > 0) {
    // The rows are drawn over their columns only: the rest of the area to
    // be painted is cleared by the default painting.
    RECT update{};
    if (::GetUpdateRect(m_hWnd, &update, FALSE)) {
      const RECT bounds = ItemRect(0, LVIR_BOUNDS);
      update.left = std::max(update.left, bounds.right);
      if (update.left < update.right) ::InvalidateRect(m_hWnd, &update, FALSE);
    }
  }
  CWnd::WindowProc(WM_PAINT, 0, 0);
  if (small) ImageList_SetBkColor(small, oldImageBack);
  // This must follow the default painting, which would cover it. The update region is used up by
  // then, so PaintGap draws on a DC from GetDC and redoes the whole gap each time.
  PaintGap();
}

void CBxReportListView::PaintGap() {
  if (!FullRowReport()) return;
  const int top = static_cast<int>(SendMessage(LVM_GETTOPINDEX));
  const RECT bounds = ItemRect(top, LVIR_BOUNDS);
  const RECT client = client_;
  if (bounds.right >= client.right) return;
  int left = bounds.right;
  const int last = ColumnCount() - 1;
  if (last >= 0) {
    const int width = static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(last)));
    // A last column 10 wide that ends at 300 moves the start of the gap to 290; one 13 wide leaves
    // it at 300.
    if (width < kNarrowColumn) left -= width;
  }
  HDC dc = ::GetDC(m_hWnd);
  const auto background = static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR));
  // The whole gap down to the client's bottom is cleared first, so unselected rows and the space
  // below the last row need no drawing in the loop.
  Fill(dc, RECT{left, bounds.top, client.right, client.bottom}, background);
  const bool focused = ::GetFocus() == m_hWnd;
  const bool showAlways = (::GetWindowLongW(m_hWnd, GWL_STYLE) & LVS_SHOWSELALWAYS) != 0;
  for (int i = top; i < ItemCount(); ++i) {
    const RECT row = ItemRect(i, LVIR_BOUNDS);
    // Rows run downwards, so the first one below the client ends the loop.
    if (row.top >= client.bottom) break;
    const UINT state = static_cast<UINT>(
        SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_FOCUSED | LVIS_SELECTED));
    const RECT part{left, row.top, client.right, row.bottom};
    // Without the focus a selection shows only under LVS_SHOWSELALWAYS, and then in the
    // button-face colour.
    if ((state & LVIS_SELECTED) && (focused || showAlways))
      Fill(dc, part, ::GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    if ((state & LVIS_FOCUSED) && focused) {
      // DrawFocusRect inverts pixels, so the frame needs a freshly filled ground in the gap.
      Fill(dc, part, (state & LVIS_SELECTED) ? ::GetSysColor(COLOR_HIGHLIGHT) : background);
      const RECT label = ItemRect(i, LVIR_LABEL);
      // The frame starts at the label and not at the gap, so it encloses the whole row.
      RECT mark{label.left, row.top, client.right, row.bottom};
      ::DrawFocusRect(dc, &mark);
    }
  }
  ::ReleaseDC(m_hWnd, dc);
}

void CBxReportListView::DrawItem(const DRAWITEMSTRUCT& draw) {
  // An item id of 0xFFFFFFFF, sent when there is no row, turns negative here and is skipped.
  if (!m_hWnd || static_cast<int>(draw.itemID) < 0) return;
  // The colours are read again for each row, so a change made by the program shows at the next
  // drawing.
  ReadColours();
  HDC dc = draw.hDC;
  const int index = static_cast<int>(draw.itemID);
  std::u16string text(kMaxText + 1, u'\0');
  LVITEMW item{};
  item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE;
  item.iItem = index;
  // All state bits are asked for: selection, focus, cut, drop highlight and the overlay index are
  // used below.
  item.stateMask = 0xFFFF;
  item.pszText = text.data();
  item.cchTextMax = kMaxText + 1;
  if (!SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return;
  text.resize(std::char_traits<char16_t>::length(text.c_str()));
  const bool focused = ::GetFocus() == m_hWnd;
  const DWORD style = static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE));
  // A drop target is lit whether or not the view has the focus; a selected row needs the focus or
  // LVS_SHOWSELALWAYS.
  const bool lit = ((item.state & LVIS_SELECTED) && (focused || (style & LVS_SHOWSELALWAYS))) ||
                   (item.state & LVIS_DROPHILITED);
  const COLORREF ink = lit ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : textColour_;
  const COLORREF paper = lit ? ::GetSysColor(COLOR_HIGHLIGHT) : backColour_;
  const RECT label = ItemRect(index, LVIR_LABEL);
  // The row begins at the label, so the icon's strip to its left is not filled here.
  const RECT row{label.left, draw.rcItem.top, draw.rcItem.right, draw.rcItem.bottom};
  Fill(dc, row, paper);
  // The small icon, at most 16 x 16 and never wider than its column.
  HIMAGELIST small = reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, LVSIL_SMALL));
  const RECT icon = ItemRect(index, LVIR_ICON);
  // ItemRect answers an empty rectangle on failure, which also ends up here as no icon. The item's
  // overlay bits sit where the image list expects them and are passed on without a shift.
  if (small && icon.right > icon.left) {
    // Cut items fade into the background, lit rows into the highlight.
    UINT drawStyle = ILD_TRANSPARENT | (item.state & LVIS_OVERLAYMASK);
    COLORREF blend = CLR_NONE;
    // Cut is tested first, so a row both cut and lit fades into the background colour.
    if (item.state & LVIS_CUT) {
      drawStyle |= ILD_BLEND50;
      blend = backColour_;
    } else if (lit) {
      drawStyle |= ILD_BLEND50;
      blend = ::GetSysColor(COLOR_HIGHLIGHT);
    }
    ImageList_DrawEx(small, item.iImage, dc, icon.left, icon.top,
                     std::min<int>(16, icon.right - icon.left),
                     std::min<int>(16, icon.bottom - icon.top), CLR_NONE, blend, drawStyle);
  }
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ink);
  const UINT line = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
  RECT labelText{label.left + 2, label.top, label.right - 2, label.bottom};
  // The margin of 4 matches the 2 pixels taken off each side above: a label from 10 to 110 leaves
  // 96 for the text in both places.
  const std::u16string shown = ShortenedText(dc, text, label.right - label.left, 4);
  ::DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &labelText, line);
  // The sub-items, each in its cell.
  const int columns = ColumnCount();
  for (int c = 1; c < columns; ++c) {
    // LVM_GETSUBITEMRECT reads the part from left and the sub-item number from top before it
    // writes the cell's rectangle.
    RECT cell{LVIR_BOUNDS, c, 0, 0};
    if (!SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&cell)))
      continue;
    std::u16string sub(kMaxText + 1, u'\0');
    LVITEMW subItem{};
    subItem.iSubItem = c;
    subItem.pszText = sub.data();
    subItem.cchTextMax = kMaxText + 1;
    SendMessage(LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&subItem));
    sub.resize(std::char_traits<char16_t>::length(sub.c_str()));
    LVCOLUMNW column{};
    column.mask = LVCF_FMT;
    SendMessage(LVM_GETCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&column));
    // The low two bits hold the alignment; masking drops the image and other format flags that may
    // be set beside them.
    const UINT align = (column.fmt & 3) == LVCFMT_RIGHT    ? DT_RIGHT
                       : (column.fmt & 3) == LVCFMT_CENTER ? DT_CENTER
                                                           : DT_LEFT;
    RECT inside{cell.left + 6, cell.top, cell.right - 6, cell.bottom};
    const std::u16string cut = ShortenedText(dc, sub, cell.right - cell.left, 12);
    // ShortenedText keeps the first character and the dots whatever the room, so the text can be
    // wider than a narrow cell and is clipped to it. Restoring the DC lifts the clip; otherwise
    // the next cell would be intersected with this one and nothing of it drawn.
    const int save = ::SaveDC(dc);
    ::IntersectClipRect(dc, cell.left, cell.top, cell.right, cell.bottom);
    ::DrawTextW(dc, cut.c_str(), static_cast<int>(cut.size()), &inside, line | align);
    ::RestoreDC(dc, save);
  }
  // The frame comes last, since the fill and the texts would overwrite it.
  if ((item.state & LVIS_FOCUSED) && focused) ::DrawFocusRect(dc, &row);
}

void CBxReportListView::OnKeyDown(WPARAM key) {
  const bool control = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
  if (control && key == 'A' && ItemCount() > 0) {
    LVITEMW all{};
    all.state = all.stateMask = LVIS_SELECTED;
    // The item index -1 applies the state to all rows in one message; the focus stays where it is
    // because only the selected bit is in the mask.
    SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&all));
  } else if (key == kKeyF2) {
    const int focused = GetFocusedItem();
    if (focused >= 0) SendMessage(LVM_EDITLABELW, static_cast<WPARAM>(focused));
  }
}

BOOL CBxReportListView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_DRAWITEM && lParam) {
    DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    *result = TRUE;
    return TRUE;
  }
  // applied_ is set before the attempt, so there is one retry per attach, whatever its outcome.
  if (message == WM_NOTIFY && lParam && reinterpret_cast<const NMHDR*>(lParam)->code == NM_CLICK &&
      !applied_) {
    // A style the view did not take at attach is tried once more; the
    // click still reaches the parent.
    applied_ = true;
    SetExtendedStyle(extendedStyle_);
  }
  return FALSE;
}

LRESULT CBxReportListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      // The repaint follows the default handling, so the rows are invalidated after the control
      // has dealt with the focus change itself.
      if (OwnerDrawnReport()) RepaintFocusedAndSelected();
      return result;
    }
    case WM_SIZE: {
      const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      client_ = RECT{0, 0, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      return result;
    }
    // The focus is taken before the click is handled, so what is drawn during the handling already
    // shows a focused view.
    case WM_LBUTTONDOWN:
      ::SetFocus(m_hWnd);
      if (FullRowReport()) return ClickPastLastColumn(message, wParam, lParam);
      break;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      if (FullRowReport()) return ClickPastLastColumn(message, wParam, lParam);
      break;
    case WM_PAINT:
      // Paint runs the default painting itself, so the message must not fall through to the call
      // at the end.
      Paint();
      return 0;
    case WM_KEYDOWN:
      // The key still goes on to the default handling, which keeps the arrow keys and the
      // type-ahead search working.
      OnKeyDown(wParam);
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
