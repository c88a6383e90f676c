// Sending the document (command 13): no send target reports 0x02030A30;
// the dialog lists the save formats and keeps the choice in record 172; the
// send step writes the document into the working folder under the format's
// recommended suffix (a new document under its Name) and hands it to the
// target; the page range's start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../../core/commondialogs/FileAccess.h"
#include "../commondialogs/ModalDialogSteps.h"
#include "SavingTestSupport.h"
#include "SendDocument.h"
#include "TestSupport.h"
#include "shared/CommandTableEntry.h"
#include "win/Help.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Paths.h"
#include "win/Timer.h"

namespace send_document_test {

using coretest::FakeScriptObject;
using coretest::LongValue;
using coretest::TextOf;
using coretest::TextValue;

// The Help button of the send dialog's template.
constexpr UINT kHelpButtonId = 9;

// Runs the send command against a temporary C: drive with one send target, and checks the dialog,
// the arguments of the document's save call and the files left on disk. The usual path is Prepare,
// then Run with fed keys, then SendStep, which saves a working copy into WINDOWS/TEMP and copies
// it to the target's folder. SendStep takes format and range as arguments but uses the target
// chosen in the dialog, so the dialog has to be closed with OK first. The fakes for the utility
// and the document are set in SetUp, and single tests replace handlers to make steps fail.
class SendDocumentTest : public savingtest::SavingTest {
 protected:
  void SetUp() override {
    SavingTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The folder carries the test's name and is removed before use, so files left by an earlier
    // run cannot satisfy a check.
    drive_ = testsupport::TempRoot() + "/senddoc_" + info->name();
    std::filesystem::remove_all(drive_);
    std::filesystem::create_directories(drive_ + "/WINDOWS/SendTo");
    std::filesystem::create_directories(drive_ + "/Outbox");
    std::ofstream(drive_ + "/WINDOWS/SendTo/Outbox.lnk") << "[Shortcut]\r\nPath=C:\\Outbox\r\n";
    // C: is mapped to this folder, so the shortcut's C:\Outbox is the Outbox directory created
    // above, and C:\WINDOWS\TEMP is read back as WINDOWS/TEMP.
    state_.SetEnv("BW_DRIVE_C", drive_.c_str())
        .Reset(testsupport::ForgetDialogSteps)
        .Reset(core::files::ReleaseFileAccess)
        .AtEnd([] { BwUseManualClock(false); })
        .AtEnd([this] { std::filesystem::remove_all(drive_); });
    BwUseManualClock(true);
    const std::vector<core::MessageRecord> records = {
        {core::kNoSendTargetMessage, 4, u"Error", u"no target", 0xA30, 1, u"", 0},
        {core::kSendFailedMessage, 4, u"Error", u"not sent", 0xA2F, 1, u"", 0},
    };
    // Installed after the base fixture's records, so that the two send messages show the plain
    // texts the tests compare.
    core::InstallMessageRecords(records);

    formats_ = &Object();
    // The list is a collection counted from 1: property "2" is the format at index 1 of the
    // dialog's combo box.
    formats_->Property(u"Count", LongValue(2));
    formats_->Property(u"1", TextValue(u"図面 V11"));
    formats_->Property(u"2", TextValue(u"図面 V11 (bdt)"));
    utility->On(u"GetStyleList", [this](const auto&, SprValue* result) {
      frametest::AnswerObject(result, formats_);
    });
    // The answer is marked with "style of", so a test can tell whether the save received the
    // converted name or the one shown in the list.
    utility->On(u"LookUpNameConvert", [](const auto& args, SprValue* result) {
      *static_cast<shared::ScriptValue*>(result) =
          TextValue((u"style of " + TextOf(*args.at(0))).c_str());
    });
    suffixes_ = &Object();
    // Differs from the document's own "bdd", so a name ending in "bdt" shows that the suffix was
    // replaced.
    suffixes_->Property(u"RECOMMENDSUFFIX", TextValue(u"bdt"));
    utility->On(u"GetDefaultSuffix", [this](const auto&, SprValue* result) {
      frametest::AnswerObject(result, suffixes_);
    });
    utility->On(u"JoinFilePath", [](const auto& args, SprValue* result) {
      *static_cast<shared::ScriptValue*>(result) =
          TextValue((TextOf(*args.at(0)) + u"\\" + TextOf(*args.at(1))).c_str());
    });
    // The copy writes the document's file where it is asked to.
    document->Property(u"xbwSaveTemplate", coretest::BooleanValue(true));
    // Really creates the file, because the send step afterwards copies it from disk. A path with
    // no place on the mapped drives writes nothing.
    document->On(u"xbwSaveCopyAs", [](const auto& args, SprValue*) {
      const std::optional<std::string> file = win::LinuxPathFromWindows(TextOf(*args.at(0)));
      if (file) std::ofstream(*file) << "drawing";
    });
  }
  // A missing file reads as empty text, so a comparison with the expected content fails instead of
  // throwing.
  std::string Read(const std::string& relative) {
    std::ifstream in(drive_ + "/" + relative);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Runs the dialog while the user takes the steps.
  static INT_PTR Run(core::CSendDocumentDialog& dialog,
                     std::vector<testsupport::DialogStep> steps) {
    // The base responder would cancel the dialog at once. It stays cleared after the run, so
    // dialogs opened later in the same test are real too.
    BwSetDialogResponder(nullptr);
    return testsupport::RunDialogWithSteps(dialog, std::move(steps));
  }
  // Answers -1 for a missing control, which is neither BST_UNCHECKED (0) nor BST_CHECKED (1).
  static LRESULT Checked(HWND window, UINT id) {
    CBxDlgItem* item = CBxDialog::FromDialogWindow(window)->FindItem(id);
    return item ? item->SendMessage(BM_GETCHECK, 0, 0) : -1;
  }
  static int FocusedRow(HWND w) {
    // A start of -1 makes the search include row 0; the answer is -1 when no row has the focus.
    return static_cast<int>(SendDlgItemMessageW(w, CSendDialog::kTargetListId, LVM_GETNEXTITEM,
                                                static_cast<WPARAM>(-1), LVNI_FOCUSED));
  }
  static std::u16string ItemText(HWND w, UINT id) {
    CBxDlgItem* item = CBxDialog::FromDialogWindow(w)->FindItem(id);
    return item ? std::u16string(item->GetWindowText()) : u"(none)";
  }

  std::string drive_;
  FakeScriptObject* formats_ = nullptr;
  FakeScriptObject* suffixes_ = nullptr;
};

TEST_F(SendDocumentTest, WithoutSendTargetsTheCommandReportsAndShowsNoDialog) {
  // Without the folder there is no shortcut to list, so the command reports before a dialog is
  // made and still counts as done.
  std::filesystem::remove_all(drive_ + "/WINDOWS/SendTo");
  EXPECT_EQ(core::RunSendCommand(core::kSendCommand), shared::kCommandDone);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"no target"});
  EXPECT_TRUE(shown.empty());
}

