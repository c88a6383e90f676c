// The slide show commands of the macros: entering and leaving the show
// (682, 680), the page-change effect (672, 679), the slide screen's
// background (678, 674, 676, 677) and the marker (681).
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "shell/DravControlApp.h"
#include "view/EditPane.h"
#include "objectmodel/EffectLibrary.h"
#include "objectmodel/attributes/Gradation.h"
#include "objectmodel/attributes/Interior.h"
#include "MacroCommandTestSupport.h"
#include "view/PaneLayout.h"
#include "RecordingScriptObject.h"
#include "objectmodel/SlideSetup.h"
#include "view/SlideShowPlayer.h"
#include "TestSupport.h"
#include "ViewFixture.h"
#include "bwpre/MacroCommandObjects.h"
#include "win/Paths.h"
#include "win/Registry.h"

namespace {

using Array = MacroArgValue::Array;

// The two refusals shared by the slide commands: an argument of the wrong kind or out of range,
// and a required one left out. More specific failures, such as a pane that is not there or an
// unknown effect name, have codes of their own.
constexpr uint32_t kSlideBadArgument = 0x2020BE9;
constexpr uint32_t kSlideMissingArgument = 0x2020BEC;

// Fixture for the slide commands, which leave their results in the document's slide setup. Run
// gives back only the error code, so tests read the effect, the background, the marker and the
// mode from slides afterwards. Most tests set a valid state first and then send bad arguments, to
// see both the code and that the state stayed.
class MacroSlideShowTest : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    ASSERT_TRUE(kMacroValueClassesRegistered);
    doc_->get()->SetActiveView(view);
    commands = MacroCommandsOf(doc_->get());
    ASSERT_NE(commands, nullptr);
    slides = doc_->get()->GetSlideSetup();
  }
  void TearDown() override {
    // TearDown also runs when an ASSERT in SetUp failed, and slides is still null then. A show
    // that a test left running is ended before the base fixture takes its view down.
    if (slides && slides->m_inSlideMode) slides->ExitSlideMode();
    ActiveViewTest::TearDown();
  }

  uint32_t Run(int32_t number, std::vector<MacroArgValue> values) {
    auto* args = new MacroCommandArgs(std::move(values));
    auto* result = new MacroCommandResult;
    // MacroRaised turns the error a command raises into a code, with 0 for success. The test's
    // references to the arguments and the result are released only after the command has returned.
    const uint32_t code = MacroRaised([&] { commands->Execute(number, args, result); });
    args->Release();
    result->Release();
    return code;
  }

  CMacroCommandSet* commands = nullptr;
  CSlideSetup* slides = nullptr;
};

TEST_F(MacroSlideShowTest, EnteringRefusesPanesTheViewDoesNotHaveAndLeavesARunningShowAlone) {
  // Splitting leaves panes 1 and 2, so 3 is a pane the view lacks and 5 is simply a bad value; the
  // two get different codes.
  CPaneSplitter* splitter = view->SplitPane(commands->GetTargetPane());
  ASSERT_NE(splitter, nullptr);
  ASSERT_EQ(view->GetPaneCount(), 2);
  EXPECT_EQ(Run(682, {int32_t{3}}), 0x2020C05u);
  EXPECT_EQ(Run(682, {int32_t{5}}), kSlideBadArgument);
  EXPECT_FALSE(slides->m_inSlideMode);
  // A pane stepping through figures shows no slides.
  CEditPane* second = view->GetPaneAtIndex(1);
  // The kind is kept so the pane can serve as a normal one later in the test. Argument 2 names the
  // pane at index 1, since the command counts from 1.
  const int16_t kind = second->GetType();
  second->SetType(CEditPane::kKindFigureStepping);
  EXPECT_EQ(Run(682, {int32_t{2}}), 0x2020C06u);
  second->SetType(kind);
  EXPECT_FALSE(slides->m_inSlideMode);

  // Page indexes include the back pages, so the page is given relative to their count. It sets the
  // second pane apart, which lets the check below tell which pane the show took its page from.
  view->GetPaneAtIndex(1)->SetCurrentPage(
      static_cast<int16_t>(doc_->get()->GetBackPageCount() + 4));
  ASSERT_EQ(Run(682, {int32_t{2}}), 0u);
  ASSERT_TRUE(slides->m_inSlideMode);
  EXPECT_EQ(doc_->get()->GetInputModeType(), 45);
  CDravView* showing = slides->GetSlideView();
  ASSERT_NE(showing->GetSlideShowPlayer(), nullptr);
  ASSERT_NE(showing->GetSlideShowPlayer()->GetSlidePane(), nullptr);
  EXPECT_EQ(showing->GetSlideShowPlayer()->GetSlidePane()->GetCurrentPage(),
            doc_->get()->GetBackPageCount() + 4)
      << "the show starts on the page the second pane shows";
  // While a show runs, even 9 is accepted, though 5 was refused before. The command returns
  // success without judging the pane, and the slide view stays the same object.
  EXPECT_EQ(Run(682, {int32_t{9}}), 0u);
  EXPECT_EQ(Run(682, {}), 0u);
  EXPECT_EQ(slides->GetSlideView(), showing);

  EXPECT_EQ(Run(680, {}), 0u);
  EXPECT_FALSE(slides->m_inSlideMode);
  // Leaving when no show is running is no error, so a macro may call 680 at any time.
  EXPECT_EQ(Run(680, {}), 0u);
}

