// Three small modes that act on one click:
// - CPasteAtPointMode (98): a preview square follows the cursor and a click
//   pastes the clipboard there, then the select mode follows;
// - CFigureMacroPickMode (95): a click on a composite or reference figure
//   that carries a figure macro asks the host to run it; the mode stays;
// - CMeasureValueEditMode (87): a click on the text of a dimension asks the
//   host for its new value and, when the host answers yes, changes it; the
//   mode stays.
// None of them leaves a current selection behind.
#pragma once

#include <cstdint>
#include <memory>

#include "interaction/MouseMode.h"

class CFigureObject;
class CModeOverlay;

class CPasteAtPointMode : public CMouseMode {
 public:
  // The preview without a text-frame style: 20 mm square.
  static constexpr int32_t kPreviewSize = 800;
  // The preview of a style: a frame of 20 characters by 10 lines (tenths).
  static constexpr int32_t kPreviewCharacters = 200;
  static constexpr int32_t kPreviewLines = 100;
  static constexpr uint32_t kUpdateCode = 0x202009D;
  static constexpr uint16_t kPreviousModeCommand = 32780;
  static constexpr uint16_t kSelectModeCommand = 32781;
  static constexpr LONG kGuidance = 3;

  explicit CPasteAtPointMode(CDravDoc* document);
  ~CPasteAtPointMode() override;

  BOOL BeginMode() override;
  void Activate() override;
  void ShowGuidance() override;
  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT, int page, int32_t x, int32_t y) override { return PasteAt(page, x, y); }
  int OnLButtonUp(UINT, int, int32_t, int32_t) override { return ResetCursor(); }
  int OnRButtonDown(UINT, int, int32_t, int32_t) override;
  int OnRButtonUp(UINT, int, int32_t, int32_t) override { return ResetCursor(); }
  int OnLButtonDblClk(UINT, int, int32_t, int32_t) override { return ResetCursor(); }
  int OnEnterKey(UINT, int page, int32_t x, int32_t y) override { return PasteAt(page, x, y); }
  int OnEscapeKey(UINT, int, int32_t, int32_t) override { return Cancel(); }
  int OnSpaceKey(UINT, int page, int32_t x, int32_t y) override { return PasteAt(page, x, y); }
  int OnBackspaceKey(UINT, int, int32_t, int32_t) override { return Cancel(); }
  void End() override;
  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 0; }
  int AllowsPageChange() override { return 1; }
  int GetState() override { return kStateDragging; }
  int ShowsSelection() override { return 0; }
  int Cancel() override;

  // Where the preview lies for a cursor point: left of and below it for
  // the direction 0 (and 6, taken as 0), right of and below it otherwise.
  RECT UpdatePreview(int32_t x, int32_t y);
  const CFigureObject* GetPreview() const { return preview_.get(); }
  int32_t GetDirection() const { return direction_; }

 private:
  int PasteAt(int page, int32_t x, int32_t y);
  int ResetCursor();
  void RemovePreview();
  void Lock(bool lock);

  std::unique_ptr<CFigureObject> preview_;
  CModeOverlay* overlay_ = nullptr;
  int32_t width_ = kPreviewSize;
  int32_t height_ = kPreviewSize;
  int16_t direction_ = 0;
  bool locked_ = false;
  bool returned_ = false;
};

class CFigureMacroPickMode : public CMouseMode {
 public:
  static constexpr int kMacroCursor = 117;
  static constexpr int kNoMacroCursor = 116;
  static constexpr LONG kGuidance = 10;
  // What the host is told: the click was handled (0), the mode is left (1).
  static constexpr LPARAM kHandledNotice = 0;
  static constexpr LPARAM kLeaveNotice = 1;

  explicit CFigureMacroPickMode(CDravDoc* document) : CMouseMode(document) {}
  ~CFigureMacroPickMode() override;

  BOOL BeginMode() override;
  void ShowGuidance() override;
  int OnMouseMove(UINT, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT, int, int32_t, int32_t) override { return 1; }
  int OnLButtonUp(UINT, int page, int32_t x, int32_t y) override { return RunMacroAt(page, x, y); }
  int OnRButtonDown(UINT, int, int32_t, int32_t) override;
  int OnRButtonUp(UINT, int, int32_t, int32_t) override { return 1; }
  int OnLButtonDblClk(UINT, int, int32_t, int32_t) override { return 1; }
  int OnEnterKey(UINT, int page, int32_t x, int32_t y) override { return RunMacroAt(page, x, y); }
  int OnEscapeKey(UINT, int, int32_t, int32_t) override;
  int OnSpaceKey(UINT, int page, int32_t x, int32_t y) override { return RunMacroAt(page, x, y); }
  int OnBackspaceKey(UINT keys, int page, int32_t x, int32_t y) override {
    return OnEscapeKey(keys, page, x, y);
  }
  void End() override;
  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 0; }
  int AllowsPageChange() override { return 1; }
  int GetState() override { return kStateIdle; }

  // The figure under the point (composite or reference figure) when it
  // carries a figure macro, else -1.
  int HasMacroAt(int page, int32_t x, int32_t y);
  int RunMacroAt(int page, int32_t x, int32_t y);

 private:
  bool busy_ = false;
  bool ended_ = false;
};

class CMeasureValueEditMode : public CMouseMode {
 public:
  static constexpr int kTextCursor = 32;
  static constexpr int kNoTextCursor = 28;
  static constexpr LONG kGuidance = 79;
  static constexpr uint32_t kUpdateCode = 0x2020099;
  static constexpr LONG kShortcutMenu = 347;

  explicit CMeasureValueEditMode(CDravDoc* document) : CMouseMode(document) {}
  ~CMeasureValueEditMode() override;

  void Activate() override;
  void ShowGuidance() override;
  int OnMouseMove(UINT, int page, int32_t x, int32_t y) override { return PickText(page, x, y); }
  int OnLButtonDown(UINT, int page, int32_t x, int32_t y) override {
    return EditValueAt(page, x, y);
  }
  int OnLButtonUp(UINT, int page, int32_t x, int32_t y) override { return PickText(page, x, y); }
  int OnRButtonDown(UINT, int page, int32_t x, int32_t y) override { return PickText(page, x, y); }
  int OnRButtonUp(UINT, int page, int32_t x, int32_t y) override { return PickText(page, x, y); }
  int OnLButtonDblClk(UINT, int page, int32_t x, int32_t y) override {
    return PickText(page, x, y);
  }
  int OnEnterKey(UINT, int page, int32_t x, int32_t y) override { return EditValueAt(page, x, y); }
  int OnEscapeKey(UINT, int, int32_t, int32_t) override { return 1; }
  int OnSpaceKey(UINT, int page, int32_t x, int32_t y) override { return EditValueAt(page, x, y); }
  int OnBackspaceKey(UINT, int, int32_t, int32_t) override { return 1; }
  int OnContextMenu(int page, int screenX, int screenY) override;
  void End() override;
  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 0; }
  int WantsPointSnap(UINT) override { return 0; }
  int AllowsPageChange() override { return 1; }
  int GetState() override { return kStateIdle; }

  // Picks a dimension's text under the point into the working slot; the
  // cursor tells whether there is one. 1.
  int PickText(int page, int32_t x, int32_t y);
  int EditValueAt(int page, int32_t x, int32_t y);

 private:
  bool PickedText(int page, int32_t x, int32_t y);
  // Asks the host for the picked label's value; its answer (1 change).
  int32_t RequestValue();

  bool edited_ = false;
};
