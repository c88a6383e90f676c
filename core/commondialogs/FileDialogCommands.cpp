#include "FileDialogCommands.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <optional>

#include "../controls/CatalogBrowser.h"
#include "../controls/CatalogListView.h"
#include "../framework/BxDlgItem.h"
#include "../framework/Toolbar.h"
#include "FileBaseDialog.h"
#include "FileDialogInfoPanes.h"
#include "FileDialogSearch.h"
#include "FileDialogSearchRecord.h"
#include "FileViewerWindow.h"
#include "MessageBoxes.h"
#include "MyhomeChangeDialog.h"
#include "PathUtilities.h"
#include "bwvda/VdaFileUse.h"
#include "win/Clipboard.h"
#include "win/GlobalMemory.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Network.h"
#include "win/StatusBar.h"
#include "win/Text.h"
#include "win/Timer.h"

namespace core::filedialog {

namespace {

// The key commands the engine's state refuses with a beep.
constexpr std::array<UINT, 9> kRefusableKeyCommands{60191, 60192, 60193, 60194, 60195,
                                                    60196, 60198, 60212, 60240};
// The key commands that apply while neither the list, the tree nor the
// location list has the focus.
constexpr std::array<UINT, 6> kAnywhereKeyCommands{60198, 60202, 60203, 60206, 60208, 60240};

template <size_t N>
bool Holds(const std::array<UINT, N>& commands, UINT command) {
  return std::find(commands.begin(), commands.end(), command) != commands.end();
}

UINT PlainKeyCommand(UINT key, const FileDialogKeyContext& context) {
  switch (key) {
    case VK_BACK:
      return (context.flags & FileDialogFlags::NoParentFolder) ? 0 : 60212;
    case VK_DELETE:
      return 60195;
    case VK_F2:
      return 60196;
    case VK_F4:
      return context.locationList ? 60282 : 0;
    case VK_F5:
      return 60208;
    default:
      return 0;
  }
}

UINT ControlKeyCommand(UINT key, const FileDialogKeyContext& context) {
  const bool search = (context.flags & FileDialogFlags::SearchEnabled) != 0;
  switch (key) {
    case 'A':
      return (context.flags & FileDialogFlags::MultiSelect) ? 60197 : 0;
    case 'C':
      return 60193;
    case 'D':
      return 60203;
    case 'E':
      return search ? 60240 : 0;
    case 'F':
      return search ? 60206 : 0;
    case 'H':
      return 60209;
    case 'I':
      return context.desktopShell ? 0 : 60211;
    case 'L':
      return 60202;
    case 'Q':
      return 60198;
    case 'T':
      return context.desktopShell ? 60211 : 0;
    case 'U':
      return 60224;
    case 'V':
      return 60194;
    case 'W':
      return 60191;
    case 'X':
      return 60192;
    default:
      return 0;
  }
}

// A path as the name history compares it: backslashes, ASCII case folded.
// The trail byte of a double-byte character may fall in 'A'-'Z' or be '/',
// so a double-byte character is kept as it is.
std::string HistoryKey(std::string text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (::IsDBCSLeadByte(byte) && i + 1 < text.size()) {
      ++i;
      continue;
    }
    if (byte == '/') text[i] = '\\';
    text[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
  }
  return text;
}

// A movable block holding the bytes; null when it cannot be made or
// locked (a block that could not be filled is freed, never handed on).
HGLOBAL FilledBlock(const void* bytes, size_t size) {
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) return nullptr;
  void* target = ::GlobalLock(block);
  if (!target) {
    ::GlobalFree(block);
    return nullptr;
  }
  std::memcpy(target, bytes, size);
  ::GlobalUnlock(block);
  return block;
}

constexpr char16_t kSearchCaption[] = u"検索";
constexpr char16_t kOkCaption[] = u"OK";
// The button's help follows its caption.
constexpr DWORD kSearchHelpId = 3100010320;
constexpr DWORD kOkHelpId = 3110000001;

// The text of a control of the dialog in the system code page.
std::string DialogItemText(HWND dialog, UINT id) {
  HWND item = ::GetDlgItem(dialog, static_cast<int>(id));
  if (!item) return {};
  std::u16string text(static_cast<size_t>(std::max(::GetWindowTextLengthW(item), 0)) + 1, u'\0');
  ::GetWindowTextW(item, text.data(), static_cast<int>(text.size()));
  return win::WideToAnsiLenient(text.c_str());
}

}  // namespace

