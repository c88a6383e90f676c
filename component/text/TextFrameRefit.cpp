// The refit of text frames to new rectangles: the buffer of old frame
// rectangles, their collection and offsetting, the re-layout of one or all
// text frames of a record at a scale, and the scaling of a frame's
// characters.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "figures/CompositeRecord.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "figures/FrameRecord.h"
#include "geometry/GeometryTypes.h"
#include "view/errors/LibraryErrors.h"
#include "text/TextFrameEditor.h"
#include "text/TextFrameRecords.h"
#include "shell/services/UnitConversions.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

using shared::FigureKind;

namespace {

constexpr int kPercent = 100;
// The fit mode of a frame record: 0 keeps its rectangle, 1 and 2 follow
// the text.
constexpr int kFitModeAt = 62;
constexpr uint8_t kFitModeMask = 0x03;
// The frame's new sides at the achieved percentage are rounded up by this
// much before the percentage is taken off.
constexpr double kRoundUp = 99;
constexpr double kPerPercent = 0.01;
constexpr size_t kWorkingCopyBytes = CFigureObject::kMaxBoundsRecordBytes;
// Far past the largest character size in the internal unit (250 pt is
// 3527), and small enough to convert without overflow.
constexpr int64_t kFarPastLargestSize = 1 << 20;

FDMRECT ReadRect(const uint8_t* at) {
  return {shared::ReadI32LE(at), shared::ReadI32LE(at + 4), shared::ReadI32LE(at + 8),
          shared::ReadI32LE(at + 12)};
}

void PutRect(uint8_t* at, const FDMRECT& r) {
  shared::PutI32LE(at, r.left);
  shared::PutI32LE(at + 4, r.top);
  shared::PutI32LE(at + 8, r.right);
  shared::PutI32LE(at + 12, r.bottom);
}

// A line spacing as its 16-bit field holds it: held to the field's range.
uint16_t SpacingField(double spacing) {
  return static_cast<uint16_t>(std::clamp(spacing, 0.0, double{UINT16_MAX}));
}

// A rectangle of width and height centred on centre, both halves taken
// with integer division.
FDMRECT CentredRect(FDMPOINT centre, int32_t width, int32_t height) {
  return {geometry::SaturatedInt32(double{centre.x} - width / 2),
          geometry::SaturatedInt32(double{centre.y} - height / 2),
          geometry::SaturatedInt32(double{centre.x} + width / 2),
          geometry::SaturatedInt32(double{centre.y} + height / 2)};
}

// Whether child i of a composite is a text frame lying whole inside the
// composite with its rectangle: the children collected and re-laid out.
bool HoldsTextFrameAt(const uint8_t* composite, int i) {
  return ChildKind(composite, i) == static_cast<int>(FigureKind::LargeTextFrame) &&
         ChildLength(composite, i) >= figures::kTextFrameRectAt + CTextFrameEditor::kRectEntryBytes;
}

// While it lives, the document's page set is a temporary one with the
// document's page counts; the document's own page set and current page
// come back when it goes, however the scope is left.
class TemporaryPageSetScope {
 public:
  explicit TemporaryPageSetScope(ITextFrameDocument* document)
      : document_(document),
        saved_(*document->EditablePageSet()),
        savedPage_(document->GetCurrentPage()) {}
  ~TemporaryPageSetScope() {
    if (created_)
      ReleaseTemporaryPageSet(document_->FigureStore(), document_->EditablePageSet(), true);
    *document_->EditablePageSet() = saved_;
    document_->SetCurrentPage(savedPage_);
  }
  TemporaryPageSetScope(const TemporaryPageSetScope&) = delete;
  TemporaryPageSetScope& operator=(const TemporaryPageSetScope&) = delete;

  // Raises the memory-block error when the page set cannot be made.
  void Create() {
    if (CreateTemporaryPageSet(document_->FigureStore(), document_->EditablePageSet(), false,
                               document_->GetNormalPageCount(),
                               document_->GetBackPageCount()) != 0) {
      RaiseMemoryBlockError();
    }
    created_ = true;
  }

 private:
  ITextFrameDocument* document_;
  shared::PageSetRecord saved_;
  int savedPage_;
  bool created_ = false;
};

}  // namespace

