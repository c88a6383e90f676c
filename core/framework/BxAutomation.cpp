/*
 * Gives scripting clients an Application, Documents and Document object, each answering IDispatch
 * through a static table that ties names and numbers to member functions. Calls go from the table
 * to a member, which looks up the application, its main window, first document template or
 * attached document and does the work there. Objects handed out carry an added reference for the
 * caller to release. Application and Document objects share a two-way link with their owner, and
 * their destructors clear the owner's pointer so that it cannot dangle. CBxStupApp has no members
 * of its own to offer: it passes each IDispatch call to the current Application object.
 */
#include "BxAutomation.h"

#include <cmath>
#include <limits>

#include "BxDocument.h"
#include "BxFrames.h"
#include "BxServerDoc.h"
#include "BxWinApp.h"
#include "com/DispatchMap.h"
#include "win/SystemInfo.h"
#include "win/Windows.h"
#include "zidu/Document.h"
#include "zidu/Frame.h"

// These macros give each class a runtime class and creation by default constructor. An object made
// that way starts with a null m_pApp or m_pDocument, so its members answer empty values until an
// owner attaches it.
IMPLEMENT_DYNCREATE(ABxApplication, CCmdTarget)
IMPLEMENT_DYNCREATE(ABxDocuments, CCmdTarget)
IMPLEMENT_DYNCREATE(ABxDocument, CCmdTarget)
IMPLEMENT_DYNCREATE(CBxStupApp, CCmdTarget)

