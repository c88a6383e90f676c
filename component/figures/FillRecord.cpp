/*
 * Reads and rewrites fill records as raw little-endian bytes, with no object around them. Offsets
 * in a record count from its start, and one table lists the outlines first and the extra blocks
 * (gradation or user pattern) after them, so changing the number of blocks moves the outlines and
 * rewrites their entries. Writing a gradation turns percentages and a slant into an axis inside
 * the bounding box, packs that into a block, attaches it and only then sets the fill's own fields.
 * The bounding box must therefore be up to date before a gradation is written. Refusals come back
 * as false, zero, an empty result or null, and the attaching steps check everything before they
 * touch the record.
 */
#include "figures/FillRecord.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>

#include "figures/FigureRecord.h"
#include "bwfdm/FdmGradation.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

using shared::PutI32LE;
using shared::PutU16LE;
using shared::PutU32LE;
using shared::ReadI32LE;
using shared::ReadU16LE;

namespace figures {
namespace {

constexpr uint8_t kMaxExtraBlocks = 255;

bool IsFill(const uint8_t* r) { return figures::RecordKindOf(r) == shared::FigureKind::Fill; }
int OutlineCount(const uint8_t* r) { return ReadU16LE(r + kFillOutlineCountAt); }
int ExtraCount(const uint8_t* r) { return r[kFillExtraCountAt]; }
// Index i runs through the outlines first, then the blocks: with 2 outlines, entry 2 is the first
// block. Nothing is checked here, so callers test the kind and the counts beforehand.
uint16_t FillTableEntry(const uint8_t* r, int i) { return ReadU16LE(r + kFillTableAt + 2 * i); }

// Gradation geometry.

struct CornerDistance {
  double dx, dy;  // absolute distances from the centre
};

CornerDistance Corner(int64_t x, int64_t y, int64_t cx, int64_t cy) {
  return {std::fabs(double(x - cx)), std::fabs(double(y - cy))};
}

double Radians(int degrees) { return degrees * std::numbers::pi / 180; }

// Distance along the axis direction m (degrees, 0-359) from the centre to
// where the gradation ends, for a linear (type 1) or a type 3 gradation.
double AxisReach(int type, int m, int64_t w, int64_t h, int64_t cx, int64_t cy) {
  double c = std::cos(Radians(m)), s = std::sin(Radians(m));
  if (type == 1) {
    // Measured from +x towards +y, a direction in the first or third quarter runs between (0,0)
    // and (w,h), otherwise between (0,h) and (w,0). Those two corners project farthest onto the
    // axis.
    bool falling = m % 180 < 90;
    CornerDistance a = falling ? Corner(0, 0, cx, cy) : Corner(0, h, cx, cy);
    CornerDistance b = falling ? Corner(w, h, cx, cy) : Corner(w, 0, cx, cy);
    auto reach = [&](CornerDistance d) { return d.dx * std::fabs(c) + d.dy * std::fabs(s); };
    return std::max(reach(a), reach(b));
  }
  double p = std::fabs(c), q = std::fabs(s);
  // In the second and fourth quarters the other pair of corners lies along the axis. Swapping here
  // lets the four calls below keep fixed arguments for each corner.
  if ((m / 90) % 2 == 1) std::swap(p, q);
  // Adds a corner's distance along the axis to its distance across it. Points with an equal sum
  // form a square with one corner on the axis, so the largest sum gives the square that just
  // encloses the box.
  auto reach = [](double p, double q, CornerDistance d) {
    return std::fabs(p * d.dy - q * d.dx) + p * d.dx + q * d.dy;
  };
  return std::max({reach(p, q, Corner(0, 0, cx, cy)), reach(p, q, Corner(w, h, cx, cy)),
                   reach(q, p, Corner(0, h, cx, cy)), reach(q, p, Corner(w, 0, cx, cy))});
}

// Types 2 and 4 share one code, so the type cannot be recovered from the code alone.
constexpr struct {
  int type;
  uint8_t code;
} kTypeCodes[] = {{1, FDM_GRADATION_LINEAR},
                  {2, FDM_GRADATION_ROUND},
                  {3, FDM_GRADATION_BOX},
                  {4, FDM_GRADATION_ROUND},
                  {5, FDM_GRADATION_RECTANGLE}};

constexpr int kArcKind = static_cast<int>(shared::FigureKind::Circle);
constexpr int kUserPatternWidths[] = {8, 16, 24, 32};
constexpr char16_t kRowSeparator = u',';
constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

}  // namespace

// The gradation flag is tested first, so it decides even when no block is attached or a pattern
// index is also set.
int GetFillType(const uint8_t* record) {
  if (!record || figures::RecordKindOf(record) != shared::FigureKind::Fill) {
    return -1;
  }
  if (shared::ReadU16LE(record + kFillFlagsAt) & kFillGradation) return kGradationFillType;
  if (record[kFillExtraCountAt] != 0 || record[kFillPatternIndexAt] != 0) return kPatternFillType;
  return kPlainFillType;
}

void InitFillRecord(uint8_t* r) {
  if (!r) return;
  // Clears from the length field through the first table entry. Bytes before the length stay as
  // they are, so whatever the caller put there survives.
  std::memset(r + kLengthAt, 0, kFillTableAt + 2 - kLengthAt);
  PutU16LE(r + kFillFlagsAt, kFillNewFlag);
  PutU32LE(r + kFillColourAt, kNewFillColour);
  PutU16LE(r + kFillTableAt, kNewFillFirstOutlineAt);
}

// Replaces all extra blocks at once; an empty span removes them. The caller's buffer must have
// room for the new length, which can reach kMaxSimpleFigureBytes.
bool SetFillExtraBlocks(uint8_t* fill, std::span<const std::vector<uint8_t>> blocks) {
  if (!fill || !IsFill(fill) || OutlineCount(fill) == 0) return false;
  if (blocks.size() > kMaxExtraBlocks) return false;
  int n = OutlineCount(fill);
  int oldBlocks = ExtraCount(fill);
  uint32_t length = ReadU16LE(fill + kLengthAt);
  uint32_t tableEnd = kFillTableAt + 2u * (n + oldBlocks);
  // The outlines end where the first block begins, or at the record's end when there is none.
  uint32_t outlinesEnd = oldBlocks > 0 ? FillTableEntry(fill, n) : length;
  if (outlinesEnd < tableEnd || outlinesEnd > length) return false;
  uint32_t outlineBytes = outlinesEnd - tableEnd;
  uint32_t newTableEnd = kFillTableAt + 2u * (n + static_cast<uint32_t>(blocks.size()));
  uint32_t newLength = newTableEnd + outlineBytes;
  for (const std::vector<uint8_t>& block : blocks) newLength += static_cast<uint32_t>(block.size());
  if (newLength > shared::kMaxSimpleFigureBytes) return false;

  // The new record is assembled aside because table and outlines overlap their old places, and the
  // copy back is the last step.
  std::vector<uint8_t> out(fill, fill + kFillTableAt);
  out.resize(newTableEnd);
  // Each block more or less moves the outlines by one two-byte entry: going from no block to one
  // shifts every outline offset by +2, going from two to none by -4.
  int shift = static_cast<int>(newTableEnd) - static_cast<int>(tableEnd);
  for (int i = 0; i < n; ++i) {
    PutU16LE(out.data() + kFillTableAt + 2 * i,
             static_cast<uint16_t>(FillTableEntry(fill, i) + shift));
  }
  uint32_t at = newTableEnd + outlineBytes;
  for (size_t k = 0; k < blocks.size(); ++k) {
    PutU16LE(out.data() + kFillTableAt + 2 * (n + k), static_cast<uint16_t>(at));
    at += static_cast<uint32_t>(blocks[k].size());
  }
  out.insert(out.end(), fill + tableEnd, fill + outlinesEnd);
  for (const std::vector<uint8_t>& block : blocks)
    out.insert(out.end(), block.begin(), block.end());
  PutU16LE(out.data() + kLengthAt, static_cast<uint16_t>(newLength));
  out[kFillExtraCountAt] = static_cast<uint8_t>(blocks.size());
  std::memcpy(fill, out.data(), out.size());
  return true;
}

uint32_t CopyFillOutline(const uint8_t* fill, int i, uint8_t* out) {
  if (!fill || !out || !IsFill(fill) || i < 0 || i >= OutlineCount(fill)) return 0;
  const uint8_t* outline = fill + FillTableEntry(fill, i);
  uint16_t length = ReadU16LE(outline + kLengthAt);
  std::memcpy(out, outline, length);
  // The low byte and the store mark of the first word come from the fill, the remaining bits from
  // the outline. A low byte of 0x04 in the outline and 0x0A in the fill gives 0x0A in the copy;
  // the fill itself is not changed.
  constexpr uint16_t kTaken = kFlagStoreMark | 0x00FF;
  PutU16LE(out, static_cast<uint16_t>((ReadU16LE(outline) & ~kTaken) | (ReadU16LE(fill) & kTaken)));
  return length;
}

// Only the first outline is asked; anything but a Circle there, or no outline at all, answers 1.
int ArcFillMode(const uint8_t* fill) {
  const uint8_t* first = FillOutlineAt(fill, 0);
  if (!first || figures::RecordKindOf(first) != shared::FigureKind::Circle) {
    return 1;
  }
  return (ReadU16LE(first + kStyleAt) & kArcFillMode2) ? 2 : 1;
}

// Sets the mode on each Circle outline and skips the other kinds. A mode other than 1 or 2 changes
// nothing.
void SetArcFillMode(uint8_t* fill, int mode) {
  if (!fill || !IsFill(fill) || (mode != 1 && mode != 2)) return;
  for (int i = 0; i < OutlineCount(fill); ++i) {
    uint8_t* outline = fill + FillTableEntry(fill, i);
    if ((ReadU16LE(outline + kKindWordAt) & shared::kFigureKindMask) != kArcKind) continue;
    uint16_t style = ReadU16LE(outline + kStyleAt);
    style = mode == 2 ? (style | kArcFillMode2) : (style & ~kArcFillMode2);
    PutU16LE(outline + kStyleAt, static_cast<uint16_t>(style));
  }
}

std::optional<GradationAxis> ComputeGradationAxis(int64_t width, int64_t height,
                                                  const GradationSettings& s) {
  if (s.type < 1 || s.type > 5 || s.centerX < 0 || s.centerY < 0 || s.slantAngle < 0) {
    return std::nullopt;
  }
  int64_t w = std::llabs(width), h = std::llabs(height);
  // Percentages are rounded to the nearest unit: 25 percent of 150 is 37.5 and gives 38.
  int64_t cx = (w * s.centerX + 50) / 100;
  int64_t cy = (h * s.centerY + 50) / 100;
  // The box edge farther from the centre; at exactly 50 percent the far edge (w or h) is taken.
  int64_t fx = s.centerX > 50 ? 0 : w;
  int64_t fy = s.centerY > 50 ? 0 : h;
  auto axis = [&](double ex, double ey) -> std::optional<GradationAxis> {
    // Checked before the casts, since converting a double outside the int32_t range is undefined.
    for (double v : {double(cx), double(cy), ex, ey}) {
      if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
      }
    }
    return GradationAxis{static_cast<int32_t>(cx), static_cast<int32_t>(cy),
                         static_cast<int32_t>(ex), static_cast<int32_t>(ey)};
  };
  int a = s.slantAngle;
  switch (s.type) {
    case 1:
      if (a % 90 != 0) break;
      if (a == 0 || a == 180) return axis(fx, cy);
      if (a == 90 || a == 270) return axis(cx, fy);
      return axis(cx, cy);
    case 2: {
      // The shorter of the two distances keeps the offset equal in x and y. A 200 by 100 box
      // centred at 50/50 has centre (100,50), r = 50 and end (50,0).
      int64_t r = std::min(std::llabs(fx - cx), std::llabs(fy - cy));
      return axis(cx - r, cy - r);
    }
    case 4:
    case 5:
      return axis(fx, fy);
    default:
      break;
  }
  constexpr int kTurn = 360;
  constexpr int kType3Offset = 315;
  // The slant turns the opposite way to m, so it is mirrored: type 1 with slant 30 gives 330. Type
  // 3 is also offset, so slant 0 gives 45, the diagonal of a square box.
  int m = s.type == 1 ? (kTurn - a % kTurn) % kTurn
                      : (kTurn - (a % kTurn + kType3Offset) % kTurn) % kTurn;
  // For type 1, slant 45 and a 100 by 100 box centred at (50,50), m is 315, d is about 70.71 and
  // the axis ends at (100,0).
  double d = AxisReach(s.type, m, w, h, cx, cy);
  return axis(cx + std::round(d * std::cos(Radians(m))), cy + std::round(d * std::sin(Radians(m))));
}

