/*
 * Holds, edits and paints the text of an edit window as a ring of display lines, each with its
 * characters, their pixel widths and an attribute per character. Positions are offsets into the
 * whole text, in which a hard break counts as two units and a soft wrap as none; the caret, the
 * selection anchor and the undo record all use them. Keys and characters end in Replace, which
 * lays the touched paragraphs out again through LayOut; the caller then records the undo, moves
 * the caret and redraws. One undo record exists at a time. The scroll bars and the drawn caret
 * cell follow from the same state.
 */
#include "TextEngine.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "bwmisc32/MiscCharClass.h"
#include "bwtex/TexCharCode.h"
#include "bwtex/TexInputLanguage.h"
#include "win/Caret.h"
#include "win/Clipboard.h"
#include "win/GlobalMemory.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/ScrollBarControl.h"
#include "win/SystemInfo.h"
#include "win/Text.h"
#include "zemalib/Zema.h"

namespace {

constexpr std::u16string_view kBreak = u"\r\n";

// Covers the C0 range, DEL and the C1 range up to 0x9F. CR and LF fall under it too, so code that
// wants to keep a break must look for it before asking here.
bool IsControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Words are runs of the utility library's word classes (ASCII letters and
// digits, kana and ideographs); space and full stop, which those classes
// hold, separate words, as does every other character.
bool IsSeparator(char16_t c) {
  return c == u' ' || c == u'.' || !MiscCharInClass(c, MISC_CLASS_WORD_MASK);
}

bool Contains(const std::u16string& list, char16_t c) {
  return list.find(c) != std::u16string::npos;
}

// Puts a block of bytes on the open clipboard; false when it could not be
// made or taken.
bool PutBlock(UINT format, const void* bytes, SIZE_T size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (!block) return false;
  if (void* data = GlobalLock(block)) {
    std::memcpy(data, bytes, size);
    GlobalUnlock(block);
  }
  // On success the clipboard owns the block, which must then not be freed; only a refused block is
  // still ours to release.
  if (SetClipboardData(format, block)) return true;
  GlobalFree(block);
  return false;
}

// The clipboard's text: Unicode text when offered, else the multibyte text
// converted. Read up to its end mark and never past its block, which may
// have an odd size or no end mark.
std::u16string ClipboardText() {
  std::u16string text;
  if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
    const SIZE_T units = GlobalSize(block) / sizeof(char16_t);
    if (const auto* data = static_cast<const char16_t*>(GlobalLock(block))) {
      SIZE_T length = 0;
      while (length < units && data[length] != 0) ++length;
      text.assign(data, length);
      GlobalUnlock(block);
    }
  } else if (HANDLE bytes = GetClipboardData(CF_TEXT)) {
    const SIZE_T size = GlobalSize(bytes);
    if (const auto* data = static_cast<const char*>(GlobalLock(bytes))) {
      SIZE_T length = 0;
      while (length < size && data[length] != 0) ++length;
      if (length > 0) {
        // The first call only counts the units, the second converts into the buffer sized for
        // them. The length is passed explicitly, so no end mark is needed or counted.
        const int units =
            MultiByteToWideChar(CP_ACP, 0, data, static_cast<int>(length), nullptr, 0);
        text.resize(static_cast<size_t>(std::max(units, 0)));
        if (units > 0) {
          MultiByteToWideChar(CP_ACP, 0, data, static_cast<int>(length), text.data(), units);
        }
      }
      GlobalUnlock(bytes);
    }
  }
  return text;
}

}  // namespace

// Measuring uses a memory DC of its own, so text can be set and laid out before the host has a
// window. The head line gets an empty text here, because the rest of the code counts on at least
// one line in the ring.
CBxTextEngine::CBxTextEngine(CWnd* host)
    : host_(host),
      measureDc_(CreateCompatibleDC(nullptr)),
      background_(GetSysColor(COLOR_WINDOW)),
      textColour_(GetSysColor(COLOR_WINDOWTEXT)) {
  if (measureDc_) SelectObject(measureDc_, GetStockObject(DEFAULT_GUI_FONT));
  ReadMetrics();
  Head()->SetText(u"", nullptr, nullptr, 0);
}

CBxTextEngine::~CBxTextEngine() {
  if (measureDc_) DeleteDC(measureDc_);
  // The bars go with the host's window; one still alive is destroyed here.
  for (HWND bar : {verticalBar_, horizontalBar_, sizeBox_}) {
    if (bar && IsWindow(bar)) DestroyWindow(bar);
  }
}

// Fonts and measuring.

void CBxTextEngine::ReadMetrics() {
  TEXTMETRICW metrics{};
  // When measuring fails the earlier values stay, so the line height never becomes zero through
  // this method.
  if (measureDc_ && GetTextMetricsW(measureDc_, &metrics) && metrics.tmHeight > 0) {
    lineHeight_ = metrics.tmHeight;
    averageWidth_ = std::max<int>(1, metrics.tmAveCharWidth);
    maxWidth_ = std::max<int>(averageWidth_, metrics.tmMaxCharWidth);
  }
  // Every line is one line high, the first starting at the top margin.
  LONG top = kFirstLineTop;
  TextLineNode* line = Head();
  do {
    line->SetBounds(top, top + lineHeight_);
    top += lineHeight_;
    line = line->Next();
  } while (line != Head());
}

// Breaks take no width, and under a password character every other unit is as wide as that
// character. Results are cached per character, so the cache must be emptied whenever the measuring
// font changes. If measuring fails the average width stands in.
int CBxTextEngine::WidthOf(char16_t c) {
  if (c == u'\r' || c == u'\n') return 0;
  if (passwordChar_) c = passwordChar_;
  auto found = widthCache_.find(c);
  if (found != widthCache_.end()) return found->second;
  SIZE size{};
  const WCHAR unit = c;
  if (!measureDc_ || !GetTextExtentPoint32W(measureDc_, &unit, 1, &size)) size.cx = averageWidth_;
  widthCache_.emplace(c, static_cast<int>(size.cx));
  return static_cast<int>(size.cx);
}

// The order matters: the new font must be in the measuring DC and the old widths out of the cache
// before Relayout measures all characters again. The engine keeps the handle without ever deleting
// it, so the font has to outlive its use here. A null font means the default GUI font. The input
// method hears of the font only while the focus is here; otherwise FocusIn passes it on.
void CBxTextEngine::SetFont(HFONT font) {
  font_ = font;
  if (measureDc_) SelectObject(measureDc_, font ? font : GetStockObject(DEFAULT_GUI_FONT));
  widthCache_.clear();
  ReadMetrics();
  Relayout();
  if (focused_ && font) {
    LOGFONTW logFont{};
    HWND window = Window();
    if (GetObjectW(font, sizeof(logFont), &logFont)) {
      if (HZEMACTX context = ZemaGetContext(window)) {
        ZemaSetCompositionFont(context, &logFont);
        ZemaReleaseContext(window, context);
      }
    }
  }
}

bool CBxTextEngine::Wrapping() const {
  // Bit 1 of scrollBars_ is the horizontal bar, and text that can scroll sideways is not wrapped.
  // The view must also be wider than two of the widest characters: with maxWidth_ 20 a view of 40
  // pixels does not wrap, one of 41 does.
  return multiLine_ && !(scrollBars_ & 1) && 2 * maxWidth_ < textRect_.right - textRect_.left;
}

// Lines and offsets.

TextLineNode* CBxTextEngine::LineAt(int index) const {
  TextLineNode* line = Head();
  // An index past the end stops at the last line and a negative one gives the head, so the result
  // is never null.
  for (int i = 0; i < index && line->Next() != Head(); ++i) line = line->Next();
  return line;
}

int CBxTextEngine::GetLineCount() const {
  int count = 1;
  for (TextLineNode* line = Head()->Next(); line != Head(); line = line->Next()) ++count;
  return count;
}

