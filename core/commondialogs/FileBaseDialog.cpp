/*
 * Joins the file list, folder tree, name field, kind list, toolbar and preview of a file dialog
 * through one shared state. Control events come in through the event map and window messages
 * through WindowProc; both hand the work to handlers here or to the commands object. A dialog
 * shows its files through browser_ or through fileView_, so code that reads the folder or the
 * selection first tests which one is there. LoadLayoutState reads the saved values that
 * StartLocation later chooses from, and the end of the window writes the new ones before its parts
 * are released.
 */
#include "FileBaseDialog.h"

#include <algorithm>
#include <cctype>

#include "../controls/BuiltInCtrl.h"
#include "../controls/CatalogBrowser.h"
#include "../controls/CatalogLocationCombo.h"
#include "../controls/CatalogTreeView.h"
#include "../controls/ControlNumbers.h"
#include "../controls/SplitterBar.h"
#include "../framework/FileDialogControls.h"
#include "../framework/Toolbar.h"
#include "FileAccess.h"
#include "FileDialogCommands.h"
#include "PathUtilities.h"
#include "bwvda/VdaFileUse.h"
#include "win/ListControls.h"
#include "win/SystemInfo.h"
#include "win/Text.h"
#include "zidu/Frame.h"

IMPLEMENT_DYNAMIC(CBxFileBaseDialog, CBxDialog)

// The entries pass the events' arguments on as the handlers take them.
// clang-format off
BEGIN_EVENTSINK_MAP(CBxFileBaseDialog, CBxDialog)
{CBxFileBaseDialog::kFileViewId, CBxFileBaseDialog::kFileViewUpdateEvent,
 [](CCmdTarget* target, DISPPARAMS*) -> BOOL {
   static_cast<CBxFileBaseDialog*>(target)->OnFileViewUpdate();
   return TRUE;
 }},
{CBxFileBaseDialog::kFileViewId, CBxFileBaseDialog::kFileViewContextMenuEvent,
 [](CCmdTarget* target, DISPPARAMS* params) -> BOOL {
   static_cast<CBxFileBaseDialog*>(target)->OnFileViewContextMenu(BxEventArgument(params, 0),
                                                                  BxEventArgument(params, 1));
   return TRUE;
 }},
{CBxFileBaseDialog::kFileViewId, CBxFileBaseDialog::kFileViewSelectionEvent,
 [](CCmdTarget* target, DISPPARAMS*) -> BOOL {
   static_cast<CBxFileBaseDialog*>(target)->OnFileViewSelectionChange();
   return TRUE;
 }},
{CBxFileBaseDialog::kFileViewId, CBxFileBaseDialog::kFileViewSelectionDoneEvent,
 [](CCmdTarget* target, DISPPARAMS*) -> BOOL {
   static_cast<CBxFileBaseDialog*>(target)->OnFileViewSelectionDone();
   return TRUE;
 }},
{CBxFileBaseDialog::kFileViewId, CBxFileBaseDialog::kFileViewOpenEvent,
 [](CCmdTarget* target, DISPPARAMS*) -> BOOL {
   static_cast<CBxFileBaseDialog*>(target)->OnFileViewOpen();
   return TRUE;
 }},
{CBxFileBaseDialog::kDirectoryViewId, CBxFileBaseDialog::kDirectoryViewChangeEvent,
 [](CCmdTarget* target, DISPPARAMS*) -> BOOL {
   static_cast<CBxFileBaseDialog*>(target)->OnDirectoryViewChange();
   return TRUE;
 }},
{CBxFileBaseDialog::kPathViewId, CBxFileBaseDialog::kPathViewChangeEvent,
 [](CCmdTarget* target, DISPPARAMS*) -> BOOL {
   static_cast<CBxFileBaseDialog*>(target)->OnPathViewChange();
   return TRUE;
 }},
{CBxFileBaseDialog::kFileViewId, CBxFileBaseDialog::kFileViewQueryEvent,
 [](CCmdTarget* target, DISPPARAMS* params) -> BOOL {
   return static_cast<CBxFileBaseDialog*>(target)->Commands().OnFileViewQuery(params);
 }},
{CBxFileBaseDialog::kFileViewId, CBxFileBaseDialog::kFileViewOperationEvent,
 [](CCmdTarget* target, DISPPARAMS* params) -> BOOL {
   return static_cast<CBxFileBaseDialog*>(target)->Commands().OnFileViewOperation(params);
 }},
{CBxFileBaseDialog::kFileViewId, CBxFileBaseDialog::kOutsideKeyDownEvent,
 [](CCmdTarget* target, DISPPARAMS* params) -> BOOL {
   // The three views share one key handler, so each entry names the view that the key came from.
   return static_cast<CBxFileBaseDialog*>(target)->Commands().OnOutsideViewKey(
       CBxFileBaseDialog::kFileViewId, params);
 }},
{CBxFileBaseDialog::kPathViewId, CBxFileBaseDialog::kOutsideKeyDownEvent,
 [](CCmdTarget* target, DISPPARAMS* params) -> BOOL {
   return static_cast<CBxFileBaseDialog*>(target)->Commands().OnOutsideViewKey(
       CBxFileBaseDialog::kPathViewId, params);
 }},
{CBxFileBaseDialog::kDirectoryViewId, CBxFileBaseDialog::kOutsideKeyDownEvent,
 [](CCmdTarget* target, DISPPARAMS* params) -> BOOL {
   return static_cast<CBxFileBaseDialog*>(target)->Commands().OnOutsideViewKey(
       CBxFileBaseDialog::kDirectoryViewId, params);
 }},
{core::filedialog::CViewerPane::kViewerId, CxbwViewerCtrl::kKeyDownEvent,
 [](CCmdTarget* target, DISPPARAMS* params) -> BOOL {
   short key = 0, shift = 0;
   // Arguments that cannot be read leave the event unhandled.
   if (!CViewerDocument::KeyDownArguments(params, &key, &shift)) return FALSE;
   static_cast<CBxFileBaseDialog*>(target)->Commands().ViewerPane().OnPasswordKey(key, shift);
   return TRUE;
 }},
{core::filedialog::CFileDialogDownload::kPaneViewerId, CxbwViewerCtrl::kLoadingEvent,
 [](CCmdTarget* target, DISPPARAMS* params) -> BOOL {
   static_cast<CBxFileBaseDialog*>(target)->Download().OnProgress(
       core::filedialog::DownloadViewer::kPane, BxEventArgument(params, 0),
       BxEventArgument(params, 2));
   return TRUE;
 }},
