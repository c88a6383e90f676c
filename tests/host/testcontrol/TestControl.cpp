// A control library for the container tests: one control class derived
// from the OLE-control document base, with a view that fires events from
// mouse input, served through its own class factory and type library.
#include "TestControlProbe.h"
#include "bwoleutl/OleUtlDoc.h"
#include "bwoleutl/OleUtlView.h"
#include "com/TypeLib.h"
#include "zidu/OleControlModule.h"
#include "zidu/OleFactory.h"

#define BW_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The one instance for the loaded library: the control and its view write to it, and
// BwTestControlProbe() hands out its address. Nothing here resets it, so counts and mouse messages
// add up over all controls of a test process.
TestControlProbe probe;

constexpr const char16_t* kClickedParams[] = {u"X", u"Y"};
constexpr const char16_t* kBeforeChangeParams[] = {u"Kind", u"Cancel"};
constexpr com::MemberDescription kEventMembers[] = {
    {kEventClicked, INVOKE_FUNC, u"Clicked", kClickedParams},
    {kEventBeforeChange, INVOKE_FUNC, u"BeforeChange", kBeforeChangeParams},
};
constexpr com::ImplTypeDescription kControlImpl[] = {
    {kTestControlEventsIid, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE},
};
constexpr com::TypeDescription kTypes[] = {
    {kTestControlEventsIid, TKIND_DISPATCH, u"ITestControlEvents", nullptr, 0, kEventMembers, {}},
    {kTestControlClsid,
     TKIND_COCLASS,
     u"TestControl",
     nullptr,
     TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL,
     {},
     kControlImpl},
};
constexpr com::TypeLibDescription kTypeLib{
    kTestControlTypeLibId, 1, 0, 0, LIBFLAG_FCONTROL, u"TestControlLib", nullptr, nullptr, kTypes};
const com::ModuleTypeLib typeLib(kTypeLib);

class CTestControl;

class CTestView : public COleUtlView {
 protected:
  // Returning 0 lets the window creation go on; -1 would destroy the window again.
  int OnCreate(CREATESTRUCTW* cs) {
    probe.viewWindow = m_hWnd;
    probe.viewParent = cs->hwndParent;
    return 0;
  }
  void OnPaint() {
    // CPaintDC must be made even if nothing were drawn: it validates the update region, without
    // which WM_PAINT would keep coming.
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, GetDocumentColor());
    ++probe.paints;
  }
  void OnMouseMove(UINT, CPoint) { probe.mouseMessages.push_back(WM_MOUSEMOVE); }
  // Defined below CTestControl, because its static_cast needs the complete class.
  void OnLButtonDown(UINT, CPoint point);
  COLORREF GetDocumentColor();
  DECLARE_MESSAGE_MAP()
};

class CTestControl : public COleUtlDoc {
  DECLARE_DYNCREATE(CTestControl)

 public:
  CTestControl() { ++probe.constructed; }
  ~CTestControl() override { ++probe.destroyed; }

  // Fires both events in turn. FireEvent takes its arguments by the VTS_ list, so the casts to
  // LONG must match VTS_I4. The second event passes the address of cancel; it starts as
  // VARIANT_FALSE, so a container that leaves it alone is recorded as not cancelling.
  void Clicked(CPoint point) {
    FireEvent(kEventClicked, VTS_I4 VTS_I4, static_cast<LONG>(point.x), static_cast<LONG>(point.y));
    VARIANT_BOOL cancel = VARIANT_FALSE;
    FireEvent(kEventBeforeChange, VTS_I2 VTS_PBOOL, 7, &cancel);
    probe.cancelAnswer = cancel != VARIANT_FALSE;
  }

 protected:
  void OnSetClientSite() override {
    probe.siteBeforeActivation =
        GetClientSite() && GetViewCount() == 0 && GetOleState() == kOleStateLoaded;
    probe.customAmbient8 = ReadCustomLong(kBwAmbientHostedByApplication, &probe.customAmbient8Read);
    bool ignored = false;
    probe.customAmbientTest = ReadCustomLong(kTestCustomAmbient, &ignored);
    probe.userMode = AmbientUserMode();
  }
  COleUtlView* CreateEditView() override {
    probe.viewCreatedWithSite = GetClientSite() != nullptr;
    auto* view = new CTestView;
    view->AttachToDocument(this);
    return view;
  }
  void OnContainerNotify(LONG kind) override {
    // Recorded before the throw, so a test that sends a negative kind to make the notification
    // fail still finds that kind in the probe.
    probe.lastNotify = kind;
    if (kind < 0) AfxThrowMemoryException();
  }
  const CLSID& GetClassID() const override { return kTestControlClsid; }
  const IID& GetEventIID() const override { return kTestControlEventsIid; }
  const GUID& GetTypeLibID() const override { return kTestControlTypeLibId; }

 private:
  // Gives -1 both when the container doesn't answer and when its value can't be converted to
  // VT_I4; answered tells the two apart. With an answer of the string "12" the result is 12.
  LONG ReadCustomLong(DISPID id, bool* answered) {
    VARIANT v;
    *answered = GetCustomAmbient(id, &v);
    VARIANT n;
    VariantInit(&n);
    LONG value = -1;
    if (*answered && SUCCEEDED(VariantChangeType(&n, &v, 0, VT_I4))) value = n.lVal;
    VariantClear(&v);
    return value;
  }
};

IMPLEMENT_DYNCREATE(CTestControl, COleUtlDoc)

BEGIN_MESSAGE_MAP(CTestView, COleUtlView)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

void CTestView::OnLButtonDown(UINT, CPoint point) {
  probe.mouseMessages.push_back(WM_LBUTTONDOWN);
  // The cast holds because CreateEditView attaches each view it makes to a CTestControl.
  static_cast<CTestControl*>(GetDocument())->Clicked(point);
}

COLORREF CTestView::GetDocumentColor() { return GetDocument()->AmbientBackColor(); }

class CTestControlModule : public COleControlModule {};
CTestControlModule theModule;

// Stands after theModule because objects of one source file are constructed in order, so the
// module exists when the factory is set up. The factory makes controls through the runtime class,
// which needs the DYNCREATE macros and a default constructor.
COleObjectFactory factory(kTestControlClsid, RUNTIME_CLASS(CTestControl), FALSE,
                          kTestControlProgId);

}  // namespace

BW_EXPORT TestControlProbe* BwTestControlProbe() { return &probe; }

BW_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  // Has to come first: it switches to this library's module state, so that the lookup goes through
  // this library's factories and not the host's.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return AfxDllGetClassObject(clsid, iid, object);
}

BW_EXPORT HRESULT DllCanUnloadNow() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return AfxDllCanUnloadNow();
}

BW_EXPORT HRESULT DllRegisterServer() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return COleObjectFactory::UpdateRegistryAll(TRUE) ? S_OK : SELFREG_E_CLASS;
}
