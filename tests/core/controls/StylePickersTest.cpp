// The style lists, selects and the font combo as a dialog drives them:
// made through the control registry, their numbers sent through the
// control wrapper, the user's clicks and keys fed to the window layer and
// the notices reflected by the dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "BxAccessible.h"
#include "ControlRoad.h"
#include "LinePatternList.h"
#include "PickerLists.h"
#include "TestSupport.h"
#include "WindowPicture.h"
#include "com/Bstr.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Modules.h"
#include "win/Version.h"

namespace {

using controltest::ControlRoadTest;
using controltest::SeenEvent;

// Common ground for the picker tests. Controls come from Make, input is fed to the window layer,
// and what the dialog hears gathers in dialog_.events in firing order. Tests therefore clear that
// list after their set-up, so that the comparison covers just the steps under test.
class StylePickersTest : public ControlRoadTest {
 protected:
  // Takes client coordinates and turns them into screen ones for the mouse feed. The move comes
  // first because the button feed carries no position, and each step is pumped so that it is
  // handled before the next one is fed.
  static void ClickAt(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    BwFeedMouseMove(p.x, p.y);
    controltest::Pump();
    BwFeedMouseButton(VK_LBUTTON, true);
    controltest::Pump();
    BwFeedMouseButton(VK_LBUTTON, false);
    controltest::Pump();
  }
  // The feed names no window, so the control under test must have the focus before this is called.
  static void Key(BYTE key) {
    BwFeedKey(key, true);
    controltest::Pump();
    BwFeedKey(key, false);
    controltest::Pump();
  }
  // The events of one number, their arguments.
  std::vector<std::vector<LONG>> Events(DISPID id) const {
    std::vector<std::vector<LONG>> seen;
    for (const SeenEvent& e : dialog_.events) {
      if (e.dispid == id) seen.push_back(e.args);
    }
    return seen;
  }
  // The control's own events (the stock ones left out): number and
  // arguments, in the order fired.
  std::vector<std::pair<DISPID, std::vector<LONG>>> OwnEvents() const {
    std::vector<std::pair<DISPID, std::vector<LONG>>> seen;
    for (const SeenEvent& e : dialog_.events) {
      // Stock events such as the click have negative numbers, so a number above 0 marks an event
      // the control defines itself.
      if (e.dispid > 0) seen.push_back({e.dispid, e.args});
    }
    return seen;
  }
  // The last event of a number.
  const SeenEvent* Last(DISPID id) const {
    // Searches from the newest event back. The result points into dialog_.events, so it must be
    // used before that list is cleared or grows; it is null when no such event was heard.
    for (auto e = dialog_.events.rbegin(); e != dialog_.events.rend(); ++e) {
      if (e->dispid == id) return &*e;
    }
    return nullptr;
  }
  // Serves list boxes and combos alike, since LB_GETTEXT and CB_GETLBTEXT both take the index in
  // wParam and the buffer in lParam. A name may have at most 63 characters, which leaves room for
  // the terminating zero.
  static std::u16string ItemName(HWND hwnd, UINT textMessage, int index) {
    char16_t text[64] = {};
    SendMessageW(hwnd, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
    return text;
  }
  // Fills a combo with font names, each with its font type.
  static void AddFonts(HWND hwnd, const std::vector<std::pair<LPCWSTR, LONG>>& fonts) {
    for (const auto& [name, type] : fonts) {
      // The answer is the index the item landed on, so the type is tied to the right item wherever
      // the combo put it.
      const auto at = SendMessageW(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
      SendMessageW(hwnd, CB_SETITEMDATA, static_cast<WPARAM>(at), type);
    }
  }
  // Reads the items from top to bottom; in the font combo that takes in the recent section and its
  // separator as well as the full list.
  static std::vector<std::u16string> ComboTexts(HWND hwnd) {
    std::vector<std::u16string> texts;
    const auto count = SendMessageW(hwnd, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) texts.push_back(ItemName(hwnd, CB_GETLBTEXT, i));
    return texts;
  }
};

using EventArgs = std::vector<std::vector<LONG>>;
using OwnEventList = std::vector<std::pair<DISPID, std::vector<LONG>>>;

// ---- style lists ----

TEST_F(StylePickersTest, ArrowListWithTheDotStyleHasFiveItemsAndLosingItMovesToTheFourth) {
  CBxAliasWnd& list = Make(u"BWArrowStyleList10", 50);
  HWND hwnd = list.GetSafeHwnd();
  EXPECT_EQ(SendMessageW(hwnd, LB_GETCOUNT, 0, 0), 4);
  list.SetProperty(1, VT_I4, 5);  // no fifth item yet
  // Item numbers in this property start at 1 and 0 means none chosen, so the refused 5 leaves the
  // list without a selection.
  EXPECT_EQ(list.GetProperty(1, VT_I4), 0);
  list.SetProperty(2, VT_BOOL, TRUE);
  EXPECT_EQ(SendMessageW(hwnd, LB_GETCOUNT, 0, 0), 5);
  list.SetProperty(1, VT_I4, 5);
  EXPECT_EQ(list.GetProperty(1, VT_I4), 5);
  list.SetProperty(1, VT_I4, 5);  // the same: nothing new
  // Of the three attempts to set 5, the first is refused and the last changes nothing, which
  // leaves one event.
  EXPECT_EQ(Events(1), (EventArgs{{5}}));
  dialog_.events.clear();
  list.SetProperty(2, VT_BOOL, FALSE);
  EXPECT_EQ(SendMessageW(hwnd, LB_GETCOUNT, 0, 0), 4);
  // Dropping the dot style removes item 5 while it is selected. The selection falls back to the
  // new last item, and this counts as a change, so the event carries 4.
  EXPECT_EQ(list.GetProperty(1, VT_I4), 4);
  EXPECT_EQ(Events(1), (EventArgs{{4}}));
  EXPECT_EQ(list.GetProperty(2, VT_BOOL), 0);
}

TEST_F(StylePickersTest, ArrowItemsAreNamedWithTheirNumberAndAClickChoosesOne) {
  CBxAliasWnd& list = Make(u"BWArrowStyleList10", 51);
  HWND hwnd = list.GetSafeHwnd();
  // The message takes an index from 0 while the name shows the number from 1, so index 2 is named
  // with a 3. The length leaves out the terminating zero.
  EXPECT_EQ(SendMessageW(hwnd, LB_GETTEXTLEN, 2, 0),
            static_cast<LRESULT>(std::u16string(u"矢印3").size()));
  EXPECT_EQ(ItemName(hwnd, LB_GETTEXT, 2), u"矢印3");
  EXPECT_EQ(SendMessageW(hwnd, LB_GETTEXTLEN, 4, 0), LB_ERR);
  const auto h = static_cast<int>(SendMessageW(hwnd, LB_GETITEMHEIGHT, 0, 0));
  ASSERT_GT(h, 0);
  dialog_.events.clear();
  ClickAt(hwnd, 30, h + h / 2);
  ClickAt(hwnd, 30, h + 1);  // the same item
  EXPECT_EQ(list.GetProperty(1, VT_I4), 2);
  EXPECT_EQ(Events(1), (EventArgs{{2}}));
}

TEST_F(StylePickersTest, DecorationListStartsRememberingTheFirstItemAndNamesItsItems) {
  CBxAliasWnd& list = Make(u"BWDecorationPatternList10", 52);
  HWND hwnd = list.GetSafeHwnd();
  CBxDecorationPatternArray patterns;
  // The number is part of the name for ruled lines, margin lines and shadings; a named pattern
  // shows its own text and its number 0 does not appear.
  patterns.Add({kDecorationNamed, 0, CString(u"ABC Black")});
  patterns.Add({kDecorationRuledLine, 3, CString()});
  patterns.Add({kDecorationMarginLine, 5, CString()});
  patterns.Add({kDecorationShading, 2, CString()});
  SetObject(list, 1, &patterns);
  ASSERT_EQ(SendMessageW(hwnd, LB_GETCOUNT, 0, 0), 4);
  const std::u16string names[] = {u"ABC Black", u"罫線3", u"マージンライン5", u"網掛け2"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(ItemName(hwnd, LB_GETTEXT, i), names[i]) << i;
    EXPECT_EQ(SendMessageW(hwnd, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0),
              static_cast<LRESULT>(names[i].size()));
  }
  EXPECT_EQ(SendMessageW(hwnd, LB_GETTEXTLEN, 4, 0), LB_ERR);
  const auto* kept = GetObject<CBxDecorationPatternArray>(list, 1);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->GetCount(), 4);
  EXPECT_EQ(kept->GetAt(2).number, 5);
  dialog_.events.clear();
  list.SetProperty(2, VT_I4, 1);  // remembered already
  EXPECT_TRUE(Events(1).empty());
  list.SetProperty(2, VT_I4, 2);
  list.SetProperty(2, VT_I4, 5);  // beyond the entries
  EXPECT_EQ(list.GetProperty(2, VT_I4), 2);
  // Three values were set but one event came: 1 was the remembered item already, and 5 is more
  // than the four entries.
  EXPECT_EQ(Events(1), (EventArgs{{2}}));
}

// A ruled line numbered 16 draws nothing at all, not even the selection;
// an item less than half shown at the bottom is not drawn either.
TEST_F(StylePickersTest, DecorationItemsOutOfRangeOrMostlyHiddenAreNotDrawn) {
  CBxAliasWnd& list = Make(u"BWDecorationPatternList10", 55, {10, 10, 110, 110});
  HWND hwnd = list.GetSafeHwnd();
  CBxDecorationPatternArray patterns;
  patterns.Add({kDecorationRuledLine, 16, CString()});
  patterns.Add({kDecorationRuledLine, 1, CString()});
  patterns.Add({kDecorationShading, 1, CString()});
  SetObject(list, 1, &patterns);
  const auto h = static_cast<int>(SendMessageW(hwnd, LB_GETITEMHEIGHT, 0, 0));
  // With a line of at least 5 pixels, the 2 rows left in sight below are less than half of it.
  ASSERT_GT(h, 4);
  // The third item shows only its top 2 pixels (the border takes one on
  // each side).
  SetWindowPos(hwnd, nullptr, 0, 0, 100, 2 * h + 4, SWP_NOMOVE | SWP_NOZORDER);
  RECT client{};
  GetClientRect(hwnd, &client);
  // The outer height 2h + 4 loses one border pixel at the top and one at the bottom. The third
  // item starts at row 2h, so just rows 2h and 2h + 1 can be seen.
  ASSERT_EQ(client.bottom, 2 * h + 2);
  // Paints and takes the picture afresh on each call, so it sees the selection set just before.
  // The picture holds red in the high byte and a COLORREF holds it in the low one, so 0x000080 has
  // to become 0x800000 before it can be compared with GetSysColor.
  const auto colourAt = [&](int x, int y) {
    UpdateWindow(dialog_.GetSafeHwnd());
    controltest::Pump();
    const testsupport::Picture picture =
        testsupport::WrittenWindowPicture(dialog_.GetSafeHwnd(), "decoration_items.png");
    const uint32_t p = testsupport::WindowPicturePixel(hwnd, picture, x, y);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  };
  // This selects the ruled line numbered 16. Near the left edge the highlight would show if the
  // item were drawn, but the window colour stays.
  list.SetProperty(2, VT_I4, 1);
  EXPECT_EQ(colourAt(2, h / 2), GetSysColor(COLOR_WINDOW));
  list.SetProperty(2, VT_I4, 2);
  // The second item is the counter-check: a number in range gives the highlight at the left edge
  // and the pattern itself, at x = 20, in the highlight's text colour.
  EXPECT_EQ(colourAt(2, h + h / 2), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(colourAt(20, h + h / 2), GetSysColor(COLOR_HIGHLIGHTTEXT));
  list.SetProperty(2, VT_I4, 3);
  // Row 2h + 1 is the last one in the client area; it keeps the window colour although the third
  // item is selected.
  EXPECT_EQ(colourAt(2, 2 * h + 1), GetSysColor(COLOR_WINDOW));
}

TEST_F(StylePickersTest, AFontAnItemAlreadyBeginsWithIsNotAddedAgain) {
  CBxAliasWnd& wrapper = Make(u"BWFontInformationList10", 53);
  HWND hwnd = wrapper.GetSafeHwnd();
  auto& list = Control<BWFontInformationList10>(wrapper);
  EXPECT_TRUE(list.AddFonts({{u"ABC Black", kFontTypeTrueType}, {u"Mincho", kFontTypeDevice}}));
  // "abc" is dropped because "ABC Black" begins with it when case is ignored, and "Gothic" is new,
  // so two calls with two fonts each leave three items.
  EXPECT_TRUE(list.AddFonts({{u"abc", kFontTypeTrueType}, {u"Gothic", kFontTypeTrueType}}));
  EXPECT_EQ(SendMessageW(hwnd, LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessageW(hwnd, LB_GETITEMDATA, 1, 0), kFontTypeDevice);
  // A font added by name alone gets item data 0, meaning no type, and goes to the end at index 3.
  EXPECT_TRUE(list.AddFont(u"Plain"));
  EXPECT_EQ(SendMessageW(hwnd, LB_GETITEMDATA, 3, 0), 0);
  // Property 1 counts from 1, so 3 is index 2, "Gothic".
  wrapper.SetProperty(1, VT_I4, 3);
  EXPECT_EQ(list.SelectedFont(), u"Gothic");
  ASSERT_EQ(Events(1), (EventArgs{{3, 0}}));
  EXPECT_EQ(Last(1)->texts, std::vector<std::u16string>{u"Gothic"});
  // A click on another font tells its number and name.
  const auto h = static_cast<int>(SendMessageW(hwnd, LB_GETITEMHEIGHT, 0, 0));
  ClickAt(hwnd, 30, h / 2);
  ASSERT_EQ(Events(1), (EventArgs{{3, 0}, {1, 0}}));
  EXPECT_EQ(Last(1)->texts, std::vector<std::u16string>{u"ABC Black"});
}

// A TrueType font shows its mark's two letters (light grey behind dark
// blue) left of its name, a device font the grey printer, a font without a
// type no mark.
TEST_F(StylePickersTest, FontItemsShowTheirTypesMark) {
  CBxAliasWnd& wrapper = Make(u"BWFontInformationList10", 56, {10, 10, 150, 110});
  HWND hwnd = wrapper.GetSafeHwnd();
  Control<BWFontInformationList10>(wrapper).AddFonts(
      {{u"Serif", kFontTypeTrueType}, {u"Printer", kFontTypeDevice}, {u"Plain", 0}});
  const auto h = static_cast<int>(SendMessageW(hwnd, LB_GETITEMHEIGHT, 0, 0));
  ASSERT_GE(h, 11);
  UpdateWindow(dialog_.GetSafeHwnd());
  controltest::Pump();
  const testsupport::Picture picture =
      testsupport::WrittenWindowPicture(dialog_.GetSafeHwnd(), "font_marks.png");
  // The colours in each line's mark area.
  const auto colours = [&](int line) {
    std::vector<uint32_t> seen;
    // Covers the square at the left of the line, as wide as the line is high, where the mark
    // stands. The mask drops the top byte so that the pixels compare with plain RGB values.
    for (int y = line * h; y < (line + 1) * h; ++y) {
      for (int x = 0; x < h; ++x) {
        seen.push_back(testsupport::WindowPicturePixel(hwnd, picture, x, y) & 0xFFFFFF);
      }
    }
    return seen;
  };
  const auto has = [](const std::vector<uint32_t>& seen, uint32_t colour) {
    return std::find(seen.begin(), seen.end(), colour) != seen.end();
  };
  constexpr uint32_t kDarkBlue = 0x000080;
  constexpr uint32_t kLightGrey = 0xC0C0C0;
  constexpr uint32_t kGrey = 0x808080;
  EXPECT_TRUE(has(colours(0), kDarkBlue));
  EXPECT_TRUE(has(colours(0), kLightGrey));
  // The light grey belongs to the TrueType mark, so its absence here shows that the device font
  // did not get that mark.
  EXPECT_FALSE(has(colours(1), kLightGrey));
  EXPECT_TRUE(has(colours(1), kGrey));
  // Without a mark the whole square must be background, so the number of white pixels has to equal
  // the number of pixels looked at.
  const std::vector<uint32_t> plain = colours(2);
  EXPECT_EQ(std::count(plain.begin(), plain.end(), 0xFFFFFF), static_cast<long>(plain.size()));
}

TEST_F(StylePickersTest, LineStyleListInView1WithoutUserStylesShowsTheNoneAndNewStyleItems) {
  CBxAliasWnd& list = Make(u"BWLineStyleList10", 54);
  HWND hwnd = list.GetSafeHwnd();
  list.SetProperty(3, VT_I4, 1);
  ASSERT_EQ(SendMessageW(hwnd, LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(ItemName(hwnd, LB_GETTEXT, 0), u"なし");
  EXPECT_EQ(ItemName(hwnd, LB_GETTEXT, 1), u"新規作成");
  dialog_.events.clear();
  list.SetProperty(2, VT_I4, 2);
  list.SetProperty(2, VT_I4, 1);
  // Event 2 tells the old and the new item, here from 1 to 2; event 3 has no arguments.
  EXPECT_EQ(OwnEvents(), (OwnEventList{{2, {1, 2}}, {3, {}}}));
  // View 1 to 2 makes every item again; 0 to 2 keeps the stock items.
  core::LinePatternList user;
  ASSERT_TRUE(user.Add({8, 0xF0}));
  Control<BWLineStyleList10>(list).SetUserLineStyles(&user);
  list.SetProperty(3, VT_I4, 2);
  // One none item, five stock styles and one user style make 7 items, so the user's style is the
  // last, at index 6.
  EXPECT_EQ(SendMessageW(hwnd, LB_GETCOUNT, 0, 0), 1 + 5 + 1);
  EXPECT_EQ(ItemName(hwnd, LB_GETTEXT, 6), u"ユーザ線種1");
}

// Stored properties: the version, the extents, no stock properties, then
// what the control stores.
template <typename Fill>
std::vector<BYTE> Stored(DWORD version, Fill fill) {
  // The version goes first, then the two extents and the stock properties, and fill adds the
  // control's own values after them. A caller's fill has to write them in the order the control
  // loads them.
  CArchive out;
  CArchivePropExchange store(out);
  store.ExchangeVersion(version, version, TRUE);
  LONG extent = 100;
  ULONG props = 0;
  PX_Long(&store, u"_ExtentX", extent);
  PX_Long(&store, u"_ExtentY", extent);
  PX_ULong(&store, u"_StockProps", props);
  fill(store);
  return out.Stored();
}

// Loading takes the dot style, the caption and View and the edit text, and
// only from data of the control's own version.
TEST_F(StylePickersTest, LoadingTakesTheStoredValuesOfTheControlsVersion) {
  // Both versions carry the same values, dot style on, so a different item count can come only
  // from the version number.
  const auto arrowData = [](DWORD version) {
    return Stored(version, [](CArchivePropExchange& store) {
      BOOL ambient = TRUE, dot = TRUE;
      PX_Bool(&store, u"Ambient", ambient);
      PX_Bool(&store, u"VisibleDotArrowStyle", dot);
    });
  };
  UINT id = 57;
  // Data of version 0x10002 is taken and adds the fifth arrow; data of 0x10001 leaves the list at
  // its four.
  for (const auto& [version, count] : {std::pair<DWORD, LRESULT>{0x10002, 5}, {0x10001, 4}}) {
    CBxAliasWnd& arrows = Make(u"BWArrowStyleList10", id++);
    const std::vector<BYTE> data = arrowData(version);
    CArchive in(data);
    Control<BWArrowStyleList10>(arrows).StockPart().LoadProperties(in);
    EXPECT_EQ(SendMessageW(arrows.GetSafeHwnd(), LB_GETCOUNT, 0, 0), count) << version;
  }
  CBxAliasWnd& lines = Make(u"BWLineStyleList10", id++);
  const std::vector<BYTE> linesData = Stored(0x10002, [](CArchivePropExchange& store) {
    BOOL ambient = TRUE, caption = FALSE;
    LONG view = 1;
    PX_Bool(&store, u"Ambient", ambient);
    PX_Bool(&store, u"VisibleCaption", caption);
    PX_Long(&store, u"View", view);
  });
  CArchive linesIn(linesData);
  Control<BWLineStyleList10>(lines).StockPart().LoadProperties(linesIn);
  EXPECT_EQ(lines.GetProperty(3, VT_I4), 1);
  // View 1 alone gives two items, none and new style. The stored caption FALSE takes the none item
  // away, so the new-style item moves up to index 0.
  ASSERT_EQ(SendMessageW(lines.GetSafeHwnd(), LB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(ItemName(lines.GetSafeHwnd(), LB_GETTEXT, 0), u"新規作成");
  CBxAliasWnd& combo = Make(u"BWFontInformationCombo10", id++);
  const std::vector<BYTE> comboData = Stored(0x10002, [](CArchivePropExchange& store) {
    CString text(u"Serif");
    PX_String(&store, u"TextString", text);
  });
  CArchive comboIn(comboData);
  Control<BWFontInformationCombo10>(combo).StockPart().LoadProperties(comboIn);
  CString text;
  combo.GetProperty(2, VT_BSTR, &text);
  EXPECT_EQ(text.str(), u"Serif");
}

// ---- selects ----

class StyleSelectsTest : public StylePickersTest {
 protected:
  // Makes a select with four ruled lines, so that item n is the one numbered n. The array is
  // emptied first, so a second call would not add to the entries of the first.
  CBxAliasWnd& DecorationSelect(UINT id) {
    CBxAliasWnd& select = Make(u"BWDecorationPatternSelect10", id, {10, 10, 150, 200});
    patterns_.RemoveAll();
    for (LONG n = 1; n <= 4; ++n) patterns_.Add({kDecorationRuledLine, n, CString()});
    SetObject(select, 1, &patterns_);
    return select;
  }
  // A member rather than a local of DecorationSelect, so the array whose address went to the
  // select outlives that call.
  CBxDecorationPatternArray patterns_;
};

// The field is the character height + 2 high on Windows 95 and NT 4 or
// later, + 8 on older systems; the open list shows seven lines.
TEST_F(StyleSelectsTest, TheFieldIsTallerOnAnOldSystem) {
  // Registered before the version is first changed, so a check that fails midway does not leave a
  // false system version to later tests.
  guard_.AtEnd([] { BwResetWindowsVersion(); });
  struct Case {
    DWORD major, platform;
    LRESULT extra;
  };
  const Case cases[] = {{4, VER_PLATFORM_WIN32_WINDOWS, 2},
                        {4, VER_PLATFORM_WIN32_NT, 2},
                        {3, VER_PLATFORM_WIN32_NT, 8}};
  UINT id = 65;
  for (const Case& c : cases) {
    SCOPED_TRACE(id);
    // The version is set before the three selects are made, and each case makes new ones; nine
    // controls take the ids 65 to 73.
    BwSetWindowsVersion(c.major, 0, 1000, c.platform);
    for (LPCWSTR cls :
         {u"BWDecorationPatternSelect10", u"BWLineStyleSelect10", u"BWFontInformationSelect10"}) {
      HWND hwnd = Make(cls, id++, {10, 10, 150, 30}).GetSafeHwnd();
      const LRESULT line = SendMessageW(hwnd, CB_GETITEMHEIGHT, 0, 0);
      // Index -1 asks for the height of the closed field rather than of a list line. If a line is
      // 16 high, the field must be 18 on the first two systems and 24 on the third.
      EXPECT_EQ(SendMessageW(hwnd, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), line + c.extra);
    }
  }
}

TEST_F(StyleSelectsTest, DecorationSelectEnterGivesOneCloseEventAfterTheMoves) {
  CBxAliasWnd& select = DecorationSelect(60);
  HWND hwnd = select.GetSafeHwnd();
  // The remembered selection starts at the second item: choosing it is
  // no change.
  select.SetProperty(2, VT_I4, 2);
  EXPECT_TRUE(Events(1).empty());
  SetFocus(hwnd);
  dialog_.events.clear();
  Key(VK_F4);
  EXPECT_NE(SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0), 0);
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_RETURN);
  EXPECT_EQ(SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0), 0);
  // Two steps down from item 2 end at item 4.
  EXPECT_EQ(select.GetProperty(2, VT_I4), 4);
  // The focus going elsewhere closes nothing more.
  SetFocus(dialog_.GetSafeHwnd());
  // Event 5 is the opening, each step down fires event 1 with its new item, and event 4 is the
  // close, with the item and 1 for taken. The focus change after Enter must not add a second
  // close.
  EXPECT_EQ(OwnEvents(), (OwnEventList{{5, {}}, {1, {3}}, {1, {4}}, {4, {4, 1}}}));
  EXPECT_EQ(ItemName(hwnd, CB_GETLBTEXT, 3), u"罫線4");
}

TEST_F(StyleSelectsTest, DecorationSelectClosedByAClickElsewhereTellsNothingWasTaken) {
  CBxAliasWnd& select = DecorationSelect(61);
  // Stands to the right of the select, which ends at x = 150, so a click in it falls outside both
  // the field and its open list.
  CBxAliasWnd& other = Make(u"BWArrowStyleList10", 62, {200, 10, 300, 100});
  HWND hwnd = select.GetSafeHwnd();
  select.SetProperty(2, VT_I4, 3);
  dialog_.events.clear();
  ClickAt(hwnd, 5, 5);
  EXPECT_NE(SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0), 0);
  ClickAt(other.GetSafeHwnd(), 50, 80);
  EXPECT_EQ(SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0), 0);
  EXPECT_EQ(Events(5).size(), 1u);
  // The item is still 3, and the 0 says the list closed without a choice; Enter gives 1 in that
  // place.
  EXPECT_EQ(Events(4), (EventArgs{{3, 0}}));
}

TEST_F(StyleSelectsTest, LineStyleSelectReportsItsListOpeningAndFirstClose) {
  CBxAliasWnd& select = Make(u"BWLineStyleSelect10", 63, {10, 10, 150, 200});
  HWND hwnd = select.GetSafeHwnd();
  select.SetProperty(3, VT_I4, 1);
  // No new-style item in the select.
  EXPECT_EQ(SendMessageW(hwnd, CB_GETCOUNT, 0, 0), 1);
  // Back to view 0 for the stock styles, as view 1 leaves a single item and the arrow key would
  // have nowhere to go.
  select.SetProperty(3, VT_I4, 0);
  SetFocus(hwnd);
  dialog_.events.clear();
  Key(VK_F4);
  Key(VK_DOWN);
  Key(VK_RETURN);
  SetFocus(dialog_.GetSafeHwnd());
  // Event 1 is the opening, event 4 the move from item 1 to item 2, and event 5 the close with
  // item 2 and 1 for taken. The focus leaving afterwards adds nothing.
  EXPECT_EQ(OwnEvents(), (OwnEventList{{1, {}}, {4, {1, 2}}, {5, {2, 1}}}));
}

TEST_F(StyleSelectsTest, CancellingTheFontSelectGoesBackToTheFontCurrentWhenItOpened) {
  CBxAliasWnd& select = Make(u"BWFontInformationSelect10", 64, {10, 10, 150, 200});
  HWND hwnd = select.GetSafeHwnd();
  AddFonts(hwnd, {{u"Arial", 4}, {u"Courier", 2}, {u"Times", 4}});
  select.SetProperty(1, VT_I4, 1);
  SetFocus(hwnd);
  dialog_.events.clear();
  Key(VK_F4);
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_ESCAPE);
  // The two steps down reached font 3. Escape selects font 1 again, and that return fires a change
  // event of its own before the close event, whose last argument 0 marks the cancel.
  EXPECT_EQ(select.GetProperty(1, VT_I4), 1);
  EXPECT_EQ(OwnEvents(),
            (OwnEventList{{2, {}}, {1, {2, 0}}, {1, {3, 0}}, {1, {1, 0}}, {4, {1, 0, 0}}}));
  EXPECT_EQ(Last(4)->texts, std::vector<std::u16string>{u"Arial"});
}

// ---- the font combo ----

class FontComboTest : public StylePickersTest {
 protected:
  // The base set-up comes first because Make needs its dialog. The fonts get full-list numbers 1
  // to 8; "Plain" alone has type 0, which keeps it out of the recent section. The focus stays on
  // the combo so that Key reaches it.
  void SetUp() override {
    StylePickersTest::SetUp();
    combo_ = &Make(u"BWFontInformationCombo10", 70, {10, 10, 150, 30});
    hwnd_ = combo_->GetSafeHwnd();
    AddFonts(hwnd_, {{u"F1", 4},
                     {u"F2", 4},
                     {u"F3", 2},
                     {u"F4", 4},
                     {u"F5", 4},
                     {u"F6", 4},
                     {u"F7", 4},
                     {u"Plain", 0}});
    SetFocus(hwnd_);
  }
  // Opens the list, chooses the font (its full-list number) and presses
  // Enter.
  void Choose(LONG font) {
    Key(VK_F4);
    // Read before the choice, as choosing can lengthen the recent section. Without recent fonts,
    // font n is at index n - 1. With r of them, r copies and a separator stand above the full
    // list, so it is at n + r: font 2 below three recent ones is index 5.
    const LONG recent = Control<BWFontInformationCombo10>(*combo_).RecentCount();
    SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(recent ? font + recent : font - 1), 0);
    // CB_SETCURSEL sends no notice of its own, so the one a user's choice would cause is sent to
    // the dialog by hand, which reflects it to the combo.
    SendMessageW(dialog_.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd_), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(hwnd_));
    Key(VK_RETURN);
  }
  CBxAliasWnd* combo_ = nullptr;
  HWND hwnd_ = nullptr;
};

