// The measure line input mode (input-mode type 62): the user draws one
// measure line (a dimension figure) at a time. Its points come from the
// figures the user clicks (whole figures or the ends of their segments) or
// from free clicks, as the measure-line setup's MeasureLineType and Style
// say; both are read again at every event. Once its points are taken the
// figure follows the cursor as a preview, each further click places the
// next part, and the finished figure is added to the page as one undoable
// step.
//
// The kinds are the setup's internal codes 0-16 (figures::MeasureLineKind);
// Style is stored 0 (pick whole figures), 1 (pick points on figures) or 2
// (free points). A value text the host gives through AutoValueChar fills
// the segment's label, cut to the label's room on a character boundary.
#pragma once

#include <cstdint>
#include <memory>

#include "bwfdm/FdmTypes.h"
#include "interaction/MouseMode.h"

class CMeasureLineFigure;
class CMLineSetup;
class CModeOverlay;

class CMeasureLineInputMode : public CMouseMode {
 public:
  // States: idle, all points taken (the preview runs), finishing, first
  // point or first line taken.
  static constexpr int16_t kIdle = 1;
  static constexpr int16_t kPreview = 2;
  static constexpr int16_t kFinishing = 4;
  static constexpr int16_t kFirstTaken = 5;
  // Style as stored: pick whole figures, pick points on figures, free
  // points.
  static constexpr uint8_t kPickWhole = 0;
  static constexpr uint8_t kPickEnds = 1;
  static constexpr uint8_t kFreePoints = 2;
  // Cursors: free input, over a usable figure, elsewhere.
  static constexpr int kFreeCursor = 2;
  static constexpr int kFigureCursor = 31;
  static constexpr int kNoFigureCursor = 4;
  static constexpr LONG kContextMenuKind = 308;
  static constexpr uint32_t kPickCode = 9;
  // A second point this close to the first is not taken.
  static constexpr int32_t kNearDistance = 40;
  // The longest guide post, and the largest free radius.
  static constexpr int32_t kMaxGuidePostLength = 50800;
  static constexpr int32_t kMaxFreeRadius = 25400;
  // Line pairs of the distance kind lie within this angle of parallel.
  static constexpr int kParallelTolerance = 2880;
  // Half the length of a free distance kind's two lines.
  static constexpr int32_t kFreeDistanceHalf = 160;

  explicit CMeasureLineInputMode(CDravDoc* document);
  ~CMeasureLineInputMode() override;

  BOOL BeginMode() override;
  void ShowGuidance() override { UpdateGuidance(); }
  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT, int, int32_t, int32_t) override { return 1; }
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
  int OnLButtonDblClk(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  int OnKeyUp(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  int OnContextMenu(int page, int screenX, int screenY) override;
  void OnFocusLost() override {}
  void End() override;
  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 0; }
  int AllowsPageChange() override { return state_ == kIdle ? 1 : 0; }
  int GetState() override {
    return state_ == kPreview || state_ == kFirstTaken ? kStateTracking : kStateIdle;
  }
  int ReservedQuery() override { return 1; }
  int ReportsRawPoint() override { return 1; }

  int16_t GetInputState() const { return state_; }
  int32_t GetClickCount() const { return clicks_; }
  const CMeasureLineFigure* GetFigure() const { return figure_.get(); }
  bool HoldsBusyToken() const { return busy_ != nullptr; }

 private:
  struct BusyToken;

  CMLineSetup& Setup() const;
  uint8_t Kind() const;
  uint8_t Style() const;
  bool AsksValue() const;

  // The click of OnLButtonDown and OnSpaceKey.
  int Click(UINT keys, int page, int32_t x, int32_t y);
  // The record of the figure under the point, read whole; empty when
  // nothing is there.
  bool PickFigureAt(int page, int32_t x, int32_t y, uint8_t* record);
  int PickWhole(UINT keys, int page, FDMPOINT p);
  int PickEnds(UINT keys, int page, FDMPOINT p);
  int TakeFreePoint(int page, FDMPOINT p);
  bool AddSerialPoint(int page, FDMPOINT p);
  int StartPreview(UINT keys, int page, FDMPOINT p);
  void TrackPreview(UINT keys, FDMPOINT p);
  int Finish(int page, bool fromBuild);
  void CreateFigure(int page);
  int StepBack();
  void ResetInput();
  bool HoverTest(int page, FDMPOINT p);
  void UpdateGuidance();
  // Asks the host for a value text (MeasureLineRequestValue) with the
  // mouse capture released meanwhile, then copies AutoValueChar into the
  // segment's label.
  void RequestValue(int segment);
  // The first marker, the mouse capture and the tracking accelerators of
  // a first point.
  void MarkFirst(int page, FDMPOINT at);
  void HoldBusyToken();

  int16_t state_ = kIdle;
  int16_t heldKey_ = 0;
  std::unique_ptr<BusyToken> busy_;
  bool committed_ = false;
  std::unique_ptr<CMeasureLineFigure> figure_;
  CModeOverlay* firstMarker_ = nullptr;
  CModeOverlay* preview_ = nullptr;
  CModeOverlay* secondMarker_ = nullptr;
  int32_t clicks_ = 0;
  bool valueRequest_ = false;
};