CBxTextEngine::Place CBxTextEngine::PlaceOf(LONG offset) const {
  TextLineNode* line = Head();
  LONG start = 0;
  int index = 0;
  for (;;) {
    const LONG length = line->Length();
    const bool last = line->Next() == Head();
    // An offset at the end of a soft-wrapped line shows at the start of the
    // line that continues it.
    if (last || offset < start + length || (offset == start + length && line->Extra() != 0)) {
      return Place{line, index, static_cast<int>(std::clamp<LONG>(offset - start, 0, length))};
    }
    if (line->Extra() != 0 && offset <= start + length + 1) {
      return Place{line, index, static_cast<int>(length)};
    }
    start += length + (line->Extra() != 0 ? 2 : 0);
    line = line->Next();
    ++index;
  }
}

// The inverse of PlaceOf. The end of a soft-wrapped line and the start of the next one are the
// same offset, so that position does not survive a round trip as a line end.
LONG CBxTextEngine::OffsetOf(const TextLineNode* target, int column) const {
  LONG offset = 0;
  for (const TextLineNode* line = Head(); line != target; line = line->Next()) {
    offset += line->Length() + (line->Extra() != 0 ? 2 : 0);
    if (line->Next() == Head()) break;
  }
  return offset + column;
}

int CBxTextEngine::GetCaretLine() const { return PlaceOf(caret_).index; }

int CBxTextEngine::GetCaretColumn() const { return PlaceOf(caret_).column; }

LONG CBxTextEngine::LineFromChar(LONG offset) const {
  // The offset count_ itself is valid: it is the place after the last character.
  if (offset < 0 || offset > count_) return -1;
  return PlaceOf(offset).index;
}

LONG CBxTextEngine::LineIndex(int line) const {
  if (line < 0 || line >= GetLineCount()) return 0;
  return OffsetOf(LineAt(line), 0);
}

LONG CBxTextEngine::LineLength(int line) const {
  if (line < 0 || line >= GetLineCount()) return -1;
  const TextLineNode* node = LineAt(line);
  // A hard break belongs to the line it ends, so "abc" followed by one has length 5.
  return node->Length() + (node->Extra() != 0 ? 2 : 0);
}

std::u16string CBxTextEngine::GetLine(int line) const {
  if (line < 0 || line >= GetLineCount()) return {};
  const TextLineNode* node = LineAt(line);
  std::u16string text(node->Text(), static_cast<size_t>(node->Length()));
  if (node->Extra() != 0) text += kBreak;
  return text;
}

// Breaks are written out as CR LF, which makes an index into this string equal to an offset of the
// engine. WordLeft, WordRight, TextBetween and DoubleClick rely on that.
std::u16string CBxTextEngine::GetText() const {
  std::u16string text;
  text.reserve(static_cast<size_t>(count_));
  const TextLineNode* line = Head();
  do {
    text.append(line->Text(), static_cast<size_t>(line->Length()));
    if (line->Extra() != 0) text += kBreak;
    line = line->Next();
  } while (line != Head());
  return text;
}

std::u16string CBxTextEngine::TextBetween(LONG from, LONG to) const {
  const std::u16string text = GetText();
  // Clamping to after from makes a reversed range come out empty instead of failing in substr.
  from = std::clamp<LONG>(from, 0, static_cast<LONG>(text.size()));
  to = std::clamp<LONG>(to, from, static_cast<LONG>(text.size()));
  return text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
}

std::u16string CBxTextEngine::GetSelectedText() const {
  if (!HasSelection()) return {};
  return TextBetween(std::min(anchor_, caret_), std::max(anchor_, caret_));
}

int CBxTextEngine::GetAttribute(int line, int column) const {
  if (line < 0 || line >= GetLineCount()) return -1;
  const TextLineNode* node = LineAt(line);
  if (column < 0 || column >= node->Length()) return -1;
  return node->Flags()[column];
}

// Paint underlines characters whose value is 1. The value is cut to one byte. Neither the undo
// record nor the modified mark is touched, as the text stays the same.
BOOL CBxTextEngine::SetAttribute(int line, int column, int value) {
  if (line < 0 || line >= GetLineCount()) return FALSE;
  TextLineNode* node = LineAt(line);
  if (column < 0 || column >= node->Length()) return FALSE;
  node->SetFlag(column, static_cast<uint8_t>(value));
  ClearSelection();
  Redraw();
  return TRUE;
}

// Laying out.

bool CBxTextEngine::LayOut(TextLineNode* first, TextLineNode* last, Run& run, bool lastHard) {
  struct Segment {
    size_t start;
    size_t length;
    bool hard;
  };
  std::vector<Segment> segments;
  const bool wrapping = Wrapping();
  // Two pixels stay free at the right, as much as the caret is wide.
  const LONG room = textRect_.right - textRect_.left - 2;
  size_t start = 0;
  for (;;) {
    const size_t end = std::min(run.text.find(kBreak, start), run.text.size());
    // Display lines of the paragraph from start to end.
    size_t from = start;
    // The body runs once even for an empty paragraph, which thus still gets a line. A run ending
    // in a break gets an empty last line the same way.
    do {
      size_t to = from;
      LONG width = 0;
      while (to < end) {
        width += static_cast<LONG>(run.widths[to]);
        // With room 50 and characters 20 wide, the third would make 60 and starts a new line. The
        // test to > from lets a character wider than the room have a line of its own; without it
        // the loop would make no progress.
        if (wrapping && width > room && to > from) break;
        ++to;
      }
      segments.push_back(Segment{from, to - from, false});
      from = to;
    } while (from < end);
    if (end == run.text.size()) {
      segments.back().hard = lastHard;
      break;
    }
    segments.back().hard = true;
    start = end + kBreak.size();
  }

  std::vector<TextLineNode*> old;
  for (TextLineNode* line = first;; line = line->Next()) {
    old.push_back(line);
    if (line == last) break;
  }
  TextLineNode* previous = nullptr;
  for (size_t i = 0; i < segments.size(); ++i) {
    TextLineNode* line = i < old.size() ? old[i] : previous->InsertAfter();
    if (!line) return false;
    const Segment& segment = segments[i];
    if (!line->SetText(run.text.data() + segment.start, run.widths.data() + segment.start,
                       run.attributes.data() + segment.start, static_cast<int>(segment.length))) {
      return false;
    }
    line->SetExtra(segment.hard ? 1 : 0);
    previous = line;
  }
  for (size_t i = segments.size(); i < old.size(); ++i) store_.Remove(old[i]);
  return true;
}

