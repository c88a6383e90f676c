/*
 * Keeps a decimal number as a whole count (value_) together with the places given so far (scale_),
 * and lets the user type it or step it with a spin part drawn inside the field. WindowProc routes
 * keys to OnKey and spin reports to OnSpin; both change the shared value, sign and flags, and the
 * text is redrawn at once through PaintText. A typed number may stand outside the limits until the
 * focus leaves, when OnFocusLost fills up the places and clamps it; Value() gives that completed,
 * clamped reading at any moment. Code that changes value_ must keep scale_ and sign_ in step with
 * it.
 */
#include "BWEditValue10.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "win/Caret.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "win/Image.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"
#include "win/WinEvents.h"
#include "zemalib/Zema.h"

namespace {

// The keypad keys of the entry.
constexpr UINT kKeyNumpad0 = 0x60;
constexpr UINT kKeyNumpad9 = 0x69;
constexpr UINT kKeyAdd = 0x6B;
constexpr UINT kKeySubtract = 0x6D;
constexpr UINT kKeyDecimal = 0x6E;

constexpr WORD kFocused = 0x01;
// Set by a typed plus in offset input. It outlives a step through zero, so +1 stepped down to -1
// and up again gets its plus back.
constexpr WORD kExplicitPlus = 0x02;
// Stays set until the spin part reports the end of the press and keeps the arrow cursor meanwhile,
// even when the mouse leaves the spin rectangle.
constexpr WORD kSpinChanged = 0x04;
constexpr WORD kSpinRepeating = 0x08;
// An entry is under way. Gaining the focus clears it, so the next digit replaces the shown number
// instead of extending it.
constexpr WORD kTyping = 0x10;
// Stops a held button at the end of the range; only a new press can wrap round to the other end.
constexpr WORD kSpinAtLimit = 0x20;
// The entry holds figure_ digits, so the next digit starts a new one.
constexpr WORD kDigitsFull = 0x40;

LONG ClampToLong(long long value) {
  return static_cast<LONG>(std::clamp<long long>(value, std::numeric_limits<LONG>::min(),
                                                 std::numeric_limits<LONG>::max()));
}

// Digits of the absolute value, at least 1.
LONG DigitsOf(LONG value) {
  // Widened first, because the absolute value of the smallest LONG does not fit a LONG.
  long long rest = std::llabs(static_cast<long long>(value));
  LONG digits = 1;
  while (rest >= 10) {
    rest /= 10;
    ++digits;
  }
  return digits;
}

}  // namespace

// Ids 0 and 5 reach the same value. Id 22, the sign, lists a getter only: it follows from typing,
// stepping or a value put.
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
    // A loaded value counts as fully entered: with two places, 150 reads 1.50 and not as an
    // unfinished 150.
    scale_ = digit_;
    currentStep_ = step_;
  }
}

// Offset input takes its range from max_ alone, symmetrical about zero: a max_ of 50 gives -50 to
// 50, whatever min_ holds.
LONG BWEditValue10::Low() const { return offsetInput_ ? -std::labs(max_) : min_; }

LONG BWEditValue10::High() const { return offsetInput_ ? std::labs(max_) : max_; }

// Reads the number at digit_ places without changing the entry. With digit_ 2, a typed "1.5" is
// stored as 15 at scale_ 1 and reads 150; a typed "7" has scale_ -1, counts as 0 places and reads
// 700.
LONG BWEditValue10::Value() const {
  long long value = value_;
  for (LONG places = digit_ - (scale_ < 0 ? 0 : scale_); places > 0; --places) {
    value *= 10;
    if (value > std::numeric_limits<LONG>::max() || value < std::numeric_limits<LONG>::min()) {
      // A product past the LONG range may stop here, because it is already beyond any limit and
      // the clamp below settles it.
      break;
    }
  }
  if (value < Low()) return Low();
  if (value > High()) return High();
  return static_cast<LONG>(value);
}

