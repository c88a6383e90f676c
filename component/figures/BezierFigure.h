// CBezierFigure: the figure object of a Bezier curve (kind 9), a chain of
// cubic segments through n anchors, open or closed (bit 14; the last anchor
// repeats the first).
//
// Behind the anchors each segment keeps two control points as offsets from
// their own anchors (the handle leaving its first anchor, the handle
// entering its second; (0, 0) is a handle on its anchor). With bit 15 one
// node byte per anchor follows (and a pad byte for odd n): the anchor's mark
// in the low 2 bits and the node type in the high nibble (0x3 corner, 0x6
// smooth: a straight segment meeting a curve tangentially, 0 plain).
// Without node bytes the style word holds the first mark (bits 8-9), the
// last mark (10-11) and the interior value (12-13).
//
// Operations that write into an out buffer or a new record need a buffer of
// kSimpleRecordCapacity bytes and the document's figure store.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "figures/AnchorListFigure.h"
#include "figures/FigureClasses.h"
#include "shared/DocumentErrorCode.h"

class CBezierFigure : public CAnchorListFigure {
  DECLARE_DYNAMIC(CBezierFigure)

 public:
  // Edits that add an anchor refuse at this count; joins reach it.
  static constexpr int kMaxAnchors = 250;
  // Flattening gives at most this many polyline points.
  static constexpr int kMaxFlattenedPoints = 250;
  static constexpr int kFlattenSteps = 20;
  static constexpr int kMaxRotatedAnchors = 700;
  // Node bytes this class writes.
  static constexpr uint8_t kCornerNode = 0x30;
  static constexpr uint8_t kSmoothNode = 0x62;
  static constexpr uint8_t kPlainNode = 0x02;
  static constexpr uint8_t kNodeTypeMask = 0xF0;
  static constexpr uint8_t kSmoothType = 0x60;
  static constexpr uint8_t kMarkMask = 0x03;
  // Handles that differ by at most this angle (1 degree) count as aligned.
  static constexpr int kTangentTolerance = 64;

  CBezierFigure();

  // Index 0 .. n - 1 an anchor, from n on a control point in stored order.
  void MovePoint(FDMPOINT delta, int16_t index) override;
  // Moves the anchors of the ranges and keeps smooth nodes smooth: a handle
  // facing a straight segment is turned to continue it. On a closed curve
  // the first and the repeated last anchor move together (whatever the
  // nodes), so the curve stays closed.
  bool MovePointRanges(FDMPOINT delta, const PointRangeList* ranges) override;
  bool ExtractPointRange(const PointRange& range, uint8_t* out, PointRangeList* list) override;
  void GetVertexDirections(const CSelectionItem* item, FDMPOINT* position, double* toPrevious,
                           double* toNext) override;
  // Splits segment k - 1 (k the item's current vertex) at the point nearest
  // to at and inserts the new anchor as anchor k (node byte 2); raises
  // 0x2020BB0 at 250 anchors or when the record would reach 6500 bytes.
  bool InsertVertex(FDMPOINT at, CSelectionItem* item) override;
  // Raises 0x2020BB0 when the curve record cannot take one more anchor:
  // 250 anchors, or a record that would reach 6500 bytes.
  static void RequireRoomForAnchor(const uint8_t* record);
  // The curve flattened (20 steps a segment) into a polyline; 0 past 250
  // points. Into gives an ordinary polyline when every control point is
  // (0, 0) (closed when its ends meet), ToPolyline always a trace.
  bool ToPolylineInto(uint8_t* out, int* error) override;
  std::unique_ptr<uint8_t[]> ToPolyline() override;
  bool GetNearestEndPoint(FDMPOINT* out, FDMPOINT near) override;
  // The pieces of the curve inside and outside the area (either composite
  // may be null when the mode does not ask for its side).
  bool SplitInto(CCompositeFigure* inside, CCompositeFigure* outside, const FDMRECT* area,
                 int16_t mode) override;
  // Geometry parts add VertexCount (less the repeated anchor of a closed
  // curve), the anchors in the user unit and two handles per anchor.
  int FillInfo(CShapeInfo* info, int16_t part) override;
  // A changed box moves and scales the curve; else changed anchors and
  // handles are written, the node bytes follow the changed handles, smooth
  // nodes stay smooth around moved anchors, and the bytes are compacted
  // where they can be. 0 when a handle cannot be turned.
  bool ApplyInfo(const CShapeInfo& snapshot) override;

  // JoinInto on any Bezier record; store sizes the result.
  static bool JoinRecords(HFDM store, const uint8_t* record, const uint8_t* other, uint8_t* out);
  static bool CloseRecordIfEndsMeet(const uint8_t* record, int32_t tolerance, uint8_t* out);
  // Folds node bytes back into the style word when the bytes between the
  // ends are plain with one value; answers the bytes examined, or n / 2
  // when the area was removed (0 without node bytes).
  static int CompactNodeBytes(uint8_t* record);
  bool AddNodeBytesInto(const uint8_t* source, uint8_t* out);
  std::unique_ptr<uint8_t[]> AddNodeBytes();
  // False when the record would pass 6500 bytes.
  static bool AddNodeBytesInPlace(uint8_t* record);
  static bool Reverse(uint8_t* record);
  // Segment s (1 .. n - 1) as a 50-byte curve of two anchors.
  bool GetSegmentAsBezier(int16_t segment, uint8_t* out) const;
  bool ExplodeToComposite(CCompositeFigure* target);
  // As the polyline's: out starts and ends at point; a point on a segment
  // first becomes an anchor by splitting the segment. Anchors and node bytes
  // follow the closed figures' rule (ClosedRotation.h: the old first anchor
  // keeps its node byte and mark), each segment's control points go with
  // it, and the first and last node bytes are 0. Answers out's count.
  int RotateClosedToPoint(uint8_t* out, FDMPOINT point, int16_t anchor, int16_t segment);

  // The node byte of an anchor from its two handles (offsets): 0x30 when
  // either is (0, 0) or they are not exactly opposite, 0x02 when they are.
  static uint8_t ClassifyNode(FDMPOINT anchor, FDMPOINT incoming, FDMPOINT outgoing);
  // Whether anchor i joins a straight segment to a curve tangentially.
  static bool IsTangentJoin(const uint8_t* record, int i);
  // Turns handle (an absolute point) about anchor, keeping its length, so
  // that it points away from through.
  bool AlignHandle(FDMPOINT anchor, FDMPOINT through, FDMPOINT* handle) const;

 private:
  bool IsClosed() const override;
  bool JoinRecordInto(HFDM store, const uint8_t* record, const uint8_t* other,
                      uint8_t* out) const override {
    return JoinRecords(store, record, other, out);
  }
  bool CloseRecordInto(const uint8_t* record, int32_t tolerance, uint8_t* out) const override {
    return CloseRecordIfEndsMeet(record, tolerance, out);
  }
  bool Flatten(uint8_t* out, bool ordinaryWhenStraight) const;
  int ListedAnchorCount() const;
  // A user length in document units, rounded.
  int32_t LengthFromUser(double length) const;
  void UpdateNodesAfterHandleChange(uint8_t* record, int i, bool incoming, bool outgoing) const;
  bool KeepSmoothAfterMove(uint8_t* record, int i) const;
};