// Exchanges the units from from to to for the given ones. Only whole paragraphs can be laid out
// alone, since a change may move every soft wrap up to the next hard break, so the range is first
// widened to them. Joining "abc" and "de" by removing offsets 3 to 5 builds the run "abcde", which
// fills the first node and drops the second, and count_ goes from 7 to 5. Selection, caret, undo
// record and modified mark are left to the caller.
bool CBxTextEngine::Replace(LONG from, LONG to, std::u16string_view units) {
  const Place begin = PlaceOf(from);
  const Place end = PlaceOf(to);
  TextLineNode* first = begin.line;
  while (first != Head() && first->Previous()->Extra() == 0) first = first->Previous();
  TextLineNode* last = end.line;
  while (last->Extra() == 0 && last->Next() != Head()) last = last->Next();
  const LONG base = OffsetOf(first, 0);

  Run old;
  for (TextLineNode* line = first;; line = line->Next()) {
    old.text.append(line->Text(), static_cast<size_t>(line->Length()));
    // The names mislead: a line's Attributes() are its character widths in pixels, its Flags() the
    // attribute values that GetAttribute answers.
    old.widths.insert(old.widths.end(), line->Attributes(), line->Attributes() + line->Length());
    old.attributes.insert(old.attributes.end(), line->Flags(), line->Flags() + line->Length());
    if (line->Extra() != 0) {
      old.text += kBreak;
      old.widths.insert(old.widths.end(), 2, 0);
      old.attributes.insert(old.attributes.end(), 2, 0);
    }
    if (line == last) break;
  }
  const auto head =
      static_cast<size_t>(std::clamp<LONG>(from - base, 0, static_cast<LONG>(old.text.size())));
  const auto tail = static_cast<size_t>(
      std::clamp<LONG>(to - base, static_cast<LONG>(head), static_cast<LONG>(old.text.size())));
  Run run;
  run.text.reserve(old.text.size() + units.size());
  run.text.append(old.text, 0, head);
  run.widths.assign(old.widths.begin(), old.widths.begin() + static_cast<std::ptrdiff_t>(head));
  run.attributes.assign(old.attributes.begin(),
                        old.attributes.begin() + static_cast<std::ptrdiff_t>(head));
  // Only new characters are measured; those kept bring their stored widths and attributes along.
  for (char16_t c : units) {
    run.text += c;
    run.widths.push_back(static_cast<uint32_t>(WidthOf(c)));
    run.attributes.push_back(0);
  }
  run.text.append(old.text, tail, std::u16string::npos);
  run.widths.insert(run.widths.end(), old.widths.begin() + static_cast<std::ptrdiff_t>(tail),
                    old.widths.end());
  run.attributes.insert(run.attributes.end(),
                        old.attributes.begin() + static_cast<std::ptrdiff_t>(tail),
                        old.attributes.end());
  const bool lastHard = last->Extra() != 0;
  // The closing break is taken off the run and handed on as lastHard. Left in, it would make
  // LayOut add an empty line after it, although the next paragraph already follows.
  if (lastHard) {
    run.text.resize(run.text.size() - kBreak.size());
    run.widths.resize(run.text.size());
    run.attributes.resize(run.text.size());
  }
  if (!LayOut(first, last, run, lastHard)) return false;
  count_ += static_cast<LONG>(units.size()) - static_cast<LONG>(tail - head);
  return true;
}

// Measures every character again and lays the whole text out, as is needed after a change of font,
// password character, width or bars. In a single-line text the breaks go and count_ shrinks: "ab",
// a break and "cd" drop from 6 units to 4. Attributes survive.
void CBxTextEngine::Relayout() {
  Run run;
  TextLineNode* last = Head()->Previous();
  for (TextLineNode* line = Head();; line = line->Next()) {
    for (int i = 0; i < line->Length(); ++i) {
      run.text += line->Text()[i];
      run.widths.push_back(static_cast<uint32_t>(WidthOf(line->Text()[i])));
      run.attributes.push_back(line->Flags()[i]);
    }
    // A text that may no longer hold breaks loses them.
    if (line->Extra() != 0 && multiLine_) {
      run.text += kBreak;
      run.widths.insert(run.widths.end(), 2, 0);
      run.attributes.insert(run.attributes.end(), 2, 0);
    }
    if (line == last) break;
  }
  // Despite its name this holds the caret's offset, which is then cut to the possibly shorter
  // text.
  const LONG caretLine = caret_;
  LayOut(Head(), last, run, false);
  count_ = static_cast<LONG>(run.text.size());
  caret_ = std::min(caretLine, count_);
  if (anchor_ > count_) anchor_ = -1;
  // Zero means not measured; ScrollX and UpdateScrollBars fill it in again.
  widest_ = 0;
  Redraw();
}

// The filter.

int CBxTextEngine::Allowed(char16_t c) const {
  if (IsControl(c)) return 0;
  if (!forbidden_.empty() && Contains(forbidden_, c)) return -2;
  if (!permitted_.empty() && !Contains(permitted_, c)) return -2;
  return 1;
}

// Keeps what may enter the text, up to room units. A CR LF pair survives in a multi-line text
// only; a CR or LF standing alone is dropped. Refused characters are skipped, but the first unit
// without room ends the work: "a", a break and "b" with room 2 give just "a", as a break is never
// split.
std::u16string CBxTextEngine::Filter(std::u16string_view text, LONG room) const {
  std::u16string units;
  LONG used = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsControl(c)) {
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
        ++i;
        if (multiLine_) {
          if (used + 2 > room) break;
          units += kBreak;
          used += 2;
        }
      }
      continue;
    }
    if (Allowed(c) != 1) continue;
    if (used + 1 > room) break;
    units += c;
    ++used;
  }
  return units;
}

// Undo records.

void CBxTextEngine::RecordTyping(LONG at, std::u16string_view units) {
  if (undoKind_ != kUndoTyping || undoAt_ + static_cast<LONG>(undoText_.size()) != at) {
    undoText_.clear();
    undoAt_ = at;
  }
  undoKind_ = kUndoTyping;
  undoText_ += units;
}

// Joins neighbouring deletions into one record, even of both kinds. In "abcd" with the caret at 2,
// Delete records "c" at 2, and a Backspace after it puts "b" in front and moves the record to 1,
// so that Undo inserts "bc" there in one go.
void CBxTextEngine::RecordDeletion(UndoKind kind, LONG at, std::u16string_view units) {
  const bool deleting = undoKind_ == kUndoForward || undoKind_ == kUndoBackward;
  if (kind == kUndoForward) {
    // Removed from at on: the record continues at the same place.
    if (!deleting || undoAt_ != at) {
      undoText_.clear();
      undoAt_ = at;
    }
    undoText_ += units;
  } else {
    // Removed before the caret, which stood at at + the units.
    const LONG caret = at + static_cast<LONG>(units.size());
    if (!deleting || undoAt_ != caret) undoText_.clear();
    undoText_.insert(0, units);
    undoAt_ = at;
  }
  undoKind_ = kind;
}

void CBxTextEngine::EmptyUndo() {
  undoKind_ = kUndoNone;
  undoText_.clear();
  undoAt_ = -1;
}

// Editing.

BOOL CBxTextEngine::TypeCharacter(char16_t c) {
  const int allowed = Allowed(c);
  if (allowed != 1) return FALSE;
  if (count_ + 1 > limit_) return FALSE;
  if (charNotices_ && Window()) {
    const char16_t unit[2] = {c, 0};
    // The host learns of the character before it is in the text. The pointer leads to a local
    // buffer and is good only during the call. The caret is read afterwards, so a move made by the
    // host's handler counts.
    SendMessageW(Window(), kTextEngineCharNotice, 0, reinterpret_cast<LPARAM>(unit));
  }
  const LONG at = caret_;
  const char16_t unit[1] = {c};
  if (!Replace(at, at, std::u16string_view(unit, 1))) return FALSE;
  RecordTyping(at, std::u16string_view(unit, 1));
  modified_ = TRUE;
  MoveCaretTo(at + 1, false);
  Redraw();
  return TRUE;
}

BOOL CBxTextEngine::Enter() {
  if (!multiLine_ || limit_ < count_ + 2) return FALSE;
  if (HasSelection()) DeleteSelection();
  const LONG at = caret_;
  if (!Replace(at, at, kBreak)) return FALSE;
  RecordTyping(at, kBreak);
  modified_ = TRUE;
  MoveCaretTo(at + 2, false);
  Redraw();
  return TRUE;
}

BOOL CBxTextEngine::DeleteNextTo(bool backward) {
  if (readOnly_) return FALSE;
  if (HasSelection()) return DeleteSelection();
  if (backward ? caret_ == 0 : caret_ >= count_) return FALSE;
  // A hard break goes as a whole: before the caret at the start of a line
  // after one, after it at the end of a line ending in one.
  const Place place = PlaceOf(caret_);
  const bool overBreak =
      backward ? place.column == 0 && place.line != Head() && place.line->Previous()->Extra() != 0
               : place.column == place.line->Length() && place.line->Extra() != 0;
  // At the start of a soft-wrapped line Backspace takes one unit, the last character of the line
  // above, because no break lies between them.
  const LONG span = overBreak ? 2 : 1;
  return backward ? Remove(caret_ - span, caret_, kUndoBackward)
                  : Remove(caret_, caret_ + span, kUndoForward);
}

