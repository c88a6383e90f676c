#include "FileViewerWindow.h"

#include <algorithm>
#include <vector>

#include "../controls/CatalogBrowser.h"
#include "../controls/ControlNumbers.h"
#include "../framework/DialogTemplate.h"
#include "FileAccess.h"
#include "FileBaseDialog.h"
#include "FileDialogDownload.h"
#include "PathUtilities.h"
#include "win/Menu.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"
#include "win/Text.h"

namespace {

// Path-middle shortening of the path label.
constexpr int kShortenPathMiddle = 2;
// Room between the path label, the viewer and the buttons.
constexpr int kGap = 4;

// The viewer windows whose window exists.
std::vector<CFileViewerWindow*>& OpenWindows() {
  static std::vector<CFileViewerWindow*> windows;
  return windows;
}

RECT ChildRect(HWND dialog, UINT id) {
  // The template's labels and buttons may be windowless items: the item
  // knows its place either way.
  RECT rect{};
  CBxDialog* framework = CBxDialog::FromDialogWindow(dialog);
  if (CBxDlgItem* item = framework ? framework->FindItem(id) : nullptr) item->GetItemRect(&rect);
  return rect;
}

}  // namespace

// clang-format off
BEGIN_EVENTSINK_MAP(CFileViewerWindow, CBxDialog)
{CFileViewerWindow::kViewerId, CxbwViewerCtrl::kKeyDownEvent,
 [](CCmdTarget* target, DISPPARAMS* params) -> BOOL {
   short key = 0, shift = 0;
   if (!CViewerDocument::KeyDownArguments(params, &key, &shift)) return FALSE;
   static_cast<CFileViewerWindow*>(target)->OnViewerKeyDown(key, shift);
   return TRUE;
 }},
{CFileViewerWindow::kViewerId, CxbwViewerCtrl::kLoadingEvent,
 [](CCmdTarget* target, DISPPARAMS* params) -> BOOL {
   static_cast<CFileViewerWindow*>(target)->OnViewerLoading(BxEventArgument(params, 0),
                                                            BxEventArgument(params, 2));
   return TRUE;
 }},
END_EVENTSINK_MAP()
    // clang-format on

    CFileViewerWindow::CFileViewerWindow(const RECT* savedPlacement, CBxFileBaseDialog* owner)
    : CBxDialog(kTemplate, owner), owner_(owner) {
  if (savedPlacement) {
    savedPlacement_ = *savedPlacement;
    hasPlacement_ = true;
  }
  SetOptionFlags(kDialogResizable, 0);
  SetSizeGripId(kSizeGripId);
  if (owner_) owner_->Download().SetViewerWindow(this);
}

CFileViewerWindow* CFileViewerWindow::Open(const RECT* savedPlacement, CBxFileBaseDialog* owner) {
  auto* window = new CFileViewerWindow(savedPlacement, owner);
  if (!window->CreateFromTemplate(kTemplate, owner ? owner->m_hWnd : nullptr)) {
    delete window;
    return nullptr;
  }
  OpenWindows().push_back(window);
  return window;
}

CFileViewerWindow::~CFileViewerWindow() {
  std::erase(OpenWindows(), this);
  if (!owner_) return;
  owner_->Download().SetViewerWindow(nullptr);
  owner_->EndBusy();
}

bool CFileViewerWindow::PlacementFitsScreen(const RECT& placement, int screenWidth,
                                            int screenHeight) {
  const bool onScreen = placement.top >= 0 && placement.top < screenHeight &&
                        placement.left < screenWidth && placement.right > 0;
  const bool smaller = placement.right - placement.left < screenWidth &&
                       placement.bottom - placement.top < screenHeight;
  // Partly off the screen is off: every edge lies within it.
  const bool within =
      placement.left >= 0 && placement.right <= screenWidth && placement.bottom <= screenHeight;
  return onScreen && smaller && within;
}

