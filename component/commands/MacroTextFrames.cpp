// The text-frame editing commands of the macros: inserting text, moving
// the caret, marking ranges, opening, naming and creating text frames, and
// the styles of frames. Each checks the editor's state, converts its
// arguments and calls one operation of the text-frame editor.
#include <algorithm>
#include <array>
#include <string>

#include "bwpre/MacroCommandObjects.h"
#include "commands/MacroCommandSet.h"
#include "commands/MacroObjectRefs.h"
#include "commands/MacroTextMode.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "shell/DravDoc.h"
#include "shell/services/UnitConversions.h"
#include "text/TextFrameEditor.h"
#include "text/TextStorageTypes.h"
#include "view/EditPane.h"

namespace {

constexpr int32_t kErrNotTextEditing = 0x2020D81;
constexpr int32_t kErrNoRange = 0x2020E06;
constexpr int32_t kErrRangeOrder = 0x2020E07;
constexpr int32_t kErrFrameTooLong = 0x2020B44;
constexpr int32_t kErrPointOffPage = 0x2020C04;
// This limit and the two after it count char16_t units, and a text of exactly that length still
// passes.
constexpr size_t kMaxInsertedUnits = 200;
constexpr size_t kMaxFrameNameArgUnits = 31;
constexpr size_t kMaxStyleFontUnits = 37;
// The steps of a range a macro selects with the caret.
constexpr int16_t kRangeNone = 0;
// selectionStep_ goes from none to begun to start-marked and back to none, one command for each
// step. A command out of turn raises kErrRangeOrder and leaves the step as it is.
constexpr int16_t kRangeBegun = 1;
constexpr int16_t kRangeStartMarked = 2;
constexpr int16_t kLastRangeKind = 3;
constexpr int16_t kMaxFrameExtent = 200;
constexpr int kTenthsPerUnit = 10;
constexpr int16_t kLastDirection = 5;
constexpr int16_t kHorizontalDirectionAlias = 5;
constexpr int16_t kVerticalDirection = 2;
// The core's request that takes the writing direction of new input.
constexpr int32_t kWritingDirectionRequest = 68;
// Indexed by the direction after 5 has been folded into 1. Direction 2 returns before the lookup,
// so the entries read are those of 1, 3 and 4, with the codes 2, 1 and 3.
constexpr int32_t kCoreDirectionCodes[] = {0, 2, 0, 1, 3};
constexpr int kTextInputVertical = 2;
constexpr int kTextInputHorizontal = 1;
// The reals among the frame-style values, kept in tenths.
constexpr bool IsTenthsStyleValue(int i) { return i == 2 || i == 4 || i == 17; }
// These two may come as a font number or as a name, so the type of the argument decides how they
// are read.
constexpr bool IsFontStyleValue(int i) { return i == 12 || i == 14; }

// A string cannot be built from a null pointer, so a null text becomes an empty one. Commands that
// must refuse an omitted text ask IsMissing beforehand.
std::u16string TextOf(const char16_t* text) {
  return text ? std::u16string(text) : std::u16string();
}

}  // namespace

// Callers use the returned pointer without testing it, so Raise has to end the command. A nonzero
// allowClosed lifts only the demand for an open frame; the input mode and the editor itself are
// still required.
CTextFrameEditor* CMacroCommandSet::RequireTextEdit(int allowClosed) const {
  CTextFrameEditor* editor = document_->GetTextEditor();
  if (document_->GetInputModeType() != kMacroTextEditMode || !editor ||
      (!allowClosed && !editor->IsOpen())) {
    Raise(kErrNotTextEditing);
  }
  return editor;
}

CTextFrameEditor* CMacroCommandSet::RequireTextSelection() const {
  // The checks narrow down step by step: an open frame, then selected text, then no range whose
  // start is marked but whose end is still to come. The last one keeps a text command from working
  // on a half-made range.
  CTextFrameEditor* editor = RequireTextEdit(0);
  if (!editor->HasTextSelection()) Raise(kErrNoRange);
  if (selectionStep_ == kRangeStartMarked) Raise(kErrRangeOrder);
  return editor;
}

// Counts below 1 are refused here, so the editor's counted operations get at least 1.
int16_t CMacroCommandSet::ReadStepCount(int16_t i) const {
  const int16_t count = args_->GetShort(i);
  if (count < 1) Raise(kErrBadArgument);
  return count;
}

