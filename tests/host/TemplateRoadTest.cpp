// The template road: on the host's sample page command 3029 shows the
// template groups, where the user adds a group of their own folder and
// chooses it; the template viewer of the file viewer the host registers
// (its module, as the host registers it) takes a typed name and the page is
// written there as a template. Command 3028 then shows the groups with that
// group chosen again, the viewer shows the new template, and choosing it
// opens it in a new document window with the sample's figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Deliverables.h"
#include "HostCore.h"
#include "HostRoad.h"
#include "TestSupport.h"
#include "bwvda/VdaFileUse.h"
#include "bwvda/VdaKinds.h"
#include "com/ComApi.h"
#include "outside/CollectionFile.h"
#include "outside/FileViewer.h"
#include "outside/MacroHostObjects.h"
#include "win/Dialog.h"
#include "win/Input.h"
#include "win/ListControls.h"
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
constexpr int kGroupList = 1000;
// The viewer's grid cells, in pixels.
constexpr int kCellWidth = 120;
constexpr int kCellHeight = 136;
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

// The row of the group list that shows the text; -1 when none does.
int RowNamed(HWND dialog, const std::u16string& name) {
  HWND list = GetDlgItem(dialog, kGroupList);
  const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int row = 0; row < rows; ++row) {
    char16_t text[300] = {};
    LVITEMW item{};
    item.pszText = reinterpret_cast<LPWSTR>(text);
    item.cchTextMax = 300;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    if (name == text) return row;
  }
  return -1;
}

// Two fed clicks on the point of the window's client area.
void DoubleClickAt(HWND window, POINT at) {
  ClientToScreen(window, &at);
  BwFeedClick(at.x, at.y);
  BwFeedClick(at.x, at.y);
  BwFeedMouseMove(-100, -100);
}

