#include "win/Metafile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "GdiObjects.h"
#include "HandleTable.h"
#include "MetafileRecords.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "win/Palette.h"
#include "win/Text.h"

using namespace win::detail::meta;

namespace {
using win::detail::HandleKind;
using win::detail::HandleTable;
using MetafileBytes = std::vector<BYTE>;

uint32_t AddMetafile(HandleKind kind, const BYTE* bits, UINT size) {
  if (!bits && size) return 0;
  auto bytes = std::make_shared<MetafileBytes>(bits, bits + size);
  return HandleTable::Instance().Add(kind, std::move(bytes));
}

std::shared_ptr<MetafileBytes> FindMetafile(HandleKind kind, const void* handle) {
  return HandleTable::Instance().GetAs<MetafileBytes>(BwHandleValue(handle), kind);
}

UINT CopyOut(HandleKind kind, const void* handle, UINT size, void* bits) {
  auto bytes = FindMetafile(kind, handle);
  if (!bytes) return 0;
  if (!bits) return static_cast<UINT>(bytes->size());
  UINT n = std::min<UINT>(size, static_cast<UINT>(bytes->size()));
  std::copy_n(bytes->data(), n, static_cast<BYTE*>(bits));
  return n;
}

BOOL Delete(HandleKind kind, const void* handle) {
  if (!FindMetafile(kind, handle)) return FALSE;
  HandleTable::Instance().Remove(BwHandleValue(handle));
  return TRUE;
}

uint32_t Copy(HandleKind kind, const void* handle, LPCWSTR file) {
  auto bytes = FindMetafile(kind, handle);
  if (!bytes || file) return 0;
  return AddMetafile(kind, bytes->data(), static_cast<UINT>(bytes->size()));
}

}  // namespace

HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* bits) {
  return BwHandleFromValue<HMETAFILE>(AddMetafile(HandleKind::kMetaFile, bits, size));
}

UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, LPVOID bits) {
  return CopyOut(HandleKind::kMetaFile, metafile, size, bits);
}

BOOL DeleteMetaFile(HMETAFILE metafile) { return Delete(HandleKind::kMetaFile, metafile); }

HMETAFILE CopyMetaFileW(HMETAFILE metafile, LPCWSTR file) {
  return BwHandleFromValue<HMETAFILE>(Copy(HandleKind::kMetaFile, metafile, file));
}

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* bits) {
  return BwHandleFromValue<HENHMETAFILE>(AddMetafile(HandleKind::kEnhMetaFile, bits, size));
}

UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE bits) {
  return CopyOut(HandleKind::kEnhMetaFile, metafile, size, bits);
}

BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) { return Delete(HandleKind::kEnhMetaFile, metafile); }

HENHMETAFILE CopyEnhMetaFileW(HENHMETAFILE metafile, LPCWSTR file) {
  return BwHandleFromValue<HENHMETAFILE>(Copy(HandleKind::kEnhMetaFile, metafile, file));
}

BOOL EnumMetaFile(HDC dc, HMETAFILE metafile, MFENUMPROC proc, LPARAM data) {
  constexpr size_t kHeaderBytes = 18;
  constexpr size_t kHeaderWords = 9;
  constexpr size_t kRecordHeaderBytes = 6;
  auto bytes = FindMetafile(HandleKind::kMetaFile, metafile);
  if (!bytes || !proc || bytes->size() < kHeaderBytes) return FALSE;
  const BYTE* bits = bytes->data();
  if ((bits[2] | (bits[3] << 8)) != kHeaderWords) return FALSE;
  const WORD objects = static_cast<WORD>(bits[10] | (bits[11] << 8));
  std::vector<HGDIOBJ> table(std::max<size_t>(objects, 1), nullptr);
  // Each record is handed over in a block of its own, aligned for the
  // record's fields, so that a callback reading past it is caught.
  size_t at = kHeaderBytes;
  while (at + kRecordHeaderBytes <= bytes->size()) {
    const uint32_t words =
        static_cast<uint32_t>(bits[at]) | (static_cast<uint32_t>(bits[at + 1]) << 8) |
        (static_cast<uint32_t>(bits[at + 2]) << 16) | (static_cast<uint32_t>(bits[at + 3]) << 24);
    const WORD function = static_cast<WORD>(bits[at + 4] | (bits[at + 5] << 8));
    if (words < 3 || words > (bytes->size() - at) / 2) return FALSE;
    if (function == META_EOF) return TRUE;
    const size_t size = static_cast<size_t>(words) * 2;
    std::vector<WORD> record((size + 1) / 2 + 1, 0);
    std::copy_n(bits + at, size, reinterpret_cast<BYTE*>(record.data()));
    if (!proc(dc, reinterpret_cast<HANDLETABLE*>(table.data()),
              reinterpret_cast<METARECORD*>(record.data()), objects, data)) {
      return FALSE;
    }
    at += size;
  }
  // Without an end record the bytes must end with the last whole record.
  return at == bytes->size() ? TRUE : FALSE;
}

// ---- conversion and playing ----

namespace {

uint16_t Get16(const BYTE* b) { return static_cast<uint16_t>(b[0] | (b[1] << 8)); }
int16_t GetS16(const BYTE* b) { return static_cast<int16_t>(Get16(b)); }
uint32_t Get32(const BYTE* b) {
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
         (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}
int32_t GetS32(const BYTE* b) { return static_cast<int32_t>(Get32(b)); }

// Enhanced record types this file writes or plays.
enum : uint32_t {
  kEmrHeader = 1,
  kEmrPolygon = 3,
  kEmrPolyline = 4,
  kEmrSetWindowExt = 9,
  kEmrSetWindowOrg = 10,
  kEmrSetViewportExt = 11,
  kEmrSetViewportOrg = 12,
  kEmrEof = 14,
  kEmrSetMapMode = 17,
  kEmrSetBkMode = 18,
  kEmrSetPolyFillMode = 19,
  kEmrSetTextColor = 24,
  kEmrExcludeClipRect = 29,
  kEmrIntersectClipRect = 30,
  kEmrSetBkColor = 25,
  kEmrMoveTo = 27,
  kEmrSaveDC = 33,
  kEmrRestoreDC = 34,
  kEmrSelectObject = 37,
  kEmrCreatePen = 38,
  kEmrCreateBrush = 39,
  kEmrDeleteObject = 40,
  kEmrEllipse = 42,
  kEmrRectangle = 43,
  kEmrLineTo = 54,
  kEmrSetTextAlign = 22,
  kEmrFillRgn = 71,
  kEmrPaintRgn = 74,
  kEmrExtSelectClipRgn = 75,
  kEmrBitBlt = 76,
  kEmrStretchBlt = 77,
  kEmrSetDIBitsToDevice = 80,
  kEmrStretchDIBits = 81,
  kEmrExtCreateFontIndirectW = 82,
  kEmrExtTextOutA = 83,
  kEmrExtTextOutW = 84,
  kEmrPolygon16 = 86,
  kEmrPolyline16 = 87,
  kEmrPolyBezier = 2,
  kEmrPolyBezierTo = 5,
  kEmrPolylineTo = 6,
  kEmrPolyPolyline = 7,
  kEmrPolyPolygon = 8,
  kEmrRoundRect = 44,
  kEmrArc = 45,
  kEmrChord = 46,
  kEmrPie = 47,
  kEmrPolyBezier16 = 85,
  kEmrPolyBezierTo16 = 88,
  kEmrPolylineTo16 = 89,
  kEmrPolyPolyline16 = 90,
  kEmrPolyPolygon16 = 91,
  kEmrExtCreatePen = 95,
  kEmrSetWorldTransform = 35,
  kEmrModifyWorldTransform = 36,
  kEmrArcTo = 55,
  kEmrBeginPath = 59,
  kEmrEndPath = 60,
  kEmrCloseFigure = 61,
  kEmrFillPath = 62,
  kEmrStrokeAndFillPath = 63,
  kEmrStrokePath = 64,
  kEmrFlattenPath = 65,
  kEmrWidenPath = 66,
  kEmrSelectClipPath = 67,
  kEmrAbortPath = 68,
};
// How a world transform record changes the transform.
enum : uint32_t { kMwtIdentity = 1, kMwtLeftMultiply = 2, kMwtRightMultiply = 3 };
// The bytes of a world transform: six floats.
constexpr size_t kTransformBytes = 24;

// Windows metafile records the conversion takes beyond those the recorder
// writes (MetafileRecords.h).
enum : uint16_t {
  kMetaSaveDc = 0x001E,
  kMetaRestoreDc = 0x0127,
  kMetaPatBlt = 0x061D,
  kMetaRoundRect = 0x061C,
  kMetaArc = 0x0817,
  kMetaPie = 0x081A,
  kMetaChord = 0x0830,
  kMetaPolyPolygon = 0x0538,
};
// A bitmap's colour table of palette indices (16-bit each) rather than
// colours.
constexpr uint32_t kDibPaletteIndices = 1;

// The words of an enhanced blit record after its type and size (bounds,
// target, raster operation, source origin, transform, background, the
// source bitmap's usage, offsets and sizes).
constexpr size_t kBitBltWords = 23;

// The fixed part of an extended pen record after its type and size: the
// slot, the pattern bitmap's header and bits (offset and size each), then
// the pen: style, width, brush style, colour, hatch, number of dash runs.
constexpr size_t kExtPenBytes = 44;
// The most dash runs a user-styled pen takes.
constexpr uint32_t kMostDashRuns = 16;
// The bytes of a font record's LOGFONTW (its face name of 32 characters
// included), and of a text record's fixed part before the text.
constexpr size_t kLogFontBytes = 92;
constexpr size_t kTextRecordBytes = 68;
// The fixed parts of the bitmap records (after type and size).
constexpr size_t kBitBltBytes = 92;
constexpr size_t kStretchBltBytes = 100;
constexpr size_t kStretchDibBytes = 72;
constexpr size_t kSetDibBytes = 68;
// A region record's rectangles: the header of its region data, and the
// most rectangles one region may hold.
constexpr size_t kRegionHeaderBytes = 32;
constexpr uint32_t kMaxRegionRects = 4096;
constexpr size_t kEmrHeaderBytes = 88;
constexpr uint32_t kStockObjectBit = 0x80000000u;
// The most objects a converted or played metafile's table holds.
constexpr uint32_t kMaxObjects = 0xFFFF;
// The most bytes a converted Windows metafile's records may take; the
// conversion refuses a file past it.
constexpr size_t kMaxConvertedBytes = size_t{32} << 20;

class EmfWriter {
 public:
  // The bytes of the records written so far.
  size_t Size() const { return body_.size(); }
  void Record(uint32_t type, std::initializer_list<uint32_t> words) {
    Record(type, std::vector<uint32_t>(words));
  }
  void Record(uint32_t type, const std::vector<uint32_t>& words) {
    Put(type);
    Put(static_cast<uint32_t>(8 + 4 * words.size()));
    for (uint32_t w : words) Put(w);
    ++records_;
  }
  // A polygon or polyline of 16-bit points.
  void Points16(uint32_t type, const std::vector<POINT>& points) {
    Put(type);
    Put(static_cast<uint32_t>(28 + 4 * points.size()));
    RECT box = Box(points);
    for (LONG v : {box.left, box.top, box.right, box.bottom}) Put(static_cast<uint32_t>(v));
    Put(static_cast<uint32_t>(points.size()));
    for (const POINT& p : points) {
      Put(static_cast<uint16_t>(p.x) | (static_cast<uint32_t>(static_cast<uint16_t>(p.y)) << 16));
    }
    ++records_;
  }
  // A record of the given parameter bytes, padded to whole words.
  void Raw(uint32_t type, std::vector<BYTE> params) {
    while (params.size() % 4) params.push_back(0);
    Put(type);
    Put(static_cast<uint32_t>(8 + params.size()));
    body_.insert(body_.end(), params.begin(), params.end());
    ++records_;
  }
  static void Add(std::vector<BYTE>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<BYTE>(v >> (8 * i)));
  }
  static RECT Box(const std::vector<POINT>& points) {
    RECT box{0, 0, 0, 0};
    for (size_t i = 0; i < points.size(); ++i) {
      const POINT& p = points[i];
      if (i == 0) box = {p.x, p.y, p.x, p.y};
      box.left = std::min(box.left, p.x);
      box.top = std::min(box.top, p.y);
      box.right = std::max(box.right, p.x);
      box.bottom = std::max(box.bottom, p.y);
    }
    return box;
  }
  // The whole metafile: header, the records, the end record.
  std::vector<BYTE> Finish(const RECT& bounds, WORD handles) {
    Record(kEmrEof, {0, 0, 20});
    std::vector<BYTE> out(kEmrHeaderBytes, 0);
    ENHMETAHEADER header{};
    header.iType = kEmrHeader;
    header.nSize = kEmrHeaderBytes;
    header.rclBounds = bounds;
    header.rclFrame = bounds;
    header.dSignature = ENHMETA_SIGNATURE;
    header.nVersion = 0x10000;
    header.nBytes = static_cast<DWORD>(kEmrHeaderBytes + body_.size());
    header.nRecords = records_ + 1;
    header.nHandles = handles;
    header.szlDevice = {bounds.right - bounds.left, bounds.bottom - bounds.top};
    static_assert(sizeof(ENHMETAHEADER) == kEmrHeaderBytes);
    std::memcpy(out.data(), &header, kEmrHeaderBytes);
    out.insert(out.end(), body_.begin(), body_.end());
    return out;
  }

 private:
  void Put(uint32_t v) {
    for (int i = 0; i < 4; ++i) body_.push_back(static_cast<BYTE>(v >> (8 * i)));
  }
  std::vector<BYTE> body_;
  uint32_t records_ = 0;
};

// Text of a Windows metafile (bytes of the system code page) as UTF-16.
std::u16string NarrowText(const BYTE* text, size_t count) {
  std::u16string wide;
  if (count == 0) return wide;
  const LPCSTR narrow = reinterpret_cast<LPCSTR>(text);
  const int n = MultiByteToWideChar(CP_ACP, 0, narrow, static_cast<int>(count), nullptr, 0);
  if (n <= 0) return wide;
  wide.resize(static_cast<size_t>(n));
  MultiByteToWideChar(CP_ACP, 0, narrow, static_cast<int>(count), wide.data(), n);
  return wide;
}

// An enhanced text record's parameters: the reference point, the options
// and their rectangle, the text after the fixed part.
std::vector<BYTE> TextRecord(POINT at, uint32_t options, const RECT& box,
                             const std::u16string& text) {
  std::vector<BYTE> out;
  for (uint32_t w : {0u, 0u, 0u, 0u, 1u /*GM_COMPATIBLE*/, 0u, 0u}) EmfWriter::Add(out, w);
  EmfWriter::Add(out, static_cast<uint32_t>(at.x));
  EmfWriter::Add(out, static_cast<uint32_t>(at.y));
  EmfWriter::Add(out, static_cast<uint32_t>(text.size()));
  EmfWriter::Add(out, static_cast<uint32_t>(8 + kTextRecordBytes));
  EmfWriter::Add(out, options);
  for (LONG v : {box.left, box.top, box.right, box.bottom}) {
    EmfWriter::Add(out, static_cast<uint32_t>(v));
  }
  EmfWriter::Add(out, 0);  // no character spacing
  for (char16_t c : text) {
    out.push_back(static_cast<BYTE>(c));
    out.push_back(static_cast<BYTE>(c >> 8));
  }
  return out;
}

// The rectangles of a Windows metafile's region object (the record's
// parameter bytes): its scans, each a top and bottom and pairs of left and
// right. False when a scan passes the record.
bool ReadWindowsRegion(const BYTE* p, size_t have, std::vector<RECT>* rects) {
  constexpr size_t kHeader = 22;
  if (have < kHeader) return false;
  const size_t scans = Get16(p + 10);
  size_t at = kHeader;
  for (size_t i = 0; i < scans; ++i) {
    if (have - at < 6) return false;
    const size_t values = Get16(p + at);
    const int16_t top = GetS16(p + at + 2), bottom = GetS16(p + at + 4);
    at += 6;
    if (values % 2 || values * 2 > have - at || have - at - values * 2 < 2) return false;
    for (size_t k = 0; k < values; k += 2) {
      if (rects->size() >= kMaxRegionRects) return false;
      rects->push_back(RECT{GetS16(p + at + 2 * k), top, GetS16(p + at + 2 * k + 2), bottom});
    }
    at += values * 2 + 2;
  }
  return true;
}

// The region data of enhanced region records for the rectangles.
std::vector<BYTE> RegionData(const std::vector<RECT>& rects) {
  std::vector<BYTE> out;
  RECT box{0, 0, 0, 0};
  for (size_t i = 0; i < rects.size(); ++i) {
    const RECT& r = rects[i];
    if (i == 0) box = r;
    box = RECT{std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
               std::max(box.bottom, r.bottom)};
  }
  for (uint32_t w :
       {static_cast<uint32_t>(kRegionHeaderBytes), 1u, static_cast<uint32_t>(rects.size()),
        static_cast<uint32_t>(16 * rects.size())}) {
    EmfWriter::Add(out, w);
  }
  for (LONG v : {box.left, box.top, box.right, box.bottom}) {
    EmfWriter::Add(out, static_cast<uint32_t>(v));
  }
  for (const RECT& r : rects) {
    for (LONG v : {r.left, r.top, r.right, r.bottom}) EmfWriter::Add(out, static_cast<uint32_t>(v));
  }
  return out;
}

}  // namespace

UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, ENHMETAHEADER* header) {
  auto bytes = FindMetafile(HandleKind::kEnhMetaFile, metafile);
  if (!bytes || bytes->size() < kEmrHeaderBytes) return 0;
  if (!header) return kEmrHeaderBytes;
  const UINT n = std::min<UINT>(size, kEmrHeaderBytes);
  std::memcpy(header, bytes->data(), n);
  return n;
}

HENHMETAFILE SetWinMetaFileBits(UINT size, const BYTE* bits, HDC, const METAFILEPICT*) {
  constexpr size_t kHeaderBytes = 18;
  if (!bits || size < kHeaderBytes || Get16(bits + 2) != 9) return nullptr;
  const uint64_t total = 2ull * Get32(bits + 6);
  if (total < kHeaderBytes || total > size) return nullptr;
  EmfWriter writer;
  std::vector<bool> slots;  // the metafile's object table: taken or free
  // The rectangles of the region objects in the table, by slot.
  std::vector<std::vector<RECT>> regions;
  std::vector<bool> isRegion;
  std::vector<POINT> seen;
  bool hasOrg = false, hasExt = false;
  POINT org{0, 0};
  SIZE ext{0, 0};
  size_t at = kHeaderBytes;
  bool ended = false;
  while (at + 6 <= total) {
    const uint64_t bytes = 2ull * Get32(bits + at);
    if (bytes < 6 || bytes > total - at) return nullptr;
    const uint16_t function = Get16(bits + at + 4);
    const BYTE* p = bits + at + 6;
    const size_t words = static_cast<size_t>(bytes - 6) / 2;
    const auto need = [&](size_t n) { return words >= n; };
    const auto word = [&](size_t i) { return GetS16(p + 2 * i); };
    const auto point = [&](size_t yAt) {
      // Points are stored y first.
      return POINT{word(yAt + 1), word(yAt)};
    };
    if (function == META_EOF) {
      ended = true;
      break;
    }
    switch (function) {
      case kMetaSetWindowOrg:
        if (!need(2)) return nullptr;
        org = point(0);
        hasOrg = true;
        writer.Record(kEmrSetWindowOrg,
                      {static_cast<uint32_t>(org.x), static_cast<uint32_t>(org.y)});
        writer.Record(kEmrSetViewportOrg,
                      {static_cast<uint32_t>(org.x), static_cast<uint32_t>(org.y)});
        break;
      case kMetaSetWindowExt: {
        if (!need(2)) return nullptr;
        const POINT e = point(0);
        ext = {e.x, e.y};
        hasExt = true;
        writer.Record(kEmrSetWindowExt, {static_cast<uint32_t>(e.x), static_cast<uint32_t>(e.y)});
        writer.Record(kEmrSetViewportExt, {static_cast<uint32_t>(e.x), static_cast<uint32_t>(e.y)});
        break;
      }
      case kMetaSetMapMode:
      case kMetaSetBkMode:
      case kMetaSetPolyFillMode:
        if (!need(1)) return nullptr;
        writer.Record(function == kMetaSetMapMode  ? kEmrSetMapMode
                      : function == kMetaSetBkMode ? kEmrSetBkMode
                                                   : kEmrSetPolyFillMode,
                      {static_cast<uint32_t>(Get16(p))});
        break;
      case kMetaSetTextColor:
      case kMetaSetBkColor:
        if (!need(2)) return nullptr;
        writer.Record(function == kMetaSetTextColor ? kEmrSetTextColor : kEmrSetBkColor,
                      {Get32(p)});
        break;
      case kMetaMoveTo:
      case kMetaLineTo: {
        if (!need(2)) return nullptr;
        const POINT q = point(0);
        seen.push_back(q);
        writer.Record(function == kMetaMoveTo ? kEmrMoveTo : kEmrLineTo,
                      {static_cast<uint32_t>(q.x), static_cast<uint32_t>(q.y)});
        break;
      }
      case kMetaRectangle:
      case kMetaEllipse: {
        if (!need(4)) return nullptr;
        // bottom, right, top, left
        const POINT lt{word(3), word(2)}, rb{word(1), word(0)};
        seen.push_back(lt);
        seen.push_back(rb);
        writer.Record(function == kMetaRectangle ? kEmrRectangle : kEmrEllipse,
                      {static_cast<uint32_t>(lt.x), static_cast<uint32_t>(lt.y),
                       static_cast<uint32_t>(rb.x), static_cast<uint32_t>(rb.y)});
        break;
      }
      case kMetaExcludeClipRect:
      case kMetaIntersectClipRect: {
        if (!need(4)) return nullptr;
        // bottom, right, top, left
        writer.Record(
            function == kMetaIntersectClipRect ? kEmrIntersectClipRect : kEmrExcludeClipRect,
            {static_cast<uint32_t>(word(3)), static_cast<uint32_t>(word(2)),
             static_cast<uint32_t>(word(1)), static_cast<uint32_t>(word(0))});
        break;
      }
      case kMetaPolygon:
      case kMetaPolyline: {
        if (!need(1)) return nullptr;
        const size_t count = Get16(p);
        if (!need(1 + 2 * count)) return nullptr;
        std::vector<POINT> points;
        for (size_t i = 0; i < count; ++i) points.push_back({word(1 + 2 * i), word(2 + 2 * i)});
        seen.insert(seen.end(), points.begin(), points.end());
        writer.Points16(function == kMetaPolygon ? kEmrPolygon16 : kEmrPolyline16, points);
        break;
      }
      case kMetaSetTextAlign:
        if (!need(1)) return nullptr;
        writer.Record(kEmrSetTextAlign, {static_cast<uint32_t>(Get16(p))});
        break;
      case kMetaSaveDc:
        writer.Record(kEmrSaveDC, {});
        break;
      case kMetaRestoreDc:
        if (!need(1)) return nullptr;
        writer.Record(kEmrRestoreDC, {static_cast<uint32_t>(int32_t{word(0)})});
        break;
      case kMetaPatBlt: {
        // The raster operation, then height, width, y and x: a blit of the
        // brush alone.
        if (!need(6)) return nullptr;
        const POINT lt{word(5), word(4)};
        const int32_t height = word(2), width = word(3);
        seen.push_back(lt);
        seen.push_back({lt.x + width, lt.y + height});
        std::vector<uint32_t> blit(kBitBltWords, 0);
        blit[4] = static_cast<uint32_t>(lt.x);
        blit[5] = static_cast<uint32_t>(lt.y);
        blit[6] = static_cast<uint32_t>(width);
        blit[7] = static_cast<uint32_t>(height);
        blit[8] = Get32(p);
        writer.Record(kEmrBitBlt, blit);
        break;
      }
      case kMetaRoundRect: {
        // The corner's height and width, then bottom, right, top, left.
        if (!need(6)) return nullptr;
        const POINT lt{word(5), word(4)}, rb{word(3), word(2)};
        seen.push_back(lt);
        seen.push_back(rb);
        writer.Record(kEmrRoundRect,
                      {static_cast<uint32_t>(lt.x), static_cast<uint32_t>(lt.y),
                       static_cast<uint32_t>(rb.x), static_cast<uint32_t>(rb.y),
                       static_cast<uint32_t>(word(1)), static_cast<uint32_t>(word(0))});
        break;
      }
      case kMetaArc:
      case kMetaPie:
      case kMetaChord: {
        // The end and start radials' points, then bottom, right, top, left.
        if (!need(8)) return nullptr;
        const POINT lt{word(7), word(6)}, rb{word(5), word(4)};
        const POINT from = point(2), to = point(0);
        seen.push_back(lt);
        seen.push_back(rb);
        writer.Record(function == kMetaArc   ? kEmrArc
                      : function == kMetaPie ? kEmrPie
                                             : kEmrChord,
                      {static_cast<uint32_t>(lt.x), static_cast<uint32_t>(lt.y),
                       static_cast<uint32_t>(rb.x), static_cast<uint32_t>(rb.y),
                       static_cast<uint32_t>(from.x), static_cast<uint32_t>(from.y),
                       static_cast<uint32_t>(to.x), static_cast<uint32_t>(to.y)});
        break;
      }
      case kMetaPolyPolygon: {
        // The number of polygons, each one's count, then the points (x, y).
        if (!need(1)) return nullptr;
        const size_t polygons = Get16(p);
        if (!need(1 + polygons)) return nullptr;
        std::vector<uint32_t> params = {0, 0, 0, 0, static_cast<uint32_t>(polygons), 0};
        size_t count = 0;
        for (size_t i = 0; i < polygons; ++i) {
          const size_t c = Get16(p + 2 * (1 + i));
          params.push_back(static_cast<uint32_t>(c));
          count += c;
        }
        if (!need(1 + polygons + 2 * count)) return nullptr;
        params[5] = static_cast<uint32_t>(count);
        std::vector<POINT> points;
        for (size_t i = 0; i < count; ++i) {
          const size_t w = 1 + polygons + 2 * i;
          points.push_back({word(w), word(w + 1)});
          params.push_back(static_cast<uint16_t>(word(w)) |
                           (static_cast<uint32_t>(static_cast<uint16_t>(word(w + 1))) << 16));
        }
        const RECT box = EmfWriter::Box(points);
        params[0] = static_cast<uint32_t>(box.left);
        params[1] = static_cast<uint32_t>(box.top);
        params[2] = static_cast<uint32_t>(box.right);
        params[3] = static_cast<uint32_t>(box.bottom);
        seen.insert(seen.end(), points.begin(), points.end());
        writer.Record(kEmrPolyPolygon16, params);
        break;
      }
      case kMetaTextOut: {
        // The byte count, the bytes (padded to a word), then y and x.
        if (!need(1)) return nullptr;
        const size_t count = Get16(p);
        const size_t padded = (count + 1) / 2;
        if (!need(1 + padded + 2)) return nullptr;
        const POINT at0{word(1 + padded + 1), word(1 + padded)};
        seen.push_back(at0);
        writer.Raw(kEmrExtTextOutW, TextRecord(at0, 0, RECT{}, NarrowText(p + 2, count)));
        break;
      }
      case kMetaExtTextOut: {
        // y, x, the byte count, the options, the rectangle (left, top,
        // right, bottom) when the options use one, the bytes; character
        // spacing after them is not used.
        if (!need(4)) return nullptr;
        const POINT at0{word(1), word(0)};
        const size_t count = Get16(p + 4);
        const uint32_t options = Get16(p + 6) & (ETO_OPAQUE | ETO_CLIPPED);
        size_t textAt = 4;
        RECT box{};
        if (options) {
          if (!need(8)) return nullptr;
          box = RECT{word(4), word(5), word(6), word(7)};
          textAt = 8;
        }
        if (!need(textAt + (count + 1) / 2)) return nullptr;
        seen.push_back(at0);
        writer.Raw(kEmrExtTextOutW,
                   TextRecord(at0, options, box, NarrowText(p + 2 * textAt, count)));
        break;
      }
      case kMetaDibBitBlt:
      case kMetaDibStretchBlt:
      case kMetaStretchDib: {
        // The raster operation, then (a stretched DIB's colour usage,) the
        // source's size for the stretches, its origin, the target's size
        // and origin, all y before x, then the bitmap. A blit without a
        // bitmap has one word more before the target and fills with the
        // brush.
        if (!need(2)) return nullptr;
        const uint32_t rop = Get32(p);
        const bool stretchDib = function == kMetaStretchDib;
        const bool stretch = function != kMetaDibBitBlt;
        const size_t fixed = stretchDib ? 11 : stretch ? 10 : 8;
        const bool noBitmap = !stretchDib && words == static_cast<size_t>(function >> 8);
        if (!need(noBitmap ? fixed + 1 : fixed)) return nullptr;
        size_t w = stretchDib ? 3 : 2;
        const uint32_t usage = stretchDib ? Get16(p + 4) : DIB_RGB_COLORS;
        int32_t srcH = 0, srcW = 0;
        if (stretch) {
          srcH = word(w);
          srcW = word(w + 1);
          w += 2;
        }
        const int32_t ySrc = word(w), xSrc = word(w + 1);
        w += 2;
        if (noBitmap) ++w;
        const int32_t destH = word(w), destW = word(w + 1), yDest = word(w + 2),
                      xDest = word(w + 3);
        w += 4;
        if (!stretch) {
          srcH = destH;
          srcW = destW;
        }
        seen.push_back({xDest, yDest});
        seen.push_back({xDest + destW, yDest + destH});
        std::vector<BYTE> out;
        if (noBitmap) {
          for (uint32_t v :
               {0u, 0u, 0u, 0u, static_cast<uint32_t>(xDest), static_cast<uint32_t>(yDest),
                static_cast<uint32_t>(destW), static_cast<uint32_t>(destH), rop}) {
            EmfWriter::Add(out, v);
          }
          while (out.size() < kBitBltBytes) out.push_back(0);
          writer.Raw(kEmrBitBlt, out);
          break;
        }
        const BYTE* dib = p + 2 * w;
        const size_t dibBytes = 2 * words - 2 * w;
        // The header and colour table as the bitmap's header gives them;
        // the player checks them against the bytes.
        uint64_t infoBytes = dibBytes;
        if (dibBytes >= 40) {
          const uint64_t bitCount = Get16(dib + 14), used = Get32(dib + 32);
          const uint64_t entries = bitCount <= 8 ? (used ? used : (1ull << bitCount)) : used;
          infoBytes = std::min<uint64_t>(uint64_t{Get32(dib)} + 4 * entries, dibBytes);
        }
        // A blit's source rows count from the top; the stretched-bitmap
        // record counts them as the bitmap stores them.
        int64_t storedY = ySrc;
        if (!stretchDib && dibBytes >= 40 && GetS32(dib + 8) > 0) {
          storedY = int64_t{GetS32(dib + 8)} - ySrc - srcH;
        }
        storedY = std::clamp<int64_t>(storedY, INT32_MIN, INT32_MAX);
        for (uint32_t v :
             {0u, 0u, 0u, 0u, static_cast<uint32_t>(xDest), static_cast<uint32_t>(yDest),
              static_cast<uint32_t>(xSrc), static_cast<uint32_t>(storedY),
              static_cast<uint32_t>(srcW), static_cast<uint32_t>(srcH),
              static_cast<uint32_t>(8 + kStretchDibBytes), static_cast<uint32_t>(infoBytes),
              static_cast<uint32_t>(8 + kStretchDibBytes + infoBytes),
              static_cast<uint32_t>(dibBytes - infoBytes), usage, rop, static_cast<uint32_t>(destW),
              static_cast<uint32_t>(destH)}) {
          EmfWriter::Add(out, v);
        }
        out.insert(out.end(), dib, dib + dibBytes);
        writer.Raw(kEmrStretchDIBits, out);
        break;
      }
      case kMetaFillRegion:
      case kMetaPaintRegion:
      case kMetaSelectClipRegion: {
        // The region's slot (a fill's first, its brush's second).
        if (!need(function == kMetaFillRegion ? 2 : 1)) return nullptr;
        const size_t slot = Get16(p);
        if (slot >= slots.size() || !slots[slot] || !isRegion[slot]) break;
        const std::vector<BYTE> data = RegionData(regions[slot]);
        std::vector<BYTE> out;
        if (function == kMetaSelectClipRegion) {
          EmfWriter::Add(out, static_cast<uint32_t>(data.size()));
          EmfWriter::Add(out, RGN_COPY);
        } else {
          for (int i = 0; i < 4; ++i) EmfWriter::Add(out, 0);
          EmfWriter::Add(out, static_cast<uint32_t>(data.size()));
          if (function == kMetaFillRegion) {
            const size_t brush = Get16(p + 2);
            if (brush >= slots.size() || !slots[brush]) break;
            EmfWriter::Add(out, static_cast<uint32_t>(brush) + 1);
          }
        }
        out.insert(out.end(), data.begin(), data.end());
        // The region's bounds, which its data starts with.
        if (!regions[slot].empty()) {
          seen.push_back({GetS32(data.data() + 16), GetS32(data.data() + 20)});
          seen.push_back({GetS32(data.data() + 24), GetS32(data.data() + 28)});
        }
        writer.Raw(function == kMetaSelectClipRegion ? kEmrExtSelectClipRgn
                   : function == kMetaFillRegion     ? kEmrFillRgn
                                                     : kEmrPaintRgn,
                   out);
        break;
      }
      case kMetaCreatePen:
      case kMetaCreateBrush:
      case kMetaCreatePalette:
      case kMetaCreatePatternBrush:
      case kMetaCreateFont:
      case kMetaCreateRegion:
      case kMetaDibCreatePatternBrush: {
        if (function == kMetaCreatePen && !need(5)) return nullptr;
        if (function == kMetaCreateBrush && !need(4)) return nullptr;
        if (function == kMetaCreateFont && !need(9)) return nullptr;
        std::vector<RECT> rects;
        if (function == kMetaCreateRegion && !ReadWindowsRegion(p, 2 * words, &rects)) {
          return nullptr;
        }
        size_t slot = 0;
        while (slot < slots.size() && slots[slot]) ++slot;
        if (slot >= kMaxObjects - 1) return nullptr;
        if (slot == slots.size()) {
          slots.push_back(false);
          regions.emplace_back();
          isRegion.push_back(false);
        }
        slots[slot] = true;
        isRegion[slot] = function == kMetaCreateRegion;
        regions[slot] = std::move(rects);
        const uint32_t index = static_cast<uint32_t>(slot) + 1;
        if (function == kMetaCreateFont) {
          // The 16-bit font record: height, width, escapement, orientation
          // and weight, eight bytes of flags, the face name in the system
          // code page up to its end or the record's.
          std::vector<BYTE> font;
          EmfWriter::Add(font, index);
          for (size_t i = 0; i < 5; ++i) EmfWriter::Add(font, static_cast<uint32_t>(word(i)));
          font.insert(font.end(), p + 10, p + 18);
          const size_t faceBytes = std::min<size_t>(2 * words - 18, 32);
          size_t length = 0;
          while (length < faceBytes && p[18 + length]) ++length;
          std::u16string face = NarrowText(p + 18, length);
          face.resize(LF_FACESIZE - 1);
          for (size_t i = 0; i < LF_FACESIZE; ++i) {
            const char16_t c = i < face.size() ? face[i] : 0;
            font.push_back(static_cast<BYTE>(c));
            font.push_back(static_cast<BYTE>(c >> 8));
          }
          writer.Raw(kEmrExtCreateFontIndirectW, font);
        } else if (function == kMetaCreatePen) {
          writer.Record(kEmrCreatePen,
                        {index, Get16(p), static_cast<uint32_t>(word(1)), 0, Get32(p + 6)});
        } else if (function == kMetaCreateBrush) {
          writer.Record(kEmrCreateBrush, {index, Get16(p), Get32(p + 2), Get16(p + 6)});
        } else {
          // Drawn with as the stock null brush.
          writer.Record(kEmrCreateBrush, {index, BS_NULL, 0, 0});
        }
        break;
      }
      case kMetaSelectObject:
      case kMetaDeleteObject: {
        if (!need(1)) return nullptr;
        const size_t slot = Get16(p);
        if (slot >= slots.size() || !slots[slot]) break;
        if (function == kMetaSelectObject && isRegion[slot]) {
          // Selecting a region clips to it.
          std::vector<BYTE> clip;
          const std::vector<BYTE> data = RegionData(regions[slot]);
          EmfWriter::Add(clip, static_cast<uint32_t>(data.size()));
          EmfWriter::Add(clip, RGN_COPY);
          clip.insert(clip.end(), data.begin(), data.end());
          writer.Raw(kEmrExtSelectClipRgn, clip);
          break;
        }
        if (function == kMetaDeleteObject) slots[slot] = false;
        writer.Record(function == kMetaSelectObject ? kEmrSelectObject : kEmrDeleteObject,
                      {static_cast<uint32_t>(slot) + 1});
        break;
      }
      default:
        break;
    }
    at += static_cast<size_t>(bytes);
    // Region records copy their region's rectangles each time: a small file
    // may ask for far more than any picture needs.
    if (writer.Size() > kMaxConvertedBytes) return nullptr;
  }
  if (!ended && at != total) return nullptr;
  RECT bounds = EmfWriter::Box(seen);
  if (hasExt) {
    const POINT from = hasOrg ? org : POINT{0, 0};
    bounds = {from.x, from.y, from.x + ext.cx, from.y + ext.cy};
  }
  const std::vector<BYTE> emf =
      writer.Finish(bounds, static_cast<WORD>(std::min<size_t>(slots.size() + 1, kMaxObjects)));
  if (emf.size() > UINT32_MAX) return nullptr;
  return SetEnhMetaFileBits(static_cast<UINT>(emf.size()), emf.data());
}

