// One gradation's shape: its kind (1 to 5), first and second percentage
// (0 to 100) and angle (0 to 359). A setter given a value out of range
// keeps the field as it was, so a gradation always holds a valid shape.
#pragma once

#include <cstdint>

namespace core {

class CxbwGradation {
 public:
  CxbwGradation() = default;
  // Starts from the defaults and applies the four setters: an argument out
  // of range leaves its field at the default.
  CxbwGradation(int32_t kind, int32_t first, int32_t second, int32_t angle);

  int32_t Kind() const { return kind_; }
  int32_t FirstPercentage() const { return first_; }
  int32_t SecondPercentage() const { return second_; }
  int32_t Angle() const { return angle_; }
  // Each answers whether the value was taken.
  bool SetKind(int32_t kind);
  bool SetFirstPercentage(int32_t percentage);
  bool SetSecondPercentage(int32_t percentage);
  bool SetAngle(int32_t angle);

 private:
  int32_t kind_ = 1;
  int32_t first_ = 50;
  int32_t second_ = 50;
  int32_t angle_ = 0;
};

}  // namespace core
