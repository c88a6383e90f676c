// The document control's container queries, answered by the host's control
// site through the custom ambient interface.
#include <gtest/gtest.h>

#include <memory>

#include "ControlContainer.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "objectmodel/SlideSetup.h"
#include "bwpre/Stack.h"
#include "com/ComApi.h"
#include "com/Persist.h"
#include "com/Storage.h"
#include "shared/DeziClass.h"

namespace {

// Used twice: the site is made with this rectangle and DoVerb is given it again on activation. The
// extended control's expected Width (100 - 0 = 100) and Top (0) are computed from it, so it can be
// changed without touching those expectations.
constexpr RECT kSiteRect{0, 0, 100, 100};

// A VT_I4 variant owns no memory or reference, so the value can be passed on as a temporary and
// needs no VariantClear.
VARIANT Long(LONG n) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = n;
  return v;
}

// A document control sited in a container; the site is let go before the
// control is released.
class SitedDocument {
 public:
  // The document starts with the one reference of its creation, which the destructor gives back
  // through InternalRelease. Ambients that siting itself should see must be set on the container
  // before this constructor runs.
  explicit SitedDocument(host::ControlContainer& container)
      : doc_(new CDravDoc), site_(new host::ControlSite(container, kSiteRect)) {
    doc_->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object_));
    // The result is kept rather than asserted, because gtest's ASSERT macros cannot be used in a
    // constructor. Tests that depend on it check SiteResult().
    result_ = object_->SetClientSite(site_);
  }
  // The order matters: the object is closed while its interface pointer is still held, then that
  // pointer's reference and the creation reference go, and the site's reference is dropped last,
  // so the site is still there while the document shuts down.
  ~SitedDocument() {
    object_->Close(OLECLOSE_NOSAVE);
    object_->Release();
    doc_->InternalRelease();
    site_->Release();
  }
  CDravDoc* operator->() const { return doc_; }
  HRESULT SiteResult() const { return result_; }
  // Runs the in-place verb with the same site the document was given, with no message and a null
  // parent window. It can be called more than once on one document; the activation test relies on
  // that to see that no second view appears.
  HRESULT ActivateInPlace() {
    return object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_, 0, nullptr, &kSiteRect);
  }

 private:
  CDravDoc* doc_;
  host::ControlSite* site_;
  IOleObject* object_ = nullptr;
  HRESULT result_ = E_FAIL;
};

// COM is initialised and uninitialised around each test. SUCCEEDED is used because CoInitialize
// answers S_FALSE when the thread is already initialised, and that call still has to be balanced
// by CoUninitialize.
class DravDocAmbientTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
  void TearDown() override { CoUninitialize(); }
};

TEST_F(DravDocAmbientTest, SitingCreatesTheDataAndAnEmbeddedDocumentPrintsWithoutMargins) {
  host::ControlContainer container(300, 200);
  // Set before the document is sited, so the ambient is already there when siting creates the data
  // and the print style is read.
  container.SetCustomAmbient(kBwAmbientEmbedded, Long(1));
  SitedDocument doc(container);
  ASSERT_EQ(doc.SiteResult(), S_OK);
  EXPECT_TRUE(doc->IsDataInitialised());
  EXPECT_EQ(doc->GetPageSlotCount(), 109);
  EXPECT_TRUE(doc->IsRunEmbedded());
  EXPECT_FALSE(doc->IsRunLinked());
  // The embedded ambient turns all four margins to zero; the next test, which does not set that
  // ambient, sees 1000, 1000, 400 and 400.
  EXPECT_EQ(doc->GetPrintStyle().margins, (std::array<int16_t, 4>{0, 0, 0, 0}));
}

TEST_F(DravDocAmbientTest, FullEditingVariantKeepsTheMarginsAndStaysCachedOnceTrue) {
  host::ControlContainer container(300, 200);
  container.SetCustomAmbient(kBwAmbientInplaceServer, Long(1));
  container.SetCustomAmbient(kBwAmbientFullEditing, Long(1));
  SitedDocument doc(container);
  EXPECT_TRUE(doc->IsInplaceServer());
  EXPECT_EQ(doc->GetPrintStyle().margins, (std::array<int16_t, 4>{1000, 1000, 400, 400}));
  // Both ambients are withdrawn after the document has seen them as true. The two answers then
  // part: flag 26 is remembered and stays true, while IsInplaceServer follows the container and
  // turns false.
  container.SetCustomAmbient(kBwAmbientFullEditing, Long(0));
  container.SetCustomAmbient(kBwAmbientInplaceServer, Long(0));
  EXPECT_TRUE(doc->GetContainerFlag26());
  EXPECT_FALSE(doc->IsInplaceServer());
  // The setter is what clears the remembered value. With the container now answering 0, the next
  // query has nothing to turn it true again.
  doc->SetContainerFlag26(false);
  EXPECT_FALSE(doc->GetContainerFlag26());
}

