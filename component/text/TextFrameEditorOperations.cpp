// The text-frame editor's operations that the numbered macro commands call:
// text and caret, selection, frames of the page, frame styles, text
// commands, fonts, and search and replace. See the header for the least
// form they take until the text engine lays out text.
#include <algorithm>

#include "objectmodel/attributes/CharStyle.h"
#include "figures/FigureObject.h"
#include "figures/FrameRecord.h"
#include "objectmodel/attributes/StringSetup.h"
#include "text/TextFrameEditor.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "shell/services/UnitConversions.h"
#include "bwfdm/FdmStore.h"
#include "bwtex/TexAttributes.h"
#include "bwtex/TexFont.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

namespace {

// Movement codes.
constexpr int kMoveNone = 0;
constexpr int kMoveTextStart = 1;
constexpr int kMoveTextEnd = 2;
constexpr int kMoveLineStart = 5;
constexpr int kMoveLineEnd = 6;
constexpr int kMoveBack = 7;
constexpr int kMoveForward = 8;
constexpr int kMoveUp = 9;
constexpr int kMoveDown = 10;
constexpr int kMoveWordBack = 13;
constexpr int kMoveWordForward = 14;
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
constexpr int16_t kRefusedFontNumber = 4;
// Font numbers of faces kept by the editor start here; 3 and 4 are the
// frame's default Japanese and Latin fonts.
constexpr int16_t kFirstListedFont = 5;
constexpr int16_t kFrameJapaneseFont = 3;
constexpr int16_t kFrameLatinFont = 4;
constexpr char16_t kSpace = 0x20;
constexpr char16_t kIdeographicSpace = 0x3000;
constexpr char16_t kFullWidthSpaceCode = 0x8140;
constexpr char16_t kMarkRangeMask = 0xFFF0;
constexpr char16_t kFirstMarkRange = 0xFD20;
constexpr char16_t kSecondMarkRange = 0xFD80;
constexpr char16_t kLastHalfWidthUnit = 0xFF;
constexpr char16_t kFirstHalfWidthKana = 0xFF61;
constexpr char16_t kLastHalfWidthKana = 0xFF9F;
constexpr int kIndentCommand = 5029;
constexpr int kEvenSpaceCommand = 5032;
constexpr int kTextCommandsRefusedWhileLocked[] = {5015, 5016, 5018, 5019, 5020, 5021, 5025,
                                                   5026, 5028, 5029, 5030, 5031, 5032};

bool IsTextFrameFigure(int kind) {
  return kind == static_cast<int>(shared::FigureKind::TextFrame) ||
         kind == static_cast<int>(shared::FigureKind::LargeTextFrame);
}

bool RectsOverlap(const FDMRECT& a, const FDMRECT& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool IsHalfWidthUnit(char16_t c) {
  return c <= kLastHalfWidthUnit || (c >= kFirstHalfWidthKana && c <= kLastHalfWidthKana) ||
         (c & kMarkRangeMask) == kFirstMarkRange;
}

using FaceAnswer = CTextFrameEditor::FaceAnswer;

// The face of font text analysed by the text library.
FaceAnswer AnalyseFace(const std::u16string& name) {
  uint8_t description[kTexFontDescriptionBytes] = {};
  if (name.empty() || !TexAnalyzeText(0, reinterpret_cast<LPCWSTR>(name.c_str()), description)) {
    return {};
  }
  return {true, description[kTexFontCharSetAt] == kCharacterSetJapanese};
}

}  // namespace

// ---- Text and caret ----

size_t CTextFrameEditor::LineStart(size_t at) const {
  const size_t end = editedText_.rfind(kParagraphEndUnit, at == 0 ? 0 : at - 1);
  if (at == 0 || end == std::u16string::npos) return 0;
  return end + 1;
}

size_t CTextFrameEditor::LineEnd(size_t at) const {
  const size_t end = editedText_.find(kParagraphEndUnit, at);
  return end == std::u16string::npos ? editedText_.size() : end;
}

bool CTextFrameEditor::InsertUnits(std::u16string_view units) {
  if (!editing_) return false;
  // An edit ends the selection: its places no longer hold.
  CancelSelection();
  editedText_.insert(caret_, units);
  caret_ += units.size();
  return true;
}

int CTextFrameEditor::InsertText(std::u16string_view text, int lineBreak) {
  for (size_t at = 0; at < text.size(); at += kInsertPieceUnits) {
    InsertUnits(text.substr(at, kInsertPieceUnits));
  }
  if (lineBreak == 1) InsertUnits(std::u16string_view(&kParagraphEndUnit, 1));
  return 1;
}

void CTextFrameEditor::InsertLineBreaks(int count) {
  if (count < 1 || count > kMaxStepCount) return;
  if (singleLine_) {
    EndEditing(kEndCommit);
    return;
  }
  InsertUnits(std::u16string(static_cast<size_t>(count), kParagraphEndUnit));
}

void CTextFrameEditor::InsertTabs(int count) {
  if (count < 1 || count > kMaxStepCount) return;
  InsertUnits(std::u16string(static_cast<size_t>(count), kTabUnit));
}

void CTextFrameEditor::DeleteBackward(int count) {
  const size_t n = std::min(caret_, static_cast<size_t>(std::max(count, 0)));
  CancelSelection();
  HideTextCaret();
  editedText_.erase(caret_ - n, n);
  caret_ -= n;
  ShowTextCaret();
}

void CTextFrameEditor::DeleteForward(int count) {
  CancelSelection();
  HideTextCaret();
  editedText_.erase(caret_, static_cast<size_t>(std::max(count, 0)));
  ShowTextCaret();
}

void CTextFrameEditor::ClearText() {
  editedText_.clear();
  caret_ = 0;
  CancelSelection();
}

int CTextFrameEditor::MovementCodeOf(int writingDirection, int direction) {
  if (direction < 0 || direction > 3) return kMoveNone;
  return kEditorMovementCodes[writingDirection & kDirectionMask][direction];
}

bool CTextFrameEditor::StepCaret(int code) {
  const size_t before = caret_;
  const size_t size = editedText_.size();
  switch (code) {
    case kMoveTextStart:
      caret_ = 0;
      break;
    case kMoveTextEnd:
      caret_ = size;
      break;
    case kMoveLineStart:
      caret_ = LineStart(caret_);
      break;
    case kMoveLineEnd:
      caret_ = LineEnd(caret_);
      break;
    case kMoveBack:
    case kMoveWordBack:
      if (caret_ > 0) --caret_;
      break;
    case kMoveForward:
    case kMoveWordForward:
      if (caret_ < size) ++caret_;
      break;
    case kMoveUp: {
      const size_t start = LineStart(caret_);
      if (start == 0) break;
      const size_t column = caret_ - start;
      const size_t previous = LineStart(start - 1);
      caret_ = std::min(previous + column, start - 1);
      break;
    }
    case kMoveDown: {
      const size_t start = LineStart(caret_);
      const size_t end = LineEnd(caret_);
      if (end >= size) break;
      caret_ = std::min(end + 1 + (caret_ - start), LineEnd(end + 1));
      break;
    }
    default:
      break;
  }
  return caret_ != before;
}

void CTextFrameEditor::AfterCaretMove(int selectionStep) {
  if (selectionStep == kSelectionStepMarked && markSet_) {
    selectionStart_ = std::min(mark_, caret_);
    selectionEnd_ = std::max(mark_, caret_);
    HideTextCaret();
    return;
  }
  ShowTextCaret();
}

int16_t CTextFrameEditor::MoveCaretByCode(int code, int count, int selectionStep) {
  int16_t steps = 0;
  for (int i = 0; i < count && StepCaret(code); ++i) ++steps;
  AfterCaretMove(selectionStep);
  return steps;
}

int16_t CTextFrameEditor::MoveCaret(int direction, int count, int selectionStep) {
  return MoveCaretByCode(MovementCodeOf(GetWritingDirection(), direction), count, selectionStep);
}

bool CTextFrameEditor::MoveCaretTo(int* line, int* column) {
  if (!editing_) return false;
  size_t start = 0;
  int reached = 1;
  while (reached < *line) {
    const size_t end = LineEnd(start);
    if (end >= editedText_.size()) break;
    start = end + 1;
    ++reached;
  }
  const size_t end = LineEnd(start);
  caret_ = std::min(start + static_cast<size_t>(std::max(*column, 1) - 1), end);
  *line = reached;
  *column = static_cast<int>(caret_ - start) + 1;
  return true;
}

int CTextFrameEditor::GetCaretLine() const {
  const size_t end = std::min(caret_, editedText_.size());
  return 1 + static_cast<int>(std::count(editedText_.begin(),
                                         editedText_.begin() + static_cast<ptrdiff_t>(end),
                                         kParagraphEndUnit));
}

bool CTextFrameEditor::GetCaretColumn(int* column) const {
  if (caret_ > editedText_.size()) return false;
  *column = static_cast<int>(caret_ - LineStart(caret_)) + 1;
  return true;
}

bool CTextFrameEditor::ComputeCaretPosition(int) {
  if (caret_ >= editedText_.size()) return false;
  positionValue_ = static_cast<int>(caret_ - LineStart(caret_));
  return true;
}

char16_t CTextFrameEditor::CaretUnit() const {
  return caret_ < editedText_.size() ? editedText_[caret_] : char16_t{0};
}

int CTextFrameEditor::ClassifyCaretCharacter(int* characterClass) const {
  const char16_t c = CaretUnit();
  if (caret_ >= editedText_.size()) {
    *characterClass = 0;
  } else if (c == kControlSequenceUnit && caret_ + 1 < editedText_.size() &&
             (editedText_[caret_ + 1] == kSuperscriptSequenceType ||
              editedText_[caret_ + 1] == kEvenSpacingSequenceType)) {
    *characterClass = editedText_[caret_ + 1] == kSuperscriptSequenceType ? 40 : 41;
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

int CTextFrameEditor::CaretCharacterKind() const {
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
      return 1;
    default:
      return IsHalfWidthUnit(CaretUnit()) ? 1 : 2;
  }
}

// ---- Selection ----

void CTextFrameEditor::CancelSelection() {
  stateWord_ &= ~kStateSelected;
  selectionStart_ = selectionEnd_ = 0;
}

void CTextFrameEditor::ResetSelection() {
  CancelSelection();
  markSet_ = false;
}

bool CTextFrameEditor::MarkRangeStart() {
  if (!editing_ || caret_ > editedText_.size()) return false;
  mark_ = caret_;
  markSet_ = true;
  HideTextCaret();
  return true;
}

void CTextFrameEditor::CompleteRange() {
  if (markSet_) {
    selectionStart_ = std::min(mark_, caret_);
    selectionEnd_ = std::max(mark_, caret_);
  }
  stateWord_ |= kStateSelected;
  ShowTextCaret();
}

void CTextFrameEditor::SelectFromMark() {
  if ((stateWord_ & kStateSelected) || !markSet_) return;
  CompleteRange();
}

void CTextFrameEditor::SelectLines(int count) {
  if (count < 1 || count > kMaxStepCount || singleLine_ || caret_ >= editedText_.size()) return;
  selectionUnit_ = kLineSelectionUnit;
  size_t end = LineStart(caret_);
  selectionStart_ = end;
  for (int i = 0; i < count && end < editedText_.size(); ++i) {
    end = std::min(LineEnd(end) + 1, editedText_.size());
  }
  selectionEnd_ = end;
  stateWord_ |= kStateSelected;
}

std::u16string_view CTextFrameEditor::SelectedText() const {
  if (!(stateWord_ & kStateSelected)) return {};
  return std::u16string_view(editedText_).substr(selectionStart_, selectionEnd_ - selectionStart_);
}

bool CTextFrameEditor::RepeatRange(int count) {
  if (count < 1 || count > kMaxStepCount) return true;
  const std::u16string range(SelectedText());
  if (editedText_.size() + range.size() * static_cast<size_t>(count) > kMaxFrameCharacters) {
    return false;
  }
  std::u16string repeated;
  for (int i = 0; i < count; ++i) repeated += range;
  editedText_.insert(selectionEnd_, repeated);
  return true;
}

// ---- Frames of the page ----

bool CTextFrameEditor::OpenFrameByNumber(int index, int endCode) {
  if (!document_) return false;
  if (editing_) EndEditing(endCode);
  const int page = document_->GetCurrentPage();
  BeginEditing();
  if (!LoadFrame(page, index)) {
    editing_ = false;
    return false;
  }
  PrepareFrame();
  editedText_.clear();
  caret_ = 0;
  ResetSelection();
  frameStyles_[1] = kDefaultStyle;
  return true;
}

bool CTextFrameEditor::OpenFrameByName(std::u16string_view name, int endCode) {
  if (!document_) return false;
  const int page = document_->GetCurrentPage();
  for (const auto& [frame, frameName] : frameNames_) {
    if (frame.page == page && frameName == name) return OpenFrameByNumber(frame.index, endCode);
  }
  return false;
}

bool CTextFrameEditor::ReopenFrame(const FrameRef& frame) {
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
  if (!document_ || !editing_) return false;
  HFDM store = document_->FigureStore();
  auto* pageSet = reinterpret_cast<const FDMPAGESET*>(document_->EditablePageSet());
  const int page = document_->GetCurrentPage();
  const int count = FdmGetFigureCount(store, pageSet, page);
  if (count <= 0) return false;
  const int open = frameIndex_;
  for (int step = 1; step < count; ++step) {
    const int index = backwards ? (open - step + count) % count : (open + step) % count;
    int kind = 0;
    int size = 0;
    if (!FdmGetFigureInfo(store, pageSet, page, index, &kind, &size) || !IsTextFrameFigure(kind) ||
        size <= figures::kTextFrameRectAt + 16) {
      continue;
    }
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
  const FrameRef open = GetOpenFrame();
  std::erase_if(frameNames_, [&](const auto& entry) { return entry.first == open; });
  if (name.empty() || open.index < 0) return;
  frameNames_.emplace_back(open, std::u16string(name.substr(0, kMaxFrameNameUnits)));
}

std::u16string CTextFrameEditor::GetFrameName() const {
  const FrameRef open = GetOpenFrame();
  for (const auto& [frame, name] : frameNames_) {
    if (frame == open) return name;
  }
  return {};
}

bool CTextFrameEditor::FrameNameExists(std::u16string_view name) const {
  const int page = document_ ? document_->GetCurrentPage() : 0;
  return std::any_of(frameNames_.begin(), frameNames_.end(), [&](const auto& entry) {
    return entry.first.page == page && entry.second == name;
  });
}

// ---- Frame styles ----

bool CTextFrameEditor::SetFrameStyle(const StyleValues& values, uint32_t given,
                                     const StyleFonts& fonts, int target) {
  if (target == 2 && !IsValid()) return false;
  StyleValues next = frameStyles_[target == 2 ? 1 : 0];
  auto has = [given](int i) { return (given & (1u << i)) != 0; };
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
    const FaceAnswer face = name.empty() ? FaceOfNumber(number) : AnalyseFace(name);
    return face.known && face.japanese == japanese;
  };
  if (has(12) && !fontOk(fonts.japanese, values[12], true)) return false;
  const bool latinStandsForJapanese = fonts.latin.empty() && values[14] == kFrameJapaneseFont;
  if (has(14) && !latinStandsForJapanese && !fontOk(fonts.latin, values[14], false)) return false;
  for (int i = 1; i < kStyleValueCount; ++i) {
    if (has(i)) next[i] = values[i];
  }
  if (has(12) && !fonts.japanese.empty()) next[12] = FontNumberOf(fonts.japanese);
  if (has(14) && !fonts.latin.empty()) next[14] = FontNumberOf(fonts.latin);
  next[0] = target;
  frameStyles_[target == 2 ? 1 : 0] = next;
  return true;
}

bool CTextFrameEditor::GetFrameStyle(StyleValues* values, int target) const {
  if (target == 2 && !IsValid()) return false;
  *values = frameStyles_[target == 2 ? 1 : 0];
  (*values)[0] = target;
  return true;
}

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
      return IsValid();
    default:
      return false;
  }
  if (!ok || !IsValid()) return false;
  paragraphSpacing_[static_cast<size_t>(kind - 1)] = tenths;
  return true;
}

