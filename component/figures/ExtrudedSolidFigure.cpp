/*
 * Builds an extruded solid as a composite of child figures, in two forms. The wireframe has two
 * outlines and a line between each pair of matching corners; the side face form has the front
 * outline plus the sides that pass a turn test. Both rebuilds read outlines and border first, take
 * the parameter block out, replace the children and put the block back, and that order must hold
 * because the old children are the source.
 */
#include "figures/ExtrudedSolidFigure.h"

#include <algorithm>

#include "objectmodel/attributes/Border.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "objectmodel/attributes/Interior.h"

using figures::SpecialFigureParameterBlock;
using shared::FigureKind;

IMPLEMENT_DYNAMIC(CExtrudedSolidFigure, CSolidFigure)

bool CExtrudedSolidFigure::AppendFacesAndEdges(int sides, FDMPOINT at, uint16_t edgeStyle) {
  // The extra point repeats the first to close the outline: 4 sides need 5 points per face.
  if (!AppendFace(sides + 1, at) || !AppendFace(sides + 1, at)) return false;
  for (int i = 0; i < sides; ++i) {
    if (!AppendLine(at, edgeStyle)) return false;
  }
  return true;
}

bool CExtrudedSolidFigure::PutFaces(const Points& face0, const Points& face1) {
  return PutPolylinePoints(kFace0, face0) && PutPolylinePoints(kFace1, face1);
}

bool CExtrudedSolidFigure::PutEdges(const Points& from, const Points& to) {
  const size_t edges = std::min(from.size(), to.size());
  // Stops before the repeated closing point, so 5 points give 4 edges.
  for (size_t i = 0; i + 1 < edges; ++i) {
    if (!PutLine(static_cast<int16_t>(kFirstEdge + i), from[i], to[i])) return false;
  }
  return figures::RefreshCompositeBounds(Store(), GetRecord());
}

CExtrudedSolidFigure::Points CExtrudedSolidFigure::Moved(const Points& points, FDMPOINT offset) {
  Points moved = points;
  for (FDMPOINT& p : moved) {
    // Adding in 64 bits keeps the sum from overflowing before Saturated limits it.
    p = {Saturated(int64_t{p.x} + offset.x), Saturated(int64_t{p.y} + offset.y)};
  }
  return moved;
}

int CExtrudedSolidFigure::MakeSideFaceForm(const Points& face, const Points& other, int sign) {
  SpecialFigureParameterBlock block;
  if (face.size() < 2 || face.size() != other.size()) return 0;
  CBorder border;
  const bool hasBorder = ReadChildBorder(&border);
  if (!TakeBlock(&block)) return 0;
  RemoveAllChildren();
  GetRecord()[figures::kCompositeSubtypeAt] = figures::kSpecialFigure;
  AppendOutline(face);
  for (size_t j = 0; j + 1 < face.size(); ++j) {
    // sign selects which turning direction counts as visible; a turn of zero, a side seen edge-on,
    // is left out.
    if (sign * TurnDirection(face[j], other[j], other[j + 1]) > 0) {
      AppendOutline({face[j], other[j], other[j + 1], face[j + 1], face[j]});
    }
  }
  if (hasBorder) ApplyLineAttributes(border);
  GetFrame();
  const bool written = PutRebuiltBlock(block);
  GetFrame();
  return written ? 1 : 0;
}

int CExtrudedSolidFigure::ToWireframe() {
  SpecialFigureParameterBlock block;
  Points face = OutlinePoints(kFace0);
  if (face.size() != static_cast<size_t>(SideCount()) + 1) return 0;
  const Points side = OutlinePoints(kFace1);
  const FDMPOINT offset = side.size() >= 2 ? FDMPOINT{side[1].x - side[0].x, side[1].y - side[0].y}
                                           : OffsetWithoutSideFace();
  CBorder border;
  const bool hasBorder = ReadChildBorder(&border);
  const FDMRECT frame = GetFrame();
  if (!TakeBlock(&block)) return 0;
  RemoveAllChildren();
  CreateWireframeChildren({frame.left, frame.top});
  NormalizeFace(&face);
  const Points other = Moved(face, offset);
  if (!PutFaces(face, other) || !PutEdges(face, other)) {
    // The block was already taken out, so it goes back on failure too.
    PutRebuiltBlock(block);
    return 0;
  }
  if (hasBorder) ApplyLineAttributes(border);
  const bool written = PutRebuiltBlock(block);
  GetFrame();
  return written ? 1 : 0;
}
