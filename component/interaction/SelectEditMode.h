// The select-and-edit mode (input-mode types 1 to 3): the mode in which the
// user selects figures by clicking and by a rubber band, moves them, drags
// their handles and edits their single points. The mode decides nothing
// about figures itself: it owns seven press handlers and routes every mouse
// and key event to them in a fixed priority order; the handler that takes a
// press starts a tracker that follows the drag.
//
// The style (type minus 1) chooses the selection's feedback: 0 resize and
// parameter handles, 1 rotation and shear handles with the centre mark, 2
// the point handles of the selected figures.
//
// The base's slots carry the names the panes use: ShowGuidance is the
// mode's guidance update, End its end, GetState its gesture state and
// AllowsPageChange whether the pane may turn pages.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "interaction/MouseMode.h"

class CSelectEditHandler;

class CSelectEditMode : public CMouseMode {
 public:
  static constexpr int kHandlerCount = 7;
  static constexpr LONG kGuidance = 10;
  // The repeat bit of a key message's flags.
  static constexpr UINT kKeyRepeatBit = 0x4000;

  // style: 0, 1 or 2 (types 1, 2, 3).
  CSelectEditMode(CDravDoc* document, int style);
  ~CSelectEditMode() override;

  // Creates the seven handlers in their order once; 0 when one cannot be
  // made (the list is left empty).
  BOOL BeginMode() override;
  void Activate() override;
  void ShowGuidance() override;

  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  // 1 whatever the handlers answered.
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDblClk(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEnterKey(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT keys, int page, int32_t x, int32_t y) override;
  int OnSpaceKey(UINT keys, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT keys, int page, int32_t x, int32_t y) override;
  int OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  int OnKeyUp(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  // Every handler's end (the clean-up runs also when one throws), the
  // style's feedback overlays removed, the palette hidden unless the mode
  // is only renewed, both guidances cleared and the repeat notice fired
  // after an interaction.
  void End() override;
  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 0; }
  // The captured handler's answers, else the values given.
  int AllowsPageChange() override;
  int GetState() override;
  int ReservedQuery() override;
  int ReportsRawPoint() override;
  int AllowsOutsidePage() override;
  int WantsAltKey() override;
  void OnTimer(int id) override;
  int OnContextMenu(int page, int screenX, int screenY) override;
  // Esc when idle, only while the host's modal flag is off.
  void OnFocusLost() override;

  int GetStyle() const { return style_; }
  const std::vector<std::unique_ptr<CSelectEditHandler>>& GetHandlers() const { return handlers_; }
  CSelectEditHandler* GetCapturedHandler() const { return captured_; }
  void SetCapturedHandler(CSelectEditHandler* handler) { captured_ = handler; }
  void SetStopRouting() { stopRouting_ = 1; }
  bool IsStopRouting() const { return stopRouting_ != 0; }

 private:
  enum class RouteKind { kMouse, kMove, kKey, kOther };
  template <typename Call>
  int Route(RouteKind kind, bool keyRepeat, Call call);
  bool CreateHandlers();

  int16_t started_ = 0;
  CSelectEditHandler* captured_ = nullptr;
  std::vector<std::unique_ptr<CSelectEditHandler>> handlers_;
  int32_t stopRouting_ = 0;
  int32_t style_;
  int32_t interacted_ = 0;
};
