// The slide show's mode (input-mode types 45 and 46, which the slide setup
// starts with the show): it pages through the document on clicks and on
// PageUp and PageDown, opens paste frames and runs figure macros on double
// clicks, and shows the marker or pointer cursors. It draws no figures and
// makes no edit commands. The show and the mode end together: ending the
// mode ends a show that still runs.
//
// The slide setup's InputMode chooses the input at every event: 1 the
// marker (the slide pane hands its button and moves to the marker itself,
// before any mode), any other value the pointer, whose click pages on when
// ClickChangeable is on and the click hits no paste frame and no figure
// with a figure macro.
//
// Without an active pane or a slide setup every handler does nothing and
// answers 0 (OnKeyDown 1).
#pragma once

#include "interaction/MouseMode.h"

class CEditPane;
class CSlideSetup;

class CSlideShowMode : public CMouseMode {
 public:
  // Cursors of the slide pane: the marker, the marker with Shift, the
  // pointer, the pointer with the left button held.
  static constexpr int kMarkerCursor = 111;
  static constexpr int kMarkerShiftCursor = 112;
  static constexpr int kPointerCursor = 113;
  static constexpr int kPointerPressedCursor = 114;
  // The shortcut menu of the show.
  static constexpr LONG kShowMenu = 310;

  explicit CSlideShowMode(CDravDoc* document) : CMouseMode(document) {}
  ~CSlideShowMode() override;

  BOOL BeginMode() override;
  void Activate() override;
  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonDown(UINT, int, int32_t, int32_t) override { return 0; }
  int OnRButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
  int OnLButtonDblClk(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEnterKey(UINT, int, int32_t, int32_t) override { return 0; }
  int OnEscapeKey(UINT, int, int32_t, int32_t) override { return 0; }
  int OnSpaceKey(UINT, int, int32_t, int32_t) override { return 0; }
  int OnBackspaceKey(UINT, int, int32_t, int32_t) override { return 0; }
  // Ends a show that still runs (without switching the input mode again:
  // the document is switching already) unless the document switches to the
  // show's other mode, then gives back what Activate took.
  void End() override;
  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 0; }
  int AllowsPageChange() override { return 1; }
  int GetState() override { return kStateIdle; }
  // Shift shows the marker's Shift cursor at once; PageUp and PageDown page
  // (their results answered).
  int OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  int OnKeyUp(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  // The show's menu at the screen point, except over a running picture,
  // movie or marquee control while the view's animation runs.
  int OnContextMenu(int page, int screenX, int screenY) override;
  int WantsPointSnap(UINT) override { return 0; }

  // The next or previous normal page of the slide pane; 0 (nothing
  // changed) past the first or last normal page. Key presses queued while
  // the page changed are dropped, so that they do not page on.
  int NextPage();
  int PreviousPage();

 private:
  // The active pane and the slide setup; false when either is missing.
  bool Present(CEditPane** pane, CSlideSetup** slides) const;
  bool MarkerInput(const CSlideSetup& slides) const;
  int TurnTo(int step);
  // A paste frame or a figure with a figure macro under the point.
  bool HitsLinkTarget(CEditPane* pane, int page, FDMPOINT point);
  // The first figure picked at the point with the selection code, the
  // working slot emptied again; -1 for none.
  int PickFigure(CEditPane* pane, int page, FDMPOINT point, uint32_t code);

  bool busy_ = false;
};
