// The numbered requests of the built-in controls, sent as a dialog sends
// them: each control is made through the control registry and reached
// through a control wrapper.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ControlRoad.h"
#include "HatchPatternStore.h"
#include "IconFile.h"
#include "LinePatternList.h"
#include "win/ListControls.h"
#include "win/SystemInfo.h"

namespace {

using controltest::ControlRoadTest;

constexpr HRESULT kUnknownNumber = static_cast<HRESULT>(0x80070057);

class ControlNumbersTest : public ControlRoadTest {};

// Every control of a window class of its own answers numbers its table
// lacks, and the stock handling lacks, with E_INVALIDARG, for gets, puts
// and methods alike; a number one control knows stays unknown to another.
TEST_F(ControlNumbersTest, ANumberNoControlKnowsAnswersInvalidArg) {
  const LPCWSTR classes[] = {u"BWBitmapButton10",
                             u"BWPictureOptionButton10",
                             u"BWPopupMenuButton10",
                             u"BWBitmapLabel10",
                             u"BWMultiBitmapLabel10",
                             u"BWDIBButton10",
                             u"BWDIBLabel10",
                             u"BWStandardCombo10",
                             u"BWIconPatternEdit10",
                             u"BWDispIcon10",
                             u"BWLineStyleView10",
                             u"BWLineStyleEdit10",
                             u"BWGradationBar10",
                             u"BWHatchingPatternView10",
                             u"BWHatchingPatternEdit10",
                             u"BWDropDownColorSelect10",
                             u"BWDropDownGradationSelect10",
                             u"BWDropDownHatchingPatternSelect10",
                             u"BWEditValue10",
                             u"BWEditText10",
                             u"BWColorEdit10",
                             u"BWColorBar10",
                             u"BWListBox10",
                             u"BWGradationEdit10",
                             u"BWBitmapList10",
                             u"BWCombo10",
                             u"BWImageList10",
                             u"BWDropDownList10",
                             u"BWColorSelect10",
                             u"BWGradationSelect10",
                             u"BWHatchingPatternSelect10",
                             u"BWLineStyleList10",
                             u"BWLineStyleSelect10"};
  UINT id = 100;
  for (LPCWSTR cls : classes) {
    SCOPED_TRACE(testing::Message()
                 << std::string(cls, cls + std::char_traits<char16_t>::length(cls)));
    CBxAliasWnd& wrapper = Make(cls, id++);
    IBxCtrl* part = FindNativeControl(wrapper.GetSafeHwnd());
    ASSERT_TRUE(part);
    for (DISPID unknown : {777, -777}) {
      LONG value = 55;
      EXPECT_EQ(part->InvokeHelper(unknown, DISPATCH_PROPERTYGET, VT_I4, &value, PTS_NONE),
                kUnknownNumber);
      EXPECT_EQ(value, 55);
      EXPECT_EQ(wrapper.SetProperty(unknown, VT_I4, 1), kUnknownNumber);
      EXPECT_EQ(part->InvokeHelper(unknown, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, 1L),
                kUnknownNumber);
    }
  }
  // "Digit" (25) belongs to the value edit alone.
  CBxAliasWnd& value = Make(u"BWEditValue10", 300);
  CBxAliasWnd& colours = Make(u"BWColorSelect10", 301);
  EXPECT_EQ(value.SetProperty(25, VT_I2, 2), S_OK);
  EXPECT_EQ(colours.SetProperty(25, VT_I2, 2), kUnknownNumber);
  // A number known only as a method is no get and no put.
  LONG answer = 0;
  EXPECT_EQ(FindNativeControl(colours.GetSafeHwnd())
                ->InvokeHelper(9, DISPATCH_PROPERTYGET, VT_I4, &answer, PTS_NONE),
            kUnknownNumber);
  EXPECT_EQ(colours.SetProperty(9, VT_I4, 1), kUnknownNumber);
}

// ---- the value edit ----

TEST_F(ControlNumbersTest, EditValueMaxMustFitTheFigures) {
  CBxAliasWnd& edit = Make(u"BWEditValue10");
  EXPECT_EQ(edit.GetProperty(1, VT_I4), 10000);
  EXPECT_EQ(edit.GetProperty(24, VT_I2), 8);
  edit.SetProperty(24, VT_I2, 3);
  EXPECT_EQ(edit.GetProperty(24, VT_I2), 3);
  edit.SetProperty(1, VT_I4, 1000);  // four digits in three figures
  EXPECT_EQ(edit.GetProperty(1, VT_I4), 10000);
  edit.SetProperty(1, VT_I4, 999);
  EXPECT_EQ(edit.GetProperty(1, VT_I4), 999);
  edit.SetProperty(1, VT_I4, -1);  // below "Min" 0
  EXPECT_EQ(edit.GetProperty(1, VT_I4), 999);
  // "Min" has the same digit bound and stays at or below "Max".
  edit.SetProperty(2, VT_I4, -1000);
  EXPECT_EQ(edit.GetProperty(2, VT_I4), 0);
  edit.SetProperty(2, VT_I4, 1000);
  EXPECT_EQ(edit.GetProperty(2, VT_I4), 0);
  edit.SetProperty(2, VT_I4, -999);
  EXPECT_EQ(edit.GetProperty(2, VT_I4), -999);
  // "Figure" keeps to 1 to 9.
  for (int refused : {0, 10}) {
    edit.SetProperty(24, VT_I2, refused);
    EXPECT_EQ(edit.GetProperty(24, VT_I2), 3);
  }
}

TEST_F(ControlNumbersTest, EditValueReadsAValueStoredAtFewerPlacesScaledUp) {
  CBxAliasWnd& edit = Make(u"BWEditValue10");
  HWND hwnd = edit.GetSafeHwnd();
  edit.SetProperty(0, VT_I4, 5);
  EXPECT_EQ(edit.GetProperty(0, VT_I4), 5);
  edit.SetProperty(25, VT_I2, 2);
  EXPECT_EQ(edit.GetProperty(25, VT_I2), 2);
  EXPECT_EQ(edit.GetProperty(0, VT_I4), 500);
  EXPECT_EQ(edit.GetProperty(5, VT_I4), 500);
  // The same quantity given again changes nothing: no repaint, and the
  // stored value keeps its own places (back at 0 places it reads 5).
  controltest::Pump();
  Painted(hwnd);
  edit.SetProperty(5, VT_I4, 500);
  EXPECT_TRUE(NothingPending(hwnd));
  edit.SetProperty(25, VT_I2, 0);
  EXPECT_EQ(edit.GetProperty(0, VT_I4), 5);
  // A value set now is stored at the current places.
  edit.SetProperty(25, VT_I2, 2);
  edit.SetProperty(0, VT_I4, 250);
  EXPECT_FALSE(NothingPending(hwnd));
  edit.SetProperty(25, VT_I2, 0);
  EXPECT_EQ(edit.GetProperty(0, VT_I4), 250);
  // "Digit" keeps to 0..8 and below "Figure".
  edit.SetProperty(24, VT_I2, 3);
  edit.SetProperty(25, VT_I2, 3);
  EXPECT_EQ(edit.GetProperty(25, VT_I2), 0);
  edit.SetProperty(25, VT_I2, 2);
  EXPECT_EQ(edit.GetProperty(25, VT_I2), 2);
}

// The field's text: the value's digits with the zeros leading to its
// places and the point before the places given, after its sign.
TEST_F(ControlNumbersTest, EditValueFormatsItsTextFromTheValueAndItsPlaces) {
  struct Case {
    LONG digit, value;
    bool offset;
    std::u16string text;
  };
  const Case cases[] = {
      {0, 0, false, u"0"},     {0, 37, false, u"37"},    {2, 1234, false, u"12.34"},
      {2, 5, false, u"0.05"},  {3, 7, false, u"0.007"},  {2, 100, false, u"1.00"},
      {1, -25, true, u"-2.5"}, {0, -100, true, u"-100"},
  };
  UINT id = 310;
  for (const Case& c : cases) {
    SCOPED_TRACE(id);
    CBxAliasWnd& edit = Make(u"BWEditValue10", id++);
    HWND hwnd = edit.GetSafeHwnd();
    if (c.offset) edit.SetProperty(23, VT_BOOL, TRUE);
    edit.SetProperty(25, VT_I2, static_cast<SHORT>(c.digit));
    edit.SetProperty(0, VT_I4, c.value);
    ASSERT_EQ(edit.GetProperty(0, VT_I4), c.value);
    EXPECT_EQ(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0), static_cast<LRESULT>(c.text.size()));
    char16_t text[16] = {};
    EXPECT_EQ(SendMessageW(hwnd, WM_GETTEXT, 16, reinterpret_cast<LPARAM>(text)),
              static_cast<LRESULT>(c.text.size() + 1));
    EXPECT_EQ(std::u16string(text), c.text);
  }
  // A value given at 0 places shows its point without places once "Digit"
  // grows (it reads 500 at 2 places); a short buffer takes what fits.
  CBxAliasWnd& edit = Make(u"BWEditValue10", 330);
  HWND hwnd = edit.GetSafeHwnd();
  edit.SetProperty(0, VT_I4, 5);
  edit.SetProperty(25, VT_I2, 2);
  char16_t text[8] = {u'x', u'x', u'x'};
  EXPECT_EQ(SendMessageW(hwnd, WM_GETTEXT, 2, reinterpret_cast<LPARAM>(text)), 2);
  EXPECT_EQ(std::u16string(text), u"5");
  EXPECT_EQ(SendMessageW(hwnd, WM_GETTEXT, 8, reinterpret_cast<LPARAM>(text)), 3);
  EXPECT_EQ(std::u16string(text), u"5.");
  EXPECT_EQ(SendMessageW(hwnd, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(text)), 0);
}

