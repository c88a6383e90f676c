#include "zidu/Frame.h"

#include <algorithm>
#include <vector>

#include "zidu/Document.h"
#include "zidu/WinApp.h"

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)
IMPLEMENT_DYNAMIC(CMDIFrameWnd, CFrameWnd)
IMPLEMENT_DYNAMIC(CDockBar, CWnd)

namespace {

// The frames alive, so that a closing document leaves every one of them.
std::vector<CFrameWnd*>& LiveFrames() {
  static std::vector<CFrameWnd*> frames;
  return frames;
}

}  // namespace

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_MESSAGE(WM_COMMAND, OnFrameCommand)
END_MESSAGE_MAP()

BOOL CFrameWnd::CreateFrame(LPCTSTR title, DWORD style, const RECT& rect) {
  if (std::find(LiveFrames().begin(), LiveFrames().end(), this) == LiveFrames().end()) {
    LiveFrames().push_back(this);
  }
  return CreateEx(0, nullptr, title, style, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, nullptr, 0);
}

CFrameWnd::~CFrameWnd() { std::erase(LiveFrames(), this); }

void CFrameWnd::ForgetDocument(CDocument* doc) {
  for (CFrameWnd* frame : LiveFrames()) {
    if (frame->m_pActiveDoc == doc) frame->m_pActiveDoc = nullptr;
  }
}

void CFrameWnd::OnClose() {
  CWinApp* app = AfxGetApp();
  if (app && app->GetMainWnd() == this) app->CloseAllDocuments(FALSE);
  DestroyWindow();
}

void CFrameWnd::OnDestroy() { Default(); }

void CFrameWnd::PostNcDestroy() {
  CWinApp* app = AfxGetApp();
  if (app && app->m_pMainWnd == this) app->m_pMainWnd = nullptr;
  delete this;
}

LRESULT CFrameWnd::OnFrameCommand(WPARAM wParam, LPARAM) {
  switch (LOWORD(wParam)) {
    case ID_HELP:
      OnHelp();
      return 0;
    case ID_CONTEXT_HELP:
      OnContextHelp();
      return 0;
    case ID_DEFAULT_HELP:
    case ID_HELP_FINDER:
      OnHelpFinder();
      return 0;
    default:
      return Default();
  }
}
