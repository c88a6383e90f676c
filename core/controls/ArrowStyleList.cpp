#include "ArrowStyleList.h"

#include "win/ListControls.h"

namespace {

constexpr int kItemsOfKind[] = {4, 5};

}  // namespace

std::span<const BWArrowStyleList10::Entry> BWArrowStyleList10::Numbers() {
  using C = BWArrowStyleList10;
  static const Entry numbers[] = {
      {1, &C::GetSelected, &C::PutSelected},
      {2, &C::GetArrowKind, &C::PutArrowKind},
  };
  return numbers;
}

BOOL BWArrowStyleList10::SubclassWindow(HWND hwnd) {
  if (!CBxNumberedCtrl::SubclassWindow(hwnd)) return FALSE;
  ::SendMessageW(hwnd, LB_RESETCONTENT, 0, 0);
  // The items are drawn by the list from their index: their data is the
  // arrow style.
  for (int i = 0; i < kItemsOfKind[kind_]; ++i) {
    const auto at = ::SendMessageW(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u""));
    ::SendMessageW(hwnd, LB_SETITEMDATA, static_cast<WPARAM>(at), i);
  }
  return TRUE;
}

int BWArrowStyleList10::ItemCount() const {
  HWND hwnd = GetSafeHwnd();
  return hwnd ? static_cast<int>(::SendMessageW(hwnd, LB_GETCOUNT, 0, 0)) : 0;
}

int BWArrowStyleList10::Current() const {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return -1;
  const auto current = ::SendMessageW(hwnd, LB_GETCURSEL, 0, 0);
  return current == LB_ERR ? -1 : static_cast<int>(current);
}

void BWArrowStyleList10::Select(int index) {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd || index == Current()) return;
  ::SendMessageW(hwnd, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  StockPart().FireEvent(1, PTS_I4, static_cast<LONG>(Current()));
}

HRESULT BWArrowStyleList10::GetSelected(VARIANT* value) {
  *value = BxLongVariant(Current() + 1);
  return S_OK;
}

HRESULT BWArrowStyleList10::PutSelected(const VARIANT& value) {
  const LONG number = BxVariantLong(value);
  if (number < 0 || number > ItemCount()) return S_OK;
  Select(number - 1);
  return S_OK;
}

HRESULT BWArrowStyleList10::GetArrowKind(VARIANT* value) {
  *value = BxLongVariant(kind_);
  return S_OK;
}

HRESULT BWArrowStyleList10::PutArrowKind(const VARIANT& value) {
  const LONG kind = BxVariantLong(value);
  if ((kind != 0 && kind != 1) || kind == kind_) return S_OK;
  kind_ = kind;
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return S_OK;
  const int fifth = kItemsOfKind[0];
  if (kind == 1) {
    const auto at = ::SendMessageW(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u""));
    ::SendMessageW(hwnd, LB_SETITEMDATA, static_cast<WPARAM>(at), fifth);
    return S_OK;
  }
  // A selection on the fifth item moves to the fourth before it goes.
  if (Current() == fifth) Select(fifth - 1);
  ::SendMessageW(hwnd, LB_DELETESTRING, static_cast<WPARAM>(fifth), 0);
  return S_OK;
}
