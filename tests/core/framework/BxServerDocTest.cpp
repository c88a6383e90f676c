// The server document's replacement interfaces, its document-object
// server, UI deactivation, and the in-place frame's shared menu with the
// server's Help menu folded into the container's.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BxAutomation.h"
#include "BxServerDoc.h"
#include "FrameTestApp.h"
#include "ProcessStateGuard.h"
#include "com/OleInPlace.h"
#include "com/Storage.h"
#include "win/Menu.h"
#include "win/Windows.h"

namespace {

// Drives a server document, its in-place frames and its menu merging against fake container
// objects that live on the stack and count the calls they get. A test document makes a
// document-object server when asked with a document site, so handing it one kind of site or the
// other selects the behaviour under test. The fixture sets up a module state and a test
// application first, since the documents and frames are made under them. The tests let go of
// sites, container frames and menus in a fixed order, because the fakes do not manage their own
// lifetime.
constexpr CLSID kServerClass = com::MakeGuid("5C1A6E10-1F2B-4C3D-8E4F-A0B1C2D3E4F5");

// A server document that counts its embedding saves and makes a
// document-object server for a document site.
class CTestServerDoc : public CBxServerDoc {
 public:
  // Saving writes this class id into the storage, where the first test reads it back.
  CTestServerDoc() { m_clsid = kServerClass; }
  // Writes nothing into the storage and reports success, so that the rest of the save goes on and
  // only the call is counted.
  BOOL OnSaveEmbedding(IStorage*) override {
    ++saves;
    return TRUE;
  }
  CBxDocObjectServer* GetDocObjectServer(IOleDocumentSite* site) override;
  int saves = 0;
};

// A document-object server that answers IOleWindow.
class CTestDocServer : public CBxDocObjectServer {
 public:
  // The tests only ask for this interface and compare its pointer, so neither method has work to
  // do.
  BEGIN_INTERFACE_PART(Window, IOleWindow)
  HRESULT GetWindow(HWND* hwnd) override { return E_NOTIMPL; }
  HRESULT ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  END_INTERFACE_PART(Window)
  DECLARE_INTERFACE_MAP()
};
// The map names the base class, so an interface id not listed here is looked up there.
BEGIN_INTERFACE_MAP(CTestDocServer, CBxDocObjectServer)
INTERFACE_PART(CTestDocServer, IID_IOleWindow, Window)
END_INTERFACE_MAP()
IMPLEMENT_INTERFACE_PART_UNKNOWN(CTestDocServer, Window)

CBxDocObjectServer* CTestServerDoc::GetDocObjectServer(IOleDocumentSite* site) {
  // The site is set before the server is returned. The document keeps the result in
  // m_pDocObjectServer, where the tests find it.
  auto* server = new CTestDocServer;
  server->SetDocSite(site);
  return server;
}

// A container's client site, optionally a document site, always an
// in-place site that records UI deactivation.
class TestSite : public IOleClientSite, public IOleDocumentSite, public IOleInPlaceSite {
 public:
  explicit TestSite(bool documentSite) : documentSite_(documentSite) {}
  // A site made with documentSite false refuses IOleDocumentSite, which is how a container says
  // that it only embeds plain objects. IUnknown is answered through IOleClientSite because a cast
  // straight to IUnknown would be ambiguous among the three bases. Only a successful answer adds a
  // reference.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
      *object = static_cast<IOleClientSite*>(this);
    } else if (iid == IID_IOleDocumentSite && documentSite_) {
      *object = static_cast<IOleDocumentSite*>(this);
    } else if (iid == IID_IOleInPlaceSite) {
      *object = static_cast<IOleInPlaceSite*>(this);
    } else {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    ++refs;
    return S_OK;
  }
  ULONG AddRef() override { return ++refs; }
  // Only counts: the site lives on the test's stack and must not delete itself. The count starts
  // at 0, so 0 again means that the document has let go of all it took.
  ULONG Release() override { return --refs; }
  HRESULT SaveObject() override { return S_OK; }
  HRESULT ShowObject() override { return S_OK; }
  HRESULT OnShowWindow(BOOL) override { return S_OK; }
  HRESULT ActivateMe(IOleDocumentView*) override { return S_OK; }
  HRESULT GetWindow(HWND*) override { return E_NOTIMPL; }
  HRESULT ContextSensitiveHelp(BOOL) override { return S_OK; }
  HRESULT CanInPlaceActivate() override { return S_OK; }
  HRESULT OnInPlaceActivate() override { return S_OK; }
  HRESULT OnUIActivate() override { return S_OK; }
  HRESULT GetWindowContext(RECT*, RECT*) override { return E_NOTIMPL; }
  HRESULT OnUIDeactivate(BOOL) override {
    ++uiDeactivations;
    return S_OK;
  }
  HRESULT OnInPlaceDeactivate() override { return S_OK; }
  // Does not move anything; the count tells whether the frame passed the request on to its site.
  HRESULT OnPosRectChange(LPCRECT) override {
    ++positionRequests;
    return S_OK;
  }
  int refs = 0;
  int uiDeactivations = 0;
  int positionRequests = 0;

