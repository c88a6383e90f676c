// The animated GIF road: a figure on each of pages 1 to 3 of the host's
// document, command 3328 requested through DRAV_STDFUNCTION; the settings
// dialog opens with its preview in the picture control the product
// installs (registered by its module, as the host registers it) and shows
// the stored delay of 0 as 50. The user types pages 7 and 3 (the dialog
// puts them in order), then pages 1 to 3; on a paper whose printable part
// is twice as wide as high, with the ratio kept, a width of 400 gives a
// height of 200. The browser check writes the page with the picture's tag
// and starts the browser registered for pages with it; OK opens the GIF
// file dialog in the picture folder, where "anim" and Enter save anim.gif:
// giflib reads three frames of 400 x 200, each showing its page's figure,
// the document is left marked unsaved and the temporary files are gone.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../../core/commondialogs/FileBaseDialog.h"
#include "AnimatedGifDialog.h"
#include "HostCore.h"
#include "HostRoad.h"
#include "RoadDialogs.h"
#include "TestSupport.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmSample.h"
#include "bwfdm/FdmStore.h"
#include "bwvda/VdaCatalogScript.h"
#include "com/ComApi.h"
#include "com/Variant.h"
#include "outside/MacroHostObjects.h"
#include "outside/PictureControl.h"
#include "outside/PictureControlClass.h"
#include "shared/ByNameCalls.h"
#include "win/ByteOrder.h"
#include "win/Files.h"
#include "win/Paths.h"
#include "win/Registry.h"
#include "win/Text.h"
#include "win/Timer.h"
#include "zidu/Dialog.h"
#include "zidu/OleControlContainer.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kSaveGifCommand = 3328;
// The save dialogs' template (the file dialog's with the style row).
constexpr UINT kSaveDialogTemplate = 31037;
constexpr int32_t kPageOrigin = -16384;
constexpr uint32_t kCrimsonColorref = 0x3C14DC;
constexpr uint32_t kNavyColorref = 0x803000;
constexpr uint32_t kForestColorref = 0x228B22;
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
  int greenish = 0;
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
    if (c.Green > 100 && c.Red < 80 && c.Blue < 80) ++counted.greenish;
  }
  return counted;
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