TEST_F(DravDocAmbientTest, HostedByApplicationIsAskedOnceAndLongsConvert) {
  host::ControlContainer container(300, 200);
  // The value 5 rather than 1 shows that a nonzero long counts as true, not just the number 1.
  container.SetCustomAmbient(kBwAmbientHostedByApplication, Long(5));
  container.SetCustomAmbient(kBwAmbientFlag23, Long(1));
  SitedDocument doc(container);
  EXPECT_TRUE(doc->IsHostedByApplication());
  // The container changes its mind after the first question. IsHostedByApplication keeps the first
  // answer, whereas GetCustomAmbientLong asks again and gets the 0, so the two may disagree for
  // the rest of the document's life.
  container.SetCustomAmbient(kBwAmbientHostedByApplication, Long(0));
  EXPECT_TRUE(doc->IsHostedByApplication());
  EXPECT_EQ(doc->GetCustomAmbientLong(kBwAmbientHostedByApplication), 0);
  EXPECT_TRUE(doc->GetContainerFlag23());
  EXPECT_EQ(doc->GetCustomAmbientLong(77), 0);  // not answered
  EXPECT_FALSE(doc->IsRunEmbedded());
}

TEST_F(DravDocAmbientTest, AmbientObjectsComeWithAReferenceAndNumbersAreNoObjects) {
  host::ControlContainer container(300, 200);
  container.SetCustomAmbient(kBwAmbientEmbedded, Long(1));
  SitedDocument doc(container);
  // The test never sets this ambient; the container answers it by itself. The pointer comes with a
  // reference that the caller must release, as is done after the name lookup.
  IDispatch* application = doc->GetCustomAmbientObject(kBwAmbientApplicationObject);
  ASSERT_NE(application, nullptr);
  DISPID id = 0;
  // GetIDsOfNames takes an array of non-const names, hence the cast on a literal. Resolving a real
  // member name proves that the pointer is a working automation object and not merely non-null.
  LPOLESTR name = const_cast<LPOLESTR>(u"DisplayFullScreen");
  EXPECT_EQ(application->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), S_OK);
  application->Release();
  // Two ways to get null: the embedded ambient holds a VT_I4 number, which is not turned into an
  // object, and the host object was never set on this container.
  EXPECT_EQ(doc->GetCustomAmbientObject(kBwAmbientEmbedded), nullptr);
  EXPECT_EQ(doc->GetCustomAmbientObject(kBwAmbientHostObject), nullptr);
}

// A read-only long property of an automation object.
LONG LongProperty(IDispatch* object, const char16_t* name) {
  // The read takes two steps: the name is resolved to a DISPID, then Invoke fetches the property
  // with an empty argument list. Failures are recorded with EXPECT, so the function still returns
  // a value to its caller.
  DISPID id = 0;
  LPOLESTR names = const_cast<LPOLESTR>(name);
  EXPECT_EQ(object->GetIDsOfNames(IID_NULL, &names, 1, 0, &id), S_OK);
  VARIANT value;
  VariantInit(&value);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  EXPECT_EQ(object->Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &value, nullptr, nullptr),
            S_OK);
  // A value of another type becomes -1, which matches neither the width of 100 nor the top of 0
  // expected by the callers, so a wrong type fails there too.
  return value.vt == VT_I4 ? value.lVal : -1;
}

