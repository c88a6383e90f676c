// What a file dialog takes back from its last use: the name history and
// the file kind chosen last (stored when the window closes, restored at
// the next start), and the catalog's state block as the start location,
// which comes before the stored folder while the catalog can go back to
// it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../../core/controls/CatalogBrowser.h"
#include "../../core/controls/SplitterBar.h"
#include "FileCommonDialog.h"
#include "FileDialogLayout.h"
#include "FileDialogRun.h"

namespace filedialogrestore_test {

using filedialogtest::RunModal;
using filedialogtest::TempFolder;

class FileDialogRestore : public ::testing::Test {
 protected:
  void SetUp() override { filedialogtest::GuardFileDialogState(guard_); }

  static void Keep(CBxFileBaseDialog& dialog) {
    dialog.flags |= FileDialogFlags::PlainLayout;
    dialog.recordId = 2003;
    dialog.recordPath = "\\Dravik\\11.0\\USER\\Dialog2\\";
  }
  static void Close(HWND window, UINT id) {
    if (window) PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
  }
  static std::vector<std::string> Kinds() {
    return {win::WideToAnsi(u"文書 (*.bdd)").value_or(""),
            win::WideToAnsi(u"テキスト (*.txt)").value_or(""),
            win::WideToAnsi(u"すべて (*.*)").value_or("")};
  }
  static std::u16string ComboText(HWND combo, int index) {
    const auto length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    std::u16string text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, u'\0');
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(text.find(u'\0'));
    return text;
  }
  // The folders the catalog was sent to, in order.
  static std::vector<std::u16string> Navigated() {
    std::vector<std::u16string> paths;
    for (const BwCatalogCall& call : BwVdaCatalogCalls()) {
      if (call.slot == 6 && !call.text.empty()) paths.push_back(call.text);
    }
    return paths;
  }
  // Stores the state record 2003 as a dialog ended with OK would.
  static void Store(const core::FileDialogStateRecord& record) {
    core::FileDialogLayoutOptions options;
    options.recordId = 2003;
    options.recordPath = u"\\Dravik\\11.0\\USER\\Dialog2\\";
    options.flags = FileDialogFlags::KeepViewStyle;
    core::FileDialogSavedLayout layout;
    layout.Load(options);
    core::FileDialogClosingState closing;
    closing.current = record;
    closing.endedWithOk = true;
    layout.Save(options, closing);
  }

  testsupport::ProcessStateGuard guard_;
};

