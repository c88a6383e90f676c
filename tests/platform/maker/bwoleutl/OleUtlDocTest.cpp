// The OLE-control document base with an in-process site: activation states
// and view windows, event firing with every parameter type, frozen events,
// ambient reads and conversions, clipboard formats, the automation error.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ProcessStateGuard.h"
#include "bwoleutl/OleUtlDoc.h"
#include "bwoleutl/OleUtlServerItem.h"
#include "bwoleutl/OleUtlSinks.h"
#include "bwoleutl/OleUtlView.h"
#include "com/AutomationErrors.h"
#include "com/Bstr.h"
#include "win/Windows.h"

namespace {

// The tests play the container: they call a small document class through its COM interfaces and
// compare the results with what the fixture's site and sink recorded. The fixture makes the
// document and gets its IOleObject; a test then sets the client site and sends verbs, or connects
// the sink and fires events. The site writes its calls into one log, which the views can share, so
// the order of the steps can be checked. Teardown closes the object, drops the references and
// checks that the site's count is back at its start.
constexpr IID kEventsIid = com::MakeGuid("4C0E7A20-8D51-4F0B-A1C3-2B9E6D7F0101");
constexpr CLSID kDocClsid = com::MakeGuid("4C0E7A21-8D51-4F0B-A1C3-2B9E6D7F0101");
constexpr GUID kLibId = com::MakeGuid("4C0E7A22-8D51-4F0B-A1C3-2B9E6D7F0101");

constexpr com::MemberDescription kEventMembers[] = {{1, INVOKE_FUNC, u"Ping", {}}};
// The default and source flags together mark the interface as the one the class fires events
// through. The lookups by object further down expect to find kEventsIid and the name "Ping" for
// it.
constexpr com::ImplTypeDescription kDocImpl[] = {
    {kEventsIid, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE}};
constexpr com::TypeDescription kDocTypes[] = {
    {kEventsIid, TKIND_DISPATCH, u"IPlainEvents", nullptr, 0, kEventMembers, {}},
    {kDocClsid, TKIND_COCLASS, u"PlainDoc", nullptr, TYPEFLAG_FCANCREATE, {}, kDocImpl},
};
constexpr com::TypeLibDescription kDocLib{kLibId,      1,       0,       0,        0,
                                          u"PlainLib", nullptr, nullptr, kDocTypes};
const com::ModuleTypeLib docLib(kDocLib);

// A view that writes its activation steps into a log (the site's, so that
// their order against the site's calls shows).
class CPlainView : public COleUtlView {
 public:
  std::vector<std::string>* log = nullptr;
  // Without a log the step leaves no trace, so tests that set no viewLog see only the site's own
  // entries.
  void OnActivateView(BOOL activate) override {
    if (log) log->push_back(activate ? "view" : "-view");
  }
};

class CPlainDoc : public COleUtlDoc {
 public:
  int viewsMade = 0;
  // Handed to a view when it is made. It must be set before the first activation, because a later
  // change does not reach a view that already exists.
  std::vector<std::string>* viewLog = nullptr;
  std::u16string title;
  // Opens FireEvent to the tests. The arguments are taken by value, so a string literal arrives as
  // a pointer; their number, order and types must match the VTS string, which is what describes
  // them to FireEvent.
  void Fire(DISPID id, const char* types, auto... args) { FireEvent(id, types, args...); }
  void GetTitleForContainer(CString& out) override { out = CString(title); }

 protected:
  // The view is given its log before it joins the document, so no activation step can come before
  // the log is there.
  COleUtlView* CreateEditView() override {
    ++viewsMade;
    auto* view = new CPlainView;
    view->log = viewLog;
    view->AttachToDocument(this);
    return view;
  }
  const CLSID& GetClassID() const override { return kDocClsid; }
  const IID& GetEventIID() const override { return kEventsIid; }
  const GUID& GetTypeLibID() const override { return kLibId; }
};

// A site with a window, ambient answers and a log of its calls.
class FakeSite : public IOleClientSite, public IOleInPlaceSite, public IDispatch {
 public:
  HWND window = nullptr;
  // 50 wide and 40 high (55 - 5 and 46 - 6). GetWindowContext gives it as both position and clip,
  // so nothing of the view is cut off.
  RECT pos{5, 6, 55, 46};
  std::vector<std::string> log;
  // Searched from the front, so the first entry with the id answers.
  std::vector<std::pair<DISPID, VARIANT>> ambients;
  // The one reference stands for the fixture's own hold. Everything the document takes has to come
  // back to this value, which teardown checks.
  ULONG refs = 1;
  std::function<void()> whenInPlaceActivated;  // runs inside OnInPlaceActivate
  std::function<void()> whenUIActivated;       // runs inside OnUIActivate
  std::function<void()> whenUIDeactivated;     // runs inside OnUIDeactivate

