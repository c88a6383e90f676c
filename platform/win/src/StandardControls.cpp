#include "StandardControls.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <string>

#include "Atoms.h"
#include "win/Gdi.h"
#include "win/ListControls.h"
#include "win/Mdi.h"
#include "win/ProgressBar.h"
#include "win/ScrollBar.h"
#include "win/TreeView.h"

namespace win::detail {

void FillWithColour(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void SetRowsBar(HWND hwnd, int count, int page, int top) {
  SCROLLINFO info{sizeof(SCROLLINFO),
                  SIF_RANGE | SIF_PAGE | SIF_POS,
                  0,
                  std::max(0, count - 1),
                  static_cast<UINT>(std::max(page, 0)),
                  top,
                  0};
  SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

namespace {

struct StandardClass {
  LPCWSTR name;
  WNDPROC proc;
  UINT style;
};

// Three pointer-sized slots of extra bytes: each control keeps a pointer
// to its state in the first; the edit keeps its selection there, its font
// in the second and the cap of its typed text in the third (0: none set).
constexpr int kStandardWindowExtra = 3 * sizeof(void*);
constexpr int kEditFontSlot = sizeof(void*);
constexpr int kEditLimitSlot = 2 * sizeof(void*);

LRESULT EditLimit(HWND hwnd) {
  const LONG_PTR limit = GetWindowLongPtrW(hwnd, kEditLimitSlot);
  return limit > 0 ? limit : kEditLargestLimit;
}

// The edit control's selection lives in its extra bytes: the start in the
// low, the end in the high 32 bits.
void SetEditSelection(HWND hwnd, DWORD start, DWORD end) {
  SetWindowLongPtrW(hwnd, 0,
                    static_cast<LONG_PTR>((static_cast<uint64_t>(end) << 32) | start));
}

// Paints the edit's text on one line from its left edge, centred in its
// height, in the font it was given; the face behind it stays as erased.
void PaintEdit(HWND hwnd) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd, &ps);
  RECT r{};
  GetClientRect(hwnd, &r);
  r.left += 2;
  const int length = GetWindowTextLengthW(hwnd);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  const auto font = reinterpret_cast<HFONT>(GetWindowLongPtrW(hwnd, kEditFontSlot));
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  DrawTextW(dc, text.c_str(), length, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SetTextColor(dc, oldColour);
  if (old) SelectObject(dc, old);
  EndPaint(hwnd, &ps);
}

// The edit has no face of its own: after a change of its text the parent
// paints again beneath it first, so no trace of a longer text stays.
void RepaintEdit(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  if (!parent || !(GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD)) {
    InvalidateRect(hwnd, nullptr, TRUE);
    return;
  }
  RECT r{};
  GetWindowRect(hwnd, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  RedrawWindow(parent, &r, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  // The parent's face covers the edit's border too: it is drawn again.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// The edit control: its text is the window text, painted in the font kept
// in its extra bytes; it answers the dialog's code of an edit and takes a
// selection it does not show. A change of the text (typed, or set by
// WM_SETTEXT) sends EN_CHANGE to the parent and repaints the edit.
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFONT:
      SetWindowLongPtrW(hwnd, kEditFontSlot, static_cast<LONG_PTR>(wParam));
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return GetWindowLongPtrW(hwnd, kEditFontSlot);
    case WM_PAINT:
      PaintEdit(hwnd);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_HASSETSEL | DLGC_WANTCHARS;
    case EM_SETSEL: {
      const auto length = static_cast<DWORD>(GetWindowTextLengthW(hwnd));
      const auto start = static_cast<int>(wParam);
      const auto end = static_cast<int>(lParam);
      if (start < 0) {
        // No selection.
        SetEditSelection(hwnd, 0, 0);
        return 0;
      }
      DWORD from = std::min(static_cast<DWORD>(start), length);
      DWORD to = end < 0 ? length : std::min(static_cast<DWORD>(end), length);
      if (from > to) std::swap(from, to);
      SetEditSelection(hwnd, from, to);
      return 0;
    }
    case EM_GETSEL: {
      const auto packed = static_cast<uint64_t>(GetWindowLongPtrW(hwnd, 0));
      const auto start = static_cast<DWORD>(packed & 0xFFFFFFFFu);
      const auto end = static_cast<DWORD>(packed >> 32);
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
      return MAKELRESULT(std::min<DWORD>(start, 0xFFFF), std::min<DWORD>(end, 0xFFFF));
    }
    case EM_SETREADONLY: {
      const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
      SetWindowLongW(hwnd, GWL_STYLE,
                     wParam ? style | static_cast<LONG>(ES_READONLY)
                            : style & ~static_cast<LONG>(ES_READONLY));
      return TRUE;
    }
    case EM_LIMITTEXT:
      SetWindowLongPtrW(hwnd, kEditLimitSlot, static_cast<LONG_PTR>(wParam));
      return 0;
    case EM_GETLIMITTEXT:
      return EditLimit(hwnd);
    case WM_CHAR: {
      // Typed characters are added at the end; Backspace takes the last.
      // A read-only edit takes none, and a full one no more.
      if (GetWindowLongW(hwnd, GWL_STYLE) & ES_READONLY) return 0;
      const int length = GetWindowTextLengthW(hwnd);
      std::u16string text(static_cast<size_t>(length) + 1, u'\0');
      GetWindowTextW(hwnd, text.data(), length + 1);
      text.resize(static_cast<size_t>(length));
      if (wParam == 0x08) {
        if (text.empty()) return 0;
        text.pop_back();
      } else if (wParam >= 0x20) {
        if (static_cast<LRESULT>(text.size()) >= EditLimit(hwnd)) return 0;
        text.push_back(static_cast<char16_t>(wParam));
      } else {
        return 0;
      }
      // The new text tells the parent through WM_SETTEXT.
      SetWindowTextW(hwnd, text.c_str());
      const auto end = static_cast<DWORD>(text.size());
      SetEditSelection(hwnd, end, end);
      return 0;
    }
    case WM_SETTEXT: {
      // Every change of the text, typed or set, tells the parent.
      const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
      SetEditSelection(hwnd, 0, 0);
      RepaintEdit(hwnd);
      if (HWND parent = GetParent(hwnd)) {
        SendMessageW(parent, WM_COMMAND,
                     MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), EN_CHANGE),
                     reinterpret_cast<LPARAM>(hwnd));
      }
      return result;
    }
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace

LRESULT DialogClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ButtonClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT StaticClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT MdiClientProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

namespace {

constexpr StandardClass kStandardClasses[] = {
    {u"#32770", DialogClassProc, CS_DBLCLKS | CS_SAVEBITS},
    {u"Button", ButtonClassProc, CS_DBLCLKS},
    {u"Static", StaticClassProc, 0},
    {WC_EDITW, EditProc, CS_DBLCLKS},
    {WC_LISTBOXW, ListBoxProc, CS_DBLCLKS},
    {WC_COMBOBOXW, ComboBoxProc, CS_DBLCLKS},
    {u"ComboLBox", ComboListProc, 0},
    {WC_LISTVIEWW, ListViewProc, CS_DBLCLKS},
    {WC_TREEVIEWW, TreeViewProc, CS_DBLCLKS},
    {u"ScrollBar", ScrollBarProc, 0},
    {PROGRESS_CLASSW, ProgressBarProc, 0},
    {kMdiClientClass, MdiClientProc, 0},
};

}  // namespace

bool StandardClassNamed(std::u16string_view foldedName, WNDCLASSEXW* out) {
  for (const StandardClass& c : kStandardClasses) {
    if (FoldAtomName(c.name) != foldedName) continue;
    *out = WNDCLASSEXW{sizeof(WNDCLASSEXW),
                       c.style,
                       c.proc,
                       0,
                       kStandardWindowExtra,
                       nullptr,
                       nullptr,
                       nullptr,
                       nullptr,
                       nullptr,
                       c.name,
                       nullptr};
    return true;
  }
  return false;
}

}  // namespace win::detail
