#include "FdmTextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "FdmViewMapping.h"
#include "bwtex/TexFont.h"

namespace fdm {

namespace {

constexpr int kScaleBase = 9;  // a scale code k stands for (k + 9) x 5 per cent
constexpr int kScaleStep = 5;
constexpr int kPercent = 100;
constexpr int kSpacingShift = 10;  // spacings are 1/1024 of the monospaced width
constexpr int kSpacingRound = 512;
constexpr int kWordSpaceDivisor = 3;
constexpr int kTurnedFirst = 9;  // rotations strictly between these turn the cell
constexpr int kTurnedLast = 27;
constexpr int kTurnedBackFirst = 45;
constexpr int kTurnedBackLast = 63;
constexpr int kPitchAloneMode = 2;
constexpr int kAlignFar = 256;
constexpr int kAlignNear = 512;
constexpr int kParagraphAlignCentre = 1;
constexpr int kParagraphAlignEnd = 2;
constexpr int kOneLineDirections = 2;
constexpr int kSmallestTab = 10;
constexpr int kTabStopLimit = 4096;
constexpr int kPropertyGroupFraming = 4;
constexpr int kGroupHeaderLeast = 3;
constexpr int kGroupTrailerUnits = 3;
// A superscript group's header: 16 units, kind 39 in the third; its stored
// width at unit 3, each part's offset and entry at 7/8, 9/10 and 11/12
// (entry: type in bits 8-11, length in bits 0-7), the member count at 13.
constexpr char16_t kStackedHeaderUnits = 16;
constexpr char16_t kSuperscriptKind = 39;
constexpr int kStackedWidthUnit = 3;
constexpr int kStackedOffsetUnits[] = {7, 9, 11};
constexpr int kStackedCountUnit = 13;
constexpr int kStackedLengthMask = 0xFF;
constexpr int kStackedKindShift = 8;
constexpr int kStackedKindMask = 0x0F;
// How a part of each type stands on its reference: centred, hanging from
// it or standing on it.
constexpr int kPartAlignments[] = {0, 512, 0, 256, 0, 512, 0, 256};

// Lengths along a line truncated to whole units, held where 64-bit sums of
// them cannot overflow.
constexpr double kFarthestUnits = double(int64_t{1} << 52);
int64_t WholeUnits(double v) {
  return static_cast<int64_t>(std::clamp(std::trunc(v), -kFarthestUnits, kFarthestUnits));
}

int SpacingOf(int mono, int spacing) {
  int product = mono * spacing;
  return (product + (product < 0 ? -kSpacingRound : kSpacingRound)) >> kSpacingShift;
}

// Units that belong to the structure of the stream, not to its text: the
// paragraph property groups, and the headers and trailers of enclosing
// groups (the characters they enclose are text). Answers how many units the
// structure at the position takes; 0 when it is text.
int StructureAt(const std::vector<char16_t>& units, size_t i) {
  char16_t c = units[i];
  int following = i + 1 < units.size() ? units[i + 1] : 0;
  switch (c) {
    case kPropertyGroup:
      return following >= kPropertyGroupFraming ? following : 1;
    case kGroupOpen:
      return following >= kGroupHeaderLeast ? following : 1;
    case kGroupClose:
      return kGroupTrailerUnits;
    default:
      return 0;
  }
}

class LineBuilder {
 public:
  explicit LineBuilder(const FrameText& text) : text_(text) {
    const FrameSettings& s = text.settings;
    baseSpacing_ = SpacingOf(s.size, s.charSpacing);
    pitch_ = s.size + baseSpacing_;
  }

  // The characters from..to (to exclusive), measured and placed from x.
  // lineEnd: where tabs stop.
  LaidLine Measure(int from, int to, double x, double lineEnd) {
    LaidLine line;
    bool first = true;
    char16_t previous = 0;
    int previousSize = 0;
    double lineStart = x;
    for (int i = from; i < to;) {
      if (IsStackedHeader(i)) {
        // The group's parts stand from its place; it takes its stored
        // width.
        const size_t holder = line.chars.size();
        i = MeasureStacked(i, to, x, x - lineStart, lineEnd - lineStart, &line);
        x += line.chars[holder].advance;
        previous = 0;
        first = false;
        continue;
      }
      if (int skip = StructureAt(text_.units, i)) {
        i += skip;
        continue;
      }
      LaidChar c =
          MeasureChar(i, first, previous, previousSize, x - lineStart, lineEnd - lineStart);
      c.x = x;
      x += c.advance;
      previousSize = StyleSize(i);
      previous = c.code;
      line.chars.push_back(c);
      first = false;
      ++i;
    }
    return line;
  }

  int StyleSize(int i) const {
    int size = text_.styles[i].size;
    return size ? size : text_.settings.size;
  }

