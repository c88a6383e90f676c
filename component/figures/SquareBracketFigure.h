// The single square bracket (kinds 40-43): one open polyline of four
// points drawn as an opening bracket in the square 0..10000, (10000, 0),
// (0, R), (0, 10000 - R), (10000, 10000), turned to its orientation and
// scaled into the frame. R cuts the two corners (BracketRatio percent of
// half the height); the handle changes it.
//
// Orientation (store angle): 5760 for bracket type 2 (a bracket lying on
// its side), plus 11520 for kind 41. Block: always kind 40, the rotation
// the orientation, 48 bytes, one handle (0, R) outside the bracket's back.
#pragma once

#include "figures/SingleBracketBase.h"
#include "figures/SpecialFigure.h"

class CSquareBracketFigure : public CSingleBracketBase {
  DECLARE_DYNAMIC(CSquareBracketFigure)

 public:
  static constexpr uint16_t kStoredKind = 40;
  static constexpr int kClosingKind = 41;
  static constexpr int kBlockBytes = 48;
  static constexpr int kPoints = 4;

  explicit CSquareBracketFigure(int kind) : CSingleBracketBase(kind, kStoredKind, kBlockBytes) {}

  int BeginShape(FDMPOINT start) override;
  int FitToRect(FDMPOINT corner1, FDMPOINT corner2) override;
  // The handle stays between corner A's side and the middle; its offset
  // becomes R.
  void MoveShapeHandle(FDMPOINT point, int index) override;

 private:
  void SetBlockHandles(figures::SpecialFigureParameterBlock* block) const override;

  int32_t cornerRatio_ = 0;
};
