// The core's hosting of the outside macro engine: the start of the
// execution library, the run callbacks, file macros and the system macro
// collection.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../commands/CommandLayer.h"
#include "../dialogs/CommandDialogs.h"
#include "MacroCommands.h"
#include "MacroHostingTestSupport.h"
#include "RecordingScriptObject.h"
#include "zidu/Dialog.h"

namespace {

using macrotest::ArgText;
using macrotest::MacroHostingTest;
using macrotest::TextOf;
using shared::ScriptArg;

// Kept outside the fixture because the command table holds plain function pointers, which cannot
// carry the fixture along. SetUp empties it for each test.
std::vector<uint32_t> commandsRun;
int RecordCommand(uint32_t command) {
  commandsRun.push_back(command);
  return shared::kCommandDone;
}
// Edit mode 110 is the command 210; mode 1000 is 1786 and 1008 is 2014.
constexpr int32_t kRememberedMode = 110;
constexpr uint32_t kRememberedCommand = 210;
// 1786 and 2014 are in the table so that a run of either would be recorded; the test for modes
// 1000 and 1008 relies on that when it expects an empty list.
const shared::CommandTableEntry kRecordedCommands[] = {
    {kRememberedCommand, &RecordCommand}, {1786, &RecordCommand}, {2014, &RecordCommand}};

// Drives the engine's run callbacks by name, as the outside execution library would, and observes
// the effect on fakes: the run context, the document, the status object and the recorded commands.
class MacroEngineHost : public MacroHostingTest {
 protected:
  void SetUp() override {
    MacroHostingTest::SetUp();
    commandsRun.clear();
    // The command layer's table goes with the command server of each test.
    core::AddStandInCommandHandlers(kRecordedCommands);
    // A command is available (1) unless its number is in `greyed`, so with the set empty nothing
    // is greyed out.
    status->On(u"GetGrayoutStatus", [this](const auto& args, SprValue* result) {
      frametest::AnswerLong(result, greyed.count(SprToInteger(args.at(0))) ? 0 : 1);
    });
    UseSystemMacroFile({});
  }

