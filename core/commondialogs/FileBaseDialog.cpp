#include "FileBaseDialog.h"

#include "../controls/BuiltInCtrl.h"
#include "../controls/CatalogBrowser.h"
#include "../controls/ControlNumbers.h"

IMPLEMENT_DYNAMIC(CBxFileBaseDialog, CBxDialog)

// The entries pass the events' arguments on as the handlers take them.
// clang-format off
BEGIN_EVENTSINK_MAP(CBxFileBaseDialog, CBxDialog)
{CBxFileBaseDialog::kFileViewId, CBxFileBaseDialog::kFileViewUpdateEvent,
 [](CCmdTarget* target, DISPPARAMS*) -> BOOL {
   static_cast<CBxFileBaseDialog*>(target)->OnFileViewUpdate();
   return TRUE;
 }},
{CBxFileBaseDialog::kFileViewId, CBxFileBaseDialog::kFileViewContextMenuEvent,
 [](CCmdTarget* target, DISPPARAMS* params) -> BOOL {
   static_cast<CBxFileBaseDialog*>(target)->OnFileViewContextMenu(BxEventArgument(params, 0),
                                                                  BxEventArgument(params, 1));
   return TRUE;
 }},
END_EVENTSINK_MAP()

CBxFileBaseDialog::CBxFileBaseDialog(UINT templateId, CWnd* parent)
    : CBxDialog(templateId, parent) {}
// clang-format on

CBxFileBaseDialog::~CBxFileBaseDialog() = default;

void CBxFileBaseDialog::OnFileViewUpdate() { UpdateFromFileView(); }

void CBxFileBaseDialog::OnFileViewContextMenu(LONG x, LONG y) { ShowContextMenu(x, y); }

void CBxFileBaseDialog::UpdateFromFileView() {}

void CBxFileBaseDialog::RefreshInfoPane(int, int) {}

void CBxFileBaseDialog::ShowContextMenu(int, int) {}

void CBxFileBaseDialog::SendDefaultCommandIfAllowed() {
  if (!browser_ || !(browser_->CommandState() & 0x1)) return;
  ::SendMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(DefaultId(), BN_CLICKED), 0);
}

void CBxFileBaseDialog::EndPendingPreview() {
  if (!preview_.pending) return;
  ::SetTimer(m_hWnd, kPreviewGuardTimer, kPreviewGuardMilliseconds, nullptr);
  preview_.pending = FALSE;
  preview_.busy = TRUE;
  SendDefaultCommandIfAllowed();
  busyBits_ &= ~kBusyPreviewPane;
}

void CBxFileBaseDialog::RefreshPreviewPane() {
  if (!preview_.pane.showing) return;
  ::SetTimer(m_hWnd, kPreviewGuardTimer, kPreviewGuardMilliseconds, nullptr);
  preview_.pane.refreshWanted = FALSE;
  if (preview_.pane.window) {
    ::InvalidateRect(preview_.pane.window, nullptr, TRUE);
    ::UpdateWindow(preview_.pane.window);
  }
  SendDefaultCommandIfAllowed();
  busyBits_ &= ~kBusyPreviewWindow;
}

LRESULT CBxFileBaseDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The guard is one-shot: a preview that never reported its end stops
  // counting as busy once it ran out.
  if (message == WM_TIMER && wParam == kPreviewGuardTimer) {
    ::KillTimer(m_hWnd, kPreviewGuardTimer);
    preview_.pending = FALSE;
    preview_.busy = FALSE;
    return 0;
  }
  return CBxDialog::WindowProc(message, wParam, lParam);
}
