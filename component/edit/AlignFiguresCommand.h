// CAlignFiguresCommand: lines the selected figures up (align) or spreads
// them evenly (distribute), horizontally and vertically, against the
// selection's own extent, a rectangle, a line or a point. Values a setting
// does not use are -1.
//
// Least form: the command keeps its parameters; the alignment itself comes
// with the alignment mode's edit commands, so a run fails with 0x2020BC2
// and the figures stay where they are.
#pragma once

#include <cstdint>

#include "LeastEditCommand.h"
#include "bwfdm/FdmTypes.h"

class CAlignFiguresCommand : public CLeastEditCommand {
 public:
  struct Parameters {
    int16_t mode = -1;
    int16_t region = -1;
    int16_t hmode = -1;
    int16_t vmode = -1;
    int16_t hpos = -1;
    int16_t vpos = -1;
    FDMRECT rectangle{};
  };

  explicit CAlignFiguresCommand(CDravDoc* document) : CLeastEditCommand(document) {}
  void SetParameters(const Parameters& parameters) { parameters_ = parameters; }
  const Parameters& GetParameters() const { return parameters_; }

 private:
  Parameters parameters_;
};