TEST_F(MacroSlideShowTest, EffectSpeedsGiveTheTimeAndFramesOfTheTable) {
  struct Case {
    int32_t speed;
    int32_t time;
    int32_t frames;
  };
  // A higher speed means a shorter time, but not in even steps: a straight line from 3800 to 200
  // would give 1800 at speed 6, where the table has 1000. The frames follow the time at 30 a
  // second, so 1000 ms gives 30 and 200 ms gives 6.
  for (const Case& c : {Case{10, 200, 6}, Case{1, 3800, 114}, Case{6, 1000, 30}}) {
    SCOPED_TRACE(c.speed);
    ASSERT_EQ(Run(679, {u"ワイプ", u"右へ", c.speed}), 0u);
    EXPECT_EQ(slides->GetEffect().GetCode(), 0x0101u);
    EXPECT_EQ(slides->GetEffect().GetCompleteTime(), c.time);
    EXPECT_EQ(slides->GetEffect().GetFramesCount(), c.frames);
  }
  // Without a variant and a speed: the family alone, at speed 1.
  ASSERT_EQ(Run(679, {u"ボックスアウト"}), 0u);
  EXPECT_EQ(slides->GetEffect().GetCode(), 0x0D00u);
  EXPECT_EQ(slides->GetEffect().GetCompleteTime(), 3800);
  EXPECT_EQ(Run(679, {}), kSlideMissingArgument);
  EXPECT_EQ(Run(679, {u"ワイプ", u"右へ", int32_t{11}}), kSlideBadArgument);
  // A known family with a variant it does not take, then two family names that are not known. All
  // are strings and so of the right kind, which is why they get a separate code and not the one
  // for a bad argument.
  for (const std::vector<MacroArgValue>& unknown :
       {std::vector<MacroArgValue>{u"ワイプ", u"開く"}, std::vector<MacroArgValue>{u"wipe"},
        std::vector<MacroArgValue>{u"ディゾルブ"}}) {
    EXPECT_EQ(Run(679, unknown), 0x2020E2Eu);
  }
}

TEST_F(MacroSlideShowTest, AnEffectWithoutItsLibraryRaisesTheMissingLibraryError) {
  constexpr char16_t kFolderKey[] = u"SOFTWARE\\Brindlewax\\COMMON\\Setup\\Folder";
  // The library is released first, because a copy still loaded would serve the command without a
  // look at the folder.
  FreeHelperLibrary(helper_library::kEffects);
  const std::string empty = testsupport::TempRoot() + "/drive_c/noeffects";
  std::filesystem::create_directories(empty);
  ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, kFolderKey, u"Bwlib32",
                                  win::WindowsPathFromLinux(empty)));
  EXPECT_EQ(Run(679, {u"ワイプ", u"右へ"}), 0x2020BC1u);
  // With the folder put back, the same command works again in the same process, so a failed load
  // is not remembered. Restoring the key also keeps later tests from looking in the empty folder.
  ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, kFolderKey, u"Bwlib32",
                                  win::WindowsPathFromLinux(testsupport::BinDir())));
  EXPECT_EQ(Run(679, {u"ワイプ", u"右へ"}), 0u);
}

