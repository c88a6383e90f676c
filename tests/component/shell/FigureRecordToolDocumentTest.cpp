// The record tool bound to a document: the group item and block of the only
// selected figure, and the macro names the selected figures share.
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "figures/CompositeRecord.h"
#include "shell/DravDoc.h"
#include "FakeScriptObject.h"
#include "figures/FigureRecordTool.h"
#include "interaction/SelectionManager.h"
#include "bwpre/Errors.h"
#include "bwpre/Stack.h"
#include "shared/ByteOrder.h"

namespace {

// The document is counted, so it is given up through InternalRelease; a plain unique_ptr would
// call delete and bypass the count.
struct ReleaseToolDoc {
  void operator()(CDravDoc* doc) const { doc->InternalRelease(); }
};
using ToolDocPtr = std::unique_ptr<CDravDoc, ReleaseToolDoc>;

// A record of 32 bytes, zero but for the fields written here. The 32 at offset 4 equals the
// buffer's size, so the two have to change together.
std::vector<uint8_t> PlainLine() {
  std::vector<uint8_t> r(32, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6001);
  shared::PutU16LE(r.data() + 4, 32);
  shared::PutI32LE(r.data() + 24, 100);
  return r;
}

// Borrows the string's bytes without its terminating null. The span is good only while the string
// lives; in AddGroup the initializer list keeps the strings alive through the call.
std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

class FigureRecordToolDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.reset(new CDravDoc);
    doc->InitializeData();
    page = doc->GetFirstPageIndex();
    tool.Bind(doc.get());
  }

  // Appends a composite holding one line, with the attached blocks given
  // (key, text); answers its figure index.
  int AddGroup(std::initializer_list<std::pair<int, std::string>> blocks) {
    // The buffer has the largest composite size from the start, because the calls below get only
    // its address and cannot make the vector grow when they add the child and the blocks.
    std::vector<uint8_t> group(shared::kMaxCompositeBytes);
    figures::InitCompositeRecord(group.data());
    group[0] = 1;
    std::vector<uint8_t> line = PlainLine();
    EXPECT_TRUE(figures::AppendCompositeChild(doc->GetStore(), group.data(), line.data()));
    for (const auto& [key, text] : blocks) {
      EXPECT_TRUE(figures::SetAttachedBlock(doc->GetStore(), group.data(), key, Bytes(text)));
    }
    EXPECT_EQ(doc->AppendFigure(page, group.data()), 1);
    // An appended figure goes to the end of the page, so its index is the new count less one.
    return doc->GetFigureCount(page) - 1;
  }
  int AddLine() {
    std::vector<uint8_t> line = PlainLine();
    doc->AppendFigure(page, line.data());
    return doc->GetFigureCount(page) - 1;
  }
  // Replaces the selection as a whole. The working slot is emptied first, or figures of an earlier
  // call would be committed again; an empty list therefore commits an empty selection.
  void Select(std::initializer_list<int> figures) {
    CSelectionManager* selection = doc->GetSelectionManager();
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    for (int figure : figures) selection->AddToWorkingSelection(page, figure);
    selection->CommitWorkingSelection(0, 0);
  }

  // Declared before the tool and so destroyed after it, which keeps the bound pointer good for the
  // tool's whole life.
  ToolDocPtr doc;
  int page = 0;
  FigureRecordTool tool{nullptr};
};

// The block is what AddGroup attached under key 2 and the item what it attached under key 1. Both
// are answered only when the selection is exactly one group that carries them.
TEST_F(FigureRecordToolDocument, GroupItemAndBlockOfTheOnlySelectedGroup) {
  int group = AddGroup({{1, "Gate"}, {2, "block data"}});
  int bare = AddGroup({});
  int line = AddLine();
  std::string out;
  Select({group});
  ASSERT_EQ(tool.GetGroupBlock(&out), 1);
  EXPECT_EQ(out.substr(0, 10), "block data");
  ASSERT_EQ(tool.GetGroupItem(&out), 1);
  // The item comes back at a fixed length, however short the attached text is, so "Gate" is
  // compared as its first four characters.
  EXPECT_EQ(out.size(), size_t(FigureRecordTool::kGroupItemBytes - 1));
  EXPECT_EQ(out.substr(0, 4), "Gate");
  struct Case {
    const char* what;
    std::initializer_list<int> selected;
  };
  for (const Case& c : {Case{"two figures", {group, line}}, Case{"a line", {line}},
                        Case{"a group without blocks", {bare}}, Case{"nothing", {}}}) {
    Select(c.selected);
    // The text set beforehand shows that a refused call leaves the caller's string alone instead
    // of emptying it.
    std::string none = "kept";
    EXPECT_EQ(tool.GetGroupBlock(&none), 0) << c.what;
    EXPECT_EQ(none, "kept") << c.what;
  }
}

// With edit 0 the name comes from key 3, with edit 1 from key 4. So groups a and b share
// "FigMacro" but have no common edit name, as "EditA" and "EditB" differ. HasGroupMacro asks for
// less: one group with a macro is enough, which is why a together with noMacro gives no name and
// still answers 1.
TEST_F(FigureRecordToolDocument, CommonMacroNameNeedsEverySelectedGroupToCarryTheSameName) {
  int a = AddGroup({{3, "FigMacro"}, {4, "EditA"}});
  int b = AddGroup({{3, "FigMacro"}, {4, "EditB"}});
  int noMacro = AddGroup({{1, "Name"}});
  int line = AddLine();
  struct Case {
    std::initializer_list<int> selected;
    int edit;
    int result;
    const char* name;
    int hasMacro;
  };
  const Case cases[] = {
      {{a, b}, 0, 1, "FigMacro", 1}, {{a, b}, 1, 0, "", 1},    {{a}, 1, 1, "EditA", 1},
      {{a, noMacro}, 0, 0, "", 1},   {{a, line}, 0, 0, "", 1}, {{noMacro, line}, 0, 0, "", 0},
  };
  for (const Case& c : cases) {
    Select(c.selected);
    std::string name;
    EXPECT_EQ(tool.GetCommonGroupMacroName(&name, c.edit), c.result) << c.name;
    // The name is compared only after a success; the rows with result 0 make no demand on what the
    // string holds then.
    if (c.result) {
      EXPECT_EQ(name, c.name);
    }
    EXPECT_EQ(tool.HasGroupMacro(c.edit), c.hasMacro) << c.name;
  }
}