TEST_F(ControlNumbersTest, EditValueRangeIsSymmetricWhileOffsetInputIsSet) {
  CBxAliasWnd& edit = Make(u"BWEditValue10");
  edit.SetProperty(1, VT_I4, 100);
  edit.SetProperty(0, VT_I4, -100);  // below "Min" 0: refused
  EXPECT_EQ(edit.GetProperty(0, VT_I4), 0);
  edit.SetProperty(23, VT_BOOL, TRUE);
  EXPECT_EQ(edit.GetProperty(23, VT_BOOL), 1);
  struct Case {
    LONG given, read, sign;
  };
  const Case cases[] = {
      {-100, -100, 1}, {-101, -100, 1}, {100, 100, 0}, {101, 100, 0}, {-7, -7, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    edit.SetProperty(0, VT_I4, c.given);
    EXPECT_EQ(edit.GetProperty(0, VT_I4), c.read);
    EXPECT_EQ(edit.GetProperty(22, VT_I2), c.sign);
  }
}

TEST_F(ControlNumbersTest, EditValueTakesItsPersistedPropertiesWithTheirDefaults) {
  CBxAliasWnd& edit = Make(u"BWEditValue10");
  struct Case {
    DISPID id;
    VARTYPE type;
    int32_t value;
  };
  const Case defaults[] = {{10, VT_BOOL, 0}, {19, VT_BOOL, 0}, {23, VT_BOOL, 0}, {24, VT_I2, 8},
                           {25, VT_I2, 0},   {0, VT_I4, 0},    {2, VT_I4, 0},    {1, VT_I4, 10000},
                           {4, VT_I4, 1},    {22, VT_I2, 0},   {3, VT_BOOL, 1}};
  for (const Case& c : defaults) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(edit.GetProperty(c.id, c.type), c.value);
  }
  edit.SetProperty(4, VT_I4, 5);
  EXPECT_EQ(Control<BWEditValue10>(edit).CurrentStep(), 5);
  edit.SetProperty(10, VT_BOOL, TRUE);
  edit.SetProperty(19, VT_BOOL, TRUE);
  EXPECT_EQ(edit.GetProperty(10, VT_BOOL), 1);
  EXPECT_EQ(edit.GetProperty(19, VT_BOOL), 1);
}

TEST_F(ControlNumbersTest, EditValueLoadedTakesTheStoredValueAtTheStoredPlaces) {
  CBxAliasWnd& edit = Make(u"BWEditValue10");
  CArchive out;
  CArchivePropExchange store(out);
  LONG extent = 1000, figure = 4, digit = 2, value = 5, min = -50, max = 9999, step = 3;
  ULONG props = 0;
  BOOL ambient = TRUE, autoStep = FALSE, deter = TRUE, offset = FALSE, spin = FALSE;
  short sign = 0;
  // The order the control reads them in.
  PX_Long(&store, u"_ExtentX", extent);
  PX_Long(&store, u"_ExtentY", extent);
  PX_ULong(&store, u"_StockProps", props);
  PX_Bool(&store, u"Ambient", ambient);
  PX_Bool(&store, u"AutoStepChange", autoStep);
  PX_Bool(&store, u"ChangeEventDeter", deter);
  PX_Bool(&store, u"OffsetInput", offset);
  PX_Long(&store, u"Figure", figure);
  PX_Long(&store, u"Digit", digit);
  PX_Long(&store, u"Value", value);
  PX_Long(&store, u"Min", min);
  PX_Long(&store, u"Max", max);
  PX_Long(&store, u"Step", step);
  PX_Short(&store, u"Sign", sign);
  PX_Bool(&store, u"SpinButton", spin);
  CArchive in(out.Stored());
  ASSERT_EQ(FindNativeControl(edit.GetSafeHwnd())->LoadProperties(in), S_OK);
  // Stored at 2 places, it reads 5 at 2 places and 50 at 3.
  EXPECT_EQ(edit.GetProperty(0, VT_I4), 5);
  EXPECT_EQ(Control<BWEditValue10>(edit).CurrentStep(), 3);
  EXPECT_EQ(edit.GetProperty(2, VT_I4), -50);
  EXPECT_EQ(edit.GetProperty(19, VT_BOOL), 1);
  EXPECT_EQ(edit.GetProperty(3, VT_BOOL), 0);
  edit.SetProperty(25, VT_I2, 3);
  EXPECT_EQ(edit.GetProperty(0, VT_I4), 50);
}

// ---- the colour grid ----