  // The casts matter: each of the three bases has its own part of the object, and a void pointer
  // must point at the part for the interface asked. IUnknown goes through IOleClientSite every
  // time, so the site keeps one COM identity.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = nullptr;
    if (iid == IID_IUnknown || iid == IID_IOleClientSite)
      *object = static_cast<IOleClientSite*>(this);
    else if (iid == IID_IOleInPlaceSite)
      *object = static_cast<IOleInPlaceSite*>(this);
    else if (iid == IID_IDispatch)
      *object = static_cast<IDispatch*>(this);
    else
      return E_NOINTERFACE;
    ++refs;
    return S_OK;
  }
  ULONG AddRef() override { return ++refs; }
  // Reaching zero deletes nothing, since the site is a member of the fixture.
  ULONG Release() override { return --refs; }
  HRESULT SaveObject() override { return S_OK; }
  HRESULT ShowObject() override { return S_OK; }
  HRESULT OnShowWindow(BOOL) override { return S_OK; }
  HRESULT GetWindow(HWND* hwnd) override {
    *hwnd = window;
    return S_OK;
  }
  HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  HRESULT CanInPlaceActivate() override { return S_OK; }
  // The callback runs before the entry is written, so anything it makes the document report would
  // stand in the log ahead of "inplace".
  HRESULT OnInPlaceActivate() override {
    if (whenInPlaceActivated) whenInPlaceActivated();
    return Log("inplace");
  }
  // Here the entry comes first, so steps that the callback sets off follow "ui" in the log.
  HRESULT OnUIActivate() override {
    Log("ui");
    if (whenUIActivated) whenUIActivated();
    return S_OK;
  }
  HRESULT GetWindowContext(RECT* p, RECT* clip) override {
    *p = pos;
    *clip = pos;
    return S_OK;
  }
  // Logged before the callback, as in OnUIActivate: a Close from inside it shows its "-inplace"
  // after "-ui".
  HRESULT OnUIDeactivate(BOOL) override {
    Log("-ui");
    if (whenUIDeactivated) whenUIDeactivated();
    return S_OK;
  }
  HRESULT OnInPlaceDeactivate() override { return Log("-inplace"); }
  HRESULT OnPosRectChange(LPCRECT) override { return S_OK; }
  HRESULT GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  // Answers plain property reads from the ambients list. The flags must be exactly
  // DISPATCH_PROPERTYGET, and the caller gets a copy of the value. An id not in the list fails,
  // which lets the tests see the document's defaults.
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS*, VARIANT* result, EXCEPINFO*,
                 UINT*) override {
    for (auto& [known, value] : ambients) {
      if (known == id && flags == DISPATCH_PROPERTYGET) return VariantCopy(result, &value);
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  HRESULT Log(const char* what) {
    log.push_back(what);
    return S_OK;
  }
};

// Records the events it receives.
class FakeSink : public IDispatch {
 public:
  struct Call {
    DISPID id;
    // In the order the event declares its parameters, not the reversed order of DISPPARAMS.
    std::vector<VARTYPE> types;
    std::u16string text;
    double real = 0;
  };
  std::vector<Call> calls;
  bool fail = false;  // answers with a class-library exception
  // The event interface is a dispatch interface, so the same pointer serves for it. The pointer is
  // not counted, because the fixture owns the sink.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IDispatch && iid != kEventsIid) return E_NOINTERFACE;
    *object = this;
    return S_OK;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*, EXCEPINFO*,
                 UINT*) override {
    // Thrown before anything is recorded, so a failing call leaves no entry in calls.
    if (fail) AfxThrowOleException(E_FAIL);
    Call call{id, {}, {}};
    // DISPPARAMS holds the arguments last first. With seven arguments i runs from 6 down to 0,
    // which gives the declared order. The test compares before it decrements, so the unsigned
    // index does not wrap inside the body, and with no arguments the body is skipped.
    for (UINT i = p->cArgs; i-- > 0;) {
      VARIANT& v = p->rgvarg[i];
      call.types.push_back(v.vt);
      if (v.vt == VT_BSTR) call.text = com::BstrView(v.bstrVal);
      if (v.vt == VT_R8) call.real = v.dblVal;
      // Writes through the caller's pointer, so the firing code sees its own variable change, for
      // example from 41 to 42.
      if (v.vt == (VT_BYREF | VT_I4)) *v.plVal += 1;
      // Frees the caller's old string and puts a new one in its place. The caller still owns
      // exactly one string.
      if (v.vt == (VT_BYREF | VT_BSTR)) SysReAllocString(v.pbstrVal, u"answer");
    }
    calls.push_back(call);
    return S_OK;
  }
};

class OleUtlDocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state_.Reset(BwResetWindows);
    // The parent for the view windows. Tests look at its first child to see whether a view window
    // is left.
    site.window = CreateWindowExW(0, AfxRegisterWndClass(0), u"site", WS_VISIBLE, 0, 0, 300, 200,
                                  nullptr, nullptr, nullptr, nullptr);
    {
      // Made as a module's factory makes it: in the module's own state.
      AFX_MANAGE_STATE(AfxGetStaticModuleState());
      doc = new CPlainDoc;
    }
    // This adds a reference beside the one the document was made with, which is why teardown
    // releases twice.
    ASSERT_EQ(doc->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object)),
              S_OK);
  }
  // A null object means the test has already dropped both references itself, and the document must
  // not be touched again. Otherwise Close comes first, while the references still keep the
  // document alive.
  void TearDown() override {
    if (object) {
      object->Close(OLECLOSE_NOSAVE);
      object->Release();
      doc->InternalRelease();
    }
    EXPECT_EQ(site.refs, 1u);  // the document let its site go
    state_.Release();
  }
  testsupport::ProcessStateGuard state_;
  // Null when the document has no view. The handle has to be read anew after a deactivation, since
  // the next activation makes another window.
  HWND FirstViewWindow() {
    POSITION p = doc->GetFirstViewPosition();
    return p ? doc->GetNextView(p)->m_hWnd : nullptr;
  }
  // The cookie is dropped, so the sink stays connected until the document goes. A failed ASSERT
  // leaves only this helper; the calling test carries on.
  void Connect() {
    IConnectionPointContainer* points = nullptr;
    ASSERT_EQ(doc->ExternalQueryInterface(&IID_IConnectionPointContainer,
                                          reinterpret_cast<void**>(&points)),
              S_OK);
    IConnectionPoint* point = nullptr;
    ASSERT_EQ(points->FindConnectionPoint(kEventsIid, &point), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
    point->Release();
    points->Release();
  }

  FakeSite site;
  FakeSink sink;  // outlives the document, which holds it while advised
  CPlainDoc* doc = nullptr;
  IOleObject* object = nullptr;
};

TEST_F(OleUtlDocTest, VerbsStepThroughTheActivationStates) {
  EXPECT_EQ(doc->GetOleState(), COleUtlDoc::kOleStateNone);
  EXPECT_EQ(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, nullptr, nullptr),
            E_UNEXPECTED);  // no site yet
  ASSERT_EQ(object->SetClientSite(&site), S_OK);
  EXPECT_EQ(doc->GetOleState(), COleUtlDoc::kOleStateLoaded);
  ASSERT_EQ(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &site, 0, site.window, nullptr),
            S_OK);
  EXPECT_EQ(doc->GetOleState(), COleUtlDoc::kOleStateInPlaceActive);
  HWND view = FirstViewWindow();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(GetParent(view), site.window);
  ASSERT_EQ(object->DoVerb(OLEIVERB_UIACTIVATE, nullptr, &site, 0, site.window, nullptr), S_OK);
  EXPECT_EQ(doc->GetOleState(), COleUtlDoc::kOleStateUIActive);
  // Hiding from the UI-active state takes both steps down, so "-ui" and "-inplace" are logged. The
  // window is destroyed, but the view object and the site stay.
  ASSERT_EQ(object->DoVerb(OLEIVERB_HIDE, nullptr, &site, 0, site.window, nullptr), S_OK);
  EXPECT_EQ(doc->GetOleState(), COleUtlDoc::kOleStateLoaded);
  EXPECT_FALSE(IsWindow(view));
  // Activating again reuses the view and makes it a new window.
  ASSERT_EQ(object->DoVerb(OLEIVERB_SHOW, nullptr, &site, 0, site.window, nullptr), S_OK);
  EXPECT_EQ(doc->viewsMade, 1);
  EXPECT_TRUE(IsWindow(FirstViewWindow()));
  // The first two entries come from the two verbs, the next two from hiding. The last two come
  // from the single show verb, which climbs both steps at once.
  EXPECT_EQ(site.log,
            (std::vector<std::string>{"inplace", "ui", "-ui", "-inplace", "inplace", "ui"}));
  // OLEOBJ_S_INVALIDVERB is a success code, so it has to be compared by value; a check with FAILED
  // would not notice it.
  EXPECT_EQ(object->DoVerb(7, nullptr, &site, 0, site.window, nullptr), OLEOBJ_S_INVALIDVERB);
}

