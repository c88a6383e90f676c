// Borders and their user line styles by name: the five line-attribute sets
// behind the document's Border, the pending attribute-change word, and the
// record operations the selection and the search use.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "AttributeObjectCalls.h"
#include "objectmodel/attributes/Border.h"
#include "shell/DravControlApp.h"
#include "shell/DravEvents.h"
#include "shell/resources/resource.h"
#include "shared/ByteOrder.h"

namespace attributecalls {
namespace {

// Input modes whose edit-mode numbers pick the sets: 1 gives 100 (set 1),
// 26 gives 403 (set 2), 30 gives 410 (set 3).
constexpr int kSet1InputMode = 1;
constexpr int kSet2InputMode = 26;
constexpr int kSet3InputMode = 30;

class BorderTest : public AttributeObjectTest {
 protected:
  CBorder& Set(int editMode) { return *app.GetBorderSet(editMode); }
  std::vector<ObjectRef> borders_;
};

TEST_F(BorderTest, ANewSetOneReadsColourZeroStyleOneWeightPointTwo) {
  doc->SetInputMode(kSet1InputMode);
  ObjectRef border = ObjectOf(u"Border");
  ASSERT_TRUE(border);
  EXPECT_EQ(GetLong(border.get(), u"Color"), 0);
  EXPECT_EQ(GetLong(border.get(), u"LineStyle"), 1);
  EXPECT_DOUBLE_EQ(GetReal(border.get(), u"Weight"), 0.2);
  EXPECT_EQ(doc->GetPendingAttributeChanges(), 0u);
}

TEST_F(BorderTest, AtEditModeFourTenTheBorderShowsSetThreeWhoseStyleIsFixed) {
  doc->SetInputMode(kSet3InputMode);
  ASSERT_EQ(doc->GetEditMode(), 410);
  ObjectRef border = ObjectOf(u"Border");
  EXPECT_EQ(GetLong(border.get(), u"LineStyle"), -1);
  Set(410).m_color = 0x123456;
  EXPECT_EQ(GetLong(border.get(), u"Color"), 0x123456);

  sink->events.clear();
  Put(border.get(), u"LineStyle", S(2));
  EXPECT_EQ(Set(410).m_lineStyle, -1);
  EXPECT_EQ(Set(100).m_lineStyle, 1);
  EXPECT_EQ(doc->GetPendingAttributeChanges(), 0u);
  // The refresh of the line group is reported with the selection again.
  EXPECT_TRUE(sink->Fired(CDravDoc::kEventSelect));
  EXPECT_TRUE(sink->Fired(kEventXbwAttributeChanged));
  EXPECT_EQ(doc->GetAttributeNotices() & CDravDoc::kNoticeLines, 0);
}

TEST_F(BorderTest, AColourOfSetOneAlsoColoursSetFiveAndTheReverse) {
  doc->SetInputMode(kSet1InputMode);
  ObjectRef border = ObjectOf(u"Border");
  Put(border.get(), u"Color", L(255));
  EXPECT_EQ(Set(100).m_color, 255u);
  EXPECT_EQ(Set(227).m_color, 255u);
  EXPECT_EQ(Set(400).m_color, 0u);
  EXPECT_EQ(doc->TakePendingAttributeChanges(), 0x01u);

  // The same colour again changes nothing and sets no flag.
  Put(border.get(), u"Color", L(255));
  EXPECT_EQ(doc->TakePendingAttributeChanges(), 0u);

  // Set 5's own border (owner kind 0, set number 5) colours set 1.
  CBorder& set5 = Set(227);
  set5.SetDocument(doc.get());
  Put(&set5.m_xScript, u"Color", L(0x00FF00));
  EXPECT_EQ(Set(100).m_color, 0x00FF00u);
  EXPECT_EQ(doc->TakePendingAttributeChanges(), 0x01u);
}

TEST_F(BorderTest, AThinWeightAtEditModeFourOhThreeGivesSetsTwoToFiveOneMillimetre) {
  doc->SetInputMode(kSet2InputMode);
  ASSERT_EQ(doc->GetEditMode(), 403);
  ObjectRef border = ObjectOf(u"Border");
  sink->events.clear();
  Put(border.get(), u"weight", D(0.5));
  for (int editMode : {400, 410, 420, 227}) {
    SCOPED_TRACE(editMode);
    EXPECT_DOUBLE_EQ(Set(editMode).m_weight, 1.0);
  }
  EXPECT_DOUBLE_EQ(Set(100).m_weight, 0.2);
  EXPECT_EQ(doc->TakePendingAttributeChanges(), 0x04u);
  EXPECT_TRUE(sink->Fired(CDravDoc::kEventSelect));

  // A weight of 1 or more is taken as it is, without a refresh.
  sink->events.clear();
  Put(border.get(), u"weight", D(2.5));
  EXPECT_DOUBLE_EQ(Set(420).m_weight, 2.5);
  EXPECT_FALSE(sink->Fired(CDravDoc::kEventSelect));
}

TEST_F(BorderTest, AStyleOfSetOneIsStoredWithTheLineStyleFlag) {
  doc->SetInputMode(kSet1InputMode);
  ObjectRef border = ObjectOf(u"Border");
  Put(border.get(), u"LineStyle", S(3));
  EXPECT_EQ(Set(100).m_lineStyle, 3);
  EXPECT_EQ(doc->TakePendingAttributeChanges(), 0x02u);
  Put(border.get(), u"Weight", D(0.7));
  EXPECT_DOUBLE_EQ(Set(100).m_weight, 0.7);
  EXPECT_EQ(doc->TakePendingAttributeChanges(), 0x04u);
}

TEST_F(BorderTest, UserLineStylePatternShowsLengthBitsAndAPutRewritesAll32) {
  doc->SetInputMode(kSet1InputMode);
  ObjectRef border = ObjectOf(u"Border");
  ObjectRef style = ObjectOf(u"UserLineStyle", border.get());
  ASSERT_TRUE(style);
  EXPECT_EQ(GetLong(style.get(), u"Length"), 0);

  Put(style.get(), u"Length", S(5));
  EXPECT_EQ(doc->TakePendingAttributeChanges(), 0x02u);
  Put(style.get(), u"Pattern", T(u"10101"));
  EXPECT_EQ(Set(100).m_userLineStyle[2], 0xA8);
  EXPECT_EQ(GetText(style.get(), u"Pattern"), u"10101");

  std::fill(Set(100).m_userLineStyle + 2, Set(100).m_userLineStyle + 6, 0xFF);
  Put(style.get(), u"Pattern", T(u"1"));
  const uint8_t expected[] = {5, 0, 0x80, 0, 0, 0};
  EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), Set(100).m_userLineStyle));
  EXPECT_EQ(doc->TakePendingAttributeChanges(), 0x02u);
  // The same length again still marks the style as changed.
  Put(style.get(), u"Length", S(5));
  EXPECT_EQ(doc->TakePendingAttributeChanges(), 0x02u);
}