// Builds the text from the stored number and the places typed so far, so an unfinished entry
// appears just as it was keyed: "1." and "1.5" stay distinct from "1.50".
std::u16string BWEditValue10::FormattedText() const {
  std::u16string text;
  if (sign_ == 2) text += u'+';
  if (sign_ == 1) text += u'-';
  // The places given so far: -1 for none (no point), else the decimals.
  const LONG typed = scale_;
  // A completed zero is shown as a plain "0", without decimals. A zero still being typed goes on
  // below and keeps its point, as in "0." or "0.0".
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
    // Pads so that one digit stands before the point: 5 at two places has one digit, gets 2 - 1 +
    // 1 = 2 zeros and becomes "005", then "0.05".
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
  // The spin part sees every message first.
  LRESULT spinResult = 0;
  if (spin_.HandleMessage(message, wParam, lParam, &spinResult)) return spinResult;
  HWND hwnd = GetSafeHwnd();
  switch (message) {
    case WM_CREATE: {
      const LRESULT created = CBxNumberedCtrl::WindowProc(message, wParam, lParam);
      if (created == -1) return -1;
      ZemaAssociate(hwnd, nullptr);
      spin_.SetEnabled(!(GetWindowLongW(hwnd, GWL_STYLE) & WS_DISABLED));
      return created;
    }
    case WM_GETTEXT: {
      if (wParam == 0) return 0;
      const std::u16string text = FormattedText();
      const size_t copied = std::min<size_t>(text.size(), static_cast<size_t>(wParam) - 1);
      if (auto* out = reinterpret_cast<char16_t*>(lParam)) {
        text.copy(out, copied);
        out[copied] = 0;
      }
      return static_cast<LRESULT>(copied + 1);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(FormattedText().size());
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      if (HDC dc = ::BeginPaint(hwnd, &paint)) {
        Paint(dc);
        ::EndPaint(hwnd, &paint);
      }
      return 0;
    }
    case WM_KEYDOWN: {
      const LONG before = value_;
      OnKey(static_cast<UINT>(wParam));
      const LRESULT result = CBxNumberedCtrl::WindowProc(message, wParam, lParam);
      // OnKey fires no event itself, so the comparison here reports a key once. A key that changes
      // only the sign of zero or adds the point leaves value_ alone and is not reported.
      if (value_ != before) NotifyChange();
      return result;
    }
    case WM_SETFOCUS: {
      const LRESULT result = CBxNumberedCtrl::WindowProc(message, wParam, lParam);
      // Dropping kTyping makes the first key after the focus arrives begin a new entry.
      flags_ = static_cast<WORD>((flags_ | kFocused) & ~kTyping);
      Repaint();
      return result;
    }
    case WM_KILLFOCUS:
      OnFocusLost();
      break;
    case WM_SETCURSOR:
      if (reinterpret_cast<HWND>(wParam) == hwnd && hwnd) {
        POINT at{};
        ::GetCursorPos(&at);
        ::ScreenToClient(hwnd, &at);
        const RECT spin = SpinRect();
        const bool overSpin =
            at.x >= spin.left && at.x < spin.right && at.y >= spin.top && at.y < spin.bottom;
        ::SetCursor(
            ::LoadCursorW(nullptr, (flags_ & kSpinChanged) || overSpin ? IDC_ARROW : IDC_IBEAM));
        return TRUE;
      }
      break;
    case WM_LBUTTONDOWN:
      TakeFocus();
      break;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS;
    case WM_COMMAND:
      // The spin part reports with id 0.
      if (LOWORD(wParam) == 0 && lParam == 0) {
        OnSpin(HIWORD(wParam));
        return 0;
      }
      break;
    case WM_NCDESTROY:
      spin_.DisconnectAccessible();
      break;
    case WM_ENABLE:
      spin_.SetEnabled(wParam != 0);
      if (hwnd) Invalidate(TRUE);
      break;
    default:
      break;
  }
  return CBxNumberedCtrl::WindowProc(message, wParam, lParam);
}

// A window that already exists has had its WM_CREATE, so the set-up done there is repeated here.
BOOL BWEditValue10::SubclassWindow(HWND hwnd) {
  ZemaAssociate(hwnd, nullptr);
  spin_.SetEnabled(!(GetWindowLongW(hwnd, GWL_STYLE) & WS_DISABLED));
  return CBxNumberedCtrl::SubclassWindow(hwnd);
}

void BWEditValue10::NotifyChange() {
  // The handle is taken before the event, since a handler may destroy the window; IsWindow then
  // decides whether the accessibility event still goes out.
  HWND hwnd = GetSafeHwnd();
  StockPart().FireEvent(1, PTS_NONE);
  if (hwnd && ::IsWindow(hwnd)) BxRaiseControlEvent(EVENT_OBJECT_VALUECHANGE, hwnd, 1);
}

