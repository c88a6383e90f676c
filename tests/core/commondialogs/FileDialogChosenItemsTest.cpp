// Items the browser accepted (a double click or Enter) go to the dialog's
// AcceptChosenItems: its answer 1 ends the dialog with OK and puts the
// single item's path at the top of the name history, 2 cancels, any other
// answer leaves the dialog open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatalogResultNotify.h"
#include "FileCommonDialog.h"
#include "FileDialogCommandSteps.h"
#include "FileDialogRun.h"
#include "win/Text.h"

namespace filedialogchosenitems_test {

using catalogresult::SendCatalogResult;
using filedialogcommandtest::Close;
using filedialogcommandtest::PreparePlainDialog;
using filedialogtest::RunModal;
using filedialogtest::TempFolder;

// Runs a real modal file dialog whose accept step is replaced by a fixed answer and checks what
// the dialog makes of it. The derived dialog gives the answer and notes the paths it was asked
// about, while the test sends a catalog result in a first timer step and uses a second step to
// learn whether the window is still there. One file use, opened before the loop, serves all the
// cases and is closed after them.
class FileDialogChosenItems : public ::testing::Test {
 protected:
  void SetUp() override { filedialogtest::GuardFileDialogState(guard_); }
  testsupport::ProcessStateGuard guard_;
};

class AnsweringDialog : public CBxFileCommonDialog {
 public:
  int answer = 1;
  std::vector<std::u16string> asked;

 protected:
  // Turns the handles into paths during the call, so the test compares plain text after the run.
  // Paths are appended, so a second call in one run would make the comparison with a single path
  // fail.
  int AcceptChosenItems(const VdaHandle* items, int count) override {
    for (int i = 0; i < count; ++i) {
      std::u16string path;
      VdaFileUsePath(items[i], &path);
      asked.push_back(path);
    }
    return answer;
  }
};

TEST_F(FileDialogChosenItems, TheAnswerEndsOrKeepsTheDialog) {
  TempFolder folder;
  const std::u16string memo = folder.Wide() + u"\\memo.txt";
  VdaHandle use = kVdaNoHandle;
  ASSERT_GE(VdaOpenFileUse(memo.c_str(), kVdaAccessRead, kVdaShareReading, &use), 0);
  struct Case {
    int answer;
    INT_PTR result;
    bool stillOpen;
    std::u16string topOfHistory;
  };
  // With answer 0 it is the second step's Close that yields IDCANCEL, so stillOpen is what tells
  // that case from answer 2.
  const Case cases[] = {
      {1, IDOK, false, memo},
      {2, IDCANCEL, false, u""},
      {0, IDCANCEL, true, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    AnsweringDialog dialog;
    PreparePlainDialog(dialog, folder, 1, FileDialogFlags::NoSavedLayout);
    dialog.answer = c.answer;
    bool open = false;
    std::u16string top;
    const INT_PTR result =
        RunModal(dialog, {{USER_TIMER_MINIMUM,
                           [&](HWND window) {
                             SendCatalogResult(window, &use, 1);
                             HWND names = GetDlgItem(window, CBxFileBaseDialog::kNameFieldId);
                             // Read in the step that sent the result, while the field still
                             // exists. An empty list leaves top empty, as the last two cases
                             // expect.
                             if (SendMessageW(names, CB_GETCOUNT, 0, 0) > 0) {
                               char16_t text[512] = {};
                               SendMessageW(names, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text));
                               top = text;
                             }
                           }},
                          {USER_TIMER_MINIMUM, [&](HWND window) {
                             open = true;
                             Close(window);
                           }}});
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(dialog.asked, std::vector<std::u16string>{memo});
    EXPECT_EQ(open, c.stillOpen);
    EXPECT_EQ(win::WideToAnsiLenient(top), win::WideToAnsiLenient(c.topOfHistory));
  }
  VdaCloseFileUse(use);
}

}  // namespace filedialogchosenitems_test
