// The catalog browser's folder tree: the controller fills it; the view
// hands the user's expanding, selecting, renaming, menus and drags back.
#include "CatalogTreeView.h"

#include <algorithm>

#include "CatalogBrowser.h"
#include "CatalogDragDrop.h"
#include "CatalogObjects.h"
#include "win/Dialog.h"
#include "win/GlobalMemory.h"
#include "win/Input.h"
#include "win/SystemInfo.h"
#include "win/Timer.h"

namespace {

// Timer 1: a keyboard selection reaches the controller after this pause.
constexpr UINT_PTR kSelectTimer = 1;
// In milliseconds. Each selection change stops the timer before a keyboard one starts it again, so
// holding an arrow key reports the folder it stops on, not those it passed.
constexpr UINT kSelectDelay = 500;
// Timer 2: automatic scrolling while a button is held or a drag runs.
constexpr UINT_PTR kScrollTimer = 2;
// In milliseconds: the timer asks for at most about twelve steps a second, and ScrollStep moves
// the tree by one item at a time.
constexpr UINT kScrollDelay = 80;
// Capability bit of a node that may be renamed.
constexpr uint32_t kRenameCapability = 0x10;
// Where a right press picks its node: icon, label, indent, right side or
// state icon.
constexpr UINT kMenuHits = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMINDENT |
                           TVHT_ONITEMRIGHT | TVHT_ONITEMSTATEICON;
// Where the pointer is over no node.
constexpr UINT kOffNodeHits = TVHT_NOWHERE | TVHT_ABOVE | TVHT_BELOW | TVHT_TORIGHT | TVHT_TOLEFT;

// The label editor's previous window procedure: only one label edit runs
// at a time, so one place keeps it.
WNDPROC g_labelEditPrevious = nullptr;

// The label editor wants every key (a dialog would otherwise take Enter
// and Escape) and turns Escape into a cancelled end, Enter into a kept one.
LRESULT LabelEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  // Copied first, because the WM_NCDESTROY branch clears the global while that last message must
  // still reach the previous procedure.
  WNDPROC previous = g_labelEditPrevious;
  if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
  // Ending the edit destroys this window inside the send, so the branch returns at once, without
  // touching the edit or passing the character on.
  if (message == WM_CHAR && (wParam == VK_ESCAPE || wParam == VK_RETURN)) {
    SendMessageW(GetParent(edit), TVM_ENDEDITLABELNOW, wParam == VK_ESCAPE ? TRUE : FALSE, 0);
    return 0;
  }
  // An empty slot is what lets the next label edit be subclassed in TVN_BEGINLABELEDITW.
  if (message == WM_NCDESTROY) g_labelEditPrevious = nullptr;
  return previous ? CallWindowProcW(previous, edit, message, wParam, lParam)
                  : DefWindowProcW(edit, message, wParam, lParam);
}

}  // namespace

BEGIN_MESSAGE_MAP(CCatalogTreeView, CWnd)
END_MESSAGE_MAP()

CCatalogTreeView::CCatalogTreeView() = default;

// The controller is taken out of the member before it is called, so a call back into the view
// finds none. The drop target is revoked while the window still exists, and the window itself goes
// last.
CCatalogTreeView::~CCatalogTreeView() {
  if (CCatalogBrowser* controller = std::exchange(controller_, nullptr)) {
    controller->AttachView(CCatalogBrowser::kTreeView, nullptr);
    controller->Release();
  }
  DeleteDropTarget();
  ForgetEditWindow();
  if (m_hWnd) DestroyWindow();
}

// Lets go of the edit without destroying it. With nothing attached it does nothing, so the end of
// an edit, a refused one, WM_NCDESTROY and the destructor can all call it unasked.
void CCatalogTreeView::ForgetEditWindow() {
  if (editWindow_.m_hWnd) editWindow_.Detach();
}

// Takes no reference here, yet the destructor releases one, so a reference must be held on the
// view's behalf.
void CCatalogTreeView::SetController(CCatalogBrowser* controller) {
  controller_ = controller;
  // Attaching makes the drop target the option asks for.
  if (controller_ && (options_ & 1) && !dropTarget_) EnableDragDrop(TRUE);
}