END_EVENTSINK_MAP()

CBxFileBaseDialog::CBxFileBaseDialog(UINT templateId, CWnd* parent)
    : CBxDialog(templateId, parent) {}
// clang-format on

CBxFileBaseDialog::~CBxFileBaseDialog() = default;

void CBxFileBaseDialog::OnFileViewUpdate() { UpdateFromFileView(); }

void CBxFileBaseDialog::OnFileViewContextMenu(LONG x, LONG y) { ShowContextMenu(x, y); }

// SetTimer with an id already running starts the wait again, so the info pane is left alone until
// the selection has rested for kInfoPaneDelay. The name field follows at once for single
// selection; with MultiSelect it waits for OnFileViewSelectionDone, so that selecting many files
// updates it once.
void CBxFileBaseDialog::OnFileViewSelectionChange() {
  ::SetTimer(m_hWnd, kInfoPaneTimer, kInfoPaneDelay, nullptr);
  if (!(flags & FileDialogFlags::MultiSelect)) OnFileSelectionChanged();
}

void CBxFileBaseDialog::OnFileViewSelectionDone() {
  if (flags & FileDialogFlags::MultiSelect) OnFileSelectionChanged();
}

void CBxFileBaseDialog::OnFileViewOpen() {
  if (kind != 2) {
    // The name field is brought up to date first, since OK works after it. OK is then posted, not
    // sent, so the dialog does not close while the control is still inside its own event.
    OnFileSelectionChanged();
    ::PostMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return;
  }
  // A name to save under is only proposed: the user may still change it.
  std::string path;
  // -1 is the answer when there is no item to take a name from.
  if (GetSelectedItemPath(path) == -1) return;
  // Passed as kind 1, because NameFollowsSelection does nothing for kind 2.
  NameFollowsSelection(1);
  if (CBxDlgItem* name = FindItem(NameFieldId())) name->SetFocus();
}

// Falls back to the usual field when the flag asks for the edit but the template has none.
UINT CBxFileBaseDialog::NameFieldId() const {
  return (flags & FileDialogFlags::FileNameEdit) && FindItem(kNameEditId) ? kNameEditId
                                                                          : kNameFieldId;
}

// Each change starts the delay again, so a quick run through the tree leads to one wait after the
// last folder and not to work for each folder passed.
void CBxFileBaseDialog::OnDirectoryViewChange() {
  ::SetTimer(m_hWnd, kFollowTreeTimer, kFollowTreeDelay, nullptr);
}

void CBxFileBaseDialog::RunWholeFileSearch(WholeFileSearchRequest*) {}

void CBxFileBaseDialog::OnWholeFileSearch() {
  auto request = std::make_unique<WholeFileSearchRequest>();
  request->window = m_hWnd;
  std::string folder;
  GetCurrentFolder(folder);
  request->folder = win::AnsiToWideLenient(folder);
  request->filter = win::AnsiToWideLenient(filter_);
  // The dialog keeps the request, because RunWholeFileSearch gets a bare pointer to it. The next
  // search replaces the member and so ends the previous request.
  wholeFileSearch_ = std::move(request);
  RunWholeFileSearch(wholeFileSearch_.get());
}

core::FileDialogLayoutOptions CBxFileBaseDialog::LayoutOptions() const {
  core::FileDialogLayoutOptions options;
  options.flags = flags;
  options.recordId = recordId;
  options.recordId2 = recordId2;
  options.record2Items = record2Items;
  options.recordPath = win::AnsiToWideLenient(recordPath);
  options.defaultPanes = defaultPanes;
  return options;
}

