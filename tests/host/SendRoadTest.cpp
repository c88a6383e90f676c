// The send road as the host's user takes it: the sample page saved as
// plan.bdd, then command 13 with a SendTo shortcut to a folder and the
// template format (suffix bdt) chosen in the send dialog: plan.bdt is
// written into the working folder as a compound file and copied into the
// target folder, and the dialog opened again shows the choice; a document
// never saved is sent under its name, and the page choice on a background
// page opens the page pane on that page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../core/commondialogs/FileBaseDialog.h"
#include "../../core/commondialogs/MessageDialogs.h"
#include "../../core/commondialogs/SendDialog.h"
#include "../../core/filefront/SaveRangePanes.h"
#include "../../core/filefront/SendDocument.h"
#include "HostCore.h"
#include "HostObject.h"
#include "HostRoad.h"
#include "RoadDialogs.h"
#include "TestSupport.h"
#include "bwfdm/FdmSample.h"
#include "bwvda/VdaCatalogScript.h"
#include "com/Storage.h"
#include "outside/MacroHostObjects.h"
#include "shared/ByNameCalls.h"
#include "shared/CommandTableEntry.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/MessageBox.h"
#include "win/Paths.h"
#include "win/Text.h"
#include "zidu/Dialog.h"

namespace {

namespace fs = std::filesystem;
using hosttest::Key;
using hosttest::PumpTyped;
using shared::ScriptArg;

constexpr int32_t kSaveAsCommand = 6;
constexpr int32_t kSendCommand = 13;
// The template format's row in the format list.
constexpr WPARAM kTemplateFormat = 1;

class SendRoad : public hosttest::RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    folder_ = fs::path(testsupport::TempRoot()) / "send-road";
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "outbox");
    const fs::path sendTo = fs::path(win::DriveCFolder()) / "WINDOWS" / "SendTo";
    fs::create_directories(sendTo);
    std::ofstream(sendTo / "Outbox.lnk")
        << "[Shortcut]\r\nPath="
        << win::WideToUtf8(win::WindowsPathFromLinux((folder_ / "outbox").string())) << "\r\n";
    state_.AtEnd([this, sendTo] {
      fs::remove_all(folder_);
      fs::remove_all(sendTo);
      fs::remove(fs::path(win::DriveCFolder()) / "WINDOWS" / "TEMP" / "plan.bdt");
    });
    // The document utility among the outside objects, registered as an
    // installed system has them, and taken out again at the end.
    ASSERT_TRUE(recorder_.Ready());
    state_.AtEnd(
        [] { hosttest::CallModuleEntry(outside::kMacroHostModule, "DllUnregisterServer"); });
    state_.AtEnd(BwVdaCatalogReset);
    ASSERT_TRUE(BwVdaCatalogLoadFolder(win::WindowsPathFromLinux(folder_.string())));
    state_.AtEnd([] { BwSetDialogResponder(nullptr); });
    // The core's reports: noted and closed.
    state_.AtEnd([] { BwSetMessageBoxResponder(nullptr); });
    BwSetMessageBoxResponder([this](HWND, std::u16string_view text, std::u16string_view, UINT) {
      asked_.push_back(win::WideToUtf8(text));
      return IDOK;
    });
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      shown_.push_back(dialog.GetTemplateId());
      HWND window = dialog.GetSafeHwnd();
      auto& bx = static_cast<CBxDialog&>(dialog);
      if (dialog.GetTemplateId() == core::messages::kMessageBoxDialog) {
        const auto& box = static_cast<core::messages::CMessageBoxDialog&>(dialog).Info();
        asked_.push_back(box.lineCount > 0 ? box.lines[0] : std::string());
        return IDCANCEL;
      }
      if (dialog.GetTemplateId() == CSendDialog::kTemplateId) {
        PumpTyped(bx);
        const int row = static_cast<int>(
            SendDlgItemMessageW(window, CSendDialog::kTargetListId, LVM_GETNEXTITEM,
                                static_cast<WPARAM>(-1), LVNI_FOCUSED));
        const LRESULT format =
            SendDlgItemMessageW(window, CSendDialog::kFormatListId, CB_GETCURSEL, 0, 0);
        seen_.push_back({row, static_cast<int>(format)});
        // The range the dialog started with, as its record kept it.
        seenRange_.push_back(static_cast<core::CSendDocumentDialog&>(dialog).ChosenRange());
        if (!send_) {
          Key(VK_ESCAPE);
          PumpTyped(bx);
          return IDCANCEL;
        }
        SendDlgItemMessageW(window, CSendDialog::kFormatListId, CB_SETCURSEL, kTemplateFormat, 0);
        Key(VK_RETURN);
        PumpTyped(bx);
        return IDOK;
      }
      if (dialog.GetTemplateId() == core::kSavePageRangePaneId) {
        // The page choice: what it shows, then Cancel.
        WCHAR caption[64] = {};
        GetWindowTextW(window, caption, 64);
        // The range the send step gave the pane.
        const auto& pane = static_cast<core::CSavePageRangeDialog&>(dialog);
        pane_ = {caption, pane.pageKind == core::kBackgroundPageKind, pane.firstPage,
                 pane.lastPage};
        return IDCANCEL;
      }
      // The save-as dialog: "plan" and Enter.
      PumpTyped(bx);
      BwAdvanceClock(100);
      PumpTyped(bx);
      SetFocus(GetDlgItem(window, CBxFileBaseDialog::kNameFieldId));
      for (char16_t c : std::u16string(u"plan")) Key(static_cast<BYTE>(VkKeyScanW(c) & 0xFF));
      PumpTyped(bx);
      Key(VK_RETURN);
      PumpTyped(bx);
      return IDOK;
    });
  }

  // Pane 312 as it opened: caption, and the page kind (background or not)
  // and first and last page it was given.
  struct PaneSeen {
    std::u16string caption;
    bool background = false;
    int32_t first = 0;
    int32_t last = 0;
    bool operator==(const PaneSeen&) const = default;
  };
  struct Seen {
    int row;
    int format;
    bool operator==(const Seen&) const = default;
  };
  outside::MacroHostRecorder recorder_;
  fs::path folder_;
  std::vector<UINT> shown_;
  std::vector<Seen> seen_;
  std::vector<std::string> asked_;
  bool send_ = true;
  std::vector<int> seenRange_;
  PaneSeen pane_;
};

