/*
 * Implements dialog items of two kinds behind one interface. A window item subclasses a real child
 * window and passes calls on to it, while a windowless item keeps its style, text, rectangle and
 * font in the object, answers window messages in its own SendMessage and paints into a device
 * context it is given. Items sit in their dialog's linked list, whose order is matched with the
 * z-order of the child windows in both directions. An item joins a dialog first, and Init then
 * binds it to its window or turns its rectangle into pixels. Focus changes and clicks travel back
 * to the dialog window as messages that carry the item id.
 */
#include "BxDlgItem.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "AliasWnd.h"
#include "BxAccessibleItems.h"
#include "BxDialog.h"
#include "ResourceModules.h"
#include "win/FrameControls.h"
#include "win/Image.h"
#include "win/Input.h"
#include "win/Metafile.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"
#include "win/Text.h"
#include "win/WinEvents.h"
#include "zidu/OleControlContainer.h"

IMPLEMENT_DYNAMIC(CBxDlgItem, CObject)
IMPLEMENT_DYNAMIC(CBxDlgItemWindow, CBxDlgItem)
IMPLEMENT_DYNAMIC(CBxDlgItemWindowless, CBxDlgItem)
IMPLEMENT_DYNAMIC(CBxWindowlessStatic, CBxDlgItemWindowless)
IMPLEMENT_DYNAMIC(CBxWindowlessButton, CBxDlgItemWindowless)

namespace {

// Finds the item of a subclassed window. Attach adds the entry and Detach removes it, and
// ItemWindowProc depends on it to get from a window handle back to the object. The map is built on
// first use, so it does not depend on the order in which global objects are constructed.
std::map<HWND, CBxDlgItemWindow*>& ChildWindowMap() {
  static std::map<HWND, CBxDlgItemWindow*> map;
  return map;
}

// Answers to WM_NCHITTEST. Labels, and group boxes where they are hit, answer kHitTransparent
// because they take no mouse input themselves and may lie over or around other items.
constexpr LRESULT kHitTransparent = -1;
constexpr LRESULT kHitNowhere = 0;
constexpr LRESULT kHitClient = 1;

// Static control styles drawn by the windowless label.
constexpr DWORD kSsSimple = 0x0B;
constexpr DWORD kSsLeftNoWordWrap = 0x0C;
constexpr DWORD kSsBlackRect = 0x04;
constexpr DWORD kSsGrayRect = 0x05;
constexpr DWORD kSsWhiteRect = 0x06;
constexpr DWORD kSsBlackFrame = 0x07;
constexpr DWORD kSsGrayFrame = 0x08;
constexpr DWORD kSsWhiteFrame = 0x09;
constexpr DWORD kSsEtchedHorz = 0x10;
constexpr DWORD kSsEtchedVert = 0x11;
constexpr DWORD kSsEtchedFrame = 0x12;
constexpr DWORD kSsBitmap = 0x0E;
// Image types of a label's picture, and the resource types they load from.
constexpr int kImageBitmap = 0;
constexpr int kImageIcon = 1;
constexpr int kImageEnhMetaFile = 3;
constexpr WORD kRtBitmap = 2;
constexpr WORD kRtGroupIcon = 14;
// Button text alignment and the notify style.
constexpr DWORD kBsLeft = 0x100;
constexpr DWORD kBsRight = 0x200;
constexpr DWORD kBsCenter = 0x300;
constexpr DWORD kBsTop = 0x400;
constexpr DWORD kBsBottom = 0x800;
constexpr DWORD kBsNotify = 0x4000;

// Bits of buttonState_, laid out as BM_GETSTATE reports them: the check value in the low two bits,
// then pushed, then focus. A checked button with the focus holds 1 + 8 = 9, and pressing it makes
// that 13.
constexpr DWORD kStatePushed = 0x4;
constexpr DWORD kStateFocus = 0x8;
constexpr DWORD kCheckMask = 0x3;

constexpr UINT kMaActivate = 1;
constexpr UINT kCtlColorStatic = 6;

// The character after the first "&" that is not part of "&&"; 0 for none.
char16_t MnemonicOf(const std::u16string& text) {
  // Comparing i + 1 with the size keeps an empty text out of the loop and stops a trailing "&"
  // from counting as a mnemonic. In "R&&D &View" the pair at index 1 is stepped over as a literal
  // ampersand, and the later "&" yields V.
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    return text[i + 1];
  }
  return 0;
}

}  // namespace

// A single focus item shared by the items of different dialogs, not one per dialog. The destructor
// of the item clears it, so it does not outlive the object it points to.
CBxDlgItem* CBxDlgItem::focusItem_ = nullptr;

CBxDlgItem* BxFocusItem() { return CBxDlgItem::focusItem_; }

// ---------------------------------------------------------------------------
// References

CBxDlgItemRef::~CBxDlgItemRef() {
  // Binding another reference to the same item overwrites the item's back pointer, so it is
  // cleared here only while it still names this reference.
  if (item_ && item_->ref_ == this) item_->ref_ = nullptr;
}

// A reference without an item reads as disabled, so a caller can ask before the reference is bound
// or after its item has gone. The other queries answer 0 in that case.
BOOL CBxDlgItemRef::IsEnabled() const {
  return item_ && (item_->Style() & WS_DISABLED) == 0 ? TRUE : FALSE;
}

int CBxDlgItemRef::GetStyleByte() const {
  return item_ ? static_cast<int>(item_->Style() & 0xFF) : 0;
}

int CBxDlgItemRef::GetButtonState() const {
  return item_ ? static_cast<int>(item_->SendMessage(BM_GETSTATE, 0, 0)) : 0;
}

// Links both sides: the item's back pointer lets its destructor reset item_ when the item goes
// before the reference does. Binding null just empties the reference.
void CBxDlgItemRef::Bind(CBxDlgItem* item) {
  item_ = item;
  if (item) item->ref_ = this;
}

// Makes an item at run time instead of from a template. It describes the control as a template
// item, lets ItemBecomesWindowless choose the kind, links the new item into the dialog's list and
// binds this reference to it. A reference that already has an item is refused, as is a dialog
// without a window.
BOOL CBxDlgItemRef::Create(LPCWSTR className, LPCWSTR text, DWORD style, const RECT& rect,
                           CBxDialog* dialog, UINT id) {
  if (item_ || !dialog || !dialog->GetSafeHwnd() || !className) return FALSE;
  struct Standard {
    const char16_t* name;
    WORD ordinal;
  };
  static const Standard kStandard[] = {{u"button", kDialogClassButton},
                                       {u"static", kDialogClassStatic},
                                       {u"listbox", kDialogClassListBox},
                                       {u"combobox", kDialogClassComboBox}};
  // Class names are compared without regard to case, folding A to Z only. A standard name such as
  // "Button" is replaced by its ordinal, because the choice of the windowless class below tests
  // the ordinal; other names stay as text.
  std::u16string lower(className);
  for (char16_t& c : lower)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  BwDialogItem templ;
  templ.style = style | WS_CHILD;
  templ.id = id;
  templ.title.text = text ? text : u"";
  templ.windowClass.text = className;
  for (const Standard& s : kStandard) {
    if (lower != s.name) continue;
    templ.windowClass = BwDialogName{true, s.ordinal, {}};
  }
  CBxDlgItem* item = nullptr;
  if (ItemBecomesWindowless(templ)) {
    CBxDlgItemWindowless* windowless = nullptr;
    if (templ.windowClass.ordinal == kDialogClassStatic) {
      windowless = new CBxWindowlessStatic(templ);
    } else {
      windowless = new CBxWindowlessButton(templ);
    }
    // The rectangle is taken as client pixels, so Init, which would scale it from dialog units, is
    // not run. The font and the state bit that Init would provide are therefore set here, and the
    // bit has to come before InvalidateRect, which does nothing for an item that is not
    // initialised.
    windowless->rect_ = rect;
    windowless->dialog_ = dialog;
    dialog->AppendItem(windowless);
    windowless->font_ = dialog->font_;
    windowless->state_ |= 1;
    windowless->InvalidateRect(nullptr, TRUE);
    item = windowless;
  } else {
    // The item is in the list before its window exists, so the dialog's
    // notice of the new child finds it.
    auto* windowed = new CBxDlgItemWindow(id);
    windowed->dialog_ = dialog;
    dialog->AppendItem(windowed);
    HWND hwnd =
        CreateWindowExW(0, className, text, style | WS_CHILD, rect.left, rect.top,
                        rect.right - rect.left, rect.bottom - rect.top, dialog->GetSafeHwnd(),
                        reinterpret_cast<HMENU>(id), GetModuleHandleW(nullptr), nullptr);
    if (!hwnd) {
      delete windowed;
      return FALSE;
    }
    // The dialog may already have attached the item while CreateWindowExW was running. A second
    // Attach would store ItemWindowProc as its own previous procedure, and the next message would
    // call itself without end.
    if (!windowed->GetSafeHwnd()) windowed->Attach(hwnd);
    windowed->state_ |= 1;
    item = windowed;
  }
  Bind(item);
  return TRUE;
}

