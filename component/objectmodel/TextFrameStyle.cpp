#include "TextFrameStyle.h"

#include "shared/Binding.h"

IMPLEMENT_DYNCREATE(CTextFrameStyle, CCmdTarget)

CTextFrameStyle::CTextFrameStyle() = default;
CTextFrameStyle::~CTextFrameStyle() = default;

CTextFrameStyle* CreateTextFrameStyleObject(CDravDoc* document) {
  CTextFrameStyle* object = shared::CreateBoundObject<CTextFrameStyle>();
  object->m_pDocument = document;
  return object;
}
