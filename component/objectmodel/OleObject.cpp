#include "OleObject.h"

#include "shared/Binding.h"
#include "shared/DeziClass.h"

IMPLEMENT_DYNCREATE(COLEObject, CCmdTarget)

using OLEObjectTables = shared::DeziObjectClass<IID_IOLEObject>;

BEGIN_INTERFACE_MAP(COLEObject, CCmdTarget)
INTERFACE_PART(COLEObject, IID_IScriptObject, Script)
END_INTERFACE_MAP()

COLEObject::COLEObject() : m_xScript(this, &OLEObjectTables::descriptor) {}
COLEObject::~COLEObject() = default;

COLEObject* CreateOLEObjectObject(CDravDoc* document, CDravView* view, COleUtlItem* item,
                                  COLEObjects* parent) {
  COLEObject* object = shared::CreateBoundObject<COLEObject>();
  object->m_pDocument = document;
  object->m_pView = view;
  object->m_pItem = item;
  object->m_pParent = parent;
  return object;
}
