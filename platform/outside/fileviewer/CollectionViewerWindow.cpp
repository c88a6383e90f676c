// The collection viewer window: the entries of one collection file as
// thumbnails with their headings, one of them current.
#include "CollectionViewerWindow.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "outside/CollectionFile.h"
#include "outside/FileViewer.h"
#include "win/Dialog.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "win/Geometry.h"
#include "win/GlobalMemory.h"
#include "win/Input.h"
#include "win/Notify.h"
#include "win/PackedDib.h"
#include "win/Paint.h"
#include "win/Paths.h"
#include "win/SystemInfo.h"
#include "win/Text.h"
#include "win/Window.h"

namespace outside {

namespace {

// A grid cell: the thumbnail's square with the heading's line below.
constexpr int kCellWidth = 120;
constexpr int kCellHeight = 136;
// The width of the picture's box. Its height is what the cell leaves over: in a grid cell 136 - 8
// - 18 - 4 = 106.
constexpr int kThumbSize = 96;
constexpr int kThumbTop = 8;
constexpr int kHeadingHeight = 18;
constexpr int kMargin = 4;
// The frame of the current item.
constexpr int kCurrentFrame = 2;

// One per window, owned through GWLP_USERDATA from WM_CREATE to WM_NCDESTROY. Between messages
// current is -1 exactly when entries is empty, and otherwise a valid index, so code that finds it
// non-negative may index entries directly.
struct ViewerState {
  std::vector<CollectionEntry> entries;
  int current = -1;
  WPARAM viewMode = kGridView;
  // Borrowed from whoever sends WM_SETFONT and not deleted here; while it is null, Paint uses the
  // default GUI font.
  HFONT font = nullptr;
  // The first grid row shown.
  int firstRow = 0;
};

ViewerState* StateOf(HWND window) {
  return reinterpret_cast<ViewerState*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

SIZE ClientSize(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  return SIZE{client.right - client.left, client.bottom - client.top};
}

// Whole cells that fit across, but at least 1, since callers divide by the result. A client 500
// wide gives 500 / 120 = 4.
int Columns(HWND window) {
  return std::max(1, static_cast<int>(ClientSize(window).cx / kCellWidth));
}
int VisibleRows(HWND window) {
  return std::max(1, static_cast<int>(ClientSize(window).cy / kCellHeight));
}

// The heading an item shows: its title, else its file name.
const std::u16string& Heading(const CollectionEntry& entry) {
  return entry.title.empty() ? entry.fileName : entry.title;
}

// Sends rather than posts, so the parent has handled the code before this returns, and header can
// live on the stack.
void Notify(HWND window, UINT code) {
  HWND parent = GetParent(window);
  if (!parent) return;
  NMHDR header{};
  header.hwndFrom = window;
  header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(window));
  header.code = code;
  SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

// Keeps the current item's row in sight.
void ScrollToCurrent(HWND window, ViewerState& state) {
  if (state.current < 0) return;
  // With 4 columns and 2 visible rows, item 13 is in row 3; from firstRow 0 that is out of sight,
  // so firstRow becomes 3 - 2 + 1 = 2 and the item lands in the bottom row.
  const int row = state.current / Columns(window);
  const int rows = VisibleRows(window);
  if (row < state.firstRow) state.firstRow = row;
  if (row >= state.firstRow + rows) state.firstRow = row - rows + 1;
}

// The index may lie outside the list and is brought to the nearest end, so key handling can add
// and subtract without checks. Choosing the item that is already current does nothing, not even a
// notification.
void SetCurrent(HWND window, ViewerState& state, int index, bool notify) {
  const int count = static_cast<int>(state.entries.size());
  if (count == 0) return;
  index = std::clamp(index, 0, count - 1);
  if (index == state.current) return;
  state.current = index;
  ScrollToCurrent(window, state);
  InvalidateRect(window, nullptr, TRUE);
  // Comes last, so a parent that asks for the current item while handling the code gets the new
  // one.
  if (notify) Notify(window, kViewerCurrentChanged);
}

// The picture fitted into box, centred, its aspect kept.
void DrawPicture(HDC dc, const CollectionEntry& entry, const RECT& box) {
  // The block comes from a file: drawn only when its header accounts for
  // no more bytes than it has.
  if (entry.bitmap.size() < sizeof(BITMAPINFOHEADER) ||
      win::PackedDibSize(entry.bitmap.data()) > entry.bitmap.size()) {
    return;
  }
  const auto* dib = reinterpret_cast<const BITMAPINFO*>(entry.bitmap.data());
  const int width = dib->bmiHeader.biWidth;
  // A negative biHeight marks a bitmap stored top row first; the fitting needs just the size.
  const int height = std::abs(dib->bmiHeader.biHeight);
  const int boxWidth = box.right - box.left;
  const int boxHeight = box.bottom - box.top;
  if (width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0) return;
  int shownWidth = boxWidth;
  // Tries the full box width first and falls back to the full height when that is too tall. In a
  // 96 by 106 box, a 200 by 100 picture becomes 96 by 48, while a 100 by 200 one would be 192 high
  // and so becomes 53 by 106.
  int shownHeight = height * boxWidth / width;
  if (shownHeight > boxHeight) {
    shownHeight = boxHeight;
    shownWidth = width * boxHeight / height;
  }
  const int x = box.left + (boxWidth - shownWidth) / 2;
  const int y = box.top + (boxHeight - shownHeight) / 2;
  const uint8_t* bits = entry.bitmap.data() + win::PackedDibBitsOffset(dib);
  StretchDIBits(dc, x, y, shownWidth, shownHeight, 0, 0, width, height, bits, dib, DIB_RGB_COLORS,
                SRCCOPY);
  // One pixel larger on each side, as FrameRect draws inside its rectangle and would otherwise
  // cover the picture's edge.
  RECT frame{x - 1, y - 1, x + shownWidth + 1, y + shownHeight + 1};
  FrameRect(dc, &frame, GetSysColorBrush(COLOR_BTNSHADOW));
}

void DrawItem(HDC dc, const CollectionEntry& entry, const RECT& cell, bool current) {
  RECT thumb{cell.left + (cell.right - cell.left - kThumbSize) / 2, cell.top + kThumbTop, 0, 0};
  thumb.right = thumb.left + kThumbSize;
  // Measured up from the cell's bottom, so the box ends where the heading begins, also in the
  // enlarged view, where the cell is the whole client area.
  thumb.bottom = cell.bottom - kHeadingHeight - kMargin;
  if (entry.HasPreview()) {
    DrawPicture(dc, entry, thumb);
  } else {
    FrameRect(dc, &thumb, GetSysColorBrush(COLOR_GRAYTEXT));
  }
  RECT text{cell.left + kMargin, cell.bottom - kHeadingHeight - kMargin, cell.right - kMargin,
            cell.bottom - kMargin};
  SetBkMode(dc, TRANSPARENT);
  // DT_NOPREFIX keeps an ampersand in a title or file name from being drawn as an underline.
  DrawTextW(dc, reinterpret_cast<LPCWSTR>(Heading(entry).c_str()), -1, &text,
            DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (current) {
    RECT frame = cell;
    // Shrinks before each stroke, which gives nested one-pixel frames that leave the cell's
    // outermost pixel free.
    for (int i = 0; i < kCurrentFrame; ++i) {
      InflateRect(&frame, -1, -1);
      FrameRect(dc, &frame, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
  }
}

// Draws either the current item over the whole client area or the grid from firstRow down. The
// window class has no background brush, so the fill here is what clears old contents.
void Paint(HWND window, ViewerState& state) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  RECT client{};
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  HGDIOBJ oldFont = SelectObject(dc, state.font ? state.font : GetStockObject(DEFAULT_GUI_FONT));
  if (state.viewMode == kEnlargedView) {
    if (state.current >= 0) DrawItem(dc, state.entries[state.current], client, false);
  } else {
    const int columns = Columns(window);
    for (int i = state.firstRow * columns; i < static_cast<int>(state.entries.size()); ++i) {
      const int row = i / columns - state.firstRow;
      const int column = i % columns;
      const RECT cell{column * kCellWidth, row * kCellHeight, (column + 1) * kCellWidth,
                      (row + 1) * kCellHeight};
      // Cells come in row order, so the first one below the client area ends the work; a row that
      // is partly visible is still drawn.
      if (cell.top >= client.bottom) break;
      DrawItem(dc, state.entries[i], cell, i == state.current);
    }
  }
  // The old font goes back before EndPaint releases the DC, so the window's font isn't left
  // selected in it.
  SelectObject(dc, oldFont);
  EndPaint(window, &paint);
}

// Gives the index of the entry under a client point, or -1 for none. In the enlarged view the
// whole window counts as the current item.
int HitTest(HWND window, const ViewerState& state, POINT at) {
  if (state.viewMode == kEnlargedView) return state.current;
  const int columns = Columns(window);
  const int column = at.x / kCellWidth;
  // Division rounds toward zero, so x = -5 would count as column 0 without the sign test. The
  // strip right of the last whole column belongs to no item.
  if (at.x < 0 || at.y < 0 || column >= columns) return -1;
  // With 4 columns and firstRow 1, a click at (250, 140) is column 2 in shown row 1, so the index
  // is (1 + 1) * 4 + 2 = 10.
  const int index = (at.y / kCellHeight + state.firstRow) * columns + column;
  return index < static_cast<int>(state.entries.size()) ? index : -1;
}

// The text in a GlobalAlloc block (ANSI, with its terminator).
HGLOBAL TextBlock(const std::u16string& text) {
  const std::string ansi = win::WideToAnsiLenient(text);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, ansi.size() + 1);
  if (!block) return nullptr;
  auto* bytes = static_cast<char*>(GlobalLock(block));
  std::copy(ansi.begin(), ansi.end(), bytes);
  bytes[ansi.size()] = '\0';
  GlobalUnlock(block);
  return block;
}

// Stores a new text block's handle through out, or null when there is no current item. A null out
// is ignored, and no block is made.
void AnswerText(const ViewerState& state, LPARAM out,
                const std::u16string CollectionEntry::*field) {
  auto* handle = reinterpret_cast<HGLOBAL*>(out);
  if (!handle) return;
  *handle = state.current < 0 ? nullptr : TextBlock(state.entries[state.current].*field);
}

// Shows the collection file at the ANSI path (empty: nothing): 0, or
// kCollectionUnreadable with nothing shown.
int ShowCollection(HWND window, ViewerState& state, const char* path) {
  // The old collection goes before the new one is read, so a failure leaves the viewer empty
  // rather than showing stale entries.
  state.entries.clear();
  state.current = -1;
  state.firstRow = 0;
  InvalidateRect(window, nullptr, TRUE);
  if (!path || !*path) return 0;
  const std::optional<std::u16string> wide = win::AnsiToWide(path);
  // The path can fail at three steps, the ANSI conversion, the mapping to a Linux path and the
  // reading, and they all lead to kCollectionUnreadable.
  const std::optional<std::string> linux = wide ? win::LinuxPathFromWindows(*wide) : std::nullopt;
  std::optional<std::vector<CollectionEntry>> entries =
      linux ? ReadCollectionFile(*linux) : std::nullopt;
  if (!entries) return kCollectionUnreadable;
  state.entries = std::move(*entries);
  // A readable collection without entries is a success that leaves current at -1. The parent gets
  // no notification of the first item.
  if (!state.entries.empty()) state.current = 0;
  return 0;
}

void OnKey(HWND window, ViewerState& state, WPARAM key) {
  // In the enlarged view the up and down keys step one entry, like left and right. In the grid
  // they move by a row: from item 2 of 4 columns, up asks for -2, which SetCurrent turns into 0.
  const int columns = state.viewMode == kEnlargedView ? 1 : Columns(window);
  const int page = columns * VisibleRows(window);
  const int count = static_cast<int>(state.entries.size());
  switch (key) {
    case VK_RETURN:
    case VK_SPACE:
      if (state.current >= 0) Notify(window, kViewerItemActivated);
      return;
    case VK_LEFT:
      SetCurrent(window, state, state.current - 1, true);
      return;
    case VK_RIGHT:
      SetCurrent(window, state, state.current + 1, true);
      return;
    case VK_UP:
      SetCurrent(window, state, state.current - columns, true);
      return;
    case VK_DOWN:
      SetCurrent(window, state, state.current + columns, true);
      return;
    case VK_PRIOR:
      SetCurrent(window, state, state.current - page, true);
      return;
    case VK_NEXT:
      SetCurrent(window, state, state.current + page, true);
      return;
    case VK_HOME:
      SetCurrent(window, state, 0, true);
      return;
    case VK_END:
      // With no entries this asks for -1, which does no harm because SetCurrent returns first on
      // an empty list.
      SetCurrent(window, state, count - 1, true);
      return;
    default:
      return;
  }
}

// Handles the state's creation and destruction first, then the messages that need it. Requests
// with an answer write it through a pointer in lParam and return 0, except that
// kViewerShowCollection takes its path in lParam and its result pointer in wParam.
LRESULT ViewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ViewerState* state = StateOf(window);
  switch (message) {
    case WM_CREATE:
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new ViewerState()));
      return 0;
    case WM_NCDESTROY:
      delete state;
      // Cleared so that a message arriving after this finds no state instead of a deleted one.
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      return DefWindowProcW(window, message, wParam, lParam);
    default:
      break;
  }
  // Some messages, such as WM_NCCREATE, arrive before WM_CREATE has made the state.
  if (!state) return DefWindowProcW(window, message, wParam, lParam);
  switch (message) {
    case WM_SETFONT:
      state->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(state->font);
    case WM_PAINT:
      Paint(window, *state);
      return 0;
    case WM_GETDLGCODE:
      // Without this a dialog would keep the arrows for moving the focus and Enter for its default
      // button, and OnKey wouldn't see them.
      return DLGC_WANTARROWS | DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
      OnKey(window, *state, wParam);
      return 0;
    case WM_LBUTTONDOWN:
    // The second press of a double click comes as this message in place of WM_LBUTTONDOWN, so it
    // selects too; the parent hears of a changed item before its activation.
    case WM_LBUTTONDBLCLK: {
      SetFocus(window);
      const int index = HitTest(window, *state, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (index < 0) return 0;
      SetCurrent(window, *state, index, true);
      if (message == WM_LBUTTONDBLCLK) Notify(window, kViewerItemActivated);
      return 0;
    }
    case WM_SIZE:
      // A new width changes the column count and so the current item's row: item 10 is in row 2 of
      // 4 columns but in row 5 of 2.
      ScrollToCurrent(window, *state);
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case kViewerSetViewMode:
      // Any value other than kEnlargedView selects the grid.
      state->viewMode = wParam == kEnlargedView ? kEnlargedView : kGridView;
      ScrollToCurrent(window, *state);
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case kViewerGetCurrent:
      if (lParam) *reinterpret_cast<int*>(lParam) = state->current;
      return 0;
    case kViewerSetCurrent:
      // The sender asked for this change itself, so it isn't notified; the index is still clamped.
      SetCurrent(window, *state, static_cast<int>(lParam), false);
      return 0;
    case kViewerGetHeading:
      // Answers the title as stored; the fallback to the file name in Heading applies to drawing
      // only.
      AnswerText(*state, lParam, &CollectionEntry::title);
      return 0;
    case kViewerGetFileName:
      AnswerText(*state, lParam, &CollectionEntry::fileName);
      return 0;
    case kViewerGetUpdater:
      AnswerText(*state, lParam, &CollectionEntry::updater);
      return 0;
    case kViewerGetDate:
      AnswerText(*state, lParam, &CollectionEntry::date);
      return 0;
    case kViewerGetCount:
      if (lParam) *reinterpret_cast<int*>(lParam) = static_cast<int>(state->entries.size());
      return 0;
    case kViewerShowCollection: {
      const int result = ShowCollection(window, *state, reinterpret_cast<const char*>(lParam));
      if (wParam) *reinterpret_cast<int*>(wParam) = result;
      return 0;
    }
    case kViewerStart:
      // Accepted without any work.
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

void RegisterCollectionViewerClass() {
  WNDCLASSW wc{};
  // Needed for WM_LBUTTONDBLCLK: without this style Windows sends a second WM_LBUTTONDOWN, and a
  // double click would activate nothing.
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = ViewerProc;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = reinterpret_cast<LPCWSTR>(kCollectionViewerClass);
  RegisterClassW(&wc);
}

// Windows refuses this while a window of the class still exists, so the viewers have to be
// destroyed first.
void UnregisterCollectionViewerClass() {
  UnregisterClassW(reinterpret_cast<LPCWSTR>(kCollectionViewerClass), nullptr);
}

}  // namespace outside
