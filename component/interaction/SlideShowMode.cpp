/*
 * Turns mouse and key events during a slide show into page changes, cursor shapes, opened frames
 * and figure macros. The mouse and key handlers defined here look up the active pane and the slide
 * setup through Present, then branch on MarkerInput. Clicks and paging keys meet in TurnTo, which
 * drives the view's player; clicks on figures first go through PickFigure, which borrows the
 * selection manager's working slot. Activate takes a window lock, an auto-backup hold, an update
 * code and an accelerator table, and End winds these up, with busy_ keeping the hold single.
 */
#include "interaction/SlideShowMode.h"

#include <memory>
#include <string>

#include "figures/FigureObject.h"
#include "figures/FigureRecordTool.h"
#include "files/AutoBackup.h"
#include "interaction/SelectionManager.h"
#include "interaction/items/SelectionItem.h"
#include "objectmodel/SlideSetup.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "view/SlideShowPlayer.h"

namespace {

// Posted while the show's mode runs.
constexpr uint32_t kShowRunningCode = 0x202008F;
constexpr int32_t kMarkerInput = 1;
// The pick of the link-target test and of the double click: the figure at
// the point (an enclosing pick, code 4, finds only figures that lie inside
// the pick rectangle, and a point's rectangle holds none).
constexpr uint32_t kFigurePickCode = 9;
// A figure read whole.
constexpr int kWholeFigure = 15 | 1;
// Set in the high word of a key message's lParam when the key was already down before the message.
constexpr UINT kKeyRepeatFlag = 0x4000;
// The key messages a page change drops from the queue.
constexpr UINT kFirstDroppedKey = WM_KEYDOWN;
constexpr UINT kLastDroppedKey = 0x108;

// The kind is the little-endian word at bytes 2 and 3, so record must point to at least four
// readable bytes.
bool IsPasteFrame(const uint8_t* record) {
  const shared::FigureKind kind = shared::KindOfWord(shared::ReadU16LE(record + 2));
  return kind == shared::FigureKind::PasteFrame || kind == shared::FigureKind::OleFrame;
}

}  // namespace

// Covers a mode destroyed without End; End clears busy_, so the hold is not released twice.
CSlideShowMode::~CSlideShowMode() {
  if (busy_) ReleaseAutoBackup();
}

// Both pointers are written in every case, null for what is missing, so a false answer can still
// leave one of them set.
bool CSlideShowMode::Present(CEditPane** pane, CSlideSetup** slides) const {
  CDravDoc* document = GetDocument();
  *pane = document ? document->GetActiveViewPane() : nullptr;
  *slides = document ? document->FindSlideSetup() : nullptr;
  return *pane && *slides;
}

bool CSlideShowMode::MarkerInput(const CSlideSetup& slides) const {
  return slides.m_values.inputMode == kMarkerInput;
}

// The mode needs no selection, overlays or undo: it starts without them.
BOOL CSlideShowMode::BeginMode() { return TRUE; }

void CSlideShowMode::Activate() {
  CDravDoc* document = GetDocument();
  document->FireCurrentWindowLock(true, true);
  if (!busy_) {
    ProhibitAutoBackup();
    busy_ = true;
  }
  document->PostUpdateCode(kShowRunningCode);
  CEditPane* pane = nullptr;
  CSlideSetup* slides = nullptr;
  if (Present(&pane, &slides)) {
    pane->SetCursorShape(MarkerInput(*slides) ? kMarkerCursor : kPointerCursor);
  }
  document->LoadViewAccelerators(kTrackingAccelerators);
}

void CSlideShowMode::End() {
  CDravDoc* document = GetDocument();
  CEditPane* pane = nullptr;
  CSlideSetup* slides = nullptr;
  if (Present(&pane, &slides)) {
    if (MarkerInput(*slides) && slides->GetMarker().IsDrawing()) {
      slides->EndMarkerStroke(pane->m_hWnd);
    }
    // A show started again while this mode was still current (the one it
    // served ended with view command 32780 still queued) goes on with the
    // show's other mode.
    const int incoming = document->GetIncomingInputModeType();
    // With types 45 and 46: if 45 runs and 46 comes in, the show stays open; if 45 itself or a
    // third type comes in, it is ended below.
    const bool nextServesTheShow = incoming != document->GetInputModeType() &&
                                   (incoming == CSlideSetup::kSlideInputModeAtPage ||
                                    incoming == CSlideSetup::kSlideInputModeFromStart);
    if (slides->m_inSlideMode && !nextServesTheShow) slides->ExitSlideMode(false);
    document->LoadViewAccelerators(kIdleAccelerators);
  }
  // Outside the block above, because Activate takes these even without a pane or slide setup and
  // they must go back likewise.
  document->FireCurrentWindowLock(false, true);
  if (busy_) {
    ReleaseAutoBackup();
    busy_ = false;
  }
  document->CancelUpdateCode(kShowRunningCode);
}

