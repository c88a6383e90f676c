// The record tool's conversion of figures of old kinds (pasted or dropped
// from older documents) into the current kinds: old splines become Bezier
// curves, fills and composites get their old parts normalised and
// converted, and a page's figures are replaced by their converted records.
#include <algorithm>
#include <cstring>
#include <vector>

#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "figures/FillRecord.h"
#include "view/errors/LibraryErrors.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"

namespace {

using ConvRecord = std::vector<uint8_t>;
using ConvRecords = std::vector<ConvRecord>;

constexpr shared::DocumentErrorCode kConvFailed = 0x2020BC2;
constexpr int kConvHeadBytes = 16;
// Written into the outlines inside a fill, both the old ones that are normalised and the Bezier
// curves that replace splines.
constexpr uint8_t kConvOutlinePlane = 255;
constexpr uint8_t kConvNormalisedStyleLowByte = 0x80;
constexpr uint8_t kConvSolidUserLineStyle[figures::kUserLineStyleBytes] = {1, 0, 0, 0, 0, 0};
// An old spline converted to a Bezier curve of at most 40 points needs
// 24 n + 2 bytes, its line style and the type bytes it may gain.
constexpr size_t kConvBezierScratchBytes = 24 * 40 + 2 + 64;

// The bytes an old outline's kind gives it (its length field may be 0).
size_t ConvOldOutlineBytes(const uint8_t* outline) {
  // A list starts at byte 18 with 8 bytes for each point. A Bezier curve adds 16 bytes for each of
  // its n - 1 segments, so 18 + 8n + 16(n - 1) = 2 + 24n, or 74 bytes for 3 points. Type bytes add
  // one per point, padded to an even count: a polyline of 5 points then takes 18 + 45 + 1 = 64.
  int n = shared::ReadU16LE(outline + figures::kCountAt);
  bool types = shared::ReadU16LE(outline + figures::kStyleAt) & figures::kStyleVertexArray;
  switch (figures::RecordKindOf(outline)) {
    case shared::FigureKind::Circle:
      return 34;
    case shared::FigureKind::Polyline:
      return types ? 18 + 9 * n + (n & 1) : 18 + 8 * n;
    case shared::FigureKind::Bezier:
      return types ? 2 + 25 * n + (n & 1) : 2 + 24 * n;
    case shared::FigureKind::FreeCurve: {
      // The second count sits straight after the n points, so a large n moves this read past the
      // record's end. Callers therefore run ConvSplineCountWithin first.
      int m = shared::ReadU16LE(outline + figures::kListPointsAt + 8 * n);
      return 18 + 8 * n + 2 + 8 * m + (types ? n + (n & 1) : 0);
    }
    default:
      return shared::ReadU16LE(outline + figures::kLengthAt);
  }
}

// Whether an old spline's second list count lies within the bytes it has,
// so that its kind's length can be read.
bool ConvSplineCountWithin(const uint8_t* spline, size_t available) {
  size_t n = shared::ReadU16LE(spline + figures::kCountAt);
  return size_t{figures::kListPointsAt} + 8 * n + 2 <= available;
}

// Whether an old spline's lists, type bytes and user line style lie within
// the bytes it has.
bool ConvSplineWithin(const uint8_t* spline, size_t available) {
  // The order of the tests matters: the head must exist before the first count is read, and the
  // second count must lie inside before ConvOldOutlineBytes follows it.
  if (available < size_t{kConvHeadBytes} + 2 || !ConvSplineCountWithin(spline, available)) {
    return false;
  }
  bool userLine = shared::ReadU16LE(spline + figures::kStyleAt) & figures::kStyleUserLine;
  return ConvOldOutlineBytes(spline) + (userLine ? figures::kUserLineStyleBytes : 0) <= available;
}

// A record read from a block is followed only within the bytes it has: its
// size within room, an old spline's lists within its size, a fill's table
// within its length, a composite's table within its length and each child
// laid out within the rest of it.
bool ConvLaidOutWithin(HFDM store, const uint8_t* r, uint32_t room) {
  constexpr uint32_t kLargeImageHeadBytes = 26;
  // The size call below reads the record, so its head, and the longer head of a large image, must
  // be there first.
  if (room < kConvHeadBytes) return false;
  shared::FigureKind kind = figures::RecordKindOf(r);
  if (kind == shared::FigureKind::LargeImageFrame && room < kLargeImageHeadBytes) return false;
  uint32_t size = figures::RecordByteSize(store, r);
  if (size < kConvHeadBytes || size > room) return false;
  switch (kind) {
    case shared::FigureKind::FreeCurve:
      return ConvSplineWithin(r, size);
    case shared::FigureKind::Fill: {
      // Covers the table alone. Where its entries point is checked later, in SplitFill.
      uint32_t entries = shared::ReadU16LE(r + figures::kFillOutlineCountAt) +
                         uint32_t{r[figures::kFillExtraCountAt]};
      return figures::kFillTableAt + 2 * entries <= size;
    }
    case shared::FigureKind::Composite: {
      uint32_t count = shared::ReadU16LE(r + figures::kCompositeCountAt);
      uint32_t tableEnd = figures::kCompositeTableAt + 2 * count;
      if (tableEnd > size) return false;
      for (uint32_t i = 0; i < count; ++i) {
        uint32_t at = shared::ReadU16LE(r + figures::kCompositeTableAt + 2 * i);
        // A child must start behind the table and inside the composite. As its offset is never 0,
        // each nested call gets less room than this one, so the recursion ends however deep
        // composites are nested.
        if (at < tableEnd || at >= size || !ConvLaidOutWithin(store, r + at, size - at)) {
          return false;
        }
      }
      return true;
    }
    default:
      return true;
  }
}

// An outline of the old form (word 0 is 0): plane 255 and the solid user
// line style appended, with style number 0; false when its kind's length
// passes the bytes it has.
bool ConvNormaliseOldOutline(const uint8_t* outline, size_t available, ConvRecord* out) {
  bool countWithin = figures::RecordKindOf(outline) != shared::FigureKind::FreeCurve ||
                     ConvSplineCountWithin(outline, available);
  // 0 stands for an outline too short to measure, or a spline whose second count lies outside it;
  // both then fail the same test as a length below the head's.
  size_t bytes =
      available < size_t{kConvHeadBytes} + 2 || !countWithin ? 0 : ConvOldOutlineBytes(outline);
  if (bytes < kConvHeadBytes || bytes > available) return false;
  ConvRecord& r = *out;
  // Copies the computed length rather than all the available bytes, so that the line style follows
  // the outline directly and no filler comes between them.
  r.assign(outline, outline + bytes);
  r.insert(r.end(), std::begin(kConvSolidUserLineStyle), std::end(kConvSolidUserLineStyle));
  r[figures::kPlaneAt] = kConvOutlinePlane;
  // Replaces the low byte of the style word and keeps the high one. The length is written after
  // this because it counts the appended style too: a circle's 34 bytes plus the style's.
  r[figures::kStyleAt] = kConvNormalisedStyleLowByte;
  shared::PutU16LE(r.data() + figures::kLengthAt, static_cast<uint16_t>(r.size()));
  return true;
}

}  // namespace