int32_t CTextFrameEditor::GetParagraphSpacing(int kind) const {
  return kind >= 1 && kind <= 5 ? paragraphSpacing_[static_cast<size_t>(kind - 1)] : 0;
}

void CTextFrameEditor::SetWritingDirection(int direction) {
  flagWord_ = (flagWord_ & ~kDirectionMask) | (static_cast<uint32_t>(direction) & kDirectionMask);
}

void CTextFrameEditor::PlaceCaret(int line, int position) {
  int column = position + 1;
  MoveCaretTo(&line, &column);
}

// ---- Text commands ----

bool CTextFrameEditor::IsLockableTextCommand(int command) {
  return std::find(std::begin(kTextCommandsRefusedWhileLocked),
                   std::end(kTextCommandsRefusedWhileLocked),
                   command) != std::end(kTextCommandsRefusedWhileLocked);
}

bool CTextFrameEditor::ApplyTextCommand(int command) {
  if ((stateWord_ & kStateTextCommandsLocked) && IsLockableTextCommand(command)) return false;
  lastCommand_ = command;
  CaretAttributes& a = caretAttributes_;
  if (const CCharStyle* s = document_ ? document_->GetChangeCharStyle() : nullptr) {
    auto take = [s](CCharStyle::Attribute attribute, auto& field, auto value) {
      if (!s->IsUnset(attribute)) field = static_cast<std::decay_t<decltype(field)>>(value);
    };
    if (!s->IsUnset(CCharStyle::kCharSize)) a.charSize = TenthPointToInternal(s->m_charSize);
    take(CCharStyle::kCharColor, a.charColor, s->m_charColor);
    take(CCharStyle::kHScaling, a.shape[0], s->m_hScaling);
    take(CCharStyle::kVScaling, a.shape[1], s->m_vScaling);
    take(CCharStyle::kRotation, a.shape[2], s->m_rotateAngle);
    take(CCharStyle::kItalic, a.shape[3], s->m_italic);
    take(CCharStyle::kBold, a.shape[4], s->m_bold);
    take(CCharStyle::kOutline, a.shape[5], s->m_openFace);
    take(CCharStyle::kReverse, a.shape[6], s->m_reverse);
    take(CCharStyle::kUnderline, a.decoration[0], s->m_underLine);
    take(CCharStyle::kStrikeThrough, a.decoration[1], s->m_strikeThrough);
    take(CCharStyle::kOverline, a.decoration[2], s->m_upperLine);
    take(CCharStyle::kPattern, a.decoration[3], s->m_pattern);
    take(CCharStyle::kCharBorder, a.decoration[4], s->m_charBorder);
    take(CCharStyle::kDecoColor, a.decoration[5], s->m_decoColor);
    take(CCharStyle::kBaseShift, a.baseShift, s->m_baseShift);
    take(CCharStyle::kCharSpacing, a.charSpacing, s->m_charSpacing);
  }
  if (const CTextFrameStyle* f = document_ ? document_->GetChangeTextFrameStyle() : nullptr) {
    if (command == kIndentCommand && GetTextCommandSwitch(command) == 0) {
      a.indents = f->m_absIndentPosition;
    }
    if (command == kEvenSpaceCommand && GetTextCommandSwitch(command) == 0) {
      a.evenSpaceColumn = f->m_textEvenSpaceColumn;
    }
  }
  return true;
}

