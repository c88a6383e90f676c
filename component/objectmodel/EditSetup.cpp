#include "EditSetup.h"

#include "shared/Binding.h"

IMPLEMENT_DYNCREATE(CEditSetup, CCmdTarget)

CEditSetup::CEditSetup() = default;
CEditSetup::~CEditSetup() = default;

CEditSetup* CreateEditSetupObject(CDravDoc* document) {
  CEditSetup* object = shared::CreateBoundObject<CEditSetup>();
  object->m_pDocument = document;
  return object;
}
