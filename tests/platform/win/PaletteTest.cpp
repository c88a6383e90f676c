// Logical palettes: making, selecting and realising them, the halftone
// palette, and the switch that makes the screen a palette device.
#include <gtest/gtest.h>

#include <vector>

#include "ProcessStateGuard.h"
#include "win/Palette.h"
#include "win/Windows.h"

namespace {

class Palettes : public ::testing::Test {
 protected:
  void SetUp() override {
    state_.Reset([] { BwSetPaletteDisplay(false); });
  }
  void TearDown() override { state_.Release(); }

  // A palette of the given colours.
  static HPALETTE Make(const std::vector<COLORREF>& colours) {
    std::vector<BYTE> block(sizeof(LOGPALETTE) + colours.size() * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(block.data());
    log->palVersion = 0x300;
    log->palNumEntries = static_cast<WORD>(colours.size());
    for (size_t i = 0; i < colours.size(); ++i) {
      log->palPalEntry[i] =
          PALETTEENTRY{GetRValue(colours[i]), GetGValue(colours[i]), GetBValue(colours[i]), 0};
    }
    return CreatePalette(log);
  }
  static COLORREF Colour(const PALETTEENTRY& e) { return RGB(e.peRed, e.peGreen, e.peBlue); }

  testsupport::ProcessStateGuard state_;
};

TEST_F(Palettes, ThePaletteSwitchDecidesWhatTheScreenReports) {
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  for (HDC dc : {screen, memory}) {
    EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), 0);
  }
  EXPECT_EQ(GetSystemPaletteEntries(screen, 0, 256, nullptr), 0u);
  BwSetPaletteDisplay(true);
  for (HDC dc : {screen, memory}) {
    EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, RC_PALETTE);
    EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), 256);
    EXPECT_EQ(GetDeviceCaps(dc, NUMRESERVED), 20);
  }
  // The system palette starts with the static colours at both ends.
  std::vector<PALETTEENTRY> system(256);
  ASSERT_EQ(GetSystemPaletteEntries(screen, 0, 256, system.data()), 256u);
  EXPECT_EQ(Colour(system[0]), RGB(0, 0, 0));
  EXPECT_EQ(Colour(system[7]), RGB(192, 192, 192));
  EXPECT_EQ(Colour(system[248]), RGB(128, 128, 128));
  EXPECT_EQ(Colour(system[255]), RGB(255, 255, 255));
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

TEST_F(Palettes, BadPalettesAreRefused) {
  EXPECT_EQ(CreatePalette(nullptr), nullptr);
  LOGPALETTE wrongVersion{0x200, 1, {{1, 2, 3, 0}}};
  EXPECT_EQ(CreatePalette(&wrongVersion), nullptr);
  LOGPALETTE empty{0x300, 0, {{0, 0, 0, 0}}};
  EXPECT_EQ(CreatePalette(&empty), nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectPalette(dc, nullptr, FALSE), nullptr);
  EXPECT_EQ(SelectPalette(nullptr, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE),
            nullptr);
  EXPECT_EQ(RealizePalette(nullptr), GDI_ERROR);
  DeleteDC(dc);
}

TEST_F(Palettes, EntriesAreKeptAndTheNearestIsFound) {
  HPALETTE palette = Make({RGB(10, 20, 30), RGB(200, 0, 0), RGB(0, 0, 250)});
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(GetObjectType(palette), OBJ_PAL);
  WORD count = 0;
  EXPECT_EQ(GetObjectW(palette, sizeof(count), &count), 2);
  EXPECT_EQ(count, 3);
  PALETTEENTRY got[3]{};
  EXPECT_EQ(GetPaletteEntries(palette, 1, 5, got), 2u);
  EXPECT_EQ(Colour(got[0]), RGB(200, 0, 0));
  EXPECT_EQ(Colour(got[1]), RGB(0, 0, 250));
  EXPECT_EQ(GetPaletteEntries(palette, 3, 1, got), 0u);
  EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(180, 30, 20)), 1u);
  EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(0, 0, 0)), 0u);
  EXPECT_TRUE(DeleteObject(palette));
  EXPECT_EQ(GetObjectType(palette), 0u);
}

