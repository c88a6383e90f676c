/*
 * Wraps the messages of list boxes and combo boxes behind one table, so that the same code can
 * fill and read either kind, and builds on it a line-style picker that exists as a list and as a
 * drop-down select. Each item of the picker carries a pointer to a heap record held by the
 * control; the owner-draw path reads that record to paint the item. Build turns the view, the
 * caption flag and the borrowed list of user styles into items, and the setters go through it. The
 * selection is kept twice, 0-based in the window and 1-based in current_, and the difference
 * between the two decides whether an event is fired.
 */
#include "PickerLists.h"

#include <algorithm>
#include <type_traits>

#include "LinePatternList.h"
#include "LineStyleControls.h"
#include "SharedGciContext.h"
#include "StyleSamples.h"
#include "bwgci/GciDraw.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "win/Image.h"
#include "win/ListControls.h"
#include "win/SystemInfo.h"
#include "win/Text.h"
#include "zemalib/Zema.h"

// The order of the initializers must match the fields of BxPickerMessages, and the combo box table
// below must keep the same order: every helper picks its message by field, not by control kind.
const BxPickerMessages& ListBoxPickerMessages() {
  static const BxPickerMessages messages{LB_ADDSTRING,  LB_RESETCONTENT, LB_GETCOUNT,
                                         LB_GETCURSEL,  LB_SETCURSEL,    LB_GETTEXT,
                                         LB_GETTEXTLEN, LB_GETITEMDATA,  LB_SETITEMDATA};
  return messages;
}

const BxPickerMessages& ComboBoxPickerMessages() {
  static const BxPickerMessages messages{CB_ADDSTRING,    CB_RESETCONTENT, CB_GETCOUNT,
                                         CB_GETCURSEL,    CB_SETCURSEL,    CB_GETLBTEXT,
                                         CB_GETLBTEXTLEN, CB_GETITEMDATA,  CB_SETITEMDATA};
  return messages;
}

// ---- items ----

int CBxPickerItems::Count(HWND hwnd) const {
  if (!hwnd) return 0;
  const auto count = ::SendMessageW(hwnd, m_.count, 0, 0);
  // LB_ERR and CB_ERR are both -1, so one sign test covers both kinds of window. A failure reads
  // as an empty list.
  return count < 0 ? 0 : static_cast<int>(count);
}

int CBxPickerItems::Current(HWND hwnd) const {
  if (!hwnd) return -1;
  const auto current = ::SendMessageW(hwnd, m_.getCurrent, 0, 0);
  return current < 0 ? -1 : static_cast<int>(current);
}

void CBxPickerItems::SetCurrent(HWND hwnd, int index) const {
  if (hwnd) ::SendMessageW(hwnd, m_.setCurrent, static_cast<WPARAM>(index), 0);
}

