/*
 * Draws and runs two controls that pick a colour by hue, saturation and value: a plane with hue
 * across and saturation upwards, and a bar that sets the value. Both keep the three numbers next
 * to the RGB colour made from them, and changes by mouse, property or accessible text are
 * announced through FireChange. Mouse handlers first update the numbers and set changed_, then
 * fire if it is set. A press confines the pointer until the button is released or the focus lost,
 * with dragging_ set meanwhile. The plane's picture is built once and kept; the bar is drawn from
 * the current hue and saturation.
 */
#include "ColorControls.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "ControlHelpers.h"
#include "com/Bstr.h"
#include "win/Gdi.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"
#include "win/WinEvents.h"

namespace {

constexpr UINT kHsvStringBarRole = 65474;
constexpr UINT kHsvStringEditRole = 65478;
// The edit's accessible text is written and read with these same two names, so both directions
// agree whatever language the resources are in.
constexpr UINT kHsvStringHue = 65479;
constexpr UINT kHsvStringSaturation = 65480;

constexpr DWORD kHsvStockEventMask = 227;
constexpr COLORREF kHsvWhite = 0xFFFFFF;
constexpr COLORREF kHsvBlack = 0;
constexpr COLORREF kHsvGrey = 0x808080;

// Rounds a number in thousandths to a whole one, half up.
int HsvRoundThousandths(int n) { return (n + (n % 1000 >= 500 ? 1000 : 0)) / 1000; }

// A one-pixel line between two points, the last pixel included.
void HsvLine(HDC dc, COLORREF colour, LONG x1, LONG y1, LONG x2, LONG y2) {
  // FillRect leaves out the right and bottom edges, hence the added 1: from 2, 5 to 9, 5 fills
  // eight pixels in one row. The ends may come in either order, but a slanting pair would fill a
  // whole block.
  const RECT line{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &line, brush);
  DeleteObject(brush);
}

// The left and top sides of the ring at an inset.
void HsvTopLeft(HDC dc, const RECT& r, LONG inset, COLORREF colour) {
  // The last pixel lies one inside the right and bottom edges: in a rectangle from 0 to 100, the
  // ring at inset 2 runs from 2 to 97.
  const LONG l = r.left + inset, t = r.top + inset, rr = r.right - 1 - inset,
             b = r.bottom - 1 - inset;
  HsvLine(dc, colour, l, t, rr, t);
  HsvLine(dc, colour, l, t, l, b);
}

// The bottom and right sides of the ring at an inset.
void HsvBottomRight(HDC dc, const RECT& r, LONG inset, COLORREF colour) {
  // Shares the lower left and upper right corner pixels with HsvTopLeft at the same inset, so
  // whichever is drawn later owns them.
  const LONG l = r.left + inset, t = r.top + inset, rr = r.right - 1 - inset,
             b = r.bottom - 1 - inset;
  HsvLine(dc, colour, l, b, rr, b);
  HsvLine(dc, colour, rr, t, rr, b);
}

// A rectangle filled with a colour and outlined in black.
void HsvOutlinedRect(HDC dc, const RECT& r, COLORREF fill) {
  HBRUSH brush = CreateSolidBrush(fill);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  // The old objects go back first, because GDI does not properly delete a brush that is still
  // selected. The stock pen needs no deleting.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(brush);
}

// A rectangle narrower than twice the inset comes out with its right side left of its left one.
// BuildPlaneImage refuses such a size.
RECT HsvInset(const RECT& r, LONG by) {
  return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by};
}

// The decimal number right after the first occurrence of a name, past "="
// and spaces: -1 when the name is missing, -2 when no digit follows or the
// number is longer than any the controls take.
long HsvNumberAfter(const std::u16string& text, const std::u16string& name) {
  // An empty name would be found at the very start and take whatever number stands there, so a
  // name without text counts as unreadable.
  if (name.empty()) return -2;
  const size_t at = text.find(name);
  if (at == std::u16string::npos) return -1;
  size_t i = at + name.size();
  while (i < text.size() && (text[i] == u'=' || text[i] == u' ')) ++i;
  const size_t first = i;
  long number = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    // Six digits at most: 999999 is the largest result, and a seventh digit is refused before the
    // sum could overflow. The caller checks the real range.
    if (i - first >= 6) return -2;
    number = number * 10 + (text[i] - u'0');
  }
  return i == first ? -2 : number;
}