TEST_F(Palettes, TheHalftonePaletteHoldsStaticColoursCubeAndGreys) {
  HPALETTE halftone = CreateHalftonePalette(nullptr);
  std::vector<PALETTEENTRY> e(256);
  ASSERT_EQ(GetPaletteEntries(halftone, 0, 256, e.data()), 256u);
  PALETTEENTRY fixed[20]{};
  ASSERT_EQ(GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0, 20, fixed),
            20u);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Colour(e[i]), Colour(fixed[i]));
    EXPECT_EQ(Colour(e[246 + i]), Colour(fixed[10 + i]));
  }
  const BYTE levels[] = {0, 51, 102, 153, 204, 255};
  EXPECT_EQ(Colour(e[10]), RGB(0, 0, 0));
  EXPECT_EQ(Colour(e[11]), RGB(0, 0, 51));
  EXPECT_EQ(Colour(e[10 + 36 * 5 + 6 * 2 + 3]), RGB(levels[5], levels[2], levels[3]));
  EXPECT_EQ(Colour(e[225]), RGB(255, 255, 255));
  EXPECT_EQ(Colour(e[226]), RGB(12, 12, 12));
  EXPECT_EQ(Colour(e[245]), RGB(240, 240, 240));
  DeleteObject(halftone);
}

TEST_F(Palettes, ASelectedPaletteStaysUntilItIsSelectedOut) {
  HPALETTE palette = Make({RGB(1, 2, 3)});
  HDC dc = CreateCompatibleDC(nullptr);
  HPALETTE old = SelectPalette(dc, palette, FALSE);
  EXPECT_EQ(old, GetStockObject(DEFAULT_PALETTE));
  EXPECT_FALSE(DeleteObject(palette));
  // SaveDC keeps the selection; RestoreDC gives back the one saved.
  const int saved = SaveDC(dc);
  EXPECT_EQ(SelectPalette(dc, old, FALSE), palette);
  RestoreDC(dc, saved);
  EXPECT_FALSE(DeleteObject(palette));
  EXPECT_EQ(SelectPalette(dc, old, FALSE), palette);
  EXPECT_TRUE(DeleteObject(palette));
  // The stock palette is never deleted.
  EXPECT_TRUE(DeleteObject(GetStockObject(DEFAULT_PALETTE)));
  EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_PALETTE)), OBJ_PAL);
  DeleteDC(dc);
}

TEST_F(Palettes, RealisingLaysColoursIntoTheFreeSystemEntries) {
  HPALETTE first = Make({RGB(255, 255, 255), RGB(1, 2, 3), RGB(4, 5, 6), RGB(1, 2, 3)});
  HPALETTE second = Make({RGB(4, 5, 6), RGB(7, 8, 9)});
  HDC dc = GetDC(nullptr);
  HPALETTE old = SelectPalette(dc, first, FALSE);
  // A true-colour screen maps nothing.
  EXPECT_EQ(RealizePalette(dc), 0u);
  BwSetPaletteDisplay(true);
  // White is static and the repeat takes nothing: two entries are mapped.
  EXPECT_EQ(RealizePalette(dc), 2u);
  EXPECT_EQ(RealizePalette(dc), 0u);  // again: nothing changes
  std::vector<PALETTEENTRY> system(256);
  GetSystemPaletteEntries(dc, 0, 256, system.data());
  EXPECT_EQ(Colour(system[10]), RGB(1, 2, 3));
  EXPECT_EQ(Colour(system[11]), RGB(4, 5, 6));
  // In the background only the colour not yet present takes a free entry.
  SelectPalette(dc, second, TRUE);
  EXPECT_EQ(RealizePalette(dc), 1u);
  GetSystemPaletteEntries(dc, 0, 256, system.data());
  EXPECT_EQ(Colour(system[10]), RGB(1, 2, 3));
  EXPECT_EQ(Colour(system[12]), RGB(7, 8, 9));
  // In the foreground it owns the free entries from the first.
  SelectPalette(dc, second, FALSE);
  EXPECT_EQ(RealizePalette(dc), 2u);
  GetSystemPaletteEntries(dc, 0, 256, system.data());
  EXPECT_EQ(Colour(system[10]), RGB(4, 5, 6));
  EXPECT_EQ(Colour(system[11]), RGB(7, 8, 9));
  SelectPalette(dc, old, FALSE);
  ReleaseDC(nullptr, dc);
  DeleteObject(first);
  DeleteObject(second);
}