TEST_F(SendDocumentTest, CancellingTheDialogSendsNothing) {
  // Here the base responder is left in place: it records the template and answers IDCANCEL.
  EXPECT_EQ(core::RunSendCommand(core::kSendCommand), shared::kCommandCancelled);
  EXPECT_EQ(shown, std::vector<UINT>{CSendDialog::kTemplateId});
  EXPECT_TRUE(document->CallsOf(u"xbwSaveCopyAs").empty());
  EXPECT_TRUE(std::filesystem::is_empty(drive_ + "/Outbox"));
}

// A saved document is written as its title with the format's suffix into
// the working folder and copied into the target folder; the dialog opened
// again shows the choice.
TEST_F(SendDocumentTest, TheDocumentIsWrittenUnderItsTitleAndTheSuffixAndSent) {
  document->Property(u"FullName", TextValue(u"C:\\docs\\plan.bdd"));
  std::u16string whole, pages;
  {
    // The block destroys this dialog before the second one is made, so what the second shows has
    // to come from the stored record.
    core::CSendDocumentDialog dialog(core::kSendCommand);
    ASSERT_EQ(dialog.Prepare(), 1);
    EXPECT_EQ(Run(dialog, {[&](HWND w) {
                    whole = ItemText(w, CSendDialog::kWholeId);
                    pages = ItemText(w, CSendDialog::kRangeId);
                    // Index 1 is the second format. CB_SETCURSEL sends no selection notification,
                    // so the dialog has to read the list itself when it closes.
                    SendDlgItemMessageW(w, CSendDialog::kFormatListId, CB_SETCURSEL, 1, 0);
                    // Return stands for the OK button; the key is fed as a press and a release.
                    BwFeedKey(VK_RETURN, true);
                    BwFeedKey(VK_RETURN, false);
                  }}),
              IDOK);
    EXPECT_EQ(dialog.FormatText(), u"図面 V11 (bdt)");
    EXPECT_EQ(dialog.ChosenRange(), core::CSendDocumentDialog::kWholeDrawing);
    EXPECT_EQ(dialog.SendStep(dialog.FormatText(), dialog.ChosenRange()), 0u);
  }
  EXPECT_EQ(whole, u"図面(&A)");
  EXPECT_EQ(pages, u"ﾍﾟｰｼﾞを指定(&P)");
  const auto copies = document->CallsOf(u"xbwSaveCopyAs");
  ASSERT_EQ(copies.size(), 1u);
  ASSERT_EQ(copies[0]->args.size(), 7u);
  // C:\docs\plan.bdd gives the title "plan", and with the suffix "bdt" the working copy becomes
  // plan.bdt.
  EXPECT_EQ(TextOf(copies[0]->args[0]), u"C:\\WINDOWS\\TEMP\\plan.bdt");
  EXPECT_EQ(copies[0]->args[4].ToLong(), 1);
  EXPECT_EQ(TextOf(copies[0]->args[5]), u"style of 図面 V11 (bdt)");
  EXPECT_FALSE(copies[0]->args[6].ToBoolean());
  // SetUp stored true here, so false can only come from the send.
  EXPECT_FALSE(document->Get(u"xbwSaveTemplate").ToBoolean());
  // The working copy is still there after sending: the target receives a copy, the file is not
  // moved.
  EXPECT_EQ(Read("WINDOWS/TEMP/plan.bdt"), "drawing");
  EXPECT_EQ(Read("Outbox/plan.bdt"), "drawing");
  EXPECT_TRUE(boxes.empty());

  // Record 172 brings the target, the format and the range back.
  core::CSendDocumentDialog again(core::kSendCommand);
  ASSERT_EQ(again.Prepare(), 1);
  // The start values differ from the expected ones, so the checks fail if the step never runs.
  int row = -1;
  LRESULT format = -1;
  LRESULT wholeChecked = 0;
  Run(again, {[&](HWND w) {
        row = FocusedRow(w);
        format = SendDlgItemMessageW(w, CSendDialog::kFormatListId, CB_GETCURSEL, 0, 0);
        wholeChecked = Checked(w, CSendDialog::kWholeId);
        BwFeedKey(VK_ESCAPE, true);
        BwFeedKey(VK_ESCAPE, false);
      }});
  EXPECT_EQ(row, 0);
  EXPECT_EQ(format, 1);
  EXPECT_EQ(wholeChecked, BST_CHECKED);
}

