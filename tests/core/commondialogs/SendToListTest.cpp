// The SendTo targets and the delivery of a file to each kind of target: the
// shortcuts of the SendTo folder (plain files, damaged shortcuts and
// shortcuts naming nothing left out), the default printer's shortcut, a
// folder that asks before it replaces a file, and programs started with
// argument vectors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "DialogKeys.h"
#include "ModalDialogSteps.h"
#include "ProcessStateGuard.h"
#include "SendDialog.h"
#include "SendToList.h"
#include "TestSupport.h"
#include "win/Process.h"
#include "win/Registry.h"
#include "win/Text.h"

namespace send_to_list_test {

struct Started {
  std::u16string program;
  std::vector<std::u16string> arguments;
  bool operator==(const Started&) const = default;
};

void PrintTo(const Started& started, std::ostream* out) {
  *out << win::WideToUtf8(started.program);
  for (const std::u16string& argument : started.arguments)
    *out << " [" << win::WideToUtf8(argument) << "]";
}

class SendToListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = testsupport::TempRoot() + "/sendto_" + info->name();
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ + "/drive");
    dialogkeys::GuardDialogRun(guard_);
    guard_.SetEnv("BW_DRIVE_C", (root_ + "/drive").c_str())
        .SetEnv("BW_REGISTRY_FILE", (root_ + "/registry.reg").c_str())
        .Reset(BwRegistryReset)
        .Reset([] { BwSetProcessStartResponder(nullptr); });
    BwSetProcessStartResponder(
        [this](const std::u16string& program,
               const std::vector<std::u16string>& arguments) -> std::optional<DWORD> {
          started_.push_back({program, arguments});
          if (!startable_) return std::nullopt;
          return 4242;
        });
    Write("WINDOWS/WIN.INI", "[windows]\r\ndevice=office pdf,pdfdrv,PDF:\r\n");
    Write("WINDOWS/SendTo/Mail.lnk", "[Shortcut]\r\nPath=C:\\Programs\\mailer.exe\r\n");
    Write("WINDOWS/SendTo/BWSEND Mail.lnk", "[Shortcut]\r\nPath=C:\\Programs\\BWSEND32.exe\r\n");
    Write("WINDOWS/SendTo/Duzu.lnk", "[Shortcut]\r\nPath=C:\\Programs\\DU_DUZU.exe\r\n");
    Write("WINDOWS/SendTo/Outbox.lnk", "[Shortcut]\r\nPath=C:\\Outbox\r\n");
    Write("WINDOWS/SendTo/Printer.lnk", "[Shortcut]\r\nPrinter=Office PDF\r\n");
    Write("WINDOWS/SendTo/OtherPrinter.lnk", "[Shortcut]\r\nPrinter=Laser\r\n");
    Write("WINDOWS/SendTo/Nothing.lnk", "[Shortcut]\r\n");
    Write("WINDOWS/SendTo/Broken.lnk", std::string("L\0\0\0\x01\x14\x02\0[Sh", 12));
    Write("WINDOWS/SendTo/notes.txt", "Path=C:\\Programs\\mailer.exe\r\n");
    std::filesystem::create_directories(root_ + "/drive/Outbox");
    Write("work/plan.bdt", "new drawing");
  }
  void TearDown() override {
    guard_.Release();
    std::filesystem::remove_all(root_);
  }
  void Write(const std::string& relative, const std::string& text) {
    const std::filesystem::path path = root_ + "/drive/" + relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string Read(const std::string& relative) {
    std::ifstream in(root_ + "/drive/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static int IndexOf(const CSendToList& list, const std::u16string& name) {
    std::vector<std::u16string> names;
    list.GetNames(&names);
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) return static_cast<int>(i);
    ADD_FAILURE() << "no target " << win::WideToAnsi(name).value_or("?");
    return -1;
  }
  // Sends the file to the folder target while the user answers the question
  // that may come with the key; what was asked.
  std::u16string SendToOutbox(CSendToList& list, BYTE answer, int* result) {
    std::u16string asked;
    EXPECT_TRUE(testsupport::StartDialogSteps({[&](HWND) {
      asked = dialogkeys::MessageShown();
      dialogkeys::Key(answer);
    }}));
    *result = list.Send(IndexOf(list, u"Outbox"), "C:\\work\\plan.bdt", nullptr, true);
    testsupport::ForgetDialogSteps();
    return asked;
  }

  testsupport::ProcessStateGuard guard_;
  std::string root_;
  std::vector<Started> started_;
  bool startable_ = true;
};