BOOL CBxTextEngine::DeleteSelection() {
  if (readOnly_ || !HasSelection()) return FALSE;
  // The deleted selection starts a record of its own.
  undoKind_ = kUndoNone;
  return Remove(std::min(anchor_, caret_), std::max(anchor_, caret_), kUndoForward);
}

BOOL CBxTextEngine::Remove(LONG from, LONG to, UndoKind kind) {
  // The removed text must be read before Replace, as the undo record needs it.
  const std::u16string removed = TextBetween(from, to);
  if (!Replace(from, to, u"")) return FALSE;
  RecordDeletion(kind, from, removed);
  modified_ = TRUE;
  MoveCaretTo(from, false);
  // A notice with a null text tells the host that the text has become empty.
  if (count_ == 0 && charNotices_ && Window()) {
    SendMessageW(Window(), kTextEngineCharNotice, 0, 0);
  }
  Redraw();
  return TRUE;
}

BOOL CBxTextEngine::InsertFiltered(std::u16string_view text, bool record) {
  const LONG selected = HasSelection() ? std::abs(caret_ - anchor_) : 0;
  // The selection is about to go, so its units count as free: with limit 10, 10 units in the text
  // and 3 selected there is room for 3. The sum has to be done before the deletion changes count_.
  const std::u16string units = Filter(text, limit_ - (count_ - selected));
  BOOL changed = FALSE;
  if (selected > 0) changed = DeleteSelection();
  // When nothing passes the filter the selection is gone all the same, and the answer says so.
  if (units.empty()) return changed;
  const LONG at = caret_;
  if (!Replace(at, at, units)) return changed;
  if (record) RecordTyping(at, units);
  modified_ = TRUE;
  MoveCaretTo(at + static_cast<LONG>(units.size()), false);
  Redraw();
  return TRUE;
}

BOOL CBxTextEngine::InsertText(std::u16string_view text, BOOL redraw) {
  const BOOL changed = InsertFiltered(text, true);
  if (redraw) Redraw();
  return changed;
}

BOOL CBxTextEngine::InsertComposition(std::u16string_view text) {
  if (readOnly_) return FALSE;
  return InsertFiltered(text, true);
}

// Replaces everything and starts afresh: view at the origin, no undo record, not modified. It
// calls Replace directly and therefore works on a read-only text too, where the caret goes to the
// start instead of the end. The answer is FALSE when no unit is left after filtering, even if an
// old text was removed.
BOOL CBxTextEngine::SetText(std::u16string_view text, BOOL redraw) {
  const std::u16string units = Filter(text, limit_);
  SetSelection(-1, caret_);
  Replace(0, count_, units);
  caret_ = readOnly_ ? 0 : count_;
  originX_ = 0;
  topLine_ = 0;
  widest_ = 0;
  EmptyUndo();
  modified_ = FALSE;
  KeepCaretVisible();
  PlaceCaret();
  if (redraw) Redraw();
  return units.empty() ? FALSE : TRUE;
}

// Undo doubles as redo. Undoing typed text deletes it through DeleteSelection, which records a
// deletion; undoing a deletion inserts the text and records it as typed. Calling it repeatedly
// thus switches between the two states.
BOOL CBxTextEngine::Undo() {
  if (readOnly_) return FALSE;
  if (undoKind_ == kUndoTyping) {
    const LONG from = std::clamp<LONG>(undoAt_, 0, count_);
    const LONG to = std::clamp<LONG>(undoAt_ + static_cast<LONG>(undoText_.size()), from, count_);
    SetSelection(from, to);
    return DeleteSelection();
  }
  if (undoKind_ == kUndoForward || undoKind_ == kUndoBackward) {
    // A copy is needed, since RecordTyping below clears undoText_ before it appends the units
    // given to it.
    const std::u16string text = undoText_;
    const LONG at = std::clamp<LONG>(undoAt_, 0, count_);
    if (text.empty() || count_ + static_cast<LONG>(text.size()) > limit_) return FALSE;
    SetSelection(-1, caret_);
    if (!Replace(at, at, text)) return FALSE;
    // With the kind reset, RecordTyping starts a new record instead of joining one.
    undoKind_ = kUndoNone;
    RecordTyping(at, text);
    modified_ = TRUE;
    const LONG end = at + static_cast<LONG>(text.size());
    if (selectionEnabled_) {
      SetSelection(at, end);
    } else {
      SetSelection(-1, end);
    }
    KeepCaretVisible();
    PlaceCaret();
    Redraw();
    return TRUE;
  }
  return FALSE;
}

// The clipboard.

BOOL CBxTextEngine::Copy() {
  // Text under a password character never reaches the clipboard, and Cut, which needs a successful
  // Copy, refuses it as well.
  if (!HasSelection() || passwordChar_) return FALSE;
  const std::u16string text = GetSelectedText();
  if (!OpenClipboard(Window())) return FALSE;
  EmptyClipboard();
  // The size includes the end mark, which readers of this clipboard format expect.
  bool put = PutBlock(CF_UNICODETEXT, text.c_str(), (text.size() + 1) * sizeof(char16_t));
  const int bytes = WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()) + 1,
                                        nullptr, 0, nullptr, nullptr);
  if (bytes > 0) {
    std::string multibyte(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()) + 1,
                        multibyte.data(), bytes, nullptr, nullptr);
    // PutBlock stands first so that the multibyte text is offered even when the Unicode block
    // failed.
    put = PutBlock(CF_TEXT, multibyte.data(), multibyte.size()) && put;
  }
  CloseClipboard();
  return put ? TRUE : FALSE;
}

BOOL CBxTextEngine::Cut() {
  // Nothing is deleted unless the copy succeeded, so a busy clipboard costs no text.
  if (readOnly_ || !Copy()) return FALSE;
  return DeleteSelection();
}

BOOL CBxTextEngine::Paste() {
  if (readOnly_) return FALSE;
  if (!OpenClipboard(Window())) return FALSE;
  const std::u16string text = ClipboardText();
  // The text is already a copy, so the clipboard is released before the insertion sends messages
  // to the host.
  CloseClipboard();
  return InsertFiltered(text, true);
}

// Selection.

void CBxTextEngine::SetSelection(LONG anchor, LONG caret) {
  const bool had = HasSelection();
  caret_ = std::clamp<LONG>(caret, 0, count_);
  anchor_ = anchor < 0 ? -1 : std::clamp<LONG>(anchor, 0, count_);
  if (anchor_ == caret_) anchor_ = -1;
  const bool has = HasSelection();
  if (had != has && Window()) {
    SendMessageW(Window(), kTextEngineSelectionNotice, 0, has ? 1 : 0);
  }
  if (had || has) Redraw();
}

BOOL CBxTextEngine::SelectAll() {
  if (count_ == 0 || !selectionEnabled_) return FALSE;
  SetSelection(0, count_);
  KeepCaretVisible();
  PlaceCaret();
  return TRUE;
}

void CBxTextEngine::ClearSelection() { SetSelection(-1, caret_); }

// last is inclusive: SetSel(2, 4) selects three units and leaves the caret at 5. A first of -1
// clears the selection, and 0 with -1 selects everything.
BOOL CBxTextEngine::SetSel(LONG first, LONG last) {
  if (first == -1) {
    ClearSelection();
    return TRUE;
  }
  if (first == 0 && last == -1) return SelectAll();
  if (first < 0 || last < first || last >= count_) return FALSE;
  SetSelection(first, last + 1);
  KeepCaretVisible();
  PlaceCaret();
  return TRUE;
}

void CBxTextEngine::SetCaret(int line, int column) {
  if (line == -1 && column == -1) {
    MoveCaretTo(count_, false);
    return;
  }
  const TextLineNode* node = LineAt(std::clamp(line, 0, GetLineCount() - 1));
  MoveCaretTo(OffsetOf(node, std::clamp(column, 0, node->Length())), false);
}

