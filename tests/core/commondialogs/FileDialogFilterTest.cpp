// The file dialog's filter reaches the catalog: the kind list's pattern at
// start, a kind the user chooses and a typed filter (SetFilter) each list
// only the matching files of a real folder (folders always), and the
// catalog keeps the patterns for the folders it goes to next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../core/controls/CatalogBrowser.h"
#include "FileCommonDialog.h"
#include "FileDialogRun.h"
#include "win/ListControls.h"

namespace filedialogfilter_test {

using filedialogtest::Close;
using filedialogtest::RunModal;
using filedialogtest::TempFolder;

class FileDialogFilter : public filedialogtest::FileDialogRunTest {
 protected:
  // The names the file list shows once the catalog has listed.
  static std::vector<std::u16string> Listed(CBxFileBaseDialog& dialog, HWND window) {
    BwVdaCatalogWait(dialog.Browser()->Source());
    filedialogtest::Pump();
    HWND list = GetDlgItem(window, CBxFileBaseDialog::kFileListId);
    std::vector<std::u16string> names;
    const auto rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; ++row) {
      std::u16string text(260, u'\0');
      LVITEMW item{};
      item.iSubItem = 0;
      item.pszText = text.data();
      item.cchTextMax = static_cast<int>(text.size());
      SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&item));
      text.resize(text.find(u'\0'));
      names.push_back(text);
    }
    return names;
  }
};

// The first kind's pattern filters the listing at start; choosing the
// second kind in the list lists again with its pattern.
TEST_F(FileDialogFilter, TheKindListsPatternFiltersTheFileList) {
  TempFolder folder;
  ASSERT_TRUE(BwVdaCatalogLoadFolder(folder.Wide()));
  CBxFileCommonDialog dialog;
  dialog.flags |= FileDialogFlags::PlainLayout;
  dialog.initialFolder = folder.Windows();
  dialog.filterNames = {win::WideToAnsi(u"文書 (*.BDD)").value_or(""),
                        win::WideToAnsi(u"テキスト (*.txt;*.csv)").value_or("")};
  std::vector<std::u16string> atStart, afterChoice;
  RunModal(dialog, {{USER_TIMER_MINIMUM,
                     [&](HWND window) {
                       atStart = Listed(dialog, window);
                       // The user picks the second kind: the list tells its
                       // dialog as a real drop-down list does.
                       HWND kinds = GetDlgItem(window, CBxFileBaseDialog::kKindListId);
                       SendMessageW(kinds, CB_SETCURSEL, 1, 0);
                       SendMessageW(window, WM_COMMAND,
                                    MAKEWPARAM(CBxFileBaseDialog::kKindListId, CBN_SELCHANGE),
                                    reinterpret_cast<LPARAM>(kinds));
                     }},
                    {USER_TIMER_MINIMUM, [&](HWND window) {
                       afterChoice = Listed(dialog, window);
                       Close(window);
                     }}});
  // Folders first, then files by name, as the catalog lists them; the
  // pattern's case does not matter.
  EXPECT_EQ(atStart, (std::vector<std::u16string>{u"資料", u"plan.bdd", u"会議.bdd"}));
  EXPECT_EQ(afterChoice, (std::vector<std::u16string>{u"資料", u"memo.txt"}));
  EXPECT_EQ(dialog.Filter(), "*.txt;*.csv");
}

// A typed filter: ".txt" lists the text files and stands in the name
// field as "*.txt"; "" lists everything again. The same filter twice does
// not list again.
TEST_F(FileDialogFilter, ATypedFilterListsOnlyTheMatchingFiles) {
  TempFolder folder;
  ASSERT_TRUE(BwVdaCatalogLoadFolder(folder.Wide()));
  CBxFileCommonDialog dialog;
  dialog.flags |= FileDialogFlags::PlainLayout;
  dialog.initialFolder = folder.Windows();
  std::vector<std::u16string> typed, everything;
  std::u16string nameField;
  size_t navigationsBefore = 0, navigationsAfterSame = 0;
  auto navigations = [] {
    size_t count = 0;
    for (const BwCatalogCall& call : BwVdaCatalogCalls()) count += call.slot == 6;
    return count;
  };
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       Listed(dialog, window);
                       dialog.SetFilter(".txt");
                       typed = Listed(dialog, window);
                       nameField.assign(64, u'\0');
                       GetWindowTextW(GetDlgItem(window, CBxFileBaseDialog::kNameFieldId),
                                      nameField.data(), 64);
                       nameField.resize(nameField.find(u'\0'));
                       navigationsBefore = navigations();
                       dialog.SetFilter("*.TXT");
                       navigationsAfterSame = navigations();
                       dialog.SetFilter("");
                       everything = Listed(dialog, window);
                       Close(window);
                     }}});
  EXPECT_EQ(typed, (std::vector<std::u16string>{u"資料", u"memo.txt"}));
  EXPECT_EQ(nameField, u"*.txt");
  EXPECT_EQ(navigationsAfterSame, navigationsBefore);
  EXPECT_EQ(everything.size(), 4u);
  EXPECT_EQ(dialog.Filter(), "*.*");
}

// The patterns go with every later navigation (a folder the user goes to
// is filtered too), as a list of texts the catalog is given.
TEST_F(FileDialogFilter, ThePatternsGoWithEveryNavigation) {
  TempFolder folder;
  ASSERT_TRUE(BwVdaCatalogLoadFolder(folder.Wide()));
  CBxFileCommonDialog dialog;
  dialog.flags |= FileDialogFlags::PlainLayout;
  dialog.initialFolder = folder.Windows();
  dialog.filterPattern = "*.bdd;m*";
  std::vector<std::u16string> afterGoing;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       Listed(dialog, window);
                       BwVdaCatalogReset();
                       ASSERT_TRUE(BwVdaCatalogLoadFolder(folder.Wide()));
                       dialog.GoToFolder(folder.Sub().c_str());
                       afterGoing = Listed(dialog, window);
                       Close(window);
                     }}});
  std::vector<std::u16string> filters;
  for (const BwCatalogCall& call : BwVdaCatalogCalls()) {
    if (call.slot == 8) filters.push_back(call.text);
  }
  EXPECT_EQ(filters, std::vector<std::u16string>{u"*.bdd;m*"});
  EXPECT_EQ(afterGoing,
            (std::vector<std::u16string>{u"資料", u"memo.txt", u"plan.bdd", u"会議.bdd"}));
}

}  // namespace filedialogfilter_test
