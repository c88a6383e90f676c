/*
 * Drives the character style through script calls by member name and checks the outcome in the C++
 * fields behind it. Style() gives the script object and Fields() the same style as a CCharStyle,
 * so a value put through one can be read through the other. Sizes and base shifts are whole tenths
 * in the fields but plain numbers to a script, and GetCharAttr and SetCharAttr carry the
 * attributes together in a pair of records. The style outlasts the document, so SetUp has to
 * restore its values before a test relies on them.
 */
#include <gtest/gtest.h>

#include "objectmodel/attributes/CharStyle.h"
#include "SetupObjectCalls.h"
#include "objectmodel/attributes/TextFrameStyle.h"

namespace {

using namespace setupcalls;
using membercalls::B;
using membercalls::D;
using membercalls::L;
using membercalls::S;
using membercalls::T;

class CharStyleTest : public SetupObjectTest {
 protected:
  void SetUp() override {
    SetupObjectTest::SetUp();
    // The style lives as long as the program: each test starts from a new
    // object's values.
    CCharStyle fresh;
    // The style is reached through doc, so this has to follow the base set-up. The reset goes
    // field by field: a field missing from the list would carry its value from one test into the
    // next.
    CCharStyle* style = doc->GetCharStyle();
    style->m_charSize = fresh.m_charSize;
    style->m_kanjiFont = fresh.m_kanjiFont;
    style->m_alphabetFont = fresh.m_alphabetFont;
    style->m_baseShift = fresh.m_baseShift;
    style->m_baseShiftGiven = fresh.m_baseShiftGiven;
    style->m_individualSize = fresh.m_individualSize;
    style->m_charAdjustment = fresh.m_charAdjustment;
    style->m_unset = fresh.m_unset;
  }
  IScriptObject* Style() { return Object(u"CharStyle"); }
  // Needs a live document, so it cannot be used once a test has reset doc.
  CCharStyle* Fields() { return doc->GetCharStyle(); }