void CBxTextEngine::MoveCaretTo(LONG offset, bool extend) {
  if (extend && selectionEnabled_) {
    // The anchor stays where the selection began; without one the caret's old place becomes the
    // anchor.
    SetSelection(anchor_ >= 0 ? anchor_ : caret_, offset);
  } else {
    SetSelection(-1, offset);
  }
  KeepCaretVisible();
  PlaceCaret();
}

// Skips the rest of the word and then the separators after it, never crossing a break: in "ab. cd"
// the move from 0 goes to 4. WordLeft does the reverse, from 4 back to 0.
LONG CBxTextEngine::WordRight(LONG offset) const {
  const std::u16string text = GetText();
  const auto size = static_cast<LONG>(text.size());
  if (offset >= size) return size;
  // At a paragraph's end the move steps over the break alone.
  if (text[offset] == u'\r') return std::min(offset + 2, size);
  LONG at = offset;
  while (at < size && text[at] != u'\r' && !IsSeparator(text[at])) ++at;
  while (at < size && text[at] != u'\r' && IsSeparator(text[at])) ++at;
  return at;
}

LONG CBxTextEngine::WordLeft(LONG offset) const {
  const std::u16string text = GetText();
  if (offset <= 0) return 0;
  if (text[offset - 1] == u'\n') return std::max<LONG>(offset - 2, 0);
  LONG at = offset;
  while (at > 0 && text[at - 1] != u'\n' && IsSeparator(text[at - 1])) --at;
  while (at > 0 && text[at - 1] != u'\n' && !IsSeparator(text[at - 1])) --at;
  return at;
}

// Geometry.

int CBxTextEngine::XOfColumn(const TextLineNode* line, int column) const {
  int x = 0;
  for (int i = 0; i < column && i < line->Length(); ++i)
    x += static_cast<int>(line->Attributes()[i]);
  return x;
}

int CBxTextEngine::ColumnAtX(const TextLineNode* line, int x) const {
  int left = 0;
  for (int i = 0; i < line->Length(); ++i) {
    const int width = static_cast<int>(line->Attributes()[i]);
    // The nearer edge wins. With characters 10 wide, x 4 gives column 0 and x 5 column 1. An x
    // left of the text gives column 0.
    if (x < left + width) return x * 2 >= left * 2 + width ? i + 1 : i;
    left += width;
  }
  return line->Length();
}

int CBxTextEngine::VisibleLines() const {
  // Counts whole lines, 3 for a height of 50 with lines of 16, and at least one, so that paging
  // always moves.
  return std::max(1, static_cast<int>(textRect_.bottom - textRect_.top) / std::max(1, lineHeight_));
}

LONG CBxTextEngine::OffsetAtPoint(POINT point) const {
  const int lines = GetLineCount();
  // A point above the view gives row -1, the line before the first visible one, so that dragging
  // out of the top scrolls up a line at a time through KeepCaretVisible.
  const int row =
      point.y < textRect_.top ? -1 : static_cast<int>((point.y - textRect_.top) / lineHeight_);
  const int index = std::clamp(topLine_ + row, 0, lines - 1);
  const TextLineNode* line = LineAt(index);
  // Text starts 3 pixels right of originX_, which is 0 or negative once scrolled to the right.
  return OffsetOf(line, ColumnAtX(line, static_cast<int>(point.x - originX_ - 3)));
}

void CBxTextEngine::KeepCaretVisible() {
  const LONG oldOrigin = originX_;
  const int oldTop = topLine_;
  const Place place = PlaceOf(caret_);
  const LONG width = textRect_.right - textRect_.left;
  if (width > 0) {
    const LONG x = originX_ + 3 + XOfColumn(place.line, place.column);
    // A caret out of view is brought in by a quarter of the width, so the next few characters need
    // no further scroll. In a view from 3 to 103 a caret at 110 moves originX_ by -32 and ends up
    // at 78. To the left the origin stops at 0.
    if (x < textRect_.left) {
      originX_ = std::min<LONG>(0, originX_ + (textRect_.left + width / 4 - x));
    } else if (x + 2 >= textRect_.right) {
      originX_ -= x - (textRect_.right - width / 4);
    }
  }
  // Vertically the view moves just far enough for the caret's line to be its first or last whole
  // line.
  if (place.index < topLine_) {
    topLine_ = place.index;
  } else if (place.index >= topLine_ + VisibleLines()) {
    topLine_ = place.index - VisibleLines() + 1;
  }
  if (originX_ != oldOrigin || topLine_ != oldTop) Redraw();
}

void CBxTextEngine::PlaceCaret() {
  // The system has one caret, so it is touched only while it belongs to this window.
  if (!focused_ || readOnly_ || BwGetCaretWindow() != Window() || !Window()) return;
  const Place place = PlaceOf(caret_);
  const LONG x = originX_ + 3 + XOfColumn(place.line, place.column);
  const LONG y = place.line->Top() - LineAt(topLine_)->Top() + kFirstLineTop;
  SetCaretPos(x, y);
  const bool inside = x >= textRect_.left && x + 2 < textRect_.right && y >= textRect_.top &&
                      y + lineHeight_ < textRect_.bottom;
  // ShowCaret and HideCaret are counted by the system; calling them only on a change keeps the
  // count balanced.
  if (inside != BwIsCaretShown()) {
    if (inside) {
      ShowCaret(Window());
    } else {
      HideCaret(Window());
    }
  }
  // The input method's composition window follows the caret, so composed text appears where it
  // will be inserted.
  if (HZEMACTX context = ZemaGetContext(Window())) {
    const ZemaCompositionForm form{kZemaFormAtPoint, x, y};
    ZemaSetCompositionWindow(context, &form);
    ZemaReleaseContext(Window(), context);
  }
  RefreshCaretCell();
}

RECT CBxTextEngine::CaretCell() const {
  HWND window = Window();
  POINT at{};
  if (!window || BwGetCaretWindow() != window || !BwIsCaretShown() || !GetCaretPos(&at)) {
    return RECT{};
  }
  return RECT{at.x, at.y, at.x + 2, at.y + lineHeight_};
}

// caretCell_ is where Paint last inverted the caret. The old and the new cell are only invalidated
// here; Paint stores the new one when it draws it, so changing it here would leave the old caret
// on the screen.
void CBxTextEngine::RefreshCaretCell() {
  HWND window = Window();
  const RECT now = CaretCell();
  if (!window || EqualRect(&now, &caretCell_)) return;
  if (!IsRectEmpty(&caretCell_)) InvalidateRect(window, &caretCell_, FALSE);
  if (!IsRectEmpty(&now)) InvalidateRect(window, &now, FALSE);
}

void CBxTextEngine::Redraw() {
  // Whatever redraws the whole text may have changed its lines, its widest
  // line or the view: the bars follow.
  UpdateScrollBars();
  if (HWND window = Window()) InvalidateRect(window, nullptr, FALSE);
}

// Scrolling.

void CBxTextEngine::ScrollLines(int lines) {
  const int top = std::clamp(topLine_ + lines, 0, GetLineCount() - 1);
  if (top == topLine_) return;
  const LONG dy = LineAt(topLine_)->Top() - LineAt(top)->Top();
  topLine_ = top;
  HWND window = Window();
  if (!window || std::abs(dy) >= textRect_.bottom - textRect_.top || !IsWindowVisible(window)) {
    PlaceCaret();
    Redraw();
    return;
  }
  // The lines still shown move with ScrollDC inside the text rectangle and
  // only the uncovered ones are drawn. What waits to be painted is painted
  // first, so no stale pixels move, and the inverted caret is taken off
  // so that it does not move along with the text.
  UpdateWindow(window);
  HDC dc = GetDC(window);
  if (!IsRectEmpty(&caretCell_)) {
    InvertRect(dc, &caretCell_);
    caretCell_ = RECT{};
  }
  RECT uncovered{};
  // The text rectangle is both the moved and the clipping area, which keeps border and bars in
  // place.
  ScrollDC(dc, 0, static_cast<int>(dy), &textRect_, &textRect_, nullptr, &uncovered);
  ReleaseDC(window, dc);
  InvalidateRect(window, &uncovered, FALSE);
  UpdateScrollBars();
  PlaceCaret();
}

