// The line layout of the open text frame: characters measured into slots,
// lines broken by the Japanese line-start and line-end rules and, when the
// frame keeps them, whole Latin words; tabs, spreading and alignment; line
// heights and pitches; lines placed in columns; a frame that follows its
// text grown to it.
#include <algorithm>
#include <array>
#include <cstring>

#include "bwmisc32/MiscWidth.h"
#include "bwtex/TexAttributes.h"
#include "bwtex/TexFont.h"
#include "shared/ByteOrder.h"
#include "text/TextFrameEditor.h"

using namespace textstore;
using namespace textlayout;

namespace {

// Byte offsets into the frame record. The rectangle is four 32-bit little-endian fields in the
// order left, top, right, bottom, bytes 8 to 23.
constexpr int kRectAt = 8;
constexpr int kLineCountAt = 32;
constexpr int kCompositionAt = 36;
constexpr int kLineSpacingAt = 48;
constexpr int kCharSpacingAt = 50;
constexpr int kCharSizeAt = 52;
constexpr int kColumnCountAt = 54;
constexpr int kFitModeAt = 62;
constexpr uint8_t kFitModeMask = 0x03;
constexpr int kFitHeight = 1;
constexpr int kFitBoth = 2;
// The room a growing frame is given before it takes its text's extent.
constexpr int kGrowthRoom = 32001;

// Composition word bits.
constexpr uint16_t kDirectionMask = 0x0007;
constexpr uint16_t kNoSpreading = 0x0008;
constexpr int kPitchModeShift = 4;
constexpr int kPitchModeSpacingOnly = 2;
constexpr uint16_t kKeepLatinWords = 0x0040;
constexpr uint16_t kNoProhibitions = 0x0080;
constexpr uint16_t kCharAlignMask = 0x0300;
constexpr uint16_t kCharAlignFar = 0x0100;
constexpr uint16_t kCharAlignNear = 0x0200;
constexpr int kAlignShift = 10;
constexpr int kTabCodeShift = 12;
constexpr int kAlignCentre = 1;
constexpr int kAlignEnd = 2;

// A line that misses its limit by up to 4 either way counts as filled and is left unspread.
constexpr int kSpreadTolerance = 4;
constexpr int kMinTabWidth = 10;
constexpr int kSlotCountCut = 202;
constexpr int kHalfWidthRound = 512;
constexpr int kPercentScale = 100;

// Characters that may not start, respectively end, a line.
constexpr char16_t kLineStartForbiddenChars[] = {0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF1F,
                                                 0xFF01, 0xFF09, 0x3015, 0xFF3D, 0xFF5D,
                                                 0x3009, 0x300B, 0x300D, 0x300F, 0x3011};
constexpr char16_t kLineEndForbiddenChars[] = {0xFF08, 0x3014, 0xFF3B, 0xFF5B, 0x3008,
                                               0x300A, 0x300C, 0x300E, 0x3010};
constexpr char16_t kHalfLineStartForbidden[] = {33,  41,  44,  46,  63,  93,
                                                125, 161, 163, 164, 222, 223};
constexpr char16_t kHalfLineEndForbidden[] = {40, 91, 123, 162};

template <size_t N>
bool Listed(const char16_t (&list)[N], char16_t c) {
  return std::find(std::begin(list), std::end(list), c) != std::end(list);
}

// The two tests differ only in the space: it may follow a word character without a break between
// them but does not count as a word character itself. A line therefore breaks behind the space,
// not in front of it.
bool IsWordChar(int c) { return (c >= 33 && c <= 125) || (c >= 0x2000 && c <= 0x20FF); }
bool IsWordFollower(int c) { return (c >= 32 && c <= 125) || (c >= 0x2000 && c <= 0x20FF); }

// Frame rectangles come from documents: their sums are taken wide and held
// to the field's range.
int32_t Saturated(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Code 0 leaves the value as it is; any other code stands for (code + 9) * 5 percent: 1 is 50%, 11
// is 100%, 31 is 200%. A size of 40 with code 1 becomes 20.
int Scaled(int value, int code) { return code ? value * (code + 9) * 5 / kPercentScale : value; }

// Line record fields are 16 bits wide and most of them are lengths, so a negative value becomes 0
// and a large one the field's maximum.
int16_t Clamp16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, 0, INT16_MAX)); }

// Lines of one-line frames (directions 2 and above): a frame that follows
// its text reaches at most this far forward or backward, or this far each
// way about its centre.
constexpr int kFirstOneLineDirection = 2;
constexpr int kOneLineRoom = 32000;
constexpr int kCentredRoom = 16001;
constexpr int kParagraphPitchOfFrame = 0x8000;
// The share of a character's size below its reference line that underlines
// reach, in 1/1024.
constexpr int kDecorationDescent = 124;

// The frame's rectangle in the layout's space, wide enough for any record.
struct Box {
  // 64-bit edges let any 32-bit rectangle be negated and subtracted without overflow; Saturated
  // brings the values back when they are stored.
  int64_t left, top, right, bottom;
};

enum class Turn { kNone, kQuarter, kHalf, kBackQuarter };

// Directions 1, 2 and 7 are not turned. The layout code itself knows only lines that run to the
// right and stack downwards; the turn takes care of the rest.
Turn TurnOf(uint16_t word) {
  switch (word & kDirectionMask) {
    case 0:
    case 4:
    case 6:
      return Turn::kQuarter;  // (x, y) -> (y, -x)
    case 3:
      return Turn::kHalf;  // (x, y) -> (-x, -y)
    case 5:
      return Turn::kBackQuarter;  // (x, y) -> (-y, x)
    default:
      return Turn::kNone;
  }
}

// A rectangle of the document seen in the layout's axes of a frame whose
// composition word is word.
Box TurnedBox(const Box& d, uint16_t word) {
  // The edges are reordered as well as negated, so that left stays below right. A quarter turn of
  // {10, 20, 110, 70} gives {20, -110, 70, -10}: 100 wide and 50 high becomes 50 wide and 100
  // high.
  switch (TurnOf(word)) {
    case Turn::kQuarter:
      return {d.top, -d.right, d.bottom, -d.left};
    case Turn::kHalf:
      return {-d.right, -d.bottom, -d.left, -d.top};
    case Turn::kBackQuarter:
      return {-d.bottom, d.left, -d.top, d.right};
    case Turn::kNone:
      break;
  }
  return d;
}

Box ReadLayoutBox(const uint8_t* record) {
  const Box d{shared::ReadI32LE(record + kRectAt), shared::ReadI32LE(record + kRectAt + 4),
              shared::ReadI32LE(record + kRectAt + 8), shared::ReadI32LE(record + kRectAt + 12)};
  return TurnedBox(d, shared::ReadU16LE(record + kCompositionAt));
}

// Exact inverse of TurnedBox for the record's own direction: {20, -110, 70, -10} goes back to {10,
// 20, 110, 70}. The two switches must be changed together, or a frame would wander each time it is
// read and written.
void WriteLayoutBox(uint8_t* record, const Box& l) {
  Box d = l;
  switch (TurnOf(shared::ReadU16LE(record + kCompositionAt))) {
    case Turn::kQuarter:
      d = {-l.bottom, l.left, -l.top, l.right};
      break;
    case Turn::kHalf:
      d = {-l.right, -l.bottom, -l.left, -l.top};
      break;
    case Turn::kBackQuarter:
      d = {l.top, -l.right, l.bottom, -l.left};
      break;
    case Turn::kNone:
      break;
  }
  const int64_t fields[] = {d.left, d.top, d.right, d.bottom};
  for (int i = 0; i < 4; ++i) shared::PutI32LE(record + kRectAt + 4 * i, Saturated(fields[i]));
}

// The longest line of a one-line frame that follows its text: as far as
// the page reaches the way the frame grows from its anchor (forward from
// its start, back from its end, 16001 each way about its centre), at most
// 32000, and 32000 without a page. The page and the frame are seen in the
// frame's layout axes, which turn with its direction.
int OneLineRoom(int anchor, const Box& frame, const Box* page) {
  // A centred frame gets 32002 whatever the page. Otherwise the room is measured from the fixed
  // edge: with the frame's left at 5000 and the page's right at 21000 it is 16000. A frame that
  // starts beyond the page gets 0, not a negative length.
  if (anchor == kAlignCentre) return 2 * kCentredRoom;
  if (!page) return kOneLineRoom;
  const int64_t room = anchor == kAlignEnd ? frame.right - page->left : page->right - frame.left;
  return static_cast<int>(std::clamp<int64_t>(room, 0, kOneLineRoom));
}

void PutLineCount(uint8_t* record, int count) {
  shared::PutI16LE(record + kLineCountAt, static_cast<int16_t>(count));
}

