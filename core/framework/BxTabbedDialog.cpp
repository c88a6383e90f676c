/*
 * Runs a dialog with a tab strip in place of a template placeholder, and child dialogs as its
 * pages, whose windows are made when they are first shown. pages_ and the strip's tabs run in
 * parallel, so one index serves both; active_ is the page last shown and can differ from the
 * strip's current tab while a change is under way. A switch goes through the strip: its
 * TCN_SELCHANGING lets the old page refuse and hides it, and its TCN_SELCHANGE calls SetActivePage
 * again, which then makes and shows the new one. CreateDlgIndirect must run before OnInitDialog,
 * because it takes the placeholder out and keeps its position, area and style for the strip.
 */
#include "BxTabbedDialog.h"

#include <algorithm>
#include <cstring>

#include "BxAccessibleItems.h"
#include "ResourceModules.h"
#include "win/Gdi.h"
#include "win/Help.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"

IMPLEMENT_DYNAMIC(CBxTabbedPage, CBxDialog)
IMPLEMENT_DYNAMIC(CBxTabbedDialog, CBxDialog)

namespace {

constexpr WORD kTabbedApplyId = 0x3021;
constexpr WORD kTabbedDialogSelf = 0xFFFF;
// This record holds two words, the layout bits to add and the bits to remove; WM_SIZE combines
// them.
constexpr WORD kTabbedExtraLayout = 0xC008;
// This record is packed: a word with the tab index, then the help id as a DWORD at offset 2, so 6
// bytes at least.
constexpr WORD kTabbedExtraTabHelp = 0xC00A;
constexpr DWORD kTabbedWindowEdge = 0x00000100;  // WS_EX_WINDOWEDGE

// A page is a child of its tabbed dialog: in the dialog's tab order, hidden
// and disabled until shown, without a frame of its own.
constexpr DWORD kTabbedPageStyleAdd = 0x4C030000;
// Bits 0x00030000 are in both masks: on a child window they mean WS_GROUP and WS_TABSTOP, on a
// frame window the minimise and maximise boxes. Whether a page ends up with them therefore depends
// on the order in which the masks are applied.
constexpr DWORD kTabbedPageStyleRemove = 0x80CF0080;

// Compares lengths first, then folds just a to z, so the result does not depend on the locale:
// "systabcontrol32" matches "SysTabControl32", while accented letters must be identical.
bool TabbedSameName(const std::u16string& a, const char16_t* b) {
  const size_t n = std::char_traits<char16_t>::length(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - u'a' + u'A');
    if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - u'a' + u'A');
    if (x != y) return false;
  }
  return true;
}

// A class given by ordinal has no text to compare. "BxTb" counts with any id, but a
// SysTabControl32 needs the id kTabControlId, so other tab controls of the template stay ordinary
// items.
bool IsTabPlaceholder(const BwDialogItem& item) {
  if (item.windowClass.isOrdinal) return false;
  return TabbedSameName(item.windowClass.text, u"BxTb") ||
         (TabbedSameName(item.windowClass.text, u"SysTabControl32") && item.id == kTabControlId);
}

// The high bit of GetKeyState tells whether the key is down, as of the message being handled and
// not of this instant.
bool TabbedKeyHeld(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

const void* FindTabbedResource(UINT id, WORD type, DWORD* size, HMODULE* module) {
  // MAKEINTRESOURCE carries 16 bits; a larger id would be cut to another resource's id, and 0
  // names none.
  if (!id || id > 0xFFFF) return nullptr;
  LPCSTR name = MAKEINTRESOURCEA(static_cast<WORD>(id));
  HMODULE found = core::FindResourceModule(name, MAKEINTRESOURCEA(type));
  if (!found) return nullptr;
  if (module) *module = found;
  return core::GetRawResource(found, name, MAKEINTRESOURCEA(type), size);
}

}  // namespace

// --- Pages ---------------------------------------------------------------

namespace {

BxStyleMasks TabbedPageMasks() {
  BxStyleMasks masks;
  masks.styleAdd = kTabbedPageStyleAdd;
  masks.styleRemove = kTabbedPageStyleRemove;
  masks.exStyleAdd = WS_EX_CONTROLPARENT;
  masks.exStyleRemove = kTabbedWindowEdge;
  return masks;
}

}  // namespace

// No parent is known yet; AddPage sets it together with owner_. A captionId of 0 takes the title
// of the dialog template.
CBxTabbedPage::CBxTabbedPage(UINT templateId, UINT captionId) : CBxDialog(templateId, nullptr) {
  SetStyleMasks(TabbedPageMasks());
  if (captionId) {
    CString text;
    core::LoadResourceStringW(text, captionId);
    caption_ = static_cast<LPCWSTR>(text);
    return;
  }
  caption_ = TemplateTitle();
}

