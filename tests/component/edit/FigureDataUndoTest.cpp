// The record of group names, texts and macros: undo writes each figure's
// former texts back (a reference figure's into the figure it refers to),
// redo writes the values again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "EditCommandFixture.h"
#include "edit/FigureDataUndo.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/ReferenceRecord.h"

namespace {

using edittest::Bytes;

// Each test takes before_ after building its figures and before Run, because UndoRedo compares
// whole page records with it. A snapshot taken after the command would make a working undo look
// like a failed one.
class FigureDataUndoTest : public edittest::EditCommandTest {
 protected:
  void Run(GroupInfoValues values) {
    CGroupInfoCommand command(doc, std::move(values));
    ASSERT_EQ(seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); }), 0u);
  }
  Bytes Named(const char* name, const char* text) {
    Bytes group =
        seltest::Composite(doc->GetStore(), figures::kPlainGroup, {figtest::Line(0, 0, 500, 300)});
    // The stored length counts the closing null, so "old" is written as 4 bytes.
    auto set = [&](int key, const char* value) {
      EXPECT_TRUE(figures::SetAttachedBlock(
          doc->GetStore(), group.data(), key,
          {reinterpret_cast<const uint8_t*>(value), std::strlen(value) + 1}));
    };
    set(figures::kGroupNameKey, name);
    set(figures::kGroupInfoKey, text);
    return group;
  }
  // The second undo shows that the record can still be used after a redo has run. onPage is the
  // page whose figures the command changed, which is page 0 when the texts belong to a master.
  void UndoRedo(int16_t onPage) {
    const std::vector<Bytes> after = PageRecords(onPage);
    auto* head = dynamic_cast<CFigureDataUndo*>(Manager()->GetActiveList()->GetUndoHead());
    ASSERT_NE(head, nullptr);
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(onPage), before_);
    Manager()->Redo();
    EXPECT_EQ(PageRecords(onPage), after);
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(onPage), before_);
  }
  std::vector<Bytes> before_;
};

TEST_F(FigureDataUndoTest, UndoRestoresTheFourTextsOfAComposite) {
  Append(Named("old", "older text"));
  before_ = PageRecords(page);
  SelectCurrent({0});
  GroupInfoValues values;
  values.groupName = "new";
  values.groupText = "new text";
  values.figureMacro = "fm";
  values.editMacro = "em";
  Run(values);
  // Without a visible change the comparisons in UndoRedo would hold even for an undo that does
  // nothing.
  ASSERT_NE(PageRecords(page), before_);
  UndoRedo(page);
}

TEST_F(FigureDataUndoTest, MacrosWrittenIntoSeveralFiguresAreTakenOffAgain) {
  Append(Named("a", "b"));
  Append(figtest::Line(0, 0, 100, 100));
  before_ = PageRecords(page);
  SelectCurrent({0, 1});
  // Neither figure carries a macro yet, so undo has to remove what was written instead of putting
  // an older value in its place.
  GroupInfoValues values;
  values.figureMacro = "fm";
  Run(values);
  ASSERT_NE(PageRecords(page), before_);
  UndoRedo(page);
}

TEST_F(FigureDataUndoTest, AReferenceFiguresTextsAreThoseOfItsMaster) {
  ASSERT_EQ(doc->AppendFigure(0, Named("master", "t").data()), 1);
  const int source = doc->GetFigureCount(0) - 1;
  Bytes reference(figures::kReferenceBytes, 0);
  InitFigureRecordHeader(12, reference.data());
  figures::InitReferenceRecord(reference.data());
  shared::PutU16LE(reference.data() + figures::kReferenceSourceAt, static_cast<uint16_t>(source));
  Append(reference);
  // The reference points at its master by number, so the new name lands on page 0. The snapshot
  // and UndoRedo look there and not at the page with the selection.
  before_ = PageRecords(0);
  SelectCurrent({0});
  GroupInfoValues values;
  values.groupName = "renamed";
  Run(values);
  ASSERT_NE(PageRecords(0), before_);
  UndoRedo(0);
}

}  // namespace
