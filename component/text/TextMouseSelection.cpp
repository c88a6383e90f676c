// The caret and the in-text selection placed by the mouse: points in
// document units turned into the layout's space, the caret put at the
// character hit, a selection dragged from an anchor, and the word or line
// around the caret selected by a double or triple click.
#include <algorithm>

#include "shared/ByteOrder.h"
#include "text/TextFrameEditor.h"

using namespace textcaret;

namespace {

// The rectangle is four 32-bit values stored left, top, right, bottom from this offset.
constexpr int kRectAt = 8;
constexpr int kFlagsAt = 36;

}  // namespace

FDMRECT CTextFrameEditor::OpenFrameRect() const {
  const uint8_t* r = record_.data();
  return FDMRECT{shared::ReadI32LE(r + kRectAt), shared::ReadI32LE(r + kRectAt + 4),
                 shared::ReadI32LE(r + kRectAt + 8), shared::ReadI32LE(r + kRectAt + 12)};
}

bool CTextFrameEditor::IsHorizontalDirection(int direction) {
  return direction == 1 || direction == 2 || direction == 3 || direction == 7;
}

bool CTextFrameEditor::IsOpenFrameHorizontal() const {
  return IsHorizontalDirection(shared::ReadU16LE(record_.data() + kFlagsAt) & kDirectionMask);
}

int CTextFrameEditor::PlaceCaretAtPoint(int32_t x, int32_t y, bool noScroll) {
  if (!IsOpen()) return 0;
  DocToLayoutPoint(&x, &y);
  // The hit starts as the present caret, so a test that leaves it untouched keeps the caret where
  // it is.
  TextCaret hit = textCaret_;
  const int code = HitTestPointQuiet(x, y, &hit);
  const bool scrolling = noScroll_;
  // The scroll setting is swapped for this one SetCaret call and put back, so a drag does not
  // change it for later moves.
  noScroll_ = noScroll;
  SetCaret(hit.line, hit.index);
  noScroll_ = scrolling;
  return code;
}

bool CTextFrameEditor::IsPointOnSelection(int32_t x, int32_t y) {
  if (!IsOpen() || !textSelected_) return false;
  DocToLayoutPoint(&x, &y);
  TextCaret hit = textCaret_;
  if (HitTestPointQuiet(x, y, &hit) != kHitOnCharacter) return false;
  // Both ends count: a hit whose index equals the end of the range is still on the selection.
  return hit.index >= selectionRange_.start && hit.index <= selectionRange_.end;
}

void CTextFrameEditor::AnchorSelectionAtCaret() { StartSelection(); }

// Needs an anchor set beforehand by AnchorSelectionAtCaret. The caret has to move first, because
// FollowCaret stretches the selection to wherever the caret then stands.
void CTextFrameEditor::ExtendSelectionToPoint(int32_t x, int32_t y) {
  if (!IsOpen()) return;
  PlaceCaretAtPoint(x, y, true);
  FollowCaret();
}

void CTextFrameEditor::RestoreSelectionAnchor() {
  ClearTextSelection();
  if (IsOpen()) SetCaret(anchorLine_, anchorIndex_);
}

bool CTextFrameEditor::SelectUnitAtCaret(int unit) {
  if (!IsOpen() || IsFrameEmpty()) return false;
  const int index = textCaret_.index;
  int start = index;
  int end = index;
  if (unit == kUnitLine) {
    const int line = textCaret_.line;
    start = lines_[line].start;
    end = line < LineCount() ? lines_[line + 1].start : CharCount();
  } else {
    const int last = CharCount();
    start = index >= last ? WordStartBefore(index) : index;
    if (index < last && index > lines_[1].start) {
      // The search begins one position past the caret, so that a word starting right at the caret
      // can be found. The minimum keeps the start from landing behind the caret.
      const int before = WordStartBefore(NextPosition(index));
      start = std::min(before, index);
    }
    end = NextWordStart(start, last);
  }
  // An empty range returns before the clear below, so an existing selection survives.
  if (end <= start) return false;
  ClearTextSelection();
  // StartSelection anchors at the caret, so the caret goes to the start first and to the end only
  // afterwards.
  SetCaret(textCaret_.line, start);
  StartSelection();
  SetCaret(textCaret_.line, end);
  FollowCaret();
  return textSelected_;
}
