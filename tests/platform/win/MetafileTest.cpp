// The walk over a metafile's records, the conversion of a Windows metafile
// to an enhanced one and the playing of enhanced metafiles.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "win/Gdi.h"
#include "win/Metafile.h"
#include "win/Paint.h"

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

}  // namespace
