// The application's initialisation as the host's start-up macro asks for
// it by name: what the component is handed, in which order, and what the
// macro engine and the first document receive.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "../../../core/filefront/StartAction.h"
#include "AppLibraryState.h"
#include "ApplicationStartup.h"
#include "BxDialog.h"
#include "ProcessHandles.h"
#include "ProcessStateGuard.h"
#include "RecordStoreSupport.h"
#include "StartupTestSupport.h"
#include "StatusBar.h"
#include "bwpre/Record.h"
#include "shared/ByteOrder.h"
#include "win/Registry.h"
#include "zidu/Dialog.h"
#include "zidu/ModuleState.h"
#include "zidu/OleMessageFilter.h"
#include "zidu/WinApp.h"

namespace {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::TextOf;
using coretest::TextValue;
using shared::ScriptArg;
namespace blocks = shared::settings;

// Sets up the host's global objects as fakes, so that the start-up native can run by name without
// a host. The pointers among the members are filled by SetUp from what Global returns and are null
// before it. A test changes a property or the store, calls Initialize and then looks at the calls
// the fakes kept and at the blocks in access.
class ApplicationStartupTest : public coretest::StartupTest {
 protected:
  testsupport::ProcessStateGuard startDialog_;
  void SetUp() override {
    StartupTest::SetUp();
    // A start without files meets the start dialog: it is closed at once.
    startDialog_.AtEnd([] { core::SetStartDialogStandIn(nullptr); });
    core::SetStartDialogStandIn([](core::StartDialogValues&) { return IDCANCEL; });
    // The path ends in a backslash, since the help file's path is expected to be this text with
    // the file name straight after it.
    root.Property(u"Path", TextValue(u"C:\\Dravik\\"));
    root.Property(u"RunEmbedded", BooleanValue(false));
    root.Property(u"RunAutomation", BooleanValue(false));
    root.Property(u"IsStationaryManager", BooleanValue(false));
    root.Property(u"DisplayFullScreen", BooleanValue(false));
    FakeScriptObject& projects = Global(u"Projects");
    // Only the name Dravcom is answered with an object. Any other name leaves the result
    // untouched, so a lookup under a wrong name would not find the component.
    projects.On(u"GetLoadedObject", [this](const auto& args, SprValue* result) {
      if (TextOf(*args.at(0)) == u"Dravcom")
        shared::MakeObjectValueOrNothing(*static_cast<shared::ScriptValue*>(result), &dravcom);
    });
    engine = &Global(u"MacroEngine");
    engine->Property(u"REFERENCELIST", shared::ScriptValue());
    windows = &Global(u"Windows");
    windows->Property(u"WindowState", coretest::LongValue(0));
    documents = &Global(u"Documents");
    // Each Add hands out the same fake document, so its calls add up when a test starts the
    // application more than once.
    documents->On(u"Add", [this](const auto&, SprValue* result) {
      shared::MakeObjectValueOrNothing(*static_cast<shared::ScriptValue*>(result), &firstDocument);
    });
    // The handler does nothing, but the call is still recorded, and the test of the first document
    // counts it.
    firstDocument.On(u"xbwStockPrinterInformation", [](const auto&, SprValue*) {});
    status = &Global(u"DravStatus");
    status->On(u"CheckGrayoutMode", [](const auto&, SprValue*) {});
    statusBar = &Global(u"StatusBar");
    statusBar->Property(u"Visible", BooleanValue(false));
  }

  // Runs the native through the same entry as the macro would and checks that the call itself
  // ended with 0. The returned number is the native's own answer, which is 1 for a completed
  // start.
  int32_t Initialize() {
    shared::OwnedScriptValue result;
    EXPECT_EQ(Run(u"DRAV_INITIALIZEAPPLICATION", {}, &result), 0);
    return result.ToLong();
  }