void CBxTextEngine::ScrollX(LONG originX) {
  if (widest_ == 0) widest_ = MeasureWidest();
  // Callers may ask for any origin; it is held between the widest line's width to the left and 0.
  originX = std::clamp<LONG>(originX, -widest_, 0);
  if (originX == originX_) return;
  originX_ = originX;
  PlaceCaret();
  Redraw();
}

void CBxTextEngine::VScroll(int code, int position) {
  if (!multiLine_) return;
  switch (code) {
    case SB_LINEUP:
      ScrollLines(-1);
      break;
    case SB_LINEDOWN:
      ScrollLines(1);
      break;
    case SB_PAGEUP:
      ScrollLines(-VisibleLines());
      break;
    case SB_PAGEDOWN:
      ScrollLines(VisibleLines());
      break;
    case SB_TOP:
      ScrollLines(-topLine_);
      break;
    case SB_BOTTOM:
      ScrollLines(GetLineCount() - 1 - topLine_);
      break;
    case SB_THUMBPOSITION:
      // The thumb's position is a line index, while ScrollLines wants a distance.
      ScrollLines(position - topLine_);
      break;
    default:
      break;
  }
}

void CBxTextEngine::HScroll(int code, int position) {
  const LONG page = textRect_.right - textRect_.left;
  switch (code) {
    case SB_LINELEFT:
    case SB_PAGELEFT:
    case SB_LEFT: {
      // A line to the left is the font's average character width.
      TextScrollOrigin origin{originX_, 0};
      ScrollTextLeft(origin, code, 1, averageWidth_, page);
      ScrollX(origin.x);
      break;
    }
    case SB_LINERIGHT:
      ScrollX(originX_ - averageWidth_);
      break;
    case SB_PAGERIGHT:
      ScrollX(originX_ - page);
      break;
    case SB_RIGHT:
      // Simply far enough to the left for ScrollX to clamp it to its limit.
      ScrollX(LONG{-1} << 30);
      break;
    case SB_THUMBPOSITION:
      // The bar's position is -originX_, as UpdateScrollBars sets it.
      ScrollX(-position);
      break;
    default:
      break;
  }
}

// Keyboard and mouse.

BOOL CBxTextEngine::KeyDown(UINT key) {
  const bool control = GetKeyState(VK_CONTROL) < 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  if (readOnly_) {
    switch (key) {
      case VK_LEFT:
        if (!Wrapping()) HScroll(control ? SB_LEFT : SB_LINELEFT, 0);
        break;
      case VK_RIGHT:
        if (!Wrapping()) HScroll(control ? SB_RIGHT : SB_LINERIGHT, 0);
        break;
      case VK_UP:
        VScroll(SB_LINEUP, 0);
        break;
      case VK_DOWN:
        VScroll(SB_LINEDOWN, 0);
        break;
      case VK_HOME:
        VScroll(SB_TOP, 0);
        break;
      case VK_END:
        if (!Wrapping()) HScroll(SB_RIGHT, 0);
        break;
      case VK_PRIOR:
        if (control) {
          HScroll(SB_PAGERIGHT, 0);
        } else {
          VScroll(SB_PAGEUP, 0);
        }
        break;
      case VK_NEXT:
        if (control) {
          HScroll(SB_PAGELEFT, 0);
        } else {
          VScroll(SB_PAGEDOWN, 0);
        }
        break;
      default:
        break;
    }
    return FALSE;
  }
  const Place place = PlaceOf(caret_);
  switch (key) {
    case VK_LEFT: {
      LONG to = caret_ - 1;
      if (control) {
        to = WordLeft(caret_);
      } else if (place.column == 0 && place.line != Head() &&
                 place.line->Previous()->Extra() != 0) {
        to = caret_ - 2;
      }
      MoveCaretTo(std::max<LONG>(to, 0), shift);
      return FALSE;
    }
    case VK_RIGHT: {
      LONG to = caret_ + 1;
      if (control) {
        to = WordRight(caret_);
      } else if (place.column == place.line->Length() && place.line->Extra() != 0) {
        to = caret_ + 2;
      }
      MoveCaretTo(std::min(to, count_), shift);
      return FALSE;
    }
    case VK_UP:
    case VK_DOWN: {
      const int index = place.index + (key == VK_UP ? -1 : 1);
      if (index < 0 || index >= GetLineCount()) return FALSE;
      const TextLineNode* target = LineAt(index);
      // The column is chosen by pixel position, since characters differ in width. The position is
      // taken anew from the caret at each step, not remembered from where the movement began.
      MoveCaretTo(OffsetOf(target, ColumnAtX(target, XOfColumn(place.line, place.column))), shift);
      return FALSE;
    }
    case VK_HOME:
      MoveCaretTo(control ? 0 : OffsetOf(place.line, 0), shift);
      return FALSE;
    case VK_END:
      MoveCaretTo(control ? count_ : OffsetOf(place.line, place.line->Length()), shift);
      return FALSE;
    case VK_PRIOR:
    case VK_NEXT:
      // Paging moves the view alone; the caret keeps its offset and may leave the screen.
      if (control) {
        HScroll(key == VK_PRIOR ? SB_PAGERIGHT : SB_PAGELEFT, 0);
      } else if (multiLine_) {
        VScroll(key == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN, 0);
      }
      return FALSE;
    case VK_DELETE:
      return DeleteNextTo(false);
    default:
      return FALSE;
  }
}

BOOL CBxTextEngine::Char(UINT code) {
  // Codes below 32 are what Ctrl with a letter sends, here C (3), V (22), X (24) and Z (26).
  // Copying comes before the read-only test because it changes nothing.
  if (code == 3) {
    Copy();
    ClearSelection();
    return FALSE;
  }
  if (readOnly_) return FALSE;
  switch (code) {
    case 8:
      return DeleteNextTo(true);
    case 13:
      return Enter();
    case 22:
      return Paste();
    case 24:
      return Cut();
    case 26:
      return Undo();
    default:
      break;
  }
  // Other control characters (Tab, Escape) leave the text and its
  // selection alone.
  if (IsControl(static_cast<char16_t>(code)) || code > 0xFFFF) return FALSE;
  // Two statements, so that the character is typed whether or not there was a selection. A
  // character the filter refuses still removes the selection, and the answer is then TRUE.
  const BOOL deleted = HasSelection() ? DeleteSelection() : FALSE;
  const BOOL typed = TypeCharacter(static_cast<char16_t>(code));
  return deleted || typed;
}

void CBxTextEngine::InputLanguageChanged(WPARAM charset, LPARAM layout) {
  TexInputLanguageChanged(charset, layout);
}

BOOL CBxTextEngine::ImeChar(UINT code) {
  const WCHAR c = TexCharCode(code);
  // A code that gives no character must be caught before the selection is deleted.
  if (readOnly_ || c == 0) return FALSE;
  if (HasSelection()) DeleteSelection();
  return TypeCharacter(c);
}

void CBxTextEngine::Click(UINT keys, POINT point) {
  if (count_ == 0) return;
  MoveCaretTo(OffsetAtPoint(point), (keys & MK_SHIFT) != 0);
}

void CBxTextEngine::Drag(UINT keys, POINT point) {
  if (!(keys & MK_LBUTTON)) return;
  MoveCaretTo(OffsetAtPoint(point), true);
}

// The word is sought around the caret and not at the point, so Click has to have placed the caret
// first. A word broken by a soft wrap is selected whole, as GetText shows no break there.
void CBxTextEngine::DoubleClick(POINT point) {
  (void)point;
  if (count_ == 0 || !selectionEnabled_) return;
  const std::u16string text = GetText();
  auto word = [&](LONG at) {
    return at >= 0 && at < static_cast<LONG>(text.size()) && !IsControl(text[at]) &&
           !IsSeparator(text[at]);
  };
  LONG from = caret_;
  LONG to = caret_;
  while (word(from - 1)) --from;
  while (word(to)) ++to;
  if (from == to) return;
  SetSelection(from, to);
  KeepCaretVisible();
  PlaceCaret();
}

