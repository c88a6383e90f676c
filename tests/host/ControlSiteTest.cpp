// The host's control container with a control built on the OLE-control
// document base: site before activation, ambient properties, the control's
// window inside the container's, events by name with by-reference answers,
// and complete release.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlContainer.h"
#include "ProcessStateGuard.h"
#include "com/ComApi.h"
#include "com/RunningObjectTable.h"
#include "testcontrol/TestControlProbe.h"
#include "win/Modules.h"
#include "win/Windows.h"

namespace {

using EntryFn = HRESULT (*)();

// In the container's client coordinates: the control is 100 wide and 70 high. The mouse point and
// the pixel tested below are relative to the control and must stay inside that size.
constexpr RECT kControlRect{10, 20, 110, 90};
// Three different components, so a swapped channel would show: as a COLORREF this is 0x030201,
// with red in the lowest byte.
constexpr COLORREF kBackColour = RGB(1, 2, 3);

// The result holds a plain number and owns nothing, so callers need no VariantClear.
VARIANT Long(LONG n) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = n;
  return v;
}

VARIANT Bool(bool b) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BOOL;
  // VARIANT_TRUE is -1, not 1, so a C++ bool must be mapped and not assigned.
  v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

// Dispatches until the queue is empty and returns without waiting, so the window procedures have
// run by the time a test reads the probe.
void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

class ControlSiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The library goes after the windows of its controls.
    state_.AtEnd([this] {
      // The clean-up is registered before the load, so it also runs when loading failed and the
      // handle is still null.
      if (library_) FreeLibrary(library_);
    });
    state_.Reset(BwResetWindows);
    library_ = LoadLibraryW(u"bwtestcontrol.dll");
    ASSERT_NE(library_, nullptr);
    // COM finds an in-process server by the CLSID in the registry, so the class has to be
    // registered before a test creates the control.
    auto reg = reinterpret_cast<EntryFn>(GetProcAddress(library_, "DllRegisterServer"));
    ASSERT_EQ(reg(), S_OK);
    // The second pair of parentheses calls the export. The record it returns is then set to its
    // defaults, because tests compare exact counts, such as two controls constructed.
    probe_ = reinterpret_cast<TestControlProbeFn>(GetProcAddress(library_, "BwTestControlProbe"))();
    *probe_ = TestControlProbe{};
    canUnload_ = reinterpret_cast<EntryFn>(GetProcAddress(library_, "DllCanUnloadNow"));
    // SUCCEEDED also accepts S_FALSE, the answer on a thread where COM is already initialised;
    // that call needs its CoUninitialize too.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    state_.AtEnd(CoUninitialize);
  }
  // GoogleTest calls TearDown even after a failed ASSERT in SetUp, so the steps registered up to
  // that point are still undone.
  void TearDown() override { state_.Release(); }

  // The status starts as E_FAIL, so a call that never sets it fails the check. EXPECT doesn't end
  // the test, so callers assert the pointer themselves. The site belongs to the container and is
  // not released by the tests.
  host::ControlSite* Create(host::ControlContainer& container) {
    HRESULT hr = E_FAIL;
    host::ControlSite* site = container.CreateControl(kTestControlClsid, kControlRect, &hr);
    EXPECT_EQ(hr, S_OK);
    return site;
  }

  HMODULE library_ = nullptr;
  testsupport::ProcessStateGuard state_;
  // One record serves all controls of a test: two calls of Create bring its constructed count to
  // 2.
  TestControlProbe* probe_ = nullptr;
  EntryFn canUnload_ = nullptr;
};

