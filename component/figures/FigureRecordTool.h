// The record tool: small operations on raw figure records and on the
// store's matrix record, bound to the document's figure store.
#pragma once

#include <cstdint>
#include <vector>

#include "bwfdm/FdmTypes.h"

// Coefficients of the line through a and b: a = ya - yb, b = xb - xa,
// c = -(b ya + a xa); nothing is written when an argument is null.
void LineCoefficients(const FDMPOINT* pa, const FDMPOINT* pb, double* a, double* b, double* c);

class FigureRecordTool {
 public:
  static constexpr int kMaxTransformPoints = 700;
  static constexpr int kBezierLengthPoints = 64;

  explicit FigureRecordTool(HFDM store) : store_(store) {}

  HFDM Store() const { return store_; }

  // 1 when angle lies strictly inside the arc from start to end (wrapping
  // through 0 when start > end), -1 when it equals an end, 0 outside.
  static int AngleInArc(uint16_t start, uint16_t end, uint16_t angle);
  // The 6-byte user line-style block of a line, ellipse, polyline, free curve
  // or Bezier record whose style word has bit 7; null otherwise.
  static uint8_t* GetLineStyleData(uint8_t* record);
  // The store matrix of a rotation by angle (1/64 degree) about centre:
  // linear part cos, -sin, sin, cos and offsets (sin cy + (1 - cos) cx,
  // (1 - cos) cy - sin cx); the rotation field holds angle / 64 degrees.
  static int RotationAboutPoint(FDMMATRIX* matrix, int angle, FDMPOINT centre);
  static int MakeRotation(FDMMATRIX* matrix, int angle, FDMPOINT centre);
  // The line through a point at a store angle: a = -sin, b = cos (from the
  // store's fixed point), c = -(a x + b y).
  static void LineThroughPoint(FDMPOINT point, int angle, double* a, double* b, double* c);
  static int GetAngleNormalized(FDMPOINT from, FDMPOINT to);
  // Raises the smaller of |dx|, |dy| to the larger, keeping its side (0 counts
  // as positive); returns the y difference.
  static int32_t ConstrainToSquare(FDMPOINT start, FDMPOINT* point);

  // Applies a matrix to at most 700 points through the store.
  int TransformPoints(FDMPOINT* points, int count, const FDMMATRIX* matrix) const;
  // Sum over the segments of the length of each flattened to at most 64
  // points; -1 when the store fails.
  int GetBezierLength(const uint8_t* record) const;
  // The attached blocks of keys 1-6 of a composite as six u16 sizes followed
  // by their data (the buffer is replaced); returns the attached-area size, 0
  // for a record that is no composite or has no attached area.
  int ReadTextBlocks(const uint8_t* record, std::vector<uint8_t>* saved) const;
  // Writes saved blocks back into the record (non-zero blocks only) and
  // empties the buffer; non-zero on success.
  int WriteTextBlocks(uint8_t* record, std::vector<uint8_t>* saved) const;

 private:
  HFDM store_;
};
