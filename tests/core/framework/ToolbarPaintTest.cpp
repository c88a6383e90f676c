// Toolbar layout, images, painting, tool tips and mouse input, seen through
// the messages a dialog sends, fed mouse input and the painted pixels.
#include <cstring>

#include "ToolbarTestSupport.h"
#include "WindowPicture.h"
#include "win/Modules.h"
#include "win/MouseTracking.h"

namespace {

using toolbartest::Center;
using toolbartest::kCommand;
using toolbartest::ToolbarTest;
using toolbartest::Val;

// Holds the size and placement tests. Each sends BFXTB_LAYOUT with a request whose flags and
// extent are input and whose width and height the toolbar fills in; where the layout is applied,
// ItemRect then reads the placed items.
class ToolbarLayout : public ToolbarTest {};

TEST_F(ToolbarLayout, AnEmptyToolbarMeasuresTheButtonSize) {
  auto bar = MakeToolbar(0, 0, 300, 40, 77);
  for (uint16_t flags : {0x101, 0x102, 0x100, 0x10C, 0x000}) {
    // Width and height start at -1, a size no layout gives, so a request that is answered but not
    // filled in fails the comparison with 24.
    ToolbarLayoutRequest request{flags, 100, -1, -1};
    EXPECT_EQ(SendRecord(*bar, BFXTB_LAYOUT, 0, &request), 1);
    EXPECT_EQ(Val(request.width), 24);
    EXPECT_EQ(Val(request.height), 24);
  }
}

TEST_F(ToolbarLayout, ADropDownButtonTakesItsArrowPart) {
  auto bar = MakeToolbar(0, 0, 300, 40, 77);
  AddButton(*bar, 1, kTbbDropDown);
  int32_t size[2]{};
  SendRecord(*bar, BFXTB_GETITEMSIZE, 0, size);
  EXPECT_EQ(size[0], 36);  // 24 + 13 - 1
  EXPECT_EQ(size[1], 24);
  // With the arrow below, the extra 12 pixels move from the width to the height: 24 wide and 24 +
  // 13 - 1 = 36 high.
  ASSERT_EQ(Send(*bar, BFXTB_SETSTYLE, 0, kTbsArrowBelow), 1);
  SendRecord(*bar, BFXTB_GETITEMSIZE, 0, size);
  EXPECT_EQ(size[0], 24);
  EXPECT_EQ(size[1], 36);
  // The arrow size replaces the 13 of the sum above, so the height becomes 24 + 9 - 1 = 32.
  ASSERT_EQ(Send(*bar, BFXTB_SETDROPARROWSIZE, 9), 1);
  SendRecord(*bar, BFXTB_GETITEMSIZE, 0, size);
  EXPECT_EQ(size[1], 32);
}

TEST_F(ToolbarLayout, OneLinePlacesGroupsAndSpacingAndCentresLowItems) {
  auto bar = MakeToolbar(0, 0, 300, 40, 77);
  AddButton(*bar, 1);
  AddButton(*bar, 2, 0, kTbstEnabled, kTblGroupStart);
  AddButton(*bar, 3, 0, kTbstEnabled, kTblSpaceHorizontal);
  const int low = bar->InsertItem(kTblFixedHeight, 0, -1);
  // The -1 leaves the width to the button size, which is why the item is 24 wide in the last
  // expected rectangle; only the height is fixed, at 10.
  int32_t fixed[2] = {-1, 10};
  ASSERT_EQ(SendRecord(*bar, BFXTB_SETITEMSIZE, low, fixed), 1);
  ToolbarLayoutRequest request{0x101, 0, 0, 0};
  ASSERT_EQ(SendRecord(*bar, BFXTB_LAYOUT, 0, &request), 1);
  // 0-24, gap 9, 33-57, spacing 4, 61-85, spacing 4, 89-113 (10 high,
  // moved down by (24 - 10) / 2).
  const RECT want[] = {{0, 0, 24, 24}, {33, 0, 57, 24}, {61, 0, 85, 24}, {89, 7, 113, 17}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const RECT got = ItemRect(*bar, i);
    EXPECT_TRUE(EqualRect(&want[i], &got));
  }
  // The measured width is the right edge of the last item, 113: no spacing is added after it. The
  // height is that of the tallest item, so the 10 pixel item does not lower it.
  EXPECT_EQ(Val(request.width), 113);
  EXPECT_EQ(Val(request.height), 24);
  ToolbarLayoutRequest vertical{0x102, 0, 0, 0};
  ASSERT_EQ(SendRecord(*bar, BFXTB_LAYOUT, 0, &vertical), 1);
  EXPECT_EQ(Val(vertical.width), 24);
  // The vertical gap is 4; no item has the vertical spacing bit.
  EXPECT_EQ(Val(vertical.height), 24 + 4 + 24 + 24 + 10);
}

TEST_F(ToolbarLayout, WrappedRowsBreakBeforeAGroupThatDoesNotFit) {
  auto bar = MakeToolbar(0, 0, 300, 100, 77);
  // The group start at index 2 splits five 24 pixel buttons into two and three, 2 * 24 = 48 and 3
  // * 24 = 72 pixels.
  for (int i = 0; i < 5; ++i) AddButton(*bar, 1 + i, 0, kTbstEnabled, i == 2 ? kTblGroupStart : 0);
  // What extent means depends on the flags: the width limit of a row for 0x000, the height of a
  // column for 0x00C and the height limit of the whole for 0x004. So 129 is 48 + 9 + 72 on one
  // row, and 52 is two rows, 24 + 4 + 24.
  struct Case {
    uint16_t flags;
    int32_t extent;
    int width, height;
  };
  // Groups of 48 and 72 pixels; the gap between them is 9, between rows 4.
  const Case cases[] = {
      {0x000, 200, 129, 24},
      {0x000, 100, 72, 52},
      // The second group is broken item by item: 48, then 24 and 24.
      {0x000, 60, 48, 24 * 3 + 4 * 2},
      // Columns of a given height.
      {0x00C, 60, 24 * 3 + 9 * 2, 48},
      // The extent limits the height: the rows lengthen until one fits.
      {0x004, 24, 129, 24},
      {0x004, 52, 72, 52},
      // Room for more rows: the lines shorten while the rows fit.
      {0x004, 100, 48, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.flags << " " << c.extent);
    ToolbarLayoutRequest request{c.flags, c.extent, 0, 0};
    ASSERT_EQ(SendRecord(*bar, BFXTB_LAYOUT, 0, &request), 1);
    EXPECT_EQ(Val(request.width), c.width);
    EXPECT_EQ(Val(request.height), c.height);
  }
  // Applied: the second group starts the second row.
  ToolbarLayoutRequest apply{kTblayApply, 100, 0, 0};
  ASSERT_EQ(SendRecord(*bar, BFXTB_LAYOUT, 0, &apply), 1);
  const RECT third = ItemRect(*bar, 2);
  // A group that starts a row gets no gap of 9 before it. Its top is the first row's height plus
  // the gap between rows, 24 + 4 = 28.
  EXPECT_EQ(third.left, 0);
  EXPECT_EQ(third.top, 28);
}

class ToolbarImages : public ToolbarTest {};

TEST_F(ToolbarImages, OnlyFourAndEightBitBitmapsOfEveryImageSetAreTaken) {
  auto bar = MakeToolbar(0, 0, 300, 40, 77);
  const int button = AddButton(*bar, 1, kTbbImage);
  struct Case {
    std::vector<WORD> ids;
    BOOL expected;
  };
  // The list must hold one id for each image set. A new toolbar has one set, so {101, 102} is
  // refused for its length although either bitmap is taken alone.
  const Case cases[] = {
      {{101}, TRUE}, {{104}, TRUE}, {{105}, FALSE}, {{199}, FALSE}, {{101, 102}, FALSE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ids[0]);
    EXPECT_EQ(bar->SetButtonBitmapIds(button, static_cast<int>(c.ids.size()), c.ids.data()),
              c.expected);
  }
  const char* named[] = {"square"};
  EXPECT_TRUE(bar->SetButtonBitmaps(button, 1, named));
  char name[16]{};
  // Packed, so that buffer follows the four bytes of set directly at offset 4; with natural
  // alignment a 64-bit build would put it at 8 and the toolbar would read a wrong pointer.
  struct {
    uint32_t set;
    char* buffer;
  } __attribute__((packed)) ask{0, name};
  // The answer is the length of the name without its terminator, 6 for "square".
  EXPECT_EQ(SendRecord(*bar, BFXTB_GETBUTTONBITMAPNAME, button, &ask), 6);
  EXPECT_STREQ(name, "square");
}

TEST_F(ToolbarImages, GreyLightGreyAndWhiteTakeTheSchemeColours) {
  auto bar = MakeToolbar(10, 10, 100, 30, 77);
  ToolbarColorScheme scheme{};
  scheme.size = sizeof(scheme);
  // Starting from the defaults fills all sixteen entries, so the three assignments below change
  // only the colours under test. The size field must be set before the call.
  ASSERT_EQ(SendRecord(*bar, BFXTB_GETDEFAULTCOLORS, 0, &scheme), 1);
  scheme.colors[1] = RGB(10, 200, 30);  // face
  scheme.colors[2] = RGB(200, 10, 30);  // shadow
  scheme.colors[3] = RGB(30, 10, 200);  // highlight
  ASSERT_EQ(SendRecord(*bar, BFXTB_SETCOLORS, 0, &scheme), 1);
  const int button = AddButton(*bar, 1, kTbbImage);
  const WORD ids[] = {102};  // the square: light grey around, white inside
  ASSERT_TRUE(bar->SetButtonBitmapIds(button, 1, ids));
  const int arrowButton = AddButton(*bar, 2, kTbbImage);
  const WORD arrow[] = {101};  // the arrow: a grey shadow line in row 9
  ASSERT_TRUE(bar->SetButtonBitmapIds(arrowButton, 1, arrow));
  LayOut(*bar);
  // The picture is taken from what has been painted, so the pending paint is forced first.
  UpdateWindow(*bar);
  auto picture = testsupport::WrittenWindowPicture(*bar, "toolbar_colours.png");
  // The image sits at ((24 - 16 - 1) / 2, (24 - 16) / 2) = (3, 4).
  auto at = [&](int x, int y) { return testsupport::WindowPicturePixel(*bar, picture, x, y); };
  // The picture's pixels have red in the high byte, unlike a COLORREF: RGB(10, 200, 30) reads back
  // as 0x0AC81E. The three scheme colours use 10, 30 and 200 in different orders, so swapped
  // channels or swapped entries would show.
  EXPECT_EQ(at(3 + 1, 4 + 1), 0x0AC81Eu);  // light grey -> face
  EXPECT_EQ(at(3 + 4, 4 + 4), 0x1E0AC8u);  // white -> highlight
  EXPECT_EQ(at(3 + 5, 4 + 6), 0xFF0000u);  // red stays
  EXPECT_EQ(at(3 + 3, 4 + 3), 0x000000u);  // black stays
}

TEST_F(ToolbarImages, CustomColoursSurviveASystemColourChangeAndSystemColoursAreReloaded) {
  auto bar = MakeToolbar(0, 0, 300, 40, 77);
  auto other = MakeToolbar(0, 50, 300, 40, 78);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // The system colour belongs to more than this test, so its old value is put back at the end,
  // also when an ASSERT leaves the test early. It is captured by value, as the locals are gone by
  // then.
  state_.AtEnd([face] {
    const INT element = COLOR_BTNFACE;
    SetSysColors(1, &element, &face);
  });
  ToolbarColorScheme custom{};
  custom.size = sizeof(custom);
  // Each entry encodes its own index, so reading RGB(1, 1, 1) from entry 1 shows that the entry
  // was neither reloaded nor shifted.
  for (int i = 0; i < 16; ++i) custom.colors[i] = RGB(i, i, i);
  ASSERT_EQ(SendRecord(*bar, BFXTB_SETCOLORS, 0, &custom), 1);
  const INT element = COLOR_BTNFACE;
  const COLORREF changed = RGB(1, 2, 3);
  SetSysColors(1, &element, &changed);
  // Windows sends this message to top-level windows only, and the toolbars are children, so each
  // is told directly.
  Send(*bar, WM_SYSCOLORCHANGE);
  Send(*other, WM_SYSCOLORCHANGE);
  ToolbarColorScheme out{};
  out.size = sizeof(out);
  ASSERT_EQ(SendRecord(*bar, BFXTB_GETCOLORS, 0, &out), 1);
  // Flags 1 marks a scheme set by the caller, which the change leaves alone; 0 below marks system
  // colours, whose entries 0 and 14 both follow the new button face.
  EXPECT_EQ(Val(out.flags), 1u);
  EXPECT_EQ(Val(out.colors[1]), RGB(1, 1, 1));
  ASSERT_EQ(SendRecord(*other, BFXTB_GETCOLORS, 0, &out), 1);
  EXPECT_EQ(Val(out.flags), 0u);
  EXPECT_EQ(Val(out.colors[0]), changed);
  EXPECT_EQ(Val(out.colors[14]), changed);
  ToolbarColorScheme small{};
  // One byte less than the record, 4 + 4 + 16 * 4 = 72, is enough for a refusal.
  small.size = 71;
  EXPECT_EQ(SendRecord(*bar, BFXTB_SETCOLORS, 0, &small), 0);
}

TEST_F(ToolbarImages, TheContentSizeJoinsImageAndTextByTheTextPlace) {
  auto bar = MakeToolbar(0, 0, 300, 40, 77);
  const int button = AddButton(*bar, 1, kTbbImage | kTbbText);
  const WORD ids[] = {101};
  ASSERT_TRUE(bar->SetButtonBitmapIds(button, 1, ids));
  Send(*bar, BFXTB_SETBUTTONTEXT, button, reinterpret_cast<LPARAM>("Next"));
  const RECT margins{3, 1, 5, 2};
  ASSERT_EQ(SendRecord(*bar, BFXTB_SETTEXTMARGINS, 0, &margins), 1);
  // The text's own extent, from a button showing text alone.
  const int textOnly = AddButton(*bar, 2, kTbbText);
  // This button is measured after the margins are set and still reports the bare text. The sums
  // below therefore add the margins themselves, and only where image and text stand together.
  Send(*bar, BFXTB_SETBUTTONTEXT, textOnly, reinterpret_cast<LPARAM>("Next"));
  int32_t text[2]{};
  ASSERT_EQ(SendRecord(*bar, BFXTB_GETCONTENTSIZE, textOnly, text), 1);
  ASSERT_GT(text[0], 0);
  int32_t size[2]{};
  ASSERT_EQ(SendRecord(*bar, BFXTB_GETCONTENTSIZE, button, size), 1);
  // Stacked, the wider part gives the width and the heights add up with the top and bottom margins
  // 1 and 2. With the text at the right the roles change: the left and right margins 3 and 5 join
  // the width and the taller part gives the height.
  EXPECT_EQ(size[0], std::max(16, text[0]));  // text below
  EXPECT_EQ(size[1], 16 + 1 + 2 + text[1]);
  Send(*bar, BFXTB_SETSTYLE, 0, kTbsTextRight);
  ASSERT_EQ(SendRecord(*bar, BFXTB_GETCONTENTSIZE, button, size), 1);
  EXPECT_EQ(size[0], 16 + 3 + 5 + text[0]);
  EXPECT_EQ(size[1], std::max(16, text[1]));
  // The button keeps its text and bitmap; the style alone decides which of them count. With
  // neither bit the content measures 0 by 0.
  Send(*bar, BFXTB_SETBUTTONSTYLE, button, kTbbImage);
  ASSERT_EQ(SendRecord(*bar, BFXTB_GETCONTENTSIZE, button, size), 1);
  EXPECT_EQ(size[0], 16);
  EXPECT_EQ(size[1], 16);
  Send(*bar, BFXTB_SETBUTTONSTYLE, button, 0);
  ASSERT_EQ(SendRecord(*bar, BFXTB_GETCONTENTSIZE, button, size), 1);
  EXPECT_EQ(size[0], 0);
  EXPECT_EQ(size[1], 0);
}

TEST_F(ToolbarImages, ACustomDrawnButtonIsLeftToItsOwnerWhenItAnswersOne) {
  auto bar = MakeToolbar(0, 0, 300, 40, 77);
  AddButton(*bar, 1);
  ASSERT_EQ(Send(*bar, BFXTB_SETCUSTOMDRAW, 0, 1), 1);
  LayOut(*bar);
  for (LRESULT answer : {LRESULT{0}, LRESULT{1}}) {
    SCOPED_TRACE(answer);
    owner_.heard.clear();
    // Answer 0 lets the toolbar draw the button and report BFXTBN_POSTPAINT afterwards. Answer 1
    // means the owner has drawn it, and no second notification follows.
    owner_.answers[BFXTBN_PREPAINT] = [answer](void*) { return answer; };
    InvalidateRect(*bar, nullptr, FALSE);
    UpdateWindow(*bar);
    std::vector<UINT> want = {BFXTBN_PREPAINT};
    if (answer == 0) want.push_back(BFXTBN_POSTPAINT);
    EXPECT_EQ(owner_.Codes(), want);
    auto record = owner_.heard[0].As<ToolbarCustomDraw>();
    // Kind 2 is a button, the same value the flyout tests put in the records they insert.
    EXPECT_EQ(Val(record.kind), 2);
    EXPECT_EQ(Val(record.info.item.command), 1u);
    EXPECT_EQ(Val(record.rect.right), 24);
  }
}

TEST_F(ToolbarImages, TheFrameTakesTheBorderWidthsAndMargins) {
  auto bar = MakeToolbar(0, 0, 300, 40, 77);
  // The low word of BFXTB_SETBORDER's parameter is the style and the high word the edges. Edges
  // 0x5 take space only at the left and right, and style 2 takes one pixel at the left and top but
  // two at the right and bottom.
  struct Case {
    WORD edges, style;
    RECT want;  // taken off left, top, right, bottom
  };
  const Case cases[] = {{0xF, 1, {1, 1, 1, 1}}, {0xF, 2, {1, 1, 2, 2}}, {0x5, 3, {2, 0, 2, 0}}};
  const RECT margins{1, 2, 3, 4};
  ASSERT_EQ(SendRecord(*bar, BFXTB_SETMARGINS, 0, &margins), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    ASSERT_EQ(Send(*bar, BFXTB_SETBORDER, 0, MAKELPARAM(c.style, c.edges)), 1);
    RECT r{0, 0, 100, 50};
    // With a wParam of FALSE the message takes the window rectangle and gives back the client
    // rectangle in the same RECT. For style 2 that is left 1 + 1 = 2, top 1 + 2 = 3, right 100 - 2
    // - 3 = 95 and bottom 50 - 2 - 4 = 44.
    EXPECT_EQ(SendRecord(*bar, WM_NCCALCSIZE, FALSE, &r), 0);
    EXPECT_EQ(r.left, c.want.left + 1);
    EXPECT_EQ(r.top, c.want.top + 2);
    EXPECT_EQ(r.right, 100 - c.want.right - 3);
    EXPECT_EQ(r.bottom, 50 - c.want.bottom - 4);
  }
  EXPECT_EQ(Send(*bar, BFXTB_GETBORDER), (0x5 << 16) | 3);
}

class ToolbarMouse : public ToolbarTest {};

TEST_F(ToolbarMouse, AClickSendsTheCommandAndACheckButtonToggles) {
  auto bar = MakeToolbar(0, 0, 300, 40, 77);
  // The command is wider than 16 bits on purpose: WM_COMMAND carries only the low word, so the
  // owner hears 0x42, while the record keeps the whole number.
  AddButton(*bar, 0x10042);
  const int check = AddButton(*bar, 43, kTbbCheck);
  LayOut(*bar);
  Click(*bar, Center(ItemRect(*bar, 0)));
  Click(*bar, Center(ItemRect(*bar, check)));
  std::vector<UINT> want = {BFXTBN_LBUTTONDOWN, kCommand + 0x42, BFXTBN_LBUTTONDOWN, kCommand + 43};
  EXPECT_EQ(owner_.Codes(), want);
  EXPECT_EQ(owner_.heard[1].lParam, reinterpret_cast<LPARAM>(bar->GetSafeHwnd()));
  ToolbarButtonInfo info{};
  SendRecord(*bar, BFXTB_GETBUTTONINFO, check, &info);
  EXPECT_EQ(Val(info.state), kTbstEnabled | kTbstChecked);
  // An indeterminate one loses indeterminate and toggles checked.
  Send(*bar, BFXTB_CHECKBUTTON, check, 2);
  Click(*bar, Center(ItemRect(*bar, check)));
  SendRecord(*bar, BFXTB_GETBUTTONINFO, check, &info);
  EXPECT_EQ(Val(info.state), kTbstEnabled | kTbstChecked);
}

TEST_F(ToolbarMouse, AReleaseElsewhereOrADisabledButtonSendsNoCommand) {
  auto bar = MakeToolbar(0, 0, 300, 40, 77);
  AddButton(*bar, 42, kTbbCheck);
  AddButton(*bar, 43, 0, 0);  // disabled
  LayOut(*bar);
  Press(*bar, Center(ItemRect(*bar, 0)));
  ToolbarButtonInfo info{};
  SendRecord(*bar, BFXTB_GETBUTTONINFO, 0, &info);
  EXPECT_EQ(Val(info.state), kTbstEnabled | kTbstPressed);
  // The button is still down here, so the first button stays the pressed one and only its look
  // follows the mouse.
  MoveTo(*bar, Center(ItemRect(*bar, 1)));
  Pump();
  SendRecord(*bar, BFXTB_GETBUTTONINFO, 0, &info);
  EXPECT_EQ(Val(info.state), kTbstEnabled);  // shown pressed only while over it
  Release(*bar, Center(ItemRect(*bar, 1)));
  Click(*bar, Center(ItemRect(*bar, 1)));
  // One notification comes from the press on the first button and one from the click on the
  // disabled one: a disabled button still reports the press but sends no command.
  std::vector<UINT> want = {BFXTBN_LBUTTONDOWN, BFXTBN_LBUTTONDOWN};
  EXPECT_EQ(owner_.Codes(), want);
  EXPECT_EQ(owner_.heard[1].index, 1);
  auto record = owner_.heard[1].As<ToolbarMouseNotify>();
  EXPECT_EQ(Val(record.info.command), 43u);
  SendRecord(*bar, BFXTB_GETBUTTONINFO, 0, &info);
  EXPECT_EQ(Val(info.state), kTbstEnabled);  // not toggled
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ToolbarMouse, TheArrowPartSendsDropDownAndTheRightButtonIsReported) {
  auto bar = MakeToolbar(0, 0, 300, 40, 77);
  AddButton(*bar, 42, kTbbDropDown);
  LayOut(*bar);
  const RECT r = ItemRect(*bar, 0);
  // The button is 36 pixels wide, so x is 33, inside the arrow part. BFXTBN_DROPDOWN takes the
  // place of the command, which is absent from the expected list.
  Click(*bar, POINT{r.right - 3, 12});
  // Past the end of the only button, so the right button is reported with index -1 and the mouse
  // position.
  MoveTo(*bar, POINT{200, 10});
  BwFeedMouseButton(VK_RBUTTON, true);
  BwFeedMouseButton(VK_RBUTTON, false);
  Pump();
  std::vector<UINT> want = {BFXTBN_LBUTTONDOWN, BFXTBN_DROPDOWN, BFXTBN_RBUTTONDOWN,
                            BFXTBN_RBUTTONUP};
  EXPECT_EQ(owner_.Codes(), want);
  auto drop = owner_.heard[1].As<ToolbarButtonNotify>();
  EXPECT_EQ(Val(drop.info.item.command), 42u);
  EXPECT_EQ(owner_.heard[2].index, -1);
  EXPECT_EQ(Val(owner_.heard[2].As<ToolbarMouseNotify>().x), 200);
}

TEST_F(ToolbarMouse, FlatButtonsTrackTheHotButtonWithOrWithoutTrackMouseEvent) {
  for (bool withdrawn : {false, true}) {
    SCOPED_TRACE(withdrawn);
    // Made inside the loop and before the toolbar, so it is destroyed after the toolbar: the
    // library entry stays withdrawn for the toolbar's whole life and is back before the next pass.
    testsupport::ProcessStateGuard entries;
    entries.AtEnd([] { BwRestoreWindowLibraryEntries(); });
    if (withdrawn) BwWithdrawWindowLibraryEntry("TrackMouseEvent");
    auto bar = MakeToolbar(0, 0, 300, 40, 77);
    AddButton(*bar, 42);
    ASSERT_EQ(Send(*bar, BFXTB_SETSTYLE, 0, kTbsFlat), 1);
    LayOut(*bar);
    MoveTo(*bar, Center(ItemRect(*bar, 0)));
    Pump();
    ToolbarButtonInfo info{};
    EXPECT_EQ(BwMouseLeaveWindow(), withdrawn ? nullptr : bar->GetSafeHwnd());
    // The mouse leaves for the owner's client area beside the toolbar.
    BwFeedMouseMove(100 + 350, 100 + 150);
    Pump();
    // Without TrackMouseEvent no leave message comes, so time has to pass for the toolbar to find
    // out that the mouse has gone.
    BwAdvanceClock(100);
    Pump();
    // Painted without the hot frame again: a second picture equals a fresh
    // toolbar's.
    UpdateWindow(*bar);
    auto after = testsupport::WrittenWindowPicture(*bar, "toolbar_hot_after.png");
    // Switching the flat style off and on brings the button back to its look without a hot frame,
    // the picture to compare with.
    Send(*bar, BFXTB_SETSTYLE, 0, 0);
    Send(*bar, BFXTB_SETSTYLE, 0, kTbsFlat);
    UpdateWindow(*bar);
    auto fresh = testsupport::WrittenWindowPicture(*bar, "toolbar_hot_fresh.png");
    EXPECT_EQ(testsupport::DifferentPixels(after, fresh), 0u);
    (void)info;
  }
}

TEST_F(ToolbarMouse, TheToolTipAsksTheOwnerForTheItemsText) {
  auto bar = MakeToolbar(0, 0, 300, 40, 77);
  AddButton(*bar, 42);
  AddButton(*bar, 43);
  LayOut(*bar);
  EXPECT_EQ(Send(*bar, BFXTB_CREATETOOLTIP, 0, 0), 0);  // no module
  ASSERT_EQ(Send(*bar, BFXTB_CREATETOOLTIP, reinterpret_cast<WPARAM>(module_), 0), 1);
  EXPECT_EQ(Send(*bar, BFXTB_CREATETOOLTIP, reinterpret_cast<WPARAM>(module_), 0),
            0);  // one exists
  HWND tip = reinterpret_cast<HWND>(Send(*bar, BFXTB_GETTOOLTIP));
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 2);
  owner_.answers[BFXTBN_GETTIPTEXTA] = [](void* record) {
    auto* r = static_cast<ToolbarTipTextNotifyA*>(record);
    NMTTDISPINFOA request;
    // The request is copied out, changed and copied back: the toolbar reads the text from its own
    // block, so a change to the local copy alone would be lost.
    std::memcpy(&request, r->request, sizeof(request));
    std::snprintf(request.szText, sizeof(request.szText), "command %u", Val(r->info.command));
    std::memcpy(r->request, &request, sizeof(request));
    return 0;
  };
  MoveTo(*bar, Center(ItemRect(*bar, 1)));
  Pump();
  ASSERT_EQ(owner_.Of(BFXTBN_GETTIPTEXTA).size(), 1u);
  EXPECT_EQ(owner_.Of(BFXTBN_GETTIPTEXTA)[0].index, 1);
  WCHAR text[32]{};
  GetWindowTextW(tip, text, 32);
  // The owner answers in the ANSI structure, yet the tip's window text reads the same through the
  // wide call.
  EXPECT_EQ(std::u16string(text), u"command 43");
  EXPECT_TRUE(IsWindowVisible(tip));
  // A deleted item's tool goes with it.
  ASSERT_EQ(Send(*bar, BFXTB_DELETEITEM, 1), 1);
  EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
  EXPECT_EQ(Send(*bar, BFXTB_DESTROYTOOLTIP), 1);
  EXPECT_FALSE(IsWindow(tip));
}

}  // namespace
