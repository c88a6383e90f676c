// The bitmap label's preview window: fitting, zooming and centring, the
// effect parameters it hands over, the point it picks, the effect errors it
// reports, its picture at 200 %, and the packed bitmaps it refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BitmapLabel.h"
#include "BitmapPixel.h"
#include "CoreAppTestSupport.h"
#include "PreviewDib.h"
#include "ProcessStateGuard.h"
#include "ReferencePicture.h"
#include "TestSupport.h"
#include "WindowPicture.h"
#include "win/Dialog.h"
#include "win/Gdi.h"
#include "win/Input.h"
#include "win/Modules.h"
#include "win/ScrollBar.h"
#include "win/Windows.h"
#include "zadaruzi/Zadaruzi.h"
#include "zidu/ModuleState.h"

namespace {

// Drives a bitmap preview window with window messages and checks the state it reports and the
// pixels it shows against values worked out from the source image. A window test opens a host with
// a label inside, gives the label a packed bitmap built in memory, sets its public effect fields
// and forces a paint, because painting is what runs the effect and makes the display image. The
// recording effect and the host's window procedure write to globals, which the fixture clears
// before every test and loops clear again where they count. Tests without the fixture call the
// scaling functions directly. Zooms are in thousandths, so 1000 is 100 %.
constexpr int kPreviewId = 30505;

// A packed 24-bit (or 8-bit grey) bitmap whose pixel (x, y), counted from the
// top left, has the colour colour(x, y).
template <typename Colour>
std::vector<BYTE> MakeDib(int width, int height, Colour colour, WORD bits = 24) {
  // An 8-bit image carries a full table of 256 four-byte entries between header and pixels, and a
  // 24-bit image has none, so the pixel rows start at 40 + table.
  const size_t table = bits == 8 ? 256 * 4 : 0;
  const size_t stride = core::DibStride(width, bits);
  // The vector starts zeroed, which leaves the padding at the end of each row and the fourth byte
  // of each table entry at 0.
  std::vector<BYTE> block(40 + table + stride * height);
  // The fields not set below stay 0, among them biSizeImage and biClrUsed, which an uncompressed
  // bitmap may leave so.
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = bits;
  h.biCompression = BI_RGB;
  std::memcpy(block.data(), &h, sizeof h);
  // The table is a grey ramp: entry i has i in blue, green and red, so an 8-bit pixel value is
  // also its grey level.
  for (size_t i = 0; i < table / 4; ++i) {
    block[40 + i * 4] = block[41 + i * 4] = block[42 + i * 4] = static_cast<BYTE>(i);
  }
  for (int y = 0; y < height; ++y) {
    // A positive height means the rows are stored bottom up, so the top row y = 0 goes last in the
    // block. With 8 rows it lands in stored row 7.
    BYTE* row = block.data() + 40 + table + stride * (height - 1 - y);
    for (int x = 0; x < width; ++x) {
      const uint32_t c = colour(x, y);
      if (bits == 8) {
        row[x] = static_cast<BYTE>(c);
      } else {
        // The lowest byte goes first, and a 24-bit pixel is stored as blue, green, red. A colour
        // is therefore written 0xRRGGBB, and PixelOf puts it together again in the same order.
        row[x * 3] = static_cast<BYTE>(c);
        row[x * 3 + 1] = static_cast<BYTE>(c >> 8);
        row[x * 3 + 2] = static_cast<BYTE>(c >> 16);
      }
    }
  }
  return block;
}

// Builds an image whose colours tell where a pixel came from: one column to the right adds 7 and
// one row down adds 13. A result that is off by a single column or row therefore fails the
// comparison, and the expected colour can be worked out from the coordinates alone.
std::vector<BYTE> Plain(int width, int height) {
  return MakeDib(width, height,
                 [](int x, int y) { return static_cast<uint32_t>((x * 7 + y * 13) & 0xFFFFFF); });
}

// The colour of pixel (x, y) of a 24-bit packed bitmap made by the preview.
uint32_t PixelOf(const void* dib, int x, int y) {
  // Only meant for a block with a 40-byte header, 24 bits, no colour table and bottom-up rows. The
  // coordinates are not checked, so the caller must keep them inside biWidth and biHeight.
  const auto* h = static_cast<const BITMAPINFOHEADER*>(dib);
  const size_t stride = core::DibStride(h->biWidth, 24);
  const BYTE* p = static_cast<const BYTE*>(dib) + 40 + stride * (h->biHeight - 1 - y) + x * 3;
  return p[0] | (p[1] << 8) | (p[2] << 16);
}

// The effect stand-in: keeps what each call saw and answers a copy, or the
// error it is told to give.
struct EffectCall {
  int kind;
  // Holds the four words the effect was handed, or nothing when it was called with a null block.
  std::vector<int32_t> parameters;
};
// Shared by the effect and the tests, since a plain function pointer can carry no state of its
// own. SetUp clears it, and a test that counts calls of one step clears it just before that step.
std::vector<EffectCall> g_calls;
int32_t g_error = 0;
void* RecordingEffect(int32_t kind, const void* dib, void* parameters, int32_t* error) {
  // The words are copied at the time of the call, so the record shows what the effect was given
  // even if the block behind the pointer changes or goes away afterwards.
  EffectCall call{kind, {}};
  if (parameters) {
    const auto* p = static_cast<const int32_t*>(parameters);
    call.parameters.assign(p, p + 4);
  }
  g_calls.push_back(call);
  // The call is recorded before the error is given, so failing runs count too. An error answers
  // with no image and sets *error, while a successful run leaves *error untouched.
  if (g_error) {
    *error = g_error;
    return nullptr;
  }
  // The previews of these tests are 24-bit images without a colour table.
  const auto* h = static_cast<const BITMAPINFOHEADER*>(dib);
  const size_t bytes = 40 + core::DibStride(h->biWidth, 24) * h->biHeight;
  // The copy comes from malloc and is not freed here: it belongs to whoever called the effect.
  void* copy = std::malloc(bytes);
  std::memcpy(copy, dib, bytes);
  return copy;
}

// The wParam of each WM_COMMAND the host receives: the low word is the control id, the high word
// the notification code, 0 for a picked point and 1 for a double click.
std::vector<WPARAM> g_commands;
LRESULT HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) g_commands.push_back(wParam);
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