// 433: argument 0 the text (at most 200 units), 1 a line break after it.
void CMacroCommandSet::InsertText() {
  CTextFrameEditor* editor = RequireTextEdit(0);
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  const std::u16string text = TextOf(args_->GetString(0));
  // The units that open and close the text's groups in the frame's storage
  // would break the frame's structure, so a text holding one is refused
  // whole; other control units (a line feed among them) are text.
  const bool control = std::any_of(text.begin(), text.end(), [](char16_t c) {
    return c == textstore::kGroupHeader || c == textstore::kGroupTrailer ||
           c == textstore::kPropertyGroup;
  });
  // An empty text, which a null one has become by now, passes both tests and goes on to the
  // editor.
  if (text.size() > kMaxInsertedUnits || control) Raise(kErrBadArgument);
  int16_t lineBreak = 0;
  if (!args_->IsMissing(1) && !args_->GetShortInRange(1, &lineBreak, 0, 1)) {
    Raise(kErrBadArgument);
  }
  if (!editor->InsertText(text, lineBreak)) Raise(kErrNoTarget);
}

void CMacroCommandSet::InsertLineBreaks() {
  // The editor is required before the count is read, so without an open frame that error is raised
  // even if the count is bad too.
  CTextFrameEditor* editor = RequireTextEdit(0);
  editor->InsertLineBreaks(ReadStepCount(0));
}

void CMacroCommandSet::InsertTabs() {
  CTextFrameEditor* editor = RequireTextEdit(0);
  editor->InsertTabs(ReadStepCount(0));
}

void CMacroCommandSet::DeleteBeforeCaret() {
  CTextFrameEditor* editor = RequireTextEdit(0);
  editor->DeleteBackward(ReadStepCount(0));
}

void CMacroCommandSet::DeleteFromCaret() {
  CTextFrameEditor* editor = RequireTextEdit(0);
  editor->DeleteForward(ReadStepCount(0));
}

void CMacroCommandSet::RepeatTextRange() {
  CTextFrameEditor* editor = RequireTextEdit(0);
  // The outcome is tested here, unlike for line breaks and tabs, because repeating a range can
  // make the text longer than a frame accepts; that has an error of its own.
  if (!editor->RepeatRange(ReadStepCount(0))) Raise(kErrFrameTooLong);
}

void CMacroCommandSet::SelectTextLines() {
  CTextFrameEditor* editor = RequireTextEdit(0);
  editor->SelectLines(ReadStepCount(0));
}

// The direction is a template argument, so each one yields a separate member function without
// parameters. The editor also receives selectionStep_, since a caret move in the middle of a range
// selection bears on the range. Its return value becomes the macro's result.
template <int kDirection>
void CMacroCommandSet::MoveCaretInDirection() {
  CTextFrameEditor* editor = RequireTextEdit(0);
  result_->SetShort(editor->MoveCaret(kDirection, ReadStepCount(0), selectionStep_));
}

template <int kCode>
void CMacroCommandSet::MoveCaretByCodeCounted() {
  CTextFrameEditor* editor = RequireTextEdit(0);
  result_->SetShort(editor->MoveCaretByCode(kCode, ReadStepCount(0), selectionStep_));
}

// Makes a single step without reading an argument, and drops the editor's return value, so the
// macro gets no result as it does from the counted form.
template <int kCode>
void CMacroCommandSet::StepCaretByCode() {
  RequireTextEdit(0)->MoveCaretByCode(kCode, 1, selectionStep_);
}

// The template bodies are in this source file, so each direction and code used elsewhere must be
// instantiated here. A new one without its line would compile but fail to link.
template void CMacroCommandSet::MoveCaretInDirection<0>();
template void CMacroCommandSet::MoveCaretInDirection<1>();
template void CMacroCommandSet::MoveCaretInDirection<2>();
template void CMacroCommandSet::MoveCaretInDirection<3>();
template void CMacroCommandSet::MoveCaretByCodeCounted<7>();
template void CMacroCommandSet::MoveCaretByCodeCounted<8>();
template void CMacroCommandSet::StepCaretByCode<1>();
template void CMacroCommandSet::StepCaretByCode<2>();
template void CMacroCommandSet::StepCaretByCode<5>();
template void CMacroCommandSet::StepCaretByCode<6>();

