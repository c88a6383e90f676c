// The replace-selection commands and the ring of replace dialogs, the text
// replacement of the component's replace event, and the image-editing
// window the component's "xbwImageEditing" opens and closes. The user
// answers the dialogs through the class library's dialog responder.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "CommandDialogs.h"
#include "CommandLayer.h"
#include "DialogManager.h"
#include "FrameTestSupport.h"
#include "ImageEditingWindow.h"
#include "ProcessStateGuard.h"
#include "ReplaceCommands.h"
#include "ReplacePartDialog.h"
#include "ReplaceReferenceDialog.h"
#include "ReplaceTextDialog.h"
#include "win/PointerHandles.h"
#include "zidu/Dialog.h"

namespace {

using coretest::FakeScriptObject;
using coretest::LongValue;
using frametest::AnswerLong;

// Keeps the part, reference and text replacements as well.
class ReplacingAccess : public coretest::CopyingDocumentAccess {
 public:
  // Only the fit option is kept, because the tests check that alone. Returning 0 reports success,
  // so the command goes on as after a real replacement.
  HRESULT ReplaceWithPart(LONG, LONG option) override {
    parts.push_back(option);
    return 0;
  }
  HRESULT ReplaceWithReference(LONG number, LONG option) override {
    references.push_back({number, option});
    return 0;
  }
  // The record is read as eight 32-bit words, so the caller has to pass at least 32 bytes. The
  // words are copied out, so a test can compare them after the command has returned.
  HRESULT ReplaceWithText(void* record) override {
    std::array<int32_t, 8> words{};
    const auto* in = static_cast<const int32_t*>(record);
    std::copy(in, in + words.size(), words.begin());
    texts.push_back(words);
    return 0;
  }
  std::vector<LONG> parts;
  std::vector<std::pair<LONG, LONG>> references;
  std::vector<std::array<int32_t, 8>> texts;
};

// What the user does in one dialog: the answer and the values set.
using Step = std::function<INT_PTR(CDialog&)>;

// Each test queues one step for every dialog it expects. The responder takes the steps in order
// and notes which dialog ran, while the replacing access notes what reached the document.
class ReplaceCommands : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    guard.AtEnd([] { BwSetDialogResponder(nullptr); });
    // The commands reach the document through this reference, so from here on their replacements
    // land in the vectors of the fixture's access object.
    core::DocumentAccessReference() = &replacing;
    document = &OpenDocument();
    // The mode is read from the field at each call, so a test can change editMode after the
    // set-up.
    document->On(u"GetEditMode",
                 [this](const auto&, SprValue* result) { AnswerLong(result, editMode); });
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      auto* command = dynamic_cast<core::CCommandDialog*>(&dialog);
      // A dialog that is no command dialog is noted as 0, so an unexpected one still shows up in
      // the comparison.
      shown.push_back(command ? command->DialogId() : 0);
      // With no step left the dialog is cancelled, which also keeps a ring of dialogs from running
      // on without end.
      if (steps.empty()) return IDCANCEL;
      // The step is copied before the erase, which would otherwise destroy or overwrite the
      // function about to be called.
      Step step = steps.front();
      steps.erase(steps.begin());
      return step(dialog);
    });
  }
  void TearDown() override {
    // The guard is released while the frame still stands. The responder captures this fixture, so
    // it must not outlive it.
    guard.Release();
    FrameTest::TearDown();
  }

  // Cancels a dialog with a kind that names the next dialog of the ring. The four classes keep
  // that kind in differently named fields, so each cast is tried and those that don't match do
  // nothing. The tests pass -1 for a plain cancel.
  static Step CancelWithSwitch(int32_t kind) {
    return [kind](CDialog& dialog) -> INT_PTR {
      if (auto* d = dynamic_cast<core::CReplaceImageDialog*>(&dialog)) d->switchCode = kind;
      if (auto* d = dynamic_cast<core::CReplaceFigureDialog*>(&dialog)) d->switchCode = kind;
      if (auto* d = dynamic_cast<core::CReplacePartDialog*>(&dialog)) d->switchKind = kind;
      if (auto* d = dynamic_cast<core::CReplaceReferenceDialog*>(&dialog)) d->switchKind = kind;
      return IDCANCEL;
    };
  }

  testsupport::ProcessStateGuard guard;
  ReplacingAccess replacing;
  FakeScriptObject* document = nullptr;
  int32_t editMode = 1;
  // Steps still waiting, the next one first. Assigning a new list also drops any step the last run
  // left unused.
  std::vector<Step> steps;
  std::vector<uint32_t> shown;
};

