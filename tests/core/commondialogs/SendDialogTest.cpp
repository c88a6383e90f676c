// The send dialog 31016 run under fed keys: the row chosen from the target
// name, the formats and range it shows, what OK takes from the controls,
// and its picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DialogKeys.h"
#include "ModalDialogSteps.h"
#include "ProcessStateGuard.h"
#include "ReferencePicture.h"
#include "SendDialog.h"
#include "TestSupport.h"
#include "WindowPicture.h"
#include "win/Dialog.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Windows.h"

namespace send_dialog_test {

// Runs the send dialog modally over a drive C of the test's own, whose SendTo folder holds three
// shortcuts. A test prepares the dialog, sets its start values and hands over steps that run while
// the dialog is open; the last step feeds the key that closes it. What the controls show is read
// inside the steps and kept in locals, and the dialog's getters are asked after the run.
class SendDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = testsupport::TempRoot() + "/senddialog_" + info->name();
    // Clears what an interrupted earlier run may have left, since a stray shortcut would shift the
    // rows.
    std::filesystem::remove_all(root_);
    dialogkeys::GuardDialogRun(guard_);
    guard_.SetEnv("BW_DRIVE_C", root_.c_str());
    const std::string folder = root_ + "/WINDOWS/SendTo";
    std::filesystem::create_directories(folder);
    // The tests count on these rows: Desktop 0, Mail 1, Outbox 2. Each shortcut needs its Path,
    // because one that names nothing is not listed as a target.
    for (const char* name : {"Desktop", "Mail", "Outbox"})
      std::ofstream(folder + "/" + name + ".lnk") << "[Shortcut]\r\nPath=C:\\" << name << "\r\n";
  }
  void TearDown() override {
    // Comes before the folder is deleted, so that BW_DRIVE_C is put back while its folder still
    // exists.
    guard_.Release();
    std::filesystem::remove_all(root_);
  }
  // A missing item gives -1, which is neither BST_CHECKED nor BST_UNCHECKED, so it cannot pass for
  // a button state.
  static LRESULT Checked(HWND window, UINT id) {
    CBxDlgItem* item = CBxDialog::FromDialogWindow(window)->FindItem(id);
    return item ? item->SendMessage(BM_GETCHECK, 0, 0) : -1;
  }
  // Searches from before the first row for one that is both focused and selected; -1 when there is
  // none.
  static int FocusedRow(HWND window) {
    return static_cast<int>(SendDlgItemMessageW(window, CSendDialog::kTargetListId,
                                                LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                                LVNI_FOCUSED | LVNI_SELECTED));
  }

  testsupport::ProcessStateGuard guard_;
  std::string root_;
};

// The row of the target name is chosen; an empty name or one no target has
// chooses the first row.
TEST_F(SendDialogTest, TheTargetNameChoosesTheRow) {
  struct Case {
    const char16_t* name;
    int row;
  };
  // "mail" falls back to row 0, so the name is compared with its letter case.
  const Case cases[] = {{u"", 0}, {u"Mail", 1}, {u"Outbox", 2}, {u"mail", 0}, {u"Gone", 0}};
  CSendToList list;
  for (const Case& c : cases) {
    CSendDialog dialog(&list);
    ASSERT_EQ(dialog.Prepare(), 1);
    dialog.SetTargetName(c.name);
    // A null name must leave the one just set, or the rows for Mail and Outbox would come out as
    // 0.
    dialog.SetTargetName(nullptr);
    // Differs from the -1 of "no row", so a step that never ran shows up as such.
    int row = -2;
    LONG style = 0;
    testsupport::RunDialogWithSteps(dialog, {[&](HWND w) {
      row = FocusedRow(w);
      style = GetWindowLongW(GetDlgItem(w, CSendDialog::kTargetListId), GWL_STYLE);
      dialogkeys::Key(VK_ESCAPE);
    }});
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(style & (LVS_TYPEMASK | LVS_SINGLESEL | LVS_NOCOLUMNHEADER),
              static_cast<LONG>(LVS_REPORT | LVS_SINGLESEL | LVS_NOCOLUMNHEADER));
  }
}

