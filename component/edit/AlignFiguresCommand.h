// CAlignFiguresCommand: lines the selected figures up (align) or spreads
// them evenly (distribute), horizontally and vertically, against the
// selection's own extent, a rectangle, a line or a point. Values a setting
// does not use are -1.
//
// Aligning and distributing against the selection's extent (mode 1) or a
// rectangle, line or point (mode 2) work, and aligning edges or centres to
// the nearest grid line of the active pane (mode 3). Figures the move
// would push wholly off the work area are deleted once the user agrees
// (0x2020DDE; the answer 6 moves nothing); the others stay selected.
//
// The run is one undo group under a head of category 15, which moves each
// figure back by its own offset and puts back the figures the run deleted;
// its redo runs the command again with the same parameters.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"
#include "edit/EditCommand.h"
#include "shared/DocumentErrorCode.h"

class CMoveEachFigureUndo;

class CAlignFiguresCommand : public CEditCommand {
 public:
  // Alignment modes, reference shapes, direction modes and positions.
  static constexpr int16_t kAlignToSelection = 1;
  static constexpr int16_t kAlignToReference = 2;
  static constexpr int16_t kAlignToGrid = 3;
  // The page rectangle, which the align mode hands over as the rectangle.
  static constexpr int16_t kAlignToPage = 4;
  static constexpr int16_t kRegionRectangle = 1;
  static constexpr int16_t kRegionLine = 2;
  static constexpr int16_t kRegionPoint = 3;
  static constexpr int16_t kAlign = 1;
  static constexpr int16_t kDistribute = 2;
  static constexpr int16_t kPositionNear = 1;  // left or top edges
  static constexpr int16_t kPositionCentre = 2;
  static constexpr int16_t kPositionFar = 3;  // right or bottom edges
  static constexpr int16_t kPositionSideBySide = 4;

  // A reference line running along the direction aligned in.
  static constexpr shared::DocumentErrorCode kParallelLineError = 0x2020DDD;
  // The question before figures are pushed off the page, and the answer
  // that keeps everything where it is.
  static constexpr LONG kOffPageQuestion = 0x2020DDE;
  static constexpr LONG kKeepAnswer = 6;

  struct Parameters {
    int16_t mode = -1;
    int16_t region = -1;
    int16_t hmode = -1;
    int16_t vmode = -1;
    int16_t hpos = -1;
    int16_t vpos = -1;
    FDMRECT rectangle{};
  };

  explicit CAlignFiguresCommand(CDravDoc* document) : CEditCommand(document) {}
  void SetParameters(const Parameters& parameters) { parameters_ = parameters; }
  const Parameters& GetParameters() const { return parameters_; }

  // Moves the selected figures; 0 (refused) for an unknown mode or shape,
  // for the grid without an active pane, or when a figure cannot be read
  // or moved.
  int Execute(void* argument) override;
  // Before and after; only before when every moved figure was deleted.
  int GetRedrawMode() override { return redrawMode_; }
  // Opens the group with the head that moves the figures back.
  void BeginUndoGroup(void* argument) override;
  // A redo of the record: the figures pushed off the page are deleted
  // without asking again, as the user agreed the first time, and kept in
  // the record once more.
  void ReplayFor(CMoveEachFigureUndo* record) {
    head_ = record;
    ask_ = false;
  }

 private:
  bool IsBuilt() const;

  Parameters parameters_;
  int redrawMode_ = kRedrawBoth;
  // The head of the group the run is in, which keeps the deleted figures.
  CMoveEachFigureUndo* head_ = nullptr;
  bool ask_ = true;
};
