// An image list of 1,000 JPEG files painted once (every picture loaded
// through the JPEG converter, fitted into its cell and drawn) against
// decoding the same files with libjpeg-turbo alone. Each value is the
// median of its runs; the target is a ratio of at most 2. The converter is
// found in bin/byname, as the tests find it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "PictureFiles.h"
#include "PictureLists.h"
#include "TestSupport.h"
#include "win/Gdi.h"
#include "win/Paint.h"
#include "win/Paths.h"
#include "win/Window.h"

// After the window layer: jpeglib.h needs size_t and FILE first, and its
// TRUE and FALSE give way to the window layer's.
#include <jpeglib.h>

namespace {

constexpr int kFiles = 1000;
constexpr int kSide = 96;
constexpr int kRuns = 5;
constexpr double kTarget = 2.0;

std::vector<uint8_t> ReadAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

// Decodes one file to RGB rows with libjpeg alone, as a viewer would.
size_t DecodeAlone(const std::vector<uint8_t>& bytes) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), bytes.size());
  jpeg_read_header(&info, TRUE);
  jpeg_start_decompress(&info);
  std::vector<uint8_t> row(static_cast<size_t>(info.output_width) * info.output_components);
  size_t sum = 0;
  while (info.output_scanline < info.output_height) {
    JSAMPROW line = row.data();
    jpeg_read_scanlines(&info, &line, 1);
    sum += row[0];
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return sum;
}

}  // namespace

int main() {
  if (!testsupport::MakeTempRoot()) return 1;
  setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/byname").c_str(), 1);
  const std::string folder = testsupport::TempRoot() + "/jpegs";
  std::filesystem::create_directories(folder);
  std::vector<std::string> files;
  for (int i = 0; i < kFiles; ++i) {
    files.push_back(folder + "/" + std::to_string(i) + ".jpg");
    picturefiles::Write(files.back(), picturefiles::Jpeg(kSide, kSide * 3 / 4, [i](int x, int y) {
                          return RGB((x * 3 + i) & 0xFF, (y * 5) & 0xFF, (x ^ y) & 0xFF);
                        }));
  }

  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP canvas = CreateCompatibleBitmap(screen, 25 * 32, 40 * 32);
  ReleaseDC(nullptr, screen);
  HGDIOBJ kept = SelectObject(dc, canvas);
  const RECT all{0, 0, 25 * 32, 40 * 32};

  std::vector<double> painted, alone;
  size_t checksum = 0;
  for (int run = 0; run < kRuns; ++run) {
    // A new list each run, so that every picture is loaded again.
    BWImageList10 list;
    // The list lays its cells out in a window: a plain one it takes over,
    // 32 x 32 cells inside its frame, without the bar.
    const int frame = 2 * ItemViewEngine::kMargin;
    HWND window = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, all.right + frame,
                                  all.bottom + frame, nullptr, nullptr, nullptr, nullptr);
    if (!window || !list.SubclassWindow(window)) {
      std::printf("no window for the image list\n");
      return 1;
    }
    for (const std::string& file : files) {
      list.AddItem(win::WindowsPathFromLinux(file).c_str());
    }
    list.StockPart().SetProperty(3, VT_BOOL, FALSE);
    list.StockPart().SetProperty(2, VT_I4, 25L);
    list.StockPart().SetProperty(1, VT_I4, 40L);
    RECT client{};
    GetClientRect(window, &client);
    painted.push_back(bench::Milliseconds([&] { list.Draw(dc, client); }));
    alone.push_back(bench::Milliseconds([&] {
      for (const std::string& file : files) checksum += DecodeAlone(ReadAll(file));
    }));
    const bool loaded = list.Item(0)->image != nullptr;
    list.DestroyWindow();
    if (run == 0 && !loaded) {
      std::printf("the image list loaded no picture: is BWJPEG in bin/byname?\n");
      return 1;
    }
  }
  SelectObject(dc, kept);
  DeleteObject(canvas);
  DeleteDC(dc);
  std::filesystem::remove_all(folder);

  const double list = bench::Median(painted), peer = bench::Median(alone);
  std::printf("image list of %d JPEG files (%d x %d), painted once: %.1f ms\n", kFiles, kSide,
              kSide * 3 / 4, list);
  std::printf("libjpeg-turbo decoding the same files alone: %.1f ms (checksum %zu)\n", peer,
              checksum % 1000);
  bench::PrintRatio(list, peer, kTarget);
  return 0;
}
