/*
 * Checks a document's two text frame styles through script calls by name, and compares the results
 * with the fields of the style objects. Each style keeps its values in m_values and, beside them,
 * a list of unset flags indexed by attribute number; a flagged attribute reads as missing in a
 * script record. The record tests pass whole arrays in and out, while others set single properties
 * and look at their rounding. The last tests put frames on a page, select them and refresh the
 * change style from that selection, which flags the attributes on which the frames differ.
 */
#include <gtest/gtest.h>

#include "figures/FrameRecord.h"
#include "interaction/SelectionManager.h"
#include "SetupObjectCalls.h"
#include "text/TextFrameEditor.h"
#include "objectmodel/attributes/TextFrameStyle.h"
#include "shell/services/UnitConversions.h"
#include "shared/ByteOrder.h"

namespace {

using namespace setupcalls;
using membercalls::B;
using membercalls::D;
using membercalls::L;
using membercalls::S;
using membercalls::T;

class TextFrameStyleMembersTest : public SetupObjectTest {
 protected:
  void SetUp() override {
    SetupObjectTest::SetUp();
    // The order matters: TearDown restores saved_[0] to the current style and saved_[1] to the
    // change style. The unset flags are cleared so that each test starts with none mixed.
    for (CTextFrameStyle* style : {doc->GetTextFrameStyle(), doc->GetChangeTextFrameStyle()}) {
      saved_.push_back(style->m_values);
      style->m_unset.fill(0);
    }
  }
  void TearDown() override {
    // One test gives up its document half way, and then there is no style left to restore.
    if (doc) {
      doc->GetTextFrameStyle()->m_values = saved_[0];
      doc->GetChangeTextFrameStyle()->m_values = saved_[1];
    }
    SetupObjectTest::TearDown();
  }
  IScriptObject* Change() { return Object(u"ChangeTextFrameStyle"); }
  CTextFrameStyle* ChangeFields() { return doc->GetChangeTextFrameStyle(); }

