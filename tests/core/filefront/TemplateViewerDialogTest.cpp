// The template viewer on the road the user takes: a template command, a
// group of the group list, then dialog 374 over the group's folder, whose
// collection the file viewer stand-in builds from the previews the core
// draws; choosing a template opens it, naming a file saves the document as
// a template there. Also the viewer's messages and its picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../core/app/ApplicationRecords.h"
#include "../../core/app/ApplicationViewMode.h"
#include "../../core/app/DialogManager.h"
#include "../../core/filefront/DocumentSaving.h"
#include "../../core/filefront/TemplateSave.h"
#include "../../core/framework/Toolbar.h"
#include "../commondialogs/DialogKeys.h"
#include "../commondialogs/ModalDialogSteps.h"
#include "TemplateViewerTestSupport.h"
#include "WindowPicture.h"
#include "shared/ScopeExit.h"
#include "win/ByteOrder.h"
#include "win/GlobalMemory.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Text.h"
#include "win/TreeView.h"
#include "win/Window.h"

namespace templateviewertest {

namespace {

HWND Viewer(HWND dialog) { return GetDlgItem(dialog, ff::TemplateViewerDialog::kViewerId); }

int ViewerInt(HWND dialog, UINT message) {
  int value = -99;
  SendMessageW(Viewer(dialog), message, 0, reinterpret_cast<LPARAM>(&value));
  return value;
}

// The text of an item, windowless or not.
std::u16string Text(HWND dialog, UINT id) {
  CBxDlgItem* item = CBxDialog::FromDialogWindow(dialog)->FindItem(id);
  return item ? item->GetWindowText() : std::u16string(u"(no item)");
}

// An item's rectangle in the dialog's client area.
RECT ItemRect(HWND dialog, UINT id) {
  RECT r{};
  if (CBxDlgItem* item = CBxDialog::FromDialogWindow(dialog)->FindItem(id)) item->GetItemRect(&r);
  return r;
}

// A call's argument as text; "(missing)" for an argument left out.
std::u16string ArgText(const SprValue* arg) {
  const auto* value = static_cast<const shared::ScriptValue*>(arg);
  return value->Type() == shared::ScriptType::String ? TextOf(*arg) : u"(missing)";
}

std::u16string Caption(HWND window) {
  char16_t text[300] = {};
  GetWindowTextW(window, reinterpret_cast<LPWSTR>(text), 300);
  return text;
}

// Clicks on the viewer's grid cell of the item (cells of 120 x 136
// pixels, in rows as wide as the viewer): once, or twice for a double
// click.
void ClickItem(HWND dialog, int item, int clicks) {
  RECT client{};
  GetClientRect(Viewer(dialog), &client);
  const int columns = std::max(1, static_cast<int>(client.right / 120));
  POINT at{(item % columns) * 120 + 60, (item / columns) * 136 + 60};
  ClientToScreen(Viewer(dialog), &at);
  for (int i = 0; i < clicks; ++i) BwFeedClick(at.x, at.y);
  BwFeedMouseMove(-100, -100);
}

// The state bits of the toolbar's button of the command; 0 without one.
UINT ToolbarButtonState(HWND toolbar, UINT command) {
  int index = -1;
  ToolbarFindCommand find{1, &index};
  if (SendMessageW(toolbar, BFXTB_FINDCOMMAND, command, reinterpret_cast<LPARAM>(&find)) < 1)
    return 0;
  ToolbarButtonInfo info{};
  SendMessageW(toolbar, BFXTB_GETBUTTONINFO, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(&info));
  return info.state;
}

// Whether the toolbar's button of the command is enabled.
bool IsToolbarEnabled(HWND toolbar, UINT command) {
  return (ToolbarButtonState(toolbar, command) & kTbstEnabled) != 0;
}

// A click on the place box's drop button (at its right edge).
void ClickPlaceBoxButton(HWND dialog) {
  RECT r{};
  GetWindowRect(GetDlgItem(dialog, ff::TemplateViewerDialog::kPlaceBoxId), &r);
  BwFeedClick(r.right - 4, (r.top + r.bottom) / 2);
  BwFeedMouseMove(-100, -100);
}

// A key with Alt held.
void AltKey(BYTE key) {
  BwFeedKey(VK_MENU, true);
  dialogkeys::Key(key);
  BwFeedKey(VK_MENU, false);
}

bool TreeShown(HWND dialog) {
  return IsWindowVisible(GetDlgItem(dialog, ff::TemplateViewerDialog::kFolderTreeId)) != FALSE;
}

// The user group "mine" is the group list's last row.
void ChooseMyGroup(HWND) {
  dialogkeys::Key(VK_END);
  dialogkeys::Key(VK_RETURN);
}

}  // namespace

// Command 3028: the viewer shows the group's three templates with their
// headings (the protected one never loaded, its preview the fixed picture
// with its real texts), each other file loaded once in the previews' own
// document and captured as a bitmap and a GIF picture; a click
// on the second template shows its file name and updater, a double click
// hands that file to the open road, which checks it through the document
// file helper.
TEST_F(TemplateViewerTest, ChoosingATemplateInTheViewerOpensIt) {
  Template("a.bdt", u"見積書", u"山田", 0x3050C0);
  Template("b.bdt", u"請求書", u"佐藤", 0x30A040);
  Template("secret.bdt", u"秘密", u"鈴木", 0, true);
  StoreGroupList();
  int count = 0;
  std::vector<std::u16string> headings;
  std::u16string caption, fileName, updater;
  testsupport::Picture written;
  testsupport::StartDialogSteps(
      {ChooseMyGroup,
       [&](HWND w) {
         count = ViewerInt(w, outside::kViewerGetCount);
         for (int i = 0; i < count; ++i) {
           SendMessageW(Viewer(w), outside::kViewerSetCurrent, 0, i);
           HGLOBAL block = nullptr;
           SendMessageW(Viewer(w), outside::kViewerGetHeading, 0, reinterpret_cast<LPARAM>(&block));
           headings.push_back(win::AnsiToWideLenient(static_cast<const char*>(GlobalLock(block))));
           GlobalUnlock(block);
           GlobalFree(block);
         }
         SendMessageW(Viewer(w), outside::kViewerSetCurrent, 0, 0);
         caption = Caption(w);
         written = testsupport::WrittenWindowPicture(w, "template_viewer.png");
         ClickItem(w, 1, 1);
       },
       [&](HWND w) {
         fileName = Text(w, ff::TemplateViewerDialog::kFileNameId);
         updater = Text(w, ff::TemplateViewerDialog::kUpdaterId);
         ClickItem(w, 1, 2);
       }});
  EXPECT_EQ(ff::RunTemplateCommand(ff::kNewFromTemplateCommand), 1);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(count, 3);
  EXPECT_EQ(headings, (std::vector<std::u16string>{u"見積書", u"請求書", u"秘密"}));
  std::u16string folder = GroupFolder();
  folder.pop_back();
  EXPECT_EQ(caption, u"ﾃﾝﾌﾟﾚｰﾄﾋﾞｭｰｱ（開く）- " + folder);
  EXPECT_EQ(fileName, u"b.bdt");
  EXPECT_EQ(updater, u"佐藤");

  // Two previews loaded with every plane, then the chosen file checked for
  // opening.
  ASSERT_EQ(loads.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(loads[i][0], GroupFolder() + (i == 0 ? u"a.bdt" : u"b.bdt"));
    EXPECT_EQ(loads[i][1], u"");
    EXPECT_EQ(loads[i][2], u"ABCDEFGHIJKLMN");
  }
  EXPECT_EQ(opened, GroupFolder() + u"b.bdt");
  EXPECT_EQ(capture.codes, (std::vector<LONG>{35, 38, 37, 36, 35, 38, 37, 36}));
  // The bitmap's request {129, 120, 120}; the GIF's {18, K, K} with K the
  // scale that puts 150 points on the page's longer side (842 points).
  ASSERT_EQ(capture.records.size(), 4u);
  const std::vector<uint32_t> bitmapRequest = {129, 120, 120};
  const uint32_t k = 150 * 100 / 842;
  const std::vector<uint32_t> pictureRequest = {18, k, k};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(win::ReadU32LE(capture.records[0].data() + 4 * i), bitmapRequest[i]);
    EXPECT_EQ(win::ReadU32LE(capture.records[1].data() + 4 * i), pictureRequest[i]);
  }
  // The viewer's document and the previews' own document were added and
  // closed again.
  EXPECT_EQ(added, 2);
  EXPECT_EQ(closes.size(), 2u);

