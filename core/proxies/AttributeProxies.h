// The attribute sets of the drawing component, bound by a kind number: any
// kind without a set of its own (1 among them) the document's current set
// for new figures, 2 the change applied to the selected figures, 10 and 11
// the search and replace sets. The "Change" classes are the same proxies
// bound with kind 2. Binding follows ComponentBinding.h; an unusable set
// leaves the proxy empty with autoRelease clear.
#pragma once

#include <cstdint>

#include "ComponentBinding.h"
#include "ScriptObjectProxy.h"

namespace core {

inline constexpr int kCurrentAttributeSet = 1;
inline constexpr int kChangeAttributeSet = 2;
inline constexpr int kSearchAttributeSet = 10;
inline constexpr int kReplaceAttributeSet = 11;

// The document member bound for each kind.
struct AttributeSetMembers {
  const char16_t* search;   // kind 10
  const char16_t* replace;  // kind 11
  const char16_t* change;   // kind 2
  const char16_t* current;  // any other kind
};

inline constexpr AttributeSetMembers kBorderSets{u"SearchBorder", u"ReplaceBorder", u"ChangeBorder",
                                                 u"Border"};
inline constexpr AttributeSetMembers kInteriorSets{u"SearchInterior", u"ReplaceInterior",
                                                   u"ChangeInterior", u"Interior"};
inline constexpr AttributeSetMembers kDotAppearanceSets{
    u"SearchDotAppearance", u"ReplaceDotAppearance", u"ChangeDotAppearance", u"DotAppearance"};
inline constexpr AttributeSetMembers kArrowStyleSets{u"ArrowStyle", u"ArrowStyle",
                                                     u"ChangeArrowStyle", u"ArrowStyle"};
inline constexpr AttributeSetMembers kTextFrameStyleSets{
    u"TextFrameStyle", u"TextFrameStyle", u"ChangeTextFrameStyle", u"TextFrameStyle"};

const char16_t* AttributeSetMember(const AttributeSetMembers& sets, int kind);

// A proxy over the attribute set of a kind.
class CAttributeSetProxy : public CScriptObjectProxy {
 protected:
  CAttributeSetProxy() = default;
  CAttributeSetProxy(const AttributeSetMembers& sets, int kind);
};

// A line's appearance: weight in millimetres (a double), colour, line
// style and the user line style of style 0.
#define BW_BORDER_MEMBERS(X)   \
  X(Weight, GetPut, kDouble)   \
  X(Color, GetPut, kLong)      \
  X(LineStyle, GetPut, kShort) \
  X(UserLineStyle, Get, kObject)
class CBorderProxy : public CAttributeSetProxy {
 public:
  explicit CBorderProxy(int kind = kCurrentAttributeSet) : CAttributeSetProxy(kBorderSets, kind) {}
  // Takes over one reference of a border object another object gave (a
  // pane's "BorderScaleGuide"; may be null).
  explicit CBorderProxy(IScriptObject* border) { InitFromObject(border, TRUE); }
  BW_BORDER_MEMBERS(BW_PROXY_MEMBER)
};

class CChangeBorderProxy : public CBorderProxy {
 public:
  CChangeBorderProxy() : CBorderProxy(kChangeAttributeSet) {}
};

// A fill: its type and style, how arcs are filled, and its "Pattern" and
// "Gradation" objects (CPatternProxy, CGradationProxy).
#define BW_INTERIOR_MEMBERS(X)    \
  X(Pattern, Get, kObject)        \
  X(InteriorType, GetPut, kShort) \
  X(Gradation, Get, kObject)      \
  X(FillStyle, GetPut, kShort)    \
  X(ArcFillMode, GetPut, kShort)
class CInteriorProxy : public CAttributeSetProxy {
 public:
  explicit CInteriorProxy(int kind) : CAttributeSetProxy(kInteriorSets, kind) {}
  BW_INTERIOR_MEMBERS(BW_PROXY_MEMBER)
};

class CChangeInteriorProxy : public CInteriorProxy {
 public:
  CChangeInteriorProxy() : CInteriorProxy(kChangeAttributeSet) {}
};

// A dot's appearance; its weight is a 16-bit value, unlike a line's.
#define BW_DOT_APPEARANCE_MEMBERS(X) \
  X(DotStyle, GetPut, kShort)        \
  X(Weight, GetPut, kShort)          \
  X(Color, GetPut, kLong)
class CDotAppearanceProxy : public CAttributeSetProxy {
 public:
  explicit CDotAppearanceProxy(int kind = kCurrentAttributeSet)
      : CAttributeSetProxy(kDotAppearanceSets, kind) {}
  BW_DOT_APPEARANCE_MEMBERS(BW_PROXY_MEMBER)
};

class CChangeDotAppearanceProxy : public CDotAppearanceProxy {
 public:
  CChangeDotAppearanceProxy() : CDotAppearanceProxy(kChangeAttributeSet) {}
};

// The arrows of a line: the sides that carry them, the head's length,
// side, style and angles, the end dot's size and the insertion way.
#define BW_ARROW_STYLE_MEMBERS(X) \
  X(ArrowSide, GetPut, kShort)    \
  X(HeadLength, GetPut, kDouble)  \
  X(HeadSide, GetPut, kShort)     \
  X(HeadStyle, GetPut, kShort)    \
  X(HeadAngle1, GetPut, kDouble)  \
  X(HeadAngle2, GetPut, kDouble)  \
  X(DotSize, GetPut, kDouble)     \
  X(ArrowInsWay, GetPut, kShort)
class CArrowStyleProxy : public CAttributeSetProxy {
 public:
  explicit CArrowStyleProxy(int kind = kCurrentAttributeSet)
      : CAttributeSetProxy(kArrowStyleSets, kind) {}
  BW_ARROW_STYLE_MEMBERS(BW_PROXY_MEMBER)
};

class CChangeArrowStyleProxy : public CArrowStyleProxy {
 public:
  CChangeArrowStyleProxy() : CArrowStyleProxy(kChangeAttributeSet) {}
};

// A text frame's style: even spacing, line spacing, indents, superscript,
// font face, typesetting and the text range. "TextEvenSpaceColumn" is read
// as a signed 8-bit value and written as a 16-bit one.
#define BW_TEXT_FRAME_STYLE_MEMBERS(X)     \
  X(CharSize, Get, kDouble)                \
  X(TextEvenSpaceColumn, Get, kByte)       \
  X(TextEvenSpaceColumn, Put, kShort)      \
  X(TextEvenSpaceString, GetPut, kText)    \
  X(LineSpace, GetPut, kDouble)            \
  X(AbsIndentPosition, GetPutValue)        \
  X(SuperScriptString, GetPutValue)        \
  X(GetTextFrameAttr, Method, kBool, kAny) \
  X(SetTextFrameAttr, Method, kBool, kAny) \
  X(FontFaceName, GetPut, kText)           \
  X(TextFrameKumi, GetPut, kLong)          \
  X(xbwLnSpcIndntCheckStatus, GetPutValue) \
  X(TextRange, Get, kText)
class CTextFrameStyleProxy : public CAttributeSetProxy {
 public:
  explicit CTextFrameStyleProxy(int kind = kCurrentAttributeSet)
      : CAttributeSetProxy(kTextFrameStyleSets, kind) {}
  BW_TEXT_FRAME_STYLE_MEMBERS(BW_PROXY_MEMBER)
};

// A fill's pattern, on the object a CInteriorProxy's GetPattern gave.
#define BW_PATTERN_MEMBERS(X)       \
  X(Color, GetPut, kLong)           \
  X(BackgroundColor, GetPut, kLong) \
  X(PatternStyle, GetPut, kShort)   \
  X(Transparent, GetPut, kShort)    \
  X(UserPattern, Get, kObject)
class CPatternProxy : public CScriptObjectProxy {
 public:
  // Takes over one reference of pattern (which may be null).
  explicit CPatternProxy(IScriptObject* pattern) : CScriptObjectProxy(pattern) {}
  BW_PATTERN_MEMBERS(BW_PROXY_MEMBER)
};

// A user fill pattern (a pattern's "UserPattern"): its bitmaps of 8 to 32
// pixels square, as texts.
#define BW_USER_PATTERN_MEMBERS(X) \
  X(Pattern8, GetPut, kText)       \
  X(Pattern16, GetPut, kText)      \
  X(Pattern24, GetPut, kText)      \
  X(Pattern32, GetPut, kText)
class CUserPatternProxy : public CScriptObjectProxy {
 public:
  // Takes over one reference of userPattern (which may be null).
  explicit CUserPatternProxy(IScriptObject* userPattern) : CScriptObjectProxy(userPattern) {}
  BW_USER_PATTERN_MEMBERS(BW_PROXY_MEMBER)
};

// A user line style (a border's "UserLineStyle"): its dash pattern as a
// text and the pattern's length.
#define BW_USER_LINE_STYLE_MEMBERS(X) \
  X(Length, GetPut, kShort)           \
  X(Pattern, GetPut, kText)
class CUserLineStyleProxy : public CScriptObjectProxy {
 public:
  // Takes over one reference of userLineStyle (which may be null).
  explicit CUserLineStyleProxy(IScriptObject* userLineStyle) : CScriptObjectProxy(userLineStyle) {}
  BW_USER_LINE_STYLE_MEMBERS(BW_PROXY_MEMBER)
};

// A gradation (an interior's or the slide setup's "Gradation"): its
// colours, centre, type and slant, and its transition colours, read with
// the caller's argument passed as built.
#define BW_GRADATION_MEMBERS(X)    \
  X(BorderColor, GetPut, kLong)    \
  X(CenterColor, GetPut, kLong)    \
  X(CenterX, GetPut, kShort)       \
  X(CenterY, GetPut, kShort)       \
  X(GradationType, GetPut, kShort) \
  X(SlantAngle, GetPut, kShort)    \
  X(TransitionColors, Get, kObject, kAny)
class CGradationProxy : public CScriptObjectProxy {
 public:
  // Takes over one reference of gradation (which may be null).
  explicit CGradationProxy(IScriptObject* gradation) : CScriptObjectProxy(gradation) {}
  BW_GRADATION_MEMBERS(BW_PROXY_MEMBER)
};

// A gradation's transition colours: "Add" inserts a colour at a 16-bit
// position and answers it, "Delete" removes the colour of a 16-bit index
// (the following ones move up), "Item" takes the caller's index as built.
#define BW_TRANSITION_COLORS_MEMBERS(X)  \
  X(Item, Method, kObject, kAny)         \
  X(Count, Get, kLong)                   \
  X(Add, Method, kObject, kShort, kLong) \
  X(Delete, Method, kBool, kShort)
class CTransitionColorsProxy : public CScriptCollectionProxy {
 public:
  // Holds transitionColors (nothing when unusable) with autoRelease as
  // given, and no enumerator yet.
  CTransitionColorsProxy(IScriptObject* transitionColors, BOOL autoRelease) {
    InitFromObject(transitionColors, autoRelease);
  }
  BW_TRANSITION_COLORS_MEMBERS(BW_PROXY_MEMBER)
};

// One transition colour: its colour and its 16-bit position.
#define BW_TRANSITION_COLOR_MEMBERS(X) \
  X(Color, Get, kLong)                 \
  X(Position, Get, kShort)
class CTransitionColorProxy : public CScriptObjectProxy {
 public:
  // Takes over one reference of transitionColor (which may be null).
  explicit CTransitionColorProxy(IScriptObject* transitionColor)
      : CScriptObjectProxy(transitionColor) {}
  BW_TRANSITION_COLOR_MEMBERS(BW_PROXY_MEMBER)
};

}  // namespace core
