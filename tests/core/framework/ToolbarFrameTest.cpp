// A toolbar's border and margins as the window layer lays them out and
// draws them, and its palette on a screen that is a palette device.
#include <vector>

#include "ToolbarTestSupport.h"
#include "win/Palette.h"

namespace {

using toolbartest::Center;
using toolbartest::kCommand;
using toolbartest::ToolbarTest;

// Scheme colours that tell every role apart.
ToolbarColorScheme DistinctColours() {
  ToolbarColorScheme scheme{};
  scheme.size = sizeof(scheme);
  for (int i = 0; i < 16; ++i) scheme.colors[i] = RGB(10 * i + 5, 100 + i, 250 - 10 * i);
  return scheme;
}

class ToolbarFrame : public ToolbarTest {};

TEST_F(ToolbarFrame, BorderAndMarginsTakeRoomAndAreDrawnInTheSchemeColours) {
  struct Case {
    WORD style;
    RECT border;  // widths left, top, right, bottom
    // Colour roles from the outside in: left edge, top edge, right edge
    // and bottom edge (-1 where the edge has one pixel).
    int left[2], top[2], right[2], bottom[2];
  };
  const Case cases[] = {
      {1, {1, 1, 1, 1}, {4, -1}, {4, -1}, {4, -1}, {4, -1}},
      {2, {1, 1, 2, 2}, {3, -1}, {3, -1}, {4, 2}, {4, 2}},
      {3, {2, 2, 2, 2}, {2, 3}, {2, 3}, {3, 2}, {3, 2}},
  };
  const RECT margins{1, 2, 3, 4};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    auto bar = MakeToolbar(10, 10, 200, 50, 77);
    ToolbarColorScheme scheme = DistinctColours();
    ASSERT_EQ(SendRecord(*bar, BFXTB_SETCOLORS, 0, &scheme), 1);
    ASSERT_EQ(SendRecord(*bar, BFXTB_SETMARGINS, 0, &margins), 1);
    ASSERT_EQ(Send(*bar, BFXTB_SETBORDER, 0, MAKELPARAM(c.style, 0xF)), 1);
    const int left = c.border.left + margins.left, top = c.border.top + margins.top;
    const int right = c.border.right + margins.right, bottom = c.border.bottom + margins.bottom;
    RECT client{};
    GetClientRect(*bar, &client);
    EXPECT_EQ(client.right, 200 - left - right);
    EXPECT_EQ(client.bottom, 50 - top - bottom);
    POINT origin{0, 0};
    ClientToScreen(*bar, &origin);
    RECT window{};
    GetWindowRect(*bar, &window);
    EXPECT_EQ(origin.x - window.left, left);
    EXPECT_EQ(origin.y - window.top, top);

    UpdateWindow(*bar);
    HDC dc = GetWindowDC(*bar);
    auto colour = [&](int role) { return scheme.colors[role]; };
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(k);
      if (c.left[k] >= 0) EXPECT_EQ(GetPixel(dc, k, 25), colour(c.left[k]));
      if (c.top[k] >= 0) EXPECT_EQ(GetPixel(dc, 100, k), colour(c.top[k]));
      if (c.right[k] >= 0) EXPECT_EQ(GetPixel(dc, 199 - k, 25), colour(c.right[k]));
      if (c.bottom[k] >= 0) EXPECT_EQ(GetPixel(dc, 100, 49 - k), colour(c.bottom[k]));
    }
    // The margins inside the border take colour 0, as does the client.
    EXPECT_EQ(GetPixel(dc, c.border.left, 25), colour(0));
    EXPECT_EQ(GetPixel(dc, 100, 49 - c.border.bottom - 3), colour(0));
    ReleaseDC(*bar, dc);
  }
}