int CTextFrameEditor::AllocRectBuffer() {
  FreeRectBuffer();
  rectBuffer_ = MiscBlockCreate(0, 1);
  if (!rectBuffer_) RaiseMemoryBlockError();
  return 1;
}

int CTextFrameEditor::FreeRectBuffer() {
  if (rectBuffer_) MiscBlockFree(rectBuffer_);
  rectBuffer_ = 0;
  return 1;
}

int16_t CTextFrameEditor::CollectTextFrameRects(const uint8_t* record, FDMRECT* out) {
  if (!record) return kNoTextFrames;
  const FigureKind kind = figures::RecordKindOf(record);
  if (kind == FigureKind::TextFrame || kind == FigureKind::LargeTextFrame) {
    *out = ReadRect(record + figures::kTextFrameRectAt);
    return figures::IsSimpleTextFrame(record) ? kOneSimpleTextFrame : kOneTextFrame;
  }
  if (kind != FigureKind::Composite ||
      record[figures::kCompositeSubtypeAt] == figures::kMeasureLine) {
    return kNoTextFrames;
  }
  HFDM store = document_ ? document_->FigureStore() : nullptr;
  const uint32_t size = figures::RecordByteSize(store, record);
  if (size == 0 || size > kWorkingCopyBytes) return kNoWorkingCopy;
  std::vector<uint8_t> copy(record, record + size);
  int16_t result = kNoTextFrames;
  const int count = shared::ReadU16LE(copy.data() + figures::kCompositeCountAt);
  for (int i = 0; i < count; ++i) {
    if (!HoldsTextFrameAt(copy.data(), i)) continue;
    uint8_t entry[kRectEntryBytes];
    std::memcpy(entry, ChildRecordPointer(copy.data(), i) + figures::kTextFrameRectAt,
                sizeof entry);
    if (!rectBuffer_ || MiscBlockInsert(rectBuffer_, MiscBlockSize(rectBuffer_), sizeof entry,
                                        entry) != sizeof entry) {
      RaiseMemoryBlockError();
    }
    *out = ReadRect(entry);
    result = kCompositeTextFrames;
  }
  return result;
}

int CTextFrameEditor::OffsetRects(int32_t dx, int32_t dy) {
  if (!rectBuffer_) return 0;
  const uint32_t bytes = MiscBlockSize(rectBuffer_);
  for (uint32_t at = 0; at + kRectEntryBytes <= bytes; at += kRectEntryBytes) {
    uint8_t entry[kRectEntryBytes];
    if (MiscBlockRead(rectBuffer_, at, sizeof entry, entry) != sizeof entry)
      RaiseMemoryBlockError();
    FDMRECT r = ReadRect(entry);
    PutRect(entry, {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy});
    if (MiscBlockOverwrite(rectBuffer_, at, sizeof entry, entry) != sizeof entry) {
      RaiseMemoryBlockError();
    }
  }
  return 1;
}

int16_t CTextFrameEditor::RelayoutOneFrame(const uint8_t* frame, uint8_t* out, size_t room,
                                           int* index, int mode, int sx, int sy,
                                           const FDMRECT& rect) {
  if (figures::RecordKindOf(frame) != FigureKind::LargeTextFrame) return kRelayoutSameSize;
  HFDM store = document_->FigureStore();
  const uint32_t frameSize = figures::RecordByteSize(store, frame);
  if (frameSize == 0) return kRelayoutFailed;
  const int page = document_->GetBackPageCount() + 1;
  shared::PageSetRecord* pageSet = document_->EditablePageSet();
  auto* storeSet = reinterpret_cast<const FDMPAGESET*>(pageSet);
  // The frame lands behind the page's last figure: that is its number.
  const int n = FdmGetFigureCount(store, storeSet, page);
  std::vector<uint8_t> copy(frame, frame + frameSize);
  if (n < 0 || !document_->AppendFigureTo(pageSet, page, copy.data())) return kRelayoutFailed;
  int kind = 0;
  int before = 0;
  int after = 0;
  FdmGetFigureInfo(store, storeSet, page, n, &kind, &before);
  if (!ScaleTextFrame(page, n, mode, sx, sy, rect)) return kRelayoutFailed;
  if (!FdmGetFigureInfo(store, storeSet, page, n, &kind, &after) || after <= 0 ||
      static_cast<size_t>(after) > std::min(room, kWorkingCopyBytes) ||
      !FdmSelectPage(store, storeSet, page) ||
      FdmReadFigure(store, n, out, after, FDM_PART_WHOLE) <= 0) {
    return kRelayoutFailed;
  }
  ++*index;
  return after == before ? kRelayoutSameSize : kRelayoutResized;
}

