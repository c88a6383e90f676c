// CCornerCommand: turns one corner of its target into a chamfer or a
// rounding of a size, as one undoable change. The corner mode describes the
// corner (CornerParameters); the size comes from the drag: the distance
// from the corner point to the pointer.
//
// Commands (macros) give the corner by number instead: set (mode 0) or
// remove (1) a chamfer (round 0) or rounding (1) of a size at vertex v
// (1-based) or at every vertex, the size as a cut length (way 0) or a
// rounding radius (way 1).
//
// A chamfer of an inner vertex of a polyline without a vertex-type array
// works (the vertex is replaced by the two points the setback gives along
// its two segments), from the corner mode's drag or from a given vertex
// and cut length.
// Not built yet: waits for the corner mode, which brings roundings,
// chamfer segments, radius ways, all-vertex runs, removal and the corners
// of lines and Bezier curves. For them the change stops and the run fails.
#pragma once

#include <cstdint>

#include "edit/RecordEditCommand.h"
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
  // The commands' form: mode 0 set, 1 remove; vertexGiven 0 means every
  // vertex; round and radiusWay are the flags (kind <> 1, way <> 1).
  struct NumberedCorner {
    int16_t mode = 0;
    int16_t vertexGiven = 0;
    int16_t round = 0;
    int16_t radiusWay = 0;
    int32_t size = 0;
    int16_t vertex = 0;
  };
  static constexpr int16_t kSetCorner = 0;
  static constexpr int16_t kRemoveCorner = 1;
  void SetParameters(int16_t mode, int16_t vertexGiven, int16_t round, int16_t radiusWay,
                     int32_t size, int16_t vertex);
  const NumberedCorner* GetNumberedCorner() const { return numbered_ ? &numberedCorner_ : nullptr; }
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
  bool numbered_ = false;
  NumberedCorner numberedCorner_;
};