// A number field of the settings dialog as it shows it.
LONG FieldOf(HWND dialog, UINT id) {
  char16_t text[16] = {};
  GetDlgItemTextW(dialog, static_cast<int>(id), text, 16);
  const char16_t* c = text;
  while (*c == u' ') ++c;
  LONG value = 0;
  for (; *c >= u'0' && *c <= u'9'; ++c) value = value * 10 + (*c - u'0');
  return value;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A member of a record of named values.
void SetMember(shared::ScriptValue& record, const char16_t* name, shared::ScriptValue value) {
  shared::OwnedScriptValue key;
  key.InitFromScriptString(shared::CScriptString(name));
  shared::AssignRuntimeSlot(record, key, value);
}

shared::ScriptValue Real(double number) {
  shared::ScriptValue value;
  value.SetDouble(number);
  return value;
}

// What the user saw and did in the settings dialog.
struct SettingsSeen {
  LONG delay = 0;
  LONG firstAfterRefresh = 0;
  LONG lastAfterRefresh = 0;
  LONG heightForWidth = 0;
  std::string page;
  std::optional<std::string> browserGot;
  std::u16string pagePath;
  std::u16string previewPath;
  bool previewDrawn = false;
  PreviewShown preview;
};

class GifAnimationRoad : public hosttest::RoadTest {
 protected:
  void SetUp() override {
    hosttest::RoadTest::SetUp();
    // The paper's size comes from the installed macro host's paper list.
    ASSERT_TRUE(recorder_.Ready());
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
    // The browser registered for pages: a program that writes down the
    // argument it was started with.
    record_ = folder_ + "/browser-record";
    state_.AtEnd([] {
      unsetenv("BW_ARGUMENT_RECORD");
      RegDeleteTreeW(HKEY_CLASSES_ROOT, u".htm");
      RegDeleteTreeW(HKEY_CLASSES_ROOT, u"BwRoadPage");
    });
    setenv("BW_ARGUMENT_RECORD", record_.c_str(), 1);
    const std::u16string browser =
        win::WindowsPathFromLinux(testsupport::BinDir() + "/bw-argument-recorder");
    ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, u".htm", nullptr, u"BwRoadPage"));
    ASSERT_TRUE(win::RegWriteString(HKEY_CLASSES_ROOT, u"BwRoadPage\\shell\\open\\command", nullptr,
                                    u"\"" + browser + u"\" \"%1\""));
    // The maker's picture folder, where the file dialog starts, listed by
    // the catalog engine's stand-in.
    constexpr char16_t kFolders[] = u"SOFTWARE\\Brindlewax\\COMMON\\Setup\\Folder";
    const std::optional<std::u16string> keptImage =
        win::RegReadString(HKEY_LOCAL_MACHINE, kFolders, u"Image");
    state_.AtEnd([keptImage, kFolders] {
      if (keptImage) {
        win::RegWriteString(HKEY_LOCAL_MACHINE, kFolders, u"Image", *keptImage);
        return;
      }
      HKEY folders = nullptr;
      if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kFolders, 0, KEY_SET_VALUE, &folders) ==
          ERROR_SUCCESS) {
        RegDeleteValueW(folders, u"Image");
        RegCloseKey(folders);
      }
    });
    ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, kFolders, u"Image",
                                    win::WindowsPathFromLinux(folder_)));
    state_.AtEnd(BwVdaCatalogReset);
    ASSERT_TRUE(BwVdaCatalogLoadFolder(win::WindowsPathFromLinux(folder_)));
    state_.AtEnd([] { BwSetDialogResponder(nullptr); });
    BwSetDialogResponder([this](CDialog& dialog) -> INT_PTR {
      shown_.push_back(dialog.GetTemplateId());
      if (dialog.GetTemplateId() == core::kAnimatedGifDialogId) {
        return UseSettings(static_cast<core::CAnimatedGifDialog&>(dialog));
      }
      // The file dialog runs on the save dialogs' template: the user types
      // the name and presses Enter.
      if (dialog.GetTemplateId() == kSaveDialogTemplate) {
        auto& file = static_cast<CBxDialog&>(dialog);
        HWND window = file.GetSafeHwnd();
        char16_t caption[64] = {};
        GetWindowTextW(window, caption, 64);
        fileCaption_ = caption;
        // The dialog goes to its start folder while it idles.
        hosttest::PumpTyped(file);
        BwAdvanceClock(100);
        hosttest::PumpTyped(file);
        SetFocus(GetDlgItem(window, CBxFileBaseDialog::kNameFieldId));
        Type(file, u"anim");
        hosttest::Key(VK_RETURN);
        hosttest::PumpTyped(file);
        return IDOK;
      }
      ADD_FAILURE() << "dialog " << dialog.GetTemplateId() << " was not expected";
      return IDCANCEL;
    });
  }

  static void Type(CBxDialog& dialog, std::u16string_view text) {
    for (char16_t c : text) hosttest::Key(static_cast<BYTE>(VkKeyScanW(c) & 0xFF));
    hosttest::PumpTyped(dialog);
  }
  // Types a number into a field of the settings dialog, as the user does.
  static void TypeInto(CBxDialog& dialog, UINT id, std::u16string_view digits) {
    SetFocus(GetDlgItem(dialog.GetSafeHwnd(), static_cast<int>(id)));
    hosttest::PumpTyped(dialog);
    Type(dialog, digits);
  }
  static void Press(CBxDialog& dialog, UINT id) {
    SendMessageW(GetDlgItem(dialog.GetSafeHwnd(), static_cast<int>(id)), BM_CLICK, 0, 0);
    hosttest::PumpTyped(dialog);
  }
  // Alt and the underlined letter of an item's caption.
  static void Mnemonic(CBxDialog& dialog, char letter) {
    BwFeedKey(VK_MENU, true);
    hosttest::Key(static_cast<BYTE>(letter));
    BwFeedKey(VK_MENU, false);
    hosttest::PumpTyped(dialog);
  }

  INT_PTR UseSettings(core::CAnimatedGifDialog& settings) {
    HWND window = settings.GetSafeHwnd();
    seen_.previewDrawn = !settings.m_previewFailed;
    seen_.preview = PreviewOf(settings);
    seen_.previewPath = settings.m_gifPath;
    seen_.delay = FieldOf(window, core::CAnimatedGifDialog::kDelayId);
    // Pages 7 to 3 are put in order when the preview is refreshed.
    TypeInto(settings, core::CAnimatedGifDialog::kFirstPageId, u"7");
    TypeInto(settings, core::CAnimatedGifDialog::kLastPageId, u"3");
    Press(settings, core::CAnimatedGifDialog::kRefreshId);
    seen_.firstAfterRefresh = FieldOf(window, core::CAnimatedGifDialog::kFirstPageId);
    seen_.lastAfterRefresh = FieldOf(window, core::CAnimatedGifDialog::kLastPageId);
    TypeInto(settings, core::CAnimatedGifDialog::kFirstPageId, u"1");
    TypeInto(settings, core::CAnimatedGifDialog::kLastPageId, u"3");
    // The paper's size ("用紙ｻｲｽﾞで保存(&Y)") with the ratio kept
    // ("縦横比率を保持する(&F)"): the width typed sets the height.
    Mnemonic(settings, 'Y');
    Mnemonic(settings, 'F');
    TypeInto(settings, core::CAnimatedGifDialog::kWidthId, u"400");
    seen_.heightForWidth = FieldOf(window, core::CAnimatedGifDialog::kHeightId);
    // The browser check: the page written beside the preview picture, and
    // the browser started with it.
    std::remove(record_.c_str());
    Mnemonic(settings, 'B');
    char16_t temporary[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temporary);
    seen_.pagePath = std::u16string(temporary) + u"~TmpDrav.htm";
    if (const std::optional<std::string> local = win::LinuxPathFromWindows(seen_.pagePath))
      seen_.page = ReadWhole(*local);
    seen_.browserGot = BrowserArgument();
    // "保存(&S)..".
    Mnemonic(settings, 'S');
    return IDOK;
  }

  // The argument the browser was started with (waiting for the started
  // program to write it down), nothing when it was not started.
  std::optional<std::string> BrowserArgument() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string bytes;
    while (bytes.empty() && std::chrono::steady_clock::now() < deadline) {
      bytes = ReadWhole(record_);
      if (bytes.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (bytes.empty()) return std::nullopt;
    return bytes.substr(0, bytes.find('\0'));
  }

  // The document's paper: A4 (210 x 297 mm) with margins that leave a
  // printable part of 200 x 100 mm.
  void PutTwoToOnePaper(IScriptObject* drawing) {
    shared::OwnedScriptValue pageSetup;
    ASSERT_TRUE(shared::GetPropertyByName(drawing, u"PageSetup", &pageSetup));
    IScriptObject* setup = pageSetup.GetObject();
    ASSERT_NE(setup, nullptr);
    shared::OwnedScriptValue style;
    ASSERT_TRUE(shared::GetPropertyByName(setup, u"TextDrawingStyle", &style));
    shared::ScriptValue paper;
    paper.InitFromScriptString(shared::CScriptString(u"A4"));
    SetMember(style, u"PaperName", paper);
    SetMember(style, u"LeftMargin", Real(5));
    SetMember(style, u"RightMargin", Real(5));
    SetMember(style, u"TopMargin", Real(98.5));
    SetMember(style, u"BottomMargin", Real(98.5));
    const shared::ScriptArg record = shared::ScriptArg::InitRecord(&style);
    const shared::ScriptArg* written[] = {&record};
    EXPECT_TRUE(shared::PutPropertyByName(setup, u"TextDrawingStyle", 1, written));
    setup->Release();
  }

  void PutShort(const char16_t* name, int16_t value) {
    const shared::ScriptArg arg = shared::ScriptArg::InitShort(value);
    const shared::ScriptArg* args[] = {&arg};
    EXPECT_TRUE(shared::PutPropertyByName(drawing_, name, 1, args));
  }
  std::string File() const { return folder_ + "/anim.gif"; }

  outside::MacroHostRecorder recorder_;
  std::string folder_;
  std::string record_;
  IScriptObject* drawing_ = nullptr;
  SettingsSeen seen_;
  std::u16string fileCaption_;
  std::vector<UINT> shown_;
};