  const std::vector<outside::CollectionEntry> entries = OwnCollection();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].title, u"見積書");
  EXPECT_EQ(entries[0].updater, u"山田");
  EXPECT_FALSE(entries[0].date.empty());
  EXPECT_EQ(entries[0].width, 59500);
  EXPECT_EQ(entries[0].height, 84200);
  capture.colour = 0x3050C0;
  EXPECT_EQ(entries[0].bitmap, capture.Dib());
  const std::string gif = "GIF89aa.bdt";
  std::vector<uint8_t> picture = {static_cast<uint8_t>(gif.size()), 0, 0, 0};
  picture.insert(picture.end(), gif.begin(), gif.end());
  EXPECT_EQ(entries[0].picture, picture);
  EXPECT_EQ(entries[2].fileName, u"secret.bdt");
  EXPECT_EQ(entries[2].title, u"秘密");
  EXPECT_EQ(entries[2].updater, u"鈴木");
  EXPECT_EQ(entries[2].width, 595);
  EXPECT_EQ(entries[2].height, 842);
  EXPECT_EQ(entries[2].bitmap.size(), 40u + 60 * 3 * 85);
  ASSERT_GE(entries[2].picture.size(), 10u);
  EXPECT_EQ(std::string(entries[2].picture.begin() + 4, entries[2].picture.begin() + 10), "GIF89a");
  EXPECT_TRUE(testsupport::MatchesReferencePicture(written, "dialogs/template_viewer.png"));
}

