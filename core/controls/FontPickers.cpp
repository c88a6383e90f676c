/*
 * Implements three owner-drawn font name pickers on top of the Windows list box and combo box: a
 * plain list, a drop-down select and a combo with an edit field. Each stores a font's type as the
 * item data and keeps the current choice in current_ as a 1-based number, 0 for none, so that a
 * notification fires an event when the choice really differs. The select and the combo also follow
 * the opening and closing of their list through dropState_, and report whether it ended in
 * acceptance or cancelling. The combo puts recently accepted fonts and a separator above the full
 * list, and converts between list positions and font numbers at its boundary.
 */
#include "FontPickers.h"

#include "BuiltInCtrl.h"
#include "ControlHelpers.h"
#include "SharedGciContext.h"
#include "bwgci/GciContext.h"
#include "win/ListControls.h"
#include "win/Text.h"
#include "zemalib/Zema.h"

namespace {

constexpr DWORD kFontListVersion = 0x10001;
constexpr DWORD kFontSelectVersion = 0x10001;
constexpr DWORD kFontComboVersion = 0x10002;
constexpr DWORD kSelectEventMask = 0x800000FD;
constexpr int kSelectLines = 7;
constexpr int kComboLines = 15;
constexpr LONG kMostRecent = 5;
// Item data that marks the combo's separator line. The line's stored text is empty, so this value
// is what tells it from a font.
constexpr LONG kSeparatorData = -1;
constexpr UINT kStringSeparator = 65508;  // "区切り"

// The caller passes the message pair, so one function serves list boxes and combo boxes. The
// length reported excludes the terminator, hence a buffer one longer that is cut back afterwards.
// An error (-1) and an empty item both give the empty text.
std::u16string ItemText(HWND hwnd, UINT lengthMessage, UINT textMessage, int index) {
  if (!hwnd || index < 0) return {};
  const auto length = ::SendMessageW(hwnd, lengthMessage, static_cast<WPARAM>(index), 0);
  if (length <= 0) return {};
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  ::SendMessageW(hwnd, textMessage, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

// The window text of a window.
std::u16string WindowText(HWND hwnd) {
  if (!hwnd) return {};
  const int length = GetWindowTextLengthW(hwnd);
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

}  // namespace

// ---- the list ----

BWFontInformationList10::BWFontInformationList10() { StockPart().SetEventMask(kEventAllStock); }

std::span<const BWFontInformationList10::Entry> BWFontInformationList10::Numbers() {
  using C = BWFontInformationList10;
  static const Entry numbers[] = {
      {1, &C::GetSelected, &C::PutSelected},
  };
  return numbers;
}

BOOL BWFontInformationList10::SubclassWindow(HWND hwnd) {
  if (!CBxNumberedCtrl::SubclassWindow(hwnd)) return FALSE;
  ZemaAssociate(hwnd, nullptr);
  if (const int height = BxWindowCharHeight(hwnd)) {
    ::SendMessageW(hwnd, LB_SETITEMHEIGHT, 0, height);
  }
  return TRUE;
}

BOOL BWFontInformationList10::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam,
                                            LRESULT* result) {
  if (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE) {
    HWND hwnd = GetSafeHwnd();
    const LONG selected = static_cast<LONG>(::SendMessageW(hwnd, LB_GETCURSEL, 0, 0)) + 1;
    // Selecting the current item again fires nothing. Without a selection LB_GETCURSEL gives -1,
    // so the number becomes 0 and the text empty. current_ is set before the event, so a handler
    // that reads the control finds the new state.
    if (selected != current_) {
      current_ = selected;
      const std::u16string text = ItemText(hwnd, LB_GETTEXTLEN, LB_GETTEXT, selected - 1);
      StockPart().FireEvent(1, PTS_I4 PTS_TEXT, selected, text.c_str());
    }
    *result = 0;
    return TRUE;
  }
  if (message == WM_DRAWITEM && lParam) {
    DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    *result = TRUE;
    return TRUE;
  }
  return FALSE;
}

void BWFontInformationList10::DrawItem(const DRAWITEMSTRUCT& item) {
  HWND hwnd = GetSafeHwnd();
  // An empty list is drawn with item ID -1, and then neither data nor text may be asked for by
  // index.
  const auto index = static_cast<int>(item.itemID);
  // A disabled list shows no selection.
  const BxSampleColours colours =
      IsWindowEnabled(hwnd)
          ? BxListItemColours(hwnd, item.itemState)
          : BxSampleColours{GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_GRAYTEXT)};
  const LONG type =
      index >= 0 ? static_cast<LONG>(::SendMessageW(hwnd, LB_GETITEMDATA, item.itemID, 0)) : 0;
  BxDrawFontItem(item, ItemText(hwnd, LB_GETTEXTLEN, LB_GETTEXT, index), type, colours,
                 (item.itemState & ODS_FOCUS) && (item.itemAction & ODA_FOCUS));
}

// The index returned is where the list box placed the name, which in a sorted list need not be the
// end, so the type is attached to that index. Both list box errors, -1 and -2, are negative.
BOOL BWFontInformationList10::AddTyped(LPCWSTR name, LONG fontType) {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd || !name) return FALSE;
  const auto at = ::SendMessageW(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  if (at < 0) return FALSE;
  ::SendMessageW(hwnd, LB_SETITEMDATA, static_cast<WPARAM>(at), fontType);
  return TRUE;
}

// Stops at the first name that cannot be added; the names added before it stay in the list.
BOOL BWFontInformationList10::AddFonts(const std::vector<BxFontInformation>& fonts) {
  HWND hwnd = GetSafeHwnd();
  for (const BxFontInformation& font : fonts) {
    const auto found = ::SendMessageW(hwnd, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                      reinterpret_cast<LPARAM>(font.name.c_str()));
    if (found >= 0) continue;
    if (!AddTyped(font.name.c_str(), font.type)) return FALSE;
  }
  return TRUE;
}

// Type 0 stands for a name given without font information.
BOOL BWFontInformationList10::AddFont(LPCWSTR name) { return AddTyped(name, 0); }

std::u16string BWFontInformationList10::SelectedFont() const {
  HWND hwnd = GetSafeHwnd();
  const auto selected = static_cast<int>(::SendMessageW(hwnd, LB_GETCURSEL, 0, 0));
  return ItemText(hwnd, LB_GETTEXTLEN, LB_GETTEXT, selected);
}

void BWFontInformationList10::SelectFont(LPCWSTR name) {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd || !name) return;
  const auto found = ::SendMessageW(hwnd, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(name));
  // No event is fired here. Updating current_ keeps the next notification from comparing with an
  // outdated number; a name that is not found leaves the selection and current_ alone.
  if (found >= 0) current_ = static_cast<LONG>(found) + 1;
}

