#include "IconDisplayList.h"

#include <string>

#include "ControlHelpers.h"
#include "win/Dialog.h"
#include "win/Gdi.h"
#include "win/Image.h"
#include "win/ListControls.h"
#include "win/OwnerDraw.h"
#include "win/SystemInfo.h"
#include "win/Text.h"
#include "zemalib/Zema.h"
#include "zidu/ModuleState.h"

namespace {

constexpr UINT kStringIcon = 65506;  // "アイコン", each item's name before its number
constexpr int kCellsPerPage = 5;
// The stored properties are the stock ones, under this version.
constexpr DWORD kIconListVersion = 0x10001;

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

// ExtractIcon answers 1 for a file that holds no icons at all and null
// past the last icon: neither is an icon.
HICON IconOf(const std::string& path, UINT index) {
  HICON icon = ExtractIconA(AfxGetInstanceHandle(), path.c_str(), index);
  return reinterpret_cast<ULONG_PTR>(icon) > 1 ? icon : nullptr;
}

// The item's name: "アイコン" and its 1-based number.
std::u16string ItemName(int index) {
  std::u16string name = BxResourceText(kStringIcon);
  for (char c : std::to_string(index + 1)) name += static_cast<char16_t>(c);
  return name;
}

void FillPixels(HDC dc, LONG left, LONG top, LONG right, LONG bottom, int colour) {
  const RECT r{left, top, right, bottom};
  if (r.right > r.left && r.bottom > r.top) FillRect(dc, &r, GetSysColorBrush(colour));
}

}  // namespace

BWIconDisplay10::BWIconDisplay10()
    : items_(ListBoxPickerMessages()),
      background_(GetSysColor(COLOR_BTNSHADOW)),
      backgroundBrush_(CreateSolidBrush(background_)) {
  StockPart().SetEventMask(kEventAllStock);
}

BWIconDisplay10::~BWIconDisplay10() {
  HWND hwnd = GetSafeHwnd();
  if (hwnd && ::IsWindow(hwnd)) ::SendMessageW(hwnd, LB_RESETCONTENT, 0, 0);
  if (backgroundBrush_) DeleteObject(backgroundBrush_);
}

std::span<const BWIconDisplay10::Entry> BWIconDisplay10::Numbers() {
  using C = BWIconDisplay10;
  static const Entry numbers[] = {
      {3, &C::GetFile, &C::PutFile},
      {4, &C::GetSelected, &C::PutSelected},
  };
  return numbers;
}

BOOL BWIconDisplay10::SubclassWindow(HWND hwnd) {
  if (!CBxNumberedCtrl::SubclassWindow(hwnd)) return FALSE;
  ZemaAssociate(hwnd, nullptr);
  return TRUE;
}

void BWIconDisplay10::DoPropExchange(CPropExchange* px) {
  StockPart().ExchangeVersionAndStock(px, kIconListVersion);
}

void BWIconDisplay10::DestroyItemIcon(int index) {
  HWND hwnd = GetSafeHwnd();
  const auto data = ::SendMessageW(hwnd, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
  if (data != LB_ERR && data != 0) DestroyIcon(reinterpret_cast<HICON>(data));
}

LRESULT BWIconDisplay10::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = GetSafeHwnd();
  switch (message) {
    // Each item's icon goes with its item, whoever removes it.
    case LB_DELETESTRING:
      if (static_cast<int>(wParam) >= 0 && static_cast<int>(wParam) < items_.Count(hwnd)) {
        DestroyItemIcon(static_cast<int>(wParam));
      }
      break;
    case LB_RESETCONTENT:
    case WM_DESTROY:
      for (int i = 0, count = items_.Count(hwnd); i < count; ++i) DestroyItemIcon(i);
      if (message == WM_DESTROY) CBxNumberedCtrl::WindowProc(LB_RESETCONTENT, 0, 0);
      break;
    // The items hold no text: their names are made from their numbers.
    case LB_GETTEXT:
    case LB_GETTEXTLEN: {
      const int index = static_cast<int>(wParam);
      if (index < 0 || index >= items_.Count(hwnd)) return LB_ERR;
      const std::u16string name = ItemName(index);
      if (message == LB_GETTEXT && lParam) {
        auto* out = reinterpret_cast<char16_t*>(lParam);
        name.copy(out, name.size());
        out[name.size()] = 0;
      }
      return static_cast<LRESULT>(name.size());
    }
    default:
      break;
  }
  // The user's keys and mouse move the list's selection; the dialog hears
  // of a new current icon.
  const bool user = message == WM_KEYDOWN || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
                    message == WM_LBUTTONDBLCLK || message == WM_MOUSEMOVE || message == WM_TIMER;
  const int before = user ? items_.Current(hwnd) : -1;
  const LRESULT result = CBxNumberedCtrl::WindowProc(message, wParam, lParam);
  if (user && ::IsWindow(hwnd)) {
    const int after = items_.Current(hwnd);
    if (after != before) StockPart().FireEvent(1, PTS_I4, static_cast<LONG>(after + 1));
  }
  return result;
}

