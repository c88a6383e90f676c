// Automatic backup: the two timers of the run time on the test clock, the
// idle figures of the document access object, the backups of the changed
// documents, and the recovery of the backups a run left in the backup
// folder through the backup directory service's stand-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../../core/app/ApplicationSettings.h"
#include "../../../core/filefront/AutoBackup.h"
#include "../../../core/proxies/DocumentAccess.h"
#include "../../../core/proxies/ScriptObjectProxy.h"
#include "../commondialogs/DialogKeys.h"
#include "../commondialogs/ModalDialogSteps.h"
#include "OpenPathTestSupport.h"
#include "bwvda/VdaBackup.h"

namespace autobackuptest {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::LongValue;
using coretest::TextOf;
using coretest::TextValue;
using openpathtest::Shown;
using shared::ScriptArg;
namespace fs = std::filesystem;

// The two questions: whether to back up now, and whether to restore the
// backups left by an earlier run.
static_assert(core::kConfirmAutoBackupMessage == 0x02030A6A);
static_assert(core::kRestoreBackupsMessage == 0x02030A69);
constexpr uint32_t kBackupMessages[] = {core::kConfirmAutoBackupMessage,
                                        core::kRestoreBackupsMessage};
constexpr uint32_t kDamagedBackup = 0x02020C01;

// The component's idle figures as the document access object answers
// codes 4 (free for a backup) and 5 (idle seconds); every other code as
// the start-up's recording object does.
class IdleAccess : public coretest::CopyingDocumentAccess {
 public:
  HRESULT GetByCode(LONG code, void* out) override {
    if (code != 4 && code != 5) return CopyingDocumentAccess::GetByCode(code, out);
    if (fails) return E_FAIL;
    *static_cast<LONG*>(out) = code == 4 ? notBusy : idleSeconds;
    return S_OK;
  }
  LONG notBusy = 1;
  LONG idleSeconds = 0;
  bool fails = false;
};

class AutoBackupTest : public openpathtest::OpenPathTest {
 protected:
  void SetUp() override {
    OpenPathTest::SetUp();
    state_.AtEnd([this] {
      core::DocumentAccessReference() = &access;
      Run(u"DRAV_ONDEACTIVATEAPP", {});
      fs::remove_all(backupFolder_);
    });
    core::DocumentAccessReference() = &idle;
    status->On(u"InformActivate", [](const auto&, SprValue*) {});
    ASSERT_EQ(Run(u"DRAV_ONACTIVATEAPP", {}), 0);
    std::vector<core::MessageRecord> records;
    for (uint32_t code : kBackupMessages)
      records.push_back(
          {code, 1, u"Question", Shown(code), static_cast<int32_t>(code & 0xFFFF), 1, u"", 0});
    records.push_back({kDamagedBackup, 4, u"Error", Shown(kDamagedBackup),
                       static_cast<int32_t>(kDamagedBackup & 0xFFFF), 1, u"", 0});
    core::InstallMessageRecords(records);
    root.Property(u"RunEmbedded", BooleanValue(false));
    root.Property(u"RunAutomation", LongValue(0));
    // The run time's DeleteFile deletes the file.
    root.On(u"DeleteFile", [this](const auto& args, SprValue*) {
      const std::u16string path = TextOf(*args.at(0));
      deleted.push_back(path);
      fs::remove(*win::LinuxPathFromWindows(path));
    });
    documents->On(u"Item", [this](const auto& args, SprValue* result) {
      const int32_t index = static_cast<int32_t>(SprToInteger(args.at(0)));
      if (index >= 1 && index <= static_cast<int32_t>(open.size())) {
        frametest::AnswerObject(result, open[static_cast<size_t>(index - 1)]);
      }
    });
    window = &Global(u"Window");
    window->Property(u"Caption", TextValue(u"図面1"));
    MakeStatusBar({u"Guidance", u"Guidance2"});
    backupFolder_ = *win::LinuxPathFromWindows(VdaBackupFolder(kVdaBackupProduct));
  }

  // A document of the documents collection; its backup answers result
  // and records the guidance shown meanwhile.
  FakeScriptObject& OpenDocument(bool backedUp, bool embedded = false, int32_t result = 0) {
    FakeScriptObject& made = Object();
    made.Property(u"xbwBackedUp", BooleanValue(backedUp));
    made.Property(u"xbwRunEmbedded", BooleanValue(embedded));
    made.On(u"SaveBackUp", [this, &made, result](const auto&, SprValue* value) {
      guidance.push_back(Caption(u"Guidance2"));
      made.Property(u"xbwBackedUp", BooleanValue(result == 0));
      frametest::AnswerLong(value, result);
    });
    open.push_back(&made);
    documents->Property(u"Count", LongValue(static_cast<int32_t>(open.size())));
    return made;
  }
  size_t Backups(FakeScriptObject& made) const { return made.CallsOf(u"SaveBackUp").size(); }

