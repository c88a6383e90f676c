// The template road: on the host's sample page command 3029 shows the
// template groups, where the user adds a group of their own folder and
// chooses it; the template viewer of the file viewer the host registers
// (its module, as the host registers it) takes a typed name and the page is
// written there as a template. Command 3028 then shows the groups with that
// group chosen again, the viewer shows the new template, and choosing it
// opens it in a new document window with the sample's figures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Deliverables.h"
#include "HostCore.h"
#include "HostRoad.h"
#include "TestSupport.h"
#include "com/ComApi.h"
#include "outside/FileViewer.h"
#include "outside/MacroHostObjects.h"
#include "win/Dialog.h"
#include "win/MessageBox.h"
#include "win/Paths.h"
#include "win/Registry.h"
#include "win/Text.h"
#include "win/Window.h"
#include "zidu/Dialog.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kNewFromTemplateCommand = 3028;
constexpr int32_t kSaveAsTemplateCommand = 3029;
// The dialogs of the road and the items the user works.
constexpr UINT kGroupListDialog = 373;
constexpr UINT kGroupEditDialog = 379;
constexpr UINT kTemplateViewerDialog = 374;
constexpr int kAddGroupButton = 1004;
constexpr int kGroupNameField = 1020;
constexpr int kGroupFolderField = 1021;
constexpr int kViewerWindow = 1025;
constexpr int kTemplateNameField = 1017;
// Where the core keeps the group list and finds the built-in groups.
constexpr char16_t kSetupFolderKey[] = u"SOFTWARE\\Brindlewax\\COMMON\\Setup\\Folder";
constexpr char16_t kCommonProfileValue[] = u"CommonProfileDravik11";
constexpr char16_t kTemplatesValue[] = u"DocumentDraviktemp";
// A compound file's first eight bytes.
constexpr unsigned char kCompoundSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

void Press(HWND dialog, int id) { SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }

// The group dialog's edits take keys only, as the user gives them: the
// caret to the end, the old text rubbed out (longer than any the edit
// holds), then the characters.
void TypeKeys(HWND dialog, int id, const std::u16string& text) {
  constexpr int kMostOldText = 300;
  HWND edit = GetDlgItem(dialog, id);
  SendMessageW(edit, WM_KEYDOWN, VK_END, 0);
  for (int n = 0; n < kMostOldText; ++n) SendMessageW(edit, WM_CHAR, VK_BACK, 0);
  for (char16_t c : text) SendMessageW(edit, WM_CHAR, c, 0);
}

// The file name of the viewer's current item.
std::u16string CurrentFileName(HWND viewer) {
  HGLOBAL block = nullptr;
  SendMessageW(viewer, outside::kViewerGetFileName, 0, reinterpret_cast<LPARAM>(&block));
  if (!block) return u"";
  const std::u16string name = win::AnsiToWideLenient(static_cast<const char*>(GlobalLock(block)));
  GlobalUnlock(block);
  GlobalFree(block);
  return name;
}

class TemplateRoad : public hosttest::RoadTest {
 protected:
  void SetUp() override {
    hosttest::RoadTest::SetUp();
    root_ = testsupport::TempRoot() + "/template-road";
    state_.Reset([this] { fs::remove_all(root_); });
    fs::create_directories(Group());
    fs::create_directories(root_ + "/profile");
    fs::create_directories(root_ + "/templates");
    state_.Reset([] {
      HKEY key = nullptr;
      if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSetupFolderKey, 0, KEY_ALL_ACCESS, &key) == 0) {
        RegDeleteValueW(key, kCommonProfileValue);
        RegDeleteValueW(key, kTemplatesValue);
        RegCloseKey(key);
      }
    });
    ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, kSetupFolderKey, kCommonProfileValue,
                                    win::WindowsPathFromLinux(root_ + "/profile") + u"\\"));
    ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, kSetupFolderKey, kTemplatesValue,
                                    win::WindowsPathFromLinux(root_ + "/templates")));
    // The macro host's document helper, which answers whether a file or
    // folder exists, and the file viewer, registered by their modules as
    // the host registers them; the viewer's window class goes with the road.
    state_.Reset(
        [] { hosttest::CallModuleEntry(outside::kMacroHostModule, "DllUnregisterServer"); });
    ASSERT_EQ(hosttest::CallModuleEntry(outside::kMacroHostModule, "DllRegisterServer"), S_OK);
    state_.Reset([] {
      CallViewerModule("DllUnregisterServer");
      UnregisterClassW(reinterpret_cast<LPCWSTR>(outside::kCollectionViewerClass), nullptr);
    });
    ASSERT_EQ(CallViewerModule("DllRegisterServer"), S_OK);
    state_.AtEnd([] { BwSetMessageBoxResponder(nullptr); });
    BwSetMessageBoxResponder([this](HWND, std::u16string_view text, std::u16string_view, UINT) {
      if (saveOnQuit_ != 0) return saveOnQuit_;
      messages_.emplace_back(text);
      return IDOK;
    });
    state_.AtEnd([] { BwSetDialogResponder(nullptr); });
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      const UINT id = dialog.GetTemplateId();
      shown_.push_back(id);
      HWND window = static_cast<CWnd&>(dialog).GetSafeHwnd();
      if (id == kGroupListDialog) {
        // Saving, the user adds the group; opening, it is still chosen.
        if (addGroup_) Press(window, kAddGroupButton);
        Press(window, IDOK);
        return IDOK;
      }
      if (id == kGroupEditDialog) {
        TypeKeys(window, kGroupNameField, u"road");
        TypeKeys(window, kGroupFolderField, win::WindowsPathFromLinux(Group()));
        Press(window, IDOK);
        return IDOK;
      }
      if (id == kTemplateViewerDialog) return InViewer(window);
      ADD_FAILURE() << "dialog " << id << " was not expected";
      return IDCANCEL;
    });
  }

  static HRESULT CallViewerModule(const char* entry) {
    return hosttest::CallModuleEntry(u"BWFLVW.dll", entry);
  }

  // Saving: the name typed, then OK. Opening: the new template made
  // current, then OK.
  INT_PTR InViewer(HWND window) {
    HWND viewer = GetDlgItem(window, kViewerWindow);
    if (!viewer) {
      ADD_FAILURE() << "the viewer shows no collection window";
      return IDCANCEL;
    }
    if (addGroup_) {
      SetDlgItemTextW(window, kTemplateNameField, reinterpret_cast<LPCWSTR>(u"plan"));
      Press(window, IDOK);
      return IDOK;
    }
    int count = 0;
    SendMessageW(viewer, outside::kViewerGetCount, 0, reinterpret_cast<LPARAM>(&count));
    for (int item = 0; item < count; ++item) {
      SendMessageW(viewer, outside::kViewerSetCurrent, 0, item);
      offered_.push_back(CurrentFileName(viewer));
      if (offered_.back() == u"plan.bdt") {
        Press(window, IDOK);
        return IDOK;
      }
    }
    return IDCANCEL;
  }

  std::string Group() const { return root_ + "/mine"; }

  std::string root_;
  bool addGroup_ = true;
  // The answer to the question whether to save a page on quitting; 0
  // before the user quits.
  int saveOnQuit_ = 0;
  std::vector<UINT> shown_;
  std::vector<std::u16string> messages_;
  std::vector<std::u16string> offered_;
};

