// The framework flag word, the preparation of dialog templates (windowless
// buttons and labels, group boxes, vertically centred labels, the caption
// help button) and the extras resource.
#include <gtest/gtest.h>

#include <cstring>

#include "DialogTemplate.h"
#include "ProcessStateGuard.h"

namespace {

// Builds dialog templates in memory, writes them to bytes, runs the bytes through
// PrepareDialogTemplate and checks both the items it hands back and the template the window would
// be made from. Item and Dialog supply the input; the fixture's Prepare keeps the written bytes so
// that Reparse can fall back on them when nothing was rewritten, so a Reparse has to follow the
// Prepare it belongs to. The help bits of the framework flag word outlive a single test, so SetUp
// clears them and has them restored. The last tests pass hand-made records, built by Record, to
// ParseDialogExtras.
BwDialogItem Item(WORD classOrdinal, DWORD style, DWORD id, short x, short y, short cx, short cy) {
  BwDialogItem item;
  item.windowClass = BwDialogName{true, classOrdinal, {}};
  item.style = WS_CHILD | WS_VISIBLE | style;
  item.id = id;
  item.x = x;
  item.y = y;
  item.cx = cx;
  item.cy = cy;
  item.title = BwDialogName{false, 0, u"text"};
  return item;
}

BwDialogTemplate Dialog(std::vector<BwDialogItem> items, DWORD exStyle = 0) {
  BwDialogTemplate t;
  // DS_SETFONT belongs with pointSize and face below: in the dialog template format the font
  // fields are present only when this style is set.
  t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
  t.exStyle = exStyle;
  t.cx = 200;
  t.cy = 100;
  t.pointSize = 9;
  t.face = u"IPAGothic";
  t.items = std::move(items);
  return t;
}

class DialogTemplates : public ::testing::Test {
 protected:
  void SetUp() override {
    // The setter returns the help bits it replaced, so one call both clears them for the test and
    // yields the value that AtEnd puts back. Tests can then change the flags freely without
    // affecting the next one.
    const DWORD help = SetFrameworkHelpFlags(0);
    state_.AtEnd([help] { SetFrameworkHelpFlags(help); });
  }

  // Prepares t as a dialog with these option flags would.
  BxPreparedTemplate Prepare(const BwDialogTemplate& t, DWORD options = 0,
                             BxStyleMasks* masks = nullptr) {
    const std::vector<BYTE> bytes = BwWriteDialogTemplate(t);
    // Kept in the fixture because the local bytes end with this call, while Reparse needs them
    // whenever prepared.rewritten is false. A second Prepare overwrites them.
    original_ = bytes;
    BxStyleMasks own;
    BxPreparedTemplate prepared;
    // A failure here is recorded but does not stop the test, so the caller still gets a
    // BxPreparedTemplate to look at. The style masks go to own unless the caller passed masks to
    // inspect.
    EXPECT_TRUE(PrepareDialogTemplate(bytes.data(), bytes.size(), nullptr, FrameworkFlags(),
                                      options, masks ? masks : &own, &prepared));
    return prepared;
  }

  // The template the window is made from: the rewritten one, else the
  // one prepared last.
  BwDialogTemplate Reparse(const BxPreparedTemplate& prepared) const {
    // When nothing was rewritten prepared.bytes is empty, so parsing it would fail; the template
    // as written stands in for it.
    const std::vector<BYTE>& bytes = prepared.rewritten ? prepared.bytes : original_;
    BwDialogTemplate t;
    EXPECT_TRUE(BwParseDialogTemplate(bytes.data(), bytes.size(), &t));
    return t;
  }

