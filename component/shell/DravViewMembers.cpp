// The view control's members by name. The window handle, the animation
// flag and the variation flag answer without a document (the core asks for
// them while a view is being set up or taken down); every other member
// raises 0x20209B9 once the view has left its document.
#include "shell/DravViewMembers.h"

#include "shell/ComponentIds.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "objectmodel/LayoutSetup.h"
#include "bwpre/Errors.h"
#include "shared/Binding.h"
#include "shared/DeziClass.h"
#include "win/Handles.h"
#include "win/Input.h"

namespace dravview_members {

using namespace shared;

constexpr DeziParam kDravViewBool = Arg(kDeziBoolean);
constexpr DeziParam kDravViewShort = Arg(kDeziShort);
constexpr DeziParam kDravViewLong = Arg(kDeziLong);
constexpr DeziParam kDravViewObject = Arg(kDeziObject);
// ChangeVariationView's defaults: the first page active, eight pages.
constexpr int16_t kDravViewDefaultActivePage = 1;
constexpr int16_t kDravViewDefaultLastPage = 8;

CDravDoc& DocumentOf(CDravView& view) {
  DeziHandlerPrologue(view.GetLiveDocument());
  return *view.GetLiveDocument();
}

int32_t WindowHandleOf(const CDravView& view) {
  return static_cast<int32_t>(BwHandleValue(view.m_hWnd));
}

void GetXbwWindowHandle(CDravView& view, ArgFrame*, ScriptValue* result) {
  SprClearErrorState();
  result->SetLong(WindowHandleOf(view));
}

void GetWindowHandle(CDravView& view, ArgFrame*, ScriptValue* result) {
  DocumentOf(view);
  result->SetLong(WindowHandleOf(view));
}

void GetRunAnimation(CDravView& view, ArgFrame*, ScriptValue* result) {
  SprClearErrorState();
  result->SetBoolean(view.GetRunAnimation());
}

void PutRunAnimation(CDravView& view, ArgFrame* frame, ScriptValue*) {
  SprClearErrorState();
  view.SetRunAnimation(frame->GetBooleanArg(0));
}

// A new wrapper for each request, over this view's layout settings.
void GetLayoutSetup(CDravView& view, ArgFrame*, ScriptValue* result) {
  CDravDoc& document = DocumentOf(view);
  GetFreshSubObject<CLayoutSetup>(result,
                                  [&](CLayoutSetup* setup) { setup->Bind(&document, &view); });
}

void GetJointH(CDravView& view, ArgFrame*, ScriptValue* result) {
  DocumentOf(view);
  result->SetBoolean(view.GetJointH());
}

void PutJointH(CDravView& view, ArgFrame* frame, ScriptValue*) {
  DocumentOf(view);
  view.SetJointH(frame->GetBooleanArg(0));
}

void GetJointV(CDravView& view, ArgFrame*, ScriptValue* result) {
  DocumentOf(view);
  result->SetBoolean(view.GetJointV());
}

void PutJointV(CDravView& view, ArgFrame* frame, ScriptValue*) {
  DocumentOf(view);
  view.SetJointV(frame->GetBooleanArg(0));
}

void GetWindowMode(CDravView& view, ArgFrame*, ScriptValue* result) {
  DocumentOf(view);
  result->SetShort(view.GetWindowMode());
}

void GetSplitNumber(CDravView& view, ArgFrame*, ScriptValue* result) {
  DocumentOf(view);
  result->SetShort(view.GetSplitNumber());
}

void GetPageDisplayView(CDravView& view, ArgFrame*, ScriptValue* result) {
  SprClearErrorState();
  result->SetBoolean(view.GetPageDisplayView() != 0);
}

// The style is write-only: the result stays as the run time prepared it.
void GetViewStyle(CDravView& view, ArgFrame*, ScriptValue*) { DocumentOf(view); }

void PutViewStyle(CDravView& view, ArgFrame* frame, ScriptValue*) {
  DocumentOf(view);
  view.SetViewStyle(frame->GetShortArg(0));
}

// Without an argument the collection itself; with one what the
// collection's default member (Item) gives for it; empty while the view
// has no collection.
void Panes(CDravView& view, ArgFrame* frame, ScriptValue* result) {
  DocumentOf(view);
  IScriptObject* panes = view.PanesCollection();
  if (!panes) return;
  panes->AddRef();
  struct Releaser {
    IScriptObject* held;
    ~Releaser() { held->Release(); }
  } releaser{panes};
  if (frame->PeekArg(0).IsMissing()) {
    panes->AddRef();
    result->InitObject(panes, kInitObjectOwner);
    return;
  }
  SprCallObject(panes, frame, kSprDefaultMember, kSprInvokeMethod, result);
}

// The focus pane's, else the menu of the pane under the cursor, at the
// cursor; no result is written.
void TrackPopupMenu(CDravView& view, ArgFrame*, ScriptValue*) {
  DocumentOf(view);
  POINT cursor{0, 0};
  GetCursorPos(&cursor);
  CEditPane* pane = view.GetFocusPane();
  if (!pane) pane = view.FindPaneAtScreenXY(cursor.x, cursor.y);
  if (!pane || !pane->m_hWnd) return;
  pane->ModeContextMenu(pane->m_hWnd, cursor.x, cursor.y);
}

// Pane numbers count from 1; a missing or 0 number is the pane after the
// focus pane.
void ChangeActiveWindow(CDravView& view, ArgFrame* frame, ScriptValue* result) {
  DocumentOf(view);
  int number = frame->PeekArg(0).IsMissing() ? 0 : frame->GetShortArg(0);
  if (number == 0) number = view.GetPaneIndex(view.GetFocusPane()) + 2;
  result->SetBoolean(view.ChangeActiveWindow(number) != 0);
}

void ChangeVariationView(CDravView& view, ArgFrame* frame, ScriptValue*) {
  DocumentOf(view);
  view.ChangeVariationView(frame->GetShortArg(0), frame->GetShortArg(1), frame->GetShortArg(2));
}

using DravViewTables = DeziObjectClass<
    IID_IDravView, DeziProperty<u"xbwWindowHandle", kDravViewLong, &GetXbwWindowHandle>,
    DeziProperty<u"WindowHandle", kDravViewLong, &GetWindowHandle>,
    DeziProperty<u"xbwRunAnimation", kDravViewBool, &GetRunAnimation, &PutRunAnimation>,
    DeziProperty<u"LayoutSetup", kDravViewObject, &GetLayoutSetup>,
    DeziProperty<u"JointH", kDravViewBool, &GetJointH, &PutJointH>,
    DeziProperty<u"JointV", kDravViewBool, &GetJointV, &PutJointV>,
    DeziProperty<u"WindowMode", kDravViewShort, &GetWindowMode>,
    DeziProperty<u"xbwSplitNumber", kDravViewShort, &GetSplitNumber>,
    DeziProperty<u"xbwPageDisplayView", kDravViewBool, &GetPageDisplayView>,
    DeziProperty<u"xbwViewStyle", kDravViewShort, &GetViewStyle, &PutViewStyle>,
    DeziMethod<u"Panes", kDeziObject, &Panes, OptionalArg(kDeziAny)>,
    DeziMethod<u"xbwTrackPopupMenu", kDeziBoolean, &TrackPopupMenu>,
    DeziMethod<u"xbwChangeActiveWindow", kDeziBoolean, &ChangeActiveWindow,
               OptionalArg(kDeziShort)>,
    DeziMethod<u"ChangeVariationView", kDeziShort, &ChangeVariationView, kDravViewShort,
               DefaultArg(kDeziShort, kDravViewDefaultActivePage),
               DefaultArg(kDeziShort, kDravViewDefaultLastPage)>>;

}  // namespace dravview_members

const shared::DeziClassDescriptor& DravViewDescriptor() {
  return dravview_members::DravViewTables::descriptor;
}
