#include "MyhomeChangeDialog.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "../controls/CatalogBrowser.h"
#include "../controls/CatalogObjects.h"
#include "../framework/AliasWnd.h"
#include "../framework/ResourceModules.h"
#include "FileAccess.h"
#include "FileCommonDialog.h"
#include "FolderSelection.h"
#include "MessageBoxes.h"
#include "PathUtilities.h"
#include "ShortenTextToWidth.h"
#include "bwvda/VdaFolderInfo.h"
#include "bwvda/VdaPaths.h"
#include "win/Text.h"

IMPLEMENT_DYNAMIC(CMyhomeChangeDialog, CBxDialog)

BEGIN_MESSAGE_MAP(CMyhomeChangeDialog, CBxDialog)
ON_BN_CLICKED(CMyhomeChangeDialog::kBrowseId, OnBrowse)
ON_BN_CLICKED(CMyhomeChangeDialog::kDefaultId, OnDefault)
ON_BN_CLICKED(CMyhomeChangeDialog::kCurrentId, OnCurrentLocation)
END_MESSAGE_MAP()

namespace {

constexpr int kOneButton = 1;
// The heading shows the folder in at most this many pixels.
constexpr int kHeadingFolderWidth = 250;
// Help contexts of the folder selection: the dialog and its controls.
constexpr DWORD kSelectionDialogHelp = 3000000005u;
constexpr DWORD kSelectionListHelp = 3100000002u;
constexpr DWORD kSelectionNameHelp = 3100000003u;

// A folder path ends with one "\". The last character is looked at, not
// the last byte of the code-page text: a double-byte character may end in
// the byte of "\".
void EndWithSeparator(std::u16string* path) {
  if (path->empty() || path->back() != u'\\') path->push_back(u'\\');
}

// The identifier list an object of the library holds, checked to end
// inside the object; null when it holds none.
LPCITEMIDLIST IdListOfObject(VdaObject list) {
  uint32_t tag = 0;
  uint32_t size = 0;
  if (!list || VdaGetObjectTag(list, &tag) < 0 || tag != kVdaTagIdList ||
      VdaGetObjectSize(list, &size) < 0) {
    return nullptr;
  }
  const auto* bytes = static_cast<const BYTE*>(list);
  // Walk the items' counts within the object's bytes up to the terminator.
  for (uint32_t at = 0; at + sizeof(USHORT) <= size;) {
    const USHORT count = static_cast<USHORT>(bytes[at] | bytes[at + 1] << 8);
    if (count == 0) return reinterpret_cast<LPCITEMIDLIST>(bytes);
    if (count < sizeof(USHORT)) return nullptr;
    at += count;
  }
  return nullptr;
}

// Kinds of the library's path classification that name no folder on a
// disk: none, a device, a relative path, a drive-relative path, an
// internet address.
bool IsFolderPathKind(int32_t kind) { return kind != 0 && (kind < 3 || kind > 6); }

int Ask(uint32_t id) { return core::messages::ShowMessageBox(id, nullptr, kOneButton, 0, 0, nullptr); }

// The paths' rule of letter case, on the code-page text; a folder the code
// page cannot hold counts as another one.
bool SameIgnoringCase(const std::u16string& a, const std::u16string& b) {
  const std::optional<std::string> narrowA = win::WideToAnsi(a);
  const std::optional<std::string> narrowB = win::WideToAnsi(b);
  return narrowA && narrowB && core::paths::SameTextIgnoringCase(*narrowA, *narrowB);
}

}  // namespace

CMyhomeChangeDialog::CMyhomeChangeDialog(CCatalogBrowser* engine, CWnd* parent)
    : CBxDialog(kTemplateId, parent), engine_(engine) {}

CMyhomeChangeDialog::~CMyhomeChangeDialog() { ILFree(idList_); }

BOOL CMyhomeChangeDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  CBxAliasWnd picture;
  picture.BindControlWindow(::GetDlgItem(m_hWnd, kPictureId));
  picture.SetImageById(kPictureBitmap, TRUE);
  const bool current = !engine_ || !(engine_->StatusFlags() & kNoCurrentFolderState);
  if (CBxDlgItem* button = FindItem(kCurrentId)) button->EnableWindow(current);
  TakeLibraryFolder(kVdaFolderCurrentMyhome);
  if (CBxDlgItem* heading = FindItem(kHeadingId)) {
    std::u16string folder = path_;
    if (!folder.empty() && folder.back() == u'\\') folder.pop_back();
    heading->SetWindowText((u"Myhome(" + core::ShortenPathToWidth(folder, kHeadingFolderWidth) +
                            heading->GetWindowText())
                               .c_str());
  }
  ShowLocation();
  return TRUE;
}

void CMyhomeChangeDialog::OnBrowse() { BrowseMyhome(); }

void CMyhomeChangeDialog::OnDefault() { UseDefaultMyhome(); }

void CMyhomeChangeDialog::OnCurrentLocation() { UseCurrentFolder(); }

void CMyhomeChangeDialog::TakeIdListCopy(LPCITEMIDLIST list) {
  LPITEMIDLIST copy = ILClone(list);
  ILFree(idList_);
  idList_ = copy;
}

bool CMyhomeChangeDialog::TakeLibraryFolder(int32_t kind) {
  VdaObject text = nullptr;
  VdaObject list = nullptr;
  const bool taken = VdaGetFolderInfo(kind, &text, &list) >= 0 && text && list;
  if (taken) {
    TakeIdListCopy(IdListOfObject(list));
    path_ = CatalogObjectText(text);
    EndWithSeparator(&path_);
  }
  VdaFreeObject(text);
  VdaFreeObject(list);
  return taken;
}

