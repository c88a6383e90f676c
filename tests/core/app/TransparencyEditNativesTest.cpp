// DRAV_TRANSPARENCYEDIT and DRAV_SETCFINDINFORMATION, called by name as the
// word processor's macros and the file-find tool's macros call them.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <unistd.h>

#include "../chart/ChartCommands.h"
#include "DialogManager.h"
#include "FileFindInformation.h"
#include "StartupTestSupport.h"
#include "bwpre/Record.h"
#include "win/Handles.h"
#include "zidu/Wnd.h"

namespace {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::LongValue;
using shared::ScriptArg;

// The master's window, a window of the word processor (another program):
// records the messages of the watched id.
struct Manager {
  // 0 until SetUp registers an id. ManagerProc tests for this first, so that message 0 is not
  // recorded while nothing is watched.
  UINT watched = 0;
  std::vector<std::pair<WPARAM, LPARAM>> got;
  HWND window = nullptr;
};
// A window procedure gets no pointer to the fixture, so both reach the same static object.
Manager& TheManager() {
  static Manager manager;
  return manager;
}

// The watched message is answered with 1 and goes no further; the rest get the default handling.
LRESULT ManagerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Manager& manager = TheManager();
  if (manager.watched && message == manager.watched) {
    manager.got.emplace_back(wParam, lParam);
    return 1;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Lies outside the codes expected from Quit, 2 and 3, so it can mean that no quit came.
constexpr int kNoQuit = -1;
constexpr uint32_t kOpenDialog = 290;

class TransparencyEditNatives : public coretest::StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    // Must come before the window is created, because the assignment also clears the window
    // handle. The member reference stays bound to the same object.
    TheManager() = Manager{};
    // A process id other than our own makes the window count as another program's.
    manager.window = BwCreateOutsideWindow(static_cast<DWORD>(getpid()) + 1, ManagerProc);
    ASSERT_NE(manager.window, nullptr);
    // A registered message id does not clash with the system's own messages, so what is recorded
    // can only be the notice.
    manager.watched = RegisterWindowMessageW(u"TransparencyEditNativesTest");
    document = &Global(u"Document");
    document->Property(u"xbwTEMngIACorRT", BooleanValue(true));
    document->Property(u"xbwTEMngMasterWnd",
                       LongValue(static_cast<int32_t>(BwHandleValue(manager.window))));
    document->Property(u"xbwTEMngMessageID", LongValue(static_cast<int32_t>(manager.watched)));
    root.Property(u"IsQuitFromUI", BooleanValue(false));
    // Takes its picture at the moment of the quit, because the order counts: IsQuitFromUI, and the
    // edit flag after an abort, must be set before Quit is called.
    root.On(u"Quit", [this](const std::vector<const SprValue*>& args, SprValue*) {
      quitCode = SprToInteger(args.at(0));
      // What the document and the root held when the quit came.
      editFlagAtQuit = document->Get(u"xbwTEMngIACorRT").ToBoolean();
      quitFromUIAtQuit = root.Get(u"IsQuitFromUI").ToBoolean();
    });
  }
  void TearDown() override {
    DestroyWindow(manager.window);
    TheManager() = Manager{};
    // Lets go of the fake chart before the base class takes down what the test was built on.
    core::HoldChartObject(nullptr);
    core::CloseDialog(kOpenDialog);
    StartupTest::TearDown();
  }

  Manager& manager = TheManager();
  FakeScriptObject* document = nullptr;
  int32_t quitCode = kNoQuit;
  // These two are not reset between cases. They are read only in cases that expect a quit, where
  // the Quit handler sets both.
  bool editFlagAtQuit = true;
  bool quitFromUIAtQuit = false;
};