CBxTabbedPage::CBxTabbedPage(UINT templateId, const char16_t* caption)
    : CBxDialog(templateId, nullptr) {
  SetStyleMasks(TabbedPageMasks());
  // Null asks for the template's title; an empty string is kept as an empty caption.
  caption_ = caption ? std::u16string(caption) : TemplateTitle();
}

// Once the page has a tab, the tab's text is the answer. caption_ serves before AddPage, and also
// inside it, where the page is already in pages_ but its tab is not yet added; the TabCount test
// covers that moment.
std::u16string CBxTabbedPage::Caption() const {
  const int index = owner_ ? owner_->GetPageIndex(this) : -1;
  if (index >= 0 && index < owner_->TabControl().TabCount())
    return owner_->TabControl().TabText(index);
  return caption_;
}

// Parses the template resource anew on each call; a missing or unreadable template gives an empty
// title.
std::u16string CBxTabbedPage::TemplateTitle() const {
  DWORD size = 0;
  const void* data = FindTabbedResource(TemplateId(), 5, &size, nullptr);  // RT_DIALOG
  BwDialogTemplate parsed;
  if (data && BwParseDialogTemplate(data, size, &parsed)) return parsed.title;
  return {};
}

// Can be called again for a page that has its window: the window is kept and just the help id is
// handed over again. SetActivePage relies on this when it returns to a page.
BOOL CBxTabbedPage::CreatePage() {
  if (!m_hWnd) {
    if (!owner_ || !owner_->m_hWnd) return FALSE;
    if (!CreateFromTemplate(TemplateId(), owner_->m_hWnd)) return FALSE;
  }
  // The dialog itself takes over the help id of the page being shown. 0 and -1 count as no id and
  // leave the dialog's id as it was.
  const DWORD help = DialogHelpId();
  if (help && help != static_cast<DWORD>(-1)) owner_->SetItemHelpId(kTabbedDialogSelf, help);
  return m_hWnd != nullptr;
}

// FALSE, when the page's data cannot be taken over, keeps the page: the strip's change is refused
// and the dialog's OnOK stops.
BOOL CBxTabbedPage::OnKillActive() { return UpdateData(TRUE); }

BOOL CBxTabbedPage::OnInitDialog() {
  // Set before the base runs, so whatever the base calls already finds it set.
  initialised_ = true;
  return CBxDialog::OnInitDialog();
}

// The dialog decides first, so that its page shortcuts work from inside a page. It comes back to
// the page through a qualified CBxDialog call, which keeps the two from calling each other
// endlessly.
BOOL CBxTabbedPage::PreTranslateMessage(MSG* msg) {
  return owner_ ? owner_->PreTranslateMessage(msg) : FALSE;
}

void CBxTabbedPage::OnOK() {
  answered_ = 0;
  if (!owner_ || !owner_->m_hWnd) return;
  // DM_GETDEFID answers with DC_HASDEFID in the high word and the button's id in the low word.
  // With a default button of id 100 the page's OK presses 100; without a default button it presses
  // IDOK.
  const LRESULT def = ::SendMessageW(owner_->m_hWnd, DM_GETDEFID, 0, 0);
  owner_->PressButton(HIWORD(def) == DC_HASDEFID ? LOWORD(def) : static_cast<WORD>(IDOK));
}

void CBxTabbedPage::OnCancel() {
  answered_ = 0;
  if (!owner_ || !owner_->m_hWnd) return;
  owner_->PressButton(IDCANCEL);
}

// --- The tabbed dialog ---------------------------------------------------

CBxTabbedDialog::CBxTabbedDialog(UINT templateId, CWnd* parent) : CBxDialog(templateId, parent) {}

// The dialog's window goes first and takes its child windows along; then the page objects, which
// the dialog owns, are deleted.
CBxTabbedDialog::~CBxTabbedDialog() {
  if (m_hWnd) DestroyWindow();
  RemoveAllPages();
}

// Callers use the null as their range check, also for active_ when it is -1.
CBxTabbedPage* CBxTabbedDialog::GetPage(int index) const {
  if (index < 0 || index >= PageCount()) return nullptr;
  return pages_[static_cast<size_t>(index)];
}

int CBxTabbedDialog::GetPageIndex(const CBxTabbedPage* page) const {
  for (int i = 0; i < PageCount(); ++i)
    if (pages_[static_cast<size_t>(i)] == page) return i;
  return -1;
}

void CBxTabbedDialog::PressButton(WORD id) {
  // The button is an item, windowless or not; a missing one still gets its
  // command.
  CBxDlgItem* button = FindItem(id);
  // A disabled button swallows the press, so OK or Cancel coming from a page cannot get round it.
  if (button && (button->Style() & WS_DISABLED)) return;
  ::SendMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(button ? button->GetSafeHwnd() : nullptr));
}

void CBxTabbedDialog::SetStripHelpId(DWORD helpId) {
  if (CBxDlgItem* strip = CBxDlgItemWindow::FromHandle(tabControl_.m_hWnd))
    strip->SetContextHelpId(helpId);
}

