#include "OleObjects.h"

#include "shared/Binding.h"
#include "shared/DeziClass.h"

IMPLEMENT_DYNCREATE(COLEObjects, CCmdTarget)

using OLEObjectsTables = shared::DeziObjectClass<IID_IOLEObjects>;

BEGIN_INTERFACE_MAP(COLEObjects, CCmdTarget)
INTERFACE_PART(COLEObjects, IID_IScriptObject, Script)
END_INTERFACE_MAP()

COLEObjects::COLEObjects() : m_xScript(this, &OLEObjectsTables::descriptor) {}
COLEObjects::~COLEObjects() = default;

COLEObjects* CreateOLEObjectsObject(CDravDoc* document) {
  COLEObjects* object = shared::CreateBoundObject<COLEObjects>();
  object->m_pDocument = document;
  return object;
}
