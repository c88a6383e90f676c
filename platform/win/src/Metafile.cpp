#include "win/Metafile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "HandleTable.h"
#include "win/Gdi.h"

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
  kEmrPolygon16 = 86,
  kEmrPolyline16 = 87,
};
constexpr size_t kEmrHeaderBytes = 88;
constexpr uint32_t kStockObjectBit = 0x80000000u;
// The most objects a converted or played metafile's table holds.
constexpr uint32_t kMaxObjects = 0xFFFF;

class EmfWriter {
 public:
  void Record(uint32_t type, std::initializer_list<uint32_t> words) {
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

// Windows metafile functions taken by the conversion.
enum : uint16_t {
  kMetaSetBkColor = 0x0201,
  kMetaSetBkMode = 0x0102,
  kMetaSetMapMode = 0x0103,
  kMetaSetPolyFillMode = 0x0106,
  kMetaSetTextColor = 0x0209,
  kMetaSetWindowOrg = 0x020B,
  kMetaSetWindowExt = 0x020C,
  kMetaLineTo = 0x0213,
  kMetaMoveTo = 0x0214,
  kMetaEllipse = 0x0418,
  kMetaRectangle = 0x041B,
  kMetaExcludeClipRect = 0x0415,
  kMetaIntersectClipRect = 0x0416,
  kMetaPolygon = 0x0324,
  kMetaPolyline = 0x0325,
  kMetaSelectObject = 0x012D,
  kMetaDeleteObject = 0x01F0,
  kMetaCreatePen = 0x02FA,
  kMetaCreateBrush = 0x02FC,
  // Objects the conversion does not draw with still take a table slot.
  kMetaCreatePalette = 0x00F7,
  kMetaCreatePatternBrush = 0x01F9,
  kMetaCreateFont = 0x02FB,
  kMetaCreateRegion = 0x06FF,
  kMetaDibCreatePatternBrush = 0x0142,
};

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
      case kMetaCreatePen:
      case kMetaCreateBrush:
      case kMetaCreatePalette:
      case kMetaCreatePatternBrush:
      case kMetaCreateFont:
      case kMetaCreateRegion:
      case kMetaDibCreatePatternBrush: {
        if (function == kMetaCreatePen && !need(5)) return nullptr;
        if (function == kMetaCreateBrush && !need(4)) return nullptr;
        size_t slot = 0;
        while (slot < slots.size() && slots[slot]) ++slot;
        if (slot >= kMaxObjects - 1) return nullptr;
        if (slot == slots.size()) slots.push_back(false);
        slots[slot] = true;
        const uint32_t index = static_cast<uint32_t>(slot) + 1;
        if (function == kMetaCreatePen) {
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
        if (function == kMetaDeleteObject) slots[slot] = false;
        writer.Record(function == kMetaSelectObject ? kEmrSelectObject : kEmrDeleteObject,
                      {static_cast<uint32_t>(slot) + 1});
        break;
      }
      default:
        break;
    }
    at += static_cast<size_t>(bytes);
  }
  if (!ended && at != total) return nullptr;
  RECT bounds = EmfWriter::Box(seen);
  if (hasExt) {
    const POINT from = hasOrg ? org : POINT{0, 0};
    bounds = {from.x, from.y, from.x + ext.cx, from.y + ext.cy};
  }
  const std::vector<BYTE> emf =
      writer.Finish(bounds, static_cast<WORD>(std::min<size_t>(slots.size() + 1, kMaxObjects)));
  return SetEnhMetaFileBits(static_cast<UINT>(emf.size()), emf.data());
}

namespace {

// Where the playing stands: the metafile's window and viewport and the
// mapping of its bounds onto the target rectangle.
struct Player {
  HDC dc;
  RECT bounds;
  RECT target;
  bool scaled = false;  // map mode with extents in force
  POINT windowOrg{0, 0}, viewportOrg{0, 0};
  SIZE windowExt{1, 1}, viewportExt{1, 1};
  std::vector<HGDIOBJ> objects;
  std::vector<HGDIOBJ> retired;

