// Frames, documents and document templates of the class library, and the
// automation of command targets through their dispatch maps.
#include <gtest/gtest.h>

#include <string>

#include "ProcessStateGuard.h"
#include "com/Bstr.h"
#include "com/DispatchMap.h"
#include "com/Variant.h"
#include "win/Windows.h"
#include "zidu/Document.h"
#include "zidu/Frame.h"
#include "zidu/WinApp.h"

namespace {

// Opens and closes documents through a template owned by an application, and calls command targets
// through their IDispatch part. The template makes CCountedDoc objects from their run-time class,
// and the static alive count shows which of them still exist, apart from what the template's own
// list says. The automation tests go from a name to its number to a method through the counter's
// dispatch map, and follow the reference counts that decide when a target ends.
class CCountedDoc : public CDocument {
  DECLARE_DYNCREATE(CCountedDoc)

 public:
  CCountedDoc() { ++alive; }
  ~CCountedDoc() override { --alive; }
  // A path with "missing" in it fails to open, so a test can take the template's failure path
  // without any file on disk.
  BOOL OnOpenDocument(LPCTSTR path) override {
    return std::u16string(path).find(u"missing") == std::u16string::npos;
  }
  static int alive;
};
int CCountedDoc::alive = 0;
IMPLEMENT_DYNCREATE(CCountedDoc, CDocument)

// A command target with two members reached by name.
class CAutomatedCounter : public CCmdTarget {
 public:
  // Without this call GetIDispatch would give null, as it does for the plain CCmdTarget in the
  // automation test.
  CAutomatedCounter() { EnableAutomation(); }
  LONG Count() { return count_; }
  void SetCount(LONG n) { count_ = n; }
  LONG Add(LONG n) { return count_ += n; }

 protected:
  const com::DispatchMap* GetDispatchMap() const override;

