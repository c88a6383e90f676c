#include "Pages.h"

#include "shared/Binding.h"
#include "shared/DeziClass.h"

IMPLEMENT_DYNCREATE(CPages, CCmdTarget)

using PagesTables = shared::DeziObjectClass<IID_IPages>;

BEGIN_INTERFACE_MAP(CPages, CCmdTarget)
INTERFACE_PART(CPages, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CPages::CPages() : m_xScript(this, &PagesTables::descriptor) {}
CPages::~CPages() = default;

CPages* CreatePagesObject(CDravDoc* document) {
  CPages* object = shared::CreateBoundObject<CPages>();
  object->m_pDocument = document;
  return object;
}
