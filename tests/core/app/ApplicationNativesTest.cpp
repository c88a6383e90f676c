// The application-level natives, reached by name as the host's macros
// reach them: window-system events passed on, the server menu and
// toolbars, modes and guidance in the status line and the application's
// states.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "AppLibraryState.h"
#include "ApplicationNatives.h"
#include "ApplicationRecords.h"
#include "ApplicationSettings.h"
#include "BxDialog.h"
#include "CommandEvents.h"
#include "CommandLayer.h"
#include "CommonDialogFonts.h"
#include "D11ComApp.h"
#include "DialogManager.h"
#include "DocumentHelper.h"
#include "FrameServices.h"
#include "HelpContext.h"
#include "MacroHostingTestSupport.h"
#include "MenuService.h"
#include "ProcessHandles.h"
#include "ProcessStateGuard.h"
#include "ServerToolbars.h"
#include "StatusBar.h"
#include "StatusElements.h"
#include "SystemServices.h"
#include "bwmisc32/MiscSystemInfo.h"
#include "win/Input.h"
#include "win/Window.h"

namespace appnativestest {

using frametest::AnswerLong;
using frametest::AnswerObject;
using frametest::FakeScriptObject;
using frametest::LongValue;
using frametest::TextOf;
using frametest::TextValue;
using shared::ScriptArg;

// Runs natives by name against fake script objects. It records what the status object is told
// about activation and which paths the document is asked to load, and it puts back the core state
// that outlives a test.
class ApplicationNatives : public macrotest::MacroHostingTest {
 protected:
  void SetUp() override {
    MacroHostingTest::SetUp();
    // Each announcement becomes one inner list holding its arguments as integers, in the order of
    // the calls.
    status->On(u"InformActivate", [this](const auto& args, SprValue*) {
      std::vector<int32_t> values;
      for (const SprValue* arg : args) values.push_back(SprToInteger(arg));
      informed.push_back(values);
    });
    // The application-active flag is the core's own: the application is
    // inactive when a test starts and again when it ends.
    state_.Reset([this] {
      // Nothing is called when the application is already inactive. Otherwise the call's own
      // announcement is removed from the record, so that a test sees only those it caused.
      if (core::GetAppActivationState() == 0) return;
      Call(u"DRAV_ONDEACTIVATEAPP", {});
      informed.clear();
    });
  }
  void TearDown() override {
    // The guard goes first, because its reset calls a native through the fixture, which must still
    // be whole.
    state_.Release();
    core::ReleaseProcessHandles();
    core::RemoveServerToolbars(core::kRemoveWithoutSaving);
    // The server menu suspends the status bar, and without this the next test's status texts would
    // be dropped.
    core::SetStatusBarSuspended(false);
    MacroHostingTest::TearDown();
  }

  // Runs a native that has to succeed and answers the shared result. The next call overwrites that
  // result, so it has to be read before then. A failure message shows the first eight characters
  // of the name, so names must have at least eight.
  shared::OwnedScriptValue& Call(const char16_t* name, std::vector<ScriptArg> args) {
    result.Clear();
    result.SetEmpty();
    EXPECT_EQ(Run(name, std::move(args), &result), 0) << std::string(name, name + 8);
    return result;
  }

  // DRAV_STATIF (kind) into a variable that held 12345.
  shared::ScriptValue StatIf(int32_t kind) {
    // The starting number is not a boolean, so a boolean found afterwards was written by the
    // native.
    shared::OwnedScriptValue variable;
    variable.SetLong(12345);
    Call(u"DRAV_STATIF", {ScriptArg::InitLong(kind), ScriptArg::InitByRef(&variable)});
    shared::ScriptValue copy;
    // The variable is released when this function returns, so its value is copied out.
    copy.Copy(variable);
    return copy;
  }

