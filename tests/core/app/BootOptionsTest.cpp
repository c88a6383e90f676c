// The start options carried out, macros run by kind, and a further start
// of the application, as the host's start-up macro and the running
// instance call them by name.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

#include "BootOptions.h"
#include "../../../core/filefront/TransparentEditLink.h"
#include "CommandLayer.h"
#include "../../../core/maclib/DocumentHelper.h"
#include "StartupTestSupport.h"
#include "TestSupport.h"
#include "win/Paths.h"
#include "win/Process.h"
#include "win/Text.h"
#include "com/Storage.h"

namespace {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::IntegersOf;
using coretest::kMissing;
using coretest::LongValue;
using coretest::TextOf;
using shared::ScriptArg;

// The fakes append to this one list, so the order of calls across different objects can be
// compared. It is a function static that outlives a single test, which is why SetUp clears it.
std::vector<std::u16string>& Log() {
  static std::vector<std::u16string> log;
  return log;
}

int NewDocumentRuns = 0;
int CountNewDocument(uint32_t) {
  ++NewDocumentRuns;
  return shared::kCommandDone;
}

// The fixture puts fake script objects in the place of the application, its documents and its
// helpers, then lets a command line run against them. Handlers write what happened to Log(), while
// the fakes keep their calls and property values for closer checks. The base SetUp has to run
// first and the base TearDown last, because the globals and the command layer are set up on top of
// it.
class BootOptionsTest : public coretest::StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    Log().clear();
    NewDocumentRuns = 0;
    documents = &Global(u"Documents");
    documents->Property(u"Count", LongValue(0));
    // The count starts at 0 and becomes 1 once a document is added, so code that looks at Count
    // after Add finds the new document.
    documents->On(u"Add", [this](const auto&, SprValue*) {
      documents->Property(u"Count", LongValue(1));
    });
    document = &Global(u"Document");
    // The path is logged before the refusal is raised, so a load that fails still shows up in the
    // log. Tests rely on this to see that the attempt was made.
    document->On(u"Load", [this](const auto& args, SprValue*) {
      const std::u16string path = TextOf(*args.at(0));
      Log().push_back(u"Load " + path);
      if (path == failingPath) SprRaiseError(SprErrTypeMismatch);
    });
    MakeDocumentHelper();
    control.On(u"PrintOut", [](const auto&, SprValue*) { Log().push_back(u"PrintOut"); });
    document->ObjectProperty(u"Control", &control);
    // The argument is turned into one digit by adding it to '0', so 3 is logged as "Quit 3". This
    // works for 0 to 9.
    root.On(u"Quit", [](const auto& args, SprValue*) {
      Log().push_back(u"Quit " +
                      std::u16string(1, static_cast<char16_t>(u'0' + SprToInteger(args.at(0)))));
    });
    // These starting values differ from what the tests expect afterwards, so a change can be told
    // from a value that was left alone: a print start turns IsQuitFromUI to true and RunDeVizArud
    // to false, and a further start turns Active to true and WindowState from 2 to 0.
    root.Property(u"IsQuitFromUI", BooleanValue(false));
    root.Property(u"RunDeVizArud", BooleanValue(true));
    root.Property(u"RunAutomation", BooleanValue(false));
    root.Property(u"Active", BooleanValue(false));
    root.Property(u"WindowState", LongValue(2));
    root.ObjectProperty(u"WorkPlace", &workPlace);
    workPlace.Property(u"QueueMode", BooleanValue(false));
    // The new-document command is tied to the counter, so a test can tell that the command ran
    // without a real document being made.
    const shared::CommandTableEntry newDocument{core::kNewDocumentCommand, &CountNewDocument};
    core::AddStandInCommandHandlers({&newDocument, 1});
  }
  // The command layer and the document helper are let go before the base class takes down the
  // environment they were made in.
  void TearDown() override {
    core::CommandLayerCleanup();
    core::ReleaseDocumentHelper();
    StartupTest::TearDown();
  }

  // The document file helper and the document utility the open road asks,
  // made through the macro engine: every path is a local document of the
  // product's own style without a password (the helper names a real file
  // of the test as the one it opened, which the password prompt reads).
  void MakeDocumentHelper() {
    // The same file is named in two ways: the stream below creates it by its Linux path, while the
    // helper reports the Windows form through FullName.
    openedFile = win::WindowsPathFromLinux(testsupport::TempRoot() + "/boot-opened.bdd");
    std::ofstream(testsupport::TempRoot() + "/boot-opened.bdd") << "x";
    helper.On(u"OpenFile", [](const auto&, SprValue* result) {
      static_cast<shared::ScriptValue*>(result)->SetLong(0);
    });
    // Handlers with an empty body accept the call and leave the result untouched. The fakes still
    // record that the call came.
    for (const char16_t* name : {u"xbwDocClose", u"Close"}) helper.On(name, [](const auto&, SprValue*) {});
    helper.On(u"CheckTargetFilekind", [](const auto&, SprValue* result) {
      static_cast<shared::ScriptValue*>(result)->SetLong(0);
    });
    helper.Property(u"Type", coretest::TextValue(u"DravikV9.0"));
    helper.Property(u"ReadOnly", BooleanValue(false));
    helper.Property(u"FullName", coretest::TextValue(openedFile.c_str()));
    utility.On(u"CheckPathType", [](const auto&, SprValue* result) {
      static_cast<shared::ScriptValue*>(result)->SetLong(1);
    });
    for (const char16_t* name : {u"GetStyleList", u"GetDefaultSuffix", u"RecentFile"})
      utility.On(name, [](const auto&, SprValue*) {});
    // The program id decides which fake is handed out. For an id other than these two, the result
    // stays as the caller passed it.
    Global(u"MacroEngine").On(u"CreateObject", [this](const auto& args, SprValue* result) {
      const std::u16string progId = TextOf(*args.at(0));
      FakeScriptObject* made = progId == u"BW.Document.1"          ? &helper
                               : progId == u"BW.DocumentUtility.1" ? &utility
                                                                   : nullptr;
      if (made) shared::MakeObjectValueOrNothing(*static_cast<shared::ScriptValue*>(result), made);
    });
  }

  // Runs a start in its two steps: the options are first read from the command line, then carried
  // out, both with the same context. The tests use 0 for the application's own start and 1 for a
  // further start. A failed ASSERT here leaves Boot but not the test that called it.
  void Boot(const char16_t* line, int32_t context = 0) {
    SetCommandLine(line);
    ASSERT_EQ(Run(u"DRAV_INITIALIZEEXECUTEOPTION", {ScriptArg::InitLong(context)}), 0);
    ASSERT_EQ(Run(u"DRAV_BOOTOPTIONEXECUTE", {ScriptArg::InitLong(context)}), 0);
  }

  // These two point to globals and are filled in SetUp, while the references below are bound when
  // the fixture is constructed, before SetUp runs.
  FakeScriptObject* documents = nullptr;
  FakeScriptObject* document = nullptr;
  FakeScriptObject& helper = Object();
  FakeScriptObject& utility = Object();
  std::u16string openedFile;
  // The path whose load the document refuses.
  std::u16string failingPath;
  FakeScriptObject& control = Object();
  FakeScriptObject& workPlace = Object();
};