TEST_F(MacroSlideShowTest, SwitchingTheEffectReadsOnlyArgument3) {
  ASSERT_EQ(Run(679, {u"スライド", u"左へ"}), 0u);
  const uint32_t chosen = slides->GetEffect().GetCode();
  // Three zeros fill arguments 0 to 2 and change nothing. The switch is argument 3, the fourth
  // value.
  EXPECT_EQ(Run(672, {int32_t{0}, int32_t{0}, int32_t{0}}), 0u);
  EXPECT_EQ(slides->GetEffect().GetCode(), chosen);
  EXPECT_EQ(Run(672, {MacroArgValue{}, MacroArgValue{}, MacroArgValue{}, int32_t{0}}), 0u);
  EXPECT_EQ(slides->GetEffect().GetIndex(), 1);
  EXPECT_EQ(Run(672, {MacroArgValue{}, MacroArgValue{}, MacroArgValue{}, int32_t{1}}), 0u);
  // Switching on brings back the effect chosen before it was switched off, so the choice outlives
  // the off state.
  EXPECT_EQ(slides->GetEffect().GetCode(), chosen);
  EXPECT_EQ(Run(672, {MacroArgValue{}, MacroArgValue{}, MacroArgValue{}, int32_t{2}}),
            kSlideBadArgument);
}

TEST_F(MacroSlideShowTest, BackgroundKindsNeedTheirExactKeyword) {
  EXPECT_EQ(Run(678, {int32_t{1}}), kSlideMissingArgument);
  // The keyword is compared with its case: the lower-case form is refused as a bad value, not
  // reported as missing.
  EXPECT_EQ(Run(678, {int32_t{1}, u"bgcolor"}), kSlideBadArgument);
  EXPECT_EQ(Run(678, {int32_t{1}, u"BGGRAD", int32_t{2}}), 0u);
  EXPECT_EQ(slides->GetBackground().GetKind(), CSlideBackground::kGradation);
  EXPECT_EQ(slides->m_values.baseColorWhite, 0);
  // With a background set, the keyword alone changes the kind.
  EXPECT_EQ(Run(678, {MacroArgValue{}, u"BGWP"}), 0u);
  EXPECT_EQ(slides->GetBackground().GetKind(), CSlideBackground::kBitmap);
  EXPECT_EQ(Run(678, {int32_t{0}}), 0u);
  EXPECT_EQ(slides->GetBackground().GetKind(), CSlideBackground::kNone);
  EXPECT_EQ(Run(678, {int32_t{2}}), kSlideBadArgument);
}

TEST_F(MacroSlideShowTest, BackgroundColourStepsScaleBy17) {
  ASSERT_EQ(Run(674, {int32_t{15}, int32_t{0}, int32_t{0}}), 0u);
  EXPECT_EQ(slides->GetBackground().GetColour(), 255u);
  ASSERT_EQ(Run(674, {int32_t{1}, int32_t{2}, int32_t{3}}), 0u);
  // Each step from 0 to 15 is multiplied by 17, so 15 reaches 255. Steps 1, 2 and 3 become 17, 34
  // and 51, with red in the low byte, then green, then blue.
  EXPECT_EQ(slides->GetBackground().GetColour(), 17u + (34u << 8) + (51u << 16));
  EXPECT_EQ(Run(674, {int32_t{16}, int32_t{0}, int32_t{0}}), kSlideBadArgument);
  EXPECT_EQ(Run(674, {int32_t{0}, int32_t{0}}), kSlideMissingArgument);
  EXPECT_EQ(slides->GetBackground().GetColour(), 17u + (34u << 8) + (51u << 16));
  ASSERT_EQ(Run(676, {u"Z:\\pictures\\wall.bmp"}), 0u);
  EXPECT_EQ(slides->GetBackground().GetPath(), u"Z:\\pictures\\wall.bmp");
  EXPECT_EQ(Run(676, {}), kSlideMissingArgument);
  ASSERT_EQ(Run(676, {u""}), 0u);
  EXPECT_EQ(slides->GetBackground().GetPath(), u"") << "an empty path clears the wallpaper";
}

