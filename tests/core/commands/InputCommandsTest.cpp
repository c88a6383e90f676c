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
#include "FrameTestSupport.h"
#include "InputCommands.h"

namespace {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::LongValue;
using frametest::AnswerLong;
using frametest::AnswerObject;

class InputCommands : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    core::ClearShownToolbarFlags();
    MakeStatusBar({u"InputMode"});
    document = &OpenDocument();
    document->On(u"EC", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      log.push_back(u"EC " + Number(SprToInteger(args.at(0))));
      AnswerLong(result, 1);
    });
    inputSetup = &Object();
    for (const char16_t* name : {u"SpecialFigureKind", u"CircleShape", u"EllipseShape"}) {
      const std::u16string property(name);
      inputSetup->On(name, [this, property](const std::vector<const SprValue*>& args, SprValue*) {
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
      if (call->flags == kSprInvokePut) puts.push_back(call->args.back().ToLong());
    }
    return puts;
  }
  // The EC methods the document was sent, in order.
  std::vector<std::u16string> Sent() const {
    std::vector<std::u16string> sent;
    for (const std::u16string& entry : log) {
      if (entry.rfind(u"EC ", 0) == 0) sent.push_back(entry);
    }
    return sent;
  }

  FakeScriptObject* document = nullptr;
  FakeScriptObject* inputSetup = nullptr;
  std::map<std::u16string, FakeScriptObject*> toolbarsByName;
  std::vector<std::u16string> log;
};

TEST_F(InputCommands, RectangleChecksItsGroupButtonSendsItsMethodAndNamesTheMode) {
  FakeScriptObject& group = ToolboxElement(2036);
  FakeScriptObject& own = ToolboxElement(185);
  EXPECT_EQ(core::RunCommand(185), shared::kCommandDone);
  EXPECT_EQ(ValuePuts(group), std::vector<int32_t>{1});
  // The item bound to 185 itself takes only the item step's TRUE, not a
  // check state.
  ASSERT_EQ(own.CallsOf(u"Value").size(), 1u);
  EXPECT_EQ(own.CallsOf(u"Value")[0]->args.back().tag, kSprBooleanTag);
  EXPECT_EQ(log, std::vector<std::u16string>{u"EC 4003"});
  EXPECT_EQ(Caption(u"InputMode"), u"長方形");
}

TEST_F(InputCommands, TheInputSettingIsPutBeforeTheMethod) {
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
    EXPECT_EQ(ValuePuts(button), c.buttonPuts);
    EXPECT_EQ(Sent(), std::vector<std::u16string>{c.sent});
  }
}

TEST_F(InputCommands, RoadsPutNothingOnTheirOwnItems) {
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
  EXPECT_FALSE(core::PointToolbarShown());
  core::OnChangeEditMode(270, 100);
  core::OnChangeEditMode(130, 270);
  EXPECT_TRUE(bar.Get(u"Visible").ToBoolean());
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
  cuboid.calls.clear();
  core::OnChangeEditMode(211, 210);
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
  EXPECT_EQ(ValuePuts(cuboid), std::vector<int32_t>{0});
  EXPECT_TRUE(bar.Get(u"Visible").ToBoolean());
}

TEST_F(InputCommands, GroupButtonsAndTheUnboundBracketsDoNothing) {
  for (uint32_t command : {2036u, 2040u, 3169u, 3554u, 3629u, 3291u}) {
    SCOPED_TRACE(command);
    log.clear();
    EXPECT_EQ(core::RunCommand(command), shared::kCommandDone);
    EXPECT_TRUE(log.empty());
  }
}

}  // namespace