  // A dropped-file list of texts.
  FakeScriptObject& FileList(std::vector<std::u16string> files) {
    FakeScriptObject& list = Object();
    list.Property(u"Count", LongValue(static_cast<int32_t>(files.size())));
    // Items are counted from 1: item 1 is files[0]. The lambda holds its own copy of the list,
    // since it is called after this function has returned.
    list.On(u"Item", [files](const auto& args, SprValue* result) {
      *static_cast<shared::ScriptValue*>(result) =
          TextValue(files.at(SprToInteger(args.at(0)) - 1).c_str());
    });
    return list;
  }
  // The run time's "Documents" with that many documents open.
  FakeScriptObject& DocumentsOpening(int32_t count) {
    // Count tells the core whether a document is open. Add is answered but leaves the count as it
    // is.
    FakeScriptObject& documents = Global(u"Documents");
    documents.Property(u"Count", LongValue(count));
    documents.On(u"Add", [](const auto&, SprValue*) {});
    return documents;
  }
  // The current document, recording the paths it is asked to load; the
  // load of failing fails.
  FakeScriptObject& DocumentLoading(const std::u16string& failing = u"") {
    FakeScriptObject& document = Global(u"Document");
    document.On(u"Load", [this, failing](const auto& args, SprValue*) {
      const std::u16string path = TextOf(*args.at(0));
      // The path is recorded before the failure is raised, so a load that fails is listed as well.
      opened.push_back(path);
      if (path == failing) SprRaiseError(53);
    });
    return document;
  }
  // A document file to drop (the open road checks it through the document
  // file helper of the outside objects).
  std::u16string DroppedFile(const char* name) {
    // The helper is prepared once for each test and only by tests that drop files; its release is
    // left to the state guard.
    if (!helperReady_) {
      state_.AtEnd(core::ReleaseDocumentHelper);
      UseClassRegistry();
      helperReady_ = true;
    }
    const std::string file = testsupport::TempRoot() + "/dropped-" + name;
    // A real file with some content is written, because opening checks the file before the
    // document is asked to load it.
    std::ofstream(file) << "x";
    return win::WindowsPathFromLinux(file);
  }
  bool helperReady_ = false;

