// The gradations the fill palette offers: each a type, a centre (x and y,
// percentages), a slant angle and its colour stops, a stop's position a
// percentage 0 to 100.
//
// The table is kept in the settings shared with the maker's other programs,
// in the key "COMMON\" + a caller's sub-path (the callers pass "Gradation"):
// "Count" and, for n from 1, the sub-key "Gradation" + n with "Angle",
// "PointX", "PointY" and "Type" (the type - 1, 0 to 4), all numbers. A
// gradation's stops go with it as "Stops", eight bytes a stop (position and
// colour, 32-bit little-endian), which the other programs leave alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Gradation.h"
#include "HandedOverObject.h"
#include "zidu/Object.h"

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

class CxbwGradationTable : public CObject {
  DECLARE_DYNCREATE(CxbwGradationTable)

 public:
  // Handed to controls by address (HandedOverObject.h).
  static constexpr bool kHandedOver = true;

 private:
  CBxHandedOverMark<CxbwGradationTable> handedOver_{this};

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
  // The index of the first gradation whose type, centre and (unless the
  // type is 2, 4 or 5) slant angle are the given values as they are, with
  // no range check or narrowing; -1 when there is none.
  int32_t IndexOf(int32_t type, int32_t centerX, int32_t centerY, int32_t slantAngle) const;
  size_t Count() const { return entries_.size(); }
  // By index from 0; the caller keeps within Count().
  Gradation& Entry(size_t index) { return entries_[index]; }
  const Gradation& Entry(size_t index) const { return entries_[index]; }
  void Clear() { entries_.clear(); }
  int GetCount() const { return static_cast<int>(entries_.size()); }
  // Null outside 0 to count - 1.
  const Gradation* GetAt(int index) const;
  void RemoveAll() { Clear(); }
  // Removes the gradation at the index; nothing outside 0 to count - 1.
  void RemoveAt(int index);
  // The gradation at the index takes the four values (its stops stay);
  // nothing outside 0 to count - 1.
  void SetAt(int index, const CxbwGradation& gradation);
  // The kind (1 to 5) of the gradation at the index; 0 outside 0 to
  // count - 1.
  int KindAt(int index) const;
  // Gives the gradation at the index another kind within 1 to 5; false,
  // nothing changed, outside 0 to count - 1, for a kind out of range or
  // the kind it has.
  bool SetKindAt(int index, int kind);

  // Writes the table into "COMMON\" + subPath (created when missing): the
  // sub-keys of the stored count go first, then "Count" (false, nothing
  // more written, when that write fails) and a sub-key a gradation.
  bool Save(const char16_t* subPath) const;
  // Replaces the table with the one stored under "COMMON\" + subPath;
  // false, the table unchanged, when the key is missing. A missing value
  // reads as 0 (the type as stored 1), so a missing sub-key loads as type 2
  // at 0, 0 and angle 0; a value out of range leaves its default.
  bool Load(const char16_t* subPath);
  // Equal when both hold as many gradations and each equals its partner
  // as CxbwGradation compares them (the stops do not count).
  bool operator==(const CxbwGradationTable& other) const;

 private:
  std::vector<Gradation> entries_;
};

}  // namespace core
