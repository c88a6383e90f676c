// The handles of a selection slot's figures (overlay kind 0, handle list 0,
// bitmap 390).
//
// What it draws:
// - point editing: the edit points of every figure, from the last item:
//   selected points as filled squares (type 1), the others as hollow ones
//   (type 2, drawn only while at most 21 figures are selected); circles and
//   ellipses add ring handles (type 6) at their arc's two ends on the ellipse
//   enlarged by the popup distance, Bezier curves their control points as
//   diamonds (3 selected, 4 not) and rings (type 5) with a line from the
//   anchor for the control points of selected anchors (input mode 44 draws
//   no rings); fills and composites (not dimension figures) go through their
//   selected children, a dimension figure records its unselected points
//   without drawing them;
// - 21 figures or fewer: each figure's handle points as small squares
//   (type 0);
// - more than 21: one red five-point frame around the selection's Region,
//   drawn through the figure store.
// A handle at the place of a recorded one of a compatible type (type 5
// never, type 6 only with type 6; within the same figure beyond 21
// figures) is neither recorded nor drawn again, so that two handles never
// cancel out. A locked figure's handles come from the cells 15 columns
// further.
//
// The pane's handles-drawn flag pairs the picture across repaints: a show
// or hide draws only into a pane whose flag differs from the drawn flag,
// and a paint puts the handles on again only where the flag says they were
// on before.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "interaction/HandleOverlays.h"

class CFigureObject;

class CSelectionHandleOverlay : public CHandleOverlay {
 public:
  // More selected figures than this show a frame instead of handles.
  static constexpr int kMaxFiguresWithHandles = 21;

  CSelectionHandleOverlay(CDravDoc* document, int16_t page, int slot)
      : CHandleOverlay(document, page, slot, kSelectionList) {}

  void OnPanePainted(CEditPane* pane, int flag) override;
  int NeedsDrawing(CEditPane* pane) override;
  int DrawsInAllPanes() override { return 1; }
  void OnFocusChanging() override { Hide(); }
  void OnFocusChanged(CEditPane* pane) override;

  unsigned LoadBitmap() override { return overlay::kSelectionHandleBitmap; }
  void SetPaneHandlesDrawn(CEditPane* pane, int drawn) override;
  int ArePaneHandlesDrawn(CEditPane* pane) override;
  void ChooseBitmapColumn(int backgroundIndex) override;
  void SetHandleSize() override;
  void DrawHandle(const HandleItem& item) override;
  void DrawSelectionHandles(CSelection* selection) override;
  // The recorded handles, and the frame when one is on.
  void EraseRecordedHandles() override;

 protected:
  bool FollowsPaneFlags() const override { return true; }
  // Only for the program's current document, and over the page set the
  // pane was last painted with.
  bool CanDrawFor(CEditPane* pane, CSelection* selection) override;

 private:
  using Path = std::array<int16_t, 3>;

  // The current handle type while drawing: 0 for whole figures, else the
  // point types.
  bool PointEditing() const;
  void DrawFigureHandles(CSelection* selection);
  void DrawFrame(CSelection* selection);
  void DrawFrameRecord(const std::vector<uint8_t>& record);
  void DrawPointEditHandles(CSelectionItem* item, CFigureObject* figure, const Path& path,
                            int depth);
  void DrawEditPoints(CSelectionItem* item, CFigureObject* figure, const Path& path,
                      bool drawUnselected);
  void DrawArcRings(CFigureObject* figure, const Path& path);
  void DrawBezierHandles(CSelectionItem* item, CFigureObject* figure, const Path& path);
  // Records a handle unless a compatible one lies there already, and draws
  // it when draw is set.
  void PlaceSelectionHandle(FDMPOINT point, int32_t type, int16_t index, const Path& path,
                            bool draw, FDMPOINT base = {});
  bool IsRecordedAlready(FDMPOINT point, int32_t type, const Path& path) const;

  int figureCount_ = 0;
  bool drawUnselected_ = true;
  int backgroundColumn_ = 0;
  std::vector<uint8_t> frame_;
};
