// The trace input mode (type 17, and with a style the curved road 25,
// railway 32 and private railway 39): after the first press every mouse
// movement of at least 3 pixels adds a point, and the release (or a second
// click after a click without movement) ends the trace. The result is a
// polyline marked as a trace or, when the trace data setting is 2, a
// Bezier curve fitted to it; with the fill switch on (plain style only) a
// fill with that outline. The view does not scroll at the pane edge while
// the mode is installed.
#pragma once

#include <cstdint>
#include <memory>

#include "figures/LineFigure.h"
#include "figures/PolylineFigure.h"
#include "interaction/FigureInputMode.h"

class CTraceInputMode : public CFigureInputMode {
 public:
  static constexpr int16_t kTracing = 2;
  static constexpr int kMaxPoints = 700;
  // Squared pixel distance below which a movement adds no point.
  static constexpr int kMinPixelDistanceSquared = 9;
  static constexpr LONG kTracingOperationGuidance = 35;
  // The data setting that fits a Bezier curve to the trace.
  static constexpr int16_t kFittedCurve = 2;
  // Second flag word: bit 8 cleared, 0xE00 set marks a trace.
  static constexpr uint16_t kTraceMarkBits = 0x0E00;
  static constexpr uint16_t kTraceClearedBit = 0x0100;

  CTraceInputMode(CDravDoc* document, int32_t style);
  // Puts the program-wide auto-scroll switch back.
  ~CTraceInputMode() override;

  BOOL BeginMode() override;
  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  // The trace handles no keys of its own.
  int OnKeyDown(UINT, UINT, UINT, int, int32_t, int32_t) override { return 0; }
  int OnKeyUp(UINT, UINT, UINT, int, int32_t, int32_t) override { return 0; }
  int ReportsRawPoint() override { return 0; }
  // While tracing only the plain point snap applies.
  int WantsPointSnap(UINT finderFlags) override { return finderFlags == 1 || IsIdle(); }
  // While tracing: the last recorded point.
  bool GetSnapReference(POINT* reference) override;

  // Points recorded so far (the start point included).
  int GetPointCount() const { return IsIdle() ? 0 : lastIndex_ + 1; }

 protected:
  bool ClearsGuidanceAtEnd() const override { return false; }
  bool PostsDrawingUpdateCode() const override { return false; }

 private:
  enum OverlayIndex : size_t { kStartMarker, kPolylineOverlay, kSegmentOverlay };

  int BeginTrace(UINT keys, int page, FDMPOINT point);
  int AddTracePoint(UINT keys, FDMPOINT point, bool forced);
  int FinishTrace(UINT keys, int page, FDMPOINT point);
  int CreateFigure(int page);
  // A Bezier curve fitted to the trace into buffer; false when the fitting
  // record is missing or the fit fails.
  bool FitCurve(uint8_t* buffer);
  bool ToClient(FDMPOINT point, POINT* pixel) const;
  void MoveCursorTo(FDMPOINT point) const;
  void SetSegment(FDMPOINT start, FDMPOINT end);

  int16_t savedAutoScroll_ = 0;
  int16_t lastIndex_ = 0;
  FDMPOINT lastPoint_{};
  POINT lastPixel_{};
  std::unique_ptr<CPolylineFigure> polyline_;
  std::unique_ptr<CLineFigure> segment_;
};