BOOL CFileViewerWindow::OnInitDialog() {
  CBxDialog::OnInitDialog();
  // The corner's size grip (made by the framework, of a resizable window,
  // as control 2903) must not cover the Close button: the window grows below it first. Old
  // systems draw no grip.
  if (!CCatalogBrowser::IsOldWindowsNT()) {
    RECT inside{};
    ::GetClientRect(m_hWnd, &inside);
    const int room = inside.bottom - ChildRect(m_hWnd, IDCANCEL).bottom;
    const int needed = ::GetSystemMetrics(SM_CYHSCROLL);
    if (room < needed) {
      RECT frame{};
      ::GetWindowRect(m_hWnd, &frame);
      ::SetWindowPos(m_hWnd, nullptr, 0, 0, frame.right - frame.left,
                     frame.bottom - frame.top + needed - room,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const RECT label = ChildRect(m_hWnd, kPathLabelId);
  const RECT close = ChildRect(m_hWnd, IDCANCEL);
  const RECT name = ChildRect(m_hWnd, kNameLabelId);
  const CRect area(name.left, label.bottom + kGap, client.right - name.left, close.top - kGap);
  viewer_.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, area, this, kViewerId);
  if (CBxDlgItem* item = FindItem(kPathLabelId))
    item->SetLayout(item->Layout() | kLayoutStretchRight);
  for (UINT id : {static_cast<UINT>(IDCANCEL), kHelpId}) {
    if (CBxDlgItem* item = FindItem(id))
      item->SetLayout(item->Layout() | kLayoutMoveRight | kLayoutMoveDown);
  }
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  lastSize_ = {window.right - window.left, window.bottom - window.top};
  document_.TurnOnDisplay();
  ready_ = true;
  if (hasPlacement_ && PlacementFitsScreen(savedPlacement_, ::GetSystemMetrics(SM_CXSCREEN),
                                           ::GetSystemMetrics(SM_CYSCREEN))) {
    const int width = std::max<int>(savedPlacement_.right - savedPlacement_.left, kMinimumWidth);
    const int height = std::max<int>(savedPlacement_.bottom - savedPlacement_.top, kMinimumHeight);
    ::SetWindowPos(m_hWnd, nullptr, savedPlacement_.left, savedPlacement_.top, width, height,
                   SWP_NOACTIVATE | SWP_NOZORDER);
  }
  if (!path_.empty()) {
    const std::string path = path_;
    path_.clear();
    ShowFile(path.c_str());
  }
  return TRUE;
}

void CFileViewerWindow::ShowFile(const char* path) {
  path_ = path ? path : "";
  if (!ready_) return;
  CBxFileInfo* info = core::files::GetFreeFileInfo();
  if (!info) return;
  const int result = core::files::OpenFileItem(info, path_, 0, 1, 1, nullptr, false, false);
  ShowFile(info, result);
  info->Close();
}

void CFileViewerWindow::ShowFile(CBxFileInfo* file, int openResult) {
  if (file && file->Path().GetLength() > 0) path_ = win::WideToAnsiLenient(file->Path().str());
  if (!ready_ || !viewer_.m_hWnd) return;
  // The file the control shows is not loaded again; a text in its caption
  // (a folder or a missing file chosen after it) does not count as
  // showing it.
  if (!document_.ShowsCaption() && viewer_.GetText4().str() == win::AnsiToWideLenient(path_)) {
    return;
  }
  ShowPathLabel();
  document_.Show(file, openResult, path_);
}

void CFileViewerWindow::ShowPathLabel() {
  RECT label = ChildRect(m_hWnd, kPathLabelId);
  std::string shown;
  core::paths::ShortenForDisplay(&shown, path_, kShortenPathMiddle, label.right - label.left, true);
  ::SetDlgItemTextW(m_hWnd, kPathLabelId, win::AnsiToWideLenient(shown).c_str());
}

void CFileViewerWindow::OnViewerKeyDown(short key, short shift) {
  document_.OnKeyDown(key, shift, this);
}

void CFileViewerWindow::OnViewerLoading(LONG code, LONG value) {
  // The owner keeps the window's loading state and shows the progress.
  if (owner_) owner_->Download().OnProgress(core::filedialog::DownloadViewer::kWindow, code, value);
}

void CFileViewerWindow::StopLoading() {
  if (!busy_) return;
  busy_ = false;
  stopping_ = true;
  if (viewer_.m_hWnd) viewer_.Method46();
}

bool CFileViewerWindow::HoldWhileLoading(UINT command) {
  if (stopping_) {
    operationWaiting_ = false;
    return true;
  }
  if (!busy_ || !owner_) return false;
  const bool stored = owner_->Download().Pending().Store(m_hWnd, WM_COMMAND, command, 0);
  // Enter gives way to a command stored before it; Escape stops anyway.
  if (!stored && command == IDOK) return false;
  owner_->Download().StopDownloadViewer();
  operationWaiting_ = false;
  return true;
}

void CFileViewerWindow::OnOK() {
  if (HoldWhileLoading(IDOK)) return;
  DestroyWindow();
}

void CFileViewerWindow::OnCancel() {
  if (HoldWhileLoading(IDCANCEL)) return;
  DestroyWindow();
}

void CFileViewerWindow::OnSizeChanged(int width, int height) {
  if (!ready_) return;
  // The controls move one by one: the window is drawn once, after the
  // last, and not over its children meanwhile. A lock another window holds
  // is left to it.
  const LONG style = ::GetWindowLongW(m_hWnd, GWL_STYLE);
  ::SetWindowLongW(m_hWnd, GWL_STYLE, style | WS_CLIPCHILDREN);
  const bool locked = ::LockWindowUpdate(m_hWnd);
  const int dx = width - lastSize_.cx;
  const int dy = height - lastSize_.cy;
  lastSize_ = {width, height};
  if (viewer_.m_hWnd) {
    RECT area{};
    ::GetWindowRect(viewer_.m_hWnd, &area);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
    ::MoveWindow(viewer_.m_hWnd, area.left, area.top, area.right - area.left + dx,
                 area.bottom - area.top + dy, TRUE);
  }
  ShowPathLabel();
  if (locked) ::LockWindowUpdate(nullptr);
  ::SetWindowLongW(m_hWnd, GWL_STYLE, ::GetWindowLongW(m_hWnd, GWL_STYLE) & ~WS_CLIPCHILDREN);
}

LRESULT CFileViewerWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETMINMAXINFO:
      if (auto* info = reinterpret_cast<MINMAXINFO*>(lParam)) {
        info->ptMinTrackSize.x = std::max<LONG>(info->ptMinTrackSize.x, kMinimumWidth);
        info->ptMinTrackSize.y = std::max<LONG>(info->ptMinTrackSize.y, kMinimumHeight);
      }
      return 0;
    case WM_INITMENUPOPUP:
      // The window is neither minimised nor maximised: its system menu
      // greys the three.
      if (HIWORD(lParam)) {
        const HMENU menu = reinterpret_cast<HMENU>(wParam);
        for (UINT command : {SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE})
          ::EnableMenuItem(menu, command, MF_BYCOMMAND | MF_GRAYED);
      }
      break;
    case WM_SIZE: {
      const LRESULT result = CBxDialog::WindowProc(message, wParam, lParam);
      RECT window{};
      ::GetWindowRect(m_hWnd, &window);
      OnSizeChanged(window.right - window.left, window.bottom - window.top);
      return result;
    }
    case WM_DESTROY:
      if (owner_) {
        RECT window{};
        ::GetWindowRect(m_hWnd, &window);
        owner_->SetViewerPlacement(window);
        // A command held for this window's loading has nowhere to go now,
        // and would keep the owner's own OK and Cancel from being held.
        owner_->Download().Pending().DropFor(m_hWnd);
      }
      break;
    default:
      break;
  }
  return CBxDialog::WindowProc(message, wParam, lParam);
}

void CFileViewerWindow::PostNcDestroy() { delete this; }

void CBxFileBaseDialog::OpenViewerWindow(const char* path) {
  const bool withPath = path && *path;
  if (CFileViewerWindow* open = download_.ViewerWindow()) {
    if (withPath) open->ShowFile(path);
    ::SetActiveWindow(open->m_hWnd);
    return;
  }
  // The window's end balances this.
  BeginBusy();
  CFileViewerWindow* window =
      CFileViewerWindow::Open(viewerPlacement_ ? &*viewerPlacement_ : nullptr, this);
  if (!window) return;
  if (withPath) window->ShowFile(path);
  window->ShowWindow(SW_SHOW);
}

namespace core {

bool IsViewerWindowOpen() { return !OpenWindows().empty(); }

void CloseViewerWindow() {
  // A destroyed window leaves the list itself; one that would not go is
  // passed over.
  while (!OpenWindows().empty()) {
    CFileViewerWindow* window = OpenWindows().back();
    window->DestroyWindow();
    std::erase(OpenWindows(), window);
  }
}

}  // namespace core