  // Every value the file gives is clamped to the 32-bit range before it
  // is multiplied, so that no product passes 64 bits.
  static int64_t Clamp32(int64_t v) { return std::clamp<int64_t>(v, INT32_MIN, INT32_MAX); }
  POINT Map(int64_t x, int64_t y) const {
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
    const int64_t bw = std::max<int64_t>(1, int64_t{bounds.right} - bounds.left);
    int64_t scaledW = Clamp32(Clamp32(w) * Clamp32(int64_t{target.right} - target.left) / bw);
    if (scaled && windowExt.cx) scaledW = Clamp32(scaledW * viewportExt.cx / windowExt.cx);
    return static_cast<int>(std::clamp<int64_t>(scaledW < 0 ? -scaledW : scaledW, 1, 1000));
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
  player.objects.assign(std::min<uint32_t>(std::max<uint32_t>(Get16(bits + 56), 1), kMaxObjects),
                        nullptr);
  const int saved = SaveDC(dc);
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
    // Each record's own parameters must lie inside it.
    static const std::pair<uint32_t, size_t> kNeeds[] = {
        {kEmrSetWindowExt, 8},    {kEmrSetWindowOrg, 8},     {kEmrSetViewportExt, 8},
        {kEmrSetViewportOrg, 8},  {kEmrSetMapMode, 4},       {kEmrSetBkMode, 4},
        {kEmrSetPolyFillMode, 4}, {kEmrSetTextColor, 4},     {kEmrSetBkColor, 4},
        {kEmrMoveTo, 8},          {kEmrLineTo, 8},           {kEmrSelectObject, 4},
        {kEmrDeleteObject, 4},    {kEmrCreatePen, 20},       {kEmrCreateBrush, 16},
        {kEmrEllipse, 16},        {kEmrRectangle, 16},       {kEmrPolygon16, 20},
        {kEmrPolyline16, 20},     {kEmrPolygon, 20},         {kEmrPolyline, 20},
        {kEmrRestoreDC, 4},       {kEmrExcludeClipRect, 16}, {kEmrIntersectClipRect, 16}};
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
        player.windowExt = {i32(0), i32(1)};
        break;
      case kEmrSetWindowOrg:
        player.windowOrg = {i32(0), i32(1)};
        break;
      case kEmrSetViewportExt:
        player.viewportExt = {i32(0), i32(1)};
        break;
      case kEmrSetViewportOrg:
        player.viewportOrg = {i32(0), i32(1)};
        break;
      case kEmrSetMapMode:
        player.scaled = u32(0) == MM_ANISOTROPIC || u32(0) == MM_ISOTROPIC;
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
        if (type == kEmrMoveTo) {
          MoveToEx(dc, q.x, q.y, nullptr);
        } else {
          LineTo(dc, q.x, q.y);
        }
        break;
      }
      case kEmrSaveDC:
        SaveDC(dc);
        ++depth;
        break;
      case kEmrRestoreDC:
        // Never past the state the play began with.
        if (i32(0) == -1 && depth > 0) {
          RestoreDC(dc, -1);
          --depth;
        }
        break;
      case kEmrSelectObject: {
        HGDIOBJ object = player.Object(u32(0));
        if (object) SelectObject(dc, object);
        break;
      }
      case kEmrDeleteObject: {
        const uint32_t index = u32(0);
        if (index > 0 && index < player.objects.size() && player.objects[index]) {
          // Deselected first: the stock objects take its place.
          SelectObject(dc, GetStockObject(BLACK_PEN));
          SelectObject(dc, GetStockObject(WHITE_BRUSH));
          player.Retire(player.objects[index]);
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
      case kEmrRectangle:
      case kEmrEllipse: {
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
        std::vector<POINT> points;
        for (uint64_t i = 0; i < count; ++i) {
          const BYTE* q = p + 20 + (small ? 4 : 8) * i;
          points.push_back(small ? player.Map(GetS16(q), GetS16(q + 2))
                                 : player.Map(GetS32(q), GetS32(q + 4)));
        }
        const int n = static_cast<int>(points.size());
        if (type == kEmrPolygon16 || type == kEmrPolygon) {
          Polygon(dc, points.data(), n);
        } else {
          Polyline(dc, points.data(), n);
        }
        break;
      }
      default:
        break;
    }
    if (shortRecord) break;
    at += bytes;
  }
  RestoreDC(dc, saved);
  player.DeleteAll();
  return result;
}
