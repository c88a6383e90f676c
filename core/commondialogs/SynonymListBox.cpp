/*
 * Turns a subclassed list box into the synonym list, which shows either one message line or result
 * entries with separators between the groups. The flag messageMode_ tells the two apart:
 * ShowMessage sets it, and the first entry added afterwards clears the message. A separator is an
 * ordinary entry recognised by its text, so drawing, picking, keys and mouse all ask IsSeparator.
 * WindowProc sees input first and passes on to the list's own handling what it does not swallow.
 */
#include "SynonymListBox.h"

#include "SynonymDictionary.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/SystemInfo.h"

BOOL CSynonymListBox::Attach(HWND list) {
  if (!list || !SubclassWindow(list)) return FALSE;
  // One entry is as high as a line of the list's font.
  HDC dc = ::GetDC(list);
  HGDIOBJ old = nullptr;
  // A fresh DC carries the system font, so the list's own font has to be selected before
  // measuring. A null answer means the list uses the system font anyway.
  if (auto font = reinterpret_cast<HFONT>(::SendMessageW(list, WM_GETFONT, 0, 0))) {
    old = ::SelectObject(dc, font);
  }
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  if (old) ::SelectObject(dc, old);
  ::ReleaseDC(list, dc);
  // The metrics start zeroed, so a failed measurement leaves the height as it was.
  if (metrics.tmHeight > 0) ::SendMessageW(list, LB_SETITEMHEIGHT, 0, metrics.tmHeight);
  return TRUE;
}

int CSynonymListBox::Count() { return static_cast<int>(::SendMessageW(m_hWnd, LB_GETCOUNT, 0, 0)); }