// The page shortcuts in PreTranslateMessage depend on this: disabling the strip turns them off
// too.
bool CBxTabbedDialog::TabControlEnabled() const {
  return tabControl_.m_hWnd && ::IsWindowEnabled(tabControl_.m_hWnd);
}

// Takes ownership: the page is later freed with delete, so it must come from new. Null and a page
// already in the list are ignored.
void CBxTabbedDialog::AddPage(CBxTabbedPage* page) {
  if (!page || GetPageIndex(page) >= 0) return;
  pages_.push_back(page);
  page->owner_ = this;
  page->m_pParentWnd = this;
  const int height = tabControl_.StripHeight();
  const int tab = tabControl_.AddTab(page->caption_);
  // EnablePage may have been called for this index before the page existed. After EnablePage(2,
  // FALSE) with two pages, the third page gets tab 2, finds the entry, uses it up and starts
  // disabled.
  if (disabledAhead_.erase(tab)) tabControl_.EnableTab(tab, FALSE);
  // The page area begins below the strip, so a changed strip height means placing everything
  // again.
  if (m_hWnd && tabControl_.StripHeight() != height) PlaceTabControl();
}

// The successor is shown while the old page is still listed, so the normal switch, with its
// OnKillActive, can run. A page that refuses to hand over is removed all the same. The page object
// is deleted here.
void CBxTabbedDialog::RemovePage(int index) {
  CBxTabbedPage* page = GetPage(index);
  if (!page) return;
  const bool wasActive = index == active_;
  // The page after it takes over, or the next one round the tabs that can
  // be shown: a disabled tab or a page that cannot be made is passed.
  for (int step = 1; m_hWnd && wasActive && step < PageCount(); ++step) {
    const int next = (index + step) % PageCount();
    // active_ is tested as well because the TCN_SELCHANGE handler drops SetActivePage's result:
    // the strip may have changed tabs although the page's window could not be made.
    if (tabControl_.IsTabEnabled(next) && SetActivePage(next) && active_ == next) break;
  }
  const int height = tabControl_.StripHeight();
  pages_.erase(pages_.begin() + index);
  tabControl_.RemoveTab(index);
  if (m_hWnd && tabControl_.StripHeight() != height) PlaceTabControl();
  // The page that took over moves down with the others after it; a page
  // that could not hand over leaves none shown.
  if (active_ == index) {
    active_ = -1;
    tabControl_.SetCurrentTab(-1);
  } else if (active_ > index) {
    // With three pages, removing active page 1 first activates 2, which becomes 1 here. Removing
    // active page 2 wraps round to 0, which needs no shift.
    --active_;
  }
  // The window is destroyed while owner_ is still set, because the page's handlers reach the
  // dialog through it.
  if (page->m_hWnd) page->DestroyWindow();
  page->owner_ = nullptr;
  page->m_pParentWnd = nullptr;
  delete page;
  // The focus may have gone with the page's window; the strip takes it unless its style forbids
  // focus.
  if (wasActive && m_hWnd && tabControl_.m_hWnd && !(tabStyle_ & TCS_FOCUSNEVER))
    ::SetFocus(tabControl_.m_hWnd);
}

// Drops the pages without a hand-over: OnKillActive is not asked and no other page is activated.
// Entries in disabledAhead_ stay for pages added later.
void CBxTabbedDialog::RemoveAllPages() {
  for (CBxTabbedPage* page : pages_) {
    if (page->m_hWnd) page->DestroyWindow();
    delete page;
  }
  pages_.clear();
  tabControl_.RemoveAllTabs();
  active_ = -1;
}

BOOL CBxTabbedDialog::SetPageTitle(int index, const std::u16string& text) {
  CBxTabbedPage* page = GetPage(index);
  if (!page) return FALSE;
  // Both copies are changed, since Caption reads the tab's text and falls back to caption_.
  page->caption_ = text;
  const int height = tabControl_.StripHeight();
  tabControl_.SetTabText(index, text);
  if (m_hWnd && tabControl_.StripHeight() != height) PlaceTabControl();
  return TRUE;
}

BOOL CBxTabbedDialog::SetActivePageByPointer(CBxTabbedPage* page) {
  const int index = GetPageIndex(page);
  return index < 0 ? FALSE : SetActivePage(index);
}

