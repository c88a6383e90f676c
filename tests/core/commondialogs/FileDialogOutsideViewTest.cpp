// The outside-view templates of the core's resources: without PlainLayout
// the dialog opens on 31030 (file view, folder tree, location list by
// their class ids), in UrlMode on 31031 (file view and address field), and
// each outside control is made by its class id (here the recording
// stand-in registered for it).
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../core/framework/FileDialogControls.h"
#include "FileCommonDialog.h"
#include "FileDialogLayout.h"
#include "FileDialogRun.h"
#include "OutsideViewStandIns.h"
#include "bwvda/VdaFolderInfo.h"
#include "com/Bstr.h"
#include "outside/RecordingControl.h"
#include "win/Drives.h"
#include "win/ListControls.h"
#include "win/Menu.h"
#include "win/Registry.h"
#include "zidu/CmdTarget.h"

namespace filedialogoutsideview_test {

using filedialogtest::RunModal;
using filedialogtest::TempFolder;
using outside::RecordingControl;
using outside::RecordingControlClass;

using filedialogtest::FireEvent;
using filedialogtest::FireFileViewEvent;
using filedialogtest::MethodCalls;
using filedialogtest::PutNumbers;
using filedialogtest::PutTexts;
using filedialogtest::SetNumber;
using filedialogtest::SetObject;
using filedialogtest::SetText;

// The text of a dialog item, windowless or not.
std::u16string ItemText(HWND window, UINT id) {
  CBxDialog* dialog = CBxDialog::FromDialogWindow(window);
  CBxDlgItem* item = dialog ? dialog->FindItem(id) : nullptr;
  return item ? item->GetWindowText() : std::u16string();
}

// A dialog of the kind over the folder that leaves the saved layout aside.
void PrepareOverFolder(CBxFileBaseDialog& dialog, const TempFolder& folder, uint16_t kind,
                       uint32_t flags = 0) {
  dialog.kind = kind;
  dialog.flags |= FileDialogFlags::NoSavedLayout | flags;
  dialog.initialFolder = folder.Windows();
}

class FileDialogOutsideView : public ::testing::Test {
 protected:
  void SetUp() override { filedialogtest::GuardFileDialogState(guard_); }
  testsupport::ProcessStateGuard guard_;
};

TEST_F(FileDialogOutsideView, EachTemplateOpensWithItsOutsideControls) {
  struct Case {
    const char* name;
    uint32_t flags;
    UINT templateId;
    // Controls the window holds, and those it must not hold.
    std::vector<UINT> present;
    std::vector<UINT> absent;
    // Outside controls made: file view, folder tree, location list, viewer.
    std::vector<size_t> made;
  };
  const Case cases[] = {
      {"files",
       0,
       31030,
       {2001, 2002, 2003, 2004, 2007, 2011, 2021, 1, 2, 9},
       {2014, 2015, 2051},
       {1, 1, 1, 1}},
      {"addresses",
       FileDialogFlags::UrlMode,
       31031,
       {2001, 2007, 2014, 2015, 2021, 1, 2, 9},
       {2003, 2004, 2051},
       {1, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingControlClass fileView(CxbwFileViewCtrl::kClsid);
    RecordingControlClass directoryView(CxbwDirectoryViewCtrl::kClsid);
    RecordingControlClass pathView(CxbwDropDownPathViewCtrl::kClsid);
    RecordingControlClass viewer(CxbwViewerCtrl::kClsid);
    CBxFileCommonDialog dialog;
    dialog.flags |= c.flags;
    std::vector<bool> present, absent;
    bool opened = false;
    const INT_PTR result = RunModal(
        dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                    opened = window != nullptr;
                    for (UINT id : c.present) {
                      present.push_back(GetDlgItem(window, static_cast<int>(id)) != nullptr ||
                                        dialog.FindItem(id) != nullptr);
                    }
                    for (UINT id : c.absent) {
                      absent.push_back(GetDlgItem(window, static_cast<int>(id)) != nullptr ||
                                       dialog.FindItem(id) != nullptr);
                    }
                    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                  }}});
    EXPECT_TRUE(opened);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(dialog.TemplateId(), c.templateId);
    EXPECT_EQ(present, std::vector<bool>(c.present.size(), true));
    EXPECT_EQ(absent, std::vector<bool>(c.absent.size(), false));
    EXPECT_EQ((std::vector<size_t>{fileView.Made().size(), directoryView.Made().size(),
                                   pathView.Made().size(), viewer.Made().size()}),
              c.made);
  }
}

