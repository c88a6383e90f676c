// The picture option button: an option (radio) button showing a bitmap or
// an icon in a framed box beside, above or below its text. The box looks
// raised while the option is off, carries a two-pixel highlight frame
// while it is on and looks sunken while pressed. Checking one option
// unchecks the other options of its group (the siblings from the window
// with WS_GROUP up to the next one) and moves the dialog's tab stop to it.
#pragma once

#include "ButtonAccessible.h"
#include "PushButtonBase.h"
#include "win/Gdi.h"
#include "win/Image.h"

// Style bits (the low word of the window style; values above 63 ignored).
inline constexpr DWORD kOptionHorizontal = 0x01;
inline constexpr DWORD kOptionPictureAfter = 0x02;
inline constexpr DWORD kOptionMasked = 0x04;
inline constexpr DWORD kOptionFixedBox = 0x08;
inline constexpr DWORD kOptionSystemColours = 0x10;

// SetPicture's kinds.
inline constexpr int kPictureBitmap = 1;
inline constexpr int kPictureIcon = 2;

class BWPictureOptionButton10 : public CBxPushButtonBase, public IBxButtonAnswers {
 public:
  ~BWPictureOptionButton10() override;
  // Accessible answers: a radio button, pressed, checked, focused,
  // unavailable or focusable, invisible; the default action "選択する"
  // checks it and tells the parent of the click.
  CBxAccessible& Accessible() override { return accessible_; }
  LONG AccRole() const override { return ROLE_SYSTEM_RADIOBUTTON; }
  LONG AccState() const override;
  UINT AccDefaultActionText() const override;
  HRESULT AccDoDefaultAction() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  DWORD OptionStyle() const { return style_; }
  // Takes a style of 63 or less; larger ones are ignored.
  void SetOptionStyle(DWORD style);
  // Loads the bitmap (kind 1) or icon (kind 2) resource id through the
  // resource modules; the old picture goes on success. Id 0 or another
  // kind clears the picture (TRUE for id 0, FALSE for another kind). FALSE,
  // the picture kept, when the resource cannot be had.
  BOOL SetPicture(WORD id, int kind, BOOL redraw);
  // Takes a bitmap the button then owns (it is deleted with the picture).
  void TakeBitmap(HBITMAP bitmap, BOOL redraw);
  void ClearPicture(BOOL redraw);
  HBITMAP PictureBitmap() const { return bitmap_; }
  HICON PictureIcon() const { return icon_; }
  void SetGap(int gap, BOOL redraw);
  // The fixed picture box of style 0x08.
  void SetFixedBox(int width, int height) {
    fixedWidth_ = width;
    fixedHeight_ = height;
  }
  // Checked becomes (value == 1); a change runs the group rule and, when
  // asked, repaints.
  void SetChecked(LONG value, BOOL redraw);
  LONG GetChecked() const { return checked_ ? 1 : 0; }
  // Lays the picture box and the text out in the client area, the text
  // measured in the control's font on the device context.
  void Layout(HDC dc, RECT* box, RECT* text) const;
  void Paint(HDC dc);

 protected:
  void OnPressedChanged() override;
  void OnClicked(bool shift) override;
  bool WantsDoubleClick() const override { return true; }
  // The group rule: an unchecked button loses WS_TABSTOP; a checked one
  // unchecks the checked option buttons of its group, which lose
  // WS_TABSTOP, and gains it.
  void OnCheckedChanged() override;

 private:
  void Repaint();
  void StateChanged();
  HBITMAP LoadPictureBitmap(WORD id) const;
  SIZE PictureSize() const;
  void DrawBox(HDC dc, RECT box, bool hasText);

  DWORD style_ = 0;
  int fixedWidth_ = 0;
  int fixedHeight_ = 0;
  int gap_ = 4;
  BOOL checked_ = FALSE;
  HBITMAP bitmap_ = nullptr;
  HICON icon_ = nullptr;
  // The resource of a system-colour bitmap, 0 for none.
  WORD bitmapId_ = 0;
  CBxButtonAccessible accessible_{*this};
};
