#include "files/PrintProgressDialog.h"

#include "win/Window.h"

namespace {

// The dialog's size in pixels.
constexpr int kWidth = 240;
constexpr int kHeight = 120;

}  // namespace

CPrintProgressDialog::CPrintProgressDialog(HWND parent, bool* abortFlag)
    : CDialog(kTemplateId), parent_(parent), abortFlag_(abortFlag) {}

CPrintProgressDialog::~CPrintProgressDialog() { Close(); }

// Not built yet: waits for the standard static and button controls; the
// window shows none of its texts or its cancel button, which are kept for
// the responder and answered through the window's cancel command (Esc).
bool CPrintProgressDialog::Open(const std::u16string& documentName) {
  documentName_ = documentName;
  *abortFlag_ = false;
  if (!CreateEx(0, AfxRegisterWndClass(0), kCaption, WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight,
                parent_, 0)) {
    return false;
  }
  if (parent_) EnableWindow(parent_, FALSE);
  return true;
}

void CPrintProgressDialog::ShowPage(const std::u16string& pageText) {
  pageText_ = pageText;
  // The user sees the page and may press "ｷｬﾝｾﾙ": the click waits in the
  // queue until the job pumps messages.
  if (m_hWnd && BwHasDialogResponder() && CDialog::DoModal() == IDCANCEL) {
    PostMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
  }
}

void CPrintProgressDialog::Cancel() {
  *abortFlag_ = true;
  Close();
}

void CPrintProgressDialog::Close() {
  if (!m_hWnd) return;
  if (parent_) EnableWindow(parent_, TRUE);
  DestroyWindow();
}

LRESULT CPrintProgressDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    Cancel();
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
