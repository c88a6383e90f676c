// The blend pick mode (input-mode type 44): the user picks two different
// line-bearing figures; the second pick fires the standard-function event
// with the blend command 3390, and the host blends the figure picked first
// (kept in the target slot 3) with the second (the working slot 2).
//
// Figure classes: 0 unusable (locked, or a kind that cannot be blended), 1
// open (line, arc, open polyline, open Bezier curve), 17 closed (full
// circle or ellipse, closed polyline or Bezier curve); a fill with one
// outline takes that outline's class (a full ellipse as its boundary), a
// composite with one child that child's.
//
// A hover asks the active pane's selection handles first: a point handle
// (types 1 to 4) under the pointer picks its figure even where another
// figure lies on top; elsewhere the figure under the pointer is picked.
#pragma once

#include <cstdint>

#include "interaction/MouseMode.h"

class CDravDoc;

class CBlendPickMode : public CMouseMode {
 public:
  static constexpr int16_t kWaitingFirst = 1;
  static constexpr int16_t kWaitingSecond = 5;
  static constexpr LONG kBlendCommand = 3390;
  static constexpr int kUnusable = 0;
  static constexpr int kOpen = 1;
  static constexpr int kClosed = 17;
  // Cursors: no hit; open figure (first, second pick); closed figure.
  static constexpr int kNoHitCursor = 128;
  static constexpr int kOpenFirstCursor = 129;
  static constexpr int kOpenSecondCursor = 130;
  static constexpr int kClosedFirstCursor = 131;
  static constexpr int kClosedSecondCursor = 132;
  static constexpr LONG kContextMenuKind = 346;

  explicit CBlendPickMode(CDravDoc* document);
  ~CBlendPickMode() override;

  // The class of a record (see above); the store reads composite children.
  static int ClassifyFigure(CDravDoc* document, const uint8_t* record);

  void Activate() override;
  void ShowGuidance() override;
  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDblClk(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  void End() override;
  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 0; }
  int AllowsPageChange() override { return 1; }
  int GetState() override { return kStateIdle; }
  int OnContextMenu(int page, int screenX, int screenY) override;
  int OnPageChanged(CEditPane* pane) override;

  int16_t GetPickState() const { return state_; }

 private:
  static constexpr uint8_t kDone = 0x01;
  static constexpr uint8_t kHit = 0x02;
  static constexpr uint8_t kClosedHit = 0x04;
  static constexpr uint8_t kFiring = 0x08;
  // The selection handle types that pick their figure.
  static constexpr int32_t kFirstPointHandle = 1;
  static constexpr int32_t kLastPointHandle = 4;

  // The figure under the point into the working slot, its class into the
  // flags, the cursor.
  void Hover(int page, int32_t x, int32_t y);
  // The figure of the point handle under the point into the working slot;
  // false when no such handle is there.
  bool PickHandleFigure(int page, int32_t x, int32_t y);
  void Click(int page, int32_t x, int32_t y);
  void TakeFirstPick();
  // Ends a pick in progress; with reset also the hover's working slot.
  void EndTracking(bool reset);
  bool HitIsFirstPick() const;

  int16_t state_ = kWaitingFirst;
  uint8_t flags_ = 0;
};
