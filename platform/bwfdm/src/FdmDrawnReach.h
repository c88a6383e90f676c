// How far a stored figure's pixels may reach beyond its bounds in the
// store's index, so that a page drawn inside a clip passes over the figures
// that cannot touch it (FdmDrawView) and still leaves every pixel inside the
// clip as a whole-page draw leaves it.
#pragma once

#include <cstdint>

#include "bwfdm/FdmTypes.h"
#include "win/Gdi.h"

namespace fdm {

class ViewMapping;

class DrawnReach {
 public:
  // draft: the view draws every line one pixel wide.
  DrawnReach(const ViewMapping& mapping, bool draft);

  // Whether the figure of a readable record with these index bounds may
  // touch the device window (right and bottom exclusive). Figures whose
  // reach the store cannot bound this way are always let through: those
  // without bounds in the index, reference figures (their source is drawn,
  // not their stored rectangle), free curves (their handles reach beyond
  // their points) and fills with an arc outline (it may close through a
  // centre outside its bounds).
  bool MayTouch(const FDMRECT& bounds, const uint8_t* record, const RECT& window) const;

 private:
  // Pixels beyond the bounds; negative when unbounded.
  double Reach(const uint8_t* r) const;
  double LineReach(const uint8_t* r, bool withArrowheads) const;

  double scaleX_, scaleY_, offsetX_, offsetY_;
  double unit_;
  bool draft_;
};

}  // namespace fdm
