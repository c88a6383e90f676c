// A view's mapping between document units and the device pixels of an
// output (the rules are in bwfdm/FdmView.h).
#pragma once

#include <cstdint>

#include "FdmViewTable.h"

namespace fdm {

class ViewMapping {
 public:
  // dc null: an output of the screen's resolution.
  ViewMapping(const View& view, HDC dc);

  int32_t ToDeviceX(int64_t doc) const { return ToDevice(x_, doc); }
  int32_t ToDeviceY(int64_t doc) const { return ToDevice(y_, doc); }
  int32_t ToDocX(int64_t device) const { return ToDoc(x_, device); }
  int32_t ToDocY(int64_t device) const { return ToDoc(y_, device); }
  int32_t LengthToDeviceX(int64_t length) const { return ScaleLength(length, x_.num, x_.den); }
  int32_t LengthToDeviceY(int64_t length) const { return ScaleLength(length, y_.num, y_.den); }
  int32_t LengthToDocX(int64_t length) const { return ScaleLength(length, x_.den, x_.num); }
  int32_t LengthToDocY(int64_t length) const { return ScaleLength(length, y_.den, y_.num); }

  // For drawing: device pixels per document unit, and the device position
  // of document (0, 0) before rounding.
  double ScaleX() const { return double(x_.num) / double(x_.den); }
  double ScaleY() const { return double(y_.num) / double(y_.den); }
  double OffsetX() const { return -double(x_.origin); }
  double OffsetY() const { return -double(y_.origin); }
  // Device pixels per document unit for lengths that have no direction.
  double UnitScale() const;
  // The output's dots per inch over the screen's 96 (the mean of both axes).
  double DeviceScale() const { return deviceScale_; }

 private:
  struct Axis {
    int64_t num;  // zoom x dots per inch
    int64_t den;  // resolution x document units per inch
    int64_t origin;
  };
  static int32_t ToDevice(const Axis& a, int64_t doc);
  static int32_t ToDoc(const Axis& a, int64_t device);
  static int32_t ScaleLength(int64_t length, int64_t num, int64_t den);

  Axis x_;
  Axis y_;
  double deviceScale_;
};

// The value held at the ends of the 32-bit range.
int32_t HeldToInt32(__int128 v);
// floor(num / den) for den > 0.
__int128 FloorDivide(__int128 num, __int128 den);

}  // namespace fdm
