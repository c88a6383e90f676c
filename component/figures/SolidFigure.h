// CSolidFigure: what the projected solids (cone, cylinder, boxes, prisms
// and pyramids) share on top of the special-figure base. A solid is drawn
// in two stages, a face and then a height, and exists in two forms: the
// wireframe that drawing makes (faces, ellipses, edge lines) and the form
// a fill gives it, in which only the surfaces turned to the viewer are
// kept as closed outlines. Switching between the forms rebuilds the
// children; the parameter block is taken out of the record for the rebuild
// and written back behind it, and the line attributes of the first child
// carry over to the new children.
//
// Children stand in the order each solid gives; the helpers here build and
// fill them in place: faces are closed polylines whose style word has bits
// 8-11 = 0101, edges are lines, ellipses are whole turns.
#pragma once

#include <cstdint>
#include <vector>

#include "objectmodel/attributes/Interior.h"
#include "figures/SpecialFigure.h"

class CSolidFigure : public CSpecialFigure {
  DECLARE_DYNAMIC(CSolidFigure)

 public:
  // The style word of faces and box edges: closed (bits 10-11 = 01) with
  // vertex type 1 (bit 8).
  static constexpr uint16_t kFaceStyle = 0x0500;
  // The block every solid but the prism and pyramid writes: the head and
  // one handle.
  static constexpr int kOneHandleBlockBytes = 40;
  // Ellipse radii are held to the range of an ellipse record; a
  // corner-to-corner drag wider than two of the largest keeps the largest.
  static constexpr int32_t kMinRadius = 10;
  static constexpr int32_t kMaxRadius = 25400;
  static constexpr int32_t kWidestDrag = 2 * kMaxRadius;
  // A handle on the figure's vertical axis.
  static constexpr int32_t kHandleOnAxis = 5000;
  static constexpr int kTrigShift = 14;
  static constexpr int32_t kTrigOne = 16384;

  // The fill mode of an interior as ChangeInterior reads it: -1 keeps the
  // figure as it is, 0 removes the fill, anything else fills.
  static constexpr int16_t kKeepFill = -1;
  static constexpr int16_t kNoFill = 0;

  // A sum or difference held to the 32-bit range.
  static int32_t Saturated(int64_t value);
  // The sine of a whole number of degrees (the fraction dropped) in the
  // store's fixed point.
  static int SinOfWholeDegrees(double degrees);

  // Stores the block, turns the wireframe into the filled form and fills
  // its children; 1.
  int ApplyFillAttributes(const CInterior& interior) override;
  // -1 keeps (1). A fill on a wireframe makes the filled form and fills it
  // (1); on a filled solid it is left to the command (0); a first child of
  // another kind answers 1. No fill brings a filled solid back to its
  // wireframe (1). The record's plane byte is kept across either switch;
  // the cone and the cylinder switch while turned upright.
  int ChangeInterior(const CInterior& interior) override;

 protected:
  CSolidFigure() = default;

  // Children appended with the input border (the base's child-append
  // step), every point at `at`: a polyline of points with a style word, a
  // face (a closed polyline of the face style) and a line.
  bool AppendPolyline(int points, FDMPOINT at, uint16_t style);
  bool AppendFace(int points, FDMPOINT at) { return AppendPolyline(points, at, kFaceStyle); }
  bool AppendLine(FDMPOINT at, uint16_t style);
  // A whole ellipse (start 0, end 23040, slant 0) of radii 0.
  bool AppendEllipse(FDMPOINT centre);