TEST_F(ControlNumbersTest, ColorSelectSelectionBySameOrOutOfRangeNumberChangesNothing) {
  CBxAliasWnd& grid = Make(u"BWColorSelect10");
  HWND hwnd = grid.GetSafeHwnd();
  core::CBxColorPalette palette;
  palette.SetColors({0x0000FF, 0x00FF00, 0xFF0000});
  SetObject(grid, 1, &palette);
  LONG colour = 0;
  grid.InvokeHelper(9, DISPATCH_METHOD, VT_I4, &colour, PTS_NONE);
  EXPECT_EQ(colour, 0x0000FF);  // the first item after a new list
  controltest::Pump();
  Painted(hwnd);
  grid.SetProperty(4, VT_I4, 1);  // its current item
  EXPECT_TRUE(NothingPending(hwnd));
  for (LONG beyond : {4, 9, -1}) {
    grid.SetProperty(4, VT_I4, beyond);
    grid.InvokeHelper(9, DISPATCH_METHOD, VT_I4, &colour, PTS_NONE);
    EXPECT_EQ(colour, 0x0000FF);
    EXPECT_TRUE(NothingPending(hwnd));
  }
  // A real change draws the old and the new cell at once: nothing is
  // left to repaint. Disabled, the whole grid is repainted instead.
  grid.SetProperty(4, VT_I4, 3);
  grid.InvokeHelper(9, DISPATCH_METHOD, VT_I4, &colour, PTS_NONE);
  EXPECT_EQ(colour, 0xFF0000);
  EXPECT_TRUE(NothingPending(hwnd));
  EnableWindow(hwnd, FALSE);
  controltest::Pump();
  Painted(hwnd);
  grid.SetProperty(4, VT_I4, 2);
  RECT client{};
  GetClientRect(hwnd, &client);
  const RECT pending = Pending(hwnd);
  EXPECT_TRUE(EqualRect(&pending, &client));
  EnableWindow(hwnd, TRUE);
  grid.SetProperty(4, VT_I4, 0);
  grid.InvokeHelper(9, DISPATCH_METHOD, VT_I4, &colour, PTS_NONE);
  EXPECT_EQ(colour, -1);
}

TEST_F(ControlNumbersTest, ColorSelectExtraItemKeepsTheSameColourSelected) {
  CBxAliasWnd& grid = Make(u"BWColorSelect10");
  core::CBxColorPalette palette;
  palette.SetColors({0x111111, 0x222222, 0x333333});
  SetObject(grid, 1, &palette);
  grid.SetProperty(4, VT_I4, 2);
  LONG colour = 0, found = 0;
  grid.SetProperty(7, VT_BOOL, TRUE);
  grid.InvokeHelper(9, DISPATCH_METHOD, VT_I4, &colour, PTS_NONE);
  EXPECT_EQ(colour, 0x222222);
  grid.SetProperty(4, VT_I4, 1);  // the extra item
  grid.InvokeHelper(9, DISPATCH_METHOD, VT_I4, &colour, PTS_NONE);
  EXPECT_EQ(colour, -1);
  grid.InvokeHelper(8, DISPATCH_METHOD, VT_I4, &found, PTS_I4, 0x333333L);
  EXPECT_EQ(found, 1);
  grid.InvokeHelper(9, DISPATCH_METHOD, VT_I4, &colour, PTS_NONE);
  EXPECT_EQ(colour, 0x333333);
  grid.InvokeHelper(8, DISPATCH_METHOD, VT_I4, &found, PTS_I4, 0x444444L);
  EXPECT_EQ(found, 0);
  grid.SetProperty(7, VT_BOOL, FALSE);
  grid.InvokeHelper(8, DISPATCH_METHOD, VT_I4, &found, PTS_I4, 0x222222L);
  grid.InvokeHelper(9, DISPATCH_METHOD, VT_I4, &colour, PTS_NONE);
  EXPECT_EQ(colour, 0x222222);
  grid.SetProperty(7, VT_BOOL, TRUE);
  grid.InvokeHelper(9, DISPATCH_METHOD, VT_I4, &colour, PTS_NONE);
  EXPECT_EQ(colour, 0x222222);
}

TEST_F(ControlNumbersTest, ColorSelectFindsTheItemUnderAPointInEitherArrangement) {
  // 4 columns of 2 lines in a 200 x 100 window without a scroll bar:
  // cells of 49 x 48 from (2, 2); direction 1 runs down the columns, 2
  // along the rows.
  CBxAliasWnd& grid = Make(u"BWColorSelect10");
  core::CBxColorPalette palette;
  palette.SetColors({1, 2, 3, 4, 5, 6, 7});
  SetObject(grid, 1, &palette);
  grid.SetProperty(5, VT_BOOL, FALSE);
  grid.SetProperty(2, VT_I4, 2);
  grid.SetProperty(3, VT_I4, 4);
  struct Case {
    LONG arrangement, x, y, number;
  };
  const Case cases[] = {{2, 3, 3, 1}, {2, 60, 3, 2},  {2, 3, 60, 5}, {2, 160, 60, 0},
                        {1, 3, 3, 1}, {1, 60, 3, 3},  {1, 3, 60, 2}, {1, 160, 60, 0},
                        {2, 0, 0, 0}, {2, 199, 99, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.arrangement << " " << c.x << "," << c.y);
    grid.SetProperty(6, VT_I4, c.arrangement);
    LONG number = -1;
    grid.InvokeHelper(10, DISPATCH_METHOD, VT_I4, &number, PTS_I4 PTS_I4 PTS_I4, c.x, c.y, 0L);
    EXPECT_EQ(number, c.number);
  }
  // Screen coordinates: the control sits at (10, 10) of a dialog at (0, 0).
  grid.SetProperty(6, VT_I4, 2);
  LONG number = -1;
  grid.InvokeHelper(10, DISPATCH_METHOD, VT_I4, &number, PTS_I4 PTS_I4 PTS_I4, 70L, 13L, 1L);
  EXPECT_EQ(number, 2);
}

// ---- the hatching-pattern grid ----

TEST_F(ControlNumbersTest, HatchingPatternSelectNumbersUserPatternsFrom91InKind1) {
  CBxAliasWnd& grid = Make(u"BWHatchingPatternSelect10");
  EXPECT_EQ(grid.GetProperty(6, VT_I4), 90);
  core::HatchPatternStore store;
  store.NewEntry();
  store.NewEntry();
  SetObject(grid, 4, &store);
  EXPECT_EQ(GetObject<core::HatchPatternStore>(grid, 4)->Count(), 2u);
  struct Case {
    LONG kind, count, firstValue;
  };
  for (const Case& c : {Case{1, 2, 91}, Case{2, 92, 1}, Case{0, 90, 1}}) {
    SCOPED_TRACE(c.kind);
    grid.SetProperty(5, VT_I4, c.kind);
    EXPECT_EQ(grid.GetProperty(5, VT_I4), c.kind);
    EXPECT_EQ(grid.GetProperty(6, VT_I4), c.count);
    LONG under = 0;
    grid.InvokeHelper(10, DISPATCH_METHOD, VT_I4, &under, PTS_I4 PTS_I4 PTS_I4, 3L, 3L, 0L);
    EXPECT_EQ(under, c.firstValue);
  }
  grid.SetProperty(5, VT_I4, 1);
  grid.SetProperty(7, VT_I4, 91);
  EXPECT_EQ(grid.GetProperty(7, VT_I4), 91);
  for (LONG refused : {1, 89, 93}) {
    grid.SetProperty(7, VT_I4, refused);
    EXPECT_EQ(grid.GetProperty(7, VT_I4), 91);
  }
  grid.SetProperty(7, VT_I4, 92);
  EXPECT_EQ(grid.GetProperty(7, VT_I4), 92);
  // The id before the first cell (90 in View 1) clears the current cell.
  grid.SetProperty(7, VT_I4, 90);
  EXPECT_EQ(grid.GetProperty(7, VT_I4), 0);
  // A kind out of 0..2 is refused.
  grid.SetProperty(5, VT_I4, 3);
  EXPECT_EQ(grid.GetProperty(5, VT_I4), 1);
}

