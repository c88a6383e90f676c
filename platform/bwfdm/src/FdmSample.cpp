// The host stand-in's sample figures, put on a page through the store's own
// calls as any caller would.
#include "bwfdm/FdmSample.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "FdmSampleRequest.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "win/ByteOrder.h"

namespace {

// Set by BwFdmPutSampleOnNextView and cleared by the exchange in PutRequestedSample, so one
// request puts the sample once.
std::atomic<bool> sampleRequested{false};

// The figures a caller asked for, and where they were put.
struct FigureRequest {
  bool requested = false;
  std::vector<std::vector<uint8_t>> records;
  int normalPage = 1;
  // True once figures were put; store, pageSet and page mean something only then.
  bool put = false;
  HFDM store = nullptr;
  FDMPAGESET pageSet{};
  int page = 0;
};

FigureRequest& Request() {
  static FigureRequest request;
  return request;
}

// Added to the sample's coordinates, which count from 0: x 600 is stored as -15784.
constexpr int32_t kOrigin = -16384;
constexpr uint8_t kPlaneA = 1;
constexpr uint8_t kChildPlane = 0xFF;
constexpr uint16_t kKindFlags = 0x6000;
constexpr uint16_t kLineKind = 1, kEllipseKind = 4, kPolylineKind = 6, kBezierKind = 9,
                   kFillKind = 10, kCompositeKind = 11;
constexpr uint16_t kClosed = 0x0400;
constexpr uint16_t kBezierNew = 0x2000;
constexpr uint16_t kWeight = 40;  // 1 mm
// Red is in the lowest byte: crimson, red DC, green 14, blue 3C, is 0x3C14DC.
constexpr uint32_t kNavy = 0x803000, kCrimson = 0x3C14DC, kGold = 0x00D7FF, kForest = 0x228B22,
                   kPurple = 0x800080, kBlack = 0x000000;

// A record under construction, zero where nothing is set. The setters return the record so that
// calls chain, and they do not check the offset: size must cover each field written.
struct Record {
  std::vector<uint8_t> bytes;
  Record(size_t size, uint16_t kind) : bytes(size, 0) {
    bytes[0] = kPlaneA;
    U16(2, kKindFlags | kind).U16(4, static_cast<uint16_t>(size));
  }
  Record& U16(size_t at, uint16_t v) {
    win::PutU16LE(bytes.data() + at, v);
    return *this;
  }
  Record& I32(size_t at, int32_t v) {
    win::PutI32LE(bytes.data() + at, v);
    return *this;
  }
  Record& Attributes(uint16_t style, uint16_t weight, uint32_t colour) {
    return U16(6, style).U16(8, weight).I32(10, static_cast<int32_t>(colour));
  }
};

Record Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour) {
  Record r(32, kLineKind);
  r.Attributes(0, kWeight, colour).I32(16, x1).I32(20, y1).I32(24, x2).I32(28, y2);
  return r;
}

Record Ellipse(int32_t cx, int32_t cy, uint16_t rx, uint16_t ry, uint32_t colour) {
  Record r(34, kEllipseKind);
  r.Attributes(0, kWeight, colour).I32(16, cx).I32(20, cy).U16(24, rx).U16(26, ry);
  r.U16(28, 0).U16(30, FDM_FULL_TURN).U16(32, 0);
  return r;
}

Record Rectangle(int32_t l, int32_t t, int32_t rt, int32_t b, uint32_t colour) {
  // The first corner comes again as the fifth point, so the outline ends where it began; 18 bytes
  // of head and 5 points of 8 make 58.
  const int32_t points[][2] = {{l, t}, {rt, t}, {rt, b}, {l, b}, {l, t}};
  Record r(18 + 8 * 5, kPolylineKind);
  r.Attributes(kClosed, kWeight, colour).U16(16, 5);
  for (size_t i = 0; i < 5; ++i) r.I32(18 + 8 * i, points[i][0]).I32(22 + 8 * i, points[i][1]);
  return r;
}

// A fill of one outline in colour.
Record Filled(Record outline, uint32_t colour) {
  // The outline was passed by value, so the caller's record keeps its plane.
  outline.bytes[0] = kChildPlane;
  Record r(46, kFillKind);
  r.U16(6, 1).I32(36, static_cast<int32_t>(colour)).I32(40, static_cast<int32_t>(kBlack));
  // The table's one entry is the outline's offset, which is the size before the outline is
  // appended: 46.
  r.U16(44, static_cast<uint16_t>(r.bytes.size()));
  r.bytes.insert(r.bytes.end(), outline.bytes.begin(), outline.bytes.end());
  // The constructor wrote the length without the outline; with a 58-byte rectangle it becomes 104.
  r.U16(4, static_cast<uint16_t>(r.bytes.size()));
  return r;
}