class BitmapPreview : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    // Texts for two of the effect errors: the error test expects the first for error 2 and the
    // second for error 100.
    const core::MessageRecord records[] = {
        {0x020209BD, 4, u"Error", u"out of memory", 0x9BD, 12, u"", 0},
        {0x02020BC1, 4, u"Error", u"no filter library", 0xBC1, 13, u"", 0},
    };
    core::InstallMessageRecords(records);
    state_.Reset(BwResetWindows);
    // The globals are emptied at the end as well as below, so nothing recorded by one test is left
    // for the next.
    state_.AtEnd([] {
      g_calls.clear();
      g_error = 0;
      g_commands.clear();
    });
    g_calls.clear();
    g_error = 0;
    g_commands.clear();
    WNDCLASSEXW label{};
    label.cbSize = sizeof label;
    // Without CS_DBLCLKS Windows sends no WM_LBUTTONDBLCLK to a window of the class, however fast
    // the clicks come.
    label.style = CS_DBLCLKS | CS_GLOBALCLASS;
    label.lpfnWndProc = &core::BitmapLabelWndProc;
    label.hInstance = AfxGetInstanceHandle();
    label.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    label.lpszClassName = core::kBitmapLabelClassName;
    RegisterClassExW(&label);
    WNDCLASSEXW host{};
    host.cbSize = sizeof host;
    host.lpfnWndProc = &HostProc;
    host.hInstance = AfxGetInstanceHandle();
    host.lpszClassName = u"PreviewHost";
    RegisterClassExW(&host);
  }
  void TearDown() override {
    // The windows go first, because a class cannot be unregistered while a window of it still
    // exists. Destroying the host destroys the label as its child. A loop that has already
    // destroyed its host sets host_ to null, which skips this.
    if (host_) DestroyWindow(host_);
    UnregisterClassW(core::kBitmapLabelClassName, AfxGetInstanceHandle());
    UnregisterClassW(u"PreviewHost", AfxGetInstanceHandle());
    state_.Release();
    CoreTest::TearDown();
  }

  // A preview of a client area of width × height in a dialog-like host.
  core::CBitmapPreviewLabel* Open(int width, int height, int scrollMode = 1, DWORD style = 0) {
    // Open replaces host_ and window_ without destroying what they held. A test that opens several
    // windows must destroy the host after each round and null it, or earlier windows stay behind.
    host_ = CreateWindowExW(0, u"PreviewHost", u"host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 600, 600,
                            nullptr, nullptr, AfxGetInstanceHandle(), nullptr);
    window_ = CreateWindowExW(0, core::kBitmapLabelClassName, u"ﾌﾟﾚﾋﾞｭｰ",
                              WS_CHILD | WS_VISIBLE | style, 10, 10, width, height, host_,
                              reinterpret_cast<HMENU>(kPreviewId), AfxGetInstanceHandle(), nullptr);
    // FromHandlePermanent finds only an object already attached to the handle and makes no
    // temporary wrapper. The result is null when creating the window attached no preview label, so
    // tests assert on it before use.
    auto* label = dynamic_cast<core::CBitmapPreviewLabel*>(CWnd::FromHandlePermanent(window_));
    // The scroll mode is set after the window exists and before an image is given, so the first
    // layout already uses it. Mode 0 fits the image to the window, and mode 1, the default here,
    // shows it at 100 % with scrolling.
    if (label) label->scrollMode = scrollMode;
    return label;
  }
  // Shows a copy of dib that the window owns.
  void Show(core::CBitmapPreviewLabel* label, const std::vector<BYTE>& dib) {
    // The copy lets a test pass a temporary vector, which is gone as soon as Show returns, while
    // the label goes on painting from its own block.
    void* owned = std::malloc(dib.size());
    std::memcpy(owned, dib.data(), dib.size());
    label->SetPreviewImage(owned, dib.size(), true);
  }
  // UpdateWindow sends WM_PAINT at once, and only if part of the window is waiting to be
  // repainted. After this call the display image and the recorded effect calls are up to date.
  void Paint() { UpdateWindow(window_); }
  void Click(int x, int y) {
    // Both halves are sent, since the picked point is taken from where the button is released, not
    // from where it went down.
    SendMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(window_, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
  RECT Client() const {
    RECT r{};
    GetClientRect(window_, &r);
    return r;
  }

  testsupport::ProcessStateGuard state_;
  // Puts the module's own state in force from construction until the fixture is destroyed, so the
  // Afx handle calls in SetUp, the tests and TearDown all refer to the same module.
  AFX_MAINTAIN_STATE2 moduleState_{AfxGetStaticModuleState()};
  HWND host_ = nullptr;
  HWND window_ = nullptr;
};

// Fails if creating a window of the class does not attach a preview object to it, which every
// other window test relies on.
TEST_F(BitmapPreview, TheClassAttachesAPreviewToEveryWindow) { ASSERT_NE(Open(250, 250), nullptr); }

struct FitCase {
  // The client area is a square with this side, and the zoom is in thousandths.
  int width, height, client, zoom;
};

TEST_F(BitmapPreview, FitModeShowsTheWholeImageAtTheZoomThatFits) {
  const FitCase cases[] = {
      {1000, 100, 250, 250},   // wider than the window
      {100, 1000, 250, 250},   // taller
      {1000, 2000, 250, 125},  // the height decides after the width
      {200, 100, 250, 1000},   // fits as it is
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    core::CBitmapPreviewLabel* label = Open(c.client, c.client, 0);
    ASSERT_NE(label, nullptr);
    // The expected zooms are worked out from exactly this width, so a border or scroll bar taking
    // room would make them wrong.
    ASSERT_EQ(Client().right, c.client);
    Show(label, Plain(c.width, c.height));
    // The smaller of the two ratios wins and is capped at 1000. For 1000 x 2000 in 250, the width
    // gives 250 and the height 250 × 1000 / 2000 = 125, so 125 is used. An image of 200 x 100
    // would have room to grow but stays at 1000.
    EXPECT_EQ(label->Zoom(), c.zoom);
    Paint();
    const auto* shown = static_cast<const BITMAPINFOHEADER*>(label->DisplayImage());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->biWidth, c.width * c.zoom / 1000);
    EXPECT_EQ(shown->biHeight, c.height * c.zoom / 1000);
    DestroyWindow(host_);
    host_ = nullptr;
  }
}

// A window with no room fits the image at the smallest zoom, never 0, so
// a later zoom has a zoom to scale the scroll positions from.
TEST_F(BitmapPreview, AWindowWithNoRoomStillZoomsLater) {
  core::CBitmapPreviewLabel* label = Open(0, 0, 0);
  ASSERT_NE(label, nullptr);
  Show(label, Plain(16, 16));
  EXPECT_EQ(label->Zoom(), 1);
  EXPECT_TRUE(label->SetPreviewZoom(500));
  EXPECT_EQ(label->Zoom(), 500);
}

