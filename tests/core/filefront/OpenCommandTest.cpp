// The open command: the open dialog starts in the default folder, loads the
// file the user types and records it in the history; a file it refuses is
// reported while the dialog stays for another choice.
#include <gtest/gtest.h>

#include <string>

#include "../../../core/controls/CatalogBrowser.h"
#include "../../../core/filefront/FileCommands.h"
#include "../commondialogs/DialogKeys.h"
#include "../commondialogs/FileDialogRun.h"
#include "FileSelectDialog.h"
#include "OpenPathTestSupport.h"
#include "shared/CommandTableEntry.h"

namespace {

using openpathtest::HistoryPaths;
using openpathtest::OpenPathTest;
using openpathtest::Shown;

class OpenCommand : public OpenPathTest {
 protected:
  void SetUp() override {
    OpenPathTest::SetUp();
    filedialogtest::GuardFileDialogState(state_);
    // The guard emptied the registry: the outside objects are registered
    // again.
    ASSERT_TRUE(recorder.Register());
    const std::u16string folder = win::WindowsPathFromLinux(dir_.string());
    core::SetAppDefaultFilePath(folder);
    ASSERT_TRUE(BwVdaCatalogLoadFolder(folder.c_str()));
  }

  // Runs command 3 while the steps are taken in its dialog, the first once
  // the dialog's listing is read.
  int RunWithSteps(std::vector<std::function<void(HWND)>> steps) {
    filedialogtest::TheRun() = filedialogtest::Run{};
    for (auto& step : steps) filedialogtest::TheRun().steps.push_back({USER_TIMER_MINIMUM, step});
    EXPECT_NE(SetTimer(nullptr, 0, USER_TIMER_MINIMUM,
                       [](HWND, UINT, UINT_PTR timer, DWORD) {
                         KillTimer(nullptr, timer);
                         HWND window = GetActiveWindow();
                         filedialogtest::TheRun().dialog = window;
                         auto* dialog =
                             dynamic_cast<CBxFileSelectDialog*>(CBxDialog::FromDialogWindow(window));
                         if (dialog && dialog->Browser())
                           BwVdaCatalogWait(dialog->Browser()->Source());
                         filedialogtest::TakeStep(nullptr, 0, 0, 0);
                       }),
              0u);
    return core::RunFileCommand(3);
  }
};

TEST_F(OpenCommand, TheTypedFileIsLoadedAndRecorded) {
  const std::u16string path = File("plan.bdd");
  windows->Property(u"WindowState", coretest::LongValue(2));
  documents->Property(u"Count", coretest::LongValue(0));
  EXPECT_EQ(RunWithSteps({[](HWND) { dialogkeys::Type("plan.bdd"); },
                          [](HWND) { dialogkeys::Key(VK_RETURN); }}),
            shared::kCommandDone);
  // No document was open: the first window opens normally, in a window of
  // its own.
  EXPECT_EQ(windows->Get(u"WindowState").ToLong(), 1);
  EXPECT_EQ(documents->CallsOf(u"Add").size(), 1u);
  ASSERT_EQ(Loads().size(), 1u);
  EXPECT_EQ(Loads()[0], (std::vector<std::u16string>{path, u"", u"ABCDEFGHIJKLMN", u"(missing)",
                                                      u"0", u"0", u"4"}));
  EXPECT_EQ(HistoryPaths(), std::vector<std::u16string>{path});
  EXPECT_TRUE(boxes.empty());
}

TEST_F(OpenCommand, AForeignFileIsReportedAndTheDialogStays) {
  File("notes.txt");
  EXPECT_EQ(RunWithSteps({[](HWND) { dialogkeys::Type("notes.txt"); },
                          [](HWND) { dialogkeys::Key(VK_RETURN); },
                          [](HWND) { dialogkeys::Key(VK_ESCAPE); }}),
            shared::kCommandCancelled);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{Shown(0x02030A31)});
  EXPECT_TRUE(Loads().empty());
  EXPECT_TRUE(documents->CallsOf(u"Add").empty());
  EXPECT_TRUE(HistoryPaths().empty());
}

TEST_F(OpenCommand, AFileTheComponentRefusesLeavesNoWindow) {
  File("damaged.bdd");
  document->Property(u"Saved", coretest::BooleanValue(false));
  loadFails = 0x02020C01;
  EXPECT_EQ(RunWithSteps({[](HWND) { dialogkeys::Type("damaged.bdd"); },
                          [](HWND) { dialogkeys::Key(VK_RETURN); },
                          [](HWND) { dialogkeys::Key(VK_ESCAPE); }}),
            shared::kCommandCancelled);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{Shown(0x02020C01)});
  EXPECT_EQ(documents->CallsOf(u"Add").size(), 1u);
  EXPECT_EQ(documents->Get(u"Count").ToLong(), 1);
  EXPECT_TRUE(HistoryPaths().empty());
}

}  // namespace
