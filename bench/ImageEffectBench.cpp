// Command 3048 (the image filter library's filter 0) on a selected picture
// of 4000 x 3000 pixels, as the command runs it (input mode left, the
// library loaded by name, the picture taken by code 41, filtered with the
// progress display on, put back by code 42, the library unloaded), against
// the same code 41, filter and code 42 calls made directly with the
// library held. The document access object is the core tests' own, which
// copies the picture in and out as the component does. Each value is the
// median of its runs; the target is a ratio of at most 1.1. It starts the
// core as the core's tests do, so it needs the test support: configure
// without BW_TESTS=OFF.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "CommandLayer.h"
#include "FrameTestSupport.h"
#include "TestSupport.h"
#include "win/Gdi.h"
#include "win/Modules.h"
#include "zadaruzi/Zadaruzi.h"

namespace {

using bench::Median;
using bench::Milliseconds;

constexpr LONG kWidth = 4000;
constexpr LONG kHeight = 3000;
constexpr int kRuns = 7;
constexpr double kTarget = 1.1;
constexpr double kNotMeasured = -1;

std::vector<uint8_t> LargePicture() {
  const size_t stride = static_cast<size_t>(kWidth) * 3;
  BITMAPINFOHEADER header{};
  header.biSize = 40;
  header.biWidth = kWidth;
  header.biHeight = kHeight;
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biSizeImage = static_cast<DWORD>(stride * kHeight);
  std::vector<uint8_t> block(40 + header.biSizeImage);
  std::memcpy(block.data(), &header, sizeof header);
  for (size_t i = 40; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7);
  return block;
}

// Code 41 hands out a copy of the selected picture, code 42 takes one back.
class PictureAccess : public coretest::CopyingDocumentAccess {
 public:
  HRESULT ExecuteByCode(LONG code, void* first, void* second) override {
    if (code == 41 && second) {
      void* copy = std::malloc(selected.size());
      std::memcpy(copy, selected.data(), selected.size());
      *static_cast<void**>(second) = copy;
    } else if (code == 42 && first) {
      std::memcpy(selected.data(), first, selected.size());
      ++puts;
    }
    return 1;
  }
  std::vector<uint8_t> selected = LargePicture();
  int puts = 0;
};

class ImageEffectBench : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/byname").c_str(), 1);
    core::DocumentAccessReference() = &pictures;
    coretest::FakeScriptObject& document = OpenDocument();
    document.On(u"EC", [](const auto&, SprValue* result) { frametest::AnswerLong(result, 1); });
  }
  void TearDown() override {
    unsetenv("BW_LIBRARY_PATH");
    FrameTest::TearDown();
  }

  // The command's run; kNotMeasured when it did not put a picture back.
  double CommandOnce() {
    const int before = pictures.puts;
    int answer = 0;
    const double ms = Milliseconds([&] { answer = core::RunCommand(3048); });
    return answer == 1 && pictures.puts == before + 1 ? ms : kNotMeasured;
  }

  // The same exchange and filter called directly with the library held.
  double DirectOnce(zadaruzi::ExecuteFilterEntry execute,
                    zadaruzi::EnableProgressBarEntry progress) {
    return Milliseconds([&] {
      void* image = nullptr;
      pictures.ExecuteByCode(41, nullptr, &image);
      int32_t error = 0;
      const int32_t previous = progress(1);
      void* out = execute(0, image, nullptr, &error);
      progress(previous);
      if (out) pictures.ExecuteByCode(42, out, nullptr);
      std::free(out);
      std::free(image);
    });
  }

  PictureAccess pictures;
};

TEST_F(ImageEffectBench, CommandAgainstTheDirectCalls) {
  HMODULE library = LoadLibraryW(u"ZADARUZI.DLL");
  const auto execute = reinterpret_cast<zadaruzi::ExecuteFilterEntry>(
      library ? GetProcAddress(library, zadaruzi::kExecuteFilterName) : nullptr);
  const auto progress = reinterpret_cast<zadaruzi::EnableProgressBarEntry>(
      library ? GetProcAddress(library, zadaruzi::kEnableProgressBarName) : nullptr);
  // The two alternate, so that both meet the memory in the same state.
  std::vector<double> commandTimes, directTimes;
  bool measured = execute && progress;
  for (int i = 0; i < kRuns && measured; ++i) {
    directTimes.push_back(DirectOnce(execute, progress));
    FreeLibrary(library);
    const double command = CommandOnce();
    measured = command != kNotMeasured;
    commandTimes.push_back(command);
    library = LoadLibraryW(u"ZADARUZI.DLL");
  }
  if (library) FreeLibrary(library);
  const double direct = measured ? Median(directTimes) : kNotMeasured;
  const double command = measured ? Median(commandTimes) : kNotMeasured;
  std::printf("\ncode 41, filter 0 and code 42 called directly (4000 x 3000) %10.2f ms\n", direct);
  std::printf("command 3048 on the same picture                          %10.2f ms\n", command);
  bench::PrintRatio(command, direct, kTarget);
}

}  // namespace
