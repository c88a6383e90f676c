/*
 * Joins a built-in control's window to its stock part, which holds the colours, text, font and
 * event mask. Window messages enter through WindowProc and go to MessageFilter, which may fire an
 * event at the parent before passing the message on to the control. Property and method calls come
 * through the part to the control, which tries its own numbers first and the stock ones after
 * DISP_E_MEMBERNOTFOUND. A map from window to part is filled on attaching and cleared at
 * WM_NCDESTROY. An event handler may destroy the control, so code that fires one must check the
 * answer before touching members.
 */
#include "BuiltInCtrl.h"

#include <algorithm>
#include <unordered_map>

#include "../framework/BxVariantEnum.h"
#include "com/Bstr.h"
#include "win/Font.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"
#include "win/Text.h"
#include "win/Window.h"
#include "zemalib/Zema.h"

namespace {

// Built-in control windows and their stock parts, from the library's load
// to its unload; a control that goes after the map finds nothing to leave.
struct PartMap {
  ~PartMap() { gone = true; }
  std::unordered_map<HWND, IBxCtrl*> map;
  // A plain static bool needs no destruction, so it can still be read after the map has been
  // destroyed.
  static inline bool gone = false;
};

PartMap& Parts() {
  static PartMap parts;
  return parts;
}

// The flag is tested before Parts() is called, since using the function's static after its
// destruction is undefined. Callers must be ready for null.
std::unordered_map<HWND, IBxCtrl*>* ControlParts() {
  return PartMap::gone ? nullptr : &Parts().map;
}

// GetKeyState sets the top bit of its SHORT while a key is down, which makes the value negative.
// The bits add up: Ctrl with Alt gives 2 + 4 = 6.
SHORT ShiftState() {
  SHORT state = 0;
  if (GetKeyState(VK_SHIFT) < 0) state |= 1;
  if (GetKeyState(VK_CONTROL) < 0) state |= 2;
  if (GetKeyState(VK_MENU) < 0) state |= 4;
  return state;
}

// Relies on the down, up and double-click messages of a button having consecutive numbers. The
// answers are single bits, so that several held buttons fit into one mask.
DWORD ButtonOf(UINT message) {
  if (message >= WM_LBUTTONDOWN && message <= WM_LBUTTONDBLCLK) return 1;
  if (message >= WM_RBUTTONDOWN && message <= WM_RBUTTONDBLCLK) return 2;
  if (message >= WM_MBUTTONDOWN && message <= WM_MBUTTONDBLCLK) return 4;
  return 0;
}

// Controls that take a double-byte character as its two bytes.
bool KeepsTrailBytes(HWND hwnd) {
  // Ten units leave room for nine characters, one more than "ComboBox" has. A longer name such as
  // "ComboBoxEx32" is cut to "ComboBoxE" and fails the length test; with a buffer of nine it would
  // be cut to "ComboBox" and match.
  char16_t name[10] = {};
  const int length = GetClassNameW(hwnd, name, 10);
  const std::u16string_view given(name, length > 0 ? static_cast<size_t>(length) : 0);
  for (std::u16string_view kept : {u"Edit", u"ListBox", u"ComboBox"}) {
    if (given.size() != kept.size()) continue;
    bool same = true;
    for (size_t i = 0; i < kept.size() && same; ++i) {
      char16_t a = given[i], b = kept[i];
      // Window class names ignore case, so both sides are folded before the comparison; folding A
      // to Z is enough for the three names.
      if (a >= u'A' && a <= u'Z') a = static_cast<char16_t>(a - u'A' + u'a');
      if (b >= u'A' && b <= u'Z') b = static_cast<char16_t>(b - u'A' + u'a');
      same = a == b;
    }
    if (same) return true;
  }
  return false;
}

}  // namespace

// The system gives the same number for the same string throughout a session, so it is asked for
// once. MessageFilter answers this message with the address of the part, which means something
// only inside this process.
UINT BxGetCtrlMessage() {
  static const UINT message = RegisterWindowMessageW(u"Bfex Window Message for Getting IBxCtrl");
  return message;
}

// Looks in the map and sends no message, so a window that was never attached, or has passed
// WM_NCDESTROY, simply gives null.
IBxCtrl* FindNativeControl(HWND window) {
  auto* parts = ControlParts();
  if (!window || !parts) return nullptr;
  auto it = parts->find(window);
  return it == parts->end() ? nullptr : it->second;
}

// ---- value helpers ----

LONG BxVariantLong(const VARIANT& value, LONG fallback) {
  // The conversion goes into a local variant and leaves the caller's value as it was. A VT_I4
  // result holds nothing to free. VARIANT_TRUE converts to -1, which is why callers wanting a
  // switch compare with 0 and not with 1.
  VARIANT converted;
  VariantInit(&converted);
  if (FAILED(VariantChangeType(&converted, const_cast<VARIANT*>(&value), 0, VT_I4))) {
    return fallback;
  }
  return converted.lVal;
}

CString BxVariantText(const VARIANT& value) {
  if (value.vt == VT_BSTR) return CString(com::BstrView(value.bstrVal));
  VARIANT converted;
  VariantInit(&converted);
  if (FAILED(VariantChangeType(&converted, const_cast<VARIANT*>(&value), 0, VT_BSTR))) {
    return CString();
  }
  // The text has to be built before VariantClear frees the converted string it is read from.
  CString text(com::BstrView(converted.bstrVal));
  VariantClear(&converted);
  return text;
}