// ---------------------------------------------------------------------------
// The base item

CBxDlgItem::~CBxDlgItem() {
  // Clears the pointers that others hold to this item before its memory goes: the bound reference,
  // the focus item, and the dialog's capture and focus-restore items. Unlinking comes last, and an
  // item that was never given to a dialog skips the dialog's part.
  if (ref_) ref_->item_ = nullptr;
  if (focusItem_ == this) focusItem_ = nullptr;
  if (dialog_) {
    if (dialog_->capture_ == this) dialog_->capture_ = nullptr;
    if (dialog_->focusRestore_ == this) dialog_->focusRestore_ = nullptr;
    dialog_->UnlinkItem(this);
  }
}

// The OK, Cancel and Help buttons get the framework's standard help ids, replacing an id set
// earlier, for instance the template's help id that the windowless constructor stored. Other ids
// keep what they have.
BOOL CBxDlgItem::Init() {
  switch (id_) {
    case IDOK:
      SetContextHelpId(kHelpIdOk);
      break;
    case IDCANCEL:
      SetContextHelpId(kHelpIdCancel);
      break;
    case 9:  // IDHELP
      SetContextHelpId(kHelpIdHelp);
      break;
    default:
      break;
  }
  state_ |= 1;
  return TRUE;
}

// Compares keys rather than characters: the low byte of VkKeyScanW is the virtual key and the high
// byte the shift state. "s" gives 0x053 and "S" gives 0x153, so both match a mnemonic S. A text
// without a mnemonic matches nothing.
BOOL CBxDlgItem::IsMnemonic(char16_t character) {
  const char16_t mnemonic = MnemonicOf(GetWindowText());
  if (!mnemonic) return FALSE;
  return LOBYTE(VkKeyScanW(character)) == LOBYTE(VkKeyScanW(mnemonic));
}

namespace {

// The four placeholder items: top, bottom, topmost, not-topmost. They hold
// no window and belong to no dialog; they live as long as the module (and
// go with it when the core is unloaded).
CBxDlgItem* const* Placeholders() {
  static CBxDlgItemWindow top(0), bottom(0), topmost(0), notTopmost(0);
  static CBxDlgItem* const items[4] = {&top, &bottom, &topmost, &notTopmost};
  return items;
}

// Indexes into the array that Placeholders returns, so the two orders must stay the same. A
// placeholder is recognised by its address alone.
enum PlaceholderKind { kTop = 0, kBottom = 1, kTopmost = 2, kNotTopmost = 3 };

int PlaceholderKindOf(const CBxDlgItem* item) {
  for (int i = 0; i < 4; ++i)
    if (item && Placeholders()[i] == item) return i;
  return -1;
}

}  // namespace

// Gives the special z-order handles an item to stand for them, so that one CBxDlgItem pointer can
// say either "behind this item" or "to the top". HWND_TOP is the null handle, so null yields the
// top placeholder here and not a null item.
CBxDlgItem* CBxDlgItem::Placeholder(HWND special) {
  if (special == HWND_TOP) return Placeholders()[kTop];
  if (special == HWND_BOTTOM) return Placeholders()[kBottom];
  if (special == HWND_TOPMOST) return Placeholders()[kTopmost];
  if (special == HWND_NOTOPMOST) return Placeholders()[kNotTopmost];
  return nullptr;
}

// The special handles are tried first because they name no window. A window that has no item gives
// null, which MoveInList then refuses.
CBxDlgItem* CBxDlgItem::FromInsertAfter(HWND after) {
  if (CBxDlgItem* placeholder = Placeholder(after)) return placeholder;
  return CBxDlgItemWindow::FromHandle(after);
}

// Moves the item in the dialog's list first and then brings its window's z-order into line. Null
// and items of another dialog are refused; the top, topmost and not-topmost placeholders all mean
// the head of the list. Because the list is already right when the window moves, the
// WM_WINDOWPOSCHANGED that follows finds nothing left for FollowWindowOrder to change.
BOOL CBxDlgItem::MoveInList(CBxDlgItem* after) {
  if (!dialog_) return FALSE;
  const int kind = PlaceholderKindOf(after);
  if (kind < 0 && (!after || after->dialog_ != dialog_)) return FALSE;
  if (after == this) return TRUE;
  if (kind == kBottom) {
    if (dialog_->last_ != this) dialog_->MoveItemBehind(this, dialog_->last_);
  } else if (kind >= 0) {
    if (dialog_->first_ != this) dialog_->MoveItemBehind(this, nullptr);
  } else if (prev_ != after) {
    dialog_->MoveItemBehind(this, after);
  }
  HWND window = GetSafeHwnd();
  if (!window) return TRUE;
  // The window goes behind the nearest window before the item in the list.
  HWND above = kind == kBottom ? HWND_BOTTOM : HWND_TOP;
  // Windowless items have no place in the z-order and are passed over. With the list A (window), L
  // (label), this item, the window goes behind A although L is the direct neighbour. If no window
  // comes before it, HWND_TOP stands.
  if (kind < 0) {
    for (CBxDlgItem* it = prev_; it; it = it->prev_) {
      if (HWND w = it->GetSafeHwnd()) {
        above = w;
        break;
      }
    }
  }
  // Compares the wanted neighbour with the present one, so that a window already in place is not
  // moved and sends no needless position messages.
  const HWND previousWindow = ::GetWindow(window, GW_HWNDPREV);
  const bool there = above == HWND_BOTTOM ? ::GetWindow(window, GW_HWNDNEXT) == nullptr
                                          : previousWindow == (above == HWND_TOP ? nullptr : above);
  if (!there) ::SetWindowPos(window, above, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
  return TRUE;
}

// ---------------------------------------------------------------------------
// Window items

CBxDlgItemWindow::~CBxDlgItemWindow() {
  // The bound wrapper only names this window, so its handle is cleared to keep it from using a
  // window that is no longer the item's. Detach then gives the window its own procedure back.
  if (alias_) alias_->m_hWnd = nullptr;
  Detach();
}

// Lets go of a wrapper so that the destructor of the item does not later write through the
// pointer. Searching the window map is enough to reach items that are attached to a window.
void CBxDlgItemWindow::ForgetAlias(CBxAliasWnd* alias) {
  for (auto& [hwnd, item] : ChildWindowMap())
    if (item->alias_ == alias) item->alias_ = nullptr;
}

// Looks in the map without asking the system, so it also answers for a handle whose window is
// being destroyed. Null and foreign windows give null.
CBxDlgItemWindow* CBxDlgItemWindow::FromHandle(HWND hwnd) {
  auto found = ChildWindowMap().find(hwnd);
  return found == ChildWindowMap().end() ? nullptr : found->second;
}

BOOL CBxDlgItemWindow::Init() {
  HWND dialogWindow = dialog_ ? dialog_->GetSafeHwnd() : nullptr;
  HWND hwnd = nullptr;
  if (dialogWindow) {
    for (HWND child = GetWindow(dialogWindow, GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT)) {
      // A child matches by the low 16 bits of the item id or by the full value, so an item with id
      // 0x10005 accepts a child numbered 5 or 0x10005.
      if (static_cast<UINT>(::GetDlgCtrlID(child)) != (id_ & 0xFFFF) &&
          ::GetDlgCtrlID(child) != static_cast<int>(id_))
        continue;
      // Passes over windows that already have an item. When several controls share an id, each
      // item that runs Init takes the next unclaimed child in z-order instead of the same one
      // again.
      if (FromHandle(child)) continue;
      hwnd = child;
      break;
    }
  }
  if (!hwnd) {
    // The window was not made: the item stays unbound (and in the list)
    // until a child window made later takes it.
    return FALSE;
  }
  Attach(hwnd);
  return CBxDlgItem::Init();
}

// Looks up the control's site once. siteBound_ is set even when no site was found, so a null site_
// then means a settled "none". Without a window nothing is recorded, and a later call can still do
// the lookup.
void CBxDlgItemWindow::BindControlSite(COleControlContainer* container) {
  if (siteBound_ || !hwnd_) return;
  site_ = container ? container->SiteOfWindow(hwnd_) : nullptr;
  siteBound_ = true;
}

// Subclasses the window and enters it in the map. The old procedure must be read before it is
// replaced, since ItemWindowProc hands each message on to it. An item without a dialog takes the
// framework dialog of the window's parent.
void CBxDlgItemWindow::Attach(HWND hwnd) {
  hwnd_ = hwnd;
  if (!dialog_) dialog_ = CBxDialog::FromDialogWindow(GetParent(hwnd));
  previous_ = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
  ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ItemWindowProc));
  ChildWindowMap()[hwnd] = this;
}