TEST_F(FileDialogOutsideView, TheStartFolderGoesToTheFileViewAndTheLocationList) {
  struct Case {
    const char* name;
    uint16_t kind;
    int32_t listingMode;  // files and folders 3, folders 1
    std::u16string nameLabel;
  };
  const Case cases[] = {
      {"open", 1, 3, u"ﾌｧｲﾙ名(&N)"},
      {"folder selection", 11, 1, u"ﾌｫﾙﾀﾞ名(&N)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    RecordingControlClass fileView(CxbwFileViewCtrl::kClsid);
    RecordingControlClass directoryView(CxbwDirectoryViewCtrl::kClsid);
    RecordingControlClass pathView(CxbwDropDownPathViewCtrl::kClsid);
    RecordingControlClass viewer(CxbwViewerCtrl::kClsid);
    CBxFileCommonDialog dialog;
    dialog.kind = c.kind;
    dialog.initialFolder = folder.Windows();
    std::u16string label;
    std::string current;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         label = ItemText(window, 2006);
                         dialog.GetCurrentFolder(current);
                         filedialogtest::Key(VK_ESCAPE);
                       }}});
    EXPECT_EQ(PutTexts(fileView.Last(), 9), std::vector<std::u16string>{folder.Wide()});
    EXPECT_EQ(PutNumbers(fileView.Last(), 2), std::vector<int32_t>{c.listingMode});
    EXPECT_EQ(PutTexts(pathView.Last(), 6), std::vector<std::u16string>{folder.Wide()});
    // The folder tree starts hidden: it is given the folder once shown.
    EXPECT_TRUE(PutTexts(directoryView.Last(), 7).empty());
    EXPECT_EQ(label, c.nameLabel);
    EXPECT_EQ(current, folder.Windows());
  }
}

TEST_F(FileDialogOutsideView, AMyhomeStartListsTheMyhomeFolderInTheFileView) {
  guard_.SetEnv("BW_MYHOME", nullptr).Reset(BwVdaResetFolderInfo);
  struct Case {
    const char* name;
    bool asInitialLocation;  // else as defaultLocation
  };
  const Case cases[] = {{"initial location", true}, {"default location", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    // The Myhome in use, as the Myhome change leaves it.
    ASSERT_GE(VdaSetFolderInfo(kVdaFolderCurrentMyhome, folder.Wide().c_str()), 0);
    filedialogtest::OutsideViewStandIns standIns;
    CBxFileCommonDialog dialog;
    (c.asInitialLocation ? dialog.initialLocation : dialog.defaultLocation) = kLocationMyhome;
    std::string current;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND) {
                         dialog.GetCurrentFolder(current);
                         filedialogtest::Key(VK_ESCAPE);
                       }}});
    EXPECT_EQ(PutTexts(standIns.fileView.Last(), 9), std::vector<std::u16string>{folder.Wide()});
    EXPECT_EQ(PutTexts(standIns.pathView.Last(), 6), std::vector<std::u16string>{folder.Wide()});
    EXPECT_EQ(current, folder.Windows());
  }
}

// A desktop start lists the shell's desktop folder; where the shell keeps
// none, the file view stays where it starts.
TEST_F(FileDialogOutsideView, ADesktopStartListsTheDesktopFolder) {
  const std::string drive = std::filesystem::temp_directory_path().string() + "/outside-desktop-" +
                            std::to_string(getpid());
  guard_.SetEnv("BW_DRIVE_C", drive.c_str()).AtEnd([drive] {
    std::error_code ignored;
    std::filesystem::remove_all(drive, ignored);
  });
  struct Case {
    const char* name;
    bool desktopExists;
    bool asInitialLocation;  // else no start at all: the desktop by default
    std::vector<std::u16string> listed;
  };
  const Case cases[] = {
      {"desktop location", true, true, {u"C:\\WINDOWS\\Desktop"}},
      {"nothing given", true, false, {u"C:\\WINDOWS\\Desktop"}},
      {"no desktop folder", false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(drive);
    std::filesystem::create_directories(drive);
    if (c.desktopExists) std::filesystem::create_directories(drive + "/WINDOWS/Desktop");
    filedialogtest::OutsideViewStandIns standIns;
    CBxFileCommonDialog dialog;
    dialog.flags |= FileDialogFlags::NoSavedLayout;
    if (c.asInitialLocation) dialog.initialLocation = kLocationDesktop;
    std::string current;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND) {
                         dialog.GetCurrentFolder(current);
                         filedialogtest::Key(VK_ESCAPE);
                       }}});
    EXPECT_EQ(dialog.TemplateId(), 31030u);
    ASSERT_NE(standIns.fileView.Last(), nullptr);
    EXPECT_EQ(PutTexts(standIns.fileView.Last(), 9), c.listed);
    EXPECT_EQ(PutTexts(standIns.pathView.Last(), 6), c.listed);
    EXPECT_EQ(current, c.listed.empty() ? std::string() : "C:\\WINDOWS\\Desktop");
  }
}

TEST_F(FileDialogOutsideView, AnAddressStartShowsInTheAddressFieldWithOneSlash) {
  const std::pair<const char*, std::u16string> cases[] = {
      {"http://host/docs", u"http://host/docs/"},
      {"http://host/docs/", u"http://host/docs/"},
      {"http://host/docs\\", u"http://host/docs/"},
  };
  for (const auto& [start, shown] : cases) {
    SCOPED_TRACE(start);
    RecordingControlClass fileView(CxbwFileViewCtrl::kClsid);
    CBxFileCommonDialog dialog;
    dialog.flags |= FileDialogFlags::UrlMode;
    dialog.initialPath = start;
    std::u16string field;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         field = ItemText(window, CBxFileBaseDialog::kAddressFieldId);
                         filedialogtest::Key(VK_ESCAPE);
                       }}});
    EXPECT_EQ(dialog.TemplateId(), 31031u);
    EXPECT_EQ(field, shown);
    EXPECT_EQ(PutTexts(fileView.Last(), 9),
              std::vector<std::u16string>{win::AnsiToWideLenient(start)});
  }
}