// The names in the name field's list and the kind chosen come back in the
// next run: the list in the same order, the kind selected and its pattern
// the filter. A kind the list no longer offers selects the first.
TEST_F(FileDialogRestore, TheNameHistoryAndTheKindComeBack) {
  TempFolder folder;
  ASSERT_TRUE(BwVdaCatalogLoadFolder(folder.Wide()));
  {
    CBxFileCommonDialog dialog;
    Keep(dialog);
    dialog.filterNames = Kinds();
    RunModal(dialog, {{USER_TIMER_MINIMUM, [](HWND window) {
                         HWND name = GetDlgItem(window, CBxFileBaseDialog::kNameFieldId);
                         for (const char16_t* entry : {u"報告.bdd", u"plan.bdd"}) {
                           SendMessageW(name, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
                         }
                         HWND kinds = GetDlgItem(window, CBxFileBaseDialog::kKindListId);
                         SendMessageW(kinds, CB_SETCURSEL, 1, 0);
                         SendMessageW(window, WM_COMMAND,
                                      MAKEWPARAM(CBxFileBaseDialog::kKindListId, CBN_SELCHANGE),
                                      reinterpret_cast<LPARAM>(kinds));
                         Close(window, IDCANCEL);
                       }}});
  }
  struct Seen {
    std::vector<std::u16string> names;
    int kind = -1;
  };
  auto next = [](CBxFileCommonDialog& dialog) {
    Seen seen;
    RunModal(dialog,
             {{USER_TIMER_MINIMUM, [&seen](HWND window) {
                 HWND name = GetDlgItem(window, CBxFileBaseDialog::kNameFieldId);
                 const auto count = static_cast<int>(SendMessageW(name, CB_GETCOUNT, 0, 0));
                 for (int i = 0; i < count; ++i) seen.names.push_back(ComboText(name, i));
                 seen.kind = static_cast<int>(SendMessageW(
                     GetDlgItem(window, CBxFileBaseDialog::kKindListId), CB_GETCURSEL, 0, 0));
                 Close(window, IDCANCEL);
               }}});
    return seen;
  };
  CBxFileCommonDialog again;
  Keep(again);
  again.filterNames = Kinds();
  const Seen restored = next(again);
  EXPECT_EQ(restored.names, (std::vector<std::u16string>{u"報告.bdd", u"plan.bdd"}));
  EXPECT_EQ(restored.kind, 1);
  EXPECT_EQ(again.Filter(), "*.txt");

  CBxFileCommonDialog other;
  Keep(other);
  other.filterNames = {Kinds()[0], Kinds()[2]};
  const Seen fallen = next(other);
  EXPECT_EQ(fallen.kind, 0);
  EXPECT_EQ(other.Filter(), "*.bdd");
}

// A run ended with OK stores the catalog's state block; the next run goes
// back to it before the stored folder and initialFolder.
TEST_F(FileDialogRestore, TheCatalogsStateOfTheLastRunIsTheStart) {
  TempFolder first;
  TempFolder second;
  ASSERT_TRUE(BwVdaCatalogLoadFolder(first.Wide()));
  {
    CBxFileCommonDialog dialog;
    Keep(dialog);
    dialog.initialFolder = first.Windows();
    RunModal(dialog, {{USER_TIMER_MINIMUM, [](HWND window) { Close(window, IDOK); }}});
  }
  core::FileDialogSavedLayout layout;
  core::FileDialogLayoutOptions options;
  options.recordId = 2003;
  options.recordPath = u"\\Dravik\\11.0\\USER\\Dialog2\\";
  layout.Load(options);
  std::u16string stored;
  ASSERT_TRUE(CCatalogBrowser::StateBlockFolder(layout.State().engineState, &stored));
  EXPECT_EQ(stored, first.Wide());

  BwVdaCatalogReset();
  ASSERT_TRUE(BwVdaCatalogLoadFolder(second.Wide()));
  CBxFileCommonDialog dialog;
  Keep(dialog);
  dialog.initialFolder = second.Windows();
  FileDialogStart::Source source = FileDialogStart::kDesktop;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       source = dialog.StartLocation().source;
                       Close(window, IDCANCEL);
                     }}});
  EXPECT_EQ(source, FileDialogStart::kEngineState);
  EXPECT_EQ(Navigated(), std::vector<std::u16string>{first.Wide()});
}

