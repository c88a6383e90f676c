// The file dialogs' favourite folder list: its capacity, reading up to the
// first gap, adding (confirmed, moved to the top, refused when full), the
// address list's slashes, the menu entries, going to a listed folder, and
// the list editor 31026 run modally under fed input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../../core/framework/ResourceModules.h"
#include "CoreDialogTemplate.h"
#include "FileAccess.h"
#include "FileDialogFolderList.h"
#include "MessageDialogs.h"
#include "ModalDialogSteps.h"
#include "PathUtilities.h"
#include "ProcessStateGuard.h"
#include "ReferencePicture.h"
#include "WindowPicture.h"
#include "bwvda/VdaContainer.h"
#include "win/Dialog.h"
#include "win/Input.h"
#include "win/Menu.h"
#include "win/Paths.h"
#include "win/Registry.h"
#include "win/Resources.h"
#include "win/Text.h"
#include "win/Timer.h"
#include "win/Windows.h"
#include "zidu/Dialog.h"

namespace folder_list_test {

namespace fs = std::filesystem;

// The helpers Put, Get and Stored use both keys under HKEY_LOCAL_MACHINE. They share a layout:
// values Folder1, Folder2 and so on, with an optional FolderCount that limits how many of them
// count.
constexpr char16_t kFolders[] = u"SOFTWARE\\Brindlewax\\Common\\FileList";
constexpr char16_t kAddresses[] = u"SOFTWARE\\Brindlewax\\Common\\URLFileList";

// Numbering starts at 1, so Name(1) gives "Folder1"; PutList therefore adds 1 to its zero-based
// index.
std::u16string Name(int n) { return u"Folder" + win::Utf8ToWide(std::to_string(n)); }

// Returns void because ASSERT_TRUE needs a void function. A failed write leaves Put alone, and the
// calling test goes on with its next line.
void Put(const char16_t* key, const std::u16string& name, const std::u16string& text) {
  ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, key, name.c_str(), text));
}
// An empty optional means that the value does not exist, which lets a test tell a deleted entry
// from one that is stored.
std::optional<std::u16string> Get(const char16_t* key, int n) {
  return win::RegReadString(HKEY_LOCAL_MACHINE, key, Name(n).c_str());
}
// Folder1, Folder2, ... as stored, up to the first missing one.
std::vector<std::u16string> Stored(const char16_t* key) {
  std::vector<std::u16string> folders;
  // The bound of 39 values lies well above the default capacity of 20, so surplus entries would
  // show up here too. A value behind a gap is not returned; a test that needs it has to ask Get
  // for its number.
  for (int n = 1; n < 40; ++n) {
    std::optional<std::u16string> folder = Get(key, n);
    if (!folder) break;
    folders.push_back(*folder);
  }
  return folders;
}
// Writes over the values in place and deletes none: a shorter list put over a longer one would
// keep the old tail.
void PutList(const char16_t* key, const std::vector<std::u16string>& folders) {
  for (size_t i = 0; i < folders.size(); ++i) Put(key, Name(static_cast<int>(i) + 1), folders[i]);
}

// A copy of what one message box showed. The strings are taken while the box exists, because the
// tests look at them after it has closed.
struct ShownBox {
  std::u16string text;
  std::vector<std::u16string> buttons;
};

class FolderList : public ::testing::Test {
 protected:
  // The state dealt with here belongs to the process rather than to the fixture: registry, message
  // modules, file access, windows, input, dialog responder, dialog steps and the probe. The clock
  // is put back at the end because FolderListDialog switches it to manual.
  void SetUp() override {
    guard_
        .Reset([] {
          // The tests rely on starting without any list: a FolderCount left by another test would
          // change the default capacity, and a left Folder value would lengthen the list.
          RegDeleteTreeW(HKEY_CURRENT_USER, u"SOFTWARE\\Brindlewax");
          RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax");
        })
        .Reset(core::messages::FreeMessageModules)
        .Reset(core::files::ReleaseFileAccess)
        .Reset([] {
          BwResetWindows();
          BwResetInput();
        })
        .Reset([] { BwSetDialogResponder({}); })
        .Reset(testsupport::ForgetDialogSteps)
        .Reset([] { BwVdaProbe().Reset(); })
        .AtEnd([] { BwUseManualClock(false); });
  }

