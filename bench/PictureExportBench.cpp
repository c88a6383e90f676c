// An area save of a page of 10,000 figures as a PNG file, run by name as a
// macro runs SaveArea (the selection copied into a scratch page, drawn at
// 1:1 by the conversion library through the figure store's view, encoded
// by libpng into a temporary file, copied into the target), against
// drawing the same page with the figure store's view and encoding it with
// libpng alone. The page is the one the drawing benchmarks share
// (BenchmarkPage.h). Each value is the median of 5 runs; the target is a
// ratio of at most 1.5. It runs in a pane as the pane tests do, so it needs
// the test support: configure without BW_TESTS=OFF.
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "BenchmarkPage.h"
#include "DocumentMemberCalls.h"
#include "PaneFixture.h"
#include "TestSupport.h"
#include "bwfdm/FdmStore.h"
#include "bwfdm/FdmView.h"
#include "bwgci/GciDraw.h"
#include "geometry/PlaneMasks.h"
#include "interaction/SelectionManager.h"
#include "shell/DravDoc.h"
#include "win/Paths.h"

using bench::Median;
using bench::Milliseconds;

namespace {

constexpr int kRuns = 5;
constexpr double kTarget = 1.5;
constexpr int kFullScale = 1024;

class PictureExportBench : public panetest::PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    doc->SetActiveView(view);
    page_ = pane->GetCurrentPage();
    for (const benchpage::Figure& f : benchpage::MakeFigures()) {
      std::vector<uint8_t> record = benchpage::RecordOf(Store(), f);
      ASSERT_EQ(doc->AppendFigure(page_, record.data()), 1);
    }
    CSelectionManager* manager = doc->GetSelectionManager();
    ASSERT_GT(manager->SelectAll(), 0);
    ASSERT_EQ(manager->GetSelectionCount(CSelectionManager::kCurrentSlot), benchpage::kFigures);
    area_ = manager->GetSelectionDataRegion(CSelectionManager::kCurrentSlot);
    folder_ = testsupport::TempRoot() + "/picture-export-bench";
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder_);
    PaneTest::TearDown();
  }

  double SaveArea() {
    const std::u16string path = win::WindowsPathFromLinux(folder_ + "/area.png");
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
      int32_t error = 0;
      times.push_back(Milliseconds([&] {
        shared::OwnedScriptValue result;
        error = membercalls::Call(
            doc, u"SaveArea", kSprInvokeMethod,
            {membercalls::T(path.c_str()), {}, {}, {}, membercalls::L(0), membercalls::T(u"PNG")},
            &result);
      }));
      if (error != 0) {
        std::printf("SaveArea failed: %x\n", error);
        return -1;
      }
    }
    return Median(times);
  }

  // The page's area drawn by the store's view into a bitmap and written
  // by libpng, with nothing between them.
  double DrawAndEncode() {
    HFDM store = Store();
    const FDMPAGESET set = ToStorePageSet(doc->GetPageSet());
    const std::string path = folder_ + "/direct.png";
    std::vector<double> times;
    bool ok = true;
    for (int i = 0; i < kRuns; ++i) {
      times.push_back(Milliseconds([&] {
        const int view = FdmOpenView(store, &set);
        FdmSetViewTransform(store, view, page_, 0, 0, kFullScale, kFullScale);
        const int width = FdmDocToDeviceLengthX(store, view, area_.right - area_.left) + 1;
        const int height = FdmDocToDeviceLengthY(store, view, area_.bottom - area_.top) + 1;
        GciBitmapDescription description{width, height, 24, 0xFFFFFF, nullptr, 0};
        HGCI bitmap = GciCreateBitmap(nullptr, &description);
        HANDLE previous = nullptr;
        FdmSetDC(store, reinterpret_cast<HANDLE>(bitmap), &previous);
        POINT origin{area_.left, area_.top};
        FdmDocToDevicePoint(store, view, &origin);
        FdmSetViewTransform(store, view, page_, origin.x, origin.y, kFullScale, kFullScale);
        FdmSetViewClip(store, view, 0, 0, width + 1, height + 1);
        ok = ok && FdmDrawView(store, view);
        FdmReleaseDC(store);
        if (previous) FdmSetDC(store, previous);
        FdmCloseView(store, view);
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = static_cast<png_uint_32>(width);
        image.height = static_cast<png_uint_32>(height);
        image.format = PNG_FORMAT_BGR;
        ok = ok && png_image_write_to_file(&image, path.c_str(), 0, description.bits,
                                           description.stride, nullptr);
        GciFreeBitmap(bitmap);
      }));
    }
    return ok ? Median(times) : -1;
  }

  int page_ = 0;
  FDMRECT area_{};
  std::string folder_;
};

TEST_F(PictureExportBench, SaveAreaAsPngAgainstTheStoresDrawingAndLibpng) {
  const double direct = DrawAndEncode();
  const double saved = SaveArea();
  std::printf("\nstore view and libpng, 10,000 figures %10.2f ms\n", direct);
  std::printf("SaveArea as PNG, 10,000 figures       %10.2f ms\n", saved);
  bench::PrintRatio(saved, direct, kTarget);
}

}  // namespace