TEST_F(ToolbarFrame, ButtonsLieInsideTheFrameAndAreClickedThere) {
  auto bar = MakeToolbar(10, 10, 200, 40, 77);
  const RECT margins{6, 3, 0, 0};
  ASSERT_EQ(SendRecord(*bar, BFXTB_SETMARGINS, 0, &margins), 1);
  ASSERT_EQ(Send(*bar, BFXTB_SETBORDER, 0, MAKELPARAM(1, 0xF)), 1);
  AddButton(*bar, 42);
  LayOut(*bar);
  // The button's client rectangle starts at the client's origin, 7 and 4
  // pixels into the window: a click on the frame before it sends nothing.
  POINT origin{0, 0};
  ClientToScreen(*bar, &origin);
  RECT window{};
  GetWindowRect(*bar, &window);
  ASSERT_EQ(origin.x - window.left, 7);
  Click(*bar, POINT{-3, 5});
  EXPECT_TRUE(owner_.Of(kCommand + 42).empty());
  Click(*bar, Center(ItemRect(*bar, 0)));
  EXPECT_EQ(owner_.Of(kCommand + 42).size(), 1u);
  // Taking the frame away gives the room back.
  const RECT none{0, 0, 0, 0};
  ASSERT_EQ(SendRecord(*bar, BFXTB_SETMARGINS, 0, &none), 1);
  ASSERT_EQ(Send(*bar, BFXTB_SETBORDER, 0, 0), 1);
  RECT client{};
  GetClientRect(*bar, &client);
  EXPECT_EQ(client.right, 200);
  EXPECT_EQ(client.bottom, 40);
}

class ToolbarPalette : public ToolbarTest {
 protected:
  void SetUp() override {
    ToolbarTest::SetUp();
    state_.Reset([] { BwSetPaletteDisplay(false); });
  }
  static std::vector<PALETTEENTRY> Entries(HPALETTE palette) {
    std::vector<PALETTEENTRY> e(GetPaletteEntries(palette, 0, 0, nullptr));
    GetPaletteEntries(palette, 0, static_cast<UINT>(e.size()), e.data());
    return e;
  }
  static COLORREF Colour(const PALETTEENTRY& e) { return RGB(e.peRed, e.peGreen, e.peBlue); }
  HPALETTE PaletteOf(HWND bar) const {
    return reinterpret_cast<HPALETTE>(Send(bar, BFXTB_GETPALETTE));
  }
};

TEST_F(ToolbarPalette, ATrueColourScreenUsesNoPalette) {
  auto bar = MakeToolbar(0, 0, 300, 40, 77);
  EXPECT_EQ(Send(*bar, BFXTB_SETPALETTEMODE, 0, MAKELPARAM(1, 1)), 0);
  EXPECT_EQ(Send(*bar, BFXTB_GETPALETTEMODE), (1 << 16) | 1);
  EXPECT_EQ(PaletteOf(*bar), nullptr);
}

TEST_F(ToolbarPalette, APaletteScreenGetsTheFixedPaletteRealisedWhenPainting) {
  BwSetPaletteDisplay(true);
  auto bar = MakeToolbar(0, 0, 300, 40, 77);
  EXPECT_EQ(PaletteOf(*bar), nullptr);  // palette use is off
  ASSERT_EQ(Send(*bar, BFXTB_SETPALETTEMODE, 0, 1), 0);
  const HPALETTE palette = PaletteOf(*bar);
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(PaletteOf(*bar), palette);
  const auto e = Entries(palette);
  ASSERT_EQ(e.size(), 256u);
  PALETTEENTRY fixed[20]{};
  GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0, 20, fixed);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Colour(e[i]), Colour(fixed[i]));
    EXPECT_EQ(Colour(e[246 + i]), Colour(fixed[10 + i]));
  }
  // Between them only the cube levels and greys.
  for (int i = 10; i < 246; ++i) {
    SCOPED_TRACE(i);
    const BYTE rgb[] = {e[i].peRed, e[i].peGreen, e[i].peBlue};
    const bool grey = rgb[0] == rgb[1] && rgb[1] == rgb[2];
    const bool cube = rgb[0] % 51 == 0 && rgb[1] % 51 == 0 && rgb[2] % 51 == 0;
    EXPECT_TRUE(grey || cube);
  }
  // Painting realises it: its colours fill the system palette.
  InvalidateRect(*bar, nullptr, TRUE);
  UpdateWindow(*bar);
  std::vector<PALETTEENTRY> system(256);
  HDC screen = GetDC(nullptr);
  ASSERT_EQ(GetSystemPaletteEntries(screen, 0, 256, system.data()), 256u);
  ReleaseDC(nullptr, screen);
  bool found = false;
  for (int i = 10; i < 246; ++i) found = found || Colour(system[i]) == RGB(0, 51, 102);
  EXPECT_TRUE(found);
  // Switching palette use off deletes it.
  ASSERT_EQ(Send(*bar, BFXTB_SETPALETTEMODE, 0, 0), 0);
  EXPECT_EQ(PaletteOf(*bar), nullptr);
  EXPECT_EQ(GetObjectType(palette), 0u);
}

