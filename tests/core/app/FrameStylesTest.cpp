// The registered text-frame styles: ten packed slots persisted as records
// 5008-5017, found by exact name, stored, fetched, removed and renamed.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CoreAppTestSupport.h"
#include "FrameStyles.h"
#include "RecordStoreSupport.h"
#include "zidu/ModuleState.h"

namespace {

using core::FrameStyle;
using core::FrameStyleStore;

// A style whose every value tells it apart from one made with another
// seed.
FrameStyle SeededStyle(int seed) {
  // Every value follows from the seed, so a mixed-up slot or field shows: seed 2 gives short
  // values 200, 201 and on, long values 200000, 200001 and on. The used flag and the name are left
  // alone here, because Store is given the name separately. The short values stay within int16_t
  // for the seeds used, at most 11.
  FrameStyle style;
  for (size_t i = 0; i < style.shortValues.size(); ++i) {
    style.shortValues[i] = static_cast<int16_t>(seed * 100 + static_cast<int>(i));
  }
  for (size_t i = 0; i < style.longValues.size(); ++i) {
    style.longValues[i] = seed * 100000 + static_cast<int32_t>(i);
  }
  for (size_t i = 0; i < style.texts.size(); ++i) {
    // Seed 1 and index 1 give 明朝b1. The index becomes a single character counted up from '0', so
    // it reads as a digit only for indices 0 to 9.
    style.texts[i] = CString((u"明朝" + std::u16string(1, static_cast<char16_t>(u'a' + seed)) +
                              std::u16string(1, static_cast<char16_t>(u'0' + i)))
                                 .c_str());
  }
  style.wideText.SetText((u"wide" + std::u16string(1, static_cast<char16_t>(u'a' + seed))).c_str());
  return style;
}

// Slot numbers 0 to 9 become 枠A to 枠J, one distinct name for each slot of a full store.
std::u16string NameOf(int i) { return u"枠" + std::u16string(1, static_cast<char16_t>(u'A' + i)); }

// The used flag and the name are not compared: a seeded style carries neither, while a fetched one
// has both, so callers check them on their own.
void ExpectSameValues(const FrameStyle& got, const FrameStyle& want) {
  EXPECT_EQ(got.shortValues, want.shortValues);
  EXPECT_EQ(got.longValues, want.longValues);
  for (size_t i = 0; i < want.texts.size(); ++i) EXPECT_EQ(got.texts[i].str(), want.texts[i].str());
  EXPECT_EQ(got.wideText.View(), want.wideText.View());
}

class FrameStyles : public coretest::CoreTest {
 protected:
  // As a member, the module state is switched when the fixture is constructed and put back when it
  // is destroyed, so SetUp, the test body and TearDown all run under it.
  AFX_MAINTAIN_STATE2 state_{AfxGetStaticModuleState()};

