// The text storage of the open text frame: the four blocks, the two read
// windows, and the primitives through which every edit inserts, deletes,
// overwrites and reads positions.
#include <algorithm>
#include <cstring>
#include <vector>

#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "text/TextFrameEditor.h"
#include "view/errors/LibraryErrors.h"

using namespace textstore;
using textlayout::TextLineRecord;

namespace {

constexpr int kCharCountAt = 34;
constexpr int kLineCountAt = 32;
constexpr int kCharBytes = 2;

}  // namespace

// The character block has elements of one byte, so its offsets are positions times kCharBytes; the
// attribute and font blocks count whole records and take positions directly. The three must stay
// parallel, with one record in each for every character unit.
CTextFrameEditor::CTextFrameEditor(ITextFrameDocument* document) : document_(document) {
  charBlock_ = MiscBlockCreate(0, 1);
  attrBlock_ = MiscBlockCreate(0, kAttributeBytes);
  fontRecBlock_ = MiscBlockCreate(0, kFontRecordBytes);
  fontTableBlock_ = MiscBlockCreate(0, 1);
  scratchBlock_ = MiscBlockCreate(0, sizeof(LineSlot));
  workBlock_ = MiscBlockCreate(0, 1);
  const MISCBLOCK blocks[] = {charBlock_,      attrBlock_,    fontRecBlock_,
                              fontTableBlock_, scratchBlock_, workBlock_};
  if (std::find(std::begin(blocks), std::end(blocks), MISCBLOCK{0}) != std::end(blocks)) {
    // The blocks that were made are freed here, because a destructor does not run for an object
    // whose constructor throws.
    for (MISCBLOCK b : blocks) {
      if (b) MiscBlockFree(b);
    }
    RaiseMemoryBlockError();
  }
}

int CTextFrameEditor::CharCount() const { return shared::ReadI16LE(record_.data() + kCharCountAt); }

void CTextFrameEditor::SetCharCount(int count) {
  shared::PutI16LE(record_.data() + kCharCountAt, static_cast<int16_t>(count));
}

int CTextFrameEditor::LineCount() const { return shared::ReadI16LE(record_.data() + kLineCountAt); }

// A count of 0 makes the next GetChar or LoadAttributes read its block again, and -1 makes
// ParagraphStartOf scan from the start. The edits below call this whenever they change a block, or
// the windows would go on serving old text.
void CTextFrameEditor::EmptyWindows() {
  charWindowCount_ = 0;
  attrWindowCount_ = 0;
  paraScanAt_ = -1;
}

// An empty text is three paragraph ends with a count of 1: one at position 0 in front of the first
// paragraph, one at CharCount() that closes it, and one behind. The blocks thus hold CharCount() +
// 2 units. The new records take the current attributes and font, which outlive the reset.
void CTextFrameEditor::ResetText() {
  for (MISCBLOCK b : {charBlock_, attrBlock_, fontRecBlock_}) MiscBlockClear(b);
  const char16_t ends[3] = {kParagraphEnd, kParagraphEnd, kParagraphEnd};
  SetCharCount(0);
  uint8_t attrs[3 * kAttributeBytes] = {};
  uint8_t fonts[3 * kFontRecordBytes] = {};
  for (int i = 0; i < 3; ++i) {
    std::memcpy(attrs + i * kAttributeBytes, currentAttributes_.data(), kAttributeBytes);
    std::memcpy(fonts + i * kFontRecordBytes, currentFont_.data(), kFontRecordBytes);
  }
  MiscBlockInsert(charBlock_, 0, 3 * kCharBytes, ends);
  MiscBlockInsert(attrBlock_, 0, 3, attrs);
  MiscBlockInsert(fontRecBlock_, 0, 3, fonts);
  SetCharCount(1);
  EmptyWindows();
}

