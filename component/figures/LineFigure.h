// The line (kind 1): a segment between two points with line attributes and
// a 2-bit mark at each end (word 6 bits 8-9 the first, 10-11 the second).
// It converts itself into a two-point polyline or a one-segment Bezier
// curve, becomes a three-point polyline when a vertex is inserted, and
// answers the snap queries of a segment.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "figures/FigureClasses.h"

class CLineFigure : public CInlineRecordFigure<kSimpleRecordCapacity> {
  DECLARE_DYNAMIC(CLineFigure)

 public:
  static constexpr uint16_t kRecordBytes = 32;
  // Bytes a converted record may add to the line: what the Into forms'
  // buffers must hold beyond the line's length.
  static constexpr uint16_t kPolylineGrowth = 6;
  static constexpr uint16_t kBezierGrowth = 20;

  CLineFigure();

  bool GetHandlePoints(FDMPOINT** points, int16_t* count) override;
  bool GetEditPoints(FDMPOINT** points, int16_t* count) override;
  int GetEndPoints(FDMPOINT* first, FDMPOINT* last) override;
  // Index 0 the first point, 1 the second; other indexes move nothing.
  void MovePoint(FDMPOINT delta, int16_t index) override;
  bool ExtractPointRange(const PointRange& range, uint8_t* out, PointRangeList* list) override;
  void GetVertexDirections(const CSelectionItem* item, FDMPOINT* position, double* toPrevious,
                           double* toNext) override;
  // Becomes a three-point polyline whose middle vertex is the point of the
  // line nearest to at. A line whose polyline would pass 6500 bytes raises
  // 0x2020BB0 and stays as it was.
  bool InsertVertex(FDMPOINT at, CSelectionItem* item) override;
  std::unique_ptr<uint8_t[]> ToPolyline() override;
  bool ToPolylineInto(uint8_t* out, int* error) override;
  std::unique_ptr<uint8_t[]> ToBezier(IFigureDocument* document) override;
  bool ToBezierInto(uint8_t* out, int* error) override;
  // The nearer end point (integer distances; the second on a tie).
  bool GetNearestEndPoint(FDMPOINT* out, FDMPOINT near) override;
  bool GetMidPoint(FDMPOINT* out, FDMPOINT near) override;
  bool GetReferencePoint(FDMPOINT* out) override;
  bool GetNearestPoint(FDMPOINT* out, FDMPOINT near) override;
  bool GetPerpendicularFoot(FDMPOINT* out, FDMPOINT near, FDMPOINT from,
                            int limitToSegment) override;

  // PointX1 to PointY2, Length and Direction in the user's units.
  int FillInfo(CShapeInfo* info, int16_t part) override;
  // A changed box moves and scales the line; otherwise the changed points,
  // then a changed Length along the line's direction, then a changed
  // Direction at the document's Length. 0 for a Length not above 0.
  bool ApplyInfo(const CShapeInfo& snapshot) override;

  // The pieces inside and outside the area (either composite may be null
  // when the mode does not ask for its side).
  bool SplitInto(CCompositeFigure* inside, CCompositeFigure* outside, const FDMRECT* area,
                 int16_t mode) override;

  FDMPOINT GetFirst() const;
  FDMPOINT GetSecond() const;
  void SetPoints(FDMPOINT first, FDMPOINT second);
  // Sets the second point at length n (document units) from the first in
  // the direction angle (1/64 degree) with the store's 2.14 fixed-point
  // cosine and sine, truncating toward zero; 0 for n <= 0.
  bool PlaceSecondPoint(int32_t length, int angle);

 private:
  bool HoldsWholeLine() const;
  bool SetLength(const CShapeInfo& current);
  bool SetDirection(const CShapeInfo& current);
  int32_t DocumentLength(const CShapeInfo& current) const;
  bool HasMarks() const;
  bool IsWithinSegmentBox(FDMPOINT p) const;

  std::array<FDMPOINT, 2> handles_{};
};
