// The guidance of the input modes in the status bar: the mode's name, the
// captions of its settings in the function-key elements, and the click on
// a function-key element that steps its setting, writes it back to the
// component and shows the new caption. Modes start through their commands
// and keys are clicked as the status bar does (DRAV_CB_ONCLICKGADGET).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CommandLayer.h"
#include "FrameTestSupport.h"
#include "InputCommands.h"
#include "InputGuidance.h"

namespace {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::LongValue;
using frametest::AnswerLong;
using shared::ScriptArg;

// Starts input modes against fake InputSetup and EditSetup objects and checks the captions and the
// writes that follow. A test sets the settings first, because the guidance reads them when the
// mode starts, and may change them again before a click to show that the click reads them afresh.
// Clicks go through the frame's callback to the function-key handler last stored in core, so loops
// that check the handler clear it before each case. Elements are preset to "kept", which tells an
// element left alone from one given an empty caption.
constexpr const char16_t* kKeys[] = {u"Func1_1", u"Func1_2", u"Func1_3", u"Func1_4"};

// The settings of figures and roads sit in inputSetup, those of selecting and joining in
// editSetup. What a click writes can be read back from the same object, so one click can build on
// the one before.
class InputGuidance : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    core::ClearShownToolbarFlags();
    MakeStatusBar({u"InputMode"});
    document = &OpenDocument();
    document->On(u"EC", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      sent.push_back(SprToInteger(args.at(0)));
      AnswerLong(result, 1);
    });
    // The member is read when the call comes, so a test can change editMode at any time after
    // SetUp and the next call answers the new mode.
    document->On(u"GetEditMode",
                 [this](const auto&, SprValue* result) { AnswerLong(result, editMode); });
    inputSetup = &Object();
    editSetup = &Object();
    document->ObjectProperty(u"InputSetup", inputSetup);
    document->ObjectProperty(u"EditSetup", editSetup);
    // The input commands put these before their methods.
    for (const char16_t* name : {u"SpecialFigureKind", u"CircleShape", u"EllipseShape"}) {
      inputSetup->Property(name, LongValue(0));
    }
  }

  void TearDown() override {
    core::ClearShownToolbarFlags();
    FrameTest::TearDown();
  }

  // The value goes in as a long whatever the setting, so a short tag seen on a later put can only
  // come from the code that handled the click.
  void Input(const char16_t* name, int32_t value) { inputSetup->Property(name, LongValue(value)); }
  void Edit(const char16_t* name, int32_t value) { editSetup->Property(name, LongValue(value)); }
  void EditFlag(const char16_t* name, bool value) {
    editSetup->Property(name, BooleanValue(value));
  }
  // The selection settings of a document: mode, one-figure selection,
  // priority, plane moved to, restriction.
  void Selection(int32_t mode, bool oneObject, int32_t priority, int32_t plane, bool restriction) {
    // Modes 1 and 2 are the two box selections and 3 selects one figure at a time. The two
    // switches below go in as Booleans, the numbers as longs.
    Edit(u"SelectMode", mode);
    EditFlag(u"SelectOneObject", oneObject);
    Edit(u"SelectPriority", priority);
    Edit(u"SelectMovePlane", plane);
    EditFlag(u"SelectRestriction", restriction);
  }

  void Click(const char16_t* element) {
    // The callback carries only the element's name, so the handler has to tell the keys apart by
    // it. The answer 0 is expected also for a key that the mode does not use.
    EXPECT_EQ(Run(u"DRAV_CB_ONCLICKGADGET", {ScriptArg::InitWideString(element)}), 0);
  }

  // The elements Func1_1 to Func1_4 made with a caption a test can see
  // kept.
  void PresetKeys(const char16_t* caption) {
    for (const char16_t* key : kKeys)
      Element(key).Property(u"Caption", coretest::TextValue(caption));
  }

  // The value of the last put of the member, and its type tag.
  static const shared::ScriptValue* LastPut(const FakeScriptObject& object,
                                            const std::u16string& name) {
    // Null comes back when the member was only read or not touched at all, so callers assert
    // before they use the result. The pointer leads into the object's record of calls and has to
    // be fetched again once that record is cleared.
    const shared::ScriptValue* value = nullptr;
    for (const coretest::FakeCall* call : object.CallsOf(name)) {
      if (call->flags == kSprInvokePut) value = &call->args.back();
    }
    return value;
  }

  FakeScriptObject* document = nullptr;
  FakeScriptObject* inputSetup = nullptr;
  FakeScriptObject* editSetup = nullptr;
  std::vector<int32_t> sent;
  // What GetEditMode answers. The selection tests set it before they click; 100, 101 and 102 are
  // the modes of commands 177, 178 and 179.
  int32_t editMode = 0;
};