// Enters a text by replaying its characters as keys, so the rules of OnKey apply: "-5" gives 5
// when the minimum is 0 without offset input. A text that strtod reads as zero or not at all
// leaves the entry cleared. One event at most is fired, after the last character.
void BWEditValue10::TypeText(std::u16string_view text) {
  const LONG before = value_;
  const short signBefore = sign_;
  ClearEntry();
  std::string ascii;
  // A character outside ASCII becomes a blank, which ends the number for strtod and is skipped by
  // the replay.
  for (const char16_t c : text) ascii += c < 0x80 ? static_cast<char>(c) : ' ';
  const double number = std::strtod(ascii.c_str(), nullptr);
  if (number != 0 && std::isfinite(number)) {
    for (const char c : ascii) {
      if (c >= '0' && c <= '9') {
        OnKey(static_cast<UINT>(c));
      } else if (c == '+') {
        OnKey(kKeyAdd);
      } else if (c == '-') {
        OnKey(kKeySubtract);
      } else if (c == '.') {
        OnKey(kKeyDecimal);
      }
    }
  }
  if (value_ != before || sign_ != signBefore) NotifyChange();
}

void BWEditValue10::TakeFocus() {
  HWND hwnd = GetSafeHwnd();
  if (hwnd && ::GetFocus() != hwnd && ::IsWindowEnabled(hwnd)) ::SetFocus(hwnd);
}

// Typing.

void BWEditValue10::ClearEntry() {
  // -1 means that no point was typed yet, while 0 means a point without decimals. kTyping is left
  // as it is, so a cleared entry can go on taking digits.
  scale_ = -1;
  flags_ = static_cast<WORD>(flags_ & ~(kExplicitPlus | kDigitsFull));
  value_ = 0;
  sign_ = 0;
  RedrawText();
}

void BWEditValue10::StartTyping() {
  if (flags_ & kTyping) return;
  ClearEntry();
  flags_ |= kTyping;
}

// Appends a digit, or starts afresh when the entry has no room for it. With figure_ 8 and digit_ 2
// the whole part holds 6 digits, and a seventh before the point begins a new number; so does a
// third decimal, where 1.25 followed by 7 becomes 7.
void BWEditValue10::TypeDigit(int digit) {
  if (!(flags_ & kTyping) || (flags_ & kDigitsFull)) {
    ClearEntry();
    flags_ = static_cast<WORD>((flags_ | kTyping) & ~kDigitsFull);
  }
  if (digit_ > 0) {
    if (scale_ < 0 && value_ != 0 && DigitsOf(value_) >= figure_ - digit_) ClearEntry();
    if (scale_ >= 0 && scale_ < digit_) {
      ++scale_;
    } else if (scale_ >= digit_) {
      ClearEntry();
    }
  }
  // A negative number grows away from zero: -12 followed by 3 gives -120 - 3 = -123. The sign is
  // read after the checks above, because clearing the entry also resets it.
  value_ = ClampToLong(static_cast<long long>(value_) * 10 + (sign_ == 1 ? -digit : digit));
}

void BWEditValue10::UpdateCapacity() {
  if (value_ != 0 && DigitsOf(value_) >= figure_) flags_ |= kDigitsFull;
}

// Returns true for each key that belongs to the entry, even when it is refused, such as a minus
// where no negative number is allowed. The limits are not checked here.
bool BWEditValue10::OnKey(UINT key) {
  const auto scanned = static_cast<SHORT>(key);
  // VkKeyScanA puts the shift state in its high byte, while a key message carries the bare key
  // code, so a character that needs Shift on the current layout does not match.
  if (key == kKeySubtract || scanned == VkKeyScanA('-')) {
    if (!offsetInput_ && min_ >= 0) return true;
    StartTyping();
    // The minus toggles: it turns 5 into -5 and back. On an empty entry it shows "-0", and a
    // following 5 makes -5 because TypeDigit goes by sign_.
    sign_ = sign_ == 1 ? 0 : 1;
    flags_ = static_cast<WORD>(flags_ & ~kExplicitPlus);
    value_ = -value_;
  } else if (key == kKeyAdd || scanned == VkKeyScanA(';')) {
    StartTyping();
    if (sign_ == 2) {
      sign_ = 0;
      flags_ = static_cast<WORD>(flags_ & ~kExplicitPlus);
    } else if (offsetInput_) {
      if (sign_ == 1) value_ = -value_;
      sign_ = 2;
      flags_ |= kExplicitPlus;
    }
  } else if (key == kKeyDecimal || scanned == VkKeyScanA('.')) {
    if (digit_ == 0) return true;
    StartTyping();
    // A second point changes nothing, as scale_ is no longer negative.
    if (scale_ < 0) scale_ = 0;
  } else if (key == VK_BACK || key == VK_HOME || key == VK_DELETE) {
    // All three keys drop the whole entry; there is no deletion of single digits.
    ClearEntry();
  } else if (key >= '0' && key <= '9') {
    TypeDigit(static_cast<int>(key - '0'));
  } else if (key >= kKeyNumpad0 && key <= kKeyNumpad9) {
    TypeDigit(static_cast<int>(key - kKeyNumpad0));
  } else {
    return false;
  }
  UpdateCapacity();
  RedrawText();
  return true;
}