// Both of the fixture's references go while DoVerb is still running, so the document must hold
// itself until the verb returns. The verb must also stop there: the log has no "ui" entry.
TEST_F(OleUtlDocTest, AContainerThatLetsTheObjectGoDuringActivationEndsTheVerb) {
  ASSERT_EQ(object->SetClientSite(&site), S_OK);
  // The container closes the object and drops every reference it has.
  site.whenInPlaceActivated = [this] {
    object->Close(OLECLOSE_NOSAVE);
    object->Release();
    // Also tells teardown that nothing is left to close or release.
    object = nullptr;
    doc->InternalRelease();
  };
  // The callback sets the member to null in the middle of the call, so the call goes through a
  // copy.
  IOleObject* verbObject = object;
  EXPECT_EQ(verbObject->DoVerb(OLEIVERB_UIACTIVATE, nullptr, &site, 0, site.window, nullptr),
            E_UNEXPECTED);
  EXPECT_EQ(site.log, (std::vector<std::string>{"inplace"}));
  EXPECT_EQ(site.refs, 1u);
  // No child window means that the activation did not go on to leave a view behind.
  EXPECT_EQ(GetWindow(site.window, GW_CHILD), nullptr);
}

// Close runs between the two steps of hiding. Both would end the in-place state, yet "-inplace"
// may appear only once. The final state is None and not Loaded, because Close also lets the site
// go.
TEST_F(OleUtlDocTest, AContainerThatClosesTheObjectWhenItLosesTheUIEndsTheDeactivation) {
  ASSERT_EQ(object->SetClientSite(&site), S_OK);
  ASSERT_EQ(object->DoVerb(OLEIVERB_UIACTIVATE, nullptr, &site, 0, site.window, nullptr), S_OK);
  site.whenUIDeactivated = [this] { object->Close(OLECLOSE_NOSAVE); };
  EXPECT_EQ(object->DoVerb(OLEIVERB_HIDE, nullptr, &site, 0, site.window, nullptr), S_OK);
  EXPECT_EQ(doc->GetOleState(), COleUtlDoc::kOleStateNone);
  EXPECT_EQ(site.log, (std::vector<std::string>{"inplace", "ui", "-ui", "-inplace"}));
  EXPECT_EQ(GetWindow(site.window, GW_CHILD), nullptr);
}

// The views take their activation step after the site heard of the UI
// activation and before it hears of its end, once each way.
TEST_F(OleUtlDocTest, ViewsAreActiveWhileTheObjectIsUIActive) {
  doc->viewLog = &site.log;
  ASSERT_EQ(object->SetClientSite(&site), S_OK);
  ASSERT_EQ(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &site, 0, site.window, nullptr),
            S_OK);
  EXPECT_EQ(site.log, (std::vector<std::string>{"inplace"}));
  // The second round finds the object already UI active and must add nothing to the log.
  for (int twice = 0; twice < 2; ++twice) {
    ASSERT_EQ(object->DoVerb(OLEIVERB_UIACTIVATE, nullptr, &site, 0, site.window, nullptr), S_OK);
  }
  IOleInPlaceObject* inPlace = nullptr;
  ASSERT_EQ(object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)),
            S_OK);
  // Deactivating twice succeeds both times, but only the first call logs "-view" and "-ui". The
  // object stays in-place active.
  for (int twice = 0; twice < 2; ++twice) EXPECT_EQ(inPlace->UIDeactivate(), S_OK);
  inPlace->Release();
  // From the in-place state this logs "ui" and "view" with no second "inplace".
  ASSERT_EQ(object->DoVerb(OLEIVERB_SHOW, nullptr, &site, 0, site.window, nullptr), S_OK);
  ASSERT_EQ(object->DoVerb(OLEIVERB_HIDE, nullptr, &site, 0, site.window, nullptr), S_OK);
  EXPECT_EQ(site.log, (std::vector<std::string>{"inplace", "ui", "view", "-view", "-ui", "ui",
                                                "view", "-view", "-ui", "-inplace"}));
}

// A container that closes the object while it hears of the UI activation
// ends the verb; the views never become active.
TEST_F(OleUtlDocTest, AContainerThatClosesTheObjectOnUIActivationEndsTheVerb) {
  doc->viewLog = &site.log;
  ASSERT_EQ(object->SetClientSite(&site), S_OK);
  site.whenUIActivated = [this] { object->Close(OLECLOSE_NOSAVE); };
  EXPECT_EQ(object->DoVerb(OLEIVERB_UIACTIVATE, nullptr, &site, 0, site.window, nullptr),
            E_UNEXPECTED);
  EXPECT_EQ(doc->GetOleState(), COleUtlDoc::kOleStateNone);
  // There is no "-ui" because the object was closed before its UI activation was complete. The
  // in-place step was complete, so its end is still reported.
  EXPECT_EQ(site.log, (std::vector<std::string>{"inplace", "ui", "-inplace"}));
}