TEST_F(ReplaceCommands, TheRingFollowsASwitchAndAPlainCancelEndsWithTwo) {
  // The image dialog cancelled with kind 4 opens the figure dialog; a plain
  // cancel there ends the command.
  steps = {CancelWithSwitch(4), CancelWithSwitch(-1)};
  EXPECT_EQ(core::RunCommand(3069), 2);
  EXPECT_EQ(shown, (std::vector<uint32_t>{366, 356}));
  EXPECT_TRUE(replacing.images.empty());
  EXPECT_TRUE(replacing.figures.empty());
}

// The second step is used up only when the kind opens a dialog. Kind 4 leads from the figure
// dialog to itself, giving 356 twice, while kinds 0 and 5 end the ring after the first 356.
TEST_F(ReplaceCommands, EveryKindOfTheRingOpensItsDialog) {
  struct Case {
    int32_t kind;
    uint32_t dialog;  // 0: none
  };
  // The part and the reference figure dialog both run under 339; the
  // reference dialog's own template is 338.
  const Case cases[] = {{1, 366}, {2, 339}, {3, 338}, {4, 356}, {0, 0}, {5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    shown.clear();
    // From the figure dialog (command 3071) to the kind, then cancelled.
    steps = {CancelWithSwitch(c.kind), CancelWithSwitch(-1)};
    EXPECT_EQ(core::RunCommand(3071), 2);
    std::vector<uint32_t> expected{356};
    if (c.dialog) expected.push_back(c.dialog);
    EXPECT_EQ(shown, expected);
  }
}

TEST_F(ReplaceCommands, TheReferenceDialogStartsWithOneThroughTheRingAndZeroFromItsCommand) {
  std::vector<int16_t> starts;
  const Step pickSeven = [&starts](CDialog& dialog) -> INT_PTR {
    auto* reference = dynamic_cast<core::CReplaceReferenceDialog*>(&dialog);
    if (!reference) return IDCANCEL;
    // The number is noted before it is overwritten, so starts holds what the command offered and
    // not what the user picked.
    starts.push_back(reference->number);
    reference->number = 7;
    reference->fit = 1;
    return IDOK;
  };
  steps = {pickSeven};
  EXPECT_EQ(core::RunCommand(3168), 1);
  // Command 3070 opens the part dialog first. Kind 3 then moves on to the reference dialog, where
  // the offered number is 1 instead of 0.
  steps = {CancelWithSwitch(3), pickSeven};
  EXPECT_EQ(core::RunCommand(3070), 1);
  EXPECT_EQ(starts, (std::vector<int16_t>{0, 1}));
  EXPECT_EQ(replacing.references, (std::vector<std::pair<LONG, LONG>>{{7, 1}, {7, 1}}));
}

// The dialogs' fit value goes to the document inverted: fit 0 arrives as option 1 and fit 1 as
// option 0. Both passes add to the same vectors, hence the expected order 1, 0.
TEST_F(ReplaceCommands, TheImageAndPartOptionsAreOneWhenNotFittedToTheSelection) {
  for (int32_t fit : {0, 1}) {
    SCOPED_TRACE(fit);
    steps = {[fit](CDialog& dialog) -> INT_PTR {
      auto* image = dynamic_cast<core::CReplaceImageDialog*>(&dialog);
      if (!image) return IDCANCEL;
      image->fileName = u"Z:\\pictures\\map.bmp";
      image->option = fit;
      return IDOK;
    }};
    EXPECT_EQ(core::RunCommand(3069), 1);
    steps = {[fit](CDialog& dialog) -> INT_PTR {
      auto* part = dynamic_cast<core::CReplacePartDialog*>(&dialog);
      if (!part) return IDCANCEL;
      part->fitToSize = fit;
      return IDOK;
    }};
    EXPECT_EQ(core::RunCommand(3070), 1);
  }
  using Image = std::pair<std::u16string, LONG>;
  EXPECT_EQ(replacing.images,
            (std::vector<Image>{{u"Z:\\pictures\\map.bmp", 1}, {u"Z:\\pictures\\map.bmp", 0}}));
  EXPECT_EQ(replacing.parts, (std::vector<LONG>{1, 0}));
}

// The answer is the same 2 as after a cancel, so the empty list of dialogs is what shows that
// nothing was opened.
TEST_F(ReplaceCommands, CommandThreeThousandSeventyTwoDoesNothing) {
  EXPECT_EQ(core::RunCommand(3072), 2);
  EXPECT_TRUE(shown.empty());
}

// The request has seven words and the record eight. The command adds the last one from the edit
// mode: 100 and 101 give 1, while 1 and 1010 give 0.
TEST_F(ReplaceCommands, TheTextRecordEndsWithOneInTheTextEditModes) {
  struct Case {
    int32_t mode;
    int32_t last;
  };
  const Case cases[] = {{101, 1}, {100, 1}, {1, 0}, {1010, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    editMode = c.mode;
    replacing.texts.clear();
    std::array<int32_t, 7> request{11, 12, 13, 140, 0xFF, 0x400, -2};
    std::vector<int32_t> given;
    steps = {[&given](CDialog& dialog) -> INT_PTR {
      auto* text = dynamic_cast<core::CReplaceTextDialog*>(&dialog);
      if (!text) return IDCANCEL;
      given.assign(text->values.begin(), text->values.end());
      // Changing 140 to 200 proves that the record is built from the dialog's values after OK and
      // not from the request.
      text->values[3] = 200;
      return IDOK;
    }};
    // The event carries a 32-bit number, so the request's address travels as a handle. The handle
    // has to live until Dispatch returns.
    const win::ScopedPointerHandle handle(request.data());
    Dispatch(document, u"xbwReplaceText", 1,
             &EventArguments({LongValue(static_cast<int32_t>(handle.Get()))}));
    EXPECT_EQ(given, (std::vector<int32_t>{11, 12, 13, 140, 0xFF, 0x400, -2}));
    ASSERT_EQ(replacing.texts.size(), 1u);
    EXPECT_EQ(replacing.texts[0],
              (std::array<int32_t, 8>{11, 12, 13, 200, 0xFF, 0x400, -2, c.last}));
  }
}

TEST_F(ReplaceCommands, ACancelledTextDialogReplacesNothing) {
  std::array<int32_t, 7> request{};
  const win::ScopedPointerHandle handle(request.data());
  // No step is queued here, so the responder cancels the dialog. That is the single 337 expected
  // below.
  Dispatch(document, u"xbwReplaceText", 1,
           &EventArguments({LongValue(static_cast<int32_t>(handle.Get()))}));
  // A handle that names nothing opens no dialog.
  Dispatch(document, u"xbwReplaceText", 1, &EventArguments({LongValue(0x7FFF0)}));
  EXPECT_EQ(shown, std::vector<uint32_t>{337});
  EXPECT_TRUE(replacing.texts.empty());
}

TEST_F(ReplaceCommands, WithoutARequestTheTextDialogStartsEmpty) {
  std::vector<int32_t> given;
  steps = {[&given](CDialog& dialog) -> INT_PTR {
    auto* text = dynamic_cast<core::CReplaceTextDialog*>(&dialog);
    if (!text) return IDCANCEL;
    given.assign(text->values.begin(), text->values.end());
    return IDOK;
  }};
  // Zero stands for no request. The dialog then starts with seven zeros, and OK still makes one
  // replacement.
  EXPECT_EQ(core::ReplaceText(0), 1);
  EXPECT_EQ(given, std::vector<int32_t>(7, 0));
  ASSERT_EQ(replacing.texts.size(), 1u);
}

TEST_F(ReplaceCommands, ImageEditingOpensTheWindowAndAnyOtherFlagClosesIt) {
  Dispatch(document, u"xbwImageEditing", 1, &EventArguments({LongValue(1)}));
  // The pointer is kept to compare identity later: a second start has to find this same object and
  // not a new window.
  auto* window =
      dynamic_cast<core::CImageEditingWindow*>(core::FindDialogWindow(core::kImageEditingWindowId));
  ASSERT_NE(window, nullptr);
  // A second start keeps the one window.
  Dispatch(document, u"xbwImageEditing", 1, &EventArguments({LongValue(1)}));
  EXPECT_EQ(core::FindDialogWindow(core::kImageEditingWindowId), window);
  // While the window asks whether to stop waiting, the end only clears
  // that flag.
  window->BeginAsking();
  Dispatch(document, u"xbwImageEditing", 1, &EventArguments({LongValue(0)}));
  ASSERT_EQ(core::FindDialogWindow(core::kImageEditingWindowId), window);
  EXPECT_FALSE(window->IsAsking());
  // The flag was cleared by the end before, so this second end closes the window.
  Dispatch(document, u"xbwImageEditing", 1, &EventArguments({LongValue(0)}));
  EXPECT_EQ(core::FindDialogWindow(core::kImageEditingWindowId), nullptr);
  // Nothing to close any more.
  Dispatch(document, u"xbwImageEditing", 1, &EventArguments({LongValue(2)}));
  EXPECT_EQ(core::FindDialogWindow(core::kImageEditingWindowId), nullptr);
}

}  // namespace
