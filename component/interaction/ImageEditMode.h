// The image edit modes (input-mode types 78, 79, 80 and 97): a picture is
// written to a temporary bitmap file, edited in the outside image editor,
// and read back into the document as an image frame in one undo group.
//
// - 78: a 200 x 200 pixel square around the active pane's centre;
// - 79: a region the user drags on the page;
// - 80: the selected figures;
// - 97: the selected image frame's own picture (a large image frame is
//   drawn instead); the result replaces the frame.
//
// States: 1 waiting for the first corner (79 only), 2 dragging the region,
// 6 editor running, 18 finished or cancelled. Every error and cancel ends
// the mode through state 18 and view command 32781.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "shell/ImageEditJob.h"
#include "interaction/HiddenEmbeddedControls.h"
#include "interaction/MouseMode.h"
#include "bwfdm/FdmTypes.h"
#include "shared/DocumentErrorCode.h"

class CModeOverlay;

class CImageEditMode : public CMouseMode, private ImageEditNotifier {
 public:
  static constexpr int kNewPictureType = 78;
  static constexpr int kRegionType = 79;
  static constexpr int kSelectedFiguresType = 80;
  static constexpr int kFrameType = 97;

  static constexpr int16_t kWaitingForCorner = 1;
  static constexpr int16_t kDraggingRegion = 2;
  static constexpr int16_t kEditorRunning = 6;
  static constexpr int16_t kFinished = 18;

  static constexpr shared::DocumentErrorCode kTooManyFiguresError = 0x2020BAF;
  static constexpr shared::DocumentErrorCode kHandOffError = 0x2020BC2;
  static constexpr shared::DocumentErrorCode kFigureError = 0x20209B9;
  static constexpr shared::DocumentErrorCode kTempFolderError = 0x202122D;
  static constexpr shared::DocumentErrorCode kNoSelectionError = 0x2020E94;
  static constexpr shared::DocumentErrorCode kPictureError = 0x20209BD;
  static constexpr LONG kEditorMissingMessage = 0x2020D45;
  static constexpr LONG kLargeRegionMessage = 0x20210F0;
  static constexpr LONG kInquireButtonSet = 1;
  static constexpr LONG kEditorMissingInitialResult = 1;
  static constexpr LONG kLargeRegionAnswerGo = 5;
  static constexpr int32_t kLargestRegionPixels = 3100;
  static constexpr int kMostFiguresOnPage = 29999;
  static constexpr int32_t kNewPicturePixels = 200;
  static constexpr uint32_t kEditingOperation = 0x202008E;
  static constexpr uint16_t kEndModeCommand = 32781;
  static constexpr uint16_t kCancelModeCommand = 32780;
  static constexpr int kInsertUndoCategory = 2;
  static constexpr int kReplaceUndoCategory = 49;
  static constexpr LONG kEditingGuidance = 77;

  CImageEditMode(CDravDoc* document, int type);
  ~CImageEditMode() override;

  BOOL BeginMode() override;
  void ShowGuidance() override;
  int OnMouseMove(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnLButtonUp(UINT, int, int32_t, int32_t) override { return 1; }
  int OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) override;
  int OnRButtonUp(UINT, int, int32_t, int32_t) override { return 1; }
  int OnLButtonDblClk(UINT, int, int32_t, int32_t) override { return 1; }
  int OnEnterKey(UINT, int, int32_t, int32_t) override { return 1; }
  int OnEscapeKey(UINT, int, int32_t, int32_t) override { return 1; }
  int OnSpaceKey(UINT, int, int32_t, int32_t) override { return 1; }
  int OnBackspaceKey(UINT, int, int32_t, int32_t) override { return 1; }
  // Ends the mode; an editor still running is stopped and nothing is read
  // back.
  void End() override;
  int WantsGuideSnapAlways() override { return 0; }
  int WantsGuideSnap() override { return 0; }
  int AllowsPageChange() override { return state_ == kWaitingForCorner ? 1 : 0; }
  int GetState() override { return state_ == kDraggingRegion ? kStateDragging : kStateIdle; }

  // Reads the edited picture back (readBack) and ends the mode.
  void FinishEdit(BOOL readBack);

  int GetType() const { return type_; }
  int16_t GetEditState() const { return state_; }
  // The job of the hand-off (its picture path, whether it polls).
  const ImageEditJob& GetJob() const { return job_; }

 private:
  // The editor is done: read back; an error is reported to the host.
  void EditorDone() override;

  void CheckFrameSelection();
  void HandOff();
  void WritePicture();
  void WriteNewPicture(CEditPane* pane, int page);
  void WriteRegionPicture(int page, uint32_t flags, SIZE size);
  void WriteSelectionPicture();
  void WriteFramePicture();
  void ReadBack();
  std::vector<uint8_t> NewFrameRecord(const std::vector<uint8_t>& stored, SIZE pixels) const;
  void PlaceEditedFrame(const std::vector<uint8_t>& stored, SIZE pixels);
  void Cancel(bool postEnd);
  void EndMode();
  void TakeBackupLock();
  void GiveBackupLock();
  void RemoveBand();
  FDMPOINT Squared(FDMPOINT corner) const;
  int GetActiveInputPlane() const;

  int type_;
  int16_t state_ = kWaitingForCorner;
  ImageEditJob job_;
  FDMRECT region_{};
  FDMPOINT first_{};
  int page_ = 0;
  int editedFigure_ = -1;
  bool repeat_ = false;
  bool backupLocked_ = false;
  bool editingFired_ = false;
  bool prohibited_ = false;
  bool ended_ = false;
  CModeOverlay* band_ = nullptr;
  HiddenEmbeddedControls controls_;
};
