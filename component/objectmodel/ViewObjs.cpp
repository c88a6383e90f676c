#include "ViewObjs.h"

#include "shared/Binding.h"
#include "shared/DeziClass.h"

IMPLEMENT_DYNCREATE(CViewObjs, CCmdTarget)

using ViewObjsTables = shared::DeziObjectClass<IID_IViewObjs>;

BEGIN_INTERFACE_MAP(CViewObjs, CCmdTarget)
INTERFACE_PART(CViewObjs, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CViewObjs::CViewObjs() : m_xScript(this, &ViewObjsTables::descriptor) {}
CViewObjs::~CViewObjs() = default;

CViewObjs* CreateViewObjsObject(CDravDoc* document) {
  CViewObjs* object = shared::CreateBoundObject<CViewObjs>();
  object->m_pDocument = document;
  return object;
}
