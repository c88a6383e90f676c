// The external-character converter run modally with a recording stand-in
// in place of its outside control: what "ｺﾝﾊﾞｰﾄ(&C)" hands the control for
// the typed names, kinds and dot sizes, the questions and refusals on the
// way (each with the focus on the field at fault), the progress bar
// under the control's events, the picture of the dialog under fed input,
// and the start that needs the maker's machine key for writing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "GaijiConverter.h"
#include "GaijiConverterDialog.h"
#include "GaijiTestSupport.h"
#include "ReferencePicture.h"
#include "WindowPicture.h"
#include "outside/GaijiControlMembers.h"
#include "win/Dialog.h"
#include "win/ProgressBar.h"
#include "win/Registry.h"
#include "win/Text.h"

namespace gaiji_converter_dialog_test {

using Dialog = CGaijiConverterDialog;
using gaijitest::PutLong;
using gaijitest::PutText;

constexpr char16_t kMakerKey[] = u"SOFTWARE\\Brindlewax";
// The first lines of the messages the cases meet.
const std::u16string kNoSource = u"外字ファイル名を指定してください。";
const std::u16string kNoHalfSource = u"半角外字ファイル名を指定してください。";
const std::u16string kNoOutput = u"TrueType外字ファイル名を指定してください。";
const std::u16string kSourceMissing = u"外字ファイルが見つかりません。";
const std::u16string kHalfSourceMissing = u"半角外字ファイルが見つかりません。";
const std::u16string kFolderMissing = u"TrueType外字ファイルを作るフォルダが見つかりません。";
const std::u16string kOutputExists = u"TrueType外字ファイルは既にあります。上書きしますか?";
const std::u16string kHalfOutputExists = u"TrueTypeファイルは既にあります。上書きしますか?";
const std::u16string kConverted = u"コンバートが終了しました。";
const std::u16string kFailed = u"外字をコンバートできませんでした。";
std::u16string FaceQuestion(const std::u16string& face) {
  return u"書体名を「" + face + u"」にします。よろしいですか?";
}

class GaijiConverterDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialogkeys::GuardDialogRun(guard_);
    guard_.Reset([] { RegDeleteTreeW(HKEY_LOCAL_MACHINE, kMakerKey); });
    Touch("mine.UFO");
    Touch("x.ufo");
  }
  void Touch(const std::string& name) { std::ofstream(folder_.Linux() / name) << "x"; }
  std::u16string Path(const std::string& name) {
    return win::AnsiToWideLenient(folder_.Windows(name));
  }

  // What the user types before "ｺﾝﾊﾞｰﾄ(&C)".
  struct Input {
    std::u16string source;
    std::u16string output;
    std::u16string face;
    bool halfWidth = false;
    int dotSizeItem = 0;
  };
  // What a run shows.
  struct Run {
    std::vector<std::u16string> messages;
    std::u16string source, output, face;  // the fields afterwards
    int focus = 0;                        // the focused field afterwards
    bool converted = false;               // method 11 ran
    std::u16string putSource, putOutput, putFace;
    LONG putDotSize = 0, putHalfWidth = 0, putStep = 0;
    std::vector<LRESULT> positions;  // the bar after each progress event
    LRESULT positionAfter = -1;
    bool registrationsEnabled = true;
    std::u16string sourceLabel, outputLabel;
  };

  // Runs the dialog: types the input, converts, answers up to three
  // message boxes with the keys, notes the state and ends with "終了". The
  // control counts a total of 250 and fires three progress events.
  Run Convert(const Input& input, std::vector<BYTE> keys = {VK_RETURN, VK_RETURN, VK_RETURN}) {
    Run run;
    Dialog dialog;
    std::vector<testsupport::DialogStep> steps;
    steps.push_back([&](HWND w) {
      if (input.halfWidth) testsupport::ClickDialogItem(w, Dialog::kHalfWidthId);
      gaijitest::SetItemText(w, Dialog::kSourceId, input.source);
      gaijitest::SetItemText(w, Dialog::kOutputId, input.output);
      gaijitest::SetItemText(w, Dialog::kFaceNameId, input.face);
      SendDlgItemMessageW(w, Dialog::kDotSizeId, CB_SETCURSEL, input.dotSizeItem, 0);
      outside::RecordingControl* control = converter_.Last();
      ASSERT_NE(control, nullptr);
      control->SetProperty(outside::kConverterTotal, outsidetest::Long(250));
      VARIANT done = outsidetest::Text(u"ＢＷＧmine");
      control->SetProperty(outside::kConverterDoneText, done);
      VariantClear(&done);
      control->Respond(outside::kConverterConvert, [&run, control, w](std::vector<VARIANT*>&,
                                                                      VARIANT* result) {
        run.converted = true;
        for (int i = 0; i < 3; ++i) {
          control->FireEvent(outside::kConverterProgress, {});
          run.positions.push_back(SendDlgItemMessageW(w, Dialog::kProgressId, PBM_GETPOS, 0, 0));
        }
        *result = outsidetest::Bool(false);
      });
      testsupport::ClickDialogItem(w, Dialog::kConvertId);
    });
    for (testsupport::DialogStep& step : gaijitest::AnswerSteps(keys, &run.messages)) {
      steps.push_back(std::move(step));
    }
    steps.push_back([&](HWND w) {
      run.source = gaijitest::FieldText(w, Dialog::kSourceId);
      run.output = gaijitest::FieldText(w, Dialog::kOutputId);
      run.face = gaijitest::FieldText(w, Dialog::kFaceNameId);
      run.focus = GetDlgCtrlID(GetFocus());
      run.positionAfter = SendDlgItemMessageW(w, Dialog::kProgressId, PBM_GETPOS, 0, 0);
      run.registrationsEnabled = gaijitest::ItemEnabled(w, Dialog::kStandardRegistrationId) &&
                                 gaijitest::ItemEnabled(w, Dialog::kExtendedRegistrationId);
      run.sourceLabel = gaijitest::ItemText(w, Dialog::kSourceLabelId);
      run.outputLabel = gaijitest::ItemText(w, Dialog::kOutputLabelId);
      testsupport::ClickDialogItem(w, Dialog::kEndId);
    });
    EXPECT_EQ(testsupport::RunDialogWithSteps(dialog, std::move(steps)), IDOK);
    if (const outside::RecordingControl* control = converter_.Last()) {
      run.putSource = PutText(*control, outside::kConverterSourceFile);
      run.putOutput = PutText(*control, outside::kConverterOutputFile);
      run.putFace = PutText(*control, outside::kConverterFaceName);
      run.putDotSize = PutLong(*control, outside::kConverterDotSize);
      run.putHalfWidth = PutLong(*control, outside::kConverterHalfWidth);
      run.putStep = PutLong(*control, outside::kConverterStep);
    }
    return run;
  }

  testsupport::ProcessStateGuard guard_;
  outside::RecordingControlClass converter_{outside::CLSID_GaijiConverterControl};
  dialogkeys::DriveCTestFolder folder_{"gaijiconverter"};
};

