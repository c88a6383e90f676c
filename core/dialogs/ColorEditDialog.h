// Dialog 31015 ("ｶﾗｰ編集"): the user chooses a colour by hue, saturation
// and value on the plane (BWColorEdit10) and the bar (BWColorBar10), or by
// typing hue, saturation, value, red, green or blue into the value edits;
// every change shows at once in the other controls and in the sample.
//
// A typed number is brought into range first: a negative one is negated,
// then it is divided by 10 until it is below its limit (360 for hue, 256
// for the others): 500 typed as hue reads 50.
#pragma once

#include <cstdint>

#include "../controls/ColorControls.h"
#include "../framework/AliasWnd.h"
#include "../framework/BxDialog.h"

namespace core {

inline constexpr uint32_t kColorEditDialogId = 31015;

// The colour sample: a plain child window that paints its client area
// white, a black frame inset by a sixteenth of its width on every side and
// its colour inside the frame.
class CColorSampleWnd {
 public:
  static constexpr UINT kId = 1214;
  static constexpr char16_t kText[] = u"ColorSampleCtrl";

  CColorSampleWnd() = default;
  ~CColorSampleWnd();
  CColorSampleWnd(const CColorSampleWnd&) = delete;
  CColorSampleWnd& operator=(const CColorSampleWnd&) = delete;

  BOOL Create(HWND parent, const RECT& rect);
  HWND Handle() const { return hwnd_; }
  COLORREF Color() const { return color_; }
  // Takes the colour and repaints at once.
  void SetColor(COLORREF color);

 private:
  static LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void Paint(HDC dc) const;

  HWND hwnd_ = nullptr;
  COLORREF color_ = 0;
};

class CColorEditDialog : public CBxDialog {
  DECLARE_EVENTSINK_MAP()

 public:
  static constexpr UINT kPlaneId = 1216;
  static constexpr UINT kBarId = 1215;
  static constexpr UINT kHueId = 1208;
  static constexpr UINT kSaturationId = 1209;
  static constexpr UINT kValueId = 1210;
  static constexpr UINT kRedId = 1211;
  static constexpr UINT kGreenId = 1212;
  static constexpr UINT kBlueId = 1213;

  explicit CColorEditDialog(CWnd* parent = nullptr) : CBxDialog(kColorEditDialogId, parent) {}

  // In: the colour to edit; out, after OK: the chosen colour (COLORREF).
  COLORREF color = 0;

  const CColorSampleWnd& Sample() const { return sample_; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

  BOOL OnHsvEdited(DISPPARAMS* params);
  BOOL OnRgbEdited(DISPPARAMS* params);
  BOOL OnPlaneChanged(DISPPARAMS* params);
  BOOL OnBarChanged(DISPPARAMS* params);

 private:
  LONG EditValue(UINT id);
  void ShowValue(UINT id, LONG value);
  void ShowHsvEdits(const HsvColor& hsv);
  void ShowRgb(COLORREF colour);
  // Gives hue, saturation and value to the plane or the bar (which is then
  // redrawn); each reports what changed.
  void GiveHsv(CBxAliasWnd& control, const HsvColor& hsv);

  CBxAliasWnd plane_;
  CBxAliasWnd bar_;
  CColorSampleWnd sample_;
  // Set while the red, green and blue edits are being applied: the bar's
  // report of the conversion back then leaves them as typed.
  bool applyingRgb_ = false;
};

}  // namespace core
