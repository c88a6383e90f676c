// The catalog browser's location combo on the stand-in catalog source: a
// drop-down-list combo drawn by its owner, attached to the controller in a
// parent window. Texts from the entries' data, Backspace going up and
// closing the list, the open list as wide as its widest indented entry,
// the keys, choosing a location, the item heights, the accessible value
// and the picture of the open list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BxAccessible.h"
#include "CatalogBrowser.h"
#include "CatalogLocationCombo.h"
#include "ControlTestSupport.h"
#include "TestSupport.h"
#include "WindowPicture.h"
#include "bwvda/VdaCatalog.h"
#include "bwvda/VdaCatalogScript.h"
#include "bwvda/VdaContainer.h"
#include "com/Accessible.h"
#include "com/Bstr.h"
#include "win/Font.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Modules.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"
#include "win/WinEvents.h"

namespace catalogcombo_test {
namespace {

constexpr UINT kComboId = 42;
constexpr LONG kNavigateUp = 0xFF00;
constexpr LONG kNavigateToObject = 0xFD00;
constexpr int kNavigateSlot = 6;

struct Place {
  int level;
  const char16_t* text;
};

std::vector<BwCatalogCall> Navigations(LONG code) {
  std::vector<BwCatalogCall> found;
  for (const BwCatalogCall& call : BwVdaCatalogCalls())
    if (call.slot == kNavigateSlot && !call.args.empty() && call.args[0] == code)
      found.push_back(call);
  return found;
}

class CatalogLocationComboTest : public testing::Test {
 protected:
  void SetUp() override {
    controltest::GuardWindows(guard_);
    guard_.Reset([] { BwVdaCatalogReset(); });
    ASSERT_TRUE(
        parent_.CreateEx(0, nullptr, u"parent", WS_POPUP | WS_VISIBLE, 0, 0, 260, 260, nullptr, 0));
  }
  void TearDown() override {
    combo_.reset();
    controltest::Pump();
    parent_.DestroyWindow();
  }

  // The combo over the places given, the current one chosen.
  void Start(const std::vector<Place>& places, int current) {
    BwCatalogScript script;
    for (const Place& place : places) {
      VdaCatalogLocation fields{place.level, 2 * place.level, 2 * place.level + 1, 0, place.text};
      VdaObject location = nullptr;
      ASSERT_EQ(VdaCreateCatalogLocation(&fields, &location), 0);
      script.locations.push_back(location);
    }
    script.currentLocation = current;
    const BwCatalogScript loaded = script;
    BwVdaCatalogLoad(std::move(script));
    // The script keeps references of its own.
    for (VdaObject location : loaded.locations) VdaFreeObject(location);
    controller_ = CCatalogBrowser::Create(0, u"C:\\", 0);
    ASSERT_NE(controller_, nullptr);
    HWND hwnd = MakeWindow();
    ASSERT_NE(hwnd, nullptr);
    combo_ = std::make_unique<CCatalogLocationCombo>();
    controller_->AttachCombo(combo_.get(), kComboId, &parent_);
    ASSERT_EQ(combo_->GetSafeHwnd(), hwnd);
    controller_->Start();
    Settle();
  }
  // A drop-down list 150 wide whose field and list take 200.
  HWND MakeWindow() {
    return CreateWindowExW(
        0, WC_COMBOBOXW, u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 10, 10,
        150, 200, parent_.GetSafeHwnd(), reinterpret_cast<HMENU>(kComboId), nullptr, nullptr);
  }
  void Settle() {
    BwVdaCatalogWait(controller_->Source());
    controltest::Pump();
  }
  HWND Combo() { return combo_->GetSafeHwnd(); }
  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(Combo(), message, wParam, lParam);
  }
  bool Dropped() { return Send(CB_GETDROPPEDSTATE) != 0; }
  std::u16string Text(int index) {
    const LRESULT length = Send(CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
    if (length < 0) return u"(none)";
    std::u16string text(static_cast<size_t>(length) + 1, u'?');
    EXPECT_EQ(Send(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data())),
              length);
    EXPECT_EQ(text.back(), u'\0');
    text.pop_back();
    return text;
  }
  // The open list: the pop-up just below the combo.
  HWND OpenList() {
    RECT r{};
    GetWindowRect(Combo(), &r);
    HWND below = WindowFromPoint(POINT{r.left + 5, r.bottom + 3});
    char16_t name[16] = {};
    if (below) GetClassNameW(below, name, 16);
    return std::u16string(name) == u"ComboLBox" ? below : nullptr;
  }
  int TextWidth(const char16_t* text) {
    HDC dc = GetDC(Combo());
    HGDIOBJ old = nullptr;
    if (auto font = reinterpret_cast<HFONT>(Send(WM_GETFONT))) old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text, static_cast<int>(std::char_traits<char16_t>::length(text)),
                          &size);
    if (old) SelectObject(dc, old);
    ReleaseDC(Combo(), dc);
    return size.cx;
  }