// Widens char by char, which is right for ASCII and for nothing else.
HRESULT HsvAnswerAscii(const char* text, BSTR* out) {
  const std::u16string wide(text, text + std::strlen(text));
  return BxAnswerText(wide, out);
}

// The accessible object of both controls: no children, a role text, a
// value text and the state; subclasses read and write the value.
class CBxHsvAccessible : public CBxAccessible {
 public:
  // The control is held by plain pointer, and the control in turn owns this object through its
  // accessible_ member.
  CBxHsvAccessible(CBxHsvColorCtrl* control, UINT role) : control_(control), role_(role) {}

  HRESULT get_accRole(VARIANT child, VARIANT* role) override {
    if (!role) return E_INVALIDARG;
    // Emptied before the child is checked, so that a refused call still leaves the caller a valid
    // variant.
    VariantInit(role);
    if (!IsValidChild(child)) return E_INVALIDARG;
    return BxAnswerResourceRole(role_, role);
  }

  HRESULT get_accState(VARIANT child, VARIANT* state) override {
    if (!state) return E_INVALIDARG;
    VariantInit(state);
    if (!IsValidChild(child)) return E_INVALIDARG;
    HWND hwnd = control_->GetSafeHwnd();
    LONG bits = 0;
    // A control without a window reports both unavailable and invisible.
    if (!hwnd || !::IsWindowEnabled(hwnd)) bits |= STATE_SYSTEM_UNAVAILABLE;
    if (hwnd && ::GetFocus() == hwnd) bits |= STATE_SYSTEM_FOCUSED;
    if (!hwnd || !::IsWindowVisible(hwnd)) bits |= STATE_SYSTEM_INVISIBLE;
    *state = BxLongVariant(bits);
    return S_OK;
  }

  HRESULT accHitTest(LONG x, LONG y, VARIANT* child) override {
    if (!child) return E_INVALIDARG;
    VariantInit(child);
    // A point outside is no error: the answer is S_FALSE with an empty variant.
    if (!BxWindowHolds(control_->GetSafeHwnd(), x, y)) return S_FALSE;
    *child = BxLongVariant(CHILDID_SELF);
    return S_OK;
  }

 protected:
  CBxHsvColorCtrl* control_;

 private:
  UINT role_;
};

// The colour edit's value: "色合い=hue,鮮やかさ=saturation".
class CBxColorEditAccessible : public CBxHsvAccessible {
 public:
  explicit CBxColorEditAccessible(CBxHsvColorCtrl* edit)
      : CBxHsvAccessible(edit, kHsvStringEditRole) {}

  HRESULT get_accValue(VARIANT child, BSTR* value) override {
    if (!value) return E_INVALIDARG;
    *value = nullptr;
    if (!IsValidChild(child)) return E_INVALIDARG;
    // The colour's value is left out, since the plane does not set it. The text has the form
    // put_accValue reads, so it can be written back unchanged.
    const HsvColor& hsv = control_->Hsv();
    const std::u16string text = BxResourceText(kHsvStringHue) + u"=" + Number(hsv.hue) + u"," +
                                BxResourceText(kHsvStringSaturation) + u"=" +
                                Number(hsv.saturation);
    return BxAnswerText(text, value);
  }

  // Both numbers are checked before either is set, so that a text that is
  // refused changes nothing.
  HRESULT put_accValue(VARIANT child, BSTR value) override {
    if (!IsValidChild(child)) return E_INVALIDARG;
    const std::u16string text = value ? std::u16string(com::BstrView(value)) : std::u16string();
    const long hue = HsvNumberAfter(text, BxResourceText(kHsvStringHue));
    const long saturation = HsvNumberAfter(text, BxResourceText(kHsvStringSaturation));
    // One missing name is allowed and leaves that number as it is. Both missing, or either one
    // unreadable, refuses the text.
    if (hue == -2 || saturation == -2 || (hue == -1 && saturation == -1)) return E_INVALIDARG;
    // These are SetComponent's own limits, so neither call below can fail halfway.
    if (hue > 359 || saturation > 255) return E_INVALIDARG;
    // Each call fires its own change, so a text that alters both numbers gives two events, the
    // first with the new hue and the old saturation.
    if (hue >= 0) control_->SetComponent(0, hue);
    if (saturation >= 0) control_->SetComponent(1, saturation);
    return S_OK;
  }

 private:
  static std::u16string Number(int n) {
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
  }
};

