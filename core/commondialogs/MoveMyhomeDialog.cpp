#include "MoveMyhomeDialog.h"

#include "../controls/CatalogBrowser.h"
#include "../framework/ResourceModules.h"
#include "FolderSelection.h"
#include "bwvda/VdaFolderInfo.h"

IMPLEMENT_DYNAMIC(CBxMoveMyhomeDialog, CBxDialog)

BEGIN_MESSAGE_MAP(CBxMoveMyhomeDialog, CBxDialog)
ON_BN_CLICKED(CBxMoveMyhomeDialog::kBrowseId, OnBrowse)
ON_BN_CLICKED(CBxMoveMyhomeDialog::kDefaultId, OnDefault)
ON_BN_CLICKED(CBxMoveMyhomeDialog::kCurrentId, OnCurrentLocation)
END_MESSAGE_MAP()

namespace {

// A folder path ends with one "\". The last character is looked at, not
// the last byte of the code-page text: a double-byte character may end in
// the byte of "\".
void EndWithSeparator(std::u16string* path) {
  if (path->empty() || path->back() != u'\\') path->push_back(u'\\');
}

// The text of a text object of the typed-data library; empty when it is
// none.
std::u16string TextOfObject(VdaObject text) {
  uint32_t tag = 0;
  uint32_t units = 0;
  if (!text || VdaGetObjectTag(text, &tag) < 0 || tag != kVdaTagText ||
      VdaGetObjectSize(text, &units) < 0) {
    return {};
  }
  const auto* begin = static_cast<const char16_t*>(text);
  std::u16string value(begin, units);
  const size_t end = value.find(u'\0');
  if (end != std::u16string::npos) value.resize(end);
  return value;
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

}  // namespace

CBxMoveMyhomeDialog::CBxMoveMyhomeDialog(CCatalogBrowser* owner, CWnd* parent)
    : CBxDialog(kTemplateId, parent), owner_(owner) {}

CBxMoveMyhomeDialog::~CBxMoveMyhomeDialog() { ILFree(idList_); }

BOOL CBxMoveMyhomeDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  locationBox_.BindControlWindow(::GetDlgItem(m_hWnd, kLocationBoxId));
  ShowLocation();
  return TRUE;
}

void CBxMoveMyhomeDialog::OnBrowse() { BrowseLocation(); }

void CBxMoveMyhomeDialog::OnDefault() { SetDefaultLocation(); }

void CBxMoveMyhomeDialog::OnCurrentLocation() { SetCurrentLocation(); }

void CBxMoveMyhomeDialog::TakeIdListCopy(LPCITEMIDLIST list) {
  LPITEMIDLIST copy = ILClone(list);
  ILFree(idList_);
  idList_ = copy;
}

void CBxMoveMyhomeDialog::ShowLocation() {
  if (locationBox_.m_hWnd) ::SetWindowTextW(locationBox_.m_hWnd, path_.c_str());
}

void CBxMoveMyhomeDialog::BrowseLocation() {
  FolderSelectionRequest request;
  request.owner = m_hWnd;
  CString title;
  if (core::LoadResourceStringW(title, kSelectionTitleId))
    request.title = static_cast<LPCWSTR>(title);
  request.settingsKey = kSelectionSettings;
  FolderSelection chosen;
  if (RunFolderSelection(request, &chosen) != IDOK) return;
  TakeIdListCopy(chosen.idList);
  path_ = chosen.path;
  ShowLocation();
}

void CBxMoveMyhomeDialog::SetDefaultLocation() {
  VdaObject text = nullptr;
  VdaObject list = nullptr;
  if (VdaGetFolderInfo(kVdaFolderMyhome, &text, &list) >= 0 && text && list) {
    TakeIdListCopy(IdListOfObject(list));
    path_ = TextOfObject(text);
    EndWithSeparator(&path_);
  }
  ShowLocation();
  VdaFreeObject(text);
  VdaFreeObject(list);
}

void CBxMoveMyhomeDialog::SetCurrentLocation() {
  if (!owner_) return;
  // The catalog source names its current folder by path; the folder's
  // identifier list is made from it.
  std::u16string folder;
  ICatalogSource* source = owner_->Source();
  VdaObject text = nullptr;
  if (source && source->GetCurrentFolder(0, &text) >= 0) folder = TextOfObject(text);
  VdaFreeObject(text);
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