TEST_F(BootOptionsTest, APrintStartOpensAndPrintsEachFileThenQuits) {
  Boot(u"/P one.bdd two.bdd");
  // The order matters here: the first file is printed before the second is loaded, and the quit
  // comes after the last print.
  EXPECT_EQ(Log(), (std::vector<std::u16string>{u"Load one.bdd", u"PrintOut", u"Load two.bdd",
                                                u"PrintOut", u"Quit 3"}));
  // Each file is loaded normally (Form and Forced 0, mode 4).
  for (const coretest::FakeCall* load : document->CallsOf(u"Load")) {
    EXPECT_EQ(IntegersOf(*load, 4), (std::vector<int32_t>{0, 0, 4}));
  }
  const auto prints = control.CallsOf(u"PrintOut");
  ASSERT_EQ(prints.size(), 2u);
  // The whole argument list of the print call is fixed, including the sixth position, which has to
  // arrive as kMissing and not as a number.
  EXPECT_EQ(IntegersOf(*prints[0]), (std::vector<int32_t>{1, 1, 99, 1, 1, kMissing, 0, 1, 0}));
  EXPECT_TRUE(root.Get(u"IsQuitFromUI").ToBoolean());
  EXPECT_FALSE(root.Get(u"RunDeVizArud").ToBoolean());
  // The macro queue was held from the start to the end.
  const auto queue = workPlace.CallsOf(u"QueueMode");
  // Setting a property is recorded as a call under the property's name, with the new value as
  // argument 0. Two entries therefore mean two assignments.
  ASSERT_EQ(queue.size(), 2u);
  EXPECT_TRUE(queue[0]->args.at(0).ToBoolean());
  EXPECT_FALSE(queue[1]->args.at(0).ToBoolean());
}