void CBxFileBaseDialog::LoadLayoutState(bool load, int part) {
  if (flags & FileDialogFlags::NoSavedLayout) return;
  if (load) {
    // Read once: a second load would put the stored values back over what the dialog has changed
    // since.
    if (layout_.IsLoaded()) return;
    layout_.Load(LayoutOptions());
    const core::FileDialogStateRecord& state = layout_.State();
    savedFolder_ = win::WideToAnsi(state.currentFolder).value_or(std::string());
    savedNameHistory_.clear();
    for (const std::u16string& name : state.nameHistory) {
      // A name that has no form in the code page is left out of the history, not kept damaged.
      if (auto converted = win::WideToAnsi(name)) savedNameHistory_.push_back(*converted);
    }
    savedKindText_ = win::WideToAnsi(state.fileKindText).value_or(std::string());
    savedEngineState_ = state.engineState;
    // Only a stored record says whether the tree was shown; without one the
    // kind and the default panes decide at start-up.
    savedTreeShown_ =
        (layout_.ItemsRead() & core::kStateItemFolderTree) ? (state.folderTreeShown ? 1 : 0) : -1;
    savedViewStyle_ = state.viewStyle;
    savedMenuBar_ = state.menuBarShown ? 1 : 0;
    savedStatusBar_ = state.statusBarShown ? 1 : 0;
    savedSearchShown_ = state.searchFieldsShown ? 1 : 0;
    searchHistory_.clear();
    for (const std::u16string& text : state.searchHistory) {
      if (auto converted = win::WideToAnsi(text)) searchHistory_.push_back(*converted);
    }
    // Negative stored sizes become 0.
    savedSize_ = {std::max<int32_t>(state.windowWidth, 0),
                  std::max<int32_t>(state.windowHeight, 0)};
    return;
  }
  // Writing reads the window's place and its controls, so it needs the window to exist still.
  if (!m_hWnd) return;
  // When writing, part is kLayoutPartCancelled after a dialog that did not
  // end with OK: the folder and catalog state read at the start are kept.
  const bool ok = part != kLayoutPartCancelled;
  core::FileDialogClosingState closing;
  // Starts from the state that was read, so whatever is not set below is written back as it was.
  closing.current = layout_.State();
  std::string folder;
  GetCurrentFolder(folder);
  closing.current.currentFolder = win::AnsiToWideLenient(folder);
  // Without a browser the engine state read at the start is kept.
  if (browser_) closing.current.engineState = browser_->StateBlock();
  closing.current.folderTreeShown = treeShown_ ? 1 : 0;
  closing.current.nameHistory.clear();
  for (const std::string& name : NameHistory()) {
    closing.current.nameHistory.push_back(win::AnsiToWideLenient(name));
  }
  closing.current.fileKindText = win::AnsiToWideLenient(KindText());
  if (ok && !fileName.empty()) {
    closing.current.lastFileName = win::AnsiToWideLenient(fileName);
  }
  closing.current.viewStyle = static_cast<int16_t>(viewStyle_);
  closing.current.menuBarShown = MenuBarShown();
  closing.current.statusBarShown = StatusBarShown();
  closing.current.searchFieldsShown = searchShown_;
  closing.current.searchHistory.clear();
  for (const std::string& text : searchHistory_) {
    closing.current.searchHistory.push_back(win::AnsiToWideLenient(text));
  }
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  // The stored height leaves out what a shown menu bar adds.
  const int menuHeight = MenuBarShown() ? ::GetSystemMetrics(SM_CYMENU) : 0;
  closing.current.windowLeft = window.left;
  closing.current.windowTop = window.top;
  closing.current.windowWidth = window.right - window.left;
  // With a menu bar of 20 pixels, a window 600 high is stored as 580; storing 600 would let the
  // dialog grow by a menu's height each time it is opened.
  closing.current.windowHeight = window.bottom - window.top - menuHeight;
  closing.lastListStyle = static_cast<int16_t>(lastListStyle_);
  // Goes straight into layout_ and not into closing, so it has to be set before Save.
  if (splitter_) layout_.Filer().splitterPosition = splitterX_;
  TakeFileViewColumns();
  closing.endedWithOk = ok;
  layout_.Save(LayoutOptions(), closing);
}

// Made at the first call, so messages that arrive early find it as well.
core::filedialog::CFileDialogCommands& CBxFileBaseDialog::Commands() {
  if (!commands_) commands_ = std::make_unique<core::filedialog::CFileDialogCommands>(*this);
  return *commands_;
}

BOOL CBxFileBaseDialog::PreTranslateHook(MSG* msg) { return Commands().TranslateKey(*msg); }

void CBxFileBaseDialog::SelectNameField() {
  const UINT id = NameFieldId();
  CBxDlgItem* field = FindItem(id);
  if (!field) return;
  field->SetFocus();
  // The two kinds of field take different messages for selecting the whole text: the combo box
  // packs start and end into one parameter, with 0xFFFF as the end, while the edit takes 0 and -1.
  if (id == kNameFieldId)
    field->SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
  else
    field->SendMessage(EM_SETSEL, 0, -1);
}

bool CBxFileBaseDialog::OkStopsAtFolderTree() {
  if (!Commands().OkFromFolderTree()) return false;
  if (kind == 11) SelectNameField();
  return true;
}

// OK has two gates: one that may end it in the folder tree, and ConfirmOk, which may refuse the
// choice. Only after both is the dialog marked as ended with OK, and that mark must be set before
// the window goes, because WM_DESTROY reads it to decide which layout values are stored.
void CBxFileBaseDialog::OnOK() {
  if (OkStopsAtFolderTree()) return;
  if (!Commands().ConfirmOk()) return;
  Commands().OnOkAccepted();
  endedWithOk_ = true;
  CBxDialog::OnOK();
}

// Builds on 0x4008: kinds 2 and 3 add 0x10 and kind 11 adds 0x20, then each option sets its own
// bit. Kind 11 in URL mode with the location list gives 0x4028 | 0x4 | 0x1000 = 0x502C.
uint32_t CBxFileBaseDialog::EngineFlags(bool withLocationList) const {
  uint32_t engine = 0x4008;
  if (kind == 2 || kind == 3) engine = 0x4018;
  if (kind == 11) engine = 0x4028;
  if (flags & FileDialogFlags::UrlMode) engine |= 0x4;
  if (withLocationList) engine |= 0x1000;
  if (flags & FileDialogFlags::NoParentFolder) engine |= 0x8000;
  if (flags & FileDialogFlags::FolderHistory) engine |= 0x2000;
  // An initial folder takes precedence, so the bit is set only when there is none.
  if (initialFolder.empty() && defaultLocation == kLocationMyhome) engine |= 0x2;
  return engine;
}

