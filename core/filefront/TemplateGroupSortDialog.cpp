/*
 * Shows the caller's template groups as rows of a two-column list view and lets the user add,
 * change, delete and reorder them. Button clicks arrive in WindowProc, which calls a handler; the
 * handler edits the caller's list through list_ first and then patches the matching row, so that
 * row n stays record n. selection_ is the shared index into both, and SelectRow ends a successful
 * edit by highlighting the row and setting the buttons again. Edits take effect in the caller's
 * list at once; this class holds no copy to roll back to.
 */
#include <algorithm>
#include <string>

#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../framework/AliasWnd.h"
#include "FileHelpers.h"
#include "TemplateGroupDialogs.h"
#include "TemplateGroupWindowParts.h"
#include "win/ListControls.h"

namespace core::filefront {

namespace {

constexpr char16_t kNameHeading[] = u"名前";
constexpr char16_t kFolderHeading[] = u"ﾌｫﾙﾀﾞ";
// LVM_GETSTRINGWIDTHW returns the bare width of the text; without some extra room the list view
// would cut the longest entry short.
constexpr int kColumnPadding = 8;
// The move buttons' picture-button style (system colours, never the
// default button), as the folder list editor's.
constexpr DWORD kMoveButtonStyle = 48;

std::u16string ShownFolder(const TemplateGroupRecord& record) {
  std::u16string folder(FieldText(record.folder));
  UpperCaseInPlace(folder);
  return folder;
}

int TextWidth(HWND list, const std::u16string& text) {
  return static_cast<int>(
      SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

}  // namespace

TemplateGroupSortDialog::TemplateGroupSortDialog(TemplateGroupList* list, int selection,
                                                 CWnd* parent)
    : CBxDialog(kTemplateGroupSortDialogId, parent), list_(list), selection_(selection) {}

void TemplateGroupSortDialog::DoDataExchange(CDataExchange* dx) {
  DDX_AliasWnd(dx, kUpId, upButton_);
  DDX_AliasWnd(dx, kDownId, downButton_);
}

HWND TemplateGroupSortDialog::List() const { return ::GetDlgItem(m_hWnd, kListId); }

BOOL TemplateGroupSortDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  record_.Load();
  PlaceSavedWindow(*this, record_.values.data());
  for (CBxAliasWnd* button : {&upButton_, &downButton_}) {
    button->SetStyleBits128(kMoveButtonStyle, FALSE);
    button->CallDirect3(button == &upButton_ ? kUpPicture : kDownPicture, 0, TRUE);
  }
  if (!FillList()) {
    EndDialog(kTemplateListNotFilled);
    return FALSE;
  }
  initialised_ = 1;
  ::SetFocus(List());
  // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the focus
  // to its own default control.
  return FALSE;
}

bool TemplateGroupSortDialog::FillList() {
  HWND list = List();
  if (!list) return false;
  SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
  // Removing column 0 shifts the others down, so the same index is deleted until the message
  // answers FALSE.
  while (SendMessageW(list, LVM_DELETECOLUMN, 0, 0)) {
  }
  const char16_t* headings[] = {kNameHeading, kFolderHeading};
  for (int c = 0; c < 2; ++c) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_SUBITEM;
    column.pszText = const_cast<LPWSTR>(headings[c]);
    column.iSubItem = c;
    SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c),
                 reinterpret_cast<LPARAM>(&column));
  }
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  int widths[2] = {TextWidth(list, kNameHeading), TextWidth(list, kFolderHeading)};
  TemplateGroupRecord record;
  // Rows are inserted under the record's own index, which is what lets selection_ serve for both
  // the view and the list.
  for (int i = 0; i < list_->GetRecordCount() && list_->GetRecord(i, &record); ++i) {
    const std::u16string name(FieldText(record.name));
    const std::u16string folder = ShownFolder(record);
    InsertRow(i, name, folder);
    widths[0] = std::max(widths[0], TextWidth(list, name));
    widths[1] = std::max(widths[1], TextWidth(list, folder));
  }
  for (int c = 0; c < 2; ++c)
    SendMessageW(list, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(c), widths[c] + kColumnPadding);
  SelectRow(selection_);
  return true;
}