TEST_F(BorderTest, AScaleGuideBorderRefusesStylesOutsideOneToFiveWithTheFrameworksText) {
  CBorder* border = shared::CreateBoundObject<CBorder>();
  border->SetDocument(doc.get());
  border->m_ownerKind = CBorder::kScaleGuideOwner;
  border->m_setNumber = 1;
  for (int16_t style : {0, -1}) {
    SCOPED_TRACE(style);
    std::u16string description;
    EXPECT_EQ(PutError(&border->m_xScript, u"LineStyle", S(style), &description),
              kInvalidPropertyValue);
    char16_t expected[64] = {};
    LoadStringW(app.m_hInstance, AFX_IDP_E_INVALIDPROPERTYVALUE, expected, 64);
    EXPECT_EQ(description, expected);
    EXPECT_FALSE(description.empty());
  }
  // Without a pane the scale guide has nothing to change; the border keeps
  // its own values.
  Put(&border->m_xScript, u"LineStyle", S(4));
  EXPECT_EQ(border->m_lineStyle, 1);
  border->ExternalRelease();
}

TEST_F(BorderTest, AnUnboundBorderRaisesNotConnected) {
  CBorder* border = CreateBorderObject(nullptr);
  OwnedScriptValue result;
  EXPECT_EQ(Invoke(&border->m_xScript, u"Color", kSprInvokeGet, {}, &result), kNotConnected);
  border->ExternalRelease();
}

// A macro may hold a border's user line style after the border is gone (the
// program-wide borders go when the component does): the style then answers
// as an object without a document instead of reaching the freed border.
TEST_F(BorderTest, AUserLineStyleOutlivingItsBorderRaisesNotConnected) {
  CBorder* border = CreateBorderObject(doc.get());
  ObjectRef style = ObjectOf(u"UserLineStyle", &border->m_xScript);
  ASSERT_TRUE(style);
  border->ExternalRelease();
  const struct {
    const char16_t* member;
    Value value;
  } cases[] = {{u"Length", S(3)}, {u"Pattern", T(u"1")}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    OwnedScriptValue result;
    EXPECT_EQ(Invoke(style.get(), cases[i].member, kSprInvokeGet, {}, &result), kNotConnected);
    EXPECT_EQ(PutError(style.get(), cases[i].member, cases[i].value), kNotConnected);
  }
}

// The program-wide borders let go of a document that closes, their user
// line styles with them: a style a macro still holds answers as unbound.
TEST_F(BorderTest, AUserLineStyleLetsGoOfADocumentThatCloses) {
  membercalls::MemberDocPtr other(new CDravDoc);
  other->InitializeData();
  for (const char16_t* name : {u"Border", u"ChangeBorder", u"SearchBorder", u"ReplaceBorder"}) {
    ObjectRef border = ObjectOf(name, &other->m_xScript);
    ASSERT_TRUE(border);
    borders_.push_back(ObjectOf(u"UserLineStyle", border.get()));
    ASSERT_TRUE(borders_.back());
  }
  other.reset();
  for (size_t i = 0; i < borders_.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(PutError(borders_[i].get(), u"Length", S(3)), kNotConnected);
  }
}

