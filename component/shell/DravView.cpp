/*
 * Runs a drawing document's view window: it owns the edit panes, passes input to them or to the
 * document's current mode, tracks prohibited operation codes and answers numbered state queries.
 * AttachToDocument must come first; it builds the first pane, and OnCreate then gives panes
 * windows and registers with the command relay. Messages enter WindowProc, which turns exceptions
 * into a container event, and go through RouteMessage before the base class sees them. allPanes_
 * owns the panes, while the layout lists and pane pointers only refer to them. The two library
 * interfaces are shared by the process and counted per view.
 */
#include "shell/DravView.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "shell/ComponentIds.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravItemContainer.h"
#include "shell/OleItemNames.h"
#include "view/EmbeddedControls.h"
#include "shell/DravServerItem.h"
#include "shell/InputMacroResult.h"
#include "shell/DravViewMembers.h"
#include "objectmodel/EditSetup.h"
#include "figures/FigureRecordTool.h"
#include "view/LayoutDisplay.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "interaction/MouseMode.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/SlideSetup.h"
#include "view/SlideShowPlayer.h"
#include "text/TextFrameEditor.h"
#include "shell/ViewDropTarget.h"
#include "bwpre/Errors.h"
#include "bwtex/TexInputLanguage.h"
#include "com/ComApi.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "win/GlobalMemory.h"
#include "win/Input.h"
#include "win/Monitor.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"
#include "zidu/HelpHitTest.h"
#include "zidu/OleFactory.h"

IMPLEMENT_DYNCREATE(CDravView, COleUtlView)

