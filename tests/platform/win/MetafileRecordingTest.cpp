// Recording a Windows metafile in memory through a metafile device
// context, and playing what was recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "IconFile.h"
#include "TestSupport.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "win/Image.h"
#include "win/Metafile.h"
#include "win/Paint.h"

namespace {

struct Recorded {
  std::vector<WORD> functions;
  std::vector<std::vector<WORD>> params;
};

int Collect(HDC, HANDLETABLE*, METARECORD* record, int, LPARAM data) {
  auto* seen = reinterpret_cast<Recorded*>(data);
  seen->functions.push_back(record->rdFunction);
  seen->params.emplace_back(record->rdParm, record->rdParm + (record->rdSize - 3));
  return 1;
}

Recorded Walk(HMETAFILE metafile) {
  Recorded seen;
  EXPECT_TRUE(EnumMetaFile(nullptr, metafile, Collect, reinterpret_cast<LPARAM>(&seen)));
  return seen;
}

std::vector<BYTE> Bytes(HMETAFILE metafile) {
  std::vector<BYTE> bytes(GetMetaFileBitsEx(metafile, 0, nullptr));
  GetMetaFileBitsEx(metafile, static_cast<UINT>(bytes.size()), bytes.data());
  return bytes;
}

TEST(MetafileRecording, TheCallsAMetafileKeepsAreRecordedInOrder) {
  HDC meta = CreateMetaFileW(nullptr);
  ASSERT_NE(meta, nullptr);
  LOGFONTW description{};
  description.lfHeight = -12;
  description.lfWidth = 6;
  description.lfWeight = FW_NORMAL;
  description.lfCharSet = SHIFTJIS_CHARSET;
  std::u16string face = u"ＭＳ ゴシック";
  std::copy(face.begin(), face.end(), description.lfFaceName);
  HFONT font = CreateFontIndirectW(&description);

  EXPECT_TRUE(SetWindowOrgEx(meta, 0, 0, nullptr));
  EXPECT_TRUE(SetWindowExtEx(meta, 100, 50, nullptr));
  SetBkMode(meta, TRANSPARENT);
  SelectObject(meta, font);
  SetTextColor(meta, RGB(0x12, 0x34, 0x56));
  SetTextAlign(meta, TA_TOP | TA_CENTER);
  const RECT box{40, 10, 60, 22};
  EXPECT_TRUE(ExtTextOutW(meta, 50, 10, 0, &box, u"日本", 2, nullptr));
  EXPECT_EQ(Escape(meta, MFCOMMENT, 4, "abc", nullptr), 1);
  // The same font again is selected by its slot, not made twice.
  SelectObject(meta, font);
  HMETAFILE metafile = CloseMetaFile(meta);
  ASSERT_NE(metafile, nullptr);
  DeleteObject(font);

  const Recorded seen = Walk(metafile);
  const std::vector<WORD> expected{0x020B, 0x020C, 0x0102, 0x02FB, 0x012D,
                                   0x0209, 0x012E, 0x0A32, 0x0626, 0x012D};
  EXPECT_EQ(seen.functions, expected);
  if (seen.functions != expected) return;
  EXPECT_EQ(seen.params[0], (std::vector<WORD>{0, 0}));
  EXPECT_EQ(seen.params[1], (std::vector<WORD>{50, 100}));  // y first
  EXPECT_EQ(seen.params[2], (std::vector<WORD>{TRANSPARENT}));
  // The 16-bit font record: height, width, escapement, orientation,
  // weight, then the flag bytes (charset at the fourth) and the face in
  // the system code page.
  const std::vector<WORD>& fontWords = seen.params[3];
  ASSERT_GE(fontWords.size(), 9u + 16u);
  EXPECT_EQ(static_cast<SHORT>(fontWords[0]), -12);
  EXPECT_EQ(fontWords[1], 6);
  EXPECT_EQ(fontWords[4], FW_NORMAL);
  EXPECT_EQ(fontWords[6] >> 8, SHIFTJIS_CHARSET);
  EXPECT_EQ(fontWords[9], 0x6C82);  // "Ｍ" is 0x82 0x6C
  EXPECT_EQ(seen.params[4], (std::vector<WORD>{0}));
  EXPECT_EQ(seen.params[5], (std::vector<WORD>{0x3412, 0x0056}));
  EXPECT_EQ(seen.params[6], (std::vector<WORD>{TA_TOP | TA_CENTER}));
  // y, x, the byte count, no options (so no rectangle), the bytes.
  EXPECT_EQ(seen.params[7], (std::vector<WORD>{10, 50, 4, 0, 0xFA93, 0x7B96}));
  EXPECT_EQ(seen.params[8], (std::vector<WORD>{MFCOMMENT, 4, 0x6261, 0x0063}));
  EXPECT_EQ(seen.params[9], (std::vector<WORD>{0}));

  // The header: in memory, 9 words, version 0x300, the size in words, one
  // object, the largest record.
  const std::vector<BYTE> bytes = Bytes(metafile);
  ASSERT_GE(bytes.size(), 18u);
  EXPECT_EQ(bytes[0] | bytes[1] << 8, 1);
  EXPECT_EQ(bytes[2] | bytes[3] << 8, 9);
  EXPECT_EQ(bytes[4] | bytes[5] << 8, 0x300);
  const uint32_t words = bytes[6] | bytes[7] << 8 | bytes[8] << 16 | bytes[9] << 24;
  EXPECT_EQ(2u * words, bytes.size());
  EXPECT_EQ(bytes[10] | bytes[11] << 8, 1);
  const uint32_t largest = bytes[12] | bytes[13] << 8 | bytes[14] << 16 | bytes[15] << 24;
  EXPECT_EQ(largest, 3u + fontWords.size());
  DeleteMetaFile(metafile);
}

// A face filling all 32 units without a NUL is read no further than its
// array: the record keeps its first 31 characters and ends them with a NUL.
TEST(MetafileRecording, AFaceWithoutAnEndIsReadNoFurtherThanItsArray) {
  HDC meta = CreateMetaFileW(nullptr);
  ASSERT_NE(meta, nullptr);
  LOGFONTW description{};
  description.lfHeight = -10;
  std::fill(std::begin(description.lfFaceName), std::end(description.lfFaceName), u'F');
  HFONT font = CreateFontIndirectW(&description);
  SelectObject(meta, font);
  HMETAFILE metafile = CloseMetaFile(meta);
  ASSERT_NE(metafile, nullptr);
  DeleteObject(font);
  const Recorded seen = Walk(metafile);
  ASSERT_EQ(seen.functions, (std::vector<WORD>{0x02FB, 0x012D}));
  // Nine words of sizes and flags, then the face's 32 bytes.
  const std::vector<WORD>& fontWords = seen.params[0];
  ASSERT_EQ(fontWords.size(), 9u + 16u);
  for (size_t w = 9; w < 24; ++w) EXPECT_EQ(fontWords[w], 0x4646) << w;
  EXPECT_EQ(fontWords[24], 0x0046);
  DeleteMetaFile(metafile);
}

TEST(MetafileRecording, OnlyMemoryMetafilesAndRecordingContextsTakePart) {
  EXPECT_EQ(CreateMetaFileW(u"picture.wmf"), nullptr);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  EXPECT_EQ(CloseMetaFile(memory), nullptr);
  EXPECT_EQ(Escape(memory, MFCOMMENT, 3, "abc", nullptr), 0);
  EXPECT_TRUE(DeleteDC(memory));  // still a device context of its own
  ReleaseDC(nullptr, screen);

  HDC meta = CreateMetaFileW(nullptr);
  EXPECT_EQ(Escape(meta, 0x1000, 3, "abc", nullptr), 0);  // no other escape
  EXPECT_EQ(Escape(meta, MFCOMMENT, -1, "abc", nullptr), 0);
  HMETAFILE empty = CloseMetaFile(meta);
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(Walk(empty).functions.empty());
  EXPECT_EQ(GetMetaFileBitsEx(empty, 0, nullptr), 18u + 6u);
  EXPECT_EQ(CloseMetaFile(meta), nullptr);  // closed once
  DeleteMetaFile(empty);
}

TEST(MetafileRecording, ARecordedIconAndTextPlayBackWhereTheyWereDrawn) {
  const std::string path = testsupport::TempRoot() + "/recorded.ico";
  test_support::WriteIconFile(path, 1);
  HICON icon = ExtractIconA(nullptr, path.c_str(), 0);
  ASSERT_NE(icon, nullptr);

  HDC meta = CreateMetaFileW(nullptr);
  SetWindowOrgEx(meta, 0, 0, nullptr);
  SetWindowExtEx(meta, 20, 20, nullptr);
  EXPECT_TRUE(DrawIcon(meta, 3, 4, icon));
  HMETAFILE metafile = CloseMetaFile(meta);
  DestroyIcon(icon);
  ASSERT_NE(metafile, nullptr);
  // The mask is ANDed in, then the image is XORed in.
  const Recorded seen = Walk(metafile);
  EXPECT_EQ(seen.functions, (std::vector<WORD>{0x020B, 0x020C, 0x0F43, 0x0F43}));

  const std::vector<BYTE> bytes = Bytes(metafile);
  HENHMETAFILE enhanced =
      SetWinMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data(), nullptr, nullptr);
  ASSERT_NE(enhanced, nullptr);
  HDC screen = GetDC(nullptr);
  HDC target = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 20, 20);
  ReleaseDC(nullptr, screen);
  HGDIOBJ kept = SelectObject(target, bitmap);
  const RECT all{0, 0, 20, 20};
  FillRect(target, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_TRUE(PlayEnhMetaFile(target, enhanced, &all));
  // The icon file's one pixel is red and opaque.
  EXPECT_EQ(GetPixel(target, 3, 4), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(target, 5, 5), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(target, 2, 4), RGB(255, 255, 255));
  SelectObject(target, kept);
  DeleteObject(bitmap);
  DeleteDC(target);
  DeleteEnhMetaFile(enhanced);
  DeleteMetaFile(metafile);
}

}  // namespace

