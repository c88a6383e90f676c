// The file dialog family's option block: the class bits, the template and
// masks DoModal chooses, the default captions, the filter made of a typed
// text, the start order, the engine's flags and the busy count.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../core/controls/CatalogBrowser.h"
#include "FileCommonDialog.h"
#include "FileDialog.h"
#include "FileDialogRun.h"
#include "FileOpenDialog.h"
#include "FileSelectDialog.h"
#include "bwvda/VdaFolderInfo.h"
#include "win/Text.h"

namespace filedialogbase_test {

using filedialogtest::RunModal;
using filedialogtest::Step;
using filedialogtest::TempFolder;

class FileDialogBase : public ::testing::Test {
 protected:
  void SetUp() override { filedialogtest::GuardFileDialogState(guard_); }

  // The title of the window once it started; the run ends with Cancel.
  static std::u16string TitleAtStart(CBxFileBaseDialog& dialog) {
    // The step fills this through a reference, which works because RunModal returns only after the
    // dialog has ended.
    std::u16string title;
    RunModal(dialog, {{USER_TIMER_MINIMUM, [&title](HWND window) {
                         WCHAR text[128] = {};
                         GetWindowTextW(window, text, 128);
                         title = text;
                         filedialogtest::Key(VK_ESCAPE);
                       }}});
    return title;
  }