  testsupport::ProcessStateGuard guard_;
  CWnd parent_;
  CCatalogBrowser* controller_ = nullptr;
  std::unique_ptr<CCatalogLocationCombo> combo_;
};

const std::vector<Place> kPlaces = {{0, u"デスクトップ"},
                                    {1, u"マイコンピュータ"},
                                    {2, u"C:"},
                                    {3, u"Documents"},
                                    {3, u""},
                                    {2, u"D:"}};

// Closed, the combo holds the current location the controller set; open,
// the source's list. Every text comes from the entries' data: an empty
// one answers 0, an index without entry CB_ERR.
TEST_F(CatalogLocationComboTest, TextsComeFromTheEntries) {
  ASSERT_NO_FATAL_FAILURE(Start(kPlaces, 3));
  ASSERT_EQ(Send(CB_GETCOUNT), 1);
  EXPECT_EQ(Text(0), u"Documents");
  EXPECT_EQ(Send(CB_GETLBTEXTLEN, 1), CB_ERR);
  EXPECT_EQ(Send(CB_GETLBTEXT, 1, 0), CB_ERR);

  Send(CB_SHOWDROPDOWN, TRUE);
  ASSERT_TRUE(Dropped());
  ASSERT_EQ(Send(CB_GETCOUNT), 6);
  EXPECT_EQ(Send(CB_GETCURSEL), 3);
  EXPECT_EQ(Text(0), u"デスクトップ");
  EXPECT_EQ(Text(2), u"C:");
  EXPECT_EQ(Send(CB_GETLBTEXTLEN, 4), 0);
  EXPECT_EQ(Text(4), u"");
  EXPECT_EQ(Send(CB_GETLBTEXTLEN, 6), CB_ERR);
  const auto* entry = combo_->Entry(3);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->level, 3);
  EXPECT_EQ(entry->image, 6);
  EXPECT_EQ(entry->selectedImage, 7);
}

// The controller's refill adds the locations one by one; each answers its
// text from its entry, an empty one 0, and deleting an entry frees it.
TEST_F(CatalogLocationComboTest, EntriesAnswerTheirOwnTexts) {
  HWND hwnd = MakeWindow();
  ASSERT_NE(hwnd, nullptr);
  combo_ = std::make_unique<CCatalogLocationCombo>();
  ASSERT_TRUE(combo_->SubclassWindow(hwnd));
  const VdaCatalogLocation desktop{0, 0, 1, 0, u"デスクトップ"};
  const VdaCatalogLocation unnamed{1, 2, 3, 0, u""};
  EXPECT_EQ(combo_->AddLocation(desktop), 0);
  EXPECT_EQ(combo_->AddLocation(unnamed), 1);
  EXPECT_EQ(Text(0), u"デスクトップ");
  EXPECT_EQ(Send(CB_GETLBTEXTLEN, 1), 0);
  EXPECT_EQ(Text(1), u"");
  EXPECT_EQ(Send(CB_GETLBTEXTLEN, 2), CB_ERR);
  Send(CB_DELETESTRING, 0);
  ASSERT_EQ(Send(CB_GETCOUNT), 1);
  EXPECT_EQ(combo_->Entry(0)->level, 1);
  EXPECT_EQ(Send(CB_GETLBTEXTLEN, 0), 0);
}

// Levels come from the source: one beyond reason is held at the deepest
// indent the combo draws (255), a negative one at none, so that the
// widths and indents stay in range.
TEST_F(CatalogLocationComboTest, LevelsOutOfRangeAreHeldToTheIndentsDrawn) {
  HWND hwnd = MakeWindow();
  ASSERT_NE(hwnd, nullptr);
  combo_ = std::make_unique<CCatalogLocationCombo>();
  ASSERT_TRUE(combo_->SubclassWindow(hwnd));
  const VdaCatalogLocation shallow{-0x10000000, 0, 1, 0, u"up"};
  EXPECT_EQ(combo_->AddLocation(shallow), 0);
  EXPECT_EQ(combo_->Entry(0)->level, 0);
  EXPECT_EQ(Send(CB_GETDROPPEDWIDTH), 150);
  const VdaCatalogLocation deep{0x10000000, 0, 1, 0, u"deep"};
  EXPECT_EQ(combo_->AddLocation(deep), 1);
  EXPECT_EQ(combo_->Entry(1)->level, 255);
  EXPECT_EQ(Send(CB_GETDROPPEDWIDTH), TextWidth(u"deep") + 2 * GetSystemMetrics(SM_CXBORDER) +
                                          255 * 8 + 2 + GetSystemMetrics(SM_CXVSCROLL));
  // The open list draws both entries at their held indents.
  Send(CB_SHOWDROPDOWN, TRUE);
  ASSERT_TRUE(Dropped());
  UpdateWindow(OpenList());
  Send(CB_SHOWDROPDOWN, FALSE);
}

