// The launchers of the maker's other programs: the program found in an
// install folder or as a ProgID's local server, the command line that the
// run time's "System" splits and starts (the starts are taken by the
// process start responder), the codes reported when a program is missing
// or cannot start, and the internet service's top page opened through the
// shell.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CommandLayer.h"
#include "FrameTestSupport.h"
#include "LaunchCommands.h"
#include "MessageLibrary.h"
#include "bwpre/ScriptObject.h"
#include "win/Paths.h"
#include "win/Process.h"
#include "win/Registry.h"

namespace {

using Start = std::pair<std::u16string, std::vector<std::u16string>>;

constexpr char16_t kSetupFolderKey[] = u"SOFTWARE\\Brindlewax\\COMMON\\Setup\\Folder";
constexpr char16_t kHomePageKey[] = u"SOFTWARE\\Brindlewax\\Common\\HomePageURL";
// A folder with a blank, as the installer writes it (with its separator).
constexpr char16_t kFolder[] = u"C:\\Program Files\\Brin\\";

// Writes eight hexadecimal digits from the highest four bits down and keeps leading zeros:
// 0x2030EFD becomes "02030EFD".
std::u16string CodeText(uint32_t code) {
  static const char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string text;
  for (int shift = 28; shift >= 0; shift -= 4) text += kDigits[(code >> shift) & 0xF];
  return text;
}

// Starts are caught by a responder and messages carry their own code as text, so a test can
// compare exactly what was started and which code was reported without running a program.
class LaunchCommands : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    std::vector<core::MessageRecord> records;
    // Each record's text is its code, so Texts() shows which one was reported. A new row in
    // FolderRows with another code needs an entry here as well. The fifth field takes the low 16
    // bits, 0x0EFD for 0x2030EFD.
    for (uint32_t code :
         {0x2030EFDu, 0x2030EF8u, 0x2030EF9u, 0x2030EFEu, 0x2030EF6u, 0x2030EFCu, 0x203123Du,
          0x2031200u, 0x2031201u, 0x20311FEu, 0x20311FFu, core::kNoWebProgramCode}) {
      records.push_back(
          {code, 4, u"Error", CodeText(code), static_cast<int32_t>(code & 0xFFFF), 1, u"", 0});
    }
    core::InstallMessageRecords(records);
    // The start is stored before the answer is returned, so a start that fails is recorded too.
    BwSetProcessStartResponder(
        [this](const std::u16string& program, const std::vector<std::u16string>& arguments) {
          starts.emplace_back(program, arguments);
          return startAnswer;
        });
    // This is the host's side of kFolder. Both have to name the same place, or files made by
    // MakeProgram would not be found under the registered path.
    folder = win::DriveCFolder() + "/Program Files/Brin";
    std::filesystem::create_directories(folder);
  }
  // The responder captures this fixture and is removed first. The folder and the registry entries
  // outlive a test, so all that any test here may have written is deleted, whether or not this one
  // did.
  void TearDown() override {
    BwSetProcessStartResponder(nullptr);
    std::filesystem::remove_all(win::DriveCFolder() + "/Program Files");
    RegDeleteTreeW(HKEY_CLASSES_ROOT, u".htm");
    RegDeleteTreeW(HKEY_CLASSES_ROOT, u"BwLaunchPage");
    RegDeleteTreeW(HKEY_CLASSES_ROOT, u"https");
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"Software\\Classes\\BXW.Document");
    RegDeleteTreeW(HKEY_LOCAL_MACHINE,
                   u"Software\\Classes\\CLSID\\{B0000000-0000-0000-0000-00000000B0B0}");
    core::CommandLayerCleanup();
    FrameTest::TearDown();
  }

  void SetFolder(const char16_t* value, const char16_t* path) {
    ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, kSetupFolderKey, value, path));
  }
  // Only the file's existence matters; its content is never run because starts are caught.
  void MakeProgram(const std::string& name) { std::ofstream(folder + "/" + name) << "program"; }
  // The web program, for pages and for "https" addresses alike (the shell
  // opens an address by its scheme).
  void RegisterPageProgram() {
    // The lookup takes two steps: ".htm" names the class BwLaunchPage, and that class holds the
    // open command.
    ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, u".htm", nullptr, u"BwLaunchPage"));
    for (const char16_t* key :
         {u"BwLaunchPage\\shell\\open\\command", u"https\\shell\\open\\command"}) {
      ASSERT_TRUE(
          win::RegWriteString(HKEY_CLASSES_ROOT, key, nullptr, u"\"C:\\Web\\browser.exe\" \"%1\""));
    }
  }

  std::string folder;
  std::vector<Start> starts;
  // A value lets the start succeed; nullopt makes it fail.
  std::optional<DWORD> startAnswer = 77;
};