// The colour bar's value: the value in decimal.
class CBxColorBarAccessible : public CBxHsvAccessible {
 public:
  explicit CBxColorBarAccessible(CBxHsvColorCtrl* bar) : CBxHsvAccessible(bar, kHsvStringBarRole) {}

  HRESULT get_accValue(VARIANT child, BSTR* value) override {
    if (!value) return E_INVALIDARG;
    *value = nullptr;
    if (!IsValidChild(child)) return E_INVALIDARG;
    char text[16];
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(control_->Hsv().value));
    return HsvAnswerAscii(text, value);
  }

  // A decimal number, with spaces before it and a sign as the C library
  // reads one; a text without digits or with anything after them is
  // refused rather than read as 0.
  HRESULT put_accValue(VARIANT child, BSTR value) override {
    if (!IsValidChild(child)) return E_INVALIDARG;
    const std::u16string text = value ? std::u16string(com::BstrView(value)) : std::u16string();
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    const size_t first = i;
    long number = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
      // Counts leading zeros as well: 0000042 has seven digits and is refused.
      if (i - first >= 6) return E_INVALIDARG;
      number = number * 10 + (text[i] - u'0');
    }
    // With the sign and the range below, " +42" gives 42 and "-0" gives 0, while "-5", "+" and "42
    // " are refused.
    if (i == first || i != text.size()) return E_INVALIDARG;
    if (negative) number = -number;
    if (number < 0 || number > 255) return E_INVALIDARG;
    control_->SetComponent(2, number);
    return S_OK;
  }
};

}  // namespace

// ---- what the two controls share ----

bool CBxHsvColorCtrl::SetComponent(int index, LONG value) {
  // Index 0 is the hue in degrees, 1 the saturation; any other index means the value.
  const LONG limit = index == 0 ? 359 : 255;
  if (value < 0 || value > limit) return false;
  uint16_t& slot = index == 0 ? hsv_.hue : index == 1 ? hsv_.saturation : hsv_.value;
  // An unchanged number counts as success but fires nothing, so a handler that writes the same
  // number back does not start another round.
  if (slot == value) return true;
  slot = static_cast<uint16_t>(value);
  // The colour must be renewed before the event goes out, since FireChange sends both.
  color_ = BWColorEdit10::HsvToRgb(hsv_.hue, hsv_.saturation, hsv_.value);
  FireChange();
  // The edit's mark or the bar's pointer moves, and the bar's bands take a new hue or saturation.
  if (GetSafeHwnd()) Invalidate(TRUE);
  return true;
}

void CBxHsvColorCtrl::DoPropExchange(CPropExchange* px) {
  constexpr DWORD kVersion = 0x10001;
  // The three colour numbers are not exchanged here, and saving does nothing.
  if (px->IsLoading()) StockPart().ExchangeVersionAndStock(px, kVersion);
}

HRESULT CBxHsvColorCtrl::GetHue(VARIANT* value) {
  *value = BxShortVariant(static_cast<SHORT>(hsv_.hue));
  return S_OK;
}

// The -1 is a number SetComponent refuses, so the hue then stays as it was. The caller gets S_OK
// even for a refused number; saturation and value work the same way.
HRESULT CBxHsvColorCtrl::PutHue(const VARIANT& value) {
  SetComponent(0, BxVariantLong(value, -1));
  return S_OK;
}

HRESULT CBxHsvColorCtrl::GetSaturation(VARIANT* value) {
  *value = BxShortVariant(static_cast<SHORT>(hsv_.saturation));
  return S_OK;
}

HRESULT CBxHsvColorCtrl::PutSaturation(const VARIANT& value) {
  SetComponent(1, BxVariantLong(value, -1));
  return S_OK;
}

HRESULT CBxHsvColorCtrl::GetValue(VARIANT* value) {
  *value = BxShortVariant(static_cast<SHORT>(hsv_.value));
  return S_OK;
}

HRESULT CBxHsvColorCtrl::PutValue(const VARIANT& value) {
  SetComponent(2, BxVariantLong(value, -1));
  return S_OK;
}

// The type list and the arguments must agree: three 16-bit numbers, then the colour in 32 bits.
// The accessibility event follows, and a client that then asks for the value text finds the new
// numbers.
void CBxHsvColorCtrl::FireChange() {
  StockPart().FireEvent(1, PTS_I2 PTS_I2 PTS_I2 PTS_I4, static_cast<SHORT>(hsv_.hue),
                        static_cast<SHORT>(hsv_.saturation), static_cast<SHORT>(hsv_.value),
                        static_cast<LONG>(color_));
  BxRaiseControlEvent(EVENT_OBJECT_VALUECHANGE, GetSafeHwnd(), CHILDID_SELF);
}