HRESULT BWFontInformationList10::GetSelected(VARIANT* value) {
  *value = BxLongVariant(static_cast<LONG>(::SendMessageW(GetSafeHwnd(), LB_GETCURSEL, 0, 0)) + 1);
  return S_OK;
}

// Number 3 selects index 2, and 0 becomes -1, the list box's value for no selection. LB_SETCURSEL
// sends no LBN_SELCHANGE, so the event has to be fired here; the comparison above it stops a
// handler that sets the same number from looping.
HRESULT BWFontInformationList10::PutSelected(const VARIANT& value) {
  HWND hwnd = GetSafeHwnd();
  const LONG number = BxVariantLong(value);
  if (!hwnd || number < -1) return S_OK;
  if (number == static_cast<LONG>(::SendMessageW(hwnd, LB_GETCURSEL, 0, 0)) + 1) return S_OK;
  current_ = number;
  ::SendMessageW(hwnd, LB_SETCURSEL, static_cast<WPARAM>(number - 1), 0);
  const std::u16string text =
      number < 1 ? std::u16string() : ItemText(hwnd, LB_GETTEXTLEN, LB_GETTEXT, number - 1);
  StockPart().FireEvent(1, PTS_I4 PTS_TEXT, number, text.c_str());
  return S_OK;
}