TEST_F(ToolbarPalette, TheFirstEightBitImageGivesThePaletteOfItsMappedColours) {
  BwSetPaletteDisplay(true);
  auto bar = MakeToolbar(0, 0, 300, 40, 77);
  ToolbarColorScheme scheme = DistinctColours();
  ASSERT_EQ(SendRecord(*bar, BFXTB_SETCOLORS, 0, &scheme), 1);
  ASSERT_EQ(Send(*bar, BFXTB_SETPALETTEMODE, 0, 1), 0);
  const int first = AddButton(*bar, 1, kTbbImage);
  const WORD four[] = {101};  // 4 bits: gives no palette
  ASSERT_TRUE(bar->SetButtonBitmapIds(first, 1, four));
  const int second = AddButton(*bar, 2, kTbbImage);
  const WORD eight[] = {104};
  ASSERT_TRUE(bar->SetButtonBitmapIds(second, 1, eight));
  const auto e = Entries(PaletteOf(*bar));
  // The image's table: greys 0-9, then light grey, grey and white (mapped
  // to the face, shadow and highlight colours), then (200, 0, 200).
  ASSERT_EQ(e.size(), 256u);
  EXPECT_EQ(Colour(e[9]), RGB(9, 9, 9));
  EXPECT_EQ(Colour(e[10]), scheme.colors[1]);
  EXPECT_EQ(Colour(e[11]), scheme.colors[2]);
  EXPECT_EQ(Colour(e[12]), scheme.colors[3]);
  EXPECT_EQ(Colour(e[13]), RGB(200, 0, 200));
  // A toolbar with only 4-bit images keeps the fixed palette.
  auto other = MakeToolbar(0, 50, 300, 40, 78);
  Send(*other, BFXTB_SETPALETTEMODE, 0, 1);
  const int only = AddButton(*other, 3, kTbbImage);
  ASSERT_TRUE(other->SetButtonBitmapIds(only, 1, four));
  EXPECT_EQ(Colour(Entries(PaletteOf(*other))[10]), RGB(0, 0, 0));
}

TEST_F(ToolbarPalette, ADisplayChangeToTrueColourDropsThePalette) {
  BwSetPaletteDisplay(true);
  auto bar = MakeToolbar(0, 0, 300, 40, 77);
  Send(*bar, BFXTB_SETPALETTEMODE, 0, 1);
  const HPALETTE palette = PaletteOf(*bar);
  ASSERT_NE(palette, nullptr);
  BwSetPaletteDisplay(false);
  Send(*bar, WM_DISPLAYCHANGE, 32, MAKELPARAM(1024, 768));
  EXPECT_EQ(PaletteOf(*bar), nullptr);
  EXPECT_EQ(GetObjectType(palette), 0u);
  EXPECT_EQ(Send(*bar, BFXTB_GETPALETTEMODE), 1);  // palette use stays on
  BwSetPaletteDisplay(true);
  Send(*bar, WM_DISPLAYCHANGE, 8, MAKELPARAM(1024, 768));
  EXPECT_NE(PaletteOf(*bar), nullptr);
}

}  // namespace
