// CAlignMode: the input mode (type 48) that aligns or distributes the
// selected figures against a reference rectangle, by the edit setup's
// adjust settings. With AdjustMode 1 (the selection's extent), 3 (the
// grid) and 4 (the page) the reference is known and the command runs as
// the mode begins; with 2 the user drags a rectangle (AdjustRegion 1,
// Shift for a square), drags a line (2, Shift for 45-degree steps) or
// clicks a point (3). A band without width or height, or a line without
// length, is ignored at its release, and the next release takes the
// reference. Every way ends by asking the view to return to the select
// mode.
#pragma once

#include <cstdint>
#include <memory>

#include "bwfdm/FdmTypes.h"
#include "interaction/MouseMode.h"

class CFigureObject;
class CModeOverlay;

class CAlignMode : public CMouseMode {
 public:
  static constexpr int16_t kType = 48;
  // States: idle, band following the pointer, reference taken.
  static constexpr int16_t kIdle = 1;
  static constexpr int16_t kBanding = 5;
  static constexpr int16_t kTaken = 2;
  // AdjustMode: the selection's extent, a reference the user gives, the
  // grid, the page.
  static constexpr int16_t kBySelection = 1;
  static constexpr int16_t kByUser = 2;
  static constexpr int16_t kByGrid = 3;
  static constexpr int16_t kByPage = 4;
  // AdjustRegion: rectangle, line, point.
  static constexpr int16_t kRectangle = 1;
  static constexpr int16_t kLine = 2;
  static constexpr int16_t kPoint = 3;
  static constexpr int kCursor = 33;
  // The most figures the mode aligns.
  static constexpr int kMostFigures = 500;
  // The rubber band's records: a closed polyline of five points and a line.
  static constexpr uint16_t kBandBytes = 58;
  static constexpr uint16_t kLineBandBytes = 32;

  explicit CAlignMode(CDravDoc* document);
  ~CAlignMode() override;

  BOOL BeginMode() override;
  void Activate() override;
  void ShowGuidance() override;
  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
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
  int GetState() override;
  int ReservedQuery() override { return 1; }
  int ReportsRawPoint() override { return 1; }

  int16_t GetModeState() const { return state_; }
  FDMRECT GetReference() const { return reference_; }
  // The rubber band's figure (null outside AdjustMode 2's rectangle and line).
  CFigureObject* GetBand() const { return band_.get(); }

 private:
  int Press(int page, int32_t x, int32_t y);
  int Release(int page, int32_t x, int32_t y);
  // Shapes the band from the press point to the point.
  void ShapeBand(UINT keys, FDMPOINT point);
  int Run();
  void DropBand();
  int StepBack();
  void HoldBusy(bool hold);

  int16_t adjustMode_;
  int16_t adjustRegion_;
  int16_t state_ = kIdle;
  FDMPOINT press_{};
  int16_t page_ = 0;
  std::unique_ptr<CFigureObject> band_;
  FDMRECT reference_{};
  CModeOverlay* bandOverlay_ = nullptr;
  CModeOverlay* marker_ = nullptr;
  bool busy_ = false;
};
