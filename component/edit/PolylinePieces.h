// Steps shared by the commands that cut a polyline into pieces (cut at a
// point, division).
#pragma once

#include <cstdint>
#include <vector>

// Keeps the open polyline's points from..to (inclusive); a piece of two
// points becomes a line whose end styles are the kept points' type bytes.
// False when the store's point removal refuses.
bool KeepPolylinePoints(std::vector<uint8_t>& record, int from, int to);

// A piece's cut ends lose their end styles: a uniform style is first spread
// over the points (the ends 0), then the type byte of each cut end is 0.
// first and last name the cut ends.
void ClearPolylineCutEnds(std::vector<uint8_t>& record, bool first, bool last);
