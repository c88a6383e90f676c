// CTransferDialog: the small modal dialog that runs a download or an upload
// of a remote file (bwvda/VdaTransfer.h). Its window is made hidden and
// starts the transfer when it is created; the library's notifications come
// in as the four registered messages "WM_COPYSIZE", "WM_TOTALSIZE",
// "WM_VDAPROGRESS" and "WM_VDAFINISH" (posted by OnTransferNotice, the
// callback a command installs with the dialog as its context). The first
// progress message shows the window, so a transfer that ends at once is
// never seen; "WM_VDAFINISH" ends the run with 1 and keeps the transfer's
// result. The user's "中止" ends it with IDCANCEL (2).
//
// Headless: when the window is first shown the dialog is handed to the
// class library's dialog responder, which stands for the user; its IDCANCEL
// presses "中止", any other answer lets the transfer run on. Without a
// responder nobody presses it.
//
// Not built yet: waits for the dialog's controls (the outside progress-bar
// control 204, the text 206, the size line 205 and the button "中止"); the
// window is an empty box, and the dialog only keeps the percentage it
// sets as the control's property 1 and the size line.
#pragma once

#include <cstdint>
#include <string>

#include "bwvda/VdaTransfer.h"
#include "zidu/Dialog.h"

class CTransferDialog : public CDialog {
 public:
  static constexpr UINT kTemplateId = 275;
  static constexpr int kUpload = 0;
  static constexpr int kDownload = 1;
  static constexpr char16_t kDownloadCaption[] = u"ファイルの読込";
  static constexpr char16_t kUploadCaption[] = u"ファイルの保存";

  // parent: the window that owns the dialog; null for none.
  explicit CTransferDialog(HWND parent);
  ~CTransferDialog() override;

  void SetTransfer(VdaHandle file, int direction);
  // Flags of a download's start (a command sets them).
  void SetDownloadFlags(uint32_t flags) { downloadFlags_ = flags; }
  // The last "WM_VDAFINISH" result, or the failed start's.
  int32_t GetResult() const { return result_; }

  // Makes the window (which starts the transfer), runs its messages until
  // the transfer ends (1) or the user cancels (IDCANCEL) and destroys the
  // window; -1 when the window or the transfer cannot start.
  INT_PTR DoModal() override;

  // What the dialog shows: its caption, the sizes line (edit 205), the
  // progress percentage and whether the window was shown.
  const std::u16string& Caption() const { return caption_; }
  const std::u16string& SizeText() const { return sizeText_; }
  int Percentage() const { return percentage_; }
  bool WasShown() const { return shown_; }

  // The library's notification callback: the context is the dialog. Posts
  // the dialog's messages for the notification and answers 0; E_FAIL
  // without a dialog window.
  static int32_t OnTransferNotice(const VDATRANSFERNOTICE* notice);
  // The percentage a progress notification stands for.
  static int ProgressPercentage(const VDATRANSFERNOTICE& notice);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // Creation: the messages registered, the window hidden, the transfer
  // started; -1 when it cannot start.
  int StartTransfer();
  void OnProgress(int percentage);
  void EndRun(INT_PTR code);

  HWND parent_ = nullptr;
  VdaHandle file_ = kVdaNoHandle;
  int direction_ = kUpload;
  uint32_t downloadFlags_ = 0;
  bool shown_ = false;
  uint32_t transferredHigh_ = 0;
  uint32_t transferredLow_ = 0;
  uint32_t totalHigh_ = 0;
  uint32_t totalLow_ = 0;
  int32_t result_ = 0;
  UINT progressMessage_ = 0;
  UINT finishMessage_ = 0;
  UINT copySizeMessage_ = 0;
  UINT totalSizeMessage_ = 0;

  std::u16string caption_ = kDownloadCaption;
  std::u16string sizeText_;
  int percentage_ = 0;
  bool ended_ = false;
  INT_PTR endCode_ = IDCANCEL;
};