namespace {

// The process-wide interfaces of the core's library interface object, with
// the number of views that hold each.
template <typename Interface>
struct ViewSharedLibraryInterface {
  // Null until a view binds the interface, and null again once the last holder has released it.
  // Each view counted below owns one COM reference on it.
  Interface* pointer = nullptr;
  int views = 0;
};
ViewSharedLibraryInterface<shared::IKeyAssignment> ViewSharedKeyAssignment;
// Every live view, so that a view that goes is no view's last clicked view
// and no reference's view.
std::vector<CDravView*>& LiveViews() {
  // Built on first use, so it exists whatever order file-level objects are initialised in.
  static std::vector<CDravView*> views;
  return views;
}
uint64_t NextViewSerial() {
  // Counting starts at 1, which leaves 0 for a CDravViewRef made from no view. A number is not
  // handed out twice, so it tells two views apart even when the second is allocated at the first
  // one's address.
  static uint64_t serial = 0;
  return ++serial;
}
ViewSharedLibraryInterface<shared::ICommandRelay> ViewSharedCommandRelay;

// Only these exact results of TranslateKey count as a consumed key. Any other result, plain
// success (0) included, lets the key continue through PreTranslateMessage.
constexpr LONG kViewKeyConsumedStatuses[] = {0x41101, 0x41201, 0x41202, 0x41203};
constexpr UINT kViewVirtualKeyF4 = 0x73;
// The wheel message (0x020A) lies just above this bound, so the check for a dead user interface in
// RouteMessage does not stop it.
constexpr UINT kViewLastMouseMessage = 0x0209;  // WM_MBUTTONDBLCLK
// Button presses a child window reports to the view (WM_PARENTNOTIFY).
constexpr UINT kViewChildPresses[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
// The auto-scroll kind of a cursor anywhere outside the active pane.
constexpr int kViewAutoScrollOutside = 0;
// Show states a pane takes from its window.
constexpr int kViewPaneShownNormal = 1;
constexpr int kViewPaneShownMinimised = 2;
constexpr int kViewPaneShownMaximised = 3;

// The message that asks the host to run the edit macros of the selected
// figures.
constexpr UINT kViewEditMacroRequestMessage = 0x500;
// The mode type of the zoom mode, in which the panes keep their focus.
constexpr int kViewZoomModeType = 77;
// The text-frame editor's input mode.
constexpr int kViewTextEditModeType = 50;

// Codes the view sets when its window is made.
constexpr uint32_t kViewEmbeddedFullEditingCode = 0x202006C;
constexpr uint32_t kViewEmbeddedCode = 0x2020052;
constexpr uint32_t kViewAllowedAtCreation[] = {0x202003B, 0x202003C};

// Special-zoom codes answered by the view states 2004 to 2018.
constexpr int kViewFirstSpecialZoomState = 2004;
// Indexed by the state code less 2004, so order matters: 2004 asks for zoom 101, 2012 (index 8)
// for 1 and 2018 (index 14) for 5. Zooms 109 and 106 are not in the table; codes 2096 and 2108
// answer for them in AnswerPaneState.
constexpr uint8_t kViewSpecialZoomStates[] = {101, 103, 104, 105, 107, 108, 110, 112,
                                              1,   6,   7,   8,   9,   4,   5};
constexpr int kViewFirstInputPlaneState = 2030;
// Codes 2030 to 2043, one for each bit of the pane's input plane mask.
constexpr int kViewInputPlaneCount = 14;
constexpr int kViewFirstAssistLineState = 2049;
// Codes 2049 to 2080, one for each bit of a page's 32-bit assist line mask; 2081 already belongs
// to another state.
constexpr int kViewAssistLineStates = 32;
// The slide setup's input mode in which the mouse draws marker strokes.
constexpr int32_t kViewSlideMarkerInput = 1;

// Pane kinds and the list each joins.
constexpr int kViewPaneKindLast = 6;
constexpr uint8_t kViewLayoutPaneSpecialZoom = 4;
constexpr uint8_t kViewFigureSteppingSpecialZoom = 1;
constexpr UINT kViewSlideWindowClassStyle = 0x8B;
constexpr char16_t kViewSlideWindowTitle[] = u"スライド";
// WS_DISABLED keeps mouse and keyboard input from going to the pane windows. Windows gives the
// mouse messages to the parent instead, which is why the view looks up the pane under the pointer
// itself.
constexpr DWORD kViewPaneWindowStyle = WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_CLIPCHILDREN;

// A null answer is accepted and the query still counts as answered. VariantClear frees what the
// variant held, so the caller must pass an initialised one.
void SetViewStateLong(VARIANT* answer, LONG value) {
  if (!answer) return;
  VariantClear(answer);
  answer->vt = VT_I4;
  answer->lVal = value;
}

// The text is copied into a new BSTR that the caller must free; the source may be released
// straight after the call.
void SetViewStateText(VARIANT* answer, const char16_t* text) {
  if (!answer) return;
  VariantClear(answer);
  answer->vt = VT_BSTR;
  answer->bstrVal = SysAllocString(text);
}

// The OLE item of the single selected paste frame; null without one.
COleUtlItem* SelectedOleItem(CDravDoc* document, CDravView* view) {
  CDravItemContainer* container = document->GetItemContainer();
  const int number = SelectedFrameItemNumber(document, view);
  return container && number != kNoFrameItem ? container->FindItemByIndex(number) : nullptr;
}

}  // namespace

// GetKeyState is negative while a key is down. It gives the state as of the message being handled,
// not of the hardware at this moment, so the modifiers match the key that is being translated.
uint16_t GetModifierKeyFlags() {
  uint16_t flags = 0;
  if (GetKeyState(VK_SHIFT) < 0) flags |= shared::kKeyModifierShift;
  if (GetKeyState(VK_CONTROL) < 0) flags |= shared::kKeyModifierCtrl;
  if (GetKeyState(VK_MENU) < 0) flags |= shared::kKeyModifierAlt;
  return flags;
}

// RouteMessage sees each message first; the handlers below run only for messages it passes on to
// the base class.
BEGIN_MESSAGE_MAP(CDravView, COleUtlView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_TIMER()
ON_WM_SHOWWINDOW()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_MESSAGE(WM_SETCURSOR, OnSetCursorMessage)
ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()

BEGIN_INTERFACE_MAP(CDravView, COleUtlView)
INTERFACE_PART(CDravView, shared::IID_IViewStateQuery, ViewStateQuery)
INTERFACE_PART(CDravView, IID_IPersist, Persist)
INTERFACE_PART(CDravView, IID_IScriptObject, Script)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_PART_UNKNOWN(CDravView, ViewStateQuery)
IMPLEMENT_INTERFACE_PART_UNKNOWN(CDravView, Persist)

HRESULT CDravView::XPersist::GetClassID(CLSID* clsid) {
  // The identifier written below is a constant separate from the CLSID_DravView that the object
  // factory at the end of the file registers, so the two must not be interchanged.
  if (!clsid) return E_POINTER;
  *clsid = CLSID_DravViewReported;
  return S_OK;
}

LONG CDravView::XViewStateQuery::QueryState(LONG code, LONG argument, VARIANT* answer) {
  // The call comes from outside through an embedded part: the first macro finds the view around
  // that part, and the second switches to this module's state until the method returns.
  METHOD_PROLOGUE(CDravView, ViewStateQuery)
  AFX_MANAGE_STATE(pThis->m_pModuleState);
  return pThis->QueryViewState(code, argument, answer);
}

// The host record holds plain pointers to this view's operation words and query object, so they
// are valid only as long as the view lives at this address. The application lock keeps the server
// loaded meanwhile and is undone in the destructor.
CDravView::CDravView() : m_xScript(this, &DravViewDescriptor()), serial_(NextViewSerial()) {
  AfxOleLockApp();
  hostRecord_.bitmap = operations_.data();
  hostRecord_.wordCount = kOperationWords;
  hostRecord_.view = this;
  hostRecord_.stateQuery = &m_xViewStateQuery;
  LiveViews().push_back(this);
}

// The view leaves the live list first, so from here on CDravViewRef::Get no longer finds it and
// the loop over the other views skips it.
CDravView::~CDravView() {
  std::erase(LiveViews(), this);
  for (CDravView* view : LiveViews()) {
    if (view->lastClickedView_ == this) view->lastClickedView_ = nullptr;
  }
  // OnDestroy may already have done this; the binding bits make a second call do nothing.
  ReleaseLibraryInterfaces();
  ReleasePanesCollection();
  if (TheDravApp().GetActiveView() == this) TheDravApp().SetActiveView(nullptr);
  for (POSITION p = splitters_.GetHeadPosition(); p;) {
    delete static_cast<CPaneSplitter*>(splitters_.GetNext(p));
  }
  layoutDisplay_.reset();
  slidePlayer_.reset();
  DeleteDetachedPanes();
  // allPanes_ holds each pane whichever layout list it joined, so walking this list alone deletes
  // each pane once. The application's mouse pane is cleared before it would dangle.
  for (POSITION p = allPanes_.GetHeadPosition(); p;) {
    auto* pane = static_cast<CEditPane*>(allPanes_.GetNext(p));
    if (TheDravApp().GetMousePane() == pane) TheDravApp().SetMousePane(nullptr);
    delete pane;
  }
  if (region_) DeleteObject(region_);
  if (frameRegion_) DeleteObject(frameRegion_);
  AfxOleUnlockApp();
}

CDravViewRef::CDravViewRef(CDravView* view) : view_(view), serial_(view ? view->serial_ : 0) {}

// The stored pointer is compared, not followed, until a live view matches. If the view with serial
// 5 is gone and a new one with serial 9 sits at the same address, the pointers match but the
// serials do not, and the answer is null.
CDravView* CDravViewRef::Get() const {
  if (!view_) return nullptr;
  for (CDravView* view : LiveViews()) {
    if (view == view_ && view->serial_ == serial_) return view;
  }
  return nullptr;
}

// Attachment.

BOOL CDravView::AttachToDocument(CDravDoc* document) {
  if (!document) return FALSE;
  // A repeated call succeeds and changes nothing, whichever document it names.
  if (attached_) return TRUE;
  if (!COleUtlView::AttachToDocument(document)) return FALSE;
  // Set before CreatePane, which refuses to make a pane while the view has no document.
  document_ = document;
  attached_ = true;
  hostRecord_.document = document;
  // As long as the view has no window, this makes only the pane object; OnCreate supplies its
  // window through CreatePaneWindows.
  CEditPane* pane = CreatePane(CEditPane::kKindEdit);
  if (!pane) return FALSE;
  CPaneLayout* layout = CreateLayoutObject();
  if (!layout) return FALSE;
  layout->Attach(pane, 2);
  activePane_ = pane;
  // For a document that is not hosted by the application no binding bit is set, so key translation
  // and relay registration both decline at once.
  if (document->IsHostedByApplication()) BindLibraryInterfaces();
  region_ = CreateRectRgn(0, 0, 0, 0);
  return TRUE;
}

CDravDoc* CDravView::GetDocument() const {
  // Throws where AttachedDocument answers null. Handlers that can run before attachment or during
  // teardown use AttachedDocument and test it.
  if (!AttachedDocument()) ThrowDocumentError(kErrNotConnected);
  return AttachedDocument();
}

CDravControlApp* CDravView::GetApp() const {
  CDravControlApp* app = GetDocument()->GetApp();
  if (!app) ThrowDocumentError(kErrNotConnected);
  return app;
}

// Operation codes.

void CDravView::ProhibitOperation(uint32_t code) {
  // The code picks a word of operations_, so anything that is not an operation code has to stop
  // before the array is indexed.
  if (!IsOperationCode(code)) return;
  if (IsHostFilteringCommands()) {
    Relay(shared::kRelayProhibitOperation, &code, nullptr);
    return;
  }
  // A set bit means prohibited. Bits are not counted: after two prohibitions of one code, a single
  // AllowOperation lifts it.
  operations_[OperationWord(code)] |= OperationMask(code);
}

void CDravView::AllowOperation(uint32_t code) {
  if (!IsOperationCode(code)) return;
  if (IsHostFilteringCommands()) {
    Relay(shared::kRelayAllowOperation, &code, nullptr);
    return;
  }
  operations_[OperationWord(code)] &= ~OperationMask(code);
}

// The relay's answer is passed on as it comes, while the view's own bits give 0 or 1, so callers
// should test for nonzero and not for 1.
int CDravView::IsCommandProhibited(uint32_t id) {
  if (IsHostFilteringCommands()) {
    LONG answer = 0;
    Relay(shared::kRelayIsCommandProhibited, &id, &answer);
    return answer;
  }
  return (operations_[OperationWord(id)] & OperationMask(id)) != 0 ? 1 : 0;
}

// The last argument is what the caller gets when no host is filtering commands. With a filtering
// host the answer starts at 0 and stays so unless the relay writes it.
LONG CDravView::RelayValueQuery(LONG code, LONG value, LONG unregistered) {
  if (!IsHostFilteringCommands()) return unregistered;
  LONG answer = 0;
  Relay(code, &value, &answer);
  return answer;
}

LONG CDravView::RelayQuery8(LONG value) { return RelayValueQuery(shared::kRelayQuery8, value, 0); }
LONG CDravView::RelayQuery9(LONG value) { return RelayValueQuery(shared::kRelayQuery9, value, 0); }
LONG CDravView::RelayQuery13(LONG value) {
  return RelayValueQuery(shared::kRelayQuery13, value, 0);
}
LONG CDravView::RelayQuery14(LONG value) {
  return RelayValueQuery(shared::kRelayQuery14, value, 0);
}
// Unlike the queries above, this one answers 1 when no host is filtering commands.
LONG CDravView::RelayQuery2001(LONG paletteCommand) {
  return RelayValueQuery(shared::kRelayPaletteCommand, paletteCommand, 1);
}

void CDravView::RelayNotify12() {
  if (IsHostFilteringCommands()) Relay(shared::kRelayNotify12, nullptr, nullptr);
}

// Brackets a stretch of work with queries 9 and 13, sent with 1 here and with 0, in reverse order,
// when the guard goes. It keeps a reference, so it must not outlive the view.
CDravView::RelayScopeGuard::RelayScopeGuard(CDravView& view) : view_(view) {
  view_.RelayQuery9(1);
  view_.RelayQuery13(1);
}

CDravView::RelayScopeGuard::~RelayScopeGuard() {
  view_.RelayQuery13(0);
  view_.RelayQuery9(0);
}

// Library interfaces.

void CDravView::BindLibraryInterfaces() {
  // With both interfaces already in the process the class lookup is skipped. This should run once
  // per view: each call raises the counts, but the view has only one bit per interface to release
  // them by. AttachToDocument ensures that.
  if (ViewSharedKeyAssignment.pointer && ViewSharedCommandRelay.pointer) {
    ViewSharedKeyAssignment.pointer->AddRef();
    ++ViewSharedKeyAssignment.views;
    ViewSharedCommandRelay.pointer->AddRef();
    ++ViewSharedCommandRelay.views;
    bindingFlags_ |= kBoundKeyAssignment | kBoundCommandRelay;
    return;
  }
  CLSID clsid{};
  if (FAILED(CLSIDFromProgID(shared::kLibraryInterfaceProgId, &clsid))) return;
  // The two bindings are independent, so a view may end up holding just one interface; the bits
  // record which.
  auto bind = [&](auto& shared, const IID& iid, uint32_t bit) {
    if (shared.pointer) {
      shared.pointer->AddRef();
    } else if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid,
                                       reinterpret_cast<void**>(&shared.pointer)))) {
      // Back to null, so that the next view tries to create the interface again.
      shared.pointer = nullptr;
      return false;
    }
    ++shared.views;
    bindingFlags_ |= bit;
    return true;
  };
  bind(ViewSharedKeyAssignment, shared::IID_IKeyAssignment, kBoundKeyAssignment);
  bind(ViewSharedCommandRelay, shared::IID_ICommandRelay, kBoundCommandRelay);
}

