// The ellipse callout (special-figure kind 25): an ellipse with a pointed
// jet that reaches out to a tip, optionally holding a text frame inside
// the ellipse. The first drag lays out the ellipse, the second places the
// tip, which is then edited with a handle.
//
// Children: first stage 0 the ellipse (kind 4, full); second stage 0 the
// ellipse's arc with a gap of twice the jet's half-width w at the tip, 1
// the jet (a three-point polyline: the gap's ends and the tip between).
// Stored: one closed curve, then the text frame.
//
// Block (80 bytes): kind 25; rotation; corners A (0, 0) and B (10000,
// 10000); at 24 w (1/64 degree); one handle, the tip; at 48 to 60 the
// ellipse's box (left, top, right, bottom in 1/10000 of the frame); at 72
// the text margin; at 76 the text flag.
#pragma once

#include <cstdint>

#include "figures/TextSpecialFigure.h"

class CEllipseCalloutFigure : public CTextSpecialFigure {
  DECLARE_DYNAMIC(CEllipseCalloutFigure)

 public:
  static constexpr uint16_t kKind = 25;
  static constexpr int kBlockBytes = 80;

  int TransformParametric(const FDMMATRIX* matrix) override;
  int BeginShape(FDMPOINT start) override;
  // The callout places the ellipse itself: the drag starts at start.
  void GetDragOrigin(FDMPOINT* out, FDMPOINT start, FDMPOINT*) override { *out = start; }
  int FitToRect(FDMPOINT start, FDMPOINT current) override;
  int StoreParameters() override;
  // The tip moves to point; the text frame stays as it is.
  void MoveShapeHandle(FDMPOINT point, int index) override;
  int ApplyFillAttributes(const CInterior& interior) override;
  int BeginSecondStage(FDMPOINT start) override;
  int FitSecondStage(FDMPOINT start, FDMPOINT current, const uint8_t* stageOne) override;
  const uint8_t* GetStageOneRecord() override { return ChildCount() > 0 ? GetChild(0) : nullptr; }

  // The text area of an ellipse (centre, radii) with margin m.
  static FDMRECT TextRect(FDMPOINT centre, int32_t rx, int32_t ry, int32_t margin, bool withText);
  // The jet's half-width and the tip's direction (1/64 degree).
  uint16_t JetHalfWidth() const { return halfWidth_; }
  uint16_t TipDirection() const { return tipDirection_; }

 private:
  // Child 0 the ellipse's arc and child 1 the jet for ellipse and tip.
  bool PutJet(FDMPOINT centre, int32_t rx, int32_t ry, FDMPOINT tip);
  void ReadSetup(bool stageOne);
  bool AppendEllipse(FDMPOINT at);
  bool AppendJet(FDMPOINT at);
  // The ellipse's box from the block in the frame.
  FDMRECT EllipseBox(const figures::SpecialFigureParameterBlock& block);

  int32_t centred_ = 0;
  uint16_t halfWidth_ = 0;
  uint16_t tipDirection_ = 0;
  FDMPOINT tip_{};
  FDMRECT box_{};
};
