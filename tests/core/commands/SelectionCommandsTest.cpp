// The selection commands: select all and clear on the document's
// selection, the figure-selection dialog that writes the settings back
// after OK and restarts the running mode, map making (which first leaves
// replace editing), and the road, railway and private railway effect
// dialogs. The user answers the dialogs through the class library's
// dialog responder.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CommandLayer.h"
#include "FrameTestSupport.h"
#include "InputCommands.h"
#include "ProcessStateGuard.h"
#include "ReplaceEditing.h"
#include "RoadEffectDialog.h"
#include "SelectionDialog.h"
#include "zidu/Dialog.h"

namespace {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::LongValue;
using frametest::AnswerLong;
using frametest::AnswerObject;

class SelectionCommands : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    guard.Reset([] { core::RecordModeBeforeReplaceEditing(0); })
        .Reset([] { core::ClearShownToolbarFlags(); })
        .AtEnd([] { BwSetDialogResponder(nullptr); });
    MakeStatusBar({u"InputMode"});
    document = &OpenDocument();
    document->On(u"EC", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      log.push_back(u"EC " + Number(SprToInteger(args.at(0))));
      AnswerLong(result, 1);
    });
    document->On(u"GetEditMode",
                 [this](const auto&, SprValue* result) { AnswerLong(result, editMode); });
    range = &Object();
    document->ObjectProperty(u"Range", range);
    editSetup = &Object();
    document->ObjectProperty(u"EditSetup", editSetup);
    document->ObjectProperty(u"InputSetup", &Object());
  }
  void TearDown() override {
    guard.Release();
    FrameTest::TearDown();
  }

  static std::u16string Number(int32_t n) {
    const std::string text = std::to_string(n);
    return std::u16string(text.begin(), text.end());
  }

  // The document's selection settings.
  void Settings(int32_t mode, bool oneObject, int32_t priority, int32_t aperture, int32_t plane,
                bool restriction, int32_t figures) {
    editSetup->Property(u"SelectMode", LongValue(mode));
    editSetup->Property(u"SelectOneObject", BooleanValue(oneObject));
    editSetup->Property(u"SelectPriority", LongValue(priority));
    editSetup->Property(u"SelectAperture", LongValue(aperture));
    editSetup->Property(u"SelectMovePlane", LongValue(plane));
    editSetup->Property(u"SelectRestriction", BooleanValue(restriction));
    editSetup->Property(u"SelectRestrictionFigure", LongValue(figures));
  }

  // The user sees the selection dialog, may change it, and ends it with
  // the button given.
  void AnswerSelection(INT_PTR button, std::function<void(core::CSelectionDialog&)> edit = {}) {
    BwSetDialogResponder([this, button, edit](CDialog& dialog) -> INT_PTR {
      auto* selection = dynamic_cast<core::CSelectionDialog*>(&dialog);
      if (!selection) return IDCANCEL;
      shown.push_back({selection->m_start, selection->m_selectMode, selection->m_selectOneObject,
                       selection->m_selectPriority, selection->m_selectAperture,
                       selection->m_selectMovePlane, selection->m_selectRestriction,
                       selection->m_selectRestrictionFigure});
      shownId = dialog.GetTemplateId();
      if (edit) edit(*selection);
      return button;
    });
  }

  // The puts on the edit setup, each with the value put.
  std::vector<std::pair<std::u16string, int32_t>> EditPuts() const {
    std::vector<std::pair<std::u16string, int32_t>> puts;
    for (const coretest::FakeCall& call : editSetup->calls) {
      if (call.flags == kSprInvokePut) puts.push_back({call.member, call.args.back().ToLong()});
    }
    return puts;
  }

  testsupport::ProcessStateGuard guard;
  FakeScriptObject* document = nullptr;
  FakeScriptObject* range = nullptr;
  FakeScriptObject* editSetup = nullptr;
  std::vector<std::u16string> log;
  // The fields each selection dialog was shown with, in the dialog's order.
  std::vector<std::vector<int32_t>> shown;
  UINT shownId = 0;
  int32_t editMode = 0;
};

