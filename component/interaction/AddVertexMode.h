// CAddVertexMode: the input mode (type 47) that inserts a vertex into one of
// the figures selected when it starts. A click on a selected figure inserts
// the vertex at the click on the segment hit, as one undoable step; a quick
// release then ends the mode. When the button is still down 200 ms later a
// vertex tracker takes the drag over, so that the new vertex can be pulled
// into place; its end ends the mode. The mode ends by asking the view to
// renew the input mode (32783 after an insertion, 32780 back to the
// previous mode when the user gave up).
#pragma once

#include <cstdint>
#include <memory>

#include "bwfdm/FdmTypes.h"
#include "interaction/MouseMode.h"

class CVertexTracker;

class CAddVertexMode : public CMouseMode {
 public:
  static constexpr int16_t kType = 47;
  // Waiting for the click; vertex inserted.
  static constexpr int16_t kWaiting = 1;
  static constexpr int16_t kInserted = 2;
  static constexpr LONG kGuidance = 3;
  // Cursors over a selected figure and elsewhere.
  static constexpr int kFigureCursor = 31;
  static constexpr int kCursor = 4;
  // The pick: a figure with its hit segment.
  static constexpr uint32_t kPickCode = 0x2000009;
  // The undo group of an insertion.
  static constexpr int kUndoCategory = 49;
  static constexpr int kHoldTimer = 1;
  static constexpr UINT kHoldMilliseconds = 200;
  // View commands: renew after an insertion, back to the previous mode.
  static constexpr WPARAM kRenewCommand = 32783;
  static constexpr WPARAM kPreviousModeCommand = 32780;

  explicit CAddVertexMode(CDravDoc* document);
  ~CAddVertexMode() override;

  BOOL BeginMode() override;
  void ShowGuidance() override;
  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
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
  void OnTimer(int id) override;
  void OnDetach(int value) override;
  void End() override;
  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 0; }
  int AllowsPageChange() override;
  int GetState() override;
  int ReservedQuery() override;
  int ReportsRawPoint() override;
  int WantsAltKey() override;

  int16_t GetModeState() const { return state_; }
  CVertexTracker* GetTracker() const { return tracker_.get(); }
  bool IsHoldTimerRunning() const { return timerWindow_ != nullptr; }

 private:
  // The figure at the point when it is one of the selected figures (into
  // the working slot).
  bool Pick(int page, int32_t x, int32_t y);
  int Click(int page, int32_t x, int32_t y);
  // Inserts the vertex into the picked figure; 1 when inserted.
  int Insert(int page, FDMPOINT point);
  // Hands an event to the tracker; when it finished, the mode ends.
  template <typename Call>
  int Forward(Call call);
  void Finish(bool inserted);
  void StopHoldTimer();

  std::unique_ptr<CVertexTracker> tracker_;
  bool trackerDone_ = false;
  int16_t state_ = kWaiting;
  HWND timerWindow_ = nullptr;
  bool ended_ = false;
  int inserted_ = 0;
};
