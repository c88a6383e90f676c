// The fill tree by name: the document's Interior with its pattern, user
// pattern, gradation and transition colours, each change recorded in the
// document's pending attribute-change word.
#include <gtest/gtest.h>

#include <algorithm>

#include "AttributeObjectCalls.h"
#include "objectmodel/attributes/Interior.h"
#include "objectmodel/attributes/TransitionColor.h"

namespace attributecalls {
namespace {

// The bit a fill change sets in the document's pending attribute-change word.
// TakePendingAttributeChanges clears the word as it returns it, so a second take without a change
// gives 0; the tests below take and drop it before a step whose own effect they measure.
constexpr uint32_t kFillFlag = 0x10;

// Holds one chain of live objects for each test: the colours are reached through the gradation and
// the gradation through the interior, so SetUp must get them in that order.
class FillObjectsTest : public AttributeObjectTest {
 protected:
  void SetUp() override {
    AttributeObjectTest::SetUp();
    interior = ObjectOf(u"Interior");
    ASSERT_TRUE(interior);
    gradation = ObjectOf(u"Gradation", interior.get());
    ASSERT_TRUE(gradation);
    colors = ObjectOf(u"TransitionColors", gradation.get());
    ASSERT_TRUE(colors);
  }
  // The references go innermost first, and before the base class tears down what they were taken
  // from.
  void TearDown() override {
    colors = ObjectRef();
    gradation = ObjectRef();
    interior = ObjectRef();
    AttributeObjectTest::TearDown();
  }

  // Expects the call itself to succeed, but turns an answer that is no object into an empty
  // reference. A refused Add or an outside index can therefore be tested as false.
  ObjectRef Call(IScriptObject* object, const char16_t* name, const std::vector<Value>& args) {
    OwnedScriptValue result;
    EXPECT_EQ(Invoke(object, name, kSprInvokeMethod, args, &result), 0);
    if (result.Type() != shared::ScriptType::Object) return ObjectRef();
    return ObjectRef(result.GetObject());
  }
  int32_t Count() { return GetLong(colors.get(), u"Count"); }

