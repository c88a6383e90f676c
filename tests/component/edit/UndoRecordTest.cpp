// The answers of the undo-record base that every record keeps unless it
// overrides them.
#include <gtest/gtest.h>

#include "UndoRecord.h"

namespace {

class CategoryRecord final : public CUndoRecord {
 public:
  int GetCategory() override { return 31; }  // figures deleted
  int Undo(CDravDoc*, short*, FDMRECT*, short*, FDMRECT*) override { return 1; }
  int Redo(CDravDoc*, short*, FDMRECT*, short*, FDMRECT*) override { return 1; }
};

TEST(UndoRecordTest, TheBaseAnswers) {
  CategoryRecord record;
  EXPECT_EQ(record.GetFlags(), 0u);
  EXPECT_EQ(record.GetUndoRedrawMode(), 4);
  EXPECT_EQ(record.GetRedoRedrawMode(), 4);
  EXPECT_EQ(record.Attach(nullptr), 1);
  EXPECT_EQ(record.Close(nullptr), 1);
  EXPECT_EQ(record.RestoresPage(), 0);
  EXPECT_EQ(record.GetPageToShow(0), 9);
  EXPECT_EQ(record.GetPageToShow(1), 9);
}

}  // namespace