void TemplateGroupSortDialog::InsertRow(int row, const std::u16string& name,
                                        const std::u16string& folder) {
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = row;
  item.pszText = const_cast<LPWSTR>(name.c_str());
  SendMessageW(List(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  SetRowTexts(row, name, folder);
}

void TemplateGroupSortDialog::SetRowTexts(int row, const std::u16string& name,
                                          const std::u16string& folder) {
  const std::u16string* texts[] = {&name, &folder};
  for (int c = 0; c < 2; ++c) {
    LVITEMW item{};
    item.iSubItem = c;
    item.pszText = const_cast<LPWSTR>(texts[c]->c_str());
    SendMessageW(List(), LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
  }
}

// Built-in groups can be moved but not changed or deleted. OnChange and OnDelete test only that
// the record exists, so the protection rests on the states set here. With three records and
// selection_ 0, Up is off and Down is on; in an empty list selected is false and all four are off.
void TemplateGroupSortDialog::UpdateButtons() {
  const int count = list_->GetRecordCount();
  const bool selected = selection_ >= 0 && selection_ < count;
  const bool userGroup = selected && !list_->IsBuiltInAt(selection_);
  const std::pair<UINT, bool> states[] = {{kDeleteId, userGroup},
                                          {kChangeId, userGroup},
                                          {kUpId, selected && selection_ > 0},
                                          {kDownId, selected && selection_ < count - 1}};
  for (const auto& [id, enable] : states) {
    if (CBxDlgItem* item = FindItem(id)) {
      item->EnableWindow(enable ? TRUE : FALSE);
    } else if (HWND window = ::GetDlgItem(m_hWnd, static_cast<int>(id))) {
      ::EnableWindow(window, enable ? TRUE : FALSE);
    }
  }
}

void TemplateGroupSortDialog::SelectRow(int row) {
  selection_ = row;
  SelectListRow(List(), row);
  UpdateButtons();
}

void TemplateGroupSortDialog::OnNotify(const NMHDR& header) {
  if (header.idFrom != kListId) return;
  if (header.code == LVN_ITEMCHANGED || header.code == NM_SETFOCUS) {
    const int first = FirstSelectedRow(List());
    // SelectListRow clears the old selection before setting the new one, and that first step can
    // notify with no row selected; the old index is kept then.
    if (first >= 0) selection_ = first;
    UpdateButtons();
  } else if (header.code == NM_CLICK) {
    // A click on the empty area below the rows deselects the row, so the last one is selected
    // again.
    if (FirstSelectedRow(List()) < 0) SelectRow(selection_);
  }
}

void TemplateGroupSortDialog::OnAdd() {
  TemplateGroupEditDialog edit(true, list_, this);
  if (RunDialogById(kTemplateGroupEditDialogId, &edit, m_hWnd) != IDOK) return;
  const std::u16string name(FieldText(edit.Output().name));
  const std::u16string folder(FieldText(edit.Output().folder));
  list_->AddNewGroup(name, folder);
  const int row = list_->GetRecordCount() - 1;
  InsertRow(row, name, folder);
  SelectRow(row);
}

void TemplateGroupSortDialog::OnChange() {
  TemplateGroupRecord record;
  if (!list_->GetRecord(selection_, &record)) return;
  TemplateGroupEditDialog edit(false, list_, this);
  edit.SetInput(record);
  if (RunDialogById(kTemplateGroupEditDialogId, &edit, m_hWnd) != IDOK) return;
  // Replaces the record by unlinking it and inserting the new one at the same index. In A B C with
  // index 1, removing B leaves C at 1, and the new record goes before C; for the last index
  // nothing is left there and the insert appends.
  list_->RemoveAt(selection_);
  list_->InsertRecordBefore(selection_, edit.Output());
  SetRowTexts(selection_, std::u16string(FieldText(edit.Output().name)),
              ShownFolder(edit.Output()));
  SelectRow(selection_);
}

void TemplateGroupSortDialog::OnDelete() {
  TemplateGroupRecord record;
  if (!list_->GetRecord(selection_, &record)) return;
  const std::u16string name(FieldText(record.name));
  // The row is deleted only after the record was really unlinked, so a refused question or a
  // failed removal leaves view and list in step.
  if (ReportErrorWithPlace(kDeleteGroupQuestion, 1, name.c_str()) == kDeleteGroupConfirmed &&
      list_->RemoveAt(selection_)) {
    SendMessageW(List(), LVM_DELETEITEM, static_cast<WPARAM>(selection_), 0);
    // The next record has moved up into this index. Deleting the last one leaves no such record,
    // e.g. index 4 with a new count of 4, and the selection returns to the top.
    if (selection_ >= list_->GetRecordCount()) selection_ = 0;
  }
  SelectRow(selection_);
}

void TemplateGroupSortDialog::OnMove(int direction) {
  // Copied to a local because notifications sent while the row is deleted and inserted again run
  // OnNotify, which can write selection_.
  const int row = selection_;
  const int count = list_->GetRecordCount();
  const int target = row + direction;
  if (row < 0 || row >= count || target < 0 || target >= count) return;
  TemplateGroupRecord record;
  list_->GetRecord(row, &record);
  list_->MoveRecord(row, direction);
  SendMessageW(List(), LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
  InsertRow(target, std::u16string(FieldText(record.name)), ShownFolder(record));
  SelectRow(target);
}

LRESULT TemplateGroupSortDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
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
        case kUpId:
          OnMove(-1);
          return 0;
        case kDownId:
          OnMove(1);
          return 0;
        default:
          break;
      }
      break;
    case WM_NOTIFY:
      OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
      break;
    case WM_DESTROY:
      // The rectangle has to be read here, while the window still exists; the record is saved only
      // after it was filled.
      StoreWindowRect(*this, record_.values.data());
      record_.Save();
      initialised_ = 0;
      break;
    default:
      break;
  }
  return CBxDialog::WindowProc(message, wParam, lParam);
}

}  // namespace core::filefront
