/*
 * Keeps a plane, a bar, six number edits and a painted sample on one colour. An edit's event
 * brings the typed numbers into range, converts between RGB and HSV and hands the result to the
 * other controls. A change on the plane travels as a chain: it is given to the bar, whose own
 * event then updates the value, red, green and blue edits and the sample. Giving a control new
 * values can raise its event in the middle of a handler, so the order of the calls matters. The
 * sample's stored colour is the working result that OnOK copies out.
 */
#include "ColorEditDialog.h"

#include "../controls/BuiltInCtrl.h"
#include "../controls/ColorControls.h"
#include "../controls/ControlNumbers.h"
#include "win/Gdi.h"
#include "win/Paint.h"

namespace core {

namespace {

constexpr char16_t kSampleClass[] = u"BxColorSample";
// Both limits are exclusive: hue runs from 0 to 359, the other components from 0 to 255.
constexpr int kHueLimit = 360;
constexpr int kComponentLimit = 256;
// The plane's and the bar's numbers for hue, saturation and value.
constexpr DISPID kHueNumber = 1;
constexpr DISPID kSaturationNumber = 2;
constexpr DISPID kValueNumber = 3;
// The value edits' value.
constexpr DISPID kEditValueNumber = 0;

// A typed number brought below its limit: a negative one (as 16 bits) is
// negated, then tenths are taken until it fits.
LONG InRange(LONG typed, int limit) {
  // Only the low 16 bits count, read as signed. 40000 typed as red becomes -25536, then 25536,
  // 2553 and finally 255, the first result below 256.
  int value = static_cast<int16_t>(typed);
  // Negated as an int, so that -32768 becomes 32768 instead of overflowing 16 bits.
  if (value < 0) value = -value;
  while (value >= limit) value /= 10;
  return value;
}

// The colour model's hue, saturation and value of a colour.
HsvColor HsvOf(int red, int green, int blue) {
  // The packed result holds hue from bit 16 up, saturation in bits 8 to 15 and value in the low
  // byte: 0x00F0FF80 is hue 240, saturation 255, value 128. Hue gets no byte mask because it can
  // exceed 255.
  const LONG packed = BWColorEdit10::RgbToHsv(red, green, blue);
  return HsvColor{static_cast<uint16_t>(packed >> 16), static_cast<uint16_t>((packed >> 8) & 0xFF),
                  static_cast<uint16_t>(packed & 0xFF)};
}

// Null when the window has no native control or the control is of another class, so callers must
// test the result.
BWColorEdit10* PlaneControl(HWND plane) {
  IBxCtrl* part = FindNativeControl(plane);
  return part ? dynamic_cast<BWColorEdit10*>(part->Control()) : nullptr;
}

}  // namespace

// ---- the sample ----

CColorSampleWnd::~CColorSampleWnd() {
  // The parent may already have destroyed this child window while hwnd_ still holds its old
  // handle, hence the IsWindow test. The back pointer is cleared first so that messages sent
  // during destruction no longer reach this object.
  if (hwnd_ && IsWindow(hwnd_)) {
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
  }
}

BOOL CColorSampleWnd::Create(HWND parent, const RECT& rect) {
  // The window class is registered once, on the first call, and the outcome is kept: after a
  // failed registration later calls return FALSE too.
  static const ATOM registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kSampleClass;
    return RegisterClassW(&wc);
  }();
  if (!registered) return FALSE;
  hwnd_ = CreateWindowExW(0, kSampleClass, kText, WS_CHILD | WS_VISIBLE | WS_GROUP, rect.left,
                          rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kId)), nullptr, nullptr);
  if (!hwnd_) return FALSE;
  // Set only after creation, so WindowProc passes the messages sent during CreateWindowExW to the
  // default procedure.
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  return TRUE;
}

void CColorSampleWnd::SetColor(COLORREF color) {
  // Stored even without a window, so Color() gives the right answer whether or not the sample
  // could be created.
  color_ = color;
  if (!hwnd_) return;
  InvalidateRect(hwnd_, nullptr, TRUE);
  // Sends the paint message now rather than when the queue runs empty, so the sample keeps up with
  // a drag.
  UpdateWindow(hwnd_);
}

