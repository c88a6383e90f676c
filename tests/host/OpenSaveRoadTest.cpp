// The open-and-save road as the host's user takes it: on the sample page
// command 6, run by the macro request DRAV_STDFUNCTION, opens the save-as
// dialog, where the keys of "plan" and Enter save plan.bdd in the default
// folder as a compound file, under whose name the document then runs;
// command 4 closes the saved document without asking; command 3 with
// "plan.bdd" typed into the open dialog reopens it in a new window, which
// draws the saved drawing as its reference picture shows; closed again, it
// comes back from its file history entry.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "../../core/commondialogs/DocumentInfoDialog.h"
#include "../../core/commondialogs/FileBaseDialog.h"
#include "../../core/commondialogs/MessageDialogs.h"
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
#include "win/Paths.h"
#include "win/Text.h"
#include "zidu/Dialog.h"

namespace {

namespace fs = std::filesystem;
using hosttest::Key;
using hosttest::PumpTyped;
using shared::ScriptArg;

constexpr int32_t kOpenCommand = 3;
constexpr int32_t kCloseCommand = 4;
constexpr int32_t kSaveAsCommand = 6;
constexpr int32_t kDocumentInformationCommand = 9;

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
    // The installed macro host's document helper and utility check the
    // files the dialogs name.
    ASSERT_TRUE(recorder_.Ready());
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
      if (dialog.GetTemplateId() == CDocumentInfoDialog::kTemplateId) {
        WCHAR text[256] = {};
        GetDlgItemTextW(window, CDocumentInfoDialog::kHeadingId, text, 256);
        headings_.push_back(text);
        return IDCANCEL;
      }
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

  outside::MacroHostRecorder recorder_;
  fs::path folder_;
  std::u16string typed_;
  std::vector<UINT> shown_;
  std::vector<std::string> asked_;
  // The heading each document information dialog showed.
  std::vector<std::u16string> headings_;
};

testsupport::Picture CurrentPicture(host::HostCore& core, const std::string& name) {
  const size_t last = core.DocumentWindowCount() - 1;
  return hosttest::RedrawnWindowPicture(hosttest::ControlWindow(core.DocumentControl(last)), name);
}

TEST_F(OpenSaveRoad, SavedAsPlanAndReopenedThroughTheOpenDialog) {
  BwFdmPutSampleOnNextView();
  host::HostCore core(u"/NOLOGO");
  ASSERT_TRUE(hosttest::StartHost(core));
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
  // The window's caption follows the document's new name.
  const std::u16string caption =
      host::TextOf(static_cast<host::HostObject*>(core.Root().Property(u"Window").payload.object)
                 ->Property(u"Caption"));
  EXPECT_NE(caption.find(u"plan.bdd"), std::u16string::npos) << win::WideToUtf8(caption);
  // The document runs under its new file's name: a link to plan.bdd finds
  // it.
  EXPECT_TRUE(hosttest::RunsUnderFileName(path));

  // Command 4 closes the saved document without asking: its window goes.
  EXPECT_EQ(hosttest::StandardFunction(kCloseCommand), shared::kCommandDone);
  hosttest::PumpMessages();
  EXPECT_TRUE(asked_.empty());
  EXPECT_EQ(core.DocumentWindowCount(), 0u);

  // Command 3 with "plan.bdd" typed reopens it in a new window.
  typed_ = u"plan.bdd";
  EXPECT_EQ(hosttest::StandardFunction(kOpenCommand), shared::kCommandDone);
  hosttest::PumpMessages();
  ASSERT_EQ(core.DocumentWindowCount(), 1u);
  EXPECT_TRUE(asked_.empty());
  // The new window shows its rulers and caption; the drawing is the one
  // saved.
  const testsupport::Picture reopened = CurrentPicture(core, "open-save-reopened");
  EXPECT_EQ(reopened.width, before.width);
  EXPECT_EQ(reopened.height, before.height);
  EXPECT_TRUE(testsupport::MatchesReferencePicture(reopened, "documentfile/open-save-reopened.png"));

  // Closed once more, the document comes back from its history entry
  // {path, Form, Forced, mode 4} in a window of its own.
  EXPECT_EQ(hosttest::StandardFunction(kCloseCommand), shared::kCommandDone);
  hosttest::PumpMessages();
  ASSERT_EQ(core.DocumentWindowCount(), 0u);
  shared::OwnedScriptValue entry;
  entry.InitRecord();
  shared::OwnedScriptValue member;
  member.InitFromScriptString(shared::CScriptString(path.c_str()));
  shared::AssignRuntimeSlot(entry, 1, member);
  member.SetBoolean(false);
  shared::AssignRuntimeSlot(entry, 2, member);
  shared::AssignRuntimeSlot(entry, 3, member);
  member.SetLong(4);
  shared::AssignRuntimeSlot(entry, 4, member);
  shared::OwnedScriptValue opened;
  CallNamed(u"DRAV_CB_EXECUTEFILEHISTORY", {ScriptArg::InitRecord(&entry)}, &opened);
  hosttest::PumpMessages();
  EXPECT_EQ(opened.ToLong(), 0);
  ASSERT_EQ(core.DocumentWindowCount(), 1u);
  EXPECT_TRUE(testsupport::MatchesReferencePicture(CurrentPicture(core, "open-save-history"),
                                                   "documentfile/open-save-reopened.png"));
  EXPECT_TRUE(asked_.empty());
}

}  // namespace

