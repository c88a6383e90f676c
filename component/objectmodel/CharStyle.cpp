/*
 * Creates character style objects and routes IID_IScriptObject requests to m_xScript. The document
 * pointer is set after construction, so an object made another way keeps m_pDocument null until
 * someone sets it.
 */
#include "CharStyle.h"

#include "shared/Binding.h"
#include "shared/DeziClass.h"

IMPLEMENT_DYNCREATE(CCharStyle, CCmdTarget)

using CharStyleTables = shared::DeziObjectClass<IID_ICharStyle>;

BEGIN_INTERFACE_MAP(CCharStyle, CCmdTarget)
INTERFACE_PART(CCharStyle, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CCharStyle::CCharStyle() : m_xScript(this, &CharStyleTables::descriptor) {}
CCharStyle::~CCharStyle() = default;

CCharStyle* CreateCharStyleObject(CDravDoc* document) {
  CCharStyle* object = shared::CreateBoundObject<CCharStyle>();
  object->m_pDocument = document;
  return object;
}
