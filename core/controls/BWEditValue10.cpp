#include "BWEditValue10.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>

#include "win/Font.h"
#include "win/Gdi.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"

namespace {

// Digits of the absolute value, at least 1.
LONG DigitsOf(LONG value) {
  long long rest = std::llabs(static_cast<long long>(value));
  LONG digits = 1;
  while (rest >= 10) {
    rest /= 10;
    ++digits;
  }
  return digits;
}

}  // namespace

std::span<const BWEditValue10::Entry> BWEditValue10::Numbers() {
  using C = BWEditValue10;
  static const Entry numbers[] = {
      {0, &C::GetValue, &C::PutValue},
      {5, &C::GetValue, &C::PutValue},
      {1, &C::GetMax, &C::PutMax},
      {2, &C::GetMin, &C::PutMin},
      {3, &C::GetSpinButton, &C::PutSpinButton},
      {4, &C::GetStep, &C::PutStep},
      {10, &C::GetAutoStepChange, &C::PutAutoStepChange},
      {19, &C::GetChangeEventDeter, &C::PutChangeEventDeter},
      {22, &C::GetSign},
      {23, &C::GetOffsetInput, &C::PutOffsetInput},
      {24, &C::GetFigure, &C::PutFigure},
      {25, &C::GetDigit, &C::PutDigit},
  };
  return numbers;
}

void BWEditValue10::DoPropExchange(CPropExchange* px) {
  CBxBuiltInCtrl::DoPropExchange(px);
  PX_Bool(px, u"Ambient", ambient_, TRUE);
  PX_Bool(px, u"AutoStepChange", autoStepChange_, FALSE);
  PX_Bool(px, u"ChangeEventDeter", changeEventDeter_, FALSE);
  PX_Bool(px, u"OffsetInput", offsetInput_, FALSE);
  PX_Long(px, u"Figure", figure_, 8);
  PX_Long(px, u"Digit", digit_, 0);
  PX_Long(px, u"Value", value_, 0);
  PX_Long(px, u"Min", min_, 0);
  PX_Long(px, u"Max", max_, 10000);
  PX_Long(px, u"Step", step_, 1);
  PX_Short(px, u"Sign", sign_, 0);
  PX_Bool(px, u"SpinButton", spinButton_, TRUE);
  if (px->IsLoading()) {
    scale_ = digit_;
    currentStep_ = step_;
  }
}

LONG BWEditValue10::Low() const { return offsetInput_ ? -std::labs(max_) : min_; }

LONG BWEditValue10::High() const { return offsetInput_ ? std::labs(max_) : max_; }

LONG BWEditValue10::Value() const {
  long long value = value_;
  for (LONG places = digit_ - (scale_ < 0 ? 0 : scale_); places > 0; --places) {
    value *= 10;
    if (value > std::numeric_limits<LONG>::max() || value < std::numeric_limits<LONG>::min()) {
      break;
    }
  }
  if (value < Low()) return Low();
  if (value > High()) return High();
  return static_cast<LONG>(value);
}

std::u16string BWEditValue10::FormattedText() const {
  std::u16string text;
  if (sign_ == 2) text += u'+';
  if (sign_ == 1) text += u'-';
  // The places given so far: -1 for none (no point), else the decimals.
  const LONG typed = scale_;
  if (value_ == 0 && typed == digit_) return text + u'0';
  const auto magnitude = static_cast<unsigned long>(value_ < 0 ? -static_cast<long long>(value_)
                                                               : static_cast<long long>(value_));
  std::u16string digits;
  if (magnitude != 0) {
    for (char c : std::to_string(magnitude)) digits += static_cast<char16_t>(c);
  }
  const LONG count = static_cast<LONG>(digits.size());
  LONG zeros = 0;
  if (digit_ == 0) {
    zeros = value_ == 0 ? 1 : 0;
  } else if (value_ != 0) {
    zeros = count > digit_ ? 0 : std::max<LONG>(typed - count + 1, 0);
  } else {
    zeros = typed < 0 ? 1 : typed + 1;
  }
  std::u16string number(static_cast<size_t>(zeros), u'0');
  number += digits;
  if (digit_ > 0 && typed >= 0) {
    const size_t point = number.size() >= static_cast<size_t>(typed)
                             ? number.size() - static_cast<size_t>(typed)
                             : 0;
    number.insert(point, 1, u'.');
  }
  return text + number;
}

