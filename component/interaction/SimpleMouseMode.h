// CSimpleMouseMode: the eyedropper. The user points at one figure and its
// attributes are taken: all of them at once onto the selection or into the
// current input attributes (sub-type 0, which stays and keeps picking), or
// its line, fill or dot attributes into the change, search or replace sets
// (one pick ends the mode: the result goes to the host as the
// xbwPointStatusChanged event and the document returns to the previous
// input mode). Sub-types 4 and 7 pick a text frame's style, 5, 6, 15 and
// 16 a measure line's or guide post's settings.
//
// While a pick sub-type runs the view keeps its active pane, and the mode
// listens to that pane only.
//
// A text frame's style picked by sub-types 4 and 7, or by sub-type 0
// without a selection, is read into the style new frames take (the
// frame's settings; its fonts and name stay). Sub-type 0 over a selection
// has the text-frame editor apply the picked frame's style to the selected
// text frames.
//
// Not built yet: waits for the pane's corner button strip, whose buttons a
// pick would switch off while it runs.
#pragma once

#include <cstdint>
#include <vector>

#include "interaction/MouseMode.h"

class CBorder;
class CDotAppearance;
class CEditPane;
class CInterior;

class CSimpleMouseMode : public CMouseMode {
 public:
  // Cursors: the figure can be taken, or not.
  static constexpr int kPickCursor = 103;
  static constexpr int kRefuseCursor = 115;
  // Guidance: text-frame sub-types, all others.
  static constexpr LONG kTextGuidance = 72;
  static constexpr LONG kPickGuidance = 10;
  // The view commands a finished pick posts: back to the previous input
  // mode, then fire the pending notice.
  static constexpr uint16_t kPreviousModeCommand = 32780;
  static constexpr uint16_t kFireNoticeCommand = 32789;
  // The update code that holds the window while a pick runs.
  static constexpr uint32_t kPickUpdateCode = 0x2020094;

  CSimpleMouseMode(CDravDoc* document, int32_t subType);
  ~CSimpleMouseMode() override;

  int32_t GetSubType() const { return subType_; }

  void Activate() override;
  void ShowGuidance() override;
  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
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
  int AllowsPageChange() override { return subType_ == 0 ? 1 : 0; }
  int GetState() override { return subType_ == 0 ? kStateIdle : kStateDraggingOther; }
  void OnFocusLost() override;

  // Whether the figure under the point can be taken by this sub-type.
  bool CanPickAt(int page, int32_t x, int32_t y);
  // 1 when something was taken.
  int PickAt(UINT keys, int page, int32_t x, int32_t y);
  // Ends a pick sub-type with the not-picked result; sub-type 0 does
  // nothing.
  void CancelPick();

 private:
  enum class Family { kAll, kLine, kFill, kDot, kText, kMeasureLine, kGuidePost, kUnsettled };
  Family GetFamily() const;
  // The figure number under the point (into the working slot), or -1.
  int PickFigureNumber(int page, int32_t x, int32_t y);
  // The record the working slot's pick names: the figure itself, or the
  // child of a group the pick hit (with the outline option also a fill's
  // outline); false when it cannot be read.
  bool ReadPickedFigure(bool outline, std::vector<uint8_t>* record);
  bool KindAccepted(int kind) const;
  int Take(const std::vector<uint8_t>& record);
  int TakeAttribute(const std::vector<uint8_t>& record);
  int TakeMeasureLineSettings(const std::vector<uint8_t>& record);
  // Sub-types 4 and 7: the frame's settings into the current text style.
  int TakeTextStyle(const std::vector<uint8_t>& record);
  int TakeAllAttributes(const std::vector<uint8_t>& record);
  // The result of the pick sub-type for the host, then back to the
  // previous mode.
  void Report(int32_t picked);
  void LockWindow(bool lock);
  int AfterPick(int taken, UINT keys, int page, int32_t x, int32_t y);

  CBorder* TargetBorder() const;
  CInterior* TargetInterior() const;
  CDotAppearance* TargetDot() const;
  int32_t ResultCode() const;
  int32_t Detail() const;

  int32_t subType_;
  int32_t attributeTaken_ = 0;
  bool locked_ = false;
};
