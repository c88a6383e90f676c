// The inputs a waiting macro asked for, as the component reports them
// through DRAV_ONDOCUMENTSDELEGATE: the answer left for the macro and the
// end of its wait; and the unsaved mark of the window captions.
#include <gtest/gtest.h>

#include "../commands/CommandEvents.h"
#include "ApplicationSettings.h"
#include "FrameTestSupport.h"
#include "RecordStoreSupport.h"
#include "StdFunctionWait.h"
#include "bwpre/Record.h"

namespace inputeventstest {

using bindingtest::DoubleValue;
using frametest::AnswerObject;
using frametest::BooleanValue;
using frametest::FakeEnumerator;
using frametest::FakeScriptObject;
using frametest::LongValue;
using frametest::TextValue;

// Sends the component's events to the handlers with fake objects standing in for the workplace,
// the macro engine and the document, then checks what the handlers left behind. An event goes out
// through Send; an answer for the macro is then found in core::RecursiveEditResult, while the end
// of the wait shows as a put of Revolve, so the input tests look at both. That answer and the
// array lower bound are shared state outside the fixture, which TearDown resets. Tests that are
// not about a wait use the same fixture and read captions, toolbox values, the remembered command
// or a pattern instead.
class InputEvents : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    workPlace = &Object();
    // Revolve must exist before a handler can put it; RevolveDepth 1 stands for one waiting macro,
    // and a test sets it to 0 for none.
    workPlace->Property(u"Revolve", shared::ScriptValue());
    workPlace->Property(u"RevolveDepth", LongValue(1));
    root.ObjectProperty(u"WorkPlace", workPlace);
    FakeScriptObject& engine = Global(u"MacroEngine");
    engine.On(u"CreateObject", [this](const auto& args, SprValue* result) {
      // Returning without touching the result is how a failed creation looks to the handler; any
      // ProgID other than the point's ends the same way.
      if (!pointsMade || coretest::TextOf(*args.at(0)) != u"BW.Type.Point") return;
      FakeScriptObject& point = Object();
      // The three properties start as missing values, so PointOf can tell an IsRelative the
      // handler set to false from one it never wrote.
      for (const char16_t* name : {u"IsRelative", u"X", u"Y"}) {
        point.Property(name, shared::ScriptValue());
      }
      points.push_back(&point);
      AnswerObject(result, &point);
    });
  }
  void TearDown() override {
    // The answer may still hold a point made by this fixture, so it is dropped before the base
    // class tears down.
    core::ClearRecursiveEditResult();
    // The region test changes the lower bound; 0 is put back so that later tests start from the
    // same base.
    SprSetArrayLowerBound(0);
    FrameTest::TearDown();
  }

  void Send(const char16_t* event, std::vector<shared::ScriptValue> args,
            IScriptObject* target = nullptr) {
    // The count is read before the move, since the vector may no longer hold its arguments
    // afterwards.
    const auto count = static_cast<int32_t>(args.size());
    FakeScriptObject& arguments = EventArguments(std::move(args));
    Dispatch(target, event, count, &arguments);
  }
  // CallsOf gives the calls made under the name Revolve, so the flags pick out the puts; the value
  // put is the last argument of such a call. The order is that of the calls, which lets a test
  // compare a whole sequence of events.
  std::vector<int32_t> RevolvePuts() const {
    std::vector<int32_t> values;
    for (const coretest::FakeCall* call : workPlace->CallsOf(u"Revolve")) {
      if (call->flags == kSprInvokePut) values.push_back(call->args.back().ToLong());
    }
    return values;
  }
  // The point an answer holds: its object, X and Y.
  static std::pair<double, double> PointOf(const SprValue& value) {
    auto* point = static_cast<FakeScriptObject*>(value.payload.object);
    EXPECT_FALSE(point->Get(u"IsRelative").ToBoolean());
    // A missing value could also read as false, so this second check proves that the handler
    // really wrote IsRelative.
    EXPECT_FALSE(point->Get(u"IsRelative").IsMissing());
    return {point->Get(u"X").ToReal(), point->Get(u"Y").ToReal()};
  }

  FakeScriptObject* workPlace = nullptr;
  std::vector<FakeScriptObject*> points;
  bool pointsMade = true;
};

