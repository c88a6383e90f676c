// CPolylineFigure: the figure object of a polyline (kind 6), a chain of
// straight segments that is open, closed (its last point repeats its first)
// or a trace (the dense chain of freehand input and flattened curves).
//
// Each vertex may carry a 2-bit mark: one common value for the interior
// vertices in bits 8-9 of the style word, or one byte per vertex behind the
// points (bit 15). An open polyline's bytes hold 0 for its first and last
// vertex; a closed one's hold the common mark for its first vertex too and 0
// for the repeated last point.
//
// Operations that write into an out buffer or a new record need a buffer of
// kSimpleRecordCapacity bytes and the document's figure store (the
// conversion finish sizes the record there); without a document they refuse.
//
// Vertex insertion: InsertVertex refuses a polyline of 250 points or more;
// the longer closed polylines that RotateClosedToPoint opens take their new
// vertex below 700 points, within the 6500-byte record.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "figures/AnchorListFigure.h"
#include "figures/FigureClasses.h"

class CPolylineFigure : public CAnchorListFigure {
  DECLARE_DYNAMIC(CPolylineFigure)

 public:
  // Edits that add a vertex, and the Bezier conversion.
  static constexpr int kMaxEditedPoints = 250;
  // Joins and the approximations that produce polylines.
  static constexpr int kMaxJoinedPoints = 700;
  static constexpr int32_t kHitTolerance = 40;
  static constexpr shared::DocumentErrorCode kTooManyPointsForBezier = 0x2020DFE;

  CPolylineFigure();

  void MovePoint(FDMPOINT delta, int16_t index) override;
  // out receives the points of the range with one neighbour on each side
  // where there is one (count at 16); the range's place within them is
  // appended to the list. 0 for a range outside the points.
  bool ExtractPointRange(const PointRange& range, uint8_t* out, PointRangeList* list) override;
  void GetVertexDirections(const CSelectionItem* item, FDMPOINT* position, double* toPrevious,
                           double* toNext) override;
  // Inserts the polyline's point nearest to at as vertex k, the item's
  // current vertex; raises 0x2020BB0 at 250 points or when the record would
  // reach 6500 bytes. 0 for k = 0, when no nearest point exists or when the
  // item cannot take the vertex (asked once the point is known, so that a
  // refused insertion leaves the item as it was).
  bool InsertVertex(FDMPOINT at, CSelectionItem* item) override;
  // The Bezier curve of straight segments: above 250 points writes
  // 0x2020DFE to error and answers 0. A trace is smoothed instead, with the
  // trace settings of the polyline's document (0 when it has none).
  bool ToBezierInto(uint8_t* out, int* error) override;
  // Null for a null document or 250 points or more; a trace is smoothed
  // with the given document's trace settings.
  std::unique_ptr<uint8_t[]> ToBezier(IFigureDocument* document) override;

  // Geometry parts add VertexCount (less the repeated point of a closed
  // polyline) and the vertices in the user unit.
  int FillInfo(CShapeInfo* info, int16_t part) override;
  // A changed box moves and scales the polyline; else each vertex
  // coordinate that differs from snapshot is written (the repeated point
  // of a closed polyline following vertex 0).
  bool ApplyInfo(const CShapeInfo& snapshot) override;

  // The runs of the polyline inside and outside the area (either composite
  // may be null when the mode does not ask for its side).
  bool SplitInto(CCompositeFigure* inside, CCompositeFigure* outside, const FDMRECT* area,
                 int16_t mode) override;

  bool GetNearestEndPoint(FDMPOINT* out, FDMPOINT near) override;
  bool GetMidPoint(FDMPOINT* out, FDMPOINT near) override;
  bool GetNearestPoint(FDMPOINT* out, FDMPOINT near) override;
  bool GetPerpendicularFoot(FDMPOINT* out, FDMPOINT near, FDMPOINT from, int limit) override;

  // Appends polyline other, whose first point is taken to be this one's
  // last; 0 (or null) for another kind or more than 700 joined points.
  // JoinInto on any polyline record; store sizes the result.
  static bool JoinRecords(HFDM store, const uint8_t* record, const uint8_t* other, uint8_t* out);
  // Closes a polyline whose ends lie within tolerance on both axes (a trace
  // is never closed): the last point becomes the first, shape 1, the first
  // vertex's byte 0 and the bytes compacted where they can be.
  static bool CloseRecordIfEndsMeet(const uint8_t* record, int32_t tolerance, uint8_t* out);

  // Folds the per-vertex bytes into the common mark when the bytes follow
  // the rules above with one interior value; false when nothing changed.
  static bool CompactVertexBytes(uint8_t* record);
  bool CompactVertexBytes() { return CompactVertexBytes(GetRecord()); }
  // Writes the common mark out as per-vertex bytes (a record that has them
  // is only copied); false when the record would pass 6500 bytes.
  bool AddVertexBytesInto(const uint8_t* source, uint8_t* out);
  std::unique_ptr<uint8_t[]> AddVertexBytes();
  static bool AddVertexBytesInPlace(uint8_t* record);
  // Value 0-2 for a vertex 0 <= index < count; adds the bytes when missing.
  static bool SetVertexMark(uint8_t* record, int16_t index, int16_t value);
  // Reverses the points, and the bytes (a closed polyline's all but its
  // first and last); 0 for a null record.
  static bool Reverse(uint8_t* record);
  // Copies the closed polyline into out so that it starts and ends at
  // point: on the vertex given (or found) equal to point, else on the
  // 1-based segment given (or found by the store's hit test) after a new
  // vertex at point. Answers out's point count; 0 when point is neither a
  // vertex nor on a segment, or for a new vertex at 700 points. The bytes
  // follow the points by the closed figures' rule (ClosedRotation.h): the
  // old first vertex keeps its own byte, not the repeated last point's; the
  // ends keep the opening vertex's byte, or are 0 for a new vertex.
  int RotateClosedToPoint(uint8_t* out, FDMPOINT point, int16_t vertex, int16_t segment);
  // Rebuilds target as a composite of the segments as lines; 0 when a line
  // is refused (those appended stay).
  bool ExplodeToComposite(CCompositeFigure* target);

 private:
  bool IsClosed() const override;
  bool IsTrace() const;
  bool HandlesAtEndsOnly() const override { return IsTrace(); }
  // A closed polyline whose last point repeats its first.
  bool RepeatsFirstPoint() const;
  // The vertices the figure information lists (at most the 700 it holds).
  int ListedVertexCount() const;
  bool JoinRecordInto(HFDM store, const uint8_t* record, const uint8_t* other,
                      uint8_t* out) const override {
    return JoinRecords(store, record, other, out);
  }
  bool CloseRecordInto(const uint8_t* record, int32_t tolerance, uint8_t* out) const override {
    return CloseRecordIfEndsMeet(record, tolerance, out);
  }
  // The index of the first point of the segment nearest to near, its ends
  // written out; -1 without points.
  int NearestSegment(FDMPOINT near, FDMPOINT* a, FDMPOINT* b) const;
  bool WriteBezier(uint8_t* out, HFDM store, bool intoForm) const;
};
