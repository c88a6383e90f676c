// CGaijiConverterDialog: "外字ｺﾝﾊﾞｰﾀ" (template 31002). Converts a file of the
// maker's external characters into a TrueType font through the outside
// converter control (4022, hidden): full-width characters into an
// end-user-defined-character font (".TTE" with its ".TTF" and ".EUF"
// companions), half-width ones into an ordinary font (".TTF").
//
// "ｺﾝﾊﾞｰﾄ(&C)" checks the typed names first (GaijiNames.h): both files are
// normalised and written back, a missing face name is derived from the
// source file and confirmed, the source must exist, the output's folder
// too, and files the conversion would overwrite are confirmed. Each refusal
// shows its message (full-width and half-width have their own) and puts
// the focus on the field at fault. The progress bar follows the control's
// progress events by the control's step, never beyond its total.
//
// Full-width also offers the two registrations (dialogs 31003 and 31004);
// half-width disables their buttons.
#pragma once

#include <memory>
#include <string>

#include "../framework/BxDialog.h"

class CxbwGijCVCtrlWrap;

class CGaijiConverterDialog : public CBxDialog {
  DECLARE_DYNAMIC(CGaijiConverterDialog)

 public:
  static constexpr UINT kTemplateId = 31002;
  static constexpr UINT kFullWidthId = 4001;
  static constexpr UINT kHalfWidthId = 4002;
  static constexpr UINT kDotSizeId = 4003;
  static constexpr UINT kSourceId = 4004;
  static constexpr UINT kSourcePickId = 4005;
  static constexpr UINT kOutputId = 4006;
  static constexpr UINT kOutputPickId = 4007;
  static constexpr UINT kFaceNameId = 4008;
  static constexpr UINT kConvertId = 4009;
  static constexpr UINT kStandardRegistrationId = 4010;
  static constexpr UINT kExtendedRegistrationId = 4011;
  static constexpr UINT kProgressId = 4012;
  static constexpr UINT kConverterId = 4022;
  static constexpr UINT kSourceLabelId = 4023;
  static constexpr UINT kOutputLabelId = 4024;
  static constexpr UINT kEndId = 4026;
  // The face-name prefix of full-width fonts and the labels of the two
  // kinds (full-width source, output; half-width source, output).
  static constexpr UINT kFacePrefixString = 65312;
  static constexpr UINT kFullWidthSourceLabel = 65313;
  static constexpr UINT kFullWidthOutputLabel = 65314;
  static constexpr UINT kHalfWidthSourceLabel = 65315;
  static constexpr UINT kHalfWidthOutputLabel = 65316;
  // Messages, full-width first; the half-width one is the next number.
  static constexpr uint32_t kNoSource = 0x04010288;
  static constexpr uint32_t kNoOutput = 0x0401028A;
  static constexpr uint32_t kSourceMissing = 0x0401028C;
  static constexpr uint32_t kFolderMissing = 0x0401028E;
  static constexpr uint32_t kOutputExists = 0x04010290;
  static constexpr uint32_t kConfirmFaceName = 0x04010292;
  static constexpr uint32_t kConvertFailed = 0x04010293;
  static constexpr uint32_t kConverted = 0x04010295;

  explicit CGaijiConverterDialog(CWnd* parent = nullptr);
  ~CGaijiConverterDialog() override;

  bool HalfWidth();

 protected:
  BOOL OnInitDialog() override;
  void OnKind();
  void OnPickSource();
  void OnPickOutput();
  void OnConvert();
  void OnStandardRegistration();
  void OnExtendedRegistration();
  void OnEnd();
  BOOL OnProgress(DISPPARAMS* params);
  DECLARE_MESSAGE_MAP()
  DECLARE_EVENTSINK_MAP()

 private:
  // The message of the pair that fits the chosen kind.
  uint32_t ForKind(uint32_t fullWidthMessage);
  std::u16string Text(UINT id);
  void SetText(UINT id, const std::u16string& text);
  void SetLabel(UINT id, const std::u16string& text);
  // Focuses the field, with its whole text selected when select is on.
  void FocusField(UINT id, bool select);
  LRESULT SendTo(UINT id, UINT message, WPARAM wParam, LPARAM lParam);

  std::unique_ptr<CxbwGijCVCtrlWrap> control_;
};