  FakeScriptObject dravcom;
  FakeScriptObject firstDocument;
  FakeScriptObject* engine = nullptr;
  FakeScriptObject* windows = nullptr;
  FakeScriptObject* documents = nullptr;
  FakeScriptObject* status = nullptr;
  FakeScriptObject* statusBar = nullptr;
};

TEST_F(ApplicationStartupTest, TheCommandServerAndTheBlocksAreHandedOverInOrder) {
  EXPECT_EQ(Initialize(), 1);
  // The order is part of the check and is not ascending: 9 comes before 8, and 11 stands between
  // 28 and 29. Code 10 is missing because no page setup is stored. A block added to the start-up
  // or moved in it has to be changed here too.
  const std::vector<LONG> expected = {1,  12, 13, 15, 17, 16, 14, 18, 19, 20, 21,
                                      23, 24, 25, 26, 9,  8,  27, 28, 11, 29, 30};
  EXPECT_EQ(access.Codes(), expected);
  // The first hand-over, code 1, carries the very object that Projects returned, compared by
  // address.
  EXPECT_EQ(access.sets[0].in, static_cast<IScriptObject*>(&dravcom));
}

TEST_F(ApplicationStartupTest, ThePageSetupBlockIsHandedOverOnlyWhenOneIsStored) {
  std::vector<uint8_t> page(blocks::PageSetupBlock::kSize);
  // The bytes follow a pattern that wraps at 256, for example index 37 gives 259 and so 3.
  // Neighbouring bytes therefore differ, and a shifted or shortened copy would not compare equal.
  for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint8_t>(i * 7);
  coretest::StoreBlock(5022, 1, page);
  Initialize();
  // The page setup comes after all the other blocks, behind code 30, which is otherwise the last.
  ASSERT_EQ(access.Codes().back(), 10);
  EXPECT_EQ(access.sets.back().bytes, page);

  struct Case {
    std::vector<uint8_t> stored;
  };
  // Stored data that is not a page setup block is passed over: four bytes of 0xFF, four other
  // bytes, and five bytes that begin with two 0xFF. In each case the hand-over ends with code 30,
  // as it does with nothing stored.
  const Case untouched[] = {{{0xFF, 0xFF, 0xFF, 0xFF}}, {{1, 2, 3, 4}}, {{0xFF, 0xFF, 1, 2, 3}}};
  for (const Case& c : untouched) {
    coretest::StoreBlock(5022, 1, c.stored);
    // The hand-overs of earlier runs are removed, so that the last code belongs to this run.
    access.sets.clear();
    Initialize();
    EXPECT_EQ(access.Codes().back(), 30);
  }
}

TEST_F(ApplicationStartupTest, TheDisplayStateFollowsItsBlockUnlessEmbedded) {
  namespace b = blocks;
  coretest::StoreLong(5018, 6, 1);
  coretest::StoreLong(5018, 7, 1);
  coretest::StoreLong(5018, 9, 1);
  // Field 10 is stored with the three switches but is treated differently later: an embedded start
  // clears fields 6, 7 and 9 and keeps this value.
  coretest::StoreLong(5018, 10, 0x123456);
  Initialize();
  const auto* plain = access.Find(11);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(shared::ReadI32LE(&plain->bytes[b::FirstPaneDefaultsBlock::kStatusBarShown]), 1);
  // A field of record 5018 lies at 4 * (field - 1) in the block, so field 10 is found at byte 36.
  EXPECT_EQ(shared::ReadI32LE(&plain->bytes[36]), 0x123456);
  // Full-screen display hides the status bar it found shown, and keeps
  // that it was shown for the end of full-screen display.
  EXPECT_FALSE(statusBar->Get(u"Visible").ToBoolean());
  EXPECT_EQ(core::KeptStatusBarState(), 1);
  EXPECT_TRUE(root.Get(u"DisplayFullScreen").ToBoolean());

  access.sets.clear();
  root.Property(u"RunEmbedded", BooleanValue(true));
  // The first run turned full-screen display on. It is turned off by hand before the embedded run,
  // so that the FALSE expected at the end shows that this run did not turn it on again.
  root.Property(u"DisplayFullScreen", BooleanValue(false));
  statusBar->Property(u"Visible", BooleanValue(false));
  Initialize();
  const auto* embedded = access.Find(11);
  ASSERT_NE(embedded, nullptr);
  // The store still holds 1 in each of these fields; the zeros at bytes 20, 24 and 32 come from
  // the embedded start.
  for (size_t field : {6, 7, 9}) {
    EXPECT_EQ(shared::ReadI32LE(&embedded->bytes[4 * (field - 1)]), 0) << field;
  }
  EXPECT_EQ(shared::ReadI32LE(&embedded->bytes[36]), 0x123456);
  EXPECT_FALSE(statusBar->Get(u"Visible").ToBoolean());
  EXPECT_FALSE(root.Get(u"DisplayFullScreen").ToBoolean());
}

// A paper-information file the collection cannot read is reported once and
// the start goes on: every block reaches the component and the first
// document is made.
TEST_F(ApplicationStartupTest, AnUnreadablePaperFileIsReportedAndTheStartGoesOn) {
  FakeScriptObject& papers = Object();
  // Raises a script error from inside the call, as a collection does that cannot make sense of its
  // file.
  papers.On(u"AddFromFile", [](const auto&, SprValue*) { SprRaiseError(SprErrTypeMismatch); });
  engine->On(u"CreateObject", [&papers](const auto& args, SprValue* result) {
    if (TextOf(*args.at(0)) == u"BW.PaperInformations.1")
      shared::MakeObjectValueOrNothing(*static_cast<shared::ScriptValue*>(result), &papers);
  });
  EXPECT_EQ(Initialize(), 1);
  core::ReleaseProcessHandles();
  // A single call and a single message box show that the failed read is neither tried again nor
  // reported a second time.
  ASSERT_EQ(papers.CallsOf(u"AddFromFile").size(), 1u);
  EXPECT_EQ(papers.CallsOf(u"AddFromFile")[0]->args.at(0).ToLong(), 5);
  EXPECT_EQ(boxes.size(), 1u);
  // The report holds the component modal (2, 3); then the whole hand-over.
  const std::vector<LONG> expected = {2,  3,  1,  12, 13, 15, 17, 16, 14, 18, 19, 20,
                                      21, 23, 24, 25, 26, 9,  8,  27, 28, 11, 29, 30};
  // Codes 2 and 3 stand before code 1, so the paper file is read before the component is given its
  // command server. From code 1 on, the sequence equals that of a start without the error.
  EXPECT_EQ(access.Codes(), expected);
  EXPECT_EQ(documents->CallsOf(u"Add").size(), 1u);
}

TEST_F(ApplicationStartupTest, TheLibraryGetsTheStoredLinePatternStockPath) {
  // Field 1 of record 5021 holds the path. It has to be stored before Initialize, which passes it
  // to the library.
  coretest::StoreWideText(5021, 1, u"D:\\Lines\\mine.ulp");
  Initialize();
  EXPECT_EQ(core::LineStockPath().View(), u"D:\\Lines\\mine.ulp");
}

TEST_F(ApplicationStartupTest, TheMacroEngineGetsItsReferenceList) {
  Initialize();
  const shared::ScriptValue& list = engine->Get(u"REFERENCELIST");
  ASSERT_EQ(list.Type(), shared::ScriptType::Record);
  // Array keys are script values, so each index needs a value of its own. The same 1 serves twice:
  // first for the only entry of the list, then for the first element inside that entry.
  shared::OwnedScriptValue one;
  one.SetLong(1);
  const SprValue* entry = SprArrayFind(&list, &one);
  // The entry is itself an array and is searched below, so a missing one has to end the test here.
  ASSERT_NE(entry, nullptr);
  shared::OwnedScriptValue two;
  two.SetLong(2);
  shared::OwnedScriptValue three;
  three.SetLong(3);
  // An entry holds three elements: the identifier as text under 1, then the numbers 11 and 0 under
  // 2 and 3.
  EXPECT_EQ(TextOf(*SprArrayFind(entry, &one)), u"{135FC620-F46E-11d3-91E4-00A024166701}");
  EXPECT_EQ(SprToInteger(SprArrayFind(entry, &two)), 11);
  EXPECT_EQ(SprToInteger(SprArrayFind(entry, &three)), 0);
}

TEST_F(ApplicationStartupTest, TheFirstDocumentIsAddedWhileTheWindowsAreHeld) {
  Initialize();
  ASSERT_EQ(documents->CallsOf(u"Add").size(), 1u);
  EXPECT_EQ(firstDocument.CallsOf(u"xbwStockPrinterInformation").size(), 1u);
  // Writes to a property are recorded as calls under its name. The start sets WindowState to 1 and
  // later back to the 0 it had from SetUp, which gives exactly two.
  const auto states = windows->CallsOf(u"WindowState");
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0]->args.at(0).ToLong(), 1);
  EXPECT_EQ(states[1]->args.at(0).ToLong(), 0);
  EXPECT_EQ(core::HelpFilePath().str(), u"C:\\Dravik\\Dravik11.hlp");

  // The calls add up over both starts, so a count that stays at 1 means that the start for an
  // automation client added no document.
  root.Property(u"RunAutomation", BooleanValue(true));
  Initialize();
  EXPECT_EQ(documents->CallsOf(u"Add").size(), 1u);
}

