// The assist line and view object commands of the macros.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "MacroAssistLineRecords.h"
#include "MacroPaneFixture.h"

namespace {

using MacroAssistLinesTest = MacroPaneCommandTest;

TEST(MacroAssistLineRecords, LayoutsFollowTheTables) {
  EXPECT_EQ(AssistLineRecord::kBytes, 112u);
  EXPECT_EQ(AssistLineRecord::kTargetAxisX, 36u);
  EXPECT_EQ(AssistLineRecord::kTargetAxisY, 38u);
  EXPECT_EQ(AssistLineRecord::kVisible, 98u);
  EXPECT_EQ(2 * (AssistLineRecord::kNameUnits + 1), AssistLineRecord::kTargetAxisX)
      << "the name field ends where the axes begin";
  EXPECT_EQ(ViewObjectRecord::kBytes, 96u);
  EXPECT_EQ(ViewObjectRecord::kName, 52u);
  EXPECT_EQ(ViewObjectRecord::kName + 2 * (ViewObjectRecord::kNameUnits + 1),
            ViewObjectRecord::kBytes);
}

std::array<uint8_t, 112> AssistLineAt(CDravDoc* doc, uint32_t index) {
  std::array<uint8_t, 112> record{};
  EXPECT_TRUE(doc->ReadAssistLine(record.data(), index));
  return record;
}

TEST_F(MacroAssistLinesTest, TargetAxesSetTheirFields) {
  const struct {
    int16_t axes;
    uint16_t x, y;
  } cases[] = {{1, 1, 0}, {2, 0, 1}, {3, 1, 1}};
  uint32_t index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.axes);
    const std::u16string name = u"L" + std::u16string(1, u'0' + c.axes);
    ASSERT_EQ(Run(18, {name, c.axes}), 0u);
    const auto record = AssistLineAt(Doc(), index++);
    EXPECT_EQ(shared::ReadU16LE(record.data() + 36), c.x);
    EXPECT_EQ(shared::ReadU16LE(record.data() + 38), c.y);
    EXPECT_EQ(shared::ReadU16LE(record.data() + 98), 1) << "visible";
    EXPECT_EQ(shared::ReadU16LE(record.data()), u'L');
  }
  EXPECT_EQ(Run(18, {u"bad", int16_t{0}}), kPaneCmdBadArgument);
  EXPECT_EQ(Run(18, {u"bad", int16_t{4}}), kPaneCmdBadArgument);
  EXPECT_EQ(Run(18, {u""}), kPaneCmdBadArgument);
  EXPECT_EQ(Run(18), kPaneCmdMissing);
  EXPECT_EQ(Doc()->GetAssistLineCount(), 3u);
}

TEST_F(MacroAssistLinesTest, AnExistingNameIsReplacedInPlaceOnceAgreed) {
  ASSERT_EQ(Run(18, {u"first", int16_t{1}}), 0u);
  ASSERT_EQ(Run(18, {u"second", int16_t{1}}), 0u);
  AnswerQuestions(2);
  EXPECT_EQ(Run(18, {u"first", int16_t{3}}), 0x2020CE9u);
  ASSERT_EQ(sink->questions, std::vector<LONG>{0x2020C16});
  EXPECT_EQ(shared::ReadU16LE(AssistLineAt(Doc(), 0).data() + 38), 0) << "unchanged";
  AnswerQuestions(5);
  ASSERT_EQ(Run(18, {u"first", int16_t{3}}), 0u);
  EXPECT_EQ(Doc()->GetAssistLineCount(), 2u);
  const auto record = AssistLineAt(Doc(), 0);
  EXPECT_EQ(shared::ReadU16LE(record.data() + 38), 1);
  EXPECT_EQ(shared::ReadU16LE(record.data()), u'f');
}

// A name longer than its field is refused; nothing is written past it.
TEST_F(MacroAssistLinesTest, NamesLongerThanTheirFieldAreRefused) {
  EXPECT_EQ(Run(18, {std::u16string(18, u'a')}), kPaneCmdBadArgument);
  ASSERT_EQ(Run(18, {std::u16string(17, u'a')}), 0u);
  const auto record = AssistLineAt(Doc(), 0);
  EXPECT_EQ(shared::ReadU16LE(record.data() + 2 * 16), u'a');
  EXPECT_EQ(shared::ReadU16LE(record.data() + 2 * 17), 0);
  EXPECT_EQ(Run(598, {std::u16string(22, u'v')}), kPaneCmdBadArgument);
  ASSERT_EQ(Run(598, {std::u16string(21, u'v')}), 0u);
  EXPECT_EQ(Doc()->GetViewObjectCount(), 1u);
  EXPECT_EQ(Run(167, {std::u16string(21, u'v')}), 0u);
  EXPECT_EQ(Doc()->GetViewObjectCount(), 0u);
  EXPECT_EQ(Run(167, {u"none"}), 0x2020E98u);
}

TEST_F(MacroAssistLinesTest, DeletingAllOnADocumentWithoutAssistLinesOnlyUpdates) {
  ASSERT_EQ(Doc()->GetAssistLineCount(), 0u);
  EXPECT_EQ(Run(152), 0u);
  EXPECT_EQ(Doc()->GetAssistLineCount(), 0u);
  EXPECT_EQ(Run(152, {u"none"}), 0x2020E9Au);
  ASSERT_EQ(Run(18, {u"a"}), 0u);
  ASSERT_EQ(Run(18, {u"b"}), 0u);
  ASSERT_EQ(Run(152, {u"a"}), 0u);
  ASSERT_EQ(Doc()->GetAssistLineCount(), 1u);
  EXPECT_EQ(shared::ReadU16LE(AssistLineAt(Doc(), 0).data()), u'b');
  ASSERT_EQ(Run(152), 0u);
  EXPECT_EQ(Doc()->GetAssistLineCount(), 0u);
}

TEST_F(MacroAssistLinesTest, AViewObjectWithoutInputRegionKeepsTheVisibleArea) {
  ASSERT_EQ(Run(598, {u"view", int16_t{1}, int16_t{1}, int16_t{0}, MacroArgValue(), MacroArgValue(),
                      MacroArgValue(), int16_t{0}}),
            0u);
  std::array<uint8_t, 96> record{};
  ASSERT_TRUE(Doc()->ReadViewObject(record.data(), 0));
  const RECT visible = pane->GetVisibleRect();
  EXPECT_EQ(shared::ReadI32LE(record.data() + 0), visible.left);
  EXPECT_EQ(shared::ReadI32LE(record.data() + 4), visible.top);
  EXPECT_EQ(shared::ReadI32LE(record.data() + 8), visible.right);
  EXPECT_EQ(shared::ReadI32LE(record.data() + 12), visible.bottom);
  for (uint32_t at = 16; at < 32; at += 4) {
    EXPECT_EQ(shared::ReadI32LE(record.data() + at), 0) << at;
  }
  EXPECT_EQ(shared::ReadI16LE(record.data() + 32), pane->GetZoom());
  EXPECT_EQ(shared::ReadI16LE(record.data() + 34), pane->GetCurrentPage());
  EXPECT_EQ(shared::ReadU16LE(record.data() + 46), 1) << "RecallRegion";
  EXPECT_EQ(shared::ReadU16LE(record.data() + 52), u'v');
  EXPECT_EQ(Run(598, {u"view", int16_t{2}}), kPaneCmdBadArgument);
  ASSERT_EQ(Run(717, {u"view"}), 0u);
  EXPECT_EQ(Run(717, {u"other"}), 0x2020E98u);
}

}  // namespace
