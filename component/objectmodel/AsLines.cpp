#include "AsLines.h"

#include "shared/Binding.h"

IMPLEMENT_DYNCREATE(CAsLines, CCmdTarget)

CAsLines::CAsLines() = default;
CAsLines::~CAsLines() = default;

CAsLines* CreateAsLinesObject(CDravDoc* document) {
  CAsLines* object = shared::CreateBoundObject<CAsLines>();
  object->m_pDocument = document;
  return object;
}
