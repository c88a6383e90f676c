// CDropCommand: the drop of native figures onto a page of the document. The
// drop handler has read the dropped figures into its scratch page set and
// shown them at the cursor centred on their common bounding box; the
// command appends the figures of the set's first slot that holds any to the
// page, moved so that that centre lands on the drop point, each in the
// active pane's input plane, in one undo group (a paste's), and selects
// them. While the document drags its own selection out, the selection
// stays the dragged one, which the drag then removes for a move.
//
// Not built yet: waits for the paste command's full form, which this one
// joins: dropped reference figures and paste frames (refused here, as the
// paste refuses them) and the placements in front of or behind the
// selection.
#pragma once

#include <cstdint>

#include "edit/EditCommand.h"
#include "shared/PageSetRecord.h"
#include "win/Geometry.h"

class CDropCommand : public CEditCommand {
 public:
  // A page that holds this many figures takes no more.
  static constexpr int kMostPageFigures = 29999;
  static constexpr shared::DocumentErrorCode kErrPageFull = 0x2020CAA;

  // The figures land on page of the document as pane shows it.
  CDropCommand(CDravDoc* document, CEditPane* pane, const shared::PageSetRecord& dropPages,
               int16_t page, POINT point, POINT centre);

  int CheckTargets() override { return 1; }
  // The page dropped on must have room (0x2020CAA).
  int CheckTargetsExist() override;
  int SortsTargets() override { return 0; }
  int GetRedrawMode() override { return kRedrawAfterToo; }
  void BeginUndoGroup(void* argument) override;
  // 1 when every figure was placed; 0 (a beep) when the set holds none or
  // one cannot be placed, the figures placed before it taken out of the
  // selection again.
  int Execute(void* argument) override;

 private:
  // Appends figure index of the slot moved by offset; selected as figure
  // selectAs of the page unless that is negative.
  bool PlaceFigure(int slot, int index, FDMPOINT offset, int selectAs);

  CEditPane* pane_;
  shared::PageSetRecord dropPages_;
  int16_t page_;
  POINT point_;
  POINT centre_;
};
