// The gradation and pattern stores behind the fill palette: the stop
// changes of the gradation dialogs, the current gradation and pattern
// joining their stores, and the gradation editor's refresh.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ApplicationRecords.h"
#include "AttributeSync.h"
#include "ComponentSettings.h"
#include "DialogManager.h"
#include "FactoryDialogs.h"
#include "FrameTestSupport.h"
#include "GradationDialog.h"
#include "PaletteRoutines.h"
#include "SharedAttributeSettings.h"
#include "win/Paths.h"
#include "zidu/Dialog.h"

namespace {

using coretest::FakeScriptObject;
using coretest::LongValue;
using coretest::TextValue;

// Gives the positions in the order the stops are held, without sorting, so the comparisons below
// also catch stops that swapped places. Colours are left out.
std::vector<int32_t> Positions(const core::Gradation& g) {
  std::vector<int32_t> positions;
  for (const core::GradationStop& stop : g.stops) positions.push_back(stop.position);
  return positions;
}

// Each stop gets the same colour, so a test that cares about colours has to set them itself. The
// other fields keep their defaults.
core::Gradation WithStops(const std::vector<int32_t>& positions) {
  core::Gradation g;
  for (int32_t p : positions) g.stops.push_back({p, 0x0000FF});
  return g;
}

TEST(GradationStops, SpreadingNumbersThePositionsInUseEvenly) {
  struct Case {
    std::vector<int32_t> before;
    std::vector<int32_t> after;
  };
  // With n different positions, the k-th smallest becomes 100 * k / (n + 1), rounded. {10, 10, 90}
  // has two different positions, so they become 33 and 67 and both stops at 10 stay together. {90,
  // 10} shows that the rank comes from the position, not from the place in the list.
  const Case cases[] = {{{0, 50, 100}, {25, 50, 75}},
                        {{10, 10, 90}, {33, 33, 67}},
                        {{0, 100}, {33, 67}},
                        {{90, 10}, {67, 33}}};
  for (const Case& c : cases) {
    core::Gradation g = WithStops(c.before);
    core::SpreadGradationStops(g);
    EXPECT_EQ(Positions(g), c.after);
  }
}

TEST(GradationStops, ReversingMirrorsEachPosition) {
  core::Gradation g = WithStops({30, 0, 100});
  core::ReverseGradationStops(g);
  // Each position p becomes 100 - p while the stops keep their places in the list: 30 gives 70, 0
  // gives 100, 100 gives 0.
  EXPECT_EQ(Positions(g), (std::vector<int32_t>{70, 100, 0}));
}

TEST(GradationTable, IndexOfIgnoresTheSlantOnlyForTypesTwoFourAndFive) {
  core::CxbwGradationTable table;
  // One entry is added per type, in order from 1, so an entry of type t sits at index t - 1. The
  // expectations below rely on that.
  for (int16_t type = 1; type <= 5; ++type) table.Add(type, 50, 40, 30);
  for (int16_t type = 1; type <= 5; ++type) {
    const bool ignoresSlant = type == 2 || type == 4 || type == 5;
    EXPECT_EQ(table.IndexOf(type, 50, 40, 90), ignoresSlant ? type - 1 : -1);
    EXPECT_EQ(table.IndexOf(type, 50, 40, 30), type - 1);
    // A different centre is a miss for all five types, including those that ignore the slant.
    EXPECT_EQ(table.IndexOf(type, 51, 40, 30), -1);
  }
}

// Builds a fake document whose Interior leads to Gradation and Pattern, and Pattern to
// UserPattern, and points the second stock path at a file in a temporary directory. Tests change
// the current gradation through SetGradation and read back what was saved through Stored.
class PaletteRoutines : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    core::ReleaseLibraryRecords();
    // The process id and test name keep tests that run side by side in several processes from
    // sharing one user.uhp.
    dir_ = std::filesystem::temp_directory_path() /
           ("palette-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    shared::CScriptString path;
    path.SetText(win::WindowsPathFromLinux((dir_ / "user.uhp").string()).c_str());
    core::SaveStockFilePath(core::kSecondStockPathRecord, path);
    document = &OpenDocument();
    range = &Object();
    range->Property(u"Count", LongValue(0));
    document->ObjectProperty(u"Range", range);
    interior = &Object();
    gradation = &Object();
    pattern = &Object();
    user = &Object();
    document->ObjectProperty(u"Interior", interior);
    interior->ObjectProperty(u"Gradation", gradation);
    interior->ObjectProperty(u"Pattern", pattern);
    pattern->ObjectProperty(u"UserPattern", user);
    SetGradation(2, 50, 50, 45);
    // The four row properties exist but are empty at first. Filling Pattern8 alone then gives a
    // pattern with size A set and size B not set.
    for (const char16_t* row : {u"Pattern8", u"Pattern16", u"Pattern24", u"Pattern32"}) {
      user->Property(row, TextValue(u""));
    }
    user->Property(u"Pattern8", TextValue(u"FF,81,81,81,81,81,81,FF"));
  }
  void TearDown() override {
    // A responder can hold references to locals of the test body, which are gone by now, so it is
    // taken out before anything else is torn down.
    BwSetDialogResponder(nullptr);
    for (FakeScriptObject* object : {range, interior, gradation, pattern, user}) {
      object->ReleaseValues();
    }
    core::ReleaseLibraryRecords();
    // Lists saved in the registry outlive a test. Without these deletions the next test could find
    // gradations in Stored that it did not add.
    RegDeleteTreeW(HKEY_CURRENT_USER, u"SOFTWARE\\Brindlewax");
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax\\Common\\Gradation");
    FrameTest::TearDown();
    std::filesystem::remove_all(dir_);
  }

