// Command 9: the document information dialog over the document's own use
// of its file. A changed heading marks the document changed; OK without a
// change leaves it saved; Cancel answers 2; a document without a file
// shows that nothing can be had.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "../commondialogs/ModalDialogSteps.h"
#include "../../../core/commondialogs/DocumentInfoDialog.h"
#include "DocumentInformationCommand.h"
#include "SavingTestSupport.h"
#include "bwvda/VdaFileUse.h"
#include "shared/CommandTableEntry.h"
#include "win/Paths.h"

namespace {

using coretest::BooleanValue;
using coretest::LongValue;

class DocumentInformationCommandTest : public savingtest::SavingTest {
 protected:
  void SetUp() override {
    SavingTest::SetUp();
    linuxPath_ = testsupport::TempRoot() + "/info-command.bdd";
    std::ofstream(linuxPath_) << "plan";
    const std::u16string path = win::WindowsPathFromLinux(linuxPath_);
    ASSERT_EQ(VdaOpenFileUse(path.c_str(), kVdaAccessShared, kVdaShareDenyWrite, &use_), 0);
    state_.Reset(testsupport::ForgetDialogSteps).AtEnd([this] {
      VdaCloseFileUse(use_);
      std::remove(linuxPath_.c_str());
    });
    BwSetDialogResponder(nullptr);
    document->Property(u"Saved", BooleanValue(true));
  }

  // Runs the command while the user takes the steps in the dialog.
  int Run(std::vector<testsupport::DialogStep> steps) {
    EXPECT_TRUE(testsupport::StartDialogSteps(std::move(steps)));
    return core::DocumentInformationCommand(core::kDocumentInformationCommand);
  }

  std::string linuxPath_;
  VdaHandle use_ = kVdaNoHandle;
};

TEST_F(DocumentInformationCommandTest, AChangedHeadingMarksTheDocumentChanged) {
  information->Property(u"xbwDocHandle", LongValue(static_cast<int32_t>(use_)));
  EXPECT_EQ(Run({[](HWND w) {
                   testsupport::DialogItem(w, CDocumentInfoDialog::kHeadingId)
                       ->SendMessage(WM_CHAR, u'案', 0);
                   testsupport::ClickDialogItem(w, IDOK);
                 }}),
            shared::kCommandDone);
  EXPECT_FALSE(document->Get(u"Saved").ToBoolean());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DocumentInformationCommandTest, OkWithoutAChangeOrCancelLeavesTheDocumentSaved) {
  information->Property(u"xbwDocHandle", LongValue(static_cast<int32_t>(use_)));
  EXPECT_EQ(Run({[](HWND w) { testsupport::ClickDialogItem(w, IDOK); }}), shared::kCommandDone);
  EXPECT_TRUE(document->Get(u"Saved").ToBoolean());
  EXPECT_EQ(Run({[](HWND w) {
                   testsupport::DialogItem(w, CDocumentInfoDialog::kHeadingId)
                       ->SendMessage(WM_CHAR, u'案', 0);
                   testsupport::ClickDialogItem(w, IDCANCEL);
                 }}),
            shared::kCommandCancelled);
  EXPECT_TRUE(document->Get(u"Saved").ToBoolean());
}

// A document without a file of its own: the dialog says nothing can be
// had, and OK changes nothing.
TEST_F(DocumentInformationCommandTest, ADocumentWithoutAFileShowsNoInformation) {
  std::u16string fileName;
  EXPECT_EQ(Run({[&fileName](HWND w) {
                   fileName = testsupport::DialogItemText(w, CDocumentInfoDialog::kFileNameId);
                   testsupport::DialogItem(w, CDocumentInfoDialog::kHeadingId)
                       ->SendMessage(WM_CHAR, u'x', 0);
                   testsupport::ClickDialogItem(w, IDOK);
                 }}),
            shared::kCommandDone);
  EXPECT_EQ(fileName, u"文書情報を取得できません。");
  EXPECT_TRUE(document->Get(u"Saved").ToBoolean());
}

}  // namespace