  // Every message box is kept; pressing its button `press` (1-based; 0
  // closes it with Esc).
  void Answer(int press) {
    // The responder is called long after Answer has returned, so it holds `press` by value and
    // reaches boxes_ through `this`.
    BwSetDialogResponder([this, press](CDialog& dialog) -> INT_PTR {
      // A dialog of another type is cancelled and not recorded, so boxes_ holds message boxes
      // alone.
      auto* box = dynamic_cast<core::messages::CMessageBoxDialog*>(&dialog);
      if (!box) return IDCANCEL;
      ShownBox shown;
      // The box has its text in controls 1000 to 1007 and its buttons in 1008 to 1013. Hidden
      // controls are skipped, so the size of `buttons` is the number of buttons the user would
      // see.
      for (int id = 1000; id < 1008; ++id)
        if (box->IsControlShown(id)) shown.text += box->ControlText(id);
      for (int id = 1008; id < 1014; ++id)
        if (box->IsControlShown(id)) shown.buttons.push_back(box->ControlText(id));
      boxes_.push_back(shown);
      if (press > 0) {
        // Button 1 has the id 1008, so Answer(2) presses 1009, which is "いいえ" in the confirmation.
        // SendMessageW returns after the box has handled the click, and the same id is then given
        // back as the result.
        SendMessageW(dialog.GetSafeHwnd(), WM_COMMAND, static_cast<WPARAM>(1007 + press), 0);
        return 1007 + press;
      }
      return IDCANCEL;
    });
  }

  // The callbacks record where the command wanted to go instead of going there. They hold `this`,
  // so a target must not outlive the fixture.
  core::FolderListCommandTarget Target(const std::u16string& folder, bool urlMode = false) {
    core::FolderListCommandTarget target;
    target.urlMode = urlMode;
    target.currentFolder = folder;
    target.goToFolder = [this](const std::u16string& f) { wentTo_.push_back(f); };
    target.takeAddress = [this](const std::u16string& a) { addresses_.push_back(a); };
    return target;
  }

  // The box texts in the order of appearance. Comparing the whole vector also checks that no
  // further box came up.
  std::vector<std::u16string> Texts() const {
    std::vector<std::u16string> texts;
    for (const ShownBox& box : boxes_) texts.push_back(box.text);
    return texts;
  }

  testsupport::ProcessStateGuard guard_;
  std::vector<ShownBox> boxes_;
  std::vector<std::u16string> wentTo_;
  std::vector<std::u16string> addresses_;
};

// The refusal for a list that already holds as many folders as its capacity allows. The tests
// compare the complete text of the box with it.
const std::u16string kFull = u"フォルダリストに空きがありません。";
const std::u16string kNotListable = u"このフォルダはフォルダリストに追加できません。";

TEST_F(FolderList, WithoutFolderCountTheCapacityIsTwenty) {
  EXPECT_EQ(core::ReadFolderListCapacity(false), 20);
  std::vector<std::u16string> many;
  // With 25 stored folders the limit of 20 has to come from the capacity, not from the end of the
  // list.
  for (int n = 1; n <= 25; ++n) many.push_back(u"C:\\f" + win::Utf8ToWide(std::to_string(n)));
  PutList(kFolders, many);
  EXPECT_EQ(core::ReadFolderListCapacity(false), 20);
  EXPECT_EQ(core::ReadFolderList(false).size(), 20u);
  // The count is stored as text, not as a number, which is why "x3" can occur further down.
  Put(kFolders, u"FolderCount", u"3");
  EXPECT_EQ(core::ReadFolderListCapacity(false), 3);
  EXPECT_EQ(core::ReadFolderList(false),
            (std::vector<std::u16string>(many.begin(), many.begin() + 3)));
  // Text that is no decimal number leaves the default.
  Put(kFolders, u"FolderCount", u"x3");
  EXPECT_EQ(core::ReadFolderListCapacity(false), 20);
}

