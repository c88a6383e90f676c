// The modes a macro starts to ask the user for one thing and wait for the
// answer: a point (mode 90), a rectangle (91, and 93 which also keeps it in
// the edit setup), the place of a box of a given size (92) or one mouse
// button (94). Each lives for one answer: it locks the window while it
// waits, and its finish returns the document to the previous input mode and
// hands the answer (result 1 with the point or rectangle, or result 0 when
// cancelled) to the view as an input-macro result, which the host hears as
// one event. A mode that ends without an answer (another mode chosen)
// answers cancelled, so the waiting macro always hears exactly once.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "figures/FigureObject.h"
#include "interaction/MouseMode.h"
#include "shell/InputMacroResult.h"

class CModeOverlay;

// What the five modes share: the lock, the busy section, the answer and the
// one-time finish.
class CMacroInputMode : public CMouseMode {
 public:
  // View command: back to the previous input mode.
  static constexpr uint16_t kPreviousModeCommand = 32780;
  static constexpr LONG kWaitGuidance = 3;

  void Activate() override;
  int OnLButtonDblClk(UINT, int, int32_t, int32_t) override { return 1; }
  void End() override;
  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 0; }
  int AllowsPageChange() override { return 0; }
  int GetState() override { return kStateIdle; }
  void ShowGuidance() override;

  bool IsFinished() const { return finished_; }

 protected:
  CMacroInputMode(CDravDoc* document, uint32_t type, bool holdsBusy)
      : CMouseMode(document), type_(type), holdsBusy_(holdsBusy) {}
  ~CMacroInputMode() override;

  // Opens the busy section (when the mode keeps one), hides the selection
  // overlay and sets the pane cursor; Activate locks the window.
  void StartWaiting(int cursor);
  // Once: unlocks the window, posts the return to the previous mode and
  // the answer, lets the mouse go, closes the busy section, drops the
  // mode's figures and redraws the selection display.
  void Finish(uint32_t result, std::array<int32_t, 4> coords = {});
  int Answer(std::array<int32_t, 4> coords = {}) {
    Finish(1, coords);
    return 1;
  }
  int CancelAnswer() {
    Finish(0);
    return 1;
  }
  // A right press cancels without the context menu.
  int CancelByRightButton();
  // Drops the mode's work figures and overlays.
  virtual void DropFigures() {}
  // The guidance while waiting.
  virtual LONG WaitingGuidance() const { return kWaitGuidance; }
  void Capture();
  uint32_t ResultType() const { return type_; }

 private:
  uint32_t type_;
  bool holdsBusy_;
  bool busy_ = false;
  bool captured_ = false;
  bool finished_ = false;
};

// Mode 90: one click, Enter or space gives the point.
class CInputPointMode : public CMacroInputMode {
 public:
  explicit CInputPointMode(CDravDoc* document)
      : CMacroInputMode(document, InputMacroResult::kPoint, false) {}

  BOOL BeginMode() override;
  int OnMouseMove(UINT, int, int32_t, int32_t) override { return 1; }
  int OnLButtonDown(UINT, int, int32_t x, int32_t y) override { return Answer({x, y, 0, 0}); }
  int OnLButtonUp(UINT, int, int32_t, int32_t) override { return 1; }
  int OnRButtonDown(UINT, int, int32_t, int32_t) override { return CancelByRightButton(); }
  int OnRButtonUp(UINT, int, int32_t, int32_t) override { return 1; }
  int OnEnterKey(UINT, int, int32_t x, int32_t y) override { return Answer({x, y, 0, 0}); }
  int OnEscapeKey(UINT, int, int32_t, int32_t) override { return CancelAnswer(); }
  int OnSpaceKey(UINT, int, int32_t x, int32_t y) override { return Answer({x, y, 0, 0}); }
  int OnBackspaceKey(UINT, int, int32_t, int32_t) override { return CancelAnswer(); }
};

// Mode 91: a rectangle dragged with the left button (or begun and ended
// with Enter or space); Shift makes it a square along the falling diagonal.
// The answer is normalised: left <= right, top <= bottom.
class CInputRegionMode : public CMacroInputMode {
 public:
  static constexpr int kCursor = 2;
  static constexpr LONG kBeforePressGuidance = 8;
  static constexpr LONG kDragGuidance = 9;
  static constexpr LONG kDragOperationGuidance = 22;

  explicit CInputRegionMode(CDravDoc* document)
      : CInputRegionMode(document, InputMacroResult::kRegion) {}
  ~CInputRegionMode() override;

  BOOL BeginMode() override;
  void ShowGuidance() override;
  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonDown(UINT, int, int32_t, int32_t) override { return CancelByRightButton(); }
  int OnRButtonUp(UINT, int, int32_t, int32_t) override { return 1; }
  int OnEnterKey(UINT keys, int page, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT, int, int32_t, int32_t) override { return CancelAnswer(); }
  int OnSpaceKey(UINT keys, int page, int32_t x, int32_t y) override;
  int OnBackspaceKey(UINT, int, int32_t, int32_t) override { return CancelAnswer(); }
  int GetState() override { return dragging_ ? kStateTracking : kStateIdle; }

  // The rubber band while dragging (null otherwise): five points from the
  // start round the rectangle back to the start.
  const CFigureObject* GetBand() const { return band_.get(); }

