// Drives every entry of the figure store that takes a caller's record over
// arbitrary bytes, and checks what must hold whatever the bytes are: a
// record the store calls bad (its whole size refused) is refused by every
// entry that walks it with the bad-record error and changes nothing; a
// record it accepts is stored and read back byte for byte. Shared by the
// fuzz target and the corpus replay test.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "bwfdm/FdmError.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"

namespace fdmtest {

// Records that claim more than this are skipped (only a large image frame
// may be that long).
inline constexpr uint32_t kMaxExercisedBytes = 65536;
// The kinds' length fields all end by byte 30 (the i32 at 22 of kind 21,
// the place at 26 of a kind-22 text frame).
inline constexpr size_t kLengthFieldsEnd = 30;
// A kind-22 text frame whose place at 26 is not 0xFFFFFFFF keeps its text
// in the page set's text block: the record is its 72-byte head and the u32
// at 4 its area's length (at least those 72 bytes).
inline constexpr size_t kTextFrameHead = 72;
inline constexpr uint32_t kTextInRecord = 0xFFFFFFFF;
inline constexpr uint32_t kNewTextArea = 0xFFFFFFFE;
// The style word and the count of a record of kinds 0-9.
inline constexpr size_t kBuildingHeadBytes = 18;
// Buffers for the calls that may grow a record: the largest record of a
// kind with attached data.
inline constexpr size_t kGrowthRoom = 28000;

struct CallerBytes {
  std::vector<uint8_t> bytes;
  uint32_t declared;  // the whole length the record's own field gives
};

inline uint32_t LittleEndian(const std::vector<uint8_t>& b, size_t at, int width) {
  uint32_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = (v << 8) | b[at + i];
  return v;
}

// What a caller hands the store for these input bytes: the input cut or
// zero-padded to the length its own length field names (and never shorter
// than that field), so that reading past the record's end leaves the buffer.
inline std::optional<CallerBytes> CallerRecord(const uint8_t* data, size_t size) {
  std::vector<uint8_t> head(data, data + std::min(size, kLengthFieldsEnd));
  head.resize(kLengthFieldsEnd, 0);
  int kind = head[2] & 0x1F;
  uint32_t declared;
  size_t fieldEnd;
  switch (kind) {
    case 12:
      declared = 42;
      fieldEnd = 6;
      break;
    case 20:
      declared = 72;
      fieldEnd = 4;
      break;
    case 21:
      declared = std::min<uint32_t>(LittleEndian(head, 22, 4), 0x7FFFFFFF);
      fieldEnd = 26;
      break;
    case 22:
      declared = LittleEndian(head, 4, 4);
      fieldEnd = 8;
      if (declared >= kTextFrameHead) {
        // A claim that covers the head is read with the place of the text
        // (+26), which decides the length too.
        fieldEnd = 30;
        if (LittleEndian(head, 26, 4) != kTextInRecord) declared = kTextFrameHead;
      }
      break;
    default:
      declared = LittleEndian(head, 4, 2);
      fieldEnd = 6;
      // A record of kinds 0-9 whose length is 0 is one being built: its
      // buffer holds at least the head its content length is computed from.
      if (kind <= 9 && declared == 0) fieldEnd = kBuildingHeadBytes;
  }
  if (declared > kMaxExercisedBytes && kind == 21) return std::nullopt;
  // A longer claim of another kind passes every limit: the store must
  // refuse it from the length field alone.
  size_t kept = std::max<size_t>(declared > kMaxExercisedBytes ? 0 : declared, fieldEnd);
  std::vector<uint8_t> bytes(data, data + std::min(size, kept));
  bytes.resize(kept, 0);
  return CallerBytes{bytes, declared};
}

class FigureStoreExerciser {
 public:
  FigureStoreExerciser(HFDM store, const FDMPAGESET& pageSet, int page)
      : store_(store), set_(pageSet), page_(page) {}