int16_t CTextFrameEditor::RelayoutTextFrames(uint8_t* record, size_t room, int mode, int sx, int sy,
                                             const FDMRECT& rect) {
  if (!document_ || !record) return kRelayoutFailed;
  HFDM store = document_->FigureStore();
  const FigureKind kind = figures::RecordKindOf(record);
  std::vector<uint8_t> out(kWorkingCopyBytes);
  int index = 0;
  if (kind == FigureKind::LargeTextFrame || kind == FigureKind::TextFrame) {
    // A lone frame is laid out in a temporary page set as a composite's
    // frames are, so that the document's own pages never take it.
    TemporaryPageSetScope scope(document_);
    scope.Create();
    const int16_t result =
        RelayoutOneFrame(record, out.data(), out.size(), &index, mode, sx, sy, rect);
    if (result == kRelayoutFailed || kind == FigureKind::TextFrame) return result;
    const uint32_t size = figures::RecordByteSize(store, out.data());
    if (size == 0 || size > room) return kRelayoutFailed;
    std::memcpy(record, out.data(), size);
    return result;
  }
  if (kind != FigureKind::Composite || !rectBuffer_) return kRelayoutFailed;
  const uint32_t recordSize = figures::RecordByteSize(store, record);
  if (recordSize == 0 || recordSize > kWorkingCopyBytes) return kRelayoutFailed;
  std::vector<uint8_t> composite(kWorkingCopyBytes, 0);
  std::memcpy(composite.data(), record, recordSize);
  int16_t combined = kRelayoutFailed;
  uint32_t entryAt = 0;
  const int count = shared::ReadU16LE(composite.data() + figures::kCompositeCountAt);
  for (int i = 0; i < count; ++i) {
    if (!HoldsTextFrameAt(composite.data(), i)) continue;
    uint8_t entry[kRectEntryBytes];
    if (MiscBlockRead(rectBuffer_, entryAt, sizeof entry, entry) != sizeof entry) {
      RaiseMemoryBlockError();
    }
    entryAt += kRectEntryBytes;
    std::vector<uint8_t> child(kWorkingCopyBytes);
    if (!CopyChildRecord(store, composite.data(), i, child.data(), child.size())) continue;
    int16_t result = kRelayoutFailed;
    {
      TemporaryPageSetScope scope(document_);
      scope.Create();
      result = RelayoutOneFrame(child.data(), out.data(), out.size(), &index, mode, sx, sy,
                                ReadRect(entry));
    }
    if (result == kRelayoutFailed) continue;
    if (!figures::RemoveCompositeChild(store, composite.data(), i) ||
        !figures::InsertCompositeChild(store, composite.data(), i, out.data())) {
      return kRelayoutFailed;
    }
    if (result == kRelayoutResized || combined != kRelayoutResized) combined = result;
  }
  const uint32_t size = figures::RecordByteSize(store, composite.data());
  if (size == 0 || size > room) return kRelayoutFailed;
  std::memcpy(record, composite.data(), size);
  return combined;
}