// Command 3029: the file name typed without an extension gets ".bdt", the
// document is saved there as a click template in the template style with
// its heading and without a password, and the new template appears in the
// folder's collection.
TEST_F(TemplateViewerTest, SavingAsATemplateWritesTheFileAndShowsIt) {
  Template("a.bdt", u"見積書", u"山田", 0x3050C0);
  StoreGroupList();
  document.Property(u"Title", coretest::TextValue(u"新しい見積"));
  std::vector<std::vector<std::u16string>> saves;
  document.On(u"SaveAs", [&](const std::vector<const SprValue*>& args, SprValue*) {
    std::vector<std::u16string> texts;
    for (const SprValue* arg : args) texts.push_back(ArgText(arg));
    saves.push_back(texts);
    EXPECT_TRUE(document.Get(u"xbwSaveTemplate").ToLong() != 0);
    Template("plan.bdt", u"新しい見積", u"", 0x808080);
  });
  std::u16string heading, caption;
  bool updaterHidden = false;
  testsupport::StartDialogSteps(
      {ChooseMyGroup, [&](HWND w) {
         heading = Text(w, ff::TemplateViewerDialog::kHeadingId);
         caption = Caption(w);
         CBxDialog* dialog = CBxDialog::FromDialogWindow(w);
         CBxDlgItem* updater = dialog->FindItem(ff::TemplateViewerDialog::kUpdaterId);
         updaterHidden = updater && (updater->Style() & WS_VISIBLE) == 0;
         SetDlgItemTextW(w, ff::TemplateViewerDialog::kFileNameId,
                         reinterpret_cast<LPCWSTR>(u"plan"));
         testsupport::ClickDialogItem(w, ff::TemplateViewerDialog::kClickTemplateId);
         testsupport::ClickDialogItem(w, IDOK);
       }});
  EXPECT_EQ(ff::RunTemplateCommand(ff::kSaveAsTemplateCommand), 1);
  EXPECT_EQ(heading, u"新しい見積");
  EXPECT_TRUE(caption.starts_with(u"ﾃﾝﾌﾟﾚｰﾄﾋﾞｭｰｱ（保存）- "));
  EXPECT_TRUE(updaterHidden);
  ASSERT_EQ(saves.size(), 1u);
  ASSERT_GE(saves[0].size(), 7u);
  EXPECT_EQ(saves[0][0], GroupFolder() + u"plan.bdt");
  EXPECT_EQ(saves[0][1], u"新しい見積");
  EXPECT_EQ(saves[0][2], u"");
  EXPECT_EQ(saves[0][5], u"DravikV9.0Template");
  std::vector<std::u16string> names;
  for (const outside::CollectionEntry& e : OwnCollection()) names.push_back(e.fileName);
  EXPECT_EQ(names, (std::vector<std::u16string>{u"a.bdt", u"plan.bdt"}));
  EXPECT_TRUE(shown.empty());
}

// An existing file is replaced only after the user agreed (5).
TEST_F(TemplateViewerTest, AnExistingTemplateIsReplacedOnlyWhenTheUserAgrees) {
  Template("a.bdt", u"見積書", u"山田", 0x3050C0);
  int saves = 0;
  document.On(u"SaveAs", [&](const auto&, SprValue*) { ++saves; });
  const std::u16string path = GroupFolder() + u"a.bdt";
  answers = {6};
  EXPECT_EQ(ff::SaveAsTemplateFile(path, u"h", 0), 0);
  EXPECT_EQ(saves, 0);
  answers = {5};
  EXPECT_EQ(ff::SaveAsTemplateFile(path, u"h", 0), 1);
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"02031212", u"02031212"}));
}

// A folder without product files and without a collection shows an empty
// viewer; OK answers the folder itself, which the command takes as nothing
// chosen.
TEST_F(TemplateViewerTest, AnEmptyFolderAnswersTheFolderItself) {
  auto* client = ff::ConnectedFileViewerClient();
  ASSERT_NE(client, nullptr);
  ff::TemplateViewerDialog dialog(ff::kTemplateOpenMode, client);
  dialog.SetFolder(GroupFolder());
  EXPECT_EQ(dialog.RefreshCollection(win::WideToAnsiLenient(GroupFolder())), 0);
  int count = -1;
  bool okEnabled = true;
  EXPECT_EQ(testsupport::RunDialogWithSteps(dialog, {[&](HWND w) {
                                              count = ViewerInt(w, outside::kViewerGetCount);
                                              CBxDlgItem* ok =
                                                  CBxDialog::FromDialogWindow(w)->FindItem(IDOK);
                                              okEnabled = (ok->Style() & WS_DISABLED) == 0;
                                              SendMessageW(w, WM_COMMAND, IDOK, 0);
                                            }}),
            IDOK);
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(okEnabled);
  EXPECT_EQ(dialog.ResultPath(), GroupFolder());
  EXPECT_FALSE(fs::exists(group_ / "DravFile.jmv"));
}

// A folder that brings only its distributed collection offers it (5 shows
// it); refreshing and deleting are then disabled.
TEST_F(TemplateViewerTest, ADistributedCollectionIsShownAfterTheQuestion) {
  Template("a.bdt", u"見積書", u"山田", 0x3050C0);
  outside::CollectionEntry entry;
  entry.fileName = u"a.bdt";
  entry.title = u"配布";
  ASSERT_TRUE(outside::WriteCollectionFile((group_ / "Dravik10.jmv").string(), {entry}));
  auto* client = ff::ConnectedFileViewerClient();
  ff::TemplateViewerDialog dialog(ff::kTemplateOpenMode, client);
  dialog.SetFolder(GroupFolder());
  answers = {5};
  bool refresh = true, remove = true;
  std::u16string heading;
  testsupport::RunDialogWithSteps(
      dialog, {[&](HWND w) {
        heading = Text(w, ff::TemplateViewerDialog::kHeadingId);
        HWND toolbar = GetDlgItem(w, ff::TemplateViewerDialog::kToolbarId);
        refresh = IsToolbarEnabled(toolbar, ff::TemplateViewerDialog::kRefreshCommand);
        remove = IsToolbarEnabled(toolbar, ff::TemplateViewerDialog::kDeleteCommand);
        testsupport::ClickDialogItem(w, IDCANCEL);
      }});
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"0203127F"}));
  EXPECT_EQ(heading, u"配布");
  EXPECT_FALSE(refresh);
  EXPECT_FALSE(remove);
}

