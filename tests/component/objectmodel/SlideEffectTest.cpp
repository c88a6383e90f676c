// The slide transition effect: its code table and names, its document
// record, and the effects library it calls.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "objectmodel/EffectLibrary.h"
#include "SlideTestSupport.h"
#include "TestSupport.h"
#include "shared/ByteOrder.h"
#include "win/Paths.h"
#include "win/Registry.h"

namespace {

using slidetest::MakeSlides;
using slidetest::RaisedCode;

// The Bwlib32 value under this key names the folder the effects library is loaded from; the load
// test below changes it.
constexpr char16_t kFolderKey[] = u"SOFTWARE\\Brindlewax\\COMMON\\Setup\\Folder";

// The block holds 16, the code, the frame count and the time in milliseconds. Index 0 means that
// no code has been set yet: the code is already 0x0000, but only SetCode(0) moves the index to 1.
TEST(SlideEffect, ANewEffectHasNoCodeThirtyFramesAndOneSecond) {
  auto slides = MakeSlides();
  const CSlideEffect& effect = slides->GetEffect();
  EXPECT_EQ(effect.GetParameters(), (std::array<int32_t, 4>{16, 0x0000, 30, 1000}));
  EXPECT_EQ(effect.GetCount(), 77);
  EXPECT_EQ(effect.GetIndex(), 0);
  EXPECT_EQ(effect.GetLastCode(), 0u);
}

// Indexes start at 1 and the codes have gaps (index 13 is 0x010C, 14 is 0x0201), so neither can be
// computed from the other without the table.
TEST(SlideEffect, CodesAndIndexesFollowTheTable) {
  struct Case {
    int32_t index;
    uint32_t code;
  };
  for (const Case& c :
       {Case{1, 0x0000}, Case{2, 0x0101}, Case{13, 0x010C}, Case{14, 0x0201}, Case{18, 0x0209},
        Case{22, 0x0305}, Case{42, 0x060D}, Case{54, 0x0A05}, Case{69, 0x0C0C}, Case{70, 0x0D00},
        Case{74, 0x1100}, Case{75, 0x120F}, Case{77, 0x1211}}) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(CSlideEffect::CodeOfIndex(c.index), c.code);
    EXPECT_EQ(CSlideEffect::IndexOfCode(c.code), c.index);
  }
  // An index outside 1 to 77 answers 0, which is also the code of index 1, so the result alone
  // does not show that an index was bad.
  EXPECT_EQ(CSlideEffect::CodeOfIndex(0), 0u);
  EXPECT_EQ(CSlideEffect::CodeOfIndex(78), 0u);
  std::set<uint32_t> codes;
  for (int32_t i = 1; i <= 77; ++i) codes.insert(CSlideEffect::CodeOfIndex(i));
  // 77 different codes mean no duplicates, so each code leads back to a single index.
  EXPECT_EQ(codes.size(), 77u);
}

TEST(SlideEffect, AnUnknownCodeIsRefusedAndTheCodeKept) {
  auto slides = MakeSlides();
  CSlideEffect& effect = slides->GetEffect();
  ASSERT_TRUE(effect.SetCode(0x0A05));
  // The high byte 0x01 does occur in the table, but 0x0100 itself does not; the whole code has to
  // match.
  EXPECT_FALSE(effect.SetCode(0x0100));
  EXPECT_EQ(effect.GetCode(), 0x0A05u);
  EXPECT_EQ(effect.GetIndex(), 54);
  // Code 0 is chosen but the effect to switch back to stays.
  EXPECT_TRUE(effect.SetCode(0x0000));
  EXPECT_EQ(effect.GetIndex(), 1);
  EXPECT_EQ(effect.GetLastCode(), 0x0A05u);
  EXPECT_FALSE(effect.SetIndex(0));
  EXPECT_FALSE(effect.SetIndex(78));
  EXPECT_TRUE(effect.SetIndex(77));
  EXPECT_EQ(effect.GetCode(), 0x1211u);
  // SetIndex updates the last code as SetCode does, provided the new code is not 0.
  EXPECT_EQ(effect.GetLastCode(), 0x1211u);
}

TEST(SlideEffect, NamesAreTheFamilyAndTheDirectionInBrackets) {
  auto slides = MakeSlides();
  CSlideEffect& effect = slides->GetEffect();
  EXPECT_EQ(std::u16string(effect.GetName(1)), u"なし");
  EXPECT_EQ(std::u16string(effect.GetName(54)), u"背景白スクロール(右下へ)");
  EXPECT_EQ(std::u16string(effect.GetName(2)), u"ワイプ(右へ)");
  EXPECT_EQ(std::u16string(effect.GetName(70)), u"ボックスアウト");
  EXPECT_EQ(std::u16string(effect.GetName(77)), u"ディゾルブ(大きい)");
  // Null for an index outside the table, so a caller must check before making a string of it.
  EXPECT_EQ(effect.GetName(0), nullptr);
  EXPECT_EQ(effect.GetName(78), nullptr);
}

