// The figure-input commands: the tool button each checks, the input
// setting put before the component's method, the mode's name in the status
// bar, and the point and template toolbars that open with their modes and
// close when the modes are left.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CommandLayer.h"
#include "EditModeStatus.h"
#include "EditModeTable.h"
#include "FrameTestSupport.h"
#include "InputCommands.h"

namespace {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::LongValue;
using frametest::AnswerLong;
using frametest::AnswerObject;

// Runs the figure-input and road commands against a fake document and checks what reaches the
// component, the toolbox and the status bar. The document's EC handler and the InputSetup handlers
// write into one log, so the order of its entries is the order of the calls. Toolbox elements
// record the puts they take and are made before the command runs, while the status bar's caption
// is read afterwards. Table tests empty the log before each case. The toolbar tests also drive
// OnChangeEditMode, passing the mode entered first and the mode left second.
class InputCommands : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    // The flags that tell which toolbars a command opened are held in core and outlast the fixture
    // object, so they are cleared here and again in TearDown. A flag left set could make a later
    // test close a toolbar that its own command had not opened.
    core::ClearShownToolbarFlags();
    MakeStatusBar({u"InputMode"});
    document = &OpenDocument();
    // Each EC call is logged with its method number, so sending 4003 adds "EC 4003", and 1 is
    // answered as the result.
    document->On(u"EC", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      log.push_back(u"EC " + Number(SprToInteger(args.at(0))));
      AnswerLong(result, 1);
    });
    inputSetup = &Object();
    // Only these three settings are logged. A put of some other InputSetup member would leave no
    // entry, so a new setting has to be added here before a test can see its place in the order.
    for (const char16_t* name : {u"SpecialFigureKind", u"CircleShape", u"EllipseShape"}) {
      const std::u16string property(name);
      inputSetup->On(name, [this, property](const std::vector<const SprValue*>& args, SprValue*) {
        // The value put is the last argument. A call without arguments, such as a plain read, adds
        // nothing to the log.
        if (!args.empty()) log.push_back(property + u" " + Number(SprToInteger(args.back())));
      });
    }
    document->ObjectProperty(u"InputSetup", inputSetup);
  }
  void TearDown() override {
    core::ClearShownToolbarFlags();
    FrameTest::TearDown();
  }

  static std::u16string Number(int32_t n) {
    // std::to_string gives only ASCII digits and a minus sign, so widening it character by
    // character is exact: 4003 becomes u"4003".
    const std::string text = std::to_string(n);
    return std::u16string(text.begin(), text.end());
  }
  // The toolbar of that name, shown or hidden as given; "ToolBars"' "Item"
  // answers it.
  FakeScriptObject& Toolbar(const std::u16string& name, bool visible) {
    ToolboxElement(0);  // makes the "ToolBars" global
    FakeScriptObject& bar = Object();
    bar.Property(u"Visible", BooleanValue(visible));
    toolbarsByName[name] = &bar;
    // The handler looks the name up in the map at the time of the call, so toolbars added later
    // are found too, and setting it anew for each toolbar does no harm. A name that is not in the
    // map leaves the result as it came.
    toolBars->On(u"Item", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      auto it = toolbarsByName.find(coretest::TextOf(*args.at(0)));
      if (it != toolbarsByName.end()) AnswerObject(result, it->second);
    });
    return bar;
  }
  // The puts of "Value" (any case) an element took, as longs.
  static std::vector<int32_t> ValuePuts(const FakeScriptObject& element) {
    std::vector<int32_t> puts;
    for (const coretest::FakeCall* call : element.CallsOf(u"Value")) {
      // Reads of "Value" are passed over. A Boolean TRUE comes out of ToLong as 1, so this list
      // cannot tell a check state from the item step's TRUE; a test that needs the difference has
      // to look at the tag.
      if (call->flags == kSprInvokePut) puts.push_back(call->args.back().ToLong());
    }
    return puts;
  }
  // The EC methods the document was sent, in order.
  std::vector<std::u16string> Sent() const {
    std::vector<std::u16string> sent;
    for (const std::u16string& entry : log) {
      // With a start position of 0, rfind can match only at the beginning, so this is a
      // starts-with test: "EC 4001" is kept and "SpecialFigureKind 1" is dropped.
      if (entry.rfind(u"EC ", 0) == 0) sent.push_back(entry);
    }
    return sent;
  }

  FakeScriptObject* document = nullptr;
  FakeScriptObject* inputSetup = nullptr;
  // The map only points at the fake objects and frees none of them.
  std::map<std::u16string, FakeScriptObject*> toolbarsByName;
  std::vector<std::u16string> log;
};