TEST_F(TransparencyEditNatives, EndingTheEditingQuitsOrTellsTheTextEditorManager) {
  struct Case {
    const char* what;
    std::vector<ScriptArg> args;
    bool dialogOpen;
    bool chartHeld;
    int32_t quit;        // kNoQuit: no quit
    bool editFlagAfter;  // "xbwTEMngIACorRT" afterwards (true: untouched)
    size_t notified;
  };
  FakeScriptObject& chart = Object();
  // Arguments are state and mode. The cases fix the order of the tests: state 1 ends at once; then
  // an open dialog turns the quit into a notice, even in mode 1; then mode 1 quits with 2; then a
  // held chart turns the quit into a notice; otherwise the edit flag is cleared and the quit code
  // is 3. Missing arguments count as 0 and 0 and take this last way.
  const Case cases[] = {
      {"accepted", {ScriptArg::InitLong(0), ScriptArg::InitLong(1)}, false, false, 2, true, 0},
      {"aborted", {ScriptArg::InitLong(0), ScriptArg::InitLong(0)}, false, false, 3, false, 0},
      {"missing arguments convert as empty values", {}, false, false, 3, false, 0},
      {"a dialog run by its caller is open",
       {ScriptArg::InitLong(0), ScriptArg::InitLong(1)},
       true,
       false,
       kNoQuit,
       true,
       1},
      {"a chart is being edited",
       {ScriptArg::InitLong(0), ScriptArg::InitLong(0)},
       false,
       true,
       kNoQuit,
       true,
       1},
      {"mode 1 quits before the chart is asked",
       {ScriptArg::InitLong(0), ScriptArg::InitLong(1)},
       false,
       true,
       2,
       true,
       0},
      {"state 1 changes nothing",
       {ScriptArg::InitLong(1), ScriptArg::InitLong(0)},
       true,
       true,
       kNoQuit,
       true,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    document->Property(u"xbwTEMngIACorRT", BooleanValue(true));
    root.Property(u"IsQuitFromUI", BooleanValue(false));
    quitCode = kNoQuit;
    manager.got.clear();
    CBxDialog dialog;
    if (c.dialogOpen) core::RegisterDialog(kOpenDialog, &dialog, TRUE);
    // Passing null drops the chart that an earlier case may have left held.
    core::HoldChartObject(c.chartHeld ? &chart : nullptr);
    // The flag is already true, so writing true again would not show in its value; only the count
    // of puts reveals it.
    const size_t putsBefore = document->puts.size();

    EXPECT_EQ(Run(u"DRAV_TRANSPARENCYEDIT", c.args), 0);

    // The dialog is local to this round, so its entry has to go before the object does.
    core::CloseDialog(kOpenDialog);
    EXPECT_EQ(quitCode, c.quit);
    if (c.quit != kNoQuit) {
      EXPECT_TRUE(quitFromUIAtQuit);
      EXPECT_EQ(editFlagAtQuit, c.editFlagAfter);
    } else {
      EXPECT_FALSE(root.Get(u"IsQuitFromUI").ToBoolean());
    }
    EXPECT_EQ(document->Get(u"xbwTEMngIACorRT").ToBoolean(), c.editFlagAfter);
    if (c.editFlagAfter) {
      EXPECT_EQ(document->puts.size(), putsBefore);
    }
    ASSERT_EQ(manager.got.size(), c.notified);
    for (const auto& [wParam, lParam] : manager.got) {
      EXPECT_EQ(wParam, 0u);
      EXPECT_EQ(lParam, 0);
    }
  }
}

TEST_F(TransparencyEditNatives, ADialogCreatedByIdIsNoModeOneDialog) {
  CBxDialog palette;
  core::RegisterDialog(kOpenDialog, &palette, FALSE);
  uint32_t id = 0;
  EXPECT_EQ(core::FindModeOneDialog(id), 0);
  // The same object under a second id, now marked as run by its caller. Only this entry is found,
  // so the mark on the entry decides and not the dialog itself.
  core::RegisterDialog(kOpenDialog + 1, &palette, TRUE);
  EXPECT_EQ(core::FindModeOneDialog(id), 1);
  EXPECT_EQ(id, kOpenDialog + 1);
  // TearDown closes only kOpenDialog, so this second id has to be closed here.
  core::CloseDialog(kOpenDialog + 1);
  core::CloseDialog(kOpenDialog);
}

// A record {1: n, "name": text}.
void MakeRecord(shared::OwnedScriptValue& record, int32_t n, const char16_t* text) {
  record.InitRecord();
  shared::ScriptValue number = LongValue(n);
  shared::AssignRuntimeSlot(record, 1, number);
  shared::OwnedScriptValue key;
  key.InitFromScriptString(shared::CScriptString(u"name"));
  shared::ScriptValue name = coretest::TextValue(text);
  shared::AssignRuntimeSlot(record, key, name);
}

// Gives -1 when the record has no member 1, which differs from the 11, 22 and 99 used below.
int32_t NumberIn(const shared::ScriptValue& record) {
  const shared::ScriptValue key = LongValue(1);
  const SprValue* member = SprArrayFind(&record, &key);
  return member ? SprToInteger(member) : -1;
}

TEST_F(TransparencyEditNatives, FileFindInformationKeepsACopyOfTheLastRecordOnly) {
  EXPECT_EQ(core::FileFindInformation().tag, kSprEmptyTag);
  shared::OwnedScriptValue first, second;
  MakeRecord(first, 11, u"a.drv");
  MakeRecord(second, 22, u"b.drv");
  // A record, then a number: empty, and the answer is the number's type
  // (long 5, short 4, text 14) less the record's 19.
  shared::OwnedScriptValue answer;
  EXPECT_EQ(Run(u"DRAV_SETCFINDINFORMATION", {ScriptArg::InitRecord(&first)}, &answer), 0);
  EXPECT_EQ(answer.ToLong(), 0);
  EXPECT_EQ(core::FileFindInformation().tag, kSprOwnedRecordTag);
  EXPECT_EQ(NumberIn(core::FileFindInformation()), 11);
  EXPECT_EQ(Run(u"DRAV_SETCFINDINFORMATION", {ScriptArg::InitLong(5)}, &answer), 0);
  EXPECT_EQ(answer.ToLong(), 5 - 19);
  EXPECT_EQ(core::FileFindInformation().tag, kSprEmptyTag);
  // Again the value 5, but the answer changes from -14 to -15: it depends on the argument's type,
  // not on its value.
  EXPECT_EQ(Run(u"DRAV_SETCFINDINFORMATION", {ScriptArg::InitShort(5)}, &answer), 0);
  EXPECT_EQ(answer.ToLong(), 4 - 19);
  EXPECT_EQ(Run(u"DRAV_SETCFINDINFORMATION", {ScriptArg::InitWideString(u"x")}, &answer), 0);
  EXPECT_EQ(answer.ToLong(), 14 - 19);
  // A missing argument empties the store like a number does, but answers 0 instead of a difference
  // of types.
  EXPECT_EQ(Run(u"DRAV_SETCFINDINFORMATION", {ScriptArg::InitMissing()}, &answer), 0);
  EXPECT_EQ(answer.ToLong(), 0);
  EXPECT_EQ(core::FileFindInformation().tag, kSprEmptyTag);
  // Two records: a copy of the second only, the caller's record untouched.
  EXPECT_EQ(Run(u"DRAV_SETCFINDINFORMATION", {ScriptArg::InitRecord(&first)}), 0);
  EXPECT_EQ(Run(u"DRAV_SETCFINDINFORMATION", {ScriptArg::InitRecord(&second)}), 0);
  const shared::ScriptValue& info = core::FileFindInformation();
  EXPECT_EQ(info.tag, kSprOwnedRecordTag);
  // Different storage shows that the record was copied and not merely referred to.
  EXPECT_NE(info.payload.ptr, second.payload.ptr);
  EXPECT_EQ(NumberIn(info), 22);
  // Member 1 and "name" of the second record; nothing of the first was merged in.
  EXPECT_EQ(SprArrayCount(&info.payload), 2u);
  shared::ScriptValue value = LongValue(99);
  // Changes the caller's record after the call; the kept copy must still say 22.
  shared::AssignRuntimeSlot(second, 1, value);
  EXPECT_EQ(NumberIn(core::FileFindInformation()), 22);
  // No argument at all: empty.
  EXPECT_EQ(Run(u"DRAV_SETCFINDINFORMATION", {}, &answer), 0);
  EXPECT_EQ(answer.ToLong(), 0);
  EXPECT_EQ(core::FileFindInformation().tag, kSprEmptyTag);
}

}  // namespace