  std::vector<std::vector<int32_t>> informed;
  std::vector<std::u16string> opened;
  shared::OwnedScriptValue result;
  // Declared last and so destroyed first, while the members its actions use still exist.
  testsupport::ProcessStateGuard state_;
};

TEST_F(ApplicationNatives, StatIfWritesWhetherTheKindsDialogIsOpen) {
  struct Case {
    int32_t kind;
    uint32_t dialog;  // 0: no dialog answers the kind
  };
  // Kinds 3 and 5 ask about the same dialog, 172. The rows with 0 must answer false whatever is
  // open.
  const Case cases[] = {{1, 227}, {2, 224}, {3, 172}, {4, 209}, {5, 172}, {6, 350},
                        {8, 354}, {9, 360}, {0, 0},   {11, 0},  {15, 0},  {-1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    shared::ScriptValue closed = StatIf(c.kind);
    EXPECT_EQ(closed.tag, kSprBooleanTag);
    EXPECT_FALSE(closed.ToBoolean());
    CBxDialog dialog;
    // Every dialog of the table open: only the kind's own dialog counts.
    for (const Case& other : cases) {
      // Rows are compared by dialog and not by kind: for kind 3 the row of kind 5 is left out too,
      // since its dialog 172 would make the answer true.
      if (other.dialog && other.dialog != c.dialog) core::RegisterDialog(other.dialog, &dialog, 0);
    }
    EXPECT_FALSE(StatIf(c.kind).ToBoolean());
    if (c.dialog) {
      core::RegisterDialog(c.dialog, &dialog, 0);
      EXPECT_TRUE(StatIf(c.kind).ToBoolean());
    }
    // The registrations are cleared in each turn, while the dialog object they refer to still
    // exists.
    core::DestroyAllDialogs();
  }
}

TEST_F(ApplicationNatives, StatIfReadsTheSettingsRecordsOfItsKinds) {
  core::SetFlagRecord(5055, 0);
  EXPECT_FALSE(StatIf(7).ToBoolean());
  core::SetFlagRecord(5055, 1);
  EXPECT_TRUE(StatIf(7).ToBoolean());
  core::SetFlagRecord(5057, 0);
  EXPECT_FALSE(StatIf(10).ToBoolean());
  core::SetFlagRecord(5057, 1);
  EXPECT_TRUE(StatIf(10).ToBoolean());
  core::SetFlagRecord(5057, 2);
  // Only the value 1 counts as on for kind 10; 2 answers false.
  EXPECT_FALSE(StatIf(10).ToBoolean());
  core::ToggleSettings words{};
  core::SetToggleSettings(words);
  EXPECT_FALSE(StatIf(14).ToBoolean());
  // Kind 14 follows the first word of the toggle settings.
  words[0] = 1;
  core::SetToggleSettings(words);
  EXPECT_TRUE(StatIf(14).ToBoolean());
  // Kinds 12 and 13 need the application's mode 3 besides record 5058.
  core::SetFlagRecord(5058, 0);
  // With the application in another mode both kinds are false for either value of the record.
  EXPECT_FALSE(StatIf(12).ToBoolean());
  EXPECT_FALSE(StatIf(13).ToBoolean());
  core::SetFlagRecord(5058, 1);
  EXPECT_FALSE(StatIf(12).ToBoolean());
  EXPECT_FALSE(StatIf(13).ToBoolean());
  // The application object is shared by the whole process, so its mode is saved here and put back
  // below.
  const LONG mode = TheCoreApp().m_nAppMode;
  TheCoreApp().m_nAppMode = 3;
  // In mode 3 the two kinds are opposites: record 1 makes 13 true and 12 false, and record 0 the
  // other way round.
  EXPECT_FALSE(StatIf(12).ToBoolean());
  EXPECT_TRUE(StatIf(13).ToBoolean());
  core::SetFlagRecord(5058, 0);
  EXPECT_TRUE(StatIf(12).ToBoolean());
  EXPECT_FALSE(StatIf(13).ToBoolean());
  TheCoreApp().m_nAppMode = mode;
  core::ReleaseLibraryRecords();
}

TEST_F(ApplicationNatives, StatIfLeavesAVariablePassedByValueAlone) {
  CBxDialog dialog;
  core::RegisterDialog(224, &dialog, 0);
  // The dialog of kind 2 is open, so there is an answer to give, but a value passed by copy offers
  // no variable to write it to. The call still succeeds and returns nothing.
  EXPECT_TRUE(Call(u"DRAV_STATIF", {ScriptArg::InitLong(2), ScriptArg::InitLong(7)}).IsMissing());
  // Leaving the variable out altogether is accepted in the same way.
  EXPECT_TRUE(Call(u"DRAV_STATIF", {ScriptArg::InitLong(2)}).IsMissing());
  core::DestroyAllDialogs();
}

TEST_F(ApplicationNatives, ProjectNumbersNameTheirProjectFiles) {
  // Only 1 and 200 have a project file here. Another number is no error: it gives an empty text,
  // still of the string type.
  const std::pair<int32_t, std::u16string> cases[] = {
      {1, u"BWCDLG.MPJ"}, {200, u"D11CHART.MPJ"}, {2, u""}, {0, u""}, {199, u""}};
  for (const auto& [number, name] : cases) {
    SCOPED_TRACE(number);
    ASSERT_EQ(Call(u"DRAV_CB_CONVERTPROJECTNAME", {ScriptArg::InitLong(number)}).Type(),
              shared::ScriptType::String);
    EXPECT_EQ(TextOf(result), name);
  }
}

TEST_F(ApplicationNatives, DialogNamesFindTheirRowInAnyCaseAndIdsOnlyUnnamedRows) {
  struct Case {
    ScriptArg given;
    int32_t row;
  };
  // The type of the argument chooses the search: a text is compared with the names, a number with
  // the ids. The answer is a row and not an id, so 1106 gives 78, and -1 means not found.
  const Case cases[] = {
      {ScriptArg::InitWideString(u"DummyDialog"), 1},
      {ScriptArg::InitWideString(u"cmn_filecommon"), 77},
      {ScriptArg::InitWideString(u"CMN_CSTMTBX"), 79},
      {ScriptArg::InitWideString(u"NoSuchDialog"), -1},
      {ScriptArg::InitLong(1106), 78},
      {ScriptArg::InitLong(105), 87},
      // 601 and 1102 belong to named rows: not found by their number.
      {ScriptArg::InitLong(601), -1},
      {ScriptArg::InitLong(1102), -1},
      {ScriptArg::InitLong(0), -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(Call(u"DRAV_CONVERTDLGNAMETODLGID", {c.given}).tag, kSprLongTag);
    EXPECT_EQ(result.ToLong(), c.row);
  }
}

TEST_F(ApplicationNatives, TheInitialKeyAssignAndModeAreConstants) {
  // The call has to come before the check of the value, as both read the one shared result.
  EXPECT_EQ(Call(u"DRAV_GETINITIALKEYMODE", {}).tag, kSprLongTag);
  EXPECT_EQ(result.ToLong(), 30);
  EXPECT_EQ(Call(u"DRAV_GETINITIALKEYASSIGN", {}).tag, kSprLongTag);
  EXPECT_EQ(result.ToLong(), 1);
}

TEST_F(ApplicationNatives, DroppedFilesOpenOnlyOutsideTheBlockingModesAndModalWindows) {
  struct Case {
    const char* what;
    bool documentOpen;
    int32_t editMode;
    int32_t modal;
    bool opens;
  };
  // The first row has a blocking edit mode and a modal window, yet the files open, because neither
  // counts without a document. In the last row modal 2 does not block, and edit mode 1001 is not a
  // blocking one.
  const Case cases[] = {
      {"no document", false, 1008, 1, true},    {"edit mode 1008", true, 1008, 0, false},
      {"edit mode 1000", true, 1000, 0, false}, {"modal window", true, 5, 1, false},
      {"modeless window", true, 5, 0, true},    {"window modal 2", true, 1001, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    opened.clear();
    DocumentsOpening(c.documentOpen ? 1 : 0);
    FakeScriptObject& document = DocumentLoading();
    // The case is captured by copy, since the handler belongs to the fake document and not to this
    // turn of the loop.
    document.On(u"GetEditMode", [c](const auto&, SprValue* r) { AnswerLong(r, c.editMode); });
    Global(u"Window").Property(u"Modal", LongValue(c.modal));
    const std::vector<std::u16string> both = {DroppedFile("a.bdd"), DroppedFile("b.bdd")};
    FakeScriptObject& files = FileList(both);
    EXPECT_EQ(Run(u"DRAV_ONDROPFILES", {ScriptArg::InitLong(0), ScriptArg::InitObject(&files)}), 0);
    // The files open all or not at all, in the order of the list; a refusal is no error for the
    // caller.
    EXPECT_EQ(opened, c.opens ? both : std::vector<std::u16string>());
  }
}

TEST_F(ApplicationNatives, ADroppedFileThatFailsToOpenDoesNotStopTheOthers) {
  DocumentsOpening(0);
  const std::vector<std::u16string> both = {DroppedFile("bad.bdd"), DroppedFile("good.bdd")};
  DocumentLoading(both[0]);
  FakeScriptObject& files = FileList(both);
  EXPECT_EQ(Run(u"DRAV_ONDROPFILES", {ScriptArg::InitLong(0), ScriptArg::InitObject(&files)}), 0);
  // Both paths are listed because the failing one is recorded before its load raises the error.
  // The native goes on to the second file and still reports success.
  EXPECT_EQ(opened, both);
}

// The command table and the function key handler take plain function pointers, which cannot carry
// a test's variables, so what they record is kept in globals.
int ranCommand = 0;
int RecordCommand(uint32_t command) {
  ranCommand = static_cast<int>(command);
  return shared::kCommandDone;
}
std::u16string clickedKey;
void RecordFunctionKey(const char16_t* element) { clickedKey = element; }

TEST_F(ApplicationNatives, AClickOnAStatusElementRunsOnlyItsOwnAction) {
  const shared::CommandTableEntry entries[] = {{72, &RecordCommand}};
  core::AddStandInCommandHandlers(entries);
  core::SetFunctionKeyHandler(&RecordFunctionKey);
  struct Case {
    const char16_t* element;
    int command;
    const char16_t* key;
  };
  // Names are matched with their exact case: "dispfunckey" and "func1_2" do nothing. Func1_5 is
  // passed on to the handler, and Func1_6 is not.
  const Case cases[] = {{u"DispFuncKey", 72, u""},   {u"dispfunckey", 0, u""},
                        {u"InputMode", 0, u""},      {u"Func1_1", 0, u"Func1_1"},
                        {u"Func1_5", 0, u"Func1_5"}, {u"Func1_6", 0, u""},
                        {u"func1_2", 0, u""},        {u"", 0, u""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.element, c.element + std::char_traits<char16_t>::length(c.element)));
    // Both records are cleared in each turn, so an action left from the case before cannot pass
    // for this one's.
    ranCommand = 0;
    clickedKey.clear();
    Call(u"DRAV_CB_ONCLICKGADGET", {ScriptArg::InitWideString(c.element)});
    EXPECT_EQ(ranCommand, c.command);
    EXPECT_EQ(clickedKey, c.key);
  }
  // Without a registered handler a function key does nothing.
  core::SetFunctionKeyHandler(nullptr);
  Call(u"DRAV_CB_ONCLICKGADGET", {ScriptArg::InitWideString(u"Func1_1")});
  // The last case of the loop left the record empty, so an empty text here shows that nothing was
  // called.
  EXPECT_EQ(clickedKey, u"");
}

TEST_F(ApplicationNatives, ActivationIsStoredAndAnnouncedToTheStatusObject) {
  EXPECT_EQ(core::GetAppActivationState(), 0);
  Call(u"DRAV_ONACTIVATEAPP", {});
  EXPECT_EQ(core::GetAppActivationState(), 1);
  Call(u"DRAV_ONDEACTIVATEAPP", {});
  EXPECT_EQ(core::GetAppActivationState(), 0);
  // The second number is the new state, 1 for active and 0 for inactive; the other two are the
  // same in both announcements.
  EXPECT_EQ(informed, (std::vector<std::vector<int32_t>>{{1, 1, 0}, {1, 0, 0}}));
  EXPECT_TRUE(result.IsMissing());
}

TEST_F(ApplicationNatives, ActivationReturnsTheFocusExceptInTheModesThatKeepIt) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"BwNativesActivation";
  RegisterClassW(&wc);
  HWND view = CreateWindowExW(0, u"BwNativesActivation", u"", WS_POPUP, 0, 0, 10, 10, nullptr,
                              nullptr, nullptr, nullptr);
  // The environment that needs the focus given back.
  MiscSetEnvQueryAnswer(4, 8);
  DocumentsOpening(1);
  FakeScriptObject& document = Global(u"Document");
  document.On(u"Redraw", [](const auto&, SprValue*) {});
  // The core gets the window to focus from this property, where the handle is passed as a 32-bit
  // number.
  Global(u"Window").Property(u"xbwWindowHandle",
                             LongValue(static_cast<int32_t>(BwHandleValue(view))));
  struct Case {
    int32_t editMode;
    size_t redraws;
  };
  // Modes 2000, 2001 and 2004 keep the focus where it is, while 0, 2002 and 1008 give it to the
  // view and redraw the document.
  for (const Case& c :
       {Case{0, 1}, Case{2000, 0}, Case{2001, 0}, Case{2002, 1}, Case{2004, 0}, Case{1008, 1}}) {
    SCOPED_TRACE(c.editMode);
    document.On(u"GetEditMode", [c](const auto&, SprValue* r) { AnswerLong(r, c.editMode); });
    // The fake document collects its calls over the whole loop, so each turn counts only the
    // redraws it added.
    const size_t before = document.CallsOf(u"Redraw").size();
    // The focus is taken away in each turn, so a focused view can only be the work of this
    // activation. No deactivation comes between the turns, and each activation acts all the same.
    SetFocus(nullptr);
    Call(u"DRAV_ONACTIVATEAPP", {});
    EXPECT_EQ(document.CallsOf(u"Redraw").size() - before, c.redraws);
    EXPECT_EQ(GetFocus(), c.redraws ? view : nullptr);
  }
  // The prepared answer about the environment is removed, or later activations would be treated as
  // in this environment.
  MiscSetEnvQueryAnswer(4, std::nullopt);
  DestroyWindow(view);
}

TEST_F(ApplicationNatives, SettingsChangesTellThePrinterSetupAndDropTheFontCaches) {
  UseClassRegistry();
  const HFONT library = core::ApplicationLibraryFont();
  const HFONT dialogs = core::CommonDialogFont();
  ASSERT_NE(library, nullptr);
  ASSERT_NE(dialogs, nullptr);
  Call(u"DRAV_ONWININICHANGED", {});
  // A type of 0 means that the font handle has been deleted. This is asked before another font is
  // made, since the system may give the old handle value to a new object.
  EXPECT_EQ(GetObjectType(library), 0u);
  EXPECT_EQ(GetObjectType(dialogs), 0u);
  // Dropping the cache is not final: the next request makes the font again.
  ASSERT_NE(core::ApplicationLibraryFont(), nullptr);
  Call(u"DRAV_ONDEVICEMODECHANGED", {ScriptArg::InitWideString(u"Printer A")});
  EXPECT_EQ(recorder.Log(),
            u"BW.PrinterSetup.1.SystemSettingsChanged()\n"
            u"BW.PrinterSetup.1.DeviceModeChanged(\"Printer A\")\n");
  // The two notices share one printer setup object, which is created by the first of them.
  EXPECT_EQ(created, std::vector<std::u16string>{u"BW.PrinterSetup.1"});
}

TEST_F(ApplicationNatives, WithoutThePrinterSetupTheFontCachesStay) {
  // The printer setup can now not be created, and the settings change then ends before it reaches
  // the font caches.
  refused.insert(u"BW.PrinterSetup.1");
  const HFONT library = core::ApplicationLibraryFont();
  Call(u"DRAV_ONWININICHANGED", {});
  EXPECT_EQ(GetObjectType(library), OBJ_FONT);
  // The cache still hands out the same font, so it was neither dropped nor filled again.
  EXPECT_EQ(core::ApplicationLibraryFont(), library);
  // A font change drops them whatever the printer.
  Call(u"DRAV_ONFONTCHANGED", {});
  EXPECT_EQ(GetObjectType(library), 0u);
}

TEST_F(ApplicationNatives, WithoutTheMacroEngineSettingsChangesLeaveThePrinterAndTheFonts) {
  // Without the macro engine the core does not even try to create the printer setup, as the empty
  // creation list shows.
  SprRevokeGlobalObject(u"MacroEngine");
  const HFONT library = core::ApplicationLibraryFont();
  Call(u"DRAV_ONWININICHANGED", {});
  Call(u"DRAV_ONDEVICEMODECHANGED", {ScriptArg::InitWideString(u"Printer A")});
  EXPECT_EQ(GetObjectType(library), OBJ_FONT);
  EXPECT_EQ(core::ApplicationLibraryFont(), library);
  EXPECT_TRUE(created.empty());
}

TEST_F(ApplicationNatives, TheServerMenuSuspendsTheStatusBarAndActivatesTheMenuOfTheModeFlag) {
  FakeScriptObject& menuBars = Global(u"MenuBars");
  FakeScriptObject& menu = Object();
  menu.On(u"Activate", [](const auto&, SprValue*) {});
  std::vector<int32_t> kinds;
  // The argument tells which menu was asked for; every number gets the same fake menu.
  menuBars.On(u"Item", [&](const auto& args, SprValue* r) {
    kinds.push_back(SprToInteger(args.at(0)));
    AnswerObject(r, &menu);
  });
  MakeStatusBar({u"Guidance"});
  Call(u"DRAV_CREATESERVERMENU", {});
  core::SetStatusBarItem(u"Guidance", u"text", core::kStatusColourUnchanged);
  // The text was set while the status bar was suspended, so it did not reach the element.
  EXPECT_TRUE(Element(u"Guidance").Get(u"Caption").IsMissing());
  core::SetFlagRecord(5056, 1);
  Call(u"DRAV_CREATESERVERMENU", {});
  // Record 5056 chooses the menu: 1 is activated without it, 6 once it is set to 1.
  EXPECT_EQ(kinds, (std::vector<int32_t>{1, 6}));
  core::ReleaseLibraryRecords();
}

TEST_F(ApplicationNatives, ServerToolbarsAreMadeFromThePackageAndRemovedWithoutSaving) {
  FakeScriptObject& toolBars = Object();
  FakeScriptObject& macros = Object();
  std::vector<std::u16string> read;
  macros.On(u"ReadFrom", [&](const auto& args, SprValue*) {
    const SprValue* content = args.at(0);
    // The content has to come as a reference to a variable, whose text is read through that
    // reference in the next step.
    ASSERT_EQ(SprTypeOf(content->tag), kSprTypeByRef);
    read.push_back(TextOf(*content->payload.ref));
  });
  toolBars.ObjectProperty(u"Macros", &macros);
  // SaveLayout is answered although it is not expected, so that a call would be recorded and found
  // by the check at the end.
  toolBars.On(u"SaveLayout", [](const auto&, SprValue*) {});
  root.ObjectProperty(u"ToolBars", &toolBars);
  FakeScriptObject& elements = Object();
  FakeScriptObject& element = Object();
  element.On(u"Get", [](const auto&, SprValue* r) {
    *static_cast<shared::ScriptValue*>(r) = TextValue(u"toolbar macros");
  });
  std::vector<std::u16string> asked;
  // The toolbar macros come from the system project's element "ToolBars"; the names asked for are
  // kept to prove it.
  elements.On(u"Item", [&](const auto& args, SprValue* r) {
    asked.push_back(TextOf(*args.at(0)));
    AnswerObject(r, &element);
  });
  systemProject->ObjectProperty(u"Elements", &elements);

  // Nothing to take down yet.
  Call(u"DRAV_DESTROYSERVERTOOLBARS", {});
  // Removing toolbars that were never made is accepted and leaves no table behind.
  EXPECT_FALSE(core::HasToolbarTable());
  Call(u"DRAV_CREATESERVERTOOLBARS", {});
  EXPECT_TRUE(core::HasToolbarTable());
  EXPECT_EQ(asked, std::vector<std::u16string>{u"ToolBars"});
  EXPECT_EQ(read, std::vector<std::u16string>{u"toolbar macros"});
  Call(u"DRAV_DESTROYSERVERTOOLBARS", {});
  EXPECT_FALSE(core::HasToolbarTable());
  EXPECT_TRUE(toolBars.CallsOf(u"SaveLayout").empty());
  EXPECT_TRUE(result.IsMissing());
}

TEST_F(ApplicationNatives, RemovingTheToolbarsWithAnotherFlagSavesTheirLayoutFirst) {
  FakeScriptObject& toolBars = Global(u"ToolBars");
  toolBars.On(u"SaveLayout", [](const auto&, SprValue*) {});
  // Without a toolbar table there is no layout to keep, so nothing is saved and the answer is
  // still 0.
  EXPECT_EQ(core::RemoveServerToolbars(0), 0);
  EXPECT_TRUE(toolBars.CallsOf(u"SaveLayout").empty());
  core::RestoreToolbars(1, 0);
  EXPECT_EQ(core::RemoveServerToolbars(0), 0);
  // After RestoreToolbars the same call does save, once, and the table is gone afterwards.
  EXPECT_EQ(toolBars.CallsOf(u"SaveLayout").size(), 1u);
  EXPECT_FALSE(core::HasToolbarTable());
}

// A loaded sub-menu stays loaded for the process: the loading runs in a
// process of its own, so that the sub-menu is not loaded yet in any order.
TEST_F(ApplicationNatives, ASubMenuIsLoadedByItsName) {
  FakeScriptObject& menu = Object();
  FakeScriptObject& subMenu = Object();
  subMenu.Property(u"Name", TextValue(u"FileHistory"));
  const auto loadAndCheck = [&] {
    EXPECT_FALSE(core::IsSubMenuLoaded(u"FileHistory"));
    Call(u"DRAV_LOADSUBMENU", {ScriptArg::InitObject(&menu), ScriptArg::InitObject(nullptr)});
    // Without a sub-menu object the call succeeds and loads nothing.
    EXPECT_FALSE(core::IsSubMenuLoaded(u"FileHistory"));
    Call(u"DRAV_LOADSUBMENU", {ScriptArg::InitObject(&menu), ScriptArg::InitObject(&subMenu)});
    EXPECT_TRUE(core::IsSubMenuLoaded(u"FileHistory"));
    // Failed checks in the child process are not seen by the parent, so they are passed on as the
    // exit code. _Exit ends the child at once, without the clean-up of a normal exit.
    std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
  };
  EXPECT_EXIT(loadAndCheck(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ApplicationNatives, ModesAndGuidanceGoToTheirStatusElements) {
  MakeStatusBar({u"InputMode", u"Guidance"});
  Call(u"DRAV_DISPLAYMODE",
       {ScriptArg::InitWideString(u"InputMode"), ScriptArg::InitWideString(u"カナ")});
  EXPECT_EQ(Caption(u"InputMode"), u"カナ");
  EXPECT_TRUE(Visible(u"InputMode"));
  Call(u"DRAV_HIDEMODE", {ScriptArg::InitWideString(u"InputMode")});
  EXPECT_FALSE(Visible(u"InputMode"));
  // Hiding a mode also empties its text, so an old mode cannot come back when the element is shown
  // again.
  EXPECT_EQ(Caption(u"InputMode"), u"");
  Call(u"DRAV_DISPLAYGUIDANCE", {ScriptArg::InitWideString(u"点を指定")});
  EXPECT_EQ(Caption(u"Guidance"), u"点を指定");
  // The core keeps the guidance text itself, besides writing it to the element.
  EXPECT_EQ(core::CurrentGuidanceText(), u"点を指定");
  Call(u"DRAV_HIDEGUIDANCE", {});
  EXPECT_FALSE(Visible(u"Guidance"));
}

// The command names for two tests; each of them sets the empty table again at its end.
const core::CommandNameEntry kHelpNames[] = {{u"Open", 2}, {u"Grid", 1444}};

TEST_F(ApplicationNatives, OnlyACommandWithItsOwnTopicBecomesTheHelpContext) {
  core::SetCommandNameTable(kHelpNames);
  core::SetCurrentHelpId(0);
  // With the current id at 0 there is no context to show, and the answer is 0.
  EXPECT_EQ(core::ShowCurrentHelpContext(), 0);
  // 185 and 3794 have topics of their own; 77 has none.
  Call(u"DRAV_SETHELPID", {ScriptArg::InitLong(185)});
  EXPECT_EQ(core::GetCurrentHelpId(), 185);
  Call(u"DRAV_SETHELPID", {ScriptArg::InitLong(77)});
  // A command without a topic leaves the id before it in place, so help stays at 185 and is not
  // cleared.
  EXPECT_EQ(core::GetCurrentHelpId(), 185);
  Call(u"DRAV_SETHELPID", {ScriptArg::InitLong(3794)});
  EXPECT_EQ(core::GetCurrentHelpId(), 3794);
  core::SetCurrentHelpId(0);
  core::SetCommandNameTable({});
}

TEST_F(ApplicationNatives, TheRepeatCommandIsForgotten) {
  core::RememberLastCommand(1444, 0);
  // Checked first, so that the 0 below is known to come from the native and not from a command
  // that was never remembered.
  ASSERT_EQ(core::LastRememberedCommand(), 1444);
  Call(u"DRAV_CLEARREPEATCID", {});
  EXPECT_EQ(core::LastRememberedCommand(), 0);
}

TEST_F(ApplicationNatives, AMenuMacroRunsAsASystemMacroUnlessMacrosAreGreyed) {
  std::vector<std::pair<std::u16string, int32_t>> runs;
  onLibrary[u"MACLIB_RunSystemMacro"] = [&](const auto& args, SprValue*) {
    runs.emplace_back(TextOf(*args.at(0)), SprToInteger(args.at(1)));
  };
  Call(u"DRAV_CB_EXECUTEMENUMACRO", {ScriptArg::InitWideString(u"MyMacro")});
  // The macro's name is passed on unchanged, with 1 as the second argument.
  EXPECT_EQ(runs, (std::vector<std::pair<std::u16string, int32_t>>{{u"MyMacro", 1}}));
  status->On(u"GetGrayoutStatus", [](const auto& args, SprValue* r) {
    // Only 1670 answers 0 and every other id 1, so it is the state of 1670 that stops the macro.
    AnswerLong(r, SprToInteger(args.at(0)) == 1670 ? 0 : 1);
  });
  Call(u"DRAV_CB_EXECUTEMENUMACRO", {ScriptArg::InitWideString(u"Other")});
  // The greyed macro is left out without an error, and the count stays at the one run from before.
  EXPECT_EQ(runs.size(), 1u);
}

TEST_F(ApplicationNatives, AMenuMacroEndsTheDocumentsInputFirst) {
  // The document's methods run, then 0 for the macro.
  std::vector<int32_t> order;
  onLibrary[u"MACLIB_RunSystemMacro"] = [&](const auto&, SprValue*) { order.push_back(0); };
  DocumentsOpening(1);
  Global(u"Document").On(u"EC", [&](const auto& args, SprValue*) {
    order.push_back(SprToInteger(args.at(0)));
  });
  Call(u"DRAV_CB_EXECUTEMENUMACRO", {ScriptArg::InitWideString(u"MyMacro")});
  // Both handlers write to the same list, so it shows the order: the document's call with 5005
  // comes before the macro.
  EXPECT_EQ(order, (std::vector<int32_t>{5005, 0}));
}

TEST_F(ApplicationNatives, TheCommandHistoryShowsTheCommandsName) {
  core::SetCommandNameTable(kHelpNames);
  MakeStatusBar({u"ComHistory", u"BW_MENU_HELP"});
  Call(u"DRAV_DISPLAYCOMHISTORY", {ScriptArg::InitLong(1444)});
  // Only the name is looked for, so the caption may hold other text around it.
  EXPECT_NE(Caption(u"ComHistory").find(u"Grid"), std::u16string::npos);
  core::SetCommandNameTable({});
}

}  // namespace appnativestest

namespace appnativestest {

TEST_F(ApplicationNatives, ARecentFileGoesToTheListAndToTheDocumentUtility) {
  FakeScriptObject& utility = Outside(u"BW.DocumentUtility.1");
  // From here on a request to create the document utility is answered with this fake.
  made[u"BW.DocumentUtility.1"] = &utility;
  std::vector<std::u16string> told;
  utility.On(u"RecentFile",
             [&](const auto& args, SprValue*) { told.push_back(TextOf(*args.at(0))); });
  // The list belongs to the process and may hold entries already, so the test checks that it grew
  // by one.
  const size_t before = core::RecentFileRecords().size();
  core::AddRecentFile(nullptr, shared::CScriptString(u"C:\\plan.drw"), true, false, 7);
  ASSERT_EQ(core::RecentFileRecords().size(), before + 1);
  // The newest file stands at the front of the list.
  const shared::ScriptValue& record = *core::RecentFileRecords().front();
  shared::OwnedScriptValue member;
  struct Field {
    int32_t key;
    uint32_t tag;
    int32_t number;
  };
  // The members follow the arguments of AddRecentFile: true is member 2, false member 3 and the
  // number 7 member 4. The path is member 1 and is checked after the loop.
  const Field fields[] = {{2, kSprBooleanTag, 1}, {3, kSprBooleanTag, 0}, {4, kSprLongTag, 7}};
  for (const Field& f : fields) {
    SCOPED_TRACE(f.key);
    const ScriptArg key = ScriptArg::InitLong(f.key);
    const ScriptArg* keys[] = {&key};
    ASSERT_EQ(core::TryGetRecordMember(record, &member, 1, keys), 0);
    EXPECT_EQ(member.tag & 0xFFFFu, f.tag & 0xFFFFu);
    // A script boolean that is true need not be 1 when read as a number, so the values are
    // compared only as zero or not zero. The number itself is compared exactly in the next step.
    EXPECT_EQ(member.ToLong() != 0 ? 1 : 0, f.number != 0 ? 1 : 0);
    if (f.tag == kSprLongTag) EXPECT_EQ(member.ToLong(), f.number);
  }
  const ScriptArg first = ScriptArg::InitLong(1);
  const ScriptArg* firstKey[] = {&first};
  ASSERT_EQ(core::TryGetRecordMember(record, &member, 1, firstKey), 0);
  EXPECT_EQ(TextOf(member), u"C:\\plan.drw");
  EXPECT_EQ(told, std::vector<std::u16string>{u"C:\\plan.drw"});
}

TEST_F(ApplicationNatives, TheMouseIsCapturedBetweenSetCaptureAndReleaseCapture) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"BwCaptureTarget";
  RegisterClassW(&wc);
  HWND window = CreateWindowExW(0, u"BwCaptureTarget", u"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                nullptr, nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(core::IsMouseCaptured());
  // The capture is set through the window system and not through the core, so the core's answer
  // must follow the system's state.
  SetCapture(window);
  EXPECT_TRUE(core::IsMouseCaptured());
  ReleaseCapture();
  EXPECT_FALSE(core::IsMouseCaptured());
  DestroyWindow(window);
}

}  // namespace appnativestest