TEST_F(SendToListTest, OnlyShortcutsToAPathOrTheDefaultPrinterAreTargets) {
  CSendToList list;
  EXPECT_EQ(list.EnumerationResult(), 1);
  std::vector<std::u16string> names{u"left over"};
  list.GetNames(&names);
  EXPECT_EQ(names,
            (std::vector<std::u16string>{u"BWSEND Mail", u"Duzu", u"Mail", u"Outbox", u"Printer"}));
  EXPECT_EQ(list.GetCount(), 5);
}

TEST_F(SendToListTest, WithoutADefaultPrinterThePrinterShortcutIsLeftOut) {
  Write("WINDOWS/WIN.INI", "[windows]\r\ndevice=,pdfdrv,PDF:\r\n");
  CSendToList list;
  std::vector<std::u16string> names;
  list.GetNames(&names);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"BWSEND Mail", u"Duzu", u"Mail", u"Outbox"}));
}

TEST_F(SendToListTest, WithoutTheSendToFolderNothingIsListedAndTheDialogDoesNotRun) {
  std::filesystem::remove_all(root_ + "/drive/WINDOWS/SendTo");
  CSendToList list;
  EXPECT_EQ(list.EnumerationResult(), 0);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.Send(0, "C:\\work\\plan.bdt", nullptr, false), 0);
  CSendDialog dialog(&list);
  EXPECT_EQ(dialog.DoModal(), -1);
  EXPECT_EQ(dialog.Prepare(), 0);
  EXPECT_TRUE(started_.empty());
}

// Programs get the file as one argument, by the path the system knows it
// by, after the own programs' prefix or the caller's; nothing passes
// through a shell.
TEST_F(SendToListTest, ProgramsAreStartedWithTheFileAfterTheirPrefix) {
  Write("work/my plan; rm x.bdt", "drawing");
  const std::u16string plan = u"C:\\work\\plan.bdt";
  const std::u16string odd = u"C:\\work\\my plan; rm x.bdt";
  const std::u16string planSystem = win::AnsiToWideLenient(root_ + "/drive/work/plan.bdt");
  const std::u16string oddSystem = win::AnsiToWideLenient(root_ + "/drive/work/my plan; rm x.bdt");
  struct Case {
    const char16_t* target;
    const char16_t* file;
    const char* prefix;
    Started started;
  };
  const Case cases[] = {
      {u"BWSEND Mail",
       plan.c_str(),
       nullptr,
       {u"C:\\Programs\\BWSEND32.exe", {u"/ZSYEZYVI/2", planSystem}}},
      {u"Duzu", plan.c_str(), "/x", {u"C:\\Programs\\DU_DUZU.exe", {u"/ZSYEZYVI/2", planSystem}}},
      {u"Mail", plan.c_str(), nullptr, {u"C:\\Programs\\mailer.exe", {planSystem}}},
      {u"Mail",
       odd.c_str(),
       "/attach \"a b\"",
       {u"C:\\Programs\\mailer.exe", {u"/attach", u"a b", oddSystem}}},
  };
  CSendToList list;
  for (const Case& c : cases) {
    SCOPED_TRACE(win::WideToAnsi(c.target).value_or("?"));
    started_.clear();
    EXPECT_EQ(list.Send(IndexOf(list, c.target), win::WideToAnsi(c.file).value(), c.prefix, false),
              1);
    ASSERT_EQ(started_.size(), 1u);
    EXPECT_EQ(started_[0], c.started);
  }
}

TEST_F(SendToListTest, AProgramThatCannotStartAndAnIndexOutOfRangeFail) {
  CSendToList list;
  startable_ = false;
  EXPECT_EQ(list.Send(IndexOf(list, u"Mail"), "C:\\work\\plan.bdt", nullptr, false), 0);
  started_.clear();
  EXPECT_EQ(list.Send(5, "C:\\work\\plan.bdt", nullptr, false), 0);
  EXPECT_EQ(list.Send(-1, "C:\\work\\plan.bdt", nullptr, false), 0);
  EXPECT_TRUE(started_.empty());
}

