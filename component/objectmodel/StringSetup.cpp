#include "StringSetup.h"

#include "shared/Binding.h"

IMPLEMENT_DYNCREATE(CStringSetup, CCmdTarget)

CStringSetup::CStringSetup() = default;
CStringSetup::~CStringSetup() = default;

CStringSetup* CreateStringSetupObject(CDravDoc* document) {
  CStringSetup* object = shared::CreateBoundObject<CStringSetup>();
  object->m_pDocument = document;
  return object;
}
