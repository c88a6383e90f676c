/*
 * Keeps text entries in step with a list control and runs the dialog that opens or deletes the
 * checked ones. The check marks live in the list, and the buttons follow them through the list's
 * event. Deletions go through the history, which removes the entry and its row together, so the
 * dialog does not delete rows itself. On opening, the marks are copied into chosen_ before the
 * dialog ends, so the caller can still read them afterwards.
 */
#include "LoadHistoryDialog.h"

#include "../commondialogs/MessageBoxes.h"
#include "zidu/OleDispatchDriver.h"

namespace {

// The list box's numbers the dialog uses.
constexpr DISPID kItemFlag2 = 27;
constexpr DISPID kCheckChangedEvent = 5;

}  // namespace

// The list is borrowed, not owned. Passing null unbinds it, and later changes then touch the
// entries alone.
void CLoadHistory::ShowIn(CBxAliasWnd* list) {
  list_ = list;
  if (!list_) return;
  list_->ResetList();
  for (const CString& text : entries_) list_->AppendListItemObject(text);
}

CString CLoadHistory::GetEntryText(int index) const {
  if (index < 0 || index >= GetCount()) return CString();
  return entries_[index];
}

void CLoadHistory::ClearEntryText(int index) {
  if (index >= 0 && index < GetCount()) entries_[index] = CString();
}

void CLoadHistory::RemoveEntry(int index) {
  if (index < 0 || index >= GetCount()) return;
  entries_.erase(entries_.begin() + index);
  // Entry 2 stands in row 3, hence the added 1.
  if (list_) list_->DeleteListItem(index + 1);
}

void CLoadHistory::UpdateAfterEmptying() {
  if (!list_) return;
  for (int i = 0; i < GetCount(); ++i) list_->SetListItemText(i + 1, entries_[i]);
}

void CLoadHistory::RemoveAll() {
  entries_.clear();
  if (list_) list_->ResetList();
}

BEGIN_EVENTSINK_MAP(LoadHistoryDialog, CBxDialog)
ON_EVENT(LoadHistoryDialog, LoadHistoryDialog::kListId, kCheckChangedEvent, OnListEvent5)
END_EVENTSINK_MAP()

LoadHistoryDialog::LoadHistoryDialog(CLoadHistory* history, bool multipleOpen, CWnd* parent)
    : CBxDialog(kTemplateId, parent), history_(history), multipleOpen_(multipleOpen) {}

BOOL LoadHistoryDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  // Binding comes first: ShowIn writes through list_, and UpdateButtons counts its rows.
  list_.BindControlWindow(::GetDlgItem(m_hWnd, kListId));
  if (history_) history_->ShowIn(&list_);
  UpdateButtons();
  return TRUE;
}

LRESULT LoadHistoryDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case kOpenId:
        OnOpen();
        return 0;
      case kDeleteId:
        OnDelete();
        return 0;
      case kDeleteAllId:
        OnDeleteAll();
        return 0;
      case kCloseId:
        // Ends with the same result as a successful open, so callers tell the two apart by
        // AnyChosen.
        EndDialog(1);
        return 0;
      default:
        break;
    }
  }
  return CBxDialog::WindowProc(message, wParam, lParam);
}

BOOL LoadHistoryDialog::OnListEvent5(DISPPARAMS*) {
  UpdateButtons();
  return TRUE;
}

BOOL LoadHistoryDialog::IsRowChosen(int row) const {
  // Testing row >= 1 before the cast keeps a negative number from turning into a huge unsigned
  // one. Before OnOpen has run, chosen_ is empty and every row gives FALSE.
  return row >= 1 && static_cast<size_t>(row) <= chosen_.size() && chosen_[row - 1];
}

int LoadHistoryDialog::RowCount() { return static_cast<int>(list_.GetItemCount()); }

bool LoadHistoryDialog::IsChecked(int row) {
  BOOL checked = FALSE;
  list_.InvokeHelper(kItemFlag2, DISPATCH_PROPERTYGET, VT_BOOL, &checked, PTS_I4,
                     static_cast<LONG>(row));
  return checked != FALSE;
}

void LoadHistoryDialog::SetChecked(int row, bool checked) {
  list_.InvokeHelper(kItemFlag2, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_BOOL,
                     static_cast<LONG>(row), checked ? TRUE : FALSE);
}