// Offset, pitch and column are all that a line hands on to the place of the one behind it.
// BuildLines uses this to decide whether the rest of the table can be kept.
bool SamePlace(const TextLineRecord& a, const TextLineRecord& b) {
  return a.offset == b.offset && a.pitch == b.pitch &&
         (a.flags & kLineColumnMask) == (b.flags & kLineColumnMask);
}

// Compares every field but the reserved one; a difference means that the line has to be drawn
// again.
bool SameLine(const TextLineRecord& a, const TextLineRecord& b) {
  return a.start == b.start && a.areaLeft == b.areaLeft && a.areaRight == b.areaRight &&
         a.offset == b.offset && a.flags == b.flags && a.startX == b.startX &&
         a.limitX == b.limitX && a.ascent == b.ascent && a.height == b.height &&
         a.pitch == b.pitch && a.endX == b.endX;
}

// A spacing share in 1/1024 of a width, rounded half away from zero.
int SpacingShare(int width, int spacing) {
  return (width * spacing + (spacing < 0 ? -kHalfWidthRound : kHalfWidthRound)) >> 10;
}

}  // namespace

// Must run before lines are composed, since tab stops, indents, characters without a size and the
// spread limit all use these values. With a size of 100 and a spacing of 102, SpacingShare gives
// (10200 + 512) >> 10 = 10, so the pitch is 110 and its half 55.
void CTextFrameEditor::InitLayoutValues() {
  baseSize_ = shared::ReadU16LE(record_.data() + kCharSizeAt) & kAttrSizeMask;
  baseSpacing_ = SpacingShare(baseSize_, shared::ReadI16LE(record_.data() + kCharSpacingAt));
  pitch_ = baseSize_ + baseSpacing_;
  halfPitch_ = pitch_ / 2;
}

// Gives 1 for a character that may not start a line, 2 for one that may not end it and 0 for all
// others. MeasureChar turns the class into slot flags, which IsBreakForbidden then reads.
int CTextFrameEditor::GetBreakClass(char16_t code) {
  if (Listed(kLineStartForbiddenChars, code) || Listed(kHalfLineStartForbidden, code)) return 1;
  if (Listed(kLineEndForbiddenChars, code) || Listed(kHalfLineEndForbidden, code)) return 2;
  return 0;
}

// The advance of one character in a font described by description, in units of kTexAdvanceUnits to
// the character size. The caller scales it to the real size. A font that cannot be made gives 0.
int CTextFrameEditor::GetCharWidth1024(char16_t code, const uint8_t* description) {
  if (!description) return 0;
  // The reference context is made once per editor from the default font.
  if (!referenceFont_) {
    uint8_t defaults[kTexFontDescriptionBytes];
    TexInitFontDesc(defaults);
    referenceFont_ = TexCreateFont(defaults);
    if (!referenceFont_) return 0;
  }
  TexLayoutRecord layout;
  TexMetricsRecord metrics;
  TexTextFrameInit(&layout, &metrics);
  metrics.size = kTexAdvanceUnits;
  HTEXFONT scaled = TexCreateScaledFont(referenceFont_, 0, description, &metrics);
  if (!scaled) return 0;
  // The scaled font is only borrowed by the reference context: the earlier selection is put back
  // before the scaled one is released, so the context is never left holding a released font.
  HTEXFONT previous = TexSelectFont(referenceFont_, scaled);
  const int advance = TexGetSelectedCharAdvance(referenceFont_, code);
  TexSelectFont(referenceFont_, previous);
  TexReleaseFont(scaled);
  return advance;
}

int CTextFrameEditor::FontAdvance1024(int fontId, char16_t code) {
  // Every layout pass measures the same few characters of the same fonts
  // again: their advances are kept per font id until the font table changes.
  fontId = ResolveFontId(fontId);
  // The id was resolved first, so ids that stand for the same font share an entry. Id 3 with code
  // 0x41 makes the key 0x00030041. A measured width of 0 is kept like any other.
  const uint32_t key = (static_cast<uint32_t>(fontId & 0xFFFF) << 16) | code;
  const auto it = advances_.find(key);
  if (it != advances_.end()) return it->second;
  uint8_t description[kFontDescriptionBytes];
  FontDescriptionOf(fontId, description);
  const int advance = GetCharWidth1024(code, description);
  advances_.emplace(key, advance);
  return advance;
}

bool CTextFrameEditor::FontIsSymbol(int fontId) {
  uint8_t description[kFontDescriptionBytes];
  FontDescriptionOf(fontId, description);
  return description[kTexFontCharSetAt] == SYMBOL_CHARSET;
}

// Stops stand at multiples of d, less the spacing that would follow the last cell. With a pitch of
// 110, a spacing of 10 and tab code 0, d is 220 and the stops are 210, 430 and so on. A tab at 100
// is 110 wide; at 205 the 5 left are under the minimum of 10, so it runs on to 430 and is 225
// wide.
int CTextFrameEditor::NextTabWidth(int position, int lineEnd) {
  const uint16_t word = shared::ReadU16LE(record_.data() + kCompositionAt);
  const int d = pitch_ * 2 * (((word >> kTabCodeShift) & 3) + 1);
  // A pitch of zero or less would keep e from ever passing the line end, and the loop below would
  // not finish.
  if (d <= 0) return 0;
  for (int e = d;; e += d) {
    // A stop counts only if half a pitch still fits behind it. In the example above with a line
    // end of 250, the first stop would need 55 + 220 - 10 = 265, so a tab at 100 takes 250 - 100 -
    // 1 = 149. A rest narrower than half a pitch gives a tab without width.
    if (lineEnd < halfPitch_ + e - baseSpacing_) {
      // The stop lies past the line end: the tab takes the rest of the line.
      const int rest = lineEnd - position - 1;
      return rest >= halfPitch_ ? rest : 0;
    }
    const int width = e - baseSpacing_ - position;
    if (width >= kMinTabWidth) return width;
  }
}