  // Where tabs reach: stops every two pitches (more by the tab interval
  // code), less the base spacing, skipping stops closer than 10 units; past
  // the line's end a tab takes the rest of the line when that is half a
  // pitch or more. at and lineEnd count whole units from the line's start;
  // the stops are found by division, as far as stop 4095.
  double TabWidth(double at, double lineEnd) const {
    int64_t interval = int64_t{pitch_} * 2 * (text_.settings.tabCode + 1);
    if (interval <= 0) return 0;
    int64_t here = WholeUnits(at), end = WholeUnits(lineEnd), halfPitch = pitch_ / 2;
    // The first stop far enough on, and the first one past the line's end.
    int64_t wide = std::max<int64_t>(
        1, static_cast<int64_t>(-FloorDivide(-(here + baseSpacing_ + kSmallestTab), interval)));
    int64_t past = std::max<int64_t>(
        1, static_cast<int64_t>(FloorDivide(end - halfPitch + baseSpacing_, interval)) + 1);
    if (past <= wide && past < kTabStopLimit) {
      int64_t rest = end - here - 1;
      return rest >= halfPitch ? double(rest) : 0;
    }
    return wide < kTabStopLimit ? double(interval * wide - baseSpacing_ - here) : 0;
  }

 private:
  bool IsStackedHeader(int i) const {
    const std::vector<char16_t>& u = text_.units;
    return static_cast<size_t>(i) + kStackedHeaderUnits <= u.size() && u[i] == kGroupOpen &&
           u[i + 1] == kStackedHeaderUnits && (u[i + 2] & 0xFF) == kSuperscriptKind;
  }

  // Lays the superscript group whose header is at i out from x: a holder
  // of its stored width, then each drawn part's members (before limit)
  // from x; answers the position behind its members (its trailer follows).
  int MeasureStacked(int i, int limit, double x, double at, double lineEnd, LaidLine* line) {
    const std::vector<char16_t>& u = text_.units;
    const int first = i + kStackedHeaderUnits;
    const int end = std::min({first + (u[i + kStackedCountUnit] & kStackedLengthMask),
                              static_cast<int>(u.size()), std::max(limit, first)});
    LaidChar holder;
    holder.position = i;
    holder.x = x;
    holder.advance = std::max<int>(static_cast<int16_t>(u[i + kStackedWidthUnit]), 0);
    holder.holder = true;
    line->chars.push_back(holder);
    int from = first;
    for (int offsetUnit : kStackedOffsetUnits) {
      const char16_t entry = u[i + offsetUnit + 1];
      const int to = std::min(from + (entry & kStackedLengthMask), end);
      const int kind = (entry >> kStackedKindShift) & kStackedKindMask;
      double px = x;
      char16_t previous = 0;
      int previousSize = 0;
      for (int j = from; kind != 0 && j < to; ++j) {
        LaidChar c = MeasureChar(j, false, previous, previousSize, at, lineEnd);
        c.x = px;
        px += c.advance;
        c.advance = 0;
        c.stacked = true;
        c.stackAlign = kind < int(std::size(kPartAlignments)) ? kPartAlignments[kind] : 0;
        c.stackOffset = static_cast<int16_t>(u[i + offsetUnit]);
        previous = c.code;
        previousSize = StyleSize(j);
        line->chars.push_back(c);
      }
      from = to;
    }
    return end;
  }

  // previous: the code of the character before on the line (0 for none).
  LaidChar MeasureChar(int i, bool first, char16_t previous, int previousSize, double at,
                       double lineEnd) {
    const CharStyle& style = text_.styles[i];
    const FrameSettings& s = text_.settings;
    LaidChar c;
    c.position = i;
    c.code = text_.units[i];
    int size = StyleSize(i);
    int height = ScaledLength(size, style.vScale);
    c.height = height;
    if (c.code == kTab) {
      c.width = c.advance = TabWidth(at, lineEnd);
      return c;
    }
    if (c.code < kSpace) return c;  // paragraph ends and other marks take no room
    bool half = IsHalfWidth(c.code);
    int mono = half ? size / 2 : size;
    int width = size;
    if (half) {
      bool wordSpace = c.code == kSpace && !first && previous > kSpace && IsHalfWidth(previous);
      width = wordSpace
                  ? previousSize / kWordSpaceDivisor
                  : size * TexGetCharWidth1024(text_.FontOf(i).data(), c.code) / kTexAdvanceUnits;
    }
    width = ScaledLength(width, style.hScale);
    mono = ScaledLength(mono, style.hScale);
    int rotation = style.rotation;
    if ((rotation > kTurnedFirst && rotation < kTurnedLast) ||
        (rotation > kTurnedBackFirst && rotation < kTurnedBackLast)) {
      std::swap(width, height);
      c.height = height;
    }
    int spacing = style.absoluteSpacing ? style.spacing : SpacingOf(mono, style.spacing);
    if (s.charSpacing != 0) spacing += SpacingOf(mono, s.charSpacing) - (s.charSpacing < 0 ? 1 : 0);
    if (first) spacing = s.direction >= kOneLineDirections ? spacing / 2 : 0;
    c.width = width;
    c.advance = width + spacing;
    c.drawn = c.code != kSpace && c.code != kIdeographicSpace;
    return c;
  }