TEST_F(InputGuidance, EachModeShowsItsNameAndTheCaptionsOfItsSettings) {
  struct Case {
    uint32_t command;
    std::vector<std::pair<const char16_t*, int32_t>> settings;
    const char16_t* name;
    std::vector<std::u16string> captions;  // Func1_1 on
  };
  // LineMode counts from 1, so 3 shows the third caption, 点通過, after 端点 and 中心. Switches such as
  // EllipseRotate and SpFigIsText count from 0. PolygonSide is no position in a list but the
  // number shown: 12 gives 12辺.
  const Case cases[] = {
      {180, {{u"LineMode", 3}}, u"直線", {u"点通過"}},
      {182, {{u"TraceDrawingData", 2}}, u"軌跡", {u"ﾍﾞｼﾞｴ"}},
      {185, {{u"BoxMode", 2}}, u"長方形", {u"中心"}},
      {3556, {{u"BoxMode", 1}}, u"橋", {u"端点"}},
      {3095,
       {{u"BoxMode", 1}, {u"RoundRectangleData", 2}},
       u"丸め正方形",
       {u"端点", u"直線＋円弧"}},
      {1731, {{u"BoxMode", 2}, {u"PolygonSide", 12}}, u"正多角形", {u"中心", u"12辺"}},
      {190, {{u"CircleMode", 4}, {u"CircleData", 2}}, u"1/4円", {u"領域", u"ﾍﾞｼﾞｴ"}},
      {194,
       {{u"EllipseMode", 3}, {u"EllipseData", 1}, {u"EllipseRotate", 1}},
       u"上下半楕円",
       {u"領域", u"通常", u"回転"}},
      {257, {{u"BoxMode", 1}, {u"StarType", 2}}, u"星形", {u"端点", u"線あり"}},
      {258, {{u"BoxMode", 1}, {u"SpiralWay", 2}}, u"渦巻き", {u"端点", u"左巻き"}},
      {3092, {{u"LineHVMode", 2}}, u"直線（縦横斜）", {u"中心"}},
      {3332,
       {{u"BoxMode", 2}, {u"BracketType", 2}, {u"SpFigIsText", 1}},
       u"中括弧",
       {u"中心", u"縦", u"文字枠付き"}},
      // A one-sided bracket leaves "Func1_3" as it was.
      {3297,
       {{u"BoxMode", 1}, {u"BracketType", 1}, {u"SpFigIsText", 1}},
       u"閉じ小括弧",
       {u"端点", u"横"}},
      {3302,
       {{u"BoxMode", 1}, {u"SpFigIsText", 0}},
       u"丸め長方形吹き出し",
       {u"端点", u"文字枠なし"}},
      {3648, {{u"LineRoadMode", 4}}, u"直線鉄道線", {u"2円接線"}},
      {3540, {{u"TraceRoadData", 1}}, u"曲線私鉄線", {u"連続直線"}},
      {3634, {{u"CircleRoadMode", 2}, {u"CircleRoadData", 1}}, u"全円私鉄線", {u"直径", u"通常"}},
      {3638,
       {{u"HalfCircleRoadMode", 3}, {u"CircleRoadData", 2}},
       u"半円鉄道線",
       {u"3点", u"ﾍﾞｼﾞｴ"}},
      {3633,
       {{u"FreeCircleRoadMode", 1}, {u"CircleRoadData", 2}},
       u"円弧道路",
       {u"中心", u"ﾍﾞｼﾞｴ"}},
      {3640,
       {{u"QuarterEllipseRoadMode", 2}, {u"CircleRoadData", 1}, {u"EllipseRoadRotate", 0}},
       u"1/4楕円私鉄線",
       {u"中心", u"通常", u"回転しない"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Set again for each case, because the captions of the case before would otherwise pass for
    // ones this mode had shown.
    PresetKeys(u"kept");
    // The settings have to be in place before the command, since the captions are made from the
    // values held when the mode starts.
    for (const auto& [name, value] : c.settings) Input(name, value);
    core::SetFunctionKeyHandler(nullptr);
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    EXPECT_EQ(Caption(u"InputMode"), c.name);
    for (size_t i = 0; i < std::size(kKeys); ++i) {
      SCOPED_TRACE(i + 1);
      // Keys past the end of the list must still read "kept": 185 lists one caption, so Func1_2 to
      // Func1_4 are checked for having been left alone.
      EXPECT_EQ(Caption(kKeys[i]), i < c.captions.size() ? c.captions[i] : u"kept");
    }
    EXPECT_NE(core::CurrentFunctionKeyHandler(), nullptr);
  }
}

TEST_F(InputGuidance, ModesWithoutSettingsOnlyNameTheMode) {
  const std::pair<uint32_t, const char16_t*> cases[] = {{181, u"連続直線"},  {183, u"自由曲線"},
                                                        {184, u"ﾍﾞｼﾞｴ曲線"}, {197, u"点"},
                                                        {198, u"点集合"},    {3628, u"連続道路"}};
  for (const auto& [command, name] : cases) {
    SCOPED_TRACE(command);
    PresetKeys(u"kept");
    core::SetFunctionKeyHandler(nullptr);
    EXPECT_EQ(core::RunCommand(command), shared::kCommandDone);
    EXPECT_EQ(Caption(u"InputMode"), name);
    for (const char16_t* key : kKeys) EXPECT_EQ(Caption(key), u"kept");
    // The handler was cleared just before the command, so null shows that this command installed
    // none. It says nothing about what becomes of a handler left by an earlier mode.
    EXPECT_EQ(core::CurrentFunctionKeyHandler(), nullptr);
  }
}

TEST_F(InputGuidance, ACommandWithoutGuidanceChangesNoElement) {
  PresetKeys(u"kept");
  Element(u"InputMode").Property(u"Caption", coretest::TextValue(u"kept"));
  // With the records emptied, the loop at the end is stricter than a comparison of captions: a
  // read, or a put of the same text, would show up as a call.
  for (const auto& [name, element] : elements) element->calls.clear();
  EXPECT_EQ(core::RunCommand(3291), shared::kCommandDone);
  // Nor as the other callers ask for it; the roads show theirs through
  // their own commands.
  for (uint32_t command : {3291u, 3292u, 3536u, 3628u, 0u, 2036u}) core::ShowInputGuidance(command);
  for (const auto& [name, element] : elements) {
    SCOPED_TRACE(std::string(name.begin(), name.end()));
    EXPECT_TRUE(element->calls.empty());
  }
  // Nothing above clears the handler, so this also relies on the test having started with none.
  EXPECT_EQ(core::CurrentFunctionKeyHandler(), nullptr);
}

// A click steps the setting from the value the component holds at that
// time, writes it with its own type and shows the new caption.
TEST_F(InputGuidance, AClickStepsItsSettingAndWrapsAboveTheRange) {
  struct Case {
    uint32_t command;
    const char16_t* key;
    const char16_t* setting;
    int32_t before;
    int32_t written;
    const char16_t* caption;
    uint32_t tag;
  };
  // A click goes one up, and from the top back to the bottom of the setting's own range: LineMode
  // 4 becomes 1, PolygonSide 20 becomes 3 and EllipseRotate 1 becomes 0. Only StarType is expected
  // as a long, the other settings as shorts, so a new row needs the type its setting is written
  // with.
  const Case cases[] = {
      {180, u"Func1_1", u"LineMode", 4, 1, u"端点", kSprShortTag},
      {180, u"Func1_1", u"LineMode", 2, 3, u"点通過", kSprShortTag},
      {1731, u"Func1_2", u"PolygonSide", 20, 3, u"3辺", kSprShortTag},
      {1731, u"Func1_2", u"PolygonSide", 5, 6, u"6辺", kSprShortTag},
      {1731, u"Func1_1", u"BoxMode", 2, 1, u"端点", kSprShortTag},
      {192, u"Func1_3", u"EllipseRotate", 1, 0, u"回転しない", kSprShortTag},
      {192, u"Func1_1", u"EllipseMode", 3, 1, u"端点", kSprShortTag},
      {3092, u"Func1_1", u"LineHVMode", 1, 2, u"中心", kSprShortTag},
      {3092, u"Func1_1", u"LineHVMode", 2, 1, u"端点", kSprShortTag},
      {257, u"Func1_2", u"StarType", 3, 1, u"輪郭", kSprLongTag},
      {257, u"Func1_2", u"StarType", 1, 2, u"線あり", kSprLongTag},
      {186, u"Func1_2", u"RoundRectangleData", 2, 1, u"通常", kSprShortTag},
      {188, u"Func1_1", u"CircleMode", 4, 1, u"中心", kSprShortTag},
      {188, u"Func1_2", u"CircleData", 1, 2, u"ﾍﾞｼﾞｴ", kSprShortTag},
      {182, u"Func1_1", u"TraceDrawingData", 2, 1, u"連続直線", kSprShortTag},
      {258, u"Func1_2", u"SpiralWay", 2, 1, u"右巻き", kSprShortTag},
      {3301, u"Func1_2", u"SpFigIsText", 1, 0, u"文字枠なし", kSprShortTag},
      // A one-sided bracket shows no "Func1_3", but a click still steps it.
      {3298, u"Func1_3", u"SpFigIsText", 0, 1, u"文字枠付き", kSprShortTag},
      {3298, u"Func1_2", u"BracketType", 2, 1, u"横", kSprShortTag},
      {3536, u"Func1_1", u"LineRoadMode", 4, 1, u"端点", kSprShortTag},
      {3539, u"Func1_1", u"TraceRoadData", 1, 2, u"ﾍﾞｼﾞｴ", kSprShortTag},
      {3635, u"Func1_1", u"CircleRoadMode", 4, 1, u"中心", kSprShortTag},
      {3639, u"Func1_1", u"HalfCircleRoadMode", 2, 3, u"3点", kSprShortTag},
      {3642, u"Func1_1", u"FreeCircleRoadMode", 3, 4, u"領域", kSprShortTag},
      {3641, u"Func1_1", u"QuarterEllipseRoadMode", 3, 1, u"端点", kSprShortTag},
      {3641, u"Func1_2", u"CircleRoadData", 2, 1, u"通常", kSprShortTag},
      {3641, u"Func1_3", u"EllipseRoadRotate", 0, 1, u"回転", kSprShortTag},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting, c.setting + std::char_traits<char16_t>::length(c.setting)) +
                 " " + std::to_string(c.before));
    ASSERT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    // Changed after the guidance was shown: the click reads it anew.
    Input(c.setting, c.before);
    // Starting a mode can write to the same object, as 188 puts CircleShape before its method.
    // Emptying the records after the command leaves only the click's own put for the count below.
    inputSetup->calls.clear();
    inputSetup->puts.clear();
    Click(c.key);
    const shared::ScriptValue* put = LastPut(*inputSetup, c.setting);
    ASSERT_NE(put, nullptr);
    EXPECT_EQ(put->ToLong(), c.written);
    EXPECT_EQ(SprTypeOf(put->tag), SprTypeOf(c.tag));
    EXPECT_EQ(inputSetup->puts.size(), 1u);
    EXPECT_EQ(Caption(c.key), c.caption);
  }
}

