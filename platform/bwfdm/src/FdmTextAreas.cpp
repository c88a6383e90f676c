// The data areas of text frames in a page set's text block: placed when a
// frame (or a composite holding such frames) is stored, copied with the
// frames of a copied slot, and taken out again when their frames go, the
// areas behind moving up.
#include <algorithm>
#include <set>

#include "FdmPageSet.h"
#include "bwfdm/FdmError.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"

namespace fdm {
namespace {

constexpr uint32_t kAreaLengthAt = 4;
constexpr uint32_t kPlaceAt = 26;
constexpr uint32_t kInRecord = 0xFFFFFFFF;
constexpr uint32_t kNewArea = 0xFFFFFFFE;  // -2: the store reserves the area

bool InBlock(const TextArea& area, uint32_t blockBytes) {
  return area.length <= blockBytes && area.at <= blockBytes - area.length;
}

bool SameArea(const TextArea& a, const TextArea& b) { return a.at == b.at && a.length == b.length; }

// Where the place field of an area of a slot's figure i lies in the entry
// block.
uint32_t PlaceFieldAt(const IndexedSlot& slot, size_t i, const TextArea& area) {
  return slot.start + slot.figures[i].offset + kEntryHead + area.field;
}

void WritePlace(uint32_t entryBlock, uint32_t fieldAt, uint32_t at) {
  uint8_t place[4];
  PutU32LE(place, at);
  if (MiscBlockOverwrite(entryBlock, fieldAt, 4, place) != 4) FailBlock();
}

// Members nested deeper than this are not followed (a record check refuses
// them long before).
constexpr int kDeepestMember = 16;

// The frames among the bytes [r, r + length) that name places in the text
// block, their place fields counted from base: a kind-22 frame's own place,
// a composite's members'. With places: also the frames asking for a new
// area (-2).
void CollectPlaces(const uint8_t* r, uint32_t length, uint32_t base, int depth, bool asking,
                   std::vector<TextArea>& out) {
  if (length < kTextFrameBytes && length < static_cast<uint32_t>(kCompositeTableAt)) return;
  const int kind = KindOf(r);
  if (kind == kOwnTextFrame && length >= kTextFrameBytes) {
    const uint32_t at = ReadU32LE(r + kPlaceAt);
    if (at == kInRecord || ((at == kNewArea || at == FDM_TEXT_HELD) && !asking)) return;
    out.push_back({at, ReadU32LE(r + kAreaLengthAt), base + kPlaceAt});
    return;
  }
  if (kind != kComposite || depth >= kDeepestMember) return;
  const uint32_t whole = std::min<uint32_t>(ReadU16LE(r + kLengthAt), length);
  const uint32_t count = ReadU16LE(r + kContainerCountAt);
  if (kCompositeTableAt + 2 * count > whole) return;
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t offset = ReadU16LE(r + kCompositeTableAt + 2 * i);
    if (offset < kCompositeTableAt + 2 * count || offset >= whole) return;
    CollectPlaces(r + offset, whole - offset, base + offset, depth + 1, asking, out);
  }
}

}  // namespace

std::vector<TextArea> HeldAndNamedAreasIn(const uint8_t* record, uint32_t length) {
  std::vector<TextArea> areas;
  if (length >= kLengthAt) CollectPlaces(record, length, 0, 0, true, areas);
  std::erase_if(areas, [](const TextArea& a) { return a.at == kNewArea; });
  return areas;
}

std::vector<TextArea> TextAreasIn(const uint8_t* record, uint32_t length) {
  std::vector<TextArea> areas;
  if (length >= kLengthAt) CollectPlaces(record, length, 0, 0, false, areas);
  return areas;
}

