// CReferenceTransformMode: the input modes 5 to 9 that move, scale, rotate,
// shear or mirror the current selection about a reference point. The
// point is the edit setup's centre, or, with its centre-by-mouse setting,
// the user's first click. The next press starts a transform tracker that
// previews the drag and applies it at the release; with the transform-by-
// value setting one click applies the setup's values about the clicked
// point at once instead (never for the mirror). The mode ends after one
// transform and asks the view to return to the select mode.
//
// Ctrl never turns the drag into a copy here: the Remain setting decides.
// In move and mirror, holding the button on the centre click for 200 ms
// starts the drag from that press.
#pragma once

#include <cstdint>
#include <memory>

#include "bwfdm/FdmTypes.h"
#include "interaction/MouseMode.h"
#include "interaction/MoveTracker.h"

class CModeOverlay;
class CTransformTracker;
struct MouseModeSpec;

class CReferenceTransformMode : public CMouseMode {
 public:
  // Styles: the mode type less 5.
  static constexpr int32_t kMove = 0;
  static constexpr int32_t kScale = 1;
  static constexpr int32_t kRotate = 2;
  static constexpr int32_t kShear = 3;
  static constexpr int32_t kMirror = 4;
  // States: waiting for the centre click, centre known, tracker running.
  static constexpr int16_t kChoosingCentre = 17;
  static constexpr int16_t kCentreKnown = 1;
  static constexpr int16_t kTracking = 2;
  // Guidance while choosing the centre (move, the others) and after it.
  static constexpr LONG kMoveCentreGuidance = 38;
  static constexpr LONG kCentreGuidance = 7;
  static constexpr LONG kPressGuidance = 3;
  // The hold timer on the view's window and its delay.
  static constexpr int kHoldTimer = 1;
  static constexpr UINT kHoldMilliseconds = 200;
  // Posted to the view after a successful drag: the host runs the edit
  // macros of the selected figures.
  static constexpr UINT kEditMacroRequest = 0x500;
  // Update codes withdrawn at the end.
  static constexpr uint32_t kWithdrawnCodes[] = {0x2020047, 0x2020048};

  // The factory's arguments: style, way, remain, the two option words,
  // centre by mouse, centre x and y, transform by value.
  CReferenceTransformMode(CDravDoc* document, const MouseModeSpec& spec);
  ~CReferenceTransformMode() override;

  BOOL BeginMode() override;
  void Activate() override;
  void ShowGuidance() override;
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
  int OnContextMenu(int, int, int) override { return 0; }

  int16_t GetModeState() const { return state_; }
  int32_t GetStyle() const { return style_; }
  FDMPOINT GetCentre() const { return centre_; }
  CTransformTracker* GetTracker() const { return tracker_.get(); }
  const CModeOverlay* GetCentreMarker() const { return marker_; }
  bool IsHoldTimerRunning() const { return timerWindow_ != nullptr; }

 private:
  int Press(UINT keys, int page, int32_t x, int32_t y);
  void StartTracker();
  // Hands an event to the tracker (Ctrl taken off the keys); when the
  // tracker finished, the mode ends with result.
  template <typename Call>
  int Forward(Call call, bool release);
  int StepBack();
  int ValueTransform(FDMPOINT centre);
  void ShowMarker(FDMPOINT point);
  void RemoveMarker();
  void StartHoldTimer();
  void StopHoldTimer();
  void Finish(int result);
  void CleanUp();

  int32_t style_;
  int32_t way_;
  ReferenceTransformOptions options_;
  int32_t centreByMouse_;
  FDMPOINT centre_;
  int32_t byValue_;
  // The values of a value transform, read from the edit setup.
  FDMPOINT moveTo_{};
  double ratioX_ = 100.0;
  double ratioY_ = 100.0;
  int32_t angle_ = 0;

  CModeOverlay* marker_ = nullptr;
  std::unique_ptr<CTransformTracker> tracker_;
  bool trackerFinished_ = false;
  bool ended_ = false;
  int16_t state_;
  int result_ = 0;
  HWND timerWindow_ = nullptr;
};
