// The dial-up disconnect prompt: when it is shown, what it says for each
// occasion, the lines it is run for, what "切断(&D)" hands the document
// utility, the do-not-show-again state it leaves, and command 2712.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../core/app/RegistryKeys.h"
#include "../../../core/maclib/MessageLibrary.h"
#include "../commondialogs/ModalDialogSteps.h"
#include "DialupPrompt.h"
#include "FileCommands.h"
#include "FileFrontEnd.h"
#include "MacroHostingTestSupport.h"
#include "OpenPathTestSupport.h"
#include "ReferencePicture.h"
#include "WindowPicture.h"
#include "bwpre/AutomationObject.h"
#include "bwvda/VdaDialup.h"

namespace dialupprompttest {

using openpathtest::Shown;
using testsupport::ClickDialogItem;

// What one prompt showed.
struct Seen {
  std::u16string first;
  std::u16string second;
  // Whether the do-not-show-again box was visible, not whether it was ticked.
  bool checkShown = false;
  RECT firstRect{};
  RECT secondRect{};
};

// Null when the window is not one of the framework's dialogs or has no such item. The closing step
// in Prompt uses this to tell the disconnect prompt from other windows.
CBxDlgItem* Item(HWND w, UINT id) {
  CBxDialog* dialog = CBxDialog::FromDialogWindow(w);
  return dialog ? dialog->FindItem(id) : nullptr;
}

// Must run before the prompt is left, because it reads the live items of the window.
Seen Look(HWND w) {
  Seen seen;
  CBxDlgItem* first = Item(w, core::CDialupDisconnectDialog::kFirstLine);
  CBxDlgItem* second = Item(w, core::CDialupDisconnectDialog::kSecondLine);
  CBxDlgItem* check = Item(w, core::CDialupDisconnectDialog::kDoNotShowCheck);
  if (!first || !second || !check) {
    // ASSERT_ macros cannot be used in a function that returns a value, so the failure is recorded
    // and an empty Seen handed back.
    ADD_FAILURE() << "not the disconnect prompt";
    return seen;
  }
  seen.first = first->GetWindowText();
  seen.second = second->GetWindowText();
  // Tests the item's own style bit, so the answer does not depend on whether the dialog around it
  // is visible.
  seen.checkShown = (check->Style() & WS_VISIBLE) != 0;
  first->GetItemRect(&seen.firstRect);
  second->GetItemRect(&seen.secondRect);
  return seen;
}

// Puts the settings, the do-not-show-again state and the connections into a known condition.
// Prompt() then queues the user's answers and runs the prompt. Afterwards a test reads `seen` for
// what was shown, Disconnects() for what the utility was told and ListRequests() for how the
// library was asked.
class DialupPrompt : public macrotest::MacroHostingTest {
 protected:
  void SetUp() override {
    MacroHostingTest::SetUp();
    // All of this outlives a single test: a state or connection left over from one would change
    // whether the next sees a prompt.
    state_.Reset(testsupport::ForgetDialogSteps)
        .Reset([] { core::DialupDoNotShowAgain() = false; })
        .Reset([] { BwVdaSetDialupConnections({}); })
        .Reset([] { BwVdaProbe().Reset(); })
        .Reset(ForgetKillDialupMsg)
        .AtEnd(core::RemoveMessageRecords);
    UseClassRegistry();
    // The command test expects this record's text when the utility reports no connection.
    const core::MessageRecord records[] = {
        {core::kNoDialupConnection, 4, u"Error", Shown(core::kNoDialupConnection), 0x0F1E, 1, u"",
         0}};
    core::InstallMessageRecords(records);
  }

  static void ForgetKillDialupMsg() {
    core::CBxCommonKey key;
    if (key.Open(core::kInternetOptionsKey, core::kKeyWriteCreate))
      key.DeleteValue(nullptr, core::kKillDialupMessageValue);
  }
  static void SetKillDialupMsg(LONG value) {
    core::CBxCommonKey key;
    ASSERT_TRUE(key.Open(core::kInternetOptionsKey, core::kKeyWriteCreate));
    key.SetValue(nullptr, core::kKillDialupMessageValue, value);
  }
  // Keeps a missing setting apart from one that is 0: a missing key or value gives nullopt.
  // AMissingSettingIsWrittenOne depends on the difference.
  static std::optional<LONG> KillDialupMsg() {
    core::CBxCommonKey key;
    LONG value = 0;
    if (!key.Open(core::kInternetOptionsKey) ||
        key.QueryValue(nullptr, core::kKillDialupMessageValue, &value) != ERROR_SUCCESS)
      return std::nullopt;
    return value;
  }

