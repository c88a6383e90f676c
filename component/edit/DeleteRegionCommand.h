// CDeleteRegionCommand: the delete command of the selection manager's
// point-editing (region) state: deletes the selected points of the
// selected figures.
//
// Least form: deleting points comes with the point-editing commands, so a
// run fails with 0x2020BC2 and the figures keep their points.
#pragma once

#include "edit/LeastEditCommand.h"

class CDeleteRegionCommand : public CLeastEditCommand {
 public:
  explicit CDeleteRegionCommand(CDravDoc* document) : CLeastEditCommand(document) {}
};
