#include "FileOpenDialog.h"

#include <algorithm>
#include <optional>


#include "../controls/CatalogBrowser.h"
#include "DocumentPasswordDialog.h"
#include "FileAccess.h"
#include "MessageBoxes.h"
#include "PathUtilities.h"
#include "bwvda/VdaContainer.h"
#include "bwvda/VdaFileUse.h"
#include "win/Text.h"

namespace {

std::string OpenedPath(const CBxFileInfo* info) {
  return win::WideToAnsi(info->Path().str()).value_or(std::string());
}

}  // namespace

namespace core::opennames {

std::vector<std::string> SplitTypedNames(const std::string& text) {
  std::vector<std::string> names;
  auto trimmed = [](std::string name) {
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    const size_t last = name.find_last_not_of(' ');
    return name.substr(first, last - first + 1);
  };
  if (text.find('"') == std::string::npos) {
    std::string name = trimmed(text);
    if (!name.empty()) names.push_back(name);
    return names;
  }
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find('"', at);
    if (open == std::string::npos) {
      std::string rest = trimmed(text.substr(at));
      if (!rest.empty()) names.push_back(rest);
      break;
    }
    std::string before = trimmed(text.substr(at, open - at));
    if (!before.empty()) names.push_back(before);
    const size_t close = text.find('"', open + 1);
    std::string name =
        trimmed(text.substr(open + 1, close == std::string::npos ? std::string::npos
                                                                  : close - open - 1));
    if (!name.empty()) names.push_back(name);
    if (close == std::string::npos) break;
    at = close + 1;
  }
  return names;
}

}  // namespace core::opennames

CBxFileOpenDialog::CBxFileOpenDialog(CWnd* parent) : CBxFileCommonDialog(parent) { Init(); }

CBxFileOpenDialog::CBxFileOpenDialog(UINT templateId, CWnd* parent)
    : CBxFileCommonDialog(templateId, parent) {
  Init();
}

void CBxFileOpenDialog::Init() {
  flags |= kClassFlags;
  defaultPanes |= 0x5;
}

// The caller took what it wanted; the objects handed over stay open.
CBxFileOpenDialog::~CBxFileOpenDialog() { ReleaseOpenResult(false); }

INT_PTR CBxFileOpenDialog::DoModal() {
  const INT_PTR answer = CBxFileCommonDialog::DoModal();
  if (answer == 1 && result_) OnAccepted(result_.get());
  AfterDoModal();
  return answer;
}

void CBxFileOpenDialog::BeforeDoModal() {
  // The kind set's names join the caller's kinds; a second run of the
  // same object adds none twice.
  if (kindSpec.empty()) return;
  for (std::string& name : core::files::GetKindFilterNames(kindSpec)) {
    if (std::find(filterNames.begin(), filterNames.end(), name) == filterNames.end())
      filterNames.push_back(std::move(name));
  }
}

void CBxFileOpenDialog::ReleaseOpenResult(bool dropItems) {
  if (!result_) return;
  if (dropItems) {
    for (CBxFileInfo* file : result_->files) {
      if (file) file->Close();
    }
  }
  // The first item's object is the dialog's own, never handed over: it
  // goes with the record, or the file stays held after the dialog.
  if (result_->firstItem) result_->firstItem->Close();
  result_.reset();
}

uint32_t CBxFileOpenDialog::PasswordNeeded(CBxFileInfo* file) const {
  return core::files::CheckItemPassword(file) > 0 ? 1 : 0;
}

bool CBxFileOpenDialog::AskPassword(CBxFileInfo* file, std::string* password) {
  return core::files::AskDocumentPassword(file, this, password) !=
         core::files::PasswordAnswer::kCancelled;
}

void CBxFileOpenDialog::FailCollection() {
  SelectNameField();
  ReleaseOpenResult(false);
}