uint8_t GradationCodeOfType(int type) {
  for (const auto& row : kTypeCodes) {
    if (row.type == type) return row.code;
  }
  return 0;
}

GradationSettings GradationSettingsOfCode(uint8_t code) {
  FDMOLDGRADATION old = FdmOldGradationOfCode(code);
  return {old.type, old.centerX, old.centerY, old.angle};
}

std::vector<uint8_t> MakeGradationBlock(const GradationAxis& axis,
                                        std::span<const TransitionColour> transitions) {
  bool withTransitions = !transitions.empty();
  // The stored count includes the two end colours, though only the transitions are written as
  // entries: three transitions store 5. The ends are kept in the fill's own colour fields.
  size_t colourCount = transitions.size() + 2;
  size_t size = withTransitions ? kTransitionEntryBytes * colourCount + 22
                                : static_cast<size_t>(kGradationTwoColourBytes);
  std::vector<uint8_t> block(size, 0);
  PutU16LE(block.data(), withTransitions ? kGradationFormTransitions : kGradationFormTwoColours);
  PutU16LE(block.data() + 2, static_cast<uint16_t>(size));
  PutI32LE(block.data() + 4, axis.centreX);
  PutI32LE(block.data() + 8, axis.centreY);
  PutI32LE(block.data() + 12, axis.endX);
  PutI32LE(block.data() + 16, axis.endY);
  if (!withTransitions) return block;
  PutU16LE(block.data() + kGradationColourCountAt, static_cast<uint16_t>(colourCount));
  uint8_t* entry = block.data() + kGradationTransitionsAt;
  for (const TransitionColour& t : transitions) {
    PutU16LE(entry, t.position);
    PutU32LE(entry + 2, t.colour);
    entry += kTransitionEntryBytes;
  }
  return block;
}

