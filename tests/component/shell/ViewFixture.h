// A document control sited in the host's container and activated in place,
// which makes its view control with a window; and the stand-in of the core's
// library interface object, registered under its ProgID.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "AppFixture.h"
#include "ControlContainer.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/PaneCrosshair.h"
#include "com/ComApi.h"
#include "libif/LibraryInterfaceProbe.h"
#include "win/Input.h"
#include "win/Modules.h"
#include "win/Paint.h"

inline constexpr RECT kViewSiteRect{0, 0, 320, 240};

inline VARIANT ViewTestLong(LONG n) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = n;
  return v;
}

class ViewTestDocument {
 public:
  // Takes doc (a CDravDoc of the test's own class when given).
  explicit ViewTestDocument(host::ControlContainer& container, CDravDoc* doc = new CDravDoc)
      : doc_(doc), site_(new host::ControlSite(container, kViewSiteRect)) {
    doc_->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object_));
    object_->SetClientSite(site_);
  }
  ~ViewTestDocument() {
    object_->Close(OLECLOSE_NOSAVE);
    object_->Release();
    doc_->InternalRelease();
    site_->Release();
  }
  ViewTestDocument(const ViewTestDocument&) = delete;
  ViewTestDocument& operator=(const ViewTestDocument&) = delete;

  CDravDoc* operator->() const { return doc_; }
  CDravDoc* get() const { return doc_; }
  // Activates the document in place; its view, or null.
  CDravView* Activate() {
    if (object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_, 0, nullptr, &kViewSiteRect) !=
        S_OK) {
      return nullptr;
    }
    POSITION p = doc_->GetFirstViewPosition();
    return p ? dynamic_cast<CDravView*>(doc_->GetNextView(p)) : nullptr;
  }
  // The container makes the document UI-active (its view takes its
  // activation step) and takes the UI activation back.
  bool UIActivate() {
    return object_->DoVerb(OLEIVERB_UIACTIVATE, nullptr, site_, 0, nullptr, &kViewSiteRect) == S_OK;
  }
  void UIDeactivate() {
    IOleInPlaceObject* inPlace = nullptr;
    if (FAILED(object_->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace))))
      return;
    inPlace->UIDeactivate();
    inPlace->Release();
  }

 private:
  CDravDoc* doc_;
  host::ControlSite* site_;
  IOleObject* object_ = nullptr;
};

class ViewTest : public ::testing::Test {
 protected:
  using EntryFn = HRESULT (*)();

  void SetUp() override {
    BwUseManualClock(true);
    state_.AtEnd([] { BwUseManualClock(false); });
    state_.Reset(BwResetWindows).Reset(BwResetInput);
    // The panes' crosshair and cursor shape, kept by the component for all
    // of its views.
    state_.Reset([] { TheCrosshair() = PaneCrosshair{}; });
    RestartComponent();
    state_.AtEnd(ShutDownComponent);
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    standIn_ = LoadLibraryW(u"bwtestlibif.dll");
    ASSERT_NE(standIn_, nullptr);
    auto reg = reinterpret_cast<EntryFn>(GetProcAddress(standIn_, "DllRegisterServer"));
    ASSERT_EQ(reg(), S_OK);
    probe = reinterpret_cast<LibraryInterfaceProbeFn>(
        GetProcAddress(standIn_, "BwLibraryInterfaceProbe"))();
    *probe = LibraryInterfaceProbe{};
    container = std::make_unique<host::ControlContainer>(400, 300);
  }
  void TearDown() override {
    container.reset();
    CoUninitialize();
    FreeLibrary(standIn_);
    state_.Release();
  }

  // Lets the key state follow what was fed.
  static void PumpMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }

  std::unique_ptr<host::ControlContainer> container;
  LibraryInterfaceProbe* probe = nullptr;

 private:
  testsupport::ProcessStateGuard state_;
  HMODULE standIn_ = nullptr;
};

// A document with its view activated in the container; focusPane and
// activePane are the panes the new view starts with.
class ActiveViewTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    doc_ = std::make_unique<ViewTestDocument>(*container);
    view = doc_->Activate();
    ASSERT_NE(view, nullptr);
    focusPane = view->GetFocusPane();
    activePane = view->GetActivePane();
    ASSERT_NE(focusPane, nullptr);
    ASSERT_NE(activePane, nullptr);
  }
  void TearDown() override {
    doc_.reset();
    ViewTest::TearDown();
  }

  std::unique_ptr<ViewTestDocument> doc_;
  CDravView* view = nullptr;
  CEditPane* focusPane = nullptr;
  CEditPane* activePane = nullptr;
};
