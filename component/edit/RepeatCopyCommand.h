// CRepeatCopyCommand: repeated copies of the selection, horizontally (kind
// 1), vertically (2) or both (3), offset by (dx, dy) millimetres from a
// base point.
//
// Not built yet: waits for the repeated-copy dialog's edit command. Until
// then the command keeps its values, a run fails with 0x2020BC2 and no copy
// is made.
#pragma once

#include <cstdint>

#include "edit/NotAvailableEditCommand.h"
#include "bwfdm/FdmTypes.h"

class CRepeatCopyCommand : public CNotAvailableEditCommand {
 public:
  struct Parameters {
    int16_t kind = 1;
    double dx = 0;
    double dy = 0;
    FDMPOINT base{};
    int16_t flag = 0;
    int16_t mode = 0;
    int16_t count = 1;
  };
  CRepeatCopyCommand(CDravDoc* document, const Parameters& parameters)
      : CNotAvailableEditCommand(document), parameters_(parameters) {}
  const Parameters& GetParameters() const { return parameters_; }

 private:
  Parameters parameters_;
};