namespace {

// A world transform: a point (x, y) of the records goes to
// (x m11 + y m21 + dx, x m12 + y m22 + dy) on the page.
struct WorldTransform {
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;

  // This transform, then the other.
  WorldTransform Then(const WorldTransform& b) const {
    return {m11 * b.m11 + m12 * b.m21,      m11 * b.m12 + m12 * b.m22,
            m21 * b.m11 + m22 * b.m21,      m21 * b.m12 + m22 * b.m22,
            dx * b.m11 + dy * b.m21 + b.dx, dx * b.m12 + dy * b.m22 + b.dy};
  }
  // Whether it turns or shears: a rectangle then is no longer one.
  bool Turns() const { return m12 != 0 || m21 != 0; }
  // How much it scales an area's side, for pen widths and font heights.
  double Scale() const { return std::sqrt(std::abs(m11 * m22 - m12 * m21)); }
  // The six floats a record gives; false when one is not a number or
  // infinite, or when the transform folds the page onto a line, which GDI
  // refuses too.
  static bool Read(const BYTE* p, WorldTransform* out) {
    double v[6];
    for (int i = 0; i < 6; ++i) {
      v[i] = std::bit_cast<float>(Get32(p + 4 * i));
      if (!std::isfinite(v[i])) return false;
    }
    const WorldTransform t{v[0], v[1], v[2], v[3], v[4], v[5]};
    if (!t.Usable()) return false;
    *out = t;
    return true;
  }
  // Whether every value is finite and the page is not folded onto a line
  // (a product of usable transforms may still overflow to infinity).
  bool Usable() const {
    const double determinant = m11 * m22 - m12 * m21;
    return std::isfinite(m11) && std::isfinite(m12) && std::isfinite(m21) && std::isfinite(m22) &&
           std::isfinite(dx) && std::isfinite(dy) && std::isfinite(determinant) &&
           determinant != 0;
  }
};

// A figure of a path: its points, as the device context's points.
struct Figure {
  std::vector<POINT> points;
  bool closed = false;
};

// The most points a path holds (curves and ellipses flattened): what comes
// past them is not added.
constexpr size_t kMaxPathPoints = size_t{1} << 20;
// The lines a flattened Bézier segment is made of, and those of a whole
// ellipse (an arc takes its share).
constexpr int kBezierSteps = 16;
constexpr int kEllipseSteps = 64;
constexpr double kTurn = 6.283185307179586;

// Where the playing stands: the metafile's window and viewport and the
// mapping of its bounds onto the target rectangle.
struct Player {
  HDC dc;
  RECT bounds;
  RECT target;
  bool scaled = false;  // map mode with extents in force
  bool fixed = false;   // a fixed mode: its extents are its own
  POINT windowOrg{0, 0}, viewportOrg{0, 0};
  SIZE windowExt{1, 1}, viewportExt{1, 1};
  // The reference device's size in pixels and in millimetres (header).
  SIZE device{0, 0}, millimetres{0, 0};
  std::vector<HGDIOBJ> objects;
  std::vector<HGDIOBJ> retired;
  // The world transform, and those the saved states hold.
  WorldTransform world;
  std::vector<WorldTransform> savedWorlds;
  // The path: recorded between its begin and end records (drawing records
  // then add to it instead of drawing), used by a fill, a stroke or a clip.
  bool inPath = false;
  // The last figure goes on from the current position.
  bool figureOpen = false;
  std::vector<Figure> path;
  size_t pathPoints = 0;
  // The device context's clip box when the play began (its points): no
  // pixel of the play falls outside it.
  RECT limit{0, 0, 0, 0};

