// A page as the figure store's view draws it on a white sheet, for the
// tests that compare a printed sheet with it, and the comparison that
// leaves out the pixels along the edges of what is drawn (where the
// printer's shapes and the view's pixels may round apart by a pixel).
#pragma once

#include "ReferencePicture.h"
#include "bwfdm/FdmTypes.h"
#include "win/Geometry.h"

namespace testsupport {

// Where the page lies on the sheet, in pixels of 96 dots per inch: the
// sheet's size and the printable rectangle, on whose corner the page's
// top-left corner lands and to which the drawing is clipped.
struct PageOnSheet {
  int width = 0;
  int height = 0;
  RECT printable{};
};

// An A4 portrait sheet with the margins a fresh page setup has (left and
// right 10 mm, top and bottom 20 mm).
PageOnSheet A4PageOnSheet();

// The page slot of the store's page set drawn by a view at 1:1 and 96 dots
// per inch onto a white sheet; an empty picture, with a failure added, when
// the store cannot draw it.
Picture StorePagePicture(HFDM store, const FDMPAGESET& set, int slot, const PageOnSheet& sheet);

// The pixels of an area that differ between two pictures of one size, and
// those of them that lie inside a one-coloured area of both pictures (all
// their neighbours within one pixel have their colour).
struct PictureDifference {
  int differing = 0;  // every pixel that differs
  int inAreas = 0;    // those more than one pixel from an edge in both
};
PictureDifference DifferingInsideAreas(const Picture& a, const Picture& b, const RECT& area);

}  // namespace testsupport