  // The running timers as "name interval", in the collection's order.
  std::vector<std::u16string> Timers() {
    std::vector<std::u16string> running;
    for (const std::u16string& name : RunTimeTimerNames()) {
      core::CScriptObjectProxy timer(RunTimeTimer(name.c_str()));
      if (!core::TryReadBoolean(timer.Object(), u"Enable").value_or(false)) continue;
      const std::string interval =
          std::to_string(core::TryReadLong(timer.Object(), u"Interval").value_or(-1));
      running.push_back(name + u" " + std::u16string(interval.begin(), interval.end()));
    }
    return running;
  }

  // A backup file left in the backup folder, written a little later than
  // the one before, so the service lists them in this order.
  std::u16string LeftBackup(const char* name) {
    fs::create_directories(backupFolder_);
    const fs::path path = backupFolder_ / name;
    std::ofstream(path) << "backup";
    fs::last_write_time(path, fs::file_time_type::clock::now() + std::chrono::seconds(++written_));
    return win::WindowsPathFromLinux(path.string());
  }
  bool InFolder(const std::u16string& path) const {
    return fs::exists(*win::LinuxPathFromWindows(path));
  }
  std::vector<std::u16string> CopiesLoaded() const {
    std::vector<std::u16string> paths;
    for (const coretest::FakeCall* call : document->CallsOf(u"LoadCopy")) {
      paths.push_back(TextOf(call->args.at(0)));
    }
    return paths;
  }
  // The copy's load fails with code for the backups whose path holds
  // marker.
  void FailCopiesOf(const char16_t* marker, uint32_t code) {
    document->On(u"LoadCopy", [marker, code](const auto& args, SprValue*) {
      if (TextOf(*args.at(0)).find(marker) == std::u16string::npos) return;
      SprSetErrorInfo(0, u"", static_cast<HRESULT>(code), 0, 0, nullptr, 0, 0);
      SprThrowPendingError();
    });
  }