namespace {

// Turns a record into its current form, normally one record, or several when a fill or composite
// has grown too large. The methods follow counts and offsets inside the record, so
// ConvLaidOutWithin must have accepted it first. The tool is held by reference and must outlive
// the converter.
class RecordConverter {
 public:
  explicit RecordConverter(const FigureRecordTool& tool) : tool_(tool) {}

  // The records one record becomes; false when it cannot be converted.
  bool Convert(const uint8_t* record, ConvRecords* out) const {
    // Results are appended to out, which may already hold some when a later part fails; callers
    // drop the whole list on false.
    switch (figures::RecordKindOf(record)) {
      case shared::FigureKind::FreeCurve: {
        ConvRecord bezier;
        if (!SplineToBezier(record, &bezier)) return false;
        out->push_back(std::move(bezier));
        return true;
      }
      case shared::FigureKind::Fill:
        return ConvertFill(record, out);
      case shared::FigureKind::Composite:
        return ConvertComposite(record, out);
      case shared::FigureKind::TextFrame:
        // The refusal passes upwards, so a composite that holds a text frame is not converted at
        // all.
        return false;
      default: {
        uint32_t size = figures::RecordByteSize(tool_.Store(), record);
        if (size == 0) return false;
        out->emplace_back(record, record + size);
        return true;
      }
    }
  }