  // Runs the prompt; each prompt that opens is looked at and left by the
  // button of the next entry of `buttons` (after ticking the check box
  // when `tick`).
  void Prompt(int32_t occasion, int32_t value, int32_t force, std::vector<UINT> buttons,
              bool tick = false) {
    std::vector<testsupport::DialogStep> steps;
    // With no buttons just the closing step below is queued. A test passing {} thus learns from
    // the size of `seen` whether a prompt opened, without having to expect one.
    for (UINT button : buttons) {
      steps.push_back([this, button, tick](HWND w) {
        seen.push_back(Look(w));
        // Ticked before the button is clicked, because the button closes the prompt.
        if (tick) ClickDialogItem(w, core::CDialupDisconnectDialog::kDoNotShowCheck);
        ClickDialogItem(w, button);
      });
    }
    // A prompt beyond those expected is closed and counted too.
    steps.push_back([this](HWND w) {
      // Leaves a window that is not the disconnect prompt uncounted and untouched.
      if (!Item(w, core::CDialupDisconnectDialog::kFirstLine)) return;
      seen.push_back(Look(w));
      ClickDialogItem(w, IDCANCEL);
    });
    // Queued ahead of the call, because the prompt does not return until a step has closed it.
    ASSERT_TRUE(testsupport::StartDialogSteps(std::move(steps)));
    // The result is 1 whether a prompt was shown, suppressed or cancelled, so it says nothing
    // about the user's answer.
    EXPECT_EQ(core::DialupDisconnectPrompt(occasion, value, force), 1);
    // The closing step is normally still waiting here. Dropped, it cannot answer a dialog that
    // opens later.
    testsupport::ForgetDialogSteps();
  }

  // The recorder's log cut at its line breaks, keeping the calls to DisconnectDialup in the order
  // they were made.
  std::vector<std::u16string> Disconnects() const {
    std::vector<std::u16string> lines;
    const std::u16string log = recorder.Log();
    size_t start = 0;
    while (start < log.size()) {
      const size_t end = log.find(u'\n', start);
      // For a last line without a break `end` is npos, and substr stops at the end of the log.
      // "a\nb" gives "a" and then "b".
      const std::u16string line = log.substr(start, end - start);
      if (line.find(u"DisconnectDialup") != std::u16string::npos) lines.push_back(line);
      if (end == std::u16string::npos) break;
      start = end + 1;
    }
    return lines;
  }

  // The first argument of each request for the library's connection list: 0 for a forced prompt, 1
  // for any other. An empty result means the library was not asked at all.
  std::vector<int64_t> ListRequests() const {
    std::vector<int64_t> modes;
    for (const win::StandInCall& call : BwVdaProbe().Calls())
      if (call.entry == "VdaGetDialupConnections") modes.push_back(call.args.at(0));
    return modes;
  }