TEST_F(OleUtlDocTest, ObjectRectsMoveTheViews) {
  ASSERT_EQ(object->SetClientSite(&site), S_OK);
  ASSERT_EQ(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &site, 0, site.window, nullptr),
            S_OK);
  IOleInPlaceObject* inPlace = nullptr;
  ASSERT_EQ(object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)),
            S_OK);
  HWND hwnd = nullptr;
  EXPECT_EQ(inPlace->GetWindow(&hwnd), S_OK);
  EXPECT_EQ(hwnd, FirstViewWindow());
  RECT r{20, 30, 60, 90};
  // The rectangle is 60 - 20 = 40 wide and 90 - 30 = 60 high. The client area has the same size,
  // so the view window has no border that takes space.
  EXPECT_EQ(inPlace->SetObjectRects(&r, &r), S_OK);
  RECT client{};
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, 40);
  EXPECT_EQ(client.bottom, 60);
  EXPECT_EQ(inPlace->InPlaceDeactivate(), S_OK);
  EXPECT_EQ(doc->GetOleState(), COleUtlDoc::kOleStateLoaded);
  inPlace->Release();
}

TEST_F(OleUtlDocTest, EventsCarryEveryParameterTypeAndByReferenceAnswers) {
  Connect();
  LONG counter = 41;
  BSTR text = SysAllocString(u"question");
  // The VTS macros are string literals that join into one description of seven parameters. The
  // last two pass addresses, so the sink can answer through them.
  doc->Fire(5, VTS_I2 VTS_I4 VTS_R8 VTS_BSTR VTS_BOOL VTS_PI4 VTS_PBSTR, 1, 2L, 2.5, u"hello", TRUE,
            &counter, &text);
  ASSERT_EQ(sink.calls.size(), 1u);
  const auto& call = sink.calls[0];
  EXPECT_EQ(call.id, 5);
  EXPECT_EQ(call.types, (std::vector<VARTYPE>{VT_I2, VT_I4, VT_R8, VT_BSTR, VT_BOOL,
                                              VT_BYREF | VT_I4, VT_BYREF | VT_BSTR}));
  // Only the by-value string is recorded as text; the by-reference one is checked through the
  // caller's variable below.
  EXPECT_EQ(call.text, u"hello");
  EXPECT_EQ(call.real, 2.5);
  EXPECT_EQ(counter, 42);
  EXPECT_EQ(com::BstrView(text), u"answer");
  // Frees the sink's answer. The first string was already freed when the sink replaced it.
  SysFreeString(text);
}

TEST_F(OleUtlDocTest, ASinkExceptionReachesTheFiringCodeAndLeavesNothingHeld) {
  Connect();
  sink.fail = true;
  // Converted here because a dispatch argument needs the address of the IDispatch part. Passing
  // &site itself would hand over a FakeSite pointer, which nothing would adjust on the way.
  IDispatch* argument = &site;
  // Both counts are taken after Connect, so they include what the connection holds. Equal counts
  // afterwards show that the exception released the argument and the document on its way out.
  ULONG siteRefs = site.refs;
  LONG docRefs = doc->m_dwRef;
  bool caught = false;
  try {
    doc->Fire(1, VTS_BSTR VTS_DISPATCH, u"text", argument);
  } catch (CException* e) {
    caught = true;
    e->Delete();
  }
  EXPECT_TRUE(caught);
  EXPECT_EQ(doc->m_dwRef, docRefs);
  EXPECT_EQ(site.refs, siteRefs);
}

// Freezing nests: after two freezes, one thaw is not enough. Event 2 is therefore lost as well,
// and only event 3 arrives. Events fired while frozen are dropped, not kept for later.
TEST_F(OleUtlDocTest, FrozenEventsAreNotFired) {
  Connect();
  IOleControl* control = nullptr;
  ASSERT_EQ(object->QueryInterface(IID_IOleControl, reinterpret_cast<void**>(&control)), S_OK);
  control->FreezeEvents(TRUE);
  control->FreezeEvents(TRUE);
  doc->Fire(1, VTS_NONE);
  control->FreezeEvents(FALSE);
  doc->Fire(2, VTS_NONE);
  control->FreezeEvents(FALSE);
  doc->Fire(3, VTS_NONE);
  control->Release();
  ASSERT_EQ(sink.calls.size(), 1u);
  EXPECT_EQ(sink.calls[0].id, 3);
}

