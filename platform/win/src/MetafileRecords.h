// The function numbers of Windows metafile records, shared by the
// conversion to enhanced metafiles and the recorder.
#pragma once

#include <cstdint>

namespace win::detail::meta {

enum : uint16_t {
  kMetaSetBkColor = 0x0201,
  kMetaSetBkMode = 0x0102,
  kMetaSetMapMode = 0x0103,
  kMetaSetPolyFillMode = 0x0106,
  kMetaSetTextColor = 0x0209,
  kMetaSetWindowOrg = 0x020B,
  kMetaSetWindowExt = 0x020C,
  kMetaLineTo = 0x0213,
  kMetaMoveTo = 0x0214,
  kMetaEllipse = 0x0418,
  kMetaRectangle = 0x041B,
  kMetaExcludeClipRect = 0x0415,
  kMetaIntersectClipRect = 0x0416,
  kMetaPolygon = 0x0324,
  kMetaPolyline = 0x0325,
  kMetaSelectObject = 0x012D,
  kMetaDeleteObject = 0x01F0,
  kMetaCreatePen = 0x02FA,
  kMetaCreateBrush = 0x02FC,
  // Objects the conversion does not draw with still take a table slot.
  kMetaCreatePalette = 0x00F7,
  kMetaCreatePatternBrush = 0x01F9,
  kMetaCreateFont = 0x02FB,
  kMetaCreateRegion = 0x06FF,
  kMetaDibCreatePatternBrush = 0x0142,
  kMetaSetTextAlign = 0x012E,
  kMetaTextOut = 0x0521,
  kMetaExtTextOut = 0x0A32,
  kMetaDibBitBlt = 0x0940,
  kMetaDibStretchBlt = 0x0B41,
  kMetaStretchDib = 0x0F43,
  kMetaFillRegion = 0x0228,
  kMetaPaintRegion = 0x012B,
  kMetaSelectClipRegion = 0x012C,
};

}  // namespace win::detail::meta
