/*
 * Makes coordinate unit objects in two steps, default construction and then the document pointer,
 * because CreateBoundObject is called here without arguments. Until the second step m_pDocument
 * holds its null default.
 */
#include "CoordinateUnit.h"

#include "shared/Binding.h"
#include "shared/DeziClass.h"

IMPLEMENT_DYNCREATE(CCoordinateUnit, CCmdTarget)

using CoordinateUnitTables = shared::DeziObjectClass<IID_ICoordinateUnit>;

BEGIN_INTERFACE_MAP(CCoordinateUnit, CCmdTarget)
INTERFACE_PART(CCoordinateUnit, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CCoordinateUnit::CCoordinateUnit() : m_xScript(this, &CoordinateUnitTables::descriptor) {}
CCoordinateUnit::~CCoordinateUnit() = default;

CCoordinateUnit* CreateCoordinateUnitObject(CDravDoc* document) {
  CCoordinateUnit* object = shared::CreateBoundObject<CCoordinateUnit>();
  object->m_pDocument = document;
  return object;
}
