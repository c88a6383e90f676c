/*
 * Gives macros a view's panes as a collection, as single window objects and through an enumerator.
 * Windows and enumerators hold a counted reference on the collection, while the collection holds
 * bare pointers to its document and view, so one ReleaseForView call disconnects everything handed
 * out. Item, Current and NextItem build a fresh window object on each call through
 * CreateEditWindow, so two objects may stand for the same pane. LiveView and IsLivePane search the
 * current views and panes again each time instead of remembering an earlier answer.
 */
#include "objectmodel/EditWindows.h"

#include <new>

#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "objectmodel/attributes/ObjectDocument.h"
#include "shared/Binding.h"
#include "shared/DeziClass.h"

namespace editwindows_members {

using namespace shared;

// The view while it is its document's; null once it has gone (the members
// then give nothing, as a collection without a view does).
CDravView* ViewOf(CEditWindows& windows) {
  // A null document raises here, but a view missing from a document that is still set only gives
  // null, so callers have to test for it.
  DeziHandlerPrologue(windows.m_pDocument);
  return windows.LiveView();
}

void NewEnum(CEditWindows& windows, ArgFrame*, ScriptValue* result) {
  // Called only for its document check. With the view gone an enumerator is still made, and its
  // NextItem then reports the end.
  ViewOf(windows);
  ReturnNewEnumerator(result, CEnumEditWnd::Create(&windows, 1));
}

// An index outside 1 to the pane count leaves the result as it is.
void Item(CEditWindows& windows, ArgFrame* frame, ScriptValue* result) {
  CDravView* view = ViewOf(windows);
  const int16_t index = frame->GetShortArg(0);
  if (!view) {
    result->SetEmpty();
    return;
  }
  // Macros count from 1 and the view from 0: with three panes, index 3 passes and fetches pane 2,
  // while 0 and 4 return here.
  if (index <= 0 || index > view->GetPaneCount()) return;
  ReturnNewObject(result, CreateEditWindow(&windows, view->GetPaneAtIndex(index - 1), true));
}

void GetApplication(CEditWindows& windows, ArgFrame*, ScriptValue* result) {
  ViewOf(windows);
  ObjectDocumentOf(windows.m_pDocument).ReturnApplicationObject(result);
}

// The view object; Nothing once the view has gone.
void GetParent(CEditWindows& windows, ArgFrame*, ScriptValue* result) {
  ReturnObject(result, ViewOf(windows));
}

void Current(CEditWindows& windows, ArgFrame*, ScriptValue* result) {
  CDravView* view = ViewOf(windows);
  CEditPane* pane = view ? view->GetActivePane() : nullptr;
  // The active pane must also be in the live view's pane list, otherwise the result is Empty.
  if (!pane || !windows.IsLivePane(pane)) {
    result->SetEmpty();
    return;
  }
  ReturnNewObject(result, CreateEditWindow(&windows, pane, true));
}

using EditWindowsTables =
    DeziCollectionClass<IID_IEditWindows, DeziMethod<u"_NewEnum", kDeziInterface, &NewEnum>,
                        DeziMethod<u"Item", kDeziObject, &Item, Arg(kDeziAny)>,
                        DeziProperty<u"Application", Arg(kDeziObject), &GetApplication>,
                        DeziProperty<u"Parent", Arg(kDeziObject), &GetParent>,
                        DeziMethod<u"Current", kDeziObject, &Current>>;

}  // namespace editwindows_members

IMPLEMENT_DYNCREATE(CEditWindows, CCmdTarget)

BEGIN_INTERFACE_MAP(CEditWindows, CCmdTarget)
INTERFACE_PART(CEditWindows, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CEditWindows::CEditWindows()
    : m_xScript(this, &editwindows_members::EditWindowsTables::descriptor) {}
CEditWindows::~CEditWindows() = default;

CEditWindows* CEditWindows::CreateForView(CDravDoc* document, CDravView* view) {
  auto* windows = shared::CreateBoundObject<CEditWindows>();
  windows->m_pDocument = document;
  windows->m_pView = view;
  return windows;
}

void CEditWindows::ReleaseForView() {
  m_pDocument = nullptr;
  m_pView = nullptr;
  // Released last, since this may be the final reference. Windows or enumerators can keep the
  // collection alive longer, which is why both pointers are cleared first.
  ExternalRelease();
}

// The view is looked for among the document's views by address only: a
// view that has gone is never touched.
CDravView* CEditWindows::LiveView() const {
  if (!m_pDocument || !m_pView) return nullptr;
  for (POSITION p = m_pDocument->GetFirstViewPosition(); p;) {
    if (m_pDocument->GetNextView(p) == m_pView) return m_pView;
  }
  return nullptr;
}

bool CEditWindows::IsLivePane(const CEditPane* pane) const {
  const CDravView* view = LiveView();
  return view && pane && view->GetPaneListIndex(pane) >= 0;
}

CEditWindow* CreateEditWindow(CEditWindows* windows, CEditPane* pane, bool fromCollection) {
  auto* window = shared::CreateBoundObject<CEditWindow>();
  // The reference is added only after the window exists, so a failed creation leaves the
  // collection's count unchanged.
  windows->ExternalAddRef();
  window->windows_.reset(windows);
  window->pane_ = pane;
  window->fromCollection_ = fromCollection;
  return window;
}

CDravDoc* CEditWindow::GetDocument() const { return windows_ ? windows_->m_pDocument : nullptr; }

CEditPane& CEditWindow::ConnectedPane() const {
  shared::DeziHandlerPrologue(GetDocument());
  // Relies on the check above: a non-null document proves that windows_ is set. A pane that is no
  // longer listed is passed on as null, which raises.
  shared::DeziHandlerPrologue(windows_->IsLivePane(pane_) ? pane_ : nullptr);
  return *pane_;
}

// Checks nothing itself, so ConnectedPane has to succeed earlier in the same member.
CDravView& CEditWindow::View() const { return *windows_->m_pView; }

CEnumEditWnd* CEnumEditWnd::Create(CEditWindows* windows, int32_t position) {
  auto* enumerator = new CEnumEditWnd;
  windows->ExternalAddRef();
  enumerator->windows_.reset(windows);
  enumerator->position_ = position;
  return enumerator;
}

BOOL CEnumEditWnd::SkipItems(ULONG n) {
  shared::DeziHandlerPrologue(windows_->m_pDocument);
  const CDravView* view = windows_->LiveView();
  const int64_t count = view ? view->GetPaneCount() : 0;
  // Added in 64 bits so that a huge n cannot wrap. With four panes and position 2, skipping 2
  // moves to 4, while skipping 3 would reach 5 and leaves the position at 2.
  const int64_t target = position_ + static_cast<int64_t>(n);
  if (count >= position_ && count >= target) position_ = static_cast<int32_t>(target);
  return TRUE;
}

BOOL CEnumEditWnd::NextItem(SprValue* item) {
  shared::DeziHandlerPrologue(windows_->m_pDocument);
  CDravView* view = windows_->LiveView();
  if (!view || position_ < 1 || view->GetPaneCount() < position_) return FALSE;
  CEditWindow* window =
      CreateEditWindow(windows_.get(), view->GetPaneAtIndex(position_ - 1), false);
  // Moves on only once the window exists, so if creating it throws, the next call tries the same
  // pane again.
  ++position_;
  static_cast<shared::ScriptValue*>(item)->InitObject(&window->m_xScript, shared::kInitObjectOwner);
  return TRUE;
}