VARIANT BxLongVariant(LONG value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

VARIANT BxShortVariant(SHORT value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I2;
  v.iVal = value;
  return v;
}

VARIANT BxBoolVariant(BOOL value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BOOL;
  v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

// The variant owns a newly allocated BSTR, so whoever receives it must clear it, as OnGetProperty
// and OnInvoke do with their answers.
VARIANT BxTextVariant(LPCWSTR text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(text ? text : u"");
  return v;
}

// ---- the stock part ----

IBxCtrl::IBxCtrl(CBxBuiltInCtrl* control)
    : control_(control),
      backColor_(GetSysColor(COLOR_WINDOW)),
      foreColor_(GetSysColor(COLOR_WINDOWTEXT)) {}

// Leaving the map first keeps FindNativeControl from handing out a deleted part. Only the font
// realised here is deleted; one set through WM_SETFONT belongs to its sender.
IBxCtrl::~IBxCtrl() {
  DetachWindow();
  if (realisedFont_) DeleteObject(realisedFont_);
}

// Makes the font once: while one is held, or without a window or a positive size, the answer is
// null. The part keeps ownership of the font it returns.
HFONT IBxCtrl::RealiseFont() {
  HWND hwnd = Window();
  if (realisedFont_ || !hwnd || fontHolder_.sizeTenThousandths <= 0) return nullptr;
  // The stored size in points is scaled as the control's extent (1/100 mm)
  // maps to its client height in pixels; without an extent, 96 pixels an
  // inch.
  RECT client{};
  GetClientRect(hwnd, &client);
  const double points = fontHolder_.sizeTenThousandths / 10000.0;
  // A stored size of 82500 is 8.25 points, here 8.25 * 96 / 72 = 11 pixels. With an extent of 1000
  // (10 mm) over 40 client pixels it becomes 8.25 * 2540 / 72 * 40 / 1000, about 11.64. Adding 0.5
  // and cutting gives 11 and 12; the negative height asks for character height without internal
  // leading.
  double pixels = points * 96.0 / 72.0;
  if (extentY_ > 0 && client.bottom > client.top) {
    pixels = points * 2540.0 / 72.0 * (client.bottom - client.top) / extentY_;
  }
  LOGFONTW description{};
  // A size or extent from stored data may be anything: the height stays
  // between 1 and the largest a font takes.
  description.lfHeight = -static_cast<LONG>(std::clamp(pixels + 0.5, 1.0, 32767.0));
  description.lfWeight = FW_NORMAL;
  description.lfCharSet = DEFAULT_CHARSET;
  const std::u16string_view face = fontHolder_.face.str();
  // The structure starts zeroed and at most LF_FACESIZE - 1 characters are copied, so the face
  // name stays terminated even when cut.
  face.copy(description.lfFaceName, std::min<size_t>(face.size(), LF_FACESIZE - 1));
  realisedFont_ = CreateFontIndirectW(&description);
  return realisedFont_;
}

HWND IBxCtrl::Window() const { return control_->GetSafeHwnd(); }

HRESULT IBxCtrl::GetProperty(DISPID id, VARTYPE type, void* value) {
  return GetPropertyImpl(id, type, value);
}

HRESULT IBxCtrl::GetPropertyImpl(DISPID id, VARTYPE type, void* value) {
  control_->OnGetProperty(id, type, value);
  return S_OK;
}

HRESULT IBxCtrl::SetProperty(DISPID id, VARTYPE type, ...) {
  va_list args;
  va_start(args, type);
  const HRESULT hr = SetPropertyV(id, type, args);
  va_end(args);
  return hr;
}

HRESULT IBxCtrl::SetPropertyV(DISPID id, VARTYPE type, va_list args) {
  control_->OnSetProperty(id, type, args);
  return S_OK;
}

HRESULT IBxCtrl::InvokeHelper(DISPID id, WORD flags, VARTYPE resultType, void* result,
                              const char* paramInfo, ...) {
  va_list args;
  va_start(args, paramInfo);
  const HRESULT hr = InvokeHelperV(id, flags, resultType, result, paramInfo, args);
  va_end(args);
  return hr;
}

HRESULT IBxCtrl::InvokeHelperV(DISPID id, WORD flags, VARTYPE resultType, void* result,
                               const char* paramInfo, va_list args) {
  return control_->OnInvoke(id, flags, resultType, result, paramInfo, args);
}

// Serves loading and storing alike; the archive's direction decides. After a failed load the
// window is still repainted, because values read before the break have been kept.
HRESULT IBxCtrl::LoadProperties(CArchive& archive) {
  CArchivePropExchange px(archive);
  HRESULT hr = S_OK;
  try {
    DoPropExchange(&px);
  } catch (CException* e) {
    // Data cut short: what was read stays, the rest keeps its value.
    e->Delete();
    hr = E_FAIL;
  }
  if (archive.IsLoading() && Window()) InvalidateRect(Window(), nullptr, TRUE);
  return hr;
}

// Accepts only the window the control has at this moment. Erasing an earlier window first keeps
// the part to one entry in the map; attaching the same window again just writes the same entry.
HRESULT IBxCtrl::AttachWindow(HWND window) {
  auto* parts = ControlParts();
  if (!window || Window() != window || !parts) return E_INVALIDARG;
  if (attached_ && attached_ != window) parts->erase(attached_);
  (*parts)[window] = this;
  attached_ = window;
  return S_OK;
}

HRESULT IBxCtrl::DetachWindow() {
  auto* parts = ControlParts();
  if (attached_ && parts) {
    // The entry is erased only if it still names this part, since another part may have been
    // attached under the same handle. Clearing attached_ makes later calls, such as those from the
    // destructors after WM_NCDESTROY, do nothing.
    auto it = parts->find(attached_);
    if (it != parts->end() && it->second == this) parts->erase(it);
  }
  attached_ = nullptr;
  return S_OK;
}

LRESULT IBxCtrl::OnMnemonic(MSG* msg) { return control_->OnMnemonic(msg); }
int IBxCtrl::GetControlKind() { return control_->GetControlKind(); }
void IBxCtrl::DoPropExchange(CPropExchange* px) { control_->DoPropExchange(px); }

// The answer tells whether the window still exists, not whether a handler ran: a missing parent
// object or unreadable arguments also give TRUE. On FALSE the caller must return at once without
// touching members, as the part may have been deleted.
BOOL IBxCtrl::FireEvent(DISPID id, const char* types, ...) {
  HWND hwnd = Window();
  if (!hwnd) return FALSE;
  CWnd* parent = CWnd::FromHandlePermanent(GetParent(hwnd));
  if (!parent) return TRUE;
  va_list args;
  va_start(args, types);
  COleCallArguments arguments;
  try {
    arguments.Read(types, args);
  } catch (CException* e) {
    e->Delete();
    va_end(args);
    return TRUE;
  }
  va_end(args);
  // DISPPARAMS expects the arguments last first. The vector must live until OnCmdMsg returns,
  // because params points into it.
  std::vector<VARIANT> reversed = arguments.Reversed();
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  AFX_EVENT event;
  event.m_eventKind = 0;
  event.m_dispid = id;
  event.m_pDispParams = &params;
  parent->OnCmdMsg(static_cast<UINT>(GetDlgCtrlID(hwnd)), CN_EVENT, &event, nullptr);
  // A handler that closed the dialog deleted the control with this part:
  // ask the window, not the part.
  return IsWindow(hwnd) ? TRUE : FALSE;
}

LRESULT IBxCtrl::PassOn(UINT message, WPARAM wParam, LPARAM lParam) {
  return control_->DefaultProc(message, wParam, lParam);
}

bool IBxCtrl::RemoveQueuedChar(MSG* removed) {
  MSG msg;
  if (!PeekMessageW(&msg, Window(), WM_CHAR, WM_CHAR, PM_REMOVE)) return false;
  if (removed) *removed = msg;
  return true;
}

// Turns the queue round to get the byte in front. With A and B waiting, the posts make it A, B,
// marker, byte; A and B are then taken off and posted again, the marker is removed, and byte, A, B
// remains.
void IBxCtrl::PutByteAtHead(BYTE byte) {
  HWND hwnd = Window();
  PostMessageW(hwnd, kTrailByteMarker, 0, 0);
  PostMessageW(hwnd, WM_CHAR, byte, 0);
  // Every message queued before the marker goes behind the new byte.
  MSG msg;
  while (PeekMessageW(&msg, hwnd, 0, 0, PM_REMOVE)) {
    if (msg.message == kTrailByteMarker) break;
    PostMessageW(msg.hwnd, msg.message, msg.wParam, msg.lParam);
  }
}

// Reports a character as one KeyPress, joining a double-byte pair, and then passes on what the
// handler left of it. Without the KeyPress bit the byte goes straight to the control.
LRESULT IBxCtrl::OnChar(WPARAM wParam, LPARAM lParam) {
  HWND hwnd = Window();
  const bool lead =
      wParam < 0x100 && IsDBCSLeadByteEx(static_cast<UINT>(_getmbcp()), static_cast<BYTE>(wParam));
  if (eventMask_ & kEventKeyPress) {
    MSG trail{};
    // The trail byte is only looked at, not removed, because an edit, list or combo box will fetch
    // it as a message of its own.
    const bool hasTrail = lead && PeekMessageW(&trail, hwnd, WM_CHAR, WM_CHAR, PM_NOREMOVE);
    // Lead 0x82 with trail 0xA0 gives 0x82A0, which is negative as a SHORT; hence the casts to
    // USHORT before the value is compared or split below.
    const SHORT given =
        static_cast<SHORT>(hasTrail ? (wParam << 8) | (trail.wParam & 0xFF) : wParam);
    SHORT code = given;
    // The handler gets the code by reference: 0 swallows the character, another value replaces it,
    // and an unchanged one goes on as it came.
    if (!FireEvent(DISPID_KEYPRESS, PTS_PI2, &code)) return 0;
    if (code != 0) {
      WPARAM first = wParam;
      if (code != given) {
        first = static_cast<USHORT>(code);
        // The old trail byte belongs to the replaced character and must go before a new one is
        // queued. A replacement of 0x8341 puts 0x41 at the head of the queue and passes 0x83 on as
        // the first byte.
        if (hasTrail) RemoveQueuedChar(nullptr);
        const auto value = static_cast<USHORT>(code);
        if (value > 0xFF) {
          PutByteAtHead(static_cast<BYTE>(value & 0xFF));
          first = value >> 8;
        }
      }
      PassOn(WM_CHAR, first, lParam);
    }
  } else {
    PassOn(WM_CHAR, wParam, lParam);
  }
  // Other controls have no use for the trail byte alone, and leaving it queued would bring it in
  // as a separate character. The window is checked because handling the first byte may have
  // destroyed it.
  if (lead && IsWindow(hwnd) && !KeepsTrailBytes(hwnd)) RemoveQueuedChar(nullptr);
  return 0;
}

// Shared by presses and double clicks. Held buttons are tracked only when at least one of the four
// click events is wanted; otherwise the message goes on after the focus step, and OnButtonUp finds
// no bit set.
LRESULT IBxCtrl::OnButtonDown(UINT message, WPARAM wParam, DWORD button, LPARAM lParam,
                              bool doubleClick) {
  HWND hwnd = Window();
  const bool quiet = (eventMask_ & kEventNoCaptureOrFocus) != 0;
  if (message == WM_LBUTTONDOWN && !quiet) SetFocus(hwnd);
  if (eventMask_ & (kEventClick | kEventDblClick | kEventMouseDown | kEventMouseUp)) {
    // Capture is taken with the first button only, so that a release outside the window still
    // arrives here.
    if (buttonsDown_ == 0 && !quiet) SetCapture(hwnd);
    buttonsDown_ |= button;
    if (doubleClick) {
      // The mark makes the coming release skip Click. A full double click thus gives MouseDown,
      // MouseUp, Click, DblClick, MouseUp when all are wanted; the next plain press clears the
      // mark.
      doubleClicked_ |= button;
      if ((eventMask_ & kEventDblClick) && !FireEvent(DISPID_DBLCLICK, PTS_NONE)) return 0;
    } else {
      if ((eventMask_ & kEventMouseDown) &&
          !FireEvent(DISPID_MOUSEDOWN, PTS_I2 PTS_I2 PTS_I4 PTS_I4, static_cast<int>(button),
                     static_cast<int>(ShiftState()), static_cast<LONG>(GET_X_LPARAM(lParam)),
                     static_cast<LONG>(GET_Y_LPARAM(lParam)))) {
        return 0;
      }
      doubleClicked_ &= ~button;
    }
  }
  return PassOn(message, wParam, lParam);
}

LRESULT IBxCtrl::OnButtonUp(UINT message, WPARAM wParam, DWORD button, LPARAM lParam) {
  // A release whose press was not tracked here, for instance one begun in another window, fires no
  // events.
  if (!(buttonsDown_ & button)) return PassOn(message, wParam, lParam);
  HWND hwnd = Window();
  buttonsDown_ &= ~button;
  // Under capture the pointer may lie left of or above the client area; these macros keep the
  // sign, which the inside test needs.
  const LONG x = GET_X_LPARAM(lParam);
  const LONG y = GET_Y_LPARAM(lParam);
  if ((eventMask_ & kEventMouseUp) &&
      !FireEvent(DISPID_MOUSEUP, PTS_I2 PTS_I2 PTS_I4 PTS_I4, static_cast<int>(button),
                 static_cast<int>(ShiftState()), x, y)) {
    return 0;
  }
  RECT client{};
  GetClientRect(hwnd, &client);
  const bool inside = x >= client.left && x < client.right && y >= client.top && y < client.bottom;
  // Click comes after MouseUp, and only when the button is let go over the client area, so
  // dragging off the control before releasing cancels it.
  if ((eventMask_ & kEventClick) && !(doubleClicked_ & button) && inside &&
      !FireEvent(DISPID_CLICK, PTS_NONE)) {
    return 0;
  }
  PassOn(message, wParam, lParam);
  // Capture stays while another button is held: with left and right down the mask is 3, and
  // releasing left leaves 2.
  if (buttonsDown_ == 0 && !(eventMask_ & kEventNoCaptureOrFocus) && IsWindow(hwnd)) {
    ReleaseCapture();
  }
  return 0;
}

// Every message of the control comes through here. Cases that break are passed on to the control
// at the end; those that return have settled the answer, and after a FALSE from FireEvent they
// must not use the part again.
LRESULT IBxCtrl::MessageFilter(UINT message, WPARAM wParam, LPARAM lParam) {
  // The number is registered at run time and so cannot be a case label.
  if (message == BxGetCtrlMessage()) return reinterpret_cast<LRESULT>(this);
  switch (message) {
    case WM_SETFONT:
      font_ = reinterpret_cast<HFONT>(wParam);
      // The font realised from the stored description gives way to the new
      // one.
      if (realisedFont_ && realisedFont_ != font_) {
        // When WM_GETFONT sends the realised font back through this case, the two handles are
        // equal and the font survives. A WM_SETFONT with 0 deletes it, and the next WM_GETFONT
        // makes a new one.
        DeleteObject(realisedFont_);
        realisedFont_ = nullptr;
      }
      if (Window()) InvalidateRect(Window(), nullptr, TRUE);
      return PassOn(message, wParam, lParam);
    case WM_GETFONT:
      // The stock font is realised on first use and handed to the window as
      // its font, as if the dialog had set it.
      if (!font_) {
        if (HFONT realised = RealiseFont()) {
          ::SendMessageW(Window(), WM_SETFONT, reinterpret_cast<WPARAM>(realised), 0);
          font_ = realised;
        }
      }
      return reinterpret_cast<LRESULT>(font_);
    case WM_NCDESTROY:
      // Done before the message is passed on, since the control may delete itself while handling
      // it; nothing of the part may be used after PassOn here.
      DetachWindow();
      // Clients that still hold the accessible object get no more answers
      // from it; a window made again starts a fresh one.
      if (control_->Accessible().IsInitialised()) control_->Accessible().Disconnect();
      return PassOn(message, wParam, lParam);
    case WM_GETOBJECT:
      return control_->Accessible().AnswerGetObject(Window(), wParam, lParam);
    case WM_PALETTECHANGED:
      control_->OnPaletteChangedBy(reinterpret_cast<HWND>(wParam));
      return PassOn(message, wParam, lParam);
    case WM_GETDLGCODE: {
      LRESULT code = PassOn(message, wParam, lParam);
      // Without this flag a dialog keeps plain characters for its mnemonics and no KeyPress would
      // be fired.
      if (eventMask_ & kEventKeyPress) code |= DLGC_WANTCHARS;
      return code;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
      if (!(eventMask_ & (down ? kEventKeyDown : kEventKeyUp))) break;
      // The handler receives the key by reference. Setting it to 0 keeps the message from the
      // control; otherwise the message goes on with its own wParam.
      SHORT key = static_cast<SHORT>(wParam);
      if (!FireEvent(down ? DISPID_KEYDOWN : DISPID_KEYUP, PTS_PI2 PTS_I2, &key,
                     static_cast<int>(ShiftState())) ||
          key == 0) {
        return 0;
      }
      break;
    }
    case WM_CHAR:
      return OnChar(wParam, lParam);
    case WM_MOUSEMOVE:
      if ((eventMask_ & kEventMouseMove) &&
          !FireEvent(DISPID_MOUSEMOVE, PTS_I2 PTS_I2 PTS_I4 PTS_I4, static_cast<int>(buttonsDown_),
                     static_cast<int>(ShiftState()), static_cast<LONG>(GET_X_LPARAM(lParam)),
                     static_cast<LONG>(GET_Y_LPARAM(lParam)))) {
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      return OnButtonDown(message, wParam, ButtonOf(message), lParam, false);
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      return OnButtonUp(message, wParam, ButtonOf(message), lParam);
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
      return OnButtonDown(message, wParam, ButtonOf(message), lParam, true);
    case WM_MBUTTONDBLCLK:
      if (buttonsDown_ & 4) return OnButtonUp(message, wParam, 4, lParam);
      return OnButtonDown(message, wParam, 4, lParam, true);
    default:
      break;
  }
  return PassOn(message, wParam, lParam);
}

// Must read in the same order and under the same mask bits as StoreStockProperties writes, or the
// values after a difference would be taken from the wrong place.
int IBxCtrl::LoadStockProperties(CPropExchange* px) {
  HWND hwnd = Window();
  // The extents and the mask are kept as soon as they are read; the stock
  // values the mask selects are read whole first and only then given to
  // the control and its window, so data cut short among them (the
  // exchange raises) changes no colour, text, font or style.
  PX_Long(px, u"_ExtentX", extentX_, 0);
  PX_Long(px, u"_ExtentY", extentY_, 0);
  PX_ULong(px, u"_StockProps", stockProps_, 0);
  const DWORD mask = stockProps_;
  // Caption and Text share one variable; if the mask has both bits, Text is read later and wins.
  // Without either bit the old text stays.
  CString caption = caption_;
  if (mask & kStockCaption) PX_String(px, u"Caption", caption, u"");
  if (mask & kStockText) PX_String(px, u"Text", caption, u"");
  DWORD fore = 0, back = 0;
  if (mask & kStockForeColor) PX_Color(px, u"ForeColor", fore, 0);
  if (mask & kStockBackColor) PX_Color(px, u"BackColor", back, 0);
  CFontDesc font = fontHolder_;
  if (mask & kStockFont) PX_Font(px, u"Font", font, nullptr);
  short border = 0, appearance = 0;
  BOOL enabled = TRUE;
  if (mask & kStockBorderStyle) PX_Short(px, u"BorderStyle", border, 0);
  if (mask & kStockEnabled) PX_Bool(px, u"Enabled", enabled, TRUE);
  if (mask & kStockAppearance) PX_Short(px, u"Appearance", appearance, 0);

  if (mask & (kStockCaption | kStockText)) {
    caption_ = caption;
    if (hwnd) SetWindowTextW(hwnd, caption_);
  }
  // A system colour such as 0x80000005 is turned into the RGB value that COLOR_WINDOW has now, so
  // what is kept is always a plain colour.
  if (mask & kStockForeColor) OleTranslateColor(fore, nullptr, &foreColor_);
  if (mask & kStockBackColor) OleTranslateColor(back, nullptr, &backColor_);
  if (mask & kStockFont) fontHolder_ = font;
  // Border, enabled state and appearance live in the window alone. Without a window they are still
  // read, to keep the archive in step, and then dropped.
  if ((mask & kStockBorderStyle) && hwnd) {
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    SetWindowLongW(
        hwnd, GWL_STYLE,
        border ? (style | static_cast<LONG>(WS_BORDER)) : (style & ~static_cast<LONG>(WS_BORDER)));
  }
  if ((mask & kStockEnabled) && hwnd) EnableWindow(hwnd, enabled);
  if ((mask & kStockAppearance) && hwnd) {
    const LONG ex = GetWindowLongW(hwnd, GWL_EXSTYLE);
    SetWindowLongW(hwnd, GWL_EXSTYLE,
                   appearance ? (ex | static_cast<LONG>(WS_EX_CLIENTEDGE))
                              : (ex & ~static_cast<LONG>(WS_EX_CLIENTEDGE)));
  }
  if ((mask & (kStockCaption | kStockText | kStockForeColor | kStockBackColor | kStockFont |
               kStockBorderStyle | kStockEnabled | kStockAppearance)) &&
      hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  return 1;
}

// Writes from local copies, since the PX_ functions take references, and leaves the part
// unchanged. Border, enabled state and appearance are taken from the window as it stands; without
// one they are stored as 0, TRUE and 0.
int IBxCtrl::StoreStockProperties(CPropExchange* px) {
  HWND hwnd = Window();
  LONG extentX = extentX_, extentY = extentY_;
  ULONG mask = stockProps_;
  PX_Long(px, u"_ExtentX", extentX, 0);
  PX_Long(px, u"_ExtentY", extentY, 0);
  PX_ULong(px, u"_StockProps", mask, 0);
  // The text is the window's as it is now (it may have been set directly).
  CString caption = caption_;
  if (hwnd) {
    const int length = GetWindowTextLengthW(hwnd);
    // One extra unit takes the terminator GetWindowTextW writes; the resize then removes it from
    // the text.
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    caption = CString(std::u16string_view(text));
  }
  if (mask & kStockCaption) PX_String(px, u"Caption", caption, u"");
  if (mask & kStockText) PX_String(px, u"Text", caption, u"");
  DWORD fore = foreColor_, back = backColor_;
  if (mask & kStockForeColor) PX_Color(px, u"ForeColor", fore, 0);
  if (mask & kStockBackColor) PX_Color(px, u"BackColor", back, 0);
  CFontDesc font = fontHolder_;
  if (mask & kStockFont) PX_Font(px, u"Font", font, nullptr);
  short border = hwnd && (GetWindowLongW(hwnd, GWL_STYLE) & static_cast<LONG>(WS_BORDER)) ? 1 : 0;
  BOOL enabled = !hwnd || IsWindowEnabled(hwnd);
  short appearance =
      hwnd && (GetWindowLongW(hwnd, GWL_EXSTYLE) & static_cast<LONG>(WS_EX_CLIENTEDGE)) ? 1 : 0;
  if (mask & kStockBorderStyle) PX_Short(px, u"BorderStyle", border, 0);
  if (mask & kStockEnabled) PX_Bool(px, u"Enabled", enabled, TRUE);
  if (mask & kStockAppearance) PX_Short(px, u"Appearance", appearance, 0);
  return 1;
}

int IBxCtrl::ExchangeStockProperties(CPropExchange* px) {
  return px->IsLoading() ? LoadStockProperties(px) : StoreStockProperties(px);
}

BOOL IBxCtrl::ExchangeVersionAndStock(CPropExchange* px, DWORD version) {
  DWORD given = version;
  // On loading, given receives the stored number. A different version stops before any stock value
  // is read, because its layout may not be the one expected; on storing the two are equal.
  px->ExchangeVersion(given, version, TRUE);
  if (px->IsLoading() && given != version) return FALSE;
  ExchangeStockProperties(px);
  return TRUE;
}

// ---- the control base ----

CBxBuiltInCtrl::CBxBuiltInCtrl() : stock_(this) {}

CBxBuiltInCtrl::~CBxBuiltInCtrl() { stock_.DetachWindow(); }

LRESULT CBxBuiltInCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = stock_.MessageFilter(message, wParam, lParam);
  // A control whose window it creates itself (not a dialog item the
  // registry made) is attached once its creation went through, as a
  // subclassed one is; attaching again changes nothing.
  if (message == WM_CREATE && result != -1 && m_hWnd && ::IsWindow(m_hWnd)) {
    stock_.AttachWindow(m_hWnd);
  }
  return result;
}

// Acts only on a real change, so putting the same state again causes no repaint.
void CBxBuiltInCtrl::SetStockEnabled(BOOL enabled) {
  HWND hwnd = GetSafeHwnd();
  const bool enable = enabled != FALSE;
  if (hwnd && ((GetStyle() & WS_DISABLED) == 0) != enable) {
    EnableWindow(hwnd, enable);
    Invalidate(TRUE);
  }
}

void CBxBuiltInCtrl::OnPaletteChangedBy(HWND changer) {
  // A window that realises its palette gets this message for its own change too; repainting on
  // that could set off the next change.
  if (GetSafeHwnd() && changer != GetSafeHwnd()) Invalidate(TRUE);
}

// Unlike the base, a list box repaints whoever changed the palette, itself included.
void CBxBuiltInListBox::OnPaletteChangedBy(HWND) {
  if (GetSafeHwnd()) Invalidate(TRUE);
}

HRESULT CBxCountedAccessible::QueryInterface(REFIID iid, void** object) {
  // The children are listed by number when the enumerator is asked for: a count of 3 gives 1, 2,
  // 3, and later changes do not reach it. Without a count function the list is empty.
  if (enumerates_ && object && iid == IID_IEnumVARIANT) {
    std::vector<VARIANT> children;
    const LONG count = count_ ? count_() : 0;
    for (LONG n = 1; n <= count; ++n) children.push_back(BxLongVariant(n));
    *object = CBxVariantEnum::Create(std::move(children));
    return *object ? S_OK : E_OUTOFMEMORY;
  }
  return CBxAccessible::QueryInterface(iid, object);
}

BOOL CBxCountedAccessible::IsValidChild(const VARIANT& child) {
  if (IsSelfChildId(child)) return TRUE;
  return child.vt == VT_I4 && child.lVal >= 1 && count_ && child.lVal <= count_();
}

BOOL CBxBuiltInCtrl::SubclassWindow(HWND hwnd) {
  // The font has to be asked for before subclassing, while the original procedure still answers.
  // Afterwards MessageFilter would reply from its own font_, which knows nothing yet of a font the
  // dialog set.
  const LRESULT font = ::SendMessageW(hwnd, WM_GETFONT, 0, 0);
  if (!CWnd::SubclassWindow(hwnd)) return FALSE;
  if (font) stock_.MessageFilter(WM_SETFONT, static_cast<WPARAM>(font), 0);
  stock_.AttachWindow(hwnd);
  return TRUE;
}

// A list box does not adjust its row height to a new font by itself, so the font is measured here
// and the height set before the message goes on.
LRESULT CBxBuiltInListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = GetSafeHwnd();
  if (message == WM_SETFONT && wParam && hwnd) {
    if (HDC dc = GetDC(hwnd)) {
      HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(wParam));
      TEXTMETRICW metrics{};
      const BOOL measured = GetTextMetricsW(dc, &metrics);
      // The earlier font must be selected back before the DC is released, so that the new one is
      // not left selected in it.
      SelectObject(dc, previous);
      ReleaseDC(hwnd, dc);
      if (measured) ::SendMessageW(hwnd, LB_SETITEMHEIGHT, 0, metrics.tmHeight);
    }
  }
  return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
}

void CBxBuiltInCtrl::DoPropExchange(CPropExchange* px) { stock_.ExchangeStockProperties(px); }

// Answers -1 when default creation fails, which makes the system abandon the window, before
// anything is associated with it.
LRESULT CBxBuiltInCtrl::OnCreateWithoutInput(WPARAM wParam, LPARAM lParam) {
  if (DefWindowProc(WM_CREATE, wParam, lParam) == -1) return -1;
  ZemaAssociate(m_hWnd, nullptr);
  return 0;
}

LRESULT CBxBuiltInCtrl::OnCreateWithoutInputOptional(WPARAM wParam, LPARAM lParam) {
  // With lParam 0 there is no CREATESTRUCT to hand on, so default creation is skipped and only the
  // association is made.
  if (lParam && DefWindowProc(WM_CREATE, wParam, lParam) == -1) return -1;
  ZemaAssociate(m_hWnd, nullptr);
  return 0;
}

LRESULT CBxBuiltInCtrl::OnSizeInvalidate(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DefWindowProc(WM_SIZE, wParam, lParam);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
  return result;
}

// Default() repeats the message being handled with its original parameters, so this may only be
// called from inside that handling; the arguments are not needed. The window is checked afterwards
// because it may have gone meanwhile.
LRESULT CBxBuiltInCtrl::OnStateInvalidate(WPARAM, LPARAM) {
  const LRESULT result = Default();
  if (m_hWnd && ::IsWindow(m_hWnd)) ::InvalidateRect(m_hWnd, nullptr, TRUE);
  return result;
}

// DISP_E_MEMBERNOTFOUND is the signal to go on to the stock members. An override must return it
// for numbers it does not know; any other code ends the search.
HRESULT CBxBuiltInCtrl::GetOwnProperty(DISPID, VARIANT*) { return DISP_E_MEMBERNOTFOUND; }
HRESULT CBxBuiltInCtrl::PutOwnProperty(DISPID, const VARIANT&) { return DISP_E_MEMBERNOTFOUND; }
HRESULT CBxBuiltInCtrl::CallOwnMethod(DISPID, WORD, const std::vector<VARIANT>&, VARIANT*) {
  return DISP_E_MEMBERNOTFOUND;
}

// Style, enabled state and text are read from the window, not from stored values, as they can be
// changed there directly. The colours come from the stock part.
HRESULT CBxBuiltInCtrl::GetStockProperty(DISPID id, VARIANT* value) {
  HWND hwnd = GetSafeHwnd();
  switch (id) {
    case DISPID_APPEARANCE:
      *value = BxShortVariant(
          hwnd && (GetWindowLongW(hwnd, GWL_EXSTYLE) & static_cast<LONG>(WS_EX_CLIENTEDGE)) ? 1
                                                                                            : 0);
      return S_OK;
    case DISPID_CAPTION:
    case DISPID_TEXT: {
      if (hwnd) {
        const int length = GetWindowTextLengthW(hwnd);
        std::u16string text(static_cast<size_t>(length) + 1, u'\0');
        GetWindowTextW(hwnd, text.data(), length + 1);
        text.resize(static_cast<size_t>(length));
        // Refreshes the stored caption, so that the last known text can still be answered once the
        // window is gone.
        stock_.SetCaption(CString(std::u16string_view(text)));
      }
      *value = BxTextVariant(stock_.Caption());
      return S_OK;
    }
    case DISPID_ENABLED:
      *value = BxBoolVariant(hwnd && !(GetStyle() & WS_DISABLED));
      return S_OK;
    case DISPID_FORECOLOR:
      *value = BxLongVariant(static_cast<LONG>(stock_.ForeColor()));
      return S_OK;
    case DISPID_BORDERSTYLE:
      *value = BxShortVariant(hwnd && (GetStyle() & WS_BORDER) ? 1 : 0);
      return S_OK;
    case DISPID_BACKCOLOR:
      *value = BxLongVariant(static_cast<LONG>(stock_.BackColor()));
      return S_OK;
    default:
      return E_INVALIDARG;
  }
}

HRESULT CBxBuiltInCtrl::PutStockProperty(DISPID id, const VARIANT& value) {
  HWND hwnd = GetSafeHwnd();
  // Border and client edge belong to the non-client area, which the system measures again only on
  // SWP_FRAMECHANGED; a style change alone would leave the old frame.
  auto frameChanged = [hwnd] {
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  };
  // Answers whether the bit really changed, which spares the frame work and repaint when the same
  // value is put again. Only called with a window.
  auto setStyleBit = [&](int index, DWORD bit, bool on) {
    const LONG old = GetWindowLongW(hwnd, index);
    const LONG now = on ? (old | static_cast<LONG>(bit)) : (old & ~static_cast<LONG>(bit));
    if (now == old) return false;
    SetWindowLongW(hwnd, index, now);
    return true;
  };
  switch (id) {
    case DISPID_APPEARANCE:
      if (hwnd && setStyleBit(GWL_EXSTYLE, WS_EX_CLIENTEDGE, BxVariantLong(value) != 0)) {
        frameChanged();
        Invalidate(TRUE);
      }
      return S_OK;
    case DISPID_CAPTION:
    case DISPID_TEXT: {
      const CString text = BxVariantText(value);
      if (text.str() != stock_.Caption().str()) {
        if (hwnd) SetWindowTextW(hwnd, text);
        stock_.SetCaption(text);
        if (hwnd) Invalidate(TRUE);
      }
      return S_OK;
    }
    case DISPID_ENABLED:
      SetStockEnabled(BxVariantLong(value) != 0);
      return S_OK;
    case DISPID_FORECOLOR: {
      const auto color = static_cast<COLORREF>(BxVariantLong(value));
      if (color != stock_.ForeColor()) {
        stock_.SetForeColor(color);
        if (hwnd) Invalidate(TRUE);
      }
      return S_OK;
    }
    case DISPID_BORDERSTYLE:
      if (hwnd && setStyleBit(GWL_STYLE, WS_BORDER, BxVariantLong(value) != 0)) {
        frameChanged();
        Invalidate(TRUE);
      }
      return S_OK;
    case DISPID_BACKCOLOR: {
      const auto color = static_cast<COLORREF>(BxVariantLong(value));
      if (color != stock_.BackColor()) {
        stock_.SetBackColor(color);
        if (hwnd) Invalidate(TRUE);
      }
      return S_OK;
    }
    default:
      return E_INVALIDARG;
  }
}

// Asks the control first, so its own number hides a stock one. With a null value or VT_EMPTY the
// caller learns only whether the property exists; a failed conversion raises, and is turned into
// its HRESULT.
HRESULT CBxBuiltInCtrl::OnGetProperty(DISPID id, VARTYPE type, void* value) {
  VARIANT answer;
  VariantInit(&answer);
  HRESULT hr = GetOwnProperty(id, &answer);
  if (hr == DISP_E_MEMBERNOTFOUND) hr = GetStockProperty(id, &answer);
  if (SUCCEEDED(hr) && value && type != VT_EMPTY) {
    try {
      AfxStoreDispatchResult(answer, type, value);
    } catch (CException* e) {
      hr = COleException::Process(e);
      e->Delete();
    }
  }
  VariantClear(&answer);
  return hr;
}

HRESULT CBxBuiltInCtrl::OnSetProperty(DISPID id, VARTYPE type, va_list args) {
  // The argument reader wants a string of type codes, so the single type becomes one code and a
  // terminator. Exactly one argument is then read, which front() below relies on; value refers
  // into arguments, which must outlive both puts.
  const char info[2] = {AfxPropertyParamCode(type), 0};
  COleCallArguments arguments;
  try {
    arguments.Read(info, args);
  } catch (CException* e) {
    const HRESULT hr = COleException::Process(e);
    e->Delete();
    return hr;
  }
  const VARIANT& value = arguments.InOrder().front();
  HRESULT hr = PutOwnProperty(id, value);
  if (hr == DISP_E_MEMBERNOTFOUND) hr = PutStockProperty(id, value);
  return hr;
}

// Offers the call to the control's own methods, then to the stock methods, then treats it as a
// property read or write. The flags are compared whole, so a combined DISPATCH_METHOD and
// DISPATCH_PROPERTYGET (1 + 2 = 3) is refused unless the control's own method took it.
HRESULT CBxBuiltInCtrl::OnInvoke(DISPID id, WORD flags, VARTYPE resultType, void* result,
                                 const char* paramInfo, va_list args) {
  COleCallArguments arguments;
  try {
    arguments.Read(paramInfo, args);
  } catch (CException* e) {
    const HRESULT hr = COleException::Process(e);
    e->Delete();
    return hr;
  }
  const std::vector<VARIANT>& given = arguments.InOrder();
  VARIANT answer;
  VariantInit(&answer);
  HRESULT hr = CallOwnMethod(id, flags, given, &answer);
  if (hr == DISP_E_MEMBERNOTFOUND) {
    if (flags == DISPATCH_METHOD && id == DISPID_DOCLICK) {
      // The Click handler may delete this control; what follows on this path uses locals only, and
      // must stay that way.
      stock_.FireEvent(DISPID_CLICK, PTS_NONE);
      hr = S_OK;
    } else if (flags == DISPATCH_METHOD && id == DISPID_REFRESH) {
      if (GetSafeHwnd()) Invalidate(TRUE);
      hr = S_OK;
    } else if (flags == DISPATCH_PROPERTYGET && given.empty()) {
      // Reached only without arguments, and the write below only with exactly one, so properties
      // with an index have to be handled in CallOwnMethod.
      hr = GetOwnProperty(id, &answer);
      if (hr == DISP_E_MEMBERNOTFOUND) hr = GetStockProperty(id, &answer);
    } else if (flags == DISPATCH_PROPERTYPUT && given.size() == 1) {
      hr = PutOwnProperty(id, given[0]);
      if (hr == DISP_E_MEMBERNOTFOUND) hr = PutStockProperty(id, given[0]);
    } else {
      hr = E_INVALIDARG;
    }
  }
  if (SUCCEEDED(hr) && result && resultType != VT_EMPTY) {
    try {
      AfxStoreDispatchResult(answer, resultType, result);
    } catch (CException* e) {
      hr = COleException::Process(e);
      e->Delete();
    }
  }
  VariantClear(&answer);
  return hr;
}
