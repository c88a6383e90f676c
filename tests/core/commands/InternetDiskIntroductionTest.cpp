// The internet-disk introduction: at start-up only while its setting is
// on, on request (command 3888) always; the hint dialog after OK once the
// setting is off; the sign-up page opened from the sign-up button; nothing
// for an embedded run or an outside tool's document; and the sign-up
// program found through "App Paths" or its set-up program handed to the
// dialog.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ApplicationRecords.h"
#include "CommandLayer.h"
#include "FrameTestSupport.h"
#include "InternetDiskDialogs.h"
#include "RegistryKeys.h"
#include "ShellLaunches.h"
#include "StartContext.h"
#include "StartupCommands.h"
#include "WebLinks.h"
#include "win/Process.h"
#include "zidu/Dialog.h"

namespace {

using coretest::BooleanValue;

constexpr uint32_t kIntroductionCommand = 3888;

// Dialogs never wait for a user here: the responder set in SetUp answers them at once. A test sets
// introAnswer and joined before it runs the command, then reads shown for the templates in the
// order they opened.
class InternetDiskIntroduction : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    const core::MessageRecord records[] = {
        {core::kAddressNotOpenedMessage, 4, u"Error", u"not opened", 0x119F, 1, u"", 0},
    };
    core::InstallMessageRecords(records);
    document = &OpenDocument();
    // The id is stored before any answer is given, so cancelled dialogs count too. For the
    // introduction the responder first copies out what the command put into the dialog, then sets
    // m_joined, which has to be in place before the return because the command goes on from there.
    // Other dialogs, such as the hint, get IDOK.
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      shown.push_back(static_cast<CBxDialog&>(dialog).TemplateId());
      if (auto* intro = dynamic_cast<core::CInternetDiskIntroDialog*>(&dialog)) {
        offeredFound = intro->m_programFound;
        offeredPath = intro->m_programPath;
        intro->m_joined = joined;
        return introAnswer;
      }
      return IDOK;
    });
  }
  // The responder captures this fixture, so it has to go before the fixture does. The App Paths
  // entry is deleted in every test, though only one writes it, so that no registration reaches the
  // next test.
  void TearDown() override {
    BwSetDialogResponder(nullptr);
    core::CommandLayerCleanup();
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, (std::u16string(kAppPathsKey) + u"Corvane.exe").c_str());
    FrameTest::TearDown();
  }

  // A failed ASSERT leaves only this helper; the calling test goes on and is marked as failed.
  void SetAddress(const char16_t* name, const char16_t* address) {
    core::CBxCommonKey key;
    ASSERT_TRUE(key.Open(u"Common\\HomePageURL", core::kKeyWriteCreate));
    ASSERT_EQ(key.WriteText(nullptr, name, address), ERROR_SUCCESS);
  }

  coretest::FakeScriptObject* document = nullptr;
  std::vector<UINT> shown;
  INT_PTR introAnswer = IDOK;
  BOOL joined = FALSE;
  // -1 equals neither TRUE nor FALSE, so a comparison fails if the introduction was never shown.
  BOOL offeredFound = -1;
  std::u16string offeredPath = u"(not offered)";
};

TEST_F(InternetDiskIntroduction, TheSettingIsOffUntilSwitchedOnAndKeptAcrossRuns) {
  EXPECT_FALSE(core::IsIntroductionShownAtStart());
  core::SetIntroductionShownAtStart(TRUE);
  // Dropping the library records between the write and the read stands in for a new run: the value
  // has to come back from outside them.
  core::ReleaseLibraryRecords();
  EXPECT_TRUE(core::IsIntroductionShownAtStart());
  core::SetIntroductionShownAtStart(FALSE);
  core::ReleaseLibraryRecords();
  EXPECT_FALSE(core::IsIntroductionShownAtStart());
}

// The result is 1 whether the dialog was skipped or answered with OK, so only shown tells the two
// apart.
TEST_F(InternetDiskIntroduction, AtStartItShowsOnlyWhileTheSettingIsOn) {
  EXPECT_EQ(core::ShowInternetDiskIntroduction(0), 1);
  EXPECT_TRUE(shown.empty());

  core::SetIntroductionShownAtStart(TRUE);
  EXPECT_EQ(core::ShowInternetDiskIntroduction(0), 1);
  EXPECT_EQ(shown, std::vector<UINT>{core::kInternetDiskIntroDialogId});

  shown.clear();
  core::SetIntroductionShownAtStart(FALSE);
  EXPECT_EQ(core::ShowInternetDiskIntroduction(0), 1);
  EXPECT_TRUE(shown.empty());
}

TEST_F(InternetDiskIntroduction, OnRequestOkShowsTheHintOnceTheSettingIsOff) {
  struct Case {
    BOOL setting;
    INT_PTR answer;
    BOOL joined;
    int result;
    std::vector<UINT> dialogs;
  };
  // The result is 0 only for OK with joined set: {FALSE, IDOK, TRUE} gives 0, while {FALSE,
  // IDCANCEL, TRUE} gives 1 because a cancel ignores joined. Template 404, the hint, follows 403
  // only after OK with the setting off.
  const Case cases[] = {
      {FALSE, IDOK, FALSE, 1, {403, 404}}, {FALSE, IDOK, TRUE, 0, {403, 404}},
      {TRUE, IDOK, FALSE, 1, {403}},       {TRUE, IDOK, TRUE, 0, {403}},
      {FALSE, IDCANCEL, FALSE, 1, {403}},  {FALSE, IDCANCEL, TRUE, 1, {403}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "setting " << c.setting << ", answer " << c.answer << ", joined " << c.joined);
    core::SetIntroductionShownAtStart(c.setting);
    introAnswer = c.answer;
    joined = c.joined;
    shown.clear();
    EXPECT_EQ(core::RunCommand(kIntroductionCommand), c.result);
    EXPECT_EQ(shown, c.dialogs);
  }
  EXPECT_TRUE(boxes.empty());
}