 private:
  bool SplineToBezier(const uint8_t* spline, ConvRecord* out) const {
    // The tool writes into a plain buffer, so the room is set aside first and cut afterwards to
    // the length the new record states.
    out->assign(kConvBezierScratchBytes, 0);
    if (!tool_.SplineToBezier(spline, out->data())) return false;
    out->resize(shared::ReadU16LE(out->data() + figures::kLengthAt));
    return true;
  }

  // A fill's outlines and extra blocks, each as its bytes.
  struct ConvFillParts {
    ConvRecord head;  // bytes 0-43
    ConvRecords outlines;
    ConvRecords extras;
  };

  static bool SplitFill(const uint8_t* fill, ConvFillParts* parts) {
    int outlines = shared::ReadU16LE(fill + figures::kFillOutlineCountAt);
    int extras = fill[figures::kFillExtraCountAt];
    uint16_t length = shared::ReadU16LE(fill + figures::kLengthAt);
    int entries = outlines + extras;
    // One slot more than the table has: the fill's length closes the last part, so part i runs
    // from at[i] to at[i + 1]. Offsets 48 and 82 with length 118 give parts of 34 and 36 bytes.
    std::vector<uint16_t> at(static_cast<size_t>(entries) + 1);
    for (int i = 0; i < entries; ++i)
      at[i] = shared::ReadU16LE(fill + figures::kFillTableAt + 2 * i);
    at[entries] = length;
    parts->head.assign(fill, fill + figures::kFillTableAt);
    for (int i = 0; i < entries; ++i) {
      // Offsets may repeat but not fall, and must stay within the length; otherwise a part's size
      // would be negative or its copy would leave the fill.
      if (at[i] > at[i + 1] || at[i + 1] > length) return false;
      const uint8_t* from = fill + at[i];
      if (i < outlines) {
        if (at[i + 1] - at[i] < kConvHeadBytes) return false;
        ConvRecord outline(from, fill + at[i + 1]);
        if (shared::ReadU16LE(from) == 0 &&
            !ConvNormaliseOldOutline(from, size_t(at[i + 1] - at[i]), &outline)) {
          return false;
        }
        parts->outlines.push_back(std::move(outline));
      } else {
        parts->extras.emplace_back(from, fill + at[i + 1]);
      }
    }
    return true;
  }

  // The reverse of SplitFill. Outlines must come before extras, since a part's place in the table
  // is what tells them apart. Offsets count from the fill's start, so the table's room is added
  // before any part: two outlines and one extra take 6 bytes, and the first part starts at 44 + 6
  // = 50.
  static ConvRecord JoinFill(const ConvRecord& head, const ConvRecords& outlines,
                             const ConvRecords& extras) {
    ConvRecord fill = head;
    size_t tableBytes = 2 * (outlines.size() + extras.size());
    fill.resize(fill.size() + tableBytes);
    size_t at = fill.size();
    int entry = 0;
    for (const ConvRecords* list : {&outlines, &extras}) {
      for (const ConvRecord& part : *list) {
        shared::PutU16LE(fill.data() + figures::kFillTableAt + 2 * entry++,
                         static_cast<uint16_t>(at));
        fill.insert(fill.end(), part.begin(), part.end());
        at = fill.size();
      }
    }
    // The head may come from a fill with more outlines than are joined here, so its counts and
    // length are replaced.
    shared::PutU16LE(fill.data() + figures::kFillOutlineCountAt,
                     static_cast<uint16_t>(outlines.size()));
    fill[figures::kFillExtraCountAt] = static_cast<uint8_t>(extras.size());
    shared::PutU16LE(fill.data() + figures::kLengthAt, static_cast<uint16_t>(fill.size()));
    return fill;
  }

