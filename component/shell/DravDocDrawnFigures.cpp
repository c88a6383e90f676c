// The document's steps for figures that arrive whole: a copy between page
// sets, a page set taken over from elsewhere, and a figure the user has
// finished drawing, which becomes one undoable step and, for the drawn
// special kinds, is first offered to the picked targets.
#include <algorithm>
#include <array>

#include "objectmodel/attributes/Border.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "figures/DrawnSpecialFigureBuilder.h"
#include "view/EditPane.h"
#include "figures/FigureObject.h"
#include "objectmodel/attributes/InputSetup.h"
#include "edit/JoinWithFigureCommand.h"
#include "geometry/PlaneMasks.h"
#include "interaction/SelectionManager.h"
#include "shell/UndoGroupScope.h"
#include "edit/UndoManager.h"
#include "bwfdm/FdmStore.h"
#include "shared/DocumentError.h"

namespace {

// Fills the value slots a special kind does not set: a road line hands the builder -1, -1, -1, a
// railway its interval followed by -1, -1.
constexpr double kDrawnUnsetValue = -1;
constexpr int kDrawnCurrentBorder = 0;

// Posts the application's view command and the host notice 0 when a
// drawing step ends, also when an exception leaves it.
class DrawingEndNotice {
 public:
  explicit DrawingEndNotice(CDravDoc* document) : document_(document) {}
  ~DrawingEndNotice() {
    TheDravApp().PostNextOperation();
    document_->PostHostNotify(0);
  }
  DrawingEndNotice(const DrawingEndNotice&) = delete;
  DrawingEndNotice& operator=(const DrawingEndNotice&) = delete;

 private:
  // Not owned; the document must outlive the guard, whose destructor still calls it.
  CDravDoc* document_;
};

}  // namespace

// Loads the whole source figure into a temporary object and appends its record to the target page.
// Returns 0 when the load, the page selection or the append fails. It opens no undo group and
// redraws nothing, so both are left to the caller.
int CDravDoc::CopyFigureTo(const shared::PageSetRecord* sourceSet, int sourcePage, int sourceIndex,
                           const shared::PageSetRecord* targetSet, int targetPage) {
  std::unique_ptr<CFigureObject> figure =
      LoadFigureObject(sourceSet, sourcePage, sourceIndex, FDM_PART_WHOLE);
  if (!figure || !targetSet) return 0;
  FDMPAGESET set = ToStorePageSet(*targetSet);
  // The append names no page and goes to the one selected here, so the two store calls must stay
  // in this order.
  if (!FdmSelectEditPage(store_, &set, targetPage)) return 0;
  if (!FdmAppendFigure(store_, figure->GetRecord())) return 0;
  if (IsSamePageSet(*targetSet, pageSet_) && targetPage == GetSpecialPageIndex()) {
    MarkReferenceEditChanged();
  }
  return 1;
}

// Checks all four handles before touching anything: one negative handle leaves the document
// exactly as it was.
void CDravDoc::ChangePageSet(const std::array<int32_t, 4>& handles, int pages, int backPages) {
  for (int32_t handle : handles) {
    if (handle < 0) return;
  }
  // The selection refers to figures of the old page set, so it is hidden and emptied before that
  // set can be freed.
  if (selection_) {
    selection_->HideSelection();
    selection_->ClearSlot(CSelectionManager::kCurrentSlot);
  }
  if (ownsPageSet_) FreePageSet(&pageSet_);
  for (size_t i = 0; i < handles.size(); ++i)
    pageSet_.blocks[i] = static_cast<uint32_t>(handles[i]);
  pages_ = static_cast<uint16_t>(pages);
  backPages_ = static_cast<uint16_t>(backPages);
  ResetPagePlaneSettings();
  for (POSITION v = GetFirstViewPosition(); v;) {
    if (auto* view = dynamic_cast<CDravView*>(GetNextView(v))) view->RebindPanesToPageSet();
  }
  RedrawAllPanes();
  // The document does not own the adopted set, so the next change of page set will not free it.
  ownsPageSet_ = false;
}

// Limits the counts to what the store's page set can hold. With 10 slots, 3 of them reserved, a
// request for 8 pages and 4 back pages becomes 10 - 3 - 2 = 5 and 3. If the store gives no count,
// nothing changes.
void CDravDoc::SetPageCounts(int pages, int backPages) {
  const FDMPAGESET set = ToStorePageSet(pageSet_);
  int slots = 0;
  int reserved = 0;
  if (!FdmGetPageCount(store_, &set, &slots, &reserved)) return;
  backPages = std::clamp(backPages, 0, reserved);
  pages = std::clamp(pages, 0, std::max(slots - reserved - 2, 0));
  // Compared after clamping, so an excessive request that ends at the present counts does not
  // reset the plane settings.
  if (pages == pages_ && backPages == backPages_) return;
  pages_ = static_cast<uint16_t>(pages);
  backPages_ = static_cast<uint16_t>(backPages);
  ResetPagePlaneSettings();
}

