// The file dialog's view styles: the catalog numbers them 1, 2, 4, 3 and
// the list's attach asks it for the list's own style by those numbers (not
// by the list's type numbers 3 and 4, which name the document views);
// styles 3 and 4 show their pane right of the file list in place of the
// folder tree, and what the catalog reports becomes the style in use, the
// list switch's command and, as the last list style, the stored style.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../../core/controls/CatalogBrowser.h"
#include "FileCommonDialog.h"
#include "FileDialogLayout.h"
#include "FileDialogRun.h"

namespace filedialogviewstyle_test {

using filedialogtest::ClientRectOf;
using filedialogtest::Close;
using filedialogtest::RunModal;
using filedialogtest::TempFolder;

class FileDialogViewStyle : public filedialogtest::FileDialogRunTest {
 protected:
  static void Keep(CBxFileBaseDialog& dialog) {
    dialog.flags |= FileDialogFlags::PlainLayout;
    dialog.recordId = 2003;
    dialog.recordPath = "\\Dravik\\11.0\\USER\\Dialog2\\";
  }
  // The catalog reports its view (as its own number) to the dialog.
  static void Report(CBxFileBaseDialog& dialog, LONG view) {
    BwVdaCatalogReport(dialog.Browser()->Source(), [view](ICatalogSink* sink, ICatalogEventSink*) {
      sink->SetViewMode(0, view);
    });
    filedialogtest::Pump();
  }
};

// The file list of the plain template is a list: attaching it asks the
// catalog for its view 1, and a stored details style then for 2.
TEST_F(FileDialogViewStyle, TheListsAttachAsksForTheListViewByTheCatalogsNumber) {
  struct Case {
    const char* name;
    int16_t stored;  // 0: nothing stored
    std::vector<int64_t> views;
  };
  const Case cases[] = {
      {"nothing stored: the default list style", 0, {1, 1}},
      {"details stored", 2, {1, 2}},
      {"document information stored", 3, {1, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BwVdaCatalogReset();
    RegDeleteTreeW(HKEY_CURRENT_USER, u"SOFTWARE\\Brindlewax");
    if (c.stored) {
      core::FileDialogLayoutOptions options;
      options.recordId = 2003;
      options.recordPath = u"\\Dravik\\11.0\\USER\\Dialog2\\";
      options.flags = FileDialogFlags::KeepViewStyle;
      core::FileDialogSavedLayout layout;
      layout.Load(options);
      core::FileDialogClosingState closing;
      closing.current.viewStyle = c.stored;
      layout.Save(options, closing);
    }
    CBxFileCommonDialog dialog;
    Keep(dialog);
    RunModal(dialog, {{USER_TIMER_MINIMUM, [](HWND window) { Close(window); }}});
    EXPECT_EQ(filedialogtest::ViewRequests(), c.views);
  }
}

// The catalog's reports: 4 (style 3) shows the document-information list
// right of the splitter, hides the folder tree and moves the list switch to
// style 3; 1 hides the list again and gives the file list the whole pane.
TEST_F(FileDialogViewStyle, StyleThreeShowsItsPaneInPlaceOfTheTree) {
  TempFolder folder;
  ASSERT_TRUE(BwVdaCatalogLoadFolder(folder.Wide()));
  CBxFileCommonDialog dialog;
  Keep(dialog);
  dialog.flags |= FileDialogFlags::ShowFolderTree;
  dialog.initialFolder = folder.Windows();
  struct Seen {
    int style = 0;
    bool tree = false, info = false, splitter = false;
    RECT list{}, pane{}, bar{}, treeRect{};
    std::vector<UINT> toolbar;
  };
  auto look = [&dialog](HWND window) {
    Seen seen;
    seen.style = dialog.ViewStyle();
    seen.tree = IsWindowVisible(GetDlgItem(window, CBxFileBaseDialog::kFolderTreeId));
    seen.info = IsWindowVisible(GetDlgItem(window, CBxFileBaseDialog::kInfoListId));
    seen.splitter = IsWindowVisible(GetDlgItem(window, CBxFileBaseDialog::kSplitterId));
    seen.list = ClientRectOf(window, CBxFileBaseDialog::kFileListId);
    seen.treeRect = ClientRectOf(window, CBxFileBaseDialog::kFolderTreeId);
    seen.pane = ClientRectOf(window, CBxFileBaseDialog::kInfoListId);
    seen.bar = ClientRectOf(window, CBxFileBaseDialog::kSplitterId);
    seen.toolbar = filedialogtest::ToolbarCommands(window);
    return seen;
  };
  Seen atStart, three, one;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       atStart = look(window);
                       Report(dialog, 4);
                       three = look(window);
                       Report(dialog, 1);
                       one = look(window);
                       Close(window);
                     }}});
  EXPECT_TRUE(atStart.tree);
  EXPECT_EQ(three.style, 3);
  EXPECT_FALSE(three.tree);
  EXPECT_TRUE(three.info);
  EXPECT_TRUE(three.splitter);
  // The file list where the tree stood, the splitter, then the pane up to
  // the file list's right edge at start.
  EXPECT_EQ(three.list.left, atStart.treeRect.left);
  EXPECT_EQ(three.bar.left, three.list.right);
  EXPECT_EQ(three.pane.left, three.bar.right);
  EXPECT_EQ(three.pane.right, atStart.list.right);
  EXPECT_EQ(three.toolbar[4], 60280u);
  EXPECT_EQ(one.style, 1);
  EXPECT_FALSE(one.info);
  EXPECT_FALSE(one.splitter);
  EXPECT_EQ(one.list.right, atStart.list.right);
  EXPECT_EQ(one.toolbar[4], 60278u);
}