char16_t CTextFrameEditor::GetChar(int pos) {
  const int n = CharCount();
  // The last stored unit is at n + 1; any position behind it is moved to n + 2 and reads as a
  // space, so callers may look a little ahead without a check of their own.
  pos = std::clamp(pos, 0, n + 2);
  if (pos < charWindowStart_ || pos >= charWindowStart_ + charWindowCount_) {
    const int count = std::clamp(n - pos + 2, 0, kWindowUnits);
    uint8_t bytes[kWindowUnits * kCharBytes];
    const uint32_t got = MiscBlockRead(charBlock_, static_cast<uint32_t>(pos) * kCharBytes,
                                       count * kCharBytes, bytes);
    charWindowStart_ = pos;
    // The window counts as full even after a short read, since the loop fills the rest with
    // spaces.
    charWindowCount_ = kWindowUnits;
    for (int i = 0; i < kWindowUnits; ++i) {
      // Units missing at the end of the text read as spaces.
      charWindow_[i] = static_cast<uint32_t>(i * kCharBytes + 1) < got
                           ? shared::ReadU16LE(bytes + i * kCharBytes)
                           : kSpace;
    }
  }
  return charWindow_[pos - charWindowStart_];
}

// Reads the block itself and leaves the window alone. A position outside the text answers a
// paragraph end, where GetChar would clamp it.
char16_t CTextFrameEditor::GetCharDirect(int pos) const {
  uint8_t bytes[kCharBytes];
  if (pos < 0 || MiscBlockRead(charBlock_, static_cast<uint32_t>(pos) * kCharBytes, kCharBytes,
                               bytes) != kCharBytes) {
    return kParagraphEnd;
  }
  return shared::ReadU16LE(bytes);
}

void CTextFrameEditor::SetCurrentAttributes(const uint8_t* attributes, const uint8_t* font) {
  std::memcpy(currentAttributes_.data(), attributes, kAttributeBytes);
  std::memcpy(currentFont_.data(), font, kFontRecordBytes);
}

// Makes the records at pos the current attributes and font, which new units such as property
// groups then receive. The window holds both kinds of record and is refilled from pos on when pos
// lies outside it.
void CTextFrameEditor::LoadAttributes(int pos) {
  const int n = CharCount();
  pos = std::clamp(pos, 0, std::max(n + 1, 0));
  if (pos < attrWindowStart_ || pos >= attrWindowStart_ + attrWindowCount_) {
    const int count = std::clamp(n - pos + 2, 0, kWindowUnits);
    const uint32_t got = MiscBlockRead(attrBlock_, pos, count, attrWindow_.data());
    MiscBlockRead(fontRecBlock_, pos, count, fontWindow_.data());
    attrWindowStart_ = pos;
    // Unlike the character window this one counts only the records that were read; with none, the
    // current attributes stay as they were.
    attrWindowCount_ = static_cast<int>(got);
    if (got == 0) return;
  }
  const int i = pos - attrWindowStart_;
  std::memcpy(currentAttributes_.data(), attrWindow_.data() + i * kAttributeBytes, kAttributeBytes);
  std::memcpy(currentFont_.data(), fontWindow_.data() + i * kFontRecordBytes, kFontRecordBytes);
}

// Goes past the window for a single record and leaves the window unchanged.
void CTextFrameEditor::LoadAttributesDirect(int pos) {
  if (pos < 0) return;
  MiscBlockRead(attrBlock_, pos, 1, currentAttributes_.data());
  MiscBlockRead(fontRecBlock_, pos, 1, currentFont_.data());
}

// A null pointer leaves that block out. A block that yields fewer records than asked raises an
// error, so a normal return means that the buffers are filled.
void CTextFrameEditor::ReadRange(int pos, int n, char16_t* chars, uint8_t* attrs,
                                 uint8_t* fonts) const {
  if (n <= 0) return;
  if (pos < 0) RaiseMemoryBlockError();
  const auto at = static_cast<uint32_t>(pos);
  const auto count = static_cast<uint32_t>(n);
  if (chars) ReadChars(pos, n, chars);
  if (attrs && MiscBlockRead(attrBlock_, at, count, attrs) != count) RaiseMemoryBlockError();
  if (fonts && MiscBlockRead(fontRecBlock_, at, count, fonts) != count) RaiseMemoryBlockError();
}

