#include "FdmRecord.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>

#include "bwfdm/FdmError.h"

namespace fdm {

void Fail(int32_t code) { throw Failure{code}; }

namespace {

constexpr uint32_t kTextFrameLengthAt = 4;  // kind 22: u32 whole length
constexpr uint32_t kTextFramePlaceAt = 26;  // kind 22: where its text lies
constexpr uint32_t kTextInRecord = 0xFFFFFFFF;
constexpr uint32_t kPasteFrameBytes = 88;  // through the item key at 84
constexpr uint32_t kPasteLinkBytes = 46;   // through the bounding rectangle at 30
constexpr uint32_t kImageFrameBytes = 30;  // through the image block at 26
constexpr uint32_t kLargeImageBytes = 38;  // through the height in dots at 36
constexpr uint32_t kMaxU16Bytes = 0xFFFF;
constexpr uint32_t kMaxLargeImageBytes = std::numeric_limits<int32_t>::max();
constexpr uint32_t kBezierBytesPerPoint = 24;
constexpr uint32_t kBezierTrailBytes = 2;

// Where a kind keeps its whole length.
enum class LengthField { kU16At4, kFixed, kU32At4, kI32At22 };

struct KindRule {
  int kind;
  LengthField field;
  uint32_t fixedBytes;  // the kind's fixed fields: the shortest record
  uint32_t maxBytes;    // the longest record the store keeps
};

constexpr KindRule kKindRules[] = {
    {kPoint, LengthField::kU16At4, 24, kMaxSimpleBytes},
    {kLine, LengthField::kU16At4, 32, kMaxSimpleBytes},
    {kEllipse, LengthField::kU16At4, 34, kMaxSimpleBytes},
    {kPointSet, LengthField::kU16At4, kListPointsAt, kMaxSimpleBytes},
    {kPolyline, LengthField::kU16At4, kListPointsAt, kMaxSimpleBytes},
    {kFreeCurve, LengthField::kU16At4, kListPointsAt, kMaxSimpleBytes},
    {kBezier, LengthField::kU16At4, kListPointsAt, kMaxSimpleBytes},
    {kFill, LengthField::kU16At4, kFillTableAt, kMaxSimpleBytes},
    {kComposite, LengthField::kU16At4, kCompositeTableAt, kMaxCompositeBytes},
    {kReference, LengthField::kFixed, kReferenceBytes, kReferenceBytes},
    {kPasteFrame, LengthField::kU16At4, kPasteFrameBytes, kMaxU16Bytes},
    {kPasteLink, LengthField::kU16At4, kPasteLinkBytes, kMaxU16Bytes},
    {kImageFrame, LengthField::kU16At4, kImageFrameBytes, kMaxU16Bytes},
    {kTextFrame, LengthField::kFixed, kTextFrameBytes, kTextFrameBytes},
    {kLargeImageFrame, LengthField::kI32At22, kLargeImageBytes, kMaxLargeImageBytes},
    {kOwnTextFrame, LengthField::kU32At4, kTextFrameBytes, kMaxCompositeBytes},
};

uint32_t VertexArrayBytes(const uint8_t* r, uint32_t n) {
  if (!(ReadU16LE(r + kStyleAt) & kStyleVertexArray)) return 0;
  return n + (n & 1);
}

int TableAt(const uint8_t* r) { return KindOf(r) == kFill ? kFillTableAt : kCompositeTableAt; }

// The rules by kind number: every record's check asks them several times.
constexpr size_t kKindNumbers = 32;
constexpr std::array<const KindRule*, kKindNumbers> kRulesByKind = [] {
  std::array<const KindRule*, kKindNumbers> byKind{};
  for (const KindRule& rule : kKindRules) byKind[static_cast<size_t>(rule.kind)] = &rule;
  return byKind;
}();

const KindRule* RuleOf(int kind) {
  return kind >= 0 && static_cast<size_t>(kind) < kKindNumbers
             ? kRulesByKind[static_cast<size_t>(kind)]
             : nullptr;
}

}  // namespace

uint32_t LengthFieldEnd(int kind) {
  const KindRule* rule = RuleOf(kind);
  switch (rule ? rule->field : LengthField::kU16At4) {
    case LengthField::kFixed:
      return kLengthAt;
    case LengthField::kU32At4:
      // The place of the frame's text decides its whole length too.
      return kTextFramePlaceAt + 4;
    case LengthField::kI32At22:
      return kLargeImageSizeAt + 4;
    case LengthField::kU16At4:
      break;
  }
  return kLengthAt + 2;
}

uint32_t FixedBytes(int kind) {
  const KindRule* rule = RuleOf(kind);
  return rule ? rule->fixedBytes : 0;
}

uint32_t WholeSize(const uint8_t* r) {
  const KindRule* rule = RuleOf(KindOf(r));
  switch (rule ? rule->field : LengthField::kU16At4) {
    case LengthField::kFixed:
      return rule->fixedBytes;
    case LengthField::kU32At4: {
      // A frame whose text lies in the page set's text block keeps only its
      // head in the entry; the u32 at 4 is then its area's length, which
      // holds at least the store's 72 bytes. The place is read only when the
      // length claimed covers the head.
      const uint32_t claimed = ReadU32LE(r + kTextFrameLengthAt);
      if (claimed < kTextFrameBytes) return claimed;
      return ReadU32LE(r + kTextFramePlaceAt) == kTextInRecord ? claimed : kTextFrameBytes;
    }
    case LengthField::kI32At22: {
      int32_t size = ReadI32LE(r + kLargeImageSizeAt);
      return size < 0 ? 0 : static_cast<uint32_t>(size);
    }
    case LengthField::kU16At4:
      break;
  }
  return ReadU16LE(r + kLengthAt);
}

bool TextInTextBlock(const uint8_t* r) {
  return KindOf(r) == kOwnTextFrame && ReadU32LE(r + kTextFrameLengthAt) >= kTextFrameBytes &&
         ReadU32LE(r + kTextFramePlaceAt) != kTextInRecord;
}

uint32_t ContentLength(const uint8_t* r) {
  int kind = KindOf(r);
  uint32_t n = ReadU16LE(r + kCountAt);
  uint32_t length;
  switch (kind) {
    case kPoint:
    case kLine:
    case kEllipse:
      length = FixedBytes(kind);
      break;
    case kPointSet:
      length = kListPointsAt + 8 * n;
      break;
    case kPolyline:
    case kFreeCurve:
      length = kListPointsAt + 8 * n + VertexArrayBytes(r, n);
      break;
    case kBezier:
      // A curve without points still has its count.
      length = std::max<uint32_t>(kListPointsAt, kBezierBytesPerPoint * n + kBezierTrailBytes) +
               VertexArrayBytes(r, n);
      break;
    case kComposite: {
      uint16_t attached = ReadU16LE(r + kCompositeAttachedOffsetAt);
      return attached ? attached : WholeSize(r);
    }
    default:
      return WholeSize(r);
  }
  if (ReadU16LE(r + kStyleAt) & kStyleUserLine) length += kUserLineBytes;
  return length;
}

uint32_t SizeLimit(int kind) {
  const KindRule* rule = RuleOf(kind);
  return rule ? rule->maxBytes : 0;
}

int ChildCount(const uint8_t* r) {
  int kind = KindOf(r);
  return (kind == kFill || kind == kComposite) ? ReadU16LE(r + kContainerCountAt) : 0;
}

uint32_t ChildTableEnd(const uint8_t* r, uint32_t entries) { return TableAt(r) + 2 * entries; }

uint32_t ChildOffset(const uint8_t* r, int i) { return ReadU16LE(r + TableAt(r) + 2 * i); }

uint8_t* ChildAt(uint8_t* r, int i) { return r + ChildOffset(r, i); }
const uint8_t* ChildAt(const uint8_t* r, int i) { return r + ChildOffset(r, i); }

int32_t RoundCoordinate(double v) {
  double rounded = std::round(v);
  if (!(rounded >= std::numeric_limits<int32_t>::min() &&
        rounded <= std::numeric_limits<int32_t>::max())) {
    Fail(FDM_ERROR_OUT_OF_RANGE);
  }
  return static_cast<int32_t>(rounded);
}

}  // namespace fdm