TEST_F(OleUtlDocTest, AmbientsAreReadAndConvertedThroughTheSite) {
  EXPECT_TRUE(doc->AmbientUserMode());  // no site: the defaults
  EXPECT_FALSE(doc->AmbientUIDead());
  VARIANT dead;
  VariantInit(&dead);
  dead.vt = VT_BOOL;
  dead.boolVal = VARIANT_TRUE;
  VARIANT back;
  VariantInit(&back);
  back.vt = VT_I2;  // converted to the long the base asks for
  back.iVal = 0x123;
  site.ambients = {{DISPID_AMBIENT_UIDEAD, dead}, {DISPID_AMBIENT_BACKCOLOR, back}};
  ASSERT_EQ(object->SetClientSite(&site), S_OK);
  EXPECT_TRUE(doc->AmbientUIDead());
  EXPECT_EQ(doc->AmbientBackColor(), 0x123u);
  EXPECT_TRUE(doc->AmbientUserMode());  // not answered by this site
  CString text;
  // The stored VT_I2 value 0x123 is 256 + 32 + 3 = 291 and comes back as decimal text.
  EXPECT_TRUE(doc->GetAmbientProperty(DISPID_AMBIENT_BACKCOLOR, VT_BSTR, &text));
  EXPECT_EQ(text, CString(u"291"));
  EXPECT_FALSE(doc->HasCustomAmbientSite());
  // Not initialised here, so VT_EMPTY below has to come from the failed call itself.
  VARIANT custom;
  EXPECT_FALSE(doc->GetCustomAmbient(8, &custom));
  EXPECT_EQ(custom.vt, VT_EMPTY);
}

TEST_F(OleUtlDocTest, TheThreeOleClipboardFormatsAreRegisteredByName) {
  // Registering a name again returns the number it already has, so equal numbers prove that the
  // document used this name.
  EXPECT_EQ(doc->m_cfEmbedSource, RegisterClipboardFormatW(u"Embed Source"));
  EXPECT_EQ(doc->m_cfEmbeddedObject, RegisterClipboardFormatW(u"Embedded Object"));
  EXPECT_EQ(doc->m_cfLinkSource, RegisterClipboardFormatW(u"Link Source"));
  EXPECT_NE(doc->m_cfEmbedSource, doc->m_cfLinkSource);
}

// The name of an event comes from the class's event interface.
TEST_F(OleUtlDocTest, EventsAreNamedByTheEventInterfaceOfTheClass) {
  BSTR name = nullptr;
  ASSERT_EQ(OleUtlGetEventName(object, 1, &name), S_OK);
  EXPECT_EQ(com::BstrView(name), u"Ping");
  SysFreeString(name);
  // The pointer still holds the address of the string just freed. The failed call must set it to
  // null, or a caller that frees it afterwards would free it twice.
  EXPECT_EQ(OleUtlGetEventName(object, 99, &name), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(name, nullptr);
  EXPECT_EQ(OleUtlGetEventName(nullptr, 1, &name), E_POINTER);
  EXPECT_EQ(OleUtlGetEventName(object, 1, nullptr), E_POINTER);
}

TEST_F(OleUtlDocTest, TheAutomationErrorBecomesExcepInfo) {
  EXCEPINFO info{};
  try {
    COleUtlDoc::ThrowError(0x800A0100, u"page out of range");
  } catch (CException* e) {
    EXPECT_EQ(OleUtlExceptionToExcepInfo(e, &info), DISP_E_EXCEPTION);
  }
  EXPECT_EQ(info.scode, static_cast<SCODE>(0x800A0100));
  EXPECT_EQ(com::BstrView(info.bstrDescription), u"page out of range");
  // The strings in the record belong to whoever receives it. SysFreeString accepts null, so a
  // source that was not filled in does no harm.
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrSource);
  try {
    AfxThrowOleException(E_ACCESSDENIED);
  } catch (CException* e) {
    // An OLE exception gives back its own code instead of DISP_E_EXCEPTION, and no record is
    // needed for that.
    EXPECT_EQ(OleUtlExceptionToExcepInfo(e, nullptr), E_ACCESSDENIED);
  }
}

