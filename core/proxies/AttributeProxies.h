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
  CAttributeSetProxy(const AttributeSetMembers& sets, int kind);
};

// A line's appearance: weight in millimetres, colour, line style and the
// user line style of style 0.
#define BW_BORDER_MEMBERS(X) \
  X(Weight, Get, kDouble)    \
  X(Color, Get, kLong)       \
  X(LineStyle, Get, kShort)  \
  X(UserLineStyle, Get, kObject)
class CBorderProxy : public CAttributeSetProxy {
 public:
  explicit CBorderProxy(int kind = kCurrentAttributeSet) : CAttributeSetProxy(kBorderSets, kind) {}
  BW_BORDER_MEMBERS(BW_PROXY_MEMBER)
};

class CChangeBorderProxy : public CBorderProxy {
 public:
  CChangeBorderProxy() : CBorderProxy(kChangeAttributeSet) {}
};

// A fill; its "Pattern" object is wrapped by CPatternProxy.
#define BW_INTERIOR_MEMBERS(X) X(Pattern, Get, kObject)
class CInteriorProxy : public CAttributeSetProxy {
 public:
  explicit CInteriorProxy(int kind) : CAttributeSetProxy(kInteriorSets, kind) {}
  BW_INTERIOR_MEMBERS(BW_PROXY_MEMBER)
};

class CChangeInteriorProxy : public CInteriorProxy {
 public:
  CChangeInteriorProxy() : CInteriorProxy(kChangeAttributeSet) {}
};

// Least forms of the dot, arrow and text-frame sets: the binding; their
// members follow with their own tables.
class CDotAppearanceProxy : public CAttributeSetProxy {
 public:
  explicit CDotAppearanceProxy(int kind = kCurrentAttributeSet)
      : CAttributeSetProxy(kDotAppearanceSets, kind) {}
};

class CChangeDotAppearanceProxy : public CDotAppearanceProxy {
 public:
  CChangeDotAppearanceProxy() : CDotAppearanceProxy(kChangeAttributeSet) {}
};

class CArrowStyleProxy : public CAttributeSetProxy {
 public:
  explicit CArrowStyleProxy(int kind = kCurrentAttributeSet)
      : CAttributeSetProxy(kArrowStyleSets, kind) {}
};

class CChangeArrowStyleProxy : public CArrowStyleProxy {
 public:
  CChangeArrowStyleProxy() : CArrowStyleProxy(kChangeAttributeSet) {}
};

class CTextFrameStyleProxy : public CAttributeSetProxy {
 public:
  explicit CTextFrameStyleProxy(int kind = kCurrentAttributeSet)
      : CAttributeSetProxy(kTextFrameStyleSets, kind) {}
};

// A fill's pattern, on the object a CInteriorProxy's GetPattern gave.
#define BW_PATTERN_MEMBERS(X)    \
  X(Color, Get, kLong)           \
  X(BackgroundColor, Get, kLong) \
  X(PatternStyle, Get, kShort)   \
  X(UserPattern, Get, kObject)
class CPatternProxy : public CScriptObjectProxy {
 public:
  // Takes over one reference of pattern (which may be null).
  explicit CPatternProxy(IScriptObject* pattern) : CScriptObjectProxy(pattern) {}
  BW_PATTERN_MEMBERS(BW_PROXY_MEMBER)
};

}  // namespace core