TEST_F(BorderTest, AnAssistLineBorderWritesItsColourAndStyleIntoTheLinesRecord) {
  std::array<uint8_t, 112> record{};
  const char16_t name[] = u"guide";
  std::memcpy(record.data(), name, sizeof name);
  record[92] = 1;  // a record of the divided form needs no lengths
  ASSERT_EQ(doc->AddAssistLine(record.data(), 0), 1);

  CBorder* border = shared::CreateBoundObject<CBorder>();
  border->SetDocument(doc.get());
  border->m_ownerKind = CBorder::kAssistLineOwner;
  border->m_pAssistLine = record.data();
  border->m_setNumber = 1;  // the X border
  Put(&border->m_xScript, u"Color", L(0x0000FF));
  Put(&border->m_xScript, u"LineStyle", S(3));
  EXPECT_EQ(PutError(&border->m_xScript, u"LineStyle", S(0)), kInvalidPropertyValue);
  Put(&border->m_xScript, u"Weight", D(8.0));
  EXPECT_EQ(doc->TakePendingAttributeChanges(), 0x04u);

  std::array<uint8_t, 112> stored{};
  ASSERT_EQ(doc->ReadAssistLine(stored.data(), 0), 1);
  EXPECT_EQ(shared::ReadI32LE(&stored[40]), 0x0000FF);
  EXPECT_EQ(shared::ReadI16LE(&stored[48]), 2);
  EXPECT_EQ(shared::ReadI32LE(&record[40]), 0x0000FF);
  EXPECT_EQ(GetLong(&border->m_xScript, u"LineStyle"), 3);
  border->ExternalRelease();
}

TEST(BorderRecordTest, MergeKeepsWhatIsCommonAndAnswersFalseWhenNothingIs) {
  CBorder a, b;
  a.m_weight = 0.5;
  b.m_weight = 0.25;
  EXPECT_TRUE(a.MergeWith(b));
  EXPECT_EQ(a.m_color, 0u);
  EXPECT_EQ(a.m_lineStyle, 1);
  EXPECT_EQ(a.m_weight, CBorder::kMixedWeight);

  CBorder c, d;
  d.m_color = 1;
  d.m_lineStyle = 2;
  d.m_weight = 3;
  EXPECT_FALSE(c.MergeWith(d));

  // Two user line styles with different patterns are different styles.
  CBorder user, other;
  user.m_lineStyle = other.m_lineStyle = CBorder::kUserLineStyle;
  other.m_userLineStyle[3] = 0x0F;
  EXPECT_TRUE(user.MergeWith(other));
  EXPECT_EQ(user.m_lineStyle, CBorder::kMixedLineStyle);
}

TEST(BorderRecordTest, SetValuesEqualityAndCriteria) {
  CBorder criteria;
  criteria.m_color = CBorder::kMixedColor;
  criteria.m_lineStyle = CBorder::kUserLineStyle;
  criteria.m_weight = CBorder::kMixedWeight;
  criteria.m_userLineStyle[2] = 0xF0;

  CBorder figure;
  figure.m_color = 7;
  figure.m_lineStyle = CBorder::kUserLineStyle;
  EXPECT_FALSE(figure.Matches(criteria));  // the user patterns differ
  figure.m_userLineStyle[2] = 0xF0;
  EXPECT_TRUE(figure.Matches(criteria));
  EXPECT_FALSE(figure.Equals(criteria));

  figure.AssignSetValues(criteria);  // only the style (with its pattern) is set
  EXPECT_EQ(figure.m_color, 7u);
  EXPECT_DOUBLE_EQ(figure.m_weight, 0.2);
  CBorder copy;
  copy.CopyFrom(figure);
  EXPECT_TRUE(copy.Equals(figure));
}

TEST(BorderRecordTest, OnlyLengthOneWithAllBitsClearIsTheDefaultUserLineStyle) {
  struct Case {
    uint8_t style[6];
    bool isDefault;
  };
  const Case cases[] = {{{1, 0, 0, 0, 0, 0}, true},
                        {{0, 0, 0, 0, 0, 0}, false},
                        {{1, 0, 0, 0, 0, 1}, false},
                        {{1, 1, 0, 0, 0, 0}, false},
                        {{2, 0, 0, 0, 0, 0}, false}};
  for (const Case& c : cases) {
    CBorder border;
    std::copy(std::begin(c.style), std::end(c.style), border.m_userLineStyle);
    EXPECT_EQ(border.HasDefaultUserLineStyle(), c.isDefault) << int(c.style[0]) << int(c.style[5]);
  }
}

}  // namespace
}  // namespace attributecalls
