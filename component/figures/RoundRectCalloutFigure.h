// The rounded-rectangle callout (special-figure kind 24): a rounded body
// with a pointed jet that reaches out to a tip, optionally holding a text
// frame inside the body. The first drag lays out the body, the second
// places the tip; the tip and the corner radius are edited with handles.
//
// Children: first stage 0-3 the corner arcs (top-left, bottom-left,
// bottom-right, top-right; kind 4, radii r), 4-7 the edges (left, bottom,
// right, top; kind 1). Second stage 0-3 the arcs, 4-6 the three edges
// without the jet in the order left, bottom, right, top, 7 the jet (a
// five-point polyline: the replaced edge's start, the base, the tip, the
// base, the edge's end). Stored: one closed curve, then the text frame.
//
// Block (80 bytes): kind 24; rotation; corners A (0, 0) and B (10000,
// 10000); at 24 the corner radius; two handles, the tip and the radius
// handle (body left + r, body top); at 48 and 56 the body's corners; at 64
// and 68 the jet's base s and e (1/10000 of the side); at 72 the text
// margin; at 76 the text flag. Points in 1/10000 of the frame.
#pragma once

#include <array>
#include <cstdint>

#include "figures/TextSpecialFigure.h"

class CRoundRectCalloutFigure : public CTextSpecialFigure {
  DECLARE_DYNAMIC(CRoundRectCalloutFigure)

 public:
  static constexpr uint16_t kKind = 24;
  static constexpr int kBlockBytes = 80;
  static constexpr int32_t kMinRadius = 20;
  static constexpr int32_t kMaxRadius = 4000;
  // A rebuilt callout must stay at least this wide and high.
  static constexpr int32_t kMinTransformedSide = 20;

  int TransformParametric(const FDMMATRIX* matrix) override;
  int BeginShape(FDMPOINT start) override;
  // The callout places the body itself: the drag starts at start.
  void GetDragOrigin(FDMPOINT* out, FDMPOINT start, FDMPOINT*) override { *out = start; }
  int FitToRect(FDMPOINT start, FDMPOINT current) override;
  // The block, the text frame (with text) and the join into one curve; 1.
  int StoreParameters() override;
  // The base's handles, the radius handle set off the body by offset.
  int GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t offset) override;
  // Index 0 moves the tip; any other index asks for the radius of the
  // point's distance from the body's left edge. A text frame that cannot
  // be refitted raises 0x20209B9 with the figure as it was.
  void MoveShapeHandle(FDMPOINT point, int index) override;
  int ApplyFillAttributes(const CInterior& interior) override;
  int BeginSecondStage(FDMPOINT start) override;
  int FitSecondStage(FDMPOINT start, FDMPOINT current, const uint8_t* stageOne) override;
  const uint8_t* GetStageOneRecord() override { return GetRecord(); }

  // The second-stage children laid out from values: the body of the two
  // corners (normalised) with the radius asked for (held to the body's
  // jet-free part and to 20-4000; the body grows to hold two radii) and
  // the jet to tip. The radius it ends with.
  int32_t LayOutFromValues(FDMPOINT corner1, FDMPOINT corner2, FDMPOINT tip, int32_t radiusAsked);
  // The text area of body box with radius r and margin m; usable tells
  // whether both axes had room.
  static FDMRECT TextRect(const FDMRECT& box, int32_t r, int32_t margin, bool* usable = nullptr);

  int32_t JetStart() const { return jetStart_; }
  int32_t JetEnd() const { return jetEnd_; }
  int32_t Radius() const { return radius_; }

 private:
  struct Body {
    FDMRECT box{};
    int32_t r = 0;
    std::array<FDMPOINT, 4> arcCentres{};
    std::array<std::array<int32_t, 2>, 4> arcAngles{};  // start, end
    std::array<std::array<FDMPOINT, 2>, 4> edges{};     // left, bottom, right, top
  };
  static Body MakeBody(const FDMRECT& box, int32_t r);
  void PutArcs(const Body& body);
  // The jet to tip over body: children 4-7 and the stored ratios.
  bool PutJet(const Body& body, FDMPOINT tip);
  void ReadSetup(bool stageOne);
  bool AppendArc(FDMPOINT at);
  bool AppendEdge(FDMPOINT at, bool finished);
  bool AppendJet(FDMPOINT at);

  int32_t centred_ = 0;
  int32_t radiusAsked_ = 0;
  int32_t radius_ = 0;
  int32_t jetStart_ = 0;
  int32_t jetEnd_ = 0;
  FDMPOINT tip_{};
  FDMPOINT radiusHandle_{};
  FDMPOINT bodyTopLeft_{};
  FDMPOINT bodyBottomRight_{};
};