bool WriteGradation(uint8_t* fill, const GradationSettings& settings, uint32_t centerColour,
                    uint32_t borderColour, std::span<const TransitionColour> transitions) {
  if (!fill || !IsFill(fill)) return false;
  const uint8_t* b = fill + kFillBoundsAt;
  std::optional<GradationAxis> axis =
      ComputeGradationAxis(int64_t{ReadI32LE(b + 8)} - ReadI32LE(b),
                           int64_t{ReadI32LE(b + 12)} - ReadI32LE(b + 4), settings);
  if (!axis) return false;
  const std::vector<uint8_t> blocks[] = {MakeGradationBlock(*axis, transitions)};
  // Axis and blocks are settled before any field is written, so a refusal leaves the fill
  // unchanged.
  if (!SetFillExtraBlocks(fill, blocks)) return false;
  fill[kFillGradationCodeAt] = GradationCodeOfType(settings.type);
  // A colour at or above kFirstUnwrittenColour means the fill keeps the colour it has.
  if (centerColour < kFirstUnwrittenColour) PutU32LE(fill + kFillColourAt, centerColour);
  if (borderColour < kFirstUnwrittenColour) PutU32LE(fill + kFillSecondColourAt, borderColour);
  PutU16LE(fill + kFillFlagsAt,
           static_cast<uint16_t>(ReadU16LE(fill + kFillFlagsAt) | kFillGradation));
  fill[kFillPatternIndexAt] = 0;
  PutU16LE(fill + kFillPatternWordAt, 0);
  return true;
}

