/*
 * Keeps the fill settings of a figure: four small values of its own, and a pattern and a gradation
 * object made with it. Copying, overlaying, merging and comparing handle the four values and then
 * pass the same operation to both sub-objects. A negative value counts as not set when it is
 * overlaid or used as a criterion, so one class serves as a full setting, a partial change and a
 * search pattern.
 */
#include "Interior.h"

#include "shared/Binding.h"
#include "shared/DeziClass.h"

namespace {

// 2 overlaid with -1 stays 2; overlaid with 0 it becomes 0, since 0 is a real value.
void InteriorTakeSet(int16_t& value, int16_t set) {
  if (set >= 0) value = set;
}

// Merging 1 with 1 keeps 1, and 1 with 2 gives kNotSet. From then on the value stays kNotSet,
// whatever is merged in.
void InteriorMergeValue(int16_t& value, int16_t other) {
  if (value != other) value = CInterior::kNotSet;
}

// Only the wanted side can be left open: a negative value in mine fails against a wanted 0.
bool InteriorCriterionFits(int16_t mine, int16_t wanted) { return wanted < 0 || mine == wanted; }

}  // namespace

IMPLEMENT_DYNCREATE(CInterior, CCmdTarget)

namespace {

// The lower bound lets a macro put the type back to not set.
constexpr int16_t kLowestInteriorType = CInterior::kNotSet;
constexpr int16_t kHighestInteriorType = 3;

using InteriorTables = shared::DeziObjectClass<
    IID_IInterior, shared::DeziProperty<u"InteriorType",
                                        shared::Arg(shared::kDeziShort)
                                            .InRange(kLowestInteriorType, kHighestInteriorType),
                                        &CInterior::GetInteriorType, &CInterior::SetInteriorType>>;

}  // namespace

BEGIN_INTERFACE_MAP(CInterior, CCmdTarget)
INTERFACE_PART(CInterior, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CInterior::CInterior()
    : pattern_(shared::CreateBoundObject<CPattern>()),
      gradation_(shared::CreateBoundObject<CGradation>()),
      m_xScript(this, &InteriorTables::descriptor) {
  pattern_->m_pOwner = this;
  gradation_->m_pOwner = this;
}

CInterior::~CInterior() = default;

void CInterior::GetInteriorType(shared::ArgFrame*, shared::ScriptValue* result) {
  shared::DeziHandlerPrologue(m_pDocument);
  result->SetShort(m_interiorType);
}

void CInterior::SetInteriorType(shared::ArgFrame* frame, shared::ScriptValue*) {
  shared::DeziHandlerPrologue(m_pDocument);
  m_interiorType = frame->GetShortArg(0);
}

void CInterior::SetDocument(CDravDoc* document) {
  m_pDocument = document;
  pattern_->SetDocument(document);
  gradation_->SetDocument(document);
}

void CInterior::CopyFrom(const CInterior& other) {
  if (&other == this) return;
  m_interiorType = other.m_interiorType;
  m_fillStyle = other.m_fillStyle;
  m_displayFrame = other.m_displayFrame;
  m_arcFillMode = other.m_arcFillMode;
  pattern_->CopyFrom(other.Pattern());
  gradation_->CopyFrom(&other.Gradation());
}

void CInterior::AssignSetValues(const CInterior& other) {
  if (&other == this) return;
  InteriorTakeSet(m_interiorType, other.m_interiorType);
  InteriorTakeSet(m_fillStyle, other.m_fillStyle);
  InteriorTakeSet(m_displayFrame, other.m_displayFrame);
  InteriorTakeSet(m_arcFillMode, other.m_arcFillMode);
  pattern_->AssignSetValues(other.Pattern());
  gradation_->AssignSetValues(other.Gradation());
}

bool CInterior::MergeWith(const CInterior& other) {
  InteriorMergeValue(m_interiorType, other.m_interiorType);
  InteriorMergeValue(m_fillStyle, other.m_fillStyle);
  InteriorMergeValue(m_displayFrame, other.m_displayFrame);
  InteriorMergeValue(m_arcFillMode, other.m_arcFillMode);
  // Both merges run into locals first. Written straight into the || chain below, they would be
  // skipped as soon as one value was still set, leaving the sub-objects unmerged.
  const bool patternLeft = pattern_->MergeWith(other.Pattern());
  const bool gradationLeft = gradation_->MergeWith(other.Gradation());
  return m_interiorType != kNotSet || m_fillStyle != kNotSet || m_displayFrame != kNotSet ||
         m_arcFillMode != kNotSet || patternLeft || gradationLeft;
}

bool CInterior::Equals(const CInterior& other) const {
  // A value that is not set equals only another that is not set; there are no open criteria here,
  // unlike in Matches.
  return m_interiorType == other.m_interiorType && m_fillStyle == other.m_fillStyle &&
         m_displayFrame == other.m_displayFrame && m_arcFillMode == other.m_arcFillMode &&
         Pattern().Equals(other.Pattern()) && Gradation().Equals(other.Gradation());
}

bool CInterior::Matches(const CInterior& criteria) const {
  if (!InteriorCriterionFits(m_interiorType, criteria.m_interiorType) ||
      !InteriorCriterionFits(m_fillStyle, criteria.m_fillStyle) ||
      !InteriorCriterionFits(m_displayFrame, criteria.m_displayFrame) ||
      !InteriorCriterionFits(m_arcFillMode, criteria.m_arcFillMode)) {
    return false;
  }
  // The interior's own type picks the sub-object to test, so criteria without a type still have
  // their pattern checked against a patterned interior.
  if (m_interiorType == kPatternInterior) return Pattern().Matches(criteria.Pattern());
  if (m_interiorType == kGradationInterior) return Gradation().Matches(criteria.Gradation());
  return true;
}

CInterior* CreateInteriorObject(CDravDoc* document) {
  CInterior* interior = shared::CreateBoundObject<CInterior>();
  interior->SetDocument(document);
  return interior;
}