void CTextFrameEditor::ReadChars(int pos, int n, char16_t* chars) const {
  if (n <= 0) return;
  std::vector<uint8_t> bytes(static_cast<size_t>(n) * kCharBytes);
  if (pos < 0 || MiscBlockRead(charBlock_, static_cast<uint32_t>(pos) * kCharBytes, bytes.size(),
                               bytes.data()) != bytes.size()) {
    RaiseMemoryBlockError();
  }
  for (int i = 0; i < n; ++i) chars[i] = shared::ReadU16LE(bytes.data() + i * kCharBytes);
}

int CTextFrameEditor::InsertRange(int pos, int n, const char16_t* chars, const uint8_t* attrs,
                                  const uint8_t* fonts) {
  return InsertBeforeDeleting(pos, n, chars, attrs, fonts, 0);
}

// Puts n units and their records in front of pos. The parameter removed tells how many units the
// caller will delete afterwards and only serves the limit check: a text 5 units below the limit
// accepts 10 new units when 8 are to go. The line starts are not touched; that is left to callers
// such as InsertAtLine.
int CTextFrameEditor::InsertBeforeDeleting(int pos, int n, const char16_t* chars,
                                           const uint8_t* attrs, const uint8_t* fonts,
                                           int removed) {
  if (n <= 0) return 0;
  // The count after the change decides: 16-bit positions must keep
  // reaching every unit.
  if (CharCount() + n - std::max(removed, 0) > kMaxTextUnits) {
    EmptyWindows();
    ThrowDocumentError(kErrTextFull);
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(n) * kCharBytes);
  for (int i = 0; i < n; ++i) shared::PutU16LE(bytes.data() + i * kCharBytes, chars[i]);
  const auto at = static_cast<uint32_t>(pos);
  const auto count = static_cast<uint32_t>(n);
  const uint32_t charsIn = MiscBlockInsert(charBlock_, at * kCharBytes, bytes.size(), bytes.data());
  const uint32_t attrsIn = MiscBlockInsert(attrBlock_, at, count, attrs);
  const uint32_t fontsIn = MiscBlockInsert(fontRecBlock_, at, count, fonts);
  int inserted = n;
  // If one block took less than asked, what went in is removed from all three, so that they stay
  // parallel. The caller sees a result of 0 and blockFailed_ set.
  if (charsIn != bytes.size() || attrsIn != count || fontsIn != count) {
    blockFailed_ = true;
    MiscBlockDelete(charBlock_, at * kCharBytes, charsIn);
    MiscBlockDelete(attrBlock_, at, attrsIn);
    MiscBlockDelete(fontRecBlock_, at, fontsIn);
    inserted = 0;
  }
  MoveMarkedRangeForInsert(pos, inserted);
  SetCharCount(CharCount() + inserted);
  EmptyWindows();
  textChanged_ = true;
  return inserted;
}

void CTextFrameEditor::DeleteRange(int pos, int n) {
  if (n <= 0) return;
  const auto at = static_cast<uint32_t>(pos);
  const auto count = static_cast<uint32_t>(n);
  // The windows are emptied before the blocks change, so that an error halfway does not leave old
  // text in them.
  EmptyWindows();
  textChanged_ = true;
  if (pos < 0 ||
      MiscBlockDelete(charBlock_, at * kCharBytes, count * kCharBytes) != count * kCharBytes ||
      MiscBlockDelete(attrBlock_, at, count) != count ||
      MiscBlockDelete(fontRecBlock_, at, count) != count) {
    RaiseMemoryBlockError();
  }
  MoveMarkedRangeForDelete(pos, n);
  SetCharCount(CharCount() - n);
}

void CTextFrameEditor::OverwriteRecords(int pos, int n, const uint8_t* attrs,
                                        const uint8_t* fonts) {
  if (n <= 0) return;
  const auto at = static_cast<uint32_t>(pos);
  const auto count = static_cast<uint32_t>(n);
  EmptyWindows();
  textChanged_ = true;
  // The new records go in front of the old ones, which are deleted after,
  // so that a failed insert leaves the old records.
  const uint32_t attrsIn = MiscBlockInsert(attrBlock_, at, count, attrs);
  const uint32_t fontsIn = MiscBlockInsert(fontRecBlock_, at, count, fonts);
  if (attrsIn != count || fontsIn != count) {
    MiscBlockDelete(attrBlock_, at, attrsIn);
    MiscBlockDelete(fontRecBlock_, at, fontsIn);
    RaiseMemoryBlockError();
  }
  // The insert pushed the old records back by count: with two records at 5, the new ones stand at
  // 5 and 6 and the old ones at 7 and 8, which go now.
  if (MiscBlockDelete(attrBlock_, at + count, count) != count ||
      MiscBlockDelete(fontRecBlock_, at + count, count) != count) {
    RaiseMemoryBlockError();
  }
}

