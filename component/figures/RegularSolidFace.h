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

class CInputSetup;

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

// What the prism and the pyramid draw their face from: the side count, the
// figure's azimuth and depression in degrees, whether the face is centred
// on the press point, and the unit polygon of the side count. maxSides is
// the most sides the figure's point arrays hold.
class RegularFaceSetup {
 public:
  explicit RegularFaceSetup(int maxSides) : maxSides_(maxSides) {}

  // PrismSide, AzimuthalAngle, DepressionAngle and BoxMode of the input
  // setup.
  void Read(const CInputSetup& setup);
  // The macro builders' values: centred, the azimuth as AzimuthalAngle.
  void SetFromValues(double azimuthalAngle, double depressionDegrees, int32_t sideCount);
  // A side count the point arrays hold (1 to maxSides).
  bool HasSides() const { return sides > 0 && sides <= maxSides_; }
  // The unit polygon of the side count; false (none) without sides.
  bool MakeUnit();
  // The rectangle and centre of the face for a drag; false when the unit
  // polygon does not fit the side count.
  bool Fit(FDMPOINT press, FDMPOINT current, FaceFit* out) const;

  int32_t sides = 0;
  double azimuth = 0;
  double depression = 0;
  int32_t centred = 0;
  FacePoints unit;

 private:
  int maxSides_;
};

}  // namespace figures
