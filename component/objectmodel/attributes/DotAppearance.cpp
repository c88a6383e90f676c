/*
 * Holds the colour, style and size of a dot for macros and combines such sets of values. Property
 * writes go through setters that record a pending change on the document when a value really
 * changes. AssignSetValues and MergeWith work on the fields directly and record nothing, so their
 * caller has to deal with any change that should reach the document. All of them share the mark -1
 * for a value that is not set.
 */
#include "objectmodel/attributes/DotAppearance.h"

#include "objectmodel/attributes/AttributeDocument.h"
#include "objectmodel/attributes/AttributeMembers.h"
#include "shared/DeziClass.h"

namespace {

using namespace shared;

// 0 lies in the run time's ranges of both values but names no style or size.
constexpr int16_t kNoDotValue = 0;

using DotAppearanceTables = DeziObjectClass<
    IID_IDotAppearance,
    DeziProperty<u"Application", Arg(kDeziObject), &GetBoundApplication<CDotAppearance>>,
    DeziProperty<u"Parent", Arg(kDeziObject), &GetBoundDocument<CDotAppearance>>,
    DeziProperty<u"Color", Arg(kDeziLong).InRange(-1, 0xFFFFFF),
                 &GetAttributeField<&CDotAppearance::m_color>,
                 &PutAttributeOnChange<&CDotAppearance::m_color, kPendingDotColor>>,
    DeziProperty<u"DotStyle", Arg(kDeziShort).InRange(-1, 9), &CDotAppearance::GetDotStyle,
                 &CDotAppearance::SetDotStyle>,
    DeziProperty<u"weight", Arg(kDeziShort).InRange(-1, 4), &CDotAppearance::GetWeight,
                 &CDotAppearance::SetWeight>>;

}  // namespace

IMPLEMENT_DYNCREATE(CDotAppearance, CCmdTarget)
BEGIN_INTERFACE_MAP(CDotAppearance, CCmdTarget)
INTERFACE_PART(CDotAppearance, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CDotAppearance::CDotAppearance() : m_xScript(this, &DotAppearanceTables::descriptor) {}
CDotAppearance::~CDotAppearance() = default;

void CDotAppearance::GetDotStyle(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->SetShort(m_dotStyle);
}

void CDotAppearance::SetDotStyle(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  const int16_t style = frame->GetShortArg(0);
  IAttributeDocument& document = AttributeDocumentOf(m_pDocument);
  // Refused before anything is stored, so the old style stays. The declared range has to start at
  // -1 and therefore cannot keep 0 out.
  if (style == kNoDotValue) document.ThrowInvalidPropertyValue();
  if (style != m_dotStyle) {
    m_dotStyle = style;
    document.AddPendingAttributeChanges(kPendingDotStyle);
  }
  // Runs even when the style is unchanged, so the posted code always follows the last value
  // written. Setting -1 cancels it as well.
  if (style == kNoticedDotStyle) {
    document.PostAttributeUpdateCode(kDotStyleUpdateCode);
  } else {
    document.CancelAttributeUpdateCode(kDotStyleUpdateCode);
  }
}

void CDotAppearance::GetWeight(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->SetShort(m_weight);
}

void CDotAppearance::SetWeight(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  const int16_t weight = frame->GetShortArg(0);
  IAttributeDocument& document = AttributeDocumentOf(m_pDocument);
  if (weight == kNoDotValue) document.ThrowInvalidPropertyValue();
  // Writing the same size again records no pending change.
  if (weight == m_weight) return;
  m_weight = weight;
  document.AddPendingAttributeChanges(kPendingDotWeight);
}

void CDotAppearance::AssignSetValues(const CDotAppearance& other) {
  // The colour is unsigned, so it is read as signed to find the mark: 0xFFFFFFFF is -1 and
  // skipped, while the largest colour 0xFFFFFF stays positive and is taken.
  if (static_cast<int32_t>(other.m_color) >= 0) m_color = other.m_color;
  if (other.m_dotStyle >= 0) m_dotStyle = other.m_dotStyle;
  if (other.m_weight >= 0) m_weight = other.m_weight;
}

// Can be called for one figure after another, with the result building up in this object. Styles 2
// and 3 merge to -1, and a further 3 differs from -1, so the value stays not set. Once false is
// returned, more figures cannot bring a value back.
bool CDotAppearance::MergeWith(const CDotAppearance& other) {
  if (m_color != other.m_color) m_color = static_cast<uint32_t>(kNotSet);
  if (m_dotStyle != other.m_dotStyle) m_dotStyle = kNotSet;
  if (m_weight != other.m_weight) m_weight = kNotSet;
  return static_cast<int32_t>(m_color) != kNotSet || m_dotStyle != kNotSet || m_weight != kNotSet;
}

CDotAppearance* CreateDotAppearanceObject(IAttributeDocument* document) {
  CDotAppearance* object = CreateBoundObject<CDotAppearance>();
  object->SetDocument(document);
  return object;
}