// Confinement holds for the whole system, so each end of a drag has to lift it. Loss of focus
// comes here too, because the button's release may then go to another window.
void CBxHsvColorCtrl::ReleaseDrag() {
  ::ClipCursor(nullptr);
  dragging_ = false;
}

LRESULT CBxHsvColorCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_PAINT:
      // Not passed to the base class: Paint has already validated the window through BeginPaint.
      Paint();
      return 0;
    case WM_LBUTTONDOWN:
      OnButtonDown(point);
      break;
    case WM_MOUSEMOVE:
      OnMouseMove(point);
      break;
    case WM_LBUTTONUP:
      OnButtonUp(point);
      break;
    case WM_KILLFOCUS: {
      // The base class sees the loss of focus first; the drag ends afterwards.
      const LRESULT result = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      ReleaseDrag();
      return result;
    }
    default:
      break;
  }
  return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
}

// A RECT lies in memory as two POINTs, so each corner is converted in place. ClipCursor needs the
// result, as it takes screen coordinates.
RECT CBxHsvColorCtrl::ToScreen(const RECT& client) const {
  RECT r = client;
  HWND hwnd = GetSafeHwnd();
  ::ClientToScreen(hwnd, reinterpret_cast<POINT*>(&r.left));
  ::ClientToScreen(hwnd, reinterpret_cast<POINT*>(&r.right));
  return r;
}

// ---- the colour model ----

COLORREF BWColorEdit10::HsvToRgb(int h, int s, int v) {
  // Each number is brought back from one step past its range: hue 360 becomes 0 and -1 becomes
  // 359, saturation and value 256 become 0 and -1 becomes 255.
  if (h >= 360) h -= 360;
  if (h == -1) h = 359;
  if (s == 256) s = 0;
  if (s == -1) s = 255;
  if (v == 256) v = 0;
  if (v == -1) v = 255;
  if (s == 0) return RGB(v, v, v);
  // How far the hue lies into its sixth of the circle, in thousandths, rounded half up from
  // ten-thousandths. Hue 100 is 40 degrees into its sixth: 6666, then 667.
  int f = (h % 60) * 10000 / 60;
  f = (f + (f % 10 >= 5 ? 10 : 0)) / 10;
  // q falls and t rises through the sixth, and p is the lowest part. Hue 100, saturation 128 and
  // value 200 give q = 666 * 200 / 1000 = 133, p = 499 * 200 / 1000 = 100 after rounding, and t =
  // 167. In sixth 1 the colour is 133, 200, 100.
  const int q = HsvRoundThousandths((1000 - s * f / 255) * v);
  const int p = HsvRoundThousandths((1000 - s * 1000 / 255) * v);
  const int t = HsvRoundThousandths((1000 - (1000 - f) * s / 255) * v);
  switch (h / 60) {
    case 0:
      return RGB(v, t, p);
    case 1:
      return RGB(q, v, p);
    case 2:
      return RGB(p, v, t);
    case 3:
      return RGB(p, q, v);
    case 4:
      return RGB(t, p, v);
    case 5:
      return RGB(v, p, q);
    default:
      return RGB(0, 0, 0);
  }
}

// Packs the hue above bit 16, the saturation in the second byte and the value in the lowest. RGB
// 133, 200, 100 has the maximum 200 and a spread of 100, so s1000 is 500 and the saturation 128.
// The hue is 670 - 1000 + 2000 = 1670 thousandths of a sixth, which is 100 degrees.
LONG BWColorEdit10::RgbToHsv(int r, int g, int b) {
  const int max = std::max({r, g, b});
  const int min = std::min({r, g, b});
  // Black has max equal to min, so the division by max is not reached with 0.
  const int s1000 = max == min ? 0 : (max - min) * 1000 / max;
  const int saturation = (s1000 * 255 + 500) / 1000;
  // Greys have no hue of their own and get 0.
  int hue = 0;
  if (s1000 != 0) {
    const int d = max - min;
    const int e = max * 1000;
    // Red, green and blue as the largest part start at 0, 2000 and 4000 thousandths, and the other
    // two parts shift the hue to either side.
    if (r == max) {
      hue = (e - b * 1000) / d - (e - g * 1000) / d;
    } else {
      const int k = (e - r * 1000) / d;
      hue = g == max ? k - (e - b * 1000) / d + 2000 : (e - g * 1000) / d - k + 4000;
    }
    hue *= 60;
    // Happens when red is largest and blue exceeds green: RGB 255, 0, 128 gives 498 - 1000 = -502,
    // then -30120, and after the turn 329 degrees.
    if (hue < 0) hue += 360000;
    hue /= 1000;
  }
  return hue * 65536 + saturation * 256 + max;
}

