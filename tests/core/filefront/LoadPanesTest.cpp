// The open dialog's detail panes run for real with the user's clicks fed
// in: pane 307 for an open and for a print-style load, pane 308 for an
// insert load (its page limits, its page order, its planes and its
// picture) and pane 309 with the text code it keeps in record 170.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../commondialogs/FileDialogRun.h"
#include "D11ComApp.h"
#include "DialogInput.h"
#include "LoadPanes.h"
#include "PaneTestSupport.h"
#include "SavingTestSupport.h"
#include "WindowPicture.h"

namespace loadpanestest {

using coretest::FakeScriptObject;
using coretest::TextOf;
using coretest::TextValue;
using dialoginput::ClickItem;
using dialoginput::ItemChecked;
using dialoginput::ItemEnabled;
using dialoginput::ItemText;
using filedialogtest::RunWithSteps;
using filedialogtest::Step;

using panetest::CaptionOf;
using panetest::FieldNumber;
using panetest::Pane;

// The plane checks of pane 308, A to N.
constexpr int kPlaneChecks[] = {1017, 1008, 1009, 1019, 1010, 1018, 1011,
                                1020, 1012, 1021, 1013, 1014, 1016, 1015};

// SetUp puts the application mode at 1 before each test and has the old value put back afterwards,
// since the mode is global to the process. The clicks come from steps that run inside DoModal, so
// a step writes what it sees into locals and the checks follow once the pane has closed.
class LoadPanes : public savingtest::SavingTest {
 protected:
  void SetUp() override {
    SavingTest::SetUp();
    BwSetDialogResponder(nullptr);
    // Read before the assignment below and captured by value, so the restoring step gets the mode
    // found here and not the 1 set for the test.
    const LONG mode = TheCoreApp().m_nAppMode;
    state_.AtEnd([mode] {
      TheCoreApp().m_nAppMode = mode;
      filedialogtest::TheRun() = filedialogtest::Run{};
    });
    TheCoreApp().m_nAppMode = 1;
  }
};

// Both cases get the same clicks on the same starting values, so the differing result comes from
// loadFormatMode alone. In the load format case OK is refused with a message and the pane stays
// open until the second step cancels it; in the open case OK closes the pane at once.
TEST_F(LoadPanes, PaneThreeOhSevenInsistsOnAPartOnlyWhenLoadingAPrintStyle) {
  struct Case {
    const char* name;
    BOOL loadFormat;
    INT_PTR result;
    std::vector<std::u16string> messages;
    std::u16string caption;
  };
  const Case cases[] = {
      {"load format", 1, IDCANCEL, {u"0x02030CA5"}, u"読込ｽﾀｲﾙ"},
      {"open", 0, IDOK, {}, u"詳細"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Messages gather in boxes over the whole test, so without this the second case would still
    // hold the 0x02030CA5 of the first.
    boxes.clear();
    core::COpenDetailsDialog pane;
    pane.first = 1;
    pane.loadFormatMode = c.loadFormat;
    std::u16string caption;
    bool stayed = false;
    // The steps run in order while DoModal is waiting. The second is there for the pane that
    // refuses to close: without its Cancel, DoModal would not return in the load format case.
    const INT_PTR result = RunWithSteps(
        [&] { return pane.DoModal(); },
        {{50,
          [&](HWND w) {
            caption = CaptionOf(w);
            // The user clears the only check and presses OK.
            ClickItem(Pane(w), 1000);
            ClickItem(Pane(w), IDOK);
          }},
         {50, [&](HWND w) {
            // The window is null here when the first step's OK has already closed the pane, which
            // is why the Cancel below is guarded.
            stayed = w != nullptr;
            if (w) ClickItem(Pane(w), IDCANCEL);
          }}});
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Texts(), c.messages);
    EXPECT_EQ(caption, c.caption);
    // The refusing case is the one that ends with IDCANCEL, so staying open and that result must
    // agree.
    EXPECT_EQ(stayed, c.result == IDCANCEL);
    // OK takes the checks; Cancel leaves the caller's values.
    EXPECT_EQ(pane.first, c.result == IDOK ? 0 : 1);
  }
}

// In mode 2 items 1001 and 1002 are greyed but keep their captions, so the texts are compared in
// both modes and just the enabled states depend on the mode. Item 1000 stays enabled in both.
TEST_F(LoadPanes, PaneThreeOhSevenOffersScreenInformationAndAssistLinesOnlyInWindowModeOne) {
  for (LONG mode : {1, 2}) {
    SCOPED_TRACE(mode);
    TheCoreApp().m_nAppMode = mode;
    core::COpenDetailsDialog pane;
    pane.loadFormatMode = 1;
    std::vector<std::u16string> texts;
    // They start false, so the mode 1 expectations cannot pass if the step never ran.
    bool screenEnabled = false, assistEnabled = false, printEnabled = false;
    RunWithSteps([&] { return pane.DoModal(); },
                 {{50, [&](HWND w) {
                    CBxDialog& d = Pane(w);
                    texts = {ItemText(d, 1000), ItemText(d, 1001), ItemText(d, 1002)};
                    printEnabled = ItemEnabled(d, 1000);
                    screenEnabled = ItemEnabled(d, 1001);
                    assistEnabled = ItemEnabled(d, 1002);
                    ClickItem(d, IDCANCEL);
                  }}});
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"印刷書式(&F)", u"画面情報(&S)", u"補助線(&A)"}));
    EXPECT_TRUE(printEnabled);
    EXPECT_EQ(screenEnabled, mode == 1);
    EXPECT_EQ(assistEnabled, mode == 1);
  }
}

