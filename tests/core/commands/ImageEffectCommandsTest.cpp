// The image effect commands against the stand-in of the maker's image
// filter library: the selected picture travels through the document access
// object (codes 41, 42 and 43), the effect dialogs are answered through the
// class library's dialog responder, and the messages shown are kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "CommandLayer.h"
#include "DialogManager.h"
#include "FactoryDialogs.h"
#include "FrameTestSupport.h"
#include "FrostedGlassDialog.h"
#include "ImageEffectDialog.h"
#include "MessageLibrary.h"
#include "ProcessStateGuard.h"
#include "TestSupport.h"
#include "win/Gdi.h"
#include "win/Modules.h"
#include "zadaruzi/Zadaruzi.h"
#include "zidu/Dialog.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The feature test is nested because a compiler without __has_feature couldn't parse it in the
// same condition as the defined check.
#define BW_EFFECT_TEST_LEAK_CHECK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// Compilers that announce the address sanitizer by a macro come here. The definition is the same
// as above, so meeting both is allowed.
#define BW_EFFECT_TEST_LEAK_CHECK 1
#endif
#ifdef BW_EFFECT_TEST_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using coretest::FakeScriptObject;
using frametest::AnswerLong;

constexpr uint32_t kLibraryMissing = 0x02020BC1;
constexpr uint32_t kGeneral = 0x02020BC2;
constexpr uint32_t kOutOfMemory = 0x020209BD;

std::u16string Number(int32_t n) {
  const std::string text = std::to_string(n);
  return std::u16string(text.begin(), text.end());
}

// A 2 x 2 picture of 32-bit pixels: black, white, red, a grey.
std::vector<uint8_t> SamplePicture() {
  // A 40-byte header followed directly by 2 * 2 pixels of 4 bytes: 56 bytes in one block, the
  // layout the filters and the picture exchange use.
  std::vector<uint8_t> block(40 + 16, 0);
  BITMAPINFOHEADER header{};
  header.biSize = 40;
  header.biWidth = 2;
  header.biHeight = 2;
  header.biPlanes = 1;
  header.biBitCount = 32;
  std::memcpy(block.data(), &header, sizeof header);
  // The bytes of a pixel are blue, green, red and an unused one, so 0, 0, 255, 0 is red. With a
  // positive height the first two pixels are the bottom row.
  const uint8_t pixels[16] = {0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0, 40, 80, 120, 0};
  std::memcpy(block.data() + 40, pixels, sizeof pixels);
  return block;
}

// Inverts the three colour bytes of each pixel behind the header and leaves the fourth alone: the
// grey 40, 80, 120, 0 becomes 215, 175, 135, 0.
std::vector<uint8_t> Inverted(std::vector<uint8_t> block) {
  for (size_t i = 40; i < block.size(); i += 4) {
    for (size_t c = 0; c < 3; ++c) block[i + c] = static_cast<uint8_t>(~block[i + c]);
  }
  return block;
}

