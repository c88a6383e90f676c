// The text-frame editor's operations that the numbered macro commands call:
// text and caret, selection, frames of the page, frame styles, text
// commands, fonts, and search and replace, on the open frame's text
// storage, caret, selection and edit step.
#include <algorithm>
#include <vector>

#include "bwfdm/FdmStore.h"
#include "bwtex/TexAttributes.h"
#include "bwtex/TexFont.h"
#include "figures/FigureObject.h"
#include "figures/FrameRecord.h"
#include "objectmodel/attributes/CharStyle.h"
#include "objectmodel/attributes/StringSetup.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/services/UnitConversions.h"
#include "text/TextFrameEditor.h"

namespace {

using textcaret::kMoveNone;
// The movement code of the logical directions 0-3 by writing direction
// (rows 0 to 7; the rows 2, 4 and 6 and the rows 3 and 5 are alike).
constexpr int kEditorMovementCodes[8][4] = {
    {7, 8, 10, 9}, {9, 10, 7, 8}, {7, 8, 7, 8}, {8, 7, 8, 7},
    {7, 8, 7, 8},  {8, 7, 8, 7},  {7, 8, 7, 8}, {7, 8, 7, 8},
};
constexpr int kLineSelectionUnit = 2;
constexpr int kSelectionStepMarked = 2;
constexpr int kCharacterSetJapanese = 128;
// Font slots: the Japanese font and the Latin font.
constexpr int kJapaneseFontSlot = 0;
constexpr int kLatinFontSlot = 2;
// CheckFonts turns this number down in whichever slot it comes without a face name. It has the
// same value as kFrameLatinFont below.
constexpr int16_t kRefusedFontNumber = 4;
// Font numbers of faces kept by the editor start here; 3 and 4 are the
// frame's default Japanese and Latin fonts.
constexpr int16_t kFirstListedFont = 5;
constexpr int16_t kFrameJapaneseFont = 3;
constexpr int16_t kFrameLatinFont = 4;
constexpr char16_t kSpace = 0x20;
constexpr char16_t kIdeographicSpace = 0x3000;
constexpr char16_t kFullWidthSpaceCode = 0x8140;
// Clears the low four bits, so a comparison with a range start covers sixteen units: 0xFD2B
// becomes 0xFD20 and belongs to the first range, 0xFD8F becomes 0xFD80 and belongs to the second.
constexpr char16_t kMarkRangeMask = 0xFFF0;
constexpr char16_t kFirstMarkRange = 0xFD20;
constexpr char16_t kSecondMarkRange = 0xFD80;
constexpr char16_t kLastHalfWidthUnit = 0xFF;
constexpr char16_t kFirstHalfWidthKana = 0xFF61;
constexpr char16_t kLastHalfWidthKana = 0xFF9F;
using textstore::kEvenSpacingKind;
using textstore::kSuperscriptKind;
// The composition word of the working record: its writing direction, of
// which 2 and above make one-line frames, and the name flag.
constexpr int kCompositionAt = 36;
constexpr int kFirstOneLineDirection = 2;
constexpr uint16_t kNameFlag = 0x8000;
constexpr int kOpenByUser = 1;
// RunSelectionOperation looks up the value or switch stored under these four command numbers. They
// must agree with the entries of kCommandKinds, which decide the operation that runs.
constexpr int kIndentCommand = 5029;
constexpr int kWidthCommand = 5025;
constexpr int kAlignmentCommand = 5026;
constexpr int kSuperscriptCommand = 5028;
// The selection operations of the text commands.
constexpr int kKindIndents = 4;
constexpr int kKindSize = 5;
constexpr int kKindFontsFromStyle = 6;
constexpr int kKindFrameFonts = 7;
constexpr int kKindShape = 8;
constexpr int kKindDecoration = 9;
constexpr int kKindColour = 10;
constexpr int kKindWidth = 11;
constexpr int kKindAlignment = 12;
constexpr int kKindBaseShift = 13;
constexpr int kKindSuperscript = 14;
constexpr int kKindSpacing = 15;
constexpr int kKindLineSpacing = 16;
constexpr int kKindEvenSpacing = 17;
struct CommandKind {
  int command;
  int kind;
};
// Several commands can share an operation, as 5016, 5018, 5019 and 5020 do. No kind here is 0,
// which leaves 0 free for SelectionCommandKind to say that a command has no selection operation.
constexpr CommandKind kCommandKinds[] = {
    {5015, kKindSize},           {5016, kKindFontsFromStyle}, {5018, kKindFontsFromStyle},
    {5019, kKindFontsFromStyle}, {5020, kKindFontsFromStyle}, {5021, kKindFrameFonts},
    {5022, kKindShape},          {5023, kKindDecoration},     {5024, kKindColour},
    {5025, kKindWidth},          {5026, kKindAlignment},      {5027, kKindBaseShift},
    {5028, kKindSuperscript},    {5029, kKindIndents},        {5030, kKindSpacing},
    {5031, kKindLineSpacing},    {5032, kKindEvenSpacing}};
// These are the commands of kCommandKinds without 5022, 5023, 5024 and 5027, so shape, decoration,
// colour and base shift stay usable while text commands are locked. A new command in the table
// above needs a decision here too.
constexpr int kTextCommandsRefusedWhileLocked[] = {5015, 5016, 5018, 5019, 5020, 5021, 5025,
                                                   5026, 5028, 5029, 5030, 5031, 5032};

bool IsTextFrameFigure(int kind) {
  return kind == static_cast<int>(shared::FigureKind::TextFrame) ||
         kind == static_cast<int>(shared::FigureKind::LargeTextFrame);
}

// The edges belong to the rectangles, so touching counts as overlapping: a right edge at 100 meets
// a left edge at 100. Both rectangles must have left <= right and top <= bottom for the test to
// hold.
bool RectsOverlap(const FDMRECT& a, const FDMRECT& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Half-width here means the units up to 0xFF, the half-width kana and the first mark range. The
// second mark range is left out, so 0xFD25 is half-width and 0xFD85 is not.
bool IsHalfWidthUnit(char16_t c) {
  return c <= kLastHalfWidthUnit || (c >= kFirstHalfWidthKana && c <= kLastHalfWidthKana) ||
         (c & kMarkRangeMask) == kFirstMarkRange;
}

using FaceAnswer = CTextFrameEditor::FaceAnswer;

// The face of font text analysed by the text library.
FaceAnswer AnalyseFace(const std::u16string& name) {
  uint8_t description[kTexFontDescriptionBytes] = {};
  // An empty name gets the same empty answer as a name the library can't analyse, without the
  // library being called. Callers test known before they look at japanese.
  if (name.empty() || !TexAnalyzeText(0, reinterpret_cast<LPCWSTR>(name.c_str()), description)) {
    return {};
  }
  return {true, description[kTexFontCharSetAt] == kCharacterSetJapanese};
}

}  // namespace

// ---- Text and caret ----

std::u16string CTextFrameEditor::OpenTextUnits() {
  // Text starts at position 1 and CharCount() is the position after the last unit, so a count of 1
  // means an empty text. With a count of 6 the result holds the five units of positions 1 to 5,
  // and unit u stands at position u + 1, which RunSearch relies on.
  if (!IsOpen() || CharCount() <= 1) return {};
  std::u16string units(static_cast<size_t>(CharCount() - 1), u'\0');
  ReadChars(1, static_cast<int>(units.size()), units.data());
  return units;
}

// Lines are numbered from 1. The last line answers CharCount(), the place behind the final unit,
// while an earlier line answers the position before the next line's start, so that the caret can't
// slip onto the next line. The result is never below the line's own start.
int CTextFrameEditor::LineLastPosition(int line) {
  const int count = std::max(1, LineCount());
  if (line >= count) return CharCount();
  return std::max<int>(lines_[line].start, PreviousPosition(lines_[line + 1].start));
}

int CTextFrameEditor::InsertText(std::u16string_view text, int lineBreak) {
  if (!IsOpen()) return 0;
  // A macro's insertion goes in at the caret and is an edit step of its
  // own: a selection is not replaced, and the typing run before it ends.
  ClearTextSelection();
  ClearStepKind();
  // The text goes in by pieces of at most kInsertPieceUnits. An empty text runs no pass of the
  // loop, yet the paragraph end below still goes in when lineBreak is 1.
  for (size_t at = 0; at < text.size(); at += kInsertPieceUnits) {
    const std::u16string_view piece = text.substr(at, kInsertPieceUnits);
    CommitUnits(piece.data(), static_cast<int>(piece.size()));
  }
  if (lineBreak == 1) InsertParagraphEnds(1);
  return 1;
}

void CTextFrameEditor::InsertLineBreaks(int count) {
  if (!IsOpen() || count < 1 || count > kMaxStepCount) return;
  // A one-line frame has no room for a second line, so a line break there commits the text and
  // ends the editing instead. The count is checked first: a count out of range leaves the frame
  // open.
  if ((record_[kCompositionAt] & kDirectionMask) >= kFirstOneLineDirection) {
    EndEditing(kEndCommit);
    return;
  }
  ClearTextSelection();
  ClearStepKind();
  InsertParagraphEnds(count);
}

void CTextFrameEditor::InsertTabs(int count) {
  if (!IsOpen() || count < 1 || count > kMaxStepCount) return;
  ClearTextSelection();
  ClearStepKind();
  const std::u16string tabs(static_cast<size_t>(count), kTabUnit);
  CommitUnits(tabs.data(), count);
}

void CTextFrameEditor::DeleteBackward(int count) {
  ClearTextSelection();
  ClearStepKind();
  DeleteBefore(count);
}

void CTextFrameEditor::DeleteForward(int count) {
  ClearTextSelection();
  ClearStepKind();
  DeleteAfter(count);
}

void CTextFrameEditor::ClearText() {
  if (!IsOpen()) return;
  ClearTextSelection();
  if (CharCount() > 1) {
    BeginEditStep();
    DeleteRangeAt(lines_[1].start, CharCount());
    textChanged_ = true;
  }
  SetCaret(1, lines_[1].start);
}

// Turns a logical direction into a movement code by the writing direction. Direction 0 is code 7
// in writing direction 0 but code 9 in writing direction 1. A direction outside 0 to 3 gives
// kMoveNone, which MoveCaretByCode answers with 0 steps.
int CTextFrameEditor::MovementCodeOf(int writingDirection, int direction) {
  if (direction < 0 || direction > 3) return kMoveNone;
  return kEditorMovementCodes[writingDirection & kDirectionMask][direction];
}

// Tells whether the move had an effect. Line and index are both compared, because a move that
// changes the line and keeps the index is a step as well.
bool CTextFrameEditor::StepCaret(int code) {
  const int before = textCaret_.index;
  const int line = textCaret_.line;
  MoveCaret(code);
  return textCaret_.index != before || textCaret_.line != line;
}

int16_t CTextFrameEditor::MoveCaretByCode(int code, int count, int selectionStep) {
  if (!IsOpen() || code == kMoveNone) return 0;
  // The selection follows the caret only if the caller asks for it and MarkRangeStart has set a
  // mark; a step with selectionStep 2 but no mark is a plain move.
  const bool extend = selectionStep == kSelectionStepMarked && markSet_;
  HideCaret();
  int16_t steps = 0;
  // Stops at the first step that leaves the caret where it was, so the result is the number of
  // steps really made: a count of 10 with room for three gives 3. The selection is then brought up
  // to date once, after the loop.
  for (int i = 0; i < count && StepCaret(code); ++i) ++steps;
  if (extend) FollowCaret();
  ShowCaret();
  return steps;
}

int16_t CTextFrameEditor::MoveCaret(int direction, int count, int selectionStep) {
  return MoveCaretByCode(MovementCodeOf(GetWritingDirection(), direction), count, selectionStep);
}

bool CTextFrameEditor::MoveCaretTo(int* line, int* column) {
  if (!IsOpen()) return false;
  const int reached = std::clamp(*line, 1, std::max(1, LineCount()));
  const int last = LineLastPosition(reached);
  int at = lines_[reached].start;
  int steps = 1;
  while (steps < *column && at < last) {
    const int next = NextPosition(at);
    // The first test ends the loop if NextPosition makes no progress; the second keeps a step from
    // going beyond the line's last position.
    if (next <= at || next > last) break;
    at = next;
    ++steps;
  }
  SetCaret(reached, at);
  *line = textCaret_.line;
  *column = steps;
  return true;
}

int CTextFrameEditor::GetCaretLine() const { return IsOpen() ? textCaret_.line : 1; }

// The counterpart of MoveCaretTo: it counts NextPosition steps from the start of the caret's line
// until the caret is reached or passed. Columns are therefore steps and can differ from the
// distance in storage units.
bool CTextFrameEditor::GetCaretColumn(int* column) {
  if (!IsOpen()) return false;
  int at = lines_[textCaret_.line].start;
  int steps = 1;
  while (at < textCaret_.index) {
    const int next = NextPosition(at);
    if (next <= at) break;
    at = next;
    ++steps;
  }
  *column = steps;
  return true;
}

bool CTextFrameEditor::ComputeCaretPosition(int) {
  int column = 1;
  // Behind the last unit there is no character to report, so the call fails and positionValue_
  // keeps its former value. On success the value counts from 0: column 1 gives 0.
  if (!IsOpen() || textCaret_.index >= CharCount() || !GetCaretColumn(&column)) return false;
  positionValue_ = column - 1;
  return true;
}

char16_t CTextFrameEditor::CaretUnit() {
  if (!IsOpen() || textCaret_.index >= CharCount()) return 0;
  return GetChar(textCaret_.index);
}

int CTextFrameEditor::ClassifyCaretCharacter(int* characterClass) {
  const char16_t c = CaretUnit();
  // The caret stands on a group's header where a line starts with it, or
  // inside the group.
  int group = 0;
  if (IsOpen() && textCaret_.index < CharCount()) {
    // A group's kind is in the masked bits of its third unit: with a header at position 12,
    // position 14 is read. Elsewhere EnclosingGroupKind supplies the kind of the group around the
    // caret.
    group = c == textstore::kGroupHeader ? GetChar(textCaret_.index + 2) & textstore::kGroupByteMask
                                         : EnclosingGroupKind(textCaret_.index);
  }
  // The order of the tests matters. The group is asked before the unit itself, so a tab or a space
  // within a superscript group answers 40 and not 9 or 20. Units that match none of the tests fall
  // to 21.
  if (!IsOpen() || textCaret_.index >= CharCount()) {
    *characterClass = 0;
  } else if (group == kSuperscriptKind) {
    *characterClass = 40;
  } else if (group == kEvenSpacingKind) {
    *characterClass = 41;
  } else if (c == kTabUnit) {
    *characterClass = 9;
  } else if (c == kParagraphEndUnit) {
    *characterClass = 10;
  } else if (c == kSpace || c == kIdeographicSpace || c == kFullWidthSpaceCode) {
    *characterClass = 20;
  } else if ((c & kMarkRangeMask) == kFirstMarkRange) {
    *characterClass = 31;
  } else if ((c & kMarkRangeMask) == kSecondMarkRange) {
    *characterClass = 30;
  } else {
    *characterClass = 21;
  }
  return 1;
}

// Boils the class down to 0, 1 or 2: nothing measurable (no character, tab, paragraph end or
// group), half-width, full-width. Class 20 covers three spaces, of which 0x20 alone is half-width.
int CTextFrameEditor::CaretCharacterKind() {
  int characterClass = 0;
  ClassifyCaretCharacter(&characterClass);
  switch (characterClass) {
    case 0:
    case 9:
    case 10:
    case 40:
    case 41:
      return 0;
    case 20:
      return CaretUnit() == kSpace ? 1 : 2;
    default:
      return IsHalfWidthUnit(CaretUnit()) ? 1 : 2;
  }
}

// ---- Selection ----

void CTextFrameEditor::CancelSelection() { ClearTextSelection(); }

// Drops the mark along with the selection, so that a later CompleteRange or SelectFromMark has no
// start to extend from. OpenFrameByNumber needs this, since a mark is a position in the text of
// the frame it was set in.
void CTextFrameEditor::ResetSelection() {
  ClearTextSelection();
  markSet_ = false;
}

// First step of a range: the mark is set here, caret moves with selectionStep 2 extend the
// selection from it, and CompleteRange closes it. A caret behind the last unit is a valid mark.
// The caret is left hidden on success, and CompleteRange shows it again even when no mark is set.
bool CTextFrameEditor::MarkRangeStart() {
  if (!IsOpen() || textCaret_.index > CharCount()) return false;
  ClearTextSelection();
  StartSelection();
  mark_ = textCaret_.index;
  markSet_ = true;
  HideCaret();
  return true;
}

void CTextFrameEditor::CompleteRange() {
  if (markSet_ && IsOpen()) FollowCaret();
  ShowCaret();
}

void CTextFrameEditor::SelectFromMark() {
  if (textSelected_ || !markSet_ || !IsOpen()) return;
  const int caret = textCaret_.index;
  // The caret may stand before the mark, so the ends are put in order: mark 9 and caret 4 select
  // from 4 to 9.
  SelectPositions(std::min(mark_, caret), std::max(mark_, caret));
}

void CTextFrameEditor::SelectLines(int count) {
  if (!IsOpen() || count < 1 || count > kMaxStepCount || textCaret_.index >= CharCount()) return;
  if ((record_[kCompositionAt] & kDirectionMask) >= kFirstOneLineDirection) return;
  selectionUnit_ = kLineSelectionUnit;
  const int line = textCaret_.line;
  const int last = std::min(std::max(1, LineCount()), line + count - 1);
  // SelectPositions takes an end behind the last unit, hence the + 1. On the last line
  // LineLastPosition already answers CharCount(), so the result is capped there.
  const int end = std::min(LineLastPosition(last) + 1, CharCount());
  SelectPositions(lines_[line].start, end);
}

std::u16string CTextFrameEditor::SelectedText() {
  if (!IsOpen() || !textSelected_) return {};
  // Both ends of selectionRange_ are included: a range from 3 to 7 holds five units.
  const int n = selectionRange_.end - selectionRange_.start + 1;
  std::u16string units(static_cast<size_t>(std::max(n, 0)), u'\0');
  if (n > 0) ReadChars(selectionRange_.start, n, units.data());
  return units;
}

// Puts count copies of the selection behind it. The answer is false when the text would grow past
// kMaxTextUnits; with no selection or a count out of range there is nothing to do and the answer
// is true.
bool CTextFrameEditor::RepeatRange(int count) {
  if (!IsOpen() || !textSelected_ || count < 1 || count > kMaxStepCount) return true;
  const int start = selectionRange_.start;
  const int n = selectionRange_.end - start + 1;
  if (n <= 0) return true;
  // Multiplied in 64 bits, so that a large selection times a large count can't overflow before it
  // is compared. The test comes before the edit step, which keeps a refused call free of changes.
  if (CharCount() + static_cast<int64_t>(n) * count > kMaxTextUnits) return false;
  std::vector<char16_t> chars(static_cast<size_t>(n));
  std::vector<uint8_t> attrs(static_cast<size_t>(n) * textstore::kAttributeBytes);
  std::vector<uint8_t> fonts(static_cast<size_t>(n) * textstore::kFontRecordBytes);
  ReadRange(start, n, chars.data(), attrs.data(), fonts.data());
  BeginEditStep();
  const int line = selectionRange_.endLine;
  int at = selectionRange_.end + 1;
  for (int i = 0; i < count; ++i) {
    // Each copy goes in right after the one before, and its line is looked up again because the
    // insertions may have moved the line starts. For a range from 3 to 5 the first copy goes in at
    // 6 and, if three units went in, the second at 9.
    at += InsertAtLine(LineOfPosition(line, at), at, n, chars.data(), attrs.data(), fonts.data(),
                       false);
  }
  textChanged_ = true;
  return true;
}

// ---- Frames of the page ----

bool CTextFrameEditor::OpenFrameByNumber(int index, int endCode) {
  if (!document_) return false;
  const int page = document_->GetCurrentPage();
  // A number that names no text frame leaves the open frame open.
  int kind = 0;
  int size = 0;
  // All checks of the number come before EndEditing. Once the old frame has been closed below, a
  // failure of OpenFrameAt leaves no frame being edited.
  if (!FdmGetFigureInfo(document_->FigureStore(),
                        reinterpret_cast<const FDMPAGESET*>(document_->EditablePageSet()), page,
                        index, &kind, &size) ||
      !IsTextFrameFigure(kind)) {
    return false;
  }
  if (IsOpen() || editing_) EndEditing(endCode);
  BeginEditing();
  if (!OpenFrameAt(page, index, kOpenByUser)) {
    editing_ = false;
    return false;
  }
  ResetSelection();
  SetCaret(1, lines_[1].start);
  ShowCaret();
  // Entry 1 is the style for the open frame (target 2) and starts afresh with each frame opened
  // here; entry 0, used for the other targets, is kept.
  frameStyles_[1] = kDefaultStyle;
  return true;
}

bool CTextFrameEditor::OpenFrameByName(std::u16string_view name, int endCode) {
  const int index = FrameIndexByName(name);
  return index >= 0 && OpenFrameByNumber(index, endCode);
}

int CTextFrameEditor::FrameIndexByName(std::u16string_view name) {
  // An empty name matches nothing, or it would find the first frame stored without a name. If
  // several frames share a name, the lowest figure number wins.
  if (!document_ || name.empty()) return -1;
  HFDM store = document_->FigureStore();
  auto* pageSet = reinterpret_cast<const FDMPAGESET*>(document_->EditablePageSet());
  const int page = document_->GetCurrentPage();
  const int count = FdmGetFigureCount(store, pageSet, page);
  for (int i = 0; i < count; ++i) {
    // The open frame's name is the editor's until it is written back.
    if (IsOpen() && recordPage_ == page && openIndex_ == i) {
      if (FrameNameText() == name) return i;
      continue;
    }
    int kind = 0;
    int size = 0;
    if (!FdmGetFigureInfo(store, pageSet, page, i, &kind, &size) || !IsTextFrameFigure(kind) ||
        size < kRecordBytes) {
      continue;
    }
    std::vector<uint8_t> record(static_cast<size_t>(size));
    uint8_t stored[kNameBytes] = {};
    // The page is selected before each read, because FdmReadFigure is told the figure but not the
    // page. A figure that can't be read or holds no stored name is passed over and the search goes
    // on.
    if (!FdmSelectPage(store, pageSet, page) ||
        FdmReadFigure(store, i, record.data(), size, FDM_PART_WHOLE) <= 0 ||
        !ReadStoredFrameName(record.data(), record.size(), pageSet, stored)) {
      continue;
    }
    std::u16string storedName;
    for (int u = 0; u < kNameBytes / 2; ++u) {
      const char16_t c = shared::ReadU16LE(stored + 2 * u);
      // A zero unit ends the stored name; a name that fills the whole field has none and ends with
      // the loop.
      if (!c) break;
      storedName.push_back(c);
    }
    if (storedName == name) return i;
  }
  return -1;
}

bool CTextFrameEditor::ReopenFrame(const FrameRef& frame) {
  // Frame numbers count within a page and OpenFrameByNumber looks on the current one, so the same
  // number on another page would open a different figure.
  if (frame.index < 0 || !document_ || frame.page != document_->GetCurrentPage()) return false;
  return OpenFrameByNumber(frame.index, kEndCommit);
}

bool CTextFrameEditor::CreateTextFrame(const FDMPOINT& point, int32_t width, int32_t height,
                                       std::u16string_view name, int flag) {
  if (!document_) return false;
  std::vector<uint8_t> record =
      CreateFrameRecord({point.x, point.y, point.x + width, point.y + height}, flag);
  if (record.empty()) return false;
  const int page = document_->GetCurrentPage();
  if (!document_->AppendFigureTo(document_->EditablePageSet(), page, record.data())) return false;
  // The appended figure is the last of the page: with seven figures after the append, its number
  // is 6. The name is set after opening, as SetFrameName works on the open frame.
  const int index =
      FdmGetFigureCount(document_->FigureStore(),
                        reinterpret_cast<const FDMPAGESET*>(document_->EditablePageSet()), page) -
      1;
  if (!OpenFrameByNumber(index, kEndCommit)) return false;
  SetFrameName(name);
  return true;
}

int CTextFrameEditor::CountTextFrames() const {
  if (!document_) return 0;
  HFDM store = document_->FigureStore();
  auto* pageSet = reinterpret_cast<const FDMPAGESET*>(document_->EditablePageSet());
  const int page = document_->GetCurrentPage();
  const int count = FdmGetFigureCount(store, pageSet, page);
  int frames = 0;
  for (int i = 0; i < count; ++i) {
    int kind = 0;
    int size = 0;
    if (FdmGetFigureInfo(store, pageSet, page, i, &kind, &size) && IsTextFrameFigure(kind)) {
      ++frames;
    }
  }
  return frames;
}

bool CTextFrameEditor::MoveToTextFrame(int scope, bool backwards, const FDMRECT& visible) {
  if (!document_ || !IsOpen()) return false;
  HFDM store = document_->FigureStore();
  auto* pageSet = reinterpret_cast<const FDMPAGESET*>(document_->EditablePageSet());
  const int page = document_->GetCurrentPage();
  const int count = FdmGetFigureCount(store, pageSet, page);
  if (count <= 0) return false;
  const int open = openIndex_;
  // Tries every other figure of the page once, going round at the ends, and never the open one,
  // since step stays below count.
  for (int step = 1; step < count; ++step) {
    // Adding count keeps the left side of % from going negative. With five figures and number 1
    // open, two steps back give (1 - 2 + 5) % 5 = 4.
    const int index = backwards ? (open - step + count) % count : (open + step) % count;
    int kind = 0;
    int size = 0;
    // The record must be long enough for the frame's rectangle, four 32-bit numbers or 16 bytes,
    // which is read below.
    if (!FdmGetFigureInfo(store, pageSet, page, index, &kind, &size) || !IsTextFrameFigure(kind) ||
        size <= figures::kTextFrameRectAt + 16) {
      continue;
    }
    // With scope 0 a frame has to touch the visible area; with other scopes the first text frame
    // met is opened without reading its record.
    if (scope == 0) {
      std::vector<uint8_t> record(static_cast<size_t>(size));
      if (!FdmSelectPage(store, pageSet, page) ||
          FdmReadFigure(store, index, record.data(), size, FDM_PART_WHOLE) <= 0) {
        continue;
      }
      const uint8_t* r = record.data() + figures::kTextFrameRectAt;
      const FDMRECT rect{shared::ReadI32LE(r), shared::ReadI32LE(r + 4), shared::ReadI32LE(r + 8),
                         shared::ReadI32LE(r + 12)};
      if (!RectsOverlap(rect, visible)) continue;
    }
    return OpenFrameByNumber(index, kEndCommit);
  }
  return false;
}

void CTextFrameEditor::SetFrameName(std::u16string_view name) {
  if (!IsOpen()) return;
  SetFrameNameText(name.substr(0, kMaxFrameNameUnits));
  textChanged_ = true;
}

std::u16string CTextFrameEditor::GetFrameName() const {
  // The name flag is the top bit of the 16-bit word, which lies in its second byte, so the whole
  // word is read here. The direction tests elsewhere get by with the first byte.
  if (!IsOpen() || !(shared::ReadU16LE(record_.data() + kCompositionAt) & kNameFlag)) return {};
  return FrameNameText();
}

bool CTextFrameEditor::FrameNameExists(std::u16string_view name) {
  return FrameIndexByName(name) >= 0;
}

// ---- Frame styles ----

bool CTextFrameEditor::SetFrameStyle(const StyleValues& values, uint32_t given,
                                     const StyleFonts& fonts, int target) {
  if (target == 2 && !IsOpen()) return false;
  // The changes are made on a copy that is stored at the very end, so a single refused value
  // leaves the style as it was.
  StyleValues next = frameStyles_[target == 2 ? 1 : 0];
  // Bit i of given says that values[i] was supplied; values without their bit are neither checked
  // nor taken over.
  auto has = [given](int i) { return (given & (1u << i)) != 0; };
  // The lower limit of value 4 depends on the size that will hold after the call: the new one if
  // supplied, otherwise the stored one. A size of 120 allows value 4 down to -60. The fonts,
  // values 12 and 14, are checked separately below.
  const int32_t size = has(2) ? values[2] : next[2];
  struct Range {
    int index;
    int32_t min;
    int32_t max;
  };
  const Range ranges[] = {{1, 1, 7},   {2, 10, 2500}, {3, -50, 200}, {4, -(size / 2), 3000},
                          {5, 1, 2},   {6, 1, 2},     {7, 1, 3},     {8, 0, 1},
                          {9, 0, 1},   {10, 0, 1},    {11, 1, 4},    {15, 3, 4},
                          {16, 1, 16}, {17, 0, 999},  {18, 0, 7},    {19, 10, 150},
                          {21, 1, 2},  {22, 0, 359}};
  for (const Range& r : ranges) {
    if (has(r.index) && (values[r.index] < r.min || values[r.index] > r.max)) return false;
  }
  if (target == 2 && has(20) && (values[20] < 1 || values[20] > 3)) return false;
  // Fonts: a face by name or by number, of the right character set (3 for
  // the Latin font stands for the Japanese one and passes unchecked).
  auto fontOk = [this](const std::u16string& name, int32_t number, bool japanese) {
    // A face name has precedence over a number given with it.
    const FaceAnswer face = name.empty() ? FaceOfNumber(number) : AnalyseFace(name);
    return face.known && face.japanese == japanese;
  };
  if (has(12) && !fontOk(fonts.japanese, values[12], true)) return false;
  const bool latinStandsForJapanese = fonts.latin.empty() && values[14] == kFrameJapaneseFont;
  if (has(14) && !latinStandsForJapanese && !fontOk(fonts.latin, values[14], false)) return false;
  for (int i = 1; i < kStyleValueCount; ++i) {
    if (has(i)) next[i] = values[i];
  }
  // A name replaces the number that the loop has just copied. FontNumberOf may add the face to the
  // font list, so it is called after all checks and a refused style adds none.
  if (has(12) && !fonts.japanese.empty()) next[12] = FontNumberOf(fonts.japanese);
  if (has(14) && !fonts.latin.empty()) next[14] = FontNumberOf(fonts.latin);
  next[0] = target;
  frameStyles_[target == 2 ? 1 : 0] = next;
  return true;
}

bool CTextFrameEditor::GetFrameStyle(StyleValues* values, int target) const {
  if (target == 2 && !IsOpen()) return false;
  *values = frameStyles_[target == 2 ? 1 : 0];
  (*values)[0] = target;
  return true;
}

// Kinds 1 to 4 are stored at kind - 1, and kind 5 sets all of them back to 0. The unit matters for
// kinds 1 and 3 alone: with unit 1 the value must lie in 1 to 200, with another unit it isn't
// limited. For kind 4 the lower limit follows from halfSize.
bool CTextFrameEditor::SetParagraphSpacing(int kind, int32_t tenths, int unit, int32_t halfSize) {
  bool ok = false;
  switch (kind) {
    case 1:
    case 3:
      ok = unit != 1 || (tenths > 0 && tenths <= 200);
      break;
    case 2:
      ok = tenths >= -500 && tenths <= 2000;
      break;
    case 4:
      ok = tenths >= -halfSize && tenths <= 3000;
      break;
    case 5:
      paragraphSpacing_.fill(0);
      return IsOpen();
    default:
      return false;
  }
  if (!ok || !IsOpen()) return false;
  paragraphSpacing_[static_cast<size_t>(kind - 1)] = tenths;
  return true;
}

int32_t CTextFrameEditor::GetParagraphSpacing(int kind) const {
  return kind >= 1 && kind <= 5 ? paragraphSpacing_[static_cast<size_t>(kind - 1)] : 0;
}

void CTextFrameEditor::SetWritingDirection(int direction) {
  // Masking the new value as well keeps a number that is too large from spilling into the other
  // flags of the word.
  flagWord_ = (flagWord_ & ~kDirectionMask) | (static_cast<uint32_t>(direction) & kDirectionMask);
}

void CTextFrameEditor::PlaceCaret(int line, int position) {
  // Positions count from 0 here and columns from 1, so position 0 becomes column 1. MoveCaretTo
  // pulls both into the text, and the place it reports back isn't used.
  int column = position + 1;
  MoveCaretTo(&line, &column);
}

// ---- Text commands ----

bool CTextFrameEditor::IsLockableTextCommand(int command) {
  return std::find(std::begin(kTextCommandsRefusedWhileLocked),
                   std::end(kTextCommandsRefusedWhileLocked),
                   command) != std::end(kTextCommandsRefusedWhileLocked);
}

int CTextFrameEditor::SelectionCommandKind(int command) {
  for (const CommandKind& entry : kCommandKinds) {
    if (entry.command == command) return entry.kind;
  }
  return 0;
}

bool CTextFrameEditor::ApplyTextCommand(int command) {
  // A refused command isn't noted in lastCommand_. A command without a selection operation is
  // noted and answered with true, though nothing is applied.
  if ((stateWord_ & kStateTextCommandsLocked) && IsLockableTextCommand(command)) return false;
  lastCommand_ = command;
  const int kind = SelectionCommandKind(command);
  if (kind != 0) ApplyStyleCommand(command, kind);
  return true;
}

void CTextFrameEditor::ApplyStyleCommand(int, int kind) {
  if (!IsOpen()) return;
  HideCaret();
  try {
    // These three kinds go through ApplyCharStyle and never reach RunSelectionOperation from here,
    // which is why its switch has no case for them.
    if (kind == kKindShape || kind == kKindDecoration || kind == kKindBaseShift) {
      ApplyCharStyle();
    } else {
      RunSelectionOperation(kind);
    }
  } catch (...) {
    // A refused command leaves the caret shown as it was.
    ShowCaret();
    throw;
  }
  ShowCaret();
}

int CTextFrameEditor::RunSelectionOperation(int kind) {
  if (!IsOpen()) return 0;
  if (kind == kKindSize || kind == kKindColour || kind == kKindSpacing) {
    // Without a selection these members go to the typing attributes.
    ApplyStyleMembers(false);
    return 1;
  }
  TextRange range;
  if (kind == kKindWidth && SelectedRange(&range)) {
    // Refused before the edit step begins, so that the step of the edit
    // before it stays the one to undo.
    RefuseWidthGrowthPastLimit(range, GetTextCommandValue(kWidthCommand) == 1);
  }
  // SelectionPreamble fills range for the operations below and SelectionEpilogue finishes the
  // work, so a new kind belongs between the two. If there is no selection or the preamble
  // declines, nothing is changed and the answer is 0.
  if (!textSelected_ || !SelectionPreamble(&range, false)) return 0;
  // range.end is the last selected unit, and most operations want the position behind it: a range
  // from 5 to 9 gives 10. SetAlignment is handed the inclusive end, so the two must not be mixed
  // up.
  const int end = range.end + 1;
  const CTextFrameStyle* frameStyle = document_ ? document_->GetChangeTextFrameStyle() : nullptr;
  switch (kind) {
    case kKindIndents:
      SetIndents(range.start, end, GetTextCommandSwitch(kIndentCommand) != 0);
      break;
    case kKindFontsFromStyle:
    case kKindFrameFonts:
      ChangeFontsOfRange(range, kind == kKindFontsFromStyle ? 0 : 1);
      break;
    case kKindWidth:
      ConvertWidthOfRange(range, GetTextCommandValue(kWidthCommand) == 1);
      break;
    case kKindAlignment:
      SetAlignment(range.start, range.end, GetTextCommandValue(kAlignmentCommand));
      break;
    case kKindSuperscript:
      SetAnnotation(range.start, end, GetTextCommandValue(kSuperscriptCommand));
      break;
    case kKindLineSpacing:
      SetLineSpacing(range.start, end);
      break;
    case kKindEvenSpacing:
      // The column width comes from the document's frame style, so without a document or a style
      // the spacing is left alone.
      if (frameStyle) SetEvenSpacing(range.start, end, frameStyle->m_textEvenSpaceColumn);
      break;
    default:
      break;
  }
  textChanged_ = true;
  SelectionEpilogue(true);
  return 1;
}

// A command whose value was never set answers 0, so the width command, for example, widens for a
// stored 1 and for nothing else.
int32_t CTextFrameEditor::GetTextCommandValue(int command) const {
  const auto found = commandValues_.find(command);
  return found == commandValues_.end() ? 0 : found->second;
}

int32_t CTextFrameEditor::GetTextCommandSwitch(int command) const {
  const auto found = commandSwitches_.find(command);
  return found == commandSwitches_.end() ? 0 : found->second;
}

// ---- Fonts ----

int16_t CTextFrameEditor::FontNumberOf(std::u16string_view name) {
  auto found = std::find(fontList_.begin(), fontList_.end(), name);
  // New faces go to the end, so the numbers already handed out keep their meaning. The number is
  // the place in the list plus 5: the third face is number 7.
  if (found == fontList_.end()) found = fontList_.insert(fontList_.end(), std::u16string(name));
  return static_cast<int16_t>(kFirstListedFont + (found - fontList_.begin()));
}

CTextFrameEditor::FaceAnswer CTextFrameEditor::FaceOfNumber(int32_t number) const {
  if (number == kFrameJapaneseFont) return {true, true};
  if (number == kFrameLatinFont) return {true, false};
  const int32_t listed = number - kFirstListedFont;
  // Numbers below 5 other than 3 and 4, and numbers beyond the list, get the empty answer. The
  // negative case is tested first because the cast to size_t would turn it into a huge index.
  if (listed < 0 || static_cast<size_t>(listed) >= fontList_.size()) return {};
  return AnalyseFace(fontList_[static_cast<size_t>(listed)]);
}

// Checks the choices without changing anything; ApplyFonts makes no such checks of its own. A
// named face must be known in every slot, but only slots 0 and 2 ask for a character set.
bool CTextFrameEditor::CheckFonts(const std::array<FontChoice, 4>& fonts) const {
  for (size_t slot = 0; slot < fonts.size(); ++slot) {
    const FontChoice& f = fonts[slot];
    if (!f.given) continue;
    if (f.name.empty()) {
      if (f.number == kRefusedFontNumber) return false;
      continue;
    }
    const FaceAnswer face = AnalyseFace(f.name);
    if (!face.known) return false;
    if (slot == kJapaneseFontSlot && !face.japanese) return false;
    if (slot == kLatinFontSlot && face.japanese) return false;
  }
  return true;
}

bool CTextFrameEditor::ApplyFonts(const std::array<FontChoice, 4>& fonts) {
  if (!IsOpen()) return false;
  for (size_t slot = 0; slot < fonts.size(); ++slot) {
    const FontChoice& f = fonts[slot];
    if (!f.given) continue;
    // An unnamed choice stores its number as it is; a named one gets its number from the font
    // list. Slots not given keep their font.
    fonts_[slot] = f.name.empty() ? f.number : FontNumberOf(f.name);
  }
  return true;
}

bool CTextFrameEditor::GetFonts(int16_t* font, int* slot) {
  if (!IsOpen() || textCaret_.index >= CharCount()) return false;
  const bool latin = IsHalfWidthUnit(CaretUnit());
  *slot = latin ? kLatinFontSlot : kJapaneseFontSlot;
  const int16_t chosen = fonts_[static_cast<size_t>(*slot)];
  *font = chosen != 0 ? chosen : (latin ? kFrameLatinFont : kFrameJapaneseFont);
  return true;
}

std::vector<int16_t> CTextFrameEditor::GetFontList() const {
  std::vector<int16_t> numbers;
  for (size_t i = 0; i < fontList_.size(); ++i) {
    numbers.push_back(static_cast<int16_t>(kFirstListedFont + i));
  }
  return numbers;
}

// ---- Search and replace ----

int16_t CTextFrameEditor::RunSearch(const SearchOptions& options, const std::u16string* replacement,
                                    bool all) {
  // The found bit is cleared first, so every early return below leaves the state at not found.
  searchState_ &= static_cast<uint16_t>(~kSearchFound);
  if (!IsOpen() || lastSearchText_.empty() || lastSearchText_.size() > kSearchTextLimit) {
    return kSearchFailed;
  }
  // Unit u of the text is position u + 1 of the storage.
  std::u16string units = OpenTextUnits();
  // Turns the caret's position into an index of units: position 1 is unit 0.
  const size_t caret = static_cast<size_t>(std::max(textCaret_.index - 1, 0));
  const bool forward = options.direction == 1;
  // A repeated search has continueSwitch set and so goes on from the caret, even if the first
  // search covered the whole text.
  const bool whole = options.scope == 2 && options.continueSwitch == 0;
  size_t at = std::u16string::npos;
  if (forward) {
    at = units.find(lastSearchText_, whole ? 0 : caret);
  } else if (caret > 0 || whole) {
    // rfind looks for matches that start at from or earlier. With the caret at unit 8 a match must
    // start at unit 7 or before, and with the caret at unit 0 a search that isn't over the whole
    // text finds nothing.
    const size_t from = whole ? units.size() : caret - 1;
    at = units.rfind(lastSearchText_, from);
  }
  if (at == std::u16string::npos) return kSearchNotFound;
  size_t length = lastSearchText_.size();
  if (replacement) {
    ClearTextSelection();
    // Begun once before the loop, so that all replacements of a call belong to one edit step.
    BeginEditStep();
  }
  do {
    if (replacement) {
      // The replacement takes the attributes and font of the first
      // character it replaces.
      const int pos = static_cast<int>(at) + 1;
      uint8_t attributes[textstore::kAttributeBytes];
      uint8_t font[textstore::kFontRecordBytes];
      // Read before the deletion, after which the replaced character's attributes and font would
      // be gone. The units themselves aren't needed, hence the null.
      ReadRange(pos, 1, nullptr, attributes, font);
      DeleteRangeAt(pos, pos + static_cast<int>(length));
      const int n = static_cast<int>(replacement->size());
      std::vector<uint8_t> attrs;
      std::vector<uint8_t> fonts;
      // The storage wants a set of attributes and a font record for each unit inserted, so the
      // first character's are repeated n times. An empty replacement inserts nothing and leaves a
      // plain deletion.
      for (int i = 0; i < n; ++i) {
        attrs.insert(attrs.end(), std::begin(attributes), std::end(attributes));
        fonts.insert(fonts.end(), std::begin(font), std::end(font));
      }
      if (n > 0) {
        InsertAtLine(LineOfPosition(textCaret_.line, pos), pos, n, replacement->data(),
                     attrs.data(), fonts.data(), false);
      }
      // The copy of the text is changed in step with the storage; otherwise unit u would no longer
      // be position u + 1 for the matches that follow.
      units.replace(at, length, *replacement);
      length = replacement->size();
      textChanged_ = true;
    }
    if (!all || !replacement) break;
    // The search goes on behind the replacement, so replacing "a" by "aa" comes to an end. Further
    // matches are looked for towards the end of the text, whichever direction the first was found
    // in.
    const size_t next = units.find(lastSearchText_, at + length);
    if (next == std::u16string::npos) break;
    at = next;
    length = lastSearchText_.size();
  } while (true);
  // The selection covers the last match, or what replaced it: length was set to the replacement's
  // size above. The answer is 1 however many were replaced.
  const int start = static_cast<int>(at) + 1;
  const int end = start + static_cast<int>(length);
  SelectPositions(start, end);
  // The caret is put at the start of the match, so that the next backward search, which begins one
  // unit before the caret, finds an earlier one and not this one again.
  if (!forward) SetCaret(textCaret_.line, start);
  searchState_ |= kSearchFound;
  return 1;
}

int16_t CTextFrameEditor::Find(std::u16string_view text, const SearchOptions& options) {
  // One unit more than the limit is kept on purpose: RunSearch can then tell that the text was too
  // long and fail, instead of searching for a shortened one.
  lastSearchText_ = std::u16string(text.substr(0, kSearchTextLimit + 1));
  lastOptions_ = options;
  searched_ = true;
  replaced_ = false;
  // The switches go to the string setup as its matching rules, and to the
  // search-state word.
  if (CStringSetup* setup = document_ ? document_->GetStringSetup() : nullptr) {
    // The switches are inverted: 0 turns the strict rule on. The same holds for the state bits
    // below.
    setup->m_rules[CStringSetup::kMatchCase] = options.matchCase == 0;
    setup->m_rules[CStringSetup::kMatchByteCode] = options.matchWidth == 0;
    setup->m_rules[CStringSetup::kMatchKana] = options.matchKana == 0;
    setup->m_useQira = options.fuzzy == 1;
  }
  // Only the found bit is carried over; the other bits are built anew from the options.
  uint16_t state = searchState_ & kSearchFound;
  if (options.direction == 1) state |= kSearchForwardBit;
  if (options.scope == 2) state |= kSearchWholeBit;
  if (options.fuzzy == 0) state |= kSearchPlainBit;
  if (options.matchCase == 0) state |= kSearchMatchCaseBit;
  if (options.matchWidth == 0) state |= kSearchMatchWidthBit;
  if (options.matchKana == 0) state |= kSearchMatchKanaBit;
  searchState_ = state;
  return RunSearch(options, nullptr, false);
}

int16_t CTextFrameEditor::Replace(std::u16string_view text, std::u16string_view replacement,
                                  const SearchOptions& options, bool all) {
  // This call is for storing the options, the matching rules and the state. With its empty text
  // the search in it fails before the caret or selection is touched. The texts and replaced_ must
  // be set afterwards, because Find overwrites lastSearchText_ and clears replaced_.
  Find(std::u16string_view{}, options);
  lastSearchText_ = std::u16string(text.substr(0, kSearchTextLimit + 1));
  lastReplaceText_ = std::u16string(replacement);
  replaced_ = true;
  return RunSearch(options, &lastReplaceText_, all);
}

int16_t CTextFrameEditor::FindAgain(int direction) {
  // Replace sets searched_ too, through Find, so its text can be searched for again here. The
  // direction given replaces the stored one and is also what a later ReplaceAgain uses.
  if (!searched_) return kSearchFailed;
  lastOptions_.direction = direction;
  lastOptions_.continueSwitch = 1;
  return RunSearch(lastOptions_, nullptr, false);
}

int16_t CTextFrameEditor::ReplaceAgain() {
  // A Find since the last Replace has cleared replaced_, so its text isn't replaced by an old
  // replacement. FindAgain doesn't clear it, so matches can be skipped between replacements. One
  // match is replaced per call, searching on from the caret.
  if (!replaced_) return kSearchFailed;
  lastOptions_.continueSwitch = 1;
  return RunSearch(lastOptions_, &lastReplaceText_, false);
}