// Focus, size and settings.

void CBxTextEngine::FocusIn() {
  // Must be set before PlaceCaret, which does nothing without the focus.
  focused_ = TRUE;
  HWND window = Window();
  if (!window) return;
  LOGFONTW logFont{};
  if (font_ && GetObjectW(font_, sizeof(logFont), &logFont)) {
    if (HZEMACTX context = ZemaGetContext(window)) {
      ZemaSetCompositionFont(context, &logFont);
      ZemaReleaseContext(window, context);
    }
  }
  if (!readOnly_) {
    // A new caret is hidden; PlaceCaret shows it once it lies inside the text rectangle.
    CreateCaret(window, nullptr, 2, lineHeight_);
    PlaceCaret();
  }
}

void CBxTextEngine::FocusOut() {
  HWND window = Window();
  if (HZEMACTX context = window ? ZemaGetContext(window) : nullptr) {
    ZemaEndComposition(context);
    ZemaReleaseContext(window, context);
  }
  ClearSelection();
  if (window && BwGetCaretWindow() == window) DestroyCaret();
  // With the caret destroyed CaretCell is empty, so this invalidates the cell still drawn
  // inverted.
  RefreshCaretCell();
  focused_ = FALSE;
}

void CBxTextEngine::Resize(int width, int height) {
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
  // Holds the client size as well as the bar sizes: 200 x 100 with bars of 17 gives 183, 83, 200,
  // 100. LayOutTextRect and LayOutScrollBars read all four measures back from it.
  cornerRect_ = RECT{width - bar, height - barHeight, width, height};
  LayOutTextRect();
  // Only wrapped lines depend on the width, and only a multi-line text wraps.
  if (multiLine_) Relayout();
  KeepCaretVisible();
  PlaceCaret();
}

void CBxTextEngine::LayOutTextRect() {
  // Not sized yet: the first Resize lays the rectangle out.
  if (IsRectEmpty(&cornerRect_)) return;
  const LONG width = cornerRect_.right;
  const LONG height = cornerRect_.bottom;
  const LONG bar = cornerRect_.right - cornerRect_.left;
  const LONG barHeight = cornerRect_.bottom - cornerRect_.top;
  const int inset = borderStyle_ == 1 ? 2 : borderStyle_ == 2 ? 1 : 0;
  // Bit 2 of scrollBars_ is the vertical bar. For 200 x 100, bars of 17, border style 1 and the
  // vertical bar alone, the rectangle is 3, 3, 181, 98.
  textRect_ = RECT{3, 3, (scrollBars_ & 2) ? width - inset - bar : width - 2,
                   (scrollBars_ & 1) ? height - inset - barHeight : height - 2};
  LayOutScrollBars();
}

