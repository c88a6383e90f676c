// The partial saves: the page texts of the view's page numbers, the
// refusals of commands 1743, 1745 and 1746 with nothing to save, the road
// of a selection save through pane 313 and the save dialog, the page save
// from a background page (pane 312 run for real), the choices of both
// panes taken into the save range, and the workers' calls of the
// document's partial-save members.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../commondialogs/FileDialogRun.h"
#include "DialogInput.h"
#include "DocumentOpenPath.h"
#include "FileCommands.h"
#include "PaneItems.h"
#include "PaneTestSupport.h"
#include "SaveAsDialog.h"
#include "SaveVariants.h"
#include "SavingTestSupport.h"
#include "shared/CommandTableEntry.h"

namespace savevariantstest {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::LongValue;
using coretest::TextOf;
using coretest::TextValue;

class SaveVariants : public savingtest::SavingTest {
 protected:
  void SetUp() override {
    SavingTest::SetUp();
    pane = &ShowCurrentPane(1);
    document->On(u"EC", [this](const auto& args, SprValue*) {
      methods.push_back(static_cast<const shared::ScriptValue*>(args.at(0))->ToLong());
    });
    range = &Object();
    range->Property(u"Count", LongValue(0));
    range->On(u"IsSelectedTextFrame", [](const auto&, SprValue* r) { frametest::AnswerLong(r, 0); });
    range->On(u"IsThereOpenText", [](const auto&, SprValue* r) {
      static_cast<shared::ScriptValue*>(r)->SetBoolean(false);
    });
    document->On(u"Range", [this](const auto&, SprValue* r) { frametest::AnswerObject(r, range); });
    editSetup = &Object();
    editSetup->Property(u"RefFigCount", LongValue(0));
    document->ObjectProperty(u"EditSetup", editSetup);
    document->Property(u"xbwMakeBackFile", LongValue(0));
    for (const char16_t* name : {u"SavePage", u"SaveArea", u"SaveText", u"SaveReferFig"}) {
      document->On(name, [](const auto&, SprValue*) {});
    }
    // A page save needs the main frame.
    main_ = ShowApplicationWindow(100, 100);
    state_.AtEnd([this] {
      DestroyWindow(main_);
      core::CurrentSaveRange() = core::SaveRangeSettings{};
      filedialogtest::TheRun() = filedialogtest::Run{};
    });
  }

