/*
 * Fills a Bezier record in a buffer the caller supplies, writing each field at its fixed offset.
 * The three functions share no state but the record, so order matters: WriteAnchors sets the count
 * and base length, MarkClosed sets the closed flag, and AppendPointTypes then reads both the
 * length and the flags to place its bytes and choose the end values. None of them checks the
 * buffer size, so the caller must leave room for the type bytes too.
 */
#include "interaction/CurveInputRecord.h"

#include <algorithm>

#include "figures/FigureRecord.h"
#include "shared/ByteOrder.h"

namespace curverecord {

namespace {

constexpr int kHandlePairBytes = 16;
constexpr uint16_t kClosedEndBits = 0x0500;
constexpr uint16_t kEndBitsMask = 0x0F00;

}  // namespace

void WriteAnchors(const std::vector<CurveAnchor>& anchors, uint8_t* record) {
  const size_t n = anchors.size();
  for (size_t i = 0; i < n; ++i) {
    figures::PutRecordPoint(record + figures::kListPointsAt + figures::kRecordPointBytes * i,
                            anchors[i].point);
  }
  uint8_t* pairs = record + figures::kListPointsAt + figures::kRecordPointBytes * n;
  // Writing the test as i + 1 < n keeps an empty list from wrapping the unsigned count. Four
  // anchors give three pairs, 48 bytes after the points.
  for (size_t i = 0; i + 1 < n; ++i) {
    figures::PutRecordPoint(pairs + kHandlePairBytes * i, anchors[i].out);
    figures::PutRecordPoint(pairs + kHandlePairBytes * i + figures::kRecordPointBytes,
                            anchors[i + 1].in);
  }
  shared::PutU16LE(record + figures::kCountAt, static_cast<uint16_t>(n));
  shared::PutU16LE(record + figures::kLengthAt, static_cast<uint16_t>(24 * n + 2));
}

void MarkClosed(uint8_t* record) {
  const uint16_t style = shared::ReadU16LE(record + figures::kStyleAt);
  // The old end bits are cleared before the closed ones go in, or they would mix: 0x0A00 becomes
  // 0x4500, not 0x4F00.
  shared::PutU16LE(record + figures::kStyleAt,
                   static_cast<uint16_t>((style & ~kEndBitsMask) | kClosedEndBits | kClosedBit));
}

void AppendPointTypes(const std::vector<CurveAnchor>& anchors, uint8_t* record,
                      ClosedEnds closedEnds) {
  const size_t n = anchors.size();
  bool marked = false;
  // Only interior anchors count, so a list of fewer than three returns below before front() and
  // back() are touched.
  for (size_t i = 1; i + 1 < n; ++i) marked |= anchors[i].type >= kFirstNonSmoothType;
  if (!marked) return;
  const uint16_t style = shared::ReadU16LE(record + figures::kStyleAt);
  std::vector<uint8_t> bytes;
  for (const CurveAnchor& anchor : anchors) bytes.push_back(anchor.type);
  if ((style & kClosedBit) && closedEnds == ClosedEnds::kJunctionType) {
    // Both ends are the junction where the curve closes, whose type the
    // closing anchor settled.
    bytes.front() = bytes.back() = anchors.back().type;
  } else {
    bytes.front() = static_cast<uint8_t>((style >> 8) & 3);
    bytes.back() = static_cast<uint8_t>((style >> 10) & 3);
  }
  // Five anchors give five bytes and one of padding, so the length goes from 122 to 128 and stays
  // even.
  if (bytes.size() % 2) bytes.push_back(0);
  const uint16_t length = shared::ReadU16LE(record + figures::kLengthAt);
  std::copy(bytes.begin(), bytes.end(), record + length);
  shared::PutU16LE(record + figures::kLengthAt, static_cast<uint16_t>(length + bytes.size()));
  shared::PutU16LE(record + figures::kStyleAt, static_cast<uint16_t>(style | kTypeBytesBit));
}

}  // namespace curverecord
