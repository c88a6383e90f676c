// The edit command that moves the selected figures in their page's drawing
// order (later figures are drawn over earlier ones): mode 0 to the front,
// 1 one place forward, 2 to the back, 3 one place backward. Selected
// figures keep their order among themselves; a figure already against the
// front or against another selected figure stays. Afterwards the target
// holds the moved figures at their new numbers.
//
// Not built yet: waits for the moves across the two layers of a page's
// figures (modes 4 and 5), and for paste frames that carry their OLE items
// (which would be told their new figure numbers). A run with mode 4 or 5
// fails (0x2020BC2) and changes nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "edit/EditCommand.h"

class CChangeOrderCommand : public CEditCommand {
 public:
  static constexpr int kToFront = 0;
  static constexpr int kForward = 1;
  static constexpr int kToBack = 2;
  static constexpr int kBackward = 3;
  static constexpr int kIntoFrontLayer = 4;
  static constexpr int kIntoBackLayer = 5;

  CChangeOrderCommand(CDravDoc* document, int mode) : CEditCommand(document), mode_(mode) {}
  int GetMode() const { return mode_; }
  int Execute(void* argument) override;
  // The group of the mode's order head (categories 17-19 and 21-23).
  void BeginUndoGroup(void* argument) override;
  static int UndoCategoryOf(int mode);

  // The new order of a page of count figures for the selected flags: entry
  // i is the old number of the figure that goes to number i. Empty for
  // modes outside 0-3.
  static std::vector<int> NewOrder(int mode, const std::vector<bool>& selected);

 private:
  int mode_;
};