 private:
  bool documentSite_;
};

// A container frame that inserts File (group 0), Window (group 4) and one
// Help menu (group 5), and takes them out again.
class TestContainerFrame : public IOleInPlaceFrame {
 public:
  // The frame owns these popups from here to its destructor. They have to be out of a shared menu
  // before that menu is destroyed, as DestroyMenu takes attached popups with it.
  TestContainerFrame() {
    file = Popup(u"File");
    window = Popup(u"Window");
    help = Popup(u"Help");
  }
  ~TestContainerFrame() {
    for (HMENU m : {file, window, help}) DestroyMenu(m);
  }
  // The popup gets one item, so a container Help menu counts 1 item on its own and 2 once a
  // server's Help is folded in.
  static HMENU Popup(const char16_t* name) {
    HMENU popup = CreatePopupMenu();
    AppendMenuW(popup, MF_STRING, 1, name);
    return popup;
  }
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // Fixed answers: the frame's lifetime is that of the test's local variable, whatever the callers
  // count.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetWindow(HWND*) override { return E_NOTIMPL; }
  HRESULT ContextSensitiveHelp(BOOL) override { return S_OK; }
  HRESULT GetBorder(RECT*) override { return E_NOTIMPL; }
  HRESULT RequestBorderSpace(LPCRECT) override { return E_NOTIMPL; }
  HRESULT SetBorderSpace(LPCRECT) override { return E_NOTIMPL; }
  // Adds 1 only for a null object, the call that withdraws the active object.
  HRESULT SetActiveObject(IOleInPlaceActiveObject* object, LPCOLESTR) override {
    activeCleared += object == nullptr;
    return S_OK;
  }
  // Appends the three popups and reports them by group: File in 0, Window in 4, nothing in 2. The
  // 1 in group 5, a group that otherwise belongs to the server, announces the container's own Help
  // menu, into which the server's can be folded.
  HRESULT InsertMenus(HMENU shared, LPOLEMENUGROUPWIDTHS widths) override {
    AppendMenuW(shared, MF_POPUP, reinterpret_cast<UINT_PTR>(file), u"&File");
    AppendMenuW(shared, MF_POPUP, reinterpret_cast<UINT_PTR>(window), u"&Window");
    AppendMenuW(shared, MF_POPUP, reinterpret_cast<UINT_PTR>(help), u"&Help");
    widths->width[0] = 1;
    widths->width[2] = 0;
    widths->width[4] = 1;
    widths->width[5] = 1;
    return S_OK;
  }
  HRESULT SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
  HRESULT RemoveMenus(HMENU shared) override {
    // Runs from the end, so that taking an item out does not shift the positions still to be
    // looked at. RemoveMenu detaches a popup without destroying it, which leaves the handles good
    // for the destructor.
    for (int i = GetMenuItemCount(shared) - 1; i >= 0; --i) {
      HMENU popup = GetSubMenu(shared, i);
      if (popup == file || popup == window || popup == help) RemoveMenu(shared, i, MF_BYPOSITION);
    }
    return S_OK;
  }
  HRESULT SetStatusText(LPCOLESTR) override { return S_OK; }
  HRESULT EnableModeless(BOOL) override { return S_OK; }
  HRESULT TranslateAccelerator(MSG*, WORD) override { return S_FALSE; }