TEST_F(FolderList, ACapacityOfZeroRefusesToAdd) {
  Answer(1);
  // With a capacity of 0 even an empty list is full. The refusal is the single box, so the user is
  // not asked for a confirmation first.
  Put(kFolders, u"FolderCount", u"0");
  core::AddCurrentFolderToList(Target(u"C:\\work"));
  EXPECT_EQ(Texts(), std::vector<std::u16string>{kFull});
  EXPECT_TRUE(Stored(kFolders).empty());
}

TEST_F(FolderList, AFullListRefusesToAddEvenAListedFolder) {
  Answer(1);
  Put(kFolders, u"FolderCount", u"2");
  PutList(kFolders, {u"C:\\a", u"C:\\b"});
  // C:\b is already listed and moving it to the top would need no room, yet the full list is
  // reported: the capacity is checked before the folder is looked up.
  core::AddCurrentFolderToList(Target(u"C:\\b"));
  EXPECT_EQ(Texts(), std::vector<std::u16string>{kFull});
  EXPECT_EQ(Stored(kFolders), (std::vector<std::u16string>{u"C:\\a", u"C:\\b"}));
}

TEST_F(FolderList, AnEmptyFolderCannotBeAdded) {
  Answer(1);
  // The list is empty and has its default capacity, so the refusal can come only from the folder
  // itself.
  core::AddCurrentFolderToList(Target(u""));
  EXPECT_EQ(Texts(), std::vector<std::u16string>{kNotListable});
  EXPECT_TRUE(Stored(kFolders).empty());
}

TEST_F(FolderList, AddingAfterConfirmationPutsTheFolderFirst) {
  Answer(1);
  PutList(kFolders, {u"C:\\a", u"C:\\b"});
  core::AddCurrentFolderToList(Target(u"C:\\new"));
  ASSERT_EQ(boxes_.size(), 1u);
  // The folder quoted, as the confirmation shortens it.
  EXPECT_EQ(boxes_[0].text, u"「'C:\\new'」をフォルダリストに追加しますか?");
  EXPECT_EQ(boxes_[0].buttons, (std::vector<std::u16string>{u"はい(&Y)", u"いいえ(&N)"}));
  // The new folder takes Folder1 and the old entries move down by one number.
  EXPECT_EQ(Stored(kFolders), (std::vector<std::u16string>{u"C:\\new", u"C:\\a", u"C:\\b"}));
  // "FolderCount" is not written.
  EXPECT_FALSE(win::RegReadString(HKEY_LOCAL_MACHINE, kFolders, u"FolderCount").has_value());
}

// The confirmation names the folder with its "&" doubled, so that the box
// shows it as typed rather than as a mnemonic.
TEST_F(FolderList, TheConfirmationDoublesAmpersands) {
  Answer(1);
  core::AddCurrentFolderToList(Target(u"C:\\R&D\\A&B"));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, u"「'C:\\R&&D\\A&&B'」をフォルダリストに追加しますか?");
  // The list keeps the folder as it is.
  EXPECT_EQ(Stored(kFolders), std::vector<std::u16string>{u"C:\\R&D\\A&B"});
}

TEST_F(FolderList, NoToTheConfirmationChangesNothing) {
  // The second button is "いいえ"; the list must stay as it was although the folder could have been
  // added.
  Answer(2);
  PutList(kFolders, {u"C:\\a"});
  core::AddCurrentFolderToList(Target(u"C:\\new"));
  EXPECT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(Stored(kFolders), std::vector<std::u16string>{u"C:\\a"});
}

TEST_F(FolderList, ReaddingTheThirdEntryMovesItToTheTop) {
  Answer(1);
  PutList(kFolders, {u"C:\\a", u"C:\\b", u"C:\\Third", u"C:\\d"});
  // Compared without regard to case.
  core::AddCurrentFolderToList(Target(u"c:\\THIRD"));
  // The spelling just given replaces the stored one. The old third entry is dropped, a and b move
  // down by one, and d keeps its place, so the list still has four entries.
  EXPECT_EQ(Stored(kFolders),
            (std::vector<std::u16string>{u"c:\\THIRD", u"C:\\a", u"C:\\b", u"C:\\d"}));
}