  // A store holding the styles of names 0..count-1, written back.
  void StoreStyles(int count) {
    // The records are written when this local store is destroyed at the end of the helper, so a
    // store made afterwards by the test reads them. A failed ASSERT_TRUE leaves only this helper,
    // not the calling test.
    FrameStyleStore store;
    for (int i = 0; i < count; ++i) ASSERT_TRUE(store.Store(NameOf(i).c_str(), SeededStyle(i)));
  }
};

TEST_F(FrameStyles, AMissingRecordLoadsTheDescriptorDefaults) {
  // Only the used flag and the name were left in slot 0's record.
  coretest::StoreLong(5008, 1, 1);
  coretest::StoreWideText(5008, 27, u"既定");
  FrameStyleStore store;
  FrameStyle style;
  ASSERT_TRUE(store.Fetch(u"既定", style));
  EXPECT_TRUE(style.used);
  // Short fields 2, 4-11, 13-15, 24, 26; long fields 3, 12, 16-18, 23.
  const std::array<int16_t, core::kFrameStyleShortValues> shorts = {0,  0, 7, 1, 0, 0, 100,
                                                                    20, 1, 0, 0, 1, 0, 1};
  // The arrays follow the field order listed above: the third short value is field 5 with default
  // 7, fields 9 and 10 give 100 and 20, and the last long value is field 23 with 100.
  const std::array<int32_t, core::kFrameStyleLongValues> longs = {0, 0, 0, 0, 0, 100};
  EXPECT_EQ(style.shortValues, shorts);
  EXPECT_EQ(style.longValues, longs);
  for (const CString& text : style.texts) EXPECT_EQ(text.str(), u"");
  EXPECT_EQ(style.wideText.View(), u"");
  EXPECT_EQ(store.Find(u"他"), -1);
}

TEST_F(FrameStyles, TheStoreWritesAllTenRecordsWhenDestroyedAndReadsThemBack) {
  StoreStyles(2);
  // Only slots 0 and 1 were filled, yet all ten records must exist: the empty slots are written as
  // well.
  for (uint16_t id = 5008; id <= 5017; ++id) {
    SCOPED_TRACE(id);
    const std::optional<std::u16string> name =
        win::RegReadString(HKEY_CURRENT_USER, coretest::RecordKey(id), u"19");
    ASSERT_TRUE(name.has_value());  // a text field of every record was written
  }
  // Record 5009 is slot 1, filled from seed 1. Value 19 holds the first text, so value 20 holds
  // the second.
  EXPECT_EQ(win::RegReadString(HKEY_CURRENT_USER, coretest::RecordKey(5009), u"20"), u"明朝b1");
  FrameStyleStore again;
  for (int i = 0; i < 2; ++i) {
    FrameStyle style;
    ASSERT_TRUE(again.Fetch(NameOf(i).c_str(), style));
    EXPECT_TRUE(style.used);
    EXPECT_EQ(style.name.View(), NameOf(i));
    ExpectSameValues(style, SeededStyle(i));
  }
  // Slot 2 has a record by now, but an unused one, which must not count as a style.
  EXPECT_EQ(again.Find(NameOf(2).c_str()), -1);
}

TEST_F(FrameStyles, StoringAnExistingNameReplacesItsSlotEvenWithFreeSlots) {
  FrameStyleStore store;
  ASSERT_TRUE(store.Store(u"A", SeededStyle(1)));
  ASSERT_TRUE(store.Store(u"B", SeededStyle(2)));
  // The name is looked up before a free slot is taken; otherwise this style would land in slot 2
  // and "A" would exist twice.
  ASSERT_TRUE(store.Store(u"A", SeededStyle(3)));
  EXPECT_EQ(store.Find(u"A"), 0);
  EXPECT_EQ(store.Find(u"B"), 1);
  FrameStyle style;
  ASSERT_TRUE(store.Fetch(u"A", style));
  ExpectSameValues(style, SeededStyle(3));
  // No third slot was taken: a new name lands in slot 2.
  ASSERT_TRUE(store.Store(u"C", SeededStyle(4)));
  EXPECT_EQ(store.Find(u"C"), 2);
}

TEST_F(FrameStyles, NamesDifferingOnlyInCaseAreTwoNames) {
  FrameStyleStore store;
  ASSERT_TRUE(store.Store(u"Title", SeededStyle(1)));
  ASSERT_TRUE(store.Store(u"TITLE", SeededStyle(2)));
  EXPECT_EQ(store.Find(u"Title"), 0);
  EXPECT_EQ(store.Find(u"TITLE"), 1);
  EXPECT_EQ(store.Find(u"title"), -1);
}

TEST_F(FrameStyles, AnEleventhNameIsRefusedAndChangesNothing) {
  StoreStyles(10);
  FrameStyleStore store;
  EXPECT_FALSE(store.Store(u"十一", SeededStyle(11)));
  EXPECT_EQ(store.Find(u"十一"), -1);
  // The refused style must not have pushed out or moved any of the ten.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(store.Find(NameOf(i).c_str()), i);
  // A name already stored still replaces its slot.
  EXPECT_TRUE(store.Store(NameOf(4).c_str(), SeededStyle(11)));
}

TEST_F(FrameStyles, RemovingMovesTheFollowingSlotsDown) {
  struct Case {
    int styles;
    int removed;
  };
  // The cases take the first, last and a middle slot of a full store, a middle slot of a partly
  // filled one, and the only style there is.
  for (const Case& c : {Case{10, 0}, Case{10, 9}, Case{10, 4}, Case{3, 1}, Case{1, 0}}) {
    SCOPED_TRACE(testing::Message() << c.styles << " styles, removing slot " << c.removed);
    // Records outlive a case. Without clearing them the second case would start with nine old
    // styles and 新 in all ten slots, and storing 枠A would be refused.
    coretest::ClearMakerSettings();
    StoreStyles(c.styles);
    {
      FrameStyleStore store;
      ASSERT_TRUE(store.Remove(NameOf(c.removed).c_str()));
      EXPECT_EQ(store.Find(NameOf(c.removed).c_str()), -1);
      for (int i = 0; i < c.styles; ++i) {
        if (i == c.removed) continue;
        // With ten styles and slot 4 removed, 枠D stays in slot 3 while 枠F moves from slot 5 to 4
        // and 枠J from 9 to 8.
        EXPECT_EQ(store.Find(NameOf(i).c_str()), i < c.removed ? i : i - 1) << i;
        FrameStyle style;
        ASSERT_TRUE(store.Fetch(NameOf(i).c_str(), style));
        // The values have to move along with the name, not just the name.
        ExpectSameValues(style, SeededStyle(i));
      }
      // The freed last slot takes the next new name.
      ASSERT_TRUE(store.Store(u"新", SeededStyle(7)));
      // Ten styles less one fill slots 0 to 8, so the new name gets slot 9; with a single style
      // removed it gets slot 0.
      EXPECT_EQ(store.Find(u"新"), c.styles - 1);
    }
  }
}

TEST_F(FrameStyles, RemovingEmptiesTheLastSlotThatWasUsed) {
  StoreStyles(10);
  {
    FrameStyleStore store;
    ASSERT_TRUE(store.Remove(NameOf(0).c_str()));
  }
  // Record 5017 holds nothing any more; record 5016 holds the last style.
  const std::optional<std::u16string> lastText =
      win::RegReadString(HKEY_CURRENT_USER, coretest::RecordKey(5016), u"19");
  // Record 5016 is slot 8, which now holds the style made from seed 9. It is read from the
  // registry after the inner block has destroyed its store and so written the records.
  EXPECT_EQ(lastText, SeededStyle(9).texts[0].str());
  FrameStyleStore store;
  EXPECT_EQ(store.Find(NameOf(9).c_str()), 8);
  EXPECT_TRUE(store.Store(u"後", SeededStyle(1)));
  EXPECT_EQ(store.Find(u"後"), 9);
}

TEST_F(FrameStyles, UnknownNamesAndAnEmptyFirstSlotAnswerFalse) {
  // A style in slot 1 behind an empty slot 0 cannot be reached.
  coretest::StoreLong(5009, 1, 1);
  coretest::StoreWideText(5009, 27, u"奥");
  FrameStyleStore store;
  FrameStyle style;
  EXPECT_FALSE(store.Remove(u"奥"));
  EXPECT_FALSE(store.Fetch(u"奥", style));
  EXPECT_FALSE(store.Remove(u"無"));
  EXPECT_EQ(store.Find(u"奥"), -1);
}

TEST_F(FrameStyles, AnEmptyNameIsNeitherStoredNorGiven) {
  FrameStyleStore store;
  ASSERT_TRUE(store.Store(u"A", SeededStyle(1)));
  // Nine slots are free here, so the refusal comes from the empty name alone. That "B" then lands
  // in slot 1 shows that no slot was used up.
  EXPECT_FALSE(store.Store(u"", SeededStyle(2)));
  store.Rename(0, u"");
  EXPECT_EQ(store.Find(u"A"), 0);
  ASSERT_TRUE(store.Store(u"B", SeededStyle(3)));
  EXPECT_EQ(store.Find(u"B"), 1);
}

TEST_F(FrameStyles, RenameGivesTheSlotTheNewName) {
  StoreStyles(3);
  {
    FrameStyleStore store;
    store.Rename(1, u"改名");
    // Slot numbers end at 9, so 10 is one past the last. The call must leave the styles as they
    // are, and the search for 外 after reloading confirms it.
    store.Rename(10, u"外");
    EXPECT_EQ(store.Find(NameOf(1).c_str()), -1);
    EXPECT_EQ(store.Find(u"改名"), 1);
  }
  FrameStyleStore store;
  FrameStyle style;
  ASSERT_TRUE(store.Fetch(u"改名", style));
  // Renaming changes the name only; the values stored from seed 1 stay with the slot and survive
  // the reload.
  ExpectSameValues(style, SeededStyle(1));
  EXPECT_EQ(store.Find(u"外"), -1);
}

}  // namespace