int32_t CTextFrameEditor::GetTextCommandValue(int command) const {
  const auto found = commandValues_.find(command);
  return found == commandValues_.end() ? 0 : found->second;
}

int32_t CTextFrameEditor::GetTextCommandSwitch(int command) const {
  const auto found = commandSwitches_.find(command);
  return found == commandSwitches_.end() ? 0 : found->second;
}

bool CTextFrameEditor::GetCaretAttributes(CaretAttributes* out) const {
  if (!editing_ || caret_ >= editedText_.size()) return false;
  *out = caretAttributes_;
  // A size applied to the text wins over the frame's own.
  if (out->charSize == 0) {
    out->charSize =
        measures_.valid ? measures_.charSize : TenthPointToInternal(kDefaultCharSizeTenths);
  }
  return true;
}

// ---- Fonts ----

int16_t CTextFrameEditor::FontNumberOf(std::u16string_view name) {
  auto found = std::find(fontList_.begin(), fontList_.end(), name);
  if (found == fontList_.end()) found = fontList_.insert(fontList_.end(), std::u16string(name));
  return static_cast<int16_t>(kFirstListedFont + (found - fontList_.begin()));
}

CTextFrameEditor::FaceAnswer CTextFrameEditor::FaceOfNumber(int32_t number) const {
  if (number == kFrameJapaneseFont) return {true, true};
  if (number == kFrameLatinFont) return {true, false};
  const int32_t listed = number - kFirstListedFont;
  if (listed < 0 || static_cast<size_t>(listed) >= fontList_.size()) return {};
  return AnalyseFace(fontList_[static_cast<size_t>(listed)]);
}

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
  if (!IsValid() && !editing_) return false;
  for (size_t slot = 0; slot < fonts.size(); ++slot) {
    const FontChoice& f = fonts[slot];
    if (!f.given) continue;
    fonts_[slot] = f.name.empty() ? f.number : FontNumberOf(f.name);
  }
  return true;
}