FileDialogKeyAction TranslateFileDialogKey(UINT key, UINT modifiers,
                                           const FileDialogKeyContext& context) {
  UINT command = 0;
  if (modifiers == 0) {
    command = PlainKeyCommand(key, context);
  } else if (modifiers == kKeyCtrl) {
    command = ControlKeyCommand(key, context);
  }
  if (!command) return {};
  // In the toolbar's menu mode only the two list styles run, once the
  // mode has ended; every other key command is dropped without a sound.
  if (context.toolbarMenuMode) {
    if (command == 60202 || command == 60203) return {command, false, true, false};
    return {0, false, false, true};
  }
  // The focused control decides; a command dropped here makes no sound.
  switch (context.focus) {
    case KeyFocus::kFileList:
      if (!context.onControl) return {};
      break;
    case KeyFocus::kFolderTree:
      if (!context.onControl || command == 60197) return {};
      break;
    case KeyFocus::kLocationList:
      if (command >= 60191 && command <= 60197) return {};
      break;
    case KeyFocus::kOther:
      if (!Holds(kAnywhereKeyCommands, command)) return {};
      break;
  }
  if (Holds(kRefusableKeyCommands, command) && (context.engineState & EngineStateBitOf(command))) {
    return {0, true};
  }
  return {command, false};
}

uint32_t CFileDialogCommands::EngineState() const {
  CCatalogBrowser* browser = dialog_.Browser();
  uint32_t state = browser ? browser->StatusFlags() : 0;
  // A running download, of the pane or of the viewer window, is something
  // to stop even while the engine idles.
  const CFileDialogDownload& download = dialog_.Download();
  if (download.Downloading() || (download.ViewerWindow() && download.ViewerWindow()->Busy())) {
    state &= ~EngineStateBits::kStop;
  }
  return state;
}

KeyFocus CFileDialogCommands::FocusKind(bool* onControl) const {
  const HWND focus = ::GetFocus();
  *onControl = true;
  const std::pair<UINT, KeyFocus> controls[] = {
      {CBxFileBaseDialog::kFileListId, KeyFocus::kFileList},
      {CBxFileBaseDialog::kFolderTreeId, KeyFocus::kFolderTree},
      {CBxFileBaseDialog::kLocationListId, KeyFocus::kLocationList},
  };
  for (const auto& [id, kind] : controls) {
    HWND control = ::GetDlgItem(dialog_.m_hWnd, static_cast<int>(id));
    if (!control || !focus) continue;
    if (focus == control) return kind;
    if (::IsChild(control, focus)) {
      *onControl = false;
      return kind;
    }
  }
  return KeyFocus::kOther;
}

namespace {

// Shift is held, Ctrl and Alt are not.
bool ShiftAlone() {
  return ::GetKeyState(VK_SHIFT) < 0 && ::GetKeyState(VK_CONTROL) >= 0 &&
         ::GetKeyState(VK_MENU) >= 0;
}

}  // namespace

void CFileDialogCommands::OnListSelectionChanged() {
  if (dialog_.ViewStyle() >= 3) {
    ::SetTimer(dialog_.m_hWnd, CBxFileBaseDialog::kInfoPaneTimer, CBxFileBaseDialog::kInfoPaneDelay,
               nullptr);
  }
}

void CFileDialogCommands::OnFileListKey(UINT key) {
  if (key != static_cast<UINT>(CViewerDocument::kPasswordKey) || !ShiftAlone()) return;
  viewerPane_.OnPasswordKey(CViewerDocument::kPasswordKey, CViewerDocument::kPasswordShift);
}