PlacedRecord::PlacedRecord(const PageSet& set, const void* record, std::span<const TextArea> kept,
                           std::span<const TextArea> placed)
    : textBlock_(set.TextBlock()), given_(static_cast<const uint8_t*>(record)) {
  if (!record) Fail(FDM_ERROR_BAD_ARGUMENT);
  const uint8_t* r = given_;
  size_ = WholeSize(CheckedRecord(record));
  const int kind = KindOf(r);
  if (kind != kOwnTextFrame && kind != kComposite) return;
  std::vector<TextArea> places;
  CollectPlaces(r, size_, 0, 0, true, places);
  if (places.empty()) return;
  own_.assign(r, r + size_);
  const uint32_t blockBytes = MiscBlockSize(textBlock_);
  // Areas a copy carries behind its record, in member order.
  const uint8_t* held = r + size_;
  for (const TextArea& named : places) {
    if (named.at == FDM_TEXT_HELD && kind == kComposite) {
      if (named.length < kTextFrameBytes) Fail(FDM_ERROR_BAD_RECORD);
      PutU32LE(own_.data() + named.field, AppendArea(held, named.length));
      held += named.length;
      continue;
    }
    if (named.at == kNewArea) {
      const std::vector<uint8_t> empty(kTextFrameBytes, 0);
      PutU32LE(own_.data() + named.field - kPlaceAt + kAreaLengthAt, kTextFrameBytes);
      PutU32LE(own_.data() + named.field, AppendArea(empty.data(), kTextFrameBytes));
      continue;
    }
    if (named.length < kTextFrameBytes || !InBlock(named, blockBytes)) {
      Fail(FDM_ERROR_BAD_RECORD);
    }
    // The figure it replaces keeps its areas, grown or not; each once.
    const bool keeps =
        std::any_of(kept.begin(), kept.end(), [&](const TextArea& a) { return a.at == named.at; });
    const bool repeated = std::any_of(places.begin(), places.end(), [&](const TextArea& a) {
      return &a < &named && a.at == named.at;
    });
    if (keeps && !repeated) continue;
    // Bytes no frame owns may be another frame's text by now.
    const bool placedBefore = std::any_of(placed.begin(), placed.end(),
                                          [&](const TextArea& a) { return SameArea(a, named); });
    if (!placedBefore && !set.NamesTextArea(named)) Fail(FDM_ERROR_BAD_RECORD);
    std::vector<uint8_t> bytes(named.length);
    if (MiscBlockRead(textBlock_, named.at, named.length, bytes.data()) != named.length) {
      FailBlock();
    }
    PutU32LE(own_.data() + named.field, AppendArea(bytes.data(), named.length));
  }
}

PlacedRecord::~PlacedRecord() {
  if (appended_) MiscBlockDelete(textBlock_, MiscBlockSize(textBlock_) - appended_, appended_);
}

uint32_t PlacedRecord::AppendArea(const uint8_t* data, uint32_t length) {
  const uint32_t at = MiscBlockSize(textBlock_);
  if (uint64_t{at} + length > kMiscMaxBlockBytes) Fail(FDM_ERROR_BLOCK_MEMORY);
  const uint32_t inserted = MiscBlockInsert(textBlock_, at, length, data);
  if (inserted != length) {
    if (inserted) MiscBlockDelete(textBlock_, at, inserted);
    FailBlock();
  }
  appended_ += length;
  return at;
}

bool PageSet::NamesTextArea(const TextArea& area) const {
  for (const IndexedSlot& slot : index_->slots) {
    for (const IndexedFigure& figure : slot.figures) {
      for (const TextArea& text : figure.texts) {
        if (SameArea(text, area)) return true;
      }
    }
  }
  return false;
}

std::vector<TextArea> PageSet::TextAreas(int page, size_t first) const {
  const IndexedSlot& slot = Slot(page);
  std::vector<TextArea> areas;
  for (size_t i = first; i < slot.figures.size(); ++i) {
    const std::vector<TextArea>& texts = slot.figures[i].texts;
    areas.insert(areas.end(), texts.begin(), texts.end());
  }
  return areas;
}

