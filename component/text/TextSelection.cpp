// The in-text selection of the open frame: the anchor and the active end
// that follows the caret, the highlight that inverts the selected cells
// (only cells whose state changes are inverted again), the held-key
// deletion of BackSpace and Delete, and deletion ranges that never cut an
// information-character group.
#include <algorithm>
#include <utility>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "shared/ByteOrder.h"
#include "text/TextFrameEditor.h"
#include "text/TextFramePane.h"
#include "win/Input.h"
#include "win/MessageBox.h"
#include "win/Paint.h"

using namespace textstore;
using namespace textcaret;

namespace {

constexpr int16_t kSpacingStep = 102;
constexpr int16_t kSpacingLimit = 2048;
constexpr char16_t kIdeographicSpace = 0x3000;

}  // namespace

// ---- Cells and the highlight ----

void CTextFrameEditor::CellOf(int index, TextCaret* cell) {
  // The cell is computed as in overwrite mode whatever the real mode is, so that the highlight
  // does not depend on it; the real mode is put back below.
  const int mode = inputMode_;
  inputMode_ = kInputOverwrite;
  cell->index = static_cast<int16_t>(index);
  cell->line = static_cast<int16_t>(LineOfPosition(textCaret_.line, index));
  ComputeCaretCell(cell);
  inputMode_ = mode;
}

std::vector<FDMRECT> CTextFrameEditor::CellRects(int from, int to) {
  std::vector<FDMRECT> cells;
  // Position 0 and the paragraph end at CharCount() get no cell: with a count of 6 the cells are
  // at most those of 1 to 5.
  for (int i = std::max(from, 1); i <= std::min(to, CharCount() - 1); ++i) {
    TextCaret cell;
    CellOf(i, &cell);
    // Neighbouring cells share their edge: the cell runs to the next one's
    // left, so that no pixel is inverted twice.
    FDMRECT rect{cell.left, cell.top, cell.right + 1, cell.bottom};
    LayoutToDocRect(&rect);
    cells.push_back(rect);
  }
  return cells;
}

void CTextFrameEditor::InvertRects(ITextFramePane* pane, HDC dc,
                                   const std::vector<FDMRECT>& cells) {
  for (const FDMRECT& c : cells) {
    const POINT a = pane->TextPaneDocToClient(c.left, c.top);
    const POINT b = pane->TextPaneDocToClient(c.right, c.bottom);
    // The corners are put in order, as the pane's mapping need not keep the first one at the top
    // left.
    const RECT r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    ::InvertRect(dc, &r);
  }
}

// Drawing and removing are the same call, since a second inversion restores the pixels.
// highlightStart_ and highlightEnd_ must therefore name exactly the cells that are inverted on the
// screen.
void CTextFrameEditor::InvertCells(int from, int to) {
  if (!document_ || !ScreenUpdating() || from > to) return;
  const std::vector<FDMRECT> cells = CellRects(from, to);
  document_->ForEachTextPane([&](ITextFramePane* pane) {
    if (pane->TextPanePage() != recordPage_) return;
    HWND window = pane->TextPaneWindow();
    HDC dc = ::GetDC(window);
    if (!dc) return;
    InvertRects(pane, dc, cells);
    ::ReleaseDC(window, dc);
  });
}

// Puts the highlight back into a single pane without touching the highlight's state; the other
// panes keep their inverted cells.
void CTextFrameEditor::RestoreHighlightInPane(ITextFramePane* pane, HDC dc) {
  if (!highlightDrawn_ || !ScreenUpdating()) return;
  InvertRects(pane, dc, CellRects(highlightStart_, highlightEnd_));
}

// Both ends are inclusive. Going from 3-8 to 3-11 inverts 9 to 11, and from 3-8 to 5-8 inverts 3
// and 4. Ranges that do not touch work as well: from 3-8 to 10-12 the end inverts 9 to 12 and the
// start 3 to 9, so cell 9 is inverted twice and ends as it was.
void CTextFrameEditor::HighlightRange(int start, int end) {
  if (start > end) std::swap(start, end);
  int groupStart = 0;
  int groupEnd = 0;
  // An end inside a group reaches the group's last position.
  if (GroupAround(end, &groupStart, &groupEnd)) end = groupEnd - 1;
  if (!highlightDrawn_) {
    InvertCells(start, end);
    highlightDrawn_ = true;
  } else {
    if (end != highlightEnd_) {
      InvertCells(std::min(end, highlightEnd_) + 1, std::max(end, highlightEnd_));
    }
    if (start != highlightStart_) {
      InvertCells(std::min(start, highlightStart_), std::max(start, highlightStart_) - 1);
    }
  }
  highlightStart_ = start;
  highlightEnd_ = end;
}

void CTextFrameEditor::RemoveHighlight() {
  if (!highlightDrawn_) return;
  // The cells are computed again from the present layout, so the highlight has to come off before
  // the text under it changes.
  InvertCells(highlightStart_, highlightEnd_);
  highlightDrawn_ = false;
}