  // Only ever added to by the steps, so a test that runs several prompts clears it in between.
  std::vector<Seen> seen;
};

TEST_F(DialupPrompt, EachOccasionHasItsLines) {
  BwVdaSetDialupConnections({{7, u"Office"}});
  struct Case {
    int32_t occasion;
    const char16_t* first;
    const char16_t* second;
  } cases[] = {{0, u"文書の読み込みを完了しました。", u"回線を切断しますか？"},
               {1, u"文書の保存を完了しました。", u"回線を切断しますか？"},
               {2, u"回線を切断しますか？", u""}};
  std::vector<Seen> all;
  for (const Case& c : cases) {
    seen.clear();
    // The second argument, 1, makes the check box appear; with 0 it is hidden.
    Prompt(c.occasion, 1, 0, {IDCANCEL});
    ASSERT_EQ(seen.size(), 1u) << c.occasion;
    EXPECT_EQ(seen[0].first, c.first) << c.occasion;
    EXPECT_EQ(seen[0].second, c.second) << c.occasion;
    EXPECT_TRUE(seen[0].checkShown) << c.occasion;
    all.push_back(seen[0]);
  }
  // Occasions 0 and 1 keep the template's places; the question alone sits
  // midway between them.
  const RECT upper = all[0].firstRect;
  const RECT lower = all[0].secondRect;
  EXPECT_EQ(all[1].firstRect.top, upper.top);
  // The midpoint below tells the places apart only if the two lines differ in height on the
  // dialog.
  EXPECT_LT(upper.top, lower.top);
  // Halved in whole numbers: tops of 10 and 31, for instance, would put the question at 20. Height
  // and left edge stay those of the first line.
  EXPECT_EQ(all[2].firstRect.top, (upper.top + lower.top) / 2);
  EXPECT_EQ(all[2].firstRect.bottom - all[2].firstRect.top, upper.bottom - upper.top);
  EXPECT_EQ(all[2].firstRect.left, upper.left);
  // Keeping the line hands nothing to the utility.
  EXPECT_TRUE(Disconnects().empty());
  // The connection list taken from the library must be closed even when the user keeps the line.
  EXPECT_EQ(BwVdaDialupListsOpen(), 0);
}

TEST_F(DialupPrompt, TwoLinesGiveTwoPromptsInListOrderAndDisconnectHandsTheLineOver) {
  BwVdaSetDialupConnections({{7, u"Office"}, {12, u"自宅回線"}});
  // The first prompt is cancelled and the second disconnects, so only handle 12 may reach the
  // utility. Handing over the wrong entry would show up as handle 7.
  Prompt(0, 1, 0, {IDCANCEL, core::CDialupDisconnectDialog::kDisconnectButton});
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(Disconnects(), std::vector<std::u16string>{
                               u"BW.DocumentUtility.1.DisconnectDialup({Handle: 12, "
                               u"EntryName: \"自宅回線\"})"});
  // One request serves both prompts: the list is not fetched again for the second line.
  EXPECT_EQ(ListRequests(), std::vector<int64_t>{1});
  EXPECT_EQ(BwVdaDialupListsOpen(), 0);
}

// An entry with handle 0 gets no prompt, and the entries after it are still offered: the one
// prompt seen belongs to handle 5.
TEST_F(DialupPrompt, ALineWithoutAHandleIsSkipped) {
  BwVdaSetDialupConnections({{0, u"壊れた記録"}, {5, u"Office"}});
  Prompt(0, 1, 0, {core::CDialupDisconnectDialog::kDisconnectButton});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(Disconnects(), std::vector<std::u16string>{
                               u"BW.DocumentUtility.1.DisconnectDialup({Handle: 5, "
                               u"EntryName: \"Office\"})"});
}

// The cases spell out the rule. Without force, a setting of 0 suppresses every occasion tried, and
// the do-not-show-again state suppresses occasions 0 and 1 but not 2. Force 1 overrides both.
TEST_F(DialupPrompt, WhenThePromptIsShown) {
  BwVdaSetDialupConnections({{7, u"Office"}});
  struct Case {
    LONG kill;
    bool doNotShow;
    int32_t occasion;
    int32_t force;
    bool shown;
  } cases[] = {{1, false, 0, 0, true},  {1, true, 0, 0, false}, {1, true, 1, 0, false},
               {1, true, 2, 0, true},   {0, false, 2, 0, false}, {0, false, 0, 0, false},
               {0, true, 0, 1, true},   {1, true, 0, 1, true}};
  for (const Case& c : cases) {
    SetKillDialupMsg(c.kill);
    core::DialupDoNotShowAgain() = c.doNotShow;
    seen.clear();
    // Clears the recorded calls, so that ListRequests() covers this case alone.
    BwVdaProbe().Reset();
    Prompt(c.occasion, 1, c.force, {});
    EXPECT_EQ(seen.size(), c.shown ? 1u : 0u)
        << c.kill << c.doNotShow << c.occasion << c.force;
    // Forced prompts ask the library with 0, the others with 1.
    EXPECT_EQ(ListRequests(),
              c.shown ? std::vector<int64_t>{c.force == 1 ? 0 : 1} : std::vector<int64_t>{});
  }
}

TEST_F(DialupPrompt, AMissingSettingIsWrittenOne) {
  // SetUp removed the value, which is the starting point this test needs.
  ASSERT_FALSE(KillDialupMsg());
  // No connections are set, so no prompt opens, yet the missing setting is still written.
  Prompt(0, 1, 0, {});
  EXPECT_EQ(KillDialupMsg(), 1);
  SetKillDialupMsg(0);
  Prompt(0, 1, 0, {});
  // A value that is already there is kept, even when it is 0.
  EXPECT_EQ(KillDialupMsg(), 0);
}

TEST_F(DialupPrompt, TheCheckBoxBecomesTheDoNotShowAgainState) {
  BwVdaSetDialupConnections({{7, u"Office"}, {8, u"Home"}});
  // Ticked: the second line's prompt is spared as well.
  Prompt(0, 1, 0, {IDCANCEL}, true);
  EXPECT_EQ(seen.size(), 1u);
  // The prompt was left by cancel, so the tick counts without a disconnect.
  EXPECT_TRUE(core::DialupDoNotShowAgain());
  // The next open passes without a prompt.
  seen.clear();
  Prompt(0, 1, 0, {});
  EXPECT_TRUE(seen.empty());
  // Show-check 0 hides the box, and the state it leaves is unchecked.
  seen.clear();
  // Occasion 2 is shown although the state is still set from above, and both lines get their
  // prompt because the hidden box leaves nothing ticked after the first.
  Prompt(2, 0, 0, {IDCANCEL, IDCANCEL});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_FALSE(seen[0].checkShown);
  EXPECT_FALSE(core::DialupDoNotShowAgain());
}

// Command 2712 asks the document utility first: no record, no prompt.
TEST_F(DialupPrompt, TheCommandOffersTheLinesTheUtilityReports) {
  BwVdaSetDialupConnections({{7, u"Office"}});
  // This setting and the state below would each suppress an unforced prompt of some occasion, so
  // the prompt seen later in this test must be a forced one.
  SetKillDialupMsg(0);
  core::DialupDoNotShowAgain() = true;
  EXPECT_EQ(core::RunFileCommand(core::kDialupDisconnectCommand), 1);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{Shown(core::kNoDialupConnection)});
  EXPECT_TRUE(ListRequests().empty());