  // Null when every rule above held, else the entries that broke one.
  const char* Exercise(const uint8_t* data, size_t size) {
    std::optional<CallerBytes> caller = CallerRecord(data, size);
    if (!caller) return nullptr;
    const std::vector<uint8_t>& r = caller->bytes;
    // Whether the store takes the record: walking it for its bounds refuses
    // a damaged one (a coordinate out of range is no damage).
    uint8_t bounds[FDM_BOUNDS_BYTES];
    bool valid = FdmGetFigureBounds(store_, r.data(), bounds, 0) ||
                 FdmGetLastError(store_) != FDM_ERROR_BAD_RECORD;
    // Its size reads only its own fields: it answers for every record the
    // store takes (and for some whose damage lies in a child), with the
    // length the record gives, or refuses with the bad-record error.
    int whole = FdmGetRecordSize(store_, r.data(), 1);
    if (whole != 0 && static_cast<uint32_t>(whole) != caller->declared) return "record size";
    if (whole == 0 && (valid || FdmGetLastError(store_) != FDM_ERROR_BAD_RECORD)) {
      return "record size";
    }
    // The content length also serves records being built: it may answer for
    // a record the other entries refuse, but never exceed a valid one.
    int content = FdmGetRecordSize(store_, r.data(), 0);
    if (valid && (content <= 0 || content > whole)) return "content size";
    if (!ReadOnlyEntries(r, valid)) return "bounds, hit tests and flattening";
    if (!MappingEntries(r, valid)) return "move, transform, scale, mirror and refresh";
    if (!AttachedData(r, valid)) return "attached data";
    if (!StoreEntries(r, valid)) return "replace, insert, append, read and page hit tests";
    return nullptr;
  }

 private:
  // A bad record fails with the bad-record error; a good one may fail for
  // reasons of its own (a coordinate out of range).
  bool Refused(bool valid, int result) const {
    return valid || (result == 0 && FdmGetLastError(store_) == FDM_ERROR_BAD_RECORD);
  }

  bool ReadOnlyEntries(const std::vector<uint8_t>& r, bool valid) {
    uint8_t bounds[FDM_BOUNDS_BYTES];
    const FDMRECT rect{-1000, -1000, 1000, 1000};
    int part = 0;
    FDMPOINT point{};
    std::vector<int32_t> points(1 + 2 * kFlattenPoints);
    bool held = Refused(valid, FdmGetFigureBounds(store_, r.data(), bounds, FDM_BOUNDS_WITH_LINE));
    for (int form : {FDM_HIT_INSIDE, FDM_HIT_MEETS, FDM_HIT_OUTLINE}) {
      held = held && Refused(valid, FdmHitRect(store_, r.data(), &rect, form));
    }
    // A hit test answers 0 for a miss too; a bad record still leaves its
    // error.
    held = held && Refused(valid, FdmHitPoint(store_, r.data(), 10, 10, 50, &part));
    held = held && Refused(valid, FdmArcPointAt(store_, &point, r.data(), 1234));
    held = held && Refused(valid, FdmGetPolygonPoints(store_, r.data(), points.data(),
                                                      kFlattenPoints, int(points.size() * 4)));
    held =
        held && Refused(valid, FdmPointListInfo(store_, r.data(), kFlattenPoints, points.data()));
    return held;
  }

  // Each mapping works on an exact copy; a failure leaves it as it was.
  bool MappingEntries(const std::vector<uint8_t>& r, bool valid) {
    // A turn with a scale and a move.
    const FDMMATRIX m{0.75, -0.6, 30, 0.6, 0.75, -40, 1.2, 1.2, 38.66};
    auto mapped = [&](auto call) {
      std::vector<uint8_t> copy = r;
      int ok = call(copy.data());
      return Refused(valid, ok) && (ok || copy == r);
    };
    return mapped([&](uint8_t* c) { return FdmMoveFigure(store_, c, 7, -3); }) &&
           mapped([&](uint8_t* c) { return FdmTransformFigure(store_, c, &m); }) &&
           mapped([&](uint8_t* c) { return FdmScaleFigure(store_, c, 100, -50, 150, 40); }) &&
           mapped([&](uint8_t* c) { return FdmMirrorFigure(store_, c, FDM_MIRROR_X); }) &&
           mapped([&](uint8_t* c) { return FdmRefreshFigure(store_, c, 1); });
  }

  bool AttachedData(const std::vector<uint8_t>& r, bool valid) {
    uint8_t data[256];
    for (int key = 1; key <= 6; ++key) {
      int got = FdmGetFigureData(store_, r.data(), key, data, sizeof data);
      if (!valid && (got != 0 || FdmGetLastError(store_) != FDM_ERROR_BAD_RECORD)) return false;
    }
    std::vector<uint8_t> room = r;
    room.resize(std::max(room.size(), kGrowthRoom), 0);
    const uint8_t name[16] = {'n', 'a', 'm', 'e'};
    int set = FdmSetFigureData(store_, room.data(), 1, name, sizeof name);
    if (!Refused(valid, set)) return false;
    // Whatever was added leaves a record the store still reads.
    return !set || FdmGetRecordSize(store_, room.data(), 1) != 0;
  }