TEST_F(ControlNumbersTest, HatchingPatternSelectResetsASelectionBeyondNewPatterns) {
  CBxAliasWnd& grid = Make(u"BWHatchingPatternSelect10");
  grid.SetProperty(5, VT_I4, 1);
  core::HatchPatternStore three;
  for (int i = 0; i < 3; ++i) three.NewEntry();
  SetObject(grid, 4, &three);
  grid.SetProperty(7, VT_I4, 93);
  BwClearWinEventLog();
  core::HatchPatternStore one;
  one.NewEntry();
  SetObject(grid, 4, &one);
  EXPECT_EQ(grid.GetProperty(7, VT_I4), 91);
  EXPECT_EQ(CountWinEvents(grid.GetSafeHwnd(), EVENT_OBJECT_REORDER), 1u);
  core::HatchPatternStore none;
  SetObject(grid, 4, &none);
  EXPECT_EQ(grid.GetProperty(7, VT_I4), 0);
  EXPECT_EQ(grid.GetProperty(6, VT_I4), 0);
}

// ---- the hatching-pattern editor ----

TEST_F(ControlNumbersTest, HatchingPatternEditTakesOnlyMultiplesOfEightUpTo32) {
  CBxAliasWnd& edit = Make(u"BWHatchingPatternEdit10");
  EXPECT_EQ(edit.GetProperty(1, VT_I4), 8);
  for (LONG size : {12, 0, 40, -8, 7}) {
    SCOPED_TRACE(size);
    edit.SetProperty(1, VT_I4, size);
    EXPECT_EQ(edit.GetProperty(1, VT_I4), 8);
  }
  EXPECT_TRUE(dialog_.events.empty());
  edit.SetProperty(1, VT_I4, 16);
  EXPECT_EQ(edit.GetProperty(1, VT_I4), 16);
  // A new size changes no cell by the user's hand: no event 1.
  EXPECT_TRUE(dialog_.events.empty());
}

TEST_F(ControlNumbersTest, HatchingPatternEditRotatesStretchesAndInverts) {
  CBxAliasWnd& edit = Make(u"BWHatchingPatternEdit10");
  const auto& control = Control<BWHatchingPatternEdit10>(edit);
  // One bit set at (1, 0) of an 8 x 8 pattern.
  BxBitPattern pattern;
  pattern.size = 8;
  pattern.bits.assign(64, 0);
  pattern.bits[1] = 1;
  VARIANT given;
  VariantInit(&given);
  given.vt = VT_BYREF;
  given.byref = &pattern;
  edit.InvokeHelper(6, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_VARIANT, &given);
  EXPECT_TRUE(control.Pattern().Bit(1, 0));
  // New bit (x, y) = old bit (y, 7 - x): old (1, 0) lands on (7, 1).
  edit.InvokeHelper(5, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE);
  EXPECT_TRUE(control.Pattern().Bit(7, 1));
  EXPECT_FALSE(control.Pattern().Bit(1, 0));
  // Stretched to 16, the bit covers 2 x 2.
  edit.SetProperty(1, VT_I4, 16);
  for (auto [x, y] : {std::pair{14, 2}, {15, 2}, {14, 3}, {15, 3}}) {
    EXPECT_TRUE(control.Pattern().Bit(x, y)) << x << "," << y;
  }
  EXPECT_FALSE(control.Pattern().Bit(13, 2));
  edit.InvokeHelper(4, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE);
  EXPECT_FALSE(control.Pattern().Bit(14, 2));
  EXPECT_TRUE(control.Pattern().Bit(0, 0));
  edit.InvokeHelper(3, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE);
  EXPECT_FALSE(control.Pattern().Bit(0, 0));
  // An all-clear pattern does not turn: no change is reported.
  dialog_.events.clear();
  edit.InvokeHelper(5, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE);
  EXPECT_TRUE(dialog_.events.empty());
}

// ---- the gradation editor ----

TEST_F(ControlNumbersTest, GradationEditKindKeepsToOneToFiveAndTellsEachChangeOnce) {
  CBxAliasWnd& edit = Make(u"BWGradationEdit10");
  HWND hwnd = edit.GetSafeHwnd();
  EXPECT_EQ(edit.GetProperty(5, VT_I2), 1);
  for (int refused : {0, 6}) {
    edit.SetProperty(5, VT_I2, refused);
    EXPECT_EQ(edit.GetProperty(5, VT_I2), 1);
  }
  EXPECT_EQ(CountWinEvents(hwnd, EVENT_OBJECT_VALUECHANGE), 0u);
  BwClearWinEventLog();
  edit.SetProperty(5, VT_I2, 3);
  EXPECT_EQ(edit.GetProperty(5, VT_I2), 3);
  ASSERT_EQ(WinEvents(hwnd).size(), 1u);
  const BwWinEvent event = WinEvents(hwnd)[0];
  EXPECT_EQ(event.event, EVENT_OBJECT_VALUECHANGE);
  EXPECT_EQ(event.idObject, OBJID_CLIENT);
  EXPECT_EQ(event.idChild, 2);
  edit.SetProperty(5, VT_I2, 3);  // unchanged
  EXPECT_EQ(WinEvents(hwnd).size(), 1u);
}

TEST_F(ControlNumbersTest, GradationEditShapeSettersKeepTheirRangesAndRefuseWhileDragging) {
  CBxAliasWnd& edit = Make(u"BWGradationEdit10");
  struct Case {
    DISPID id;
    int initial, taken, below, above;
  };
  const Case cases[] = {{3, 50, 0, -1, 101}, {4, 50, 100, -1, 101}, {6, 0, 359, -1, 360}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(edit.GetProperty(c.id, VT_I2), c.initial);
    edit.SetProperty(c.id, VT_I2, c.below);
    edit.SetProperty(c.id, VT_I2, c.above);
    EXPECT_EQ(edit.GetProperty(c.id, VT_I2), c.initial);
    edit.SetProperty(c.id, VT_I2, c.taken);
    EXPECT_EQ(edit.GetProperty(c.id, VT_I2), c.taken);
  }
  // A press in the preview starts a drag, which the shape setters wait for.
  auto& control = Control<BWGradationEdit10>(edit);
  SendMessageW(edit.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 50));
  ASSERT_NE(control.Drag(), BWGradationEdit10::kNoDrag);
  edit.SetProperty(3, VT_I2, 20);
  edit.SetProperty(5, VT_I2, 4);
  EXPECT_EQ(edit.GetProperty(3, VT_I2), 0);
  EXPECT_EQ(edit.GetProperty(5, VT_I2), 1);
  // The colours are no shape: they change while dragging.
  edit.SetProperty(1, VT_I4, 0x123456);
  EXPECT_EQ(edit.GetProperty(1, VT_I4), 0x123456);
  SendMessageW(edit.GetSafeHwnd(), WM_CANCELMODE, 0, 0);
  EXPECT_EQ(control.Drag(), BWGradationEdit10::kNoDrag);
  EXPECT_EQ(control.Shape().FirstPercentage(), 0);
  EXPECT_EQ(control.Shape().Angle(), 359);
  // Property 7 is the control's own colour table.
  EXPECT_EQ(GetObject<CBxTransitionColorTable>(edit, 7), &control.Table());
}

TEST_F(ControlNumbersTest, GradationEditRepaintsOnEachTableMessage) {
  CBxAliasWnd& edit = Make(u"BWGradationEdit10");
  HWND hwnd = edit.GetSafeHwnd();
  const BxTransitionMessages& m = TransitionMessages();
  for (UINT message : {m.colorInfoChanged, m.addColor, m.removeColor, m.copy, m.removeAll}) {
    controltest::Pump();
    Painted(hwnd);
    SendMessageW(hwnd, message, 0, 0);
    EXPECT_FALSE(NothingPending(hwnd)) << message;
  }
}