// ---- the colour edit ----

BWColorEdit10::BWColorEdit10()
    : CBxNumberedCtrl(HsvColor{0, 0, 255}, 0),
      accessible_(std::make_unique<CBxColorEditAccessible>(this)) {
  StockPart().SetEventMask(kHsvStockEventMask);
}

BWColorEdit10::~BWColorEdit10() {
  // PaintPlane takes the bitmap out of its memory context each time, so none still holds it here.
  if (plane_) DeleteObject(plane_);
}

CBxAccessible& BWColorEdit10::Accessible() { return *accessible_; }

std::span<const BWColorEdit10::Entry> BWColorEdit10::Numbers() {
  using C = BWColorEdit10;
  // Static, because the returned span points into it after the call has ended.
  static const Entry numbers[] = {
      {1, &C::GetHue, &C::PutHue},
      {2, &C::GetSaturation, &C::PutSaturation},
      {3, &C::GetValue, &C::PutValue},
  };
  return numbers;
}

BOOL BWColorEdit10::SetColorValue(COLORREF color) {
  // Refuses values with anything in the top byte, which plain RGB colours leave at 0.
  if (color > 0xFFFFFF) return FALSE;
  const LONG packed = RgbToHsv(GetRValue(color), GetGValue(color), GetBValue(color));
  hsv_ = HsvColor{static_cast<uint16_t>(packed >> 16), static_cast<uint16_t>((packed >> 8) & 0xFF),
                  static_cast<uint16_t>(packed & 0xFF)};
  // The numbers are renewed even when the colour is the same. A grey set earlier with hue 100 and
  // saturation 0 goes back to hue 0 here without an event.
  if (color != color_) {
    // Stores the colour as given rather than one rebuilt from the numbers, which rounding could
    // shift.
    color_ = color;
    FireChange();
  }
  if (GetSafeHwnd()) Invalidate(TRUE);
  return TRUE;
}

RECT BWColorEdit10::PlaneRect() const {
  RECT client{};
  if (HWND hwnd = GetSafeHwnd()) ::GetClientRect(hwnd, &client);
  return HsvInset(client, kInset);
}

// The right and bottom edges count as inside. OnButtonDown adds 1 to both for ClipCursor, which
// leaves its edges out, and ApplyPoint reads them as hue 359 and saturation 0.
bool BWColorEdit10::InPlane(POINT point) const {
  const RECT p = PlaneRect();
  return point.x >= p.left && point.x <= p.right && point.y >= p.top && point.y <= p.bottom;
}

bool BWColorEdit10::BuildPlaneImage(HDC dc, const RECT& plane) {
  const LONG w = plane.right - plane.left;
  const LONG h = plane.bottom - plane.top;
  if (w <= 0 || h <= 0) return false;
  // Made from the window's context: a fresh memory context holds a monochrome bitmap and would
  // yield one without colours.
  HBITMAP image = CreateCompatibleBitmap(dc, w, h);
  if (!image) return false;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, image);
  // Each cell is drawn from its own start to the image's edges; the next
  // cells cover the rest.
  for (int c = 0; c < kColumns; ++c) {
    for (int k = 0; k < kBands; ++k) {
      const int hue = std::min(8 * c, 359);
      const int saturation = std::min(255 - 8 * k, 255);
      // The brightness falls with the saturation, from 255 in the top band to 215 in band 10 (175
      // / 2 + 128). The current value plays no part, which is why one picture can be kept.
      const int value = std::min((255 - 8 * k) / 2 + 128, 255);
      // Multiplying before dividing spreads the leftover pixels over all the cells.
      const RECT cell{c * w / kColumns, k * h / kBands, w, h};
      HBRUSH brush = CreateSolidBrush(HsvToRgb(hue, saturation, value));
      FillRect(memory, &cell, brush);
      DeleteObject(brush);
    }
  }
  // A bitmap can be selected into only one context at a time, so it has to leave this one before
  // PaintPlane uses it.
  SelectObject(memory, old);
  DeleteDC(memory);
  plane_ = image;
  planeSize_ = SIZE{w, h};
  return true;
}