// Chooses the starting place in a fixed order: initial path, initial location, folder of the saved
// engine state, saved folder, initial folder, default location, desktop. The first path that is
// set decides: when it is no folder, fallBack answers and the later entries are not gone through.
// The engine state is the exception, as an unusable folder there is passed over silently.
FileDialogStart CBxFileBaseDialog::StartLocation() const {
  const bool url = (flags & FileDialogFlags::UrlMode) != 0;
  auto onDisk = [url](const std::string& path) { return url || core::files::FolderExists(path); };
  // The plain layout's browser judges a path itself (it also knows places
  // that are no folder on the disk): a path or address counts until it
  // refused it.
  const bool browserJudges = browser_ && (flags & FileDialogFlags::PlainLayout);
  // With the browser as judge a path passes unless it is listed in refusedStartPaths_, so calling
  // again after a refusal moves on to the fallback.
  auto isFolder = [&](const std::string& path) {
    if (!browserJudges) return onDisk(path);
    return std::find(refusedStartPaths_.begin(), refusedStartPaths_.end(), path) ==
           refusedStartPaths_.end();
  };
  // Where a path that is no folder falls back to.
  auto fallBack = [&](bool triedInitialFolder) {
    // With an initial path "D:\Gone" that is missing and an initial folder "C:\Data" that exists,
    // the start is "C:\Data" with pathMissing set, so the caller can tell that the wish was not
    // met.
    FileDialogStart start;
    start.pathMissing = true;
    // The initial folder is not tried again when it is itself the path that just failed.
    if (!triedInitialFolder && !initialFolder.empty() && isFolder(initialFolder)) {
      start.source = FileDialogStart::kInitialFolder;
      start.path = initialFolder;
    } else if (defaultLocation != 0) {
      start.source = FileDialogStart::kDefaultLocation;
      start.location = defaultLocation;
    } else {
      start.location = kLocationDesktop;
    }
    return start;
  };
  auto takePath = [&](FileDialogStart::Source source, const std::string& path) {
    if (!isFolder(path)) return fallBack(source == FileDialogStart::kInitialFolder);
    FileDialogStart start;
    start.source = source;
    start.path = path;
    return start;
  };
  if (!initialPath.empty()) return takePath(FileDialogStart::kInitialPath, initialPath);
  if (initialLocation != 0) {
    FileDialogStart start;
    start.source = FileDialogStart::kInitialLocation;
    start.location = initialLocation;
    return start;
  }
  std::u16string engineFolder;
  if (browser_ && !engineStateRefused_ &&
      CCatalogBrowser::StateBlockFolder(savedEngineState_, &engineFolder)) {
    const std::string folder = win::WideToAnsi(engineFolder).value_or(std::string());
    // Tested on the disk even where the browser judges the other paths; only URL mode lets it
    // through untested.
    if (!folder.empty() && onDisk(folder)) {
      FileDialogStart start;
      start.source = FileDialogStart::kEngineState;
      start.path = folder;
      return start;
    }
  }
  if (!savedFolder_.empty()) return takePath(FileDialogStart::kSavedFolder, savedFolder_);
  if (!initialFolder.empty()) return takePath(FileDialogStart::kInitialFolder, initialFolder);
  FileDialogStart start;
  if (defaultLocation != 0) {
    start.source = FileDialogStart::kDefaultLocation;
    start.location = defaultLocation;
  } else {
    start.location = kLocationDesktop;
  }
  return start;
}

// Asks the browser first, then the file view, and uses currentFolder_ when neither gives an answer
// or the folder has no form in the code page.
void CBxFileBaseDialog::GetCurrentFolder(std::string& out) const {
  std::u16string folder;
  if (browser_ && browser_->CurrentFolder(&folder)) {
    out = win::WideToAnsi(folder).value_or(currentFolder_);
    return;
  }
  if (fileView_) {
    CString shown;
    GuardedControlCall([&] { shown = fileView_->GetText9(); });
    // An empty text means that the view gave no folder, so the remembered one is used.
    if (!shown.IsEmpty()) {
      out = win::WideToAnsi(static_cast<LPCWSTR>(shown)).value_or(currentFolder_);
      return;
    }
  }
  out = currentFolder_;
}

namespace {

// The push buttons that stand in for the toolbar, and the toolbar's
// commands they carry.
struct ButtonCommand {
  uint32_t button;
  UINT command;
};
// Read in both directions: ArrangeToolbarButtons shows or hides a button by its command, and
// ToolbarButtonHelpId finds a command's help through the button's id. A new button needs its pair
// here for both.
constexpr ButtonCommand kButtonCommands[] = {
    {2020, 60212}, {2055, 60209}, {2062, 60294}, {2061, 60276}, {2022, 60191},
    {2056, 60278}, {2057, 60201}, {2058, 60206}, {2059, 60277}, {2060, 60198},
};

}  // namespace

void CBxFileBaseDialog::ArrangeToolbarButtons() {
  uint32_t toolbarBits = 0;
  for (const ButtonCommand& entry : kButtonCommands) toolbarBits |= ToolbarButtonBit(entry.command);
  // A mask that names none of these commands leaves the buttons as the template has them; without
  // this test such a mask would hide them all.
  if (toolbarMask == kNoToolbarMask || !(toolbarMask & toolbarBits)) return;
  for (const ButtonCommand& entry : kButtonCommands) {
    if (CBxDlgItem* button = FindItem(entry.button)) {
      button->ShowWindow((toolbarMask & ToolbarButtonBit(entry.command)) ? SW_SHOW : SW_HIDE);
    }
  }
}