BOOL BWIconDisplay10::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_CTLCOLORLISTBOX) {
    SetBkColor(reinterpret_cast<HDC>(wParam), background_);
    *result = reinterpret_cast<LRESULT>(backgroundBrush_);
    return TRUE;
  }
  if (message == WM_DRAWITEM && lParam) {
    DrawCell(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    *result = TRUE;
    return TRUE;
  }
  return FALSE;
}

void BWIconDisplay10::DrawCell(const DRAWITEMSTRUCT& item) const {
  auto icon = reinterpret_cast<HICON>(item.itemData);
  if (!icon || !item.hDC) return;
  HDC dc = item.hDC;
  const int saved = SaveDC(dc);
  const RECT& r = item.rcItem;
  FillPixels(dc, r.left + 1, r.top + 1, r.right, r.bottom, COLOR_BTNFACE);
  // A raised frame around a cell not chosen, a sunken one around the
  // chosen cell: light above and left, shadow below and right, or the
  // other way round.
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  const int lowerRight = selected ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW;
  const int upperLeft = selected ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT;
  FillPixels(dc, r.right - 1, r.top + (selected ? 1 : 0), r.right, r.bottom, lowerRight);
  FillPixels(dc, r.left, r.bottom - 1, r.right, r.bottom, lowerRight);
  FillPixels(dc, r.left, r.top, r.left + 1, r.bottom, upperLeft);
  FillPixels(dc, r.left, r.top, r.right, r.top + 1, upperLeft);
  if (selected && (item.itemState & ODS_FOCUS)) {
    const RECT focus{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    FrameRect(dc, &focus, GetSysColorBrush(COLOR_HIGHLIGHT));
  }
  const int cx = GetSystemMetrics(SM_CXICON);
  const int cy = GetSystemMetrics(SM_CYICON);
  DrawIcon(dc, r.left + (r.right - r.left - cx) / 2, r.top + (r.bottom - r.top - cy) / 2, icon);
  RestoreDC(dc, saved);
}

void BWIconDisplay10::Reload() {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return;
  ::SendMessageW(hwnd, LB_RESETCONTENT, 0, 0);
  const std::string path = Multibyte(file_.str());
  // Icon 0 tells whether the file is an icon source at all; it is the
  // first item.
  if (HICON first = IconOf(path, 0)) {
    RECT client{};
    ::GetClientRect(hwnd, &client);
    ::SendMessageW(hwnd, LB_SETITEMHEIGHT, 0, client.bottom - client.top);
    ::SendMessageW(hwnd, LB_SETCOLUMNWIDTH, (client.right - client.left) / kCellsPerPage, 0);
    HICON icon = first;
    for (UINT index = 1; icon; ++index) {
      const auto at = ::SendMessageW(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u""));
      if (at < 0) {
        DestroyIcon(icon);
        break;
      }
      ::SendMessageW(hwnd, LB_SETITEMDATA, static_cast<WPARAM>(at),
                     static_cast<LPARAM>(reinterpret_cast<ULONG_PTR>(icon)));
      icon = IconOf(path, index);
    }
  }
  items_.SetCurrent(hwnd, -1);
  ::InvalidateRect(hwnd, nullptr, TRUE);
}

HRESULT BWIconDisplay10::GetFile(VARIANT* value) {
  *value = BxTextVariant(file_);
  return S_OK;
}

HRESULT BWIconDisplay10::PutFile(const VARIANT& value) {
  const CString file = BxVariantText(value);
  if (SameWithoutCase(file.str(), file_.str())) return S_OK;
  file_ = file;
  Reload();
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
  // A number beyond the icons would clear the choice yet report the
  // number: it is ignored, as is the current one.
  if (!hwnd || number < 0 || number > items_.Count(hwnd)) return S_OK;
  if (number == items_.Current(hwnd) + 1) return S_OK;
  items_.SetCurrent(hwnd, static_cast<int>(number) - 1);
  StockPart().FireEvent(1, PTS_I4, number);
  ::InvalidateRect(hwnd, nullptr, TRUE);
  return S_OK;
}
