// The dialog manager: modal runs of the callers' dialogs, the palettes
// made by id, their list, moves, hiding and restoring.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "../../../core/commondialogs/MessageBoxes.h"
#include "BxDialog.h"
#include "DialogManager.h"
#include "FactoryDialogs.h"
#include "FrameTestSupport.h"
#include "win/Input.h"
#include "win/Registry.h"
#include "win/SystemInfo.h"
#include "win/Window.h"

namespace dialogstest {

using frametest::BooleanValue;
using frametest::FakeScriptObject;
using frametest::LongValue;

// Fixture for tests that run, list, move, hide and restore dialogs through the manager, with an
// open fake document behind them. Each EC call on the document is recorded in methods, and the
// access codes seen at that moment are copied to codesAtMethod, so a test can tell what came
// before the call and what after. The tests then compare these records with the manager's list of
// open dialogs. The records keep growing within a test, so one that runs several dialogs clears
// them in between.
class DialogManager : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    document = &OpenDocument();
    document->On(u"EC", [this](const std::vector<const SprValue*>& args, SprValue*) {
      methods.push_back(SprToInteger(args.at(0)));
      codesAtMethod = access.Codes();
    });
  }

  FakeScriptObject* document = nullptr;
  std::vector<int32_t> methods;
  // Overwritten by each EC call, so it holds the codes as they stood at the latest one.
  std::vector<LONG> codesAtMethod;
};

// A dialog the user cancels at once: the rule under test is the manager's,
// whether or not the id has a template yet.
class CancelledDialog : public CBxDialog {
 public:
  using CBxDialog::CBxDialog;
  // Returns without creating a window, so no template is needed for the id.
  INT_PTR DoModal() override { return IDCANCEL; }
};

// A modal run sets access code 2 before it and 3 after it. For 119 the method 5005 is sent in
// between, when only the 2 has been set; for 120, one of the listed dialogs, the codes are the
// same but no method is sent.
TEST_F(DialogManager, AModalRunEndsTheInputModeExceptForTheListedDialogs) {
  struct Case {
    uint32_t id;
    bool endsInputMode;
  };
  const Case cases[] = {{120, false},   {119, true},   {110, false},   {112, false}, {113, true},
                        {219, false},   {223, false},  {224, true},    {284, false}, {31016, false},
                        {31035, false}, {31039, true}, {31023, false}, {266, false}, {267, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    methods.clear();
    access.sets.clear();
    CancelledDialog dialog(c.id);
    EXPECT_EQ(core::RunDialogById(c.id, &dialog, nullptr), IDCANCEL);
    EXPECT_EQ(methods, c.endsInputMode ? std::vector<int32_t>{5005} : std::vector<int32_t>{});
    // In the other cases no method was sent, and codesAtMethod would still hold the codes of an
    // earlier case.
    if (c.endsInputMode) {
      EXPECT_EQ(codesAtMethod, std::vector<LONG>{2});
    }
    EXPECT_EQ(access.Codes(), (std::vector<LONG>{2, 3}));
    EXPECT_EQ(core::FindDialogWindow(c.id), nullptr);
  }
}

// A dialog whose modal run fails inside.
class FailingDialog : public CBxDialog {
 public:
  using CBxDialog::CBxDialog;
  // Throws past the manager, so its cleanup has to work while the exception passes through.
  INT_PTR DoModal() override { throw std::runtime_error("dialog failed"); }
};

TEST_F(DialogManager, AModalRunThatFailsLeavesNoEntryAndEndsItsModalInterval) {
  {
    // The inner block ends the dialog's life before the last check. The closing code 3 must be
    // there even though the run was left by an exception.
    FailingDialog dialog(119);
    EXPECT_THROW(core::RunDialogById(119, &dialog, nullptr), std::runtime_error);
    EXPECT_EQ(access.Codes(), (std::vector<LONG>{2, 3}));
  }
  // The caller's object is gone; the list must not answer it.
  EXPECT_EQ(core::FindDialogWindow(119), nullptr);
}

// The converter returns 1 although each dialog is answered with cancel, so the result does not
// come from a dialog. It counts as a modal run all the same: the input mode is ended with 5005.
TEST_F(DialogManager, TheConverterRunsInsteadOfItsDialogObjectAndAnswersOne) {
  // The user closes each dialog at once; the templates shown are kept.
  std::vector<UINT> shown;
  BwSetDialogResponder([&shown](CDialog& dialog) -> INT_PTR {
    shown.push_back(dialog.GetTemplateId());
    return IDCANCEL;
  });
  // The responder refers to the local vector shown. This object is declared after it and so
  // destroyed before it, and it clears the responder even when a failed ASSERT leaves the test
  // early.
  struct ForgetResponder {
    ~ForgetResponder() { BwSetDialogResponder(nullptr); }
  } forget;
  CBxDialog dialog(31002);
  // Without the maker's machine key the converter only says so, through
  // the common message box.
  EXPECT_EQ(core::RunDialogById(31002, &dialog, nullptr), 1);
  EXPECT_EQ(shown, std::vector<UINT>{core::messages::kMessageBoxDialog});
  EXPECT_EQ(methods, std::vector<int32_t>{5005});

  HKEY key = nullptr;
  // The existence of the key is enough; no value is written under it.
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax", 0, nullptr, 0, KEY_WRITE,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
  // With it no message is shown: the converter's own run is the one modal
  // interval.
  shown.clear();
  access.sets.clear();
  EXPECT_EQ(core::RunDialogById(31002, &dialog, nullptr), 1);
  // Only the absence of the message box is checked, so the converter may show other templates.
  EXPECT_TRUE(std::find(shown.begin(), shown.end(), core::messages::kMessageBoxDialog) ==
              shown.end());
  EXPECT_EQ(access.Codes(), (std::vector<LONG>{2, 3}));
}

// Closing a palette and freeing its object are separate steps. After CloseDialog the window is no
// longer found but one object is still alive; the next run frees it before it makes the new one,
// which is why the second object counted 0 at its creation. The pointer first must not be used
// after that run.
TEST_F(DialogManager, APaletteRunAgainReplacesTheObjectInItsSlotAfterFreeingTheFirst) {
  EXPECT_EQ(core::RunDialogById(224, nullptr, nullptr), 1);
  auto* first = dynamic_cast<core::CFactoryDialog*>(core::FindDialogWindow(224));
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(IsWindowVisible(first->GetSafeHwnd()));
  // A modeless run is no modal interval.
  EXPECT_TRUE(access.Codes().empty());
  core::CloseDialog(224);
  EXPECT_EQ(core::FindDialogWindow(224), nullptr);
  // Closed, the object stays in its slot until the next run.
  EXPECT_EQ(core::CFactoryDialog::ObjectsAlive(224), 1);
  EXPECT_EQ(core::RunDialogById(224, nullptr, nullptr), 1);
  auto* second = dynamic_cast<core::CFactoryDialog*>(core::FindDialogWindow(224));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->ObjectsAliveAtCreation(), 0);
  EXPECT_EQ(core::CFactoryDialog::ObjectsAlive(224), 1);
  EXPECT_TRUE(IsWindowVisible(second->GetSafeHwnd()));
}