void DoubleClickRow(HWND dialog, int row) {
  RECT r{};
  r.left = LVIR_LABEL;
  HWND list = GetDlgItem(dialog, kGroupList);
  SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
  DoubleClickAt(list, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

// Handles the fed input as the dialog's own loop does: keys go through the
// dialog first (Enter presses its default button).
void PumpDialog(HWND dialog) {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (IsWindow(dialog) && IsDialogMessageW(dialog, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// The file names of the viewer's items, in order.
std::vector<std::u16string> ViewerFileNames(HWND viewer) {
  int count = 0;
  SendMessageW(viewer, outside::kViewerGetCount, 0, reinterpret_cast<LPARAM>(&count));
  std::vector<std::u16string> names;
  for (int item = 0; item < count; ++item) {
    SendMessageW(viewer, outside::kViewerSetCurrent, 0, item);
    names.push_back(CurrentFileName(viewer));
  }
  return names;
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

// Command 3029 through the built-in groups: a double click on "ビジネス"
// shows its categories, one on "企画書" opens the viewer over the
// category's folder in save mode with no name proposed for the new
// document; the keys "a" and Enter save it there as "a.bdt", a compound
// file olefile reads, and the refreshed collection shows it. Command 3028
// on the same category shows the template, and a double click on its
// thumbnail opens it in a new window.
TEST_F(TemplateRoad, ATemplateSavedInACategoryOpensFromIt) {
  const std::string category = root_ + "/templates/ビジネス/企画書";
  fs::create_directories(category);
  host::HostCore core(u"/NOLOGO");
  const hosttest::RoadDocument road = hosttest::StartSampleRoad(core);
  ASSERT_NE(road.drawing, nullptr);
  std::vector<int> categoryRows;
  std::u16string proposed, typed;
  std::vector<std::u16string> afterSave, offered;
  bool saving = true;
  BwSetDialogResponder([&](CDialog& dialog) -> INT_PTR {
    const UINT id = dialog.GetTemplateId();
    shown_.push_back(id);
    HWND window = static_cast<CWnd&>(dialog).GetSafeHwnd();
    // The user sees the dialog: it is shown before the clicks go to it.
    ShowWindow(window, SW_SHOWNORMAL);
    PumpDialog(window);
    if (id == kGroupListDialog) {
      const int business = RowNamed(window, u"ビジネス");
      const int plan = RowNamed(window, u"企画書");
      if (business < 0) categoryRows.push_back(plan);
      DoubleClickRow(window, business >= 0 ? business : plan);
      PumpDialog(window);
      return IDOK;
    }
    if (id != kTemplateViewerDialog) {
      ADD_FAILURE() << "dialog " << id << " was not expected";
      return IDCANCEL;
    }
    HWND viewer = GetDlgItem(window, kViewerWindow);
    if (!viewer) {
      ADD_FAILURE() << "the viewer shows no collection window";
      return IDCANCEL;
    }
    if (saving) {
      WCHAR text[300] = {};
      GetDlgItemTextW(window, kTemplateNameField, text, 300);
      proposed = reinterpret_cast<const char16_t*>(text);
      HWND name = GetDlgItem(window, kTemplateNameField);
      SetFocus(name);
      SendMessageW(name, EM_SETSEL, 0, -1);
      BwFeedKey(static_cast<BYTE>(VkKeyScanW(u'a') & 0xFF), true);
      BwFeedKey(static_cast<BYTE>(VkKeyScanW(u'a') & 0xFF), false);
      PumpDialog(window);
      GetDlgItemTextW(window, kTemplateNameField, text, 300);
      typed = reinterpret_cast<const char16_t*>(text);
      BwFeedKey(VK_RETURN, true);
      BwFeedKey(VK_RETURN, false);
      PumpDialog(window);
      afterSave = ViewerFileNames(viewer);
      return IDOK;
    }
    offered = ViewerFileNames(viewer);
    SendMessageW(viewer, outside::kViewerSetCurrent, 0, 0);
    DoubleClickAt(viewer, POINT{kCellWidth / 2, kCellHeight / 2});
    PumpDialog(window);
    return IDOK;
  });

  EXPECT_EQ(hosttest::StandardFunction(kSaveAsTemplateCommand), 1);
  EXPECT_EQ(shown_, (std::vector<UINT>{kGroupListDialog, kGroupListDialog, kTemplateViewerDialog}));
  ASSERT_EQ(categoryRows.size(), 1u);
  EXPECT_GE(categoryRows[0], 0);
  EXPECT_EQ(proposed, u"");
  EXPECT_EQ(typed, u"a");
  const std::string written = category + "/a.bdt";
  ASSERT_TRUE(fs::exists(written));
  const testsupport::ProgramResult read = testsupport::RunProgram(
      {"/usr/bin/python3", "-c",
       "import sys, olefile; ole = olefile.OleFileIO(sys.argv[1]); print(len(ole.listdir()))",
       written});
  EXPECT_EQ(read.exitCode, 0) << read.output;
  EXPECT_NE(read.output, "0\n");
  // The typed-data library takes the written file for a template document.
  VdaHandle use = 0;
  ASSERT_EQ(VdaOpenFileUse(win::WindowsPathFromLinux(written).c_str(), 1, 0, &use), 0);
  std::u16string kind;
  EXPECT_EQ(VdaFileKind(use, &kind), 0);
  VdaCloseFileUse(use);
  EXPECT_EQ(kind, u"DravikV9.0Template");
  EXPECT_EQ(afterSave, std::vector<std::u16string>{u"a.bdt"});
  // The viewer's collection file lists the new template.
  const auto collection = outside::ReadCollectionFile(category + "/DravFile.jmv");
  ASSERT_TRUE(collection.has_value());
  EXPECT_TRUE(
      std::any_of(collection->begin(), collection->end(),
                  [](const outside::CollectionEntry& e) { return e.fileName == u"a.bdt"; }));

  shown_.clear();
  saving = false;
  EXPECT_EQ(hosttest::StandardFunction(kNewFromTemplateCommand), 1);
  EXPECT_EQ(shown_, (std::vector<UINT>{kGroupListDialog, kGroupListDialog, kTemplateViewerDialog}));
  EXPECT_EQ(offered, std::vector<std::u16string>{u"a.bdt"});
  EXPECT_EQ(core.DocumentWindowCount(), 2u);
  EXPECT_EQ(messages_, std::vector<std::u16string>{});

  saveOnQuit_ = IDNO;
  EXPECT_TRUE(core.Close());
  hosttest::EndRoadDocument(core, road.drawing);
}

}  // namespace