TEST_F(FolderList, AGapEndsTheListAndAddingRewritesTheFirstTwo) {
  Answer(1);
  Put(kFolders, Name(1), u"C:\\one");
  Put(kFolders, Name(3), u"C:\\three");
  EXPECT_EQ(core::ReadFolderList(false), std::vector<std::u16string>{u"C:\\one"});
  // The menu offers the first entry only, and its separator.
  HMENU menu = CreatePopupMenu();
  EXPECT_EQ(core::FillFolderListMenu(menu, false), 1);
  // Two items: the one folder that can be reached before the gap, and the separator. The folder
  // behind the gap gets no entry.
  ASSERT_EQ(GetMenuItemCount(menu), 2);
  EXPECT_EQ(GetMenuItemID(menu, 0), 60169u);
  EXPECT_TRUE(GetMenuState(menu, 1, MF_BYPOSITION) & MF_SEPARATOR);
  DestroyMenu(menu);
  // The list is read as {one}, so adding writes {new, one} to Folder1 and Folder2. That fills the
  // gap and leaves Folder3 alone, so it has to be checked with Get by its number.
  core::AddCurrentFolderToList(Target(u"C:\\new"));
  EXPECT_EQ(Get(kFolders, 1), u"C:\\new");
  EXPECT_EQ(Get(kFolders, 2), u"C:\\one");
  EXPECT_EQ(Get(kFolders, 3), u"C:\\three");  // untouched
}

TEST_F(FolderList, AddressesGoToTheirOwnListWithSlashes) {
  Answer(1);
  // The address is given with backslashes, and the stored one has slashes throughout.
  core::AddCurrentFolderToList(Target(u"http://example.jp\\docs\\plans", true));
  EXPECT_EQ(Stored(kAddresses), std::vector<std::u16string>{u"http://example.jp/docs/plans"});
  EXPECT_TRUE(Stored(kFolders).empty());
  // A folder that is no address (kind 6) is refused in the address list,
  // a device name (kind 3) too.
  ASSERT_EQ(core::paths::GetPathKind("http://example.jp/docs"), 6);
  for (const char16_t* folder : {u"C:\\local", u"CON"}) {
    core::AddCurrentFolderToList(Target(folder, true));
    EXPECT_EQ(Texts().back(), kNotListable);
  }
  // One confirmation for the address that was added and one refusal for each of the two folders.
  EXPECT_EQ(Texts().size(), 3u);
  EXPECT_EQ(Stored(kAddresses).size(), 1u);
}

TEST_F(FolderList, AFolderValueWithoutItsNulIsCutAt1024Bytes) {
  const std::u16string longer(600, u'x');
  HKEY key = nullptr;
  // The raw registry call is used because its byte count decides whether the NUL is stored: 600
  // characters times 2 are 1200 bytes, without the terminator and beyond the 1024 that are read.
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kFolders, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  // Stored without a terminating NUL.
  ASSERT_EQ(RegSetValueExW(key, u"Folder1", 0, REG_SZ, reinterpret_cast<const BYTE*>(longer.data()),
                           static_cast<DWORD>(longer.size() * 2)),
            ERROR_SUCCESS);
  RegCloseKey(key);
  const std::vector<std::u16string> folders = core::ReadFolderList(false);
  ASSERT_EQ(folders.size(), 1u);
  // 1024 bytes: 511 characters and the NUL.
  EXPECT_EQ(folders[0], std::u16string(511, u'x'));
}