// Six big-endian 32-bit numbers, unlike the little-endian background record: the length 24, the
// four parameters and then 30, the index of code 0x0501. The time of 700 appears as 0x02BC.
TEST(SlideEffect, TheRecordIsTwentyFourBytesAndOtherLengthsChangeNothing) {
  auto slides = MakeSlides();
  CSlideEffect& effect = slides->GetEffect();
  effect.SetCode(0x0501);
  effect.SetFramesCount(12);
  effect.SetCompleteTime(700);
  const std::vector<uint8_t> record = effect.Write();
  const std::vector<uint8_t> expected = {0, 0, 0, 24, 0, 0, 0,    16,   0, 0, 0x05, 0x01,
                                         0, 0, 0, 12, 0, 0, 0x02, 0xBC, 0, 0, 0,    30};
  EXPECT_EQ(record, expected);

  auto other = MakeSlides();
  CSlideEffect& read = other->GetEffect();
  // Only the stated length is wrong here; the buffer keeps its 24 bytes. The read after the loop
  // is the reverse, a right length with 23 bytes at hand.
  for (uint32_t length : {0u, 23u, 25u}) {
    std::vector<uint8_t> wrong = record;
    shared::PutU32BE(wrong.data(), length);
    EXPECT_EQ(read.Read(wrong.data(), wrong.size()), 0u);
    EXPECT_EQ(read.GetCode(), 0u);
  }
  EXPECT_EQ(read.Read(record.data(), record.size() - 1), 0u);
  EXPECT_EQ(read.Read(record.data(), record.size()), 24u);
  EXPECT_EQ(read.GetParameters(), effect.GetParameters());
  EXPECT_EQ(read.GetIndex(), 30);
  EXPECT_EQ(read.GetLastCode(), 0x0501u);
}

TEST(SlideEffect, AMissingLibraryOrEntryRaisesAndTheLoadIsTriedAgain) {
  // A library loaded by an earlier test would answer the call without looking at the folder, so it
  // is let go before the folder is changed.
  FreeHelperLibrary(helper_library::kEffects);
  const std::string empty = testsupport::TempRoot() + "/drive_c/noeffects";
  std::filesystem::create_directories(empty);
  ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, kFolderKey, u"Bwlib32",
                                  win::WindowsPathFromLinux(empty)));
  auto slides = MakeSlides();
  CSlideEffect& effect = slides->GetEffect();
  EXPECT_EQ(RaisedCode([&] { effect.GetEffectType(0x0A05, 0); }), 0x2020BC1);

  ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, kFolderKey, u"Bwlib32",
                                  win::WindowsPathFromLinux(testsupport::BinDir())));
  // The same effect object now succeeds, so the failed load was not remembered. The type is the
  // high byte of the code: 0x0A05 gives 10 and 0x0101 gives 1.
  EXPECT_EQ(effect.GetEffectType(0x0A05, 0), 10);
  EXPECT_EQ(RaisedCode([] { RequireHelperEntry(helper_library::kEffects, "EFF_NoSuchEntry"); }),
            0x2020BC1);
  // The library stays loaded after a missing entry.
  EXPECT_EQ(effect.GetEffectType(0x0101, 0), 1);
}

TEST(SlideEffect, AnOldEffectNumberBecomesTheParameterBlock) {
  auto slides = MakeSlides();
  CSlideEffect& effect = slides->GetEffect();
  ASSERT_TRUE(effect.ConvertFromOld(0x0A05));
  EXPECT_EQ(effect.GetCode(), 0x0A05u);
  EXPECT_EQ(effect.GetIndex(), 54);
  EXPECT_EQ(effect.GetLastCode(), 0x0A05u);
  int32_t old = 0;
  EXPECT_EQ(effect.ConvertToOld(&old), 1);
  EXPECT_EQ(old, 0x0A05);
  // A refused number leaves the earlier code in place.
  EXPECT_FALSE(effect.ConvertFromOld(-1));
  EXPECT_EQ(effect.GetCode(), 0x0A05u);
}

// The screen starts black and the old page is red, so blue pixels can come only from the new page.
// The bitmaps are passed new first, then old.
TEST(SlideEffect, AWipeEndsOnTheNewPicture) {
  constexpr int kSide = 16;
  slidetest::Picture screen(kSide, kSide, RGB(0, 0, 0));
  slidetest::Picture oldPage(kSide, kSide, RGB(255, 0, 0));
  slidetest::Picture newPage(kSide, kSide, RGB(0, 0, 255));
  auto slides = MakeSlides();
  CSlideEffect& effect = slides->GetEffect();
  const RECT rect{0, 0, kSide, kSide};
  for (uint32_t code : {0x0101u, 0x0504u, 0x1211u}) {
    SCOPED_TRACE(code);
    ASSERT_TRUE(effect.SetCode(code));
    // GDI lets a bitmap be selected into only one device context at a time, so both pictures are
    // taken out of their own before the library gets them.
    EXPECT_EQ(effect.DrawTransition(screen.Dc(), rect, newPage.Unselect(), oldPage.Unselect()), 1);
    for (POINT p : {POINT{0, 0}, POINT{kSide - 1, kSide - 1}, POINT{kSide / 2, 3}}) {
      EXPECT_EQ(screen.At(p.x, p.y), RGB(0, 0, 255));
    }
  }
}

}  // namespace