// Pairs add up over several calls. Before the window exists they are only collected; afterwards
// the whole list is applied again at once.
void CBxFileBaseDialog::SetHelpIds(const HelpIdPair* pairs, int count) {
  if (!pairs || count <= 0) return;
  helpIds_.insert(helpIds_.end(), pairs, pairs + count);
  if (m_hWnd) ApplyHelpIds();
}

void CBxFileBaseDialog::ApplyHelpIds() {
  for (const HelpIdPair& pair : helpIds_) {
    // A control id of -1 is passed in its 16-bit form, 0xFFFF.
    SetItemHelpId(pair.control == 0xFFFFFFFFu ? 0xFFFF : pair.control, pair.help);
  }
  if (toolbar_) SetItemHelpId(kToolbarId, kToolbarHelpId);
}

DWORD CBxFileBaseDialog::ToolbarButtonHelpId(UINT command) const {
  // The list switch carries the command of the style it shows.
  if (command > kCommandListSwitch && command < kCommandListSwitch + 4)
    command = kCommandListSwitch;
  DWORD help = 0;
  for (const HelpIdPair& pair : helpIds_) {
    for (const ButtonCommand& entry : kButtonCommands) {
      // The search does not stop at a match, so the pair added last for a control wins.
      if (entry.button == pair.control && entry.command == command) help = pair.help;
    }
  }
  return help;
}

