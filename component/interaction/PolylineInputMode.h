// The polyline input mode (type 16, and with a style the continuous road
// 24, railway 31 and private railway 38): every click adds a vertex, a
// rubber-band segment joins the last vertex to the cursor, and a double
// click, Enter or a click on the last vertex finishes. With Ctrl the cursor
// snaps to an earlier vertex, which closes the polyline when it is the
// first one. With the fill switch on, a plain polyline of three vertices or
// more is added as a fill.
#pragma once

#include <cstdint>
#include <memory>

#include "figures/LineFigure.h"
#include "figures/PolylineFigure.h"
#include "interaction/FigureInputMode.h"

class CPolylineInputMode : public CFigureInputMode {
 public:
  static constexpr int16_t kCollecting = 2;
  static constexpr int16_t kMaxVertices = 700;
  // The polyline type that also finishes on a release on the last vertex.
  static constexpr int kPlainPolylineType = 16;
  static constexpr LONG kFewVerticesOperationGuidance = 41;
  static constexpr LONG kManyVerticesOperationGuidance = 44;
  // Cursors while Ctrl snaps to a vertex and after.
  static constexpr int kVertexSnapCursor = 3;
  static constexpr int kDrawingCursor = 2;
  // Second flag word bits of a closed polyline.
  static constexpr uint16_t kClosedBit = 0x800;
  static constexpr uint16_t kOpenEndBit = 0x400;

  CPolylineInputMode(CDravDoc* document, int32_t style);
  ~CPolylineInputMode() override;

  BOOL BeginMode() override;
  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDblClk(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  int OnKeyUp(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  // While collecting: the start of the rubber-band segment.
  bool GetSnapReference(POINT* reference) override;

  int16_t GetVertexCount() const { return count_; }

 protected:
  // The gesture's steps, open to the measure mode, which measures the
  // polyline instead of adding it.
  enum OverlayIndex : size_t { kStartMarker, kPolylineOverlay, kSegmentOverlay };

  int BeginPolyline(UINT keys, int page, FDMPOINT point);
  int TrackSegment(UINT keys, FDMPOINT* point);
  int AddVertex(UINT keys, int page, FDMPOINT point);
  int FinishPolyline(UINT keys, int page, FDMPOINT point);
  int RemoveLastVertex(UINT keys, int page, FDMPOINT cursor);
  void SnapToVertex(FDMPOINT* point);
  // The angle constraint against the segment's start, then the Ctrl
  // vertex snap.
  void Constrain(UINT keys, FDMPOINT* point);
  FDMPOINT Vertex(int index);
  void SetVertexCount(int count);
  FDMPOINT SegmentStart();
  FDMPOINT SegmentEnd();
  void SetSegment(FDMPOINT start, FDMPOINT end);
  void Redraw(CModeOverlay* overlay);

  int16_t count_ = 0;
  FDMPOINT lastPress_{};
  FDMPOINT anchor_{};
  std::unique_ptr<CPolylineFigure> polyline_;
  std::unique_ptr<CLineFigure> segment_;
};