// ---- the line-style editor ----

TEST_F(ControlNumbersTest, LineStyleEditLengthClearAndInvert) {
  CBxAliasWnd& edit = Make(u"BWLineStyleEdit10");
  auto& control = Control<BWLineStyleEdit10>(edit);
  ASSERT_TRUE(control.SetPattern({32, 0x0000F0F0}));
  edit.SetProperty(1, VT_I4, 16);
  EXPECT_EQ(edit.GetProperty(1, VT_I4), 16);
  EXPECT_EQ(dialog_.Ids(), std::vector<DISPID>{2});
  for (LONG refused : {0, 33, 16}) {
    edit.SetProperty(1, VT_I4, refused);
    EXPECT_EQ(edit.GetProperty(1, VT_I4), 16);
  }
  EXPECT_EQ(dialog_.Ids(), std::vector<DISPID>{2});
  // Inverting turns the whole word over, the cells past the count too.
  LONG answer = 0;
  edit.InvokeHelper(4, DISPATCH_METHOD, VT_I4, &answer, PTS_NONE);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(control.Pattern().word, 0xFFFF0F0Fu);
  edit.InvokeHelper(3, DISPATCH_METHOD, VT_I4, &answer, PTS_NONE);
  EXPECT_EQ(answer, 1);
  EXPECT_EQ(control.Pattern().word, 0u);
  EXPECT_EQ(dialog_.Ids(), (std::vector<DISPID>{2, 2, 2}));
}

}  // namespace

namespace {

using controltest::ControlRoadTest;

class ColourNumbersTest : public ControlRoadTest {};

// ---- the colour edit and bar ----

TEST_F(ColourNumbersTest, ComponentsMakeTheColourInEachControlsModel) {
  struct Case {
    LPCWSTR cls;
    LONG first, second, third;
    COLORREF rgb;
  };
  // Both controls: hue, saturation, value.
  const Case cases[] = {
      {u"BWColorEdit10", 0, 255, 255, RGB(255, 0, 0)},
      {u"BWColorEdit10", 120, 255, 128, RGB(0, 128, 0)},
      {u"BWColorEdit10", 240, 0, 200, RGB(200, 200, 200)},
      {u"BWColorBar10", 0, 255, 128, RGB(128, 0, 0)},
      {u"BWColorBar10", 240, 64, 255, RGB(191, 191, 255)},
      {u"BWColorBar10", 60, 255, 0, RGB(0, 0, 0)},
  };
  UINT id = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " " << c.second << " " << c.third);
    CBxAliasWnd& control = Make(c.cls, id++);
    dialog_.events.clear();
    control.SetProperty(1, VT_I2, c.first);
    control.SetProperty(2, VT_I2, c.second);
    control.SetProperty(3, VT_I2, c.third);
    EXPECT_EQ(control.GetProperty(1, VT_I2), c.first);
    EXPECT_EQ(control.GetProperty(2, VT_I2), c.second);
    EXPECT_EQ(control.GetProperty(3, VT_I2), c.third);
    ASSERT_FALSE(dialog_.events.empty());
    const controltest::SeenEvent& last = dialog_.events.back();
    EXPECT_EQ(last.dispid, 1);
    EXPECT_EQ(last.args, (std::vector<LONG>{c.first, c.second, c.third, static_cast<LONG>(c.rgb)}));
  }
}

TEST_F(ColourNumbersTest, ComponentsOutOfRangeOrUnchangedTellNothing) {
  CBxAliasWnd& edit = Make(u"BWColorEdit10");
  edit.SetProperty(1, VT_I2, 200);
  dialog_.events.clear();
  for (auto [id, value] : {std::pair{1, 360}, {1, -1}, {2, 256}, {3, -5}, {1, 200}}) {
    edit.SetProperty(id, VT_I2, value);
  }
  EXPECT_TRUE(dialog_.events.empty());
  EXPECT_EQ(edit.GetProperty(1, VT_I2), 200);
  // Enabled is the stock property.
  edit.SetProperty(-514, VT_BOOL, FALSE);
  EXPECT_EQ(edit.GetProperty(-514, VT_BOOL), 0);
}

TEST_F(ColourNumbersTest, ColourEditConvertsForTheWrapper) {
  EXPECT_EQ(BWColorEdit10::RgbToHsv(0, 0, 255), (240 * 256 + 255) * 256 + 255);
  EXPECT_EQ(BWColorEdit10::RgbToHsv(255, 255, 255), 255);
  EXPECT_EQ(BWColorEdit10::HsvToRgb(60, 255, 255), RGB(255, 255, 0));
  CBxAliasWnd& edit = Make(u"BWColorEdit10");
  auto& control = Control<BWColorEdit10>(edit);
  EXPECT_FALSE(control.SetColorValue(0x1000000));
  EXPECT_TRUE(dialog_.events.empty());
  EXPECT_TRUE(control.SetColorValue(RGB(0, 255, 0)));
  EXPECT_EQ(edit.GetProperty(1, VT_I2), 120);
  EXPECT_EQ(edit.GetProperty(2, VT_I2), 255);
  EXPECT_EQ(edit.GetProperty(3, VT_I2), 255);
  ASSERT_EQ(dialog_.events.size(), 1u);
  EXPECT_TRUE(control.SetColorValue(RGB(0, 255, 0)));  // same colour: nobody is told
  EXPECT_EQ(dialog_.events.size(), 1u);
}

}  // namespace