std::u16string CBxPickerItems::Text(HWND hwnd, int index) const {
  if (!hwnd || index < 0) return {};
  const auto length = ::SendMessageW(hwnd, m_.getTextLength, static_cast<WPARAM>(index), 0);
  if (length <= 0) return {};
  // The window writes a terminating zero after the text, so the buffer needs one character more
  // than the reported length; the resize afterwards drops it again.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  ::SendMessageW(hwnd, m_.getText, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

// Cuts the item data to a LONG, which suits plain numbers only. The line-style pickers keep
// pointers as item data and therefore read them through Item, which takes the whole message
// result.
LONG CBxPickerItems::Data(HWND hwnd, int index) const {
  if (!hwnd || index < 0) return 0;
  return static_cast<LONG>(::SendMessageW(hwnd, m_.getData, static_cast<WPARAM>(index), 0));
}

int CBxPickerItems::Add(HWND hwnd, LPCWSTR text, LONG data) const {
  if (!hwnd) return -1;
  const auto at = ::SendMessageW(hwnd, m_.add, 0, reinterpret_cast<LPARAM>(text ? text : u""));
  // Both error codes of the add messages, -1 and -2 (no space), are negative. The data is set at
  // the index the window returned, because a sorted list need not put the new item last.
  if (at < 0) return -1;
  ::SendMessageW(hwnd, m_.setData, static_cast<WPARAM>(at), data);
  return static_cast<int>(at);
}

void CBxPickerItems::Reset(HWND hwnd) const {
  if (hwnd) ::SendMessageW(hwnd, m_.reset, 0, 0);
}

// ---- the line-style pickers ----

namespace {

// Bound of the range checks: a view is valid from 0 to kLineStyleViews - 1.
constexpr LONG kLineStyleViews = 3;  // 0 stock, 1 user, 2 stock and user
constexpr LONG kLineStyleViewStock = 0;
constexpr LONG kLineStyleViewUser = 1;
constexpr int kLineStyleSelectLines = 7;
constexpr DWORD kLineStyleSelectEventMask = 0x800000FD;

// The none item, the five stock styles and the new-style item.
const BxLineStyleItem kNoneItem{kLineStyleSpecial, 0, 1, 0, u"なし"};
// The fields are kind, 0-based number, pattern length, pattern word and name. The names stay empty
// here because LineStyleItemName makes them from the kind and the number.
const BxLineStyleItem kStockItems[] = {
    {kLineStyleStock, 0, 1, 128, {}},       {kLineStyleStock, 1, 2, 128, {}},
    {kLineStyleStock, 2, 4, 192, {}},       {kLineStyleStock, 3, 20, 0xA0FFFF, {}},
    {kLineStyleStock, 4, 20, 0xA0FEFF, {}},
};
const BxLineStyleItem kNewStyleItem{kLineStyleSpecial, 1, 16, 0xFFFF, u"新規作成"};

// The item's name: a special item's own, else its kind's name and its
// 1-based number.
std::u16string LineStyleItemName(const BxLineStyleItem& item) {
  // Numbers are stored from 0 and shown from 1: the stock item with number 0 is named "ストック線種1".
  // The digits are ASCII, so widening them one by one gives valid UTF-16.
  if (item.kind == kLineStyleSpecial) return item.name;
  const std::u16string kindName = item.kind == kLineStyleStock ? u"ストック線種" : u"ユーザ線種";
  std::u16string number;
  for (char c : std::to_string(item.number + 1)) number += static_cast<char16_t>(c);
  return kindName + number;
}

}  // namespace

template <typename Control, typename Base>
CBxLineStylePicker<Control, Base>::CBxLineStylePicker(const BxPickerMessages& messages,
                                                      UINT deleteMessage, bool newStyleItem)
    : items_(messages), deleteMessage_(deleteMessage), newStyleItem_(newStyleItem) {
  // The list fires every stock event; the select, as the other selects,
  // all but the double click, and its clicks neither capture the mouse nor
  // take the focus.
  constexpr bool kSelect = std::is_same_v<Base, CBxBuiltInComboBox>;
  // The event mask is the one place where the constructor treats the two kinds differently. Enter
  // on the shared context is matched by Leave in the destructor, so the two calls must stay
  // paired.
  this->StockPart().SetEventMask(kSelect ? kLineStyleSelectEventMask : kEventAllStock);
  SharedContext().Enter();
}

template <typename Control, typename Base>
CBxLineStylePicker<Control, Base>::~CBxLineStylePicker() {
  SharedContext().Leave();
}

// A static inside a template member exists once per instantiation: all lists share one context and
// all selects share another.
template <typename Control, typename Base>
CBxSharedGciContext& CBxLineStylePicker<Control, Base>::SharedContext() {
  static CBxSharedGciContext context;
  return context;
}

// Handles the notifications the control's own window sends to its parent. TRUE means handled, with
// the result filled in; FALSE leaves the message to the caller.
template <typename Control, typename Base>
BOOL CBxLineStylePicker<Control, Base>::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam,
                                                      LRESULT* result) {
  constexpr bool kSelect = std::is_same_v<Base, CBxBuiltInComboBox>;
  if (message == WM_COMMAND && HIWORD(wParam) == (kSelect ? CBN_SELCHANGE : LBN_SELCHANGE)) {
    OnSelectionChanged();
    *result = 0;
    return TRUE;
  }
  // The select tells the dialog of its list opening (event 1) and of the
  // first close after it (event 5 with the item and whether it was taken).
  if (kSelect && message == WM_COMMAND && HIWORD(wParam) == CBN_DROPDOWN) {
    // Opening the list arms the flag and the first end of selection disarms it, so event 5 fires
    // at most once per opening. Its item number is 1-based, 0 when nothing is selected.
    dropClosed_ = false;
    this->StockPart().FireEvent(1, PTS_NONE);
    *result = 0;
    return TRUE;
  }
  if (kSelect && message == WM_COMMAND &&
      (HIWORD(wParam) == CBN_SELENDOK || HIWORD(wParam) == CBN_SELENDCANCEL)) {
    if (!dropClosed_) {
      dropClosed_ = true;
      const BOOL ok = HIWORD(wParam) == CBN_SELENDOK;
      this->StockPart().FireEvent(5, PTS_I4 PTS_BOOL,
                                  static_cast<LONG>(items_.Current(this->GetSafeHwnd()) + 1), ok);
    }
    *result = 0;
    return TRUE;
  }
  if (message == WM_DRAWITEM && lParam) {
    // The painter takes the item's record as the item's data.
    DRAWITEMSTRUCT item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    // An item ID of -1, which Windows sends for an empty list, becomes index -1 and gives the
    // painter a null record. The structure is copied first because the original is const here and
    // its itemData is replaced.
    const int index = static_cast<int>(item.itemID);
    item.itemData = reinterpret_cast<ULONG_PTR>(index >= 0 ? Item(index) : nullptr);
    BxLineStyleItemPainting painting;
    painting.select = kSelect;
    painting.oldSystem = oldSystem_;
    DrawLineStyleItem(SharedContext().Context(), item, painting);
    *result = TRUE;
    return TRUE;
  }
  return FALSE;
}