// Works in two passes when the window exists. A call for another tab asks the strip to change; the
// call made from TCN_SELCHANGE, with the strip already on that tab, does the showing. Hiding the
// old page is left to TCN_SELCHANGING.
BOOL CBxTabbedDialog::SetActivePage(int index) {
  if (!m_hWnd) {
    // Before the window exists the page is only remembered.
    if (!GetPage(index)) return FALSE;
    active_ = index;
    tabControl_.SetCurrentTab(index);
    return TRUE;
  }
  // With tab 0 current, SetActivePage(2) ends here. The TCN_SELCHANGE handler then calls
  // SetActivePage(2) with tab 2 current, and that call goes on below.
  if (index != tabControl_.CurrentTab()) return tabControl_.SelectTab(index);
  CBxTabbedPage* page = GetPage(index);
  if (!page) return FALSE;
  // Making the page's window focuses its first item: the strip keeps a
  // focus it had.
  HWND strip = tabControl_.m_hWnd;
  const bool stripFocused = strip && ::GetFocus() == strip;
  // On failure active_ keeps the former page, which is how RemovePage notices that the switch did
  // not succeed.
  if (!page->CreatePage()) return FALSE;
  active_ = index;
  const RECT r = PageRect();
  ::SetWindowPos(page->m_hWnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  // The page comes directly behind the strip in the tab order.
  CBxDlgItem* stripItem = CBxDlgItemWindow::FromHandle(strip);
  if (CBxDlgItem* pageItem = CBxDlgItemWindow::FromHandle(page->m_hWnd); pageItem && stripItem)
    pageItem->SetWindowPos(stripItem, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ::ShowWindow(page->m_hWnd, SW_SHOW);
  ::EnableWindow(page->m_hWnd, TRUE);
  if (stripFocused) {
    ::SetFocus(strip);
  } else {
    FocusFirstItem(page);
  }
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
  return TRUE;
}

// Returns the former state. For an index without a page yet the wish is kept in disabledAhead_
// until AddPage reaches that index; a negative index gives FALSE.
BOOL CBxTabbedDialog::EnablePage(int index, BOOL enable) {
  CBxTabbedPage* page = GetPage(index);
  if (!page) {
    if (index < 0) return FALSE;
    const BOOL was = disabledAhead_.count(index) == 0;
    if (enable) {
      disabledAhead_.erase(index);
    } else {
      disabledAhead_.insert(index);
    }
    return was;
  }
  if (page->m_hWnd) ::EnableWindow(page->m_hWnd, enable);
  return tabControl_.EnableTab(index, enable);
}

// An index beyond the pages counts as enabled unless it was disabled in advance.
BOOL CBxTabbedDialog::IsPageEnabled(int index) const {
  if (GetPage(index)) return tabControl_.IsTabEnabled(index);
  return index >= 0 && disabledAhead_.count(index) == 0;
}

// Tells whether the page's window has been made, not whether the index is valid: a page that was
// not shown yet gives FALSE.
BOOL CBxTabbedDialog::PageExists(int index) const {
  const CBxTabbedPage* page = GetPage(index);
  return page && page->m_hWnd;
}

// An id equal to a page's template id means that page's tab, and the first such page gets the help
// id. Other ids go to the dialog's items.
BOOL CBxTabbedDialog::SetItemHelpId(UINT id, DWORD helpId) {
  for (int i = 0; i < PageCount(); ++i) {
    if (pages_[static_cast<size_t>(i)]->TemplateId() != id) continue;
    tabControl_.SetTabHelpId(i, helpId);
    return TRUE;
  }
  return CBxDialog::SetItemHelpId(id, helpId);
}

BOOL CBxTabbedDialog::CreateDlgIndirect(const void* dialogTemplate, size_t size, HWND parent,
                                        HINSTANCE instance) {
  BwDialogTemplate parsed;
  if (!dialogTemplate || !BwParseDialogTemplate(dialogTemplate, size, &parsed)) return FALSE;
  // Cleared at the start so that a second creation does not reuse the former placeholder.
  placeholder_ = -1;
  tabArea_ = RECT{};
  std::vector<BwDialogItem> kept;
  for (size_t i = 0; i < parsed.items.size(); ++i) {
    const BwDialogItem& item = parsed.items[i];
    if (!IsTabPlaceholder(item)) {
      kept.push_back(item);
      continue;
    }
    // Every placeholder is left out; the first one says where the strip goes.
    if (placeholder_ >= 0) continue;
    // The index counts the template's items, but also fits the kept list for the items before it,
    // as none of those was left out. With A, B, strip, C it is 2, the kept items are A, B, C, and
    // OnInitDialog puts the strip behind item 1, B.
    placeholder_ = static_cast<int>(i);
    // Still in dialog units; OnInitDialog maps the area to pixels once the window exists.
    tabArea_ = RECT{item.x, item.y, item.x + item.cx, item.y + item.cy};
    // The low word holds the control's own TCS_ styles; OnInitDialog adds the window styles
    // itself.
    tabStyle_ = item.style & 0xFFFF;
    multiLine_ = (item.style & TCS_MULTILINE) != 0;
  }
  active_ = GetInitialPage();
  tabControl_.SetCurrentTab(active_);
  parsed.items = std::move(kept);
  const std::vector<BYTE> copy = BwWriteDialogTemplate(parsed);
  // The rebuilt template lives just until this function returns, so the base must be finished with
  // it by then.
  return CBxDialog::CreateDlgIndirect(copy.data(), copy.size(), parent, instance);
}

// Matches help records against the pages added so far, so pages should be added before the dialog
// is initialised if they are to get their help from the resource.
void CBxTabbedDialog::ReadTabExtras() {
  DWORD size = 0;
  const void* data = FindTabbedResource(TemplateId(), kExtrasResourceType, &size, nullptr);
  std::vector<BxDialogExtra> records;
  if (!data || !ParseDialogExtras(data, size, &records)) return;
  for (const BxDialogExtra& record : records) {
    if (record.controlId == kTabControlId && record.code == kTabbedExtraLayout &&
        record.data.size() >= 4) {
      // The data follows a byte layout without alignment, hence the copies; the size tests before
      // them keep the reads inside the record.
      std::memcpy(&tabLayoutAdd_, record.data.data(), 2);
      std::memcpy(&tabLayoutRemove_, record.data.data() + 2, 2);
    } else if (record.controlId == kTabbedDialogSelf && record.code == kTabbedExtraTabHelp &&
               record.data.size() >= 6) {
      WORD tab = 0;
      DWORD help = 0;
      std::memcpy(&tab, record.data.data(), 2);
      std::memcpy(&help, record.data.data() + 2, 4);
      tabControl_.SetTabHelpId(tab, help);
    } else if (record.code == kExtraHelpId && record.data.size() >= 4) {
      // The base dialog gave the items theirs; a page's template id names
      // its tab.
      DWORD help = 0;
      std::memcpy(&help, record.data.data(), 4);
      for (int i = 0; i < PageCount(); ++i)
        if (pages_[static_cast<size_t>(i)]->TemplateId() == record.controlId)
          tabControl_.SetTabHelpId(i, help);
    }
  }
}

BOOL CBxTabbedDialog::OnInitDialog() {
  const BOOL base = CBxDialog::OnInitDialog();
  const std::vector<CBxDlgItem*> items = Items();
  // The strip goes behind the item before the placeholder (first when the
  // placeholder was first, last without a placeholder or past the list).
  CBxDlgItem* after = CBxDlgItem::Placeholder(HWND_BOTTOM);
  if (placeholder_ == 0) {
    after = CBxDlgItem::Placeholder(HWND_TOP);
  } else if (placeholder_ > 0 && static_cast<size_t>(placeholder_) <= items.size()) {
    after = items[static_cast<size_t>(placeholder_ - 1)];
  }
  // The first focus goes into the page unless the strip must not be focused or an item before it
  // has a claim.
  bool focusIntoPage = !(tabStyle_ & TCS_FOCUSNEVER);
  if (focusIntoPage && placeholder_ > 0) {
    for (size_t i = 0; i < static_cast<size_t>(placeholder_) && i < items.size(); ++i) {
      const DWORD style = items[i]->Style();
      const bool stop = (style & WS_TABSTOP) != 0, group = (style & WS_GROUP) != 0;
      // Such a claim needs a visible, enabled item with exactly one of WS_TABSTOP and WS_GROUP. An
      // edit field with WS_TABSTOP alone keeps the focus out of the page; an item with both styles
      // or neither does not.
      if ((style & WS_VISIBLE) && !(style & WS_DISABLED) && stop != group) focusIntoPage = false;
    }
  }
  DWORD style = tabStyle_ | WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_GROUP | WS_TABSTOP;
  if (tabStyle_ & TCS_FOCUSNEVER) style &= ~WS_TABSTOP;
  // Created with an empty rectangle because tabArea_ is not in pixels yet. Without a strip the
  // dialog cannot work, so it ends with -1.
  if (!tabControl_.Create(style, RECT{}, this, kTabControlId)) {
    EndDialog(-1);
    return FALSE;
  }
  if (CBxDlgItem* strip = CBxDlgItemWindow::FromHandle(tabControl_.m_hWnd))
    strip->SetWindowPos(after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  ReadTabExtras();
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  // The starting size from which WM_SIZE works out its differences.
  lastWidth_ = client.right;
  lastHeight_ = client.bottom;
  // A dialog that names no first page shows its first one.
  if (active_ < 0 && PageCount() > 0) {
    active_ = 0;
    // The strip is set to the same tab so that SetActivePage below goes straight to showing the
    // page.
    tabControl_.SetCurrentTab(0);
  }
  ::MapDialogRect(m_hWnd, &tabArea_);
  // The strip is placed before the page is shown, because PageRect takes the page's top from the
  // strip's height.
  PlaceTabControl();
  SetActivePage(active_);
  PlaceTabControl();
  if (CBxDlgItem* apply = FindItem(kTabbedApplyId)) apply->EnableWindow(FALSE);
  tabControl_.SelectTab(active_);
  CBxTabbedPage* page = GetActivePage();
  if (focusIntoPage && page && page->m_hWnd) {
    FocusFirstItem(page);
    // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the
    // focus to its own choice.
    return FALSE;
  }
  return base;
}

// The margins leave room for the lines of PaintPageFrame. An area of 10, 10, 210, 160 with a strip
// 20 high gives a page of 11, 30, 208, 156. If the area is too low, std::max makes the height 0
// instead of negative.
RECT CBxTabbedDialog::PageRect() const {
  const int strip = tabControl_.StripHeight();
  return RECT{tabArea_.left + 1, tabArea_.top + strip, tabArea_.right - 2,
              std::max(tabArea_.top + strip, tabArea_.bottom - 4)};
}

void CBxTabbedDialog::PlaceTabControl() {
  if (!tabControl_.m_hWnd) return;
  // The strip keeps the height its tabs need; the active page, which
  // follows it, goes along to fill the rest of the tab area below it.
  ::SetWindowPos(tabControl_.m_hWnd, nullptr, tabArea_.left, tabArea_.top,
                 tabArea_.right - tabArea_.left, tabArea_.bottom - tabArea_.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CBxTabbedDialog::FocusFirstItem(CBxTabbedPage* page) {
  if (!page || !page->m_hWnd) return;
  // The page's own tab order, windowless items included; an answer outside
  // the page (a page without tab stops climbs to the dialog) is not taken.
  CBxDlgItem* first = page->GetNextTabItem(nullptr, false);
  CBxDialog* owner = first ? first->Dialog() : nullptr;
  // An item of a dialog nested inside the page is accepted too.
  if (!owner || (owner != page && !::IsChild(page->m_hWnd, owner->GetSafeHwnd()))) return;
  first->SetFocus();
  // Edit-like items get their whole text selected, as the dialog manager does when Tab reaches
  // them.
  if (first->DlgCode() & DLGC_HASSETSEL) first->SendMessage(EM_SETSEL, 0, -1);
}

// Asks the active page alone; a page left through the strip was asked at that time. Outside a
// modal run nothing is closed here.
void CBxTabbedDialog::OnOK() {
  CBxTabbedPage* page = GetActivePage();
  if (page && page->m_hWnd && !page->OnKillActive()) return;
  if (InModalRun()) EndDialog(IDOK);
}

void CBxTabbedDialog::OnCancel() {
  CBxTabbedPage* page = GetActivePage();
  if (page && page->m_hWnd && !page->OnQueryCancel()) return;
  if (InModalRun()) EndDialog(IDCANCEL);
}

BOOL CBxTabbedDialog::PreTranslateMessage(MSG* msg) {
  if (!msg || !m_hWnd) return FALSE;
  if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return FALSE;
  if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && !::IsWindowVisible(msg->hwnd)) {
    // A key queued for a page that was left since (typed ahead of a page
    // switch) goes where the focus is now, as a key typed now would.
    HWND focus = ::GetFocus();
    if (focus && focus != msg->hwnd && ::IsChild(m_hWnd, focus)) msg->hwnd = focus;
  }
  if (msg->message == WM_KEYDOWN && TabControlEnabled()) {
    const bool ctrl = TabbedKeyHeld(VK_CONTROL);
    // Ctrl+Alt+1 to 9 and 0: the pages 1 to 10.
    if (ctrl && TabbedKeyHeld(VK_MENU) && msg->wParam >= '0' && msg->wParam <= '9') {
      // '1' gives index 0, '9' gives 8 and '0' gives 9. The key is consumed even when the page
      // cannot be shown.
      SetActivePage(msg->wParam == '0' ? 9 : static_cast<int>(msg->wParam - '1'));
      return TRUE;
    }
    if (ctrl && msg->wParam == VK_TAB) {
      // The focus goes into the page only when another page came.
      const int before = tabControl_.CurrentTab();
      if (tabControl_.SelectNeighbour(!TabbedKeyHeld(VK_SHIFT)) &&
          tabControl_.CurrentTab() != before && msg->hwnd != tabControl_.m_hWnd)
        FocusFirstItem(GetActivePage());
      return TRUE;
    }
  }
  // Keys inside the page go to the page's keyboard interface first: Tab
  // walks the page's items and climbs to the dialog's after the last one,
  // arrows walk the page's groups. The rest is the dialog's.
  CBxTabbedPage* page = GetActivePage();
  // The qualified call skips CBxTabbedPage's override, which would lead straight back here.
  if (page && page->m_hWnd && (msg->hwnd == page->m_hWnd || ::IsChild(page->m_hWnd, msg->hwnd)) &&
      page->CBxDialog::PreTranslateMessage(msg))
    return TRUE;
  return CBxDialog::PreTranslateMessage(msg);
}

void CBxTabbedDialog::PaintPageFrame() {
  CBxTabbedPage* page = GetActivePage();
  if (!page || !page->m_hWnd || !::IsWindowVisible(page->m_hWnd)) return;
  RECT r{};
  ::GetWindowRect(page->m_hWnd, &r);
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
  // Widened by one pixel so that the lines lie outside the page's window: 11, 30, 208, 156 becomes
  // 10, 29, 209, 157.
  r.left -= 1;
  r.top -= 1;
  r.right += 1;
  r.bottom += 1;
  HDC dc = ::GetDC(m_hWnd);
  HPEN light = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT));
  HPEN shadow = ::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
  // LineTo leaves out its end point, so the black line runs to r.top - 1 in order to paint the
  // corner at r.top. The old pen must be selected again before the two created pens are deleted,
  // as a selected pen must not be deleted.
  HGDIOBJ old = ::SelectObject(dc, light);
  ::MoveToEx(dc, r.left, r.bottom - 1, nullptr);
  ::LineTo(dc, r.left, r.top);
  ::LineTo(dc, r.right, r.top);
  ::SelectObject(dc, shadow);
  ::MoveToEx(dc, r.left + 1, r.bottom - 1, nullptr);
  ::LineTo(dc, r.right - 1, r.bottom - 1);
  ::LineTo(dc, r.right - 1, r.top);
  ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
  ::MoveToEx(dc, r.left, r.bottom, nullptr);
  ::LineTo(dc, r.right, r.bottom);
  ::LineTo(dc, r.right, r.top - 1);
  ::SelectObject(dc, old);
  ::DeleteObject(light);
  ::DeleteObject(shadow);
  ::ReleaseDC(m_hWnd, dc);
}

LRESULT CBxTabbedDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (!header || header->idFrom != kTabControlId) break;
      if (header->code == TCN_SELCHANGING) {
        LRESULT answer = 0;
        // A message map handler is asked before the page; a non-zero answer keeps the current tab,
        // and the page is then neither asked nor hidden.
        if (OnWndMsg(message, wParam, lParam, &answer) && answer) return answer;
        const int current = tabControl_.CurrentTab();
        CBxTabbedPage* page = GetPage(current);
        // OnKillActive is asked just for the page really shown; after a failed switch the current
        // tab may belong to a page that never came up. The 1 refuses the change.
        if (current == active_ && page && page->m_hWnd && !page->OnKillActive()) return 1;
        if (page && page->m_hWnd) ::ShowWindow(page->m_hWnd, SW_HIDE);
        return 0;
      }
      if (header->code == TCN_SELCHANGE) {
        // The page is shown before the handlers hear of the change, so they find the new page in
        // place.
        SetActivePage(tabControl_.CurrentTab());
        LRESULT answer = 0;
        OnWndMsg(message, wParam, lParam, &answer);
        return answer;
      }
      break;
    }
    case WM_SETFOCUS: {
      // Coming back to the dialog goes back to the item of the page that
      // had the focus when it left.
      CBxTabbedPage* page = GetActivePage();
      if (!FocusRestoreItem() && page && page->FocusRestoreItem()) {
        SetFocusRestoreItem(page->FocusRestoreItem());
        // Cleared once handed to the dialog, so that an old item is not restored a second time.
        page->SetFocusRestoreItem(nullptr);
      }
      break;
    }
    case WM_CONTEXTMENU:
      // Help on the strip is the tab's: the one under the pointer for a
      // click, the current one from the keyboard.
      if (tabControl_.m_hWnd && reinterpret_cast<HWND>(wParam) == tabControl_.m_hWnd)
        SetStripHelpId(tabControl_.GetHelpId(lParam != -1));
      break;
    case WM_HELP: {
      const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
      if (info && info->iContextType == HELPINFO_WINDOW && tabControl_.m_hWnd &&
          info->hItemHandle == tabControl_.m_hWnd)
        SetStripHelpId(tabControl_.GetHelpId(FALSE));
      break;
    }
    case WM_CLOSE:
      if (InModalRun()) {
        // Goes through OnCancel so that the page's OnQueryCancel can refuse the closing.
        OnCancel();
        return 0;
      }
      break;
    case WM_SIZE: {
      const LRESULT result = CBxDialog::WindowProc(message, wParam, lParam);
      const int width = LOWORD(lParam), height = HIWORD(lParam);
      const int dx = width - lastWidth_, dy = height - lastHeight_;
      constexpr WPARAM kMinimized = 1;
      // A minimised size is neither applied nor stored. A dialog 400 wide that is minimised and
      // restored to 400 thus gives dx 0, and the tab area does not drift.
      if (wParam != kMinimized && tabControl_.m_hWnd && (dx || dy)) {
        // The tab area follows the strip's layout word as an item would.
        const WORD layout = static_cast<WORD>((1 | tabLayoutAdd_) & ~tabLayoutRemove_);
        if (layout & 0x02) {
          tabArea_.left += dx;
          tabArea_.right += dx;
        } else if (layout & 0x04) {
          tabArea_.right += dx;
        }
        if (layout & 0x08) {
          tabArea_.top += dy;
          tabArea_.bottom += dy;
        } else if (layout & 0x10) {
          tabArea_.bottom += dy;
        }
        PlaceTabControl();
      }
      if (wParam != kMinimized) {
        lastWidth_ = width;
        lastHeight_ = height;
      }
      return result;
    }
    case WM_PAINT: {
      const LRESULT result = CBxDialog::WindowProc(message, wParam, lParam);
      // Painted after the base, whose background would otherwise cover the lines.
      PaintPageFrame();
      return result;
    }
    default:
      break;
  }
  return CBxDialog::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Accessibility of the pages

