/*
 * Runs a list box whose items hold no text: names and pictures both come from the item's index,
 * and count_ says how many items there are. A selection made by the user arrives as a notice
 * reflected by the parent, one made by a caller through PutSelected; both compare with remembered_
 * and fire event 1 only for a real change. Indexes count from 0 in the list box and in
 * remembered_, but from 1 in the property and the event. The dot is the last item, and count_ must
 * follow every adding or removing of it.
 */
#include "ArrowStyleList.h"

#include "SharedGciContext.h"
#include "StyleSamples.h"
#include "bwgci/GciContext.h"
#include "win/ListControls.h"
#include "zemalib/Zema.h"

namespace {

constexpr DWORD kArrowListVersion = 0x10002;

}  // namespace

BWArrowStyleList10::BWArrowStyleList10() : context_(BxCreateControlContext()) {
  StockPart().SetEventMask(kEventAllStock);
}

BWArrowStyleList10::~BWArrowStyleList10() {
  if (context_) GciDestroyContext(context_);
}

std::span<const BWArrowStyleList10::Entry> BWArrowStyleList10::Numbers() {
  using C = BWArrowStyleList10;
  static const Entry numbers[] = {
      {1, &C::GetSelected, &C::PutSelected},
      {2, &C::GetDotStyle, &C::PutDotStyle},
  };
  return numbers;
}

BOOL BWArrowStyleList10::SubclassWindow(HWND hwnd) {
  // The base class takes the window over first; the messages below need a window that is already
  // subclassed.
  if (!CBxNumberedCtrl::SubclassWindow(hwnd)) return FALSE;
  ZemaAssociate(hwnd, nullptr);
  if (const int height = BxWindowCharHeight(hwnd)) {
    ::SendMessageW(hwnd, LB_SETITEMHEIGHT, 0, height);
  }
  ::SendMessageW(hwnd, LB_RESETCONTENT, 0, 0);
  // The items are drawn from their index alone.
  for (int i = 0; i < count_; ++i) {
    ::SendMessageW(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u""));
  }
  return TRUE;
}

LRESULT BWArrowStyleList10::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == LB_GETTEXT || message == LB_GETTEXTLEN) {
    const auto index = static_cast<LONG>(wParam);
    // A wParam of -1 becomes a negative index here and is refused like one past the end.
    if (index < 0 || index >= count_) return LB_ERR;
    const std::u16string name = BxNumberedName(kStringArrow, index + 1);
    return message == LB_GETTEXT ? BxCopyItemName(name, lParam) : static_cast<LRESULT>(name.size());
  }
  return CBxNumberedCtrl::WindowProc(message, wParam, lParam);
}

BOOL BWArrowStyleList10::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam,
                                       LRESULT* result) {
  if (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE) {
    OnSelectionChanged();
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

void BWArrowStyleList10::OnSelectionChanged() {
  const auto selected = static_cast<int>(::SendMessageW(GetSafeHwnd(), LB_GETCURSEL, 0, 0));
  if (selected == remembered_) return;
  // Stored before the event, so a handler that sets the same item again causes no second event.
  // Choosing the third item gives selected 2 and event number 3.
  remembered_ = selected;
  StockPart().FireEvent(1, PTS_I4, static_cast<LONG>(selected + 1));
}

void BWArrowStyleList10::DrawItem(const DRAWITEMSTRUCT& item) {
  const auto index = static_cast<int>(item.itemID);
  // An empty list box asks for its focus to be drawn with itemID -1, which ends here.
  if (index < 0 || index >= count_) return;
  if (!BxDrawArrowItem(context_, item, index, BxListItemColours(GetSafeHwnd(), item.itemState))) {
    return;
  }
  if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
}

HRESULT BWArrowStyleList10::GetSelected(VARIANT* value) {
  *value = BxLongVariant(static_cast<LONG>(::SendMessageW(GetSafeHwnd(), LB_GETCURSEL, 0, 0)) + 1);
  return S_OK;
}

HRESULT BWArrowStyleList10::PutSelected(const VARIANT& value) {
  const LONG number = BxVariantLong(value);
  HWND hwnd = GetSafeHwnd();
  // A number outside 0 to count_ is ignored without an error.
  if (number < 0 || number > count_ || !hwnd) return S_OK;
  // Number 0 sends index -1, which clears the selection; the list box answers LB_ERR to that even
  // when it worked, hence the exception for 0 below.
  const auto set = ::SendMessageW(hwnd, LB_SETCURSEL, static_cast<WPARAM>(number - 1), 0);
  if (set == LB_ERR && number != 0) return S_OK;
  const bool changed = number != remembered_ + 1;
  remembered_ = static_cast<int>(number) - 1;
  // LB_SETCURSEL sends no LBN_SELCHANGE, so the event has to be fired here. With remembered_ 0,
  // number 3 differs from 1 and is reported.
  if (changed) StockPart().FireEvent(1, PTS_I4, number);
  return S_OK;
}

HRESULT BWArrowStyleList10::GetDotStyle(VARIANT* value) {
  *value = BxBoolVariant(dotStyle_);
  return S_OK;
}

HRESULT BWArrowStyleList10::PutDotStyle(const VARIANT& value) {
  // The comparison yields 0 or 1, which SetDotStyle needs because it compares with dotStyle_ by
  // value.
  SetDotStyle(BxVariantLong(value) != 0);
  return S_OK;
}

void BWArrowStyleList10::SetDotStyle(BOOL visible) {
  if (visible == dotStyle_) return;
  HWND hwnd = GetSafeHwnd();
  if (visible && count_ == kArrowStyles) {
    count_ = kArrowStyles + 1;
    if (hwnd) ::SendMessageW(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u""));
  } else if (!visible && count_ == kArrowStyles + 1) {
    // The dot goes: a selection on it moves to the item before.
    if (hwnd && ::SendMessageW(hwnd, LB_GETCURSEL, 0, 0) == kArrowDotStyle) {
      ::SendMessageW(hwnd, LB_SETCURSEL, kArrowDotStyle - 1, 0);
      // The new selection has index kArrowDotStyle - 1, which counted from 1 is kArrowDotStyle
      // itself, the number the event carries.
      if (remembered_ != kArrowDotStyle - 1) {
        remembered_ = kArrowDotStyle - 1;
        // A dialog that destroys the list on hearing of it ends the change.
        if (!StockPart().FireEvent(1, PTS_I4, static_cast<LONG>(kArrowDotStyle))) return;
      }
    }
    if (hwnd) ::SendMessageW(hwnd, LB_DELETESTRING, kArrowDotStyle, 0);
    count_ = kArrowStyles;
  }
  dotStyle_ = visible;
  if (hwnd) ::InvalidateRect(hwnd, nullptr, TRUE);
}

void BWArrowStyleList10::DoPropExchange(CPropExchange* px) {
  if (!px->IsLoading()) {
    CBxNumberedCtrl::DoPropExchange(px);
    return;
  }
  if (!StockPart().ExchangeVersionAndStock(px, kArrowListVersion)) return;
  BOOL ambient = TRUE;
  BOOL dotStyle = FALSE;
  PX_Bool(px, u"Ambient", ambient, TRUE);
  PX_Bool(px, u"VisibleDotArrowStyle", dotStyle, FALSE);
  dotStyle_ = dotStyle;
  if (dotStyle_ && count_ == kArrowStyles) {
    // Without a window only the count grows; SubclassWindow later adds that many items.
    count_ = kArrowStyles + 1;
    if (HWND hwnd = GetSafeHwnd()) {
      ::SendMessageW(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u""));
    }
  }
}