namespace {

// The put functions return void, so the error leaves them as an exception that carries the code.
[[noreturn]] void ThrowSetNotSupported() {
  throw com::DispatchException{kBxSetNotSupported, u"", u""};
}

// Accepts a null application and a missing main window, so callers test only the returned handle.
HWND MainWindowOf(CBxWinApp* app) {
  CWnd* main = app ? app->GetMainWnd() : nullptr;
  return main ? main->GetSafeHwnd() : nullptr;
}

// TRUE asks GetIDispatch to add a reference, which the caller must release or pass on to its
// client.
IDispatch* DispatchOf(CCmdTarget* target) { return target ? target->GetIDispatch(TRUE) : nullptr; }

// The reinterpret_cast does not adjust the pointer, so the application's object must have its
// CCmdTarget base at its very start.
IDispatch* ApplicationDispatch(CBxWinApp* app) {
  return app ? DispatchOf(reinterpret_cast<CCmdTarget*>(app->GetApplicationObject())) : nullptr;
}

IDispatch* DocumentsDispatch(CBxWinApp* app) {
  return app ? DispatchOf(reinterpret_cast<CCmdTarget*>(app->GetDocumentsObject())) : nullptr;
}

// A null start position means that no template is registered; it must not reach
// GetNextDocTemplate.
CDocTemplate* FirstTemplate(CBxWinApp* app) {
  if (!app) return nullptr;
  POSITION pos = app->GetFirstDocTemplatePosition();
  return pos ? app->GetNextDocTemplate(pos) : nullptr;
}

// A null document gives false, so the result of a lookup can be passed in untested.
bool IsFrameworkDocument(CDocument* doc) {
  return doc &&
         (doc->IsKindOf(RUNTIME_CLASS(CBxDocument)) || doc->IsKindOf(RUNTIME_CLASS(CBxServerDoc)));
}

// The main window's placement; false without one.
bool MainPlacement(CBxWinApp* app, HWND* hwnd, WINDOWPLACEMENT* placement) {
  *hwnd = MainWindowOf(app);
  if (!*hwnd) return false;
  // GetWindowPlacement fails unless the length is filled in before the call.
  placement->length = sizeof *placement;
  return GetWindowPlacement(*hwnd, placement) != FALSE;
}

// A client's value as a window coordinate; false for NaN, infinities and
// values outside the 32-bit range.
bool ToCoordinate(float value, int* out) {
  // This test has to come first: a NaN compares false with both limits below and would pass the
  // range check into an undefined conversion to int.
  if (!std::isfinite(value)) return false;
  // Truncates toward zero, so 12.9 gives 12 and -12.9 gives -12. The comparison is made in double
  // because float cannot hold 2147483647 and would round it up to 2147483648, letting that value
  // through.
  const double truncated = std::trunc(static_cast<double>(value));
  if (truncated < std::numeric_limits<int32_t>::min() ||
      truncated > std::numeric_limits<int32_t>::max()) {
    return false;
  }
  *out = static_cast<int>(truncated);
  return true;
}

enum class Edge { kLeft, kTop, kWidth, kHeight };

// Left and Top: the maximised or minimised position, or the normal one.
float PlacedEdge(CBxWinApp* app, Edge edge) {
  HWND hwnd;
  WINDOWPLACEMENT placement{};
  if (!MainPlacement(app, &hwnd, &placement)) return 0;
  // Meant for kLeft and kTop only; any edge other than kLeft reads as the top.
  const bool left = edge == Edge::kLeft;
  if (IsZoomed(hwnd))
    return static_cast<float>(left ? placement.ptMaxPosition.x : placement.ptMaxPosition.y);
  if (IsIconic(hwnd))
    return static_cast<float>(left ? placement.ptMinPosition.x : placement.ptMinPosition.y);
  // The normal position is in workspace coordinates, which for an ordinary window on the primary
  // monitor count from the corner of the work area and not of the screen.
  return static_cast<float>(left ? placement.rcNormalPosition.left
                                 : placement.rcNormalPosition.top);
}

// Measures the window as it stands now, in whatever state it is, whereas PlacedEdge picks a
// position from the placement.
float WindowExtent(CBxWinApp* app, Edge edge) {
  HWND hwnd = MainWindowOf(app);
  if (!hwnd) return 0;
  // Starts at zero so that a failed GetWindowRect yields an extent of 0.
  RECT r{};
  GetWindowRect(hwnd, &r);
  return static_cast<float>(edge == Edge::kWidth ? r.right - r.left : r.bottom - r.top);
}

// Moves or sizes the main window unless it is maximised.
void PutEdge(CBxWinApp* app, Edge edge, float value) {
  HWND hwnd;
  WINDOWPLACEMENT placement{};
  if (!MainPlacement(app, &hwnd, &placement)) return;
  // A maximised window stays as it is, and the put ends silently, without an error to the client.
  if (placement.showCmd == static_cast<UINT>(SW_SHOWMAXIMIZED)) return;
  int coordinate = 0;
  // Bad values are turned away before anything is moved.
  if (!ToCoordinate(value, &coordinate)) return;
  RECT work{};
  // Only a position needs the work area; for a width or height the rectangle stays zero and is not
  // read.
  if (edge == Edge::kLeft || edge == Edge::kTop) {
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) {
      // Without a work area the whole primary screen stands in; its origin is 0, 0, so the offset
      // added below becomes zero.
      work = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
  }
  RECT r{};
  // The current rectangle supplies the three values that are not being put. With a window from
  // 100, 50 to 900, 650, putting a width of 500 ends in a move to 100, 50 with size 500 by 600.
  GetWindowRect(hwnd, &r);
  int x = r.left;
  int y = r.top;
  int width = r.right - r.left;
  int height = r.bottom - r.top;
  switch (edge) {
    case Edge::kLeft:
      // Turns the client's workspace coordinate into the screen coordinate MoveWindow takes for a
      // top-level window. With a taskbar 60 pixels wide on the left, a put of 100 moves the window
      // to 160, and PlacedEdge then reads 100 back.
      x = coordinate + work.left;
      break;
    case Edge::kTop:
      y = coordinate + work.top;
      break;
    case Edge::kWidth:
      width = coordinate;
      break;
    case Edge::kHeight:
      height = coordinate;
      break;
  }
  MoveWindow(hwnd, x, y, width, height, TRUE);
}

}  // namespace

// The two framework classes are tested first because they answer with a separate Document object;
// other documents fall through to their own dispatch interface. The runtime class test is what
// makes each static_cast valid.
IDispatch* BxDocumentDispatch(CDocument* doc) {
  if (!doc) return nullptr;
  if (doc->IsKindOf(RUNTIME_CLASS(CBxDocument))) {
    return DispatchOf(static_cast<CBxDocument*>(doc)->GetDocumentObject());
  }
  if (doc->IsKindOf(RUNTIME_CLASS(CBxServerDoc))) {
    return DispatchOf(static_cast<CBxServerDoc*>(doc)->GetDocumentObject());
  }
  return doc->GetIDispatch(TRUE);
}

