// The measure-line setup by name: the conversions between member values and
// stored fields, the second-arrow-angle check, the measure-line type codes
// and the text members with their unset flags.
#include <gtest/gtest.h>

#include "AttributeObjectCalls.h"
#include "objectmodel/attributes/MLineSetup.h"
#include "figures/MeasureLineFigure.h"
#include "interaction/SelectionManager.h"
#include "shared/ByteOrder.h"

namespace attributecalls {
namespace {

// Holds the document's measure-line setup for the length of a test. Tests write through script
// members and look at the stored fields with Fields(), which is the same object seen from the C++
// side.
class MLineSetupMembersTest : public AttributeObjectTest {
 protected:
  void SetUp() override {
    AttributeObjectTest::SetUp();
    setup = ObjectOf(u"MLineSetup");
    ASSERT_TRUE(setup);
  }
  void TearDown() override {
    // The reference goes first, while the document that the base class takes down still exists.
    setup = ObjectRef();
    AttributeObjectTest::TearDown();
  }
  CMLineSetup& Fields() { return *setup.Owner<CMLineSetup>(); }

  ObjectRef setup;
};

TEST_F(MLineSetupMembersTest, LengthsAndSizesAreStoredScaledAndTruncated) {
  struct Case {
    const char16_t* name;
    double value;
    // A pointer to member, so one loop can check a different field for each row.
    int32_t CMLineSetup::*field;
    int32_t stored;
    double readBack;
  };
  // Three scales are at work, and each product is cut toward zero. Lengths take 40 units per
  // millimetre: 0.51 gives 20.4, is stored as 20 and reads 0.5. Sizes take tenths: 12.34 gives 123
  // and reads 12.3. Angles take whole degrees: 45.9 gives 45. The not-set value -1 is scaled in
  // the same way, to -40 or -10.
  const Case cases[] = {
      {u"OuterLine", 0.51, &CMLineSetup::m_outerLine, 20, 0.5},
      {u"MeasureLineHeight", -1.0, &CMLineSetup::m_measureLineHeight, -40, -1.0},
      {u"MeasureLineSpace", 200.0, &CMLineSetup::m_measureLineSpace, 8000, 200.0},
      {u"CharSize", 12.34, &CMLineSetup::m_charSize, 123, 12.3},
      {u"ArrowLengthSP", -1.0, &CMLineSetup::m_arrowLengthSP, -10, -1.0},
      {u"ArrowAngle1", 45.9, &CMLineSetup::m_arrowAngle1, 45, 45.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(membercalls::Narrow(c.name));
    Put(setup.get(), c.name, D(c.value));
    EXPECT_EQ(Fields().*c.field, c.stored);
    EXPECT_DOUBLE_EQ(GetReal(setup.get(), c.name), c.readBack);
  }
  // Writing to the setup itself leaves no attribute changes pending in the document.
  EXPECT_EQ(doc->GetPendingAttributeChanges(), 0u);
}

TEST_F(MLineSetupMembersTest, ChoicesAreStoredOneLower) {
  Put(setup.get(), u"ArrowType", S(3));
  EXPECT_EQ(Fields().m_arrowType, 2);
  EXPECT_EQ(GetLong(setup.get(), u"ArrowTypeSP"), 3);
  Put(setup.get(), u"CharPosition", S(-1));
  // The not-set -1 is lowered by one like any other choice and stored as -2; the cast reads the
  // byte as signed.
  EXPECT_EQ(static_cast<int8_t>(Fields().m_charPosition), -2);
  EXPECT_EQ(GetLong(setup.get(), u"CharPosition"), -1);
  Put(setup.get(), u"CharBoldSP", S(-1));
  EXPECT_EQ(GetLong(setup.get(), u"CharBoldSP"), -1);
}

TEST_F(MLineSetupMembersTest, MeasureLineTypesMapToTheirCodesAndMinusOneOrZeroIsRefused) {
  // Indexed by the member value less one: member 4 is stored as 15, member 8 as 6 and member 17 as
  // 16. The order is not regular, so the mapping back needs the same table in reverse.
  const int16_t codes[] = {0, 1, 2, 15, 9, 10, 11, 6, 12, 13, 14, 7, 3, 4, 5, 8, 16};
  for (int16_t member = 1; member <= 17; ++member) {
    SCOPED_TRACE(member);
    Put(setup.get(), u"MeasureLineType", S(member));
    EXPECT_EQ(Fields().m_measureLineType, codes[member - 1]);
    EXPECT_EQ(GetLong(setup.get(), u"MeasureLineType"), member);
  }
  for (int16_t nothing : {-1, 0}) {
    SCOPED_TRACE(nothing);
    EXPECT_EQ(PutError(setup.get(), u"MeasureLineType", S(nothing)), kInvalidPropertyValue);
    // Still 16, the code of member 17 from the last round of the loop above; a refused put doesn't
    // touch the field.
    EXPECT_EQ(Fields().m_measureLineType, 16);
  }
}

TEST_F(MLineSetupMembersTest, TheSecondArrowAngleIsCheckedAgainstTheFirstUnlessNotSet) {
  // The plain pair and the SP pair are checked separately, each second angle against the first
  // angle of its own pair.
  for (const char16_t* suffix : {u"", u"SP"}) {
    const std::u16string first = std::u16string(u"ArrowAngle1") + suffix;
    const std::u16string second = std::u16string(u"ArrowAngle2") + suffix;
    SCOPED_TRACE(membercalls::Narrow(second.c_str()));
    Put(setup.get(), first.c_str(), D(30.0));
    // 160 is refused beside a first angle of 30 and accepted further down beside 180. The refused
    // put leaves the default of 90 in place.
    EXPECT_EQ(PutError(setup.get(), second.c_str(), D(160.0)), kInvalidPropertyValue);
    EXPECT_DOUBLE_EQ(GetReal(setup.get(), second.c_str()), 90.0);
    // -1 is taken without the check, although the first angle is still 30. The first angle has to
    // be raised before 160 is put, because the check uses the value stored at that moment.
    Put(setup.get(), second.c_str(), D(-1.0));
    EXPECT_DOUBLE_EQ(GetReal(setup.get(), second.c_str()), -1.0);
    Put(setup.get(), first.c_str(), D(180.0));
    Put(setup.get(), second.c_str(), D(160.0));
    EXPECT_DOUBLE_EQ(GetReal(setup.get(), second.c_str()), 160.0);
  }
}

TEST_F(MLineSetupMembersTest, TextsAreCutToTheirLimitsAndTheEmptyValueUnsetsThem) {
  EXPECT_EQ(GetText(setup.get(), u"PermissibleChar"), u"±0.5");
  // Eleven characters against a limit of ten: the last one is dropped without an error.
  Put(setup.get(), u"PermissibleChar", T(u"12345678901"));
  EXPECT_EQ(GetText(setup.get(), u"PermissibleChar"), u"1234567890");
  EXPECT_FALSE(Fields().IsTextUnset(CMLineSetup::kUnsetPermissibleChar));

  // The empty value marks the text unset and keeps it.
  Put(setup.get(), u"PermissibleChar", Value{});
  EXPECT_TRUE(Fields().IsTextUnset(CMLineSetup::kUnsetPermissibleChar));
  EXPECT_EQ(GetText(setup.get(), u"PermissibleChar"), u"1234567890");

  // A font reads the empty value while unset.
  EXPECT_EQ(GetText(setup.get(), u"KanjiFont"), u"ＭＳ ゴシック");
  Put(setup.get(), u"KanjiFont", Value{});
  EXPECT_EQ(GetType(setup.get(), u"KanjiFont"), shared::ScriptType::Empty);
  Put(setup.get(), u"KanjiFont", T(u"ＭＳ 明朝"));
  EXPECT_EQ(GetText(setup.get(), u"KanjiFont"), u"ＭＳ 明朝");

  // A symbol text keeps 4 bytes: two double-byte characters.
  Put(setup.get(), u"SymbolRadiusChar", T(u"半径記号"));
  EXPECT_EQ(GetText(setup.get(), u"SymbolRadiusChar"), u"半径");

  // A number is not turned into text: it raises an error and the old text stays.
  EXPECT_EQ(PutError(setup.get(), u"UnitChar", L(5)), SprErrIllegalCall);
  EXPECT_EQ(PutError(setup.get(), u"AlphabetFont", D(1.5)), SprErrIllegalCall);
  EXPECT_EQ(GetText(setup.get(), u"UnitChar"), u"mm");

  // 28 characters are cut to the 24 that this member holds.
  Put(setup.get(), u"AutoValueChar2", T(u"0123456789012345678901234567"));
  EXPECT_EQ(GetText(setup.get(), u"AutoValueChar2"), u"012345678901234567890123");
}

TEST_F(MLineSetupMembersTest, TheChangeTwinStartsUnset) {
  ObjectRef change = ObjectOf(u"ChangeMLineSetup");
  ASSERT_TRUE(change);
  for (const char16_t* name : {u"Style", u"ArrowMode", u"CharPosition", u"LineKind"}) {
    SCOPED_TRACE(membercalls::Narrow(name));
    EXPECT_EQ(GetLong(change.get(), name), -1);
  }
  EXPECT_DOUBLE_EQ(GetReal(change.get(), u"OuterLine"), -1.0);
  EXPECT_DOUBLE_EQ(GetReal(change.get(), u"ArrowAngle1"), -1.0);
  // The SP arrow type is not among the members that start unset and reads 3 here.
  EXPECT_EQ(GetLong(change.get(), u"ArrowTypeSP"), 3);
}

TEST_F(MLineSetupMembersTest, ReturnChangedValueIsABoolean) {
  EXPECT_EQ(GetType(setup.get(), u"ReturnChgMValue"), shared::ScriptType::Boolean);
  Put(setup.get(), u"ReturnChgMValue", B(true));
  // True reads as 1 when converted to a long, not as the -1 that script languages often use.
  EXPECT_EQ(GetLong(setup.get(), u"ReturnChgMValue"), 1);
}

// Guide posts labelled as given, appended to the first page and selected.
class SignPostTest : public MLineSetupMembersTest {
 protected:
  // Builds a guide post from the current setup, appends a copy of its record to the first page and
  // returns its 0-based number, which is the last one on the page. Member type 17 is stored as
  // code 16. The call changes the setup's type and leaves it changed.
  int AppendGuidePost(const char* label) {
    Put(setup.get(), u"MeasureLineType", S(17));
    CMeasureLineFigure figure;
    figure.SetDocument(doc.get());
    figure.ApplySetup(Fields(), true);
    figure.SetPoint(0, {0, 0});
    figure.SetPoint(1, {4000, 0});
    figure.ComputeValue({1000, 50});
    figure.SetInputPoint(1, 0, 3000, -3000);
    EXPECT_EQ(figure.Build(), 1);
    // The label is set after the build and the settings are stored after the label, so both are in
    // the record when it is copied.
    figure.SetLabelText(0, label);
    figure.StoreSettings();
    // The record carries its own length as a 16-bit value at offset 2.
    std::vector<uint8_t> record(figure.GetRecord(),
                                figure.GetRecord() + shared::ReadU16LE(figure.GetRecord() + 2));
    EXPECT_EQ(doc->AppendFigure(Page(), record.data()), 1);
    return doc->GetFigureCount(Page()) - 1;
  }
  int16_t Page() const { return static_cast<int16_t>(doc->GetFirstPageIndex()); }
  // Gathers the figures in the working slot, emptied first so that an earlier selection does not
  // mix in, and then commits them as the selection. It returns void because ASSERT_EQ can't be
  // used in a function with a result.
  void Select(std::initializer_list<int> figures) {
    CSelectionManager* selection = doc->GetSelectionManager();
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    for (int figure : figures) ASSERT_EQ(selection->AddToWorkingSelection(Page(), figure), 1);
    selection->CommitWorkingSelection(1, 0);
  }
  // The answer as a text; "<empty>" for the empty value.
  std::u16string SignPost() {
    OwnedScriptValue result;
    EXPECT_EQ(Invoke(setup.get(), u"GetSignPostChar", kSprInvokeMethod, {}, &result), 0);
    if (result.Type() == shared::ScriptType::Empty) return u"<empty>";
    EXPECT_EQ(result.Type(), shared::ScriptType::String);
    shared::CScriptString text;
    result.ToScriptString(text);
    return std::u16string(text.View());
  }
};

TEST_F(SignPostTest, LikeLabelledGuidePostsAnswerTheirLabelAndUnlikeOnesTheEmptyValue) {
  // With nothing selected the answer is an empty string, which is not the same as the empty value
  // given for unlike labels.
  EXPECT_EQ(SignPost(), u"");
  const int a1 = AppendGuidePost("A");
  const int a2 = AppendGuidePost("A");
  const int b = AppendGuidePost("B");
  Select({a1, a2});
  EXPECT_EQ(SignPost(), u"A");
  Select({a1, b});
  EXPECT_EQ(SignPost(), u"<empty>");
}

}  // namespace
}  // namespace attributecalls
