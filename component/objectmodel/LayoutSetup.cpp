#include "objectmodel/LayoutSetup.h"

#include "edit/PageCopyCommands.h"
#include "interaction/SelectionManager.h"
#include "shell/DravDoc.h"
#include "shell/services/DocumentError.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "objectmodel/attributes/ObjectDocument.h"
#include "shared/Binding.h"
#include "shared/DeziClass.h"

namespace layoutsetup_members {

using namespace shared;

// The layout modes whose pages a designation names: the normal pages,
// and the background pages the focus pane shows.
constexpr int16_t kLayoutSetupNormalPages = 1;
constexpr int16_t kLayoutSetupBackPages = 2;
// What xbwAddSelectFigToPage asks of its commands: a spread moves the
// figures, a copy duplicates the paste frames' items.
constexpr int kLayoutSetupMove = 1;
constexpr int kLayoutSetupDuplicateItems = 1;

CDravView& ViewOf(CLayoutSetup& setup) {
  CDravView* view = setup.LiveView();
  DeziHandlerPrologue(view ? setup.m_pDocument : nullptr);
  return *view;
}

void GetApplication(CLayoutSetup& setup, ArgFrame*, ScriptValue* result) {
  ViewOf(setup);
  ObjectDocumentOf(setup.m_pDocument).ReturnApplicationObject(result);
}

void GetParent(CLayoutSetup& setup, ArgFrame*, ScriptValue* result) {
  ReturnObject(result, &ViewOf(setup));
}

// The selection copied onto every page from first to last but its own, or
// with flag 1 spread over the pages from first on (one figure a page,
// moved); the answer is the selection manager's.
void AddSelectFigToPage(CLayoutSetup& setup, ArgFrame* frame, ScriptValue* result) {
  ViewOf(setup);
  CDravDoc* document = setup.m_pDocument;
  CSelectionManager* manager = document->GetSelectionManager();
  if (!manager) ThrowDocumentError(edit_error::kCommandFailed);
  const int16_t first = frame->GetShortArg(0);
  const int16_t last = frame->GetShortArg(1);
  int done = 0;
  if (frame->GetBooleanArg(2)) {
    CDistributeToPagesCommand command(document, first, kLayoutSetupMove);
    done = manager->ExecuteCommand(command, nullptr);
  } else {
    CCopyToPagesCommand command(document, first, last, kLayoutSetupDuplicateItems);
    done = manager->ExecuteCommand(command, nullptr);
  }
  result->SetBoolean(done != 0);
}

void GetMode(CLayoutSetup& setup, ArgFrame*, ScriptValue* result) {
  result->SetShort(ViewOf(setup).GetLayoutSubMode());
}

void PutMode(CLayoutSetup& setup, ArgFrame* frame, ScriptValue*) {
  ViewOf(setup).SetLayoutSubMode(frame->GetShortArg(0));
}

void GetXItem(CLayoutSetup& setup, ArgFrame*, ScriptValue* result) {
  result->SetShort(static_cast<int16_t>(ViewOf(setup).GetXItem()));
}

void PutXItem(CLayoutSetup& setup, ArgFrame* frame, ScriptValue*) {
  ViewOf(setup).SetXItem(frame->GetShortArg(0));
}

// The rows follow from the columns and the window: the value is neither
// answered nor taken.
void GetYItem(CLayoutSetup& setup, ArgFrame*, ScriptValue*) { ViewOf(setup); }
void PutYItem(CLayoutSetup& setup, ArgFrame*, ScriptValue*) { ViewOf(setup); }

void GetViewPage(CLayoutSetup& setup, ArgFrame*, ScriptValue* result) {
  result->SetShort(static_cast<int16_t>(ViewOf(setup).GetLayoutViewPage()));
}

// A page number or designation ("P" n, "B" k, digits); one that does not
// parse or lies beyond the pages changes nothing. Outside the layout
// display the focus pane's kind of page decides which pages are shown.
void PutViewPage(CLayoutSetup& setup, ArgFrame* frame, ScriptValue*) {
  CDravView& view = ViewOf(setup);
  CDravDoc& document = *setup.m_pDocument;
  int16_t page = 0;
  if (!document.ParsePageDesignation(frame->GetArg(0), &page)) return;
  int16_t mode = view.GetLayoutSubMode();
  if (mode == 0) {
    const CEditPane* focus = view.GetFocusPane();
    mode = focus && focus->GetCurrentPage() <= document.GetLastBackPageIndex()
               ? kLayoutSetupBackPages
               : kLayoutSetupNormalPages;
  }
  view.SetLayoutViewPage(mode, page + document.GetBackPageCount());
}

void GetDisplayPaperBorder(CLayoutSetup& setup, ArgFrame*, ScriptValue* result) {
  result->SetBoolean(ViewOf(setup).GetDisplayPaperBorder());
}

void PutDisplayPaperBorder(CLayoutSetup& setup, ArgFrame* frame, ScriptValue*) {
  ViewOf(setup).SetDisplayPaperBorder(frame->GetBooleanArg(0));
}

void GetViewLastPage(CLayoutSetup& setup, ArgFrame*, ScriptValue* result) {
  result->SetShort(static_cast<int16_t>(ViewOf(setup).GetViewLastPage()));
}

void PutViewLastPage(CLayoutSetup& setup, ArgFrame* frame, ScriptValue*) {
  ViewOf(setup).SetViewLastPage(frame->GetShortArg(0));
}

void GetActivePage(CLayoutSetup& setup, ArgFrame*, ScriptValue* result) {
  result->SetShort(static_cast<int16_t>(ViewOf(setup).GetLayoutActivePage()));
}

void PutActivePage(CLayoutSetup& setup, ArgFrame* frame, ScriptValue*) {
  ViewOf(setup).SetLayoutActivePage(frame->GetShortArg(0));
}

constexpr DeziParam kLayoutSetupShort = Arg(kDeziShort);
constexpr DeziParam kLayoutSetupBool = Arg(kDeziBoolean);

using LayoutSetupTables = DeziObjectClass<
    IID_ILayoutSetup, DeziProperty<u"Application", Arg(kDeziObject), &GetApplication>,
    DeziProperty<u"Parent", Arg(kDeziObject), &GetParent>,
    DeziMethod<u"xbwAddSelectFigToPage", kDeziBoolean, &AddSelectFigToPage, kLayoutSetupShort,
               kLayoutSetupShort, DefaultArg(kDeziBoolean, 0)>,
    DeziProperty<u"Mode", Arg(kDeziShort).InRange(0, 3), &GetMode, &PutMode>,
    DeziProperty<u"XItem", Arg(kDeziShort).InRange(1, 8), &GetXItem, &PutXItem>,
    DeziProperty<u"YItem", Arg(kDeziShort).InRange(1, 4), &GetYItem, &PutYItem>,
    DeziProperty<u"ViewPage", Arg(kDeziAny), &GetViewPage, &PutViewPage>,
    DeziProperty<u"DisplayPaperBorder", kLayoutSetupBool, &GetDisplayPaperBorder,
                 &PutDisplayPaperBorder>,
    DeziProperty<u"ViewLastPage", kLayoutSetupShort, &GetViewLastPage, &PutViewLastPage>,
    DeziProperty<u"ActivePage", kLayoutSetupShort, &GetActivePage, &PutActivePage>>;

}  // namespace layoutsetup_members

IMPLEMENT_DYNCREATE(CLayoutSetup, CCmdTarget)

BEGIN_INTERFACE_MAP(CLayoutSetup, CCmdTarget)
INTERFACE_PART(CLayoutSetup, IID_IScriptObject, Script)
END_INTERFACE_MAP()

CLayoutSetup::CLayoutSetup()
    : m_xScript(this, &layoutsetup_members::LayoutSetupTables::descriptor) {}

CLayoutSetup::~CLayoutSetup() {
  if (m_pView) m_pView->ExternalRelease();
}

void CLayoutSetup::Bind(CDravDoc* document, CDravView* view) {
  if (m_pView || !view) return;
  m_pDocument = document;
  m_pView = view;
  m_pView->ExternalAddRef();
}

CDravView* CLayoutSetup::LiveView() const {
  return m_pView && m_pDocument && m_pView->GetLiveDocument() == m_pDocument ? m_pView : nullptr;
}
