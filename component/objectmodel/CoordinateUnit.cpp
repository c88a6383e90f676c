#include "CoordinateUnit.h"

#include "shared/Binding.h"

IMPLEMENT_DYNCREATE(CCoordinateUnit, CCmdTarget)

CCoordinateUnit::CCoordinateUnit() = default;
CCoordinateUnit::~CCoordinateUnit() = default;

CCoordinateUnit* CreateCoordinateUnitObject(CDravDoc* document) {
  CCoordinateUnit* object = shared::CreateBoundObject<CCoordinateUnit>();
  object->m_pDocument = document;
  return object;
}