  // A run context of the execution library.
  coretest::FakeScriptObject& Context() { return Outside(u"context"); }
  // Collects the first argument of each call of the member, in call order. It serves for
  // LoadObject as well as UnloadLibrary, so the two lists can be compared with each other.
  std::vector<std::u16string> LoadedNames(const coretest::FakeScriptObject& context,
                                          const char16_t* member) {
    std::vector<std::u16string> names;
    for (const coretest::FakeCall* call : context.CallsOf(member)) {
      names.push_back(ArgText(*call, 0));
    }
    return names;
  }
  // Opens a document with the members that the start and end of a run touch. The starting values
  // differ from those the run writes (AngleUnit 2, RedrawReferPalette false), so that a write can
  // be seen.
  coretest::FakeScriptObject& DocumentInMode(int32_t mode) {
    coretest::FakeScriptObject& document = OpenDocument();
    document.On(u"GetEditMode",
                [mode](const auto&, SprValue* result) { frametest::AnswerLong(result, mode); });
    document.On(u"xbwFinishExecMacro", [](const auto&, SprValue*) {});
    document.Property(u"AngleUnit", coretest::LongValue(2));
    editSetup = &Object();
    editSetup->Property(u"RedrawReferPalette", coretest::BooleanValue(false));
    document.ObjectProperty(u"EditSetup", editSetup);
    return document;
  }
  // Picks the modes of one call name out of the shared list of grey-out calls, keeping their
  // order.
  std::vector<uint32_t> Grayouts(const char16_t* member) const {
    std::vector<uint32_t> modes;
    for (const auto& [name, mode] : grayout) {
      if (name == member) modes.push_back(mode);
    }
    return modes;
  }
  // Command numbers, not edit modes: mode 110 is blocked by inserting 210.
  std::set<int32_t> greyed;
  coretest::FakeScriptObject* editSetup = nullptr;
};

TEST_F(MacroEngineHost, TheExecutionLibraryIsConfiguredInItsOrderWithItsArguments) {
  // With the class registry in use the library's calls show up in the recorder's log, which is
  // compared as one text; tests without it look at the fake `library` instead.
  UseClassRegistry();
  ASSERT_EQ(core::EnsureMacroExecLibrary(), 1);
  shared::CScriptString systemFile;
  core::GetSystemMacroFilePath(systemFile);
  const std::u16string library = u"Bw.MacroExecLibrary.2.";
  // The whole text is compared, so a changed order, a changed argument or an additional call each
  // fails the test. The application ID 196608 is 0x30000.
  EXPECT_EQ(recorder.Log(),
            library + u"MACLIB_EntryFuncName_BeforeRun(\"DRAV_CB_BeforeRunMacro\")\n" + library +
                u"MACLIB_EntryFuncName_AfterRun(\"DRAV_CB_AfterRunMacro\")\n" + library +
                u"MACLIB_EntryFuncName_BeforeShowErrMsgBox(\"DRAV_CB_BeforeShowErrorMsgBox\")\n" +
                library + u"MACLIB_EntryFuncName_Interrupted(\"DRAV_CB_OnMacroInterrupted\")\n" +
                library + u"MACLIB_SetDocNameType(2)\n" + library +
                u"MACLIB_SetApplicationID(196608)\n" + library + u"MACLIB_SetContextHelp(False)\n" +
                library + u"MACLIB_SetHelpFileName(\"Dravik11\", \"Dravik11.hlp\")\n" + library +
                u"MACLIB_SetBwMacrosKind(2)\n" + library + u"MACLIB_SetMacedVersion(2)\n" +
                library + u"MACLIB_SetMacroFileName(\"" + std::u16string(systemFile.View()) +
                u"\", True)\n" +
                u"BW.MacrosManage.1.XBWSETRUNMETHOD(Bw.MacroExecLibrary.2, "
                u"\"MACLIB_RUNPROJECTOBJECT\")\n");
  const std::vector<std::u16string> made = {
      core::kMacroExecLibraryProgId, core::kMacroOpenDialogsProgId, core::kMacrosManageProgId};
  // The macros manager is created last, and it is also the last to be called: it is handed the
  // execution library together with the name of its run method.
  EXPECT_EQ(created, made);
  // The library went into the project under its load name.
  const auto loaded = project->CallsOf(u"LoadObject");
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(ArgText(*loaded[0], 0), u"Maclib");
  // The project has to hold the very object the library was loaded as, not another instance of it.
  EXPECT_EQ(loaded[0]->args.at(1).payload.object, loadedLibrary);
  // The temporary current project was given back.
  EXPECT_EQ(currentHolder->refs, 1);
  // Ready: no further call.
  recorder.Clear();
  EXPECT_EQ(core::EnsureMacroExecLibrary(), 1);
  EXPECT_EQ(recorder.Log(), u"");
  EXPECT_EQ(created.size(), made.size());
}

// The first start creates the library and loads it into the project but stops before configuring
// it. The second start does not reuse that object: it creates and loads the library again and then
// configures it once.
TEST_F(MacroEngineHost, WithoutACurrentProjectItAnswers0AndStartsAgainAtTheLibrary) {
  projectCanBeCurrent = false;
  EXPECT_EQ(core::EnsureMacroExecLibrary(), 0);
  // No configuration call may reach the library before the project is current.
  EXPECT_TRUE(libraryCalls.empty());
  EXPECT_EQ(std::count(created.begin(), created.end(), core::kMacroExecLibraryProgId), 1);
  projectCanBeCurrent = true;
  EXPECT_EQ(core::EnsureMacroExecLibrary(), 1);
  EXPECT_EQ(std::count(created.begin(), created.end(), core::kMacroExecLibraryProgId), 2);
  // One load from the failed start and one from the successful start.
  EXPECT_EQ(project->CallsOf(u"LoadObject").size(), 2u);
  EXPECT_EQ(library->CallsOf(u"MACLIB_SetDocNameType").size(), 1u);
}

// Runs one outermost macro from start to end. What the start sets up (libraries, grey-out mode,
// access codes, queue mode, remembered command) is checked first, then that the end takes it back.
TEST_F(MacroEngineHost, TheOutermostRunSetsUpTheApplicationAndItsEndPutsItBack) {
  UseClassRegistry();
  // The folder the standard project is opened from further down; the file name BWprStd.mpj is
  // appended to it.
  SetInstallFolder(u"Bwlib32", u"C:\\Lib\\");
  coretest::FakeScriptObject& document = DocumentInMode(kRememberedMode);
  coretest::FakeScriptObject& context = Context();
  ASSERT_EQ(
      Run(u"DRAV_CB_BEFORERUNMACRO", {ScriptArg::InitObject(&context), ScriptArg::InitLong(1)}), 0);
  const std::vector<std::u16string> libraries = {u"STDLIB", u"Bwprstd", u"AppFunc", u"DravMac"};
  EXPECT_EQ(LoadedNames(context, u"LoadObject"), libraries);
  EXPECT_EQ(Grayouts(u"SetGrayoutMode"), std::vector<uint32_t>{0x0202008C});
  // Code 2 is answered by 3 at the end of the run and code 6 by 7. Code 6 carries a pointer to the
  // run kind, which is why the pointer is checked before it is read.
  EXPECT_EQ(access.Codes(), (std::vector<LONG>{2, 6}));
  ASSERT_NE(access.Find(6)->in, nullptr);
  EXPECT_EQ(*static_cast<const int32_t*>(access.Find(6)->in), 1);  // run kind: ordinary
  EXPECT_EQ(workPlace->Get(u"QueueMode").ToLong(), 1);
  // The old-style library is passed to the macro object's initialization first and is initialized
  // itself afterwards; the end goes through the two in the opposite order.
  EXPECT_EQ(recorder.Log(),
            u"BW.DravMacro.3.DM8_Initialize(Bw.PrOldStyleFunction.1, object)\n"
            u"Bw.PrOldStyleFunction.1.STD_Initialize()\n");
  // The old-style library came with the standard project of the library folder.
  const auto opened = projects->CallsOf(u"Open");
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(ArgText(*opened[0], 0), u"C:\\Lib\\BWprStd.mpj");
  EXPECT_EQ(opened[0]->args.at(1).ToLong(), 1);
  EXPECT_TRUE(editSetup->Get(u"RedrawReferPalette").ToBoolean());
  // At the start the command of the current edit mode is only remembered. Edit mode 110 gives 210,
  // and it waits in pendingCommand until the outermost run has ended.
  EXPECT_TRUE(commandsRun.empty());
  EXPECT_EQ(core::GetMacroEngineHost().pendingCommand, 210);

  // Only the access codes are cleared here. The recorder's log goes on, so the text compared below
  // begins with the two lines of the start.
  access.sets.clear();
  ASSERT_EQ(Run(u"DRAV_CB_AFTERRUNMACRO", {ScriptArg::InitObject(&context)}), 0);
  // The libraries are unloaded in the order they were loaded, not in reverse.
  EXPECT_EQ(LoadedNames(context, u"UnloadLibrary"), libraries);
  // The end resets two more modes besides the one its start had set; the start of this run did not
  // enter them.
  EXPECT_EQ(Grayouts(u"ResetGrayoutMode"),
            (std::vector<uint32_t>{0x0202008C, 0x02020096, 0x0202008B}));
  EXPECT_EQ(access.Codes(), (std::vector<LONG>{3, 7}));
  EXPECT_EQ(workPlace->Get(u"QueueMode").ToLong(), 0);
  EXPECT_EQ(commandsRun, std::vector<uint32_t>{kRememberedCommand});
  // The document began with angle unit 2, and the end of the run sets it to 1.
  EXPECT_EQ(document.Get(u"AngleUnit").ToLong(), 1);
  EXPECT_EQ(recorder.Log(),
            u"BW.DravMacro.3.DM8_Initialize(Bw.PrOldStyleFunction.1, object)\n"
            u"Bw.PrOldStyleFunction.1.STD_Initialize()\n"
            u"Bw.PrOldStyleFunction.1.STD_Terminal()\n"
            u"BW.DravMacro.3.DM8_Terminate()\n");
  EXPECT_EQ(document.CallsOf(u"xbwFinishExecMacro").size(), 1u);
  // Back at level 0, so the next run counts as outermost again and does the full set-up.
  EXPECT_EQ(core::GetMacroEngineHost().runLevel, 0);
  EXPECT_EQ(core::GetMacroEngineHost().runKind, 0);
}

// The end of the outermost run refreshes the toggle commands' check marks
// from the current window; a window that cannot answer leaves them and the
// run still ends.
TEST_F(MacroEngineHost, TheOutermostEndRefreshesTheToggleChecksOfTheCurrentWindow) {
  coretest::FakeScriptObject& document = DocumentInMode(kRememberedMode);
  document.ObjectProperty(u"InputSetup", &Object());
  document.ObjectProperty(u"MLineSetup", &Object());
  coretest::FakeScriptObject& pane = Object();
  // The grid is shown in the current pane, so the toolbox element 66 has to get a check mark when
  // the run ends.
  pane.Property(u"DisplayGrid", coretest::LongValue(1));
  pane.ObjectProperty(u"GridSetup", &Object());
  coretest::FakeScriptObject& panes = Object();
  panes.On(u"Current",
           [&pane](const auto&, SprValue* result) { frametest::AnswerObject(result, &pane); });
  coretest::FakeScriptObject& window = Global(u"Window");
  window.ObjectProperty(u"Parent", &document);
  window.On(u"Panes",
            [&panes](const auto&, SprValue* result) { frametest::AnswerObject(result, &panes); });
  coretest::FakeScriptObject& grid = ToolboxElement(66);
  coretest::FakeScriptObject& context = Context();
  Run(u"DRAV_CB_BEFORERUNMACRO", {ScriptArg::InitObject(&context), ScriptArg::InitLong(1)});
  // The element has no value yet: the start of a run does not touch the check marks.
  EXPECT_TRUE(grid.Get(u"Value").IsMissing());
  Run(u"DRAV_CB_AFTERRUNMACRO", {ScriptArg::InitObject(&context)});
  EXPECT_TRUE(grid.Get(u"Value").ToBoolean());

  // The grid is now off, but the window no longer answers its panes. A refresh would turn the mark
  // off, so the mark staying on shows that the old state was left alone.
  pane.Property(u"DisplayGrid", coretest::LongValue(0));
  window.On(u"Panes", [](const auto&, SprValue*) {});
  commandsRun.clear();
  Run(u"DRAV_CB_BEFORERUNMACRO", {ScriptArg::InitObject(&context), ScriptArg::InitLong(1)});
  ASSERT_EQ(Run(u"DRAV_CB_AFTERRUNMACRO", {ScriptArg::InitObject(&context)}), 0);
  EXPECT_TRUE(grid.Get(u"Value").ToBoolean());
  // The step after the failed refresh still happens: the remembered command runs, and the run
  // level returns to 0.
  EXPECT_EQ(commandsRun, std::vector<uint32_t>{kRememberedCommand});
  EXPECT_EQ(core::GetMacroEngineHost().runLevel, 0);
}

TEST_F(MacroEngineHost, TheRememberedCommandRunsOnlyWhenNotGreyedAndNeverForTwoModes) {
  struct Case {
    int32_t mode;
    bool greyedOut;
    std::vector<uint32_t> run;
  };
  // Mode 110 runs its command 210 unless that is greyed out. Modes 1000 and 1008 have commands in
  // the table too, but these are not run when the macro ends.
  const Case cases[] = {{kRememberedMode, false, {kRememberedCommand}},
                        {kRememberedMode, true, {}},
                        {1000, false, {}},
                        {1008, false, {}}};
  coretest::FakeScriptObject& document = DocumentInMode(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    commandsRun.clear();
    greyed.clear();
    if (c.greyedOut) greyed.insert(static_cast<int32_t>(kRememberedCommand));
    // Replaces the document's answer for this case. The edit mode is asked at the start of the
    // run, so this has to come before the first callback.
    document.On(u"GetEditMode",
                [&c](const auto&, SprValue* result) { frametest::AnswerLong(result, c.mode); });
    coretest::FakeScriptObject& context = Context();
    Run(u"DRAV_CB_BEFORERUNMACRO", {ScriptArg::InitObject(&context), ScriptArg::InitLong(1)});
    Run(u"DRAV_CB_AFTERRUNMACRO", {ScriptArg::InitObject(&context)});
    EXPECT_EQ(commandsRun, c.run);
    // The remembered command is forgotten in each case, whether it ran or not; otherwise a later
    // run could end with the command of an earlier one.
    EXPECT_EQ(core::GetMacroEngineHost().pendingCommand, 0);
  }
  // One call for each run: the document is told of the end even when no command follows.
  EXPECT_EQ(document.CallsOf(u"xbwFinishExecMacro").size(), std::size(cases));
}

TEST_F(MacroEngineHost, ANestedRunOnlyLoadsUnloadsAndCountsDown) {
  DocumentInMode(kRememberedMode);
  coretest::FakeScriptObject& outer = Context();
  coretest::FakeScriptObject& inner = Context();
  Run(u"DRAV_CB_BEFORERUNMACRO", {ScriptArg::InitObject(&outer), ScriptArg::InitLong(1)});
  // Drops what the outer start did, so that the empty lists below speak of the nested run alone.
  grayout.clear();
  access.sets.clear();
  // The second argument is 2 for this inner run, against 1 for the outer one. The inner context
  // gets its own four libraries, because they are loaded into each run context.
  Run(u"DRAV_CB_BEFORERUNMACRO", {ScriptArg::InitObject(&inner), ScriptArg::InitLong(2)});
  EXPECT_EQ(LoadedNames(inner, u"LoadObject").size(), 4u);
  Run(u"DRAV_CB_AFTERRUNMACRO", {ScriptArg::InitObject(&inner)});
  EXPECT_EQ(LoadedNames(inner, u"UnloadLibrary").size(), 4u);
  EXPECT_TRUE(grayout.empty());
  EXPECT_TRUE(access.sets.empty());
  EXPECT_TRUE(commandsRun.empty());
  // The level goes from 2 to 1 and the remembered command stays, since both belong to the outer
  // run, which has not ended.
  EXPECT_EQ(core::GetMacroEngineHost().runLevel, 1);
  EXPECT_EQ(core::GetMacroEngineHost().pendingCommand, static_cast<int32_t>(kRememberedCommand));
}

// The flag changes only part of an outermost run: the grey-out mode is still entered, but no
// libraries are loaded, the edit mode is not remembered and the document is not told of the end.
TEST_F(MacroEngineHost, WhileACommandLineStatementRunsTheOuterRunLoadsNothingAndFinishesNothing) {
  coretest::FakeScriptObject& document = DocumentInMode(kRememberedMode);
  core::GetMacroEngineHost().commandLineRunning = 1;
  coretest::FakeScriptObject& context = Context();
  Run(u"DRAV_CB_BEFORERUNMACRO", {ScriptArg::InitObject(&context), ScriptArg::InitLong(1)});
  EXPECT_TRUE(LoadedNames(context, u"LoadObject").empty());
  EXPECT_EQ(Grayouts(u"SetGrayoutMode"), std::vector<uint32_t>{0x0202008C});
  // The end still asks for the libraries to be unloaded, here with a fifth name, which the end of
  // an ordinary run does not pass.
  Run(u"DRAV_CB_AFTERRUNMACRO", {ScriptArg::InitObject(&context)});
  EXPECT_EQ(LoadedNames(context, u"UnloadLibrary"),
            (std::vector<std::u16string>{u"STDLIB", u"Bwprstd", u"AppFunc", u"DravMac",
                                         u"DravMacTorvin"}));
  EXPECT_TRUE(document.CallsOf(u"xbwFinishExecMacro").empty());
  EXPECT_TRUE(commandsRun.empty());  // the edit mode was not remembered
}

TEST_F(MacroEngineHost, AFileMacroRunsUnlessItsDocumentCannotBeOpened) {
  // Supplies the text of the message, so that the box shown for a refused document can be
  // recognised below.
  core::InstallMessageRecords(std::vector<core::MessageRecord>{
      {core::kMacroFileNotOpened, 4, u"Error", u"macro file not opened", 0xD43, 1, u"", 0}});
  int32_t phaseDuringRun = -1;
  // The phase is read from inside the run because it holds only that long: 7 while the macro runs
  // and 0 once RunFileMacro has returned.
  onLibrary[u"MACLIB_RunFileMacro"] = [&](const auto&, SprValue*) {
    phaseDuringRun = core::AutoQuitPhase();
  };
  struct Case {
    int32_t openResult;
    bool runs;
  };
  // Opening the document is a test of the file. The results 0, -16 and -17 let the macro run; -1
  // and 5 stop it and show the message instead.
  for (const Case& c :
       {Case{0, true}, Case{-16, true}, Case{-17, true}, Case{-1, false}, Case{5, false}}) {
    SCOPED_TRACE(c.openResult);
    openResult = c.openResult;
    phaseDuringRun = -1;
    boxes.clear();
    // The fake library keeps its calls across the cases, so each case compares the growth of the
    // list and not its length.
    const size_t before = library->CallsOf(u"MACLIB_RunFileMacro").size();
    core::RunFileMacro(shared::CScriptString(u"Z:\\macros\\start.mcr"));
    const auto runs = library->CallsOf(u"MACLIB_RunFileMacro");
    EXPECT_EQ(runs.size() - before, c.runs ? 1u : 0u);
    if (c.runs) {
      EXPECT_EQ(ArgText(*runs.back(), 0), u"Z:\\macros\\start.mcr");
      EXPECT_EQ(runs.back()->args.at(1).ToLong(), 1);
      EXPECT_EQ(phaseDuringRun, 7);
      EXPECT_TRUE(boxes.empty());
    } else {
      EXPECT_EQ(Texts(), std::vector<std::u16string>{u"macro file not opened"});
    }
    EXPECT_EQ(core::AutoQuitPhase(), 0);
  }
  const auto opened = made.at(core::kMacroDocumentProgId)->CallsOf(u"Open");
  EXPECT_EQ(ArgText(*opened.back(), 0), u"Z:\\macros\\start.mcr");
  // Each opened document is closed again, also when the result of opening it kept the macro from
  // running.
  EXPECT_EQ(made.at(core::kMacroDocumentProgId)->CallsOf(u"Close").size(), opened.size());
}

// Repeats the previous test with the recorder in place of the fakes, which makes the order across
// objects visible: the document is opened and closed before the library runs the file.
TEST_F(MacroEngineHost, AFileMacroIsOpenedAndRunThroughTheOutsideObjects) {
  UseClassRegistry();
  // The library is started beforehand, so that after Clear the log of each case holds only the
  // opening, the closing and the run.
  ASSERT_EQ(core::EnsureMacroExecLibrary(), 1);
  core::InstallMessageRecords(std::vector<core::MessageRecord>{
      {core::kMacroFileNotOpened, 4, u"Error", u"macro file not opened", 0xD43, 1, u"", 0}});
  struct Case {
    int32_t openResult;
    bool runs;
  };
  for (const Case& c : {Case{-16, true}, Case{-17, true}, Case{-2, false}}) {
    SCOPED_TRACE(c.openResult);
    recorder.Clear();
    recorder.AnswerLong(core::kMacroDocumentProgId, u"Open", c.openResult);
    boxes.clear();
    core::RunFileMacro(shared::CScriptString(u"Z:\\macros\\start.mcr"));
    const std::u16string opened =
        u"BW.Document.1.Open(\"Z:\\macros\\start.mcr\")\nBW.Document.1.Close()\n";
    if (c.runs) {
      EXPECT_EQ(recorder.Log(), opened +
                                    u"Bw.MacroExecLibrary.2.MACLIB_RunFileMacro("
                                    u"\"Z:\\macros\\start.mcr\", 1)\n");
      EXPECT_TRUE(boxes.empty());
    } else {
      EXPECT_EQ(recorder.Log(), opened);
      EXPECT_EQ(Texts(), std::vector<std::u16string>{u"macro file not opened"});
    }
  }
}

TEST_F(MacroEngineHost, TheSystemMacroCollectionAndItsElementsByName) {
  coretest::FakeScriptObject& collection = Object();
  coretest::FakeScriptObject& autoExec = Object();
  // An unknown name leaves the result untouched and raises nothing; the last case depends on this.
  collection.On(u"_Default", [&](const auto& args, SprValue* result) {
    if (TextOf(*args.at(0)) == u"AutoExec") frametest::AnswerObject(result, &autoExec);
  });
  onLibrary[u"MACLIB_GetSystemMacros"] = [&](const auto&, SprValue* result) {
    frametest::AnswerObject(result, &collection);
  };
  struct Case {
    std::vector<ScriptArg> args;
    IScriptObject* expected;
  };
  // Without an argument the collection itself is answered, with a name its element. A name it does
  // not have gives Nothing, which is still of the object type, so a macro can test it as an
  // object.
  const Case cases[] = {{{}, &collection},
                        {{ScriptArg::InitWideString(u"AutoExec")}, &autoExec},
                        {{ScriptArg::InitWideString(u"NoSuchMacro")}, SprNothingObject}};
  for (const Case& c : cases) {
    shared::OwnedScriptValue result;
    ASSERT_EQ(Run(u"DRAV_GETSYSTEMMACROSOBJECT", c.args, &result), 0);
    EXPECT_EQ(SprTypeOf(result.tag), kSprTypeObject);
    EXPECT_EQ(result.payload.object, c.expected);
  }
}

// The first two callbacks hand their argument back (42 and -3). The debugger callback acts by its
// code instead: 0 marks the debugger as active, 1 as ended, and 3 asks for a path.
TEST_F(MacroEngineHost, TheDebuggerCallbacksAndTheEchoingCallbacks) {
  shared::OwnedScriptValue result;
  ASSERT_EQ(Run(u"DRAV_CB_ONMACROINTERRUPTED", {ScriptArg::InitLong(42)}, &result), 0);
  EXPECT_EQ(result.ToLong(), 42);
  ASSERT_EQ(Run(u"DRAV_CB_BEFORESHOWERRORMSGBOX", {ScriptArg::InitLong(-3)}, &result), 0);
  EXPECT_EQ(result.Type(), shared::ScriptType::Long);
  EXPECT_EQ(result.ToLong(), -3);

  ASSERT_EQ(Run(u"DRAV_CB_DEBUGGERCALLBACK", {ScriptArg::InitLong(0)}), 0);
  ASSERT_EQ(Run(u"DRAV_GETDEBUGGERSTATUS", {}, &result), 0);
  EXPECT_EQ(result.ToLong(), 1);
  // Code 0 also enters the grey-out mode 0x0202008B; one entry in the list means that it was
  // entered once.
  EXPECT_EQ(Grayouts(u"SetGrayoutMode"), std::vector<uint32_t>{0x0202008B});
  ASSERT_EQ(Run(u"DRAV_CB_DEBUGGERCALLBACK", {ScriptArg::InitLong(1)}), 0);
  ASSERT_EQ(Run(u"DRAV_GETDEBUGGERSTATUS", {}, &result), 0);
  EXPECT_EQ(result.ToLong(), 0);

  SetInstallFolder(u"Bwlib32", u"C:\\Brindlewax\\Lib\\");
  // Code 3 answers a file name appended to the install folder, so the folder has to be set before
  // the call.
  ASSERT_EQ(Run(u"DRAV_CB_DEBUGGERCALLBACK", {ScriptArg::InitLong(3)}, &result), 0);
  EXPECT_EQ(TextOf(result), u"C:\\Brindlewax\\Lib\\bwmdlg.tlb");

  // Without the application project nothing happens.
  projectCanBeCurrent = false;
  // The callback still returns 0, but the status read next stays at 0, although the same code made
  // it 1 above.
  ASSERT_EQ(Run(u"DRAV_CB_DEBUGGERCALLBACK", {ScriptArg::InitLong(0)}), 0);
  ASSERT_EQ(Run(u"DRAV_GETDEBUGGERSTATUS", {}, &result), 0);
  EXPECT_EQ(result.ToLong(), 0);
}

// The answer tells about the call before, not the present one. The four calls give false (first),
// true (shown), true (this one fails, but the last one was shown) and false (the last one failed).
TEST_F(MacroEngineHost, TheVisorDialogAnswersWhetherItWasShownBefore) {
  coretest::FakeScriptObject& dialogs = Global(u"Dialogs");
  bool fails = false;
  dialogs.On(u"_Default", [&](const auto& args, SprValue*) {
    EXPECT_EQ(TextOf(*args.at(0)), u"MacroVisor");
    // Raised only from the third call on, to act as a dialog that cannot be shown.
    if (fails) SprRaiseError(SprErrIllegalCall);
  });
  EXPECT_FALSE(core::ShowMacroVisorDialog());
  EXPECT_TRUE(core::ShowMacroVisorDialog());
  fails = true;
  EXPECT_TRUE(core::ShowMacroVisorDialog());
  EXPECT_FALSE(core::ShowMacroVisorDialog());
  // The error raised by the dialog must not stay pending, or the caller would meet it after the
  // function has returned.
  EXPECT_FALSE(SprGetLastError()->pending);
}

TEST_F(MacroEngineHost, TheDebuggerProjectIsKnownByItsNameInAnyCase) {
  struct Case {
    const char16_t* name;
    bool debugger;
  };
  // Three spellings cover both outcomes: the name is compared without regard to case, and the name
  // of another project is not taken for the debugger.
  for (const Case& c :
       {Case{u"BWMACDBG", true}, Case{u"bwMacDbg", true}, Case{u"Dravik11", false}}) {
    coretest::FakeScriptObject& debugProject = Object();
    debugProject.Property(u"Name", coretest::TextValue(c.name));
    projects->ObjectProperty(u"DebugProject", &debugProject);
    EXPECT_EQ(core::IsMacroDebuggerProject(), c.debugger);
  }
  // With no debug project there is no name to read, and the answer is simply false.
  projects->Property(u"DebugProject", shared::ScriptValue());
  EXPECT_FALSE(core::IsMacroDebuggerProject());
}

}  // namespace

