// The intersection fill mode (input-mode type 55): the user clicks each
// figure that bounds a region on the stretch that borders it and finishes
// (a click on the last point again, a double click or Enter). The clicked
// figures are crossed with each other, the clicked stretches chained into
// one closed outline, and a fill of that outline with the document's
// current fill attributes is inserted right below the lowest clicked
// figure as one undoable step and selected. The mode then waits for the
// next fill.
//
// Lines, circles and ellipses, polylines and Bezier curves bound a region;
// so do those inside one composite, whose fill goes right below it.
// Plain figures and members of a composite are not picked together.
// Each pick leaves a point marker; 150 picks are recorded and the first 30
// take part. A Bezier curve is flattened with 16 points per segment; one
// that would give more than 400 points (more than 25 control points) is
// refused with 0x2020CA9 like any other outline over 400 points.
#pragma once

#include <cstdint>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "interaction/MouseMode.h"

class CModeOverlay;

class CIntersectionFillMode : public CMouseMode {
 public:
  static constexpr int16_t kIdle = 1;
  static constexpr int16_t kPicking = 5;
  static constexpr int kMaxPicks = 150;
  // Cursors over a figure that can be picked, and elsewhere.
  static constexpr int kPickCursor = 31;
  static constexpr int kNoPickCursor = 4;
  static constexpr LONG kIdleGuidance = 16;
  static constexpr LONG kPickingGuidance = 17;
  static constexpr LONG kContextMenuKind = 323;
  static constexpr int kUndoCategory = 49;
  // The pick code of the figure under a click.
  static constexpr uint32_t kPickCode = 9;
  // The measure mode, which picks and traces through this class without
  // inserting: its cursors over a figure it takes, and elsewhere.
  static constexpr int kMeasureModeType = 65;
  static constexpr int kMeasurePickCursor = 32;
  static constexpr int kMeasureNoPickCursor = 28;

  explicit CIntersectionFillMode(CDravDoc* document);
  ~CIntersectionFillMode() override;

  BOOL BeginMode() override;
  void ShowGuidance() override;
  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
  int OnLButtonDblClk(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  void End() override;
  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 0; }
  int AllowsPageChange() override { return state_ == kIdle ? 1 : 0; }
  int GetState() override { return state_ == kIdle ? kStateIdle : kStateTracking; }
  int ReservedQuery() override { return 1; }
  int ReportsRawPoint() override { return 1; }
  int OnContextMenu(int page, int screenX, int screenY) override;
  void OnFocusLost() override { EndPicking(); }
  int Cancel() override;

  int16_t GetPickState() const { return state_; }
  // The number of picks recorded, and the markers shown for them.
  int GetPickCount() const { return static_cast<int>(picks_.size()); }
  int GetMarkerCount() const { return static_cast<int>(markers_.size()); }

 protected:
  // The picking and tracing, open to the measure mode, which measures the
  // traced region instead of inserting it.
  struct Pick {
    int16_t figure;
    FDMPOINT point;
  };

  // What the picks so far were: nothing, plain figures, members of one
  // composite.
  enum class PickKind { kNothing, kPlain, kMembers };

  // True while the document's current mode is the measure mode.
  bool Measures() const;
  // True when the measure settings let a click region's bounds (else the
  // figure under a click is taken as the measure settings say).
  bool TracesRegion() const;
  // The figure under the point when it may bound a region: its number, or
  // the member's index when the pick is inside a composite. recording sets
  // the pick kind on the first pick.
  bool PickFigureAt(int page, int32_t x, int32_t y, int16_t* figure, bool recording);
  // The record of a picked figure, or of a member of the picked composite.
  std::vector<uint8_t> ReadPicked(int page, int16_t figure);
  int AddPick(int page, int32_t x, int32_t y);
  int RemoveLastPick();
  void EndPicking();
  void Finish(int page);
  // The fill record of the traced region; the number it is inserted at.
  std::vector<uint8_t> BuildFill(int page, int16_t* insertAt);
  void CommitFill(int page, int16_t insertAt, std::vector<uint8_t>& fill);

  int16_t state_ = kIdle;
  std::vector<Pick> picks_;
  std::vector<CModeOverlay*> markers_;
  PickKind pickKind_ = PickKind::kNothing;
  int16_t composite_ = -1;
  bool committed_ = false;
  bool busy_ = false;
};
