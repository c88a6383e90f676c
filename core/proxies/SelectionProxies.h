// The selection and the objects embedded in the document: the selection
// range ("Range": its region, selection queries, plane change, line width,
// road and rail effects, blending, the figure and edit macros of the
// selection), the collection of embedded objects ("OLEObjects": inserting
// OLE objects, pictures and video frames), one embedded object, and the
// shadow-creation object ("GetCreateShadow"). Each is bound through the
// current document as ComponentBinding.h describes.
#pragma once

#include "ComponentBinding.h"
#include "ScriptObjectProxy.h"

namespace core {

// "Count" is the number of selected figures; the effects send a double
// first and answer 32 bits.
#define BW_RANGE_MEMBERS(X)                                             \
  X(IsSelectedElement, Method, kShort, kShort)                          \
  X(IsSelectedTextFrame, Method, kLong)                                 \
  X(Count, Get, kLong)                                                  \
  X(RegionCenterX, Get, kDouble)                                        \
  X(RegionCenterY, Get, kDouble)                                        \
  X(DataRegionLeft, Get, kDouble)                                       \
  X(DataRegionRight, Get, kDouble)                                      \
  X(DataRegionTop, Get, kDouble)                                        \
  X(DataRegionBottom, Get, kDouble)                                     \
  X(SelectAll, Method, kShort, kAny, kAny)                              \
  X(ClearSelect, Method, kBool)                                         \
  X(IsThereOpenText, Method, kBool)                                     \
  X(IsSelectedDot, Method, kLong)                                       \
  X(IsSelectedMeasureLine, Method, kLong)                               \
  X(xbwGetFigMacroOne, Method, kText, kLong)                            \
  X(xbwGetEditMacroOne, Method, kText, kLong)                           \
  X(IsSelectedDotApp, Method, kLong)                                    \
  X(IsSelectedBorder, Method, kLong)                                    \
  X(IsSelectedInterior, Method, kLong)                                  \
  X(EffectRoad, Method, kLong, kDouble, kLong, kShort, kShort, kLong)   \
  X(EffectRail, Method, kLong, kDouble, kLong, kLong)                   \
  X(EffectPrivateRail, Method, kLong, kDouble, kLong, kDouble, kDouble) \
  X(Blend, Method, kLong, kLong, kBool, kBool, kBool, kBool, kBool)     \
  X(ChangePlane, Method, kLong, kLong)                                  \
  X(IsSelectedGuidPost, Method, kLong)                                  \
  X(GetLineWidth, Method, kDouble)                                      \
  X(SetLineWidth, Method, kLong, kDouble)
class CRangeProxy : public CScriptObjectProxy {
 public:
  CRangeProxy();
  BW_RANGE_MEMBERS(BW_PROXY_MEMBER)
};

// The four "Add" methods send a 32-bit value and four values of kind any
// first, and answer the new embedded object (the caller's reference).
#define BW_OLE_OBJECTS_MEMBERS(X)                                                               \
  X(UIActiveObject, Get, kObject)                                                               \
  X(SelectedOLEObject, Get, kObject)                                                            \
  X(Add, Method, kObject, kLong, kAny, kAny, kAny, kAny, kText, kBool, kText, kLong, kAny)      \
  X(AddFromFile, Method, kObject, kLong, kAny, kAny, kAny, kAny, kText, kBool, kBool, kText,    \
    kLong, kText)                                                                               \
  X(AddPictureFrame, Method, kObject, kLong, kAny, kAny, kAny, kAny, kText, kAny, kBool, kLong) \
  X(AddVideoFrame, Method, kObject, kLong, kAny, kAny, kAny, kAny, kBool, kLong, kAny, kLong)   \
  X(IsOwnProgID, Method, kBool, kText)
class COLEObjectsProxy : public CScriptObjectProxy {
 public:
  // The document's "OLEObjects" with its argument omitted.
  COLEObjectsProxy();
  BW_OLE_OBJECTS_MEMBERS(BW_PROXY_MEMBER)
};

// "DoVerb" passes the caller's argument and answers into the caller's
// value; "xbwUpdateOnEdit" is called with 0 after an editing step, between
// the document's backup start and finish.
#define BW_OLE_OBJECT_MEMBERS(X)        \
  X(xbwObject, Get, kObject)            \
  X(Verbs, GetValue)                    \
  X(ProgID, Get, kText)                 \
  X(DoVerb, MethodValue, kAny)          \
  X(UIDeactivate, Method, kNone)        \
  X(xbwCreateEditItem, Method, kObject) \
  X(xbwReleaseEditItem, Method, kNone)  \
  X(xbwUpdateOnEdit, Method, kNone, kLong)
class COLEObjectProxy : public CScriptObjectProxy {
 public:
  // Takes over one reference of object (which may be null): an object the
  // collection answered.
  explicit COLEObjectProxy(IScriptObject* object) : CScriptObjectProxy(object) {}
  BW_OLE_OBJECT_MEMBERS(BW_PROXY_MEMBER)
};

#define BW_CREATE_SHADOW_MEMBERS(X) \
  X(XPos, GetPut, kDouble)          \
  X(YPos, GetPut, kDouble)          \
  X(Color, Put, kLong)              \
  X(ZOption, Put, kLong)            \
  X(Initialize, Method, kBool)      \
  X(GetHWMM, Method, kLong)         \
  X(ModifyShadow, Method, kBool)    \
  X(AddShadow, Method, kBool)       \
  X(GetShadowNum, Method, kLong)
// Holds {autoRelease, object} in this order; it releases the object when it
// ends only while autoRelease is set (a failed binding releases nothing).
class CCreateShadowProxy {
 public:
  CCreateShadowProxy();
  ~CCreateShadowProxy();
  CCreateShadowProxy(const CCreateShadowProxy&) = delete;
  CCreateShadowProxy& operator=(const CCreateShadowProxy&) = delete;

  IScriptObject* Object() const { return object_; }
  BOOL AutoRelease() const { return autoRelease_; }
  BW_CREATE_SHADOW_MEMBERS(BW_PROXY_MEMBER)

 private:
  IScriptObject* ProxyTarget() const { return object_; }

  BOOL autoRelease_ = TRUE;
  IScriptObject* object_ = nullptr;
};

}  // namespace core
