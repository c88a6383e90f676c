// The gradations the fill palette offers: each a type, a centre (x and y,
// percentages), a slant angle and its colour stops, a stop's position a
// percentage 0 to 100.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace core {

struct GradationStop {
  int32_t position = 0;
  int32_t color = 0;
  bool operator==(const GradationStop&) const = default;
};

struct Gradation {
  int16_t type = 0;
  int16_t centerX = 0;
  int16_t centerY = 0;
  int16_t slantAngle = 0;
  std::vector<GradationStop> stops;
  bool operator==(const Gradation&) const = default;
};

class CxbwGradationTable {
 public:
  // Appends a gradation without stops.
  void Add(int16_t type, int16_t centerX, int16_t centerY, int16_t slantAngle);
  void Add(const Gradation& gradation) { entries_.push_back(gradation); }
  // The index of the gradation of equal type and centre, and of equal slant
  // angle unless the type is 2, 4 or 5 (whose look has no slant); -1 when
  // there is none.
  int32_t Find(int16_t type, int16_t centerX, int16_t centerY, int16_t slantAngle) const;
  size_t Count() const { return entries_.size(); }
  // By index from 0; the caller keeps within Count().
  Gradation& Entry(size_t index) { return entries_[index]; }
  const Gradation& Entry(size_t index) const { return entries_[index]; }
  void Clear() { entries_.clear(); }
  bool operator==(const CxbwGradationTable&) const = default;

 private:
  std::vector<Gradation> entries_;
};

}  // namespace core
