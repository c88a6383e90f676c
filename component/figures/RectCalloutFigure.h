// The rectangle callout (special-figure kind 23): a rectangle with a
// wedge-shaped jet that runs from one of its edges to a tip, optionally
// holding a simple text frame in the rectangle. It is drawn in two stages:
// the first drag draws the rectangle, the second places the tip.
//
// Children: 0 the outline, a polyline of 5 points (the closed rectangle,
// style 0x100, 58 bytes) in the first stage and of 8 points (style 0x500,
// 82 bytes: the tip, the jet's base, the four corners, the other base
// point, the tip) from the second stage on; last, with text, the text
// frame.
//
// Block (80 bytes): kind 23; rotation; corners A (0, 0) and B (10000,
// 10000); at 24 the jet's start; one handle, the tip; at 48 and 56 the
// rectangle's corners; at 64 the jet's end; at 72 the text margin. Points
// are in 1/10000 of the frame, jet positions in 1/10000 of the edge.
#pragma once

#include <cstdint>

#include "figures/TextSpecialFigure.h"

class CRectCalloutFigure : public CTextSpecialFigure {
  DECLARE_DYNAMIC(CRectCalloutFigure)

 public:
  static constexpr uint16_t kKind = 23;
  static constexpr int kBlockBytes = 80;
  static constexpr shared::DocumentErrorCode kNoTextRecordError = 0x2020E80;
  // The smallest side of the rectangle and of its text area.
  static constexpr int32_t kMinSide = 160;
  static constexpr int kStageOnePoints = 5;
  static constexpr int kOutlinePoints = 8;

  // The second point of the outline.
  bool GetReferencePoint(FDMPOINT* out) override;
  // The stored text frame is placed again in the rectangle's text area
  // after the base's transform (unless the figure is turned obliquely).
  int TransformParametric(const FDMMATRIX* matrix) override;
  int BeginShape(FDMPOINT start) override;
  // The callout centres the rectangle itself: the drag starts at start.
  void GetDragOrigin(FDMPOINT* out, FDMPOINT start, FDMPOINT* point) override { *out = start; }
  int FitToRect(FDMPOINT start, FDMPOINT current) override;
  // The text frame (with text), then the block; 1.
  int StoreParameters() override;
  int GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t offset) override;
  // The tip moves to point; the text frame stays.
  void MoveShapeHandle(FDMPOINT point, int index) override;
  int BeginSecondStage(FDMPOINT start) override;
  int FitSecondStage(FDMPOINT start, FDMPOINT current, const uint8_t* stageOne) override;
  const uint8_t* GetStageOneRecord() override { return ChildCount() > 0 ? GetChild(0) : nullptr; }

  // The jet's start and end on its edge (1/10000) for RCallOutJetWidth and
  // RCallOutJetRatio.
  static void JetBase(int32_t width, int32_t ratio, int32_t* start, int32_t* end);
  // The text area of rectangle r with margin m: on each axis the rectangle
  // less the margin when more than 160 remains, else 160 centred in it.
  // fitted tells whether both axes had room.
  static FDMRECT CalloutTextArea(const FDMRECT& r, int32_t margin, bool* fitted = nullptr);

 private:
  // Child 0 laid out for rectangle rect and tip; false when child 0 is no
  // outline of 8 points.
  bool BuildCalloutOutline(const FDMRECT& rect, FDMPOINT tip);
  // Tip and rectangle corners stored in 1/10000 of the frame.
  void StoreRatios(const FDMRECT& rect, FDMPOINT tip);
  bool AppendOutline(int points, uint16_t style, FDMPOINT at);
  void ReadSetup(bool withJet);

  int32_t centred_ = 0;
  FDMPOINT corner1_{};
  FDMPOINT corner2_{};
  FDMPOINT tip_{};
  int32_t jetStart_ = 0;
  int32_t jetEnd_ = 0;
};
