// The icon display list on a dialog: the icons of a file in framed cells,
// five to its width, a sideways bar, clicks and keys choosing one; the
// icons it extracts are destroyed whenever their items go; files that are
// no icon source or whose directory runs past their end give no icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ControlRoad.h"
#include "IconFile.h"
#include "ReferencePicture.h"
#include "WindowPicture.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/ScrollBar.h"
#include "zemalib/Zema.h"

namespace {

using controltest::ControlRoadTest;

class IconDisplayListTest : public ControlRoadTest {
 protected:
  void TearDown() override {
    for (const std::string& path : files_) std::remove(path.c_str());
    ControlRoadTest::TearDown();
  }
  std::u16string IconFile(const std::string& name, int count) {
    const std::string path = ::testing::TempDir() + name;
    test_support::WriteIconFile(path, count);
    files_.push_back(path);
    return std::u16string(path.begin(), path.end());
  }
  std::u16string BytesFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    files_.push_back(path);
    return std::u16string(path.begin(), path.end());
  }
  // Event 1's numbers the list fired.
  std::vector<LONG> Chosen() const {
    std::vector<LONG> numbers;
    for (const controltest::SeenEvent& e : dialog_.events) {
      if (e.dispid == 1 && e.args.size() == 1) numbers.push_back(e.args[0]);
    }
    return numbers;
  }
  static std::vector<HICON> Icons(HWND hwnd) {
    std::vector<HICON> icons;
    const auto count = SendMessageW(hwnd, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      icons.push_back(reinterpret_cast<HICON>(SendMessageW(hwnd, LB_GETITEMDATA, i, 0)));
    }
    return icons;
  }
  static bool Alive(HICON icon) {
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return false;
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return true;
  }

  std::vector<std::string> files_;
};

// The icons the list extracted are destroyed with their items: removed one
// by one or all at once by the dialog, replaced by another file's, or
// gone with the window.
TEST_F(IconDisplayListTest, TheIconsGoWithTheirItems) {
  CBxAliasWnd& list = Make(u"BWIconDisplay10", 40);
  HWND hwnd = list.GetSafeHwnd();
  list.SetProperty(3, VT_BSTR, IconFile("icon_list_owned.ico", 4).c_str());
  std::vector<HICON> icons = Icons(hwnd);
  ASSERT_EQ(icons.size(), 4u);
  for (HICON icon : icons) EXPECT_TRUE(Alive(icon));
  SendMessageW(hwnd, LB_DELETESTRING, 1, 0);
  EXPECT_FALSE(Alive(icons[1]));
  EXPECT_TRUE(Alive(icons[2]));
  SendMessageW(hwnd, LB_RESETCONTENT, 0, 0);
  for (HICON icon : icons) EXPECT_FALSE(Alive(icon));
  list.SetProperty(3, VT_BSTR, IconFile("icon_list_first.ico", 2).c_str());
  icons = Icons(hwnd);
  list.SetProperty(3, VT_BSTR, IconFile("icon_list_second.ico", 3).c_str());
  for (HICON icon : icons) EXPECT_FALSE(Alive(icon));
  icons = Icons(hwnd);
  ASSERT_EQ(icons.size(), 3u);
  DestroyWindow(hwnd);
  for (HICON icon : icons) EXPECT_FALSE(Alive(icon));
}

