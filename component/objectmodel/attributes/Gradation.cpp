/*
 * Keeps the values of a gradation for macros, and copies, merges and compares them for the code
 * that holds one. The simple properties are read and written by shared field handlers, each write
 * being noted as a pending fill change. The intermediate colours live in this object's list, while
 * a separate collection object shows them to macros and points back here. That back pointer and
 * the document pointer of the collection have to be kept in step with this object.
 */
#include "objectmodel/attributes/Gradation.h"

#include "objectmodel/attributes/AttributeMembers.h"
#include "objectmodel/attributes/Interior.h"
#include "shared/Binding.h"
#include "shared/DeziClass.h"

namespace {

// A negative source value means not set and leaves the target as it was; 0 is a real value and is
// taken.
void GradationTakeSet(int16_t& value, int16_t set) {
  if (set >= 0) value = set;
}

// A colour is set while it reads as a non-negative 32-bit value.
void GradationTakeSetColour(uint32_t& value, uint32_t set) {
  if (static_cast<int32_t>(set) >= 0) value = set;
}

}  // namespace

IMPLEMENT_DYNCREATE(CGradation, CCmdTarget)

namespace {

using namespace shared;

using GradationTables = DeziObjectClass<
    IID_IGradation,
    DeziProperty<u"Application", Arg(kDeziObject), &GetBoundApplication<CGradation>>,
    DeziProperty<u"Parent", Arg(kDeziObject), &GetAttributeOwner<&CGradation::m_pOwner>>,
    DeziProperty<u"BorderColor", Arg(kDeziLong).InRange(-1, 0xFFFFFF),
                 &GetAttributeField<&CGradation::m_borderColor>,
                 &PutAttributeOnChange<&CGradation::m_borderColor, kPendingFill>>,
    DeziProperty<u"CenterColor", Arg(kDeziLong).InRange(-1, 0xFFFFFF),
                 &GetAttributeField<&CGradation::m_centerColor>,
                 &PutAttributeOnChange<&CGradation::m_centerColor, kPendingFill>>,
    DeziProperty<u"CenterX", Arg(kDeziShort).InRange(-1, 100),
                 &GetAttributeField<&CGradation::m_centerX>,
                 &PutAttributeOnChange<&CGradation::m_centerX, kPendingFill>>,
    DeziProperty<u"CenterY", Arg(kDeziShort).InRange(-1, 100),
                 &GetAttributeField<&CGradation::m_centerY>,
                 &PutAttributeOnChange<&CGradation::m_centerY, kPendingFill>>,
    DeziProperty<u"GradationType", Arg(kDeziShort).InRange(-1, 5),
                 &GetAttributeField<&CGradation::m_gradationType>,
                 &PutAttributeOnChange<&CGradation::m_gradationType, kPendingFill>>,
    DeziProperty<u"SlantAngle", Arg(kDeziShort).InRange(-1, 359),
                 &GetAttributeField<&CGradation::m_slantAngle>,
                 &PutAttributeOnChange<&CGradation::m_slantAngle, kPendingFill>>,
    DeziProperty<u"TransitionColors", Arg(kDeziObject), &CGradation::GetTransitionColors, nullptr,
                 OptionalArg(kDeziAny)>>;

}  // namespace