// Answers only for a gradation described by its code byte alone; a fill with an attached block
// gives nullopt.
std::optional<GradationSettings> ReadGradationCode(const uint8_t* fill) {
  if (!fill || !IsFill(fill)) return std::nullopt;
  if (!(ReadU16LE(fill + kFillFlagsAt) & kFillGradation) || ExtraCount(fill) != 0) {
    return std::nullopt;
  }
  return GradationSettingsOfCode(fill[kFillGradationCodeAt]);
}

// One bit per dot after the head, so width 8 needs 8 bytes of dots and width 32 needs 128. Callers
// use the 0 as their test for an unsupported width.
int UserPatternBlockBytes(int width) {
  for (int w : kUserPatternWidths) {
    if (w == width) return kUserPatternHeadBytes + width * width / 8;
  }
  return 0;
}

std::vector<uint8_t> MakeUserPatternBlock(int width, std::span<const uint8_t> dots) {
  int bytes = UserPatternBlockBytes(width);
  if (bytes == 0 || dots.size() != static_cast<size_t>(bytes - kUserPatternHeadBytes)) return {};
  std::vector<uint8_t> block{static_cast<uint8_t>(width), static_cast<uint8_t>(width)};
  block.insert(block.end(), dots.begin(), dots.end());
  return block;
}

