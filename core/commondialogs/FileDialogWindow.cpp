// The file dialog's window: start-up, the catalog browser of the plain
// layout, the toolbar, the panes with their splitter, resizing, the list
// switch and the window timers.
#include <algorithm>
#include <array>
#include <cstring>

#include "../controls/CatalogBrowser.h"
#include "../controls/CatalogListView.h"
#include "../controls/CatalogLocationCombo.h"
#include "../controls/CatalogTreeView.h"
#include "../controls/SplitterBar.h"
#include "../framework/ResourceModules.h"
#include "../framework/Toolbar.h"
#include "FileAccess.h"
#include "FileBaseDialog.h"
#include "FileDialogCommands.h"
#include "FileDialogFolderList.h"
#include "MessageBoxes.h"
#include "win/Image.h"
#include "win/ListControls.h"
#include "win/Menu.h"
#include "win/StatusBar.h"
#include "win/SystemInfo.h"
#include "win/Text.h"
#include "win/Timer.h"
#include "win/ToolTip.h"
#include "zidu/WinApp.h"

namespace {

enum class ButtonKind { kPush, kDropDown, kSplit, kToggle };

struct ToolbarButtonEntry {
  UINT command;
  uint32_t bit;  // of toolbarMask
  WORD bitmap;
  ButtonKind kind;
  UINT tip;  // string resource
};

// The toolbar's buttons in the order they stand.
constexpr std::array<ToolbarButtonEntry, 10> kToolbarButtons{{
    {60212, 0x00010000, 32522, ButtonKind::kPush, 65429},
    {60209, 0x00020000, 32523, ButtonKind::kPush, 65397},
    {60294, 0x02000000, 32590, ButtonKind::kPush, 65509},
    {60276, 0x01000000, 32533, ButtonKind::kDropDown, 65417},
    {60191, 0x00100000, 32524, ButtonKind::kPush, 65430},
    {60278, 0x00040000, 32525, ButtonKind::kSplit, 65398},
    {60201, 0x00080000, 32529, ButtonKind::kToggle, 65399},
    {60206, 0x00200000, 32530, ButtonKind::kToggle, 65400},
    {60277, 0x00400000, 32531, ButtonKind::kToggle, 65401},
    {60198, 0x00800000, 32532, ButtonKind::kPush, 65402},
}};

// The list switch's bitmap for view styles 1-4.
constexpr std::array<WORD, 4> kListSwitchBitmaps{32525, 32526, 32527, 32528};
// The tips of the styles in the flyout.
constexpr std::array<UINT, 4> kStyleTips{65451, 65452, 65453, 65454};
// A button behaviour: a release on its arrow opens its flyout.
constexpr WORD kFlyoutOnArrow = 0x40;
// The flyout's control id.
constexpr UINT kStyleFlyoutId = 2093;

WORD ButtonStyle(ButtonKind kind) {
  switch (kind) {
    case ButtonKind::kDropDown:
      return kTbbImage | kTbbDropDown;
    case ButtonKind::kSplit:
      return kTbbImage | kTbbDropDown | kTbbTriangle;
    case ButtonKind::kToggle:
      return kTbbImage | kTbbCheck;
    case ButtonKind::kPush:
      break;
  }
  return kTbbImage;
}

RECT ItemRect(CBxDialog& dialog, UINT id) {
  RECT rect{};
  if (CBxDlgItem* item = dialog.FindItem(id)) item->GetItemRect(&rect);
  return rect;
}

void MoveItem(CBxDialog& dialog, UINT id, const RECT& rect) {
  if (CBxDlgItem* item = dialog.FindItem(id)) item->MoveItem(rect);
}

void ShowItem(CBxDialog& dialog, UINT id, bool show) {
  if (CBxDlgItem* item = dialog.FindItem(id)) item->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

// Anchoring of the controls that follow a resize: which edges move with
// the window's right and bottom edges.
struct AnchorRule {
  UINT id;
  WORD layout;
};
constexpr std::array<AnchorRule, 43> kAnchorRules{{
    // The location lists (the plain layout's, the outside-view layout's)
    // and the address field widen with the window.
    {2052, kLayoutStretchRight},
    {2003, kLayoutStretchRight},
    {2015, kLayoutStretchRight},
    {2007, kLayoutStretchRight | kLayoutMoveDown},
    {2008, kLayoutStretchRight | kLayoutMoveDown},
    {2010, kLayoutStretchRight | kLayoutMoveDown},
    {2110, kLayoutStretchRight | kLayoutMoveDown},
    {2006, kLayoutMoveDown},
    {2009, kLayoutMoveDown},
    // The toolbar and the push buttons that stand in for it keep to the
    // right edge.
    {2092, kLayoutMoveRight},
    {2020, kLayoutMoveRight},
    {2021, kLayoutMoveRight},
    {2022, kLayoutMoveRight},
    {2023, kLayoutMoveRight},
    {2024, kLayoutMoveRight},
    {2025, kLayoutMoveRight},
    {2026, kLayoutMoveRight},
    {2027, kLayoutMoveRight},
    {2055, kLayoutMoveRight},
    {2056, kLayoutMoveRight},
    {2057, kLayoutMoveRight},
    {2058, kLayoutMoveRight},
    {2059, kLayoutMoveRight},
    {2060, kLayoutMoveRight},
    {2061, kLayoutMoveRight},
    {IDOK, kLayoutMoveRight | kLayoutMoveDown},
    {IDCANCEL, kLayoutMoveRight | kLayoutMoveDown},
    {9, kLayoutMoveRight | kLayoutMoveDown},
    {2013, kLayoutMoveRight | kLayoutMoveDown},
    // The search rows follow the bottom edge; the search text widens.
    {2071, kLayoutMoveDown},
    {2072, kLayoutMoveDown},
    {2073, kLayoutMoveDown},
    {2074, kLayoutMoveDown},
    {2075, kLayoutMoveDown},
    {2076, kLayoutMoveDown},
    {2077, kLayoutMoveDown},
    {2078, kLayoutMoveDown},
    {2079, kLayoutMoveDown},
    {2086, kLayoutMoveDown},
    {2087, kLayoutStretchRight | kLayoutMoveDown},
    {2088, kLayoutMoveDown},
    {2089, kLayoutMoveDown},
    {2090, kLayoutMoveDown},
}};

}  // namespace

int CBxFileBaseDialog::EngineViewOfStyle(int style) {
  constexpr int kEngineViews[] = {1, 2, 4, 3};
  return style >= 1 && style <= 4 ? kEngineViews[style - 1] : 1;
}

int CBxFileBaseDialog::ToolbarHeight(int given) {
  if (given <= 24) return 24;
  if (given >= 26 && given <= 28) return 27;
  return given;
}

BOOL CBxFileBaseDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  // A reused object starts each run as not ended with OK, and with no
  // start path refused yet.
  endedWithOk_ = false;
  refusedStartPaths_.clear();
  if (kind == 2) flags &= ~FileDialogFlags::MultiSelect;
  if (!((flags & FileDialogFlags::PlainLayout) && kind == 1)) {
    flags &= ~FileDialogFlags::SearchEnabled;
  }
  if (flags & FileDialogFlags::PlainLayout) {
    MakeEngine();
  } else {
    BindOutsideViews();
  }
  findToolInstalled_ = core::filedialog::ReadFindToolInstalled();
  ArrangeControls();
  ArrangeSearchFields();
  // The arranged window is the least the user can make it.
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  initialSize_ = {client.right, client.bottom};
  lastClient_ = initialSize_;
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  initialWindowSize_ = {window.right - window.left, window.bottom - window.top};
  lastWindow_ = window;
  SetupForKind();
  ApplyStartLocation();
  startDone_ = true;
  FillNameHistory();
  // The flag or a saved tree state shows the tree; without a saved layout
  // the kind (SetupForKind) and the default panes decide.
  const bool treeWanted =
      (flags & FileDialogFlags::ShowFolderTree) || savedTreeShown_ == 1 ||
      (savedTreeShown_ == -1 && (treeForKind_ || (defaultPanes & core::kDefaultPaneFolderTree)));
  MakeSplitter();
  const bool treeShown = treeWanted && FindItem(TreePaneId());
  // The browser keeps the tree's state too: it learns that the tree is
  // shown, as from the tree command.
  if (treeShown && browser_) browser_->SetViewType(32);
  ShowFolderTree(treeShown);
  if (savedViewStyle_ >= 1 && savedViewStyle_ <= 4) SetViewStyle(savedViewStyle_, true);
  if (!caption.empty()) ::SetWindowTextW(m_hWnd, win::AnsiToWideLenient(caption).c_str());
  SetTemplateHelpIds();
  ApplyHelpIds();
  SetResizeRules();
  // The status bar of the plain layout; the stored height holds it, but
  // leaves out the menu bar, which then adds its own.
  const bool statusWanted = savedStatusBar_ != -1
                                ? savedStatusBar_ == 1
                                : (defaultPanes & core::kDefaultPaneStatusBar) != 0;
  if ((flags & FileDialogFlags::PlainLayout) && statusWanted) ShowStatusBar(true);
  ScaleInitialSize();
  ApplyStoredSize();
  if (savedMenuBar_ == 1) ShowMenuBar(true);
  LabelMenuKeyButton();
  if (flags & FileDialogFlags::CenterOnMainWindow) {
    // Over the application's main window; without one over the parent or
    // the screen's work area.
    CWinApp* app = AfxGetApp();
    CWnd* main = app ? app->GetMainWnd() : nullptr;
    CenterWindow(main && main->GetSafeHwnd() && main->GetSafeHwnd() != m_hWnd ? main : nullptr);
  }
  if (kind == 2) return TRUE;
  if (CBxDlgItem* name = FindItem(kNameFieldId)) {
    name->SetFocus();
    return FALSE;
  }
  return TRUE;
}

