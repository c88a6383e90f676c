// The toolbar's saved state, buttons dragged between toolbars and flyout
// popups; states and drag data from elsewhere are read within their blocks.
#include <algorithm>
#include <cstring>

#include "ResourceModules.h"
#include "ToolbarTestSupport.h"
#include "com/SimpleUnknown.h"
#include "win/Dialog.h"
#include "zidu/ModuleState.h"
#include "zidu/OleDataSource.h"

namespace {

using toolbartest::Center;
using toolbartest::kCommand;
using toolbartest::ToolbarTest;
using toolbartest::Val;

// Saves in two calls: an empty buffer asks for the size, and the second call must answer that same
// size once it has written. A size of 0 or less is reported and gives an empty vector, since a
// negative one would turn into a huge allocation.
std::vector<uint8_t> Save(HWND bar) {
  const auto size = static_cast<int>(SendMessageW(bar, BFXTB_SAVESTATE, 0, 0));
  EXPECT_GT(size, 0);
  std::vector<uint8_t> blob(size > 0 ? size : 0);
  EXPECT_EQ(SendMessageW(bar, BFXTB_SAVESTATE, blob.size(), reinterpret_cast<LPARAM>(blob.data())),
            size);
  return blob;
}

// Reads a little-endian word byte by byte, so any offset will do whatever its alignment: the bytes
// 0x52 0x43 give 0x4352. The caller must make sure that at + 1 lies inside the vector.
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
// The high word is widened to 32 bits before the shift; as a promoted int, a word of 0x8000 or
// more would be shifted into the sign bit.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
  return U16(b, at) | uint32_t{U16(b, at + 2)} << 16;
}
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
// Writes the low word first, matching U32, so a value put at an offset reads back unchanged.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  Put16(b, at, static_cast<uint16_t>(v));
  Put16(b, at + 2, static_cast<uint16_t>(v >> 16));
}

// Fill expects an empty toolbar, as it addresses the four items it appends by the fixed indices 0
// to 3. It returns void because the ASSERT macros need that.
class ToolbarState : public ToolbarTest {
 protected:
  // Buttons of every form the state keeps: bitmaps by id and by name,
  // strip cells, texts whole, by id and by field, data, fixed sizes.
  void Fill(CBxToolBarCtrl& bar) {
    // The image-set count comes before the bitmaps, because a button's list must have one name for
    // each set.
    ASSERT_EQ(Send(bar, BFXTB_SETIMAGESETCOUNT, 2), 1);
    bar.InsertButton(201, kTblSpaceHorizontal, kTbbImage | kTbbText, kTbstEnabled, 0x05, 1, 7, -1);
    // One name is a number and one a string, so the saved button record holds both forms of name.
    const char* names[] = {MAKEINTRESOURCEA(101), "Square"};
    ASSERT_TRUE(bar.SetButtonBitmaps(0, 2, names));
    Send(bar, BFXTB_SETBUTTONTEXT, 0, reinterpret_cast<LPARAM>("Whole"));
    bar.InsertItem(kTblGroupStart, 9, -1);
    const char data[] = "data!";
    // Five bytes, without the terminator: a length that is no multiple of 4, so the saved record
    // needs padding.
    ToolbarItemData in{5, const_cast<char*>(data)};
    ASSERT_EQ(SendRecord(bar, BFXTB_SETITEMDATA, 1, &in), 1);
    bar.InsertButton(202, 0, kTbbImage | kTbbDropDown, kTbstEnabled | kTbstChecked, 0, 2, 0, -1);
    bar.InsertButton(203, 0, kTbbText, kTbstEnabled, 0, 0, 0, -1);
    int32_t fixed[2] = {40, -1};
    ASSERT_EQ(SendRecord(bar, BFXTB_SETITEMSIZE, 3, fixed), 1);
    // The two strips are also named in both ways, by string and by number, with cells of 16 by 16.
    ToolbarStripName sets[] = {{"STRIP", 16, 16}, {MAKEINTRESOURCEA(106), 16, 16}};
    ToolbarStripEntry entries[] = {{2, 1}};
    ToolbarStrips strips{2, sets, 1, entries};
    ASSERT_EQ(SendRecord(bar, BFXTB_SETBUTTONSTRIPS, 0, &strips), 1);
    // Field 1 of string 303 becomes the text of item 3, which the restore test reads back as
    // "Save".
    ToolbarTextField fields[] = {{3, 1}};
    ToolbarTextFields text{MAKEINTRESOURCEA(303), 1, fields};
    ASSERT_EQ(SendRecord(bar, BFXTB_SETBUTTONTEXTFIELDS, 0, &text), 1);
    ToolbarColorScheme scheme{};
    scheme.size = sizeof(scheme);
    // Sixteen different colours, so a swapped or missing entry would change the bytes. Setting
    // them also adds the colour block that makes the header longer.
    for (int i = 0; i < 16; ++i) scheme.colors[i] = RGB(10 * i, 0, 255 - i);
    ASSERT_EQ(SendRecord(bar, BFXTB_SETCOLORS, 0, &scheme), 1);
    Send(bar, BFXTB_SETSTYLE, 0, kTbsFlat | kTbsTextRight);
    Send(bar, BFXTB_SETDRAGGROUP, 0, 0x77);
    // Unlike the default of 200, so a restore that forgot the delay would be noticed.
    Send(bar, BFXTB_SETHOLDDELAY, 350);
    LayOut(bar);
  }
};