// Style 3 is never stored: the last list style the catalog reported is.
TEST_F(FileDialogViewStyle, TheLastListStyleIsStoredForStyleThree) {
  TempFolder folder;
  ASSERT_TRUE(BwVdaCatalogLoadFolder(folder.Wide()));
  {
    CBxFileCommonDialog dialog;
    Keep(dialog);
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&dialog](HWND window) {
                         Report(dialog, 2);
                         Report(dialog, 4);
                         Close(window);
                       }}});
  }
  core::FileDialogLayoutOptions options;
  options.recordId = 2003;
  options.recordPath = u"\\Dravik\\11.0\\USER\\Dialog2\\";
  core::FileDialogSavedLayout layout;
  layout.Load(options);
  EXPECT_EQ(layout.State().viewStyle, 2);
}

// The list switch's arrow opens a column of the four styles with their
// tips; a click on one sends it to the catalog at once (style 3 as its
// number 4) and the switch carries it. With NoDocumentViews the column
// offers two.
TEST_F(FileDialogViewStyle, TheArrowsFlyoutChoosesAStyle) {
  struct Case {
    const char* name;
    uint32_t flags;
    int chosen;  // 0-based button of the column
    size_t buttons;
    std::vector<int64_t> views;
    UINT carried;
  };
  const Case cases[] = {
      {"document information", 0, 2, 4, {4}, 60280},
      {"details without the document views", FileDialogFlags::NoDocumentViews, 1, 2, {2}, 60279},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BwVdaCatalogReset();
    CBxFileCommonDialog dialog;
    dialog.flags |= FileDialogFlags::PlainLayout | c.flags;
    HWND flyout = nullptr;
    std::vector<UINT> column;
    std::vector<int64_t> views;
    std::vector<UINT> toolbar;
    auto switchRect = [](HWND window) {
      HWND bar = GetDlgItem(window, CBxFileBaseDialog::kToolbarId);
      const std::vector<UINT> commands = filedialogtest::ToolbarCommands(window);
      RECT r{};
      SendMessageW(bar, BFXTB_GETITEMRECT,
                   static_cast<WPARAM>(std::find(commands.begin(), commands.end(), 60278u) -
                                       commands.begin()),
                   reinterpret_cast<LPARAM>(&r));
      MapWindowPoints(bar, nullptr, reinterpret_cast<POINT*>(&r), 2);
      return r;
    };
    RunModal(dialog, {{USER_TIMER_MINIMUM,
                       [&](HWND window) {
                         BwVdaCatalogReset();
                         const RECT r = switchRect(window);
                         // The arrow is the button's right end.
                         BwFeedClick(r.right - 2, (r.top + r.bottom) / 2);
                       }},
                      {USER_TIMER_MINIMUM,
                       [&](HWND window) {
                         flyout = reinterpret_cast<HWND>(SendMessageW(
                             GetDlgItem(window, CBxFileBaseDialog::kToolbarId), BFXTB_GETFLYOUT,
                             0, 0));
                         if (!flyout) return;
                         const auto count =
                             static_cast<int>(SendMessageW(flyout, BFXTB_GETITEMCOUNT, 0, 0));
                         for (int i = 0; i < count; ++i) {
                           ToolbarButtonInfo info{};
                           SendMessageW(flyout, BFXTB_GETBUTTONINFO, static_cast<WPARAM>(i),
                                        reinterpret_cast<LPARAM>(&info));
                           const uint32_t command = info.item.command;
                           column.push_back(command);
                         }
                         RECT b{};
                         SendMessageW(flyout, BFXTB_GETITEMRECT, static_cast<WPARAM>(c.chosen),
                                      reinterpret_cast<LPARAM>(&b));
                         POINT p{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
                         ClientToScreen(flyout, &p);
                         BwFeedClick(p.x, p.y);
                       }},
                      {USER_TIMER_MINIMUM, [&](HWND window) {
                         views = filedialogtest::ViewRequests();
                         toolbar = filedialogtest::ToolbarCommands(window);
                         Close(window);
                       }}});
    ASSERT_NE(flyout, nullptr);
    std::vector<UINT> expected;
    for (size_t i = 0; i < c.buttons; ++i) expected.push_back(60278 + static_cast<UINT>(i));
    EXPECT_EQ(column, expected);
    EXPECT_EQ(views, c.views);
    EXPECT_NE(std::find(toolbar.begin(), toolbar.end(), c.carried), toolbar.end());
  }
}

}  // namespace filedialogviewstyle_test