// Down moves to the next target, Alt+R picks the range, Alt+S and Up the
// format before; OK takes them all. The picture is taken before the keys.
TEST_F(SendDialogTest, OkTakesTheFocusedRowTheFormatAndTheRange) {
  CSendToList list;
  CSendDialog dialog(&list);
  ASSERT_EQ(dialog.Prepare(), 1);
  // The second call adds to the first: the indices 0 and 1 come from here and 2 from the next
  // line, which is the format chosen at the end.
  dialog.AddFormats({u"図面ファイル", u"テンプレート"});
  dialog.AddFormats({u"画像ファイル"});
  dialog.SetFormatIndex(1);
  dialog.SetTargetName(u"Mail");
  const INT_PTR result = testsupport::RunDialogWithSteps(
      dialog, {[&](HWND w) {
                 // Paints the window and its children at once, so the picture doesn't catch a
                 // half-drawn dialog.
                 RedrawWindow(w, nullptr, nullptr,
                              RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                 const testsupport::Picture written =
                     testsupport::WrittenWindowPicture(w, "send_dialog.png");
                 EXPECT_TRUE(testsupport::MatchesReferencePicture(
                     written, "commondialogs/send_dialog.png"));
                 // No range mode was set, so this is the dialog's own default.
                 EXPECT_EQ(Checked(w, CSendDialog::kWholeId), BST_CHECKED);
                 EXPECT_EQ(SendDlgItemMessageW(w, CSendDialog::kFormatListId, CB_GETCURSEL, 0, 0), 1);
                 SetFocus(GetDlgItem(w, CSendDialog::kTargetListId));
                 dialogkeys::Key(VK_DOWN);
               },
               [&](HWND w) {
                 // Checked in a step of its own, because the fed key is only handled once the step
                 // before has returned.
                 EXPECT_EQ(FocusedRow(w), 2);
                 // Alt is held only around the R; left down, it would turn the later Enter into
                 // Alt+Enter.
                 BwFeedKey(VK_MENU, true);
                 dialogkeys::Key('R');
                 BwFeedKey(VK_MENU, false);
               },
               [&](HWND w) {
                 EXPECT_EQ(Checked(w, CSendDialog::kRangeId), BST_CHECKED);
                 // CB_SETCURSEL sends the dialog no selection notice, so OK has to read the format
                 // from the control itself.
                 SendDlgItemMessageW(w, CSendDialog::kFormatListId, CB_SETCURSEL, 2, 0);
                 dialogkeys::Key(VK_RETURN);
               }});
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.GetTargetIndex(), 2);
  std::u16string name;
  dialog.GetTargetName(&name);
  EXPECT_EQ(name, u"Outbox");
  EXPECT_EQ(dialog.GetFormatIndex(), 2);
  EXPECT_EQ(dialog.GetRangeMode(), 1);
}

// Cancel leaves what was set.
TEST_F(SendDialogTest, CancelKeepsTheSettings) {
  CSendDialog dialog;
  ASSERT_EQ(dialog.Prepare(), 1);
  dialog.SetTargetName(u"Outbox");
  // There are no formats, so the list shows no selection (-1), yet the 7 must survive the cancel.
  dialog.SetFormatIndex(7);
  dialog.SetRangeMode(1);
  bool rangeShown = false;
  const INT_PTR result = testsupport::RunDialogWithSteps(dialog, {[&](HWND w) {
    // Shows that the settings reached the controls; the flag also stays false if the step never
    // ran.
    rangeShown = Checked(w, CSendDialog::kRangeId) == BST_CHECKED &&
                 SendDlgItemMessageW(w, CSendDialog::kFormatListId, CB_GETCURSEL, 0, 0) == -1;
    dialogkeys::Key(VK_ESCAPE);
  }});
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(rangeShown);
  // The name set before does not give an index by itself: after a cancel it is still -1.
  EXPECT_EQ(dialog.GetTargetIndex(), -1);
  EXPECT_EQ(dialog.GetFormatIndex(), 7);
  EXPECT_EQ(dialog.GetRangeMode(), 1);
}

}  // namespace send_dialog_test
