// The settings block of a measure line: the attached block of type 5 that
// holds everything the children are rebuilt from, written behind the
// children and read back from documents saved in the current and the
// older form.
#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/MeasureLabelBuilder.h"
#include "figures/MeasureLineFigure.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

using namespace figures;

namespace {

// MergeAttachedBlocks also uses this number as a dividing line: lower types go in front of the
// rebuilt chain, higher ones behind it.
constexpr uint16_t kSettingsBlockType = 5;
constexpr uint16_t kSettingsBlockFlags = AttachedKeyBit(kParametersKey);
// The marker byte selects the layout: ReadSettingsBlock takes the fixed size, the unit of the
// arrow length and the presence of the trailing colours from it, and refuses values other than
// these two.
constexpr uint8_t kCurrentMarker = 253;
constexpr uint8_t kOlderMarker = 254;
// Has to equal the end of the last fixed field, kCharDecoColorAt + 4 = 74, because the variable
// part starts right there.
constexpr int kCurrentFixedBytes = 74;
// The older fixed part ends behind the line colour, 62 + 4 = 66, so the two character colour
// offsets below do not exist in that form.
constexpr int kOlderFixedBytes = 66;
// An older arrow length of 3 is read as 30.
constexpr int kOlderArrowLengthScale = 10;  // whole millimetres to tenths
// Stored when the record has no label child or when the label yields no code for a font.
constexpr uint16_t kUnknownFontCode = 16;

// Fixed-part offsets.
constexpr int kTypeAt = 0;
// Counts the whole block: fixed part, variable part and the padding byte if there is one.
constexpr int kBlockLengthAt = 2;
constexpr int kMarkerAt = 4;
constexpr int kPointCountAt = 5;
constexpr int kFirstAngleAt = 6;
constexpr int kSecondAngleAt = 8;
constexpr int kOffsetAt = 10;
constexpr int kSpacingAt = 12;
// The order of the eight is set by the lengths arrays in StoreSettings and ReadSettingsBlock,
// which must stay identical. They take bytes 14 to 29, right up to the arrow length.
constexpr int kLengthsAt = 14;  // eight u16 lengths
constexpr int kArrowLengthAt = 30;
constexpr int kArrowAngle1At = 32;
constexpr int kArrowAngle2At = 34;
constexpr int kDotSizeAt = 36;
constexpr int kLineSizeValueAt = 38;
constexpr int kTextAngleAt = 40;
constexpr int kJapaneseFontAt = 42;
constexpr int kKanaFontAt = 44;
constexpr int kLatinFontAt = 46;
constexpr int kNumericFontAt = 48;
constexpr int kWordAAt = 50;
constexpr int kWordBAt = 54;
constexpr int kWordCAt = 58;
constexpr int kLineColorAt = 62;
constexpr int kCharColorAt = 66;
constexpr int kCharDecoColorAt = 70;

// The guide post's fixed words: it is stored as a leader (kind 7) with a
// manual value.
constexpr uint32_t kGuidePostWordA = 0x032020E7;
// Clears bits 0 to 9 of word B, which hold the three symbol modes, the angle unit and the unit.
// Line and arrow settings start at bit 10 and survive.
constexpr uint32_t kGuidePostWordBKeptMask = ~uint32_t{0x3FF};
// Written in place of the figure's own lengths, in the order used at kLengthsAt, so a guide post's
// lengths in data_ do not reach the block.
constexpr uint16_t kGuidePostLengths[8] = {40, 0, 240, 20, 80, 240, 120, 0};

// Bits that are always set in words B and C.
constexpr uint32_t kWordBFixedBits = (7u << 16) | (7u << 25);
// Bits 0 to 2 lie below the first field of word C, just as the fixed bits of word B, 16 to 18 and
// 25 to 27, fall into gaps between its fields. Setting them therefore never alters a setting.
constexpr uint32_t kWordCFixedBits = 7u;

// Colour fields of children the older form takes its colours from.
constexpr int kLabelCharColorAt = 62;
constexpr int kLabelDecoColorAt = 66;

// Position and size of a setting inside a 32-bit word. Fields of one word must not overlap, since
// StoreSettings simply ORs the packed values together.
struct BitField {
  int shift;
  int width;
};
// Cuts the value to the field's width before shifting, so an oversized value loses its high bits
// instead of spilling into the neighbour. With {4, 2}, the value 5 becomes 5 & 3 = 1 and is packed
// as 16.
constexpr uint32_t Pack(uint32_t value, BitField f) {
  return (value & ((1u << f.width) - 1)) << f.shift;
}
// Inverse of Pack for values that fit the field: 16 with {4, 2} gives 1 again. The width must stay
// below 32 for the shift to be defined.
constexpr uint32_t Unpack(uint32_t word, BitField f) {
  return (word >> f.shift) & ((1u << f.width) - 1);
}

// Word A.
constexpr BitField kKindBits{0, 4};
constexpr BitField kStyleBits{4, 2};
constexpr BitField kAutoValueBit{6, 1};
constexpr BitField kDragLineBit{7, 1};
constexpr BitField kAdditionalLineBit{8, 1};
constexpr BitField kPermissibleBits{9, 2};
constexpr BitField kCharPositionBits{11, 2};
constexpr BitField kCharDirectionBit{13, 1};
constexpr BitField kValidBits{16, 3};
// Ten bits hold 0 to 1023; a larger size is stored modulo 1024.
constexpr BitField kPermissibleSizeBits{19, 10};
constexpr BitField kSymbolLengthBits{29, 2};
// Word B.
constexpr BitField kSymbolDiameterBits{0, 2};
constexpr BitField kSymbolRadiusBits{2, 2};
constexpr BitField kSymbolChamferingBits{4, 2};
constexpr BitField kAngleUnitBits{6, 3};
constexpr BitField kUnitBit{9, 1};
constexpr BitField kLineKindBits{10, 3};
constexpr BitField kLineSizeBits{13, 3};
constexpr BitField kArrowModeBits{20, 2};
constexpr BitField kArrowTypeBits{22, 3};
// Word C.
constexpr BitField kBoldBit{4, 1};
constexpr BitField kItalicBit{5, 1};
constexpr BitField kHDoubleBit{6, 1};
constexpr BitField kVDoubleBit{7, 1};
constexpr BitField kFurtherFlag1Bit{8, 1};
constexpr BitField kFurtherFlag2Bit{9, 1};
constexpr BitField kUnderLineBit{10, 1};
constexpr BitField kStrikeThroughBit{11, 1};
constexpr BitField kPermeateBit{20, 1};
constexpr BitField kBorderBit{21, 1};
constexpr BitField kCharSizeBits{22, 10};

// Whatever pointCount says, the block of these kinds has exactly two points. Writer and reader
// both ask here, so their layouts stay in step.
bool StoresTwoPoints(uint8_t kind) { return kind == kMeasureDiameter || kind == kMeasureRadius; }

// The range test depends on the numeric order of the kind constants from diameter to leader. The
// guide post must be included: it is written under its own kind but read back as a leader, and
// both have to give the same count of angles and labels.
bool HasOneLabel(uint8_t kind) {
  return (kind >= kMeasureDiameter && kind <= kMeasureLeader) || kind == kMeasureDistance ||
         kind == kMeasureGuidePost;
}

// Kinds with several labels have one angle per segment, so 4 points give 3 angles and 1 point
// gives none. The three angles of diameter and radius sit in slots 0, 7 and 8, which the callers
// address directly.
int StoredAngleCount(uint8_t kind, int pointCount) {
  if (StoresTwoPoints(kind)) return 3;
  if (HasOneLabel(kind)) return 1;
  return pointCount - 1;
}

// Appends little-endian values and texts to the variable part.
class BlockWriter {
 public:
  // Keeps a reference and grows the caller's vector, so raw pointers into that vector may dangle
  // after the first append.
  explicit BlockWriter(std::vector<uint8_t>& out) : out_(out) {}
  void U16(uint16_t v) {
    size_t at = out_.size();
    out_.resize(at + 2);
    shared::PutU16LE(out_.data() + at, v);
  }
  void U32(uint32_t v) {
    size_t at = out_.size();
    out_.resize(at + 4);
    shared::PutU32LE(out_.data() + at, v);
  }
  // Keeps the low 16 bits of each coordinate. BlockReader::Point extends the sign again, so -1
  // travels as 0xFFFF and returns as -1; only -32768 to 32767 survive the round trip.
  void Point(int32_t x, int32_t y) {
    U16(static_cast<uint16_t>(x));
    U16(static_cast<uint16_t>(y));
  }
  // Writes at most field - 1 characters and a terminating zero, so the text fits a reader field of
  // the same size. An empty text still takes one byte, which keeps the following texts in place.
  // The field size must be at least 1.
  void Text(const char* text, size_t field) {
    size_t n = strnlen(text, field - 1);
    out_.insert(out_.end(), text, text + n);
    out_.push_back(0);
  }

