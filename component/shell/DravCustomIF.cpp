#include "DravCustomIF.h"

#include <new>

#include "ComponentIds.h"
#include "zidu/OleFactory.h"

IMPLEMENT_DYNCREATE(CDravCustomIF, CCmdTarget)

CDravCustomIF::CDravCustomIF() { AfxOleLockApp(); }
CDravCustomIF::~CDravCustomIF() { AfxOleUnlockApp(); }

namespace {
COleObjectFactory customIFFactory(CLSID_DravCustomIF, RUNTIME_CLASS(CDravCustomIF), FALSE,
                          kDravCustomIFProgId);
}