TEST_F(FontComboTest, ChosenFontsGoOnTopAboveASeparatorAndTheSixthDropsTheOldest) {
  dialog_.events.clear();
  Choose(2);
  EXPECT_EQ(ComboTexts(hwnd_)[0], u"F2");
  EXPECT_EQ(ComboTexts(hwnd_)[1], u"区切り");
  // The separator is told from a font by its item data of -1.
  EXPECT_EQ(SendMessageW(hwnd_, CB_GETITEMDATA, 1, 0), -1);
  EXPECT_EQ(SendMessageW(hwnd_, CB_GETCURSEL, 0, 0), 0);
  // The combo's selection is on the recent copy at index 0, but the property still gives the
  // font's number in the full list.
  EXPECT_EQ(combo_->GetProperty(1, VT_I4), 2);
  EXPECT_EQ(Events(6), (EventArgs{{2, 0, 1}}));
  // The newest goes on top: F2, then F1 F2, up to F5 F4 F3 F1 F2. F6 is the sixth, so F2, the
  // oldest, drops out.
  for (LONG font : {1, 3, 4, 5, 6}) Choose(font);
  const std::vector<std::u16string> texts = ComboTexts(hwnd_);
  ASSERT_GE(texts.size(), 6u);
  EXPECT_EQ(std::vector<std::u16string>(texts.begin(), texts.begin() + 6),
            (std::vector<std::u16string>{u"F6", u"F5", u"F4", u"F3", u"F1", u"区切り"}));
  // Five recent fonts and the separator stand above the eight fonts of the full list, which keeps
  // the fonts that are also recent.
  EXPECT_EQ(texts.size(), 6u + 8u);
}

