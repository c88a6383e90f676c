#include "DravDoc.h"

#include <new>

#include "ComponentIds.h"
#include "resources/resource.h"
#include "zidu/OleFactory.h"

IMPLEMENT_DYNCREATE(CDravDoc, CCmdTarget)

CDravDoc::CDravDoc() { AfxOleLockApp(); }
CDravDoc::~CDravDoc() { AfxOleUnlockApp(); }

namespace {

// Registers the document control as an ActiveX control with its type library.
class CDravDocFactory : public COleObjectFactory {
 public:
  CDravDocFactory()
      : COleObjectFactory(CLSID_DravDoc, RUNTIME_CLASS(CDravDoc), FALSE, kDravDocProgId) {}

  BOOL UpdateRegistry(BOOL bRegister) override {
    if (!bRegister) return AfxOleUnregisterClass(m_clsid, m_strProgID);
    return AfxOleRegisterControlClass(AfxGetInstanceHandle(), m_clsid, m_strProgID,
                                      IDS_DRAV_TYPENAME, IDB_DRAV_TOOLBOX, 0, kDravDocMiscStatus,
                                      kDravTypeLibId, kDravTypeLibMajor, kDravTypeLibMinor);
  }
};

CDravDocFactory docFactory;

}  // namespace
