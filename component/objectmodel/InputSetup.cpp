/*
 * Builds the input setup object with its by-name table, tells whether the running special-figure
 * mode still fits the wanted kind, and makes new setups already tied to their document.
 */
#include "InputSetup.h"

#include "shared/Binding.h"
#include "shared/DeziClass.h"

IMPLEMENT_DYNCREATE(CInputSetup, CCmdTarget)

using InputSetupTables = shared::DeziObjectClass<IID_IInputSetup>;

BEGIN_INTERFACE_MAP(CInputSetup, CCmdTarget)
INTERFACE_PART(CInputSetup, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CInputSetup::CInputSetup() : m_xScript(this, &InputSetupTables::descriptor) {}
CInputSetup::~CInputSetup() = default;

int CInputSetup::IsSpecialFigureModeCurrent() {
  if (m_specialFigureKind == m_specialFigureKindBuilt) return 1;
  // The kind is recorded before 0 is returned, so asking twice with the same kind answers 0 and
  // then 1.
  m_specialFigureKindBuilt = m_specialFigureKind;
  return 0;
}

CInputSetup* CreateInputSetupObject(CDravDoc* document) {
  CInputSetup* setup = shared::CreateBoundObject<CInputSetup>();
  setup->m_pDocument = document;
  return setup;
}
