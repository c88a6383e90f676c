/*
 * Runs a remote file transfer behind a window with its own message loop. SetTransfer must come
 * before DoModal, because creating the window already starts the transfer from WM_CREATE. The
 * library's notices reach OnTransferNotice, which only posts messages; WindowProc receives them in
 * DoModal's loop and updates the sizes, percentage and result there. EndRun sets the flag and code
 * that stop the loop, whether the transfer finished, the user cancelled or the program is
 * quitting.
 */
#include "files/TransferDialog.h"

#include "com/HResult.h"
#include "files/FileCommandRules.h"
#include "win/Window.h"

namespace {

constexpr int kFullPercentage = 100;
constexpr INT_PTR kTransferEnded = 1;
// The dialog's size in pixels (163 x 111 dialog units of its font).
constexpr int kWidth = 245;
constexpr int kHeight = 180;

// The high half is widened before the shift, as shifting a 32-bit value by 32 is undefined. High 1
// and low 2 give 4294967298.
uint64_t Joined(uint32_t high, uint32_t low) { return uint64_t{high} << 32 | low; }

}  // namespace

CTransferDialog::CTransferDialog(HWND parent) : CDialog(kTemplateId), parent_(parent) {}

CTransferDialog::~CTransferDialog() {
  if (m_hWnd) DestroyWindow();
}

void CTransferDialog::SetTransfer(VdaHandle file, int direction) {
  file_ = file;
  direction_ = direction;
}

INT_PTR CTransferDialog::DoModal() {
  ended_ = false;
  endCode_ = IDCANCEL;
  // A transfer that cannot start makes WM_CREATE answer -1, which fails the creation and brings
  // control here; GetResult then holds the start's error.
  if (!CreateEx(0, AfxRegisterWndClass(0), caption_.c_str(), WS_POPUP, 0, 0, kWidth, kHeight,
                parent_, 0)) {
    return -1;
  }
  while (!ended_) {
    MSG message;
    if (!GetMessageW(&message, nullptr, 0, 0)) {
      // The program is ending: the transfer is given up and the quit
      // passed on to the loop outside.
      PostQuitMessage(static_cast<int>(message.wParam));
      EndRun(IDCANCEL);
      break;
    }
    if (AfxPreTranslateMessage(&message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  DestroyWindow();
  return endCode_;
}

void CTransferDialog::EndRun(INT_PTR code) {
  ended_ = true;
  endCode_ = code;
}

int CTransferDialog::StartTransfer() {
  // The ids must exist before the transfer starts, since OnTransferNotice posts with them.
  progressMessage_ = RegisterWindowMessageA("WM_VDAPROGRESS");
  finishMessage_ = RegisterWindowMessageA("WM_VDAFINISH");
  copySizeMessage_ = RegisterWindowMessageA("WM_COPYSIZE");
  totalSizeMessage_ = RegisterWindowMessageA("WM_TOTALSIZE");
  ShowWindow(SW_HIDE);
  shown_ = false;
  VdaResult started = 0;
  if (direction_ == kDownload) {
    started = VdaStartDownload(file_, downloadFlags_);
  } else {
    caption_ = kUploadCaption;
    SetWindowTextW(m_hWnd, caption_.c_str());
    started = VdaStartUpload(file_, kVdaTransferStart);
  }
  if (started < 0) {
    result_ = started;
    return -1;
  }
  return 0;
}

void CTransferDialog::OnProgress(int percentage) {
  percentage_ = static_cast<int16_t>(percentage);
  // Uses the sizes stored by the two size messages, which OnTransferNotice posts ahead of the
  // progress message.
  sizeText_ = file_rules::TransferProgressText(Joined(transferredHigh_, transferredLow_),
                                               Joined(totalHigh_, totalLow_));
  if (shown_) return;
  ShowWindow(SW_SHOW);
  // Set before the responder is asked, so it is asked at most once in a run.
  shown_ = true;
  // The user sees the dialog now and may press "中止".
  if (BwHasDialogResponder() && CDialog::DoModal() == IDCANCEL) EndRun(IDCANCEL);
}

LRESULT CTransferDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    // The base class handles creation first, so a refusal there ends it before any transfer is
    // started.
    const LRESULT created = CDialog::WindowProc(message, wParam, lParam);
    if (created == -1) return -1;
    return StartTransfer();
  }
  // The registered messages are 0 until creation registered them.
  if (copySizeMessage_ != 0) {
    // The ids are known only at run time, so they cannot be switch cases. Without the test above,
    // message 0 (WM_NULL) would match an id not yet registered.
    if (message == copySizeMessage_) {
      transferredHigh_ = static_cast<uint32_t>(wParam);
      transferredLow_ = static_cast<uint32_t>(lParam);
      return 0;
    }
    if (message == totalSizeMessage_) {
      totalHigh_ = static_cast<uint32_t>(wParam);
      totalLow_ = static_cast<uint32_t>(lParam);
      return 0;
    }
    if (message == progressMessage_) {
      OnProgress(static_cast<int>(wParam));
      return 0;
    }
    if (message == finishMessage_) {
      result_ = static_cast<int32_t>(wParam);
      EndRun(kTransferEnded);
      return 0;
    }
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    EndRun(IDCANCEL);
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

int CTransferDialog::ProgressPercentage(const VDATRANSFERNOTICE& notice) {
  if (notice.progressState == kVdaProgressStarting) return 0;
  if (notice.progressState == kVdaProgressComplete) return kFullPercentage;
  const uint64_t total = Joined(notice.totalHigh, notice.totalLow);
  const uint64_t done = Joined(notice.doneHigh, notice.doneLow);
  // A transfer of nothing is complete; the product is taken in 128 bits so
  // that no size overflows it.
  if (total == 0 || done >= total) return kFullPercentage;
  // The division rounds down: 3 of 8 bytes give 300 / 8 = 37, and 100 is not reached before done
  // equals total.
  return static_cast<int>(static_cast<unsigned __int128>(done) * kFullPercentage / total);
}

int32_t CTransferDialog::OnTransferNotice(const VDATRANSFERNOTICE* notice) {
  auto* dialog = notice ? static_cast<CTransferDialog*>(notice->context) : nullptr;
  const HWND window = dialog ? dialog->GetSafeHwnd() : nullptr;
  if (!window) return E_FAIL;
  switch (notice->kind) {
    case kVdaNoticeFinished:
      // For this notice totalHigh carries the transfer's result, not a size; WindowProc stores it
      // in result_ as a signed value. The done notices below post 0 instead.
      PostMessageW(window, dialog->finishMessage_, notice->totalHigh, 0);
      break;
    case kVdaNoticeDownloadProgress:
    case kVdaNoticeUploadProgress:
      PostMessageW(window, dialog->copySizeMessage_, notice->doneHigh, notice->doneLow);
      PostMessageW(window, dialog->totalSizeMessage_, notice->totalHigh, notice->totalLow);
      PostMessageW(window, dialog->progressMessage_, ProgressPercentage(*notice), 0);
      break;
    case kVdaNoticeDownloadDone:
    case kVdaNoticeUploadDone:
      PostMessageW(window, dialog->finishMessage_, 0, 0);
      break;
    default:
      break;
  }
  return 0;
}