TEST_F(InputGuidance, TheJoinKeyStepsTheEditSetupsFilletMode) {
  Edit(u"FilletMode", 2);
  // Joining is shown by a direct call, not through a command. FilletMode runs from 1 to 3, so the
  // first click takes 2 to 3 and the second, working on what the first wrote, takes 3 back to 1.
  core::ShowJoinGuidance();
  EXPECT_EQ(Caption(u"InputMode"), u"結合");
  EXPECT_EQ(Caption(u"Func1_1"), u"面取");
  Click(u"Func1_1");
  EXPECT_EQ(editSetup->Get(u"FilletMode").ToLong(), 3);
  EXPECT_EQ(Caption(u"Func1_1"), u"丸め");
  Click(u"Func1_1");
  EXPECT_EQ(editSetup->Get(u"FilletMode").ToLong(), 1);
  EXPECT_EQ(Caption(u"Func1_1"), u"通常");
  // The figure modes' clicks write to InputSetup. Nothing may arrive there from the join key,
  // whose setting belongs to EditSetup.
  EXPECT_TRUE(inputSetup->puts.empty());
}

TEST_F(InputGuidance, AKeyTheModeDoesNotUseChangesNothing) {
  Input(u"LineMode", 2);
  ASSERT_EQ(core::RunCommand(180), shared::kCommandDone);
  Element(u"Func1_2").Property(u"Caption", coretest::TextValue(u"kept"));
  // Starting the mode has already read LineMode, so the record is emptied here. From now on not
  // even a read is accepted, which means that the key's name has to be tested before the setting
  // is fetched.
  inputSetup->calls.clear();
  for (const char16_t* key : {u"Func1_2", u"Func1_3", u"Func1_4", u"Func1_5"}) Click(key);
  // Names are compared exactly, case included.
  const core::FunctionKeyHandler handler = core::CurrentFunctionKeyHandler();
  ASSERT_NE(handler, nullptr);
  // The handler is called directly with these names. Besides the wrong case there is one with a
  // trailing space and one cut short, so comparing only the beginning of the name would not pass.
  for (const char16_t* key : {u"func1_1", u"FUNC1_1", u"Func1_1 ", u"Func1_"}) handler(key);
  EXPECT_TRUE(inputSetup->calls.empty());
  EXPECT_EQ(Caption(u"Func1_2"), u"kept");
  EXPECT_EQ(Caption(u"Func1_1"), u"中心");
}

