// CSpecialFigure: the base of the special figures, parametric shapes kept
// as composites (kind 11) of subtype 20 whose children are rebuilt from the
// frame rectangle and a parameter block (attached block 5, see
// SpecialFigureParameterBlock.h). A kind class builds its children, stores
// its parameters and moves its shape handles; the base gives the contract,
// the handle positions, the rotation bookkeeping, the attribute
// operations and the geometry the kind classes share.
//
// Drawing follows one order, which every kind class is written against:
//  1. button-down at S: the object is made by kind, its record is an empty
//     composite, BeginShape(S);
//  2. each move to P: in square mode or with Shift, ConstrainProportional(S,
//     P) and the proportional flag 1; else with angle snapping on,
//     SnapDrag(S, P, step) and the flag 0; then O = GetDragOrigin(S, P) and
//     FitToRect(O, P);
//  3. button-up at P: CanFinish, the same constraint, FinishShape(O, P);
//     then the kind word's bits 8-9 are cleared, ApplyLineAttributes with
//     the current border, ApplyFillAttributes when the current interior
//     fills, subtype 20 (on a record that is still a composite),
//     StoreParameters and the store's refresh.
//
// Positions in the block are in 1/10000 of the frame, measured from corner
// A with the flip signs: sx = -1 when corner B lies left of corner A, sy =
// -1 when it lies above. Children stand in a fixed order that handles and
// rebuilds rely on.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "figures/CompositeFigure.h"
#include "figures/SpecialFigureParameterBlock.h"
#include "shared/DocumentUnit.h"

class CBorder;
class CInputSetup;
class CInterior;

class CSpecialFigure : public CCompositeFigure {
  DECLARE_DYNAMIC(CSpecialFigure)

 public:
  static constexpr int kMaxShapeHandles = figures::SpecialFigureParameterBlock::kMaxHandles;
  static constexpr int32_t kRatioOne = figures::SpecialFigureParameterBlock::kRatioOne;
  static constexpr uint32_t kChildRecordBytes = 6500;
  static constexpr double kStoreUnitsPerDegree = 64.0;
  // Angles come from settings, macros and commands: one that is not a
  // number counts as 0, and one beyond kMostWholeDegrees is held there, so
  // that the store units made from it (64 to the degree, half a turn
  // added) stay in range.
  static constexpr int32_t kMostWholeDegrees = 1 << 20;
  // The whole degrees of an angle, the fraction dropped, held as above.
  static int32_t WholeDegrees(double degrees);
  // A store angle worked out in floating point (degrees with their
  // fraction times 64), truncated and held as above.
  static int32_t StoreUnitsOf(double units);
  // Percentages of the input setup as 1/10000 of the frame: of a whole
  // side, and of half of it.
  static constexpr int32_t kRatioPerPercent = 100;
  static constexpr int32_t kRatioPerHalfPercent = 50;
  // Percentages come from settings records: one beyond kMostPercent (ten
  // frames) either way is held there before it becomes a ratio, so that no
  // ratio or point made from it overflows.
  static constexpr int32_t kMostPercent = 1000;
  static int32_t PercentRatio(int32_t percent, int32_t ratioPerPercent);
  // Operation guidance shown while a shape is drawn; none in square mode.
  static constexpr int kShapeGuidance = 22;
  static constexpr int kSquareGuidance = 0;

  ~CSpecialFigure() override;

  // The reference point of the first child's figure object.
  bool GetReferencePoint(FDMPOINT* out) override;
  // Every transform goes through TransformParametric; false when it
  // answers 0.
  bool Transform(const FDMMATRIX* matrix) override;