void CBxFileBaseDialog::SetupForKind() {
  if (kind != 1) flags &= ~FileDialogFlags::SearchEnabled;
  if (kind == 2) {
    if (CBxDlgItem* name = FindItem(kNameFieldId)) name->SetFocus();
  }
  // A folder selection of the outside-view layout names folders and starts
  // with the folder tree shown, unless the saved layout says otherwise.
  treeForKind_ = kind == 11 && !(flags & FileDialogFlags::PlainLayout);
  CBxDlgItem* label = FindItem(kNameLabelId);
  if (treeForKind_ && (paneMask & 0x20) && label) {
    CString text;
    if (core::LoadResourceStringW(text, kFolderNameLabelString)) {
      label->SetWindowText(static_cast<LPCWSTR>(text));
    }
  }
}

void CBxFileBaseDialog::ArrangeControls() {
  ArrangeKindRow();
  if (::GetDlgItem(m_hWnd, kToolbarId))
    CollectToolbarButtons();
  else
    ArrangeToolbarButtons();
}

void CBxFileBaseDialog::SetResizeRules() {
  for (const AnchorRule& rule : kAnchorRules) {
    if (CBxDlgItem* item = FindItem(rule.id)) item->SetLayout(item->Layout() | rule.layout);
  }
}

uint32_t CBxFileBaseDialog::ToolbarButtonBit(UINT command) {
  for (const ToolbarButtonEntry& button : kToolbarButtons) {
    if (button.command == command) return button.bit;
  }
  return 0;
}

HWND CBxFileBaseDialog::KindList() const {
  const UINT listId =
      (flags & FileDialogFlags::EditableFileKind) ? kEditableKindListId : kKindListId;
  return m_hWnd ? ::GetDlgItem(m_hWnd, static_cast<int>(listId)) : nullptr;
}

std::string CBxFileBaseDialog::KindListText(HWND list, int index) {
  const auto length = ::SendMessageW(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length <= 0) return std::string();
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  ::SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::min(text.find(u'\0'), text.size()));
  return win::WideToAnsi(text).value_or(std::string());
}

std::string CBxFileBaseDialog::KindText() const {
  // Without kinds the row stays hidden and holds no kind.
  HWND list = KindList();
  if (!list || filterNames.empty()) return std::string();
  const auto selected = static_cast<int>(::SendMessageW(list, CB_GETCURSEL, 0, 0));
  if (selected >= 0) return KindListText(list, selected);
  CBxDlgItem* item = FindItem(static_cast<UINT>(::GetDlgCtrlID(list)));
  return item ? win::WideToAnsi(item->GetWindowText()).value_or(std::string()) : std::string();
}