  ObjectRef interior, gradation, colors;
};

TEST_F(FillObjectsTest, OnlyAChangedFillValueSetsTheFillFlag) {
  // The flag follows a change of value, not the put: the first 2 differs from what a new interior
  // holds, the second does not.
  Put(interior.get(), u"InteriorType", S(2));
  EXPECT_EQ(doc->TakePendingAttributeChanges(), kFillFlag);
  Put(interior.get(), u"InteriorType", S(2));
  EXPECT_EQ(doc->TakePendingAttributeChanges(), 0u);

  ObjectRef pattern = ObjectOf(u"Pattern", interior.get());
  struct Case {
    IScriptObject* object;
    const char16_t* name;
    Value value;
  };
  // Each value must differ from the one the object starts with, or the first put in the loop would
  // leave the word at 0. A new row has to keep to that.
  const Case cases[] = {
      {interior.get(), u"FillStyle", S(2)},       {interior.get(), u"DisplayFrame", S(0)},
      {interior.get(), u"ArcFillMode", S(-1)},    {pattern.get(), u"Color", L(0x0000FF)},
      {pattern.get(), u"BackgroundColor", L(-1)}, {pattern.get(), u"PatternStyle", S(90)},
      {pattern.get(), u"Transparent", S(1)},      {gradation.get(), u"BorderColor", L(0)},
      {gradation.get(), u"CenterColor", L(255)},  {gradation.get(), u"CenterX", S(100)},
      {gradation.get(), u"CenterY", S(-1)},       {gradation.get(), u"GradationType", S(5)},
      {gradation.get(), u"SlantAngle", S(359)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(membercalls::Narrow(c.name));
    Put(c.object, c.name, c.value);
    EXPECT_EQ(GetLong(c.object, c.name), c.value.word);
    EXPECT_EQ(doc->TakePendingAttributeChanges(), kFillFlag);
    // The same value again must leave the word at 0. The take just before has emptied it, so
    // nothing is carried over from the first put.
    Put(c.object, c.name, c.value);
    EXPECT_EQ(doc->TakePendingAttributeChanges(), 0u);
  }
  // The pattern's and the gradation's parent is the interior.
  ObjectRef parent = ObjectOf(u"Parent", pattern.get());
  EXPECT_EQ(parent.get(), interior.get());
  ObjectRef gradationParent = ObjectOf(u"Parent", gradation.get());
  EXPECT_EQ(gradationParent.get(), interior.get());
}

// An empty text makes the member read as empty and counts as a change, yet the stored rows stay:
// after FF,81,... and then the empty text, the first two bytes are still 0xFF and 0x81.
TEST_F(FillObjectsTest, UserPatternTextsReadBackAndAnEmptyTextKeepsTheBitmap) {
  ObjectRef pattern = ObjectOf(u"Pattern", interior.get());
  ObjectRef user = ObjectOf(u"UserPattern", pattern.get());
  ASSERT_TRUE(user);
  EXPECT_EQ(GetText(user.get(), u"Pattern8"), u"");

  Put(user.get(), u"Pattern8", T(u"FF,81,81,81,81,81,81,FF"));
  EXPECT_EQ(GetText(user.get(), u"Pattern8"), u"FF,81,81,81,81,81,81,FF");
  EXPECT_EQ(doc->TakePendingAttributeChanges(), kFillFlag);
  Put(user.get(), u"Pattern8", T(u""));
  EXPECT_EQ(GetText(user.get(), u"Pattern8"), u"");
  EXPECT_EQ(doc->TakePendingAttributeChanges(), kFillFlag);
  const CUserPattern& bitmaps = user.Owner<CUserPattern>()[0];
  EXPECT_EQ(bitmaps.m_pattern8[0], 0xFF);
  EXPECT_EQ(bitmaps.m_pattern8[1], 0x81);

  // Sixteen rows of four hex digits, given in lower case. They read back in upper case, so the
  // text returned is built from the stored bits and is not the text that was put.
  const std::u16string rows =
      u"ffff,0000,ffff,0000,ffff,0000,ffff,0000,ffff,0000,ffff,0000,ffff,0000,ffff,0000";
  Put(user.get(), u"Pattern16", T(rows.c_str()));
  std::u16string upper = rows;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](char16_t c) { return c == u'f' ? u'F' : c; });
  EXPECT_EQ(GetText(user.get(), u"Pattern16"), upper);
}

// Two rows are too few for Pattern24. The put must fail before it touches anything: no flag, no
// byte and no pending change.
TEST_F(FillObjectsTest, AUserPatternTextShorterThanItsSizeIsRefusedStoringNothing) {
  ObjectRef pattern = ObjectOf(u"Pattern", interior.get());
  ObjectRef user = ObjectOf(u"UserPattern", pattern.get());
  const CUserPattern& bitmaps = user.Owner<CUserPattern>()[0];
  EXPECT_EQ(PutError(user.get(), u"Pattern24", T(u"FFFFFF,000000")), kInvalidPropertyValue);
  EXPECT_EQ(bitmaps.m_flags, 0);
  EXPECT_TRUE(std::all_of(std::begin(bitmaps.m_pattern24), std::end(bitmaps.m_pattern24),
                          [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(doc->TakePendingAttributeChanges(), 0u);
  std::u16string full;
  // The comma goes before every row but the first, giving 32 rows of eight digits and no comma at
  // the end.
  for (int row = 0; row < 32; ++row) full += row ? u",0F0F0F0F" : u"0F0F0F0F";
  Put(user.get(), u"Pattern32", T(full.c_str()));
  // An exact comparison, so it also shows that the refused Pattern24 text left no bit of its own.
  EXPECT_EQ(bitmaps.m_flags, 0x8);
  EXPECT_EQ(GetText(user.get(), u"Pattern32"), full);
}

// A position already in the list is not added again and keeps its first colour: after 50 with 255
// and 50 with 0x00FF00, there is one entry and its colour is 255. The second Add still answers an
// object.
TEST_F(FillObjectsTest, AddKeepsOnePositionOnceAndTakesAtMost99Entries) {
  ObjectRef first = Call(colors.get(), u"Add", {S(50), L(255)});
  ASSERT_TRUE(first);
  EXPECT_EQ(doc->TakePendingAttributeChanges(), kFillFlag);
  ObjectRef again = Call(colors.get(), u"Add", {S(50), L(0x00FF00)});
  ASSERT_TRUE(again);
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(GetLong(ObjectOf(u"Item", colors.get(), {S(1)}).get(), u"Color"), 255);

  for (int16_t p = 1; p <= 99; ++p) {
    // Position 50 is in the list already, so these 98 calls bring it to exactly 99 entries.
    if (p != 50) Call(colors.get(), u"Add", {S(p), L(p)});
  }
  EXPECT_EQ(Count(), 99);
  doc->TakePendingAttributeChanges();
  // Position 7 is in the list too, but a full list answers no object, unlike the repeated 50
  // above, which was added while there was room.
  EXPECT_FALSE(Call(colors.get(), u"Add", {S(7), L(7)}));
  EXPECT_EQ(Count(), 99);
  EXPECT_EQ(doc->TakePendingAttributeChanges(), 0u);
}

// Indexes count from 1, and both ways in use the same count: with 10 and 20 added, index 2 gives
// position 20 from either.
TEST_F(FillObjectsTest, ItemAndTheGradationsTransitionColorsGiveTheSameEntry) {
  Call(colors.get(), u"Add", {S(10), L(1)});
  Call(colors.get(), u"Add", {S(20), L(2)});
  ObjectRef viaItem = Call(colors.get(), u"Item", {S(2)});
  ObjectRef viaGradation = ObjectOf(u"TransitionColors", gradation.get(), {S(2)});
  ASSERT_TRUE(viaItem);
  ASSERT_TRUE(viaGradation);
  EXPECT_EQ(GetLong(viaItem.get(), u"Position"), 20);
  EXPECT_EQ(GetLong(viaGradation.get(), u"Position"), 20);
  for (int16_t outside : {0, 3}) {
    SCOPED_TRACE(outside);
    OwnedScriptValue result;
    // An index outside the list is no error. The call succeeds with an empty value, which is why
    // the result is read here directly and not through Call.
    EXPECT_EQ(Invoke(colors.get(), u"Item", kSprInvokeMethod, {S(outside)}, &result), 0);
    EXPECT_EQ(result.Type(), shared::ScriptType::Empty);
  }
}

// An element remembers its place in the list, not its entry. With 10 and 20 in the list, deleting
// the first moves 20 to place 1, and the element taken for 10 now writes there.
TEST_F(FillObjectsTest, AnElementWritesTheEntryAtItsPlaceAfterADelete) {
  Call(colors.get(), u"Add", {S(10), L(1)});
  Call(colors.get(), u"Add", {S(20), L(2)});
  ObjectRef element = Call(colors.get(), u"Item", {S(1)});
  doc->TakePendingAttributeChanges();
  OwnedScriptValue deleted;
  ASSERT_EQ(Invoke(colors.get(), u"Delete", kSprInvokeMethod, {S(1)}, &deleted), 0);
  EXPECT_EQ(doc->TakePendingAttributeChanges(), kFillFlag);
  EXPECT_EQ(Count(), 1);
  // Its own copy is kept; the put writes the former second entry.
  EXPECT_EQ(GetLong(element.get(), u"Position"), 10);
  Put(element.get(), u"Color", L(0xABCDEF));
  EXPECT_EQ(GetLong(Call(colors.get(), u"Item", {S(1)}).get(), u"Color"), 0xABCDEF);
  EXPECT_EQ(GetLong(Call(colors.get(), u"Item", {S(1)}).get(), u"Position"), 20);
  // Add and Delete set the fill flag, but a put through an element does not.
  EXPECT_EQ(doc->TakePendingAttributeChanges(), 0u);

  // A Delete outside the list removes nothing and answers empty.
  OwnedScriptValue none;
  ASSERT_EQ(Invoke(colors.get(), u"Delete", kSprInvokeMethod, {S(2)}, &none), 0);
  EXPECT_EQ(none.Type(), shared::ScriptType::Empty);
  // After the last entry goes, the element has no entry: its put raises
  // after storing its own copy.
  ASSERT_EQ(Invoke(colors.get(), u"Delete", kSprInvokeMethod, {S(1)}, &none), 0);
  EXPECT_EQ(PutError(element.get(), u"Position", S(33)), kInvalidPropertyValue);
  EXPECT_EQ(GetLong(element.get(), u"Position"), 33);
}

// The order is that of adding, not of position: 30, 10, 20 come back as they were put in.
TEST_F(FillObjectsTest, TheEnumeratorWalksTheListInOrder) {
  for (int16_t p : {30, 10, 20}) Call(colors.get(), u"Add", {S(p), L(p * 2)});
  SprEnumerator* walk = SprEnumerate(colors.get());
  ASSERT_NE(walk, nullptr);
  std::vector<int32_t> positions;
  OwnedScriptValue value;
  while (SprEnumFetch(walk, &value) == 0) {
    ObjectRef element(value.GetObject());
    positions.push_back(GetLong(element.get(), u"Position"));
  }
  SprEnumRelease(walk);
  EXPECT_EQ(positions, (std::vector<int32_t>{30, 10, 20}));
}

TEST_F(FillObjectsTest, AnElementKeepsItsGradationWhenEverythingElseIsGone) {
  ObjectRef element;
  {
    // An interior of the test's own, apart from the fixture's. The test owns it and gives it up
    // with ExternalRelease once the element has been taken.
    CInterior* own = CreateInteriorObject(doc.get());
    ObjectRef ownGradation = ObjectOf(u"Gradation", &own->m_xScript);
    ObjectRef ownColors = ObjectOf(u"TransitionColors", ownGradation.get());
    element = Call(ownColors.get(), u"Add", {S(40), L(4)});
    own->ExternalRelease();
  }
  // The interior, its gradation reference and the collection reference are
  // gone; the element still writes its gradation's list.
  Put(element.get(), u"Color", L(9));
  EXPECT_EQ(GetLong(element.get(), u"Color"), 9);
}

}  // namespace
}  // namespace attributecalls

namespace attributecalls {
namespace {

// A transition colour taken from the program-wide interior acts on the
// document its gradation is bound to: once that document has closed, its
// members answer as unbound instead of reaching the closed document.
TEST_F(FillObjectsTest, ATransitionColourLetsGoOfADocumentThatCloses) {
  // A second document, so that it can be closed while the fixture's stays open. The local
  // references below hide the fixture's members of the same names.
  membercalls::MemberDocPtr other(new CDravDoc);
  other->InitializeData();
  ObjectRef interior = ObjectOf(u"Interior", &other->m_xScript);
  ObjectRef gradation = ObjectOf(u"Gradation", interior.get());
  ObjectRef colors = ObjectOf(u"TransitionColors", gradation.get());
  OwnedScriptValue added;
  ASSERT_EQ(Invoke(colors.get(), u"Add", kSprInvokeMethod, {S(30), L(7)}, &added), 0);
  // The element has to be taken out here, because the Delete below puts its own answer into the
  // same variable.
  ObjectRef element(added.GetObject());
  ASSERT_EQ(Invoke(colors.get(), u"Delete", kSprInvokeMethod, {S(1)}, &added), 0);
  other.reset();
  // The element's entry is gone too: before, the refusal reached the
  // closed document.
  EXPECT_EQ(PutError(element.get(), u"Color", L(5)), kNotConnected);
  OwnedScriptValue result;
  EXPECT_EQ(Invoke(element.get(), u"Application", kSprInvokeGet, {}, &result), kNotConnected);
}

}  // namespace
}  // namespace attributecalls
