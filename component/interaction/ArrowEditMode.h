// The arrow edit mode (input-mode types 56 add, 57 delete): a click on a
// figure adds an arrowhead there, or deletes the head clicked, as one run
// of the arrow command; the mode then waits for the next click.
//
// Adding: the click picks one figure (a line, arc, polyline or curve, or
// the first child of an arrow composite or of a special figure built on
// one). The change arrow style's ArrowInsWay says where the head goes:
// way 1 at the figure's end nearer the click (with Shift the other end),
// way 2 at the clicked point pointing along the hit segment, way 3 two
// heads back to back there. Deleting: the click must hit a head of an
// arrow composite. A click that picks nothing, more than one figure, or a
// figure that cannot carry a head beeps and changes nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "bwfdm/FdmTypes.h"
#include "interaction/MouseMode.h"

class CArrowCommand;

class CArrowEditMode : public CMouseMode {
 public:
  static constexpr int16_t kAddType = 56;
  static constexpr int16_t kDeleteType = 57;
  static constexpr int16_t kIdle = 1;
  // Cursors: over a figure, elsewhere.
  static constexpr int kFigureCursor = 31;
  static constexpr int kCursor = 4;
  static constexpr LONG kIdleGuidance = 10;
  static constexpr LONG kAddGuidance = 61;
  static constexpr LONG kContextMenuKind = 323;
  // A composite with this many members takes no further head.
  static constexpr int kMostMembers = 200;
  static constexpr int32_t kErrTooManyMembers = 0x2020FBF;

  CArrowEditMode(CDravDoc* document, int16_t type);
  ~CArrowEditMode() override;

  void Activate() override;
  void ShowGuidance() override;
  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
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
  int ReservedQuery() override { return 1; }
  int ReportsRawPoint() override { return 0; }
  int OnContextMenu(int page, int screenX, int screenY) override;

  int16_t GetType() const { return type_; }

 private:
  struct Picked {
    int number = -1;
    // Delete: the head's child index.
    int16_t head = -1;
    // Add: the hit value of the part the head goes on.
    int32_t hitValue = 0;
  };
  // The one figure at the point into the working selection; false when
  // there is none or it does not fit the mode.
  bool Pick(int page, int32_t x, int32_t y, Picked* picked);
  int Click(UINT keys, int page, int32_t x, int32_t y);
  int NotifyHostIfAsked();

  int32_t committed_ = 0;
  int16_t state_ = kIdle;
  int16_t type_;
  std::unique_ptr<CArrowCommand> command_;
};
