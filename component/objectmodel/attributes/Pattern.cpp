/*
 * Holds the pattern part of a fill: two colours, a style, a transparency switch and an owned user
 * pattern object. Macros reach the fields through the property table, whose puts name kPendingFill
 * as the pending change. The rest combines whole patterns, for which a negative field means not
 * set: CopyFrom takes everything, AssignSetValues takes what is set, MergeWith keeps what two
 * patterns share, and Matches treats unset criteria as wildcards. The user pattern's content
 * counts only under the user pattern style, except in CopyFrom.
 */
#include "objectmodel/attributes/Pattern.h"

#include "objectmodel/attributes/AttributeMembers.h"
#include "objectmodel/attributes/Interior.h"
#include "shared/Binding.h"
#include "shared/DeziClass.h"

namespace {

// Colours are kept unsigned, so -1 is 0xFFFFFFFF; the signed view tells it from the range 0 to
// 0xFFFFFF.
bool PatternColourSet(uint32_t colour) { return static_cast<int32_t>(colour) >= 0; }

}  // namespace

IMPLEMENT_DYNCREATE(CPattern, CCmdTarget)

namespace {

using namespace shared;

using PatternTables = DeziObjectClass<
    IID_IPattern, DeziProperty<u"Application", Arg(kDeziObject), &GetBoundApplication<CPattern>>,
    DeziProperty<u"Parent", Arg(kDeziObject), &GetAttributeOwner<&CPattern::m_pOwner>>,
    DeziProperty<u"BackgroundColor", Arg(kDeziLong).InRange(-1, 0xFFFFFF),
                 &GetAttributeField<&CPattern::m_backgroundColor>,
                 &PutAttributeOnChange<&CPattern::m_backgroundColor, kPendingFill>>,
    DeziProperty<u"Color", Arg(kDeziLong).InRange(-1, 0xFFFFFF),
                 &GetAttributeField<&CPattern::m_color>,
                 &PutAttributeOnChange<&CPattern::m_color, kPendingFill>>,
    DeziProperty<u"PatternStyle", Arg(kDeziShort).InRange(-1, 90),
                 &GetAttributeField<&CPattern::m_patternStyle>,
                 &PutAttributeOnChange<&CPattern::m_patternStyle, kPendingFill>>,
    DeziProperty<u"Transparent", Arg(kDeziShort).InRange(-1, 1),
                 &GetAttributeField<&CPattern::m_transparent>,
                 &PutAttributeOnChange<&CPattern::m_transparent, kPendingFill>>,
    DeziProperty<u"UserPattern", Arg(kDeziObject), &CPattern::GetUserPattern,
                 &DoAttributeNothing<CPattern>>>;

}  // namespace

BEGIN_INTERFACE_MAP(CPattern, CCmdTarget)
INTERFACE_PART(CPattern, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CPattern::CPattern()
    : m_xScript(this, &PatternTables::descriptor),
      userPattern_(CreateBoundObject<CUserPattern>()) {}

void CPattern::GetUserPattern(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  GetHeldSubObject(userPattern_.get(), result);
}
CPattern::~CPattern() = default;

void CPattern::SetDocument(IAttributeDocument* document) {
  m_pDocument = document;
  // The user pattern has its own document pointer, which must follow this one, also when it
  // becomes null.
  userPattern_->m_pDocument = document;
}

// Not-set values are copied too. The document and the owner stay those of this object.
void CPattern::CopyFrom(const CPattern& other) {
  if (&other == this) return;
  m_color = other.m_color;
  m_backgroundColor = other.m_backgroundColor;
  m_patternStyle = other.m_patternStyle;
  m_transparent = other.m_transparent;
  userPattern_->CopyFrom(other.UserPattern());
}

void CPattern::AssignSetValues(const CPattern& other) {
  if (&other == this) return;
  if (PatternColourSet(other.m_color)) m_color = other.m_color;
  if (PatternColourSet(other.m_backgroundColor)) m_backgroundColor = other.m_backgroundColor;
  if (other.m_patternStyle >= 0) m_patternStyle = other.m_patternStyle;
  if (other.m_transparent >= 0) m_transparent = other.m_transparent;
  // The source's style decides, not the one now stored here.
  if (other.m_patternStyle == kUserPatternStyle) userPattern_->CopyFrom(other.UserPattern());
}

bool CPattern::MergeWith(const CPattern& other) {
  if (m_color != other.m_color) m_color = kNotSetColor;
  if (m_backgroundColor != other.m_backgroundColor) m_backgroundColor = kNotSetColor;
  // Two user patterns with different content share no style, although their style numbers are
  // equal.
  if (m_patternStyle != other.m_patternStyle ||
      (m_patternStyle == kUserPatternStyle && !UserPattern().Equals(other.UserPattern()))) {
    m_patternStyle = kNotSet;
  }
  if (m_transparent != other.m_transparent) m_transparent = kNotSet;
  // False means that nothing is left in common. A field once not set stays so in later merges,
  // since it either differs from the next pattern or is not set there as well.
  return m_color != kNotSetColor || m_backgroundColor != kNotSetColor ||
         m_patternStyle != kNotSet || m_transparent != kNotSet;
}

// Unlike in Matches, not set is an ordinary value here: it equals only another not set.
bool CPattern::Equals(const CPattern& other) const {
  return m_color == other.m_color && m_backgroundColor == other.m_backgroundColor &&
         m_patternStyle == other.m_patternStyle && m_transparent == other.m_transparent &&
         (m_patternStyle != kUserPatternStyle || UserPattern().Equals(other.UserPattern()));
}

bool CPattern::Matches(const CPattern& criteria) const {
  if (PatternColourSet(criteria.m_color) && m_color != criteria.m_color) return false;
  if (PatternColourSet(criteria.m_backgroundColor) &&
      m_backgroundColor != criteria.m_backgroundColor) {
    return false;
  }
  if (criteria.m_transparent >= 0 && m_transparent != criteria.m_transparent) return false;
  // Without a style criterion the user pattern is not compared; the colours and transparency have
  // already been checked.
  if (criteria.m_patternStyle < 0) return true;
  if (m_patternStyle != criteria.m_patternStyle) return false;
  return criteria.m_patternStyle != kUserPatternStyle ||
         UserPattern().Equals(criteria.UserPattern());
}
