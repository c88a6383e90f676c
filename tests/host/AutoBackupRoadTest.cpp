// The automatic backup's road through the host on the test clock: with
// the backup options {1, 1, 0, 1, 5} stored, plan.bdd is saved and opened
// and then edited 58 seconds into the minute (the edit held apart from the
// backup as a modal operation is); the user's click into the drawing
// brought activation to the application, which the host passes on to the
// core. At the minute the interval tick hands over to the idle tick, which
// finds the user idle for 2 seconds and waits the 3 left; then the
// component writes the backup into the backup folder and the document
// counts as backed up, while plan.bdd stays byte for byte and olefile
// reads the backup. A backup whose write fails leaves the previous one. At
// the next start the message module's restore question is asked in the
// message box; the answer yes opens the backup as an untitled copy, its
// window captioned as a restored backup, and deletes the backup file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../core/commondialogs/MessageDialogs.h"
#include "FileSizeLimit.h"
#include "HostCore.h"
#include "HostObject.h"
#include "HostRoad.h"
#include "TestSupport.h"
#include "bwfdm/FdmSample.h"
#include "bwvda/VdaBackup.h"
#include "outside/MacroHostObjects.h"
#include "shared/ByNameCalls.h"
#include "shared/ByteOrder.h"
#include "win/MessageBox.h"
#include "win/Paths.h"
#include "win/Text.h"
#include "zidu/Dialog.h"

namespace autobackuproad {

namespace fs = std::filesystem;
using shared::ScriptArg;

constexpr int kAnswerYes = 5;
constexpr char16_t kRestoredCaptionEnd[] = u"（自動ﾊﾞｯｸｱｯﾌﾟされたﾌｧｲﾙ）";

std::vector<uint8_t> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void RunRequest(const char16_t* name) {
  shared::OwnedScriptValue ignored;
  EXPECT_EQ(shared::RunNamedFunction(name, &ignored, 0, nullptr), shared::kCallDone);
}

int32_t CallLong(IScriptObject* object, const char16_t* member,
                 std::initializer_list<ScriptArg> values = {}) {
  std::vector<ScriptArg> args(values);
  std::vector<const ScriptArg*> list;
  for (const ScriptArg& arg : args) list.push_back(&arg);
  shared::OwnedScriptValue result;
  const int code = shared::TryCallMethodByName(object, member, &result,
                                               static_cast<uint32_t>(list.size()), list.data());
  return code == shared::kCallDone ? result.ToLong() : code;
}

bool BooleanOf(IScriptObject* object, const char16_t* member) {
  shared::OwnedScriptValue value;
  EXPECT_TRUE(shared::GetPropertyByName(object, member, &value));
  return value.ToBoolean();
}

std::u16string TextOf(IScriptObject* object, const char16_t* member) {
  shared::OwnedScriptValue value;
  if (!shared::GetPropertyByName(object, member, &value)) return u"(none)";
  shared::CScriptString text;
  value.ToScriptString(text);
  return std::u16string(text.View());
}

class AutoBackupRoad : public hosttest::RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    ASSERT_TRUE(recorder_.Ready());
    BwUseManualClock(true);
    state_.AtEnd([] { BwUseManualClock(false); });
    plan_ = fs::path(testsupport::TempRoot()) / "backup-road" / "plan.bdd";
    fs::remove_all(plan_.parent_path());
    fs::create_directories(plan_.parent_path());
    backups_ = *win::LinuxPathFromWindows(VdaBackupFolder(kVdaBackupProduct));
    fs::remove_all(backups_);
    state_.AtEnd([this] {
      fs::remove_all(plan_.parent_path());
      fs::remove_all(backups_);
    });
    // The user reads each question and answers it with answer_: yes
    // presses the box's first button, anything else closes it.
    BwSetMessageBoxResponder([this](HWND, std::u16string_view text, std::u16string_view, UINT) {
      asked_.emplace_back(text);
      return answer_;
    });
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      if (dialog.GetTemplateId() != core::messages::kMessageBoxDialog) return IDCANCEL;
      // The box's first line, which tells the question asked.
      const auto& box = static_cast<core::messages::CMessageBoxDialog&>(dialog).Info();
      asked_.push_back(win::AnsiToWideLenient(box.lineCount > 0 ? box.lines[0] : std::string()));
      if (answer_ == kAnswerYes) {
        SendMessageW(dialog.GetSafeHwnd(), WM_COMMAND, core::messages::kFirstButtonControl, 0);
      }
      return IDOK;
    });
    state_.AtEnd([] {
      BwSetMessageBoxResponder(nullptr);
      BwSetDialogResponder(nullptr);
    });
    // The backup options: backup on save, automatic backup, no question,
    // every minute, after 5 idle seconds.
    const int32_t options[] = {1, 1, 0, 1, 5};
    for (int i = 0; i < 5; ++i) {
      std::vector<uint8_t> bytes(4);
      shared::PutI32LE(bytes.data(), options[i]);
      const std::u16string field(1, static_cast<char16_t>(u'1' + i));
      hosttest::StoreRecordField(5002, field.c_str(), REG_DWORD, bytes);
    }
  }

  // The backup files in the backup folder (the data library's records
  // left out).
  std::vector<fs::path> Backups() const {
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(backups_, error)) {
      if (entry.path().filename().string()[0] != '.') found.push_back(entry.path());
    }
    return found;
  }

  // The enabled run-time timers as "name interval".
  static std::vector<std::u16string> RunningTimers(host::HostCore& core) {
    IScriptObject* timers = core.Root().Property(u"Timers").payload.object;
    std::vector<std::u16string> running;
    shared::OwnedScriptValue count;
    EXPECT_TRUE(shared::GetPropertyByName(timers, u"Count", &count));
    for (int32_t i = 1; i <= count.ToLong(); ++i) {
      const ScriptArg index = ScriptArg::InitLong(i);
      const ScriptArg* args[] = {&index};
      shared::OwnedScriptValue timer;
      if (!shared::CallMethodByName(timers, u"Item", &timer, 1, args)) continue;
      IScriptObject* object = timer.GetObject();
      if (BooleanOf(object, u"Enable")) {
        shared::OwnedScriptValue interval;
        shared::GetPropertyByName(object, u"Interval", &interval);
        const std::string ms = std::to_string(interval.ToLong());
        running.push_back(TextOf(object, u"Name") + u" " + std::u16string(ms.begin(), ms.end()));
      }
      object->Release();
    }
    return running;
  }

  outside::MacroHostRecorder recorder_;
  fs::path plan_;
  fs::path backups_;
  std::vector<std::u16string> asked_;
  int answer_ = IDCANCEL;
};