// Record 172 keeps the target by its name: with a shortcut sorting before
// "Outbox", the dialog opened again focuses the second row, and shows the
// pages radio and the format chosen last time.
TEST_F(SendDocumentTest, TheDialogReopensOnTheTargetFormatAndRangeChosenLast) {
  std::filesystem::create_directories(drive_ + "/Archive");
  std::ofstream(drive_ + "/WINDOWS/SendTo/Archive.lnk") << "[Shortcut]\r\nPath=C:\\Archive\r\n";
  {
    core::CSendDocumentDialog dialog(core::kSendCommand);
    ASSERT_EQ(dialog.Prepare(), 1);
    Run(dialog, {[](HWND w) {
                   EXPECT_EQ(FocusedRow(w), 0);
                   // Keys go to the focused control, so the target list needs the focus before
                   // Down can move from Archive (row 0) to Outbox (row 1).
                   SetFocus(GetDlgItem(w, CSendDialog::kTargetListId));
                   BwFeedKey(VK_DOWN, true);
                   BwFeedKey(VK_DOWN, false);
                 },
                 [](HWND w) {
                   // A second step, run after the one that fed Down, so that Return confirms the
                   // row the key moved to.
                   testsupport::ClickDialogItem(w, CSendDialog::kRangeId);
                   SendDlgItemMessageW(w, CSendDialog::kFormatListId, CB_SETCURSEL, 1, 0);
                   BwFeedKey(VK_RETURN, true);
                   BwFeedKey(VK_RETURN, false);
                 }});
    EXPECT_EQ(dialog.ChosenRange(), core::CSendDocumentDialog::kPages);
  }
  core::CSendDocumentDialog again(core::kSendCommand);
  ASSERT_EQ(again.Prepare(), 1);
  int row = -1;
  LRESULT format = -1;
  // Unchecked is the expected value for this button and equals 0, so the start value has to be -1
  // to show that the step ran.
  LRESULT wholeChecked = -1;
  LRESULT pagesChecked = -1;
  Run(again, {[&](HWND w) {
        row = FocusedRow(w);
        format = SendDlgItemMessageW(w, CSendDialog::kFormatListId, CB_GETCURSEL, 0, 0);
        wholeChecked = Checked(w, CSendDialog::kWholeId);
        pagesChecked = Checked(w, CSendDialog::kRangeId);
        BwFeedKey(VK_RETURN, true);
        BwFeedKey(VK_RETURN, false);
      }});
  EXPECT_EQ(row, 1);
  EXPECT_EQ(format, 1);
  EXPECT_EQ(wholeChecked, BST_UNCHECKED);
  EXPECT_EQ(pagesChecked, BST_CHECKED);
  EXPECT_EQ(again.ChosenRange(), core::CSendDocumentDialog::kPages);

  // OK on the reopened dialog sends to the target kept, not the first row.
  document->Property(u"FullName", TextValue(u"C:\\docs\\plan.bdd"));
  // The range argument decides what is saved: the whole drawing goes out although the dialog
  // itself holds pages. Only the target is taken from the dialog.
  EXPECT_EQ(again.SendStep(u"図面 V11", core::CSendDocumentDialog::kWholeDrawing), 0u);
  EXPECT_EQ(Read("Outbox/plan.bdt"), "drawing");
  EXPECT_TRUE(std::filesystem::is_empty(drive_ + "/Archive"));
}

