// The special-figure drag modes (type 51, for the input setup's
// SpecialFigureKind). CSpecialFigureDragMode draws a figure with one drag
// from its start point, constrained with Shift (kinds 30 and 31 always);
// CTwoStageSpecialFigureMode draws the solids and callouts (kinds 10-16,
// 23-25) in two drags: the first lays out the base, the second, after the
// release, the figure that stays. A press with Ctrl starts at the previous
// special figure's start point. The context menu is always 307.
#pragma once

#include <cstdint>
#include <memory>

#include "figures/SpecialFigure.h"
#include "interaction/FigureInputMode.h"

// What the two special-figure modes share.
class CSpecialFigureModeBase : public CFigureInputMode {
 public:
  explicit CSpecialFigureModeBase(CDravDoc* document);
  ~CSpecialFigureModeBase() override;

  int OnRButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
  int OnLButtonDblClk(UINT, int, int32_t, int32_t) override { return 0; }
  // Only Shift: a latch of 4 while it is held.
  int OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  int OnKeyUp(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  // The shortcut menu 307 in every state.
  int OnContextMenu(int page, int screenX, int screenY) override;
  int ReservedQuery() override { return 0; }
  int ReportsRawPoint() override { return 0; }

 protected:
  enum OverlayIndex : size_t { kStartMarker, kFirstOverlay, kSecondOverlay };

  // The start of a drag at the press (or with Ctrl at the stored start);
  // false when the kind has no figure class.
  bool StartDrag(UINT keys, int page, FDMPOINT press, int figures);
  // The finished figure's record: kind-word bits 8-9 cleared, the current
  // line attributes and (when it fills) interior, sub-kind 0x14 on a
  // composite, parameters stored and the store's derived fields. False
  // when the figure refuses the line attributes or the interior.
  bool FinishRecord(CSpecialFigure* figure, int refresh);
  // After EndFeedback: drops the figures, shows the idle state and tells
  // the host of the failure; returns 0.
  int DropUnfinished();
  // Ends the drag without a figure and tells the host (not when the base's
  // Cancel called).
  void CancelDrag();
  void DropFigures();
  bool IsShiftHeld(UINT keys) const { return ((keys | keys_) & kShiftKey) != 0; }

  int16_t kind_ = 0;
  FDMPOINT start_{};
  std::unique_ptr<CSpecialFigure> first_;
  std::unique_ptr<CSpecialFigure> second_;
};

class CSpecialFigureDragMode : public CSpecialFigureModeBase {
 public:
  static constexpr int16_t kDragging = 2;

  // constrained: kinds 30 and 31, which keep their proportions always.
  CSpecialFigureDragMode(CDravDoc* document, int32_t constrained);

  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  // While dragging: the stored start point.
  bool GetSnapReference(POINT* reference) override;

  bool IsConstrained() const { return constrained_ != 0; }

 private:
  // The pointer constrained (Shift, or always) or snapped to the angle
  // step, and the frame origin the figure takes for it.
  FDMPOINT Constrain(UINT keys, FDMPOINT* pointer);
  int Finish(UINT keys, int page, FDMPOINT point);

  int32_t constrained_;
};

class CTwoStageSpecialFigureMode : public CSpecialFigureModeBase {
 public:
  static constexpr int16_t kFirstStage = 5;
  static constexpr int16_t kSecondStage = 2;
  // The kind whose first stage Shift constrains.
  static constexpr int16_t kObliqueBoxKind = 14;
  static constexpr LONG kObliqueBoxOperationGuidance = 22;

  explicit CTwoStageSpecialFigureMode(CDravDoc* document);

  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  // The two stages' points come from two drags: no reference to snap
  // against.
  bool GetSnapReference(POINT*) override { return false; }

 private:
  int Advance(UINT keys, int page, FDMPOINT point);
  int Back(int page, FDMPOINT pointer);

  int page_ = 0;
  FDMPOINT secondStart_{};
};