namespace macrocommandstest {

using macrotest::MacroHostingTest;
using shared::ScriptArg;

// Runs commands by number through the native, the way a macro does, so that the path from the
// number to its handler is tested along with the effect.
class MacroCommands : public MacroHostingTest {
 protected:
  void SetUp() override {
    MacroHostingTest::SetUp();
    UseSystemMacroFile({});
  }
  // Two results are kept apart: the native's own return, which has to be 0, and the command's
  // result, which is handed back to the test.
  int32_t RunCommand(int32_t command) {
    shared::OwnedScriptValue result;
    EXPECT_EQ(Run(u"DRAV_STDFUNCTION", {ScriptArg::InitLong(command)}, &result), 0);
    return result.ToLong();
  }
};

TEST_F(MacroCommands, TheCommandsWithoutEffectAlwaysSucceed) {
  // No document is opened here, so these two commands also succeed without one.
  EXPECT_EQ(RunCommand(1670), shared::kCommandDone);
  EXPECT_EQ(RunCommand(2269), shared::kCommandDone);
}

TEST_F(MacroCommands, TheGroupFigureMacroRunsOnlyWhenTheDocumentHasOne) {
  coretest::FakeScriptObject& document = OpenDocument();
  coretest::FakeScriptObject& setup = Object();
  document.ObjectProperty(u"EditSetup", &setup);
  std::vector<int32_t> executed;
  // The document's EC is called with an operation number; recording it shows which operations ran
  // and in which order.
  document.On(u"EC", [&executed](const auto& args, SprValue* result) {
    executed.push_back(SprToInteger(args.at(0)));
    frametest::AnswerLong(result, 1);
  });
  // The runner makes the component leave its input mode (5005) first.
  setup.Property(u"IsExistGroupFigMacro", coretest::BooleanValue(false));
  EXPECT_EQ(RunCommand(2848), shared::kCommandCancelled);
  // 5005 is sent although the command ends as cancelled: the input mode is left before the macro
  // is looked for. Only with a group figure macro does 10110 follow.
  EXPECT_EQ(executed, std::vector<int32_t>{5005});
  executed.clear();
  setup.Property(u"IsExistGroupFigMacro", coretest::BooleanValue(true));
  EXPECT_EQ(RunCommand(2848), shared::kCommandDone);
  EXPECT_EQ(executed, (std::vector<int32_t>{5005, 10110}));
}

// The macro dialogs' commands: each runs its dialog (2248 and 2309 the two
// objects of dialog 206), the input mode left first where the command asks
// it, and succeeds whatever the user answers.
TEST_F(MacroCommands, TheMacroDialogCommandsRunTheirDialogs) {
  coretest::FakeScriptObject& document = OpenDocument();
  std::vector<int32_t> executed;
  document.On(u"EC", [&executed](const auto& args, SprValue* result) {
    executed.push_back(SprToInteger(args.at(0)));
    frametest::AnswerLong(result, 1);
  });
  struct Case {
    int32_t command;
    uint32_t dialog;
    bool inputModeLeft;
    bool editsMacroSet;
  };
  // 2248 and 2309 open the same dialog 206 and differ in the last column, which is read from the
  // dialog object while it is shown.
  for (const Case& c : {Case{2248, 206, true, false}, Case{2309, 206, true, true},
                        Case{2608, 288, true, false}, Case{2928, 305, false, false}}) {
    SCOPED_TRACE(c.command);
    executed.clear();
    std::vector<uint32_t> dialogs;
    bool leftBeforeDialog = false;
    bool editsMacroSet = false;
    // Takes the user's place while the dialog runs. It has to look at the dialog here, since the
    // dialog exists only during the command, and it cancels to show that the command succeeds
    // regardless.
    BwSetDialogResponder([&](CDialog& dialog) -> INT_PTR {
      // A cast to a reference throws if the dialog is of another class, so a wrong kind of dialog
      // cannot pass unnoticed. The cast to a pointer further down merely gives null for dialogs
      // without that property.
      auto& command = dynamic_cast<core::CCommandDialog&>(dialog);
      dialogs.push_back(command.DialogId());
      leftBeforeDialog = !executed.empty() && executed.front() == 5005;
      if (auto* parts = dynamic_cast<core::CPartsMacroDialog*>(&dialog)) {
        editsMacroSet = parts->EditsMacroSet();
      }
      return IDCANCEL;
    });
    EXPECT_EQ(RunCommand(c.command), shared::kCommandDone);
    // The responder refers to variables of this loop pass, so it is taken out before they go out
    // of scope.
    BwSetDialogResponder({});
    EXPECT_EQ(dialogs, std::vector<uint32_t>{c.dialog});
    // (The dialog manager itself leaves the input mode before dialog 305.)
    if (c.inputModeLeft) {
      EXPECT_TRUE(leftBeforeDialog);
    }
    EXPECT_EQ(editsMacroSet, c.editsMacroSet);
  }
}

// A figure asks for its macro: a document macro that can be reached runs
// as a figure macro (kind 1) or an edit macro (kind 2, allowed by default)
// under its own grey-out mode; one that cannot is reported.
TEST_F(MacroCommands, AFigureMacroRequestRunsTheDocumentMacroItNames) {
  coretest::FakeScriptObject& document = OpenDocument();
  coretest::FakeScriptObject& macros = Object();
  document.ObjectProperty(u"DocumentMacros", &macros);
  std::vector<int32_t> executed;
  document.On(u"EC", [&executed](const auto& args, SprValue* result) {
    executed.push_back(SprToInteger(args.at(0)));
    frametest::AnswerLong(result, 1);
  });
  // The document has a single macro, "Door"; asking for another name raises an error, which is how
  // "Window" becomes the reported case.
  macros.On(u"_Default", [](const auto& args, SprValue*) {
    if (coretest::TextOf(*args.at(0)) != u"Door") SprRaiseError(SprErrMemberNotFound);
  });
  struct Case {
    int32_t kind;
    const char16_t* name;
    uint32_t mode;  // 0: nothing runs
    bool reported;
  };
  // Kind 1 runs under mode 0x2020092 and kind 2 under 0x2020093. Kind 3 runs nothing and reports
  // nothing, even though "Door" exists.
  const Case cases[] = {{1, u"Door", 0x2020092, false},
                        {2, u"Door", 0x2020093, false},
                        {1, u"Window", 0, true},
                        {3, u"Door", 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const size_t before = library->CallsOf(u"MACLIB_RunDocumentMacro").size();
    grayout.clear();
    executed.clear();
    boxes.clear();
    coretest::FakeScriptObject& arguments =
        EventArguments({coretest::LongValue(c.kind), coretest::TextValue(c.name)});
    Dispatch(nullptr, u"xbwRequireFigMacro", 2, &arguments);
    auto runs = library->CallsOf(u"MACLIB_RunDocumentMacro");
    // Cuts off the runs of earlier cases, as the fake library collects them over the whole test.
    runs.erase(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(boxes.size(), c.reported ? 1u : 0u);
    if (c.mode == 0) {
      EXPECT_TRUE(runs.empty());
      continue;
    }
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(coretest::TextOf(runs[0]->args.at(0)), u"Door");
    EXPECT_EQ(runs[0]->args.at(1).ToLong(), 1);
    EXPECT_EQ(executed, std::vector<int32_t>{5005});
    // Two entries with the same mode: one for entering it before the macro and one for leaving it
    // afterwards.
    ASSERT_EQ(grayout.size(), 2u);
    EXPECT_EQ(grayout[0].second, c.mode);
    EXPECT_EQ(grayout[1].second, c.mode);
  }
}

// The dialogs object cannot be created here, so both commands end as cancelled, and
// commandInProgress has to be back at 0 so that later commands are not held up.
TEST_F(MacroCommands, TheEnginesMacroDialogIsShownWithTheLibraryWhileAStartIsRefused) {
  refused.insert(core::kMacroOpenDialogsProgId);
  EXPECT_EQ(RunCommand(142), shared::kCommandCancelled);
  EXPECT_EQ(RunCommand(143), shared::kCommandCancelled);
  EXPECT_EQ(core::GetMacroEngineHost().commandInProgress, 0);
}

TEST_F(MacroCommands, TheEnginesDialogsAnswerTheCommands) {
  UseClassRegistry();
  ASSERT_EQ(core::EnsureMacroExecLibrary(), 1);
  recorder.Clear();
  struct Case {
    int32_t command;
    LONG answer;
    int32_t result;
  };
  // The two dialogs answer differently: for 142 a 0 means cancelled and 3 done, while for 143 a 1
  // means done and 2 cancelled.
  const Case cases[] = {{142, 0, shared::kCommandCancelled},
                        {142, 3, shared::kCommandDone},
                        {143, 1, shared::kCommandDone},
                        {143, 2, shared::kCommandCancelled}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command * 10 + c.answer);
    // Both operations get the same answer, so the result alone cannot tell which one was called;
    // the log compared below does.
    recorder.AnswerLong(core::kMacroOpenDialogsProgId, u"Operation4", c.answer);
    recorder.AnswerLong(core::kMacroOpenDialogsProgId, u"Operation5", c.answer);
    access.sets.clear();
    // Remembers where the log ended, so that only the text added by this command is compared.
    const size_t logged = recorder.Log().size();
    EXPECT_EQ(RunCommand(c.command), c.result);
    const std::u16string operation = c.command == 142 ? u"Operation4" : u"Operation5";
    EXPECT_EQ(recorder.Log().substr(logged),
              u"BW.MacroOpenDialogs.2." + operation + u"(Bw.MacroExecLibrary.2)\n");
    // The dialog is enclosed by codes 2 and 3, as a modal interval of the component.
    EXPECT_EQ(access.Codes(), (std::vector<LONG>{2, 3}));
  }
}

}  // namespace macrocommandstest

namespace storemacrotest {

using bindingtest::RecordedCall;
using bindingtest::RecordingScriptObject;
using macrotest::MacroHostingTest;
using shared::ScriptArg;

// The document's macros: "Item"(name) answers a stored macro, "Add"(name)
// stores a new one; each macro has "Script" and "Delete".
class StoreDocumentMacro : public MacroHostingTest {
 protected:
  void SetUp() override {
    MacroHostingTest::SetUp();
    document = &OpenDocument();
    macros = &Object();
    document->ObjectProperty(u"DocumentMacros", macros);
    // For a name that is not stored the result is left as it is, which stands for "no such macro".
    macros->On(u"Item", [this](const auto& args, SprValue* result) {
      auto it = stored.find(coretest::TextOf(*args.at(0)));
      if (it != stored.end()) frametest::AnswerObject(result, it->second);
    });
    // A new macro goes into `added` and not into `stored`, so a test can tell what was written
    // from what it had put there itself.
    macros->On(u"Add", [this](const auto& args, SprValue* result) {
      coretest::FakeScriptObject& macro = Macro(coretest::TextOf(*args.at(0)), u"");
      added.push_back(&macro);
      frametest::AnswerObject(result, &macro);
    });
    control.idHandlers[40] = [](const RecordedCall&, SprValue* result) {
      frametest::AnswerLong(result, 1);
    };
    control.idHandlers[44] = [](const RecordedCall&, SprValue* result) {
      frametest::AnswerLong(result, 0);
    };
    // Decides between the two ways of storing: 1 takes the shown text as it is, 0 sends it through
    // the converter library.
    control.idHandlers[47] = [this](const RecordedCall&, SprValue* result) {
      frametest::AnswerLong(result, storeAsIs ? 1 : 0);
    };
    control.idHandlers[58] = [this](const RecordedCall&, SprValue* result) {
      static_cast<shared::ScriptValue*>(result)->InitFromScriptString(
          shared::CScriptString(shownText.c_str()));
    };
  }
  // Makes a macro without storing it; the test enters it in `stored` where it wants one found.
  // Delete only removes the name, so the old object can still be asked for its calls afterwards.
  coretest::FakeScriptObject& Macro(const std::u16string& name, const char16_t* script) {
    coretest::FakeScriptObject& macro = Object();
    macro.Property(u"Script", coretest::TextValue(script));
    macro.On(u"Delete", [this, name](const auto&, SprValue*) { stored.erase(name); });
    return macro;
  }
  std::u16string ScriptOf(coretest::FakeScriptObject* macro) {
    return coretest::TextOf(macro->Get(u"Script"));
  }