void CBxFileBaseDialog::OnKindChosen() {
  const std::string kind = KindText();
  const std::string pattern = KindPattern(kind);
  SetFilterPattern(pattern.empty() ? kind : pattern);
}

void CBxFileBaseDialog::SizeDropList(HWND combo) {
  // The location list belongs to the browser, which draws its entries.
  if (!combo || ::GetDlgCtrlID(combo) == static_cast<int>(kLocationListId)) return;
  const bool kindList = combo == KindList();
  const int rowsMost = kindList ? 10 : 7;
  const auto count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
  const auto itemHeight = static_cast<int>(::SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
  if (count < 0 || itemHeight <= 0) return;
  const int rows = std::clamp(count, 1, rowsMost);
  HDC dc = ::GetDC(combo);
  if (!dc) return;
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessageW(combo, WM_GETFONT, 0, 0));
  HGDIOBJ before = font ? ::SelectObject(dc, font) : nullptr;
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  int widest = 0;
  for (int i = 0; i < count; ++i) {
    const auto length = ::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
    if (length <= 0) continue;
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i),
                   reinterpret_cast<LPARAM>(text.data()));
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(length), &extent);
    widest = std::max<int>(widest, extent.cx);
  }
  if (before) ::SelectObject(dc, before);
  ::ReleaseDC(combo, dc);
  RECT box{};
  ::GetWindowRect(combo, &box);
  // The window's height is the field with its open list: the rows plus the
  // font's height and 4 pixels for the field, or the field's own height and
  // the list's border where the field is taller, so that all rows show.
  const int field = std::max<int>(metrics.tmHeight + 4, box.bottom - box.top + 2);
  ::SetWindowPos(combo, nullptr, 0, 0, box.right - box.left, rows * itemHeight + field,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  int width = widest + 4;
  if (count > rows) width += ::GetSystemMetrics(SM_CXVSCROLL);
  ::SendMessageW(combo, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(width), 0);
}

void CBxFileBaseDialog::FillNameHistory() {
  HWND name = ::GetDlgItem(m_hWnd, kNameFieldId);
  if (name) {
    for (const std::string& entry : savedNameHistory_) {
      ::SendMessageW(name, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(win::AnsiToWideLenient(entry).c_str()));
    }
  }
  // The proposed name stands in the field, selected.
  if (fileName.empty()) return;
  SetFileNameText(fileName.c_str());
  if (name) ::SendMessageW(name, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
  // A dialog that opens a file or names one to create also selects the
  // proposed file in the list, when it is a file in the start path.
  if ((kind == 1 || kind == 3) && browser_ && !initialPath.empty()) {
    const std::string path = core::paths::JoinPath(initialPath, fileName);
    if (core::files::ItemExists(path) && !core::files::FolderExists(path)) {
      browser_->SelectExisting(win::AnsiToWideLenient(path));
    }
  }
}

std::vector<std::string> CBxFileBaseDialog::NameHistory() const {
  std::vector<std::string> history;
  HWND name = m_hWnd ? ::GetDlgItem(m_hWnd, kNameFieldId) : nullptr;
  if (!name) return savedNameHistory_;
  const auto count = static_cast<int>(::SendMessageW(name, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) history.push_back(KindListText(name, i));
  return history;
}

void CBxFileBaseDialog::ArrangeKindRow() {
  const UINT listId =
      (flags & FileDialogFlags::EditableFileKind) ? kEditableKindListId : kKindListId;
  HWND list = KindList();
  if (list && !filterNames.empty()) {
    for (const std::string& name : filterNames) {
      ::SendMessageW(list, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(win::AnsiToWideLenient(name).c_str()));
    }
    // The kind chosen last time when the list still offers it; a pattern
    // typed into the editable list last time stands in its field.
    std::string chosen = filterNames.front();
    int index = 0;
    if (!savedKindText_.empty()) {
      const std::u16string saved = win::AnsiToWideLenient(savedKindText_);
      const auto found =
          static_cast<int>(::SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                          reinterpret_cast<LPARAM>(saved.c_str())));
      if (found >= 0) {
        index = found;
        chosen = KindListText(list, found);
      } else if (listId == kEditableKindListId) {
        index = -1;
        chosen = savedKindText_;
      }
    }
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    if (index < 0) ::SetWindowTextW(list, win::AnsiToWideLenient(chosen).c_str());
    ShowItem(*this, kKindLabelId, true);
    ShowItem(*this, listId, true);
    const std::string pattern = KindPattern(chosen);
    SetFilterPattern(pattern.empty() ? chosen : pattern);
    return;
  }
  if (!filterPattern.empty()) SetFilterPattern(filterPattern);
  // Without kinds the row stays hidden and the rows below move up by its
  // height; the window shrinks by as much.
  const RECT name = ItemRect(*this, kNameFieldId);
  const RECT kind = ItemRect(*this, kKindListId);
  const int freed = kind.top - name.top;
  if (!list || freed <= 0) return;
  for (CBxDlgItem* item : Items()) {
    RECT r{};
    item->GetItemRect(&r);
    if (r.top < kind.top + freed) continue;
    ::OffsetRect(&r, 0, -freed);
    item->MoveItem(r);
  }
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  holdLayout_ = true;
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left,
                 window.bottom - window.top - freed, SWP_NOMOVE | SWP_NOZORDER);
  holdLayout_ = false;
}

