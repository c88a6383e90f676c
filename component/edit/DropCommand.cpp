/*
 * Appends the figures of a dropped page set to one page of the document and selects them. Execute
 * finds the first slot with figures and works out one common offset, then PlaceFigure loads,
 * moves, stamps and appends each figure in turn. During the document's own drag the selection is
 * not touched, since the drag commands delete their originals through it afterwards.
 */
#include "edit/DropCommand.h"

#include <memory>

#include "bwfdm/FdmStore.h"
#include "edit/UndoManager.h"
#include "figures/FigureObject.h"
#include "interaction/DropTargetHelper.h"
#include "interaction/Selection.h"
#include "interaction/items/SelectionItem.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "text/TextFrameArea.h"
#include "win/Input.h"

namespace {

// Figures are read whole, with exactly their stored size reserved.
constexpr int kDroppedFigureParts = 15 | 1;

// Reference figures and paste frames need more than their records (see the
// header).
bool IsPlainDroppedFigure(const uint8_t* record) {
  // The kind word sits at byte 2 of the record. OLE frames are refused along with the other two
  // kinds.
  const shared::FigureKind kind = shared::KindOfWord(shared::ReadU16LE(record + 2));
  return kind != shared::FigureKind::Reference && kind != shared::FigureKind::PasteFrame &&
         kind != shared::FigureKind::OleFrame;
}

}  // namespace

CDropCommand::CDropCommand(CDravDoc* document, CEditPane* pane,
                           const shared::PageSetRecord& dropPages, int16_t page, POINT point,
                           POINT centre)
    : CEditCommand(document),
      pane_(pane),
      dropPages_(dropPages),
      page_(page),
      point_(point),
      centre_(centre) {}

int CDropCommand::CheckTargetsExist() {
  if (GetDocument()->GetFigureCount(page_) > kMostPageFigures) ThrowDocumentError(kErrPageFull);
  return 1;
}

void CDropCommand::BeginUndoGroup(void*) {
  if (CUndoManager* undo = GetUndoManager()) undo->BeginGroup(undo_category::kPaste, nullptr);
}

// Works on a loaded copy, so the dropped pages keep their figure as it was. False means that the
// figure could not be loaded, moved, appended or selected, or is of a refused kind.
bool CDropCommand::PlaceFigure(int slot, int index, FDMPOINT offset, int selectAs) {
  CDravDoc* document = GetDocument();
  std::unique_ptr<CFigureObject> figure =
      document->LoadFigureObject(&dropPages_, slot, index, kDroppedFigureParts);
  if (!figure || !IsPlainDroppedFigure(figure->GetRecord()) || !figure->Move(offset)) return false;
  // The move and the plane stamp must come before HoldingText, because the record it returns is
  // the one appended.
  document->StampInputPlaneOfActivePane(figure->GetRecord());
  // A frame whose text lies in the dropped pages' text block brings it.
  const FDMPAGESET source = ToStorePageSet(dropPages_);
  std::vector<uint8_t> room;
  uint8_t* record = textarea::HoldingText(&source, figure->GetRecord(), &room);
  if (!record || !document->AppendFigureTo(&document->GetPageSet(), page_, record)) return false;
  // A negative selectAs succeeds without touching the selection.
  return selectAs < 0 || GetTarget()->AddFigure(selectAs, kItemAtTail, 1);
}

int CDropCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  const CDropTargetHelper* drop = document->GetDropHandler();
  // Without a drop handler the drop counts as coming from elsewhere, and the selection is
  // replaced.
  const bool selects = !drop || !drop->IsSelfDrag();
  if (selects) {
    SelectionContext context;
    context.pageSet = document->GetPageSet();
    context.pane = pane_;
    context.code = kWholePageCode;
    context.page = page_;
    target->RemoveAll();
    // The context has to name the page set and page before PlaceFigure adds figures to the
    // selection by number.
    target->SetContext(context);
  }
  const FDMPAGESET set = ToStorePageSet(dropPages_);
  int slots = 0;
  FdmGetPageCount(document->GetStore(), &set, &slots, nullptr);
  // Slots count from 1. With three slots and figures only in the second, the search stops at 2; if
  // none holds any, slot ends one past slots. The bound is tested first, so no slot beyond the
  // last is queried.
  int slot = 1;
  while (slot <= slots && FdmGetFigureCount(document->GetStore(), &set, slot) <= 0) ++slot;
  if (slot > slots) {
    MessageBeep(MB_OK);
    return 0;
  }
  const int count = FdmGetFigureCount(document->GetStore(), &set, slot);
  // Read before the loop, as each append raises the count. On a page with 12 figures the first
  // dropped one becomes number 12, the next 13.
  const int first = document->GetFigureCount(page_);
  // Every figure gets the same offset, which keeps their arrangement: centre (200, 100) and drop
  // point (500, 300) give (300, 200).
  const FDMPOINT offset{point_.x - centre_.x, point_.y - centre_.y};
  for (int i = 0; i < count; ++i) {
    if (!PlaceFigure(slot, i, offset, selects ? first + i : -1)) {
      // In a self drag nothing was added here, so the dragged selection stays as it is.
      if (selects) target->RemoveAll();
      MessageBeep(MB_OK);
      return 0;
    }
  }
  // The last point changes only when every figure was placed.
  document->SetLastPoint(FDMPOINT{point_.x, point_.y});
  return 1;
}
