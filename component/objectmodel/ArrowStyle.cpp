/*
 * Builds the arrow style macro object and routes its IID_IScriptObject interface to m_xScript,
 * which is set up with the descriptor for IID_IArrowStyle; the document pointer is filled in only
 * after construction.
 */
#include "ArrowStyle.h"

#include "shared/Binding.h"
#include "shared/DeziClass.h"

IMPLEMENT_DYNCREATE(CArrowStyle, CCmdTarget)

using ArrowStyleTables = shared::DeziObjectClass<IID_IArrowStyle>;

BEGIN_INTERFACE_MAP(CArrowStyle, CCmdTarget)
INTERFACE_PART(CArrowStyle, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CArrowStyle::CArrowStyle() : m_xScript(this, &ArrowStyleTables::descriptor) {}
CArrowStyle::~CArrowStyle() = default;

CArrowStyle* CreateArrowStyleObject(CDravDoc* document) {
  CArrowStyle* object = shared::CreateBoundObject<CArrowStyle>();
  object->m_pDocument = document;
  return object;
}
