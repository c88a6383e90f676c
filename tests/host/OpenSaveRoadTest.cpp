// The open-and-save road as the host's user takes it: on the sample page
// command 6, run by the macro request DRAV_STDFUNCTION, opens the save-as
// dialog, where the keys of "plan" and Enter save plan.bdd in the default
// folder as a compound file, under whose name the document then runs;
// command 4 asks nothing of the saved document; command 3 with "plan.bdd"
// typed into the open dialog reopens it, and it draws as before.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../../core/commondialogs/FileBaseDialog.h"
#include "../../core/commondialogs/MessageDialogs.h"
#include "HostCore.h"
#include "HostObject.h"
#include "HostRoad.h"
#include "TestSupport.h"
#include "bwfdm/FdmSample.h"
#include "bwvda/VdaCatalogScript.h"
#include "com/Storage.h"
#include "shared/ByNameCalls.h"
#include "shared/CommandTableEntry.h"
#include "win/Input.h"
#include "win/Paths.h"
#include "zidu/Dialog.h"

namespace {

namespace fs = std::filesystem;
using shared::ScriptArg;

constexpr int32_t kOpenCommand = 3;
constexpr int32_t kCloseCommand = 4;
constexpr int32_t kSaveAsCommand = 6;

void Key(BYTE key) {
  BwFeedKey(key, true);
  BwFeedKey(key, false);
}

// Hands the fed input to the dialog as its modal run would: its own keys
// (Enter) first.
void PumpTyped(CBxDialog& dialog) {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (dialog.PreTranslateMessage(&message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

std::u16string Text(shared::OwnedScriptValue& value) {
  shared::CScriptString text;
  value.ToScriptString(text);
  return std::u16string(text.View());
}

// Runs a macro request; its answer goes to result when given.
void CallNamed(const char16_t* name, std::initializer_list<ScriptArg> values,
               shared::OwnedScriptValue* result = nullptr) {
  std::vector<ScriptArg> args(values);
  std::vector<const ScriptArg*> list;
  for (const ScriptArg& arg : args) list.push_back(&arg);
  shared::OwnedScriptValue ignored;
  shared::OwnedScriptValue& answer = result ? *result : ignored;
  EXPECT_EQ(shared::RunNamedFunction(name, &answer, static_cast<int32_t>(list.size()),
                                     list.data()),
            shared::kCallDone)
      << std::string(name, name + std::char_traits<char16_t>::length(name));
}

class OpenSaveRoad : public hosttest::RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    folder_ = fs::path(testsupport::TempRoot()) / "open-save-road";
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    state_.AtEnd([this] { fs::remove_all(folder_); });
    // The catalog engine's stand-in lists the road's folder to the dialogs.
    state_.AtEnd(BwVdaCatalogReset);
    ASSERT_TRUE(BwVdaCatalogLoadFolder(Folder()));
    state_.AtEnd([] { BwSetDialogResponder(nullptr); });
    // The user: types the name into a file dialog and presses Enter; a
    // message box is noted and closed.
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      shown_.push_back(dialog.GetTemplateId());
      HWND window = dialog.GetSafeHwnd();
      if (dialog.GetTemplateId() == core::messages::kMessageBoxDialog) {
        const auto& box = static_cast<core::messages::CMessageBoxDialog&>(dialog).Info();
        asked_.push_back(box.lineCount > 0 ? box.lines[0] : std::string());
        return IDCANCEL;
      }
      // The dialog goes to its start folder while it idles.
      PumpTyped(static_cast<CBxDialog&>(dialog));
      BwAdvanceClock(100);
      PumpTyped(static_cast<CBxDialog&>(dialog));
      SetFocus(GetDlgItem(window, CBxFileBaseDialog::kNameFieldId));
      for (char16_t c : typed_) Key(static_cast<BYTE>(VkKeyScanW(c) & 0xFF));
      PumpTyped(static_cast<CBxDialog&>(dialog));
      Key(VK_RETURN);
      PumpTyped(static_cast<CBxDialog&>(dialog));
      return IDOK;
    });
  }

