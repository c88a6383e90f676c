// The outside-view layout of the file dialogs (templates 31030 and 31031,
// without PlainLayout): the file view 2001 lists a folder, and the folder
// tree 2004, the location list 2003 and the address field 2015 follow it.
// The views are the outside controls the template made; the dialog calls
// them through their wrappers, bound to the controls' sites.
#include <algorithm>

#include "../controls/CatalogObjects.h"
#include "../framework/FileDialogControls.h"
#include "../framework/ResourceModules.h"
#include "FileAccess.h"
#include "FileBaseDialog.h"
#include "FileDialogCommands.h"
#include "PathUtilities.h"
#include "bwvda/VdaFolderInfo.h"
#include "shell32/SpecialFolders.h"
#include "win/Text.h"
#include "zidu/Exceptions.h"
#include "zidu/OleControlContainer.h"

namespace {

// The file view's members: the current folder (read and written), the
// current address, the focused item's name, the selection state and the
// focused item (objects), and the listing mode.
constexpr short kFolderItemType = 2;
constexpr LONG kListFilesAndFolders = 3;
constexpr LONG kListFolders = 1;
// How a folder on a removable drive is opened to try its medium: for
// reading, shared, as a folder.
constexpr int kOpenForReading = 0;
constexpr int kShareReading = 1;
constexpr int kUseFolder = 2;

std::string Ansi(const CString& text) {
  return win::WideToAnsi(static_cast<LPCWSTR>(text)).value_or(std::string());
}

// Binds a wrapper to the outside control the template made under id.
template <typename Wrapper>
std::unique_ptr<Wrapper> BindView(CWnd& dialog, UINT id) {
  COleControlContainer* container = dialog.GetControlContainer();
  COleControlSite* site = container ? container->FindItem(id) : nullptr;
  if (!site || !site->GetControlDispatch()) return nullptr;
  auto wrapper = std::make_unique<Wrapper>();
  if (!wrapper->AttachControlSite(site->GetControlDispatch())) return nullptr;
  return wrapper;
}

}  // namespace

void CBxFileBaseDialog::BindOutsideViews() {
  fileView_ = BindView<CxbwFileViewCtrl>(*this, kFileViewId);
  directoryView_ = BindView<CxbwDirectoryViewCtrl>(*this, kDirectoryViewId);
  pathView_ = BindView<CxbwDropDownPathViewCtrl>(*this, kPathViewId);
  // Files and folders, or folders only for a folder selection.
  if (fileView_) {
    GuardedControlCall(
        [&] { fileView_->SetLong2(kind == 11 ? kListFolders : kListFilesAndFolders); });
  }
  ApplyFileViewColumns();
}

void CBxFileBaseDialog::ApplyFileViewColumns() {
  if (!fileView_) return;
  const core::FilerLayoutValue& filer = layout_.Filer();
  if (!filer.columnText.empty()) {
    GuardedControlCall([&] { fileView_->SetText20(filer.columnText.c_str()); });
    GuardedControlCall([&] { fileView_->SetShort21(filer.columnNumber); });
  }
  for (size_t column = 0; column < filer.columnWidths.size(); ++column) {
    const int32_t width = filer.columnWidths[column];
    if (width < 0) continue;
    GuardedControlCall([&] { fileView_->SetLong26(static_cast<short>(column), width); });
  }
}

void CBxFileBaseDialog::TakeFileViewColumns() {
  if (!fileView_) return;
  core::FilerLayoutValue& filer = layout_.Filer();
  CString text;
  short number = 0;
  GuardedControlCall([&] { text = fileView_->GetText20(); });
  if (!text.IsEmpty()) {
    GuardedControlCall([&] { number = fileView_->GetShort21(); });
    filer.columnText = static_cast<LPCWSTR>(text);
    filer.columnNumber = number;
  }
  for (size_t column = 0; column < filer.columnWidths.size(); ++column) {
    LONG width = 0;
    GuardedControlCall([&] { width = fileView_->GetLong26(static_cast<short>(column)); });
    if (width > 0) filer.columnWidths[column] = width;
  }
}