// The names the converter derives, one case per row: the source and output
// get their extensions unless they end in them in any case; a full-width
// face gets the prefix once; a missing face is proposed from the source's
// name (and asked); the dot size follows the list item.
TEST_F(GaijiConverterDialogTest, TheConverterGetsTheDerivedNames) {
  struct Case {
    const char* what;
    Input input;
    std::u16string source, output, face;
    LONG dotSize;
    std::vector<std::u16string> messages;
  };
  const Case cases[] = {
      {"mine gets .UFO, a face from it",
       {Path("mine"), Path("out"), u"", false, 0},
       Path("mine.UFO"),
       Path("out.TTE"),
       u"ＢＷＧmine",
       -1,
       {FaceQuestion(u"ＢＷＧmine"), kConverted}},
      {"x.ufo stays, 40 dots",
       {Path("x.ufo"), Path("out.tte"), u"face", false, 4},
       Path("x.ufo"),
       Path("out.tte"),
       u"ＢＷＧface",
       40,
       {kConverted}},
      {"a prefixed face is not doubled, 16 dots",
       {Path("mine"), Path("out"), u"ＢＷＧmine", false, 1},
       Path("mine.UFO"),
       Path("out.TTE"),
       u"ＢＷＧmine",
       16,
       {kConverted}},
      {"half-width: .TTF, no prefix, the face from the name",
       {Path("mine.UFO"), Path("half"), u"", true, 5},
       Path("mine.UFO"),
       Path("half.TTF"),
       u"mine",
       48,
       {FaceQuestion(u"mine"), kConverted}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Run run = Convert(c.input);
    EXPECT_EQ(run.messages, c.messages);
    EXPECT_TRUE(run.converted);
    EXPECT_EQ(run.source, c.source);
    EXPECT_EQ(run.output, c.output);
    EXPECT_EQ(run.face, c.face);
    EXPECT_EQ(run.putSource, c.source);
    EXPECT_EQ(run.putOutput, c.output);
    EXPECT_EQ(run.putFace, c.face);
    EXPECT_EQ(run.putDotSize, c.dotSize);
    EXPECT_EQ(run.putHalfWidth, c.input.halfWidth ? 1 : 0);
  }
}

// The bar moves by the control's step (100 full-width, 1 half-width) but
// never beyond its total (250), and returns to 0 after the conversion.
TEST_F(GaijiConverterDialogTest, TheBarFollowsTheStepUpToTheTotal) {
  const Run full = Convert({Path("mine"), Path("out"), u"f", false, 0});
  EXPECT_EQ(full.putStep, 100);
  EXPECT_EQ(full.positions, (std::vector<LRESULT>{100, 200, 250}));
  EXPECT_EQ(full.positionAfter, 0);
  const Run half = Convert({Path("mine"), Path("out"), u"f", true, 0});
  EXPECT_EQ(half.putStep, 1);
  EXPECT_EQ(half.positions, (std::vector<LRESULT>{1, 2, 3}));
}

// Half-width disables both registrations and shows its own labels; the
// overwrite question looks at the TTF file only, full-width at the TTE
// file and its TTF and EUF companions.
TEST_F(GaijiConverterDialogTest, HalfWidthTestsOnlyTheTrueTypeFile) {
  const Run fullStart = Convert({u"", u"", u"", false, 0}, {VK_RETURN});
  EXPECT_TRUE(fullStart.registrationsEnabled);
  EXPECT_EQ(fullStart.sourceLabel, u"BRIN外字ﾌｧｲﾙ名(&J)");
  EXPECT_EQ(fullStart.outputLabel, u"TrueType外字ﾌｧｲﾙ名(&T)");

  Touch("only.EUF");
  Touch("tte.TTE");
  struct Case {
    const char* what;
    std::string output;
    bool halfWidth;
    std::vector<std::u16string> messages;
  };
  const Case cases[] = {
      {"full-width: a companion EUF exists", "only", false, {kOutputExists, kConverted}},
      {"half-width: only the EUF exists", "only", true, {kConverted}},
      {"half-width: a TTE of the name exists", "tte", true, {kConverted}},
      {"full-width: the TTE exists", "tte", false, {kOutputExists, kConverted}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Run run = Convert({Path("mine.UFO"), Path(c.output), u"f", c.halfWidth, 0});
    EXPECT_EQ(run.messages, c.messages);
    EXPECT_EQ(run.registrationsEnabled, !c.halfWidth);
  }
  Touch("tte.TTF");
  const Run half = Convert({Path("mine.UFO"), Path("tte"), u"f", true, 0});
  EXPECT_EQ(half.messages, (std::vector<std::u16string>{kHalfOutputExists, kConverted}));
  EXPECT_EQ(half.sourceLabel, u"BRIN半角外字ﾌｧｲﾙ名(&J)");
  EXPECT_EQ(half.outputLabel, u"TrueTypeﾌｧｲﾙ名(&T)");
}

// Bad names are refused with their message before anything reaches the
// control, and the focus goes to the field at fault; a refused question
// ends the command too.
TEST_F(GaijiConverterDialogTest, BadNamesAreRefusedWithTheirMessage) {
  std::filesystem::create_directories(folder_.Linux() / "folder.UFO");
  struct Case {
    const char* what;
    Input input;
    std::vector<BYTE> keys;
    std::vector<std::u16string> messages;
    UINT focus;
  };
  const Case cases[] = {
      {"no source", {u"", Path("out"), u"f"}, {VK_RETURN}, {kNoSource}, Dialog::kSourceId},
      {"no half-width source", {u"", Path("out"), u"f", true}, {VK_RETURN}, {kNoHalfSource},
       Dialog::kSourceId},
      {"a pattern", {Path("*"), Path("out"), u"f"}, {VK_RETURN}, {kNoSource}, Dialog::kSourceId},
      {"a folder", {Path("folder.UFO"), Path("out"), u"f"}, {VK_RETURN}, {kNoSource},
       Dialog::kSourceId},
      {"no output", {Path("mine"), u"", u"f"}, {VK_RETURN}, {kNoOutput}, Dialog::kOutputId},
      {"the proposed face refused", {Path("mine"), Path("out"), u""}, {VK_ESCAPE},
       {FaceQuestion(u"ＢＷＧmine")}, Dialog::kFaceNameId},
      {"a missing source", {Path("gone"), Path("out"), u"f"}, {VK_RETURN}, {kSourceMissing},
       Dialog::kSourceId},
      {"a missing half-width source", {Path("gone"), Path("out"), u"f", true}, {VK_RETURN},
       {kHalfSourceMissing}, Dialog::kSourceId},
      {"a missing folder", {Path("mine"), Path("none\\out"), u"f"}, {VK_RETURN},
       {kFolderMissing}, Dialog::kOutputId},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Run run = Convert(c.input, c.keys);
    EXPECT_EQ(run.messages, c.messages);
    EXPECT_FALSE(run.converted);
    EXPECT_EQ(run.putSource, u"");
    EXPECT_EQ(run.focus, static_cast<int>(c.focus));
  }
  // Overwriting refused: nothing converted either.
  Touch("out.TTE");
  const Run kept = Convert({Path("mine"), Path("out"), u"f"}, {VK_ESCAPE});
  EXPECT_EQ(kept.messages, (std::vector<std::u16string>{kOutputExists}));
  EXPECT_FALSE(kept.converted);
  EXPECT_EQ(kept.focus, static_cast<int>(Dialog::kOutputId));
}

// A conversion the control reports failed says so.
TEST_F(GaijiConverterDialogTest, AFailedConversionIsReported) {
  Dialog dialog;
  std::vector<std::u16string> messages;
  std::vector<testsupport::DialogStep> steps;
  steps.push_back([&](HWND w) {
    gaijitest::SetItemText(w, Dialog::kSourceId, Path("mine"));
    gaijitest::SetItemText(w, Dialog::kOutputId, Path("out"));
    gaijitest::SetItemText(w, Dialog::kFaceNameId, u"f");
    converter_.Last()->SetAnswer(outside::kConverterConvert, outsidetest::Bool(true));
    testsupport::ClickDialogItem(w, Dialog::kConvertId);
  });
  for (auto& step : gaijitest::AnswerSteps({VK_RETURN}, &messages)) steps.push_back(step);
  steps.push_back([](HWND w) { testsupport::ClickDialogItem(w, Dialog::kEndId); });
  EXPECT_EQ(testsupport::RunDialogWithSteps(dialog, std::move(steps)), IDOK);
  EXPECT_EQ(messages, (std::vector<std::u16string>{kFailed}));
}

// The dialog as it opens, after the half-width kind was chosen and a name
// typed into the source field with fed keys.
TEST_F(GaijiConverterDialogTest, TheDialogLooksRightUnderFedInput) {
  Dialog dialog;
  std::vector<testsupport::DialogStep> steps;
  steps.push_back([](HWND w) {
    testsupport::ClickDialogItem(w, Dialog::kHalfWidthId);
  });
  steps.push_back([](HWND w) {
    RECT r{};
    GetWindowRect(GetDlgItem(w, Dialog::kSourceId), &r);
    BwFeedClick(r.left + 4, (r.top + r.bottom) / 2);
  });
  steps.push_back([](HWND) { dialogkeys::Type("mine"); });
  steps.push_back([](HWND w) {
    EXPECT_EQ(gaijitest::FieldText(w, Dialog::kSourceId), u"mine");
    UpdateWindow(w);
    const testsupport::Picture picture =
        testsupport::WrittenWindowPicture(w, "GaijiConverterDialog.png");
    EXPECT_TRUE(
        testsupport::MatchesReferencePicture(picture, "commondialogs/GaijiConverterDialog.png"));
    testsupport::ClickDialogItem(w, Dialog::kEndId);
  });
  EXPECT_EQ(testsupport::RunDialogWithSteps(dialog, std::move(steps)), IDOK);
}

// The start: a machine key that cannot be written shows 0x0401060D and
// nothing else; a writable one opens the converter.
TEST_F(GaijiConverterDialogTest, AnUnwritableMachineKeyStopsTheStart) {
  ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, kMakerKey, u"v", u"1"));
  ASSERT_TRUE(BwRegistryProtectKey(HKEY_LOCAL_MACHINE, kMakerKey, true));
  std::vector<std::u16string> messages;
  ASSERT_TRUE(testsupport::StartDialogSteps(gaijitest::AnswerSteps({VK_RETURN}, &messages)));
  core::RunGaijiConverter();
  EXPECT_EQ(messages, (std::vector<std::u16string>{u"外字の設定を変更する権限がありません。"}));
  EXPECT_EQ(converter_.Made().size(), 0u);

  ASSERT_TRUE(BwRegistryProtectKey(HKEY_LOCAL_MACHINE, kMakerKey, false));
  UINT opened = 0;
  ASSERT_TRUE(testsupport::StartDialogSteps({[&opened](HWND w) {
    CBxDialog* shown = CBxDialog::FromDialogWindow(w);
    opened = shown ? shown->TemplateId() : 0;
    testsupport::ClickDialogItem(w, Dialog::kEndId);
  }}));
  core::RunGaijiConverter();
  EXPECT_EQ(opened, Dialog::kTemplateId);
  EXPECT_EQ(converter_.Made().size(), 1u);
}

}  // namespace gaiji_converter_dialog_test