// Undoes Attach and may be called again harmlessly, as a null hwnd_ ends it at once. The old
// procedure is restored only while ItemWindowProc is still the current one; if someone subclassed
// the window later, putting it back would cut their procedure out.
void CBxDlgItemWindow::Detach() {
  if (!hwnd_) return;
  auto found = ChildWindowMap().find(hwnd_);
  if (found != ChildWindowMap().end() && found->second == this) ChildWindowMap().erase(found);
  if (::IsWindow(hwnd_) &&
      ::GetWindowLongPtrW(hwnd_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&ItemWindowProc))
    ::SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
  hwnd_ = nullptr;
}

// The procedure of a subclassed control: it does the item's focus work first, passes the message
// to the control's own procedure, and follows z-order changes afterwards. The previous procedure
// is copied to a local because the item may be gone by the time a call returns.
LRESULT CBxDlgItemWindow::ItemWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CBxDlgItemWindow* item = FromHandle(hwnd);
  if (!item) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  const WNDPROC previous = item->previous_;
  HWND dialogWindow = item->dialog_ ? item->dialog_->GetSafeHwnd() : nullptr;
  const bool isDialog = CBxDialog::FromDialogWindow(hwnd) != nullptr;
  // A framework dialog that is itself an item of another dialog does not become the focus item and
  // sends no gained or lost notice. For other controls the focus item is set before the dialog
  // hears of it, so the dialog's handler already sees the new one.
  if (message == WM_SETFOCUS && !isDialog) {
    SetFocusItem(item);
    if (dialogWindow) ::SendMessageW(dialogWindow, kItemFocusGained, item->id_, 0);
    ApplyImeSetting(hwnd, item->imeSetting_);
  } else if (message == WM_KILLFOCUS) {
    // The focus item is cleared when the focus goes to a window that is neither a framework dialog
    // nor an item. Otherwise the gaining side sets the focus item, and it is left for that side to
    // replace.
    HWND gaining = reinterpret_cast<HWND>(wParam);
    if (!CBxDialog::FromDialogWindow(gaining) && !FromHandle(gaining) && BxFocusItem() == item)
      SetFocusItem(nullptr);
    if (!isDialog) {
      if (dialogWindow) ::SendMessageW(dialogWindow, kItemFocusLost, item->id_, 0);
      if (item->imeSetting_ == 0) SaveSharedImeState(hwnd);
    }
  }
  // This is the last message a window gets. The item is detached first so that lookups stop
  // finding it, the control's own procedure then cleans up, and the object is deleted last. Code
  // holding a pointer to a window item must expect it to vanish with the window.
  if (message == WM_NCDESTROY) {
    // The item goes with its window.
    ForgetDetachedIme(hwnd);
    item->Detach();
    const LRESULT result = ::CallWindowProcW(previous, hwnd, message, wParam, lParam);
    delete item;
    return result;
  }
  const LRESULT result = ::CallWindowProcW(previous, hwnd, message, wParam, lParam);
  // The control's handling may have destroyed the item, so the map is asked again before the item
  // is used; the pointer is only compared until then. Changes flagged SWP_NOZORDER leave the list
  // alone.
  if (message == WM_WINDOWPOSCHANGED && lParam && FromHandle(hwnd) == item) {
    const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
    if (!(pos->flags & SWP_NOZORDER)) item->FollowWindowOrder(pos->hwndInsertAfter);
  }
  return result;
}

// Mirrors a z-order change made from outside into the dialog's list, without moving a window
// itself. The list is touched only when it disagrees with the windows: an item that has just
// labels and other windowless items before it already counts as the top one and keeps its place.
void CBxDlgItemWindow::FollowWindowOrder(HWND after) {
  CBxDialog* dialog = dialog_;
  if (!dialog) return;
  if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    // To the top of the list when a window is above it there.
    for (CBxDlgItem* it = prev_; it; it = it->Previous()) {
      if (!it->GetSafeHwnd()) continue;
      dialog->MoveItemBehind(this, nullptr);
      return;
    }
  } else if (after == HWND_BOTTOM) {
    for (CBxDlgItem* it = next_; it; it = it->Next()) {
      if (!it->GetSafeHwnd()) continue;
      dialog->MoveItemBehind(this, dialog->last_);
      return;
    }
  } else {
    CBxDlgItemWindow* above = FromHandle(after);
    if (!above || above == this || above->dialog_ != dialog) return;
    // Windowless items between the two keep their places.
    CBxDlgItem* it = prev_;
    while (it && it != above && it->IsWindowless()) it = it->Previous();
    if (it != above) dialog->MoveItemBehind(this, above);
  }
}

// MoveInList does the ordering, so SWP_NOZORDER is added afterwards. Without it the null handle
// passed below would mean HWND_TOP and raise the window again.
BOOL CBxDlgItemWindow::SetWindowPos(CBxDlgItem* after, int x, int y, int cx, int cy, UINT flags) {
  if (!(flags & SWP_NOZORDER)) {
    if (!MoveInList(after)) return FALSE;
    flags |= SWP_NOZORDER;
  }
  return hwnd_ ? ::SetWindowPos(hwnd_, nullptr, x, y, cx, cy, flags) : FALSE;
}

BOOL CBxDlgItemWindow::GetWindowPlacement(WINDOWPLACEMENT* placement) {
  if (!placement || !hwnd_) return FALSE;
  placement->length = sizeof(WINDOWPLACEMENT);
  return ::GetWindowPlacement(hwnd_, placement);
}

BOOL CBxDlgItemWindow::SetWindowPlacement(const WINDOWPLACEMENT* placement) {
  return placement && hwnd_ ? ::SetWindowPlacement(hwnd_, placement) : FALSE;
}

// The point is in client coordinates of the parent, like the rectangle from GetItemRect.
// IsWindowVisible also looks at the parents, so a control in a hidden dialog is not hit, whereas a
// windowless item tests just its own WS_VISIBLE bit.
BOOL CBxDlgItemWindow::PtInItem(POINT point) {
  if (!hwnd_ || !::IsWindowVisible(hwnd_)) return FALSE;
  RECT r{};
  GetItemRect(&r);
  return ::PtInRect(&r, point);
}

// A window item's tip is keyed by its window handle, which TTF_IDISHWND announces. A windowless
// item is keyed by its id and gives the tooltip a rectangle to watch instead.
void CBxDlgItemWindow::FillToolInfo(TOOLINFOW* info) {
  info->uFlags |= TTF_IDISHWND;
  info->uId = reinterpret_cast<UINT_PTR>(hwnd_);
}

LRESULT CBxDlgItemWindow::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return hwnd_ ? ::SendMessageW(hwnd_, message, wParam, lParam) : 0;
}

UINT CBxDlgItemWindow::GetDlgCtrlID() {
  return hwnd_ ? static_cast<UINT>(::GetDlgCtrlID(hwnd_)) : id_;
}

LONG CBxDlgItemWindow::GetWindowLong(int index) {
  return hwnd_ ? ::GetWindowLongW(hwnd_, index) : 0;
}

LONG CBxDlgItemWindow::SetWindowLong(int index, LONG value) {
  return hwnd_ ? ::SetWindowLongW(hwnd_, index, value) : 0;
}

// The window layer keeps no help ids of its own windows: the item keeps
// its window's id.
DWORD CBxDlgItemWindow::GetContextHelpId() { return helpId_; }

DWORD CBxDlgItemWindow::SetContextHelpId(DWORD helpId) {
  const DWORD old = helpId_;
  helpId_ = helpId;
  return old;
}

int CBxDlgItemWindow::GetWindowTextLength() { return hwnd_ ? ::GetWindowTextLengthW(hwnd_) : 0; }

// The buffer has one place more than the reported length, for the terminator. The system may
// report more than it later copies, so the string is cut to the count really received; without a
// window it is empty.
std::u16string CBxDlgItemWindow::GetWindowText() {
  const int length = GetWindowTextLength();
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  const int got = GetWindowText(text.data(), length + 1);
  text.resize(static_cast<size_t>(std::max(got, 0)));
  return text;
}

int CBxDlgItemWindow::GetWindowText(LPWSTR buffer, int size) {
  return hwnd_ ? ::GetWindowTextW(hwnd_, buffer, size) : 0;
}

void CBxDlgItemWindow::SetWindowText(LPCWSTR text) {
  if (hwnd_) ::SetWindowTextW(hwnd_, text);
}

HFONT CBxDlgItemWindow::GetFont() {
  return hwnd_ ? reinterpret_cast<HFONT>(::SendMessageW(hwnd_, WM_GETFONT, 0, 0)) : nullptr;
}