TEST_F(DravDocAmbientTest, TheExtendedControlComesFromTheControlSiteWithAReference) {
  host::ControlContainer container(300, 200);
  SitedDocument doc(container);
  IDispatch* extended = doc->GetExtendedControl();
  ASSERT_NE(extended, nullptr);
  EXPECT_EQ(LongProperty(extended, u"Width"), kSiteRect.right - kSiteRect.left);
  EXPECT_EQ(LongProperty(extended, u"Top"), kSiteRect.top);
  // The site keeps one extended control; each call adds a reference.
  IDispatch* again = doc->GetExtendedControl();
  // Both pointers are the same object but carry one reference each, which is why two Release calls
  // follow.
  EXPECT_EQ(again, extended);
  again->Release();
  extended->Release();

  // The document is reference counted, so the pointer's deleter gives back the creation reference
  // instead of calling delete. This document never gets a site and therefore has nobody to ask for
  // an extended control.
  std::unique_ptr<CDravDoc, void (*)(CDravDoc*)> unsited(new CDravDoc,
                                                         [](CDravDoc* d) { d->InternalRelease(); });
  EXPECT_EQ(unsited->GetExtendedControl(), nullptr);
}

TEST_F(DravDocAmbientTest, WithoutASiteNothingIsEmbeddedOrHosted) {
  std::unique_ptr<CDravDoc, void (*)(CDravDoc*)> doc(new CDravDoc,
                                                     [](CDravDoc* d) { d->InternalRelease(); });
  // Without a site each question falls back to false or 0, the same result as an ambient the
  // container does not answer. Callers cannot tell the two situations apart from the value alone.
  EXPECT_FALSE(doc->IsRunEmbedded());
  EXPECT_FALSE(doc->IsHostedByApplication());
  EXPECT_FALSE(doc->IsInplaceServer());
  EXPECT_EQ(doc->GetCustomAmbientLong(kBwAmbientEmbedded), 0);
}

TEST_F(DravDocAmbientTest, ActivationMakesTheDocumentsViewAndItsCommandStates) {
  for (int32_t figureEdit : {0, 1}) {
    SCOPED_TRACE(figureEdit);
    host::ControlContainer container(300, 200);
    SitedDocument doc(container);
    doc->SetFigureEditExecution(figureEdit);
    // The code cancelled here is the very one expected to be prohibited afterwards: for figureEdit
    // 1 it is 0x202009A. Activation must therefore set the pair from the figure edit state,
    // whatever was asked for before the view existed.
    doc->CancelUpdateCode(figureEdit ? 0x202009A : 0x202009B);
    ASSERT_EQ(doc.ActivateInPlace(), S_OK);
    ASSERT_EQ(doc->GetViewCount(), 1);
    // GetNextView advances the position it is given, so each walk over the views starts again from
    // GetFirstViewPosition.
    POSITION p = doc->GetFirstViewPosition();
    COleUtlView* view = doc->GetNextView(p);
    auto* dravView = dynamic_cast<CDravView*>(view);
    ASSERT_NE(dravView, nullptr);
    EXPECT_EQ(view->GetDocument(), doc.operator->());
    // The view's window took what the document queued before it existed.
    EXPECT_FALSE(doc->GetCodeQueue().IsAllocated());
    EXPECT_TRUE(dravView->IsCommandProhibited(0x202005A));
    EXPECT_TRUE(dravView->IsCommandProhibited(0x202001A));
    EXPECT_TRUE(dravView->IsCommandProhibited(0x2020015));
    // The two codes exclude each other: figureEdit 1 prohibits 0x202009A and allows 0x202009B, and
    // figureEdit 0 does the reverse. The three codes above are prohibited in both rounds.
    EXPECT_EQ(dravView->IsCommandProhibited(0x202009A), figureEdit == 1);
    EXPECT_EQ(dravView->IsCommandProhibited(0x202009B), figureEdit == 0);
    // A second activation keeps the one view.
    ASSERT_EQ(doc.ActivateInPlace(), S_OK);
    EXPECT_EQ(doc->GetViewCount(), 1);
  }
}

// Leaving in-place activation allows again what the shown server item
// prohibited.
TEST_F(DravDocAmbientTest, LeavingInPlaceActivationAllowsTheShownItemsCommands) {
  constexpr uint32_t kShownCodes[] = {0x202004F, 0x2020066};
  host::ControlContainer container(300, 200);
  SitedDocument doc(container);
  ASSERT_EQ(doc.ActivateInPlace(), S_OK);
  POSITION p = doc->GetFirstViewPosition();
  auto* view = dynamic_cast<CDravView*>(doc->GetNextView(p));
  ASSERT_NE(view, nullptr);
  // The test prohibits the codes on the view directly, so no server item has to be shown. Only the
  // deactivation below can then be what allows them again.
  for (uint32_t code : kShownCodes) view->ProhibitOperation(code);
  IOleInPlaceObject* inPlace = nullptr;
  ASSERT_EQ(doc->ExternalQueryInterface(&IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)),
            S_OK);
  EXPECT_EQ(inPlace->InPlaceDeactivate(), S_OK);
  inPlace->Release();
  // Deactivation destroys the window but not the view object, so the pointer obtained earlier is
  // still valid for the command checks that follow.
  EXPECT_EQ(view->m_hWnd, nullptr);
  for (uint32_t code : kShownCodes) EXPECT_FALSE(view->IsCommandProhibited(code)) << code;
}

