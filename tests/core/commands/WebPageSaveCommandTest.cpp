// Saving a copy as a web page (command 7): the file dialog's values, the
// back-up flag, the title and the six HTML details (record 159) put on the
// document in order before "SaveCopyAs" with the type "HTML"; nothing saved
// or asked after a cancel or without a chosen file; the question whether to
// open the page, which opens in the ".htm" program or through the shell's
// local addresses, and never for a target on a server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApplicationSettings.h"
#include "CommandLayer.h"
#include "FrameTestSupport.h"
#include "HtmlDetailsDialog.h"
#include "SaveAsWebPageDialog.h"
#include "ShellLaunches.h"
#include "WebLinks.h"
#include "WebPageSaveCommand.h"
#include "bwvda/VdaProgress.h"
#include "zidu/Dialog.h"

namespace {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::kMissing;
using coretest::LongValue;
using coretest::TextOf;
using coretest::TextValue;

constexpr int kYes = 5;
constexpr int kNo = 7;

// The document fake keeps its calls in order, and the one dialog is filled from the members below.
// A test sets those members, runs command 7 and reads Changes, Saved and the boxes. With the
// defaults the dialog is accepted and the question is answered with kNo.
class WebPageSave : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    const core::MessageRecord records[] = {
        {core::kOpenSavedPageQuestion, 1, u"Question", u"open the page?", 0x124F, 1, u"", 0},
        {core::kAddressNotOpenedMessage, 4, u"Error", u"not opened", 0x119F, 2, u"", 0},
    };
    core::InstallMessageRecords(records);
    document = &OpenDocument();
    for (const char16_t* member :
         {u"xbwMakeBackFile", u"Title", u"xbwHtmlWordCode", u"xbwHtmlBackImage",
          u"xbwHtmlPageStart", u"xbwHtmlPageEnd", u"xbwHtmlImageType", u"xbwHtmlImageSize"}) {
      document->Property(member, shared::ScriptValue());
    }
    document->On(u"SaveCopyAs", [](const auto&, SprValue*) {});
    // The fields are filled whatever dialogAnswer is, so the cancel tests show that the answer
    // decides and not a lack of values.
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      auto& save = dynamic_cast<core::CSaveAsWebPageDialog&>(dialog);
      ++dialogs;
      save.m_path = path;
      save.m_title = u"My page";
      save.m_format = format;
      save.m_fileChosen = fileChosen;
      return dialogAnswer;
    });
    answer = kNo;
  }
  // The progress listener goes first because its context may be a local of the finished test; the
  // responder follows because it points at this fixture.
  void TearDown() override {
    VdaSetProgressListener(nullptr, nullptr);
    BwSetDialogResponder(nullptr);
    core::CommandLayerCleanup();
    // The automatic-backup settings a test changed go with the records.
    core::ReleaseApplicationRecords();
    FrameTest::TearDown();
  }

  // The members put and called on the document, in order (reads left out).
  std::vector<std::u16string> Changes() const {
    // Drops plain gets and keeps puts and method calls in one list, which is what lets a test
    // check that the puts come before "SAVECOPYAS".
    std::vector<std::u16string> changes;
    for (const coretest::FakeCall& call : document->calls) {
      if (call.flags != kSprInvokeGet) changes.push_back(call.member);
    }
    return changes;
  }
  // Null when nothing was saved, so a test must assert it before reading the arguments; after
  // several saves it is the latest one.
  const coretest::FakeCall* Saved() const {
    const auto calls = document->CallsOf(u"SaveCopyAs");
    return calls.empty() ? nullptr : calls.back();
  }

  FakeScriptObject* document = nullptr;
  std::u16string path = u"C:\\Pages\\my page.htm";
  int32_t format = 1;
  bool fileChosen = true;
  INT_PTR dialogAnswer = IDOK;
  int dialogs = 0;
};