// Changes characters only. The number of units stays the same, so the records, line starts and
// marked range remain valid.
void CTextFrameEditor::OverwriteChars(int pos, int n, const char16_t* chars) {
  if (n <= 0) return;
  EmptyWindows();
  textChanged_ = true;
  std::vector<uint8_t> bytes(static_cast<size_t>(n) * kCharBytes);
  for (int i = 0; i < n; ++i) shared::PutU16LE(bytes.data() + i * kCharBytes, chars[i]);
  const uint32_t end = MiscBlockSize(charBlock_);
  const auto at = static_cast<uint32_t>(pos) * kCharBytes;
  // In place only: the write may not grow the block past the text.
  if (pos < 0 || at + bytes.size() > end ||
      MiscBlockOverwrite(charBlock_, at, bytes.size(), bytes.data()) != bytes.size()) {
    RaiseMemoryBlockError();
  }
}

void CTextFrameEditor::ReplaceRange(int pos, int n, const char16_t* chars, const uint8_t* attrs,
                                    const uint8_t* fonts) {
  // Records come first: if that step raises an error, the characters are still the old ones.
  OverwriteRecords(pos, n, attrs, fonts);
  OverwriteChars(pos, n, chars);
}

void CTextFrameEditor::SetMarkedRange(int start, int end) {
  rangeMarked_ = true;
  markedStart_ = start;
  markedEnd_ = end;
}

// Keeps the marked range, whose ends are both inclusive, on the same text. With 10 to 15 marked, 3
// units inserted at 9 give 13 to 18; at 10 they join the range and give 10 to 18; at 16 nothing
// changes.
void CTextFrameEditor::MoveMarkedRangeForInsert(int pos, int count) {
  if (!rangeMarked_ || count <= 0) return;
  if (pos < markedStart_) {
    markedStart_ += count;
    markedEnd_ += count;
  } else if (pos <= markedEnd_) {
    markedEnd_ += count;
  }
}

// With 10 to 15 marked, deleting 12 to 15 leaves 10 to 11. Deleting 8 to 12 leaves 8 to 10, which
// are the former 13 to 15. Deleting the whole range removes the mark.
void CTextFrameEditor::MoveMarkedRangeForDelete(int pos, int count) {
  if (!rangeMarked_ || count <= 0) return;
  const int last = pos + count - 1;
  if (last < markedStart_) {
    markedStart_ -= count;
    markedEnd_ -= count;
  } else if (pos <= markedStart_ && last >= markedEnd_) {
    rangeMarked_ = false;
  } else if (pos <= markedEnd_) {
    // Overlap: the range keeps what was not deleted.
    const int keptBefore = std::max(0, pos - markedStart_);
    const int keptAfter = std::max(0, markedEnd_ - last);
    markedStart_ = std::min(markedStart_, pos);
    markedEnd_ = markedStart_ + keptBefore + keptAfter - 1;
  }
}

// ---- The stream's groups ----

int CTextFrameEditor::PropertyGroupLength(int paraStart) {
  // A property group follows its paragraph end as [30, L, entries, L, 30], and L counts all of
  // these units. The answer is 0 when there is no group or when its length is too small or runs
  // past the text, so callers can add the result without a test: the paragraph's text starts at
  // paraStart + 1 + length.
  if (GetChar(paraStart) != kParagraphEnd || GetChar(paraStart + 1) != kPropertyGroup) return 0;
  const int length = GetChar(paraStart + 2);
  if (length < kPropertyFrameUnits || paraStart + length > CharCount() + 1) return 0;
  return length;
}

