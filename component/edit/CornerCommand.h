// CCornerCommand: turns one corner of its target into a chamfer or a
// rounding of a size, as one undoable change. The corner mode describes the
// corner (CornerParameters); the size comes from the drag: the distance
// from the corner point to the pointer.
//
// Least form: a chamfer of a vertex of a polyline without a vertex-type
// array is built (the vertex is replaced by the two points the setback
// gives along its two segments). Roundings, chamfer segments and the
// corners of lines and Bezier curves come with the corner mode's own work;
// for them Run refuses quietly (0).
#pragma once

#include <cstdint>

#include "RecordEditCommand.h"
#include "bwfdm/FdmTypes.h"

// The corner the corner mode picked: working type 1 chamfer or 2 round,
// whether a segment was clicked, the corner point, the far points of its two
// segments, the vertex index, the segment end index and whether the
// neighbours take part.
struct CornerParameters {
  static constexpr int16_t kChamfer = 1;
  static constexpr int16_t kRound = 2;
  int16_t workingType = kChamfer;
  int16_t clickedSegment = 0;
  FDMPOINT corner{};
  FDMPOINT far1{};
  FDMPOINT far2{};
  int16_t vertex = 0;
  int16_t segmentEnd = 0;
  int16_t neighbours = 0;
};

// What owns a corner drag: it describes the corner under the press.
class ICornerParameterSource {
 public:
  virtual ~ICornerParameterSource() = default;
  virtual bool GetCornerParameters(CornerParameters* parameters) = 0;
};

class CCornerCommand : public CRecordEditCommand {
 public:
  explicit CCornerCommand(CDravDoc* document) : CRecordEditCommand(document) {}

  void SetParameters(const CornerParameters& parameters) { parameters_ = parameters; }
  const CornerParameters& GetParameters() const { return parameters_; }
  // The pointer's point: the size is its distance from the corner point.
  int Track(UINT keys, int32_t x, int32_t y, int constraint);
  int32_t GetSize() const { return size_; }
  // (k x to + (7 - k) x from) / 7 in integer division.
  static int32_t InterpolateSevenths(int k, int32_t from, int32_t to);

  int EditRecord(uint8_t* record, const PointRangeList& ranges) override;
  int AcceptFigure(CFigureObject*) override { return 1; }
  void RejectEdit() override {}

 private:
  CornerParameters parameters_;
  int32_t size_ = 0;
};