// Measures the unit at pos into its slot and returns its break class. It carries state from call
// to call (the end of the current control units, the members left in a group, the gap to hand
// out), so positions must be measured one after the other, and the caller must reset that state
// before the first.
int CTextFrameEditor::MeasureChar(int pos, int slot) {
  // LayoutDetachedRun passes -1 for its first unit: it is stored in slot 0 but not treated as the
  // start of a line, so it keeps its spacing.
  const int index = slot < 0 ? 0 : slot;
  if (index >= kSlotCount) return 0;
  LineSlot& s = slots_[index];
  s = LineSlot{};
  const char16_t code = GetChar(pos);
  s.code = static_cast<int16_t>(code);
  // The units of property groups and of the frames of information-character
  // groups take no room.
  bool control = pos < controlEnd_;
  // The code counts as a property group only directly behind a paragraph end. The unit after it
  // holds the group's whole length, so all units before pos plus that length are control units.
  if (!control && code == kPropertyGroup && GetChar(pos - 1) == kParagraphEnd) {
    controlEnd_ = pos + GetChar(pos + 1);
    control = true;
  } else if (!control && code == kGroupHeader) {
    // The group's members follow its header; an even-spacing group keeps
    // the gap between them (and the units left over, one each for the first
    // members) in its header.
    const int h = GetChar(pos + 1);
    controlEnd_ = pos + h;
    // The third unit from the header's end packs two numbers: the low byte is the member count,
    // the high byte the units left over. 0x0205 means 5 members, the first two of which get one
    // unit more than the common gap.
    const char16_t members = GetChar(pos + h - 3);
    groupLeft_ = members & 0xFF;
    const int kind = GetChar(pos + 2) & 0xFF;
    const bool even = kind == kEvenSpacingKind;
    groupGap_ = even ? static_cast<int16_t>(GetChar(pos + 4)) : 0;
    groupExtra_ = even ? members >> 8 : 0;
    // A superscript group's parts stand one above the other in the width
    // its header stores.
    groupStacked_ = kind == kSuperscriptKind && h == kStackedHeaderUnits;
    groupFirst_ = groupStacked_;
    groupWidth_ = groupStacked_ ? static_cast<int16_t>(GetChar(pos + kStackedWidthUnit)) : 0;
    control = true;
  } else if (!control && code == kGroupTrailer && GetChar(pos + 2) == kGroupTrailer) {
    controlEnd_ = pos + kTrailerUnits;
    control = true;
  }
  // Control units still take a slot, so that slot i always belongs to the line's position start +
  // i. They have no width, take no share in spreading and leave the group counters alone.
  if (control) {
    s.flags = kSlotFixed | kSlotGroupMember | kSlotControl;
    return 0;
  }
  const uint16_t word = shared::ReadU16LE(record_.data() + kCompositionAt);
  LoadAttributes(pos);
  const uint8_t* a = currentAttributes_.data();
  int size = shared::ReadU16LE(a + kAttrSizeAt) & kAttrSizeMask;
  if (size == 0) size = baseSize_;
  int hScale = a[kAttrHScaleAt] & 0x1F;
  const int vScale = a[kAttrVScaleAt] & 0x1F;
  int runSpacing = shared::ReadI16LE(a + kAttrSpacingAt);
  const int rotation = a[kAttrRotationAt] & 0x7F;
  const int fontId = shared::ReadI16LE(currentFont_.data());
  if (a[0] & 0x0F) s.flags |= kSlotUnderline;
  if (a[0] & 0xF0) s.flags |= kSlotUpperLine;
  if (a[1] & 0x0F) s.flags |= kSlotBorder;
  if (a[2] & 0x03) s.flags |= kSlotStrikeThrough;
  if (a[2] & 0x1C) s.flags |= kSlotPattern;
  if (shared::ReadU16LE(a + kAttrShiftAt) & kAttrAdjustmentOff) s.flags |= kSlotAdjustmentOff;
  if (code == kTab) {
    // A first estimate from the slots in front. ComposeLine and LayoutLine set the advance again
    // from their own running position.
    int before = 0;
    for (int i = 0; i < index; ++i) before += slots_[i].advance + slots_[i].spacing;
    s.advance = static_cast<int16_t>(NextTabWidth(before, composeLimit_));
    s.height = static_cast<int16_t>(size);
    return 0;
  }
  int height = size;
  int width = size;
  int mono = size;
  int breakClass = 0;
  const bool prohibitions = !(word & kNoProhibitions);
  if (MiscIsHalfWidth89(code)) {
    // Half the size is the nominal width on which spacing is reckoned, even though the advance
    // itself comes from the font. Spacing thus stays even between narrow and wide letters of one
    // size.
    mono = size / 2;
    const LineSlot* previous = slot > 0 ? &slots_[index - 1] : nullptr;
    if (code == kSpace && previous && previous->code != kSpace && previous->code > kSpace &&
        !(previous->flags & kSlotFixed) && MiscIsHalfWidth89(previous->code) &&
        (TexCharFontFlags(previous->code, nullptr) & kTexCharLatin)) {
      // A word space: a third of the preceding character's size, with that
      // character's scaling and spacing.
      LoadAttributes(pos - 1);
      // The pointer a shows whatever LoadAttributes loaded last, here the preceding character.
      // With a size of 120 the space is 40 wide and its spacing is reckoned on 60. The second
      // LoadAttributes call brings the space's own attributes back; its height was taken from them
      // before.
      const int previousSize = shared::ReadU16LE(a + kAttrSizeAt) & kAttrSizeMask;
      hScale = a[kAttrHScaleAt] & 0x1F;
      runSpacing = shared::ReadI16LE(a + kAttrSpacingAt);
      width = (previousSize ? previousSize : baseSize_) / 3;
      mono = (previousSize ? previousSize : baseSize_) / 2;
      s.flags |= kSlotWordSpace;
      LoadAttributes(pos);
    } else if (code == kParagraphEnd) {
      width = size / 2;
    } else {
      width = size * FontAdvance1024(fontId, code) / kTexAdvanceUnits;
    }
  }
  if (prohibitions) breakClass = GetBreakClass(code);
  width = Scaled(width, hScale);
  mono = Scaled(mono, hScale);
  height = Scaled(height, vScale);
  // For rotation codes 10 to 26 and 46 to 62 advance and height change places. This comes after
  // scaling, so each scale still applies to the side it was meant for.
  if ((rotation > 9 && rotation < 27) || (rotation > 45 && rotation < 63)) std::swap(width, height);
  s.advance = static_cast<int16_t>(width);
  s.height = static_cast<int16_t>(height);
  int spacing = SpacingShare(mono, runSpacing);
  // The frame's spacing is added to the character's own, reckoned on the same nominal width.
  // Characters of symbol fonts keep only their own.
  const int frameSpacing = shared::ReadI16LE(record_.data() + kCharSpacingAt);
  if (frameSpacing != 0 && !FontIsSymbol(fontId)) {
    spacing += SpacingShare(mono, frameSpacing) - (frameSpacing < 0 ? 1 : 0);
  }
  // The first slot of a line has no spacing behind it in directions 0 and 1 and half of it in
  // one-line frames. Only slot 0 is meant, so a detached run, which starts with -1, is not
  // affected.
  if (slot == 0) spacing = (word & kDirectionMask) >= kFirstOneLineDirection ? spacing / 2 : 0;
  if (groupLeft_ > 0 && groupStacked_) {
    // The group's first member holds the group's width (and the spacing
    // that follows a character), the others no room: the members are drawn
    // by the group's parts. Their decorations are not drawn.
    s.flags =
        static_cast<uint16_t>((s.flags & ~kSlotDecorationMask) | kSlotGroupMember | kSlotStacked);
    if (groupFirst_) {
      s.advance = static_cast<int16_t>(std::max(groupWidth_, 0));
    } else {
      s.advance = 0;
      spacing = 0;
      s.flags |= kSlotFixed;
    }
    groupFirst_ = false;
    if (--groupLeft_ == 0) groupStacked_ = false;
    breakClass = 0;
  } else if (groupLeft_ > 0) {
    s.flags |= kSlotGroupMember;
    // The gap goes behind each member except the last. For 5 members with 2 units left over, the
    // first two gaps are one wider, the next two plain, and the fifth member clears the gap so
    // that it does not leak into the text behind the group.
    if (--groupLeft_ > 0) {
      spacing += groupGap_ + (groupExtra_ > 0 ? 1 : 0);
      if (groupExtra_ > 0) --groupExtra_;
    } else {
      groupGap_ = groupExtra_ = 0;
    }
  }
  s.spacing = static_cast<int16_t>(spacing);
  if (breakClass == 1) s.flags |= kSlotNoLineStart;
  if (breakClass == 2) s.flags |= kSlotNoLineEnd;
  return breakClass;
}

// Tells whether the line must not be broken between two neighbouring slots. Both must have been
// measured already. A paragraph end on either side lifts the line-start and line-end rules.
bool CTextFrameEditor::IsBreakForbidden(int slot, int next) {
  const LineSlot& a = slots_[slot];
  const LineSlot& b = slots_[next];
  if ((b.flags & kSlotNoLineStart) && a.code != kParagraphEnd) return true;
  if ((a.flags & kSlotNoLineEnd) && b.code != kParagraphEnd) return true;
  if ((a.flags & kSlotGroupMember) && (b.flags & kSlotGroupMember)) return true;
  // A group's frame units stay with what they enclose.
  if (a.flags & kSlotFixed && a.flags & kSlotGroupMember) return true;
  const uint16_t word = shared::ReadU16LE(record_.data() + kCompositionAt);
  return (word & kKeepLatinWords) && IsWordChar(a.code) && IsWordFollower(b.code);
}

// Takes the line's end less its limit, negative for a short line, and hands the missing room to
// the slots. kSpreadDone also covers a line already within the tolerance, where nothing is
// changed; kSpreadFailed tells ComposeLine to try another break. slotCount_ must be set before the
// call.
int CTextFrameEditor::SpreadLine(int excess) {
  int count = std::min(slotCount_, kSlotCountCut);
  if (slotCount_ >= kLineSlotLimit && excess < 0) return kSpreadFailed;
  if (excess > kSpreadTolerance) return kSpreadFailed;
  if (excess >= -kSpreadTolerance) return kSpreadDone;
  if (count == 0) return kSpreadFailed;
  if (shared::ReadU16LE(record_.data() + kCompositionAt) & kNoSpreading) return kSpreadNone;
  // Only what follows the last tab is spread, since room opened in front of it would push text off
  // its tab stop. Without a tab the search starts at 1, because slot 0 has no slot before it to
  // widen.
  int from = 1;
  for (int i = count - 1; i > 0; --i) {
    if (slots_[i].code == kTab) {
      from = i + 1;
      break;
    }
  }
  // The line's closing paragraph end takes no share.
  if (slots_[count - 1].code == kParagraphEnd) --count;
  int stretchable = 0;
  int wordSpaces = 0;
  for (int i = from; i < count; ++i) {
    if (slots_[i].flags & kSlotWordSpace) ++wordSpaces;
    if (!(slots_[i].flags & kSlotFixed)) ++stretchable;
  }
  const int shares = wordSpaces ? wordSpaces : stretchable;
  if (shares == 0) return kSpreadNone;
  // The remainder goes out one unit at a time from the left. An excess of -50 over 12 shares gives
  // q = 4 and r = 2: two shares of 5 and ten of 4, together 50.
  const int q = -excess / shares;
  int r = -excess % shares;
  // If the line has word spaces they take all the room, and letters keep their distance.
  if (wordSpaces) {
    for (int i = from; i < count; ++i) {
      if (!(slots_[i].flags & kSlotWordSpace)) continue;
      slots_[i].spacing = static_cast<int16_t>(slots_[i].spacing + q + (r > 0 ? 1 : 0));
      if (r > 0) --r;
    }
    return kSpreadDone;
  }
  // A share as wide as a whole character would tear the line apart. The failure makes ComposeLine
  // compose it again with a break allowed at every slot, which fills it better.
  if (q >= baseSize_) return kSpreadFailed;
  // Each share opens the room in front of its slot, so the line's first
  // character stays and its last ends at the limit.
  for (int i = from; i < count; ++i) {
    if (slots_[i].flags & kSlotFixed) continue;
    LineSlot& before = slots_[i - 1];
    before.spacing = static_cast<int16_t>(before.spacing + q + (r > 0 ? 1 : 0));
    if (r > 0) --r;
  }
  return kSpreadDone;
}

