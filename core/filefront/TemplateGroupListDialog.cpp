/*
 * Shows template groups, or the categories of a built-in group, as icon rows and answers which row
 * was chosen. A row's number is also its record's index in list_, and selection_ holds that index
 * for the buttons, the edits and the caller. Adding, changing, deleting and sorting alter list_
 * directly, after which the rows are rebuilt by FillList and a row is selected again. Opening
 * restores the saved window and row, and OnDestroy saves them, with separate row fields for the
 * group and category levels.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../framework/ResourceModules.h"
#include "FileHelpers.h"
#include "TemplateGroupDialogs.h"
#include "TemplateGroupWindowParts.h"
#include "win/Image.h"
#include "win/ImageList.h"
#include "win/ListControls.h"
#include "win/Resources.h"

namespace core::filefront {

namespace {

constexpr int kIconSize = 48;
constexpr COLORREF kTransparentPurple = 0x800080;
// Help ids: {group level, category level} x {open, save}.
constexpr DWORD kGroupHelp[2] = {20281, 20334};
constexpr DWORD kCategoryHelp[2] = {20282, 20335};
constexpr char16_t kOpenCaption[] = u"ﾃﾝﾌﾟﾚｰﾄｸﾞﾙｰﾌﾟ一覧（開く）";
// Layout: the buttons' right edges stay this far from the client area's
// right edge; the list ends this far left of them and above the bottom.
constexpr int kButtonRightMargin = 9;
constexpr int kListToButtons = 7;
constexpr int kListBottomMargin = 23;
constexpr POINT kMinimumTrackSize{540, 360};
constexpr UINT kButtons[] = {IDOK,
                             IDCANCEL,
                             9,
                             TemplateGroupListDialog::kAddId,
                             TemplateGroupListDialog::kDeleteId,
                             TemplateGroupListDialog::kChangeId,
                             TemplateGroupListDialog::kSortId,
                             TemplateGroupListDialog::kBackId};
// The record's fields (0-based): the selected group row, category row.
constexpr size_t kGroupRowField = 5;
constexpr size_t kCategoryRowField = 6;
// The folder probe's name and what the storage error of a missing folder
// is shown as (-3 without a drive type; 15 on a CD-ROM drive).
constexpr char kProbeName[] = "drav_tmp";
constexpr int kNotFoundMessage = 11;
constexpr int kNotFoundOnCdRomMessage = 15;
constexpr int kRetryAnswer = 2;

HBITMAP LoadCoreBitmap(int32_t id) {
  const auto resourceId = static_cast<WORD>(id);
  HMODULE module = FindResourceModule(kResourceTypeBitmap, resourceId);
  return module ? LoadBitmapW(module, MAKEINTRESOURCEW(resourceId)) : nullptr;
}

// Whether the chosen group's folder can be used; asks the user to retry
// while the folder is missing.
bool CheckGroupFolder(const TemplateGroupRecord& record) {
  std::string folder;
  ToMultibyte(std::u16string(FieldText(record.folder)), &folder);
  // Goes round again only on the retry answer, for instance after a disc was inserted. On false
  // OnOK leaves the dialog open, so the user can pick another group.
  for (;;) {
    if (PathExists(folder)) return true;
    const std::string probe = folder + kProbeName;
    const int error = ProbeFileAccess(probe, 2, 0);
    // The empty path keeps the drive out of this test, so a missing folder gives 11 whatever the
    // drive. Only the call below, which is given the probe's path, can give 15 for a CD-ROM drive.
    if (StorageErrorMessage(error, std::string()) != kNotFoundMessage) {
      ReportError(kGroupFolderUncheckable, 1, nullptr);
      return false;
    }
    const uint32_t message = StorageErrorMessage(error, probe) == kNotFoundOnCdRomMessage
                                 ? kGroupFolderMissingOnCdRom
                                 : kGroupFolderMissing;
    if (ReportError(message, 1, nullptr) != kRetryAnswer) return false;
  }
}

}  // namespace

// The level is fixed here from the list's kind; ChooseGroup makes a new dialog each time it goes
// down into categories or back up. It decides the saved row field, the visible buttons and the
// help page.
TemplateGroupListDialog::TemplateGroupListDialog(int mode, TemplateGroupList* list, CWnd* parent)
    : KeptSizeDialog(kTemplateGroupListDialogId, parent, kMinimumTrackSize),
      mode_(mode),
      list_(list),
      categoryLevel_(list->IsCategoryList() ? 1 : 0) {}

HWND TemplateGroupListDialog::List() const { return ::GetDlgItem(m_hWnd, kListId); }

BOOL TemplateGroupListDialog::OnInitDialog() {
  record_.Load();
  selection_ = record_.values[categoryLevel_ ? kCategoryRowField : kGroupRowField];
  CBxDialog::OnInitDialog();
  PlaceSavedWindow(*this, record_.values.data());
  LayOut();
  // ChooseGroup treats this result like a cancel, since it is neither IDOK nor kBackToGroupList.
  if (!FillList()) {
    EndDialog(kTemplateListNotFilled);
    return FALSE;
  }
  if (mode_ == 0) SetWindowTextW(m_hWnd, kOpenCaption);
  if (CBxDlgItem* add = FindItem(kAddId)) add->ShowWindow(categoryLevel_ ? SW_HIDE : SW_SHOW);
  if (CBxDlgItem* back = FindItem(kBackId)) back->ShowWindow(categoryLevel_ ? SW_SHOW : SW_HIDE);
  SetItemHelpId(0xFFFF, (categoryLevel_ ? kCategoryHelp : kGroupHelp)[mode_ ? 1 : 0]);
  const int count = list_->GetRecordCount();
  // The saved row may come from a longer list: row 7 saved with 5 records now present becomes row
  // 0. An empty list gives 0 as well, so later uses must still check the index against the list.
  if (selection_ < 0 || selection_ >= count) selection_ = 0;
  SelectRow(selection_);
  UpdateButtons();
  ::SetFocus(List());
  initialised_ = 1;
  return FALSE;
}

bool TemplateGroupListDialog::FillList() {
  HWND list = List();
  if (!list) return false;
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  const int count = list_->GetRecordCount();
  // The growth step is kept at 1 or more, also for an empty list.
  HIMAGELIST images =
      ImageList_Create(kIconSize, kIconSize, ILC_COLOR24 | ILC_MASK, 0, std::max(count, 1));
  if (!images) return false;
  std::vector<std::u16string> names;
  TemplateGroupRecord record;
  for (int i = 0; i < count && list_->GetRecord(i, &record); ++i) {
    // Every record has its row, the rows standing for the records by
    // index: a record whose picture is missing shows the user groups'.
    HBITMAP bitmap = LoadCoreBitmap(record.bitmapId);
    if (!bitmap) bitmap = LoadCoreBitmap(kUserGroupBitmap);
    if (bitmap) {
      ImageList_AddMasked(images, bitmap, kTransparentPurple);
      // The image list keeps its own copy of the picture, so the bitmap can go at once.
      DeleteObject(bitmap);
    }
    names.emplace_back(FieldText(record.name));
  }
  // The control hands back the image list it used before, which is destroyed only after the new
  // one is in place. Every refill makes a new image list, so leaving this out would leak one each
  // time.
  HIMAGELIST previous = reinterpret_cast<HIMAGELIST>(
      SendMessageW(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images)));
  if (previous) ImageList_Destroy(previous);
  for (size_t row = 0; row < names.size(); ++row) {
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = static_cast<int>(row);
    item.iImage = static_cast<int>(row);
    item.pszText = const_cast<LPWSTR>(names[row].c_str());
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  return true;
}

// Moves the buttons to the right edge at their own widths, then gives the list the space left of
// the leftmost one. In a client area 600 wide, a button 90 wide runs from 501 to 591 and the list
// ends at 494. Hidden buttons are moved and counted too.
void TemplateGroupListDialog::LayOut() {
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  int column = client.right;
  for (UINT id : kButtons) {
    CBxDlgItem* button = FindItem(id);
    if (!button) continue;
    RECT r{};
    button->GetItemRect(&r);
    const int width = r.right - r.left;
    r.right = client.right - kButtonRightMargin;
    r.left = r.right - width;
    button->MoveItem(r);
    column = std::min<int>(column, r.left);
  }
  if (CBxDlgItem* list = FindItem(kListId)) {
    RECT r{};
    list->GetItemRect(&r);
    r.right = column - kListToButtons;
    r.bottom = client.bottom - kListBottomMargin;
    list->MoveItem(r);
  }
}

// Adding and sorting need only permission to edit; deleting and changing also need a selected row
// that exists and is not built in. The range check covers an empty list, where selection_ is 0 but
// there is no record.
void TemplateGroupListDialog::UpdateButtons() {
  const bool allowed = editingAllowed_ != 0;
  const bool userGroup =
      allowed && selection_ < list_->GetRecordCount() && !list_->IsBuiltInAt(selection_);
  const std::pair<UINT, bool> states[] = {
      {kAddId, allowed}, {kSortId, allowed}, {kDeleteId, userGroup}, {kChangeId, userGroup}};
  for (const auto& [id, enable] : states)
    if (CBxDlgItem* button = FindItem(id)) button->EnableWindow(enable ? TRUE : FALSE);
}

void TemplateGroupListDialog::SelectRow(int row) {
  selection_ = row;
  SelectListRow(List(), row);
}

void TemplateGroupListDialog::OnNotify(const NMHDR& header) {
  if (header.idFrom != kListId) return;
  if (header.code == LVN_ITEMCHANGED) {
    const int first = FirstSelectedRow(List());
    // When the selection moves, the old row can be cleared before the new one is set, and no row
    // is selected in between. selection_ then keeps its last value instead of becoming -1.
    if (first >= 0) selection_ = first;
    UpdateButtons();
  } else if (header.code == NM_CLICK) {
    // A row always stays selected.
    if (FirstSelectedRow(List()) < 0) SelectRow(selection_);
  } else if (header.code == NM_DBLCLK) {
    // A double click off the items clears the selection first.
    if (FirstSelectedRow(List()) >= 0) OnOK();
  }
}

// Double clicks on a row come through here as well. The dialog stays open when the row has no
// record or its folder cannot be used.
void TemplateGroupListDialog::OnOK() {
  TemplateGroupRecord record;
  if (!list_->GetRecord(selection_, &record)) return;
  if (CheckGroupFolder(record)) EndDialog(IDOK);
}

void TemplateGroupListDialog::OnAdd() {
  TemplateGroupEditDialog edit(true, list_, this);
  if (RunDialogById(kTemplateGroupEditDialogId, &edit, m_hWnd) == IDOK) {
    list_->AddNewGroup(FieldText(edit.Output().name), FieldText(edit.Output().folder));
    FillList();
    // Relies on the new group being the last record of the list.
    SelectRow(list_->GetRecordCount() - 1);
  }
  ::SetFocus(List());
}

void TemplateGroupListDialog::OnChange() {
  TemplateGroupRecord record;
  if (!list_->GetRecord(selection_, &record)) return;
  TemplateGroupEditDialog edit(false, list_, this);
  edit.SetInput(record);
  if (RunDialogById(kTemplateGroupEditDialogId, &edit, m_hWnd) == IDOK) {
    // Both texts are written even if only one was edited; the template group loop compares the
    // list with its snapshot to decide about saving.
    list_->SetRecordText(selection_, TemplateGroupList::kNameText, FieldText(edit.Output().name));
    list_->SetRecordText(selection_, TemplateGroupList::kFolderText,
                         FieldText(edit.Output().folder));
    FillList();
    SelectRow(selection_);
  }
  ::SetFocus(List());
}

void TemplateGroupListDialog::OnDelete() {
  TemplateGroupRecord record;
  if (list_->GetRecord(selection_, &record)) {
    const std::u16string name(FieldText(record.name));
    if (ReportErrorWithPlace(kDeleteGroupQuestion, 1, name.c_str()) == kDeleteGroupConfirmed) {
      list_->RemoveAt(selection_);
      FillList();
      // Keeps the same row number, which is now the following group, or steps back to the new last
      // row. Deleting row 3 of 4 selects row 2; deleting the only row gives -1, raised to 0.
      SelectRow(std::max(0, std::min(list_->GetRecordCount() - 1, selection_)));
    }
  }
  ::SetFocus(List());
}

void TemplateGroupListDialog::OnSort() {
  // The sort dialog edits its list as the user works, so it gets a copy, and list_ takes over the
  // result only on IDOK. Cancelling thus undoes all of its moves, additions and deletions.
  auto copy = std::make_unique<TemplateGroupList>();
  copy->CopyFrom(*list_);
  TemplateGroupSortDialog sort(copy.get(), selection_, this);
  if (RunDialogById(kTemplateGroupSortDialogId, &sort, m_hWnd) == IDOK) {
    list_->CopyFrom(*copy);
    FillList();
    SelectRow(sort.Selection());
  }
  ::SetFocus(List());
}

// The list control still exists at this point, because a parent window gets WM_DESTROY before its
// children are destroyed. That lets the last image list be taken off the control and destroyed
// here.
void TemplateGroupListDialog::OnDestroy() {
  StoreWindowRect(*this, record_.values.data());
  if (categoryLevel_) {
    record_.values[kCategoryRowField] = selection_;
  } else {
    // Another group: its categories start again at the first row.
    if (selection_ != record_.values[kGroupRowField]) record_.values[kCategoryRowField] = 0;
    record_.values[kGroupRowField] = selection_;
  }
  record_.Save();
  initialised_ = 0;
  if (HWND list = List()) {
    HIMAGELIST images =
        reinterpret_cast<HIMAGELIST>(SendMessageW(list, LVM_SETIMAGELIST, LVSIL_NORMAL, 0));
    if (images) ImageList_Destroy(images);
  }
}

LRESULT TemplateGroupListDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) != BN_CLICKED) break;
      switch (LOWORD(wParam)) {
        case kAddId:
          OnAdd();
          return 0;
        case kChangeId:
          OnChange();
          return 0;
        case kDeleteId:
          OnDelete();
          return 0;
        case kSortId:
          OnSort();
          return 0;
        case kBackId:
          // Going back skips the folder check, as no row is being chosen.
          EndDialog(kBackToGroupList);
          return 0;
        default:
          break;
      }
      break;
    case WM_NOTIFY:
      OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
      // Notifications go on to the base class after OnNotify, unlike the handled button clicks
      // above. Buttons without a case, OK and Cancel among them, are left to the base class too.
      break;
    default:
      break;
  }
  return KeptSizeDialog::WindowProc(message, wParam, lParam);
}

}  // namespace core::filefront
