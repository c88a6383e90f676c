// The registered view commands: recalls by place among the last 32 views
// of the list, with each view's switches passed to the pane in the order
// the pane takes them; a view the list does not hold reported once with
// the pane left alone; registering with the page the pane shows, as an
// integer; the view switch and viewpoint dialogs (answered for the user)
// and the key scroll steps.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "CommandLayer.h"
#include "FrameTestSupport.h"
#include "RegisteredViewCommands.h"
#include "ViewRegisterDialog.h"
#include "ViewSwitchDialog.h"
#include "ViewpointDialog.h"
#include "bwpre/Errors.h"
#include "zidu/Dialog.h"

namespace {

using bindingtest::DoubleValue;
using coretest::FakeScriptObject;
using coretest::LongValue;
using coretest::TextOf;
using coretest::TextValue;
using frametest::AnswerObject;
using shared::ScriptType;

// The run time's error for an index a collection does not hold.
constexpr int32_t kSubscriptOutOfRange = 9;

// Truth values of a call's arguments from `from` on, as 0 or 1.
std::vector<int32_t> SwitchesOf(const coretest::FakeCall& call, size_t from, size_t count) {
  std::vector<int32_t> switches;
  for (size_t i = from; i < from + count && i < call.args.size(); ++i) {
    switches.push_back(call.args[i].ToBoolean() ? 1 : 0);
  }
  return switches;
}

// Forgets the calls an object logged, letting go of their arguments.
void ForgetCalls(FakeScriptObject& object) {
  for (coretest::FakeCall& call : object.calls) {
    for (shared::ScriptValue& arg : call.args) arg.Clear();
  }
  object.calls.clear();
}

// The name of view i of the tests' lists.
std::u16string ViewName(int32_t i) {
  std::u16string name = u"View";
  for (char c : std::to_string(i)) name.push_back(static_cast<char16_t>(c));
  return name;
}

// How the list answers an index it does not hold.
enum class Absent { Raises, Nothing };

class RegisteredViews : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    document = &OpenDocument();
    views = &Object();
    document->On(u"ViewObjs",
                 [this](const auto&, SprValue* result) { AnswerObject(result, views); });
    views->On(u"Item", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      const int32_t i = SprToInteger(args.at(0));
      if (i >= 1 && static_cast<size_t>(i) <= list.size()) {
        AnswerObject(result, list[static_cast<size_t>(i - 1)]);
      } else if (absent == Absent::Raises) {
        SprRaiseError(kSubscriptOutOfRange);
      }
    });
    views->On(u"Add", [](const auto&, SprValue* result) {
      static_cast<shared::ScriptValue*>(result)->SetBoolean(true);
    });
    window = &Global(u"Window");
    panes = &Object();
    pane = &Object();
    window->On(u"Panes", [this](const auto&, SprValue* result) { AnswerObject(result, panes); });
    panes->On(u"Current", [this](const auto&, SprValue* result) { AnswerObject(result, pane); });
    for (const char16_t* method : {u"ViewJump", u"MoveScreen", u"KeyScroll"}) {
      pane->On(method, [](const auto&, SprValue*) {});
    }
    pane->Property(u"ViewPage", LongValue(1));
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      shownIds.push_back(static_cast<CBxDialog&>(dialog).TemplateId());
      return reply ? reply(dialog) : IDCANCEL;
    });
  }
  void TearDown() override {
    BwSetDialogResponder(nullptr);
    core::CommandLayerCleanup();
    FrameTest::TearDown();
  }

  // A list of count views: view i is named "View<i>" and its switches are
  // the bits of i: region bit 0, planes bit 1, background pages bit 2,
  // input region bit 3.
  void Register(int32_t count) {
    list.clear();
    for (int32_t i = 1; i <= count; ++i) {
      FakeScriptObject& view = Object();
      view.Property(u"Name", TextValue(ViewName(i).c_str()));
      view.Property(u"RecallRegion", coretest::BooleanValue((i & 1) != 0));
      view.Property(u"RecallPlane", coretest::BooleanValue((i & 2) != 0));
      view.Property(u"RecallBackPage", coretest::BooleanValue((i & 4) != 0));
      view.Property(u"IsInputRegion", coretest::BooleanValue((i & 8) != 0));
      list.push_back(&view);
    }
    views->Property(u"Count", LongValue(count));
  }
  // What the pane's ViewJump was sent: the name, then the four switches as
  // 0 or 1.
  struct Jump {
    std::u16string name;
    std::vector<int32_t> switches;
    bool operator==(const Jump&) const = default;
  };
  std::vector<Jump> Jumps() const {
    std::vector<Jump> jumps;
    for (const coretest::FakeCall* call : pane->CallsOf(u"ViewJump")) {
      jumps.push_back({TextOf(call->args.at(0)), SwitchesOf(*call, 1, 4)});
    }
    return jumps;
  }
  // What view i of Register's list gives ViewJump: its name, region,
  // planes, background pages and input region, in this order.
  static Jump JumpTo(int32_t i) {
    return {ViewName(i), {i & 1, (i >> 1) & 1, (i >> 2) & 1, (i >> 3) & 1}};
  }
  template <typename Dialog, typename Fill>
  void Reply(Fill fill) {
    reply = [fill](CDialog& dialog) -> INT_PTR {
      fill(dynamic_cast<Dialog&>(dialog));
      return IDOK;
    };
  }

  FakeScriptObject* document = nullptr;
  FakeScriptObject* views = nullptr;
  FakeScriptObject* window = nullptr;
  FakeScriptObject* panes = nullptr;
  FakeScriptObject* pane = nullptr;
  std::vector<FakeScriptObject*> list;
  Absent absent = Absent::Raises;
  std::function<INT_PTR(CDialog&)> reply;
  std::vector<UINT> shownIds;
};