// The toolbar's delete asks first (5 deletes), then the collection is
// brought up to date and shown without the file; another answer keeps it.
TEST_F(TemplateViewerTest, DeletingATemplateAsksAndRefreshesTheCollection) {
  Template("a.bdt", u"見積書", u"山田", 0x3050C0);
  Template("b.bdt", u"請求書", u"佐藤", 0x30A040);
  auto* client = ff::ConnectedFileViewerClient();
  ff::TemplateViewerDialog dialog(ff::kTemplateOpenMode, client);
  dialog.SetFolder(GroupFolder());
  EXPECT_EQ(dialog.RefreshCollection(win::WideToAnsiLenient(GroupFolder())), 1);
  answers = {6, 5};
  std::vector<int> counts;
  std::u16string shownName;
  testsupport::RunDialogWithSteps(
      dialog, {[&](HWND w) {
        SendMessageW(Viewer(w), outside::kViewerSetCurrent, 0, 1);
        SendMessageW(w, WM_COMMAND, ff::TemplateViewerDialog::kDeleteCommand, 0);
        counts.push_back(ViewerInt(w, outside::kViewerGetCount));
        SendMessageW(Viewer(w), outside::kViewerSetCurrent, 0, 1);
        SendMessageW(w, WM_COMMAND, ff::TemplateViewerDialog::kDeleteCommand, 0);
        counts.push_back(ViewerInt(w, outside::kViewerGetCount));
        shownName = Text(w, ff::TemplateViewerDialog::kFileNameId);
        testsupport::ClickDialogItem(w, IDCANCEL);
      }});
  EXPECT_EQ(counts, (std::vector<int>{2, 1}));
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"02031209", u"02031209"}));
  EXPECT_TRUE(fs::exists(group_ / "a.bdt"));
  EXPECT_FALSE(fs::exists(group_ / "b.bdt"));
  EXPECT_EQ(shownName, u"a.bdt");
  ASSERT_EQ(OwnCollection().size(), 1u);
}

// The place box drops the folder tree down; opening the group folder lists
// its sub-folders, and a click on one shows that folder's templates, with
// the folder in the caption.
TEST_F(TemplateViewerTest, TheFolderTreeMovesToASubfolder) {
  Template("a.bdt", u"見積書", u"山田", 0x3050C0);
  fs::create_directories(group_ / "sub" / "deeper");
  const fs::path group = group_;
  group_ = group / "sub";
  Template("c.bdt", u"注文書", u"田中", 0xC04030);
  group_ = group;
  auto* client = ff::ConnectedFileViewerClient();
  ff::TemplateViewerDialog dialog(ff::kTemplateOpenMode, client);
  dialog.SetFolder(GroupFolder());
  dialog.RefreshCollection(win::WideToAnsiLenient(GroupFolder()));
  bool treeHidden = false, treeShown = false;
  std::u16string caption, fileName;
  testsupport::RunDialogWithSteps(
      dialog,
      {[&](HWND w) {
         treeHidden = !TreeShown(w);
         ClickPlaceBoxButton(w);
       },
       [&](HWND w) {
         // The place box's own list closed at once; the tree took its place.
         treeShown =
             TreeShown(w) && SendMessageW(GetDlgItem(w, ff::TemplateViewerDialog::kPlaceBoxId),
                                          CB_GETDROPPEDSTATE, 0, 0) == 0;
         // The dropped-down tree has the focus: the right arrow opens the
         // group folder.
         dialogkeys::Key(VK_RIGHT);
       },
       [&](HWND w) {
         HWND tree = GetDlgItem(w, ff::TemplateViewerDialog::kFolderTreeId);
         auto root = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
         auto sub = reinterpret_cast<HTREEITEM>(
             SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(root)));
         RECT r{};
         *reinterpret_cast<HTREEITEM*>(&r) = sub;
         SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
         POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
         ClientToScreen(tree, &at);
         BwFeedClick(at.x, at.y);
         BwFeedMouseMove(-100, -100);
       },
       [&](HWND w) {
         caption = Caption(w);
         fileName = Text(w, ff::TemplateViewerDialog::kFileNameId);
         treeHidden =
             treeHidden && !IsWindowVisible(GetDlgItem(w, ff::TemplateViewerDialog::kFolderTreeId));
         // The first cancel only closes a tree still dropped down.
         SendMessageW(w, WM_COMMAND, IDCANCEL, 0);
         if (IsWindow(w)) SendMessageW(w, WM_COMMAND, IDCANCEL, 0);
       }});
  EXPECT_TRUE(treeShown);
  EXPECT_TRUE(treeHidden);
  EXPECT_EQ(caption, u"ﾃﾝﾌﾟﾚｰﾄﾋﾞｭｰｱ（開く）- " + GroupFolder() + u"sub");
  EXPECT_EQ(fileName, u"c.bdt");
  EXPECT_TRUE(fs::exists(group_ / "sub" / "DravFile.jmv"));
}

