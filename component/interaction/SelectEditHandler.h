// The press handlers of the select-and-edit mode. A handler is a mouse mode
// of the same document that owns at most one tracker at a time; every event
// it gets while a tracker lives goes on to the tracker, and the tracker is
// deleted as soon as it reports its end.
//
// The five handle handlers share one behaviour: with a current selection
// and the feedback state they need, a press on a handle of their list
// starts their tracker with the handle's index; hovering over one sets the
// pane's cursor and stops the routing to later handlers.
//
// | handler               | list | state | cursor by index        | tracker              |
// |-----------------------|------|-------|------------------------|----------------------|
// | CCentreMarkHandler    | 5    | 1     | 17                     | CCentreMarkTracker   |
// | CResizeHandleHandler  | 1    | 0     | 0-1 8, 2-3 7, 4-5 10, 6-7 9 | CResizeTracker  |
// | CRotateHandleHandler  | 2    | 1     | 11 (0 elsewhere)       | CRotateTracker       |
// | CShearHandleHandler   | 3    | 1     | 0-1 10, 2-3 9          | CShearTracker        |
// | CParamHandleHandler   | 6    | 0     | 12                     | CParamHandleTracker  |
//
// The handle handlers do not consult the operation mask: handles work also
// where dragging figures is forbidden.
#pragma once

#include <cstdint>
#include <memory>

#include "interaction/ModeTracker.h"

class CEditPane;
class CSelectEditMode;

class CSelectEditHandler : public CMouseMode {
 public:
  // The key flags a forwarded Ctrl key down hands the tracker's cursor.
  static constexpr UINT kCtrlKey = 8;

  CSelectEditHandler(CDravDoc* document, CSelectEditMode* owner, int variant);
  ~CSelectEditHandler() override;

  // Ends the current tracker, starts the new one (its guidance) and
  // captures the owner's input for this handler; null only ends.
  void StartTracker(std::unique_ptr<CModeTracker> tracker);
  // Deletes the tracker and updates the owner's guidance.
  void EndTracker();
  // The tracker has finished: the owner's capture is released.
  void OnDetach(int value) override;
  void SetIdle(int32_t idle) override;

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
  void End() override;
  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 0; }
  int AllowsPageChange() override;
  // The tracker's state; without one 4 with a current selection, else 1.
  int GetState() override;
  int ReservedQuery() override;
  int ReportsRawPoint() override;
  int AllowsOutsidePage() override;
  int WantsAltKey() override;
  void OnTimer(int id) override;

  CSelectEditMode* GetOwner() const { return owner_; }
  CModeTracker* GetTracker() const { return tracker_.get(); }
  int GetVariant() const { return variant_; }

 protected:
  // Calls the tracker; deletes it when it finished or threw. 0 without a
  // tracker.
  template <typename Call>
  int Forward(Call call);
  void SetTrackerFinished(bool finished) { trackerFinished_ = finished ? 1 : 0; }
  // The active pane, or 0x20209B9 raised.
  CEditPane* RequireActivePane() const;

 private:
  CSelectEditMode* owner_;
  std::unique_ptr<CModeTracker> tracker_;
  int32_t variant_;
  int32_t trackerFinished_ = 0;
};

// The shared behaviour of the five handle handlers.
class CHandleHandler : public CSelectEditHandler {
 public:
  struct Spec {
    int list;
    int feedbackState;
  };
  CHandleHandler(CDravDoc* document, CSelectEditMode* owner, Spec spec)
      : CSelectEditHandler(document, owner, 1), spec_(spec) {}

  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEnterKey(UINT keys, int page, int32_t x, int32_t y) override;
  int OnSpaceKey(UINT keys, int page, int32_t x, int32_t y) override;

  // The pane cursor over the handle of the index.
  virtual int CursorFor(int index) const = 0;
  virtual std::unique_ptr<CModeTracker> MakeTracker(int index) = 0;

  // The index of the handle under the point, or -1.
  int FindHandle(CEditPane* pane, int32_t x, int32_t y) const;

 private:
  int Press(UINT keys, int page, int32_t x, int32_t y,
            int (CMouseMode::*slot)(UINT, int, int32_t, int32_t));

  Spec spec_;
};

class CCentreMarkHandler : public CHandleHandler {
 public:
  static constexpr int kCursor = 17;
  CCentreMarkHandler(CDravDoc* document, CSelectEditMode* owner);
  int CursorFor(int) const override { return kCursor; }
  std::unique_ptr<CModeTracker> MakeTracker(int index) override;
};

class CResizeHandleHandler : public CHandleHandler {
 public:
  CResizeHandleHandler(CDravDoc* document, CSelectEditMode* owner);
  int CursorFor(int index) const override;
  std::unique_ptr<CModeTracker> MakeTracker(int index) override;
};

class CRotateHandleHandler : public CHandleHandler {
 public:
  static constexpr int kCursor = 11;
  static constexpr int kHandleCount = 4;
  CRotateHandleHandler(CDravDoc* document, CSelectEditMode* owner);
  int CursorFor(int index) const override;
  std::unique_ptr<CModeTracker> MakeTracker(int index) override;
};

class CShearHandleHandler : public CHandleHandler {
 public:
  CShearHandleHandler(CDravDoc* document, CSelectEditMode* owner);
  int CursorFor(int index) const override;
  std::unique_ptr<CModeTracker> MakeTracker(int index) override;
};

class CParamHandleHandler : public CHandleHandler {
 public:
  static constexpr int kCursor = 12;
  CParamHandleHandler(CDravDoc* document, CSelectEditMode* owner);
  int CursorFor(int) const override { return kCursor; }
  std::unique_ptr<CModeTracker> MakeTracker(int index) override;
};

template <typename Call>
inline int CSelectEditHandler::Forward(Call call) {
  if (!tracker_) return 0;
  int result = 0;
  try {
    result = call(*tracker_);
  } catch (...) {
    EndTracker();
    throw;
  }
  if (trackerFinished_ && tracker_) EndTracker();
  return result;
}