  std::vector<BYTE> original_;
  testsupport::ProcessStateGuard state_;
};

TEST_F(DialogTemplates, TheHelpSetterReplacesBitsFourToSixOnly) {
  // Setting all three help bits gives back the initial word, which fixes the starting point of the
  // table below: 0x73, that is 0x70 over the low bits 0x03.
  SetFrameworkHelpFlags(0x70);
  EXPECT_EQ(FrameworkFlags(), kFrameworkFlagsInitial);
  struct Case {
    DWORD bits;
    DWORD answer;
    DWORD after;
  };
  // The rows form a chain, each starting from the word the row before left, so their order
  // matters. From 0x73, setting 0 answers 0x70 and leaves 0x03; 0x1F0 is cut to 0x70 and gives
  // 0x73; 0x10 gives 0x13; 0x0F has no bit in the range, so it only clears 0x10 and leaves 0x03.
  const Case cases[] = {
      {0, 0x70, 0x03},
      {0x1F0, 0, 0x73},
      {0x10, 0x70, 0x13},
      {0x0F, 0x10, 0x03},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    EXPECT_EQ(SetFrameworkHelpFlags(c.bits), c.answer);
    EXPECT_EQ(FrameworkFlags(), c.after);
  }
}

TEST_F(DialogTemplates, AMatchingTemplateWithoutItemsGoesOnUnchanged) {
  const BxPreparedTemplate prepared = Prepare(Dialog({}));
  // With no items and no style to change there is nothing to rewrite, and the empty bytes tell the
  // caller to go on using its own template.
  EXPECT_FALSE(prepared.rewritten);
  EXPECT_TRUE(prepared.bytes.empty());
  EXPECT_TRUE(prepared.items.empty());
}

TEST_F(DialogTemplates, AButtonAndALabelBecomeWindowlessItemsInTemplateOrder) {
  const BxPreparedTemplate prepared =
      Prepare(Dialog({Item(kDialogClassButton, BS_DEFPUSHBUTTON, 1, 5, 5, 40, 14),
                      Item(kDialogClassStatic, SS_LEFT, 100, 5, 30, 40, 8)}));
  ASSERT_TRUE(prepared.rewritten);
  // Windowless items leave the template the window is made from and live on only in
  // prepared.items, which keeps their order, ids and styles.
  EXPECT_TRUE(Reparse(prepared).items.empty());
  ASSERT_EQ(prepared.items.size(), 2u);
  EXPECT_EQ(prepared.items[0].item.id, 1u);
  EXPECT_EQ(prepared.items[1].item.id, 100u);
  for (const BxPreparedItem& item : prepared.items) {
    EXPECT_TRUE(item.windowless);
    EXPECT_EQ(item.imeSetting, kImeSettingOff);
  }
  // The label was given as plain SS_LEFT, so this bit was added by the preparation. The default id
  // 1 comes from the button with BS_DEFPUSHBUTTON.
  EXPECT_TRUE(prepared.items[1].item.style & SS_CENTERIMAGE);
  EXPECT_EQ(prepared.defaultId, 1);
}

// Which predefined items keep a window in a dialog with windowless items.
TEST_F(DialogTemplates, OnlyPlainButtonsAndLabelsLoseTheirWindows) {
  struct Case {
    WORD classOrdinal;
    DWORD style;
    bool windowless;
  };
  const Case cases[] = {
      {kDialogClassButton, BS_PUSHBUTTON, true},   {kDialogClassButton, BS_AUTORADIOBUTTON, true},
      {kDialogClassButton, BS_GROUPBOX, true},     {kDialogClassButton, BS_OWNERDRAW, false},
      {kDialogClassButton, BS_USERBUTTON, false},  {kDialogClassButton, 0x0040, false},  // icon
      {kDialogClassButton, 0x1000, false},  // push-like
      {kDialogClassStatic, SS_CENTER, true},       {kDialogClassStatic, SS_ICON, true},
      {kDialogClassStatic, SS_OWNERDRAW, false},   {kDialogClassStatic, SS_USERITEM, false},
      {kDialogClassStatic, SS_ENHMETAFILE, false}, {kDialogClassEdit, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.classOrdinal << " " << c.style);
    // Each case stands alone in its dialog, so the number of items left in the reparsed template,
    // 0 or 1, shows directly whether this one kept its window.
    const BxPreparedTemplate prepared =
        Prepare(Dialog({Item(c.classOrdinal, c.style, 7, 0, 0, 10, 10)}));
    ASSERT_EQ(prepared.items.size(), 1u);
    EXPECT_EQ(prepared.items[0].windowless, c.windowless);
    EXPECT_EQ(Reparse(prepared).items.size(), c.windowless ? 0u : 1u);
    if (c.classOrdinal == kDialogClassStatic) {
      // Every label is centred vertically, windowed ones in the template.
      EXPECT_TRUE(prepared.items[0].item.style & SS_CENTERIMAGE);
      if (!c.windowless) EXPECT_TRUE(Reparse(prepared).items[0].style & SS_CENTERIMAGE);
    }
  }
  // A dialog that keeps its windows keeps them all.
  const BxPreparedTemplate windowed = Prepare(
      Dialog({Item(kDialogClassButton, BS_PUSHBUTTON, 1, 0, 0, 10, 10)}), kDialogNoWindowless);
  ASSERT_EQ(windowed.items.size(), 1u);
  EXPECT_FALSE(windowed.items[0].windowless);
}

TEST_F(DialogTemplates, AGroupBoxAfterItsRadioButtonsIsMadeFirst) {
  // Box 13 spans x 5 to 105 and y 10 to 60, so it holds radio buttons 11 and 12 and has to move
  // ahead of them. Edit 10 starts at x 150, outside it, and stays first. Box 14 covers y 80 to 90,
  // holds none of the others and stays last. kDialogNoWindowless keeps all five in the template,
  // so their order can be read back from it.
  const BxPreparedTemplate prepared =
      Prepare(Dialog({Item(kDialogClassEdit, 0, 10, 150, 5, 40, 12),  // outside the box
                      Item(kDialogClassButton, BS_AUTORADIOBUTTON, 11, 10, 20, 40, 10),
                      Item(kDialogClassButton, BS_AUTORADIOBUTTON, 12, 10, 35, 40, 10),
                      Item(kDialogClassButton, BS_GROUPBOX, 13, 5, 10, 100, 50),
                      Item(kDialogClassButton, BS_GROUPBOX, 14, 0, 80, 30, 10)}),
              kDialogNoWindowless);
  ASSERT_TRUE(prepared.rewritten);
  const BwDialogTemplate t = Reparse(prepared);
  ASSERT_EQ(t.items.size(), 5u);
  const DWORD order[] = {10, 13, 11, 12, 14};
  // The moved order has to show in both places: the template and prepared.items stay parallel,
  // index by index, when every item keeps its window.
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(t.items[i].id, order[i]);
    EXPECT_EQ(prepared.items[i].item.id, order[i]);
  }
}

