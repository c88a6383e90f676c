#include "interaction/DropTargetHelper.h"

#include <algorithm>
#include <memory>

#include "bwfdm/FdmStore.h"
#include "com/DataObject.h"
#include "edit/ClipboardCommands.h"
#include "edit/DragTransformCommand.h"
#include "edit/DropCommand.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecordTool.h"
#include "geometry/PlaneMasks.h"
#include "geometry/RectGeometry.h"
#include "interaction/CommandPreviewOverlay.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/MouseMode.h"
#include "interaction/SelectionManager.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravItemContainer.h"
#include "view/EditPane.h"
#include "win/GlobalMemory.h"
#include "win/Input.h"
#include "zidu/OleDataObject.h"

namespace {

// Figures are read whole, with exactly their stored size reserved.
constexpr int kWholeFigureParts = 15 | 1;

// The format the component would paste from data; 0 for none.
UINT PasteFormatOf(COleDataObject& data, UINT* textFormat) {
  CDravControlApp& app = TheDravApp();
  *textFormat = app.ChooseTextPasteFormat(data);
  return app.ChoosePasteFormat(data, false);
}

// The first of frame data, the own document and the older own document
// that the data offers; 0 for none.
UINT FigureFormatOf(COleDataObject& data) {
  const CDravControlApp& app = TheDravApp();
  for (DravClipboardFormat format :
       {DravClipboardFormat::FrameData, DravClipboardFormat::NativeDocumentCurrent,
        DravClipboardFormat::NativeDocument}) {
    const UINT code = app.GetClipboardFormat(format);
    if (code != 0 && data.IsDataAvailable(static_cast<CLIPFORMAT>(code))) return code;
  }
  return 0;
}

bool Inside(POINT p, const RECT& r) {
  return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

}  // namespace

CDropTargetHelper::CDropTargetHelper(CDravDoc* document, CSelectionManager* selection)
    : document_(document), selection_(selection) {}

CDropTargetHelper::~CDropTargetHelper() {
  ClearFeedback();
  if (hasDropPages_ && document_) document_->FreePageSet(&dropPages_);
}

void CDropTargetHelper::BeginSelfDrag() {
  selfDrag_ = true;
  if (document_) document_->PostUpdateCode(kSelfDragCode);
}

void CDropTargetHelper::EndSelfDrag() {
  selfDrag_ = false;
  if (document_) document_->CancelUpdateCode(kSelfDragCode);
}

bool CDropTargetHelper::AllowsLink(IDataObject* data) const {
  if (!data || !document_ || !TheDravApp().RegisterClipboardFormats()) return false;
  COleDataObject wrapper;
  wrapper.Attach(data, FALSE);
  const bool ownFigures = FigureFormatOf(wrapper) != 0;
  wrapper.Detach();
  return !ownFigures;
}

void CDropTargetHelper::Reset() {
  ClearFeedback();
  acceptable_ = false;
  figures_ = false;
  figuresCentre_ = POINT{kNoPoint, kNoPoint};
  hotSpot_ = POINT{};
  objectSize_ = SIZE{};
}

bool CDropTargetHelper::DragEnter(IDataObject* data, CEditPane* pane, int page, POINT point) {
  Reset();
  dragging_ = true;
  page_ = page;
  point_ = point;
  CMouseMode* mode = document_ ? document_->GetCurrentMode() : nullptr;
  if (!data || !document_ || !selection_ || !document_->GetOverlayManager() ||
      (mode && !mode->AcceptsDrop()) || !TheDravApp().RegisterClipboardFormats()) {
    return false;
  }
  COleDataObject wrapper;
  wrapper.Attach(data, FALSE);
  UINT text = 0;
  const UINT pasted = PasteFormatOf(wrapper, &text);
  if (const UINT figureFormat = FigureFormatOf(wrapper)) {
    figures_ = ReadFigures(wrapper, figureFormat) && FindFiguresCentre();
    // Without a preview the figures still drop where the cursor is.
    if (figures_ && !BuildFiguresFeedback(pane)) ClearFeedback();
    acceptable_ = figures_ || text != 0;
  } else {
    acceptable_ = pasted != 0 || text != 0;
    if (acceptable_) BuildObjectFeedback(wrapper, pasted);
  }
  wrapper.Detach();
  return acceptable_;
}

bool CDropTargetHelper::ReadFigures(COleDataObject& data, UINT format) {
  if (hasDropPages_) document_->FreePageSet(&dropPages_);
  hasDropPages_ = document_->CreatePageSet(&dropPages_, document_->GetPageCount(),
                                           document_->GetBackPageCount()) != 0;
  if (!hasDropPages_) return false;
  const FigureRecordTool tool(document_->GetStore());
  const FDMPAGESET set = ToStorePageSet(dropPages_);
  const auto clipFormat = static_cast<CLIPFORMAT>(format);
  if (format == TheDravApp().GetClipboardFormat(DravClipboardFormat::NativeDocument)) {
    std::unique_ptr<void, decltype(&GlobalFree)> block(data.GetGlobalData(clipFormat), &GlobalFree);
    return block && tool.ReadGlobalFigures(block.get(), set) != 0;
  }
  FORMATETC request{clipFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE};
  STGMEDIUM medium{};
  if (!data.GetData(clipFormat, &medium, &request)) return false;
  const bool read =
      medium.tymed == TYMED_ISTORAGE && medium.pstg && tool.ReadStorageFigures(medium.pstg, set);
  ReleaseStgMedium(&medium);
  return read;
}

bool CDropTargetHelper::FindFiguresCentre() {
  const FDMPAGESET set = ToStorePageSet(dropPages_);
  HFDM store = document_->GetStore();
  int slots = 0;
  FdmGetPageCount(store, &set, &slots, nullptr);
  int slot = 1;
  while (slot <= slots && FdmGetFigureCount(store, &set, slot) <= 0) ++slot;
  if (slot > slots) return false;
  RECT extent{};
  const int count = FdmGetFigureCount(store, &set, slot);
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<CFigureObject> figure =
        document_->LoadFigureObject(&dropPages_, slot, i, kWholeFigureParts);
    RECT box{};
    if (!figure || !document_->GetRecordBounds(figure->GetRecord(), &box, 0)) return false;
    extent = i == 0 ? box
                    : RECT{std::min(extent.left, box.left), std::min(extent.top, box.top),
                           std::max(extent.right, box.right), std::max(extent.bottom, box.bottom)};
  }
  figuresCentre_ = POINT{MiddleOf(extent.left, extent.right), MiddleOf(extent.top, extent.bottom)};
  return true;
}