BOOL CFileDialogCommands::TranslateKey(const MSG& msg) {
  TrackFocus();
  const bool shift = ::GetKeyState(VK_SHIFT) < 0;
  const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
  const bool alt = ::GetKeyState(VK_MENU) < 0 || msg.message == WM_SYSKEYDOWN;
  // Alt+L opens the clip folders under their button while no menu bar is
  // shown.
  if (msg.message == WM_SYSKEYDOWN && msg.wParam == 'L' && !shift && !ctrl && dialog_.toolbar_ &&
      !dialog_.MenuBarShown()) {
    ShowButtonPopup(31756, 60276);
    return TRUE;
  }
  const bool menuMode = ToolbarMenuMode();
  if (menuMode && msg.message == WM_KEYDOWN) {
    // Esc leaves the menu mode; Enter must not reach the dialog's OK.
    if (msg.wParam == VK_ESCAPE || msg.wParam == VK_CANCEL) {
      dialog_.toolbar_->SendMessage(BFXTB_CANCELFLYOUT, 0, 0);
      return TRUE;
    }
    if (msg.wParam == VK_RETURN || msg.wParam == VK_EXECUTE) return TRUE;
  }
  if (msg.message != WM_KEYDOWN || !dialog_.Browser()) return FALSE;
  // Ctrl+S in the name field hands its text to the catalog's text request.
  if (msg.wParam == 'S' && ctrl && !shift && !alt) {
    const UINT nameId =
        (dialog_.flags & FileDialogFlags::FileNameEdit) ? 2008 : CBxFileBaseDialog::kNameFieldId;
    HWND field = ::GetDlgItem(dialog_.m_hWnd, static_cast<int>(nameId));
    const HWND focus = ::GetFocus();
    if (field && focus && (focus == field || ::IsChild(field, focus))) {
      dialog_.Browser()->RunText1(DialogItemText(dialog_.m_hWnd, nameId).c_str());
      return TRUE;
    }
  }
  FileDialogKeyContext context;
  context.focus = FocusKind(&context.onControl);
  context.flags = dialog_.flags;
  context.desktopShell = !CCatalogBrowser::IsOldWindowsNT();
  context.locationList =
      ::GetDlgItem(dialog_.m_hWnd, CBxFileBaseDialog::kLocationListId) != nullptr;
  context.engineState = EngineState();
  context.toolbarMenuMode = menuMode;
  const UINT modifiers = (shift ? kKeyShift : 0) | (ctrl ? kKeyCtrl : 0) | (alt ? kKeyAlt : 0);
  const FileDialogKeyAction action =
      TranslateFileDialogKey(static_cast<UINT>(msg.wParam), modifiers, context);
  if (action.beep) {
    ::MessageBeep(MB_ICONEXCLAMATION);
    return TRUE;
  }
  if (!action.command) return action.swallowed ? TRUE : FALSE;
  if (action.endMenuMode) dialog_.toolbar_->SendMessage(BFXTB_CANCELFLYOUT, 0, 0);
  ::SendMessageW(dialog_.m_hWnd, WM_COMMAND, MAKEWPARAM(action.command, 0), 0);
  return TRUE;
}

bool CFileDialogCommands::ToolbarMenuMode() const {
  return dialog_.toolbar_ && dialog_.toolbar_->m_hWnd &&
         dialog_.toolbar_->SendMessage(BFXTB_GETFLYOUT, 0, 0) != 0;
}