TEST_F(SendRoad, TheSavedPlanIsSentAsATemplateIntoTheFolder) {
  BwFdmPutSampleOnNextView();
  host::HostCore core(u"/NOLOGO");
  ASSERT_TRUE(hosttest::StartHost(core));
  hosttest::PumpMessages();
  const std::u16string folder = win::WindowsPathFromLinux(folder_.string());
  shared::OwnedScriptValue kept;
  ASSERT_EQ(shared::RunNamedFunction(u"DRAV_GETAPLDEFAULTFILEPATH", &kept, 0, nullptr),
            shared::kCallDone);
  shared::CScriptString keptText;
  kept.ToScriptString(keptText);
  struct PutBack {
    std::u16string folder;
    ~PutBack() {
      const ScriptArg arg = ScriptArg::InitWideString(folder.c_str());
      const ScriptArg* args[] = {&arg};
      shared::OwnedScriptValue ignored;
      shared::RunNamedFunction(u"DRAV_SETAPLDEFAULTFILEPATH", &ignored, 1, args);
    }
  } putBack{std::u16string(keptText.View())};
  {
    const ScriptArg arg = ScriptArg::InitWideString(folder.c_str());
    const ScriptArg* args[] = {&arg};
    shared::OwnedScriptValue ignored;
    shared::RunNamedFunction(u"DRAV_SETAPLDEFAULTFILEPATH", &ignored, 1, args);
  }
  ASSERT_EQ(hosttest::StandardFunction(kSaveAsCommand), shared::kCommandDone);
  hosttest::PumpMessages();
  ASSERT_TRUE(fs::exists(folder_ / "plan.bdd"));

  EXPECT_EQ(hosttest::StandardFunction(kSendCommand), shared::kCommandDone);
  hosttest::PumpMessages();
  const fs::path written = fs::path(win::DriveCFolder()) / "WINDOWS" / "TEMP" / "plan.bdt";
  EXPECT_TRUE(asked_.empty()) << asked_.front();
  ASSERT_EQ(seen_.size(), 1u);
  ASSERT_TRUE(fs::exists(written));
  // Both the template written and its copy in the target folder are
  // documents an independent reader takes, with the figures' stream.
  const testsupport::ProgramResult read = hosttest::OlefileStreams(written.string());
  EXPECT_EQ(read.exitCode, 0) << read.output;
  EXPECT_NE(read.output.find("VFK "), std::string::npos) << read.output;
  ASSERT_TRUE(fs::exists(folder_ / "outbox" / "plan.bdt"));
  const testsupport::ProgramResult copy =
      hosttest::OlefileStreams((folder_ / "outbox" / "plan.bdt").string());
  EXPECT_EQ(copy.exitCode, 0) << copy.output;
  EXPECT_EQ(copy.output, read.output);

  // Opened again, the dialog shows the target and the template format.
  send_ = false;
  EXPECT_EQ(hosttest::StandardFunction(kSendCommand), shared::kCommandCancelled);
  ASSERT_EQ(seen_.size(), 2u);
  EXPECT_EQ(seen_[1], (Seen{0, static_cast<int>(kTemplateFormat)}));
  EXPECT_EQ(std::count(shown_.begin(), shown_.end(), CSendDialog::kTemplateId), 2);
}