  bool StoreEntries(const std::vector<uint8_t>& r, bool valid) {
    if (!FdmSelectPage(store_, &set_, page_) || !FdmSelectEditPage(store_, &set_, page_) ||
        !FdmClearPage(store_, &set_, page_)) {
      return false;
    }
    const uint8_t kept[24] = {0, 0, 0x00, 0x60, 24, 0};  // a point at the origin
    if (!FdmAppendFigure(store_, kept)) return false;
    if (valid && NamesTextArea(r)) return TextAreaEntries(r, kept);
    bool held = Refused(valid, FdmReplaceFigure(store_, 0, r.data())) &&
                Refused(valid, FdmInsertFigure(store_, 0, r.data())) &&
                Refused(valid, FdmAppendFigure(store_, r.data()));
    int count = FdmGetFigureCount(store_, &set_, page_);
    if (!valid) return held && count == 1 && ReadBack(0) == std::vector<uint8_t>(kept, kept + 24);
    if (!held || count != 3) return false;
    for (int n = 0; n < count; ++n) {
      if (ReadBack(n) != r) return false;
      uint8_t info[FDM_FIGURE_INFO_BYTES];
      FdmReadFigureHeader(store_, n, info);
      uint8_t head[FDM_HEAD_BYTES];
      int got = FdmReadFigure(store_, n, head, sizeof head, FDM_PART_HEAD);
      if (got != static_cast<int>(std::min<size_t>(r.size(), FDM_HEAD_BYTES))) return false;
    }
    return PageHitsAsRecord(r, count) && FdmClearPage(store_, &set_, page_) == 1;
  }

  static bool NamesTextArea(const std::vector<uint8_t>& r) {
    return (r[2] & 0x1F) == 22 && r.size() == kTextFrameHead &&
           LittleEndian(r, 26, 4) != kTextInRecord;
  }

  // A frame whose text lies in the text block: one asking for a new area is
  // stored with the area's place and length filled in; one naming an area
  // the (empty) text block does not hold is refused and changes nothing.
  bool TextAreaEntries(const std::vector<uint8_t>& r, const uint8_t* kept) {
    const bool asks = LittleEndian(r, 26, 4) == kNewTextArea;
    auto answered = [&](int result) {
      return asks ? result == 1 : result == 0 && FdmGetLastError(store_) == FDM_ERROR_BAD_RECORD;
    };
    bool held = answered(FdmReplaceFigure(store_, 0, r.data())) &&
                answered(FdmInsertFigure(store_, 0, r.data())) &&
                answered(FdmAppendFigure(store_, r.data()));
    const int count = FdmGetFigureCount(store_, &set_, page_);
    if (!asks) return held && count == 1 && ReadBack(0) == std::vector<uint8_t>(kept, kept + 24);
    if (!held || count != 3) return false;
    for (int n = 0; n < count; ++n) {
      std::vector<uint8_t> stored = ReadBack(n);
      if (stored.size() != r.size() || LittleEndian(stored, 4, 4) != kTextFrameHead) return false;
      // The place and the length are the store's; every other byte is kept.
      std::copy(r.begin() + 4, r.begin() + 8, stored.begin() + 4);
      std::copy(r.begin() + 26, r.begin() + 30, stored.begin() + 26);
      if (stored != r) return false;
    }
    return FdmClearPage(store_, &set_, page_) == 1;
  }

  // The page's hit tests, answered from the bounds the store keeps, take all
  // copies of the record where the record's own tests hit it, and none where
  // they miss it.
  bool PageHitsAsRecord(const std::vector<uint8_t>& r, int copies) {
    const FDMRECT rect{-1000, -1000, 1000, 1000};
    std::vector<int32_t> found(static_cast<size_t>(copies));
    int point = FdmHitPoint(store_, r.data(), 10, 10, 50, nullptr) != FDM_HIT_NONE ? copies : 0;
    if (FdmHitPagePoint(store_, 10, 10, 50, found.data(), copies) != point) return false;
    for (int form : {FDM_HIT_INSIDE, FDM_HIT_MEETS, FDM_HIT_OUTLINE}) {
      int expected = FdmHitRect(store_, r.data(), &rect, form) ? copies : 0;
      if (FdmHitPageRect(store_, &rect, form, found.data(), copies) != expected) return false;
    }
    return true;
  }

  std::vector<uint8_t> ReadBack(int n) {
    int kind = 0, size = 0;
    if (!FdmGetFigureInfo(store_, &set_, page_, n, &kind, &size)) return {};
    std::vector<uint8_t> buffer(size);
    int got = FdmReadFigure(store_, n, buffer.data(), size, FDM_PART_WHOLE);
    buffer.resize(got > 0 ? got : 0);
    return buffer;
  }

  static constexpr int kFlattenPoints = 64;

  HFDM store_;
  FDMPAGESET set_;
  int page_;
};

}  // namespace fdmtest