// Backspace goes up one level and closes an open list; closed, it goes up
// and leaves the list closed.
TEST_F(CatalogLocationComboTest, BackspaceGoesUpAndClosesTheList) {
  ASSERT_NO_FATAL_FAILURE(Start(kPlaces, 3));
  Send(CB_SHOWDROPDOWN, TRUE);
  ASSERT_TRUE(Dropped());
  Send(WM_KEYDOWN, VK_BACK);
  EXPECT_FALSE(Dropped());
  EXPECT_EQ(OpenList(), nullptr);
  EXPECT_EQ(Navigations(kNavigateUp).size(), 1u);
  Send(WM_KEYDOWN, VK_BACK);
  EXPECT_FALSE(Dropped());
  EXPECT_EQ(Navigations(kNavigateUp).size(), 2u);
}

// With twenty locations the open list is as wide as the widest entry with
// its indent, the borders and the scroll bar; a narrow list keeps the
// combo's width.
TEST_F(CatalogLocationComboTest, TheOpenListIsAsWideAsItsWidestIndentedEntry) {
  std::vector<std::u16string> texts;
  std::vector<Place> places;
  for (int i = 0; i < 20; ++i) {
    texts.push_back(u"Folder " + std::u16string(static_cast<size_t>(i % 7) * 3, u'x'));
  }
  for (int i = 0; i < 20; ++i) places.push_back(Place{i % 5, texts[i].c_str()});
  ASSERT_NO_FATAL_FAILURE(Start(places, 0));
  int widest = 0;
  for (int i = 0; i < 20; ++i) {
    widest = std::max(widest, TextWidth(texts[i].c_str()) + 2 * GetSystemMetrics(SM_CXBORDER) +
                                  (i % 5) * 8 + 2 + GetSystemMetrics(SM_CXVSCROLL));
  }
  ASSERT_GT(widest, 150);
  Send(CB_SHOWDROPDOWN, TRUE);
  ASSERT_EQ(Send(CB_GETCOUNT), 20);
  EXPECT_EQ(Send(CB_GETDROPPEDWIDTH), widest);
  HWND list = OpenList();
  ASSERT_NE(list, nullptr);
  RECT r{};
  GetWindowRect(list, &r);
  EXPECT_EQ(r.right - r.left, widest);
  // A refill of short names starts from the combo's width again.
  Send(CB_SHOWDROPDOWN, FALSE);
  combo_->Clear();
  EXPECT_EQ(Send(CB_GETDROPPEDWIDTH), 150);
}

// The arrows: closed, Left and Up change nothing and Right and Down open
// the list; open, they move through it. Choosing an entry navigates there.
TEST_F(CatalogLocationComboTest, ArrowsOpenTheListAndAChoiceNavigates) {
  ASSERT_NO_FATAL_FAILURE(Start(kPlaces, 3));
  for (WPARAM key : {VK_LEFT, VK_UP}) {
    Send(WM_KEYDOWN, key);
    EXPECT_FALSE(Dropped());
    EXPECT_EQ(Send(CB_GETCURSEL), 0);
  }
  Send(WM_KEYDOWN, VK_RIGHT);
  EXPECT_TRUE(Dropped());
  EXPECT_EQ(Send(CB_GETCURSEL), 3);
  Send(WM_KEYDOWN, VK_DOWN);
  EXPECT_TRUE(Dropped());
  EXPECT_EQ(Send(CB_GETCURSEL), 4);
  Send(WM_KEYDOWN, VK_UP);
  Send(WM_KEYDOWN, VK_UP);
  EXPECT_EQ(Send(CB_GETCURSEL), 2);
  EXPECT_TRUE(Navigations(kNavigateToObject).empty());
  Send(WM_KEYDOWN, VK_RETURN);
  EXPECT_FALSE(Dropped());
  const std::vector<BwCatalogCall> went = Navigations(kNavigateToObject);
  ASSERT_EQ(went.size(), 1u);
  ASSERT_EQ(went[0].objects.size(), 1u);
  EXPECT_EQ(std::u16string(static_cast<const VdaCatalogLocation*>(went[0].objects[0])->text),
            u"C:");
  EXPECT_FALSE(controller_->HoldsLocations());
}