TEST_F(MacroSlideShowTest, GradationTakesAFullTurnAsZeroAndRefusesUnevenTransitions) {
  CGradation* gradation = slides->GetBackground().GetGradation();
  ASSERT_NE(gradation, nullptr);
  ASSERT_EQ(Run(677, {int32_t{2}, int32_t{30}, int32_t{70}, 360.0, int32_t{0xFF}, int32_t{0}}), 0u);
  EXPECT_EQ(gradation->m_gradationType, 2);
  EXPECT_EQ(gradation->m_centerX, 30);
  EXPECT_EQ(gradation->m_centerY, 70);
  EXPECT_EQ(gradation->m_slantAngle, 0);
  EXPECT_EQ(gradation->m_centerColor, 0xFFu);
  // The fraction is cut off and not rounded: 45.7 is stored as 45, where rounding would give 46.
  ASSERT_EQ(Run(677, {int32_t{1}, int32_t{0}, int32_t{0}, 45.7, int32_t{0}, int32_t{0}}), 0u);
  EXPECT_EQ(gradation->m_slantAngle, 45);

  // A valid set of six values that each refusal below spoils in one way. Its type 3 differs from
  // the stored 1, so the last check would notice a refused call that had already stored something.
  const std::vector<MacroArgValue> shape = {int32_t{3}, int32_t{0}, int32_t{0},
                                            90.0,       int32_t{0}, int32_t{0}};
  std::vector<MacroArgValue> uneven = shape;
  uneven.push_back(Array{int32_t{10}, int32_t{20}, int32_t{30}});
  uneven.push_back(Array{int32_t{1}, int32_t{2}});
  EXPECT_EQ(Run(677, uneven), kSlideBadArgument);
  std::vector<MacroArgValue> alone = shape;
  // The seventh argument without the eighth is reported as missing, because the two lists are only
  // accepted together.
  alone.push_back(Array{int32_t{10}});
  EXPECT_EQ(Run(677, alone), kSlideMissingArgument);
  std::vector<MacroArgValue> slant = shape;
  slant[3] = 360.5;
  EXPECT_EQ(Run(677, slant), kSlideBadArgument);
  EXPECT_EQ(gradation->m_gradationType, 1);
}

// Transition colours are colour values; a plain number in their place is
// refused and leaves the gradation as it was.
TEST_F(MacroSlideShowTest, GradationTakesTransitionColoursAsColourValues) {
  CGradation* gradation = slides->GetBackground().GetGradation();
  ASSERT_NE(gradation, nullptr);
  std::vector<MacroArgValue> args = {int32_t{3}, int32_t{0}, int32_t{0},
                                     90.0,       int32_t{0}, int32_t{0}};
  // The two lists pair up by index: 10 goes with the first colour and 60 with the second.
  args.push_back(Array{int32_t{10}, int32_t{60}});
  args.push_back(Array{MacroArgValue(MacroColor{0x0000FF}), MacroArgValue(MacroColor{0x00FF00})});
  ASSERT_EQ(Run(677, args), 0u);
  ASSERT_EQ(gradation->GetTransitionCount(), 2);
  EXPECT_EQ(gradation->m_colorList[0].color, 0x0000FFu);
  EXPECT_EQ(gradation->m_colorList[1].color, 0x00FF00u);
  args[7] = Array{int32_t{0x0000FF}, int32_t{0x00FF00}};
  // The type changes along with the bad colours, so a command that stored the shape before
  // checking the list would leave 4 behind instead of 3.
  args[0] = int32_t{4};
  EXPECT_EQ(Run(677, args), kSlideBadArgument);
  EXPECT_EQ(gradation->m_gradationType, 3);
  EXPECT_EQ(gradation->GetTransitionCount(), 2);
}

TEST_F(MacroSlideShowTest, TheMarkerSwitchesTheShowsInputAndTakesItsSize) {
  // The stored input mode is not the argument: 1 gives mode 1 and 0 gives mode 2. The width also
  // selects an entry in the size list, 9 the one at index 3 and 2 the one at index 1.
  ASSERT_EQ(Run(681, {int32_t{1}, int32_t{9}, int32_t{0x0000FF}}), 0u);
  EXPECT_EQ(slides->m_values.inputMode, 1);
  EXPECT_EQ(slides->GetMarker().GetType(), CSlideMarker::kPen);
  EXPECT_EQ(slides->GetMarker().GetPenWidth(), 9);
  EXPECT_EQ(slides->GetMarker().GetPenSizeIndex(), 3);
  EXPECT_EQ(Run(681, {MacroArgValue{}, int32_t{11}}), kSlideBadArgument);
  EXPECT_EQ(Run(681, {int32_t{2}}), kSlideBadArgument);
  EXPECT_EQ(slides->m_values.inputMode, 1);
  ASSERT_EQ(Run(681, {int32_t{0}, int32_t{2}}), 0u);
  EXPECT_EQ(slides->m_values.inputMode, 2);
  EXPECT_EQ(slides->GetMarker().GetPenSizeIndex(), 1);
}