// Fills slots_ from start and returns the position where the next line begins. The caller has set
// startX and limitX and loaded the paragraph's alignment. The inner loop collects the smallest run
// that may not be broken, the outer one adds such runs until one passes the limit; that run then
// moves to the next line.
int CTextFrameEditor::ComposeLine(int line, int start, int* spread) {
  TextLineRecord& rec = lines_[line];
  const int last = CharCount() + 1;
  const int limit = rec.limitX;
  composeLimit_ = limit;
  rec.flags &= static_cast<uint16_t>(~(kLineParagraphEnd | kLineSpread | kLineAlignPending));
  lineStartPos_ = start;
  controlEnd_ = 0;
  groupLeft_ = groupGap_ = groupExtra_ = 0;
  groupStacked_ = groupFirst_ = false;
  if (GetChar(start) == kPropertyGroup && GetChar(start - 1) == kParagraphEnd) {
    controlEnd_ = start + GetChar(start + 1);
  }
  spreadResult_ = kSpreadNone;
  MeasureChar(start, 0);
  int x = rec.startX;
  int k = 0;
  int count = 0;
  int end = x;
  for (;;) {
    const int g = k;
    int width = 0;
    bool endsParagraph = false;
    for (;;) {
      LineSlot& s = slots_[k];
      // Only here is the tab's true position known, counted from the line's start and not from the
      // frame's edge, so that an indent moves the stops along with the text.
      if (s.code == kTab)
        s.advance = static_cast<int16_t>(NextTabWidth(x + width - rec.startX, limit));
      // The paragraph end closes the run without adding its width. It is allowed to hang past the
      // limit, so that it never drops to a line of its own behind text that fits.
      if (s.code == kParagraphEnd && !(s.flags & kSlotFixed)) {
        endsParagraph = true;
        break;
      }
      width += s.advance + s.spacing;
      if (start + k + 1 > last) {
        ++k;
        break;
      }
      MeasureChar(start + k + 1, k + 1);
      const bool stop = relaxedPass_ || k + 1 >= kLineSlotLimit || !IsBreakForbidden(k, k + 1);
      ++k;
      if (stop) break;
    }
    const int xs = x;
    x += width;
    const int closing = endsParagraph ? slots_[k].advance : 0;
    // In the line's first run the paragraph end's width counts after all. The condition below
    // exempts an empty paragraph, which is accepted however narrow the line is.
    const bool overflow = x > limit || (g == 0 && xs + width + closing > limit);
    if (overflow && !(g == 0 && endsParagraph && width == 0)) {
      if (g == 0) {
        if (k - g >= 2 && !relaxedPass_ && !endsParagraph) {
          // A group wider than the line: composed again with a break
          // allowed at every slot.
          relaxedPass_ = true;
          // relaxedPass_ is set during the inner call, so it cannot call itself again: there is at
          // most one repeat. startX has not been shifted yet, and the repeat starts from the same
          // values.
          const int next = ComposeLine(line, start, spread);
          relaxedPass_ = false;
          return next;
        }
        // The line takes one character anyway, with a paragraph end that
        // follows it directly.
        count = 1;
        end = rec.startX + slots_[0].advance + slots_[0].spacing;
        if (slots_[0].code == kParagraphEnd) {
          rec.flags |= kLineParagraphEnd;
        } else if (GetChar(start + 1) == kParagraphEnd) {
          count = 2;
          rec.flags |= kLineParagraphEnd;
        }
        break;
      }
      // The run from slot g on did not fit and is left to the next line, so the line ends where
      // that run began.
      count = g;
      end = xs;
      const LineSlot& lastSlot = slots_[g - 1];
      // A word space at the break hangs out of the line. Without this the spreading would line up
      // the invisible space with the limit instead of the last letter.
      if (lastSlot.flags & kSlotWordSpace) end -= lastSlot.advance + lastSlot.spacing;
      slotCount_ = count;
      if (limit - end > kSpreadTolerance) {
        spreadResult_ = SpreadLine(end - limit);
        // Keeping words or prohibitions intact left too much room. The line is composed once more
        // with breaks allowed at every slot; if that fails too, it stays unspread.
        if (spreadResult_ == kSpreadFailed && !relaxedPass_) {
          relaxedPass_ = true;
          const int next = ComposeLine(line, start, spread);
          relaxedPass_ = false;
          return next;
        }
      }
      break;
    }
    if (endsParagraph) {
      count = k + 1;
      end = x;
      rec.flags |= kLineParagraphEnd;
      break;
    }
    // The slot table is full or the text has run out before the limit was reached. SpreadLine
    // reads slotCount_, so it is set first; for a short line that reached the slot limit it
    // answers kSpreadFailed.
    if (k >= kLineSlotLimit || start + k > last) {
      count = k;
      end = x;
      slotCount_ = count;
      spreadResult_ = SpreadLine(x - limit);
      break;
    }
  }
  slotCount_ = count;
  // The second test is needed because kSpreadDone is also returned for a line that needed no
  // spreading.
  const bool spreadApplied = spreadResult_ == kSpreadDone && limit - end > kSpreadTolerance;
  if (spreadApplied) {
    rec.flags |= kLineSpread;
  } else if (GrowsAcross()) {
    // The limit of a frame that grows across is no width to align in: the
    // line keeps its alignment until the widest line is known (AlignLines).
    rec.flags |= static_cast<uint16_t>((paragraphAlign_ << kLineAlignShift) & kLineAlignPending);
  } else {
    int shift = 0;
    // With a limit of 1000 and an end of 700 a centred line moves by 150, one aligned to the end
    // by 300.
    if (paragraphAlign_ == kAlignCentre) shift = (limit - end) >> 1;
    if (paragraphAlign_ == kAlignEnd) shift = limit - end;
    rec.startX = static_cast<int16_t>(rec.startX + shift);
    end += shift;
  }
  // For a spread line this is the end before spreading; kLineSpread tells readers that the text
  // really reaches limitX.
  rec.endX = static_cast<int16_t>(end);
  *spread = spreadResult_;
  return start + count;
}

// Decodes the header of a superscript group into the ranges, kinds and offsets of its parts.
// Returns false and leaves group untouched if no such header stands at the position.
bool CTextFrameEditor::ReadStackedGroup(int header, StackedGroup* group) {
  if (header < 0 || GetChar(header) != kGroupHeader || GetChar(header + 1) != kStackedHeaderUnits ||
      (GetChar(header + 2) & 0xFF) != kSuperscriptKind) {
    return false;
  }
  *group = StackedGroup{};
  group->header = header;
  group->first = header + kStackedHeaderUnits;
  group->end = group->first + (GetChar(header + kStackedCountUnit) & kStackedLengthMask);
  group->width = static_cast<int16_t>(GetChar(header + kStackedWidthUnit));
  int at = group->first;
  for (size_t i = 0; i < group->parts.size(); ++i) {
    const char16_t entry = GetChar(header + kStackedOffsetUnits[i] + 1);
    StackedPart& part = group->parts[i];
    part.from = at;
    // Parts follow one another without gaps and are cut at the group's end, so lengths that add up
    // to more than the members cannot reach outside. With members 20 to 25 and lengths 2, 3 and 4
    // the parts are 20-22, 22-25 and 25-26, the end not included.
    part.to = std::min(at + (entry & kStackedLengthMask), group->end);
    part.kind = (entry >> kStackedKindShift) & kStackedKindMask;
    part.offset = static_cast<int16_t>(GetChar(header + kStackedOffsetUnits[i]));
    at = part.to;
  }
  return true;
}