void CDravView::ReleaseLibraryInterfaces() {
  auto release = [&](auto& shared, uint32_t bit) {
    // The bit tells whether this view holds a reference at all, which makes repeated calls
    // harmless.
    if (!(bindingFlags_ & bit)) return;
    shared.pointer->Release();
    // The last holder forgets the pointer, because the object may be gone; a later bind then
    // creates a new one instead of calling AddRef on a stale address.
    if (--shared.views == 0) shared.pointer = nullptr;
    bindingFlags_ &= ~bit;
  };
  release(ViewSharedKeyAssignment, kBoundKeyAssignment);
  // Unregistering calls through the relay pointer, so it must come before the relay itself is
  // released.
  if (bindingFlags_ & kBoundCommandRelay) UnregisterFromCommandHost();
  release(ViewSharedCommandRelay, kBoundCommandRelay);
}

BOOL CDravView::TranslateKeyThroughLibrary(UINT virtualKey) {
  if (!(bindingFlags_ & kBoundKeyAssignment)) return FALSE;
  // The extra reference keeps the view alive should the translated key's command release it during
  // the call.
  InternalAddRef();
  LONG command = 0;
  const LONG status = ViewSharedKeyAssignment.pointer->TranslateKey(
      static_cast<LONG>(virtualKey), GetModifierKeyFlags(), &command);
  InternalRelease();
  for (LONG consumed : kViewKeyConsumedStatuses) {
    if (status == consumed) return TRUE;
  }
  return FALSE;
}

// The pointer is not tested here, so callers make sure first that the relay is bound. The handle
// is 0 until registration has succeeded.
LONG CDravView::Relay(LONG code, void* in, void* out) {
  return ViewSharedCommandRelay.pointer->Relay(hostRecord_.handle, code, in, out);
}

bool CDravView::RegisterWithCommandHost() {
  // Refreshed even when the view is already registered, since the host was given the address of
  // this record and not only its values at that time.
  hostRecord_.window = m_hWnd;
  hostRecord_.document = AttachedDocument();
  if (hostRecord_.handle != 0) return true;
  if (!(bindingFlags_ & kBoundCommandRelay)) return false;
  const LONG handle = Relay(shared::kRelayRegisterView, &hostRecord_, nullptr);
  // Only a positive handle means success; 0 must stay free as the mark of an unregistered view.
  if (handle <= 0) return false;
  hostRecord_.handle = handle;
  m_xViewStateQuery.AddRef();
  return true;
}

void CDravView::UnregisterFromCommandHost() {
  if (!(bindingFlags_ & kBoundCommandRelay) || hostRecord_.handle == 0) return;
  // A nonzero result leaves the registration in force, so the handle and the operation words are
  // kept. After success the words are cleared and no code is prohibited any more.
  if (Relay(shared::kRelayUnregisterView, nullptr, nullptr) != 0) return;
  hostRecord_.handle = 0;
  operations_.fill(0);
}

// Keys and messages.

BOOL CDravView::PreTranslateMessage(MSG* msg) {
  CDravDoc* document = AttachedDocument();
  if (!document) return FALSE;
  // TRUE swallows the message, so nothing is translated or dispatched while the container has
  // declared its user interface dead.
  if (document->AmbientUIDead()) return TRUE;
  const bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
  const CTextFrameEditor* editor = document->GetTextEditor();
  const bool editing = editor && editor->IsEditing();
  // Alt during text editing goes to the mode and is reported as handled, which keeps the default
  // processing from activating a menu with it.
  if (msg->wParam == VK_MENU && (msg->message == WM_SYSKEYDOWN || msg->message == WM_SYSKEYUP) &&
      editing) {
    PassKeyToFocusPane(msg->message, msg->wParam, msg->lParam);
    return TRUE;
  }
  if (m_hWnd && (msg->hwnd == m_hWnd || IsChild(m_hWnd, msg->hwnd))) {
    // The order decides who gets a key: first the library's key assignment, then Escape handling,
    // then the accelerator table and last the base class.
    if (keyDown && TranslateKeyThroughLibrary(static_cast<UINT>(msg->wParam))) return TRUE;
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE) {
      // During in-place text editing Escape is given to the mode at once, before an accelerator or
      // the base class can act on it. Otherwise it only ends the page drag and travels on.
      if (editing && document->IsInplaceServer()) {
        PassKeyToFocusPane(msg->message, msg->wParam, msg->lParam);
        return TRUE;
      }
      dragState_ = false;
    }
    if (accelerators_ && TranslateAcceleratorW(m_hWnd, accelerators_, msg)) return TRUE;
  } else if (layout_ == kLayoutSlideShow && focusPane_ && msg->hwnd == focusPane_->m_hWnd) {
    // The slide show pane is a popup window and so not a child of the view, which is why its keys
    // need this branch of their own.
    if (keyDown && TranslateKeyThroughLibrary(static_cast<UINT>(msg->wParam))) return TRUE;
    // Alt+F4 arrives as a system key-down and Ctrl+F4 as a plain one. Both are swallowed, so the
    // slide window is not closed by them.
    if (msg->wParam == kViewVirtualKeyF4) {
      if (msg->message == WM_SYSKEYDOWN) return TRUE;
      if (msg->message == WM_KEYDOWN && (GetModifierKeyFlags() & shared::kKeyModifierCtrl)) {
        return TRUE;
      }
    }
  }
  return COleUtlView::PreTranslateMessage(msg);
}

// Hands the key to the document's current mode with the focus pane's page and the mouse position
// in document coordinates. The answer is false without a focus pane or a mode; any message other
// than the two key-down ones counts as a release.
bool CDravView::PassKeyToFocusPane(UINT message, WPARAM key, LPARAM flags) {
  CMouseMode* mode = AttachedDocument() ? AttachedDocument()->GetCurrentMode() : nullptr;
  if (!focusPane_ || !mode) return false;
  POINT at{0, 0};
  GetMouseDocPoint(&at);
  // A key message carries its repeat count in the low word and the scan code and flags in the high
  // word.
  const UINT repeat = LOWORD(flags);
  const UINT keyFlags = HIWORD(flags);
  const int page = focusPane_->GetCurrentPage();
  const auto virtualKey = static_cast<UINT>(key);
  if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
    mode->OnKeyDown(virtualKey, repeat, keyFlags, page, at.x, at.y);
  } else {
    mode->OnKeyUp(virtualKey, repeat, keyFlags, page, at.x, at.y);
  }
  return true;
}