TEST_F(BitmapPreview, ZoomingFrom100To200PercentDoublesTheScrollPositions) {
  // The positions cover the origin, an even pair, an odd pair and a point far into the image, all
  // within the range at 100 %.
  const POINT positions[] = {{0, 0}, {100, 60}, {37, 411}, {500, 500}};
  for (const POINT& at : positions) {
    SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
    core::CBitmapPreviewLabel* label = Open(250, 250);
    ASSERT_NE(label, nullptr);
    Show(label, Plain(1000, 1000));
    // The client area is read after the image is shown, because scroll bars that appear for a
    // large image take room from it, and the range is the image size less what is left.
    const RECT client = Client();
    EXPECT_EQ(label->HorizontalRange(), 1000 - client.right);
    SendMessageW(window_, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, at.x), 0);
    SendMessageW(window_, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, at.y), 0);
    ASSERT_EQ(label->HorizontalPosition(), at.x);
    ASSERT_EQ(label->VerticalPosition(), at.y);
    EXPECT_TRUE(label->SetPreviewZoom(2000));
    EXPECT_FALSE(label->SetPreviewZoom(2000)) << "an unchanged zoom";
    EXPECT_EQ(label->HorizontalPosition(), 2 * at.x);
    EXPECT_EQ(label->VerticalPosition(), 2 * at.y);
    EXPECT_EQ(GetScrollPos(window_, SB_HORZ), 2 * at.x);
    // The same image point stays at the window's corner.
    Paint();
    const void* shown = label->DisplayImage();
    ASSERT_NE(shown, nullptr);
    // Doubled positions at doubled size lead back to the same source pixel. From (37, 411) the
    // window's corner is at (74, 822) of the enlarged image, which is again source pixel (37,
    // 411), colour 37 × 7 + 411 × 13 = 5602.
    EXPECT_EQ(PixelOf(shown, 0, 0), static_cast<uint32_t>((at.x * 7 + at.y * 13) & 0xFFFFFF));
    DestroyWindow(host_);
    host_ = nullptr;
  }
}

TEST_F(BitmapPreview, SettingTheSameImageAgainLaysItOutAnewAt100Percent) {
  core::CBitmapPreviewLabel* label = Open(250, 250);
  ASSERT_NE(label, nullptr);
  std::vector<BYTE> dib = Plain(1000, 600);
  // The last argument false leaves the block with the test, so the label hands the pointer back
  // when another image replaces it. Nothing was shown before, so this first call returns null.
  EXPECT_EQ(label->SetPreviewImage(dib.data(), dib.size(), false), nullptr);
  label->SetPreviewZoom(2000);
  SendMessageW(window_, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 300), 0);
  EXPECT_EQ(label->SetPreviewImage(dib.data(), dib.size(), false), nullptr)
      << "kept, not handed back";
  // Passing the same pointer again still counts as a new image: the zoom of 2000 and the scroll
  // position of 300 are both dropped.
  EXPECT_EQ(label->Zoom(), 1000);
  EXPECT_EQ(label->HorizontalPosition(), 0);
  EXPECT_EQ(label->HorizontalRange(), 1000 - Client().right);
  // Another image hands back the one the window did not own.
  const std::vector<BYTE> other = Plain(20, 20);
  EXPECT_EQ(label->SetPreviewImage(other.data(), other.size(), false), dib.data());
  EXPECT_EQ(label->HorizontalRange(), 0);
}

TEST_F(BitmapPreview, ASmallerImageIsCentredWithoutScrollBars) {
  core::CBitmapPreviewLabel* label = Open(250, 250);
  ASSERT_NE(label, nullptr);
  Show(label, Plain(100, 50));
  const RECT client = Client();
  EXPECT_EQ(label->HorizontalRange(), 0);
  EXPECT_EQ(label->VerticalRange(), 0);
  // Half of the spare room goes on each side: (250 - 100) / 2 = 75 across and (250 - 50) / 2 = 100
  // down.
  EXPECT_EQ(label->HorizontalOffset(), (client.right - 100) / 2);
  EXPECT_EQ(label->VerticalOffset(), (client.bottom - 50) / 2);
  EXPECT_EQ(client.right, 250) << "no scroll bar takes room";
  EXPECT_EQ(client.bottom, 250);
  EXPECT_EQ(BwScrollBarDisabledArrows(window_, SB_HORZ), ESB_DISABLE_BOTH);
  // Scrolling a direction without range does nothing.
  SendMessageW(window_, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 30), 0);
  EXPECT_EQ(label->HorizontalPosition(), 0);
  // Halving keeps it centred at the new size.
  EXPECT_TRUE(label->SetPreviewZoom(500));
  // At 500 the image is 50 wide, so the offset grows to (250 - 50) / 2 = 100.
  EXPECT_EQ(label->HorizontalOffset(), (client.right - 50) / 2);
}

struct ParameterCase {
  int kind;
  int zoom;
  std::vector<int32_t> given;
  // The whole block is compared, so a word that should pass through unscaled is checked as
  // strictly as a scaled one.
  std::vector<int32_t> seen;
};

TEST_F(BitmapPreview, TheEffectSeesItsParametersScaledToTheZoom) {
  // Which words are scaled depends on the kind, and the product is cut to a whole number before
  // any lower limit applies. Kind 3 at 500 turns 9 into 4, and kind 5 at 125 turns 4 into 0, which
  // is raised to 1. Kind 18 scales only its last two words: 7 and 9 become 3 and 4.
  const ParameterCase cases[] = {
      {7, 1000, {5, 3, 2, 0}, {1, 3, 2, 0}},    // first always 1
      {7, 500, {5, 3, 2, 0}, {1, 3, 14, 0}},    // third at least 14 when reduced
      {14, 500, {9, 3, 40, 0}, {9, 2, 40, 0}},  // 3 × 0.5 = 1, raised to 2
      {14, 250, {9, 80, 40, 0}, {9, 20, 40, 0}},
      {14, 1000, {9, 1, 40, 0}, {9, 1, 40, 0}},  // at 100 % as given
      {3, 500, {9, 0, 0, 0}, {4, 0, 0, 0}},
      {5, 125, {4, 0, 0, 0}, {1, 0, 0, 0}},  // at least 1
      {18, 500, {1, 1, 7, 9}, {1, 1, 3, 4}},
  };
  for (const ParameterCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at " << c.zoom);
    core::CBitmapPreviewLabel* label = Open(250, 250);
    ASSERT_NE(label, nullptr);
    // The label is given a pointer into this vector, so it has to stay alive and unmoved until the
    // window has painted for the last time.
    std::vector<int32_t> block = c.given;
    label->effectFunction = &RecordingEffect;
    label->effectKind = c.kind;
    label->effectParameters = block.data();
    Show(label, Plain(400, 400));
    label->SetPreviewZoom(c.zoom);
    // Calls made before this point are dropped, so the count of one below belongs to the single
    // paint at the final zoom.
    g_calls.clear();
    Paint();
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].kind, c.kind);
    EXPECT_EQ(g_calls[0].parameters, c.seen);
    DestroyWindow(host_);
    host_ = nullptr;
  }
}