// Twelve icons: five cells a page and a working bar; five or fewer: the
// bar stays, disabled. The keys move the choice, the bar follows.
TEST_F(IconDisplayListTest, FiveCellsAPageWithABarThatStaysForFewIcons) {
  CBxAliasWnd& list = Make(u"BWIconDisplay10", 41, {10, 10, 260, 70});
  HWND hwnd = list.GetSafeHwnd();
  list.SetProperty(3, VT_BSTR, IconFile("icon_list_twelve.ico", 12).c_str());
  SCROLLINFO info{sizeof info, SIF_ALL};
  ASSERT_TRUE(GetScrollInfo(hwnd, SB_HORZ, &info));
  EXPECT_EQ(info.nMax, 11);
  EXPECT_EQ(info.nPage, 5u);
  EXPECT_NE(GetWindowLongW(hwnd, GWL_STYLE) & WS_HSCROLL, 0);
  EXPECT_EQ(BwScrollBarDisabledArrows(hwnd, SB_HORZ), 0u);
  dialog_.events.clear();
  SetFocus(hwnd);
  for (int i = 0; i < 6; ++i) SendMessageW(hwnd, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(list.GetProperty(4, VT_I4), 6);
  EXPECT_EQ(GetScrollPos(hwnd, SB_HORZ), 1);
  EXPECT_EQ(Chosen(), (std::vector<LONG>{1, 2, 3, 4, 5, 6}));
  // A click on the first cell shown now chooses the second icon.
  RECT client{};
  GetClientRect(hwnd, &client);
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  EXPECT_EQ(list.GetProperty(4, VT_I4), 2);
  for (int count : {5, 1}) {
    SCOPED_TRACE(count);
    list.SetProperty(3, VT_BSTR,
                     IconFile("icon_list_few" + std::to_string(count) + ".ico", count).c_str());
    EXPECT_EQ(SendMessageW(hwnd, LB_GETCOUNT, 0, 0), count);
    EXPECT_NE(GetWindowLongW(hwnd, GWL_STYLE) & WS_HSCROLL, 0);
    EXPECT_EQ(BwScrollBarDisabledArrows(hwnd, SB_HORZ), ESB_DISABLE_BOTH);
  }
}

// Files that are no icon source, or whose directory count or image sizes
// run past the file, give an empty list and event 1 with 0.
TEST_F(IconDisplayListTest, FilesWithoutUsableIconsEmptyTheList) {
  std::vector<uint8_t> good;
  {
    const std::string path = ::testing::TempDir() + "icon_list_good.ico";
    test_support::WriteIconFile(path, 2);
    std::ifstream in(path, std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
    std::remove(path.c_str());
  }
  ASSERT_GT(good.size(), 6u + 32u);
  std::vector<uint8_t> count = good;
  count[4] = 0xFF;  // 255 entries in a file that holds two
  std::vector<uint8_t> size = good;
  size[6 + 8] = 0xFF;  // the first image's size runs past the end
  size[6 + 9] = 0xFF;
  std::vector<uint8_t> offset = good;
  offset[6 + 15] = 0x7F;  // the first image lies far past the end
  const std::vector<uint8_t> text = {'p', 'l', 'a', 'i', 'n', ' ', 't', 'e', 'x', 't'};
  struct Case {
    const char* name;
    const std::vector<uint8_t>* bytes;
  };
  const Case cases[] = {{"icon_list_text.txt", &text},
                        {"icon_list_count.ico", &count},
                        {"icon_list_size.ico", &size},
                        {"icon_list_offset.ico", &offset}};
  CBxAliasWnd& list = Make(u"BWIconDisplay10", 42);
  HWND hwnd = list.GetSafeHwnd();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list.SetProperty(3, VT_BSTR, IconFile("icon_list_before.ico", 3).c_str());
    list.SetProperty(4, VT_I4, 2);
    dialog_.events.clear();
    list.SetProperty(3, VT_BSTR, BytesFile(c.name, *c.bytes).c_str());
    EXPECT_EQ(SendMessageW(hwnd, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(list.GetProperty(4, VT_I4), 0);
    EXPECT_EQ(Chosen(), std::vector<LONG>{0});
    // Another name is needed to load the first file again.
    list.SetProperty(3, VT_BSTR, u"");
  }
}

// The current icon set by property 4: the same number again or one beyond
// the icons fires nothing; 0 clears it.
TEST_F(IconDisplayListTest, SettingTheCurrentIconFiresOnlyOnAChange) {
  CBxAliasWnd& list = Make(u"BWIconDisplay10", 43);
  list.SetProperty(3, VT_BSTR, IconFile("icon_list_current.ico", 3).c_str());
  dialog_.events.clear();
  for (LONG value : {2, 2, 4, -1, 3, 0, 0}) list.SetProperty(4, VT_I4, value);
  EXPECT_EQ(Chosen(), (std::vector<LONG>{2, 3, 0}));
  EXPECT_EQ(list.GetProperty(4, VT_I4), 0);
}

// The items' names for screen readers: "アイコン" and the 1-based number.
TEST_F(IconDisplayListTest, ItemsAreNamedIconAndTheirNumber) {
  CBxAliasWnd& list = Make(u"BWIconDisplay10", 44);
  HWND hwnd = list.GetSafeHwnd();
  list.SetProperty(3, VT_BSTR, IconFile("icon_list_names.ico", 12).c_str());
  const std::u16string twelfth = u"アイコン12";
  EXPECT_EQ(SendMessageW(hwnd, LB_GETTEXTLEN, 11, 0), static_cast<LRESULT>(twelfth.size()));
  char16_t text[32];
  std::fill(std::begin(text), std::end(text), u'#');
  EXPECT_EQ(SendMessageW(hwnd, LB_GETTEXT, 11, reinterpret_cast<LPARAM>(text)),
            static_cast<LRESULT>(twelfth.size()));
  EXPECT_EQ(std::u16string(text), twelfth);
  EXPECT_EQ(SendMessageW(hwnd, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text)), 5);
  EXPECT_EQ(std::u16string(text), u"アイコン2");
  EXPECT_EQ(SendMessageW(hwnd, LB_GETTEXTLEN, 12, 0), LB_ERR);
  EXPECT_EQ(SendMessageW(hwnd, LB_GETTEXT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)),
            LB_ERR);
}

// Normal (the third icon chosen), focused and disabled: framed cells on the
// button face, the chosen one sunken, the area beside the cells in the
// button shadow colour.
TEST_F(IconDisplayListTest, TheListLooksLikeItsReferencePictures) {
  const std::string path = ::testing::TempDir() + "icon_list_coloured.ico";
  test_support::WriteColouredIconFile(path,
                                      {0xC00000, 0x00A000, 0x0000C0, 0xC0C000, 0x00C0C0, 0xC000C0});
  files_.push_back(path);
  CBxAliasWnd& list = Make(u"BWIconDisplay10", 45, {10, 10, 310, 80});
  HWND hwnd = list.GetSafeHwnd();
  list.SetProperty(3, VT_BSTR, std::u16string(path.begin(), path.end()).c_str());
  list.SetProperty(4, VT_I4, 3);
  const auto expect = [&](const std::string& name) {
    HWND dialog = dialog_.GetSafeHwnd();
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(dialog);
    controltest::Pump();
    const testsupport::Picture written = testsupport::WrittenWindowPicture(dialog, name + ".png");
    testsupport::Picture picture;
    picture.width = 320;
    picture.height = 90;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        picture.pixels.push_back(testsupport::WindowPicturePixel(dialog, written, x, y));
      }
    }
    EXPECT_TRUE(testsupport::MatchesReferencePicture(picture, "controls/" + name + ".png"));
  };
  SetFocus(dialog_.GetSafeHwnd());
  expect("icon_list_normal");
  SetFocus(hwnd);
  expect("icon_list_focused");
  SetFocus(dialog_.GetSafeHwnd());
  EnableWindow(hwnd, FALSE);
  expect("icon_list_disabled");
}

}  // namespace

