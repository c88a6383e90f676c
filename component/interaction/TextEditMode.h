// The text input mode (mode type 50): the text-frame editor as the
// document's mouse mode. Starting it opens the selected text frame when the
// selection holds exactly one; ending it, losing its pane or destroying it
// ends the edit of the open frame as the user ends it (end code 1). The
// active view's pane hosts the caret while the view has the focus; another
// pane becoming the editing pane takes it over, and a page change in the
// pane ends the edit silently (end code 3). A pane that paints its page
// has the open frame drawn over it again.
// Not built yet: waits for the mouse and keyboard entry of text frames;
// the mode's mouse and key handlers take no input.
#pragma once

#include "interaction/MouseMode.h"
#include "text/TextFrameEditor.h"

class CTextEditMode : public CMouseMode, public CTextFrameEditor {
 public:
  explicit CTextEditMode(CDravDoc* document);

  BOOL IsValid() override { return CMouseMode::IsValid(); }
  BOOL BeginMode() override;
  // The outgoing mode's end refreshes the command states as outside
  // editing: once this mode is current the open frame's states are set
  // again.
  void Activate() override;
  void End() override;
  int OnMouseMove(UINT, int, int32_t, int32_t) override { return 0; }
  int OnLButtonDown(UINT, int, int32_t, int32_t) override { return 0; }
  int OnLButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
  int OnRButtonDown(UINT, int, int32_t, int32_t) override { return 0; }
  int OnRButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
  int OnLButtonDblClk(UINT, int, int32_t, int32_t) override { return 0; }
  int OnEnterKey(UINT, int, int32_t, int32_t) override { return 0; }
  int OnEscapeKey(UINT, int, int32_t, int32_t) override { return 0; }
  int OnSpaceKey(UINT, int, int32_t, int32_t) override { return 0; }
  int OnBackspaceKey(UINT, int, int32_t, int32_t) override { return 0; }
  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 0; }
  int AllowsPageChange() override { return 1; }
  int GetState() override { return kStateIdle; }
  // Shows the selection while no frame is open.
  int ShowsSelection() override { return IsOpen() ? 0 : 1; }
  void OnPaneDestroyed(CEditPane* pane) override;
  void OnPaneActivated(CEditPane* pane) override;
  void OnPaneDeactivated(CEditPane* pane) override;
  // 0 when the pane shows the open frame's page still; otherwise an open
  // frame is ended and the current selection emptied.
  int OnPageChanged(CEditPane* pane) override;
  void OnPaintPane(CEditPane* pane, HDC dc) override;
  void OnFocusGained() override;
  void OnFocusLost() override;

 private:
  CDravDoc* document_;
};