namespace {

using controltest::ControlRoadTest;

class DropDownNumbersTest : public ControlRoadTest {};

TEST_F(DropDownNumbersTest, DropDownColourKeepsAColourNoItemHoldsAsItsOwn) {
  CBxAliasWnd& select = Make(u"BWDropDownColorSelect10", 81);
  core::CBxColorPalette palette;
  palette.SetColors({0x0000FF, 0x00FF00});
  SetObject(select, 1, &palette);
  EXPECT_EQ(GetObject<core::CBxColorPalette>(select, 1)->Colors(), palette.Colors());
  EXPECT_EQ(select.GetProperty(6, VT_I4), 1);
  LONG colour = 0;
  select.InvokeHelper(11, DISPATCH_METHOD, VT_I4, &colour, PTS_NONE);
  EXPECT_EQ(colour, 0x0000FF);
  select.InvokeHelper(10, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, 0x00FF00L);
  EXPECT_EQ(select.GetProperty(6, VT_I4), 2);
  select.InvokeHelper(10, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, 0x123456L);
  EXPECT_EQ(select.GetProperty(6, VT_I4), 0);
  select.InvokeHelper(11, DISPATCH_METHOD, VT_I4, &colour, PTS_NONE);
  EXPECT_EQ(colour, 0x123456);
  // The extra first item: the same colour stays selected.
  select.InvokeHelper(10, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, 0x00FF00L);
  select.SetProperty(7, VT_BOOL, TRUE);
  EXPECT_EQ(select.GetProperty(6, VT_I4), 3);
  select.InvokeHelper(11, DISPATCH_METHOD, VT_I4, &colour, PTS_NONE);
  EXPECT_EQ(colour, 0x00FF00);
  select.SetProperty(8, VT_BSTR, u"自動");
  CString text;
  select.GetProperty(8, VT_BSTR, &text);
  EXPECT_EQ(text.str(), u"自動");
  // Grid settings (visible lines, columns) take values above 0 only.
  select.SetProperty(2, VT_I4, 6);
  select.SetProperty(3, VT_I4, 0);
  EXPECT_EQ(select.GetProperty(2, VT_I4), 6);
  EXPECT_EQ(select.GetProperty(3, VT_I4), 8);
}

TEST_F(DropDownNumbersTest, DropDownGradationCopiesItsListAndGradation) {
  CBxAliasWnd& select = Make(u"BWDropDownGradationSelect10", 82);
  core::CxbwGradationTable list;
  list.Add(1, 50, 50, 0);
  list.Add(3, 20, 80, 45);
  SetObject(select, 8, &list);
  EXPECT_EQ(select.GetProperty(5, VT_I4), 1);
  select.SetProperty(5, VT_I4, 2);
  EXPECT_EQ(select.GetProperty(5, VT_I4), 2);
  select.SetProperty(5, VT_I4, 3);
  EXPECT_EQ(select.GetProperty(5, VT_I4), 2);
  CBxTransitionColorTable table;
  table.SetFirstColor(0xAA);
  table.SetSecondColor(0xBB);
  table.AddColor(0xCC, 50);
  SetObject(select, 9, &table);
  EXPECT_EQ(select.GetProperty(7, VT_I4), 0xAA);
  EXPECT_EQ(select.GetProperty(6, VT_I4), 0xBB);
  const auto* copied = GetObject<CBxTransitionColorTable>(select, 9);
  ASSERT_EQ(copied->Count(), 1);
  EXPECT_EQ(copied->GetAt(1)->Color(), 0xCCu);
  EXPECT_EQ(copied->GetAt(1)->Position(), 50);
  core::CxbwGradationTable empty;
  SetObject(select, 8, &empty);
  EXPECT_EQ(select.GetProperty(5, VT_I4), 0);
}

TEST_F(DropDownNumbersTest, DropDownHatchingRefreshBringsTheCurrentItemBackAndRepaintsTheField) {
  CBxAliasWnd& select = Make(u"BWDropDownHatchingPatternSelect10", 83);
  auto& control = Control<BWDropDownHatchingPatternSelect10>(select);
  HWND hwnd = select.GetSafeHwnd();
  core::HatchPatternStore store;
  for (int i = 0; i < 3; ++i) store.NewEntry();
  SetObject(select, 1, &store);
  ASSERT_TRUE(control.SetPatternKind(2));
  select.SetProperty(9, VT_I4, 93);
  EXPECT_EQ(select.GetProperty(9, VT_I4), 93);
  EXPECT_EQ(select.GetProperty(8, VT_I4), 93);
  select.SetProperty(9, VT_I4, 90);
  // Only the three user patterns: item 89 lies past them and the refresh
  // that follows the view's change takes the last.
  ASSERT_TRUE(control.SetPatternKind(1));
  EXPECT_EQ(control.Current(), 2);
  EXPECT_EQ(select.GetProperty(9, VT_I4), 93);
  EXPECT_EQ(select.GetProperty(8, VT_I4), 3);
  EXPECT_EQ(select.GetProperty(7, VT_I4), 1);
  controltest::Pump();
  Painted(hwnd);
  select.InvokeHelper(DISPID_REFRESH, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE);
  EXPECT_EQ(control.Current(), 2);
  RECT client{};
  GetClientRect(hwnd, &client);
  const RECT pending = Pending(hwnd);
  EXPECT_EQ(pending.left, 0);
  EXPECT_EQ(pending.right, client.right - GetSystemMetrics(SM_CXVSCROLL));
  // A view other than 0 to 2 is ignored.
  select.SetProperty(7, VT_I4, 5);
  EXPECT_EQ(select.GetProperty(7, VT_I4), 1);
}

// A click on a drop-down select drops its grid down below it; while it is
// open the grid's settings stay as they are. A click on a cell takes that
// item; a click beside the cells, Escape or a refresh goes back to the
// item current when the grid opened.
TEST_F(DropDownNumbersTest, TheGridDropsDownOnAClickAndClosesOnACellOrGoesBack) {
  CBxAliasWnd& select = Make(u"BWDropDownGradationSelect10", 85, RECT{10, 10, 150, 34});
  auto& control = Control<BWDropDownGradationSelect10>(select);
  HWND hwnd = select.GetSafeHwnd();
  core::CxbwGradationTable shapes;
  for (int kind = 1; kind <= 5; ++kind) shapes.Add(kind, 50, 50, 0);
  SetObject(select, 8, &shapes);
  select.SetProperty(2, VT_I4, 3);  // three columns
  select.SetProperty(1, VT_I4, 2);  // two lines shown
  ASSERT_EQ(select.GetProperty(5, VT_I4), 1);
  EXPECT_FALSE(control.DroppedDown());
  EXPECT_EQ(control.DropDownWindow(), nullptr);

  const auto open = [&] {
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  };
  open();
  ASSERT_TRUE(control.DroppedDown());
  HWND grid = control.DropDownWindow();
  EXPECT_EQ(GetCapture(), grid);
  RECT below{}, dropped{};
  GetWindowRect(hwnd, &below);
  GetWindowRect(grid, &dropped);
  EXPECT_EQ(dropped.left, below.left);
  EXPECT_EQ(dropped.top, below.bottom);
  select.SetProperty(2, VT_I4, 4);  // refused while open
  EXPECT_EQ(select.GetProperty(2, VT_I4), 3);

  // The second cell of the second row: item 5, told as the selection.
  dialog_.events.clear();
  const LONG x = 1 + 48 + 10;
  const LONG y = 1 + 36 + 10;
  SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  EXPECT_TRUE(control.DroppedDown());  // the press makes it hot, the release chooses
  SendMessageW(grid, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  EXPECT_FALSE(control.DroppedDown());
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(select.GetProperty(5, VT_I4), 5);
  // Event 3: the old and the new item; event 2: the closing on item 5,
  // chosen by the user.
  ASSERT_EQ(dialog_.events.size(), 2u);
  EXPECT_EQ(dialog_.events[0].dispid, 3);
  EXPECT_EQ(dialog_.events[0].args, (std::vector<LONG>{1, 5}));
  EXPECT_EQ(dialog_.events[1].dispid, 2);
  EXPECT_EQ(dialog_.events[1].args, (std::vector<LONG>{5, TRUE}));
  select.SetProperty(2, VT_I4, 4);  // closed: taken
  EXPECT_EQ(select.GetProperty(2, VT_I4), 4);

  // With four columns the third cell of the second row (the seventh) holds
  // no item of the five; a click there, or Escape, keeps the item current
  // at opening: the container hears only of the opening (event 1) and of a
  // closing without a choice (event 2 with the item and FALSE).
  dialog_.events.clear();
  for (int way = 0; way < 2; ++way) {
    open();
    ASSERT_TRUE(control.DroppedDown());
    if (way == 0) {
      SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1 + 2 * 48 + 5, 1 + 36 + 5));
      SendMessageW(grid, WM_LBUTTONUP, 0, MAKELPARAM(1 + 2 * 48 + 5, 1 + 36 + 5));
    } else {
      SendMessageW(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
    }
    EXPECT_FALSE(control.DroppedDown());
    EXPECT_EQ(select.GetProperty(5, VT_I4), 5);
  }
  const std::vector<DISPID> openedAndClosed = {1, 2, 1, 2};
  EXPECT_EQ(dialog_.Ids(), openedAndClosed);
  EXPECT_EQ(dialog_.events[1].args, (std::vector<LONG>{5, FALSE}));
  EXPECT_EQ(dialog_.events[3].args, (std::vector<LONG>{5, FALSE}));

  // The hatching select's refresh closes an open grid with the item of its
  // opening and tells accessibility clients of the grid's new order.
  CBxAliasWnd& hatching = Make(u"BWDropDownHatchingPatternSelect10", 86, RECT{10, 40, 150, 64});
  auto& patterns = Control<BWDropDownHatchingPatternSelect10>(hatching);
  hatching.SetProperty(9, VT_I4, 5);
  SendMessageW(hatching.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  ASSERT_TRUE(patterns.DroppedDown());
  for (int i = 0; i < 3; ++i) SendMessageW(hatching.GetSafeHwnd(), WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(patterns.Current(), 7);
  BwClearWinEventLog();
  hatching.InvokeHelper(DISPID_REFRESH, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE);
  EXPECT_FALSE(patterns.DroppedDown());
  EXPECT_EQ(patterns.Current(), 4);
  EXPECT_EQ(CountWinEvents(patterns.DropDownWindow(), EVENT_OBJECT_REORDER), 1u);
}

TEST_F(DropDownNumbersTest, ListBoxEmptyTextRepaintsOnlyWhenItChanges) {
  CBxAliasWnd& list = Make(u"BWListBox10", 84);
  HWND hwnd = list.GetSafeHwnd();
  controltest::Pump();
  Painted(hwnd);
  list.SetProperty(6, VT_BSTR, u"");  // no text on both sides
  EXPECT_TRUE(NothingPending(hwnd));
  list.SetProperty(6, VT_BSTR, u"項目なし");
  EXPECT_FALSE(NothingPending(hwnd));
  Painted(hwnd);
  list.SetProperty(6, VT_BSTR, u"項目なし");
  EXPECT_TRUE(NothingPending(hwnd));
  CString text;
  list.GetProperty(6, VT_BSTR, &text);
  EXPECT_EQ(text.str(), u"項目なし");
}

}  // namespace

namespace {

using controltest::ControlRoadTest;

class PickerNumbersTest : public ControlRoadTest {};

// ---- the line-style pickers ----

struct LineStylePickerCase {
  LPCWSTR cls;
  UINT countMessage, textMessage;
  bool newStyleItem;     // the list has it, the select does not
  DISPID changed, none;  // the events of another style and of the none item
};
const LineStylePickerCase kLineStylePickers[] = {
    {u"BWLineStyleList10", LB_GETCOUNT, LB_GETTEXT, true, 2, 3},
    {u"BWLineStyleSelect10", CB_GETCOUNT, CB_GETLBTEXT, false, 4, 6}};

// The items' names, top to bottom.
std::vector<std::u16string> ItemNames(HWND hwnd, const LineStylePickerCase& c) {
  std::vector<std::u16string> names;
  const auto count = SendMessageW(hwnd, c.countMessage, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    char16_t text[32] = {};
    SendMessageW(hwnd, c.textMessage, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    names.emplace_back(text);
  }
  return names;
}

template <typename Picker>
Picker& LineStylePicker(CBxAliasWnd& wrapper) {
  IBxCtrl* part = FindNativeControl(wrapper.GetSafeHwnd());
  EXPECT_TRUE(part);
  auto* picker = dynamic_cast<Picker*>(part->Control());
  EXPECT_TRUE(picker);
  return *picker;
}

TEST_F(PickerNumbersTest, LineStylePickersShowTheStockStylesAndReportTheCurrentItem) {
  UINT id = 60;
  for (const LineStylePickerCase& c : kLineStylePickers) {
    SCOPED_TRACE(id);
    CBxAliasWnd& picker = Make(c.cls, id++);
    HWND hwnd = picker.GetSafeHwnd();
    // View 0 with the caption: the none item and the five stock styles,
    // the first item current.
    EXPECT_EQ(picker.GetProperty(3, VT_I4), 0);
    EXPECT_EQ(picker.GetProperty(4, VT_I4), 6);
    EXPECT_EQ(picker.GetProperty(2, VT_I4), 1);
    EXPECT_NE(picker.GetProperty(6, VT_BOOL), 0);
    EXPECT_EQ(ItemNames(hwnd, c),
              (std::vector<std::u16string>{u"なし", u"ストック線種1", u"ストック線種2",
                                           u"ストック線種3", u"ストック線種4", u"ストック線種5"}));
    dialog_.events.clear();
    picker.SetProperty(2, VT_I4, 4);
    EXPECT_EQ(picker.GetProperty(2, VT_I4), 4);
    ASSERT_EQ(dialog_.events.size(), 1u);
    EXPECT_EQ(dialog_.events[0].dispid, c.changed);
    EXPECT_EQ(dialog_.events[0].args, (std::vector<LONG>{1, 4}));
    picker.SetProperty(2, VT_I4, 4);  // its current item
    picker.SetProperty(2, VT_I4, 7);  // beyond the items
    EXPECT_EQ(picker.GetProperty(2, VT_I4), 4);
    EXPECT_EQ(dialog_.events.size(), 1u);
    // The none item is told apart.
    picker.SetProperty(2, VT_I4, 1);
    ASSERT_EQ(dialog_.events.size(), 2u);
    EXPECT_EQ(dialog_.events[1].dispid, c.none);
    EXPECT_TRUE(dialog_.events[1].args.empty());
    picker.SetProperty(4, VT_I4, 9);  // the count is read only
    EXPECT_EQ(picker.GetProperty(4, VT_I4), 6);
  }
}

TEST_F(PickerNumbersTest, LineStyleViewsShowTheUsersStylesAndTheNewStyleItemOnlyInTheList) {
  core::LinePatternList user;
  ASSERT_TRUE(user.Add({8, 0xF0}));
  ASSERT_TRUE(user.Add({4, 0xA0}));
  UINT id = 65;
  for (const LineStylePickerCase& c : kLineStylePickers) {
    SCOPED_TRACE(id);
    CBxAliasWnd& picker = Make(c.cls, id++);
    HWND hwnd = picker.GetSafeHwnd();
    const auto withNew = [&c](std::vector<std::u16string> names) {
      if (c.newStyleItem) names.push_back(u"新規作成");
      return names;
    };
    // View 1 without the user's styles: the none and the new-style item.
    picker.SetProperty(3, VT_I4, 1);
    EXPECT_EQ(ItemNames(hwnd, c), withNew({u"なし"}));
    picker.SetProperty(3, VT_I4, 3);  // no such View
    EXPECT_EQ(picker.GetProperty(3, VT_I4), 1);
    // The user's styles make the list again, its first item current.
    auto* list = dynamic_cast<BWLineStyleList10*>(FindNativeControl(hwnd)->Control());
    auto* select = dynamic_cast<BWLineStyleSelect10*>(FindNativeControl(hwnd)->Control());
    const auto setUser = [&](const core::LinePatternList* styles) {
      if (list) list->SetUserLineStyles(styles);
      if (select) select->SetUserLineStyles(styles);
    };
    const auto item = [&](int index) { return list ? list->Item(index) : select->Item(index); };
    picker.SetProperty(2, VT_I4, 2);
    setUser(&user);
    EXPECT_EQ(picker.GetProperty(2, VT_I4), 1);
    EXPECT_EQ(ItemNames(hwnd, c), withNew({u"なし", u"ユーザ線種1", u"ユーザ線種2"}));
    const BxLineStyleItem* second = item(2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->kind, kLineStyleUser);
    EXPECT_EQ(second->number, 1);
    EXPECT_EQ(second->style, 4);
    EXPECT_EQ(second->second, 0xA0);
    if (c.newStyleItem) {
      ASSERT_TRUE(item(3));
      EXPECT_EQ(item(3)->style, 16);
      EXPECT_EQ(item(3)->second, 0xFFFF);
    }
    // From View 1 to 2 the list is made in full.
    picker.SetProperty(3, VT_I4, 2);
    EXPECT_EQ(picker.GetProperty(4, VT_I4), 8);
    // From View 0 to 2 the stock items stay and the user's follow them.
    picker.SetProperty(3, VT_I4, 0);
    const BxLineStyleItem* fourthStock = item(4);
    ASSERT_TRUE(fourthStock);
    EXPECT_EQ(fourthStock->style, 20);
    EXPECT_EQ(fourthStock->second, 0xA0FFFF);
    picker.SetProperty(3, VT_I4, 2);
    EXPECT_EQ(item(4), fourthStock);
    EXPECT_EQ(ItemNames(hwnd, c),
              (std::vector<std::u16string>{u"なし", u"ストック線種1", u"ストック線種2",
                                           u"ストック線種3", u"ストック線種4", u"ストック線種5",
                                           u"ユーザ線種1", u"ユーザ線種2"}));
    // Method 7 takes a new user style in and keeps the current item.
    picker.SetProperty(2, VT_I4, 3);
    ASSERT_TRUE(user.Add({2, 0x80}));
    picker.InvokeHelper(7, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE);
    EXPECT_EQ(picker.GetProperty(4, VT_I4), 9);
    EXPECT_EQ(picker.GetProperty(2, VT_I4), 3);
    user = core::LinePatternList();
    ASSERT_TRUE(user.Add({8, 0xF0}));
    ASSERT_TRUE(user.Add({4, 0xA0}));
  }
}

TEST_F(PickerNumbersTest, LineStyleCaptionGoesAndComesBackKeepingTheSameStyle) {
  UINT id = 70;
  for (const LineStylePickerCase& c : kLineStylePickers) {
    SCOPED_TRACE(id);
    CBxAliasWnd& picker = Make(c.cls, id++);
    HWND hwnd = picker.GetSafeHwnd();
    picker.SetProperty(2, VT_I4, 3);  // the second stock style
    dialog_.events.clear();
    picker.SetProperty(6, VT_BOOL, FALSE);
    EXPECT_EQ(picker.GetProperty(6, VT_BOOL), 0);
    EXPECT_EQ(picker.GetProperty(4, VT_I4), 5);
    EXPECT_EQ(picker.GetProperty(2, VT_I4), 2);
    EXPECT_EQ(ItemNames(hwnd, c).front(), u"ストック線種1");
    picker.SetProperty(6, VT_BOOL, FALSE);  // unchanged
    EXPECT_EQ(picker.GetProperty(2, VT_I4), 2);
    picker.SetProperty(6, VT_BOOL, TRUE);
    EXPECT_EQ(picker.GetProperty(4, VT_I4), 6);
    EXPECT_EQ(picker.GetProperty(2, VT_I4), 3);
    // The same style throughout: the dialog hears nothing.
    EXPECT_TRUE(dialog_.events.empty());
    // Without the caption the first item is a style like any other.
    picker.SetProperty(6, VT_BOOL, FALSE);
    picker.SetProperty(2, VT_I4, 1);
    ASSERT_EQ(dialog_.events.size(), 1u);
    EXPECT_EQ(dialog_.events[0].dispid, c.changed);
    EXPECT_EQ(dialog_.events[0].args, (std::vector<LONG>{2, 1}));
  }
}

}  // namespace

namespace {

using controltest::ControlRoadTest;

class IconListNumbersTest : public ControlRoadTest {};

// The icons stand side by side in cells as high as the list and a fifth
// of its width; a click on a cell makes its icon current and tells the
// dialog, a click on the current one or beside the icons nothing.
TEST_F(IconListNumbersTest, IconsStandInCellsAFifthOfTheListWideAndAClickTakesOne) {
  const std::string path = ::testing::TempDir() + "icon_list_columns.ico";
  test_support::WriteIconFile(path, 3);
  const std::u16string name(path.begin(), path.end());
  CBxAliasWnd& list = Make(u"BWIconDisplay10", 98, {10, 10, 260, 70});
  HWND hwnd = list.GetSafeHwnd();
  list.SetProperty(3, VT_BSTR, name.c_str());
  ASSERT_EQ(SendMessageW(hwnd, LB_GETCOUNT, 0, 0), 3);
  RECT client{};
  GetClientRect(hwnd, &client);
  const LONG cell = client.right / 5;
  ASSERT_GT(cell, 0);
  RECT third{};
  ASSERT_EQ(SendMessageW(hwnd, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&third)), LB_OKAY);
  EXPECT_EQ(third.left, 2 * cell);
  EXPECT_EQ(third.right, 3 * cell);
  EXPECT_EQ(third.top, 0);
  EXPECT_EQ(third.bottom, client.bottom);
  dialog_.events.clear();
  const auto click = [hwnd](LONG x) {
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 3));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, 3));
  };
  click(2 * cell + 2);
  EXPECT_EQ(list.GetProperty(4, VT_I4), 3);
  click(3 * cell - 1);  // the same cell
  click(3 * cell + 1);  // beside the icons
  click(1);
  EXPECT_EQ(list.GetProperty(4, VT_I4), 1);
  std::vector<std::vector<LONG>> numbers;
  for (const controltest::SeenEvent& e : dialog_.events) {
    if (e.dispid == 1) numbers.push_back(e.args);
  }
  EXPECT_EQ(numbers, (std::vector<std::vector<LONG>>{{3}, {1}}));
}

