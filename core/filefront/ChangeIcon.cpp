#include "ChangeIcon.h"

#include "../commondialogs/MessageBoxes.h"
#include "../controls/BuiltInCtrl.h"
#include "../controls/ControlHelpers.h"
#include "../framework/BxDlgItem.h"
#include "IconDisplayNumbers.h"
#include "OleDialogTexts.h"
#include "OleFileSelect.h"
#include "bwvda/VdaPaths.h"
#include "com/ComApi.h"
#include "ole/IconSource.h"
#include "win/Dialog.h"
#include "win/Image.h"
#include "win/Text.h"

namespace core {

int GetClassDefaultIcon(void*, REFCLSID clsid, LPOLESTR* path, int* index) {
  if (!path || !index) return 0;
  *path = nullptr;
  *index = 0;
  // The one icon-source rule of OLE classes: "DefaultIcon", the server of an
  // OLE 1 class, else "OLE2.DLL" 0.
  LPOLESTR file = nullptr;
  int number = 0;
  if (!GetIconSource(clsid, &file, &number) || !file) return 0;
  *path = file;
  *index = number;
  return 1;
}

ChangeIconControls SetUpChangeIconDialog(const ChangeIconRequest& request) {
  ChangeIconControls controls;
  if (request.clsid == GUID{}) {
    controls.defaultFile = kPackagerIconFile;
    controls.defaultIndex = 0;
  } else {
    LPOLESTR path = nullptr;
    int index = 0;
    if (GetClassDefaultIcon(nullptr, request.clsid, &path, &index) && path) {
      controls.defaultFile = path;
      controls.defaultIndex = index;
    }
    CoTaskMemFree(path);
  }
  controls.currentFile = request.iconFile;
  controls.currentIndex = request.iconIndex;
  controls.previewFile = request.iconFile;
  controls.previewLabel = request.label;
  controls.previewIndex = request.iconIndex;
  controls.iconListFile = request.iconFile;
  controls.iconListChoice = 1;
  controls.fileName = request.iconFile;
  controls.label = request.label;
  return controls;
}

namespace {

constexpr UINT kCurrentRadio = 3000;
constexpr UINT kDefaultRadio = 3001;
constexpr UINT kFileRadio = 3002;
constexpr UINT kFileNameEdit = 3003;
constexpr UINT kIconList = 3004;
constexpr UINT kLabelEdit = 3005;
constexpr UINT kBrowseButton = 3007;
constexpr UINT kCurrentDisplay = 3008;
constexpr UINT kDefaultDisplay = 3009;
constexpr UINT kPreviewDisplay = 3010;
// The icon list's event: an icon was picked (its 1-based number).
constexpr DISPID kIconPicked = 1;

// The icon file selection.
constexpr uint32_t kIconSelectToolbarMask = 0x43EF0000;
constexpr char16_t kIconSelectRecordPath[] = u"Common\\OleUI\\Icon\\FileSelect";
const std::pair<uint32_t, uint32_t> kIconSelectHelpIds[] = {
    {0, 3000000001u}, {2051, 3100010356u}, {2006, 3100010357u}, {2007, 3100010357u}};
// A chosen file that holds no icon.
constexpr uint32_t kNoIconsMessage = 0x040102F0;

// Whether the file holds an icon: for files without one ExtractIcon
// answers a number up to 32, which no icon handle's low word reads as. The
// probe icon is given back at once.
bool IsIconSource(const std::u16string& path) {
  if (path.empty()) return false;
  HICON icon = ExtractIconA(AfxGetInstanceHandle(), win::WideToAnsiLenient(path).c_str(), 0);
  if (LOWORD(reinterpret_cast<ULONG_PTR>(icon)) <= 32) return false;
  DestroyIcon(icon);
  return true;
}

}  // namespace

CBxChangeIconDialog::CBxChangeIconDialog(const ChangeIconRequest& request, CWnd* parent)
    : CBxDialog(kTemplateId, parent), request_(request) {}

void CBxChangeIconDialog::SetDisplay(UINT id, const std::u16string& file, int index,
                                     const std::u16string* label) {
  IBxCtrl* control = FindNativeControl(::GetDlgItem(GetSafeHwnd(), static_cast<int>(id)));
  if (!control) return;
  control->SetProperty(kIconFileNumber, VT_BSTR, file.c_str());
  control->SetProperty(kIconIndexNumber, VT_I4, static_cast<LONG>(index));
  if (label) control->SetProperty(kDisplayLabel, VT_BSTR, label->c_str());
}

BEGIN_EVENTSINK_MAP(CBxChangeIconDialog, CBxDialog)
ON_EVENT(CBxChangeIconDialog, kIconList, kIconPicked, OnIconPicked)
END_EVENTSINK_MAP()

BOOL CBxChangeIconDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  controls_ = SetUpChangeIconDialog(request_);
  SetDisplay(kCurrentDisplay, controls_.currentFile, controls_.currentIndex, nullptr);
  SetDisplay(kDefaultDisplay, controls_.defaultFile, controls_.defaultIndex, nullptr);
  ShowPreview();
  if (IBxCtrl* list = FindNativeControl(::GetDlgItem(GetSafeHwnd(), static_cast<int>(kIconList)))) {
    // A new file clears the list's choice, which the list reports: the
    // choice to make is read first.
    const LONG choice = controls_.iconListChoice;
    list->SetProperty(kIconFileNumber, VT_BSTR, controls_.iconListFile.c_str());
    list->SetProperty(kIconIndexNumber, VT_I4, choice);
  }
  if (CBxDlgItem* edit = FindItem(kFileNameEdit)) edit->SetWindowText(controls_.fileName.c_str());
  if (CBxDlgItem* edit = FindItem(kLabelEdit)) edit->SetWindowText(controls_.label.c_str());
  for (UINT id : {kCurrentRadio, kDefaultRadio, kFileRadio}) {
    if (CBxDlgItem* radio = FindItem(id))
      radio->SendMessage(BM_SETCHECK, id == kCurrentRadio ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  // The focus is on the first radio: not the dialog's default.
  if (CBxDlgItem* radio = FindItem(kCurrentRadio)) radio->SetFocus();
  return FALSE;
}

void CBxChangeIconDialog::ShowPreview() {
  SetDisplay(kPreviewDisplay, controls_.previewFile, controls_.previewIndex,
             &controls_.previewLabel);
}

void CBxChangeIconDialog::PreviewListIcon(int number) {
  IBxCtrl* list = FindNativeControl(::GetDlgItem(GetSafeHwnd(), static_cast<int>(kIconList)));
  if (!list) return;
  CString file;
  if (list->GetProperty(kIconFileNumber, VT_BSTR, &file) != S_OK) return;
  controls_.previewFile = file.str();
  // A list with no icon chosen (refilled from a typed name) offers its
  // first: index -1 would ask an icon source for its number of icons.
  controls_.previewIndex = number > 0 ? number - 1 : 0;
  ShowPreview();
}

BOOL CBxChangeIconDialog::OnIconPicked(DISPPARAMS* params) {
  if (!params || params->cArgs != 1) return FALSE;
  const int number = static_cast<int>(BxVariantLong(params->rgvarg[0]));
  controls_.iconListChoice = number;
  // The pick reaches the preview only while the file's icon is the one
  // chosen.
  CBxDlgItem* fileRadio = FindItem(kFileRadio);
  if (number != 0 && fileRadio && fileRadio->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED)
    PreviewListIcon(number);
  return TRUE;
}

LRESULT CBxChangeIconDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    const UINT id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    if (code == BN_CLICKED && (id == kCurrentRadio || id == kDefaultRadio)) {
      const bool current = id == kCurrentRadio;
      controls_.previewFile = current ? controls_.currentFile : controls_.defaultFile;
      controls_.previewIndex = current ? controls_.currentIndex : controls_.defaultIndex;
      ShowPreview();
    } else if (code == BN_CLICKED && id == kFileRadio) {
      IBxCtrl* list = FindNativeControl(::GetDlgItem(GetSafeHwnd(), static_cast<int>(kIconList)));
      LONG chosen = 0;
      if (list) list->GetProperty(kIconIndexNumber, VT_I4, &chosen);
      PreviewListIcon(static_cast<int>(chosen));
    } else if (code == BN_CLICKED && id == kBrowseButton) {
      BrowseForIconFile();
    }
  } else if (message == kItemFocusLost && wParam == kLabelEdit) {
    // Leaving the label puts it under the preview's icon.
    if (CBxDlgItem* edit = FindItem(kLabelEdit)) controls_.previewLabel = edit->GetWindowText();
    ShowPreview();
  } else if (message == kItemFocusLost && wParam == kFileNameEdit) {
    // Leaving the file name lists the icons of what it names, unchecked:
    // a name that holds no icons empties the list.
    CBxDlgItem* edit = FindItem(kFileNameEdit);
    IBxCtrl* list = FindNativeControl(::GetDlgItem(GetSafeHwnd(), static_cast<int>(kIconList)));
    if (edit && list) {
      controls_.fileName = edit->GetWindowText();
      controls_.iconListFile = controls_.fileName;
      list->SetProperty(kIconFileNumber, VT_BSTR, controls_.iconListFile.c_str());
    }
  }
  return CBxDialog::WindowProc(message, wParam, lParam);
}

