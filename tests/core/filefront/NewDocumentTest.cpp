// The new-document command: a document window added through the run time,
// the first of the run in the normal window state; a failure reported.
#include <gtest/gtest.h>

#include "../../../core/filefront/FileCommands.h"
#include "OpenPathTestSupport.h"
#include "bwpre/Errors.h"
#include "shared/CommandTableEntry.h"

namespace {

using coretest::LongValue;
using openpathtest::OpenPathTest;

class NewDocument : public OpenPathTest {};

// Command 2 adds one window while the open road's first-document flag is
// set; only the first window of the run is put into the normal state.
TEST_F(NewDocument, AWindowIsAddedAndTheFirstOpensNormally) {
  struct Case {
    int32_t open;
    int32_t stateAfter;
  } cases[] = {{0, 1}, {1, 2}, {3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.open);
    addedWhileFlagged.clear();
    documents->Property(u"Count", LongValue(c.open));
    windows->Property(u"WindowState", LongValue(2));
    EXPECT_EQ(core::RunFileCommand(2), shared::kCommandDone);
    EXPECT_EQ(addedWhileFlagged, std::vector<bool>{true});
    EXPECT_EQ(documents->Get(u"Count").ToLong(), c.open + 1);
    EXPECT_EQ(windows->Get(u"WindowState").ToLong(), c.stateAfter);
    EXPECT_FALSE(core::FirstDocumentCreating());
  }
  EXPECT_TRUE(boxes.empty());
}

// A run time that cannot make the window: the error is shown, the flag
// does not stay set, and the command still ends.
TEST_F(NewDocument, AFailedAddIsReportedAndTheFlagCleared) {
  documents->On(u"Add", [](const auto&, SprValue*) {
    SprSetErrorInfo(0, u"", static_cast<HRESULT>(0x02030A1D), 0, 0, nullptr, 0, 0);
    SprThrowPendingError();
  });
  EXPECT_EQ(core::RunFileCommand(2), shared::kCommandDone);
  EXPECT_FALSE(core::FirstDocumentCreating());
  EXPECT_EQ(Texts(), std::vector<std::u16string>{openpathtest::Shown(0x02030A1D)});
}

}  // namespace