bool CBxFileOpenDialog::CollectSinglePath(const std::string& path) {
  const bool url = (flags & FileDialogFlags::UrlMode) != 0;
  int mode = 0;
  int share = 0;
  int use = 1;
  const std::vector<std::string>* alternatives = nullptr;
  // A name for a new file (kinds 2 and 3) may name no file yet: the open
  // routine's "not found" is no failure there, so its messages are shown
  // here for the other outcomes.
  const bool newFile = kind == 2 || kind == 3;
  switch (kind) {
    case 1:
      mode = static_cast<int>(1 - openFiles);
      share = 1;
      alternatives = &defaultExtensions;
      break;
    case 2:
    case 3:
      mode = 1;
      break;
    case 11:
      share = 1;
      use = 2;
      break;
    default:
      return false;
  }
  if (url) mode = 42;
  CBxFileInfo* info = core::files::GetFreeFileInfo();
  // A folder is no file to open: kind 11 takes it, the others go there. A
  // pattern below a folder goes there and filters.
  const std::vector<std::string> parts = core::paths::SplitPathComponents(path);
  const std::string last = parts.empty() ? std::string() : parts.back();
  const bool pattern = !url && last.find_first_of("*?") != std::string::npos &&
                       core::files::FolderExists(path.substr(0, path.size() - last.size()));
  const bool folder = !url && core::files::FolderExists(path);
  int code = 0;
  if (pattern)
    code = -6;
  else if (folder)
    code = kind == 11 ? 0 : -2;
  else
    code = core::files::OpenFileItem(info, path, mode, share, use, alternatives, !newFile, url);
  if (newFile && code != 0 && code != -1 && code != -2 && code != -6 && code != -101) {
    if (const uint32_t message = core::files::GetOpenErrorMessage(code))
      core::messages::ShowMessageBox(message, nullptr, 1, 0, 0, nullptr);
  }
  switch (code) {
    case 0:
    case -1:
      break;
    case -101:
      // A new file's name: taken as a path, with no object to hand over.
      info->Close();
      if (!newFile) return false;
      result_->kind = 1;
      result_->paths = {path};
      Commands().AddFileNameHistory(path);
      return true;
    case -6: {
      // A pattern in a folder: the dialog goes there and filters by it.
      // The library splits no pattern: the last component is the name.
      info->Close();
      const std::string& name = last;
      std::string folder = path.substr(0, path.size() - name.size());
      if (url) core::paths::RemoveTrailingSeparator(folder);
      // The filter first: a new filter lists the folder the engine shows
      // again, which after the move would take the dialog back.
      SetFilter(name.c_str());
      GoToFolder(folder.c_str());
      Commands().AddFileNameHistory(NameFieldText());
      return false;
    }
    case -2:
      info->Close();
      if (flags & FileDialogFlags::EmptyNameTakesFolder) {
        result_->kind = 1;
        result_->paths = {path};
        Commands().AddFileNameHistory(path);
        return true;
      } else {
        std::string folder = path;
        if (url) core::paths::RemoveTrailingSeparator(folder);
        GoToFolder(folder.c_str());
        Commands().AddFileNameHistory(path);
        SetFileNameText("");
      }
      return false;
    default:
      // -100: the open routine showed its message; the other codes name
      // nothing that can be opened.
      info->Close();
      return false;
  }
  if (kind == 11) {
    std::string current;
    GetCurrentFolder(current);
    const std::string chosen = core::paths::ResolveNameInFolder(path, current);
    const std::string here = core::paths::ResolveNameInFolder(current, current);
    if (!core::paths::SameTextIgnoringCase(chosen, here)) {
      // Another folder is opened first; the next OK accepts it.
      info->Close();
      GoToFolder(path.c_str());
      SetFileNameText("");
      return false;
    }
  }
  // A folder is never opened as a file (the library answers its open as
  // "a folder" and keeps nothing open): a folder dialog hands over its path
  // even when opened objects are asked for, so that no free object of the
  // pool goes out as an opened one.
  if ((flags & FileDialogFlags::ReturnOpenedFile) && kind != 11 && !info->IsFree()) {
    result_->kind = 2;
    result_->files = {info};
    result_->codeOrCount = static_cast<uint32_t>(code);
    const bool inquire = kind != 11 && !url && !(flags & FileDialogFlags::NoPasswordInquiry);
    if (inquire) result_->passwordAsked = PasswordNeeded(info);
  } else {
    const std::string opened = OpenedPath(info);
    result_->kind = 1;
    result_->paths = {opened.empty() ? path : opened};
    info->Close();
  }
  // The chosen path goes into the name field's history.
  Commands().AddFileNameHistory(path);
  return true;
}