std::u16string CSynonymListBox::Text(int index) {
  const LRESULT length = ::SendMessageW(m_hWnd, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  // An index outside the list gives LB_ERR, which is negative, and so an empty text.
  if (length < 0) return {};
  // LB_GETTEXT also writes a NUL, which the reported length leaves out: the string gets one unit
  // more and is cut back afterwards.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  ::SendMessageW(m_hWnd, LB_GETTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

bool CSynonymListBox::IsSeparator(int index) {
  // Indices outside the list, such as the -1 of a mouse position without an entry, answer false.
  // So does a message, whatever its text.
  return !messageMode_ && index >= 0 && index < Count() && Text(index) == core::kSynonymSeparator;
}

void CSynonymListBox::ShowMessage(const std::u16string& text) {
  ::SendMessageW(m_hWnd, LB_RESETCONTENT, 0, 0);
  ::SendMessageW(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  messageMode_ = true;
}

void CSynonymListBox::AddSynonym(const std::u16string& text) {
  // Just the message is cleared; results already in the list stay, and the new entry goes after
  // them.
  if (messageMode_) {
    ::SendMessageW(m_hWnd, LB_RESETCONTENT, 0, 0);
    messageMode_ = false;
  }
  ::SendMessageW(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void CSynonymListBox::AddSeparator() { AddSynonym(core::kSynonymSeparator); }

std::vector<std::u16string> CSynonymListBox::SelectedSynonyms() {
  std::vector<std::u16string> picked;
  if (messageMode_) return picked;
  const LRESULT count = ::SendMessageW(m_hWnd, LB_GETSELCOUNT, 0, 0);
  // LB_ERR, the answer of a single-selection list, ends here too, before it could be used as a
  // size.
  if (count <= 0) return picked;
  std::vector<int> indices(static_cast<size_t>(count));
  const LRESULT got = ::SendMessageW(m_hWnd, LB_GETSELITEMS, indices.size(),
                                     reinterpret_cast<LPARAM>(indices.data()));
  // The loop follows the number of indices actually delivered; LB_ERR is -1 and runs it no times.
  for (LRESULT i = 0; i < got; ++i) {
    if (!IsSeparator(indices[i])) picked.push_back(Text(indices[i]));
  }
  return picked;
}

void CSynonymListBox::DrawItem(const DRAWITEMSTRUCT& item) {
  // For an empty list the item number is -1, and there is no entry to draw.
  if (static_cast<int>(item.itemID) < 0) return;
  const int index = static_cast<int>(item.itemID);
  const bool separator = IsSeparator(index);
  int text = COLOR_WINDOWTEXT;
  int back = COLOR_WINDOW;
  // Disabled comes before selected, so a disabled list shows its selected entries in grey without
  // the highlight.
  if (item.itemState & ODS_DISABLED) {
    text = COLOR_GRAYTEXT;
  } else if ((item.itemState & ODS_SELECTED) && !separator) {
    text = COLOR_HIGHLIGHTTEXT;
    back = COLOR_HIGHLIGHT;
  }
  HDC dc = item.hDC;
  ::FillRect(dc, &item.rcItem, ::GetSysColorBrush(back));
  if (separator) {
    // The pen is taken out of the DC again before it is deleted, since a selected pen must not be
    // deleted.
    HPEN pen = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_GRAYTEXT));
    HGDIOBJ old = ::SelectObject(dc, pen);
    const int middle = (item.rcItem.top + item.rcItem.bottom) / 2;
    ::MoveToEx(dc, item.rcItem.left, middle, nullptr);
    ::LineTo(dc, item.rcItem.right, middle);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
  } else {
    const std::u16string shown = Text(index);
    RECT place = item.rcItem;
    place.left += kTextIndent;
    ::SetBkColor(dc, ::GetSysColor(back));
    ::SetTextColor(dc, ::GetSysColor(text));
    ::DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &place,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  }
  if (item.itemState & ODS_FOCUS) {
    // DrawFocusRect inverts what is there, so it comes after the background and the text.
    RECT focus = item.rcItem;
    focus.left += 1;
    focus.right -= 1;
    ::DrawFocusRect(dc, &focus);
  }
}

bool CSynonymListBox::MoveCaret(int direction) {
  const int last = Count() - 1;
  const int caret = static_cast<int>(::SendMessageW(m_hWnd, LB_GETCARETINDEX, 0, 0));
  if (caret < 0 || last < 0) return false;
  int target = caret + direction;
  if (target < 0 || target > last) return false;
  // With a word at 0, a separator at 1 and a word at 2, moving down from 0 changes the target from
  // 1 to 2. The caret is then put on 1, and the list's own step lands on 2. A separator at the
  // very end leaves the caret where it was.
  if (IsSeparator(target)) target += direction;
  if (target < 0 || target > last) return false;
  // The list's own move by one from the entry next to the target, so that
  // the target is chosen as a key chooses it.
  ::SendMessageW(m_hWnd, LB_SETCARETINDEX, static_cast<WPARAM>(target - direction), 0);
  // The base class is called directly: sending the key to the window would come back through
  // WindowProc to MoveCaret without end.
  CWnd::WindowProc(WM_KEYDOWN, direction < 0 ? VK_UP : VK_DOWN, 0);
  return true;
}

LRESULT CSynonymListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  auto hit = [&] {
    const auto height = static_cast<int>(::SendMessageW(m_hWnd, LB_GETITEMHEIGHT, 0, 0));
    const auto top = static_cast<int>(::SendMessageW(m_hWnd, LB_GETTOPINDEX, 0, 0));
    const int y = static_cast<short>(HIWORD(lParam));
    // With top entry 5, height 16 and y 40 the result is 5 + 2 = 7. It can lie past the last
    // entry, so users of it test the range. The signed y turns a drag above the list into -1.
    return height > 0 && y >= 0 ? top + y / height : -1;
  };
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_UP || wParam == VK_LEFT) {
        MoveCaret(-1);
        // The key is used up even when the caret could not move.
        return 0;
      }
      if (wParam == VK_DOWN || wParam == VK_RIGHT) {
        MoveCaret(1);
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
      // A click on a separator is swallowed, so the selection stays as it was.
      if (IsSeparator(hit())) return 0;
      break;
    case WM_MOUSEMOVE:
      if (wParam & MK_LBUTTON) {
        const int over = hit();
        if (IsSeparator(over)) return 0;
        if (over >= 0 && over < Count()) {
          ::SendMessageW(m_hWnd, LB_SETCARETINDEX, static_cast<WPARAM>(over), 0);
        }
      }
      break;
    case WM_LBUTTONDBLCLK:
      // The second press of a double click does not reach the list, which therefore neither
      // changes its selection nor sends LBN_DBLCLK.
      return 0;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