// Answers whether the window was enabled before, which is the reverse of the system function's
// answer. The state must therefore be read before the call.
BOOL CBxDlgItemWindow::EnableWindow(BOOL enable) {
  if (!hwnd_) return FALSE;
  const BOOL was = ::IsWindowEnabled(hwnd_);
  ::EnableWindow(hwnd_, enable);
  return was;
}

// The previous item has to be read first: ::SetFocus delivers WM_SETFOCUS at once, and
// ItemWindowProc then makes this item the focus item.
CBxDlgItem* CBxDlgItemWindow::SetFocus() {
  CBxDlgItem* previous = BxFocusItem();
  if (hwnd_) ::SetFocus(hwnd_);
  return previous;
}

BOOL CBxDlgItemWindow::ShowWindow(int show) { return hwnd_ ? ::ShowWindow(hwnd_, show) : FALSE; }

void CBxDlgItemWindow::GetWindowRect(RECT* rect) {
  if (hwnd_) ::GetWindowRect(hwnd_, rect);
}

// Gives the rectangle in client coordinates of the parent, the form MoveItem takes, so a rectangle
// can be read, changed and passed back. Without a window it is empty.
void CBxDlgItemWindow::GetItemRect(RECT* rect) {
  *rect = RECT{};
  if (!hwnd_) return;
  ::GetWindowRect(hwnd_, rect);
  ::MapWindowPoints(nullptr, ::GetParent(hwnd_), reinterpret_cast<POINT*>(rect), 2);
}