void CColorSampleWnd::Paint(HDC dc) const {
  RECT client{};
  GetClientRect(hwnd_, &client);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // The inset comes from the width but applies to all four sides. A client area 80 wide and 80
  // high gets its frame from 5 to 75 and its colour from 6 to 74.
  const int inset = (client.right - client.left) / 16;
  RECT frame = client;
  InflateRect(&frame, -inset, -inset);
  FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  RECT inside = frame;
  // One pixel further in, so the fill does not cover the frame that FrameRect has just drawn.
  InflateRect(&inside, -1, -1);
  HBRUSH brush = CreateSolidBrush(color_);
  FillRect(dc, &inside, brush);
  DeleteObject(brush);
}

LRESULT CColorSampleWnd::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<CColorSampleWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Paint covers the whole client area itself; erasing first would only add flicker.
  if (message == WM_ERASEBKGND && self) return 1;
  if (message == WM_PAINT && self) {
    PAINTSTRUCT paint{};
    if (HDC dc = BeginPaint(hwnd, &paint)) {
      self->Paint(dc);
      EndPaint(hwnd, &paint);
    }
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// ---- the dialog ----

BEGIN_EVENTSINK_MAP(CColorEditDialog, CBxDialog)
ON_EVENT(CColorEditDialog, CColorEditDialog::kHueId, 1, OnHsvEdited)
ON_EVENT(CColorEditDialog, CColorEditDialog::kSaturationId, 1, OnHsvEdited)
ON_EVENT(CColorEditDialog, CColorEditDialog::kValueId, 1, OnHsvEdited)
ON_EVENT(CColorEditDialog, CColorEditDialog::kRedId, 1, OnRgbEdited)
ON_EVENT(CColorEditDialog, CColorEditDialog::kGreenId, 1, OnRgbEdited)
ON_EVENT(CColorEditDialog, CColorEditDialog::kBlueId, 1, OnRgbEdited)
ON_EVENT(CColorEditDialog, CColorEditDialog::kPlaneId, 1, OnPlaneChanged)
ON_EVENT(CColorEditDialog, CColorEditDialog::kBarId, 1, OnBarChanged)
END_EVENTSINK_MAP()

LONG CColorEditDialog::EditValue(UINT id) {
  // A missing control reads as 0, the same as an edit that holds 0.
  IBxCtrl* edit = FindNativeControl(::GetDlgItem(m_hWnd, static_cast<int>(id)));
  LONG value = 0;
  if (edit) edit->GetProperty(kEditValueNumber, VT_I4, &value);
  return value;
}

void CColorEditDialog::ShowValue(UINT id, LONG value) {
  if (IBxCtrl* edit = FindNativeControl(::GetDlgItem(m_hWnd, static_cast<int>(id))))
    edit->SetProperty(kEditValueNumber, VT_I4, value);
}

void CColorEditDialog::ShowHsvEdits(const HsvColor& hsv) {
  ShowValue(kHueId, hsv.hue);
  ShowValue(kSaturationId, hsv.saturation);
  ShowValue(kValueId, hsv.value);
}

// The three numbers are set one after another, so a report raised by the first or second can still
// carry a mixture of old and new components. Callers that need exact final values write them after
// this call.
void CColorEditDialog::GiveHsv(CBxAliasWnd& control, const HsvColor& hsv) {
  if (!control.GetSafeHwnd()) return;
  control.SetProperty(kHueNumber, VT_I2, hsv.hue);
  control.SetProperty(kSaturationNumber, VT_I2, hsv.saturation);
  control.SetProperty(kValueNumber, VT_I2, hsv.value);
  if (&control == &bar_) ::InvalidateRect(bar_.GetSafeHwnd(), nullptr, TRUE);
}

void CColorEditDialog::ShowRgb(COLORREF colour) {
  ShowValue(kRedId, GetRValue(colour));
  ShowValue(kGreenId, GetGValue(colour));
  ShowValue(kBlueId, GetBValue(colour));
}

BOOL CColorEditDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  plane_.BindControlWindow(::GetDlgItem(m_hWnd, kPlaneId));
  bar_.BindControlWindow(::GetDlgItem(m_hWnd, kBarId));
  const HsvColor hsv = HsvOf(GetRValue(color), GetGValue(color), GetBValue(color));
  ShowHsvEdits(hsv);
  // The plane takes the RGB colour itself, while the bar is given the converted components.
  if (BWColorEdit10* plane = PlaneControl(plane_.GetSafeHwnd())) plane->SetColorValue(color);
  GiveHsv(bar_, hsv);
  // Comes after the bar has its values, so that a colour reported by the bar during the setup does
  // not stay in the edits in place of the caller's exact one.
  ShowRgb(color);
  // The sample stands below the plane, level with the red edit, and ends as
  // far above the bottom as the plane starts below the top.
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  RECT plane{};
  RECT red{};
  ::GetWindowRect(plane_.GetSafeHwnd(), &plane);
  ::GetWindowRect(::GetDlgItem(m_hWnd, kRedId), &red);
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&plane), 2);
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&red), 2);
  // The sample is a square. With a client bottom of 300, the plane at 10 and the red edit at 200,
  // the side is 90 and the sample ends at 290, 10 above the bottom.
  const int side = client.bottom - plane.top - red.top;
  sample_.Create(m_hWnd, RECT{plane.left, red.top, plane.left + side, red.top + side});
  sample_.SetColor(color);
  return TRUE;
}