TEST_F(InputCommands, RectangleChecksItsGroupButtonSendsItsMethodAndNamesTheMode) {
  // Both elements are made before the command, because a put can only be recorded on an element
  // that exists by then.
  FakeScriptObject& group = ToolboxElement(2036);
  FakeScriptObject& own = ToolboxElement(185);
  EXPECT_EQ(core::RunCommand(185), shared::kCommandDone);
  EXPECT_EQ(ValuePuts(group), std::vector<int32_t>{1});
  // The item bound to 185 itself takes only the item step's TRUE, not a
  // check state.
  ASSERT_EQ(own.CallsOf(u"Value").size(), 1u);
  EXPECT_EQ(own.CallsOf(u"Value")[0]->args.back().tag, kSprBooleanTag);
  // The whole log is compared, so this also shows that none of the three logged settings was put
  // for 185.
  EXPECT_EQ(log, std::vector<std::u16string>{u"EC 4003"});
  EXPECT_EQ(Caption(u"InputMode"), u"長方形");
}

TEST_F(InputCommands, TheInputSettingIsPutBeforeTheMethod) {
  // The log field lists the entries in call order, so a setting put after its method fails the
  // comparison even though both calls were made.
  struct Case {
    uint32_t command;
    std::vector<std::u16string> log;
    const char16_t* guidance;
  };
  const Case cases[] = {
      {186, {u"SpecialFigureKind 1", u"EC 4011"}, u"丸め長方形"},
      {187, {u"SpecialFigureKind 2", u"EC 4011"}, u"面取長方形"},
      {190, {u"CircleShape 3", u"EC 4004"}, u"1/4円"},
      {196, {u"EllipseShape 5", u"EC 4005"}, u"楕円弧"},
      {3556, {u"SpecialFigureKind 56", u"EC 4011"}, u"橋"},
      // The command layer ends the current input mode before 177.
      {177, {u"EC 5005", u"EC 2091"}, u"選択1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    log.clear();
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(Caption(u"InputMode"), c.guidance);
  }
}

// Every row of the input-command table: the setting put (a 32-bit integer)
// before the method, the mode's name, whether its keys are labelled, and
// the edit mode by which the component reports it mapping back to the
// command and its method.
TEST_F(InputCommands, EveryInputRowPutsItsSettingSendsItsMethodAndNamesItsMode) {
  // The property is null for a mode without a setting, and the value is then not looked at. The
  // keys flag tells whether a function-key handler must be in place after the command, as for 185
  // but not for 181.
  struct Row {
    uint32_t command;
    int32_t method;
    const char16_t* property;
    int32_t value;
    const char16_t* name;
    int32_t editMode;
    bool keys;
  };
  // Many rows share method 4011 and differ in the value put before it: 186 puts 1 and 187 puts 2.
  // The method therefore cannot identify a row; its command and its edit mode do, and both have to
  // stay unique when a row is added.
  const Row rows[] = {
      {177, 2091, nullptr, 0, u"選択1", 100, true},
      {178, 2092, nullptr, 0, u"選択2", 101, true},
      {179, 2093, nullptr, 0, u"選択3", 102, true},
      {3111, 2014, nullptr, 0, u"図形削除", 350, true},
      {180, 4001, nullptr, 0, u"直線", 130, true},
      {3092, 4020, nullptr, 0, u"直線（縦横斜）", 132, true},
      {181, 4002, nullptr, 0, u"連続直線", 131, false},
      {182, 4006, nullptr, 0, u"軌跡", 150, true},
      {183, 4007, nullptr, 0, u"自由曲線", 151, false},
      {184, 4008, nullptr, 0, u"ﾍﾞｼﾞｴ曲線", 152, false},
      {185, 4003, nullptr, 0, u"長方形", 140, true},
      {3094, 4021, nullptr, 0, u"正方形", 143, true},
      {186, 4011, u"SpecialFigureKind", 1, u"丸め長方形", 141, true},
      {187, 4011, u"SpecialFigureKind", 2, u"面取長方形", 142, true},
      {3095, 4011, u"SpecialFigureKind", 30, u"丸め正方形", 144, true},
      {3096, 4011, u"SpecialFigureKind", 31, u"面取り正方形", 145, true},
      {188, 4004, u"CircleShape", 1, u"全円", 160, true},
      {189, 4004, u"CircleShape", 2, u"半円", 161, true},
      {190, 4004, u"CircleShape", 3, u"1/4円", 162, true},
      {191, 4004, u"CircleShape", 4, u"円弧", 163, true},
      {192, 4005, u"EllipseShape", 1, u"全楕円", 190, true},
      {193, 4005, u"EllipseShape", 2, u"左右半楕円", 191, true},
      {194, 4005, u"EllipseShape", 3, u"上下半楕円", 192, true},
      {195, 4005, u"EllipseShape", 4, u"1/4楕円", 193, true},
      {196, 4005, u"EllipseShape", 5, u"楕円弧", 194, true},
      {197, 4009, nullptr, 0, u"点", 270, false},
      {198, 4010, nullptr, 0, u"点集合", 271, false},
      {1731, 4012, nullptr, 0, u"正多角形", 223, true},
      {273, 4011, u"SpecialFigureKind", 3, u"平行四辺形", 220, true},
      {274, 4011, u"SpecialFigureKind", 4, u"台形", 222, true},
      {255, 4011, u"SpecialFigureKind", 5, u"ひし形", 221, true},
      {256, 4011, u"SpecialFigureKind", 6, u"十字形", 224, true},
      {257, 4011, u"SpecialFigureKind", 7, u"星形", 225, true},
      {258, 4011, u"SpecialFigureKind", 9, u"渦巻き", 226, true},
      {259, 4011, u"SpecialFigureKind", 10, u"円柱", 215, true},
      {1732, 4011, u"SpecialFigureKind", 11, u"円錐", 216, true},
      {260, 4011, u"SpecialFigureKind", 12, u"直方体1", 210, true},
      {1733, 4011, u"SpecialFigureKind", 13, u"直方体2", 211, true},
      {1734, 4011, u"SpecialFigureKind", 14, u"直方体3", 212, true},
      {1735, 4011, u"SpecialFigureKind", 15, u"正多角柱", 213, true},
      {1736, 4011, u"SpecialFigureKind", 16, u"正多角錘", 214, true},
      {261, 4011, u"SpecialFigureKind", 17, u"右矢印", 231, true},
      {262, 4011, u"SpecialFigureKind", 18, u"左矢印", 230, true},
      {263, 4011, u"SpecialFigureKind", 19, u"上矢印", 232, true},
      {264, 4011, u"SpecialFigureKind", 20, u"下矢印", 233, true},
      {265, 4011, u"SpecialFigureKind", 21, u"左右矢印", 234, true},
      {266, 4011, u"SpecialFigureKind", 22, u"上下矢印", 235, true},
      {3301, 4011, u"SpecialFigureKind", 23, u"長方形吹き出し", 207, true},
      {3302, 4011, u"SpecialFigureKind", 24, u"丸め長方形吹き出し", 208, true},
      {3303, 4011, u"SpecialFigureKind", 25, u"楕円吹き出し", 209, true},
      {270, 4011, u"SpecialFigureKind", 26, u"平行線", 240, true},
      {271, 4011, u"SpecialFigureKind", 27, u"鉄道線", 241, true},
      {3298, 4011, u"SpecialFigureKind", 32, u"開き小括弧", 203, true},
      {3297, 4011, u"SpecialFigureKind", 33, u"閉じ小括弧", 204, true},
      {3294, 4011, u"SpecialFigureKind", 36, u"開き中括弧", 199, true},
      {3293, 4011, u"SpecialFigureKind", 37, u"閉じ中括弧", 200, true},
      {3290, 4011, u"SpecialFigureKind", 40, u"開き大括弧", 195, true},
      {3289, 4011, u"SpecialFigureKind", 41, u"閉じ大括弧", 196, true},
      {3330, 4011, u"SpecialFigureKind", 44, u"小括弧", 246, true},
      {3332, 4011, u"SpecialFigureKind", 46, u"中括弧", 244, true},
      {3335, 4011, u"SpecialFigureKind", 48, u"大括弧", 242, true},
      {3556, 4011, u"SpecialFigureKind", 56, u"橋", 227, true},
  };
  // SetUp gives the document no EditSetup. The selection rows, 177 to 179 and 3111, label their
  // keys from its settings and expect a handler afterwards, so the object has to be there.
  document->ObjectProperty(u"EditSetup", &Object());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    log.clear();
    // Rows share the setting names, so without this the count of one put below would include the
    // puts of earlier rows.
    inputSetup->calls.clear();
    // The handler is held in core and stays there between commands. Clearing it ties the later
    // check to this row: 181 expects none, yet it comes right after 3092, which installs one.
    core::SetFunctionKeyHandler(nullptr);
    EXPECT_EQ(core::RunCommand(row.command), shared::kCommandDone);
    // The selection modes' leaving of the input mode before them aside.
    std::vector<std::u16string> steps;
    for (const std::u16string& entry : log) {
      if (entry != u"EC 5005") steps.push_back(entry);
    }
    std::vector<std::u16string> expected;
    if (row.property) {
      // The parentheses matter: row.property is a plain pointer, and adding u" " to it directly
      // would add two pointers, which does not compile. Row 186 gives "SpecialFigureKind 1".
      expected.push_back(row.property + (u" " + Number(row.value)));
      const auto puts = inputSetup->CallsOf(row.property);
      // An ASSERT, because puts[0] is read next and an empty list would have no such element.
      ASSERT_EQ(puts.size(), 1u);
      EXPECT_EQ(SprTypeOf(puts[0]->args.back().tag), SprTypeOf(kSprLongTag));
    }
    expected.push_back(u"EC " + Number(row.method));
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(Caption(u"InputMode"), row.name);
    EXPECT_EQ(core::CurrentFunctionKeyHandler() != nullptr, row.keys);
    // The edit mode has to lead back to one command even where the method cannot: modes 141 and
    // 142 both have method 4011 but belong to commands 186 and 187.
    EXPECT_EQ(core::CommandForEditMode(row.editMode), static_cast<int32_t>(row.command));
    EXPECT_EQ(core::MethodForEditMode(row.editMode), row.method);
  }
}