// Two rules of the page fields are checked. The background pages end at 8, so switching to them
// lowers a larger page at once; and a range given backwards is put in order by raising the last
// page, not by swapping the two.
TEST_F(LoadPanes, PaneThreeOhEightCutsPagesForTheBackgroundAndOrdersTheRange) {
  // A click on "背景ﾍﾟｰｼﾞ(&B)" cuts page 12 to 8.
  core::CInsertLoadDetailsDialog pane;
  pane.firstPage = 12;
  pane.lastPage = 12;
  LONG first = 0, upper = 0;
  RunWithSteps([&] { return pane.DoModal(); },
               {{50, [&](HWND w) {
                  ClickItem(Pane(w), 1003);
                  // The value is read from field 1088 and the limit from field 1086, so the click
                  // has to have reached both fields before OK is pressed.
                  first = FieldNumber(w, 1088, kValueEditValue);
                  upper = FieldNumber(w, 1086, kValueEditUpper);
                  ClickItem(Pane(w), IDOK);
                }}});
  EXPECT_EQ(first, 8);
  EXPECT_EQ(upper, 8);
  EXPECT_EQ(pane.sourceNormal, 0);
  EXPECT_EQ(pane.firstPage, 8);

  // First page 5 and last page 3 give 5 and 5.
  core::CInsertLoadDetailsDialog ordered;
  // Last page 3 lies below first page 5. OK still closes the pane, and the last page becomes 5,
  // which leaves a range of one page.
  ordered.firstPage = 5;
  ordered.lastPage = 3;
  EXPECT_EQ(RunWithSteps([&] { return ordered.DoModal(); },
                         {{50, [&](HWND w) { ClickItem(Pane(w), IDOK); }}}),
            IDOK);
  EXPECT_EQ(ordered.firstPage, 5);
  EXPECT_EQ(ordered.lastPage, 5);
}

// With one plane checked, a click on its check leaves none. OK must then report 0x02030CA4 and
// keep the pane open, and the second step cancels it so that DoModal can return.
TEST_F(LoadPanes, PaneThreeOhEightWithoutAPlaneReportsAndStays) {
  core::CInsertLoadDetailsDialog pane;
  pane.planes.fill(0);
  pane.planes[2] = 1;
  bool stayed = false;
  const INT_PTR result = RunWithSteps([&] { return pane.DoModal(); },
                                      {{50,
                                        [&](HWND w) {
                                          // Index 2 of planes belongs to index 2 of kPlaneChecks,
                                          // item 1009. The item numbers are not in order, so
                                          // checks have to be found through the table.
                                          ClickItem(Pane(w), kPlaneChecks[2]);
                                          ClickItem(Pane(w), IDOK);
                                        }},
                                       {50, [&](HWND w) {
                                          stayed = w != nullptr;
                                          if (w) ClickItem(Pane(w), IDCANCEL);
                                        }}});
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"0x02030CA4"});
  // Cancel leaves the caller's planes.
  EXPECT_EQ(pane.planes[2], 1);
}