TEST_F(FileDialogOutsideView, TheViewsFollowWhenTheFileViewMoves) {
  TempFolder folder;
  RecordingControlClass fileView(CxbwFileViewCtrl::kClsid);
  RecordingControlClass directoryView(CxbwDirectoryViewCtrl::kClsid);
  RecordingControlClass pathView(CxbwDropDownPathViewCtrl::kClsid);
  RecordingControlClass viewer(CxbwViewerCtrl::kClsid);
  CBxFileCommonDialog dialog;
  dialog.initialFolder = folder.Windows();
  std::string current;
  std::vector<std::u16string> treeFolders;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       // The user opened the sub-folder with the tree shown.
                       ShowWindow(GetDlgItem(window, CBxFileBaseDialog::kDirectoryViewId), SW_SHOW);
                       SetText(fileView.Last(), 9, win::AnsiToWideLenient(folder.Sub()).c_str());
                       FireFileViewEvent(dialog, CBxFileBaseDialog::kFileViewUpdateEvent);
                       dialog.GetCurrentFolder(current);
                       filedialogtest::Key(VK_ESCAPE);
                     }}});
  const std::u16string sub = win::AnsiToWideLenient(folder.Sub());
  EXPECT_EQ(PutTexts(pathView.Last(), 6), (std::vector<std::u16string>{folder.Wide(), sub}));
  EXPECT_EQ(PutTexts(directoryView.Last(), 7), std::vector<std::u16string>{sub});
  EXPECT_EQ(current, folder.Sub());
}

TEST_F(FileDialogOutsideView, TheFileViewFollowsTheFolderTree500MillisecondsAfterItsLastChange) {
  TempFolder folder;
  filedialogtest::OutsideViewStandIns standIns;
  CBxFileCommonDialog dialog;
  dialog.initialFolder = folder.Windows();
  const std::u16string sub = win::AnsiToWideLenient(folder.Sub());
  // The file view's folders after each step.
  std::vector<std::vector<std::u16string>> seen;
  auto look = [&](HWND) { seen.push_back(PutTexts(standIns.fileView.Last(), 9)); };
  auto treeMovesTo = [&](std::u16string to) {
    return [&, to](HWND window) {
      ShowWindow(GetDlgItem(window, CBxFileBaseDialog::kDirectoryViewId), SW_SHOW);
      SetText(standIns.directoryView.Last(), 7, to.c_str());
      FireEvent(dialog, CBxFileBaseDialog::kDirectoryViewId,
                CBxFileBaseDialog::kDirectoryViewChangeEvent, {0, 0});
      look(window);
    };
  };
  // The same folder in other letters is no move.
  std::u16string subUpper = sub;
  for (char16_t& c : subUpper) c = (c >= u'a' && c <= u'z') ? c - u'a' + u'A' : c;
  RunModal(dialog, {{USER_TIMER_MINIMUM, treeMovesTo(sub)},
                    {400, treeMovesTo(sub)},  // starts the wait again
                    {400, look},
                    {200, look},
                    {USER_TIMER_MINIMUM, treeMovesTo(subUpper)},
                    {600, look},
                    {USER_TIMER_MINIMUM, [](HWND) { filedialogtest::Key(VK_ESCAPE); }}});
  const std::vector<std::u16string> before{folder.Wide()};
  const std::vector<std::u16string> after{folder.Wide(), sub};
  EXPECT_EQ(seen, (std::vector<std::vector<std::u16string>>{before, before, before, after, after,
                                                            after}));
  EXPECT_NE(sub, subUpper);
}

TEST_F(FileDialogOutsideView, AFilterInAddressModeWaitsForTheFileViewToShowAnAddress) {
  RecordingControlClass fileView(CxbwFileViewCtrl::kClsid);
  CBxFileCommonDialog dialog;
  dialog.flags |= FileDialogFlags::UrlMode;
  dialog.initialPath = "C:\\local";
  std::string filterBefore, filterAfter;
  std::u16string field;
  size_t switchesAtLocal = 0, switchesAtAddress = 0;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       switchesAtLocal = MethodCalls(fileView.Last(), 24);
                       dialog.SetFilter(".txt");
                       filterBefore = dialog.Filter();
                       SetText(fileView.Last(), 9, u"http://host/a");
                       SetText(fileView.Last(), 5, u"http://host/a");
                       FireFileViewEvent(dialog, CBxFileBaseDialog::kFileViewUpdateEvent);
                       switchesAtAddress = MethodCalls(fileView.Last(), 24) - switchesAtLocal;
                       field = ItemText(window, CBxFileBaseDialog::kAddressFieldId);
                       dialog.SetFilter(".htm");
                       filterAfter = dialog.Filter();
                       filedialogtest::Key(VK_ESCAPE);
                     }}});
  // A local folder is listed in the view's other mode; an address is not.
  EXPECT_EQ(switchesAtLocal, 1u);
  EXPECT_EQ(switchesAtAddress, 0u);
  EXPECT_EQ(filterBefore, "*.*");
  EXPECT_EQ(field, u"http://host/a/");
  EXPECT_EQ(filterAfter, "*.htm");
}

