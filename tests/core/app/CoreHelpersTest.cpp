// The core's replace callbacks, small natives and helpers, reached as the
// component's events, macros and dialogs reach them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ApplicationRecords.h"
#include "CommandDialogs.h"
#include "CommandLayer.h"
#include "CoreHelpers.h"
#include "CoreNatives.h"
#include "DialogManager.h"
#include "EditModeTable.h"
#include "FrameTestSupport.h"
#include "FullScreenToolbars.h"
#include "HelpContext.h"
#include "PaperSettings.h"
#include "RecordStoreSupport.h"
#include "StatusElements.h"
#include "win/Registry.h"
#include "zidu/Dialog.h"

namespace {

using coretest::BooleanValue;
using coretest::LongValue;
using coretest::TextOf;
using frametest::AnswerLong;
using frametest::AnswerObject;
using frametest::FakeScriptObject;
using shared::ScriptArg;

// Fixture for tests that call the core's helpers against fake script objects, with dialogs
// answered by a responder instead of a user. A test first sets up what the helper will ask for,
// then reaches it by a dispatched event, a macro run or a direct call, and last compares what the
// fakes and the access record noted. The frame fixture supplies root, access and OpenDocument. The
// dialog responder lives outside the fixture object, so tests that install one rely on TearDown to
// take it away.
class CoreHelpers : public frametest::FrameTest {
 protected:
  // The responder is cleared first, so that neither the frame's own teardown nor the next test
  // meets this test's answers.
  void TearDown() override {
    BwSetDialogResponder(nullptr);
    FrameTest::TearDown();
  }
  // Dialog 366 answers OK with the file and option, or cancels with the
  // switch code.
  void ImageDialogAnswers(INT_PTR answer, const char16_t* file, int32_t option,
                          int32_t switchCode) {
    // The lambda copies its arguments, but of file it copies just the pointer, so the text must
    // outlive the dialog run, as string literals do.
    BwSetDialogResponder([=](CDialog& dialog) -> INT_PTR {
      auto* image = dynamic_cast<core::CReplaceImageDialog*>(&dialog);
      // A dialog of another class is cancelled, so an unexpected one ends in a failed expectation
      // rather than in a wrong cast.
      if (!image) return IDCANCEL;
      image->fileName = file;
      image->option = option;
      image->switchCode = switchCode;
      return answer;
    });
  }
};

// Option 3 reaches the document as -3. The recorded image is checked before the direct call, which
// runs the replacement once more and shows its return value of 1.
TEST_F(CoreHelpers, AnImageChosenForTheReplaceEventReplacesWithTheNegatedOption) {
  ImageDialogAnswers(IDOK, u"Z:\\pictures\\map.bmp", 3, core::kNoReplaceSwitch);
  FakeScriptObject& document = OpenDocument();
  Dispatch(&document, u"xbwReplaceImage", 0, &EventArguments({}));
  ASSERT_EQ(access.images.size(), 1u);
  EXPECT_EQ(access.images[0].first, u"Z:\\pictures\\map.bmp");
  EXPECT_EQ(access.images[0].second, -3);
  EXPECT_EQ(core::RunReplaceCallback(core::ReplaceEvent::Image, 0), 1);
}

// Cancelling gives 2 both with the no-switch code and with switch code 9, and in neither case does
// an image reach the document.
TEST_F(CoreHelpers, AnImageDialogLeftWithoutASwitchIsNotDone) {
  ImageDialogAnswers(IDCANCEL, u"", 0, core::kNoReplaceSwitch);
  EXPECT_EQ(core::RunReplaceCallback(core::ReplaceEvent::Image, 0), 2);
  ImageDialogAnswers(IDCANCEL, u"", 0, 9);
  EXPECT_EQ(core::RunReplaceCallback(core::ReplaceEvent::Image, 0), 2);
  EXPECT_TRUE(access.images.empty());
}

// The video frame's handler (1792) learns from its argument that it runs
// for the component's replace event (2), not for the menu (1).
std::vector<int32_t> videoFrameArguments;
// The command table takes a plain function pointer, which cannot capture, so the handler reports
// through a variable at namespace scope that the test must clear first.
int RecordVideoFrameArgument(uint32_t) {
  videoFrameArguments.push_back(core::RunningCommandArgument());
  return shared::kCommandDone;
}

// Three runs in order leave {2, 2, 1}: the dispatched event and the direct callback both run the
// handler with 2, while RunCommand on the same id runs it with 1.
TEST_F(CoreHelpers, TheVideoReplaceEventRunsTheVideoFrameCommandWithTwo) {
  videoFrameArguments.clear();
  const shared::CommandTableEntry entries[] = {{1792, &RecordVideoFrameArgument}};
  core::AddStandInCommandHandlers(entries);
  FakeScriptObject& document = OpenDocument();
  Dispatch(&document, u"xbwReplaceVideo", 0, &EventArguments({}));
  EXPECT_EQ(core::RunReplaceCallback(core::ReplaceEvent::Video, 0), 1);
  core::RunCommand(1792);
  core::CommandLayerCleanup();
  EXPECT_EQ(videoFrameArguments, (std::vector<int32_t>{2, 2, 1}));
}

TEST_F(CoreHelpers, AFigureKindChosenReplacesWithThatKind) {
  // The kind is set on the dialog object just before OK is answered, and the callback must read it
  // from there: 5 goes in and 5 arrives in access.figures, with no change of sign as there is for
  // image options.
  BwSetDialogResponder([](CDialog& dialog) -> INT_PTR {
    auto* figure = dynamic_cast<core::CReplaceFigureDialog*>(&dialog);
    if (!figure) return IDCANCEL;
    figure->figureKind = 5;
    return IDOK;
  });
  EXPECT_EQ(core::RunReplaceCallback(core::ReplaceEvent::Figure, 0), 1);
  EXPECT_EQ(access.figures, std::vector<LONG>{5});
}

TEST_F(CoreHelpers, HelpFilesOfTheHelpIds) {
  // One folder is stored with a closing backslash and the other without; the expected paths have
  // exactly one backslash before the file name in both cases.
  win::RegWriteString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax\\COMMON\\Setup\\Folder",
                      u"DRAVIK11", u"C:\\Brindlewax\\Dravik11\\");
  win::RegWriteString(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax\\COMMON\\Setup\\Folder",
                      u"PMRWIN8", u"C:\\Brindlewax\\Pemrose");
  struct Case {
    int32_t id;
    const char16_t* file;  // null: the result stays empty
  };
  const Case cases[] = {{4000, u"C:\\Brindlewax\\Dravik11\\DRAVIK11.HLP"},
                        {2001, u"C:\\Brindlewax\\Pemrose\\PMREXCEL.HLP"},
                        {1500, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    shared::OwnedScriptValue result;
    ASSERT_EQ(Run(u"DRAV_CB_HELPCONVERTFILEIDTOFILENAME", {ScriptArg::InitLong(c.id)}, &result), 0);
    if (c.file) {
      EXPECT_EQ(TextOf(result), c.file);
    } else {
      // The macro still returns 0 for an id without a help file; a missing result and an empty
      // text are both accepted as no answer.
      EXPECT_TRUE(result.IsMissing() || TextOf(result).empty());
    }
  }
}

// The fake utility records each path it is asked about, so the test sees the path after stripping
// and not just the final answer. The literal in the first call ends in three backslashes, and
// ExistFile must still be asked for C:\data.
TEST_F(CoreHelpers, PathExistsStripsEveryTrailingBackslash) {
  FakeScriptObject& utility = Object();
  std::vector<std::u16string> asked;
  utility.On(u"ExistFile", [&asked](const std::vector<const SprValue*>& args, SprValue* result) {
    asked.push_back(TextOf(*args.at(0)));
    // The script side answers -1 for true, which PathExists has to turn into 1.
    AnswerLong(result, asked.back() == u"C:\\data" ? -1 : 0);
  });
  FakeScriptObject& engine = Global(u"MacroEngine");
  engine.On(u"CreateObject",
            [&utility](const auto&, SprValue* result) { AnswerObject(result, &utility); });
  EXPECT_EQ(core::PathExists(shared::CScriptString(u"C:\\data\\\\\\")), 1);
  EXPECT_EQ(core::PathExists(shared::CScriptString(u"C:\\data")), 1);
  EXPECT_EQ(core::PathExists(shared::CScriptString(u"C:\\other\\")), 0);
  EXPECT_EQ(asked, (std::vector<std::u16string>{u"C:\\data", u"C:\\data", u"C:\\other"}));
}

// A setting is a text of seven digits. Switching A4 on writes 1111111, which reads as on, while B5
// with 0100000 reads as off: a single 1 is not enough. B5 is written first so that the last check
// can show that switching A4 leaves it alone.
TEST_F(CoreHelpers, APaperSwitchedOnIsWrittenAsSevenOnesAndReadBack) {
  EXPECT_EQ(core::WritePaperSetting(u"B5", shared::CScriptString(u"0100000")), 0);
  EXPECT_EQ(core::SetPaperSettingOn(u"A4", 1), 0);
  shared::OwnedScriptValue value;
  EXPECT_EQ(core::ReadPaperSettings(u"A4", value), 0);
  EXPECT_EQ(TextOf(value), u"1111111");
  EXPECT_EQ(core::IsPaperSettingOn(u"A4"), 1);
  EXPECT_EQ(core::IsPaperSettingOn(u"B5"), 0);
  EXPECT_EQ(core::SetPaperSettingOn(u"A4", 0), 0);
  EXPECT_EQ(core::IsPaperSettingOn(u"A4"), 0);
  // The other paper stays.
  EXPECT_EQ(core::ReadPaperSettings(u"B5", value), 0);
  EXPECT_EQ(TextOf(value), u"0100000");
}

TEST_F(CoreHelpers, FixedPointText) {
  struct Case {
    double value;
    int digits;
    int decimals;
    size_t size;
    const char* text;  // null: refused
  };
  // The refused cases are 123.0, whose three digits exceed the two allowed, and 3.14159 with size
  // 4, because "3.14" needs five bytes with its terminator. With no decimals 42.0 is written
  // without a point, and 0.05 with three decimals is padded to 0.050.
  const Case cases[] = {
      {3.14159, 6, 2, 16, "3.14"}, {3.146, 6, 2, 16, "3.15"},  {0.05, 6, 3, 16, "0.050"},
      {42.0, 6, 0, 16, "42"},      {123.0, 2, 0, 16, nullptr}, {3.14159, 6, 2, 4, nullptr},
      {-2.26, 6, 1, 16, "-2.2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The buffer is filled beforehand so that a refusal can be seen to leave it alone. The
    // function is told c.size, which may be smaller than the real array.
    char buffer[16] = "untouched";
    const int written = core::FormatFixedPoint(c.value, c.digits, c.decimals, buffer, c.size);
    if (c.text) {
      EXPECT_EQ(written, 1);
      EXPECT_STREQ(buffer, c.text);
    } else {
      EXPECT_EQ(written, 0);
      EXPECT_STREQ(buffer, "untouched");
    }
  }
}

TEST_F(CoreHelpers, FullScreenAsTheMacrosAskIt) {
  shared::OwnedScriptValue result;
  root.Property(u"DisplayFullScreen", BooleanValue(true));
  ASSERT_EQ(Run(u"DRAV_GETDISPLAYFULLSCREEN", {}, &result), 0);
  // The macro must hand back a long 1, not the boolean that the application property holds, so the
  // tag is checked as well as the value.
  EXPECT_EQ(result.tag, kSprLongTag);
  EXPECT_EQ(result.ToLong(), 1);
}

// As an in-place server the display-state record answers: its full-screen
// field is the one start-up switches full-screen display by (field 9,
// default 0), not field 10 whose default 0xFFFFFF would read as on; the
// status-bar state is the field start-up shows the status bar by (7).
TEST_F(CoreHelpers, AnInplaceServerReadsFullScreenAndStatusBarFromTheirOwnFields) {
  OpenDocument().Property(u"xbwInplaceServer", BooleanValue(true));
  // The application says full screen is on, yet the expected answer is 0: in-place, the record
  // decides and this property is ignored.
  root.Property(u"DisplayFullScreen", BooleanValue(true));
  shared::OwnedScriptValue result;
  ASSERT_EQ(Run(u"DRAV_GETDISPLAYFULLSCREEN", {}, &result), 0);
  EXPECT_EQ(result.ToLong(), 0);
  EXPECT_EQ(core::GetStatusBarState(), 1);

  // Both fields are turned round after a first read, so a value kept from that read would fail the
  // checks below.
  coretest::StoreLong(5018, 9, 1);
  coretest::StoreLong(5018, 7, 0);
  ASSERT_EQ(Run(u"DRAV_GETDISPLAYFULLSCREEN", {}, &result), 0);
  EXPECT_EQ(result.ToLong(), 1);
  EXPECT_EQ(core::GetStatusBarState(), 0);
}

// The first window's layout opens the parts, fill and line palettes and
// tiles them by the stored palette display settings: by default stacked
// against the right edge of the client area, overlapping evenly when they
// are taller together than the area; stored settings choose another edge.
TEST_F(CoreHelpers, TheFirstOpenPalettesAreTiledByTheStoredSettings) {
  OpenDocument();
  root.Property(u"ClientLeft", LongValue(10));
  root.Property(u"ClientTop", LongValue(20));
  root.Property(u"ClientWidth", LongValue(1000));
  root.Property(u"ClientHeight", LongValue(600));
  // The palette must be open, since the found window is used without a null check; the list of
  // open ids is asserted before the first use.
  auto frame = [](uint32_t id) {
    RECT rect{};
    GetWindowRect(core::FindDialogWindow(id)->GetSafeHwnd(), &rect);
    return rect;
  };

  core::OpenFirstOpenPalettes();
  std::vector<int32_t> open;
  core::GetModelessDialogIds(open);
  ASSERT_EQ(open, (std::vector<int32_t>{172, 227, 224, -1}));
  const RECT parts = frame(172);
  const int32_t width = parts.right - parts.left;
  const int32_t height = parts.bottom - parts.top;
  // Without this the palettes would fit without overlapping and the step computed below would not
  // be the one under test.
  ASSERT_GT(3 * height, 600);
  const int32_t overflow = 3 * height - 600;
  // The overflow is shared between the two gaps of three palettes. With a height of 300 it is 300,
  // so the step is 150 and the tops are 20, 170 and 320; the last palette then ends at 620, the
  // bottom of the client area.
  const int32_t step = height - height * overflow / (2 * height);
  int32_t y = 20;
  for (const uint32_t id : {172u, 227u, 224u}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(frame(id).left, 1010 - width);
    EXPECT_EQ(frame(id).top, y);
    y += step;
  }
  EXPECT_EQ(frame(224).bottom, 620);

  // The palettes are destroyed so that the second call lays out new ones by the changed setting.
  core::DestroyAllDialogs();
  coretest::StoreLong(207, 1, 4);  // along the bottom edge
  core::OpenFirstOpenPalettes();
  // Along the bottom the palettes stand side by side from the client's left edge, a full width
  // apart and without overlap, each ending at 20 + 600 = 620.
  int32_t x = 10;
  for (const uint32_t id : {172u, 227u, 224u}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(frame(id).left, x);
    EXPECT_EQ(frame(id).bottom, 620);
    x += width;
  }
}

// The clip window (369) shown beside the document window stays where it
// is, and its width is kept free on the right.
TEST_F(CoreHelpers, TilingLeavesTheClipWindowAndItsWidthAlone) {
  OpenDocument();
  root.Property(u"ClientLeft", LongValue(0));
  root.Property(u"ClientTop", LongValue(0));
  root.Property(u"ClientWidth", LongValue(1200));
  root.Property(u"ClientHeight", LongValue(900));
  core::SetFlagRecord(5057, 1);
  core::RunDialogById(core::kPartsPaletteId, nullptr, nullptr);
  const HWND clip = core::FindDialogWindow(core::kPartsPaletteId)->GetSafeHwnd();
  // Only the position changes, since the size flag is set; 33 and 44 match no edge of the client
  // area, so a tiled clip window could not land there by chance.
  SetWindowPos(clip, nullptr, 33, 44, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // A client rectangle starts at 0, so its right member is the client width. This width, not that
  // of the whole frame, is what the tiling keeps free.
  RECT clipClient{};
  GetClientRect(clip, &clipClient);

  core::OpenFirstOpenPalettes();
  RECT clipFrame{};
  GetWindowRect(clip, &clipFrame);
  EXPECT_EQ(clipFrame.left, 33);
  EXPECT_EQ(clipFrame.top, 44);
  RECT parts{};
  GetWindowRect(core::FindDialogWindow(172)->GetSafeHwnd(), &parts);
  EXPECT_EQ(parts.right, 1200 - clipClient.right);
  EXPECT_EQ(parts.top, 0);
  // The flag set for this test is put back, as flag records are global and saved by their setter.
  core::SetFlagRecord(5057, 0);
}

TEST_F(CoreHelpers, APopupMenuAtTheClientAreaOpensOnePixelInside) {
  root.Property(u"ClientLeft", LongValue(10));
  root.Property(u"ClientTop", LongValue(20));
  FakeScriptObject& menu = Object();
  std::vector<int32_t> tracked;
  menu.On(u"TrackPopup", [&tracked](const std::vector<const SprValue*>& args, SprValue*) {
    for (const SprValue* arg : args) tracked.push_back(SprToInteger(arg));
  });
  FakeScriptObject& menuBars = Global(u"MenuBars");
  // Any index but 7 leaves the result unset, so the menu is found only if the index is passed on
  // unchanged.
  menuBars.On(u"Item", [&menu](const std::vector<const SprValue*>& args, SprValue* result) {
    if (SprToInteger(args.at(0)) == 7) AnswerObject(result, &menu);
  });
  core::ShowPopupMenuAtClient(7);
  // The last two arguments are the position: client left 10 and top 20, each plus one.
  EXPECT_EQ(tracked, (std::vector<int32_t>{1, 2, 11, 21}));
}

// The wanted text is also the end of the first entry, so a search for part of the text would stop
// at 1 instead of 2. A text that is not in the list returns 0 and leaves the selection where it
// was.
TEST_F(CoreHelpers, AComboEntryIsSelectedByItsExactText) {
  FakeScriptObject& combo = Object();
  const std::vector<std::u16string> entries = {u"極小", u"小", u"中"};
  combo.Property(u"ListCount", LongValue(3));
  combo.Property(u"ListIndex", LongValue(0));
  combo.On(u"List", [&entries](const std::vector<const SprValue*>& args, SprValue* result) {
    // The script list counts from 1 and the vector from 0.
    const int32_t i = SprToInteger(args.at(0));
    static_cast<shared::ScriptValue*>(result)->InitFromScriptString(
        shared::CScriptString(entries.at(static_cast<size_t>(i - 1)).c_str()));
  });
  EXPECT_EQ(core::SelectComboItemByText(&combo, u"小"), 2);
  EXPECT_EQ(combo.Get(u"ListIndex").ToLong(), 2);
  EXPECT_EQ(core::SelectComboItemByText(&combo, u"大"), 0);
  EXPECT_EQ(combo.Get(u"ListIndex").ToLong(), 2);
}

TEST_F(CoreHelpers, TheLayoutFunctionKeysSwitchOnceEachWay) {
  MakeStatusBar({u"BW_MENU_HELP", u"InputMode", u"RIGHT", u"ComHistory", u"Guidance", u"Guidance2",
                 u"Func1_1", u"Func1_2", u"Func1_3", u"Func1_4", u"Func1_5", u"Func2_Layout"});
  FakeScriptObject& document = OpenDocument();
  document.On(u"GetEditMode", [](const auto&, SprValue* result) { AnswerLong(result, 1001); });
  std::vector<int32_t> methods;
  document.On(u"EC", [&methods](const auto& args, SprValue* result) {
    methods.push_back(SprToInteger(args.at(0)));
    AnswerLong(result, 0);
  });
  // A guidance text is set before the switch so that its return can be checked afterwards.
  core::ShowGuidanceText(u"始点を指定してください");

  core::SwitchLayoutFunctionKeys(1, 0);
  EXPECT_EQ(methods, std::vector<int32_t>{2091});
  EXPECT_EQ(core::GetCurrentHelpId(), 157);
  EXPECT_FALSE(Visible(u"Guidance"));
  // The keys are already switched, so a repeated call must not send the method a second time.
  core::SwitchLayoutFunctionKeys(1, 0);
  EXPECT_EQ(methods.size(), 1u);

  // Switching back takes the help id from the edit mode the fake document reports, 1001, and shows
  // the guidance again with its old text. No method is sent on this way, so the count stays 1.
  core::SwitchLayoutFunctionKeys(0, 0);
  EXPECT_EQ(core::GetCurrentHelpId(), core::CommandForEditMode(1001));
  EXPECT_TRUE(Visible(u"Guidance"));
  EXPECT_EQ(Caption(u"Guidance"), u"始点を指定してください");
  EXPECT_EQ(methods.size(), 1u);
}

}  // namespace
