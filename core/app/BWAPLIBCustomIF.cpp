#include "BWAPLIBCustomIF.h"

#include <new>

#include "CoreIds.h"
#include "zidu/OleFactory.h"

IMPLEMENT_DYNCREATE(CBWAPLIBCustomIF, CCmdTarget)

CBWAPLIBCustomIF::CBWAPLIBCustomIF() { AfxOleLockApp(); }
CBWAPLIBCustomIF::~CBWAPLIBCustomIF() { AfxOleUnlockApp(); }

namespace {
COleObjectFactory libraryInterfaceFactory(CLSID_BWAPLIBCustomIF, RUNTIME_CLASS(CBWAPLIBCustomIF),
                                          FALSE, kBWAPLIBCustomIFProgId);
}