// The item path is the file view's focused item; on the view's selection
// change the name field follows it when it is a file.
TEST_F(FileDialogOutsideView, TheSelectedItemIsTheFileViewsFocusedItemAndTheNameFollowsIt) {
  struct Case {
    const char* name;
    int32_t selected;  // the selection state's count
    int16_t type;      // the focused item's type
    uint32_t flags;
    int expected;
    std::string path;
    std::u16string field;
  };
  const Case cases[] = {
      {"a file", 1, 1, 0, 1, "C:\\Docs\\plan.bdd", u"plan.bdd"},
      {"a folder", 1, 2, 0, 2, "C:\\Docs\\plan.bdd", u""},
      {"nothing", 0, 1, 0, -1, "", u""},
      // With several to choose, the selection-done event carries the names.
      {"multiple choice", 1, 1, FileDialogFlags::MultiSelect, 1, "C:\\Docs\\plan.bdd", u"typed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingControlClass fileView(CxbwFileViewCtrl::kClsid);
    CBxFileCommonDialog dialog;
    dialog.kind = 1;
    dialog.flags |= FileDialogFlags::UrlMode | c.flags;  // the start folder is not tested
    dialog.initialPath = "C:\\Docs";
    int result = 0;
    std::string path = "left over";
    std::u16string field;
    RunModal(dialog,
             {{USER_TIMER_MINIMUM, [&](HWND window) {
                 SetDlgItemTextW(window, CBxFileBaseDialog::kNameFieldId, u"typed");
                 RecordingControl* view = fileView.Last();
                 SetNumber(SetObject(view, 7), 2, VT_I4, c.selected);
                 SetNumber(SetObject(view, 8), 2, VT_I2, c.type);
                 SetText(view, 3, u"plan.bdd");
                 result = dialog.GetSelectedItemPath(path);
                 FireFileViewEvent(dialog, CBxFileBaseDialog::kFileViewSelectionEvent, {0, 1});
                 field = ItemText(window, CBxFileBaseDialog::kNameFieldId);
                 filedialogtest::Key(VK_ESCAPE);
               }}});
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(path, c.path);
    EXPECT_EQ(field, c.field);
  }
}

}  // namespace filedialogoutsideview_test

namespace filedialogoutsideview_test {

// A template without the toolbar window: its push buttons show as the
// toolbar mask has their command's bit; without a mask, or with a mask of
// none of the toolbar's bits, they stay as the template has them.
TEST_F(FileDialogOutsideView, ThePushButtonsFollowTheToolbarMask) {
  struct Case {
    const char* name;
    uint32_t mask;
    // Visible: 2020 (up), 2055 (Myhome), 2021 (favourite folders), 2022
    // (new folder), 2056 (list switch).
    std::vector<bool> shown;
  };
  const Case cases[] = {
      {"no mask", CBxFileBaseDialog::kNoToolbarMask, {true, true, true, true, true}},
      {"up and list switch", 0x00050000, {true, false, true, false, true}},
      {"Myhome and new folder", 0x40120000, {false, true, true, true, false}},
      {"no toolbar bit", 0x9B, {true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    filedialogtest::OutsideViewStandIns standIns;
    CBxFileCommonDialog dialog;
    dialog.flags |= FileDialogFlags::NoSavedLayout;
    dialog.SetToolbarMask(c.mask);
    std::vector<bool> shown;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         for (UINT id : {2020u, 2055u, 2021u, 2022u, 2056u}) {
                           CBxDlgItem* button = dialog.FindItem(id);
                           shown.push_back(button && button->IsWindowVisible());
                         }
                         PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                       }}});
    EXPECT_EQ(shown, c.shown);
  }
}

}  // namespace filedialogoutsideview_test

namespace filedialogoutsideview_test {

// The commands of a popup's items, separators as 0.
std::vector<UINT> MenuCommands(HMENU menu) {
  std::vector<UINT> commands;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) commands.push_back(GetMenuItemID(menu, i));
  return commands;
}

