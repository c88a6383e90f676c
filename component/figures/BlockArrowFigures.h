// The block arrows: one closed polyline drawn as a left-pointing arrow
// (single arrows, kinds 17-20) or a left-right arrow (double arrows, kinds
// 21 and 22) in the square 0..10000, turned about the square's centre to
// its kind's direction and scaled into the frame. The direction is the
// block's rotation, so a handle drag (on the unrotated figure) always works
// on the canonical shape.
//
// Directions (store angles): 17 right 11520, 18 left 0, 19 up 5760, 20
// down 17280, 21 left-right 0, 22 up-down 5760. Block: the object's kind,
// 56 bytes, first parameter 0, two handles: the head length (H, 0) and
// the shaft (10000, 5000 - W) for single arrows or (5000, 5000 - W) for
// double ones, H and W in 1/10000 of the square.
#pragma once

#include <vector>

#include "figures/SpecialFigure.h"

class CBlockArrowShape : public CSpecialFigure {
  DECLARE_DYNAMIC(CBlockArrowShape)

 public:
  static constexpr int kBlockBytes = 56;

  int BeginShape(FDMPOINT start) override;
  int FitToRect(FDMPOINT corner1, FDMPOINT corner2) override;
  int StoreParameters() override;
  // The macro builders' arrow: integers[1] the head length and integers[2]
  // the shaft's half width, as ratios in place of the input setup's
  // percentages; begun at p1 and finished in the frame p1-p2.
  int BuildFromValues(FDMPOINT p1, FDMPOINT p2, int flags, const std::array<double, 3>& reals,
                      const std::array<int32_t, 4>& integers) override;

  int GetKind() const { return kind_; }
  // The store angle the canonical shape is turned by.
  int32_t Direction() const;

 protected:
  explicit CBlockArrowShape(int kind) : kind_(kind) {}

  virtual int PointCount() const = 0;
  // H from SpArrowLength (percent).
  virtual int32_t HeadLengthFor(int32_t percent) const = 0;
  virtual std::vector<FDMPOINT> UnitPoints() const = 0;
  virtual FDMPOINT ShaftHandleOffset() const = 0;

  int kind_;
  int32_t headLength_ = 0;
  int32_t shaftHalfWidth_ = 0;
};

// Kinds 17-20. The head handle moves across the whole frame; the shaft
// handle sits beyond the tail and stops at the middle.
class CBlockArrowFigure : public CBlockArrowShape {
  DECLARE_DYNAMIC(CBlockArrowFigure)

 public:
  static constexpr int kPoints = 8;

  explicit CBlockArrowFigure(int kind) : CBlockArrowShape(kind) {}

  int GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t offset) override;
  void MoveShapeHandle(FDMPOINT point, int index) override;

 protected:
  int PointCount() const override { return kPoints; }
  int32_t HeadLengthFor(int32_t percent) const override;
  std::vector<FDMPOINT> UnitPoints() const override;
  FDMPOINT ShaftHandleOffset() const override;
};

// Kinds 21 and 22: a head at each end, each half the head percentage of
// the length; the head handle moves both heads and stays between corner
// A's side and the middle, as does the shaft handle.
class CDoubleBlockArrowFigure : public CBlockArrowShape {
  DECLARE_DYNAMIC(CDoubleBlockArrowFigure)

 public:
  static constexpr int kPoints = 11;

  explicit CDoubleBlockArrowFigure(int kind) : CBlockArrowShape(kind) {}

  int GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t offset) override;
  void MoveShapeHandle(FDMPOINT point, int index) override;

 protected:
  int PointCount() const override { return kPoints; }
  int32_t HeadLengthFor(int32_t percent) const override;
  std::vector<FDMPOINT> UnitPoints() const override;
  FDMPOINT ShaftHandleOffset() const override;
};