void BWFontInformationList10::DoPropExchange(CPropExchange* px) {
  // Saving is left to the base class; loading reads the version and the stock properties and
  // nothing else.
  if (!px->IsLoading()) {
    CBxNumberedCtrl::DoPropExchange(px);
    return;
  }
  StockPart().ExchangeVersionAndStock(px, kFontListVersion);
}

// ---- the select ----

BWFontInformationSelect10::BWFontInformationSelect10() {
  StockPart().SetEventMask(kSelectEventMask);
}

std::span<const BWFontInformationSelect10::Entry> BWFontInformationSelect10::Numbers() {
  using C = BWFontInformationSelect10;
  static const Entry numbers[] = {
      {1, &C::GetSelected, &C::PutSelected},
  };
  return numbers;
}

BOOL BWFontInformationSelect10::SubclassWindow(HWND hwnd) {
  if (!CBxNumberedCtrl::SubclassWindow(hwnd)) return FALSE;
  ZemaAssociate(hwnd, nullptr);
  // The returned value is kept because DrawItem needs it for the item colours and the focus mark.
  oldSystem_ = BxSetUpStyleSelect(hwnd, kSelectLines);
  return TRUE;
}

void BWFontInformationSelect10::OnSelectionChanged() {
  HWND hwnd = GetSafeHwnd();
  const LONG selected = static_cast<LONG>(::SendMessageW(hwnd, CB_GETCURSEL, 0, 0)) + 1;
  if (selected == current_) return;
  const std::u16string text = ItemText(hwnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, selected - 1);
  current_ = selected;
  // While the list is open the item current when it opened stays
  // remembered: a cancel goes back to it.
  if (!Dropped()) remembered_ = static_cast<int>(selected) - 1;
  StockPart().FireEvent(1, PTS_I4 PTS_TEXT, selected, text.c_str());
}

// Starts a round that OnCloseOk or OnCloseCancel ends. dropState_ is 2 while the list is open and
// undecided, 0 after acceptance and 1 after a cancel. With current_ 3, remembered_ becomes index
// 2.
void BWFontInformationSelect10::OnDropDown() {
  remembered_ = static_cast<int>(current_) - 1;
  dropState_ = 2;
  StockPart().FireEvent(2, PTS_NONE);
}

void BWFontInformationSelect10::OnCloseOk() {
  HWND hwnd = GetSafeHwnd();
  // Say the list opened on number 3 and the user moved to number 6: current_ is already 6 from
  // OnSelectionChanged while remembered_ is still 2. Reading the selection makes remembered_ 5, 5
  // + 1 equals current_, and so event 1 is not repeated and just event 4 follows.
  if (dropState_ == 2) remembered_ = static_cast<int>(::SendMessageW(hwnd, CB_GETCURSEL, 0, 0));
  const std::u16string text = ItemText(hwnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, remembered_);
  if (remembered_ + 1 != current_) {
    current_ = remembered_ + 1;
    // When FireEvent answers false the method returns at once, without touching a member again.
    if (!StockPart().FireEvent(1, PTS_I4 PTS_TEXT, current_, text.c_str())) return;
  }
  // Acceptance is reported for a real item and not once the same opening has been cancelled.
  if (current_ != 0 && Dropped() && dropState_ != 1) {
    if (!StockPart().FireEvent(4, PTS_I4 PTS_TEXT PTS_BOOL, current_, text.c_str(), TRUE)) return;
  }
  dropState_ = 0;
}

// Cancelling goes back to the item current when the list opened.
void BWFontInformationSelect10::OnCloseCancel() {
  HWND hwnd = GetSafeHwnd();
  const std::u16string text = ItemText(hwnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, remembered_);
  LONG chosen = 0;
  // An index of -1 means nothing was selected at opening, so the selection is cleared and chosen
  // stays 0. Otherwise, a list opened on number 3 and moved to 6 goes back to 3, which fires event
  // 1 with 3 and then event 4 with FALSE.
  if (remembered_ != -1) {
    chosen = SelectFromTop(text);
  } else {
    ::SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  }
  if (chosen != current_) {
    current_ = chosen;
    if (!StockPart().FireEvent(1, PTS_I4 PTS_TEXT, current_, text.c_str())) return;
  }
  // A close already handled as accepted (dropState_ 0) is not reported again as a cancel.
  if (current_ != 0 && Dropped() && dropState_ != 0) {
    if (!StockPart().FireEvent(4, PTS_I4 PTS_TEXT PTS_BOOL, current_, text.c_str(), FALSE)) return;
  }
  dropState_ = 1;
}