bool CTextFrameEditor::GetFonts(int16_t* font, int* slot) const {
  if (!editing_ || caret_ >= editedText_.size()) return false;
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
  searchState_ &= static_cast<uint16_t>(~kSearchFound);
  if (!editing_ || lastSearchText_.empty() || lastSearchText_.size() > kSearchTextLimit) {
    return kSearchFailed;
  }
  const bool forward = options.direction == 1;
  const bool whole = options.scope == 2 && options.continueSwitch == 0;
  size_t at = std::u16string::npos;
  if (forward) {
    at = editedText_.find(lastSearchText_, whole ? 0 : caret_);
  } else if (caret_ > 0 || whole) {
    const size_t from = whole ? editedText_.size() : caret_ - 1;
    at = editedText_.rfind(lastSearchText_, from);
  }
  if (at == std::u16string::npos) return kSearchNotFound;
  size_t length = lastSearchText_.size();
  do {
    if (replacement) {
      editedText_.replace(at, length, *replacement);
      length = replacement->size();
    }
    selectionStart_ = at;
    selectionEnd_ = at + length;
    caret_ = forward ? selectionEnd_ : at;
    if (!all || !replacement) break;
    at = editedText_.find(lastSearchText_, selectionEnd_);
    length = lastSearchText_.size();
  } while (at != std::u16string::npos);
  stateWord_ |= kStateSelected;
  searchState_ |= kSearchFound;
  return 1;
}