TEST_F(SelectionCommands, SelectAllAndClearCallTheDocumentsSelection) {
  range->On(u"SelectAll", [](const auto&, SprValue* result) { AnswerLong(result, 1); });
  range->On(u"ClearSelect", [](const auto&, SprValue* result) { AnswerLong(result, 1); });
  EXPECT_EQ(core::RunCommand(22), shared::kCommandDone);
  const auto selectAll = range->CallsOf(u"SelectAll");
  ASSERT_EQ(selectAll.size(), 1u);
  ASSERT_EQ(selectAll[0]->args.size(), 2u);
  EXPECT_TRUE(selectAll[0]->args[0].IsMissing());
  EXPECT_TRUE(selectAll[0]->args[1].IsMissing());
  EXPECT_EQ(selectAll[0]->flags, kSprInvokeMethod);

  EXPECT_EQ(core::RunCommand(1729), shared::kCommandDone);
  const auto clear = range->CallsOf(u"ClearSelect");
  ASSERT_EQ(clear.size(), 1u);
  EXPECT_TRUE(clear[0]->args.empty());
}

// The calls on the selection are not guarded: the component's error
// reaches the command layer, which answers 2.
TEST_F(SelectionCommands, AnErrorOfTheSelectionReachesTheCommandLayer) {
  range->On(u"SelectAll", [](const auto&, SprValue*) { SprRaiseError(5); });
  EXPECT_EQ(core::RunCommand(22), shared::kCommandCancelled);
}

TEST_F(SelectionCommands, OkWritesEverySettingBackAndRestartsTheMode) {
  Settings(2, true, 1, 4, 2, true, 0x1234);
  editMode = 140;  // the rectangle mode of command 185
  AnswerSelection(IDOK);
  editSetup->calls.clear();
  EXPECT_EQ(core::RunCommand(1730), shared::kCommandDone);
  EXPECT_EQ(shownId, 145u);
  // The start value, then the settings as the document holds them.
  EXPECT_EQ(shown, (std::vector<std::vector<int32_t>>{{100, 2, 1, 1, 4, 2, 1, 0x1234}}));
  // Unchanged values are written all the same, in this order.
  const std::vector<std::pair<std::u16string, int32_t>> expected = {
      {u"SELECTMODE", 2},
      {u"SELECTONEOBJECT", 1},
      {u"SELECTAPERTURE", 4},
      {u"SELECTMOVEPLANE", 2},
      {u"SELECTPRIORITY", 1},
      {u"SELECTRESTRICTION", 1},
      {u"SELECTRESTRICTIONFIGURE", 0x1234}};
  EXPECT_EQ(EditPuts(), expected);
  for (const char16_t* flag : {u"SelectOneObject", u"SelectRestriction"}) {
    EXPECT_EQ(SprTypeOf(editSetup->Get(flag).tag), SprTypeOf(kSprBooleanTag));
  }
  // The rectangle mode runs again: its method and its name.
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), u"EC 4003");
  EXPECT_EQ(Caption(u"InputMode"), u"長方形");
}

TEST_F(SelectionCommands, TheUsersChangesAreWhatIsWritten) {
  Settings(1, false, 0, 4, 1, false, 0);
  editMode = 100;
  AnswerSelection(IDOK, [](core::CSelectionDialog& dialog) {
    dialog.m_selectMode = 3;
    dialog.m_selectOneObject = 7;  // any non-zero word means on
    dialog.m_selectAperture = 9;
    dialog.m_selectRestrictionFigure = 0x40;
  });
  EXPECT_EQ(core::RunCommand(1730), shared::kCommandDone);
  EXPECT_EQ(editSetup->Get(u"SelectMode").ToLong(), 3);
  EXPECT_TRUE(editSetup->Get(u"SelectOneObject").ToBoolean());
  EXPECT_EQ(editSetup->Get(u"SelectAperture").ToLong(), 9);
  EXPECT_EQ(editSetup->Get(u"SelectRestrictionFigure").ToLong(), 0x40);
  EXPECT_EQ(log.back(), u"EC 2091");
}