bool CDropTargetHelper::DragOver(CEditPane* pane, int page, POINT point, const RECT& visible) {
  point_ = point;
  if (!acceptable_) return false;
  CModeOverlayManager* overlays = document_->GetOverlayManager();
  if (page != page_ && overlays) {
    overlays->SetOverlayPage(figuresOverlay_, static_cast<int16_t>(page));
    overlays->SetOverlayPage(objectOverlay_, static_cast<int16_t>(page));
  }
  page_ = page;
  if (!Inside(point, visible)) {
    HideFeedback();
    return false;
  }
  CDravView* view = pane ? pane->GetViewControl() : nullptr;
  if (figuresOverlay_) {
    figuresOverlay_->AttachToView(view);
    auto* preview = static_cast<CCommandPreviewOverlay*>(figuresOverlay_);
    preview->SetDragPoint(FDMPOINT{point.x, point.y}, 0);
  } else if (objectOverlay_) {
    objectOverlay_->AttachToView(view);
    PlaceObjectFrame(point);
    overlays->RedrawOverlay(objectOverlay_);
  }
  return true;
}

bool CDropTargetHelper::Drop(IDataObject* data, CEditPane* pane, DWORD keyState, POINT point,
                             const RECT& visible) {
  point_ = point;
  const bool acceptable = acceptable_ && data;
  const bool figures = figures_;
  ClearFeedback();
  acceptable_ = false;
  dragging_ = false;
  if (!Inside(point, visible)) {
    MessageBeep(0);
    return false;
  }
  if (!acceptable || !pane) return false;
  if (figures) {
    CDropCommand command(document_, pane, dropPages_, static_cast<int16_t>(page_), point,
                         figuresCentre_);
    // The command runs on the pane dropped on, which need not be the
    // document's active one (a window the user has not clicked into). A
    // drop of the document's own drag keeps the dragged selection, which
    // the drag removes for a move; any other drop selects what it placed.
    if (!selfDrag_) selection_->HideSelection();
    const int ran = selection_->ExecuteCommandOnContext(command, pane);
    if (ran == 1 && !selfDrag_) selection_->CommitWorkingSelection(1, 1);
    return ran == 1;
  }
  COleDataObject wrapper;
  wrapper.Attach(data, FALSE);
  UINT text = 0;
  const UINT format = PasteFormatOf(wrapper, &text);
  wrapper.Detach();
  if (format == 0 && text != 0) return DropText(data, pane, point);
  // Not built yet: waits for the frame paste, which puts the object's frame
  // centred where its rectangle was (the point moved from the grab point
  // to the object's centre).
  CDravItemContainer* items = document_->GetItemContainer();
  if (!items) return false;
  if (items->IsOwnDocumentFormat(format)) return false;
  // Ctrl and Shift ask for a link; the pane asks it only of data that can be
  // linked (never of the component's own figure data).
  if ((keyState & MK_CONTROL) && (keyState & MK_SHIFT)) {
    return items->InsertObjectFromDataAs(0, 1, 0, nullptr, 0, nullptr, data) != nullptr;
  }
  return items->InsertObjectFromData(data) != nullptr;
}

bool CDropTargetHelper::DropText(IDataObject* data, CEditPane* pane, POINT point) {
  // The text goes into a new frame whose corner is the drop point, made
  // and filled as a paste of the dropped data, in one paste group.
  CPasteCommand command(document_, CPasteCommand::kNewFrame, CPasteCommand::kNoPlacement, point, 0,
                        static_cast<int16_t>(page_));
  command.TakeDataFrom(data, pane);
  const int ran = selection_->ExecuteCommandOnContext(command, pane);
  if (ran == 1) selection_->CommitWorkingSelection(1, 1);
  return ran == 1;
}

void CDropTargetHelper::DragLeave() {
  Reset();
  dragging_ = false;
  point_ = POINT{kNoPoint, kNoPoint};
}