void CDravDoc::StampInputPlaneOfActivePane(uint8_t* record) {
  CDravView* view = GetActiveView();
  CEditPane* pane = view ? view->GetActivePane() : nullptr;
  // Plane 1 is used when there is no active view or pane.
  StampInputPlane(pane ? pane->GetInputPlaneNumber() : 1, record);
}

CInputSetup* CDravDoc::GetInputSetup() {
  CInputSetup* setup = GetApp()->GetInputSetup();
  // Set on every call, because the setup belongs to the application and not to this document.
  setup->m_pDocument = this;
  return setup;
}

int CDravDoc::AddNewFigure(int page, CFigureObject* figure) {
  DrawingEndNotice notice(this);
  // Taken before the append, the count is the new figure's index: on a page holding 3 figures it
  // is 3.
  int index = GetFigureCount(page);
  if (!figure || !undo_ || !selection_) return 0;
  // Must precede the append, which receives this record.
  StampInputPlaneOfActivePane(figure->GetRecord());
  UndoGroupScope group(undo_.get(), kUndoInsert);
  int result = AppendFigure(page, figure->GetRecord());
  if (!result) {
    group.Abort();
    return 0;
  }
  // The group closes before the selection changes, so it spans only the append.
  group.End();
  selection_->ClearSlot(CSelectionManager::kWorkingSlot);
  if (GetApp()->Settings().selectAfterDraw == 1) selection_->AddToWorkingSelection(page, index);
  selection_->CommitWorkingSelection(1, 1);
  DrawFigureInPanes(page, figure);
  return result;
}

// Tries the picked targets first for a drawn special kind. Any result but 1 falls through to
// building a separate figure; kind 0 adds the drawn figure unchanged.
int CDravDoc::AddDrawnFigure(int page, CFigureObject* figure, int specialKind) {
  DrawingEndNotice notice(this);
  if (!figure) return 0;
  if (DrawnSpecialFigureBuilder::IsDrawnSpecialKind(specialKind) &&
      ApplyDrawnFigureToTarget(figure->GetRecord(), specialKind) == 1) {
    return 1;
  }
  if (specialKind != 0) return WrapDrawnFigure(page, figure, specialKind);
  return AddNewFigure(page, figure);
}

int CDravDoc::ApplyDrawnFigureToTarget(uint8_t* record, int specialKind) {
  if (!DrawnSpecialFigureBuilder::IsDrawnSpecialKind(specialKind)) return 0;
  // Moves the picked targets into the working slot, from which the command takes its target below.
  selection_->SwapSlots(CSelectionManager::kSpecialTargetSlot, CSelectionManager::kWorkingSlot);
  if (selection_->GetSelectionCount(CSelectionManager::kWorkingSlot) == 0) return 0;
  UndoGroupScope group(undo_.get(), kUndoReplace);
  CJoinWithFigureCommand command(this, CJoinWithFigureCommand::kDrawnFigureSettings, specialKind);
  command.SetTarget(selection_->GetSelection(CSelectionManager::kWorkingSlot));
  int result = command.Run(record, 1);
  if (result != 1) {
    group.Abort();
    return result;
  }
  group.End();
  selection_->CommitWorkingSelection(1, 1);
  return result;
}

int CDravDoc::WrapDrawnFigure(int page, CFigureObject* figure, int specialKind) {
  std::unique_ptr<CFigureObject> built = BuildDrawnSpecialFigure(figure, specialKind);
  if (!built) return 0;
  // The built figure stays owned here and is destroyed on return; only its record is appended.
  return AddNewFigure(page, built.get());
}

std::unique_ptr<CFigureObject> CDravDoc::BuildDrawnSpecialFigure(CFigureObject* path,
                                                                 int specialKind) {
  const CInputSetup& setup = *GetInputSetup();
  std::array<double, 3> values{kDrawnUnsetValue, kDrawnUnsetValue, kDrawnUnsetValue};
  switch (specialKind) {
    case DrawnSpecialFigureBuilder::kRailway:
      values[0] = setup.m_railLineInterval;
      break;
    case DrawnSpecialFigureBuilder::kRoadLine:
      break;
    case DrawnSpecialFigureBuilder::kPrivateRailway:
      values = {setup.m_privateRailWidth, setup.m_privateRailInterval,
                GetBorder(kDrawnCurrentBorder)->m_weight};
      break;
    default:
      // A kind without a case here makes WrapDrawnFigure return 0, and nothing is added.
      return nullptr;
  }
  DrawnSpecialFigureBuilder builder(this);
  shared::DocumentErrorCode code = builder.Build(specialKind, path, values);
  if (code != 0) ThrowDocumentError(code);
  return builder.TakeFigure();
}