// The maker's filter library, loaded by name as the image-effect commands
// load it, runs the preview's effect: at 50 % a kind-18 block reaches it
// scaled, all four words of it.
TEST_F(BitmapPreview, TheFilterLibraryLoadedByNameGetsTheScaledBlock) {
  const char* path = std::getenv("BW_LIBRARY_PATH");
  // The value is copied because setenv may invalidate the pointer getenv returned. hadPath keeps a
  // variable that was unset apart from one that was set but empty, so the right one of the two is
  // restored.
  const std::string kept = path ? path : "";
  const bool hadPath = path != nullptr;
  state_.AtEnd([kept, hadPath] {
    if (hadPath) {
      setenv("BW_LIBRARY_PATH", kept.c_str(), 1);
    } else {
      unsetenv("BW_LIBRARY_PATH");
    }
  });
  setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/byname").c_str(), 1);
  HMODULE library = LoadLibraryW(u"ZADARUZI.DLL");
  ASSERT_NE(library, nullptr);
  state_.AtEnd([library] { FreeLibrary(library); });
  const auto execute = reinterpret_cast<core::ImageEffectFunction>(
      GetProcAddress(library, zadaruzi::kExecuteFilterName));
  const auto calls =
      reinterpret_cast<zadaruzi::CallsEntry>(GetProcAddress(library, zadaruzi::kCallsName));
  ASSERT_NE(execute, nullptr);
  ASSERT_NE(calls, nullptr);
  core::CBitmapPreviewLabel* label = Open(250, 250);
  ASSERT_NE(label, nullptr);
  std::vector<int32_t> block = {1, 1, 7, 9};
  label->effectFunction = execute;
  label->effectKind = 18;
  label->effectParameters = block.data();
  Show(label, Plain(400, 400));
  label->SetPreviewZoom(500);
  // A call with a null buffer and size 0 only returns how many calls the library has recorded. The
  // count may already be above 0, so the test looks for growth instead of a fixed number.
  const int32_t before = calls(nullptr, 0);
  Paint();
  // The count is asked for first to size the vector, and the second call then fills it.
  std::vector<zadaruzi::FilterCall> seen(static_cast<size_t>(calls(nullptr, 0)));
  ASSERT_GT(seen.size(), static_cast<size_t>(before));
  calls(seen.data(), static_cast<int32_t>(seen.size()));
  const zadaruzi::FilterCall& last = seen.back();
  EXPECT_EQ(last.filter, 18);
  ASSERT_EQ(last.parameterCount, 4);
  EXPECT_EQ(std::vector<int32_t>(last.parameters, last.parameters + 4),
            (std::vector<int32_t>{1, 1, 3, 4}));
  // The caller's block is left as it was.
  EXPECT_EQ(block, (std::vector<int32_t>{1, 1, 7, 9}));
  // The label holds a function pointer into the library, so it is destroyed here, before the
  // clean-up registered above frees the library.
  DestroyWindow(host_);
  host_ = nullptr;
}

TEST_F(BitmapPreview, AKind18ClickPicksAPointAndTellsTheParent) {
  core::CBitmapPreviewLabel* label = Open(250, 250);
  ASSERT_NE(label, nullptr);
  // No effect function is set: the kind alone is enough to turn a click into a pick.
  label->effectKind = core::kEffectKindPick;
  Show(label, Plain(100, 50));
  // The 100 x 50 image is centred, so clicks are given relative to its offsets, and the picked
  // point must come out with those offsets taken off.
  const int left = label->HorizontalOffset();
  const int top = label->VerticalOffset();
  Click(left + 20, top + 10);
  EXPECT_EQ(label->PickedPoint().x, 20);
  EXPECT_EQ(label->PickedPoint().y, 10);
  ASSERT_EQ(g_commands.size(), 1u);
  EXPECT_EQ(g_commands[0], MAKEWPARAM(kPreviewId, 0));
  // Outside the image the centre of the source is picked. The press must
  // start on the image: the capture keeps the release for the window.
  SendMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(left + 1, top + 1));
  SendMessageW(window_, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  // The release at (2, 2) lies outside the image, which starts at (75, 100), so the centre is
  // taken instead: 100 / 2 = 50 and 50 / 2 = 25.
  EXPECT_EQ(label->PickedPoint().x, 50);
  EXPECT_EQ(label->PickedPoint().y, 25);
  ASSERT_EQ(g_commands.size(), 2u);
  EXPECT_EQ(HIWORD(g_commands[1]), 0);
}

TEST_F(BitmapPreview, AtTwiceTheSizeAPickedPointIsInSourcePixels) {
  core::CBitmapPreviewLabel* label = Open(250, 250);
  ASSERT_NE(label, nullptr);
  label->effectKind = core::kEffectKindPick;
  Show(label, Plain(400, 400));
  label->SetPreviewZoom(2000);
  SendMessageW(window_, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 100), 0);
  Click(30, 40);
  // The scroll position is added before dividing by the zoom: (30 + 100) / 2 = 65. The vertical
  // position is still 0, so y is 40 / 2 = 20. Enlarged to 800 x 800 the image fills the window, so
  // no centring offset comes in.
  EXPECT_EQ(label->PickedPoint().x, (30 + 100) / 2);
  EXPECT_EQ(label->PickedPoint().y, 40 / 2);
}

TEST_F(BitmapPreview, DraggingTheImageMovesItTheOtherWayWithinTheRanges) {
  core::CBitmapPreviewLabel* label = Open(200, 200);
  ASSERT_NE(label, nullptr);
  Show(label, Plain(500, 400));
  SendMessageW(window_, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 100), 0);
  SendMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
  SendMessageW(window_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(70, 120));
  // Moving the mouse 30 to the left scrolls 30 to the right, from 100 to 130. Moving 20 down would
  // scroll to -20, which is held at 0.
  EXPECT_EQ(label->HorizontalPosition(), 130);
  EXPECT_EQ(label->VerticalPosition(), 0) << "kept at 0";
  // The negative coordinate lies outside the window, as happens while the mouse is captured, and
  // has to be read as a signed 16-bit value.
  SendMessageW(window_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-400, 0));
  EXPECT_EQ(label->HorizontalPosition(), label->HorizontalRange()) << "kept within the range";
  // Each move is measured from the one before, not from the press: the mouse went from y = 120 to
  // 0, so the position rises from 0 to 120. Measured from the press at y = 100 it would be 100.
  EXPECT_EQ(label->VerticalPosition(), 120);
  SendMessageW(window_, WM_LBUTTONUP, 0, MAKELPARAM(-400, 0));
  EXPECT_EQ(GetCapture(), nullptr);
  // A move without the button ends nothing more: the positions stay.
  SendMessageW(window_, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(label->VerticalPosition(), 120);
  // The press and release of a drag tell the parent nothing when no pick kind is set.
  EXPECT_TRUE(g_commands.empty());
}