void CMyhomeChangeDialog::ShowLocation() {
  if (m_hWnd) ::SetDlgItemTextW(m_hWnd, kLocationBoxId, path_.c_str());
}

void CMyhomeChangeDialog::BrowseMyhome() {
  FolderSelectionRequest request;
  request.owner = m_hWnd;
  CString title;
  if (core::LoadResourceStringW(title, kSelectionTitleId))
    request.title = static_cast<LPCWSTR>(title);
  request.settingsKey = kSelectionSettings;
  request.helpIds = {{0, kSelectionDialogHelp},
                     {2051, kSelectionListHelp},
                     {2006, kSelectionNameHelp},
                     {2007, kSelectionNameHelp}};
  FolderSelection chosen;
  if (RunFolderSelection(request, &chosen) != IDOK) return;
  TakeIdListCopy(chosen.idList);
  path_ = chosen.path;
  ShowLocation();
}

void CMyhomeChangeDialog::UseDefaultMyhome() {
  TakeLibraryFolder(kVdaFolderMyhome);
  ShowLocation();
}

void CMyhomeChangeDialog::UseCurrentFolder() {
  if (!engine_) return;
  // The catalog source names its current folder by path; the folder's
  // identifier list is made from it.
  std::u16string folder;
  if (!engine_->CurrentFolder(&folder)) folder.clear();
  if (!folder.empty()) {
    LPITEMIDLIST list = ILCreateFromPathW(folder.c_str());
    if (list) {
      ILFree(idList_);
      idList_ = list;
    }
    path_ = folder;
  } else {
    WCHAR buffer[MAX_PATH] = {};
    path_ = idList_ && SHGetPathFromIDListW(idList_, buffer) ? std::u16string(buffer) : u"\\";
  }
  EndWithSeparator(&path_);
  ShowLocation();
}

bool CMyhomeChangeDialog::CheckFolder(const std::string& folder, uint32_t* message) {
  *message = 0;
  int32_t kind = 0;
  // A failed classification is no objection.
  if (VdaPathKind(win::AnsiToWideLenient(folder).c_str(), 0, &kind) >= 0 &&
      !IsFolderPathKind(kind)) {
    *message = kNotAFolderMessage;
    return false;
  }
  // A missing folder is made only when the user agrees. It is told by the
  // folder itself: the probe's open reports a missing folder and a missing
  // file alike.
  std::string bare = folder;
  core::paths::RemoveTrailingSeparator(bare);
  if (!core::files::FolderExists(bare)) {
    if (Ask(kMissingFolderQuestion) != kYes) return false;
    if (core::files::CreateFolderPath(bare)) return true;
    *message = kNotAFolderMessage;
    return false;
  }
  // The folder can be written when the probe file opens for writing there
  // (or is merely missing).
  CBxFileInfo* probe = core::files::GetFreeFileInfo();
  const int result = core::files::OpenFileItem(probe, core::paths::JoinPath(folder, kProbeName),
                                               1, 0, 1, nullptr, false, false);
  probe->Close();
  if (result == -4) return Ask(kUnwritableQuestion) == kYes;
  if (result == 0 || result == -1 || result == kProbeMissing) return true;
  // A failure the open routine has no message for still refuses the
  // folder.
  *message = core::files::GetOpenErrorMessage(result);
  if (*message == 0) *message = kNotAFolderMessage;
  return false;
}

void CMyhomeChangeDialog::SelectLocationText() {
  HWND box = ::GetDlgItem(m_hWnd, kLocationBoxId);
  ::SendMessageW(box, EM_SETSEL, 0, -1);
  if (CBxDlgItem* item = FindItem(kLocationBoxId)) item->SetFocus();
}

void CMyhomeChangeDialog::OnOK() {
  // The whole text is read: a path cut to a buffer would name, and make,
  // another folder. One the paths cannot hold is refused.
  std::u16string folder;
  if (CBxDlgItem* box = FindItem(kLocationBoxId)) folder = box->GetWindowText();
  if (folder.size() >= 1024) {
    core::messages::ShowMessageBox(CBxFileCommonDialog::kNameTooLongMessage, nullptr, kOneButton,
                                   0, 0, nullptr);
    SelectLocationText();
    return;
  }
  EndWithSeparator(&folder);
  // The folder is checked and made by its code-page path: one the code
  // page cannot hold would check and make another folder than the one
  // stored.
  const std::optional<std::string> narrow = win::WideToAnsi(folder);
  if (!narrow) {
    core::messages::ShowMessageBox(CBxFileCommonDialog::kBadNameEndMessage, nullptr, kOneButton,
                                   0, 0, nullptr);
    SelectLocationText();
    return;
  }
  uint32_t message = 0;
  if (!CheckFolder(*narrow, &message)) {
    if (message) core::messages::ShowMessageBox(message, nullptr, kOneButton, 0, 0, nullptr);
    SelectLocationText();
    return;
  }
  if (!SameIgnoringCase(folder, path_)) {
    // The folder's list as the shell makes it of the path; without one the
    // dialog ends as if nothing had changed.
    LPITEMIDLIST list = ILCreateFromPathW(folder.c_str());
    if (!list) {
      // Nothing changed: the dialog stays with the folder refused.
      core::messages::ShowMessageBox(kNotAFolderMessage, nullptr, kOneButton, 0, 0, nullptr);
      SelectLocationText();
      return;
    }
    ILFree(idList_);
    idList_ = list;
  }
  path_ = folder;
  if (engine_) engine_->SetMyhome(path_);
  CBxDialog::OnOK();
}