void BWFontInformationSelect10::DrawItem(const DRAWITEMSTRUCT& item) {
  HWND hwnd = GetSafeHwnd();
  const auto index = static_cast<int>(item.itemID);
  const LONG type =
      index >= 0 ? static_cast<LONG>(::SendMessageW(hwnd, CB_GETITEMDATA, item.itemID, 0)) : 0;
  BxDrawFontItem(item, ItemText(hwnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, index), type,
                 BxSelectItemColours(hwnd, item.itemState, oldSystem_), false);
  // The focus mark is drawn separately, after the item, which is why the item is drawn with its
  // focus argument false.
  DrawFocusMark(item, oldSystem_);
}

HRESULT BWFontInformationSelect10::GetSelected(VARIANT* value) {
  *value = BxLongVariant(static_cast<LONG>(::SendMessageW(GetSafeHwnd(), CB_GETCURSEL, 0, 0)) + 1);
  return S_OK;
}

// Takes the same numbers as the list's PutSelected. CB_SETCURSEL sends no CBN_SELCHANGE, so
// current_ and the event are handled here and not in OnSelectionChanged.
HRESULT BWFontInformationSelect10::PutSelected(const VARIANT& value) {
  HWND hwnd = GetSafeHwnd();
  const LONG number = BxVariantLong(value);
  if (!hwnd || number < -1) return S_OK;
  if (number == static_cast<LONG>(::SendMessageW(hwnd, CB_GETCURSEL, 0, 0)) + 1) return S_OK;
  current_ = number;
  ::SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(number - 1), 0);
  const std::u16string text =
      number < 1 ? std::u16string() : ItemText(hwnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, number - 1);
  SetWindowTextW(hwnd, text.c_str());
  StockPart().FireEvent(1, PTS_I4 PTS_TEXT, number, text.c_str());
  return S_OK;
}

void BWFontInformationSelect10::DoPropExchange(CPropExchange* px) {
  if (!px->IsLoading()) {
    CBxNumberedCtrl::DoPropExchange(px);
    return;
  }
  StockPart().ExchangeVersionAndStock(px, kFontSelectVersion);
}

// ---- the combo ----

BWFontInformationCombo10::BWFontInformationCombo10() { StockPart().SetEventMask(kSelectEventMask); }

std::span<const BWFontInformationCombo10::Entry> BWFontInformationCombo10::Numbers() {
  using C = BWFontInformationCombo10;
  static const Entry numbers[] = {
      {1, &C::GetFont, &C::PutFont},
      {2, &C::GetEditText, &C::PutEditText},
  };
  return numbers;
}

