// The internet disk's dialogs made from the core's templates: the toggle
// of the introduction and the show-at-start setting its buttons save, its
// end codes, the first-use dialog with and without the sign-up program,
// the sign-up program started through it, and the layout both information
// dialogs take when they start and first paint.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../core/controls/BitmapLabels.h"
#include "../../core/controls/BuiltInCtrl.h"
#include "../../core/framework/BxDlgItem.h"
#include "../../core/framework/ResourceModules.h"
#include "../commondialogs/FileDialogRun.h"
#include "ApplicationRecords.h"
#include "FrameTestSupport.h"
#include "InternetDiskDialogs.h"
#include "MessageLibrary.h"
#include "ReferencePicture.h"
#include "WindowPicture.h"
#include "win/Process.h"
#include "win/Resources.h"
#include "zidu/Dialog.h"

namespace internet_disk_dialogs_test {

using Intro = core::CInternetDiskIntroDialog;
using Hint = core::CInternetDiskHintDialog;

// Drains the thread's message queue and returns once it is empty, without waiting. Windows hands
// out WM_PAINT only when nothing else is queued, so pending painting is done by the time this
// returns.
void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// The item must exist in the dialog. Its window rectangle comes in screen coordinates; mapping
// from the null window to the dialog treats the RECT as two points, so both corners become client
// coordinates that compare directly with Client().
RECT ClientRectOf(HWND dialog, UINT id) {
  RECT r{};
  HWND item = GetDlgItem(dialog, static_cast<int>(id));
  GetWindowRect(item, &r);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

RECT Client(HWND dialog) {
  RECT r{};
  GetClientRect(dialog, &r);
  return r;
}

// Holds what the tests share: the one dialog opened without a modal loop, the program paths passed
// to the process start responder, and whether such a start succeeds. Tests that run a dialog
// modally keep it on their own stack and leave dialog_ empty.
class InternetDiskDialogs : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    const core::MessageRecord records[] = {
        {core::kJoinQuestionMessage, 1, u"Question", u"join now?", 0x1289, 1, u"", 0},
        {core::kSignUpNotStartedMessage, 4, u"Error", u"not started", 0x128A, 1, u"", 0},
    };
    core::InstallMessageRecords(records);
    // The path is recorded before the outcome is decided, so a start that fails still shows up in
    // started. An empty optional plays the failed start.
    BwSetProcessStartResponder(
        [this](const std::u16string& program,
               const std::vector<std::u16string>& arguments) -> std::optional<DWORD> {
          started.push_back(program);
          if (!programStarts) return std::nullopt;
          return 4242;
        });
  }
  // The process start responder captures this fixture, so it is removed before the fixture goes
  // away. A window still open is destroyed before its dialog object is deleted, and the saved
  // setting goes back to FALSE so that no test inherits it. The base class comes down last.
  void TearDown() override {
    BwSetProcessStartResponder(nullptr);
    BwSetDialogResponder(nullptr);
    filedialogtest::TheRun() = filedialogtest::Run{};
    if (dialog_ && dialog_->GetSafeHwnd()) dialog_->DestroyWindow();
    dialog_.reset();
    core::SetIntroductionShownAtStart(FALSE);
    core::ReleaseLibraryRecords();
    FrameTest::TearDown();
  }