TEST_F(WebPageSave, TheDetailsGoOnTheDocumentInOrderBeforeTheCopyIsSaved) {
  core::CHtmlDetailsRecord details;
  // By position, the second to seventh values end up as word code 3, back image off (0), page
  // start 2, page end 5, image type 2 and image size 800. The first value shows in none of the
  // checks below.
  details.values = {1, 3, 0, 2, 5, 2, 800};
  details.Save();
  core::AutoBackupSettings backup{};
  core::GetAutoBackupSettings(backup);
  // Entry 0 drives xbwMakeBackFile: cleared here it gives false, and left at its default it gives
  // true, as the next test shows.
  backup[0] = 0;
  core::SetAutoBackupSettings(backup);

  EXPECT_EQ(core::RunCommand(7), 1);
  EXPECT_EQ(Changes(), (std::vector<std::u16string>{
                           u"XBWMAKEBACKFILE", u"TITLE", u"XBWHTMLWORDCODE", u"XBWHTMLBACKIMAGE",
                           u"XBWHTMLPAGESTART", u"XBWHTMLPAGEEND", u"XBWHTMLIMAGETYPE",
                           u"XBWHTMLIMAGESIZE", u"SAVECOPYAS"}));
  EXPECT_FALSE(document->Get(u"xbwMakeBackFile").ToBoolean());
  EXPECT_EQ(TextOf(document->Get(u"Title")), u"My page");
  EXPECT_EQ(document->Get(u"xbwHtmlWordCode").ToLong(), 3);
  EXPECT_FALSE(document->Get(u"xbwHtmlBackImage").ToBoolean());
  EXPECT_EQ(document->Get(u"xbwHtmlPageStart").ToLong(), 2);
  EXPECT_EQ(document->Get(u"xbwHtmlPageEnd").ToLong(), 5);
  EXPECT_EQ(document->Get(u"xbwHtmlImageType").ToLong(), 2);
  EXPECT_EQ(document->Get(u"xbwHtmlImageSize").ToLong(), 800);

  const coretest::FakeCall* saved = Saved();
  ASSERT_NE(saved, nullptr);
  ASSERT_EQ(saved->args.size(), 7u);
  EXPECT_EQ(TextOf(saved->args[0]), path);
  EXPECT_EQ(TextOf(saved->args[1]), u"My page");
  EXPECT_TRUE(saved->args[2].IsMissing());
  EXPECT_TRUE(saved->args[3].IsMissing());
  EXPECT_EQ(saved->args[4].ToLong(), 1);
  EXPECT_EQ(TextOf(saved->args[5]), u"HTML");
  // The seventh argument follows the dialog's format: 1 gives true here, 0 gives false in the next
  // test.
  EXPECT_TRUE(saved->args[6].ToBoolean());
}

// No details are saved first, and TearDown releases the application records after each test, so
// the values read here are defaults and not those of another test.
TEST_F(WebPageSave, AFreshRecordGivesTheDefaultDetailsAndTheBackUpFlag) {
  format = 0;
  EXPECT_EQ(core::RunCommand(7), 1);
  EXPECT_TRUE(document->Get(u"xbwMakeBackFile").ToBoolean());
  EXPECT_EQ(document->Get(u"xbwHtmlWordCode").ToLong(), 0);
  EXPECT_TRUE(document->Get(u"xbwHtmlBackImage").ToBoolean());
  EXPECT_EQ(document->Get(u"xbwHtmlPageStart").ToLong(), 1);
  EXPECT_EQ(document->Get(u"xbwHtmlPageEnd").ToLong(), 99);
  EXPECT_EQ(document->Get(u"xbwHtmlImageType").ToLong(), 1);
  EXPECT_EQ(document->Get(u"xbwHtmlImageSize").ToLong(), 640);
  ASSERT_NE(Saved(), nullptr);
  EXPECT_FALSE(Saved()->args[6].ToBoolean());
}

TEST_F(WebPageSave, ACancelOrNoChosenFileSavesAndAsksNothing) {
  // Either condition alone stops the save, and so do both together; each time the command answers
  // 2 and leaves the document unchanged.
  for (const auto& [answerOfDialog, chosen] :
       {std::pair{IDCANCEL, true}, std::pair{IDOK, false}, std::pair{IDCANCEL, false}}) {
    SCOPED_TRACE(::testing::Message() << answerOfDialog << " " << chosen);
    dialogAnswer = answerOfDialog;
    fileChosen = chosen;
    EXPECT_EQ(core::RunCommand(7), 2);
    EXPECT_TRUE(Changes().empty());
    EXPECT_TRUE(boxes.empty());
  }
  EXPECT_EQ(dialogs, 3);
}