const CTextFrameEditor::StackedPart* CTextFrameEditor::PartOf(const StackedGroup& group,
                                                              int index) {
  for (const StackedPart& part : group.parts) {
    if (index >= part.from && index < part.to) return &part;
  }
  return nullptr;
}

int CTextFrameEditor::PartAlignment(int kind) {
  // Kinds 1 and 5 hang from the reference, 3 and 7 stand on it, the even ones are centred, as is
  // any kind outside the table.
  static constexpr int kAlignments[] = {0, 2, 0, 1, 0, 2, 0, 1};
  return kind >= 0 && kind < static_cast<int>(std::size(kAlignments)) ? kAlignments[kind] : 0;
}

// Splits a cell of height g, shifted by h, into its reach above and below the reference line. A
// positive h lowers it: a cell of 100 with a shift of 10 reaches 40 up and 60 down when centred,
// 90 up and 10 down when standing.
void CTextFrameEditor::AlignedExtent(int alignment, int g, int h, int* up, int* down) {
  switch (alignment) {
    case 1:  // standing on the reference
      *up = g - h;
      *down = h;
      break;
    case 2:  // hanging from it
      *up = h;
      *down = g + h;
      break;
    default:  // centred on it
      *up = g / 2 - h;
      *down = g / 2 + h;
      break;
  }
}

// Leaves the position's attributes loaded; MeasureLineExtents reads the unscaled size from them
// right after the call.
void CTextFrameEditor::CellHeightAndShift(int index, int* g, int* h) {
  LoadAttributes(index);
  const uint8_t* a = currentAttributes_.data();
  int size = shared::ReadU16LE(a + kAttrSizeAt) & kAttrSizeMask;
  if (size == 0) size = baseSize_;
  *g = Scaled(size, a[kAttrVScaleAt] & 0x1F);
  // The shift is a signed number in the low 12 bits: 0x0FF6 is 4086, and less 4096 it is -10.
  int shift = shared::ReadU16LE(a + kAttrShiftAt) & 0x0FFF;
  if (shift & 0x0800) shift -= 0x1000;
  *h = shift;
}

// Gives the alignment codes of AlignedExtent. The far setting and the value with both bits set
// share code 1.
int CTextFrameEditor::FrameCharAlignment() const {
  const uint16_t align = shared::ReadU16LE(record_.data() + kCompositionAt) & kCharAlignMask;
  if (align == 0) return 0;
  return align == kCharAlignNear ? 2 : 1;
}

// Works out the stacking of a superscript group and stores it in the group's header: the widest
// part, the largest character and each part's offset. MeasureChar and MeasureLineExtents read only
// the stored figures, so this must run after a change to the members and before the line is
// composed.
void CTextFrameEditor::UpdateSuperscriptLayout(int header) {
  StackedGroup group;
  if (!ReadStackedGroup(header, &group)) return;
  struct Placed {
    int element = 0;  // 0 above, 1 middle, 2 below
    int top = 0, bottom = 0;
    bool present = false;
  };
  std::array<Placed, 3> placed{};
  int width = 0;
  int largest = 0;
  // The run is laid out for its width alone, so the drawing step does nothing.
  const auto noDrawing = [](const LineSlot&, int) {};
  for (size_t i = 0; i < group.parts.size(); ++i) {
    const StackedPart& part = group.parts[i];
    if (part.from >= part.to) continue;
    width = std::max(width, LayoutDetachedRun(0, part.from, part.to, noDrawing));
    int size = 0;
    for (int p = part.from; p < part.to; ++p) {
      int g = 0;
      int h = 0;
      CellHeightAndShift(p, &g, &h);
      size = std::max(size, g);
    }
    largest = std::max(largest, size);
    int up = 0;
    int down = 0;
    AlignedExtent(PartAlignment(part.kind), size, 0, &up, &down);
    (void)down;
    // Types 5 to 7 are the upper element, 4 the middle, 1 to 3 the lower
    // one; a part of another type stands with the middle.
    const int element =
        part.kind >= 5 && part.kind <= 7 ? 0 : (part.kind >= 1 && part.kind <= 3 ? 2 : 1);
    // The part's cell: as tall as its largest character.
    placed[i] = Placed{element, -up, size - up, true};
  }
  // The first part stands on the line; the others move off the parts of
  // their side, nearest element first.
  std::array<int, 3> offsets{};
  int anchor = -1;
  for (size_t i = 0; i < placed.size(); ++i) {
    if (placed[i].present) {
      anchor = static_cast<int>(i);
      break;
    }
  }
  if (anchor >= 0) {
    const Placed& a = placed[static_cast<size_t>(anchor)];
    int top = a.top;
    int bottom = a.bottom;
    // Upwards from the first part. If that one covers -50 to 50 and an upper part of height 40
    // hangs at 0 to 40, the offset is -50 - 40 = -90 and the part comes to -90 to -50, flush on
    // top. The new top is the floor for the next part; the min keeps a part that is already clear
    // where it is.
    for (int element = a.element - 1; element >= 0; --element) {
      for (size_t i = 0; i < placed.size(); ++i) {
        const Placed& q = placed[i];
        if (!q.present || static_cast<int>(i) == anchor || q.element != element) continue;
        offsets[i] = std::min(0, top - q.bottom);
        top = q.top + offsets[i];
      }
    }
    // Starts with the first part's own element, so a second part of the same element goes below it
    // instead of on top of it.
    for (int element = a.element; element <= 2; ++element) {
      for (size_t i = 0; i < placed.size(); ++i) {
        const Placed& q = placed[i];
        if (!q.present || static_cast<int>(i) == anchor || q.element != element) continue;
        offsets[i] = std::max(0, bottom - q.top);
        bottom = q.bottom + offsets[i];
      }
    }
  }
  // The width and the largest size are neighbouring units of the header and are written together.
  // The width is held to 0x7FFF because MeasureChar reads it back as a signed 16-bit number.
  const char16_t values[2] = {static_cast<char16_t>(std::min(width, 0x7FFF)),
                              static_cast<char16_t>(largest)};
  OverwriteChars(header + kStackedWidthUnit, 2, values);
  for (size_t i = 0; i < offsets.size(); ++i) {
    const auto offset = static_cast<char16_t>(static_cast<int16_t>(offsets[i]));
    OverwriteChars(header + kStackedOffsetUnits[i], 1, &offset);
  }
}

// Brings the stored figures of all superscript groups touched by a range up to date, including one
// whose header lies before it.
void CTextFrameEditor::UpdateSuperscriptsIn(int first, int last) {
  // A group whose members the range begins in, then every group that
  // starts inside it.
  const int opening = GroupOpeningBefore(first);
  StackedGroup group;
  if (opening >= 0 && ReadStackedGroup(opening + 1 - kStackedHeaderUnits, &group)) {
    UpdateSuperscriptLayout(group.header);
  }
  for (int p = std::max(first, 1); p < std::min(last, CharCount()); ++p) {
    if (GetChar(p) != kGroupHeader || !ReadStackedGroup(p, &group)) continue;
    UpdateSuperscriptLayout(p);
    // Goes on behind the group's members; the loop's own step then lands on the first unit after
    // them.
    p = group.end - 1;
  }
}