TEST_F(FontComboTest, AFontInTheRecentSectionOrWithoutATypeLeavesTheSectionAlone) {
  Choose(1);
  Choose(2);
  const std::vector<std::u16string> before = ComboTexts(hwnd_);
  Choose(1);  // already recent
  // Choosing a recent font again does not move it up either: F2 stays above F1.
  EXPECT_EQ(ComboTexts(hwnd_), before);
  Choose(8);  // "Plain" has no type
  EXPECT_EQ(ComboTexts(hwnd_), before);
  // The font without a type is still chosen; it just gets no recent copy.
  EXPECT_EQ(combo_->GetProperty(1, VT_I4), 8);
}

TEST_F(FontComboTest, CancellingReturnsToTheFontCurrentWhenTheListOpened) {
  // This puts F3 into the recent section, so the list opens with its copy at index 0 selected, and
  // Escape must come back to that copy.
  Choose(3);
  dialog_.events.clear();
  Key(VK_F4);
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_ESCAPE);
  EXPECT_EQ(combo_->GetProperty(1, VT_I4), 3);
  EXPECT_EQ(SendMessageW(hwnd_, CB_GETCURSEL, 0, 0), 0);
  ASSERT_FALSE(Events(6).empty());
  // Numbers as for a taken choice, but the last one is 0 because the list was cancelled.
  EXPECT_EQ(Events(6).back(), (std::vector<LONG>{3, 0, 0}));
  EXPECT_EQ(Last(6)->texts, std::vector<std::u16string>{u"F3"});
  CString text;
  combo_->GetProperty(2, VT_BSTR, &text);
  EXPECT_EQ(text.str(), u"F3");
}