bool CBxFileOpenDialog::CollectOpenChoice(const std::vector<std::string>* items) {
  // Data the viewer downloaded before the choice stays with it.
  std::vector<uint8_t> downloaded;
  if (result_) downloaded = std::move(result_->downloadData);
  ReleaseOpenResult(false);
  result_ = std::make_unique<FileOpenResult>();
  result_->downloadData = std::move(downloaded);
  result_->openForReference = openForReference;
  openForReference = 0;
  std::string folder;
  GetCurrentFolder(folder);
  bool collected = false;
  if (items) {
    // Opened objects go out only for files; a folder (kind 11) has none.
    if ((flags & FileDialogFlags::ReturnOpenedFile) && kind != 11) {
      // Every item is opened, each on its own object: an item that does
      // not open shows why and fails the whole choice, so that the result
      // never counts an unopened object nor holds one object twice.
      std::vector<CBxFileInfo*> files;
      bool opened = true;
      for (const std::string& item : *items) {
        CBxFileInfo* info = core::files::GetFreeFileInfo();
        const int code = core::files::OpenFileItem(info, item, 0, 1, 1, nullptr, true, false);
        if ((code != 0 && code != -1) || info->IsFree()) {
          info->Close();
          opened = false;
          break;
        }
        files.push_back(info);
      }
      if (!opened) {
        for (CBxFileInfo* info : files) info->Close();
        files.clear();
      }
      result_->kind = 3;
      result_->files = files;
      result_->codeOrCount = static_cast<uint32_t>(files.size());
      collected = opened && !files.empty();
    } else {
      result_->kind = 1;
      for (const std::string& item : *items) {
        result_->paths.push_back(kind == 11 ? core::paths::ResolveNameInFolder(item, folder)
                                            : item);
      }
      // A single file also keeps its object, when it opens.
      if (items->size() == 1 && kind != 11) {
        CBxFileInfo* info = core::files::GetFreeFileInfo();
        const int code =
            core::files::OpenFileItem(info, items->front(), 0, 1, 1, nullptr, false, false);
        if ((code == 0 || code == -1) && !info->IsFree())
          result_->firstItem = info;
        else
          info->Close();
      }
      collected = !items->empty();
    }
  } else {
    const std::string typed = NameFieldText();
    if (flags & FileDialogFlags::MultiSelect) {
      const std::vector<std::string> names = core::opennames::SplitTypedNames(typed);
      if (names.empty()) {
        core::messages::ShowMessageBox(kNoNameMessage, nullptr, 1, 0, 0, nullptr);
      } else if (names.size() == 1) {
        collected = CollectSinglePath(core::paths::ResolveNameInFolder(names.front(), folder));
      } else {
        result_->kind = 1;
        for (const std::string& name : names) {
          result_->paths.push_back(core::paths::ResolveNameInFolder(name, folder));
        }
        collected = true;
      }
    } else {
      std::string path = typed.empty() ? folder : core::paths::ResolveNameInFolder(typed, folder);
      // The library resolves no pattern: a name with "*" or "?" is put
      // below the folder as it is, for the open routine to go there and
      // filter by it.
      if (path.empty() && !folder.empty() && typed.find_first_of("*?") != std::string::npos) {
        path = folder;
        if (path.back() != '\\') path += '\\';
        path += typed;
      }
      // A name no path can be made of (a character no path takes) is
      // refused as a name no file name may end in.
      if (path.empty() && !typed.empty())
        core::messages::ShowMessageBox(kBadNameEndMessage, nullptr, 1, 0, 0, nullptr);
      collected = !path.empty() && CollectSinglePath(path);
    }
  }
  if (!collected) {
    FailCollection();
    return false;
  }
  if (CBxDlgItem* kinds = FindItem((flags & FileDialogFlags::EditableFileKind) ? kEditableKindListId
                                                                            : kKindListId)) {
    result_->kindText = win::WideToAnsi(kinds->GetWindowText()).value_or(std::string());
  }
  return true;
}

void CBxFileOpenDialog::FinishOpenChoice() {
  if (!result_) return;
  const std::string text = NameFieldText();
  // A name ending in a character no file name may end in stops here; the
  // names of a quoted list are looked at one by one.
  const std::vector<std::string> names =
      (flags & FileDialogFlags::MultiSelect) && text.find('"') != std::string::npos
          ? core::opennames::SplitTypedNames(text)
          : std::vector<std::string>{text};
  const bool badEnd = std::any_of(names.begin(), names.end(), [](const std::string& name) {
    return !name.empty() && core::paths::GetPathKind(name) != core::paths::kAddressPathKind &&
           !core::paths::IsPathLikeKind(name, true);
  });
  if (kind != 11 && badEnd) {
    core::messages::ShowMessageBox(kBadNameEndMessage, nullptr, 1, 0, 0, nullptr);
    ReleaseOpenResult(true);
    SelectNameField();
    return;
  }
  const int answer = AcceptOpenChoice(result_.get());
  if (answer == 1) {
    if (result_->passwordAsked == 1 && result_->kind == 2) {
      std::string password;
      if (!AskPassword(result_->files.front(), &password)) {
        ReleaseOpenResult(true);
        SelectNameField();
        return;
      }
      result_->password = password;
    }
    CBxFileBaseDialog::OnOK();
    return;
  }
  if (answer == 2) {
    ReleaseOpenResult(true);
    OnCancel();
    return;
  }
  if (answer == 0) {
    const bool single = (result_->kind == 1 && result_->paths.size() == 1) ||
                        (result_->kind == 2 && !result_->files.empty());
    const std::string item = !single                 ? std::string()
                             : result_->kind == 1 ? result_->paths.front()
                                                  : OpenedPath(result_->files.front());
    ShowItemAgain(single ? &item : nullptr);
    ReleaseOpenResult(true);
    CBxDlgItem* files = FindItem(kFileListId);
    if ((flags & FileDialogFlags::PlainLayout) && files) {
      files->SetFocus();
    } else {
      SelectNameField();
    }
  }
}