// Revokes before deleting, so that the registration ends while the object still exists. The null
// left behind is what lets EnableDragDrop make a new target.
void CCatalogTreeView::DeleteDropTarget() {
  if (!dropTarget_) return;
  dropTarget_->Revoke();
  delete std::exchange(dropTarget_, nullptr);
}

BOOL CCatalogTreeView::EnableDragDrop(BOOL on) {
  const uint32_t wanted = on ? 1 : 0;
  // Nothing to do when the bit already has the wanted value, except when on is asked with a window
  // but no target. That is an option set before the window came, and the call goes on to make the
  // target.
  if ((options_ & 1) == wanted && (!on || dropTarget_ || !m_hWnd)) return on ? TRUE : FALSE;
  options_ = (options_ & ~1u) | wanted;
  if (!on) {
    DeleteDropTarget();
    return FALSE;
  }
  // Without a window the option waits for the attach.
  if (!m_hWnd) return TRUE;
  // Overwrites nothing: a cleared bit means the target was deleted with it, and a set bit with a
  // target has already returned above.
  dropTarget_ = new CCatalogDropTarget;
  if (!dropTarget_->Register(this)) {
    // Bit and target go together, so Options does not report a drop target that failed to register
    // and a later call can try again.
    delete std::exchange(dropTarget_, nullptr);
    options_ &= ~1u;
    return FALSE;
  }
  return TRUE;
}

// A null start suits the codes that ask about the whole tree, such as the caret, the drop
// highlight or the first visible item. The codes for a neighbour need an item.
HTREEITEM CCatalogTreeView::Next(UINT code, HTREEITEM from) const {
  return reinterpret_cast<HTREEITEM>(
      ::SendMessageW(m_hWnd, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(from)));
}

// A right press moves the drop highlight and leaves the caret alone, so while its menu runs this
// gives the node that was pressed, and otherwise the selected one.
HTREEITEM CCatalogTreeView::MarkedNode() const {
  HTREEITEM item = Next(TVGN_DROPHILITE);
  return item ? item : Next(TVGN_CARET);
}

int CCatalogTreeView::NodeIndexOf(HTREEITEM item) const {
  TVITEMW query{};
  query.mask = TVIF_PARAM;
  query.hItem = item;
  // The null test comes before the message, so callers may pass on what Next returned without
  // checking it.
  if (!item || !::SendMessageW(m_hWnd, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query)))
    return -1;
  return static_cast<int>(query.lParam);
}

// The message makes the control send TVN_BEGINLABELEDITW, where RenameAllowed may refuse. The
// control then returns no edit window, and the result is FALSE.
BOOL CCatalogTreeView::BeginEditCurrent() {
  HTREEITEM item = MarkedNode();
  if (!item) return FALSE;
  return SendMessage(TVM_EDITLABELW, 0, reinterpret_cast<LPARAM>(item)) != 0;
}

CWnd* CCatalogTreeView::EditControl() {
  HWND edit = reinterpret_cast<HWND>(SendMessage(TVM_GETEDITCONTROL));
  if (!edit) return nullptr;
  // An edit that already has a window object of its own is answered with that one, so that two
  // objects do not share a handle.
  if (CWnd* own = CWnd::FromHandlePermanent(edit)) return own;
  // The edit belongs to the control: the view lends it a window object
  // that lets go of it when it goes.
  if (editWindow_.m_hWnd != edit) {
    // The lent object may still hold the edit of an earlier rename, and it can hold only one
    // handle.
    ForgetEditWindow();
    editWindow_.Attach(edit);
  }
  return &editWindow_;
}

BOOL CCatalogTreeView::RenameAllowed(HTREEITEM item) const {
  if (!controller_) return FALSE;
  // An item without a node sends -1 here, so the controller must answer null for an index it does
  // not hold.
  const VdaCatalogNode* node = controller_->Node(NodeIndexOf(item));
  return node && (node->flags & kRenameCapability) ? TRUE : FALSE;
}