void CBxFileBaseDialog::CollectToolbarButtons() {
  HWND window = ::GetDlgItem(m_hWnd, kToolbarId);
  if (!window || toolbarMask == kNoToolbarMask) return;
  if (!(flags & FileDialogFlags::SearchEnabled)) toolbarMask &= ~0x00200000u;
  toolbar_ = std::make_unique<CBxToolBarCtrl>();
  if (!toolbar_->SubclassWindow(window)) {
    toolbar_.reset();
    return;
  }
  toolbar_->SendMessage(BFXTB_SETNOTIFYWINDOW, reinterpret_cast<WPARAM>(m_hWnd), 0);
  // The buttons' tips come from the dialog (OnToolbarNotify); the tip
  // window belongs to the module of the core's resources.
  HMODULE module = core::FindResourceModule(MAKEINTRESOURCEA(kMenuBarMenu), MAKEINTRESOURCEA(4));
  toolbar_->SendMessage(BFXTB_CREATETOOLTIP, reinterpret_cast<WPARAM>(module), 0);
  for (const ToolbarButtonEntry& button : kToolbarButtons) {
    if (!(toolbarMask & button.bit)) continue;
    const UINT command = button.command == kCommandListSwitch
                             ? kCommandListSwitch + switchStyle_ - 1
                             : button.command;
    // The list switch's arrow opens the flyout of the styles.
    const WORD behaviour = button.kind == ButtonKind::kSplit ? kFlyoutOnArrow : 0;
    const int index = toolbar_->InsertButton(command, 0, ButtonStyle(button.kind), kTbstEnabled,
                                             behaviour, 0, button.tip, -1);
    const WORD bitmap = button.command == kCommandListSwitch
                            ? kListSwitchBitmaps[static_cast<size_t>(switchStyle_ - 1)]
                            : button.bitmap;
    toolbar_->SetButtonBitmapIds(index, 1, &bitmap);
  }
  RECT rect = ItemRect(*this, kToolbarId);
  ToolbarLayoutRequest request{static_cast<uint16_t>(kTblayHorizontalLine | kTblayApply), 0, 0, 0};
  toolbar_->SendMessage(BFXTB_LAYOUT, 0, reinterpret_cast<LPARAM>(&request));
  const int height = ToolbarHeight(rect.bottom - rect.top);
  // Centred on the location list.
  const RECT location = ItemRect(*this, kLocationListId);
  if (location.bottom > location.top) {
    RECT field{};
    ::GetWindowRect(::GetDlgItem(m_hWnd, kLocationListId), &field);
    const int fieldHeight = field.bottom - field.top;
    rect.top = location.top + (fieldHeight - height) / 2;
  }
  rect.bottom = rect.top + height;
  MoveItem(*this, kToolbarId, rect);
}

void CBxFileBaseDialog::MakeEngine() {
  const bool withLocation = ::GetDlgItem(m_hWnd, kLocationListId) != nullptr;
  const std::u16string folder = win::AnsiToWideLenient(initialFolder);
  CCatalogBrowser* browser = CCatalogBrowser::Create(
      EngineFlags(withLocation), initialFolder.empty() ? nullptr : folder.c_str(), 0);
  // Without the browser the dialog runs with empty plain controls.
  if (!browser) return;
  browser_ = browser;
  list_ = std::make_unique<CCatalogListView>();
  browser_->AttachList(list_.get(), kFileListId, this);
  if (::GetDlgItem(m_hWnd, kFolderTreeId)) {
    tree_ = std::make_unique<CCatalogTreeView>();
    browser_->AttachTree(tree_.get(), kFolderTreeId, this);
  }
  if (withLocation) {
    combo_ = std::make_unique<CCatalogLocationCombo>();
    browser_->AttachCombo(combo_.get(), kLocationListId, this);
  }
  if (!browser_->ListView() && !browser_->TreeView() && !browser_->LocationCombo()) {
    // A caller's template without any of the views: the browser ends with
    // its views' last reference, so no view means it is ended here.
    browser_ = nullptr;
    browser->AddRef();
    browser->Release();
    list_.reset();
    tree_.reset();
    combo_.reset();
    return;
  }
  browser_->Start();
}

void CBxFileBaseDialog::ReleaseWindowParts() {
  if (menuBar_) {
    ::SetMenu(m_hWnd, nullptr);
    ::DestroyMenu(menuBar_);
    menuBar_ = nullptr;
  }
  if (styleFlyout_ && ::IsWindow(styleFlyout_->m_hWnd)) styleFlyout_->DestroyWindow();
  styleFlyout_.reset();
  combo_.reset();
  tree_.reset();
  list_.reset();
  browser_ = nullptr;
  fileView_.reset();
  directoryView_.reset();
  pathView_.reset();
}

void CBxFileBaseDialog::ApplyStartLocation() {
  const FileDialogStart start = StartLocation();
  if (start.source == FileDialogStart::kEngineState) {
    if (browser_->RestoreState(savedEngineState_)) {
      currentFolder_ = start.path;
      return;
    }
    // The browser cannot go back to it: the order goes on.
    engineStateRefused_ = true;
    ApplyStartLocation();
    return;
  }
  if (start.path.empty()) {
    if (browser_) {
      browser_->Navigate(start.location, nullptr);
    } else {
      GoToOutsideLocation(start.location);
    }
  } else if (browser_ && (flags & FileDialogFlags::PlainLayout)) {
    // The browser is given the path untested; a path it refuses counts as
    // no folder, and the order goes on from it.
    currentFolder_ = start.path;
    if (!browser_->NavigatePath(start.path.c_str())) {
      refusedStartPaths_.push_back(start.path);
      ApplyStartLocation();
      return;
    }
  } else {
    GoToFolder(start.path.c_str());
  }
  if (start.pathMissing && (flags & FileDialogFlags::WarnMissingFolder)) {
    ::SetTimer(m_hWnd, kMissingFolderTimer, kMissingFolderDelay, nullptr);
  }
}

void CBxFileBaseDialog::GoToFolder(const char* path) {
  currentFolder_ = path ? path : "";
  if (browser_) {
    browser_->NavigatePath(currentFolder_.c_str());
  } else {
    GoToOutsideFolder(currentFolder_);
  }
}

UINT CBxFileBaseDialog::FilePaneId() const {
  return FindItem(kFileListId) ? kFileListId : kFileViewId;
}

UINT CBxFileBaseDialog::TreePaneId() const {
  return FindItem(kFolderTreeId) ? kFolderTreeId : kDirectoryViewId;
}

