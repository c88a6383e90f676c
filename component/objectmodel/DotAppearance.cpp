#include "DotAppearance.h"

#include "shared/Binding.h"

IMPLEMENT_DYNCREATE(CDotAppearance, CCmdTarget)

CDotAppearance::CDotAppearance() = default;
CDotAppearance::~CDotAppearance() = default;

CDotAppearance* CreateDotAppearanceObject(CDravDoc* document) {
  CDotAppearance* object = shared::CreateBoundObject<CDotAppearance>();
  object->m_pDocument = document;
  return object;
}