void CBxTextEngine::LayOutScrollBars() {
  HWND window = Window();
  if (!window) return;
  const LONG width = cornerRect_.right;
  const LONG height = cornerRect_.bottom;
  const LONG cx = cornerRect_.right - cornerRect_.left;
  const LONG cy = cornerRect_.bottom - cornerRect_.top;
  const int inset = borderStyle_ == 1 ? 2 : borderStyle_ == 2 ? 1 : 0;
  const bool vertical = (scrollBars_ & 2) != 0;
  const bool horizontal = (scrollBars_ & 1) != 0;
  // Places the bar, making it when missing; destroys it when not wanted.
  // A bar of an earlier window of the host went with that window.
  auto place = [window](HWND& bar, bool wanted, DWORD style, RECT r) {
    const bool alive = bar && IsWindow(bar) && GetParent(bar) == window;
    if (!wanted) {
      if (alive) DestroyWindow(bar);
      // UpdateScrollBars skips a null handle, so an unwanted bar must not keep its old one.
      bar = nullptr;
      return;
    }
    if (alive) {
      MoveWindow(bar, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
      return;
    }
    bar = CreateWindowExW(0, WC_SCROLLBARW, u"", WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                          r.right - r.left, r.bottom - r.top, window, nullptr, nullptr, nullptr);
  };
  // With both bars each stops at the corner, which holds the size box.
  place(verticalBar_, vertical, SBS_VERT | SBS_RIGHTALIGN,
        RECT{width - inset - cx, inset, width - inset,
             horizontal ? height - inset - cy : height - inset});
  place(horizontalBar_, horizontal, SBS_HORZ | SBS_BOTTOMALIGN,
        RECT{inset, height - inset - cy, vertical ? width - inset - cx : width - inset,
             height - inset});
  place(sizeBox_, vertical && horizontal, WS_CLIPSIBLINGS | WS_DISABLED | SBS_SIZEBOX,
        RECT{width - inset - cx, height - inset - cy, width - inset, height - inset});
  UpdateScrollBars();
}

LONG CBxTextEngine::MeasureWidest() const {
  LONG widest = 0;
  const TextLineNode* line = Head();
  do {
    widest = std::max<LONG>(widest, XOfColumn(line, line->Length()));
    line = line->Next();
  } while (line != Head());
  return widest;
}

void CBxTextEngine::UpdateScrollBars() {
  auto set = [this](HWND bar, int max, int pos) {
    if (!bar) return;
    // The range counts lines or pixels from 0 and no page size is given. One single line makes the
    // vertical maximum 0, which disables the bar.
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_POS, 0, std::max(max, 0), 0, pos, 0};
    SetScrollInfo(bar, SB_CTL, &info, TRUE);
    EnableScrollBar(bar, SB_CTL, enabled_ && max > 0 ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
  };
  if (verticalBar_) set(verticalBar_, GetLineCount() - 1, topLine_);
  if (horizontalBar_) {
    widest_ = MeasureWidest();
    set(horizontalBar_, static_cast<int>(widest_) - 1, static_cast<int>(-originX_));
  }
}

// Like the other setters it answers FALSE when nothing changes, comparing truth values, since any
// nonzero BOOL counts as true. Turning it off removes the breaks for good; turning it on again
// does not bring them back.
BOOL CBxTextEngine::SetMultiLine(BOOL multiLine) {
  if ((multiLine != 0) == (multiLine_ != 0)) return FALSE;
  multiLine_ = multiLine != 0;
  Relayout();
  return TRUE;
}

BOOL CBxTextEngine::SetScrollBars(int style) {
  if (style < 0 || style > 3 || style == scrollBars_) return FALSE;
  scrollBars_ = style;
  // The rectangle comes first because Relayout wraps to its width. The horizontal bar also
  // switches wrapping off.
  LayOutTextRect();
  Relayout();
  return TRUE;
}

BOOL CBxTextEngine::SetBorderStyle(int style) {
  if (style < 0 || style > 2 || style == borderStyle_) return FALSE;
  borderStyle_ = style;
  // The bars' inset follows the border, and the text's width with it.
  const LONG right = textRect_.right;
  LayOutTextRect();
  if (multiLine_ && textRect_.right != right) Relayout();
  Redraw();
  return TRUE;
}

BOOL CBxTextEngine::SetReadOnly(BOOL readOnly) {
  if ((readOnly != 0) == (readOnly_ != 0)) return FALSE;
  readOnly_ = readOnly != 0;
  // The record cannot be undone while read-only, and it does not return when the text becomes
  // editable again.
  EmptyUndo();
  HWND window = Window();
  if (focused_ && window) {
    if (readOnly_) {
      if (BwGetCaretWindow() == window) DestroyCaret();
      RefreshCaretCell();
    } else {
      CreateCaret(window, nullptr, 2, lineHeight_);
      PlaceCaret();
    }
  }
  Redraw();
  return TRUE;
}

BOOL CBxTextEngine::SetPasswordChar(WCHAR character) {
  if (character == passwordChar_) return FALSE;
  passwordChar_ = character;
  // Stored widths are those of the characters shown, so all have to be measured again. The text
  // itself stays as typed.
  widthCache_.clear();
  Relayout();
  return TRUE;
}

BOOL CBxTextEngine::SetMaxLength(LONG limit) {
  // The limit counts a break as two units and cannot fall below the present text, so nothing is
  // ever cut off here.
  if (limit < count_ || limit > 0xFFFF || limit == limit_) return FALSE;
  limit_ = limit;
  return TRUE;
}

// Applies to what is entered from now on; text already present is not filtered again.
BOOL CBxTextEngine::SetPermitted(std::u16string_view characters) {
  if (characters == permitted_) return FALSE;
  permitted_ = std::u16string(characters);
  return TRUE;
}

BOOL CBxTextEngine::SetForbidden(std::u16string_view characters) {
  if (characters == forbidden_) return FALSE;
  forbidden_ = std::u16string(characters);
  return TRUE;
}

BOOL CBxTextEngine::SetEnabled(BOOL enabled) {
  if ((enabled != 0) == (enabled_ != 0)) return FALSE;
  enabled_ = enabled != 0;
  // Redrawing disables or enables the bars (ESB_DISABLE_BOTH).
  Redraw();
  return TRUE;
}

BOOL CBxTextEngine::SetModified(BOOL modified) {
  if ((modified != 0) == (modified_ != 0)) return FALSE;
  modified_ = modified != 0;
  return TRUE;
}

UINT CBxTextEngine::GetEditState() const {
  UINT state = 0;
  if (undoKind_ != kUndoNone) state |= kEditCanUndo;
  if (HasSelection()) {
    // Masked text may be deleted but not copied, in line with Copy and Cut.
    state |= passwordChar_ ? kEditCanDelete : kEditCanCut | kEditCanCopy | kEditCanDelete;
  }
  if (IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(CF_UNICODETEXT)) {
    state |= kEditCanPaste;
  }
  const bool whole =
      HasSelection() && std::min(anchor_, caret_) == 0 && std::max(anchor_, caret_) == count_;
  if (count_ > 0 && selectionEnabled_ && !whole) state |= kEditCanSelectAll;
  return readOnly_ ? state & kEditReadOnlyMask : state;
}

// Painting.

void CBxTextEngine::Paint(HDC dc, const RECT& client) {
  const int backIndex = enabled_ && !readOnly_ ? COLOR_WINDOW : COLOR_BTNFACE;
  FillRect(dc, &client, GetSysColorBrush(backIndex));
  auto line = [dc](LONG left, LONG top, LONG right, LONG bottom, int colour) {
    const RECT r{left, top, right, bottom};
    FillRect(dc, &r, GetSysColorBrush(colour));
  };
  const LONG l = client.left, t = client.top, r = client.right, b = client.bottom;
  if (borderStyle_ == 2) {
    line(l, t, r, t + 1, COLOR_WINDOWFRAME);
    line(l, b - 1, r, b, COLOR_WINDOWFRAME);
    line(l, t, l + 1, b, COLOR_WINDOWFRAME);
    line(r - 1, t, r, b, COLOR_WINDOWFRAME);
  } else if (borderStyle_ == 1) {
    line(l, t, r - 1, t + 1, COLOR_BTNSHADOW);
    line(l, t, l + 1, b - 1, COLOR_BTNSHADOW);
    line(l, b - 1, r, b, COLOR_BTNHIGHLIGHT);
    line(r - 1, t, r, b, COLOR_BTNHIGHLIGHT);
    line(l + 1, t + 1, r - 2, t + 2, COLOR_3DDKSHADOW);
    line(l + 1, t + 1, l + 2, b - 2, COLOR_3DDKSHADOW);
    line(l + 1, b - 2, r - 1, b - 1, COLOR_3DLIGHT);
    line(r - 2, t + 1, r - 1, b - 1, COLOR_3DLIGHT);
  }
  const int saved = SaveDC(dc);
  // Keeps a line cut off at the bottom and text scrolled sideways away from the border; RestoreDC
  // lifts the clip again.
  IntersectClipRect(dc, textRect_.left, textRect_.top, textRect_.right, textRect_.bottom);
  SelectObject(dc, font_ ? font_ : GetStockObject(DEFAULT_GUI_FONT));
  const COLORREF back = GetSysColor(backIndex);
  const COLORREF fore = enabled_ ? textColour_ : GetSysColor(COLOR_GRAYTEXT);
  const LONG selFirst = HasSelection() ? std::min(anchor_, caret_) : -1;
  const LONG selLast = HasSelection() ? std::max(anchor_, caret_) : -1;
  const TextLineNode* node = LineAt(topLine_);
  LONG offset = OffsetOf(node, 0);
  const LONG topOfView = node->Top();
  std::vector<INT> dx;
  std::u16string shown;
  for (;;) {
    const LONG y = node->Top() - topOfView + kFirstLineTop;
    if (y >= textRect_.bottom) break;
    const int length = node->Length();
    shown.assign(node->Text(), static_cast<size_t>(length));
    if (passwordChar_) shown.assign(static_cast<size_t>(length), passwordChar_);
    dx.assign(node->Attributes(), node->Attributes() + length);
    // Runs of the line: before, inside and after the selection.
    const int cuts[4] = {0, static_cast<int>(std::clamp<LONG>(selFirst - offset, 0, length)),
                         static_cast<int>(std::clamp<LONG>(selLast - offset, 0, length)), length};
    LONG x = originX_ + 3;
    // For a line starting at offset 10 with 5 characters and a selection from 12 to 20 the cuts
    // are 0, 2, 5, 5: two plain characters, three selected, none after. Without a selection both
    // inner cuts are 0 and the third run draws the whole line.
    for (int run = 0; run < 3; ++run) {
      const int from = cuts[run];
      const int to = std::max(cuts[run + 1], from);
      if (to == from) continue;
      const bool selected = run == 1;
      SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : fore);
      SetBkColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHT) : back);
      LONG width = 0;
      for (int i = from; i < to; ++i) width += dx[static_cast<size_t>(i)];
      const RECT cell{x, y, x + width, y + lineHeight_};
      ExtTextOutW(dc, x, y, ETO_OPAQUE, &cell, reinterpret_cast<LPCWSTR>(shown.data() + from),
                  static_cast<UINT>(to - from), dx.data() + from);
      x += width;
    }
    // Underlined characters.
    LONG left = originX_ + 3;
    for (int i = 0; i < length; ++i) {
      if (node->Flags()[i] == 1)
        line(left, y + lineHeight_ - 1, left + dx[i], y + lineHeight_, COLOR_WINDOWTEXT);
      left += dx[static_cast<size_t>(i)];
    }
    offset += length + (node->Extra() != 0 ? 2 : 0);
    node = node->Next();
    if (node == Head()) break;
  }
  RestoreDC(dc, saved);
  // May show or hide the caret, so it has to run before its cell is read for drawing.
  PlaceCaret();
  // The window layer leaves the caret to its window: drawn inverted.
  caretCell_ = CaretCell();
  if (!IsRectEmpty(&caretCell_)) InvertRect(dc, &caretCell_);
}

std::u16string BxCompositionString(HZEMACTX context, DWORD index) {
  // The first call asks for the size in bytes; zero or a negative answer gives an empty string.
  const LONG bytes = ZemaGetCompositionString(context, index, nullptr, 0);
  if (bytes <= 0) return {};
  std::u16string units(static_cast<size_t>(bytes) / sizeof(char16_t), u'\0');
  const LONG copied = ZemaGetCompositionString(context, index, units.data(),
                                               static_cast<DWORD>(units.size() * sizeof(char16_t)));
  // The second call may deliver less than announced, so the string is cut to what was copied.
  units.resize(copied > 0 ? static_cast<size_t>(copied) / sizeof(char16_t) : 0);
  return units;
}
