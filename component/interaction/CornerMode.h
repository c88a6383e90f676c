// CCornerMode: the input modes that chamfer (type 59), round (60) or take
// back the chamfer or rounding of (61) one corner of a polyline or Bezier
// curve, also inside a fill or a composite. A click picks the corner: a
// vertex under the pointer, the segment between two corners (a chamfer
// made earlier) or a composite's arc between two straight members (a
// rounding made earlier). The two edges meeting there must make an angle
// of 30 to 150 degrees and be long enough; the corner command then changes
// the figure as one undoable step and the mode waits for the next click.
//
// The size comes from the edit setup: ChamferWay 2 takes ChamferSize as
// the setback along each edge (rounding turns it into the radius that
// touches the edges at that setback), ChamferWay 3 as the rounding's
// radius, ChamferWay 1 leaves it to a drag that the mode's corner tracker
// follows. A chamfer always takes ChamferSize as its setback, also with
// ChamferWay 3, which would otherwise leave it without a size.
#pragma once

#include <cstdint>
#include <memory>

#include "edit/CornerCommand.h"
#include "edit/CornerCurve.h"
#include "interaction/MouseMode.h"

class CCornerTracker;
class CSelectionItem;

class CCornerMode : public CMouseMode, public ICornerParameterSource {
 public:
  static constexpr int16_t kChamferType = 59;
  // Corner types (the mode type less 58).
  static constexpr int16_t kChamfer = 1;
  static constexpr int16_t kRound = 2;
  static constexpr int16_t kRemove = 3;
  // ChamferWay: the size by a drag, the setback, the radius.
  static constexpr int16_t kWayDrag = 1;
  static constexpr int16_t kWaySetback = 2;
  static constexpr int16_t kWayRadius = 3;
  // Cursors: over a corner, elsewhere.
  static constexpr int kCornerCursor = 30;
  static constexpr int kCursor = 29;
  static constexpr LONG kGuidance = 10;
  static constexpr LONG kContextMenuKind = 323;
  // The pick: not locked, points and segments, one figure.
  static constexpr uint32_t kPickCode = 153;
  // A selected vertex whose edges meet outside 30-150 degrees.
  static constexpr int32_t kChamferAngleError = 0x2021154;
  static constexpr int32_t kRoundAngleError = 0x2020CB2;
  static constexpr int32_t kNoDocumentError = 0x20209B9;
  static constexpr int kNarrowestAngle = 1920;
  static constexpr int kWidestAngle = 9600;
  // How near a member's end must lie to an arc's end to meet it.
  static constexpr int32_t kTouching = 4;

  CCornerMode(CDravDoc* document, int16_t cornerType);
  ~CCornerMode() override;

  BOOL BeginMode() override;
  void Activate() override;
  void ShowGuidance() override;
  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDblClk(UINT, int, int32_t, int32_t) override { return 0; }
  int OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  void End() override;
  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 0; }
  int AllowsPageChange() override;
  int GetState() override;
  int ReservedQuery() override;
  int ReportsRawPoint() override;
  int OnContextMenu(int page, int screenX, int screenY) override;

  // The corner of the last pick, for the drag of the corner tracker.
  bool GetCornerParameters(CornerParameters* parameters) override;

  // The corner at the point on the page, as a click would find it, cut
  // with the edit setup's size by one run of the corner command, the mode
  // not installed, for a caller that treats a figure's vertices one by
  // one. The corner must belong to the given figure. The command's result;
  // 0 when there is no active pane or no such corner. A selected vertex at
  // a bad angle raises as a click does.
  int ChamferAtPoint(FDMPOINT point, int page, int figure);

  int16_t GetCornerType() const { return cornerType_; }
  const CCornerTracker* GetTracker() const { return tracker_.get(); }

 private:
  // One edge at the corner: from its end at the corner toward its far end.
  struct Edge {
    FDMPOINT from{};
    FDMPOINT to{};
  };
  void ReadSettings();
  void ResetCorner(int page);
  bool TrackerIdle() const;
  int Click(UINT keys, int page, int32_t x, int32_t y);
  // Picks the corner at the point into the working selection and works
  // out its geometry; false (after a beep where the user is told) when
  // there is none. A selected vertex at a bad angle raises.
  // The kind check keeps the figures the mode takes as a whole.
  bool PickCorner(int page, int32_t x, int32_t y, bool checkKind = true);
  // The working selection after a pick holds a figure the mode works on.
  bool HoldsCornerKind() const;
  bool FindCorner(CSelectionItem* item, const std::vector<uint8_t>& record);
  bool TakeCurve(CSelectionItem* item, const uint8_t* record);
  bool TakeArc(CSelectionItem* arcItem, const uint8_t* composite);
  bool ComputeGeometry();
  bool CheckCornerAngle(Edge first, Edge second, bool fromVertex);
  bool CheckEdgeLengths() const;
  // Runs the corner command on the working selection; the mode's click
  // also commits the selection and returns to the next operation.
  int RunCommand(bool fromClick = true);

  int32_t clicked_ = 0;
  std::unique_ptr<CCornerTracker> tracker_;
  int16_t cornerType_;
  int16_t workingType_;
  int16_t page_ = 0;
  int16_t chamferWay_ = kWayDrag;
  int32_t setback_ = 0;
  int32_t radius_ = 0;
  int32_t clickedSegment_ = 0;
  int16_t vertex_ = -1;
  int32_t segmentEnd_ = -1;
  FDMPOINT corner_{};
  FDMPOINT far_[2]{};
  int32_t hasNeighbours_ = 0;
  // The curve the corner lies on; for an arc, the two members' edges.
  cornercurve::Curve curve_;
  Edge neighbourEdges_[2];
  int neighbourMembers_[2] = {-1, -1};
  int neighbourPoints_[2] = {-1, -1};
};
