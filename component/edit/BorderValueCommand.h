// CApplyBorderValueCommand: lightens or darkens the line colour of the
// selected figures by a percentage; the direction is set after
// construction.
//
// Not built yet: waits for the attribute step commands. Until then it is a
// CNotAvailableEditCommand that keeps its percentage and direction, so
// that the undo record of its change can replay it.
#pragma once

#include <cstdint>

#include "edit/NotAvailableEditCommand.h"

class CApplyBorderValueCommand : public CNotAvailableEditCommand {
 public:
  // The direction word: 0 lighter, 1 darker.
  static constexpr int kLighten = 0;
  static constexpr int kDarken = 1;

  CApplyBorderValueCommand(CDravDoc* document, int32_t percentage)
      : CNotAvailableEditCommand(document), percentage_(percentage) {}
  void SetDirection(int direction) { direction_ = direction; }
  int GetDirection() const { return direction_; }
  int32_t GetPercentage() const { return percentage_; }

 private:
  int32_t percentage_;
  int direction_ = kDarken;
};
