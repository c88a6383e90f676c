// The gradation store under HKEY_LOCAL_MACHINE
// "Software\Brindlewax\Common\Gradation": the defaults of a fresh store,
// the version-2 upgrade, stored values out of range, and what loading
// leaves untouched.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "GradationStoreKeys.h"
#include "GradationTable.h"
#include "ProcessStateGuard.h"
#include "SharedAttributeSettings.h"
#include "bwmisc32/MiscKeys.h"

namespace gradation_store_test {

using gradationstore::StoredNumber;
using gradationstore::StoreNumber;

class GradationStore : public testing::Test {
 protected:
  void SetUp() override {
    guard_.Reset([] { RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"Software\\Brindlewax"); });
  }
  void TearDown() override { guard_.Release(); }

  // A stored shape n as the other programs write it: the kind less one.
  static void StoreShape(int n, LONG type, LONG x, LONG y, LONG angle) {
    const std::u16string sub = u"Gradation" + std::u16string(1, static_cast<char16_t>(u'0' + n));
    StoreNumber(sub, u"Type", type);
    StoreNumber(sub, u"PointX", x);
    StoreNumber(sub, u"PointY", y);
    StoreNumber(sub, u"Angle", angle);
  }
  static std::vector<int> Values(const core::Gradation* g) {
    return g ? std::vector<int>{g->type, g->centerX, g->centerY, g->slantAngle}
             : std::vector<int>{};
  }

  testsupport::ProcessStateGuard guard_;
};

TEST_F(GradationStore, AFreshRegistryGivesTwentyFourGradationsAndVersionTwo) {
  core::CxbwGradationTable table;
  core::LoadGradationTable(&table);
  ASSERT_EQ(table.GetCount(), 24);
  EXPECT_EQ(StoredNumber(u"", u"Version"), 2);
  EXPECT_EQ(StoredNumber(u"", u"Count"), 24);
  // The first default, the last default, the first and last version-2 ones.
  EXPECT_EQ(Values(table.GetAt(0)), (std::vector<int>{1, 0, 0, 0}));
  EXPECT_EQ(Values(table.GetAt(11)), (std::vector<int>{1, 50, 50, 45}));
  EXPECT_EQ(Values(table.GetAt(12)), (std::vector<int>{1, 100, 100, 100}));
  EXPECT_EQ(Values(table.GetAt(23)), (std::vector<int>{4, 100, 100, 0}));
  // Stored as the other programs read it: the kind less one.
  EXPECT_EQ(StoredNumber(u"Gradation13", u"Type"), 0);
  EXPECT_EQ(StoredNumber(u"Gradation24", u"Type"), 3);
}

TEST_F(GradationStore, AVersionOneTableWithTheRadialShapeDoesNotGetItAgain) {
  StoreNumber(u"", u"Count", 1);
  StoreShape(1, 1, 70, 30, 45);  // (2, 70, 30, 45): radial, the angle does not count
  core::CxbwGradationTable table;
  core::LoadGradationTable(&table);
  ASSERT_EQ(table.GetCount(), 12);
  EXPECT_EQ(Values(table.GetAt(0)), (std::vector<int>{2, 70, 30, 45}));
  for (int i = 1; i < table.GetCount(); ++i) {
    EXPECT_NE(Values(table.GetAt(i)), (std::vector<int>{2, 70, 30, 100})) << i;
  }
  EXPECT_EQ(StoredNumber(u"", u"Version"), 2);
}

// Values out of range keep the shape's defaults (kind 1, centre 50, 50,
// angle 0); loading a table at version 2 writes nothing back.
TEST_F(GradationStore, StoredValuesOutOfRangeLoadAsTheDefaultsAndStayStored) {
  struct Case {
    LONG type, x, y, angle;
    std::vector<int> loaded;
  };
  const Case cases[] = {
      {7, 20, 30, 40, {1, 20, 30, 40}},   // "Type" 7: kind 8 is none of 1-5
      {1, 150, 30, 40, {2, 50, 30, 40}},  // "PointX" 150
      {2, 10, -1, 360, {3, 10, 50, 0}},   // "PointY" -1, "Angle" 360
      {-1, 0, 0, 0, {1, 0, 0, 0}},        // kind 0
  };
  StoreNumber(u"", u"Version", 2);
  StoreNumber(u"", u"Count", static_cast<LONG>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    StoreShape(static_cast<int>(i) + 1, c.type, c.x, c.y, c.angle);
  }
  core::CxbwGradationTable table;
  core::LoadGradationTable(&table);
  ASSERT_EQ(table.GetCount(), static_cast<int>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Values(table.GetAt(static_cast<int>(i))), cases[i].loaded);
  }
  EXPECT_EQ(StoredNumber(u"Gradation1", u"Type"), 7);
  EXPECT_EQ(StoredNumber(u"Gradation2", u"PointX"), 150);
  EXPECT_EQ(StoredNumber(u"", u"Count"), static_cast<LONG>(std::size(cases)));
}