// The component's side of the picture exchange: 41 hands out a copy of the
// selected picture (none when there is no picture), 42 takes a picture
// back in its place, 43 answers the pane's background colour.
class PictureAccess : public coretest::CopyingDocumentAccess {
 public:
  HRESULT ExecuteByCode(LONG code, void* first, void* second) override {
    log.push_back(u"code " + Number(code));
    if (code == 41 && second) {
      // The copy is made with malloc and passes to the caller, who has to free it. An empty
      // selection hands out null, which is how the commands learn that there is no picture.
      void* copy = nullptr;
      if (!selected.empty()) {
        copy = std::malloc(selected.size());
        std::memcpy(copy, selected.data(), selected.size());
      }
      *static_cast<void**>(second) = copy;
    } else if (code == 42 && first) {
      // The size of the incoming block isn't passed, so it is worked out from its header, assuming
      // 32-bit pixels: a 2 x 2 picture gives 40 + 2 * 4 * 2 = 56 bytes. The height may be negative
      // for a top-down picture, hence the absolute value.
      BITMAPINFOHEADER header{};
      std::memcpy(&header, first, sizeof header);
      const size_t bytes = 40 + static_cast<size_t>(header.biWidth) * 4 *
                                    static_cast<size_t>(std::abs(header.biHeight));
      const auto* data = static_cast<const uint8_t*>(first);
      selected.assign(data, data + bytes);
      ++puts;
    } else if (code == 43 && second) {
      *static_cast<COLORREF*>(second) = background;
    }
    return 1;
  }
  // The whole block of the selected picture, header included; empty means that nothing is
  // selected.
  std::vector<uint8_t> selected;
  // Counts the pictures put back, so a test can tell "nothing was written" from "the same picture
  // was written again".
  int puts = 0;
  COLORREF background = 0x00336699;
  // Shared with the fixture, which logs the document's "EC" calls here too, so that one list shows
  // the order between the two.
  std::vector<std::u16string>& log;
  explicit PictureAccess(std::vector<std::u16string>& sharedLog) : log(sharedLog) {}
};

class ImageEffectCommands : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    const char* path = std::getenv("BW_LIBRARY_PATH");
    // The value is copied at once, since a later setenv may invalidate the pointer getenv
    // returned. An unset variable is remembered apart from an empty one, so that it can be unset
    // again.
    const std::optional<std::string> kept = path ? std::optional<std::string>(path) : std::nullopt;
    guard.AtEnd([kept] {
      if (kept) {
        setenv("BW_LIBRARY_PATH", kept->c_str(), 1);
      } else {
        unsetenv("BW_LIBRARY_PATH");
      }
    });
    guard.AtEnd([] { BwSetDialogResponder(nullptr); });
    // The module is still null in tests that never called HoldLibrary.
    guard.AtEnd([this] {
      if (held) FreeLibrary(held);
    });
    const core::MessageRecord records[] = {
        {kLibraryMissing, 4, u"Error", u"no filter library", 0xBC1, 11, u"", 0},
        {kGeneral, 4, u"Error", u"general", 0xBC2, 1, u"", 0},
        {kOutOfMemory, 4, u"Error", u"out of memory", 0x9BD, 12, u"", 0},
    };
    core::InstallMessageRecords(records);
    core::DocumentAccessReference() = &pictures;
    pictures.selected = SamplePicture();
    document = &OpenDocument();
    document->On(u"EC", [this](const std::vector<const SprValue*>& args, SprValue* result) {
      log.push_back(u"EC " + Number(SprToInteger(args.at(0))));
      AnswerLong(result, 1);
    });
    OfferLibrary(true);
  }
  // The guard is released before the base is torn down, so the responder, the held library and the
  // environment variable are given up while the fixture is still whole.
  void TearDown() override {
    guard.Release();
    FrameTest::TearDown();
  }

  // The variable decides whether the commands find the library by its name: set, it points to a
  // folder below the test binaries; unset, loading is expected to fail.
  static void OfferLibrary(bool offered, const char* folder = "byname") {
    if (offered) {
      setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/" + folder).c_str(), 1);
    } else {
      unsetenv("BW_LIBRARY_PATH");
    }
  }
  // Keeps the stand-in loaded, so that what it is asked to answer and what
  // it saw outlive the commands' own loads.
  void HoldLibrary() {
    held = LoadLibraryW(u"ZADARUZI.DLL");
    ASSERT_NE(held, nullptr);
  }
  template <typename Entry>
  Entry Probe(const char* name) {
    return reinterpret_cast<Entry>(GetProcAddress(held, name));
  }
  void AnswerWith(int32_t error, int32_t shape) {
    Probe<zadaruzi::AnswerWithEntry>(zadaruzi::kAnswerWithName)(error, shape);
  }
  std::vector<zadaruzi::FilterCall> Calls() {
    // There is room for 16 calls; the longest test here makes 11.
    std::vector<zadaruzi::FilterCall> calls(16);
    const int32_t count = Probe<zadaruzi::CallsEntry>(zadaruzi::kCallsName)(calls.data(), 16);
    calls.resize(static_cast<size_t>(count));
    return calls;
  }
  int32_t Progress() { return Probe<zadaruzi::ProgressEntry>(zadaruzi::kProgressName)(); }
  void SetProgress(int32_t flag) {
    reinterpret_cast<zadaruzi::EnableProgressBarEntry>(
        GetProcAddress(held, zadaruzi::kEnableProgressBarName))(flag);
  }
  // GetModuleHandleW takes no reference of its own, so asking doesn't keep the library loaded.
  static bool Loaded() { return GetModuleHandleW(u"ZADARUZI.DLL") != nullptr; }

  testsupport::ProcessStateGuard guard;
  std::vector<std::u16string> log;
  // Has to be declared after the log, because it is built with a reference to it.
  PictureAccess pictures{log};
  FakeScriptObject* document = nullptr;
  HMODULE held = nullptr;
};

