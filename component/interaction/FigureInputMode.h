// What the figure input modes share: the life of a gesture from the first
// press to the figure handed to the document. A gesture starts idle (state
// 1), may start at the document's last input point when Ctrl is held, hides
// the selection overlay, captures the mouse, loads the tracking
// accelerators and holds a busy token that keeps the automatic backup
// waiting; it ends by destroying its overlays, releasing all that again and
// showing the idle guidance. Esc cancels a gesture without adding anything
// and tells the host (unless the base's Cancel called it).
//
// The classes keep their own states above 1 and call the steps below; the
// base answers the slots whose behaviour is the same for all of them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "bwfdm/FdmTypes.h"
#include "interaction/MouseMode.h"

class CFigureObject;
class CModeOverlay;

class CFigureInputMode : public CMouseMode {
 public:
  static constexpr int16_t kIdle = 1;
  // The key bits of the modes' key words.
  static constexpr UINT kShiftKey = 4;
  static constexpr UINT kCtrlKey = 8;
  // The key-down flags' bit of a key held down and repeated.
  static constexpr UINT kRepeatedKeyFlag = 0x4000;
  // The drawing modes' "none" for the last input point.
  static constexpr int32_t kNoInputPoint = -16385;
  // Guidance while idle, at a press, and the code a gesture withdraws and
  // posts again.
  static constexpr LONG kIdleGuidance = 8;
  static constexpr LONG kIdleOperationGuidance = 20;
  static constexpr LONG kDrawingGuidance = 9;
  static constexpr uint32_t kDrawingUpdateCode = 0x202004E;
  static constexpr LONG kShortcutMenuKind = 307;
  // Host notification of a cancelled gesture.
  static constexpr LPARAM kCancelNotice = 1;

  CFigureInputMode(CDravDoc* document, int32_t style);
  // Destroys what a gesture left, releases the busy token and fires Repeat
  // when a figure was created.
  ~CFigureInputMode() override;

  BOOL BeginMode() override;
  void ShowGuidance() override;
  int OnRButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
  int OnLButtonDblClk(UINT, int, int32_t, int32_t) override { return 1; }
  // A running gesture ends without notice; Repeat fires when a figure was
  // created; the guidance is cleared.
  void End() override;
  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 0; }
  int AllowsPageChange() override { return IsIdle() ? 1 : 0; }
  // 1 idle, 3 while a gesture runs.
  int GetState() override { return IsIdle() ? kStateIdle : kStateTracking; }
  // Shift and Ctrl (not repeated) set or clear the mode's key bit and
  // redraw the feedback at the cursor through OnMouseMove.
  int OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  int OnKeyUp(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  // Idle: the drawing context menu 307; else nothing.
  int OnContextMenu(int page, int screenX, int screenY) override;
  int ReservedQuery() override { return 1; }
  int ReportsRawPoint() override { return 1; }
  // While a gesture runs: the document's last input point.
  bool GetSnapReference(POINT* reference) override;

  int16_t GetGestureState() const { return state_; }
  bool IsIdle() const { return state_ == kIdle; }
  int32_t GetStyle() const { return style_; }
  int32_t GetCreated() const { return created_; }
  bool HoldsBusyToken() const { return busy_ != nullptr; }

 protected:
  // The idle guidance pair; the line's tangent sub-mode shows its own.
  virtual void ShowIdleGuidance();
  // False for the modes that leave the guidance alone when they end.
  virtual bool ClearsGuidanceAtEnd() const { return true; }
  // False for the modes that neither withdraw nor post the drawing update
  // code (trace, point, point set).
  virtual bool PostsDrawingUpdateCode() const { return true; }

  // The start point of a gesture: the last input point instead of the
  // press with Ctrl held, when one is set (*continued then true).
  FDMPOINT StartPoint(UINT keys, FDMPOINT press, bool* continued) const;
  FDMPOINT LastInputPoint() const;
  void SetLastInputPoint(FDMPOINT point);
  // The common start's feedback: capture, tracking accelerators, drawing
  // guidance with the operation guidance, the update code withdrawn (when
  // asked), the busy token.
  void StartFeedback(LONG operationGuidance, bool withdrawUpdateCode = true,
                     LONG guidance = kDrawingGuidance);
  // The common end of a gesture: idle, overlays destroyed, capture
  // released, ordinary accelerators, coordinate display ended.
  void EndFeedback();
  // After the end: selection overlay shown, idle guidance, update code
  // posted, busy token released.
  void ShowIdle();
  // Esc's cancel: EndFeedback, ShowIdle and host notice 1 unless internal.
  void CancelGesture();
  // The busy token alone, for the modes that start without the common
  // feedback.
  void HoldBusyToken();

  // Shift: 45-degree steps around the reference; otherwise the snap angle
  // when on (not while Tab is held).
  void ConstrainPoint(UINT keys, FDMPOINT reference, FDMPOINT* point) const;
  // The current line attributes (border 0) on the record, unless only
  // asked while dragging and SimpleDrag is on; an empty user pattern is
  // dropped again.
  void ApplyInputBorder(CFigureObject* figure) const;
  bool IsSimpleDragOn() const;
  // The least width and height of a dragged rectangle or polygon: the
  // current line weight in whole millimetres times 40, at least 1.
  int32_t MinimumDrawnSize() const;
  // The record with kind-word bits 8 and 9 cleared.
  static void ClearDrawingFlags(uint8_t* record);
  // Passes the work record to the coordinate window while it is shown.
  void ShowCoordinates(const uint8_t* record, int phase, UINT keys) const;
  // True when the current interior's fill switch is on.
  bool IsFillOn() const;
  // A fill of the outline record with the current interior; null when the
  // outline is refused.
  std::unique_ptr<CFigureObject> MakeFill(const uint8_t* outline) const;
  // Hands the figure (null: nothing) to the document with the style, then
  // ShowIdle, also when the document raises; keeps and answers the result.
  int HandOver(int page, CFigureObject* figure, int32_t style);
  // Binds a work figure to the document.
  void Bind(CFigureObject* figure) const;

  // The overlays of a gesture, by the class's own indices.
  static constexpr size_t kOverlaySlots = 8;
  CModeOverlay*& Overlay(size_t index) { return overlays_[index]; }
  void DestroyOverlays();
  CModeOverlay* MarkPoint(int page, FDMPOINT point);
  CModeOverlay* ShowFigure(int page, CFigureObject* figure, int show);
  void Refresh(CModeOverlay* overlay);

  int16_t state_ = kIdle;
  UINT keys_ = 0;
  int32_t style_;
  int32_t created_ = 0;

 private:
  struct BusyToken;
  void ReleaseBusy();

  std::array<CModeOverlay*, kOverlaySlots> overlays_{};
  std::unique_ptr<BusyToken> busy_;
};
