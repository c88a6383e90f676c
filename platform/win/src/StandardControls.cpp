#include "StandardControls.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "Atoms.h"
#include "win/ListControls.h"
#include "win/Mdi.h"
#include "win/TreeView.h"

namespace win::detail {

namespace {

struct StandardClass {
  LPCWSTR name;
  WNDPROC proc;
  UINT style;
};

// Each control keeps its state, or a pointer to it, in its first extra
// bytes.
constexpr int kStandardWindowExtra = sizeof(void*);

// The edit control: its text is the window text; it answers the dialog's
// code of an edit and types over its selection. A change of the text
// (typed, or set by WM_SETTEXT) sends EN_CHANGE to the parent.
//
// The selection lives in the first extra bytes: the start in the low 32
// bits and the end + 1 in the high ones, 0 while the caret stands at the
// end of the text (after creation and after every WM_SETTEXT).
struct EditSelection {
  size_t start;
  size_t end;
};

EditSelection SelectionOf(HWND hwnd, size_t length) {
  const auto packed = static_cast<uint64_t>(GetWindowLongPtrW(hwnd, 0));
  if (packed == 0) return {length, length};
  const size_t start = std::min<size_t>(packed & 0xFFFFFFFFu, length);
  const size_t end = std::min<size_t>((packed >> 32) - 1, length);
  return {std::min(start, end), std::max(start, end)};
}

void SetSelection(HWND hwnd, size_t start, size_t end) {
  const uint64_t packed = (static_cast<uint64_t>(end) + 1) << 32 | (start & 0xFFFFFFFFu);
  SetWindowLongPtrW(hwnd, 0, static_cast<LONG_PTR>(packed));
}

std::u16string EditText(HWND hwnd) {
  const int length = GetWindowTextLengthW(hwnd);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_HASSETSEL | DLGC_WANTCHARS;
    case EM_SETSEL: {
      const size_t length = static_cast<size_t>(GetWindowTextLengthW(hwnd));
      const auto start = static_cast<int>(wParam);
      const auto end = static_cast<int>(lParam);
      if (start < 0) {
        // The selection goes; the caret stays where the selection ended.
        const size_t caret = SelectionOf(hwnd, length).end;
        SetSelection(hwnd, caret, caret);
        return 0;
      }
      const size_t to = end < 0 ? length : std::min(static_cast<size_t>(end), length);
      const size_t from = std::min(static_cast<size_t>(start), length);
      SetSelection(hwnd, std::min(from, to), std::max(from, to));
      return 0;
    }
    case EM_GETSEL: {
      const EditSelection s = SelectionOf(hwnd, static_cast<size_t>(GetWindowTextLengthW(hwnd)));
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(s.start);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(s.end);
      return MAKELONG(static_cast<WORD>(s.start), static_cast<WORD>(s.end));
    }
    case WM_CHAR: {
      // A typed character replaces the selection; Backspace removes it, or
      // the character before the caret.
      std::u16string text = EditText(hwnd);
      EditSelection s = SelectionOf(hwnd, text.size());
      if (wParam == 0x08) {
        if (s.start == s.end) {
          if (s.start == 0) return 0;
          --s.start;
        }
        text.erase(s.start, s.end - s.start);
      } else if (wParam >= 0x20) {
        text.replace(s.start, s.end - s.start, 1, static_cast<char16_t>(wParam));
        ++s.start;
      } else {
        return 0;
      }
      // The new text tells the parent through WM_SETTEXT.
      SetWindowTextW(hwnd, text.c_str());
      SetSelection(hwnd, s.start, s.start);
      return 0;
    }
    case WM_SETTEXT: {
      // Every change of the text, typed or set, tells the parent.
      const LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
      SetWindowLongPtrW(hwnd, 0, 0);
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