// With no dialog object passed in, the manager can only run ids that its factory makes. So 31002
// is refused here although it runs when the caller brings an object. A refusal is silent: no list
// entry, no access code and no message box.
TEST_F(DialogManager, AnIdOutsideTheFactoryIsRefusedWithoutAnObject) {
  boxes.clear();
  EXPECT_EQ(core::RunDialogById(500, nullptr, nullptr), core::kDialogRefused);
  EXPECT_EQ(core::RunDialogById(31002, nullptr, nullptr), core::kDialogRefused);
  EXPECT_EQ(core::FindDialogWindow(500), nullptr);
  std::vector<int32_t> ids;
  EXPECT_FALSE(core::GetModelessDialogIds(ids));
  EXPECT_EQ(ids, std::vector<int32_t>{-1});
  EXPECT_TRUE(access.Codes().empty());
  EXPECT_TRUE(boxes.empty());
}

// 227 is opened before 224 so that opening order differs from numeric order. The return value
// tells whether any modeless dialog is open; the closing -1 is written either way.
TEST_F(DialogManager, ModelessIdsInOpeningOrderThenMinusOne) {
  core::RunDialogById(227, nullptr, nullptr);
  core::RunDialogById(224, nullptr, nullptr);
  std::vector<int32_t> ids;
  EXPECT_TRUE(core::GetModelessDialogIds(ids));
  EXPECT_EQ(ids, (std::vector<int32_t>{227, 224, -1}));
  core::DestroyAllDialogs();
  EXPECT_FALSE(core::GetModelessDialogIds(ids));
  EXPECT_EQ(core::FindDialogWindow(227), nullptr);
}