// One launcher: the command number, the value under the set-up folder key that holds its folder,
// the program file, the arguments expected after splitting, and the code reported on failure.
struct FolderRow {
  uint32_t command;
  const char16_t* folderValue;
  const char* program;
  std::vector<std::u16string> arguments;
  uint32_t code;
};

const std::vector<FolderRow>& FolderRows() {
  static const std::vector<FolderRow> rows = {
      {2693, u"krxf", "GLM.EXE", {}, 0x2030EFD},
      {2704, u"Bwlib32", "BWTYPOL.EXE", {}, 0x2030EF8},
      {2705, u"Bwlib32", "BWMATHE.EXE", {}, 0x2030EF9},
      {2707, u"Bwlib32", "BWPIRAL.EXE", {}, 0x2030EFE},
      {2708, u"Internet", "BrinView.exe", {}, 0x2030EF6},
      {2710, u"Internet", "BwCourier.exe", {}, 0x2030EFC},
      {3337, u"Bwlib32", "BWKALO.EXE", {}, 0x203123D},
      {2988, u"tallwave", "Tallwave.EXE", {u"/Exist", u"/AM/View"}, 0x2031200},
      {2989, u"tallwave", "Tallwave.EXE", {u"/Exist", u"/AM/Mail"}, 0x2031200},
      {2990, u"tallwave", "Tallwave.EXE", {u"/Exist", u"/AM/Mail"}, 0x2031201},
      {2991, u"tallwave", "Tallwave.EXE", {u"/Exist", u"/AM/Bbs"}, 0x2031200},
      {2992, u"tallwave", "Twsend.EXE", {u"/ABS"}, 0x2031201},
      {2993, u"tallwave", "Tallwave.EXE", {u"/Exist", u"/AM/Sche"}, 0x2031200},
  };
  return rows;
}

// Widens byte by byte, which is right for ASCII text only.
std::u16string Wide(const char* text) { return std::u16string(text, text + std::strlen(text)); }

TEST_F(LaunchCommands, EachProgramStartsWholeFromAFolderWithABlankWithItsArguments) {
  for (const FolderRow& row : FolderRows()) {
    SCOPED_TRACE(row.command);
    SetFolder(row.folderValue, kFolder);
    MakeProgram(row.program);
    starts.clear();
    boxes.clear();
    EXPECT_EQ(core::RunCommand(row.command), shared::kCommandDone);
    // kFolder already ends in a separator, so for 2693 the program is "C:\Program
    // Files\Brin\GLM.EXE". It has to arrive as one string, not cut at the blank, and exactly one
    // start is expected.
    EXPECT_EQ(starts, (std::vector<Start>{{kFolder + Wide(row.program), row.arguments}}));
    EXPECT_TRUE(boxes.empty());
  }
}

// The folder is registered and exists but stays empty, so the missing file alone causes the
// report. The command still answers kCommandDone. starts is not cleared between rows, so the last
// check covers them all.
TEST_F(LaunchCommands, AMissingProgramIsReportedWithItsRowsCodeAndNothingStarts) {
  for (const FolderRow& row : FolderRows()) {
    SCOPED_TRACE(row.command);
    SetFolder(row.folderValue, kFolder);
    boxes.clear();
    EXPECT_EQ(core::RunCommand(row.command), shared::kCommandDone);
    EXPECT_EQ(Texts(), std::vector<std::u16string>{CodeText(row.code)});
  }
  EXPECT_TRUE(starts.empty());
}

TEST_F(LaunchCommands, AProgramThatCannotStartIsReportedWithItsRowsCode) {
  // 2989 and 2990 start the same program with the same arguments and differ
  // only in the code they report.
  SetFolder(u"tallwave", kFolder);
  MakeProgram("Tallwave.EXE");
  startAnswer = std::nullopt;
  for (uint32_t command : {2989u, 2990u}) {
    EXPECT_EQ(core::RunCommand(command), shared::kCommandDone);
  }
  // Stops the test before starts is indexed if either command did not try to start.
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0], starts[1]);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{CodeText(0x2031200), CodeText(0x2031201)}));
}

