// The numeric value edit. Its value is an integer in units of 10^-Digit;
// the control remembers how many decimal places the stored value was set
// with (its scale, -1 when unknown), so that a value set before "Digit"
// grew reads as the same quantity afterwards (5 at 0 places reads 500 at
// 2). The allowed range is "Min" to "Max", or -|Max| to |Max| while
// "OffsetInput" is set; "Figure" bounds the digits of "Min" and "Max".
#pragma once

#include <string>

#include "ControlNumbers.h"
#include "SpinButton.h"
#include "ValueEditAccessible.h"

// The numbers dialogs use: the upper and lower limit, the value, the digit
// count and the decimals (the limits and the value scaled by the
// decimals); event 1 reports a changed value.
inline constexpr DISPID kValueEditUpper = 1;
inline constexpr DISPID kValueEditLower = 2;
inline constexpr DISPID kValueEditValue = 5;
inline constexpr DISPID kValueEditDigits = 24;
inline constexpr DISPID kValueEditDecimals = 25;
inline constexpr DISPID kValueEditChanged = 1;

class BWEditValue10 : public CBxNumberedCtrl<BWEditValue10> {
 public:
  static std::span<const Entry> Numbers();

  void DoPropExchange(CPropExchange* px) override;
  // The value as read: the stored value scaled to "Digit" places and
  // clamped to the allowed range.
  LONG Value() const;
  LONG CurrentStep() const { return currentStep_; }
  // The value as the field shows it: the sign ("-" or "+"), the digits of
  // the stored value with the zeros that lead to its decimal places, and
  // the point before the places given so far (12.34 for 1234 at 2 places;
  // 0.05 for 5; "12." for 12 given with a point and no places yet).
  std::u16string FormattedText() const;
  // WM_GETTEXT (the formatted value, at most wParam - 1 characters and a
  // 0; answers the characters copied plus one, 0 for wParam 0) and
  // WM_GETTEXTLENGTH.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Attaching to a window that already exists: the window is left without
  // an input method and the spin buttons follow its WS_DISABLED style.
  BOOL SubclassWindow(HWND hwnd) override;
  // Paints the field: a sunken two-ring border on the window colour (the
  // button face while disabled), the spin buttons while "SpinButton" is on
  // and the formatted value right-aligned in the text area, which ends 2
  // pixels left of the client's right edge, or of the spin buttons' place;
  // with the focus, a block caret over the last character.
  void Paint(HDC dc);
  // The text area alone: background, the formatted value and the caret.
  void PaintText(HDC dc);
  CBxSpinButton& Spin() { return spin_; }
  WORD Flags() const { return flags_; }
  // The spin buttons' rectangle in the client area; empty while
  // "SpinButton" is off.
  RECT SpinRect() const;
  CBxAccessible& Accessible() override { return accessible_; }
  // A value written by an accessibility client: the entry is cleared and,
  // when the text reads as a number other than 0, its digits, signs and
  // point are typed as keys; the dialog hears of a changed value or sign.
  void TypeText(std::u16string_view text);

 private:
  HRESULT GetValue(VARIANT* value);
  HRESULT PutValue(const VARIANT& value);
  HRESULT GetMax(VARIANT* value);
  HRESULT PutMax(const VARIANT& value);
  HRESULT GetMin(VARIANT* value);
  HRESULT PutMin(const VARIANT& value);
  HRESULT GetSpinButton(VARIANT* value);
  HRESULT PutSpinButton(const VARIANT& value);
  HRESULT GetStep(VARIANT* value);
  HRESULT PutStep(const VARIANT& value);
  HRESULT GetAutoStepChange(VARIANT* value);
  HRESULT PutAutoStepChange(const VARIANT& value);
  HRESULT GetChangeEventDeter(VARIANT* value);
  HRESULT PutChangeEventDeter(const VARIANT& value);
  HRESULT GetSign(VARIANT* value);
  HRESULT GetOffsetInput(VARIANT* value);
  HRESULT PutOffsetInput(const VARIANT& value);
  HRESULT GetFigure(VARIANT* value);
  HRESULT PutFigure(const VARIANT& value);
  HRESULT GetDigit(VARIANT* value);
  HRESULT PutDigit(const VARIANT& value);

  LONG Low() const;
  LONG High() const;
  void Repaint();
  // Draws the text area at once through a client device context, as each
  // key and spin step does.
  void RedrawText();

  // Typing. Keys answer TRUE when they were entry keys.
  bool OnKey(UINT key);
  void ClearEntry();
  void StartTyping();
  void TypeDigit(int digit);
  // Multiplies by 10 for each decimal not yet typed.
  void CompleteDecimals();
  void UpdateCapacity();
  void OnFocusLost();
  // A report of the spin part; the value steps within its range.
  void OnSpin(WORD code);
  void Step(LONG lo, LONG hi, int direction);
  void NotifyChange();
  void TakeFocus();

  BOOL ambient_ = TRUE;
  BOOL autoStepChange_ = FALSE;
  BOOL changeEventDeter_ = FALSE;
  BOOL offsetInput_ = FALSE;
  LONG figure_ = 8;
  LONG digit_ = 0;
  LONG value_ = 0;
  LONG min_ = 0;
  LONG max_ = 10000;
  LONG step_ = 1;
  short sign_ = 0;
  BOOL spinButton_ = TRUE;
  LONG scale_ = -1;
  LONG currentStep_ = 1;
  // Entry state bits: 0x01 focused, 0x02 explicit "+", 0x04 the spin
  // changed the value this press, 0x08 the press is repeating, 0x10
  // typing under way, 0x20 a spin limit was reached, 0x40 digits full.
  WORD flags_ = 0;
  CBxSpinButton spin_;
  CBxEditValueAccessible accessible_{*this};
};
