/*
 * Creates dot appearance objects whose colour, style and size start at the class defaults. Only
 * the document pointer is set here, after construction, and requests for IID_IScriptObject are
 * routed to m_xScript.
 */
#include "DotAppearance.h"

#include "shared/Binding.h"
#include "shared/DeziClass.h"

IMPLEMENT_DYNCREATE(CDotAppearance, CCmdTarget)

using DotAppearanceTables = shared::DeziObjectClass<IID_IDotAppearance>;

BEGIN_INTERFACE_MAP(CDotAppearance, CCmdTarget)
INTERFACE_PART(CDotAppearance, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CDotAppearance::CDotAppearance() : m_xScript(this, &DotAppearanceTables::descriptor) {}
CDotAppearance::~CDotAppearance() = default;

CDotAppearance* CreateDotAppearanceObject(CDravDoc* document) {
  CDotAppearance* object = shared::CreateBoundObject<CDotAppearance>();
  object->m_pDocument = document;
  return object;
}
