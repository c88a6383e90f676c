#include "AsLines.h"

#include "shared/Binding.h"
#include "shared/DeziClass.h"

IMPLEMENT_DYNCREATE(CAsLines, CCmdTarget)

using AsLinesTables = shared::DeziObjectClass<IID_IAsLines>;

BEGIN_INTERFACE_MAP(CAsLines, CCmdTarget)
INTERFACE_PART(CAsLines, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CAsLines::CAsLines() : m_xScript(this, &AsLinesTables::descriptor) {}
CAsLines::~CAsLines() = default;

CAsLines* CreateAsLinesObject(CDravDoc* document) {
  CAsLines* object = shared::CreateBoundObject<CAsLines>();
  object->m_pDocument = document;
  return object;
}
