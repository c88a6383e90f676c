#include "EditSetup.h"

#include "shared/Binding.h"
#include "shared/DeziClass.h"

IMPLEMENT_DYNCREATE(CEditSetup, CCmdTarget)

using EditSetupTables = shared::DeziObjectClass<IID_IEditSetup>;

BEGIN_INTERFACE_MAP(CEditSetup, CCmdTarget)
INTERFACE_PART(CEditSetup, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CEditSetup::CEditSetup() : m_xScript(this, &EditSetupTables::descriptor) {}
CEditSetup::~CEditSetup() = default;

CEditSetup* CreateEditSetupObject(CDravDoc* document) {
  CEditSetup* object = shared::CreateBoundObject<CEditSetup>();
  object->m_pDocument = document;
  return object;
}