  const FrameText& text_;
  int baseSpacing_ = 0;
  int pitch_ = 0;
};

// Places the cells across the line around the reference line.
void PlaceCells(LaidLine& line, int charAlign, const FrameText& text) {
  for (LaidChar& c : line.chars) {
    CellReach reach = ReachOfChar(c, charAlign, text.styles[c.position].baseShift);
    c.top = line.reference - reach.above;
  }
}

double ContentWidth(const LaidLine& line) {
  double width = 0;
  for (const LaidChar& c : line.chars) width += c.advance;
  return width;
}

std::vector<LaidLine> LayOutSimple(const FrameText& text, const LayoutRect& area) {
  const FrameSettings& s = text.settings;
  LineBuilder builder(text);
  std::vector<LaidLine> lines;
  double top = area.top;
  int end = static_cast<int>(text.units.size()) - 1;  // the closing paragraph end
  for (int start = 1; start < end;) {
    int stop = start;
    while (stop < end && text.units[stop] != kParagraphEnd) ++stop;
    LaidLine line = builder.Measure(start, stop, 0, area.right - area.left);
    double extent = area.right - area.left, content = ContentWidth(line);
    double shift = s.paragraphAlign == kParagraphAlignCentre ? (extent - content) / 2
                   : s.paragraphAlign == kParagraphAlignEnd  ? extent - content
                                                             : 0;
    for (LaidChar& c : line.chars) c.x += area.left + shift;
    // The line's height takes the paragraph end in too (an empty line is as
    // high as it).
    CellReach closing =
        ReachOf(s.charAlign, ScaledLength(builder.StyleSize(stop), text.styles[stop].vScale),
                text.styles[stop].baseShift);
    double above = closing.above, below = closing.below;
    for (const LaidChar& c : line.chars) {
      if (c.holder) continue;
      CellReach r = ReachOfChar(c, s.charAlign, text.styles[c.position].baseShift);
      above = std::max(above, r.above);
      below = std::max(below, r.below);
    }
    line.reference = top + above;
    PlaceCells(line, s.charAlign, text);
    int pitch = s.lineSpacing + (s.pitchMode == kPitchAloneMode ? 0 : s.size);
    double height = above + below;
    if (pitch > 0 && height >= pitch * 3 / 4.0) pitch *= static_cast<int>(height / pitch) + 1;
    top += std::max(pitch, 1);
    lines.push_back(std::move(line));
    start = stop + 1;
  }
  return lines;
}

std::vector<LaidLine> LayOutStored(const FrameText& text, const LayoutRect& area) {
  LineBuilder builder(text);
  std::vector<LaidLine> lines;
  int positions = static_cast<int>(text.units.size());
  // Lines follow one another through the text: a record whose start goes
  // back over an earlier line's characters (a damaged one) draws from where
  // that line ended, so no character is measured or drawn twice.
  int reached = 0;
  for (size_t i = 1; i + 1 < text.lines.size(); ++i) {
    const StoredLine& record = text.lines[i];
    int from = std::clamp(record.start, reached, positions);
    int to = std::clamp(text.lines[i + 1].start, from, positions);
    if (to <= from) continue;
    reached = to;
    LaidLine line = builder.Measure(from, to, area.left + record.startX, area.left + record.limitX);
    // A superscript group's members move with its holder.
    size_t cells = 0;
    for (const LaidChar& c : line.chars) cells += c.stacked ? 0 : 1;
    if ((record.flags & kLineSpread) && cells > 1) {
      // Spread lines reach their stored end: the difference is shared by
      // the characters after the first.
      double extra = (record.endX - record.startX) - ContentWidth(line);
      double share = extra / double(cells - 1), moved = 0;
      for (size_t k = 1; k < line.chars.size(); ++k) {
        if (!line.chars[k].stacked) moved += share;
        line.chars[k].x += moved;
      }
    }
    line.reference = area.top + record.offset + record.ascent;
    PlaceCells(line, text.settings.charAlign, text);
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace

CellReach ReachOf(int charAlign, double height, int baseShift) {
  switch (charAlign) {
    case kAlignFar:
      return {height - baseShift, double(baseShift)};
    case kAlignNear:
      return {double(-baseShift), height + baseShift};
    default:
      return {height / 2 - baseShift, height / 2 + baseShift};
  }
}

CellReach ReachOfChar(const LaidChar& c, int charAlign, int baseShift) {
  if (!c.stacked) return ReachOf(charAlign, c.height, baseShift);
  CellReach reach = ReachOf(c.stackAlign, c.height, baseShift);
  reach.above -= c.stackOffset;
  reach.below += c.stackOffset;
  return reach;
}

int ScaledLength(int length, int code) {
  return code == 0 ? length : length * (code + kScaleBase) * kScaleStep / kPercent;
}

int ScalePer1024(int code) {
  if (code == 0) return kTexAdvanceUnits;
  return static_cast<int>(
      std::lround(double(code + kScaleBase) * kScaleStep * kTexAdvanceUnits / kPercent));
}

std::vector<LaidLine> LayOutText(const FrameText& text, const LayoutRect& area) {
  return text.simple ? LayOutSimple(text, area) : LayOutStored(text, area);
}

}  // namespace fdm