// Application -------------------------------------------------------------

using Obj = CCmdTarget;
using App = ABxApplication;

// Automation must be enabled before GetIDispatch can give out an interface for the object.
ABxApplication::ABxApplication() { EnableAutomation(); }

ABxApplication::~ABxApplication() {
  // Clears the pointer only if it still names this object, so destroying a second Application
  // object leaves the registered one in place.
  if (m_pApp && m_pApp->m_pApplicationObject == this) m_pApp->m_pApplicationObject = nullptr;
}

IDispatch* ABxApplication::GetActiveDocument() {
  CWnd* main = m_pApp ? m_pApp->GetMainWnd() : nullptr;
  // The main window need not be a frame, so its class is checked before the cast; without a frame
  // there is no active document to give.
  if (!main || !main->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return nullptr;
  CDocument* doc = static_cast<CFrameWnd*>(main)->GetActiveDocument();
  return IsFrameworkDocument(doc) ? BxDocumentDispatch(doc) : nullptr;
}

// The object answers itself with a new reference; the table uses this for both Application and
// Parent.
IDispatch* ABxApplication::GetApplication() { return m_pApp ? GetIDispatch(TRUE) : nullptr; }

std::u16string ABxApplication::GetCaption() {
  HWND hwnd = MainWindowOf(m_pApp);
  if (!hwnd) return {};
  // One character more than the reported length makes room for the terminator GetWindowTextW
  // writes.
  std::u16string text(static_cast<size_t>(GetWindowTextLengthW(hwnd)) + 1, u'\0');
  // Cuts the text to the count actually copied, which drops the terminator and copes with a
  // caption that has shrunk since its length was asked.
  text.resize(
      static_cast<size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

void ABxApplication::SetCaption(std::u16string_view text) {
  // A string_view need not end in a null character, so the text is copied into a string that does.
  if (HWND hwnd = MainWindowOf(m_pApp)) SetWindowTextW(hwnd, std::u16string(text).c_str());
}

std::u16string ABxApplication::GetDefaultFilePath() {
  return m_pApp ? m_pApp->GetDefaultFilePath().str() : std::u16string();
}

void ABxApplication::SetDefaultFilePath(std::u16string_view path) {
  if (m_pApp) m_pApp->SetDefaultFilePath(std::u16string(path).c_str());
}

IDispatch* ABxApplication::GetDocuments() { return m_pApp ? DocumentsDispatch(m_pApp) : nullptr; }

std::u16string ABxApplication::GetFullName() {
  return m_pApp ? m_pApp->GetModuleFileName().str() : std::u16string();
}

float ABxApplication::GetHeight() { return m_pApp ? WindowExtent(m_pApp, Edge::kHeight) : 0; }
void ABxApplication::SetHeight(float value) {
  if (m_pApp) PutEdge(m_pApp, Edge::kHeight, value);
}
bool ABxApplication::GetInteractive() { return false; }
void ABxApplication::SetInteractive(bool) {}
float ABxApplication::GetLeft() { return m_pApp ? PlacedEdge(m_pApp, Edge::kLeft) : 0; }
void ABxApplication::SetLeft(float value) {
  if (m_pApp) PutEdge(m_pApp, Edge::kLeft, value);
}

std::u16string ABxApplication::GetName() {
  if (!m_pApp) return {};
  // Zeroed so that the name is empty if nothing is written to the buffer.
  WCHAR name[MAX_PATH] = {};
  m_pApp->GetShortProductName(name, MAX_PATH);
  return name;
}

std::u16string ABxApplication::GetPath() {
  return m_pApp ? m_pApp->GetModuleFolder().str() : std::u16string();
}

std::u16string ABxApplication::GetStatusBar() { return {}; }
void ABxApplication::SetStatusBar(std::u16string_view) {}
float ABxApplication::GetTop() { return m_pApp ? PlacedEdge(m_pApp, Edge::kTop) : 0; }
void ABxApplication::SetTop(float value) {
  if (m_pApp) PutEdge(m_pApp, Edge::kTop, value);
}

bool ABxApplication::GetVisible() {
  HWND hwnd = MainWindowOf(m_pApp);
  // IsWindowVisible reports the visible style of the window and its parents, so a window covered
  // by others still counts as visible.
  return hwnd && IsWindowVisible(hwnd);
}

void ABxApplication::SetVisible(bool visible) {
  HWND hwnd = MainWindowOf(m_pApp);
  if (!hwnd) return;
  ShowWindow(hwnd, visible ? SW_SHOW : SW_HIDE);
  // Paints any pending area at once and does not wait for the message loop.
  UpdateWindow(hwnd);
}

float ABxApplication::GetWidth() { return m_pApp ? WindowExtent(m_pApp, Edge::kWidth) : 0; }
void ABxApplication::SetWidth(float value) {
  if (m_pApp) PutEdge(m_pApp, Edge::kWidth, value);
}
void ABxApplication::Help() {}

void ABxApplication::Quit() {
  // The close is posted, not sent, so this call can return to the client before the window handles
  // it.
  if (HWND hwnd = MainWindowOf(m_pApp)) PostMessageW(hwnd, WM_CLOSE, 0, 0);
}

void ABxApplication::Repeat() {}
void ABxApplication::Undo() {}
void ABxApplication::SetNotSupported(const VARIANT&) { ThrowSetNotSupported(); }

namespace {
// Clients may keep the numbers they have looked up, so existing members must keep theirs and new
// ones need unused numbers. One function may serve several entries, as GetApplication does for 2
// and 11.
constexpr com::DispatchEntry kApplicationEntries[] = {
    com::DispProperty<Obj, &App::GetActiveDocument, &App::SetNotSupported>(u"ActiveDocument", 1),
    com::DispProperty<Obj, &App::GetApplication, &App::SetNotSupported>(u"Application", 2),
    com::DispProperty<Obj, &App::GetCaption, &App::SetCaption>(u"Caption", 3),
    com::DispProperty<Obj, &App::GetDefaultFilePath, &App::SetDefaultFilePath>(u"DefaultFilePath",
                                                                               4),
    com::DispProperty<Obj, &App::GetDocuments, &App::SetNotSupported>(u"Documents", 5),
    com::DispProperty<Obj, &App::GetFullName, &App::SetNotSupported>(u"FullName", 6),
    com::DispProperty<Obj, &App::GetHeight, &App::SetHeight>(u"Height", 7),
    com::DispProperty<Obj, &App::GetInteractive, &App::SetInteractive>(u"Interactive", 8),
    com::DispProperty<Obj, &App::GetLeft, &App::SetLeft>(u"Left", 9),
    com::DispProperty<Obj, &App::GetName, &App::SetNotSupported>(u"Name", 10),
    com::DispProperty<Obj, &App::GetApplication, &App::SetNotSupported>(u"Parent", 11),
    com::DispProperty<Obj, &App::GetPath, &App::SetNotSupported>(u"Path", 12),
    com::DispProperty<Obj, &App::GetStatusBar, &App::SetStatusBar>(u"StatusBar", 13),
    com::DispProperty<Obj, &App::GetTop, &App::SetTop>(u"Top", 14),
    com::DispProperty<Obj, &App::GetVisible, &App::SetVisible>(u"Visible", 15),
    com::DispProperty<Obj, &App::GetWidth, &App::SetWidth>(u"Width", 16),
    com::DispMethod<Obj, &App::Help>(u"Help", 17),
    com::DispMethod<Obj, &App::Quit>(u"Quit", 18),
    com::DispMethod<Obj, &App::Repeat>(u"Repeat", 19),
    com::DispMethod<Obj, &App::Undo>(u"Undo", 20),
};
constexpr com::DispatchMap kApplicationMap{nullptr, kApplicationEntries};
}  // namespace

// The map is static and shared by all instances, so the pointer stays valid after the object is
// gone.
const com::DispatchMap* ABxApplication::GetDispatchMap() const { return &kApplicationMap; }

// Documents ---------------------------------------------------------------

using Docs = ABxDocuments;

ABxDocuments::ABxDocuments() { EnableAutomation(); }

void ABxDocuments::SetNotSupported(const VARIANT&) { ThrowSetNotSupported(); }

IDispatch* ABxDocuments::GetApplication() { return ApplicationDispatch(BxGetApp()); }

// Counts the documents of the first template whatever their class, so an index within the count
// can still get null from Item.
LONG ABxDocuments::GetCount() {
  CDocTemplate* first = FirstTemplate(BxGetApp());
  return first ? static_cast<LONG>(first->GetDocCount()) : 0;
}

IDispatch* ABxDocuments::Add() {
  CDocTemplate* first = FirstTemplate(BxGetApp());
  // A null path asks the template for a new, untitled document, and TRUE makes it visible. If none
  // is created, BxDocumentDispatch turns the null into a null object.
  return first ? BxDocumentDispatch(first->OpenDocumentFile(nullptr, TRUE)) : nullptr;
}

void ABxDocuments::Close() {
  CBxWinApp* app = BxGetApp();
  if (!app) return;
  CWnd* main = app->GetMainWnd();
  // With a single-document frame, closing the document means closing the main window; the message
  // is posted, so the call returns first. Any other main window, or none, leads to
  // CloseAllDocuments.
  if (main && main->IsKindOf(RUNTIME_CLASS(CBxSDIFrame))) {
    main->PostMessage(WM_CLOSE, 0, 0);
    return;
  }
  app->CloseAllDocuments(TRUE);
}

IDispatch* ABxDocuments::Item(LONG index) {
  CDocTemplate* first = FirstTemplate(BxGetApp());
  // Indexes count from 1. Zero, negative and too large values give null, not an error.
  if (!first || index < 1 || index > first->GetDocCount()) return nullptr;
  POSITION pos = first->GetFirstDocPosition();
  CDocument* doc = nullptr;
  // GetNextDoc returns the document at pos and then advances pos, so index 3 takes three calls and
  // leaves the third document in doc.
  for (LONG i = 1; pos && i <= index; ++i) doc = first->GetNextDoc(pos);
  return IsFrameworkDocument(doc) ? BxDocumentDispatch(doc) : nullptr;
}

IDispatch* ABxDocuments::Open(std::u16string_view path) {
  CDocTemplate* first = FirstTemplate(BxGetApp());
  if (!first) return nullptr;
  // The path is copied to get a terminated string; a failed open gives the client a null object.
  return BxDocumentDispatch(first->OpenDocumentFile(std::u16string(path).c_str(), TRUE));
}

namespace {
constexpr com::DispatchEntry kDocumentsEntries[] = {
    com::DispProperty<Obj, &Docs::GetApplication, &Docs::SetNotSupported>(u"Application", 1),
    com::DispProperty<Obj, &Docs::GetCount, &Docs::SetNotSupported>(u"Count", 2),
    com::DispProperty<Obj, &Docs::GetApplication, &Docs::SetNotSupported>(u"Parent", 3),
    com::DispMethod<Obj, &Docs::Add>(u"Add", 4),
    com::DispMethod<Obj, &Docs::Close>(u"Close", 5),
    com::DispMethod<Obj, &Docs::Item>(u"Item", 6),
    com::DispMethod<Obj, &Docs::Open>(u"Open", 7),
};
constexpr com::DispatchMap kDocumentsMap{nullptr, kDocumentsEntries};
}  // namespace

const com::DispatchMap* ABxDocuments::GetDispatchMap() const { return &kDocumentsMap; }

// Document ----------------------------------------------------------------

using Doc = ABxDocument;

ABxDocument::ABxDocument() { EnableAutomation(); }

ABxDocument::~ABxDocument() { Detach(); }

// Detaching comes before the base call because that call may delete the object. The Detach in the
// destructor then finds a null document and does nothing.
void ABxDocument::OnFinalRelease() {
  Detach();
  CCmdTarget::OnFinalRelease();
}

// Undoes both directions of the link, and can be called repeatedly. Each branch casts to the
// document's own class, since the two classes hold separate m_pDocumentObject members.
void ABxDocument::Detach() {
  if (m_pDocument && m_pDocument->IsKindOf(RUNTIME_CLASS(CBxDocument))) {
    auto* doc = static_cast<CBxDocument*>(m_pDocument);
    // The document may already point to another Document object, which must keep its link.
    if (doc->m_pDocumentObject == this) doc->m_pDocumentObject = nullptr;
  } else if (m_pDocument && m_pDocument->IsKindOf(RUNTIME_CLASS(CBxServerDoc))) {
    auto* doc = static_cast<CBxServerDoc*>(m_pDocument);
    if (doc->m_pDocumentObject == this) doc->m_pDocumentObject = nullptr;
  }
  m_pDocument = nullptr;
}

IDispatch* ABxDocument::GetApplication() { return ApplicationDispatch(BxGetApp()); }
std::u16string ABxDocument::GetEmptyText() { return {}; }
void ABxDocument::IgnoreText(std::u16string_view) {}

std::u16string ABxDocument::GetFullName() {
  return BxGetApp() && m_pDocument ? m_pDocument->GetPathName().str() : std::u16string();
}

// Takes what follows the last backslash: "C:\docs\a.txt" gives "a.txt". A path without a backslash
// comes back whole, and an empty path stays empty.
std::u16string ABxDocument::GetName() {
  const std::u16string full = GetFullName();
  const size_t slash = full.rfind(u'\\');
  return slash == std::u16string::npos ? full : full.substr(slash + 1);
}

IDispatch* ABxDocument::GetParent() { return DocumentsDispatch(BxGetApp()); }

// Keeps the closing backslash: "C:\docs\a.txt" gives "C:\docs\". A path without a backslash comes
// back whole, the same text GetName gives.
std::u16string ABxDocument::GetPath() {
  const std::u16string full = GetFullName();
  const size_t slash = full.rfind(u'\\');
  return slash == std::u16string::npos ? full : full.substr(0, slash + 1);
}

bool ABxDocument::GetReadOnly() { return false; }

// A detached object answers false, just as a modified document does, so false alone does not prove
// that there are unsaved changes.
bool ABxDocument::GetSaved() { return BxGetApp() && m_pDocument && !m_pDocument->IsModified(); }

std::u16string ABxDocument::GetTitle() {
  return BxGetApp() && m_pDocument ? m_pDocument->GetTitle().str() : std::u16string();
}

void ABxDocument::SetTitle(std::u16string_view title) {
  if (BxGetApp() && m_pDocument) m_pDocument->SetTitle(std::u16string(title).c_str());
}

void ABxDocument::Activate() {
  if (!BxGetApp() || !m_pDocument) return;
  // Only the first view is shown; a document without views is left alone.
  POSITION pos = m_pDocument->GetFirstViewPosition();
  if (!pos) return;
  if (CWnd* view = m_pDocument->GetNextView(pos)) view->ShowWindow(SW_SHOW);
}

void ABxDocument::Close(const VARIANT&, const VARIANT&) {}
void ABxDocument::DoNothing() {}
void ABxDocument::SaveAs(const VARIANT&) {}
void ABxDocument::SetNotSupported(const VARIANT&) { ThrowSetNotSupported(); }

namespace {
// Author, Comments, Keywords and Subject share one pair of functions: a put is accepted without an
// error, yet the property still reads as empty text.
constexpr com::DispatchEntry kDocumentEntries[] = {
    com::DispProperty<Obj, &Doc::GetApplication, &Doc::SetNotSupported>(u"Application", 1),
    com::DispProperty<Obj, &Doc::GetEmptyText, &Doc::IgnoreText>(u"Author", 2),
    com::DispProperty<Obj, &Doc::GetEmptyText, &Doc::IgnoreText>(u"Comments", 3),
    com::DispProperty<Obj, &Doc::GetFullName, &Doc::SetNotSupported>(u"FullName", 4),
    com::DispProperty<Obj, &Doc::GetEmptyText, &Doc::IgnoreText>(u"Keywords", 5),
    com::DispProperty<Obj, &Doc::GetName, &Doc::SetNotSupported>(u"Name", 6),
    com::DispProperty<Obj, &Doc::GetParent, &Doc::SetNotSupported>(u"Parent", 7),
    com::DispProperty<Obj, &Doc::GetPath, &Doc::SetNotSupported>(u"Path", 8),
    com::DispProperty<Obj, &Doc::GetReadOnly, &Doc::SetNotSupported>(u"ReadOnly", 9),
    com::DispProperty<Obj, &Doc::GetSaved, &Doc::SetNotSupported>(u"Saved", 10),
    com::DispProperty<Obj, &Doc::GetEmptyText, &Doc::IgnoreText>(u"Subject", 11),
    com::DispProperty<Obj, &Doc::GetTitle, &Doc::SetTitle>(u"Title", 12),
    com::DispMethod<Obj, &Doc::Activate>(u"Activate", 13),
    com::DispMethod<Obj, &Doc::Close>(u"Close", 14),
    com::DispMethod<Obj, &Doc::DoNothing>(u"NewWindow", 15),
    com::DispMethod<Obj, &Doc::DoNothing>(u"Print", 16),
    com::DispMethod<Obj, &Doc::DoNothing>(u"PrintPreview", 17),
    com::DispMethod<Obj, &Doc::DoNothing>(u"RevertToSaved", 18),
    com::DispMethod<Obj, &Doc::DoNothing>(u"Save", 19),
    com::DispMethod<Obj, &Doc::SaveAs>(u"SaveAs", 20),
};
constexpr com::DispatchMap kDocumentMap{nullptr, kDocumentEntries};
}  // namespace

const com::DispatchMap* ABxDocument::GetDispatchMap() const { return &kDocumentMap; }

// CBxStupApp ----------------------------------------------------------------

BEGIN_INTERFACE_MAP(CBxStupApp, CCmdTarget)
INTERFACE_PART(CBxStupApp, IID_IDispatch, StupDispatch)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_PART_UNKNOWN(CBxStupApp, StupDispatch)

CBxStupApp::CBxStupApp() { AfxOleLockApp(); }
// Balances the lock taken in the constructor; without it the module would stay locked after the
// object is gone.
CBxStupApp::~CBxStupApp() { AfxOleUnlockApp(); }

namespace {

// Runs call on the application's Application object, under the object's
// module state; E_NOTIMPL without one.
template <typename Call>
HRESULT Forward(CBxStupApp* self, Call call) {
  // Set before the application is looked up, because the lookup may depend on the current module
  // state; the previous state returns at the end of the scope.
  AFX_MANAGE_STATE(self->m_pModuleState);
  // Looked up afresh for each call and not kept, so the forwarder holds no reference to the
  // Application object between calls.
  IDispatch* target = ApplicationDispatch(BxGetApp());
  if (!target) return E_NOTIMPL;
  HRESULT hr = call(target);
  // Gives back the reference that ApplicationDispatch added, once the call no longer needs the
  // object.
  target->Release();
  return hr;
}

}  // namespace

HRESULT CBxStupApp::XStupDispatch::GetTypeInfoCount(UINT* count) {
  // The interface part is a nested object with a this of its own; the macro sets pThis to the
  // CBxStupApp that contains it.
  METHOD_PROLOGUE(CBxStupApp, StupDispatch)
  return Forward(pThis, [&](IDispatch* d) { return d->GetTypeInfoCount(count); });
}

HRESULT CBxStupApp::XStupDispatch::GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) {
  METHOD_PROLOGUE(CBxStupApp, StupDispatch)
  return Forward(pThis, [&](IDispatch* d) { return d->GetTypeInfo(index, lcid, info); });
}

// Names are resolved by the Application object, so the numbers returned are its own: with an
// ABxApplication there, "Quit" comes back as 18.
HRESULT CBxStupApp::XStupDispatch::GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid,
                                                 DISPID* ids) {
  METHOD_PROLOGUE(CBxStupApp, StupDispatch)
  return Forward(pThis,
                 [&](IDispatch* d) { return d->GetIDsOfNames(iid, names, count, lcid, ids); });
}

// The number goes on unchanged, which works because GetIDsOfNames took it from the same target.
// Without an Application object the call gives E_NOTIMPL and leaves result, excepInfo and argErr
// untouched.
HRESULT CBxStupApp::XStupDispatch::Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags,
                                          DISPPARAMS* params, VARIANT* result, EXCEPINFO* excepInfo,
                                          UINT* argErr) {
  METHOD_PROLOGUE(CBxStupApp, StupDispatch)
  return Forward(pThis, [&](IDispatch* d) {
    return d->Invoke(id, iid, lcid, flags, params, result, excepInfo, argErr);
  });
}