BOOL CColorEditDialog::OnHsvEdited(DISPPARAMS*) {
  const HsvColor hsv{static_cast<uint16_t>(InRange(EditValue(kHueId), kHueLimit)),
                     static_cast<uint16_t>(InRange(EditValue(kSaturationId), kComponentLimit)),
                     static_cast<uint16_t>(InRange(EditValue(kValueId), kComponentLimit))};
  const COLORREF colour = BWColorEdit10::HsvToRgb(hsv.hue, hsv.saturation, hsv.value);
  // Writes the numbers back after InRange, so the user sees the values in use rather than those
  // typed.
  ShowHsvEdits(hsv);
  ShowRgb(colour);
  GiveHsv(plane_, hsv);
  GiveHsv(bar_, hsv);
  sample_.SetColor(colour);
  return TRUE;
}

BOOL CColorEditDialog::OnRgbEdited(DISPPARAMS*) {
  const COLORREF colour = RGB(InRange(EditValue(kRedId), kComponentLimit),
                              InRange(EditValue(kGreenId), kComponentLimit),
                              InRange(EditValue(kBlueId), kComponentLimit));
  const HsvColor hsv = HsvOf(GetRValue(colour), GetGValue(colour), GetBValue(colour));
  ShowHsvEdits(hsv);
  ShowRgb(colour);
  // Converting RGB to HSV and back can round. While the flag is set, OnBarChanged leaves the red,
  // green and blue edits alone; it covers just the reports raised inside these two calls.
  applyingRgb_ = true;
  GiveHsv(plane_, hsv);
  GiveHsv(bar_, hsv);
  applyingRgb_ = false;
  // Must follow GiveHsv: OnBarChanged sets the sample even while the flag is up, and this puts the
  // typed colour back over the converted one.
  sample_.SetColor(colour);
  return TRUE;
}

BOOL CColorEditDialog::OnPlaneChanged(DISPPARAMS* params) {
  const HsvColor hsv{static_cast<uint16_t>(BxEventArgument(params, 0)),
                     static_cast<uint16_t>(BxEventArgument(params, 1)),
                     static_cast<uint16_t>(BxEventArgument(params, 2))};
  // The value edit, the RGB edits and the sample are not touched here; they follow from the event
  // the bar raises when it takes these numbers.
  GiveHsv(bar_, hsv);
  ShowValue(kHueId, hsv.hue);
  ShowValue(kSaturationId, hsv.saturation);
  return TRUE;
}

BOOL CColorEditDialog::OnBarChanged(DISPPARAMS* params) {
  // Arguments 2 and 3 are the value and the finished colour. The plane is given the value alone,
  // since hue and saturation are not chosen on the bar.
  const LONG value = BxEventArgument(params, 2);
  const auto colour = static_cast<COLORREF>(BxEventArgument(params, 3));
  if (plane_.GetSafeHwnd()) plane_.SetProperty(kValueNumber, VT_I2, value);
  ShowValue(kValueId, value);
  if (!applyingRgb_) ShowRgb(colour);
  sample_.SetColor(colour);
  return TRUE;
}

void CColorEditDialog::OnOK() {
  // The public field changes only here, so after a cancel the caller still finds the colour it
  // passed in.
  color = sample_.Color();
  CBxDialog::OnOK();
}

}  // namespace core
