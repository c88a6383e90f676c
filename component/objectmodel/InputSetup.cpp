#include "InputSetup.h"

#include "shared/Binding.h"

IMPLEMENT_DYNCREATE(CInputSetup, CCmdTarget)

CInputSetup::CInputSetup() = default;
CInputSetup::~CInputSetup() = default;

CInputSetup* CreateInputSetupObject(CDravDoc* document) {
  CInputSetup* setup = shared::CreateBoundObject<CInputSetup>();
  setup->m_pDocument = document;
  return setup;
}
