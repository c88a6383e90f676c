// The regular polygon input mode (type 22): one drag draws a regular
// polygon of PolygonSide sides. With BoxMode 1 the drag spans the polygon
// (an odd polygon from a vertex to the middle of the opposite side, an
// even one along its long diagonal), otherwise it runs from the centre to
// a vertex; Ctrl swaps vertex and side middle. The release adds a closed
// polyline, or a fill of it with the fill switch on.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "figures/LineFigure.h"
#include "figures/PolylineFigure.h"
#include "interaction/FigureInputMode.h"

// The direction from p to q in radians, 0 up to 2π; π/2 when dx is 0.
double VectorAngleRadians(FDMPOINT p, FDMPOINT q);

class CRegularPolygonInputMode : public CFigureInputMode {
 public:
  static constexpr int16_t kDragging = 2;
  static constexpr LONG kPolygonOperationGuidance = 49;
  // BoxMode 1 places the polygon by its extent.
  static constexpr int16_t kByExtent = 1;
  // The work record's marking: kind-word bit 9, and 0x04 as the high byte
  // of the second flag word.
  static constexpr uint16_t kWorkKindBit = 0x0200;
  static constexpr uint8_t kPolygonStyleHigh = 0x04;
  // The side count is held within the range the PolygonSide setting takes:
  // a stored setting may carry any value, and the vertices must stay
  // within the work record.
  static constexpr int16_t kMinSides = 3;
  static constexpr int16_t kMaxSides = 20;

  explicit CRegularPolygonInputMode(CDravDoc* document);
  ~CRegularPolygonInputMode() override;

  BOOL BeginMode() override;
  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;

  // The polygon as it is being dragged.
  const uint8_t* GetWorkRecord() const { return polygon_ ? polygon_->GetRecord() : nullptr; }

 protected:
  bool ClearsGuidanceAtEnd() const override { return false; }

 private:
  enum OverlayIndex : size_t { kStartMarker, kPolygonOverlay, kLineOverlay };

  int BeginPolygon(UINT keys, int page, FDMPOINT point);
  int FinishPolygon(UINT keys, int page, FDMPOINT point);
  void BuildVertices(UINT keys, FDMPOINT p, FDMPOINT q);
  // Hands the work record to the coordinate window with the side count
  // and the radius point, the first point and the centre after the
  // vertices.
  void ShowMeasuredPolygon(uint8_t* record, UINT keys, const std::array<FDMPOINT, 3>& points) const;
  void SetLine(FDMPOINT start, FDMPOINT end);
  bool IsTooSmall() const;

  int16_t sides_ = 5;
  bool byCentre_ = false;
  FDMPOINT first_{};
  std::unique_ptr<CPolylineFigure> polygon_;
  std::unique_ptr<CLineFigure> line_;
};
