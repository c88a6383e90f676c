// The single undo step of the open frame. A step remembers, in the
// snapshot block, the working record, the editor's input and selection
// state and the line table, and asks each of the four text blocks to
// remember its content; Undo writes the changed state behind the first
// snapshot and exchanges block contents and snapshots, a second Undo
// exchanges them back.
#include <algorithm>
#include <cstring>

#include "shared/ByteOrder.h"
#include "text/TextFrameEditor.h"

namespace {

// Units around the frame's old and new places drawn again after an undo.
constexpr int32_t kUndoMargin = 200;
constexpr int kRectAt = 8;

FDMRECT RecordRect(const uint8_t* record) {
  return FDMRECT{shared::ReadI32LE(record + kRectAt), shared::ReadI32LE(record + kRectAt + 4),
                 shared::ReadI32LE(record + kRectAt + 8), shared::ReadI32LE(record + kRectAt + 12)};
}

// The editor state a snapshot keeps beside the record and the lines.
struct StepState {
  int32_t inputMode;
  int32_t savedInputMode;
  uint8_t simpleForm;
  uint8_t textSelected;
  int16_t anchorLine;
  int16_t anchorIndex;
  int16_t range[4];
};

}  // namespace

void CTextFrameEditor::WriteSnapshot(uint32_t offset, uint32_t* end) {
  const int lineRecords = std::clamp(LineCount() + 2, 0, textlayout::kLineTableSize);
  StepState state{
      inputMode_,
      savedInputMode_,
      static_cast<uint8_t>(simpleForm_),
      static_cast<uint8_t>(textSelected_),
      static_cast<int16_t>(anchorLine_),
      static_cast<int16_t>(anchorIndex_),
      {static_cast<int16_t>(selectionRange_.startLine), static_cast<int16_t>(selectionRange_.start),
       static_cast<int16_t>(selectionRange_.endLine), static_cast<int16_t>(selectionRange_.end)}};
  const uint32_t lineBytes = static_cast<uint32_t>(lineRecords) * sizeof(TextLineRecord);
  const uint32_t parts[] = {kRecordBytes, sizeof(StepState), lineBytes};
  const void* sources[] = {record_.data(), &state, lines_.data()};
  uint32_t at = offset;
  for (int i = 0; i < 3; ++i) {
    if (MiscBlockInsert(snapshotBlock_, at, parts[i], sources[i]) != parts[i]) {
      writeFailed_ = true;
      return;
    }
    at += parts[i];
  }
  *end = at;
}

void CTextFrameEditor::ReadSnapshot(uint32_t offset) {
  uint32_t at = offset;
  MiscBlockRead(snapshotBlock_, at, kRecordBytes, record_.data());
  at += kRecordBytes;
  StepState state{};
  MiscBlockRead(snapshotBlock_, at, sizeof(StepState), &state);
  at += sizeof(StepState);
  const int lineRecords = std::clamp(LineCount() + 2, 0, textlayout::kLineTableSize);
  lines_.fill({});
  MiscBlockRead(snapshotBlock_, at, static_cast<uint32_t>(lineRecords) * sizeof(TextLineRecord),
                lines_.data());
  inputMode_ = state.inputMode;
  savedInputMode_ = state.savedInputMode;
  simpleForm_ = state.simpleForm != 0;
  textSelected_ = state.textSelected != 0;
  anchorLine_ = state.anchorLine;
  anchorIndex_ = state.anchorIndex;
  selectionRange_ = {state.range[0], state.range[1], state.range[2], state.range[3]};
  EmptyWindows();
  InitLayoutValues();
  if (IsOpen()) ReplaceFrameRecord(openIndex_);
}

void CTextFrameEditor::RedrawAfterUndo(const FDMRECT& before) {
  const FDMRECT after = RecordRect(record_.data());
  if (std::memcmp(&before, &after, sizeof before) == 0) {
    // The frame kept its place: its lines are drawn again over it, and the
    // line ruler follows them.
    RedrawLinesInAllPanes(1, 0, std::max(1, LineCount()), 0);
    DrawEditMarks(kMarksLineRuler);
    return;
  }
  // A frame that grew or shrank with its text: the panes draw both places
  // again, the open frame over them.
  if (!document_) return;
  const FDMRECT both{std::min(before.left, after.left) - kUndoMargin,
                     std::min(before.top, after.top) - kUndoMargin,
                     std::max(before.right, after.right) + kUndoMargin,
                     std::max(before.bottom, after.bottom) + kUndoMargin};
  document_->InvalidateTextFrameArea(recordPage_, both);
}

void CTextFrameEditor::BeginEditStep() {
  if (!snapshotBlock_) snapshotBlock_ = MiscBlockCreate(0, 1);
  MiscBlockClear(snapshotBlock_);
  stepState_ = 0;
  writeFailed_ = false;
  uint32_t end = 0;
  WriteSnapshot(0, &end);
  if (writeFailed_) return;
  afterOffset_ = end;
  stepCaretLine_ = textCaret_.line;
  stepCaretIndex_ = textCaret_.index;
  for (MISCBLOCK b : {charBlock_, attrBlock_, fontRecBlock_, fontTableBlock_}) MiscBlockOp490(b);
  stepState_ = 1;
  if (document_) document_->CancelUpdateCode(kCodeNoEditStep);
}

void CTextFrameEditor::SetStepKind(int kind) {
  if (stepKind_ == kind) return;
  BeginEditStep();
  stepKind_ = kind;
}

void CTextFrameEditor::UndoEditStep() {
  EmptyWindows();
  if (stepState_ == 0) return;
  const bool remembered =
      MiscBlockOp488(charBlock_) == 1 && MiscBlockOp488(attrBlock_) == 1 &&
      MiscBlockOp488(fontRecBlock_) == 1 &&
      (MiscBlockSize(fontTableBlock_) == 0 || MiscBlockOp488(fontTableBlock_) == 1);
  if (!remembered) {
    stepState_ = 0;
    return;
  }
  HideCaret();
  const FDMRECT before = RecordRect(record_.data());
  if (stepState_ == 1) {
    uint32_t end = 0;
    writeFailed_ = false;
    WriteSnapshot(afterOffset_, &end);
    if (writeFailed_) {
      stepState_ = 0;
      ShowCaret();
      return;
    }
    stepState_ = 2;
  }
  for (MISCBLOCK b : {charBlock_, attrBlock_, fontRecBlock_, fontTableBlock_}) MiscBlockOp489(b);
  if (stepState_ == 2) {
    ReadSnapshot(0);
    stepState_ = 3;
  } else {
    ReadSnapshot(afterOffset_);
    stepState_ = 2;
  }
  RedrawAfterUndo(before);
  std::swap(stepCaretLine_, textCaret_.line);
  std::swap(stepCaretIndex_, textCaret_.index);
  SetCaret(textCaret_.line, textCaret_.index);
  ShowCaret();
  stepKind_ = 0;
  textChanged_ = true;
  if (!document_) return;
  if (stepState_ == 3) {
    document_->CancelUpdateCode(kCodeRedoStep);
  } else {
    document_->PostUpdateCode(kCodeRedoStep);
  }
}

void CTextFrameEditor::CommitEditStep() {
  for (MISCBLOCK b : {charBlock_, attrBlock_, fontRecBlock_, fontTableBlock_}) MiscBlockOp490(b);
  for (MISCBLOCK b : {charBlock_, attrBlock_, fontRecBlock_, fontTableBlock_}) MiscBlockOp487(b);
  if (snapshotBlock_) MiscBlockClear(snapshotBlock_);
  stepState_ = 0;
  stepKind_ = 0;
}
