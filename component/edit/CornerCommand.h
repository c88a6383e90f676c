// CCornerCommand: chamfers or rounds one corner of the selected figure as
// one undoable change: a vertex of a polyline, an anchor of a Bezier curve
// a vertex of the selected outline of a fill, or such a corner of the
// selected child of a composite. It also changes the size of
// a chamfer or rounding made earlier, and a size of 0 removes it and gives
// the sharp corner back.
//
// The corner mode describes the corner (SetCorner) and runs the command
// with the size (Run with a pointer to an int32_t): the chamfer length for
// kind 1, the rounding radius for any other kind. A chamfer takes the
// vertex's place with two points; a rounding cuts a polyline at its two
// tangent points and makes it a composite of the pieces and the arc, while
// a Bezier curve, and a fill's outline made one, takes the arc as a
// segment between the tangent points. A
// size larger than the usable part of a side (what remains from the point
// one seventh of the way from the corner) raises 0x2020C2D, a polyline
// that cannot take another point 0x2020BB0, more than one selected figure
// 0x2020B35; any other refusal makes the run fail with 0x2020BC2.
//
// While the user drags, the mode tells the command the pointer's point
// (TrackPoint) and shows it applied to a copy of the figure
// (ApplyToFigure), where sizes above the side limit pass.
//
// The numbered macro commands run it without a size (SetParameters with the
// macro's arguments): a polyline, or a composite of straight segments and
// corner pieces, is treated as a chain of segments; one vertex (by number)
// or every vertex gets a chamfer segment or a rounding arc of a size in
// tenths of a millimetre, or the corner pieces go and the sharp corners
// come back. Outside the general mode the figure must be a rectangle. A
// corner outside 30-150 degrees raises 0x2020CB2 (for a given vertex), a
// vertex past the last 0x2020BE9, more than 21 segments 0x2020E92, a size
// the sides cannot take 0x2020C2D. A special figure of the kinds 1-4, 6, 7,
// 17-22 and 30-43 loses its parameters before its corner is made (other
// special figures are refused). A rounding arc between two children of a
// composite (the arc and the children meeting it selected) is resized or
// removed on the polyline the two children and the arc's chord make; a
// Bezier corner's sides are taken as the straight lines to their
// neighbouring anchors.
#pragma once

#include <cstdint>
#include <vector>

#include "bwfdm/FdmTypes.h"
#include "edit/EditCommand.h"

class CSelectionItem;

// The corner the corner mode picked: its kind (1 chamfer, any other value
// round), whether it is a chamfer or rounding made earlier (spanning the
// points second - 1 and second), the corner point (the sharp corner an
// existing chamfer replaced), the far ends of its two sides, the vertex
// index and whether the corner lies between two children of a composite.
struct CornerParameters {
  static constexpr int16_t kChamfer = 1;
  static constexpr int16_t kRound = 2;
  int16_t kind = kChamfer;
  int32_t existing = 0;
  FDMPOINT corner{};
  FDMPOINT side1{};
  FDMPOINT side2{};
  int32_t vertex = -1;
  int32_t second = -1;
  int32_t twoChildren = 0;
};

// What owns a corner drag: it describes the corner under the press.
class ICornerParameterSource {
 public:
  virtual ~ICornerParameterSource() = default;
  virtual bool GetCornerParameters(CornerParameters* parameters) = 0;
};

class CCornerCommand : public CEditCommand {
 public:
  // Errors of the command.
  static constexpr shared::DocumentErrorCode kMoreThanOneFigureError = 0x2020B35;
  static constexpr shared::DocumentErrorCode kNoDocumentError = 0x20209B9;
  // The rounding radius a drag gives, when not 0: 0.5 mm to 635 mm.
  static constexpr int32_t kMinDragRadius = 20;
  static constexpr int32_t kMaxDragRadius = 25400;

  explicit CCornerCommand(CDravDoc* document) : CEditCommand(document) {}

  void SetCorner(const CornerParameters& parameters) { parameters_ = parameters; }
  const CornerParameters& GetCorner() const { return parameters_; }

  // The macro commands' form: mode 0 set, 1 remove; vertexGiven 0 means
  // every vertex; round is the general-figure flag (the macro's argument 0
  // is not 1), radiusWay the rounding flag (its way is the radius); size
  // in DocumentUnit.
  static constexpr int16_t kSetCorner = 0;
  static constexpr int16_t kRemoveCorner = 1;
  void SetParameters(int16_t mode, int16_t vertexGiven, int16_t round, int16_t radiusWay,
                     int32_t size, int16_t vertex);