TEST_F(BootOptionsTest, WithoutPrintFilesAreOnlyOpened) {
  Boot(u"one.bdd");
  // The exact comparison also shows that neither a print nor a quit followed the load.
  EXPECT_EQ(Log(), (std::vector<std::u16string>{u"Load one.bdd"}));
  EXPECT_FALSE(root.Get(u"IsQuitFromUI").ToBoolean());
}

TEST_F(BootOptionsTest, AFailedOpenIsReportedAndTheNextFileStillOpens) {
  // The fake document refuses this one path. Its load is still logged, one message box appears,
  // and the second file is loaded as if nothing had happened.
  failingPath = u"bad.bdd";
  Boot(u"bad.bdd good.bdd");
  EXPECT_EQ(Log(), (std::vector<std::u16string>{u"Load bad.bdd", u"Load good.bdd"}));
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(BootOptionsTest, ExistAloneMakesANewDocumentOnlyForAFurtherStart) {
  // With context 0, "/EXIST" without a file does nothing at all. The same line with context 1 runs
  // the new-document command once.
  Boot(u"/EXIST", 0);
  EXPECT_EQ(NewDocumentRuns, 0);
  EXPECT_TRUE(Log().empty());
  Boot(u"/EXIST", 1);
  EXPECT_EQ(NewDocumentRuns, 1);
  // A file after "/EXIST" is loaded in place of making a new document, so the counter stays at the
  // 1 left by the start before. The log holds one entry because the two earlier starts loaded
  // nothing.
  Boot(u"/EXIST x.bdd", 1);
  EXPECT_EQ(NewDocumentRuns, 1);
  EXPECT_EQ(Log(), (std::vector<std::u16string>{u"Load x.bdd"}));
}

TEST_F(BootOptionsTest, AppRunRefusesUnknownKindsAndSystemMacrosBeforeRunningAnything) {
  // The library is a local object, so it has to be revoked before the test ends and the object
  // goes away.
  FakeScriptObject library;
  library.On(u"MACLIB_RunSystemMacro", [](const auto&, SprValue*) {});
  library.On(u"MACLIB_RunStatement", [](const auto&, SprValue*) {});
  SprRegisterLibrary(&library);
  SetSystemMacro(u"Known");

  // Kind 2 is refused for its number, whereas kind 1 is accepted as a kind but refused because no
  // system macro has the name "Unknown". The two cases have different error codes.
  EXPECT_EQ(Run(u"DRAV_APPRUN", {ScriptArg::InitWideString(u"x"), ScriptArg::InitLong(2)}),
            static_cast<int32_t>(core::kUnknownMacroKind));
  EXPECT_EQ(Run(u"DRAV_APPRUN", {ScriptArg::InitWideString(u"Unknown"), ScriptArg::InitLong(1)}),
            static_cast<int32_t>(core::kUnknownSystemMacro));
  // Both refusals must come before any macro function is called, so the library has recorded
  // nothing up to this point.
  EXPECT_TRUE(library.calls.empty());

  // Kind 1 with a known name and kind 3 with a statement both answer 0 and add one library call
  // apiece. The text is passed on as given.
  EXPECT_EQ(Run(u"DRAV_APPRUN", {ScriptArg::InitWideString(u"Known"), ScriptArg::InitLong(1)}), 0);
  EXPECT_EQ(Run(u"DRAV_APPRUN", {ScriptArg::InitWideString(u"x = 1"), ScriptArg::InitLong(3)}), 0);
  ASSERT_EQ(library.calls.size(), 2u);
  EXPECT_EQ(TextOf(library.calls[0].args.at(0)), u"Known");
  EXPECT_EQ(library.calls[0].args.at(1).ToLong(), 1);
  EXPECT_EQ(TextOf(library.calls[1].args.at(0)), u"x = 1");
  SprRevokeLibrary(&library);
}

TEST_F(BootOptionsTest, AFurtherStartIsCarriedOutByTheRunningInstance) {
  // RunAutomation is false here, so the running instance does the work itself: it becomes active,
  // its window state goes from 2 to 0, and the file after "/EXIST" is loaded.
  SetCommandLine(u"/EXIST more.bdd");
  EXPECT_EQ(Run(u"DRAV_ONEXECUTED", {}), 0);
  EXPECT_TRUE(root.Get(u"Active").ToBoolean());
  EXPECT_EQ(root.Get(u"WindowState").ToLong(), 0);
  EXPECT_EQ(Log(), (std::vector<std::u16string>{u"Load more.bdd"}));
}

// Reads the arguments that a separately started process wrote to a file. That process runs on its
// own time, so the file is read again every 20 milliseconds until it has content or 20 seconds
// have passed. If nothing arrives, the list is empty and the caller's comparison fails.
std::vector<std::string> RecordedArguments(const std::string& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::string bytes;
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!bytes.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::vector<std::string> arguments;
  size_t start = 0;
  // Each argument ends with a zero byte. For "/P", zero, "/EXIST", zero, the first end is 2 and
  // the next start 3, then the end is 9 and the start 10, where no further zero is found. Bytes
  // after the last zero are not taken as an argument.
  for (size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1) {
    arguments.push_back(bytes.substr(start, end - start));
  }
  return arguments;
}

TEST_F(BootOptionsTest, AFurtherStartForAutomationStartsANewProcessWithItsArguments) {
  const std::string record = testsupport::TempRoot() + "/further-start";
  // A record left by an earlier run would end the wait at once with old arguments, so it is
  // removed before the start.
  std::remove(record.c_str());
  // The variable is set in this process so that the started program inherits it and knows where to
  // write.
  setenv("BW_ARGUMENT_RECORD", record.c_str(), 1);
  const std::u16string key = std::u16string(kAppPathsKey) + u"DRAVIK11.EXE";
  const std::u16string program =
      win::WindowsPathFromLinux(testsupport::BinDir() + "/bw-argument-recorder");
  // The program is found through this registry entry, so the test registers the recorder in the
  // application's place. The size of a REG_SZ value is given in bytes and includes the ending
  // zero: 10 characters need (10 + 1) * 2 = 22.
  RegSetValueW(HKEY_LOCAL_MACHINE, key.c_str(), REG_SZ, program.c_str(),
               static_cast<DWORD>((program.size() + 1) * sizeof(char16_t)));
  root.Property(u"RunAutomation", BooleanValue(true));
  // The quoted name holds characters that a shell would act on. It has to reach the new process as
  // a single argument, in upper case but otherwise unchanged. One "/EXIST" is taken out and the
  // other is passed on, so four items become three.
  SetCommandLine(u"/EXIST \"a;b $(rm -rf x)|`c`.bdd\" /p /exist");

  EXPECT_EQ(Run(u"DRAV_ONEXECUTED", {}), 0);
  EXPECT_EQ(RecordedArguments(record),
            (std::vector<std::string>{"A;B $(RM -RF X)|`C`.BDD", "/P", "/EXIST"}));
  // When a new process takes over the start, this instance loads nothing itself.
  EXPECT_TRUE(Log().empty());
  // The environment variable and the registry entry belong to the process and not to the fixture,
  // so they are taken back here for the tests that follow.
  unsetenv("BW_ARGUMENT_RECORD");
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, key.c_str());
}

}  // namespace