namespace {

// Adds a reference for the caller, who must release it. Without an object it gives S_FALSE and
// leaves end as the caller initialised it.
HRESULT AnswerObject(VARIANT* end, CBxAccessible* object) {
  if (!object) return S_FALSE;
  object->AddRef();
  end->vt = VT_DISPATCH;
  end->pdispVal = static_cast<IAccessible*>(object);
  return S_OK;
}

}  // namespace

HRESULT CBxTabbedPage::AccGetRole(CBxDialogAccessible&, VARIANT* role) {
  if (!role) return E_INVALIDARG;
  VariantInit(role);
  role->vt = VT_I4;
  role->lVal = ROLE_SYSTEM_PAGETAB;
  return S_OK;
}

// Puts the pages in a row of siblings between the strip and the items after the page. Pages
// without a window are passed: with pages 0 and 2 made, next from 0 is 2. Other directions and
// child ids get the default answer.
HRESULT CBxTabbedPage::AccNavigate(CBxDialogAccessible& object, LONG direction, VARIANT start,
                                   VARIANT* end) {
  const bool sideways = direction == NAVDIR_NEXT || direction == NAVDIR_PREVIOUS;
  if (!sideways || !IsSelfChildId(start) || !owner_ || !end)
    return object.DefaultNavigate(direction, start, end);
  VariantInit(end);
  CBxTabbedDialog& tabbed = *owner_;
  CBxDialogAccessible& outer = BxDialogAccessibleOf(tabbed);
  const int index = tabbed.GetPageIndex(this);
  if (direction == NAVDIR_NEXT) {
    for (int i = index + 1; i < tabbed.PageCount(); ++i)
      if (HWND window = tabbed.GetPage(i)->GetSafeHwnd())
        return AnswerObject(end, outer.ObjectOfWindow(window));
    // Past the last page: the tabbed dialog's next usable item after the
    // page's own.
    CBxDlgItem* own = CBxDlgItemWindow::FromHandle(m_hWnd);
    for (CBxDlgItem* it = own ? own->Next() : nullptr; it; it = it->Next())
      if (it->IsVisibleAndEnabled()) return AnswerObject(end, outer.ObjectOfItem(it));
    return S_FALSE;
  }
  for (int i = index - 1; i >= 0; --i)
    if (HWND window = tabbed.GetPage(i)->GetSafeHwnd())
      return AnswerObject(end, outer.ObjectOfWindow(window));
  // Before the first page comes the strip, matching the tab order that SetActivePage sets up.
  return AnswerObject(end, outer.ObjectOfWindow(tabbed.tabControl_.m_hWnd));
}