int16_t CTextFrameEditor::Find(std::u16string_view text, const SearchOptions& options) {
  lastSearchText_ = std::u16string(text.substr(0, kSearchTextLimit + 1));
  lastOptions_ = options;
  searched_ = true;
  replaced_ = false;
  // The switches go to the string setup as its matching rules, and to the
  // search-state word.
  if (CStringSetup* setup = document_ ? document_->GetStringSetup() : nullptr) {
    setup->m_rules[CStringSetup::kMatchCase] = options.matchCase == 0;
    setup->m_rules[CStringSetup::kMatchByteCode] = options.matchWidth == 0;
    setup->m_rules[CStringSetup::kMatchKana] = options.matchKana == 0;
    setup->m_useQira = options.fuzzy == 1;
  }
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
  Find(std::u16string_view{}, options);
  lastSearchText_ = std::u16string(text.substr(0, kSearchTextLimit + 1));
  lastReplaceText_ = std::u16string(replacement);
  replaced_ = true;
  return RunSearch(options, &lastReplaceText_, all);
}

int16_t CTextFrameEditor::FindAgain(int direction) {
  if (!searched_) return kSearchFailed;
  lastOptions_.direction = direction;
  lastOptions_.continueSwitch = 1;
  return RunSearch(lastOptions_, nullptr, false);
}

int16_t CTextFrameEditor::ReplaceAgain() {
  if (!replaced_) return kSearchFailed;
  lastOptions_.continueSwitch = 1;
  return RunSearch(lastOptions_, &lastReplaceText_, false);
}