TEST_F(ApplicationStartupTest, InputModeCodesGiveTheInputMethodWord) {
  struct Case {
    int32_t code;
    uint32_t mode;
  };
  // The low word is 1 throughout and the code decides the high word. The order is not regular: 6
  // gives 4 and 7 gives 3, and likewise 106 gives 9 and 107 gives 8, so the word cannot be
  // computed from the code. Codes outside the table, such as 9 and 0, give the plain 1.
  const Case cases[] = {{4, 0x80010001},
                        {5, 0x80020001},
                        {6, 0x80040001},
                        {7, 0x80030001},
                        {8, 0x80050001},
                        {104, 0x80060001},
                        {105, 0x80070001},
                        {106, 0x80090001},
                        {107, 0x80080001},
                        {108, 0x800A0001},
                        {9, 1},
                        {0, 1}};
  for (const Case& c : cases) {
    core::SetDefaultInputMode(c.code);
    EXPECT_EQ(core::DefaultInputMode(), c.mode) << c.code;
  }
  // The last case left the mode at 1. The start replaces it with 0x80010001, the word for code 4.
  Initialize();
  EXPECT_EQ(core::DefaultInputMode(), 0x80010001u);
  EXPECT_EQ(core::ProductName(), "Dravik");
}

TEST_F(ApplicationStartupTest, TheStartupIntroductionStepIsReachedOnlyWhenNothingIsDecided) {
  struct Case {
    const char16_t* line;
    bool reached;
  };
  // The first three lines hold only switches that leave open what to start with. A file name, /AC,
  // /TSR or /HLINK settles it, and the step is then skipped even when /NOLOGO is given as well.
  const Case cases[] = {{u"/NOLOGO", true}, {u"/EXIST", true},         {u"/MF /MD", true},
                        {u"a.bdd", false},  {u"/NOLOGO a.bdd", false}, {u"/AC x", false},
                        {u"/TSR", false},   {u"/HLINK a/b", false}};
  for (const Case& c : cases) {
    SetCommandLine(c.line);
    // The command line is taken apart by this native and not by Initialize, so it has to run first
    // for each new line.
    ASSERT_EQ(Run(u"DRAV_INITIALIZEEXECUTEOPTION", {ScriptArg::InitLong(0)}), 0);
    // The same fake serves all cases, so its calls are emptied to count only those of the next
    // start.
    status->calls.clear();
    Initialize();
    // The step cannot be seen directly. It shows itself by asking CheckGrayoutMode, and the
    // argument checked below tells its question from others.
    const auto asked = status->CallsOf(u"CheckGrayoutMode");
    EXPECT_EQ(!asked.empty(), c.reached) << &c - cases;
    if (!asked.empty()) {
      EXPECT_EQ(asked[0]->args.at(0).ToLong(), 0x0203002D);
    }
  }
}