TEST_F(AutoBackupRoad, AnEditedPlanIsBackedUpWhenTheUserPausesAndOfferedAtTheNextStart) {
  const std::u16string plan = win::WindowsPathFromLinux(plan_.string());
  fs::path backup;
  {
    host::HostCore core(u"/NOLOGO");
    BwFdmPutSampleOnNextView();
    ASSERT_TRUE(hosttest::StartHost(core));
    hosttest::PumpMessages();
    IScriptObject* drawing = hosttest::Drawing(core.DocumentControl(0));
    ASSERT_NE(drawing, nullptr);
    // The document hands its file members to the core, which saves and
    // opens plan.bdd through the front end.
    const ScriptArg on = ScriptArg::InitBool(true);
    const ScriptArg* onArgs[] = {&on};
    ASSERT_TRUE(shared::PutPropertyByName(drawing, u"xbwDravik", 1, onArgs));
    ASSERT_EQ(CallLong(drawing, u"SaveAs", {ScriptArg::InitWideString(plan.c_str())}), 0);
    ASSERT_EQ(CallLong(drawing, u"Load", {ScriptArg::InitWideString(plan.c_str())}), 0);
    // The user clicks into the drawing, which the commands then work on.
    core.Root().SetObject(u"Document", drawing);
    SetFocus(GetWindow(hosttest::ControlWindow(core.DocumentControl(0)), GW_CHILD));
    hosttest::PumpMessages();
    const std::vector<uint8_t> saved = FileBytes(plan_);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(RunningTimers(core), std::vector<std::u16string>{u"INT_AutoBackUp 60000"});

    BwAdvanceClock(58000);
    RunRequest(u"DRAV_STARTPROHIBITAUTOBACKUP");
    ASSERT_GT(hosttest::SelectAllFigures(drawing), 0);
    EXPECT_EQ(hosttest::StandardFunction(19), 1);
    RunRequest(u"DRAV_ENDPROHIBITAUTOBACKUP");
    EXPECT_FALSE(BooleanOf(drawing, u"xbwBackedUp"));

    BwAdvanceClock(2000);
    EXPECT_EQ(RunningTimers(core), std::vector<std::u16string>{u"IDL_AutoBackUp 3000"});
    EXPECT_TRUE(Backups().empty());

    BwAdvanceClock(3000);
    ASSERT_EQ(Backups().size(), 1u);
    backup = Backups()[0];
    EXPECT_TRUE(BooleanOf(drawing, u"xbwBackedUp"));
    EXPECT_EQ(RunningTimers(core), std::vector<std::u16string>{u"INT_AutoBackUp 60000"});
    EXPECT_EQ(FileBytes(plan_), saved);
    const testsupport::ProgramResult read = hosttest::OlefileStreams(backup.string());
    EXPECT_EQ(read.exitCode, 0) << read.output;
    // A document's streams (its figures were all deleted: no figure
    // stream).
    EXPECT_NE(read.output.find("PageCount "), std::string::npos) << read.output;
    EXPECT_NE(read.output.find("DocumentInfo/Page "), std::string::npos) << read.output;

    // After the next edit (the delete undone) the component's own backup
    // fails in its write (the file-size limit refuses the writes): the
    // previous backup stays, with no temporary file beside it, and the
    // document still needs a backup.
    EXPECT_EQ(hosttest::StandardFunction(15), 1);
    const std::vector<uint8_t> previous = FileBytes(backup);
    const ScriptArg off = ScriptArg::InitBool(false);
    const ScriptArg* offArgs[] = {&off};
    ASSERT_TRUE(shared::PutPropertyByName(drawing, u"xbwDravik", 1, offArgs));
    {
      const testsupport::FileSizeLimit full(512);
      EXPECT_NE(CallLong(drawing, u"SaveBackUp"), 0) << "the write failed";
    }
    EXPECT_FALSE(BooleanOf(drawing, u"xbwBackedUp"));
    EXPECT_EQ(FileBytes(backup), previous);
    EXPECT_EQ(Backups(), std::vector<fs::path>{backup});
    EXPECT_TRUE(asked_.empty());
    hosttest::EndRoadDocument(core, drawing);
  }
  // Nothing of the run deleted the backup, as after a crash: the next
  // start asks once, in the message box, whether to restore it; yes opens
  // it as an untitled copy whose window says it is a restored backup, and
  // the backup file goes.
  ASSERT_EQ(Backups(), std::vector<fs::path>{backup});
  asked_.clear();
  answer_ = kAnswerYes;
  {
    host::HostCore core(u"/NOLOGO");
    ASSERT_TRUE(hosttest::StartHost(core));
    // Message 0x02030A69, the restore question.
    EXPECT_EQ(asked_,
              std::vector<std::u16string>{u"自動バックアップされたファイルが残っています。"});
    IScriptObject* window = core.Root().Property(u"Window").payload.object;
    const std::u16string caption = TextOf(window, u"Caption");
    EXPECT_TRUE(caption.ends_with(kRestoredCaptionEnd)) << win::WideToUtf8(caption);
    ASSERT_GT(core.DocumentWindowCount(), 0u);
    IScriptObject* restored =
        hosttest::Drawing(core.DocumentControl(core.DocumentWindowCount() - 1));
    ASSERT_NE(restored, nullptr);
    EXPECT_TRUE(BooleanOf(restored, u"IsNew")) << "an untitled copy";
    EXPECT_NE(TextOf(restored, u"FullName"), plan);
    restored->Release();
    EXPECT_TRUE(Backups().empty());
  }
}

// The run time's DeleteFile, through which the core deletes a restored or
// declined backup: the file goes; a file that is not there raises the run
// time's error.
TEST_F(AutoBackupRoad, TheRootDeletesAFileForTheCore) {
  host::HostCore core(u"/NOLOGO");
  ASSERT_TRUE(hosttest::StartHost(core));
  std::ofstream(plan_) << "plan";
  const std::u16string plan = win::WindowsPathFromLinux(plan_.string());
  IScriptObject* root = &core.Root();
  EXPECT_EQ(CallLong(root, u"DeleteFile", {ScriptArg::InitWideString(plan.c_str())}), 0);
  EXPECT_FALSE(fs::exists(plan_));
  EXPECT_NE(CallLong(root, u"DeleteFile", {ScriptArg::InitWideString(plan.c_str())}), 0);
}

}  // namespace autobackuproad