// The dropped-down tree stays at a press inside it or on the place box;
// a press elsewhere or one of the dialog's Alt mnemonics puts it away, and
// the mnemonic still acts (Alt+M focuses the heading).
TEST_F(TemplateViewerTest, APressElsewhereOrAMnemonicPutsTheTreeAway) {
  fs::create_directories(group_ / "sub");
  auto* client = ff::ConnectedFileViewerClient();
  ff::TemplateViewerDialog dialog(ff::kTemplateSaveMode, client);
  dialog.SetFolder(GroupFolder());
  dialog.SetDefaults(u"plan.bdt", u"見積");
  std::vector<bool> shown;
  bool headingFocused = false;
  const auto note = [&](HWND w) { shown.push_back(TreeShown(w)); };
  testsupport::RunDialogWithSteps(
      dialog, {ClickPlaceBoxButton,
               [&](HWND w) {
                 note(w);
                 // Below the tree's only item.
                 RECT r{};
                 GetWindowRect(GetDlgItem(w, ff::TemplateViewerDialog::kFolderTreeId), &r);
                 BwFeedClick((r.left + r.right) / 2, r.bottom - 4);
               },
               [&](HWND w) {
                 note(w);
                 testsupport::ClickDialogItem(w, ff::TemplateViewerDialog::kFileNameId);
               },
               [&](HWND w) {
                 note(w);
                 ClickPlaceBoxButton(w);
               },
               [&](HWND w) {
                 note(w);
                 AltKey('M');
               },
               [&](HWND w) {
                 note(w);
                 headingFocused = GetFocus() == GetDlgItem(w, ff::TemplateViewerDialog::kHeadingId);
                 ClickPlaceBoxButton(w);
               },
               [&](HWND w) {
                 note(w);
                 AltKey('P');
               },
               [&](HWND w) {
                 note(w);
                 ClickPlaceBoxButton(w);
               },
               [&](HWND w) {
                 note(w);
                 // A second click on the place box puts it away too.
                 ClickPlaceBoxButton(w);
               },
               [&](HWND w) {
                 note(w);
                 testsupport::ClickDialogItem(w, IDCANCEL);
               }});
  EXPECT_EQ(shown, (std::vector<bool>{true, true, false, true, false, true, false, true, false}));
  EXPECT_TRUE(headingFocused);
}