TEST_F(TemplateRoad, APageSavedAsTemplateOpensFromItInANewWindow) {
  host::HostCore core(u"/NOLOGO");
  const hosttest::RoadDocument road = hosttest::StartSampleRoad(core);
  ASSERT_NE(road.drawing, nullptr);
  const int32_t figures = hosttest::SelectAllFigures(road.drawing);
  ASSERT_GT(figures, 0);

  EXPECT_EQ(hosttest::StandardFunction(kSaveAsTemplateCommand), 1);
  EXPECT_EQ(shown_, (std::vector<UINT>{kGroupListDialog, kGroupEditDialog, kTemplateViewerDialog}));
  const std::string written = Group() + "/plan.bdt";
  ASSERT_TRUE(fs::exists(written));
  std::ifstream in(written, std::ios::binary);
  unsigned char head[sizeof kCompoundSignature] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  EXPECT_TRUE(std::equal(std::begin(head), std::end(head), std::begin(kCompoundSignature)));
  // The viewer's collection of the folder lists the new template.
  EXPECT_TRUE(fs::exists(Group() + "/DravFile.jmv"));

  shown_.clear();
  addGroup_ = false;
  EXPECT_EQ(hosttest::StandardFunction(kNewFromTemplateCommand), 1);
  EXPECT_EQ(shown_, (std::vector<UINT>{kGroupListDialog, kTemplateViewerDialog}));
  EXPECT_EQ(offered_, std::vector<std::u16string>{u"plan.bdt"});
  ASSERT_EQ(core.DocumentWindowCount(), 2u);
  // The new window shows the template's page: the sample's figures, as the
  // first window shows them.
  const HWND openedWindow = hosttest::ControlWindow(core.DocumentControl(1));
  ASSERT_NE(openedWindow, nullptr);
  SetFocus(GetWindow(openedWindow, GW_CHILD));
  hosttest::PumpMessages();
  IScriptObject* opened = hosttest::Drawing(core.DocumentControl(1));
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(hosttest::SelectAllFigures(opened), figures);
  opened->Release();
  const testsupport::Picture first =
      hosttest::RedrawnWindowPicture(road.window, "template-road-first.png");
  const testsupport::Picture second =
      hosttest::RedrawnWindowPicture(openedWindow, "template-road-opened.png");
  for (uint32_t colour : {hosttest::kSampleNavy, hosttest::kSampleCrimson, hosttest::kSampleGold,
                          hosttest::kSampleForest}) {
    SCOPED_TRACE(colour);
    EXPECT_FALSE(hosttest::PixelsOf(first, colour).empty());
    EXPECT_FALSE(hosttest::PixelsOf(second, colour).empty());
  }
  EXPECT_EQ(messages_, std::vector<std::u16string>{});

  // The user quits without saving the pages: the core lets the file
  // viewer go.
  saveOnQuit_ = IDNO;
  EXPECT_TRUE(core.Close());
  hosttest::EndRoadDocument(core, road.drawing);
}

}  // namespace
