// One gradation of the pickers: its kind (1 to 5), two percentages (0 to
// 100; the centre of the kinds that have one) and an angle (0 to 359).
// The setters keep a value only within its range, so a gradation never
// holds one the controls cannot draw.
#pragma once

#include <cstdint>

#include "zidu/Object.h"

class CxbwGradation : public CObject {
  DECLARE_DYNCREATE(CxbwGradation)

 public:
  static constexpr int32_t kDefaultKind = 1;
  static constexpr int32_t kDefaultPercentage = 50;
  static constexpr int32_t kDefaultAngle = 0;

  CxbwGradation() = default;
  // Starts from the defaults and applies the four setters: a value out of
  // range leaves its field at the default.
  CxbwGradation(int32_t kind, int32_t first, int32_t second, int32_t angle);

  int32_t Kind() const { return kind_; }
  int32_t FirstPercentage() const { return first_; }
  int32_t SecondPercentage() const { return second_; }
  int32_t Angle() const { return angle_; }
  // Each ignores a value out of its range and answers whether it took it.
  bool SetKind(int32_t kind);
  bool SetFirstPercentage(int32_t percentage);
  bool SetSecondPercentage(int32_t percentage);
  bool SetAngle(int32_t angle);

  // Equal kinds and percentages; the angle counts only for the kinds drawn
  // with a slant (all but 2, 4 and 5).
  bool operator==(const CxbwGradation& other) const;

 private:
  int32_t kind_ = kDefaultKind;
  int32_t first_ = kDefaultPercentage;
  int32_t second_ = kDefaultPercentage;
  int32_t angle_ = kDefaultAngle;
};