// The first argument says whether the point was decided: 1 and 2 leave an answer, 0 does not. All
// three values are still put to Revolve in the order sent, which gives 1, 0, 2.
TEST_F(InputEvents, ADecidedPointIsTheAnswerAndAnUndecidedOneOnlyEndsTheWait) {
  Send(u"InputPoint", {LongValue(1), DoubleValue(12.5), DoubleValue(-3)});
  ASSERT_NE(core::RecursiveEditResult(), nullptr);
  EXPECT_EQ(PointOf(*core::RecursiveEditResult()), std::make_pair(12.5, -3.0));
  // The address is kept as well as the value: after the undecided event the answer must be the
  // very same object, not a new one with equal coordinates.
  const SprValue* kept = core::RecursiveEditResult();
  Send(u"InputPoint", {LongValue(0), DoubleValue(99), DoubleValue(99)});
  EXPECT_EQ(core::RecursiveEditResult(), kept);
  EXPECT_EQ(PointOf(*core::RecursiveEditResult()), std::make_pair(12.5, -3.0));
  Send(u"InputBoxPoint", {LongValue(2), DoubleValue(1), DoubleValue(2)});
  EXPECT_EQ(PointOf(*core::RecursiveEditResult()), std::make_pair(1.0, 2.0));
  EXPECT_EQ(RevolvePuts(), (std::vector<int32_t>{1, 0, 2}));
  // No macro waits: nothing is ended.
  workPlace->calls.clear();
  // With the depth at 0 even a decided point puts nothing to Revolve. The calls were cleared just
  // before, so the three earlier puts cannot hide a new one.
  workPlace->Property(u"RevolveDepth", LongValue(0));
  Send(u"InputPoint", {LongValue(1), DoubleValue(0), DoubleValue(0)});
  EXPECT_TRUE(RevolvePuts().empty());
}

// CreateObject answers nothing here. The macro must still get an answer, so the result is not null
// but holds the Nothing object, and Revolve still receives the 1; without that put the macro would
// go on waiting.
TEST_F(InputEvents, APointThatCannotBeMadeIsNothingAndTheWaitStillEnds) {
  pointsMade = false;
  Send(u"InputPoint", {LongValue(1), DoubleValue(1), DoubleValue(2)});
  ASSERT_NE(core::RecursiveEditResult(), nullptr);
  EXPECT_EQ(core::RecursiveEditResult()->payload.object, SprNothingObject);
  EXPECT_EQ(RevolvePuts(), std::vector<int32_t>{1});
}

// The answer is an array of two points whose keys follow the current lower bound: keys 0 and 1 for
// base 0, keys 1 and 2 for base 1. The coordinates arrive as x1, y1, x2, y2, so (1, 2) lies at the
// base and (3, 4) after it. The second round also shows that a new region replaces the previous
// answer.
TEST_F(InputEvents, ARegionsTwoPointsLieAtTheArrayBaseAndTheNextIndex) {
  for (const int32_t base : {0, 1}) {
    SCOPED_TRACE(base);
    SprSetArrayLowerBound(base);
    Send(u"InputRegion",
         {LongValue(1), DoubleValue(1), DoubleValue(2), DoubleValue(3), DoubleValue(4)});
    const shared::ScriptValue* region = core::RecursiveEditResult();
    ASSERT_NE(region, nullptr);
    ASSERT_EQ(SprArrayCount(&region->payload), 2u);
    shared::OwnedScriptValue key;
    key.SetLong(base);
    const SprValue* first = SprArrayFind(region, &key);
    key.SetLong(base + 1);
    const SprValue* second = SprArrayFind(region, &key);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(PointOf(*first), std::make_pair(1.0, 2.0));
    EXPECT_EQ(PointOf(*second), std::make_pair(3.0, 4.0));
  }
}

// These events carry no coordinates, so the answer is a plain True. An argument of 0 leaves no
// answer but is still put to Revolve; 3 leaves True and is put as 3.
TEST_F(InputEvents, RegionsRangesAndButtonsAnswerTrueWhenGiven) {
  for (const char16_t* event : {u"Region", u"WaitMouseButton", u"xbwRange"}) {
    // The trace shows the length of the event name, which differs for the three: 6, 15 and 8.
    SCOPED_TRACE(std::u16string(event).size());
    // The True left by the previous event would otherwise fail the null check after the first
    // Send.
    core::ClearRecursiveEditResult();
    workPlace->calls.clear();
    Send(event, {LongValue(0)});
    EXPECT_EQ(core::RecursiveEditResult(), nullptr);
    Send(event, {LongValue(3)});
    ASSERT_NE(core::RecursiveEditResult(), nullptr);
    EXPECT_TRUE(core::RecursiveEditResult()->ToBoolean());
    EXPECT_EQ(RevolvePuts(), (std::vector<int32_t>{0, 3}));
  }
}