// Placing with the mouse takes the destination page from the click; the
// destination plane list names the planes the document names.
TEST_F(LoadPanes, PaneThreeOhEightLooksLikeItsPictureAndTakesTheUsersChoices) {
  // The document names plane C and answers an empty name for the others, which lets the entry read
  // below show that the name is fetched by plane letter.
  document->On(u"PlaneName", [](const auto& args, SprValue* result) {
    *static_cast<shared::ScriptValue*>(result) =
        TextValue(TextOf(*args.at(0)) == u"C" ? u"寸法" : u"");
  });
  core::CInsertLoadDetailsDialog pane;
  pane.mouseOffered = 1;
  pane.firstPage = 2;
  pane.lastPage = 4;
  pane.destinationPlane = 3;
  pane.destinationPage = 1;
  testsupport::Picture picture;
  // Starts true so that the expectation of a disabled field fails if the step never runs.
  bool destinationEnabled = true;
  std::u16string planeEntry;
  RunWithSteps([&] { return pane.DoModal(); },
               {{50, [&](HWND w) {
                  CBxDialog& d = Pane(w);
                  // Painting and waiting messages are finished first, and the picture is taken
                  // before the clicks, so it shows the pane as it opens with the caller's values.
                  UpdateWindow(w);
                  filedialogtest::Pump();
                  picture = testsupport::WrittenWindowPicture(w, "insert_load_details_pane.png");
                  // Choosing the mouse must grey field 1087, the destination page; the page 1
                  // given by the caller still comes back unchanged after OK.
                  ClickItem(d, 1039);
                  destinationEnabled = ItemEnabled(d, 1087);
                  ClickItem(d, 1042);
                  // Unchecks the last of the fourteen planes. Afterwards planes[13] must be 0
                  // while planes[0] is still 1, so one click changes one plane.
                  ClickItem(d, kPlaneChecks[13]);
                  char entry[32]{};
                  // List index 2 is the third entry, plane C. CB_GETLBTEXT takes no buffer length,
                  // so entry has to be large enough for the whole text and its NUL.
                  d.FindItem(1045)->SendMessage(CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(entry));
                  planeEntry = win::AnsiToWideLenient(entry);
                  ClickItem(d, IDOK);
                }}});
  EXPECT_TRUE(testsupport::MatchesReferencePicture(picture, "dialogs/insert_load_details_pane.png"));
  EXPECT_FALSE(destinationEnabled);
  EXPECT_EQ(planeEntry, u"C : 寸法");
  EXPECT_EQ(pane.placeWithMouse, 1);
  EXPECT_EQ(pane.specifyPlane, 1);
  EXPECT_EQ(pane.destinationPlane, 3);
  EXPECT_EQ(pane.planes[13], 0);
  EXPECT_EQ(pane.planes[0], 1);
  EXPECT_EQ(pane.lastPage, 4);
  EXPECT_EQ(pane.destinationPage, 1);
}

// The choice has to survive between two separate pane objects. The first selects index 1 and
// presses OK; the second is new, is given no code, and must still open with index 1 selected.
TEST_F(LoadPanes, PaneThreeOhNineKeepsTheChosenCodeInRecordOneSeventy) {
  FakeScriptObject& codes = Object();
  codes.Property(u"Count", coretest::LongValue(3));
  codes.Property(u"1", TextValue(u"シフトJIS"));
  codes.Property(u"2", TextValue(u"UTF-8"));
  codes.Property(u"3", TextValue(u"UTF-16"));
  std::vector<std::u16string> kinds;
  // The second argument is kept for each call, so the final check proves both that each pane asks
  // once and that it asks for "GeneralLoad".
  utility->On(u"GetCodeList", [&](const auto& args, SprValue* result) {
    kinds.push_back(TextOf(*args.at(1)));
    frametest::AnswerObject(result, &codes);
  });
  // Just "UTF-8" is answered with "utf-8". Had the pane looked up another entry, textCodeName
  // would be "other".
  utility->On(u"LookUpCodeNameByName", [](const auto& args, SprValue* result) {
    *static_cast<shared::ScriptValue*>(result) =
        TextValue(TextOf(*args.at(0)) == u"UTF-8" ? u"utf-8" : u"other");
  });
  core::CTextLoadCodeDialog first;
  RunWithSteps([&] { return first.DoModal(); },
               {{50, [&](HWND w) {
                  // CB_SETCURSEL sends the pane no selection notice, so the pane has to read the
                  // selection itself when OK is pressed.
                  Pane(w).FindItem(1001)->SendMessage(CB_SETCURSEL, 1, 0);
                  ClickItem(Pane(w), IDOK);
                }}});
  EXPECT_EQ(first.textCodeName, u"utf-8");
  core::CTextLoadCodeDialog second;
  // The same value as CB_ERR, so a pane without a selection and a step that never ran both fail
  // the check for 1.
  LRESULT selected = -1;
  RunWithSteps([&] { return second.DoModal(); },
               {{50, [&](HWND w) {
                  selected = Pane(w).FindItem(1001)->SendMessage(CB_GETCURSEL, 0, 0);
                  ClickItem(Pane(w), IDCANCEL);
                }}});
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(kinds, (std::vector<std::u16string>{u"GeneralLoad", u"GeneralLoad"}));
}

// Without the utility's list the pane offers nothing and OK names no code.
TEST_F(LoadPanes, PaneThreeOhNineWithoutACodeListAnswersNoCode) {
  // The utility raises an error instead of answering a list. The pane must still open and be
  // closable with OK.
  utility->On(u"GetCodeList", [](const auto&, SprValue*) { SprRaiseError(SprErrFileNotFound); });
  core::CTextLoadCodeDialog pane;
  // A value that must not survive: OK with an empty list overwrites it with an empty name.
  pane.textCodeName = u"kept";
  LRESULT count = -1;
  EXPECT_EQ(RunWithSteps([&] { return pane.DoModal(); },
                         {{50, [&](HWND w) {
                            count = Pane(w).FindItem(1001)->SendMessage(CB_GETCOUNT, 0, 0);
                            ClickItem(Pane(w), IDOK);
                          }}}),
            IDOK);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(pane.textCodeName, u"");
}

}  // namespace loadpanestest