void CBxFileBaseDialog::MakeSplitter() {
  if (!FindItem(FilePaneId())) return;
  filePane_ = ItemRect(*this, FilePaneId());
  rightMargin_ = initialSize_.cx - filePane_.right;
  // Where the user left it last time (the shared layout), else at a third
  // of the pane; the band limits it when the panes are laid out.
  const int32_t stored = layout_.Filer().splitterPosition;
  splitterX_ = stored >= 0 ? stored : filePane_.left + (filePane_.right - filePane_.left) / 3;
  HWND bar = ::CreateWindowExW(0, u"STATIC", u"", WS_CHILD, splitterX_, filePane_.top,
                               kSplitterWidth, filePane_.bottom - filePane_.top, m_hWnd,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kSplitterId)), nullptr,
                               nullptr);
  if (!bar) return;
  splitter_ = std::make_unique<CSplitterBar>();
  if (!splitter_->SubclassWindow(bar)) {
    splitter_.reset();
    ::DestroyWindow(bar);
    return;
  }
  HMODULE module = core::FindResourceModule(MAKEINTRESOURCEA(kSplitterCursor), MAKEINTRESOURCEA(1));
  HCURSOR cursor = module ? ::LoadCursorA(module, MAKEINTRESOURCEA(kSplitterCursor)) : nullptr;
  ::SetClassLongPtrW(
      bar, GCLP_HCURSOR,
      reinterpret_cast<LONG_PTR>(cursor ? cursor : ::LoadCursorW(nullptr, IDC_SIZEWE)));
}

std::pair<int, int> CBxFileBaseDialog::SplitterLimits() const {
  RECT client{};
  if (m_hWnd) ::GetClientRect(m_hWnd, &client);
  return {filePane_.left + kSplitterLeftRoom, client.right - rightMargin_ - kSplitterRightRoom};
}

void CBxFileBaseDialog::LayoutPanes() {
  if (!FindItem(FilePaneId())) return;
  const auto [low, high] = SplitterLimits();
  splitterX_ = std::max(low, std::min(splitterX_, high));
  const UINT sidePane = viewStyle_ == 3 ? kInfoListId : viewStyle_ == 4 ? kViewerId : 0;
  if (sidePane && splitter_ && FindItem(sidePane)) {
    // The file list on the left, the style's pane right of the splitter.
    MoveItem(*this, FilePaneId(), {filePane_.left, filePane_.top, splitterX_, filePane_.bottom});
    ::MoveWindow(splitter_->m_hWnd, splitterX_, filePane_.top, kSplitterWidth,
                 filePane_.bottom - filePane_.top, TRUE);
    MoveItem(*this, sidePane,
             {splitterX_ + kSplitterWidth, filePane_.top, filePane_.right, filePane_.bottom});
    ::ShowWindow(splitter_->m_hWnd, SW_SHOW);
    return;
  }
  const bool split = treeShown_ && splitter_;
  if (split) {
    MoveItem(*this, TreePaneId(), {filePane_.left, filePane_.top, splitterX_, filePane_.bottom});
    ::MoveWindow(splitter_->m_hWnd, splitterX_, filePane_.top, kSplitterWidth,
                 filePane_.bottom - filePane_.top, TRUE);
    MoveItem(*this, FilePaneId(),
             {splitterX_ + kSplitterWidth, filePane_.top, filePane_.right, filePane_.bottom});
  } else {
    MoveItem(*this, FilePaneId(), filePane_);
  }
  if (splitter_) ::ShowWindow(splitter_->m_hWnd, split ? SW_SHOW : SW_HIDE);
}

void CBxFileBaseDialog::ShowFolderTree(bool show) {
  treeShown_ = show;
  ShowItem(*this, TreePaneId(), show);
  LayoutPanes();
  if (toolbar_) toolbar_->SendMessage(BFXTB_CHECKCOMMAND, kCommandFolderTree, show);
}

void CBxFileBaseDialog::ShowMenuBar(bool show) {
  if (show == MenuBarShown()) return;
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  const int width = window.right - window.left;
  int height = window.bottom - window.top;
  RECT before{};
  ::GetClientRect(m_hWnd, &before);
  // The bar's own sizing may go below the initial size on a short screen.
  menuBarSizing_ = true;
  if (show) {
    HMODULE module = core::FindResourceModule(MAKEINTRESOURCEA(kMenuBarMenu), MAKEINTRESOURCEA(4));
    HMENU menu =
        module ? core::LoadMenuFromModule(module, MAKEINTRESOURCEA(kMenuBarMenu)) : nullptr;
    if (!menu) {
      menuBarSizing_ = false;
      return;
    }
    // A window that would not fit on the screen with the bar shrinks first.
    const int room = ::GetSystemMetrics(SM_CYMENU) + 5;
    const int screen = ::GetSystemMetrics(SM_CYSCREEN);
    if (height + room > screen) {
      height = std::max(0, screen - room);
      ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
      ::GetClientRect(m_hWnd, &before);
    }
    ::SetMenu(m_hWnd, menu);
    menuBar_ = menu;
  } else {
    ::SetMenu(m_hWnd, nullptr);
    ::DestroyMenu(menuBar_);
    menuBar_ = nullptr;
  }
  // The window grows (shrinks) by what the bar takes from (gives to) the
  // client area, which keeps its size.
  RECT after{};
  ::GetClientRect(m_hWnd, &after);
  const int grown = before.bottom - after.bottom;
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, height + grown, SWP_NOMOVE | SWP_NOZORDER);
  menuBarSizing_ = false;
  // The least size keeps the whole client area: it follows the bar.
  if (initialWindowSize_.cy > 0) initialWindowSize_.cy += grown;
  LabelMenuKeyButton();
  if (toolbar_) toolbar_->SendMessage(BFXTB_CHECKCOMMAND, kCommandMenuBar, show);
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CBxFileBaseDialog::LabelMenuKeyButton() {
  // Without a menu bar the clip-folder button answers Alt+L itself.
  if (CBxDlgItem* button = FindItem(kMenuKeyButtonId)) {
    button->SetWindowText(MenuBarShown() ? u"" : kMenuKeyButtonText);
  }
}