void BWColorEdit10::DrawMark(HDC dc, const RECT& plane) const {
  const LONG w = plane.right - plane.left;
  const LONG h = plane.bottom - plane.top;
  // On a plane 180 wide and 128 high, hue 120 lies 60 pixels from the left and saturation 128 lies
  // 64 above the bottom. The strokes stop 4 pixels short of that point, so the chosen colour stays
  // visible.
  const LONG x = plane.left + w * hsv_.hue / 360;
  const LONG y = plane.bottom - h * hsv_.saturation / 256;
  HPEN pen = CreatePen(PS_SOLID, 2, kHsvBlack);
  HGDIOBJ old = SelectObject(dc, pen);
  const POINT strokes[4][2] = {{{x - 8, y}, {x - 4, y}},
                               {{x + 8, y}, {x + 4, y}},
                               {{x, y - 8}, {x, y - 4}},
                               {{x, y + 8}, {x, y + 4}}};
  for (const auto& s : strokes) {
    MoveToEx(dc, s[0].x, s[0].y, nullptr);
    LineTo(dc, s[1].x, s[1].y);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

void BWColorEdit10::PaintPlane(HDC dc, bool withMark) {
  const RECT plane = PlaneRect();
  if (!plane_ && !BuildPlaneImage(dc, plane)) return;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, plane_);
  // The mark reaches 8 pixels out from its point, so near an edge the clip keeps it off the frame.
  // Restoring the context frees the caller from the clip.
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, plane.left, plane.top, plane.right, plane.bottom);
  // Copying the whole picture also wipes out a mark drawn earlier.
  BitBlt(dc, plane.left, plane.top, planeSize_.cx, planeSize_.cy, memory, 0, 0, SRCCOPY);
  if (withMark) DrawMark(dc, plane);
  RestoreDC(dc, saved);
  SelectObject(memory, old);
  DeleteDC(memory);
}

void BWColorEdit10::Paint() {
  HWND hwnd = GetSafeHwnd();
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(hwnd, &paint);
  if (!dc) return;
  RECT client{};
  ::GetClientRect(hwnd, &client);
  // A sunken double frame around the plane.
  HsvOutlinedRect(dc, HsvInset(client, 1), kHsvWhite);
  HsvBottomRight(dc, client, 0, kHsvWhite);
  HsvBottomRight(dc, client, 3, kHsvWhite);
  HsvTopLeft(dc, client, 0, kHsvGrey);
  HsvTopLeft(dc, client, 2, kHsvGrey);
  // The outlined rectangle left ring 1 black on all sides. Whitening its lower right half last
  // keeps the black at the top and left, so this order matters.
  HsvBottomRight(dc, client, 1, kHsvWhite);
  // A repaint during a drag leaves the mark out, as OnButtonDown has already taken it away.
  PaintPlane(dc, !dragging_);
  ::EndPaint(hwnd, &paint);
}

void BWColorEdit10::ApplyPoint(POINT point) {
  const RECT plane = PlaneRect();
  const double w = plane.right - plane.left;
  const double h = plane.bottom - plane.top;
  const LONG packed = RgbToHsv(GetRValue(color_), GetGValue(color_), GetBValue(color_));
  // The value is the largest part of the present colour and survives the move; the point decides
  // hue and saturation alone.
  const int value = packed & 0xFF;
  int hue = 0;
  if (point.x >= plane.right) {
    hue = 359;
  } else if (point.x > plane.left) {
    // On a plane 180 wide, 45 pixels in give 45 / 180 * 360 = hue 90.
    hue = static_cast<int>((point.x - plane.left) / w * 360);
  }
  int saturation = 0;
  if (point.y <= plane.top) {
    saturation = 255;
  } else if (point.y < plane.bottom) {
    // The last row inside the plane gives 0. On a plane 128 high, a point 33 above the bottom
    // gives 32 / 128 * 256 = 64.
    saturation = static_cast<int>((plane.bottom - point.y - 1) / h * 256);
  }
  const COLORREF color = HsvToRgb(hue, saturation, value);
  // The numbers are compared as well as the colour, so a new hue at saturation 0 counts as a
  // change although the grey stays the same. The flag is only set here; FireIfChanged clears it.
  if (hue != hsv_.hue || saturation != hsv_.saturation || value != hsv_.value || color != color_) {
    changed_ = true;
  }
  hsv_ = HsvColor{static_cast<uint16_t>(hue), static_cast<uint16_t>(saturation),
                  static_cast<uint16_t>(value)};
  color_ = color;
}

