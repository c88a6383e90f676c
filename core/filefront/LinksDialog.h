// The links dialog (30998, "ﾘﾝｸの設定"): one row per linked OLE object of
// the document, in the item list's order (link file, item, type, update),
// several rows selectable through the list's check boxes. The buttons act
// on the selected rows: update from the source, open the source, automatic
// or manual update, lock, change the source file, break the link.
//
// Changing the source file chooses it through ChooseOleFile, which answers
// "cancelled" until the file selection dialog is built.
#pragma once

#include <string>
#include <vector>

#include "../framework/BxDialog.h"
#include "com/Guid.h"

namespace core {

class CBxOleUIItem;
class CBxOleUIItemList;

inline constexpr UINT kLinksDialogId = 30998;

// Whether the class has a server to edit its links: a "LocalServer" key,
// a ProgID (its key's first value, at most 40 bytes) with an OLE 1 server
// ("protocol\StdFileEditing\server"), else the class its "TreatAs" names,
// followed at most six levels deep (a deeper or looping chain answers
// FALSE).
BOOL ClassHasLinkServer(REFCLSID clsid, int level = 0);

class CBxLinksDialog : public CBxDialog {
 public:
  static constexpr UINT kTemplateId = kLinksDialogId;

  // items: the document's objects (not owned); ownProgId: the ProgID of
  // the application's own documents, which cannot be a link's source.
  CBxLinksDialog(CBxOleUIItemList* items, std::u16string ownProgId, CWnd* parent = nullptr);

  struct Row {
    std::u16string file;  // upper case
    std::u16string item;
    std::u16string type;
    std::u16string updateText;  // "ロック中", "自動" or "手動"
    bool selected = false;
    bool automatic = false;
    bool locked = false;
  };
  const std::vector<Row>& Rows() const { return rows_; }

  BOOL OnInitDialog() override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnCancel() override;
  DECLARE_EVENTSINK_MAP()

 private:
  // What the selected rows have in common.
  struct Agreement {
    int first = -1;
    int count = 0;
    bool locked = false;
    bool sameFile = false;
    bool sameItem = false;
    bool sameType = false;
    bool sameUpdate = false;
    int autoAgreement = 0;  // 0 one row, 1 all as the first, 2 mixed
  };

  // The list's check-box events: the row's new state, then the row.
  BOOL OnCheckChanging(DISPPARAMS* params);
  BOOL OnCheckChanged(DISPPARAMS* params);
  void ApplySelectionChange();
  Agreement Agree() const;
  void NothingSelected();
  void OnUpdateNow();
  void OnOpenSource();
  void OnUpdateMode();
  void OnLock();
  void OnSelectAll();
  void OnDeselectAll();
  void OnChangeSource();
  void OnBreakLinks();

  // The item of the row (0-based): the row-th linked item of the list.
  CBxOleUIItem* ItemOfRow(int row);
  void WriteRow(int row);
  void WriteUpdateText(int row);
  void ShowFields(const std::u16string& file, const std::u16string& item,
                  const std::u16string& type);
  std::u16string FitPath(const std::u16string& path, int width) const;
  std::u16string FitEnd(const std::u16string& text) const;
  void Enable(UINT id, bool enable);
  void Check(UINT id, bool checked);
  bool Checked(UINT id);
  void Focus(UINT id);
  void SetRowChecked(int row, bool checked);
  void Redraw();
  std::u16string UpdateTextOf(const Row& row) const;
  int Message(uint32_t id);

  CBxOleUIItemList* items_;
  std::u16string ownProgId_;
  std::vector<Row> rows_;
  bool toggleState_ = false;
  int listWidth_ = 0;
  int fileFieldWidth_ = 0;
};

}  // namespace core