 private:
  LONG count_ = 0;
};

// The numbers are what GetIDsOfNames returns and Invoke takes: Add is 2 in both, so changing one
// here changes what callers must pass.
constexpr com::DispatchEntry kCounterEntries[] = {
    com::DispProperty<CCmdTarget, &CAutomatedCounter::Count, &CAutomatedCounter::SetCount>(u"Count",
                                                                                           1),
    com::DispMethod<CCmdTarget, &CAutomatedCounter::Add>(u"Add", 2),
};
constexpr com::DispatchMap kCounterMap{nullptr, kCounterEntries};
// Defined after the map it returns; the map needs the addresses of the class's methods, so the
// class can only declare this beforehand.
const com::DispatchMap* CAutomatedCounter::GetDispatchMap() const { return &kCounterMap; }

class FramesAndDocuments : public ::testing::Test {
 protected:
  void SetUp() override {
    guard_.Reset(BwResetWindows);
    app_ = std::make_unique<CWinApp>(nullptr, &state_);
    manage_ = std::make_unique<AFX_MAINTAIN_STATE2>(&state_);
    // Handed to the application on the next line and not deleted by the fixture; docs_ is only a
    // way to reach it.
    docs_ = new CDocTemplate(RUNTIME_CLASS(CCountedDoc), u"Drawing");
    app_->AddDocTemplate(docs_);
  }
  // Windows go first, while the application and its module state still exist. The count is read
  // only after app_ is reset, because that is what closes documents a test left open.
  void TearDown() override {
    BwResetWindows();
    manage_.reset();
    app_.reset();
    EXPECT_EQ(CCountedDoc::alive, 0) << "the application's templates close their documents";
    guard_.Release();
  }
  // The frame is not deleted here or in TearDown: it deletes itself when its window is destroyed.
  CFrameWnd* MakeMainFrame() {
    auto* frame = new CFrameWnd;
    EXPECT_TRUE(
        frame->CreateFrame(u"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{10, 10, 410, 310}));
    app_->m_pMainWnd = frame;
    return frame;
  }

  testsupport::ProcessStateGuard guard_;
  AFX_MODULE_STATE state_;
  std::unique_ptr<CWinApp> app_;
  std::unique_ptr<AFX_MAINTAIN_STATE2> manage_;
  CDocTemplate* docs_ = nullptr;
};

TEST_F(FramesAndDocuments, NewDocumentsAreNumberedPerTemplateAndOpenedOnesTakeTheirFileName) {
  CDocument* first = docs_->OpenDocumentFile(nullptr, TRUE);
  CDocument* second = docs_->OpenDocumentFile(nullptr, TRUE);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->GetTitle().str(), u"Drawing1");
  EXPECT_EQ(second->GetTitle().str(), u"Drawing2");
  EXPECT_TRUE(first->GetPathName().IsEmpty());
  CDocument* opened = docs_->OpenDocumentFile(u"C:\\a\\b.bdd", FALSE);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->GetPathName().str(), u"C:\\a\\b.bdd");
  EXPECT_EQ(opened->GetTitle().str(), u"b.bdd");
  // A document that cannot be read is gone and nothing is counted.
  EXPECT_EQ(docs_->OpenDocumentFile(u"C:\\missing.bdd", TRUE), nullptr);
  // Two new documents and b.bdd make 3. The alive count is compared as well, since a failed
  // document could be off the list and still not be deleted.
  EXPECT_EQ(docs_->GetDocCount(), 3);
  EXPECT_EQ(CCountedDoc::alive, 3);
  // GetNextDoc moves pos on as it returns a document, so the two calls give the first two in the
  // order they were opened.
  POSITION pos = docs_->GetFirstDocPosition();
  EXPECT_EQ(docs_->GetNextDoc(pos), first);
  EXPECT_EQ(docs_->GetNextDoc(pos), second);
}

TEST_F(FramesAndDocuments, TheShownDocumentBecomesActiveAndClosingTheMainFrameClosesAll) {
  CFrameWnd* frame = MakeMainFrame();
  // Kept apart from the frame, because the object is gone after WM_CLOSE and its m_hWnd can no
  // longer be read.
  HWND hwnd = frame->m_hWnd;
  CDocument* doc = docs_->OpenDocumentFile(nullptr, TRUE);
  EXPECT_EQ(frame->GetActiveDocument(), doc);
  docs_->OpenDocumentFile(nullptr, FALSE);
  EXPECT_EQ(frame->GetActiveDocument(), doc) << "a hidden new document is not shown";
  // The shown and the hidden document are both alive here; closing the shown one leaves 1 and the
  // frame without an active document.
  doc->OnCloseDocument();
  EXPECT_EQ(frame->GetActiveDocument(), nullptr);
  EXPECT_EQ(CCountedDoc::alive, 1);
  SendMessageW(hwnd, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(CCountedDoc::alive, 0);
  EXPECT_EQ(app_->GetMainWnd(), nullptr) << "the frame deleted itself";
}

TEST_F(FramesAndDocuments, TheSystemCloseCommandClosesAndContextHelpEntersHelpMode) {
  CFrameWnd* frame = MakeMainFrame();
  HWND hwnd = frame->m_hWnd;
  SendMessageW(hwnd, WM_COMMAND, ID_CONTEXT_HELP, 0);
  EXPECT_TRUE(frame->m_bHelpMode);
  SendMessageW(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(hwnd));
  // Windows uses the low four bits of a system command itself, so they must be masked off before
  // comparing: 0xF062 & 0xFFF0 is 0xF060, SC_CLOSE.
  SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE | 2, 0);
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST(CmdTargetAutomation, AnAutomatedTargetAnswersItsMapThroughIDispatch) {
  CCmdTarget plain;
  EXPECT_EQ(plain.GetIDispatch(FALSE), nullptr);
  void* none = nullptr;
  EXPECT_EQ(plain.ExternalQueryInterface(&IID_IDispatch, &none), E_NOINTERFACE);

  auto* counter = new CAutomatedCounter;
  IDispatch* dispatch = nullptr;
  ASSERT_EQ(counter->ExternalQueryInterface(&IID_IDispatch, reinterpret_cast<void**>(&dispatch)),
            S_OK);
  EXPECT_EQ(dispatch, counter->GetIDispatch(FALSE));
  EXPECT_EQ(CCmdTarget::FromIDispatch(dispatch), counter);
  // Lower case on purpose: the map holds "Add", and names are matched without regard to case.
  LPOLESTR names[] = {const_cast<LPOLESTR>(u"add")};
  DISPID id = 0;
  ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK);
  EXPECT_EQ(id, 2);
  VARIANT arg;
  VariantInit(&arg);
  arg.vt = VT_I4;
  arg.lVal = 5;
  DISPPARAMS params{&arg, nullptr, 1, 0};
  VARIANT result;
  VariantInit(&result);
  ASSERT_EQ(dispatch->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr),
            S_OK);
  EXPECT_EQ(result.lVal, 5);
  // A text that is no number is the dispatch layer's type mismatch.
  arg.vt = VT_BSTR;
  arg.bstrVal = SysAllocString(u"five");
  UINT argErr = 99;
  EXPECT_EQ(dispatch->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, &argErr),
            DISP_E_TYPEMISMATCH);
  // The index into rgvarg of the argument that failed. It starts at 99, so a call that leaves it
  // unset does not pass for index 0.
  EXPECT_EQ(argErr, 0u);
  // Frees the string; the failed Invoke leaves the argument with its caller.
  VariantClear(&arg);
  EXPECT_EQ(counter->Count(), 5);
  // Two references are to be given back: the one from the query here, and the one the object was
  // made with below.
  dispatch->Release();
  counter->ExternalRelease();
}

// A target whose hook answers IDispatch with another target's part.
class CHookedTarget : public CCmdTarget {
 public:
  explicit CHookedTarget(CCmdTarget* other) : other_(other) {}
  // Passing FALSE returns the pointer uncounted; ExternalQueryInterface adds the caller's
  // reference to whatever the hook answers.
  LPUNKNOWN GetInterfaceHook(const void* iid) override {
    return *static_cast<const IID*>(iid) == IID_IDispatch ? other_->GetIDispatch(FALSE) : nullptr;
  }

 private:
  CCmdTarget* other_;
};

TEST(CmdTargetHooks, AHookedInterfaceIsCountedOnItsOwnObject) {
  auto* other = new CAutomatedCounter;
  CHookedTarget target(other);
  IDispatch* dispatch = nullptr;
  ASSERT_EQ(target.ExternalQueryInterface(&IID_IDispatch, reinterpret_cast<void**>(&dispatch)),
            S_OK);
  EXPECT_EQ(dispatch, other->GetIDispatch(FALSE));
  // One from new and one for the pointer handed out make 2. The target stays at 1, because the
  // later Release reaches only the other object and would not undo a reference counted on the
  // target.
  EXPECT_EQ(other->m_dwRef, 2);
  EXPECT_EQ(target.m_dwRef, 1);
  dispatch->Release();
  EXPECT_EQ(other->m_dwRef, 1);
  other->ExternalRelease();
}

}  // namespace
