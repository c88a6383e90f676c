// CFilletMode: the input mode (type 49) that joins two figures, each a line
// or a circle or circular arc, at the corner they make. The user clicks the
// first figure near the part that stays, then the second; each click is
// snapped onto its figure (the foot on a line, the nearest point of a
// circle) and a marker shows the last one. The second click runs the
// fillet command, which connects, chamfers or rounds the corner as the
// edit setup's FilletMode says, as one undoable step; the mode then waits
// for a first figure again. An ellipse with unequal radii is no fillet
// target; Esc, Backspace and the right button drop a first pick.
#pragma once

#include <cstdint>
#include <memory>

#include "bwfdm/FdmTypes.h"
#include "interaction/MouseMode.h"

class CFilletCommand;
class CModeOverlay;

class CFilletMode : public CMouseMode {
 public:
  static constexpr int16_t kType = 49;
  // Waiting for the first figure, for the second.
  static constexpr int16_t kFirst = 1;
  static constexpr int16_t kSecond = 2;
  // Cursors: over a figure that can be joined, elsewhere.
  static constexpr int kFigureCursor = 31;
  static constexpr int kCursor = 4;
  static constexpr LONG kGuidance = 16;
  static constexpr LONG kSecondGuidance = 17;
  static constexpr LONG kContextMenuKind = 323;
  // The pick: one unlocked figure under the point.
  static constexpr uint32_t kPickCode = 25;

  explicit CFilletMode(CDravDoc* document);
  ~CFilletMode() override;

  BOOL BeginMode() override;
  void Activate() override;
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
  int AllowsPageChange() override { return state_ == kFirst ? 1 : 0; }
  int GetState() override { return state_ == kFirst ? kStateIdle : kStateTracking; }
  int ReservedQuery() override { return 1; }
  int ReportsRawPoint() override { return 0; }
  int OnContextMenu(int page, int screenX, int screenY) override;

  int16_t GetPickState() const { return state_; }
  const CModeOverlay* GetMarker() const { return marker_; }

 private:
  // The figure at the point, if it can be joined, and the point snapped
  // onto it; false otherwise.
  bool Pick(int page, int32_t x, int32_t y, int* figure, FDMPOINT* snapped);
  int Click(int page, int32_t x, int32_t y);
  int RunCommand();
  void HoldBusy(bool hold);
  void DropPick();
  int CancelPick();

  int16_t state_ = kFirst;
  FDMPOINT first_{};
  FDMPOINT second_{};
  int16_t firstFigure_ = -1;
  int16_t secondFigure_ = -1;
  int16_t page_ = -1;
  std::unique_ptr<CFilletCommand> command_;
  CModeOverlay* marker_ = nullptr;
  bool busy_ = false;
  int32_t clicked_ = 0;
};