void LoadHistoryDialog::EnableButton(UINT id, bool enable) {
  // Buttons may be windowless items of the dialog.
  if (CBxDlgItem* button = FindItem(id)) button->EnableWindow(enable ? TRUE : FALSE);
}

void LoadHistoryDialog::FocusItem(UINT id) {
  if (CBxDlgItem* item = FindItem(id)) item->SetFocus();
}

int LoadHistoryDialog::Ask(uint32_t message) {
  return core::messages::ShowMessageBox(message, nullptr, 1, 1, 0, nullptr);
}

void LoadHistoryDialog::UpdateButtons() {
  int checked = 0;
  for (int row = 1; row <= RowCount(); ++row) checked += IsChecked(row) ? 1 : 0;
  if (checked == 0) {
    EnableButton(kOpenId, false);
    EnableButton(kDeleteId, false);
  } else if (checked == 1 || multipleOpen_) {
    EnableButton(kOpenId, true);
    EnableButton(kDeleteId, true);
  } else {
    // Several rows are checked but only one may be opened. The delete button keeps its state, so
    // it stays enabled when the second check follows the first.
    EnableButton(kOpenId, false);
  }
}

void LoadHistoryDialog::OnOpen() {
  if (!history_) return;
  anyChosen_ = FALSE;
  // Starts afresh on each attempt, because the dialog stays open when nothing is checked.
  chosen_.assign(static_cast<size_t>(RowCount()), false);
  for (int row = 1; row <= RowCount(); ++row) {
    if (!IsChecked(row)) continue;
    chosen_[row - 1] = true;
    anyChosen_ = TRUE;
  }
  if (anyChosen_) {
    EndDialog(1);
  } else {
    Ask(kNothingChosenMessage);
  }
}

void LoadHistoryDialog::OnDelete() {
  if (!history_) return;
  bool anyChecked = false;
  for (int row = 1; row <= RowCount() && !anyChecked; ++row) anyChecked = IsChecked(row);
  if (!anyChecked) {
    Ask(kNothingChosenMessage);
    return;
  }
  if (Ask(kDeleteQuestionMessage) != kConsent) return;
  // Goes from the last row up, since a removal renumbers the rows below it. With rows 2 and 4
  // checked, row 4 goes first and row 2 is still row 2.
  for (int row = RowCount(); row >= 1; --row) {
    if (!IsChecked(row)) continue;
    const int boundary = history_->GetBoundaryIndex();
    // With 5 entries and boundary 3, entries 3 and 4 are emptied, stopping early at one already
    // empty. The default boundary lies beyond the entries and skips this.
    if (boundary >= 0 && boundary < history_->GetCount()) {
      bool emptied = false;
      for (int i = boundary; i < history_->GetCount() && !history_->GetEntryText(i).IsEmpty();
           ++i) {
        history_->ClearEntryText(i);
        emptied = true;
      }
      if (emptied) history_->UpdateAfterEmptying();
    }
    // Through the wrapper: a built-in list focuses the row with its own
    // member (its number 17 removes an item), an outside list by number 17.
    list_.EnsureListItemVisible(static_cast<LONG>(row));
    history_->RemoveEntry(row - 1);
  }
  EnableButton(kOpenId, false);
  EnableButton(kDeleteId, false);
  // The delete button was just disabled, so focus moves to the list, or to the close button once
  // no rows remain.
  if (RowCount() > 0) {
    FocusItem(kListId);
  } else {
    EnableButton(kDeleteAllId, false);
    FocusItem(kCloseId);
  }
}

void LoadHistoryDialog::OnDeleteAll() {
  if (!history_) return;
  // The marks are set before the question and stay set when the answer is not kConsent.
  for (int row = 1; row <= RowCount(); ++row) SetChecked(row, true);
  if (Ask(kDeleteQuestionMessage) != kConsent) return;
  // Clears the bound list's rows as well as the entries.
  history_->RemoveAll();
  list_.RedrawList();
  EnableButton(kOpenId, false);
  EnableButton(kDeleteId, false);
  EnableButton(kDeleteAllId, false);
  FocusItem(kCloseId);
}