  // Replaces the four values that describe the current gradation. A -1 in one of them stands for a
  // mixed value.
  void SetGradation(int32_t type, int32_t x, int32_t y, int32_t slant) {
    gradation->Property(u"GradationType", LongValue(type));
    gradation->Property(u"CenterX", LongValue(x));
    gradation->Property(u"CenterY", LongValue(y));
    gradation->Property(u"SlantAngle", LongValue(slant));
  }
  // Loads into a fresh table, so comparing it with a list in memory shows what was saved, not what
  // the caller still holds.
  static core::CxbwGradationTable Stored() {
    core::CxbwGradationTable list;
    core::LoadGradationList(list);
    return list;
  }
  // The window is looked up by its id after the dialog call has returned. The result is null if
  // there is no such window or it is of another class, so callers must check it.
  core::CFillPalette* OpenFillPalette() {
    core::RunDialogById(core::kFillPaletteId, nullptr, nullptr);
    return dynamic_cast<core::CFillPalette*>(core::FindDialogWindow(core::kFillPaletteId));
  }

  FakeScriptObject* document = nullptr;
  FakeScriptObject* range = nullptr;
  FakeScriptObject* interior = nullptr;
  FakeScriptObject* gradation = nullptr;
  FakeScriptObject* pattern = nullptr;
  FakeScriptObject* user = nullptr;
  std::filesystem::path dir_;
};

TEST_F(PaletteRoutines, TheInteriorGradationJoinsTheListOnceAndIsStored) {
  core::CxbwGradationTable list;
  EXPECT_EQ(core::AddInteriorGradation(&list), 1);
  ASSERT_EQ(list.Count(), 1u);
  EXPECT_EQ(list.Entry(0).type, 2);
  EXPECT_EQ(list.Entry(0).slantAngle, 45);
  EXPECT_EQ(Stored(), list);
  // Type 2 has no slant: another angle at the same centre is the same look.
  SetGradation(2, 50, 50, 90);
  EXPECT_EQ(core::AddCurrentGradationToPalette(&list, 0), 0);
  EXPECT_EQ(list.Count(), 1u);
  // Type 3 does take the slant into account, and it is a new type as well, so this one is added
  // and the stored list grows to two.
  SetGradation(3, 50, 50, 90);
  EXPECT_EQ(core::AddCurrentGradationToPalette(&list, 0), 1);
  EXPECT_EQ(Stored().Count(), 2u);
  // A null list is accepted and answered with 0, the same answer as for a gradation that was not
  // added.
  EXPECT_EQ(core::AddInteriorGradation(nullptr), 0);
}