void CCatalogTreeView::MarkNodeCut() {
  if (!controller_ || !m_hWnd) return;
  // Must come before the new mark: clearing also makes the view forget cutNode_, so done
  // afterwards it would undo the work. Without a marked node the old marks are still gone.
  controller_->ClearCutMarks();
  HTREEITEM item = MarkedNode();
  if (!item) return;
  TVITEMW change{};
  change.mask = TVIF_STATE;
  change.hItem = item;
  change.state = TVIS_CUT;
  // The mask limits the change to the cut bit, so the item's other states, such as expanded or
  // selected, stay as they are.
  change.stateMask = TVIS_CUT;
  SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&change));
  cutNode_ = item;
}

void CCatalogTreeView::ClearCutMarks() {
  if (controller_) controller_->ClearCutMarks();
}

BOOL CCatalogTreeView::SubclassWindow(HWND hwnd) {
  // Files dropped from the shell are not the tree's business.
  if (IsWindow(hwnd)) {
    SetWindowLongW(hwnd, GWL_EXSTYLE,
                   static_cast<LONG>(GetWindowLongW(hwnd, GWL_EXSTYLE) & ~WS_EX_ACCEPTFILES));
  }
  // The target can be made only after this, as EnableDragDrop merely notes the option while there
  // is no window.
  if (!CWnd::SubclassWindow(hwnd)) return FALSE;
  // A controller attached before the window makes the target now.
  if (controller_ && (options_ & 1) && !dropTarget_) EnableDragDrop(TRUE);
  return TRUE;
}

// Reads the caret now, not when the timer was started, so the controller gets the folder the keys
// ended on. Without a caret the index is -1 and nothing is reported.
void CCatalogTreeView::SelectCaretNode() {
  const int index = NodeIndexOf(Next(TVGN_CARET));
  if (index >= 0 && controller_) controller_->SelectNode(index);
}

// Selecting a null item as drop target takes the highlight off. From then on MarkedNode falls back
// to the caret.
void CCatalogTreeView::RemoveDropHighlight() { SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, 0); }

// Takes client coordinates. A caller that needs no flags passes null.
HTREEITEM CCatalogTreeView::HitTest(POINT point, UINT* flags) const {
  TVHITTESTINFO hit{};
  hit.pt = point;
  ::SendMessageW(m_hWnd, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  if (flags) *flags = hit.flags;
  return hit.hItem;
}

// Looks at the row next to the one under the pointer. With a client height of 200 and rows of 16,
// a pointer at y 5 lies on row 0 to 16; the row above starts at -16, so the tree scrolls up. At y
// 190, on row 176 to 192, the row below ends at 208, so it scrolls down. In between nothing moves.
bool CCatalogTreeView::ScrollStep() {
  HTREEITEM first = Next(TVGN_FIRSTVISIBLE);
  if (!first) return false;
  POINT pointer{};
  GetCursorPos(&pointer);
  ScreenToClient(m_hWnd, &pointer);
  HTREEITEM under = HitTest(pointer, nullptr);
  if (!under) return false;
  RECT client{};
  GetClientRect(&client);
  // TVM_GETITEMRECT reads the item handle from the start of the rectangle it then fills, so the
  // handle has to be written anew for each query. FALSE asks for the whole row, not just the
  // label.
  auto rowOf = [this](HTREEITEM item, RECT* row) {
    *reinterpret_cast<HTREEITEM*>(row) = item;
    return ::SendMessageW(m_hWnd, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(row)) != 0;
  };
  RECT row{};
  if (HTREEITEM above = Next(TVGN_PREVIOUSVISIBLE, under);
      above && rowOf(above, &row) && row.top < client.top) {
    if (HTREEITEM earlier = Next(TVGN_PREVIOUSVISIBLE, first)) {
      SendMessage(TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(earlier));
      return true;
    }
    return false;
  }
  HTREEITEM below = Next(TVGN_NEXTVISIBLE, under);
  // The last item has no row below it and is measured itself, so it still scrolls into full view
  // when its lower part is cut off.
  if (rowOf(below ? below : under, &row) && row.bottom > client.bottom) {
    if (HTREEITEM later = Next(TVGN_NEXTVISIBLE, first)) {
      SendMessage(TVM_SELECTITEM, TVGN_FIRSTVISIBLE, reinterpret_cast<LPARAM>(later));
      return true;
    }
  }
  return false;
}

// Sent rather than posted, so the block can live on the stack and the parent has handled the
// request by the time this returns. OnRightButtonUp depends on that order.
void CCatalogTreeView::NotifyMenu(POINT screen) {
  HWND parent = GetParentHwnd();
  if (!parent) return;
  CatalogNotify notify{};
  notify.hdr.hwndFrom = m_hWnd;
  notify.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(m_hWnd));
  notify.hdr.code = static_cast<UINT>(CATN_TREEMENU);
  notify.values[0] = screen.x;
  notify.values[1] = screen.y;
  ::SendMessageW(parent, WM_NOTIFY, notify.hdr.idFrom, reinterpret_cast<LPARAM>(&notify));
}