// Leaving in-place activation marks the document to be saved back into
// the container when the full-editing variant keeps every change or the
// document was changed; an unchanged document stays clean.
TEST_F(DravDocAmbientTest, LeavingInPlaceActivationMarksAChangedDocumentToBeSavedBack) {
  struct Case {
    const char* name;
    bool fullEditing;
    bool changed;
    // What IsDirty must answer after deactivation: S_OK means there are changes to save and
    // S_FALSE means there are none. Both are success codes, so the comparisons are made with the
    // exact value and not with SUCCEEDED.
    HRESULT dirty;
  };
  const Case cases[] = {
      {"unchanged", false, false, S_FALSE},
      {"changed", false, true, S_OK},
      {"full editing", true, false, S_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::ControlContainer container(300, 200);
    if (c.fullEditing) container.SetCustomAmbient(kBwAmbientFullEditing, Long(1));
    SitedDocument doc(container);
    ASSERT_EQ(doc.ActivateInPlace(), S_OK);
    IPersistStorage* persist = nullptr;
    ASSERT_EQ(doc->ExternalQueryInterface(&IID_IPersistStorage, reinterpret_cast<void**>(&persist)),
              S_OK);
    if (c.changed) doc->SetModified();
    // Checked before leaving, so that the dirty state seen later can come only from the
    // deactivation. A modified document alone does not yet report itself dirty through
    // IPersistStorage.
    ASSERT_EQ(persist->IsDirty(), S_FALSE) << "activating or changing marked it already";
    IOleInPlaceObject* inPlace = nullptr;
    ASSERT_EQ(
        doc->ExternalQueryInterface(&IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)),
        S_OK);
    EXPECT_EQ(inPlace->InPlaceDeactivate(), S_OK);
    inPlace->Release();
    EXPECT_EQ(persist->IsDirty(), c.dirty);
    persist->Release();
  }
}

// An embedded document's slide settings are its container's: starting its
// contents over keeps them, where a document of its own takes the
// application's template again.
TEST_F(DravDocAmbientTest, ResettingAnEmbeddedDocumentsContentsKeepsItsSlideSettings) {
  for (const bool embedded : {true, false}) {
    SCOPED_TRACE(embedded);
    host::ControlContainer container(300, 200);
    if (embedded) container.SetCustomAmbient(kBwAmbientEmbedded, Long(1));
    SitedDocument doc(container);
    ASSERT_EQ(doc->IsRunEmbedded(), embedded);
    const int32_t templateMode = doc->GetApp()->GetSlideSetupTemplate()->m_values.inputMode;
    // Picks a mode that differs from the template's: a template mode of 1 gives 2, and any other
    // gives 1. If the two were equal, keeping the settings and taking the template again would
    // look the same.
    const int32_t otherMode = templateMode == 1 ? 2 : 1;
    doc->SetLoadedState(1);
    ASSERT_TRUE(doc->GetSlideSetup()->SetInputMode(otherMode));
    ASSERT_EQ(doc->ResetDocumentContents(0, 0), 1);
    // With a template mode of 1 the embedded document must still hold 2 after the reset, and the
    // independent one must be back at 1.
    EXPECT_EQ(doc->GetSlideSetup()->m_values.inputMode, embedded ? otherMode : templateMode);
  }
}

