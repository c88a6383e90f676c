// The pane's binding, window creation and messages, and its plain
// accessors.
#include "view/EditPane.h"

#include <algorithm>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EmbeddedControls.h"
#include "view/PaneChildWindows.h"
#include "view/PaneCrosshair.h"
#include "view/PaneSnapFinder.h"
#include "bwfdm/FdmView.h"
#include "bwpre/Errors.h"
#include "shared/DocumentError.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "interaction/FigureSnapper.h"
#include "interaction/MouseMode.h"

CEditPane::CEditPane() = default;

// Child windows go before the pane window, the window before the object.
CEditPane::~CEditPane() {
  DestroyScrollBars();
  DestroyRulers();
  if (m_hWnd) DestroyWindow();
  CloseStoreView();
  DeleteTipControl();
  // The crosshair record is shared beyond this pane, so its owner pointer must not outlast the
  // object.
  if (TheCrosshair().owner == this) TheCrosshair().owner = nullptr;
}

void CEditPane::Bind(CDravView* view, CDravDoc* document, CDravControlApp* app) {
  view_ = view;
  document_ = document;
  app_ = app;
}

// Raises unless both pointers are bound, so a caller that gets an answer need not test it for
// null.
CDravView* CEditPane::GetViewControl() const {
  if (!view_ || !document_) ThrowDocumentError(kErrNotConnected);
  return view_;
}

CDravDoc* CEditPane::GetDocument() const {
  if (!view_ || !document_) ThrowDocumentError(kErrNotConnected);
  return document_;
}

// A view outlives its document when the document lets it go first: the
// store is reached only while the view still holds the document.
HFDM CEditPane::Store() const {
  const bool attached = view_ && static_cast<const COleUtlView*>(view_)->GetDocument();
  return document_ && attached ? document_->GetStore() : nullptr;
}

bool CEditPane::CreateCompanion() {
  // The nothrow form answers null when memory runs out, which makes the test below meaningful.
  companion_.reset(new (std::nothrow) HandleListTable());
  return companion_ != nullptr;
}

bool CEditPane::CreatePaneWindow(HWND parent, DWORD style) {
  RECT client{};
  ::GetClientRect(parent, &client);
  // OnCreate runs inside this call and needs the bound objects, so Bind has to come first. A -1
  // from OnCreate makes the call fail.
  return CreateEx(0, nullptr, nullptr, style, 0, 0, client.right, client.bottom, parent, 0) != 0;
}

RECT CEditPane::ClientRect() const {
  RECT client{};
  // Without a window the rectangle stays all zeros, which callers see as an empty area.
  if (m_hWnd) ::GetClientRect(m_hWnd, &client);
  return client;
}

void CEditPane::SetDisplayState(const PaneDisplayState& state) {
  state_ = state;
  // The new state is stored first because this step applies what state_ holds. Without an open
  // store view the pane just keeps it.
  if (HasStoreView()) ReapplyState();
  Repaint();
}

void CEditPane::SetScrollBarWords(int32_t first, int32_t second) {
  state_.scrollBars = first;
  state_.scrollBarsSecond = second;
  RelayoutChildren();
}

int32_t CEditPane::GetDisplayScale() const { return IsSlideMode() ? 0 : state_.rulers; }

void CEditPane::SetSwitch(int32_t& field, int32_t value) {
  if (field == value) return;
  field = value;
  Repaint();
}

void CEditPane::Repaint() {
  // The test lets setters run before the window exists; they then change the state alone.
  if (m_hWnd) Invalidate(TRUE);
}

bool CEditPane::IsPlaced() const {
  const RECT& v = state_.visible;
  // One edge that differs from kUnplaced is enough to count as placed.
  return !(v.left == PaneDisplayState::kUnplaced && v.top == PaneDisplayState::kUnplaced &&
           v.right == PaneDisplayState::kUnplaced && v.bottom == PaneDisplayState::kUnplaced);
}

void CEditPane::ShowPopupPalette(int kind, FDMPOINT point) {
  // Recorded before any test, so the popup getters report the request even when no palette appears
  // or GetDocument raises.
  popupShown_ = true;
  popupKind_ = kind;
  popupPoint_ = point;
  CDravDoc* document = GetDocument();
  if (!document || !m_hWnd || !document->GetApp()->Settings().popupCommand) return;
  if (!commandPalette_) commandPalette_ = std::make_unique<CPopupCommand>(document, this);
  commandPalette_->SetContext(kind);
  // The palette is requested only if it really holds the kind just set.
  if (commandPalette_->GetContext() == kind) commandPalette_->Request(&point);
}

void CEditPane::HidePopupPalette() {
  popupShown_ = false;
  if (commandPalette_) commandPalette_->Hide();
}

int32_t CEditPane::GetScaleGuideBorder(int which) const {
  return which == 0 ? state_.scaleGuideBorderFirst : state_.scaleGuideBorderSecond;
}

// Stores the value without a repaint, unlike the switches that go through SetSwitch.
void CEditPane::SetScaleGuideBorder(int which, int32_t value) {
  (which == 0 ? state_.scaleGuideBorderFirst : state_.scaleGuideBorderSecond) = value;
}

void CEditPane::SetBorderScaleGuide(int32_t first, int32_t second) {
  state_.scaleGuideBorderFirst = first;
  state_.scaleGuideBorderSecond = second;
}

// Messages.

int CEditPane::OnCreate(CREATESTRUCTW*) {
  // A -1 from the window creation message makes Windows destroy the new window, so each failure
  // here ends as false from CreatePaneWindow.
  if (Default() == -1) return -1;
  try {
    Initialise();
  } catch (const CSprException&) {
    // The exception is turned into a failure code here so that it does not travel out through the
    // window procedure.
    return -1;
  }
  return CreateSnapFinder() ? 0 : -1;
}

void CEditPane::OnSize(UINT, int, int) {
  // Set before the document test, so a size change is noted even in an unbound pane.
  layoutChanged_ = true;
  if (!document_) return;
  // The current special-zoom code is applied again, so a fit zoom follows the new client size. The
  // second argument is 1 while the pane has no position yet.
  ApplyZoom(state_.specialZoom, IsPlaced() ? 0 : 1, 0);
  // Comes after the zoom, because the active item follows the frame's place under the new
  // transform.
  RepositionActiveItem();
  if (view_) UpdateEmbeddedControls(view_, view_->GetEmbeddedControlsWord());
}

void CEditPane::OnShowWindow(BOOL show, UINT) {
  Default();
  ShowChildren(show != 0);
}

int CEditPane::UpdatePageRect(int page, const FDMRECT& rect) {
  if (page != trackedPage_) return 0;
  InvalidateDocRect(rect.left, rect.top, rect.right, rect.bottom);
  return 1;
}

void CEditPane::SetBackEditState(uint16_t mode, uint16_t flag) {
  backEditMode_ = mode;
  backEditFlag_ = flag;
}