// 454: line and column (both from 1); the place reached is written back.
void CMacroCommandSet::MoveCaretToLineColumn() {
  CTextFrameEditor* editor = RequireTextEdit(0);
  if (args_->IsMissing(0) || args_->IsMissing(1)) Raise(kErrMissingArgument);
  int line = args_->GetShort(0);
  int column = args_->GetShort(1);
  if (line < 1 || column < 1) Raise(kErrBadArgument);
  // Fetched before the move, so that a missing parameter list ends the command with the caret
  // still in its old place.
  const ParametersRef parameters(args_->GetParameters(454));
  if (!parameters) Raise(kErrNoTarget);
  // Both numbers are passed by address and may come back changed, for example when the place asked
  // for does not exist; the arguments are then set from them.
  const bool moved = editor->MoveCaretTo(&line, &column);
  if (moved) {
    result_->SetArgShort(static_cast<int16_t>(line), 0, parameters->ParameterAt(0));
    result_->SetArgShort(static_cast<int16_t>(column), 1, parameters->ParameterAt(1));
  }
  if (!moved) Raise(kErrNoTarget);
}

void CMacroCommandSet::GetCaretLine() {
  CTextFrameEditor* editor = RequireTextEdit(0);
  result_->SetShort(static_cast<int16_t>(editor->HasNoText() ? 1 : editor->GetCaretLine()));
}

void CMacroCommandSet::GetCaretColumn() {
  CTextFrameEditor* editor = RequireTextEdit(0);
  int column = 1;
  // With an empty text the second call is skipped and the column stays 1. With text, a failure to
  // find the column raises an error.
  if (!editor->HasNoText() && !editor->GetCaretColumn(&column)) Raise(kErrNoTarget);
  result_->SetShort(static_cast<int16_t>(column));
}

void CMacroCommandSet::GetCaretPosition() {
  CTextFrameEditor* editor = RequireTextEdit(0);
  // The position value is the one this call works out for the caret's line, so it has to come
  // first. The value counts from 0: 0 is answered as 1.
  if (!editor->ComputeCaretPosition(editor->GetCaretLine())) Raise(kErrNoTarget);
  result_->SetShort(static_cast<int16_t>(editor->GetPositionValue() + 1));
}

// 325: the editor's width class; its 0 (tab, return, marks) reads as 2.
void CMacroCommandSet::GetCaretCharacterKind() {
  const int kind = RequireTextEdit(0)->CaretCharacterKind();
  result_->SetShort(static_cast<int16_t>(kind == 0 ? 2 : kind));
}

void CMacroCommandSet::CancelTextSelection() { RequireTextEdit(0)->CancelSelection(); }

void CMacroCommandSet::SelectFromStartMark() { RequireTextEdit(0)->SelectFromMark(); }

void CMacroCommandSet::ClearFrameText() { RequireTextEdit(0)->ClearText(); }

// Called for its checks alone: it raises an error when no frame is being edited and otherwise has
// no effect.
void CMacroCommandSet::CheckTextEditing() { RequireTextEdit(0); }

// 592, 593, 591: the three steps of a range selected with the caret.
void CMacroCommandSet::BeginRangeSelection() {
  CTextFrameEditor* editor = RequireTextEdit(0);
  if (selectionStep_ != kRangeNone) Raise(kErrRangeOrder);
  int16_t kind = 0;
  // The kind is checked before the reset, so a bad one leaves the current selection alone.
  if (!args_->GetShortInRange(0, &kind, 1, kLastRangeKind)) Raise(kErrBadArgument);
  editor->ResetSelection();
  // Kinds 1 to 3 become the editor's units 0 to 2.
  editor->SetSelectionUnit(kind - 1);
  selectionStep_ = kRangeBegun;
}

void CMacroCommandSet::MarkRangeStart() {
  CTextFrameEditor* editor = RequireTextEdit(0);
  if (selectionStep_ != kRangeBegun) Raise(kErrRangeOrder);
  // If the mark fails, the step remains at begun, so the macro can move the caret and mark again
  // without starting over.
  if (!editor->MarkRangeStart()) Raise(kErrBadArgument);
  selectionStep_ = kRangeStartMarked;
}

void CMacroCommandSet::CompleteRangeSelection() {
  CTextFrameEditor* editor = RequireTextEdit(0);
  if (selectionStep_ != kRangeStartMarked) Raise(kErrRangeOrder);
  editor->CompleteRange();
  // Back at none, a new range may begin, and RequireTextSelection no longer refuses the text
  // commands.
  selectionStep_ = kRangeNone;
}