  HMENU file, window, help;
  int activeCleared = 0;
};

// The buffer starts zeroed, so a position without text gives an empty string; longer texts are cut
// at 127 characters.
std::u16string TextAt(HMENU menu, int position) {
  WCHAR text[128] = {};
  GetMenuStringW(menu, position, text, 128, MF_BYPOSITION);
  return text;
}

// Gives each test a module state of its own with an application in it. AFX_MAINTAIN_STATE2 makes
// that state current while it lives, so it is made after the application and dropped before it.
// Windows are reset first in TearDown, while the state and application they were made under still
// exist.
class ServerDocuments : public ::testing::Test {
 protected:
  void SetUp() override {
    guard_.Reset(BwResetWindows);
    app_ = std::make_unique<frametest::TestApp>(&state_);
    manage_ = std::make_unique<AFX_MAINTAIN_STATE2>(&state_);
  }
  void TearDown() override {
    BwResetWindows();
    manage_.reset();
    app_.reset();
    guard_.Release();
  }
  // Makes an empty compound file in memory. The storage holds its own reference to the byte array,
  // so the local one is released here, and the array frees its memory with its last reference. The
  // caller releases the storage.
  static IStorage* NewStorage() {
    ILockBytes* bytes = nullptr;
    EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
    IStorage* storage = nullptr;
    EXPECT_EQ(StgCreateDocfileOnILockBytes(
                  bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage),
              S_OK);
    bytes->Release();
    return storage;
  }

  testsupport::ProcessStateGuard guard_;
  AFX_MODULE_STATE state_;
  std::unique_ptr<frametest::TestApp> app_;
  std::unique_ptr<AFX_MAINTAIN_STATE2> manage_;
};

// Save must do three things: call the document's own saving, write the class id and clear the
// conversion mark.
TEST_F(ServerDocuments, SavingMarksTheStorageWithTheClassAndClearsItsConversionMark) {
  auto* doc = new CTestServerDoc;
  IPersistStorage* persist = nullptr;
  ASSERT_EQ(doc->ExternalQueryInterface(&IID_IPersistStorage, reinterpret_cast<void**>(&persist)),
            S_OK);
  EXPECT_EQ(static_cast<void*>(persist), static_cast<void*>(&doc->m_xBxPersistStorage))
      << "the replacement answers";
  IStorage* storage = NewStorage();
  // The mark is set and checked first; without that, the S_FALSE after the save would prove
  // nothing.
  ASSERT_EQ(SetConvertStg(storage, TRUE), S_OK);
  ASSERT_EQ(GetConvertStg(storage), S_OK);
  EXPECT_EQ(persist->Save(storage, FALSE), S_OK);
  EXPECT_EQ(doc->saves, 1);
  CLSID written{};
  ASSERT_EQ(ReadClassStg(storage, &written), S_OK);
  EXPECT_EQ(written, kServerClass);
  EXPECT_EQ(GetConvertStg(storage), S_FALSE);
  // A null storage is refused before the base saves anything.
  EXPECT_EQ(persist->Save(nullptr, FALSE), static_cast<HRESULT>(0x80070057));
  // Still 1 from the first save: the refused call never reached OnSaveEmbedding.
  EXPECT_EQ(doc->saves, 1);
  storage->Release();
  persist->Release();
  doc->ExternalRelease();
}

