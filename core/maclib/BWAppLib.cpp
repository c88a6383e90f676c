#include "BWAppLib.h"

#include <new>

#include "../app/CoreIds.h"
#include "zidu/OleFactory.h"

IMPLEMENT_DYNCREATE(CBWAppLib, CCmdTarget)

CBWAppLib::CBWAppLib() { AfxOleLockApp(); }
CBWAppLib::~CBWAppLib() { AfxOleUnlockApp(); }

namespace {
COleObjectFactory appLibFactory(CLSID_BWAppLib, RUNTIME_CLASS(CBWAppLib), FALSE, kBWAppLibProgId);
}