// The order: the catalog's state when it can go back to it, else the
// stored folder; initialPath and initialLocation come before both.
TEST_F(FileDialogRestore, TheStartOrderTakesTheCatalogsStateOnlyWhenItCanGoBack) {
  TempFolder engine;
  TempFolder saved;
  auto block = [](const std::u16string& folder, uint16_t version) {
    std::vector<uint8_t> bytes(2 + (folder.size() + 1) * 2, 0);
    bytes[0] = static_cast<uint8_t>(version);
    for (size_t i = 0; i < folder.size(); ++i) {
      bytes[2 + 2 * i] = static_cast<uint8_t>(folder[i] & 0xFF);
      bytes[3 + 2 * i] = static_cast<uint8_t>(folder[i] >> 8);
    }
    return bytes;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> engineState;
    std::string initialPath;
    uint16_t initialLocation;
    FileDialogStart::Source source;
    std::u16string navigated;  // empty: a location
  };
  const Case cases[] = {
      {"state", block(engine.Wide(), 1), "", 0, FileDialogStart::kEngineState, engine.Wide()},
      {"gone", block(engine.Wide() + u"\\gone", 1), "", 0, FileDialogStart::kSavedFolder,
       saved.Wide()},
      {"other version", block(engine.Wide(), 2), "", 0, FileDialogStart::kSavedFolder,
       saved.Wide()},
      {"no NUL", std::vector<uint8_t>{1, 0, 'C', 0}, "", 0, FileDialogStart::kSavedFolder,
       saved.Wide()},
      {"initialPath first", block(engine.Wide(), 1), saved.Sub(), 0, FileDialogStart::kInitialPath,
       win::AnsiToWideLenient(saved.Sub())},
      {"initialLocation first", block(engine.Wide(), 1), "", 4864,
       FileDialogStart::kInitialLocation, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BwVdaCatalogReset();
    core::FileDialogStateRecord record;
    record.currentFolder = saved.Wide();
    record.engineState = c.engineState;
    Store(record);
    CBxFileCommonDialog dialog;
    Keep(dialog);
    dialog.initialPath = c.initialPath;
    dialog.initialLocation = c.initialLocation;
    FileDialogStart start;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         start = dialog.StartLocation();
                         Close(window, IDCANCEL);
                       }}});
    EXPECT_EQ(start.source, c.source);
    const std::vector<std::u16string> navigated = Navigated();
    if (c.navigated.empty()) {
      EXPECT_TRUE(navigated.empty());
    } else {
      EXPECT_EQ(navigated, std::vector<std::u16string>{c.navigated});
    }
  }
}

// A state block the catalog refuses (its navigation fails) lets the order
// go on to the stored folder.
TEST_F(FileDialogRestore, AStateTheCatalogRefusesFallsBackToTheStoredFolder) {
  TempFolder engine;
  TempFolder saved;
  BwVdaCatalogFail(6);
  core::FileDialogStateRecord record;
  record.currentFolder = saved.Wide();
  std::u16string folder = engine.Wide();
  record.engineState.assign({1, 0});
  for (char16_t c : folder) {
    record.engineState.push_back(static_cast<uint8_t>(c & 0xFF));
    record.engineState.push_back(static_cast<uint8_t>(c >> 8));
  }
  record.engineState.insert(record.engineState.end(), {0, 0});
  Store(record);
  CBxFileCommonDialog dialog;
  Keep(dialog);
  RunModal(dialog, {{USER_TIMER_MINIMUM, [](HWND window) { Close(window, IDCANCEL); }}});
  EXPECT_EQ(Navigated(), (std::vector<std::u16string>{engine.Wide(), saved.Wide()}));
}

// The splitter stands where the user left it in the last run (kept in the
// layout all file dialogs share), within its band.
TEST_F(FileDialogRestore, TheSplitterComesBackWhereItWasLeft) {
  auto run = [](std::function<void(HWND, CBxFileBaseDialog&)> act) {
    CBxFileCommonDialog dialog;
    Keep(dialog);
    dialog.flags |= FileDialogFlags::ShowFolderTree;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                         act(window, dialog);
                         Close(window, IDCANCEL);
                       }}});
  };
  auto splitterLeft = [](HWND window) {
    return filedialogtest::ClientRectOf(window, CBxFileBaseDialog::kSplitterId).left;
  };
  int first = 0, moved = 0, again = 0;
  std::pair<int, int> band{};
  run([&](HWND window, CBxFileBaseDialog& dialog) {
    first = splitterLeft(window);
    band = dialog.SplitterLimits();
    // The splitter's end of a drag 40 pixels to the right.
    HWND bar = GetDlgItem(window, CBxFileBaseDialog::kSplitterId);
    RECT to{};
    GetWindowRect(bar, &to);
    OffsetRect(&to, 40, 0);
    SplitterNotify notify{{bar, CBxFileBaseDialog::kSplitterId, kSplitterEnd}, &to};
    SendMessageW(window, WM_NOTIFY, CBxFileBaseDialog::kSplitterId,
                 reinterpret_cast<LPARAM>(&notify));
    moved = splitterLeft(window);
  });
  run([&](HWND window, CBxFileBaseDialog&) { again = splitterLeft(window); });
  EXPECT_EQ(moved, first + 40);
  EXPECT_EQ(again, moved);
  EXPECT_GE(again, band.first);
}

}  // namespace filedialogrestore_test

