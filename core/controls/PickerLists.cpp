#include "PickerLists.h"

#include "win/Image.h"
#include "win/ListControls.h"
#include "win/Text.h"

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
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  ::SendMessageW(hwnd, m_.getText, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

LONG CBxPickerItems::Data(HWND hwnd, int index) const {
  if (!hwnd || index < 0) return 0;
  return static_cast<LONG>(::SendMessageW(hwnd, m_.getData, static_cast<WPARAM>(index), 0));
}

int CBxPickerItems::Add(HWND hwnd, LPCWSTR text, LONG data) const {
  if (!hwnd) return -1;
  const auto at = ::SendMessageW(hwnd, m_.add, 0, reinterpret_cast<LPARAM>(text ? text : u""));
  if (at < 0) return -1;
  ::SendMessageW(hwnd, m_.setData, static_cast<WPARAM>(at), data);
  return static_cast<int>(at);
}

void CBxPickerItems::Reset(HWND hwnd) const {
  if (hwnd) ::SendMessageW(hwnd, m_.reset, 0, 0);
}

// ---- decoration patterns ----

template <typename Control, typename Base>
std::span<const BxNumberEntry<Control>> CBxDecorationPicker<Control, Base>::Numbers() {
  using C = CBxDecorationPicker;
  static const BxNumberEntry<Control> numbers[] = {
      {1, &C::GetList, &C::PutList},
      {2, &C::GetSelected, &C::PutSelected},
  };
  return numbers;
}

template <typename Control, typename Base>
HRESULT CBxDecorationPicker<Control, Base>::GetList(VARIANT* value) {
  *value = BxObjectVariant(&list_);
  return S_OK;
}

template <typename Control, typename Base>
HRESULT CBxDecorationPicker<Control, Base>::PutList(const VARIANT& value) {
  const auto* list = BxVariantObject<BxDecorationPatternList>(value);
  if (!list) return S_OK;
  if (list != &list_) list_ = *list;
  HWND hwnd = this->GetSafeHwnd();
  items_.Reset(hwnd);
  for (size_t i = 0; i < list_.size(); ++i) {
    items_.Add(hwnd, list_[i].text, static_cast<LONG>(i));
  }
  return S_OK;
}

template <typename Control, typename Base>
HRESULT CBxDecorationPicker<Control, Base>::GetSelected(VARIANT* value) {
  *value = BxLongVariant(items_.Current(this->GetSafeHwnd()) + 1);
  return S_OK;
}

template <typename Control, typename Base>
HRESULT CBxDecorationPicker<Control, Base>::PutSelected(const VARIANT& value) {
  HWND hwnd = this->GetSafeHwnd();
  const LONG number = BxVariantLong(value);
  if (number < 0 || number > items_.Count(hwnd) || number - 1 == items_.Current(hwnd)) {
    return S_OK;
  }
  items_.SetCurrent(hwnd, static_cast<int>(number) - 1);
  this->StockPart().FireEvent(1, PTS_I4, reportsIndex_ ? number - 1 : number);
  return S_OK;
}

template class CBxDecorationPicker<BWDecorationPatternList10, CBxBuiltInListBox>;
template class CBxDecorationPicker<BWDecorationPatternSelect10, CBxBuiltInComboBox>;

// ---- font information ----

template <typename Control, typename Base>
std::span<const BxNumberEntry<Control>> CBxFontPicker<Control, Base>::Numbers() {
  using C = CBxFontPicker;
  static const BxNumberEntry<Control> numbers[] = {
      {1, &C::GetSelected, &C::PutSelected},
  };
  return numbers;
}

template <typename Control, typename Base>
HRESULT CBxFontPicker<Control, Base>::GetSelected(VARIANT* value) {
  *value = BxLongVariant(items_.Current(this->GetSafeHwnd()) + 1);
  return S_OK;
}

template <typename Control, typename Base>
HRESULT CBxFontPicker<Control, Base>::PutSelected(const VARIANT& value) {
  HWND hwnd = this->GetSafeHwnd();
  const LONG number = BxVariantLong(value);
  if (number < 0 || number > items_.Count(hwnd) || number - 1 == items_.Current(hwnd)) {
    return S_OK;
  }
  items_.SetCurrent(hwnd, static_cast<int>(number) - 1);
  const std::u16string text = items_.Text(hwnd, static_cast<int>(number) - 1);
  this->StockPart().FireEvent(1, PTS_I4 PTS_TEXT, number, text.c_str());
  return S_OK;
}

template class CBxFontPicker<BWFontInformationList10, CBxBuiltInListBox>;
template class CBxFontPicker<BWFontInformationSelect10, CBxBuiltInComboBox>;

// ---- the font combo ----

std::span<const BWFontInformationCombo10::Entry> BWFontInformationCombo10::Numbers() {
  using C = BWFontInformationCombo10;
  static const Entry numbers[] = {
      {1, &C::GetValue, &C::PutValue},
      {2, &C::GetEditText, &C::PutEditText},
  };
  return numbers;
}

HRESULT BWFontInformationCombo10::GetValue(VARIANT* value) {
  HWND hwnd = GetSafeHwnd();
  *value = BxLongVariant(items_.Data(hwnd, items_.Current(hwnd)));
  return S_OK;
}

HRESULT BWFontInformationCombo10::PutValue(const VARIANT& given) {
  HWND hwnd = GetSafeHwnd();
  const LONG value = BxVariantLong(given);
  for (int i = 0; i < items_.Count(hwnd); ++i) {
    if (items_.Data(hwnd, i) != value) continue;
    if (i == items_.Current(hwnd)) return S_OK;
    items_.SetCurrent(hwnd, i);
    const std::u16string text = items_.Text(hwnd, i);
    SetWindowTextW(hwnd, text.c_str());
    StockPart().FireEvent(5, PTS_I4 PTS_TEXT, value, text.c_str());
    return S_OK;
  }
  return S_OK;
}

HRESULT BWFontInformationCombo10::GetEditText(VARIANT* value) {
  HWND hwnd = GetSafeHwnd();
  std::u16string text;
  if (hwnd) {
    const int length = GetWindowTextLengthW(hwnd);
    text.assign(static_cast<size_t>(length) + 1, u'\0');
    GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
  }
  *value = BxTextVariant(text.c_str());
  return S_OK;
}

HRESULT BWFontInformationCombo10::PutEditText(const VARIANT& value) {
  if (HWND hwnd = GetSafeHwnd()) SetWindowTextW(hwnd, BxVariantText(value));
  return S_OK;
}

// ---- the icon list ----

namespace {

bool SameWithoutCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - u'a' + u'A');
    if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - u'a' + u'A');
    if (x != y) return false;
  }
  return true;
}

