// The dialogs that introduce the internet disk, the storage on the
// internet that buyers of the product get:
// - 403 "ｲﾝﾀｰﾈｯﾄﾃﾞｨｽｸ紹介" (CInternetDiskIntroDialog): what the disk is,
//   a toggle that keeps it from showing at the next start, and the ways
//   on: how to join an internet access service (dialog 405, from which
//   the sign-up program starts), the sign-up page, close.
// - 404 (CInternetDiskHintDialog): once the introduction is switched off,
//   where the help menu offers it again.
// - 405 "初めてｲﾝﾀｰﾈｯﾄを利用する" (CFirstInternetUseDialog): joining the
//   access service.
// 403 and 404 are drawn by hand: a tiled background picture (bitmap 774
// of the core) with its own palette, picture labels and buttons, and
// text lines painted in a fixed font.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kInternetDiskIntroDialogId = 403;
inline constexpr UINT kInternetDiskHintDialogId = 404;
inline constexpr UINT kFirstInternetUseDialogId = 405;
// The button that asks for the sign-up page, and the end code it gives.
inline constexpr INT_PTR kSignUpPageButton = 1004;

// The user is asked whether to join the access service now.
inline constexpr uint32_t kJoinQuestionMessage = 0x02031289;
// The sign-up program could not be started.
inline constexpr uint32_t kSignUpNotStartedMessage = 0x0203128A;

// The background picture and the pictures of the toggle of 403 while the
// introduction is off and on for the next start.
inline constexpr WORD kInternetDiskBackground = 774;
inline constexpr WORD kToggleOffPicture = 0x304;
inline constexpr WORD kToggleOnPicture = 0x305;
// The pictures of the labels and the faces of the buttons.
inline constexpr WORD kBannerPicture = 775;
inline constexpr WORD kLeftPicture = 776;
inline constexpr WORD kFirstUseFace = 777;
inline constexpr WORD kSignUpPageFace = 778;
inline constexpr WORD kCloseFace = 779;
inline constexpr WORD kFirstUsePicture = 780;

// What 403 and 404 share: the tiled background with its palette and the
// painted text lines.
class CPaintedInfoDialog : public CBxDialog {
 public:
  // The painted texts' font and line spacing.
  static constexpr char16_t kTextFace[] = u"ＭＳ ゴシック";
  static constexpr int kTextHeight = 12;
  static constexpr int kLineStep = 14;

  ~CPaintedInfoDialog() override;

  // Where the first text line starts (client pixels).
  POINT TextOrigin() const { return textOrigin_; }
  // The background palette; null when the background picture is missing.
  HPALETTE BackgroundPalette() const { return palette_; }

 protected:
  explicit CPaintedInfoDialog(UINT templateId) : CBxDialog(templateId) {}

  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The dialog's own painted texts, drawn over the background.
  virtual void PaintTexts(HDC dc) = 0;
  // The dialog's own layout at its first painting.
  virtual void OnFirstPaint() {}
  // The picture controls repainted over the background.
  virtual std::span<const UINT> PictureIds() const = 0;

  void PaintLines(HDC dc, POINT origin, std::span<const char16_t* const> lines);
  // Gives a picture label its picture and a picture button its face.
  void ShowPicture(UINT id, WORD picture);
  void ShowFace(UINT id, WORD picture);
  // Hides the frame of a picture control.
  void HideFrame(UINT id);
  // Makes the dialog's client area as wide as the banner's client area.
  void FitWidthToBanner(UINT bannerId);
  // Makes the client area end this many pixels below the control.
  void EndBelow(UINT id, int gap);
  // A control's rectangle in client pixels.
  RECT ItemRect(UINT id) const;
  void MoveItemTo(UINT id, int x, int y);
  void SetTextOrigin(POINT origin) { textOrigin_ = origin; }
  // The left edge that puts the control at the client area's right edge,
  // less the edge gap.
  int RightAlignedLeft(UINT id) const;
  // The banner on top, the dialog as wide as it, the left picture under
  // it and the texts beside that; both show their pictures and every
  // picture control loses its frame. Answers the left picture's rectangle.
  RECT LayOutBannerAndLeftPicture(UINT bannerId, UINT leftPictureId);

 private:
  void BuildPalette();
  void EraseBackground(HDC dc);

  HPALETTE palette_ = nullptr;
  HFONT font_ = nullptr;
  POINT textOrigin_{0, 0};
  bool painted_ = false;
};

class CInternetDiskIntroDialog : public CPaintedInfoDialog {
 public:
  static constexpr UINT kBannerId = 1000;
  static constexpr UINT kLeftPictureId = 1001;
  static constexpr UINT kToggleId = 1002;
  static constexpr UINT kFirstUseId = 1003;
  static constexpr UINT kSignUpPageId = 1004;
  static constexpr UINT kCloseId = 1005;

  CInternetDiskIntroDialog() : CPaintedInfoDialog(kInternetDiskIntroDialogId) {}

  // In: the sign-up program was found, and its path (up to 260 bytes).
  BOOL m_programFound = FALSE;
  std::u16string m_programPath;
  // Out: the user started the sign-up program from the dialog.
  BOOL m_joined = FALSE;

  // The toggle's state: the introduction shows at the next start.
  BOOL ShowsAtNextStart() const { return showAtNextStart_; }
  // Where the toggle's caption is painted; (-1, -1) until it is placed.
  POINT ToggleCaptionPlace() const { return captionPlace_; }

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PaintTexts(HDC dc) override;
  void OnFirstPaint() override;
  std::span<const UINT> PictureIds() const override;

 private:
  void ShowToggle();
  void SaveToggle() const;
  void OnFirstUse();

  BOOL showAtNextStart_ = FALSE;
  POINT captionPlace_{-1, -1};
};

class CInternetDiskHintDialog : public CPaintedInfoDialog {
 public:
  static constexpr UINT kBannerId = 1004;
  static constexpr UINT kLeftPictureId = 1005;
  static constexpr UINT kCloseId = 1006;

  CInternetDiskHintDialog() : CPaintedInfoDialog(kInternetDiskHintDialogId) {}

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PaintTexts(HDC dc) override;
  void OnFirstPaint() override;
  std::span<const UINT> PictureIds() const override;
};

class CFirstInternetUseDialog : public CBxDialog {
 public:
  static constexpr UINT kPictureId = 1038;

  CFirstInternetUseDialog() : CBxDialog(kFirstInternetUseDialogId) {}

  // In: the sign-up program was found; without it the dialog only informs.
  BOOL m_programFound = FALSE;

 protected:
  BOOL OnInitDialog() override;
  // Asks whether to join: yes ends with 1, anything else with 2.
  void OnOK() override;
};

}  // namespace core
