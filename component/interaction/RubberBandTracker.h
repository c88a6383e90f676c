// CRubberBandTracker: selects the figures inside a rectangle the user drags,
// or, as a click-only tracker, commits the figure the owner picked under a
// click. CTextRubberBandTracker is its variant for the text-frame editor.
//
// A press while waiting begins: a click-only tracker clicks and finishes at
// once; under selection method 9 a press on empty space empties the
// selection and finishes without a band; otherwise the band starts at the
// press point (with the add-to-selection modifier the current selection
// stays shown and is extended by the band's figures). Moves drag the band's
// second corner; the button's release (or the other key of Enter and Space)
// selects the rectangle, taken with its corners in either order; the other
// button, Esc and Backspace cancel, the right button also swallowing the
// shortcut menu of its press.
//
// Rules of ours:
// - A release at the press point with SelectOneObject off keeps the figure
//   the owner picked at the press: the working selection is emptied only
//   when the band selects.
// - The band's second corner at the release is the release point.
#pragma once

#include <cstdint>

#include "interaction/ModeTracker.h"
#include "bwfdm/FdmTypes.h"

class CEditPane;
class CModeOverlay;

class CRubberBandTracker : public CModeTracker {
 public:
  // States.
  static constexpr uint16_t kWaiting = 1;
  static constexpr uint16_t kDragging = 2;
  static constexpr uint16_t kFinished = 6;
  // Flags.
  static constexpr uint16_t kClickOnlyMask = 0x000F;
  static constexpr uint16_t kLeftPress = 0x0010;
  static constexpr uint16_t kAddModifierHeld = 0x0100;
  static constexpr uint16_t kSelectionStays = 0x1000;
  // The selection method under which a press on empty space empties the
  // selection.
  static constexpr int kSingleClickMethod = 9;
  // The pick code of a click.
  static constexpr uint32_t kClickCode = 9;

  // clickOnly 1: the owner asks for a click selection.
  CRubberBandTracker(CDravDoc* document, CMouseMode* owner, int clickOnly);
  ~CRubberBandTracker() override;

  // Guidance 3, operation guidance 0.
  void Start() override;

  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDblClk(UINT, int, int32_t, int32_t) override { return 0; }
  int OnEnterKey(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT keys, int page, int32_t x, int32_t y) override;
  int OnSpaceKey(UINT keys, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT keys, int page, int32_t x, int32_t y) override;
  // While dragging: the band goes and the tracker finishes, the selection
  // unchanged.
  void End() override;
  int AllowsPageChange() override { return 0; }
  // 3 while dragging, else 4 with a current selection, else 1.
  int GetState() override;
  int ReservedQuery() override { return 1; }
  int ReportsRawPoint() override { return 0; }

  uint16_t GetTrackState() const { return state_; }
  uint16_t GetFlags() const { return flags_; }

 protected:
  // The two selection steps into the working selection on the tracker's
  // pane: the band's rectangle (by the program-wide selection method), and
  // the point of a click.
  virtual int SelectInRectangle(int16_t page, const FDMRECT& rect, FDMPOINT point);
  virtual int SelectAtClick(int16_t page, FDMPOINT point);
  // The host hears of a released band under operation mask 16.
  virtual bool NotifiesReleaseToHost() const { return true; }
  // The pick on the tracker's pane (the active pane before the band
  // started).
  int SelectOnPane(int16_t page, const FDMRECT& rect, FDMPOINT point, uint32_t code);

 private:
  int Begin(UINT keys, int page, int32_t x, int32_t y);
  int Click(UINT keys, int page, int32_t x, int32_t y);
  int Release(UINT keys, int page, int32_t x, int32_t y);
  int Cancel();
  // The failure of a release: the host hears of it, the band goes, the
  // tracker finishes.
  int FailRelease();
  bool IsAddModifier(UINT keys) const;
  void RemoveBand();

  uint16_t state_ = kWaiting;
  uint16_t flags_ = 0;
  CModeOverlay* band_ = nullptr;
  CEditPane* pane_ = nullptr;
  FDMPOINT start_{};
  FDMPOINT corner_{};
};

class CTextRubberBandTracker : public CRubberBandTracker {
 public:
  static constexpr uint32_t kTextRectangleCode = 34;
  static constexpr uint32_t kTextClickCode = 41;

  CTextRubberBandTracker(CDravDoc* document, CMouseMode* owner, int clickOnly)
      : CRubberBandTracker(document, owner, clickOnly) {}

  // Guidance 3, operation guidance 33.
  void Start() override;

 protected:
  int SelectInRectangle(int16_t page, const FDMRECT& rect, FDMPOINT point) override;
  int SelectAtClick(int16_t page, FDMPOINT point) override;
  bool NotifiesReleaseToHost() const override { return false; }
};
