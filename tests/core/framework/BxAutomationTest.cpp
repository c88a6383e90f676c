// The automation objects Application, Documents and Document, reached as a
// client reaches them: through the IDispatch of a CBxStupApp, names turned
// into ids with GetIDsOfNames.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "BxAutomation.h"
#include "BxDocument.h"
#include "BxFrames.h"
#include "BxSplashWnd.h"
#include "FrameTestApp.h"
#include "ProcessStateGuard.h"
#include "com/Bstr.h"
#include "com/Variant.h"
#include "win/Windows.h"

namespace {

using frametest::StoredState;

// One automation value with its call's result.
struct Answer {
  // Starts as a failure, so an Answer that no call has filled in cannot pass for S_OK.
  HRESULT hr = E_FAIL;
  VARIANT value;
  // Zeroed because the destructor frees the three strings even when the call raised no exception;
  // SysFreeString accepts null.
  EXCEPINFO error{};
  Answer() { VariantInit(&value); }
  ~Answer() {
    // Frees a BSTR or releases an object, so what Object() returns is borrowed and lasts as long
    // as the Answer, unless someone takes a reference of their own.
    VariantClear(&value);
    SysFreeString(error.bstrSource);
    SysFreeString(error.bstrDescription);
    SysFreeString(error.bstrHelpFile);
  }
  // A copy would hold the same BSTRs and object pointer, and both destructors would free them.
  Answer(const Answer&) = delete;
  Answer& operator=(const Answer&) = delete;
  // Gives "(no text)" for another type and for a null BSTR, so a test that expects u"" asks for a
  // real, empty string and not just for the absence of text.
  std::u16string Text() const {
    return value.vt == VT_BSTR && value.bstrVal ? std::u16string(value.bstrVal) : u"(no text)";
  }
  IDispatch* Object() const { return value.vt == VT_DISPATCH ? value.pdispVal : nullptr; }
};

// Turns a member name into its id as a late-bound client would. A name that is not found fails the
// test without stopping it.
DISPID IdOf(IDispatch* target, const char16_t* name) {
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  DISPID id = DISPID_UNKNOWN;
  EXPECT_EQ(target->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK) << std::string(name, name + 0);
  return id;
}

// Calls a member by name with the arguments in declaration order.
void Call(Answer& answer, IDispatch* target, const char16_t* name, WORD flags,
          std::vector<VARIANT> args = {}) {
  // DISPPARAMS wants the arguments last first, so {a, b} is passed as {b, a}. The copies are
  // bitwise and share their strings with args, which is why only args is cleared afterwards.
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  // Invoke requires the new value of a property put to be a named argument with this id. Other
  // calls pass no named arguments.
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.data(), flags == DISPATCH_PROPERTYPUT ? &named : nullptr,
                    static_cast<UINT>(reversed.size()), flags == DISPATCH_PROPERTYPUT ? 1u : 0u};
  // A put hands over no place for a result, so answer.value stays VT_EMPTY and only hr and error
  // tell how it went.
  answer.hr = target->Invoke(IdOf(target, name), IID_NULL, 0, flags, &params,
                             flags == DISPATCH_PROPERTYPUT ? nullptr : &answer.value, &answer.error,
                             nullptr);
  // Call owns its arguments: a string made by Text() is freed here, so a VARIANT passed in must
  // not be used or cleared again by the caller.
  for (VARIANT& v : args) VariantClear(&v);
}

VARIANT Long(LONG n) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = n;
  return v;
}
VARIANT Single(float f) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_R4;
  v.fltVal = f;
  return v;
}
// Allocates a BSTR that Call frees, so each result is meant for one call.
VARIANT Text(const char16_t* text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(text);
  return v;
}