int CTextFrameEditor::ParagraphStartOf(int pos) {
  // The stream is scanned from its start: a paragraph end's code can stand
  // inside a property group as a value, so a backward scan cannot tell. A
  // scan goes on from where the last one stopped when the position lies
  // behind it and the characters are unchanged (a layout asks line after
  // line down the text), which is where a scan from the start would pass.
  int start = 0;
  int p = 0;
  // The answer is the position of the paragraph end that opens the paragraph, not of its first
  // character. The limit is exclusive, so a paragraph end at pos still belongs to the paragraph it
  // closes: with paragraph ends at 0 and 3, position 3 answers 0 and position 4 answers 3.
  const int end = std::min(pos, CharCount() + 1);
  uint64_t stamp = 0;
  // The stamp of the character block tells whether the text is still the one scanned before.
  // Without a stamp nothing is remembered, and the next call starts at 0.
  const bool stamped = MiscBlockGetStamps(&charBlock_, 1, &stamp) != 0;
  if (stamped && paraScanAt_ >= 0 && paraScanAt_ <= end && stamp == paraScanStamp_) {
    p = paraScanAt_;
    start = paraScanStart_;
  }
  while (p < end) {
    const char16_t c = GetChar(p);
    if (c == kParagraphEnd) {
      start = p;
      const int group = PropertyGroupLength(p);
      p += 1 + group;
      continue;
    }
    if (c == kGroupHeader) {
      const int header = GetChar(p + 1);
      if (header > 0) {
        // The whole group is jumped, so that a value in its header equal to a paragraph end is not
        // taken for one. A header length of 0 falls through to a step of one unit, which keeps the
        // scan moving.
        const int enclosed = GetChar(p + header - 3) & kGroupByteMask;
        p += header + enclosed + kTrailerUnits;
        continue;
      }
    }
    ++p;
  }
  paraScanAt_ = stamped ? p : -1;
  paraScanStart_ = start;
  paraScanStamp_ = stamp;
  return start;
}

int CTextFrameEditor::ParagraphStart(int line) {
  line = std::clamp(line, 1, std::max(1, LineCount()));
  return ParagraphStartOf(lines_[line].start);
}

int CTextFrameEditor::LineOfPosition(int lineHint, int pos) const {
  const int count = std::max(1, LineCount());
  int line = std::clamp(lineHint, 1, count);
  while (line > 1 && pos < lines_[line].start) --line;
  while (line < count && pos >= lines_[line + 1].start) ++line;
  return line;
}

int CTextFrameEditor::GroupStartOf(int textPos) { return textPos - GetChar(textPos) - 2; }

int CTextFrameEditor::GroupEndOf(int textPos) {
  return textPos + GetChar(textPos) - kTrailerUnits + 2;
}

// Answers the position just behind the group that starts at at, or 0 if it is damaged or reaches
// past last. The header has its code and its length at both ends, with the member count in front
// of the second length; the members and a trailer that repeats the count follow. With at 10, a
// header of 8 units and 2 members, the count is at 15, the members at 18 and 19 and the trailer
// starts at 20.
int CTextFrameEditor::GroupEndAt(int at, int last) {
  const int header = GetChar(at + 1);
  if (header < kLeastGroupHeader || at + header - 1 > last) return 0;
  if (GetChar(at + header - 1) != kGroupHeader || GetChar(at + header - 2) != header) return 0;
  const int members = GetChar(at + header - 3) & kGroupByteMask;
  const int trailer = at + header + members;
  if (trailer + kTrailerUnits - 1 > last || GetChar(trailer) != kGroupTrailer ||
      (GetChar(trailer + 1) & kGroupByteMask) != members || GetChar(trailer + 2) != kGroupTrailer) {
    return 0;
  }
  return trailer + kTrailerUnits;
}

bool CTextFrameEditor::IsAfterGroupHeader(int pos) { return GetChar(pos - 1) == kGroupHeader; }

int CTextFrameEditor::GroupKindAt(int pos) {
  // pos is the first enclosed unit: the header ends [..., N, H, 28] before it.
  const int header = GetChar(pos - 2);
  // pos minus the header length is the group's first unit, and the kind stands two units behind
  // it: with pos 18 and a header of 8, the kind is at 12.
  return GetChar(pos - header + 2) & kGroupByteMask;
}