TEST_F(OleUtlDocTest, ViewsJoinOneDocumentInOrder) {
  CPlainView* a = new CPlainView;
  CPlainView* b = new CPlainView;
  EXPECT_TRUE(a->AttachToDocument(doc));
  EXPECT_TRUE(a->AttachToDocument(doc));  // again: nothing changes
  EXPECT_TRUE(b->AttachToDocument(doc));
  CPlainDoc other;
  // A view keeps its first document; joining another one is refused, while joining the same one
  // again succeeds.
  EXPECT_FALSE(a->AttachToDocument(&other));
  // Each call to OleUtlGetNextView moves the position on. It becomes null after the last view, and
  // a null position then yields no view. Two steps to the end also show that the repeated attach
  // did not list the first view twice.
  POSITION p = OleUtlGetFirstViewPosition(doc);
  EXPECT_EQ(OleUtlGetNextView(doc, p), a);
  EXPECT_EQ(OleUtlGetNextView(doc, p), b);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(OleUtlGetNextView(doc, p), nullptr);
  EXPECT_EQ(OleUtlGetFirstViewPosition(nullptr), nullptr);
  delete a;  // leaves the list
  EXPECT_EQ(doc->GetViewCount(), 1);
}

TEST_F(OleUtlDocTest, SinksConnectToTheEventInterfaceOfTheClass) {
  IID iid{};
  ASSERT_EQ(OleUtlGetEventIid(object, &iid), S_OK);
  EXPECT_EQ(iid, kEventsIid);
  ITypeInfo* info = nullptr;
  ASSERT_EQ(OleUtlGetEventTypeInfo(object, &info), S_OK);
  BSTR name = nullptr;
  UINT names = 0;
  EXPECT_EQ(info->GetNames(1, &name, 1, &names), S_OK);
  EXPECT_EQ(com::BstrView(name), u"Ping");
  SysFreeString(name);
  info->Release();
  DWORD cookie = 0;
  ASSERT_EQ(OleUtlConnectSink(object, iid, &sink, &cookie), S_OK);
  doc->Fire(1, VTS_NONE);
  ASSERT_EQ(OleUtlDisconnectSink(object, iid, cookie), S_OK);
  doc->Fire(1, VTS_NONE);
  EXPECT_EQ(sink.calls.size(), 1u);
  // A cookie is good for one disconnect.
  EXPECT_EQ(OleUtlDisconnectSink(object, iid, cookie), CONNECT_E_NOCONNECTION);
  // The class has no connection point for this interface, so the call fails there.
  EXPECT_EQ(OleUtlConnectSink(object, IID_IPropertyNotifySink, &sink, &cookie),
            CONNECT_E_NOCONNECTION);
}

}  // namespace

// A connected server item must be released before it renders borrowed
// contents; releasing drops the connection.
TEST(OleUtlServerItemTest, OnlyAConnectedItemMustBeReleasedAndReleasingDisconnectsIt) {
  // On the stack and without a document: the connected flag alone decides the answer.
  COleUtlServerItem item(nullptr);
  EXPECT_FALSE(OleUtlMustReleaseItem(&item));
  item.SetConnected(TRUE);
  EXPECT_TRUE(OleUtlMustReleaseItem(&item));
  OleUtlReleaseItem(&item);
  EXPECT_FALSE(item.IsConnected());
  EXPECT_FALSE(OleUtlMustReleaseItem(&item));
  EXPECT_FALSE(OleUtlMustReleaseItem(nullptr));
  OleUtlReleaseItem(nullptr);
}

TEST_F(OleUtlDocTest, TheInPlaceSiteIsAskedOnlyOnceTheObjectWasActivated) {
  // Starts as a non-null pointer, so the null below shows that a failed query clears it.
  void* answer = &site;
  EXPECT_EQ(doc->QueryInPlaceSite(IID_IOleInPlaceSite, &answer), E_FAIL);
  EXPECT_EQ(answer, nullptr);
  ASSERT_EQ(object->SetClientSite(&site), S_OK);
  // Setting the client site is not enough; the in-place site becomes available with activation.
  EXPECT_EQ(doc->QueryInPlaceSite(IID_IOleInPlaceSite, &answer), E_FAIL);  // not yet activated
  ASSERT_EQ(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &site, 0, site.window, nullptr),
            S_OK);
  ASSERT_EQ(doc->QueryInPlaceSite(IID_IOleInPlaceSite, &answer), S_OK);
  EXPECT_EQ(answer, static_cast<IOleInPlaceSite*>(&site));
  // The answer carries a reference for the caller. Without this release the site's count would be
  // off in teardown.
  static_cast<IOleInPlaceSite*>(answer)->Release();
  // A different error from the E_FAIL above: here there is a site to ask, and it does not know the
  // interface.
  EXPECT_EQ(doc->QueryInPlaceSite(IID_IBwInPlaceSiteRect, &answer), E_NOINTERFACE);
  object->Close(OLECLOSE_NOSAVE);
  EXPECT_EQ(doc->QueryInPlaceSite(IID_IOleInPlaceSite, &answer), E_FAIL);  // the site is gone
}

