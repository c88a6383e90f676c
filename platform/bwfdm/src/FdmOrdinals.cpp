// The entries callers reach by ordinal.
#include "bwfdm/FdmView.h"

namespace {

// Entries of differing signatures share one pointer type here, so a caller must cast each back to
// its own signature before calling it.
template <typename Entry>
FARPROC AsProc(Entry entry) {
  return reinterpret_cast<FARPROC>(entry);
}

}  // namespace

// Rows rise by ordinal, with gaps for numbers that have no entry; the row of 0 and null closes the
// table, so new rows belong above it.
BW_ORDINAL_TABLE_EXPORT const BwOrdinalEntry BwOrdinalTable[] = {
    {13, AsProc(&FdmSetViewTransform)},
    {25, AsProc(&FdmSetDC)},
    {26, AsProc(&FdmOpenView)},
    {27, AsProc(&FdmSetViewColor)},
    {28, AsProc(&FdmSetViewBackground)},
    {30, AsProc(&FdmSetViewMode)},
    {31, AsProc(&FdmSetViewPattern)},
    {33, AsProc(&FdmSetViewClip)},
    {34, AsProc(&FdmOrd34)},
    {47, AsProc(&FdmDrawFigureInView)},
    {48, AsProc(&FdmDrawView)},
    {50, AsProc(&FdmOrd50)},
    {76, AsProc(&FdmOrd76)},
    {102, AsProc(&FdmPointToDevice)},
    {105, AsProc(&FdmDocToDeviceLengthX)},
    {106, AsProc(&FdmDocToDeviceLengthY)},
    {109, AsProc(&FdmMapX)},
    {110, AsProc(&FdmMapY)},
    {130, AsProc(&FdmOrd130)},
    {0, nullptr},
};