void CBxDlgItemWindow::MoveItem(const RECT& r) {
  if (hwnd_) ::MoveWindow(hwnd_, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

void CBxDlgItemWindow::InvalidateRect(const RECT* rect, BOOL erase) {
  if (hwnd_) ::InvalidateRect(hwnd_, rect, erase);
}

BOOL CBxDlgItemWindow::IsWindowVisible() { return hwnd_ && ::IsWindowVisible(hwnd_); }

// Bits are removed before others are added, so a bit named in both ends up set. FALSE means that
// nothing changed or that there is no window. The system keeps frame data cached, so a changed
// border style shows after a SetWindowPos with SWP_FRAMECHANGED, which is left to the caller.
BOOL CBxDlgItemWindow::ModifyStyle(DWORD remove, DWORD add) {
  if (!hwnd_) return FALSE;
  const DWORD style = static_cast<DWORD>(::GetWindowLongW(hwnd_, GWL_STYLE));
  const DWORD now = (style & ~remove) | add;
  if (now == style) return FALSE;
  ::SetWindowLongW(hwnd_, GWL_STYLE, static_cast<LONG>(now));
  return TRUE;
}

BOOL CBxDlgItemWindow::ModifyStyleEx(DWORD remove, DWORD add) {
  if (!hwnd_) return FALSE;
  const DWORD style = static_cast<DWORD>(::GetWindowLongW(hwnd_, GWL_EXSTYLE));
  const DWORD now = (style & ~remove) | add;
  if (now == style) return FALSE;
  ::SetWindowLongW(hwnd_, GWL_EXSTYLE, static_cast<LONG>(now));
  return TRUE;
}

// ---------------------------------------------------------------------------
// Windowless items

CBxDlgItemWindowless::CBxDlgItemWindowless(const BwDialogItem& item)
    : CBxDlgItem(item.id),
      style_(item.style),
      exStyle_(item.exStyle),
      rect_{item.x, item.y, item.x + item.cx, item.y + item.cy},
      helpId_(item.helpId),
      creationData_(item.creationData) {
  // Until Init runs, rect_ holds the template's dialog units, not pixels. Class and title are each
  // either a number or a text, and just the matching member is filled; a title given as a number
  // becomes resourceId_, from which a label's Init loads its picture.
  imeSetting_ = kImeSettingOff;
  if (item.windowClass.isOrdinal) {
    classAtom_ = item.windowClass.ordinal;
  } else {
    className_ = item.windowClass.text;
  }
  if (item.title.isOrdinal) {
    resourceId_ = item.title.ordinal;
  } else {
    text_ = item.title.text;
  }
}

// This runs before the base destructor unlinks the item, so dialog_ is still set and the item is
// still in its list when the accessible object is cut off.
CBxDlgItemWindowless::~CBxDlgItemWindowless() {
  // A client may still hold the item's accessible object: it is cut off.
  if (dialog_) BxAccessibleItemGone(*dialog_, *this);
}

HWND CBxDlgItemWindowless::DialogWindow() const {
  return dialog_ ? dialog_->GetSafeHwnd() : nullptr;
}

// MapDialogRect turns dialog units into pixels in place, so a second call would scale the
// rectangle again. The create event comes after the base initialisation and is left out for id 0,
// which in accessibility events stands for the object itself and not for a child.
BOOL CBxDlgItemWindowless::Init() {
  HWND dialogWindow = DialogWindow();
  if (dialogWindow) {
    ::MapDialogRect(dialogWindow, &rect_);
    font_ = reinterpret_cast<HFONT>(::SendMessageW(dialogWindow, WM_GETFONT, 0, 0));
  }
  const BOOL result = CBxDlgItem::Init();
  if (dialogWindow && id_) RaiseWinEvent(EVENT_OBJECT_CREATE, dialogWindow, OBJID_CLIENT, id_);
  return result;
}

BOOL CBxDlgItemWindowless::PtInItem(POINT point) {
  return (style_ & WS_VISIBLE) && ::PtInRect(&rect_, point);
}

void CBxDlgItemWindowless::FillToolInfo(TOOLINFOW* info) {
  info->uId = id_;
  info->rect = rect_;
}

// Stands in for a window procedure: callers send an item the same messages they would send a
// control, and the answer comes from the object's fields. It is a direct call with no window
// behind it, so messages not listed here get 0 rather than any default handling.
LRESULT CBxDlgItemWindowless::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND dialogWindow = DialogWindow();
  switch (message) {
    // The dialog gets the same gained and lost notices, with the item id, that ItemWindowProc
    // sends for real controls. The input-method setting is applied to the dialog window, because
    // that window has the real keyboard focus on the item's behalf.
    case WM_SETFOCUS:
      if (dialogWindow) {
        ::SendMessageW(dialogWindow, kItemFocusGained, id_, 0);
        ApplyImeSetting(dialogWindow, imeSetting_);
      }
      return 0;
    case WM_KILLFOCUS:
      if (dialogWindow) {
        ::SendMessageW(dialogWindow, kItemFocusLost, id_, 0);
        if (imeSetting_ == 0) SaveSharedImeState(dialogWindow);
      }
      return 0;
    // For a real window this message reports a change; here it makes the change. EnableWindow
    // relies on that and sends it when the state differs.
    case WM_ENABLE: {
      const DWORD old = style_;
      style_ = wParam ? (style_ & ~WS_DISABLED) : (style_ | WS_DISABLED);
      if (old != style_) InvalidateRect(nullptr, TRUE);
      return 0;
    }
    case WM_SETTEXT:
      text_ = lParam ? reinterpret_cast<LPCWSTR>(lParam) : u"";
      InvalidateRect(nullptr, TRUE);
      return 1;
    case WM_GETTEXT:
      // The caller's buffer gets the text, as from a window.
      return GetWindowText(reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(text_.size());
    case WM_MOUSEACTIVATE:
      return kMaActivate;
    case WM_SETFONT: {
      HFONT old = font_;
      font_ = reinterpret_cast<HFONT>(wParam);
      if (lParam) InvalidateRect(nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_);
    case WM_CONTEXTMENU:
      return dialogWindow ? ::SendMessageW(dialogWindow, message, wParam, lParam) : 0;
    // The position comes in screen coordinates, so the item's rectangle is mapped to the screen
    // before the test. The signed macros matter on monitors to the left of or above the main one,
    // where coordinates are negative.
    case WM_NCHITTEST: {
      RECT screen{};
      GetWindowRect(&screen);
      const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      return ::PtInRect(&screen, p) ? kHitClient : kHitNowhere;
    }
    default:
      return 0;
  }
}

LONG CBxDlgItemWindowless::GetWindowLong(int index) {
  switch (index) {
    case GWL_EXSTYLE:
      return static_cast<LONG>(exStyle_);
    case GWL_STYLE:
      return static_cast<LONG>(style_);
    case GWL_ID:
      return static_cast<LONG>(id_);
    case GWLP_HWNDPARENT:
      return static_cast<LONG>(reinterpret_cast<LONG_PTR>(DialogWindow()));
    default:
      return 0;
  }
}

// Changes the kept fields and answers 0, not the previous value. An id is cut to 16 bits, the part
// that WM_COMMAND can carry: 0x10005 becomes 5.
LONG CBxDlgItemWindowless::SetWindowLong(int index, LONG value) {
  switch (index) {
    case GWL_EXSTYLE:
      exStyle_ = static_cast<DWORD>(value);
      InvalidateRect(nullptr, TRUE);
      break;
    case GWL_STYLE:
      style_ = static_cast<DWORD>(value);
      InvalidateRect(nullptr, TRUE);
      break;
    case GWL_ID:
      id_ = static_cast<UINT>(value) & 0xFFFF;
      break;
    default:
      break;
  }
  return 0;
}

DWORD CBxDlgItemWindowless::SetContextHelpId(DWORD helpId) {
  const DWORD old = helpId_;
  helpId_ = helpId;
  return old;
}

int CBxDlgItemWindowless::GetWindowText(LPWSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // One place is kept for the terminator. For a four-unit text whose last two units form one
  // character, a size of 4 first gives 3; unit 2 is then the first half of that character, so the
  // count drops to 2.
  int count = std::min(static_cast<int>(text_.size()), size - 1);
  // A cut between the two halves of a character outside the basic plane
  // would leave half a character: stop before it instead.
  if (count > 0 && count < static_cast<int>(text_.size()) &&
      text_[static_cast<size_t>(count) - 1] >= 0xD800 &&
      text_[static_cast<size_t>(count) - 1] <= 0xDBFF)
    --count;
  std::memcpy(buffer, text_.data(), static_cast<size_t>(count) * sizeof(char16_t));
  buffer[count] = u'\0';
  return count;
}

void CBxDlgItemWindowless::SetWindowText(LPCWSTR text) {
  text_ = text ? text : u"";
  if (HWND dialogWindow = DialogWindow())
    RaiseWinEvent(EVENT_OBJECT_NAMECHANGE, dialogWindow, OBJID_CLIENT, id_);
  InvalidateRect(nullptr, TRUE);
}

// Comparing with FALSE first makes any nonzero value count as TRUE. WM_ENABLE is sent when the
// state really changes, through the virtual SendMessage, so a derived item sees it too.
BOOL CBxDlgItemWindowless::EnableWindow(BOOL enable) {
  const BOOL wasEnabled = !(style_ & WS_DISABLED);
  if (wasEnabled != (enable != FALSE)) SendMessage(WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasEnabled;
}

// Gives the item the focus although it has no window: it becomes the focus item, the dialog window
// takes the real focus, and the item is sent WM_SETFOCUS directly. When the dialog has no window
// or is disabled, or the item already has the focus, nothing happens and the current focus item is
// returned.
CBxDlgItem* CBxDlgItemWindowless::SetFocus() {
  HWND dialogWindow = DialogWindow();
  CBxDlgItem* current = BxFocusItem();
  if (!dialogWindow || !::IsWindowEnabled(dialogWindow) || current == this) return current;
  HWND before = ::GetFocus();
  CBxDlgItem* previous = SetFocusItem(this);
  // ::SetFocus delivers WM_SETFOCUS to the dialog before it returns, and the dialog normally
  // answers by restoring its remembered item. The flag must therefore be raised before the call,
  // or the focus could go back to the older item.
  if (::GetFocus() != dialogWindow) {
    dialog_->skipRestore_ = true;
    ::SetFocus(dialogWindow);
  }
  SendMessage(WM_SETFOCUS, reinterpret_cast<WPARAM>(before), 0);
  return previous;
}

// Any value except SW_HIDE shows the item, as there is no minimised or maximised form. The event
// and the repaint follow only a real change, and the answer is TRUE whatever the earlier state
// was.
BOOL CBxDlgItemWindowless::ShowWindow(int show) {
  const DWORD old = style_;
  if (show == SW_HIDE) {
    style_ &= ~WS_VISIBLE;
  } else {
    style_ |= WS_VISIBLE;
  }
  if (old != style_) {
    if (HWND dialogWindow = DialogWindow())
      RaiseWinEvent((style_ & WS_VISIBLE) ? EVENT_OBJECT_SHOW : EVENT_OBJECT_HIDE, dialogWindow,
                    OBJID_CLIENT, id_);
    // The area is repainted whether the item came or went.
    if (HWND dialogWindow = DialogWindow()) ::InvalidateRect(dialogWindow, &rect_, TRUE);
  }
  return TRUE;
}

void CBxDlgItemWindowless::GetWindowRect(RECT* rect) {
  *rect = rect_;
  if (HWND dialogWindow = DialogWindow())
    ::MapWindowPoints(dialogWindow, nullptr, reinterpret_cast<POINT*>(rect), 2);
}

// The old area is invalidated before rect_ changes and the new one after it; otherwise the item's
// picture would stay behind at the old place.
void CBxDlgItemWindowless::MoveItem(const RECT& rect) {
  if (HWND dialogWindow = DialogWindow()) ::InvalidateRect(dialogWindow, &rect_, TRUE);
  rect_ = rect;
  InvalidateRect(nullptr, TRUE);
  UpdateToolRect();
}

// The tooltip finds the tool by the pair of dialog window and item id, so both must match what the
// tip was added with. An item without a tip fails the query and nothing is sent.
void CBxDlgItemWindowless::UpdateToolRect() {
  // The item's tip follows it.
  if (HWND tip = dialog_ ? dialog_->tooltip_ : nullptr) {
    TOOLINFOW info{sizeof(TOOLINFOW)};
    info.hwnd = DialogWindow();
    info.uId = id_;
    if (::SendMessageW(tip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info))) {
      info.rect = rect_;
      ::SendMessageW(tip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&info));
    }
  }
}

BOOL CBxDlgItemWindowless::SetWindowPos(CBxDlgItem* after, int x, int y, int cx, int cy,
                                        UINT flags) {
  const RECT old = rect_;
  RECT now = rect_;
  // Moving keeps the size, and sizing then starts from the moved corner. From (10,10,60,30), a
  // move to 20,15 gives (20,15,70,35), and a size of 40 by 20 makes it (20,15,60,35).
  if (!(flags & SWP_NOMOVE)) ::OffsetRect(&now, x - now.left, y - now.top);
  if (!(flags & SWP_NOSIZE)) {
    now.right = now.left + cx;
    now.bottom = now.top + cy;
  }
  rect_ = now;
  if (flags & SWP_HIDEWINDOW) style_ &= ~WS_VISIBLE;
  if (flags & SWP_SHOWWINDOW) style_ |= WS_VISIBLE;
  // A refused move keeps the rectangle it was given and repaints nothing.
  if (!(flags & SWP_NOZORDER) && !MoveInList(after)) return FALSE;
  const bool changed = !::EqualRect(&old, &now);
  if (!(flags & SWP_NOREDRAW)) {
    HWND dialogWindow = DialogWindow();
    // Before initialisation the rectangle may still be in dialog units, so nothing is invalidated.
    // Afterwards the new area is repainted even when the rectangle is unchanged, because the order
    // or the visibility may have changed.
    if (dialogWindow && IsInitialised()) {
      if (changed) ::InvalidateRect(dialogWindow, &old, TRUE);
      ::InvalidateRect(dialogWindow, &now, TRUE);
    }
  }
  if (changed) UpdateToolRect();
  return TRUE;
}

BOOL CBxDlgItemWindowless::GetWindowPlacement(WINDOWPLACEMENT* placement) {
  if (!placement) return FALSE;
  *placement = WINDOWPLACEMENT{};
  placement->length = sizeof(WINDOWPLACEMENT);
  placement->showCmd = SW_SHOWNORMAL;
  placement->rcNormalPosition = rect_;
  return TRUE;
}

// Accepts a placement only with the exact structure length and no flags. The rectangle is in the
// dialog's client coordinates, the same form GetWindowPlacement reports.
BOOL CBxDlgItemWindowless::SetWindowPlacement(const WINDOWPLACEMENT* placement) {
  if (!placement || placement->length != sizeof(WINDOWPLACEMENT) || placement->flags != 0)
    return FALSE;
  // The shown state first (its event), then the rectangle.
  ShowWindow(placement->showCmd == SW_HIDE ? SW_HIDE : SW_SHOW);
  if (!::EqualRect(&rect_, &placement->rcNormalPosition)) MoveItem(placement->rcNormalPosition);
  return TRUE;
}

// The rectangle passed in is relative to the item, as for a real window, and is shifted to the
// item's place in the dialog. For an item at 100,50, (0,0,10,10) becomes (100,50,110,60). Null
// means the whole item.
void CBxDlgItemWindowless::InvalidateRect(const RECT* rect, BOOL erase) {
  HWND dialogWindow = DialogWindow();
  if (!dialogWindow || !IsInitialised()) return;
  RECT r = rect_;
  if (rect) {
    r = *rect;
    ::OffsetRect(&r, rect_.left, rect_.top);
  }
  ::InvalidateRect(dialogWindow, &r, erase);
}

BOOL CBxDlgItemWindowless::ModifyStyle(DWORD remove, DWORD add) {
  const DWORD now = add | (style_ & ~remove);
  if (now == style_) return FALSE;
  style_ = now;
  InvalidateRect(nullptr, TRUE);
  return TRUE;
}

BOOL CBxDlgItemWindowless::ModifyStyleEx(DWORD remove, DWORD add) {
  const DWORD now = add | (exStyle_ & ~remove);
  if (now == exStyle_) return FALSE;
  exStyle_ = now;
  InvalidateRect(nullptr, TRUE);
  return TRUE;
}

// The brush is requested even for a transparent item, since a colour handler conventionally sets
// text colours in the device context as well. A transparent item then fills nothing and leaves
// what is beneath it visible.
void CBxDlgItemWindowless::PaintBackground(HDC dc, const RECT& rect) {
  HBRUSH brush = dialog_ ? dialog_->CtlColorForItem(dc, this, kCtlColorStatic) : nullptr;
  if (exStyle_ & WS_EX_TRANSPARENT) {
    SetBkMode(dc, TRANSPARENT);
  } else if (brush) {
    FillRect(dc, &rect, brush);
  }
}

// Transparent background mode is needed for the embossed look, because an opaque second drawing
// would wipe out the highlight copy under it. The device context gets its font, mode and, after a
// disabled text, its colour back, as other items paint into it next.
void CBxDlgItemWindowless::DrawItemText(HDC dc, RECT rect, UINT format) {
  HGDIOBJ oldFont = font_ ? SelectObject(dc, font_) : nullptr;
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  if (style_ & WS_DISABLED) {
    // Embossed: a highlight copy one pixel down and right, then grey.
    RECT shifted = rect;
    OffsetRect(&shifted, 1, 1);
    const COLORREF old = SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &shifted, format);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &rect, format);
    SetTextColor(dc, old);
  } else {
    DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &rect, format);
  }
  SetBkMode(dc, oldMode);
  if (oldFont) SelectObject(dc, oldFont);
}