  // The fill with its bounding rectangle recomputed from its outlines.
  bool Refreshed(ConvRecord fill, ConvRecords* out) const {
    if (!FdmRefreshFigure(tool_.Store(), fill.data(), 0)) return false;
    out->push_back(std::move(fill));
    return true;
  }

  bool ConvertFill(const uint8_t* fill, ConvRecords* out) const {
    ConvFillParts parts;
    if (!SplitFill(fill, &parts)) return false;
    for (ConvRecord& outline : parts.outlines) {
      if (figures::RecordKindOf(outline.data()) != shared::FigureKind::FreeCurve) continue;
      // ConvLaidOutWithin looks no further than a fill's table, so a spline inside the fill is
      // measured here before the tool follows its lists.
      if (!ConvSplineWithin(outline.data(), outline.size())) return false;
      ConvRecord bezier;
      if (!SplineToBezier(outline.data(), &bezier)) return false;
      bezier[figures::kPlaneAt] = kConvOutlinePlane;
      outline = std::move(bezier);
    }
    ConvRecord whole = JoinFill(parts.head, parts.outlines, parts.extras);
    // Tests the real size, not the record's length field, which is cut to 16 bits and would look
    // small again after 65535 bytes.
    if (whole.size() <= FigureRecordTool::kMaxSimpleRecordBytes) {
      return Refreshed(std::move(whole), out);
    }
    // Too large as one record: each outline becomes a fill of its own with the same head and a
    // copy of the extra blocks, so three outlines give three records.
    for (const ConvRecord& outline : parts.outlines) {
      ConvRecord single = JoinFill(parts.head, {outline}, parts.extras);
      if (single.size() > FigureRecordTool::kMaxSimpleRecordBytes ||
          !Refreshed(std::move(single), out)) {
        return false;
      }
    }
    return true;
  }

  bool ConvertComposite(const uint8_t* composite, ConvRecords* out) const {
    HFDM store = tool_.Store();
    int count = shared::ReadU16LE(composite + figures::kCompositeCountAt);
    ConvRecords children;
    for (int i = 0; i < count; ++i) {
      ConvRecord child(shared::kMaxCompositeBytes);
      uint32_t size = figures::ExtractCompositeChild(store, composite, i, child.data(), false);
      if (size == 0) return false;
      child.resize(size);
      // One child can add several records here, so the list may end up longer than the composite's
      // count.
      if (!Convert(child.data(), &children)) return false;
    }
    ConvRecord whole(composite, composite + figures::RecordByteSize(store, composite));
    // Converted children can be longer than the old ones and are appended in place, so the buffer
    // gets the full composite limit.
    whole.resize(shared::kMaxCompositeBytes);
    // Runs from the last child to the first, so that each removal leaves the indexes still to come
    // unchanged.
    for (int i = count - 1; i >= 0; --i) {
      if (!figures::RemoveCompositeChild(store, whole.data(), i)) return false;
    }
    bool fits = true;
    for (const ConvRecord& child : children) {
      if (!figures::AppendCompositeChild(store, whole.data(), child.data())) {
        fits = false;
        break;
      }
    }
    if (fits) {
      whole.resize(figures::RecordByteSize(store, whole.data()));
      out->push_back(std::move(whole));
      return true;
    }
    // The children do not fit together, so the composite is given up and they stand alone, each
    // taking over its plane.
    for (ConvRecord& child : children) {
      child[figures::kPlaneAt] = composite[figures::kPlaneAt];
      out->push_back(std::move(child));
    }
    return true;
  }

  const FigureRecordTool& tool_;
};

// A byte block freed when the conversion ends, also when it raises.
class ConvScopedBlock {
 public:
  // If this raises, the destructor does not run for the unfinished object, so a null block is
  // never freed; a block built earlier in the same scope still is.
  ConvScopedBlock() : block_(MiscBlockCreate(0, 1)) {
    if (!block_) RaiseMemoryBlockError();
  }
  ~ConvScopedBlock() { MiscBlockFree(block_); }
  ConvScopedBlock(const ConvScopedBlock&) = delete;
  ConvScopedBlock& operator=(const ConvScopedBlock&) = delete;
  MISCBLOCK Get() const { return block_; }