 private:
  std::vector<uint8_t>& out_;
};

// Reads the variable part, refusing anything that runs past the block or
// does not fit the field it goes into.
class BlockReader {
 public:
  // The start must not lie behind the length. ReadSettingsBlock ensures this by refusing blocks
  // shorter than their fixed part, and the read methods then keep the position within the block.
  BlockReader(const uint8_t* block, uint32_t length, uint32_t at)
      : block_(block), length_(length), at_(at) {}
  bool U16(uint16_t* v) {
    // A failed read leaves both the position and the target unchanged.
    if (at_ + 2 > length_) return false;
    *v = shared::ReadU16LE(block_ + at_);
    at_ += 2;
    return true;
  }
  bool U32(uint32_t* v) {
    if (at_ + 4 > length_) return false;
    *v = shared::ReadU32LE(block_ + at_);
    at_ += 4;
    return true;
  }
  bool Point(int32_t* x, int32_t* y) {
    uint16_t px = 0, py = 0;
    if (!U16(&px) || !U16(&py)) return false;
    *x = static_cast<int16_t>(px);
    *y = static_cast<int16_t>(py);
    return true;
  }
  template <size_t N>
  bool Text(std::array<char, N>& field) {
    const uint8_t* start = block_ + at_;
    const uint8_t* end = block_ + length_;
    // The search stops at the block's end, so a text without a terminator is refused and not read
    // on into foreign memory.
    const uint8_t* nul = std::find(start, end, uint8_t{0});
    // The terminator needs a place too: a field of N bytes takes at most N - 1 characters, and
    // longer text is refused, not cut.
    if (nul == end || static_cast<size_t>(nul - start) >= N) return false;
    // Clears what the field held before, as the target starts out as a copy of the figure's
    // current data.
    field.fill(0);
    std::copy(start, nul, field.begin());
    // Steps over the terminator as well: a text of 2 characters moves the position by 3.
    at_ += static_cast<uint32_t>(nul - start) + 1;
    return true;
  }

