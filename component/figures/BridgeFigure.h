// The bridge (special-figure kind 56): two polylines of four points, one
// on each side of the dragged line at half the bridge width W from it,
// each with flared ends bending away from the line. W is 128 plus the
// line weight of the figure the bridge was started on (or of the bridge
// input's border), held to 128..4128. A bridge shorter than 0.8 W has
// flares that meet in the middle.
//
// Block: kind 56, 64 bytes, W as first parameter, three handles: the
// width handle (beside the middle of child 0), the start and the end.
#pragma once

#include "figures/SpecialFigure.h"

class CBridgeFigure : public CSpecialFigure {
  DECLARE_DYNAMIC(CBridgeFigure)

 public:
  static constexpr uint16_t kKind = 56;
  static constexpr int kBlockBytes = 64;
  static constexpr int kGuidance = 41;
  static constexpr int32_t kMinWidth = 128;
  static constexpr int32_t kMaxWidth = 4128;
  // The border group of the bridge input.
  static constexpr int kBridgeCommand = 227;
  static constexpr int kWidthHandle = 0;
  static constexpr int kStartHandle = 1;
  static constexpr int kEndHandle = 2;

  // Two white polylines of BridgeLineWidth at start; W from the figure
  // under start, else from the bridge input's border.
  int BeginShape(FDMPOINT start) override;
  int FitToRect(FDMPOINT corner1, FDMPOINT corner2) override;
  int StoreParameters() override;
  // The start or the end handle moves that end; the width handle sets W
  // to twice its distance from the centre line.
  void MoveShapeHandle(FDMPOINT point, int index) override;
  int SyncParameters() override;
  // Only the colour, to both lines.
  int ApplyLineAttributes(const CBorder& border) override;
  int ApplyFillAttributes(const CInterior&) override { return 1; }
  int ChangeInterior(const CInterior&) override { return 1; }
  // A colour goes to both lines; a weight is the lines' weight (flag 0)
  // or, with flag 1, sets W to 128 plus it.
  int ChangeBorder(const CBorder& border, int flag) override;
  void ConstrainProportional(FDMPOINT start, FDMPOINT* point) override;
  int GetOperationGuidance() override { return kGuidance; }

  // The colour of the lines, style 1 and W - 128 as the weight.
  bool GetBorder(CBorder* border, int* present) override;
  // The lines' own weight.
  double GetLineWeight() override;

  int32_t GetWidth() const { return width_; }

 private:
  static constexpr int kCorners = 4;
  static constexpr uint16_t kPolylineBytes = 50;
  static constexpr uint32_t kWhite = 0xFFFFFF;
  static constexpr int32_t kWeightPerMm = 40;
  static constexpr double kMmPerWeight = 0.025;
  static constexpr uint32_t kFirstUnsetColour = 0x1000000;
  // The flare depth in 1/10000 of W.
  static constexpr int64_t kFlarePerWidth = 4000;

  // 128 plus a weight of mm millimetres, held to 128..4128.
  static int32_t WidthFor(double mm);
  // Lays both lines out from start to end for width w (held to
  // 128..4128).
  bool Layout(FDMPOINT start, FDMPOINT end, int32_t w);
  // The children's points (false unless both are polylines of four).
  bool SidePoints(FDMPOINT (*sides)[kCorners]);
  // start and end again from the middles of the lines' ends.
  bool Ends(FDMPOINT* start, FDMPOINT* end);
  int32_t BlockWidth();

  int32_t width_ = kMinWidth;
  FDMPOINT start_{};
  FDMPOINT end_{};
  FDMPOINT widthHandle_{};
};