void CBxFileBaseDialog::GoToOutsideFolder(const std::string& folder) {
  if (!fileView_) return;
  const std::u16string wide = win::AnsiToWideLenient(folder);
  GuardedControlCall([&] { fileView_->SetText9(wide.c_str()); });
  if (flags & FileDialogFlags::UrlMode) ShowAddress(folder);
  // The view reports a move the user made; one the dialog asked for it
  // follows here.
  OnFolderChanged();
}

void CBxFileBaseDialog::GoToOutsideLocation(uint16_t code) {
  std::string folder;
  if (code == kLocationMyhome) {
    VdaObject text = nullptr;
    if (VdaGetFolderInfo(kVdaFolderCurrentMyhome, &text, nullptr) >= 0 && text) {
      folder = win::WideToAnsi(CatalogObjectText(text)).value_or(std::string());
    }
    VdaFreeObject(text);
  } else if (code == kLocationDesktop) {
    LPITEMIDLIST list = nullptr;
    std::u16string path;
    if (SUCCEEDED(SHGetSpecialFolderLocation(m_hWnd, CSIDL_DESKTOPDIRECTORY, &list)) &&
        BwGetParsingName(list, &path)) {
      folder = win::WideToAnsi(path).value_or(std::string());
    }
    ILFree(list);
  }
  if (!folder.empty()) GoToFolder(folder.c_str());
}

void CBxFileBaseDialog::FollowDirectoryView() {
  if (!directoryView_) return;
  CString treeFolder;
  GuardedControlCall([&] { treeFolder = directoryView_->GetText7(); });
  FollowOutsideFolder(Ansi(treeFolder));
}

void CBxFileBaseDialog::OnPathViewChange() {
  if (!pathView_) return;
  CString chosen;
  GuardedControlCall([&] { chosen = pathView_->GetText6(); });
  FollowOutsideFolder(Ansi(chosen));
}

void CBxFileBaseDialog::FollowOutsideFolder(const std::string& folder) {
  if (!fileView_ || folder.empty()) return;
  CString listFolder;
  GuardedControlCall([&] { listFolder = fileView_->GetText9(); });
  if (!core::paths::SameTextIgnoringCase(folder, Ansi(listFolder))) {
    GoToFolder(folder.c_str());
    return;
  }
  // The address the view lists from; a view that reports none lists its
  // folder.
  CString address;
  GuardedControlCall([&] { address = fileView_->GetText5(); });
  const std::string listed = address.IsEmpty() ? Ansi(listFolder) : Ansi(address);
  if (core::paths::IsRemovableDrive(listed)) GuardedControlCall([&] { fileView_->Method16(); });
}

void CBxFileBaseDialog::AfterFileViewMoved() {
  ::SetTimer(m_hWnd, kInfoPaneTimer, kInfoPaneDelay, nullptr);
  const bool url = (flags & FileDialogFlags::UrlMode) != 0;
  bool nameFollows = !(flags & FileDialogFlags::MultiSelect);
  if (url) {
    CString address;
    GuardedControlCall([&] { address = fileView_->GetText5(); });
    if (core::paths::GetPathKind(Ansi(address)) != core::paths::kAddressPathKind) {
      nameFollows = false;
    }
  }
  if (nameFollows) OnFileSelectionChanged();
  // A folder on a removable drive is opened once, so that a missing or
  // unreadable medium is told to the user now rather than at OK.
  std::string folder;
  GetCurrentFolder(folder);
  if (!core::paths::IsRemovableDrive(folder)) return;
  CBxFileInfo* info = core::files::GetFreeFileInfo();
  if (!info) return;
  core::files::OpenFileItem(info, folder, kOpenForReading, kShareReading, kUseFolder, nullptr, true,
                            url);
  info->Close();
}