LRESULT BWEditValue10::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETTEXT) {
    if (wParam == 0) return 0;
    const std::u16string text = FormattedText();
    const size_t copied = std::min<size_t>(text.size(), static_cast<size_t>(wParam) - 1);
    if (auto* out = reinterpret_cast<char16_t*>(lParam)) {
      text.copy(out, copied);
      out[copied] = 0;
    }
    return static_cast<LRESULT>(copied + 1);
  }
  if (message == WM_GETTEXTLENGTH) return static_cast<LRESULT>(FormattedText().size());
  if (message == WM_PAINT) {
    PAINTSTRUCT paint{};
    if (HDC dc = ::BeginPaint(GetSafeHwnd(), &paint)) {
      Paint(dc);
      ::EndPaint(GetSafeHwnd(), &paint);
    }
    return 0;
  }
  if (message == WM_ENABLE && GetSafeHwnd()) Invalidate(TRUE);
  return CBxNumberedCtrl::WindowProc(message, wParam, lParam);
}

RECT BWEditValue10::SpinRect() const {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd || !spinButton_) return RECT{};
  RECT c{};
  RECT w{};
  ::GetClientRect(hwnd, &c);
  ::GetWindowRect(hwnd, &w);
  const LONG a = (c.bottom - c.top) - 3;
  const LONG b = ((c.bottom - c.top) - (w.bottom - w.top)) / 2;
  if (a < c.right - c.left)
    return RECT{c.right - a - 1 + b, c.top + 2 + b, c.right - b - 1, c.bottom - b - 1};
  return RECT{c.left + 1 + b, c.top + 3 + b, c.right - b - 1, c.bottom - b - 1};
}

void BWEditValue10::Paint(HDC dc) {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return;
  RECT c{};
  ::GetClientRect(hwnd, &c);
  const bool enabled = ::IsWindowEnabled(hwnd);
  const int back = enabled ? COLOR_WINDOW : COLOR_BTNFACE;
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, c.left, c.top, c.right, c.bottom);
  FillRect(dc, &c, GetSysColorBrush(back));
  // The border: an outer ring shadow over highlight, an inner one dark
  // shadow over face, and a dark line over the inner ring's right edge.
  const auto ring = [dc](const RECT& r, int topLeft, int bottomRight) {
    const RECT top{r.left, r.top, r.right - 1, r.top + 1};
    const RECT left{r.left, r.top, r.left + 1, r.bottom - 1};
    const RECT bottom{r.left, r.bottom - 1, r.right, r.bottom};
    const RECT right{r.right - 1, r.top, r.right, r.bottom};
    FillRect(dc, &top, GetSysColorBrush(topLeft));
    FillRect(dc, &left, GetSysColorBrush(topLeft));
    FillRect(dc, &bottom, GetSysColorBrush(bottomRight));
    FillRect(dc, &right, GetSysColorBrush(bottomRight));
  };
  ring(c, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
  const RECT inner{c.left + 1, c.top + 1, c.right - 1, c.bottom - 1};
  ring(inner, COLOR_3DDKSHADOW, COLOR_BTNFACE);
  const RECT edge{inner.right - 1, inner.top, inner.right, inner.bottom};
  FillRect(dc, &edge, GetSysColorBrush(COLOR_3DDKSHADOW));
  const RECT spin = SpinRect();
  if (!IsRectEmpty(&spin)) FillRect(dc, &spin, GetSysColorBrush(COLOR_BTNFACE));
  const LONG textRight = IsRectEmpty(&spin) ? c.right - 2 : spin.left + c.right - spin.right - 2;
  RECT text{c.left + 3, c.top + 3, std::max<LONG>(textRight, c.left + 3), c.bottom - 3};
  IntersectClipRect(dc, text.left, text.top, text.right, text.bottom);
  FillRect(dc, &text, GetSysColorBrush(back));
  auto font = reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0));
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  const std::u16string value = FormattedText();
  SIZE extent{};
  GetTextExtentPoint32W(dc, value.c_str(), static_cast<int>(value.size()), &extent);
  SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  SetBkColor(dc, GetSysColor(back));
  SetBkMode(dc, OPAQUE);
  TextOutW(dc, text.right - extent.cx, c.top + ((c.bottom - c.top) - extent.cy) / 2 + 1,
           value.c_str(), static_cast<int>(value.size()));
  if (oldFont) SelectObject(dc, oldFont);
  RestoreDC(dc, saved);
}