BOOL CCatalogTreeView::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_NOTIFY || !lParam) return CWnd::OnChildNotify(message, wParam, lParam, result);
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  switch (header->code) {
    case TVN_ITEMEXPANDINGW: {
      // The low four bits hold the action; masking drops extra flags such as TVE_COLLAPSERESET. A
      // collapse gets 0 and goes ahead.
      const auto* change = reinterpret_cast<const NMTREEVIEWW*>(lParam);
      // Refusing lets the source list the node first; the controller opens
      // it when the children have come.
      *result = (change->action & 0xF) == TVE_EXPAND && controller_
                    ? controller_->ExpandNode(static_cast<int>(change->itemNew.lParam))
                    : 0;
      return TRUE;
    }
    case TVN_SELCHANGEDW: {
      const auto* change = reinterpret_cast<const NMTREEVIEWW*>(lParam);
      // A new selection of any kind cancels a pending keyboard one, so a click is not followed by
      // a late second report.
      KillTimer(kSelectTimer);
      const int index = static_cast<int>(change->itemNew.lParam);
      // TVC_UNKNOWN marks a change made by a message instead of mouse or keys. The mark tells the
      // controller's own selections apart, which would otherwise be reported back to it.
      if (change->action == TVC_BYMOUSE || (change->action == TVC_UNKNOWN && !programMark_)) {
        if (controller_ && change->itemNew.hItem) controller_->SelectNode(index);
      } else if (change->action == TVC_BYKEYBOARD) {
        // Running through the folders with the keys opens none of them
        // until the keys rest.
        SetTimer(kSelectTimer, kSelectDelay);
      }
      *result = 0;
      return TRUE;
    }
    case TVN_BEGINDRAGW:
      // With dragging off, no CATM_ message ends this timer; the button's release does, or the
      // next mouse move that does not scroll.
      SetTimer(kScrollTimer, kScrollDelay);
      if (options_ & 1) CatalogStartDrag();
      *result = 0;
      return TRUE;
    case TVN_BEGINLABELEDITW: {
      const auto* info = reinterpret_cast<const NMTVDISPINFOW*>(lParam);
      if (!RenameAllowed(info->item.hItem)) {
        ForgetEditWindow();
        *result = TRUE;
        return TRUE;
      }
      HWND edit = reinterpret_cast<HWND>(SendMessage(TVM_GETEDITCONTROL));
      // Only into an empty slot: subclassing the same edit twice would store LabelEditProc as its
      // own predecessor, and it would call itself without end.
      if (edit && !g_labelEditPrevious) {
        g_labelEditPrevious = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LabelEditProc)));
      }
      *result = FALSE;
      return TRUE;
    }
    case TVN_ENDLABELEDITW: {
      // The text is null when the edit was cancelled, so Escape renames nothing. RenameNode gets
      // no text, but it runs while the edit still exists and EditControl can still reach it. FALSE
      // makes the control keep the old label.
      const auto* info = reinterpret_cast<const NMTVDISPINFOW*>(lParam);
      // The source renames; its update brings the new label.
      if (info->item.hItem && info->item.pszText && controller_)
        controller_->RenameNode(NodeIndexOf(info->item.hItem));
      // The edit goes once this is answered.
      ForgetEditWindow();
      *result = FALSE;
      return TRUE;
    }
    case TVN_GETDISPINFOW: {
      auto* info = reinterpret_cast<NMTVDISPINFOW*>(lParam);
      *result = 0;
      if (!(info->item.mask & TVIF_TEXT) || !info->item.pszText || info->item.cchTextMax <= 0 ||
          !controller_)
        return TRUE;
      const int index = static_cast<int>(info->item.lParam);
      const VdaCatalogNode* node = controller_->Node(index);
      if (!node) return TRUE;
      // Read only inside the node's object: the source's pointer is not
      // trusted to end where it should.
      const std::u16string text = CatalogRecordText(controller_->NodeObject(index), node->text);
      // The buffer size counts the closing zero: with 260, at most 259 characters are copied and
      // the zero lands at index 259 or before.
      const size_t n = std::min(text.size(), static_cast<size_t>(info->item.cchTextMax - 1));
      text.copy(info->item.pszText, n);
      info->item.pszText[n] = 0;
      return TRUE;
    }
    default:
      return CWnd::OnChildNotify(message, wParam, lParam, result);
  }
}

