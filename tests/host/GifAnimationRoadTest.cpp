// The animated GIF road: a figure on page 1 and another on page 2 of the
// host's document, command 3328 requested through DRAV_STDFUNCTION; the
// settings dialog opens with its preview in the picture control the
// product installs (registered by its module, as the host does) showing
// the preview picture at the chosen size; the user takes the settings
// dialog's pages (1 to 2, the pages with figures)
// and the size the document keeps with OK, and chooses a new file in the
// file dialog; the file it writes is read back by giflib as two frames,
// the first showing the first figure and the second the other, and the
// document is left marked unsaved.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AnimatedGifDialog.h"
#include "HostCore.h"
#include "HostRoad.h"
#include "TestSupport.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmSample.h"
#include "bwfdm/FdmStore.h"
#include "com/ComApi.h"
#include "com/Variant.h"
#include "outside/PictureControl.h"
#include "outside/PictureControlClass.h"
#include "shared/ByNameCalls.h"
#include "win/ByteOrder.h"
#include "win/Paths.h"
#include "win/Registry.h"
#include "zidu/Dialog.h"
#include "zidu/OleControlContainer.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kSaveGifCommand = 3328;
// The save dialogs' template (the file dialog's with the style row) and
// its file name field.
constexpr UINT kSaveDialogTemplate = 31037;
constexpr int kNameField = 2007;
constexpr int32_t kPageOrigin = -16384;
constexpr uint32_t kCrimsonColorref = 0x3C14DC;
constexpr uint32_t kNavyColorref = 0x803000;
// A picture pixel in HIMETRIC is 2540 / 96.
constexpr LONG kHimetricPerInch = 2540;
constexpr LONG kPixelsPerInch = 96;

// What the settings dialog's preview control shows: its picture file and
// the picture's size in HIMETRIC.
struct PreviewShown {
  bool found = false;
  std::u16string file;
  LONG width = 0;
  LONG height = 0;
};

PreviewShown PreviewOf(core::CAnimatedGifDialog& dialog) {
  PreviewShown shown;
  COleControlContainer* container = dialog.GetControlContainer();
  COleControlSite* site =
      container ? container->FindItem(core::CAnimatedGifDialog::kPreviewId) : nullptr;
  IDispatch* control = site ? site->GetControlDispatch() : nullptr;
  if (!control) return shown;
  shown.found = true;
  VARIANT file;
  VariantInit(&file);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  if (SUCCEEDED(control->Invoke(outside::kPictureFileMember, IID_NULL, 0, DISPATCH_PROPERTYGET,
                                &none, &file, nullptr, nullptr)) &&
      file.vt == VT_BSTR && file.bstrVal) {
    shown.file.assign(file.bstrVal, SysStringLen(file.bstrVal));
  }
  VariantClear(&file);
  IBwPictureControl* picture = nullptr;
  if (SUCCEEDED(
          control->QueryInterface(IID_IBwPictureControl, reinterpret_cast<void**>(&picture)))) {
    picture->GetImageWidth(&shown.width);
    picture->GetImageHeight(&shown.height);
    picture->Release();
  }
  return shown;
}

// A closed polyline box, 2 mm wide lines, of a colour (COLORREF).
std::vector<uint8_t> Box(int32_t l, int32_t t, int32_t r, int32_t b, uint32_t colour) {
  constexpr uint16_t kPolylineKind = 6, kKindFlags = 0x6000, kClosed = 0x0400, kWeight = 200;
  const int32_t points[][2] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
  std::vector<uint8_t> bytes(18 + 8 * 5, 0);
  bytes[0] = 1;  // plane A
  win::PutU16LE(&bytes[2], kKindFlags | kPolylineKind);
  win::PutU16LE(&bytes[4], static_cast<uint16_t>(bytes.size()));
  win::PutU16LE(&bytes[6], kClosed);
  win::PutU16LE(&bytes[8], kWeight);
  win::PutI32LE(&bytes[10], static_cast<int32_t>(colour));
  win::PutU16LE(&bytes[16], 5);
  for (size_t i = 0; i < 5; ++i) {
    win::PutI32LE(&bytes[18 + 8 * i], points[i][0]);
    win::PutI32LE(&bytes[22 + 8 * i], points[i][1]);
  }
  return bytes;
}

// Counts of a frame's pixels that are clearly red or clearly blue.
struct FrameColours {
  int reddish = 0;
  int bluish = 0;
};