TEST_F(SelectionCommands, CancelWritesNothingAndRunsNothing) {
  Settings(2, true, 1, 4, 2, true, 0x1234);
  editMode = 140;
  for (INT_PTR button : {static_cast<INT_PTR>(IDCANCEL), static_cast<INT_PTR>(100)}) {
    SCOPED_TRACE(button);
    AnswerSelection(button, [](core::CSelectionDialog& dialog) { dialog.m_selectMode = 1; });
    editSetup->calls.clear();
    log.clear();
    EXPECT_EQ(core::RunCommand(1730), shared::kCommandCancelled);
    EXPECT_TRUE(EditPuts().empty());
    // The command layer leaves the input mode around the dialog, but the
    // rectangle mode is not started again.
    EXPECT_EQ(std::count(log.begin(), log.end(), u"EC 4003"), 0);
    EXPECT_EQ(editSetup->Get(u"SelectMode").ToLong(), 2);
  }
}

TEST_F(SelectionCommands, TheRoadEffectDialogsAnswerWhatTheyEndedWith) {
  struct Case {
    uint32_t command;
    UINT dialog;
  };
  const Case cases[] = {{3644, 386}, {3645, 387}, {3646, 388}};
  for (const Case& c : cases) {
    for (INT_PTR button : {static_cast<INT_PTR>(IDOK), static_cast<INT_PTR>(IDCANCEL)}) {
      SCOPED_TRACE(std::to_string(c.command) + " " + std::to_string(button));
      std::vector<UINT> ran;
      BwSetDialogResponder([&ran, button](CDialog& dialog) -> INT_PTR {
        if (dynamic_cast<core::CRoadEffectDialog*>(&dialog)) ran.push_back(dialog.GetTemplateId());
        return button;
      });
      EXPECT_EQ(core::RunCommand(c.command), button);
      EXPECT_EQ(ran, std::vector<UINT>{c.dialog});
      EXPECT_EQ(core::FindDialogWindow(c.dialog), nullptr);
    }
  }
}

class MapMaking : public SelectionCommands {
 protected:
  void SetUp() override {
    SelectionCommands::SetUp();
    mapToolbar = &Object();
    mapToolbar->On(u"Visible", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      if (!args.empty()) {
        visible = SprToInteger(args.back()) != 0;
        log.push_back(visible ? u"map toolbar shown" : u"map toolbar hidden");
        return;
      }
      static_cast<shared::ScriptValue*>(result)->SetBoolean(visible);
    });
    mapItem = &ToolboxElement(3228);
    mapItem->Property(u"Mode", LongValue(0));
    toolBars->On(u"Item", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      if (coretest::TextOf(*args.at(0)) == u"地図作成") AnswerObject(result, mapToolbar);
    });
  }
  void TearDown() override {
    mapToolbar->ReleaseValues();
    SelectionCommands::TearDown();
  }

  FakeScriptObject* mapToolbar = nullptr;
  FakeScriptObject* mapItem = nullptr;
  bool visible = false;
};

TEST_F(MapMaking, MapMakingShowsTheToolbarAndSetsTheMapMode) {
  editMode = 100;
  EXPECT_EQ(core::RunCommand(3557), shared::kCommandDone);
  EXPECT_EQ(log, std::vector<std::u16string>{u"map toolbar shown"});
  EXPECT_EQ(mapItem->Get(u"Mode").ToLong(), 3);
}

TEST_F(MapMaking, ReplaceEditingEndsBeforeMapMakingStarts) {
  struct Case {
    int32_t recorded;  // the mode replace editing began from
    std::vector<std::u16string> log;
  };
  const Case cases[] = {
      // The rectangle mode (140) is started again by its command 185.
      {140, {u"EC 4003", u"map toolbar shown"}},
      // None recorded: the first selection mode (177).
      {0, {u"EC 5005", u"EC 2091", u"map toolbar shown"}},
      // The recorded mode's command runs only when the table gives the
      // mode a method too: mode 1000 has a command (1786) but no method,
      // mode 249 a method but no command; both go back to 177.
      {1000, {u"EC 5005", u"EC 2091", u"map toolbar shown"}},
      {249, {u"EC 5005", u"EC 2091", u"map toolbar shown"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.recorded);
    editMode = 1010;
    visible = false;
    log.clear();
    core::RecordModeBeforeReplaceEditing(c.recorded);
    EXPECT_EQ(core::RunCommand(3557), shared::kCommandDone);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(mapItem->Get(u"Mode").ToLong(), 3);
  }
}

}  // namespace