LRESULT CCatalogTreeView::OnTimerMessage(WPARAM id) {
  if (id == kSelectTimer) {
    // Stopped before it acts, so the selection is reported once. The scroll timer below keeps
    // running even when a step moved nothing, since the pointer may reach an edge later.
    KillTimer(kSelectTimer);
    SelectCaretNode();
  } else if (id == kScrollTimer) {
    ScrollStep();
  }
  return Default();
}

LRESULT CCatalogTreeView::OnRightButtonUp(LPARAM lParam) {
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  ClientToScreen(m_hWnd, &point);
  NotifyMenu(point);
  // The menu's command runs now, while the node it was meant for is still
  // highlighted.
  if (HWND parent = GetParentHwnd()) {
    MSG queued{};
    // A popup menu posts its command; left in the queue, it would run after the highlight is gone
    // and MarkedNode would name the caret instead.
    while (PeekMessageW(&queued, parent, WM_COMMAND, WM_COMMAND, PM_REMOVE))
      ::SendMessageW(parent, WM_COMMAND, queued.wParam, queued.lParam);
  }
  // A command may have destroyed the tree.
  if (!m_hWnd) return 0;
  RemoveDropHighlight();
  ReleaseCapture();
  return 0;
}

LRESULT CCatalogTreeView::OnKeyboardMenu() {
  RECT client{};
  GetClientRect(&client);
  POINT point{client.left, client.top};
  if (HTREEITEM item = MarkedNode()) {
    RECT label{};
    *reinterpret_cast<HTREEITEM*>(&label) = item;
    RECT shown{};
    if (SendMessage(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label)) &&
        IntersectRect(&shown, &label, &client)) {
      // Just left of the label and a little below its top, kept inside the client area: a label at
      // 40, 30 gives 32, 38, and one at left 3 gives 0. A node scrolled out of view leaves the
      // client's top left corner.
      point = POINT{std::max(label.left - 8, client.left), std::max(label.top + 8, client.top)};
    }
  }
  ClientToScreen(m_hWnd, &point);
  NotifyMenu(point);
  return 0;
}

LRESULT CCatalogTreeView::OnMouseMoveMessage(WPARAM keys, LPARAM lParam) {
  if (!(options_ & 1)) {
    // Without drag and drop the view scrolls by itself while the left button is held. A step that
    // scrolled starts the timer for the next one; any other move stops it.
    if ((keys & MK_LBUTTON) && ScrollStep()) {
      SetTimer(kScrollTimer, kScrollDelay);
    } else {
      KillTimer(kScrollTimer);
    }
  }
  UINT flags = 0;
  HitTest(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &flags);
  // Leaving the nodes gives up a right press: the capture taken in WM_RBUTTONDOWN ends and its
  // highlight goes.
  if (flags & kOffNodeHits) {
    if (GetCapture() == m_hWnd) ReleaseCapture();
    RemoveDropHighlight();
  }
  return Default();
}

LRESULT CCatalogTreeView::OnWheel(WPARAM wParam) {
  // Three lines stand if the system setting cannot be read. Just the sign of the turn counts, so a
  // delta of 240 scrolls as far as one of 120.
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  const bool down = GET_WHEEL_DELTA_WPARAM(wParam) < 0;
  // This setting is the largest UINT, so it must be caught before it reaches the loop as a line
  // count.
  if (lines == WHEEL_PAGESCROLL) {
    SendMessage(WM_VSCROLL, down ? SB_PAGEDOWN : SB_PAGEUP);
  } else {
    for (UINT i = 0; i < lines && m_hWnd; ++i)
      SendMessage(WM_VSCROLL, down ? SB_LINEDOWN : SB_LINEUP);
  }
  return 0;
}