  // A record: the prompt, forced, of occasion 2 without the check box.
  shared::OwnedScriptValue record;
  // An empty record is enough: the command looks for a record as the answer, and the lines
  // themselves come from the library.
  record.InitRecord();
  VARIANT answer;
  SprValueToVariant(&record, &answer);
  ASSERT_EQ(answer.vt, VT_DISPATCH);
  recorder.Answer(outside::kDocumentUtilityProgId, u"GetDialupConnectList", &answer);
  VariantClear(&answer);
  // Drops the message of the first run, so that the check for no boxes below speaks for the second
  // run alone.
  boxes.clear();
  std::vector<testsupport::DialogStep> steps{[this](HWND w) {
    seen.push_back(Look(w));
    ClickDialogItem(w, core::CDialupDisconnectDialog::kDisconnectButton);
  }};
  ASSERT_TRUE(testsupport::StartDialogSteps(std::move(steps)));
  EXPECT_EQ(core::RunFileCommand(core::kDialupDisconnectCommand), 1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, u"回線を切断しますか？");
  EXPECT_FALSE(seen[0].checkShown);
  EXPECT_TRUE(boxes.empty());
  // The single request carries 0, the mark of a forced prompt.
  EXPECT_EQ(ListRequests(), std::vector<int64_t>{0});
  EXPECT_EQ(Disconnects().size(), 1u);
}

TEST_F(DialupPrompt, TheSavedPromptLooksAsTheUserSeesIt) {
  BwVdaSetDialupConnections({{7, u"Office"}});
  testsupport::Picture picture;
  // Both steps act on the same prompt. The first ticks the box and leaves the window open; the
  // second takes the picture and only then closes it, since afterwards there is no window to draw.
  std::vector<testsupport::DialogStep> steps{
      [](HWND w) { ClickDialogItem(w, core::CDialupDisconnectDialog::kDoNotShowCheck); },
      [&picture](HWND w) {
        picture = testsupport::WrittenWindowPicture(w, "dialup_prompt.png");
        ClickDialogItem(w, IDCANCEL);
      }};
  ASSERT_TRUE(testsupport::StartDialogSteps(std::move(steps)));
  core::DialupDisconnectPrompt(core::kDialupAfterSave, 1, 0);
  // Confirms that the tick took effect, so the picture compared below is of a prompt with its box
  // ticked.
  EXPECT_TRUE(core::DialupDoNotShowAgain());
  EXPECT_TRUE(testsupport::MatchesReferencePicture(picture, "dialogs/dialup_prompt.png"));
}

}  // namespace dialupprompttest
