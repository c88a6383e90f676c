// The template group dialogs run modally with fed clicks and keys: new
// group names, the name and folder checks of the add or change dialog, the
// row chosen after a delete, the read-only group list, the missing folder
// on a CD-ROM drive, the back button of the category level, the template
// commands' group loop up to the viewer, and the group list's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../core/filefront/FileViewerClient.h"
#include "../../core/filefront/TemplateCommands.h"
#include "../../core/filefront/TemplateGroupDialogs.h"
#include "../commondialogs/DialogKeys.h"
#include "../commondialogs/ModalDialogSteps.h"
#include "TemplateGroupsTestSupport.h"
#include "WindowPicture.h"
#include "com/ComApi.h"
#include "outside/FileViewer.h"
#include "win/Drives.h"
#include "win/ListControls.h"
#include "win/MessageBox.h"

namespace templatedialogtest {

namespace ff = core::filefront;
namespace fs = std::filesystem;
using templatetest::CodeText;
using testsupport::DialogStep;

constexpr UINT kList = 1000;

HWND List(HWND dialog) { return GetDlgItem(dialog, kList); }

int RowCount(HWND dialog) {
  return static_cast<int>(SendMessageW(List(dialog), LVM_GETITEMCOUNT, 0, 0));
}
int SelectedRow(HWND dialog) {
  return static_cast<int>(
      SendMessageW(List(dialog), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}
std::u16string RowText(HWND dialog, int row, int column = 0) {
  char16_t text[300] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = reinterpret_cast<LPWSTR>(text);
  item.cchTextMax = 300;
  SendMessageW(List(dialog), LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(&item));
  return text;
}
int RowNamed(HWND dialog, const std::u16string& name) {
  for (int row = 0; row < RowCount(dialog); ++row)
    if (RowText(dialog, row) == name) return row;
  return -1;
}

POINT RowPoint(HWND dialog, int row) {
  RECT r{};
  r.left = LVIR_LABEL;
  SendMessageW(List(dialog), LVM_GETITEMRECT, static_cast<WPARAM>(row),
               reinterpret_cast<LPARAM>(&r));
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(List(dialog), &p);
  return p;
}
void ClickRow(HWND dialog, int row) {
  const POINT p = RowPoint(dialog, row);
  BwFeedClick(p.x, p.y);
  BwFeedMouseMove(-100, -100);
}
void DoubleClickRow(HWND dialog, int row) {
  const POINT p = RowPoint(dialog, row);
  BwFeedClick(p.x, p.y);
  BwFeedClick(p.x, p.y);
  BwFeedMouseMove(-100, -100);
}
void Click(HWND dialog, UINT id) { testsupport::ClickDialogItem(dialog, id); }
// The last row by the keyboard: a click on the first row, then End.
void SelectLastRow(HWND dialog) {
  ClickRow(dialog, 0);
  dialogkeys::Key(VK_END);
}
// The first row by the keyboard: a click on the selected row (the list
// reopens with the row last chosen in view), then Home.
void SelectFirstRow(HWND dialog) {
  ClickRow(dialog, std::max(SelectedRow(dialog), 0));
  dialogkeys::Key(VK_HOME);
}

bool Enabled(HWND dialog, UINT id) {
  CBxDialog* d = CBxDialog::FromDialogWindow(dialog);
  CBxDlgItem* item = d ? d->FindItem(id) : nullptr;
  if (item) return (item->Style() & WS_DISABLED) == 0;
  HWND window = GetDlgItem(dialog, static_cast<int>(id));
  return window && IsWindowEnabled(window);
}
bool Shown(HWND dialog, UINT id) {
  CBxDialog* d = CBxDialog::FromDialogWindow(dialog);
  CBxDlgItem* item = d ? d->FindItem(id) : nullptr;
  return item && (item->Style() & WS_VISIBLE) != 0;
}

// Replaces an edit's text as the user does: a click into it, End, the
// old text rubbed out, then the new characters (Japanese ones as the input
// method hands them over, as characters).
void TypeInto(HWND dialog, UINT id, const std::u16string& text) {
  Click(dialog, id);
  dialogkeys::Key(VK_END);
  HWND edit = GetDlgItem(dialog, static_cast<int>(id));
  for (size_t n = dialogkeys::EditText(dialog, static_cast<int>(id)).size(); n > 0; --n)
    SendMessageW(edit, WM_CHAR, 0x08, 0);
  for (char16_t c : text) SendMessageW(edit, WM_CHAR, c, 0);
}

class TemplateGroupDialogs : public templatetest::TemplateGroups {
 protected:
  void SetUp() override {
    TemplateGroups::SetUp();
    dialogkeys::GuardDialogRun(guard_);
    guard_.AtEnd([] { ff::SetTemplateViewerStandIn(nullptr); });
    guard_.AtEnd([] { BwSetDriveType('C', std::nullopt); });
    // The template commands connect to the file viewer before any dialog.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    guard_.AtEnd(CoUninitialize);
    auto viewer = std::make_shared<outside::FileViewerClass>();
    guard_.AtEnd([viewer]() mutable {
      ff::ReleaseFileViewerClient();
      viewer.reset();
    });
    AnswerMessages({ff::kGroupFolderUncheckable, ff::kGroupFolderMissingOnCdRom,
                    ff::kGroupFolderMissing, ff::kDeleteGroupQuestion, ff::kEmptyGroupName,
                    ff::kGroupNameInUse, ff::kStockFileNotWritable});
  }

  // The built-in groups, then user groups of these names whose folders
  // exist below the test's folder.
  void GroupsWithUserGroups(ff::TemplateGroupList& list, const std::vector<std::u16string>& names) {
    list.LoadDefaultGroups();
    for (const std::u16string& name : names) {
      fs::create_directories(dir_ / "user" / std::string(name.begin(), name.end()));
      list.AddNewGroup(name, Windows("user") + u"\\" + name + u"\\");
    }
  }

  bool Shows(uint32_t code) const {
    for (const std::u16string& text : shown)
      if (text.find(CodeText(code)) != std::u16string::npos) return true;
    return false;
  }
};

// "新規" + the smallest free number: the first new group is 新規1, the
// next 新規2; both are added with the default folder below the root.
TEST_F(TemplateGroupDialogs, NewGroupsAreNamedNew1ThenNew2) {
  ff::TemplateGroupList list;
  list.LoadDefaultGroups();
  std::vector<std::u16string> proposed;
  ff::TemplateGroupListDialog dialog(1, &list);
  const INT_PTR result = testsupport::RunDialogWithSteps(
      dialog,
      {[](HWND w) { Click(w, ff::TemplateGroupListDialog::kAddId); },
       [&](HWND w) {
         proposed.push_back(dialogkeys::EditText(w, ff::TemplateGroupEditDialog::kNameEditId));
         Click(w, IDOK);
       },
       [](HWND w) { Click(w, ff::TemplateGroupListDialog::kAddId); },
       [&](HWND w) {
         proposed.push_back(dialogkeys::EditText(w, ff::TemplateGroupEditDialog::kNameEditId));
         dialogkeys::Key(VK_RETURN);
       },
       [](HWND w) { Click(w, IDCANCEL); }});
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(proposed, (std::vector<std::u16string>{u"新規1", u"新規2"}));
  ASSERT_EQ(list.GetRecordCount(), 14);
  for (int i : {12, 13}) {
    ff::TemplateGroupRecord record;
    ASSERT_TRUE(list.GetRecord(i, &record));
    EXPECT_EQ(ff::FieldText(record.name), i == 12 ? u"新規1" : u"新規2");
    EXPECT_EQ(ff::FieldText(record.folder), Windows("templates") + u"\\");
    EXPECT_EQ(record.bitmapId, 771);
    EXPECT_EQ(record.builtInIndex, -1);
  }
}

// The add or change dialog's OK: a name in use is refused (built-in ones
// too) unless a changed group keeps its own; an empty name is refused; the
// folder gets its trailing backslash.
TEST_F(TemplateGroupDialogs, TheEditDialogChecksTheNameAndEndsTheFolderWithABackslash) {
  struct Case {
    const char* what;
    bool add;
    std::u16string name;
    std::u16string folder;
    INT_PTR result;
    uint32_t message;  // 0: none
  } cases[] = {
      {"own name kept", false, u"mine", u"C:\\tg\\mine", IDOK, 0},
      {"other user name", false, u"yours", u"C:\\tg\\mine\\", IDCANCEL, ff::kGroupNameInUse},
      {"built-in name in change", false, u"ビジネス", u"C:\\tg\\mine\\", IDCANCEL,
       ff::kGroupNameInUse},
      {"built-in name in add", true, u"ビジネス", u"C:\\tg\\b", IDCANCEL, ff::kGroupNameInUse},
      {"user name in add", true, u"mine", u"C:\\tg\\b", IDCANCEL, ff::kGroupNameInUse},
      {"empty name", true, u"", u"C:\\tg\\b", IDCANCEL, ff::kEmptyGroupName},
      {"new name", true, u"新しい", u"C:\\tg\\new", IDOK, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shown.clear();
    ff::TemplateGroupList list;
    GroupsWithUserGroups(list, {u"mine", u"yours"});
    ff::TemplateGroupRecord input;
    ASSERT_TRUE(list.GetRecord(12, &input));
    ff::TemplateGroupEditDialog dialog(c.add, &list);
    if (!c.add) dialog.SetInput(input);
    bool stayedOpen = false;
    const INT_PTR result = testsupport::RunDialogWithSteps(
        dialog, {[&](HWND w) { TypeInto(w, ff::TemplateGroupEditDialog::kFolderEditId, c.folder); },
                 [&](HWND w) { TypeInto(w, ff::TemplateGroupEditDialog::kNameEditId, c.name); },
                 [](HWND w) { Click(w, IDOK); },
                 [&](HWND w) {
                   // A refused name leaves the dialog open.
                   stayedOpen = w && CBxDialog::FromDialogWindow(w) == &dialog;
                   if (stayedOpen) Click(w, IDCANCEL);
                 }});
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(stayedOpen, c.result != IDOK);
    if (c.message) {
      EXPECT_EQ(shown, std::vector<std::u16string>{CodeText(c.message)});
    } else {
      EXPECT_TRUE(shown.empty());
    }
    if (result == IDOK) {
      EXPECT_EQ(ff::FieldText(dialog.Output().name), c.name);
      std::u16string folder = c.folder;
      if (folder.back() != u'\\') folder += u'\\';
      EXPECT_EQ(ff::FieldText(dialog.Output().folder), folder);
    }
  }
}

// Deleting the last row: the group list selects the new last row, the
// sort table row 0. Answer 5 deletes. (The last row lies below the list's
// visible part: it is reached by the keyboard.)
TEST_F(TemplateGroupDialogs, DeletingTheLastRowSelectsTheNewLastRowOrRowZero) {
  ff::TemplateGroupList list;
  GroupsWithUserGroups(list, {u"one", u"two"});
  answers = {5};
  int selectedAfter = -2;
  std::u16string lastShown;
  ff::TemplateGroupListDialog groups(1, &list);
  testsupport::RunDialogWithSteps(groups,
                                  {[](HWND w) { SelectLastRow(w); },
                                   [](HWND w) { Click(w, ff::TemplateGroupListDialog::kDeleteId); },
                                   [&](HWND w) {
                                     selectedAfter = SelectedRow(w);
                                     lastShown = RowText(w, RowCount(w) - 1);
                                     Click(w, IDCANCEL);
                                   }});
  EXPECT_EQ(shown, std::vector<std::u16string>{CodeText(ff::kDeleteGroupQuestion)});
  EXPECT_EQ(selectedAfter, 12);
  EXPECT_EQ(lastShown, u"one");
  EXPECT_EQ(list.GetRecordCount(), 13);

  answers = {5};
  shown.clear();
  ff::TemplateGroupSortDialog sort(&list, 12);
  testsupport::RunDialogWithSteps(sort,
                                  {[](HWND w) { Click(w, ff::TemplateGroupSortDialog::kDeleteId); },
                                   [&](HWND w) {
                                     selectedAfter = SelectedRow(w);
                                     Click(w, IDOK);
                                   }});
  EXPECT_EQ(selectedAfter, 0);
  EXPECT_EQ(sort.Selection(), 0);
  EXPECT_EQ(list.GetRecordCount(), 12);
  EXPECT_EQ(shown.size(), 1u);
}

// A record whose picture is missing still has its row (with the user
// groups' picture): the rows stand for the records, so a delete of the
// last row deletes the last record.
TEST_F(TemplateGroupDialogs, ARecordWithoutItsPictureKeepsItsRow) {
  ff::TemplateGroupList list;
  GroupsWithUserGroups(list, {u"one", u"two"});
  ff::TemplateGroupRecord pictureless;
  ASSERT_TRUE(list.GetRecord(0, &pictureless));
  pictureless.bitmapId = 99999;
  list.InsertRecordBefore(0, pictureless);
  const int records = list.GetRecordCount();
  answers = {5};
  int rows = -1;
  ff::TemplateGroupListDialog groups(1, &list);
  testsupport::RunDialogWithSteps(groups,
                                  {[&rows](HWND w) {
                                     rows = RowCount(w);
                                     SelectLastRow(w);
                                   },
                                   [](HWND w) { Click(w, ff::TemplateGroupListDialog::kDeleteId); },
                                   [](HWND w) { Click(w, IDCANCEL); }});
  EXPECT_EQ(rows, records);
  ASSERT_EQ(list.GetRecordCount(), records - 1);
  ff::TemplateGroupRecord last;
  ASSERT_TRUE(list.GetRecord(records - 2, &last));
  EXPECT_EQ(ff::FieldText(last.name), u"one");
}

// Without editing (a stock file that cannot be written) add, delete,
// change and sort are disabled, for a user group too; with editing the
// built-in groups still cannot be deleted or changed.
TEST_F(TemplateGroupDialogs, AReadOnlyGroupListDisablesEditing) {
  struct Case {
    int editing;
    int row;
    bool add, remove, change, sort;
  } cases[] = {{0, 12, false, false, false, false},
               {0, 0, false, false, false, false},
               {1, 12, true, true, true, true},
               {1, 0, true, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.editing << " row " << c.row);
    ff::TemplateGroupList list;
    GroupsWithUserGroups(list, {u"mine"});
    ff::TemplateGroupListDialog dialog(0, &list);
    dialog.SetEditingAllowed(c.editing);
    bool states[4] = {};
    testsupport::RunDialogWithSteps(
        dialog, {[&](HWND w) { c.row == 0 ? SelectFirstRow(w) : SelectLastRow(w); },
                 [&](HWND w) {
                   states[0] = Enabled(w, ff::TemplateGroupListDialog::kAddId);
                   states[1] = Enabled(w, ff::TemplateGroupListDialog::kDeleteId);
                   states[2] = Enabled(w, ff::TemplateGroupListDialog::kChangeId);
                   states[3] = Enabled(w, ff::TemplateGroupListDialog::kSortId);
                   Click(w, IDCANCEL);
                 }});
    EXPECT_EQ(states[0], c.add);
    EXPECT_EQ(states[1], c.remove);
    EXPECT_EQ(states[2], c.change);
    EXPECT_EQ(states[3], c.sort);
  }
}

// The template commands read the stock file's writability: one that
// cannot be written is reported, and the group list is shown read-only.
TEST_F(TemplateGroupDialogs, TheCommandShowsTheGroupsReadOnlyWhenTheStockFileCannotBeWritten) {
  SetFolderValue(u"CommonProfileDravik11", Windows("none") + u"\\deeper\\");
  bool add = true, sort = true;
  testsupport::StartDialogSteps({[&](HWND w) {
    add = Enabled(w, ff::TemplateGroupListDialog::kAddId);
    sort = Enabled(w, ff::TemplateGroupListDialog::kSortId);
    Click(w, IDCANCEL);
  }});
  EXPECT_EQ(ff::RunTemplateCommand(ff::kNewFromTemplateCommand), 2);
  EXPECT_EQ(shown, std::vector<std::u16string>{CodeText(ff::kStockFileNotWritable)});
  EXPECT_FALSE(add);
  EXPECT_FALSE(sort);
}

// A chosen group whose folder is missing is not taken: on a CD-ROM drive
// the user is asked to insert the medium (answer 2 retries), elsewhere
// told the folder is missing; the dialog stays open.
TEST_F(TemplateGroupDialogs, AMissingFolderAsksForTheMediumAndRetries) {
  struct Case {
    UINT driveType;
    std::deque<int> answers;
    uint32_t message;
    size_t asked;
  } cases[] = {{DRIVE_CDROM, {2, 2, 1}, ff::kGroupFolderMissingOnCdRom, 3},
               {DRIVE_FIXED, {1}, ff::kGroupFolderMissing, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.driveType);
    BwSetDriveType('C', c.driveType);
    shown.clear();
    answers = c.answers;
    ff::TemplateGroupList list;
    list.AddNewGroup(u"media", Windows("gone") + u"\\");
    bool stayedOpen = false;
    ff::TemplateGroupListDialog dialog(0, &list);
    const INT_PTR result = testsupport::RunDialogWithSteps(
        dialog, {[](HWND w) { Click(w, IDOK); },
                 [&](HWND w) {
                   stayedOpen = CBxDialog::FromDialogWindow(w) == &dialog;
                   Click(w, IDCANCEL);
                 }});
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(shown, std::vector<std::u16string>(c.asked, CodeText(c.message)));
  }
}

// Twelve groups do not fit the list at its smallest: the list scrolls, and
// the group chosen with the keyboard is scrolled fully into view.
TEST_F(TemplateGroupDialogs, EveryGroupCanBeScrolledIntoView) {
  ff::TemplateGroupList list;
  list.LoadDefaultGroups();
  bool scrolls = false;
  RECT shown{};
  RECT client{};
  int selected = -1;
  testsupport::Picture written;
  ff::TemplateGroupListDialog dialog(0, &list);
  testsupport::RunDialogWithSteps(
      dialog, {[&](HWND w) {
                 scrolls = (GetWindowLongW(List(w), GWL_STYLE) & WS_VSCROLL) != 0;
                 SelectLastRow(w);
               },
               [&](HWND w) {
                 written = testsupport::WrittenWindowPicture(w, "template_group_list_end.png");
                 selected = SelectedRow(w);
                 shown.left = LVIR_BOUNDS;
                 SendMessageW(List(w), LVM_GETITEMRECT, static_cast<WPARAM>(selected),
                              reinterpret_cast<LPARAM>(&shown));
                 GetClientRect(List(w), &client);
                 Click(w, IDCANCEL);
               }});
  EXPECT_TRUE(scrolls);
  EXPECT_EQ(selected, 11);
  EXPECT_LT(shown.top, shown.bottom);
  EXPECT_GE(shown.top, 0);
  EXPECT_LE(shown.bottom, client.bottom);
  EXPECT_TRUE(testsupport::MatchesReferencePicture(written, "dialogs/template_group_list_end.png"));
}

// At the category level the add button gives way to "1つ上へ(&U)...",
// which ends the dialog with 104; built-in categories cannot be changed or
// deleted.
TEST_F(TemplateGroupDialogs, TheBackButtonOfTheCategoriesEndsWith104) {
  ff::TemplateGroupList groups;
  groups.LoadDefaultGroups();
  ff::TemplateGroupRecord business;
  ASSERT_TRUE(groups.GetRecord(0, &business));
  ff::TemplateGroupList categories;
  categories.LoadCategories(business);
  bool addShown = true, backShown = false, deleteEnabled = true, changeEnabled = true;
  std::u16string back;
  ff::TemplateGroupListDialog dialog(0, &categories);
  const INT_PTR result = testsupport::RunDialogWithSteps(
      dialog, {[&](HWND w) {
        addShown = Shown(w, ff::TemplateGroupListDialog::kAddId);
        backShown = Shown(w, ff::TemplateGroupListDialog::kBackId);
        deleteEnabled = Enabled(w, ff::TemplateGroupListDialog::kDeleteId);
        changeEnabled = Enabled(w, ff::TemplateGroupListDialog::kChangeId);
        back = dialogkeys::WindowText(w, ff::TemplateGroupListDialog::kBackId);
        if (back.empty()) {
          back = CBxDialog::FromDialogWindow(w)
                     ->FindItem(ff::TemplateGroupListDialog::kBackId)
                     ->GetWindowText();
        }
        Click(w, ff::TemplateGroupListDialog::kBackId);
      }});
  EXPECT_EQ(result, ff::kBackToGroupList);
  EXPECT_EQ(result, 104);
  EXPECT_FALSE(addShown);
  EXPECT_TRUE(backShown);
  EXPECT_FALSE(deleteEnabled);
  EXPECT_FALSE(changeEnabled);
  EXPECT_EQ(back, u"1つ上へ(&U)...");
}

// Command 3029: a double click on "ビジネス" shows its categories, one on
// "企画書" hands its folder to the viewer in save mode; the viewer's back
// answer shows the groups again, where a new group is added; cancelling
// ends the command and writes the changed group list to the stock file.
TEST_F(TemplateGroupDialogs, TheGroupLoopGoesDownToTheCategoriesAndBackFromTheViewer) {
  fs::create_directories(dir_ / "templates" / "ビジネス" / "企画書");
  std::vector<ff::TemplateViewerRun> viewerRuns;
  ff::SetTemplateViewerStandIn([&](ff::TemplateViewerRun& run) {
    viewerRuns.push_back(run);
    run.back = true;
    return 2;
  });
  std::vector<int> counts;
  testsupport::StartDialogSteps({[&](HWND w) {
                                   counts.push_back(RowCount(w));
                                   DoubleClickRow(w, RowNamed(w, u"ビジネス"));
                                 },
                                 [&](HWND w) {
                                   counts.push_back(RowCount(w));
                                   DoubleClickRow(w, RowNamed(w, u"企画書"));
                                 },
                                 [&](HWND w) {
                                   counts.push_back(RowCount(w));
                                   Click(w, ff::TemplateGroupListDialog::kAddId);
                                 },
                                 [](HWND w) { Click(w, IDOK); },
                                 [](HWND w) { Click(w, IDCANCEL); }});
  EXPECT_EQ(ff::RunTemplateCommand(ff::kSaveAsTemplateCommand), 2);
  EXPECT_EQ(counts, (std::vector<int>{12, 16, 12}));
  ASSERT_EQ(viewerRuns.size(), 1u);
  EXPECT_EQ(viewerRuns[0].mode, ff::kTemplateSaveMode);
  EXPECT_EQ(viewerRuns[0].folder, Windows("templates") + u"\\ビジネス\\企画書\\");
  ff::TemplateGroupList stored;
  ASSERT_TRUE(stored.LoadStockFile());
  EXPECT_EQ(templatetest::GroupNames(stored).back(), u"新規1");
  EXPECT_TRUE(shown.empty());
}

// Command 3028 shows the group list for opening; a viewer that is
// cancelled ends the command cancelled.
TEST_F(TemplateGroupDialogs, TheOpenCommandsGroupListIsForOpening) {
  ff::SetTemplateViewerStandIn([](ff::TemplateViewerRun&) { return IDCANCEL; });
  fs::create_directories(dir_ / "user" / "mine");
  ff::TemplateGroupList list;
  list.LoadDefaultGroups();
  list.AddNewGroup(u"mine", Windows("user") + u"\\mine\\");
  ASSERT_TRUE(list.SaveStockFile());
  std::u16string caption;
  testsupport::StartDialogSteps({[&](HWND w) {
    char16_t text[64] = {};
    GetWindowTextW(w, reinterpret_cast<LPWSTR>(text), 64);
    caption = text;
    SelectLastRow(w);
    dialogkeys::Key(VK_RETURN);
  }});
  EXPECT_EQ(ff::RunTemplateCommand(ff::kNewFromTemplateCommand), 2);
  EXPECT_EQ(caption, u"ﾃﾝﾌﾟﾚｰﾄｸﾞﾙｰﾌﾟ一覧（開く）");
}

// The group list and the sort table keep their place and size from one
// run to the next.
TEST_F(TemplateGroupDialogs, TheResizableDialogsReopenAtTheSizeTheyClosedAt) {
  ff::TemplateGroupList list;
  GroupsWithUserGroups(list, {u"mine"});
  struct Case {
    const char* what;
    std::function<std::unique_ptr<CBxDialog>()> make;
  } cases[] = {
      {"group list", [&] { return std::make_unique<ff::TemplateGroupListDialog>(1, &list); }},
      {"sort table", [&] { return std::make_unique<ff::TemplateGroupSortDialog>(&list, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RECT opened{}, closed{}, reopened{};
    std::unique_ptr<CBxDialog> first = c.make();
    testsupport::RunDialogWithSteps(*first, {[&](HWND w) {
      GetWindowRect(w, &opened);
      MoveWindow(w, 50, 40, opened.right - opened.left + 120, opened.bottom - opened.top + 90,
                 TRUE);
      GetWindowRect(w, &closed);
      Click(w, IDCANCEL);
    }});
    std::unique_ptr<CBxDialog> again = c.make();
    testsupport::RunDialogWithSteps(*again, {[&](HWND w) {
      GetWindowRect(w, &reopened);
      Click(w, IDCANCEL);
    }});
    EXPECT_EQ(closed.right - closed.left, opened.right - opened.left + 120);
    EXPECT_EQ(reopened.left, closed.left);
    EXPECT_EQ(reopened.top, closed.top);
    EXPECT_EQ(reopened.right - reopened.left, closed.right - closed.left);
    EXPECT_EQ(reopened.bottom - reopened.top, closed.bottom - closed.top);
  }
}

// The add dialog offers the folder last entered in it, in a later run too.
TEST_F(TemplateGroupDialogs, TheAddDialogOffersTheFolderLastEntered) {
  ff::TemplateGroupList list;
  GroupsWithUserGroups(list, {u"mine"});
  const std::u16string folder = u"C:\\tg\\新しい";
  std::u16string offeredFirst, offeredAgain;
  {
    ff::TemplateGroupEditDialog dialog(true, &list);
    EXPECT_EQ(testsupport::RunDialogWithSteps(
                  dialog, {[&](HWND w) {
                             offeredFirst = dialogkeys::EditText(
                                 w, ff::TemplateGroupEditDialog::kFolderEditId);
                             TypeInto(w, ff::TemplateGroupEditDialog::kFolderEditId, folder);
                           },
                           [](HWND w) { Click(w, IDOK); }}),
              IDOK);
  }
  ff::TemplateGroupEditDialog again(true, &list);
  testsupport::RunDialogWithSteps(again, {[&](HWND w) {
                                    offeredAgain = dialogkeys::EditText(
                                        w, ff::TemplateGroupEditDialog::kFolderEditId);
                                    Click(w, IDCANCEL);
                                  }});
  EXPECT_EQ(offeredFirst, Windows("templates") + u"\\");
  EXPECT_EQ(offeredAgain, folder + u"\\");
}

// The group list as the user sees it: the twelve groups as large icons,
// the first selected, the buttons in a column at the right.
TEST_F(TemplateGroupDialogs, TheGroupListLooksRight) {
  ff::TemplateGroupList list;
  list.LoadDefaultGroups();
  testsupport::Picture written;
  ff::TemplateGroupListDialog dialog(1, &list);
  testsupport::RunDialogWithSteps(dialog, {[&](HWND w) {
                                    written = testsupport::WrittenWindowPicture(
                                        w, "template_group_list.png");
                                    Click(w, IDCANCEL);
                                  }});
  EXPECT_TRUE(testsupport::MatchesReferencePicture(written, "dialogs/template_group_list.png"));
}

}  // namespace templatedialogtest