BOOL CFileDialogCommands::RunFileCommand(UINT id) {
  CCatalogBrowser* browser = dialog_.Browser();
  HWND list = ::GetDlgItem(dialog_.m_hWnd, CBxFileBaseDialog::kFileListId);
  switch (id) {
    case 60160:
    case 60195:
      DeleteSelection();
      return TRUE;
    case 60161:
    case 60196:
      if (browser) {
        browser->BeginRename();
      } else {
        RenameInFileView();
      }
      return TRUE;
    case 60162:
    case 60200: {
      ViewSelection();
      return TRUE;
    }
    case 60163:
      return TRUE;
    case 60164:
      ::SendMessageW(dialog_.m_hWnd, WM_COMMAND,
                     MAKEWPARAM(CBxFileBaseDialog::kCommandFolderTree, 0), 0);
      return TRUE;
    case 60165:
    case 60199:
      // The engine hands the item over with notification -9995; without
      // one the selected item's information is shown at once.
      if (browser) {
        deferred_ |= 0x1;
      } else if (std::string path; dialog_.GetSelectedItemPath(path) != -1) {
        ShowDocumentInformation(path);
      }
      return TRUE;
    case 60166:
    case 60242:
      // As with 60165, the engine hands the item over with notification
      // -9995 and the launch follows then; the dialog is busy until it
      // comes or the engine cancels the request.
      if (browser) {
        if (!(deferred_ & 0x2)) dialog_.BeginBusy();
        deferred_ |= 0x2;
      } else {
        LaunchSelection();
      }
      return TRUE;
    case 60189:
      // The catalog opens only what the focused file list selects.
      if (browser && list && ::GetFocus() == list) browser->OpenSelection();
      return TRUE;
    case 60191:
      if (!browser) {
        CreateNewFolder();
        return TRUE;
      }
      if (list) ::SetFocus(list);
      // The list takes the focus before the catalog's new folder shows in it.
      ::Sleep(500);
      browser->NewFolder();
      return TRUE;
    case 60192:
      if (browser) browser->CutItems();
      return TRUE;
    case 60193:
      if (browser) browser->CopyItems();
      return TRUE;
    case 60194:
      if (browser) browser->PasteIntoCurrentFolder();
      return TRUE;
    case 60241:
      if (browser) browser->PasteItems();
      return TRUE;
    case 60197:
      if (browser && list) {
        const auto rows = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < rows; ++row) {
          LVITEMW state{};
          state.state = LVIS_SELECTED;
          state.stateMask = LVIS_SELECTED;
          ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                         reinterpret_cast<LPARAM>(&state));
        }
      }
      return TRUE;
    case 60202:
    case 60203:
    case 60204:
    case 60205:
      dialog_.SetViewStyle(static_cast<int>(id - 60201), true);
      return TRUE;
    case 60208:
      if (browser) {
        std::string folder;
        dialog_.GetCurrentFolder(folder);
        if (!folder.empty()) browser->NavigatePath(folder.c_str());
      }
      return TRUE;
    case 60209:
      GoToLocation(kLocationMyhome, false);
      return TRUE;
    case 60210:
      GoToLocation(kLocationHistoryFiles, false);
      return TRUE;
    case 60211:
      GoToLocation(kLocationDesktop, false);
      return TRUE;
    case 60212:
      GoUpOneFolder();
      return TRUE;
    case 60213:
      RegisterPlace(false);
      return TRUE;
    case 60214:
      RegisterPlace(true);
      return TRUE;
    case 60224:
      GoToLocation(kLocationClipFolder, false);
      return TRUE;
    case 60235:
      if (list) {
        ::SetFocus(list);
        ::PostMessageW(list, WM_KEYDOWN, VK_RETURN, 0);
      }
      return TRUE;
    case 60276:
      ShowButtonPopup(31756, 60276);
      return TRUE;
    case 60282:
      if (HWND combo = ::GetDlgItem(dialog_.m_hWnd, CBxFileBaseDialog::kLocationListId)) {
        ::SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
      }
      return TRUE;
    case 60288:
    case 60289:
      CopyFileNamesToClipboard(id == 60289);
      return TRUE;
    case 60292:
      RunMyhomeChange();
      return TRUE;
    case 60290:
    case 60291:
      RunNetworkDialog(id == 60290);
      return TRUE;
    case 60293:
      if (browser && browser->KeepsFolderHistory() &&
          core::messages::ShowMessageBox(0x04010625, nullptr, 1, 0, 0, nullptr) == 5) {
        browser->ClearFolderHistory();
      }
      return TRUE;
    case 60294:
      if (browser && browser->GoToFloppyDrive() < 0) {
        core::messages::ShowMessageBox(0x04010635, nullptr, 1, 0, 0, nullptr);
      }
      return TRUE;
    default:
      break;
  }
  if (id >= 60225 && id <= 60233) {
    if (browser) browser->SortByColumn(static_cast<int>(id - 60225));
    return TRUE;
  }
  if (id >= 60215 && id <= 60223) {
    if (browser) browser->GoToClipFolder(static_cast<int>(id - 60215));
    return TRUE;
  }
  if (id == 60234 || id == 60239) {
    if (browser && id == 60234) browser->ReverseSortOrder();
    if (browser && id == 60239) browser->ToggleFoldersByName();
    return TRUE;
  }
  return FALSE;
}

void CFileDialogCommands::RunNetworkDialog(bool connect) {
  const DWORD result = connect ? ::WNetConnectionDialog(dialog_.m_hWnd, RESOURCETYPE_DISK)
                               : ::WNetDisconnectDialog(dialog_.m_hWnd, RESOURCETYPE_DISK);
  // A cancelled or failed dialog changed no drive.
  if (result == ERROR_CANCELLED || result == static_cast<DWORD>(-1)) return;
  RunFileCommand(60208);
}

void CFileDialogCommands::RunMyhomeChange() {
  CMyhomeChangeDialog change(dialog_.Browser(), &dialog_);
  if (change.DoModal() == IDOK) RunFileCommand(60208);
}