  // Every value the file gives is clamped to the 32-bit range before it
  // is multiplied, so that no product passes 64 bits.
  static int64_t Clamp32(int64_t v) { return std::clamp<int64_t>(v, INT32_MIN, INT32_MAX); }
  // The map mode: the isotropic and anisotropic ones take the extents the
  // records set; the fixed ones (MM_LOMETRIC 2 to MM_TWIPS 6) measure in
  // their units with y going up, at the reference device's resolution (96
  // pixels an inch when the header gives no sizes), and keep their extents
  // for a mode that follows.
  void SetMapMode(uint32_t mode) {
    static constexpr int64_t kUnitsPerInch[] = {254, 2540, 100, 1000, 1440};
    fixed = mode >= 2 && mode <= 6;
    scaled = fixed || mode == MM_ANISOTROPIC || mode == MM_ISOTROPIC;
    if (!fixed) return;
    const int64_t perInch = kUnitsPerInch[mode - 2];
    // Sizes up to 65536 keep the extents below 2^31.
    const auto usable = [](LONG v) { return v > 0 && v <= 0x10000; };
    const bool known =
        usable(device.cx) && usable(device.cy) && usable(millimetres.cx) && usable(millimetres.cy);
    // Pixels per unit: pixels per millimetre x 25.4 / units per inch.
    const int64_t wx = known ? millimetres.cx * perInch * 10 : perInch;
    const int64_t wy = known ? millimetres.cy * perInch * 10 : perInch;
    const int64_t vx = known ? int64_t{device.cx} * 254 : 96;
    const int64_t vy = known ? int64_t{device.cy} * 254 : 96;
    windowExt = {static_cast<LONG>(wx), static_cast<LONG>(wy)};
    viewportExt = {static_cast<LONG>(vx), static_cast<LONG>(-vy)};
  }
  // A point of the records: through the world transform to the page, then
  // as the page is mapped.
  POINT Map(int64_t x, int64_t y) const { return MapReal(double(x), double(y)); }
  POINT MapReal(double x, double y) const {
    const auto whole = [](double v) {
      if (std::isnan(v)) return int64_t{0};
      return static_cast<int64_t>(std::llround(std::clamp<double>(v, INT32_MIN, INT32_MAX)));
    };
    return MapPage(whole(x * world.m11 + y * world.m21 + world.dx),
                   whole(x * world.m12 + y * world.m22 + world.dy));
  }
  // A point of the page (a region's rectangles in device units never go
  // through the world transform).
  POINT MapPage(int64_t x, int64_t y) const {
    if (scaled && windowExt.cx && windowExt.cy) {
      x = Clamp32(Clamp32(x - windowOrg.x) * viewportExt.cx / windowExt.cx + viewportOrg.x);
      y = Clamp32(Clamp32(y - windowOrg.y) * viewportExt.cy / windowExt.cy + viewportOrg.y);
    } else {
      x = Clamp32(x - windowOrg.x + viewportOrg.x);
      y = Clamp32(y - windowOrg.y + viewportOrg.y);
    }
    const int64_t bw = std::max<int64_t>(1, int64_t{bounds.right} - bounds.left);
    const int64_t bh = std::max<int64_t>(1, int64_t{bounds.bottom} - bounds.top);
    const int64_t tw = Clamp32(int64_t{target.right} - target.left);
    const int64_t th = Clamp32(int64_t{target.bottom} - target.top);
    const auto clamp = [](int64_t v) {
      return static_cast<LONG>(std::clamp<int64_t>(v, -0x3FFFFFFF, 0x3FFFFFFF));
    };
    return POINT{clamp(target.left + Clamp32(x - bounds.left) * tw / bw),
                 clamp(target.top + Clamp32(y - bounds.top) * th / bh)};
  }
  int Width(int64_t w) const {
    w = std::llround(std::clamp<double>(double(w) * world.Scale(), INT32_MIN, INT32_MAX));
    const int64_t bw = std::max<int64_t>(1, int64_t{bounds.right} - bounds.left);
    int64_t scaledW = Clamp32(Clamp32(w) * Clamp32(int64_t{target.right} - target.left) / bw);
    if (scaled && windowExt.cx) scaledW = Clamp32(scaledW * viewportExt.cx / windowExt.cx);
    return static_cast<int>(std::clamp<int64_t>(scaledW < 0 ? -scaledW : scaledW, 1, 1000));
  }
  // A font height: scaled as the y axis is, its sign kept (negative for a
  // character height, positive for a cell height), at most 2000 pixels.
  int Height(int64_t h) const {
    h = std::llround(std::clamp<double>(double(h) * world.Scale(), INT32_MIN, INT32_MAX));
    const int64_t bh = std::max<int64_t>(1, int64_t{bounds.bottom} - bounds.top);
    int64_t scaledH = Clamp32(Clamp32(h) * Clamp32(int64_t{target.bottom} - target.top) / bh);
    if (scaled && windowExt.cy) scaledH = Clamp32(scaledH * viewportExt.cy / windowExt.cy);
    if (scaledH < 0) scaledH = -scaledH;
    const int64_t size = std::clamp<int64_t>(scaledH, h == 0 ? 0 : 1, 2000);
    return static_cast<int>(h < 0 ? -size : size);
  }
  POINT Position() const {
    POINT at{0, 0};
    GetCurrentPositionEx(dc, &at);
    return at;
  }
  // Adds a figure (the device context's points) to the path; false when
  // no path is being recorded.
  bool AddFigure(std::vector<POINT> points, bool closed) {
    if (!inPath) return false;
    figureOpen = false;
    if (points.empty() || points.size() > kMaxPathPoints - pathPoints) return true;
    pathPoints += points.size();
    path.push_back(Figure{std::move(points), closed});
    return true;
  }
  // Lines from the current position through the points, which leave it at
  // the last: added to the path's open figure (a new one from the current
  // position when none is open) while a path is recorded, else drawn.
  void LinesTo(const std::vector<POINT>& points) {
    if (points.empty()) return;
    if (!inPath) {
      PolylineTo(dc, points.data(), static_cast<DWORD>(points.size()));
      return;
    }
    if (!figureOpen) StartFigure(Position());
    if (figureOpen && points.size() <= kMaxPathPoints - pathPoints) {
      pathPoints += points.size();
      path.back().points.insert(path.back().points.end(), points.begin(), points.end());
    }
    MoveToEx(dc, points.back().x, points.back().y, nullptr);
  }
  // Starts an open figure of the path at the point (when the path has
  // room for it): the lines that follow go on from it.
  void StartFigure(POINT at) {
    const size_t figures = path.size();
    AddFigure({at}, false);
    figureOpen = path.size() > figures;
  }
  // A figure drawn or added to the path: a polygon when closed, else a
  // polyline.
  void Shape(std::vector<POINT> points, bool closed) {
    if (AddFigure(points, closed)) return;
    if (closed) {
      Polygon(dc, points.data(), static_cast<int>(points.size()));
    } else {
      Polyline(dc, points.data(), static_cast<int>(points.size()));
    }
  }
  // The points of the arc of the ellipse in the box (l, t, r, b),
  // counterclockwise from where the ray from its centre towards `from`
  // meets it to where the one towards `to` does (the whole ellipse when
  // they are one ray, or when whole), each through the world transform.
  std::vector<POINT> ArcPoints(double l, double t, double r, double b, POINT from, POINT to,
                               bool whole) const {
    const double cx = (l + r) / 2, cy = (t + b) / 2;
    const double rx = std::abs(r - l) / 2, ry = std::abs(b - t) / 2;
    // The ellipse's own angle where a ray meets it: y goes down, angles
    // go up (the ray's direction scaled by the radii).
    const auto angle = [&](POINT p) { return std::atan2((cy - p.y) * rx, (p.x - cx) * ry); };
    const double start = whole ? 0 : angle(from);
    double sweep = whole ? kTurn : angle(to) - start;
    if (sweep <= 0) sweep += kTurn;
    return EllipsePoints(l, t, r, b, start, sweep, whole);
  }
  // The points of that ellipse from the angle start (radians, counter-
  // clockwise from the right) over sweep; a whole ellipse does not repeat
  // its first point.
  std::vector<POINT> EllipsePoints(double l, double t, double r, double b, double start,
                                   double sweep, bool whole) const {
    const double cx = (l + r) / 2, cy = (t + b) / 2;
    const double rx = std::abs(r - l) / 2, ry = std::abs(b - t) / 2;
    const int steps = std::max(1, static_cast<int>(std::ceil(sweep / kTurn * kEllipseSteps)));
    std::vector<POINT> points;
    for (int i = 0; i <= steps - (whole ? 1 : 0); ++i) {
      const double a = start + sweep * i / steps;
      points.push_back(MapReal(cx + rx * std::cos(a), cy - ry * std::sin(a)));
    }
    return points;
  }
  // The corners of the rectangle (l, t, r, b), each through the world
  // transform.
  std::vector<POINT> Corners(int64_t l, int64_t t, int64_t r, int64_t b) const {
    return {Map(l, t), Map(r, t), Map(r, b), Map(l, b)};
  }
  HGDIOBJ Object(uint32_t index) const {
    if (index & kStockObjectBit) return GetStockObject(static_cast<int>(index & 0xFF));
    return index < objects.size() ? objects[index] : nullptr;
  }
  void Store(uint32_t index, HGDIOBJ object) {
    if (index == 0 || index >= objects.size()) {
      DeleteObject(object);
      return;
    }
    if (objects[index]) Retire(objects[index]);
    objects[index] = object;
  }
  // Deletes an object the table no longer holds; one still selected (into
  // the device context or a state it saved) is deleted when the play ends.
  void Retire(HGDIOBJ object) {
    if (object && !DeleteObject(object)) retired.push_back(object);
  }
  // After the device context's own state is back: nothing of the play is
  // selected any more.
  void DeleteAll() {
    for (HGDIOBJ object : objects) {
      if (object) DeleteObject(object);
    }
    for (HGDIOBJ object : retired) DeleteObject(object);
    objects.clear();
    retired.clear();
  }
};

// The points a chain of Béziers from `from` through the control points
// (three a segment: two controls and an end) is flattened to, `from`
// itself not among them.
std::vector<POINT> FlattenBeziers(POINT from, const std::vector<POINT>& controls) {
  std::vector<POINT> points;
  for (size_t i = 0; i + 2 < controls.size(); i += 3) {
    const POINT a = i == 0 ? from : controls[i - 1];
    const POINT b = controls[i], c = controls[i + 1], d = controls[i + 2];
    for (int k = 1; k <= kBezierSteps; ++k) {
      const double t = double(k) / kBezierSteps, u = 1 - t;
      const auto at = [&](double p0, double p1, double p2, double p3) {
        return static_cast<LONG>(std::llround(u * u * u * p0 + 3 * u * u * t * p1 +
                                              3 * u * t * t * p2 + t * t * t * p3));
      };
      points.push_back(POINT{at(a.x, b.x, c.x, d.x), at(a.y, b.y, c.y, d.y)});
    }
  }
  return points;
}

// The polygon cut to the rectangle (each side in turn keeps the part of
// the polygon on its inner side), so that a region made of it never
// spans more than the rectangle.
std::vector<POINT> CutPolygon(std::vector<POINT> points, const RECT& box) {
  const auto side = [&](int which, const POINT& p) {
    switch (which) {
      case 0:
        return p.x >= box.left;
      case 1:
        return p.x <= box.right;
      case 2:
        return p.y >= box.top;
      default:
        return p.y <= box.bottom;
    }
  };
  const auto cross = [&](int which, const POINT& p, const POINT& q) {
    const double edge = which == 0   ? box.left
                        : which == 1 ? box.right
                        : which == 2 ? box.top
                                     : box.bottom;
    const bool vertical = which < 2;
    const double from = vertical ? p.x : p.y, to = vertical ? q.x : q.y;
    const double t = (edge - from) / (to - from);
    const double x = vertical ? edge : p.x + t * (double(q.x) - p.x);
    const double y = vertical ? p.y + t * (double(q.y) - p.y) : edge;
    return POINT{static_cast<LONG>(std::llround(x)), static_cast<LONG>(std::llround(y))};
  };
  for (int which = 0; which < 4 && !points.empty(); ++which) {
    std::vector<POINT> kept;
    for (size_t i = 0; i < points.size(); ++i) {
      const POINT& p = points[i];
      const POINT& q = points[(i + 1) % points.size()];
      const bool pIn = side(which, p), qIn = side(which, q);
      if (pIn) kept.push_back(p);
      if (pIn != qIn) kept.push_back(cross(which, p, q));
    }
    points = std::move(kept);
  }
  return points;
}

// A bitmap a record carries, taken only when its header, colour table and
// rows lie inside the record and agree with each other: the header made a
// plain 40-byte one followed by a whole colour table (entries the file
// does not give are black), and the rows where the record holds them.
struct RecordDib {
  std::vector<BYTE> info;
  const BYTE* bits = nullptr;
  // The rows of a 16-bit or bit-field bitmap read through its masks, as
  // 32-bit pixels (blue, green, red, 0) in the bitmap's row order.
  std::vector<BYTE> expanded;
  int width = 0;
  int rows = 0;
  bool bottomUp = false;
  const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
  // The bitmap's own row (counted as it stores them) of a row counted from
  // the top, for a source of height rows.
  int64_t StoredRow(int64_t fromTop, int64_t height) const {
    return bottomUp ? rows - fromTop - height : fromTop;
  }
};

// What a record's bitmap is: damaged (it disagrees with the record: the
// play ends), sound but of a kind not drawn (the record is skipped), or
// taken.
enum class DibRead { kBad, kSkip, kOk };

// The most pixels a record's bitmap may have (4096 x 4096): a larger one
// would be made whole before it is stretched.
constexpr uint64_t kMaxDibPixels = uint64_t{1} << 24;

// Run-length compressions of 8- and 4-bit bitmaps.
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;

// Unpacks the runs (size bytes) of a bottom-up bitmap of width x rows
// pixels of bitCount 8 or 4 into 8-bit rows of stride bytes, bottom row
// first: a count and a value (two alternating 4-bit values) repeat it; a
// 0 then escapes: 0 ends the row, 1 the bitmap, 2 moves right and up by
// the next two bytes, 3 or more gives that many values as they are, padded
// to a whole 16-bit word. Pixels past the width or the rows are dropped;
// false when the runs pass their bytes.
bool UnpackRuns(const BYTE* data, size_t size, uint16_t bitCount, int32_t width, int rows,
                uint64_t stride, BYTE* out) {
  const bool four = bitCount == 4;
  size_t at = 0;
  int64_t x = 0, y = 0;
  const auto put = [&](BYTE value) {
    if (x < width && y < rows)
      out[static_cast<size_t>(y) * stride + static_cast<size_t>(x)] = value;
    ++x;
  };
  while (y < rows) {
    if (size - at < 2) return false;
    const BYTE count = data[at], value = data[at + 1];
    at += 2;
    if (count > 0) {
      for (int i = 0; i < count; ++i) put(four ? (i % 2 ? value & 0xF : value >> 4) : value);
      continue;
    }
    if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      return true;
    } else if (value == 2) {
      if (size - at < 2) return false;
      x += data[at];
      y += data[at + 1];
      at += 2;
    } else {
      const size_t bytesHeld = four ? (value + 1) / 2 : value;
      const size_t padded = (bytesHeld + 1) / 2 * 2;
      if (size - at < padded) return false;
      for (int i = 0; i < value; ++i) {
        const BYTE b = data[at + (four ? i / 2 : i)];
        put(four ? (i % 2 ? b & 0xF : b >> 4) : b);
      }
      at += padded;
    }
  }
  return true;
}