std::vector<TextArea> PageSet::TextAreasOf(int page, const int32_t* numbers, int count) const {
  const IndexedSlot& slot = Slot(page);
  std::vector<TextArea> areas;
  for (int k = 0; k < count; ++k) {
    const auto i = static_cast<size_t>(numbers[k]);
    if (i < slot.figures.size()) {
      const std::vector<TextArea>& texts = slot.figures[i].texts;
      areas.insert(areas.end(), texts.begin(), texts.end());
    }
  }
  return areas;
}

void PageSet::FreeTextAreas(std::vector<TextArea> areas) {
  std::erase_if(areas, [](const TextArea& a) { return a.length == 0; });
  if (areas.empty()) return;
  std::set<uint32_t> used;
  for (const IndexedSlot& slot : index_->slots) {
    for (const IndexedFigure& figure : slot.figures) {
      for (const TextArea& text : figure.texts) used.insert(text.at);
    }
  }
  // From the back, so that the places still to free do not move; an area a
  // stored frame still names, one outside the block and a repeated or
  // overlapping one stay.
  std::sort(areas.begin(), areas.end(),
            [](const TextArea& a, const TextArea& b) { return a.at > b.at; });
  std::vector<TextArea> freed;
  for (const TextArea& area : areas) {
    if (used.count(area.at) || !InBlock(area, MiscBlockSize(TextBlock()))) continue;
    if (!freed.empty() && area.at + area.length > freed.back().at) continue;
    if (MiscBlockDelete(TextBlock(), area.at, area.length) != area.length) FailBlock();
    freed.push_back(area);
  }
  if (freed.empty()) return;
  // The stored frames' areas behind move up, in their records (a member's
  // in its composite) and the index.
  BeginChange(*index_);
  for (IndexedSlot& slot : index_->slots) {
    for (size_t i = 0; i < slot.figures.size(); ++i) {
      for (TextArea& text : slot.figures[i].texts) {
        uint32_t before = 0;
        for (const TextArea& area : freed) {
          if (area.at < text.at) before += area.length;
        }
        if (before == 0) continue;
        WritePlace(EntryBlock(), PlaceFieldAt(slot, i, text), text.at - before);
        CountChange(*index_, kEntryBlock);
        text.at -= before;
      }
    }
  }
  EndChange(*index_);
}

void PageSet::CopyTextAreas(int page, size_t first, const PageSet& source) {
  IndexedSlot& slot = Changed(page);
  const uint32_t from = source.TextBlock();
  bool changing = false;
  for (size_t i = first; i < slot.figures.size(); ++i) {
    for (TextArea& text : slot.figures[i].texts) {
      // An area the source does not hold is left named as it was: the
      // frame's text cannot be read there either.
      if (!text.length || !InBlock(text, MiscBlockSize(from))) continue;
      std::vector<uint8_t> bytes(text.length);
      if (MiscBlockRead(from, text.at, text.length, bytes.data()) != text.length) FailBlock();
      const uint32_t at = MiscBlockSize(TextBlock());
      if (MiscBlockInsert(TextBlock(), at, text.length, bytes.data()) != text.length) FailBlock();
      if (!changing) BeginChange(*index_);
      changing = true;
      WritePlace(EntryBlock(), PlaceFieldAt(slot, i, text), at);
      CountChange(*index_, kEntryBlock);
      text.at = at;
    }
  }
  if (changing) EndChange(*index_);
}

}  // namespace fdm

int FdmTextAreaFields(const void* record, uint32_t length, uint32_t* fields, int capacity) {
  if (!record || capacity < 0 || (capacity > 0 && !fields)) return 0;
  const std::vector<fdm::TextArea> areas =
      fdm::HeldAndNamedAreasIn(static_cast<const uint8_t*>(record), length);
  for (size_t i = 0; i < areas.size() && i < static_cast<size_t>(capacity); ++i) {
    fields[i] = areas[i].field;
  }
  return static_cast<int>(areas.size());
}
