// The document's drawing aids: the assist lines (angles, divisions,
// intervals, region and target axis of each), the view objects (a name and
// switches for recalling region, plane and background page) and the
// coordinate unit (axis directions, unit, scale, origin and the unit
// conversions). The two collections are bound whole (their optional
// argument omitted) and walked with Next; one element is built on what
// Next or "Item" answered.
#pragma once

#include "ComponentBinding.h"
#include "ScriptObjectProxy.h"

namespace core {

#define BW_AS_LINES_MEMBERS(X)                                                              \
  X(Item, Method, kObject, kAny)                                                            \
  X(Count, Get, kShort)                                                                     \
  X(Add, Method, kBool, kText, kShort, kBool, kShort, kShort, kShort, kLong, kLong, kShort, \
    kShort, kDouble, kDouble, kShort, kShort, kBool, kDouble, kDouble, kDouble, kDouble)    \
  X(Delete, Method, kBool, kAny)
class CAsLinesProxy : public CScriptCollectionProxy {
 public:
  // The document's "AssistLines" with its argument omitted.
  CAsLinesProxy();
  BW_AS_LINES_MEMBERS(BW_PROXY_MEMBER)
};

#define BW_AS_LINE_MEMBERS(X)      \
  X(AngleX, GetPut, kShort)        \
  X(AngleY, GetPut, kShort)        \
  X(BorderX, Get, kObject)         \
  X(BorderY, Get, kObject)         \
  X(DivideNumberX, GetPut, kShort) \
  X(DivideNumberY, GetPut, kShort) \
  X(IntervalX, Get, kDouble)       \
  X(IntervalY, Get, kDouble)       \
  X(Mode, GetPut, kShort)          \
  X(Name, GetPut, kText)           \
  X(RegionValid, GetPut, kBool)    \
  X(TargetAxis, GetPut, kShort)    \
  X(Xmin, GetPut, kDouble)         \
  X(Ymin, GetPut, kDouble)         \
  X(Xmax, GetPut, kDouble)         \
  X(Ymax, GetPut, kDouble)         \
  X(MakeFigure, Method, kBool)
class CAsLineProxy : public CScriptObjectProxy {
 public:
  // Takes over one reference of line (which may be null).
  explicit CAsLineProxy(IScriptObject* line) : CScriptObjectProxy(line) {}
  BW_AS_LINE_MEMBERS(BW_PROXY_MEMBER)
};

#define BW_VIEW_OBJS_MEMBERS(X)                                                              \
  X(Item, Method, kObject, kAny)                                                             \
  X(Count, Get, kShort)                                                                      \
  X(ShowMark, Method, kBool, kAny)                                                           \
  X(Add, Method, kBool, kText, kBool, kBool, kBool, kBool, kLong, kDouble, kDouble, kDouble, \
    kDouble)
class CViewObjsProxy : public CScriptCollectionProxy {
 public:
  // The document's "ViewObjs" with its argument omitted.
  CViewObjsProxy();
  BW_VIEW_OBJS_MEMBERS(BW_PROXY_MEMBER)
};

#define BW_VIEW_OBJ_MEMBERS(X)  \
  X(Name, Get, kText)           \
  X(RecallRegion, Get, kBool)   \
  X(RecallPlane, Get, kBool)    \
  X(RecallBackPage, Get, kBool) \
  X(Delete, Method, kNone)      \
  X(IsInputRegion, Get, kBool)
class CViewObjProxy : public CScriptObjectProxy {
 public:
  // Takes over one reference of view (which may be null).
  explicit CViewObjProxy(IScriptObject* view) : CScriptObjectProxy(view) {}
  BW_VIEW_OBJ_MEMBERS(BW_PROXY_MEMBER)
};

// The conversions send a double and two further values and answer a
// double; "CalcScaleFigure" answers into the caller's value.
#define BW_COORDINATE_UNIT_MEMBERS(X)                               \
  X(DirectionX, GetPut, kBool)                                      \
  X(DirectionY, GetPut, kBool)                                      \
  X(Mode, GetPut, kShort)                                           \
  X(Exponent, GetPut, kShort)                                       \
  X(Name, GetPut, kText)                                            \
  X(Mantissa, GetPut, kDouble)                                      \
  X(OriginalPointX, GetPut, kDouble)                                \
  X(OriginalPointY, GetPut, kDouble)                                \
  X(ScaleIntNum, Get, kShort)                                       \
  X(ScaleFloatNum, Get, kShort)                                     \
  X(CalcScaleFigure, MethodValue, kDouble)                          \
  X(ConvertUnit_PointX, Method, kDouble, kDouble, kShort, kShort)   \
  X(ConvertUnit_PointY, Method, kDouble, kDouble, kShort, kShort)   \
  X(ConvertUnit_LengthX, Method, kDouble, kDouble, kShort, kShort)  \
  X(ConvertUnit_PointX2, Method, kDouble, kDouble, kShort, kDouble) \
  X(ConvertUnit_PointY2, Method, kDouble, kDouble, kShort, kDouble)
class CCoordinateUnitProxy : public CScriptObjectProxy {
 public:
  // Binds the current document's "CoordinateUnit" (ComponentBinding.h).
  CCoordinateUnitProxy();
  BW_COORDINATE_UNIT_MEMBERS(BW_PROXY_MEMBER)
};

}  // namespace core