TEST_F(DialogTemplates, TheCaptionHelpButtonGoesUnlessCaptionHelpIsOn) {
  BxStyleMasks masks;
  // SetUp cleared the help bits, so caption help is off here. The style has to go from the
  // template and also be listed in the remove mask.
  BxPreparedTemplate prepared = Prepare(Dialog({}, WS_EX_CONTEXTHELP), 0, &masks);
  ASSERT_TRUE(prepared.rewritten);
  EXPECT_FALSE(Reparse(prepared).exStyle & WS_EX_CONTEXTHELP);
  EXPECT_TRUE(masks.exStyleRemove & WS_EX_CONTEXTHELP);

  // With caption help on, the template already agrees with the setting and is not rewritten; the
  // style is reported in the add mask instead.
  SetFrameworkHelpFlags(kFrameworkCaptionHelp);
  BxStyleMasks kept;
  prepared = Prepare(Dialog({}, WS_EX_CONTEXTHELP), 0, &kept);
  EXPECT_FALSE(prepared.rewritten);
  EXPECT_TRUE(kept.exStyleAdd & WS_EX_CONTEXTHELP);
  EXPECT_FALSE(kept.exStyleRemove & WS_EX_CONTEXTHELP);
}

TEST_F(DialogTemplates, ListsAndListOnlyCombosKeepTheInputMethodOff) {
  const BxPreparedTemplate prepared =
      Prepare(Dialog({Item(kDialogClassListBox, 0, 1, 0, 0, 10, 10),
                      Item(kDialogClassComboBox, 0x3, 2, 0, 20, 10, 10),
                      Item(kDialogClassComboBox, 0x2, 3, 0, 40, 10, 10),
                      Item(kDialogClassEdit, 0, 4, 0, 60, 10, 10)}));
  // The combo box with style 0x3, a drop-down list without an edit field, is treated like the list
  // box. Style 0x2 has an edit field to type into and, like the edit control, gets the setting 0.
  const WORD expected[] = {kImeSettingOff, kImeSettingOff, 0, 0};
  ASSERT_EQ(prepared.items.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(prepared.items[i].imeSetting, expected[i]);
}

TEST_F(DialogTemplates, TemplatesCutShortOrWithTooManyItemsAreRefused) {
  const std::vector<BYTE> bytes =
      BwWriteDialogTemplate(Dialog({Item(kDialogClassEdit, 0, 1, 0, 0, 10, 10)}));
  // Tries each proper prefix, from 0 bytes up to one byte short of the whole, so a cut inside the
  // header, the font or the item is refused alike.
  for (size_t length = 0; length < bytes.size(); ++length) {
    std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    BxStyleMasks masks;
    BxPreparedTemplate prepared;
    EXPECT_FALSE(PrepareDialogTemplate(cut.data(), cut.size(), nullptr, FrameworkFlags(), 0, &masks,
                                       &prepared))
        << length;
  }
  // The reverse of a cut: the bytes are complete, but the count now says two items where only one
  // follows, so reading the second would run past the end.
  std::vector<BYTE> more = bytes;
  more[8] += 1;  // the item count of a plain header
  BxStyleMasks masks;
  BxPreparedTemplate prepared;
  EXPECT_FALSE(PrepareDialogTemplate(more.data(), more.size(), nullptr, FrameworkFlags(), 0, &masks,
                                     &prepared));
}

// Lays out one extras record: the control id at offset 0, the code at 2, the length at 4 and the
// data from 8. The length is a parameter of its own, not taken from data, so that tests can state
// one that doesn't match.
std::vector<BYTE> Record(WORD id, WORD code, std::vector<BYTE> data, DWORD length) {
  std::vector<BYTE> out(8);
  std::memcpy(out.data(), &id, 2);
  std::memcpy(out.data() + 2, &code, 2);
  std::memcpy(out.data() + 4, &length, 4);
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

TEST_F(DialogTemplates, ExtrasEndAtControlIdZeroEvenWhenDataFollows) {
  std::vector<BYTE> extras = Record(0xFFFF, kExtraHelpId, {0x39, 0x30, 0, 0}, 4);
  const std::vector<BYTE> second = Record(104, kExtraOptionFlags, {0, 0, 1, 0}, 4);
  extras.insert(extras.end(), second.begin(), second.end());
  // This record has id 0, a valid length and data, yet it ends the list. Neither it nor record 105
  // behind it may appear, which leaves two of the four.
  const std::vector<BYTE> after = Record(0, 0xC002, {'x', 0}, 2);
  const std::vector<BYTE> ignored = Record(105, 0xC002, {'y', 0}, 2);
  extras.insert(extras.end(), after.begin(), after.end());
  extras.insert(extras.end(), ignored.begin(), ignored.end());
  std::vector<BxDialogExtra> records;
  ASSERT_TRUE(ParseDialogExtras(extras.data(), extras.size(), &records));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].controlId, 0xFFFF);
  EXPECT_EQ(records[0].code, kExtraHelpId);
  EXPECT_EQ(records[0].data, (std::vector<BYTE>{0x39, 0x30, 0, 0}));
  EXPECT_EQ(records[1].controlId, 104);
  EXPECT_EQ(records[1].code, kExtraOptionFlags);
}