// Each toolbar button shows its tip, the core's string of the button.
TEST_F(TemplateViewerTest, EachToolbarButtonHasItsTip) {
  Template("a.bdt", u"見積書", u"山田", 0x3050C0);
  auto* client = ff::ConnectedFileViewerClient();
  ff::TemplateViewerDialog dialog(ff::kTemplateOpenMode, client);
  dialog.SetFolder(GroupFolder());
  const std::vector<std::u16string> expected = {u"情報更新", u"削除", u"格子状表示",
                                                u"拡大表示", u"前へ", u"次へ"};
  std::vector<std::u16string> tips;
  std::vector<testsupport::DialogStep> steps;
  for (size_t i = 0; i <= expected.size(); ++i) {
    steps.push_back([&tips, i, &expected](HWND w) {
      HWND toolbar = GetDlgItem(w, ff::TemplateViewerDialog::kToolbarId);
      HWND tip = reinterpret_cast<HWND>(SendMessageW(toolbar, BFXTB_GETTOOLTIP, 0, 0));
      if (i > 0) {
        char16_t text[80] = {};
        if (tip && IsWindowVisible(tip)) GetWindowTextW(tip, reinterpret_cast<LPWSTR>(text), 80);
        tips.emplace_back(text);
        // The tip goes as it does after its time, uncovering the next
        // button.
        if (tip) SendMessageW(tip, TTM_POP, 0, 0);
      }
      if (i == expected.size()) {
        testsupport::ClickDialogItem(w, IDCANCEL);
        return;
      }
      RECT r{};
      SendMessageW(toolbar, BFXTB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
      POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
      ClientToScreen(toolbar, &at);
      BwFeedMouseMove(at.x, at.y);
    });
  }
  testsupport::RunDialogWithSteps(dialog, steps);
  EXPECT_EQ(tips, expected);
}

// While a collection is built, the floating palettes and the parts palette
// are put away and stay so through the document events of the build (a
// window's activation brings the hidden palettes back otherwise), and the
// previews are drawn in the normal view; then the palettes and the user's
// layout view come back.
TEST_F(TemplateViewerTest, ThePalettesStayAwayWhileACollectionIsBuilt) {
  Template("a.bdt", u"見積書", u"山田", 0x3050C0);
  constexpr uint32_t kPalette = 224;
  guard_.AtEnd([] {
    core::DestroyAllDialogs();
    core::SetPartsPaletteShown(0);
    core::SetApplicationViewMode(core::kNormalViewMode, false);
  });
  core::SetPartsPaletteShown(1);
  core::SetApplicationViewMode(core::kLayoutViewMode, false);
  ASSERT_EQ(core::RunDialogById(kPalette, nullptr, nullptr), 1);
  ASSERT_NE(core::FindDialogWindow(kPalette), nullptr);
  std::vector<bool> paletteDuringLoad;
  std::vector<int32_t> partsDuringLoad;
  std::vector<int16_t> viewDuringLoad;
  document.On(u"Load", [&](const auto&, SprValue*) {
    // What a document window's activation does.
    core::RestoreHiddenDialogs(false);
    paletteDuringLoad.push_back(core::FindDialogWindow(kPalette) != nullptr);
    partsDuringLoad.push_back(core::GetPartsPaletteShown());
    viewDuringLoad.push_back(core::ApplicationViewMode());
  });
  auto* client = ff::ConnectedFileViewerClient();
  ff::TemplateViewerDialog dialog(ff::kTemplateOpenMode, client);
  EXPECT_EQ(dialog.RefreshCollection(win::WideToAnsiLenient(GroupFolder())), 1);
  EXPECT_EQ(paletteDuringLoad, std::vector<bool>{false});
  EXPECT_EQ(partsDuringLoad, std::vector<int32_t>{0});
  EXPECT_EQ(viewDuringLoad, std::vector<int16_t>{core::kNormalViewMode});
  EXPECT_EQ(core::ApplicationViewMode(), core::kLayoutViewMode);
  EXPECT_NE(core::FindDialogWindow(kPalette), nullptr);
  EXPECT_EQ(core::GetPartsPaletteShown(), 1);
  EXPECT_FALSE(core::PreviewSessionActive());
}

// The window keeps its place and size from one run to the next, and a
// wider window widens the viewer and keeps OK at the right edge.
TEST_F(TemplateViewerTest, TheWindowKeepsItsSizeFromOneRunToTheNext) {
  auto* client = ff::ConnectedFileViewerClient();
  RECT first{}, second{}, viewerBefore{}, viewerAfter{}, okBefore{}, okAfter{};
  {
    ff::TemplateViewerDialog dialog(ff::kTemplateOpenMode, client);
    dialog.SetFolder(GroupFolder());
    testsupport::RunDialogWithSteps(dialog, {[&](HWND w) {
                                      GetWindowRect(Viewer(w), &viewerBefore);
                                      okBefore = ItemRect(w, IDOK);
                                      MoveWindow(w, 40, 30, 900, 520, TRUE);
                                      GetWindowRect(w, &first);
                                      GetWindowRect(Viewer(w), &viewerAfter);
                                      okAfter = ItemRect(w, IDOK);
                                      testsupport::ClickDialogItem(w, IDCANCEL);
                                    }});
  }
  ff::TemplateViewerDialog again(ff::kTemplateOpenMode, client);
  again.SetFolder(GroupFolder());
  testsupport::RunDialogWithSteps(again, {[&](HWND w) {
                                    GetWindowRect(w, &second);
                                    testsupport::ClickDialogItem(w, IDCANCEL);
                                  }});
  EXPECT_EQ(first.right - first.left, 900);
  EXPECT_EQ(second.left, first.left);
  EXPECT_EQ(second.top, first.top);
  EXPECT_EQ(second.right - second.left, first.right - first.left);
  EXPECT_EQ(second.bottom - second.top, first.bottom - first.top);
  EXPECT_GT(viewerAfter.right - viewerAfter.left, viewerBefore.right - viewerBefore.left);
  EXPECT_GT(viewerAfter.bottom - viewerAfter.top, viewerBefore.bottom - viewerBefore.top);
  EXPECT_GT(okAfter.left, okBefore.left);
  EXPECT_EQ(okAfter.right - okAfter.left, okBefore.right - okBefore.left);
}

// OK in save mode checks the typed name: an empty one and one whose path
// reaches 260 characters are reported and the dialog stays; a name
// without the template extension gets ".bdt", one with it in capitals is
// kept as typed.
TEST_F(TemplateViewerTest, SaveModeChecksTheTypedName) {
  std::vector<std::u16string> saved;
  document.On(u"SaveAs", [&](const std::vector<const SprValue*>& args, SprValue*) {
    saved.push_back(TextOf(*args.at(0)));
  });
  const size_t folderChars = GroupFolder().size();
  // Names that make the path 259 and 260 characters long with ".bdt".
  const std::u16string longest(259 - folderChars - 4, u'n');
  const std::u16string tooLong(260 - folderChars - 4, u'n');
  struct Case {
    std::u16string typed;
    std::u16string shown;    // the code reported, empty for none
    std::u16string savedAs;  // the file saved, empty for none
  };
  const Case cases[] = {
      {u"", u"02030EE4", u""},     {tooLong + u".bdt", u"02031227", u""},
      {tooLong, u"02031227", u""}, {longest, u"", longest + u".bdt"},
      {u"x.BDT", u"", u"x.BDT"},   {u"x", u"", u"x.bdt"},
  };
  auto* client = ff::ConnectedFileViewerClient();
  ASSERT_NE(client, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.typed.size() << " characters");
    shown.clear();
    saved.clear();
    ff::TemplateViewerDialog dialog(ff::kTemplateSaveMode, client);
    dialog.SetFolder(GroupFolder());
    dialog.SetDefaults(u"proposed.bdt", u"heading");
    bool stayed = false;
    const INT_PTR result = testsupport::RunDialogWithSteps(
        dialog, {[&](HWND w) {
          SetDlgItemTextW(w, ff::TemplateViewerDialog::kFileNameId,
                          reinterpret_cast<LPCWSTR>(c.typed.c_str()));
          SendMessageW(w, WM_COMMAND, IDOK, 0);
          stayed = IsWindowVisible(w) && !shown.empty();
          if (stayed) SendMessageW(w, WM_COMMAND, IDCANCEL, 0);
        }});
    EXPECT_EQ(shown, c.shown.empty() ? std::vector<std::u16string>{}
                                     : std::vector<std::u16string>{c.shown});
    EXPECT_EQ(saved, c.savedAs.empty() ? std::vector<std::u16string>{}
                                       : std::vector<std::u16string>{GroupFolder() + c.savedAs});
    EXPECT_EQ(result, c.savedAs.empty() ? IDCANCEL : IDOK);
    EXPECT_EQ(stayed, !c.shown.empty());
  }
}