TEST_F(DialogManager, HidingLeavesThePartsPaletteWhenAskedAndNeverHidesTwoDialogs) {
  // The parts palette is placed again only beside an application window.
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"BwDialogManagerMain";
  RegisterClassW(&wc);
  HWND main = CreateWindowExW(0, u"BwDialogManagerMain", u"", WS_POPUP, 0, 0, 100, 100, nullptr,
                              nullptr, nullptr, nullptr);
  // The application's window handle reaches the manager as a number in a long property, as a
  // script object would give it.
  root.Property(u"hWnd", LongValue(static_cast<int32_t>(BwHandleValue(main))));
  FakeScriptObject& window = Global(u"Window");
  window.Property(u"DisplayCoordinate", BooleanValue(true));
  window.Property(u"WindowState", LongValue(1));
  for (uint32_t id : {122u, 369u, 224u, 226u, 227u}) core::RunDialogById(id, nullptr, nullptr);
  // With true, 369 stays open; 122 and 226 stay whichever flag is passed. The hidden ids are noted
  // in the order of opening, and the coordinate display is switched off with them.
  core::HideModelessDialogs(true);
  for (uint32_t id : {122u, 226u, 369u}) EXPECT_NE(core::FindDialogWindow(id), nullptr) << id;
  EXPECT_EQ(core::FindDialogWindow(224), nullptr);
  EXPECT_EQ(core::FindDialogWindow(227), nullptr);
  EXPECT_FALSE(window.Get(u"DisplayCoordinate").ToBoolean());
  const auto& hidden = core::HiddenDialogIds();
  // Only the first four entries are compared; -1 ends the list, so what lies behind it has no
  // meaning.
  EXPECT_EQ(std::vector<int32_t>(hidden.begin(), hidden.begin() + 4),
            (std::vector<int32_t>{224, 227, 10000, -1}));

  core::RestoreHiddenDialogs(true);
  EXPECT_NE(core::FindDialogWindow(224), nullptr);
  EXPECT_NE(core::FindDialogWindow(227), nullptr);
  EXPECT_TRUE(window.Get(u"DisplayCoordinate").ToBoolean());
  // Restoring uses up the list: a -1 in first place means that nothing is hidden.
  EXPECT_EQ(core::HiddenDialogIds()[0], -1);

  core::HideModelessDialogs(false);
  EXPECT_EQ(core::FindDialogWindow(369), nullptr);
  // With false 369 is hidden too. It comes first in the list although 122 was opened before it, as
  // 122 is not hidden.
  EXPECT_EQ(core::HiddenDialogIds()[0], 369);
  core::RestoreHiddenDialogs(false);
  EXPECT_NE(core::FindDialogWindow(369), nullptr);
  core::DestroyAllDialogs();
  DestroyWindow(main);
}

// The palette is opened while a document is there and the count is set to 0 afterwards, so the
// hiding itself has to ask for the count.
TEST_F(DialogManager, NothingIsHiddenOrRestoredWithoutAnOpenDocument) {
  core::RunDialogById(224, nullptr, nullptr);
  Global(u"Documents").Property(u"Count", LongValue(0));
  core::HideModelessDialogs(false);
  EXPECT_NE(core::FindDialogWindow(224), nullptr);
  EXPECT_EQ(core::HiddenDialogIds()[0], -1);
}

TEST_F(DialogManager, ARectangleIsHeldOnTheScreen) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  struct Case {
    RECT given;
    RECT held;
  };
  // A rectangle is moved and not cut, so its size stays the same. On a screen 1000 wide, 950 to
  // 1050 becomes 900 to 1000. When it cannot fit, one edge has to give way: -10 to 1090 becomes
  // -100 to 1000.
  const Case cases[] = {
      {{10, 20, 110, 120}, {10, 20, 110, 120}},
      {{-30, 20, 70, 120}, {0, 20, 100, 120}},
      {{width - 50, 20, width + 50, 120}, {width - 100, 20, width, 120}},
      {{10, height - 10, 110, height + 90}, {10, height - 100, 110, height}},
      // Wider than the screen: the right edge wins.
      {{-10, 0, width + 90, 100}, {-100, 0, width, 100}},
      // Taller than the screen: the top edge wins.
      {{0, -10, 100, height + 90}, {0, 0, 100, height + 100}},
  };
  for (const Case& c : cases) {
    RECT rect = c.given;
    core::ClampRectToScreen(rect);
    EXPECT_EQ(rect.left, c.held.left);
    EXPECT_EQ(rect.top, c.held.top);
    EXPECT_EQ(rect.right, c.held.right);
    EXPECT_EQ(rect.bottom, c.held.bottom);
  }
}

TEST_F(DialogManager, MovesKeepTheSizeAndTheScreen) {
  int32_t top = -1;
  int32_t left = -1;
  // The dialog is not open yet: the move reports false, and the position query leaves its output
  // variables at -1.
  EXPECT_FALSE(core::MoveDialog(224, 5, 5));
  core::GetDialogPosition(224, top, left);
  EXPECT_EQ(top, -1);
  EXPECT_EQ(left, -1);
  core::RunDialogById(224, nullptr, nullptr);
  EXPECT_TRUE(core::MoveDialog(224, 20, 30));
  core::GetDialogPosition(224, top, left);
  EXPECT_EQ(top, 20);
  EXPECT_EQ(left, 30);
  // Top comes before left in both calls. A top of -100 is raised to 0, and a left equal to the
  // screen width is moved back by the dialog's whole width.
  core::MoveDialog(224, -100, GetSystemMetrics(SM_CXSCREEN));
  core::GetDialogPosition(224, top, left);
  EXPECT_EQ(top, 0);
  EXPECT_EQ(left, GetSystemMetrics(SM_CXSCREEN) - CBxDialog::kDefaultWidth);
}

}  // namespace dialogstest