 private:
  const uint8_t* block_;
  uint32_t length_;
  uint32_t at_;
};

uint16_t RecordLength(const uint8_t* record) { return shared::ReadU16LE(record + kLengthAt); }

// Owns a copy of the whole block, head included, so the record it came from may be overwritten
// while the copy is in use.
struct AttachedBlock {
  uint16_t type;
  std::vector<uint8_t> bytes;
};

// The blocks of a composite's attached chain, as far as they lie within
// the record and the chain's size.
std::vector<AttachedBlock> ChainBlocks(const uint8_t* record) {
  std::vector<AttachedBlock> blocks;
  const uint32_t start = shared::ReadU16LE(record + kCompositeAttachedOffsetAt);
  const uint32_t size = shared::ReadU16LE(record + kCompositeAttachedSizeAt);
  // Computed in 32 bits, so the sum of two 16-bit values cannot wrap. With start 200, size 40 and
  // a record length of 230 the chain ends at 230.
  const uint32_t end = std::min<uint32_t>(start + size, RecordLength(record));
  // Offset zero means that the record has no attached chain.
  if (start == 0) return blocks;
  for (uint32_t at = start; at + kAttachedEntryHeadBytes <= end;) {
    uint16_t length = shared::ReadU16LE(record + at + kBlockLengthAt);
    // A length below the head size, zero included, would make the walk stall or misread, and one
    // past the end would copy foreign bytes. Either ends the walk; the blocks found so far are
    // kept.
    if (length < kAttachedEntryHeadBytes || at + length > end) break;
    blocks.push_back({shared::ReadU16LE(record + at), {record + at, record + at + length}});
    at += length;
  }
  return blocks;
}

// Carries the stored code as a string of one UTF-16 unit, so the font fields of the data hold a
// code here and not a readable name.
std::u16string FontCodeName(uint16_t code) { return std::u16string(1, char16_t(code)); }

}  // namespace

