// CSingleBracketBase: what the single brackets (special-figure kinds 32-43:
// parenthesis, brace and square bracket) share. Each draws four kinds:
// the opening bracket, the closing one (the next kind, a half turn on) and
// two more that draw like the opening one; bracket type 2 of the input
// setup turns any of them a quarter turn (vertical text). The block always
// keeps the opening kind, with the orientation as its rotation.
#pragma once

#include "figures/SpecialFigure.h"

class CSingleBracketBase : public CSpecialFigure {
  DECLARE_DYNAMIC(CSingleBracketBase)

 public:
  int GetKind() const { return kind_; }
  // 0, 5760, 11520 or 17280.
  int32_t Orientation() const;

  // The block: the opening kind, the orientation as rotation and the
  // bracket's handles.
  int StoreParameters() override;
  // Handle 0 set off the bracket's back by half a handle mark.
  int GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t offset) override;

 protected:
  // kind as drawn; storedKind the opening kind; blockBytes the length of
  // the block.
  CSingleBracketBase(int kind, uint16_t storedKind, int blockBytes)
      : kind_(kind), storedKind_(storedKind), blockBytes_(blockBytes) {}

  // The handle count and handles StoreParameters writes.
  virtual void SetBlockHandles(figures::SpecialFigureParameterBlock* block) const = 0;

  int kind_;
  int16_t bracketType_ = 1;

 private:
  uint16_t storedKind_;
  int blockBytes_;
};