// Finds how far the units from first up to end reach above and below the reference line, and how
// far down their underlines go. The plain mode measures the line without its superscript groups,
// the groups mode with each part at its stored offset.
void CTextFrameEditor::MeasureLineExtents(int first, int end, int mode, int* ascent, int* descent,
                                          int* decorationTop, int* decorationBottom,
                                          int* largestSize) {
  const int frameAlignment = FrameCharAlignment();
  int above = 0;
  int below = 0;
  int reach = 0;
  int largest = 0;
  int superscriptEnd = -1;
  StackedGroup stacked;
  bool inStacked = false;
  for (int p = first; p < end; ++p) {
    const char16_t code = GetChar(p);
    if (code == kGroupHeader && p >= superscriptEnd && !inStacked) {
      // A header's units and members: a superscript group's are left out in
      // the plain mode; in the groups mode its members stand where their
      // parts place them, its header and trailer take no room.
      const int h = GetChar(p + 1);
      if ((GetChar(p + 2) & 0xFF) == kSuperscriptKind) {
        if (mode == kExtentPlain) {
          superscriptEnd = p + h + (GetChar(p + h - 3) & 0xFF);
        } else if (ReadStackedGroup(p, &stacked)) {
          inStacked = true;
          // One before the first member, since the loop adds one. The header's units are skipped
          // because their attributes would count towards the height.
          p = stacked.first - 1;
          continue;
        }
      }
    }
    if (p < superscriptEnd) continue;
    const StackedPart* part = nullptr;
    if (inStacked) {
      // Behind the last member the parts no longer apply. The trailer is jumped over as a whole,
      // again one unit short for the loop's step.
      if (p >= stacked.end) {
        inStacked = false;
        if (code == kGroupTrailer) {
          p += kTrailerUnits - 1;
          continue;
        }
      } else {
        part = PartOf(stacked, p);
      }
    }
    int g = 0;
    int h = 0;
    CellHeightAndShift(p, &g, &h);
    const int size = shared::ReadU16LE(currentAttributes_.data() + kAttrSizeAt) & kAttrSizeMask;
    int up = 0;
    int down = 0;
    AlignedExtent(inStacked ? PartAlignment(part ? part->kind : 0) : frameAlignment, g, h, &up,
                  &down);
    // Offsets count downwards: -90 adds 90 to the reach above and takes 90 from the reach below.
    if (part) {
      up -= part->offset;
      down += part->offset;
    }
    above = std::max(above, up);
    below = std::max(below, down);
    // Uses the size before vertical scaling, or the frame's when the character has none. At a size
    // of 100 the underline reaches (12400 + 512) >> 10 = 12 below the cell.
    reach = std::max(
        reach, down + (((size ? size : baseSize_) * kDecorationDescent + kHalfWidthRound) >> 10));
    largest = std::max(largest, g);
  }
  *ascent = above;
  *descent = below;
  *decorationTop = above;
  *decorationBottom = reach;
  *largestSize = largest;
}

// Sets the line's ascent, height and pitch from the units it holds, and so can run only once
// ComposeLine has found where the line ends.
int CTextFrameEditor::SetLineHeights(int first, int end, TextLineRecord* line) {
  const uint16_t word = shared::ReadU16LE(record_.data() + kCompositionAt);
  int above = 0;
  int below = 0;
  int top = 0;
  int bottom = 0;
  int largest = 0;
  MeasureLineExtents(first, end, kExtentGroups, &above, &below, &top, &bottom, &largest);
  const int height = above + below;
  const int spacing = shared::ReadU16LE(record_.data() + kLineSpacingAt);
  // The pitch is the spacing plus the base size, or the spacing alone in mode 2. A paragraph's own
  // pitch replaces either.
  int p = ((word >> kPitchModeShift) & 3) == kPitchModeSpacingOnly ? spacing : spacing + baseSize_;
  if (paragraphPitch_ >= 0) p = paragraphPitch_;
  // A line too high for its pitch takes the next whole multiple, so that the lines behind it stay
  // on the same grid: with a pitch of 150 a height of 160 gives 150 * (1 + 1) = 300. The test for
  // p > 0 also guards the division.
  if (p > 0 && height >= p * 3 / 4) p = p * (height / p + 1);
  line->ascent = static_cast<int16_t>(above);
  line->height = static_cast<int16_t>(height);
  line->pitch = static_cast<int16_t>(p);
  return height;
}

// Composes one line and reports whether its height still fits in its column. At kMaxLines nothing
// is composed and kFitFull is returned with a start from the table. An attempt other than 0 keeps
// the heights already in the record.
int CTextFrameEditor::FitLine(int line, int attempt, int* status) {
  if (line >= kMaxLines) {
    *status = kFitFull;
    return lines_[std::min(line, kLineTableSize - 1)].start;
  }
  TextLineRecord& rec = lines_[line];
  int spread = 0;
  const int next = ComposeLine(line, rec.start, &spread);
  if (attempt == 0) SetLineHeights(rec.start, next, &rec);
  const int depth = rec.areaRight - rec.areaLeft;
  *status = rec.offset + rec.height > depth ? kFitNoRoom : kFitDone;
  return next;
}

// Loads alignment, pitch and indents for the paragraph that holds lineStart. What the paragraph
// does not set comes from the frame; a paragraphPitch_ of -1 means that SetLineHeights works the
// pitch out itself.
void CTextFrameEditor::LoadParagraphProperties(int lineStart) {
  const uint16_t word = shared::ReadU16LE(record_.data() + kCompositionAt);
  const int paraStart = ParagraphStartOf(std::max(lineStart, 1));
  // An entry names its own length, up to a byte's worth of units.
  std::array<char16_t, kEntryLengthMask> entry{};
  paragraphAlign_ = ReadParagraphEntry(paraStart, kAlignmentTag, entry.data())
                        ? entry[1] & 3
                        : (word >> kAlignShift) & 3;
  paragraphPitch_ = -1;
  if (ReadParagraphEntry(paraStart, kLineSpacingTag, entry.data())) {
    paragraphPitch_ = entry[1] == kParagraphPitchOfFrame
                          ? shared::ReadU16LE(record_.data() + kLineSpacingAt)
                          : entry[1];
  }
  // Indents in base pitches: the high byte of each word the start, the low
  // byte the end; the first word for the paragraph's first line.
  paragraphIndented_ = ReadParagraphEntry(paraStart, kIndentTag, entry.data()) != 0;
  // A first word of 0x0201 indents the first line by 2 pitches at the start and 1 at the end. The
  // buffer may still hold an earlier entry when there is no indent entry, which is why the values
  // are cleared below.
  paragraphIndents_ = {entry[1] >> 8, entry[1] & 0xFF, entry[2] >> 8, entry[2] & 0xFF};
  if (!paragraphIndented_) paragraphIndents_.fill(0);
}

FDMRECT CTextFrameEditor::LayoutFrameRect() const {
  const Box b = ReadLayoutBox(record_.data());
  return {Saturated(b.left), Saturated(b.top), Saturated(b.right), Saturated(b.bottom)};
}

// Places a line behind the one before it and composes it, moving on to further columns until it
// fits. Returns the start of the next line, or -1 when the frame has no room left. The record of
// the line before must be final, since the offset is taken from it.
int CTextFrameEditor::ComposeLineInColumn(int line) {
  TextLineRecord& rec = lines_[line];
  uint8_t* r = record_.data();
  const uint16_t word = shared::ReadU16LE(r + kCompositionAt);
  LoadParagraphProperties(rec.start);
  const bool firstOfParagraph = GetChar(rec.start - 1) == kParagraphEnd;
  // A line record names its column in five bits: a record from a document
  // that claims more columns is laid out in 32.
  const int columns =
      std::clamp<int>(shared::ReadI16LE(r + kColumnCountAt), 1, kLineColumnMask + 1);
  bool grown = false;
  bool openDepth = false;
  for (;;) {
    Box box = ReadLayoutBox(r);
    const int column = rec.flags & kLineColumnMask;
    // The columns share the height evenly: 900 in 3 columns makes 300 each, and column 1 reaches
    // from 300 to 600.
    const int64_t depth = std::clamp<int64_t>((box.bottom - box.top) / columns, 0, INT16_MAX);
    rec.areaLeft = Clamp16(column * depth);
    rec.areaRight = Clamp16(rec.areaLeft + (openDepth ? kOpenEndedDepth : depth));
    const int64_t width = std::clamp<int64_t>(box.right - box.left, 0, INT16_MAX);
    const int pitch = std::max(pitch_, 0);
    const int startIndent = paragraphIndents_[firstOfParagraph ? 0 : 2] * pitch;
    const int endIndent = paragraphIndents_[firstOfParagraph ? 1 : 3] * pitch;
    // An indent wider than the frame stops at the frame's width, and the limit never lies before
    // the start. A line can thus be empty of room but not of negative length.
    rec.startX = Clamp16(std::min<int64_t>(startIndent, width));
    rec.limitX = Clamp16(std::max<int64_t>(width - endIndent, rec.startX));
    uint16_t flags = static_cast<uint16_t>(rec.flags & (kLineColumnMask | kLineRecompose));
    if (paragraphIndented_) flags |= kLineIndented;
    flags |= word & kLineCharAlignMask;
    flags |= static_cast<uint16_t>((word << 8) & kLinePitchModeMask);  // bits 4-5 to 12-13
    rec.flags = flags;
    const TextLineRecord& previous = lines_[line - 1];
    // Within a column the line stands one pitch below the one before it, so 300 with a pitch of
    // 150 gives 450. The first line of a column starts at 0.
    rec.offset = static_cast<int16_t>(line > 1 && (previous.flags & kLineColumnMask) == column
                                          ? previous.offset + previous.pitch
                                          : 0);
    int status = kFitDone;
    const int next = FitLine(line, 0, &status);
    if (status == kFitDone) return next;
    if (status == kFitFull) return -1;
    if (line == 1 && !grown) {
      // The first line always fits: the frame grows to it.
      const int needed = rec.height + ((word & kCharAlignMask) == kCharAlignFar
                                           ? shared::ReadU16LE(r + kLineSpacingAt) / 2
                                           : 0);
      // The height is shared among the columns, so each gets the needed depth only if the frame
      // grows by their number: 120 in 3 columns needs 360. grown allows this once; if the line
      // still does not fit, the steps below apply.
      box.bottom = box.top + int64_t{needed} * columns;
      WriteLayoutBox(r, box);
      grown = true;
      continue;
    }
    if (column + 1 >= columns) {
      // In the last column an open-ended frame gets one more try with a depth without a real
      // bound, instead of giving up.
      if (openEnded_ && !openDepth) {
        openDepth = true;
        continue;
      }
      return -1;
    }
    // The line moves to the next column and is composed again there, since its offset and area
    // have changed.
    rec.flags =
        static_cast<uint16_t>((rec.flags & ~kLineColumnMask) | (column + 1) | kLineRecompose);
  }
}

