// The text library's font enumeration over the graphics layer's fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ProcessStateGuard.h"
#include "bwtex/TexFontList.h"
#include "win/Gdi.h"

namespace {

// Asks twice: a count of 0 with no buffer gives the size, then the second call fills a list of
// that size and must answer the same number. A failed first call answers -1, and as EXPECT_GE does
// not stop the function, std::max keeps that from becoming a huge vector size.
std::vector<TexFontEntry> Enumerate(HDC dc, const TexFontEntry* face, uint32_t flags) {
  const int count = TexEnumFonts(0, 0, 0, dc, face, flags, 0, 0, 0, nullptr);
  EXPECT_GE(count, 0);
  std::vector<TexFontEntry> out(std::max(count, 0));
  EXPECT_EQ(TexEnumFonts(0, 0, 0, dc, face, flags, 0, 0, count, out.data()), count);
  return out;
}

// The result points into entries, so the list must outlive it; pass a named vector, not a
// temporary. An absent name gives nullptr.
const TexFontEntry* Named(const std::vector<TexFontEntry>& entries, const std::u16string& name) {
  for (const TexFontEntry& e : entries) {
    if (name == e.name) return &e;
  }
  return nullptr;
}

class TexFontList : public ::testing::Test {
 protected:
  // The last test reads the first call the probe recorded, so calls left over from another test
  // would change its result.
  void SetUp() override {
    guard_.Reset([] { BwTexProbe().Reset(); });
  }
  testsupport::ProcessStateGuard guard_;
};

TEST_F(TexFontList, TheIpaFacesAndTheJapaneseNamesTheyServeAreListed) {
  const std::vector<TexFontEntry> faces = Enumerate(0, nullptr, kTexEnumFaces);
  struct Case {
    const char16_t* name;
    uint32_t cls;
  } cases[] = {{u"IPAMincho", kTexFontClassJapanese},  {u"IPAGothic", kTexFontClassJapanese},
               {u"IPAPMincho", kTexFontClassJapanese}, {u"IPAPGothic", kTexFontClassJapanese},
               {u"ＭＳ 明朝", kTexFontClassJapanese},  {u"ＭＳ Ｐゴシック", kTexFontClassJapanese}};
  for (const Case& c : cases) {
    const TexFontEntry* e = Named(faces, c.name);
    ASSERT_NE(e, nullptr) << std::string(c.name, c.name + 1);
    // The class is a two-bit field inside flags, hence the shift and the mask of 3.
    EXPECT_EQ((e->flags >> kTexFontClassShift) & 3, c.cls);
    EXPECT_TRUE(e->value & kTexFaceWritesJapanese);
  }
  // A Latin-only face is of the Latin class.
  auto latin = std::find_if(faces.begin(), faces.end(),
                            [](const TexFontEntry& e) { return e.value == kTexFaceWritesLatin; });
  // The search compares the whole value, so a face that writes Latin and something else is passed
  // over. At least one purely Latin face must be installed for this test to pass.
  ASSERT_NE(latin, faces.end());
  EXPECT_EQ((latin->flags >> kTexFontClassShift) & 3, kTexFontClassLatin);
  // Each face once.
  for (size_t i = 0; i < faces.size(); ++i) {
    for (size_t j = i + 1; j < faces.size(); ++j) {
      EXPECT_NE(std::u16string(faces[i].name), std::u16string(faces[j].name));
    }
  }
}

TEST_F(TexFontList, DetailsAreTheCharacterSetsOfTheFace) {
  TexFontEntry mincho{};
  std::u16string name = u"ＭＳ 明朝";
  // The copy brings no terminator; the zeroed entry supplies it after the last character.
  std::copy(name.begin(), name.end(), mincho.name);
  std::vector<TexFontEntry> details = Enumerate(0, &mincho, kTexEnumDetails);
  ASSERT_FALSE(details.empty());
  const TexFontEntry* japanese = Named(details, u"日本語");
  ASSERT_NE(japanese, nullptr);
  EXPECT_EQ(japanese->value, 128u);

  TexFontEntry unknown{};
  std::u16string none = u"No Such Face";
  std::copy(none.begin(), none.end(), unknown.name);
  // A face nobody has is an empty list, 0, and not an error, unlike a details request with no face
  // at all, which gives -1.
  EXPECT_EQ(TexEnumFonts(0, 0, 0, 0, &unknown, kTexEnumDetails, 0, 0, 0, nullptr), 0);
}

TEST_F(TexFontList, BadRequestsAndThePrinterContext) {
  EXPECT_EQ(TexEnumFonts(0, 0, 0, 0, nullptr, 0, 0, 0, 0, nullptr), -1) << "no list asked for";
  EXPECT_EQ(TexEnumFonts(0, 0, 0, 0, nullptr, kTexEnumDetails, 0, 0, 0, nullptr), -1);
  EXPECT_EQ(TexEnumFonts(0, 0, 0, reinterpret_cast<HDC>(0x7777), nullptr, kTexEnumFaces, 0, 0, 0,
                         nullptr),
            -1);
  TexFontEntry one[1];
  // There are more faces than one, yet the answer is 1: with a buffer, the result is bounded by
  // its capacity.
  EXPECT_EQ(TexEnumFonts(0, 0, 0, 0, nullptr, kTexEnumFaces, 0, 0, 1, one), 1) << "at most count";
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(Enumerate(dc, nullptr, kTexEnumFaces).size(),
            Enumerate(0, nullptr, kTexEnumFaces).size());
  DeleteDC(dc);
  // The check looks at the earliest recorded call, so a request added at the top of this test can
  // change what it sees.
  const auto calls = BwTexProbe().Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].entry, "TexEnumFonts");
  EXPECT_EQ(calls[0].args, (std::vector<int64_t>{0, 0}));
}

}  // namespace