  std::u16string Folder() const { return win::WindowsPathFromLinux(folder_.string()); }
  std::u16string PlanPath() const { return Folder() + u"\\plan.bdd"; }

  fs::path folder_;
  std::u16string typed_;
  std::vector<UINT> shown_;
  std::vector<std::string> asked_;
};

testsupport::Picture CurrentPicture(host::HostCore& core, const std::string& name) {
  const size_t last = core.DocumentWindowCount() - 1;
  return hosttest::RedrawnWindowPicture(hosttest::ControlWindow(core.DocumentControl(last)), name);
}

TEST_F(OpenSaveRoad, SavedAsPlanAndReopenedThroughTheOpenDialog) {
  BwFdmPutSampleOnNextView();
  host::HostCore core(u"/NOLOGO");
  ASSERT_TRUE(core.Start());
  hosttest::PumpMessages();
  // The dialogs start in the road's folder; the core's default folder is
  // put back before the core goes.
  shared::OwnedScriptValue keptFolder;
  CallNamed(u"DRAV_GETAPLDEFAULTFILEPATH", {}, &keptFolder);
  const std::u16string kept = Text(keptFolder);
  struct PutBack {
    std::u16string folder;
    ~PutBack() { CallNamed(u"DRAV_SETAPLDEFAULTFILEPATH", {ScriptArg::InitWideString(folder.c_str())}); }
  } putBack{kept};
  const std::u16string folder = Folder();
  CallNamed(u"DRAV_SETAPLDEFAULTFILEPATH", {ScriptArg::InitWideString(folder.c_str())});

  const testsupport::Picture before = CurrentPicture(core, "open-save-before");
  const auto figuresBefore = hosttest::PageFigures();
  ASSERT_FALSE(figuresBefore.empty());

  // Command 6: the save-as dialog, "plan" and Enter.
  typed_ = u"plan";
  EXPECT_EQ(hosttest::StandardFunction(kSaveAsCommand), shared::kCommandDone);
  hosttest::PumpMessages();
  ASSERT_FALSE(shown_.empty());
  const fs::path plan = folder_ / "plan.bdd";
  ASSERT_TRUE(fs::exists(plan));
  const std::u16string path = PlanPath();
  EXPECT_EQ(StgIsStorageFile(path.c_str()), S_OK);
  IStorage* storage = nullptr;
  EXPECT_EQ(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                           &storage),
            S_OK);
  if (storage) storage->Release();
  EXPECT_TRUE(asked_.empty());
  // The document runs under its new file's name: a link to plan.bdd finds
  // it.
  EXPECT_TRUE(hosttest::RunsUnderFileName(path));

  // Command 4 runs without asking: the document is saved. Not built yet:
  // the host's document has no "Close", so its window stays and the
  // opens below load into it.
  EXPECT_EQ(hosttest::StandardFunction(kCloseCommand), shared::kCommandDone);
  hosttest::PumpMessages();
  EXPECT_TRUE(asked_.empty());

  // Command 3 with "plan.bdd" typed reopens it; it draws as the document
  // did before it was saved.
  typed_ = u"plan.bdd";
  EXPECT_EQ(hosttest::StandardFunction(kOpenCommand), shared::kCommandDone);
  hosttest::PumpMessages();
  ASSERT_EQ(core.DocumentWindowCount(), 1u);
  EXPECT_TRUE(asked_.empty());
  const testsupport::Picture reopened = CurrentPicture(core, "open-save-reopened");
  EXPECT_EQ(reopened.width, before.width);
  EXPECT_EQ(reopened.height, before.height);
  EXPECT_TRUE(reopened.pixels == before.pixels) << "the reopened document draws otherwise";
  // Not built yet in the host: the history's entry. The host makes no
  // document utility, so the open from the history ends at its first call
  // (answer 1, nothing shown).
}

}  // namespace