TEST_F(PaletteRoutines, AMixedGradationJoinsNothing) {
  // Each row makes one of type, centre x, centre y and slant -1 and keeps the others valid, so any
  // one mixed value must be enough to refuse the gradation.
  const int32_t mixed[][4] = {{-1, 50, 50, 0}, {1, -1, 50, 0}, {1, 50, -1, 0}, {1, 50, 50, -1}};
  for (const auto& m : mixed) {
    SetGradation(m[0], m[1], m[2], m[3]);
    core::CxbwGradationTable list;
    EXPECT_EQ(core::AddInteriorGradation(&list), 0);
    EXPECT_EQ(core::AddCurrentGradationToPalette(&list, 1), 0);
    EXPECT_EQ(list.Count(), 0u);
  }
  EXPECT_EQ(Stored().Count(), 0u);
}

TEST_F(PaletteRoutines, APatternAlreadyStoredIsNotAddedAndTheFileNotWritten) {
  core::HatchPatternStore store;
  EXPECT_EQ(core::AddCurrentPatternToPalette(store, 0), 1);
  ASSERT_EQ(store.Count(), 1u);
  EXPECT_EQ(core::HatchPatternRowsText(store.Entry(0), core::HatchPatternSize::A),
            u"FF,81,81,81,81,81,81,FF");
  EXPECT_FALSE(store.Entry(0).IsSet(core::HatchPatternSize::B));
  const std::filesystem::path file = dir_ / "user.uhp";
  ASSERT_TRUE(std::filesystem::exists(file));
  // With the file deleted, a second write would show by creating it again. Checking that it
  // existed before would prove nothing.
  std::filesystem::remove(file);
  EXPECT_EQ(core::AddCurrentPatternToPalette(store, 0), 0);
  EXPECT_EQ(store.Count(), 1u);
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(PaletteRoutines, EditingGradationsAnswersOneAndRefreshesOnlyWhenTheListChanged) {
  core::CFillPalette* palette = OpenFillPalette();
  ASSERT_NE(palette, nullptr);
  int32_t start = 0;
  // The start value is noted when the dialog is the gradation dialog, and each dialog is
  // cancelled. The cast lets the same responder meet other dialogs without harm.
  BwSetDialogResponder([&start](CDialog& dialog) {
    if (auto* edit = dynamic_cast<core::CGradationDialog*>(&dialog)) start = edit->StartValue();
    return static_cast<INT_PTR>(IDCANCEL);
  });
  // The answer is 1 even after a cancel, so it does not tell whether the list changed. The
  // palette's hand-over count does.
  EXPECT_EQ(core::EditGradations(1), 1);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(palette->GradationHandOvers(), 0);

  // The dialog stores a list of one other gradation before it returns.
  BwSetDialogResponder([](CDialog&) {
    core::CxbwGradationTable edited;
    edited.Add(1, 10, 10, 0);
    core::SaveGradationTable(&edited);
    return static_cast<INT_PTR>(IDOK);
  });
  EXPECT_EQ(core::EditGradations(1), 1);
  ASSERT_EQ(palette->GradationHandOvers(), 1);
  // The dialog saved one gradation of type 1. The current gradation from SetUp, type 2, is not in
  // that list and is appended behind it at index 1, and the longer list is stored again.
  ASSERT_EQ(palette->Gradations().Count(), 2u);
  EXPECT_EQ(palette->Gradations().Entry(1).type, 2);
  EXPECT_EQ(Stored(), palette->Gradations());
}

TEST_F(PaletteRoutines, TheStoredListKeepsEachGradationsStops) {
  core::CxbwGradationTable list;
  core::Gradation g = WithStops({0, 40, 100});
  g.type = 4;
  g.centerX = 20;
  g.stops[1].color = 0xFFEEDD;
  list.Add(g);
  core::SaveGradationTable(&list);
  EXPECT_EQ(Stored(), list);
}

}  // namespace
