// CBlendCommand: replaces two or more selected outline figures by copies of
// themselves with intermediate figures stepping from each to the next.
//
// Not built yet: waits for the blending of the edit commands. Until then it
// is a CNotAvailableEditCommand that keeps its steps, option word and
// target plane.
#pragma once

#include <cstdint>

#include "edit/NotAvailableEditCommand.h"

class CBlendCommand : public CNotAvailableEditCommand {
 public:
  // The option word's bits.
  static constexpr uint16_t kGroupBit = 1u << 0;
  static constexpr uint16_t kInvertBit = 1u << 1;
  static constexpr uint16_t kReverseBit = 1u << 2;
  static constexpr uint16_t kOriginBit = 1u << 3;
  static constexpr uint16_t kPreviewBit = 1u << 4;
  // Set by a run whose grouping reported the second kind of result.
  static constexpr uint16_t kGroupedFlagBit = 1u << 5;
  // The plane that stands for the active pane's input plane.
  static constexpr int32_t kInputPlane = -1;

  // Bit 0 of each flag argument is taken. Plane kInputPlane becomes the
  // active pane's input plane, or 1 without an active pane.
  CBlendCommand(CDravDoc* document, uint32_t steps, int group, int invert, int reverse, int origin,
                int preview, int32_t plane);

  uint32_t GetSteps() const { return steps_; }
  uint16_t GetOptions() const { return options_; }
  int32_t GetPlane() const { return plane_; }

 private:
  uint32_t steps_;
  uint16_t options_;
  int32_t plane_;
};
