// Reference-figure editing in a pane: going to a reference figure, stepping
// through them and registering the edited figures back.
#include <cstring>
#include <string>
#include <vector>

#include "figures/CompositeRecord.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "objectmodel/EditSetup.h"
#include "view/errors/LibraryErrors.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/MouseMode.h"
#include "edit/RegisterReferenceFigureCommand.h"
#include "interaction/SelectionManager.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"

namespace {

constexpr int kReferencePage = CRegisterReferenceFigureCommand::kReferencePage;
constexpr uint16_t kReferencePlanesAToN = 0x3FFF;
constexpr LONG kReferenceInquiryButtons = 1;
constexpr LONG kReferenceNoAnswer = 0;
// The name block of a reference figure and the plane its children take.
constexpr int kReferenceNamePart = 1;
constexpr size_t kReferenceNameBytes = 16;
constexpr uint8_t kReferenceChildPlane = 1;
constexpr int kReferenceActualSizeZoom = 1000;
constexpr int32_t kReferenceRegisteredFromPane = 2;

// The children of reference figure n that are copied for editing (the
// generated parts, 0x1000, stay behind) and its name; a reference figure
// without a name block has the empty name. A store failure raises its error.
std::vector<std::vector<uint8_t>> ReadReferenceChildren(CDravDoc* document, int n,
                                                        std::string* name) {
  std::vector<uint8_t> composite(shared::kMaxCompositeBytes);
  if (document->ReadFigure(kReferencePage, n, composite.data(), static_cast<int>(composite.size()),
                           FDM_PART_WHOLE) <= 0) {
    RaiseFigureStoreError(document->FigureStore());
  }
  std::vector<std::vector<uint8_t>> children =
      figures::BreakUpComposite(document->FigureStore(), composite.data(), false);
  char block[kReferenceNameBytes + 1] = {};
  const bool named = shared::ReadU16LE(composite.data() + figures::kCompositeAttachedKeysAt) &
                     figures::AttachedKeyBit(figures::kGroupNameKey);
  int length = 0;
  HFDM store = document->FigureStore();
  auto* pageSet = reinterpret_cast<const FDMPAGESET*>(&document->GetPageSet());
  if (named &&
      (!FdmSelectPage(store, pageSet, kReferencePage) ||
       !FdmReadFigurePart(store, n, kReferenceNamePart, block, kReferenceNameBytes, &length))) {
    RaiseFigureStoreError(store);
  }
  name->assign(block, strnlen(block, kReferenceNameBytes));
  return children;
}

// The overlays follow the pane and its page.
void GiveOverlaysPane(CDravDoc* document, CEditPane* pane, int16_t page) {
  CModeOverlayManager* overlays = document->GetOverlayManager();
  if (!overlays) return;
  overlays->NotifyAllPane(pane);
  overlays->SetPage(page);
}

}  // namespace

int CEditPane::GoToReferenceFigure(int n) {
  CDravDoc* document = GetDocument();
  if (!document || n == referenceFigure_ || n < 0 || n > kLastReferenceFigure ||
      n > document->GetFigureCount(kReferencePage)) {
    return 0;
  }
  CMouseMode* mode = document->GetCurrentMode();
  if ((mode && !mode->AllowsPageReplacement()) ||
      (referenceEditChanged_ &&
       document->FireInquire(kDropReferenceChangesQuestion, kReferenceInquiryButtons,
                             kReferenceNoAnswer) != kDropReferenceChangesAnswer)) {
    document->FireChangeReferEditFigNumber(referenceFigure_ + 1);
    return 0;
  }
  // The figure and its name are read before anything changes, so that a
  // store failure leaves the pane on the copy it shows.
  std::vector<std::vector<uint8_t>> children;
  std::string name;
  if (n < document->GetFigureCount(kReferencePage)) {
    children = ReadReferenceChildren(document, n, &name);
  }
  const auto page = static_cast<int16_t>(state_.currentPage);
  // A drag keeps its selection; its overlays follow the pane below.
  if (!mode || mode->GetState() != CMouseMode::kStateDragging) {
    if (CSelectionManager* selection = document->GetSelectionManager()) {
      selection->HideSelection();
      selection->ClearSlot(CSelectionManager::kCurrentSlot);
    }
  }
  GiveOverlaysPane(document, this, page);
  document->EndTextEditing(true);

  const int special = document->GetSpecialPageIndex();
  while (document->GetFigureCount(special) > 0) {
    if (!document->DeleteFigure(special, document->GetFigureCount(special) - 1)) {
      // The figures left would mix with the new copy: the pane stays on the
      // figure it shows, under its name, and the store's error is raised.
      RaiseFigureStoreError(document->FigureStore());
    }
  }
  CEditSetup* setup = document->GetEditSetup();
  setup->m_refFigName.clear();
  for (std::vector<uint8_t>& child : children) {
    child[0] = kReferenceChildPlane;
    if (!document->AppendFigure(special, child.data())) return 0;
  }
  setup->m_refFigName = name;

  referenceFigure_ = static_cast<int16_t>(n);
  if (document->GetFigureCount(special) > 0) {
    if (state_.currentPage != special) SetCurrentPage(special, 0);
    ApplyZoom(kSpecialZoomAllFigures, 0, 0);
    SetZoomSpecial(kSpecialZoomNone);
  } else {
    if (state_.currentPage != special) SetCurrentPage(special, 0);
    SetZoomSpecial(kSpecialZoomActualSize);
    SetZoom(kReferenceActualSizeZoom);
    int32_t x = 0;
    int32_t y = 0;
    ComputePageOrigin(&x, &y, 0, 1);
    ShowPoint(special, x, y, 0, kReferenceActualSizeZoom);
  }
  InvalidateAll();
  referenceEditChanged_ = false;
  document->FireChangeReferEditFigNumber(n + 1);
  return 1;
}

int CEditPane::StepReferenceFigure(int forward) {
  return GoToReferenceFigure(forward ? referenceFigure_ + 1 : referenceFigure_ - 1);
}

void CEditPane::RegisterReferenceFigure(int n) {
  CDravDoc* document = GetDocument();
  if (n == -1) n = referenceFigure_;
  CSelectionManager* selection = document->GetSelectionManager();
  selection->HideSelection();
  selection->ClearSlot(CSelectionManager::kCurrentSlot);
  const auto page = static_cast<int16_t>(state_.currentPage);
  GiveOverlaysPane(document, this, page);
  if (selection->SelectAllOnPage(page, kReferencePlanesAToN, 0) <= 0) {
    ThrowDocumentError(kNoFiguresToRegisterError);
  }
  CEditSetup* setup = document->GetEditSetup();
  CRegisterReferenceFigureCommand command(document, n, referenceEditChanged_ ? 1 : 0,
                                          setup->m_refFigName);
  selection->ExecuteCommand(command, nullptr);
  setup->m_refFigNo = n;
  setup->m_refFigRegistMode = kReferenceRegisteredFromPane;
}