// Fills the missing places with zeros: at digit_ 2, 15 with one decimal becomes 150, and 7 without
// a point becomes 700. The up to eight places PutDigit allows fit the long long product, which is
// cut to a LONG only at the end.
void BWEditValue10::CompleteDecimals() {
  long long value = value_;
  for (LONG places = digit_ - std::max<LONG>(scale_, 0); places > 0; --places) value *= 10;
  value_ = ClampToLong(value);
  scale_ = digit_;
}

void BWEditValue10::OnFocusLost() {
  HWND hwnd = GetSafeHwnd();
  if (hwnd && BwGetCaretWindow() == hwnd) ::DestroyCaret();
  const LONG before = Value();
  CompleteDecimals();
  // Here the limits take hold of the entry itself: 20000 typed against a maximum of 10000 was
  // shown as typed until now and becomes 10000.
  value_ = std::clamp(value_, Low(), High());
  // Removes a sign left on zero, so "-0" turns into "0".
  if (value_ == 0) sign_ = 0;
  // Cleared before the redraw, since PaintText would otherwise consider drawing the caret block
  // again.
  flags_ = static_cast<WORD>(flags_ & ~kFocused);
  RedrawText();
  // The value as the dialog reads it: a completion alone changes nothing.
  if (value_ != before) NotifyChange();
}

// Spin stepping.

void BWEditValue10::OnSpin(WORD code) {
  if (code != kSpinCodeUp && code != kSpinCodeDown && code != kSpinCodeEnd) return;
  const LONG before = value_;
  if (code == kSpinCodeEnd) {
    flags_ = static_cast<WORD>(flags_ & ~(kSpinChanged | kSpinRepeating | kSpinAtLimit));
    currentStep_ = step_;
    if (changeEventDeter_) NotifyChange();
    return;
  }
  // Steps count in units of the last place, so the missing decimals must be filled first.
  CompleteDecimals();
  if (flags_ & kSpinAtLimit) {
    if (!changeEventDeter_ && value_ != before) NotifyChange();
    return;
  }
  LONG lo = min_;
  LONG hi = max_;
  if (offsetInput_) {
    if (max_ > 0) {
      // An offset entry without a sign runs from 1 to max_; one with a sign runs through zero from
      // -max_ to max_.
      lo = sign_ == 0 ? 1 : -max_;
      hi = max_;
    } else {
      lo = max_;
      hi = -max_;
    }
  }
  if (code == kSpinCodeUp) {
    Step(lo, hi, 1);
    TakeFocus();
    flags_ |= kSpinChanged;
  } else {
    Step(lo, hi, -1);
  }
  sign_ = value_ < 0 ? 1 : (flags_ & kExplicitPlus) ? 2 : 0;
  RedrawText();
  // A held button waits 500 ms before repeating, then steps every 50 ms,
  // pausing 500 ms at each multiple of 10 (of 100 once the automatic step
  // of 10 has taken over).
  UINT interval = 500;
  // With a step of 1 and the automatic change on, a press at 13 goes to 20 and sets the step to
  // 10. After 500 ms come 30, 40 and so on every 50 ms, with a longer pause at 100. Without the
  // automatic change, 13 goes to 14, waits, runs on to 20 and pauses there.
  if (!(flags_ & kSpinRepeating)) {
    flags_ |= kSpinRepeating;
    if (value_ % 10 == 0 && autoStepChange_ && currentStep_ == 1) currentStep_ = 10;
  } else if (value_ % 10 != 0) {
    interval = 50;
  } else if (autoStepChange_ && currentStep_ == 1) {
    currentStep_ = 10;
  } else if (autoStepChange_ && currentStep_ == 10 && step_ == 1 && value_ % 100 != 0) {
    interval = 50;
  }
  spin_.SetInterval(interval);
  if (!changeEventDeter_ && value_ != before) NotifyChange();
}