// Answers the step with a result of its own and records its arguments.
class RecordingStep : public COleUtlStepObject {
 public:
  explicit RecordingStep(HRESULT answer) : answer_(answer) {}
  HRESULT HandleStep(WPARAM first, LPARAM second) override {
    args.emplace_back(first, second);
    return answer_;
  }
  std::vector<std::pair<WPARAM, LPARAM>> args;

 private:
  HRESULT answer_;
};

TEST_F(OleUtlDocTest, TheStepGoesToTheCurrentStepObject) {
  EXPECT_EQ(doc->GetCurrentStepObject(), nullptr);
  EXPECT_EQ(doc->RunBaseStepAndSave(1, 2), E_FAIL);  // empty slot
  // S_FALSE differs from both S_OK and the E_FAIL of an empty slot, so it can only have come from
  // the step object.
  RecordingStep step(S_FALSE);
  EXPECT_EQ(doc->SetCurrentStepObject(&step), nullptr);
  EXPECT_EQ(doc->RunBaseStepAndSave(7, 9), S_FALSE);
  EXPECT_EQ(step.args, (std::vector<std::pair<WPARAM, LPARAM>>{{7, 9}}));
  // Setting returns the object that was there before. The step lives on this test's stack, so the
  // slot is emptied before it goes out of scope.
  EXPECT_EQ(doc->SetCurrentStepObject(nullptr), &step);
}

// A server item with a title of its own.
class CTitledItem : public COleUtlServerItem {
 public:
  using COleUtlServerItem::COleUtlServerItem;
  void GetItemTitle(CString& title) override { title = CString(u"項目"); }
};

// The source of copy that follows an object descriptor in its block.
std::u16string DescriptorSourceOfCopy(HGLOBAL block) {
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
  OBJECTDESCRIPTOR descriptor{};
  std::memcpy(&descriptor, bytes, sizeof descriptor);
  std::u16string text;
  for (const uint8_t* at = bytes + descriptor.dwSrcOfCopy; at[0] || at[1]; at += 2) {
    text.push_back(static_cast<char16_t>(at[0] | at[1] << 8));
  }
  // The text has been copied by now, so it stays valid after the block is unlocked and released.
  GlobalUnlock(block);
  return text;
}

// A container asking an item for its descriptors learns the item's title:
// by default the one its document shows.
TEST_F(OleUtlDocTest, AServerItemsDescriptorsCarryItsTitle) {
  doc->title = u"計画図";
  COleUtlServerItem* plain = new COleUtlServerItem(doc);
  COleUtlServerItem* titled = new CTitledItem(doc);
  const std::pair<COleUtlServerItem*, std::u16string> items[] = {{plain, u"計画図"},
                                                                 {titled, u"項目"}};
  // Two items by two formats gives four renderings; the trace names the format in a failure.
  for (const auto& [item, title] : items) {
    for (WORD format : {doc->m_cfObjectDescriptor, doc->m_cfLinkSourceDescriptor}) {
      SCOPED_TRACE(testing::Message() << format);
      FORMATETC request{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
      STGMEDIUM medium{};
      ASSERT_EQ(item->RenderData(&request, &medium), S_OK);
      EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
      // Null means that the receiver owns the memory, and ReleaseStgMedium below frees it.
      EXPECT_EQ(medium.pUnkForRelease, nullptr);
      EXPECT_EQ(DescriptorSourceOfCopy(medium.hGlobal), title);
      ReleaseStgMedium(&medium);
    }
  }
  // Only the whole object, in global memory, and only the descriptors.
  const FORMATETC refused[] = {
      {doc->m_cfObjectDescriptor, nullptr, DVASPECT_CONTENT, 0, TYMED_HGLOBAL},
      {doc->m_cfObjectDescriptor, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM},
      {doc->m_cfEmbedSource, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL},
  };
  // Each request has one field wrong: an index of 0 instead of -1, a stream instead of global
  // memory, or a format that is no descriptor. A refusal must leave the medium empty, so there is
  // nothing to free.
  for (const FORMATETC& request : refused) {
    STGMEDIUM medium{};
    EXPECT_EQ(plain->RenderData(&request, &medium), DV_E_FORMATETC);
    EXPECT_EQ(medium.hGlobal, nullptr);
  }
}

// An item its document let go has no title.
TEST(OleUtlServerItemTest, AnItemWithoutADocumentHasNoTitleAndRendersNothing) {
  COleUtlServerItem item(nullptr);
  // Starts with text, so an empty result shows that the call cleared it and did not just leave it
  // alone.
  CString title(u"old");
  item.GetItemTitle(title);
  EXPECT_TRUE(title.IsEmpty());
  FORMATETC request{1, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  EXPECT_EQ(item.RenderData(&request, &medium), DV_E_FORMATETC);
}
