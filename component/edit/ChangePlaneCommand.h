// CChangePlaneCommand: moves the selected figures onto another plane.
//
// Not built yet: waits for the plane change of the edit commands. Until
// then it is a CNotAvailableEditCommand that keeps its plane number.
#pragma once

#include <cstdint>

#include "edit/NotAvailableEditCommand.h"

class CChangePlaneCommand : public CNotAvailableEditCommand {
 public:
  CChangePlaneCommand(CDravDoc* document, int16_t plane)
      : CNotAvailableEditCommand(document), plane_(plane) {}
  int16_t GetPlane() const { return plane_; }

 private:
  int16_t plane_;
};
