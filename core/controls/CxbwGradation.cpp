/*
 * Checks a gradation's values before storing them; a refused setter returns false with its field
 * untouched.
 */
#include "CxbwGradation.h"

namespace core {

// The setters' answers are dropped: 9, 30, 70, 90 gives kind 1, then 30, 70 and 90.
CxbwGradation::CxbwGradation(int32_t kind, int32_t first, int32_t second, int32_t angle) {
  SetKind(kind);
  SetFirstPercentage(first);
  SetSecondPercentage(second);
  SetAngle(angle);
}

bool CxbwGradation::SetKind(int32_t kind) {
  if (kind < 1 || kind > 5) return false;
  kind_ = kind;
  return true;
}

bool CxbwGradation::SetFirstPercentage(int32_t percentage) {
  if (percentage < 0 || percentage > 100) return false;
  first_ = percentage;
  return true;
}

bool CxbwGradation::SetSecondPercentage(int32_t percentage) {
  if (percentage < 0 || percentage > 100) return false;
  second_ = percentage;
  return true;
}

// A full turn is not wrapped: 360 is refused, not taken as 0.
bool CxbwGradation::SetAngle(int32_t angle) {
  if (angle < 0 || angle > 359) return false;
  angle_ = angle;
  return true;
}

}  // namespace core
