// What the slide setup and the page setup ask of their document: the view
// the slide show runs on with the events and input modes around it, and
// the paper a changed page setup gives the document.
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "objectmodel/PageSetup.h"
#include "files/DravDocFile.h"
#include "view/SlideShowPlayer.h"
#include "shared/DocumentUnit.h"

namespace {

constexpr int kViewSlideShowMode = 1;
constexpr int kViewNormalMode = 0;

}  // namespace

CDravView* CDravDoc::GetSlideShowView() { return GetActiveView(); }

void CDravDoc::FireSlideWaitGuidance(long mode) { FireWaitGuidance(mode); }

void CDravDoc::SwitchSlideShow(CDravView* view, bool on, int slot) {
  view->SetDisplayMode(on ? kViewSlideShowMode : kViewNormalMode, slot);
}

int CDravDoc::SwitchSlideInputMode(int type) { return SetInputMode(type); }

void CDravDoc::WithdrawSlideUpdateCode(uint32_t code) { CancelUpdateCode(code); }

void CDravDoc::FireSlideRepeat() { FireRepeat(); }

bool CDravDoc::IsSlideHostNotifyMode() const { return IsHostNotifyMode() != 0; }

void CDravDoc::PostSlideViewCommand(CDravView* view, uint16_t command) {
  if (view->m_hWnd) PostMessageW(view->m_hWnd, WM_COMMAND, command, 0);
}

void CDravDoc::SetSlideBaseColour(CDravView* view, bool white) { view->SetPanesBaseColour(white); }

void CDravDoc::ShowSlideAgain(CDravView* view) {
  CSlideShowPlayer* player = view->GetSlideShowPlayer();
  CEditPane* pane = player ? player->GetSlidePane() : nullptr;
  if (!pane) return;
  player->RenderPage(pane->GetCurrentPage());
}

void CDravDoc::RepaintActivePaneKeepingBackground() {
  CEditPane* pane = GetActiveViewPane();
  if (!pane || !pane->m_hWnd) return;
  InvalidateRect(pane->m_hWnd, nullptr, FALSE);
  UpdateWindow(pane->m_hWnd);
}

void CDravDoc::MarkSlideSetupModified() { SetModifiedAndClearUndo(); }

// The frame lives in the print-style block: the paper's size, and the
// margins in its order left, right, top, bottom; the printable size follows
// from them.
DocumentPageFrame CDravDoc::GetPageFrame() const {
  DocumentPageFrame frame;
  frame.width = printStyle_.PaperWidth();
  frame.height = printStyle_.PaperHeight();
  frame.left = printStyle_.margins[0];
  frame.right = printStyle_.margins[1];
  frame.top = printStyle_.margins[2];
  frame.bottom = printStyle_.margins[3];
  frame.printableWidth = frame.width - frame.left - frame.right;
  frame.printableHeight = frame.height - frame.top - frame.bottom;
  return frame;
}

// Only the paper's size is taken: the margins the document shows around
// its page are its own (a new document's, or a loaded file's), which
// pictures and the panes' paper rectangles rely on.
void CDravDoc::SetPageFrame(const DocumentPageFrame& frame) {
  printStyle_.layout[2] = frame.width;
  printStyle_.layout[3] = frame.height;
}

void CDravDoc::RefreshAfterPageChange() {
  UpdateUnitDigits();
  ResetAllPanes();
  SetModifiedAndClearUndo();
}

int32_t CDravDoc::GetOpenDocumentFile() const {
  return file_ ? file_->State().GetOpenFile() : kVdaNoHandle;
}
