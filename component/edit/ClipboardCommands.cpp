#include "edit/ClipboardCommands.h"
#include "edit/WaitGuidance.h"

#include <algorithm>
#include <memory>

#include "files/DocFileTool.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "objectmodel/EditSetup.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecordTool.h"
#include "geometry/PlaneMasks.h"
#include "geometry/RectGeometry.h"
#include "interaction/items/SelectionItem.h"
#include "edit/UndoManager.h"
#include "text/TextFrameArea.h"
#include "bwfdm/FdmStore.h"
#include "com/DataObject.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "win/GlobalMemory.h"
#include "win/Input.h"
#include "zidu/OleDataObject.h"

namespace {

// Figures are read whole, with exactly their stored size reserved.
constexpr int kWholeFigureParts = 15 | 1;
// The page's plane flags cleared after the paste.
constexpr int kPlaneFlagsMask = 7;

// A temporary page set shaped like the document's: a native document keeps
// its figures in the page slots they came from.
class ScratchPages {
 public:
  explicit ScratchPages(CDravDoc* document) : document_(document) {
    document_->CreatePageSet(&set_, document_->GetPageCount(), document_->GetBackPageCount());
  }
  ~ScratchPages() { document_->FreePageSet(&set_); }
  ScratchPages(const ScratchPages&) = delete;
  ScratchPages& operator=(const ScratchPages&) = delete;
  const shared::PageSetRecord& Get() const { return set_; }

 private:
  CDravDoc* document_;
  shared::PageSetRecord set_{};
};

bool IsNativeFormat(UINT format) {
  if (format == 0) return false;
  const CDravControlApp& app = TheDravApp();
  return format == app.GetClipboardFormat(DravClipboardFormat::FrameData) ||
         format == app.GetClipboardFormat(DravClipboardFormat::NativeDocumentCurrent) ||
         format == app.GetClipboardFormat(DravClipboardFormat::NativeDocument);
}

// Reference figures and paste frames need more than their records to be
// pasted (see the header).
bool IsPlainFigure(const uint8_t* record) {
  const shared::FigureKind kind = shared::KindOfWord(shared::ReadU16LE(record + 2));
  return kind != shared::FigureKind::Reference && kind != shared::FigureKind::PasteFrame &&
         kind != shared::FigureKind::OleFrame;
}

}  // namespace

CPasteCommand::CPasteCommand(CDravDoc* document, int32_t flags, int32_t placement,
                             std::optional<POINT> point, int32_t figureNumber, int16_t page)
    : CEditCommand(document),
      flags_(flags),
      placement_(placement),
      point_(point),
      figureNumber_(figureNumber),
      page_(page) {
  if (point) {
    pastePoint_ = *point;
  } else if (CEditPane* pane = document ? document->GetActiveViewPane() : nullptr) {
    const FDMRECT visible = pane->GetVisibleDocRect();
    pastePoint_ =
        POINT{MiddleOf(visible.left, visible.right), MiddleOf(visible.top, visible.bottom)};
  }
}

UINT CPasteCommand::NativeFormat(COleDataObject& clipboard) const {
  CDravControlApp& app = TheDravApp();
  UINT chosen = 0;
  if ((flags_ & kChosenFormat) == 0) {
    chosen = app.ChoosePasteFormat(clipboard, false);
  } else if (GetDocument()->GetEditSetup()->m_pasteFormat == 0) {
    // Asked for no format in particular, only frame data is pasted as
    // figures; anything else becomes a paste frame.
    chosen = app.ChoosePasteFormat(clipboard, true);
    if (chosen != app.GetClipboardFormat(DravClipboardFormat::FrameData)) chosen = 0;
  }
  return IsNativeFormat(chosen) ? chosen : 0;
}

int CPasteCommand::CheckTargets() {
  COleDataObject clipboard;
  // Not built yet: the placements (see the header).
  if (placement_ == kNoPlacement && clipboard.AttachClipboard() && NativeFormat(clipboard)) {
    return 1;
  }
  MessageBeep(MB_OK);
  return 0;
}

int CPasteCommand::CheckTargetsExist() {
  const int page = page_ != kTargetPage ? page_ : GetTargetPage();
  if (GetDocument()->GetFigureCount(page) > kMostPageFigures) ThrowDocumentError(kErrPageFull);
  return 1;
}

void CPasteCommand::BeginUndoGroup(void*) {
  if (CUndoManager* undo = GetUndoManager()) undo->BeginGroup(undo_category::kPaste, nullptr);
}