// A message handler's error goes to the container as xbwError (the run
// time's result code and error number); an exception the run time cannot
// map fires nothing. The run time's error state is cleared either way.
LRESULT CDravView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    return RouteMessage(message, wParam, lParam);
  } catch (...) {
    return ReportHandlerException(message);
  }
}

// May be called only from within a catch block: the bare throw raises the current exception again
// so that it can be sorted by type, and without one it would end the process.
LRESULT CDravView::ReportHandlerException(UINT message) {
  try {
    throw;
  } catch (const CSprException& e) {
    return HandleWindowException(e.Result(), e.Number(), message);
  } catch (CException* e) {
    const int32_t number = SprExceptionToError(std::current_exception());
    // This kind is thrown by pointer and must be freed here, after the mapping to an error number
    // has looked at it.
    e->Delete();
    return HandleWindowException(number < 0 ? 0 : SprGetLastError()->result, number, message);
  } catch (const std::bad_alloc&) {
    const int32_t number = SprExceptionToError(std::current_exception());
    return HandleWindowException(SprGetLastError()->result, number, message);
  }
}

LRESULT CDravView::HandleWindowException(HRESULT result, int32_t number, UINT message) {
  if (number >= 0 && AttachedDocument()) AttachedDocument()->FireXbwError(result, number);
  SprClearErrorState();
  // -1 makes the creation of the window fail; the 0 used for other messages would let it go on
  // half set up.
  if (message == WM_CREATE) return -1;
  // A failed paint leaves the update region invalid, and Windows would send WM_PAINT again without
  // end. Validating the window breaks that loop.
  if (message == WM_PAINT && m_hWnd) ValidateRect(m_hWnd, nullptr);
  return 0;
}

LRESULT CDravView::RouteMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  CDravDoc* document = AttachedDocument();
  if (message >= WM_MOUSEFIRST && message <= kViewLastMouseMessage && document &&
      document->AmbientUIDead()) {
    return 0;
  }
  // The number is known only at run time, hence no case label; 0 means there is no such message.
  // OnReturnInputMacro takes over the memory block in lParam.
  if (document && message != 0 && message == document->GetApp()->GetReturnInputMacroMessage()) {
    OnReturnInputMacro(reinterpret_cast<HGLOBAL>(lParam));
    return 0;
  }
  switch (message) {
    case WM_CONTEXTMENU:
      return OnContextMenuMessage(wParam, lParam);
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
      // While the pane is tracking, or when it has no window, the key goes on to the base class.
      if (CEditPane* pane = GetKeyPane(); pane && pane->m_hWnd && !pane->IsAnyTracking()) {
        const auto key = static_cast<UINT>(wParam);
        message == WM_KEYDOWN ? pane->ModeKeyDown(key, LOWORD(lParam), HIWORD(lParam))
        : message == WM_KEYUP ? pane->RouteKey(key, LOWORD(lParam), HIWORD(lParam))
                              : pane->ModeChar(key, LOWORD(lParam), HIWORD(lParam));
        return 0;
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
      // The casts keep the sign of the coordinates: with the mouse captured, a point 5 pixels left
      // of the window arrives as 0xFFFB and must be read as -5, not 65531.
      if (RoutePageDrag(
              message, wParam,
              POINT{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))})) {
        return 0;
      }
      break;
    case WM_DROPFILES:
      OnDropFiles(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_MOUSEWHEEL:
      // The layout display scrolls its rows; otherwise the pane under the
      // pointer takes the wheel as it came.
      if (GetWindowMode() == kWindowModeLayout && layoutDisplay_) {
        layoutDisplay_->OnWheel(static_cast<int16_t>(HIWORD(wParam)));
      } else if (CEditPane* pane = FindPaneAtScreenXY(static_cast<int16_t>(LOWORD(lParam)),
                                                      static_cast<int16_t>(HIWORD(lParam)));
                 pane && pane->m_hWnd) {
        // The wheel message carries screen coordinates, so it can be forwarded unchanged to
        // another window.
        SendMessageW(pane->m_hWnd, message, wParam, lParam);
      }
      return 1;
    case kHostNotifyMessage:
      if (document) document->FireEndDrawing(static_cast<BOOL>(lParam));
      return 1;
    case kViewEditMacroRequestMessage:
      if (document) {
        FigureRecordTool tool(nullptr);
        tool.Bind(document);
        tool.RunSelectedGroupMacros(FigureRecordTool::kEditMacroPart);
      }
      return 1;
    case WM_INPUTLANGCHANGE:
      TexInputLanguageChanged(wParam, lParam);
      return 0;
    case WM_COMMAND:
      if (document && OnViewCommand(LOWORD(wParam))) return 0;
      break;
    case WM_RBUTTONUP:
      // Only the layout display passes the release on.
      if (displayState_ != kDisplayLayout) return 0;
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (message == WM_VSCROLL && displayState_ == kDisplayLayout && layoutDisplay_) {
        layoutDisplay_->OnVScroll(LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam)),
                                  reinterpret_cast<HWND>(lParam));
        return 0;
      }
      // The bars are controls that report to the view, so the pane is found by the bar's window
      // handle.
      if (CEditPane* pane = FindPaneOfScrollBar(reinterpret_cast<HWND>(lParam))) {
        const int code = LOWORD(wParam);
        const int position = static_cast<int16_t>(HIWORD(wParam));
        const HWND bar = reinterpret_cast<HWND>(lParam);
        message == WM_VSCROLL ? pane->OnVScrollBar(code, position, bar)
                              : pane->OnHScrollBar(code, position, bar);
        return 0;
      }
      break;
    case WM_PARENTNOTIFY:
      if (document && std::find(std::begin(kViewChildPresses), std::end(kViewChildPresses),
                                LOWORD(wParam)) != std::end(kViewChildPresses)) {
        // Notes the application's active view at the time of the press, which may be another view;
        // the destructor therefore clears this pointer in every live view.
        lastClickedView_ = document->GetApp()->GetActiveView();
      }
      break;
  }
  return COleUtlView::WindowProc(message, wParam, lParam);
}

// Ignored while the application is busy. A menu asked for on the view's
// own window (the keyboard) goes to the focus pane at the cursor; one from
// a pane's right click to the pane under the message's screen point. The
// variation view has a menu of its own; while animations run, a click on a
// playing control belongs to the control. Otherwise the pane hands the
// request to the mode (EditPane::ModeContextMenu), which honours a mode
// that already used the right press.
LRESULT CDravView::OnContextMenuMessage(WPARAM wParam, LPARAM lParam) {
  CDravDoc* document = AttachedDocument();
  if (!document || document->GetApp()->IsBusy()) return 1;
  const HWND window = reinterpret_cast<HWND>(wParam);
  // Sign extension is needed for monitors to the left of or above the primary one, where screen
  // coordinates are negative.
  POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  CEditPane* pane = nullptr;
  if (window == m_hWnd) {
    pane = focusPane_;
    // A menu asked for with the keyboard has no usable point in the message, so the cursor's
    // position replaces it.
    GetCursorPos(&at);
  } else {
    pane = FindPaneAtScreenXY(at.x, at.y);
  }
  // Comes before the pane test, so the variation menu is also offered where no pane lies under the
  // point.
  if (variationView_) {
    document->FireShortcutMenuRequired(kVariationViewMenu, at.x, at.y, kVariationViewMenuAlign);
    return 1;
  }
  if (!pane || !pane->m_hWnd) return 1;
  CSelectionManager* selection = document->GetSelectionManager();
  if (GetRunAnimation() && selection &&
      selection->IsControlFrameAt(static_cast<int16_t>(pane->GetCurrentPage()), at)) {
    return 1;
  }
  pane->ModeContextMenu(window, at.x, at.y);
  return 1;
}

