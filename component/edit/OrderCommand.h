// The edit command that moves the selected figures in their page's drawing
// order (later figures are drawn over earlier ones). A page's marked
// figures (the store's mark, mirrored in bit 14 of a record's first word)
// stand as one block at its start; every operation keeps a figure inside
// its own block except the two that move figures between the blocks:
//   0 to the front: to the end of its block, the selected figures keeping
//     their order among themselves;
//   1 forward one: directly after the next figure of its block that it
//     touches and whose plane the active pane shows;
//   2 to the back: to the start of its block (in figure-edit mode an
//     ordinary figure goes behind the first ordinary figure, which stays
//     first);
//   3 backward one: directly before the previous figure it touches;
//   4 out of the marked block: loses its mark and follows the block;
//   5 into the marked block: takes the mark and ends the block.
// Forward and backward one move a single figure (0x2020B35 for more); a
// figure with nothing to pass stays and the run succeeds. Afterwards the
// target holds the moved figures at their new numbers, in their former
// order.
#pragma once

#include <cstdint>
#include <vector>

#include "edit/EditCommand.h"
#include "shared/DocumentErrorCode.h"

class COrderCommand : public CEditCommand {
 public:
  static constexpr int kToFront = 0;
  static constexpr int kForward = 1;
  static constexpr int kToBack = 2;
  static constexpr int kBackward = 3;
  static constexpr int kOutOfMarkedBlock = 4;
  static constexpr int kIntoMarkedBlock = 5;
  static constexpr shared::DocumentErrorCode kMoreThanOneFigureError = 0x2020B35;

  COrderCommand(CDravDoc* document, int operation)
      : CEditCommand(document), operation_(operation) {}
  int GetOperation() const { return operation_; }
  // The base check; forward and backward one take one figure only.
  int CheckTargetsExist() override;
  int GetRedrawMode() override { return kRedrawBoth; }
  // The locked figures dropped; out of the block keeps the marked figures
  // only, into the block the ordinary ones only.
  int PrepareTargets() override;
  int Execute(void* argument) override;
  // The group of the operation's order head (categories 17-19 and 21-23).
  void BeginUndoGroup(void* argument) override;
  static int UndoCategoryOf(int operation);

 private:
  // The page's figures by their numbers before the run, in their current
  // order, with their marks; the store follows every move.
  struct PageOrder {
    std::vector<int> figures;
    std::vector<bool> marked;
    int Find(int figure) const;
    int MarkedCount() const;
  };
  // Moves the figure at from to to (both current places), marked or not.
  bool MoveFigure(PageOrder& order, int from, int to, bool marked);
  // The place forward or backward one takes the figure at, -1 to stay.
  int NeighbourPlace(const PageOrder& order, int at, int marked);
  bool InFigureEdit() const;

  int operation_;
};
