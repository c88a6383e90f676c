// The document's shape information ("ShapeInfo"): one figure of the
// selection described by its kind, lock state, position and size, the
// points, centre, angles, radii and direction of its geometry, its
// vertices and handles (the component's arrays, as values of kind any), its
// plane, the sizes of its record and group, and the data of text frames,
// image frames, reference figures and embedded objects. Which members a
// figure answers depends on its kind; the proxy forwards every request.
#pragma once

#include "ComponentBinding.h"
#include "ScriptObjectProxy.h"

namespace core {

#define BW_SHAPE_INFO_MEMBERS(X)         \
  X(Index, GetValue)                     \
  X(Locked, GetPut, kBool)               \
  X(ShapeType, Get, kLong)               \
  X(ShapeTypeString, Get, kText)         \
  X(Left, GetPut, kDouble)               \
  X(Top, GetPut, kDouble)                \
  X(Width, GetPut, kDouble)              \
  X(Height, GetPut, kDouble)             \
  X(PointX1, GetPut, kDouble)            \
  X(PointY1, GetPut, kDouble)            \
  X(PointX2, GetPut, kDouble)            \
  X(PointY2, GetPut, kDouble)            \
  X(CenterX, GetPut, kDouble)            \
  X(CenterY, GetPut, kDouble)            \
  X(StartAngle, GetPut, kDouble)         \
  X(EndAngle, GetPut, kDouble)           \
  X(SlantAngle, GetPut, kDouble)         \
  X(Length, GetPut, kDouble)             \
  X(Direction, GetPut, kDouble)          \
  X(XRadius, GetPut, kDouble)            \
  X(YRadius, GetPut, kDouble)            \
  X(PointX, GetPut, kDouble)             \
  X(PointY, GetPut, kDouble)             \
  X(Handles, GetPutValue)                \
  X(VertexCount, Get, kShort)            \
  X(Vertices, GetPutValue)               \
  X(PlaneNumber, GetPut, kLong)          \
  X(DataSize, Get, kLong)                \
  X(GroupObjectType, Get, kShort)        \
  X(GroupInfoSize, Get, kLong)           \
  X(GroupFigCount, Get, kLong)           \
  X(CharactersCount, Get, kLong)         \
  X(LineCount, Get, kLong)               \
  X(ColumnCount, Get, kLong)             \
  X(FontSize, Get, kDouble)              \
  X(LineSpacing, Get, kDouble)           \
  X(CharSpacing, Get, kDouble)           \
  X(KanjiFont, Get, kText)               \
  X(AlphabetFont, Get, kText)            \
  X(NumericFont, Get, kText)             \
  X(TextFrameAngle, Get, kDouble)        \
  X(TextFrameTransparent, GetPut, kBool) \
  X(TextFrameName, Get, kText)           \
  X(ImageDotX, Get, kLong)               \
  X(ImageDotY, Get, kLong)               \
  X(ImageTransparent, GetPut, kBool)     \
  X(ImageType, Get, kShort)              \
  X(ImageColorType, Get, kText)          \
  X(ReferFigZoom, GetPut, kDouble)       \
  X(ReferFigAngle, GetPut, kDouble)      \
  X(ReferOrgLeft, Get, kDouble)          \
  X(ReferOrgTop, Get, kDouble)           \
  X(ReferOrgWidth, Get, kDouble)         \
  X(ReferOrgHeight, Get, kDouble)        \
  X(ReferOrgCenterX, Get, kDouble)       \
  X(ReferOrgCenterY, Get, kDouble)       \
  X(ReferOrgDataSize, Get, kLong)        \
  X(ReferOrgFigCount, Get, kLong)        \
  X(EmbedTypeName, Get, kText)           \
  X(EmbedAppName, Get, kText)            \
  X(EmbedFileName, Get, kText)           \
  X(EmbedTransparent, GetPut, kBool)

class CShapeInfoProxy : public CScriptObjectProxy {
 public:
  // Binds the current document's "ShapeInfo" (ComponentBinding.h).
  CShapeInfoProxy();
  BW_SHAPE_INFO_MEMBERS(BW_PROXY_MEMBER)
};

}  // namespace core