bool CTextFrameEditor::LineNeedsRedraw(int line) const {
  return line >= 0 && line < kLineTableSize && redraw_.test(static_cast<size_t>(line));
}

void CTextFrameEditor::MarkRedraw(int line, bool composedFirst) {
  const TextLineRecord& now = lines_[line];
  // The comparison is with the table as it was before the pass, so previousLines_ must have been
  // copied before any line was composed.
  const TextLineRecord& before = previousLines_[line];
  if (composedFirst || !SameLine(now, before)) redraw_.set(static_cast<size_t>(line));
  // A line grown higher may reach into the one behind it.
  if (now.height > before.height && line + 1 < kLineTableSize) {
    redraw_.set(static_cast<size_t>(line + 1));
  }
}

// Composes line after line from the given one until the text ends, the frame is full or the rest
// of the table proves unchanged. Returns the last line composed, or -1 when text is left over.
// stopChar is the last changed position; the pass may not stop early before it.
int CTextFrameEditor::BuildLines(int line, int stopChar) {
  const int n = CharCount();
  const int oldCount = LineCount();
  previousLines_ = lines_;
  // Lines the table no longer holds are drawn away.
  auto dropFrom = [&](int first) {
    for (int i = std::max(first, 1); i <= oldCount && i < kLineTableSize; ++i) {
      redraw_.set(static_cast<size_t>(i));
    }
  };
  const int firstLine = line;
  for (;;) {
    if (line >= kMaxLines) {
      // The frame is full: the count stays at the last line laid out.
      PutLineCount(record_.data(), line - 1);
      dropFrom(line);
      return -1;
    }
    const int next = ComposeLineInColumn(line);
    if (next < 0) {
      // The line that did not fit is not counted, but its record keeps the position where the
      // leftover text begins.
      PutLineCount(record_.data(), line - 1);
      dropFrom(line);
      return -1;
    }
    MarkRedraw(line, line == firstLine);
    const TextLineRecord& before = previousLines_[line];
    // Starts are compared with the copied table, because lines_[line + 1] was overwritten on the
    // previous turn. An equal start is not enough: if this line's pitch or column had changed, all
    // lines behind it would move as well.
    if (line + 1 <= oldCount && next == previousLines_[line + 1].start && next > stopChar &&
        next <= n && SamePlace(lines_[line], before)) {
      // The next line starts where and as it did: the rest of the table is
      // as it was.
      return line;
    }
    // The next line starts out in this line's column. After the last line the extra record stays
    // as the end mark: LayoutLine takes a line's end from the start of the record behind it.
    TextLineRecord following = lines_[line];
    following.start = static_cast<int16_t>(next);
    following.flags = static_cast<uint16_t>(following.flags & kLineColumnMask);
    lines_[line + 1] = following;
    if (next > n) {
      PutLineCount(record_.data(), line);
      dropFrom(line + 1);
      return line;
    }
    ++line;
  }
}

int CTextFrameEditor::FitVerticalFrame() {
  InitLayoutValues();
  uint8_t* r = record_.data();
  const uint16_t word = shared::ReadU16LE(r + kCompositionAt);
  const int anchor = (word >> kAlignShift) & 3;
  const int oldCount = LineCount();
  previousLines_ = lines_;
  TextLineRecord& rec = lines_[1];
  rec = TextLineRecord{};
  rec.start = 1;
  LoadParagraphProperties(1);
  // The alignment decides here which edge of the frame stays put, so the line itself is not
  // shifted within its large room.
  paragraphAlign_ = 0;
  rec.flags =
      static_cast<uint16_t>((word & kLineCharAlignMask) | ((word << 8) & kLinePitchModeMask));
  Box box = ReadLayoutBox(r);
  FDMRECT extent{};
  const bool paged = document_ && document_->TextPageExtent(&extent);
  const Box page = TurnedBox({extent.left, extent.top, extent.right, extent.bottom}, word);
  rec.limitX = static_cast<int16_t>(OneLineRoom(anchor, box, paged ? &page : nullptr));
  rec.areaRight = Clamp16(box.bottom - box.top);
  int spread = 0;
  const int next = ComposeLine(1, 1, &spread);
  SetLineHeights(1, next, &rec);
  const int lineLength = rec.endX - rec.startX;
  const int64_t present = std::max<int64_t>(box.right - box.left, 0);
  // The frame grows along the line but does not shrink. A centred frame 500 long with a line of
  // 680 and a spacing of 20 becomes 700, and its left edge moves back by 100.
  const int64_t length =
      std::max<int64_t>(present, lineLength > 0 ? lineLength + baseSpacing_ : baseSize_);
  if (anchor == kAlignCentre) {
    box.left -= (length - present) / 2;
    box.right = box.left + length;
  } else if (anchor == kAlignEnd) {
    box.left = box.right - length;
  } else {
    box.right = box.left + length;
  }
  // The line always fits across: the frame grows to it.
  if (rec.height > box.bottom - box.top) box.bottom = box.top + rec.height;
  WriteLayoutBox(r, box);
  // The limit used for composing was only the possible room; the record now gets the length the
  // frame really has.
  rec.limitX = Clamp16(length);
  rec.areaRight = Clamp16(box.bottom - box.top);
  TextLineRecord following = rec;
  following.start = static_cast<int16_t>(next);
  following.flags = 0;
  lines_[2] = following;
  PutLineCount(r, 1);
  MarkRedraw(1, true);
  for (int i = 2; i <= oldCount && i < kLineTableSize; ++i) redraw_.set(static_cast<size_t>(i));
  if (IsOpen()) ReplaceFrameRecord(openIndex_);
  return 1;
}

// Entry point for laying out again after a change. It picks the line to start from, gives a frame
// that follows its text room to grow, composes and then fits the rectangle. The result is that of
// BuildLines, except for one-line frames.
int CTextFrameEditor::ReflowLines(int line, int firstChanged, int lastChar, int options) {
  InitLayoutValues();
  line = std::max(line, 1);
  // A change at the start of a line can let text move up to the line before, so composing starts
  // one line earlier. After a paragraph end that is impossible, unless a header or a property
  // group stands at the change.
  if ((options & 1) && line > 1 &&
      (!(lines_[line - 1].flags & kLineParagraphEnd) || GetChar(firstChanged) == kGroupHeader ||
       GetChar(firstChanged) == kPropertyGroup)) {
    --line;
  }
  lines_[1].start = 1;
  uint8_t* r = record_.data();
  const int fitMode = r[kFitModeAt] & kFitModeMask;
  const bool fits = fitMode == kFitHeight || fitMode == kFitBoth;
  const uint16_t word = shared::ReadU16LE(r + kCompositionAt);
  if (fits && (word & kDirectionMask) >= kFirstOneLineDirection) {
    // A one-line frame that follows its text has its line 1 only.
    return line == 1 ? FitVerticalFrame() : LineCount();
  }
  Box box = ReadLayoutBox(r);
  if (fits) {
    box.bottom = box.top + kGrowthRoom;
    if (fitMode == kFitBoth) box.right = box.left + kGrowthRoom;
    WriteLayoutBox(r, box);
    line = 1;
  }
  const int result = BuildLines(line, lastChar);
  if (fits) {
    const int count = std::max(1, LineCount());
    const TextLineRecord& last = lines_[count];
    // The frame ends below its last line: an offset of 300 and a height of 100 make 400. The last
    // line's pitch is not used, so no empty spacing hangs below it.
    int extent = last.offset + last.height;
    if ((word & kCharAlignMask) == kCharAlignFar) {
      extent += shared::ReadU16LE(r + kLineSpacingAt) / 2;
    }
    box.bottom = box.top + extent;
    if (fitMode == kFitBoth) {
      int longest = 0;
      for (int i = 1; i <= count; ++i) longest = std::max<int>(longest, lines_[i].endX);
      box.right = box.left + longest;
    }
    WriteLayoutBox(r, box);
    // Comes after the rectangle is written, since AlignLines may take its width from the frame.
    // Until then the lines carry their alignment only as a flag.
    if (fitMode == kFitBoth) AlignLines(1, count);
    // The store's figure of an open frame takes the new rectangle at once.
    if (IsOpen()) ReplaceFrameRecord(openIndex_);
  }
  return result;
}