// A negative count reads as an empty table, which gets the defaults.
TEST_F(GradationStore, ANegativeCountIsAnEmptyTable) {
  StoreNumber(u"", u"Count", -5);
  StoreNumber(u"", u"Version", 2);
  core::CxbwGradationTable table;
  core::LoadGradationTable(&table);
  EXPECT_EQ(table.GetCount(), 12);
  EXPECT_EQ(StoredNumber(u"", u"Count"), 12);
}

// Without the key the caller's table stays as it was: its shapes are kept
// and only the version-2 shapes are added to them.
TEST_F(GradationStore, AMissingKeyLeavesTheCallersTableAsItWas) {
  core::CxbwGradationTable list;
  list.Add(3, 10, 20, 30);
  core::LoadGradationList(list);
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(Values(list.GetAt(0)), (std::vector<int>{3, 10, 20, 30}));

  core::LoadGradationTable(&list);
  ASSERT_EQ(list.GetCount(), 13);
  EXPECT_EQ(Values(list.GetAt(0)), (std::vector<int>{3, 10, 20, 30}));
  EXPECT_EQ(Values(list.GetAt(1)), (std::vector<int>{1, 100, 100, 100}));
  EXPECT_EQ(StoredNumber(u"", u"Count"), 13);
  EXPECT_EQ(StoredNumber(u"Gradation1", u"Type"), 2);
  EXPECT_EQ(StoredNumber(u"", u"Version"), 2);
}

// Runs the work in a child process that a watcher ends once the settings
// library has been called more often than any real table needs: a loop
// over a stored count no table can have shows as exit code 2 at once.
void EndsWithinLibraryCalls(void (*work)()) {
  EXPECT_EXIT(
      {
        constexpr size_t kCallBudget = 20000;
        BwMiscKeyProbe().Reset();
        std::atomic<bool> done{false};
        std::thread watcher([&done] {
          while (!done) {
            if (BwMiscKeyProbe().Calls().size() > kCallBudget) std::_Exit(2);
            std::this_thread::yield();
          }
        });
        work();
        done = true;
        watcher.join();
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
  BwMiscKeyProbe().Reset();
}

// A "Count" of 2^31 - 1 over three shapes: the shapes that are stored are
// read, the loop ends, and saving removes exactly those sub-keys.
TEST_F(GradationStore, AHugeCountReadsTheStoredShapesAndEnds) {
  StoreNumber(u"", u"Version", 2);
  StoreNumber(u"", u"Count", 0x7FFFFFFF);
  StoreShape(1, 0, 10, 20, 30);
  StoreShape(2, 1, 40, 50, 0);
  StoreShape(3, 4, 60, 70, 0);
  EndsWithinLibraryCalls([] {
    core::CxbwGradationTable table;
    core::LoadGradationTable(&table);
  });
  if (HasFailure()) return;
  core::CxbwGradationTable table;
  core::LoadGradationTable(&table);
  ASSERT_EQ(table.GetCount(), 3);
  EXPECT_EQ(Values(table.GetAt(0)), (std::vector<int>{1, 10, 20, 30}));
  EXPECT_EQ(Values(table.GetAt(2)), (std::vector<int>{5, 60, 70, 0}));
  // Loading at version 2 writes nothing back.
  EXPECT_EQ(StoredNumber(u"", u"Count"), 0x7FFFFFFF);

  table.RemoveAt(2);
  table.RemoveAt(1);
  EndsWithinLibraryCalls([] {
    core::CxbwGradationTable one;
    one.Add(2, 50, 50, 0);
    core::SaveGradationTable(&one);
  });
  if (HasFailure()) return;
  EXPECT_EQ(core::SaveGradationTable(&table), 1);
  EXPECT_EQ(StoredNumber(u"", u"Count"), 1);
  EXPECT_EQ(StoredNumber(u"Gradation1", u"PointX"), 10);
  EXPECT_EQ(StoredNumber(u"Gradation2", u"Type"), -12345);
  EXPECT_EQ(StoredNumber(u"Gradation3", u"Type"), -12345);
}

TEST_F(GradationStore, SavingAnswersWhetherTheTableWasWritten) {
  core::CxbwGradationTable table;
  table.Add(3, 10, 20, 30);
  EXPECT_EQ(core::SaveGradationTable(&table), 1);
  EXPECT_EQ(StoredNumber(u"Gradation1", u"Type"), 2);
  EXPECT_EQ(StoredNumber(u"Gradation1", u"Angle"), 30);
  EXPECT_EQ(core::SaveGradationTable(nullptr), 0);
  EXPECT_EQ(StoredNumber(u"", u"Count"), 1);
}

}  // namespace gradation_store_test
