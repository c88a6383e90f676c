// Text frames too long for a figure record keep their texts in the page
// set's text block. The commands that take a figure out and put a changed
// record in its place (join, the line weight step, the cut at a point,
// dissolving a reference and the master list's registration, moves, swaps
// and renames)
// carry such a frame's text whole when it is a member of the changed
// composite, through undo and redo, and leave the texts of other frames as
// they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "EditCommandFixture.h"
#include "TextFrameMaker.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "edit/AttributeStepCommands.h"
#include "edit/CutAtPointCommand.h"
#include "edit/CutByRectangleCommand.h"
#include "edit/FigureListEditor.h"
#include "edit/JoinCommand.h"
#include "edit/ReferenceCommands.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/ReferenceRecord.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "text/TextFrameArea.h"
#include "text/TextFrameEditor.h"

// Named: the unity build joins this file with others that use the same
// short names.
namespace textblock_rewrite {

using edittest::Bytes;

constexpr int16_t kGroup = 6071;
constexpr int kTextBlock = 2;
constexpr int kPlaceAt = 26;
constexpr int kAreaHeadBytes = 72;
constexpr size_t kFrameUnits = 20000;

// Mixed Japanese and Latin text with a paragraph end now and then.
std::u16string LongText(size_t units, bool upper = false) {
  const std::u16string pieces[] = {u"文字組みの", u"Layout ", u"テキスト", u"frames\r"};
  std::u16string text;
  for (size_t i = 0; text.size() < units; ++i) text += pieces[i % 4];
  text.resize(units);
  if (upper) {
    for (char16_t& c : text) {
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
  }
  return text;
}

class FramesInTheTextBlockTest : public edittest::EditCommandTest {
 protected:
  // The text data of every frame of the slot whose text lies in the text
  // block, in page and member order, read through the store: the area each
  // frame names, behind its 72-byte head.
  std::vector<Bytes> TextsInBlock(int slot) const {
    const FDMPAGESET set = ToStorePageSet(doc->GetPageSet());
    std::vector<Bytes> texts;
    for (int n = 0; n < doc->GetFigureCount(slot); ++n) {
      Bytes record(shared::kMaxCompositeBytes);
      const int got = FdmReadPageFigure(doc->GetStore(), &set, slot, n, record.data(),
                                        static_cast<int>(record.size()), FDM_PART_WHOLE, nullptr);
      if (got <= 0) {
        ADD_FAILURE() << "figure " << n << " unreadable";
        continue;
      }
      std::vector<uint32_t> fields(64);
      const int count = FdmTextAreaFields(record.data(), static_cast<uint32_t>(got), fields.data(),
                                          static_cast<int>(fields.size()));
      for (int i = 0; i < std::min(count, 64); ++i) {
        const uint32_t field = fields[static_cast<size_t>(i)];
        const uint32_t at = shared::ReadU32LE(record.data() + field);
        const uint32_t length = shared::ReadU32LE(record.data() + field - kPlaceAt + 4);
        if (at == 0xFFFFFFFF || length < kAreaHeadBytes) continue;
        Bytes data(length - kAreaHeadBytes);
        EXPECT_EQ(MiscBlockRead(set.blocks[kTextBlock], at + kAreaHeadBytes,
                                static_cast<uint32_t>(data.size()), data.data()),
                  data.size());
        texts.push_back(std::move(data));
      }
    }
    return texts;
  }

  // The text of a frame standing on the page, read by the editor.
  std::u16string StoredText(int frame) {
    CTextFrameEditor reader(doc);
    reader.SetPageSlot(page);
    if (!reader.ReadFrameRecord(frame) || reader.LoadFrameText() != 0) return u"(unreadable)";
    return textmaker::TextOf(&reader);
  }

  // A frame of the text on the page through the editor's own write, its
  // text in the text block; its number.
  int AddLongFrame(const std::u16string& text) {
    textmaker::FrameRecipe recipe;
    recipe.text = text;
    recipe.sizeTenths = 50;
    const int frame = textmaker::AddFrame(doc, page, recipe);
    const std::vector<Bytes> texts = TextsInBlock(page);
    EXPECT_FALSE(texts.empty()) << "the frame's text lies in the record";
    EXPECT_TRUE(StoredText(frame) == text);
    return frame;
  }

  // The page the table's commands start from: a composite grouped from a
  // long frame and the members, behind it a second long frame. Answers the
  // texts of both frames, as the text block holds them.
  std::vector<Bytes> CompositeWithFrameAndOneBehind(const std::vector<Bytes>& members) {
    const int frame = AddLongFrame(LongText(kFrameUnits));
    std::vector<int> grouped{frame};
    for (const Bytes& member : members) grouped.push_back(Append(member));
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    for (int n : grouped) EXPECT_EQ(selection->AddToWorkingSelection(page, n), 1);
    selection->CommitWorkingSelection(1, 0);
    EXPECT_EQ(EC(kGroup), 0);
    EXPECT_EQ(Count(), 1);
    AddLongFrame(LongText(kFrameUnits, true));
    Manager()->ClearAll();
    return TextsInBlock(page);
  }

  // Selects the composite with its child (a member number), as picking a
  // member selects it.
  void SelectMember(int figure, int child) {
    SelectCurrent({figure});
    CSelectionItem* item = selection->GetFirstItem(CSelectionManager::kCurrentSlot);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->AddChild(static_cast<int16_t>(child), 0), nullptr);
  }

  // Runs a command over the current selection: the run-time error, 0 when
  // none.
  uint32_t Run(CEditCommand& command) {
    return seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); });
  }
};