void CMacroCommandSet::EndTextFrameEditing() {
  RequireTextEdit(0)->EndEditing(CTextFrameEditor::kEndCommit);
}

// Accepts its command and does nothing, not even checking the editor's state. The number serves
// only to make a separate function for each command.
template <int kNumber>
void CMacroCommandSet::NoTextOperation() {}

template void CMacroCommandSet::NoTextOperation<299>();
template void CMacroCommandSet::NoTextOperation<301>();
template void CMacroCommandSet::NoTextOperation<655>();

// 490: a new frame at the point (the last input point when omitted), its
// width and height 0 to 200 (kept in tenths), a name and a flag.
void CMacroCommandSet::CreateTextFrame() {
  // With kStay no Restore follows at the end; the commands that put the mode back use kBack and
  // call it.
  MacroTextModeSwitch mode(document_, MacroTextModeSwitch::kStay);
  CTextFrameEditor* editor = document_->GetTextEditor();
  if (!editor) Raise(kErrNoTarget);
  FDMPOINT point{};
  if (args_->IsMissing(0)) {
    const POINT last = document_->GetLastInputPoint();
    point = {last.x, last.y};
  } else if (!ReadPointArgument(0, &point)) {
    Raise(kErrBadArgument);
  }
  int16_t size[2] = {0, 0};
  for (int16_t i = 1; i <= 2; ++i) {
    // Arguments 1 and 2 fill size[0] and size[1]; an omitted one stays 0.
    if (!args_->IsMissing(i) && !args_->GetShortInRange(i, &size[i - 1], 0, kMaxFrameExtent)) {
      Raise(kErrBadArgument);
    }
  }
  const std::u16string name = TextOf(args_->GetString(3));
  if (name.size() > kMaxFrameNameArgUnits) Raise(kErrBadArgument);
  int16_t flag = 0;
  if (!args_->IsMissing(4) && !args_->GetShortInRange(4, &flag, 0, 1)) Raise(kErrBadArgument);
  // Placed after the argument checks, so a bad argument leaves the open frame in editing. From
  // here on that frame has been committed.
  if (editor->IsOpen()) editor->EndEditing(CTextFrameEditor::kEndCommit);
  if (!document_->IsPointInWorkArea(point)) Raise(kErrPointOffPage);
  // The arguments are whole units but the conversion takes tenths, so a width of 50 goes in as
  // 500.
  const int32_t width = TenthPointToInternal(size[0] * kTenthsPerUnit);
  const int32_t height = TenthPointToInternal(size[1] * kTenthsPerUnit);
  if (!editor->CreateTextFrame(point, width, height, name, flag)) Raise(kErrNoTarget);
}

void CMacroCommandSet::OpenTextFrameByNumber() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  const int16_t number = args_->GetShort(0);
  // Checked before the mode switch below, so a bad number does not change the input mode. Macros
  // count frames from 1 and the editor from 0: frame 3 is opened as 2.
  if (number < 1) Raise(kErrBadArgument);
  MacroTextModeSwitch mode(document_, MacroTextModeSwitch::kStay);
  CTextFrameEditor* editor = document_->GetTextEditor();
  if (!editor || !editor->OpenFrameByNumber(number - 1, CTextFrameEditor::kEndCommit)) {
    Raise(kErrNoTarget);
  }
}

void CMacroCommandSet::OpenTextFrameByName() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  const std::u16string name = TextOf(args_->GetString(0));
  if (name.size() > kMaxFrameNameArgUnits) Raise(kErrBadArgument);
  MacroTextModeSwitch mode(document_, MacroTextModeSwitch::kStay);
  CTextFrameEditor* editor = document_->GetTextEditor();
  // A missing editor and a name that cannot be opened raise the same error.
  if (!editor || !editor->OpenFrameByName(name, CTextFrameEditor::kEndCommit)) {
    Raise(kErrNoTarget);
  }
}