// ---- The selection ----

void CTextFrameEditor::StartSelection() {
  anchorLine_ = textCaret_.line;
  anchorIndex_ = textCaret_.index;
}

// The anchor may lie on either side of the caret: in plain text, anchor 5 with caret 9 and anchor
// 9 with caret 5 both select 5 to 8. A caret back on the anchor leaves nothing selected.
void CTextFrameEditor::FollowCaret() {
  const int caret = textCaret_.index;
  int start = anchorIndex_;
  int startLine = anchorLine_;
  int end = caret;
  int endLine = textCaret_.line;
  if (start > end) {
    std::swap(start, end);
    std::swap(startLine, endLine);
  }
  if (start == end) {
    ClearTextSelection();
    return;
  }
  // The range ends at the last selected character.
  const int last = PreviousPosition(end);
  selectionRange_ = {startLine, start, LineOfPosition(endLine, last), last};
  // The codes go out only when a selection begins, not at each step that extends it.
  if (!textSelected_ && document_) {
    document_->PostUpdateCode(kCodeTextSelection);
    document_->CancelUpdateCode(kCodeNoTextSelection);
  }
  textSelected_ = true;
  HighlightRange(start, last);
}

void CTextFrameEditor::MoveCaretCollapse(int type) {
  if (!IsOpen()) return;
  // The next typed text starts a new undo step.
  ClearStepKind();
  HideCaret();
  MoveCaret(type);
  // Not built yet: waits for the extend key and the search dialog (in
  // extend mode, and while the search dialog is open, a plain move carries
  // the selection's active end along instead of clearing it).
  ClearTextSelection();
  ShowCaret();
}

void CTextFrameEditor::MoveCaretExtend(int type) {
  if (!IsOpen()) return;
  ClearStepKind();
  // The anchor is set only when nothing is selected yet; later steps keep it and move the active
  // end alone.
  if (!textSelected_) {
    if (IsFrameEmpty()) {
      ::MessageBeep(MB_ICONINFORMATION);
      return;
    }
    StartSelection();
  }
  HideCaret();
  MoveCaret(type);
  FollowCaret();
  ShowCaret();
}

void CTextFrameEditor::ClearTextSelection() {
  RemoveHighlight();
  const bool was = textSelected_;
  textSelected_ = false;
  selectionRange_ = {};
  // The highlight comes off in any case, but the update codes are sent only if there was a
  // selection to lose.
  if (was && document_) {
    document_->PostUpdateCode(kCodeNoTextSelection);
    document_->CancelUpdateCode(kCodeTextSelection);
  }
}

// ---- Held keys ----

void CTextFrameEditor::BackSpaceDown() {
  // Nothing is deleted while the key is down: each repeat moves the caret one step back and widens
  // the highlight, and BackSpaceUp then deletes all counted steps in one edit. The first press
  // hides the caret, which BackSpaceUp shows again. Repeats at the start of the text still count,
  // but DeleteBefore stops there.
  if (!IsOpen() || compositionActive_) return;
  if (backSpaceCount_ == 0) {
    if (textCaret_.index <= lines_[1].start) return;
    HideCaret();
    heldCaret_ = textCaret_;
  }
  MoveCaret(kMoveBack);
  ++backSpaceCount_;
  HighlightRange(textCaret_.index, PreviousPosition(heldCaret_.index));
}

void CTextFrameEditor::BackSpaceUp() {
  if (backSpaceCount_ == 0) return;
  RemoveHighlight();
  // DeleteBefore counts back from the caret, so the caret must first return to where the key went
  // down.
  textCaret_ = heldCaret_;
  const int count = backSpaceCount_;
  backSpaceCount_ = 0;
  DeleteBefore(count);
  ShowCaret();
}

void CTextFrameEditor::DeleteDown() {
  if (!IsOpen() || compositionActive_) return;
  if (deleteCount_ == 0) {
    if (textCaret_.index >= CharCount()) return;
    HideCaret();
    heldCaret_ = textCaret_;
  }
  MoveCaret(kMoveForward);
  ++deleteCount_;
  // Here the start of the highlight stays at the held caret and the moving caret is its exclusive
  // end.
  HighlightRange(heldCaret_.index, PreviousPosition(textCaret_.index));
}

void CTextFrameEditor::DeleteUp() {
  if (deleteCount_ == 0) return;
  RemoveHighlight();
  textCaret_ = heldCaret_;
  const int count = deleteCount_;
  deleteCount_ = 0;
  DeleteAfter(count);
  ShowCaret();
}

// ---- Deleting ----

