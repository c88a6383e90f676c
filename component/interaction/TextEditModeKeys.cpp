// The keys and the text-mode commands of the text input mode: characters
// are typed into the open frame, the movement keys move or extend the
// caret, Enter, Space, Back-space and Escape act on a running drag, and the
// commands end the edit, delete the frame, move the caret, start a pending
// pick operation or reach the frames selected while none is open.
#include <algorithm>

#include "edit/DeleteFiguresCommand.h"
#include "interaction/SelectedFrameStyles.h"
#include "interaction/SelectionManager.h"
#include "interaction/TextEditMode.h"
#include "interaction/TextOutlineConversion.h"
#include "objectmodel/attributes/StringSetup.h"
#include "shared/DocumentError.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "win/Input.h"

using textcaret::Arrow;

namespace {

// The key an input method sends for a key it is processing.
constexpr UINT kProcessKey = 0xE5;
constexpr UINT kKeyBack = 8;
constexpr UINT kKeyTab = 9;
constexpr UINT kKeyEnter = 13;
constexpr UINT kKeyEscape = 27;
constexpr UINT kKeySpace = 32;
constexpr UINT kKeyEnd = 35;
constexpr UINT kKeyHome = 36;
constexpr UINT kKeyLeft = 37;
constexpr UINT kKeyUp = 38;
constexpr UINT kKeyRight = 39;
constexpr UINT kKeyDown = 40;
constexpr UINT kKeyInsert = 45;
constexpr UINT kKeyDelete = 46;
// Input-method messages the editor handles.
constexpr UINT kImeStartComposition = 0x010D;
constexpr UINT kImeEndComposition = 0x010E;
constexpr UINT kImeComposition = 0x010F;
// The delete command of the figure commands.
constexpr int kDeleteFiguresCommand = 2011;
// The guidance of a pending pick operation and the edit mode renewed when
// it ends.
constexpr LONG kPendingGuidance = 72;
constexpr int kTextEditModeType = 50;
// The Insert key toggles between overwriting and inserting.
constexpr int kInsertToggle = 1;
// Commands that keep a pending pick operation.
constexpr int kKeepPending[] = {5101, 5102, 5103, 5104, 5105, 5106, 5107, 5108,
                                5110, 5111, 5205, 5207, 5208, 5511, 5512, 5611};
// The marked commands refused in a simple text frame.
bool IsMarkedCommand(int command) {
  return (command >= 5076 && command <= 5087) || command == 5651 || command == 5652 ||
         command == 5701 || command == 5702;
}

UINT KeyBits() {
  UINT bits = 0;
  if (::GetKeyState(VK_SHIFT) < 0) bits |= CTextEditMode::kShiftKeyBit;
  if (::GetKeyState(VK_CONTROL) < 0) bits |= CTextEditMode::kCtrlKeyBit;
  return bits;
}

}  // namespace

int CTextEditMode::OnChar(UINT character, UINT, UINT, int) {
  if (!IsOpen() || drag_ != kDragNone || character == kKeySpace || rangeDragKind_ != 0 ||
      pendingOperation_) {
    return 0;
  }
  TypeChar(static_cast<char16_t>(character));
  return 1;
}

bool CTextEditMode::MovementKey(UINT key, UINT keys) {
  const bool ctrl = (keys & CTextEditMode::kCtrlKeyBit) != 0;
  int type = textcaret::kMoveNone;
  switch (key) {
    case kKeyEnd:
      type = ctrl ? textcaret::kMoveTextEnd : textcaret::kMoveLineEnd;
      break;
    case kKeyHome:
      type = ctrl ? textcaret::kMoveTextStart : textcaret::kMoveLineStart;
      break;
    case kKeyLeft:
    case kKeyUp:
    case kKeyRight:
    case kKeyDown: {
      static constexpr Arrow kArrows[] = {Arrow::kLeft, Arrow::kUp, Arrow::kRight, Arrow::kDown};
      const int direction = WorkRecord()[36] & 7;
      type = ArrowMoveType(direction, kArrows[key - kKeyLeft], ctrl);
      break;
    }
    default:
      return false;
  }
  if (type == textcaret::kMoveNone) return true;
  if (keys & CTextEditMode::kShiftKeyBit) {
    MoveCaretExtend(type);
  } else {
    MoveCaretCollapse(type);
  }
  return true;
}