BOOL BWFontInformationCombo10::SubclassWindow(HWND hwnd) {
  if (!CBxNumberedCtrl::SubclassWindow(hwnd)) return FALSE;
  // The edit field takes typed names: the input method stays.
  if (const int height = BxWindowCharHeight(hwnd)) {
    ::SendMessageW(hwnd, CB_SETITEMHEIGHT, 0, height);
    ::SendMessageW(hwnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height + 2);
    // The window height of a combo box includes its open list. With a character height of 16 the
    // lines are 16 high and the field 18, and the window becomes 15 * 16 + 2 = 242 plus the closed
    // height. The closed height is read after the field's height is set, so it already includes
    // that change.
    RECT client{};
    ::GetClientRect(hwnd, &client);
    ::SetWindowPos(hwnd, nullptr, 0, 0, client.right - client.left,
                   kComboLines * height + (client.bottom - client.top) + 2,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  ::SetWindowTextW(hwnd, u"");
  return TRUE;
}

LRESULT BWFontInformationCombo10::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The separator's stored text is empty, so whoever asks the window for it is answered with a
  // readable name, and the length matches that name. The item data is fetched through the base
  // class, straight from the combo box.
  if ((message == CB_GETLBTEXT || message == CB_GETLBTEXTLEN) &&
      CBxNumberedCtrl::WindowProc(CB_GETITEMDATA, wParam, 0) == kSeparatorData) {
    const std::u16string name = BxResourceText(kStringSeparator);
    return message == CB_GETLBTEXT ? BxCopyItemName(name, lParam)
                                   : static_cast<LRESULT>(name.size());
  }
  return CBxNumberedCtrl::WindowProc(message, wParam, lParam);
}

// Reads an item's text with the separator counted as empty, unlike the window messages, which give
// it a name. OnCloseOk and PutFont rely on empty meaning that no font is there.
std::u16string BWFontInformationCombo10::RawText(int index) const {
  HWND hwnd = GetSafeHwnd();
  if (index < 0 ||
      ::SendMessageW(hwnd, CB_GETITEMDATA, static_cast<WPARAM>(index), 0) == kSeparatorData) {
    return {};
  }
  return ItemText(hwnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, index);
}

std::u16string BWFontInformationCombo10::EditText() const { return WindowText(GetSafeHwnd()); }

void BWFontInformationCombo10::SetEditText(const std::u16string& text) {
  if (HWND hwnd = GetSafeHwnd()) ::SetWindowTextW(hwnd, text.c_str());
}

// Converts the list position in current_ to the font's number in the full list. With 2 recent
// fonts, indexes 0 and 1 are recent, 2 is the separator and the full list starts at index 3;
// position 4 therefore gives 4 - 2 - 1 = 1.
LONG BWFontInformationCombo10::FontIndex() const {
  if (recent_ == 0) return current_;
  if (current_ > recent_) return current_ - recent_ - 1;
  // A recent entry stands for its font in the full list.
  const auto found = ::SendMessageW(GetSafeHwnd(), CB_FINDSTRING, static_cast<WPARAM>(recent_),
                                    reinterpret_cast<LPARAM>(currentText_.c_str()));
  // The search starts after the separator but wraps round to the top, so a hit at or above the
  // separator does not count. With 2 recent fonts a hit at index 3 is font 1.
  return found > recent_ ? static_cast<LONG>(found) - recent_ : 0;
}

// The event carries the font's number, not its list position. The number is also kept in
// fontIndex_, which OnCloseCancel reports later.
void BWFontInformationCombo10::FireFont() {
  fontIndex_ = FontIndex();
  StockPart().FireEvent(5, PTS_I4 PTS_TEXT, fontIndex_, currentText_.c_str());
}

void BWFontInformationCombo10::OnSelectionChanged() {
  HWND hwnd = GetSafeHwnd();
  const auto selected = static_cast<int>(::SendMessageW(hwnd, CB_GETCURSEL, 0, 0));
  LONG chosen = selected + 1;
  // The separator is never chosen: the move goes on past it.
  if (recent_ > 0 && Dropped() && selected == recent_) {
    // With 2 recent fonts the separator is index 2. Coming from index 1 the choice becomes
    // position 4, the first font below; coming from below it becomes position 2, the last recent
    // one. The search starts after index chosen - 2, so it meets the wanted item first.
    chosen = highlighted_ < recent_ ? recent_ + 2 : recent_;
    const std::u16string text = RawText(static_cast<int>(chosen) - 1);
    ::SendMessageW(hwnd, CB_SELECTSTRING, static_cast<WPARAM>(chosen - 2),
                   reinterpret_cast<LPARAM>(text.c_str()));
  }
  if (Dropped()) highlighted_ = static_cast<int>(chosen) - 1;
  if (chosen == current_) return;
  currentText_ = RawText(static_cast<int>(chosen) - 1);
  current_ = chosen;
  // A handler may destroy the window. What follows the event uses just the local handle and text,
  // and checks the window before writing to it.
  const std::u16string text = currentText_;
  FireFont();
  if (::IsWindow(hwnd)) ::SetWindowTextW(hwnd, text.c_str());
}

void BWFontInformationCombo10::OnDropDown() {
  // The edit field may hold a typed name that matches no selection. It becomes the name
  // OnCloseCancel looks for, unless a selection change replaces it first.
  currentText_ = EditText();
  dropState_ = 2;
  StockPart().FireEvent(2, PTS_NONE);
}

void BWFontInformationCombo10::OnCloseOk() {
  HWND hwnd = GetSafeHwnd();
  auto selected = static_cast<int>(::SendMessageW(hwnd, CB_GETCURSEL, 0, 0));
  if (selected != -1) {
    currentText_ = RawText(selected);
    if (currentText_.empty() && highlighted_ >= 0) {
      // Closed on the separator: the item highlighted last is taken.
      currentText_ = RawText(highlighted_);
      selected = static_cast<int>(::SendMessageW(hwnd, CB_SELECTSTRING,
                                                 static_cast<WPARAM>(highlighted_ - 1),
                                                 reinterpret_cast<LPARAM>(currentText_.c_str())));
    }
  }
  if (selected + 1 != current_) {
    current_ = selected + 1;
    FireFont();
    // The handler of the event just fired may have destroyed the window, and the steps below need
    // it.
    if (!::IsWindow(hwnd)) return;
  }
  if (current_ != 0 && Dropped() && dropState_ != 1) {
    // Entering the font in the recent section shifts the list, so its number is worked out again
    // before the report. If the third font is accepted with no recent ones, it becomes entry 0
    // with the separator at 1; its full-list copy moves from index 2 to 4, and 4 - 1 is still 3.
    EnterRecent();
    fontIndex_ = FontIndex();
    if (!StockPart().FireEvent(6, PTS_I4 PTS_TEXT PTS_BOOL, fontIndex_, currentText_.c_str(),
                               TRUE)) {
      return;
    }
  }
  dropState_ = 0;
}

void BWFontInformationCombo10::OnCloseCancel() {
  HWND hwnd = GetSafeHwnd();
  // Without a name there is nothing to look for, and the choice becomes 0.
  const LONG chosen = currentText_.empty() ? 0 : SelectFromTop(currentText_);
  if (chosen != current_) {
    current_ = chosen;
    FireFont();
    if (!::IsWindow(hwnd)) return;
  }
  if (current_ != 0 && Dropped() && dropState_ != 0) {
    if (!StockPart().FireEvent(6, PTS_I4 PTS_TEXT PTS_BOOL, fontIndex_, currentText_.c_str(),
                               FALSE)) {
      return;
    }
  }
  dropState_ = 1;
}

// Puts the accepted font on top of the recent section. It relies on current_ and currentText_
// describing the same item, and leaves current_ at 1 after an insertion.
void BWFontInformationCombo10::EnterRecent() {
  HWND hwnd = GetSafeHwnd();
  const auto type =
      static_cast<LONG>(::SendMessageW(hwnd, CB_GETITEMDATA, static_cast<WPARAM>(current_ - 1), 0));
  // Names added without a font type are not remembered, and neither is the separator.
  if (type == 0 || type == kSeparatorData) return;
  const auto first = ::SendMessageW(hwnd, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(currentText_.c_str()));
  // A font already among the recent ones keeps its place; the section is not reordered.
  if (first >= 0 && first < recent_) return;
  // The first recent font brings the separator with it. The separator goes in first, so that the
  // font inserted at index 0 afterwards stands above it.
  if (recent_ == 0) {
    const auto at = ::SendMessageW(hwnd, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(u""));
    if (at < 0) return;
    ::SendMessageW(hwnd, CB_SETITEMDATA, 0, kSeparatorData);
  }
  const auto at =
      ::SendMessageW(hwnd, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(currentText_.c_str()));
  if (at < 0) return;
  ::SendMessageW(hwnd, CB_SETITEMDATA, 0, type);
  // The sixth entry pushes out the oldest: entries then fill indexes 0 to 5 and index 5 is
  // deleted, which moves the separator back to index 5.
  if (++recent_ > kMostRecent) {
    ::SendMessageW(hwnd, CB_DELETESTRING, kMostRecent, 0);
    --recent_;
  }
  // The insertions moved the items, so the selection is made again by name and lands on the new
  // entry at the top.
  SelectFromTop(currentText_);
  current_ = 1;
}

void BWFontInformationCombo10::DrawItem(const DRAWITEMSTRUCT& item) {
  if (!item.hDC) return;
  HWND hwnd = GetSafeHwnd();
  const auto index = static_cast<int>(item.itemID);
  const auto data =
      index >= 0 ? static_cast<LONG>(::SendMessageW(hwnd, CB_GETITEMDATA, item.itemID, 0)) : 0;
  // The separator is drawn as a ruled line in plain window colours even when highlighted, because
  // it cannot be chosen. It returns before highlighted_ is updated, so that index keeps pointing
  // at a font.
  if (data == kSeparatorData) {
    HGCI context = BxCreateControlContext();
    const BxDecorationPattern ruled{kDecorationRuledLine, 7, CString()};
    const BxSampleColours colours{GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT)};
    DRAWITEMSTRUCT separator = item;
    // The device context belongs to the caller, so whatever the line drawing selects into it is
    // undone afterwards.
    const int saved = SaveDC(item.hDC);
    BxDrawDecorationItem(context, separator, &ruled, colours);
    RestoreDC(item.hDC, saved);
    if (context) GciDestroyContext(context);
    return;
  }
  BxSampleColours colours{GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT)};
  if (!IsWindowEnabled(hwnd)) {
    colours = {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_GRAYTEXT)};
  } else if (item.itemState & ODS_SELECTED) {
    colours = {GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHTTEXT)};
    // Moving the mouse over an open list repaints items without a selection notification, so the
    // highlight is recorded while drawing. The edit field's part is left out because it is not a
    // line of the list.
    if (Dropped() && !(item.itemState & ODS_COMBOBOXEDIT)) highlighted_ = index;
  }
  BxDrawFontItem(item, RawText(index), data, colours, false);
}

