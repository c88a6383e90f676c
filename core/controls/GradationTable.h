// The gradations the fill palette offers: each a type, a centre (x and y,
// percentages), a slant angle and its colour stops, a stop's position a
// percentage 0 to 100.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Gradation.h"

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
  // Appends a gradation without stops made as CxbwGradation makes one (a
  // value out of range takes its default) and answers it.
  Gradation& Add(int32_t type, int32_t centerX, int32_t centerY, int32_t slantAngle);
  void Add(const Gradation& gradation) { entries_.push_back(gradation); }
  // Appends a copy of the gradation's four values.
  CxbwGradationTable& Add(const CxbwGradation& gradation);
  // Appends a copy of every gradation of the other table (stops included),
  // in order.
  CxbwGradationTable& Append(const CxbwGradationTable& other);
  // The index of the first gradation equal to the given one (CxbwGradation's
  // equality: the slant angle counts unless the type is 2, 4 or 5); -1 when
  // there is none.
  int32_t IndexOf(const CxbwGradation& gradation) const;
  int32_t Find(int16_t type, int16_t centerX, int16_t centerY, int16_t slantAngle) const {
    return IndexOf(CxbwGradation(type, centerX, centerY, slantAngle));
  }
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