void CBxFileOpenDialog::OnOK() {
  if (OkStopsAtFolderTree()) return;
  if (!CheckTypedName()) return;
  OpenTypedChoice();
}

void CBxFileOpenDialog::OpenTypedChoice() {
  const bool plain = (flags & FileDialogFlags::PlainLayout) != 0;
  if (plain && NameFieldText().empty() && Browser() &&
      !((flags & FileDialogFlags::EmptyNameTakesFolder) &&
        !(flags & FileDialogFlags::SearchEnabled))) {
    // The engine opens the list's selection with OK's search condition
    // record and answers with the accepted items (CATN_RESULT).
    Commands().RunOkRequest();
    return;
  }
  if (CollectOpenChoice(nullptr)) FinishOpenChoice();
}

LRESULT CBxFileOpenDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && (HIWORD(wParam) == 0 || HIWORD(wParam) == BN_CLICKED)) {
    const UINT id = LOWORD(wParam);
    if (id == kCommandOpenForReference) {
      // During a download the command waits for its end, as OK does.
      if (Download().DeferCommand(kCommandOpenForReference)) return 0;
      // The collection takes the flag and clears it, whether it succeeds
      // or not; a typed name is checked as OK checks it first (a name the
      // code page cannot hold is no empty name here either).
      openForReference = 1;
      CBxDlgItem* field = FindItem(NameFieldId());
      const bool typed = !Browser() || (field && !field->GetWindowText().empty());
      if (typed) {
        if (CheckTypedName() && CollectOpenChoice(nullptr)) FinishOpenChoice();
        else openForReference = 0;
      } else {
        Browser()->OpenSelection();
      }
      return 0;
    }
    if (id == kCommandOpen) openForReference = 0;
  }
  if (message == WM_NOTIFY && lParam) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (static_cast<int>(header->code) == CATN_RESULT) {
      const auto* notify = reinterpret_cast<const CatalogNotify*>(header);
      const auto* handles = reinterpret_cast<const VdaHandle*>(notify->values[0]);
      std::vector<std::string> items;
      bool whole = true;
      for (LONG_PTR i = 0; handles && i < notify->values[1]; ++i) {
        std::u16string path;
        if (VdaFileUsePath(handles[i], &path) >= 0) {
          // An item whose path the code page cannot hold would read as
          // another path (or none): the choice is refused as a typed one.
          std::optional<std::string> narrow = win::WideToAnsi(path);
          if (!narrow) whole = false;
          else items.push_back(std::move(*narrow));
        }
      }
      if (!whole) {
        core::messages::ShowMessageBox(kBadNameEndMessage, nullptr, 1, 0, 0, nullptr);
        SelectNameField();
      } else if (!items.empty() && CollectOpenChoice(&items)) {
        FinishOpenChoice();
      }
      openForReference = 0;
      return 0;
    }
    if (static_cast<int>(header->code) == kDownloadDataNotify) {
      // The viewer control's downloaded data: the library's object (a
      // pointer to its bytes) and a length, copied into the choice (made
      // for it when none was collected yet). No more is read than the
      // object holds, and nothing of a pointer the library does not know.
      const auto* notify = reinterpret_cast<const CatalogNotify*>(header);
      const auto object = reinterpret_cast<VdaObject>(notify->values[0]);
      const LONG_PTR length = notify->values[1];
      uint32_t size = 0;
      if (object && length > 0 && VdaGetObjectSize(object, &size) >= 0) {
        const auto* data = static_cast<const uint8_t*>(object);
        if (!result_) result_ = std::make_unique<FileOpenResult>();
        result_->downloadData.assign(
            data, data + std::min<size_t>(size, static_cast<size_t>(length)));
      }
      return 0;
    }
  }
  return CBxFileCommonDialog::WindowProc(message, wParam, lParam);
}

void CBxFileOpenDialog::SetTemplateHelpIds() {
  // A caller's template keeps the help it has.
  if (!BuiltInTemplate()) return;
  // The outside-view templates' controls keep the help contexts their
  // outside resource module gives them; the dialog's own is set here.
  if (GetTemplateId() == kOutsideViewTemplate)
    ApplyTemplateHelpIds(kOpenFilesHelp, nullptr, nullptr);
  else if (GetTemplateId() == kUrlTemplate)
    ApplyTemplateHelpIds(kOpenAddressesHelp, nullptr, nullptr);
}
