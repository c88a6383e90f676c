// The preview of an edit command while the user drags (a move, copy or
// transform of the selection, a drop): the command's target figures as the
// command would leave them at the drag point, drawn in one call through the
// pane's figure-store view in feedback mode.
//
// Building (Build, mode): nothing when the command's target preparation
// refuses. Commands that ask for the figure or the detailed preview, and
// otherwise targets that DisplayDrag lets through (mode 1, or at most 20
// figures of at most 5600 bytes, a composite counting its children and
// skipping those over 200 bytes), are previewed figure by figure: a
// figure's selected children when it has any, a composite the command does
// not take whole child by child. Otherwise a single five-point frame
// around the union of the targets' stored extents is previewed. Each
// previewed record becomes an entry of three figure objects the command's
// preview operation made: the starting, the current and the drawn state;
// under the simplified-drag setting lines, circles, polylines and Bezier
// curves lose their line styles.
//
// The pane's drag-feedback flag pairs the picture across repaints (as the
// selection's handles do with theirs): a show or hide draws only into panes
// whose flag differs from the drawn flag, and a paint puts the preview on
// again only where the flag says it was on.
//
// Rule of ours: the command's preview of a current state gets option 0.
// Not built yet: waits for the transform commands that read the entries'
// selected points.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "interaction/ModeOverlayManager.h"

class CSelection;
class CSelectionItem;

class CCommandPreviewOverlay : public CModeOverlay {
 public:
  static constexpr int kMaxFiguresShown = 20;
  static constexpr uint32_t kMaxBytesShown = 5600;
  static constexpr uint32_t kMaxChildBytesMeasured = 200;
  // The build mode that previews every figure while DisplayDrag is on.
  static constexpr int kDetailedMode = 1;
  // The view drawing mode of the simplified drag.
  static constexpr int kSimplifiedDrawingMode = 17;

  CCommandPreviewOverlay(CDravDoc* document, int16_t page, CEditCommand* command);
  ~CCommandPreviewOverlay() override;

  void OnPanePainted(CEditPane* pane, int flag) override;
  void Draw(CEditPane* pane) override;
  int NeedsDrawing(CEditPane* pane) override;
  int DrawsInAllPanes() override { return 1; }
  // Every entry's current state is the starting state with the command's
  // preview applied again; 0 without a command or when one fails.
  int UpdatePreview() override;
  void AssignPage(int16_t page) override {}
  void Commit() override;

  // Raises 0x20209B9 without a document or a command.
  void Build(int mode);
  // While the active view takes feedback drawing: the command takes the
  // point; when it accepts and the preview is rebuilt the overlay is drawn
  // at it and 1 answered, else 0. Without feedback drawing 1 at once.
  int SetDragPoint(FDMPOINT point, uint32_t keys);
  // The command takes the point and the preview is rebuilt, nothing drawn.
  void TakeFirstDragPoint(FDMPOINT point, uint32_t keys);
  size_t GetEntryCount() const { return entries_.size(); }
  // The current state of an entry (for the modes that read it).
  CFigureObject* GetEntryFigure(size_t index) const;

 protected:
  bool FollowsPaneFlags() const override { return true; }
  int16_t PageOfPicture() const override { return IsDrawn() ? GetPage() : drawnPage_; }

 private:
  struct PreviewEntry {
    std::unique_ptr<CFigureObject> start;
    std::unique_ptr<CFigureObject> current;
    std::unique_ptr<CFigureObject> drawn;
  };

  bool TakesCompositeWhole(const uint8_t* record);
  // Counts the figures and bytes of the targets as the frame rule does.
  void MeasureTargets(CSelection* target, int* figures, uint32_t* bytes);
  void PreviewFigures(CSelection* target);
  void PreviewFrame(CSelection* target);
  void AddEntry(const uint8_t* record);

  CEditCommand* command_;
  std::vector<PreviewEntry> entries_;
  int16_t drawnPage_;
};
