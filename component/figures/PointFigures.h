// The point (kind 0) and the point set (kind 5): dots drawn with one dot
// attribute (style index in word 6, dot size - 1 in word 8, colour). A point
// grows into a point set when a vertex is inserted; a point set explodes
// into a composite of points.
//
// Point lists handed out by the point queries are copies of the record's
// points kept in the object; they stay valid until the next query.
#pragma once

#include <cstdint>
#include <vector>

#include "figures/FigureClasses.h"

class CPointFigure : public CInlineRecordFigure<kSimpleRecordCapacity> {
  DECLARE_DYNAMIC(CPointFigure)

 public:
  static constexpr uint16_t kRecordBytes = 24;

  CPointFigure();

  bool GetHandlePoints(FDMPOINT** points, int16_t* count) override;
  bool GetEditPoints(FDMPOINT** points, int16_t* count) override;
  // Moves the point whatever the ranges name.
  bool MovePointRanges(FDMPOINT delta, const PointRangeList* ranges) override;
  bool ExtractPointRange(const PointRange& range, uint8_t* out, PointRangeList* list) override;
  // Becomes a point set of two equal points, its user dot pattern and
  // attached data behind them; the item takes the inserted vertex 1 (0,
  // nothing changed, for an item that does not take it). A point whose
  // blocks would carry the point set past 6500 bytes raises 0x2020BB0 and
  // stays as it was.
  bool InsertVertex(FDMPOINT at, CSelectionItem* item) override;
  bool GetNearestEndPoint(FDMPOINT* out, FDMPOINT near) override;
  // PointX and PointY in the user unit.
  int FillInfo(CShapeInfo* info, int16_t part) override;
  // Takes the document's PointX and PointY whether or not they changed.
  bool ApplyInfo(const CShapeInfo& snapshot) override;
  // A point on the area's border counts as inside.
  bool SplitInto(CCompositeFigure* inside, CCompositeFigure* outside, const FDMRECT* area,
                 int16_t mode) override;

  FDMPOINT GetPoint() const;
  void SetPoint(FDMPOINT point);

 private:
  FDMPOINT handle_{};
};

class CPointSetFigure : public CInlineRecordFigure<kSimpleRecordCapacity> {
  DECLARE_DYNAMIC(CPointSetFigure)

 public:
  static constexpr int kMaxPoints = 250;

  CPointSetFigure();

  bool GetHandlePoints(FDMPOINT** points, int16_t* count) override;
  bool GetEditPoints(FDMPOINT** points, int16_t* count) override;
  // Index outside the set: nothing moves.
  void MovePoint(FDMPOINT delta, int16_t index) override;
  // 0 for a range that leaves the set.
  bool ExtractPointRange(const PointRange& range, uint8_t* out, PointRangeList* list) override;
  // Inserts before the item's current vertex k a copy of point k - 1.
  // Raises 0x2020BB0 at 250 points or when the record would reach 6500
  // bytes; answers 0 for k = 0, a k past the set or an item that refuses.
  bool InsertVertex(FDMPOINT at, CSelectionItem* item) override;
  // The nearest point (integer distances, the first of equally near ones);
  // 0 for an empty set.
  bool GetNearestEndPoint(FDMPOINT* out, FDMPOINT near) override;
  // VertexCount and Vertices in the user unit.
  int FillInfo(CShapeInfo* info, int16_t part) override;
  // A changed box moves and scales the set; otherwise each vertex
  // coordinate below the snapshot's VertexCount that differs is taken.
  bool ApplyInfo(const CShapeInfo& snapshot) override;

  // The inside points and the outside points, each side as one point set
  // (a point when it holds one).
  bool SplitInto(CCompositeFigure* inside, CCompositeFigure* outside, const FDMRECT* area,
                 int16_t mode) override;

  // Makes target a composite of one point per point of the set, each with
  // the set's attributes and a copy of its attached data; the target's
  // former content is dropped. 0 at the first child the composite refuses.
  bool ExplodeToComposite(CCompositeFigure* target);

  int GetPointCount() const;
  FDMPOINT GetPointAt(int index) const;

 private:
  std::vector<FDMPOINT> handles_;
};
