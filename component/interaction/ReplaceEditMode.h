// The replace mode (input-mode type 99): a click on a figure hands it to the
// application to be replaced or edited, by kind: reference figures, paste
// frames by their item (picture, video and telop controls; other items are
// opened in place), image frames, text frames and every other figure. The
// cursor tells what a click would replace.
//
// Other parts make a mode object of their own on the stack for a document
// and call ActivateFigure on the current selection (special-figure text).
#pragma once

#include <cstdint>

#include "interaction/MouseMode.h"
#include "shared/DocumentErrorCode.h"

class CDravDoc;

class CReplaceEditMode : public CMouseMode {
 public:
  static constexpr shared::DocumentErrorCode kNoSelectionError = 0x2020B21;
  static constexpr shared::DocumentErrorCode kNoFigureObjectError = 0x20209B9;
  static constexpr shared::DocumentErrorCode kLockedTargetError = 0x2021213;
  static constexpr shared::DocumentErrorCode kPointFigureError = 0x2021262;
  static constexpr shared::DocumentErrorCode kFlatFigureError = 0x202121A;
  static constexpr uint32_t kReplaceModeUpdateCode = 0x202009E;
  static constexpr LONG kContextMenuKind = 349;

  explicit CReplaceEditMode(CDravDoc* document) : CMouseMode(document) {}

  // Replaces or edits the first figure of the current selection, clicked
  // at (x, y): the event of its kind fires (a text frame's after the
  // application has edited it). Raises 0x2020B21 without a current
  // selection, 0x20209B9 when a paste frame's object cannot be loaded,
  // 0x2021262 for a point figure and 0x202121A for a figure without width
  // or height; a store failure raises the store's error.
  void ActivateFigure(int32_t x, int32_t y);

  BOOL BeginMode() override { return TRUE; }
  void Activate() override;
  void ShowGuidance() override;
  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDblClk(UINT, int, int32_t, int32_t) override { return 1; }
  int OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT, int, int32_t, int32_t) override { return 1; }
  int OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT, int, int32_t, int32_t) override { return 1; }
  void End() override;
  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 0; }
  int AllowsPageChange() override { return 1; }
  int GetState() override { return kStateIdle; }
  int OnContextMenu(int page, int screenX, int screenY) override;

  // The cursor over what slot 2 holds: 120 image frames (kinds 38, 40),
  // 121 locked ones, 118 reference figures, 119 locked ones, 122 text
  // frames, 123 locked ones, 5 other figures, 0 without a hit.
  int ReplaceCursor(int hit) const;

 private:
  // The figure at the point into slot 2; the cursor. 1 on a hit.
  int Hover(int page, int32_t x, int32_t y);
  void Click(int page, int32_t x, int32_t y);
};