  FakeScriptObject* range = nullptr;
  FakeScriptObject* editSetup = nullptr;
  FakeScriptObject* pane = nullptr;
  std::vector<int32_t> methods;
  HWND main_ = nullptr;
};

TEST(PageTexts, ViewPagesBecomeNormalOrBackgroundPageTexts) {
  struct Case {
    int32_t viewPage;
    const char16_t* text;
  };
  for (const Case& c : {Case{-5, u"B3"}, Case{0, u"B8"}, Case{3, u"P3"}, Case{-7, u"B1"},
                        Case{99, u"P99"}}) {
    const core::PageReference page = core::PageOfViewPage(c.viewPage);
    EXPECT_EQ(core::PageText(page.kind, page.number), c.text) << c.viewPage;
  }
}

TEST_F(SaveVariants, CommandsWithNothingToSaveReportAndShowNoDialog) {
  struct Case {
    uint32_t command;
    const char16_t* message;
    bool endsInputMode;
  };
  for (const Case& c : {Case{1743, u"0x02030CAF", true}, Case{1745, u"0x02030CB0", false},
                        Case{1746, u"0x02030CA6", true}}) {
    SCOPED_TRACE(c.command);
    boxes.clear();
    shown.clear();
    methods.clear();
    EXPECT_EQ(core::RunFileCommand(c.command), shared::kCommandDone);
    EXPECT_EQ(Texts(), std::vector<std::u16string>{c.message});
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(methods, c.endsInputMode ? std::vector<int32_t>{5005} : std::vector<int32_t>{});
  }
}

// With something to save each command runs the save dialog in its mode,
// centred (option flag 8), with its own style list; 1743 asks for the
// coordinates first.
TEST_F(SaveVariants, CommandsWithSomethingToSaveRunTheSaveDialogInTheirMode) {
  range->Property(u"Count", LongValue(2));
  range->On(u"IsThereOpenText", [](const auto&, SprValue* r) {
    static_cast<shared::ScriptValue*>(r)->SetBoolean(true);
  });
  editSetup->Property(u"RefFigCount", LongValue(1));
  std::vector<int32_t> modes;
  std::vector<std::string> styleLists;
  bool centred = true;
  BwSetDialogResponder([&](CDialog& dialog) -> INT_PTR {
    shown.push_back(dialog.GetTemplateId());
    if (auto* save = dynamic_cast<core::CDocumentSaveDialog*>(&dialog)) {
      modes.push_back(save->startMode);
      styleLists.push_back(save->kindSpec);
      centred = centred && (save->flags & 8) != 0;
      return IDCANCEL;
    }
    return IDOK;
  });
  for (uint32_t command : {1743u, 1745u, 1746u}) {
    EXPECT_EQ(core::RunFileCommand(command), shared::kCommandCancelled) << command;
  }
  // The save dialog runs as 31036 in its save template.
  EXPECT_EQ(shown, (std::vector<UINT>{313, savingtest::kSaveTemplate, savingtest::kSaveTemplate,
                                      savingtest::kSaveTemplate}));
  EXPECT_EQ(modes, (std::vector<int32_t>{1743, 1745, 1746}));
  EXPECT_EQ(styleLists, (std::vector<std::string>{"DravikV11.0PartialSave", "DravikV11.0TextSave",
                                                  "DravikV11.0ReferenceSave"}));
  EXPECT_TRUE(centred);
  EXPECT_TRUE(Texts().empty());
}

// The pane shows background page 3 as "背景ﾍﾟｰｼﾞ" 3 to 3; its choice is the
// range the save takes.
TEST_F(SaveVariants, APageSaveFromBackgroundPageThreePreselectsItsPage) {
  pane->Property(u"ViewPage", LongValue(-5));
  // The pane runs for real.
  BwSetDialogResponder(nullptr);
  bool background = false;
  LONG first = 0, last = 0;
  const int result = static_cast<int>(filedialogtest::RunWithSteps(
      [] { return static_cast<INT_PTR>(core::RunFileCommand(1744)); },
      {{50, [&](HWND w) {
          CBxDialog& d = *CBxDialog::FromDialogWindow(w);
          background = dialoginput::ItemChecked(d, 1001);
          first = panetest::FieldNumber(w, 1002, kValueEditValue);
          last = panetest::FieldNumber(w, 1003, kValueEditValue);
          dialoginput::ClickItem(d, IDCANCEL);
        }}}));
  EXPECT_EQ(result, shared::kCommandCancelled);
  EXPECT_TRUE(background);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(last, 3);
}

// What the save dialog meets when a partial save runs it: the range it
// saves and whether an earlier password prompt still counts as cancelled
// (2) or is reset (1).
struct SaveDialogMeets {
  core::SaveRangeSettings range;
  int32_t passwordPromptCancelled = 0;
  bool run = false;
};

// The steps in the first pane of a save command: the user's choice, then
// OK; the save dialog that follows is cancelled after noting what it met.
int RunSaveCommandWithPane(uint32_t command, const std::function<void(CBxDialog&)>& choose,
                           SaveDialogMeets& meets) {
  BwSetDialogResponder(nullptr);
  return static_cast<int>(filedialogtest::RunWithSteps(
      [command] { return static_cast<INT_PTR>(core::RunFileCommand(command)); },
      {{50, [&](HWND w) {
          CBxDialog& pane = *CBxDialog::FromDialogWindow(w);
          choose(pane);
          BwSetDialogResponder([&meets](CDialog& dialog) -> INT_PTR {
            meets.run = dynamic_cast<core::CDocumentSaveDialog*>(&dialog) != nullptr;
            meets.range = core::CurrentSaveRange();
            meets.passwordPromptCancelled = core::PasswordPromptCancelled();
            return IDCANCEL;
          });
          dialoginput::ClickItem(pane, IDOK);
        }}}));
}

// "絶対(&A)" in pane 313 makes the partial save's area mode absolute (1);
// a password prompt cancelled before is reset.
TEST_F(SaveVariants, APartialSaveTakesTheCoordinatesChosenInItsPane) {
  range->Property(u"Count", LongValue(2));
  state_.Keep(core::PasswordPromptCancelled());
  core::PasswordPromptCancelled() = 2;
  SaveDialogMeets meets;
  const int result = RunSaveCommandWithPane(
      1743, [](CBxDialog& pane) { dialoginput::ClickItem(pane, 1001); }, meets);
  EXPECT_EQ(result, shared::kCommandCancelled);
  ASSERT_TRUE(meets.run);
  EXPECT_EQ(meets.range.areaMode, 1);
  EXPECT_EQ(meets.passwordPromptCancelled, 1);
}

// Pages 2 to 3 of the background chosen in pane 312 are the range the
// page save takes: start 2, end 3, kind 2.
TEST_F(SaveVariants, APageSaveTakesTheRangeChosenInItsPane) {
  pane->Property(u"ViewPage", LongValue(-5));
  state_.Keep(core::PasswordPromptCancelled());
  core::PasswordPromptCancelled() = 2;
  SaveDialogMeets meets;
  const int result = RunSaveCommandWithPane(
      1744,
      [](CBxDialog& pane) { core::paneitems::SetFieldNumber(pane, 1002, kValueEditValue, 2); },
      meets);
  EXPECT_EQ(result, shared::kCommandCancelled);
  ASSERT_TRUE(meets.run);
  EXPECT_EQ(meets.range.areaMode, 2);
  EXPECT_EQ(meets.range.endPage, 3);
  EXPECT_EQ(meets.range.pageKind, core::kBackgroundPageKind);
  EXPECT_EQ(meets.passwordPromptCancelled, 1);
}

TEST_F(SaveVariants, TheWorkersSendTheRangeAndLeaveAnEmptyPasswordOut) {
  core::SaveAsRequest request;
  request.fileName = u"Z:\\docs\\part.bdd";
  request.comment = u"heading";
  request.keyword = u"key";
  request.savePlane = 2;
  request.type = u"DravikV9.0";
  EXPECT_EQ(core::SavePageRangeOf(document,
                                  core::SavePageRange{core::kBackgroundPageKind, 3, 3}, request),
            0u);
  EXPECT_EQ(SentArguments(u"SavePage"),
            (std::vector<std::u16string>{u"Z:\\docs\\part.bdd", u"heading", u"(missing)", u"key",
                                         u"B3", u"B3", u"2", u"DravikV9.0", u"False"}));
  EXPECT_EQ(document->puts, std::vector<std::u16string>{u"XBWMAKEBACKFILE"});

  core::CurrentSaveRange().areaMode = 1;
  request.password = u"pw";
  request.keyword.clear();
  request.readOnly = 1;
  EXPECT_EQ(core::SaveArea(document, request), 0u);
  EXPECT_EQ(SentArguments(u"SaveArea"),
            (std::vector<std::u16string>{u"Z:\\docs\\part.bdd", u"heading", u"pw", u"(missing)",
                                         u"1", u"DravikV9.0", u"True"}));
}

// A failing member's error comes back to the save dialog, which reports
// it; a text save hands the dialog's text code on.
TEST_F(SaveVariants, TheSaveDialogSavesItsModesPartThroughTheWorkers) {
  document->On(u"SaveReferFig", [](const auto&, SprValue*) { SprRaiseError(SprErrFileNotFound); });
  core::CDocumentSaveDialog refer(document);
  refer.startMode = core::kSaveReferFigMode;
  refer.fullPath = u"Z:\\docs\\refer.bdd";
  EXPECT_NE(refer.SaveChoice(), 0u);
  EXPECT_EQ(Texts().size(), 1u);

  core::CDocumentSaveDialog text(document);
  text.startMode = core::kSaveTextMode;
  text.fullPath = u"Z:\\docs\\notes.txt";
  text.textCodeSet = u"utf-8";
  text.styleName = u"Text";
  EXPECT_EQ(text.SaveChoice(), 0u);
  EXPECT_EQ(SentArguments(u"SaveText"),
            (std::vector<std::u16string>{u"Z:\\docs\\notes.txt", u"", u"utf-8", u"Text", u"False"}));
}

}  // namespace savevariantstest