LRESULT CCatalogTreeView::OnDragMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const auto* record = reinterpret_cast<const CatalogDropRecord*>(lParam);
  const DROPEFFECT effect = (wParam & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
  switch (message) {
    case CATM_DRAGENTER:
      SetTimer(kScrollTimer, kScrollDelay);
      return effect;
    case CATM_DRAGOVER:
      if (record) {
        // A pointer over no node gives null, which clears the highlight. Comparing first spares
        // the tree a repaint on each move within one node.
        HTREEITEM under = HitTest(POINT{record->x, record->y}, nullptr);
        if (under != Next(TVGN_DROPHILITE))
          SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(under));
      }
      return effect;
    case CATM_DROP: {
      KillTimer(kScrollTimer);
      // A drop is read and not used yet, so it reports that nothing was
      // copied or moved.
      if (record && record->data) {
        if (HGLOBAL text = record->data->GetGlobalData(CF_TEXT)) GlobalFree(text);
      }
      if (Next(TVGN_CARET) != Next(TVGN_DROPHILITE)) RemoveDropHighlight();
      return DROPEFFECT_NONE;
    }
    default:  // CATM_DRAGLEAVE
      KillTimer(kScrollTimer);
      RemoveDropHighlight();
      return 0;
  }
}

LRESULT CCatalogTreeView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      return OnTimerMessage(wParam);
    case WM_KILLFOCUS: {
      const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      // The default handling may have destroyed the window, and so may the controller's answer to
      // the selection further down.
      if (!m_hWnd) return result;
      KillTimer(kSelectTimer);
      // Leaving the tree settles a selection the keys were still making.
      if (Next(TVGN_CARET)) SelectCaretNode();
      if (m_hWnd) KillTimer(kScrollTimer);
      return result;
    }
    case WM_RBUTTONDOWN: {
      UINT flags = 0;
      HTREEITEM item = HitTest(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &flags);
      if (item && (flags & kMenuHits))
        SendMessage(TVM_SELECTITEM, TVGN_DROPHILITE, reinterpret_cast<LPARAM>(item));
      // With the capture, moves outside the tree still arrive here, so that leaving it is noticed
      // and the highlight removed.
      SetCapture();
      return 0;
    }
    case WM_RBUTTONUP:
      return OnRightButtonUp(lParam);
    case WM_CONTEXTMENU:
      // Windows sends -1, -1 when the menu was asked for by key; other positions go to the default
      // handling.
      if (GET_X_LPARAM(lParam) < 0 && GET_Y_LPARAM(lParam) < 0) return OnKeyboardMenu();
      break;
    case WM_MOUSEMOVE:
      return OnMouseMoveMessage(wParam, lParam);
    case WM_LBUTTONUP:
      KillTimer(kSelectTimer);
      KillTimer(kScrollTimer);
      break;
    case WM_MOUSEWHEEL:
      return OnWheel(wParam);
    case WM_KEYDOWN:
      if (wParam == VK_F2) BeginEditCurrent();
      if (!m_hWnd) return 0;
      break;
    case WM_GETDLGCODE: {
      LRESULT code = CWnd::WindowProc(message, wParam, lParam);
      const auto* asked = reinterpret_cast<const MSG*>(lParam);
      // The message asked about may be null. Claiming Enter and Escape keeps the dialog from
      // taking them as its default and cancel buttons.
      if (asked && asked->message == WM_KEYDOWN &&
          (asked->wParam == VK_RETURN || asked->wParam == VK_ESCAPE))
        code |= DLGC_WANTALLKEYS;
      return code;
    }
    case CATM_DRAGENTER:
    case CATM_DRAGOVER:
    case CATM_DROP:
    case CATM_DRAGLEAVE:
      return OnDragMessage(message, wParam, lParam);
    case WM_NCDESTROY:
      ForgetEditWindow();
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