// Every road and railway command: the group button it checks (0: none),
// its method, its name, and its edit mode mapping back to it.
TEST_F(InputCommands, EveryRoadCommandChecksItsGroupSendsItsMethodAndNamesItsMode) {
  struct Road {
    uint32_t command;
    int32_t group;
    int32_t method;
    const char16_t* name;
    int32_t editMode;
  };
  const Road roads[] = {
      {3536, 3795, 4030, u"直線道路", 400},   {3628, 3795, 4031, u"連続道路", 401},
      {3537, 0, 4032, u"曲線道路", 402},      {3630, 3629, 4033, u"全円道路", 403},
      {3631, 3629, 4034, u"半円道路", 404},   {3632, 3629, 4035, u"1/4楕円道路", 405},
      {3633, 3629, 4036, u"円弧道路", 406},   {3648, 0, 4040, u"直線鉄道線", 410},
      {3539, 0, 4042, u"曲線鉄道線", 412},    {3635, 3637, 4043, u"全円鉄道線", 413},
      {3638, 3637, 4044, u"半円鉄道線", 414}, {3641, 3637, 4045, u"1/4楕円鉄道線", 415},
      {3642, 3637, 4046, u"円弧鉄道線", 416}, {3538, 0, 4050, u"直線私鉄線", 420},
      {3540, 0, 4052, u"曲線私鉄線", 422},    {3634, 3636, 4053, u"全円私鉄線", 423},
      {3639, 3636, 4054, u"半円私鉄線", 424}, {3640, 3636, 4055, u"1/4楕円私鉄線", 425},
      {3643, 3636, 4056, u"円弧私鉄線", 426},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.command);
    log.clear();
    core::SetFunctionKeyHandler(nullptr);
    // Rows share group buttons and each expects exactly one put, so the test relies on getting an
    // element free of earlier puts: 3536 and 3628 both check 3795 and both expect a single 1.
    FakeScriptObject* group = road.group ? &ToolboxElement(road.group) : nullptr;
    FakeScriptObject& own = ToolboxElement(static_cast<int32_t>(road.command));
    EXPECT_EQ(core::RunCommand(road.command), shared::kCommandDone);
    if (group) EXPECT_EQ(ValuePuts(*group), std::vector<int32_t>{1});
    // Unlike 185, whose own item takes a TRUE, a road command leaves the item bound to it alone.
    EXPECT_TRUE(own.CallsOf(u"Value").empty());
    EXPECT_EQ(log, std::vector<std::u16string>{u"EC " + Number(road.method)});
    EXPECT_EQ(Caption(u"InputMode"), road.name);
    // The continuous road alone labels no keys.
    EXPECT_EQ(core::CurrentFunctionKeyHandler() != nullptr, road.command != 3628);
    EXPECT_EQ(core::CommandForEditMode(road.editMode), static_cast<int32_t>(road.command));
    EXPECT_EQ(core::MethodForEditMode(road.editMode), road.method);
  }
}

