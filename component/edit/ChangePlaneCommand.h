// CChangePlaneCommand: moves the selected figures onto another plane.
//
// Least form (CLeastEditCommand): the command keeps its plane number; the
// change comes with the edit commands.
#pragma once

#include <cstdint>

#include "edit/LeastEditCommand.h"

class CChangePlaneCommand : public CLeastEditCommand {
 public:
  CChangePlaneCommand(CDravDoc* document, int16_t plane)
      : CLeastEditCommand(document), plane_(plane) {}
  int16_t GetPlane() const { return plane_; }

 private:
  int16_t plane_;
};
