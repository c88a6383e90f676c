// The convert dialog (30999, "変換") of one OLE object: convert it to
// another class that reads its data, or have another class edit it
// (activate as), and show it as an icon or not. Two pages: "変換する形式"
// (31000) lists the classes that read the object's format, "編集する形式"
// (31001) those that read and write it; each page's first entry is the
// object's own class.
//
// The pages' list boxes sort their entries: each entry keeps its class and
// ProgID with it (the item's data names the entry), so the class read back
// is always the one the user chose.
#pragma once

#include <string>
#include <vector>

#include "../framework/BxTabbedDialog.h"
#include "com/Guid.h"
#include "ole/OleRegistry.h"

namespace core {

class CBxOleUIItem;
class CBxConvertDialog;

inline constexpr UINT kConvertDialogId = 30999;
inline constexpr UINT kConvertToPageId = 31000;
inline constexpr UINT kActivateAsPageId = 31001;

// What the caller does after OK.
enum class ConvertAction : int {
  Convert = 1,
  ConvertAsIcon = 2,
  ActivateAs = 3,
  ActivateAsIcon = 4,
};

// A page of classes: static 3025 shows the current type; list box 3024 the
// current class first (by insertion) and the classes offered, sorted.
class CBxConvertClassPage : public CBxTabbedPage {
 public:
  struct Entry {
    std::u16string userType;
    std::u16string progId;  // empty when the class has none
    CLSID clsid{};
  };

  CBxConvertClassPage(CBxConvertDialog* dialog, UINT templateId)
      : CBxTabbedPage(templateId), dialog_(dialog) {}

  // In insertion order: entry 0 is the object's own class when its user
  // type could be read.
  const std::vector<Entry>& Entries() const { return entries_; }
  // The entry the list's selection holds; null when nothing is selected.
  const Entry* SelectedEntry();

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The page's own classes (the read or the read-write list of the item).
  virtual void BeginClassList(CBxOleUIItem& item) = 0;
  // Whether a class is offered (page 0 hides the static picture classes
  // while the object shows as an icon).
  virtual bool Offers(const std::u16string&) { return true; }
  // Before the classes are listed: page 0 reads the object's icon.
  virtual void BeforeClasses(CBxOleUIItem&) {}
  virtual void AfterFilled() {}
  virtual void OnSelectionChanged() = 0;
  virtual void OnShown() = 0;

  CBxConvertDialog* dialog_;

 private:
  void AddEntry(Entry entry);

  std::vector<Entry> entries_;
};

class CBxConvertToPage : public CBxConvertClassPage {
 public:
  explicit CBxConvertToPage(CBxConvertDialog* dialog)
      : CBxConvertClassPage(dialog, kConvertToPageId) {}

 protected:
  void BeginClassList(CBxOleUIItem& item) override;
  bool Offers(const std::u16string& progId) override;
  void BeforeClasses(CBxOleUIItem& item) override;
  void AfterFilled() override;
  void OnSelectionChanged() override;
  void OnShown() override;
};

class CBxActivateAsPage : public CBxConvertClassPage {
 public:
  explicit CBxActivateAsPage(CBxConvertDialog* dialog)
      : CBxConvertClassPage(dialog, kActivateAsPageId) {}

 protected:
  void BeginClassList(CBxOleUIItem& item) override;
  void OnSelectionChanged() override;
  void OnShown() override;
};

class CBxConvertDialog : public CBxTabbedDialog {
 public:
  static constexpr UINT kTemplateId = kConvertDialogId;

  // item: the object's (not owned; set before the dialog runs).
  explicit CBxConvertDialog(CBxOleUIItem* item = nullptr, CWnd* parent = nullptr);

  void SetItem(CBxOleUIItem* item) { item_ = item; }
  CBxOleUIItem* Item() const { return item_; }

  // After OK: 1 convert, 2 convert shown as an icon, 3 activate as, 4
  // activate as shown as an icon.
  ConvertAction GetResultKind() const;
  // The chosen class's ProgID; progId stays as it was when the class has
  // none.
  void GetChosenProgId(std::u16string* progId) const;
  const CLSID& GetChosenClassId() const { return chosenClass_; }
  const std::u16string& GetResultIconFile() const { return resultIconFile_; }
  int GetResultIconIndex() const { return resultIconIndex_; }
  const std::u16string& GetResultLabel() const { return resultLabel_; }

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  friend class CBxConvertClassPage;
  friend class CBxConvertToPage;
  friend class CBxActivateAsPage;

  // The icon controls' state as page 0 left them.
  struct IconState {
    bool checked = false;
    bool buttonEnabled = false;
    bool shown = false;
    std::u16string file;
    int index = 0;
    std::u16string label;
  };

  IconState ReadIconState();
  void ApplyIconState(const IconState& state);
  // Clears the icon controls; 3022 enabled when enableCheck.
  void ResetIconControls(bool enableCheck);
  void WriteResultText(int page);
  void OnDisplayAsIconClicked();
  void OnChangeIconClicked();
  bool DisplayAsIconChecked();
  void EnableItem(UINT id, bool enable);
  CBxConvertClassPage* Page(int index) const;

  CBxOleUIItem* item_;
  CBxConvertToPage* convertTo_;
  CBxActivateAsPage* activateAs_;
  bool initialised_ = false;
  bool wasIcon_ = false;
  IconState pageState_;
  IconState firstState_;
  int resultPage_ = 0;
  bool resultAsIcon_ = false;
  std::u16string resultIconFile_;
  int resultIconIndex_ = 0;
  std::u16string resultLabel_;
  CLSID chosenClass_{};
  CBxOleRegistry registry_;
};

}  // namespace core
