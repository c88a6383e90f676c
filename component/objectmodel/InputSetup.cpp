#include "InputSetup.h"

#include "shared/Binding.h"

IMPLEMENT_DYNCREATE(CInputSetup, CCmdTarget)

CInputSetup::CInputSetup() = default;
CInputSetup::~CInputSetup() = default;

int CInputSetup::IsSpecialFigureModeCurrent() {
  if (m_specialFigureKind == m_specialFigureKindBuilt) return 1;
  m_specialFigureKindBuilt = m_specialFigureKind;
  return 0;
}

CInputSetup* CreateInputSetupObject(CDravDoc* document) {
  CInputSetup* setup = shared::CreateBoundObject<CInputSetup>();
  setup->m_pDocument = document;
  return setup;
}