  // argument: the size (int32_t*), or null for the macro commands' corner.
  int Execute(void* argument) override;
  // The base check, then exactly one selected figure (else 0x2020B35).
  int CheckTargetsExist() override;
  int GetRedrawMode() override { return kRedrawBoth; }

  // The size of a drag point: its distance from the corner point when it
  // lies inside the corner's angle, at most the smaller usable side less
  // 1, otherwise 0. Kind 1 takes it as the chamfer length; kind 2 as the
  // rounding radius size x tan(half the corner angle), held to 20..25400
  // when not 0; other kinds clear the chamfer length.
  void TrackPoint(int32_t x, int32_t y);
  int32_t GetChamferLength() const { return chamferLength_; }
  int32_t GetRadius() const { return radius_; }
  // The size of the command's kind: what the mode runs it with.
  int32_t GetSize() const;
  // Edits the figure object's own record with the tracked size; sizes over
  // the side limit pass. As for the run, a special figure loses its
  // parameters first and the corner inside a composite or a fill is
  // gathered from the target selection. 0 when the corner cannot be made.
  int ApplyToFigure(CFigureObject* figure);

  // The drag preview of the overlay manager: the drag point is tracked and
  // each preview copy edited.
  int SetDragPoint(uint32_t keys, int32_t x, int32_t y, int option) override;
  int PreviewFigureWith(CFigureObject* figure, int option) override;
  int UsesFigurePreview() override { return 1; }
  int UsesDetailedPreview() override { return 1; }

  // (k x to + (7 - k) x from) / 7 in integer division.
  static int32_t InterpolateSevenths(int k, int32_t from, int32_t to);

 private:
  // The record edited by kind with the size; false when the corner cannot
  // be made. The record may come back as another kind (a composite).
  bool EditRecord(std::vector<uint8_t>* record, int32_t size);
  bool EditCurve(std::vector<uint8_t>* record, int32_t size);
  // The selected outline of a fill, edited as a curve and spliced back.
  bool EditFillOutline(std::vector<uint8_t>* record, int32_t size);
  // The selected child of a composite edited by its kind and put back in
  // its place; a rounded polyline's pieces take its place and its arc goes
  // behind the other children. A composite left with one child and no
  // attached blocks becomes that child (not in a preview).
  bool EditCompositeCorner(std::vector<uint8_t>* record, int32_t size);
  // A rounding arc between two children of a composite: the two ends
  // that meet it are joined by a line, which the two children and the
  // line make one polyline of; it takes the place of the three (at the
  // lowest of their indices) and becomes the corner's child, the line
  // being the corner made earlier (its end the second index). False when
  // the join does not give one polyline.
  bool JoinAroundArc(std::vector<uint8_t>* composite);
  // A special figure of the kinds that allow it (1-4, 6, 7, 17-22, 30-43)
  // loses its parameters; a lone child takes the composite's place.
  bool DropSpecialParameters(std::vector<uint8_t>* record) const;
  // The corner's child and outline slots from the selection item of a fill
  // or composite: exactly one selected child; false otherwise.
  bool GatherCompositeCorner(const uint8_t* record, const CSelectionItem& item);
  // The macro commands' whole-figure treatment of the first selected
  // figure (CornerWholeFigure.cpp).
  bool TreatWholeFigure(std::vector<uint8_t>* record);

  CornerParameters parameters_;
  int32_t chamferLength_ = 0;
  int32_t radius_ = 0;
  bool preview_ = false;
  bool insideFill_ = false;
  int fillOutline_ = -1;
  int compositeChild_ = -1;
  // The children that meet a rounding arc between two children, and the
  // point of each at the corner (both the same child when one piece runs
  // round from one end of the arc to the other).
  struct CornerEnd {
    int child = -1;
    int point = -1;
  };
  CornerEnd neighbours_[2];
  bool numbered_ = false;
  struct NumberedCorner {
    int16_t mode = 0;
    int16_t vertexGiven = 0;
    int16_t round = 0;
    int16_t radiusWay = 0;
    int32_t size = 0;
    int16_t vertex = 0;
  } numberedCorner_;
};