  coretest::FakeScriptObject* document = nullptr;
  coretest::FakeScriptObject* macros = nullptr;
  std::map<std::u16string, coretest::FakeScriptObject*> stored;
  std::vector<coretest::FakeScriptObject*> added;
  RecordingScriptObject control;
  bool storeAsIs = true;
  std::u16string shownText = u"X = 1";
};

// "x = 1" and "X = 1" differ only in case, so no box appears. The old macro is deleted all the
// same and a new one is added with the newly shown spelling.
TEST_F(StoreDocumentMacro, AScriptEqualIgnoringCaseIsReplacedWithoutAsking) {
  coretest::FakeScriptObject& old = Macro(u"Tick", u"x = 1");
  stored[u"Tick"] = &old;
  core::StoreDocumentMacro(&control, 3, u"Tick", 2);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(old.CallsOf(u"Delete").size(), 1u);
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(ScriptOf(added[0]), u"X = 1");
  // The entry's text was read with the entry as its index.
  const RecordedCall* read = nullptr;
  // Keeps the last call with id 58, the one that answers the text; its first argument has to be
  // the 3 passed to StoreDocumentMacro.
  for (const RecordedCall& call : control.calls) {
    if (call.id == 58) read = &call;
  }
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->args.at(0).ToLong(), 3);
}

TEST_F(StoreDocumentMacro, ADifferentScriptIsReplacedOnlyOnTheAnswer5) {
  coretest::FakeScriptObject& old = Macro(u"Tick", u"y = 2");
  stored[u"Tick"] = &old;
  // OK is not the answer 5, so after the question the old macro is neither deleted nor replaced.
  core::StoreDocumentMacro(&control, 1, u"Tick", 2);  // the box is answered OK
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(old.CallsOf(u"Delete").empty());
  EXPECT_TRUE(added.empty());
  // An empty name stores nothing, whatever the entry's text is.
  core::StoreDocumentMacro(&control, 1, u"", 2);
  EXPECT_TRUE(added.empty());
}

TEST_F(StoreDocumentMacro, WithoutTheConverterLibraryTheEmptyTextIsStored) {
  storeAsIs = false;
  core::StoreDocumentMacro(&control, 1, u"Fresh", 1);
  // The macro is still created when its text could not be converted; only its script is empty.
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(ScriptOf(added[0]), u"");
}

// Once the converter can be found, an old text is stored as it converts
// it (its stand-in ends each line with a carriage return and line feed).
// The converter, once loaded, stays for the process: the store runs in a
// process of its own, so that the test above finds it missing in any order.
TEST_F(StoreDocumentMacro, AnOldTextIsStoredAsTheConverterLibraryConvertsIt) {
  storeAsIs = false;
  // The lines are parted by a bare line feed, so the carriage return found in the stored script
  // can only come from the conversion.
  shownText = u"a = 1\nb = 2";
  const auto storeAndCheck = [this] {
    // The search path is set inside the function that runs in the separate process, so the test
    // process keeps its own environment.
    EXPECT_EQ(setenv("BW_LIBRARY_PATH", BW_OUTSIDE_LIBRARY_DIR, 1), 0);
    core::StoreDocumentMacro(&control, 1, u"Old", 1);
    EXPECT_EQ(added.size(), 1u);
    if (added.size() == 1) EXPECT_EQ(ScriptOf(added[0]), u"a = 1\r\nb = 2");
    // Checks failing in the separate process are not counted by the parent, so they are turned
    // into the exit code, which the parent compares with 0. Leaving this way also skips the
    // clean-up of the fixture.
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
  };
  EXPECT_EXIT(storeAndCheck(), ::testing::ExitedWithCode(0), "");
}

// The script of the macro a selected figure names: the figure macro for
// kind 2, the edit macro otherwise; no name, or a name the document has no
// macro of, leaves the text as it was.
TEST_F(StoreDocumentMacro, TheSelectionsMacroTextIsTheNamedDocumentMacrosScript) {
  stored[u"Fig"] = &Macro(u"Fig", u"fig script");
  stored[u"Edit"] = &Macro(u"Edit", u"edit script");
  // Asking for a macro by a name that is not stored raises an error; the name "Gone" below goes
  // this way.
  macros->On(u"_Default", [this](const auto& args, SprValue*) {
    if (!stored.contains(coretest::TextOf(*args.at(0)))) SprRaiseError(SprErrFunctionNotDefined);
  });
  coretest::FakeScriptObject& range = Object();
  document->ObjectProperty(u"Range", &range);
  // Index 1 has a macro in both maps, index 2 has an empty name, and index 3 names a macro the
  // document does not have.
  std::map<int32_t, std::u16string> figureMacros{{1, u"Fig"}, {2, u""}, {3, u"Gone"}};
  std::map<int32_t, std::u16string> editMacros{{1, u"Edit"}};
  // Makes one handler for either map. The maps are held by reference, so they have to outlive the
  // handlers' use, and an index without an entry reads as an empty name.
  const auto answer = [](std::map<int32_t, std::u16string>& names) {
    return [&names](const std::vector<const SprValue*>& args, SprValue* result) {
      static_cast<shared::ScriptValue*>(result)->InitFromScriptString(
          shared::CScriptString(names[SprToInteger(args.at(0))].c_str()));
    };
  };
  range.On(u"xbwGetFigMacroOne", answer(figureMacros));
  range.On(u"xbwGetEditMacroOne", answer(editMacros));
  struct Case {
    int32_t kind;
    int32_t index;
    const char16_t* text;
  };
  // Kind 3 gives the edit script like kind 1, since only 2 selects the figure macro. The last two
  // cases keep "before": one has no name, the other a name without a macro.
  const Case cases[] = {
      {2, 1, u"fig script"}, {1, 1, u"edit script"}, {3, 1, u"edit script"},
      {2, 2, u"before"},     {2, 3, u"before"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << "/" << c.index);
    // Filled anew for each case, so that an unchanged text can be told from one set by an earlier
    // case.
    shared::CScriptString text(u"before");
    core::GetDocumentMacroText(c.kind, c.index, text);
    EXPECT_EQ(text.View(), c.text);
  }
}

}  // namespace storemacrotest