// The sign-up answer gives 0 although joined stays FALSE, and no hint follows although the setting
// is off.
TEST_F(InternetDiskIntroduction, TheSignUpButtonOpensTheSignUpPageAndAnswersZero) {
  shelltest::ShellLaunches launches;
  SetAddress(core::kInternetDiskSignUpLink, u"http://signup.example/join?a=1");
  introAnswer = core::kSignUpPageButton;
  EXPECT_EQ(core::RunCommand(kIntroductionCommand), 0);
  EXPECT_EQ(launches.Take(), (std::vector<std::string>{"http://signup.example/join?a=1"}));
  EXPECT_EQ(shown, std::vector<UINT>{403});

  // Without the address the failure is reported and nothing opens.
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax\\Common\\HomePageURL");
  // The result stays 0 when the page cannot be opened; only the message box shows the failure.
  EXPECT_EQ(core::ShowInternetDiskIntroduction(1), 0);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"not opened"});
  EXPECT_TRUE(launches.NothingStarted());
}

TEST_F(InternetDiskIntroduction, AnEmbeddedRunOrAnOutsideToolsDocumentShowsNothing) {
  for (const char16_t* member : {u"xbwRunEmbedded", u"xbwBAM"}) {
    // The length tells the passes apart in a failure message: 14 for the first name, 6 for the
    // second.
    SCOPED_TRACE(std::u16string(member).size());
    document->Property(member, BooleanValue(true));
    EXPECT_EQ(core::ShowInternetDiskIntroduction(0), 2);
    EXPECT_EQ(core::RunCommand(kIntroductionCommand), 2);
    EXPECT_TRUE(shown.empty());
    // Each member is set back before the next pass, so the second pass tests its member alone and
    // the final call finds neither set.
    document->Property(member, BooleanValue(false));
  }
  // Shown again once neither holds (with the setting off, the hint too).
  EXPECT_EQ(core::RunCommand(kIntroductionCommand), 1);
  EXPECT_EQ(shown, (std::vector<UINT>{403, 404}));
}

TEST_F(InternetDiskIntroduction, AStartForTransparencyEditingShowsNothing) {
  // The switch stays set for the process: the check runs in a process of
  // its own.
  core::SetIntroductionShownAtStart(TRUE);
  // The setting is already on, so without the switch the start-up call would show the dialog. The
  // terms run left to right, so shown is looked at after both calls. The exit code carries the
  // verdict to the parent, and _Exit ends the child without running destructors or exit handlers.
  const auto switchAndCheck = [this] {
    SetCommandLine(u"/DEVIZARUD edit.doc");
    core::ParseCommandLine(0);
    const bool suppressed = core::ShowInternetDiskIntroduction(0) == 2 &&
                            core::RunCommand(kIntroductionCommand) == 2 && shown.empty();
    std::_Exit(suppressed ? 0 : 1);
  };
  EXPECT_EXIT(switchAndCheck(), ::testing::ExitedWithCode(0), "");
  // This process was never switched: the introduction shows.
  EXPECT_EQ(core::ShowInternetDiskIntroduction(0), 1);
  // The hint is missing because the setting is on.
  EXPECT_EQ(shown, std::vector<UINT>{403});
}

// The files add up from step to step. With neither present nothing is found, although App Paths
// already names the program; with only bnsetup.exe its path is offered; once Corvane.exe exists
// too, the registered program wins over the set-up program.
TEST_F(InternetDiskIntroduction, TheDialogIsToldWhereTheSignUpProgramIs) {
  const std::string folder = testsupport::TempRoot() + "/Corvane Folder";
  std::filesystem::create_directories(folder);
  const std::u16string windowsFolder = win::WindowsPathFromLinux(folder);
  {
    core::CBxCommonKey key;
    ASSERT_TRUE(key.Open(u"COMMON\\Setup\\Folder", core::kKeyWriteCreate));
    ASSERT_EQ(key.WriteText(nullptr, u"Corvane", windowsFolder.c_str()), ERROR_SUCCESS);
  }
  const std::u16string registered = windowsFolder + u"\\Corvane.exe";
  win::RegWriteString(HKEY_LOCAL_MACHINE, std::u16string(kAppPathsKey) + u"Corvane.exe", nullptr,
                      registered);
  struct Step {
    const char* file;  // made before the step
    BOOL found;
    std::u16string path;
  };
  const Step steps[] = {
      {nullptr, FALSE, u""},
      {"bnsetup.exe", TRUE, windowsFolder + u"\\bnsetup.exe"},
      {"Corvane.exe", TRUE, registered},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.file ? step.file : "none");
    // The temporary stream is destroyed at the end of this statement, so the file is written and
    // closed before the command looks for it.
    if (step.file) std::ofstream(folder + "/" + step.file) << "program";
    EXPECT_EQ(core::RunCommand(kIntroductionCommand), 1);
    EXPECT_EQ(offeredFound, step.found);
    // The path counts only when something was found; in the first step it is left unchecked.
    if (step.found) EXPECT_EQ(offeredPath, step.path);
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
