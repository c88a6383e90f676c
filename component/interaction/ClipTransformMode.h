// The clipping-transformation mode (input-mode type 85): the user drags a
// rectangle over the figures; their parts inside it are cut off the parts
// outside and can then be dragged to a new place while straight connectors
// follow from the rectangle's border; releasing runs the clipping
// transformation as an undoable edit.
//
// States: 1 waiting for the rectangle, 2 dragging it, 13 rectangle set
// (figures cut), 14 dragging the inside parts.
// 1 --press--> 2 --release, figures inside--> 13 --press inside--> 14
// --release--> 1 (after the edit); 13 --press outside--> 2 (the press
// starts a new rectangle). Escape, Backspace or the right button in states
// 2, 13 and 14 go back to 1 and leave the figures as they were.
//
// The rectangle shows as the overlay manager's rubber band; the inside
// parts and the border links show as figure overlays of the mode's own
// composites.
#pragma once

#include <cstdint>
#include <memory>

#include "interaction/MouseMode.h"
#include "bwfdm/FdmTypes.h"

class CCompositeFigure;
class CModeOverlay;
class ClipTransformer;

class CClippingTransformMode : public CMouseMode {
 public:
  static constexpr int kType = 85;
  static constexpr int16_t kWaiting = 1;
  static constexpr int16_t kDraggingRectangle = 2;
  static constexpr int16_t kRectangleSet = 13;
  static constexpr int16_t kDraggingInside = 14;
  // Cursors: the cross outside the rectangle, inside it, while moving.
  static constexpr int kCrossCursor = 33;
  static constexpr int kInsideCursor = 30;
  static constexpr int kMoveCursor = 14;
  // Posted while the mode runs.
  static constexpr uint32_t kModeUpdateCode = 0x202009F;
  static constexpr LONG kContextMenuKind = 324;
  // Collecting or cutting the figures failed.
  static constexpr uint32_t kCutFailedError = 0x2020BAD;

  explicit CClippingTransformMode(CDravDoc* document);
  ~CClippingTransformMode() override;

  BOOL BeginMode() override;
  void Activate() override;
  void ShowGuidance() override;
  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
  int OnLButtonDblClk(UINT, int, int32_t, int32_t) override { return 0; }
  int OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  void End() override;
  int WantsGuideSnapAlways() override { return 1; }
  int WantsGuideSnap() override { return 1; }
  int AllowsPageChange() override { return state_ == kWaiting ? 1 : 0; }
  // 3 while a drag runs (states 2 and 14), else 1.
  int GetState() override;
  // Shift pressed or released: a mouse move at the point with or without
  // MK_SHIFT.
  int OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  int OnKeyUp(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) override;
  // In state 1 after a reset: the shortcut menu of kind 324 at the point.
  int OnContextMenu(int page, int screenX, int screenY) override;

  int16_t GetModeState() const { return state_; }
  // The rectangle (normalised once set).
  FDMRECT GetRectangle() const { return rect_; }
  // The inside parts as they are dragged, and the border links.
  const CCompositeFigure* GetInsideParts() const { return inside_.get(); }
  const CCompositeFigure* GetBorderLinks() const { return links_.get(); }

 private:
  void SetCursor(int id) const;
  // The point squared about the drag origin: the shorter distance becomes
  // the longer one.
  FDMPOINT Squared(FDMPOINT p) const;
  void StartRectangleDrag(int page, FDMPOINT p);
  void StartInsideDrag(int page, FDMPOINT p);
  void SetRectangle(int page, FDMPOINT p);
  // Selects the figures in the rectangle and cuts them; false when nothing
  // lies inside.
  bool CutFigures(int page);
  void Transform(FDMPOINT p);
  void Reset();
  void CleanUp();
  void DestroyOverlays();

  int16_t state_ = kWaiting;
  bool pressed_ = false;
  bool captured_ = false;
  bool contextMenu_ = false;
  bool ended_ = false;
  FDMRECT rect_{};
  FDMPOINT origin_{};
  FDMPOINT last_{};
  std::unique_ptr<CCompositeFigure> inside_;
  std::unique_ptr<CCompositeFigure> outside_;
  std::unique_ptr<CCompositeFigure> links_;
  std::unique_ptr<ClipTransformer> transformer_;
  CModeOverlay* band_ = nullptr;
  CModeOverlay* insideOverlay_ = nullptr;
  CModeOverlay* linksOverlay_ = nullptr;
};
