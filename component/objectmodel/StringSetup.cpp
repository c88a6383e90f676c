/*
 * Builds the string setup object, whose table of by-name members holds no entries so far, and ties
 * each new object to the document it is created for.
 */
#include "StringSetup.h"

#include "shared/Binding.h"
#include "shared/DeziClass.h"

IMPLEMENT_DYNCREATE(CStringSetup, CCmdTarget)

using StringSetupTables = shared::DeziObjectClass<IID_IStringSetup>;

BEGIN_INTERFACE_MAP(CStringSetup, CCmdTarget)
INTERFACE_PART(CStringSetup, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CStringSetup::CStringSetup() : m_xScript(this, &StringSetupTables::descriptor) {}
CStringSetup::~CStringSetup() = default;

CStringSetup* CreateStringSetupObject(CDravDoc* document) {
  CStringSetup* object = shared::CreateBoundObject<CStringSetup>();
  object->m_pDocument = document;
  return object;
}