TEST_F(DialogTemplates, AnExtrasRecordPassingTheResourceIsRefused) {
  std::vector<BxDialogExtra> records;
  // A length one byte longer than the data left.
  const std::vector<BYTE> tooLong = Record(7, 0xC002, {'a', 'b'}, 3);
  EXPECT_FALSE(ParseDialogExtras(tooLong.data(), tooLong.size(), &records));
  // Added to an offset in 32 bits this length would wrap round: 8 + 0xFFFFFFFF gives 7, which
  // looks as if it fits. The parser has to refuse it all the same.
  const std::vector<BYTE> huge = Record(7, 0xC002, {'a'}, 0xFFFFFFFF);
  EXPECT_FALSE(ParseDialogExtras(huge.data(), huge.size(), &records));
  // A header cut short.
  const std::vector<BYTE> header = Record(7, 0xC002, {}, 0);
  // Five of the eight header bytes hold the id and the code but only the first byte of the length.
  EXPECT_FALSE(ParseDialogExtras(header.data(), 5, &records));
  EXPECT_TRUE(records.empty());
}

// A text record of length 0 runs to its NUL; the next record follows it.
// Without a NUL inside the resource it is refused, nothing read past.
TEST_F(DialogTemplates, ATextOfLengthZeroRunsToItsNul) {
  std::vector<BYTE> extras = Record(7, 0xC005, {'t', 'i', 'p', 0}, 0);
  const std::vector<BYTE> next = Record(8, 0xC002, {'x'}, 1);
  extras.insert(extras.end(), next.begin(), next.end());
  std::vector<BxDialogExtra> records;
  ASSERT_TRUE(ParseDialogExtras(extras.data(), extras.size(), &records));
  ASSERT_EQ(records.size(), 2u);
  // The NUL is not part of the data, but the parser has to step over it: the next record starts at
  // offset 12, after 8 header bytes and 4 of text.
  EXPECT_EQ(records[0].data, (std::vector<BYTE>{'t', 'i', 'p'}));
  EXPECT_EQ(records[1].controlId, 8);
  EXPECT_EQ(records[1].data, (std::vector<BYTE>{'x'}));
  // Other codes of length 0 carry no data.
  const std::vector<BYTE> flags = Record(7, kExtraOptionFlags, {}, 0);
  ASSERT_TRUE(ParseDialogExtras(flags.data(), flags.size(), &records));
  // The vector still held two records from the parse above, so a count of 1 shows that a parse
  // replaces the old contents and doesn't append to them.
  ASSERT_EQ(records.size(), 1u);
  EXPECT_TRUE(records[0].data.empty());
  // No NUL before the end.
  const std::vector<BYTE> open = Record(7, 0xC004, {'a', 'b'}, 0);
  records.clear();
  EXPECT_FALSE(ParseDialogExtras(open.data(), open.size(), &records));
  EXPECT_TRUE(records.empty());
}

