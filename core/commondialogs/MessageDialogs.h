// The two dialogs of the message-box service: the message box (dialog
// 30994: icon, up to eight lines, a row of buttons) and the notice box
// (dialog 30995: centred lines without buttons that closes itself after two
// seconds). Both lay themselves out from the measured text and draw their
// lines, icon and buttons themselves.
//
// Both run modally from the core's templates 30994 and 30995 with their
// window shown. The template's statics 1000-1007, buttons 1008-1013 and
// icon 1014 stay hidden: the dialog keeps their places and texts
// (ControlRect, ControlText), draws them itself and takes the mouse and
// keys for its buttons. A press reaches a button as WM_COMMAND with its
// id; Enter presses the default button, Esc and the close box end the box
// without a button, and the notice takes neither Enter nor Esc.
#pragma once

#include <string>

#include "../framework/BxDialog.h"
#include "MessageBoxes.h"

namespace core::messages {

inline constexpr int kFirstLineControl = 1000;
inline constexpr int kFirstButtonControl = 1008;
inline constexpr int kIconControl = 1014;

class CMessageDialogBase : public CBxDialog {
 public:
  CMessageDialogBase(UINT templateId, const MessageBoxInfo& info)
      : CBxDialog(templateId), info_(info) {}

  const MessageBoxInfo& Info() const { return info_; }
  const MessageDialogLayout& Layout() const { return layout_; }
  // The place (client coordinates) of a shown control; empty for a hidden
  // one.
  RECT ControlRect(int id) const;
  // The text a line or button control shows ("はい(&Y)").
  std::u16string ControlText(int id) const;
  bool IsControlShown(int id) const;
  // Draws the whole window (caption bar, frame, lines, icon, buttons) at
  // the origin of dc, W x Ht pixels.
  void PaintWindow(HDC dc) const;

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  virtual bool IsNotice() const = 0;

  MessageBoxInfo info_;
  MessageDialogLayout layout_;
  HFONT font_ = nullptr;
  int fontHeight_ = 0;

 private:
  void PaintClient(HDC dc, int top) const;
};

// Dialog 30994.
class CMessageBoxDialog : public CMessageDialogBase {
 public:
  explicit CMessageBoxDialog(const MessageBoxInfo& info)
      : CMessageDialogBase(kMessageBoxDialog, info) {}
  ~CMessageBoxDialog() override;

  // The pressed button (1-based), 0 when the box was closed otherwise.
  int ChosenButton() const { return chosen_; }
  // The control that has the focus (the default button's).
  int FocusedControl() const { return focused_; }
  // A click on control id: a button records itself and ends the dialog;
  // the help button calls the help engine and leaves it open.
  void ClickButton(int id);
  // The button control under a client point, 0 for none.
  int ButtonAt(POINT client) const;

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool IsNotice() const override { return false; }

 private:
  int chosen_ = 0;
  int focused_ = 0;
  int pressed_ = 0;  // the button the left mouse button went down on
};

// Dialog 30995.
class CMessageNotifyDialog : public CMessageDialogBase {
 public:
  explicit CMessageNotifyDialog(const MessageBoxInfo& info)
      : CMessageDialogBase(kMessageNotifyDialog, info) {}
  ~CMessageNotifyDialog() override;

  // Whether its timer has ended it.
  bool TimedOut() const { return timedOut_; }

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool IsNotice() const override { return true; }

 private:
  bool timedOut_ = false;
};

}  // namespace core::messages