  // Child index is of the kind (a fill counts as a fill, not as its
  // outline).
  bool ChildIsKind(int16_t index, shared::FigureKind kind);
  // The points of child index's outline (the first outline of a fill);
  // none when that is no polyline.
  std::vector<FDMPOINT> OutlinePoints(int16_t index);
  // The points of a polyline record; none for another kind.
  static std::vector<FDMPOINT> PolylineRecordPoints(const uint8_t* record);
  // Writes points into polyline child index (the counts must agree) or the
  // two ends of line child index; the bounds are not refreshed.
  bool PutPolylinePoints(int16_t index, const std::vector<FDMPOINT>& points);
  bool PutLine(int16_t index, FDMPOINT from, FDMPOINT to);
  // The geometry of ellipse child index: centre, radii and angles; the
  // slant is set to 0 when written.
  struct Ellipse {
    FDMPOINT centre{};
    int32_t rx = 0;
    int32_t ry = 0;
    int32_t start = 0;
    int32_t end = figures::kFullArc;
  };
  bool ReadEllipse(int16_t index, Ellipse* out);
  bool PutEllipse(int16_t index, const Ellipse& ellipse);
  void RemoveAllChildren();
  // The first stage of the cone and the cylinder: ellipse child 0 from the
  // press to the current point. Centred, the press point is the centre and
  // the horizontal radius the drag's width; else the drag spans the width
  // (at most kWidestDrag from the press point) and the ellipse's edge
  // passes through the press point, above it for a drag that goes down.
  // The vertical radius is the horizontal one times the sine of the
  // depression in whole degrees; both radii stay within 10-25400.
  void LayOutBaseEllipse(FDMPOINT press, FDMPOINT current, double depression, bool centred);
  // A closed polyline of the points with the face style, appended without
  // the input border (the caller applies the attributes it kept).
  bool AppendOutline(const std::vector<FDMPOINT>& points);

  // The parameter block taken out of the record (false when it has none)
  // and written back with 32 + 8 n bytes, n its handle count.
  bool TakeBlock(figures::SpecialFigureParameterBlock* block);
  bool PutBlockBack(const figures::SpecialFigureParameterBlock& block);
  // The 40-byte block of one handle.
  bool WriteOneHandleBlock(uint16_t kind, FDMPOINT cornerA, FDMPOINT cornerB, int32_t first,
                           FDMPOINT handle);

  // The line attributes of child 0 (of its outline when it is a fill), and
  // the interior of a fill child 0; false when child 0 has none.
  bool ReadChildBorder(CBorder* border);
  bool ReadChildInterior(CInterior* interior);

  // The two forms of the solid: the filled form built from the wireframe
  // (its children not yet filled) and the wireframe from the filled form;
  // 1 when built.
  virtual int ToFilledForm() = 0;
  virtual int ToWireframe() = 0;
  // Whether the forms are switched with the figure turned upright.
  virtual bool SwitchesUpright() const { return false; }
  // The filled form made and filled with the interior; false when the
  // form could not be made.
  bool RefillWith(const CInterior& interior);
  // Runs change on the wireframe: a filled solid goes back to its
  // wireframe first and is filled again with its own interior afterwards.
  // Nothing for a solid whose child 0 is neither an outline nor a fill.
  template <typename Change>
  void MoveKeepingFill(Change change);

  // Runs change with the figure turned upright about its frame centre when
  // its block carries a rotation, and turns it back afterwards; 0 when the
  // turn is refused.
  template <typename Change>
  int WhileUpright(Change change);

  // A store direction of whole degrees, 23040 - trunc(degrees) x 64, and 0
  // for a full turn.
  static int32_t DirectionOfDegrees(double degrees);
  // Whether an angle of the macro builders (negative ones given with 360
  // added) looks from below: 270 up to (not including) 360.
  static bool IsViewFromBelow(double degrees);
  static int32_t ClampRadius(int64_t value);
};

template <typename Change>
void CSolidFigure::MoveKeepingFill(Change change) {
  CInterior interior;
  bool filled = false;
  if (ChildIsKind(0, shared::FigureKind::Fill)) {
    filled = ReadChildInterior(&interior);
    if (!ToWireframe()) return;
  } else if (!ChildIsKind(0, shared::FigureKind::Polyline) &&
             !ChildIsKind(0, shared::FigureKind::Circle)) {
    return;
  }
  if (change() && filled) RefillWith(interior);
}

template <typename Change>
int CSolidFigure::WhileUpright(Change change) {
  const int32_t rotation = GetRotation();
  FDMPOINT centre{};
  if (rotation != 0) {
    centre = GetFrameCentre();
    if (!RotateAboutPoint(true, centre)) return 0;
  }
  const int result = change();
  if (rotation != 0 && !RotateAboutPoint(false, centre)) return 0;
  return result;
}
