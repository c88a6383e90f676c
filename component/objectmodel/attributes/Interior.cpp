/*
 * Copies, combines, compares and publishes a fill description made of four short values, a pattern
 * and a gradation. The value -1 ties the operations together: assigning skips it, merging produces
 * it where two sides differ, and matching reads it in the criteria as "anything". The four shorts
 * are handled here and the sub-objects do their own share, so a new value must be added to each
 * operation by hand. The holder and its parts must be bound to the same document, which
 * SetDocument sees to.
 */
#include "objectmodel/attributes/Interior.h"

#include "objectmodel/attributes/AttributeMembers.h"
#include "shared/Binding.h"
#include "shared/DeziClass.h"

namespace {

// Zero counts as set: a type of 2 stays 2 when the other side has -1, but becomes 0 when it has 0.
void InteriorTakeSet(int16_t& value, int16_t set) {
  if (set >= 0) value = set;
}

// Once a value is -1 it stays so, since a later 2 differs from it and a later -1 leaves it.
// Merging a row of figures therefore leaves a value only where all agree.
void InteriorMergeValue(int16_t& value, int16_t other) {
  if (value != other) value = CInterior::kNotSet;
}

// Only the wanted side is a wildcard: an unset value of our own does not fit a wanted 1.
bool InteriorCriterionFits(int16_t mine, int16_t wanted) { return wanted < 0 || mine == wanted; }

}  // namespace

IMPLEMENT_DYNCREATE(CInterior, CCmdTarget)

namespace {

using namespace shared;

using InteriorTables =
    DeziObjectClass<IID_IInterior,
                    DeziProperty<u"Application", Arg(kDeziObject), &GetBoundApplication<CInterior>>,
                    DeziProperty<u"Parent", Arg(kDeziObject), &GetBoundDocument<CInterior>>,
                    DeziProperty<u"InteriorType", Arg(kDeziShort).InRange(-1, 3),
                                 &GetAttributeField<&CInterior::m_interiorType>,
                                 &PutAttributeOnChange<&CInterior::m_interiorType, kPendingFill>>,
                    DeziProperty<u"Pattern", Arg(kDeziObject), &CInterior::GetPattern,
                                 &DoAttributeNothing<CInterior>>,
                    // Bitmap fills are not offered: the getter writes no result.
                    DeziProperty<u"Bitmap", Arg(kDeziObject), &DoAttributeNothing<CInterior>,
                                 &DoAttributeNothing<CInterior>>,
                    DeziProperty<u"Gradation", Arg(kDeziObject), &CInterior::GetGradation,
                                 &DoAttributeNothing<CInterior>>,
                    DeziProperty<u"FillStyle", Arg(kDeziShort).InRange(-1, 2),
                                 &GetAttributeField<&CInterior::m_fillStyle>,
                                 &PutAttributeOnChange<&CInterior::m_fillStyle, kPendingFill>>,
                    DeziProperty<u"DisplayFrame", Arg(kDeziShort).InRange(-1, 1),
                                 &GetAttributeField<&CInterior::m_displayFrame>,
                                 &PutAttributeOnChange<&CInterior::m_displayFrame, kPendingFill>>,
                    DeziProperty<u"ArcFillMode", Arg(kDeziShort).InRange(-1, 2),
                                 &GetAttributeField<&CInterior::m_arcFillMode>,
                                 &PutAttributeOnChange<&CInterior::m_arcFillMode, kPendingFill>>>;

}  // namespace

BEGIN_INTERFACE_MAP(CInterior, CCmdTarget)
INTERFACE_PART(CInterior, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CInterior::CInterior()
    : pattern_(shared::CreateBoundObject<CPattern>()),
      gradation_(shared::CreateBoundObject<CGradation>()),
      m_xScript(this, &InteriorTables::descriptor) {
  // Plain back pointers, not counted references; counted ones would keep holder and parts alive
  // through each other.
  pattern_->m_pOwner = this;
  gradation_->m_pOwner = this;
}

// A macro may still hold the pattern or the gradation: they let go of their
// owner, which is gone.
CInterior::~CInterior() {
  // Has to happen in the destructor body, while both members still hold their objects; their
  // references are released after it.
  pattern_->m_pOwner = nullptr;
  gradation_->m_pOwner = nullptr;
}

void CInterior::GetPattern(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  GetHeldSubObject(pattern_.get(), result);
}

void CInterior::GetGradation(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  GetHeldSubObject(gradation_.get(), result);
}

// Rebinding must go through here. Setting m_pDocument alone would leave the parts on the former
// document.
void CInterior::SetDocument(IAttributeDocument* document) {
  m_pDocument = document;
  pattern_->SetDocument(document);
  gradation_->SetDocument(document);
}

// Copies unset values as well, but leaves m_pDocument and m_ownerKind as they are, so the target
// keeps its binding.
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
  // Both parts take over their set values whatever the interior type is.
  pattern_->AssignSetValues(other.Pattern());
  gradation_->AssignSetValues(other.Gradation());
}

bool CInterior::MergeWith(const CInterior& other) {
  InteriorMergeValue(m_interiorType, other.m_interiorType);
  InteriorMergeValue(m_fillStyle, other.m_fillStyle);
  InteriorMergeValue(m_displayFrame, other.m_displayFrame);
  InteriorMergeValue(m_arcFillMode, other.m_arcFillMode);
  // Both merges are stored in variables first. Written into the return expression, they would be
  // skipped by short-circuiting as soon as one value was still set, leaving the parts unmerged.
  const bool patternLeft = pattern_->MergeWith(other.Pattern());
  const bool gradationLeft = gradation_->MergeWith(other.Gradation());
  return m_interiorType != kNotSet || m_fillStyle != kNotSet || m_displayFrame != kNotSet ||
         m_arcFillMode != kNotSet || patternLeft || gradationLeft;
}

// Strict, unlike Matches: -1 equals only -1, and both parts are compared even when the interior
// type uses neither.
bool CInterior::Equals(const CInterior& other) const {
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
  // Our own type decides which part is compared, so criteria with type -1 still test the pattern
  // of a pattern interior. For any type other than these two, the four values alone decide.
  if (m_interiorType == kPatternInterior) return Pattern().Matches(criteria.Pattern());
  if (m_interiorType == kGradationInterior) return Gradation().Matches(criteria.Gradation());
  return true;
}

CInterior* CreateInteriorObject(IAttributeDocument* document) {
  CInterior* interior = shared::CreateBoundObject<CInterior>();
  // Goes through SetDocument instead of the field, so that the parts made by the constructor are
  // bound too.
  interior->SetDocument(document);
  return interior;
}