int CTextFrameEditor::ScaleTextFrame(int page, int index, int mode, int percent, int,
                                     const FDMRECT& rect) {
  if (!LoadFrame(page, index)) return 0;
  const FDMRECT r0 = GetFrameRect();
  const FDMPOINT centre{static_cast<int32_t>((int64_t{r0.left} + r0.right) / 2),
                        static_cast<int32_t>((int64_t{r0.top} + r0.bottom) / 2)};
  PrepareFrame();
  if (!IsValid()) return 0;
  const int64_t v = std::llabs(int64_t{percent});
  uint8_t* record = FrameRecord();
  const int32_t size = CharSizeInternal();
  const int32_t spacing = LineSpacing();
  const int32_t d = InternalToTenthPoint(size);
  const int32_t width = geometry::SaturatedInt32(double{rect.right} - rect.left);
  const int32_t height = geometry::SaturatedInt32(double{rect.bottom} - rect.top);
  FDMRECT target = r0;
  if ((d == kMinCharSizeTenths && v <= kPercent) || (d == kMaxCharSizeTenths && v >= kPercent)) {
    target = CentredRect(centre, width, height);
  } else if (mode == 0 && d > 0) {
    // A size far past the upper limit counts as past it.
    const int32_t scaled =
        static_cast<int32_t>(std::min<int64_t>(v * size / kPercent, kFarPastLargestSize));
    const int32_t scaledTenths = InternalToTenthPoint(scaled);
    if (scaledTenths < kMinCharSizeTenths || scaledTenths > kMaxCharSizeTenths) {
      const int32_t limit = std::clamp(scaledTenths, kMinCharSizeTenths, kMaxCharSizeTenths);
      const double achieved = limit * static_cast<double>(kPercent) / d;
      SetRecordCharSize(record, TenthPointToInternal(limit));
      shared::PutU16LE(record + figures::kTextFrameLineSpacingAt,
                       SpacingField(std::trunc(achieved * spacing * kPerPercent)));
      target = CentredRect(
          centre, geometry::SaturatedInt32(std::trunc((achieved * width + kRoundUp) * kPerPercent)),
          geometry::SaturatedInt32(std::trunc((achieved * height + kRoundUp) * kPerPercent)));
    } else {
      SetRecordCharSize(record, scaled);
      shared::PutU16LE(record + figures::kTextFrameLineSpacingAt,
                       SpacingField(static_cast<double>(v * spacing / kPercent)));
    }
  }
  InvalidateMeasures();
  RelayoutFromRecord();
  SetFrameRect(target);
  RefreshFrame();
  const int32_t newSize = CharSizeInternal();
  EndEditing(kEndCommit);
  RelayoutStoredFrame(page, index, size, newSize);
  return 1;
}

int CTextFrameEditor::RelayoutStoredFrame(int page, int index, int32_t oldSize, int32_t newSize) {
  recordPage_ = page;
  if (!ReadFrameRecord(index) || LoadFrameText() != 0) return 0;
  // Every character's size follows the frame's by the same factor, within
  // the sizes a record holds.
  const int32_t largest = TenthPointToInternal(kMaxCharSizeTenths);
  auto scale = [&](uint8_t* attributes) {
    const int32_t own = shared::ReadU16LE(attributes + textstore::kAttrSizeAt);
    const int32_t bits = own & textstore::kAttrSizeMask;
    if (bits == 0 || oldSize <= 0 || newSize == oldSize) return;
    const int32_t scaled = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{bits} * newSize / oldSize, 1, largest));
    shared::PutU16LE(attributes + textstore::kAttrSizeAt,
                     static_cast<uint16_t>((own & ~textstore::kAttrSizeMask) | scaled));
  };
  const int positions = CharCount() + 2;
  std::vector<uint8_t> attrs(static_cast<size_t>(positions) * textstore::kAttributeBytes);
  std::vector<uint8_t> fonts(static_cast<size_t>(positions) * textstore::kFontRecordBytes);
  ReadRange(0, positions, nullptr, attrs.data(), fonts.data());
  for (int p = 0; p < positions; ++p) scale(attrs.data() + p * textstore::kAttributeBytes);
  OverwriteRecords(0, positions, attrs.data(), fonts.data());
  scale(sharedAttributes_.data());
  // The frame keeps the rectangle the refit gave it, also where its first
  // line would have it grow; a frame that follows its text takes its text's.
  std::array<uint8_t, kRectEntryBytes> rect{};
  std::memcpy(rect.data(), WorkRecord() + figures::kTextFrameRectAt, rect.size());
  InitLayoutValues();
  Reflow(1, 0, CharCount() + 1, 0);
  if ((WorkRecord()[kFitModeAt] & kFitModeMask) == 0) {
    std::memcpy(WorkRecord() + figures::kTextFrameRectAt, rect.data(), rect.size());
  }
  // The laid-out frame goes in first, the old one is removed after.
  if (StoreFrameText(index) != 0) return 0;
  DeleteFrameRecord(index + 1);
  return 1;
}
