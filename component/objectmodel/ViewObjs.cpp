#include "ViewObjs.h"

#include "shared/Binding.h"

IMPLEMENT_DYNCREATE(CViewObjs, CCmdTarget)

CViewObjs::CViewObjs() = default;
CViewObjs::~CViewObjs() = default;

CViewObjs* CreateViewObjsObject(CDravDoc* document) {
  CViewObjs* object = shared::CreateBoundObject<CViewObjs>();
  object->m_pDocument = document;
  return object;
}