// The dialog's Help button opens its topic 20222.
TEST_F(SendDocumentTest, TheHelpButtonOpensTheSendTopic) {
  state_.Reset(BwClearWinHelpCalls);
  core::CSendDocumentDialog dialog(core::kSendCommand);
  ASSERT_EQ(dialog.Prepare(), 1);
  std::vector<BwWinHelpCall> calls;
  // The click and the look at the recorded calls are separate steps, so the click is handled
  // first. The dialog is still open after the help call, and Escape closes it.
  Run(dialog, {[](HWND w) { testsupport::ClickDialogItem(w, kHelpButtonId); },
               [&calls](HWND) {
                 calls = BwWinHelpCalls();
                 BwFeedKey(VK_ESCAPE, true);
                 BwFeedKey(VK_ESCAPE, false);
               }});
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].command, HELP_CONTEXT);
  EXPECT_EQ(calls[0].data, 20222u);
}

TEST_F(SendDocumentTest, ANewDocumentIsSentUnderItsName) {
  document->Property(u"IsNew", coretest::BooleanValue(true));
  // FullName still holds the base fixture's plan.bdd, so the file name 図面1.bdt proves that a new
  // document goes by Name.
  document->Property(u"Name", TextValue(u"図面1"));
  core::CSendDocumentDialog dialog(core::kSendCommand);
  ASSERT_EQ(dialog.Prepare(), 1);
  Run(dialog, {[](HWND) {
        BwFeedKey(VK_RETURN, true);
        BwFeedKey(VK_RETURN, false);
      }});
  EXPECT_EQ(dialog.SendStep(u"図面 V11", core::CSendDocumentDialog::kWholeDrawing), 0u);
  const auto copies = document->CallsOf(u"xbwSaveCopyAs");
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(TextOf(copies[0]->args[0]), u"C:\\WINDOWS\\TEMP\\図面1.bdt");
  // The path is a UTF-8 byte string with Japanese characters, so it is converted explicitly with
  // u8path.
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::u8path(drive_ + "/Outbox/図面1.bdt")));
}