// Repeat remembers the edit mode's command; a mode whose command column is
// 0 (249) leaves the remembered command alone.
TEST_F(InputEvents, RepeatRemembersTheCommandOfTheEditMode) {
  // A command has to be remembered first, here 210 for mode 110; otherwise the next step could not
  // show that mode 249 leaves it in place.
  Send(u"xbwRepeat", {LongValue(110)});
  EXPECT_EQ(core::LastRememberedCommand(), 210);
  Send(u"xbwRepeat", {LongValue(249)});
  EXPECT_EQ(core::LastRememberedCommand(), 210);
  Send(u"xbwRepeat", {LongValue(1000)});
  EXPECT_EQ(core::LastRememberedCommand(), 1786);
}

TEST_F(InputEvents, TheUnsavedMarkIsAddedOnceAndTakenOffWhenSaved) {
  FakeScriptObject& document = OpenDocument();
  FakeScriptObject& windows = Object();
  document.ObjectProperty(u"Windows", &windows);
  FakeScriptObject& first = Object();
  FakeScriptObject& second = Object();
  first.Property(u"Caption", TextValue(u"plan"));
  second.Property(u"Caption", TextValue(u"plan:2"));
  auto enumerator = std::make_shared<FakeEnumerator>(std::vector<IScriptObject*>{&first, &second});
  // One enumerator serves every event, so it is rewound each time it is handed out. The result is
  // tagged as an owned interface, which the receiver releases, hence the AddRef.
  windows.On(u"_NewEnum", [enumerator](const auto&, SprValue* result) {
    enumerator->Reset();
    enumerator->AddRef();
    result->tag = kSprOwnedInterfaceTag;
    result->payload.unknown = enumerator.get();
  });
  windows.Property(u"Count", LongValue(2));
  struct Case {
    bool saved;
    const char16_t* first;
    const char16_t* second;
  };
  // Each state is sent twice. The second unsaved event must not turn "plan *" into "plan * *", and
  // the second saved one must leave the bare "plan" whole.
  const Case cases[] = {{false, u"plan *", u"plan:2 *"},
                        {false, u"plan *", u"plan:2 *"},
                        {true, u"plan", u"plan:2"},
                        {true, u"plan", u"plan:2"}};
  for (const Case& c : cases) {
    document.Property(u"Saved", BooleanValue(c.saved));
    Send(u"xbwEditMark", {}, &document);
    EXPECT_EQ(coretest::TextOf(first.Get(u"Caption")), c.first);
    EXPECT_EQ(coretest::TextOf(second.Get(u"Caption")), c.second);
  }
  // One window: only the current one is marked.
  windows.Property(u"Count", LongValue(1));
  // Both captions are unmarked after the loop, so a mark on the second alone proves that Current
  // was used and not the enumeration.
  windows.ObjectProperty(u"Current", &second);
  document.Property(u"Saved", BooleanValue(false));
  Send(u"xbwEditMark", {}, &document);
  EXPECT_EQ(coretest::TextOf(first.Get(u"Caption")), u"plan");
  EXPECT_EQ(coretest::TextOf(second.Get(u"Caption")), u"plan:2 *");
  // An embedded document's captions are the container's.
  document.Property(u"xbwRunEmbedded", BooleanValue(true));
  // Saved is true while the caption still ends in its mark, so a handler that did not stop for the
  // embedded document would take the mark off here.
  document.Property(u"Saved", BooleanValue(true));
  Send(u"xbwEditMark", {}, &document);
  EXPECT_EQ(coretest::TextOf(second.Get(u"Caption")), u"plan:2 *");
}

}  // namespace inputeventstest