TEST_F(ToolbarState, AnEmptyToolbarSavesSeventySixBytes) {
  auto bar = MakeToolbar(0, 0, 300, 40, 77);
  // The size is the four bytes of the total plus a header of 72; with no items nothing follows.
  EXPECT_EQ(Send(*bar, BFXTB_SAVESTATE, 0, 0), 76);
  std::vector<uint8_t> blob = Save(*bar);
  ASSERT_EQ(blob.size(), 76u);
  EXPECT_EQ(U32(blob, 0), 76u);  // total size
  EXPECT_EQ(U32(blob, 4), 72u);  // header size
  EXPECT_EQ(blob[8], 'R');       // 0x4352
  EXPECT_EQ(blob[9], 'C');
  EXPECT_EQ(U16(blob, 10), 0x0101);      // version
  // The header starts after the four bytes of the total, hence the 4 in these offsets: the item
  // count, 12 bytes into the header, is at byte 16 of the state.
  EXPECT_EQ(U16(blob, 4 + 12), 0);       // items
  EXPECT_EQ(U16(blob, 4 + 14), 24);      // button width
  EXPECT_EQ(U16(blob, 4 + 18), 1);       // image sets
  EXPECT_EQ(U16(blob, 4 + 22), 0xFFFF);  // automatic spacing
  EXPECT_EQ(U16(blob, 4 + 62), 5);       // drag threshold
  EXPECT_EQ(U16(blob, 4 + 64), 200);     // hold delay
  EXPECT_EQ(U32(blob, 4 + 66), 0u);      // no colour block
  // One byte less than needed must be answered with -1, not with a shortened state.
  std::vector<uint8_t> small(75);
  EXPECT_EQ(SendRecord(*bar, BFXTB_SAVESTATE, small.size(), small.data()), -1);
}

TEST_F(ToolbarState, SerialisingOneItemWritesItsSavedRecordsIntoABufferLargeEnough) {
  auto bar = MakeToolbar(0, 0, 300, 40, 77);
  Fill(*bar);
  const std::vector<uint8_t> blob = Save(*bar);
  // The header is 144 bytes here because of the colour block, so the first record starts at 148.
  size_t at = 4 + U32(blob, 4);  // the first item's records
  const int count = static_cast<int>(Send(*bar, BFXTB_GETITEMCOUNT));
  ASSERT_EQ(count, 4);
  for (int index = 0; index < count; ++index) {
    SCOPED_TRACE(index);
    // A length of 0 with no buffer only asks for the size, as BFXTB_SAVESTATE does.
    ToolbarSerializeRequest ask{index, 0, nullptr};
    const auto size = static_cast<int>(SendRecord(*bar, BFXTB_SERIALIZEITEM, 0, &ask));
    // The fixed part of an item record takes 28 bytes. Every item made by Fill holds more than
    // that, the plain one through its data.
    ASSERT_GT(size, 28);
    EXPECT_EQ(size % 4, 0);
    // Keeps the comparison with the saved state below from running past its end.
    ASSERT_LE(at + size, blob.size());
    // One byte short: refused, nothing written.
    std::vector<uint8_t> buffer(size + 8, 0xEE);
    ToolbarSerializeRequest shortOne{index, size - 1, buffer.data()};
    EXPECT_EQ(SendRecord(*bar, BFXTB_SERIALIZEITEM, 0, &shortOne), -1);
    // The filler 0xEE shows any stray write. The same bytes then stand behind the record after the
    // successful call and must still be 0xEE there.
    EXPECT_EQ(buffer, std::vector<uint8_t>(size + 8, 0xEE));
    // Larger than needed: the records alone, as the saved state holds them.
    ToolbarSerializeRequest write{index, size + 8, buffer.data()};
    EXPECT_EQ(SendRecord(*bar, BFXTB_SERIALIZEITEM, 0, &write), size);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + size, blob.begin() + at));
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + size, buffer.end()),
              std::vector<uint8_t>(8, 0xEE));
    // The records follow one another without gaps, so after the last item the offset must equal
    // the size of the state; the check after the loop proves that nothing stands between or behind
    // them.
    at += size;
  }
  EXPECT_EQ(at, blob.size());
  // The last valid index is count - 1, so count itself is the nearest one to be refused.
  ToolbarSerializeRequest past{count, 0, nullptr};
  EXPECT_EQ(SendRecord(*bar, BFXTB_SERIALIZEITEM, 0, &past), -1);
  EXPECT_EQ(Send(*bar, BFXTB_SERIALIZEITEM, 0, 0), -1);
}

TEST_F(ToolbarState, ARestoredStateSavesAgainToTheSameBytes) {
  auto source = MakeToolbar(0, 0, 300, 40, 77);
  Fill(*source);
  const std::vector<uint8_t> blob = Save(*source);
  // The plain header of 72 bytes plus a colour block of another 72.
  EXPECT_EQ(U32(blob, 4), 144u);  // with the colour block
  EXPECT_EQ(blob.size() % 4, 0u);
  auto copy = MakeToolbar(0, 50, 300, 40, 78);
  ASSERT_EQ(SendRecord(*copy, BFXTB_RESTORESTATE, 0, blob.data()), 1);
  LayOut(*copy);
  // Comparing whole states covers every saved field at once, but would not notice one that both
  // saves leave out; the checks below therefore ask the copy for single values.
  EXPECT_EQ(Save(*copy), blob);
  char text[32]{};
  SendRecord(*copy, BFXTB_GETBUTTONTEXT, 3, text);
  EXPECT_STREQ(text, "Save");
  EXPECT_EQ(Send(*copy, BFXTB_GETHOLDDELAY), 350);
  // Two image sets with a width and a height each need four numbers; index 2 is the width of the
  // second set.
  int32_t strips[4]{};
  ASSERT_EQ(SendRecord(*copy, BFXTB_GETBUTTONSTRIPSIZES, 2, strips), 1);
  EXPECT_EQ(strips[2], 16);
}

TEST_F(ToolbarState, RestoringIntoAToolbarWithItemsChangesNothing) {
  auto source = MakeToolbar(0, 0, 300, 40, 77);
  Fill(*source);
  const std::vector<uint8_t> blob = Save(*source);
  auto bar = MakeToolbar(0, 50, 300, 40, 78);
  AddButton(*bar, 5);
  // The state taken before the call is the measure for "nothing changed": one item is enough for a
  // refusal, and it must survive with all settings.
  const std::vector<uint8_t> before = Save(*bar);
  EXPECT_EQ(SendRecord(*bar, BFXTB_RESTORESTATE, 0, blob.data()), 0);
  EXPECT_EQ(Save(*bar), before);
}

