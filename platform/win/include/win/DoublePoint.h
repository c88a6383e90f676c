// A point in doubles: the value type of the geometry done in floating point
// (the drawing of pens and shapes here, the store's shapes, the figure
// geometry of the drawing component).
#pragma once

struct DPoint {
  double x;
  double y;
};