namespace {

// A font handle can come back for another font once the first is deleted:
// the metafile records the new font and selects its own slot, so playing
// it back uses the font that was really selected.
TEST(MetafileRecording, AHandleReusedForAnotherFontGetsItsOwnSlot) {
  HDC meta = CreateMetaFileW(nullptr);
  ASSERT_NE(meta, nullptr);
  LOGFONTW first{};
  first.lfHeight = -10;
  std::u16string face = u"First";
  std::copy(face.begin(), face.end(), first.lfFaceName);
  HFONT font = CreateFontIndirectW(&first);
  HGDIOBJ stock = SelectObject(meta, font);
  SelectObject(meta, stock);
  ASSERT_TRUE(DeleteObject(font));
  // The table hands a freed slot out again under the next generation, and
  // only after a thousand other frees. Brushes, which are cheap, take the
  // font's slot round its generations until the next round gives the
  // font's number back; fonts take it from there.
  const auto number = [](HGDIOBJ object) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object));
  };
  constexpr uint32_t kSlotMask = (1u << 20) - 1;
  const uint32_t generation = number(font) >> 20;
  const uint32_t before = generation == 1 ? (1u << 11) - 1 : generation - 1;
  for (int round = 0; round < 4'000'000; ++round) {
    HBRUSH brush = CreateSolidBrush(0);
    const uint32_t made = number(brush);
    DeleteObject(brush);
    if ((made & kSlotMask) == (number(font) & kSlotMask) && made >> 20 == before) break;
  }
  LOGFONTW second = first;
  second.lfHeight = -20;
  HFONT again = nullptr;
  for (int round = 0; round < 5000 && !again; ++round) {
    HFONT made = CreateFontIndirectW(&second);
    if (made == font) {
      again = made;
    } else {
      DeleteObject(made);
    }
  }
  ASSERT_EQ(again, font);
  SelectObject(meta, again);
  HMETAFILE metafile = CloseMetaFile(meta);
  ASSERT_NE(metafile, nullptr);
  DeleteObject(again);
  const Recorded seen = Walk(metafile);
  // The first font, the stock font selected back, the second font.
  ASSERT_EQ(seen.functions, (std::vector<WORD>{0x02FB, 0x012D, 0x02FB, 0x012D, 0x02FB, 0x012D}));
  EXPECT_EQ(static_cast<SHORT>(seen.params[4][0]), -20);
  EXPECT_EQ(seen.params[5], (std::vector<WORD>{2}));
  DeleteMetaFile(metafile);
}

}  // namespace
