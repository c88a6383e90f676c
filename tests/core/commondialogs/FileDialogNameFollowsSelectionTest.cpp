// The name field follows the user's selection in the file list: the
// focused file's name for kinds 1 and 3 (nothing for a folder), the
// selected files' names quoted with MultiSelect, the current folder for
// kind 11; the save dialog's name stays as typed, and so does any name
// while the list does not have the focus (the browser selecting a row).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FileCommonDialog.h"
#include "FileDialogCommandSteps.h"
#include "FileDialogRun.h"
#include "win/Text.h"

namespace filedialognamefollows_test {

using filedialogcommandtest::Close;
using filedialogcommandtest::PreparePlainDialog;
using filedialogcommandtest::SelectRows;
using filedialogcommandtest::WaitForListing;
using filedialogtest::RunModal;
using filedialogtest::TempFolder;

class FileDialogNameFollowsSelection : public ::testing::Test {
 protected:
  void SetUp() override { filedialogtest::GuardFileDialogState(guard_); }
  testsupport::ProcessStateGuard guard_;
};

// The row the file list shows the name in; -1 when it shows none.
int RowOf(HWND window, const std::u16string& name) {
  HWND list = GetDlgItem(window, CBxFileBaseDialog::kFileListId);
  const auto rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < rows; ++row) {
    std::u16string text(260, u'\0');
    LVITEMW item{};
    item.pszText = text.data();
    item.cchTextMax = static_cast<int>(text.size());
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    text.resize(text.find(u'\0'));
    if (text == name) return row;
  }
  return -1;
}

std::u16string NameField(HWND window) {
  char16_t text[512] = {};
  GetDlgItemTextW(window, CBxFileBaseDialog::kNameFieldId, text, 512);
  return text;
}

TEST_F(FileDialogNameFollowsSelection, TheNameFieldShowsWhatTheKindTakes) {
  TempFolder folder;
  const std::u16string folderText = folder.Wide();
  struct Case {
    const char* name;
    uint16_t kind;
    uint32_t flags;
    // The rows chosen, by name, the first focused.
    std::vector<std::u16string> chosen;
    std::u16string expected;
    bool listFocused = true;
  };
  const Case cases[] = {
      {"open, a file", 1, 0, {u"memo.txt"}, u"memo.txt"},
      {"open, a folder", 1, 0, {u"資料"}, u""},
      {"open, the focused of two", 1, 0, {u"plan.bdd", u"memo.txt"}, u"plan.bdd"},
      {"open, several", 1, FileDialogFlags::MultiSelect, {u"資料", u"plan.bdd", u"memo.txt"},
       u"\"memo.txt\" \"plan.bdd\""},
      {"new file", 3, 0, {u"会議.bdd"}, u"会議.bdd"},
      {"save", 2, 0, {u"memo.txt"}, u"typed"},
      {"folder", 11, 0, {u"資料"}, folderText},
      {"open, the list without the focus", 1, 0, {u"memo.txt"}, u"typed", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBxFileCommonDialog dialog;
    PreparePlainDialog(dialog, folder, c.kind, c.flags | FileDialogFlags::NoSavedLayout);
    std::u16string shown = u"unread";
    RunModal(dialog, {{USER_TIMER_MINIMUM,
                       [&](HWND window) {
                         WaitForListing(dialog);
                         SetDlgItemTextW(window, CBxFileBaseDialog::kNameFieldId, u"typed");
                         std::vector<int> rows;
                         for (const std::u16string& name : c.chosen) rows.push_back(RowOf(window, name));
                         ASSERT_EQ(std::count(rows.begin(), rows.end(), -1), 0);
                         // The user's choice: the list has the focus.
                         SetFocus(GetDlgItem(window, c.listFocused
                                                         ? CBxFileBaseDialog::kFileListId
                                                         : CBxFileBaseDialog::kNameFieldId));
                         SelectRows(window, rows);
                         shown = NameField(window);
                         Close(window);
                       }}});
    EXPECT_EQ(win::WideToAnsiLenient(shown), win::WideToAnsiLenient(c.expected));
  }
}

}  // namespace filedialognamefollows_test
