// The toolbar window class, its items and its message protocol, driven as
// a dialog drives it: through CBxToolBarCtrl and the private messages.
#include <cstring>
#include <set>

#include "ToolbarTestSupport.h"
#include "zemalib/Zema.h"

namespace {

using toolbartest::ToolbarTest;

// An empty fixture that adds only a suite name, so these insertion and record tests are grouped
// and can be filtered apart from the message tests below. GoogleTest builds a new fixture object
// for each test, so no toolbar or owner state carries over in it.
class ToolbarItems : public ToolbarTest {};

// Traces the item count through the table: -1 appends at 0, 1 equals the count and appends, 3
// exceeds the count of 2, -2 is refused, 0 inserts in front, 3 again equals the count, and 5
// exceeds 4. Reordering or adding a row changes the expected answers of the rows after it.
TEST_F(ToolbarItems, InsertionAppendsAtMinusOneOrTheCountAndRefusesOtherPositions) {
  auto bar = MakeToolbar(0, 0, 300, 40, 77);
  ToolbarButtonInfo button{};
  button.item.kind = 2;
  struct Case {
    int position;
    LRESULT expected;
  };
  // Each insertion runs against the count left by the ones before it.
  const Case cases[] = {{-1, 0}, {1, 1}, {3, -1}, {-2, -1}, {0, 0}, {3, 3}, {5, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    // Sampled before the insertion so that a refused position is shown to leave the count alone,
    // not just to answer -1.
    const LRESULT before = Send(*bar, BFXTB_GETITEMCOUNT);
    EXPECT_EQ(SendRecord(*bar, BFXTB_INSERTBUTTON, static_cast<WPARAM>(c.position), &button),
              c.expected);
    EXPECT_EQ(Send(*bar, BFXTB_GETITEMCOUNT), before + (c.expected >= 0 ? 1 : 0));
  }
  // The wrong kind and a null record are refused alike.
  ToolbarItemInfo item{};
  // Each insert message demands its own kind: 1 for a plain item and 2 for a button. The records
  // here carry the other's kind.
  item.kind = 2;
  EXPECT_EQ(SendRecord(*bar, BFXTB_INSERTITEM, static_cast<WPARAM>(-1), &item), -1);
  button.item.kind = 1;
  EXPECT_EQ(SendRecord(*bar, BFXTB_INSERTBUTTON, static_cast<WPARAM>(-1), &button), -1);
  EXPECT_EQ(Send(*bar, BFXTB_INSERTBUTTON, static_cast<WPARAM>(-1), 0), -1);
  EXPECT_EQ(Send(*bar, BFXTB_GETITEMCOUNT), 4);
}

// Inserts buttons with more bits than are allowed and reads back what was kept. In the second row
// style 0xFFFD comes back as 0x301: bit 0x004 is dropped because 0x002 is missing. State 0xFFFF
// shrinks to 0x10F and layout 0xFF to 0x77.
TEST_F(ToolbarItems, RecordsAreCleanedOnInsertion) {
  auto bar = MakeToolbar(0, 0, 300, 40, 77);
  struct Case {
    // No wanted value exists for the behaviour, because the test derives it as the low byte of the
    // input: 0x1FF must read back as 0xFF.
    WORD style, state, behaviour, mark, layout;
    WORD wantStyle, wantState, wantMark, wantLayout;
  };
  const Case cases[] = {
      // Checked with style 0 becomes a check button.
      {0, 0x004, 0, 0, 0, 0x001, 0x004, 0, 0},
      // Kept masks; the triangle goes without the drop-down bit; mark 3 is 0.
      {0xFFFF & ~0x002, 0xFFFF, 0x1FF, 3, 0xFF, 0x301, 0x10F, 0, 0x77},
      // The triangle stays with the drop-down bit.
      {0x006, 0x001, 0, 2, 0x01, 0x006, 0x001, 2, 0x01},
  };
  for (const Case& c : cases) {
    // The layout comes before the style in this call but last in the table row, so keep the two
    // orders apart when adding a field.
    const int index = bar->InsertButton(5, c.layout, c.style, c.state, c.behaviour, c.mark, 9, -1);
    ToolbarButtonInfo info{};
    ASSERT_EQ(SendRecord(*bar, BFXTB_GETBUTTONINFO, index, &info), 1);
    EXPECT_EQ(toolbartest::Val(info.style), c.wantStyle);
    EXPECT_EQ(toolbartest::Val(info.state), c.wantState);
    EXPECT_EQ(toolbartest::Val(info.behaviour), c.behaviour & 0xFF);
    EXPECT_EQ(toolbartest::Val(info.markKind), c.wantMark);
    EXPECT_EQ(toolbartest::Val(info.item.layoutFlags), c.wantLayout);
    EXPECT_EQ(toolbartest::Val(info.item.userValue), 9u);
  }
}

// Deletes items 1 and 2 of five, which leaves three, so index 3 is then out of range and refused.
// Four insertions bring the count to 7, and every id must be nonzero, unique and map back to its
// index.
TEST_F(ToolbarItems, ItemIdsAreNeverZeroAndNeverRepeatAfterDeletions) {
  auto bar = MakeToolbar(0, 0, 300, 40, 77);
  for (int i = 0; i < 5; ++i) bar->InsertItem(0, 0, -1);
  ASSERT_EQ(Send(*bar, BFXTB_DELETEITEM, 1), 1);
  ASSERT_EQ(Send(*bar, BFXTB_DELETEITEM, 2), 1);
  EXPECT_EQ(Send(*bar, BFXTB_DELETEITEM, 3), 0);
  // Every button goes in at position 1 and pushes the earlier ones right, so ids and positions run
  // in different orders. A lookup that took ids to be sorted by position would fail the check
  // below.
  for (int i = 0; i < 4; ++i) bar->InsertButton(0, 0, 0, 1, 0, 0, 0, 1);
  std::set<uint32_t> ids;
  const int count = static_cast<int>(Send(*bar, BFXTB_GETITEMCOUNT));
  ASSERT_EQ(count, 7);
  for (int i = 0; i < count; ++i) {
    ToolbarItemInfo info{};
    ASSERT_EQ(SendRecord(*bar, BFXTB_GETITEMINFO, i, &info), 1);
    EXPECT_NE(toolbartest::Val(info.itemId), 0u);
    EXPECT_TRUE(ids.insert(toolbartest::Val(info.itemId)).second) << toolbartest::Val(info.itemId);
    EXPECT_EQ(Send(*bar, BFXTB_IDTOINDEX, 0, info.itemId), i);
  }
}

TEST_F(ToolbarItems, ACreateParameterWithoutTheTagGivesAnOrdinaryToolbar) {
  // The class must be registered first, since both windows are created directly by class name and
  // not through the wrapper.
  ASSERT_TRUE(RegisterToolbarClass(nullptr));
  // Mirrors the tag and window fields of the real create block, but with a different tag, so only
  // the tag value can make the toolbar ignore it.
  struct {
    uint32_t tag;
    HWND notify;
  } params{0x12345678, nullptr};
  HWND plain = CreateWindowExW(0, kToolbarClassName, nullptr, WS_CHILD, 0, 0, 100, 30, owner_,
                               nullptr, nullptr, &params);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(Send(plain, BFXTB_QUERYFLYOUT), 0);
  // The setter answers the previous notify window, which makes it usable as a getter. The null
  // handle in the block was not taken; the parent is used instead.
  EXPECT_EQ(Send(plain, BFXTB_SETNOTIFYWINDOW, 0), reinterpret_cast<LRESULT>(owner_.GetSafeHwnd()));

  // This window has no parent, so the notify window it reports can only have come from the tagged
  // block.
  ToolbarCreateParams tagged{kToolbarBlockTag, owner_.GetSafeHwnd()};
  HWND flyout = CreateWindowExW(0, kToolbarClassName, nullptr, WS_POPUP, 0, 0, 100, 30, nullptr,
                                nullptr, nullptr, &tagged);
  ASSERT_NE(flyout, nullptr);
  EXPECT_EQ(Send(flyout, BFXTB_QUERYFLYOUT), kToolbarFlyoutAnswer);
  EXPECT_EQ(Send(flyout, BFXTB_SETNOTIFYWINDOW, 0),
            reinterpret_cast<LRESULT>(owner_.GetSafeHwnd()));
  // A new toolbar takes no input-method composition.
  EXPECT_TRUE(BwZemaIsDetached(plain));
}

class ToolbarMessages : public ToolbarTest {};

TEST_F(ToolbarMessages, CheckButtonTakesZeroOneTwoAndRefusesOthers) {
  auto bar = MakeToolbar(0, 0, 300, 40, 77);
  const int check = AddButton(*bar, 10, kTbbCheck);
  const int plain = AddButton(*bar, 11);
  // Reads the state back through the button record, so the checks see what the toolbar stored and
  // not merely what the setter answered.
  auto state = [&](int index) {
    ToolbarButtonInfo info{};
    SendRecord(*bar, BFXTB_GETBUTTONINFO, index, &info);
    return info.state;
  };
  ASSERT_EQ(Send(*bar, BFXTB_CHECKBUTTON, check, 1), 1);
  EXPECT_EQ(state(check), kTbstEnabled | kTbstChecked);
  EXPECT_EQ(Send(*bar, BFXTB_CHECKBUTTON, check, 3), 0);
  EXPECT_EQ(Send(*bar, BFXTB_CHECKBUTTON, check, 0xFFFF), 0);  // -1
  EXPECT_EQ(state(check), kTbstEnabled | kTbstChecked);
  // Indeterminate replaces checked: the two bits are never left set together by this change.
  ASSERT_EQ(Send(*bar, BFXTB_CHECKBUTTON, check, 2), 1);
  EXPECT_EQ(state(check), kTbstEnabled | kTbstIndeterminate);
  EXPECT_EQ(Send(*bar, BFXTB_CHECKBUTTON, plain, 1), 0);
  EXPECT_EQ(state(plain), kTbstEnabled);
  // A style without the check bit clears checked and indeterminate.
  ASSERT_EQ(Send(*bar, BFXTB_SETBUTTONSTYLE, check, 0), 1);
  EXPECT_EQ(state(check), kTbstEnabled);
  // The drop-down bit is fixed at insertion.
  const int split = AddButton(*bar, 12, kTbbDropDown);
  ASSERT_EQ(Send(*bar, BFXTB_SETBUTTONSTYLE, split, kTbbTriangle), 1);
  EXPECT_EQ(Send(*bar, BFXTB_GETBUTTONSTYLE, split), kTbbDropDown | kTbbTriangle);
  // The call succeeds, yet the style stays 0: the drop-down bit cannot be added after insertion,
  // and the triangle does not survive without it.
  ASSERT_EQ(Send(*bar, BFXTB_SETBUTTONSTYLE, plain, kTbbDropDown | kTbbTriangle), 1);
  EXPECT_EQ(Send(*bar, BFXTB_GETBUTTONSTYLE, plain), 0);
}

TEST_F(ToolbarMessages, ImageSetCountAndButtonSizeFollowTheirRules) {
  auto bar = MakeToolbar(0, 0, 300, 40, 77);
  EXPECT_EQ(Send(*bar, BFXTB_SETIMAGESETCOUNT, 0), 0);
  ASSERT_EQ(Send(*bar, BFXTB_SETIMAGESETCOUNT, 3), 1);
  // Valid set numbers run from 0 to the count less one, so with three sets 2 is accepted and 3 is
  // refused.
  ASSERT_EQ(Send(*bar, BFXTB_SETIMAGESET, 2), 1);
  EXPECT_EQ(Send(*bar, BFXTB_SETIMAGESET, 3), 0);
  ASSERT_EQ(Send(*bar, BFXTB_SETIMAGESETCOUNT, 2), 1);
  EXPECT_EQ(Send(*bar, BFXTB_GETIMAGESET), 0);  // 2 is not below the new count
  AddButton(*bar, 1);
  // With a button present the count can no longer be lowered from 2 to 1, and the refused call
  // leaves it at 2.
  EXPECT_EQ(Send(*bar, BFXTB_SETIMAGESETCOUNT, 1), 0);
  EXPECT_EQ(Send(*bar, BFXTB_GETIMAGESETCOUNT), 2);

  int32_t small[2] = {6, 24};
  EXPECT_EQ(SendRecord(*bar, BFXTB_SETBUTTONSIZE, 0, small), 0);
  // Layout and painting must finish first. Otherwise a leftover update region would hide whether
  // setting the same size invalidates anything.
  LayOut(*bar);
  UpdateWindow(*bar);
  int32_t same[2] = {24, 24};
  EXPECT_EQ(SendRecord(*bar, BFXTB_SETBUTTONSIZE, 0, same), 1);
  RECT update{};
  EXPECT_FALSE(GetUpdateRect(*bar, &update, FALSE));  // nothing to repaint
  int32_t larger[2] = {30, 20};
  EXPECT_EQ(SendRecord(*bar, BFXTB_SETBUTTONSIZE, 0, larger), 1);
  EXPECT_TRUE(GetUpdateRect(*bar, &update, FALSE));
  int32_t size[2]{};
  EXPECT_EQ(SendRecord(*bar, BFXTB_GETITEMSIZE, 0, size), 1);
  EXPECT_EQ(size[0], 30);
  EXPECT_EQ(size[1], 20);
}

// Command 5 sits at indices 0, 2 and 4. With room for two, the call stores 0 and 2 but still
// answers 3, so a caller can count first with a null array and then size its buffer. The -9 filler
// proves that the third slot was not written.
TEST_F(ToolbarMessages, FindCommandCountsAndStoresAtMostMax) {
  auto bar = MakeToolbar(0, 0, 300, 40, 77);
  for (UINT command : {5u, 6u, 5u, 7u, 5u}) AddButton(*bar, command);
  EXPECT_EQ(bar->FindCommand(5, 0, nullptr), 3);
  EXPECT_EQ(Send(*bar, BFXTB_FINDCOMMAND, 5, 0), 3);
  int indices[3] = {-9, -9, -9};
  EXPECT_EQ(bar->FindCommand(5, 2, indices), 3);
  EXPECT_EQ(indices[0], 0);
  EXPECT_EQ(indices[1], 2);
  EXPECT_EQ(indices[2], -9);
  EXPECT_EQ(bar->FindCommand(8, 3, indices), 0);
}

TEST_F(ToolbarMessages, TextsOfButtonsAndPlainItems) {
  auto bar = MakeToolbar(0, 0, 300, 40, 77);
  const int button = AddButton(*bar, 1, kTbbText);
  const int item = bar->InsertItem(0, 0, -1);
  char buffer[64] = "unchanged";
  // A plain item answers -1, not 0, which keeps "has no text" apart from an empty text, and the
  // buffer is left untouched.
  EXPECT_EQ(SendRecord(*bar, BFXTB_GETBUTTONTEXT, item, buffer), -1);
  EXPECT_EQ(Send(*bar, BFXTB_GETBUTTONTEXTLENGTH, item), -1);
  EXPECT_STREQ(buffer, "unchanged");
  EXPECT_EQ(Send(*bar, BFXTB_SETBUTTONTEXT, item, reinterpret_cast<LPARAM>("x")), 0);

  ASSERT_EQ(Send(*bar, BFXTB_SETBUTTONTEXT, button, reinterpret_cast<LPARAM>("Hello")), 1);
  EXPECT_EQ(SendRecord(*bar, BFXTB_GETBUTTONTEXT, button, buffer), 5);
  EXPECT_STREQ(buffer, "Hello");
  ASSERT_EQ(Send(*bar, BFXTB_SETBUTTONTEXT, button, 302), 1);  // a string resource
  EXPECT_EQ(SendRecord(*bar, BFXTB_GETBUTTONTEXT, button, buffer), 4);
  EXPECT_STREQ(buffer, "Stop");
  EXPECT_EQ(Send(*bar, BFXTB_SETBUTTONTEXT, button, 399), 0);  // none such
  // The comma operator sends the message before the buffer is compared. The text is still "Stop",
  // so the failed load did not clear it.
  EXPECT_STREQ((SendRecord(*bar, BFXTB_GETBUTTONTEXT, button, buffer), buffer), "Stop");

  // Fields of one tab-separated string: an empty field leaves the text, a
  // field past the last fails the call.
  const int second = AddButton(*bar, 2, kTbbText);
  const int third = AddButton(*bar, 3, kTbbText);
  // Each entry pairs a button index with a zero-based field number in the tab-separated string.
  ToolbarTextField fields[] = {{button, 0}, {second, 1}, {third, 2}};
  // Seeds a text so that the empty third field can be seen to leave it alone.
  Send(*bar, BFXTB_SETBUTTONTEXT, third, reinterpret_cast<LPARAM>("kept"));
  ToolbarTextFields request{reinterpret_cast<const char*>(static_cast<uintptr_t>(303)), 3, fields};
  ASSERT_EQ(SendRecord(*bar, BFXTB_SETBUTTONTEXTFIELDS, 0, &request), 1);
  for (auto [index, want] : {std::pair{button, "Open"}, {second, "Save"}, {third, "kept"}}) {
    SendRecord(*bar, BFXTB_GETBUTTONTEXT, index, buffer);
    EXPECT_STREQ(buffer, want);
  }
  // The string "a\tb" has only fields 0 and 1, so field 4 does not exist.
  ToolbarTextField beyond[] = {{button, 4}};
  ToolbarTextFields tooFar{"a\tb", 1, beyond};
  EXPECT_EQ(SendRecord(*bar, BFXTB_SETBUTTONTEXTFIELDS, 0, &tooFar), 0);
}

// With a button size of 24, the spacing and gap getters answer computed numbers, using integer
// division: 48 / 10 gives 4 and 48 / 5 gives 9. Refused setters must leave the earlier values in
// place.
TEST_F(ToolbarMessages, SettersCheckTheirRangesAndGettersAnswerResolvedValues) {
  auto bar = MakeToolbar(0, 0, 300, 40, 77);
  EXPECT_EQ(Send(*bar, BFXTB_GETVERSION), 0x00010000);
  int32_t out[2]{};
  Send(*bar, BFXTB_GETSPACING, 0, reinterpret_cast<LPARAM>(out));
  EXPECT_EQ(out[0], 4);  // max(2 * 24 / 10, 1)
  EXPECT_EQ(out[1], 2);  // max(24 / 10, 1)
  Send(*bar, BFXTB_GETGROUPGAP, 0, reinterpret_cast<LPARAM>(out));
  EXPECT_EQ(out[0], 9);  // max(2 * 24 / 5, 2)
  EXPECT_EQ(out[1], 4);  // max(24 / 5, 2)
  EXPECT_EQ(Send(*bar, BFXTB_GETDROPARROWSIZE), 13);
  EXPECT_EQ(Send(*bar, BFXTB_GETCORNERMARKSIZE), 4);
  RECT margins{};
  Send(*bar, BFXTB_GETTEXTMARGINS, 0, reinterpret_cast<LPARAM>(&margins));
  EXPECT_EQ(toolbartest::Val(margins.left), 2);
  EXPECT_EQ(toolbartest::Val(margins.bottom), 2);
  // One bad member is enough to refuse the whole pair, although 3 would be in range.
  int32_t bad[2] = {-2, 3};
  EXPECT_EQ(SendRecord(*bar, BFXTB_SETSPACING, 0, bad), 0);
  EXPECT_EQ(SendRecord(*bar, BFXTB_SETGROUPGAP, 0, bad), 0);
  EXPECT_EQ(Send(*bar, BFXTB_SETDROPARROWSIZE, static_cast<WPARAM>(-2)), 0);
  EXPECT_EQ(Send(*bar, BFXTB_SETHOLDDELAY, static_cast<WPARAM>(-1)), 0);
  EXPECT_EQ(Send(*bar, BFXTB_SETDRAGTHRESHOLD, static_cast<WPARAM>(-1)), 0);
  EXPECT_EQ(Send(*bar, BFXTB_GETHOLDDELAY), 200);
  EXPECT_EQ(Send(*bar, BFXTB_GETDRAGTHRESHOLD), 5);
  // The low word carries the style and the high word the sides. Sides 0x1F are cut to 0xF, while
  // the unknown style falls back to 0; the call still succeeds.
  EXPECT_EQ(Send(*bar, BFXTB_SETBORDER, 0, MAKELPARAM(7, 0x1F)), 1);
  EXPECT_EQ(Send(*bar, BFXTB_GETBORDER), (0xF << 16) | 0);  // style 7 becomes 0
  EXPECT_EQ(Send(*bar, BFXTB_SETSTYLE, 0, 0xFFFF & ~kTbsAcceptDrops), 1);
  EXPECT_EQ(Send(*bar, BFXTB_GETSTYLE), 0x733 & ~kTbsAcceptDrops);

  // Item data: copied in and out, size 0 frees it.
  const int item = bar->InsertItem(0, 0, -1);
  const char data[] = "abcdef";
  // The size of 6 leaves out the terminating null, since item data is counted bytes and not a
  // string.
  ToolbarItemData in{6, const_cast<char*>(data)};
  ASSERT_EQ(SendRecord(*bar, BFXTB_SETITEMDATA, item, &in), 1);
  EXPECT_EQ(Send(*bar, BFXTB_GETITEMDATASIZE, item), 6);
  char copy[4]{};
  // A buffer smaller than the data gets a partial copy, and the answer is the number of bytes
  // copied: 4 of 6. No terminator is added, hence the explicit length in the comparison.
  ToolbarItemData outData{4, copy};
  EXPECT_EQ(SendRecord(*bar, BFXTB_GETITEMDATA, item, &outData), 4);
  EXPECT_EQ(std::string(copy, 4), "abcd");
  // Asking for zero bytes answers -1, which differs from the 0 given below once the item holds no
  // data.
  ToolbarItemData none{0, copy};
  EXPECT_EQ(SendRecord(*bar, BFXTB_GETITEMDATA, item, &none), -1);
  ToolbarItemData negative{static_cast<uint32_t>(-1), copy};
  EXPECT_EQ(SendRecord(*bar, BFXTB_SETITEMDATA, item, &negative), 0);
  ToolbarItemData freeIt{0, nullptr};
  EXPECT_EQ(SendRecord(*bar, BFXTB_SETITEMDATA, item, &freeIt), 1);
  EXPECT_EQ(SendRecord(*bar, BFXTB_GETITEMDATA, item, &outData), 0);
}

TEST_F(ToolbarMessages, NothingIsSentToADestroyedNotifyWindow) {
  auto bar = MakeToolbar(0, 0, 300, 40, 77);
  AddButton(*bar, 42);
  LayOut(*bar);
  CWnd other;
  ASSERT_TRUE(other.CreateEx(0, nullptr, u"other", WS_POPUP, 0, 0, 10, 10, nullptr, 0));
  // The handle is stored while the window is alive and destroyed afterwards, so the toolbar is
  // left holding a stale one.
  Send(*bar, BFXTB_SETNOTIFYWINDOW, reinterpret_cast<WPARAM>(other.GetSafeHwnd()));
  other.DestroyWindow();
  // The owner would refuse the press (1012 answered 1); the dead window
  // answers nothing, so the press goes on and the command goes nowhere.
  owner_.answers[BFXTBN_LBUTTONDOWN] = [](void*) { return 1; };
  Click(*bar, toolbartest::Center(ItemRect(*bar, 0)));
  // An empty list shows that the toolbar does not fall back to its owner when the notify window is
  // gone.
  EXPECT_TRUE(owner_.heard.empty());
  ToolbarButtonInfo info{};
  SendRecord(*bar, BFXTB_GETBUTTONINFO, 0, &info);
  // Only the enabled bit remains, so the click ran to its end and left no pressed state behind.
  EXPECT_EQ(toolbartest::Val(info.state), kTbstEnabled);
}

}  // namespace