  template <typename Dialog>
  Dialog& Open(std::unique_ptr<Dialog> made, UINT templateId) {
    // The reference is taken before the pointer moves into dialog_, because made is empty
    // afterwards. The fixture owns the dialog, so the returned reference holds until the next Open
    // or TearDown.
    Dialog& dialog = *made;
    dialog_ = std::move(made);
    EXPECT_TRUE(dialog_->CreateFromTemplate(templateId, nullptr));
    // The dialogs finish part of their layout at the first painting, and a hidden window gets no
    // paint message. Showing, updating and pumping here lets callers measure the final positions
    // straight away.
    ShowWindow(Window(), SW_SHOW);
    UpdateWindow(Window());
    Pump();
    return dialog;
  }
  HWND Window() const { return dialog_->GetSafeHwnd(); }
  void Click(UINT id) {
    SendMessageW(Window(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    Pump();
  }
  // Runs a dialog modally while the user takes the steps, each a little
  // after the one before (a step that opens a nested dialog leaves the
  // next steps to it): the dialog's end code.
  static INT_PTR RunModal(CBxDialog& dialog, std::vector<std::function<void(HWND)>> acts) {
    // The acts become timed steps because DoModal blocks until the dialog ends. They may capture
    // the caller's locals by reference, since this returns only after the modal run.
    std::vector<filedialogtest::Step> steps;
    for (auto& act : acts) steps.push_back({20, act});
    return filedialogtest::RunWithSteps([&dialog] { return dialog.DoModal(); }, steps);
  }

  std::unique_ptr<CBxDialog> dialog_;
  std::vector<std::u16string> started;
  bool programStarts = true;
};

// A click of the user in the active dialog.
void ClickIn(HWND, UINT id) {
  // The click goes to the active window, not to the handle passed in, so the same helper reaches a
  // nested dialog while one is open. Callers may therefore pass nullptr.
  SendMessageW(GetActiveWindow(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
}
void Toggle(HWND) {
  SendMessageW(GetActiveWindow(), WM_COMMAND,
               MAKEWPARAM(core::CInternetDiskIntroDialog::kToggleId, 0), 0);
}

TEST_F(InternetDiskDialogs, TheToggleSwitchesAndEveryButtonButItSavesItsState) {
  struct Case {
    BOOL startsShown;
    int toggles;
    UINT button;
    INT_PTR result;
    BOOL saved;
  };
  // For example, the third case starts shown, toggles once to not shown and closes: the dialog
  // ends with IDOK and FALSE is saved. The last two cases show that the sign-up page button saves
  // too, but ends with its own code.
  const Case cases[] = {
      // Twice and close: the state the dialog started with.
      {TRUE, 2, Intro::kCloseId, IDOK, TRUE},
      {FALSE, 2, Intro::kCloseId, IDOK, FALSE},
      {TRUE, 1, Intro::kCloseId, IDOK, FALSE},
      {FALSE, 1, Intro::kSignUpPageId, core::kSignUpPageButton, TRUE},
      {TRUE, 1, Intro::kSignUpPageId, core::kSignUpPageButton, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shown " << c.startsShown << ", " << c.toggles
                                    << " toggles, button " << c.button);
    core::SetIntroductionShownAtStart(c.startsShown);
    Intro dialog;
    std::vector<BOOL> states;
    std::vector<std::function<void(HWND)>> acts;
    for (int i = 0; i < c.toggles; ++i) {
      acts.push_back([&](HWND w) {
        Toggle(w);
        states.push_back(dialog.ShowsAtNextStart());
        // The toggle alone saves nothing.
        EXPECT_EQ(core::IsIntroductionShownAtStart(), c.startsShown);
      });
    }
    acts.push_back([&](HWND w) { ClickIn(w, c.button); });
    const INT_PTR result = RunModal(dialog, acts);
    EXPECT_EQ(result, c.result);
    // The first recorded state follows a single toggle, so it is the opposite of the start however
    // many toggles come after it. Each case needs at least one toggle, because front() on an empty
    // vector is undefined.
    EXPECT_EQ(states.front(), !c.startsShown);
    EXPECT_EQ(core::IsIntroductionShownAtStart(), c.saved);
    // The setting is kept where the next run reads it.
    core::ReleaseLibraryRecords();
    EXPECT_EQ(core::IsIntroductionShownAtStart(), c.saved);
  }
}

// The bitmap resource a DIB label shows for a picture number.
const void* PictureResource(WORD picture) {
  // The raw resource address serves as the picture's identity: the test compares it with the
  // address the label holds, not the bytes behind it. Null means no module has the bitmap.
  HMODULE module = core::FindResourceModule(kResourceTypeBitmap, picture);
  DWORD size = 0;
  return module ? core::GetRawResource(module, MAKEINTRESOURCEA(picture),
                                       MAKEINTRESOURCEA(kResourceTypeBitmap), &size)
                : nullptr;
}

// The toggle is a label that tells its clicks (style bit 0x80); a click on
// its own window switches the setting and its picture, 0x304 while off and
// 0x305 while on.
TEST_F(InternetDiskDialogs, AClickOnTheToggleItselfSwitchesItsPicture) {
  core::SetIntroductionShownAtStart(FALSE);
  Intro& dialog = Open(std::make_unique<Intro>(), core::kInternetDiskIntroDialogId);
  HWND toggle = GetDlgItem(Window(), static_cast<int>(Intro::kToggleId));
  IBxCtrl* part = FindNativeControl(toggle);
  auto* label = part ? dynamic_cast<BWDIBLabel10*>(part->Control()) : nullptr;
  ASSERT_NE(label, nullptr);
  EXPECT_NE(label->LabelStyle() & 0x80, 0u);
  // Both pictures must be found first; otherwise a label without a picture would match a missing
  // resource, null against null, and the comparisons below would prove nothing.
  ASSERT_NE(PictureResource(0x304), nullptr);
  ASSERT_NE(PictureResource(0x305), nullptr);
  EXPECT_EQ(static_cast<const void*>(label->Dib()), PictureResource(0x304));
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    // The press and release go to the label's own window, so the label itself has to turn them
    // into a click for the dialog. Toggle() skips that part by sending the dialog the command
    // directly.
    SendMessageW(toggle, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageW(toggle, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    Pump();
    EXPECT_EQ(dialog.ShowsAtNextStart(), on ? TRUE : FALSE);
    EXPECT_EQ(static_cast<const void*>(label->Dib()), PictureResource(on ? 0x305 : 0x304));
  }
}

TEST_F(InternetDiskDialogs, TheFirstUseDialogOffersJoiningOnlyWithTheSignUpProgram) {
  for (BOOL found : {FALSE, TRUE}) {
    SCOPED_TRACE(found);
    auto made = std::make_unique<core::CFirstInternetUseDialog>();
    // Set before Open creates the window, so that the dialog already knows it when it starts and
    // sets up its buttons.
    made->m_programFound = found;
    core::CFirstInternetUseDialog& dialog = Open(std::move(made), core::kFirstInternetUseDialogId);
    CBxDlgItem* join = dialog.FindItem(IDOK);
    CBxDlgItem* cancel = dialog.FindItem(IDCANCEL);
    ASSERT_NE(join, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(join->IsVisibleAndEnabled(), found != FALSE);
    char16_t text[32] = {};
    cancel->GetWindowText(reinterpret_cast<LPWSTR>(text), 32);
    EXPECT_EQ(std::u16string(text), found ? u"ｷｬﾝｾﾙ" : u"閉じる");
    // The next pass puts a new dialog into dialog_ and thereby deletes this one, so its window has
    // to be gone by then.
    dialog.DestroyWindow();
  }
}

TEST_F(InternetDiskDialogs, JoiningAsksFirstAndEndsWithOneOnlyOnYes) {
  struct Case {
    int answer;
    INT_PTR result;
  };
  // Answer 5 is yes and ends the dialog with 1. Both no (6) and an answer that is neither (2) end
  // it with 2.
  const Case cases[] = {{5, 1}, {6, 2}, {2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    answer = c.answer;
    boxes.clear();
    core::CFirstInternetUseDialog dialog;
    dialog.m_programFound = TRUE;
    EXPECT_EQ(RunModal(dialog, {[](HWND w) { ClickIn(w, IDOK); }}), c.result);
    EXPECT_EQ(Texts(), std::vector<std::u16string>{u"join now?"});
  }
}

TEST_F(InternetDiskDialogs, FirstUseStartsTheSignUpProgramAndTheIntroductionKnowsTheUserJoined) {
  struct Case {
    bool starts;
    int answer;
    std::vector<std::u16string> started;
    BOOL joined;
    std::vector<std::u16string> texts;
  };
  // A path with a blank stays one program path.
  const std::u16string program = u"C:\\Brin Net\\Corvane.exe";
  // In the last case the user says yes but the start fails: the path is still recorded, the user
  // does not count as joined, and the error box follows the question.
  const Case cases[] = {
      {true, 5, {program}, TRUE, {u"join now?"}},
      {true, 6, {}, FALSE, {u"join now?"}},
      {false, 5, {program}, FALSE, {u"join now?", u"not started"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.starts << ", answer " << c.answer);
    programStarts = c.starts;
    answer = c.answer;
    boxes.clear();
    started.clear();
    core::SetIntroductionShownAtStart(TRUE);
    Intro intro;
    intro.m_programFound = TRUE;
    intro.m_programPath = program;
    std::u16string nestedCaption;
    bool introStillOpen = false;
    const INT_PTR result =
        RunModal(intro, {// First use switches the toggle off and saves it before 405.
                         [](HWND w) {
                           // The setting was TRUE, so one toggle makes it FALSE. The click then
                           // stays inside its SendMessage for as long as the nested dialog runs,
                           // which is why the next step acts on that dialog.
                           Toggle(w);
                           ClickIn(w, Intro::kFirstUseId);
                         },
                         [&](HWND) {
                           wchar_t text[64] = {};
                           GetWindowTextW(GetActiveWindow(), reinterpret_cast<LPWSTR>(text), 64);
                           nestedCaption = reinterpret_cast<const char16_t*>(text);
                           EXPECT_FALSE(core::IsIntroductionShownAtStart());
                           ClickIn(nullptr, IDOK);
                         },
                         [&](HWND w) {
                           // By now the nested dialog has ended, so the introduction must be the
                           // active window again; had it closed as well, the handles would differ.
                           introStillOpen = GetActiveWindow() == intro.GetSafeHwnd();
                           ClickIn(w, Intro::kCloseId);
                         }});
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(nestedCaption, u"初めてｲﾝﾀｰﾈｯﾄを利用する");
    EXPECT_TRUE(introStillOpen);
    EXPECT_EQ(started, c.started);
    EXPECT_EQ(intro.m_joined, c.joined);
    EXPECT_EQ(Texts(), c.texts);
  }
}

TEST_F(InternetDiskDialogs, TheIntroductionLaysItselfOutUnderTheBanner) {
  Intro& dialog = Open(std::make_unique<Intro>(), core::kInternetDiskIntroDialogId);
  const HWND w = Window();
  const RECT client = Client(w);
  const RECT banner = ClientRectOf(w, Intro::kBannerId);
  const RECT left = ClientRectOf(w, Intro::kLeftPictureId);
  const RECT close = ClientRectOf(w, Intro::kCloseId);
  const RECT page = ClientRectOf(w, Intro::kSignUpPageId);
  const RECT first = ClientRectOf(w, Intro::kFirstUseId);
  const RECT toggle = ClientRectOf(w, Intro::kToggleId);
  // The banner's width sets the client width and the buttons line up from the right. With a banner
  // 400 wide and a close button 80 wide, the close button spans 312 to 392 and the sign-up page
  // button ends at 308.
  EXPECT_EQ(client.right, banner.right - banner.left);
  EXPECT_EQ(left.left, 0);
  EXPECT_EQ(left.top, banner.bottom);
  EXPECT_EQ(close.right, client.right - 8);
  EXPECT_EQ(close.top, left.bottom + 8);
  EXPECT_EQ(page.right, close.left - 4);
  EXPECT_EQ(page.top, close.top);
  EXPECT_EQ(first.left, 8);
  EXPECT_EQ(first.top, close.top);
  EXPECT_EQ(client.bottom, close.bottom + 8);
  EXPECT_EQ(GetFocus(), GetDlgItem(w, static_cast<int>(Intro::kCloseId)));
  // The frames of the pictures are gone.
  for (UINT id : {Intro::kBannerId, Intro::kLeftPictureId, Intro::kToggleId}) {
    EXPECT_EQ(GetWindowLongW(GetDlgItem(w, static_cast<int>(id)), GWL_STYLE) & WS_BORDER, 0);
  }
  // The texts start beside the left picture; the toggle was placed at the
  // first painting, with its caption beside it.
  const POINT origin = dialog.TextOrigin();
  EXPECT_EQ(origin.x, left.right + 11);
  // With the banner's bottom at 60, the texts start at 64, the toggle's top is at 128 and its
  // caption at 130.
  EXPECT_EQ(origin.y, banner.bottom + 4);
  EXPECT_EQ(toggle.left, origin.x);
  EXPECT_EQ(toggle.top, origin.y + 64);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(w, static_cast<int>(Intro::kToggleId))));
  EXPECT_EQ(dialog.ToggleCaptionPlace().x, toggle.right + 4);
  EXPECT_EQ(dialog.ToggleCaptionPlace().y, toggle.top + 2);
  // What the user sees.
  InvalidateRect(w, nullptr, TRUE);
  // Paints the invalidated window at once, so the picture is taken of a complete fresh painting.
  UpdateWindow(w);
  Pump();
  const testsupport::Picture picture = testsupport::WrittenWindowPicture(w, "internet-disk-intro");
  EXPECT_TRUE(testsupport::MatchesReferencePicture(testsupport::WindowClientPicture(w, picture),
                                                   "dialogs/internet_disk_intro.png"));
}

TEST_F(InternetDiskDialogs, TheHintPlacesItsCloseButtonAtItsFirstPaintingAndClosesWithOne) {
  Hint& dialog = Open(std::make_unique<Hint>(), core::kInternetDiskHintDialogId);
  const HWND w = Window();
  const RECT client = Client(w);
  const RECT banner = ClientRectOf(w, Hint::kBannerId);
  const RECT left = ClientRectOf(w, Hint::kLeftPictureId);
  const RECT close = ClientRectOf(w, Hint::kCloseId);
  EXPECT_EQ(client.right, banner.right - banner.left);
  EXPECT_EQ(left.left, 0);
  EXPECT_EQ(left.top, banner.bottom);
  const POINT origin = dialog.TextOrigin();
  EXPECT_EQ(origin.x, left.right + 11);
  EXPECT_EQ(origin.y, banner.bottom + 4);
  EXPECT_EQ(close.right, client.right - 8);
  // Here the close button hangs from the text origin, not from the left picture as in the
  // introduction. With the banner's bottom at 60 its top is at 128; a button 24 high then ends at
  // 152 and the client area at 160.
  EXPECT_EQ(close.top, origin.y + 64);
  EXPECT_EQ(client.bottom, close.bottom + 8);
  InvalidateRect(w, nullptr, TRUE);
  UpdateWindow(w);
  Pump();
  const testsupport::Picture picture = testsupport::WrittenWindowPicture(w, "internet-disk-hint");
  EXPECT_TRUE(testsupport::MatchesReferencePicture(testsupport::WindowClientPicture(w, picture),
                                                   "dialogs/internet_disk_hint.png"));

  // An end code comes only from a modal run, so a second dialog is made for it. The first one's
  // window still exists, but the click reaches the active, modal one.
  Hint modal;
  EXPECT_EQ(RunModal(modal, {[](HWND w) { ClickIn(w, Hint::kCloseId); }}), IDOK);
}

}  // namespace internet_disk_dialogs_test