void CBxFileBaseDialog::PaintMenuBarLine() {
  // Systems with a desktop shell draw no edge below a dialog's menu bar:
  // the dialog draws its own across the top of the client area.
  if (!menuBar_ || CCatalogBrowser::IsOldWindowsNT()) return;
  HDC dc = ::GetDC(m_hWnd);
  if (!dc) return;
  RECT line{};
  ::GetClientRect(m_hWnd, &line);
  line.bottom = 1;
  ::FillRect(dc, &line, ::GetSysColorBrush(COLOR_BTNSHADOW));
  ::OffsetRect(&line, 0, 1);
  ::FillRect(dc, &line, ::GetSysColorBrush(COLOR_BTNHIGHLIGHT));
  ::ReleaseDC(m_hWnd, dc);
}

void CBxFileBaseDialog::ShowStatusBar(bool show) {
  if (show == StatusBarShown()) return;
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  const int width = window.right - window.left;
  const int height = window.bottom - window.top;
  if (!show) {
    ::DestroyWindow(statusBar_);
    statusBar_ = nullptr;
    holdLayout_ = true;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, height - kStatusBarHeight,
                   SWP_NOMOVE | SWP_NOZORDER);
    holdLayout_ = false;
    return;
  }
  InitCommonControls();
  // The window grows by the bar's height, which the bar takes below the
  // controls.
  holdLayout_ = true;
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, height + kStatusBarHeight,
                 SWP_NOMOVE | SWP_NOZORDER);
  holdLayout_ = false;
  // A resizable dialog's bar carries a size grip at its right end.
  const DWORD grip = (::GetWindowLongW(m_hWnd, GWL_STYLE) & WS_THICKFRAME) ? SBARS_SIZEGRIP : 0;
  statusBar_ = ::CreateWindowExW(
      0, STATUSCLASSNAMEW, u"", WS_CHILD | WS_VISIBLE | grip, 0, 0, 0, 0, m_hWnd,
      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kStatusBarId)), nullptr, nullptr);
  SetStatusBarParts();
}

void CBxFileBaseDialog::SetStatusBarParts() {
  if (!statusBar_) return;
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  const int width = window.right - window.left;
  const int rights[] = {width / 3, width * 2 / 3, -1};
  ::SendMessageW(statusBar_, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(rights));
}

void CBxFileBaseDialog::ResizeInitialWindow(SIZE size) {
  if (size.cx <= 0 || size.cy <= 0) return;
  // The least size first, so that the sizing is not held to the old one.
  initialWindowSize_ = size;
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
}

void CBxFileBaseDialog::GrowInitialWindow(int pixels) {
  if (pixels <= 0) return;
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  holdLayout_ = true;
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left,
                 window.bottom - window.top + pixels, SWP_NOMOVE | SWP_NOZORDER);
  holdLayout_ = false;
  initialWindowSize_.cy += pixels;
  // A status bar keeps to the bottom edge.
  if (statusBar_) {
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    ::SendMessageW(statusBar_, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
  }
}

void CBxFileBaseDialog::ApplyStoredSize() {
  if (savedSize_.cx <= 0 || savedSize_.cy <= 0) return;
  const int width = std::max<int>(initialWindowSize_.cx,
                                  std::min<int>(savedSize_.cx, ::GetSystemMetrics(SM_CXSCREEN)));
  const int height = std::max<int>(initialWindowSize_.cy,
                                   std::min<int>(savedSize_.cy, ::GetSystemMetrics(SM_CYSCREEN)));
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
}

void CBxFileBaseDialog::LayoutItemOnSize(CBxDlgItem* item, int dx, int dy) {
  if (!holdLayout_) CBxDialog::LayoutItemOnSize(item, dx, dy);
}

void CBxFileBaseDialog::OnSize(int width, int height) {
  if (!filePane_.right) return;
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  const bool leftBorder = window.left != lastWindow_.left && window.right == lastWindow_.right;
  lastWindow_ = window;
  if (holdLayout_) {
    lastClient_ = {width, height};
    return;
  }
  // The left border takes the pane left of the splitter (the tree, or in
  // styles 3 and 4 the file list) with it; the right border the pane right
  // of it.
  if (leftBorder && (treeShown_ || viewStyle_ >= 3)) splitterX_ += width - lastClient_.cx;
  filePane_.right = width - rightMargin_;
  filePane_.bottom += height - lastClient_.cy;
  lastClient_ = {width, height};
  LayoutPanes();
  if (statusBar_) {
    ::SendMessageW(statusBar_, WM_SIZE, 0, MAKELPARAM(width, height));
    SetStatusBarParts();
  }
}

void CBxFileBaseDialog::SetViewStyle(int style, bool toEngine) {
  if (style < 1 || style > 4) return;
  if (browser_ && toEngine) {
    browser_->SetViewType(EngineViewOfStyle(style));
    return;
  }
  ShowSwitchStyle(style);
  if (style == viewStyle_) return;
  viewStyle_ = style;
  if (style <= 2) lastListStyle_ = style;
  // Styles 3 and 4 show their pane right of the file list in place of a
  // folder tree; 1 and 2 hide both panes. A template without a viewer gets
  // one made for style 4.
  if (style == 4) Commands().ViewerPane().Make();
  ShowItem(*this, kInfoListId, style == 3);
  ShowItem(*this, kViewerId, style == 4);
  if (style >= 3 && treeShown_) {
    treeShown_ = false;
    ShowItem(*this, TreePaneId(), false);
    if (toolbar_) toolbar_->SendMessage(BFXTB_CHECKCOMMAND, kCommandFolderTree, FALSE);
  }
  LayoutPanes();
  RefreshInfoPane(-1, -1);
}

void CBxFileBaseDialog::ShowSwitchStyle(int style) {
  const int previous = switchStyle_;
  switchStyle_ = style;
  if (!toolbar_ || previous == style) return;
  int index = -1;
  if (toolbar_->FindCommand(kCommandListSwitch + previous - 1, 1, &index) > 0 && index >= 0) {
    toolbar_->SendMessage(BFXTB_SETCOMMAND, static_cast<WPARAM>(index),
                          kCommandListSwitch + style - 1);
    const WORD bitmap = kListSwitchBitmaps[static_cast<size_t>(style - 1)];
    toolbar_->SetButtonBitmapIds(index, 1, &bitmap);
  }
}

