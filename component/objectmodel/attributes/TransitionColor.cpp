/*
 * Serves the script members of one intermediate colour element. Every member in the table goes
 * through OnGradationDocument, which refreshes the document pointer before the real handler runs.
 * Reads of Color and Position answer from the element's own copies, while puts also look up the
 * list entry by place and write through to it. Bind must give the element its gradation first,
 * because without one Entry finds nothing and a put ends in the error.
 */
#include "objectmodel/attributes/TransitionColor.h"

#include <functional>

#include "objectmodel/attributes/AttributeMembers.h"
#include "objectmodel/attributes/Gradation.h"
#include "shared/DeziClass.h"

namespace {

using namespace shared;

// An element acts on the document its gradation is bound to at the time of
// the call: a program-wide gradation lets go of a document that closes, and
// an element a macro still holds then answers as unbound instead of
// reaching the closed document.
template <auto Handler>
void OnGradationDocument(CTransitionColor& element, ArgFrame* frame, ScriptValue* result) {
  element.m_pDocument = element.m_pGradation ? element.m_pGradation->m_pDocument : nullptr;
  std::invoke(Handler, element, frame, result);
}

using TransitionColorTables = DeziObjectClass<
    IID_ITransitionColor,
    DeziProperty<u"Application", Arg(kDeziObject),
                 &OnGradationDocument<&GetBoundApplication<CTransitionColor>>>,
    DeziProperty<u"Parent", Arg(kDeziObject), &OnGradationDocument<&CTransitionColor::GetParent>>,
    DeziProperty<u"Color", Arg(kDeziLong).InRange(0, 0xFFFFFF),
                 &OnGradationDocument<&GetAttributeField<&CTransitionColor::m_color>>,
                 &OnGradationDocument<&CTransitionColor::SetColor>>,
    DeziProperty<u"Position", Arg(kDeziShort).InRange(1, 99),
                 &OnGradationDocument<&GetAttributeField<&CTransitionColor::m_position>>,
                 &OnGradationDocument<&CTransitionColor::SetPosition>>>;

}  // namespace

IMPLEMENT_DYNCREATE(CTransitionColor, CCmdTarget)
BEGIN_INTERFACE_MAP(CTransitionColor, CCmdTarget)
INTERFACE_PART(CTransitionColor, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CTransitionColor::CTransitionColor() : m_xScript(this, &TransitionColorTables::descriptor) {}

CTransitionColor::~CTransitionColor() {
  if (m_pGradation) m_pGradation->ExternalRelease();
}

// The new gradation is referenced before the old one is released, so binding again to the same
// gradation can't drop its last reference in between. Null is accepted for gradation and leaves
// the element unbound.
void CTransitionColor::Bind(IAttributeDocument* document, CGradation* gradation, int16_t place) {
  m_pDocument = document;
  if (gradation) gradation->ExternalAddRef();
  if (m_pGradation) m_pGradation->ExternalRelease();
  m_pGradation = gradation;
  m_index = place;
}

// The place is looked up again on each call, since a pointer kept across calls could dangle once
// the list grows or shrinks. The negative test must precede the cast to size_t.
TransitionColorEntry* CTransitionColor::Entry() {
  if (!m_pGradation || m_index < 0) return nullptr;
  TransitionColorList& list = m_pGradation->m_colorList;
  return static_cast<size_t>(m_index) < list.size() ? &list[m_index] : nullptr;
}

void CTransitionColor::GetParent(ArgFrame*, ScriptValue* result) {
  DeziHandlerPrologue(m_pDocument);
  if (m_pGradation) ReturnObject(result, m_pGradation);
}

void CTransitionColor::SetColor(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  m_color = static_cast<uint32_t>(frame->GetLongArg(0));
  TransitionColorEntry* entry = Entry();
  // The line after this relies on the throw not returning, as entry is null here.
  if (!entry) AttributeDocumentOf(m_pDocument).ThrowInvalidPropertyValue();
  entry->color = m_color;
}

// The entry is changed where it stands and the list is not reordered, so the places held by other
// elements stay right.
void CTransitionColor::SetPosition(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  m_position = frame->GetShortArg(0);
  TransitionColorEntry* entry = Entry();
  if (!entry) AttributeDocumentOf(m_pDocument).ThrowInvalidPropertyValue();
  entry->position = m_position;
}