// Command 3029 proposes the name SuggestSaveName gives the document, and
// the document's title as the heading.
TEST_F(TemplateViewerTest, SavingProposesTheSuggestedName) {
  StoreGroupList();
  // A saved document that may be edited, in a local folder.
  FakeScriptObject information;
  information.Property(u"Editable", BooleanValue(true));
  FakeScriptObject utility;
  utility.On(u"CheckPathType", [](const auto&, SprValue* result) {
    static_cast<shared::ScriptValue*>(result)->SetLong(0);
  });
  const auto serve = [this](IScriptObject* other) {
    engine_.On(u"CreateObject",
               [this, other](const std::vector<const SprValue*>& args, SprValue* result) {
                 const std::u16string progId = TextOf(*args.at(0));
                 IScriptObject* made = progId == u"BW.Document.1"          ? &helper_
                                       : progId == u"BW.DocumentUtility.1" ? other
                                                                           : nullptr;
                 shared::MakeObjectValueOrNothing(*static_cast<shared::ScriptValue*>(result), made);
               });
  };
  serve(&utility);
  document.ObjectProperty(u"Information", &information);
  const shared::ScopeExit forget([&] {
    document.Property(u"Information", shared::ScriptValue());
    serve(nullptr);
  });
  document.Property(u"IsNew", BooleanValue(false));
  document.Property(u"Type", coretest::TextValue(u"DravikV9.0"));
  document.Property(u"Name", coretest::TextValue(u"見積書.bdd"));
  document.Property(u"FullName", coretest::TextValue(u"C:\\work\\見積書.bdd"));
  document.Property(u"Title", coretest::TextValue(u"見積"));
  core::SaveNameSuggestion suggestion;
  ASSERT_EQ(core::SuggestSaveName(&document, suggestion), 0u);
  ASSERT_EQ(suggestion.name, u"見積書.bdd");
  std::u16string proposed, heading;
  testsupport::StartDialogSteps({ChooseMyGroup, [&](HWND w) {
                                   proposed = Text(w, ff::TemplateViewerDialog::kFileNameId);
                                   heading = Text(w, ff::TemplateViewerDialog::kHeadingId);
                                   SendMessageW(w, WM_COMMAND, IDCANCEL, 0);
                                 }});
  EXPECT_EQ(ff::RunTemplateCommand(ff::kSaveAsTemplateCommand), 2);
  EXPECT_EQ(proposed, suggestion.name);
  EXPECT_EQ(heading, u"見積");
}

// Command 3028 on a group whose folder holds no documents shows an empty
// viewer; OK there answers the folder, which opens nothing and ends the
// command cancelled.
TEST_F(TemplateViewerTest, AnEmptyGroupOpensNothing) {
  StoreGroupList();
  int count = -1;
  testsupport::StartDialogSteps({ChooseMyGroup, [&](HWND w) {
                                   count = ViewerInt(w, outside::kViewerGetCount);
                                   SendMessageW(w, WM_COMMAND, IDOK, 0);
                                 }});
  EXPECT_EQ(ff::RunTemplateCommand(ff::kNewFromTemplateCommand), 2);
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(loads.empty());
  EXPECT_TRUE(shown.empty());
}

// The messages of the access check before a template is deleted.
TEST(TemplateViewerMessages, EachAccessErrorOfADeleteHasItsMessage) {
  const std::pair<int, uint32_t> cases[] = {
      {-36, 0x02020CE5},  {-35, 0x02020CE6}, {-33, 0x02020CD6}, {-29, 0x02020CE9},
      {-28, 0x02020CD2},  {-27, 0x02020CD4}, {-24, 0x02020CC6}, {-23, 0x02020CCC},
      {-22, 0x02020CC5},  {-21, 0x02020CC5}, {-20, 0x02020CC5}, {-4, 0x02020CC5},
      {-1, 0x02020CC5},   {-19, 0x02020CD0}, {-17, 0x02020CCE}, {-16, 0x02031277},
      {-15, 0x02020D02},  {-13, 0x02020CC9}, {-11, 0x02020CC8}, {-10, 0x02020CDF},
      {-6, 0x020209BD},   {-3, 0x02020CCB},  {-2, 0x02020CCA},  {-5, 0x02020CF2},
      {-100, 0x02020CF2},
  };
  for (const auto& [error, message] : cases) {
    SCOPED_TRACE(error);
    EXPECT_EQ(ff::DeleteErrorMessage(error), message);
  }
}

TEST(TemplateViewerMessages, TheCollectionFilesLieInTheFolder) {
  EXPECT_EQ(ff::CollectionFilePath("C:\\t", ff::kOwnCollection), "C:\\t\\DravFile.jmv");
  EXPECT_EQ(ff::CollectionFilePath("C:\\t\\", ff::kDistributedCollection), "C:\\t\\Dravik10.jmv");
}

// Save mode starts in the file name with its text selected and help id
// 20286; open mode starts in the viewer with help id 20285.
TEST_F(TemplateViewerTest, EachModeStartsInItsOwnFieldWithItsHelpId) {
  struct Case {
    int mode;
    UINT focused;
    DWORD helpId;
  };
  const Case cases[] = {
      {ff::kTemplateSaveMode, ff::TemplateViewerDialog::kFileNameId, 20286},
      {ff::kTemplateOpenMode, ff::TemplateViewerDialog::kViewerId, 20285},
  };
  auto* client = ff::ConnectedFileViewerClient();
  ASSERT_NE(client, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ff::TemplateViewerDialog dialog(c.mode, client);
    dialog.SetFolder(GroupFolder());
    dialog.SetDefaults(u"plan.bdt", u"見積");
    HWND focus = nullptr;
    HWND expected = nullptr;
    DWORD selection = 0;
    testsupport::RunDialogWithSteps(
        dialog, {[&](HWND w) {
          focus = GetFocus();
          expected = GetDlgItem(w, c.focused);
          selection = static_cast<DWORD>(
              SendMessageW(GetDlgItem(w, ff::TemplateViewerDialog::kFileNameId), EM_GETSEL, 0, 0));
          testsupport::ClickDialogItem(w, IDCANCEL);
        }});
    EXPECT_EQ(dialog.DialogHelpId(), c.helpId);
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(focus, expected);
    if (c.mode == ff::kTemplateSaveMode) {
      // "plan.bdt" selected whole: from 0 to 8.
      EXPECT_EQ(LOWORD(selection), 0);
      EXPECT_EQ(HIWORD(selection), 8);
    }
  }
}

}  // namespace templateviewertest

