#include "DravCom.h"

#include <new>

#include "CoreIds.h"
#include "zidu/OleFactory.h"

IMPLEMENT_DYNCREATE(CDravCom, CCmdTarget)

CDravCom::CDravCom() { AfxOleLockApp(); }
CDravCom::~CDravCom() { AfxOleUnlockApp(); }

namespace {
COleObjectFactory dravComFactory(CLSID_DravCom, RUNTIME_CLASS(CDravCom), FALSE, kDravComProgId);
}