// Once a document site is set, the server is asked for interfaces ahead of the document. IUnknown
// is the exception: COM clients compare that pointer to tell objects apart, so it must not change
// during the object's life.
TEST_F(ServerDocuments, ADocumentSiteBringsAServerWhoseInterfacesComeFirstButNotItsIdentity) {
  auto* doc = new CTestServerDoc;
  IUnknown* before = nullptr;
  ASSERT_EQ(doc->ExternalQueryInterface(&IID_IUnknown, reinterpret_cast<void**>(&before)), S_OK);
  IOleObject* object = nullptr;
  ASSERT_EQ(doc->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object)), S_OK);
  void* window = nullptr;
  // Refused while there is no server. The same question succeeds further down, which shows that
  // the answer then comes from the server.
  EXPECT_EQ(doc->ExternalQueryInterface(&IID_IOleWindow, &window), E_NOINTERFACE);

  TestSite plain(false);
  EXPECT_EQ(object->SetClientSite(&plain), S_OK);
  EXPECT_EQ(doc->m_pDocObjectServer, nullptr) << "a plain embedded object";
  TestSite documentSite(true);
  EXPECT_EQ(object->SetClientSite(&documentSite), S_OK);
  ASSERT_NE(doc->m_pDocObjectServer, nullptr);
  EXPECT_EQ(plain.refs, 0) << "the old site is let go";

  IUnknown* after = nullptr;
  ASSERT_EQ(doc->ExternalQueryInterface(&IID_IUnknown, reinterpret_cast<void**>(&after)), S_OK);
  EXPECT_EQ(after, before) << "the document's own IUnknown";
  // The server has an IUnknown of its own, so the equality above is not a coincidence.
  EXPECT_NE(after, doc->m_pDocObjectServer->GetInterface(&IID_IUnknown));
  ASSERT_EQ(doc->ExternalQueryInterface(&IID_IOleWindow, &window), S_OK);
  EXPECT_EQ(window, doc->m_pDocObjectServer->GetInterface(&IID_IOleWindow));
  // A plain site later leaves the server without a site.
  EXPECT_EQ(object->SetClientSite(&plain), S_OK);
  EXPECT_NE(doc->m_pDocObjectServer, nullptr);
  EXPECT_EQ(doc->m_pDocObjectServer->GetDocSite(), nullptr);
  EXPECT_EQ(documentSite.refs, 0);
  // Lets go of the last site while it is still alive on the stack.
  object->SetClientSite(nullptr);
  // The pointer was fetched as void*, and its reference still has to be given back.
  static_cast<IUnknown*>(window)->Release();
  after->Release();
  before->Release();
  object->Release();
  doc->ExternalRelease();
}