// Property 2 is the 1-based selected item, 3 the view, 4 the read-only item count and 6 whether
// the none item is shown; 7 is a method that rebuilds the items.
template <typename Control, typename Base>
std::span<const BxNumberEntry<Control>> CBxLineStylePicker<Control, Base>::Numbers() {
  using C = CBxLineStylePicker;
  static const BxNumberEntry<Control> numbers[] = {
      {2, &C::GetSelected, &C::PutSelected},
      {3, &C::GetView, &C::PutView},
      {4, &C::GetCount},
      {6, &C::GetCaption, &C::PutCaption},
      {7, nullptr, nullptr, &C::CallRebuild},
  };
  return numbers;
}

template <typename Control, typename Base>
BOOL CBxLineStylePicker<Control, Base>::SubclassWindow(HWND hwnd) {
  if (!CBxNumberedCtrl<Control, Base>::SubclassWindow(hwnd)) return FALSE;
  ZemaAssociate(hwnd, nullptr);
  if constexpr (std::is_same_v<Base, CBxBuiltInComboBox>) {
    oldSystem_ = BxSetUpStyleSelect(hwnd, kLineStyleSelectLines);
  } else if (const int height = BxWindowCharHeight(hwnd)) {
    ::SendMessageW(hwnd, LB_SETITEMHEIGHT, 0, height);
  }
  // Items can exist only once there is a window. A view or caption set earlier was merely stored,
  // and this forced build turns it into items.
  Build(view_, true, true);
  return TRUE;
}

template <typename Control, typename Base>
void CBxLineStylePicker<Control, Base>::DoPropExchange(CPropExchange* px) {
  if (!px->IsLoading()) {
    CBxNumberedCtrl<Control, Base>::DoPropExchange(px);
    return;
  }
  constexpr DWORD kVersion = std::is_same_v<Base, CBxBuiltInComboBox> ? 0x10001 : 0x10002;
  if (!this->StockPart().ExchangeVersionAndStock(px, kVersion)) return;
  BOOL ambient = TRUE;
  BOOL caption = TRUE;
  LONG view = kLineStyleViewStock;
  PX_Bool(px, u"Ambient", ambient, TRUE);
  PX_Bool(px, u"VisibleCaption", caption, TRUE);
  PX_Long(px, u"View", view, kLineStyleViewStock);
  caption_ = caption != 0;
  // A stored view outside 0 to 2 is ignored and the present one kept. view_ is set before Build so
  // that Build sees no change of view and fills the list from scratch, not by its append-only
  // branch.
  if (view >= 0 && view < kLineStyleViews) view_ = view;
  Build(view_, true, true);
}