TEST_F(FolderList, TheMenuListsTheFoldersShortenedWithAmpersandsDoubled) {
  const std::u16string longPath =
      u"C:\\Projects\\2026\\Customers\\Brindle\\Drawings\\Outlines\\Archive\\Final\\"
      u"Approved\\Printed\\last";
  PutList(kFolders, {u"C:\\R&D", longPath});
  HMENU menu = CreatePopupMenu();
  // An entry that is there beforehand shows that the folders and their separator go in front of
  // what the menu holds: it ends up at position 3.
  AppendMenuW(menu, MF_STRING, 60167, u"追加");
  EXPECT_EQ(core::FillFolderListMenu(menu, false), 2);
  ASSERT_EQ(GetMenuItemCount(menu), 4);
  EXPECT_EQ(GetMenuItemID(menu, 0), 60169u);
  EXPECT_EQ(GetMenuItemID(menu, 1), 60170u);
  EXPECT_TRUE(GetMenuState(menu, 2, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_EQ(GetMenuItemID(menu, 3), 60167u);
  WCHAR text[256] = {};
  GetMenuStringW(menu, 0, text, 256, MF_BYPOSITION);
  EXPECT_EQ(std::u16string(text), u"C:\\R&&D");
  GetMenuStringW(menu, 1, text, 256, MF_BYPOSITION);
  // Copied at once, since `text` is a buffer that both GetMenuStringW calls share.
  const std::u16string shortened = text;
  const std::string original = win::WideToAnsiLenient(longPath);
  // The path has to be wider than the limit of 400 to begin with, or the next check would hold
  // without any shortening. The measuring function takes narrow text, hence the conversion.
  ASSERT_GT(core::paths::MeasureDisplayText(original), 400);
  EXPECT_LE(core::paths::MeasureDisplayText(win::WideToAnsiLenient(shortened)), 400);
  EXPECT_NE(shortened.find(u"..."), std::u16string::npos);
  // The shortening leaves out part of the path further in and keeps the drive at its start.
  EXPECT_EQ(shortened.substr(0, 3), u"C:\\");
  DestroyMenu(menu);

  // No folder: no separator either.
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, kFolders);
  HMENU empty = CreatePopupMenu();
  EXPECT_EQ(core::FillFolderListMenu(empty, false), 0);
  EXPECT_EQ(GetMenuItemCount(empty), 0);
  DestroyMenu(empty);
}

TEST_F(FolderList, FolderCountLimitsTheMenu) {
  PutList(kFolders, {u"C:\\a", u"C:\\b", u"C:\\c"});
  Put(kFolders, u"FolderCount", u"2");
  HMENU menu = CreatePopupMenu();
  EXPECT_EQ(core::FillFolderListMenu(menu, false), 2);
  // Two folders and the separator; C:\c lies beyond the count and is left out.
  ASSERT_EQ(GetMenuItemCount(menu), 3);
  EXPECT_EQ(GetMenuItemID(menu, 1), 60170u);
  EXPECT_TRUE(GetMenuState(menu, 2, MF_BYPOSITION) & MF_SEPARATOR);
  DestroyMenu(menu);
  // A capacity of 0 lists nothing.
  Put(kFolders, u"FolderCount", u"0");
  HMENU none = CreatePopupMenu();
  EXPECT_EQ(core::FillFolderListMenu(none, false), 0);
  EXPECT_EQ(GetMenuItemCount(none), 0);
  DestroyMenu(none);
}

// Opening a folder the library reports with its folder code
// (2148466718, 0x800F001E) still goes there; another failure of the
// library is reported.
TEST_F(FolderList, TheLibrarysFolderCodeCountsAsReached) {
  Answer(1);
  PutList(kFolders, {u"C:\\listed"});
  // The code is above the largest int32_t, so it is written unsigned and cast; the library's
  // failure codes are negative when signed.
  BwVdaProbe().PlanFailure("VdaOpenFileByFlags", static_cast<int32_t>(2148466718u));
  EXPECT_TRUE(core::HandleFolderListCommand(Target(u"C:\\"), 60169));
  EXPECT_EQ(wentTo_, std::vector<std::u16string>{u"C:\\listed"});
  EXPECT_TRUE(boxes_.empty());
  // One above the folder code, so the test also shows that this exact value is recognised and not
  // a range around it.
  BwVdaProbe().PlanFailure("VdaOpenFileByFlags", static_cast<int32_t>(0x800F001Fu));
  // The result is true although the folder could not be opened: it says that the command belongs
  // to the list, not that it succeeded.
  EXPECT_TRUE(core::HandleFolderListCommand(Target(u"C:\\"), 60169));
  EXPECT_EQ(wentTo_.size(), 1u);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"フォルダが見つかりません。"});
}