TEST_F(GifAnimationRoad, CommandThreeThreeTwoEightWritesOneFramePerPageShowingItsFigure) {
  // Page 1: a crimson box; page 2: a navy box elsewhere; page 3: a green
  // box.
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
  const std::pair<int, std::vector<uint8_t>> others[] = {
      {1, Box(kPageOrigin + 4000, kPageOrigin + 4000, kPageOrigin + 14000, kPageOrigin + 12000,
              kNavyColorref)},
      {2, Box(kPageOrigin + 3000, kPageOrigin + 3000, kPageOrigin + 13000, kPageOrigin + 11000,
              kForestColorref)},
  };
  for (const auto& [after, figure] : others) {
    std::vector<uint8_t> bytes = figure;
    ASSERT_TRUE(FdmSelectEditPage(store, &pageSet, page + after));
    FdmRefreshFigure(store, bytes.data(), 1);
    ASSERT_TRUE(FdmAppendFigure(store, bytes.data()));
  }
  ASSERT_TRUE(FdmSelectEditPage(store, &pageSet, page));
  ASSERT_EQ(hosttest::PageFigures(2).size(), 1u);
  PutTwoToOnePaper(road.drawing);

  // The size the settings dialog starts with, and no delay.
  PutShort(u"AGifWidth", 160);
  PutShort(u"AGifHeight", 120);
  PutShort(u"AGifDelay", 0);
  // The drawing starts saved, so the command's change of state shows.
  {
    const shared::ScriptArg yes = shared::ScriptArg::InitBool(true);
    const shared::ScriptArg* args[] = {&yes};
    ASSERT_TRUE(shared::PutPropertyByName(road.drawing, u"Saved", 1, args));
    shared::OwnedScriptValue before;
    ASSERT_TRUE(shared::GetPropertyByName(road.drawing, u"Saved", &before));
    ASSERT_TRUE(before.ToBoolean());
  }
  EXPECT_EQ(hosttest::StandardFunction(kSaveGifCommand), 1);
  EXPECT_EQ(shown_, (std::vector<UINT>{359, 31037}));
  EXPECT_TRUE(seen_.previewDrawn);
  // The preview control is the installed one and shows the preview
  // picture, drawn at the dialog's size.
  ASSERT_TRUE(seen_.preview.found);
  EXPECT_FALSE(seen_.previewPath.empty());
  EXPECT_EQ(seen_.preview.file, seen_.previewPath);
  EXPECT_EQ(seen_.preview.width, 160 * kHimetricPerInch / kPixelsPerInch);
  EXPECT_EQ(seen_.preview.height, 120 * kHimetricPerInch / kPixelsPerInch);
  EXPECT_EQ(seen_.delay, 50);
  EXPECT_EQ(seen_.firstAfterRefresh, 3);
  EXPECT_EQ(seen_.lastAfterRefresh, 7);
  EXPECT_EQ(seen_.heightForWidth, 200);
  EXPECT_EQ(seen_.page, "<IMG SRC=\"~TmpDrav.gif\" WIDTH=\"400\" HEIGHT=\"200\">");
  ASSERT_TRUE(seen_.browserGot.has_value()) << "the browser was not started";
  EXPECT_EQ(*seen_.browserGot, win::WideToAnsiLenient(seen_.pagePath));
  EXPECT_EQ(fileCaption_, u"ｱﾆﾒｰｼｮﾝGIFﾌｧｲﾙの保存");
  // The preview picture and the page went with the dialog.
  for (const std::u16string& temporary : {seen_.previewPath, seen_.pagePath}) {
    const std::optional<std::string> local = win::LinuxPathFromWindows(temporary);
    ASSERT_TRUE(local);
    EXPECT_FALSE(fs::exists(*local)) << *local;
  }

  int error = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpenFileName(File().c_str(), &error));
  ASSERT_NE(gif, nullptr) << "no GIF was written (" << error << ")";
  ASSERT_EQ(DGifSlurp(gif.get()), GIF_OK);
  ASSERT_EQ(gif->ImageCount, 3);
  EXPECT_EQ(gif->SWidth, 400);
  EXPECT_EQ(gif->SHeight, 200);
  const FrameColours first = ColoursOf(*gif, 0);
  const FrameColours second = ColoursOf(*gif, 1);
  const FrameColours third = ColoursOf(*gif, 2);
  EXPECT_GT(first.reddish, 0);
  EXPECT_EQ(first.bluish + first.greenish, 0);
  EXPECT_GT(second.bluish, 0);
  EXPECT_EQ(second.reddish + second.greenish, 0);
  EXPECT_GT(third.greenish, 0);
  EXPECT_EQ(third.reddish + third.bluish, 0);

  // OK kept the dialog's size in the document.
  for (const auto& [name, value] : {std::pair{u"AGifWidth", 400}, std::pair{u"AGifHeight", 200}}) {
    shared::OwnedScriptValue kept;
    ASSERT_TRUE(shared::GetPropertyByName(road.drawing, name, &kept));
    EXPECT_EQ(kept.ToLong(), value) << win::WideToUtf8(name);
  }
  shared::OwnedScriptValue saved;
  ASSERT_TRUE(shared::GetPropertyByName(road.drawing, u"Saved", &saved));
  EXPECT_FALSE(saved.ToBoolean());
  drawing_ = nullptr;
  hosttest::EndRoadDocument(core, road.drawing);
}

}  // namespace