TEST_F(LaunchCommands, AnEmptyFolderIsReportedBeforeAnyExistenceTest) {
  // A library registered before the run time's own answers "ExistFile" and
  // keeps every question.
  coretest::FakeScriptObject& library = Object();
  std::vector<std::u16string> asked;
  // Answering true to every question makes any program seem present, so a report can only come
  // from the check for an empty folder. No test folder is registered here: 2708 reports without
  // asking, while 2704 asks for "BWTYPOL.EXE" and starts it.
  library.On(u"ExistFile", [&asked](const std::vector<const SprValue*>& args, SprValue* result) {
    asked.push_back(coretest::TextOf(*args.at(0)));
    static_cast<shared::ScriptValue*>(result)->SetBoolean(true);
  });
  SprRegisterLibrary(&library);
  EXPECT_EQ(core::RunCommand(2708), shared::kCommandDone);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{CodeText(0x2030EF6)});
  EXPECT_TRUE(asked.empty());
  // A row without the empty check asks for the bare program name.
  EXPECT_EQ(core::RunCommand(2704), shared::kCommandDone);
  // The handler refers to the local asked, so the library is revoked before the test ends, and
  // ahead of the ASSERT below, which could return early.
  SprRevokeLibrary(&library);
  EXPECT_EQ(asked, std::vector<std::u16string>{u"BWTYPOL.EXE"});
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].first, u"BWTYPOL.EXE");
}

// Command 2994 is run in three states: class not registered, registered without the file, and
// registered with it. The first two give the same code and kCommandCancelled, unlike the folder
// launchers, which answer kCommandDone even when they report.
TEST_F(LaunchCommands, AProgIdLaunchStartsItsLocalServerOrAnswersTwo) {
  EXPECT_EQ(core::RunCommand(2994), shared::kCommandCancelled);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{CodeText(0x20311FE)});
  const char16_t kClass[] = u"{B0000000-0000-0000-0000-00000000B0B0}";
  ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, u"Software\\Classes\\BXW.Document\\CLSID",
                                  nullptr, kClass));
  // The quoted path has to be separated from "/Automation": the start expected below has the bare
  // path and "/Exist" as its only argument.
  ASSERT_TRUE(win::RegWriteString(
      HKEY_LOCAL_MACHINE,
      std::u16string(u"Software\\Classes\\CLSID\\") + kClass + u"\\LocalServer32", nullptr,
      u"\"C:\\Program Files\\Brin\\BXW.EXE\" /Automation"));
  boxes.clear();
  // Registered but not installed.
  EXPECT_EQ(core::RunCommand(2994), shared::kCommandCancelled);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{CodeText(0x20311FE)});
  MakeProgram("BXW.EXE");
  boxes.clear();
  EXPECT_EQ(core::RunCommand(2994), shared::kCommandDone);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(starts, (std::vector<Start>{{u"C:\\Program Files\\Brin\\BXW.EXE", {u"/Exist"}}}));
  // This command has its own ProgID, which is not registered here, so it fails with its own code
  // even though the server for 2994 is present.
  EXPECT_EQ(core::RunCommand(2995), shared::kCommandCancelled);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{CodeText(0x20311FF)});
}

TEST_F(LaunchCommands, TheTopPageIsTheStoredAddressOfOneTo255BytesElseTheDefaultAlsoForAnEmptyOne) {
  RegisterPageProgram();
  const std::u16string stored = u"https://top.example/page.htm";
  struct Case {
    std::optional<std::u16string> value;
    std::u16string opened;
  };
  const std::u16string defaultPage = Wide(core::kDefaultServiceTopPage);
  // Addresses of n characters, n + 1 bytes with the NUL.
  auto page = [](size_t n) { return std::u16string(n - 4, u'a') + u".htm"; };
  // An empty value names no page: the default opens, not a report that no
  // program opens "".
  const Case cases[] = {
      {std::nullopt, defaultPage}, {stored, stored},         {page(254), page(254)},
      {page(255), defaultPage},    {page(299), defaultPage}, {u"", defaultPage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opened.size());
    // Deleting the key first keeps the previous address from lingering. With nullopt the value is
    // then truly absent, while u"" writes an empty one; both lead to the default page.
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, kHomePageKey);
    if (c.value) {
      ASSERT_TRUE(
          win::RegWriteString(HKEY_LOCAL_MACHINE, kHomePageKey, u"BrinNetTopMenu", *c.value));
    }
    starts.clear();
    EXPECT_EQ(core::RunCommand(2709), shared::kCommandDone);
    // The address replaces "%1" and arrives as a single argument, even at 254 characters.
    EXPECT_EQ(starts, (std::vector<Start>{{u"C:\\Web\\browser.exe", {c.opened}}}));
  }
  EXPECT_TRUE(boxes.empty());
}

// RegisterPageProgram is not called, so no program is registered by the test for the default page.
// The failure shows only in the message; the command still answers kCommandDone.
TEST_F(LaunchCommands, ATopPageWithoutAWebProgramIsReported) {
  EXPECT_EQ(core::RunCommand(2709), shared::kCommandDone);
  EXPECT_TRUE(starts.empty());
  EXPECT_EQ(Texts(), std::vector<std::u16string>{CodeText(core::kNoWebProgramCode)});
}

}  // namespace