TEST_F(InputCommands, EachCommandChecksTheButtonThatStandsForIt) {
  struct Case {
    uint32_t command;
    int32_t button;  // the button looked at
    std::vector<int32_t> buttonPuts;
    std::u16string sent;
  };
  // 181's group has no members: its own button is checked, then its item
  // takes the item step's TRUE. 3537 has no group button: 3795 stays as it
  // was.
  const Case cases[] = {{180, 3169, {1}, u"EC 4001"},  {181, 181, {1, 1}, u"EC 4002"},
                        {3536, 3795, {1}, u"EC 4030"}, {3537, 3795, {}, u"EC 4032"},
                        {3641, 3637, {1}, u"EC 4045"}, {3628, 3795, {1}, u"EC 4031"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    log.clear();
    FakeScriptObject& button = ToolboxElement(c.button);
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    // An empty list means that the button took no put at all, which is what 3537 must leave on
    // 3795. For 181 there are two entries because its button and its item are the same element.
    EXPECT_EQ(ValuePuts(button), c.buttonPuts);
    EXPECT_EQ(Sent(), std::vector<std::u16string>{c.sent});
  }
}

TEST_F(InputCommands, RoadsPutNothingOnTheirOwnItems) {
  // The group button 3629 is not made here, and the command still has to finish and name its mode.
  FakeScriptObject& own = ToolboxElement(3630);
  EXPECT_EQ(core::RunCommand(3630), shared::kCommandDone);
  EXPECT_TRUE(own.CallsOf(u"Value").empty());
  EXPECT_EQ(Caption(u"InputMode"), u"全円道路");
}

TEST_F(InputCommands, ThePointToolbarOpensWithThePointModesAndClosesAfterThem) {
  FakeScriptObject& bar = Toolbar(core::kPointToolbar, false);
  EXPECT_EQ(core::RunCommand(197), shared::kCommandDone);
  EXPECT_TRUE(bar.Get(u"Visible").ToBoolean());
  EXPECT_TRUE(core::PointToolbarShown());
  // 270 and 271 are the modes of commands 197 and 198, so moving between them keeps the toolbar
  // open. Going on to 130, the straight line, closes it and drops the flag.
  core::OnChangeEditMode(270, 100);
  core::OnChangeEditMode(271, 270);
  EXPECT_TRUE(bar.Get(u"Visible").ToBoolean());
  core::OnChangeEditMode(130, 271);
  EXPECT_FALSE(bar.Get(u"Visible").ToBoolean());
  EXPECT_FALSE(core::PointToolbarShown());
}

TEST_F(InputCommands, APointToolbarOpenBeforeStaysOpen) {
  FakeScriptObject& bar = Toolbar(core::kPointToolbar, true);
  EXPECT_EQ(core::RunCommand(197), shared::kCommandDone);
  // The flag stays clear because the command did not open this toolbar, and so leaving the mode
  // has no ground to close it.
  EXPECT_FALSE(core::PointToolbarShown());
  core::OnChangeEditMode(270, 100);
  core::OnChangeEditMode(130, 270);
  EXPECT_TRUE(bar.Get(u"Visible").ToBoolean());
  // Counting the puts is stricter than reading the value: "Visible" must not even be written again
  // with the value it already had.
  EXPECT_EQ(bar.puts.size(), 0u);
}

TEST_F(InputCommands, TemplateFiguresStartTheLastModeAndLeavingThemUnchecksAndCloses) {
  FakeScriptObject& bar = Toolbar(core::kTemplateToolbar, false);
  FakeScriptObject& cuboid = ToolboxElement(260);
  // No template mode remembered: 210, whose command is 260.
  EXPECT_EQ(core::RunCommand(2568), shared::kCommandDone);
  EXPECT_TRUE(core::TemplateToolbarShown());
  EXPECT_TRUE(bar.Get(u"Visible").ToBoolean());
  EXPECT_EQ(log, (std::vector<std::u16string>{u"SpecialFigureKind 12", u"EC 4011"}));
  EXPECT_EQ(Caption(u"InputMode"), u"直方体1");
  core::OnChangeEditMode(210, 100);
  // The calls made while the mode started are dropped, so the check below sees only what the
  // change of mode does.
  cuboid.calls.clear();
  core::OnChangeEditMode(211, 210);
  // Going from one template mode to another puts nothing on the button of the mode left. It is
  // unchecked further down, when 130 ends the template modes altogether: 210 belongs to button
  // 260, which then takes a 0.
  EXPECT_EQ(ValuePuts(cuboid), std::vector<int32_t>{});
  EXPECT_TRUE(bar.Get(u"Visible").ToBoolean());
  core::OnChangeEditMode(210, 211);
  cuboid.calls.clear();
  core::OnChangeEditMode(130, 210);
  EXPECT_EQ(ValuePuts(cuboid), std::vector<int32_t>{0});
  EXPECT_FALSE(bar.Get(u"Visible").ToBoolean());
  EXPECT_FALSE(core::TemplateToolbarShown());
}

TEST_F(InputCommands, LeavingATemplateModeLeavesAToolbarTheUserOpened) {
  FakeScriptObject& bar = Toolbar(core::kTemplateToolbar, true);
  FakeScriptObject& cuboid = ToolboxElement(260);
  EXPECT_EQ(core::RunCommand(2568), shared::kCommandDone);
  EXPECT_FALSE(core::TemplateToolbarShown());
  core::OnChangeEditMode(210, 100);
  cuboid.calls.clear();
  core::OnChangeEditMode(130, 210);
  // The button is unchecked whoever opened the toolbar; only the closing depends on the flag.
  EXPECT_EQ(ValuePuts(cuboid), std::vector<int32_t>{0});
  EXPECT_TRUE(bar.Get(u"Visible").ToBoolean());
}

TEST_F(InputCommands, GroupButtonsAndTheUnboundBracketsDoNothing) {
  for (uint32_t command :
       {2036u, 2038u, 2039u, 2040u, 2041u, 2349u, 3169u, 3251u, 3554u, 3629u, 3636u,
        3637u, 3291u, 3292u, 3295u, 3296u, 3299u, 3300u, 3331u, 3333u, 3334u}) {
    SCOPED_TRACE(command);
    log.clear();
    // These commands are accepted without effect and answer as done, not as cancelled. 2036 is the
    // button that 185 checks, so running it as a command must not start a mode.
    EXPECT_EQ(core::RunCommand(command), shared::kCommandDone);
    EXPECT_TRUE(log.empty());
  }
}

}  // namespace

namespace {

// The handlers do not ask for a document: without one the method and the
// setting are skipped, while the button and the mode's name still show.
class InputCommandsWithoutDocument : public frametest::FrameTest {};

TEST_F(InputCommandsWithoutDocument, TheButtonAndTheNameStillShow) {
  MakeStatusBar({u"InputMode"});
  FakeScriptObject& group = ToolboxElement(2036);
  // The handlers are called directly instead of through RunCommand, so the result is theirs alone.
  // With a document, 186 would put SpecialFigureKind 1 and send 4011; here only the toolbox and
  // the status bar are left to check.
  EXPECT_EQ(core::InputCommand(186), shared::kCommandDone);
  ASSERT_EQ(group.CallsOf(u"Value").size(), 1u);
  EXPECT_EQ(group.Get(u"Value").ToLong(), 1);
  EXPECT_EQ(Caption(u"InputMode"), u"丸め長方形");
  FakeScriptObject& road = ToolboxElement(3629);
  EXPECT_EQ(core::RoadCommand(3631), shared::kCommandDone);
  EXPECT_EQ(road.Get(u"Value").ToLong(), 1);
  EXPECT_EQ(Caption(u"InputMode"), u"半円道路");
}

}  // namespace
