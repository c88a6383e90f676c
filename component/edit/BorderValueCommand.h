// CApplyBorderValueCommand: lightens or darkens every colour of the
// selected figures (the line colours, and in fills also the fill and
// background colours and the gradation's step colours) by a lightness step
// or by a percentage of half the lightness range; the direction is set
// after construction. Special figures are given the document's
// ChangeBorder instead.
#pragma once

#include <cstdint>

#include "edit/EditCommand.h"

class CBorder;

class CApplyBorderValueCommand : public CEditCommand {
 public:
  // The direction word: 0 lighter, 1 darker.
  static constexpr int kLighten = 0;
  static constexpr int kDarken = 1;
  // The lightness step (of 255) without a percentage.
  static constexpr int16_t kDefaultAmount = 5;

  // A percentage of 0 steps by kDefaultAmount in the direction given;
  // another percentage adds percentage x 128 / 100 to the lightness.
  explicit CApplyBorderValueCommand(CDravDoc* document, int32_t percentage = 0);
  void SetDirection(int direction) { direction_ = direction; }
  int GetDirection() const { return direction_; }
  int32_t GetPercentage() const { return percentage_; }

  int Execute(void* argument) override;
  int CheckTargetsExist() override { return 1; }
  int GetRedrawMode() override { return kRedrawBoth; }
  // Adds the record of the change (category 41) to the open group.
  void BeginUndoGroup(void* argument) override;

  // One 24-bit colour with its lightness stepped; the byte above the
  // colour is kept.
  uint32_t StepLightness(uint32_t colour) const;

 private:
  const CBorder* border_;
  int16_t amount_;
  int32_t percentage_;
  int direction_ = kDarken;
};