// Runs the same deactivation twice, once with a document site and once with a plain one. Both must
// tell the site and the container frame; only the plain embedding hides its window.
TEST_F(ServerDocuments, UiDeactivationHidesAnEmbeddedObjectsFrameButNotADocumentObjects) {
  for (bool documentObject : {true, false}) {
    auto* doc = new CTestServerDoc;
    TestSite site(documentObject);
    doc->m_xBxOleObject.SetClientSite(&site);
    ASSERT_EQ(doc->m_pDocObjectServer != nullptr, documentObject);
    auto* frame = new CBxIPFrameWnd;
    ASSERT_TRUE(frame->CreateFrame(u"in place", WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50}));
    TestContainerFrame container;
    frame->m_lpFrame = &container;
    // Set by hand because no real activation has run. OnDeactivateUI does its work only while this
    // is set, as the second call below shows.
    frame->m_bUIActive = TRUE;
    doc->m_pInPlaceFrame = frame;
    // A palette the frame owns goes and comes with it; a window of its own
    // stays.
    LPCTSTR cls = AfxRegisterWndClass(0);
    // For a WS_POPUP window the parent argument names the owner, so the palette belongs to the
    // frame without being its child.
    HWND palette = CreateWindowExW(0, cls, u"palette", WS_POPUP | WS_VISIBLE, 60, 0, 20, 20,
                                   frame->m_hWnd, nullptr, nullptr, nullptr);
    HWND other = CreateWindowExW(0, cls, u"other", WS_POPUP | WS_VISIBLE, 90, 0, 20, 20, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(palette, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(GetWindow(palette, GW_OWNER), frame->m_hWnd);
    doc->OnDeactivateUI(FALSE);
    EXPECT_EQ(IsWindowVisible(frame->m_hWnd) != FALSE, documentObject);
    EXPECT_EQ(IsWindowVisible(palette) != FALSE, documentObject);
    EXPECT_TRUE(IsWindowVisible(other));
    // The palette needs no such call, since Windows destroys owned windows together with their
    // owner.
    DestroyWindow(other);
    EXPECT_FALSE(frame->m_bUIActive);
    EXPECT_EQ(site.uiDeactivations, 1);
    EXPECT_EQ(container.activeCleared, 1);
    // Once not UI active, nothing more happens.
    doc->OnDeactivateUI(FALSE);
    EXPECT_EQ(site.uiDeactivations, 1);
    // The container is a local variable, so the frame drops its pointer before its window is
    // destroyed.
    frame->m_lpFrame = nullptr;
    frame->DestroyWindow();
    doc->m_xBxOleObject.SetClientSite(nullptr);
    doc->ExternalRelease();
  }
}

// The server's two separators split its bar into three groups: Edit, then Empty and Figure, then
// Help. They are slotted between the container's groups, giving File, Edit, Figure, Window, Help.
// The popup without items is left out, which is why the second server group has width 1.
TEST_F(ServerDocuments, TheServersHelpMenuGoesUnderTheContainersOneHelpMenuAndComesBack) {
  HMENU server = CreateMenu();
  HMENU edit = TestContainerFrame::Popup(u"Undo");
  HMENU object = TestContainerFrame::Popup(u"Rotate");
  HMENU help = TestContainerFrame::Popup(u"Topics");
  HMENU empty = CreatePopupMenu();
  AppendMenuW(server, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), u"&Edit");
  AppendMenuW(server, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(server, MF_POPUP, reinterpret_cast<UINT_PTR>(empty), u"&Empty");
  AppendMenuW(server, MF_POPUP, reinterpret_cast<UINT_PTR>(object), u"&Figure");
  AppendMenuW(server, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(server, MF_POPUP, reinterpret_cast<UINT_PTR>(help), u"ヘルプ(&H)");

  TestContainerFrame container;
  auto* frame = new CBxDocIPFrameWnd;
  ASSERT_TRUE(frame->CreateFrame(u"in place", WS_POPUP, RECT{0, 0, 50, 50}));
  frame->m_lpFrame = &container;
  frame->m_hMenuInPlace = server;
  ASSERT_TRUE(frame->BuildSharedMenu());
  HMENU shared = frame->m_hSharedMenu;
  ASSERT_EQ(GetMenuItemCount(shared), 5);
  const std::vector<std::u16string> order = {u"&File", u"&Edit", u"&Figure", u"&Window", u"&Help"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(TextAt(shared, i), order[i]) << i;
  EXPECT_EQ(frame->m_hHelpPopup, help);
  ASSERT_EQ(GetMenuItemCount(container.help), 2);
  EXPECT_EQ(GetSubMenu(container.help, 1), help);
  // The folded entry carries the application's name before the server's own text, to tell it from
  // the container's topics.
  EXPECT_EQ(TextAt(container.help, 1), u"FrameTest ヘルプ(&H)");
  OLEMENUGROUPWIDTHS widths{};
  ASSERT_TRUE(BwOleMenuDescriptorWidths(frame->m_hOleMenu, &widths));
  // Folding moves the container's Help from group 5 into group 4, so Window and Help make 2 there
  // and the server's Help group is left with 0.
  const LONG expected[6] = {1, 1, 0, 1, 2, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(widths.width[i], expected[i]) << i;

  frame->DestroySharedMenu();
  EXPECT_EQ(frame->m_hSharedMenu, nullptr);
  EXPECT_EQ(frame->m_hHelpPopup, nullptr);
  EXPECT_EQ(GetMenuItemCount(container.help), 1) << "the server's Help is taken out";
  // The server's popups were only lent to the shared menu: they outlive it, and the server's bar
  // still has its 4 popups and 2 separators.
  for (HMENU popup : {edit, object, help, empty}) EXPECT_TRUE(IsMenu(popup));
  EXPECT_EQ(GetMenuItemCount(server), 6);
  frame->m_lpFrame = nullptr;
  // The test destroys this menu itself, and its popups go with it, so the frame must no longer
  // refer to it.
  frame->m_hMenuInPlace = nullptr;
  frame->DestroyWindow();
  DestroyMenu(server);
}

// With 0 in group 5 the container offers no Help menu to fold into, so the merge returns null and
// appends the server's Help group to the bar.
TEST_F(ServerDocuments, WithoutOneContainerHelpMenuTheServersHelpStaysItsOwnGroup) {
  HMENU server = CreateMenu();
  HMENU help = TestContainerFrame::Popup(u"Topics");
  // Two separators in front make the first two server groups empty and put what follows into the
  // third, the Help group.
  AppendMenuW(server, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(server, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(server, MF_POPUP, reinterpret_cast<UINT_PTR>(help), u"&Help");
  AppendMenuW(server, MF_STRING, 77, u"&About");
  AppendMenuW(server, MF_STRING, 78, u"");
  HMENU shared = CreateMenu();
  OLEMENUGROUPWIDTHS widths{{1, 0, 0, 0, 1, 0}};
  AppendMenuW(shared, MF_STRING, 1, u"File");
  AppendMenuW(shared, MF_STRING, 4, u"Window");
  EXPECT_EQ(MergeInPlaceMenus(shared, server, &widths, 1, TRUE), nullptr);
  // File, Window, the Help popup and About; the item with empty text is not taken over.
  ASSERT_EQ(GetMenuItemCount(shared), 4);
  EXPECT_EQ(GetSubMenu(shared, 2), help);
  EXPECT_EQ(TextAt(shared, 3), u"&About");
  EXPECT_EQ(GetMenuItemID(shared, 3), 77u);
  EXPECT_EQ(widths.width[5], 2) << "the Help group's two items";
  UnmergeInPlaceMenus(shared, server, nullptr);
  EXPECT_EQ(GetMenuItemCount(shared), 3) << "the plain item stays (only popups come back)";
  // Help was taken out above. Had it stayed attached, it would be destroyed here along with the
  // shared menu.
  DestroyMenu(shared);
  EXPECT_TRUE(IsMenu(help));
  DestroyMenu(server);
}

// The frame passes a wanted rectangle to the site only for a plain embedding; with a
// document-object server the request stops at the frame.
TEST_F(ServerDocuments, DocumentObjectsDoNotAskForANewPlace) {
  for (bool documentObject : {true, false}) {
    auto* doc = new CTestServerDoc;
    TestSite site(documentObject);
    doc->m_xBxOleObject.SetClientSite(&site);
    auto* frame = new CBxDocIPFrameWnd;
    ASSERT_TRUE(frame->CreateFrame(u"in place", WS_POPUP, RECT{0, 0, 50, 50}));
    // The frame finds the document, and through it the site, by this pointer, so its window is
    // destroyed before the document is released.
    frame->m_pActiveServerDoc = doc;
    RECT wanted{1, 2, 3, 4};
    frame->OnRequestPositionChange(&wanted);
    EXPECT_EQ(site.positionRequests, documentObject ? 0 : 1);
    frame->DestroyWindow();
    doc->m_xBxOleObject.SetClientSite(nullptr);
    doc->ExternalRelease();
  }
}

// The automation object can outlive its document while a client holds it. It then stays usable but
// has no document any more.
TEST_F(ServerDocuments, TheDocumentObjectIsMadeOnceAndLetGoWithTheDocument) {
  auto* doc = new CTestServerDoc;
  IDispatch* dispatch = BxDocumentDispatch(doc);
  ASSERT_NE(dispatch, nullptr);
  // Asked with FALSE, GetIDispatch adds no reference, so only the one from BxDocumentDispatch has
  // to be released.
  EXPECT_EQ(doc->GetDocumentObject()->GetIDispatch(FALSE), dispatch);
  EXPECT_EQ(doc->GetDocumentObject()->GetDocument(), doc);
  ABxDocument* object = doc->GetDocumentObject();
  doc->ExternalRelease();
  EXPECT_EQ(object->GetDocument(), nullptr) << "the client's object answers empty values";
  // This comes last because the reference keeps the object alive for the check above, after the
  // document is gone.
  dispatch->Release();
}

}  // namespace