// Must run when the children are already in the record: the font codes are taken from a label
// child, and the block goes to the record's current end. It is first built in a separate vector,
// so the record stays unchanged if the block does not fit.
void CMeasureLineFigure::StoreSettings() {
  uint8_t* record = GetRecord();
  const MeasureLineData& d = data_;
  const bool guidePost = d.kind == kMeasureGuidePost;
  std::vector<uint8_t> block(kCurrentFixedBytes, 0);
  uint8_t* b = block.data();
  shared::PutU16LE(b + kTypeAt, kSettingsBlockType);
  b[kMarkerAt] = kCurrentMarker;
  b[kPointCountAt] = d.pointCount;
  shared::PutU16LE(b + kFirstAngleAt, d.firstAngle);
  shared::PutU16LE(b + kSecondAngleAt, d.secondAngle);
  shared::PutI16LE(b + kOffsetAt, d.offset);
  shared::PutI16LE(b + kSpacingAt, d.spacing);

  const int32_t lengths[8] = {
      d.additionalLineSpace,  d.measureLineHeight, d.measureLineSpace, d.charSpace,
      d.extendAdditionalLine, d.outerLine,         d.dragLine,         d.charLinesSpace};
  uint32_t wordA = 0, wordB = 0, wordC = kWordCFixedBits;
  for (int i = 0; i < 8; ++i) {
    shared::PutU16LE(b + kLengthsAt + 2 * i,
                     guidePost ? kGuidePostLengths[i] : static_cast<uint16_t>(lengths[i]));
  }
  // Word B stays zero here, so symbol modes and units are not stored for a guide post; only the
  // line and arrow bits are added below.
  if (guidePost) {
    wordA = kGuidePostWordA;
  } else {
    wordA = Pack(d.kind, kKindBits) | Pack(d.style, kStyleBits) | Pack(d.autoValue, kAutoValueBit) |
            Pack(d.dragLinePresence, kDragLineBit) |
            Pack(d.additionalLinePresence, kAdditionalLineBit) |
            Pack(d.permissible, kPermissibleBits) | Pack(d.charPosition, kCharPositionBits) |
            Pack(d.charDirection, kCharDirectionBit) | Pack(d.valid, kValidBits) |
            Pack(static_cast<uint32_t>(d.permissibleCharSize), kPermissibleSizeBits) |
            Pack(d.symbols[kSymbolLength].mode, kSymbolLengthBits);
    wordB = Pack(d.symbols[kSymbolDiameter].mode, kSymbolDiameterBits) |
            Pack(d.symbols[kSymbolRadius].mode, kSymbolRadiusBits) |
            Pack(d.symbols[kSymbolChamfering].mode, kSymbolChamferingBits) |
            Pack(d.angleUnit, kAngleUnitBits) | Pack(d.unit, kUnitBit);
  }
  // Shared by both branches: a guide post keeps its real line and arrow settings although word A
  // is fixed.
  wordB |= kWordBFixedBits | Pack(d.lineKind, kLineKindBits) | Pack(d.lineSize, kLineSizeBits) |
           Pack(d.arrowMode, kArrowModeBits) | Pack(d.arrowType, kArrowTypeBits);
  if (guidePost) wordB &= kGuidePostWordBKeptMask;
  wordC |= Pack(d.charBold, kBoldBit) | Pack(d.charItalic, kItalicBit) |
           Pack(d.charHDouble, kHDoubleBit) | Pack(d.charVDouble, kVDoubleBit) |
           Pack(d.furtherCharFlags[0], kFurtherFlag1Bit) |
           Pack(d.furtherCharFlags[1], kFurtherFlag2Bit) | Pack(d.charUnderLine, kUnderLineBit) |
           Pack(d.charStrikeThrough, kStrikeThroughBit) | Pack(d.charPermeate, kPermeateBit) |
           Pack(d.charBorder, kBorderBit) | Pack(static_cast<uint32_t>(d.charSize), kCharSizeBits);

  // ReadSettingsBlock casts the signed value back to uint16_t, so all sixteen bits return
  // unchanged.
  shared::PutI16LE(b + kTextAngleAt, static_cast<int16_t>(d.textAngle));
  // Only the first text frame among the children is asked, entry 0 for the Japanese and entry 1
  // for the Latin font. Without such a child both codes stay unknown.
  uint16_t japanese = kUnknownFontCode, latin = kUnknownFontCode;
  for (int i = 0, n = ChildCount(); i < n; ++i) {
    const uint8_t* child = GetChild(static_cast<int16_t>(i));
    if (shared::KindOfWord(shared::ReadU16LE(child + kKindWordAt)) !=
        shared::FigureKind::LargeTextFrame) {
      continue;
    }
    const size_t bytes = LabelFrameBytes(record, child);
    if (!TextStyle().GetLabelFontCode(child, bytes, &japanese, 0)) japanese = kUnknownFontCode;
    if (!TextStyle().GetLabelFontCode(child, bytes, &latin, 1)) latin = kUnknownFontCode;
    break;
  }
  shared::PutU16LE(b + kJapaneseFontAt, japanese);
  // The label supplies two codes for four fields: kana repeats the Japanese code and the numeric
  // font repeats the Latin one.
  shared::PutU16LE(b + kKanaFontAt, japanese);
  shared::PutU16LE(b + kLatinFontAt, latin);
  shared::PutU16LE(b + kNumericFontAt, latin);
  shared::PutU32LE(b + kWordAAt, wordA);
  shared::PutU32LE(b + kWordBAt, wordB);
  shared::PutU32LE(b + kWordCAt, wordC);
  shared::PutU16LE(b + kArrowLengthAt, static_cast<uint16_t>(d.arrowLength));
  shared::PutU16LE(b + kArrowAngle1At, static_cast<uint16_t>(d.arrowAngle1));
  shared::PutU16LE(b + kArrowAngle2At, static_cast<uint16_t>(d.arrowAngle2));
  shared::PutU16LE(b + kDotSizeAt, static_cast<uint16_t>(d.dotSize));
  shared::PutU16LE(b + kLineSizeValueAt, static_cast<uint16_t>(d.lineSizeValue));
  shared::PutU32LE(b + kLineColorAt, d.lineColor);
  shared::PutU32LE(b + kCharColorAt, d.charColor);
  shared::PutU32LE(b + kCharDecoColorAt, d.charDecoColor);

  // From here on the vector may move, so b must not be used again. The order of the appends below
  // is the file format, and ReadSettingsBlock has to read in exactly this order.
  BlockWriter w(block);
  const int points = StoresTwoPoints(d.kind) ? 2 : d.pointCount;
  for (int i = 0; i < points; ++i) w.Point(d.x[i], d.y[i]);
  // An angle needs two points more, from slots 6 and 7, and an arc one from slot 4. They follow
  // the regular points directly. A radius has none, so its points fill bytes 74 to 81 and its
  // angles 82 to 87.
  if (d.kind == kMeasureAngle) {
    w.Point(d.x[6], d.y[6]);
    w.Point(d.x[7], d.y[7]);
  } else if (d.kind == kMeasureArc) {
    w.Point(d.x[4], d.y[4]);
  }
  if (StoresTwoPoints(d.kind)) {
    for (int i : {0, 7, 8}) w.U16(d.segmentAngle[i]);
  } else {
    for (int i = 0; i < StoredAngleCount(d.kind, d.pointCount); ++i) w.U16(d.segmentAngle[i]);
  }
  // The count is not stored. ReadSettingsBlock derives it from kind and point count, and
  // LabelCount() has to agree with that or everything behind the labels shifts.
  const int labels = LabelCount();
  for (int i = 0; i < labels; ++i) w.Point(d.labelX[i], d.labelY[i]);
  for (int i = 0; i < labels; ++i) w.Text(d.labelText[i].data(), kMeasureLabelBytes);
  for (const MeasureLineSymbolSetting& s : d.symbols) w.Text(s.text.data(), kMeasureSymbolBytes);
  w.Text(d.unitChar.data(), kMeasureUnitCharBytes);
  w.Text(d.tolerance1.data(), kMeasureToleranceBytes);
  w.Text(d.tolerance2.data(), kMeasureToleranceBytes);
  // The colours stand in the fixed part as well; for the current form the reader lets these
  // trailing copies decide.
  w.U32(d.lineColor);
  w.U32(d.charColor);
  w.U32(d.charDecoColor);
  // Keeps the block length even: 131 bytes become 132. The padding is counted in the stored
  // length, and the reader leaves it unread.
  if (block.size() % 2) block.push_back(0);
  // The length is known only now, and the data pointer is fetched anew because the appends may
  // have moved the storage.
  shared::PutU16LE(block.data() + kBlockLengthAt, static_cast<uint16_t>(block.size()));

  const uint32_t length = RecordLength(record);
  // Leaves before the first write to the record, so an oversized figure stays without the new
  // block and a guide post also gets no tag.
  if (length + block.size() > shared::kMaxCompositeBytes) return;
  // Replaces the key bits rather than adding to them; MergeAttachedBlocks brings back those of the
  // earlier record.
  shared::PutU16LE(record + kCompositeAttachedKeysAt, kSettingsBlockFlags);
  record[kCompositeSubtypeAt] = kMeasureLine;
  shared::PutU16LE(record + kCompositeAttachedOffsetAt, static_cast<uint16_t>(length));
  shared::PutU16LE(record + kCompositeAttachedSizeAt, static_cast<uint16_t>(block.size()));
  std::copy(block.begin(), block.end(), record + length);
  // Comes last of the record writes, as the old length is the place where the block was copied to.
  shared::PutU16LE(record + kLengthAt, static_cast<uint16_t>(length + block.size()));

  // Word A names a leader, so the block alone does not tell a guide post apart; the tag in the
  // document's figure store marks it. Without a document no tag is set.
  if (guidePost && Document()) {
    FdmSetFigureData(Document()->FigureStore(), record, kGuidePostTagKey, kGuidePostTag,
                     kGuidePostTagBytes);
  }
}