 private:
  std::vector<CTextFrameStyle::Values> saved_;
};

TEST_F(TextFrameStyleMembersTest, NameTablesCarryIdentifierAndCount) {
  const SprClassDescriptor* d = static_cast<SprObjectPart*>(Change())->descriptor;
  EXPECT_EQ(*d->iid, com::MakeGuid("205228DB-F42D-11D3-BBF9-00E0290F0CA4"));
  EXPECT_EQ(d->indexCount, 15u);
}

TEST_F(TextFrameStyleMembersTest, TheAttributeRecordCorrectsAColumnCountOfZeroToOneAndKeepsIt) {
  IScriptObject* style = Change();
  // Zero columns is no usable count. Reading the record has to return 1 and also write that 1 back
  // into the style.
  ChangeFields()->m_values.columnCount = 0;
  ChangeFields()->m_values.rotation = 400;
  ChangeFields()->m_unset[2] = 1;  // rotation mixed
  shared::OwnedScriptValue values;
  // The method returns its array through this reference and uses its own result only to report
  // success.
  shared::ScriptValue ref = RefTo(&values);
  shared::OwnedScriptValue result;
  ASSERT_EQ(CallWithValues(style, u"GetTextFrameAttr", kSprInvokeMethod, {&ref}, &result), 0);
  EXPECT_TRUE(result.ToBoolean());
  ASSERT_NE(ElementOf(values, 4), nullptr);
  EXPECT_EQ(ElementOf(values, 4)->ToLong(), 1);
  EXPECT_EQ(ChangeFields()->m_values.columnCount, 1);
  // A flagged attribute is handed out as missing, not as its stored number. The stored 400 is also
  // set back to 0 by the call.
  EXPECT_TRUE(ElementOf(values, 2)->IsMissing());
  EXPECT_EQ(ChangeFields()->m_values.rotation, 0);
  EXPECT_EQ(TextOf(*ElementOf(values, 17)), ChangeFields()->m_values.kanjiFont);
}

TEST_F(TextFrameStyleMembersTest, SettingTheRecordMarksEmptyElementsUnsetAndRoundsSpacings) {
  IScriptObject* style = Change();
  // The elements not filled in below stay empty, and the call has to flag those attributes as
  // unset.
  std::vector<Value> elements(24);
  elements[4] = L(3);
  // The two spacings round differently. 2.55 is 25.5 tenths and is stored as 25, while the line
  // spacing of -0.25 is -2.5 tenths and is stored as -3.
  elements[5] = D(2.55);
  elements[10] = D(-0.25);
  // The text means "Japanese font". After the call the alphabet font has to equal the style's
  // kanji font.
  elements[18] = T(u"和文フォント");
  elements[19] = D(12.0);
  shared::OwnedScriptValue record;
  FillRecord(&record, elements);
  shared::OwnedScriptValue result;
  ASSERT_EQ(CallWithValues(style, u"SetTextFrameAttr", kSprInvokeMethod, {&record}, &result), 0);
  const CTextFrameStyle* s = ChangeFields();
  EXPECT_EQ(s->m_values.columnCount, 3);
  EXPECT_EQ(s->m_values.columnSpacing, 25);
  EXPECT_EQ(s->m_values.lineSpacing, -3);
  EXPECT_EQ(s->m_values.alphabetFont, s->m_values.kanjiFont);
  EXPECT_EQ(s->m_values.charSize, 120);
  EXPECT_TRUE(s->IsUnset(0));
  EXPECT_FALSE(s->IsUnset(4));
  EXPECT_TRUE(s->IsUnset(23));  // missing: unset
}

TEST_F(TextFrameStyleMembersTest, LineSpaceRoundsItsLastHundredthHalfAwayFromZero) {
  IScriptObject* style = Change();
  struct Case {
    double put;
    int32_t stored;
  };
  // Values are stored in tenths: 1.25 is 12.5 and becomes 13, 0.24 is 2.4 and becomes 2, and -2.5
  // goes away from zero to -3. The large -300 is kept as -3000 without being limited.
  const Case cases[] = {{-0.25, -3}, {0.25, 3}, {0.24, 2}, {1.25, 13}, {-300.0, -3000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.put);
    ASSERT_EQ(Put(style, u"LineSpace", {D(c.put)}), 0);
    EXPECT_EQ(ChangeFields()->m_lineSpace, c.stored);
  }
}

TEST_F(TextFrameStyleMembersTest, FontFaceNameIsTheTextUpToItsComma) {
  IScriptObject* style = Object(u"TextFrameStyle");
  CTextFrameStyle* current = doc->GetTextFrameStyle();
  struct Case {
    const char16_t* font;
    const char16_t* face;
  };
  // The first name carries a weight after its comma, which has to be cut off. The second has no
  // comma and is returned whole.
  const Case cases[] = {{u"ＭＳ ゴシック,太字", u"ＭＳ ゴシック"}, {u"Arial", u"Arial"}};
  for (const Case& c : cases) {
    current->m_values.kanjiFont = c.font;
    shared::OwnedScriptValue face;
    ASSERT_EQ(Get(style, u"FontFaceName", &face), 0);
    EXPECT_EQ(TextOf(face), c.face);
  }
}

TEST_F(TextFrameStyleMembersTest, CharSizeReadsWithoutADocument) {
  IScriptObject* style = Change();
  ChangeFields()->m_values.charSize = 125;
  // Both styles are given 125 tenths, so 12.5 is the right answer whichever of them the value is
  // read from.
  doc->GetTextFrameStyle()->m_values.charSize = 125;
  shared::OwnedScriptValue size;
  ASSERT_EQ(Get(style, u"CharSize", &size), 0);
  EXPECT_DOUBLE_EQ(size.ToReal(), 12.5);
  // The script object obtained earlier outlives the document. From here on only members that need
  // no document may work: CharSize and TextRange do, while TextFrameKumi reports that it is not
  // connected.
  doc.reset();
  ASSERT_EQ(Get(style, u"CharSize", &size), 0);
  EXPECT_DOUBLE_EQ(size.ToReal(), 12.5);
  EXPECT_EQ(Get(style, u"TextFrameKumi", &size), kNotConnected);
  EXPECT_EQ(Put(style, u"TextRange", {T(u"x")}), 0);
}

TEST_F(TextFrameStyleMembersTest, CheckStatesAndIndentsKeepTheirCountAndIgnoreMore) {
  IScriptObject* style = Change();
  shared::OwnedScriptValue record;
  // An empty element is stored as -1, and the third value is dropped because there are only two
  // states. Reading turns the -1 back into a missing element.
  FillRecord(&record, {S(1), {}, S(7)});
  shared::OwnedScriptValue ignored;
  ASSERT_EQ(CallWithValues(style, u"xbwLnSpcIndntCheckStatus", kSprInvokePut, {&record}, &ignored),
            0);
  EXPECT_EQ(ChangeFields()->m_checkStates, (std::array<int16_t, 2>{1, -1}));
  shared::OwnedScriptValue states;
  ASSERT_EQ(Get(style, u"xbwLnSpcIndntCheckStatus", &states), 0);
  EXPECT_EQ(ElementOf(states, 0)->ToLong(), 1);
  EXPECT_TRUE(ElementOf(states, 1)->IsMissing());
  // Five values go into four places, so the last one is ignored and the call still succeeds.
  FillRecord(&record, {S(1), S(2), S(3), S(4), S(5)});
  ASSERT_EQ(CallWithValues(style, u"AbsIndentPosition", kSprInvokePut, {&record}, &ignored), 0);
  EXPECT_EQ(ChangeFields()->m_absIndentPosition, (std::array<int16_t, 4>{1, 2, 3, 4}));
}

// The column spacing is in tenths of a point: it is converted before it
// is added to the columns' internal widths.
TEST_F(TextFrameStyleMembersTest, FrameExtentAddsTheColumnSpacingInInternalUnits) {
  CTextFrameStyle* s = ChangeFields();
  s->m_values.charSize = 100;
  s->m_values.charSpacing = 0;
  s->m_values.lineSpacing = 0;
  s->m_values.columnCount = 2;
  s->m_values.columnSpacing = 100;
  s->m_values.kumi = 0;
  int32_t width = 0;
  int32_t height = 0;
  // The 100 and 20 act as tenths of a character, giving 10 characters to a column and 2 lines. The
  // width is two columns of 10 characters plus one gap, and the height is 2 characters.
  s->FrameExtent(100, 20, &width, &height);
  const int32_t c = TenthPointToInternal(100);
  EXPECT_EQ(width, c * 10 * 2 + TenthPointToInternal(100));
  EXPECT_EQ(height, c * 2);
  s->m_values.kumi = 1;  // vertical: the extents swap
  s->FrameExtent(100, 20, &width, &height);
  EXPECT_EQ(height, c * 10 * 2 + TenthPointToInternal(100));
}

// Two selected frames of different rotation: the rotation is mixed
// (unset), the size they share is taken.
TEST_F(TextFrameStyleMembersTest, RefreshingFromFramesOfDifferentRotationLeavesRotationUnset) {
  CTextFrameEditor editor(doc.get());
  std::vector<uint8_t> first = editor.CreateFrameRecord(FDMRECT{0, 0, 4000, 2000}, 0);
  ASSERT_FALSE(first.empty());
  std::vector<uint8_t> second = first;
  // The second record is a copy, so the two frames differ in rotation and in nothing else.
  shared::PutI16LE(second.data() + figures::kTextFrameRotationAt, 90);
  const int page = doc->GetFirstPageIndex();
  CSelectionManager* selection = doc->GetSelectionManager();
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  for (std::vector<uint8_t>* record : {&first, &second}) {
    ASSERT_EQ(doc->AppendFigure(page, record->data()), 1);
    // AppendFigure adds at the end of the page, so the new figure's index is the count less one.
    // The working selection takes effect only when it is committed below.
    selection->AddToWorkingSelection(static_cast<int16_t>(page), doc->GetFigureCount(page) - 1);
  }
  selection->CommitWorkingSelection(0, 0);
  // Zeroed so that the size checked later can come only from the refresh.
  ChangeFields()->m_values.charSize = 0;
  doc->RefreshChangeTextFrameStyle();
  EXPECT_TRUE(ChangeFields()->IsUnset(2));
  EXPECT_FALSE(ChangeFields()->IsUnset(19));
  // The size shares its 16-bit word with other bits, so the word is masked before it is converted
  // to tenths of a point.
  const int32_t frameSize = shared::ReadU16LE(first.data() + figures::kSimpleTextFrameCharSizeAt) &
                            figures::kSimpleTextFrameCharSizeMask;
  ASSERT_GT(frameSize, 0);
  EXPECT_EQ(ChangeFields()->m_values.charSize, InternalToTenthPoint(frameSize));
  // One frame alone gives its own rotation.
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  selection->AddToWorkingSelection(static_cast<int16_t>(page), doc->GetFigureCount(page) - 1);
  selection->CommitWorkingSelection(0, 0);
  doc->RefreshChangeTextFrameStyle();
  EXPECT_FALSE(ChangeFields()->IsUnset(2));
  // The record holds 90 and the style reports 270, which is 360 - 90.
  EXPECT_EQ(ChangeFields()->m_values.rotation, 270);
}

// Full frames carry their column count in the record: frames that differ
// only in rotation keep their common count; a different count is mixed.
TEST_F(TextFrameStyleMembersTest, RefreshingKeepsTheColumnCountTheFramesShare) {
  struct Case {
    uint16_t firstColumns, secondColumns;
    bool mixed;
  };
  // The second frame is turned by 90 in each case, so the rotation is always mixed. The column
  // count is unset only for 2 against 4; with 3 and 3 or 2 and 2 the shared number is kept.
  for (const Case& c : {Case{3, 3, false}, Case{2, 2, false}, Case{2, 4, true}}) {
    CTextFrameEditor editor(doc.get());
    std::vector<uint8_t> first = editor.CreateFrameRecord(FDMRECT{0, 0, 4000, 2000}, 0);
    ASSERT_FALSE(first.empty());
    // A full frame: the simple-frame bit clear, the size at 52.
    shared::PutI16LE(first.data() + figures::kTextFrameSimpleAt, 0);
    shared::PutU16LE(first.data() + figures::kTextFrameCharSizeAt, 400);
    // Copied once the common fields are set and before the column counts are written, so that the
    // frames differ only in columns and rotation.
    std::vector<uint8_t> second = first;
    shared::PutU16LE(first.data() + figures::kTextFrameColumnCountAt, c.firstColumns);
    shared::PutU16LE(second.data() + figures::kTextFrameColumnCountAt, c.secondColumns);
    shared::PutI16LE(second.data() + figures::kTextFrameRotationAt, 90);
    const int page = doc->GetFirstPageIndex();
    CSelectionManager* selection = doc->GetSelectionManager();
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    for (std::vector<uint8_t>* record : {&first, &second}) {
      ASSERT_EQ(doc->AppendFigure(page, record->data()), 1);
      // The frames of earlier cases stay on the page. Count less one still names the frame just
      // added, and the working slot was cleared above, so only this case's two frames are
      // selected.
      selection->AddToWorkingSelection(static_cast<int16_t>(page), doc->GetFigureCount(page) - 1);
    }
    selection->CommitWorkingSelection(0, 0);
    doc->RefreshChangeTextFrameStyle();
    EXPECT_TRUE(ChangeFields()->IsUnset(2)) << c.firstColumns;
    EXPECT_EQ(ChangeFields()->IsUnset(4), c.mixed) << c.firstColumns;
    // For a mixed count only the flag is checked, because the number stored beside it has no
    // meaning then.
    if (!c.mixed) {
      EXPECT_EQ(ChangeFields()->m_values.columnCount, c.firstColumns);
    }
  }
}

}  // namespace
