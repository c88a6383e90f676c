// CDivideAndPathCopyMode: the input modes that place figures along the one
// selected figure, used as a path. Type 53 divides it (into equal parts, or
// with marks at the division points) by the edit setup's divide settings;
// type 54 copies a clicked figure along it by the path-copy settings. An
// open path is used from its start at once; on a closed path (a closed
// polyline or Bezier curve, a whole circle or ellipse, a fill of such an
// outline) the user clicks where the work starts, which is taken onto the
// path. The work is one undoable command on the selection; then the view
// is asked to return to the select mode.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"
#include "interaction/MouseMode.h"

class CModeOverlay;

class CDivideAndPathCopyMode : public CMouseMode {
 public:
  static constexpr int16_t kDivideType = 53;
  static constexpr int16_t kPathCopyType = 54;
  // States: waiting for the click on the path, for the figure to copy,
  // finished.
  static constexpr int16_t kWaitingForPath = 15;
  static constexpr int16_t kWaitingForFigure = 1;
  static constexpr int16_t kFinished = 2;
  static constexpr LONG kDivideGuidance = 15;
  static constexpr LONG kPathCopyGuidance = 14;
  static constexpr LONG kClosedPathGuidance = 78;
  // Held while the mode runs, withdrawn at its end.
  static constexpr uint32_t kRunningCode = 0x202004E;
  // Cursors over a figure and elsewhere, while waiting for the path and
  // for the figure to copy.
  static constexpr int kPathFigureCursor = 31;
  static constexpr int kPathCursor = 4;
  static constexpr int kCopyFigureCursor = 32;
  static constexpr int kCopyCursor = 28;
  // The divide settings' ways: equal parts, marks.
  static constexpr int16_t kDivideParts = 1;
  static constexpr int16_t kDivideMarks = 2;

  CDivideAndPathCopyMode(CDravDoc* document, int16_t type);
  ~CDivideAndPathCopyMode() override;

  BOOL BeginMode() override;
  void Activate() override;
  void ShowGuidance() override;
  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
  int OnLButtonDblClk(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEnterKey(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT keys, int page, int32_t x, int32_t y) override;
  int OnSpaceKey(UINT keys, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT keys, int page, int32_t x, int32_t y) override;
  void End() override;
  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 0; }
  int AllowsPageChange() override { return 0; }
  int GetState() override { return state_ == kFinished ? kStateIdle : kStateDraggingOther; }
  int ReservedQuery() override { return 1; }
  int ReportsRawPoint() override { return 0; }

  int16_t GetModeState() const { return state_; }
  int16_t GetPathFigure() const { return pathFigure_; }
  int16_t GetCopiedFigure() const { return copiedFigure_; }
  FDMPOINT GetStartPoint() const { return start_; }
  const CModeOverlay* GetStartMarker() const { return startMarker_; }
  const CModeOverlay* GetCopyMarker() const { return copyMarker_; }

 private:
  // Raises the selection's error unless it holds one figure that can be a
  // path; answers whether the path is closed (its number is then kept).
  bool CheckSelection();
  // The one figure under the point (into the working slot); while waiting
  // for the click on the path it must be the path figure.
  bool PointPick(int page, int32_t x, int32_t y);
  // The path figure under the point (into the working slot) and its item's
  // hit value.
  bool PathPick(int page, int32_t x, int32_t y, int32_t* hitValue);
  int Click(int page, int32_t x, int32_t y);
  int Run(int32_t startFlag);
  void Finish();
  int StepBack();
  void HoldBusy(bool hold);
  void DestroyMarkers();

  int16_t type_;
  int16_t state_;
  int32_t committed_ = 0;
  FDMPOINT start_{};
  int16_t pathFigure_ = -1;
  int16_t copiedFigure_ = -1;
  FDMPOINT firstClick_{};
  CModeOverlay* startMarker_ = nullptr;
  CModeOverlay* copyMarker_ = nullptr;
  bool busy_ = false;
};