void BWColorEdit10::FireIfChanged() {
  if (!changed_) return;
  // Cleared before firing, so a handler that leads back here does not send the same change twice.
  changed_ = false;
  FireChange();
}

void BWColorEdit10::OnButtonDown(POINT point) {
  if (!InPlane(point)) return;
  const RECT plane = PlaneRect();
  const RECT confine = ToScreen(RECT{plane.left, plane.top, plane.right + 1, plane.bottom + 1});
  ::ClipCursor(&confine);
  ApplyPoint(point);
  HWND hwnd = GetSafeHwnd();
  if (HDC dc = ::GetDC(hwnd)) {
    // Drawn straight onto the window, so the mark is gone at once and not at the next paint.
    PaintPlane(dc, false);
    ::ReleaseDC(hwnd, dc);
  }
  // Set before the event, so that a repaint caused by its handler leaves the mark out too.
  dragging_ = true;
  FireIfChanged();
}

void BWColorEdit10::OnMouseMove(POINT point) {
  if (!dragging_ || !InPlane(point)) return;
  // Nothing is redrawn: the picture does not depend on the chosen colour, and the mark is hidden
  // during the drag.
  ApplyPoint(point);
  FireIfChanged();
}

// The change found at the release is fired at once, so that the dialog
// holds the colour the user let go at.
void BWColorEdit10::OnButtonUp(POINT point) {
  if (!dragging_) return;
  // A release outside the plane keeps the colour of the last point inside.
  if (InPlane(point)) ApplyPoint(point);
  // Frees the pointer before the event goes out, so its handler does not run with the pointer
  // still confined.
  ReleaseDrag();
  HWND hwnd = GetSafeHwnd();
  if (HDC dc = ::GetDC(hwnd)) {
    PaintPlane(dc, true);
    ::ReleaseDC(hwnd, dc);
  }
  FireIfChanged();
}

// ---- the colour bar ----

BWColorBar10::BWColorBar10()
    : CBxNumberedCtrl(HsvColor{0, 0, 0}, 0),
      accessible_(std::make_unique<CBxColorBarAccessible>(this)) {
  StockPart().SetEventMask(kHsvStockEventMask);
}

BWColorBar10::~BWColorBar10() = default;

CBxAccessible& BWColorBar10::Accessible() { return *accessible_; }

std::span<const BWColorBar10::Entry> BWColorBar10::Numbers() {
  using C = BWColorBar10;
  static const Entry numbers[] = {
      {1, &C::GetHue, &C::PutHue},
      {2, &C::GetSaturation, &C::PutSaturation},
      {3, &C::GetValue, &C::PutValue},
  };
  return numbers;
}

// Keeps 12 pixels free at both ends. In a client from 0 to 280 the range is 256 pixels: value 0
// lies at 268, 128 at 140 and 255 at 13.
LONG BWColorBar10::PointerY(const RECT& client, int value) {
  return (client.bottom - 12) - (client.bottom - client.top - 24) * value / 256;
}

int BWColorBar10::ValueFromY(const RECT& client, LONG y) {
  const LONG top = client.top + 12;
  const LONG bottom = client.bottom - 12;
  // The formula below may fall short of 255 at the top: with a range of 100 pixels it gives 99 *
  // 256 / 100 = 253. The full value therefore has a case of its own.
  if (y == top) return 255;
  // A client no more than 24 pixels high has no range, and the division below would be by 0 or
  // less.
  if (bottom <= top) return 0;
  return std::clamp<int>(static_cast<int>((bottom - y - 1) * 256 / (bottom - top)), 0, 255);
}

RECT BWColorBar10::TrackRect(const RECT& client) {
  return RECT{client.right - kPointerWidth, client.top + 12, client.right, client.bottom - 12};
}

bool BWColorBar10::InTrackHeight(POINT point) const {
  RECT client{};
  ::GetClientRect(GetSafeHwnd(), &client);
  const RECT track = TrackRect(client);
  // The bottom edge is outside here, which matches ClipCursor, so the track needs no added pixel
  // when it confines the pointer.
  return point.y >= track.top && point.y < track.bottom;
}

