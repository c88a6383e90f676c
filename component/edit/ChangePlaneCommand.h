// CChangePlaneCommand: moves the selected figures onto another plane.
//
// Least form (CNotAvailableEditCommand): the command keeps its plane number; the
// change comes with the edit commands.
#pragma once

#include <cstdint>

#include "NotAvailableEditCommand.h"

class CChangePlaneCommand : public CNotAvailableEditCommand {
 public:
  CChangePlaneCommand(CDravDoc* document, int16_t plane)
      : CNotAvailableEditCommand(document), plane_(plane) {}
  int16_t GetPlane() const { return plane_; }

 private:
  int16_t plane_;
};