TEST_F(IconListNumbersTest, AnIconFileFillsTheListWithOneItemPerIcon) {
  const std::string path = ::testing::TempDir() + "icon_list_three.ico";
  test_support::WriteIconFile(path, 3);
  const std::u16string name(path.begin(), path.end());
  CBxAliasWnd& list = Make(u"BWIconDisplay10", 99);
  HWND hwnd = list.GetSafeHwnd();
  list.SetProperty(3, VT_BSTR, name.c_str());
  EXPECT_EQ(SendMessageW(hwnd, LB_GETCOUNT, 0, 0), 3);
  RECT client{};
  GetClientRect(hwnd, &client);
  EXPECT_EQ(SendMessageW(hwnd, LB_GETITEMHEIGHT, 0, 0), client.bottom);
  EXPECT_EQ(list.GetProperty(4, VT_I4), 0);
  ASSERT_EQ(dialog_.events.size(), 1u);
  EXPECT_EQ(dialog_.events[0].args, std::vector<LONG>{0});
  // The same name in other letter case is the same file.
  std::u16string upper = name;
  for (char16_t& c : upper) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  list.SetProperty(3, VT_BSTR, upper.c_str());
  EXPECT_EQ(dialog_.events.size(), 1u);
  list.SetProperty(4, VT_I4, 2);
  EXPECT_EQ(list.GetProperty(4, VT_I4), 2);
  EXPECT_EQ(dialog_.events.back().args, std::vector<LONG>{2});
  list.SetProperty(4, VT_I4, 4);
  EXPECT_EQ(list.GetProperty(4, VT_I4), 2);
  // A file without icons leaves the list empty.
  list.SetProperty(3, VT_BSTR, u"/nonexistent/none.ico");
  EXPECT_EQ(SendMessageW(hwnd, LB_GETCOUNT, 0, 0), 0);
  CString text;
  list.GetProperty(3, VT_BSTR, &text);
  EXPECT_EQ(text.str(), u"/nonexistent/none.ico");
  std::remove(path.c_str());
}

}  // namespace