void CFileDialogCommands::AddFileNameHistory(const std::string& name) {
  HWND combo = ::GetDlgItem(dialog_.m_hWnd, CBxFileBaseDialog::kNameFieldId);
  if (!combo || name.empty()) return;
  const std::string key = HistoryKey(name);
  for (int index = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0)) - 1; index >= 0;
       --index) {
    if (HistoryKey(ComboEntryText(combo, index)) == key) {
      ::SendMessageW(combo, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
    }
  }
  const std::u16string wide = win::AnsiToWideLenient(name);
  ::SendMessageW(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  for (int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
       count > kNameHistoryLength; --count) {
    ::SendMessageW(combo, CB_DELETESTRING, static_cast<WPARAM>(count - 1), 0);
  }
  dialog_.SetFileNameText(name.c_str());
}

bool CFileDialogCommands::CopyFileNamesToClipboard(bool selectedOnly) {
  CCatalogBrowser* browser = dialog_.Browser();
  HWND list = ::GetDlgItem(dialog_.m_hWnd, CBxFileBaseDialog::kFileListId);
  if (!browser || !list) return false;
  // The columns in display order: every column in the details style, the
  // name alone otherwise.
  std::vector<int> kinds;
  if (dialog_.viewStyle_ == 2 && browser->ColumnCount() > 0) {
    const int columns = browser->ColumnCount();
    std::vector<int> order(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c) order[static_cast<size_t>(c)] = c;
    ::SendMessageW(list, LVM_GETCOLUMNORDERARRAY, static_cast<WPARAM>(columns),
                   reinterpret_cast<LPARAM>(order.data()));
    for (int column : order) kinds.push_back(browser->ColumnKind(column));
  } else {
    kinds.push_back(1);
  }
  std::u16string text;
  const auto rows = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < rows; ++row) {
    if (selectedOnly &&
        !(::SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) &
          LVIS_SELECTED)) {
      continue;
    }
    const VdaCatalogItem* item = browser->Item(row);
    if (!item || IsSpecialKind(static_cast<int>(item->kind & 0xF))) continue;
    for (size_t k = 0; k < kinds.size(); ++k) {
      if (k > 0) text += u'\t';
      const int kind = kinds[k];
      if (kind >= 0 && kind < kCatalogColumnKinds && item->columns[kind]) {
        text += item->columns[kind];
      }
    }
    text += u"\r\n";
  }
  if (text.empty()) return false;
  // CF_TEXT as the names' readers expect it; a name the code page cannot
  // hold also goes whole as CF_UNICODETEXT, so that no text is lost.
  const std::optional<std::string> exact = win::WideToAnsi(text);
  const std::string ansi = exact ? *exact : win::WideToAnsiLenient(text);
  HGLOBAL block = FilledBlock(ansi.c_str(), ansi.size() + 1);
  if (!block) return false;
  HGLOBAL wide = exact ? nullptr : FilledBlock(text.c_str(), (text.size() + 1) * sizeof(char16_t));
  if (!exact && !wide) {
    ::GlobalFree(block);
    return false;
  }
  if (!::OpenClipboard(dialog_.m_hWnd)) {
    ::GlobalFree(block);
    if (wide) ::GlobalFree(wide);
    return false;
  }
  ::EmptyClipboard();
  bool placed = ::SetClipboardData(CF_TEXT, block) != nullptr;
  if (!placed) ::GlobalFree(block);
  if (wide) {
    const bool placedWide = placed && ::SetClipboardData(CF_UNICODETEXT, wide) != nullptr;
    if (!placedWide) ::GlobalFree(wide);
    placed = placedWide;
  }
  ::CloseClipboard();
  return placed;
}

bool CFileDialogCommands::OkFromFolderTree() {
  if (!(dialog_.flags & FileDialogFlags::PlainLayout)) return false;
  TrackFocus();
  return focusId_ == CBxFileBaseDialog::kFolderTreeId;
}