namespace {

// A name in double quotes that begins with "/" is a name on a further start,
// not a switch: this instance opens it, and a new process of the
// application gets it still in its quotes, which its start reads as a
// quoted item (the program's own "/P" stays a switch).
TEST_F(BootOptionsTest, AQuotedNameBeginningWithASlashStaysANameOnAFurtherStart) {
  SetCommandLine(u"/EXIST \"/notes/plan.bdd\" \"/notes/my plan.bdd\"");
  EXPECT_EQ(Run(u"DRAV_ONEXECUTED", {}), 0);
  EXPECT_EQ(Log(),
            (std::vector<std::u16string>{u"Load /notes/plan.bdd", u"Load /notes/my plan.bdd"}));

  // The first half of the test has logged two loads. They are cleared so that the check at the end
  // speaks for the second start alone.
  Log().clear();
  const std::string record = testsupport::TempRoot() + "/further-start-names";
  std::remove(record.c_str());
  setenv("BW_ARGUMENT_RECORD", record.c_str(), 1);
  const std::u16string key = std::u16string(kAppPathsKey) + u"DRAVIK11.EXE";
  const std::u16string program =
      win::WindowsPathFromLinux(testsupport::BinDir() + "/bw-argument-recorder");
  RegSetValueW(HKEY_LOCAL_MACHINE, key.c_str(), REG_SZ, program.c_str(),
               static_cast<DWORD>((program.size() + 1) * sizeof(char16_t)));
  root.Property(u"RunAutomation", BooleanValue(true));
  // Here "/EXIST" stands in the middle and is still the item left out. The names keep their quotes
  // on the way, also the one after "/HLINK", unlike a quoted name that does not begin with a
  // slash.
  SetCommandLine(u"\"/notes/plan.bdd\" /EXIST /p \"/notes/my plan.bdd\" /HLINK \"/x\"");
  EXPECT_EQ(Run(u"DRAV_ONEXECUTED", {}), 0);
  EXPECT_EQ(RecordedArguments(record),
            (std::vector<std::string>{"\"/NOTES/PLAN.BDD\"", "/P", "\"/NOTES/MY PLAN.BDD\"",
                                      "/HLINK", "\"/X\""}));
  EXPECT_TRUE(Log().empty());
  unsetenv("BW_ARGUMENT_RECORD");
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, key.c_str());
}

