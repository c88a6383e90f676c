#include "ColorControls.h"

#include <algorithm>
#include <cmath>

#include "win/Gdi.h"

namespace {

constexpr LONG kFullTurn = 360;

// Red, green and blue of a hue (0..359) at full chroma, scaled by chroma
// and shifted by m; all in 0..255.
COLORREF FromHueChroma(LONG hue, double chroma, double m) {
  const double h = hue / 60.0;
  const double x = chroma * (1 - std::fabs(std::fmod(h, 2.0) - 1));
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(h)) {
    case 0:
      r = chroma, g = x;
      break;
    case 1:
      r = x, g = chroma;
      break;
    case 2:
      g = chroma, b = x;
      break;
    case 3:
      g = x, b = chroma;
      break;
    case 4:
      r = x, b = chroma;
      break;
    default:
      r = chroma, b = x;
      break;
  }
  auto byte = [m](double v) {
    return static_cast<BYTE>(std::clamp(std::lround((v + m) * 255.0), 0L, 255L));
  };
  return RGB(byte(r), byte(g), byte(b));
}

LONG HueOf(double r, double g, double b, double max, double delta) {
  if (delta <= 0) return 0;
  double h;
  if (max == r) {
    h = std::fmod((g - b) / delta, 6.0);
  } else if (max == g) {
    h = (b - r) / delta + 2;
  } else {
    h = (r - g) / delta + 4;
  }
  LONG degrees = std::lround(h * 60.0);
  if (degrees < 0) degrees += kFullTurn;
  return degrees % kFullTurn;
}

COLORREF HsvToRgb(const std::array<LONG, 3>& c) {
  const double s = c[1] / 255.0, v = c[2] / 255.0;
  const double chroma = v * s;
  return FromHueChroma(c[0], chroma, v - chroma);
}

std::array<LONG, 3> RgbToHsv(COLORREF color) {
  const double r = GetRValue(color) / 255.0, g = GetGValue(color) / 255.0,
               b = GetBValue(color) / 255.0;
  const double max = std::max({r, g, b}), min = std::min({r, g, b});
  const double delta = max - min;
  return {HueOf(r, g, b, max, delta), max <= 0 ? 0 : std::lround(delta / max * 255.0),
          std::lround(max * 255.0)};
}

COLORREF HlsToRgb(const std::array<LONG, 3>& c) {
  const double l = c[1] / 255.0, s = c[2] / 255.0;
  const double chroma = (1 - std::fabs(2 * l - 1)) * s;
  return FromHueChroma(c[0], chroma, l - chroma / 2);
}

std::array<LONG, 3> RgbToHls(COLORREF color) {
  const double r = GetRValue(color) / 255.0, g = GetGValue(color) / 255.0,
               b = GetBValue(color) / 255.0;
  const double max = std::max({r, g, b}), min = std::min({r, g, b});
  const double delta = max - min;
  const double l = (max + min) / 2;
  const double s = delta <= 0 ? 0 : delta / (1 - std::fabs(2 * l - 1));
  return {HueOf(r, g, b, max, delta), std::lround(l * 255.0), std::lround(s * 255.0)};
}

bool InRange(int index, LONG value) {
  return value >= 0 && value <= (index == 0 ? kFullTurn - 1 : 255);
}

}  // namespace

const BxColorModel& HsvColorModel() {
  static const BxColorModel model{&HsvToRgb, &RgbToHsv};
  return model;
}

const BxColorModel& HlsColorModel() {
  static const BxColorModel model{&HlsToRgb, &RgbToHls};
  return model;
}

// ---- the common part ----

HRESULT CBxComponentColorCtrl::GetComponent(int index, VARIANT* value) {
  *value = BxShortVariant(static_cast<SHORT>(components_[static_cast<size_t>(index)]));
  return S_OK;
}

HRESULT CBxComponentColorCtrl::PutComponent(int index, const VARIANT& value) {
  const LONG component = BxVariantLong(value);
  auto& slot = components_[static_cast<size_t>(index)];
  if (!InRange(index, component) || component == slot) return S_OK;
  slot = component;
  rgb_ = model_.toRgb(components_);
  Changed();
  return S_OK;
}

void CBxComponentColorCtrl::Changed() {
  StockPart().FireEvent(1, PTS_I4 PTS_I4 PTS_I4 PTS_I4, components_[0], components_[1],
                        components_[2], static_cast<LONG>(rgb_));
  if (GetSafeHwnd()) Invalidate(FALSE);
}

// ---- the colour edit ----

BWColorEdit10::BWColorEdit10() : CBxNumberedCtrl(HsvColorModel()) {}

std::span<const BWColorEdit10::Entry> BWColorEdit10::Numbers() {
  using C = BWColorEdit10;
  static const Entry numbers[] = {
      {1, &C::GetComponent1, &C::PutComponent1},
      {2, &C::GetComponent2, &C::PutComponent2},
      {3, &C::GetComponent3, &C::PutComponent3},
  };
  return numbers;
}

LONG BWColorEdit10::RgbToComponents(BYTE red, BYTE green, BYTE blue) {
  const std::array<LONG, 3> c = RgbToHsv(RGB(red, green, blue));
  return (c[0] * 256 + c[1]) * 256 + c[2];
}

COLORREF BWColorEdit10::ComponentsToRgb(LONG first, LONG second, LONG third) {
  return HsvToRgb({first, second, third});
}

BOOL BWColorEdit10::SetRgbDirect(COLORREF color) {
  if (color > 0xFFFFFF) return FALSE;
  components_ = model_.fromRgb(color);
  const bool changed = color != rgb_;
  rgb_ = color;
  if (changed) {
    Changed();
  } else if (GetSafeHwnd()) {
    Invalidate(FALSE);
  }
  return TRUE;
}

// ---- the colour bar ----

BWColorBar10::BWColorBar10() : CBxNumberedCtrl(HlsColorModel()) {}

std::span<const BWColorBar10::Entry> BWColorBar10::Numbers() {
  using C = BWColorBar10;
  static const Entry numbers[] = {
      {1, &C::GetComponent1, &C::PutComponent1},
      {2, &C::GetComponent2, &C::PutComponent2},
      {3, &C::GetComponent3, &C::PutComponent3},
  };
  return numbers;
}