  testsupport::ProcessStateGuard guard_;
};

TEST_F(FileDialogBase, EachClassSetsOrClearsItsBits) {
  struct Case {
    const char* name;
    // The unique_ptr makes Case move-only, so the cases stand in a plain array; a vector's
    // initializer list would have to copy them.
    std::unique_ptr<CBxFileBaseDialog> dialog;
    // Written as the common bits plus or minus what each class changes. Save comes to 0xA0006088
    // and open to 0xB0006288; select takes 0x30004000 away from open's value, which leaves
    // 0x80002288, so of open's additions only 0x200 stays.
    uint32_t flags;
    uint16_t kind;
  };
  // A save dialog saves from its construction on.
  Case cases[] = {
      {"common", std::make_unique<CBxFileCommonDialog>(), 0x80002088, 1},
      {"save", std::make_unique<CBxFileDialog>(), 0x80002088 | 0x20004000, 2},
      {"open", std::make_unique<CBxFileOpenDialog>(), 0x80002088 | 0x30004200, 1},
      {"select", std::make_unique<CBxFileSelectDialog>(), (0x80002088 | 0x30004200) & ~0x30004000u,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.dialog->flags, c.flags);
    EXPECT_EQ(c.dialog->kind, c.kind);
    EXPECT_EQ(c.dialog->recordId, 0xFFFF);
    EXPECT_EQ(c.dialog->recordId2, 0xFFFF);
    EXPECT_EQ(c.dialog->toolbarMask, 0x80000000u);
  }
  // Every class is known by the base's run-time class.
  EXPECT_EQ(cases[3].dialog->GetRuntimeClass(), RUNTIME_CLASS(CBxFileBaseDialog));
  // The two classes differ in bit 0x1 of the default panes: save has it, select does not.
  EXPECT_EQ(cases[1].dialog->defaultPanes, 0x5u);
  EXPECT_EQ(cases[3].dialog->defaultPanes, 0x4u);
}

// The template and the masks DoModal leaves, by layout, kind and flags.
TEST_F(FileDialogBase, DoModalChoosesTheTemplateAndItsMasks) {
  struct Case {
    const char* name;
    uint16_t kind;
    uint32_t flags;
    UINT templateId;
    uint32_t paneMask;
    // In the plain layout this follows the kind: 0x0003FF07 for kinds 1 and 11, but only
    // 0x00000007 for the saving kinds 2 and 3.
    uint32_t paneMask2;
    // In the plain layout two bits vary. 0x00200000 comes with the search (0x43EF0000 against
    // 0x43CF0000), and 0x00100000 is set for kinds 2, 3 and 11 (0x43DF0000). The rows without
    // PlainLayout keep the 0x80000000 the constructor set.
    uint32_t toolbarMask;
  };
  const uint32_t plain = FileDialogFlags::PlainLayout;
  const uint32_t search = FileDialogFlags::SearchEnabled;
  const Case cases[] = {
      {"plain open with search", 1, plain | search, 31036, 0x00000FF2, 0x0003FF07, 0x43EF0000},
      {"plain open", 1, plain, 31036, 0x00000FF2, 0x0003FF07, 0x43CF0000},
      // The save dialog's start clears SearchEnabled, and its button goes.
      {"plain save", 2, plain | search, 31036, 0x00000FF2, 0x00000007, 0x43DF0000},
      {"plain create", 3, plain, 31036, 0x00000FF2, 0x00000007, 0x43DF0000},
      {"plain folder", 11, plain, 31036, 0x00000FF2, 0x0003FF07, 0x43DF0000},
      {"address", 1, FileDialogFlags::UrlMode, 31031, 0x01F033E1, 0, 0x80000000},
      {"outside views", 1, 0, 31030, 0x0FF00FFF, 0, 0x80000000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBxFileCommonDialog dialog;
    dialog.kind = c.kind;
    // Assigned, not or-ed in, so the constructor's 0x80002088 is gone and the row alone decides
    // the layout and the search.
    dialog.flags = c.flags;
    // Without the outside controls registered the outside-view templates
    // cannot be made: their runs end at once, after the template choice.
    RunModal(dialog, {{USER_TIMER_MINIMUM, [](HWND) { filedialogtest::Key(VK_ESCAPE); }}});
    // Read after the run, because DoModal writes the template id and the masks into the dialog and
    // they stay there once the window is gone.
    EXPECT_EQ(dialog.TemplateId(), c.templateId);
    EXPECT_EQ(dialog.paneMask, c.paneMask);
    EXPECT_EQ(dialog.paneMask2, c.paneMask2);
    EXPECT_EQ(dialog.toolbarMask, c.toolbarMask);
    EXPECT_EQ(dialog.customTemplate, 0);
  }
}

TEST_F(FileDialogBase, ACallersTemplateKeepsTheMasksAndAMaskSetIsKept) {
  // The template id passed here is the one the plain layout would choose anyway. What differs is
  // customTemplate, which becomes 1 and keeps DoModal from replacing the three masks set below.
  CBxFileCommonDialog own(31036, nullptr);
  own.flags |= FileDialogFlags::PlainLayout;
  own.paneMask = 0x3;
  own.paneMask2 = 0x5;
  own.SetToolbarMask(0x00030000);
  RunModal(own, {{USER_TIMER_MINIMUM, [](HWND) { filedialogtest::Key(VK_ESCAPE); }}});
  EXPECT_EQ(own.customTemplate, 1);
  EXPECT_EQ(own.paneMask, 0x3u);
  EXPECT_EQ(own.paneMask2, 0x5u);
  EXPECT_EQ(own.toolbarMask, 0x00030000u);
  // A mask the caller set with the built-in template only loses its bits.
  CBxFileCommonDialog plain;
  plain.flags |= FileDialogFlags::PlainLayout;
  // The result equals this value ANDed with the plain open mask of the table above: 0x00310000 &
  // 0x43CF0000 is 0x00010000. The two bits that vary with search and kind drop out, and no bit is
  // added.
  plain.SetToolbarMask(0x00310000);
  RunModal(plain, {{USER_TIMER_MINIMUM, [](HWND) { filedialogtest::Key(VK_ESCAPE); }}});
  EXPECT_EQ(plain.toolbarMask, 0x00010000u);
}

TEST_F(FileDialogBase, AnEmptyCaptionBecomesTheClassesDefault) {
  {
    CBxFileDialog save;
    save.flags |= FileDialogFlags::PlainLayout | FileDialogFlags::UrlMode;
    EXPECT_EQ(TitleAtStart(save), u"URLへ保存");
    // The run leaves the kind at the save dialog's 2; the address mode changes only the caption.
    EXPECT_EQ(save.kind, 2);
  }
  {
    CBxFileSelectDialog folder;
    folder.flags |= FileDialogFlags::PlainLayout;
    // The constructor leaves kind 1, so the folder kind has to be set before the run for the
    // folder caption to be chosen.
    folder.kind = 11;
    EXPECT_EQ(TitleAtStart(folder), u"ﾌｫﾙﾀﾞ選択");
  }
  {
    CBxFileOpenDialog open;
    open.flags |= FileDialogFlags::PlainLayout;
    EXPECT_EQ(TitleAtStart(open), u"開く");
  }
  {
    CBxFileOpenDialog address;
    address.flags |= FileDialogFlags::PlainLayout | FileDialogFlags::UrlMode;
    EXPECT_EQ(TitleAtStart(address), u"URLから開く");
  }
  {
    CBxFileOpenDialog named;
    named.flags |= FileDialogFlags::PlainLayout;
    // The caption is a narrow string, so the text goes through the ANSI code page. If that
    // conversion fails the caption stays empty, the class default appears and the comparison below
    // reports it.
    named.caption = win::WideToAnsi(u"画像の挿入").value_or("");
    EXPECT_EQ(TitleAtStart(named), u"画像の挿入");
  }
}

TEST_F(FileDialogBase, SetFilterMakesAPatternOfTheTypedText) {
  struct Case {
    // The rows show three rules. A leading dot with text after it gets a star in front, also
    // inside a list parted by semicolons. A text with a wildcard stays as typed. Any other text,
    // "." and ".." included, gets "*.*" appended, so "plan" becomes "plan*.*".
    const char* typed;
    const char* filter;
    const char* nameField;  // null: the field is left alone
  };
  const Case cases[] = {
      {"", "*.*", nullptr},
      {".txt", "*.txt", "*.txt"},
      {"*.bdd;.txt", "*.bdd;*.txt", nullptr},
      {"plan", "plan*.*", nullptr},
      {"a?c", "a?c", nullptr},
      {"..", "..*.*", nullptr},
      {".", ".*.*", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CBxFileCommonDialog dialog;
    dialog.SetFileNameText("kept");
    // Gives each row an earlier filter to replace, so the "*.*" of the empty text is seen to be
    // set and not just left over. Having a wildcard, it leaves the name field at "kept".
    dialog.SetFilter("*.old");
    dialog.SetFilter(c.typed);
    EXPECT_EQ(dialog.Filter(), c.filter);
    std::string name;
    dialog.GetFileNameText(name);
    EXPECT_EQ(name, c.nameField ? c.nameField : "kept");
  }
  // A filter equal but for case is not taken.
  CBxFileCommonDialog dialog;
  // Stored as "*.TXT". The next call differs from that only in case, so the first spelling must
  // survive; had it been taken, the filter would read "*.txt".
  dialog.SetFilter(".TXT");
  dialog.SetFilter("*.txt");
  EXPECT_EQ(dialog.Filter(), "*.TXT");
}

// The first that applies of initialPath, initialLocation, initialFolder,
// defaultLocation and the desktop; a path that is no folder falls back.
TEST_F(FileDialogBase, TheStartOrderTakesTheFirstThatApplies) {
  TempFolder folder;
  const std::string a = folder.Windows();
  const std::string b = folder.Sub();
  const std::string missing = a + "\\gone";
  // An existing file, not a folder: as an initial path it must fall back just as a missing one
  // does.
  const std::string file = a + "\\plan.bdd";
  using S = FileDialogStart;
  struct Case {
    const char* name;
    std::string initialPath;
    uint16_t initialLocation;
    std::string initialFolder;
    uint16_t defaultLocation;
    uint32_t flags;
    S::Source source;
    std::string path;
    uint16_t location;
    bool missing;
  };
  // A path that is no folder also skips initialLocation: the row with 5120 and folder b starts in
  // b, not at 5120. The missing mark is set for a bad initialFolder as well, even when no path was
  // given. With UrlMode the address is taken without a look at the disk.
  const Case cases[] = {
      {"path first", a, 5120, b, 4864, 0, S::kInitialPath, a, 0, false},
      {"then location", "", 5120, b, 4864, 0, S::kInitialLocation, "", 5120, false},
      {"then folder", "", 0, b, 4864, 0, S::kInitialFolder, b, 0, false},
      {"then default", "", 0, "", 4864, 0, S::kDefaultLocation, "", 4864, false},
      {"then desktop", "", 0, "", 0, 0, S::kDesktop, "", 1280, false},
      {"missing path to folder", missing, 5120, b, 4864, 0, S::kInitialFolder, b, 0, true},
      {"missing path to default", missing, 0, "", 4864, 0, S::kDefaultLocation, "", 4864, true},
      {"file path to desktop", file, 0, missing, 0, 0, S::kDesktop, "", 1280, true},
      {"missing folder", "", 0, missing, 4864, 0, S::kDefaultLocation, "", 4864, true},
      {"address as it is", "http://host/docs/", 0, "", 0, FileDialogFlags::UrlMode, S::kInitialPath,
       "http://host/docs/", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBxFileCommonDialog dialog;
    dialog.initialPath = c.initialPath;
    dialog.initialLocation = c.initialLocation;
    dialog.initialFolder = c.initialFolder;
    dialog.defaultLocation = c.defaultLocation;
    dialog.flags |= c.flags;
    // Asked without running the dialog: the start place is worked out from the option fields
    // alone, so no window is needed.
    const FileDialogStart start = dialog.StartLocation();
    EXPECT_EQ(start.source, c.source);
    EXPECT_EQ(start.path, c.path);
    EXPECT_EQ(start.location, c.location);
    EXPECT_EQ(start.pathMissing, c.missing);
  }
}

TEST_F(FileDialogBase, TheEngineFlagsFollowKindAndOptions) {
  struct Case {
    uint16_t kind;
    uint32_t flags;
    bool locationList;
    std::string initialFolder;
    uint16_t defaultLocation;
    uint32_t engine;
  };
  // Each row adds to 0x4008: 0x10 for kinds 2 and 3, 0x20 for kind 11, 0x4 for UrlMode, 0x1000 for
  // a location list, 0x8000 for NoParentFolder and 0x2000 for FolderHistory. 0x2 needs both an
  // empty initialFolder and defaultLocation 4864; the last two rows each break one half of that
  // and stay at 0x4008.
  const Case cases[] = {
      {0, 0, false, "x", 0, 0x4008},
      {1, 0, false, "x", 0, 0x4008},
      {2, 0, false, "x", 0, 0x4018},
      {3, 0, false, "x", 0, 0x4018},
      {11, 0, false, "x", 0, 0x4028},
      {5, 0, false, "x", 0, 0x4008},
      {1, FileDialogFlags::UrlMode, false, "x", 0, 0x400C},
      {1, 0, true, "x", 0, 0x5008},
      {1, FileDialogFlags::NoParentFolder, false, "x", 0, 0xC008},
      {1, FileDialogFlags::FolderHistory, false, "x", 0, 0x6008},
      {1, 0, false, "", 4864, 0x400A},
      {1, 0, false, "x", 4864, 0x4008},
      {1, 0, false, "", 1280, 0x4008},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.flags << " " << c.engine);
    CBxFileBaseDialog dialog;
    dialog.kind = c.kind;
    // Replaces the constructor's flags, so an option bit set there cannot slip into a row's
    // expected value.
    dialog.flags = c.flags;
    dialog.initialFolder = c.initialFolder;
    dialog.defaultLocation = c.defaultLocation;
    EXPECT_EQ(dialog.EngineFlags(c.locationList), c.engine);
  }
}

// The window makes the engine with those flags over the catalog source.
TEST_F(FileDialogBase, ThePlainWindowMakesTheEngineWithItsFlags) {
  // The probe's record outlives a dialog, so it is emptied first; otherwise a catalog made earlier
  // could supply the flags read below. It is emptied again at the end for the tests that follow.
  BwVdaProbe().Reset();
  CBxFileDialog save;
  save.flags |= FileDialogFlags::PlainLayout;
  // With no initialFolder set, this location is what brings in the 0x2 of the expected flags.
  save.defaultLocation = 4864;
  RunModal(save, {{USER_TIMER_MINIMUM, [](HWND) { filedialogtest::Key(VK_ESCAPE); }}});
  // Zero makes the comparison fail if no catalog was created; with several, the last one counts.
  uint64_t flags = 0;
  for (const win::StandInCall& call : BwVdaProbe().Calls()) {
    if (call.entry == "VdaCreateCatalog") flags = call.args[0];
  }
  // Save, a location list, the folder history and Myhome by default; the
  // browser adds its own 0x1100 for the source.
  constexpr uint32_t kEngine = 0x4018 | 0x1000 | 0x2000 | 0x2;
  // kEngine is 0x701A. Of the browser's 0x1100 the 0x1000 is already in it through the location
  // list, so the whole comes to 0x711A.
  EXPECT_EQ(flags, kEngine | 0x1100);
  BwVdaProbe().Reset();
}

TEST_F(FileDialogBase, TheEngineStaysBusyUntilTheLastEndBusy) {
  CBxFileOpenDialog open;
  open.flags |= FileDialogFlags::PlainLayout;
  std::vector<int> seen;
  RunModal(open, {{USER_TIMER_MINIMUM, [&](HWND) {
                     CCatalogBrowser* engine = open.Browser();
                     ASSERT_NE(engine, nullptr);
                     // Two begins need two ends: after the first end the count is 1 and the engine
                     // still busy, after the second it is 0 and the engine is free.
                     open.BeginBusy();
                     open.BeginBusy();
                     open.EndBusy();
                     seen.push_back(engine->IsBusy());
                     open.EndBusy();
                     seen.push_back(engine->IsBusy());
                     // One end more than there were begins: the count stays at 0 instead of going
                     // to -1, so a later BeginBusy still marks the engine busy.
                     open.EndBusy();
                     seen.push_back(open.BusyCount());
                     filedialogtest::Key(VK_ESCAPE);
                   }}});
  EXPECT_EQ(seen, (std::vector<int>{TRUE, FALSE, 0}));
  // Without an engine only the count moves.
  CBxFileBaseDialog bare;
  // This dialog is never run, so it has no engine to mark, and the call must manage without one.
  bare.BeginBusy();
  EXPECT_EQ(bare.BusyCount(), 1);
}

}  // namespace filedialogbase_test