// Looks at the type only. A block found here can still be refused by ReadSettingsBlock because of
// its marker or length.
bool CMeasureLineFigure::HasSettingsBlock(const uint8_t* record) {
  for (const AttachedBlock& block : ChainBlocks(record)) {
    if (block.type == kSettingsBlockType) return true;
  }
  return false;
}

// Not a pure query, as it may write the marker byte. A spare field of zero or more settles the
// answer by kind and subtype alone; only with a negative one does the settings block decide.
bool CMeasureLineFigure::IsMeasureLineRecord(uint8_t* record) {
  if (figures::RecordKindOf(record) != shared::FigureKind::Composite ||
      record[kCompositeSubtypeAt] != kMeasureLine) {
    return false;
  }
  if (shared::ReadI32LE(record + kCompositeSpareAt) >= 0) return true;
  uint8_t* block = FindAttachedBlock(record, kSettingsBlockType);
  // The length must exceed 4, or the marker byte read below would lie outside the block.
  if (!block || shared::ReadU16LE(block + kTypeAt) != kSettingsBlockType ||
      shared::ReadU16LE(block + kBlockLengthAt) <= kMarkerAt) {
    return false;
  }
  if (block[kMarkerAt] != 0) return true;
  // A zero marker is replaced by the current one, yet this call answers false. The next call on
  // the same record finds a marker that is not zero and gets past this test.
  block[kMarkerAt] = kCurrentMarker;
  return false;
}