int CTextEditMode::OnKeyDown(UINT key, UINT, UINT, int page, int32_t x, int32_t y) {
  if (key == kProcessKey) return 0;
  const UINT keys = KeyBits();
  if (key == kKeyEnter) return EnterAction(keys, page, x, y);
  if (pendingOperation_) {
    if (key == kKeyEscape) return CancelTracking(), 1;
    if (key < kKeyEnd || key > kKeyDown) return 0;
  }
  if (!IsOpen()) {
    switch (key) {
      case kKeyBack:
      case kKeyEscape:
        CancelTracking();
        return 1;
      case kKeySpace:
        return phase_ == kPhaseIdle ? OnLButtonDown(keys, page, x, y)
                                    : OnLButtonUp(keys, page, x, y);
      case kKeyDelete:
        if (phase_ == kPhaseTracking) {
          CancelTracking();
        } else {
          document_->RunCommandGroup2000(kDeleteFiguresCommand, nullptr);
        }
        return 1;
      default:
        return 0;
    }
  }
  switch (key) {
    case kKeyBack:
      if (drag_ == kDragNone) {
        BackSpaceDown();
      } else {
        CancelTracking();
      }
      return 1;
    case kKeyTab:
      if (drag_ == kDragNone) TabKey();
      return 1;
    case kKeySpace:
      if (drag_ == kDragNone) {
        TypeChar(u' ');
      } else {
        OnLButtonUp(keys, page, x, y);
      }
      return 1;
    case kKeyEscape:
      CancelTracking();
      return 1;
    case kKeyInsert:
      InsertKey(kInsertToggle);
      return 1;
    case kKeyDelete:
      if (drag_ == kDragNone) DeleteDown();
      return 1;
    default:
      break;
  }
  return MovementKey(key, keys) ? 1 : 0;
}

int CTextEditMode::OnKeyUp(UINT key, UINT, UINT, int, int32_t x, int32_t y) {
  if (!IsOpen()) return 0;
  if (key == kKeyBack) BackSpaceUp();
  if (key == kKeyDelete) DeleteUp();
  RefreshCursor(KeyBits(), x, y);
  return 1;
}

int CTextEditMode::OnImeMessage(UINT message, WPARAM* wParam, LPARAM* lParam) {
  if (!IsOpen() || drag_ != kDragNone) return 0;
  if (message == kImeStartComposition || message == kImeEndComposition ||
      message == kImeComposition) {
    return OnInputMethodMessage(message, wParam ? *wParam : 0, lParam ? *lParam : 0);
  }
  return 0;
}

int CTextEditMode::EnterAction(UINT keys, int page, int32_t x, int32_t y) {
  if (rangeDragKind_ == 0) {
    if (pendingOperation_ || !IsOpen()) return OnLButtonDown(0, page, x, y);
    if (phase_ == kPhaseTracking) return OnLButtonUp(keys, page, x, y);
    EnterKey();
    return 1;
  }
  if (!IsOpen()) return OnLButtonDown(0, page, x, y);
  // Not built yet: waits for the range drag started by the keyboard (a
  // selection begun and finished at the caret by Enter).
  return 1;
}

int CTextEditMode::OnEnterKey(UINT keys, int page, int32_t x, int32_t y) {
  return EnterAction(keys, page, x, y);
}

int CTextEditMode::OnSpaceKey(UINT keys, int page, int32_t x, int32_t y) {
  if (phase_ == kPhaseIdle) return OnLButtonDown(keys, page, x, y);
  return OnLButtonUp(keys, page, x, y);
}

// ---- Pending pick operations ----

void CTextEditMode::StartPendingOperation(int command) {
  pendingOperation_ = command;
  document_->PostUpdateCode(kCodePendingOperation);
  document_->FireGuidance(kPendingGuidance);
  document_->FireCurrentWindowLock(true, true);
}