// ---------------------------------------------------------------------------
// Windowless labels

CBxWindowlessStatic::~CBxWindowlessStatic() { ReleaseImage(); }

// The low byte of imageType_ is the image type, and kOwnedImage marks a picture the label loaded
// itself. Pictures handed in by a caller lack that mark and are just forgotten. Afterwards the
// label is in its empty state whatever it held.
void CBxWindowlessStatic::ReleaseImage() {
  if (image_ && imageType_ != kNoImage && (imageType_ & kOwnedImage)) {
    switch (imageType_ & 0xFF) {
      case kImageBitmap:
        DeleteObject(image_);
        break;
      case kImageIcon:
        DestroyIcon(static_cast<HICON>(image_));
        break;
      case kImageEnhMetaFile:
        DeleteEnhMetaFile(static_cast<HENHMETAFILE>(image_));
        break;
      default:
        break;
    }
  }
  image_ = nullptr;
  imageType_ = kNoImage;
}

BOOL CBxWindowlessStatic::Init() {
  const BOOL result = CBxDlgItemWindowless::Init();
  // An icon or bitmap label named by a resource id loads its picture from
  // the module that holds it, and owns it.
  const DWORD type = style_ & SS_TYPEMASK;
  // A label with a text title has no resource id and stops here, as does one that already has a
  // picture. When loading fails the label stays empty, and the result of the base initialisation
  // is still what is returned.
  if (!resourceId_ || image_ || (type != SS_ICON && type != kSsBitmap)) return result;
  LPCSTR name = MAKEINTRESOURCEA(resourceId_);
  if (type == SS_ICON) {
    // An icon addressed by its id is stored as a group of sizes, so the module is searched for the
    // group type; LoadIconW picks the fitting picture from it.
    HMODULE module = core::FindResourceModule(name, MAKEINTRESOURCEA(kRtGroupIcon));
    if (HICON icon = module ? LoadIconW(module, MAKEINTRESOURCEW(resourceId_)) : nullptr) {
      image_ = icon;
      imageType_ = kOwnedImage | kImageIcon;
    }
  } else {
    HMODULE module = core::FindResourceModule(name, MAKEINTRESOURCEA(kRtBitmap));
    if (HBITMAP bitmap = module ? LoadBitmapW(module, MAKEINTRESOURCEW(resourceId_)) : nullptr) {
      image_ = bitmap;
      imageType_ = kOwnedImage | kImageBitmap;
    }
  }
  return result;
}

LRESULT CBxWindowlessStatic::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  constexpr UINT kStmSetIcon = 0x0170;
  constexpr UINT kStmGetIcon = 0x0171;
  constexpr UINT kStmSetImage = 0x0172;
  constexpr UINT kStmGetImage = 0x0173;
  switch (message) {
    case WM_NCHITTEST:
      return kHitTransparent;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    // The icon is stored without kOwnedImage, so it remains the caller's to destroy. A picture the
    // label owned before is released first.
    case kStmSetIcon:
      ReleaseImage();
      imageType_ = 1;
      image_ = reinterpret_cast<HANDLE>(wParam);
      InvalidateRect(nullptr, TRUE);
      return 0;
    case kStmGetIcon:
      return (imageType_ & 0xFF) == 1 ? reinterpret_cast<LRESULT>(image_) : 0;
    // A picture is handed back only when it has the type being set. Setting an icon on a label
    // that holds a bitmap answers 0, and the bitmap is deleted if the label owned it. A type above
    // 3 leaves the label without a picture.
    case kStmSetImage: {
      const LRESULT previous =
          (imageType_ != kNoImage && static_cast<WPARAM>(imageType_ & 0xFF) == wParam)
              ? reinterpret_cast<LRESULT>(image_)
              : 0;
      // The image handed back is the caller's now, a picture the label
      // loaded itself too: the label lets go of it without deleting it.
      if (previous) imageType_ &= ~kOwnedImage;
      ReleaseImage();
      if (wParam <= 3) {
        imageType_ = static_cast<int>(wParam);
        image_ = reinterpret_cast<HANDLE>(lParam);
      }
      InvalidateRect(nullptr, TRUE);
      return previous;
    }
    case kStmGetImage:
      return (imageType_ != kNoImage && static_cast<WPARAM>(imageType_ & 0xFF) == wParam)
                 ? reinterpret_cast<LRESULT>(image_)
                 : 0;
    default:
      return CBxDlgItemWindowless::SendMessage(message, wParam, lParam);
  }
}

void CBxWindowlessStatic::Paint(HDC dc, const RECT& paint) {
  RECT overlap{};
  // The overlap serves just to decide whether to paint; the drawing below covers the whole item
  // and leaves trimming to the clip region.
  if (!(style_ & WS_VISIBLE) || !IntersectRect(&overlap, &rect_, &paint)) return;
  const DWORD type = style_ & SS_TYPEMASK;
  RECT r = rect_;
  switch (type) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case kSsSimple:
    case kSsLeftNoWordWrap: {
      PaintBackground(dc, r);
      UINT format = 0;
      // Vertical centring by DrawTextW works for a single line only, so a text label with
      // SS_CENTERIMAGE does not wrap. The other left, centred and right labels break their text
      // into lines at the label's width.
      if (style_ & SS_CENTERIMAGE) {
        format = DT_SINGLELINE | DT_VCENTER | 0x40;  // expand tabs
        if (type == SS_CENTER) format |= DT_CENTER;
        if (type == SS_RIGHT) format |= DT_RIGHT;
      } else if (type == kSsLeftNoWordWrap) {
        format = 0x70;
      } else {
        format = DT_WORDBREAK | 0x40;
        if (type == SS_CENTER) format |= DT_CENTER;
        if (type == SS_RIGHT) format |= DT_RIGHT;
      }
      if (style_ & SS_NOPREFIX) format |= DT_NOPREFIX;
      DrawItemText(dc, r, format);
      break;
    }
    case kSsBlackRect:
    case kSsGrayRect:
    case kSsWhiteRect:
      FillRect(dc, &r,
               static_cast<HBRUSH>(GetStockObject(
                   type == kSsBlackRect ? BLACK_BRUSH
                                        : (type == kSsGrayRect ? GRAY_BRUSH : WHITE_BRUSH))));
      break;
    case kSsBlackFrame:
    case kSsGrayFrame:
    case kSsWhiteFrame:
      FrameRect(dc, &r,
                static_cast<HBRUSH>(GetStockObject(
                    type == kSsBlackFrame ? BLACK_BRUSH
                                          : (type == kSsGrayFrame ? GRAY_BRUSH : WHITE_BRUSH))));
      break;
    case kSsEtchedHorz:
      DrawEdge(dc, &r, EDGE_ETCHED, BF_TOP);
      break;
    case kSsEtchedVert:
      DrawEdge(dc, &r, EDGE_ETCHED, BF_LEFT);
      break;
    case kSsEtchedFrame:
      DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
      break;
    case SS_ICON:
      if (imageType_ != kNoImage && (imageType_ & 0xFF) == kImageIcon && image_) PaintIcon(dc, r);
      break;
    case kSsBitmap:
      if (imageType_ != kNoImage && (imageType_ & 0xFF) == kImageBitmap && image_)
        PaintBitmap(dc, r);
      break;
    default:
      break;
  }
}