TEST_F(FolderList, AListedFolderIsOpenedOrReportedMissing) {
  Answer(1);
  static int serial = 0;
  // The process id keeps test processes that run side by side apart, and the serial keeps repeats
  // within one process apart.
  const fs::path made = fs::path(win::DriveCFolder()) /
                        ("folderlist-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
  fs::create_directories(made);
  // The path is held by value because the local variable is gone when the guard removes the
  // folder.
  guard_.AtEnd([made] { fs::remove_all(made); });
  // The folder was made directly in the directory that stands for drive C, so its own name after
  // "C:\" is its whole path for the dialog.
  const std::u16string there = u"C:\\" + win::Utf8ToWide(made.filename().string());
  PutList(kFolders, {there, u"C:\\no-such-folder-here"});
  EXPECT_TRUE(core::HandleFolderListCommand(Target(u"C:\\"), 60169));
  EXPECT_EQ(wentTo_, std::vector<std::u16string>{there});
  EXPECT_TRUE(boxes_.empty());
  // Entry commands count up from 60169, so 60170 is the second folder, the one that does not
  // exist.
  EXPECT_TRUE(core::HandleFolderListCommand(Target(u"C:\\"), 60170));
  EXPECT_EQ(wentTo_.size(), 1u);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"フォルダが見つかりません。"});
  // A command past the list: nothing.
  EXPECT_TRUE(core::HandleFolderListCommand(Target(u"C:\\"), 60171));
  EXPECT_EQ(boxes_.size(), 1u);
  // Commands that are not the list's.
  EXPECT_FALSE(core::HandleFolderListCommand(Target(u"C:\\"), 60166));
  // 60189 minus 60169 is 20, one past the last index of a list with the default capacity.
  EXPECT_FALSE(core::HandleFolderListCommand(Target(u"C:\\"), 60189));
}

TEST_F(FolderList, AListedAddressBecomesTheName) {
  // An address is handed to takeAddress as it is stored, with its closing slash, and goToFolder is
  // not called.
  PutList(kAddresses, {u"http://example.jp/a/"});
  core::GoToListedFolder(Target(u"", true), 60169);
  EXPECT_EQ(addresses_, std::vector<std::u16string>{u"http://example.jp/a/"});
  EXPECT_TRUE(wentTo_.empty());
}

// ---- the list editor ----

class FolderListDialog : public FolderList {
 protected:
  void SetUp() override {
    // The base comes first: it registers the return to the real clock before the manual one is
    // switched on.
    FolderList::SetUp();
    BwUseManualClock(true);
  }

  // Returns when the dialog closes, so one of the steps has to close it with OK or Cancel.
  static INT_PTR Run(CFolderListDialog& dialog, std::vector<testsupport::DialogStep> steps) {
    return testsupport::RunDialogWithSteps(dialog, std::move(steps));
  }
  static void Click(HWND window, UINT id) { testsupport::ClickDialogItem(window, id); }
  // The key goes to whatever has the focus, so callers set the focus to the list first.
  static void Key(BYTE key) {
    BwFeedKey(key, true);
    BwFeedKey(key, false);
  }
  // Buttons are windowless items of the dialog.
  static bool Enabled(HWND window, UINT id) {
    // False can also mean that the window is no such dialog or has no such item, not just that the
    // button is disabled.
    CBxDialog* dialog = CBxDialog::FromDialogWindow(window);
    CBxDlgItem* item = dialog ? dialog->FindItem(id) : nullptr;
    return item && item->IsVisibleAndEnabled();
  }
};

TEST_F(FolderListDialog, TheTemplateHoldsTheListAndItsButtons) {
  const std::optional<BwDialogTemplate> dialogParsed = testsupport::CoreDialogTemplate(31026);
  ASSERT_TRUE(dialogParsed.has_value());
  const BwDialogTemplate& dialog = *dialogParsed;
  std::vector<DWORD> ids;
  for (const BwDialogItem& item : dialog.items) ids.push_back(item.id);
  // The order of the items is compared too, not only which ones exist. 1 and 2 are IDOK and
  // IDCANCEL.
  EXPECT_EQ(ids, (std::vector<DWORD>{2149, 2150, 2151, 2152, 1, 2}));
}