void CTextEditMode::LeavePendingOperation() {
  if (!pendingOperation_) return;
  pendingOperation_ = 0;
  document_->FireRenewEditMode(kTextEditModeType);
  document_->FireCurrentWindowLock(false, true);
  document_->CancelUpdateCode(kCodePendingOperation);
  document_->CancelUpdateCode(kCodePendingStep);
}

// ---- Commands ----

int CTextEditMode::ExecuteTextCommand(int command) {
  if (command >= kFirstPendingCommand && command <= kLastPendingCommand) {
    StartPendingOperation(command);
    return 1;
  }
  if (std::find(std::begin(kKeepPending), std::end(kKeepPending), command) ==
      std::end(kKeepPending)) {
    LeavePendingOperation();
  }
  // The commands that run alike with and without an open frame.
  switch (command) {
    case CStringSetup::kSearchCommand:
    case CStringSetup::kSearchAgainCommand:
    case CStringSetup::kReplaceCommand:
    case CStringSetup::kReplaceAgainCommand:
      return RunSearchCommand(command);
    case kDrawNewFrameCommand:
      pendingCommand_ = kDrawNewFrameCommand;
      return 1;
    case 5120:
      InsertKey(kInsertToggle);
      return 1;
    default:
      break;
  }
  return IsOpen() ? RunOpenFrameCommand(command) : RunNoFrameCommand(command);
}

int CTextEditMode::RunNoFrameCommand(int command) {
  switch (command) {
    case 5125:
    case 5126:
    case 5127:
      SetSelectionUnit(command - 5125);
      rangeDragKind_ = command - 5124;
      return 1;
    case 5603:
      if (OpenSelectedFrame()) return RunOpenFrameCommand(command);
      return 0;
    case 5611:
    case 5612:
    case 5614:
      return selected_frame_styles::ApplyToSelectedFrames(document_, this, command);
    case 5751:
      return text_outlines::ConvertSelectedFramesToOutlines(document_, this);
    default:
      return RunCommand(command);
  }
}

int CTextEditMode::RunOpenFrameCommand(int command) {
  if (IsMarkedCommand(command) && IsSimpleForm()) ThrowDocumentError(kErrSimpleFrame);
  switch (command) {
    case 5001:
      return 1;
    case 5005:
      EndEditing(kEndCommit);
      return 1;
    case 5006:
      if (!IsFrameEmpty()) return 1;
      [[fallthrough]];
    case 5007: {
      // An empty frame that grows with its text goes with the end of its
      // edit; any other is deleted after it as the current selection.
      const bool endRemoves = IsFrameEmpty() && OpenFrameFitMode() != 0;
      EndEditing(kEndCommit);
      if (endRemoves) return 1;
      CDeleteFiguresCommand remove(document_, 0);
      GetSelectionManager()->ExecuteCommand(remove, nullptr);
      return 1;
    }
    case 5008:
      EndEditing(kEndByOtherOperation);
      return 1;
    case 5101:
    case 5102:
    case 5103:
    case 5104: {
      static constexpr Arrow kArrows[] = {Arrow::kUp, Arrow::kDown, Arrow::kLeft, Arrow::kRight};
      const int direction = WorkRecord()[36] & 7;
      MoveCaretCollapse(ArrowMoveType(direction, kArrows[command - 5101], false));
      return 1;
    }
    case 5105:
      MoveCaretCollapse(textcaret::kMoveLineStart);
      return 1;
    case 5106:
      MoveCaretCollapse(textcaret::kMoveLineEnd);
      return 1;
    case 5107:
      MoveCaretCollapse(textcaret::kMoveTextStart);
      return 1;
    case 5108:
      MoveCaretCollapse(textcaret::kMoveTextEnd);
      return 1;
    case 5123:
      EnterKey();
      return 1;
    case 5124:
      TabKey();
      return 1;
    case 5751:
      if (!HasTextSelection()) {
        document_->FireInquire(kInquireNoTextSelection, 1, 5);
        return 0;
      }
      // Not built yet: waits for the outlines of a selection inside the open
      // frame, which replace the selected characters.
      return 0;
    default:
      return RunCommand(command);
  }
}