// The file view's context menu: on a file the file's menu, on a folder or
// nothing the other one, in address mode the address menu; each holds the
// dialog's commands.
TEST_F(FileDialogOutsideView, TheFileViewsContextMenuShowsItsCommands) {
  const std::vector<UINT> fileMenu = {60166, 60162, 60165, 0, 60161, 60160, 0, 60164};
  const std::vector<UINT> otherMenu = {60191, 60161, 60160, 0, 60208, 60164};
  const std::vector<UINT> addressMenu = {60212, 60208};
  struct Case {
    const char* name;
    uint32_t flags;
    int32_t selected;
    int16_t type;
    std::vector<UINT> expected;
  };
  const Case cases[] = {
      {"a file", 0, 1, 1, fileMenu},
      {"a folder", 0, 1, 2, otherMenu},
      {"nothing", 0, 0, 1, otherMenu},
      {"an address", FileDialogFlags::UrlMode, 1, 1, addressMenu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    filedialogtest::OutsideViewStandIns standIns;
    CBxFileCommonDialog dialog;
    dialog.flags |= c.flags | FileDialogFlags::NoSavedLayout;
    dialog.initialPath = "C:\\Docs";
    std::vector<std::vector<UINT>> shown;
    POINT shownAt{};
    BwSetPopupMenuResponder([&](HMENU menu, POINT at) -> UINT {
      shown.push_back(MenuCommands(menu));
      shownAt = at;
      return 0;
    });
    RunModal(dialog,
             {{USER_TIMER_MINIMUM, [&](HWND) {
                 RecordingControl* view = standIns.fileView.Last();
                 SetNumber(SetObject(view, 7), 2, VT_I4, c.selected);
                 SetNumber(SetObject(view, 8), 2, VT_I2, c.type);
                 SetText(view, 3, u"plan.bdd");
                 FireFileViewEvent(dialog, CBxFileBaseDialog::kFileViewContextMenuEvent, {40, 60});
                 filedialogtest::Key(VK_ESCAPE);
               }}});
    BwSetPopupMenuResponder({});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], c.expected);
    EXPECT_EQ(shownAt.x, 40);
    EXPECT_EQ(shownAt.y, 60);
  }
}

}  // namespace filedialogoutsideview_test

namespace filedialogoutsideview_test {

// 60201 shows the directory view left of the splitter, the file view right
// of it; hidden again, the file view takes the whole pane back.
TEST_F(FileDialogOutsideView, TheFolderTreeCommandSplitsThePaneWithTheFileView) {
  filedialogtest::OutsideViewStandIns standIns;
  CBxFileCommonDialog dialog;
  dialog.flags |= FileDialogFlags::NoSavedLayout;
  RECT atStart{}, viewShown{}, treeShown{}, viewHidden{};
  bool treeVisible = true, treeVisibleAfter = true;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       CBxDlgItem* view = dialog.FindItem(CBxFileBaseDialog::kFileViewId);
                       CBxDlgItem* tree = dialog.FindItem(CBxFileBaseDialog::kDirectoryViewId);
                       ASSERT_TRUE(view && tree);
                       view->GetItemRect(&atStart);
                       treeVisible = tree->IsWindowVisible();
                       SendMessageW(window, WM_COMMAND, CBxFileBaseDialog::kCommandFolderTree, 0);
                       EXPECT_TRUE(dialog.FolderTreeShown());
                       EXPECT_TRUE(tree->IsWindowVisible());
                       view->GetItemRect(&viewShown);
                       tree->GetItemRect(&treeShown);
                       SendMessageW(window, WM_COMMAND, CBxFileBaseDialog::kCommandFolderTree, 0);
                       treeVisibleAfter = tree->IsWindowVisible();
                       view->GetItemRect(&viewHidden);
                       PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                     }}});
  EXPECT_FALSE(treeVisible);
  EXPECT_FALSE(treeVisibleAfter);
  // The tree from the pane's left edge to the splitter, the file view from
  // the splitter's right edge to the pane's right edge.
  EXPECT_EQ(treeShown.left, atStart.left);
  EXPECT_GE(treeShown.right, atStart.left + CBxFileBaseDialog::kSplitterLeftRoom);
  EXPECT_EQ(viewShown.left, treeShown.right + CBxFileBaseDialog::kSplitterWidth);
  EXPECT_EQ(viewShown.right, atStart.right);
  EXPECT_EQ(viewShown.top, atStart.top);
  EXPECT_EQ(viewShown.bottom, atStart.bottom);
  EXPECT_TRUE(EqualRect(&viewHidden, &atStart));
}

}  // namespace filedialogoutsideview_test

namespace filedialogoutsideview_test {

// The user chose a folder in the location list: the file view goes there
// at once; the folder it shows already (in any letters) is listed again
// only on a removable drive, whose medium may have changed.
TEST_F(FileDialogOutsideView, TheFileViewFollowsTheLocationListsChoice) {
  filedialogtest::TempFolder folder;
  guard_.Reset([] { BwSetDriveType('A', std::nullopt); });
  BwSetDriveType('A', DRIVE_REMOVABLE);
  const std::u16string start = folder.Wide();
  const std::u16string sub = win::AnsiToWideLenient(folder.Sub());
  std::u16string startUpper = start;
  for (char16_t& ch : startUpper) ch = (ch >= u'a' && ch <= u'z') ? ch - u'a' + u'A' : ch;
  struct Case {
    const char* name;
    std::u16string viewMovedTo;  // where the file view went on its own (empty: nowhere)
    std::u16string chosen;
    std::vector<std::u16string> listed;  // the folders the dialog gave the file view
    size_t refreshes;                    // of the file view
    std::u16string current;
  };
  const Case cases[] = {
      {"another folder", u"", sub, {start, sub}, 0, sub},
      {"the same folder", u"", startUpper, {start}, 0, start},
      {"the same on a removable drive", u"A:\\Docs", u"a:\\DOCS", {start}, 1, u"A:\\Docs"},
      {"nothing chosen", u"", u"", {start}, 0, start},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    filedialogtest::OutsideViewStandIns standIns;
    CBxFileCommonDialog dialog;
    PrepareOverFolder(dialog, folder, 1);
    std::string current;
    size_t refreshes = 0;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND) {
                         RecordingControl* view = standIns.fileView.Last();
                         if (!c.viewMovedTo.empty()) SetText(view, 9, c.viewMovedTo.c_str());
                         const size_t before = MethodCalls(view, 16);
                         SetText(standIns.pathView.Last(), 6, c.chosen.c_str());
                         FireEvent(dialog, CBxFileBaseDialog::kPathViewId,
                                   CBxFileBaseDialog::kPathViewChangeEvent);
                         refreshes = MethodCalls(view, 16) - before;
                         dialog.GetCurrentFolder(current);
                         filedialogtest::Key(VK_ESCAPE);
                       }}});
    EXPECT_EQ(PutTexts(standIns.fileView.Last(), 9), c.listed);
    EXPECT_EQ(refreshes, c.refreshes);
    EXPECT_EQ(current, win::WideToAnsi(c.current).value_or(""));
  }
}

}  // namespace filedialogoutsideview_test