namespace {

using controltest::ControlRoadTest;

class IconDisplayListBaseTest : public ControlRoadTest {};

// The list takes no text (its input method is detached) and fires the
// stock events: a click reaches the dialog as Click (-600) besides event 1.
TEST_F(IconDisplayListBaseTest, ItFiresTheStockEventsAndTakesNoText) {
  CBxAliasWnd& list = Make(u"BWIconDisplay10", 46);
  HWND hwnd = list.GetSafeHwnd();
  EXPECT_TRUE(BwZemaIsDetached(hwnd));
  dialog_.events.clear();
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  std::vector<DISPID> seen;
  for (const controltest::SeenEvent& e : dialog_.events) seen.push_back(e.dispid);
  EXPECT_NE(std::find(seen.begin(), seen.end(), -600), seen.end());
}

// Stored properties load only from data of the list's own version.
TEST_F(IconDisplayListBaseTest, OnlyDataOfItsOwnVersionLoads) {
  const auto stored = [](DWORD version) {
    CArchive out;
    CArchivePropExchange store(out);
    store.ExchangeVersion(version, version, TRUE);
    LONG extent = 100;
    ULONG props = kStockEnabled;
    BOOL enabled = FALSE;
    PX_Long(&store, u"_ExtentX", extent);
    PX_Long(&store, u"_ExtentY", extent);
    PX_ULong(&store, u"_StockProps", props);
    PX_Bool(&store, u"Enabled", enabled);
    return out.Stored();
  };
  UINT id = 47;
  for (const auto& [version, enabled] : {std::pair<DWORD, BOOL>{0x10002, TRUE}, {0x10001, FALSE}}) {
    SCOPED_TRACE(version);
    CBxAliasWnd& list = Make(u"BWIconDisplay10", id++);
    const std::vector<BYTE> data = stored(version);
    CArchive in(data);
    Control<BWIconDisplay10>(list).StockPart().LoadProperties(in);
    EXPECT_EQ(IsWindowEnabled(list.GetSafeHwnd()), enabled);
  }
}

// The line-style list fires every stock event, the select all but the
// double click: a click on each reaches the dialog as Click (-600).
TEST_F(IconDisplayListBaseTest, TheLineStylePickersFireTheirStockEvents) {
  for (LPCWSTR name : {u"BWLineStyleList10", u"BWLineStyleSelect10"}) {
    SCOPED_TRACE(std::u16string(name).size());
    CBxAliasWnd& picker = Make(name, 60, {10, 10, 150, 200});
    HWND hwnd = picker.GetSafeHwnd();
    IBxCtrl* part = FindNativeControl(hwnd);
    ASSERT_TRUE(part);
    dialog_.events.clear();
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    bool clicked = false;
    for (const controltest::SeenEvent& e : dialog_.events) clicked |= e.dispid == -600;
    EXPECT_TRUE(clicked);
    SendMessageW(hwnd, CB_SHOWDROPDOWN, FALSE, 0);
    DestroyWindow(hwnd);
  }
}

}  // namespace