bool CPasteCommand::ReadNative(COleDataObject& clipboard, UINT format,
                               const shared::PageSetRecord& pageSet) {
  CDravDoc* document = GetDocument();
  const auto clipFormat = static_cast<CLIPFORMAT>(format);
  if (format == TheDravApp().GetClipboardFormat(DravClipboardFormat::NativeDocument)) {
    // The copy the clipboard gives is freed also when the block is refused
    // with a raise (one shorter than its length field says).
    std::unique_ptr<void, decltype(&GlobalFree)> block(clipboard.GetGlobalData(clipFormat),
                                                       &GlobalFree);
    return block && FigureRecordTool(document->GetStore())
                            .ReadFiguresFromGlobal(block.get(), ToStorePageSet(pageSet)) != 0;
  }
  FORMATETC request{clipFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE};
  STGMEDIUM medium{};
  if (!clipboard.GetData(clipFormat, &medium, &request)) return false;
  const bool read = medium.tymed == TYMED_ISTORAGE && medium.pstg &&
                    document->GetFileTool()->ReadNativeDocument(
                        medium.pstg, CDocFileTool::kVersionTag, CDocFileTool::kReadParts, pageSet);
  ReleaseStgMedium(&medium);
  return read;
}

bool CPasteCommand::PlaceFigures(const shared::PageSetRecord& pageSet, int slot, FDMPOINT anchor) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  const int page = target->GetPage();
  const FDMPAGESET source = ToStorePageSet(pageSet);
  const int count = FdmGetFigureCount(document->GetStore(), &source, slot);
  const int first = document->GetFigureCount(page);
  const FDMPOINT offset{pastePoint_.x - anchor.x, pastePoint_.y - anchor.y};
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<CFigureObject> figure =
        document->LoadFigureObject(&pageSet, slot, i, kWholeFigureParts);
    if (!figure || !IsPlainFigure(figure->GetRecord()) || !figure->Move(offset)) return false;
    document->StampInputPlaneOfActivePane(figure->GetRecord());
    // A frame whose text lies in the scratch pages' text block brings it.
    std::vector<uint8_t> room;
    uint8_t* record = textarea::HoldingText(&source, figure->GetRecord(), &room);
    if (!record || !document->AppendFigureTo(&document->GetPageSet(), page, record) ||
        !target->AddFigure(first + i, kItemAtTail, 1)) {
      return false;
    }
  }
  return true;
}

int CPasteCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  WaitGuidance wait(document);
  CSelection* target = GetTarget();
  if (page_ != kTargetPage) target->SetPage(page_);
  COleDataObject clipboard;
  const UINT format = clipboard.AttachClipboard() ? NativeFormat(clipboard) : 0;
  target->RemoveAll();
  ScratchPages scratch(document);
  if (!format || !ReadNative(clipboard, format, scratch.Get())) {
    MessageBeep(MB_OK);
    return 0;
  }
  // The figures of the first page slot that holds any.
  const FDMPAGESET set = ToStorePageSet(scratch.Get());
  const int lastSlot = document->GetPageCount() + document->GetBackPageCount();
  int slot = 1;
  while (slot <= lastSlot && FdmGetFigureCount(document->GetStore(), &set, slot) <= 0) ++slot;
  if (slot > lastSlot) {
    MessageBeep(MB_OK);
    return 0;
  }
  FDMRECT extent{};
  const int count = FdmGetFigureCount(document->GetStore(), &set, slot);
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<CFigureObject> figure =
        document->LoadFigureObject(&scratch.Get(), slot, i, kWholeFigureParts);
    RECT box{};
    if (!figure || !document->GetRecordBounds(figure->GetRecord(), &box, 0)) return 0;
    const FDMRECT b{box.left, box.top, box.right, box.bottom};
    extent = i == 0 ? b
                    : FDMRECT{std::min(extent.left, b.left), std::min(extent.top, b.top),
                              std::max(extent.right, b.right), std::max(extent.bottom, b.bottom)};
  }
  const FDMPOINT anchor =
      point_ ? FDMPOINT{extent.left, extent.top}
             : FDMPOINT{MiddleOf(extent.left, extent.right), MiddleOf(extent.top, extent.bottom)};
  const FDMPAGESET own = ToStorePageSet(document->GetPageSet());
  bool placed = false;
  try {
    placed = PlaceFigures(scratch.Get(), slot, anchor);
  } catch (...) {
    FdmSetPlaneFlags(document->GetStore(), &own, target->GetPage(), 0, kPlaneFlagsMask);
    target->RemoveAll();
    throw;
  }
  FdmSetPlaneFlags(document->GetStore(), &own, target->GetPage(), 0, kPlaneFlagsMask);
  if (!placed) {
    target->RemoveAll();
    MessageBeep(MB_OK);
    return 0;
  }
  document->SetLastPoint(FDMPOINT{pastePoint_.x, pastePoint_.y});
  return 1;
}