// Attaching sets the field's and the list's item heights from the font:
// its height (at least 14) and 2.
TEST_F(CatalogLocationComboTest, AttachingSetsTheItemHeights) {
  ASSERT_NO_FATAL_FAILURE(Start(kPlaces, 0));
  HDC dc = GetDC(Combo());
  HGDIOBJ old = nullptr;
  if (auto font = reinterpret_cast<HFONT>(Send(WM_GETFONT))) old = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  if (old) SelectObject(dc, old);
  ReleaseDC(Combo(), dc);
  const int h = std::max(static_cast<int>(metrics.tmHeight), 14);
  EXPECT_EQ(Send(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)), h + 2);
  EXPECT_EQ(Send(CB_GETITEMHEIGHT, 0), h + 2);
}

// The accessible object answers the chosen entry's text as the combo's
// value.
TEST_F(CatalogLocationComboTest, TheAccessibleValueIsTheChosenText) {
  // The accessibility library is found on the library path; the path is put
  // back afterwards, as other tests find other modules there.
  const char* path = std::getenv("BW_LIBRARY_PATH");
  const std::optional<std::string> kept = path ? std::optional<std::string>(path) : std::nullopt;
  guard_.AtEnd([kept] {
    if (kept)
      setenv("BW_LIBRARY_PATH", kept->c_str(), 1);
    else
      unsetenv("BW_LIBRARY_PATH");
  });
  setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/byname").c_str(), 1);
  guard_.Reset([] { ResetAccessibilityState(); });
  ASSERT_NO_FATAL_FAILURE(Start(kPlaces, 2));
  const LRESULT answer = Send(WM_GETOBJECT, 0, OBJID_CLIENT);
  ASSERT_GT(answer, 0);
  EXPECT_EQ(Send(WM_GETOBJECT, 0, OBJID_WINDOW), 0);
  auto take = reinterpret_cast<ObjectFromLresultProc>(
      GetProcAddress(GetModuleHandleW(u"oleacc.dll"), "ObjectFromLresult"));
  ASSERT_NE(take, nullptr);
  IAccessible* object = nullptr;
  ASSERT_EQ(take(answer, IID_IAccessible, 0, reinterpret_cast<void**>(&object)), S_OK);
  VARIANT self;
  VariantInit(&self);
  BSTR value = nullptr;
  EXPECT_EQ(object->get_accValue(self, &value), S_OK);
  EXPECT_EQ(std::u16string(value ? com::BstrView(value) : u""), u"C:");
  SysFreeString(value);
  VARIANT wrong;
  VariantInit(&wrong);
  wrong.vt = VT_I4;
  wrong.lVal = 99;
  EXPECT_EQ(object->get_accValue(wrong, &value), E_INVALIDARG);
  EXPECT_EQ(object->get_accValue(self, nullptr), E_INVALIDARG);
  object->Release();
}

// The open list as a user sees it: the places indented by level, the
// current one chosen, under the field that shows it flush left.
TEST_F(CatalogLocationComboTest, PictureOfTheOpenList) {
  ASSERT_NO_FATAL_FAILURE(Start(kPlaces, 3));
  Send(CB_SHOWDROPDOWN, TRUE);
  HWND list = OpenList();
  ASSERT_NE(list, nullptr);
  UpdateWindow(Combo());
  UpdateWindow(list);
  testsupport::Picture picture =
      testsupport::WrittenWindowPicture(Combo(), "catalog_combo_field.png");
  const testsupport::Picture open =
      testsupport::WrittenWindowPicture(list, "catalog_combo_list.png");
  // The list is a pop-up of its own: it goes into the picture where it
  // shows on the screen.
  RECT frame{}, at{};
  GetWindowRect(parent_.GetSafeHwnd(), &frame);
  GetWindowRect(list, &at);
  for (int y = 0; y < open.height; ++y) {
    for (int x = 0; x < open.width; ++x) {
      const int px = at.left - frame.left + x;
      const int py = at.top - frame.top + y;
      if (px < picture.width && py < picture.height)
        picture.pixels[static_cast<size_t>(py) * picture.width + px] =
            open.pixels[static_cast<size_t>(y) * open.width + x];
    }
  }
  RECT area{};
  GetWindowRect(Combo(), &area);
  UnionRect(&area, &area, &at);
  EXPECT_TRUE(testsupport::MatchesReferencePicture(
      testsupport::PictureOfArea(Combo(), picture, area), "controls/catalog_combo.png"));
}

}  // namespace
}  // namespace catalogcombo_test