namespace {

// Where a picture of `size` goes in the label: its top-left corner, or
// centred with SS_CENTERIMAGE.
POINT PicturePlace(const RECT& r, SIZE size, DWORD style) {
  // For an area (10,10,110,60) and a picture of 32 by 32, the corner is 10 + (100 - 32) / 2 = 44
  // and 10 + (50 - 32) / 2 = 19. A picture larger than the area gives a negative offset and sticks
  // out on both sides.
  if (!(style & SS_CENTERIMAGE)) return POINT{r.left, r.top};
  return POINT{r.left + (r.right - r.left - size.cx) / 2, r.top + (r.bottom - r.top - size.cy) / 2};
}

}  // namespace

void CBxWindowlessStatic::PaintIcon(HDC dc, const RECT& r) {
  HICON icon = static_cast<HICON>(image_);
  // Centred by the size of the icon's picture.
  SIZE size{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
  ICONINFO info{};
  // GetIconInfo creates new bitmaps that belong to the caller; without the deletions below, each
  // paint would leak them. An icon with no colour bitmap keeps its two masks one above the other,
  // so a mask of 32 by 64 means a picture of 32 by 32.
  if (GetIconInfo(icon, &info)) {
    BITMAP bm{};
    if (info.hbmColor && GetObjectW(info.hbmColor, sizeof bm, &bm)) {
      size = SIZE{bm.bmWidth, bm.bmHeight};
    } else if (info.hbmMask && GetObjectW(info.hbmMask, sizeof bm, &bm)) {
      size = SIZE{bm.bmWidth, bm.bmHeight / 2};
    }
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
  }
  const POINT at = PicturePlace(r, size, style_);
  DrawIcon(dc, at.x, at.y, icon);
}

void CBxWindowlessStatic::PaintBitmap(HDC dc, const RECT& r) {
  FillRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
  BITMAP bm{};
  if (!GetObjectW(image_, sizeof bm, &bm)) return;
  const POINT at = PicturePlace(r, SIZE{bm.bmWidth, bm.bmHeight}, style_);
  // A bitmap can be drawn only from a memory device context it is selected into. The context's
  // former bitmap goes back before the context is deleted, which frees the picture for the next
  // paint.
  HDC source = CreateCompatibleDC(dc);
  if (!source) return;
  HGDIOBJ kept = SelectObject(source, image_);
  if (exStyle_ & WS_EX_TRANSPARENT) {
    // Black parts of the picture let the face through.
    BitBlt(dc, at.x, at.y, bm.bmWidth, bm.bmHeight, source, 0, 0, SRCAND);
    BitBlt(dc, at.x, at.y, bm.bmWidth, bm.bmHeight, source, 0, 0, SRCPAINT);
  } else {
    BitBlt(dc, at.x, at.y, bm.bmWidth, bm.bmHeight, source, 0, 0, SRCCOPY);
  }
  SelectObject(source, kept);
  DeleteDC(source);
}

// ---------------------------------------------------------------------------
// Windowless buttons

BOOL CBxWindowlessButton::Init() {
  buttonState_ = 0;
  return CBxDlgItemWindowless::Init();
}

// A push button paints its whole face, so erasing first would just add flicker. Other buttons
// leave parts of their area to the background and need it erased.
void CBxWindowlessButton::Repaint() { InvalidateRect(nullptr, IsPushButton() ? FALSE : TRUE); }

// Does nothing when the button is already down, so the repeated WM_KEYDOWN of a held space bar
// causes no further repaints.
void CBxWindowlessButton::Press() {
  if (buttonState_ & kStatePushed) return;
  buttonState_ |= kStatePushed;
  Repaint();
}

// Completes a click: it works out the new check value, lets the button up and tells the dialog. A
// button that is not pushed is left alone, so letting the mouse go outside the button, or a key-up
// without its key-down, clicks nothing.
void CBxWindowlessButton::Release() {
  if (!(buttonState_ & kStatePushed)) return;
  const DWORD old = buttonState_ & kCheckMask;
  DWORD check = old;
  switch (Type()) {
    case BS_AUTOCHECKBOX:
      check = old ? 0 : 1;
      break;
    case BS_AUTO3STATE:
      // Steps backwards through the three values: unchecked 0 becomes 2, 2 becomes 1, and 1
      // becomes 0 again.
      check = (old + 2) % 3;
      break;
    case BS_AUTORADIOBUTTON:
      // The group reaches back to the nearest item with WS_GROUP, or to the list's first item, and
      // forward to just before the next one with WS_GROUP. Windows and windowless items are asked
      // alike through DlgCode and SendMessage. The button clicked also gains WS_TABSTOP, so that
      // Tab reaches the chosen one. A radio button already checked changes nothing but still
      // reports its click.
      if (!old && dialog_) {
        // Uncheck the group's checked radio button (the first found).
        CBxDlgItem* start = this;
        while (start->Previous() && !(start->Style() & WS_GROUP)) start = start->Previous();
        for (CBxDlgItem* it = start; it; it = it->Next()) {
          if (it != start && (it->Style() & WS_GROUP)) break;
          if (it == this || !(it->DlgCode() & DLGC_RADIOBUTTON)) continue;
          if (it->SendMessage(BM_GETCHECK, 0, 0)) {
            it->SendMessage(BM_SETCHECK, BST_UNCHECKED, 0);
            break;
          }
        }
        style_ |= WS_TABSTOP;
        check = 1;
      }
      break;
    default:
      break;
  }
  // The new state is stored before the command is sent, so a handler that asks for BM_GETCHECK
  // gets the new value.
  buttonState_ = (buttonState_ & ~(kCheckMask | kStatePushed)) | check;
  Repaint();
  // UpdateWindow draws the released button at once, since the command's handler may run for long
  // or open another dialog. The handler may also destroy this item, so nothing may touch its
  // members after the message is sent.
  if (HWND dialogWindow = DialogWindow()) {
    ::UpdateWindow(dialogWindow);
    ::SendMessageW(dialogWindow, WM_COMMAND, MAKEWPARAM(id_, BN_CLICKED), 0);
  }
}

LRESULT CBxWindowlessButton::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const DWORD type = Type();
  switch (message) {
    // The answer follows the current style, so after BM_SETSTYLE a button reports itself as
    // default or ordinary accordingly. A group box counts as a static, not as a button.
    case WM_GETDLGCODE:
      switch (type) {
        case BS_PUSHBUTTON:
          return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON:
          return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
          return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX:
          return DLGC_STATIC;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
          return DLGC_BUTTON;
        default:
          return 0;
      }
    case WM_NCHITTEST: {
      const LRESULT hit = CBxDlgItemWindowless::SendMessage(message, wParam, lParam);
      return (type == BS_GROUPBOX && hit == kHitClient) ? kHitTransparent : hit;
    }
    // Losing the focus gives up a held mouse capture and lets the button up without going through
    // Release, so a press that is interrupted does not count as a click. The base class then sends
    // the dialog its notice.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (message == WM_SETFOCUS) {
        buttonState_ |= kStateFocus;
      } else {
        buttonState_ &= ~kStateFocus;
        if (dialog_ && dialog_->CaptureItem() == this) dialog_->SetCaptureItem(nullptr);
        buttonState_ &= ~kStatePushed;
      }
      Repaint();
      return CBxDlgItemWindowless::SendMessage(message, wParam, lParam);
    case BM_GETCHECK:
      return buttonState_ & kCheckMask;
    case BM_SETCHECK: {
      // Values too large for the type are cut: 2 becomes 1 for a check box but stays 2 for a
      // three-state one. Push buttons and group boxes ignore the message. For an automatic radio
      // button WS_TABSTOP follows the check, which keeps Tab on the checked member of the group.
      DWORD value = static_cast<DWORD>(wParam);
      switch (type) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_RADIOBUTTON:
          if (value > 1) value = 1;
          break;
        case BS_3STATE:
        case BS_AUTO3STATE:
          if (value > 2) value = 2;
          break;
        case BS_AUTORADIOBUTTON:
          if (value > 1) value = 1;
          if (value) {
            style_ |= WS_TABSTOP;
          } else {
            style_ &= ~WS_TABSTOP;
          }
          break;
        default:
          return 0;
      }
      if ((buttonState_ & kCheckMask) != value) {
        buttonState_ = (buttonState_ & ~kCheckMask) | value;
        Repaint();
      }
      return 0;
    }
    case BM_GETSTATE:
      return buttonState_ & 0xF;
    case BM_SETSTYLE:
      // Replaces just the low half, which holds the button's own styles; window styles such as
      // WS_VISIBLE are in the high half. 0x50010000 with a new style of 1 becomes 0x50010001.
      style_ = (style_ & 0xFFFF0000u) | (static_cast<DWORD>(wParam) & 0xFFFF);
      if (lParam) Repaint();
      return 0;
    // The pushed bit is set directly because Release ignores a button that is not down. Nothing is
    // drawn in the pressed state.
    case BM_CLICK:
      SetFocus();
      buttonState_ |= kStatePushed;
      Release();
      return 0;
    case BM_SETIMAGE:
    case 0x00F6:  // BM_GETIMAGE
      return 0;
    case WM_KEYDOWN:
      // While the mouse holds the button, the space bar does not press it as well.
      if (wParam == VK_SPACE && !(dialog_ && dialog_->CaptureItem() == this)) Press();
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE) Release();
      return 0;
    case WM_LBUTTONDOWN:
      if (type == BS_GROUPBOX) return 0;
      if (dialog_) dialog_->SetCaptureItem(this);
      SetFocus();
      Press();
      return 0;
    case WM_MOUSEMOVE:
      // While the mouse is held, the button goes up when the pointer leaves it and down again when
      // it returns. The position is in the dialog's client coordinates, as rect_ is, and the bit
      // is flipped only when it disagrees with the pointer.
      if (dialog_ && dialog_->CaptureItem() == this) {
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const bool inside = ::PtInRect(&rect_, p) != 0;
        if (inside != ((buttonState_ & kStatePushed) != 0)) {
          buttonState_ ^= kStatePushed;
          Repaint();
        }
      }
      return 0;
    case WM_LBUTTONUP:
      // The capture is given up before Release, because Release sends the command and its handler
      // may show another window or destroy the item.
      if (dialog_ && dialog_->CaptureItem() == this) dialog_->SetCaptureItem(nullptr);
      Release();
      return 0;
    case WM_LBUTTONDBLCLK:
      // With BS_NOTIFY the dialog is told of the double click. Without it the second press acts as
      // an ordinary one, so two quick clicks toggle a check box twice; the button-up that follows
      // completes it.
      if (style_ & kBsNotify) {
        if (HWND dialogWindow = DialogWindow()) {
          ::UpdateWindow(dialogWindow);
          ::SendMessageW(dialogWindow, WM_COMMAND, MAKEWPARAM(id_, BN_DOUBLECLICKED), 0);
        }
      } else {
        if (dialog_) dialog_->SetCaptureItem(this);
        Press();
      }
      return 0;
    default:
      return CBxDlgItemWindowless::SendMessage(message, wParam, lParam);
  }
}

