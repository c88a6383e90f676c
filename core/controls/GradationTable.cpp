#include "GradationTable.h"

namespace core {

namespace {

// The types drawn without a slant: their angle tells nothing apart.
bool IgnoresSlant(int16_t type) { return type == 2 || type == 4 || type == 5; }

}  // namespace

void CxbwGradationTable::Add(int16_t type, int16_t centerX, int16_t centerY, int16_t slantAngle) {
  entries_.push_back({type, centerX, centerY, slantAngle, {}});
}

int32_t CxbwGradationTable::Find(int16_t type, int16_t centerX, int16_t centerY,
                                 int16_t slantAngle) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    const Gradation& g = entries_[i];
    if (g.type != type || g.centerX != centerX || g.centerY != centerY) continue;
    if (IgnoresSlant(type) || g.slantAngle == slantAngle) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace core
