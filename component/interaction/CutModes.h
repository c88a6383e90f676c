// The cut modes: a click cuts the figure under it at the clicked point
// (CCutAtPointMode, type 82; a closed circle or ellipse needs a second
// click elsewhere on it), where the other figures cross it around the
// clicked point (CCutAtIntersectionsMode, types 83 and 106), or the
// figures a dragged rectangle meets along the rectangle
// (CCutByRectangleMode, types 84 and 107). Each cut runs its edit command
// on the figure as one undoable step; types 106 and 107 throw the cut-out
// part away, and the edit setup's TearRemain keeps the figure whole beside
// the part cut out.
//
// Lines, circles and ellipses, polylines, Bezier curves and composites can
// be cut, not locked figures (the cursor shows 27 over them and a click
// beeps), nor dimensions; a fill, or a special figure led by a fill, raises
// 0x2021256 when clicked. With the edit setup's TearContinue 0 the mode
// returns to the select mode after one cut (and on Esc); with 1 it stays.
#pragma once

#include <cstdint>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "interaction/MouseMode.h"

class CEditCommand;
class CModeOverlay;

class CCutMode : public CMouseMode {
 public:
  static constexpr int16_t kCutAtPointType = 82;
  static constexpr int16_t kCrossingsType = 83;
  static constexpr int16_t kRectangleType = 84;
  static constexpr int16_t kCrossingsDeleteType = 106;
  static constexpr int16_t kRectangleDeleteType = 107;
  // Cursors: over a figure that can be cut, elsewhere.
  static constexpr int kCutCursor = 18;
  static constexpr int kRefusedCursor = 27;
  static constexpr LONG kContextMenuKind = 324;
  // The pick: one unlocked figure, points and segments.
  static constexpr uint32_t kPickCode = 153;
  static constexpr int32_t kFillError = 0x2021256;
  // The update codes the point cut and the deleting cuts post while they run.
  static constexpr uint32_t kCutAtPointUpdate = 0x20200A0;
  static constexpr uint32_t kDeletingCutUpdate = 0x20200A2;
  static constexpr uint16_t kReturnToSelectMode = 32781;

  CCutMode(CDravDoc* document, int16_t type);
  ~CCutMode() override;

  BOOL BeginMode() override;
  void Activate() override;
  void ShowGuidance() override;
  void End() override;
  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 0; }
  int ReservedQuery() override { return 1; }
  int ReportsRawPoint() override { return 1; }
  int OnContextMenu(int page, int screenX, int screenY) override;

  int16_t GetType() const { return type_; }
  // 1 for the types that throw the part cut out away.
  int GetDeleteFlag() const;

 protected:
  // What the pick at a point found.
  enum class Target { kNothing, kCuttable, kSpecial, kFill };
  Target PickTarget(int page, int32_t x, int32_t y);
  // The pick, refused with a beep (or 0x2021256 for a fill); special
  // figures not led by a fill are taken when acceptSpecial is set.
  bool CheckCutTarget(int page, int32_t x, int32_t y, bool acceptSpecial);
  // The picked figure: its number, the child the pick hit (-1 for the
  // figure itself), the record the point was placed on and the point.
  struct Snapped {
    int figure = -1;
    int child = -1;
    std::vector<uint8_t> record;
    FDMPOINT point{};
  };
  bool SnapToFigure(int page, Snapped* snapped);
  // Runs the command on the working selection as the user's selection;
  // after an error the selection is emptied, the host told and the mode
  // reset, and the error passes on.
  void RunCut(CEditCommand& command, FDMPOINT last);
  // After a cut: the selection shown, Repeat, the host told, and leave.
  void AfterCut();
  // Back to the select mode unless TearContinue is set.
  void Leave();
  void OpenBusy();
  int32_t TearRemain() const;
  virtual void Reset() {}
  int NotifyHostCancel();

 private:
  uint32_t UpdateCode() const;
  void Close();

  int16_t type_;
  bool busy_ = false;
  bool closed_ = false;
};

class CCutAtPointMode : public CCutMode {
 public:
  static constexpr int16_t kReady = 1;
  static constexpr int16_t kCutting = 2;
  static constexpr int16_t kFirstPlaced = 5;

  explicit CCutAtPointMode(CDravDoc* document) : CCutMode(document, kCutAtPointType) {}
  ~CCutAtPointMode() override;

  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
  int OnLButtonDblClk(UINT, int, int32_t, int32_t) override { return 0; }
  int OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  void End() override;
  int AllowsPageChange() override { return state_ == kFirstPlaced ? 0 : 1; }
  int GetState() override { return state_ == kReady ? kStateIdle : kStateTracking; }
  int Cancel() override;

  int16_t GetCutState() const { return state_; }
  const CModeOverlay* GetMarker() const { return marker_; }

 protected:
  void Reset() override;

 private:
  int CutAtClick(int page, int32_t x, int32_t y);

  int16_t state_ = kReady;
  CModeOverlay* marker_ = nullptr;
  int16_t firstPage_ = -1;
  int16_t firstFigure_ = -1;
  int16_t firstChild_ = -1;
  FDMPOINT firstPoint_{};
};

class CCutAtIntersectionsMode : public CCutMode {
 public:
  CCutAtIntersectionsMode(CDravDoc* document, int16_t type) : CCutMode(document, type) {}

  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonUp(UINT, int, int32_t, int32_t) override { return 0; }
  int OnLButtonDblClk(UINT, int, int32_t, int32_t) override { return 0; }
  int OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) override;
  int AllowsPageChange() override { return 1; }
  int GetState() override { return kStateIdle; }

 private:
  int CutAtClick(int page, int32_t x, int32_t y);
};

class CCutByRectangleMode : public CCutMode {
 public:
  static constexpr int16_t kReady = 1;
  static constexpr int16_t kDragging = 2;

  CCutByRectangleMode(CDravDoc* document, int16_t type) : CCutMode(document, type) {}
  ~CCutByRectangleMode() override;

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
  int AllowsPageChange() override { return state_ == kDragging ? 0 : 1; }
  int GetState() override { return state_ == kDragging ? kStateTracking : kStateIdle; }
  int Cancel() override;

  int16_t GetBandState() const { return state_; }

 protected:
  void Reset() override;

 private:
  void BeginBand(int page, int32_t x, int32_t y);
  void UpdateBand(UINT keys, int32_t x, int32_t y);
  int FinishBand(UINT keys, int32_t x, int32_t y);

  int16_t state_ = kReady;
  int16_t page_ = 0;
  FDMPOINT start_{kNoPoint, kNoPoint};
  FDMPOINT end_{kNoPoint, kNoPoint};
  CModeOverlay* band_ = nullptr;
};
