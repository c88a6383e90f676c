#include "ArrowStyle.h"

#include "shared/Binding.h"

IMPLEMENT_DYNCREATE(CArrowStyle, CCmdTarget)

CArrowStyle::CArrowStyle() = default;
CArrowStyle::~CArrowStyle() = default;

CArrowStyle* CreateArrowStyleObject(CDravDoc* document) {
  CArrowStyle* object = shared::CreateBoundObject<CArrowStyle>();
  object->m_pDocument = document;
  return object;
}