// The toolbar's buttons are not windows of their own, so the help request names only the toolbar.
// The button is found by comparing the mouse position, in the toolbar's coordinates, with each
// item's rectangle. TRUE means handled, even when the button has no help id.
BOOL CBxFileBaseDialog::OnToolbarHelp(const HELPINFO& info) {
  if (!toolbar_ || info.iContextType != HELPINFO_WINDOW ||
      reinterpret_cast<HWND>(info.hItemHandle) != toolbar_->m_hWnd) {
    return FALSE;
  }
  POINT at = info.MousePos;
  ::ScreenToClient(toolbar_->m_hWnd, &at);
  const auto count = static_cast<int>(toolbar_->SendMessage(BFXTB_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    RECT r{};
    toolbar_->SendMessage(BFXTB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    if (!::PtInRect(&r, at)) continue;
    ToolbarButtonInfo button{};
    if (!toolbar_->SendMessage(BFXTB_GETBUTTONINFO, static_cast<WPARAM>(i),
                               reinterpret_cast<LPARAM>(&button))) {
      break;
    }
    const uint32_t command = button.item.command;  // the record is packed
    if (const DWORD help = ToolbarButtonHelpId(command)) WinHelp(help, HELP_CONTEXTPOPUP);
    return TRUE;
  }
  // Between the buttons the toolbar has no help of its own.
  return TRUE;
}

void CBxFileBaseDialog::SetFileNameText(const char* text) {
  // Kept even without a window, in which case nothing else happens.
  fileNameText_ = text ? text : "";
  if (m_hWnd) {
    ::SetDlgItemTextW(m_hWnd, kNameFieldId, win::AnsiToWideLenient(fileNameText_).c_str());
    Commands().OnNameFieldWritten();
  }
}

// The default accepts whatever was chosen; OnChosenItems explains the answers an override can
// give.
int CBxFileBaseDialog::AcceptChosenItems(const VdaHandle*, int) { return 1; }

// Answer 2 cancels the dialog, 1 closes it as OK, and any other leaves it open.
void CBxFileBaseDialog::OnChosenItems(const CatalogNotify& notify) {
  const auto* items = reinterpret_cast<const VdaHandle*>(notify.values[0]);
  // Without an array the count is taken as 0, whatever the notification says.
  const int count = items ? static_cast<int>(notify.values[1]) : 0;
  const int answer = AcceptChosenItems(items, count);
  if (answer == 2) {
    OnCancel();
    return;
  }
  if (answer != 1) return;
  std::u16string path;
  // Only a single choice goes into the name history; a choice of several adds nothing.
  if (count == 1 && VdaFileUsePath(items[0], &path) >= 0) {
    Commands().AddFileNameHistory(win::WideToAnsiLenient(path));
  }
  // Set by hand because the next line calls the base class directly and passes over this class's
  // OnOK, whose ConfirmOk step would judge the name field and not these items.
  endedWithOk_ = true;
  CBxDialog::OnOK();
}

void CBxFileBaseDialog::OnFileSelectionChanged() { NameFollowsSelection(kind); }

// Writes the selection into the name field, in the way asKind asks for: 11 takes the current
// folder, 1 and 3 take file names, and any other kind leaves the field untouched. When kind 1 or 3
// finds no selected file, the text stays empty and the field is emptied.
void CBxFileBaseDialog::NameFollowsSelection(uint16_t asKind) {
  if (!m_hWnd || (!browser_ && !fileView_)) return;
  std::string text;
  if (asKind == 11) {
    GetCurrentFolder(text);
    if (flags & FileDialogFlags::UrlMode) {
      if (core::paths::GetPathKind(text) != core::paths::kAddressPathKind) return;
      // Removing the separator first makes sure that the address ends in exactly one '/'.
      core::paths::RemoveTrailingSeparator(text);
      text += '/';
    }
  } else if ((asKind == 1 || asKind == 3) && !browser_ && (flags & FileDialogFlags::MultiSelect)) {
    // The file view's selected names, quoted as the name field takes several.
    CString names;
    GuardedControlCall([&] { names = fileView_->GetText23(); });
    text = win::WideToAnsi(static_cast<LPCWSTR>(names)).value_or(std::string());
  } else if ((asKind == 1 || asKind == 3) && !browser_) {
    // The file view's focused item, when it is a selected file.
    std::string path;
    // Only the answer 1 gives a name; for other items the text stays empty.
    if (GetSelectedItemPath(path) == 1) text = core::paths::GetNamePart(path);
  } else if (asKind == 1 || asKind == 3) {
    core::filedialog::CFileDialogCommands& commands = Commands();
    std::vector<int> rows;
    if (flags & FileDialogFlags::MultiSelect) {
      rows = commands.SelectedRows();
    } else {
      // The focused item, selected.
      HWND list = ::GetDlgItem(m_hWnd, kFileListId);
      const auto focused = static_cast<int>(
          ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
      const std::vector<int> selected = commands.SelectedRows();
      // A list item can have the focus without being selected, as after the selection was cleared,
      // and then gives no name.
      if (std::find(selected.begin(), selected.end(), focused) != selected.end())
        rows.push_back(focused);
    }
    std::vector<std::string> names;
    for (int row : rows) {
      // Rows that are not like files, such as folders, put no name into the field.
      if (commands.ItemIsFileLike(row))
        names.push_back(core::paths::GetNamePart(commands.ItemPath(row)));
    }
    // One name is written plainly; several are quoted and parted by blanks, as in "a.txt" "b.txt",
    // so that names containing blanks can be told apart.
    if (names.size() == 1) {
      text = names.front();
    } else {
      for (const std::string& name : names) text += (text.empty() ? "\"" : " \"") + name + '"';
    }
  } else {
    return;
  }
  ::SetDlgItemTextW(m_hWnd, static_cast<int>(NameFieldId()), win::AnsiToWideLenient(text).c_str());
}

namespace {

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The cast matters for bytes from 0x80 up, which a signed char makes negative and
           // tolower does not accept.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

// Completes what the user typed into a pattern, makes it the filter and moves the kind list to
// match. An empty text becomes "*.*", ".txt" becomes "*.txt", and a text without wildcards gets
// "*.*" added, so "C:\Data\" becomes "C:\Data\*.*".
void CBxFileBaseDialog::SetFilter(const char* text) {
  std::string typed = text ? text : "";
  if (typed.empty())
    typed = "*.*";
  else {
    // The name part: after the folder of a text that reads as a path.
    const size_t nameAt = core::paths::IsPathLikeKind(typed, false)
                              ? typed.size() - core::paths::GetNamePart(typed).size()
                              : 0;
    std::string name = typed.substr(nameAt);
    bool starPut = false;
    // A lone "." and names beginning with ".." are left as they are, since those are folder names
    // and not extensions.
    if (name.size() > 1 && name[0] == '.' && name[1] != '.') {
      name.insert(0, "*");
      starPut = true;
    }
    typed = typed.substr(0, nameAt) + name;
    // Only the added star is shown in the name field; the other changes to the text stay internal.
    if (starPut) SetFileNameText(typed.c_str());
    if (name.find_first_of("*?") != std::string::npos) {
      core::paths::ReplaceAll(name, ";*.", ";.");
      typed = typed.substr(0, nameAt) + name;
    } else if (!starPut) {
      typed += "*.*";
    }
  }
  if (flags & FileDialogFlags::UrlMode) {
    // The folder shown now, which the browser keeps while the user browses.
    std::string folder;
    GetCurrentFolder(folder);
    // In URL mode a filter is taken only while the folder shown is an address.
    if (core::paths::GetPathKind(folder) != core::paths::kAddressPathKind) return;
  }
  // The same filter in other letter case is no change, and neither the list nor the kind selection
  // is touched.
  if (EqualIgnoringCase(typed, filter_)) return;
  SetFilterPattern(typed);
  // The kind list follows: its entry of the same pattern.
  HWND list = KindList();
  if (!list) return;
  const int count = static_cast<int>(::SendMessageW(list, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // The first entry with an equal pattern is selected; when none matches, the kind list keeps
    // its selection.
    if (EqualIgnoringCase(KindPattern(KindListText(list, i)), typed)) {
      ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
      return;
    }
  }
}

void CBxFileBaseDialog::SetFilterPattern(const std::string& pattern) {
  if (EqualIgnoringCase(pattern, filter_)) return;
  // Remembered without a browser too, because the whole file search reads it.
  filter_ = pattern;
  if (!browser_) return;
  std::vector<std::u16string> patterns;
  size_t from = 0;
  // "*.bxw;*.txt" has 11 characters: the first round takes 0 to 5, the second starts at 6 and ends
  // at 11, and from = 12 ends the loop. Empty parts, as in ";;", are skipped.
  while (from <= pattern.size()) {
    size_t end = pattern.find(';', from);
    if (end == std::string::npos) end = pattern.size();
    if (end > from) patterns.push_back(win::AnsiToWideLenient(pattern.substr(from, end - from)));
    from = end + 1;
  }
  // Before the window has gone anywhere the start's navigation carries
  // the patterns; later the current folder is listed again.
  if (startDone_) {
    browser_->SetPatternList(patterns);
  } else {
    browser_->KeepPatternList(patterns);
  }
}

std::string CBxFileBaseDialog::KindPattern(const std::string& kindName) {
  // The last bracket is used, so "Text (old) (*.txt)" still gives "*.txt". A name without a
  // bracket gives an empty pattern.
  const size_t open = kindName.rfind('(');
  if (open == std::string::npos) return std::string();
  std::string pattern = kindName.substr(open + 1);
  if (!pattern.empty() && pattern.back() == ')') pattern.pop_back();
  return pattern;
}

void CBxFileBaseDialog::BeginBusy() {
  // Calls may nest: the browser stays busy until each BeginBusy has had its EndBusy.
  ++busyCount_;
  if (browser_) browser_->SetBusy(TRUE);
}

void CBxFileBaseDialog::EndBusy() {
  // An EndBusy too many is ignored; counting below zero would upset the calls that follow.
  if (busyCount_ == 0) return;
  if (--busyCount_ == 0 && browser_) browser_->SetBusy(FALSE);
}

void CBxFileBaseDialog::SetBusyBits(DWORD set, DWORD clear) {
  const DWORD before = busyBits_;
  // clear is applied last, so a bit given in both ends up cleared. With 0x1 set, a call with set
  // 0x2 and clear 0x1 leaves 0x2.
  busyBits_ = (busyBits_ | set) & ~clear;
  if (!m_hWnd) return;
  POINT at{};
  ::GetCursorPos(&at);
  HWND under = ::WindowFromPoint(at);
  const bool over = under && (under == m_hWnd || ::IsChild(m_hWnd, under));
  // The arrow is changed at once only when the pointer is over this dialog, so other windows keep
  // theirs. When the last bit goes, the pointer is set to the place where it already is, which
  // makes Windows ask for the cursor again and so ends the working arrow without a mouse movement.
  if (busyBits_ && over) {
    ::SetCursor(::LoadCursorW(nullptr, IDC_APPSTARTING));
  } else if (before && !busyBits_) {
    ::SetCursorPos(at.x, at.y);
  }
}

void CBxFileBaseDialog::SendDefaultCommandIfAllowed() {
  // Bit 0 of the browser's command state allows the default command; without a browser nothing is
  // sent.
  if (!browser_ || !(browser_->CommandState() & 0x1)) return;
  ::SendMessageW(m_hWnd, WM_COMMAND, MAKEWPARAM(DefaultId(), BN_CLICKED), 0);
}

void CBxFileBaseDialog::EndPendingPreview() {
  if (!download_.Downloading()) return;
  // Stopped before the default command is sent, because WindowProc holds OK and Cancel back while
  // a download runs.
  download_.StopDownload();
  SendDefaultCommandIfAllowed();
}

void CBxFileBaseDialog::RefreshPreviewPane() {
  CBxFilePreviewState& preview = download_.State();
  if (!preview.pane.showing) return;
  ::SetTimer(m_hWnd, kPreviewGuardTimer, kPreviewGuardMilliseconds, nullptr);
  // Taken back before the window is painted, so a request made during the painting is not wiped
  // out.
  preview.pane.refreshWanted = FALSE;
  if (preview.pane.window) {
    ::InvalidateRect(preview.pane.window, nullptr, TRUE);
    ::UpdateWindow(preview.pane.window);
  }
  SendDefaultCommandIfAllowed();
  // Cleared directly, without the cursor handling of SetBusyBits.
  busyBits_ &= ~kBusyPreviewWindow;
}

// A case that returns has dealt with the message for good; one that breaks lets the base class see
// it too. Painting and sizing call the base class first and add their own work afterwards.
LRESULT CBxFileBaseDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      // The guard is one-shot: a preview that never reported its end stops
      // counting as busy once it ran out.
      if (wParam == kPreviewGuardTimer) {
        ::KillTimer(m_hWnd, kPreviewGuardTimer);
        download_.OnWatchTimer();
        return 0;
      }
      if (wParam == core::filedialog::CPopupReopenGuard::kTimer) {
        ::KillTimer(m_hWnd, wParam);
        Commands().OnPopupGuardTimer();
        return 0;
      }
      if (wParam >= kFirstTimer && wParam <= kLastTimer) {
        OnTimerFired(wParam);
        return 0;
      }
      break;
    case WM_COMMAND:
      // Sees every command first, including an OK or Cancel that is held back further down.
      Commands().OnFieldCommand(LOWORD(wParam), HIWORD(wParam));
      if (HIWORD(wParam) == CBN_DROPDOWN && lParam) {
        SizeDropList(reinterpret_cast<HWND>(lParam));
        break;
      }
      if (HIWORD(wParam) == CBN_SELCHANGE && lParam &&
          reinterpret_cast<HWND>(lParam) == KindList()) {
        OnKindChosen();
        break;
      }
      // OK and Cancel wait for a running download to end.
      if ((LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) &&
          (HIWORD(wParam) == 0 || HIWORD(wParam) == BN_CLICKED) &&
          download_.DeferCommand(LOWORD(wParam))) {
        return 0;
      }
      if (OnSearchFieldCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam))) {
        return 0;
      }
      if (HIWORD(wParam) == 0 || HIWORD(wParam) == BN_CLICKED) {
        // OnCommand is asked first and can take a command over; only what it declines is tried as
        // a file command, and the rest goes to the base class.
        if (OnCommand(LOWORD(wParam))) return 0;
        if (LOWORD(wParam) >= core::filedialog::kFirstFileCommand &&
            LOWORD(wParam) <= core::filedialog::kLastFileCommand &&
            Commands().RunFileCommand(LOWORD(wParam))) {
          return 0;
        }
      }
      break;
    case WM_NOTIFY:
      if (lParam) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // Notification codes are negative numbers kept in an unsigned field; the range test
        // further down needs them signed.
        const int code = static_cast<int>(header->code);
        if (toolbar_ && (header->hwndFrom == toolbar_->m_hWnd ||
                         (styleFlyout_ && header->hwndFrom == styleFlyout_->m_hWnd))) {
          return OnToolbarNotify(header);
        }
        if (header->idFrom == kSplitterId || code == CATN_VIEWMODE) {
          return OnNotify(header);
        }
        // The user's choice in the list, which has the focus: the browser's
        // own selection (a listing, a found name) leaves the field alone.
        if (header->idFrom == kFileListId && header->code == LVN_ITEMCHANGED && startDone_ &&
            ::GetFocus() == header->hwndFrom) {
          const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
          // The exclusive or keeps only bits that changed: from selected (2) to selected and
          // focused (3) gives 1, so the name follows. Changes of other state bits are ignored.
          if ((change->uChanged & LVIF_STATE) &&
              ((change->uNewState ^ change->uOldState) & (LVIS_SELECTED | LVIS_FOCUSED))) {
            OnFileSelectionChanged();
            Commands().OnListSelectionChanged();
          }
        }
        if (header->idFrom == kFileListId && header->code == LVN_KEYDOWN) {
          // Only looked at here: the key goes on to the base class as well.
          Commands().OnFileListKey(reinterpret_cast<const NMLVKEYDOWN*>(header)->wVKey);
        }
        if (header->idFrom == kFileListId && code == CATN_RESULT) {
          // Handled before the range test below, so a choice made in the browser does not reach
          // OnEngineNotify.
          OnChosenItems(*reinterpret_cast<CatalogNotify*>(header));
          return 0;
        }
        if ((header->idFrom == kFileListId || header->idFrom == kFolderTreeId) &&
            code >= CATN_BUSY && code <= CATN_FAILURE) {
          LRESULT result = 0;
          // Only a notification that the commands took has a result worth returning; otherwise the
          // base class answers.
          if (Commands().OnEngineNotify(*reinterpret_cast<CatalogNotify*>(header), &result)) {
            return result;
          }
        }
      }
      break;
    case WM_PAINT: {
      // The base class paints first; a line drawn before it could be painted over.
      const LRESULT result = CBxDialog::WindowProc(message, wParam, lParam);
      PaintMenuBarLine();
      return result;
    }
    case WM_SETCURSOR:
      // While busy the working arrow stays over the whole dialog.
      if (busyBits_) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_APPSTARTING));
        return TRUE;
      }
      break;
    case WM_HELP:
      // An open menu keeps the help request from bringing up help for the dialog.
      if (Commands().MenuOpen()) return TRUE;
      if (lParam && OnToolbarHelp(*reinterpret_cast<const HELPINFO*>(lParam))) return TRUE;
      break;
    case WM_COMMANDHELP:
      if (Commands().MenuOpen()) return TRUE;
      break;
    case WM_CANCELMODE:
      // A download of the viewer ends with the mode.
      download_.StopAny();
      break;
    case WM_INITMENUPOPUP:
      Commands().OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
      return 0;
    case WM_MENUSELECT:
      Commands().OnMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
      return 0;
    case WM_GETMINMAXINFO:
      // The arranged window is the least size: below it the splitter's band
      // inverts and the file list would get a negative width.
      if (lParam && initialWindowSize_.cx > 0 && !menuBarSizing_) {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        // The larger value is kept, so a minimum already in the structure is never lowered.
        info->ptMinTrackSize.x = std::max<LONG>(info->ptMinTrackSize.x, initialWindowSize_.cx);
        info->ptMinTrackSize.y = std::max<LONG>(info->ptMinTrackSize.y, initialWindowSize_.cy);
        return 0;
      }
      break;
    case WM_SIZE: {
      const LRESULT result = CBxDialog::WindowProc(message, wParam, lParam);
      // A minimised window reports a size of 0 by 0, which is nothing to arrange the controls to.
      if (wParam != 1)  // not minimised
        OnSize(LOWORD(lParam), HIWORD(lParam));
      return result;
    }
    case WM_COPYDATA:
      if (findTool_.Receive(reinterpret_cast<const COPYDATASTRUCT*>(lParam))) {
        if (!browser_) {
          // Without the catalog's view there is nothing to show the found
          // files in: the result is not kept.
          findTool_.Drop();
        } else if (findTool_.held) {
          // The catalog lists the found files in place of the folder.
          std::vector<std::u16string> found;
          for (const std::string& path : findTool_.paths)
            found.push_back(win::AnsiToWideLenient(path));
          browser_->ShowPaths(found);
        }
        // The file view of the outside-view layout takes the focus where
        // there is one, the file list otherwise.
        HWND target = ::GetDlgItem(m_hWnd, kFileViewId);
        if (!target) target = ::GetDlgItem(m_hWnd, kFileListId);
        if (target) ::SetFocus(target);
        return 0;
      }
      break;
    case WM_DESTROY:
      // The order matters. The download and the timers end first, so that neither calls into a
      // dialog being taken down. The layout is saved next, while the child windows still exist and
      // browser_ and splitter_ can be read, and only then are the parts released.
      download_.StopAny();
      for (UINT_PTR timer = kFirstTimer; timer <= kLastTimer; ++timer) ::KillTimer(m_hWnd, timer);
      LoadLayoutState(false, endedWithOk_ ? kLayoutPartOk : kLayoutPartCancelled);
      ReleaseWindowParts();
      break;
    default:
      break;
  }
  return CBxDialog::WindowProc(message, wParam, lParam);
}