HRESULT CBxTabbedPage::AccSelect(CBxDialogAccessible& object, LONG flags, VARIANT child) {
  // The page is shown first, since selecting something inside a hidden page would have no visible
  // effect; a refused switch gives S_FALSE.
  if (!owner_ || !owner_->SetActivePageByPointer(this)) return S_FALSE;
  return object.DefaultSelect(flags, child);
}

// Changes just the answer for the last child, and that only when the shown page is the last
// visible item.
HRESULT CBxTabbedDialog::AccNavigate(CBxDialogAccessible& object, LONG direction, VARIANT start,
                                     VARIANT* end) {
  CBxTabbedPage* active = GetActivePage();
  if (direction != NAVDIR_LASTCHILD || !IsSelfChildId(start) || !end || !active)
    return object.DefaultNavigate(direction, start, end);
  CBxDlgItem* lastVisible = nullptr;
  for (CBxDlgItem* it = LastItem(); it && !lastVisible; it = it->Previous())
    if (it->IsWindowVisible()) lastVisible = it;
  if (!lastVisible || !active->GetSafeHwnd() || lastVisible->GetSafeHwnd() != active->GetSafeHwnd())
    return object.DefaultNavigate(direction, start, end);
  // The pages after the shown one lie hidden behind it.
  VariantInit(end);
  // Searches from the end for a page with a window, shown or not. With four pages, 1 shown, 2 made
  // and 3 not, the answer is 2; walking back from there reaches the earlier pages through the
  // page's own AccNavigate.
  for (int i = PageCount() - 1; i >= active_; --i)
    if (HWND window = GetPage(i)->GetSafeHwnd())
      return AnswerObject(end, object.ObjectOfWindow(window));
  return S_FALSE;
}
