/*
 * Keeps a combo box's dropped list wide enough for its texts by measuring them in the box's own
 * font. Adding can only widen the list; deleting measures all the remaining entries again. The
 * window set by Attach is used, not owned.
 */
#include "AutoWidthComboBox.h"

#include <algorithm>

#include "win/Font.h"
#include "win/Gdi.h"
#include "win/ListControls.h"
#include "win/SystemInfo.h"

int CAutoWidthComboBox::Margins() const {
  return GetSystemMetrics(SM_CXHSCROLL) + 2 * GetSystemMetrics(SM_CXFRAME);
}

// With a scroll bar 17 wide and frames of 4, a text 100 wide needs 100 + 17 + 8 = 125.
int CAutoWidthComboBox::NeededWidth(const std::u16string& text) const {
  SIZE extent{};
  if (HDC dc = GetDC(combo_)) {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(combo_, WM_GETFONT, 0, 0));
    // A null font means the box uses the system font, which a fresh device context already has
    // selected.
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    // The old font goes back before the context is released, so the box's font is not left
    // selected in it.
    if (old) SelectObject(dc, old);
    ReleaseDC(combo_, dc);
  }
  return extent.cx + Margins();
}

int CAutoWidthComboBox::AddString(const std::u16string& text) {
  const auto index = static_cast<int>(
      SendMessageW(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
  // CB_ERR and CB_ERRSPACE are both negative; the width then stays as it was.
  if (index < 0) return index;
  const int needed = NeededWidth(text);
  if (needed > static_cast<int>(SendMessageW(combo_, CB_GETDROPPEDWIDTH, 0, 0))) {
    SendMessageW(combo_, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(needed), 0);
  }
  return index;
}

int CAutoWidthComboBox::DeleteString(int index) {
  const auto left =
      static_cast<int>(SendMessageW(combo_, CB_DELETESTRING, static_cast<WPARAM>(index), 0));
  if (left < 0) return left;
  // When the last entry goes, the loop does not run and the width sent is 0.
  int widest = 0;
  for (int i = 0; i < left; ++i) widest = std::max(widest, NeededWidth(GetLBText(i)));
  SendMessageW(combo_, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(widest), 0);
  return left;
}

int CAutoWidthComboBox::GetCount() const {
  return static_cast<int>(SendMessageW(combo_, CB_GETCOUNT, 0, 0));
}

int CAutoWidthComboBox::GetCurSel() const {
  return static_cast<int>(SendMessageW(combo_, CB_GETCURSEL, 0, 0));
}

void CAutoWidthComboBox::SetCurSel(int index) {
  SendMessageW(combo_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::u16string CAutoWidthComboBox::GetLBText(int index) const {
  const auto length =
      static_cast<int>(SendMessageW(combo_, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0));
  if (length < 0) return {};
  // One unit more than the length, for the terminator CB_GETLBTEXT writes; it is cut off again
  // below.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  SendMessageW(combo_, CB_GETLBTEXT, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

int CAutoWidthComboBox::FindExact(const std::u16string& text) const {
  const int count = GetCount();
  for (int i = 0; i < count; ++i) {
    if (GetLBText(i) == text) return i;
  }
  return CB_ERR;
}