void BWEditValue10::Repaint() {
  if (GetSafeHwnd()) Invalidate(TRUE);
}

HRESULT BWEditValue10::GetValue(VARIANT* value) {
  *value = BxLongVariant(Value());
  return S_OK;
}

HRESULT BWEditValue10::PutValue(const VARIANT& given) {
  const LONG value = BxVariantLong(given);
  if (value == value_ || value == Value()) return S_OK;
  if (value < Low() || value > High()) return S_OK;
  value_ = value;
  scale_ = digit_;
  sign_ = value < 0 ? 1 : 0;
  Repaint();
  return S_OK;
}

HRESULT BWEditValue10::GetMax(VARIANT* value) {
  *value = BxLongVariant(max_);
  return S_OK;
}

HRESULT BWEditValue10::PutMax(const VARIANT& given) {
  const LONG value = BxVariantLong(given);
  if (value == max_ || DigitsOf(value) > figure_ || value < min_) return S_OK;
  max_ = value;
  Repaint();
  return S_OK;
}

HRESULT BWEditValue10::GetMin(VARIANT* value) {
  *value = BxLongVariant(min_);
  return S_OK;
}

HRESULT BWEditValue10::PutMin(const VARIANT& given) {
  const LONG value = BxVariantLong(given);
  if (value == min_ || DigitsOf(value) > figure_ || value > max_) return S_OK;
  min_ = value;
  Repaint();
  return S_OK;
}

HRESULT BWEditValue10::GetSpinButton(VARIANT* value) {
  *value = BxBoolVariant(spinButton_);
  return S_OK;
}

HRESULT BWEditValue10::PutSpinButton(const VARIANT& given) {
  const BOOL shown = BxVariantLong(given) != 0;
  if (shown == spinButton_) return S_OK;
  spinButton_ = shown;
  Repaint();
  return S_OK;
}

HRESULT BWEditValue10::GetStep(VARIANT* value) {
  *value = BxLongVariant(step_);
  return S_OK;
}

HRESULT BWEditValue10::PutStep(const VARIANT& given) {
  step_ = BxVariantLong(given);
  currentStep_ = step_;
  return S_OK;
}

HRESULT BWEditValue10::GetAutoStepChange(VARIANT* value) {
  *value = BxBoolVariant(autoStepChange_);
  return S_OK;
}

HRESULT BWEditValue10::PutAutoStepChange(const VARIANT& given) {
  autoStepChange_ = BxVariantLong(given) != 0;
  return S_OK;
}

HRESULT BWEditValue10::GetChangeEventDeter(VARIANT* value) {
  *value = BxBoolVariant(changeEventDeter_);
  return S_OK;
}

HRESULT BWEditValue10::PutChangeEventDeter(const VARIANT& given) {
  changeEventDeter_ = BxVariantLong(given) != 0;
  return S_OK;
}

HRESULT BWEditValue10::GetSign(VARIANT* value) {
  *value = BxShortVariant(sign_);
  return S_OK;
}

HRESULT BWEditValue10::GetOffsetInput(VARIANT* value) {
  *value = BxBoolVariant(offsetInput_);
  return S_OK;
}

HRESULT BWEditValue10::PutOffsetInput(const VARIANT& given) {
  offsetInput_ = BxVariantLong(given) != 0;
  return S_OK;
}

HRESULT BWEditValue10::GetFigure(VARIANT* value) {
  *value = BxShortVariant(static_cast<SHORT>(figure_));
  return S_OK;
}

HRESULT BWEditValue10::PutFigure(const VARIANT& given) {
  const LONG figure = BxVariantLong(given);
  if (figure < 1 || figure > 9 || figure == figure_) return S_OK;
  figure_ = figure;
  Repaint();
  return S_OK;
}

HRESULT BWEditValue10::GetDigit(VARIANT* value) {
  *value = BxShortVariant(static_cast<SHORT>(digit_));
  return S_OK;
}

HRESULT BWEditValue10::PutDigit(const VARIANT& given) {
  const LONG digit = BxVariantLong(given);
  if (digit < 0 || digit > 8 || digit >= figure_ || digit == digit_) return S_OK;
  digit_ = digit;
  // The shown text follows the new number of places.
  Repaint();
  return S_OK;
}