void CBxChangeIconDialog::ListIconsOf(const std::u16string& file) {
  controls_.iconListFile = file;
  controls_.iconListChoice = 1;
  IBxCtrl* list = FindNativeControl(::GetDlgItem(GetSafeHwnd(), static_cast<int>(kIconList)));
  if (!list) return;
  list->SetProperty(kIconFileNumber, VT_BSTR, file.c_str());
  list->SetProperty(kIconIndexNumber, VT_I4, static_cast<LONG>(1));
}

void CBxChangeIconDialog::BrowseForIconFile() {
  CBxDlgItem* edit = FindItem(kFileNameEdit);
  const std::u16string typed = edit ? edit->GetWindowText() : std::u16string();
  std::u16string drive, folder, name;
  VdaSplitPath(typed.c_str(), &drive, &folder, &name, nullptr);
  OleFileSelectRequest request;
  request.toolbarMask = kIconSelectToolbarMask;
  request.initialFolder = OleFileSelectFolder();
  request.helpIds.assign(std::begin(kIconSelectHelpIds), std::end(kIconSelectHelpIds));
  request.initialPath = drive + folder;
  request.filterNames = {BxResourceText(kIconFilesFilterText), BxResourceText(kAllFilesFilterText)};
  request.fileName = name;
  request.recordPath = kIconSelectRecordPath;
  std::u16string chosen;
  if (ChooseOleFile(request, &chosen) != IDOK) return;
  if (!IsIconSource(chosen)) {
    messages::ShowMessageBox(kNoIconsMessage, nullptr, 1, 1, 0, nullptr);
    return;
  }
  controls_.fileName = chosen;
  if (edit) edit->SetWindowText(chosen.c_str());
  ListIconsOf(chosen);
}

void CBxChangeIconDialog::OnOK() {
  // The preview's icon and label are the dialog's answer; until OK the
  // request's values stand (Cancel keeps them).
  request_.iconFile = controls_.previewFile;
  request_.iconIndex = controls_.previewIndex;
  request_.label = controls_.previewLabel;
  CBxDialog::OnOK();
}

}  // namespace core
