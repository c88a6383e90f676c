// The paste command: where pasted figures land and in which order, the
// limits of a page, and text pasted into the open frame or a new one.
#include <gtest/gtest.h>

#include "ClipboardFixture.h"
#include "RecordBuilders.h"
#include "edit/ClipboardCommands.h"
#include "interaction/TextEditMode.h"
#include "text/TextFrameEditor.h"
#include "win/Input.h"

namespace {

using edittest::Bytes;

constexpr int32_t kPageFull = 0x2020CAA;
constexpr int kPasteCategory = 52;
constexpr int kPasteTextMode = 50;

class PasteCommandTest : public cliptest::ClipboardTest {
 protected:
  void TearDown() override {
    doc->SetInputMode(1);
    ClipboardTest::TearDown();
  }
  // n lines on the page, line i starting at x = 1000 i.
  void AddLines(int n) {
    for (int i = 0; i < n; ++i) {
      Bytes line = figtest::Line(1000 * i, 0, 1000 * i + 100, 0);
      ASSERT_EQ(doc->AppendFigure(page, line.data()), 1);
    }
  }
  int RunPaste(CPasteCommand& command) {
    return selection->ExecuteCreateCommand(command, 1, 0);
  }
  int Groups() const { return Manager()->GetHistoryCount(); }
  // A simple text frame holding nothing, appended to the page.
  int AddEmptyFrame() {
    CTextFrameEditor maker(doc);
    Bytes record = maker.CreateFrameRecord({-15000, -15000, -11000, -13000}, 0);
    EXPECT_EQ(doc->AppendFigure(page, record.data()), 1);
    return Count() - 1;
  }
  std::u16string TextOfFrame(int frame) {
    CTextFrameEditor reader(doc);
    EXPECT_TRUE(reader.OpenFrameAt(page, frame, 3));
    std::u16string units(static_cast<size_t>(std::max(0, reader.CharCount() - 1)), u'\0');
    reader.ReadChars(1, static_cast<int>(units.size()), units.data());
    reader.EndEditing(3);
    return units;
  }
};

// In front of a selection whose highest figure is 10 the pasted figures
// become 11, 12, ... in their source order; behind it they start at its
// lowest figure.
TEST_F(PasteCommandTest, PastedFiguresKeepTheirOrderInFrontOfOrBehindTheSelection) {
  struct Case {
    int16_t number;
    std::vector<int> pastedAt;
  };
  const Case cases[] = {{2028, {11, 12}}, {2029, {3, 4}}};
  for (const Case& c : cases) {
    ClearPage();
    AddLines(12);
    PutFigures({figtest::Line(50000, 0, 50100, 0), figtest::Line(60000, 0, 60100, 0)});
    Select({3, 10});
    ASSERT_EQ(EC(c.number), 0) << c.number;
    ASSERT_EQ(Count(), 14);
    const std::vector<int32_t> xs = StartXs();
    // The two pasted lines, 10000 apart, follow each other in source order.
    EXPECT_EQ(xs[c.pastedAt[1]] - xs[c.pastedAt[0]], 10000) << c.number;
    EXPECT_EQ(Selected(), c.pastedAt) << c.number;
    // The page's own lines keep their order around them.
    std::vector<int32_t> own;
    for (int n = 0; n < Count(); ++n) {
      if (n != c.pastedAt[0] && n != c.pastedAt[1]) own.push_back(xs[n]);
    }
    for (int i = 0; i < 12; ++i) EXPECT_EQ(own[i], 1000 * i) << c.number;
    EXPECT_EQ(Manager()->GetMainList()->GetUndoHead()->GetCategory(), kPasteCategory);
  }
}

// With a point the top-left corner of the pasted figures' extent lands
// on it; without one their centre goes to the centre of the visible area.
TEST_F(PasteCommandTest, APointTakesTheExtentsTopLeftCorner) {
  PutFigures({figtest::Line(100, 200, 500, 400), figtest::Line(300, 300, 900, 600)});
  CPasteCommand atPoint(doc, 0, CPasteCommand::kNoPlacement, POINT{-12000, -11000}, 0);
  ASSERT_EQ(RunPaste(atPoint), 1);
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(shared::ReadI32LE(RecordAt(0).data() + 16), -12000);
  EXPECT_EQ(shared::ReadI32LE(RecordAt(0).data() + 20), -11000);
  EXPECT_EQ(shared::ReadI32LE(RecordAt(1).data() + 24), -12000 + 800);
  EXPECT_EQ(shared::ReadI32LE(RecordAt(1).data() + 28), -11000 + 400);
}

// A page of 30000 figures takes no paste, and paste in front refuses a
// selection whose count and highest number pass 30000; neither opens a
// group.
TEST_F(PasteCommandTest, AFullPageRefusesThePaste) {
  PutFigures({figtest::Line(0, 0, 100, 0)});
  Bytes line = figtest::Line(0, 0, 100, 0);
  for (int i = 0; i < 29999; ++i) ASSERT_EQ(doc->AppendFigure(page, line.data()), 1);
  Manager()->ClearAll();
  Select({29997, 29998});
  // 2 + 29998 = 30000: in front is still allowed, and fills the page.
  EXPECT_EQ(EC(2028), 0);
  EXPECT_EQ(Count(), 30000);
  Select({29998, 29999});
  EXPECT_EQ(EC(2028), kPageFull);
  const int groups = Groups();
  EXPECT_EQ(EC(2023), kPageFull);
  EXPECT_EQ(Count(), 30000);
  EXPECT_EQ(Groups(), groups);
}

TEST_F(PasteCommandTest, TextGoesIntoTheOpenFrameWithoutAPasteGroup) {
  const int frame = AddEmptyFrame();
  Select({frame});
  ASSERT_EQ(doc->SetInputMode(kPasteTextMode), 1);
  auto* mode = dynamic_cast<CTextEditMode*>(doc->GetCurrentMode());
  ASSERT_NE(mode, nullptr);
  ASSERT_TRUE(mode->IsOpen());
  Manager()->ClearAll();
  Put({{CF_UNICODETEXT, Utf16(u"貼付")}});
  ASSERT_EQ(EC(2023), 0);
  EXPECT_TRUE(mode->IsOpen());
  std::u16string units(2, u'\0');
  mode->ReadChars(1, 2, units.data());
  EXPECT_EQ(units, u"貼付");
  EXPECT_EQ(mode->CaretRecord().index, 3);
  EXPECT_EQ(Groups(), 0);
  EXPECT_EQ(Count(), 1);
}

TEST_F(PasteCommandTest, OutsideEditingTextMakesANewFrameAtThePoint) {
  AddLines(1);
  Manager()->ClearAll();
  Put({{CF_UNICODETEXT, Utf16(u"abc")}});
  CPasteCommand command(doc, 0, CPasteCommand::kNoPlacement, POINT{-12000, -11000}, 0);
  ASSERT_EQ(RunPaste(command), 1);
  ASSERT_EQ(Count(), 2);
  const Bytes frame = RecordAt(1);
  EXPECT_EQ(shared::ReadU16LE(frame.data() + 2) & 0x1F, 22);
  EXPECT_EQ(shared::ReadI32LE(frame.data() + 8), -12000);
  EXPECT_EQ(shared::ReadI32LE(frame.data() + 12), -11000);
  EXPECT_EQ(TextOfFrame(1), u"abc");
  EXPECT_FALSE(doc->IsTextEditing());
  EXPECT_EQ(Selected(), std::vector<int>{1});
  ASSERT_EQ(Groups(), 1);
  EXPECT_EQ(Manager()->GetMainList()->GetUndoHead()->GetCategory(), kPasteCategory);
  Manager()->Undo(0);
  EXPECT_EQ(Count(), 1);
}

TEST_F(PasteCommandTest, AnEmptyClipboardBeepsBeforeAnyGroup) {
  AddLines(1);
  Manager()->ClearAll();
  const unsigned beeps = BwMessageBeepCount();
  EXPECT_EQ(EC(2023), 0);
  EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
  EXPECT_EQ(Groups(), 0);
  EXPECT_EQ(Count(), 1);
}

}  // namespace

namespace {

// Hostile clipboard data pastes nothing: a document-memory block shorter
// than its length field + 4 is refused with 0x2020CF8, an own-format text
// block that passes its object inserts nothing.
TEST_F(PasteCommandTest, HostileClipboardDataPastesNothing) {
  AddLines(1);
  Manager()->ClearAll();
  std::string memory(4 + 12, '\x01');
  shared::PutU32LE(reinterpret_cast<uint8_t*>(memory.data()), 13);
  Put({{Format(DravClipboardFormat::NativeDocument), memory}});
  EXPECT_EQ(EC(2023), static_cast<int32_t>(CPasteCommand::kErrShortDocumentBlock));
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(Groups(), 0);

  std::string own(20, '\0');
  shared::PutU32LE(reinterpret_cast<uint8_t*>(own.data()), 4000);
  shared::PutU16LE(reinterpret_cast<uint8_t*>(own.data()) + 4, 1000);
  Put({{Format(DravClipboardFormat::NativeText), own}});
  EXPECT_NE(EC(2023), 0);
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(Groups(), 0);
}

}  // namespace
