// CPartPrintRegionMode (mode 96): the user chooses a part of the page to
// print. First a source rectangle is dragged over the drawing; then a
// rectangle of the same size follows the cursor over the paper and is
// dropped where the part shall be printed. The host hears StartPartPrint
// once with the source's corners and the placement's corner in the user's
// unit, or six zeros when the mode ends without a placement.
#pragma once

#include <cstdint>
#include <memory>

#include "interaction/HiddenEmbeddedControls.h"
#include "interaction/MouseMode.h"

class CFigureObject;
class CModeOverlay;

class CPartPrintRegionMode : public CMouseMode {
 public:
  static constexpr int16_t kIdle = 1;
  static constexpr int16_t kDragging = 2;
  // Phases: the placement, the source.
  static constexpr int16_t kPlacing = 1;
  static constexpr int16_t kChoosingSource = 3;
  static constexpr uint32_t kSourceColour = 0xFFFF00;
  static constexpr uint32_t kPlacementColour = 0xFF00FF;
  static constexpr uint32_t kUpdateCode = 0x2020053;
  // The placement dropped outside the paper.
  static constexpr int32_t kErrOutsidePaper = 0x2020C8C;
  static constexpr uint16_t kPreviousModeCommand = 32780;
  // The paper rectangle: none, in document units, in the pane's client
  // units.
  static constexpr int kNoPaper = 1;
  static constexpr int kPaperDocument = 2;
  static constexpr int kPaperClient = 3;
  static constexpr int kSourceCursor = 33;
  static constexpr int kInPaperCursor = 32;
  static constexpr int kOutsidePaperCursor = 28;

  explicit CPartPrintRegionMode(CDravDoc* document);
  ~CPartPrintRegionMode() override;

  BOOL BeginMode() override;
  void Activate() override;
  void ShowGuidance() override;
  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonUp(UINT, int, int32_t x, int32_t y) override;
  int OnLButtonDblClk(UINT, int, int32_t, int32_t) override { return 1; }
  int OnEnterKey(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT, int, int32_t, int32_t) override;
  int OnSpaceKey(UINT keys, int page, int32_t x, int32_t y) override {
    return OnEnterKey(keys, page, x, y);
  }
  int OnBackspaceKey(UINT, int, int32_t, int32_t) override;
  void End() override;
  void OnFocusLost() override { Restart(); }
  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 0; }
  int WantsPointSnap(UINT flags) override { return static_cast<int>(flags); }
  int WantsAltKey() override { return 1; }
  int ReservedQuery() override { return 1; }
  int AllowsPageChange() override { return state_ == kIdle && phase_ == kChoosingSource; }
  int GetState() override;

  // The paper in document units (kind 2) or client units (kind 3); false
  // for kind 1.
  bool GetPaperRect(int kind, RECT* paper) const;
  // Whether the point lies on the paper, its right and bottom edges
  // included.
  bool IsInPaper(int32_t x, int32_t y) const;

  int16_t GetPhase() const { return phase_; }
  int16_t GetDragState() const { return state_; }
  // The figure of the source (phase 3) or of the placement (phase 1).
  const CFigureObject* GetRectangle(int16_t phase) const;

 private:
  void Finish(LPARAM value);
  void Restart();
  int CancelOrRestart();
  void UpdateCursor(int32_t x, int32_t y);
  void ResetRect(int page, FDMPOINT point);
  // Draws the phase's rectangle between two corners in user units; nothing
  // when they share an x or a y.
  void DrawRect(int16_t phase, double ax, double ay, double bx, double by);
  void EndDrag(bool removeOverlays);
  void PostToPane(UINT message, UINT keys, int32_t x, int32_t y);
  void FireOnce(double x1, double y1, double x2, double y2, double x3, double y3);
  double SignX() const;
  double SignY() const;

  int16_t state_ = kIdle;
  int16_t phase_ = kChoosingSource;
  double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0, x3_ = 0, y3_ = 0;
  std::unique_ptr<CFigureObject> source_;
  std::unique_ptr<CFigureObject> placement_;
  CModeOverlay* sourceOverlay_ = nullptr;
  CModeOverlay* placementOverlay_ = nullptr;
  bool busy_ = false;
  bool windowLocked_ = false;
  bool paneHeld_ = false;
  bool captured_ = false;
  bool returnPending_ = true;
  bool fired_ = false;
  HiddenEmbeddedControls controls_;
};
