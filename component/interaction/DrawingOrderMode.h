// The drawing-order mode (input-mode type 64, EC 6049): replays how the
// current page was drawn. The pane shows only the listed figures up to a
// position in figure order, and the host steps the position with EC 6050
// (all), 6051 (none), 6052 (forward n), 6053 (back n) and 6054 (stop); the
// figure at the position is selected. Mouse and keys do nothing here.
//
// Listed are the figures of the pane's page whose plane lies in the planes
// the edit setup's TracePlane chooses (1 input, 2 selectable, 3 visible;
// the page's own masks with per-page plane settings), and those of plane
// 15. A figure with display-flag bit 0 (a view mark) is listed only while
// the document shows view marks; the last such listed figure is the marker,
// which the replay steps over and never selects.
#pragma once

#include <cstdint>
#include <vector>

#include "interaction/HiddenEmbeddedControls.h"
#include "interaction/MouseMode.h"

class CDrawingOrderMode : public CMouseMode {
 public:
  static constexpr int kShowAll = 6050;
  static constexpr int kShowNone = 6051;
  static constexpr int kForward = 6052;
  static constexpr int kBack = 6053;
  static constexpr int kStop = 6054;
  // Nothing shown yet.
  static constexpr int32_t kBeforeFirst = -1;

  explicit CDrawingOrderMode(CDravDoc* document);
  ~CDrawingOrderMode() override;

  // Ends text editing, hides the OLE controls and builds the list; FALSE
  // (the replay stopped, back to the select mode) when it cannot be built.
  BOOL BeginMode() override;
  void Activate() override;
  void ShowGuidance() override;
  int OnMouseMove(UINT, int, int32_t, int32_t) override { return 0; }
  int OnLButtonDown(UINT, int, int32_t, int32_t) override { return 0; }
  int OnLButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
  int OnRButtonDown(UINT, int, int32_t, int32_t) override { return 0; }
  int OnRButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
  int OnLButtonDblClk(UINT, int, int32_t, int32_t) override { return 0; }
  int OnEnterKey(UINT, int, int32_t, int32_t) override { return 0; }
  int OnEscapeKey(UINT, int, int32_t, int32_t) override { return 0; }
  int OnSpaceKey(UINT, int, int32_t, int32_t) override { return 0; }
  int OnBackspaceKey(UINT, int, int32_t, int32_t) override { return 0; }
  void End() override;
  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 0; }
  int WantsPointSnap(UINT) override { return 0; }
  int AllowsPageChange() override { return 0; }
  int GetState() override { return kStateIdle; }
  // While the replay runs the pane draws its figures only through this:
  // the listed figures from the first to the position. 0 (the pane draws
  // them all) once the replay stopped and for other panes.
  int DrawFigures(HDC dc, CEditPane* pane) override;
  void OnPaneDestroyed(CEditPane* pane) override;

  // One step of the host (EC 6050-6054 with their value); any other number
  // ends the replay with 0. A step that answers 0 or raises ends it too.
  int Step(int number, int32_t n) override;

  bool IsRunning() const { return !stopped_; }
  int32_t GetPosition() const { return position_; }
  int32_t GetMarker() const { return marker_; }
  const std::vector<int16_t>& GetList() const { return list_; }

 private:
  bool BuildList();
  int ShowAll();
  int ShowNone();
  int Forward(int32_t n);
  int Back(int32_t n);
  // Empties the current selection and stops (back to the select mode).
  void EndPlayback();
  // Marks the replay stopped, shows the OLE controls again and redraws the
  // pane whole; with toSelectMode also posts 32781 and tells the host 0.
  void Stop(bool toSelectMode);
  // Redraws the listed figures from first to last (list indices).
  void RedrawRange(int32_t first, int32_t last);
  // The figure at the position into the emptied current selection, unless
  // it is the marker; the selection display follows.
  void SelectPosition();
  void ClearSelection();
  bool DrawFigure(int figure);
  int32_t LastIndex() const { return static_cast<int32_t>(list_.size()) - 1; }

  CEditPane* pane_ = nullptr;
  int16_t page_ = 0;
  int16_t tracePlane_ = 3;
  std::vector<int16_t> list_;
  int32_t marker_ = kBeforeFirst;
  int32_t position_ = kBeforeFirst;
  bool stopped_ = true;
  HiddenEmbeddedControls controls_;
};