TEST_F(FontComboTest, WithThreeRecentFontsTheSecondFontIsComboIndexFive) {
  for (LONG font : {1, 3, 4}) Choose(font);  // recent: F4, F3, F1
  ASSERT_EQ(Control<BWFontInformationCombo10>(*combo_).RecentCount(), 3);
  dialog_.events.clear();
  combo_->SetProperty(1, VT_I4, 2);
  // The recent fonts take indexes 0 to 2 and the separator 3, so F1 is at 4 and F2 at 5.
  EXPECT_EQ(SendMessageW(hwnd_, CB_GETCURSEL, 0, 0), 5);
  EXPECT_EQ(combo_->GetProperty(1, VT_I4), 2);
  // A recent copy comes first: the search starts at the top.
  combo_->SetProperty(1, VT_I4, 3);
  EXPECT_EQ(SendMessageW(hwnd_, CB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(combo_->GetProperty(1, VT_I4), 3);
  // The current font again changes nothing.
  combo_->SetProperty(1, VT_I4, 3);
  // Three settings, two events: setting 3 the second time is no change.
  EXPECT_EQ(Events(5), (EventArgs{{2, 0}, {3, 0}}));
  EXPECT_EQ(Last(5)->texts, std::vector<std::u16string>{u"F3"});
}

TEST_F(FontComboTest, MovingThroughTheOpenListSkipsTheSeparator) {
  Choose(1);
  Choose(2);  // recent: F2, F1, separator at 2
  Key(VK_F4);
  // Index 1 is F1, the last font above the separator, so the next step down has to cross it.
  SendMessageW(hwnd_, CB_SETCURSEL, 1, 0);
  SendMessageW(dialog_.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd_), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(hwnd_));
  Key(VK_DOWN);
  // Down passes over index 2 to the first font of the full list, and Up below returns the same way
  // to index 1.
  EXPECT_EQ(SendMessageW(hwnd_, CB_GETCURSEL, 0, 0), 3);
  Key(VK_UP);
  EXPECT_EQ(SendMessageW(hwnd_, CB_GETCURSEL, 0, 0), 1);
  Key(VK_ESCAPE);
}

}  // namespace