  IdleAccess idle;
  FakeScriptObject* window = nullptr;
  std::vector<FakeScriptObject*> open;
  std::vector<std::u16string> guidance;
  std::vector<std::u16string> deleted;
  fs::path backupFolder_;
  int written_ = 0;
};

// The timers each set of options starts, from record 5002's fields in
// order: backup on save, automatic backup, confirm, interval minutes, idle
// seconds.
TEST_F(AutoBackupTest, TheTimersFollowTheOptionsAndTheWayTheApplicationRuns) {
  struct Case {
    const char* what;
    core::AutoBackupSettings settings;
    bool embedded;
    int32_t automation;
    std::vector<std::u16string> running;
  };
  const Case cases[] = {
      {"three minutes", {1, 1, 0, 3, 5}, false, 0, {u"INT_AutoBackUp 180000"}},
      {"no interval", {1, 1, 0, 0, 5}, false, 0, {u"INT_AutoBackUp 0"}},
      // Stored values out of range give no overflowing or negative interval.
      {"40000 minutes", {1, 1, 0, 40000, 5}, false, 0, {u"INT_AutoBackUp 2147483647"}},
      {"a negative interval", {1, 1, 0, -2, 5}, false, 0, {u"INT_AutoBackUp 0"}},
      {"automatic backup off", {1, 0, 0, 3, 5}, false, 0, {}},
      {"embedded", {1, 1, 0, 3, 5}, true, 0, {}},
      {"for automation", {1, 1, 0, 3, 5}, false, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An idle timer left running from before is stopped too.
    core::SetAutoBackupSettings({1, 1, 0, 3, 5});
    root.Property(u"RunEmbedded", BooleanValue(false));
    root.Property(u"RunAutomation", LongValue(0));
    core::StartIdleTimer(0);
    core::SetAutoBackupSettings(c.settings);
    root.Property(u"RunEmbedded", BooleanValue(c.embedded));
    root.Property(u"RunAutomation", LongValue(c.automation));
    core::RestartAutoBackup();
    EXPECT_EQ(Timers(), c.running);
    EXPECT_EQ(RunTimeTimerCount(u"IDL_AutoBackUp"), 0);
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(AutoBackupTest, TheIdleTimerWaitsForWhatIsLeftOfTheIdleSeconds) {
  core::SetAutoBackupSettings({1, 1, 0, 3, 5});
  const std::pair<int32_t, const char16_t*> cases[] = {
      {0, u"IDL_AutoBackUp 5000"},
      {2, u"IDL_AutoBackUp 3000"},
      {5, u"IDL_AutoBackUp 0"},
      {9, u"IDL_AutoBackUp 1000"},
  };
  for (const auto& [elapsed, running] : cases) {
    SCOPED_TRACE(elapsed);
    core::StartIdleTimer(elapsed);
    EXPECT_EQ(Timers(), std::vector<std::u16string>{running});
    EXPECT_EQ(RunTimeTimerCount(u"IDL_AutoBackUp"), 1) << "the timer is taken again, not added";
  }
}

// After a minute the interval tick finds a changed document, stops its
// timer and hands over to the idle tick; two seconds of idleness restart
// the idle timer with the three left; then the backup runs once with its
// guidance and the interval timer runs again.
TEST_F(AutoBackupTest, AChangedDocumentIsBackedUpOnceTheUserIsIdle) {
  core::SetAutoBackupSettings({1, 1, 0, 1, 5});
  FakeScriptObject& saved = OpenDocument(true);
  FakeScriptObject& changed = OpenDocument(false);
  FakeScriptObject& embedded = OpenDocument(false, true);
  core::RestartAutoBackup();
  idle.idleSeconds = 2;
  BwAdvanceClock(59999);
  EXPECT_EQ(Timers(), std::vector<std::u16string>{u"INT_AutoBackUp 60000"});
  BwAdvanceClock(1);
  EXPECT_EQ(Timers(), std::vector<std::u16string>{u"IDL_AutoBackUp 3000"});
  EXPECT_EQ(RunTimeTimerCount(u"INT_AutoBackUp"), 0);
  EXPECT_EQ(Backups(changed), 0u);

  idle.idleSeconds = 5;
  BwAdvanceClock(3000);
  EXPECT_EQ(Backups(changed), 1u);
  EXPECT_EQ(Backups(saved), 0u);
  EXPECT_EQ(Backups(embedded), 0u);
  EXPECT_EQ(guidance, std::vector<std::u16string>{core::kAutoBackupGuidance});
  EXPECT_EQ(Timers(), std::vector<std::u16string>{u"INT_AutoBackUp 60000"});
  EXPECT_EQ(RunTimeTimerCount(u"IDL_AutoBackUp"), 0);

  // Now every document is backed up: the next tick changes nothing.
  BwAdvanceClock(60000);
  EXPECT_EQ(Backups(changed), 1u);
  EXPECT_EQ(Timers(), std::vector<std::u16string>{u"INT_AutoBackUp 60000"});
  EXPECT_TRUE(boxes.empty());
}

// What the idle tick does when the user is not idle enough, holds the
// mouse captured (a drag in progress), or the component or the
// application is not free for a backup.
TEST_F(AutoBackupTest, TheIdleTickWaitsWhileTheApplicationIsNotFree) {
  core::SetAutoBackupSettings({1, 1, 0, 3, 5});
  FakeScriptObject& changed = OpenDocument(false);
  const HWND main = ShowApplicationWindow(100, 100);
  state_.AtEnd([main] {
    ReleaseCapture();
    DestroyWindow(main);
  });
  struct Case {
    const char* what;
    LONG notBusy;
    LONG idleSeconds;
    bool active;
    bool fails;
    bool captured;
    std::vector<std::u16string> running;
  };
  const Case cases[] = {
      {"busy", 0, 60, true, false, false, {u"IDL_AutoBackUp 5000"}},
      {"another application active", 1, 60, false, false, false, {u"IDL_AutoBackUp 5000"}},
      {"the mouse captured", 1, 60, true, false, true, {u"IDL_AutoBackUp 5000"}},
      {"four seconds idle", 1, 4, true, false, false, {u"IDL_AutoBackUp 1000"}},
      {"no idle figures", 1, 60, true, true, false, {u"INT_AutoBackUp 180000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    idle.notBusy = c.notBusy;
    idle.idleSeconds = c.idleSeconds;
    idle.fails = c.fails;
    if (c.captured) {
      SetCapture(main);
    } else {
      ReleaseCapture();
    }
    ASSERT_EQ(Run(c.active ? u"DRAV_ONACTIVATEAPP" : u"DRAV_ONDEACTIVATEAPP", {}), 0);
    core::RestartAutoBackup();
    core::OnIntervalTick();
    EXPECT_EQ(Timers(), c.running);
    EXPECT_EQ(Backups(changed), 0u);
  }
  // Free, idle and without the capture, the waiting document is backed up.
  idle.fails = false;
  ReleaseCapture();
  core::OnIdleTick();
  EXPECT_EQ(Backups(changed), 1u);
}

TEST_F(AutoBackupTest, TheConfirmationIsAskedOnceAndANoBacksUpNothing) {
  core::SetAutoBackupSettings({1, 1, 1, 3, 5});
  FakeScriptObject& first = OpenDocument(false);
  FakeScriptObject& second = OpenDocument(false);
  idle.idleSeconds = 30;
  answer = 6;
  core::OnIdleTick();
  EXPECT_EQ(Texts(), std::vector<std::u16string>{Shown(core::kConfirmAutoBackupMessage)});
  EXPECT_EQ(Backups(first) + Backups(second), 0u);
  EXPECT_EQ(Timers(), std::vector<std::u16string>{u"INT_AutoBackUp 180000"});

  boxes.clear();
  answer = 5;
  core::OnIdleTick();
  EXPECT_EQ(Texts(), std::vector<std::u16string>{Shown(core::kConfirmAutoBackupMessage)});
  EXPECT_EQ(Backups(first), 1u);
  EXPECT_EQ(Backups(second), 1u);
}

// A backup answering a failure stops the round; one that raises an error
// (a document bound to no file) only passes its own turn.
TEST_F(AutoBackupTest, AFailedBackupStopsTheRoundAndARaisedOnePassesItsTurn) {
  core::SetAutoBackupSettings({1, 1, 0, 3, 5});
  FakeScriptObject& untitled = OpenDocument(false);
  untitled.On(u"SaveBackUp", [](const auto&, SprValue*) {
    SprSetErrorInfo(0, u"", static_cast<HRESULT>(0x02020CE8), 0, 0, nullptr, 0, 0);
    SprThrowPendingError();
  });
  FakeScriptObject& failing = OpenDocument(false, false, 1);
  FakeScriptObject& after = OpenDocument(false);
  idle.idleSeconds = 30;
  core::OnIdleTick();
  EXPECT_EQ(untitled.CallsOf(u"SaveBackUp").size(), 1u);
  EXPECT_EQ(Backups(failing), 1u);
  EXPECT_EQ(Backups(after), 0u);
  EXPECT_EQ(Timers(), std::vector<std::u16string>{u"INT_AutoBackUp 180000"});
}

TEST_F(AutoBackupTest, WithoutBackupsNothingIsAsked) {
  EXPECT_EQ(core::RecoverBackups(), 0);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(CopiesLoaded().empty());
}

// Yes restores each backup as an untitled copy, marks its window and
// deletes it; a backup whose load fails is reported and stays, to be
// offered again at the next start.
TEST_F(AutoBackupTest, AnsweringYesRestoresEachBackupAsACopyAndKeepsADamagedOne) {
  const std::u16string plan = LeftBackup("plan~00000001.bdd");
  const std::u16string damaged = LeftBackup("damaged~00000002.bdd");
  FailCopiesOf(u"damaged", kDamagedBackup);
  answer = 5;
  EXPECT_EQ(core::RecoverBackups(), 2);
  EXPECT_EQ(Texts(), (std::vector<std::u16string>{Shown(core::kRestoreBackupsMessage),
                                                  Shown(kDamagedBackup)}));
  ASSERT_EQ(document->CallsOf(u"LoadCopy").size(), 2u);
  const coretest::FakeCall& copy = *document->CallsOf(u"LoadCopy")[0];
  EXPECT_EQ(TextOf(copy.args.at(0)), plan);
  EXPECT_EQ(TextOf(copy.args.at(1)), u"");
  EXPECT_EQ(TextOf(copy.args.at(2)), u"ABCDEFGHIJKLMN");
  EXPECT_TRUE(document->CallsOf(u"Load").empty());
  EXPECT_EQ(TextOf(window->Get(u"Caption")), u"図面1（自動ﾊﾞｯｸｱｯﾌﾟされたﾌｧｲﾙ）");
  EXPECT_FALSE(InFolder(plan));
  EXPECT_TRUE(InFolder(damaged));
  EXPECT_EQ(deleted, std::vector<std::u16string>{plan});
  EXPECT_TRUE(openpathtest::HistoryPaths().empty()) << "a restored backup joins no history";

  // The next start offers the damaged backup again.
  boxes.clear();
  document->On(u"LoadCopy", [](const auto&, SprValue*) {});
  EXPECT_EQ(core::RecoverBackups(), 1);
  EXPECT_EQ(CopiesLoaded().back(), damaged);
  EXPECT_FALSE(InFolder(damaged));
}

// A cancel inside the component and a cancelled password prompt open
// nothing: the backup stays, the window is not marked and nothing is
// reported.
TEST_F(AutoBackupTest, ABackupThatWasNotOpenedStaysInTheFolder) {
  const std::u16string cancelled = LeftBackup("cancelled~00000001.bdd");
  fs::create_directories(backupFolder_);
  const std::u16string locked =
      win::WindowsPathFromLinux((backupFolder_ / "locked~00000002.bdd").string());
  ProtectedDocument("unused.bdd", u"pw");
  testsupport::WriteProtectedDocument(locked, u"pw");
  fs::last_write_time(*win::LinuxPathFromWindows(locked),
                      fs::file_time_type::clock::now() + std::chrono::seconds(10));
  FailCopiesOf(u"cancelled", core::kLoadCancelledInComponent);
  ASSERT_TRUE(testsupport::StartDialogSteps({[](HWND) { dialogkeys::Key(VK_ESCAPE); }}));
  answer = 5;
  EXPECT_EQ(core::RecoverBackups(), 2);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{Shown(core::kRestoreBackupsMessage)});
  EXPECT_EQ(CopiesLoaded(), std::vector<std::u16string>{cancelled});
  EXPECT_TRUE(InFolder(cancelled));
  EXPECT_TRUE(InFolder(locked));
  EXPECT_TRUE(deleted.empty());
  EXPECT_EQ(TextOf(window->Get(u"Caption")), u"図面1");

  // At the next start the password is asked again; given, the locked
  // backup loads and goes.
  boxes.clear();
  ASSERT_TRUE(testsupport::StartDialogSteps(
      {[](HWND) { dialogkeys::Type("pw"); }, [](HWND) { dialogkeys::Key(VK_RETURN); }}));
  EXPECT_EQ(core::RecoverBackups(), 2);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{Shown(core::kRestoreBackupsMessage)});
  EXPECT_EQ(testsupport::NextDialogStep(), 2u) << "the password was asked";
  EXPECT_EQ(CopiesLoaded(), (std::vector<std::u16string>{cancelled, cancelled, locked}));
  EXPECT_EQ(TextOf(document->CallsOf(u"LoadCopy").back()->args.at(1)), u"pw");
  EXPECT_FALSE(InFolder(locked));
  EXPECT_EQ(deleted, std::vector<std::u16string>{locked});

  EXPECT_EQ(core::RecoverBackup(nullptr, nullptr), core::kNoBackupItem);
}

// No deletes every backup; a closed box (-1) or any answer but yes and no
// keeps them all for the next start.
TEST_F(AutoBackupTest, OnlyAnExplicitNoDeletesTheBackups) {
  const std::u16string first = LeftBackup("first~00000001.bdd");
  const std::u16string second = LeftBackup("second~00000002.bdd");
  for (int kept : {-1, 2}) {
    SCOPED_TRACE(kept);
    answer = kept;
    EXPECT_EQ(core::RecoverBackups(), 0);
    EXPECT_TRUE(InFolder(first));
    EXPECT_TRUE(InFolder(second));
  }
  answer = 6;
  EXPECT_EQ(core::RecoverBackups(), 0);
  EXPECT_FALSE(InFolder(first));
  EXPECT_FALSE(InFolder(second));
  EXPECT_EQ(deleted, (std::vector<std::u16string>{first, second}));
  EXPECT_TRUE(CopiesLoaded().empty());
  EXPECT_EQ(boxes.size(), 3u) << "asked once per start";
}

TEST_F(AutoBackupTest, AnOutsideToolsDocumentLeavesTheBackupsAlone) {
  const std::u16string kept = LeftBackup("plan~00000001.bdd");
  document->Property(u"xbwBAM", BooleanValue(true));
  answer = 6;
  EXPECT_EQ(core::RecoverBackups(), 0);
  document->Property(u"xbwBAM", BooleanValue(false));
  document->Property(u"xbwRunEmbedded", BooleanValue(true));
  EXPECT_EQ(core::RecoverBackups(), 0);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(InFolder(kept));
}

}  // namespace autobackuptest