// 121: opens the given frame and closes it again, and reopens the frame
// that was open before.
void CMacroCommandSet::CommitTextFrame() {
  // The number has precedence: when argument 0 is given, argument 1 is not read and the name stays
  // empty, which also gets it through the length check.
  const bool byNumber = !args_->IsMissing(0);
  if (!byNumber && args_->IsMissing(1)) Raise(kErrMissingArgument);
  const int16_t number = byNumber ? args_->GetShort(0) : 0;
  const std::u16string name = byNumber ? std::u16string() : TextOf(args_->GetString(1));
  if ((byNumber && number < 1) || name.size() > kMaxFrameNameArgUnits) Raise(kErrBadArgument);
  MacroTextModeSwitch mode(document_, MacroTextModeSwitch::kBack);
  CTextFrameEditor* editor = document_->GetTextEditor();
  if (!editor) Raise(kErrNoTarget);
  // Has to be taken before EndEditing, after which there is no open frame to ask about. A negative
  // index stands for no frame, and the reopening further down is then skipped.
  const CTextFrameEditor::FrameRef remembered = editor->GetOpenFrame();
  if (editor->IsOpen()) editor->EndEditing(CTextFrameEditor::kEndCommit);
  const bool opened =
      byNumber ? editor->OpenFrameByNumber(number - 1, CTextFrameEditor::kEndByOtherOperation)
               : editor->OpenFrameByName(name, CTextFrameEditor::kEndByOtherOperation);
  if (!opened) Raise(kErrNoTarget);
  // The target frame is both opened and closed with kEndByOtherOperation, whereas the frame that
  // was open before was ended with kEndCommit.
  editor->EndEditing(CTextFrameEditor::kEndByOtherOperation);
  if (remembered.index >= 0 && !editor->ReopenFrame(remembered)) Raise(kErrNoTarget);
  // The mode goes back last, because opening, closing and reopening all need the editor.
  mode.Restore();
}

void CMacroCommandSet::SetTextFrameName() {
  CTextFrameEditor* editor = RequireTextEdit(0);
  const std::u16string name = TextOf(args_->GetString(0));
  if (name.size() > kMaxFrameNameArgUnits) Raise(kErrBadArgument);
  editor->SetFrameName(name);
}

void CMacroCommandSet::GetTextFrameName() {
  result_->SetString(RequireTextEdit(0)->GetFrameName());
}

void CMacroCommandSet::TextFrameNameExists() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  const std::u16string name = TextOf(args_->GetString(0));
  if (name.size() > kMaxFrameNameArgUnits) Raise(kErrBadArgument);
  MacroTextModeSwitch mode(document_, MacroTextModeSwitch::kBack);
  CTextFrameEditor* editor = document_->GetTextEditor();
  // Without an editor the answer is no, not an error.
  const bool exists = editor && editor->FrameNameExists(name);
  mode.Restore();
  result_->SetBool(exists ? 1 : 0);
}

// Argument 0 of 704 and 392: 1 the style of new frames (when omitted), 2
// the open frame's, which needs text editing.
int16_t CMacroCommandSet::TextFrameTarget() const {
  int16_t target = 1;
  if (!args_->IsMissing(0) && !args_->GetShortInRange(0, &target, 1, 2)) Raise(kErrBadArgument);
  // Called for its checks alone, so the returned editor is dropped. Target 1 does without text
  // editing.
  if (target == 2) RequireTextEdit(0);
  return target;
}

void CMacroCommandSet::SetTextFrameStyle() {
  const int16_t target = TextFrameTarget();
  CTextFrameEditor* editor = document_->GetTextEditor();
  if (!editor) Raise(kErrNoTarget);
  CTextFrameEditor::StyleValues values{};
  CTextFrameEditor::StyleFonts fonts;
  uint32_t given = 0;
  // Argument 0 is the target, so the loop starts at 1 and bit 0 of given stays clear. Bit i marks
  // argument i: with 2 and 4 given, the mask is 0x14. It tells the editor an omitted value from a
  // 0, and its 32 bits limit how many values there can be.
  for (int16_t i = 1; i < CTextFrameEditor::kStyleValueCount; ++i) {
    if (args_->IsMissing(i)) continue;
    given |= 1u << i;
    if (IsTenthsStyleValue(i)) {
      // A real of 3.5 is kept as 35.
      values[i] = RoundToInt32(args_->GetDouble(i) * kTenthsPerUnit);
    } else if (IsFontStyleValue(i) && args_->GetType(i) == kMacroArgString) {
      // A font given by name leaves its number at 0 although its bit is set; the name itself goes
      // to the editor in fonts. A font given as a number takes the last branch, like the plain
      // values.
      std::u16string font = TextOf(args_->GetString(i));
      if (font.size() > kMaxStyleFontUnits) Raise(kErrBadArgument);
      (i == 12 ? fonts.japanese : fonts.latin) = std::move(font);
    } else {
      values[i] = args_->GetShort(i);
    }
  }
  if (!editor->SetFrameStyle(values, given, fonts, target)) Raise(kErrNoTarget);
}