TEST_F(DravDocAmbientTest, CodesGoToTheActiveViewOnceItHasAWindow) {
  host::ControlContainer container(300, 200);
  SitedDocument doc(container);
  ASSERT_EQ(doc.ActivateInPlace(), S_OK);
  POSITION p = doc->GetFirstViewPosition();
  auto* view = dynamic_cast<CDravView*>(doc->GetNextView(p));
  ASSERT_NE(view, nullptr);
  // Activation alone does not make the view the active one, so this code waits in the document's
  // queue although a view with a window exists.
  doc->PostUpdateCode(0x2020030);
  EXPECT_TRUE(doc->GetCodeQueue().Contains(0x2020030));  // no active view yet
  doc->SetActiveView(view);
  // Once the view is active the code reaches it at once and bypasses the queue, as the next two
  // checks show from both sides.
  doc->PostUpdateCode(0x2020031);
  EXPECT_TRUE(view->IsCommandProhibited(0x2020031));
  EXPECT_FALSE(doc->GetCodeQueue().Contains(0x2020031));
  // Activation has prohibited 0x202005A, as the activation test checks, so cancelling it has a
  // visible effect on the view.
  doc->CancelUpdateCode(0x202005A);
  EXPECT_FALSE(view->IsCommandProhibited(0x202005A));
  // Numbers outside the operation codes change nothing.
  doc->PostUpdateCode(0x2020000);
  // One past the upper end of the range. 0x2020000 is ignored just below it, and 0x2020100, posted
  // last, is still accepted, which fixes both limits.
  doc->PostUpdateCode(0x2020101);
  EXPECT_FALSE(view->IsCommandProhibited(0x2020000));
  EXPECT_FALSE(view->IsCommandProhibited(0x2020101));
  doc->PostUpdateCode(0x2020100);
  EXPECT_TRUE(view->IsCommandProhibited(0x2020100));
}