// Rows are written as uppercase hex with a comma between them: width 8 gives eight pairs and seven
// commas, 23 characters.
std::u16string UserPatternText(const uint8_t* block) {
  if (!block || UserPatternBlockBytes(block[0]) == 0) return {};
  int width = block[0];
  int rowBytes = width / 8;
  std::u16string text;
  const uint8_t* dots = block + kUserPatternHeadBytes;
  for (int row = 0; row < width; ++row) {
    if (row > 0) text += kRowSeparator;
    for (int i = 0; i < rowBytes; ++i) {
      uint8_t byte = dots[row * rowBytes + i];
      text += kHexDigits[byte >> 4];
      text += kHexDigits[byte & 0xF];
    }
  }
  return text;
}

std::optional<std::vector<uint8_t>> UserPatternDotsFromText(int width, std::u16string_view text) {
  int bytes = UserPatternBlockBytes(width);
  if (bytes == 0) return std::nullopt;
  int rowBytes = width / 8;
  std::vector<uint8_t> dots;
  size_t at = 0;
  for (int row = 0; row < width; ++row) {
    // Steps over the one separator character between rows without comparing it.
    if (row > 0) ++at;
    for (int i = 0; i < rowBytes; ++i, at += 2) {
      // Both digits of a pair must be present; text that ends early is refused, while characters
      // after the last row are not looked at.
      if (at + 1 >= text.size()) return std::nullopt;
      int high = HexValue(text[at]), low = HexValue(text[at + 1]);
      if (high < 0 || low < 0) return std::nullopt;
      dots.push_back(static_cast<uint8_t>(high << 4 | low));
    }
  }
  return dots;
}

}  // namespace figures

using namespace figures;

// An index past the end gives the last outline (index 7 of 3 outlines answers outline 2), unlike
// CopyFillOutline, which refuses it. Null means no fill, a negative index or no outlines.
const uint8_t* FillOutlineAt(const uint8_t* fill, int i) {
  if (!fill || !IsFill(fill) || i < 0) return nullptr;
  int count = OutlineCount(fill);
  if (count == 0) return nullptr;
  return fill + FillTableEntry(fill, std::min(i, count - 1));
}

uint8_t* FillOutlineAt(uint8_t* fill, int i) {
  return const_cast<uint8_t*>(FillOutlineAt(static_cast<const uint8_t*>(fill), i));
}