// Takes one caret step, which never ends on a group's header or trailer code in a well-formed
// text. A group with its header at 10 to 17 and members 18 and 19 is entered from 9 at 18 and left
// from 19 to behind the trailer. The trailer is tested before the header, so that a group right
// behind another one is entered in the same step.
int CTextFrameEditor::NextPosition(int pos) {
  const int last = CharCount() + 1;
  int next = std::min(pos + 1, last);
  if (GetChar(pos) == kParagraphEnd) next += PropertyGroupLength(pos);
  if (GetChar(next) == kGroupTrailer) next += kTrailerUnits;
  if (next < last && GetChar(next) == kGroupHeader) {
    const int header = GetChar(next + 1);
    if ((GetChar(next + 2) & kGroupByteMask) == kSuperscriptKind) {
      // A superscript group is one step: past its trailer.
      next += header + (GetChar(next + header - 3) & kGroupByteMask) + kTrailerUnits;
    } else {
      next += header;
    }
  }
  return std::min(next, last);
}

int CTextFrameEditor::PreviousPosition(int pos) {
  if (pos <= 0) return 0;
  // The step before pos is the last step of a walk from the paragraph's
  // start, so both directions step over the same groups.
  int p = ParagraphStartOf(pos);
  for (;;) {
    const int next = NextPosition(p);
    // NextPosition stays where it is at the end of the text, and the second test ends the walk
    // there. Each call walks the paragraph from its start, so the cost grows with the distance.
    if (next >= pos || next == p) return p;
    p = next;
  }
}

// ---- Edits at caret positions ----

void CTextFrameEditor::ShiftFollowingLines(int line, int delta) {
  const int count = LineCount();
  // The entry behind the last line moves along with the others, within the bounds of the table.
  for (int i = line + 1; i <= count + 1 && i < textlayout::kLineTableSize; ++i) {
    lines_[i].start = static_cast<int16_t>(lines_[i].start + delta);
  }
}

// Inserts units, moves the line starts and lays the text out again from line. The result can be
// larger than n, because a new paragraph end may bring a property group; callers must go on from
// the result.
int CTextFrameEditor::InsertAtLine(int line, int pos, int n, const char16_t* chars,
                                   const uint8_t* attrs, const uint8_t* fonts, bool snap) {
  std::vector<char16_t> units(chars, chars + n);
  std::vector<uint8_t> attrRecords(attrs, attrs + static_cast<size_t>(n) * kAttributeBytes);
  std::vector<uint8_t> fontRecords(fonts, fonts + static_cast<size_t>(n) * kFontRecordBytes);
  if (n == 1 && chars[0] == kParagraphEnd) {
    if (line <= 1 && pos <= 1) {
      // A new empty first paragraph: behind the 13 at position 0 and in
      // front of the first paragraph's group, which stays with its text.
      pos = 1;
    } else if (pos <= CharCount()) {
      const int paraStart = ParagraphStartOf(pos);
      const int group = PropertyGroupLength(paraStart);
      // Splitting the text of a paragraph that has properties gives the new paragraph end a copy
      // of the group, so that both halves keep them: 13, group, "ab|cd" becomes 13, group, "ab",
      // 13, group, "cd".
      if (group > 0 && pos > paraStart + group) {
        std::vector<char16_t> copy(static_cast<size_t>(group));
        ReadChars(paraStart + 1, group, copy.data());
        units.insert(units.end(), copy.begin(), copy.end());
        for (int i = 0; i < group; ++i) {
          attrRecords.insert(attrRecords.end(), currentAttributes_.begin(),
                             currentAttributes_.end());
          fontRecords.insert(fontRecords.end(), currentFont_.begin(), currentFont_.end());
        }
      }
    }
  }
  if (snap && pos > 0) {
    const int paraStart = ParagraphStartOf(pos);
    // A position inside an information-character group moves to its start.
    for (int p = paraStart + 1 + PropertyGroupLength(paraStart); p < pos;) {
      if (GetChar(p) != kGroupHeader) {
        ++p;
        continue;
      }
      const int header = GetChar(p + 1);
      const int end = p + header + (GetChar(p + header - 3) & kGroupByteMask) + kTrailerUnits;
      if (pos < end) {
        pos = p;
        break;
      }
      p = end;
    }
    line = std::max(1, LineOfPosition(line, pos));
  }
  const int inserted = InsertRange(pos, static_cast<int>(units.size()), units.data(),
                                   attrRecords.data(), fontRecords.data());
  if (inserted > 0) {
    ShiftFollowingLines(line, inserted);
    Reflow(line, pos, pos + inserted, 0);
  }
  return inserted;
}

