#include "OleObjects.h"

#include "shared/Binding.h"

IMPLEMENT_DYNCREATE(COLEObjects, CCmdTarget)

COLEObjects::COLEObjects() = default;
COLEObjects::~COLEObjects() = default;

COLEObjects* CreateOLEObjectsObject(CDravDoc* document) {
  COLEObjects* object = shared::CreateBoundObject<COLEObjects>();
  object->m_pDocument = document;
  return object;
}
