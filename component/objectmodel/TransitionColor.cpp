/*
 * Serves one entry of a gradation's color list to macros. Reads are answered from the object's own
 * color and position, while a put updates that field and then the list entry at the stored place.
 * The object holds a reference on the gradation, which keeps the list alive but does not fix the
 * entry's place in it, so the entry is looked up again on each put.
 */
#include "TransitionColor.h"

#include "AttributeMembers.h"
#include "Gradation.h"
#include "shared/DeziClass.h"

namespace {

using namespace shared;

using TransitionColorTables = DeziObjectClass<
    IID_ITransitionColor,
    DeziProperty<u"Application", Arg(kDeziObject), &GetBoundApplication<CTransitionColor>>,
    DeziProperty<u"Parent", Arg(kDeziObject), &CTransitionColor::GetParent>,
    DeziProperty<u"Color", Arg(kDeziLong).InRange(0, 0xFFFFFF),
                 &GetAttributeField<&CTransitionColor::m_color>, &CTransitionColor::SetColor>,
    DeziProperty<u"Position", Arg(kDeziShort).InRange(1, 99),
                 &GetAttributeField<&CTransitionColor::m_position>,
                 &CTransitionColor::SetPosition>>;

}  // namespace

IMPLEMENT_DYNCREATE(CTransitionColor, CCmdTarget)
BEGIN_INTERFACE_MAP(CTransitionColor, CCmdTarget)
INTERFACE_PART(CTransitionColor, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CTransitionColor::CTransitionColor() : m_xScript(this, &TransitionColorTables::descriptor) {}

CTransitionColor::~CTransitionColor() {
  if (m_pGradation) m_pGradation->ExternalRelease();
}

void CTransitionColor::Bind(CDravDoc* document, CGradation* gradation, int16_t place) {
  m_pDocument = document;
  // Adding the new reference before releasing the old one keeps the gradation alive when the same
  // one is bound again.
  if (gradation) gradation->ExternalAddRef();
  if (m_pGradation) m_pGradation->ExternalRelease();
  m_pGradation = gradation;
  m_index = place;
}

TransitionColorEntry* CTransitionColor::Entry() {
  // The place counts from 0 and is tested against the list's present size, so it gives null once
  // deletions have left it past the end. Use the pointer at once, since adding or erasing entries
  // can invalidate it.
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
  if (!entry) AttributeDocumentOf(m_pDocument).ThrowInvalidPropertyValue();
  entry->color = m_color;
}

void CTransitionColor::SetPosition(ArgFrame* frame, ScriptValue*) {
  DeziHandlerPrologue(m_pDocument);
  m_position = frame->GetShortArg(0);
  TransitionColorEntry* entry = Entry();
  if (!entry) AttributeDocumentOf(m_pDocument).ThrowInvalidPropertyValue();
  // The entry changes where it stands; the list is not reordered by position.
  entry->position = m_position;
}