TEST_F(InputGuidance, TheLastGuidanceShownOwnsTheKeys) {
  Input(u"LineMode", 1);
  Input(u"BoxMode", 1);
  ASSERT_EQ(core::RunCommand(180), shared::kCommandDone);
  ASSERT_EQ(core::RunCommand(185), shared::kCommandDone);
  // Both modes label Func1_1, so only the stored handler decides what the click does. 185 replaced
  // the one from 180: BoxMode goes from 1 to 2 and LineMode keeps its 1.
  Click(u"Func1_1");
  EXPECT_EQ(inputSetup->Get(u"LineMode").ToLong(), 1);
  EXPECT_EQ(inputSetup->Get(u"BoxMode").ToLong(), 2);
}

// A document may hold a value outside a setting's range: no caption is
// looked up past the end of its list, and a click goes back into the range.
TEST_F(InputGuidance, AValueOutsideItsRangeShowsNoCaptionAndAClickWritesTheWrapValue) {
  struct Case {
    uint32_t command;
    const char16_t* key;
    const char16_t* setting;
    int32_t held;
    int32_t written;
    const char16_t* caption;
  };
  // A value below the range goes to the bottom instead of one up: EllipseRotate -3 gives 0, not
  // -2, and PolygonSide 0 gives 3, not 1. PolygonSide 32767 is the largest value of a 16-bit
  // short, where adding 1 would leave the type's range, and the result must still be 3. StarType
  // 40000 is already too large for a short.
  const Case cases[] = {
      {180, u"Func1_1", u"LineMode", 9, 1, u"端点"},
      {180, u"Func1_1", u"LineMode", 0, 1, u"端点"},
      {192, u"Func1_3", u"EllipseRotate", 7, 0, u"回転しない"},
      {192, u"Func1_3", u"EllipseRotate", -3, 0, u"回転しない"},
      {3641, u"Func1_1", u"QuarterEllipseRoadMode", 200, 1, u"端点"},
      {257, u"Func1_2", u"StarType", 40000, 1, u"輪郭"},
      {1731, u"Func1_2", u"PolygonSide", 0, 3, u"3辺"},
      {1731, u"Func1_2", u"PolygonSide", 32767, 3, u"3辺"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting, c.setting + std::char_traits<char16_t>::length(c.setting)) +
                 " " + std::to_string(c.held));
    PresetKeys(u"kept");
    Input(c.setting, c.held);
    ASSERT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    // An empty caption, not "kept": the element is cleared instead of left alone. PolygonSide is
    // excepted because its caption is made from the number and not taken from a list, so there is
    // no end to look past.
    if (std::u16string_view(c.setting) != u"PolygonSide") EXPECT_EQ(Caption(c.key), u"");
    Click(c.key);
    EXPECT_EQ(inputSetup->Get(c.setting).ToLong(), c.written);
    EXPECT_EQ(Caption(c.key), c.caption);
  }
}

