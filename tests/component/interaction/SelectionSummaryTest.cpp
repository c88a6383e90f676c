// The selection's attribute summary as the container sees it: the change
// attribute sets, the attribute-changed and Select events of each commit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "objectmodel/attributes/ArrowStyle.h"
#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/CharStyle.h"
#include "objectmodel/attributes/DotAppearance.h"
#include "shell/DravEvents.h"
#include "shell/DravView.h"
#include "figures/FrameRecord.h"
#include "objectmodel/attributes/Interior.h"
#include "SelectionFixture.h"
#include "interaction/SelectionSummary.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "bwtex/TexFont.h"

namespace seltest {
namespace {

using figtest::Bytes;

constexpr uint32_t kGreen = 0x00FF00;

Bytes StyledLine(int32_t y, uint32_t colour, uint16_t weight, int style) {
  Bytes line = figtest::Line(0, y, 400, y);
  SetRecordLineStyle(line.data(), style);
  shared::PutU16LE(line.data() + figures::kWeightAt, weight);
  shared::PutU32LE(line.data() + figures::kColourAt, colour);
  return line;
}

Bytes Dot(int32_t x, uint32_t colour, int shape, int size) {
  Bytes point = figtest::Point(x, 0);
  point[figures::kStyleAt] = static_cast<uint8_t>(shape - 1);
  shared::PutU16LE(point.data() + figures::kWeightAt, static_cast<uint16_t>(size - 1));
  shared::PutU32LE(point.data() + figures::kColourAt, colour);
  return point;
}

// Text frames (kind 22) as the store keeps them: the text "AB" in one line,
// its Japanese font (id 9) in the face given, its Latin font (id 4)
// "Latin"; ids that are not the places of their entries in the table.
enum class Form { kSimple, kFull };
constexpr int16_t kJapaneseId = 9;
constexpr int16_t kLatinId = 4;
constexpr int kDescriptionAt = 2;  // a font entry: i16 id, the description
constexpr int kFontEntryBytes = 2 + kTexFontDescriptionBytes;
constexpr uint32_t kTextInRecord = 0xFFFFFFFF;
constexpr int kLineRecordBytes = 24;
constexpr int kAttributeBytes = 20;
const std::u16string kUnits = u"\rAB\r\r";  // the start mark, the text, the two end marks

void PutU16(Bytes& data, uint16_t value) {
  data.push_back(static_cast<uint8_t>(value));
  data.push_back(static_cast<uint8_t>(value >> 8));
}

Bytes FontEntry(int16_t id, const std::u16string& face) {
  Bytes entry(kFontEntryBytes, 0);
  shared::PutI16LE(entry.data(), id);
  uint8_t* description = entry.data() + kDescriptionAt;
  TexInitFontDesc(description);
  std::fill(description + kTexFontFaceAt, description + kTexFontFaceAt + 2 * kTexFontNameUnits, 0);
  for (size_t i = 0; i < face.size(); ++i) {
    shared::PutU16LE(description + kTexFontFaceAt + 2 * i, face[i]);
  }
  return entry;
}

// The text data of the form: the full form's line records (line 0, the line,
// the closing record) and one run each of attributes and fonts first.
Bytes TextData(Form form, const std::u16string& font) {
  Bytes data;
  const uint16_t positions = static_cast<uint16_t>(kUnits.size());
  if (form == Form::kFull) {
    data.resize(3 * kLineRecordBytes, 0);
    shared::PutU16LE(data.data() + kLineRecordBytes, 1);
    shared::PutU16LE(data.data() + 2 * kLineRecordBytes, positions - 1);
    PutU16(data, positions);
    data.resize(data.size() + kAttributeBytes, 0);
    PutU16(data, positions);
    PutU16(data, static_cast<uint16_t>(kJapaneseId));
    PutU16(data, 0);
  }
  for (char16_t unit : kUnits) PutU16(data, unit);
  for (const Bytes& entry : {FontEntry(kJapaneseId, font), FontEntry(kLatinId, u"Latin")}) {
    data.insert(data.end(), entry.begin(), entry.end());
  }
  return data;
}

void SetFrameFields(Bytes& frame, Form form, uint16_t size, int16_t japanese) {
  shared::PutU16LE(frame.data() + figures::kTextFrameCharCountAt,
                   static_cast<uint16_t>(kUnits.size() - 2));
  shared::PutI16LE(frame.data() + figures::kTextFrameKanjiFontAt, japanese);
  shared::PutI16LE(frame.data() + figures::kTextFrameKanaFontAt, figures::kSameAsKanjiFont);
  shared::PutI16LE(frame.data() + figures::kTextFrameAlphabetFontAt, kLatinId);
  shared::PutI16LE(frame.data() + figures::kTextFrameNumericFontAt, figures::kSameAsAlphabetFont);
  if (form == Form::kSimple) {
    shared::PutU16LE(frame.data() + figures::kSimpleTextFrameCharSizeAt, size);
    return;
  }
  constexpr int kFontTableCountAt = 60;
  shared::PutI16LE(frame.data() + figures::kTextFrameSimpleAt, 1);  // three line records
  shared::PutU16LE(frame.data() + figures::kTextFrameCharSizeAt, size);
  shared::PutU16LE(frame.data() + kFontTableCountAt, 2);
}

// japanese: the frame's Japanese font id; another than 9 names no entry.
Bytes FrameInFont(const std::u16string& font, uint16_t size, Form form = Form::kSimple,
                  int16_t japanese = kJapaneseId) {
  Bytes frame = TextFrame(0, 0, 2000, 1000);
  SetFrameFields(frame, form, size, japanese);
  const Bytes data = TextData(form, font);
  frame.insert(frame.end(), data.begin(), data.end());
  shared::PutU32LE(frame.data() + figures::kTextFrameLengthAt, static_cast<uint32_t>(frame.size()));
  shared::PutU32LE(frame.data() + figures::kTextFramePlaceAt, kTextInRecord);
  return frame;
}

class SelectionSummaryTest : public SelectionViewTest {
 protected:
  // Makes the figures the current selection as a commit with notice does.
  void Commit(std::initializer_list<int> figures) {
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    for (int figure : figures) ASSERT_EQ(selection->AddToWorkingSelection(page, figure), 1);
    sink->Clear();
    selection->CommitWorkingSelection(1, 1);
  }
  // The change flags of the attribute-changed event of the last commit; 0
  // when none fired.
  uint32_t ChangeFlags() const { return AttributeChangeFlags(); }
  // The Select event's count and three mixed states.
  std::vector<long> SelectArgs() const {
    for (const RouteEvent& e : sink->events) {
      if (e.id != CDravDoc::kEventSelect) continue;
      return {e.args[0].lVal, e.args[1].boolVal != VARIANT_FALSE,
              e.args[2].boolVal != VARIANT_FALSE, e.args[3].boolVal != VARIANT_FALSE};
    }
    return {};
  }
};

TEST_F(SelectionSummaryTest, LinesDifferingInStyleKeepColourAndWidthAndMixTheStyle) {
  const int solid = Append(StyledLine(0, kGreen, 20, 1));
  const int dashed = Append(StyledLine(100, kGreen, 20, 2));
  const int dotted = Append(StyledLine(200, kGreen, 20, 3));
  Commit({});
  const CBorder* change = doc->GetChangeBorder();
  ASSERT_EQ(change->m_lineStyle, 1);
  ASSERT_NE(change->m_color, kGreen);

  struct Case {
    std::vector<int> figures;
    uint32_t flags;
    int16_t style;
  };
  const Case cases[] = {
      {{solid, dashed}, 0x007, -1},  // colour, style and width against the first summary
      {{solid, dashed}, 0, -1},      // the same again: nothing changed
      {{solid, dotted}, 0, -1},      // still mixed
      {{solid}, 0x002, 1},           // the style alone comes back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    for (int figure : c.figures) ASSERT_EQ(selection->AddToWorkingSelection(page, figure), 1);
    sink->Clear();
    selection->CommitWorkingSelection(1, 1);
    EXPECT_EQ(ChangeFlags(), c.flags);
    EXPECT_EQ(change->m_color, kGreen);
    EXPECT_EQ(change->m_weight, 0.5);
    EXPECT_EQ(change->m_lineStyle, c.style);
    EXPECT_EQ(SelectArgs(), (std::vector<long>{static_cast<long>(c.figures.size()), 0, 0, 0}));
  }
}

TEST_F(SelectionSummaryTest, APointAndALineGiveThePointsDotsAndTheLinesBorder) {
  const int point = Append(Dot(0, 0x0000FF, 5, 3));
  const int line = Append(StyledLine(100, kGreen, 40, 2));
  Commit({point, line});
  const CDotAppearance* dots = doc->GetChangeDotAppearance();
  EXPECT_EQ(dots->m_color, 0x0000FFu);
  EXPECT_EQ(dots->m_dotStyle, 5);
  EXPECT_EQ(dots->m_weight, 3);
  EXPECT_EQ(doc->GetChangeBorder()->m_color, kGreen);
  EXPECT_EQ(doc->GetChangeBorder()->m_lineStyle, 2);
  EXPECT_EQ(doc->GetChangeBorder()->m_weight, 1.0);
  EXPECT_EQ(SelectArgs(), (std::vector<long>{2, 0, 0, 1}));
  EXPECT_EQ(ChangeFlags() & 0x0E0, 0x0E0u);

  // Two points of different shape: the shape is mixed, the rest kept.
  const int other = Append(Dot(50, 0x0000FF, 6, 3));
  Commit({point, other});
  EXPECT_EQ(dots->m_dotStyle, -1);
  EXPECT_EQ(dots->m_weight, 3);
  EXPECT_EQ(ChangeFlags() & 0x0E0, 0x040u);
}

TEST_F(SelectionSummaryTest, DotShapeOnePostsItsUpdateCode) {
  const int round = Append(Dot(0, 0, 1, 1));
  const int square = Append(Dot(0, 0, 3, 1));
  Commit({round});
  EXPECT_TRUE(view->IsCommandProhibited(CSelectionSummary::kDotShapeOneCode));
  Commit({square});
  EXPECT_FALSE(view->IsCommandProhibited(CSelectionSummary::kDotShapeOneCode));
}

TEST_F(SelectionSummaryTest, PendingNoticesForceTheirGroupsAndAreCleared) {
  const int line = Append(StyledLine(0, kGreen, 20, 1));
  Commit({line});
  struct Case {
    uint16_t notices;
    uint32_t flags;
  };
  const Case cases[] = {{CDravDoc::kNoticeLines, 0x007},
                        {CDravDoc::kNoticeFills, 0x010},
                        {CDravDoc::kNoticeDots, 0x0E0},
                        {CDravDoc::kNoticeArrowheads, 0x008},
                        {0x000F, 0x0FF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notices);
    doc->SetAttributeNotices(c.notices);
    Commit({line});
    EXPECT_EQ(ChangeFlags(), c.flags);
    EXPECT_EQ(doc->GetAttributeNotices(), 0);
  }
}

TEST_F(SelectionSummaryTest, InteriorKindsAndArrowSidesOfTheSelection) {
  const Bytes outline = Polyline({{0, 0}, {400, 0}, {400, 400}, {0, 0}}, 1);
  const int fill = Append(figtest::FillOf(outline));
  const int otherFill = Append(figtest::FillOf(outline));
  const int closed = Append(outline);
  const Bytes line = figtest::Line(0, 0, 400, 0);
  // An open head at the line's second point.
  const Bytes head = Polyline({{380, -20}, {400, 0}, {380, 20}});
  const int arrow = Append(Composite(doc->GetStore(), 3, {line, head}));
  const int plain = Append(line);

  // Select's third flag tells whether any selected figure has an interior.
  Commit({fill, otherFill});
  EXPECT_EQ(doc->GetChangeInterior()->m_interiorType, CInterior::kPatternInterior);
  EXPECT_EQ(SelectArgs()[2], 1);
  Commit({fill, closed});
  EXPECT_EQ(doc->GetChangeInterior()->m_interiorType, -1);
  EXPECT_EQ(SelectArgs()[2], 1);
  EXPECT_EQ(ChangeFlags() & 0x010, 0x010u);
  Commit({closed});
  EXPECT_EQ(doc->GetChangeInterior()->m_interiorType, 0);
  EXPECT_EQ(SelectArgs()[2], 1);

  const CArrowStyle* arrows = doc->GetChangeArrowStyle();
  Commit({arrow});
  EXPECT_EQ(arrows->m_arrowSide, 2);
  Commit({plain});
  EXPECT_EQ(arrows->m_arrowSide, 1);
  EXPECT_EQ(SelectArgs()[2], 0);
  EXPECT_EQ(ChangeFlags() & 0x008, 0x008u);
  Commit({arrow, plain});
  EXPECT_EQ(arrows->m_arrowSide, -1);
  Commit({fill});
  EXPECT_EQ(arrows->m_arrowSide, 1) << "no line nor arrow: side 0 gives 1";
}

class TextFrameFontTest : public SelectionSummaryTest {
 protected:
  void SetUp() override {
    SelectionSummaryTest::SetUp();
    CTextFrameStyle* change = doc->GetChangeTextFrameStyle();
    savedName = change->m_values.kanjiFont;
    savedSize = change->m_values.charSize;
  }
  void TearDown() override {
    CTextFrameStyle* change = doc->GetChangeTextFrameStyle();
    change->m_values.kanjiFont = savedName;
    change->m_values.charSize = savedSize;
    SelectionSummaryTest::TearDown();
  }
  std::u16string savedName;
  int32_t savedSize = 0;
};

TEST_F(TextFrameFontTest, FramesInFontsAABAndSizes10_10_12LeaveNameAndSizeAlone) {
  const int a1 = Append(FrameInFont(u"A", 10));
  const int a2 = Append(FrameInFont(u"A", 10));
  const int b = Append(FrameInFont(u"B", 12));
  const std::u16string before = doc->GetChangeTextFrameStyle()->m_values.kanjiFont;
  Commit({a1, a2, b});
  EXPECT_EQ(ChangeFlags() & 0x300, 0u);
  EXPECT_EQ(doc->GetChangeTextFrameStyle()->m_values.kanjiFont, before);
}

TEST_F(TextFrameFontTest, ASingleFrameInANewFontNamesTheChangeStyle) {
  const int b = Append(FrameInFont(u"B", 12));
  Commit({b});
  EXPECT_EQ(ChangeFlags() & 0x300, 0x300u);
  EXPECT_EQ(doc->GetChangeTextFrameStyle()->m_values.kanjiFont, u"B,標準");
  EXPECT_EQ(doc->GetChangeTextFrameStyle()->m_values.charSize, 12);
  // Frames in the font the change style names now: nothing to change.
  const int b2 = Append(FrameInFont(u"B", 12));
  doc->GetChangeCharStyle()->m_charSize = 12;
  Commit({b, b2});
  EXPECT_EQ(ChangeFlags() & 0x300, 0u);
  doc->GetChangeCharStyle()->m_charSize = 0;
}

// Frames of the full form take part as simple ones do, their size from
// the full form's size field.
TEST_F(TextFrameFontTest, AFullFormFrameNamesTheChangeStyleAsASimpleOneDoes) {
  const int full = Append(FrameInFont(u"F", 14, Form::kFull));
  Commit({full});
  EXPECT_EQ(ChangeFlags() & 0x300, 0x300u);
  EXPECT_EQ(doc->GetChangeTextFrameStyle()->m_values.kanjiFont, u"F,標準");
  EXPECT_EQ(doc->GetChangeTextFrameStyle()->m_values.charSize, 14);

  const int simple = Append(FrameInFont(u"F", 14));
  doc->GetChangeCharStyle()->m_charSize = 14;
  Commit({simple, full});
  EXPECT_EQ(ChangeFlags() & 0x300, 0u);
  doc->GetChangeCharStyle()->m_charSize = 0;
}

// The font is the table's entry of the frame's Japanese font id: a frame
// whose id names no entry takes no part, and a face without terminator ends
// within its field.
TEST_F(TextFrameFontTest, FramesWithoutTheirFontTakeNoPartAndFacesEndInTheirField) {
  const int broken = Append(FrameInFont(u"X", 10, Form::kSimple, 5));
  const int b = Append(FrameInFont(u"B", 12));
  Commit({broken, b});
  EXPECT_EQ(doc->GetChangeTextFrameStyle()->m_values.kanjiFont, u"B,標準");

  const std::u16string longName(kTexFontNameUnits, u'W');
  const int unterminated = Append(FrameInFont(longName, 10, Form::kFull));
  Commit({unterminated});
  EXPECT_EQ(doc->GetChangeTextFrameStyle()->m_values.kanjiFont,
            longName.substr(0, kTexFontNameUnits - 1) + u",標準");
}

}  // namespace
}  // namespace seltest