namespace inputeventstest {

// The selection's character style reaches the toolbox: the font face and
// the size (one decimal) when their flags are set, and the check state of
// each switch whose flag is set; the fifth flag is not used.
TEST_F(InputEvents, AChangedInputStyleRefreshesTheFlaggedToolboxItems) {
  FakeScriptObject& document = Global(u"Document");
  FakeScriptObject& style = Object();
  FakeScriptObject& frameStyle = Object();
  document.ObjectProperty(u"ChangeCharStyle", &style);
  document.ObjectProperty(u"ChangeTextFrameStyle", &frameStyle);
  // The face name is read from the text frame style, while the size and the switches come from the
  // character style.
  frameStyle.Property(u"FontFaceName", TextValue(u"ＭＳ 明朝"));
  // Only a request with argument 1 gives the size; any other gives 0. The value 10.96 shows the
  // rounding to one decimal: the toolbox must read "11.0", neither "10.9" nor "10.96".
  style.On(u"CharSize", [](const auto& args, SprValue* result) {
    result->tag = kSprDoubleTag;
    result->payload.f64 = SprToInteger(args.at(0)) == 1 ? 10.96 : 0;
  });
  // Each switch is paired with the id of its toolbox element. The loop below gives the styles
  // alternating states, so an element that takes its neighbour's state is noticed.
  const std::pair<const char16_t*, int32_t> switches[] = {
      {u"Bold", 2508},      {u"Italic", 2512},        {u"UnderLine", 2310},  {u"Pattern", 2314},
      {u"UpperLine", 2311}, {u"StrikeThrough", 2312}, {u"CharBorder", 2313}, {u"OpenFace", 2513},
      {u"Reverse", 1875},   {u"RotateAngle", 2315},   {u"CharColor", 2514}};
  std::vector<FakeScriptObject*> elements;
  for (size_t i = 0; i < std::size(switches); ++i) {
    style.Property(switches[i].first, BooleanValue(i % 2 == 0));
    elements.push_back(&ToolboxElement(switches[i].second));
  }
  FakeScriptObject& face = ToolboxElement(2268);
  FakeScriptObject& size = ToolboxElement(2270);
  std::vector<shared::ScriptValue> flags;
  // Every flag set but Italic's (the fourth).
  for (int i = 1; i <= 14; ++i) flags.push_back(BooleanValue(i != 4));
  Send(u"xbwInputStyleChanged", std::move(flags));
  EXPECT_EQ(coretest::TextOf(face.Get(u"Text")), u"ＭＳ 明朝");
  EXPECT_EQ(coretest::TextOf(size.Get(u"Value")), u"11.0");
  for (size_t i = 0; i < elements.size(); ++i) {
    SCOPED_TRACE(switches[i].second);
    if (switches[i].second == 2512) {
      // Italic is false in the style, so a check for false would pass even if the element had been
      // written; only a missing value proves that the unset flag kept it untouched.
      EXPECT_TRUE(elements[i]->Get(u"Value").IsMissing());
    } else {
      EXPECT_EQ(elements[i]->Get(u"Value").ToBoolean(), i % 2 == 0);
    }
  }
}

// A figure property request of kind 4 puts the remembered fill pattern on
// the current interior's pattern: a style-1 pattern only takes the third
// word as its colour, any other takes the first word as its style and the
// second as its colour; the component then applies it (method 10100).
// Other kinds do nothing.
TEST_F(InputEvents, ApplyingTheFigurePropertyPutsTheRememberedPattern) {
  struct Case {
    int32_t kind;
    int16_t style;
    int32_t expectedStyle;
    int32_t expectedColor;
    bool applied;
  };
  // The remembered words are 7, 0x0000FF and 0x00FF00. Style 1 stays 1 and takes the third word as
  // colour; style 9 becomes 7 with the second word as colour. Kind 3 keeps style 9 and colour
  // 0x111111, and no method is called.
  const Case cases[] = {
      {4, 1, 1, 0x00FF00, true},
      {4, 9, 7, 0x0000FF, true},
      {3, 9, 9, 0x111111, false},
  };
  FakeScriptObject& document = OpenDocument();
  std::vector<int32_t> methods;
  // Records the number of each method called on the document, so the test sees both that 10100 ran
  // and that nothing else did.
  document.On(u"EC", [&methods](const std::vector<const SprValue*>& args, SprValue*) {
    methods.push_back(SprToInteger(args.at(0)));
  });
  FakeScriptObject& interior = Object();
  FakeScriptObject& pattern = Object();
  document.ObjectProperty(u"Interior", &interior);
  interior.ObjectProperty(u"Pattern", &pattern);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    // The records are shared by the whole application, so each case starts from an empty store and
    // writes its own three words.
    core::ReleaseApplicationRecords();
    coretest::StoreLong(5042, 1, 7);
    coretest::StoreLong(5042, 2, 0x0000FF);
    coretest::StoreLong(5042, 3, 0x00FF00);
    methods.clear();
    shared::ScriptValue style;
    style.SetShort(c.style);
    // The pattern object is shared by the cases and changed by the event, so style and colour are
    // put back to known values each time.
    pattern.Property(u"PatternStyle", style);
    pattern.Property(u"Color", LongValue(0x111111));
    Send(u"xbwApplyFigProp", {LongValue(c.kind)});
    EXPECT_EQ(pattern.Get(u"PatternStyle").ToLong(), c.expectedStyle);
    EXPECT_EQ(pattern.Get(u"Color").ToLong(), c.expectedColor);
    EXPECT_EQ(methods, c.applied ? std::vector<int32_t>{10100} : std::vector<int32_t>{});
  }
  // Drops the stored words so that no later test finds a remembered pattern.
  core::ReleaseApplicationRecords();
}

}  // namespace inputeventstest