// Fills data_ from the first settings block and then takes from the children what the block lacks.
// If that block is refused, the method ends with data_ and the fonts as they were; later blocks
// are not tried.
void CMeasureLineFigure::LoadSettings(const uint8_t* record) {
  for (const AttachedBlock& block : ChainBlocks(record)) {
    if (block.type != kSettingsBlockType) continue;
    if (!ReadSettingsBlock(block.bytes.data(), static_cast<uint32_t>(block.bytes.size()))) return;
    // Within bounds, as ReadSettingsBlock has just accepted the block and so it has at least 66
    // bytes.
    const uint8_t marker = block.bytes[kMarkerAt];
    const int count = shared::ReadI16LE(record + kCompositeCountAt);
    const uint8_t* lastLine = nullptr;
    const uint8_t* lastLabel = nullptr;
    const uint8_t* firstLabel = nullptr;
    for (int i = 0; i < count; ++i) {
      const uint8_t* child = CompositeChildAt(record, i);
      shared::FigureKind kind = shared::KindOfWord(shared::ReadU16LE(child + kKindWordAt));
      if (kind == shared::FigureKind::Line || kind == shared::FigureKind::Circle ||
          kind == shared::FigureKind::Polyline) {
        // Overwritten on each match, so the last line, circle or polyline supplies the colour. For
        // labels both ends are kept: the last gives the colours, the first the fonts.
        lastLine = child;
      } else if (kind == shared::FigureKind::LargeTextFrame) {
        if (!firstLabel) firstLabel = child;
        lastLabel = child;
      }
    }
    // Has to follow ReadSettingsBlock, whose line colour it replaces. Where no line or label child
    // exists, the colour already in data_ stands.
    if (marker == kOlderMarker) {
      if (lastLine) data_.lineColor = shared::ReadU32LE(lastLine + kColourAt);
      if (lastLabel) {
        data_.charColor = shared::ReadU32LE(lastLabel + kLabelCharColorAt);
        data_.charDecoColor = shared::ReadU32LE(lastLabel + kLabelDecoColorAt);
      }
    }
    // Done for both forms, since the block has only font codes while the label yields names. The
    // names go to the text style, not to data_.
    if (firstLabel) {
      const size_t bytes = LabelFrameBytes(record, firstLabel);
      for (int entry = 0; entry < 2; ++entry) {
        auto spec = CMeasureLabelBuilder::GetLabelFontSpec(firstLabel, bytes, entry);
        // A missing entry leaves that font of the text style as it is and does not stop the other
        // one.
        if (!spec) continue;
        std::u16string name = SystemFontMap(std::u16string(spec.get()));
        if (entry == 0) {
          TextStyle().SetJapaneseFont(reinterpret_cast<LPCWSTR>(name.c_str()));
        } else {
          TextStyle().SetLatinFont(reinterpret_cast<LPCWSTR>(name.c_str()));
        }
      }
    }
    return;
  }
}

