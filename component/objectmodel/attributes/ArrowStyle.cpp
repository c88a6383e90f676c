/*
 * Exposes one arrow style to macros and applies the checks that the property table alone cannot
 * express. Most properties go straight to shared field handlers; the ones written out here tie a
 * value to something else: the head style to the input mode, the second angle to the head style
 * and first angle, the dot size to its storage in tenths. The second angle is checked against the
 * others only when it is set, so the outcome depends on the style and first angle held at that
 * moment.
 */
#include "objectmodel/attributes/ArrowStyle.h"

#include "objectmodel/attributes/AttributeDocument.h"
#include "objectmodel/attributes/AttributeMembers.h"
#include "shared/DeziClass.h"

namespace {

using namespace shared;

// The input mode that adds arrowheads to lines: a new head style tells the
// user what to do next.
constexpr int kAddArrowsInputMode = 56;
constexpr int16_t kDotHeadStyle = 5;
constexpr long kDotHeadGuidance = 0;
constexpr long kArrowHeadGuidance = 61;
// The plain head (style 1) bounds its second angle only when the first is
// a straight angle; the other styles always do.
constexpr int16_t kPlainHeadStyle = 1;
constexpr double kStraightAngle = 180.0;
constexpr double kPlainLowest = 1.0;
constexpr double kPlainHighest = 179.0;
constexpr double kOtherLowest = 10.0;
constexpr double kOtherHighest = 150.0;
constexpr double kTenths = 10.0;
constexpr double kTenth = 0.1;

using ArrowStyleTables = DeziObjectClass<
    IID_IArrowStyle,
    DeziProperty<u"Application", Arg(kDeziObject), &GetBoundApplication<CArrowStyle>>,
    DeziProperty<u"Parent", Arg(kDeziObject), &GetBoundDocument<CArrowStyle>>,
    DeziProperty<u"ArrowSide", Arg(kDeziShort).InRange(-1, 4),
                 &GetAttributeField<&CArrowStyle::m_arrowSide>,
                 &PutAttributeOnChange<&CArrowStyle::m_arrowSide, kPendingArrowSide>>,
    DeziProperty<u"HeadLength", Arg(kDeziDouble).InRealRange(0.5, 100.0),
                 &GetAttributeField<&CArrowStyle::m_headLength>,
                 &PutAttributeField<&CArrowStyle::m_headLength>>,
    DeziProperty<u"HeadSide", Arg(kDeziShort).InRange(1, 3),
                 &GetAttributeField<&CArrowStyle::m_headSide>,
                 &PutAttributeField<&CArrowStyle::m_headSide>>,
    DeziProperty<u"HeadStyle", Arg(kDeziShort).InRange(1, 5),
                 &GetAttributeField<&CArrowStyle::m_headStyle>, &CArrowStyle::SetHeadStyle>,
    DeziProperty<u"HeadAngle1", Arg(kDeziDouble).InRealRange(10.0, 180.0),
                 &GetAttributeField<&CArrowStyle::m_headAngle1>,
                 &PutAttributeField<&CArrowStyle::m_headAngle1>>,
    DeziProperty<u"HeadAngle2", Arg(kDeziDouble).InRealRange(1.0, 179.0),
                 &GetAttributeField<&CArrowStyle::m_headAngle2>, &CArrowStyle::SetHeadAngle2>,
    DeziProperty<u"DotSize", Arg(kDeziDouble).InRealRange(0.1, 10.0), &CArrowStyle::GetDotSize,
                 &CArrowStyle::SetDotSize>,
    DeziProperty<u"ArrowInsWay", Arg(kDeziShort).InRange(1, 3),
                 &GetAttributeField<&CArrowStyle::m_arrowInsWay>,
                 &PutAttributeField<&CArrowStyle::m_arrowInsWay>>>;

}  // namespace

IMPLEMENT_DYNCREATE(CArrowStyle, CCmdTarget)
BEGIN_INTERFACE_MAP(CArrowStyle, CCmdTarget)
INTERFACE_PART(CArrowStyle, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CArrowStyle::CArrowStyle() : m_xScript(this, &ArrowStyleTables::descriptor) {}
CArrowStyle::~CArrowStyle() = default;

void CArrowStyle::SetHeadStyle(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  m_headStyle = frame->GetShortArg(0);
  IAttributeDocument& document = AttributeDocumentOf(m_pDocument);
  // Guidance is sent in this mode only, and even when the style put is the one already held: style
  // 5 sends 0, styles 1 to 4 send 61.
  if (document.GetCurrentInputMode() == kAddArrowsInputMode) {
    document.FireAttributeGuidance(m_headStyle == kDotHeadStyle ? kDotHeadGuidance
                                                                : kArrowHeadGuidance);
  }
}

void CArrowStyle::SetHeadAngle2(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  const double angle = frame->GetRealArg(0);
  bool valid = true;
  // With the plain head, only a first angle of exactly 180 leads to a check here; with 45 the
  // value is taken without a further test.
  if (m_headStyle == kPlainHeadStyle) {
    if (m_headAngle1 == kStraightAngle) valid = angle >= kPlainLowest && angle <= kPlainHighest;
  } else {
    // The second angle must be at least half the first plus one. A first angle of 45 gives 23.5,
    // so 23 is refused and 24 taken; a first angle of 10 gives only 6, and the floor of 10
    // decides.
    valid = angle >= 1.0 + m_headAngle1 / 2 && angle >= kOtherLowest && angle <= kOtherHighest;
  }
  // The call does not return, so a refused angle leaves the old one in place.
  if (!valid) AttributeDocumentOf(m_pDocument).ThrowInvalidPropertyValue();
  m_headAngle2 = angle;
}

void CArrowStyle::GetDotSize(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->SetDouble(m_dotSize * kTenth);
}

void CArrowStyle::SetDotSize(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  // The cast drops what is left beyond tenths: 2.57 becomes 25 and reads back as 2.5.
  m_dotSize = static_cast<int16_t>(frame->GetRealArg(0) * kTenths);
}

CArrowStyle* CreateArrowStyleObject(IAttributeDocument* document) {
  CArrowStyle* object = CreateBoundObject<CArrowStyle>();
  object->m_pDocument = document;
  return object;
}