TEST_F(ControlSiteTest, ControlGetsItsSiteFirstReadsAmbientsAndLivesInTheContainerWindow) {
  host::ControlContainer container(400, 300);
  // Ambients are set before Create because the control reads them while it is being created; the
  // checks below follow without any message being pumped.
  container.SetCustomAmbient(kBwAmbientHostedByApplication, Bool(true));
  container.SetCustomAmbient(kTestCustomAmbient, Long(1234));
  container.SetAmbient(DISPID_AMBIENT_BACKCOLOR, Long(static_cast<LONG>(kBackColour)));
  host::ControlSite* site = Create(container);
  ASSERT_NE(site, nullptr);

  EXPECT_TRUE(probe_->siteBeforeActivation);
  EXPECT_TRUE(probe_->viewCreatedWithSite);
  EXPECT_TRUE(probe_->customAmbient8Read);
  EXPECT_EQ(probe_->customAmbient8, -1);  // VARIANT_TRUE read as a long
  EXPECT_EQ(probe_->customAmbientTest, 1234);
  EXPECT_TRUE(probe_->userMode);
  EXPECT_TRUE(site->InPlaceActive());

  ASSERT_NE(probe_->viewWindow, nullptr);
  EXPECT_EQ(probe_->viewParent, container.Window());
  EXPECT_EQ(GetParent(probe_->viewWindow), container.Window());
  // GetWindowRect answers in screen coordinates, so the corner is converted to the container's
  // client area before it is compared. The width, 110 - 10 = 100, needs no conversion.
  RECT r{};
  GetWindowRect(probe_->viewWindow, &r);
  POINT topLeft{r.left, r.top};
  ScreenToClient(container.Window(), &topLeft);
  EXPECT_EQ(topLeft.x, kControlRect.left);
  EXPECT_EQ(topLeft.y, kControlRect.top);
  EXPECT_EQ(r.right - r.left, kControlRect.right - kControlRect.left);

  POINT inside{30, 40};
  ClientToScreen(probe_->viewWindow, &inside);
  BwFeedMouseMove(inside.x, inside.y);
  BwFeedMouseButton(VK_LBUTTON, true);
  BwFeedMouseButton(VK_LBUTTON, false);
  Pump();
  // The order counts as well as the content. The button release fed above is not in the expected
  // list.
  EXPECT_EQ(probe_->mouseMessages, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN}));
  EXPECT_GE(probe_->paints, 1);
  HDC hdc = GetDC(probe_->viewWindow);
  EXPECT_EQ(GetPixel(hdc, 5, 5), kBackColour);  // painted in the container's back colour
  ReleaseDC(probe_->viewWindow, hdc);
}

TEST_F(ControlSiteTest, TheControlReadsItsRectangleAndGivesANewOneBack) {
  host::ControlContainer container(400, 300);
  host::ControlSite* site = Create(container);
  ASSERT_NE(site, nullptr);
  IBwInPlaceSiteRect* rects = nullptr;
  ASSERT_EQ(site->QueryInterface(IID_IBwInPlaceSiteRect, reinterpret_cast<void**>(&rects)), S_OK);
  RECT r{};
  ASSERT_EQ(rects->GetControlRect(&r), S_OK);
  // RECT has no equality operator; as vectors, all four edges are compared at once and printed on
  // failure.
  EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}),
            (std::vector<LONG>{kControlRect.left, kControlRect.top, kControlRect.right,
                               kControlRect.bottom}));
  // The corner stays and the size grows to 240 by 150.
  const RECT wider{10, 20, 250, 170};
  ASSERT_EQ(rects->SetControlRect(&wider), S_OK);
  RECT posRect{}, clip{};
  ASSERT_EQ(site->GetWindowContext(&posRect, &clip), S_OK);  // where activation places it now
  EXPECT_EQ((std::vector<LONG>{posRect.left, posRect.top, posRect.right, posRect.bottom}),
            (std::vector<LONG>{10, 20, 250, 170}));
  ASSERT_EQ(rects->GetControlRect(&r), S_OK);
  EXPECT_EQ(r.right, 250);
  EXPECT_EQ(rects->GetControlRect(nullptr), E_POINTER);
  rects->Release();
}

TEST_F(ControlSiteTest, UnansweredCustomAmbientsReadAsAbsent) {
  host::ControlContainer container(200, 200);
  ASSERT_NE(Create(container), nullptr);
  EXPECT_FALSE(probe_->customAmbient8Read);
  // -1 is also what a true answer reads as, so only the customAmbient8Read flag tells an absent
  // ambient from a true one.
  EXPECT_EQ(probe_->customAmbient8, -1);
  EXPECT_EQ(probe_->customAmbientTest, -1);
}

