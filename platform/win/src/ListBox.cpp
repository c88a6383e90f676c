// The standard list box and combo box: one list of items (text and data
// word) behind each, answering the LB_ messages and their CB_ twins.
#include <memory>
#include <string>
#include <vector>

#include "Atoms.h"
#include "StandardControls.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Paint.h"

namespace win::detail {

namespace list_box {

// Like the controls of the 16-bit era, a list holds at most this many items.
constexpr size_t kMaxListItems = 32767;

struct ListItem {
  std::u16string text;
  LPARAM data = 0;
};

struct ListState {
  std::vector<ListItem> items;
  int selection = -1;
  HFONT font = nullptr;
  int itemHeight = 16;
  bool dropped = false;  // a combo box's list is shown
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

LRESULT Insert(HWND hwnd, ListState& s, int index, LPARAM text) {
  if (index == -1) index = static_cast<int>(s.items.size());
  if (index < 0 || static_cast<size_t>(index) > s.items.size()) return LB_ERR;
  if (s.items.size() >= kMaxListItems) return LB_ERRSPACE;
  s.items.insert(s.items.begin() + index, ListItem{TextOf(text), 0});
  if (s.selection >= index) ++s.selection;
  InvalidateRect(hwnd, nullptr, TRUE);
  return index;
}

LRESULT Delete(HWND hwnd, ListState& s, int index) {
  if (!Valid(s, index)) return LB_ERR;
  s.items.erase(s.items.begin() + index);
  if (s.selection == index) s.selection = -1;
  if (s.selection > index) --s.selection;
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
};

// Shows or closes a combo box's list; the parent hears of a change.
void ShowDropDown(HWND hwnd, ListState& s, bool show) {
  if (s.dropped == show) return;
  s.dropped = show;
  SendMessageW(GetParent(hwnd), WM_COMMAND,
               MAKEWPARAM(GetDlgCtrlID(hwnd), show ? CBN_DROPDOWN : CBN_CLOSEUP),
               reinterpret_cast<LPARAM>(hwnd));
}

// The combo box's own messages: its list shown or closed, by message, by
// F4 and Alt+Down, and closed by Escape, Enter and the loss of the focus.
bool ComboMessage(HWND hwnd, ListState& s, UINT message, WPARAM wParam, LRESULT* result) {
  switch (message) {
    case CB_SHOWDROPDOWN:
      ShowDropDown(hwnd, s, wParam != 0);
      *result = TRUE;
      return true;
    case CB_GETDROPPEDSTATE:
      *result = s.dropped ? TRUE : FALSE;
      return true;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 || (message == WM_SYSKEYDOWN && wParam == VK_DOWN)) {
        ShowDropDown(hwnd, s, !s.dropped);
      } else if (s.dropped && (wParam == VK_ESCAPE || wParam == VK_RETURN)) {
        ShowDropDown(hwnd, s, false);
      } else {
        return false;
      }
      *result = 0;
      return true;
    case WM_KILLFOCUS:
      ShowDropDown(hwnd, s, false);
      return false;
    default:
      return false;
  }
}

LRESULT ListControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool combo) {
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(new ListState));
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  ListState* state = StateOf(hwnd);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, 0, 0);
    delete state;
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  if (!state) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (LRESULT answer = 0; combo && ComboMessage(hwnd, *state, message, wParam, &answer))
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
  // The combo box's edit field shows the chosen item.
  if (combo && listMessage == LB_SETCURSEL) {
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

}  // namespace win::detail