// The run time's point objects: value type 17 with the members IsRelative,
// X and Y; relative points are offsets from the document's last point.
TEST_F(FigureRecordToolDocument, PointArgumentsAreAbsoluteOrOffsetsFromTheLastPoint) {
  testsupport::HostCallsObject point;
  // The numbers are member ids that tie a name to its entry in point.values: {2, 1} there sets X
  // to 1 and {3, -2} sets Y to -2.
  point.members = {{u"IsRelative", 1}, {u"X", 2}, {u"Y", 3}};
  doc->Coordinates().xReversed = false;
  doc->Coordinates().yReversed = true;
  doc->SetLastPoint({1000, 2000});
  constexpr uint32_t kPointObjectTag = 0x00880011;
  constexpr uint32_t kPlainObjectTag = 0x00880010;
  struct Case {
    const char* what;
    uint32_t tag;
    double relative;
    bool withY;
    int result;
    FDMPOINT expected;
  };
  // One user unit is 40 internal units, so relative X 1 gives 1000 + 40. Y is reversed, so -2
  // counts as +80 and gives 2080. The absolute row expects the document's own conversion and
  // leaves the last point out.
  const Case cases[] = {
      {"relative", kPointObjectTag, 1, true, 1, {1000 + 40, 2000 + 80}},
      {"absolute", kPointObjectTag, 0, true, 1, {doc->FromUserX(1), doc->FromUserY(-2)}},
      {"no Y member", kPointObjectTag, 0, false, 0, {}},
      {"another object", kPlainObjectTag, 0, true, 0, {}},
  };
  for (const Case& c : cases) {
    point.values = {{1, c.relative}, {2, 1}, {3, -2}};
    // The erased member is not put back for later rows, so a row that needs Y has to stand before
    // the one without it.
    if (!c.withY) point.members.erase(u"Y");
    // The argument lives in one new slot of the shared value stack, and the frame refers to it by
    // index, not by address.
    const uint32_t first = SprStackGrow(&SprValueStack, SprValueStack.top + 1);
    SprValue* argument = SprStackAt(&SprValueStack, first);
    argument->tag = c.tag;
    argument->payload.object = &point;
    shared::ArgFrame frame{};
    frame.first = first;
    frame.count = 1;
    FDMPOINT out{-1, -1};
    EXPECT_EQ(tool.ReadPointArgument(&frame, 0, &out), c.result) << c.what;
    if (c.result) {
      EXPECT_EQ(out.x, c.expected.x) << c.what;
      EXPECT_EQ(out.y, c.expected.y) << c.what;
    }
    // The frame holds one argument, so index 1 is the first one outside it and is answered with 0,
    // without an error being raised.
    EXPECT_EQ(tool.ReadPointArgument(&frame, 1, &out), 0) << "past the arguments";
    // Gives the slot back in each round, so that the rows do not pile up on the stack that other
    // tests use too.
    SprStackUnwind(&SprValueStack, first);
  }
}

// A macro's relative point whose offset fits 32 bits but whose sum with the
// last point does not is refused as the unit conversions refuse such values
// (0x2020BAE), not wrapped past the last point.
TEST_F(FigureRecordToolDocument, ARelativePointBeyondThe32BitRangeIsRefused) {
  testsupport::HostCallsObject point;
  point.members = {{u"IsRelative", 1}, {u"X", 2}, {u"Y", 3}};
  doc->Coordinates().xReversed = false;
  doc->Coordinates().yReversed = false;
  doc->SetLastPoint({1000, -2000});
  // The limit below is worked out with 40 internal units to one user unit, so that scale is made
  // sure of first.
  ASSERT_EQ(doc->OffsetToInternalX(1), 40);
  // Times 40 this is 2147483547, which still fits by 100. Adding the last point's 1000 gives
  // 2147484547, 900 above the largest value; on the other axis -2147483547 - 2000 falls below the
  // smallest. So only the sum can be at fault, not the offset.
  const double nearLimit = (double{INT32_MAX} - 100) / 40;
  const uint32_t first = SprStackGrow(&SprValueStack, SprValueStack.top + 1);
  SprValue* argument = SprStackAt(&SprValueStack, first);
  argument->tag = 0x00880011;
  argument->payload.object = &point;
  shared::ArgFrame frame{};
  frame.first = first;
  frame.count = 1;
  // Each axis is tried alone with the other offset at zero, so a check that covers just one of
  // them fails a round.
  for (const auto& [x, y] : {std::pair{nearLimit, 0.0}, std::pair{0.0, -nearLimit}}) {
    point.values = {{1, 1}, {2, x}, {3, y}};
    FDMPOINT out{};
    // Stays 0 when nothing is thrown, so a point that is accepted fails the comparison as well.
    uint32_t raised = 0;
    try {
      tool.ReadPointArgument(&frame, 0, &out);
    } catch (const CSprException& e) {
      raised = static_cast<uint32_t>(e.Number());
    }
    EXPECT_EQ(raised, 0x2020BAEu) << x << " " << y;
  }
  SprStackUnwind(&SprValueStack, first);
}

}  // namespace
