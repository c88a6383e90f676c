// Conversions between document units and device pixels through a view.
#include "FdmStoreState.h"
#include "FdmViewMapping.h"
#include "bwfdm/FdmView.h"

namespace fdm {

namespace {

// Runs convert with the view's mapping on the store's output.
template <typename Convert>
int WithMapping(HFDM store, int view, Convert convert) {
  // The mapping is built anew for each call, so it follows the latest zoom, origin and output. A
  // failure answers 0, which is also a valid coordinate; callers that must tell them apart need
  // the store's error.
  return Guarded(store, 0, [&] {
    const View& v = store->views.Get(view);
    return convert(ViewMapping(v, store->views.output.Dc()));
  });
}

// Converts count values (or points) in place.
template <typename T, typename Convert>
int ConvertAll(HFDM store, int view, T* values, int count, Convert convert) {
  return WithMapping(store, view, [&](const ViewMapping& m) {
    // Checked before the first value is converted, so a refused call changes none of them. A count
    // of 0 passes even with a null array, but the view must still exist.
    if (count < 0 || (count > 0 && !values)) Fail(FDM_ERROR_BAD_ARGUMENT);
    for (int i = 0; i < count; ++i) convert(m, values[i]);
    return 1;
  });
}

}  // namespace

}  // namespace fdm

using fdm::ConvertAll;
using fdm::ViewMapping;
using fdm::WithMapping;

// Positions take the view's origin into account, here and in the three conversions below.
int FdmMapX(HFDM store, int view, int x) {
  return WithMapping(store, view, [&](const ViewMapping& m) { return m.ToDeviceX(x); });
}
int FdmMapY(HFDM store, int view, int y) {
  return WithMapping(store, view, [&](const ViewMapping& m) { return m.ToDeviceY(y); });
}
// Undoes FdmMapX only to within rounding: when zoomed out, several document units share a pixel
// and come back as one value.
int FdmToDocX(HFDM store, int view, int x) {
  return WithMapping(store, view, [&](const ViewMapping& m) { return m.ToDocX(x); });
}
int FdmToDocY(HFDM store, int view, int y) {
  return WithMapping(store, view, [&](const ViewMapping& m) { return m.ToDocY(y); });
}
// Lengths leave the origin out, so a length of 0 stays 0 wherever the view is scrolled. The other
// length conversions do the same.
int FdmDocToDeviceLengthX(HFDM store, int view, int length) {
  return WithMapping(store, view, [&](const ViewMapping& m) { return m.LengthToDeviceX(length); });
}
int FdmDocToDeviceLengthY(HFDM store, int view, int length) {
  return WithMapping(store, view, [&](const ViewMapping& m) { return m.LengthToDeviceY(length); });
}
int FdmDeviceToDocLengthX(HFDM store, int view, int length) {
  return WithMapping(store, view, [&](const ViewMapping& m) { return m.LengthToDocX(length); });
}
int FdmDeviceToDocLengthY(HFDM store, int view, int length) {
  return WithMapping(store, view, [&](const ViewMapping& m) { return m.LengthToDocY(length); });
}

// A view left at its defaults (zoom and resolution 1024) shows 1:1.
int FdmLengthToDocX(HFDM store, int length) {
  // Scales document units to the output's pixels without any view, so only the output's dots per
  // inch matter: FDM_UNITS_PER_INCH units give exactly that number.
  return fdm::Guarded(store, 0, [&] {
    return ViewMapping(fdm::View{}, store->views.output.Dc()).LengthToDeviceX(length);
  });
}
int FdmLengthToDocY(HFDM store, int length) {
  return fdm::Guarded(store, 0, [&] {
    return ViewMapping(fdm::View{}, store->views.output.Dc()).LengthToDeviceY(length);
  });
}

// Overwrites each point with its pixel position, so passing the same array twice converts it
// twice.
int FdmPointToDevice(HFDM store, int view, POINT* points, int count) {
  return ConvertAll(store, view, points, count, [](const ViewMapping& m, POINT& p) {
    p = POINT{m.ToDeviceX(p.x), m.ToDeviceY(p.y)};
  });
}
int FdmDeviceToDocPoints(HFDM store, int view, POINT* points, int count) {
  return ConvertAll(store, view, points, count, [](const ViewMapping& m, POINT& p) {
    p = POINT{m.ToDocX(p.x), m.ToDocY(p.y)};
  });
}
// Goes through the array form with a count of 1, which is what refuses a null point.
int FdmDocToDevicePoint(HFDM store, int view, POINT* point) {
  return FdmPointToDevice(store, view, point, 1);
}
int FdmDeviceToDocPoint(HFDM store, int view, POINT* point) {
  return FdmDeviceToDocPoints(store, view, point, 1);
}

// For lists of coordinates along a single axis, in place; the three below differ only in axis and
// direction.
int FdmDocToDeviceXs(HFDM store, int view, int32_t* values, int count) {
  return ConvertAll(store, view, values, count,
                    [](const ViewMapping& m, int32_t& v) { v = m.ToDeviceX(v); });
}
int FdmDocToDeviceYs(HFDM store, int view, int32_t* values, int count) {
  return ConvertAll(store, view, values, count,
                    [](const ViewMapping& m, int32_t& v) { v = m.ToDeviceY(v); });
}
int FdmDeviceToDocXs(HFDM store, int view, int32_t* values, int count) {
  return ConvertAll(store, view, values, count,
                    [](const ViewMapping& m, int32_t& v) { v = m.ToDocX(v); });
}
int FdmDeviceToDocYs(HFDM store, int view, int32_t* values, int count) {
  return ConvertAll(store, view, values, count,
                    [](const ViewMapping& m, int32_t& v) { v = m.ToDocY(v); });
}