std::string Multibyte(std::u16string_view text) {
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                        nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
  if (bytes > 0) {
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), bytes,
                        nullptr, nullptr);
  }
  return out;
}

}  // namespace

BWIconDisplay10::~BWIconDisplay10() { Empty(); }

LRESULT BWIconDisplay10::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) Empty();
  return CBxNumberedCtrl::WindowProc(message, wParam, lParam);
}

std::span<const BWIconDisplay10::Entry> BWIconDisplay10::Numbers() {
  using C = BWIconDisplay10;
  static const Entry numbers[] = {
      {3, &C::GetFile, &C::PutFile},
      {4, &C::GetSelected, &C::PutSelected},
  };
  return numbers;
}

void BWIconDisplay10::Empty() {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd || !IsWindow(hwnd)) return;
  for (int i = 0; i < items_.Count(hwnd); ++i) {
    if (auto icon = static_cast<ULONG_PTR>(
            ::SendMessageW(hwnd, LB_GETITEMDATA, static_cast<WPARAM>(i), 0))) {
      DestroyIcon(reinterpret_cast<HICON>(icon));
    }
  }
  items_.Reset(hwnd);
}

HRESULT BWIconDisplay10::GetFile(VARIANT* value) {
  *value = BxTextVariant(file_);
  return S_OK;
}

HRESULT BWIconDisplay10::PutFile(const VARIANT& value) {
  const CString file = BxVariantText(value);
  if (SameWithoutCase(file.str(), file_.str())) return S_OK;
  file_ = file;
  HWND hwnd = GetSafeHwnd();
  Empty();
  if (hwnd) {
    const std::string path = Multibyte(file_.str());
    RECT client{};
    ::GetClientRect(hwnd, &client);
    bool sized = false;
    for (UINT index = 0;; ++index) {
      HICON icon = ExtractIconA(nullptr, path.c_str(), index);
      if (!icon) break;
      // Items as tall as the list; their width (a fifth of the list's)
      // waits for the list's multi-column layout.
      if (!sized) ::SendMessageW(hwnd, LB_SETITEMHEIGHT, 0, client.bottom - client.top);
      sized = true;
      const auto at = ::SendMessageW(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u""));
      ::SendMessageW(hwnd, LB_SETITEMDATA, static_cast<WPARAM>(at),
                     static_cast<LPARAM>(reinterpret_cast<ULONG_PTR>(icon)));
    }
    items_.SetCurrent(hwnd, -1);
  }
  StockPart().FireEvent(1, PTS_I4, 0L);
  return S_OK;
}

HRESULT BWIconDisplay10::GetSelected(VARIANT* value) {
  *value = BxLongVariant(items_.Current(GetSafeHwnd()) + 1);
  return S_OK;
}

HRESULT BWIconDisplay10::PutSelected(const VARIANT& value) {
  HWND hwnd = GetSafeHwnd();
  const LONG number = BxVariantLong(value);
  if (number < 0 || number > items_.Count(hwnd)) return S_OK;
  items_.SetCurrent(hwnd, static_cast<int>(number) - 1);
  StockPart().FireEvent(1, PTS_I4, number);
  return S_OK;
}
