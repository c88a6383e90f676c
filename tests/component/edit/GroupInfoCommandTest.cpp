// Group names, texts and macros written into the selected figures: plain
// figures wrapped and unwrapped, referred figures named, and the checks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "EditCommandFixture.h"
#include "edit/GroupInfoCommand.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/ReferenceRecord.h"

namespace {

using edittest::Bytes;

class GroupInfoCommandTest : public edittest::EditCommandTest {
 protected:
  // Runs the command on the current selection: the error raised, 0 when
  // none.
  uint32_t Run(GroupInfoValues values) {
    // The return value of ExecuteCommand is not passed on. A result of 0 means only that nothing
    // was raised, so the tests also look at the page.
    CGroupInfoCommand command(doc, std::move(values));
    return seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); });
  }
  // The other values keep their defaults, so the command is asked to write a name and nothing
  // else.
  static GroupInfoValues Name(std::string name) {
    GroupInfoValues v;
    v.groupName = std::move(name);
    return v;
  }
  // A named composite on the page slot of referred figures; its number.
  int AppendReferred(const char* name) {
    // The name is attached before the append, so the figure already carries it when it arrives on
    // slot 0, where the command looks for names in use.
    Bytes group =
        seltest::Composite(doc->GetStore(), figures::kPlainGroup, {figtest::Line(0, 0, 500, 300)});
    EXPECT_TRUE(
        figures::SetAttachedBlock(doc->GetStore(), group.data(), figures::kGroupNameKey,
                                  {reinterpret_cast<const uint8_t*>(name), std::strlen(name)}));
    EXPECT_EQ(doc->AppendFigure(0, group.data()), 1);
    return doc->GetFigureCount(0) - 1;
  }
  // The source is a figure number on slot 0, not on the tested page; the number returned is the
  // reference's own place on the page.
  int AppendReference(int source) {
    Bytes reference(figures::kReferenceBytes, 0);
    InitFigureRecordHeader(12, reference.data());
    figures::InitReferenceRecord(reference.data());
    shared::PutU16LE(reference.data() + figures::kReferenceSourceAt, static_cast<uint16_t>(source));
    return Append(reference);
  }
};

// A plain line is wrapped in a composite of one child to carry the name. Clearing the name removes
// the wrapper again, and the comparison of whole records demands that the line come back with its
// plane 2 as well.
TEST_F(GroupInfoCommandTest, AOneLetterNameWrapsAPlainLineAndClearingItGivesTheLineBack) {
  const Bytes line = seltest::OnPlane(figtest::Line(0, 0, 500, 300), 2);
  Append(line);
  SelectCurrent({0});
  ASSERT_EQ(Run(Name("a")), 0u);
  const Bytes group = RecordAt(0);
  ASSERT_EQ(figures::RecordKindOf(group.data()), shared::FigureKind::Composite);
  EXPECT_EQ(figtest::U16(group, figures::kCompositeCountAt), 1);
  EXPECT_EQ(group[figures::kPlaneAt], 2) << "the line's plane";
  char name[figures::kGroupNameBytes] = {};
  // The call answers the full size of the name field even for a single letter, so the text has to
  // be taken up to its first zero byte.
  EXPECT_EQ(
      FdmGetFigureData(doc->GetStore(), group.data(), figures::kGroupNameKey, name, sizeof name),
      figures::kGroupNameBytes);
  EXPECT_EQ(std::string(name), "a");

  SelectCurrent({0});
  ASSERT_EQ(Run(Name("")), 0u);
  EXPECT_EQ(RecordAt(0), line);
}

// The same code answers a name and a text when two figures are selected. A macro is not bound by
// this: the last test writes one with two figures selected.
TEST_F(GroupInfoCommandTest, ANameOrTextIsForOneFigureOnly) {
  Append(figtest::Line(0, 0, 500, 300));
  Append(figtest::Line(0, 100, 500, 400));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({0, 1});
  GroupInfoValues text;
  text.groupText = "t";
  EXPECT_EQ(Run(Name("a")), 0x2020B35u);
  EXPECT_EQ(Run(text), 0x2020B35u);
  EXPECT_EQ(PageRecords(page), before);
}

// The selected figure is the reference, but the name is written to the composite it refers to on
// slot 0. Both refusals come first, so reading "third" at the end shows the one accepted change.
TEST_F(GroupInfoCommandTest, AReferredFiguresNameMayNeitherBeEmptyNorAnothersName) {
  const int first = AppendReferred("first");
  AppendReferred("second");
  const int reference = AppendReference(first);
  SelectCurrent({reference});
  EXPECT_EQ(Run(Name("")), 0x2020C2Bu);
  EXPECT_EQ(Run(Name("second")), 0x2020C29u);
  ASSERT_EQ(Run(Name("third")), 0u);
  Bytes referred(shared::kMaxCompositeBytes);
  ASSERT_EQ(
      doc->ReadFigure(0, first, referred.data(), static_cast<int>(referred.size()), FDM_PART_WHOLE),
      1);
  char name[figures::kGroupNameBytes] = {};
  FdmGetFigureData(doc->GetStore(), referred.data(), figures::kGroupNameKey, name, sizeof name);
  EXPECT_EQ(std::string(name), "third");
  // Unlike a plain line, the reference is not wrapped in a composite; it stays the same kind of
  // figure.
  EXPECT_EQ(figures::RecordKindOf(RecordAt(reference).data()), shared::FigureKind::Reference);
}

// The line would need a composite around it to hold the text. The size is refused before the line
// is replaced, so neither an empty wrapper nor an undo entry is left behind.
TEST_F(GroupInfoCommandTest, ATextThatWouldPassTheCompositeLimitLeavesTheFigureAlone) {
  Append(figtest::Line(0, 0, 500, 300));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({0});
  GroupInfoValues text;
  text.groupText = std::string(27950, 'x');
  EXPECT_EQ(Run(text), 0x2020B3Du);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(Manager()->GetHistoryCount(), 0);
}

// A frame in the selection does not stop the run, whereas grouping refuses it with an error. The
// line is wrapped to carry the macro, the frame keeps its record, and a single inquiry reports the
// skip.
TEST_F(GroupInfoCommandTest, SkippedFramesAreShownAfterTheRun) {
  Append(figtest::Line(0, 0, 500, 300));
  Append(seltest::ImageFrame(0, 0, 400, 300));
  const Bytes frame = RecordAt(1);
  SelectCurrent({0, 1});
  // Cleared just before the run, so the count below covers only the events the command itself
  // sends.
  sink->Clear();
  GroupInfoValues macro;
  macro.figureMacro = "Macro1";
  ASSERT_EQ(Run(macro), 0u);
  EXPECT_EQ(RecordAt(1), frame);
  EXPECT_EQ(figures::RecordKindOf(RecordAt(0).data()), shared::FigureKind::Composite);
  ASSERT_EQ(sink->CountOf(kEventXbwInquire), 1u);
  EXPECT_EQ(edittest::InquiryMessages(*sink), std::vector<LONG>{0x2020D65});
}

}  // namespace
