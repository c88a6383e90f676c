/*
 * Holds a line's colour, style and weight, lets macros read and set them, and lets several borders
 * be combined into one description. The property handlers run the prologue on the bound document
 * before touching a value. CopyFrom and Merge work on the values alone and do not look at the
 * document.
 */
#include "Border.h"

#include <algorithm>

#include "shared/DeziClass.h"

namespace {

using namespace shared;

using BorderTables = DeziObjectClass<
    IID_IBorder, DeziProperty<u"Color", Arg(kDeziLong), &CBorder::GetColor, &CBorder::SetColor>,
    DeziProperty<u"LineStyle", Arg(kDeziShort), &CBorder::GetLineStyle, &CBorder::SetLineStyle>,
    DeziProperty<u"Weight", Arg(kDeziDouble), &CBorder::GetWeight, &CBorder::SetWeight>>;

}  // namespace

IMPLEMENT_DYNCREATE(CBorder, CCmdTarget)
BEGIN_INTERFACE_MAP(CBorder, CCmdTarget)
INTERFACE_PART(CBorder, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CBorder::CBorder() : m_xScript(this, &BorderTables::descriptor) {}
CBorder::~CBorder() = default;

// The mixed colour 0xFFFFFFFF reaches macros as -1, and SetColor turns -1 back into it.
void CBorder::GetColor(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->SetLong(static_cast<int32_t>(m_color));
}

void CBorder::SetColor(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  m_color = static_cast<uint32_t>(frame->GetLongArg(0));
}

void CBorder::GetLineStyle(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->SetShort(m_lineStyle);
}

void CBorder::SetLineStyle(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  m_lineStyle = frame->GetShortArg(0);
}

void CBorder::GetWeight(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  result->SetDouble(m_weight);
}

void CBorder::SetWeight(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  m_weight = frame->GetRealArg(0);
}

// Compares all six bytes, so a pattern still at its initial zeros is not solid.
bool CBorder::IsSolidUserStyle() const {
  static constexpr uint8_t kSolidPattern[sizeof m_userLineStyle] = {1, 0, 0, 0, 0, 0};
  return std::equal(std::begin(m_userLineStyle), std::end(m_userLineStyle), kSolidPattern);
}

// The document and kind are left alone, so the border stays bound where it was.
void CBorder::CopyFrom(const CBorder& other) {
  m_color = other.m_color;
  m_lineStyle = other.m_lineStyle;
  m_weight = other.m_weight;
  std::copy(std::begin(other.m_userLineStyle), std::end(other.m_userLineStyle), m_userLineStyle);
}

// A value once marked mixed stays mixed in later merges, so borders can be folded in one after
// another. Colours 255 and 0 with equal style and weight leave just the colour mixed, and the
// answer is true.
bool CBorder::Merge(const CBorder& other) {
  if (m_color != other.m_color) m_color = kMixedColor;
  // Patterns matter just for style 0, and this is worked out before m_lineStyle may be replaced
  // below.
  const bool patternsDiffer =
      m_lineStyle == 0 && !std::equal(std::begin(m_userLineStyle), std::end(m_userLineStyle),
                                      std::begin(other.m_userLineStyle));
  if (m_lineStyle != other.m_lineStyle || patternsDiffer) m_lineStyle = kMixedLineStyle;
  if (m_weight != other.m_weight) m_weight = kMixedWeight;
  return m_color != kMixedColor || m_lineStyle != kMixedLineStyle || m_weight != kMixedWeight;
}

CBorder* CreateBorderObject(CDravDoc* document) {
  CBorder* border = CreateBoundObject<CBorder>();
  border->m_pDocument = document;
  return border;
}
