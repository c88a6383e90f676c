/*
 * Registers the class factory of the application library object, whose single part m_xScript
 * serves three interface identifiers from the native table's descriptor.
 */
#include "BWAppLib.h"

#include <new>

#include "../app/CoreIds.h"
#include "AppLibraryNatives.h"
#include "com/Dispatch.h"
#include "zidu/OleFactory.h"

IMPLEMENT_DYNCREATE(CBWAppLib, CCmdTarget)

BEGIN_INTERFACE_MAP(CBWAppLib, CCmdTarget)
INTERFACE_PART(CBWAppLib, IID_BWAppLibrary, Script)
INTERFACE_PART(CBWAppLib, IID_IDispatch, Script)
INTERFACE_PART(CBWAppLib, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CBWAppLib::CBWAppLib() : m_xScript(this, &core::AppLibraryDescriptor()) { AfxOleLockApp(); }
// Pairs with the constructor's lock, which keeps the application counted as in use.
CBWAppLib::~CBWAppLib() { AfxOleUnlockApp(); }

namespace {
COleObjectFactory appLibFactory(CLSID_BWAppLib, RUNTIME_CLASS(CBWAppLib), FALSE, kBWAppLibProgId);
}