TEST_F(FolderListDialog, EditingDownToTwoEntriesRewritesTheList) {
  PutList(kFolders, {u"C:\\a", u"C:\\b", u"C:\\c", u"C:\\d", u"C:\\e"});
  bool deleteEnabledAtStart = false;
  auto deleteKey = [](HWND w) {
    SetFocus(GetDlgItem(w, CFolderListDialog::kListId));
    Key(VK_DELETE);
  };
  CFolderListDialog dialog(false, nullptr);
  const INT_PTR result = Run(
      dialog, {
                  [&](HWND w) { deleteEnabledAtStart = Enabled(w, CFolderListDialog::kDeleteId); },
                  // a is selected first: delete it; b, c, d, e with b selected.
                  [](HWND w) { Click(w, CFolderListDialog::kDeleteId); },
                  // b moves down: c, b, d, e; the Delete key takes b: c, d, e
                  // with d selected.
                  [](HWND w) { Click(w, CFolderListDialog::kMoveDownId); },
                  deleteKey,
                  // d moves up: d, c, e; deleting it leaves c, e.
                  [](HWND w) { Click(w, CFolderListDialog::kMoveUpId); },
                  [](HWND w) { Click(w, CFolderListDialog::kDeleteId); },
                  [](HWND w) { Click(w, IDOK); },
              });
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(deleteEnabledAtStart);
  EXPECT_EQ(dialog.Capacity(), 20);
  EXPECT_EQ(Get(kFolders, 1), u"C:\\c");
  EXPECT_EQ(Get(kFolders, 2), u"C:\\e");
  // The list shrank from five entries to two, so OK has to delete Folder3 to Folder5. Reading goes
  // on to the first missing number, and values left there would come back as entries.
  for (int n = 3; n <= 5; ++n) EXPECT_FALSE(Get(kFolders, n).has_value()) << n;
}

TEST_F(FolderListDialog, MovesStopAtTheEndsOfTheList) {
  PutList(kFolders, {u"C:\\a", u"C:\\b"});
  CFolderListDialog dialog(false, nullptr);
  const INT_PTR result = Run(dialog, {
                                         // a is first: it cannot go up.
                                         [](HWND w) { Click(w, CFolderListDialog::kMoveUpId); },
                                         [](HWND w) { Click(w, CFolderListDialog::kMoveDownId); },
                                         // a is last now: it cannot go down.
                                         [](HWND w) { Click(w, CFolderListDialog::kMoveDownId); },
                                         [](HWND w) { Click(w, IDOK); },
                                     });
  EXPECT_EQ(result, IDOK);
  // The selection moves with the entry: a stays put at the top, goes below b, and stays put again
  // at the end. Had a click past an end wrapped around, the order would be a, b.
  EXPECT_EQ(Stored(kFolders), (std::vector<std::u16string>{u"C:\\b", u"C:\\a"}));
}

