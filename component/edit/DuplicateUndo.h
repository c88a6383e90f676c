// The records of the commands that add figures along the selected one
// (category 6): marks at its division points and copies of a figure on
// them. Each keeps the selection before (the divided figure) and after
// (the added figures); undo deletes the added figures and selects the
// divided one again, redo runs the command again with the parameters kept
// here.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"
#include "edit/SelectionUndo.h"

// Marks: count, start flag (mode) and start point (offset), and the side
// flag, mark kind, size and colour (values a to d).
class CDuplicateExUndo : public CSelectionUndo {
 public:
  static constexpr int kCategory = 6;

  CDuplicateExUndo(int16_t count, int32_t mode, FDMPOINT offset, int32_t valueA, int16_t valueB,
                   int16_t valueC, int32_t valueD)
      : count_(count),
        mode_(mode),
        offset_(offset),
        valueA_(valueA),
        valueB_(valueB),
        valueC_(valueC),
        valueD_(valueD) {}
  int GetCategory() override { return kCategory; }
  int GetUndoRedrawMode() override { return kRedrawFirst; }
  int GetRedoRedrawMode() override { return kRedrawNothing; }
  int UndoChange(CDravDoc* document, CSelection* selection) override;
  int RedoChange(CDravDoc* document, CSelection* selection) override;

 private:
  int16_t count_;
  int32_t mode_;
  FDMPOINT offset_;
  int32_t valueA_;
  int16_t valueB_;
  int16_t valueC_;
  int32_t valueD_;
};

// Copies: copy count, the source figure (option), start flag (mode) and
// start point (offset), the include-ends and reference flags (values a and
// b) and the reference point (second offset). The paste frames among the
// copies are linked when the group closes, so that redo binds the copies
// it makes again to the same OLE items.
class CDuplicateOffsetUndo : public CSelectionUndo {
 public:
  static constexpr int kCategory = 6;

  CDuplicateOffsetUndo(int16_t count, int16_t option, int32_t mode, FDMPOINT offset, int32_t valueA,
                       int32_t valueB, FDMPOINT secondOffset)
      : count_(count),
        option_(option),
        mode_(mode),
        offset_(offset),
        valueA_(valueA),
        valueB_(valueB),
        secondOffset_(secondOffset) {}
  int GetCategory() override { return kCategory; }
  int GetUndoRedrawMode() override { return kRedrawFirst; }
  int GetRedoRedrawMode() override { return kRedrawNothing; }
  // State 1 with the frame links of the copies.
  int Close(CDravDoc* document) override;
  int UndoChange(CDravDoc* document, CSelection* selection) override;
  int RedoChange(CDravDoc* document, CSelection* selection) override;

 private:
  int16_t count_;
  int16_t option_;
  int32_t mode_;
  FDMPOINT offset_;
  int32_t valueA_;
  int32_t valueB_;
  FDMPOINT secondOffset_;
};