bool CTextFrameEditor::GroupAround(int pos, int* start, int* end) {
  // Tells whether pos lies inside an information-character group and gives the group as start and
  // exclusive end. The first unit does not count as inside: for a group from 10 to 20, positions
  // 11 to 19 answer true, 10 and 20 false. The walk starts behind the paragraph's property group,
  // whose values could look like group codes.
  if (pos <= 0 || pos > CharCount()) return false;
  const int paraStart = ParagraphStartOf(pos);
  for (int p = paraStart + 1 + PropertyGroupLength(paraStart); p < pos;) {
    const char16_t c = GetChar(p);
    if (c == kParagraphEnd || p >= CharCount()) return false;
    if (c != kGroupHeader) {
      ++p;
      continue;
    }
    const int groupEnd = GroupEndAt(p, CharCount());
    // Without a valid end the rest of the paragraph cannot be walked.
    if (groupEnd == 0) return false;
    if (pos < groupEnd) {
      *start = p;
      *end = groupEnd;
      return true;
    }
    p = groupEnd;
  }
  return false;
}

// The end is exclusive, so the last deleted position is *end - 1. With a group from 10 to 20, the
// range 12 to 15 grows to 10 to 20.
void CTextFrameEditor::NormaliseDeleteRange(int* start, int* end) {
  int groupStart = 0;
  int groupEnd = 0;
  if (GroupAround(*start, &groupStart, &groupEnd) && *start > groupStart) *start = groupStart;
  if (*end > *start && GroupAround(*end - 1, &groupStart, &groupEnd)) {
    *end = std::max(*end, groupEnd);
  }
  *end = std::min(*end, CharCount());
}

// The range excludes end. Overwrite mode blanks characters in place, so the text keeps its length
// and later positions stay valid; the other mode takes the units out and moves the rest up.
void CTextFrameEditor::DeleteRangeAt(int start, int end) {
  const int count = end - start;
  if (count <= 0) return;
  const bool overwrite = inputMode_ == kInputOverwrite;
  if (overwrite) {
    // Every character outside groups and paragraph ends becomes a space of
    // its width, keeping its style.
    for (int p = start; p < end; ++p) {
      const char16_t c = GetChar(p);
      int groupStart = 0;
      int groupEnd = 0;
      if (c == kParagraphEnd || GroupAround(p, &groupStart, &groupEnd)) continue;
      uint8_t font[kFontRecordBytes];
      ReadRange(p, 1, nullptr, nullptr, font);
      std::vector<uint8_t> description(kFontDescriptionBytes);
      FontDescriptionOf(shared::ReadI16LE(font), description.data());
      const char16_t space =
          FontIsSingleByteFor(c, description.data()) ? kSpace : kIdeographicSpace;
      OverwriteChars(p, 1, &space);
    }
    const int line = LineOfPosition(textCaret_.line, start);
    Reflow(line, start, end, 1);
    SetCaret(line, start);
    return;
  }
  int from = start;
  int to = end;
  NormaliseDeleteRange(&from, &to);
  // TextRange includes its end, so units 10 up to but not including 20 are passed as 10 to 19.
  const TextRange range{LineOfPosition(textCaret_.line, from), from,
                        LineOfPosition(textCaret_.line, to - 1), to - 1};
  DeleteSelection(range);
  SetCaret(range.startLine, from);
}

void CTextFrameEditor::DeleteBefore(int count) {
  if (!IsOpen() || count <= 0) return;
  SetStepKind(2);
  RemoveHighlight();
  int start = textCaret_.index;
  // The count is in caret steps, not units: one step can pass a whole group.
  for (int i = 0; i < count && start > lines_[1].start; ++i) start = PreviousPosition(start);
  DeleteRangeAt(start, textCaret_.index);
}

void CTextFrameEditor::DeleteAfter(int count) {
  if (!IsOpen() || count <= 0) return;
  SetStepKind(3);
  RemoveHighlight();
  int end = textCaret_.index;
  for (int i = 0; i < count && end < CharCount(); ++i) end = NextPosition(end);
  DeleteRangeAt(textCaret_.index, std::min(end, CharCount()));
}

void CTextFrameEditor::StepCharacterSpacing(int command) {
  if (!IsOpen()) return;
  const int at = textCaret_.index;
  if (at >= CharCount() || GetChar(at) == kParagraphEnd) return;
  EndComposition();
  HideCaret();
  ClearTextSelection();
  BeginEditStep();
  uint8_t attributes[kAttributeBytes];
  uint8_t font[kFontRecordBytes];
  ReadRange(at, 1, nullptr, attributes, font);
  int spacing = shared::ReadI16LE(attributes + kAttrSpacingAt);
  spacing += command == kNarrowSpacingCommand ? -kSpacingStep : kSpacingStep;
  // From 0, twenty steps reach 2040 and the next one stops at 2048; a step back from there gives
  // 1946, not 2040.
  spacing = std::clamp<int>(spacing, -kSpacingLimit, kSpacingLimit);
  shared::PutI16LE(attributes + kAttrSpacingAt, static_cast<int16_t>(spacing));
  OverwriteRecords(at, 1, attributes, font);
  const int line = textCaret_.line;
  Reflow(line, at, at, 1);
  SetCaret(line, at);
  ShowCaret();
}