int CSlideShowMode::OnMouseMove(UINT keys, int, int32_t, int32_t) {
  CEditPane* pane = nullptr;
  CSlideSetup* slides = nullptr;
  if (!Present(&pane, &slides)) return 0;
  if (MarkerInput(*slides)) {
    pane->SetCursorShape((keys & MK_SHIFT) ? kMarkerShiftCursor : kMarkerCursor);
  } else {
    pane->SetCursorShape((keys & MK_LBUTTON) ? kPointerPressedCursor : kPointerCursor);
  }
  return 1;
}

int CSlideShowMode::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  CEditPane* pane = nullptr;
  CSlideSetup* slides = nullptr;
  if (!Present(&pane, &slides) || !GetDocument()->GetActiveView()) return 0;
  if (MarkerInput(*slides)) {
    pane->SetCursorShape((keys & MK_SHIFT) ? kMarkerShiftCursor : kMarkerCursor);
    pane->ApplyCursor();
    return 1;
  }
  pane->SetCursorShape(kPointerPressedCursor);
  pane->ApplyCursor();
  // The press itself turns the page. The link test comes last because it picks and loads a figure,
  // which is needless when clicks do not page; on the last page NextPage does nothing and the
  // click still counts as handled.
  if (slides->m_values.clickChangeable != 0 && !HitsLinkTarget(pane, page, FDMPOINT{x, y})) {
    NextPage();
  }
  return 1;
}

int CSlideShowMode::OnLButtonUp(UINT, int, int32_t, int32_t) {
  CEditPane* pane = nullptr;
  CSlideSetup* slides = nullptr;
  if (!Present(&pane, &slides)) return 0;
  pane->SetCursorShape(MarkerInput(*slides) ? kMarkerCursor : kPointerCursor);
  pane->ApplyCursor();
  return 1;
}

// The first press of the pair already went through OnLButtonDown, where HitsLinkTarget kept the
// page from turning over a paste frame or macro figure, so the same figure can be picked again
// here.
int CSlideShowMode::OnLButtonDblClk(UINT, int page, int32_t x, int32_t y) {
  CEditPane* pane = nullptr;
  CSlideSetup* slides = nullptr;
  if (!Present(&pane, &slides)) return 0;
  if (MarkerInput(*slides)) return 1;
  CDravDoc* document = GetDocument();
  const int figure = PickFigure(pane, page, FDMPOINT{x, y}, kFigurePickCode);
  if (figure < 0) return 1;
  std::unique_ptr<CFigureObject> object =
      document->LoadFigureObject(&document->GetPageSet(), page, figure, kWholeFigure);
  if (!object) return 0;
  if (IsPasteFrame(object->GetRecord())) {
    if (slides->GetRunAnimation() != 0) return 1;
    // The frame opens with the view's animation held off, as outside the
    // show; the flag is given back also when the activation raises.
    CDravView* view = document->GetActiveView();
    // Must be set up before the word is cleared below, as its initialiser reads the value to
    // restore: a word of 1 becomes 0 for Activate and is written back as 1 on leaving the block.
    struct HeldAnimation {
      CDravView* view;
      int32_t kept;
      ~HeldAnimation() {
        if (view) view->SetEmbeddedControlsWord(kept);
      }
    } held{view, view ? view->GetEmbeddedControlsWord() : 0};
    if (view) view->SetEmbeddedControlsWord(0);
    object->Activate();
    return 1;
  }
  FigureRecordTool tool(document->GetStore());
  tool.Bind(document);
  std::string macro;
  // The macro text is fetched just to learn whether there is one; RunFigureMacro works from page
  // and figure.
  if (tool.GetFigureMacro(page, figure, &macro)) tool.RunFigureMacro(page, figure);
  return 1;
}