// Each test gets its own module state, application with one document template, and client pointer.
// Tests that need a main window make it themselves with MakeFrame, so the members that do without
// one can be tested alone.
class Automation : public ::testing::Test {
 protected:
  void SetUp() override {
    // The guard is set up before anything else is created and released last in TearDown, so it
    // spans the whole life of the application and its windows.
    guard_.Reset(BwResetWindows)
        .Reset(frametest::ClearStoredState)
        .Reset(BxFreeShortProductName)
        .Reset(ResetStartupSplash);
    app_ = std::make_unique<frametest::TestApp>(&state_);
    // Makes state_ the current module state until manage_ is reset. The template and the stup
    // below are created under it.
    manage_ = std::make_unique<AFX_MAINTAIN_STATE2>(&state_);
    // The name "Drawing" is the base of new titles: the first document added is called "Drawing1".
    app_->AddDocTemplate(new CDocTemplate(RUNTIME_CLASS(CBxDocument), u"Drawing"));
    // The new object starts with one reference of its own. The query adds the client's, and the
    // release below drops the first, so client_ then holds the only one and stup_ merely points.
    stup_ = new CBxStupApp;
    ASSERT_EQ(stup_->ExternalQueryInterface(&IID_IDispatch, reinterpret_cast<void**>(&client_)),
              S_OK);
    stup_->ExternalRelease();
  }
  // The order matters: the client's reference goes while the module state is still current, then
  // the windows, then the state switch, then the application. The null check serves the test that
  // releases client_ itself, and resetting an already empty manage_ or app_ does nothing.
  void TearDown() override {
    if (client_) client_->Release();
    BwResetWindows();
    manage_.reset();
    app_.reset();
    guard_.Release();
  }
  template <typename Frame>
  Frame* MakeFrame() {
    auto* frame = new Frame;
    // The rectangle puts the frame at 100, 50 with a width of 400 and a height of 300. The tests
    // below rely on these numbers.
    EXPECT_TRUE(
        frame->CreateFrame(u"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 50, 500, 350}));
    // Caption, Left, Visible and the like act on the application's main window, so without this
    // line they would not reach the frame.
    app_->m_pMainWnd = frame;
    return frame;
  }
  // The Documents object, with a reference the test releases.
  IDispatch* Documents() {
    Answer docs;
    Call(docs, client_, u"Documents", DISPATCH_PROPERTYGET);
    EXPECT_EQ(docs.hr, S_OK);
    IDispatch* object = docs.Object();
    // The local Answer releases its reference when the function returns, so the caller needs one
    // of its own.
    if (object) object->AddRef();
    return object;
  }
  // Runs what has been posted, such as the WM_CLOSE of Quit, and returns once the queue is empty;
  // GetMessageW would wait for more.
  static void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }

  testsupport::ProcessStateGuard guard_;
  // Declared before app_ and manage_, which are both given its address, so that it is destroyed
  // after them.
  AFX_MODULE_STATE state_;
  std::unique_ptr<frametest::TestApp> app_;
  std::unique_ptr<AFX_MAINTAIN_STATE2> manage_;
  // Not an owner: the object lives by the reference in client_ and is gone once that is released.
  CBxStupApp* stup_ = nullptr;
  IDispatch* client_ = nullptr;
};

TEST_F(Automation, TheRoadOfAClient) {
  CBxMDIFrame* frame = MakeFrame<CBxMDIFrame>();
  // Copied now because the handle is still checked after the frame has closed.
  HWND hwnd = frame->m_hWnd;
  IDispatch* docs = Documents();
  ASSERT_NE(docs, nullptr);
  Answer first, second, count;
  Call(first, docs, u"Add", DISPATCH_METHOD);
  Call(second, docs, u"Add", DISPATCH_METHOD);
  ASSERT_NE(first.Object(), nullptr);
  Call(count, docs, u"Count", DISPATCH_PROPERTYGET);
  EXPECT_EQ(count.value.vt, VT_I4);
  EXPECT_EQ(count.value.lVal, 2);
  Answer item, title, name;
  // Item counts from one, so with two documents 1 and 2 are valid and 1 is the first added.
  Call(item, docs, u"Item", DISPATCH_METHOD, {Long(1)});
  ASSERT_NE(item.Object(), nullptr);
  EXPECT_EQ(item.Object(), first.Object()) << "one Document object per document";
  Call(title, item.Object(), u"Title", DISPATCH_PROPERTYGET);
  EXPECT_EQ(title.Text(), u"Drawing1");
  Call(name, item.Object(), u"Name", DISPATCH_PROPERTYGET);
  EXPECT_EQ(name.Text(), u"") << "no path yet";
  // With two documents these lie just below the range, just above it and in the negatives. Each
  // succeeds with a null object instead of an error, so a client has to test the object and not
  // the result.
  for (LONG index : {0, 3, -1}) {
    Answer none;
    Call(none, docs, u"Item", DISPATCH_METHOD, {Long(index)});
    EXPECT_EQ(none.hr, S_OK);
    EXPECT_EQ(none.value.vt, VT_DISPATCH) << index;
    EXPECT_EQ(none.Object(), nullptr) << index;
  }
  // The main window's caption and place.
  Answer caption, left;
  Call(caption, client_, u"Caption", DISPATCH_PROPERTYPUT, {Text(u"図面 - Dravik")});
  EXPECT_EQ(caption.hr, S_OK);
  WCHAR text[64] = {};
  GetWindowTextW(hwnd, text, 64);
  EXPECT_EQ(std::u16string(text), u"図面 - Dravik");
  // The fraction is cut off, not rounded: 100.7 becomes 100, where rounding would give 101.
  Call(left, client_, u"Left", DISPATCH_PROPERTYPUT, {Single(100.7f)});
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  RECT r{};
  GetWindowRect(hwnd, &r);
  // Left is counted from the work area, not the screen, so a taskbar at the left edge shifts the
  // window's screen position by work.left.
  EXPECT_EQ(r.left, 100 + work.left);
  // Moving the left edge keeps the width, 500 - 100 = 400.
  EXPECT_EQ(r.right - r.left, 400);
  // Quit posts WM_CLOSE: the application is asked, the frame goes and the
  // window state is kept.
  Answer quit;
  Call(quit, client_, u"Quit", DISPATCH_METHOD);
  EXPECT_EQ(quit.hr, S_OK);
  EXPECT_TRUE(IsWindow(hwnd)) << "posted, not sent";
  Pump();
  EXPECT_EQ(app_->closeAsked, 1);
  EXPECT_FALSE(IsWindow(hwnd));
  // 1 is SW_SHOWNORMAL.
  EXPECT_EQ(StoredState(u"ShowCmd"), 1);
  // The stored place is relative to the work area too, hence plain 100 here against 100 +
  // work.left on the screen. Top, width and height are still those given by MakeFrame.
  EXPECT_EQ(StoredState(u"Left"), 100);
  EXPECT_EQ(StoredState(u"Top"), 50);
  EXPECT_EQ(StoredState(u"Width"), 400);
  EXPECT_EQ(StoredState(u"Height"), 300);
  // The documents were closed with the frame; the Document object the
  // client keeps answers empty values.
  Answer gone;
  // first still holds its reference, so the automation object outlives the document it stood for
  // and must cope without it.
  Call(gone, first.Object(), u"Title", DISPATCH_PROPERTYGET);
  EXPECT_EQ(gone.hr, S_OK);
  EXPECT_EQ(gone.Text(), u"");
  docs->Release();
}

TEST_F(Automation, MembersAreNumberedFromOneInTheirOrder) {
  MakeFrame<CBxMDIFrame>();
  // In each list the properties come first and then the methods, both in alphabetical order, and
  // the position plus one is the id. Name, tenth in this list, has id 10. A client may have stored
  // these numbers, so a member inserted in the middle would shift every id after it.
  const std::vector<const char16_t*> application = {
      u"ActiveDocument", u"Application", u"Caption", u"DefaultFilePath",
      u"Documents",      u"FullName",    u"Height",  u"Interactive",
      u"Left",           u"Name",        u"Parent",  u"Path",
      u"StatusBar",      u"Top",         u"Visible", u"Width",
      u"Help",           u"Quit",        u"Repeat",  u"Undo"};
  const std::vector<const char16_t*> documents = {u"Application", u"Count", u"Parent", u"Add",
                                                  u"Close",       u"Item",  u"Open"};
  const std::vector<const char16_t*> document = {
      u"Application", u"Author",       u"Comments",      u"FullName", u"Keywords",
      u"Name",        u"Parent",       u"Path",          u"ReadOnly", u"Saved",
      u"Subject",     u"Title",        u"Activate",      u"Close",    u"NewWindow",
      u"Print",       u"PrintPreview", u"RevertToSaved", u"Save",     u"SaveAs"};
  IDispatch* docs = Documents();
  Answer doc;
  Call(doc, docs, u"Add", DISPATCH_METHOD);
  ASSERT_NE(doc.Object(), nullptr);
  struct Case {
    IDispatch* target;
    const std::vector<const char16_t*>* names;
  } cases[] = {{client_, &application}, {docs, &documents}, {doc.Object(), &document}};
  for (const Case& c : cases) {
    for (size_t i = 0; i < c.names->size(); ++i) {
      EXPECT_EQ(IdOf(c.target, (*c.names)[i]), static_cast<DISPID>(i + 1));
    }
  }
  docs->Release();
}

TEST_F(Automation, DocumentNamesComeFromThePathName) {
  MakeFrame<CBxMDIFrame>();
  IDispatch* docs = Documents();
  Answer opened;
  Call(opened, docs, u"Open", DISPATCH_METHOD, {Text(u"C:\\a\\b.bdd")});
  ASSERT_NE(opened.Object(), nullptr);
  // Path keeps its closing backslash, so Path and Name joined give FullName again.
  struct Case {
    const char16_t* member;
    const char16_t* value;
  } withPath[] = {{u"FullName", u"C:\\a\\b.bdd"}, {u"Path", u"C:\\a\\"}, {u"Name", u"b.bdd"}};
  for (const Case& c : withPath) {
    Answer a;
    Call(a, opened.Object(), c.member, DISPATCH_PROPERTYGET);
    EXPECT_EQ(a.Text(), c.value) << std::u16string(c.member).size();
  }
  // A document made by Add has no file yet, so all three names are empty, though its title is not.
  Answer added;
  Call(added, docs, u"Add", DISPATCH_METHOD);
  for (const char16_t* member : {u"FullName", u"Path", u"Name"}) {
    Answer a;
    Call(a, added.Object(), member, DISPATCH_PROPERTYGET);
    EXPECT_EQ(a.Text(), u"");
  }
  // Saved follows the modified flag; a read-only property refuses a put.
  Answer saved, refused;
  // A new document is unmodified and therefore counts as saved, even without a file.
  Call(saved, added.Object(), u"Saved", DISPATCH_PROPERTYGET);
  EXPECT_EQ(saved.value.boolVal, VARIANT_TRUE);
  Call(refused, added.Object(), u"FullName", DISPATCH_PROPERTYPUT, {Text(u"C:\\x.bdd")});
  // The refusal comes as an exception: Invoke returns the general code, and the particular reason
  // is in the scode of the EXCEPINFO.
  EXPECT_EQ(refused.hr, DISP_E_EXCEPTION);
  EXPECT_EQ(refused.error.scode, kBxSetNotSupported);
  docs->Release();
}

TEST_F(Automation, ApplicationNameIsTheProductNameUpToItsFirstBlank) {
  // The blank before the 11 ends the name. No frame is made here, so Name has to work without a
  // main window.
  app_->settings.product = u"Dravik 11";
  Answer name;
  Call(name, client_, u"Name", DISPATCH_PROPERTYGET);
  EXPECT_EQ(name.Text(), u"Dravik");
}

TEST_F(Automation, AMaximisedFrameAnswersItsMaximisedPlaceAndIgnoresPuts) {
  CBxMDIFrame* frame = MakeFrame<CBxMDIFrame>();
  ShowWindow(frame->m_hWnd, SW_SHOWMAXIMIZED);
  RECT before{};
  GetWindowRect(frame->m_hWnd, &before);
  Answer left;
  Call(left, client_, u"Left", DISPATCH_PROPERTYGET);
  EXPECT_EQ(left.value.vt, VT_R4);
  EXPECT_EQ(left.value.fltVal, 0.0f) << "the maximised x, not the normal 100";
  // The puts are ignored without an error: they answer S_OK, so a client learns of it only by
  // reading the place back.
  for (const char16_t* member : {u"Left", u"Top", u"Width", u"Height"}) {
    Answer put;
    Call(put, client_, member, DISPATCH_PROPERTYPUT, {Single(33)});
    EXPECT_EQ(put.hr, S_OK);
  }
  RECT after{};
  GetWindowRect(frame->m_hWnd, &after);
  EXPECT_TRUE(EqualRect(&before, &after));
  // Restoring shows that Left was not quietly kept for later either: the normal place is still 100
  // and not 33.
  ShowWindow(frame->m_hWnd, SW_RESTORE);
  Answer normal;
  Call(normal, client_, u"Left", DISPATCH_PROPERTYGET);
  EXPECT_EQ(normal.value.fltVal, 100.0f);
}

// A frame whose maximised place is its own, away from the screen's corner.
class CClientPlacedFrame : public CBxMDIFrame {
 public:
  // Set in the constructor so that it is in place before MakeFrame creates the window.
  CClientPlacedFrame() { m_dwFlags = kBxFrameMaximizedRect; }
  // The offset of 20, 30 keeps the maximised place apart from both the origin and the normal 100,
  // 50, so a mix-up would show.
  void GetMaximizedRect(RECT* rect) override { *rect = RECT{20, 30, 620, 430}; }
};

TEST_F(Automation, LeftAndTopAnswerTheMaximisedOrMinimisedPosition) {
  CClientPlacedFrame* frame = MakeFrame<CClientPlacedFrame>();
  HWND hwnd = frame->m_hWnd;
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  struct Case {
    int show;
  } cases[] = {{SW_SHOWMAXIMIZED}, {SW_SHOWMINIMIZED}, {SW_SHOWNORMAL}};
  for (const Case& c : cases) {
    ShowWindow(hwnd, c.show);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ASSERT_TRUE(GetWindowPlacement(hwnd, &placement));
    // The default is for the normal state. rcNormalPosition is already in work area coordinates
    // and needs no conversion.
    POINT expected{placement.rcNormalPosition.left, placement.rcNormalPosition.top};
    // GetMaximizedRect gives screen coordinates, so the work area's origin is taken off: with
    // work.left at 0 the answer is 20, with 60 it would be -40.
    if (c.show == SW_SHOWMAXIMIZED) expected = POINT{20 - work.left, 30 - work.top};
    // While minimised, the answer is the minimised position and not the place the frame would
    // return to.
    if (c.show == SW_SHOWMINIMIZED) expected = placement.ptMinPosition;
    Answer left, top;
    Call(left, client_, u"Left", DISPATCH_PROPERTYGET);
    Call(top, client_, u"Top", DISPATCH_PROPERTYGET);
    EXPECT_EQ(left.value.fltVal, static_cast<float>(expected.x)) << c.show;
    EXPECT_EQ(top.value.fltVal, static_cast<float>(expected.y)) << c.show;
  }
  Answer normal;
  Call(normal, client_, u"Left", DISPATCH_PROPERTYGET);
  EXPECT_EQ(normal.value.fltVal, 100.0f);
}

TEST_F(Automation, BadPlacesFromClientsMoveNothing) {
  CBxMDIFrame* frame = MakeFrame<CBxMDIFrame>();
  // None of these fits a LONG: 3.0e9 is above its limit of 2147483647, and a float outside the
  // range has no defined conversion to an integer in C++. They must be caught before the
  // conversion.
  const float bad[] = {std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::infinity(), 3.0e9f, -3.0e9f};
  for (const char16_t* member : {u"Left", u"Top", u"Width", u"Height"}) {
    for (float value : bad) {
      Answer put;
      Call(put, client_, member, DISPATCH_PROPERTYPUT, {Single(value)});
      // The whole rectangle is checked after each single put, since a bad width could also show as
      // a moved right edge.
      RECT r{};
      GetWindowRect(frame->m_hWnd, &r);
      EXPECT_EQ(r.left, 100) << value;
      EXPECT_EQ(r.top, 50) << value;
      EXPECT_EQ(r.right, 500) << value;
      EXPECT_EQ(r.bottom, 350) << value;
    }
  }
  // A value that is no number is the dispatch layer's type mismatch.
  IDispatch* docs = Documents();
  Answer item;
  Call(item, docs, u"Item", DISPATCH_METHOD, {Text(u"first")});
  // 0x80020005 is DISP_E_TYPEMISMATCH: the text cannot be turned into the number that Item takes.
  EXPECT_EQ(item.hr, static_cast<HRESULT>(0x80020005));
  docs->Release();
}

TEST_F(Automation, DocumentsCloseOnAnSdiFramePostsCloseToIt) {
  CBxSDIFrame* frame = MakeFrame<CBxSDIFrame>();
  HWND hwnd = frame->m_hWnd;
  IDispatch* docs = Documents();
  Answer added, closed;
  Call(added, docs, u"Add", DISPATCH_METHOD);
  Call(closed, docs, u"Close", DISPATCH_METHOD);
  EXPECT_EQ(closed.hr, S_OK);
  MSG msg;
  // PM_NOREMOVE leaves the message in the queue, so that Pump can still deliver it and close the
  // frame.
  ASSERT_TRUE(PeekMessageW(&msg, hwnd, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_CLOSE);
  Pump();
  EXPECT_FALSE(IsWindow(hwnd));
  docs->Release();
}

TEST_F(Automation, DocumentsCloseOnAnMdiFrameClosesEveryTemplatesDocuments) {
  CBxMDIFrame* frame = MakeFrame<CBxMDIFrame>();
  auto* second = new CDocTemplate(RUNTIME_CLASS(CBxDocument), u"Other");
  app_->AddDocTemplate(second);
  // Null stands for a new document without a file, and FALSE creates it without showing it.
  second->OpenDocumentFile(nullptr, FALSE);
  IDispatch* docs = Documents();
  Answer added, count, closed;
  Call(added, docs, u"Add", DISPATCH_METHOD);
  Call(count, docs, u"Count", DISPATCH_PROPERTYGET);
  EXPECT_EQ(count.value.lVal, 1) << "the second template's document is not counted";
  Call(closed, docs, u"Close", DISPATCH_METHOD);
  // Unlike on the SDI frame, closing the documents leaves the main window open.
  EXPECT_TRUE(IsWindow(frame->m_hWnd));
  // Count could not show this, as it leaves out the second template; Close reaches further than
  // Count does.
  EXPECT_EQ(second->GetDocCount(), 0);
  Answer after;
  Call(after, docs, u"Count", DISPATCH_PROPERTYGET);
  EXPECT_EQ(after.value.lVal, 0);
  docs->Release();
}

TEST_F(Automation, WithoutAnApplicationTheStupAnswersNotImplemented) {
  manage_.reset();
  app_.reset();
  LPOLESTR names[] = {const_cast<LPOLESTR>(u"Name")};
  DISPID id = 0;
  // A module state with no application in it becomes the current one. It is declared before none,
  // so the switch is undone before the state is destroyed.
  AFX_MODULE_STATE empty;
  AFX_MAINTAIN_STATE2 none(&empty);
  // 0x80004001 is E_NOTIMPL. The client's pointer itself is still valid; only the application
  // behind it is gone.
  EXPECT_EQ(client_->GetIDsOfNames(IID_NULL, names, 1, 0, &id), static_cast<HRESULT>(0x80004001));
  DISPPARAMS params{};
  // 10 is the id of Name, given directly because GetIDsOfNames no longer resolves it.
  EXPECT_EQ(
      client_->Invoke(10, IID_NULL, 0, DISPATCH_PROPERTYGET, &params, nullptr, nullptr, nullptr),
      static_cast<HRESULT>(0x80004001));
  UINT count = 7;
  EXPECT_EQ(client_->GetTypeInfoCount(&count), static_cast<HRESULT>(0x80004001));
}

TEST_F(Automation, TheMainWindowsSizeVisibilityAndTheDefaultPath) {
  CBxMDIFrame* frame = MakeFrame<CBxMDIFrame>();
  HWND hwnd = frame->m_hWnd;
  Answer width, height, hide, shown, path, pathBack, folder, interactive, status;
  Call(width, client_, u"Width", DISPATCH_PROPERTYPUT, {Single(250.9f)});
  // The height goes in as a whole number while the width is a float, so the dispatch layer has to
  // convert it. The width's 250.9 is cut to 250.
  Call(height, client_, u"Height", DISPATCH_PROPERTYPUT, {Long(120)});
  RECT r{};
  GetWindowRect(hwnd, &r);
  EXPECT_EQ(r.left, 100) << "the place is kept";
  EXPECT_EQ(r.right - r.left, 250);
  EXPECT_EQ(r.bottom - r.top, 120);
  // There is no helper for VT_BOOL. It owns no memory, so the clearing in Call does no more than
  // empty a copy.
  VARIANT no;
  VariantInit(&no);
  no.vt = VT_BOOL;
  no.boolVal = VARIANT_FALSE;
  Call(hide, client_, u"Visible", DISPATCH_PROPERTYPUT, {no});
  EXPECT_FALSE(IsWindowVisible(hwnd));
  Call(shown, client_, u"Visible", DISPATCH_PROPERTYGET);
  EXPECT_EQ(shown.value.boolVal, VARIANT_FALSE);
  Call(folder, client_, u"Path", DISPATCH_PROPERTYGET);
  Call(path, client_, u"DefaultFilePath", DISPATCH_PROPERTYGET);
  EXPECT_EQ(path.Text(), folder.Text()) << "the module's folder until one is set";
  Answer put;
  Call(put, client_, u"DefaultFilePath", DISPATCH_PROPERTYPUT, {Text(u"C:\\Drawings")});
  Call(pathBack, client_, u"DefaultFilePath", DISPATCH_PROPERTYGET);
  EXPECT_EQ(pathBack.Text(), u"C:\\Drawings");
  Call(interactive, client_, u"Interactive", DISPATCH_PROPERTYGET);
  EXPECT_EQ(interactive.value.boolVal, VARIANT_FALSE);
  Call(status, client_, u"StatusBar", DISPATCH_PROPERTYGET);
  EXPECT_EQ(status.Text(), u"");
}

TEST_F(Automation, TheStupKeepsTheModuleLockedWhileItLives) {
  // Compared with the count before, not with a fixed number, as others may hold the module too.
  const LONG held = state_.m_nObjectCount;
  ASSERT_GE(held, 1) << "the stup of SetUp";
  client_->Release();
  // Keeps TearDown from releasing the same reference twice.
  client_ = nullptr;
  EXPECT_EQ(state_.m_nObjectCount, held - 1);
}

// Application and Parent lead back up the object tree: a document's parent
// is the Documents object, the others' the Application object.
TEST_F(Automation, ApplicationAndParentLeadUpTheObjectTree) {
  MakeFrame<CBxMDIFrame>();
  IDispatch* docs = Documents();
  Answer doc;
  Call(doc, docs, u"Add", DISPATCH_METHOD);
  ASSERT_NE(doc.Object(), nullptr);
  // Has to live to the end of the test, because application borrows its reference.
  Answer self;
  Call(self, client_, u"Application", DISPATCH_PROPERTYGET);
  IDispatch* application = self.Object();
  ASSERT_NE(application, nullptr);
  struct Case {
    IDispatch* from;
    const char16_t* member;
    IDispatch* expected;
  } cases[] = {{client_, u"Parent", application}, {docs, u"Application", application},
               {docs, u"Parent", application},    {doc.Object(), u"Application", application},
               {doc.Object(), u"Parent", docs},   {application, u"Documents", docs}};
  // Pointers are compared, not just types: each way through the tree must lead to the very same
  // object and not to a fresh one.
  for (const Case& c : cases) {
    Answer a;
    Call(a, c.from, c.member, DISPATCH_PROPERTYGET);
    EXPECT_EQ(a.hr, S_OK);
    EXPECT_EQ(a.Object(), c.expected) << std::u16string(c.member).size();
  }
  docs->Release();
}

// Title is the document's own and can be put; the summary texts answer
// empty and ignore a put; ReadOnly is always false.
TEST_F(Automation, TheTitleIsTheDocumentsAndTheSummaryTextsAreEmpty) {
  MakeFrame<CBxMDIFrame>();
  IDispatch* docs = Documents();
  Answer doc;
  Call(doc, docs, u"Add", DISPATCH_METHOD);
  ASSERT_NE(doc.Object(), nullptr);
  // Leads from the interface back to the C++ object behind it, without adding a reference, so doc
  // must outlive object.
  auto* object = static_cast<ABxDocument*>(CCmdTarget::FromIDispatch(doc.Object()));
  ASSERT_NE(object, nullptr);
  Answer put, title;
  Call(put, doc.Object(), u"Title", DISPATCH_PROPERTYPUT, {Text(u"平面図")});
  EXPECT_EQ(put.hr, S_OK);
  // Read from the document itself, which shows that the put went through and was not just kept in
  // the automation object.
  EXPECT_EQ(object->GetDocument()->GetTitle().str(), u"平面図");
  Call(title, doc.Object(), u"Title", DISPATCH_PROPERTYGET);
  EXPECT_EQ(title.Text(), u"平面図");
  for (const char16_t* member : {u"Author", u"Comments", u"Keywords", u"Subject"}) {
    Answer text, back;
    Call(text, doc.Object(), member, DISPATCH_PROPERTYPUT, {Text(u"x")});
    EXPECT_EQ(text.hr, S_OK);
    Call(back, doc.Object(), member, DISPATCH_PROPERTYGET);
    EXPECT_EQ(back.Text(), u"");
  }
  Answer readOnly;
  Call(readOnly, doc.Object(), u"ReadOnly", DISPATCH_PROPERTYGET);
  EXPECT_EQ(readOnly.value.vt, VT_BOOL);
  EXPECT_EQ(readOnly.value.boolVal, VARIANT_FALSE);
  docs->Release();
}

TEST_F(Automation, ActivateShowsTheDocumentsFirstView) {
  MakeFrame<CBxMDIFrame>();
  IDispatch* docs = Documents();
  Answer added, activated;
  Call(added, docs, u"Add", DISPATCH_METHOD);
  auto* object = static_cast<ABxDocument*>(CCmdTarget::FromIDispatch(added.Object()));
  ASSERT_NE(object, nullptr);
  // The MDI frame showed the new document in a child frame, its first
  // view; a window added later is not shown.
  POSITION pos = object->GetDocument()->GetFirstViewPosition();
  CWnd* first = pos ? object->GetDocument()->GetNextView(pos) : nullptr;
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)));
  CWnd view;
  // Created without WS_VISIBLE, so it starts hidden and would be seen at the end only if Activate
  // showed the wrong view.
  ASSERT_TRUE(view.CreateEx(0, nullptr, u"view", WS_POPUP, 0, 0, 10, 10, nullptr, 0));
  object->GetDocument()->AddView(&view);
  // The child frame is already visible after Add, so it is hidden first; otherwise the check after
  // Activate would prove nothing.
  first->ShowWindow(SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(first->m_hWnd));
  Call(activated, added.Object(), u"Activate", DISPATCH_METHOD);
  EXPECT_EQ(activated.hr, S_OK);
  EXPECT_TRUE(IsWindowVisible(first->m_hWnd));
  EXPECT_FALSE(IsWindowVisible(view.m_hWnd));
  // view lives on the stack, so the document must forget it before it goes out of scope.
  object->GetDocument()->RemoveView(&view);
  view.DestroyWindow();
  docs->Release();
}

TEST_F(Automation, TheActiveDocumentIsTheFramesShownFrameworkDocument) {
  MakeFrame<CBxMDIFrame>();
  Answer none;
  Call(none, client_, u"ActiveDocument", DISPATCH_PROPERTYGET);
  EXPECT_EQ(none.Object(), nullptr);
  IDispatch* docs = Documents();
  Answer added, active;
  Call(added, docs, u"Add", DISPATCH_METHOD);
  Call(active, client_, u"ActiveDocument", DISPATCH_PROPERTYGET);
  // Add and ActiveDocument hand out the same object for one document, so a client can compare the
  // pointers.
  EXPECT_EQ(active.Object(), added.Object());
  docs->Release();
}

}  // namespace