// The range includes its end, so 5 to 8 removes four units. The paragraph end at position 0 must
// stay, and a range that starts there is refused.
void CTextFrameEditor::DeleteSelection(const TextRange& range) {
  int end = range.end;
  // A deleted paragraph end takes its property group along.
  if (GetChar(end) == kParagraphEnd) end += PropertyGroupLength(end);
  end = std::min(end, CharCount());
  const int count = end - range.start + 1;
  if (count <= 0 || range.start <= 0) return;
  DeleteRange(range.start, count);
  ShiftFollowingLines(range.endLine, -count);
  // These lines began inside the deleted text. They all get its start, which keeps the table in
  // ascending order until Reflow sets the lines anew.
  for (int i = range.startLine + 1; i <= range.endLine && i < textlayout::kLineTableSize; ++i) {
    lines_[i].start = static_cast<int16_t>(range.start);
  }
  Reflow(std::max(range.startLine, 1), range.start, range.start, 0);
}

// ---- Paragraph property entries ----

int CTextFrameEditor::ReadParagraphEntry(int paraStart, uint16_t tag, char16_t* out) {
  // Copies the first entry with this tag to out and answers its length, or 0 if there is none. The
  // first unit of an entry holds tag and length, and the length includes that unit; out must have
  // room for the longest entry, kEntryLengthMask units.
  const int group = PropertyGroupLength(paraStart);
  // The exclusive end of the entries, in front of the closing length: a group of 8 behind a
  // paragraph end at 0 fills 1 to 8, with entries at 3 to 6 and the end at 7. Without a group the
  // end lies below the start and the loop does not run.
  const int entriesEnd = paraStart + 1 + group - 2;
  for (int p = paraStart + 3; p < entriesEnd;) {
    const char16_t w = GetChar(p);
    const int length = w & kEntryLengthMask;
    // An entry that reaches past its group is not one.
    if (length == 0 || p + length > entriesEnd) break;
    if ((w & kEntryTagMask) == tag) {
      for (int i = 0; i < length; ++i) out[i] = GetChar(p + i);
      return length;
    }
    p += length;
  }
  return 0;
}

// Answers the number of units added, 0 when an entry was overwritten in place, and -1 when the
// insert failed. The line starts are adjusted here, but the layout is left to the caller.
int CTextFrameEditor::SetParagraphEntry(int line, int paraStart, uint16_t tag, int n,
                                        const char16_t* entry) {
  const int group = PropertyGroupLength(paraStart);
  std::vector<char16_t> existing(kEntryLengthMask);
  std::vector<uint8_t> attrs;
  std::vector<uint8_t> fonts;
  // Property units need records like any other unit to keep the blocks parallel; they get the
  // current ones.
  auto recordsFor = [&](int count) {
    attrs.clear();
    fonts.clear();
    for (int i = 0; i < count; ++i) {
      attrs.insert(attrs.end(), currentAttributes_.begin(), currentAttributes_.end());
      fonts.insert(fonts.end(), currentFont_.begin(), currentFont_.end());
    }
  };
  if (group > 0) {
    for (int p = paraStart + 3; p < paraStart + 1 + group - 2;) {
      const char16_t w = GetChar(p);
      const int length = w & kEntryLengthMask;
      if (length == 0) break;
      // Only an entry of equal length can be overwritten without moving text. Otherwise the new
      // entry goes in front of the others, where ReadParagraphEntry meets it first.
      if ((w & kEntryTagMask) == tag && length == n) {
        OverwriteChars(p, n, entry);
        return 0;
      }
      p += length;
    }
    // A new entry behind [30, L]; both length units grow by it.
    recordsFor(n);
    if (InsertRange(paraStart + 3, n, entry, attrs.data(), fonts.data()) != n || blockFailed_) {
      return -1;
    }
    // The two lengths must agree again before the group is next read. With the paragraph end at 0,
    // a group of 8 and an entry of 3, both units 2 and 10 become 11.
    const char16_t length = static_cast<char16_t>(group + n);
    OverwriteChars(paraStart + 2, 1, &length);
    OverwriteChars(paraStart + length - 1, 1, &length);
    ShiftFollowingLines(line, n);
    return n;
  }
  // The first entry brings its own frame, a code and a length on each side: an entry of 2 units
  // makes [30, 6, entry, 6, 30].
  const int total = n + kPropertyFrameUnits;
  std::vector<char16_t> whole;
  whole.push_back(kPropertyGroup);
  whole.push_back(static_cast<char16_t>(total));
  whole.insert(whole.end(), entry, entry + n);
  whole.push_back(static_cast<char16_t>(total));
  whole.push_back(kPropertyGroup);
  recordsFor(total);
  if (InsertRange(paraStart + 1, total, whole.data(), attrs.data(), fonts.data()) != total ||
      blockFailed_) {
    return -1;
  }
  ShiftFollowingLines(line, total);
  return total;
}