// Gives null without a window or for an index outside the items. The record belongs to the control
// and lives only until the next RemoveAll, so callers must not keep the pointer.
template <typename Control, typename Base>
const BxLineStyleItem* CBxLineStylePicker<Control, Base>::Item(int index) const {
  HWND hwnd = this->GetSafeHwnd();
  if (!hwnd || index < 0 || index >= items_.Count(hwnd)) return nullptr;
  const auto data = ::SendMessageW(hwnd, items_.GetDataMessage(), static_cast<WPARAM>(index), 0);
  return reinterpret_cast<const BxLineStyleItem*>(data);
}

template <typename Control, typename Base>
void CBxLineStylePicker<Control, Base>::Append(const BxLineStyleItem& item) {
  HWND hwnd = this->GetSafeHwnd();
  const std::u16string name = LineStyleItemName(item);
  const auto at =
      ::SendMessageW(hwnd, items_.AddMessage(), 0, reinterpret_cast<LPARAM>(name.c_str()));
  if (at < 0) return;
  // Each record is allocated on its own, so its address stays the same when the vector grows; the
  // item data relies on that. No record is made when the window refused the item.
  records_.push_back(std::make_unique<BxLineStyleItem>(item));
  ::SendMessageW(hwnd, items_.SetDataMessage(), static_cast<WPARAM>(at),
                 reinterpret_cast<LPARAM>(records_.back().get()));
}

template <typename Control, typename Base>
void CBxLineStylePicker<Control, Base>::RemoveAll() {
  HWND hwnd = this->GetSafeHwnd();
  // From the last item to the first; each record goes with its item.
  for (int i = items_.Count(hwnd); i-- > 0;) {
    ::SendMessageW(hwnd, deleteMessage_, static_cast<WPARAM>(i), 0);
  }
  // Cleared only after the items are gone, so that no item still points at a freed record while
  // the window handles the deletions.
  records_.clear();
}

// Makes the items fit the view. Without force an unchanged view does nothing; selectFirst selects
// the first item without firing an event. With the none item shown, the stock view has 1 + 5 = 6
// items, and with three user styles view 2 has 9. Callers that pass selectFirst as false must
// restore the selection themselves, since current_ is left untouched.
template <typename Control, typename Base>
void CBxLineStylePicker<Control, Base>::Build(LONG view, bool force, bool selectFirst) {
  if (view == view_ && !force) return;
  const LONG previous = view_;
  // Stored before the window check, so a view chosen without a window is not lost: SubclassWindow
  // builds from view_ later.
  view_ = view;
  HWND hwnd = this->GetSafeHwnd();
  if (!hwnd) return;
  const auto appendUserStyles = [this] {
    // The list of user styles is optional; without it the user part of the view is simply empty.
    if (!userStyles_) return;
    const auto& patterns = userStyles_->Patterns();
    for (size_t i = 0; i < patterns.size(); ++i) {
      Append({kLineStyleUser,
              static_cast<SHORT>(i),
              patterns[i].length,
              static_cast<LONG>(patterns[i].word),
              {}});
    }
  };
  if (view == kLineStyleViewUser) {
    RemoveAll();
    if (caption_) Append(kNoneItem);
    appendUserStyles();
    if (newStyleItem_) Append(kNewStyleItem);
  } else if (view == kLineStyleViewStock || previous != kLineStyleViewStock) {
    RemoveAll();
    if (caption_) Append(kNoneItem);
    for (const BxLineStyleItem& item : kStockItems) Append(item);
    if (view != kLineStyleViewStock) appendUserStyles();
  } else {
    // From the stock styles to both: the stock items stay.
    appendUserStyles();
  }
  if (selectFirst) {
    SelectIndex(0);
    current_ = 1;
  }
}