HRESULT BWFontInformationCombo10::GetFont(VARIANT* value) {
  *value = BxLongVariant(FontIndex());
  return S_OK;
}

HRESULT BWFontInformationCombo10::PutFont(const VARIANT& given) {
  HWND hwnd = GetSafeHwnd();
  const LONG value = BxVariantLong(given);
  if (!hwnd || value < -1) return S_OK;
  // The number is the font's in the full list: a font already current
  // (in the recent section or below it) stays as it is.
  if (current_ != 0 && value == FontIndex()) return S_OK;
  // With 2 recent fonts, font 1 is index 3; without any it is index 0. Numbers below 1 give the
  // empty text, and so does one past the end, because the combo box's error value equals
  // kSeparatorData. The empty text clears the selection.
  const LONG index = recent_ > 0 ? value + recent_ : value - 1;
  const std::u16string text = value >= 1 ? RawText(static_cast<int>(index)) : std::u16string();
  if (text.empty()) {
    ::SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    current_ = 0;
  } else {
    // The match may be the font's recent entry; FontIndex then converts it back to the number in
    // the full list.
    current_ = SelectFromTop(text);
  }
  currentText_ = text;
  SetEditText(text);
  FireFont();
  return S_OK;
}

HRESULT BWFontInformationCombo10::GetEditText(VARIANT* value) {
  *value = BxTextVariant(EditText().c_str());
  return S_OK;
}

// Changes just the field's text: current_ and currentText_ stay as they are until the list opens
// or the selection changes.
HRESULT BWFontInformationCombo10::PutEditText(const VARIANT& value) {
  SetEditText(std::u16string(BxVariantText(value).str()));
  return S_OK;
}

void BWFontInformationCombo10::DoPropExchange(CPropExchange* px) {
  if (!px->IsLoading()) {
    CBxNumberedCtrl::DoPropExchange(px);
    return;
  }
  // If the version exchange fails, the stored text is not read and the edit field is left alone.
  if (!StockPart().ExchangeVersionAndStock(px, kFontComboVersion)) return;
  CString text;
  PX_String(px, u"TextString", text, CString());
  SetEditText(std::u16string(text.str()));
}
