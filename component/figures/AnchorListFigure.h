// CAnchorListFigure: what the figures that run through a list of anchors
// (the polyline and the Bezier curve) share. Both keep the count at byte 16
// and the anchors (8 bytes each) from byte 18; they hand out the same edit
// points, handles and ends, measure a segment's direction alike and explode
// into a composite with the same head.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "figures/FigureClasses.h"

class CCompositeFigure;

class CAnchorListFigure : public CInlineRecordFigure<kSimpleRecordCapacity> {
 public:
  // Above this count (or for a trace) the handles are the two ends.
  static constexpr int kMaxAllHandlePoints = 21;

  // All anchors; the array stays valid until the next call.
  bool GetEditPoints(FDMPOINT** points, int16_t* count) override;
  // All anchors up to kMaxAllHandlePoints (none of a trace), else the
  // first and the last.
  bool GetHandlePoints(FDMPOINT** points, int16_t* count) override;
  // The first anchor; a closed figure answers 1, an open one also the last
  // anchor and 2; 0 for an empty record.
  int GetEndPoints(FDMPOINT* first, FDMPOINT* last) override;

  // Appends figure other of the same kind, whose first anchor is taken to
  // be this one's last, into out or a new record (JoinRecords of the kind;
  // 0 or null where it refuses).
  bool JoinInto(const uint8_t* other, uint8_t* out) {
    return JoinRecordInto(StoreOrNull(), GetRecord(), other, out);
  }
  std::unique_ptr<uint8_t[]> Join(const uint8_t* other);
  // Closes the figure when its ends meet (CloseRecordIfEndsMeet of the
  // kind): Into works on a copy in out, the other form on the object's own
  // record.
  bool CloseIfEndsMeetInto(int32_t tolerance, uint8_t* out) {
    return CloseRecordInto(GetRecord(), tolerance, out);
  }
  bool CloseIfEndsMeet(int32_t tolerance);

 protected:
  int AnchorCount() const;
  FDMPOINT AnchorAt(int index) const;
  virtual bool IsClosed() const = 0;
  // A trace shows only its ends as handles.
  virtual bool HandlesAtEndsOnly() const { return false; }
  // The kind's JoinRecords and CloseRecordIfEndsMeet.
  virtual bool JoinRecordInto(HFDM store, const uint8_t* record, const uint8_t* other,
                              uint8_t* out) const = 0;
  virtual bool CloseRecordInto(const uint8_t* record, int32_t tolerance, uint8_t* out) const = 0;
  HFDM StoreOrNull() const;

  // The bytes a whole copy of a record takes: its length, but at least its
  // geometry (a new record has length 0).
  static size_t RecordCopyBytes(const uint8_t* record);

  // The direction from one point to another in radians, 0 to 2 pi with y
  // growing downwards; -1 for the same point.
  static double SegmentDirection(FDMPOINT from, FDMPOINT to);
  // Rebuilds target as the empty composite an exploded figure becomes: the
  // record's first word, and its kind word's flags (bits 5-7 and 10-15)
  // under the composite kind.
  static void StartExplodedComposite(const uint8_t* record, CCompositeFigure* target);
  // Appends a part of the exploded figure: forced past the child limit,
  // shown, with the composite's bounds following.
  static bool AppendExplodedPart(CCompositeFigure* target, const uint8_t* part);

 private:
  std::vector<FDMPOINT> editPoints_;
  FDMPOINT endCache_[2] = {};
};
