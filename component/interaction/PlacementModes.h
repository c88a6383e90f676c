// The modes that place prepared figures at clicked points with a preview
// under the cursor: CPlacePartsMode (input mode 66) places the figures of
// the document's scratch page set (a part the host took from its library),
// CPlaceReferenceMode (input mode 67) places a reference to the edit
// setup's reference figure RefFigNo.
//
// Both read the transform from the edit setup: the ratios AffineRatioX and
// AffineRatioY (percent), the angle AffineAngle, the transform centre and
// the hot spot (the point of the figures that sits under the cursor). At
// the start the scale and the rotation must both accept the figures, else
// the mode ends at once and nothing is placed; the hot spot is turned and
// scaled about the centre and written back to the setup as
// PartsMouseCenterX/Y. The preview shows the figures moved so that the hot
// spot follows the cursor (with Shift, on 45-degree lines from the last
// placed point).
//
// A click (or Enter, Space) places at the point and ends the mode, posting
// the select-mode command 32781; with Ctrl the preview stays for further
// copies. A part placed without Ctrl also posts 32788, whose event runs the
// placed figure's macros. Esc, Backspace and the right button end the mode
// without placing.
//
// The reference placement gives the placing command both ratios, as the
// preview uses them, so that an unevenly scaled preview is placed as shown.
#pragma once

#include <cstdint>
#include <memory>

#include "interaction/MouseMode.h"
#include "shared/PageSetRecord.h"

class CDragTransformCommand;
class CEditCommand;
class CEditSetup;
class CModeOverlay;

class CPlacementPreviewMode : public CMouseMode {
 public:
  static constexpr LONG kGuidance = 3;
  static constexpr LONG kOperationGuidance = 58;
  // The key flags of Shift and Ctrl in the handlers' keys.
  static constexpr UINT kShiftKey = 4;
  static constexpr UINT kCtrlKey = 8;
  // Shift keeps the cursor on lines of this step from the last placed
  // point.
  static constexpr int kSnapDegrees = 45;
  // The view command that returns to the select mode.
  static constexpr uint16_t kSelectModeCommand = 32781;
  // The host notice of an ended placement.
  static constexpr LPARAM kEndedNotice = 1;

  explicit CPlacementPreviewMode(CDravDoc* document);
  ~CPlacementPreviewMode() override;

  BOOL IsValid() override;
  void ShowGuidance() override;
  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT, int, int32_t, int32_t) override { return 1; }
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override {
    return Place(keys, page, x, y);
  }
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonUp(UINT, int, int32_t, int32_t) override { return 1; }
  int OnLButtonDblClk(UINT, int, int32_t, int32_t) override { return 1; }
  int OnEnterKey(UINT keys, int page, int32_t x, int32_t y) override {
    return Place(keys, page, x, y);
  }
  int OnEscapeKey(UINT, int, int32_t, int32_t) override;
  int OnSpaceKey(UINT keys, int page, int32_t x, int32_t y) override {
    return Place(keys, page, x, y);
  }
  int OnBackspaceKey(UINT keys, int page, int32_t x, int32_t y) override {
    return OnEscapeKey(keys, page, x, y);
  }
  // Ends the placement, then unlocks the window and clears the guidance
  // (also when the end throws).
  void End() override;
  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 0; }
  int AllowsPageChange() override { return 1; }
  int GetState() override { return kStateDragging; }
  int ReservedQuery() override { return 1; }
  int ReportsRawPoint() override { return 1; }

  // Places at the point (keys: Shift snaps, Ctrl keeps the preview).
  virtual int Place(UINT keys, int page, int32_t x, int32_t y) = 0;

  bool IsEnded() const { return ended_; }
  bool HasPreview() const { return preview_ != nullptr; }
  CModeOverlay* GetPreview() const { return preview_; }
  FDMPOINT GetLastPlacedPoint() const { return lastPlaced_; }

 protected:
  // The shared start of both modes around PreparePreview: the wait cursor
  // and guidance, the busy section, the focus, and on success the tracking
  // accelerators, the mouse held and the window locked. prepare answers
  // whether the preview was made; without it the placement ends.
  BOOL StartPreview(bool (CPlacementPreviewMode::*prepare)());
  // Checks the transform, moves the hot spot and builds the preview of
  // every figure of the page of pageSet; false when the scale or the
  // rotation refuses the figures or no preview can be made.
  bool PreparePreview(const shared::PageSetRecord& pageSet, int page, FDMPOINT hotSpot,
                      FDMPOINT centre);
  // The point snapped with Shift, made the last input and placed point.
  FDMPOINT TakePlacedPoint(UINT keys, int32_t x, int32_t y);
  // Runs the placing command; the preview is removed first unless Ctrl is
  // held. The placement ends unless Ctrl is held and the command ran; an
  // exception (a refused placement) ends it and passes on.
  void RunPlacement(UINT keys, CEditCommand& command, int showGuidance);
  // Ends the placement once: the select mode asked for, the host told,
  // the busy section closed; the clean-up runs every time.
  void EndPlacement();
  CEditSetup* GetEditSetup() const { return setup_; }

 private:
  bool CheckTransform(const shared::PageSetRecord& pageSet, int page, FDMPOINT centre);
  // Removes the preview and its command, lets the mouse go and loads the
  // idle accelerators.
  void Cleanup();

  CModeOverlay* preview_ = nullptr;
  std::unique_ptr<CDragTransformCommand> previewCommand_;
  CEditSetup* setup_ = nullptr;
  bool ended_ = false;
  FDMPOINT lastPlaced_{kNoPoint, kNoPoint};
  bool busy_ = false;
};

// Input mode 66: the figures of page 1 of the scratch page set, hot spot
// and centre as the edit setup gives them. A click pastes the part with
// CPastePartsCommand at the point (the placed extent's top-left corner
// lies on it); a part the user declined to place ungrouped posts no 32788.
class CPlacePartsMode : public CPlacementPreviewMode {
 public:
  static constexpr uint16_t kPartsPlacedCommand = 32788;

  explicit CPlacePartsMode(CDravDoc* document) : CPlacementPreviewMode(document) {}
  BOOL BeginMode() override;
  int Place(UINT keys, int page, int32_t x, int32_t y) override;

 private:
  bool PreparePartsPreview();
};

// Input mode 67: reference figure RefFigNo of page slot 0, read into a
// page set of its own for the preview. Its position (the composite's left
// and top) plus the offsets at bytes 36 and 40 is the hot spot, plus those
// at 44 and 48 the centre.
class CPlaceReferenceMode : public CPlacementPreviewMode {
 public:
  explicit CPlaceReferenceMode(CDravDoc* document) : CPlacementPreviewMode(document) {}
  BOOL BeginMode() override;
  int Place(UINT keys, int page, int32_t x, int32_t y) override;

 private:
  bool PrepareReferencePreview();
};