// A document never saved goes under its name; with the page choice on a
// background page the page pane opens on that background page alone, and
// the dialog opened again keeps the page choice.
TEST_F(SendRoad, ANewDocumentGoesUnderItsNameAndABackgroundPageStartsThePageChoice) {
  host::HostCore core(u"/NOLOGO");
  const hosttest::RoadDocument road = hosttest::StartSampleRoad(core);
  ASSERT_NE(road.drawing, nullptr);
  IScriptObject* drawing = road.drawing;
  shared::OwnedScriptValue nameValue;
  ASSERT_TRUE(shared::GetPropertyByName(drawing, u"Name", &nameValue));
  shared::CScriptString nameText;
  nameValue.ToScriptString(nameText);
  const std::u16string name(nameText.View());
  ASSERT_FALSE(name.empty());
  const fs::path sent = folder_ / "outbox" / (win::WideToUtf8(name) + ".bdt");
  const fs::path written =
      fs::path(win::DriveCFolder()) / "WINDOWS" / "TEMP" / (win::WideToUtf8(name) + ".bdt");
  state_.AtEnd([written] { fs::remove(written); });

  EXPECT_EQ(hosttest::StandardFunction(kSendCommand), shared::kCommandDone);
  hosttest::PumpMessages();
  EXPECT_TRUE(asked_.empty()) << asked_.front();
  ASSERT_TRUE(fs::exists(sent)) << sent;
  const testsupport::ProgramResult read = hosttest::OlefileStreams(sent.string());
  EXPECT_EQ(read.exitCode, 0) << read.output;

  // The user turns to the third background page and sends pages.
  IScriptObject* pane = hosttest::CurrentPane(core);
  ASSERT_NE(pane, nullptr);
  const ScriptArg background = ScriptArg::InitLong(-5);
  const ScriptArg* args[] = {&background};
  ASSERT_TRUE(shared::PutPropertyByName(pane, u"ViewPage", 1, args));
  pane->Release();
  // The page choice, as the last send left it in the dialog's record.
  hosttest::StoreRecordField(core::kSendRecordId, u"3", REG_DWORD,
                             {core::CSendDocumentDialog::kPages, 0, 0, 0});
  // Cancel in the pane sends nothing.
  const auto sentBefore = fs::last_write_time(sent);
  EXPECT_EQ(hosttest::StandardFunction(kSendCommand), shared::kCommandDone);
  EXPECT_EQ(pane_, (PaneSeen{u"ﾍﾟｰｼﾞ指定", true, 3, 3}));
  EXPECT_EQ(fs::last_write_time(sent), sentBefore);

  // Opened again, the dialog still starts on the page choice: the send's
  // OK kept it.
  send_ = false;
  EXPECT_EQ(hosttest::StandardFunction(kSendCommand), shared::kCommandCancelled);
  EXPECT_EQ(seenRange_, (std::vector<int>{core::CSendDocumentDialog::kWholeDrawing,
                                          core::CSendDocumentDialog::kPages,
                                          core::CSendDocumentDialog::kPages}));
  hosttest::EndRoadDocument(core, drawing);
}

}  // namespace