 private:
  MISCBLOCK block_;
};

}  // namespace

int FigureRecordTool::ConvertFigureSet(uint32_t source, uint32_t target, int* count) const {
  if (count) *count = 0;
  uint32_t bytes = MiscBlockSize(source);
  if (bytes < kConvHeadBytes) return 0;
  ConvRecord record(bytes);
  if (MiscBlockRead(source, 0, bytes, record.data()) != bytes) return 0;
  if (!ConvLaidOutWithin(store_, record.data(), bytes)) return 0;
  ConvRecords converted;
  // The conversion is finished in memory before target is touched, so a refused record leaves
  // target as it was. The results then go in one after another at its growing end.
  if (!RecordConverter(*this).Convert(record.data(), &converted)) return 0;
  for (const ConvRecord& r : converted) {
    uint32_t end = MiscBlockSize(target);
    if (MiscBlockInsert(target, end, static_cast<uint32_t>(r.size()), r.data()) != r.size()) {
      return 0;
    }
  }
  if (count) *count = static_cast<int>(converted.size());
  return 1;
}

void FigureRecordTool::ConvertPageFigures(const FDMPAGESET& pageSet, int page) const {
  ConvScopedBlock source, target;
  int figures = FdmGetFigureCount(store_, &pageSet, page);
  if (figures < 0) RaiseFigureStoreError(store_);
  ConvRecord buffer(shared::kMaxCompositeBytes);
  for (int n = 0; n < figures; ++n) {
    // The page is selected again for each figure, because replacing a figure selects the edit page
    // in between.
    if (!FdmSelectPage(store_, &pageSet, page) ||
        !FdmReadFigure(store_, n, buffer.data(), static_cast<int>(buffer.size()), FDM_PART_WHOLE)) {
      RaiseFigureStoreError(store_);
    }
    shared::FigureKind kind = figures::RecordKindOf(buffer.data());
    if (kind != shared::FigureKind::FreeCurve && kind != shared::FigureKind::Fill &&
        kind != shared::FigureKind::Composite) {
      continue;
    }
    uint32_t size = figures::RecordByteSize(store_, buffer.data());
    MiscBlockClear(source.Get());
    MiscBlockClear(target.Get());
    if (MiscBlockInsert(source.Get(), 0, size, buffer.data()) != size) RaiseMemoryBlockError();
    int written = 0;
    // The new records are complete before the old figure is deleted, so a failed conversion raises
    // while figure n is still on the page.
    if (!ConvertFigureSet(source.Get(), target.Get(), &written) || written == 0) {
      ThrowDocumentError(kConvFailed);
    }
    if (!FdmSelectEditPage(store_, &pageSet, page) || !FdmDeleteFigure(store_, n)) {
      RaiseFigureStoreError(store_);
    }
    uint32_t at = 0;
    for (int i = 0; i < written; ++i) {
      uint8_t head[kConvHeadBytes];
      if (MiscBlockRead(target.Get(), at, kConvHeadBytes, head) != kConvHeadBytes) {
        ThrowDocumentError(kConvFailed);
      }
      uint32_t length = shared::ReadU16LE(head + figures::kLengthAt);
      ConvRecord record(length);
      if (MiscBlockRead(target.Get(), at, length, record.data()) != length) {
        ThrowDocumentError(kConvFailed);
      }
      if (!FdmInsertFigure(store_, n + i, record.data())) RaiseFigureStoreError(store_);
      at += length;
    }
    // Steps over the new records so that they are not converted again. If figure 2 of 5 becomes
    // three records, they take places 2 to 4, n goes to 4 and the count to 7, and the loop
    // continues at 5 with the old figure 3.
    n += written - 1;
    figures += written - 1;
  }
}
