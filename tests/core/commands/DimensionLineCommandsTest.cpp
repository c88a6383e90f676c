// The dimension-line and guidepost commands run as the user runs them:
// the kinds and their modes' guidance, the function keys clicked in the
// status bar, the toolbar of command 140, the settings and guidepost
// dialogs answered for the user, the value the component asks for, the
// axis swap and the value-change mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ApplicationSettings.h"
#include "CommandLayer.h"
#include "CoreHelpers.h"
#include "DialogManager.h"
#include "DimensionLineTestSupport.h"
#include "DimensionTextDialog.h"
#include "FactoryDialogs.h"
#include "GuidepostDialog.h"
#include "StdFunctionWait.h"
#include "win/Window.h"

namespace {

using coretest::FakeScriptObject;
using coretest::LongValue;
using dimensiontest::DimensionLineTest;
using frametest::AnswerObject;
using shared::ScriptArg;

class DimensionLineCommands : public DimensionLineTest {
 protected:
  // The toolbar "寸法線", shown or hidden as given.
  FakeScriptObject& DimensionToolbar(bool visible) {
    ToolboxElement(0);  // makes the "ToolBars" global
    FakeScriptObject& bar = Object();
    bar.Property(u"Visible", coretest::BooleanValue(visible));
    toolBars->On(u"Item", [&bar](const std::vector<const SprValue*>& args, SprValue* result) {
      if (coretest::TextOf(*args.at(0)) == core::kDimensionLineToolbox) AnswerObject(result, &bar);
    });
    return bar;
  }
  void ClickKey(const char16_t* element) {
    EXPECT_EQ(Run(u"DRAV_CB_ONCLICKGADGET", {ScriptArg::InitWideString(element)}), 0);
  }
  int16_t Current(const char16_t* name) {
    return static_cast<int16_t>(current->Get(name).ToLong());
  }
};

// Each kind: its command puts the kind, sends method 4014 and shows the
// mode's name with the measuring style and entry on the keys; the
// guidepost leaves the keys as they were.
TEST_F(DimensionLineCommands, EachKindStartsItsModeWithItsGuidance) {
  struct Case {
    uint32_t command;
    int16_t kind;
    const char16_t* name;
  };
  const Case cases[] = {
      {1720, 1, u"水平寸法線"},      {1727, 2, u"垂直寸法線"},      {1723, 3, u"斜め寸法線"},
      {1719, 4, u"距離寸法線"},      {2368, 5, u"直列水平寸法線"},  {2369, 6, u"直列垂直寸法線"},
      {2370, 7, u"直列斜め寸法線"},  {2371, 8, u"面取寸法線"},      {1721, 9, u"並列水平寸法線"},
      {1728, 10, u"並列垂直寸法線"}, {1724, 11, u"並列斜め寸法線"}, {1722, 12, u"引出寸法線"},
      {1718, 13, u"直径寸法線"},     {1725, 14, u"半径寸法線"},     {1717, 15, u"角度寸法線"},
      {1726, 16, u"弧寸法線"},       {3541, 17, u"道しるべ"}};
  current->Property(u"Style", LongValue(2));
  current->Property(u"AutoValue", LongValue(1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    for (const char16_t* key : {u"Func1_1", u"Func1_2"}) core::ShowStatusText(key, u"before");
    sent.clear();
    EXPECT_EQ(core::RunCommand(c.command), shared::kCommandDone);
    EXPECT_EQ(Current(u"MeasureLineType"), c.kind);
    EXPECT_EQ(sent, std::vector<int32_t>{4014});
    EXPECT_EQ(Caption(u"InputMode"), c.name);
    const bool guidepost = c.kind == 17;
    EXPECT_EQ(Caption(u"Func1_1"), guidepost ? u"before" : u"２辺");
    EXPECT_EQ(Caption(u"Func1_2"), guidepost ? u"before" : u"手動");
  }
}

TEST_F(DimensionLineCommands, TheStyleKeyCyclesThroughItsThreeValuesAndBack) {
  current->Property(u"Style", LongValue(1));
  ASSERT_EQ(core::RunCommand(1720), shared::kCommandDone);
  std::vector<std::u16string> captions;
  for (int i = 0; i < 3; ++i) {
    ClickKey(u"Func1_1");
    captions.push_back(Caption(u"Func1_1"));
  }
  EXPECT_EQ(captions, (std::vector<std::u16string>{u"２辺", u"任意", u"１辺"}));
  EXPECT_EQ(Puts(*current), (std::vector<std::u16string>{u"MEASURELINETYPE=1", u"STYLE=2",
                                                         u"STYLE=3", u"STYLE=1"}));
  EXPECT_EQ(Current(u"Style"), 1);
}

TEST_F(DimensionLineCommands, TheValueEntryKeySwitchesAutomaticAndManual) {
  current->Property(u"AutoValue", LongValue(0));
  ASSERT_EQ(core::RunCommand(1727), shared::kCommandDone);
  ClickKey(u"Func1_2");
  EXPECT_EQ(Current(u"AutoValue"), 1);
  EXPECT_EQ(Caption(u"Func1_2"), u"手動");
  ClickKey(u"Func1_2");
  EXPECT_EQ(Current(u"AutoValue"), 0);
  EXPECT_EQ(Caption(u"Func1_2"), u"自動");
}

// A value outside the key's range is left alone and its caption emptied;
// other elements change nothing.
TEST_F(DimensionLineCommands, AKeyOnAValueOutsideItsRangeEmptiesItsCaptionAndWritesNothing) {
  current->Property(u"Style", LongValue(7));
  current->Property(u"AutoValue", LongValue(-1));
  ASSERT_EQ(core::RunCommand(1723), shared::kCommandDone);
  ClearCalls(*current);
  core::ShowStatusText(u"Func1_1", u"x");
  core::ShowStatusText(u"Func1_2", u"y");
  ClickKey(u"Func1_1");
  ClickKey(u"Func1_2");
  ClickKey(u"Func1_3");
  EXPECT_EQ(Caption(u"Func1_1"), u"");
  EXPECT_EQ(Caption(u"Func1_2"), u"");
  EXPECT_TRUE(Puts(*current).empty());
}

// Command 140 shows the toolbar it found hidden, and leaving the mode
// hides it again; a toolbar the user had open stays. On a fresh profile
// the last dimension mode is 250 (command 1720).
TEST_F(DimensionLineCommands, ToolsShowTheToolbarAndStartTheLastDimensionMode) {
  for (const bool visibleBefore : {false, true}) {
    SCOPED_TRACE(visibleBefore);
    FakeScriptObject& bar = DimensionToolbar(visibleBefore);
    sent.clear();
    EXPECT_EQ(core::RunCommand(140), shared::kCommandDone);
    EXPECT_TRUE(bar.Get(u"Visible").ToBoolean());
    EXPECT_EQ(sent, std::vector<int32_t>{4014});
    EXPECT_EQ(Caption(u"InputMode"), u"水平寸法線");
    core::LeaveDimensionMode(100, 250);
    EXPECT_EQ(bar.Get(u"Visible").ToBoolean(), visibleBefore);
  }
}

// A second 140 finds the toolbar it showed itself visible: the toolbar
// stays marked as shown for the mode and goes when the mode is left.
TEST_F(DimensionLineCommands, ToolsRunAgainKeepTheToolbarMarkedAsShownForTheMode) {
  FakeScriptObject& bar = DimensionToolbar(false);
  EXPECT_EQ(core::RunCommand(140), shared::kCommandDone);
  ASSERT_TRUE(bar.Get(u"Visible").ToBoolean());
  EXPECT_EQ(core::RunCommand(140), shared::kCommandDone);
  EXPECT_TRUE(bar.Get(u"Visible").ToBoolean());
  core::LeaveDimensionMode(100, 250);
  EXPECT_FALSE(bar.Get(u"Visible").ToBoolean());
}

TEST_F(DimensionLineCommands, ToolsStartTheRememberedDimensionMode) {
  DimensionToolbar(true);
  core::SetLastInputModes(210, 259);
  EXPECT_EQ(core::RunCommand(140), shared::kCommandDone);
  EXPECT_EQ(Current(u"MeasureLineType"), 4);
  EXPECT_EQ(Caption(u"InputMode"), u"距離寸法線");
}

TEST_F(DimensionLineCommands, TheAxisSwapRunsTheOtherAxisOfPlainSeriesAndParallelLines) {
  struct Case {
    int16_t mode;
    int16_t kind;  // 0: nothing runs
  };
  const Case cases[] = {{250, 2}, {251, 6}, {252, 10}, {253, 1}, {254, 5},
                        {255, 9}, {259, 0}, {256, 0},  {100, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    editMode = c.mode;
    ClearCalls(*current);
    sent.clear();
    EXPECT_EQ(core::RunCommand(2788), shared::kCommandDone);
    if (c.kind == 0) {
      EXPECT_TRUE(sent.empty());
      EXPECT_TRUE(Puts(*current).empty());
    } else {
      EXPECT_EQ(sent, std::vector<int32_t>{4014});
      EXPECT_EQ(Current(u"MeasureLineType"), c.kind);
    }
  }
}

TEST_F(DimensionLineCommands, ValueChangeStartsItsModeAndTheAutoUpdateIsNegated) {
  EXPECT_EQ(core::RunCommand(2908), shared::kCommandDone);
  EXPECT_EQ(sent, std::vector<int32_t>{710});
  EXPECT_EQ(Caption(u"InputMode"), u"寸法値変更");
  for (const auto& [before, after] : {std::pair{0, 1}, std::pair{1, 0}, std::pair{5, 0}}) {
    current->Property(u"ValueAutoChange", LongValue(before));
    EXPECT_EQ(core::RunCommand(2009), shared::kCommandDone);
    EXPECT_EQ(Current(u"ValueAutoChange"), after);
  }
}

// Command 1716 changes the selected dimension lines when the selection
// holds some, else it sets the defaults for new ones.
TEST_F(DimensionLineCommands, SettingsApplyToTheSelectionOnlyWhenItHoldsDimensionLines) {
  struct Case {
    int32_t count;
    int32_t measureLines;
    int16_t mode;
  };
  const Case cases[] = {{2, 1, 1}, {0, 1, 0}, {3, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count * 10 + c.measureLines);
    range->Property(u"Count", LongValue(c.count));
    measureLineSelected = c.measureLines;
    ClearCalls(*current);
    ClearCalls(*change);
    sent.clear();
    AnswerSettings(
        [](core::DimensionLineDialogValues& values) {
          values.pageFlags[core::kSettingsPage] = 1;
          values.changed.value = true;
          values.record.fields.autoValue = 1;
        },
        IDOK);
    EXPECT_EQ(core::RunCommand(1716), shared::kCommandDone);
    EXPECT_EQ(shownMode, c.mode);
    const bool changing = c.mode == 1;
    EXPECT_EQ(PutOf(changing ? *change : *current, u"AUTOVALUE"), u"AUTOVALUE=1");
    EXPECT_TRUE(Puts(*(changing ? current : change)).empty());
    EXPECT_EQ(sent, changing ? std::vector<int32_t>{6098} : std::vector<int32_t>{});
  }
}

TEST_F(DimensionLineCommands, ACancelledSettingsDialogWritesNothingAndIsCancelled) {
  AnswerSettings([](core::DimensionLineDialogValues& values) { values.pageFlags.fill(1); },
                 IDCANCEL);
  EXPECT_EQ(core::RunCommand(1716), shared::kCommandCancelled);
  EXPECT_TRUE(Puts(*current).empty());
  EXPECT_TRUE(sent.empty());
}

// OK in a dimension mode shows the mode's guidance again with the new
// settings.
TEST_F(DimensionLineCommands, SettingsConfirmedInADimensionModeRefreshItsGuidance) {
  current->Property(u"MeasureLineType", LongValue(9));
  editMode = 252;
  AnswerSettings(
      [](core::DimensionLineDialogValues& values) {
        values.pageFlags[core::kSettingsPage] = 1;
        values.styleIndex = 2;
      },
      IDOK);
  EXPECT_EQ(core::RunCommand(1716), shared::kCommandDone);
  EXPECT_EQ(Caption(u"InputMode"), u"並列水平寸法線");
  EXPECT_EQ(Caption(u"Func1_1"), u"任意");
}

// "取得(&G)": the pick method of the form, the palettes disabled for 1716,
// the help id 1716 and the command done.
TEST_F(DimensionLineCommands, ThePickButtonStartsThePickOfTheDialogsForm) {
  struct Case {
    int32_t count;
    int32_t method;
  };
  core::RunDialogById(core::kAttributePaletteId, nullptr, nullptr);
  HWND palette = core::FindDialogWindow(core::kAttributePaletteId)->GetSafeHwnd();
  for (const Case& c : {Case{0, 2046}, Case{1, 2047}}) {
    SCOPED_TRACE(c.method);
    range->Property(u"Count", LongValue(c.count));
    measureLineSelected = 1;
    EnableWindow(palette, TRUE);
    core::SetCurrentHelpId(0);
    sent.clear();
    AnswerSettings(nullptr, core::kDimensionLinePickResult);
    EXPECT_EQ(core::RunCommand(1716), shared::kCommandDone);
    EXPECT_EQ(sent, std::vector<int32_t>{c.method});
    EXPECT_FALSE(IsWindowEnabled(palette));
    EXPECT_EQ(core::GetCurrentHelpId(), 1716);
    EXPECT_TRUE(Puts(*current).empty());
  }
  core::DestroyAllDialogs();
}

// Run by a macro's standard-function call, the pick tells the macro that
// the command goes on, so the macro waits for the pick to end; a cancelled
// dialog tells it nothing and the macro does not wait.
TEST_F(DimensionLineCommands, APickDuringAMacroCallMakesTheMacroWaitForIt) {
  FakeScriptObject& workPlace = Object();
  int waits = 0;
  workPlace.Property(u"RevolveDepth", LongValue(0));
  workPlace.On(u"Revolve", [&](const std::vector<const SprValue*>& args, SprValue* result) {
    if (!args.empty()) return;
    ++waits;
    // The pick ends the wait as the component's input event does, which
    // leaves nothing reported for the next call.
    core::EndStdFunctionWait(1);
    frametest::AnswerLong(result, 1);
  });
  workPlace.On(u"Dispel", [](const auto&, SprValue*) {});
  root.ObjectProperty(u"WorkPlace", &workPlace);
  for (const INT_PTR end : {INT_PTR{IDCANCEL}, INT_PTR{core::kDimensionLinePickResult}}) {
    SCOPED_TRACE(end);
    waits = 0;
    AnswerSettings(nullptr, end);
    shared::OwnedScriptValue result;
    EXPECT_EQ(Run(u"DRAV_STDFUNCTIONMACRO", {shared::ScriptArg::InitLong(1716)}, &result), 0);
    EXPECT_EQ(waits, end == IDCANCEL ? 0 : 1);
  }
  core::DestroyAllDialogs();
}

// After the pick the point-status event reopens the dialog (origin 1): in
// mode 3 for a change, else 2, whatever is selected; a pick from there
// picks again for the same form.
TEST_F(DimensionLineCommands, AReopenedDialogRunsInThePickedModes) {
  range->Property(u"Count", LongValue(4));
  measureLineSelected = 1;
  struct Case {
    int32_t changing;
    int16_t mode;
    int32_t pickMethod;
  };
  for (const Case& c : {Case{0, 2, 2046}, Case{1, 3, 2047}}) {
    SCOPED_TRACE(c.mode);
    AnswerSettings(nullptr, IDCANCEL);
    EXPECT_EQ(core::RunDimensionLineDialog(1, c.changing), IDCANCEL);
    EXPECT_EQ(shownMode, c.mode);
    sent.clear();
    AnswerSettings(nullptr, core::kDimensionLinePickResult);
    EXPECT_EQ(core::RunDimensionLineDialog(1, c.changing), IDOK);
    EXPECT_EQ(sent, std::vector<int32_t>{c.pickMethod});
  }
}

// The component asks for a manual value: dialog 268, or the guidepost
// dialog in its input form in the guidepost mode; Cancel writes the empty
// text, any other end writes nothing.
TEST_F(DimensionLineCommands, TheRequestedValueIsWrittenAfterOkAndEmptiedAfterCancel) {
  struct Case {
    int16_t mode;
    INT_PTR result;
    const char16_t* put;  // "" none
  };
  const Case cases[] = {{250, IDOK, u"AUTOVALUECHAR=\"12.5\""},
                        {250, IDCANCEL, u"AUTOVALUECHAR=\"\""},
                        {250, 3, u""},
                        {266, IDOK, u"AUTOVALUECHAR=\"12.5\""},
                        {266, IDCANCEL, u"AUTOVALUECHAR=\"\""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 10 + c.result);
    editMode = c.mode;
    ClearCalls(*current);
    std::vector<UINT> runs;
    BwSetDialogResponder([&](CDialog& dialog) -> INT_PTR {
      runs.push_back(dialog.GetTemplateId());
      if (auto* text = dynamic_cast<core::CDimensionTextDialog*>(&dialog)) {
        text->m_text.SetText(u"12.5");
      } else if (auto* guidepost = dynamic_cast<core::CGuidepostDialog*>(&dialog)) {
        EXPECT_EQ(guidepost->m_request, 1);
        guidepost->m_text.SetText(u"12.5");
      }
      return c.result;
    });
    Dispatch(document, u"MeasureLineRequestValue", 0, &EventArguments({}));
    EXPECT_EQ(runs, std::vector<UINT>{c.mode == 266 ? 384u : 268u});
    EXPECT_EQ(PutOf(*current, u"AUTOVALUECHAR"), c.put);
    EXPECT_EQ(Puts(*current).size(), c.put[0] ? 1u : 0u);
  }
}

class GuidepostCommands : public DimensionLineCommands {
 protected:
  void SetUp() override {
    DimensionLineCommands::SetUp();
    range->Property(u"Count", LongValue(1));
    guidepostSelected = 1;
  }
  // The user answers the guidepost dialog through edit, with result.
  void AnswerGuidepost(std::function<void(core::CGuidepostDialog&)> edit, INT_PTR result) {
    BwSetDialogResponder([this, edit, result](CDialog& dialog) -> INT_PTR {
      auto* guidepost = dynamic_cast<core::CGuidepostDialog*>(&dialog);
      if (!guidepost) return IDCANCEL;
      shownText = std::u16string(guidepost->m_text.View());
      shownTextOn = guidepost->m_textOn;
      shownDetail = guidepost->m_detail;
      shownMode = guidepost->m_settings.m_values.mode;
      if (edit) edit(*guidepost);
      return result;
    });
  }

  std::u16string shownText;
  int32_t shownTextOn = -1;
  int32_t shownDetail = -1;
};

// Without details every font, arrow, line and character member is sent
// as no change, then the fixed guidepost geometry, then method 6103.
TEST_F(GuidepostCommands, AChangeWithoutDetailsSendsNoChangeAndTheFixedGeometry) {
  signPostText = u"駅";
  AnswerGuidepost(nullptr, IDOK);
  EXPECT_EQ(core::RunCommand(3788), shared::kCommandDone);
  EXPECT_EQ(shownText, u"駅");
  EXPECT_EQ(shownTextOn, 1);
  EXPECT_EQ(shownDetail, 0);
  // The embedded settings run as a change after a pick while it is open.
  EXPECT_EQ(shownMode, 3);
  const std::vector<std::u16string> expected = {u"AUTOVALUE=1",
                                                u"AUTOVALUECHAR=\"駅\"",
                                                u"RETURNCHGMVALUE=1",
                                                u"KANJIFONT=missing",
                                                u"ALPHABETFONT=missing",
                                                u"CHARSIZE=-1r",
                                                u"ARROWMODE=-1",
                                                u"ARROWTYPE=-1",
                                                u"ARROWLENGTH=-1r",
                                                u"DOTSIZE=-1r",
                                                u"ARROWANGLE1=-1r",
                                                u"ARROWANGLE2=-1r",
                                                u"LINEKIND=-1",
                                                u"LINESIZE=-1",
                                                u"LINECOLOR=-1",
                                                u"CHARCOLOR=-1",
                                                u"CHARPERMEATE=-1",
                                                u"CHARHDOUBLE=-1",
                                                u"CHARVDOUBLE=-1",
                                                u"CHARITALIC=-1",
                                                u"CHARBOLD=-1",
                                                u"CHARDECOCOLOR=-1",
                                                u"CHARUNDERLINE=-1",
                                                u"CHARSTRIKETHROUGH=-1",
                                                u"CHARBORDER=-1",
                                                u"ADDITIONALLINESPACE=1r",
                                                u"MEASURELINEHEIGHT=10r",
                                                u"MEASURELINESPACE=6r",
                                                u"CHARSPACE=0.5r",
                                                u"EXTENDADDITIONALLINE=2r",
                                                u"OUTERLINE=6r",
                                                u"DRAGLINE=3r",
                                                u"CHARLINESSPACE=0r",
                                                u"PERMISSIBLECHARSIZE=10r",
                                                u"CHARPOSITION=1",
                                                u"CHARDIRECTION=2",
                                                u"VALID=0r",
                                                u"ADDITIONALLINEPRESENCE=0",
                                                u"DRAGLINEPRESENCE=1",
                                                u"PERMISSIBLE=1",
                                                u"UNIT=0",
                                                u"ANGLEUNIT=0",
                                                u"SYMBOLLENGTH=0",
                                                u"SYMBOLDIAMETER=0",
                                                u"SYMBOLRADIUS=0",
                                                u"SYMBOLCHAMFERING=0"};
  EXPECT_EQ(Puts(*change), expected);
  EXPECT_EQ(sent, std::vector<int32_t>{6103});
  EXPECT_TRUE(Puts(*current).empty());
}

// No text on the guidepost: the text is off and neither the value nor the
// extension-line gap is written.
TEST_F(GuidepostCommands, AGuidepostWithoutTextWritesNoValue) {
  AnswerGuidepost(nullptr, IDOK);
  EXPECT_EQ(core::RunCommand(3788), shared::kCommandDone);
  EXPECT_EQ(shownTextOn, 0);
  EXPECT_EQ(PutOf(*change, u"RETURNCHGMVALUE"), u"RETURNCHGMVALUE=0");
  EXPECT_EQ(PutOf(*change, u"AUTOVALUE"), u"");
  EXPECT_EQ(PutOf(*change, u"AUTOVALUECHAR"), u"");
  EXPECT_EQ(PutOf(*change, u"ADDITIONALLINESPACE"), u"");
  EXPECT_EQ(PutOf(*change, u"MEASURELINEHEIGHT"), u"MEASURELINEHEIGHT=10r");
}

TEST_F(GuidepostCommands, ACancelledGuidepostDialogWritesNothing) {
  signPostText = u"駅";
  AnswerGuidepost(nullptr, IDCANCEL);
  EXPECT_EQ(core::RunCommand(3788), shared::kCommandCancelled);
  EXPECT_TRUE(Puts(*change).empty());
  EXPECT_TRUE(sent.empty());
}

// Reopened after a pick for a change: the details are on, the text is the
// picked one, and the embedded settings take every page from the pick.
TEST_F(GuidepostCommands, AReopenedChangeTakesThePickedTextAndDetails) {
  picked->Property(u"AutoValueChar", coretest::TextValue(u"北口"));
  picked->Property(u"ArrowType", LongValue(3));
  AnswerGuidepost(
      [](core::CGuidepostDialog& dialog) {
        EXPECT_EQ(dialog.m_settings.m_values.guidepost, 1);
        EXPECT_EQ(dialog.m_settings.m_values.pageFlags,
                  (std::array<int16_t, core::kDimensionLinePageCount>{}));
      },
      IDOK);
  EXPECT_EQ(core::RunGuidepostDialog(1, 1), IDOK);
  EXPECT_EQ(shownText, u"北口");
  EXPECT_EQ(shownDetail, 1);
  EXPECT_EQ(shownMode, 3);
  EXPECT_EQ(PutOf(*change, u"ARROWTYPE"), u"ARROWTYPE=3");
  EXPECT_EQ(PutOf(*change, u"ADDITIONALLINESPACE"), u"ADDITIONALLINESPACE=1r");
  EXPECT_EQ(sent, std::vector<int32_t>{6103});
}

// New guideposts: dialog 155 in its guidepost form; its pick starts the
// guidepost pick (2089).
TEST_F(GuidepostCommands, NewGuidepostsRunTheSettingsInTheirGuidepostForm) {
  guidepostSelected = 0;
  int32_t shownGuidepost = -1;
  AnswerSettings(
      [&](core::DimensionLineDialogValues& values) { shownGuidepost = values.guidepost; },
      core::kDimensionLinePickResult);
  EXPECT_EQ(core::RunCommand(3788), shared::kCommandDone);
  EXPECT_EQ(shownMode, 0);
  EXPECT_EQ(shownGuidepost, 1);
  EXPECT_EQ(sent, std::vector<int32_t>{2089});
  EXPECT_EQ(core::GetCurrentHelpId(), 1716);
}

}  // namespace