TEST_F(ControlSiteTest, EventsReachTheSinkByNameAndByReferenceAnswersComeBack) {
  host::ControlContainer container(400, 300);
  struct Seen {
    std::u16string name;
    std::vector<LONG> args;
  };
  std::vector<Seen> seen;
  container.SetEventHandler([&](host::ControlSite&, std::u16string_view name, DISPPARAMS& p) {
    Seen s{std::u16string(name), {}};
    // Arguments arrive last first.
    for (UINT i = p.cArgs; i-- > 0;) {
      VARIANT& v = p.rgvarg[i];
      if (v.vt == VT_I4) s.args.push_back(v.lVal);
      if (v.vt == VT_I2) s.args.push_back(v.iVal);
      // The incoming value is noted before it is overwritten, so the test sees both what the
      // control sent and, through cancelAnswer, that the new value got back to it.
      if (v.vt == (VT_BYREF | VT_BOOL)) {
        s.args.push_back(*v.pboolVal);
        *v.pboolVal = VARIANT_TRUE;
      }
    }
    seen.push_back(s);
  });
  ASSERT_NE(Create(container), nullptr);
  // SendMessage calls the window procedure directly, so both events are recorded on return without
  // pumping. The low word 12 is x and the high word 34 is y.
  SendMessageW(probe_->viewWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(12, 34));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].name, u"Clicked");
  EXPECT_EQ(seen[0].args, (std::vector<LONG>{12, 34}));
  EXPECT_EQ(seen[1].name, u"BeforeChange");
  EXPECT_EQ(seen[1].args, (std::vector<LONG>{7, VARIANT_FALSE}));
  EXPECT_TRUE(probe_->cancelAnswer);
}

TEST_F(ControlSiteTest, ReleasingTheContainerReleasesTheControlCompletely) {
  // Kept outside the inner scope so the window can still be asked about once the container is
  // gone.
  HWND view = nullptr;
  {
    host::ControlContainer container(200, 200);
    ASSERT_NE(Create(container), nullptr);
    ASSERT_NE(Create(container), nullptr);
    view = probe_->viewWindow;
    EXPECT_EQ(probe_->constructed, 2);
    EXPECT_EQ(probe_->destroyed, 0);
    EXPECT_EQ(canUnload_(), S_FALSE);
  }
  EXPECT_EQ(probe_->destroyed, 2);
  EXPECT_FALSE(IsWindow(view));
  // S_OK means the library counts no live objects, so a reference leaked on either control would
  // show here.
  EXPECT_EQ(canUnload_(), S_OK);
}

TEST_F(ControlSiteTest, ContainerNotificationsReachTheControl) {
  host::ControlContainer container(200, 200);
  host::ControlSite* site = Create(container);
  ASSERT_NE(site, nullptr);
  container.NotifyControls(11);
  EXPECT_EQ(probe_->lastNotify, 11);
  // The control is called directly here because NotifyControls gives this test no status to check.
  IBwContainerNotify* notify = nullptr;
  ASSERT_EQ(
      site->Object()->QueryInterface(IID_IBwContainerNotify, reinterpret_cast<void**>(&notify)),
      S_OK);
  // A memory exception in the control's handler becomes its status code.
  EXPECT_EQ(notify->OnContainerNotify(-1), E_OUTOFMEMORY);
  EXPECT_EQ(notify->QueryContainerState(0, 0, nullptr), S_FALSE);
  notify->Release();
}

