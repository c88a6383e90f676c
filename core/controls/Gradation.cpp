/*
 * Keeps the four values of a gradation within their ranges and compares two gradations. The
 * constructor passes each value through its setter, which stores a value in range or returns false
 * and leaves the field as it was.
 */
#include "Gradation.h"

#include <new>

IMPLEMENT_DYNCREATE(CxbwGradation, CObject)

namespace {

constexpr int32_t kFirstKind = 1;
constexpr int32_t kLastKind = 5;
constexpr int32_t kFullPercentage = 100;
constexpr int32_t kLastAngle = 359;

// The kinds drawn without a slant: their angle tells nothing apart.
bool IgnoresAngle(int32_t kind) { return kind == 2 || kind == 4 || kind == 5; }

}  // namespace

// The setters' answers are dropped here: (7, 30, 101, 90) gives kind 1, first 30, second 50 and
// angle 90.
CxbwGradation::CxbwGradation(int32_t kind, int32_t first, int32_t second, int32_t angle) {
  SetKind(kind);
  SetFirstPercentage(first);
  SetSecondPercentage(second);
  SetAngle(angle);
}

bool CxbwGradation::SetKind(int32_t kind) {
  if (!(kind >= kFirstKind && kind <= kLastKind)) return false;
  kind_ = kind;
  return true;
}

bool CxbwGradation::SetFirstPercentage(int32_t percentage) {
  if (!(percentage >= 0 && percentage <= kFullPercentage)) return false;
  first_ = percentage;
  return true;
}

bool CxbwGradation::SetSecondPercentage(int32_t percentage) {
  if (!(percentage >= 0 && percentage <= kFullPercentage)) return false;
  second_ = percentage;
  return true;
}

bool CxbwGradation::SetAngle(int32_t angle) {
  if (!(angle >= 0 && angle <= kLastAngle)) return false;
  angle_ = angle;
  return true;
}

bool CxbwGradation::operator==(const CxbwGradation& other) const {
  if (kind_ != other.kind_ || first_ != other.first_ || second_ != other.second_) return false;
  // Two gradations of kind 2 with angles 0 and 90 are equal; of kind 1 they differ.
  return IgnoresAngle(kind_) || angle_ == other.angle_;
}
