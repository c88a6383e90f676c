// What the slide setup and the page setup ask of their document: the view
// the slide show runs on with the events and input modes around it, and
// the paper a changed page setup gives the document.
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "objectmodel/PageSetup.h"
#include "view/SlideShowPlayer.h"
#include "shared/DocumentUnit.h"

namespace {

constexpr int kViewSlideShowMode = 1;
constexpr int kViewNormalMode = 0;

// 1/100 mm as document units (1/40 mm), truncated; worked out in 64 bits,
// so a paper of any 32-bit size in 1/100 mm converts without overflow.
int32_t HundredthsToDocumentUnits(int32_t hundredths) {
  constexpr int64_t kHundredthsPerMillimetre = 100;
  return static_cast<int32_t>(int64_t{hundredths} * shared::kUnitsPerMillimetre /
                              kHundredthsPerMillimetre);
}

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

// The page takes the paper's size; the work-area lengths around it stay.
void CDravDoc::ApplyPageSetupToDocument(const CPageSetup& setup) {
  int32_t width = 0;
  int32_t height = 0;
  setup.GetEditPaperSize(&width, &height);
  printStyle_.layout[2] = HundredthsToDocumentUnits(width);
  printStyle_.layout[3] = HundredthsToDocumentUnits(height);
  UpdateUnitDigits();
  ResetAllPanes();
  SetModifiedAndClearUndo();
}
