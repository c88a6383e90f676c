// The face of the regular prism and pyramid: a regular polygon seen from
// above at the depression angle, that is a regular polygon squeezed into an
// ellipse whose height is its width times the sine of the depression. Its
// vertices run clockwise on the page from vertex 0, which lies at the
// azimuth measured clockwise from straight up.
//
// The face's handle is vertex 0. Dragged, the face turns so that the
// polygon passes through the handle's plan position; with Ctrl it is
// tilted instead, the handle's height setting the apparent depression (a
// handle dragged past the centre turns the view over).
#pragma once

#include <cstdint>
#include <vector>

#include "bwfdm/FdmTypes.h"

namespace figures {

using FacePoints = std::vector<FDMPOINT>;

// The figure's azimuth from the input setup's AzimuthalAngle: 90 degrees
// more, brought below 360.
double FaceAzimuthOf(double azimuthalAngle);
// The turn between neighbouring vertices in degrees: the whole store units
// of 23040 / sides, so that a count that does not divide a turn leaves a
// short last side.
double FaceStepDegrees(int sides);
// The sides + 1 points of the polygon inscribed in rect (the last repeats
// the first): centre the rectangle's integer middle, vertex i the vector
// from the centre up to the top edge turned by azimuth + i x step, rounded
// half away from zero.
FacePoints UnitPolygon(const FDMRECT& rect, int sides, double azimuthDegrees);

// The rectangle the face is fitted into for a drag from press to current
// (centred on the press point, or from corner to corner), its height
// |(current.x - press.x) x sin(depression in whole degrees)|, and the face
// centre the pyramid keeps (the press point, or the drag's middle).
struct FaceFit {
  FDMRECT rect;
  FDMPOINT centre;
};
FaceFit FitFaceToDrag(FDMPOINT press, FDMPOINT current, double depression, bool centred);

// The face moved by its handle: turned through the handle's plan position,
// or with control re-tilted. centre is the face's centre, width the
// frame's width and faceHeight the face's height. False (nothing made)
// for a face of fewer than three points or a handle that makes no face.
struct FaceMove {
  FacePoints face;
  // The handle was dragged past the centre: the view is turned over.
  bool turnedOver = false;
  // The azimuth of a re-tilted face, in degrees.
  double azimuth = 0;
};
bool MoveRegularFace(const FacePoints& face, FDMPOINT centre, int32_t width, int32_t faceHeight,
                     FDMPOINT handle, bool control, FaceMove* out);

// The height of the points' bounds.
int64_t FaceHeight(const FacePoints& face);

}  // namespace figures
