// The popup command palette: its lists and layout, its window's size and
// place, the reveal, its buttons and its two timers.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "shell/DravEvents.h"
#include "view/EditPane.h"
#include "view/PopupCommand.h"
#include "RouteEventSink.h"
#include "shell/SettingsRecords.h"
#include "ViewFixture.h"
#include "bwoleutl/OleUtlSinks.h"
#include "shared/ByteOrder.h"
#include "shared/SettingsBlocks.h"
#include "win/Gdi.h"
#include "win/SystemInfo.h"
#include "win/Timer.h"

namespace {

class PopupCommandTest : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    doc = doc_->get();
    SetFocus(view->m_hWnd);
    pane = doc->GetActiveViewPane();
    ASSERT_NE(pane, nullptr);
    doc->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object_));
    sink = new RouteEventSink;
    ASSERT_EQ(OleUtlConnectSink(object_, IID_DDravDocEvents, sink, &cookie_), S_OK);
    SetCursorPos(100, 100);
    palette = std::make_unique<CPopupCommand>(doc, pane);
  }
  void TearDown() override {
    palette.reset();
    OleUtlDisconnectSink(object_, IID_DDravDocEvents, cookie_);
    object_->Release();
    sink->Release();
    ActiveViewTest::TearDown();
  }
  std::vector<LONG> Fired(DISPID id) const {
    std::vector<LONG> values;
    for (const RouteEvent& e : sink->events) {
      if (e.id == id) values.push_back(e.args[0].lVal);
    }
    return values;
  }
  SIZE WindowSize() const {
    RECT r{};
    GetWindowRect(palette->GetHwnd(), &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
  }
  // The screen point of a client point of the pane.
  POINT PaneToScreen(POINT p) const {
    ClientToScreen(pane->m_hWnd, &p);
    return p;
  }
  void Click(int x, int y, int upX, int upY) {
    SendMessageW(palette->GetHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(palette->GetHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(upX, upY));
  }

  CDravDoc* doc = nullptr;
  CEditPane* pane = nullptr;
  RouteEventSink* sink = nullptr;
  std::unique_ptr<CPopupCommand> palette;

 private:
  IOleObject* object_ = nullptr;
  DWORD cookie_ = 0;
};

TEST_F(PopupCommandTest, ContextOneInInputModeOneListsItsButtonsInRowsFromSixSix) {
  ASSERT_EQ(doc->GetInputModeType(), 1);
  ASSERT_TRUE(palette->SetContext(1));
  std::vector<int32_t> commands;
  std::vector<int32_t> rowEnds;
  for (const PaletteItem& item : palette->GetItems()) {
    commands.push_back(item.command);
    if (item.endOfRow) rowEnds.push_back(item.command);
  }
  EXPECT_EQ(commands, (std::vector<int32_t>{3534, 3535, 3608, 102, 104, 3612, 3708}));
  EXPECT_EQ(rowEnds, (std::vector<int32_t>{3608, 3612, 3708}));
  EXPECT_EQ(palette->GetMenuKind(), 305);
  const std::vector<RECT>& rects = palette->GetItemRects();
  ASSERT_EQ(rects.size(), 7u);
  const RECT first{6, 6, 26, 26};
  const RECT fourth{6, 26, 26, 46};
  const RECT last{6, 46, 26, 66};
  EXPECT_TRUE(EqualRect(&rects[0], &first));
  EXPECT_TRUE(EqualRect(&rects[3], &fourth));
  EXPECT_TRUE(EqualRect(&rects[6], &last));
  EXPECT_EQ(palette->GetContentSize().cx, 60);
  EXPECT_EQ(palette->GetContentSize().cy, 60);
  // The same context twice changes nothing.
  EXPECT_FALSE(palette->SetContext(1));
  EXPECT_FALSE(palette->SetContext(24));
}

TEST_F(PopupCommandTest, ADropDownItemIsThirtyTwoWideAndOtherModesTakeTheOtherList) {
  std::vector<PaletteItem> items;
  int menu = 0;
  ASSERT_TRUE(CPopupCommand::BuildItems(8, 4, &items, &menu));
  EXPECT_EQ(menu, 319);
  ASSERT_TRUE(CPopupCommand::BuildItems(1, 4, &items, &menu));
  EXPECT_EQ(items.size(), 5u);
  EXPECT_EQ(menu, 306);
  ASSERT_TRUE(palette->SetContext(8));
  EXPECT_EQ(palette->GetMenuKind(), 320);
  const std::vector<RECT>& rects = palette->GetItemRects();
  // 2168 then 2514 with its drop-down 1877.
  ASSERT_EQ(palette->GetItems()[4].command, 2514);
  EXPECT_EQ(palette->GetItems()[4].dropDownCommand, 1877);
  EXPECT_EQ(rects[3].right - rects[3].left, 20);
  EXPECT_EQ(rects[4].right - rects[4].left, 32);
}

TEST_F(PopupCommandTest, NarrowContentGetsASeventyTwoPixelWindow) {
  ASSERT_TRUE(palette->SetContext(23));
  EXPECT_EQ(palette->GetContentSize().cx, 20);
  EXPECT_EQ(WindowSize().cx, 72);
  EXPECT_EQ(WindowSize().cy, 40 + 10);
}

TEST_F(PopupCommandTest, TheRevealTakesTwoAndAHalfMillisecondsAPixelUpToOneSecond) {
  EXPECT_EQ(CPopupCommand::RevealMilliseconds(200, 40), 500);
  EXPECT_EQ(CPopupCommand::RevealMilliseconds(500, 40), 0);
  EXPECT_EQ(CPopupCommand::RevealMilliseconds(72, 70), 180);
  EXPECT_EQ(CPopupCommand::RevealMilliseconds(72, 400), 1000);
  EXPECT_EQ(CPopupCommand::RevealMilliseconds(72, 401), 0);
}

TEST_F(PopupCommandTest, APaletteThatWouldPassTheRightEdgeEndsAtIt) {
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  SetCursorPos(screenWidth - 10, 100);
  ASSERT_TRUE(palette->SetContext(1));
  const RECT r = palette->ComputeRect();
  EXPECT_EQ(r.right, screenWidth);
  EXPECT_EQ(r.right - r.left, 72);
}

TEST_F(PopupCommandTest, InputModeFourShowsNothing) {
  ASSERT_EQ(doc->SetInputMode(4), 1);
  ASSERT_TRUE(palette->SetContext(1));
  palette->Request(nullptr);
  EXPECT_FALSE(palette->IsShown());
  ASSERT_EQ(doc->SetInputMode(1), 1);
  palette->Request(nullptr);
  EXPECT_TRUE(palette->IsShown());
  EXPECT_TRUE(palette->IsIconMode());
}

TEST_F(PopupCommandTest, OnlyAReleaseOnThePressedPartFires) {
  ASSERT_TRUE(palette->SetContext(8));
  const RECT colour = palette->GetItemRects()[4];  // 2514, arrow 1877
  const RECT other = palette->GetItemRects()[0];
  const int mainX = colour.left + 5;
  const int arrowX = colour.right - 3;
  const int y = colour.top + 5;
  // Released outside the pressed button.
  Click(mainX, y, other.left + 5, other.top + 5);
  // Pressed on the arrow, released on the main part.
  Click(arrowX, y, mainX, y);
  EXPECT_TRUE(Fired(kEventXbwStdFunction).empty());
  Click(arrowX, y, arrowX, y);
  Click(mainX, y, mainX, y);
  EXPECT_EQ(Fired(kEventXbwStdFunction), (std::vector<LONG>{1877, 2514}));
}

// The arrow of a drop-down button is its rightmost 12 pixels: a click there
// fires the drop-down command, a click one pixel further left the button's
// own.
TEST_F(PopupCommandTest, TheArrowOfADropDownButtonIsItsRightmostTwelvePixels) {
  ASSERT_TRUE(palette->SetContext(8));
  const RECT colour = palette->GetItemRects()[4];  // 2514, arrow 1877
  const int y = colour.top + 5;
  struct Case {
    int x;
    LONG fired;
  };
  for (const Case& c : {Case{colour.right - 12, 1877}, Case{colour.right - 1, 1877},
                        Case{colour.right - 13, 2514}, Case{colour.left, 2514}}) {
    SCOPED_TRACE(c.x - colour.right);
    sink->events.clear();
    Click(c.x, y, c.x, y);
    EXPECT_EQ(Fired(kEventXbwStdFunction), std::vector<LONG>{c.fired});
  }
}

// The palette's colours take the display's palette-relative form when the
// display shows them exactly (a true-colour display always does), and are
// painted as those colours: the light grey ground, the white inner and the
// dark grey outer frame edges. A true-colour display paints a plain colour
// with the same pixels, so the pens and brushes the palette makes while it
// paints tell which form it hands to the drawing calls.
TEST_F(PopupCommandTest, ThePaletteIsPaintedInThePaletteRelativeFormOfItsColours) {
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(CPopupCommand::DisplayColour(screen, RGB(0xDD, 0xDD, 0xDD)),
            PALETTERGB(0xDD, 0xDD, 0xDD));
  EXPECT_EQ(CPopupCommand::DisplayColour(screen, RGB(0x55, 0x55, 0x55)), 0x02555555u);
  ReleaseDC(nullptr, screen);
  // Without a display to ask, the plain value.
  EXPECT_EQ(CPopupCommand::DisplayColour(nullptr, RGB(0xDD, 0xDD, 0xDD)), 0xDDDDDDu);

  ASSERT_TRUE(palette->SetContext(22));
  std::set<COLORREF> penColours;
  std::set<COLORREF> brushColours;
  {
    struct EndWatch {
      ~EndWatch() { BwWatchNewGdiObjects(nullptr); }
    } endWatch;
    BwWatchNewGdiObjects([&](HGDIOBJ object) {
      if (LOGPEN pen{}; GetObjectType(object) == OBJ_PEN && GetObjectW(object, sizeof pen, &pen)) {
        penColours.insert(pen.lopnColor);
      } else if (LOGBRUSH brush{};
                 GetObjectType(object) == OBJ_BRUSH && GetObjectW(object, sizeof brush, &brush)) {
        brushColours.insert(brush.lbColor);
      }
    });
    // Opening paints into memory; the window's own paint follows.
    palette->Request(nullptr);
    InvalidateRect(palette->GetHwnd(), nullptr, TRUE);
    UpdateWindow(palette->GetHwnd());
  }
  ASSERT_TRUE(IsWindowVisible(palette->GetHwnd()));
  EXPECT_TRUE(brushColours.count(PALETTERGB(0xDD, 0xDD, 0xDD))) << "the ground";
  for (const COLORREF edge :
       {PALETTERGB(0xDD, 0xDD, 0xDD), PALETTERGB(0xFF, 0xFF, 0xFF), PALETTERGB(0x55, 0x55, 0x55)}) {
    EXPECT_TRUE(penColours.count(edge)) << std::hex << edge;
  }
  for (const COLORREF plain :
       {RGB(0xDD, 0xDD, 0xDD), RGB(0xFF, 0xFF, 0xFF), RGB(0x55, 0x55, 0x55)}) {
    EXPECT_FALSE(penColours.count(plain) || brushColours.count(plain)) << std::hex << plain;
  }
  RECT client{};
  GetClientRect(palette->GetHwnd(), &client);
  HDC dc = GetDC(palette->GetHwnd());
  EXPECT_EQ(GetPixel(dc, 3, 3), RGB(0xDD, 0xDD, 0xDD));
  EXPECT_EQ(GetPixel(dc, 0, 3), RGB(0xDD, 0xDD, 0xDD));
  EXPECT_EQ(GetPixel(dc, 1, 3), RGB(0xFF, 0xFF, 0xFF));
  EXPECT_EQ(GetPixel(dc, client.right - 1, 3), RGB(0x55, 0x55, 0x55));
  EXPECT_EQ(GetPixel(dc, 3, client.bottom - 1), RGB(0x55, 0x55, 0x55));
  ReleaseDC(palette->GetHwnd(), dc);
}

TEST_F(PopupCommandTest, TheIconOpensAfterAHundredMillisecondsAndCollapsesWhenLeft) {
  ASSERT_TRUE(palette->SetContext(1));
  palette->Request(nullptr);
  ASSERT_TRUE(palette->IsIconMode());
  const RECT icon = palette->GetIconRect();
  const POINT onIcon{icon.left + 3, icon.top + 3};
  const POINT screen = PaneToScreen(onIcon);
  SetCursorPos(screen.x, screen.y);
  EXPECT_FALSE(palette->OnPaneMouseMove(pane, icon.right + 5, icon.top));
  ASSERT_TRUE(palette->OnPaneMouseMove(pane, onIcon.x, onIcon.y));
  BwAdvanceClock(99);
  EXPECT_FALSE(IsWindowVisible(palette->GetHwnd()));
  EXPECT_EQ(doc->GetPaletteContext(), -1);  // the icon is no open palette
  const DWORD before = GetTickCount();
  BwAdvanceClock(1);
  EXPECT_TRUE(IsWindowVisible(palette->GetHwnd()));
  EXPECT_FALSE(palette->IsIconMode());
  EXPECT_EQ(doc->GetPaletteContext(), 1);
  // A 72 by 70 palette slides in from the left over 180 ms of the clock.
  EXPECT_EQ(GetTickCount() - before, 1u + 180u);

  // Within 20 pixels of the window the leave check keeps it open.
  RECT window{};
  GetWindowRect(palette->GetHwnd(), &window);
  SetCursorPos(window.right + 15, window.top);
  BwAdvanceClock(200);
  EXPECT_TRUE(IsWindowVisible(palette->GetHwnd()));
  SetCursorPos(window.right + 25, window.top);
  BwAdvanceClock(200);
  EXPECT_FALSE(IsWindowVisible(palette->GetHwnd()));
  EXPECT_TRUE(palette->IsIconMode());
  EXPECT_TRUE(palette->IsShown());
  EXPECT_EQ(doc->GetPaletteContext(), -1);
}

// The document's palette-context word names the open palette's context and
// is -1 once the window is hidden, however it is hidden.
TEST_F(PopupCommandTest, TheDocumentKnowsTheContextOfTheOpenPalette) {
  constexpr int kContext = 22;  // opens at once, without the icon
  struct Case {
    const char* name;
    std::function<void()> hide;
  };
  const Case cases[] = {
      {"hidden", [&] { palette->Hide(); }},
      {"context changed", [&] { ASSERT_TRUE(palette->SetContext(1)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    palette = std::make_unique<CPopupCommand>(doc, pane);
    ASSERT_TRUE(palette->SetContext(kContext));
    palette->Request(nullptr);
    ASSERT_TRUE(IsWindowVisible(palette->GetHwnd()));
    EXPECT_EQ(doc->GetPaletteContext(), kContext);
    c.hide();
    EXPECT_EQ(doc->GetPaletteContext(), -1);
  }
}

// The pane makes its palette once and shows it while the palette setting
// (the edit settings record's popup switch) is on.
TEST_F(PopupCommandTest, ThePaneShowsItsPaletteWhileThePaletteSettingIsOn) {
  using Block = shared::settings::MiscEditBlock;
  auto popupSwitch = [](int32_t on) {
    std::vector<uint8_t> record(Block::kSize);
    CDravControlApp& app = TheDravApp();
    ASSERT_EQ(ExchangeSettingsRecord(app, Block::kCode, record.data(),
                                     SettingsRecordExchange::Direction::kGet),
              SettingsRecordResult::kDone);
    shared::PutI32LE(record.data() + Block::kPopupSwitch, on);
    ASSERT_EQ(ExchangeSettingsRecord(app, Block::kCode, record.data(),
                                     SettingsRecordExchange::Direction::kSet),
              SettingsRecordResult::kDone);
  };
  pane->ShowPopupPalette(1, FDMPOINT{0, 0});
  EXPECT_EQ(pane->GetCommandPalette(), nullptr);
  popupSwitch(1);
  pane->ShowPopupPalette(1, FDMPOINT{0, 0});
  ASSERT_NE(pane->GetCommandPalette(), nullptr);
  EXPECT_EQ(pane->GetCommandPalette()->GetContext(), 1);
  EXPECT_TRUE(pane->GetCommandPalette()->IsShown());
  pane->HidePopupPalette();
  EXPECT_FALSE(pane->GetCommandPalette()->IsShown());
  popupSwitch(0);
}

}  // namespace