 protected:
  CInputRegionMode(CDravDoc* document, uint32_t type) : CMacroInputMode(document, type, true) {}
  // What the answer is reported as: the mode's type.
  uint32_t GetResultCode() const { return ResultType(); }
  // Keeps the answer where the mode's caller reads it; the plain input
  // keeps nothing.
  virtual void StoreResult(int page, const RECT& rectangle) {}
  void DropFigures() override;

 private:
  int BeginDrag(int page, int32_t x, int32_t y);
  void Drag(UINT keys, int32_t x, int32_t y);
  int FinishDrag(UINT keys, int page, int32_t x, int32_t y);

  bool dragging_ = false;
  FDMPOINT start_{};
  FDMPOINT corner_{};
  std::unique_ptr<CFigureObject> band_;
  CModeOverlay* overlay_ = nullptr;
};

// Mode 93: the rectangle input that also stores the page and rectangle as
// the edit setup's EditPage and edit region; the host hears only the
// result.
class CRegionMode : public CInputRegionMode {
 public:
  explicit CRegionMode(CDravDoc* document)
      : CInputRegionMode(document, InputMacroResult::kRegionOnly) {}

 protected:
  void StoreResult(int page, const RECT& rectangle) override;
};

// Mode 92: a box of the given size (document units) follows the cursor,
// centred on it; a click, Enter or space gives its top-left corner. Its
// start raises 0x20209B9 when the box's overlays cannot be made.
class CInputBoxPointMode : public CMacroInputMode {
 public:
  explicit CInputBoxPointMode(CDravDoc* document)
      : CMacroInputMode(document, InputMacroResult::kBoxPoint, true) {}
  ~CInputBoxPointMode() override;

  BOOL BeginMode() override;
  void TakeValuePair(int32_t width, int32_t height) override { SetBoxSize(width, height); }
  void SetBoxSize(int32_t width, int32_t height);
  int OnMouseMove(UINT, int, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT, int, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT, int, int32_t x, int32_t y) override;
  int OnRButtonDown(UINT, int, int32_t, int32_t) override { return CancelByRightButton(); }
  int OnRButtonUp(UINT, int, int32_t, int32_t) override { return 1; }
  int OnEnterKey(UINT, int, int32_t x, int32_t y) override;
  int OnEscapeKey(UINT, int, int32_t, int32_t) override { return CancelAnswer(); }
  int OnSpaceKey(UINT keys, int page, int32_t x, int32_t y) override {
    return OnEnterKey(keys, page, x, y);
  }
  int OnBackspaceKey(UINT, int, int32_t, int32_t) override { return CancelAnswer(); }

  // The box's left, top, right and bottom as it stands.
  RECT GetBox() const { return box_; }
  // The outline: the four corners, back to the first and on to the
  // opposite corner.
  const CFigureObject* GetOutline() const { return outline_.get(); }

 protected:
  void DropFigures() override;

 private:
  void MoveBox(int32_t x, int32_t y);
  int AnswerAt(int32_t x, int32_t y);

  bool following_ = false;
  int32_t width_ = 0;
  int32_t height_ = 0;
  FDMPOINT at_{};
  RECT box_{};
  std::unique_ptr<CFigureObject> outline_;
  std::unique_ptr<CFigureObject> diagonal_;
  CModeOverlay* outlineOverlay_ = nullptr;
  CModeOverlay* diagonalOverlay_ = nullptr;
};

// Mode 94: waits for one transition of one mouse button.
class CWaitMouseButtonMode : public CMacroInputMode {
 public:
  static constexpr int32_t kLeftDown = 1;
  static constexpr int32_t kLeftUp = 2;
  static constexpr int32_t kRightDown = 3;
  static constexpr int32_t kRightUp = 4;
  // The button value that names the right button.
  static constexpr int32_t kRightButton = 2;

  explicit CWaitMouseButtonMode(CDravDoc* document)
      : CMacroInputMode(document, InputMacroResult::kWaitButton, true) {}

  BOOL BeginMode() override;
  // Button 2 the right one (any other the left); down nonzero a press.
  void SetWaitedButton(int32_t button, int32_t down);
  void TakeValuePair(int32_t button, int32_t down) override { SetWaitedButton(button, down); }
  int32_t GetWaited() const { return waited_; }

  int OnMouseMove(UINT, int, int32_t, int32_t) override { return 0; }
  int OnLButtonDown(UINT, int, int32_t, int32_t) override { return AnswerIf(kLeftDown); }
  int OnLButtonUp(UINT, int, int32_t, int32_t) override { return AnswerIf(kLeftUp); }
  int OnRButtonDown(UINT, int, int32_t, int32_t) override;
  int OnRButtonUp(UINT, int, int32_t, int32_t) override { return AnswerIf(kRightUp); }
  int OnLButtonDblClk(UINT, int, int32_t, int32_t) override { return 0; }
  int OnEnterKey(UINT, int, int32_t, int32_t) override { return 0; }
  int OnEscapeKey(UINT, int, int32_t, int32_t) override { return CancelAnswer(); }
  int OnSpaceKey(UINT, int, int32_t, int32_t) override { return 0; }
  int OnBackspaceKey(UINT, int, int32_t, int32_t) override { return CancelAnswer(); }

 protected:
  LONG WaitingGuidance() const override { return kNoGuidance; }

 private:
  int AnswerIf(int32_t transition) { return transition == waited_ ? Answer() : 0; }

  int32_t waited_ = kLeftDown;
};