BEGIN_INTERFACE_MAP(CGradation, CCmdTarget)
INTERFACE_PART(CGradation, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CGradation::CGradation()
    : m_xScript(this, &GradationTables::descriptor),
      transitionColors_(CreateBoundObject<CTransitionColors>()) {
  // The collection reaches the list through this pointer, so it is set as soon as both objects
  // exist and cleared again in the destructor.
  transitionColors_->m_pGradation = this;
}

// A macro may still hold the collection: it shows no list once the
// gradation is gone.
CGradation::~CGradation() { transitionColors_->m_pGradation = nullptr; }

void CGradation::GetTransitionColors(ArgFrame* frame, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  // One property serves two uses: the optional argument picks a single item, and without it the
  // macro gets the whole collection.
  ReturnCollectionOrItem(transitionColors_.get(), frame, result);
}

// Passes the document on to the collection, which has its own pointer; setting m_pDocument
// directly would leave the collection bound to the former document.
void CGradation::SetDocument(IAttributeDocument* document) {
  m_pDocument = document;
  transitionColors_->m_pDocument = document;
}

// The document and the owner are not copied: the target stays where it belongs and takes over just
// the look. Copying from itself is a no-op.
void CGradation::CopyFrom(const CGradation* other) {
  if (!other || other == this) return;
  m_borderColor = other->m_borderColor;
  m_centerColor = other->m_centerColor;
  m_centerX = other->m_centerX;
  m_centerY = other->m_centerY;
  m_gradationType = other->m_gradationType;
  m_slantAngle = other->m_slantAngle;
  transitionColors_->CopyListFrom(other->TransitionColors());
}

void CGradation::AssignSetValues(const CGradation& other) {
  GradationTakeSetColour(m_borderColor, other.m_borderColor);
  GradationTakeSetColour(m_centerColor, other.m_centerColor);
  GradationTakeSet(m_centerX, other.m_centerX);
  GradationTakeSet(m_centerY, other.m_centerY);
  GradationTakeSet(m_gradationType, other.m_gradationType);
  GradationTakeSet(m_slantAngle, other.m_slantAngle);
  // The list has no mark for not set, so it is copied without a test, even when all six values of
  // other are -1.
  transitionColors_->CopyListFrom(other.TransitionColors());
}

bool CGradation::ShapeEquals(const CGradation& other) const {
  return m_centerX == other.m_centerX && m_centerY == other.m_centerY &&
         m_gradationType == other.m_gradationType && m_slantAngle == other.m_slantAngle;
}

bool CGradation::ColoursEqual(const CGradation& other) const {
  return m_borderColor == other.m_borderColor && m_centerColor == other.m_centerColor &&
         m_colorList == other.m_colorList;
}

// A group is kept or given up as a whole. If two gradations differ only in centerX, 0 against 50,
// all four shape values become -1, the colours and the list stay, and the result is true. A group
// once given up differs from any later gradation that has it set, so it stays at -1 over a series
// of merges.
bool CGradation::MergeWith(const CGradation& other) {
  const bool sameShape = ShapeEquals(other);
  const bool sameColours = ColoursEqual(other);
  if (!sameShape) m_centerX = m_centerY = m_gradationType = m_slantAngle = kNotSet;
  if (!sameColours) {
    m_borderColor = m_centerColor = kNotSetColor;
    m_colorList.clear();
  }
  return sameShape || sameColours;
}

// Strict comparison: -1 equals only -1 here, whereas Matches takes it as a wildcard in the
// criteria.
bool CGradation::Equals(const CGradation& other) const {
  return ShapeEquals(other) && ColoursEqual(other);
}

bool CGradation::Matches(const CGradation& criteria) const {
  auto fits = [](int64_t mine, int64_t wanted) { return wanted < 0 || mine == wanted; };
  // Colours need their own test: widened to int64_t, the unsigned 0xFFFFFFFF is 4294967295 and not
  // negative, so fits would take the mark for a real colour.
  auto colourFits = [](uint32_t mine, uint32_t wanted) {
    return wanted == kNotSetColor || mine == wanted;
  };
  if (!colourFits(m_borderColor, criteria.m_borderColor) ||
      !colourFits(m_centerColor, criteria.m_centerColor) || !fits(m_centerX, criteria.m_centerX) ||
      !fits(m_centerY, criteria.m_centerY) || !fits(m_gradationType, criteria.m_gradationType) ||
      !fits(m_slantAngle, criteria.m_slantAngle)) {
    return false;
  }
  // A colour of this gradation that is not set gets this far only if its criterion is not set
  // either, as the mark equals no real colour. The lists are then left out of the comparison.
  if (m_borderColor == kNotSetColor || m_centerColor == kNotSetColor) return true;
  return m_colorList == criteria.m_colorList;
}

CGradation* CreateGradationObject(IAttributeDocument* document) {
  CGradation* gradation = shared::CreateBoundObject<CGradation>();
  // Goes through SetDocument so that the collection is bound too. The owner stays null until the
  // holder sets it.
  gradation->SetDocument(document);
  return gradation;
}