TEST_F(ImageEffectCommands, InvertingTheSelectedPictureLeavesTheInputModeFirstAndUnloads) {
  // The library isn't held here, so the command's own load is the only one, and the last check
  // shows that it was given back.
  EXPECT_EQ(core::RunCommand(3048), 1);
  EXPECT_EQ(pictures.selected, Inverted(SamplePicture()));
  EXPECT_EQ(log, (std::vector<std::u16string>{u"EC 5005", u"code 41", u"code 42"}));
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(Loaded());
}

TEST_F(ImageEffectCommands, AMissingLibraryIsReportedOnceAndChangesNothing) {
  OfferLibrary(false);
  struct Case {
    uint32_t command;
    int answer;
  };
  // The same failure has two answers: the direct filter 3048 answers 2, while 3051, which would
  // show a dialog first, answers 1. The message is the same.
  for (const Case& c : {Case{3048, 2}, Case{3051, 1}}) {
    SCOPED_TRACE(c.command);
    boxes.clear();
    EXPECT_EQ(core::RunCommand(c.command), c.answer);
    EXPECT_EQ(Texts(), std::vector<std::u16string>{u"no filter library"});
  }
  EXPECT_EQ(pictures.puts, 0);
}

TEST_F(ImageEffectCommands, NoSelectedPictureIsReportedAndUnloads) {
  pictures.selected.clear();
  EXPECT_EQ(core::RunCommand(3049), 2);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"general"});
  EXPECT_FALSE(Loaded());
  boxes.clear();
  // A dialog command answers 1 here too, where the direct filter above answered 2; both show the
  // message and unload the library.
  EXPECT_EQ(core::RunCommand(3058), 1);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"general"});
  EXPECT_FALSE(Loaded());
}