// Takes ownership of the block and frees it on every path that gets past the null test, also when
// it is too small or no document is attached. The result is 0 unless the event was fired.
int CDravView::OnReturnInputMacro(HGLOBAL block) {
  if (!block) return 0;
  CDravDoc* document = AttachedDocument();
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
  int fired = 0;
  // The size is checked before any field is read, because the block comes in through a window
  // message.
  if (document && bytes && GlobalSize(block) >= InputMacroResult::kBytes) {
    InputMacroResult answer{.type = shared::ReadU32LE(bytes), .result = shared::ReadU32LE(bytes + 4)};
    for (size_t i = 0; i < answer.coords.size(); ++i) {
      // The block is little-endian: type at byte 0, result at byte 4, then 4 bytes for each
      // coordinate. The one at index 2 is read from bytes 16 to 19.
      answer.coords[i] = static_cast<int32_t>(shared::ReadU32LE(bytes + 8 + 4 * i));
    }
    fired = FireInputMacroResult(*document, answer);
  }
  if (bytes) GlobalUnlock(block);
  GlobalFree(block);
  return fired;
}

// A drop is refused with a beep while the window-lock code is prohibited and
// ignored while an OLE frame is UI-active; otherwise the view is activated
// and the names go to the container with the drop point in the active
// pane's document coordinates. The drop is finished in every case.
void CDravView::OnDropFiles(HDROP drop) {
  // Being a destructor, this releases the drop on refusal and when an event handler throws as
  // well.
  struct Finisher {
    HDROP drop;
    ~Finisher() { DragFinish(drop); }
  } finisher{drop};
  CDravDoc* document = AttachedDocument();
  if (document && IsCommandProhibited(kWindowLockCode)) {
    MessageBeep(MB_OK);
  } else if (document && !IsFrameUIActive()) {
    SetActiveWindow(m_hWnd);
    // With the index 0xFFFFFFFF DragQueryFileW returns the number of files, not a name.
    std::vector<std::u16string> names(DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0));
    for (UINT i = 0; i < names.size(); ++i) {
      // The first call gives the length without the terminator, so one more character is reserved;
      // the second call's result trims it off again. For "a.txt" the string grows to 6 and ends at
      // 5.
      names[i].resize(DragQueryFileW(drop, i, nullptr, 0) + 1);
      names[i].resize(DragQueryFileW(drop, i, names[i].data(), static_cast<UINT>(names[i].size())));
    }
    std::vector<const char16_t*> pointers;
    // Collected only after all names are final, since resizing a string can move its characters.
    // The pointers are good until names goes out of scope at the end of this branch.
    for (const auto& name : names) pointers.push_back(name.c_str());
    POINT at{0, 0};
    DragQueryPoint(drop, &at);
    if (CEditPane* pane = GetActivePane(); pane && pane->m_hWnd) {
      // The drop point is in the view's client coordinates; it goes to the pane's client area and
      // from there to the document. Without an active pane window it stays as it is.
      MapWindowPoints(m_hWnd, pane->m_hWnd, &at, 1);
      pane->ClientToDocPoint(&at);
    }
    document->FireDropFiles(static_cast<int>(pointers.size()), pointers.data(), at);
  }
}

BOOL CDravView::PreCreateWindow(CREATESTRUCTW& cs) {
  if (AttachedDocument() && AttachedDocument()->GetApp()->IsTransparentView()) {
    cs.dwExStyle |= WS_EX_TRANSPARENT;
  } else {
    cs.dwExStyle &= ~WS_EX_TRANSPARENT;
  }
  return COleUtlView::PreCreateWindow(cs);
}

int CDravView::OnCreate(CREATESTRUCTW*) {
  if (Default() == -1) return -1;
  // Registered before the queued codes are taken, so that ProhibitOperation can pass them to a
  // host that is filtering commands by then.
  RegisterWithCommandHost();
  if (AttachedDocument())
    AttachedDocument()->TakeQueuedCodes([this](uint32_t code) { ProhibitOperation(code); });
  if (!AttachedDocument()) return 0;
  DragAcceptFiles(m_hWnd, AttachedDocument()->GetFigureEditExecution() != 1);
  dropTarget_ = std::make_unique<CViewDropTarget>(this);
  dropTarget_->Register(m_hWnd);
  RECT client{};
  GetClientRect(&client);
  // A client rectangle starts at 0,0, so its right and bottom edges are the size.
  AttachedDocument()->SetNaturalExtentFromPixels(SIZE{client.right, client.bottom});
  CreatePaneWindows();
  MakePanesCollection();
  firstPane_ = GetDefaultPane();
  activePane_ = firstPane_;
  // A focus pane chosen earlier is kept; only its focus flag is set.
  if (!focusPane_) focusPane_ = firstPane_;
  if (focusPane_) focusPane_->SetFocusFlag(true);
  CDravControlApp* app = AttachedDocument()->GetApp();
  app->SetActiveDocument(AttachedDocument());
  PostLayoutUpdates();
  TakeCreationCodes();
  app->EndBusy();
  LoadAccelerators(kModeAcceleratorTable);
  AttachedDocument()->FireRedisplayRefFigPalette();
  if (CSelectionManager* selection = AttachedDocument()->GetSelectionManager()) {
    AttachedDocument()->NotifySelectionChanged(selection->GetSelectionCount(0));
  }
  return 0;
}

void CDravView::TakeCreationCodes() {
  TakeViewObjectsCode();
  if (AttachedDocument()->IsRunEmbedded()) {
    ProhibitOperation(AttachedDocument()->GetContainerFlag26() ? kViewEmbeddedFullEditingCode
                                                               : kViewEmbeddedCode);
  }
  // Comes last, so these two codes end up allowed even if one of the steps before has prohibited
  // them.
  for (uint32_t code : kViewAllowedAtCreation) AllowOperation(code);
}

// The view's window goes when the document leaves in-place activation (or
// closes): the commands its shown server item prohibited are allowed
// again and the document takes its part (CDravDoc::LeaveInPlaceActivation).
void CDravView::OnDestroy() {
  // The codes are allowed while the relay is still bound and registered; after
  // ReleaseLibraryInterfaces a filtering host could no longer be told. Both variants are lifted,
  // so it need not be known which one was prohibited.
  if (CDravDoc* document = AttachedDocument()) {
    AllowOperation(CDravServerItem::kShownCode);
    AllowOperation(CDravServerItem::kShownFullEditingCode);
    document->LeaveInPlaceActivation();
  }
  ReleaseLibraryInterfaces();
  ReleasePanesCollection();
  DestroySteppingPanes();
  // The drop target is revoked while the window handle still exists.
  if (dropTarget_) dropTarget_->Revoke();
  Default();
}

void CDravView::OnSize(UINT type, int cx, int cy) {
  RecalcPaneLayout(type, cx, cy);
  Default();
}

// The document's next shortcut menu is no longer swallowed, and the host
// hides its command line when it asked for that.
void CDravView::OnSetFocus(CWnd*) {
  if (CDravDoc* document = AttachedDocument()) {
    document->SetActiveView(this);
    document->GetApp()->SetActiveView(this);
    document->GetApp()->SetActiveDocument(document);
    document->EventState().swallowShortcutMenu = 0;
    if (GetHideCommandLine() == 1) document->FireHideCommandLine();
    if (focusPane_ && focusPane_->m_hWnd) focusPane_->RestoreImeState();
    document->RefreshAllCommandStates();
    document->OnViewSetFocus();
  }
  Default();
}

// On show every pane of the layout takes its window's show state, the
// command states are refreshed for the pages now shown, and an in-place
// server asks its container for the server tool bars.
void CDravView::OnShowWindow(BOOL show, UINT status) {
  CDravDoc* document = AttachedDocument();
  if (show && document) {
    for (POSITION p = GetFirstPanePosition(); p;) {
      CEditPane* pane = GetNextPane(p);
      if (!pane->m_hWnd) continue;
      const LONG style = GetWindowLongW(pane->m_hWnd, GWL_STYLE);
      pane->SetShowState((style & WS_MINIMIZE)   ? kViewPaneShownMinimised
                         : (style & WS_MAXIMIZE) ? kViewPaneShownMaximised
                                                 : kViewPaneShownNormal);
    }
    document->RefreshAllCommandStates();
    if (document->IsInplaceServer()) document->FireCreateServerToolBars();
  }
  Default();
}