FrameColours ColoursOf(const GifFileType& gif, int frame) {
  const SavedImage& image = gif.SavedImages[frame];
  const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif.SColorMap;
  FrameColours counted;
  if (!map) return counted;
  const int pixels = image.ImageDesc.Width * image.ImageDesc.Height;
  for (int i = 0; i < pixels; ++i) {
    const int index = image.RasterBits[i];
    if (index >= map->ColorCount) continue;
    const GifColorType c = map->Colors[index];
    if (c.Red > 150 && c.Green < 90 && c.Blue < 110) ++counted.reddish;
    if (c.Blue > 90 && c.Red < 80 && c.Green < 90) ++counted.bluish;
  }
  return counted;
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

class GifAnimationRoad : public hosttest::RoadTest {
 protected:
  void SetUp() override {
    hosttest::RoadTest::SetUp();
    folder_ = testsupport::TempRoot() + "/gif-animation-road";
    state_.Reset([this] { fs::remove_all(folder_); });
    fs::create_directories(folder_);
    // The GIF converter is loaded by name from the folder the host names.
    const char* kept = std::getenv("BW_LIBRARY_PATH");
    const std::string keptPath = kept ? kept : "";
    const bool hadPath = kept != nullptr;
    state_.AtEnd([keptPath, hadPath] {
      if (hadPath) {
        setenv("BW_LIBRARY_PATH", keptPath.c_str(), 1);
      } else {
        unsetenv("BW_LIBRARY_PATH");
      }
    });
    setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/byname").c_str(), 1);
    // The settings dialog's preview control, registered by its module as
    // the host registers it.
    const std::u16string pictureClass =
        u"CLSID\\" + com::GuidToString(outside::CLSID_PictureControl);
    state_.Reset([pictureClass] { RegDeleteTreeW(HKEY_CLASSES_ROOT, pictureClass.c_str()); });
    ASSERT_EQ(hosttest::CallModuleEntry(u"BWPICT.dll", "DllRegisterServer"), S_OK);
    state_.AtEnd([] { BwSetDialogResponder(nullptr); });
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      shown_.push_back(dialog.GetTemplateId());
      if (dialog.GetTemplateId() == core::kAnimatedGifDialogId) {
        auto& settings = static_cast<core::CAnimatedGifDialog&>(dialog);
        previewDrawn_ = !settings.m_previewFailed;
        preview_ = PreviewOf(settings);
        previewPath_ = settings.m_gifPath;
        SendMessageW(settings.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return IDOK;
      }
      // The file dialog runs on the save dialogs' template: the user types
      // the file's path and presses OK.
      if (dialog.GetTemplateId() == kSaveDialogTemplate) {
        HWND window = static_cast<CWnd&>(dialog).GetSafeHwnd();
        SetDlgItemTextW(window, kNameField,
                        reinterpret_cast<LPCWSTR>(win::WindowsPathFromLinux(File()).c_str()));
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return IDOK;
      }
      ADD_FAILURE() << "dialog " << dialog.GetTemplateId() << " was not expected";
      return IDCANCEL;
    });
  }

  void PutShort(const char16_t* name, int16_t value) {
    const shared::ScriptArg arg = shared::ScriptArg::InitShort(value);
    const shared::ScriptArg* args[] = {&arg};
    EXPECT_TRUE(shared::PutPropertyByName(drawing_, name, 1, args));
  }
  std::string File() const { return folder_ + "/anim.gif"; }

  std::string folder_;
  IScriptObject* drawing_ = nullptr;
  bool previewDrawn_ = false;
  PreviewShown preview_;
  std::u16string previewPath_;
  std::vector<UINT> shown_;
};

TEST_F(GifAnimationRoad, CommandThreeThreeTwoEightWritesOneFramePerPageShowingItsFigure) {
  // Page 1: a crimson box; page 2: a navy box elsewhere.
  BwFdmPutFiguresOnNextView({Box(kPageOrigin + 2000, kPageOrigin + 2000, kPageOrigin + 12000,
                                 kPageOrigin + 10000, kCrimsonColorref)});
  host::HostCore core(u"/NOLOGO");
  const hosttest::RoadDocument road = hosttest::StartRoadDocument(core);
  ASSERT_NE(road.drawing, nullptr);
  drawing_ = road.drawing;
  // The user's click leaves the input focus on the view, whose pane the
  // pictures are drawn for.
  SetFocus(GetWindow(road.window, GW_CHILD));
  hosttest::PumpMessages();
  HFDM store = nullptr;
  FDMPAGESET pageSet{};
  int page = 0;
  ASSERT_TRUE(BwFdmSamplePage(&store, &pageSet, &page));
  std::vector<uint8_t> navy = Box(kPageOrigin + 4000, kPageOrigin + 4000, kPageOrigin + 14000,
                                  kPageOrigin + 12000, kNavyColorref);
  ASSERT_TRUE(FdmSelectEditPage(store, &pageSet, page + 1));
  FdmRefreshFigure(store, navy.data(), 1);
  ASSERT_TRUE(FdmAppendFigure(store, navy.data()));
  ASSERT_TRUE(FdmSelectEditPage(store, &pageSet, page));
  ASSERT_EQ(hosttest::PageFigures(1).size(), 1u);

  // The size and delay the settings dialog starts with.
  PutShort(u"AGifWidth", 160);
  PutShort(u"AGifHeight", 120);
  PutShort(u"AGifDelay", 50);
  EXPECT_EQ(hosttest::StandardFunction(kSaveGifCommand), 1);
  EXPECT_EQ(shown_, (std::vector<UINT>{359, 31037}));
  EXPECT_TRUE(previewDrawn_);
  // The preview control is the installed one and shows the preview
  // picture, drawn at the dialog's size.
  ASSERT_TRUE(preview_.found);
  EXPECT_FALSE(previewPath_.empty());
  EXPECT_EQ(preview_.file, previewPath_);
  EXPECT_EQ(preview_.width, 160 * kHimetricPerInch / kPixelsPerInch);
  EXPECT_EQ(preview_.height, 120 * kHimetricPerInch / kPixelsPerInch);

  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpenFileName(File().c_str(), &error));
  ASSERT_NE(gif, nullptr) << "no GIF was written (" << error << ")";
  ASSERT_EQ(DGifSlurp(gif.get()), GIF_OK);
  ASSERT_EQ(gif->ImageCount, 2);
  EXPECT_EQ(gif->SWidth, 160);
  EXPECT_EQ(gif->SHeight, 120);
  const FrameColours first = ColoursOf(*gif, 0);
  const FrameColours second = ColoursOf(*gif, 1);
  EXPECT_GT(first.reddish, 0);
  EXPECT_EQ(first.bluish, 0);
  EXPECT_GT(second.bluish, 0);
  EXPECT_EQ(second.reddish, 0);

  shared::OwnedScriptValue saved;
  ASSERT_TRUE(shared::GetPropertyByName(road.drawing, u"Saved", &saved));
  EXPECT_FALSE(saved.ToBoolean());
  drawing_ = nullptr;
  hosttest::EndRoadDocument(core, road.drawing);
}

}  // namespace
