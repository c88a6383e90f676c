// CMousePointMode (input mode 63): the host asks for a point, a line or a
// rectangle with one press, drag and release of the left button. The edit
// setup's PointMode chooses which (1 a point, 2 a line, 3 a rectangle, any
// other value a point) and its PointCommand is handed back with the answer.
// Lines and rectangles show a rubber band while the button is held.
//
// The release leaves the MousePoint answer for the view and returns to the
// previous input mode; Esc (or the right button) while waiting returns
// without one, with a cancel answer (1, -1) when the host asked for cancel
// notices (host notify mode and PointCommand 1); so does the mode replaced
// before any answer. Esc while the button is held only ends the drag.
#pragma once

#include <cstdint>
#include <memory>

#include "interaction/MouseMode.h"

class CFigureObject;
class CModeOverlay;

class CMousePointMode : public CMouseMode {
 public:
  static constexpr int16_t kPoint = 1;
  static constexpr int16_t kLine = 2;
  static constexpr int16_t kRectangle = 3;
  // PointCommand 1 asks for cancel notices; 2 with a rectangle removes the
  // band on Esc.
  static constexpr int16_t kCancelNoticeCommand = 1;
  static constexpr int16_t kRemoveBandCommand = 2;
  static constexpr int kRectangleCursor = 33;
  static constexpr uint16_t kPreviousModeCommand = 32780;
  static constexpr uint16_t kFireNoticeCommand = 32789;

  explicit CMousePointMode(CDravDoc* document);
  ~CMousePointMode() override;

  BOOL BeginMode() override;
  void ShowGuidance() override;
  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
  int OnLButtonDblClk(UINT, int, int32_t, int32_t) override { return 1; }
  int OnEnterKey(UINT, int, int32_t, int32_t) override { return 0; }
  int OnEscapeKey(UINT keys, int page, int32_t x, int32_t y) override;
  int OnSpaceKey(UINT, int, int32_t, int32_t) override { return 0; }
  int OnBackspaceKey(UINT, int, int32_t, int32_t) override { return 0; }
  void End() override;
  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 0; }
  int WantsPointSnap(UINT) override { return 0; }
  int AllowsPageChange() override { return held_ ? 0 : 1; }
  int GetState() override { return held_ ? kStateTracking : kStateIdle; }

  // The rubber band's figure while one is shown, else null.
  const CFigureObject* GetBandFigure() const;

 private:
  int16_t PointMode() const;
  int16_t PointCommand() const;
  bool HostWantsCancel() const;
  // Ends the drag: the capture let go and the coordinate window's measuring
  // ended; with removeBand (and the band removal asked for) the band goes
  // too.
  void ResetDrag(bool removeBand);
  void Unlock();
  void StartBand(int page, FDMPOINT start);

  bool noPointGiven_ = true;
  bool held_ = false;
  int16_t kind_ = kPoint;
  FDMPOINT start_{kNoPoint, kNoPoint};
  std::unique_ptr<CFigureObject> rectangle_;
  std::unique_ptr<CFigureObject> line_;
  CModeOverlay* band_ = nullptr;
  bool removeBandOnCancel_ = false;
};