// Two anchors with the vectors leaving the first and entering the second.
Record Bezier(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t leaveX, int32_t leaveY,
              int32_t enterX, int32_t enterY, uint32_t colour) {
  // An 18-byte head, two anchors of 8 bytes and one segment's two vectors of 8 make 50.
  Record r(24 * 2 + 2, kBezierKind);
  r.Attributes(kBezierNew, kWeight, colour).U16(16, 2);
  r.I32(18, x1).I32(22, y1).I32(26, x2).I32(30, y2);
  r.I32(34, leaveX).I32(38, leaveY).I32(42, enterX).I32(46, enterY);
  return r;
}

// Lays out 52 bytes of head, a 16-bit offset for each child, then the children, each padded to an
// even size. The sample's children of 58, 32 and 34 bytes start at 58, 116 and 148, and the record
// ends at 182.
Record Composite(std::initializer_list<Record> children) {
  const size_t count = children.size();
  size_t size = 52 + 2 * count;
  for (const Record& c : children) size += c.bytes.size() + (c.bytes.size() & 1);
  Record r(size, kCompositeKind);
  r.U16(6, static_cast<uint16_t>(count)).I32(10, -1);
  size_t at = 52 + 2 * count;
  size_t i = 0;
  for (const Record& c : children) {
    r.U16(52 + 2 * i++, static_cast<uint16_t>(at));
    std::copy(c.bytes.begin(), c.bytes.end(), r.bytes.begin() + static_cast<ptrdiff_t>(at));
    at += c.bytes.size() + (c.bytes.size() & 1);
  }
  return r;
}

}  // namespace

void BwFdmPutSampleOnNextView() { sampleRequested = true; }

// A second request before the first is carried out replaces its records and page.
void BwFdmPutFiguresOnNextView(std::vector<std::vector<uint8_t>> records, int normalPage) {
  FigureRequest& request = Request();
  request.requested = true;
  request.records = std::move(records);
  request.normalPage = normalPage;
}

// The outputs are left as they were when nothing has been put.
bool BwFdmSamplePage(HFDM* store, FDMPAGESET* pageSet, int* page) {
  const FigureRequest& request = Request();
  if (!request.put) return false;
  *store = request.store;
  *pageSet = request.pageSet;
  *page = request.page;
  return true;
}

namespace fdm {

void PutRequestedSample(HFDM store, const FDMPAGESET* pageSet) {
  FigureRequest& request = Request();
  const bool asked = request.requested;
  // The exchange runs first, so a pending sample request is used up even when a caller's figures
  // take its place.
  if (!sampleRequested.exchange(false) && !asked) return;
  // Cleared before the steps that can fail: a failed attempt is not tried again on the next call.
  request.requested = false;
  int slots = 0, backgroundPages = 0;
  if (!FdmGetPageCount(store, pageSet, &slots, &backgroundPages)) return;
  // Normal pages are numbered from 1 behind the background pages: with 2 background pages, normal
  // page 1 is page 3.
  const int page = backgroundPages + (asked ? request.normalPage : 1);
  if ((asked && request.normalPage < 1) || !FdmSelectEditPage(store, pageSet, page)) {
    request.records.clear();
    return;
  }
  if (asked) {
    // The results are not looked at, so a record that is refused does not hold back those after
    // it.
    for (std::vector<uint8_t>& record : request.records) {
      FdmRefreshFigure(store, record.data(), 1);
      FdmAppendFigure(store, record.data());
    }
    request.records.clear();
    request.put = true;
    request.store = store;
    request.pageSet = *pageSet;
    request.page = page;
    return;
  }
  const int32_t x = kOrigin, y = kOrigin;
  std::vector<Record> figures;
  figures.push_back(Line(x + 600, y + 700, x + 3600, y + 2600, kNavy));
  figures.push_back(Ellipse(x + 5400, y + 1700, 1500, 1000, kCrimson));
  figures.push_back(Filled(Rectangle(x + 700, y + 3600, x + 3500, y + 6000, kBlack), kGold));
  figures.push_back(Bezier(x + 4200, y + 6000, x + 7200, y + 3800, 0, -2600, 0, 2600, kForest));
  figures.push_back(Composite({Rectangle(x + 1200, y + 7000, x + 6600, y + 9400, kPurple),
                               Line(x + 1200, y + 9400, x + 6600, y + 7000, kPurple),
                               Ellipse(x + 3900, y + 8200, 900, 900, kNavy)}));
  for (Record& figure : figures) {
    FdmRefreshFigure(store, figure.bytes.data(), 1);
    FdmAppendFigure(store, figure.bytes.data());
  }
  // The sample's page is where the figures asked for were put as well.
  request.put = true;
  request.store = store;
  request.pageSet = *pageSet;
  request.page = page;
}

// Resets the whole request, a pending one included, but only when the store that goes is the one
// the figures were put in.
void ForgetSamplePage(HFDM store) {
  FigureRequest& request = Request();
  if (request.put && request.store == store) request = FigureRequest{};
}

}  // namespace fdm
