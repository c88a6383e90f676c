// The walk over a metafile's records, the conversion of a Windows metafile
// to an enhanced one and the playing of enhanced metafiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "win/Font.h"
#include "win/Gdi.h"
#include "win/Metafile.h"
#include "win/Paint.h"
#include "win/Palette.h"

namespace {

void Put(std::vector<BYTE>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
}

// A metafile of the given records (function, parameter words), its header
// and end record included.
std::vector<BYTE> Metafile(const std::vector<std::pair<WORD, std::vector<WORD>>>& records) {
  std::vector<BYTE> body;
  for (const auto& [function, params] : records) {
    Put(body, static_cast<uint32_t>(3 + params.size()), 4);
    Put(body, function, 2);
    for (WORD w : params) Put(body, w, 2);
  }
  Put(body, 3, 4);
  Put(body, META_EOF, 2);
  std::vector<BYTE> out;
  Put(out, 1, 2);  // in memory
  Put(out, 9, 2);  // header words
  Put(out, 0x300, 2);
  Put(out, static_cast<uint32_t>((18 + body.size()) / 2), 4);
  Put(out, 2, 2);  // objects
  Put(out, 0, 4);
  Put(out, 0, 2);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

struct Seen {
  std::vector<WORD> functions;
  std::vector<std::vector<WORD>> params;
  int objects = -1;
  size_t stopAfter = 0;  // 0: never stop
};

int Record(HDC, HANDLETABLE* table, METARECORD* record, int objects, LPARAM data) {
  auto* seen = reinterpret_cast<Seen*>(data);
  EXPECT_NE(table, nullptr);
  seen->functions.push_back(record->rdFunction);
  seen->params.emplace_back(record->rdParm, record->rdParm + (record->rdSize - 3));
  seen->objects = objects;
  return seen->stopAfter == 0 || seen->functions.size() < seen->stopAfter;
}

TEST(Metafile, EnumMetaFileHandsEachRecordOverUpToTheEnd) {
  const std::vector<BYTE> bytes = Metafile({{META_ESCAPE, {MFCOMMENT, 2, 0x6261}}, {0x0103, {8}}});
  HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data());
  Seen seen;
  EXPECT_TRUE(EnumMetaFile(nullptr, metafile, Record, reinterpret_cast<LPARAM>(&seen)));
  EXPECT_EQ(seen.functions, (std::vector<WORD>{META_ESCAPE, 0x0103}));
  EXPECT_EQ(seen.params[0], (std::vector<WORD>{MFCOMMENT, 2, 0x6261}));
  EXPECT_EQ(seen.params[1], (std::vector<WORD>{8}));
  EXPECT_EQ(seen.objects, 2);

  Seen first;
  first.stopAfter = 1;
  EXPECT_FALSE(EnumMetaFile(nullptr, metafile, Record, reinterpret_cast<LPARAM>(&first)));
  EXPECT_EQ(first.functions.size(), 1u);
  DeleteMetaFile(metafile);
  EXPECT_FALSE(EnumMetaFile(nullptr, metafile, Record, 0));  // stale handle
}

TEST(Metafile, RecordsThatDoNotFitTheirBytesEndTheWalk) {
  struct Case {
    const char* what;
    size_t sizeWordAt;  // the record size field to damage
    uint32_t words;
    size_t cut;  // bytes removed from the end
  };
  const std::vector<BYTE> good = Metafile({{META_ESCAPE, {MFCOMMENT, 2, 0x6261}}, {0x0103, {8}}});
  const Case cases[] = {
      {"size past the end", 18, 0x7FFFFFFF, 0},
      {"size below the record header", 18, 2, 0},
      {"end record cut off", 0, 0, 4},
      {"header only, cut", 0, 0, good.size() - 10},
  };
  for (const Case& c : cases) {
    std::vector<BYTE> bytes = good;
    if (c.sizeWordAt) {
      for (int i = 0; i < 4; ++i) bytes[c.sizeWordAt + i] = static_cast<BYTE>(c.words >> (8 * i));
    }
    bytes.resize(bytes.size() - c.cut);
    HMETAFILE metafile = SetMetaFileBitsEx(static_cast<UINT>(bytes.size()), bytes.data());
    Seen seen;
    EXPECT_FALSE(EnumMetaFile(nullptr, metafile, Record, reinterpret_cast<LPARAM>(&seen)))
        << c.what;
    EXPECT_LE(seen.functions.size(), 2u) << c.what;
    DeleteMetaFile(metafile);
  }
}

// A 20 x 20 white bitmap to play into, and its pixels read back.
class MetafilePlayTarget {
 public:
  MetafilePlayTarget() {
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, 20, 20);
    ReleaseDC(nullptr, screen);
    kept_ = SelectObject(dc_, bitmap_);
    const RECT all{0, 0, 20, 20};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~MetafilePlayTarget() {
    SelectObject(dc_, kept_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ kept_;
};

constexpr COLORREF kPlayedRed = RGB(255, 0, 0);

// A window of 100 x 100 units whose left half is a red rectangle without
// an outline.
std::vector<BYTE> LeftHalfRedMetafile() {
  return Metafile({{0x020C, {100, 100}},                           // SETWINDOWEXT (y, x)
                   {0x02FC, {0 /*BS_SOLID*/, 0x00FF, 0x0000, 0}},  // CREATEBRUSHINDIRECT
                   {0x012D, {0}},                                  // SELECTOBJECT 0
                   {0x02FA, {5 /*PS_NULL*/, 0, 0, 0, 0}},          // CREATEPENINDIRECT
                   {0x012D, {1}},
                   {0x041B, {100, 50, 0, 0}}});  // RECTANGLE (b, r, t, l)
}

TEST(Metafile, AConvertedWindowsMetafileIsPlayedOverItsWindowIntoTheRectangle) {
  const std::vector<BYTE> bytes = LeftHalfRedMetafile();
  HENHMETAFILE metafile =
      SetWinMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data(), nullptr, nullptr);
  ASSERT_NE(metafile, nullptr);
  ENHMETAHEADER header{};
  ASSERT_EQ(GetEnhMetaFileHeader(metafile, sizeof(header), &header), sizeof(header));
  EXPECT_EQ(header.dSignature, ENHMETA_SIGNATURE);
  EXPECT_EQ(header.rclBounds.right - header.rclBounds.left, 100);
  EXPECT_EQ(header.rclBounds.bottom - header.rclBounds.top, 100);
  MetafilePlayTarget target;
  const RECT into{0, 0, 19, 19};
  EXPECT_TRUE(PlayEnhMetaFile(target.dc(), metafile, &into));
  EXPECT_EQ(target.At(2, 10), kPlayedRed);
  EXPECT_EQ(target.At(7, 2), kPlayedRed);
  EXPECT_EQ(target.At(14, 10), RGB(255, 255, 255));
  // The device context's own brush and pen are back.
  EXPECT_EQ(GetCurrentObject(target.dc(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  DeleteEnhMetaFile(metafile);
}

TEST(Metafile, RecordsThatPassTheirBytesOrTheirOwnSizeAreRefused) {
  // A Windows record claiming more words than the metafile holds.
  std::vector<BYTE> passing = LeftHalfRedMetafile();
  passing[18] = 0xFF;
  EXPECT_EQ(SetWinMetaFileBits(static_cast<UINT>(passing.size()), passing.data(), nullptr, nullptr),
            nullptr);
  // A rectangle record too short for its four parameters.
  std::vector<BYTE> shortRecord = Metafile({{0x041B, {100, 50}}});
  EXPECT_EQ(SetWinMetaFileBits(static_cast<UINT>(shortRecord.size()), shortRecord.data(), nullptr,
                               nullptr),
            nullptr);

  // Enhanced: a polygon whose point count passes the record, and a record
  // whose size passes the metafile, stop the play with FALSE.
  const std::vector<BYTE> good = LeftHalfRedMetafile();
  HENHMETAFILE converted =
      SetWinMetaFileBits(static_cast<UINT>(good.size()), good.data(), nullptr, nullptr);
  ASSERT_NE(converted, nullptr);
  std::vector<BYTE> emf(GetEnhMetaFileBits(converted, 0, nullptr));
  GetEnhMetaFileBits(converted, static_cast<UINT>(emf.size()), emf.data());
  DeleteEnhMetaFile(converted);
  struct Case {
    const char* what;
    std::vector<BYTE> extra;
  };
  std::vector<BYTE> polygon;
  Put(polygon, 86, 4);  // EMR_POLYGON16
  Put(polygon, 32, 4);  // one point's room
  for (int i = 0; i < 4; ++i) Put(polygon, 0, 4);
  Put(polygon, 1000, 4);  // points claimed
  Put(polygon, 0, 4);
  std::vector<BYTE> passingRecord;
  Put(passingRecord, 43, 4);  // EMR_RECTANGLE
  Put(passingRecord, 4096, 4);
  for (int i = 0; i < 4; ++i) Put(passingRecord, 0, 4);
  for (const Case& c : {Case{"polygon", polygon}, Case{"record", passingRecord}}) {
    SCOPED_TRACE(c.what);
    std::vector<BYTE> bytes(emf.begin(), emf.begin() + 88);
    bytes.insert(bytes.end(), c.extra.begin(), c.extra.end());
    bytes.insert(bytes.end(), emf.begin() + 88, emf.end());
    const uint32_t total = static_cast<uint32_t>(bytes.size());
    std::memcpy(bytes.data() + 48, &total, 4);
    HENHMETAFILE metafile = SetEnhMetaFileBits(total, bytes.data());
    MetafilePlayTarget target;
    const RECT into{0, 0, 19, 19};
    EXPECT_FALSE(PlayEnhMetaFile(target.dc(), metafile, &into));
    DeleteEnhMetaFile(metafile);
  }
  MetafilePlayTarget target;
  const RECT into{0, 0, 19, 19};
  EXPECT_FALSE(PlayEnhMetaFile(target.dc(), nullptr, &into));
}

// An enhanced metafile of the records (type, parameter words) with bounds
// (0, 0, 100, 100), its header and end record included.
std::vector<BYTE> Enhanced(const std::vector<std::pair<uint32_t, std::vector<uint32_t>>>& records,
                           WORD handles) {
  std::vector<BYTE> body;
  for (const auto& [type, params] : records) {
    Put(body, type, 4);
    Put(body, static_cast<uint32_t>(8 + 4 * params.size()), 4);
    for (uint32_t w : params) Put(body, w, 4);
  }
  for (uint32_t w : {14u, 20u, 0u, 16u, 20u}) Put(body, w, 4);  // EMR_EOF
  std::vector<BYTE> out;
  Put(out, 1, 4);   // EMR_HEADER
  Put(out, 88, 4);  // its size
  for (uint32_t v : {0u, 0u, 100u, 100u, 0u, 0u, 100u, 100u}) Put(out, v, 4);
  Put(out, ENHMETA_SIGNATURE, 4);
  Put(out, 0x10000, 4);
  Put(out, static_cast<uint32_t>(88 + body.size()), 4);
  Put(out, static_cast<uint32_t>(records.size() + 2), 4);
  Put(out, handles, 2);
  Put(out, 0, 2);
  while (out.size() < 88) out.push_back(0);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

constexpr uint32_t kEmrSelectObject = 37, kEmrCreatePen = 38, kEmrCreateBrush = 39,
                   kEmrDeleteObject = 40, kEmrRectangle = 43, kEmrSaveDC = 33, kEmrSetMapMode = 17,
                   kEmrSetWindowExt = 9, kEmrSetWindowOrg = 10, kEmrSetViewportExt = 11,
                   kEmrSetViewportOrg = 12, kEmrMoveTo = 27, kEmrLineTo = 54, kEmrEllipse = 42;

// Plays the bytes into a 20 x 20 white target over (0, 0, 19, 19).
BOOL Play(const std::vector<BYTE>& bytes, MetafilePlayTarget* target) {
  HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
  const RECT into{0, 0, 19, 19};
  const BOOL played = PlayEnhMetaFile(target->dc(), metafile, &into);
  DeleteEnhMetaFile(metafile);
  return played;
}

// A brush record names its bitmap by a number of this process's handle
// table: a file must not reach a live bitmap through it.
TEST(Metafile, OnlySolidHatchedAndNullBrushesAreMadeFromAFile) {
  HDC screen = GetDC(nullptr);
  HBITMAP secret = CreateCompatibleBitmap(screen, 8, 8);
  ReleaseDC(nullptr, screen);
  {
    MetafilePlayTarget paint;
    HGDIOBJ kept = SelectObject(paint.dc(), secret);
    const RECT all{0, 0, 8, 8};
    HBRUSH red = CreateSolidBrush(kPlayedRed);
    FillRect(paint.dc(), &all, red);
    DeleteObject(red);
    SelectObject(paint.dc(), kept);
  }
  const uint32_t secretNumber = static_cast<uint32_t>(BwHandleValue(secret));
  struct Case {
    const char* what;
    uint32_t style;
    uint32_t hatch;
    COLORREF inside;  // at (10, 10), inside the rectangle
  };
  const Case cases[] = {
      {"pattern", BS_PATTERN, secretNumber, RGB(255, 255, 255)},
      {"dib pattern", 5 /*BS_DIBPATTERN*/, secretNumber, RGB(255, 255, 255)},
      {"unknown style", 77, secretNumber, RGB(255, 255, 255)},
      {"solid", BS_SOLID, 0, RGB(0, 0, 255)},
      {"null", BS_NULL, 0, RGB(255, 255, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MetafilePlayTarget target;
    EXPECT_TRUE(Play(Enhanced({{kEmrCreateBrush, {1, c.style, RGB(0, 0, 255), c.hatch}},
                               {kEmrSelectObject, {1}},
                               {kEmrRectangle, {0, 0, 100, 100}}},
                              2),
                     &target));
    EXPECT_EQ(target.At(10, 10), c.inside);
    EXPECT_EQ(target.At(0, 10), RGB(0, 0, 0));  // the outline is drawn all the same
  }
  DeleteObject(secret);
}

// Extents and origins at the ends of the 32-bit range map without
// overflowing (the sanitizer build stops on a signed overflow).
TEST(Metafile, ExtremeExtentsAndOriginsAreClampedBeforeTheyAreMapped) {
  constexpr uint32_t kMax = 0x7FFFFFFF, kMin = 0x80000000;
  const std::vector<BYTE> bytes = Enhanced({{kEmrSetMapMode, {MM_ANISOTROPIC}},
                                            {kEmrSetWindowExt, {1, 1}},
                                            {kEmrSetViewportExt, {kMax, kMin}},
                                            {kEmrSetWindowOrg, {kMax, kMin}},
                                            {kEmrSetViewportOrg, {kMin, kMax}},
                                            {kEmrCreatePen, {1, PS_SOLID, kMax, 0, 0}},
                                            {kEmrSelectObject, {1}},
                                            {kEmrMoveTo, {kMin, kMax}},
                                            {kEmrLineTo, {kMax, kMin}},
                                            {kEmrRectangle, {kMin, kMin, kMax, kMax}},
                                            {kEmrSetWindowExt, {kMin, 1}},
                                            {kEmrSetViewportExt, {kMin, kMax}},
                                            {kEmrEllipse, {kMin, kMax, kMax, kMin}}},
                                           2);
  // The bounds at the ends of the range too.
  std::vector<BYTE> wide = bytes;
  for (size_t at : {8u, 12u}) std::memcpy(wide.data() + at, &kMin, 4);
  for (size_t at : {16u, 20u}) std::memcpy(wide.data() + at, &kMax, 4);
  for (const std::vector<BYTE>* b : {&bytes, static_cast<const std::vector<BYTE>*>(&wide)}) {
    MetafilePlayTarget target;
    EXPECT_TRUE(Play(*b, &target));
  }
}

// Every object the play makes is gone when it ends: those selected at the
// end, one replaced in its slot while selected, and one deleted while a
// saved state still held it.
TEST(Metafile, APlayLeavesNoObjectBehind) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint32_t, std::vector<uint32_t>>> records;
  };
  const Case cases[] = {
      {"selected at the end",
       {{kEmrCreatePen, {1, PS_SOLID, 1, 0, RGB(0, 0, 255)}},
        {kEmrSelectObject, {1}},
        {kEmrCreateBrush, {2, BS_SOLID, RGB(0, 255, 0), 0}},
        {kEmrSelectObject, {2}},
        {kEmrRectangle, {0, 0, 50, 50}}}},
      {"replaced while selected",
       {{kEmrCreatePen, {1, PS_SOLID, 1, 0, RGB(0, 0, 255)}},
        {kEmrSelectObject, {1}},
        {kEmrCreatePen, {1, PS_SOLID, 1, 0, RGB(0, 255, 0)}},
        {kEmrRectangle, {0, 0, 50, 50}}}},
      {"deleted while saved",
       {{kEmrCreateBrush, {1, BS_SOLID, RGB(0, 255, 0), 0}},
        {kEmrSelectObject, {1}},
        {kEmrSaveDC, {}},
        {kEmrDeleteObject, {1}},
        {kEmrRectangle, {0, 0, 50, 50}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MetafilePlayTarget target;
    const std::vector<BYTE> bytes = Enhanced(c.records, 3);
    HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
    const DWORD before = GetGuiResources(nullptr, GR_GDIOBJECTS);
    const RECT into{0, 0, 19, 19};
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(PlayEnhMetaFile(target.dc(), metafile, &into));
    EXPECT_EQ(GetGuiResources(nullptr, GR_GDIOBJECTS), before);
    DeleteEnhMetaFile(metafile);
  }
}

// Clipping records narrow where the records after them draw; the device
// context's own clip is back when the play ends.
TEST(Metafile, ClipRecordsNarrowTheDrawingUntilThePlayEnds) {
  constexpr uint32_t kEmrExcludeClipRect = 29, kEmrIntersectClipRect = 30;
  const std::vector<std::pair<uint32_t, std::vector<uint32_t>>> red = {
      {kEmrCreateBrush, {1, BS_SOLID, RGB(255, 0, 0), 0}},
      {kEmrSelectObject, {1}},
      {kEmrCreatePen, {2, 5 /*PS_NULL*/, 0, 0, 0}},
      {kEmrSelectObject, {2}},
  };
  struct Case {
    const char* what;
    uint32_t type;
    COLORREF left, right;  // at (5, 10) and (15, 10)
  };
  for (const Case& c : {Case{"intersect", kEmrIntersectClipRect, kPlayedRed, RGB(255, 255, 255)},
                        Case{"exclude", kEmrExcludeClipRect, RGB(255, 255, 255), kPlayedRed}}) {
    SCOPED_TRACE(c.what);
    auto records = red;
    records.push_back({c.type, {0, 0, 50, 100}});
    records.push_back({kEmrRectangle, {0, 0, 101, 101}});
    MetafilePlayTarget target;
    EXPECT_TRUE(Play(Enhanced(records, 3), &target));
    EXPECT_EQ(target.At(5, 10), c.left);
    EXPECT_EQ(target.At(15, 10), c.right);
    // The caller draws everywhere again.
    const RECT all{0, 0, 20, 20};
    FillRect(target.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(target.At(5, 10), RGB(0, 0, 0));
    EXPECT_EQ(target.At(15, 10), RGB(0, 0, 0));
  }
  // A Windows metafile's clip record goes through the conversion; a short
  // one is refused.
  const std::vector<BYTE> clipped =
      Metafile({{0x020C, {100, 100}},
                {0x0416, {100, 100, 0, 50}},  // bottom, right, top, left
                {0x02FC, {0, 0x00FF, 0x0000, 0}},
                {0x012D, {0}},
                {0x02FA, {5, 0, 0, 0, 0}},
                {0x012D, {1}},
                {0x041B, {101, 101, 0, 0}}});
  HENHMETAFILE converted =
      SetWinMetaFileBits(static_cast<UINT>(clipped.size()), clipped.data(), nullptr, nullptr);
  ASSERT_NE(converted, nullptr);
  MetafilePlayTarget target;
  const RECT into{0, 0, 19, 19};
  EXPECT_TRUE(PlayEnhMetaFile(target.dc(), converted, &into));
  EXPECT_EQ(target.At(5, 10), RGB(255, 255, 255));
  EXPECT_EQ(target.At(15, 10), kPlayedRed);
  DeleteEnhMetaFile(converted);
  const std::vector<BYTE> shortClip = Metafile({{0x0416, {100, 100}}});
  EXPECT_EQ(
      SetWinMetaFileBits(static_cast<UINT>(shortClip.size()), shortClip.data(), nullptr, nullptr),
      nullptr);
}

// ---- text, bitmaps and regions ----

constexpr uint32_t kEmrFillRgn = 71, kEmrExtSelectClipRgn = 75, kEmrBitBlt = 76,
                   kEmrStretchDIBits = 81, kEmrSetDIBitsToDevice = 80, kEmrPaintRgn = 74,
                   kEmrExtCreateFontIndirectW = 82, kEmrExtTextOutW = 84;

// A 2 x 2 bitmap of 24 bits, rows bottom first: red, green in the top row,
// blue, white in the bottom one; its header then its rows as words.
std::vector<uint32_t> TwoByTwoDib() {
  std::vector<BYTE> bytes;
  for (uint32_t v : {40u, 2u, 2u}) Put(bytes, v, 4);
  Put(bytes, 1, 2);
  Put(bytes, 24, 2);
  for (int i = 0; i < 6; ++i) Put(bytes, 0, 4);
  // Bottom row: blue, white; top row: red, green (B, G, R per pixel).
  for (BYTE b : {255, 0, 0, 255, 255, 255, 0, 0}) bytes.push_back(b);
  for (BYTE b : {0, 0, 255, 0, 255, 0, 0, 0}) bytes.push_back(b);
  std::vector<uint32_t> words(bytes.size() / 4);
  std::memcpy(words.data(), bytes.data(), bytes.size());
  return words;
}

// A stretch record of the bitmap onto (0, 0, 100, 100); the header's and
// rows' offsets and sizes may be overridden.
std::vector<uint32_t> StretchRecord(uint32_t headerBytes = 40, uint32_t rowBytes = 16,
                                    uint32_t usage = DIB_RGB_COLORS, uint32_t rowsAt = 0) {
  std::vector<uint32_t> words = {
      0,        0,     100,     100, 0,  0, 0, 0, 2, 2, 80, headerBytes, rowsAt ? rowsAt : 120,
      rowBytes, usage, SRCCOPY, 100, 100};
  const std::vector<uint32_t> dib = TwoByTwoDib();
  words.insert(words.end(), dib.begin(), dib.end());
  return words;
}

// A region of the rectangles, as region records carry it.
std::vector<uint32_t> RegionWords(const std::vector<RECT>& rects, uint32_t claimed = 0) {
  std::vector<uint32_t> words = {32,
                                 1,
                                 claimed ? claimed : static_cast<uint32_t>(rects.size()),
                                 static_cast<uint32_t>(16 * rects.size()),
                                 0,
                                 0,
                                 100,
                                 100};
  for (const RECT& r : rects) {
    for (LONG v : {r.left, r.top, r.right, r.bottom}) words.push_back(static_cast<uint32_t>(v));
  }
  return words;
}

int CountPixels(const MetafilePlayTarget& target, COLORREF colour, const RECT& within) {
  int n = 0;
  for (int y = within.top; y < within.bottom; ++y) {
    for (int x = within.left; x < within.right; ++x) n += target.At(x, y) == colour;
  }
  return n;
}

TEST(Metafile, BitmapRecordsDrawTheirPixelsStretchedIntoTheTarget) {
  const std::vector<uint32_t> dib = TwoByTwoDib();
  // A blit of the same bitmap: bounds, target, raster operation, source
  // origin, transform, background, usage, header and rows.
  std::vector<uint32_t> blit = {0,  0,   0, 0, 10, 10, 2, 2, SRCCOPY,        0,
                                0,  0,   0, 0, 0,  0,  0, 0, DIB_RGB_COLORS, 100,
                                40, 140, 16};
  blit.insert(blit.end(), dib.begin(), dib.end());
  std::vector<uint32_t> topRow = blit;
  topRow[7] = 1;  // one row high, from row 0
  std::vector<uint32_t> bottomRow = topRow;
  bottomRow[10] = 1;  // from row 1
  // Bounds, target origin, source (0, 1, 2, 1), header at 76 (40 bytes),
  // rows at 116 (8 bytes: the top row alone), usage, scans 1 and 1.
  std::vector<uint32_t> band = {0, 0, 0, 0, 10, 10, 0, 1, 2, 1, 76, 40, 116, 8, DIB_RGB_COLORS,
                                1, 1};
  band.insert(band.end(), dib.begin(), dib.begin() + 10);
  band.push_back(dib[12]);
  band.push_back(dib[13]);
  // The stretch from (0, 100) with a height of -100.
  std::vector<uint32_t> uprightUp = StretchRecord();
  uprightUp[5] = 100;
  uprightUp[17] = static_cast<uint32_t>(-100);
  struct Case {
    const char* what;
    std::vector<std::pair<uint32_t, std::vector<uint32_t>>> records;
    std::vector<std::pair<POINT, COLORREF>> expect;
  };
  const Case cases[] = {
      {"stretched",
       {{kEmrStretchDIBits, StretchRecord()}},
       {{{3, 3}, RGB(255, 0, 0)},
        {{15, 3}, RGB(0, 255, 0)},
        {{3, 15}, RGB(0, 0, 255)},
        {{15, 15}, RGB(255, 255, 255)}}},
      // About a unit a pixel (the target's 19 pixels over 20 units): the
      // blit copies the bitmap at its own size to (9, 9).
      {"blit",
       {{kEmrSetMapMode, {MM_ANISOTROPIC}},
        {kEmrSetWindowExt, {1, 1}},
        {kEmrSetViewportExt, {5, 5}},
        {kEmrBitBlt, blit}},
       {{{9, 9}, RGB(255, 0, 0)},
        {{10, 9}, RGB(0, 255, 0)},
        {{9, 10}, RGB(0, 0, 255)},
        {{10, 10}, RGB(255, 255, 255)},
        {{8, 8}, RGB(255, 255, 255)},
        {{11, 9}, RGB(255, 255, 255)}}},
      // Source rows count from the top whatever order the bitmap keeps.
      {"blit of the top row",
       {{kEmrSetMapMode, {MM_ANISOTROPIC}},
        {kEmrSetWindowExt, {1, 1}},
        {kEmrSetViewportExt, {5, 5}},
        {kEmrBitBlt, topRow}},
       {{{9, 9}, RGB(255, 0, 0)}, {{10, 9}, RGB(0, 255, 0)}, {{9, 10}, RGB(255, 255, 255)}}},
      {"blit of the bottom row",
       {{kEmrSetMapMode, {MM_ANISOTROPIC}},
        {kEmrSetWindowExt, {1, 1}},
        {kEmrSetViewportExt, {5, 5}},
        {kEmrBitBlt, bottomRow}},
       {{{9, 9}, RGB(0, 0, 255)}, {{10, 9}, RGB(255, 255, 255)}, {{9, 10}, RGB(255, 255, 255)}}},
      // A band of the bitmap's scan lines: the top one (scan 1 from the
      // bottom) alone.
      {"copy of a band",
       {{kEmrSetMapMode, {MM_ANISOTROPIC}},
        {kEmrSetWindowExt, {1, 1}},
        {kEmrSetViewportExt, {5, 5}},
        {kEmrSetDIBitsToDevice, band}},
       {{{9, 9}, RGB(255, 0, 0)}, {{10, 9}, RGB(0, 255, 0)}, {{9, 10}, RGB(255, 255, 255)}}},
      {"blit with the brush alone",
       {{kEmrCreateBrush, {1, BS_SOLID, RGB(0, 0, 255), 0}},
        {kEmrSelectObject, {1}},
        {kEmrBitBlt, {0, 0, 0, 0, 0, 0, 50, 100, 0x00F00021 /*PATCOPY*/, 0, 0, 0, 0, 0, 0,
                      0, 0, 0, 0, 0, 0, 0,  0}}},
       {{{3, 10}, RGB(0, 0, 255)}, {{15, 10}, RGB(255, 255, 255)}}},
      // With y going up (a negative viewport height, as the metric and
      // English modes map) a positive height runs up the target: the brush
      // fills the rectangle all the same ...
      {"blit with the brush alone, y up",
       {{kEmrSetMapMode, {MM_ANISOTROPIC}},
        {kEmrSetWindowExt, {1, 1}},
        {kEmrSetViewportExt, {1, static_cast<uint32_t>(-1)}},
        {kEmrSetViewportOrg, {0, 100}},
        {kEmrCreateBrush, {1, BS_SOLID, RGB(0, 0, 255), 0}},
        {kEmrSelectObject, {1}},
        {kEmrBitBlt, {0, 0, 0, 0, 0, 0, 50, 100, 0x00F00021 /*PATCOPY*/, 0, 0, 0, 0, 0, 0,
                      0, 0, 0, 0, 0, 0, 0,  0}}},
       {{{3, 10}, RGB(0, 0, 255)}, {{15, 10}, RGB(255, 255, 255)}}},
      // ... a bitmap is drawn upside down, its top row at the bottom ...
      {"stretched, y up",
       {{kEmrSetMapMode, {MM_ANISOTROPIC}},
        {kEmrSetWindowExt, {1, 1}},
        {kEmrSetViewportExt, {1, static_cast<uint32_t>(-1)}},
        {kEmrSetViewportOrg, {0, 100}},
        {kEmrStretchDIBits, StretchRecord()}},
       {{{3, 15}, RGB(255, 0, 0)},
        {{15, 15}, RGB(0, 255, 0)},
        {{3, 3}, RGB(0, 0, 255)},
        {{15, 3}, RGB(255, 255, 255)}}},
      // ... and a negative height from the top edge draws it upright.
      {"stretched upright, y up",
       {{kEmrSetMapMode, {MM_ANISOTROPIC}},
        {kEmrSetWindowExt, {1, 1}},
        {kEmrSetViewportExt, {1, static_cast<uint32_t>(-1)}},
        {kEmrSetViewportOrg, {0, 100}},
        {kEmrStretchDIBits, uprightUp}},
       {{{3, 3}, RGB(255, 0, 0)},
        {{15, 3}, RGB(0, 255, 0)},
        {{3, 15}, RGB(0, 0, 255)},
        {{15, 15}, RGB(255, 255, 255)}}},
      // Mirrored across: the right column comes first.
      {"stretched, x mirrored",
       {{kEmrSetMapMode, {MM_ANISOTROPIC}},
        {kEmrSetWindowExt, {1, 1}},
        {kEmrSetViewportExt, {static_cast<uint32_t>(-1), 1}},
        {kEmrSetViewportOrg, {100, 0}},
        {kEmrStretchDIBits, StretchRecord()}},
       {{{3, 3}, RGB(0, 255, 0)},
        {{15, 3}, RGB(255, 0, 0)},
        {{3, 15}, RGB(255, 255, 255)},
        {{15, 15}, RGB(0, 0, 255)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MetafilePlayTarget target;
    EXPECT_TRUE(Play(Enhanced(c.records, 2), &target));
    for (const auto& [at, colour] : c.expect) {
      EXPECT_EQ(target.At(at.x, at.y), colour) << at.x << "," << at.y;
    }
  }
}

// The fixed map modes measure in their own units with y going up, at the
// reference device's resolution (96 pixels an inch when the header gives
// no sizes): a brush blit of 132 by 132 tenths of a millimetre (or 52 by
// 52 hundredths of an inch, or 750 by 750 twips) from the viewport origin
// at the bottom left covers about 50 device units up and to the right.
// Extent records do not change a fixed mode; a mode that follows keeps its
// extents.
TEST(Metafile, FixedMapModesMeasureInTheirUnitsWithYGoingUp) {
  constexpr uint32_t kLoMetric = 2, kLoEnglish = 4, kTwips = 6;
  struct Case {
    const char* what;
    uint32_t mode;
    uint32_t side;
    bool thenAnisotropic;
  };
  const Case cases[] = {
      {"tenths of a millimetre", kLoMetric, 132, false},
      {"hundredths of an inch", kLoEnglish, 52, false},
      {"twips", kTwips, 750, false},
      {"twips, kept by the anisotropic mode", kTwips, 750, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::pair<uint32_t, std::vector<uint32_t>>> records = {
        {kEmrSetMapMode, {c.mode}},
        {kEmrSetWindowExt, {1000, 1000}},
        {kEmrSetViewportExt, {1, 1}},
        {kEmrSetViewportOrg, {0, 100}}};
    if (c.thenAnisotropic) records.push_back({kEmrSetMapMode, {MM_ANISOTROPIC}});
    records.push_back({kEmrCreateBrush, {1, BS_SOLID, RGB(0, 0, 255), 0}});
    records.push_back({kEmrSelectObject, {1}});
    records.push_back(
        {kEmrBitBlt, {0, 0, 0, 0, 0, 0, c.side, c.side, 0x00F00021 /*PATCOPY*/, 0, 0, 0, 0, 0, 0,
                      0, 0, 0, 0, 0, 0, 0,      0}});
    MetafilePlayTarget target;
    EXPECT_TRUE(Play(Enhanced(records, 2), &target));
    // Device units 0 to 50 across and 50 to 100 down, a fifth of that on
    // the target.
    EXPECT_EQ(target.At(3, 15), RGB(0, 0, 255));
    EXPECT_EQ(target.At(7, 11), RGB(0, 0, 255));
    EXPECT_EQ(target.At(15, 15), RGB(255, 255, 255));
    EXPECT_EQ(target.At(3, 5), RGB(255, 255, 255));
  }
}

// A bitmap record is taken only when its header, colour table and rows lie
// inside the record and agree: one that passes it ends the play; a palette
// bitmap (no palette in the file) or a source outside the bitmap is
// skipped.
TEST(Metafile, BitmapRecordsThatPassTheirBytesOrDisagreeAreNotDrawn) {
  struct Case {
    const char* what;
    std::vector<uint32_t> record;
    BOOL played;
  };
  std::vector<uint32_t> tall = StretchRecord();
  tall[18 + 2] = 0x7000;  // biHeight: rows the record does not hold
  std::vector<uint32_t> eightBits = StretchRecord();
  eightBits[18 + 3] = 1 | (8u << 16);  // 8 bits per pixel: a table of 256 the record lacks
  std::vector<uint32_t> offSource = StretchRecord();
  offSource[8] = 3;  // a source 3 pixels wide of a bitmap of 2
  std::vector<uint32_t> cut = StretchRecord();
  cut.resize(cut.size() - 2);  // the last row is cut off
  const Case cases[] = {
      {"header size past the record", StretchRecord(4000), FALSE},
      {"header size below a header", StretchRecord(12), FALSE},
      {"rows past the record", StretchRecord(40, 4000), FALSE},
      {"rows offset past the record", StretchRecord(40, 16, DIB_RGB_COLORS, 0x7FFFFFF0), FALSE},
      {"more rows than given", tall, FALSE},
      {"colour table past the header's bytes", eightBits, FALSE},
      {"rows cut off", cut, FALSE},
      {"source outside the bitmap", offSource, TRUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MetafilePlayTarget target;
    EXPECT_EQ(Play(Enhanced({{kEmrStretchDIBits, c.record}}, 1), &target), c.played);
    EXPECT_EQ(CountPixels(target, RGB(255, 0, 0), RECT{0, 0, 20, 20}), 0);
  }
}

TEST(Metafile, RegionRecordsFillAndClip) {
  const std::vector<RECT> twoBars = {{0, 0, 30, 100}, {70, 0, 100, 100}};
  std::vector<uint32_t> fill = {0, 0, 100, 100, 0, 1};
  const std::vector<uint32_t> region = RegionWords(twoBars);
  fill[4] = static_cast<uint32_t>(4 * region.size());
  fill.insert(fill.end(), region.begin(), region.end());
  std::vector<uint32_t> clip = {static_cast<uint32_t>(4 * region.size()), RGN_COPY};
  clip.insert(clip.end(), region.begin(), region.end());
  const std::pair<uint32_t, std::vector<uint32_t>> redBrush = {kEmrCreateBrush,
                                                               {1, BS_SOLID, RGB(255, 0, 0), 0}};
  struct Case {
    const char* what;
    std::vector<std::pair<uint32_t, std::vector<uint32_t>>> records;
  };
  const Case cases[] = {
      {"fill", {redBrush, {kEmrFillRgn, fill}}},
      {"clip",
       {redBrush,
        {kEmrSelectObject, {1}},
        {kEmrExtSelectClipRgn, clip},
        {kEmrRectangle, {0, 0, 101, 101}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MetafilePlayTarget target;
    EXPECT_TRUE(Play(Enhanced(c.records, 2), &target));
    EXPECT_EQ(target.At(3, 10), kPlayedRed);
    EXPECT_EQ(target.At(10, 10), RGB(255, 255, 255));
    EXPECT_EQ(target.At(17, 10), kPlayedRed);
  }
  // A clip record reaches no further than the caller's own clip, and a
  // clip of no region gives that clip back.
  MetafilePlayTarget target;
  HRGN mine = CreateRectRgn(0, 0, 20, 10);
  SelectClipRgn(target.dc(), mine);
  std::vector<uint32_t> wide = {static_cast<uint32_t>(4 * RegionWords({{0, 0, 100, 100}}).size()),
                                2 /*RGN_OR*/};
  const std::vector<uint32_t> all = RegionWords({{0, 0, 100, 100}});
  wide.insert(wide.end(), all.begin(), all.end());
  EXPECT_TRUE(Play(Enhanced({redBrush,
                             {kEmrSelectObject, {1}},
                             {kEmrExtSelectClipRgn, wide},
                             {kEmrExtSelectClipRgn, {0, RGN_COPY}},
                             {kEmrRectangle, {0, 0, 101, 101}}},
                            2),
                   &target));
  // The caller's clip is still in force after the play.
  HRGN after = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetClipRgn(target.dc(), after), 1);
  EXPECT_TRUE(EqualRgn(after, mine));
  DeleteObject(after);
  SelectClipRgn(target.dc(), nullptr);
  EXPECT_EQ(target.At(10, 5), kPlayedRed);
  EXPECT_EQ(target.At(10, 15), RGB(255, 255, 255));
  DeleteObject(mine);

  // Region data that passes its record, or claims more rectangles than it
  // holds, ends the play.
  std::vector<uint32_t> claimed = {0, 0, 100, 100, 0, 1};
  const std::vector<uint32_t> lying = RegionWords(twoBars, 1000);
  claimed[4] = static_cast<uint32_t>(4 * lying.size());
  claimed.insert(claimed.end(), lying.begin(), lying.end());
  std::vector<uint32_t> passing = fill;
  passing[4] = 0x7FFFFFFF;
  for (const auto& record : {claimed, passing}) {
    MetafilePlayTarget damaged;
    EXPECT_FALSE(Play(Enhanced({redBrush, {kEmrFillRgn, record}}, 2), &damaged));
    EXPECT_EQ(CountPixels(damaged, kPlayedRed, RECT{0, 0, 20, 20}), 0);
  }
}

// The words of a text record: reference point, options, rectangle, text.
std::vector<uint32_t> TextWords(const std::u16string& text, uint32_t options, const RECT& box,
                                uint32_t offset = 76, uint32_t count = 0) {
  std::vector<uint32_t> words = {
      0,      0,      0, 0, 1, 0, 0, 10, 10, count ? count : static_cast<uint32_t>(text.size()),
      offset, options};
  for (LONG v : {box.left, box.top, box.right, box.bottom})
    words.push_back(static_cast<uint32_t>(v));
  words.push_back(0);
  std::u16string padded = text;
  if (padded.size() % 2) padded.push_back(0);
  for (size_t i = 0; i < padded.size(); i += 2) {
    words.push_back(padded[i] | (static_cast<uint32_t>(padded[i + 1]) << 16));
  }
  return words;
}

// A font of the given height (metafile units) named "Sans".
std::vector<uint32_t> FontWords(int32_t height) {
  std::vector<uint32_t> words = {1, static_cast<uint32_t>(height), 0, 0, 0, 400, 0, 0};
  const std::u16string face = u"Sans";
  for (size_t i = 0; i < 16; ++i) {
    const char16_t a = 2 * i < face.size() ? face[2 * i] : 0;
    const char16_t b = 2 * i + 1 < face.size() ? face[2 * i + 1] : 0;
    words.push_back(a | (static_cast<uint32_t>(b) << 16));
  }
  return words;
}

TEST(Metafile, TextRecordsDrawTheirTextInTheMetafilesFont) {
  MetafilePlayTarget target;
  SetBkColor(target.dc(), RGB(255, 255, 255));
  const RECT box{0, 0, 100, 50};
  EXPECT_TRUE(Play(Enhanced({{kEmrExtCreateFontIndirectW, FontWords(-60)},
                             {kEmrSelectObject, {1}},
                             {25 /*EMR_SETBKCOLOR*/, {RGB(255, 0, 0)}},
                             {kEmrExtTextOutW, TextWords(u"H", ETO_OPAQUE | ETO_CLIPPED, box)}},
                            2),
                   &target));
  // The opaque rectangle is filled with the background colour around the
  // glyph, which is drawn in the text colour (black) and clipped to it.
  EXPECT_EQ(target.At(18, 1), kPlayedRed);
  EXPECT_GT(CountPixels(target, RGB(0, 0, 0), RECT{0, 0, 20, 10}), 3);
  EXPECT_EQ(CountPixels(target, RGB(0, 0, 0), RECT{0, 11, 20, 20}), 0);

  // Text whose characters pass the record ends the play; nothing is drawn.
  for (const auto& words :
       {TextWords(u"H", ETO_OPAQUE, box, 76, 5000), TextWords(u"H", ETO_OPAQUE, box, 0x7FFFFFF0)}) {
    MetafilePlayTarget damaged;
    EXPECT_FALSE(Play(Enhanced({{kEmrExtTextOutW, words}}, 1), &damaged));
    EXPECT_EQ(CountPixels(damaged, RGB(0, 0, 0), RECT{0, 0, 20, 20}), 0);
  }
}

TEST(Metafile, FontsAndRegionsOfAPlayAreGoneWhenItEnds) {
  MetafilePlayTarget target;
  const std::vector<uint32_t> region = RegionWords({{0, 0, 50, 50}});
  std::vector<uint32_t> fill = {0, 0, 100, 100, static_cast<uint32_t>(4 * region.size()), 2};
  fill.insert(fill.end(), region.begin(), region.end());
  const std::vector<BYTE> bytes = Enhanced({{kEmrExtCreateFontIndirectW, FontWords(-20)},
                                            {kEmrSelectObject, {1}},
                                            {kEmrCreateBrush, {2, BS_SOLID, RGB(0, 255, 0), 0}},
                                            {kEmrFillRgn, fill},
                                            {kEmrExtTextOutW, TextWords(u"ab", 0, RECT{})}},
                                           3);
  HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
  HGDIOBJ font = GetCurrentObject(target.dc(), OBJ_FONT);
  const DWORD before = GetGuiResources(nullptr, GR_GDIOBJECTS);
  const RECT into{0, 0, 19, 19};
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(PlayEnhMetaFile(target.dc(), metafile, &into));
  EXPECT_EQ(GetGuiResources(nullptr, GR_GDIOBJECTS), before);
  EXPECT_EQ(GetCurrentObject(target.dc(), OBJ_FONT), font);
  DeleteEnhMetaFile(metafile);
}

// A Windows metafile's text, bitmap and region records go through the
// conversion.
TEST(Metafile, WindowsTextBitmapAndRegionRecordsAreConvertedAndPlayed) {
  // The bitmap of a stretched-DIB record as words.
  const std::vector<uint32_t> dib32 = TwoByTwoDib();
  std::vector<WORD> dib;
  for (uint32_t v : dib32) {
    dib.push_back(static_cast<WORD>(v));
    dib.push_back(static_cast<WORD>(v >> 16));
  }
  // rop (low, high), usage, source h, w, y, x, target h, w, y, x
  std::vector<WORD> stretch = {0x0020, 0x00CC, 0, 2, 2, 0, 0, 100, 100, 0, 0};
  stretch.insert(stretch.end(), dib.begin(), dib.end());
  // rop (low, high), source y, x, height, width, target y, x
  std::vector<WORD> topRow = {0x0020, 0x00CC, 0, 0, 1, 2, 0, 0};
  topRow.insert(topRow.end(), dib.begin(), dib.end());
  // A region of two bars: header words, then one scan of two pairs.
  const std::vector<WORD> region = {0,   6, 0, 0,   0, 1,  0,  0,   0, 100,
                                    100, 4, 0, 100, 0, 30, 70, 100, 4};
  struct Case {
    const char* what;
    std::vector<std::pair<WORD, std::vector<WORD>>> records;
    std::vector<std::pair<POINT, COLORREF>> expect;
  };
  const Case cases[] = {
      {"stretched bitmap",
       {{0x020C, {100, 100}}, {0x0F43, stretch}},
       {{{3, 3}, RGB(255, 0, 0)}, {{15, 15}, RGB(255, 255, 255)}, {{3, 15}, RGB(0, 0, 255)}}},
      // A blit's source rows count from the top: the top row (red, green)
      // over the top half.
      {"blit of the top row",
       {{0x020C, {2, 2}}, {0x0940, topRow}},
       {{{3, 3}, RGB(255, 0, 0)}, {{15, 3}, RGB(0, 255, 0)}, {{3, 15}, RGB(255, 255, 255)}}},
      {"region fill",
       {{0x020C, {100, 100}},
        {0x06FF, region},
        {0x02FC, {0, 0x00FF, 0x0000, 0}},  // red brush in slot 1
        {0x0228, {0, 1}}},
       {{{3, 10}, RGB(255, 0, 0)}, {{10, 10}, RGB(255, 255, 255)}, {{17, 10}, RGB(255, 0, 0)}}},
      {"region clip",
       {{0x020C, {100, 100}},
        {0x06FF, region},
        {0x012C, {0}},
        {0x02FC, {0, 0x00FF, 0x0000, 0}},
        {0x012D, {1}},
        {0x02FA, {5, 0, 0, 0, 0}},
        {0x012D, {2}},
        {0x041B, {101, 101, 0, 0}}},
       {{{3, 10}, RGB(255, 0, 0)}, {{10, 10}, RGB(255, 255, 255)}, {{17, 10}, RGB(255, 0, 0)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<BYTE> bytes = Metafile(c.records);
    HENHMETAFILE converted =
        SetWinMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data(), nullptr, nullptr);
    ASSERT_NE(converted, nullptr);
    MetafilePlayTarget target;
    const RECT into{0, 0, 19, 19};
    EXPECT_TRUE(PlayEnhMetaFile(target.dc(), converted, &into));
    for (const auto& [at, colour] : c.expect) {
      EXPECT_EQ(target.At(at.x, at.y), colour) << at.x << "," << at.y;
    }
    DeleteEnhMetaFile(converted);
  }
  // Text: "H" at (10, 10) in a font 60 units high, over a red opaque box.
  const std::vector<WORD> font = {
      static_cast<WORD>(-60), 0, 0, 0, 400, 0, 0, 0, 0, 'S' | ('a' << 8), 'n' | ('s' << 8), 0};
  const std::vector<BYTE> text = Metafile({{0x020C, {100, 100}},
                                           {0x02FB, font},
                                           {0x012D, {0}},
                                           {0x0201, {0x00FF, 0}},  // background red
                                           {0x0A32, {10, 10, 1, ETO_OPAQUE, 0, 0, 100, 50, 'H'}}});
  HENHMETAFILE converted =
      SetWinMetaFileBits(static_cast<UINT>(text.size()), text.data(), nullptr, nullptr);
  ASSERT_NE(converted, nullptr);
  MetafilePlayTarget target;
  const RECT into{0, 0, 19, 19};
  EXPECT_TRUE(PlayEnhMetaFile(target.dc(), converted, &into));
  EXPECT_EQ(target.At(18, 1), kPlayedRed);
  EXPECT_GT(CountPixels(target, RGB(0, 0, 0), RECT{0, 0, 20, 10}), 3);
  DeleteEnhMetaFile(converted);

  // Text, bitmap and region records shorter than their parameters are
  // refused.
  const std::vector<std::pair<WORD, std::vector<WORD>>> shortOnes[] = {
      {{0x0521, {40, 'H'}}},
      {{0x0A32, {10, 10, 1, ETO_OPAQUE, 0}}},
      {{0x0F43, {0x0020, 0x00CC, 0, 2}}},
      {{0x06FF, {0, 6, 0, 0, 0, 5, 0, 0, 0, 100, 100, 4, 0}}},
      {{0x02FB, {20, 0, 0}}},
  };
  for (const auto& records : shortOnes) {
    const std::vector<BYTE> bytes = Metafile(records);
    EXPECT_EQ(SetWinMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data(), nullptr, nullptr),
              nullptr)
        << std::hex << records[0].first;
  }
}

// A sound bitmap of a kind the player does not draw (palette indices of a
// bitmap deeper than 8 bits, run lengths of a 24-bit one, a band of scan
// lines it cannot place) is skipped; the records after it are drawn.
TEST(Metafile, BitmapsOfKindsNotDrawnAreSkippedAndThePlayGoesOn) {
  std::vector<uint32_t> runs = StretchRecord();
  runs[18 + 4] = 1;  // BI_RLE8
  // A band of one scan line whose source reaches past it.
  const std::vector<uint32_t> dib = TwoByTwoDib();
  std::vector<uint32_t> band = {0, 0, 0, 0, 10, 10, 0, 0, 2, 2, 76, 40, 116, 8, DIB_RGB_COLORS,
                                1, 1};
  band.insert(band.end(), dib.begin(), dib.begin() + 10);
  band.push_back(dib[12]);
  band.push_back(dib[13]);
  // The stretch from (0, 100) with a height of -100.
  std::vector<uint32_t> uprightUp = StretchRecord();
  uprightUp[5] = 100;
  uprightUp[17] = static_cast<uint32_t>(-100);
  struct Case {
    const char* what;
    uint32_t type;
    std::vector<uint32_t> record;
  };
  const Case cases[] = {
      {"palette indices of a deep bitmap", kEmrStretchDIBits,
       StretchRecord(40, 16, 1 /*DIB_PAL_COLORS*/)},
      {"run lengths of 24 bits", kEmrStretchDIBits, runs},
      {"band the source passes", kEmrSetDIBitsToDevice, band},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MetafilePlayTarget target;
    EXPECT_TRUE(Play(Enhanced({{c.type, c.record},
                               {kEmrCreateBrush, {1, BS_SOLID, RGB(0, 0, 255), 0}},
                               {kEmrSelectObject, {1}},
                               {kEmrRectangle, {0, 0, 101, 101}}},
                              2),
                     &target));
    EXPECT_EQ(CountPixels(target, RGB(255, 0, 0), RECT{0, 0, 20, 20}), 0);
    EXPECT_EQ(target.At(10, 10), RGB(0, 0, 255));
  }
}

// A bitmap larger than any picture needs (here 8192 x 4096 one-bit pixels,
// 4 MB of rows) is skipped rather than made whole.
TEST(Metafile, BitmapsPastTheSizeBudgetAreSkipped) {
  constexpr uint32_t kWidth = 8192, kRows = 4096, kStride = kWidth / 8;
  std::vector<uint32_t> record = {0,
                                  0,
                                  100,
                                  100,
                                  0,
                                  0,
                                  0,
                                  0,
                                  kWidth,
                                  kRows,
                                  80,
                                  48,
                                  128,
                                  kStride * kRows,
                                  DIB_RGB_COLORS,
                                  SRCCOPY,
                                  100,
                                  100};
  for (uint32_t v : {40u, kWidth, kRows, 1u | (1u << 16), 0u, 0u, 0u, 0u, 2u, 0u}) {
    record.push_back(v);
  }
  record.push_back(RGB(0, 0, 255));  // entry 0: red (B, G, R)
  record.push_back(RGB(0, 0, 255));
  record.resize(record.size() + kStride * kRows / 4, 0);
  MetafilePlayTarget target;
  EXPECT_TRUE(Play(Enhanced({{kEmrStretchDIBits, record}}, 1), &target));
  EXPECT_EQ(CountPixels(target, RGB(255, 0, 0), RECT{0, 0, 20, 20}), 0);
}

// Deleting an object deselects only an object of its own kind: the pen
// and brush stay after their font is deleted, the font after its pen.
TEST(Metafile, DeletingAnObjectLeavesTheOtherKindsSelected) {
  const RECT box{0, 0, 100, 50};
  MetafilePlayTarget target;
  EXPECT_TRUE(Play(Enhanced({{kEmrCreatePen, {1, PS_SOLID, 16, 0, RGB(255, 0, 0)}},
                             {kEmrSelectObject, {1}},
                             {kEmrCreateBrush, {3, BS_SOLID, RGB(0, 255, 0), 0}},
                             {kEmrSelectObject, {3}},
                             {kEmrExtCreateFontIndirectW, FontWords(-20)},
                             {kEmrSelectObject, {1}},
                             {kEmrExtTextOutW, TextWords(u"A", 0, box)},
                             {kEmrDeleteObject, {1}},
                             {kEmrRectangle, {10, 60, 90, 95}}},
                            4),
                   &target));
  // Pen of 16 units (3 pixels) on both sides of row 15, the brush inside.
  EXPECT_GE(CountPixels(target, kPlayedRed, RECT{0, 15, 20, 16}), 6);
  EXPECT_EQ(CountPixels(target, RGB(0, 0, 0), RECT{0, 12, 20, 20}), 0);
  EXPECT_EQ(target.At(9, 15), RGB(0, 255, 0));

  // A plain metafile: font, then a pen made, selected and deleted, then
  // text: drawn as without the pen.
  const std::vector<WORD> font = {
      static_cast<WORD>(-60), 0, 0, 0, 400, 0, 0, 0, 0, 'S' | ('a' << 8), 'n' | ('s' << 8), 0};
  const std::pair<WORD, std::vector<WORD>> text = {0x0A32,
                                                   {10, 10, 1, ETO_OPAQUE, 0, 0, 100, 50, 'H'}};
  const std::vector<std::vector<std::pair<WORD, std::vector<WORD>>>> plays = {
      {{0x020C, {100, 100}}, {0x02FB, font}, {0x012D, {0}}, text},
      {{0x020C, {100, 100}},
       {0x02FB, font},
       {0x012D, {0}},
       {0x02FA, {0, 3, 0, 0x00FF, 0}},
       {0x012D, {1}},
       {0x01F0, {1}},
       text},
  };
  std::vector<std::vector<COLORREF>> shown;
  for (const auto& records : plays) {
    const std::vector<BYTE> bytes = Metafile(records);
    HENHMETAFILE converted =
        SetWinMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data(), nullptr, nullptr);
    ASSERT_NE(converted, nullptr);
    MetafilePlayTarget played;
    const RECT into{0, 0, 19, 19};
    EXPECT_TRUE(PlayEnhMetaFile(played.dc(), converted, &into));
    DeleteEnhMetaFile(converted);
    shown.emplace_back();
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) shown.back().push_back(played.At(x, y));
    }
  }
  EXPECT_GT(std::count(shown[0].begin(), shown[0].end(), RGB(0, 0, 0)), 3);
  EXPECT_EQ(shown[0], shown[1]);
}

// A region of 2048 rows and 2048 columns of one-unit bars, one unit a
// pixel: only the part inside the device context is joined.
TEST(Metafile, ARegionOfManyCrossingBarsPlaysWithinItsTarget) {
  std::vector<RECT> bars;
  for (LONG i = 0; i < 2048; ++i) bars.push_back(RECT{0, 2 * i, 4096, 2 * i + 1});
  for (LONG i = 0; i < 2048; ++i) bars.push_back(RECT{2 * i, 0, 2 * i + 1, 4096});
  const std::vector<uint32_t> region = RegionWords(bars);
  std::vector<uint32_t> paint = {0, 0, 4096, 4096, static_cast<uint32_t>(4 * region.size())};
  paint.insert(paint.end(), region.begin(), region.end());
  std::vector<BYTE> bytes = Enhanced({{kEmrCreateBrush, {1, BS_SOLID, RGB(255, 0, 0), 0}},
                                      {kEmrSelectObject, {1}},
                                      {kEmrPaintRgn, paint}},
                                     2);
  const uint32_t side = 4096;
  for (size_t at : {16u, 20u}) std::memcpy(bytes.data() + at, &side, 4);  // bounds
  HENHMETAFILE metafile = SetEnhMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data());
  MetafilePlayTarget target;
  const RECT into{0, 0, 4096, 4096};
  EXPECT_TRUE(PlayEnhMetaFile(target.dc(), metafile, &into));
  DeleteEnhMetaFile(metafile);
  EXPECT_EQ(target.At(0, 5), kPlayedRed);
  EXPECT_EQ(target.At(5, 0), kPlayedRed);
  EXPECT_EQ(target.At(1, 1), RGB(255, 255, 255));
  EXPECT_EQ(target.At(19, 19), RGB(255, 255, 255));

  // Over 400 x 400 pixels the joined bars would be some 40,000 rectangles:
  // the record is skipped and the play goes on.
  HDC screen = GetDC(nullptr);
  HDC large = CreateCompatibleDC(screen);
  HBITMAP pixels = CreateCompatibleBitmap(screen, 400, 400);
  ReleaseDC(nullptr, screen);
  HGDIOBJ kept = SelectObject(large, pixels);
  const RECT all{0, 0, 400, 400};
  FillRect(large, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  const std::vector<BYTE> withLine = Enhanced({{kEmrCreateBrush, {1, BS_SOLID, RGB(255, 0, 0), 0}},
                                               {kEmrSelectObject, {1}},
                                               {kEmrPaintRgn, paint},
                                               {kEmrRectangle, {100, 100, 200, 200}}},
                                              2);
  std::vector<BYTE> then = withLine;
  for (size_t at : {16u, 20u}) std::memcpy(then.data() + at, &side, 4);
  metafile = SetEnhMetaFileBits(static_cast<UINT>(then.size()), then.data());
  EXPECT_TRUE(PlayEnhMetaFile(large, metafile, &into));
  DeleteEnhMetaFile(metafile);
  EXPECT_EQ(GetPixel(large, 0, 5), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(large, 150, 150), kPlayedRed);
  SelectObject(large, kept);
  DeleteObject(pixels);
  DeleteDC(large);
}

// Each region record of a plain metafile copies the region's rectangles
// into the converted one: a small file that paints a large region many
// times is refused past the conversion's budget, one within it converts.
TEST(Metafile, AConversionPastItsOutputBudgetIsRefused) {
  // A region of 4096 one-unit squares in 64 scans of 64.
  std::vector<WORD> region = {0, 6, 0, 0, 0, 64, 0, 0, 0, 256, 256};
  for (WORD scan = 0; scan < 64; ++scan) {
    region.push_back(128);  // the scan's count of edges
    region.push_back(4 * scan);
    region.push_back(4 * scan + 1);
    for (WORD k = 0; k < 64; ++k) {
      region.push_back(4 * k);
      region.push_back(4 * k + 1);
    }
    region.push_back(128);
  }
  for (const auto& [paints, converts] : {std::pair{4, true}, std::pair{1000, false}}) {
    SCOPED_TRACE(paints);
    std::vector<std::pair<WORD, std::vector<WORD>>> records = {{0x020C, {256, 256}},
                                                               {0x06FF, region}};
    for (int i = 0; i < paints; ++i) records.push_back({0x012B, {0}});
    const std::vector<BYTE> bytes = Metafile(records);
    HENHMETAFILE converted =
        SetWinMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data(), nullptr, nullptr);
    EXPECT_EQ(converted != nullptr, converts);
    if (converted) DeleteEnhMetaFile(converted);
  }
}

// ---- shapes, curves, poly-polygons and extended pens ----

constexpr uint32_t kEmrPolyBezier16 = 85, kEmrPolyBezierTo16 = 88, kEmrPolylineTo16 = 89,
                   kEmrPolyPolyline16 = 90, kEmrPolyPolygon16 = 91, kEmrPolyPolygon = 8,
                   kEmrPolyBezier = 2, kEmrRoundRect = 44, kEmrArc = 45, kEmrChord = 46,
                   kEmrPie = 47, kEmrExtCreatePen = 95, kEmrRestoreDC = 34;
constexpr COLORREF kPlayedBlue = RGB(0, 0, 255), kPlayedWhite = RGB(255, 255, 255),
                   kPlayedBlack = RGB(0, 0, 0);

// A point of the 16-bit forms: x in the low half of the word, y above.
uint32_t P16(int16_t x, int16_t y) {
  return static_cast<uint16_t>(x) | (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16);
}
using Records = std::vector<std::pair<uint32_t, std::vector<uint32_t>>>;
// The records after a blue brush is selected (slot 1), the pen black.
Records WithBlueBrush(Records records) {
  records.insert(records.begin(),
                 {{kEmrCreateBrush, {1, BS_SOLID, kPlayedBlue, 0}}, {kEmrSelectObject, {1}}});
  return records;
}

// The bounds (0, 0, 100, 100) play into (0, 0, 19, 19): the box of the
// shapes is the whole target. The pie and the chord run counterclockwise
// from the radial to the right to the one to the top: the pie fills the
// top-right quarter, the chord only the part beyond the line joining the
// radials' ends; the arc is that curve alone; a rounded rectangle whose
// corners are as large as the box is an ellipse.
TEST(Metafile, ArcsChordsPiesAndRoundRectanglesDrawTheirShapes) {
  struct Case {
    const char* what;
    uint32_t type;
    std::vector<uint32_t> params;
    COLORREF beyondLine;  // at (15, 4): inside the ellipse, beyond the chord
    COLORREF nearCentre;  // at (12, 7): in the quarter, short of the chord
    COLORREF otherSide;   // at (5, 14): the bottom-left quarter
  };
  const Case cases[] = {
      {"pie", kEmrPie, {0, 0, 100, 100, 100, 50, 50, 0}, kPlayedBlue, kPlayedBlue, kPlayedWhite},
      {"chord",
       kEmrChord,
       {0, 0, 100, 100, 100, 50, 50, 0},
       kPlayedBlue,
       kPlayedWhite,
       kPlayedWhite},
      {"arc", kEmrArc, {0, 0, 100, 100, 100, 50, 50, 0}, kPlayedWhite, kPlayedWhite, kPlayedWhite},
      {"round rectangle",
       kEmrRoundRect,
       {0, 0, 100, 100, 100, 100},
       kPlayedBlue,
       kPlayedBlue,
       kPlayedBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MetafilePlayTarget target;
    ASSERT_TRUE(Play(Enhanced(WithBlueBrush({{c.type, c.params}}), 2), &target));
    EXPECT_EQ(target.At(15, 4), c.beyondLine);
    EXPECT_EQ(target.At(12, 7), c.nearCentre);
    EXPECT_EQ(target.At(5, 14), c.otherSide);
    // The outline: drawn in the top-right quarter by every shape, in the
    // bottom-left one only by the closed ones that reach it.
    EXPECT_GT(CountPixels(target, kPlayedBlack, RECT{10, 0, 20, 10}), 3);
    EXPECT_EQ(CountPixels(target, kPlayedBlack, RECT{0, 10, 10, 20}) > 0, c.type == kEmrRoundRect);
  }
  // The rounded rectangle's corners stay white.
  MetafilePlayTarget round;
  ASSERT_TRUE(
      Play(Enhanced(WithBlueBrush({{kEmrRoundRect, {0, 0, 100, 100, 100, 100}}}), 2), &round));
  EXPECT_EQ(round.At(1, 1), kPlayedWhite);
  EXPECT_EQ(round.At(18, 18), kPlayedWhite);
}

// Two squares as one poly-polygon (16- and 32-bit points), two lines as one
// poly-polyline, a straight Bézier and the "to" forms that go on from the
// current position.
TEST(Metafile, PolyPolygonsPolyPolylinesAndBeziersDrawEachPart) {
  const std::vector<uint32_t> squares16 = {
      0,           0,          100,         100,          2,
      8,           4,          4,           P16(0, 0),    P16(40, 0),
      P16(40, 40), P16(0, 40), P16(60, 60), P16(100, 60), P16(100, 100),
      P16(60, 100)};
  std::vector<uint32_t> squares32 = {0, 0, 100, 100, 2, 8, 4, 4};
  for (int32_t v : {0, 0, 40, 0, 40, 40, 0, 40, 60, 60, 100, 60, 100, 100, 60, 100}) {
    squares32.push_back(static_cast<uint32_t>(v));
  }
  for (const auto& [type, params] :
       {std::pair{kEmrPolyPolygon16, squares16}, std::pair{kEmrPolyPolygon, squares32}}) {
    SCOPED_TRACE(type);
    MetafilePlayTarget target;
    ASSERT_TRUE(Play(Enhanced(WithBlueBrush({{type, params}}), 2), &target));
    EXPECT_EQ(target.At(3, 3), kPlayedBlue);
    EXPECT_EQ(target.At(15, 15), kPlayedBlue);
    EXPECT_EQ(target.At(9, 9), kPlayedWhite);
  }

  MetafilePlayTarget lines;
  ASSERT_TRUE(Play(
      Enhanced({{kEmrPolyPolyline16,
                 {0, 0, 100, 100, 2, 4, 2, 2, P16(0, 20), P16(100, 20), P16(0, 80), P16(100, 80)}}},
               1),
      &lines));
  EXPECT_EQ(lines.At(10, 3), kPlayedBlack);
  EXPECT_EQ(lines.At(10, 15), kPlayedBlack);
  EXPECT_EQ(lines.At(10, 9), kPlayedWhite);

  MetafilePlayTarget curves;
  ASSERT_TRUE(Play(
      Enhanced({{kEmrPolyBezier16,
                 {0, 0, 100, 100, 4, P16(0, 50), P16(33, 50), P16(66, 50), P16(100, 50)}},
                {kEmrPolyBezier, {0, 0, 100, 100, 4, 0, 90, 33, 90, 66, 90, 100, 90}},
                {kEmrMoveTo, {0, 20}},
                {kEmrPolylineTo16, {0, 0, 100, 100, 1, P16(100, 20)}},
                {kEmrMoveTo, {50, 0}},
                {kEmrPolyBezierTo16, {0, 0, 100, 100, 3, P16(50, 10), P16(50, 20), P16(50, 30)}}},
               1),
      &curves));
  EXPECT_EQ(curves.At(5, 9), kPlayedBlack);
  EXPECT_EQ(curves.At(5, 17), kPlayedBlack);
  EXPECT_EQ(curves.At(5, 3), kPlayedBlack);
  EXPECT_EQ(curves.At(9, 1), kPlayedBlack);
  EXPECT_EQ(curves.At(5, 13), kPlayedWhite);
}

// An extended pen draws in its colour and, geometric, its width scaled as
// the metafile's units are (30 units: 5 pixels); a user-styled one leaves
// gaps; one of a pattern brush draws in its colour all the same.
TEST(Metafile, ExtendedPensDrawInTheirWidthColourAndDashes) {
  constexpr uint32_t kGeometric = PS_GEOMETRIC | PS_ENDCAP_FLAT;
  struct Case {
    const char* what;
    std::vector<uint32_t> pen;
    int redRows;  // rows of (10, 5..13) drawn red
    bool gaps;    // some pixels along row 9 stay white
  };
  const Case cases[] = {
      {"wide", {1, 0, 0, 0, 0, kGeometric | PS_SOLID, 30, BS_SOLID, kPlayedRed, 0, 0}, 5, false},
      {"cosmetic", {1, 0, 0, 0, 0, PS_SOLID, 30, BS_SOLID, kPlayedRed, 0, 0}, 1, false},
      {"user dashes",
       {1, 0, 0, 0, 0, kGeometric | PS_USERSTYLE, 6, BS_SOLID, kPlayedRed, 0, 2, 20, 20},
       1,
       true},
      {"pattern brush",
       {1, 0, 0, 0, 0, kGeometric | PS_SOLID, 6, 5 /* BS_DIBPATTERN */, kPlayedRed, 0, 0},
       1,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MetafilePlayTarget target;
    ASSERT_TRUE(Play(Enhanced({{kEmrExtCreatePen, c.pen},
                               {kEmrSelectObject, {1}},
                               {kEmrMoveTo, {0, 50}},
                               {kEmrLineTo, {100, 50}}},
                              2),
                     &target));
    int red = 0;
    for (int y = 5; y < 14; ++y) red += target.At(2, y) == kPlayedRed;
    EXPECT_EQ(red, c.redRows);
    EXPECT_EQ(CountPixels(target, kPlayedWhite, RECT{0, 9, 18, 10}) > 0, c.gaps);
  }
}

// A restore goes back as many saved states as it says (-n), never past
// the state the play began with.
TEST(Metafile, RestoringGoesBackThatManySavedStates) {
  MetafilePlayTarget target;
  ASSERT_TRUE(Play(Enhanced({{kEmrCreateBrush, {1, BS_SOLID, kPlayedBlue, 0}},
                             {kEmrCreateBrush, {2, BS_SOLID, kPlayedRed, 0}},
                             {kEmrSelectObject, {1}},
                             {kEmrSaveDC, {}},
                             {kEmrSelectObject, {2}},
                             {kEmrSaveDC, {}},
                             {kEmrRestoreDC, {static_cast<uint32_t>(-2)}},
                             {kEmrRectangle, {0, 0, 50, 50}},
                             {kEmrSelectObject, {2}},
                             {kEmrRestoreDC, {static_cast<uint32_t>(-1)}},
                             {kEmrRectangle, {50, 50, 100, 100}}},
                            3),
                   &target));
  EXPECT_EQ(target.At(4, 4), kPlayedBlue);
  // No state is left to go back to: the red brush stays.
  EXPECT_EQ(target.At(14, 14), kPlayedRed);
  EXPECT_EQ(GetCurrentObject(target.dc(), OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
}

// Counts that pass the record, polygon counts that do not add up to the
// points, dash runs past the record and records too short for their
// fixed part stop the play with FALSE.
TEST(Metafile, ShapeAndCurveRecordsThatPassTheirBytesEndThePlay) {
  struct Case {
    const char* what;
    uint32_t type;
    std::vector<uint32_t> params;
  };
  const Case cases[] = {
      {"round rectangle", kEmrRoundRect, {0, 0, 100, 100, 10}},
      {"pie", kEmrPie, {0, 0, 100, 100, 100, 50, 50}},
      {"bezier points", kEmrPolyBezier16, {0, 0, 100, 100, 1000, P16(0, 0)}},
      {"poly-polygon counts",
       kEmrPolyPolygon16,
       {0, 0, 100, 100, 2, 3, 2, 2, P16(0, 0), P16(1, 1), P16(2, 2)}},
      {"poly-polygon polygons", kEmrPolyPolygon16, {0, 0, 100, 100, 500, 0}},
      {"poly-polyline points", kEmrPolyPolyline16, {0, 0, 100, 100, 1, 400, 400}},
      {"pen dashes", kEmrExtCreatePen, {1, 0, 0, 0, 0, PS_USERSTYLE, 1, BS_SOLID, 0, 0, 50, 1}},
      {"pen", kEmrExtCreatePen, {1, 0, 0, 0, 0, PS_SOLID, 1, BS_SOLID, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MetafilePlayTarget target;
    EXPECT_FALSE(Play(Enhanced({{c.type, c.params}}, 2), &target));
  }
}

// Windows metafile shapes reach the play through the conversion: a pie, a
// chord and an arc (end point, start point, then bottom, right, top, left),
// a rounded rectangle (corner height and width first), a pattern blit of
// the brush, a poly-polygon, and saved states the restore goes back to.
TEST(Metafile, WindowsShapesBlitsPolyPolygonsAndSavedStatesAreConverted) {
  const std::pair<WORD, std::vector<WORD>> window{0x020C, {100, 100}};
  const std::pair<WORD, std::vector<WORD>> blue{0x02FC, {0, 0x0000, 0x00FF, 0}};  // slot 0
  const std::pair<WORD, std::vector<WORD>> red{0x02FC, {0, 0x00FF, 0x0000, 0}};   // slot 1
  struct Case {
    const char* what;
    std::vector<std::pair<WORD, std::vector<WORD>>> records;
    std::vector<std::pair<POINT, COLORREF>> expect;
  };
  const Case cases[] = {
      {"pie",
       {window, blue, {0x012D, {0}}, {0x081A, {0, 50, 50, 100, 100, 100, 0, 0}}},
       {{{14, 5}, kPlayedBlue}, {{12, 7}, kPlayedBlue}, {{5, 14}, kPlayedWhite}}},
      {"chord",
       {window, blue, {0x012D, {0}}, {0x0830, {0, 50, 50, 100, 100, 100, 0, 0}}},
       {{{15, 4}, kPlayedBlue}, {{12, 7}, kPlayedWhite}, {{5, 14}, kPlayedWhite}}},
      {"arc",
       {window, blue, {0x012D, {0}}, {0x0817, {0, 50, 50, 100, 100, 100, 0, 0}}},
       {{{15, 4}, kPlayedWhite}, {{5, 14}, kPlayedWhite}}},
      {"round rectangle",
       {window, blue, {0x012D, {0}}, {0x061C, {100, 100, 100, 100, 0, 0}}},
       {{{10, 10}, kPlayedBlue}, {{1, 1}, kPlayedWhite}}},
      // PATCOPY over the right half.
      {"pattern blit",
       {window, blue, {0x012D, {0}}, {0x061D, {0x0021, 0x00F0, 100, 50, 0, 50}}},
       {{{15, 10}, kPlayedBlue}, {{4, 10}, kPlayedWhite}}},
      {"poly-polygon",
       {window,
        blue,
        {0x012D, {0}},
        {0x0538, {2, 4, 4, 0, 0, 40, 0, 40, 40, 0, 40, 60, 60, 100, 60, 100, 100, 60, 100}}},
       {{{3, 3}, kPlayedBlue}, {{15, 15}, kPlayedBlue}, {{9, 9}, kPlayedWhite}}},
      // The blue brush is saved, the red one selected and the state
      // restored: the rectangle is blue.
      {"saved state",
       {window,
        blue,
        red,
        {0x012D, {0}},
        {0x001E, {}},
        {0x012D, {1}},
        {0x0127, {0xFFFF}},
        {0x041B, {100, 100, 0, 0}}},
       {{{10, 10}, kPlayedBlue}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<BYTE> bytes = Metafile(c.records);
    HENHMETAFILE converted =
        SetWinMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data(), nullptr, nullptr);
    ASSERT_NE(converted, nullptr);
    MetafilePlayTarget target;
    const RECT into{0, 0, 19, 19};
    EXPECT_TRUE(PlayEnhMetaFile(target.dc(), converted, &into));
    for (const auto& [at, colour] : c.expect) {
      EXPECT_EQ(target.At(at.x, at.y), colour) << at.x << "," << at.y;
    }
    DeleteEnhMetaFile(converted);
  }
  // Parameters that pass the record refuse the file.
  for (const std::pair<WORD, std::vector<WORD>>& bad :
       {std::pair<WORD, std::vector<WORD>>{0x081A, {0, 50, 50, 100, 100}},
        {0x061C, {100, 100, 100}},
        {0x061D, {0x0021, 0x00F0, 100}},
        {0x0538, {2, 4, 4, 0, 0, 40, 0}},
        {0x0538, {40}},
        {0x0127, {}}}) {
    SCOPED_TRACE(bad.first);
    const std::vector<BYTE> bytes = Metafile({window, bad});
    EXPECT_EQ(SetWinMetaFileBits(static_cast<UINT>(bytes.size()), bytes.data(), nullptr, nullptr),
              nullptr);
  }
}

// A stretch record of a 2 x 2 bitmap (its header and table or masks in
// bmiBytes, then its rows) onto (0, 0, 100, 100).
std::vector<uint32_t> StretchOf(const std::vector<uint32_t>& dib, uint32_t bmiBytes,
                                uint32_t usage = DIB_RGB_COLORS) {
  const uint32_t rowBytes = static_cast<uint32_t>(4 * dib.size()) - bmiBytes;
  std::vector<uint32_t> words = {
      0, 0,  100,      100,           0,        0,     0,       0,   2,
      2, 80, bmiBytes, 80 + bmiBytes, rowBytes, usage, SRCCOPY, 100, 100};
  words.insert(words.end(), dib.begin(), dib.end());
  return words;
}

// 16-bit bitmaps (five bits a colour, or the masks of a bit-field header),
// a 32-bit one whose masks put red in the low byte, and palette indices
// into the device context's palette (the default one; an index past its
// end takes its last entry) draw their colours: the bottom row blue and
// white, the top row red and green.
TEST(Metafile, SixteenBitBitFieldAndPaletteIndexBitmapsDrawTheirColours) {
  constexpr uint32_t k16 = 1 | (16u << 16), k32 = 1 | (32u << 16), k1 = 1 | (1u << 16);
  HPALETTE standard = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  PALETTEENTRY entries[256] = {};
  const UINT count = GetPaletteEntries(standard, 0, 256, entries);
  ASSERT_GT(count, 2u);
  const auto colour = [&](UINT i) {
    const PALETTEENTRY& e = entries[std::min(i, count - 1)];
    return RGB(e.peRed, e.peGreen, e.peBlue);
  };
  struct Case {
    const char* what;
    std::vector<uint32_t> record;
    COLORREF topLeft, topRight, bottomLeft, bottomRight;
  };
  const Case cases[] = {
      {"five bits a colour",
       StretchOf({40, 2, 2, k16, BI_RGB, 0, 0, 0, 0, 0, 0x001F | (0x7FFFu << 16),
                  0x7C00 | (0x03E0u << 16)},
                 40),
       RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)},
      {"5-6-5 masks",
       StretchOf({40, 2, 2, k16, BI_BITFIELDS, 0, 0, 0, 0, 0, 0xF800, 0x07E0, 0x001F,
                  0x001F | (0xFFFFu << 16), 0xF800 | (0x07E0u << 16)},
                 52),
       RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)},
      {"32 bits, red low",
       StretchOf({40, 2, 2, k32, BI_BITFIELDS, 0, 0, 0, 0, 0, 0xFF, 0xFF00, 0xFF0000, 0xFF0000,
                  0xFFFFFF, 0xFF, 0xFF00},
                 52),
       RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)},
      {"palette indices",
       StretchOf({40, 2, 2, k1, BI_RGB, 0, 0, 0, 0, 0, 1 | (300u << 16), 0x40, 0x80}, 44,
                 1 /*DIB_PAL_COLORS*/),
       colour(300), colour(1), colour(1), colour(300)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MetafilePlayTarget target;
    ASSERT_TRUE(Play(Enhanced({{kEmrStretchDIBits, c.record}}, 1), &target));
    EXPECT_EQ(target.At(3, 3), c.topLeft);
    EXPECT_EQ(target.At(15, 3), c.topRight);
    EXPECT_EQ(target.At(3, 15), c.bottomLeft);
    EXPECT_EQ(target.At(15, 15), c.bottomRight);
  }
  // Masks past a 16-bit pixel, or a bit-field header too short for its
  // masks, end the play.
  for (const std::vector<uint32_t>& bad :
       {StretchOf({40, 2, 2, k16, BI_BITFIELDS, 0, 0, 0, 0, 0, 0xF8000, 0x07E0, 0x001F, 0, 0}, 52),
        StretchOf({40, 2, 2, k16, BI_BITFIELDS, 0, 0, 0, 0, 0, 0, 0}, 40)}) {
    MetafilePlayTarget target;
    EXPECT_FALSE(Play(Enhanced({{kEmrStretchDIBits, bad}}, 1), &target));
  }
}

// Words of the bytes, padded with zeros to a whole word.
std::vector<uint32_t> WordsOf(std::vector<BYTE> bytes) {
  while (bytes.size() % 4) bytes.push_back(0);
  std::vector<uint32_t> words(bytes.size() / 4);
  std::memcpy(words.data(), bytes.data(), bytes.size());
  return words;
}

// Run-length bitmaps of 8 and 4 bits (runs, values as they are, the end of
// a row and of the bitmap) unpack to the bottom row blue and white and the
// top row red and green; runs that pass their bytes end the play.
TEST(Metafile, RunLengthBitmapsUnpackTheirRows) {
  constexpr uint32_t kRle8 = 1, kRle4 = 2;
  const std::vector<uint32_t> table = {0x0000FF, 0xFFFFFF, 0xFF0000, 0x00FF00};
  const auto bitmap = [&](int32_t width, uint16_t bits, uint32_t compression,
                          const std::vector<BYTE>& data) {
    std::vector<uint32_t> words = {40,          static_cast<uint32_t>(width),
                                   2,           1u | (uint32_t{bits} << 16),
                                   compression, static_cast<uint32_t>(data.size()),
                                   0,           0,
                                   4,           0};
    words.insert(words.end(), table.begin(), table.end());
    const std::vector<uint32_t> rows = WordsOf(data);
    words.insert(words.end(), rows.begin(), rows.end());
    std::vector<uint32_t> record = StretchOf(words, 56);
    record[8] = static_cast<uint32_t>(width);  // the source: the whole width
    return record;
  };
  struct Case {
    const char* what;
    std::vector<uint32_t> record;
  };
  const Case cases[] = {
      {"8-bit runs", bitmap(2, 8, kRle8, {1, 0, 1, 1, 0, 0, 1, 2, 1, 3, 0, 1})},
      {"8-bit values as they are",
       bitmap(4, 8, kRle8, {0, 4, 0, 0, 1, 1, 0, 0, 0, 4, 2, 2, 3, 3, 0, 1})},
      {"4-bit runs", bitmap(2, 4, kRle4, {2, 0x01, 0, 0, 2, 0x23, 0, 1})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MetafilePlayTarget target;
    ASSERT_TRUE(Play(Enhanced({{kEmrStretchDIBits, c.record}}, 1), &target));
    EXPECT_EQ(target.At(3, 3), RGB(255, 0, 0));
    EXPECT_EQ(target.At(15, 3), RGB(0, 255, 0));
    EXPECT_EQ(target.At(3, 15), RGB(0, 0, 255));
    EXPECT_EQ(target.At(15, 15), RGB(255, 255, 255));
  }
  for (const std::vector<BYTE>& cut :
       {std::vector<BYTE>{1, 0, 1}, std::vector<BYTE>{0, 9, 1, 1}, std::vector<BYTE>{0, 2, 1}}) {
    MetafilePlayTarget target;
    std::vector<uint32_t> record = bitmap(2, 8, kRle8, cut);
    record[13] = static_cast<uint32_t>(cut.size());  // the runs' bytes, no padding
    EXPECT_FALSE(Play(Enhanced({{kEmrStretchDIBits, record}}, 1), &target));
  }
}

// ---- world transforms, paths, arcs to a point, top-down bitmaps ----

constexpr uint32_t kEmrSetWorldTransform = 35, kEmrModifyWorldTransform = 36, kEmrArcTo = 55,
                   kEmrBeginPath = 59, kEmrEndPath = 60, kEmrCloseFigure = 61, kEmrFillPath = 62,
                   kEmrStrokeAndFillPath = 63, kEmrStrokePath = 64, kEmrFlattenPath = 65,
                   kEmrSelectClipPath = 67, kEmrAbortPath = 68, kEmrPolygon16Type = 86;
constexpr uint32_t kMwtIdentity = 1, kMwtLeftMultiply = 2, kMwtRightMultiply = 3;

// A transform's six floats as a record's words.
std::vector<uint32_t> Transform(float m11, float m12, float m21, float m22, float dx, float dy) {
  std::vector<uint32_t> words;
  for (float v : {m11, m12, m21, m22, dx, dy}) words.push_back(std::bit_cast<uint32_t>(v));
  return words;
}
std::vector<uint32_t> Modify(std::vector<uint32_t> transform, uint32_t mode) {
  transform.push_back(mode);
  return transform;
}

// The bounds (0, 0, 100, 100) play into (0, 0, 19, 19): a unit is 0.19
// pixels. Each case draws the square (0, 0, 40, 40) in blue (a black
// outline) after its transform records: `in` must be blue, `out` white.
TEST(Metafile, WorldTransformsMoveScaleAndTurnWhatIsDrawn) {
  const float turn = 0.70710678f;  // cos 45° and sin 45°
  struct Case {
    const char* what;
    Records before;
    POINT in, out;
  };
  const Case cases[] = {
      {"none", {}, {4, 4}, {12, 4}},
      // (50, 0) to (90, 40): pixels 9.5 to 17.
      {"moved", {{kEmrSetWorldTransform, Transform(1, 0, 0, 1, 50, 0)}}, {13, 4}, {4, 4}},
      // (0, 0) to (100, 100): the whole target.
      {"scaled", {{kEmrSetWorldTransform, Transform(2.5f, 0, 0, 2.5f, 0, 0)}}, {15, 15}, {-1, -1}},
      // Turned 45° about its corner, then moved to (50, 20): a diamond from
      // (50, 20) down to (50, 76.6), 28.3 units to each side. Its box's
      // corner (75, 25) stays white.
      {"turned",
       {{kEmrSetWorldTransform, Transform(turn, turn, -turn, turn, 50, 20)}},
       {9, 9},
       {14, 5}},
      // Left: scaled by half first, then moved: (50, 0) to (70, 20).
      {"scaled, then moved",
       {{kEmrSetWorldTransform, Transform(1, 0, 0, 1, 50, 0)},
        {kEmrModifyWorldTransform, Modify(Transform(0.5f, 0, 0, 0.5f, 0, 0), kMwtLeftMultiply)}},
       {11, 1},
       {6, 1}},
      // Right: moved first, then scaled by half: (25, 0) to (45, 20).
      {"moved, then scaled",
       {{kEmrSetWorldTransform, Transform(1, 0, 0, 1, 50, 0)},
        {kEmrModifyWorldTransform, Modify(Transform(0.5f, 0, 0, 0.5f, 0, 0), kMwtRightMultiply)}},
       {6, 1},
       {11, 1}},
      {"back to identity",
       {{kEmrSetWorldTransform, Transform(1, 0, 0, 1, 50, 0)},
        {kEmrModifyWorldTransform, Modify(Transform(0, 0, 0, 0, 0, 0), kMwtIdentity)}},
       {4, 4},
       {12, 4}},
      {"restored with its state",
       {{kEmrSaveDC, {}},
        {kEmrSetWorldTransform, Transform(1, 0, 0, 1, 50, 0)},
        {kEmrSaveDC, {}},
        {kEmrSetWorldTransform, Transform(1, 0, 0, 1, 0, 50)},
        {kEmrRestoreDC, {static_cast<uint32_t>(-1)}}},
       {13, 4},
       {4, 13}},
      {"restored two states back",
       {{kEmrSaveDC, {}},
        {kEmrSetWorldTransform, Transform(1, 0, 0, 1, 50, 0)},
        {kEmrSaveDC, {}},
        {kEmrRestoreDC, {static_cast<uint32_t>(-2)}}},
       {4, 4},
       {13, 4}},
      // Transforms that are none are refused, the one in force stays.
      {"folded to a line",
       {{kEmrSetWorldTransform, Transform(1, 0, 0, 1, 50, 0)},
        {kEmrSetWorldTransform, Transform(1, 1, 1, 1, 0, 0)}},
       {13, 4},
       {4, 4}},
      {"not a number",
       {{kEmrSetWorldTransform, Transform(std::nanf(""), 0, 0, 1, 0, 0)}},
       {4, 4},
       {12, 4}},
      {"unknown way to apply",
       {{kEmrModifyWorldTransform, Modify(Transform(1, 0, 0, 1, 50, 0), 7)}},
       {4, 4},
       {12, 4}},
      // A product that leaves the range of doubles (nine products of
      // 3e38) is refused as a given transform is: the ellipse drawn right
      // after it maps to whole numbers (before, its points were no numbers
      // at all and the window's origin was taken from them, an overflow
      // the sanitizers stop at), and the play goes on to its end.
      {"a product past the doubles' range",
       {{kEmrSetWindowOrg, {10, 10}},
        {kEmrSetWorldTransform, Transform(3e38f, 0, 0, 3e38f, 0, 0)},
        {kEmrModifyWorldTransform, Modify(Transform(3e38f, 0, 0, 3e38f, 0, 0), kMwtLeftMultiply)},
        {kEmrModifyWorldTransform, Modify(Transform(3e38f, 0, 0, 3e38f, 0, 0), kMwtLeftMultiply)},
        {kEmrModifyWorldTransform, Modify(Transform(3e38f, 0, 0, 3e38f, 0, 0), kMwtLeftMultiply)},
        {kEmrModifyWorldTransform, Modify(Transform(3e38f, 0, 0, 3e38f, 0, 0), kMwtLeftMultiply)},
        {kEmrModifyWorldTransform, Modify(Transform(3e38f, 0, 0, 3e38f, 0, 0), kMwtLeftMultiply)},
        {kEmrModifyWorldTransform, Modify(Transform(3e38f, 0, 0, 3e38f, 0, 0), kMwtLeftMultiply)},
        {kEmrModifyWorldTransform, Modify(Transform(3e38f, 0, 0, 3e38f, 0, 0), kMwtLeftMultiply)},
        {kEmrModifyWorldTransform, Modify(Transform(3e38f, 0, 0, 3e38f, 0, 0), kMwtLeftMultiply)},
        {kEmrModifyWorldTransform, Modify(Transform(3e38f, 0, 0, 3e38f, 0, 0), kMwtLeftMultiply)},
        {kEmrEllipse, {0, 0, 40, 40}},
        {kEmrModifyWorldTransform, Modify(Transform(0, 0, 0, 0, 0, 0), kMwtIdentity)}},
       {-1, -1},
       {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Records records = c.before;
    records.push_back({kEmrRectangle, {0, 0, 40, 40}});
    MetafilePlayTarget target;
    ASSERT_TRUE(Play(Enhanced(WithBlueBrush(records), 2), &target));
    if (c.in.x >= 0) EXPECT_EQ(target.At(c.in.x, c.in.y), kPlayedBlue);
    if (c.out.x >= 0) EXPECT_EQ(target.At(c.out.x, c.out.y), kPlayedWhite);
  }
}

// A rounded rectangle inside a path whose corner sizes are the most
// negative numbers plays without overflowing (its corners are as wide as
// the rectangle).
TEST(Metafile, ARoundedRectangleInAPathTakesAnyCornerSize) {
  constexpr uint32_t kMost = 0x80000000u;
  MetafilePlayTarget target;
  ASSERT_TRUE(Play(Enhanced(WithBlueBrush({{kEmrBeginPath, {}},
                                           {kEmrRoundRect, {0, 0, 100, 100, kMost, kMost}},
                                           {kEmrEndPath, {}},
                                           {kEmrFillPath, {0, 0, 100, 100}}}),
                            2),
                   &target));
  EXPECT_EQ(target.At(9, 9), kPlayedBlue);
}

// Under a turn an ellipse stays round, a rectangle's outline turns with
// it, and the line records go through the transform too.
TEST(Metafile, TurnedEllipsesAndLinesFollowTheTransform) {
  const float turn = 0.70710678f;
  // Turned 45° about the centre (50, 50).
  const std::vector<uint32_t> aboutCentre = Transform(turn, turn, -turn, turn, 50, -20.710678f);
  MetafilePlayTarget ellipse;
  ASSERT_TRUE(Play(Enhanced(WithBlueBrush({{kEmrSetWorldTransform, aboutCentre},
                                           {kEmrEllipse, {0, 0, 100, 100}}}),
                            2),
                   &ellipse));
  EXPECT_EQ(ellipse.At(9, 9), kPlayedBlue);
  EXPECT_EQ(ellipse.At(1, 1), kPlayedWhite);
  EXPECT_EQ(ellipse.At(17, 17), kPlayedWhite);
  // A line along the top, turned: it runs from (50, -20.7) to (120.7,
  // 50), down and right; nothing is drawn along the top-left.
  MetafilePlayTarget line;
  ASSERT_TRUE(Play(
      Enhanced({{kEmrSetWorldTransform, aboutCentre}, {kEmrMoveTo, {0, 0}}, {kEmrLineTo, {100, 0}}},
               1),
      &line));
  EXPECT_GT(CountPixels(line, kPlayedBlack, RECT{12, 0, 19, 8}), 4);
  EXPECT_EQ(CountPixels(line, kPlayedBlack, RECT{0, 0, 9, 9}), 0);
}

// A pen's width grows with the transform's scale: 20 units scaled by 2.5
// are 9.5 pixels, where 20 alone would be 3.8.
TEST(Metafile, PenWidthsScaleWithTheTransform) {
  MetafilePlayTarget target;
  ASSERT_TRUE(Play(Enhanced({{kEmrSetWorldTransform, Transform(2.5f, 0, 0, 2.5f, 0, 0)},
                             {kEmrCreatePen, {1, PS_SOLID, 20, 0, 0}},
                             {kEmrSelectObject, {1}},
                             {kEmrMoveTo, {0, 20}},
                             {kEmrLineTo, {40, 20}}},
                            2),
                   &target));
  EXPECT_EQ(target.At(9, 6), kPlayedBlack);
  EXPECT_EQ(target.At(9, 13), kPlayedBlack);
  EXPECT_EQ(target.At(9, 2), kPlayedWhite);
  EXPECT_EQ(target.At(9, 17), kPlayedWhite);
}

// A triangle of a move, two lines and a closing, then a path record.
Records Triangle(uint32_t use) {
  return WithBlueBrush({{kEmrBeginPath, {}},
                        {kEmrMoveTo, {0, 0}},
                        {kEmrLineTo, {100, 0}},
                        {kEmrLineTo, {0, 100}},
                        {kEmrCloseFigure, {}},
                        {kEmrEndPath, {}},
                        {use, {0, 0, 100, 100}}});
}

// Drawing records inside a path draw nothing; the path is then filled
// (without the pen), stroked (the pen alone) or both, once.
TEST(Metafile, PathsAreFilledStrokedOrBothOnce) {
  struct Case {
    const char* what;
    Records records;
    COLORREF inside;  // at (4, 4), inside the triangle
    bool outlined;    // black pixels along the triangle's long side
  };
  Records twice = Triangle(kEmrFillPath);
  twice.push_back({kEmrCreateBrush, {2, BS_SOLID, kPlayedRed, 0}});
  twice.push_back({kEmrSelectObject, {2}});
  twice.push_back({kEmrFillPath, {0, 0, 100, 100}});
  Records open = Triangle(kEmrFillPath);
  open.erase(open.end() - 2);  // no end of the path: it cannot be used
  Records aborted = Triangle(kEmrFillPath);
  aborted[aborted.size() - 2] = {kEmrAbortPath, {}};
  Records flattened = Triangle(kEmrFillPath);
  flattened.insert(flattened.end() - 1, {kEmrFlattenPath, {}});
  const Case cases[] = {
      {"filled", Triangle(kEmrFillPath), kPlayedBlue, false},
      {"stroked", Triangle(kEmrStrokePath), kPlayedWhite, true},
      {"stroked and filled", Triangle(kEmrStrokeAndFillPath), kPlayedBlue, true},
      {"flattened, then filled", flattened, kPlayedBlue, false},
      {"a second fill finds no path", twice, kPlayedBlue, false},
      {"still being recorded", open, kPlayedWhite, false},
      {"aborted", aborted, kPlayedWhite, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MetafilePlayTarget target;
    ASSERT_TRUE(Play(Enhanced(c.records, 3), &target));
    EXPECT_EQ(target.At(4, 4), c.inside);
    EXPECT_EQ(target.At(15, 15), kPlayedWhite);
    EXPECT_EQ(CountPixels(target, kPlayedBlack, RECT{0, 0, 20, 20}) > 10, c.outlined);
    // Only the stroke draws with the pen: the lines of the path never do
    // by themselves.
    if (!c.outlined) EXPECT_EQ(CountPixels(target, kPlayedBlack, RECT{0, 0, 20, 20}), 0);
  }
}

// Curves, rectangles, ellipses and polygons go into a path as their
// outlines: a Bézier dome whose top is at y 25, an ellipse, two squares.
TEST(Metafile, CurvesAndShapesInsideAPathAreAddedAsFigures) {
  struct Case {
    const char* what;
    Records shape;
    std::vector<std::pair<POINT, COLORREF>> expect;
  };
  const Case cases[] = {
      {"bezier to",
       {{kEmrMoveTo, {0, 100}},
        {kEmrPolyBezierTo16, {0, 0, 100, 100, 3, P16(0, 0), P16(100, 0), P16(100, 100)}},
        {kEmrCloseFigure, {}}},
       {{{9, 6}, kPlayedBlue}, {{9, 3}, kPlayedWhite}, {{1, 1}, kPlayedWhite}}},
      {"bezier",
       {{kEmrPolyBezier16,
         {0, 0, 100, 100, 4, P16(0, 100), P16(0, 0), P16(100, 0), P16(100, 100)}}},
       {{{9, 6}, kPlayedBlue}, {{9, 3}, kPlayedWhite}, {{1, 1}, kPlayedWhite}}},
      {"ellipse",
       {{kEmrEllipse, {0, 0, 100, 100}}},
       {{{9, 9}, kPlayedBlue}, {{1, 1}, kPlayedWhite}, {{17, 17}, kPlayedWhite}}},
      {"rectangle",
       {{kEmrRectangle, {0, 0, 50, 50}}},
       {{{4, 4}, kPlayedBlue}, {{14, 14}, kPlayedWhite}}},
      {"poly-polygon",
       {{kEmrPolyPolygon16,
         {0, 0, 100, 100, 2, 8, 4, 4, P16(0, 0), P16(40, 0), P16(40, 40), P16(0, 40), P16(60, 60),
          P16(100, 60), P16(100, 100), P16(60, 100)}}},
       {{{4, 4}, kPlayedBlue}, {{15, 15}, kPlayedBlue}, {{15, 4}, kPlayedWhite}}},
      {"polygon",
       {{kEmrPolygon16Type, {0, 0, 100, 100, 3, P16(100, 0), P16(100, 100), P16(0, 100)}}},
       {{{15, 15}, kPlayedBlue}, {{3, 3}, kPlayedWhite}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Records records{{kEmrBeginPath, {}}};
    records.insert(records.end(), c.shape.begin(), c.shape.end());
    records.push_back({kEmrEndPath, {}});
    records.push_back({kEmrFillPath, {0, 0, 100, 100}});
    MetafilePlayTarget target;
    ASSERT_TRUE(Play(Enhanced(WithBlueBrush(records), 2), &target));
    for (const auto& [at, colour] : c.expect) {
      EXPECT_EQ(target.At(at.x, at.y), colour) << at.x << ", " << at.y;
    }
    EXPECT_EQ(CountPixels(target, kPlayedBlack, RECT{0, 0, 20, 20}), 0);
  }
}

// A path made the clip: a square with a square hole (alternating), then
// a blue rectangle over everything reaches the frame alone; the play's
// end gives the clip back.
TEST(Metafile, APathBecomesTheClip) {
  struct Case {
    const char* what;
    uint32_t mode;
    COLORREF frame, hole, outside;
  };
  const Case cases[] = {
      {"copy", RGN_COPY, kPlayedBlue, kPlayedWhite, kPlayedWhite},
      {"difference", RGN_DIFF, kPlayedWhite, kPlayedBlue, kPlayedBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MetafilePlayTarget target;
    const Records records =
        WithBlueBrush({{kEmrBeginPath, {}},
                       {kEmrPolyPolygon16,
                        {0, 0, 100, 100, 2, 8, 4, 4, P16(10, 10), P16(90, 10), P16(90, 90),
                         P16(10, 90), P16(30, 30), P16(70, 30), P16(70, 70), P16(30, 70)}},
                       {kEmrEndPath, {}},
                       {kEmrSelectClipPath, {c.mode}},
                       {kEmrCreatePen, {2, PS_NULL, 1, 0, 0}},
                       {kEmrSelectObject, {2}},
                       {kEmrRectangle, {0, 0, 101, 101}}});
    ASSERT_TRUE(Play(Enhanced(records, 3), &target));
    EXPECT_EQ(target.At(4, 4), c.frame);
    EXPECT_EQ(target.At(9, 9), c.hole);
    EXPECT_EQ(target.At(0, 0), c.outside);
    RECT box{};
    EXPECT_EQ(GetClipBox(target.dc(), &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 20);
  }
}

// An arc to a point: a line from the current position (0, 100) to the
// arc's start (100, 50), the arc counterclockwise up to (50, 0), where the
// current position is left: the next line runs along the top.
TEST(Metafile, AnArcToAPointJoinsTheCurrentPositionAndMovesIt) {
  const Records records{
      {kEmrMoveTo, {0, 100}}, {kEmrArcTo, {0, 0, 100, 100, 100, 50, 50, 0}}, {kEmrLineTo, {0, 0}}};
  MetafilePlayTarget target;
  ASSERT_TRUE(Play(Enhanced(records, 1), &target));
  // The joining line, through (50, 75).
  EXPECT_GT(CountPixels(target, kPlayedBlack, RECT{8, 13, 11, 16}), 0);
  // The arc, through (85, 15).
  EXPECT_GT(CountPixels(target, kPlayedBlack, RECT{15, 1, 18, 5}), 0);
  // Nothing below the arc's box diagonal towards the centre.
  EXPECT_EQ(CountPixels(target, kPlayedBlack, RECT{9, 4, 13, 8}), 0);
  // The last line along the top, not up the left side.
  EXPECT_GE(CountPixels(target, kPlayedBlack, RECT{0, 0, 9, 1}), 8);
  EXPECT_EQ(CountPixels(target, kPlayedBlack, RECT{0, 2, 1, 15}), 0);
  // Inside a path, filled: the quarter between the arc and the lines.
  MetafilePlayTarget filled;
  ASSERT_TRUE(Play(Enhanced(WithBlueBrush({{kEmrBeginPath, {}},
                                           {kEmrMoveTo, {50, 50}},
                                           {kEmrArcTo, {0, 0, 100, 100, 100, 50, 50, 0}},
                                           {kEmrCloseFigure, {}},
                                           {kEmrEndPath, {}},
                                           {kEmrFillPath, {0, 0, 100, 100}}}),
                            2),
                   &filled));
  EXPECT_EQ(filled.At(13, 6), kPlayedBlue);
  EXPECT_EQ(filled.At(5, 6), kPlayedWhite);
  EXPECT_EQ(filled.At(13, 13), kPlayedWhite);
}

// A 2 x 2 bitmap stored top down: red, green over blue, white.
std::vector<uint32_t> TopDownDib() {
  std::vector<uint32_t> words = TwoByTwoDib();
  words[2] = static_cast<uint32_t>(-2);
  std::swap(words[10], words[12]);
  std::swap(words[11], words[13]);
  return words;
}

// A copy of the top-down bitmap's scan lines (from the top) start to
// start + count, of the source (0, sourceY, 2, rows), to (10, 10) at a
// unit a pixel.
Records TopDownCopy(uint32_t start, uint32_t count, uint32_t sourceY, uint32_t rows,
                    uint32_t rowBytes) {
  const std::vector<uint32_t> dib = TopDownDib();
  std::vector<uint32_t> copy = {
      0, 0, 0, 0, 10, 10, 0, sourceY, 2, rows, 76, 40, 116, rowBytes, DIB_RGB_COLORS, start, count};
  copy.insert(copy.end(), dib.begin(), dib.begin() + 10);
  for (uint32_t i = 0; i < count; ++i)
    copy.push_back(dib[10 + 2 * (start + i)]), copy.push_back(dib[11 + 2 * (start + i)]);
  return {{kEmrSetMapMode, {MM_ANISOTROPIC}},
          {kEmrSetWindowExt, {1, 1}},
          {kEmrSetViewportExt, {5, 5}},
          {kEmrSetDIBitsToDevice, copy}};
}

TEST(Metafile, TopDownBitmapsAndTheirBandsDrawTheirRows) {
  std::vector<uint32_t> stretch = StretchRecord();
  const std::vector<uint32_t> dib = TopDownDib();
  std::copy(dib.begin(), dib.end(), stretch.begin() + 18);
  struct Case {
    const char* what;
    Records records;
    std::vector<std::pair<POINT, COLORREF>> expect;
  };
  const Case cases[] = {
      {"stretched",
       {{kEmrStretchDIBits, stretch}},
       {{{3, 3}, RGB(255, 0, 0)},
        {{15, 3}, RGB(0, 255, 0)},
        {{3, 15}, RGB(0, 0, 255)},
        {{15, 15}, RGB(255, 255, 255)}}},
      {"copied whole",
       TopDownCopy(0, 2, 0, 2, 16),
       {{{9, 9}, RGB(255, 0, 0)}, {{10, 9}, RGB(0, 255, 0)}, {{9, 10}, RGB(0, 0, 255)}}},
      {"the top scan line's band",
       TopDownCopy(0, 1, 0, 1, 8),
       {{{9, 9}, RGB(255, 0, 0)}, {{10, 9}, RGB(0, 255, 0)}, {{9, 10}, RGB(255, 255, 255)}}},
      {"the second scan line's band",
       TopDownCopy(1, 1, 1, 1, 8),
       {{{9, 9}, RGB(0, 0, 255)}, {{10, 9}, RGB(255, 255, 255)}, {{9, 10}, RGB(255, 255, 255)}}},
      // A source outside the band draws nothing.
      {"a source outside its band",
       TopDownCopy(1, 1, 0, 1, 8),
       {{{9, 9}, RGB(255, 255, 255)}, {{10, 9}, RGB(255, 255, 255)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MetafilePlayTarget target;
    ASSERT_TRUE(Play(Enhanced(c.records, 1), &target));
    for (const auto& [at, colour] : c.expect) {
      EXPECT_EQ(target.At(at.x, at.y), colour) << at.x << ", " << at.y;
    }
  }
  // A band whose rows pass the record, or that passes the bitmap.
  MetafilePlayTarget target;
  Records cut = TopDownCopy(0, 1, 0, 1, 8);
  cut.back().second[16] = 2;  // two scans, one row's bytes
  EXPECT_FALSE(Play(Enhanced(cut, 1), &target));
  Records past = TopDownCopy(1, 1, 1, 1, 8);
  past.back().second[15] = 2;  // scans 2 of a bitmap of 2 rows
  EXPECT_TRUE(Play(Enhanced(past, 1), &target));
  EXPECT_EQ(target.At(9, 9), RGB(255, 255, 255));
}

TEST(Metafile, TransformPathAndArcRecordsThatPassTheirBytesEndThePlay) {
  struct Case {
    const char* what;
    uint32_t type;
    std::vector<uint32_t> params;
  };
  std::vector<uint32_t> shortTransform = Transform(1, 0, 0, 1, 0, 0);
  shortTransform.pop_back();
  const Case cases[] = {
      {"set transform", kEmrSetWorldTransform, shortTransform},
      {"modify transform", kEmrModifyWorldTransform, Transform(1, 0, 0, 1, 0, 0)},
      {"arc to", kEmrArcTo, {0, 0, 100, 100, 100, 50, 50}},
      {"fill path", kEmrFillPath, {0, 0, 100}},
      {"stroke path", kEmrStrokePath, {0, 0, 100}},
      {"stroke and fill path", kEmrStrokeAndFillPath, {0, 0, 100}},
      {"clip path", kEmrSelectClipPath, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MetafilePlayTarget target;
    EXPECT_FALSE(Play(Enhanced({{c.type, c.params}}, 1), &target));
  }
}

}  // namespace
