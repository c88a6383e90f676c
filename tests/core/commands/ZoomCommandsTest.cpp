// The zoom commands: the zoom code each puts on the current pane, a fixed
// step that is current already left alone while a fit is put again, the
// typed percentage of dialog 111 (answered for the user) with the pane's
// zoom rounded into it, the return to the previous zoom, and the reports
// when no document is open.
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <vector>

#include "CommandLayer.h"
#include "FrameTestSupport.h"
#include "ZoomCommands.h"
#include "ZoomDialog.h"
#include "zidu/Dialog.h"

namespace {

using coretest::FakeScriptObject;
using coretest::LongValue;
using frametest::AnswerObject;

class ZoomCommands : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    OpenDocument();
    window = &Global(u"Window");
    panes = &Object();
    pane = &Object();
    window->On(u"Panes", [this](const auto&, SprValue* result) { AnswerObject(result, panes); });
    panes->On(u"Current", [this](const auto&, SprValue* result) { AnswerObject(result, pane); });
    Shows(105, 100.0);
    pane->On(u"PreZoom", [](const auto&, SprValue*) {});
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      auto& zoom = dynamic_cast<core::CZoomDialog&>(dialog);
      shownIds.push_back(zoom.TemplateId());
      offered = zoom.m_zoom;
      if (!typed) return IDCANCEL;
      zoom.m_zoom = *typed;
      return IDOK;
    });
  }
  void TearDown() override {
    BwSetDialogResponder(nullptr);
    core::CommandLayerCleanup();
    FrameTest::TearDown();
  }

  // The pane shows the zoom code and percentage; the record of its members
  // is cleared.
  void Shows(int32_t code, double zoom) {
    pane->Property(u"ZoomSpecial", LongValue(code));
    pane->Property(u"Zoom", bindingtest::DoubleValue(zoom));
    pane->puts.clear();
    pane->calls.clear();
  }
  int32_t Code() { return pane->Get(u"ZoomSpecial").ToLong(); }
  double Zoom() { return pane->Get(u"Zoom").ToReal(); }
  // The members put and called on the pane, in order (reads left out).
  std::vector<std::u16string> Changes() {
    std::vector<std::u16string> changes;
    for (const coretest::FakeCall& call : pane->calls) {
      if (call.flags == kSprInvokePut || call.member == u"PREZOOM") changes.push_back(call.member);
    }
    return changes;
  }

  FakeScriptObject* window = nullptr;
  FakeScriptObject* panes = nullptr;
  FakeScriptObject* pane = nullptr;
  std::optional<int32_t> typed;
  int32_t offered = 0;
  std::vector<UINT> shownIds;
};

struct ZoomCase {
  uint32_t command;
  int32_t code;
};

// The code each command puts: the fixed steps 25 % to 800 % and the fits.
constexpr ZoomCase kSteps[] = {{48, 101}, {49, 103}, {50, 104}, {51, 105}, {3348, 106},
                               {52, 107}, {53, 108}, {54, 109}, {55, 110}, {57, 112}};
constexpr ZoomCase kFits[] = {{60, 2},   {59, 3},   {61, 4},   {63, 5},
                              {1774, 6}, {1775, 7}, {1776, 8}, {1777, 9}};

TEST_F(ZoomCommands, EachCommandPutsItsZoomCodeAndLeavesTheZoomToTheComponent) {
  for (const auto& table : {std::span<const ZoomCase>(kSteps), std::span<const ZoomCase>(kFits)}) {
    for (const ZoomCase& c : table) {
      SCOPED_TRACE(c.command);
      Shows(1, 37.0);
      EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
      EXPECT_EQ(Changes(), std::vector<std::u16string>{u"ZOOMSPECIAL"});
      EXPECT_EQ(Code(), c.code);
      EXPECT_EQ(Zoom(), 37.0);
    }
  }
  EXPECT_TRUE(shownIds.empty());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ZoomCommands, ACurrentStepIsNotPutAgainButACurrentFitIs) {
  for (const ZoomCase& c : kSteps) {
    SCOPED_TRACE(c.command);
    Shows(c.code, 50.0);
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    EXPECT_TRUE(Changes().empty());
  }
  for (const ZoomCase& c : kFits) {
    SCOPED_TRACE(c.command);
    Shows(c.code, 50.0);
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    EXPECT_EQ(Changes(), std::vector<std::u16string>{u"ZOOMSPECIAL"});
    EXPECT_EQ(Code(), c.code);
  }
}

