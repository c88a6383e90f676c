#include "Pages.h"

#include "shared/Binding.h"

IMPLEMENT_DYNCREATE(CPages, CCmdTarget)

CPages::CPages() = default;
CPages::~CPages() = default;

CPages* CreatePagesObject(CDravDoc* document) {
  CPages* object = shared::CreateBoundObject<CPages>();
  object->m_pDocument = document;
  return object;
}