// Decodes into a copy and commits it only after the last read succeeded, so a damaged block never
// leaves data_ half changed. Returns false for an unknown marker, a short block, a bad point count
// or a variable part that ends early.
bool CMeasureLineFigure::ReadSettingsBlock(const uint8_t* b, uint32_t blockBytes) {
  // The smaller of the two fixed sizes is enough to read the marker, and the larger one is checked
  // as soon as the form is known.
  if (blockBytes < kOlderFixedBytes) return false;
  const uint8_t marker = b[kMarkerAt];
  if (marker != kCurrentMarker && marker != kOlderMarker) return false;
  const uint32_t fixed = marker == kCurrentMarker ? kCurrentFixedBytes : kOlderFixedBytes;
  // Takes the smaller of the stored length and the bytes at hand, so a wrong length field cannot
  // lead the reader past the buffer.
  const uint32_t length = std::min<uint32_t>(shared::ReadU16LE(b + kBlockLengthAt), blockBytes);
  if (length < fixed) return false;
  const uint8_t pointCount = b[kPointCountAt];
  // The count drives the loops over points, angles and labels below, so it must be bounded before
  // it is used as an index limit.
  if (pointCount < 1 || pointCount > kMeasureMaxPoints) return false;

  MeasureLineData d = data_;
  d.pointCount = pointCount;
  d.firstAngle = shared::ReadU16LE(b + kFirstAngleAt);
  d.secondAngle = shared::ReadU16LE(b + kSecondAngleAt);
  d.offset = shared::ReadI16LE(b + kOffsetAt);
  d.spacing = shared::ReadI16LE(b + kSpacingAt);
  int32_t* lengths[8] = {
      &d.additionalLineSpace,  &d.measureLineHeight, &d.measureLineSpace, &d.charSpace,
      &d.extendAdditionalLine, &d.outerLine,         &d.dragLine,         &d.charLinesSpace};
  // Read as unsigned: a length of -1 in the figure would come back as 65535.
  for (int i = 0; i < 8; ++i) *lengths[i] = shared::ReadU16LE(b + kLengthsAt + 2 * i);
  d.arrowLength = shared::ReadU16LE(b + kArrowLengthAt);
  if (marker == kOlderMarker) d.arrowLength *= kOlderArrowLengthScale;
  d.arrowAngle1 = shared::ReadU16LE(b + kArrowAngle1At);
  d.arrowAngle2 = shared::ReadU16LE(b + kArrowAngle2At);
  d.dotSize = shared::ReadU16LE(b + kDotSizeAt);
  d.lineSizeValue = shared::ReadU16LE(b + kLineSizeValueAt);
  d.textAngle = static_cast<uint16_t>(shared::ReadI16LE(b + kTextAngleAt));
  d.kanjiFont = FontCodeName(shared::ReadU16LE(b + kJapaneseFontAt));
  d.kanaFont = FontCodeName(shared::ReadU16LE(b + kKanaFontAt));
  d.alphabetFont = FontCodeName(shared::ReadU16LE(b + kLatinFontAt));
  d.numericFont = FontCodeName(shared::ReadU16LE(b + kNumericFontAt));

  const uint32_t a = shared::ReadU32LE(b + kWordAAt);
  // A block written for a guide post yields the leader kind here, and the layout decisions below
  // follow that value.
  d.kind = static_cast<uint8_t>(Unpack(a, kKindBits));
  d.style = static_cast<uint8_t>(Unpack(a, kStyleBits));
  d.autoValue = static_cast<uint8_t>(Unpack(a, kAutoValueBit));
  d.dragLinePresence = static_cast<uint8_t>(Unpack(a, kDragLineBit));
  d.additionalLinePresence = static_cast<uint8_t>(Unpack(a, kAdditionalLineBit));
  d.permissible = static_cast<uint8_t>(Unpack(a, kPermissibleBits));
  d.charPosition = static_cast<uint8_t>(Unpack(a, kCharPositionBits));
  d.charDirection = static_cast<uint8_t>(Unpack(a, kCharDirectionBit));
  d.valid = static_cast<uint8_t>(Unpack(a, kValidBits));
  d.permissibleCharSize = static_cast<int32_t>(Unpack(a, kPermissibleSizeBits));
  d.symbols[kSymbolLength].mode = static_cast<uint8_t>(Unpack(a, kSymbolLengthBits));
  const uint32_t wb = shared::ReadU32LE(b + kWordBAt);
  d.symbols[kSymbolDiameter].mode = static_cast<uint8_t>(Unpack(wb, kSymbolDiameterBits));
  d.symbols[kSymbolRadius].mode = static_cast<uint8_t>(Unpack(wb, kSymbolRadiusBits));
  d.symbols[kSymbolChamfering].mode = static_cast<uint8_t>(Unpack(wb, kSymbolChamferingBits));
  d.angleUnit = static_cast<uint8_t>(Unpack(wb, kAngleUnitBits));
  d.unit = static_cast<uint8_t>(Unpack(wb, kUnitBit));
  d.lineKind = static_cast<uint8_t>(Unpack(wb, kLineKindBits));
  d.lineSize = static_cast<uint8_t>(Unpack(wb, kLineSizeBits));
  d.arrowMode = static_cast<uint8_t>(Unpack(wb, kArrowModeBits));
  d.arrowType = static_cast<uint8_t>(Unpack(wb, kArrowTypeBits));
  const uint32_t c = shared::ReadU32LE(b + kWordCAt);
  d.charBold = static_cast<uint8_t>(Unpack(c, kBoldBit));
  d.charItalic = static_cast<uint8_t>(Unpack(c, kItalicBit));
  d.charHDouble = static_cast<uint8_t>(Unpack(c, kHDoubleBit));
  d.charVDouble = static_cast<uint8_t>(Unpack(c, kVDoubleBit));
  d.furtherCharFlags[0] = static_cast<uint8_t>(Unpack(c, kFurtherFlag1Bit));
  d.furtherCharFlags[1] = static_cast<uint8_t>(Unpack(c, kFurtherFlag2Bit));
  d.charUnderLine = static_cast<uint8_t>(Unpack(c, kUnderLineBit));
  d.charStrikeThrough = static_cast<uint8_t>(Unpack(c, kStrikeThroughBit));
  d.charPermeate = static_cast<uint8_t>(Unpack(c, kPermeateBit));
  d.charBorder = static_cast<uint8_t>(Unpack(c, kBorderBit));
  d.charSize = static_cast<int32_t>(Unpack(c, kCharSizeBits));
  // Present in both forms, as it ends at byte 66. The current form overwrites it from the variable
  // part, the older one from a line child in LoadSettings.
  d.lineColor = shared::ReadU32LE(b + kLineColorAt);

  // Starts directly behind the fixed part, at 74 or 66 depending on the marker.
  BlockReader r(b, length, fixed);
  const int points = StoresTwoPoints(d.kind) ? 2 : d.pointCount;
  for (int i = 0; i < points; ++i) {
    if (!r.Point(&d.x[i], &d.y[i])) return false;
  }
  if (d.kind == kMeasureAngle) {
    if (!r.Point(&d.x[6], &d.y[6]) || !r.Point(&d.x[7], &d.y[7])) return false;
  } else if (d.kind == kMeasureArc) {
    if (!r.Point(&d.x[4], &d.y[4])) return false;
  }
  if (StoresTwoPoints(d.kind)) {
    // The same slots in the same order as in StoreSettings; the other angle slots keep the values
    // copied from data_.
    for (int i : {0, 7, 8}) {
      if (!r.U16(&d.segmentAngle[i])) return false;
    }
  } else {
    for (int i = 0; i < StoredAngleCount(d.kind, d.pointCount); ++i) {
      if (!r.U16(&d.segmentAngle[i])) return false;
    }
  }
  // With 4 points a kind with several labels has 3; with a single point it has none, and both
  // loops are skipped.
  const int labels = HasOneLabel(d.kind) ? 1 : d.pointCount - 1;
  for (int i = 0; i < labels; ++i) {
    if (!r.Point(&d.labelX[i], &d.labelY[i])) return false;
  }
  // All positions come before the first text, so the two loops cannot be joined.
  for (int i = 0; i < labels; ++i) {
    if (!r.Text(d.labelText[i])) return false;
  }
  for (MeasureLineSymbolSetting& s : d.symbols) {
    if (!r.Text(s.text)) return false;
  }
  if (!r.Text(d.unitChar) || !r.Text(d.tolerance1) || !r.Text(d.tolerance2)) return false;
  // The older variable part ends with the tolerances. Its character colours stay as in data_ until
  // LoadSettings looks at the last label.
  if (marker == kCurrentMarker) {
    if (!r.U32(&d.lineColor) || !r.U32(&d.charColor) || !r.U32(&d.charDecoColor)) return false;
  }
  data_ = std::move(d);
  return true;
}

