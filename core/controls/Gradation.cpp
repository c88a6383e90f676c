#include "Gradation.h"

namespace {

constexpr int32_t kFirstKind = 1;
constexpr int32_t kLastKind = 5;
constexpr int32_t kFullPercentage = 100;
constexpr int32_t kLastAngle = 359;

// The kinds drawn without a slant: their angle tells nothing apart.
bool IgnoresAngle(int32_t kind) { return kind == 2 || kind == 4 || kind == 5; }

}  // namespace

CxbwGradation::CxbwGradation(int32_t kind, int32_t first, int32_t second, int32_t angle) {
  SetKind(kind);
  SetFirst(first);
  SetSecond(second);
  SetAngle(angle);
}

void CxbwGradation::SetKind(int32_t kind) {
  if (kind >= kFirstKind && kind <= kLastKind) kind_ = kind;
}

void CxbwGradation::SetFirst(int32_t percentage) {
  if (percentage >= 0 && percentage <= kFullPercentage) first_ = percentage;
}

void CxbwGradation::SetSecond(int32_t percentage) {
  if (percentage >= 0 && percentage <= kFullPercentage) second_ = percentage;
}

void CxbwGradation::SetAngle(int32_t angle) {
  if (angle >= 0 && angle <= kLastAngle) angle_ = angle;
}

bool CxbwGradation::operator==(const CxbwGradation& other) const {
  if (kind_ != other.kind_ || first_ != other.first_ || second_ != other.second_) return false;
  return IgnoresAngle(kind_) || angle_ == other.angle_;
}
