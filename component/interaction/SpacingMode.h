// CSpacingMode: the mouse mode that opens or closes space on a page: the
// user drags a band, and the figures beyond it shift by the band's width
// or height. Macros run the same operation with SpaceFigures.
//
// Not built yet: waits for the spacing mode's drag and its space editor
// (with the undo records of a shift). Until then SpaceFigures refuses (0)
// and the page stays as it is.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"

class CDravDoc;
class CEditPane;

class CSpacingMode {
 public:
  explicit CSpacingMode(CDravDoc* document) : document_(document) {}
  void Attach(CEditPane* pane) { pane_ = pane; }
  CDravDoc* GetDocument() const { return document_; }
  CEditPane* GetPane() const { return pane_; }
  // Shifts the figures beyond the band from start to end on page by the
  // band's size, with the edit setup's stored settings (mode 0 insert, 1
  // remove; direction 0 vertical, 1 horizontal; region 0 the figures
  // across the band, 1 the whole page): 1 done or nothing to do, 0
  // refused. flag 1 moves the figures of the working selection too;
  // outerGroup nonzero leaves the undo group to the caller.
  int SpaceFigures(int16_t, FDMPOINT, FDMPOINT, int16_t, int16_t, int16_t, int, int) { return 0; }

 private:
  CDravDoc* document_;
  CEditPane* pane_ = nullptr;
};