bool CTextFrameEditor::GrowsAcross() const {
  return (record_[kFitModeAt] & kFitModeMask) == kFitBoth &&
         (shared::ReadU16LE(record_.data() + kCompositionAt) & kDirectionMask) <
             kFirstOneLineDirection;
}

// Carries out the alignment that ComposeLine put off in frames that grow across, once the longest
// line is known.
void CTextFrameEditor::AlignLines(int first, int last) {
  const int count = std::max(1, LineCount());
  first = std::clamp(first, 1, count);
  last = std::clamp(last, first, count);
  // The widest of the lines before the first spread one, which fills the
  // frame's width.
  bool widest = count >= 2;
  int width = 0;
  for (int line = 1; line <= count && widest; ++line) {
    if (lines_[line].flags & kLineSpread) widest = false;
    width = std::max<int>(width, lines_[line].endX);
  }
  // A single line, or a text with a spread line, is aligned in the frame's own width instead of
  // the longest line's.
  if (!widest) {
    const FDMRECT frame = LayoutFrameRect();
    width = static_cast<int>(std::clamp<int64_t>(int64_t{frame.right} - frame.left, 0, INT16_MAX));
  }
  for (int line = first; line <= last && lines_[line].start <= CharCount(); ++line) {
    TextLineRecord& rec = lines_[line];
    const TextLineRecord before = rec;
    const int align = (rec.flags & kLineAlignPending) >> kLineAlignShift;
    if (align && !(rec.flags & kLineSpread)) {
      int shift = 0;
      // With a width of 900 and an end of 700 a centred line moves by 100. The pending flag is
      // cleared afterwards, so a second call does not shift the line again.
      if (align == kAlignCentre) shift = (width - rec.endX) / 2;
      if (align == kAlignEnd) shift = width - rec.endX;
      rec.startX = static_cast<int16_t>(rec.startX + shift);
      rec.endX = static_cast<int16_t>(rec.endX + shift);
      rec.flags &= static_cast<uint16_t>(~kLineAlignPending);
    }
    rec.limitX = static_cast<int16_t>(width);
    if (rec.startX != before.startX) redraw_.set(static_cast<size_t>(line));
  }
}

// Rebuilds the slots of a line that is already composed, without changing its record. The result
// is 1 if the line was spread and 0 if not. It has to measure exactly as ComposeLine did, so a
// change to the measuring state or the tabs there belongs here too.
int CTextFrameEditor::LayoutLine(int line) {
  line = std::clamp(line, 1, std::max(1, std::min(LineCount(), kMaxLines)));
  const TextLineRecord& rec = lines_[line];
  const int start = rec.start;
  const int end = std::min<int>(lines_[line + 1].start, CharCount() + 2);
  const int count = std::clamp(end - start, 0, kLineSlotLimit + 2);
  lineStartPos_ = start;
  composeLimit_ = rec.limitX;
  controlEnd_ = 0;
  groupLeft_ = groupGap_ = groupExtra_ = 0;
  groupStacked_ = groupFirst_ = false;
  if (GetChar(start) == kPropertyGroup && GetChar(start - 1) == kParagraphEnd) {
    controlEnd_ = start + GetChar(start + 1);
  }
  int x = rec.startX;
  for (int i = 0; i < count; ++i) {
    MeasureChar(start + i, i);
    LineSlot& s = slots_[i];
    if (s.code == kTab) s.advance = static_cast<int16_t>(NextTabWidth(x - rec.startX, rec.limitX));
    x += s.advance + s.spacing;
  }
  slotCount_ = count;
  if (!(rec.flags & kLineSpread) || count == 0) return 0;
  // The line is spread as it was composed: from its content's end, a word
  // space that ends it left out.
  const LineSlot& last = slots_[count - 1];
  // ComposeLine spread the line from an end that did not include the paragraph end or a closing
  // word space. Both are taken off so that SpreadLine gets the same excess and hands out the same
  // shares.
  if (last.code == kParagraphEnd) x -= last.advance + last.spacing;
  if (last.flags & kSlotWordSpace) x -= last.advance + last.spacing;
  spreadResult_ = SpreadLine(x - rec.limitX);
  return 1;
}

// Lays out a run apart from any line and passes each slot with its position to draw. Returns the
// run's width, or 0 if it is empty or too long for the table. It borrows slots_ and the measuring
// state of the current line and restores them, so draw must not start another detached run: both
// would use scratchBlock_.
int CTextFrameEditor::LayoutDetachedRun(int x, int first, int end, const DetachedDraw& draw) {
  const int count = end - first;
  if (count <= 0 || count + 3 > kSlotCount) return 0;
  // The slots the run takes, and three more, are kept aside.
  const auto kept = static_cast<uint32_t>(count + 3);
  MiscBlockClear(scratchBlock_);
  if (MiscBlockInsert(scratchBlock_, 0, kept, slots_.data()) != kept) {
    MiscBlockClear(scratchBlock_);
    return 0;
  }
  const int keptStart = lineStartPos_;
  const int keptLimit = composeLimit_;
  const int keptControl = controlEnd_;
  const int keptCount = slotCount_;
  const int keptSpread = spreadResult_;
  const std::array<int, 4> keptGroup = {groupLeft_, groupGap_, groupExtra_, groupWidth_};
  const bool keptStacked = groupStacked_;
  const bool keptFirst = groupFirst_;
  // Starts with a clean state, or the members left over from the line's current group would be
  // counted against the run.
  controlEnd_ = 0;
  groupLeft_ = groupGap_ = groupExtra_ = 0;
  groupStacked_ = groupFirst_ = false;
  int at = x;
  for (int i = 0; i < count; ++i) {
    MeasureChar(first + i, i == 0 ? -1 : i);
    draw(slots_[i], at);
    at += slots_[i].advance + slots_[i].spacing;
  }
  lineStartPos_ = keptStart;
  composeLimit_ = keptLimit;
  controlEnd_ = keptControl;
  slotCount_ = keptCount;
  spreadResult_ = keptSpread;
  groupLeft_ = keptGroup[0];
  groupGap_ = keptGroup[1];
  groupExtra_ = keptGroup[2];
  groupWidth_ = keptGroup[3];
  groupStacked_ = keptStacked;
  groupFirst_ = keptFirst;
  if (MiscBlockRead(scratchBlock_, 0, kept, slots_.data()) != kept) {
    // If the line's slots cannot be read back they become blanks without width, so that no slots
    // of the run are taken for the line's.
    for (uint32_t i = 0; i < kept; ++i) slots_[i] = LineSlot{kSpace, 0, 0, 0, 0};
  }
  MiscBlockClear(scratchBlock_);
  return at - x;
}

namespace textlayout {

// Writes twelve little-endian 16-bit fields, 24 bytes in all. The order is the stored form and
// must match ReadLineRecord.
void WriteLineRecord(const TextLineRecord& line, uint8_t* out) {
  const int16_t fields[] = {line.start,
                            line.areaLeft,
                            line.areaRight,
                            line.offset,
                            static_cast<int16_t>(line.flags),
                            line.startX,
                            line.limitX,
                            line.ascent,
                            line.height,
                            line.pitch,
                            static_cast<int16_t>(line.reserved),
                            line.endX};
  for (size_t i = 0; i < std::size(fields); ++i) shared::PutI16LE(out + 2 * i, fields[i]);
}

TextLineRecord ReadLineRecord(const uint8_t* in) {
  TextLineRecord line;
  // The two empty places, at bytes 8 and 20, are the unsigned fields flags and reserved, which are
  // read separately below.
  int16_t* fields[] = {&line.start,  &line.areaLeft, &line.areaRight, &line.offset,
                       nullptr,      &line.startX,   &line.limitX,    &line.ascent,
                       &line.height, &line.pitch,    nullptr,         &line.endX};
  for (size_t i = 0; i < std::size(fields); ++i) {
    if (fields[i]) *fields[i] = shared::ReadI16LE(in + 2 * i);
  }
  line.flags = shared::ReadU16LE(in + 8);
  line.reserved = shared::ReadU16LE(in + 20);
  return line;
}

}  // namespace textlayout