  // The operations a kind class fills, in slot order. Points are in
  // DocumentUnit; results are 1 (done) or 0 unless said otherwise.
  //
  // A matrix with a rotation (angle field not 0) turns the record and adds
  // the angle to the block's rotation; any other matrix carries the frame
  // corners A and B through it (re-normalised to 0 and 10000) and then
  // transforms the record. 0 without a block or on a store refusal, the
  // record unchanged.
  virtual int TransformParametric(const FDMMATRIX* matrix);
  // Creates the children degenerate at start and reads the parameters.
  virtual int BeginShape(FDMPOINT /*start*/) { return 0; }
  // Rebuilds the children for the frame of two corners (either order).
  virtual int FitToRect(FDMPOINT /*corner1*/, FDMPOINT /*corner2*/) { return 0; }
  // Non-zero keeps the figure; the base fits.
  virtual int FinishShape(FDMPOINT corner1, FDMPOINT corner2) {
    return FitToRect(corner1, corner2);
  }
  virtual int RebuildShape(FDMPOINT corner1, FDMPOINT corner2) {
    return FinishShape(corner1, corner2);
  }
  // Writes block 5 (the subtype is 20 by then); the caller refreshes.
  virtual int StoreParameters() { return 0; }
  // The handles of block 5 in the frame (see the .cpp); offset is half a
  // handle mark, which kind classes use to set handles off an edge. 0
  // without a block or with a handle count outside 0-10 or the block.
  virtual int GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t offset);
  // Rebuilds the unrotated figure for handle index dragged to point.
  virtual void MoveShapeHandle(FDMPOINT /*point*/, int /*index*/) {}
  // Each child of kinds 1, 4, 6, 8, 9 (or the record itself when it is no
  // composite) takes the border: a user line style newly set adds its 6
  // bytes, one newly cleared removes them. 1.
  virtual int ApplyLineAttributes(const CBorder& border);
  // Each outline child (kinds 4, 6, 8, 9) becomes a fill of it with the
  // interior, in place; 0 at the first child that cannot be replaced (the
  // ones before stay filled). A record that is no composite is filled in
  // place.
  virtual int ApplyFillAttributes(const CInterior& interior);
  // The fill- and line-change commands' hooks: 1 when the figure changed
  // itself, 0 when the command changes the children.
  virtual int ChangeInterior(const CInterior& /*interior*/) { return 0; }
  virtual int ChangeBorder(const CBorder& /*border*/, int /*flag*/) { return 0; }
  // The two-stage input of the solids and callouts: a first-stage object
  // is drawn as above; the figure that stays gets its children at the
  // second press (BeginSecondStage) and is laid out at every step of the
  // second drag from start to current over the record the first-stage
  // object answers with GetStageOneRecord.
  virtual int BeginSecondStage(FDMPOINT /*start*/) { return 0; }
  virtual int FitSecondStage(FDMPOINT /*start*/, FDMPOINT /*current*/,
                             const uint8_t* /*stageOne*/) {
    return 0;
  }
  virtual const uint8_t* GetStageOneRecord() { return nullptr; }
  // The area a text frame inside the shape takes; the empty rectangle.
  virtual void GetTextArea(FDMRECT* out) { *out = {}; }
  virtual void ConstrainProportional(FDMPOINT start, FDMPOINT* point);
  // The frame's first corner: the start point when BoxMode is 1, else the
  // point mirrored through it (2 start - point). A kind that limits the
  // drag moves the point as well.
  virtual void GetDragOrigin(FDMPOINT* out, FDMPOINT start, FDMPOINT* point);
  virtual void SnapDrag(FDMPOINT /*start*/, FDMPOINT* /*point*/, int /*step*/) {}
  virtual int GetOperationGuidance();
  // The macro builders' way in: two points, flags, three reals and four
  // integers, per kind.
  virtual int BuildFromValues(FDMPOINT /*p1*/, FDMPOINT /*p2*/, int /*flags*/,
                              const std::array<double, 3>& /*reals*/,
                              const std::array<int32_t, 4>& /*integers*/) {
    return 0;
  }
  // More than one child always passes; exactly one must be at least m
  // wide and high, m = the input border's weight in whole millimetres x 40
  // (1 for less than a millimetre).
  virtual int CanFinish();
  virtual void SetSquare() { square_ = 1; }
  // A class that re-derives its block from its children answers non-zero;
  // AddRotation then leaves the rotation alone.
  virtual int SyncParameters() { return 0; }
  // The text-capable kinds replace their last child, a text frame.
  virtual int ReplaceTextFrame(const uint8_t* /*textFrame*/) { return 1; }

  // Set by the caller before the drag operations: Shift or square mode, and
  // Ctrl during a handle drag.
  void SetProportional(int on) { proportional_ = on; }
  void SetControl(int on) { control_ = on; }
  int IsSquare() const { return square_; }

  // The frame: the record's bounding rectangle after the store's refresh.
  FDMRECT GetFrame();
  // Integer halves of left + right and top + bottom.
  FDMPOINT GetFrameCentre();
  int GetFlipX() const;
  int GetFlipY() const;
  // The block's rotation; 0 without a block.
  int32_t GetRotation() const;
  // 0 for the rotations 0, 5760, 11520 and 17280.
  bool IsObliquelyRotated() const;
  // rotation + sx sy delta, brought back into 0..23039 by one turn; 0
  // without a block.
  int AddRotation(int32_t delta);
  // Turns the record about centre by the block's rotation (backwards when
  // unrotating), mirrored around the turn as the flip signs say; 0 on a
  // store refusal, the record unchanged.
  int RotateAboutPoint(bool unrotate, FDMPOINT centre);
  // Turns points about centre by angle (1/64 degree) as RotateAboutPoint
  // turns the record.
  void RotatePoints(FDMPOINT* points, int count, FDMPOINT centre, int32_t angle) const;
  // The record turned about centre by angle, the block's rotation with it.
  int RotateByAngle(FDMPOINT centre, int32_t angle);

  // Geometry shared by the kind classes.
  static FDMRECT NormalizeRect(FDMPOINT corner1, FDMPOINT corner2);
  static FDMPOINT RatioToPoint(const FDMRECT& rect, FDMPOINT ratio);
  // Handle i of a block (below its valid count) placed in frame: corner A
  // plus the offset with the flip signs, in 1/10000 of the frame. Offsets
  // come from files, so the sum is taken whole and the point held to the
  // 32-bit range.
  static FDMPOINT HandlePoint(const FDMRECT& frame,
                              const figures::SpecialFigureParameterBlock& block, int i);
  static FDMPOINT PointToRatio(const FDMRECT& rect, FDMPOINT point);
  // x' = cos x - sin y, y' = sin x + cos y about the origin, each rounded
  // half away from zero.
  static FDMPOINT RotatePointRounded(FDMPOINT point, double radians);
  // The point on both lines a x + b y + c = 0 (truncated); false when the
  // determinant lies within 0.0001 of zero or a coordinate leaves the
  // 32-bit range.
  static bool IntersectLineEquations(const double first[3], const double second[3], FDMPOINT* out);
  // The crossing of the lines through p1, p2 and q1, q2.
  static bool LineCrossing(FDMPOINT p1, FDMPOINT p2, FDMPOINT q1, FDMPOINT q2, FDMPOINT* out);
  // The turn from Q - P to R - P: -1, 0 or 1 (see the .cpp).
  static int TurnDirection(FDMPOINT p, FDMPOINT q, FDMPOINT r);
  // A child record of a kind: plane 1, no display flags, kind word kind |
  // 0x6000; below kind 10 bytes 4-15 cleared, a Bezier's style 0x2000.
  static void InitChildRecord(uint8_t* record, int kind);
  // Colour, weight and style bits 0-6 of from onto to; a user line style
  // of from replaces to's block (to carries one already).
  static void CopyLineStyle(const uint8_t* from, uint8_t* to);
  // A record drawn in the square 0..10000 scaled and moved into rect.
  static bool MapUnitShapeToRect(HFDM store, uint8_t* record, const FDMRECT& rect);

 protected:
  CSpecialFigure() = default;

  CInputSetup* InputSetup() const;
  bool ReadBlock(figures::SpecialFigureParameterBlock* block) const;
  bool WriteBlock(const figures::SpecialFigureParameterBlock& block);
  // Child n; the outline of a fill child.
  uint8_t* GetFirstChild(int16_t n);
  // The scratch record a kind class builds a child in.
  uint8_t* ChildScratch() { return childScratch_.data(); }
  // Appends the scratch-built child: unless SimpleDrag is on (and the
  // caller lets it count) it first takes the input border, a solid user
  // pattern as plain style 1.
  bool AppendNewChild(uint8_t* record, bool simpleDragCounts = true);
  // Puts record (of any size) in the place of child index.
  bool ReplaceChildRecord(int16_t index, const uint8_t* record);
  // The minimum extent m of CanFinish.
  int32_t MinimumSize();
  // CanFinish of a figure that may have become one plain record: the
  // bounds of the whole (a composite needs a child) at least m both ways.
  int CanFinishWhole();
  // Builds a polyline of count points at point in the scratch record
  // (closed: style bits 10-11 = 1) and appends it.
  bool AppendPolylineChild(int count, FDMPOINT point, bool closed, bool simpleDragCounts = true);
  // The pieces of a curved bracket: count children at point, child i a
  // line where isLine(i), else an arc; and whether the children are just
  // those pieces.
  bool AppendCurvePieces(int16_t count, FDMPOINT point, bool (*isLine)(int16_t));
  bool HoldsCurvePieces(int16_t count, bool (*isLine)(int16_t));
  // Child 0 when it is a polyline, else null; its points (none without it).
  uint8_t* PolylineChild();
  std::vector<FDMPOINT> PolylinePoints();
  // The points of polyline child 0 put in place (the count kept) and the
  // bounds refreshed; false when child 0 is no polyline of that count.
  bool SetPolylinePoints(const FDMPOINT* points, int count);
  // Polyline child 0 set to the unit-square points turned by angle about
  // the square's centre and mapped into the frame of two corners.
  int FitUnitPolyline(const FDMPOINT* unitPoints, int count, int32_t angle, FDMPOINT corner1,
                      FDMPOINT corner2);
  // value held to the range between two bounds given in either order.
  static int32_t ClampBetween(int32_t value, int32_t bound1, int32_t bound2);
  // The middle of a frame side, low + (high - low) / 2, and a value
  // mirrored through a middle.
  static int32_t Middle(int32_t low, int32_t high) { return low + (high - low) / 2; }
  static int32_t MirrorThrough(int32_t middle, int32_t value) { return 2 * middle - value; }
  // distance in 1/10000 of extent (truncated); 0 for an empty extent.
  static int32_t RatioOf(int64_t distance, int64_t extent);
  // A handle that slides points of polyline child 0 along one axis: the
  // value stays between corner A's side and the middle (or the far side
  // unless toMiddle), the points in own take it, those in mirrored its
  // mirror through the middle, and the handle's offset on that axis becomes
  // its distance from A's side in 1/10000 of the frame. Nothing when child
  // 0 is no polyline holding those points, or the figure has no block or
  // one whose handle count is damaged (it shows no handles either).
  enum class Axis { kX, kY };
  void MovePolylineHandle(FDMPOINT point, int handle, Axis axis, bool toMiddle,
                          std::initializer_list<int> own, std::initializer_list<int> mirrored);
  // The handle array the kind classes' GetShapeHandles answer in.
  FDMPOINT* Handles() { return handles_.data(); }

  int proportional_ = 0;
  int control_ = 0;
  int square_ = 0;

 private:
  std::array<uint8_t, kChildRecordBytes> childScratch_{};
  std::array<FDMPOINT, kMaxShapeHandles> handles_{};
};
