#include "GradationTable.h"

namespace core {

namespace {

CxbwGradation ValuesOf(const Gradation& g) {
  return CxbwGradation(g.type, g.centerX, g.centerY, g.slantAngle);
}

}  // namespace

Gradation& CxbwGradationTable::Add(int32_t type, int32_t centerX, int32_t centerY,
                                   int32_t slantAngle) {
  const CxbwGradation made(type, centerX, centerY, slantAngle);
  entries_.push_back({static_cast<int16_t>(made.Kind()),
                      static_cast<int16_t>(made.FirstPercentage()),
                      static_cast<int16_t>(made.SecondPercentage()),
                      static_cast<int16_t>(made.Angle()),
                      {}});
  return entries_.back();
}

CxbwGradationTable& CxbwGradationTable::Add(const CxbwGradation& gradation) {
  Add(gradation.Kind(), gradation.FirstPercentage(), gradation.SecondPercentage(), gradation.Angle());
  return *this;
}

CxbwGradationTable& CxbwGradationTable::Append(const CxbwGradationTable& other) {
  // A copy first: the other table may be this one.
  const std::vector<Gradation> added = other.entries_;
  entries_.insert(entries_.end(), added.begin(), added.end());
  return *this;
}

int32_t CxbwGradationTable::IndexOf(const CxbwGradation& gradation) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (ValuesOf(entries_[i]) == gradation) return static_cast<int32_t>(i);
  }
  return -1;
}

}  // namespace core
