// The font name lists of the font boxes: one list per enumeration key, its
// faces' details built on first request, printer keys on a printer device
// context of the printer library.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FontListCache.h"
#include "ProcessStateGuard.h"
#include "ruzare/Printer.h"
#include "win/Text.h"

namespace {

using core::FontList;
using core::FontListCache;

// A failed conversion gives an empty name. FindFace answers 0 for that, so the tests fail visibly
// instead of going on.
std::string Ansi(const std::u16string& wide) { return win::WideToAnsi(wide).value_or(""); }

// Counts an entry's calls. With flags given, the first argument must equal them exactly and not
// merely contain the bits; any negative value counts every call.
int CallsOf(const win::StandInProbe& probe, const std::string& entry, int64_t flags = -1) {
  int n = 0;
  for (const auto& call : probe.Calls()) {
    if (call.entry == entry && (flags < 0 || call.args.at(0) == flags)) ++n;
  }
  return n;
}

class FontLists : public ::testing::Test {
 protected:
  void SetUp() override {
    guard_.Reset([] { BwTexProbe().Reset(); }).Reset([] { BwRuzareProbe().Reset(); });
  }
  void TearDown() override {
    // The lists go first, while the probes are still in place: clearing them can call the printer
    // library to delete a context.
    cache_.Clear();
    guard_.Release();
  }
  testsupport::ProcessStateGuard guard_;
  FontListCache cache_;
};

TEST_F(FontLists, TheSameKeyWithTwoClassesGivesOneListOfTheFirstClass) {
  FontList* japanese = cache_.GetList(0, 0, 0, 1);
  ASSERT_NE(japanese, nullptr);
  ASSERT_GT(japanese->FaceCount(), 0);
  // The class is not part of the key, so asking with class 2 returns the list that was built with
  // class 1.
  EXPECT_EQ(cache_.GetList(0, 0, 0, 2), japanese);
  EXPECT_EQ(cache_.Count(), 1);
  // One call learns the number of faces and a second one fills the list; the request with the
  // other class adds none.
  EXPECT_EQ(CallsOf(BwTexProbe(), "TexEnumFonts"), 2) << "counted and filled once";
  std::string name;
  for (int face = 1; face <= japanese->FaceCount(); ++face) {
    EXPECT_TRUE(japanese->GetFaceValue(face) & kTexFaceWritesJapanese) << face;
  }
  // Another key is another list, of its own class.
  FontList* latin = cache_.GetList(4, 0, 0, 2);
  ASSERT_NE(latin, nullptr);
  EXPECT_NE(latin, japanese);
  // 0 means not found, since face numbers start at 1.
  EXPECT_EQ(latin->FindFace("IPAMincho"), 0);
  FontList* all = cache_.GetList(8, 0, 0, 0);
  // Class 0 takes all faces. The sum fits only if each face belongs to exactly one of the classes
  // 1 and 2.
  EXPECT_EQ(all->FaceCount(), japanese->FaceCount() + latin->FaceCount());
  // The key is passed on with the faces' request bit.
  EXPECT_EQ(BwTexProbe().Calls().back().args.at(0), 8 | 0x20000);
}

TEST_F(FontLists, TheIpaFacesThePlatformLoadsAreListed) {
  FontList* list = cache_.GetList(0, 0, 0, 0);
  ASSERT_NE(list, nullptr);
  for (const char16_t* face : {u"IPAMincho", u"IPAGothic", u"IPAPMincho", u"IPAPGothic",
                               u"ＭＳ 明朝", u"ＭＳ Ｐゴシック"}) {
    // The lists work with names in the ANSI code page, so the wide names are converted before the
    // search.
    const int number = list->FindFace(Ansi(face).c_str());
    ASSERT_GT(number, 0) << Ansi(face);
    std::string name;
    list->GetFaceName(number, name);
    EXPECT_EQ(name, Ansi(face));
  }
}

TEST_F(FontLists, FindFaceComparesCaseAndFaceNumbersCountFromOne) {
  FontList* list = cache_.GetList(0, 0, 0, 0);
  ASSERT_NE(list, nullptr);
  EXPECT_GT(list->FindFace("IPAGothic"), 0);
  EXPECT_EQ(list->FindFace("ipagothic"), 0);
  EXPECT_EQ(list->FindFace("IPAGOTHIC"), 0);
  EXPECT_EQ(list->FindFace(""), 0);
  // The numbers just below and just above the valid range, and a negative one. The name must stay
  // untouched and the other answers are 0.
  for (int outside : {0, list->FaceCount() + 1, -3}) {
    std::string name = "kept";
    list->GetFaceName(outside, name);
    EXPECT_EQ(name, "kept");
    EXPECT_EQ(list->GetFaceValue(outside), 0u);
    EXPECT_EQ(list->GetDetailCount(outside), 0);
  }
}

TEST_F(FontLists, DetailsAreEnumeratedOnceAndAFaceWithNoneIsNotAskedAgain) {
  FontList* list = cache_.GetList(0, 0, 0, 0);
  ASSERT_NE(list, nullptr);
  const int mincho = list->FindFace(Ansi(u"ＭＳ 明朝").c_str());
  const int gothic = list->FindFace("IPAGothic");
  ASSERT_GT(mincho, 0);
  ASSERT_GT(gothic, 0);

  // The enumeration reports no entries, so there is nothing to fill and one call is enough. The
  // second request must be answered from what the list remembers.
  BwTexProbe().PlanFailure("TexEnumFonts", 0);
  EXPECT_EQ(list->GetDetailCount(gothic), 0);
  EXPECT_EQ(list->GetDetailCount(gothic), 0);
  EXPECT_EQ(CallsOf(BwTexProbe(), "TexEnumFonts", 0x40000), 1);

  const int details = list->GetDetailCount(mincho);
  ASSERT_GT(details, 0);
  EXPECT_EQ(list->GetDetailCount(mincho), details);
  // One call for the face without details and two for this one. The request repeated above added
  // none.
  EXPECT_EQ(CallsOf(BwTexProbe(), "TexEnumFonts", 0x40000), 3) << "counted and filled once";
  std::vector<std::string> names;
  for (int item = 1; item <= details; ++item) {
    std::string name;
    list->GetDetailName(mincho, item, name);
    names.push_back(name);
  }
  EXPECT_NE(std::find(names.begin(), names.end(), Ansi(u"日本語")), names.end());
  std::string kept = "kept";
  list->GetDetailName(mincho, details + 1, kept);
  EXPECT_EQ(kept, "kept");
  EXPECT_EQ(list->GetDetailValue(mincho, details + 1), 0u);
}

TEST_F(FontLists, APrinterKeyMakesThePrinterContextAndDestroyFreesIt) {
  // Key bit 1, the value 2, asks for the printer.
  FontList* list = cache_.GetList(2, 0, 0, 0);
  ASSERT_NE(list, nullptr);
  // The context is read now because Clear destroys the list, and the handle is needed afterwards
  // for comparison.
  HDC dc = list->DeviceContext();
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(CallsOf(BwRuzareProbe(), "PRN_CreateDC"), 1);
  EXPECT_GT(list->FindFace("IPAMincho"), 0);
  cache_.Clear();
  const auto calls = BwRuzareProbe().Calls();
  ASSERT_EQ(CallsOf(BwRuzareProbe(), "PRN_DeleteDC"), 1);
  // Deleting the context is the last thing the printer library sees, and it gets the very handle
  // the list had.
  EXPECT_EQ(calls.back().entry, "PRN_DeleteDC");
  EXPECT_EQ(calls.back().args.at(0), static_cast<int64_t>(BwHandleValue(dc)));

  // A printer library that makes no context leaves the list on the screen.
  BwRuzareProbe().PlanFailure("PRN_CreateDC", kPrnStatusDriver);
  // The printer bit together with 4 is a key not used before, so the list has to be built anew.
  FontList* screen = cache_.GetList(core::kFontListPrinterKey | 4, 0, 0, 0);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->DeviceContext(), nullptr);
  cache_.Clear();
  // The count is still the one from the first list: without a context there is no call to delete
  // it.
  EXPECT_EQ(CallsOf(BwRuzareProbe(), "PRN_DeleteDC"), 1) << "nothing to delete";
}

TEST_F(FontLists, AFailedBuildGivesNullAndKeepsNothing) {
  BwTexProbe().PlanFailure("TexEnumFonts", -1);
  EXPECT_EQ(cache_.GetList(16, 0, 0, 0), nullptr);
  // A failed list must not take up a place, or the next request with this key would find it
  // instead of building again.
  EXPECT_EQ(cache_.Count(), 0);
  EXPECT_NE(cache_.GetList(16, 0, 0, 0), nullptr) << "built at the next request";
  EXPECT_EQ(cache_.Count(), 1);
}

TEST_F(FontLists, ManyKeysGrowTheCache) {
  // The shift leaves the low four bits clear, so the keys are 0, 16 up to 176 and none of them
  // asks for the printer.
  for (uint32_t key = 0; key < 12; ++key) {
    ASSERT_NE(cache_.GetList(key << 4, 0, 0, 0), nullptr);
  }
  EXPECT_EQ(cache_.Count(), 12);
  // Key 80 was added in the loop with class 0. Both requests must still find that list after the
  // cache has grown.
  EXPECT_EQ(cache_.GetList(5 << 4, 0, 0, 1), cache_.GetList(5 << 4, 0, 0, 2));
}

}  // namespace