// Expects the new chain at the end of the record, because everything from its start on is
// rewritten and the record's length becomes start plus chain size. Returns 1 when the chain was
// written and 0 when there is no chain or the result would be too large.
int CMeasureLineFigure::MergeAttachedBlocks(const uint8_t* before) {
  uint8_t* record = GetRecord();
  const uint16_t start = shared::ReadU16LE(record + kCompositeAttachedOffsetAt);
  if (start == 0) return 0;
  // The earlier blocks keep their stored order on either side of the new
  // chain: a document file holds these bytes, which a merge must not
  // reorder.
  const std::vector<AttachedBlock> earlier = ChainBlocks(before);
  std::vector<AttachedBlock> merged;
  for (const AttachedBlock& block : earlier) {
    // Earlier blocks of the settings type match neither this test nor the one below, so the new
    // block replaces them. Earlier types 2, 5, 9 and a new 5 give 2, new 5, 9.
    if (block.type < kSettingsBlockType) merged.push_back(block);
  }
  // The new blocks must be copied out before the write loop below, which starts at the very place
  // where they lie.
  for (AttachedBlock& block : ChainBlocks(record)) merged.push_back(std::move(block));
  for (const AttachedBlock& block : earlier) {
    if (block.type > kSettingsBlockType) merged.push_back(block);
  }
  size_t total = 0;
  for (const AttachedBlock& block : merged) total += block.bytes.size();
  // Nothing has been written yet, so the record keeps its new chain without the earlier blocks.
  if (start + total > shared::kMaxCompositeBytes) return 0;
  uint8_t* at = record + start;
  for (const AttachedBlock& block : merged)
    at = std::copy(block.bytes.begin(), block.bytes.end(), at);
  shared::PutU16LE(record + kCompositeAttachedSizeAt, static_cast<uint16_t>(total));
  shared::PutU16LE(record + kLengthAt, static_cast<uint16_t>(start + total));
  // Combines the key bits of both records, since the merged chain holds blocks from both.
  const uint16_t flags = shared::ReadU16LE(record + kCompositeAttachedKeysAt) |
                         shared::ReadU16LE(before + kCompositeAttachedKeysAt);
  shared::PutU16LE(record + kCompositeAttachedKeysAt, flags);
  return 1;
}