void CBxFileBaseDialog::OnListSwitch() {
  for (UINT_PTR timer = kListSwitchTimer; timer < kListSwitchTimer + 4; ++timer) {
    ::KillTimer(m_hWnd, timer);
  }
  const int previous = switchStyle_;
  int next = previous % 4 + 1;
  if ((flags & FileDialogFlags::NoDocumentViews) && previous == 2) next = 1;
  ShowSwitchStyle(next);
  ::SetTimer(m_hWnd, kListSwitchTimer + previous - 1, kListSwitchDelay, nullptr);
}

void CBxFileBaseDialog::OnTimerFired(UINT_PTR timer) {
  ::KillTimer(m_hWnd, timer);
  if (timer == kMissingFolderTimer) {
    core::messages::ShowMessageBox(kMissingFolderMessage, nullptr, 1, 0, 0, nullptr);
    return;
  }
  if (timer == kFollowTreeTimer) {
    FollowDirectoryView();
    return;
  }
  if (timer == kInfoPaneTimer) {
    RefreshInfoPane(-1, -1);
    return;
  }
  if (timer >= kListSwitchTimer && timer < kListSwitchTimer + 4) {
    // 2005 style 2, 2006 style 3, 2007 style 4, 2008 style 1.
    int style = static_cast<int>(timer - kListSwitchTimer) + 2;
    if (style == 5) style = 1;
    if (style == 3 && (flags & FileDialogFlags::NoDocumentViews)) style = 1;
    SetViewStyle(style, true);
  }
}

BOOL CBxFileBaseDialog::OnCommand(UINT id) {
  if (id == kWholeFileSearchButton) {
    OnWholeFileSearch();
    return TRUE;
  }
  if (id >= kCommandListSwitch && id < kCommandListSwitch + 4) {
    OnListSwitch();
    return TRUE;
  }
  if (RunFolderListCommand(id)) return TRUE;
  if (RunPushButton(id)) return TRUE;
  if (id == kUpPushButton) {
    Commands().GoUpOneFolder();
    return TRUE;
  }
  if (id == kNewFolderPushButton) {
    if (browser_) {
      Commands().RunFileCommand(core::filedialog::kNewFolderCommand);
    } else {
      Commands().CreateNewFolder();
    }
    return TRUE;
  }
  if (id == kCommandStatusBar) {
    if (flags & FileDialogFlags::PlainLayout) ShowStatusBar(!StatusBarShown());
    return TRUE;
  }
  if (id == kCommandMenuBar) {
    ShowMenuBar(!MenuBarShown());
    return TRUE;
  }
  if (id == core::filedialog::CFileDialogDownload::kStopCommand) {
    // Without a download the catalog stops its own listing or search.
    if (!download_.StopAny() && browser_) browser_->StopWork();
    return TRUE;
  }
  if (id == core::filedialog::kFindToolCommand) {
    RunFindTool();
    return TRUE;
  }
  if (id == kCommandFolderTree) {
    const bool show = !treeShown_;
    if (browser_) browser_->SetViewType(show ? 32 : 16);
    ShowFolderTree(show && FindItem(TreePaneId()));
    return TRUE;
  }
  return FALSE;
}

namespace {

// The push buttons that carry a command of the toolbar or the menus.
struct PushButtonCommand {
  UINT button;
  UINT command;
};
constexpr PushButtonCommand kPushButtonCommands[] = {
    {2057, CBxFileBaseDialog::kCommandFolderTree},
    {2058, 60206},
    {2059, CBxFileBaseDialog::kCommandMenuBar},
    {2060, core::filedialog::CFileDialogDownload::kStopCommand},
    {2062, 60294},
};

}  // namespace

bool CBxFileBaseDialog::RunPushButton(UINT id) {
  if (id >= kViewModePushButton && id < kViewModePushButton + kViewModePushButtons) {
    SetViewStyle(static_cast<int>(id - kViewModePushButton) + 1, true);
    return true;
  }
  switch (id) {
    case kViewMenuPushButton:
      Commands().ShowButtonPopup(kViewMenu, id);
      return true;
    case kViewStylePushButton:
      Commands().ShowButtonPopup(kViewStyleMenu, id);
      return true;
    case kMenuKeyButtonId:
      Commands().ShowButtonPopup(kClipFolderMenu, id);
      return true;
    case kMyhomePushButton:
      Commands().GoToLocation(kLocationMyhome, true);
      return true;
    default:
      break;
  }
  for (const PushButtonCommand& entry : kPushButtonCommands) {
    if (entry.button != id) continue;
    ::SendMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(entry.command, 0), 0);
    return true;
  }
  return false;
}

bool CBxFileBaseDialog::RunFolderListCommand(UINT id) {
  if (id == kFolderListButton) {
    ShowFolderListMenu();
    return true;
  }
  if (id < core::kAddFolderToListCommand || id > core::kLastListedFolderCommand) return false;
  core::FolderListCommandTarget target;
  target.urlMode = (flags & FileDialogFlags::UrlMode) != 0;
  std::string folder;
  GetCurrentFolder(folder);
  target.currentFolder = win::AnsiToWideLenient(folder);
  target.parent = this;
  target.goToFolder = [this](const std::u16string& path) {
    GoToFolder(win::WideToAnsi(path).value_or(std::string()).c_str());
  };
  target.takeAddress = [this](const std::u16string& address) {
    SetFileNameText(win::WideToAnsi(address).value_or(std::string()).c_str());
    ::PostMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  };
  return core::HandleFolderListCommand(target, id);
}

void CBxFileBaseDialog::ShowFolderListMenu() {
  // The push button may be windowless: its item gives its place.
  CBxDlgItem* button = FindItem(kFolderListButton);
  if (!button) return;
  if (!Commands().TakePopupPress()) return;
  HMENU menu = ::CreatePopupMenu();
  if (!menu) return;
  core::FillFolderListMenu(menu, (flags & FileDialogFlags::UrlMode) != 0);
  // Not built yet: the rest of the button's menu (adding and editing the
  // list) waits for the file operations' menus.
  RECT r{};
  button->GetWindowRect(&r);
  POINT at{r.left, r.bottom};
  const bool open = OnBeforePopupMenu(core::filedialog::PopupMenuKind(kFolderListMenu), &at);
  const UINT chosen =
      open
          ? static_cast<UINT>(::TrackPopupMenu(menu, TPM_RETURNCMD, at.x, at.y, 0, m_hWnd, nullptr))
          : 0;
  ::DestroyMenu(menu);
  if (open) Commands().OnButtonPopupClosed();
  if (chosen) RunFolderListCommand(chosen);
}