TEST_F(InputGuidance, TheSelectionModesShowTheirSettings) {
  struct Case {
    uint32_t command;
    int32_t mode;
    bool oneObject;
    int32_t priority;
    int32_t plane;
    bool restriction;
    const char16_t* name;
    std::vector<std::u16string> captions;
  };
  // Func1_4 shows SelectMovePlane for 177, 178 and 3111 but SelectRestriction for 179. The first
  // row has the restriction on and still shows 選択, the caption of its plane 1.
  const Case cases[] = {
      {177, 1, false, 0, 1, true, u"選択1", {u"ﾎﾞｯｸｽ囲", u"1図形不可", u"通常選択", u"選択"}},
      {178, 2, true, 1, 2, false, u"選択2", {u"ﾎﾞｯｸｽ掛", u"通常選択", u"上優先", u"入力"}},
      {3111, 1, false, 2, 2, false, u"図形削除", {u"ﾎﾞｯｸｽ囲", u"1図形不可", u"下優先", u"入力"}},
      // Command 179 leaves "Func1_1" as it was and shows the restriction.
      {179, 2, false, 0, 2, true, u"選択3", {u"kept", u"1図形不可", u"通常選択", u"図形制限"}},
      {179, 3, false, 0, 1, false, u"選択3", {u"kept", u"1図形不可", u"通常選択", u"制限なし"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    PresetKeys(u"kept");
    Selection(c.mode, c.oneObject, c.priority, c.plane, c.restriction);
    editSetup->calls.clear();
    editSetup->puts.clear();
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    EXPECT_EQ(Caption(u"InputMode"), c.name);
    // The index is not checked against the list, so each case has to give four captions, with
    // "kept" for a key the command leaves alone.
    for (size_t i = 0; i < std::size(kKeys); ++i) EXPECT_EQ(Caption(kKeys[i]), c.captions[i]);
    // Showing the guidance writes nothing in these cases, not even for 179 with mode 3 while
    // one-figure selecting is off. Command 177 does write in that same state, as the next test
    // shows.
    EXPECT_TRUE(editSetup->puts.empty());
    EXPECT_TRUE(Visible(u"Func1_1"));
  }
}

TEST_F(InputGuidance, OneFigureSelectionTurnsOneFigureSelectingOn) {
  Selection(3, false, 0, 1, false);
  EXPECT_EQ(core::RunCommand(177), shared::kCommandDone);
  // Mode 3 with SelectOneObject off is a pair that does not fit together. 177 settles it by
  // writing TRUE, and Func1_2 then reads 通常選択 where FALSE would give 1図形不可.
  const shared::ScriptValue* put = LastPut(*editSetup, u"SelectOneObject");
  ASSERT_NE(put, nullptr);
  EXPECT_EQ(SprTypeOf(put->tag), SprTypeOf(kSprBooleanTag));
  EXPECT_TRUE(put->ToBoolean());
  EXPECT_EQ(Caption(u"Func1_1"), u"1図形");
  EXPECT_EQ(Caption(u"Func1_2"), u"通常選択");
  // A click cannot turn it off while one figure is selected at a time.
  editMode = 100;
  // Without this LastPut could return the put made when the mode started, and the check after the
  // click would pass even if the click had written nothing.
  editSetup->calls.clear();
  Click(u"Func1_2");
  put = LastPut(*editSetup, u"SelectOneObject");
  ASSERT_NE(put, nullptr);
  // The click still makes a put, but of TRUE again, where it would otherwise have switched the
  // setting to FALSE.
  EXPECT_TRUE(put->ToBoolean());
  EXPECT_EQ(Caption(u"Func1_2"), u"通常選択");
}

TEST_F(InputGuidance, TheSelectionKeysStepTheirSettings) {
  struct Case {
    int32_t editMode;
    const char16_t* key;
    int32_t mode;
    bool oneObject;
    int32_t priority;
    int32_t plane;
    bool restriction;
    const char16_t* setting;
    int32_t written;
    const char16_t* caption;
  };
  // The written value is compared as a long, so 1 and 0 mean TRUE and FALSE in the rows of
  // SelectOneObject and SelectRestriction. Mode 3 belongs to the round only while one-figure
  // selecting is on: 2 then goes to 3, and otherwise straight back to 1.
  const Case cases[] = {
      // Without one-figure selection the box modes go 1, 2, 1.
      {100, u"Func1_1", 2, false, 0, 1, false, u"SelectMode", 1, u"ﾎﾞｯｸｽ囲"},
      {100, u"Func1_1", 1, false, 0, 1, false, u"SelectMode", 2, u"ﾎﾞｯｸｽ掛"},
      {100, u"Func1_1", 2, true, 0, 1, false, u"SelectMode", 3, u"1図形"},
      {100, u"Func1_1", 3, true, 0, 1, false, u"SelectMode", 1, u"ﾎﾞｯｸｽ囲"},
      {100, u"Func1_2", 1, false, 0, 1, false, u"SelectOneObject", 1, u"通常選択"},
      {100, u"Func1_2", 1, true, 0, 1, false, u"SelectOneObject", 0, u"1図形不可"},
      // In command 179's mode one-figure selection may go off.
      {102, u"Func1_2", 3, true, 0, 1, false, u"SelectOneObject", 0, u"1図形不可"},
      // A click never gives back the normal priority.
      {101, u"Func1_3", 1, false, 2, 1, false, u"SelectPriority", 1, u"上優先"},
      {101, u"Func1_3", 1, false, 0, 1, false, u"SelectPriority", 1, u"上優先"},
      {101, u"Func1_3", 1, false, 1, 1, false, u"SelectPriority", 2, u"下優先"},
      {100, u"Func1_4", 1, false, 0, 2, false, u"SelectMovePlane", 1, u"選択"},
      {100, u"Func1_4", 1, false, 0, 1, true, u"SelectMovePlane", 2, u"入力"},
      {102, u"Func1_4", 1, false, 0, 2, false, u"SelectRestriction", 1, u"図形制限"},
      {102, u"Func1_4", 1, false, 0, 2, true, u"SelectRestriction", 0, u"制限なし"},
      // Bad input: a mode of 0 read from a document.
      {100, u"Func1_1", 0, false, 0, 1, false, u"SelectMode", 1, u"ﾎﾞｯｸｽ囲"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting, c.setting + std::char_traits<char16_t>::length(c.setting)) +
                 " in " + std::to_string(c.editMode));
    // The mode starts from plain settings that give the command nothing to correct. The case's own
    // values follow only after it, so the click has to work from what the setup holds at that
    // moment.
    Selection(1, false, 0, 1, false);
    // Mode 101 is started through 177 as well; what GetEditMode answers at the click is set to the
    // case's own mode below.
    ASSERT_EQ(core::RunCommand(c.editMode == 102 ? 179 : 177), shared::kCommandDone);
    Selection(c.mode, c.oneObject, c.priority, c.plane, c.restriction);
    editMode = c.editMode;
    editSetup->calls.clear();
    editSetup->puts.clear();
    Click(c.key);
    // Exactly one put, so stepping one setting must not write another beside it.
    EXPECT_EQ(editSetup->puts.size(), 1u);
    const shared::ScriptValue* put = LastPut(*editSetup, c.setting);
    ASSERT_NE(put, nullptr);
    EXPECT_EQ(put->ToLong(), c.written);
    EXPECT_EQ(Caption(c.key), c.caption);
  }
}

TEST_F(InputGuidance, TheRestrictingSelectionModeStepsTheModeWithoutShowingIt) {
  Selection(2, false, 0, 2, false);
  PresetKeys(u"kept");
  ASSERT_EQ(core::RunCommand(179), shared::kCommandDone);
  EXPECT_EQ(Caption(u"Func1_1"), u"kept");
  editMode = 102;
  // Three clicks take SelectRestriction from FALSE to TRUE, back to FALSE and to TRUE again. An
  // odd count leaves it different from where it began, so the check cannot pass on clicks that did
  // nothing.
  Click(u"Func1_4");
  Click(u"Func1_4");
  Click(u"Func1_4");
  EXPECT_TRUE(editSetup->Get(u"SelectRestriction").ToBoolean());
  EXPECT_EQ(editSetup->Get(u"SelectMovePlane").ToLong(), 2);
  for (const coretest::FakeCall* call : editSetup->CallsOf(u"SelectMovePlane")) {
    // Reading the plane is allowed in this mode; writing it is not, since Func1_4 belongs to the
    // restriction here.
    EXPECT_NE(call->flags, kSprInvokePut);
  }
  Click(u"Func1_1");
  // The key steps the mode although its caption was not shown. With one-figure selecting off, 2
  // goes back to 1 and does not pass through 3.
  EXPECT_EQ(editSetup->Get(u"SelectMode").ToLong(), 1);
}

TEST_F(InputGuidance, ASelectionModeOfZeroShowsNoCaption) {
  Selection(0, false, 0, 1, false);
  PresetKeys(u"kept");
  ASSERT_EQ(core::RunCommand(177), shared::kCommandDone);
  // 0 lies below the first mode, so there is no caption to show and the element is emptied. The
  // keys after it are labelled as usual.
  EXPECT_EQ(Caption(u"Func1_1"), u"");
  EXPECT_EQ(Caption(u"Func1_2"), u"1図形不可");
}

// The application starts in the first selection mode before a document
// is open: the modes are named, and no key is labelled or stepped.
TEST_F(InputGuidance, WithoutTheSetupsTheModeIsOnlyNamed) {
  document->ObjectProperty(u"EditSetup", nullptr);
  document->ObjectProperty(u"InputSetup", nullptr);
  // Both setups are covered: 177 and 179 take their captions from EditSetup, the line, ellipse and
  // road commands from InputSetup.
  const std::pair<uint32_t, const char16_t*> cases[] = {
      {177, u"選択1"}, {179, u"選択3"}, {180, u"直線"}, {194, u"上下半楕円"}, {3536, u"直線道路"}};
  for (const auto& [command, name] : cases) {
    SCOPED_TRACE(command);
    PresetKeys(u"kept");
    core::SetFunctionKeyHandler(nullptr);
    EXPECT_EQ(core::RunCommand(command), shared::kCommandDone);
    EXPECT_EQ(Caption(u"InputMode"), name);
    for (const char16_t* key : kKeys) EXPECT_EQ(Caption(key), u"kept");
    EXPECT_EQ(core::CurrentFunctionKeyHandler(), nullptr);
  }
  // A handler stored while a document was open steps nothing without it.
  for (auto handler : {&core::OnSelectionFunctionKey, &core::OnLineFunctionKey}) {
    // The handler is stored by hand, because without the setups the commands above stored none.
    // The captions still read "kept" from the last pass of that loop.
    core::SetFunctionKeyHandler(handler);
    Click(u"Func1_1");
    EXPECT_EQ(Caption(u"Func1_1"), u"kept");
  }
}

// With a document the settings are read unguarded: a value the component
// refuses to give fails the command, which the command layer reports.
TEST_F(InputGuidance, ARefusedReadFailsTheCommand) {
  // One refusal is placed in each setup: 177 reads SelectPriority from EditSetup and 180 reads
  // LineMode from InputSetup, so both ways of reading are tried.
  editSetup->On(u"SelectPriority", [](const auto&, SprValue*) { SprRaiseError(5); });
  inputSetup->On(u"LineMode", [](const auto&, SprValue*) { SprRaiseError(5); });
  for (uint32_t command : {177u, 180u}) {
    SCOPED_TRACE(command);
    // The raised error does not come out of RunCommand; it ends there and turns into this result,
    // where the same commands otherwise answer kCommandDone.
    EXPECT_EQ(core::RunCommand(command), shared::kCommandCancelled);
  }
}

}  // namespace