TEST_F(ControlSiteTest, TheSiteAnswersTheStandardAmbientsAndTheHostApplication) {
  host::ControlContainer container(200, 200);
  host::ControlSite* site = Create(container);
  ASSERT_NE(site, nullptr);
  IDispatch* ambients = nullptr;
  ASSERT_EQ(site->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&ambients)), S_OK);
  const struct {
    DISPID id;
    VARTYPE vt;
    LONG value;
  } defaults[] = {
      {DISPID_AMBIENT_BACKCOLOR, VT_I4, 0xFFFFFF},      {DISPID_AMBIENT_FORECOLOR, VT_I4, 0},
      {DISPID_AMBIENT_USERMODE, VT_BOOL, VARIANT_TRUE}, {DISPID_AMBIENT_UIDEAD, VT_BOOL, 0},
      {DISPID_AMBIENT_SHOWGRABHANDLES, VT_BOOL, 0},     {DISPID_AMBIENT_SHOWHATCHING, VT_BOOL, 0},
  };
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  for (const auto& d : defaults) {
    VARIANT v;
    VariantInit(&v);
    ASSERT_EQ(
        ambients->Invoke(d.id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &v, nullptr, nullptr),
        S_OK)
        << d.id;
    EXPECT_EQ(v.vt, d.vt) << d.id;
    // A VT_BOOL answer fills only the 16-bit boolVal, so the member is chosen by type;
    // VARIANT_TRUE widens to -1 and still matches.
    EXPECT_EQ(d.vt == VT_I4 ? v.lVal : v.boolVal, d.value) << d.id;
  }
  VARIANT v;
  VariantInit(&v);
  EXPECT_EQ(ambients->Invoke(DISPID_AMBIENT_LOCALEID, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &v,
                             nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
  ambients->Release();

  // Custom ambient 1: the host application, read by name as the controls do.
  IBwCustomAmbient* custom = nullptr;
  ASSERT_EQ(site->QueryInterface(IID_IBwCustomAmbient, reinterpret_cast<void**>(&custom)), S_OK);
  VARIANT app;
  VariantInit(&app);
  ASSERT_EQ(custom->GetCustomAmbient(kBwAmbientApplicationObject, IID_NULL, 0, DISPATCH_PROPERTYGET,
                                     &none, &app, nullptr, nullptr),
            S_OK);
  ASSERT_EQ(app.vt, VT_DISPATCH);
  custom->Release();
  // GetIDsOfNames takes non-const name pointers, hence the cast. The id found once serves both
  // reads below.
  LPOLESTR name = const_cast<LPOLESTR>(u"displayfullscreen");
  DISPID id = 0;
  ASSERT_EQ(app.pdispVal->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
  for (bool on : {false, true}) {
    // Switching after the id was looked up shows that the property follows the container's current
    // state.
    container.SetFullScreen(on);
    VARIANT result;
    VariantInit(&result);
    ASSERT_EQ(app.pdispVal->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr,
                                   nullptr),
              S_OK);
    EXPECT_EQ(result.vt, VT_BOOL);
    EXPECT_EQ(result.boolVal != VARIANT_FALSE, on);
  }
  // Drops the reference to the application object that came with the answer.
  VariantClear(&app);
}

// A control the site names runs under that name until it is closed, and
// the site answers the name as the control's full moniker.
TEST_F(ControlSiteTest, AControlTheSiteNamesRunsUnderThatNameUntilItCloses) {
  IMoniker* name = nullptr;
  // A file moniker only wraps the path; no file has to exist there.
  ASSERT_EQ(CreateFileMoniker(u"/drawings/named.drw", &name), S_OK);
  IRunningObjectTable* table = nullptr;
  ASSERT_EQ(GetRunningObjectTable(0, &table), S_OK);
  {
    host::ControlContainer container(400, 300);
    host::ControlSite* site = Create(container);
    ASSERT_NE(site, nullptr);
    IMoniker* answered = nullptr;
    EXPECT_EQ(site->GetMoniker(OLEGETMONIKER_ONLYIFTHERE, OLEWHICHMK_OBJFULL, &answered),
              E_NOTIMPL);
    EXPECT_EQ(answered, nullptr);
    site->SetObjectMoniker(name);
    EXPECT_EQ(table->IsRunning(name), S_OK);
    ASSERT_EQ(site->GetMoniker(OLEGETMONIKER_ONLYIFTHERE, OLEWHICHMK_OBJFULL, &answered), S_OK);
    // The very same moniker comes back, with a reference of its own that the caller must release.
    EXPECT_EQ(answered, name);
    answered->Release();
    EXPECT_EQ(site->GetMoniker(OLEGETMONIKER_ONLYIFTHERE, OLEWHICHMK_CONTAINER, &answered),
              E_NOTIMPL);
  }
  // The test still holds its own reference to the moniker, so the table can be asked after the
  // container has gone.
  EXPECT_EQ(table->IsRunning(name), S_FALSE) << "closed with the container";
  name->Release();
}

}  // namespace