// The internet-disk introduction runs in the start-up's step only while
// its stored setting is on.
TEST_F(ApplicationStartupTest, TheIntroductionShowsAtStartOnlyWhileItsSettingIsOn) {
  std::vector<UINT> shown;
  // The guard is declared after the list and is therefore destroyed before it, so the responder
  // that writes into the list is removed while the list still exists.
  testsupport::ProcessStateGuard guard;
  guard.AtEnd([] { BwSetDialogResponder(nullptr); });
  // Notes the template of each dialog and closes it with IDCANCEL, so that no dialog waits for a
  // user.
  BwSetDialogResponder([&shown](CDialog& dialog) -> INT_PTR {
    shown.push_back(dialog.GetTemplateId());
    return IDCANCEL;
  });
  struct Case {
    int32_t stored;  // -1: nothing stored
    const char16_t* line;
    std::vector<UINT> dialogs;
  };
  // Only the third case shows dialog 403. With nothing stored the setting counts as off, and a
  // file on the command line suppresses the dialog although the setting is on.
  const Case cases[] = {
      {-1, u"/NOLOGO", {}}, {0, u"/NOLOGO", {}}, {1, u"/NOLOGO", {403}}, {1, u"a.bdd", {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    coretest::ClearMakerSettings();
    if (c.stored >= 0) coretest::StoreLong(5045, 1, c.stored);
    SetCommandLine(c.line);
    ASSERT_EQ(Run(u"DRAV_INITIALIZEEXECUTEOPTION", {ScriptArg::InitLong(0)}), 0);
    // Emptied after the command line has been read, so that only dialogs shown by Initialize are
    // counted.
    shown.clear();
    Initialize();
    EXPECT_EQ(shown, c.dialogs);
  }
}

// Record 5055 decides whether the start dialog runs; either way the
// start-up clears the list of the last run's documents, so that it lasts
// one start.
TEST_F(ApplicationStartupTest, TheStartDialogFollowsRecord5055AndTheLastRunIsCleared) {
  constexpr char16_t kListKey[] =
      u"SOFTWARE\\Brindlewax\\Dravik\\11.0\\USER\\System\\Template\\History";
  int runs = 0;
  testsupport::ProcessStateGuard guard;
  guard.AtEnd([] { core::SetStartDialogStandIn(nullptr); });
  guard.AtEnd([kListKey] { RegDeleteTreeW(HKEY_CURRENT_USER, kListKey); });
  core::SetStartDialogStandIn([&runs](core::StartDialogValues&) {
    ++runs;
    return IDCANCEL;
  });
  struct Case {
    int32_t stored;
    int runs;
  };
  const Case cases[] = {{1, 1}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Removes what the previous case left, so that field 1 of record 5055 is the only setting that
    // differs between the cases.
    coretest::ClearMakerSettings();
    coretest::StoreLong(5055, 1, c.stored);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kListKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    // The list consists of a count under PreFileNumber and one path per document under its number,
    // so a count of 1 goes with a single value named 1.
    const DWORD count = 1;
    RegSetValueExW(key, u"PreFileNumber", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count),
                   sizeof count);
    const std::u16string path = u"C:\\gone\\last.bdd";
    // The size is in bytes and includes the terminator: 16 characters give (16 + 1) * 2 = 34.
    RegSetValueExW(key, u"1", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                   static_cast<DWORD>((path.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
    SetCommandLine(u"/NOLOGO");
    ASSERT_EQ(Run(u"DRAV_INITIALIZEEXECUTEOPTION", {ScriptArg::InitLong(0)}), 0);
    runs = 0;
    Initialize();
    EXPECT_EQ(runs, c.runs);
    // The key has to survive the start. Clearing sets the count to zero and removes the numbered
    // values, but leaves the key in place.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kListKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    // Starts at 99, so that the zero expected below must really have been read from the registry.
    DWORD left = 99, size = sizeof left;
    EXPECT_EQ(RegQueryValueExW(key, u"PreFileNumber", nullptr, nullptr,
                               reinterpret_cast<BYTE*>(&left), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(left, 0u);
    size = 0;
    // No buffer is passed because only the existence of the value matters; the query has to fail.
    EXPECT_NE(RegQueryValueExW(key, u"1", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    RegCloseKey(key);
  }
}

TEST_F(ApplicationStartupTest, InitializationCompleteIsSetByItsNative) {
  EXPECT_EQ(Run(u"DRAV_INITCOMPLETE", {}), 0);
  EXPECT_TRUE(core::IsInitializationComplete());
}

TEST_F(ApplicationStartupTest, TheStandardStatusElementsAreInsertedHidden) {
  FakeScriptObject& controls = Object();
  // Owns the elements that the fake creates. Item gives out plain pointers, which stay good while
  // the map grows because each element is allocated by itself.
  std::map<std::u16string, std::unique_ptr<FakeScriptObject>> elements;
  controls.On(u"InsertAfter", [&](const auto& args, SprValue*) {
    auto element = std::make_unique<FakeScriptObject>();
    // All the properties start as TRUE, so a colour, a number or a FALSE found later was set by
    // the code under test. They have to exist before the code touches the new element.
    for (const char16_t* name :
         {u"Visible", u"BorderStyle", u"Link", u"LinkSpace", u"VariableSize", u"Ambient",
          u"ForeColor", u"BackColor", u"KindNumber", u"Caption"}) {
      element->Property(name, BooleanValue(true));
    }
    elements[TextOf(*args.at(0))] = std::move(element);
  });
  // Finds an element by the name it was inserted under. An unknown name leaves the result without
  // an object.
  controls.On(u"Item", [&](const auto& args, SprValue* result) {
    auto it = elements.find(TextOf(*args.at(0)));
    if (it != elements.end()) {
      shared::MakeObjectValueOrNothing(*static_cast<shared::ScriptValue*>(result),
                                       it->second.get());
    }
  });
  statusBar->ObjectProperty(u"Controls", &controls);
  core::CreateStandardStatusElements();
  const auto inserts = controls.CallsOf(u"InsertAfter");
  // Three elements are inserted in a fixed order, each with its own name first and the name of the
  // element it follows second. The help element ends up hidden and the function key element
  // visible.
  ASSERT_EQ(inserts.size(), 3u);
  EXPECT_EQ(TextOf(inserts[0]->args[0]), u"BW_MENU_HELP");
  EXPECT_EQ(TextOf(inserts[0]->args[1]), u"RIGHT");
  EXPECT_EQ(TextOf(inserts[1]->args[0]), u"StartGadget");
  EXPECT_EQ(TextOf(inserts[2]->args[0]), u"DispFuncKey");
  EXPECT_EQ(TextOf(inserts[2]->args[1]), u"InputMode");
  FakeScriptObject& help = *elements.at(u"BW_MENU_HELP");
  EXPECT_EQ(help.Get(u"ForeColor").ToLong(), 0x800000);
  EXPECT_EQ(help.Get(u"BackColor").ToLong(), 0xFFFFFF);
  EXPECT_EQ(help.Get(u"Link").ToLong(), 3);
  EXPECT_FALSE(help.Get(u"Visible").ToBoolean());
  EXPECT_EQ(elements.at(u"StartGadget")->Get(u"KindNumber").ToLong(), 3);
  FakeScriptObject& keys = *elements.at(u"DispFuncKey");
  EXPECT_EQ(TextOf(keys.Get(u"Caption")), u"F");
  EXPECT_TRUE(keys.Get(u"Visible").ToBoolean());
}

// Started by the host to serve an embedded object or an automation client,
// the application keeps a busy state for every modal dialog it runs; a
// plain start keeps none. The host's flags are the only thing a case
// changes.
TEST_F(ApplicationStartupTest, AModalDialogIsABusyTimeOnlyWhenStartedToServeAnotherProgram) {
  struct Case {
    bool embedded;
    bool automation;
    bool busy;
  };
  // Either flag alone is enough to make a dialog a busy time; with both off the filter stays idle.
  const Case cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
  testsupport::ProcessStateGuard guard;
  guard.AtEnd([] { BwSetDialogResponder(nullptr); });
  // AfxGetApp answers for the module state in force, so the state is switched before the
  // application object and its message filter are fetched.
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CWinApp* app = AfxGetApp();
  ASSERT_NE(app, nullptr);
  ASSERT_NE(app->m_pMessageFilter, nullptr);
  bool busyInRun = false;
  // Runs while DoModal is in progress, the only moment at which the busy state can be seen. After
  // DoModal it has to be over again, which each case checks last.
  BwSetDialogResponder([&](CDialog&) -> INT_PTR {
    busyInRun = app->m_pMessageFilter->IsBusy();
    return IDOK;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    root.Property(u"RunEmbedded", BooleanValue(c.embedded));
    root.Property(u"RunAutomation", BooleanValue(c.automation));
    EXPECT_EQ(Initialize(), 1);
    // Set to the opposite of what is expected, so the comparison can succeed only if the responder
    // ran and stored the filter's answer.
    busyInRun = !c.busy;
    CBxDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(busyInRun, c.busy);
    EXPECT_FALSE(app->m_pMessageFilter->IsBusy());
  }
}

}  // namespace
