// The template group dialogs. The group list (373) shows the user's group
// list, or the categories of one built-in group, as large icons, and lets
// the user add, change, delete and reorder user groups; the add or change
// dialog (379) edits one user group's name and folder; the sort dialog
// (385) is a table of the groups in which the user reorders, adds, changes
// and deletes.
//
// The dialogs edit the list they are given; they never write the stock
// file (the template commands save the group list when it changed). Each
// keeps its window rectangle in its dialog value record.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "../app/DialogValueRecord.h"
#include "../framework/AliasWnd.h"
#include "../framework/BxDialog.h"
#include "TemplateGroupWindowParts.h"
#include "TemplateGroups.h"

namespace core::filefront {

inline constexpr UINT kTemplateGroupListDialogId = 373;
inline constexpr UINT kTemplateGroupEditDialogId = 379;
inline constexpr UINT kTemplateGroupSortDialogId = 385;

// Dialog 373's result for its back button: show the group list again.
inline constexpr int kBackToGroupList = 104;
// What a dialog answers when its list could not be filled.
inline constexpr int kTemplateListNotFilled = 3;

inline constexpr uint32_t kGroupFolderUncheckable = 0x03061D7B;
inline constexpr uint32_t kGroupFolderMissingOnCdRom = 0x02031284;
inline constexpr uint32_t kGroupFolderMissing = 0x0203128B;
inline constexpr uint32_t kDeleteGroupQuestion = 0x02031246;  // "PLACE01" the name
inline constexpr int kDeleteGroupConfirmed = 5;
inline constexpr uint32_t kEmptyGroupName = 0x02031260;
inline constexpr uint32_t kGroupNameInUse = 0x02031248;

// The smallest "新規" + n (n from 1) that no record of the list is named.
std::u16string MakeNewGroupName(const TemplateGroupList& list);
// Where a new group's folder starts: the common setup folder's
// "DocumentDraviktemp" unless it is empty or on a CD-ROM drive, with a
// trailing "\"; empty when the common setup key cannot be opened.
std::u16string GetNewGroupDefaultFolder();

// Dialog 373. mode 0 opens a template, 1 saves the current document as
// one. Results: 1 (Selection() names the chosen row), kBackToGroupList,
// IDCANCEL, kTemplateListNotFilled.
class TemplateGroupListDialog : public KeptSizeDialog {
 public:
  static constexpr UINT kListId = 1000;
  static constexpr UINT kAddId = 1004;
  static constexpr UINT kDeleteId = 1005;
  static constexpr UINT kChangeId = 1003;
  static constexpr UINT kSortId = 1006;
  static constexpr UINT kBackId = 1007;
  // The saved record: has position, left, top, width, height, the group
  // row, the category row.
  static constexpr uint16_t kRecordId = 206;

  TemplateGroupListDialog(int mode, TemplateGroupList* list, CWnd* parent = nullptr);

  // For the group list the caller passes CanWriteStockFile; 1 by default.
  void SetEditingAllowed(int allowed) { editingAllowed_ = allowed; }
  int Selection() const { return selection_; }

  BOOL OnInitDialog() override;

 protected:
  void OnOK() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HWND List() const;
  bool FillList();
  void LayOut() override;
  void UpdateButtons();
  void SelectRow(int row);
  void OnNotify(const NMHDR& header);
  void OnAdd();
  void OnChange();
  void OnDelete();
  void OnSort();
  void OnDestroy() override;

  int mode_;
  TemplateGroupList* list_;  // not owned
  int categoryLevel_;
  int selection_ = 0;
  int editingAllowed_ = 1;
  NumbersRecord<7> record_{kRecordId};
};

// Dialog 379. In add mode the output starts as a new group name and the
// default folder; in change mode as a copy of the input. Result 1 with
// Output() filled, else IDCANCEL.
class TemplateGroupEditDialog : public CBxDialog {
 public:
  static constexpr UINT kNameEditId = 1020;
  static constexpr UINT kFolderEditId = 1021;
  static constexpr UINT kBrowseId = 1002;
  static constexpr uint16_t kRecordId = 211;
  static constexpr int kNameLimit = 127;
  static constexpr int kFolderLimit = 260;

  TemplateGroupEditDialog(bool addMode, const TemplateGroupList* list, CWnd* parent = nullptr);

  void SetInput(const TemplateGroupRecord& input) { input_ = input; }
  const TemplateGroupRecord& Output() const { return output_; }

  BOOL OnInitDialog() override;

 protected:
  void OnOK() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::u16string EditText(UINT id);
  void SetEditText(UINT id, const std::u16string& text, int limit);
  void FocusName();
  void OnBrowse();

  bool addMode_;
  const TemplateGroupList* list_;  // not owned
  TemplateGroupRecord input_{};
  TemplateGroupRecord output_{};
  // Field 1 set whenever the dialog goes; field 2 the folder last entered.
  class Record : public DialogValueRecord {
   public:
    Record() : DialogValueRecord(kRecordId) {}
    int32_t used = 0;
    std::u16string lastFolder;

   protected:
    void ExchangeField(uint16_t index, uint16_t type, int direction) override;
  } record_;
};

// Dialog 385 over a copy of the group list the caller made. Results 1
// (the list edited, Selection() the row left selected), IDCANCEL,
// kTemplateListNotFilled.
class TemplateGroupSortDialog : public CBxDialog {
 public:
  static constexpr UINT kListId = 1000;
  static constexpr UINT kAddId = 1001;
  static constexpr UINT kDeleteId = 1002;
  static constexpr UINT kChangeId = 1003;
  static constexpr UINT kUpId = 1008;
  static constexpr UINT kDownId = 1009;
  static constexpr uint16_t kRecordId = 210;
  // The arrows of the move buttons, shared with the folder list editor.
  static constexpr UINT kUpPicture = 32520;
  static constexpr UINT kDownPicture = 32521;

  TemplateGroupSortDialog(TemplateGroupList* list, int selection, CWnd* parent = nullptr);

  int Selection() const { return selection_; }

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HWND List() const;
  bool FillList();
  void InsertRow(int row, const std::u16string& name, const std::u16string& folder);
  void SetRowTexts(int row, const std::u16string& name, const std::u16string& folder);
  void UpdateButtons();
  void SelectRow(int row);
  void OnNotify(const NMHDR& header);
  void OnAdd();
  void OnChange();
  void OnDelete();
  void OnMove(int direction);

  TemplateGroupList* list_;  // not owned
  int selection_;
  int initialised_ = 0;
  CBxAliasWnd upButton_;
  CBxAliasWnd downButton_;
  NumbersRecord<5> record_{kRecordId};
};

}  // namespace core::filefront