// Removes the first entry with this tag and answers the number of units taken out, which is the
// whole group when nothing else was in it, or 0 if the tag was not found. As in SetParagraphEntry,
// the layout is left to the caller.
int CTextFrameEditor::RemoveParagraphEntry(int line, int paraStart, uint16_t tag) {
  const int group = PropertyGroupLength(paraStart);
  for (int p = paraStart + 3; group > 0 && p < paraStart + 1 + group - 2;) {
    const char16_t w = GetChar(p);
    const int length = w & kEntryLengthMask;
    if (length == 0) break;
    if ((w & kEntryTagMask) != tag) {
      p += length;
      continue;
    }
    if (group - length <= kPropertyFrameUnits) {
      // The last entry: the group goes with it.
      DeleteRange(paraStart + 1, group);
      ShiftFollowingLines(line, -group);
      return group;
    }
    DeleteRange(p, length);
    // The deletion has already moved the closing length up, so it is written at its new place: a
    // group of 11 behind position 0 that loses 3 units has its lengths at 2 and 7.
    const char16_t shorter = static_cast<char16_t>(group - length);
    OverwriteChars(paraStart + 2, 1, &shorter);
    OverwriteChars(paraStart + shorter - 1, 1, &shorter);
    ShiftFollowingLines(line, -length);
    return length;
  }
  return 0;
}

// ---- Text export ----

int CTextFrameEditor::CopyRangeAsText(const TextRange& range, std::u16string* text,
                                      bool clipboard) {
  // The range includes its end. The text is appended to what the caller's string already holds,
  // but running out of memory empties the string and answers 0.
  const int last = std::min(range.end, CharCount() + 1);
  try {
    for (int p = std::max(range.start, 0); p <= last;) {
      const char16_t c = GetChar(p);
      if (c == kParagraphEnd) {
        const int group = PropertyGroupLength(p);
        // The paragraph end at 0 opens the text and is not a line break. For the clipboard a
        // paragraph end in last place is dropped too: "ab" with its paragraph end gives "ab" there
        // and "ab\r\n" otherwise.
        if (p != 0 && !(clipboard && p == last)) text->append(u"\r\n");
        p += 1 + group;
        continue;
      }
      if (c == kGroupHeader) {
        const int header = GetChar(p + 1);
        const int enclosed = GetChar(p + header - 3) & kGroupByteMask;
        // Only the enclosed characters are exported, not the header and trailer. They are copied
        // whole, even when the range ends inside the group.
        for (int i = 0; i < enclosed; ++i) text->push_back(GetChar(p + header + i));
        p += header + enclosed + kTrailerUnits;
        continue;
      }
      text->push_back(c);
      ++p;
    }
  } catch (const std::bad_alloc&) {
    text->clear();
    text->shrink_to_fit();
    return 0;
  }
  return 1;
}