namespace filedialogoutsideview_test {

// The file view's two selection events: where several files may be
// chosen, the names follow when the user ends the selection (event 2),
// quoted as the view gives them; otherwise they follow each change (1002)
// and the end of a selection changes nothing.
TEST_F(FileDialogOutsideView, TheNamesFollowTheSelectionAsTheFlagsSay) {
  struct Case {
    const char* name;
    uint16_t kind;
    uint32_t flags;
    DISPID event;
    std::u16string field;
  };
  const std::u16string quoted = u"\"plan.bdd\" \"会議.bdd\"";
  const Case cases[] = {
      {"several, selection ended", 1, FileDialogFlags::MultiSelect,
       CBxFileBaseDialog::kFileViewSelectionDoneEvent, quoted},
      {"several, new file, selection ended", 3, FileDialogFlags::MultiSelect,
       CBxFileBaseDialog::kFileViewSelectionDoneEvent, quoted},
      {"several, selection changing", 1, FileDialogFlags::MultiSelect,
       CBxFileBaseDialog::kFileViewSelectionEvent, u"typed"},
      {"one, selection ended", 1, 0, CBxFileBaseDialog::kFileViewSelectionDoneEvent, u"typed"},
      {"one, selection changing", 1, 0, CBxFileBaseDialog::kFileViewSelectionEvent, u"plan.bdd"},
      // A save dialog chooses one name: the flag is cleared at start.
      {"save", 2, FileDialogFlags::MultiSelect, CBxFileBaseDialog::kFileViewSelectionDoneEvent,
       u"typed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    filedialogtest::TempFolder folder;
    filedialogtest::OutsideViewStandIns standIns;
    CBxFileCommonDialog dialog;
    PrepareOverFolder(dialog, folder, c.kind, c.flags);
    std::u16string field;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         SetDlgItemTextW(window, CBxFileBaseDialog::kNameFieldId, u"typed");
                         RecordingControl* view = standIns.fileView.Last();
                         SetNumber(SetObject(view, 7), 2, VT_I4, 2);
                         SetNumber(SetObject(view, 8), 2, VT_I2, 1);
                         SetText(view, 3, u"plan.bdd");
                         SetText(view, 23, quoted.c_str());
                         FireFileViewEvent(dialog, c.event, {0, 1});
                         field = ItemText(window, CBxFileBaseDialog::kNameFieldId);
                         filedialogtest::Key(VK_ESCAPE);
                       }}});
    EXPECT_EQ(field, c.field);
  }
}

// The rows of the information pane (list 2012).
int InfoPaneRows(HWND window) {
  HWND pane = GetDlgItem(window, CBxFileBaseDialog::kInfoListId);
  return pane ? static_cast<int>(SendMessageW(pane, LVM_GETITEMCOUNT, 0, 0)) : -1;
}

