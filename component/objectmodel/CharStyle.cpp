#include "CharStyle.h"

#include "shared/Binding.h"

IMPLEMENT_DYNCREATE(CCharStyle, CCmdTarget)

CCharStyle::CCharStyle() = default;
CCharStyle::~CCharStyle() = default;

CCharStyle* CreateCharStyleObject(CDravDoc* document) {
  CCharStyle* object = shared::CreateBoundObject<CCharStyle>();
  object->m_pDocument = document;
  return object;
}