// A failed utility call or a failed copy is reported and nothing is sent.
TEST_F(SendDocumentTest, FailuresAreReportedAndNothingIsSent) {
  core::CSendDocumentDialog dialog(core::kSendCommand);
  ASSERT_EQ(dialog.Prepare(), 1);
  // The dialog is accepted while everything still works, which gives SendStep its target; the
  // failures are arranged afterwards.
  Run(dialog, {[](HWND) {
        BwFeedKey(VK_RETURN, true);
        BwFeedKey(VK_RETURN, false);
      }});
  document->On(u"xbwSaveCopyAs", [](const auto&, SprValue*) { SprRaiseError(SprErrFileNotFound); });
  // The code of the raised error is passed on, so the test asks only for a value other than 0.
  EXPECT_NE(dialog.SendStep(u"図面 V11", core::CSendDocumentDialog::kWholeDrawing), 0u);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(drive_ + "/Outbox"));
  // A file the target cannot take: the copy left nothing to send.
  document->On(u"xbwSaveCopyAs", [](const auto&, SprValue*) {});
  // Drops the box from the first failure, so the next check sees only the second one.
  boxes.clear();
  // This time the save call succeeds but writes no file, so the failure shows up at the sending
  // and has its own message code.
  EXPECT_EQ(dialog.SendStep(u"図面 V11", core::CSendDocumentDialog::kWholeDrawing),
            core::kSendFailedMessage);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"not sent"});
}

// A name the system code page cannot hold is refused before the copy is
// written: no working copy is left that nothing would remove.
TEST_F(SendDocumentTest, ANameTheTargetsCannotTakeIsRefusedBeforeAnythingIsWritten) {
  document->Property(u"IsNew", coretest::BooleanValue(true));
  // The character U+1F600 is the part that does not fit; "plan" alone would pass.
  document->Property(u"Name", TextValue(u"plan\U0001F600"));
  core::CSendDocumentDialog dialog(core::kSendCommand);
  ASSERT_EQ(dialog.Prepare(), 1);
  Run(dialog, {[](HWND) {
        BwFeedKey(VK_RETURN, true);
        BwFeedKey(VK_RETURN, false);
      }});
  EXPECT_EQ(dialog.SendStep(u"図面 V11", core::CSendDocumentDialog::kWholeDrawing),
            core::kSendFailedMessage);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"not sent"});
  EXPECT_TRUE(document->CallsOf(u"xbwSaveCopyAs").empty());
  const std::string temp = drive_ + "/WINDOWS/TEMP";
  // is_empty throws for a missing path, so existence is asked first; the folder may never have
  // been created.
  EXPECT_TRUE(!std::filesystem::exists(temp) || std::filesystem::is_empty(temp));
  EXPECT_TRUE(std::filesystem::is_empty(drive_ + "/Outbox"));
}