TEST_F(RegisteredViews, RecallCommandsReachTheLastThirtyTwoViews) {
  struct Case {
    int32_t registered;
    uint32_t command;
    int32_t view;
  };
  const Case cases[] = {
      // More than 32 views: view n + count - 32.
      {40, 1910, 9},
      {40, 2111, 40},
      {40, 2089, 19},
      {40, 2091, 20},
      {33, 1910, 2},
      // Up to 32 views: view n itself.
      {32, 2111, 32},
      {32, 1910, 1},
      {5, 1914, 5},
      {12, 1919, 10},
      {12, 2091, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.registered << " views, command " << c.command);
    Register(c.registered);
    ForgetCalls(*pane);
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    EXPECT_EQ(Jumps(), std::vector<Jump>{JumpTo(c.view)});
    EXPECT_TRUE(boxes.empty());
  }
}

TEST_F(RegisteredViews, AViewTheListDoesNotHoldIsReportedOnceAndNothingMoves) {
  struct Case {
    int32_t registered;
    uint32_t command;
    Absent absent;
  };
  const Case cases[] = {
      {5, 1919, Absent::Raises},
      {0, 1910, Absent::Raises},
      {5, 2111, Absent::Raises},
      // A list that answers Nothing for it: the view's members cannot be
      // read either.
      {5, 1919, Absent::Nothing},
      {0, 1910, Absent::Nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.registered << " views, command " << c.command);
    Register(c.registered);
    absent = c.absent;
    ForgetCalls(*pane);
    boxes.clear();
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandCancelled);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(pane->calls.empty());
  }
}