// Moves value_ once within lo and hi. Reaching an end from inside sets kSpinAtLimit, which makes
// OnSpin ignore the repeats; a new press at the end wraps. With a range of 0 to 100, holding up
// from 98 stops at 100, and the next press gives 0.
void BWEditValue10::Step(LONG lo, LONG hi, int direction) {
  TakeFocus();
  if (scale_ < 0) scale_ = digit_;
  if (lo == hi) {
    value_ = lo;
    flags_ |= kSpinAtLimit | kSpinChanged;
    return;
  }
  const LONG step = currentStep_;
  if (!(flags_ & kSpinRepeating) && autoStepChange_) {
    // The first step goes to the next multiple of 10 in its direction.
    const bool upward = (direction > 0) == (step >= 0);
    // Moves down off an exact multiple first: 20 becomes 19 and rounds to 10, whereas 13 needs no
    // such shift and also gives 10. Upward, both 13 and 20 pass to the next ten, 20 and 30.
    const LONG from = !upward && value_ % 10 == 0 ? value_ - 1 : value_;
    const long long target = upward ? (static_cast<long long>(value_) / 10 + 1) * 10
                                    : (static_cast<long long>(from) / 10) * 10;
    const long long clamped = std::clamp<long long>(target, min_, max_);
    // A cut target ends the run: with a maximum of 25, a press at 23 aims at 30, lands on 25 and
    // stays there while the button is held.
    if (clamped != target) flags_ |= kSpinAtLimit;
    value_ = static_cast<LONG>(clamped);
    return;
  }
  const long long next = static_cast<long long>(value_) + static_cast<long long>(direction) * step;
  const bool movingUp = static_cast<long long>(direction) * step > 0;
  const bool inside = movingUp ? lo <= value_ && value_ < hi : lo < value_ && value_ <= hi;
  // The test uses the old value, so a press that starts at the end itself is not flagged and can
  // wrap below.
  if (inside && (next <= lo || next >= hi)) flags_ |= kSpinAtLimit;
  if (!offsetInput_) {
    if (next < lo) {
      value_ = hi;
    } else if (next > hi) {
      value_ = lo;
    } else {
      value_ = static_cast<LONG>(next);
      flags_ |= kSpinChanged;
    }
    return;
  }
  const bool explicitPlus = (flags_ & kExplicitPlus) != 0;
  // False when the step lands on zero or crosses it, which only a signed offset may do freely.
  const bool sameSign = next * value_ > 0;
  LONG result = 0;
  bool stepped = true;
  if (direction > 0) {
    if (next < lo) {
      result = hi;
      stepped = false;
    } else if (next > hi) {
      // Past the top an offset starts again at 1, not at the negative end: with max_ 50, 50
      // stepped up gives 1.
      result = 1;
      stepped = false;
    } else if (sameSign || step > 0 || explicitPlus) {
      result = static_cast<LONG>(next);
    } else {
      result = hi;
      stepped = false;
    }
  } else if (sameSign) {
    stepped = next >= lo && next <= hi;
    result = next > hi ? lo : next < lo ? hi : static_cast<LONG>(next);
  } else if (step < 0 || explicitPlus) {
    result = static_cast<LONG>(next);
  } else {
    // An unsigned offset does not pass below 1; stepping down from 1 wraps to the maximum.
    result = hi;
    stepped = false;
  }
  value_ = result;
  if (stepped) flags_ |= kSpinChanged;
}

// A square at the right edge, or the full width when the field is too narrow for it. A frameless
// client area of 100 by 20 gives a = 17, b = 0 and the rectangle 82, 2, 99, 19. The result is
// empty when the button is hidden, which the painting code tests for.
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
    // The top and left strips stop one pixel short, so the corners where they meet the other two
    // take the bottom and right colour.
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
  // The part is placed anew at each paint; a part in the middle of a
  // press keeps it and only takes the rectangle.
  if (spin_.Host() == hwnd) {
    spin_.SetRect(spin);
  } else {
    spin_.Detach();
    spin_.Attach(hwnd, 0, 0, &spin, 50);
  }
  spin_.SetFaceColour(GetSysColor(COLOR_BTNFACE));
  spin_.SetArrowColour(GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  if (!IsRectEmpty(&spin)) spin_.Draw(dc, 3);
  // Restored before the text is drawn, because PaintText saves the state again and sets its own
  // narrower clip.
  RestoreDC(dc, saved);
  PaintText(dc);
}