// The printer prints the file through its type's "print" verb.
TEST_F(SendToListTest, ThePrinterTargetPrintsThroughThePrintVerb) {
  const auto set = [](const char16_t* key, const char16_t* value) {
    HKEY opened = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &opened, nullptr),
              ERROR_SUCCESS);
    const std::u16string text(value);
    RegSetValueExW(opened, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
    RegCloseKey(opened);
  };
  set(u".bdt", u"BwSendPlan");
  set(u"BwSendPlan\\shell\\open\\command", u"C:\\Programs\\viewer.exe \"%1\"");
  set(u"BwSendPlan\\shell\\print\\command", u"\"C:\\Programs\\pdf print.exe\" /p \"%1\"");
  CSendToList list;
  EXPECT_EQ(list.Send(IndexOf(list, u"Printer"), "C:\\work\\plan.bdt", nullptr, false), 1);
  ASSERT_EQ(started_.size(), 1u);
  EXPECT_EQ(started_[0], (Started{u"C:\\Programs\\pdf print.exe", {u"/p", u"C:\\work\\plan.bdt"}}));
}

// A name whose double-byte character ends in the byte of "\\" (表: 95 5C)
// keeps its whole name in the target folder.
TEST_F(SendToListTest, ANameEndingInADoubleByteBackslashByteKeepsItsName) {
  Write("work/表.bdt", "table drawing");
  CSendToList list;
  EXPECT_TRUE(testsupport::StartDialogSteps({[](HWND) { dialogkeys::Key(VK_RETURN); }}));
  EXPECT_EQ(list.Send(IndexOf(list, u"Outbox"), "C:\\work\\\x95\x5C.bdt", nullptr, true), 1);
  testsupport::ForgetDialogSteps();
  EXPECT_EQ(Read("Outbox/表.bdt"), "table drawing");
  EXPECT_FALSE(std::filesystem::exists(root_ + "/drive/Outbox/.bdt"));
}

TEST_F(SendToListTest, AFolderReceivesACopy) {
  CSendToList list;
  int result = 0;
  EXPECT_EQ(SendToOutbox(list, VK_RETURN, &result), u"");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Read("Outbox/plan.bdt"), "new drawing");
  EXPECT_TRUE(started_.empty());
}

// A file of the same name in the folder is replaced only after "はい";
// declining copies nothing and still answers success. With the new
// document's flag the file is not deleted unasked either.
TEST_F(SendToListTest, AFolderHoldingTheFileAsksBeforeReplacingIt) {
  Write("Outbox/plan.bdt", "old drawing");
  CSendToList list;
  int result = 0;
  const std::u16string asked = SendToOutbox(list, VK_ESCAPE, &result);
  EXPECT_EQ(asked, u"「'C:\\Outbox\\plan.bdt'」は送信先に既にあります。置き換えますか？");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Read("Outbox/plan.bdt"), "old drawing");
  EXPECT_EQ(SendToOutbox(list, VK_RETURN, &result), asked);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Read("Outbox/plan.bdt"), "new drawing");
}

// Whatever the target, the file sent is one of the temporary files removed
// when the library unloads; the copy the folder received stays.
TEST_F(SendToListTest, TheSentFileIsRemovedAtUnload) {
  for (const char16_t* target : {u"Mail", u"Outbox"}) {
    SCOPED_TRACE(win::WideToAnsi(target).value_or("?"));
    Write("work/plan.bdt", "new drawing");
    {
      CSendToList list;
      EXPECT_EQ(list.Send(IndexOf(list, target), "C:\\work\\plan.bdt", nullptr, false), 1);
    }
    EXPECT_TRUE(std::filesystem::exists(root_ + "/drive/work/plan.bdt"));
    core::files::ReleaseFileAccess();
    EXPECT_FALSE(std::filesystem::exists(root_ + "/drive/work/plan.bdt"));
  }
  EXPECT_EQ(Read("Outbox/plan.bdt"), "new drawing");
}

// The replace question shows the destination with its "&" doubled, so the
// message shows the folder's name as it is.
TEST_F(SendToListTest, TheReplaceQuestionDoublesTheAmpersandsOfThePath) {
  Write("WINDOWS/SendTo/Outbox.lnk", "[Shortcut]\r\nPath=C:\\R&D\r\n");
  Write("R&D/plan.bdt", "old drawing");
  CSendToList list;
  int result = 0;
  EXPECT_EQ(SendToOutbox(list, VK_ESCAPE, &result),
            u"「'C:\\R&&D\\plan.bdt'」は送信先に既にあります。置き換えますか？");
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Read("R&D/plan.bdt"), "old drawing");
}

}  // namespace send_to_list_test