int CSlideShowMode::OnKeyDown(UINT key, UINT repeat, UINT flags, int, int32_t, int32_t) {
  CEditPane* pane = nullptr;
  CSlideSetup* slides = nullptr;
  if (!Present(&pane, &slides)) return 1;
  switch (key) {
    case VK_SHIFT:
      // Auto-repeat of a held Shift is skipped, so the cursor is set once per press.
      if (MarkerInput(*slides) && !(flags & kKeyRepeatFlag)) {
        pane->SetCursorShape(kMarkerShiftCursor);
        pane->ApplyCursor();
      }
      return 1;
    case VK_PRIOR:
      return PreviousPage();
    case VK_NEXT:
      return NextPage();
    default:
      return 1;
  }
}

int CSlideShowMode::OnKeyUp(UINT key, UINT, UINT flags, int, int32_t, int32_t) {
  CEditPane* pane = nullptr;
  CSlideSetup* slides = nullptr;
  if (!Present(&pane, &slides)) return 0;
  if (key == VK_SHIFT && MarkerInput(*slides) && !(flags & kKeyRepeatFlag)) {
    pane->SetCursorShape(kMarkerCursor);
    pane->ApplyCursor();
  }
  return 0;
}

int CSlideShowMode::OnContextMenu(int page, int screenX, int screenY) {
  CDravDoc* document = GetDocument();
  CDravView* view = document->GetActiveView();
  if (view && view->GetRunAnimation() &&
      GetSelectionManager()->IsControlFrameAt(static_cast<int16_t>(page),
                                              POINT{screenX, screenY})) {
    return 1;
  }
  document->FireShortcutMenuRequired(kShowMenu, screenX, screenY, 0);
  return 1;
}

int CSlideShowMode::NextPage() { return TurnTo(1); }
int CSlideShowMode::PreviousPage() { return TurnTo(-1); }

int CSlideShowMode::TurnTo(int step) {
  CDravDoc* document = GetDocument();
  CEditPane* pane = document->GetActiveViewPane();
  CDravView* view = document->GetActiveView();
  CSlideShowPlayer* player = view ? view->GetSlideShowPlayer() : nullptr;
  if (!pane || !player) return 0;
  const int target = pane->GetCurrentPage() + step;
  // Page 5 with a last page of 5 gives target 6 and answers 0 before the player or the message
  // queue is touched.
  if (target < document->GetFirstPageIndex() || target > document->GetLastPageIndex()) return 0;
  player->GoToPage(target);
  MSG message;
  // A null window takes the key messages of every window of this thread; the loop ends when none
  // is left.
  while (PeekMessageW(&message, nullptr, kFirstDroppedKey, kLastDroppedKey, PM_REMOVE)) {
  }
  return 1;
}

int CSlideShowMode::PickFigure(CEditPane* pane, int page, FDMPOINT point, uint32_t code) {
  CSelectionManager* selection = GetSelectionManager();
  if (!selection) return -1;
  // Emptied first so that an item left from other work cannot pass for the pick.
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  int figure = -1;
  if (selection->SelectAt(pane, static_cast<int16_t>(page),
                          FDMRECT{point.x, point.y, point.x, point.y}, point, code, 0, 0) &&
      selection->GetSelectionCount(CSelectionManager::kWorkingSlot) > 0) {
    figure = selection->GetItemAt(CSelectionManager::kWorkingSlot, 0)->GetNumber();
  }
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  return figure;
}

bool CSlideShowMode::HitsLinkTarget(CEditPane* pane, int page, FDMPOINT point) {
  const int figure = PickFigure(pane, page, point, kFigurePickCode);
  if (figure < 0) return false;
  CDravDoc* document = GetDocument();
  std::unique_ptr<CFigureObject> object =
      document->LoadFigureObject(&document->GetPageSet(), page, figure, kWholeFigure);
  // A figure that cannot be loaded is no target, so the click pages on.
  if (!object) return false;
  if (IsPasteFrame(object->GetRecord())) return true;
  FigureRecordTool tool(document->GetStore());
  tool.Bind(document);
  std::string macro;
  return tool.GetFigureMacro(page, figure, &macro) != 0;
}