namespace {

// A changed document is asked about first (a command run by a macro
// request keeps the question back, which answers as a cancel): its window
// stays open and the command ends cancelled.
TEST_F(OpenSaveRoad, ClosingAChangedDocumentAsksAndCancelKeepsItsWindow) {
  host::HostCore core(u"/NOLOGO");
  ASSERT_TRUE(hosttest::StartHost(core));
  hosttest::PumpMessages();
  ASSERT_EQ(core.DocumentWindowCount(), 1u);
  IScriptObject* document = core.Root().Property(u"Document").payload.object;
  ASSERT_NE(document, nullptr);
  // The drawing changes: the document is no longer saved.
  const ScriptArg unsaved = ScriptArg::InitBool(false);
  ASSERT_EQ(shared::TryPutPropertyByName(document, u"Saved", 1, std::array{&unsaved}.data()),
            shared::kCallDone);
  EXPECT_EQ(hosttest::StandardFunction(kCloseCommand), shared::kCommandCancelled);
  hosttest::PumpMessages();
  EXPECT_EQ(core.DocumentWindowCount(), 1u);
}

}  // namespace

namespace {

// The document information of a saved file: the heading given before the
// save ("Title", the save's Comment) is the file's, and command 9 shows it
// in the document information dialog; Cancel leaves the document saved.
TEST_F(OpenSaveRoad, TheDocumentInformationOfTheSavedFileShowsItsHeading) {
  BwFdmPutSampleOnNextView();
  host::HostCore core(u"/NOLOGO");
  ASSERT_TRUE(hosttest::StartHost(core));
  hosttest::PumpMessages();
  shared::OwnedScriptValue keptFolder;
  CallNamed(u"DRAV_GETAPLDEFAULTFILEPATH", {}, &keptFolder);
  struct PutBack {
    std::u16string folder;
    ~PutBack() {
      CallNamed(u"DRAV_SETAPLDEFAULTFILEPATH", {ScriptArg::InitWideString(folder.c_str())});
    }
  } putBack{Text(keptFolder)};
  const std::u16string folder = Folder();
  CallNamed(u"DRAV_SETAPLDEFAULTFILEPATH", {ScriptArg::InitWideString(folder.c_str())});
  IScriptObject* document = core.Root().Property(u"Document").payload.object;
  ASSERT_NE(document, nullptr);
  const ScriptArg heading = ScriptArg::InitWideString(u"一階平面図");
  ASSERT_EQ(shared::TryPutPropertyByName(document, u"Title", 1, std::array{&heading}.data()),
            shared::kCallDone);

  typed_ = u"plan";
  EXPECT_EQ(hosttest::StandardFunction(kSaveAsCommand), shared::kCommandDone);
  hosttest::PumpMessages();
  ASSERT_TRUE(fs::exists(folder_ / "plan.bdd"));

  EXPECT_EQ(hosttest::StandardFunction(kDocumentInformationCommand), shared::kCommandCancelled);
  hosttest::PumpMessages();
  EXPECT_EQ(headings_, std::vector<std::u16string>{u"一階平面図"});
  EXPECT_TRUE(asked_.empty());
  shared::OwnedScriptValue saved;
  ASSERT_EQ(shared::TryGetPropertyByName(document, u"Saved", &saved), shared::kCallDone);
  EXPECT_TRUE(saved.ToBoolean());
}

}  // namespace
