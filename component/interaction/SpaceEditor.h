// CSpaceEditor: opens or closes space on a page. The band between two
// points is the space: inserting (mode 0) moves every figure from the
// band's near edge on away by the band's width (direction 1, along x) or
// height (direction 0, along y); removing (mode 1) moves the figures from
// its far edge on back by as much. Region 0 takes only the figures lying
// wholly within the band's extent across the shift, region 1 every figure
// of the page. Figures on planes outside the plane mask and locked figures
// never move. A figure the shift would push out of the document's work
// area is deleted once the host agrees (Inquire 0x2020D29, answer 5).
//
// The whole change is one undo group headed by a CSpaceInsertRecord or a
// CSpaceRemoveRecord (SpaceUndo.h), whose undo and redo run the shift
// again. Store errors pass on after the group was aborted.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"

class CDravDoc;
class CSelection;

class CSpaceEditor {
 public:
  static constexpr int kInsert = 0;
  static constexpr int kRemove = 1;
  static constexpr int kVertical = 0;
  static constexpr int kHorizontal = 1;
  static constexpr int kWithinBand = 0;
  static constexpr int kWholePage = 1;
  // The plane mask without an active pane: every plane.
  static constexpr uint16_t kAllPlanes = 0x3FFF;
  static constexpr int32_t kLeavingQuestion = 0x2020D29;
  static constexpr int32_t kGoOnAnswer = 5;

  explicit CSpaceEditor(CDravDoc* document);

  // The shift with the active pane's select-plane mask. flag 1 moves the
  // figures of the working selection too; flag 0 leaves them. 1 done or
  // nothing to do, 0 refused by the host or failed.
  int ShiftSpace(int16_t page, FDMPOINT start, FDMPOINT end, int mode, int direction, int region,
                 int flag);
  int ShiftSpaceWith(int16_t page, FDMPOINT start, FDMPOINT end, int mode, int direction,
                     int region, uint16_t planeMask, int flag);

 private:
  struct Shift;
  // 0 untouched, 1 moves, -1 would leave the work area.
  int Test(const Shift& shift, int figure);
  // Collects the figures that move (remove) or leave (both) into the
  // selection; 0 when the host declines, -1 when nothing moves.
  int Collect(const Shift& shift, CSelection& collected);
  void Apply(const Shift& shift);

  CDravDoc* document_;
};
