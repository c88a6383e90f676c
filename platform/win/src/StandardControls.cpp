#include "StandardControls.h"

#include "Atoms.h"
#include "win/ListControls.h"

namespace win::detail {

namespace {

struct StandardClass {
  LPCWSTR name;
  WNDPROC proc;
  UINT style;
};

// Each control keeps a pointer to its state in its first extra bytes.
constexpr int kStandardWindowExtra = sizeof(void*);

// The edit control: its text is the window text; it answers the dialog's
// code of an edit and takes a selection it does not show.
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE:
      return DLGC_HASSETSEL | DLGC_WANTCHARS;
    case EM_SETSEL:
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

constexpr StandardClass kStandardClasses[] = {
    {WC_EDITW, EditProc, CS_DBLCLKS},
    {WC_LISTBOXW, ListBoxProc, CS_DBLCLKS},
    {WC_COMBOBOXW, ComboBoxProc, CS_DBLCLKS},
    {WC_LISTVIEWW, ListViewProc, CS_DBLCLKS},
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
