// CDeleteRegionCommand: the delete command of the selection manager's
// point-editing (region) state: deletes the selected points of the
// selected figures.
//
// Not built yet: waits for the point-editing commands. Until then a run
// fails with 0x2020BC2 and the figures keep their points.
#pragma once

#include "edit/NotAvailableEditCommand.h"

class CDeleteRegionCommand : public CNotAvailableEditCommand {
 public:
  explicit CDeleteRegionCommand(CDravDoc* document) : CNotAvailableEditCommand(document) {}
};