// A wide text of length 0 runs to its 16-bit NUL: a zero byte inside a
// character does not end it, and a text without a NUL is refused.
TEST_F(DialogTemplates, AWideTextOfLengthZeroRunsToItsWideNul) {
  // Read in pairs the text is 42 30, 00 41, 00 00. A search for a single zero byte would stop at
  // the third byte and split the second character.
  std::vector<BYTE> extras = Record(7, kExtraWideText, {0x42, 0x30, 0x00, 0x41, 0, 0}, 0);
  const std::vector<BYTE> next = Record(8, 0xC002, {'x'}, 1);
  extras.insert(extras.end(), next.begin(), next.end());
  std::vector<BxDialogExtra> records;
  ASSERT_TRUE(ParseDialogExtras(extras.data(), extras.size(), &records));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].data, (std::vector<BYTE>{0x42, 0x30, 0x00, 0x41}));
  EXPECT_EQ(records[1].controlId, 8);
  // An odd byte left after the last character is no NUL.
  const std::vector<BYTE> open = Record(7, kExtraWideText, {0x41, 0x00, 0x00}, 0);
  records.clear();
  EXPECT_FALSE(ParseDialogExtras(open.data(), open.size(), &records));
  EXPECT_TRUE(records.empty());
}

}  // namespace