// Each corruption is made in a block of exactly the state's claimed size,
// so a read past it is caught by the address sanitizer.
TEST_F(ToolbarState, BadStatesAnswerZeroAndLeaveTheToolbarAsItWas) {
  auto source = MakeToolbar(0, 0, 300, 40, 77);
  Fill(*source);
  const std::vector<uint8_t> good = Save(*source);
  const size_t first = 4 + 144;  // the first item record
  // An item record begins with its own size, so adding that size leads to the button record behind
  // it. These offsets hold for every case, as each one starts from the same good state.
  const size_t firstButton = first + U32(good, first);
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> corrupt;
  };
  // Each case breaks one rule of the format. The data length 0x7FFFFFF0 is chosen near the top of
  // the signed range: adding the 28 bytes of the fixed part passes 0x7FFFFFFF, so a check by a
  // signed sum would see a negative number.
  const Case cases[] = {
      {"header size 100", [](auto& b) { Put32(b, 4, 100); }},
      {"header size 72 with a colour block", [](auto& b) { Put32(b, 4, 72); }},
      {"magic", [](auto& b) { Put16(b, 8, 0x4353); }},
      {"total short of the records",
       [](auto& b) { Put32(b, 0, static_cast<uint32_t>(b.size() - 8)); }},
      {"total not a multiple of 4",
       [](auto& b) { Put32(b, 0, static_cast<uint32_t>(b.size() - 2)); }},
      {"more items than records", [](auto& b) { Put16(b, 4 + 12, 60); }},
      {"record size past the blob",
       [&](auto& b) { Put32(b, first, static_cast<uint32_t>(b.size())); }},
      {"record size below its fields", [&](auto& b) { Put32(b, first, 20); }},
      {"item tag", [&](auto& b) { Put16(b, first + 4, 0x4350); }},
      {"data length past the record", [&](auto& b) { Put32(b, first + 24, 0x7FFFFFF0); }},
      {"button tag", [&](auto& b) { Put16(b, firstButton + 4, 0x4341); }},
      {"button size past the blob", [&](auto& b) { Put32(b, firstButton, 0x10000); }},
      {"name count past the record", [&](auto& b) { Put16(b, firstButton + 16, 40); }},
      // The first name is the id 101; the second a string of 6 units.
      {"string length past the record",
       [&](auto& b) { Put16(b, firstButton + 24 + 6 + 2, 0x7FFF); }},
      {"strip count without strips", [&](auto& b) { Put16(b, firstButton + 20, 1); }},
      {"button size one word short",
       [&](auto& b) { Put32(b, firstButton, U32(b, firstButton) - 4); }},
      {"button size of 8", [&](auto& b) { Put32(b, firstButton, 8); }},
      {"button size 0", [&](auto& b) { Put32(b, firstButton, 0); }},
      {"image-set count 0", [](auto& b) { Put16(b, 4 + 18, 0); }},
      {"current image set past the count", [](auto& b) { Put16(b, 4 + 20, 5); }},
      {"colour block size past the header", [](auto& b) { Put32(b, 4 + 66, 200); }},
      {"button width 3", [](auto& b) { Put16(b, 4 + 14, 3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh copy for each case, so that the corruptions do not add up.
    std::vector<uint8_t> bad = good;
    c.corrupt(bad);
    // The block ends where the state says it ends.
    const size_t claimed = std::min<size_t>(U32(bad, 0), bad.size());
    // When the total is lowered by 8, the copy is 8 bytes shorter too and the last record really
    // is cut off. The cases that leave the total alone keep the full length.
    std::vector<uint8_t> exact(bad.begin(), bad.begin() + claimed);
    // A new, empty toolbar each time: one with items would refuse any state, and the answer 0
    // would then say nothing about the corruption.
    auto bar = MakeToolbar(0, 50, 300, 40, 78);
    const std::vector<uint8_t> before = Save(*bar);
    EXPECT_EQ(SendRecord(*bar, BFXTB_RESTORESTATE, 0, exact.data()), 0);
    EXPECT_EQ(Send(*bar, BFXTB_GETITEMCOUNT), 0);
    EXPECT_EQ(Save(*bar), before);
    bar->DestroyWindow();
  }
}

// Two toolbars in drag group 5 that both give and take buttons, one at the top of the owner and
// one 100 pixels lower. The tests drag the first toolbar's button 0 and read the outcome from the
// owner's notifications and the item counts.
class ToolbarDrag : public ToolbarTest {
 protected:
  void SetUp() override {
    ToolbarTest::SetUp();
    first_ = MakeToolbar(0, 0, 300, 40, 77);
    second_ = MakeToolbar(0, 100, 300, 40, 78);
    for (auto* bar : {first_.get(), second_.get()}) {
      Send(*bar, BFXTB_SETSTYLE, 0, kTbsDragOut | kTbsAcceptDrops);
      Send(*bar, BFXTB_SETDRAGGROUP, 0, 5);
      // The buttons are 24 pixels wide and start no groups, so in each toolbar they lie at 0 to 24
      // and 24 to 48; the drop points in the tests rely on this.
      AddButton(*bar, bar == first_.get() ? 11 : 21);
      AddButton(*bar, bar == first_.get() ? 12 : 22);
      LayOut(*bar);
    }
  }
  // Presses on the first toolbar's button 0, moves to target (client point
  // of window) and releases there, with keys held (VK_CONTROL) meanwhile.
  void Drag(HWND window, POINT target, bool control = false) {
    MoveTo(*first_, Center(ItemRect(*first_, 0)));
    // Press, move and release are all fed before Pump. A drag runs its own message loop until the
    // button goes up, so a release fed after it began would never be reached.
    BwFeedMouseButton(VK_LBUTTON, true);
    if (control) BwFeedKey(VK_CONTROL, true);
    MoveTo(window, target);
    BwFeedMouseButton(VK_LBUTTON, false);
    Pump();
    // Ctrl goes up only after the first Pump, so it is still down when the drop is decided.
    if (control) BwFeedKey(VK_CONTROL, false);
    Pump();
  }
  std::unique_ptr<CBxToolBarCtrl> first_, second_;
};

// The cursor shown when the left button is released, read as the release is
// taken from the queue (the window under the cursor may set its own after).
class CursorAtRelease {
 public:
  explicit CursorAtRelease(testsupport::ProcessStateGuard& state) {
    // The old cursor is read while the lambda is made, before the next line clears it.
    state.AtEnd([before = GetCursor()] { SetCursor(before); });
    // With no cursor to start from, the one found at the release must have been set during the
    // drag.
    SetCursor(nullptr);
    shown = nullptr;
    // The hook is limited to this thread, and its procedure lies in the same process, so no module
    // is passed.
    hook_ = SetWindowsHookExW(WH_MOUSE, Hook, nullptr, GetCurrentThreadId());
    EXPECT_NE(hook_, nullptr);
  }
  // The hook must go with the object, or it would go on recording in later tests.
  ~CursorAtRelease() { UnhookWindowsHookEx(hook_); }
  // Static because a hook procedure receives no pointer to an object; so only one recorder can be
  // in use at a time.
  static inline HCURSOR shown = nullptr;

 private:
  static LRESULT Hook(int code, WPARAM wParam, LPARAM lParam) {
    // HC_ACTION means that the message is being removed from the queue. A mere look at it comes
    // with another code and is passed over.
    if (code == HC_ACTION && wParam == WM_LBUTTONUP) shown = GetCursor();
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  HHOOK hook_;
};

TEST_F(ToolbarDrag, AButtonMovesOntoAToolbarOfTheSameGroup) {
  CursorAtRelease cursor(state_);
  Drag(*second_, POINT{60, 12});
  EXPECT_EQ(cursor.shown, LoadCursorW(nullptr, IDC_ARROW));  // a taking target: no no-drop cursor
  // The target takes the button before the source gives it up: BFXTBN_INSERTED comes ahead of
  // BFXTBN_QUERYREMOVE, so a refused insertion cannot lose the button.
  std::vector<UINT> want = {BFXTBN_BEGINDRAG,   BFXTBN_DRAGSTARTED, BFXTBN_GETDRAGDATA,
                            BFXTBN_QUERYINSERT, BFXTBN_INSERTED,    BFXTBN_QUERYREMOVE,
                            BFXTBN_REMOVING,    BFXTBN_ENDDRAG};
  EXPECT_EQ(owner_.Codes(), want);
  EXPECT_EQ(Send(*first_, BFXTB_GETITEMCOUNT), 1);
  ASSERT_EQ(Send(*second_, BFXTB_GETITEMCOUNT), 3);
  int indices[1]{};
  // The answer is the number of matches, and the array receives their indices, here at most one.
  EXPECT_EQ(second_->FindCommand(11, 1, indices), 1);
  EXPECT_EQ(indices[0], 2);  // dropped past the middle of the second button
  EXPECT_EQ(owner_.Of(BFXTBN_INSERTED)[0].index, 2);
}

TEST_F(ToolbarDrag, AnotherDragGroupRefusesTheButton) {
  // Only the target changes its group, so the drag starts as before and is refused over the second
  // toolbar without the owner being asked about an insertion.
  Send(*second_, BFXTB_SETDRAGGROUP, 0, 6);
  CursorAtRelease cursor(state_);
  Drag(*second_, POINT{60, 12});
  EXPECT_EQ(cursor.shown, LoadCursorW(nullptr, IDC_NO));
  std::vector<UINT> want = {BFXTBN_BEGINDRAG, BFXTBN_DRAGSTARTED, BFXTBN_GETDRAGDATA,
                            BFXTBN_ENDDRAG};
  EXPECT_EQ(owner_.Codes(), want);
  EXPECT_EQ(Send(*first_, BFXTB_GETITEMCOUNT), 2);
  EXPECT_EQ(Send(*second_, BFXTB_GETITEMCOUNT), 2);
  // A removing toolbar keeps a refused button while Ctrl is held.
  Send(*first_, BFXTB_SETSTYLE, 0, kTbsDragOut | kTbsAcceptDrops | kTbsRemoveOnDropNowhere);
  Drag(*second_, POINT{60, 12}, /*control=*/true);
  EXPECT_EQ(Send(*first_, BFXTB_GETITEMCOUNT), 2);
  EXPECT_EQ(Send(*second_, BFXTB_GETITEMCOUNT), 2);
}

TEST_F(ToolbarDrag, WithRemovalABButtonDroppedNowhereGoesUnlessCtrlIsHeld) {
  Send(*first_, BFXTB_SETSTYLE, 0, kTbsDragOut | kTbsAcceptDrops | kTbsRemoveOnDropNowhere);
  // The point lies in the owner but outside both toolbars, which are 300 pixels wide, so no target
  // takes the drop. Ctrl stops the removal before the owner is even asked.
  Drag(owner_, POINT{350, 180}, /*control=*/true);
  EXPECT_EQ(Send(*first_, BFXTB_GETITEMCOUNT), 2);
  EXPECT_TRUE(owner_.Of(BFXTBN_QUERYREMOVE).empty());
  owner_.heard.clear();
  owner_.answers[BFXTBN_QUERYREMOVE] = [](void*) { return 1; };  // kept
  Drag(owner_, POINT{350, 180});
  EXPECT_EQ(owner_.Of(BFXTBN_QUERYREMOVE).size(), 1u);
  EXPECT_EQ(Send(*first_, BFXTB_GETITEMCOUNT), 2);
  // With this answer gone the owner no longer objects, and the third, otherwise equal drag removes
  // the button.
  owner_.answers.erase(BFXTBN_QUERYREMOVE);
  owner_.heard.clear();
  Drag(owner_, POINT{350, 180});
  EXPECT_EQ(owner_.Of(BFXTBN_REMOVING).size(), 1u);
  EXPECT_EQ(Send(*first_, BFXTB_GETITEMCOUNT), 1);
}

// Dragged off to where nothing takes it, a removing toolbar's button shows
// the class library's drag-remove cursor 31120, not the no-drop cursor.
TEST_F(ToolbarDrag, ARemovingDragShowsTheClassLibrarysDragRemoveCursor) {
  const HMODULE library = AfxGetLibraryResourceHandle();
  ASSERT_NE(library, nullptr);
  // Resource type 12 is RT_GROUP_CURSOR. The search must end at the class library's module, so the
  // cursor checked below is the library's own.
  EXPECT_EQ(core::FindResourceModule(MAKEINTRESOURCEA(31120), MAKEINTRESOURCEA(12)), library);
  CursorAtRelease cursor(state_);
  // Without removal the drag shows the no-drop cursor.
  Drag(owner_, POINT{350, 180});
  EXPECT_EQ(cursor.shown, LoadCursorW(nullptr, IDC_NO));
  Send(*first_, BFXTB_SETSTYLE, 0, kTbsDragOut | kTbsAcceptDrops | kTbsRemoveOnDropNowhere);
  owner_.answers[BFXTBN_QUERYREMOVE] = [](void*) { return 1; };  // kept
  Drag(owner_, POINT{350, 180});
  ASSERT_NE(cursor.shown, nullptr);
  EXPECT_NE(cursor.shown, LoadCursorW(nullptr, IDC_NO));
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(cursor.shown, &info));
  // A cursor and not an icon; only for a cursor does the hot spot below come from the resource.
  EXPECT_FALSE(info.fIcon);
  EXPECT_EQ(info.xHotspot, 0u);  // the arrow's tip
  EXPECT_EQ(info.yHotspot, 0u);
  BITMAP mask{};
  ASSERT_NE(GetObjectW(info.hbmMask, sizeof(mask), &mask), 0);
  EXPECT_EQ(mask.bmWidth, 32);
  // GetIconInfo makes new bitmaps that the caller has to delete. The colour bitmap is absent for a
  // monochrome cursor.
  if (info.hbmColor) DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  EXPECT_EQ(Send(*first_, BFXTB_GETITEMCOUNT), 2);
}

TEST_F(ToolbarDrag, AButtonMovedWithinItsToolbarTakesTheGroupStartsAlong) {
  // Commands 11, 12, 13, 14; 13 starts a group. The buttons lie at 0, 24,
  // 57 (after the gap of 9) and 81.
  AddButton(*first_, 13, 0, kTbstEnabled, kTblGroupStart);
  // A fourth button without a group start, so a move past the end has a neighbour that must stay
  // without one.
  AddButton(*first_, 14);
  LayOut(*first_);
  struct Case {
    const char* what;
    int from;
    POINT to;
    std::vector<UINT> order;
    std::vector<bool> groups;
  };
  // The button centres, where each drag starts, are 12, 36, 69 and 93. Dropping at 100 is past the
  // last centre and so goes to the end; dropping at 60 is before 69 and so goes in front of
  // command 13. The own-place moves are 40 - 36 = 4 and 59 - 69 = -10.
  const Case cases[] = {
      // Past the last button: the moved one starts no group.
      {"elsewhere, after", 0, {100, 12}, {12, 13, 14, 11}, {false, true, false, false}},
      // Before the group's first button: it takes over the group start.
      {"elsewhere, before", 0, {60, 12}, {12, 11, 13, 14}, {false, true, false, false}},
      // On its own place, 4 pixels on (at least min(9, 3), at most 9).
      {"own place, a little forward", 1, {40, 12}, {11, 12, 13, 14}, {false, true, true, false}},
      // On its own place, 10 pixels back while starting a group.
      {"own place, far back", 2, {59, 12}, {11, 12, 13, 14}, {false, false, false, false}},
  };
  // Every case restores this state into a new toolbar, so it starts from the same order and not
  // from the previous move. The drag style and group come with the state and need no setting by
  // hand.
  const std::vector<uint8_t> initial = Save(*first_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto bar = MakeToolbar(0, 50, 300, 40, 79);
    ASSERT_EQ(SendRecord(*bar, BFXTB_RESTORESTATE, 0, initial.data()), 1);
    LayOut(*bar);
    owner_.heard.clear();
    MoveTo(*bar, Center(ItemRect(*bar, c.from)));
    BwFeedMouseButton(VK_LBUTTON, true);
    MoveTo(*bar, c.to);
    BwFeedMouseButton(VK_LBUTTON, false);
    Pump();
    std::vector<UINT> order;
    std::vector<bool> groups;
    for (int i = 0; i < 4; ++i) {
      ToolbarItemInfo info{};
      SendRecord(*bar, BFXTB_GETITEMINFO, i, &info);
      order.push_back(Val(info.command));
      groups.push_back((Val(info.layoutFlags) & kTblGroupStart) != 0);
    }
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(groups, c.groups);
    // A move inside one toolbar is reported as a single BFXTBN_MOVED and not as an insertion and a
    // removal, so the owner is not asked whether the button may go.
    EXPECT_EQ(owner_.Of(BFXTBN_MOVED).size(), 1u);
    EXPECT_TRUE(owner_.Of(BFXTBN_QUERYREMOVE).empty());
    bar->DestroyWindow();
  }
}

// A drop source that drops when the left button goes up.
class Dropper : public com::SimpleUnknown<IDropSource, IID_IDropSource> {
 public:
  // Escape is looked at first and cancels even while the button is down; otherwise the drag lasts
  // as long as MK_LBUTTON is set.
  HRESULT QueryContinueDrag(BOOL escape, DWORD keys) override {
    if (escape) return DRAGDROP_S_CANCEL;
    return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
  }
  HRESULT GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

TEST_F(ToolbarDrag, DragDataFromElsewhereIsReadWithinItsBlock) {
  // A block as another process might give it: the 64-byte header, then one
  // plain item record whose data follows it. Each case claims more than
  // the block holds.
  struct Case {
    const char* what;
    uint32_t recordsClaimed;  // the header's length of the records
    uint32_t dataClaimed;     // the item record's data length
    uint32_t extraClaimed;    // the header's length of the extra data
    size_t dataHeld;          // data bytes really in the block
    uint32_t magic;
  };
  // The first record claims 64 data bytes, 92 in all, where only 28 lie behind the header. The
  // third is the closest miss: the block has 64 + 28 + 8 = 100 bytes, all used by header and
  // record, so even four bytes of extra data pass its end.
  const Case cases[] = {
      {"records past the block", 28 + 64, 64, 0, 0, 0x12345678},
      {"extra data past the block", 28, 0, 0x7FFFFFF0, 0, 0x12345678},
      {"extra data of four bytes past the block", 28 + 8, 8, 4, 8, 0x12345678},
      {"wrong magic", 28, 0, 0, 0, 0x12345679},
  };
  const UINT format = RegisterClipboardFormatA(kToolbarDataFormat);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t blockSize = 64 + 28 + c.dataHeld;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, blockSize);
    auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
    // The 5 equals the drag group that SetUp gives both toolbars.
    const uint32_t header[4] = {c.magic, 5, c.recordsClaimed, c.extraClaimed};
    std::memcpy(bytes, header, sizeof(header));
    bytes[24] = 1;  // a plain item
    uint8_t* record = bytes + 64;
    // Rounded up to a multiple of 4 and taken from the claimed length, not the held one, so the
    // record agrees with its own claim: 28 + 64 gives 92 and 28 + 8 gives 36.
    const uint32_t recordSize = (28 + c.dataClaimed + 3) & ~3u;
    std::memcpy(record, &recordSize, 4);
    record[4] = 0x49;  // "IC"
    record[5] = 0x43;
    record[8] = 1;  // kind
    std::memcpy(record + 24, &c.dataClaimed, 4);
    GlobalUnlock(block);
    auto* source = new COleDataSource;
    // The data source takes over the block, so it is not freed here.
    source->CacheGlobalData(static_cast<CLIPFORMAT>(format), block);
    // GetInterface adds no reference, so this pointer needs no Release and is valid only while
    // source lives.
    auto* data = reinterpret_cast<IDataObject*>(source->GetInterface(&IID_IDataObject));
    auto* dropper = new Dropper;
    // The drag runs from a press beside the toolbars to a release on the
    // second one.
    Press(owner_, POINT{350, 180});
    // The input is queued before DoDragDrop, which returns only when the drag is over and takes
    // the move and the release from the queue itself.
    MoveTo(*second_, POINT{60, 12});
    BwFeedMouseButton(VK_LBUTTON, false);
    DWORD effect = 0;
    EXPECT_EQ(::DoDragDrop(data, dropper, DROPEFFECT_MOVE | DROPEFFECT_COPY, &effect),
              DRAGDROP_S_DROP);
    // The return value only says that the source let go; that the toolbar took nothing is seen
    // from the effect.
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    dropper->Release();
    source->ExternalRelease();
    EXPECT_EQ(Send(*second_, BFXTB_GETITEMCOUNT), 2);
  }
  EXPECT_TRUE(owner_.Of(BFXTBN_QUERYINSERT).empty());
  EXPECT_TRUE(owner_.Of(BFXTBN_INSERTED).empty());
  // The same road with a block that holds what it claims inserts the item.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 64 + 28);
  auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
  const uint32_t header[4] = {0x12345678, 5, 28, 0};
  std::memcpy(bytes, header, sizeof(header));
  bytes[24] = 1;
  // Only the first 12 of the record's 28 bytes are written. The rest, with the data length at
  // offset 24, stay zero from GMEM_ZEROINIT, so the record claims no data.
  const uint8_t record[12] = {28, 0, 0, 0, 0x49, 0x43, 0, 1, 1, 0, 0, 0};
  std::memcpy(bytes + 64, record, sizeof(record));
  GlobalUnlock(block);
  auto* source = new COleDataSource;
  source->CacheGlobalData(static_cast<CLIPFORMAT>(format), block);
  auto* dropper = new Dropper;
  Press(owner_, POINT{350, 180});
  MoveTo(*second_, POINT{60, 12});
  BwFeedMouseButton(VK_LBUTTON, false);
  DWORD effect = 0;
  ::DoDragDrop(reinterpret_cast<IDataObject*>(source->GetInterface(&IID_IDataObject)), dropper,
               DROPEFFECT_MOVE, &effect);
  dropper->Release();
  source->ExternalRelease();
  EXPECT_EQ(effect, DROPEFFECT_MOVE);
  EXPECT_EQ(Send(*second_, BFXTB_GETITEMCOUNT), 3);
  EXPECT_EQ(owner_.Of(BFXTBN_INSERTED).size(), 1u);
}

class ToolbarFlyout : public ToolbarTest {
 protected:
  // The owner's flyout: three buttons with commands 301-303, made on the
  // first request and kept.
  void SetUp() override {
    ToolbarTest::SetUp();
    bar_ = MakeToolbar(0, 0, 300, 40, 77);
    AddButton(*bar_, 100, kTbbCheck | kTbbText, kTbstEnabled, 0, 0x04);
    Send(*bar_, BFXTB_SETBUTTONTEXT, 0, reinterpret_cast<LPARAM>("Source"));
    AddButton(*bar_, 101);
    LayOut(*bar_);
    // The owner's reply to BFXTBN_OPENFLYOUT is the flyout's window handle. It is filled only
    // once, so later requests in a test show the same window again.
    owner_.answers[BFXTBN_OPENFLYOUT] = [this](void*) {
      if (!flyout_) {
        flyout_ = bar_->CreateFlyout(900);
        if (!flyout_) return LRESULT{0};
        Send(flyout_, BFXTB_SETRESOURCEMODULE, 0, reinterpret_cast<LPARAM>(module_));
        for (UINT command : {301u, 302u, 303u}) {
          ToolbarButtonInfo info{};
          info.item.kind = 2;
          info.item.command = command;
          info.style = kTbbText;
          info.state = kTbstEnabled;
          const auto at = SendRecord(flyout_, BFXTB_INSERTBUTTON, static_cast<WPARAM>(-1), &info);
          // Command 302 takes string 302 and the other two share string 301, so the middle button
          // can be told apart by its text as well.
          Send(flyout_, BFXTB_SETBUTTONTEXT, at, command == 302 ? 302 : 301);
        }
        LayOut(flyout_);
        // Three buttons of 24 pixels need 72, so all of them lie inside the popup and can be hit.
        SetWindowPos(flyout_, nullptr, 0, 0, 72, 24, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      return reinterpret_cast<LRESULT>(flyout_);
    };
  }
  void TearDown() override {
    // The popup goes before the base class takes down its part. IsWindow covers the case that it
    // has already been destroyed.
    if (flyout_ && IsWindow(flyout_)) DestroyWindow(flyout_);
    ToolbarTest::TearDown();
  }
  std::unique_ptr<CBxToolBarCtrl> bar_;
  HWND flyout_ = nullptr;
};

TEST_F(ToolbarFlyout, AHeldPressOpensTheFlyoutAndAReleaseOnItsButtonRestylesTheSource) {
  const POINT source = Center(ItemRect(*bar_, 0));
  Press(*bar_, source);
  EXPECT_TRUE(owner_.Of(BFXTBN_OPENFLYOUT).empty());
  // The default hold delay is 200 ms, so the flyout must still be missing after 199 and there
  // after one more.
  BwAdvanceClock(199);
  EXPECT_TRUE(owner_.Of(BFXTBN_OPENFLYOUT).empty());
  BwAdvanceClock(1);
  ASSERT_EQ(owner_.Of(BFXTBN_OPENFLYOUT).size(), 1u);
  EXPECT_EQ(Val(owner_.Of(BFXTBN_OPENFLYOUT)[0].As<ToolbarFlyoutNotify>().trigger), 0x04);
  ASSERT_EQ(owner_.Of(BFXTBN_FLYOUTSIDE).size(), 1u);
  ASSERT_TRUE(IsWindowVisible(flyout_));
  EXPECT_EQ(GetCapture(), flyout_);
  EXPECT_EQ(Send(*bar_, BFXTB_GETFLYOUT), reinterpret_cast<LRESULT>(flyout_));
  // While it is open the bar wants Enter and Escape before its dialog does.
  EXPECT_EQ(Send(*bar_, WM_GETDLGCODE) & DLGC_WANTALLKEYS, DLGC_WANTALLKEYS);
  // The flyout lies below the button; the user releases on its second one.
  const POINT onSecond = Center(ItemRect(flyout_, 1));
  MoveTo(flyout_, onSecond);
  Release(flyout_, onSecond);
  Pump();
  EXPECT_FALSE(IsWindowVisible(flyout_));
  ASSERT_EQ(owner_.Of(BFXTBN_FLYOUTSELECTED).size(), 1u);
  auto selected = owner_.Of(BFXTBN_FLYOUTSELECTED)[0].As<ToolbarFlyoutResultNotify>();
  EXPECT_EQ(Val(selected.selected), 1);
  EXPECT_EQ(Val(selected.selection.item.command), 302u);
  // Answer 0: the source takes the selection's text and command.
  char text[16]{};
  SendRecord(*bar_, BFXTB_GETBUTTONTEXT, 0, text);
  EXPECT_STREQ(text, "Stop");
  ToolbarButtonInfo info{};
  SendRecord(*bar_, BFXTB_GETBUTTONINFO, 0, &info);
  EXPECT_EQ(Val(info.item.command), 302u);
  // The source is a check button, and choosing from its flyout leaves it checked, as a click
  // would.
  EXPECT_EQ(Val(info.state), kTbstEnabled | kTbstChecked);
  ASSERT_EQ(owner_.Of(BFXTBN_FLYOUTCLOSED).size(), 1u);
  // In this notification the field holds how the flyout ended and no index: 0 when the source took
  // over the selection's text and command, 1 when it was replaced by a copy, 2 when nothing was
  // chosen.
  EXPECT_EQ(Val(owner_.Of(BFXTBN_FLYOUTCLOSED)[0].As<ToolbarFlyoutResultNotify>().selected), 0);
  EXPECT_EQ(Send(*bar_, BFXTB_GETFLYOUT), 0);
  EXPECT_EQ(Send(*bar_, WM_GETDLGCODE) & DLGC_WANTALLKEYS, 0);
  // No command came from the press that opened the flyout.
  EXPECT_TRUE(owner_.Of(kCommand + 100).empty());
}

TEST_F(ToolbarFlyout, AHoldDelayOfZeroOpensOnThePressAndAHeldReleaseOutsideKeepsItOpen) {
  // With no delay the press itself opens the flyout, so these tests need not move the clock.
  Send(*bar_, BFXTB_SETHOLDDELAY, 0);
  Press(*bar_, Center(ItemRect(*bar_, 0)));
  ASSERT_EQ(owner_.Of(BFXTBN_OPENFLYOUT).size(), 1u);
  ASSERT_TRUE(IsWindowVisible(flyout_));
  // Released outside every flyout button: held mode ends, the flyout stays.
  Release(*bar_, POINT{250, 12});
  Pump();
  EXPECT_TRUE(IsWindowVisible(flyout_));
  EXPECT_TRUE(owner_.Of(BFXTBN_FLYOUTSELECTED).empty());
  // A click outside now ends it without a selection.
  Click(*bar_, POINT{250, 12});
  Pump();
  EXPECT_FALSE(IsWindowVisible(flyout_));
  ASSERT_EQ(owner_.Of(BFXTBN_FLYOUTSELECTED).size(), 1u);
  // Ending without a choice still sends BFXTBN_FLYOUTSELECTED, with -1 as the index, so an owner
  // must not take the message alone for a selection.
  EXPECT_EQ(Val(owner_.Of(BFXTBN_FLYOUTSELECTED)[0].As<ToolbarFlyoutResultNotify>().selected), -1);
  EXPECT_EQ(Val(owner_.Of(BFXTBN_FLYOUTCLOSED)[0].As<ToolbarFlyoutResultNotify>().selected), 2);
  ToolbarButtonInfo info{};
  SendRecord(*bar_, BFXTB_GETBUTTONINFO, 0, &info);
  EXPECT_EQ(Val(info.item.command), 100u);
  EXPECT_EQ(Val(info.state), kTbstEnabled);
}

TEST_F(ToolbarFlyout, AnswerOneReplacesTheSourceByACopyOfTheSelection) {
  // The flyout's buttons start no group, so a group start found after the exchange can only come
  // from the source.
  Send(*bar_, BFXTB_SETGROUPSTART, 0, 1);
  ToolbarItemInfo before{};
  SendRecord(*bar_, BFXTB_GETITEMINFO, 0, &before);
  owner_.answers[BFXTBN_FLYOUTSELECTED] = [](void*) { return LRESULT{1}; };
  Send(*bar_, BFXTB_SETHOLDDELAY, 0);
  Press(*bar_, Center(ItemRect(*bar_, 0)));
  ASSERT_TRUE(IsWindowVisible(flyout_));
  Release(flyout_, Center(ItemRect(flyout_, 2)));
  Pump();
  // Still two items: the copy takes the source's place and is not added beside it.
  ASSERT_EQ(Send(*bar_, BFXTB_GETITEMCOUNT), 2);
  ToolbarButtonInfo info{};
  ASSERT_EQ(SendRecord(*bar_, BFXTB_GETBUTTONINFO, 0, &info), 1);
  EXPECT_EQ(Val(info.item.command), 303u);
  EXPECT_EQ(Val(info.item.itemId), Val(before.itemId));  // the source's id
  EXPECT_EQ(Val(info.item.layoutFlags) & kTblGroupStart, kTblGroupStart);
  EXPECT_EQ(Val(info.style), kTbbText);  // the selection's style: no check button now
  char text[16]{};
  SendRecord(*bar_, BFXTB_GETBUTTONTEXT, 0, text);
  EXPECT_STREQ(text, "Next");
  EXPECT_EQ(Val(owner_.Of(BFXTBN_FLYOUTCLOSED)[0].As<ToolbarFlyoutResultNotify>().selected), 1);
}

TEST_F(ToolbarFlyout, EscapeOnTheOpenerCancelsTheFlyout) {
  Send(*bar_, BFXTB_SETHOLDDELAY, 0);
  Press(*bar_, Center(ItemRect(*bar_, 0)));
  ASSERT_TRUE(IsWindowVisible(flyout_));
  // The key goes to the window with the focus, so Escape reaches the flyout only through its
  // opener.
  EXPECT_EQ(GetFocus(), bar_->GetSafeHwnd());
  BwFeedKey(VK_ESCAPE, true);
  BwFeedKey(VK_ESCAPE, false);
  Pump();
  EXPECT_FALSE(IsWindowVisible(flyout_));
  ASSERT_EQ(owner_.Of(BFXTBN_FLYOUTSELECTED).size(), 1u);
  EXPECT_EQ(Val(owner_.Of(BFXTBN_FLYOUTSELECTED)[0].As<ToolbarFlyoutResultNotify>().selected), -1);
  EXPECT_EQ(Send(*bar_, BFXTB_GETFLYOUT), 0);
}

TEST_F(ToolbarFlyout, AnAnswerThatIsNoFlyoutLetsThePressGoOn) {
  // A valid window that is not a flyout. The toolbar must tell the two apart and treat the press
  // as a plain click, which ends in command 100.
  owner_.answers[BFXTBN_OPENFLYOUT] = [this](void*) {
    return reinterpret_cast<LRESULT>(owner_.GetSafeHwnd());
  };
  Send(*bar_, BFXTB_SETHOLDDELAY, 0);
  Click(*bar_, Center(ItemRect(*bar_, 0)));
  EXPECT_EQ(owner_.Of(BFXTBN_OPENFLYOUT).size(), 1u);
  EXPECT_TRUE(owner_.Of(BFXTBN_FLYOUTSIDE).empty());
  EXPECT_EQ(owner_.Of(kCommand + 100).size(), 1u);
}

TEST_F(ToolbarFlyout, TheSourceCannotBeDeletedWhileTheFlyoutIsOpen) {
  Send(*bar_, BFXTB_SETHOLDDELAY, 0);
  Press(*bar_, Center(ItemRect(*bar_, 0)));
  ASSERT_TRUE(IsWindowVisible(flyout_));
  // The open flyout still refers to its source button, so the deletion is refused; once the flyout
  // is cancelled the same call succeeds.
  EXPECT_EQ(Send(*bar_, BFXTB_DELETEITEM, 0), 0);
  Send(*bar_, BFXTB_CANCELFLYOUT);
  Pump();
  EXPECT_FALSE(IsWindowVisible(flyout_));
  EXPECT_EQ(Send(*bar_, BFXTB_DELETEITEM, 0), 1);
}

}  // namespace