TEST_F(ImageEffectCommands, FilterErrorsMapToTheirMessagesAndLeaveThePicture) {
  HoldLibrary();
  struct Case {
    int32_t error;
    const char16_t* shown;  // null: nothing shown
  };
  const Case cases[] = {{2, u"out of memory"}, {3, u"general"}, {7, nullptr}, {9, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    boxes.clear();
    AnswerWith(c.error, zadaruzi::kFilteredPicture);
    EXPECT_EQ(core::RunCommand(3048), 2);
    EXPECT_EQ(Texts(),
              c.shown ? std::vector<std::u16string>{c.shown} : std::vector<std::u16string>{});
  }
  EXPECT_EQ(pictures.puts, 0);
  EXPECT_EQ(pictures.selected, SamplePicture());
}

TEST_F(ImageEffectCommands, AFilterWithoutPictureOrErrorCountsAsDone) {
  HoldLibrary();
  // No error and no picture is not a failure: the command answers 1, shows nothing and puts
  // nothing back.
  AnswerWith(0, zadaruzi::kNoPicture);
  EXPECT_EQ(core::RunCommand(3056), 1);
  EXPECT_EQ(pictures.puts, 0);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ImageEffectCommands, AMalformedFilteredPictureIsRefusedAndThePictureKept) {
  HoldLibrary();
  // The error code is 0 in each case, so the picture's header alone has to make the command refuse
  // it.
  for (int32_t shape : {zadaruzi::kHeaderSizeNot40, zadaruzi::kZeroWidth, zadaruzi::kZeroHeight,
                        zadaruzi::kNegativeWidth}) {
    SCOPED_TRACE(shape);
    boxes.clear();
    AnswerWith(0, shape);
    EXPECT_EQ(core::RunCommand(3048), 2);
    EXPECT_EQ(Texts(), std::vector<std::u16string>{u"general"});
  }
  EXPECT_EQ(pictures.puts, 0);
  EXPECT_EQ(pictures.selected, SamplePicture());
}

TEST_F(ImageEffectCommands, EachCommandRunsItsFilterWithItsProgressDisplay) {
  HoldLibrary();
  struct Case {
    uint32_t command;
    int32_t filter;
    int32_t progress;
  };
  // The columns are command, filter number and progress display. Filters 20 and 21 are the two
  // that run with the display off.
  const Case cases[] = {{3048, 0, 1},  {3049, 1, 1},  {3074, 8, 1},  {3055, 9, 1},  {3056, 10, 1},
                        {3108, 11, 1}, {3057, 12, 1}, {3060, 15, 1}, {3065, 20, 0}, {3066, 21, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const size_t before = Calls().size();
    // The display starts the other way and is switched back afterwards.
    SetProgress(1 - c.progress);
    EXPECT_EQ(core::RunCommand(c.command), 1);
    const std::vector<zadaruzi::FilterCall> calls = Calls();
    ASSERT_EQ(calls.size(), before + 1);
    EXPECT_EQ(calls.back().filter, c.filter);
    EXPECT_EQ(calls.back().progress, c.progress);
    // Filter 15 is handed the pane's background colour.
    EXPECT_EQ(calls.back().firstWord, c.filter == 15 ? 0x00336699 : -1);
    EXPECT_EQ(Progress(), 1 - c.progress);
  }
}

TEST_F(ImageEffectCommands, EachDialogRunsWithTheProgressDisplayOffAndRestoresIt) {
  HoldLibrary();
  struct Case {
    uint32_t command;
    uint32_t dialog;
    int16_t variant;
    int32_t filter;
    int32_t progress;
  };
  // The columns are command, dialog, variant, filter and progress display. Dialogs 340 and 341
  // serve two commands each, told apart by the variant: 340 leads to filter 3 or 4, and 341 to 5
  // or 6. Filter 2 is the one here that runs without the progress display.
  const Case cases[] = {{3050, 334, 0, 2, 0},  {3051, 340, 0, 3, 1},  {3052, 340, 1, 4, 1},
                        {3054, 341, 0, 5, 1},  {3053, 341, 1, 6, 1},  {3058, 343, 0, 13, 1},
                        {3059, 344, 0, 14, 1}, {3061, 345, 0, 16, 1}, {3062, 346, 0, 17, 1},
                        {3063, 347, 0, 18, 1}, {3064, 348, 0, 19, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    SetProgress(1);
    // These start at values no case expects, so a dialog that never came up fails the checks
    // instead of passing by chance.
    uint32_t shown = 0;
    int16_t variant = -1;
    int32_t progressInDialog = -1;
    bool previewed = false;
    BwSetDialogResponder([&](CDialog& dialog) -> INT_PTR {
      auto* effect = dynamic_cast<core::CImageEffectDialog*>(&dialog);
      if (!effect) return IDCANCEL;
      shown = effect->DialogId();
      variant = effect->variant;
      // The 56 bytes are the header and the four pixels. The comparison is made while the dialog
      // is up, before the filter runs and its picture can replace the selection.
      previewed = effect->image && std::memcmp(effect->image, pictures.selected.data(), 56) == 0;
      progressInDialog = Progress();
      // A recognisable value in the first parameter: finding 42 as the filter's first word shows
      // that the dialog's parameters are what the filter gets.
      effect->parameters[0] = 42;
      return IDOK;
    });
    const size_t before = Calls().size();
    EXPECT_EQ(core::RunCommand(c.command), 1);
    EXPECT_EQ(shown, c.dialog);
    EXPECT_EQ(variant, c.variant);
    EXPECT_TRUE(previewed);
    EXPECT_EQ(progressInDialog, 0);
    const std::vector<zadaruzi::FilterCall> calls = Calls();
    ASSERT_EQ(calls.size(), before + 1);
    EXPECT_EQ(calls.back().filter, c.filter);
    EXPECT_EQ(calls.back().progress, c.progress);
    EXPECT_EQ(calls.back().firstWord, 42);
    EXPECT_EQ(Progress(), 1);
  }
}

TEST_F(ImageEffectCommands, ACancelledEffectDialogAnswersOneAndChangesNothing) {
  HoldLibrary();
  BwSetDialogResponder([](CDialog&) -> INT_PTR { return IDCANCEL; });
  // Cancelling is no failure, so the answer is 1, and the filter is not called at all.
  EXPECT_EQ(core::RunCommand(3062), 1);
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(pictures.puts, 0);
}

TEST_F(ImageEffectCommands, FrostedGlassRunsPassZeroThenPassOneAndFreesPassZerosPicture) {
  HoldLibrary();
#ifdef BW_EFFECT_TEST_LEAK_CHECK
  // Leaks of earlier tests in this process would be counted too: the check
  // below judges only from a clean start.
  const bool cleanStart = __lsan_do_recoverable_leak_check() == 0;
#endif
  // Confirms only the frosted glass dialog. If another kind came up it would be cancelled, and the
  // count of two calls below would fail.
  BwSetDialogResponder([](CDialog& dialog) -> INT_PTR {
    return dynamic_cast<core::CFrostedGlassDialog*>(&dialog) ? IDOK : IDCANCEL;
  });
  EXPECT_EQ(core::RunCommand(3073), 1);
  const std::vector<zadaruzi::FilterCall> calls = Calls();
  // One confirmed dialog runs filter 7 twice, with 0 and then 1 as its first word, but a single
  // picture is put back in the document.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].filter, 7);
  EXPECT_EQ(calls[0].firstWord, 0);
  EXPECT_EQ(calls[1].filter, 7);
  EXPECT_EQ(calls[1].firstWord, 1);
  EXPECT_EQ(pictures.puts, 1);
#ifdef BW_EFFECT_TEST_LEAK_CHECK
  // Every picture of the two passes has been freed.
  if (cleanStart) EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
#endif
}

TEST_F(ImageEffectCommands, AnErrorOfPassZeroEndsFrostedGlass) {
  HoldLibrary();
  AnswerWith(2, zadaruzi::kFilteredPicture);
  BwSetDialogResponder([](CDialog&) -> INT_PTR { return IDOK; });
  // The first pass fails with error 2, so the second is never started and the selection stays. The
  // answer is still 1, as for the other dialog commands when they fail.
  EXPECT_EQ(core::RunCommand(3073), 1);
  EXPECT_EQ(Calls().size(), 1u);
  EXPECT_EQ(Texts(), std::vector<std::u16string>{u"out of memory"});
  EXPECT_EQ(pictures.puts, 0);
}

TEST_F(ImageEffectCommands, TheEffectPaletteCommandShowsAndClosesThePalette) {
  // The same command works as a switch: the first run opens the palette's window and the second
  // closes it, with the answer 1 both times.
  EXPECT_EQ(core::RunCommand(3110), 1);
  EXPECT_NE(core::FindDialogWindow(core::kEffectPaletteId), nullptr);
  EXPECT_EQ(core::RunCommand(3110), 1);
  EXPECT_EQ(core::FindDialogWindow(core::kEffectPaletteId), nullptr);
}

}  // namespace
