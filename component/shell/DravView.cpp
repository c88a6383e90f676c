#include "DravView.h"

#include <new>

#include "ComponentIds.h"
#include "DravDoc.h"
#include "zidu/OleFactory.h"

IMPLEMENT_DYNCREATE(CDravView, COleUtlView)

CDravView::CDravView() { AfxOleLockApp(); }
CDravView::~CDravView() { AfxOleUnlockApp(); }

void CDravView::ProhibitOperation(uint32_t code) {
  if (IsOperationCode(code)) prohibited_.set(code - kFirstOperationCode);
}

void CDravView::AllowOperation(uint32_t code) {
  if (IsOperationCode(code)) prohibited_.reset(code - kFirstOperationCode);
}

bool CDravView::IsCommandProhibited(uint32_t code) const {
  return IsOperationCode(code) && prohibited_.test(code - kFirstOperationCode);
}

BOOL CDravView::CreateViewWindow(HWND parent, const RECT& rect) {
  if (!COleUtlView::CreateViewWindow(parent, rect)) return FALSE;
  if (auto* document = dynamic_cast<CDravDoc*>(GetDocument())) {
    document->TakeQueuedCodes([this](uint32_t code) { ProhibitOperation(code); });
  }
  return TRUE;
}

namespace {
COleObjectFactory viewFactory(CLSID_DravView, RUNTIME_CLASS(CDravView), FALSE, kDravViewProgId);
}