TEST_F(WebPageSave, TheSavedPageOpensInTheHtmProgramOnlyAfterYes) {
  shelltest::ShellLaunches launches;
  EXPECT_EQ(core::RunCommand(7), 1);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"open the page?"});
  EXPECT_TRUE(launches.NothingStarted());

  answer = kYes;
  EXPECT_EQ(core::RunCommand(7), 1);
  // The address is one argument of the program, blanks and all.
  EXPECT_EQ(launches.Take(), std::vector<std::string>{"file://C:\\Pages\\my page.htm"});

  // Without a program for ".htm" files the address opens through the shell.
  launches.ForgetPages();
  EXPECT_EQ(core::RunCommand(7), 1);
  EXPECT_EQ(launches.Take(), (std::vector<std::string>{"/local", "file://C:\\Pages\\my page.htm"}));
  // The boxes add up over the three runs, one question each, so no "not opened" report came in
  // between.
  EXPECT_EQ(Texts().size(), 3u);
}

TEST_F(WebPageSave, ATargetOnAServerIsNotOfferedForOpening) {
  shelltest::ShellLaunches launches;
  // Set to yes so that a question, if one were asked, would lead to a launch and show up in both
  // checks at the end.
  answer = kYes;
  for (const char16_t* target : {u"HTTP://www.example.com/page.htm", u"http://x/y.htm",
                                 u"Ftp://files.example.com/page.htm"}) {
    path = target;
    EXPECT_EQ(core::RunCommand(7), 1);
    ASSERT_NE(Saved(), nullptr);
    EXPECT_EQ(TextOf(Saved()->args[0]), path);
  }
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(launches.NothingStarted());
}

// The progress of the path ends (-1, 1) once the dialog is done: after the
// copy was written and before the question, and after a cancel too.
TEST_F(WebPageSave, TheTransferNotificationOfThePathFollowsTheDialog) {
  struct Notice {
    int32_t state;
    int32_t kind;
    std::u16string name;
    // Both counts are taken when the notice arrives, which turns the order of events into plain
    // numbers that a test can compare.
    size_t savesBefore;
    size_t questionsBefore;
    bool operator==(const Notice&) const = default;
  };
  struct Heard {
    FakeScriptObject* document;
    const std::vector<coretest::ShownBox>* shownBoxes;
    std::vector<Notice> notices;
  } heard{document, &boxes, {}};
  VdaSetProgressListener(
      [](int32_t state, int32_t kind, const char16_t* name, void* context) {
        auto* heard = static_cast<Heard*>(context);
        heard->notices.push_back({state, kind, name, heard->document->CallsOf(u"SaveCopyAs").size(),
                                  heard->shownBoxes->size()});
      },
      &heard);
  EXPECT_EQ(core::RunCommand(7), 1);
  dialogAnswer = IDCANCEL;
  path = u"C:\\Pages\\other.htm";
  EXPECT_EQ(core::RunCommand(7), 2);
  VdaSetProgressListener(nullptr, nullptr);
  // The first notice sees one save and no box, so it falls between the copy and the question. The
  // second still counts one save because that run was cancelled, and one box left from the first
  // run.
  EXPECT_EQ(heard.notices, (std::vector<Notice>{{-1, 1, u"C:\\Pages\\my page.htm", 1, 0},
                                                {-1, 1, u"C:\\Pages\\other.htm", 1, 1}}));
}

TEST_F(WebPageSave, APageWithoutAProgramIsReportedAfterYes) {
  shelltest::ShellLaunches launches;
  launches.ForgetPages();
  // With the ".htm" program forgotten, the address would go through the shell; removing the "file"
  // key closes that way too, so the launch fails and the second message appears.
  RegDeleteTreeW(HKEY_CLASSES_ROOT, u"file");
  answer = kYes;
  // The command still answers 1, because the copy was saved and only the opening failed.
  EXPECT_EQ(core::RunCommand(7), 1);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{u"open the page?", u"not opened"}));
}

}  // namespace
