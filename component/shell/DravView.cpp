#include "DravView.h"

#include <new>

#include "ComponentIds.h"
#include "zidu/OleFactory.h"

IMPLEMENT_DYNCREATE(CDravView, COleUtlView)

CDravView::CDravView() { AfxOleLockApp(); }
CDravView::~CDravView() { AfxOleUnlockApp(); }

namespace {
COleObjectFactory viewFactory(CLSID_DravView, RUNTIME_CLASS(CDravView), FALSE, kDravViewProgId);
}
