// Record operations the join shares with the geometry: a polyline's or
// Bezier curve's points turned round.
#pragma once

#include <cstdint>

class RecordCopyTool {
 public:
  // Reverses the point order of a polyline or Bezier record in place (with
  // its per-point bytes); 0 for other kinds.
  static int Reverse(uint8_t* record);
};