namespace templateviewertest {

// Button 10 ends the viewer and the group list comes back for another
// choice; Esc there ends command 3028 cancelled.
TEST_F(TemplateViewerTest, BackShowsTheGroupListAgain) {
  Template("a.bdt", u"見積書", u"山田", 0x3050C0);
  StoreGroupList();
  std::vector<bool> viewerShown;
  const auto look = [&](HWND w) { viewerShown.push_back(Viewer(w) != nullptr); };
  testsupport::StartDialogSteps({ChooseMyGroup,
                                 [&](HWND w) {
                                   look(w);
                                   testsupport::ClickDialogItem(w,
                                                                ff::TemplateViewerDialog::kBackId);
                                 },
                                 [&](HWND w) {
                                   look(w);
                                   SendMessageW(w, WM_COMMAND, IDCANCEL, 0);
                                 }});
  EXPECT_EQ(ff::RunTemplateCommand(ff::kNewFromTemplateCommand), 2);
  EXPECT_EQ(viewerShown, (std::vector<bool>{true, false}));
}

// The view modes the viewer window was told, in order (message 1024).
std::vector<WPARAM>& ToldViewModes() {
  static std::vector<WPARAM> modes;
  return modes;
}
WNDPROC viewerProc = nullptr;
LRESULT NotingViewer(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == outside::kViewerSetViewMode) ToldViewModes().push_back(wParam);
  return CallWindowProcW(viewerProc, window, message, wParam, lParam);
}

bool IsToolbarChecked(HWND toolbar, UINT command) {
  return (ToolbarButtonState(toolbar, command) & kTbstChecked) != 0;
}

// The toolbar's button of the command pressed: the toolbar tells its
// dialog as a click on the button does.
void PressToolbarButton(HWND dialog, UINT command) {
  HWND toolbar = GetDlgItem(dialog, ff::TemplateViewerDialog::kToolbarId);
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED),
               reinterpret_cast<LPARAM>(toolbar));
}

// The enlarged view (button 40002) tells the viewer mode 3 and the grid
// (40001) mode 0; the view the window closed with is
// the one the next run starts with.
TEST_F(TemplateViewerTest, TheViewModeIsToldToTheViewerAndKeptForTheNextRun) {
  Template("a.bdt", u"見積書", u"山田", 0x3050C0);
  auto* client = ff::ConnectedFileViewerClient();
  struct Run {
    size_t button;             // the toolbar button clicked
    bool startsEnlarged;       // 40002 checked at the start
    std::vector<WPARAM> told;  // the modes the viewer was told
  };
  const Run runs[] = {{ff::TemplateViewerDialog::kEnlargedViewCommand, false, {3}},
                      {ff::TemplateViewerDialog::kGridViewCommand, true, {0}},
                      {ff::TemplateViewerDialog::kEnlargedViewCommand, false, {3}}};
  for (const Run& run : runs) {
    SCOPED_TRACE(run.button);
    ToldViewModes().clear();
    bool enlargedAtStart = !run.startsEnlarged;
    ff::TemplateViewerDialog dialog(ff::kTemplateOpenMode, client);
    dialog.SetFolder(GroupFolder());
    testsupport::RunDialogWithSteps(
        dialog, {[&](HWND w) {
          HWND toolbar = GetDlgItem(w, ff::TemplateViewerDialog::kToolbarId);
          enlargedAtStart =
              IsToolbarChecked(toolbar, ff::TemplateViewerDialog::kEnlargedViewCommand);
          viewerProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
              Viewer(w), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&NotingViewer)));
          PressToolbarButton(w, run.button);
          testsupport::ClickDialogItem(w, IDCANCEL);
        }});
    EXPECT_EQ(enlargedAtStart, run.startsEnlarged);
    EXPECT_EQ(ToldViewModes(), run.told);
  }
}

// The window is never tracked smaller than 750 x 400 pixels.
TEST_F(TemplateViewerTest, TheWindowIsNeverTrackedSmallerThan750By400) {
  auto* client = ff::ConnectedFileViewerClient();
  ff::TemplateViewerDialog dialog(ff::kTemplateOpenMode, client);
  dialog.SetFolder(GroupFolder());
  MINMAXINFO limits{};
  testsupport::RunDialogWithSteps(dialog, {[&](HWND w) {
                                    SendMessageW(w, WM_GETMINMAXINFO, 0,
                                                 reinterpret_cast<LPARAM>(&limits));
                                    testsupport::ClickDialogItem(w, IDCANCEL);
                                  }});
  EXPECT_EQ(limits.ptMinTrackSize.x, 750);
  EXPECT_EQ(limits.ptMinTrackSize.y, 400);
}

}  // namespace templateviewertest
