// The figure search of a pane's snap finder: it looks for a characteristic
// point (end point, midpoint, centre, ...) of a figure near a document point
// on a page. The figure snapping engine of the selection and mouse modes
// provides it; a pane without one finds no figure points and snaps to
// nothing.
#pragma once

#include <cstdint>

#include "win/Geometry.h"

class CMouseMode;

class IPaneSnapFinder {
 public:
  // Whether mode wants figure points snapped (CMouseMode::WantsPointSnap),
  // told whether the pane's own kinds have bit 0 set.
  virtual bool ModeWantsPointSnap(CMouseMode* mode, uint32_t ownKindsOn) = 0;
  // Moves point onto the best snap point of the kinds (bits 1 to 8 enable
  // kinds 1 to 8) near it on page; forced searches measure every kind by its
  // real distance without a tolerance. False, the point unchanged, when
  // nothing is found.
  virtual bool FindSnapPoint(int page, POINT* point, uint32_t kinds, bool forced) = 0;
  // The component-wide snap kinds, used while the pane's own kinds do not
  // have bit 0 set.
  virtual uint32_t GetDefaultSnapKinds() const = 0;
  // The kind (1 to 8) of the point the last search found; 0 when it found
  // none or the finder does not tell.
  virtual int GetLastSnapKind() const { return 0; }

 protected:
  ~IPaneSnapFinder() = default;
};