// A colour channel of a pixel value: the bits of the mask, scaled to 0 to
// 255 (the mask's bits taken as one number).
BYTE Channel(uint32_t value, uint32_t mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const uint64_t most = mask >> shift;
  return static_cast<BYTE>(uint64_t{(value & mask) >> shift} * 255 / most);
}

// band: the count of scan lines the record holds, when fewer than the
// bitmap's rows (a band of them); 0 for the whole bitmap. Palette indices
// name entries of the palette selected into the device context (the
// default one unless the play selected another; an index past its end
// takes its last entry).
DibRead ReadRecordDib(HDC dc, const BYTE* record, size_t bytes, uint32_t offBmi, uint32_t cbBmi,
                      uint32_t offBits, uint32_t cbBits, uint32_t usage, RecordDib* dib,
                      uint32_t band = 0) {
  if (offBmi > bytes || cbBmi > bytes - offBmi || offBits > bytes || cbBits > bytes - offBits) {
    return DibRead::kBad;
  }
  constexpr uint32_t kInfoBytes = 40;
  if (cbBmi < kInfoBytes) return DibRead::kBad;
  const BYTE* h = record + offBmi;
  const uint32_t headerBytes = Get32(h);
  if (headerBytes < kInfoBytes || headerBytes > cbBmi) return DibRead::kBad;
  const int32_t width = GetS32(h + 4), height = GetS32(h + 8);
  const uint16_t planes = Get16(h + 12), bitCount = Get16(h + 14);
  const uint32_t compression = Get32(h + 16), used = Get32(h + 32);
  if (planes != 1 || width <= 0 || height == 0 || height == INT32_MIN) return DibRead::kBad;
  // Embedded-image bitmaps are not drawn, nor palette indices of a deeper
  // bitmap, which has no table to index, nor a band of a run-length one.
  const bool fields = compression == BI_BITFIELDS;
  const bool runs =
      (compression == kRle8 && bitCount == 8) || (compression == kRle4 && bitCount == 4);
  const bool indices = usage == kDibPaletteIndices;
  if ((compression != BI_RGB && !fields && !runs) || bitCount == 0 ||
      (usage != DIB_RGB_COLORS && (!indices || bitCount > 8)) || (runs && band > 0)) {
    return DibRead::kSkip;
  }
  // Runs are stored bottom up.
  if (runs && height < 0) return DibRead::kBad;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
      bitCount != 32) {
    return DibRead::kBad;
  }
  if (fields && bitCount != 16 && bitCount != 32) return DibRead::kBad;
  // The masks of a bit-field bitmap follow a 40-byte header, or lie in a
  // larger one; a 16-bit bitmap without them has five bits a colour.
  constexpr uint32_t kMaskBytes = 12;
  const uint32_t masksAt = fields && headerBytes == kInfoBytes ? kInfoBytes : 0;
  if (fields && kInfoBytes + kMaskBytes > (masksAt ? cbBmi : headerBytes)) return DibRead::kBad;
  uint32_t masks[3] = {0x7C00, 0x3E0, 0x1F};
  if (fields) {
    for (int i = 0; i < 3; ++i) masks[i] = Get32(h + kInfoBytes + 4 * i);
    const uint32_t reach = bitCount == 32 ? 0xFFFFFFFFu : 0xFFFFu;
    for (uint32_t m : masks) {
      if (m & ~reach) return DibRead::kBad;
    }
  }
  const uint32_t tableAt = headerBytes + (masksAt ? kMaskBytes : 0);
  const uint64_t rows = static_cast<uint64_t>(height < 0 ? -int64_t{height} : height);
  const uint64_t held = band > 0 && band < rows ? band : rows;
  // Runs are unpacked into 8-bit rows.
  const uint64_t stride = (static_cast<uint64_t>(width) * (runs ? 8 : bitCount) + 31) / 32 * 4;
  if (!runs && stride * held > cbBits) return DibRead::kBad;
  uint64_t entries = used;
  if (bitCount <= 8) {
    const uint32_t full = 1u << bitCount;
    if (entries == 0) entries = full;
    if (entries > full) return DibRead::kBad;
  }
  const uint64_t entryBytes = indices ? 2 : 4;
  if (tableAt > cbBmi || entries * entryBytes > cbBmi - tableAt) return DibRead::kBad;
  constexpr int32_t kMaxSide = 0x8000;
  if (width > kMaxSide || rows > kMaxSide || uint64_t(width) * held > kMaxDibPixels) {
    return DibRead::kSkip;
  }
  dib->info.assign(kInfoBytes + 4 * 256, 0);
  std::memcpy(dib->info.data(), h, kInfoBytes);
  const uint32_t plain = kInfoBytes, none = 0;
  const int32_t heldHeight = static_cast<int32_t>(height < 0 ? -int64_t(held) : int64_t(held));
  std::memcpy(dib->info.data(), &plain, 4);           // biSize
  std::memcpy(dib->info.data() + 8, &heldHeight, 4);  // biHeight: the rows held
  std::memcpy(dib->info.data() + 20, &none, 4);       // biSizeImage
  std::memcpy(dib->info.data() + 32, &none, 4);       // biClrUsed: the whole table
  std::memcpy(dib->info.data() + 36, &none, 4);       // biClrImportant
  if (bitCount <= 8 && indices) {
    HPALETTE palette = static_cast<HPALETTE>(GetCurrentObject(dc, OBJ_PAL));
    if (!palette) palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    PALETTEENTRY colours[256] = {};
    const UINT have = palette ? GetPaletteEntries(palette, 0, 256, colours) : 0;
    for (uint64_t i = 0; i < entries; ++i) {
      const PALETTEENTRY e =
          have ? colours[std::min<UINT>(Get16(h + headerBytes + 2 * i), have - 1)] : PALETTEENTRY{};
      BYTE* quad = dib->info.data() + kInfoBytes + 4 * i;
      quad[0] = e.peBlue;
      quad[1] = e.peGreen;
      quad[2] = e.peRed;
    }
  } else if (bitCount <= 8) {
    std::memcpy(dib->info.data() + kInfoBytes, h + headerBytes, static_cast<size_t>(entries) * 4);
  }
  dib->bits = record + offBits;
  if (runs) {
    dib->expanded.assign(static_cast<size_t>(stride * held), 0);
    if (!UnpackRuns(record + offBits, cbBits, bitCount, width, static_cast<int>(held), stride,
                    dib->expanded.data())) {
      return DibRead::kBad;
    }
    const uint16_t eight = 8;
    const uint32_t rgb = BI_RGB;
    std::memcpy(dib->info.data() + 14, &eight, 2);  // biBitCount
    std::memcpy(dib->info.data() + 16, &rgb, 4);    // biCompression
    dib->bits = dib->expanded.data();
  }
  if (bitCount == 16 || fields) {
    // Read through the masks into 32-bit rows: the drawing then takes
    // them as a plain bitmap.
    dib->expanded.assign(static_cast<size_t>(width) * held * 4, 0);
    for (uint64_t y = 0; y < held; ++y) {
      const BYTE* from = record + offBits + y * stride;
      BYTE* to = dib->expanded.data() + y * width * 4;
      for (int32_t x = 0; x < width; ++x) {
        const uint32_t value = bitCount == 16 ? Get16(from + 2 * x) : Get32(from + 4 * x);
        to[4 * x] = Channel(value, masks[2]);
        to[4 * x + 1] = Channel(value, masks[1]);
        to[4 * x + 2] = Channel(value, masks[0]);
      }
    }
    const uint16_t deep = 32;
    const uint32_t rgb = BI_RGB;
    std::memcpy(dib->info.data() + 14, &deep, 2);  // biBitCount
    std::memcpy(dib->info.data() + 16, &rgb, 4);   // biCompression
    dib->bits = dib->expanded.data();
  }
  dib->width = width;
  dib->rows = static_cast<int>(held);
  dib->bottomUp = height > 0;
  return DibRead::kOk;
}