TEST_F(BootOptionsTest, AFurtherStartThatCannotStartTheProgramIsReported) {
  // Without the registry entry there is no program to start. The call itself still answers 0: the
  // failure shows as one message box, and the file is not opened here instead.
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, (std::u16string(kAppPathsKey) + u"DRAVIK11.EXE").c_str());
  root.Property(u"RunAutomation", BooleanValue(true));
  SetCommandLine(u"/EXIST a.bdd");
  EXPECT_EQ(Run(u"DRAV_ONEXECUTED", {}), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"general");
  EXPECT_TRUE(Log().empty());
}

// The word processor's window that waits for the edit: the messages of
// transparent editing it received.
std::vector<std::pair<WPARAM, LPARAM>>& MasterGot() {
  static std::vector<std::pair<WPARAM, LPARAM>> got;
  return got;
}
LRESULT MasterProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The number of a registered message is known only at run time, so it cannot be a case label.
  // Registering the same string again gives the same number, which makes this comparison work
  // whoever registered it first.
  if (message == RegisterWindowMessageW(core::kTransparencyEditMessage)) {
    MasterGot().emplace_back(wParam, lParam);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// An exchange file whose "EDITINFO" names the window, most significant
// byte first.
std::u16string ExchangeFile(const std::string& name, DWORD handle) {
  // STGM_CREATE replaces a file of the same name, so the cases can share one name.
  const std::u16string path = win::WindowsPathFromLinux(testsupport::TempRoot() + "/" + name);
  IStorage* storage = nullptr;
  EXPECT_EQ(StgCreateDocfile(path.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                             &storage),
            S_OK);
  IStream* stream = nullptr;
  storage->CreateStream(core::kEditInfoStream, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                        0, 0, &stream);
  // The bytes are written out by shifting, so the order does not depend on the machine: 0x12345678
  // is stored as 12 34 56 78.
  const uint8_t info[4] = {static_cast<uint8_t>(handle >> 24), static_cast<uint8_t>(handle >> 16),
                           static_cast<uint8_t>(handle >> 8), static_cast<uint8_t>(handle)};
  stream->Write(info, 4, nullptr);
  // The stream is released before the storage is committed and released. Both were opened for
  // exclusive use, so nothing may hold the file when the start under test opens it.
  stream->Release();
  storage->Commit(STGC_DEFAULT);
  storage->Release();
  return path;
}

// The transparent-editing start stays set for the process: each start
// runs in a process of its own. A master that is a live window of another
// program hears that editing started, the document is marked as edited for
// it under the host names "Hollen" and the file opens; a file naming no
// such window, or one the document cannot load, fails with 0x020311F4 and
// the application quits.
TEST_F(BootOptionsTest, TransparentEditingStartsOnlyForALiveMasterOfAnotherProgram) {
  // This value has to come back as the second number of the message to the master, which tells it
  // the window that does the editing.
  root.Property(u"hWnd", LongValue(0x4321));
  root.Property(u"RunDeVizArud", BooleanValue(false));
  root.On(u"RegisterMessage", [](const auto&, SprValue*) {});
  FakeScriptObject& status = Global(u"DravStatus");
  status.On(u"SetHostNames", [](const auto&, SprValue*) {});
  for (const char16_t* name : {u"xbwTEMngIACorRT", u"xdeVizarud9Exec"})
    document->Property(name, BooleanValue(false));
  document->Property(u"xbwFullName", coretest::TextValue(u""));
  // The error code gets a text of its own here, so the check on the message shown can recognise
  // it.
  const core::MessageRecord unknownMaster[] = {
      {0x020311F4, 4, u"Error", u"no master", 0x11F4, 1, u"", 0}};
  core::InstallMessageRecords(unknownMaster);
  struct Case {
    const char* what;
    bool liveMaster;
    bool loadFails;
  };
  // Runs one case inside the child process of EXPECT_EXIT and ends that process itself. A failed
  // ASSERT returns before the _Exit at the end, which EXPECT_EXIT reports as a failure too.
  const auto start = [&](const Case& c) {
    MasterGot().clear();
    // The window is given a process id other than this one's, so that it counts as belonging to
    // another program.
    HWND master = BwCreateOutsideWindow(static_cast<DWORD>(getpid()) + 1, MasterProc);
    const std::u16string path =
        ExchangeFile("figure.doc", c.liveMaster ? BwHandleValue(master) : 0x12345678u);
    if (c.loadFails) failingPath = path;
    Boot((u"/DEVIZARUD " + path).c_str());
    // Waiting messages are dispatched first, so MasterProc has run by the time its list is
    // checked.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    // The message name is registered once in all three cases, even when no master is found.
    const auto registered = root.CallsOf(u"RegisterMessage");
    EXPECT_EQ(registered.size(), 1u);
    if (!registered.empty()) {
      ASSERT_EQ(registered[0]->args.size(), 1u);
      EXPECT_EQ(TextOf(registered[0]->args[0]), core::kTransparencyEditMessage);
    }
    if (c.liveMaster) {
      // A live master hears of the start even if the document then fails to load, so this branch
      // covers two of the three cases.
      EXPECT_EQ(MasterGot(), (std::vector<std::pair<WPARAM, LPARAM>>{{1, 0x4321}}));
      ASSERT_FALSE(Log().empty());
      EXPECT_EQ(Log().front(), u"Load " + path);
      EXPECT_TRUE(document->Get(u"xdeVizarud9Exec").ToBoolean());
      EXPECT_EQ(TextOf(document->Get(u"xbwFullName")), path);
      EXPECT_TRUE(root.Get(u"RunDeVizArud").ToBoolean());
      const auto names = status.CallsOf(u"SetHostNames");
      ASSERT_EQ(names.size(), 1u);
      ASSERT_EQ(names[0]->args.size(), 2u);
      EXPECT_EQ(TextOf(names[0]->args[0]), u"Hollen");
      EXPECT_EQ(TextOf(names[0]->args[1]), u"Hollen");
    } else {
      EXPECT_TRUE(MasterGot().empty());
      EXPECT_FALSE(document->Get(u"xdeVizarud9Exec").ToBoolean());
    }
    // The two flags part ways when the load fails: xdeVizarud9Exec is already true by then, while
    // xbwTEMngIACorRT is true only for a start that succeeded.
    const bool fails = !c.liveMaster || c.loadFails;
    EXPECT_EQ(document->Get(u"xbwTEMngIACorRT").ToBoolean(), !fails);
    if (fails) {
      ASSERT_FALSE(Texts().empty());
      EXPECT_EQ(Texts().back(), u"no master");
      ASSERT_FALSE(Log().empty());
      // A search from the back limited to position 0 is a test for the beginning of the text, so
      // the number after "Quit" is left open.
      EXPECT_EQ(Log().back().rfind(u"Quit", 0), 0u);
    } else {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(Log(), std::vector<std::u16string>{u"Load " + path});
    }
    DestroyWindow(master);
    // Failures recorded in the child do not reach the parent, so they are carried over as exit
    // code 1. _Exit also skips the destructors and the fixture's TearDown in the child.
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
  };
  const Case cases[] = {
      {"a live master", true, false},
      {"no master", false, false},
      {"a live master and a document that does not load", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The case runs in its own process, so the options, flags and failing path it sets are gone
    // when the next case begins.
    EXPECT_EXIT(start(c), ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