TEST_F(DravDocAmbientTest, ANewEmbeddedStorageProhibitsTheCopysMissingCommand) {
  // One row per combination: a plain document queues neither code, an embedded one queues
  // 0x2020052, and an embedded one with full editing queues 0x202006C instead of it, not in
  // addition.
  struct Case {
    LONG embedded, fullEditing;
    bool plainCode, fullEditingCode;
  };
  const Case cases[] = {{0, 0, false, false}, {1, 0, true, false}, {1, 1, false, true}};
  for (const Case& k : cases) {
    host::ControlContainer container(300, 200);
    container.SetCustomAmbient(kBwAmbientEmbedded, Long(k.embedded));
    container.SetCustomAmbient(kBwAmbientFullEditing, Long(k.fullEditing));
    SitedDocument doc(container);
    ILockBytes* bytes = nullptr;
    IStorage* storage = nullptr;
    // The storage lives in memory. TRUE ties the global memory block to the ILockBytes object, so
    // the last release frees it and nothing is left on disk.
    ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
    ASSERT_EQ(StgCreateDocfileOnILockBytes(
                  bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
              S_OK);
    IPersistStorage* persist = nullptr;
    ASSERT_EQ(doc->ExternalQueryInterface(&IID_IPersistStorage, reinterpret_cast<void**>(&persist)),
              S_OK);
    EXPECT_EQ(persist->InitNew(storage), S_OK);
    persist->Release();
    storage->Release();
    bytes->Release();
    // The document is never activated here, so no view has taken the codes and they can be read
    // from the queue.
    EXPECT_EQ(doc->GetCodeQueue().Contains(0x2020052), k.plainCode);
    EXPECT_EQ(doc->GetCodeQueue().Contains(0x202006C), k.fullEditingCode);
    EXPECT_TRUE(doc->IsDataInitialised());
  }
}

// The core's command server as the component sees it: a run-time object
// whose "xbwAdd" records what it was given.
inline constexpr IID IID_IAddRecorder = com::MakeGuid("6A1F0C10-0000-4000-8000-00000000A010");

// RecordAdd is a static function named in a template argument and receives no recorder object, so
// what it sees goes into static members. These outlive a test, which is why the test sets the call
// count back to 0 before using it.
class AddRecorder : public CCmdTarget {
 public:
  AddRecorder();
  static void RecordAdd(shared::ArgFrame* frame, shared::ScriptValue* result);
  static inline int calls = 0;
  static inline int lastCount = -1;
  // What the run-time object the core was given stands for.
  static inline void* lastOwner = nullptr;
  shared::DeziInterfacePart m_xScript;

 protected:
  DECLARE_INTERFACE_MAP()
};

using AddRecorderTables = shared::DeziObjectClass<
    IID_IAddRecorder, shared::DeziMethod<u"xbwAdd", shared::kDeziNone, &AddRecorder::RecordAdd,
                                         shared::OptionalArg(shared::kDeziAny)>>;

// INTERFACE_PART joins its last argument to m_x, so the member must be called m_xScript for the
// map to find it. The entry lets QueryInterface for IID_IScriptObject succeed on the recorder.
BEGIN_INTERFACE_MAP(AddRecorder, CCmdTarget)
INTERFACE_PART(AddRecorder, IID_IScriptObject, Script)
END_INTERFACE_MAP()

AddRecorder::AddRecorder() : m_xScript(this, &AddRecorderTables::descriptor) {}

void AddRecorder::RecordAdd(shared::ArgFrame* frame, shared::ScriptValue*) {
  ++calls;
  lastCount = frame->count;
  // GetInterface hands out a reference of its own, which is released at the end of the function
  // whether or not the object turns out to be a run-time object.
  IUnknown* given = frame->PeekArg(0).GetInterface();
  IScriptObject* object = nullptr;
  if (given &&
      SUCCEEDED(given->QueryInterface(IID_IScriptObject, reinterpret_cast<void**>(&object)))) {
    // Only an object that answers IID_IScriptObject gets this far. A plain automation object
    // passed through unwrapped would leave lastOwner null and fail the comparison in the test.
    lastOwner = object->GetOwnerObject();
    object->Release();
  }
  if (given) given->Release();
}

void InvokeAdd(CDravDoc* doc) {
  // The zeroed frame carries no arguments, and its first argument position is the current top of
  // the script stack. The document's own xbwAdd has to supply the container's object itself.
  shared::ArgFrame frame{};
  frame.first = SprValueStack.top;
  shared::OwnedScriptValue result;
  doc->m_xScript.InvokeMember(-1, u"xbwAdd", kSprInvokeMethod, &frame, &result);
}

TEST_F(DravDocAmbientTest, AddHandsTheContainersObjectToTheCoresXbwAdd) {
  AddRecorder core;
  CDravControlApp& app = TheDravApp();
  host::ControlContainer container(300, 200);
  SitedDocument doc(container);
  AddRecorder::calls = 0;
  // These first two calls each lack one piece: here no command server is registered, and after the
  // registration the container still has no host object. Neither may reach the recorder, so the
  // count stays at 0.
  InvokeAdd(doc.operator->());  // no command server yet
  app.SetHostScriptObject(&core.m_xScript);
  InvokeAdd(doc.operator->());  // no container object
  EXPECT_EQ(AddRecorder::calls, 0);

  // The container's application object is a ready IDispatch, so it is reused as the host object.
  // The reference obtained here belongs to the test and is released at its end.
  IDispatch* automation = doc->GetCustomAmbientObject(kBwAmbientApplicationObject);
  ASSERT_NE(automation, nullptr);
  VARIANT object;
  VariantInit(&object);
  object.vt = VT_DISPATCH;
  object.pdispVal = automation;
  container.SetCustomAmbient(kBwAmbientHostObject, object);
  InvokeAdd(doc.operator->());
  // The recorder is a local of this test, while the application object is shared with other tests,
  // so the registered pointer is taken back as soon as the last call is made.
  app.SetHostScriptObject(nullptr);
  EXPECT_EQ(AddRecorder::calls, 1);
  // InvokeAdd passed no argument, so the one counted here was added by the document.
  EXPECT_EQ(AddRecorder::lastCount, 1);
  // The container's plain automation object reaches the core wrapped as a
  // run-time object.
  EXPECT_EQ(AddRecorder::lastOwner, static_cast<void*>(automation));
  automation->Release();
}

}  // namespace

namespace {

// Embedded in a container that asks for it (ambient 26), a change also sets
// the control base's own modified flag; no edit mark goes to that container.
TEST_F(DravDocAmbientTest, AnEmbeddedChangeSetsTheControlsModifiedFlagOnlyWithAmbient26) {
  for (LONG flag26 : {0, 1}) {
    SCOPED_TRACE(flag26);
    host::ControlContainer container(300, 200);
    container.SetCustomAmbient(kBwAmbientEmbedded, Long(1));
    container.SetCustomAmbient(kBwAmbientFullEditing, Long(flag26));
    SitedDocument doc(container);
    // One change, two flags: IsModified is true in both rounds, while the control base's own flag
    // follows the ambient, false for 0 and true for 1.
    doc->SetModified();
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetModifiedFlag(), flag26 == 1);
  }
}

}  // namespace
