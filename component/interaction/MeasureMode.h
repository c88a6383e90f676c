// The measure mode (input-mode type 65): lengths and areas of what the
// user clicks, reported to the host with the Measure event; the document
// is never changed. The edit setup chooses one of six ways, read again at
// every event so that a change takes effect at once:
//
//   MeasureMode 1, MeasureLengthMode 1: the line between two points
//   MeasureMode 1, MeasureLengthMode 3: a path of clicked points
//   MeasureMode 1, other:               the length of a clicked figure
//   other, MeasureAreaMode 2:           a polygon of clicked points
//   other, MeasureAreaMode 3:           the region around clicked points
//   other, other:                       the area of a clicked figure
//
// The points are taken by the line input, the polyline input and the
// intersection fill's picking, which this mode drives and stops short of
// adding anything. What was measured stays marked until the next press.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "interaction/MouseMode.h"

class CFillFigure;
class CModeOverlay;

class CMeasureMode : public CMouseMode {
 public:
  enum class Kind { kTwoPoints, kPath, kFigureLength, kPolygon, kRegion, kFigureArea };
  // Guidance while points, a region or a figure are asked for.
  static constexpr LONG kPointsGuidance = 8;
  static constexpr LONG kPointsOperationGuidance = 20;
  static constexpr LONG kRegionGuidance = 16;
  static constexpr LONG kFigureGuidance = 10;

  explicit CMeasureMode(CDravDoc* document);
  ~CMeasureMode() override;

  BOOL BeginMode() override;
  void ShowGuidance() override;
  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
  int OnLButtonDblClk(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  int OnKeyUp(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  int OnContextMenu(int, int, int) override { return 0; }
  // The inputs keep their own mode state: the internal call and the loss
  // of focus are handed to the selected one, so that a gesture the host
  // cancels tells the host nothing, as in the input's own mode.
  int Cancel() override;
  void OnFocusLost() override;
  void End() override;
  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 0; }
  int AllowsPageChange() override;
  int GetState() override;
  int ReservedQuery() override;
  int ReportsRawPoint() override;
  bool GetSnapReference(POINT* reference) override;

  // The way of measuring the edit setup chooses now.
  Kind CurrentKind() const;
  // The fill whose area was measured last, shown until the next press
  // (null before the mode has begun).
  CFillFigure* GetAreaFill() const { return fill_.get(); }

 private:
  class LineInput;
  class PathInput;
  class RegionInput;

  CMouseMode* Selected() const;
  void ClearResultOverlays();
  int PressPoints(UINT keys, int page, int32_t x, int32_t y, bool space);
  int PressRegion(UINT keys, int page, int32_t x, int32_t y, bool space);
  int MeasureLine();
  void MeasureFigureLength(int page, int32_t x, int32_t y);
  void MeasureFigureArea(int page, int32_t x, int32_t y);
  // The figure under the point read whole, a composite of one plain member
  // replaced by it; false when nothing is taken there.
  bool ReadPickedFigure(int page, int32_t x, int32_t y, std::vector<uint8_t>* record);
  void MarkPicked(int page);
  // The record as the fill whose area is measured, shown until the next
  // press.
  void SetAreaFill(int page, const uint8_t* record);
  void FinishPath(UINT keys, int page, int32_t x, int32_t y);
  void MeasureRegionArea(int page);

  std::unique_ptr<LineInput> line_;
  std::unique_ptr<PathInput> path_;
  std::unique_ptr<RegionInput> region_;
  std::unique_ptr<CFillFigure> fill_;
  CModeOverlay* fillOverlay_ = nullptr;
  CModeOverlay* figureOverlay_ = nullptr;
  bool measured_ = false;
};
