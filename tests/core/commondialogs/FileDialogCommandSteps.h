// What the tests of the file dialog's commands share: a modal run of a
// plain-layout dialog over a real folder (folders first: row 0 the
// sub-folder, rows 1-3 the documents), the message boxes it asks (each
// answered at once and recorded by its first line and button count), the
// catalog's state word reported as the engine reports it, and row
// selection in the file list.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "../../core/controls/CatalogBrowser.h"
#include "FileDialogCommands.h"
#include "FileDialogRun.h"
#include "MessageBoxes.h"
#include "MessageDialogs.h"
#include "win/ListControls.h"

namespace filedialogcommandtest {

// A box the dialog showed.
struct Asked {
  std::string line;
  int buttons = 0;
  bool operator==(const Asked&) const = default;
};

// The first line and button count of message id as the message module
// words it (the placeholder left empty); buttonSet as shown.
inline Asked MessageOf(uint32_t id, int buttonSet = 1) {
  core::messages::MessageBoxInfo info;
  EXPECT_TRUE(core::messages::PrepareMessageBox(id, nullptr, buttonSet, 0, nullptr, &info))
      << std::hex << id;
  return {info.lines[0], info.buttonCount};
}

// From now on every box is answered at once (closed without a button) and
// recorded; other dialogs are answered with Cancel, so a test that runs
// another dialog afterwards removes the responder first.
inline void RecordBoxes(std::vector<Asked>& asked) {
  BwSetDialogResponder([&asked](CDialog& dialog) -> INT_PTR {
    if (auto* box = dynamic_cast<core::messages::CMessageDialogBase*>(&dialog)) {
      asked.push_back({box->Info().lines[0], box->Info().buttonCount});
    }
    return IDCANCEL;
  });
}

// The catalog reports its state word (status flags 0x8) and the window
// thread takes the report.
inline void ReportEngineState(CBxFileBaseDialog& dialog, uint32_t state) {
  ASSERT_TRUE(BwVdaCatalogReport(dialog.Browser()->Source(),
                                 [state](ICatalogSink* sink, ICatalogEventSink*) {
                                   VdaCatalogStatus fields{0x8, 0, 0, nullptr, state};
                                   VdaObject status = nullptr;
                                   VdaCreateCatalogStatus(&fields, &status);
                                   sink->OnStatus(0, status);
                                   VdaFreeObject(status);
                                 }));
  filedialogtest::Pump();
}

// The catalog reports that its listing or search ended (status part 0x2:
// the folder changed, then the search ended).
inline void ReportSearchEnded(CBxFileBaseDialog& dialog) {
  ASSERT_TRUE(BwVdaCatalogReport(dialog.Browser()->Source(),
                                 [](ICatalogSink* sink, ICatalogEventSink*) {
                                   VdaCatalogStatus fields{0x2, 0, 0, nullptr, 0};
                                   VdaObject status = nullptr;
                                   VdaCreateCatalogStatus(&fields, &status);
                                   sink->OnStatus(0, status);
                                   VdaFreeObject(status);
                                 }));
  filedialogtest::Pump();
}

// Waits for the first listing.
inline void WaitForListing(CBxFileBaseDialog& dialog) {
  BwVdaCatalogWait(dialog.Browser()->Source());
  filedialogtest::Pump();
}

inline HWND Control(HWND dialog, UINT id) { return GetDlgItem(dialog, static_cast<int>(id)); }

// Selects exactly the rows of the file list, the first of them focused,
// and gives the list the focus.
inline void SelectRows(HWND dialog, const std::vector<int>& rows) {
  HWND list = Control(dialog, CBxFileBaseDialog::kFileListId);
  const auto count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < count; ++row) {
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    const bool chosen = std::find(rows.begin(), rows.end(), row) != rows.end();
    state.state = chosen ? LVIS_SELECTED : 0;
    if (!rows.empty() && row == rows.front()) state.state |= LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&state));
  }
  SetFocus(list);
}

// A key pressed with Ctrl held.
inline void CtrlKey(BYTE key) {
  BwFeedKey(VK_CONTROL, true);
  filedialogtest::Key(key);
  BwFeedKey(VK_CONTROL, false);
}

// The codes the catalog was asked to go to (Navigate).
inline std::vector<int64_t> NavigateCodes() {
  std::vector<int64_t> codes;
  for (const BwCatalogCall& call : BwVdaCatalogCalls()) {
    if (call.slot == 6 && !call.args.empty()) codes.push_back(call.args[0]);
  }
  return codes;
}

// The catalog's commands (slot 19) by code.
inline std::vector<int64_t> CatalogCommands() {
  std::vector<int64_t> codes;
  for (const BwCatalogCall& call : BwVdaCatalogCalls()) {
    if (call.slot == 19 && !call.args.empty()) codes.push_back(call.args[0]);
  }
  return codes;
}

using filedialogtest::Close;

// Rows (name, catalog kind) as the catalog hands them over: their items
// and the list that holds them, freed when the object goes.
class CatalogRows {
 public:
  explicit CatalogRows(std::initializer_list<std::pair<const char16_t*, uint32_t>> rows) {
    for (const auto& [name, kind] : rows) {
      VdaCatalogItem fields{};
      fields.kind = kind;
      fields.columns[1] = name;
      VdaObject item = nullptr;
      EXPECT_EQ(VdaCreateCatalogItem(&fields, &item), 0);
      items_.push_back(item);
    }
    EXPECT_EQ(VdaCreateList(items_.data(), static_cast<uint32_t>(items_.size()), &list_), 0);
  }
  ~CatalogRows() {
    for (VdaObject item : items_) VdaFreeObject(item);
    VdaFreeObject(list_);
  }
  CatalogRows(const CatalogRows&) = delete;
  CatalogRows& operator=(const CatalogRows&) = delete;

  // The catalog reports the rows as its whole listing and the window
  // thread takes them.
  void Report(CBxFileBaseDialog& dialog) const {
    ASSERT_TRUE(BwVdaCatalogReport(dialog.Browser()->Source(),
                                   [list = list_](ICatalogSink* sink, ICatalogEventSink*) {
                                     sink->ClearItems(0);
                                     sink->SetItems(1, 0, list, nullptr);
                                   }));
    filedialogtest::Pump();
  }

 private:
  std::vector<VdaObject> items_;
  VdaObject list_ = nullptr;
};

// A plain-layout dialog over the folder.
inline void PreparePlainDialog(CBxFileBaseDialog& dialog, const filedialogtest::TempFolder& folder,
                               uint16_t kind, uint32_t flags) {
  ASSERT_TRUE(BwVdaCatalogLoadFolder(folder.Wide()));
  dialog.kind = kind;
  dialog.flags |= FileDialogFlags::PlainLayout | flags;
  dialog.initialFolder = folder.Windows();
}

}  // namespace filedialogcommandtest