TEST_F(BitmapPreview, ADoubleClickTellsTheParentOnlyWithItsStyleBit) {
  // The last case sets a different label bit, to show that only the notify bit lets the double
  // click through.
  const struct {
    DWORD style;
    size_t notes;
  } cases[] = {{core::kLabelNotifiesDoubleClick, 1}, {0, 0}, {core::kLabelMapsSystemColours, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    g_commands.clear();
    ASSERT_NE(Open(60, 60, 1, c.style), nullptr);
    SendMessageW(window_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    ASSERT_EQ(g_commands.size(), c.notes);
    if (c.notes) EXPECT_EQ(g_commands[0], MAKEWPARAM(kPreviewId, 1));
    DestroyWindow(host_);
    host_ = nullptr;
  }
}

// The bitmap label: bitmap resources of the picture-button tests' module
// (2 x 1 pixels: 201 red, 205 grey 0x808080) put in by BM_SETIMAGE, with
// the button shadow colour set apart from that grey.
class BitmapLabel : public BitmapPreview {
 protected:
  // The three components differ from one another and from 128, so neither an unmapped grey nor
  // swapped red and blue can pass for this colour.
  static constexpr COLORREF kShadow = RGB(10, 20, 30);
  static constexpr COLORREF kNewShadow = RGB(40, 50, 60);
  static constexpr WORD kRed = 201;
  static constexpr WORD kGrey = 205;
  static constexpr WORD kMissing = 203;

  void SetUp() override {
    BitmapPreview::SetUp();
    // The system colour and the resource handle are read before anything is changed, so the
    // clean-up can put back the values found.
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    HINSTANCE kept = AfxGetResourceHandle();
    // As a data file the module is only mapped for its resources, and none of its code is run.
    HMODULE resources =
        LoadLibraryExW(u"bwtestpicturebuttons.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(resources, nullptr);
    state_.AtEnd([kept, resources, shadow] {
      // The clean-up sets the module state itself, so the resource handle is restored in the
      // module it was changed in. The handle is put back before the library behind it is freed.
      AFX_MANAGE_STATE(AfxGetStaticModuleState());
      AfxSetResourceHandle(kept);
      FreeLibrary(resources);
      SetShadow(shadow);
    });
    AfxSetResourceHandle(resources);
    SetShadow(kShadow);
  }
  static void SetShadow(COLORREF colour) {
    const INT element = COLOR_BTNSHADOW;
    // This changes the colour for the whole system, not just for this window, which is why SetUp
    // registers its restoration.
    SetSysColors(1, &element, &colour);
  }
  // The painted pixel (x, y) of the label.
  COLORREF Painted(int x, int y) {
    // The label is marked for repainting first, so the picture shows its present state and not an
    // earlier paint.
    InvalidateRect(window_, nullptr, TRUE);
    UpdateWindow(host_);
    const testsupport::Picture picture =
        testsupport::WrittenWindowPicture(window_, "bitmap_label.png");
    const uint32_t p = testsupport::WindowPicturePixel(window_, picture, x, y);
    // The picture's pixel is 0xRRGGBB, while a COLORREF keeps red in the lowest byte, so the parts
    // are taken out and put together again.
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
};

// BM_SETIMAGE loads the resource as stored, or under style bit 0x100 with
// its greys in the button colours, which follow a system colour change
// only under that bit; the bitmap is drawn at the label's corner.
TEST_F(BitmapLabel, ABitmapResourceTakesTheButtonColoursOnlyUnderItsStyleBit) {
  const struct {
    DWORD style;
    COLORREF loaded;
    COLORREF afterChange;
  } cases[] = {
      {0, RGB(128, 128, 128), RGB(128, 128, 128)},
      {core::kLabelMapsSystemColours, kShadow, kNewShadow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    // The round before ends with the new shadow colour in force, so the first one has to be set
    // again before the bitmap loads.
    SetShadow(kShadow);
    core::CBitmapPreviewLabel* label = Open(40, 30, 1, c.style);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(SendMessageW(window_, BM_SETIMAGE, 0, kGrey));
    EXPECT_EQ(testsupport::BitmapPixel(label->GetBitmap()), c.loaded);
    SetShadow(kNewShadow);
    // Windows sends this message to top-level windows only, so the test sends it to the child
    // label directly.
    SendMessageW(window_, WM_SYSCOLORCHANGE, 0, 0);
    EXPECT_EQ(testsupport::BitmapPixel(label->GetBitmap()), c.afterChange);
    EXPECT_TRUE(SendMessageW(window_, BM_SETIMAGE, 0, kRed));
    // Red is not one of the mapped greys, so both cases expect it unchanged. The bitmap is 2 x 1
    // pixels, so columns 0 and 1 are red and column 2 must not be: it is neither stretched nor
    // tiled.
    EXPECT_EQ(Painted(0, 0), RGB(200, 0, 0));
    EXPECT_EQ(Painted(1, 0), RGB(200, 0, 0));
    EXPECT_NE(Painted(2, 0), RGB(200, 0, 0));
    DestroyWindow(host_);
    host_ = nullptr;
  }
}

// A missing resource leaves the label without a bitmap; a value that is no
// resource id changes nothing.
TEST_F(BitmapLabel, OnlyAResourceIdReplacesTheBitmap) {
  core::CBitmapPreviewLabel* label = Open(40, 30);
  ASSERT_NE(label, nullptr);
  ASSERT_TRUE(SendMessageW(window_, BM_SETIMAGE, 0, kRed));
  // A pointer to text is larger than 0xFFFF, which sets it apart from a resource id. The call
  // answers FALSE and the red bitmap stays.
  static const char16_t kText[] = u"not an id";
  EXPECT_FALSE(SendMessageW(window_, BM_SETIMAGE, 0, reinterpret_cast<LPARAM>(kText)));
  EXPECT_EQ(testsupport::BitmapPixel(label->GetBitmap()), RGB(200, 0, 0));
  // This also answers FALSE, but unlike the text pointer it is a valid id, so the old bitmap is
  // dropped even though none takes its place.
  EXPECT_FALSE(SendMessageW(window_, BM_SETIMAGE, 0, kMissing));
  EXPECT_EQ(label->GetBitmap(), nullptr);
  // With no bitmap to draw, the label's corner shows the button shadow colour.
  EXPECT_EQ(Painted(0, 0), kShadow);
}

// A style change takes the new low bits unless a bit above 0x1FF is set:
// the double click then tells the parent, or not, by the bits taken.
TEST_F(BitmapLabel, AStyleChangeTakesTheLabelBitsWithinTheirRange) {
  // In the last case the notify bit comes together with 0x200. The whole change is then ignored,
  // so not even the notify bit is taken and no note arrives.
  const struct {
    const char* what;
    DWORD from;
    DWORD to;
    size_t notes;
  } cases[] = {
      {"notify bit set", 0, core::kLabelNotifiesDoubleClick, 1},
      {"notify bit cleared", core::kLabelNotifiesDoubleClick, 0, 0},
      {"a bit beyond the range", 0, core::kLabelNotifiesDoubleClick | 0x200, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g_commands.clear();
    ASSERT_NE(Open(40, 30, 1, c.from), nullptr);
    const LONG style = GetWindowLongW(window_, GWL_STYLE);
    // Only the low 16 bits are replaced. The high word holds the general window styles such as
    // WS_CHILD and WS_VISIBLE, which must survive the change.
    SetWindowLongW(window_, GWL_STYLE, static_cast<LONG>((style & ~0xFFFF) | c.to));
    SendMessageW(window_, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(g_commands.size(), c.notes);
    DestroyWindow(host_);
    host_ = nullptr;
  }
}

// Enabling or disabling repaints the label only under style bit 0x100,
// whose colours may follow the state.
TEST_F(BitmapLabel, EnablingRepaintsOnlyUnderTheColourBit) {
  const struct {
    DWORD style;
    bool repaints;
  } cases[] = {{core::kLabelMapsSystemColours, true}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    ASSERT_NE(Open(40, 30, 1, c.style), nullptr);
    // A new window is still waiting for its first paint. That is done here, so that a pending
    // update found later can only come from EnableWindow.
    UpdateWindow(host_);
    ASSERT_FALSE(GetUpdateRect(window_, nullptr, FALSE));
    EnableWindow(window_, FALSE);
    EXPECT_EQ(GetUpdateRect(window_, nullptr, FALSE) != FALSE, c.repaints);
    // The update left by disabling is painted away, so enabling is judged by itself.
    UpdateWindow(host_);
    EnableWindow(window_, TRUE);
    EXPECT_EQ(GetUpdateRect(window_, nullptr, FALSE) != FALSE, c.repaints);
    DestroyWindow(host_);
    host_ = nullptr;
  }
}

struct ErrorCase {
  int32_t error;
  // The texts of the message boxes expected in order. An empty list means that no box may appear.
  std::vector<std::u16string> shown;
};

TEST_F(BitmapPreview, EffectErrorsAreReportedAndLeaveNoImage) {
  // Errors 2 and 100 have texts of their own, 3 and 101 share the general one, and 55 leaves the
  // image out without any box.
  const ErrorCase cases[] = {
      {2, {u"out of memory"}}, {3, {u"general"}}, {100, {u"no filter library"}},
      {101, {u"general"}},     {55, {}},  // the library's own codes are not shown
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.error);
    boxes.clear();
    core::CBitmapPreviewLabel* label = Open(250, 250);
    ASSERT_NE(label, nullptr);
    label->effectFunction = &RecordingEffect;
    label->effectKind = 4;
    // The error is set before the image is shown, so the very first run of the effect fails.
    g_error = c.error;
    Show(label, Plain(80, 80));
    Paint();
    EXPECT_EQ(Texts(), c.shown);
    EXPECT_EQ(label->DisplayImage(), nullptr);
    // A repaint (the box closing uncovers the label) does not run the
    // failing effect, nor report it, again.
    const size_t calls = g_calls.size();
    InvalidateRect(window_, nullptr, FALSE);
    Paint();
    EXPECT_EQ(g_calls.size(), calls);
    EXPECT_EQ(Texts(), c.shown);
    // Clearing the error is not enough, because a repaint does not run a failed effect again.
    // RefreshPreview is what allows the next run.
    g_error = 0;
    label->RefreshPreview();
    Paint();
    EXPECT_NE(label->DisplayImage(), nullptr) << "the next run shows the image again";
    DestroyWindow(host_);
    host_ = nullptr;
  }
}

TEST_F(BitmapPreview, EffectFirstRunsOnceOnTheWholeImageUntilRefreshed) {
  core::CBitmapPreviewLabel* label = Open(100, 100);
  ASSERT_NE(label, nullptr);
  label->effectFunction = &RecordingEffect;
  label->effectKind = 4;
  // With this set the effect works on the unscaled source, and its result is kept and scaled for
  // display. The zoom change between the two paints therefore needs no second run, and the count
  // stays at 1.
  label->effectFirst = 1;
  Show(label, Plain(300, 300));
  Paint();
  label->SetPreviewZoom(2000);
  Paint();
  EXPECT_EQ(g_calls.size(), 1u);
  // Refreshing drops the kept result, so the next paint runs the effect once more.
  label->RefreshPreview();
  Paint();
  EXPECT_EQ(g_calls.size(), 2u);
}

// Enlarged, an effect runs on the source pixels shown: an effect that
// changes nothing shows the very pixels the preview shows without it, at
// whole and other zooms alike, scrolled to positions no zoom divides.
TEST_F(BitmapPreview, AnEnlargedEffectShowsTheSamePixelsAtEveryZoom) {
  core::CBitmapPreviewLabel* label = Open(100, 80);
  ASSERT_NE(label, nullptr);
  Show(label, Plain(90, 70));
  for (const int zoom : {1500, 2000, 2500, 3000}) {
    SCOPED_TRACE(zoom);
    ASSERT_TRUE(label->SetPreviewZoom(zoom));
    SendMessageW(window_, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 37), 0);
    SendMessageW(window_, WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    SendMessageW(window_, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 23), 0);
    SendMessageW(window_, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    // Setting the field alone does not tell the label that anything changed, so RefreshPreview
    // follows each change of the effect. The picture without an effect is taken at the same zoom
    // and position as the one with it.
    label->effectFunction = nullptr;
    label->RefreshPreview();
    Paint();
    const testsupport::Picture plain = testsupport::WindowClientPicture(
        window_, testsupport::WrittenWindowPicture(window_, "plain.png"));
    label->effectFunction = &RecordingEffect;
    label->effectKind = 4;
    label->RefreshPreview();
    Paint();
    const testsupport::Picture effect = testsupport::WindowClientPicture(
        window_, testsupport::WrittenWindowPicture(window_, "effect.png"));
    // Without this check the two pictures would also agree if the effect had never run. The list
    // is then emptied, so each zoom has to show a run of its own.
    EXPECT_FALSE(g_calls.empty());
    g_calls.clear();
    ASSERT_EQ(effect.pixels.size(), plain.pixels.size());
    EXPECT_EQ(testsupport::DifferentPixels(plain, effect), 0u);
  }
  label->effectFunction = nullptr;
}

// A part of the source enlarged: each display pixel still shows its own
// source pixel, counted from the part's origin.
TEST(PreviewDib, APartOfTheSourceEnlargesFromItsOrigin) {
  const std::vector<BYTE> dib = Plain(64, 48);
  const std::optional<core::PreviewDibView> view = core::PreviewDibOf(dib.data(), dib.size());
  ASSERT_TRUE(view.has_value());
  const int zoom = 1500, sx0 = 11, sy0 = 7;
  size_t partBytes = 0;
  // At zoom 1000 this copies source columns 11 to 30 and rows 7 to 21 unscaled, to serve as the
  // part the second call enlarges.
  void* part = core::ScaledDibPart(*view, 1000, sx0, sy0, 20, 15, &partBytes);
  ASSERT_NE(part, nullptr);
  const std::optional<core::PreviewDibView> partView = core::PreviewDibOf(part, partBytes);
  ASSERT_TRUE(partView.has_value());
  // These are counted in the enlarged whole image, not in the part. Column 17 shows source column
  // 17 × 1000 / 1500 = 11, the part's first, and the last one, 41, shows 27, still inside it.
  const int x0 = 17, y0 = 11, w = 25, h = 18;
  size_t bytes = 0;
  // The last two arguments tell where the part begins in the source. Without them column 11 would
  // be looked up at index 11 of the part instead of index 0.
  void* shown = core::ScaledDibPart(*partView, zoom, x0, y0, w, h, &bytes, sx0, sy0);
  ASSERT_NE(shown, nullptr);
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      const int sx = (x0 + i) * 1000 / zoom, sy = (y0 + j) * 1000 / zoom;
      ASSERT_EQ(PixelOf(shown, i, j), static_cast<uint32_t>((sx * 7 + sy * 13) & 0xFFFFFF))
          << i << "," << j;
    }
  }
  // The blocks these functions return come from malloc, and the caller has to free them.
  std::free(shown);
  // Column 15 shows source column 15 × 1000 / 1500 = 10, one before the part's first column 11.
  EXPECT_EQ(core::ScaledDibPart(*partView, zoom, 15, y0, w, h, &bytes, sx0, sy0), nullptr)
      << "left of the part";
  // The part ends at (11 + 20) × 1.5 = 46.5 enlarged columns, and 17 + 30 = 47 goes beyond that.
  EXPECT_EQ(core::ScaledDibPart(*partView, zoom, x0, y0, 30, h, &bytes, sx0, sy0), nullptr)
      << "past the part";
  std::free(part);
}

TEST_F(BitmapPreview, ThePreviewAt200PercentLooksLikeItsReferencePicture) {
  core::CBitmapPreviewLabel* label = Open(120, 90);
  ASSERT_NE(label, nullptr);
  // Four coloured quarters with a white diagonal, shown smaller than the
  // window when doubled in width, so both centring and doubling show.
  Show(label, MakeDib(40, 60, [](int x, int y) -> uint32_t {
         // The pixel below each diagonal pixel is white too, which makes the line thicker. The
         // test for white comes first, so the line crosses the quarters.
         if (x == y || x + 1 == y) return 0xFFFFFF;
         if (x < 20) return y < 30 ? 0xC00000 : 0x0000C0;
         return y < 30 ? 0x00A000 : 0xE0C000;
       }));
  ASSERT_TRUE(label->SetPreviewZoom(2000));
  // Doubled, the image is 120 high in a window of 90, so it scrolls vertically. Position 10 hides
  // the first 5 source rows.
  SendMessageW(window_, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 10), 0);
  SendMessageW(window_, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
  Paint();
  const testsupport::Picture written =
      testsupport::WrittenWindowPicture(window_, "bitmap_preview.png");
  // Only the client area is compared, which keeps scroll bars and frame out of the reference
  // picture.
  const testsupport::Picture client = testsupport::WindowClientPicture(window_, written);
  EXPECT_TRUE(testsupport::MatchesReferencePicture(client, "preview/bitmap_preview_200.png"));
}

// Bad blocks: each breaks one field of a sound 24-bit (or 8-bit) bitmap.
struct BadCase {
  const char* what;
  // Lambdas that capture nothing convert to this pointer. The block is passed as a vector, so a
  // case can shorten it as well as change a field.
  void (*spoil)(std::vector<BYTE>& block);
};

BITMAPINFOHEADER& HeaderOf(std::vector<BYTE>& block) {
  // The reference points into the vector's memory and is invalid once the block is resized, so it
  // is used at once and not kept.
  return *reinterpret_cast<BITMAPINFOHEADER*>(block.data());
}

TEST_F(BitmapPreview, BlocksThatDisagreeWithTheirHeaderAreRefused) {
  const BadCase cases[] = {
      {"header size 12", [](std::vector<BYTE>& b) { HeaderOf(b).biSize = 12; }},
      {"header size 108", [](std::vector<BYTE>& b) { HeaderOf(b).biSize = 108; }},
      {"header size past the block", [](std::vector<BYTE>& b) { HeaderOf(b).biSize = 0x7FFFFFFF; }},
      {"4 bits", [](std::vector<BYTE>& b) { HeaderOf(b).biBitCount = 4; }},
      {"0 bits", [](std::vector<BYTE>& b) { HeaderOf(b).biBitCount = 0; }},
      {"48 bits", [](std::vector<BYTE>& b) { HeaderOf(b).biBitCount = 48; }},
      {"32 bits in a 24-bit block", [](std::vector<BYTE>& b) { HeaderOf(b).biBitCount = 32; }},
      {"width 0", [](std::vector<BYTE>& b) { HeaderOf(b).biWidth = 0; }},
      {"negative width", [](std::vector<BYTE>& b) { HeaderOf(b).biWidth = -16; }},
      {"wider than the block", [](std::vector<BYTE>& b) { HeaderOf(b).biWidth = 17; }},
      {"huge width", [](std::vector<BYTE>& b) { HeaderOf(b).biWidth = 0x40000000; }},
      {"height 0", [](std::vector<BYTE>& b) { HeaderOf(b).biHeight = 0; }},
      {"top-down rows", [](std::vector<BYTE>& b) { HeaderOf(b).biHeight = -8; }},
      {"taller than the block", [](std::vector<BYTE>& b) { HeaderOf(b).biHeight = 9; }},
      {"image size larger", [](std::vector<BYTE>& b) { HeaderOf(b).biSizeImage = 16 * 3 * 8 + 4; }},
      {"image size smaller", [](std::vector<BYTE>& b) { HeaderOf(b).biSizeImage = 16 * 3 * 7; }},
      {"compressed", [](std::vector<BYTE>& b) { HeaderOf(b).biCompression = 1; }},
      {"last byte missing", [](std::vector<BYTE>& b) { b.pop_back(); }},
      {"header cut", [](std::vector<BYTE>& b) { b.resize(30); }},
  };
  // The sound block has rows of 16 × 3 = 48 bytes without padding, 384 bytes of pixels and 424 in
  // all. A width of 17 would need rows of 52 and so 416 bytes of pixels, and a height of 9 would
  // need 432.
  const std::vector<BYTE> sound = Plain(16, 8);
  ASSERT_TRUE(core::PreviewDibOf(sound.data(), sound.size()).has_value());
  std::vector<BYTE> sized = sound;
  // An image size of 0, as in the sound block, and the exact 384 are both accepted. The cases with
  // 388 and 336 show that any difference from the rows' size is refused.
  HeaderOf(sized).biSizeImage = 16 * 3 * 8;
  ASSERT_TRUE(core::PreviewDibOf(sized.data(), sized.size()).has_value()) << "the rows' own size";
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<BYTE> block = sound;
    c.spoil(block);
    // An exact-size heap copy, so that a read past it is caught.
    void* owned = std::malloc(block.size());
    std::memcpy(owned, block.data(), block.size());
    EXPECT_FALSE(core::PreviewDibOf(owned, block.size()).has_value());
    core::CBitmapPreviewLabel* label = Open(50, 50);
    ASSERT_NE(label, nullptr);
    // The block is handed over with true, so the test neither frees nor reads it after this call,
    // although the label refuses to show it.
    label->SetPreviewImage(owned, block.size(), true);
    Paint();
    EXPECT_EQ(label->GetSourceImage(), nullptr);
    EXPECT_EQ(label->DisplayImage(), nullptr);
    DestroyWindow(host_);
    host_ = nullptr;
  }
}

TEST_F(BitmapPreview, AnEightBitImageNeedsItsWholeColourTable) {
  const std::vector<BYTE> grey = MakeDib(
      8, 4, [](int x, int) { return static_cast<uint32_t>(x * 30); }, 8);
  ASSERT_TRUE(core::PreviewDibOf(grey.data(), grey.size()).has_value());
  // The cut block ends after 255 of the 256 table entries, one entry short and before any pixel
  // row.
  std::vector<BYTE> cut(grey.begin(), grey.begin() + 40 + 255 * 4);
  EXPECT_FALSE(core::PreviewDibOf(cut.data(), cut.size()).has_value());
}

TEST(PreviewDib, ScaledPartsShowTheSourcePixelOfEachDisplayPixel) {
  const std::vector<BYTE> dib = Plain(64, 48);
  const std::optional<core::PreviewDibView> view = core::PreviewDibOf(dib.data(), dib.size());
  ASSERT_TRUE(view.has_value());
  const int zooms[] = {125, 250, 500, 1000, 2000, 4000, 8000};
  for (int zoom : zooms) {
    SCOPED_TRACE(zoom);
    const int x0 = 3, y0 = 2;
    // The part reaches exactly to the right and bottom edges of the scaled image, so one more
    // column is already too much. At 125 the image is 8 x 6, which leaves a part of 5 x 4.
    const int w = 64 * zoom / 1000 - x0, h = 48 * zoom / 1000 - y0;
    size_t bytes = 0;
    void* part = core::ScaledDibPart(*view, zoom, x0, y0, w, h, &bytes);
    ASSERT_NE(part, nullptr);
    // A scaled part is itself a sound packed bitmap with its size in bytes, so it can be used as a
    // source again.
    EXPECT_TRUE(core::PreviewDibOf(part, bytes).has_value());
    // Steps of 3 rows and 5 columns keep the 8000 zoom quick, where the part is 509 x 382 pixels.
    for (int j = 0; j < h; j += 3) {
      for (int i = 0; i < w; i += 5) {
        const int sx = (x0 + i) * 1000 / zoom, sy = (y0 + j) * 1000 / zoom;
        ASSERT_EQ(PixelOf(part, i, j), static_cast<uint32_t>((sx * 7 + sy * 13) & 0xFFFFFF));
      }
    }
    std::free(part);
    EXPECT_EQ(core::ScaledDibPart(*view, zoom, x0, y0, w + 1, h, &bytes), nullptr)
        << "past the image";
  }
}

TEST(PreviewDib, FitReductionTakesEveryFourthPixelAtAQuarter) {
  const std::vector<BYTE> dib = Plain(1000, 8);
  const std::optional<core::PreviewDibView> view = core::PreviewDibOf(dib.data(), dib.size());
  ASSERT_TRUE(view.has_value());
  size_t bytes = 0;
  void* reduced = core::ReducedDib(*view, 250, &bytes);
  ASSERT_NE(reduced, nullptr);
  const auto* h = static_cast<const BITMAPINFOHEADER*>(reduced);
  EXPECT_EQ(h->biWidth, 250);
  EXPECT_EQ(h->biHeight, 2);
  // Pixel j (from 1) is taken when (taken + 1) × 1000 < 250 × j: 5, 9, 13...
  EXPECT_EQ(PixelOf(reduced, 0, 0) & 0xFF, (4 * 7 + 1 * 13) & 0xFF);
  EXPECT_EQ(PixelOf(reduced, 1, 0) & 0xFF, (8 * 7 + 1 * 13) & 0xFF);
  // The rule takes 249 pixels of a row; the last one is the row's own last
  // pixel, not a black edge.
  EXPECT_EQ(PixelOf(reduced, 248, 0) & 0xFF, (996 * 7 + 1 * 13) & 0xFF);
  // The whole colour is compared here, 999 × 7 + 13 = 7006, so a black last column cannot pass.
  EXPECT_EQ(PixelOf(reduced, 249, 0), static_cast<uint32_t>((999 * 7 + 1 * 13) & 0xFFFFFF));
  EXPECT_EQ(PixelOf(reduced, 249, 1), static_cast<uint32_t>((999 * 7 + 5 * 13) & 0xFFFFFF));
  std::free(reduced);
  // A zoom that leaves no pixel copies the image whole.
  void* whole = core::ReducedDib(*view, 100, &bytes);
  // At 100 the 8 rows would shrink to 8 × 100 / 1000 = 0, although 100 columns would be left, so
  // height and byte count must be those of the source.
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(static_cast<const BITMAPINFOHEADER*>(whole)->biHeight, 8);
  EXPECT_EQ(bytes, dib.size());
  std::free(whole);
}

}  // namespace