// A slant or a marker size that is no number is out of range like any
// other, and the setting stays as it was.
TEST_F(MacroSlideShowTest, ANumberThatIsNoNumberIsOutOfRange) {
  CGradation* gradation = slides->GetBackground().GetGradation();
  ASSERT_NE(gradation, nullptr);
  ASSERT_EQ(Run(677, {int32_t{2}, int32_t{30}, int32_t{70}, 45.0, int32_t{0}, int32_t{0}}), 0u);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Every ordered comparison with NaN is false, so a range check that only asks whether the value
  // is too small or too large lets it through. The type changes from 2 to 3 to show up a partial
  // store.
  EXPECT_EQ(Run(677, {int32_t{3}, int32_t{30}, int32_t{70}, nan, int32_t{0}, int32_t{0}}),
            kSlideBadArgument);
  EXPECT_EQ(gradation->m_gradationType, 2);
  EXPECT_EQ(gradation->m_slantAngle, 45);
  ASSERT_EQ(Run(681, {MacroArgValue{}, int32_t{9}}), 0u);
  EXPECT_EQ(Run(681, {MacroArgValue{}, nan}), kSlideBadArgument);
  EXPECT_EQ(slides->GetMarker().GetPenWidth(), 9);
}

// A colour given as a number past the 32-bit signed range is stored with
// its 32 bits unchanged.
TEST_F(MacroSlideShowTest, AMarkerColourGivenAsALargeNumberKeepsItsBits) {
  // 4278190335 is 0xFF0000FF, more than the 2147483647 a signed 32-bit integer can hold. It is
  // passed as a double, which represents it exactly.
  ASSERT_EQ(Run(681, {MacroArgValue{}, MacroArgValue{}, 4278190335.0}), 0u);
  EXPECT_EQ(slides->GetMarker().GetColour(), 0xFF0000FFu);
}

TEST_F(MacroSlideShowTest, TheHostRecordsTheSlideGradationInPlaceOfTheInteriorOne) {
  CInterior* interior = doc_->get()->GetInterior();
  ASSERT_NE(interior, nullptr);
  // A reference and not a copy, so the handler below sees what the interior's gradation holds at
  // the moment the host is called.
  CGradation& current = interior->Gradation();
  const int16_t ownType = current.m_gradationType;
  const uint32_t ownCentre = current.m_centerColor;
  struct Seen {
    int32_t code;
    int16_t type;
    int16_t centreX;
    uint32_t centreColour;
  };
  std::vector<Seen> seen;
  bindingtest::RecordingScriptObject host;
  // The values have to be noted inside the call, since the interior has its own gradation back by
  // the time Run returns.
  host.handlers[u"Drav_OldMacIF"] = [&](const bindingtest::RecordedCall& call, SprValue*) {
    seen.push_back(
        {call.args[0].ToLong(), current.m_gradationType, current.m_centerX, current.m_centerColor});
  };
  TheDravApp().SetHostScriptObject(&host);
  // The type is chosen to differ from the interior's own: 4 normally, 5 if that is already 4.
  // Otherwise the exchange could not be seen.
  const uint32_t code = Run(677, {int32_t{ownType == 4 ? 5 : 4}, int32_t{25}, int32_t{50}, 0.0,
                                  int32_t{0x123456}, int32_t{0}});
  // The application holds a pointer to the local host, so it is taken away before the first ASSERT
  // can leave the function.
  TheDravApp().SetHostScriptObject(nullptr);
  ASSERT_EQ(code, 0u);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].code, 80);
  EXPECT_EQ(seen[0].type, ownType == 4 ? 5 : 4) << "the slide gradation while the host records";
  EXPECT_EQ(seen[0].centreX, 25);
  EXPECT_EQ(seen[0].centreColour, 0x123456u);
  EXPECT_EQ(current.m_gradationType, ownType) << "the interior's own afterwards";
  EXPECT_EQ(current.m_centerColor, ownCentre);
}

}  // namespace
