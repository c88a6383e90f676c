// The record of dividing the selected figure into equal parts (category
// 36): the saved copies go back on undo, and redo divides again with the
// part count and the start point kept here.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"
#include "edit/SavedFiguresUndo.h"

class CDivideFigureUndo : public CSavedFiguresUndo {
 public:
  static constexpr int kCategory = 36;

  CDivideFigureUndo(int16_t partCount, int32_t startFlag, FDMPOINT startPoint)
      : partCount_(partCount), startFlag_(startFlag), startPoint_(startPoint) {}
  int GetCategory() override { return kCategory; }
  int RedoChange(CDravDoc* document, CSelection* selection) override;

 private:
  int16_t partCount_;
  int32_t startFlag_;
  FDMPOINT startPoint_;
};
