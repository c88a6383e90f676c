// The load-history dialog (template 31005, "履歴詳細"): the entries of a
// load history in a check list, and buttons to open the checked ones,
// delete them or clear the history.
//
// A row's check mark is the list's item flag 2 (list box number 27). The
// dialog keeps an open flag for every row (not only the first 16), so a
// caller opens each checked entry however long the history is.
#pragma once

#include <cstdint>
#include <vector>

#include "AliasWnd.h"
#include "BxDialog.h"

// The history the dialog works on. It shows its entries in the list it is
// bound to (row n is entry n - 1) and keeps that list in step with its
// entries.
class CLoadHistory {
 public:
  CLoadHistory() = default;
  virtual ~CLoadHistory() = default;
  CLoadHistory(const CLoadHistory&) = delete;
  CLoadHistory& operator=(const CLoadHistory&) = delete;

  void Add(const CString& text) { entries_.push_back(text); }
  // Fills the list with the entries and keeps it in step from now on.
  void ShowIn(CBxAliasWnd* list);

  virtual int GetCount() const { return static_cast<int>(entries_.size()); }
  virtual CString GetEntryText(int index) const;
  // Empties an entry's text (the entry stays).
  virtual void ClearEntryText(int index);
  // Entries from this index on are emptied before a deletion.
  virtual int GetBoundaryIndex() const { return boundary_; }
  void SetBoundaryIndex(int index) { boundary_ = index; }
  virtual void RemoveEntry(int index);
  // Runs after entries were emptied: the list shows the texts again.
  virtual void UpdateAfterEmptying();
  virtual void RemoveAll();

 private:
  std::vector<CString> entries_;
  int boundary_ = 0x7FFFFFFF;
  CBxAliasWnd* list_ = nullptr;
};

class LoadHistoryDialog : public CBxDialog {
 public:
  static constexpr UINT kTemplateId = 31005;
  static constexpr UINT kListId = 4028;
  static constexpr UINT kOpenId = 4029;
  static constexpr UINT kDeleteId = 4030;
  static constexpr UINT kDeleteAllId = 4031;
  static constexpr UINT kCloseId = 4032;
  // Nothing is checked.
  static constexpr uint32_t kNothingChosenMessage = 0x040102D1;
  // The question before a deletion; answer 5 agrees.
  static constexpr uint32_t kDeleteQuestionMessage = 0x040102D0;
  static constexpr int kConsent = 5;

  explicit LoadHistoryDialog(CLoadHistory* history, bool multipleOpen = false,
                             CWnd* parent = nullptr);

  // After the run: whether a row was chosen to open, and which (1-based).
  BOOL AnyChosen() const { return anyChosen_; }
  BOOL IsRowChosen(int row) const;

  // Enables "開く(&O)" and "削除(&D)" by the number of checked rows.
  void UpdateButtons();

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  DECLARE_EVENTSINK_MAP()

 private:
  BOOL OnListEvent5(DISPPARAMS* params);
  void OnOpen();
  void OnDelete();
  void OnDeleteAll();
  int RowCount();
  bool IsChecked(int row);
  void SetChecked(int row, bool checked);
  void EnableButton(UINT id, bool enable);
  void FocusItem(UINT id);
  int Ask(uint32_t message);

  CLoadHistory* history_;
  bool multipleOpen_;
  CBxAliasWnd list_;
  BOOL anyChosen_ = FALSE;
  std::vector<bool> chosen_;  // one per row, row 1 first
};