template <typename Control, typename Base>
bool CBxLineStylePicker<Control, Base>::SelectIndex(int index) {
  HWND hwnd = this->GetSafeHwnd();
  if (!hwnd) return false;
  const auto result =
      ::SendMessageW(hwnd, items_.SetCurrentMessage(), static_cast<WPARAM>(index), 0);
  // Selecting -1 clears the selection, and the window answers LB_ERR even though that worked, so
  // this case counts as success. CB_ERR has the same value, which lets the test serve the select
  // too.
  return result != LB_ERR || index == -1;
}

// Compares the window's selection with current_ and fires an event only for a difference. With the
// none item shown, a list going from item 1 to item 3 fires event 2 with (1, 3), and going back to
// item 1 fires event 3 without arguments.
template <typename Control, typename Base>
void CBxLineStylePicker<Control, Base>::OnSelectionChanged() {
  HWND hwnd = this->GetSafeHwnd();
  const LONG selected = items_.Current(hwnd) + 1;
  if (selected == current_) return;
  const LONG old = current_;
  // Stored before the event fires, so that a handler which changes the selection again is compared
  // with the new item and not the old one.
  current_ = selected;
  // The select numbers these events 6 and 4, the list 3 and 2.
  constexpr bool kSelect = std::is_same_v<Base, CBxBuiltInComboBox>;
  if (selected == 1 && caption_) {
    this->StockPart().FireEvent(kSelect ? 6 : 3, PTS_NONE);
  } else {
    this->StockPart().FireEvent(kSelect ? 4 : 2, PTS_I4 PTS_I4, old, selected);
  }
}

// Keeps the pointer, not a copy, so the list must outlive its use here. A null is ignored and the
// former list stays. Clearing editableStyles_ makes AddUserLineStyle answer FALSE for a list given
// as const.
template <typename Control, typename Base>
void CBxLineStylePicker<Control, Base>::SetUserLineStyles(const core::LinePatternList* styles) {
  if (!styles) return;
  userStyles_ = styles;
  editableStyles_ = nullptr;
  if (view_ != kLineStyleViewStock) Build(view_, true, true);
}

template <typename Control, typename Base>
void CBxLineStylePicker<Control, Base>::SetUserLineStyles(core::LinePatternList* styles) {
  if (!styles) return;
  SetUserLineStyles(static_cast<const core::LinePatternList*>(styles));
  // Must follow the call above, because the const overload resets this pointer.
  editableStyles_ = styles;
}

// Adds a style to the caller's own list, then rebuilds and selects it, firing the selection event
// if the number changed. It needs a view that shows user styles and a list given as non-const.
template <typename Control, typename Base>
BOOL CBxLineStylePicker<Control, Base>::AddUserLineStyle(LONG length, LONG word) {
  if (view_ == kLineStyleViewStock || !editableStyles_) return FALSE;
  // Checked before the cast to 16 bits, which would otherwise fold an overlong length into a
  // valid-looking one.
  if (length < 1 || length > core::LinePatternList::kMaxLength) return FALSE;
  if (!editableStyles_->Add({static_cast<uint16_t>(length), static_cast<uint32_t>(word)})) {
    return FALSE;
  }
  Build(view_, true, false);
  HWND hwnd = this->GetSafeHwnd();
  if (hwnd) {
    // The new style is the last user style: the last item, or the one
    // before the new-style item that ends View 1.
    const bool newStyleLast = newStyleItem_ && view_ == kLineStyleViewUser;
    // Example in view 1 with the none item, three user styles and the new-style item: 5 items, so
    // 5 - 1 - 1 = 3, the index of the third user style.
    SelectIndex(items_.Count(hwnd) - 1 - (newStyleLast ? 1 : 0));
    OnSelectionChanged();
  }
  return TRUE;
}

template <typename Control, typename Base>
void CBxLineStylePicker<Control, Base>::SetView(LONG view) {
  if (view < 0 || view >= kLineStyleViews || view == view_) return;
  Build(view, false, true);
}