void CDravView::OnKillFocus(CWnd*) {
  if (AttachedDocument()) AttachedDocument()->OnViewKillFocus();
  if (CEditPane* active = GetActivePane(); active && active->m_hWnd) {
    active->SaveImeState();
    active->CancelPanning();
  }
  Default();
}

// Both conditions are needed: the document must be in the text mode and the editor must actually
// be editing. Then the focus pane takes the input wherever the mouse is.
CEditPane* CDravView::TextEditingPane() const {
  CDravDoc* document = AttachedDocument();
  const CTextFrameEditor* editor = document ? document->GetTextEditor() : nullptr;
  return document && document->GetInputModeType() == kViewTextEditModeType && editor &&
                 editor->IsEditing()
             ? focusPane_
             : nullptr;
}

CEditPane* CDravView::GetKeyPane() const {
  if (!AttachedDocument()) return nullptr;
  if (CEditPane* editing = TextEditingPane()) return editing;
  return GetActivePane();
}

CEditPane* CDravView::GetInputPane() const {
  if (!AttachedDocument()) return nullptr;
  if (CEditPane* editing = TextEditingPane()) return editing;
  CEditPane* mouse = TheDravApp().GetMousePane();
  // The mouse pane is shared by the whole application and may belong to another view, so it counts
  // only if this view has an index for it.
  if (mouse && GetPaneIndex(mouse) >= 0) return mouse;
  return GetActivePane();
}

// The view's own timers are 2 to 4; every other one drives the document's
// current mode.
void CDravView::OnTimer(UINT_PTR id) {
  constexpr UINT_PTR kFirstOwnTimer = 2;
  constexpr UINT_PTR kLastOwnTimer = 4;
  if (id < kFirstOwnTimer || id > kLastOwnTimer) {
    if (AttachedDocument()) AttachedDocument()->OnViewTimer(id);
    Default();
    return;
  }
  if (id == CEditPane::kSnapTimer || id == CEditPane::kHoverTimer) {
    // These two timers fire once. The timer is stopped before the pane's handler runs, so a
    // handler that starts it again is not undone.
    KillTimer(id);
    if (CEditPane* pane = GetInputPane(); pane && pane->m_hWnd) {
      id == CEditPane::kSnapTimer ? pane->OnSnapTimer() : pane->OnHoverTimer();
    }
    return;
  }
  if (id != kAutoScrollTimer) {
    Default();
    return;
  }
  // Scrolling goes on while the cursor stays outside the active pane.
  POINT cursor{};
  GetCursorPos(&cursor);
  // True means that scrolling continues, so the timer is left running for the next step. Otherwise
  // it stops, and the flag is cleared on all panes, not only those of the current layout.
  if (StartAutoScroll(cursor, kViewAutoScrollOutside)) return;
  KillTimer(kAutoScrollTimer);
  for (POSITION p = allPanes_.GetHeadPosition(); p;) {
    static_cast<CEditPane*>(allPanes_.GetNext(p))->SetAutoScrolling(false);
  }
}

// The background and the pane frames use the application's snapshot of the
// system colours, which the container's notification 11 renews.
BOOL CDravView::OnEraseBkgnd(CDC* dc) {
  RECT client{};
  GetClientRect(&client);
  HBRUSH face = CreateSolidBrush(TheDravApp().GetSystemColour(COLOR_BTNFACE));
  FillRect(dc->GetSafeHdc(), &client, face);
  DeleteObject(face);
  return TRUE;
}