TEST_F(RegisteredViews, RegisteringAddsTheChosenSwitchesAndTheShownPageAsAnInteger) {
  struct Case {
    std::function<shared::ScriptValue()> shownPage;
    int32_t page;
  };
  const Case cases[] = {
      {[] { return LongValue(7); }, 7},
      {[] { return LongValue(-3); }, -3},
      {[] { return DoubleValue(4.0); }, 4},
      {[] { return TextValue(u"12"); }, 12},
  };
  Reply<core::CViewRegisterDialog>([](core::CViewRegisterDialog& d) {
    d.m_name.SetText(u"北側");
    d.m_recallRegion = 1;
    d.m_recallPlane = 0;
    d.m_recallBackPage = 1;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    pane->Property(u"ViewPage", c.shownPage());
    ForgetCalls(*views);
    EXPECT_EQ(core::RunCommand(64), shared::kCommandDone);
    const auto adds = views->CallsOf(u"Add");
    ASSERT_EQ(adds.size(), 1u);
    const std::vector<shared::ScriptValue>& args = adds[0]->args;
    ASSERT_EQ(args.size(), 10u);
    EXPECT_EQ(TextOf(args[0]), u"北側");
    EXPECT_EQ(SwitchesOf(*adds[0], 1, 4), (std::vector<int32_t>{1, 0, 1, 0}));
    EXPECT_EQ(args[5].Type(), ScriptType::Long);
    EXPECT_EQ(args[5].ToLong(), c.page);
    for (size_t i = 6; i < 10; ++i) {
      EXPECT_EQ(args[i].Type(), ScriptType::Double);
      EXPECT_EQ(args[i].ToReal(), 0.0);
    }
  }
  EXPECT_EQ(shownIds, std::vector<UINT>(std::size(cases), core::kViewRegisterDialogId));
  // A cancelled dialog registers nothing.
  ForgetCalls(*views);
  reply = nullptr;
  EXPECT_EQ(core::RunCommand(64), shared::kCommandCancelled);
  EXPECT_TRUE(views->CallsOf(u"Add").empty());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(RegisteredViews, TheSwitchDialogRecallsTheChosenViewOnlyAfterOK) {
  Register(6);
  Reply<core::CViewSwitchDialog>([](core::CViewSwitchDialog& d) { d.m_chosenView = 6; });
  EXPECT_EQ(core::RunCommand(1909), shared::kCommandDone);
  EXPECT_EQ(Jumps(), std::vector<Jump>{JumpTo(6)});
  // OK without a choice recalls nothing.
  ForgetCalls(*pane);
  Reply<core::CViewSwitchDialog>([](core::CViewSwitchDialog&) {});
  EXPECT_EQ(core::RunCommand(1909), shared::kCommandDone);
  EXPECT_TRUE(Jumps().empty());
  // Cancel after choosing recalls nothing either.
  reply = [](CDialog& dialog) -> INT_PTR {
    dynamic_cast<core::CViewSwitchDialog&>(dialog).m_chosenView = 2;
    return IDCANCEL;
  };
  EXPECT_EQ(core::RunCommand(1909), shared::kCommandCancelled);
  EXPECT_TRUE(Jumps().empty());
  EXPECT_EQ(shownIds, std::vector<UINT>(3, core::kViewSwitchDialogId));
}

TEST_F(RegisteredViews, TheViewpointMovesOnTheShownPageAfterOK) {
  Reply<core::CViewpointDialog>([](core::CViewpointDialog& d) {
    d.m_position = 7;
    d.m_includeOutsidePaper = 1;
  });
  EXPECT_EQ(core::RunCommand(65), shared::kCommandDone);
  Reply<core::CViewpointDialog>([](core::CViewpointDialog& d) { d.m_position = 3; });
  EXPECT_EQ(core::RunCommand(65), shared::kCommandDone);
  std::vector<std::vector<int32_t>> moves;
  for (const coretest::FakeCall* call : pane->CallsOf(u"MoveScreen")) {
    moves.push_back({call->args.at(0).ToLong(), call->args.at(1).ToLong(),
                     call->args.at(2).ToBoolean() ? 1 : 0});
  }
  EXPECT_EQ(moves, (std::vector<std::vector<int32_t>>{{0, 7, 1}, {0, 3, 0}}));
  reply = nullptr;
  EXPECT_EQ(core::RunCommand(65), shared::kCommandCancelled);
  EXPECT_EQ(pane->CallsOf(u"MoveScreen").size(), 2u);
  EXPECT_EQ(shownIds, std::vector<UINT>(3, core::kViewpointDialogId));
}

TEST_F(RegisteredViews, TheArrowKeyCommandsScrollThePaneOneStep) {
  for (uint32_t command : {2139u, 2140u, 2141u, 2142u}) {
    EXPECT_EQ(core::RunCommand(command), shared::kCommandDone);
  }
  std::vector<int32_t> steps;
  for (const coretest::FakeCall* call : pane->CallsOf(u"KeyScroll")) {
    steps.push_back(call->args.at(0).ToLong());
  }
  EXPECT_EQ(steps, (std::vector<int32_t>{1, 2, 3, 4}));
}

// Without a document window there is no pane: the pane's call cannot be
// made, which is reported once.
class RegisteredViewsWithoutWindow : public frametest::FrameTest {
 protected:
  void TearDown() override {
    core::CommandLayerCleanup();
    FrameTest::TearDown();
  }
};

TEST_F(RegisteredViewsWithoutWindow, PaneCommandsReportThatThereIsNoPane) {
  for (uint32_t command : {2139u, 1910u}) {
    SCOPED_TRACE(command);
    boxes.clear();
    EXPECT_EQ(core::RunCommand(command), shared::kCommandCancelled);
    EXPECT_EQ(boxes.size(), 1u);
  }
}

}  // namespace