HWND CBxFileBaseDialog::OpenStyleFlyout() {
  if (!styleFlyout_) {
    HWND window = toolbar_->CreateFlyout(kStyleFlyoutId);
    if (!window) return nullptr;
    styleFlyout_ = std::make_unique<CBxToolBarCtrl>();
    styleFlyout_->Attach(window);
    HMODULE module = core::FindResourceModule(MAKEINTRESOURCEA(kMenuBarMenu), MAKEINTRESOURCEA(4));
    styleFlyout_->SendMessage(BFXTB_CREATETOOLTIP, reinterpret_cast<WPARAM>(module), 0);
  } else {
    while (styleFlyout_->SendMessage(BFXTB_DELETEITEM, 0, 0)) {
    }
  }
  // The styles in a column; the document views are offered only when the
  // flags allow them, and each only while the browser's state does.
  const int styles = (flags & FileDialogFlags::NoDocumentViews) ? 2 : 4;
  const DWORD state = browser_ ? browser_->CommandState() : 0;
  for (int style = 1; style <= styles; ++style) {
    const bool refused = (style == 3 && (state & 0x10)) || (style == 4 && (state & 0x08));
    const int index = styleFlyout_->InsertButton(kCommandListSwitch + style - 1, 0, kTbbImage,
                                                 refused ? 0 : kTbstEnabled, 0, 0,
                                                 kStyleTips[static_cast<size_t>(style - 1)], -1);
    const WORD bitmap = kListSwitchBitmaps[static_cast<size_t>(style - 1)];
    styleFlyout_->SetButtonBitmapIds(index, 1, &bitmap);
  }
  ToolbarLayoutRequest request{static_cast<uint16_t>(kTblayVerticalLine | kTblayApply), 0, 0, 0};
  styleFlyout_->SendMessage(BFXTB_LAYOUT, 0, reinterpret_cast<LPARAM>(&request));
  ::SetWindowPos(styleFlyout_->m_hWnd, nullptr, 0, 0, request.width, request.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  return styleFlyout_->m_hWnd;
}

LRESULT CBxFileBaseDialog::OnToolbarNotify(NMHDR* header) {
  if (header->code == BFXTBN_OPENFLYOUT) {
    const auto* open = reinterpret_cast<const ToolbarFlyoutNotify*>(header);
    const uint32_t command = open->info.item.command;
    if (command < kCommandListSwitch || command >= kCommandListSwitch + 4) return 0;
    return reinterpret_cast<LRESULT>(OpenStyleFlyout());
  }
  if (header->code == BFXTBN_FLYOUTSELECTED) {
    const auto* chosen = reinterpret_cast<const ToolbarFlyoutResultNotify*>(header);
    const uint32_t command = chosen->selection.item.command;
    const int32_t selected = chosen->selected;
    if (selected >= 0 && command >= kCommandListSwitch && command < kCommandListSwitch + 4) {
      // The chosen style goes at once; a list switch under way is dropped.
      for (UINT_PTR timer = kListSwitchTimer; timer < kListSwitchTimer + 4; ++timer) {
        ::KillTimer(m_hWnd, timer);
      }
      const int style = static_cast<int>(command - kCommandListSwitch) + 1;
      ShowSwitchStyle(style);
      SetViewStyle(style, true);
    }
    // The list switch keeps its own button.
    return 2;
  }
  // The tip of a button is the string its entry names (its user value).
  if (header->code == BFXTBN_GETTIPTEXTW) {
    auto* record = reinterpret_cast<ToolbarTipTextNotifyW*>(header);
    CString text;
    if (!core::LoadResourceStringW(text, record->info.userValue)) return 0;
    tipText_ = static_cast<LPCWSTR>(text);
    NMTTDISPINFOW request;
    std::memcpy(&request, record->request, sizeof request);
    // The text stays the dialog's until the next tip: the request is a copy.
    request.lpszText = tipText_.data();
    std::memcpy(record->request, &request, sizeof request);
    return 0;
  }
  if (header->code == BFXTBN_GETTIPTEXTA) {
    auto* record = reinterpret_cast<ToolbarTipTextNotifyA*>(header);
    CString text;
    if (!core::LoadResourceStringW(text, record->info.userValue)) return 0;
    tipTextAnsi_ = win::WideToAnsi(static_cast<LPCWSTR>(text)).value_or(std::string());
    NMTTDISPINFOA request;
    std::memcpy(&request, record->request, sizeof request);
    request.lpszText = tipTextAnsi_.data();
    std::memcpy(record->request, &request, sizeof request);
    return 0;
  }
  return 0;
}

LRESULT CBxFileBaseDialog::OnNotify(NMHDR* header) {
  if (header->idFrom == kSplitterId) {
    auto* notify = reinterpret_cast<SplitterNotify*>(header);
    const auto [low, high] = SplitterLimits();
    if (header->code == kSplitterBandRequest && notify->rect) {
      RECT band{low, filePane_.top, high + kSplitterWidth, filePane_.bottom};
      ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&band), 2);
      *notify->rect = band;
    } else if (header->code == kSplitterEnd && notify->rect) {
      POINT at{notify->rect->left, notify->rect->top};
      ::ScreenToClient(m_hWnd, &at);
      splitterX_ = at.x;
      LayoutPanes();
    }
    return 0;
  }
  if (static_cast<int>(header->code) == CATN_VIEWMODE) {
    const auto* notify = reinterpret_cast<CatalogNotify*>(header);
    const int engineView = static_cast<int>(notify->values[2]);
    for (int style = 1; style <= 4; ++style) {
      if (EngineViewOfStyle(style) == engineView) SetViewStyle(style, false);
    }
    return 0;
  }
  return 0;
}