void CBxFileBaseDialog::ShowAddress(const std::string& address) {
  HWND field = m_hWnd ? ::GetDlgItem(m_hWnd, kAddressFieldId) : nullptr;
  if (!field) return;
  std::string text = address;
  while (!text.empty() && (text.back() == '/' || text.back() == '\\')) text.pop_back();
  text += '/';
  ::SetWindowTextW(field, win::AnsiToWideLenient(text).c_str());
}

void CBxFileBaseDialog::OnFolderChanged() {
  if ((flags & FileDialogFlags::PlainLayout) || !fileView_) return;
  ::KillTimer(m_hWnd, kFollowTreeTimer);
  CString folder;
  GuardedControlCall([&] { folder = fileView_->GetText9(); });
  if (directoryView_ && ::IsWindowVisible(::GetDlgItem(m_hWnd, kDirectoryViewId))) {
    GuardedControlCall([&] { directoryView_->SetText7(folder); });
  }
  if (pathView_) GuardedControlCall([&] { pathView_->SetText6(folder); });
  const bool url = (flags & FileDialogFlags::UrlMode) != 0;
  if (url && ::GetDlgItem(m_hWnd, kAddressFieldId)) {
    CString address;
    GuardedControlCall([&] { address = fileView_->GetText5(); });
    const std::string text = Ansi(address);
    // An address ends in one "/"; a view that reports none leaves the
    // field as the dialog set it.
    if (core::paths::GetPathKind(text) == core::paths::kAddressPathKind) {
      ShowAddress(text);
    } else if (!text.empty()) {
      ::SetWindowTextW(::GetDlgItem(m_hWnd, kAddressFieldId), win::AnsiToWideLenient(text).c_str());
    }
  }
  AfterFileViewMoved();
  // A local folder reached from an address is listed in the file view's
  // other listing mode.
  if (url && core::paths::GetPathKind(Ansi(folder)) != core::paths::kAddressPathKind) {
    GuardedControlCall([&] { fileView_->Method24(); });
  }
}

void CBxFileBaseDialog::UpdateFromFileView() { OnFolderChanged(); }

void CBxFileBaseDialog::ShowContextMenu(int x, int y) {
  UINT menu = kFolderContextMenu;
  if (flags & FileDialogFlags::UrlMode) {
    menu = kAddressContextMenu;
  } else {
    std::string path;
    if (GetSelectedItemPath(path) == 1) menu = kFileContextMenu;
  }
  Commands().ShowContextMenu(menu, x, y);
}

int CBxFileBaseDialog::GetSelectedItemPath(std::string& out) {
  out.clear();
  if (browser_) {
    core::filedialog::CFileDialogCommands& commands = Commands();
    const std::vector<int> rows = commands.SelectedRows();
    if (rows.empty()) return -1;
    out = commands.ItemPath(rows.front());
    if (out.empty()) return -1;
    return commands.ItemIsFileLike(rows.front()) ? 1 : 2;
  }
  if (!fileView_) return -1;
  // The file view: its selection state tells whether items are selected,
  // its focused item's type whether it is a folder.
  LONG selected = 0;
  GuardedControlCall([&] {
    CxbwFileViewObject state(fileView_->GetObject7());
    selected = state.m_lpDispatch ? state.GetLong2() : 0;
  });
  if (!selected) return -1;
  CString name;
  short type = 0;
  GuardedControlCall([&] { name = fileView_->GetText3(); });
  GuardedControlCall([&] {
    CxbwFileViewObject item(fileView_->GetObject8());
    type = item.m_lpDispatch ? item.GetShort2() : 0;
  });
  if (name.IsEmpty()) return -1;
  std::string folder;
  GetCurrentFolder(folder);
  const std::string itemName = Ansi(name);
  out = folder.empty() ? itemName : core::paths::JoinPath(folder, itemName);
  return type == kFolderItemType ? 2 : 1;
}
