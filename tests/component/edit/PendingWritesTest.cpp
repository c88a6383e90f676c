// Records of unchanged length waiting to be written to their page
// together: nothing reaches the page before the flush, the flush writes
// them all in the order given, and a refused flush leaves nothing waiting.
#include <gtest/gtest.h>

#include <vector>

#include "EditCommandFixture.h"
#include "edit/PendingWrites.h"

namespace pendingwrites {

using edittest::Bytes;

class PendingWritesTest : public edittest::EditCommandTest {};

TEST_F(PendingWritesTest, WaitingRecordsReachThePageOnlyWhenFlushed) {
  const Bytes first = figtest::Line(0, 0, 1000, 0);
  const Bytes second = figtest::Line(0, 500, 1000, 500);
  Append(first);
  Append(second);
  const Bytes moved = figtest::Line(200, 0, 1200, 0);
  const Bytes turned = figtest::Line(0, 500, 0, 1500);
  ASSERT_EQ(moved.size(), first.size());
  command_records::PendingWrites pending(doc, doc->GetPageSet(), page);
  pending.Add(1, turned.data(), turned.size());
  pending.Add(0, moved.data(), moved.size());
  EXPECT_EQ(PageRecords(page), (std::vector<Bytes>{first, second}));
  EXPECT_TRUE(pending.Flush());
  EXPECT_EQ(PageRecords(page), (std::vector<Bytes>{moved, turned}));

  // A figure the page does not hold is refused; nothing waits afterwards.
  pending.Add(5, first.data(), first.size());
  EXPECT_FALSE(pending.Flush());
  EXPECT_TRUE(pending.Flush());
  EXPECT_EQ(PageRecords(page), (std::vector<Bytes>{moved, turned}));
}

}  // namespace pendingwrites