void CMacroCommandSet::GetTextFrameStyle() {
  const int16_t target = TextFrameTarget();
  CTextFrameEditor* editor = document_->GetTextEditor();
  CTextFrameEditor::StyleValues values{};
  if (!editor || !editor->GetFrameStyle(&values, target)) Raise(kErrNoTarget);
  const ParametersRef parameters(args_->GetParameters(704));
  if (!parameters) Raise(kErrNoTarget);
  for (int16_t i = 0; i < CTextFrameEditor::kStyleValueCount; ++i) {
    // Undoes the tenths of the setter, so 35 is answered as 3.5; the rest go back as short
    // integers, fonts included.
    if (IsTenthsStyleValue(i)) {
      result_->SetArgDouble(values[i] * 0.1, i, parameters->ParameterAt(i));
    } else {
      result_->SetArgShort(static_cast<int16_t>(values[i]), i, parameters->ParameterAt(i));
    }
  }
}

// 702: kind 1-5, the amount in tenths (not for kind 5), unit 1 or 2.
void CMacroCommandSet::SetParagraphSpacing() {
  CTextFrameEditor* editor = RequireTextEdit(0);
  int16_t kind = 1;
  if (!args_->IsMissing(0) && !args_->GetShortInRange(0, &kind, 1, 5)) Raise(kErrBadArgument);
  int32_t tenths = 0;
  // For kind 5 argument 1 is neither required nor read, and the editor gets an amount of 0.
  if (kind != 5) {
    if (args_->IsMissing(1)) Raise(kErrMissingArgument);
    tenths = RoundToInt32(args_->GetDouble(1) * kTenthsPerUnit);
  }
  int16_t unit = 1;
  if (!args_->IsMissing(2) && !args_->GetShortInRange(2, &unit, 1, 2)) Raise(kErrBadArgument);
  // Taken from the change text-frame style and not from the text at the caret. The division is
  // integral, so a size of 25 gives 12.
  const int32_t halfSize = document_->GetChangeTextFrameStyle()->m_values.charSize / 2;
  if (!editor->SetParagraphSpacing(kind, tenths, unit, halfSize)) Raise(kErrNoTarget);
}

void CMacroCommandSet::MoveToPreviousTextFrame() {
  CTextFrameEditor* editor = RequireTextEdit(0);
  int16_t scope = 1;
  if (!args_->IsMissing(0) && !args_->GetShortInRange(0, &scope, 1, 2)) Raise(kErrBadArgument);
  CEditPane* pane = GetTargetPane();
  // Without a pane the rectangle is all zeros and the move is still carried out.
  const RECT shown = pane ? pane->GetVisibleRect() : RECT{};
  editor->MoveToTextFrame(scope - 1, true, {shown.left, shown.top, shown.right, shown.bottom});
}

// 434: the writing direction 1-5 (5 is 1); the new input's direction goes
// to the text-frame style and, for the horizontal ones, to the core.
void CMacroCommandSet::SetWritingDirection() {
  CTextFrameEditor* editor = RequireTextEdit(0);
  int16_t direction = 0;
  if (!args_->GetShortInRange(0, &direction, 1, kLastDirection)) Raise(kErrBadArgument);
  // Has to come before the table lookup: 5 would lie behind the five entries of
  // kCoreDirectionCodes.
  if (direction == kHorizontalDirectionAlias) direction = 1;
  // The caret's place is noted before the direction changes and restored afterwards. The column
  // starts as 1 in case the editor supplies none, which puts the caret at the start of the line.
  // PlaceCaret takes the column from 0, so column 4 is passed as 3.
  const int line = editor->GetCaretLine();
  int column = 1;
  editor->GetCaretColumn(&column);
  editor->SetWritingDirection(direction);
  editor->PlaceCaret(line, column - 1);
  const bool vertical = direction == kVerticalDirection;
  document_->GetChangeTextFrameStyle()->m_textInput =
      vertical ? kTextInputVertical : kTextInputHorizontal;
  // From here on the direction is 1, 3 or 4.
  if (vertical) return;
  shared::ScriptValue value;
  value.SetLong(kCoreDirectionCodes[direction]);
  CallOldMacroInterface(kWritingDirectionRequest, &value);
  value.Clear();
}

void CMacroCommandSet::GetWritingDirection() {
  result_->SetShort(static_cast<int16_t>(RequireTextEdit(0)->GetWritingDirection()));
}