// Two windows of different palettes, each realising its own in the
// foreground whenever the other changes the system palette: the exchange
// of announcements comes to an end.
struct Realiser {
  HWND hwnd = nullptr;
  HPALETTE palette = nullptr;
  int realised = 0;
};
std::vector<Realiser>& Realisers() {
  static std::vector<Realiser> realisers;
  return realisers;
}
// Stops a runaway exchange so that the test fails instead of the stack.
constexpr int kRunaway = 50;

LRESULT RealiserProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PALETTECHANGED && reinterpret_cast<HWND>(wParam) != hwnd) {
    for (Realiser& r : Realisers()) {
      if (r.hwnd != hwnd || r.realised >= kRunaway) continue;
      ++r.realised;
      HDC dc = GetDC(hwnd);
      HPALETTE old = SelectPalette(dc, r.palette, FALSE);
      RealizePalette(dc);
      SelectPalette(dc, old, FALSE);
      ReleaseDC(hwnd, dc);
    }
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(Palettes, WindowsRealisingOnEachOthersChangesComeToRest) {
  state_.Reset(BwResetWindows).Reset([] { Realisers().clear(); });
  BwSetPaletteDisplay(true);
  WNDCLASSEXW wc{sizeof wc};
  wc.lpfnWndProc = RealiserProc;
  wc.lpszClassName = u"BwPaletteRealiser";
  RegisterClassExW(&wc);
  Realisers() = {{nullptr, Make({RGB(1, 2, 3), RGB(4, 5, 6)}), 0},
                 {nullptr, Make({RGB(7, 8, 9), RGB(10, 11, 12), RGB(13, 14, 15)}), 0}};
  for (size_t i = 0; i < Realisers().size(); ++i) {
    Realisers()[i].hwnd =
        CreateWindowExW(0, u"BwPaletteRealiser", u"", WS_VISIBLE, static_cast<int>(i) * 60, 0, 50,
                        50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(Realisers()[i].hwnd, nullptr);
  }
  SetActiveWindow(Realisers()[0].hwnd);
  // The active window realises its palette: it owns the free entries.
  HDC dc = GetDC(Realisers()[0].hwnd);
  HPALETTE old = SelectPalette(dc, Realisers()[0].palette, FALSE);
  EXPECT_EQ(RealizePalette(dc), 2u);
  SelectPalette(dc, old, FALSE);
  ReleaseDC(Realisers()[0].hwnd, dc);
  EXPECT_LT(Realisers()[0].realised, kRunaway);
  EXPECT_LT(Realisers()[1].realised, kRunaway);
  EXPECT_GE(Realisers()[1].realised, 1) << "the other window heard of the change";
  // The active window's colours stay first; the other's take the entries
  // after them (it realises in the background).
  std::vector<PALETTEENTRY> system(256);
  GetSystemPaletteEntries(nullptr, 0, 256, system.data());
  EXPECT_EQ(Colour(system[10]), RGB(1, 2, 3));
  EXPECT_EQ(Colour(system[11]), RGB(4, 5, 6));
  EXPECT_EQ(Colour(system[12]), RGB(7, 8, 9));
  for (Realiser& r : Realisers()) {
    DestroyWindow(r.hwnd);
    DeleteObject(r.palette);
  }
  UnregisterClassW(u"BwPaletteRealiser", nullptr);
}

}  // namespace