bool CFileDialogCommands::ConfirmOk() {
  if (!(dialog_.flags & FileDialogFlags::PlainLayout) || dialog_.kind != 2) return true;
  HWND field = ::GetDlgItem(dialog_.m_hWnd, CBxFileBaseDialog::kNameFieldId);
  if (!field || (dialog_.flags & FileDialogFlags::SearchEnabled)) return true;
  if (::GetWindowTextLengthW(field) > 0) return true;
  // A focused folder takes the place of a name (OK opens it).
  CCatalogBrowser* browser = dialog_.Browser();
  HWND list = ::GetDlgItem(dialog_.m_hWnd, CBxFileBaseDialog::kFileListId);
  if (browser && list) {
    const auto row = static_cast<int>(
        ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    if (browser->Item(row) && !ItemIsFileLike(row)) return true;
  }
  core::messages::ShowMessageBox(0x040102C9, nullptr, 1, 0, 0, nullptr);
  ::SendMessageW(field, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  ::SetFocus(field);
  return false;
}

void CFileDialogCommands::ShowFolderInTitle() {
  if (!dialog_.m_hWnd) return;
  if (!title_) {
    const int length = ::GetWindowTextLengthW(dialog_.m_hWnd);
    std::u16string title(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
    ::GetWindowTextW(dialog_.m_hWnd, title.data(), static_cast<int>(title.size()));
    title.resize(std::char_traits<char16_t>::length(title.c_str()));
    title_ = title;
  }
  std::string folder;
  dialog_.GetCurrentFolder(folder);
  if (folder.empty()) return;
  // The folder's own name; a root ("C:\\") is its own name.
  std::string name = folder;
  if (name.size() > 3) core::paths::RemoveTrailingSeparator(name);
  const std::string last = core::paths::GetNamePart(name);
  if (!last.empty()) name = last;
  const std::u16string title = *title_ + u" - " + win::AnsiToWideLenient(name);
  ::SetWindowTextW(dialog_.m_hWnd, title.c_str());
}

void CFileDialogCommands::OnOkAccepted() {
  const UINT nameId =
      (dialog_.flags & FileDialogFlags::FileNameEdit) ? 2008 : CBxFileBaseDialog::kNameFieldId;
  const std::string name = DialogItemText(dialog_.m_hWnd, nameId);
  if (!name.empty()) AddFileNameHistory(name);
  // OK builds its search condition record, which takes the search text
  // into the search history; the record itself is not needed here.
  if (dialog_.flags & FileDialogFlags::PlainLayout) BuildSearchRecord(dialog_, true);
  searchState_ = 0;
  UpdateOkCaption();
}

void CFileDialogCommands::RunOkRequest() {
  okRecord_ = BuildSearchRecord(dialog_, true);
  if (!okRecord_) return;
  // OK that chooses takes the list's selection along; OK that searches,
  // or a list with nothing selected, asks with no items: a search by the
  // record.
  if (CCatalogBrowser* browser = dialog_.Browser()) browser->RequestWithRecord(!OkSearches());
  // The catalog has taken the request with its own reference.
  okRecord_.reset();
  dialog_.fileName.clear();
  searchState_ = 0;
  UpdateOkCaption();
  if (dialog_.kind == 1) {
    if (HWND list = ::GetDlgItem(dialog_.m_hWnd, CBxFileBaseDialog::kFileListId)) ::SetFocus(list);
  }
}

void CFileDialogCommands::StartSearchAfter(UINT id, UINT code) {
  if (!dialog_.m_hWnd || !dialog_.FindItem(kSearchClearButtonId)) return;
  const bool clear = (id == 60240 && code == 0) ||
                     (id == kSearchClearButtonId && (code == 0 || code == BN_CLICKED));
  const bool dateMode = id == kDateModeListId && code == CBN_SELCHANGE;
  const bool dateEdit =
      id >= kFromYearId && id <= kToDayId && code == EN_CHANGE && !dialog_.fillingDates_;
  if (!clear && !dateMode && !dateEdit) return;
  // The dialog clears or fills the fields on the same command, after
  // this: the listing that asks for the record comes once they hold it.
  ::PostMessageW(dialog_.m_hWnd, WM_COMMAND, MAKEWPARAM(60208, 0), 0);
}

std::optional<std::u16string> CFileDialogCommands::SearchName(bool forOk) {
  const bool searchEnabled = (dialog_.flags & FileDialogFlags::SearchEnabled) != 0;
  const UINT nameId =
      (dialog_.flags & FileDialogFlags::FileNameEdit) ? 2008 : CBxFileBaseDialog::kNameFieldId;
  if (!::GetDlgItem(dialog_.m_hWnd, static_cast<int>(nameId)) || !(searchEnabled || forOk)) {
    return std::nullopt;
  }
  std::string name = DialogItemText(dialog_.m_hWnd, nameId);
  // OK that chooses the list's items takes no name with them.
  if (!OkSearches()) name.clear();
  const bool pathLike = !name.empty() && core::paths::IsPathLikeKind(name, false);
  if (pathLike) dialog_.findTool_.Drop();
  // A listing searches only by a pattern the user typed. The field keeps
  // its text: a listing is no reason to lose what the user wrote there.
  if (!forOk && searchEnabled && (pathLike || !(searchState_ & kSearchNameTyped))) name.clear();
  if (!name.empty() && (searchState_ & kSearchNameTyped)) AddFileNameHistory(name);
  return win::AnsiToWideLenient(name);
}

void CFileDialogCommands::OnFieldCommand(UINT id, UINT code) {
  const bool edited = code == CBN_EDITCHANGE || code == EN_CHANGE;
  StartSearchAfter(id, code);
  if (id == CBxFileBaseDialog::kNameFieldId || id == 2008) {
    if (!edited) return;
    searchState_ |= kSearchNameTyped;
  } else if (id == CBxFileBaseDialog::kKindListId || id == CBxFileBaseDialog::kEditableKindListId ||
             (id >= kFirstSearchFieldId && id <= kSubfolderCheckId)) {
    if (!edited && code != CBN_SELCHANGE && code != BN_CLICKED) return;
    // The dialog filling the date fields (at start, for a date mode) is
    // no edit of the user's.
    if (dialog_.fillingDates_) return;
    searchState_ |= kSearchFieldEdited;
  } else {
    return;
  }
  UpdateOkCaption();
}

void CFileDialogCommands::OnNameFieldWritten() {
  if (!(searchState_ & kSearchNameTyped)) return;
  searchState_ &= ~kSearchNameTyped;
  UpdateOkCaption();
}

void CFileDialogCommands::TrackFocus() {
  if (!dialog_.m_hWnd) return;
  // The dialog's item with the focus: a windowless item, or the control
  // whose window (or a child of it, such as a combo box's edit) has it.
  CBxDlgItem* item = BxFocusItem();
  if (item && item->Dialog() != &dialog_) item = nullptr;
  const HWND focus = ::GetFocus();
  UINT id = 0;
  if (item) {
    id = item->GetDlgCtrlID();
  } else {
    HWND control = focus;
    while (control && ::GetParent(control) != dialog_.m_hWnd) control = ::GetParent(control);
    if (!control) return;
    id = static_cast<UINT>(::GetDlgCtrlID(control));
  }
  if (id == shownFocusId_) return;
  shownFocusId_ = id;
  if (id != IDOK) focusId_ = id;
  UpdateOkCaption();
}

OkCaptionContext CFileDialogCommands::CaptionContext() const {
  OkCaptionContext context;
  context.kind = dialog_.kind;
  context.searchState = searchState_;
  context.focusOnOk = shownFocusId_ == IDOK;
  context.focusId = focusId_;
  context.hasEngine = dialog_.Browser() != nullptr;
  if (HWND list = ::GetDlgItem(dialog_.m_hWnd, CBxFileBaseDialog::kFileListId)) {
    const auto row = static_cast<int>(
        ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    context.listItemFocused = row >= 0;
    context.focusedItemIsFile = row >= 0 && ItemIsFileLike(row);
  }
  const UINT nameId =
      (dialog_.flags & FileDialogFlags::FileNameEdit) ? 2008 : CBxFileBaseDialog::kNameFieldId;
  context.nameFieldHoldsStartName =
      !dialog_.fileName.empty() && DialogItemText(dialog_.m_hWnd, nameId) == dialog_.fileName;
  return context;
}

void CFileDialogCommands::UpdateOkCaption() {
  if (!(dialog_.flags & FileDialogFlags::SearchEnabled) || !dialog_.m_hWnd) return;
  CBxDlgItem* ok = dialog_.FindItem(IDOK);
  if (!ok) return;
  const bool search = OkSearches();
  const char16_t* caption = search ? kSearchCaption : kOkCaption;
  if (ok->GetWindowText() != caption) ok->SetWindowText(caption);
  ok->SetContextHelpId(search ? kSearchHelpId : kOkHelpId);
}

void CFileDialogCommands::UpdateToolbarStates() {
  const uint32_t state = EngineState();
  const uint32_t changed = state ^ lastEngineState_;
  lastEngineState_ = state;
  dialog_.UpdateSearchFieldStates(state, changed);
  if (!dialog_.toolbar_) return;
  const std::pair<uint32_t, UINT> buttons[] = {
      {EngineStateBits::kParentFolder, 60212},
      {EngineStateBits::kStop, 60198},
      {EngineStateBits::kFolderTree, 60201},
      {EngineStateBits::kNewFolder, 60191},
  };
  for (const auto& [bit, command] : buttons) {
    if (changed & bit) {
      dialog_.toolbar_->SendMessage(BFXTB_ENABLECOMMAND, command, (state & bit) ? FALSE : TRUE);
    }
  }
}

BOOL CFileDialogCommands::OnEngineNotify(CatalogNotify& notify, LRESULT* result) {
  *result = 0;
  switch (static_cast<int>(notify.hdr.code)) {
    case CATN_BUSY:
      dialog_.SetBusyBits(CBxFileBaseDialog::kBusyEngine, 0);
      return TRUE;
    case CATN_IDLE:
      dialog_.SetBusyBits(0, CBxFileBaseDialog::kBusyEngine);
      return TRUE;
    case CATN_PROGRESS:
      ShowFolderInTitle();
      return TRUE;
    case CATN_PROGRESSDONE: {
      // A search ended: the find utility's result survives the end of the
      // listing that showed it, and goes with the next one. The plain
      // layout's folder change has nothing more to follow.
      core::filedialog::FindToolResult& found = dialog_.findTool_;
      if (found.newResult) {
        found.newResult = false;
      } else if (found.held) {
        found.Drop();
      }
      return TRUE;
    }
    case CATN_STATUSTEXT: {
      const auto* text = reinterpret_cast<const char*>(notify.values[3]);
      if (!text || !dialog_.statusBar_) return TRUE;
      const LONG_PTR part = notify.values[2] == 1 || notify.values[2] == 2 ? notify.values[2] : 0;
      const std::u16string wide = win::AnsiToWideLenient(text);
      ::SendMessageW(dialog_.statusBar_, SB_SETTEXTW, static_cast<WPARAM>(part),
                     reinterpret_cast<LPARAM>(wide.c_str()));
      return TRUE;
    }
    case CATN_LISTRESULT:
      if (deferred_ & 0x2) {
        deferred_ &= ~0x2u;
        dialog_.EndBusy();
        LaunchSelection();
      } else if (deferred_ & 0x1) {
        deferred_ &= ~0x1u;
        const auto* handles = reinterpret_cast<const VdaHandle*>(notify.values[0]);
        std::u16string path;
        if (handles && notify.values[1] > 0 && VdaFileUsePath(handles[0], &path) >= 0) {
          ShowDocumentInformation(win::WideToAnsiLenient(path));
        }
      } else {
        dialog_.RefreshInfoPane(-1, -1);
      }
      return TRUE;
    case CATN_LISTMENU: {
      CCatalogBrowser* browser = dialog_.Browser();
      HWND list = ::GetDlgItem(dialog_.m_hWnd, CBxFileBaseDialog::kFileListId);
      UINT menu = 31753;
      if (browser && list) {
        const auto row = static_cast<int>(
            ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
        if (browser->Item(row)) menu = ItemIsFileLike(row) ? 31751 : 31752;
      }
      ShowContextMenu(menu, static_cast<int>(notify.values[0]), static_cast<int>(notify.values[1]));
      return TRUE;
    }
    case CATN_TREEMENU:
      ShowContextMenu(31754, static_cast<int>(notify.values[0]),
                      static_cast<int>(notify.values[1]));
      return TRUE;
    case CATN_MESSAGE: {
      // A name was chosen, with its kind 1-15.
      const auto* name = reinterpret_cast<const char16_t*>(notify.values[3]);
      const LONG_PTR kind = notify.values[2];
      if (!name || kind < 1 || kind > 15) return TRUE;
      const std::string text = win::WideToAnsi(name).value_or(std::string());
      dialog_.SetFileNameText(text.c_str());
      HWND field = ::GetDlgItem(dialog_.m_hWnd, CBxFileBaseDialog::kNameFieldId);
      if (kind == 1) {
        if (HWND focus = ::GetFocus()) ::PostMessageW(focus, WM_KEYDOWN, VK_END, 0);
      } else if (dialog_.kind == 3 && field) {
        ::SendMessageW(field, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
        ::PostMessageW(field, WM_KEYDOWN, VK_RETURN, 0);
      } else if (kind != 2 && field) {
        ::SendMessageW(field, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
      }
      return TRUE;
    }
    case CATN_BEFOREOPEN:
      // Opening the selection takes the record of OK while OK asks. Any
      // other request (a listing, opening the selection by its command)
      // gets a record of its own, which stays until the next one: the
      // catalog borrows it.
      if (notify.values[1] == 0 && okRecord_) {
        notify.values[0] = reinterpret_cast<LONG_PTR>(HandSearchRecord(*okRecord_));
        return TRUE;
      }
      engineRecord_ = BuildSearchRecord(dialog_, false);
      notify.values[0] =
          engineRecord_ ? reinterpret_cast<LONG_PTR>(HandSearchRecord(*engineRecord_)) : 0;
      return TRUE;
    case CATN_QUERY:
      notify.values[0] = notify.values[1] >= 0 && notify.values[1] <= 8 ? 1 : 0;
      *result = notify.values[0];
      return TRUE;
    case CATN_ENDCAPTURE:
      if (deferred_ & 0x2) dialog_.EndBusy();
      deferred_ = 0;
      return TRUE;
    case CATN_FLAGS:
      UpdateToolbarStates();
      return TRUE;
    case CATN_CHAR:
      // The "!" of Shift+1 belongs to the viewer pane's password while it
      // waits for one: the list does not look for an item by it.
      *result = notify.values[0] == u'!' && ShiftAlone() && viewerPane_.WaitsForPassword();
      return TRUE;
    case CATN_FAILURE: {
      const auto* path = reinterpret_cast<const char16_t*>(notify.values[2]);
      ReportEngineError(static_cast<uint32_t>(notify.values[0]), static_cast<int>(notify.values[1]),
                        path ? win::WideToAnsiLenient(path) : std::string());
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace core::filedialog