namespace {

// The decoration and line-style selects as an accessibility client sees
// them: their value is the selected item's name.
class StyleSelectAccessible : public StylePickersTest {
 protected:
  void SetUp() override {
    const char* path = std::getenv("BW_LIBRARY_PATH");
    // The value is copied because setenv may make the pointer from getenv stale. The optional
    // keeps an unset variable apart from an empty one, so the end of the test can put back either
    // state.
    const std::optional<std::string> kept = path ? std::optional<std::string>(path) : std::nullopt;
    guard_.AtEnd([kept] {
      if (kept) {
        setenv("BW_LIBRARY_PATH", kept->c_str(), 1);
      } else {
        unsetenv("BW_LIBRARY_PATH");
      }
    });
    // Set ahead of the base set-up, so the path is in place before the dialog and its controls
    // exist.
    setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/byname").c_str(), 1);
    guard_.Reset([] { ResetAccessibilityState(); });
    StylePickersTest::SetUp();
  }
  void TearDown() override {
    // Gives back the references gathered by Ask while the dialog has not yet been taken down by
    // the base class.
    for (IAccessible* object : objects_) object->Release();
    StylePickersTest::TearDown();
  }
  // Asks the way an accessibility client does: the window answers WM_GETOBJECT with a positive
  // number, which ObjectFromLresult turns into an interface. The fixture keeps the reference until
  // TearDown, so callers must not release it; on failure they get null.
  IAccessible* Ask(CBxAliasWnd& control) {
    const LRESULT answer = SendMessageW(control.GetSafeHwnd(), WM_GETOBJECT, 0, OBJID_CLIENT);
    EXPECT_GT(answer, 0);
    if (answer <= 0) return nullptr;
    // GetModuleHandleW finds a library only if it is already loaded, so this lookup has to come
    // after the window has answered the message.
    auto take = reinterpret_cast<ObjectFromLresultProc>(
        GetProcAddress(GetModuleHandleW(u"oleacc.dll"), "ObjectFromLresult"));
    if (!take) return nullptr;
    IAccessible* object = nullptr;
    EXPECT_EQ(take(answer, IID_IAccessible, 0, reinterpret_cast<void**>(&object)), S_OK);
    if (object) objects_.push_back(object);
    return object;
  }
  static std::u16string Value(IAccessible* object) {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    // Asks for the control itself rather than one of its children.
    self.lVal = CHILDID_SELF;
    BSTR value = nullptr;
    EXPECT_EQ(object->get_accValue(self, &value), S_OK);
    std::u16string text(com::BstrView(value));
    // The string returned belongs to the caller, so it is freed here, after its text has been
    // copied.
    SysFreeString(value);
    return text;
  }
  std::vector<IAccessible*> objects_;
};

TEST_F(StyleSelectAccessible, TheValueIsTheSelectedItemsName) {
  CBxAliasWnd& decoration = Make(u"BWDecorationPatternSelect10", 80, {10, 10, 150, 200});
  CBxDecorationPatternArray patterns;
  patterns.Add({kDecorationShading, 6, CString()});
  patterns.Add({kDecorationNamed, 0, CString(u"Wave")});
  SetObject(decoration, 1, &patterns);
  IAccessible* object = Ask(decoration);
  ASSERT_TRUE(object);
  // With patterns set but nothing selected yet, the value is an empty string.
  EXPECT_EQ(Value(object), u"");
  decoration.SetProperty(2, VT_I4, 1);
  // The object obtained before the selection is asked again, so it must read the control's present
  // state and not the one at the time of Ask.
  EXPECT_EQ(Value(object), u"網掛け6");
  CBxAliasWnd& lineStyle = Make(u"BWLineStyleSelect10", 81, {160, 10, 300, 200});
  lineStyle.SetProperty(2, VT_I4, 3);
  IAccessible* lineObject = Ask(lineStyle);
  ASSERT_TRUE(lineObject);
  // The none item is number 1, so item 3 is the second stock style.
  EXPECT_EQ(Value(lineObject), u"ストック線種2");
}

}  // namespace