// The raster operations a bitmap record may ask for: those that combine
// the source, the brush and the target plainly. Others skip the record.
bool KnownRop(uint32_t rop, bool withSource) {
  static const uint32_t kSource[] = {SRCCOPY, SRCPAINT, SRCAND, SRCINVERT, NOTSRCCOPY};
  static const uint32_t kPattern[] = {PATCOPY, PATINVERT, DSTINVERT, BLACKNESS, WHITENESS};
  for (uint32_t known :
       withSource ? std::span<const uint32_t>(kSource) : std::span<const uint32_t>(kPattern)) {
    if (rop == known) return true;
  }
  return false;
}

// The rectangle of (x, y) to (x + cx, y + cy) in the metafile's units as
// the device context's points, from the point (x, y) maps to to the one
// its far corner maps to. A right side left of the left one, or a bottom
// above the top, is a mirrored drawing, kept as such: a mapping with y
// going up turns a positive height upwards, and the blit draws the bitmap
// upside down where it fills a brush's rectangle all the same, as GDI
// takes a negative width or height. False when it is empty or larger
// than any picture is drawn.
bool MapExtent(const Player& player, int64_t x, int64_t y, int64_t cx, int64_t cy, RECT* out) {
  const POINT a = player.Map(x, y),
              b = player.Map(x + Player::Clamp32(cx), y + Player::Clamp32(cy));
  constexpr int64_t kMaxDraw = 0x10000;
  const int64_t width = int64_t{b.x} - a.x, height = int64_t{b.y} - a.y;
  if (width == 0 || height == 0 || std::abs(width) > kMaxDraw || std::abs(height) > kMaxDraw) {
    return false;
  }
  *out = RECT{a.x, a.y, b.x, b.y};
  return true;
}

// Draws the record's bitmap (source rectangle in its pixels, rows counted
// as the bitmap stores them) into the target rectangle (mirrored where its
// sides are swapped); a source that passes the bitmap skips the record.
void DrawRecordDib(HDC dc, const RecordDib& dib, const RECT& to, int64_t srcX, int64_t srcY,
                   int64_t srcW, int64_t srcH, uint32_t rop) {
  if (srcX < 0 || srcY < 0 || srcW <= 0 || srcH <= 0 || srcX + srcW > dib.width ||
      srcY + srcH > dib.rows) {
    return;
  }
  StretchDIBits(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, static_cast<int>(srcX),
                static_cast<int>(srcY), static_cast<int>(srcW), static_cast<int>(srcH), dib.bits,
                dib.Info(), DIB_RGB_COLORS, rop);
}

// The most rectangles a region of a record may be made of once joined
// (rectangles that cross make many): one past it skips the record.
constexpr int kMaxRegionBoxes = 16384;

// The region of a record's region data (have bytes): its rectangles mapped
// to the device context's points, cut to the part the play can reach and
// joined; null when the data passes its bytes or holds more rectangles
// than a region is taken with (*skip false: the play ends), or when the
// joined region would be made of too many rectangles (*skip true).
HRGN RecordRegion(const Player& player, const BYTE* data, size_t have, bool device, bool* skip) {
  *skip = false;
  if (have < kRegionHeaderBytes) return nullptr;
  const uint32_t headerBytes = Get32(data), count = Get32(data + 8);
  if (headerBytes < kRegionHeaderBytes || headerBytes > have || count > kMaxRegionRects ||
      uint64_t{count} * 16 > have - headerBytes) {
    return nullptr;
  }
  POINT reach[2] = {{player.limit.left, player.limit.top},
                    {player.limit.right, player.limit.bottom}};
  if (device) LPtoDP(player.dc, reach, 2);
  const RECT limit{std::min(reach[0].x, reach[1].x), std::min(reach[0].y, reach[1].y),
                   std::max(reach[0].x, reach[1].x), std::max(reach[0].y, reach[1].y)};
  win::detail::Region joined;
  for (uint32_t i = 0; i < count; ++i) {
    const BYTE* r = data + headerBytes + 16 * size_t{i};
    // Device units do not go through the world transform.
    const auto map = [&](int32_t x, int32_t y) {
      return device ? player.MapPage(x, y) : player.Map(x, y);
    };
    POINT corners[2] = {map(GetS32(r), GetS32(r + 4)), map(GetS32(r + 8), GetS32(r + 12))};
    if (device) LPtoDP(player.dc, corners, 2);
    RECT rect{std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
              std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
    if (!IntersectRect(&rect, &rect, &limit)) continue;
    joined.Unite(rect);
    if (joined.Count() > kMaxRegionBoxes) {
      *skip = true;
      return nullptr;
    }
  }
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  if (auto object = win::detail::FindRegion(region)) object->region = joined;
  return region;
}

// The text of a text record: count characters (UTF-16, or bytes of the
// system code page) at offset from the record's start, all inside it.
bool RecordText(const BYTE* record, size_t bytes, uint32_t offset, uint32_t count, bool wide,
                std::u16string* text) {
  const uint64_t length = uint64_t{count} * (wide ? 2 : 1);
  if (offset > bytes || length > bytes - offset) return false;
  const BYTE* at = record + offset;
  if (wide) {
    text->resize(count);
    for (uint32_t i = 0; i < count; ++i) (*text)[i] = static_cast<char16_t>(Get16(at + 2 * i));
    return true;
  }
  text->clear();
  if (count == 0) return true;
  const LPCSTR narrow = reinterpret_cast<LPCSTR>(at);
  const int n = MultiByteToWideChar(CP_ACP, 0, narrow, static_cast<int>(count), nullptr, 0);
  if (n <= 0) return false;
  text->resize(static_cast<size_t>(n));
  MultiByteToWideChar(CP_ACP, 0, narrow, static_cast<int>(count), text->data(), n);
  return true;
}

// Fills the path's figures (each closed) and then strokes them with the
// pen, as asked; a figure of one point draws nothing.
void DrawPath(Player& player, bool fill, bool stroke) {
  if (fill) {
    std::vector<POINT> points;
    std::vector<INT> counts;
    for (const Figure& figure : player.path) {
      if (figure.points.size() < 2) continue;
      points.insert(points.end(), figure.points.begin(), figure.points.end());
      counts.push_back(static_cast<INT>(figure.points.size()));
    }
    // The fill alone: the outline is the stroke's.
    HGDIOBJ pen = SelectObject(player.dc, GetStockObject(NULL_PEN));
    if (!counts.empty()) {
      PolyPolygon(player.dc, points.data(), counts.data(), static_cast<int>(counts.size()));
    }
    SelectObject(player.dc, pen);
  }
  if (!stroke) return;
  for (const Figure& figure : player.path) {
    if (figure.points.size() < 2) continue;
    std::vector<POINT> line = figure.points;
    if (figure.closed) line.push_back(line.front());
    Polyline(player.dc, line.data(), static_cast<int>(line.size()));
  }
}

// Combines the clip with the region the path's figures enclose (by the
// device context's fill mode), each cut to the part the play can reach;
// the caller's clip, when it had one, still bounds the result.
void SelectClipPath(Player& player, int mode, HRGN callerClip) {
  POINT reach[2] = {{player.limit.left, player.limit.top},
                    {player.limit.right, player.limit.bottom}};
  LPtoDP(player.dc, reach, 2);
  const RECT limit{std::min(reach[0].x, reach[1].x), std::min(reach[0].y, reach[1].y),
                   std::max(reach[0].x, reach[1].x), std::max(reach[0].y, reach[1].y)};
  const int fillMode = GetPolyFillMode(player.dc);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  for (const Figure& figure : player.path) {
    std::vector<POINT> points = figure.points;
    if (points.size() < 3) continue;
    LPtoDP(player.dc, points.data(), static_cast<int>(points.size()));
    points = CutPolygon(std::move(points), limit);
    if (points.size() < 3) continue;
    HRGN part = CreatePolygonRgn(points.data(), static_cast<int>(points.size()), fillMode);
    if (!part) continue;
    // Alternating figures: a point inside an odd number of them is in.
    CombineRgn(region, region, part, fillMode == WINDING ? RGN_OR : RGN_XOR);
    DeleteObject(part);
  }
  ExtSelectClipRgn(player.dc, region, mode);
  if (callerClip) ExtSelectClipRgn(player.dc, callerClip, RGN_AND);
  DeleteObject(region);
}

}  // namespace

BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE metafile, const RECT* rect) {
  auto held = FindMetafile(HandleKind::kEnhMetaFile, metafile);
  if (!held || !dc || !rect || held->size() < kEmrHeaderBytes) return FALSE;
  const BYTE* bits = held->data();
  const size_t size = held->size();
  if (Get32(bits) != kEmrHeader || Get32(bits + 40) != ENHMETA_SIGNATURE) return FALSE;
  const uint32_t headerBytes = Get32(bits + 4);
  if (headerBytes < kEmrHeaderBytes || headerBytes > size || headerBytes % 4) return FALSE;
  const size_t total = std::min<size_t>(Get32(bits + 48), size);
  Player player{dc, RECT{GetS32(bits + 8), GetS32(bits + 12), GetS32(bits + 16), GetS32(bits + 20)},
                *rect};
  player.device = {GetS32(bits + 72), GetS32(bits + 76)};
  player.millimetres = {GetS32(bits + 80), GetS32(bits + 84)};
  player.objects.assign(std::min<uint32_t>(std::max<uint32_t>(Get16(bits + 56), 1), kMaxObjects),
                        nullptr);
  GetClipBox(dc, &player.limit);
  const int saved = SaveDC(dc);
  // The caller's clip: no clipping record reaches past it.
  HRGN callerClip = CreateRectRgn(0, 0, 0, 0);
  const bool clipped = GetClipRgn(dc, callerClip) == 1;
  int depth = 0;
  BOOL result = FALSE;
  size_t at = headerBytes;
  while (at + 8 <= total) {
    const uint32_t type = Get32(bits + at);
    const uint32_t bytes = Get32(bits + at + 4);
    if (bytes < 8 || bytes % 4 || bytes > total - at) break;
    const BYTE* p = bits + at + 8;
    const size_t have = bytes - 8;
    const auto i32 = [p](size_t i) { return GetS32(p + 4 * i); };
    const auto u32 = [p](size_t i) { return Get32(p + 4 * i); };
    // Count points from a place of the record (pairs of 16-bit or of
    // 32-bit numbers), mapped; the caller has checked they lie inside it.
    const auto mappedPoints = [&player](const BYTE* from, uint64_t count, bool small) {
      std::vector<POINT> points;
      points.reserve(count);
      for (uint64_t i = 0; i < count; ++i) {
        const BYTE* q = from + (small ? 4 : 8) * i;
        points.push_back(small ? player.Map(GetS16(q), GetS16(q + 2))
                               : player.Map(GetS32(q), GetS32(q + 4)));
      }
      return points;
    };
    // Each record's own parameters must lie inside it.
    static const std::pair<uint32_t, size_t> kNeeds[] = {
        {kEmrSetWindowExt, 8},
        {kEmrSetWindowOrg, 8},
        {kEmrSetViewportExt, 8},
        {kEmrSetViewportOrg, 8},
        {kEmrSetMapMode, 4},
        {kEmrSetBkMode, 4},
        {kEmrSetPolyFillMode, 4},
        {kEmrSetTextColor, 4},
        {kEmrSetBkColor, 4},
        {kEmrMoveTo, 8},
        {kEmrLineTo, 8},
        {kEmrSelectObject, 4},
        {kEmrDeleteObject, 4},
        {kEmrCreatePen, 20},
        {kEmrCreateBrush, 16},
        {kEmrEllipse, 16},
        {kEmrRectangle, 16},
        {kEmrPolygon16, 20},
        {kEmrPolyline16, 20},
        {kEmrPolygon, 20},
        {kEmrPolyline, 20},
        {kEmrRestoreDC, 4},
        {kEmrExcludeClipRect, 16},
        {kEmrIntersectClipRect, 16},
        {kEmrSetTextAlign, 4},
        {kEmrFillRgn, 24},
        {kEmrPaintRgn, 20},
        {kEmrExtSelectClipRgn, 8},
        {kEmrBitBlt, kBitBltBytes},
        {kEmrStretchBlt, kStretchBltBytes},
        {kEmrStretchDIBits, kStretchDibBytes},
        {kEmrSetDIBitsToDevice, kSetDibBytes},
        {kEmrExtCreateFontIndirectW, 4 + kLogFontBytes},
        {kEmrExtTextOutA, kTextRecordBytes},
        {kEmrExtTextOutW, kTextRecordBytes},
        {kEmrRoundRect, 24},
        {kEmrArc, 32},
        {kEmrChord, 32},
        {kEmrPie, 32},
        {kEmrPolyBezier, 20},
        {kEmrPolyBezierTo, 20},
        {kEmrPolylineTo, 20},
        {kEmrPolyBezier16, 20},
        {kEmrPolyBezierTo16, 20},
        {kEmrPolylineTo16, 20},
        {kEmrPolyPolyline, 24},
        {kEmrPolyPolygon, 24},
        {kEmrPolyPolyline16, 24},
        {kEmrPolyPolygon16, 24},
        {kEmrExtCreatePen, kExtPenBytes},
        {kEmrSetWorldTransform, kTransformBytes},
        {kEmrModifyWorldTransform, kTransformBytes + 4},
        {kEmrArcTo, 32},
        {kEmrFillPath, 16},
        {kEmrStrokeAndFillPath, 16},
        {kEmrStrokePath, 16},
        {kEmrSelectClipPath, 4}};
    bool shortRecord = false;
    for (const auto& [kind, need] : kNeeds) {
      if (kind == type && have < need) shortRecord = true;
    }
    if (shortRecord) break;
    if (type == kEmrEof) {
      result = TRUE;
      break;
    }
    switch (type) {
      case kEmrSetWindowExt:
        if (!player.fixed) player.windowExt = {i32(0), i32(1)};
        break;
      case kEmrSetWindowOrg:
        player.windowOrg = {i32(0), i32(1)};
        break;
      case kEmrSetViewportExt:
        if (!player.fixed) player.viewportExt = {i32(0), i32(1)};
        break;
      case kEmrSetViewportOrg:
        player.viewportOrg = {i32(0), i32(1)};
        break;
      case kEmrSetMapMode:
        player.SetMapMode(u32(0));
        break;
      case kEmrSetBkMode:
        SetBkMode(dc, static_cast<int>(u32(0)));
        break;
      case kEmrSetPolyFillMode:
        SetPolyFillMode(dc, static_cast<int>(u32(0)));
        break;
      case kEmrSetTextColor:
        SetTextColor(dc, u32(0));
        break;
      case kEmrSetBkColor:
        SetBkColor(dc, u32(0));
        break;
      case kEmrMoveTo:
      case kEmrLineTo: {
        const POINT q = player.Map(i32(0), i32(1));
        if (type == kEmrLineTo) {
          if (player.inPath) {
            player.LinesTo({q});
          } else {
            LineTo(dc, q.x, q.y);
          }
          break;
        }
        MoveToEx(dc, q.x, q.y, nullptr);
        // A move starts a new figure of the path there.
        if (player.inPath) player.StartFigure(q);
        break;
      }
      case kEmrSaveDC:
        SaveDC(dc);
        player.savedWorlds.push_back(player.world);
        ++depth;
        break;
      case kEmrRestoreDC: {
        // A state saved n states back (-n); never past the state the play
        // began with.
        const int64_t back = -int64_t{i32(0)};
        if (back >= 1 && back <= depth) {
          RestoreDC(dc, static_cast<int>(-back));
          depth -= static_cast<int>(back);
          player.world = player.savedWorlds[static_cast<size_t>(depth)];
          player.savedWorlds.resize(static_cast<size_t>(depth));
        }
        break;
      }
      case kEmrSelectObject: {
        HGDIOBJ object = player.Object(u32(0));
        if (object) SelectObject(dc, object);
        break;
      }
      case kEmrDeleteObject: {
        const uint32_t index = u32(0);
        if (index > 0 && index < player.objects.size() && player.objects[index]) {
          // Deselected first when it is the one selected of its kind: the
          // stock object of that kind takes its place, the other kinds stay.
          HGDIOBJ object = player.objects[index];
          const DWORD kind = GetObjectType(object);
          const int stock = kind == OBJ_PEN     ? BLACK_PEN
                            : kind == OBJ_BRUSH ? WHITE_BRUSH
                            : kind == OBJ_FONT  ? SYSTEM_FONT
                                                : -1;
          if (stock >= 0 && GetCurrentObject(dc, kind) == object) {
            SelectObject(dc, GetStockObject(stock));
          }
          player.Retire(object);
          player.objects[index] = nullptr;
        }
        break;
      }
      case kEmrCreatePen:
        player.Store(u32(0),
                     CreatePen(static_cast<int>(u32(1) & 0xF), player.Width(i32(2)), u32(4)));
        break;
      case kEmrCreateBrush: {
        // A pattern brush's third word would be taken as a bitmap handle of
        // this process: only brushes that name no object are made, any
        // other style takes its slot as a null brush.
        const uint32_t style = u32(1);
        const bool plain = style == BS_SOLID || style == BS_HATCHED || style == BS_NULL;
        const LOGBRUSH brush{plain ? style : BS_NULL, u32(2),
                             static_cast<ULONG_PTR>(style == BS_HATCHED ? u32(3) : 0)};
        player.Store(u32(0), CreateBrushIndirect(&brush));
        break;
      }
      case kEmrExcludeClipRect:
      case kEmrIntersectClipRect: {
        // The clip is the device context's own: the state saved when the
        // play began gives the caller's back.
        const POINT a = player.Map(i32(0), i32(1)), b = player.Map(i32(2), i32(3));
        const int left = std::min(a.x, b.x), right = std::max(a.x, b.x);
        const int top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
        if (type == kEmrIntersectClipRect) {
          IntersectClipRect(dc, left, top, right, bottom);
        } else {
          ExcludeClipRect(dc, left, top, right, bottom);
        }
        break;
      }
      case kEmrSetTextAlign:
        SetTextAlign(dc, u32(0) & (TA_UPDATECP | TA_RIGHT | TA_CENTER | TA_BOTTOM | TA_BASELINE));
        break;
      case kEmrExtCreateFontIndirectW: {
        LOGFONTW font{};
        const BYTE* f = p + 4;
        font.lfHeight = player.Height(GetS32(f));
        font.lfWidth = GetS32(f + 4) == 0 ? 0 : player.Width(GetS32(f + 4));
        font.lfEscapement = GetS32(f + 8) % 3600;
        font.lfOrientation = GetS32(f + 12) % 3600;
        font.lfWeight = std::clamp(GetS32(f + 16), 0, 1000);
        std::memcpy(&font.lfItalic, f + 20, 8);
        for (size_t i = 0; i < LF_FACESIZE; ++i) {
          font.lfFaceName[i] = static_cast<WCHAR>(Get16(f + 28 + 2 * i));
        }
        font.lfFaceName[LF_FACESIZE - 1] = 0;
        player.Store(u32(0), CreateFontIndirectW(&font));
        break;
      }
      case kEmrExtTextOutA:
      case kEmrExtTextOutW: {
        // The text's fixed part: bounds, graphics mode and scales, then the
        // reference point, character count, text offset, options, the
        // rectangle and the offset of the character spacing (not used).
        const POINT at0 = player.Map(i32(7), i32(8));
        std::u16string text;
        if (!RecordText(bits + at, bytes, u32(10), u32(9), type == kEmrExtTextOutW, &text)) {
          shortRecord = true;
          break;
        }
        // Text inside a path would add its glyphs' outlines: not built yet,
        // such text is left out.
        if (player.inPath) break;
        const UINT options = u32(11) & (ETO_OPAQUE | ETO_CLIPPED);
        const POINT a = player.Map(i32(12), i32(13)), b = player.Map(i32(14), i32(15));
        const RECT box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                       std::max(a.y, b.y)};
        ExtTextOutW(dc, at0.x, at0.y, options, options ? &box : nullptr, text.data(),
                    static_cast<UINT>(text.size()), nullptr);
        break;
      }
      case kEmrBitBlt:
      case kEmrStretchBlt: {
        // Bounds, the target (x, y, cx, cy), the raster operation, the
        // source's origin, transform and background, then its bitmap: usage,
        // header offset and size, rows offset and size; a stretch also the
        // source's size.
        const uint32_t rop = u32(8);
        RECT to{};
        if (!MapExtent(player, i32(4), i32(5), i32(6), i32(7), &to)) break;
        if (u32(20) == 0) {
          // No source: the brush alone.
          if (KnownRop(rop, false))
            PatBlt(dc, to.left, to.top, to.right - to.left, to.bottom - to.top, rop);
          break;
        }
        RecordDib dib;
        if (!KnownRop(rop, true)) break;
        const DibRead read =
            ReadRecordDib(dc, bits + at, bytes, u32(19), u32(20), u32(21), u32(22), u32(18), &dib);
        if (read == DibRead::kBad) {
          shortRecord = true;
          break;
        }
        if (read == DibRead::kSkip) break;
        // A blit's source rows count from the top, as a device context's do.
        const bool stretch = type == kEmrStretchBlt;
        const int64_t srcH = stretch ? i32(24) : i32(7);
        DrawRecordDib(dc, dib, to, i32(9), dib.StoredRow(i32(10), srcH), stretch ? i32(23) : i32(6),
                      srcH, rop);
        break;
      }
      case kEmrStretchDIBits:
      case kEmrSetDIBitsToDevice: {
        // Bounds, the target's origin, the source (x, y, cx, cy), the
        // bitmap's header and rows (offset and size each), usage; a stretch
        // then the raster operation and the target's size, a copy the scan
        // lines held: the first (from the bottom) and their count.
        const bool stretch = type == kEmrStretchDIBits;
        const uint32_t rop = stretch ? u32(15) : SRCCOPY;
        RECT to{};
        if (!KnownRop(rop, true) || !MapExtent(player, i32(4), i32(5), stretch ? i32(16) : i32(8),
                                               stretch ? i32(17) : i32(9), &to)) {
          break;
        }
        // A band of scan lines: the record holds cScans rows from iStartScan
        // on, counted in the order the bitmap stores them (from the bottom
        // when it is stored bottom up, from the top when top down), as the
        // source's y is; drawn when the source lies inside the band.
        const uint32_t startScan = stretch ? 0 : u32(15), scans = stretch ? 0 : u32(16);
        const uint32_t offBmi = u32(10);
        const int32_t fullHeight =
            offBmi <= bytes && bytes - offBmi >= 12 ? GetS32(bits + at + offBmi + 8) : 0;
        const int64_t fullRows = fullHeight < 0 ? -int64_t{fullHeight} : fullHeight;
        const bool band = !stretch && fullRows > 0 && (startScan != 0 || scans < fullRows);
        if (band && (scans == 0 || int64_t{startScan} + scans > fullRows)) {
          break;
        }
        RecordDib dib;
        const DibRead read = ReadRecordDib(dc, bits + at, bytes, u32(10), u32(11), u32(12), u32(13),
                                           u32(14), &dib, band ? scans : 0);
        if (read == DibRead::kBad) {
          shortRecord = true;
          break;
        }
        if (read == DibRead::kSkip) break;
        DrawRecordDib(dc, dib, to, i32(6), int64_t{i32(7)} - startScan, i32(8), i32(9), rop);
        break;
      }
      case kEmrFillRgn:
      case kEmrPaintRgn: {
        // Bounds, the region data's size, (a fill's brush,) the data.
        const bool fill = type == kEmrFillRgn;
        const size_t dataAt = fill ? 24 : 20;
        const uint32_t dataBytes = u32(4);
        if (dataBytes > have - dataAt) {
          shortRecord = true;
          break;
        }
        bool skip = false;
        HRGN region = RecordRegion(player, p + dataAt, dataBytes, false, &skip);
        if (!region) {
          shortRecord = !skip;
          break;
        }
        if (fill) {
          if (HGDIOBJ brush = player.Object(u32(5)))
            FillRgn(dc, region, static_cast<HBRUSH>(brush));
        } else {
          PaintRgn(dc, region);
        }
        DeleteObject(region);
        break;
      }
      case kEmrExtSelectClipRgn: {
        // The region data's size, the mode, the data (none with RGN_COPY:
        // the clip the play began with).
        const uint32_t dataBytes = u32(0), mode = u32(1);
        if (dataBytes > have - 8 || mode < RGN_AND || mode > RGN_COPY) {
          shortRecord = true;
          break;
        }
        HRGN region = nullptr;
        if (dataBytes > 0) {
          bool skip = false;
          region = RecordRegion(player, p + 8, dataBytes, true, &skip);
          if (!region) {
            shortRecord = !skip;
            break;
          }
        } else if (mode != RGN_COPY) {
          break;
        }
        ExtSelectClipRgn(dc, region ? region : (clipped ? callerClip : nullptr),
                         region ? static_cast<int>(mode) : RGN_COPY);
        if (clipped) ExtSelectClipRgn(dc, callerClip, RGN_AND);
        if (region) DeleteObject(region);
        break;
      }
      case kEmrExtCreatePen: {
        // A pen of a plain brush (solid, hatched or none): a pattern
        // brush's bitmap is not taken, its pen draws in the colour all the
        // same. Dash runs must lie inside the record.
        const uint32_t style = u32(5), brushStyle = u32(7), runs = u32(10);
        if (runs > (have - kExtPenBytes) / 4) {
          shortRecord = true;
          break;
        }
        const bool user = (style & PS_STYLE_MASK) == PS_USERSTYLE;
        std::vector<DWORD> dashes;
        if (user && runs >= 1 && runs <= kMostDashRuns) {
          for (uint32_t i = 0; i < runs; ++i) {
            dashes.push_back(static_cast<DWORD>(player.Width(GetS32(p + kExtPenBytes + 4 * i))));
          }
        }
        const LOGBRUSH brush{brushStyle == BS_NULL ? BS_NULL : BS_SOLID, u32(8), 0};
        const bool geometric = (style & PS_GEOMETRIC) != 0;
        const DWORD width = geometric ? static_cast<DWORD>(player.Width(i32(6))) : 1;
        HPEN pen = ExtCreatePen(user && dashes.empty() ? (style & ~PS_STYLE_MASK) : style, width,
                                &brush, static_cast<DWORD>(dashes.size()),
                                dashes.empty() ? nullptr : dashes.data());
        player.Store(u32(0), pen ? pen : CreatePen(PS_NULL, 1, 0));
        break;
      }
      case kEmrRoundRect: {
        if (player.inPath || player.world.Turns()) {
          // Four quarters of the corners' ellipse joined by the sides.
          const int64_t l = i32(0), t = i32(1), r = i32(2), b = i32(3);
          const int64_t w = std::min<int64_t>(std::abs(int64_t{i32(4)}), std::abs(r - l));
          const int64_t h = std::min<int64_t>(std::abs(int64_t{i32(5)}), std::abs(b - t));
          const auto quarter = [&](int64_t cl, int64_t ct, int n) {
            return player.EllipsePoints(double(cl), double(ct), double(cl + w), double(ct + h),
                                        kTurn / 4 * n, kTurn / 4, false);
          };
          std::vector<POINT> points;
          for (const auto& part : {quarter(r - w, t, 0), quarter(l, t, 1), quarter(l, b - h, 2),
                                   quarter(r - w, b - h, 3)}) {
            points.insert(points.end(), part.begin(), part.end());
          }
          player.Shape(points, true);
          break;
        }
        const POINT lt = player.Map(i32(0), i32(1)), rb = player.Map(i32(2), i32(3));
        const POINT origin = player.Map(0, 0), corner = player.Map(i32(4), i32(5));
        RoundRect(dc, lt.x, lt.y, rb.x, rb.y, std::abs(corner.x - origin.x),
                  std::abs(corner.y - origin.y));
        break;
      }
      case kEmrArc:
      case kEmrChord:
      case kEmrPie: {
        // The box, then the points the start and end radials run towards.
        if (player.inPath || player.world.Turns()) {
          std::vector<POINT> points = player.ArcPoints(
              i32(0), i32(1), i32(2), i32(3), POINT{i32(4), i32(5)}, POINT{i32(6), i32(7)}, false);
          if (type == kEmrPie) {
            points.insert(points.begin(), player.MapReal((double(i32(0)) + i32(2)) / 2,
                                                         (double(i32(1)) + i32(3)) / 2));
          }
          player.Shape(points, type != kEmrArc);
          break;
        }
        const POINT lt = player.Map(i32(0), i32(1)), rb = player.Map(i32(2), i32(3));
        const POINT from = player.Map(i32(4), i32(5)), to = player.Map(i32(6), i32(7));
        if (type == kEmrArc) {
          Arc(dc, lt.x, lt.y, rb.x, rb.y, from.x, from.y, to.x, to.y);
        } else if (type == kEmrChord) {
          Chord(dc, lt.x, lt.y, rb.x, rb.y, from.x, from.y, to.x, to.y);
        } else {
          Pie(dc, lt.x, lt.y, rb.x, rb.y, from.x, from.y, to.x, to.y);
        }
        break;
      }
      case kEmrPolyBezier:
      case kEmrPolyBezierTo:
      case kEmrPolylineTo:
      case kEmrPolyBezier16:
      case kEmrPolyBezierTo16:
      case kEmrPolylineTo16: {
        // Bounds, the count, the points (16-bit pairs in the short forms).
        const bool small =
            type == kEmrPolyBezier16 || type == kEmrPolyBezierTo16 || type == kEmrPolylineTo16;
        const uint64_t count = u32(4);
        if (count > (have - 20) / (small ? 4 : 8)) {
          shortRecord = true;
          break;
        }
        std::vector<POINT> points = mappedPoints(p + 20, count, small);
        const DWORD n = static_cast<DWORD>(points.size());
        if (player.inPath) {
          // Béziers are added flattened; a chain whose count does not make
          // whole segments adds nothing, as it draws nothing.
          const bool bezier = type != kEmrPolylineTo && type != kEmrPolylineTo16;
          const bool to = type != kEmrPolyBezier && type != kEmrPolyBezier16;
          if (bezier && (to ? n % 3 != 0 : n == 0 || (n - 1) % 3 != 0)) break;
          if (!to) {
            std::vector<POINT> figure{points.front()};
            const std::vector<POINT> rest = FlattenBeziers(
                points.front(), std::vector<POINT>(points.begin() + 1, points.end()));
            figure.insert(figure.end(), rest.begin(), rest.end());
            player.AddFigure(figure, false);
          } else {
            player.LinesTo(bezier ? FlattenBeziers(player.Position(), points) : points);
          }
          break;
        }
        if (type == kEmrPolyBezier || type == kEmrPolyBezier16) {
          PolyBezier(dc, points.data(), n);
        } else if (type == kEmrPolyBezierTo || type == kEmrPolyBezierTo16) {
          PolyBezierTo(dc, points.data(), n);
        } else {
          PolylineTo(dc, points.data(), n);
        }
        break;
      }
      case kEmrPolyPolyline:
      case kEmrPolyPolygon:
      case kEmrPolyPolyline16:
      case kEmrPolyPolygon16: {
        // Bounds, the number of polygons and of points, each polygon's
        // count, then the points; the counts must add up to the points.
        const bool small = type == kEmrPolyPolyline16 || type == kEmrPolyPolygon16;
        const uint64_t polygons = u32(4), count = u32(5);
        if (polygons > (have - 24) / 4 || count > (have - 24 - 4 * polygons) / (small ? 4 : 8)) {
          shortRecord = true;
          break;
        }
        std::vector<INT> counts;
        uint64_t sum = 0;
        for (uint64_t i = 0; i < polygons; ++i) {
          const uint32_t c = Get32(p + 24 + 4 * i);
          sum += c;
          counts.push_back(static_cast<INT>(std::min<uint32_t>(c, INT32_MAX)));
        }
        if (sum != count) {
          shortRecord = true;
          break;
        }
        std::vector<POINT> points = mappedPoints(p + 24 + 4 * polygons, count, small);
        if (player.inPath) {
          // Each part a figure of its own.
          const bool closed = type == kEmrPolyPolygon || type == kEmrPolyPolygon16;
          size_t from = 0;
          for (INT c : counts) {
            player.AddFigure(std::vector<POINT>(points.begin() + from, points.begin() + from + c),
                             closed);
            from += static_cast<size_t>(c);
          }
          break;
        }
        if (type == kEmrPolyPolygon || type == kEmrPolyPolygon16) {
          PolyPolygon(dc, points.data(), counts.data(), static_cast<int>(counts.size()));
        } else {
          const std::vector<DWORD> lines(counts.begin(), counts.end());
          PolyPolyline(dc, points.data(), lines.data(), static_cast<DWORD>(lines.size()));
        }
        break;
      }
      case kEmrRectangle:
      case kEmrEllipse: {
        // A turned rectangle or ellipse is drawn as the polygon of its
        // corners or of its curve.
        if (player.inPath || player.world.Turns()) {
          player.Shape(type == kEmrRectangle ? player.Corners(i32(0), i32(1), i32(2), i32(3))
                                             : player.ArcPoints(i32(0), i32(1), i32(2), i32(3),
                                                                POINT{}, POINT{}, true),
                       true);
          break;
        }
        const POINT lt = player.Map(i32(0), i32(1)), rb = player.Map(i32(2), i32(3));
        if (type == kEmrRectangle) {
          Rectangle(dc, lt.x, lt.y, rb.x, rb.y);
        } else {
          Ellipse(dc, lt.x, lt.y, rb.x, rb.y);
        }
        break;
      }
      case kEmrPolygon16:
      case kEmrPolyline16:
      case kEmrPolygon:
      case kEmrPolyline: {
        const bool small = type == kEmrPolygon16 || type == kEmrPolyline16;
        const uint64_t count = u32(4);
        if (count > (have - 20) / (small ? 4 : 8)) {
          shortRecord = true;
          break;
        }
        std::vector<POINT> points = mappedPoints(p + 20, count, small);
        player.Shape(std::move(points), type == kEmrPolygon16 || type == kEmrPolygon);
        break;
      }
      case kEmrSetWorldTransform:
      case kEmrModifyWorldTransform: {
        // A transform that is not one (values that are no numbers, or a
        // plane folded to a line) or an unknown way of applying it is
        // refused and the play goes on.
        WorldTransform given;
        const uint32_t mode = type == kEmrSetWorldTransform ? 0 : u32(6);
        if (mode == kMwtIdentity) {
          player.world = WorldTransform{};
          break;
        }
        if (!WorldTransform::Read(p, &given)) break;
        // A product that is no longer usable is ignored as a given one is.
        WorldTransform next = player.world;
        if (type == kEmrSetWorldTransform) {
          next = given;
        } else if (mode == kMwtLeftMultiply) {
          next = given.Then(player.world);
        } else if (mode == kMwtRightMultiply) {
          next = player.world.Then(given);
        }
        if (next.Usable()) player.world = next;
        break;
      }
      case kEmrArcTo: {
        // A line from the current position to the arc's start, then the
        // arc; the current position is left at its end.
        player.LinesTo(player.ArcPoints(i32(0), i32(1), i32(2), i32(3), POINT{i32(4), i32(5)},
                                        POINT{i32(6), i32(7)}, false));
        break;
      }
      case kEmrBeginPath:
        player.path.clear();
        player.pathPoints = 0;
        player.inPath = true;
        player.figureOpen = false;
        break;
      case kEmrEndPath:
        player.inPath = false;
        break;
      case kEmrAbortPath:
        player.path.clear();
        player.pathPoints = 0;
        player.inPath = false;
        break;
      case kEmrCloseFigure:
        if (player.inPath && player.figureOpen) {
          player.path.back().closed = true;
          player.figureOpen = false;
        }
        break;
      case kEmrFlattenPath:
      case kEmrWidenPath:
        // The path's curves are flattened as they are added. Widening (the
        // outline the pen would draw) is not built yet: the path stays as
        // it is.
        break;
      case kEmrFillPath:
      case kEmrStrokeAndFillPath:
      case kEmrStrokePath:
      case kEmrSelectClipPath: {
        // A path still being recorded cannot be used.
        if (player.inPath) break;
        if (type == kEmrSelectClipPath) {
          const uint32_t mode = u32(0);
          if (mode < RGN_AND || mode > RGN_COPY) break;
          SelectClipPath(player, static_cast<int>(mode), clipped ? callerClip : nullptr);
        } else {
          DrawPath(player, type != kEmrStrokePath, type != kEmrFillPath);
        }
        player.path.clear();
        player.pathPoints = 0;
        break;
      }
      default:
        break;
    }
    if (shortRecord) break;
    at += bytes;
  }
  RestoreDC(dc, saved);
  DeleteObject(callerClip);
  player.DeleteAll();
  return result;
}