TEST_F(FolderListDialog, DeletingEveryEntryDisablesDeleteAndCancelKeepsTheList) {
  PutList(kAddresses, {u"http://x.jp/"});
  // Starts with the value the test does not expect, so a step that never ran makes the check fail.
  bool deleteEnabled = true;
  CFolderListDialog dialog(true, nullptr);
  const INT_PTR result =
      Run(dialog, {
                      [](HWND w) { Click(w, CFolderListDialog::kDeleteId); },
                      [&](HWND w) { deleteEnabled = Enabled(w, CFolderListDialog::kDeleteId); },
                      [](HWND w) { Click(w, IDCANCEL); },
                  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_FALSE(deleteEnabled);
  EXPECT_EQ(Stored(kAddresses), std::vector<std::u16string>{u"http://x.jp/"});
}

// Deleting the last entry with the Delete key in the list leaves nothing
// to delete: the focus goes to OK.
TEST_F(FolderListDialog, DeletingTheLastEntryMovesTheFocusToOk) {
  PutList(kFolders, {u"C:\\only"});
  // Both flags start opposite to what is expected, so each has to be set by its step.
  bool okFocusedBefore = true;
  bool okFocusedAfter = false;
  auto okFocused = [](HWND w) {
    CBxDialog* dialog = CBxDialog::FromDialogWindow(w);
    // The OK button has no window of its own, so the dialog library is asked for the focused item
    // instead of comparing window handles.
    return dialog && BxFocusItem() == dialog->FindItem(IDOK);
  };
  CFolderListDialog dialog(false, nullptr);
  const INT_PTR result = Run(dialog, {
                                         [&](HWND w) {
                                           SetFocus(GetDlgItem(w, CFolderListDialog::kListId));
                                           // Taken before the key is fed, to show that the focus
                                           // was not on OK already and that the deletion moved it.
                                           okFocusedBefore = okFocused(w);
                                           Key(VK_DELETE);
                                         },
                                         [&](HWND w) { okFocusedAfter = okFocused(w); },
                                         [](HWND w) { Click(w, IDOK); },
                                     });
  EXPECT_EQ(result, IDOK);
  EXPECT_FALSE(okFocusedBefore);
  EXPECT_TRUE(okFocusedAfter);
  // OK with an emptied list removes the stored entry as well, so Folder1 is gone.
  EXPECT_TRUE(Stored(kFolders).empty());
}

// Command 60168 edits the list the dialog names: the address list in
// UrlMode, the folder list otherwise.
TEST_F(FolderListDialog, Command60168EditsTheListOfTheMode) {
  PutList(kFolders, {u"C:\\a", u"C:\\b"});
  PutList(kAddresses, {u"http://x.jp/", u"http://y.jp/"});
  // Each round deletes the first entry of one list. Were the mode ignored, one list would lose
  // both entries and the other none.
  for (bool urlMode : {true, false}) {
    SCOPED_TRACE(urlMode);
    // The command creates the dialog itself, so Run cannot be used. The steps and their timer have
    // to be ready beforehand, because the call does not return until the editor closes.
    testsupport::DialogSteps() = {
        [](HWND w) { Click(w, CFolderListDialog::kDeleteId); },
        [](HWND w) { Click(w, IDOK); },
    };
    // The position is shared by both rounds; without this the second would start behind its steps.
    testsupport::NextDialogStep() = 0;
    ASSERT_NE(SetTimer(nullptr, 0, 10, &testsupport::TakeDialogStep), 0u);
    EXPECT_TRUE(core::HandleFolderListCommand(Target(u"C:\\", urlMode), 60168));
  }
  EXPECT_EQ(Stored(kAddresses), std::vector<std::u16string>{u"http://y.jp/"});
  EXPECT_EQ(Stored(kFolders), std::vector<std::u16string>{u"C:\\b"});
}

TEST_F(FolderListDialog, AnEmptyListStartsWithDeleteDisabledAndOkWritesNothing) {
  bool deleteEnabled = true;
  CFolderListDialog dialog(false, nullptr);
  const INT_PTR result =
      Run(dialog, {
                      [&](HWND w) { deleteEnabled = Enabled(w, CFolderListDialog::kDeleteId); },
                      [](HWND w) { Click(w, IDOK); },
                  });
  EXPECT_EQ(result, IDOK);
  EXPECT_FALSE(deleteEnabled);
  EXPECT_TRUE(Stored(kFolders).empty());
}

TEST_F(FolderListDialog, TheEditorLooksLikeItsReferencePicture) {
  PutList(kFolders, {u"C:\\文書\\図面", u"D:\\R&D", u"http://example.jp/"});
  // Declared outside the steps because the window exists only while Run is going on, and the
  // comparison comes after it.
  testsupport::Picture written;
  CFolderListDialog dialog(false, nullptr);
  Run(dialog, {
                  [&](HWND w) {
                    // Carries out any pending painting now, so the picture shows the finished
                    // window.
                    UpdateWindow(w);
                    written = testsupport::WrittenWindowPicture(w, "folder_list_dialog.png");
                  },
                  [](HWND w) { Click(w, IDCANCEL); },
              });
  EXPECT_TRUE(testsupport::MatchesReferencePicture(written, "dialogs/folder_list_dialog.png"));
}

}  // namespace folder_list_test