void CDravView::OnPaint() {
  PAINTSTRUCT paint{};
  // Needed even in layouts where nothing is drawn below, because BeginPaint validates the update
  // region; without it WM_PAINT would keep coming.
  HDC dc = BeginPaint(m_hWnd, &paint);
  if (layout_ == kLayoutDisplay) {
    RECT client{};
    GetClientRect(&client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  } else if (layout_ == kLayoutNormal) {
    PaintSeparators(dc);
  }
  EndPaint(m_hWnd, &paint);
}

// With more than one pane each pane is framed (the active one in the
// active-caption colour while the highlight switch is on); then every pane
// gets its right and bottom separator line in the 3-D dark-shadow colour.
void CDravView::PaintSeparators(HDC dc) {
  const bool several = GetPaneCount() > 1;
  // Half the window frame's width: a system value of 8 gives a band of 4 pixels around each pane.
  // A single pane has no frame and the inset is 0.
  const int inset = several ? GetSystemMetrics(SM_CXFRAME) / 2 : 0;
  const CDravControlApp& app = TheDravApp();
  if (several) {
    for (POSITION p = GetFirstPanePosition(); p;) {
      CEditPane* pane = GetNextPane(p);
      if (!pane->m_hWnd) continue;
      const bool highlighted = highlightActivePane_ && pane == GetActivePane();
      HBRUSH brush = CreateSolidBrush(
          app.GetSystemColour(highlighted ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
      for (const RECT& strip : PaneFrameStrips(pane)) FillRect(dc, &strip, brush);
      DeleteObject(brush);
    }
  }
  HPEN pen = CreatePen(PS_SOLID, 1, app.GetSystemColour(COLOR_3DDKSHADOW));
  HGDIOBJ old = SelectObject(dc, pen);
  for (POSITION p = GetFirstPanePosition(); p;) {
    CEditPane* pane = GetNextPane(p);
    if (!pane->m_hWnd) continue;
    RECT rect{};
    pane->GetWindowRect(&rect);
    // Mapping two points converts the whole rectangle from screen to view coordinates.
    MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    // Grown by the inset so that the lines run outside the frame. With an inset of 4, a pane
    // ending at x = 110 gets its vertical line at x = 113.
    InflateRect(&rect, inset, inset);
    MoveToEx(dc, rect.right - 1, rect.top, nullptr);
    LineTo(dc, rect.right - 1, rect.bottom - 1);
    // LineTo leaves out its end point, so the target one pixel further left makes the line cover
    // rect.left itself.
    LineTo(dc, rect.left - 1, rect.bottom - 1);
  }
  // The pen has to be out of the device context before it is deleted.
  SelectObject(dc, old);
  DeleteObject(pen);
}

void CDravView::OnMouseMove(UINT flags, CPoint point) {
  // Also ends a drag whose button was released outside the window, where the view was not told:
  // the next move without the button clears the flag.
  if (!(flags & MK_LBUTTON) || layout_ != kLayoutDisplay) dragState_ = false;
  lastMousePoint_ = point;
  Default();
}

// Over one of the current layout's panes the cursor is the pane's (the
// drawing view sets its shape); in layout 1 the view shows the drag cursor
// while dragging, else its plain one. The document records the pane under
// the mouse either way.
LRESULT CDravView::OnSetCursorMessage(WPARAM, LPARAM) {
  CDravDoc* document = AttachedDocument();
  if (!document) return Default();
  POINT cursor{};
  GetCursorPos(&cursor);
  CEditPane* pane = FindPaneAtScreenXY(cursor.x, cursor.y);
  document->SetMousePane(pane);
  // TRUE ends the cursor processing, so the shape set by the pane is not replaced by the class
  // cursor.
  if (pane) return TRUE;
  if (layout_ != kLayoutDisplay) return Default();
  constexpr size_t kPlainCursor = 0;
  SetCursor(document->GetApp()->GetCursorAt(dragState_ ? kPageDragCursor : kPlainCursor));
  return TRUE;
}

// Panes.

CEditPane* CDravView::CreatePane(int type) {
  if (type < 0 || type > kViewPaneKindLast || !AttachedDocument()) return nullptr;
  auto* pane = new (std::nothrow) CEditPane;
  if (!pane) return nullptr;
  pane->Bind(this, AttachedDocument(), AttachedDocument()->GetApp());
  pane->SetType(static_cast<int16_t>(type));
  // Joined before any step that can fail, as DiscardPane takes a failed pane out of every list
  // again.
  allPanes_.AddTail(pane);
  // The strip index is the pane's place in its layout's list: 0 for the first, 1 for the second.
  auto join = [&](size_t layout) {
    paneLists_[layout].AddTail(pane);
    pane->SetStripIndex(static_cast<int16_t>(paneLists_[layout].GetCount() - 1));
  };
  auto setUpHidden = [&] {
    pane->SetStripIndex(-1);
    pane->SetScrollBarWords(0, 0);
    pane->SetDisplayScale(0);
    pane->SetDisplayDeskTop(0);
    pane->SetDisplayMargin(0);
  };
  switch (type) {
    case CEditPane::kKindEdit:
      join(kLayoutNormal);
      pane->SetZoomSpecial(
          static_cast<uint8_t>(AttachedDocument()->GetApp()->Settings().paneDefaults[0]));
      // Counts edit panes only. From the second one on, the pending updates for the three joint
      // codes are cancelled.
      if (++paneCount_ >= 2) {
        for (uint32_t code : {kJointVOnCode, kJointHOnCode, kJointBothOnCode}) {
          AttachedDocument()->CancelUpdateCode(code);
        }
      }
      break;
    case 1:
    case 2:
    case 3:
      join(kLayoutDisplay);
      pane->SetScrollBarWords(0, 0);
      pane->SetDisplayScale(0);
      pane->SetZoomSpecial(kViewLayoutPaneSpecialZoom);
      pane->SetDisplayMargin(1);
      pane->SetDisplayDeskTop(1);
      break;
    case CEditPane::kKindSlideShow:
      join(kLayoutSlideShow);
      setUpHidden();
      break;
    case CEditPane::kKindHidden:
      hiddenPanes_.AddTail(pane);
      setUpHidden();
      break;
    case CEditPane::kKindFigureStepping:
      join(kLayoutFigureStepping);
      // Overrides the index that join has just set; a stepping pane is listed in its layout but
      // has no strip place.
      pane->SetStripIndex(-1);
      pane->SetScrollBarWords(0, 0);
      pane->SetZoomSpecial(kViewFigureSteppingSpecialZoom);
      break;
  }
  // Without a view window the pane is left windowless. With one, a pane that cannot get its window
  // is discarded and the caller receives null.
  if (m_hWnd && !CreatePaneWindow(pane)) {
    DiscardPane(pane);
    return nullptr;
  }
  if (!pane->CreateCompanion()) {
    DiscardPane(pane);
    return nullptr;
  }
  return pane;
}

bool CDravView::CreatePaneWindow(CEditPane* pane) {
  // Slide show panes become popups covering a monitor, with no scroll bars or rulers. All other
  // kinds are children of the view and need all three steps to succeed; the first failure stops
  // the chain.
  if (pane->GetType() != CEditPane::kKindSlideShow) {
    return pane->CreatePaneWindow(m_hWnd, kViewPaneWindowStyle) && pane->CreateScrollBars() &&
           pane->CreateRulers();
  }
  const RECT screen = SlideWindowRect();
  return pane->CreateEx(0, AfxRegisterWndClass(kViewSlideWindowClassStyle), kViewSlideWindowTitle,
                        WS_POPUP | WS_VISIBLE, screen.left, screen.top, screen.right - screen.left,
                        screen.bottom - screen.top, m_hWnd, 0) != 0;
}

// The monitor the active document's view window lies on; the whole primary
// screen when there is no such window or monitor.
RECT CDravView::SlideWindowRect() const {
  RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  const CDravDoc* active = TheDravApp().GetActiveDocument();
  const CDravView* shown = active ? active->GetActiveView() : nullptr;
  // Null when the window lies on no monitor, which keeps the primary screen as the answer.
  HMONITOR monitor =
      shown && shown->m_hWnd ? MonitorFromWindow(shown->m_hWnd, MONITOR_DEFAULTTONULL) : nullptr;
  MONITORINFO info{};
  info.cbSize = sizeof info;
  // rcMonitor is the full monitor area, taskbar included, in virtual screen coordinates. Its left
  // and top need not be 0, so callers must take differences to get a size.
  if (monitor && GetMonitorInfoW(monitor, &info)) screen = info.rcMonitor;
  return screen;
}

bool CDravView::CreatePaneWindows() {
  if (!m_hWnd) return false;
  for (POSITION p = paneLists_[kLayoutNormal].GetHeadPosition(); p;) {
    auto* pane = static_cast<CEditPane*>(paneLists_[kLayoutNormal].GetNext(p));
    // Panes that already have a window are skipped, so the call can be repeated.
    if (!pane->m_hWnd && !CreatePaneWindow(pane)) return false;
  }
  return true;
}

// Drops the references the view and the application keep before deleting the pane. Callers must
// not use the pointer afterwards.
void CDravView::DiscardPane(CEditPane* pane) {
  for (CPtrList* list : {&paneLists_[0], &paneLists_[1], &paneLists_[2], &paneLists_[3],
                         &hiddenPanes_, &allPanes_}) {
    if (POSITION p = list->Find(pane)) list->RemoveAt(p);
  }
  for (auto it = layoutObjects_.begin(); it != layoutObjects_.end();) {
    // erase returns the next element, so the iterator is advanced only when nothing was removed.
    // Erasing also destroys the layout object.
    it = (*it)->GetPane() == pane ? layoutObjects_.erase(it) : it + 1;
  }
  if (focusPane_ == pane) focusPane_ = nullptr;
  if (activePane_ == pane) activePane_ = nullptr;
  if (firstPane_ == pane) firstPane_ = nullptr;
  if (frameOwner_ == pane) frameOwner_ = nullptr;
  if (TheDravApp().GetMousePane() == pane) TheDravApp().SetMousePane(nullptr);
  delete pane;
}

bool CDravView::IsOwnPane(HWND window) const {
  // A pane without a window has a null handle, which would otherwise match a null argument.
  if (!window) return false;
  for (POSITION p = GetFirstPanePosition(); p;) {
    if (GetNextPane(p)->m_hWnd == window) return true;
  }
  return false;
}

// A split view lays its panes out through the root of its splitter tree.
void CDravView::RecalcPaneLayout(UINT, int cx, int cy) {
  if (layout_ != kLayoutNormal) return;
  if (CPaneSplitter* root = GetRootSplitter()) {
    root->Layout(RECT{0, 0, cx, cy});
    return;
  }
  if (CPaneLayout* layout = GetLayoutObject()) layout->Place(cx, cy);
}

CPaneLayout* CDravView::CreateLayoutObject() {
  auto layout = std::unique_ptr<CPaneLayout>(new (std::nothrow) CPaneLayout);
  if (!layout) return nullptr;
  layoutObjects_.push_back(std::move(layout));
  // The view owns the object through layoutObjects_. The pointer stays valid when the vector
  // grows, because the vector moves the owning pointers and not the objects.
  return layoutObjects_.back().get();
}

// Looks for the layout object attached to the first edit pane; null when there is no such pane or
// no object is attached to it.
CPaneLayout* CDravView::GetLayoutObject() const {
  if (paneLists_[kLayoutNormal].IsEmpty()) return nullptr;
  const auto* first = static_cast<CEditPane*>(paneLists_[kLayoutNormal].GetHead());
  for (const auto& layout : layoutObjects_) {
    if (layout->GetPane() == first) return layout.get();
  }
  return nullptr;
}

void CDravView::SetLayout(int16_t layout) {
  if (layout < kLayoutNormal || layout > kLayoutFigureStepping) return;
  layout_ = layout;
  // Made on first entry into this layout and kept when it is left, so the list's selection
  // survives a change of layout.
  if (layout == kLayoutDisplay && !slideList_) slideList_ = std::make_unique<SlideList>();
}

// View states.

int CDravView::QueryViewState(int code, int argument, VARIANT* answer) {
  // 0 means the code was accepted and -1 that it is unknown or cannot be answered now. A 0 does
  // not prove that the answer was filled: code 2200, and 2092 without a focus pane, leave it
  // untouched.
  CDravControlApp* app = AttachedDocument() ? AttachedDocument()->GetApp() : nullptr;
  if (!app) return -1;
  const ProgramSettings& settings = app->Settings();
  auto answerLong = [&](LONG value) {
    SetViewStateLong(answer, value);
    return 0;
  };
  switch (code) {
    case 1:
      return answerLong(app->CanPaste());
    case 10: {
      COleUtlItem* item = SelectedOleItem(AttachedDocument(), this);
      LPOLESTR text = nullptr;
      if (!item || !GetOleItemUserType(item, &text, USERCLASSTYPE_SHORT, 0) || !text) {
        SetViewStateText(answer, u"");
        return 0;
      }
      SetViewStateText(answer, text);
      // The string was allocated by OLE for the caller and has been copied into the answer, so it
      // is freed here.
      CoTaskMemFree(text);
      return 0;
    }
    case 11: {
      COleUtlItem* item = SelectedOleItem(AttachedDocument(), this);
      // A negative count is reported as 0.
      return answerLong(item ? std::max(CountOleItemVerbs(item), 0) : 0);
    }
    case 12: {
      COleUtlItem* item = SelectedOleItem(AttachedDocument(), this);
      shared::CScriptString name;
      // A name object without text also falls back to the empty string.
      const bool named = item && GetOleItemVerbName(argument, item, name) && name.Text();
      SetViewStateText(answer, named ? name.Text() : u"");
      return 0;
    }
    case 2001:
      return answerLong(settings.pendingCommandWord);
    case 2002:
      return answerLong(settings.showDraggedFigures);
    case 2003:
      return answerLong(settings.scrollContents != 0);
    case 2028:
      return answerLong(settings.editCommandWord != 0);
    case 2029:
      return answerLong(settings.smartMouseSnapWord & 1);
    case 2044:
      return answerLong(layout_ == kLayoutDisplay);
    case 2045:
      return answerLong(settings.coordinateWindowShown);
    case 2085:
      return answerLong(noticeWord_);
    case 2086:
      return answerLong(settings.autoScroll != 0);
    case 2087:
      return answerLong(settings.coordinateWindowTitleShown);
    case 2088:
      return answerLong(settings.simpleCoordinateDisplay);
    case 2089:
    case 2090:
    case 2091:
      // Codes 2089, 2090 and 2091 ask for the font sizes 1, 2 and 3, so just the matching one
      // answers 1.
      return answerLong(settings.coordinateWindowFontSize == code - 2088);
    case 2092:
      if (!focusPane_) return 0;
      return answerLong(focusPane_->GetDraftMode() != 0);
    case 2093:
    case 2094:
    case 2095: {
      if (layout_ != kLayoutDisplay) return -1;
      // The codes do not follow the sub-mode numbers: 2093 asks for 3, 2094 for 1 and 2095 for 2.
      constexpr int16_t kSubModes[] = {3, 1, 2};
      return answerLong(layoutSubMode_ == kSubModes[code - 2093]);
    }
    case 2097:
    case 2105:
    case 2106: {
      const CEditSetup* setup = app->GetEditSetup();
      if (!setup) return -1;
      return answerLong(code == 2097   ? setup->m_tearRemain
                        : code == 2105 ? setup->m_tearContinue
                                       : setup->m_filterRemain);
    }
    case 2098: {
      const CMLineSetup* setup = app->GetMLineSetup();
      if (!setup) return -1;
      return answerLong(static_cast<int8_t>(setup->m_valueAutoChange));
    }
    case 2023:
      // In viewer mode the answer is 0 even without a focus pane; otherwise the pane decides.
      if (AttachedDocument()->GetViewerMode()) return answerLong(0);
      return AnswerPaneState(code, focusPane_, answer);
    case 2081: {
      const CSlideSetup* slides = AttachedDocument()->FindSlideSetup();
      if (!slides) return -1;
      return answerLong(slides->GetRunAnimation());
    }
    case 2082: {
      const CSlideSetup* slides = AttachedDocument()->FindSlideSetup();
      if (!slides) return -1;
      return answerLong(slides->m_values.inputMode == kViewSlideMarkerInput);
    }
    case 2101:
      return answerLong(AttachedDocument()->GetDisplaySnapshot());
    case 2112:
      return answerLong(AttachedDocument()->GetForePageOutline());
    case 2099:
      if (layout_ != kLayoutDisplay) return -1;
      // The list is also created here, so the query can answer before SetLayout has made one.
      if (!slideList_) slideList_ = std::make_unique<SlideList>();
      return answerLong(slideList_->selection);
    case 2107:
      return answerLong(settings.snapRegionCorners);
    case 2109:
    case 2110:
      return answerLong(1);
    case 2113:
      return answerLong(settings.snapRulerGuidesToRuler);
    case 2114:
      // Inverted: 1 is answered while the word is 0.
      return answerLong(settings.repeatModeWord == 0);
    case 2200:
      return 0;
    default:
      return AnswerPaneState(code, focusPane_, answer);
  }
}

// The states of the focus pane; -1 without one or for a code that is none.
int CDravView::AnswerPaneState(int code, const CEditPane* pane, VARIANT* answer) const {
  const bool specialZoom =
      code >= kViewFirstSpecialZoomState &&
      code < kViewFirstSpecialZoomState + static_cast<int>(std::size(kViewSpecialZoomStates));
  const bool inputPlane =
      code >= kViewFirstInputPlaneState && code < kViewFirstInputPlaneState + kViewInputPlaneCount;
  const bool assistLine =
      code >= kViewFirstAssistLineState && code < kViewFirstAssistLineState + kViewAssistLineStates;
  auto answerLong = [&](LONG value) {
    SetViewStateLong(answer, value);
    return 0;
  };
  // Tested before any range, so a code that belongs to a pane state also gives -1 when there is no
  // pane.
  if (!pane) return -1;
  if (specialZoom) {
    return answerLong(pane->GetZoomSpecial() ==
                      kViewSpecialZoomStates[code - kViewFirstSpecialZoomState]);
  }
  if (inputPlane) {
    // True only if this plane alone is selected. Code 2033 compares with bit 3 (8): a mask of 8
    // answers 1, a mask of 0x18 answers 0.
    return answerLong(pane->GetInputPlaneMask() == 1u << (code - kViewFirstInputPlaneState));
  }
  if (assistLine) {
    const int line = code - kViewFirstAssistLineState;
    const int page = pane->GetCurrentPage();
    const auto& settings = AttachedDocument()->GetPagePlaneSettings();
    // Pages count from 1 and the settings from 0, so page 1 reads settings[0]. A page outside the
    // settings gives -1.
    if (page < 1 || static_cast<size_t>(page) > settings.size()) return -1;
    const bool shown = static_cast<uint32_t>(line) < AttachedDocument()->GetAssistLineCount() &&
                       (settings[page - 1].assistLineMask >> line & 1) != 0;
    return answerLong(shown);
  }
  switch (code) {
    case 2019:
      return answerLong(pane->GetDisplayGrid());
    case 2020:
      return answerLong(pane->GetDisplayScale());
    case 2021:
      return answerLong(pane->GetDisplayScaleGuide());
    case 2022:
      return answerLong(pane->GetDisplayMargin());
    case 2023:
      // Combines both flags, so the margin frame is not reported while the margin is hidden.
      return answerLong(pane->GetDisplayMargin() & pane->GetMarginFrame());
    case 2024:
      return answerLong(pane->GetDisplayView());
    case 2025:
      return answerLong(pane->GetSnapMode());
    case 2026:
      return answerLong(pane->GetSnapScale());
    case 2027:
      return answerLong(pane->GetSnapScaleGuide());
    case 2046:
      return answerLong(pane->GetDisplayAssistLine());
    case 2047:
      return answerLong(pane->GetSnapAssistLine());
    case 2096:
      return answerLong(pane->GetZoomSpecial() == 109);
    case 2108:
      return answerLong(pane->GetZoomSpecial() == 106);
    default:
      return -1;
  }
}

namespace {
// A static object, so the factory exists as soon as the module is loaded. It creates views through
// the runtime class, with the default constructor, so each starts without a document until
// AttachToDocument is called.
COleObjectFactory viewFactory(CLSID_DravView, RUNTIME_CLASS(CDravView), FALSE, kDravViewProgId);
}