  // GetCharAttr's two records.
  void ReadAttributes(IScriptObject* style, shared::OwnedScriptValue* refs,
                      shared::OwnedScriptValue* values) {
    // The two results are passed as references so that GetCharAttr can fill the caller's
    // variables.
    shared::ScriptValue refArg = RefTo(refs);
    shared::ScriptValue valArg = RefTo(values);
    shared::OwnedScriptValue result;
    // A failed ASSERT leaves this helper but not the test that called it, which is why callers
    // test ElementOf for null before using an element.
    ASSERT_EQ(CallWithValues(style, u"GetCharAttr", kSprInvokeMethod, {&refArg, &valArg}, &result),
              0);
    EXPECT_TRUE(result.ToBoolean());
  }
};

TEST_F(CharStyleTest, NameTablesCarryIdentifierAndCount) {
  const SprClassDescriptor* d = static_cast<SprObjectPart*>(Style())->descriptor;
  EXPECT_EQ(*d->iid, com::MakeGuid("205228D9-F42D-11D3-BBF9-00E0290F0CA4"));
  EXPECT_EQ(d->indexCount, 26u);
}

TEST_F(CharStyleTest, ANewStyleReadsTenPointsMinchoAndRelativeSpacing) {
  IScriptObject* style = Style();
  shared::OwnedScriptValue value;
  ASSERT_EQ(Get(style, u"CharSize", &value), 0);
  EXPECT_DOUBLE_EQ(value.ToReal(), 10.0);
  ASSERT_EQ(Get(style, u"KanjiFont", &value), 0);
  EXPECT_EQ(TextOf(value), u"ＭＳ 明朝,標準");
  ASSERT_EQ(Get(style, u"RelCharSpacing", &value), 0);
  // The tag is checked as well, because ToBoolean alone would not show that the value really is a
  // Boolean.
  EXPECT_EQ(value.tag, kSprBooleanTag);
  EXPECT_TRUE(value.ToBoolean());
}

TEST_F(CharStyleTest, AFontTextBeginningWithACommaReplacesOnlyTheStyle) {
  IScriptObject* style = Style();
  ASSERT_EQ(Put(style, u"KanjiFont", {T(u",太字")}), 0);
  EXPECT_EQ(Fields()->m_kanjiFont, u"ＭＳ 明朝,太字");
  // A text with a face before the comma replaces both parts.
  ASSERT_EQ(Put(style, u"KanjiFont", {T(u"ＭＳ ゴシック,標準")}), 0);
  EXPECT_EQ(Fields()->m_kanjiFont, u"ＭＳ ゴシック,標準");
  // A font without a comma takes the default font's face; the style goes.
  Fields()->m_kanjiFont = u"Arial";
  ASSERT_EQ(Put(style, u"KanjiFont", {T(u",太字")}), 0);
  EXPECT_EQ(Fields()->m_kanjiFont, u"ＭＳ 明朝");
}

TEST_F(CharStyleTest, SizeIsKeptInTenthsAndItsModeFlagIsCleared) {
  IScriptObject* style = Style();
  Fields()->m_individualSize = 1;
  ASSERT_EQ(Put(style, u"CharSize", {D(10.5)}), 0);
  // 10.5 points are kept as 105 tenths. The plain put also clears m_individualSize, which was set
  // to 1 just above.
  EXPECT_EQ(Fields()->m_charSize, 105);
  shared::OwnedScriptValue flag;
  // The argument is the mode. Mode 2 reads the flag instead of the size; in a put the mode stands
  // before the value, so {L(2), L(1)} sets the flag to 1.
  ASSERT_EQ(Get(style, u"CharSize", &flag, {L(2)}), 0);
  EXPECT_EQ(flag.tag, kSprBooleanTag);
  EXPECT_FALSE(flag.ToBoolean());
  // With a mode: mode 2 sets the flag, any other mode is an illegal call.
  ASSERT_EQ(Put(style, u"CharSize", {L(2), L(1)}), 0);
  EXPECT_EQ(Fields()->m_individualSize, 1);
  shared::OwnedScriptValue ignored;
  EXPECT_EQ(Get(style, u"CharSize", &ignored, {L(3)}), SprErrIllegalCall);
  EXPECT_EQ(Put(style, u"CharSize", {L(3), D(9.0)}), SprErrIllegalCall);
  // The empty value unsets the size.
  ASSERT_EQ(Put(style, u"CharSize", {{}}), 0);
  ASSERT_EQ(Get(style, u"CharSize", &ignored), 0);
  EXPECT_TRUE(ignored.IsMissing());
}

TEST_F(CharStyleTest, BaseShiftTravelsWithTheOppositeSignThroughTheAttributeRecord) {
  IScriptObject* style = Style();
  ASSERT_EQ(Put(style, u"BaseShift", {D(1.5)}), 0);
  EXPECT_EQ(Fields()->m_baseShift, 15);
  shared::OwnedScriptValue refs;
  shared::OwnedScriptValue values;
  ReadAttributes(style, &refs, &values);
  ASSERT_NE(ElementOf(values, 23), nullptr);
  // The field holds 15, the record -1.5: the sign turns on the way out, and SetCharAttr below
  // turns it back on the way in.
  EXPECT_DOUBLE_EQ(ElementOf(values, 23)->ToReal(), -1.5);
  ASSERT_NE(ElementOf(values, 3), nullptr);
  EXPECT_DOUBLE_EQ(ElementOf(values, 3)->ToReal(), 10.0);

  // Element 23 of 0.25: h = 25, q = 2, 25 is not below 25, so 3 tenths,
  // stored with the opposite sign.
  struct Case {
    double element;
    int32_t stored;
  };
  // 0.24 gives h = 24, below 25, so it stays at 2 tenths. -0.25 mirrors 0.25 and becomes 3, so
  // halves go away from zero on both sides. 1.5 is exactly 15 tenths and needs no rounding.
  const Case cases[] = {{0.25, -3}, {0.24, -2}, {-0.25, 3}, {1.5, -15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    shared::OwnedScriptValue refRecord;
    FillRecord(&refRecord, {B(false), B(false)});
    // Element 23 is the last one used, so the record needs 24 elements. Those not set here stay
    // empty.
    std::vector<Value> elements(24);
    elements[0] = T(u"ＭＳ 明朝,標準");
    elements[22] = B(true);
    elements[23] = D(c.element);
    shared::OwnedScriptValue valRecord;
    FillRecord(&valRecord, elements);
    shared::OwnedScriptValue result;
    ASSERT_EQ(
        CallWithValues(style, u"SetCharAttr", kSprInvokeMethod, {&refRecord, &valRecord}, &result),
        0);
    EXPECT_EQ(Fields()->m_baseShift, c.stored);
    EXPECT_EQ(Fields()->m_baseShiftGiven, 1);
  }
}

TEST_F(CharStyleTest, AnAlphabetFontEqualToTheKanjiFontReadsAsTheKanjiFontMark) {
  IScriptObject* style = Style();
  ASSERT_EQ(Put(style, u"AlphabetFont", {T(u"ＭＳ 明朝,標準")}), 0);
  shared::OwnedScriptValue refs;
  shared::OwnedScriptValue values;
  ReadAttributes(style, &refs, &values);
  ASSERT_NE(ElementOf(values, 1), nullptr);
  // The replacement shows in the record's alphabet font, element 1; the kanji font in element 0
  // keeps its real name. The fonts match here in face and style.
  EXPECT_EQ(TextOf(*ElementOf(values, 1)), u"和文フォント");
  EXPECT_EQ(TextOf(*ElementOf(values, 0)), u"ＭＳ 明朝,標準");
}

TEST_F(CharStyleTest, AdjustmentTakesOnlyAByte) {
  IScriptObject* style = Style();
  EXPECT_EQ(Put(style, u"CharAdjustment", {B(true)}), SprErrIllegalCall);
  // The refusal depends on the type and not the value: 0 as a Short is an illegal call, while 0 as
  // a Byte is taken below.
  EXPECT_EQ(Put(style, u"CharAdjustment", {S(0)}), SprErrIllegalCall);
  shared::ScriptValue byte;
  byte.SetByte(0);
  shared::OwnedScriptValue ignored;
  ASSERT_EQ(CallWithValues(style, u"CharAdjustment", kSprInvokePut, {&byte}, &ignored), 0);
  EXPECT_EQ(Fields()->m_charAdjustment, 0);
}

TEST_F(CharStyleTest, SizesPastTheTenthsRangeRaiseOverflowAndKeepTheOldSize) {
  IScriptObject* style = Style();
  // 1.0e12 points would be 1.0e13 tenths, far past 32 bits. The old 100 tenths must survive the
  // error.
  EXPECT_EQ(Put(style, u"CharSize", {D(1.0e12)}), SprErrOverflow);
  EXPECT_EQ(Fields()->m_charSize, 100);
}

TEST_F(CharStyleTest, UnboundOnlyTheAttributeRecordsWork) {
  // The object is fetched while the document exists; the pointer stays usable after the reset
  // because the style lives as long as the program.
  IScriptObject* style = Style();
  doc.reset();
  shared::OwnedScriptValue result;
  EXPECT_EQ(Get(style, u"Bold", &result), kNotConnected);
  EXPECT_EQ(Put(style, u"KanjiFont", {T(u"x")}), kNotConnected);
  shared::OwnedScriptValue refs;
  shared::OwnedScriptValue values;
  ReadAttributes(style, &refs, &values);
  EXPECT_NE(ElementOf(values, 23), nullptr);
  // Without a document this method answers 0 and raises no error, unlike Bold and KanjiFont above.
  EXPECT_EQ(Run(style, u"IsCaretOnInfoChar", &result), 0);
  EXPECT_EQ(result.ToLong(), 0);
}

}  // namespace