TEST_F(ZoomCommands, TheTypedZoomOffersTheRoundedZoomAndPutsTheTypedOne) {
  struct Case {
    double shown;
    int32_t offered;
  };
  for (const Case& c : {Case{99.5, 100}, Case{99.49, 99}, Case{250.0, 250}, Case{5.5, 6}}) {
    SCOPED_TRACE(c.shown);
    Shows(108, c.shown);
    typed = 333;
    EXPECT_EQ(core::RunCommand(58), shared::kCommandDone);
    EXPECT_EQ(shownIds.back(), core::kZoomDialogId);
    EXPECT_EQ(offered, c.offered);
    // The code first, then the percentage it stands for.
    EXPECT_EQ(Changes(), (std::vector<std::u16string>{u"ZOOMSPECIAL", u"ZOOM"}));
    EXPECT_EQ(Code(), 1);
    EXPECT_EQ(Zoom(), 333.0);
  }
  // A typed zoom is put again while a typed zoom shows.
  Shows(1, 333.0);
  typed = 120;
  EXPECT_EQ(core::RunCommand(58), shared::kCommandDone);
  EXPECT_EQ(Changes(), (std::vector<std::u16string>{u"ZOOMSPECIAL", u"ZOOM"}));
  EXPECT_EQ(Zoom(), 120.0);
}

TEST_F(ZoomCommands, CancellingTheTypedZoomChangesNothingAndAnswersTheCancel) {
  Shows(105, 99.5);
  typed.reset();
  EXPECT_EQ(core::RunCommand(58), shared::kCommandCancelled);
  EXPECT_EQ(offered, 100);
  EXPECT_TRUE(Changes().empty());
  EXPECT_EQ(Code(), 105);
  EXPECT_EQ(Zoom(), 99.5);
}

TEST_F(ZoomCommands, ThePreviousZoomIsAskedOfThePaneAfterATypedZoom) {
  typed = 400;
  EXPECT_EQ(core::RunCommand(58), shared::kCommandDone);
  EXPECT_EQ(core::RunCommand(45), shared::kCommandDone);
  EXPECT_EQ(Changes(), (std::vector<std::u16string>{u"ZOOMSPECIAL", u"ZOOM", u"PREZOOM"}));
  EXPECT_TRUE(pane->CallsOf(u"PreZoom").at(0)->args.empty());
}

TEST_F(ZoomCommands, SettingTheZoomCodeDirectlyFollowsTheSameRule) {
  Shows(105, 100.0);
  core::SetPaneZoomSpecial(105, 0);
  EXPECT_TRUE(Changes().empty());
  core::SetPaneZoomSpecial(1, 75.0);
  EXPECT_EQ(Changes(), (std::vector<std::u16string>{u"ZOOMSPECIAL", u"ZOOM"}));
  EXPECT_EQ(Zoom(), 75.0);
  // Only code 1 carries a percentage.
  Shows(105, 100.0);
  core::SetPaneZoomSpecial(110, 75.0);
  EXPECT_EQ(Changes(), std::vector<std::u16string>{u"ZOOMSPECIAL"});
  EXPECT_EQ(Zoom(), 100.0);
}

// No document is open: the pane is missing.
class ZoomCommandsWithoutDocument : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    BwSetDialogResponder([this](CDialog&) -> INT_PTR {
      ++dialogs;
      return IDOK;
    });
  }
  void TearDown() override {
    BwSetDialogResponder(nullptr);
    core::CommandLayerCleanup();
    FrameTest::TearDown();
  }
  int dialogs = 0;
};

TEST_F(ZoomCommandsWithoutDocument, EachCommandIsReportedOnceAndCancelled) {
  std::vector<uint32_t> commands = {45, 58};
  for (const ZoomCase& c : kSteps) commands.push_back(c.command);
  for (const ZoomCase& c : kFits) commands.push_back(c.command);
  for (uint32_t command : commands) {
    SCOPED_TRACE(command);
    boxes.clear();
    EXPECT_EQ(core::RunCommand(command), shared::kCommandCancelled);
    EXPECT_EQ(boxes.size(), 1u);
  }
  EXPECT_EQ(dialogs, 0);
}

}  // namespace
