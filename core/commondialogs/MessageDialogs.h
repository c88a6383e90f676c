// The two dialogs of the message-box service: the message box (dialog
// 30994: icon, up to eight lines, a row of buttons) and the notice box
// (dialog 30995: centred lines without buttons that closes itself after two
// seconds). Both lay themselves out from the measured text and draw their
// lines, icon and buttons themselves.
//
// Not built yet: waits for the dialog templates and the built-in controls,
// so the statics 1000-1007, buttons 1008-1013 and icon 1014 are kept as
// places and texts of the dialog (ControlRect, ControlText) rather than
// child windows. A click reaches a button as WM_COMMAND with its id.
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

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool IsNotice() const override { return false; }

 private:
  int chosen_ = 0;
  int focused_ = 0;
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