// In the style with document information the pane is filled 500 ms after
// the file view's last selection change or folder change (timer 2002):
// each change starts the wait again. (Choosing the style fills it at
// once; the test empties it then, so that only the timer's filling shows.)
// In the list style the pane stays empty.
TEST_F(FileDialogOutsideView, TheInformationPaneFollows500MillisecondsAfterTheLastChange) {
  struct Case {
    const char* name;
    UINT style;  // the command of the style chosen
    DISPID change;
    std::vector<int> rows;  // after each look
  };
  const Case cases[] = {
      {"selection", 60204, CBxFileBaseDialog::kFileViewSelectionEvent, {0, 0, 0, 1}},
      {"folder", 60204, CBxFileBaseDialog::kFileViewUpdateEvent, {0, 0, 0, 1}},
      {"list style", 60202, CBxFileBaseDialog::kFileViewSelectionEvent, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    filedialogtest::TempFolder folder;
    filedialogtest::OutsideViewStandIns standIns;
    CBxFileCommonDialog dialog;
    PrepareOverFolder(dialog, folder, 1);
    std::vector<int> rows;
    auto change = [&](HWND window) {
      FireFileViewEvent(dialog, c.change,
                        c.change == CBxFileBaseDialog::kFileViewSelectionEvent
                            ? std::vector<LONG>{0, 1}
                            : std::vector<LONG>{});
      rows.push_back(InfoPaneRows(window));
    };
    auto look = [&](HWND window) { rows.push_back(InfoPaneRows(window)); };
    // The start's own wait is over before the style is chosen.
    RunModal(dialog, {{600,
                       [&](HWND window) {
                         SendMessageW(window, WM_COMMAND, c.style, 0);
                         SendDlgItemMessageW(window, CBxFileBaseDialog::kInfoListId,
                                             LVM_DELETEALLITEMS, 0, 0);
                         change(window);
                       }},
                      {400, change},
                      {400, look},
                      {200, look},
                      {USER_TIMER_MINIMUM, [](HWND) { filedialogtest::Key(VK_ESCAPE); }}});
    EXPECT_EQ(rows, c.rows);
  }
}

// Puts width into column of the file view as the user's dragging does.
void SetColumnWidth(RecordingControl* view, short column, LONG width) {
  COleDispatchDriver driver(view, FALSE);
  driver.InvokeHelper(26, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I2 PTS_I4, column, width);
}

std::optional<std::vector<uint8_t>> StoredFilerValue() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Brindlewax\\Common\\Filer", 0, KEY_READ, &key) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  DWORD size = 0;
  DWORD type = 0;
  std::optional<std::vector<uint8_t>> bytes;
  if (RegQueryValueExW(key, u"Dialog", nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
    bytes.emplace(size);
    RegQueryValueExW(key, u"Dialog", nullptr, &type, bytes->data(), &size);
  }
  RegCloseKey(key);
  return bytes;
}

uint16_t U16At(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The shared layout gives the file view its column text, the number that
// goes with it and each width known; what the view reports when the
// window closes is stored (a text or width it does not report keeps the
// one read): a text item (tag 3, two bytes a character and the NUL), the
// number (tag 1) and, after the splitter and the viewer window's four
// values, the eight widths (tag 2), -1 for those never known.
TEST_F(FileDialogOutsideView, TheFileViewsColumnsComeFromAndGoBackToTheSharedLayout) {
  core::FilerLayoutValue stored;
  stored.columnText = u"名前,ｻｲｽﾞ";
  stored.columnNumber = 2;
  stored.columnWidths = {120, -1, 80, -1, -1, -1, -1, -1};
  const std::vector<uint8_t> block = core::BuildFilerLayoutBlock(stored);
  struct Case {
    const char* name;
    bool viewReports;
    std::u16string text;
    int16_t number;
    std::array<int32_t, 8> widths;
  };
  const Case cases[] = {
      {"the view reports its columns",
       true,
       u"名前,更新日時",
       3,
       {150, 95, 80, -1, -1, -1, -1, 60}},
      // No text, and widths of 0 and -1: the number alone is not taken.
      {"the view reports no text and no widths",
       false,
       u"名前,ｻｲｽﾞ",
       2,
       {120, -1, 80, -1, -1, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"SOFTWARE\\Brindlewax\\Common\\Filer", 0, nullptr,
                              0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, u"Dialog", 0, REG_BINARY, block.data(), static_cast<DWORD>(block.size()));
    RegCloseKey(key);
    filedialogtest::TempFolder folder;
    filedialogtest::OutsideViewStandIns standIns;
    CBxFileCommonDialog dialog;
    dialog.initialFolder = folder.Windows();
    std::vector<std::u16string> texts;
    std::vector<LONG> numbersPut;
    std::vector<std::vector<LONG>> widthsPut;
    RunModal(dialog,
             {{USER_TIMER_MINIMUM, [&](HWND) {
                 RecordingControl* view = standIns.fileView.Last();
                 texts = PutTexts(view, 20);
                 for (const outside::RecordedControlCall& call : view->Calls()) {
                   if (!(call.flags & DISPATCH_PROPERTYPUT)) continue;
                   if (call.id == 21) numbersPut.push_back(call.args.back().value.iVal);
                   if (call.id == 26) {
                     widthsPut.push_back({call.args[0].value.iVal, call.args[1].value.lVal});
                   }
                 }
                 if (c.viewReports) {
                   SetText(view, 20, u"名前,更新日時");
                   SetNumber(view, 21, VT_I2, 3);
                   SetColumnWidth(view, 0, 150);
                   SetColumnWidth(view, 1, 95);
                   SetColumnWidth(view, 7, 60);
                 } else {
                   SetText(view, 20, u"");
                   SetNumber(view, 21, VT_I2, 7);
                   SetColumnWidth(view, 0, 0);
                   SetColumnWidth(view, 2, -1);
                 }
                 filedialogtest::Key(VK_ESCAPE);
               }}});
    EXPECT_EQ(texts, std::vector<std::u16string>{u"名前,ｻｲｽﾞ"});
    EXPECT_EQ(numbersPut, std::vector<LONG>{2});
    EXPECT_EQ(widthsPut, (std::vector<std::vector<LONG>>{{0, 120}, {2, 80}}));
    const std::optional<std::vector<uint8_t>> value = StoredFilerValue();
    ASSERT_TRUE(value.has_value());
    const std::vector<uint8_t>& bytes = *value;
    const size_t textSize = c.text.size() * 2 + 2;
    ASSERT_EQ(bytes.size(), 96 + 4 + textSize + 6 + 13 * 8);
    EXPECT_EQ(U16At(bytes, 2), 1);  // version
    EXPECT_EQ(U16At(bytes, 96), 3);
    EXPECT_EQ(U16At(bytes, 98), textSize);
    std::u16string text;
    for (size_t at = 100; at + 2 < 100 + textSize; at += 2) text.push_back(U16At(bytes, at));
    EXPECT_EQ(text, c.text);
    size_t at = 100 + textSize;
    EXPECT_EQ(U16At(bytes, at), 1);
    EXPECT_EQ(U16At(bytes, at + 2), 2);
    EXPECT_EQ(static_cast<int16_t>(U16At(bytes, at + 4)), c.number);
    // The widths are the last eight of the thirteen numbers.
    at += 6 + 5 * 8;
    for (int32_t width : c.widths) {
      EXPECT_EQ(U16At(bytes, at), 2);
      EXPECT_EQ(U16At(bytes, at + 2), 4);
      EXPECT_EQ(static_cast<int32_t>(U16At(bytes, at + 4) | U16At(bytes, at + 6) << 16), width);
      at += 8;
    }
  }
}

}  // namespace filedialogoutsideview_test

namespace filedialogoutsideview_test {

// When the file view moves to a folder on a removable drive, the folder is
// opened once: a medium that cannot be read is told at once. A folder on a
// fixed drive is not opened.
TEST_F(FileDialogOutsideView, AFolderOnARemovableDriveIsCheckedWhenTheFileViewGoesThere) {
  filedialogtest::TempFolder folder;
  guard_.Reset([] { BwSetDriveType('A', std::nullopt); });
  BwSetDriveType('A', DRIVE_REMOVABLE);
  struct Case {
    const char* name;
    std::u16string movedTo;
    std::u16string told;  // the message's first line
  };
  const Case cases[] = {
      {"removable drive without a medium", u"A:\\Docs", u"ファイルを開けません。"},
      {"fixed drive", win::AnsiToWideLenient(folder.Sub()), u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    filedialogtest::OutsideViewStandIns standIns;
    CBxFileCommonDialog dialog;
    PrepareOverFolder(dialog, folder, 1);
    std::u16string told;
    RunModal(dialog, {{USER_TIMER_MINIMUM,
                       [&](HWND) {
                         SetText(standIns.fileView.Last(), 9, c.movedTo.c_str());
                         FireFileViewEvent(dialog, CBxFileBaseDialog::kFileViewUpdateEvent);
                       }},
                      {USER_TIMER_MINIMUM,
                       [&](HWND) {
                         told = filedialogtest::MessageShown();
                         filedialogtest::Key(told.empty() ? VK_ESCAPE : VK_RETURN);
                       }},
                      {USER_TIMER_MINIMUM, [](HWND) { filedialogtest::Key(VK_ESCAPE); }}});
    EXPECT_EQ(told, c.told);
  }
}

}  // namespace filedialogoutsideview_test

namespace filedialogoutsideview_test {

// A double click on an item of the file view (its open event): the name
// follows and OK runs, so an existing file is chosen; a save dialog only
// proposes the focused file's name and puts the focus in the name field.
TEST_F(FileDialogOutsideView, OpeningAnItemChoosesItOrProposesItsName) {
  struct Case {
    const char* name;
    uint16_t kind;
    int32_t selected;  // the selection state's count
    INT_PTR result;
    std::u16string field;
    bool nameFocused;
  };
  const Case cases[] = {
      {"open", 1, 1, IDOK, u"plan.bdd", false},
      {"save", 2, 1, IDCANCEL, u"plan.bdd", true},
      {"save, nothing focused", 2, 0, IDCANCEL, u"typed", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    filedialogtest::TempFolder folder;
    filedialogtest::OutsideViewStandIns standIns;
    CBxFileCommonDialog dialog;
    PrepareOverFolder(dialog, folder, c.kind);
    std::u16string field;
    bool nameFocused = false;
    const INT_PTR result =
        RunModal(dialog, {{USER_TIMER_MINIMUM,
                           [&](HWND window) {
                             SetDlgItemTextW(window, CBxFileBaseDialog::kNameFieldId, u"typed");
                             // The focus elsewhere, as after the user's double click.
                             SetFocus(GetDlgItem(window, IDCANCEL));
                             RecordingControl* view = standIns.fileView.Last();
                             SetNumber(SetObject(view, 7), 2, VT_I4, c.selected);
                             SetNumber(SetObject(view, 8), 2, VT_I2, 1);
                             SetText(view, 3, u"plan.bdd");
                             FireFileViewEvent(dialog, CBxFileBaseDialog::kFileViewOpenEvent);
                             field = ItemText(window, CBxFileBaseDialog::kNameFieldId);
                             HWND name = GetDlgItem(window, CBxFileBaseDialog::kNameFieldId);
                             nameFocused = GetFocus() == name || IsChild(name, GetFocus());
                           }},
                          {USER_TIMER_MINIMUM, [](HWND window) {
                             if (window) filedialogtest::Key(VK_ESCAPE);
                           }}});
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(field, c.field);
    EXPECT_EQ(nameFocused, c.nameFocused);
  }
}

}  // namespace filedialogoutsideview_test