// Draws the number right-aligned, with its background, and the caret block. It serves both
// WM_PAINT and RedrawText, so it must not rely on anything Paint has just drawn.
void BWEditValue10::PaintText(HDC dc) {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return;
  RECT c{};
  ::GetClientRect(hwnd, &c);
  const bool enabled = ::IsWindowEnabled(hwnd);
  const int back = enabled ? COLOR_WINDOW : COLOR_BTNFACE;
  const RECT spin = SpinRect();
  const int saved = SaveDC(dc);
  // Keeps clear of the spin part by the same margin that lies to its right: in a field 100 wide
  // with the part from 82 to 99, the text ends at 82 + 100 - 99 - 2 = 81.
  const LONG textRight = IsRectEmpty(&spin) ? c.right - 2 : spin.left + c.right - spin.right - 2;
  RECT text{c.left + 3, c.top + 3, std::max<LONG>(textRight, c.left + 3), c.bottom - 3};
  IntersectClipRect(dc, text.left, text.top, text.right, text.bottom);
  // The old text has to be wiped, since a shorter number covers less than the one before it.
  FillRect(dc, &text, GetSysColorBrush(back));
  auto font = reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0));
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  const std::u16string value = FormattedText();
  SIZE extent{};
  GetTextExtentPoint32W(dc, value.c_str(), static_cast<int>(value.size()), &extent);
  SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  SetBkColor(dc, GetSysColor(back));
  SetBkMode(dc, OPAQUE);
  const LONG top = c.top + ((c.bottom - c.top) - extent.cy) / 2 + 1;
  TextOutW(dc, text.right - extent.cx, top, value.c_str(), static_cast<int>(value.size()));
  // The block caret over the last character.
  if (BwGetCaretWindow() == hwnd) ::DestroyCaret();
  // The system caret is made anew at each drawing, as the width of the last character may have
  // changed.
  if ((flags_ & kFocused) && enabled && ::GetFocus() == hwnd && !value.empty()) {
    SIZE last{};
    GetTextExtentPoint32W(dc, value.c_str() + value.size() - 1, 1, &last);
    ::CreateCaret(hwnd, nullptr, last.cx, extent.cy);
    ::SetCaretPos(text.right - last.cx, top);
    ::ShowCaret(hwnd);
    // The window layer leaves the caret to its window: drawn inverted.
    const RECT block{text.right - last.cx, top, text.right, top + extent.cy};
    InvertRect(dc, &block);
  }
  if (oldFont) SelectObject(dc, oldFont);
  RestoreDC(dc, saved);
}

// Draws the text directly instead of invalidating, so a key or step shows at once and the border
// and spin part are left alone. Repaint invalidates the whole field.
void BWEditValue10::RedrawText() {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return;
  if (HDC dc = ::GetDC(hwnd)) {
    PaintText(dc);
    ::ReleaseDC(hwnd, dc);
  }
}

void BWEditValue10::Repaint() {
  if (GetSafeHwnd()) Invalidate(TRUE);
}

HRESULT BWEditValue10::GetValue(VARIANT* value) {
  *value = BxLongVariant(Value());
  return S_OK;
}

// Takes the number in units of the last place: 150 at two places shows 1.50. A number outside the
// limits is ignored yet still returns S_OK, and no change event is fired.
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

// The mirror case: to move both limits below the present minimum, set this one first.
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
  // A running press continues with the new step as well.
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

// The range seen by Value() changes at once, while min_ is kept and applies again when offset
// input is turned off.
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
  // Nine digits are the most that fit a LONG whatever their values.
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
  // Fewer places than figure_ leave at least one digit for the whole part.
  if (digit < 0 || digit > 8 || digit >= figure_ || digit == digit_) return S_OK;
  // Going from two places to one turns 1.50 into 15.0, as the stored 150 is kept. Going from two
  // to three leaves the text at 1.50, and Value() then reads 1500.
  digit_ = digit;
  // A value given at more places than there now are keeps its stored
  // number, which reads at the new places: the text shows it so, and
  // leaving the field has nothing to complete.
  if (scale_ > digit_) scale_ = digit_;
  // The shown text follows the new number of places.
  Repaint();
  return S_OK;
}
