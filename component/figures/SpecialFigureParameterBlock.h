// The parameter block of a special figure: attached block 5 of its
// composite record (subtype 20), little-endian.
//
//   0  u16     special-figure kind (the square variants store their base
//              shape's kind)
//   2  u16     0
//   4  i32     rotation in 1/64 degree, kept in 0..23039
//   8  2 x i32 corner A, in 1/10000 of the bounding rectangle (0 or 10000)
//  16  2 x i32 corner B, the same units
//  24  i32     first parameter (the kind's own, e.g. a corner radius)
//  28  i32     handle count n, 0-10
//  32  n x (2 x i32) handle offsets dx, dy from corner A in 1/10000 of the
//              bounding rectangle, before the flip signs
//  32 + 8n     further parameters of the kind's own; each kind writes its own
//              fixed length, which may exceed 32 + 8n
//
// The store hands a block to readers through a 192-byte buffer, so a block
// is at most 192 bytes. The block is read from document files: the handle
// count is checked against the ten handles and the block's own length
// before any handle is read (HasValidHandles).
#pragma once

#include <array>
#include <cstdint>

#include "bwfdm/FdmTypes.h"

namespace figures {

class SpecialFigureParameterBlock {
 public:
  static constexpr int kMaxBytes = 192;
  static constexpr int kMaxHandles = 10;
  // The 1/10000 units of positions within the bounding rectangle.
  static constexpr int32_t kRatioOne = 10000;
  static constexpr int kKindAt = 0;
  static constexpr int kRotationAt = 4;
  static constexpr int kCornerAAt = 8;
  static constexpr int kCornerBAt = 16;
  static constexpr int kFirstParameterAt = 24;
  static constexpr int kHandleCountAt = 28;
  static constexpr int kHandlesAt = 32;
  static constexpr int kHandleBytes = 8;

  // A new block of the given length as InitParameterBlock makes it: kind 0,
  // rotation 0, A = (0, 0), B = (10000, 10000), first parameter 0, no
  // handles, every further byte 0.
  explicit SpecialFigureParameterBlock(int length = kHandlesAt);

  // Reads block 5 of a record; false (the block left as it was) when the
  // record has none or it is shorter than its fixed head.
  bool Read(HFDM store, const uint8_t* record);
  // Writes the block as block 5 of a composite record with its length;
  // false when the store refuses it.
  bool Write(HFDM store, uint8_t* record) const;

  int Length() const { return length_; }
  uint16_t Kind() const;
  void SetKind(uint16_t kind);
  int32_t Rotation() const { return I32At(kRotationAt); }
  void SetRotation(int32_t rotation) { SetI32At(kRotationAt, rotation); }
  // The corners are 0 or 10000 on each axis; a block from a file holding
  // anything else reads as the nearest side of the frame.
  FDMPOINT CornerA() const { return CornerAt(kCornerAAt); }
  FDMPOINT CornerB() const { return CornerAt(kCornerBAt); }
  void SetCornerA(FDMPOINT corner) { SetPointAt(kCornerAAt, corner); }
  void SetCornerB(FDMPOINT corner) { SetPointAt(kCornerBAt, corner); }
  int32_t FirstParameter() const { return I32At(kFirstParameterAt); }
  void SetFirstParameter(int32_t value) { SetI32At(kFirstParameterAt, value); }
  int32_t HandleCount() const { return I32At(kHandleCountAt); }
  // A count of 0 to 10 whose offsets lie inside the block.
  bool HasValidHandles() const;
  // Offset i (the caller keeps i below a valid count).
  FDMPOINT Handle(int i) const { return PointAt(kHandlesAt + kHandleBytes * i); }
  // Sets the count to n (at most 10, within the block's length) and offset
  // i below it; false, nothing changed, for a slot outside the block.
  bool SetHandleCount(int n);
  bool SetHandle(int i, FDMPOINT offset);

  // The flip signs of the corners: -1 when B lies left of (above) A.
  int FlipX() const { return CornerB().x < CornerA().x ? -1 : 1; }
  int FlipY() const { return CornerB().y < CornerA().y ? -1 : 1; }

  // The kind's own fields behind the fixed head; an offset outside the
  // 192 bytes reads 0 and writes nothing.
  int32_t I32At(int offset) const;
  void SetI32At(int offset, int32_t value);
  double F64At(int offset) const;
  void SetF64At(int offset, double value);
  // Two i32 at offset.
  FDMPOINT PointAt(int offset) const;
  void SetPointAt(int offset, FDMPOINT point);

 private:
  FDMPOINT CornerAt(int offset) const;

  std::array<uint8_t, kMaxBytes> bytes_{};
  int length_;
};

}  // namespace figures