// Each command changes the composite holding the frame, which the command
// deletes and inserts again (or replaces): the frame's text and the one
// behind stay byte for byte, after the command, its undo and its redo.
TEST_F(FramesInTheTextBlockTest, CommandsRewritingACompositeCarryItsFramesText) {
  struct Case {
    const char* name;
    // The composite's members beside the frame (member 0).
    std::vector<Bytes> members;
    std::function<uint32_t()> run;
    // Figures on the page after the command.
    int figuresAfter;
  };
  // Two lines meeting at (1000, 0).
  const std::vector<Bytes> meeting{figtest::Line(0, 0, 1000, 0), figtest::Line(1000, 0, 2000, 500)};
  const std::vector<Case> cases{
      {"join", meeting,
       [&] {
         SelectCurrent({0});
         CJoinCommand command(doc, JoinSettings{});
         return Run(command);
       },
       2},
      {"step the line weight", meeting,
       [&] {
         SelectCurrent({0});
         CStepLineWeightCommand command(doc, 0.5);
         return Run(command);
       },
       2},
      {"cut at a point of a member", meeting,
       [&] {
         SelectMember(0, 1);
         CCutAtPointCommand command(doc);
         command.SetPoints(500, 0, 500, 0);
         return Run(command);
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage();
    Manager()->ClearAll();
    const std::vector<Bytes> texts = CompositeWithFrameAndOneBehind(c.members);
    ASSERT_EQ(texts.size(), 2u);
    ASSERT_EQ(c.run(), 0u);
    EXPECT_EQ(Count(), c.figuresAfter);
    EXPECT_TRUE(TextsInBlock(page) == texts) << "after the command";
    Manager()->Undo(0);
    EXPECT_EQ(Count(), 2);
    EXPECT_TRUE(TextsInBlock(page) == texts) << "after the undo";
    Manager()->Redo();
    EXPECT_EQ(Count(), c.figuresAfter);
    EXPECT_TRUE(TextsInBlock(page) == texts) << "after the redo";
  }
}

// The cut by a rectangle and the fill would put a piece or a fill beside
// the long frame in its composite; a frame whose length passes what a
// composite child may hold stands alone there. They refuse, and the page,
// its texts and the history stay as they were.
TEST_F(FramesInTheTextBlockTest, CommandsThatWouldPutAChildBesideTheFrameRefuseAndKeepThePage) {
  constexpr int16_t kMakeFillCommand = 6056;
  struct Case {
    const char* name;
    std::vector<Bytes> members;
    std::function<uint32_t()> run;
  };
  const std::vector<Case> cases{
      {"cut by a rectangle across a member",
       {figtest::Line(0, 0, 1000, 0), figtest::Line(1000, 0, 2000, 500)},
       [&] {
         SelectCurrent({0});
         CCutByRectangleCommand command(doc, 0, 0);
         command.SetRectangle(400, -100, 600, 100);
         return Run(command);
       }},
      {"fill made of the members' outlines",
       {figtest::Ellipse(3000, 0, 300, 300), figtest::Ellipse(3500, 0, 300, 300)},
       [&] {
         SelectCurrent({0});
         return static_cast<uint32_t>(EC(kMakeFillCommand));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage();
    const std::vector<Bytes> texts = CompositeWithFrameAndOneBehind(c.members);
    ASSERT_EQ(texts.size(), 2u);
    const std::vector<Bytes> before = PageRecords(page);
    EXPECT_NE(c.run(), 0u);
    EXPECT_EQ(PageRecords(page), before);
    EXPECT_TRUE(TextsInBlock(page) == texts);
    EXPECT_EQ(Manager()->GetHistoryCount(), 0);
  }
}

class FramesInTheTextBlockListTest : public FramesInTheTextBlockTest {
 protected:
  void SetUp() override {
    FramesInTheTextBlockTest::SetUp();
    editor.Init(doc);
  }

  // Registers a master from the scratch page set holding a composite of a
  // long frame and a line (grouped on the page and moved to the scratch
  // page set as a copy keeps it); answers the frame's text as the text
  // block held it on the page.
  Bytes RegisterMasterWithFrame(const std::u16string& text, const std::string& name) {
    const int frame = AddLongFrame(text);
    const Bytes data = TextsInBlock(page).back();
    const int line = Append(figtest::Line(0, 0, 400, 200));
    SelectCurrent({frame, line});
    EXPECT_EQ(EC(kGroup), 0);
    const int group = Count() - 1;
    const FDMPAGESET own = ToStorePageSet(doc->GetPageSet());
    Bytes record(shared::kMaxCompositeBytes);
    EXPECT_GT(FdmReadPageFigure(doc->GetStore(), &own, page, group, record.data(),
                                static_cast<int>(record.size()), FDM_PART_WHOLE, nullptr),
              0);
    std::vector<uint8_t> room;
    uint8_t* copy = textarea::HoldingText(&own, record.data(), &room);
    EXPECT_NE(copy, nullptr);
    shared::PageSetRecord scratch{};
    doc->GetScratchPageSet(&scratch, 1);
    EXPECT_EQ(doc->AppendFigureTo(&scratch, 1, copy), 1);
    selection->ClearSlot(CSelectionManager::kCurrentSlot);
    EXPECT_EQ(doc->DeleteFigure(page, group), 1);
    Manager()->ClearAll();
    EXPECT_EQ(editor.RegisterMaster(scratch, name.c_str(), static_cast<int>(name.size()), -1,
                                    CFigureListEditor::kInsertMode),
              1);
    return data;
  }

  CFigureListEditor editor;
};

// A master registered from figures holding a long frame keeps the frame's
// text; moving, swapping and renaming masters (each deleting a master and
// inserting it again) carry it, through undo and redo; a reference to the
// master dissolved on the page brings it there.
TEST_F(FramesInTheTextBlockListTest, MastersKeepTheirFramesTextsThroughTheListsCommands) {
  const Bytes first = RegisterMasterWithFrame(LongText(kFrameUnits), "first");
  const Bytes second = RegisterMasterWithFrame(LongText(kFrameUnits, true), "second");
  const int kList = CFigureListEditor::kListPage;
  ASSERT_EQ(editor.GetCount(), 2);
  ASSERT_TRUE(TextsInBlock(kList) == (std::vector<Bytes>{first, second})) << "registered";
  Manager()->ClearAll();

  struct Case {
    const char* name;
    std::function<int()> run;
    std::vector<Bytes> after;
  };
  const int16_t moved[] = {1};
  const std::vector<Case> cases{
      {"move", [&] { return editor.MoveMasters(moved, 1, 0); }, {second, first}},
      {"swap", [&] { return editor.SwapMasters(0, 1); }, {second, first}},
      {"rename", [&] { return editor.RenameMaster(0, "renamed", 7); }, {first, second}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.run(), 1);
    EXPECT_TRUE(TextsInBlock(kList) == c.after) << "after the command";
    Manager()->Undo(0);
    EXPECT_TRUE(TextsInBlock(kList) == (std::vector<Bytes>{first, second})) << "after the undo";
    Manager()->Redo();
    EXPECT_TRUE(TextsInBlock(kList) == c.after) << "after the redo";
    Manager()->Undo(0);
  }

  // A reference to the second master, dissolved: the page gets the master's
  // figures with the frame's text.
  Bytes reference(figures::kReferenceBytes);
  InitFigureRecordHeader(12, reference.data());
  figures::InitReferenceRecord(reference.data());
  shared::PutU16LE(reference.data() + figures::kReferenceSourceAt, 1);
  const int placed = Append(reference);
  SelectCurrent({placed});
  CDissolveReferenceCommand dissolve(doc);
  ASSERT_EQ(Run(dissolve), 0u);
  EXPECT_TRUE(TextsInBlock(page) == std::vector<Bytes>{second});
  EXPECT_TRUE(TextsInBlock(kList) == (std::vector<Bytes>{first, second}));
  Manager()->Undo(0);
  EXPECT_TRUE(TextsInBlock(page).empty());
  Manager()->Redo();
  EXPECT_TRUE(TextsInBlock(page) == std::vector<Bytes>{second});
}

}  // namespace textblock_rewrite