// Shows or hides the none item and keeps the same style selected, without an event. TRUE means the
// items were rebuilt and a selection was set; an unchanged flag or a missing window gives FALSE,
// though the new flag is stored in the latter case.
template <typename Control, typename Base>
BOOL CBxLineStylePicker<Control, Base>::SetCaptionShown(BOOL shown) {
  const BOOL caption = shown != 0;
  if (caption == caption_) return FALSE;
  caption_ = caption;
  if (!this->GetSafeHwnd()) return FALSE;
  Build(view_, true, false);
  // The same style stays selected: one line lower with the none item, one
  // line higher without it.
  if (caption_) {
    // current_ is 1-based, so it already equals the style's new 0-based index: item 3 was at index
    // 2 and moves to index 3, then current_ becomes 4.
    if (!SelectIndex(static_cast<int>(current_))) return FALSE;
    ++current_;
    return TRUE;
  }
  // The none item, or nothing, was selected, so there is no style to follow and the first
  // remaining item is taken. If the list is now empty, the selection is cleared and current_
  // becomes 0.
  if (current_ < 2) {
    if (SelectIndex(0)) return TRUE;
    SelectIndex(-1);
    current_ = 0;
    return FALSE;
  }
  // The style moves up by one: item 4 was at index 3 and is now at index 2, which is 4 - 2.
  if (!SelectIndex(static_cast<int>(current_) - 2)) return FALSE;
  --current_;
  return TRUE;
}

template <typename Control, typename Base>
HRESULT CBxLineStylePicker<Control, Base>::GetSelected(VARIANT* value) {
  *value = BxLongVariant(items_.Current(this->GetSafeHwnd()) + 1);
  return S_OK;
}

template <typename Control, typename Base>
HRESULT CBxLineStylePicker<Control, Base>::PutSelected(const VARIANT& value) {
  HWND hwnd = this->GetSafeHwnd();
  const LONG number = BxVariantLong(value);
  // A number beyond the items would clear the window's selection: it is
  // ignored instead.
  if (!hwnd || number < 0 || number > items_.Count(hwnd)) return S_OK;
  // Number 0 becomes index -1 and clears the selection. Setting the selection by message sends no
  // change notification, so OnSelectionChanged is called directly to update current_ and fire the
  // event.
  SelectIndex(static_cast<int>(number) - 1);
  OnSelectionChanged();
  return S_OK;
}

template <typename Control, typename Base>
HRESULT CBxLineStylePicker<Control, Base>::GetView(VARIANT* value) {
  *value = BxLongVariant(view_);
  return S_OK;
}

template <typename Control, typename Base>
HRESULT CBxLineStylePicker<Control, Base>::PutView(const VARIANT& value) {
  SetView(BxVariantLong(value));
  return S_OK;
}

template <typename Control, typename Base>
HRESULT CBxLineStylePicker<Control, Base>::GetCount(VARIANT* value) {
  *value = BxLongVariant(items_.Count(this->GetSafeHwnd()));
  return S_OK;
}

template <typename Control, typename Base>
HRESULT CBxLineStylePicker<Control, Base>::GetCaption(VARIANT* value) {
  *value = BxBoolVariant(caption_);
  return S_OK;
}

template <typename Control, typename Base>
HRESULT CBxLineStylePicker<Control, Base>::PutCaption(const VARIANT& value) {
  SetCaptionShown(BxVariantLong(value) != 0);
  return S_OK;
}

// Brings the items up to date after the borrowed list of user styles has changed. The stock view
// shows none of them, so it has nothing to do there.
template <typename Control, typename Base>
HRESULT CBxLineStylePicker<Control, Base>::CallRebuild(const std::vector<VARIANT>&, VARIANT*) {
  if (view_ == kLineStyleViewStock) return S_OK;
  Build(view_, true, false);
  // The window's selection went with the old items; the current item
  // stays what it was.
  SelectIndex(static_cast<int>(current_) - 1);
  return S_OK;
}

// The member bodies are defined only in this source file, so these instantiations supply the code
// to the rest of the program. Another control built on the template needs its own line here.
template class CBxLineStylePicker<BWLineStyleList10, CBxBuiltInListBox>;
template class CBxLineStylePicker<BWLineStyleSelect10, CBxBuiltInComboBox>;