void BWColorBar10::DrawPointer(HDC dc, const RECT& client, LONG y) const {
  const RECT column{client.right - kPointerWidth, client.top + kInset, client.right,
                    client.bottom - kInset};
  // Clears the whole column, so the old triangle goes without its position being known.
  FillRect(dc, &column, GetSysColorBrush(COLOR_BTNFACE));
  const POINT corners[3] = {
      {client.right - 2, y - 4}, {client.right - 2, y + 4}, {client.right - 8, y}};
  HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
  Polygon(dc, corners, 3);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  // Polyline does not close the figure: the upright side and the lower slant get a black line, and
  // the upper slant keeps just the fill.
  Polyline(dc, corners, 3);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(brush);
}

void BWColorBar10::DrawPointerOnWindow(LONG y) {
  HWND hwnd = GetSafeHwnd();
  RECT client{};
  ::GetClientRect(hwnd, &client);
  if (HDC dc = ::GetDC(hwnd)) {
    DrawPointer(dc, client, y);
    ::ReleaseDC(hwnd, dc);
  }
}

void BWColorBar10::Paint() {
  HWND hwnd = GetSafeHwnd();
  PAINTSTRUCT paint{};
  HDC dc = ::BeginPaint(hwnd, &paint);
  if (!dc) return;
  RECT client{};
  ::GetClientRect(hwnd, &client);
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  DrawPointer(dc, client, PointerY(client, hsv_.value));
  // The bar starts 8 below the top and its frame takes 4 more, so the bands start 12 down, level
  // with the track the pointer moves in.
  const RECT bar{client.left, client.top + 8, client.right - kPointerWidth, client.bottom - 8};
  HsvOutlinedRect(dc, HsvInset(bar, 4), kHsvWhite);
  HsvOutlinedRect(dc, HsvInset(bar, 1), kHsvWhite);
  HsvTopLeft(dc, bar, 0, kHsvGrey);
  HsvTopLeft(dc, bar, 2, kHsvGrey);
  HsvBottomRight(dc, bar, 1, kHsvWhite);
  // Kept as a fraction and cut to whole pixels at each edge, so the error does not add up from
  // band to band. Each band also runs one pixel into the next, which paints over it, and no gap
  // shows.
  const double b = static_cast<double>(bar.bottom - bar.top - 8) / kBands;
  for (int k = 0; k < kBands; ++k) {
    const RECT band{bar.left + 4, bar.top + 4 + static_cast<LONG>(k * b), bar.right - 3,
                    bar.top + 5 + static_cast<LONG>((k + 1) * b)};
    HBRUSH brush =
        CreateSolidBrush(BWColorEdit10::HsvToRgb(hsv_.hue, hsv_.saturation, 255 - 8 * k));
    FillRect(dc, &band, brush);
    DeleteObject(brush);
  }
  RestoreDC(dc, saved);
  ::EndPaint(hwnd, &paint);
}

void BWColorBar10::ApplyY(LONG y) {
  RECT client{};
  ::GetClientRect(GetSafeHwnd(), &client);
  const int value = ValueFromY(client, y);
  const COLORREF color = BWColorEdit10::HsvToRgb(hsv_.hue, hsv_.saturation, value);
  // The colour is compared too, so one that does not match the three numbers is put right and
  // announced even when the value stays.
  if (value != hsv_.value || color != color_) changed_ = true;
  hsv_.value = static_cast<uint16_t>(value);
  color_ = color;
}

void BWColorBar10::OnButtonDown(POINT point) {
  RECT client{};
  ::GetClientRect(GetSafeHwnd(), &client);
  // A press anywhere across the control counts, bar included, but the pointer is then confined to
  // the narrow track at the right.
  if (point.x < client.left || point.x >= client.right || !InTrackHeight(point)) return;
  const RECT confine = ToScreen(TrackRect(client));
  ::ClipCursor(&confine);
  ApplyY(point.y);
  // Drawn at the mouse's own height, so the triangle follows the hand exactly; a full paint places
  // it by PointerY.
  DrawPointerOnWindow(point.y);
  dragging_ = true;
  if (changed_) {
    changed_ = false;
    FireChange();
  }
}

void BWColorBar10::OnMouseMove(POINT point) {
  if (!dragging_ || !InTrackHeight(point)) return;
  // The pointer column is all that needs drawing, since the bands depend on hue and saturation and
  // not on the value.
  DrawPointerOnWindow(point.y);
  ApplyY(point.y);
  if (changed_) {
    changed_ = false;
    FireChange();
  }
}

void BWColorBar10::OnButtonUp(POINT point) {
  if (!dragging_) return;
  if (InTrackHeight(point)) DrawPointerOnWindow(point.y);
  ReleaseDrag();
}