namespace filedialogrestore_test {

// One dialog object run twice: the first run ends with OK, the second is
// cancelled after going elsewhere; the second must not be stored as an OK.
TEST_F(FileDialogRestore, ACancelledSecondRunOfTheSameObjectStoresNoBrowsedFolder) {
  filedialogtest::TempFolder first;
  filedialogtest::TempFolder second;
  ASSERT_TRUE(BwVdaCatalogLoadFolder(first.Wide()));
  CBxFileCommonDialog dialog;
  Keep(dialog);
  dialog.initialFolder = first.Windows();
  filedialogtest::RunModal(dialog,
                           {{USER_TIMER_MINIMUM, [](HWND window) { Close(window, IDOK); }}});
  ASSERT_TRUE(BwVdaCatalogLoadFolder(second.Wide()));
  std::string during;
  filedialogtest::RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                                       dialog.GoToFolder(second.Windows().c_str());
                                       dialog.GetCurrentFolder(during);
                                       Close(window, IDCANCEL);
                                     }}});
  ASSERT_EQ(during, second.Windows());
  core::FileDialogLayoutOptions options;
  options.recordId = 2003;
  options.recordPath = u"\\Dravik\\11.0\\USER\\Dialog2\\";
  core::FileDialogSavedLayout layout;
  layout.Load(options);
  EXPECT_NE(layout.State().currentFolder, second.Wide());
}

}  // namespace filedialogrestore_test

namespace filedialogrestore_test {

// A dialog that records how the saved layout is written when its window
// closes.
class PartRecordingDialog : public CBxFileCommonDialog {
 public:
  std::vector<int> written;

 protected:
  void LoadLayoutState(bool load, int part) override {
    if (!load) written.push_back(part);
    CBxFileCommonDialog::LoadLayoutState(load, part);
  }
};

// The layout is written with part 0 after OK and 1 after any other end.
TEST_F(FileDialogRestore, TheLayoutIsWrittenWithHowTheDialogEnded) {
  const struct {
    const char* name;
    UINT button;
    int part;
  } cases[] = {{"OK", IDOK, 0}, {"Cancel", IDCANCEL, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    filedialogtest::TempFolder folder;
    ASSERT_TRUE(BwVdaCatalogLoadFolder(folder.Wide()));
    PartRecordingDialog dialog;
    Keep(dialog);
    dialog.initialFolder = folder.Windows();
    filedialogtest::RunModal(dialog,
                             {{USER_TIMER_MINIMUM, [&](HWND window) { Close(window, c.button); }}});
    EXPECT_EQ(dialog.written, std::vector<int>{c.part});
  }
}

// With no catalog state stored, the stored folder comes before the
// caller's initialFolder.
TEST_F(FileDialogRestore, TheStoredFolderComesBeforeTheInitialFolder) {
  TempFolder saved;
  TempFolder initial;
  core::FileDialogStateRecord record;
  record.currentFolder = saved.Wide();
  Store(record);
  CBxFileCommonDialog dialog;
  Keep(dialog);
  dialog.initialFolder = initial.Windows();
  FileDialogStart start;
  RunModal(dialog, {{USER_TIMER_MINIMUM, [&](HWND window) {
                       start = dialog.StartLocation();
                       Close(window, IDCANCEL);
                     }}});
  EXPECT_EQ(start.source, FileDialogStart::kSavedFolder);
  EXPECT_EQ(Navigated(), std::vector<std::u16string>{saved.Wide()});
}

}  // namespace filedialogrestore_test
