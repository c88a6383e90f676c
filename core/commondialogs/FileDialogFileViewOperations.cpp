// The operations of the outside-view layout: deleting the file view's
// selected items, new folders, going up, the file view's question before it
// acts on an item and its reports of operations, and the keys the file
// view, the location list and the folder tree report.
#include "../controls/ControlNumbers.h"
#include "../framework/FileDialogControls.h"
#include "FileAccess.h"
#include "FileBaseDialog.h"
#include "FileDialogCommands.h"
#include "GuardedControlCall.h"
#include "MessageBoxes.h"
#include "NewFolderDialog.h"
#include "PathUtilities.h"
#include "ViewerDocument.h"
#include "win/Input.h"
#include "win/Text.h"

namespace core::filedialog {

namespace {

// The type the file view gives a folder item, and an address item.
constexpr short kFolderItemType = 2;
constexpr short kAddressItemType = 3;
// The type the file view's folder object makes a new item of.
constexpr short kNewFolderType = 2;
// The operations the file view reports (event 5).
constexpr short kDeleteOperation = 1;
constexpr short kNewFolderOperation = 2;
constexpr short kRenameOperation = 3;
// The answer that confirms a question.
constexpr int kConfirmed = 5;

// Messages of the outside-view layout's operations.
constexpr uint32_t kAskDeleteSeveral = 0x040102D2;
constexpr uint32_t kAskDeleteFile = 0x040102D3;
constexpr uint32_t kAskDeleteFolder = 0x040102D4;
constexpr uint32_t kAskDeleteAddress = 0x04010372;
constexpr uint32_t kAddressNotDeleted = 0x04010373;
constexpr uint32_t kItemNotFound = 0x040102F1;
constexpr uint32_t kFolderNotMade = 0x040102F4;
constexpr uint32_t kItemNotRenamed = 0x040102F5;
constexpr uint32_t kNoFolderForNewFolder = 0x040102CA;
constexpr uint32_t kNotAnAddress = 0x04010368;

// Text that WideToAnsi gives no value for becomes empty, and ReadFileView leaves such an item out
// of its names.
std::string FileViewText(const CString& text) {
  return win::WideToAnsi(static_cast<LPCWSTR>(text)).value_or(std::string());
}

std::string ShortenedPlace(const std::string& text) {
  std::string out;
  core::paths::ShortenForDisplay(&out, text, 3, 200, false);
  return out;
}

int Tell(uint32_t id) { return core::messages::ShowMessageBox(id, nullptr, 1, 0, 0, nullptr); }

int TellWithPlace(uint32_t id, const std::string& place) {
  // Held in a local because the insert keeps only a pointer, which must stay valid until the
  // message box has closed.
  const std::string shortened = ShortenedPlace(place);
  const core::messages::MessageInsert inserts[] = {{"PLACE01", shortened.c_str()}};
  return core::messages::ShowMessageBox(id, inserts, 1, 0, 0, nullptr);
}

// An argument of an event (arguments counted in the caller's order).
const VARIANT* FileViewEventArgument(const DISPPARAMS* params, UINT index) {
  // A missing parameter block or an index past the end gives null, which the readers below turn
  // into 0 or empty text.
  if (!params || index >= params->cArgs) return nullptr;
  // Automation passes arguments last first: of five, index 0 is rgvarg[4] and index 4 is
  // rgvarg[0].
  return &params->rgvarg[params->cArgs - 1 - index];
}

// A short passed by reference is read through its pointer here; other types go through
// BxEventArgument and are cut to 16 bits. A missing argument or a null pointer reads as 0, which
// OnFileViewOperation does not count as a failure.
short ShortEventArgument(const DISPPARAMS* params, UINT index) {
  const VARIANT* value = FileViewEventArgument(params, index);
  if (!value) return 0;
  if (value->vt == (VT_I2 | VT_BYREF)) return value->piVal ? *value->piVal : 0;
  return static_cast<short>(BxEventArgument(params, index));
}

// Gives empty text unless the argument is a BSTR that is not null, so callers need no check of
// their own.
std::string TextEventArgument(const DISPPARAMS* params, UINT index) {
  const VARIANT* value = FileViewEventArgument(params, index);
  if (!value || value->vt != VT_BSTR || !value->bstrVal) return {};
  return win::WideToAnsiLenient(value->bstrVal);
}

}  // namespace

// Takes a snapshot of the file view for the delete and rename commands. Without the control, or in
// the plain layout, the default state goes back with present not set, and names are gathered only
// when something is selected.
CFileDialogCommands::FileViewState CFileDialogCommands::ReadFileView() const {
  FileViewState state;
  CxbwFileViewCtrl* view = dialog_.FileView();
  if (!view || (dialog_.flags & FileDialogFlags::PlainLayout)) return state;
  state.present = true;
  HWND window = ::GetDlgItem(dialog_.m_hWnd, CBxFileBaseDialog::kFileViewId);
  const HWND focus = ::GetFocus();
  // The focus may sit on a child window inside the control, which counts as the file view having
  // it.
  state.focused = window && focus && (focus == window || ::IsChild(window, focus));
  GuardedControlCall([&] { state.listing = view->GetShort10(); });
  GuardedControlCall([&] {
    CxbwFileViewObject selection(view->GetObject7());
    state.selected = selection.m_lpDispatch && selection.GetLong2() != 0;
  });
  if (!state.selected) return state;
  GuardedControlCall([&] {
    CxbwFileViewObject items(view->GetObject19());
    if (!items.m_lpDispatch) return;
    const LONG count = items.GetLong1();
    // The collection counts from 1. Items without an object or a name are passed over, so names
    // can hold fewer entries than are selected.
    for (LONG index = 1; index <= count; ++index) {
      CxbwFileViewObject item(items.Method2(index));
      if (!item.m_lpDispatch) continue;
      const std::string name = FileViewText(item.GetText1());
      if (!name.empty()) state.names.push_back(name);
    }
  });
  return state;
}

// Builds one path per selected name, asks once, then deletes. Local names go to the file view's
// folder object and addresses to DeleteAddress. A single item is named in its question, while
// several share one general question.
void CFileDialogCommands::DeleteInFileView() {
  const FileViewState view = ReadFileView();
  if (!view.present || !view.selected || view.names.empty() ||
      view.listing == kFileViewListsDrives) {
    return;
  }
  const bool url = (dialog_.flags & FileDialogFlags::UrlMode) != 0;
  std::string folder;
  dialog_.GetCurrentFolder(folder);
  // An address cannot be looked up on the disk; its own kind is tested
  // below.
  if (!url && view.listing == kFileViewListsFolder && !core::files::FolderExists(folder)) return;
  if (url) core::paths::RemoveTrailingSeparator(folder);
  // Runs parallel to view.names: entry i of both is the same item, which the loop at the end
  // relies on.
  std::vector<std::string> paths;
  for (const std::string& name : view.names) {
    paths.push_back(core::paths::JoinPath(folder, name));
    // One path that is not an address calls off the whole command, before a question is asked or
    // anything is deleted.
    if (url && core::paths::GetPathKind(paths.back()) != core::paths::kAddressPathKind) {
      Tell(kItemNotFound);
      return;
    }
  }
  CxbwFileViewCtrl* fileView = dialog_.FileView();
  // The file view deletes a local name through its folder object; a
  // negative result is its failure, which it reports itself (event 5).
  auto deleteName = [&](const std::string& name) {
    // Starts as a failure, so that a missing folder object counts as not deleted.
    short result = -1;
    const std::u16string wide = win::AnsiToWideLenient(name);
    GuardedControlCall([&] {
      CxbwFileViewObject folderObject(fileView->GetObject6());
      if (folderObject.m_lpDispatch) result = folderObject.Method6(wide.c_str());
    });
    return result >= 0;
  };
  if (paths.size() == 1) {
    const std::string& path = paths.front();
    if (url) {
      // The answer picks both the question and the form of deletion: true asks kAskDeleteAddress
      // and uses the second form, false asks kAskDeleteFile and uses the first.
      const bool opens = core::files::CanOpenFile(path, false);
      if (TellWithPlace(opens ? kAskDeleteAddress : kAskDeleteFile, path) == kConfirmed) {
        DeleteAddress(path, opens);
      }
      return;
    }
    // The item may have gone since the view listed it, so it is looked up again before the user is
    // asked.
    if (!core::files::ItemExists(path)) {
      Tell(kItemNotFound);
      return;
    }
    // The full path is needed only for the checks and the question; the folder object is given the
    // bare name.
    const uint32_t ask = core::files::FolderExists(path) ? kAskDeleteFolder : kAskDeleteFile;
    if (TellWithPlace(ask, path) == kConfirmed) deleteName(view.names.front());
    return;
  }
  if (Tell(kAskDeleteSeveral) != kConfirmed) return;
  // Stops at the first failure without undoing anything: if the third of five fails, the first two
  // are gone and the last two are not tried.
  for (size_t at = 0; at < paths.size(); ++at) {
    const bool deleted = url ? DeleteAddress(paths[at], core::files::CanOpenFile(paths[at], false))
                             : deleteName(view.names[at]);
    if (!deleted) return;
  }
}

// Deletes one address item and tells the user when that fails; the result lets the loop over
// several items stop. The flag opens must be the one used for the question, as it also selects the
// failure message.
bool CFileDialogCommands::DeleteAddress(const std::string& path, bool opens) {
  constexpr int kDeleteFlag = 1;
  constexpr uint32_t kFirstForm = 0;
  constexpr uint32_t kSecondForm = 1;
  if (!core::files::DeleteFileItem(path, kDeleteFlag, opens ? kSecondForm : kFirstForm)) {
    Tell(opens ? kAddressNotDeleted : kItemNotFound);
    return false;
  }
  // This deletion did not go through the view's folder object, so the view is called separately,
  // as CreateNewFolder does after making a folder at an address.
  if (CxbwFileViewCtrl* view = dialog_.FileView()) GuardedControlCall([&] { view->Method16(); });
  return true;
}

// Checks that the current place can take a folder, asks for a name, then makes it. In address mode
// the folder is made here; otherwise the file view's folder object makes it.
void CFileDialogCommands::CreateNewFolder() {
  CxbwFileViewCtrl* view = dialog_.FileView();
  const bool url = (dialog_.flags & FileDialogFlags::UrlMode) != 0;
  std::string folder;
  dialog_.GetCurrentFolder(folder);
  if (url) {
    // The folder keeps its backslashes from here on, so the kind test, the name dialog and the
    // final path all see the same form.
    core::paths::ReplaceChar(folder, '/', '\\');
    if (core::paths::GetPathKind(folder) != core::paths::kAddressPathKind) {
      Tell(kNotAnAddress);
      return;
    }
  }
  // Stays 0 without a file view, and then an empty folder is meant to be caught by the second half
  // of the test below.
  short listing = 0;
  if (view) GuardedControlCall([&] { listing = view->GetShort10(); });
  if (listing == kFileViewListsDrives || folder.empty()) {
    Tell(kNoFolderForNewFolder);
    return;
  }
  if (view) GuardedControlCall([&] { view->Method15(); });
  CNewFolderDialog ask(folder.c_str(), url ? TRUE : FALSE, &dialog_);
  if (ask.DoModal() != IDOK) return;
  const std::u16string name = win::AnsiToWideLenient(ask.Name());
  // The folder object's result is not read here: the view reports a failure as operation 2, and
  // OnFileViewOperation shows the message.
  if (!url) {
    if (view) {
      GuardedControlCall([&] {
        CxbwFileViewObject folderObject(view->GetObject6());
        if (folderObject.m_lpDispatch) folderObject.Method5(kNewFolderType, name.c_str());
      });
    }
    return;
  }
  if (!core::files::CreateFolder(core::paths::ResolveNameInFolder(ask.Name(), folder))) {
    Tell(kFolderNotMade);
    return;
  }
  if (view) GuardedControlCall([&] { view->Method16(); });
}

void CFileDialogCommands::FileViewGoUp() {
  if (dialog_.flags & FileDialogFlags::UrlMode) {
    HWND field = ::GetDlgItem(dialog_.m_hWnd, CBxFileBaseDialog::kAddressFieldId);
    // One unit more than the text length, for the closing NUL: 10 characters need 11 units.
    // Without the field the buffer is a lone NUL, so the address is empty and nothing happens.
    std::u16string text(field ? static_cast<size_t>(::GetWindowTextLengthW(field)) + 1 : 1, u'\0');
    if (field) ::GetWindowTextW(field, text.data(), static_cast<int>(text.size()));
    const std::string address = win::WideToAnsiLenient(text.c_str());
    if (address.empty()) return;
    const std::string target =
        core::paths::IsFullPath(address) ? address : core::paths::CombinePath("..", address);
    if (!target.empty()) dialog_.GoToFolder(target.c_str());
    return;
  }
  if (CxbwFileViewCtrl* view = dialog_.FileView()) GuardedControlCall([&] { view->Method13(); });
}

// Answers the view's question by writing through argument 0. Only an address item in address mode
// is refused; FALSE means that there was nowhere to write the answer.
BOOL CFileDialogCommands::OnFileViewQuery(DISPPARAMS* params) {
  const VARIANT* answer = FileViewEventArgument(params, 0);
  // Both the exact type and the pointer are checked, since writing a VARIANT_BOOL through another
  // kind of argument would overwrite unrelated memory.
  if (!answer || answer->vt != (VT_BOOL | VT_BYREF) || !answer->pboolVal) return FALSE;
  const bool refused = (dialog_.flags & FileDialogFlags::UrlMode) &&
                       ShortEventArgument(params, 2) == kAddressItemType;
  *answer->pboolVal = refused ? VARIANT_FALSE : VARIANT_TRUE;
  return TRUE;
}

// Takes operation, item type, path, second path and result, in that order. A negative result only
// brings up a message; any other brings the folder tree and the dialog up to date.
BOOL CFileDialogCommands::OnFileViewOperation(DISPPARAMS* params) {
  if (!params || params->cArgs < 5) return FALSE;
  const short operation = ShortEventArgument(params, 0);
  const short itemType = ShortEventArgument(params, 1);
  const std::string path = TextEventArgument(params, 2);
  const std::string other = TextEventArgument(params, 3);
  const short result = ShortEventArgument(params, 4);
  if (result < 0) {
    switch (operation) {
      case kDeleteOperation:
        Tell(kItemNotFound);
        break;
      case kNewFolderOperation:
        Tell(kFolderNotMade);
        break;
      case kRenameOperation:
        // Only the name part goes into the message, not the whole path.
        TellWithPlace(kItemNotRenamed, core::paths::GetNamePart(path));
        break;
      default:
        break;
    }
    return TRUE;
  }
  // A folder made, renamed or deleted changes the folder tree too.
  if (itemType == kFolderItemType && dialog_.directoryView_) {
    // The wide copies are locals so that the pointers handed to Method9 stay valid for the whole
    // call.
    const std::u16string widePath = win::AnsiToWideLenient(path);
    const std::u16string wideOther = win::AnsiToWideLenient(other);
    GuardedControlCall(
        [&] { dialog_.directoryView_->Method9(operation, widePath.c_str(), wideOther.c_str()); });
  }
  dialog_.AfterFileViewMoved();
  // A deleted or renamed item may have been part of a multiple selection, so the dialog goes
  // through it again.
  if (dialog_.flags & FileDialogFlags::MultiSelect) dialog_.OnFileSelectionChanged();
  return TRUE;
}

void CFileDialogCommands::RenameInFileView() {
  // A selection is reported only when the control exists, so the pointer fetched next needs no
  // null check.
  if (!ReadFileView().selected) return;
  CxbwFileViewCtrl* view = dialog_.FileView();
  GuardedControlCall([&] { view->Method14(); });
}

// Returns TRUE for every key event whose arguments can be read, even if the key does nothing here.
BOOL CFileDialogCommands::OnOutsideViewKey(UINT control, DISPPARAMS* params) {
  short key = 0;
  short modifiers = 0;
  if (!CViewerDocument::KeyDownArguments(params, &key, &modifiers)) return FALSE;
  const bool plain = modifiers == 0;
  // The other controls know one key only, Backspace without modifiers.
  if (control != CBxFileBaseDialog::kFileViewId) {
    if (key == VK_BACK && plain) GoUpOneFolder();
    return TRUE;
  }
  switch (key) {
    case VK_BACK:
      if (plain && (dialog_.flags & FileDialogFlags::UrlMode)) GoUpOneFolder();
      break;
    case VK_DELETE:
      DeleteSelection();
      break;
    case 'D':
    case 'L':
      // Ctrl must be the only modifier: Ctrl+D sets view style 2 and Ctrl+L style 1, while
      // Ctrl+Shift+D does nothing.
      if (modifiers == kKeyCtrl) dialog_.SetViewStyle(key == 'D' ? 2 : 1, true);
      break;
    case VK_F2:
      if (plain) RenameInFileView();
      break;
    default:
      if (key == CViewerDocument::kPasswordKey && modifiers == kKeyShift) {
        viewerPane_.OnPasswordKey(key, modifiers);
      }
      break;
  }
  return TRUE;
}

}  // namespace core::filedialog

BOOL CBxFileBaseDialog::OnBeforePopupMenu(int, POINT*) { return TRUE; }
