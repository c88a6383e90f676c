#include "edit/MoveEachFigureUndo.h"

#include <array>
#include <memory>

#include "bwfdm/FdmStore.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "interaction/Selection.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/FrameOleItems.h"

bool CMoveEachFigureUndo::ReadCorners(CDravDoc* document, std::vector<FDMPOINT>& corners) {
  const int count = GetStateCount(kBefore);
  corners.assign(static_cast<size_t>(count), FDMPOINT{});
  for (int i = count - 1; i >= 0; --i) {
    std::unique_ptr<CFigureObject> figure =
        document->LoadFigureObject(&document->GetPageSet(), GetStatePage(kBefore),
                                   GetFigureNumber(kBefore, i), FDM_PART_WHOLE);
    FDMRECT bounds{};
    if (!figure || !figure->GetBoundsRect(&bounds, 1)) return false;
    corners[static_cast<size_t>(i)] = FDMPOINT{bounds.left, bounds.top};
  }
  return true;
}

int CMoveEachFigureUndo::Attach(CDravDoc* document) {
  if (!CaptureSelection(document, kBefore)) return 0;
  if (!ReadCorners(document, offsets_)) {
    offsets_.clear();
    return 0;
  }
  return 1;
}

int CMoveEachFigureUndo::Close(CDravDoc* document) {
  std::vector<FDMPOINT> corners;
  if (!ReadCorners(document, corners)) return 0;
  for (size_t i = 0; i < offsets_.size(); ++i) {
    offsets_[i].x -= corners[i].x;
    offsets_[i].y -= corners[i].y;
  }
  return 1;
}

int CMoveEachFigureUndo::UndoChange(CDravDoc* document, CSelection* selection) {
  const shared::PageSetRecord& pageSet = selection->GetPageSet();
  for (int i = GetStateCount(kBefore) - 1; i >= 0; --i) {
    const int number = GetFigureNumber(kBefore, i);
    std::unique_ptr<CFigureObject> figure =
        document->LoadFigureObject(&pageSet, selection->GetPage(), number, FDM_PART_WHOLE);
    if (!figure || !figure->Move(offsets_[static_cast<size_t>(i)]) ||
        !document->ReplaceFigureIn(&pageSet, selection->GetPage(), number, figure->GetRecord())) {
      return 0;
    }
    const shared::FigureKind kind = figures::RecordKindOf(figure->GetRecord());
    if (kind == shared::FigureKind::PasteFrame || kind == shared::FigureKind::OleFrame) {
      UpdateFrameItemPosition(document, figure->GetRecord());
    }
  }
  // The figures moved under the selection: its extents are computed anew.
  selection->InvalidateRegions();
  return 1;
}

int CMoveEachFigureUndo::RedoChange(CDravDoc*, CSelection*) {
  // Not built yet: waits for the command that moves each figure.
  return 0;
}