void CBxWindowlessButton::Paint(HDC dc, const RECT& paint) {
  RECT overlap{};
  if (!(style_ & WS_VISIBLE) || !IntersectRect(&overlap, &rect_, &paint)) return;
  const DWORD type = Type();
  const bool disabled = (style_ & WS_DISABLED) != 0;
  const bool pushed = (buttonState_ & kStatePushed) != 0;
  RECT r = rect_;
  // The font is selected for the measuring in this method; DrawItemText selects it for its own
  // drawing. Both ways out of the method put the old font back.
  HGDIOBJ oldFont = font_ ? SelectObject(dc, font_) : nullptr;
  if (type == BS_GROUPBOX) {
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    if (!text_.empty()) {
      RECT caption{r.left + 10, r.top, r.right - 10, r.bottom};
      UINT align = DT_LEFT;
      // The centre style is the left and right bits together, so it has to be compared as a whole
      // before the right bit is tested alone.
      if ((style_ & kBsCenter) == kBsCenter) {
        align = DT_CENTER;
      } else if (style_ & kBsRight) {
        align = DT_RIGHT;
      }
      RECT measured = caption;
      DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &measured,
                DT_SINGLELINE | DT_CALCRECT);
      const int width = measured.right - measured.left;
      // For a box 200 wide the caption may run from 10 to 190. A text 60 wide starts at 10 + (180
      // - 60) / 2 = 70 when centred and at 190 - 60 = 130 when right-aligned. Two pixels of room
      // are then added at both sides.
      if (align == DT_CENTER) {
        caption.left += (caption.right - caption.left - width) / 2;
      } else if (align == DT_RIGHT) {
        caption.left = caption.right - width;
      }
      caption.right = caption.left + width;
      caption.bottom = measured.bottom;
      InflateRect(&caption, 2, 0);
      PaintBackground(dc, caption);
      DrawItemText(dc, caption, DT_SINGLELINE | DT_CENTER);
      // Takes the caption out of the clip region so that the frame drawn next leaves a gap there.
      // The frame's top edge runs through the middle of the text line: 8 pixels down for a font 16
      // high.
      ExcludeClipRect(dc, caption.left, caption.top, caption.right, caption.bottom);
    }
    RECT frame = r;
    frame.top += tm.tmHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (oldFont) SelectObject(dc, oldFont);
    return;
  }
  RECT textArea{};
  if (IsPushButton()) {
    // The default button's dark outline uses up one pixel on each side, so the face and the text
    // area below are worked out from the smaller rectangle.
    if (type == BS_DEFPUSHBUTTON) {
      FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
      InflateRect(&r, -1, -1);
    }
    if (!pushed || disabled) {
      DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (disabled ? DFCS_INACTIVE : 0));
    } else {
      FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
      RECT inner = r;
      InflateRect(&inner, -1, -1);
      FillRect(dc, &inner, GetSysColorBrush(COLOR_BTNFACE));
    }
    textArea = RECT{r.left + 1, r.top + 2, r.right - 1, r.bottom - 2};
    // The text moves with the pressed face. A disabled button is drawn raised, so its text stays
    // in place even if the pushed bit is set.
    if (pushed && !disabled) OffsetRect(&textArea, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  } else {
    PaintBackground(dc, r);
    // The box is 13 by 13 pixels and centred on the row: with the top at 20 and a height of 15,
    // the middle is 20 + 8 = 28 and the box runs from 21 to 34. The text begins 18 pixels in, five
    // past the box.
    const int middle = r.top + (r.bottom - r.top + 1) / 2;
    RECT box{r.left, middle - 7, r.left + 13, middle + 6};
    UINT kind = DFCS_BUTTONCHECK;
    if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) {
      kind = DFCS_BUTTONRADIO;
    } else if ((type == BS_3STATE || type == BS_AUTO3STATE) &&
               (buttonState_ & kCheckMask) == BST_INDETERMINATE) {
      kind = DFCS_BUTTON3STATE;
    }
    if (disabled) kind |= DFCS_INACTIVE;
    if (buttonState_ & kCheckMask) kind |= DFCS_CHECKED;
    if (pushed) kind |= DFCS_PUSHED;
    DrawFrameControl(dc, &box, DFC_BUTTON, kind);
    textArea = RECT{r.left + 18, r.top, r.right, r.bottom - 1};
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  }
  UINT format = DT_SINGLELINE;
  // Without an alignment bit a push button centres its text, while check boxes and radio buttons
  // keep it at the left, next to the box.
  const DWORD horizontal = style_ & kBsCenter;
  if (horizontal == kBsCenter || (!horizontal && IsPushButton())) {
    format |= DT_CENTER;
  } else if (horizontal == kBsRight) {
    format |= DT_RIGHT;
  }
  if (style_ & kBsTop) {
    format |= DT_TOP;
  } else if (style_ & kBsBottom) {
    format |= DT_BOTTOM;
  } else {
    format |= DT_VCENTER;
  }
  DrawItemText(dc, textArea, format);
  if ((buttonState_ & kStateFocus) && !disabled) {
    // A push button's focus frame lies four pixels inside the full rectangle, whether or not it
    // has the default outline. Elsewhere the frame surrounds the text: in an area from 0 to 14 a
    // text 10 high spans 2 to 12, grows to 0 to 14, and is then kept within the text area.
    RECT focus{};
    if (IsPushButton()) {
      focus = rect_;
      InflateRect(&focus, -4, -4);
    } else {
      RECT measured = textArea;
      DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &measured,
                DT_SINGLELINE | DT_CALCRECT);
      const int textHeight = measured.bottom - measured.top;
      const int mid = (textArea.top + textArea.bottom) / 2;
      focus = RECT{measured.left, mid - textHeight / 2, measured.right,
                   mid - textHeight / 2 + textHeight};
      InflateRect(&focus, 2, 2);
      IntersectRect(&focus, &focus, &textArea);
    }
    if (!IsRectEmpty(&focus)) DrawFocusRect(dc, &focus);
  }
  if (oldFont) SelectObject(dc, oldFont);
}