// Pages run the save range pane from the viewed page (background page 3
// for -5): OK saves that range into the working folder and sends it;
// Cancel writes and sends nothing.
TEST_F(SendDocumentTest, PagesRunTheRangePaneThenSaveAndSendThem) {
  document->Property(u"FullName", TextValue(u"C:\\docs\\plan.bdd"));
  Global(u"Pane").Property(u"ViewPage", LongValue(-5));
  // Writes "pages" where the whole-drawing save writes "drawing", so the content in Outbox tells
  // which member produced the file.
  document->On(u"SavePage", [](const auto& args, SprValue*) {
    const std::optional<std::string> file = win::LinuxPathFromWindows(TextOf(*args.at(0)));
    if (file) std::ofstream(*file) << "pages";
  });
  core::CSendDocumentDialog dialog(core::kSendCommand);
  ASSERT_EQ(dialog.Prepare(), 1);
  Run(dialog, {[](HWND) {
        BwFeedKey(VK_RETURN, true);
        BwFeedKey(VK_RETURN, false);
      }});
  BwSetDialogResponder(nullptr);
  // The pane opens inside SendStep, which returns only once it is closed, so the step has to be
  // waiting before the call.
  ASSERT_TRUE(
      testsupport::StartDialogSteps({[](HWND w) { testsupport::ClickDialogItem(w, IDCANCEL); }}));
  // Cancel answers 0 just like a finished send; only the missing SavePage call and the empty
  // Outbox tell them apart.
  EXPECT_EQ(dialog.SendStep(u"図面 V11", core::CSendDocumentDialog::kPages), 0u);
  EXPECT_TRUE(document->CallsOf(u"SavePage").empty());
  EXPECT_TRUE(std::filesystem::is_empty(drive_ + "/Outbox"));

  std::u16string caption;
  ASSERT_TRUE(testsupport::StartDialogSteps({[&caption](HWND w) {
    // The caption is read as 16-bit units through the casts. The limit of 64 counts characters,
    // and a wchar_t is at least that wide, so the buffer is large enough.
    wchar_t text[64]{};
    GetWindowTextW(w, reinterpret_cast<LPWSTR>(text), 64);
    caption = reinterpret_cast<const char16_t*>(text);
    testsupport::ClickDialogItem(w, IDOK);
  }}));
  EXPECT_EQ(dialog.SendStep(u"図面 V11", core::CSendDocumentDialog::kPages), 0u);
  // This is the pane's caption for mode 13, the send command, not the one it shows for a page
  // save.
  EXPECT_EQ(caption, u"ﾍﾟｰｼﾞ指定");
  ASSERT_EQ(document->CallsOf(u"SavePage").size(), 1u);
  // The reference points into the recorded call, not into the temporary list that CallsOf returns.
  const auto& args = document->CallsOf(u"SavePage")[0]->args;
  EXPECT_EQ(TextOf(args.at(0)), u"C:\\WINDOWS\\TEMP\\plan.bdt");
  EXPECT_EQ(TextOf(args.at(1)), u"");
  // Password and keyword are left out as missing arguments, while the comment before them is sent
  // as an empty text.
  EXPECT_TRUE(args.at(2).IsMissing());
  EXPECT_TRUE(args.at(3).IsMissing());
  // View page -5 is background page 3, and OK without changes keeps it as both start and end.
  EXPECT_EQ(TextOf(args.at(4)), u"B3");
  EXPECT_EQ(TextOf(args.at(5)), u"B3");
  EXPECT_EQ(args.at(6).ToLong(), 1);
  EXPECT_EQ(TextOf(args.at(7)), u"style of 図面 V11");
  EXPECT_FALSE(args.at(8).ToBoolean());
  EXPECT_EQ(Read("Outbox/plan.bdt"), "pages");
  EXPECT_TRUE(boxes.empty());

  // A page save that fails is reported once, answered and sends nothing.
  std::filesystem::remove(drive_ + "/Outbox/plan.bdt");
  // Both files of the successful send are removed, so the empty Outbox below shows that the failed
  // save sent nothing.
  std::filesystem::remove(drive_ + "/WINDOWS/TEMP/plan.bdt");
  document->On(u"SavePage", [](const auto&, SprValue*) { SprRaiseError(SprErrFileNotFound); });
  // Each opening of the pane gets its own set of steps, started anew.
  ASSERT_TRUE(
      testsupport::StartDialogSteps({[](HWND w) { testsupport::ClickDialogItem(w, IDOK); }}));
  EXPECT_NE(dialog.SendStep(u"図面 V11", core::CSendDocumentDialog::kPages), 0u);
  // No box was open before this call, so the single one belongs to this failure.
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(std::filesystem::is_empty(drive_ + "/Outbox"));
}

// Pages start at the current page; from a background page -5, at
// background page 3.
TEST(SendPageRange, ThePaneStartsAtTheViewedPage) {
  struct Case {
    int32_t viewPage;
    core::SendPageRange start;
  };
  // Each start is first page, last page, background. View pages from 1 up are taken as they are; 0
  // and below are background pages numbered view page plus 8, so -5 gives 3 and 0 gives 8.
  const Case cases[] = {
      {-5, {3, 3, true}}, {0, {8, 8, true}}, {1, {1, 1, false}}, {4, {4, 4, false}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.viewPage);
    EXPECT_EQ(core::SendPageRangeStart(c.viewPage), c.start);
  }
}

}  // namespace send_document_test
