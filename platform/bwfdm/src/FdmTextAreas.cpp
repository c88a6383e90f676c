// The data areas of text frames in a page set's text block: placed when a
// frame is stored, copied with the frames of a copied slot, and taken out
// again when their frames go, the areas behind moving up.
#include <algorithm>
#include <set>

#include "FdmPageSet.h"
#include "bwfdm/FdmError.h"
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

// Where the place field of a slot's figure i lies in the entry block.
uint32_t PlaceFieldAt(const IndexedSlot& slot, size_t i) {
  return slot.start + slot.figures[i].offset + kEntryHead + kPlaceAt;
}

void WritePlace(uint32_t entryBlock, uint32_t fieldAt, uint32_t at) {
  uint8_t place[4];
  PutU32LE(place, at);
  if (MiscBlockOverwrite(entryBlock, fieldAt, 4, place) != 4) FailBlock();
}

}  // namespace

TextArea TextAreaOf(const uint8_t* record, uint32_t length) {
  if (length < kTextFrameBytes || KindOf(record) != kOwnTextFrame) return {};
  const uint32_t at = ReadU32LE(record + kPlaceAt);
  if (at == kInRecord || at == kNewArea) return {};
  return {at, ReadU32LE(record + kAreaLengthAt)};
}

PlacedRecord::PlacedRecord(const PageSet& set, const void* record, TextArea kept,
                           std::span<const TextArea> placed)
    : textBlock_(set.TextBlock()), given_(static_cast<const uint8_t*>(record)) {
  if (!record) Fail(FDM_ERROR_BAD_ARGUMENT);
  const uint8_t* r = given_;
  size_ = WholeSize(CheckedRecord(record));
  if (KindOf(r) != kOwnTextFrame) return;
  const uint32_t place = ReadU32LE(r + kPlaceAt);
  if (place == kInRecord) return;
  own_.assign(r, r + size_);
  if (place == kNewArea) {
    const std::vector<uint8_t> empty(kTextFrameBytes, 0);
    PutU32LE(own_.data() + kAreaLengthAt, kTextFrameBytes);
    PutU32LE(own_.data() + kPlaceAt, AppendArea(empty.data(), kTextFrameBytes));
    return;
  }
  const TextArea named{place, ReadU32LE(r + kAreaLengthAt)};
  if (named.length < kTextFrameBytes || !InBlock(named, MiscBlockSize(textBlock_))) {
    Fail(FDM_ERROR_BAD_RECORD);
  }
  // The figure it replaces keeps its area, grown or not.
  if (kept.length && kept.at == named.at) return;
  // Bytes no frame owns may be another frame's text by now.
  const bool placedBefore = std::any_of(placed.begin(), placed.end(), [&](const TextArea& a) {
    return a.at == named.at && a.length == named.length;
  });
  if (!placedBefore && !set.NamesTextArea(named)) Fail(FDM_ERROR_BAD_RECORD);
  std::vector<uint8_t> bytes(named.length);
  if (MiscBlockRead(textBlock_, named.at, named.length, bytes.data()) != named.length) {
    FailBlock();
  }
  PutU32LE(own_.data() + kPlaceAt, AppendArea(bytes.data(), named.length));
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
  appended_ = length;
  return at;
}

bool PageSet::NamesTextArea(const TextArea& area) const {
  for (const IndexedSlot& slot : index_->slots) {
    for (const IndexedFigure& figure : slot.figures) {
      if (figure.text.length == area.length && figure.text.at == area.at) return true;
    }
  }
  return false;
}

std::vector<TextArea> PageSet::TextAreas(int page, size_t first) const {
  const IndexedSlot& slot = Slot(page);
  std::vector<TextArea> areas;
  for (size_t i = first; i < slot.figures.size(); ++i) {
    if (slot.figures[i].text.length) areas.push_back(slot.figures[i].text);
  }
  return areas;
}

std::vector<TextArea> PageSet::TextAreasOf(int page, const int32_t* numbers, int count) const {
  const IndexedSlot& slot = Slot(page);
  std::vector<TextArea> areas;
  for (int k = 0; k < count; ++k) {
    const auto i = static_cast<size_t>(numbers[k]);
    if (i < slot.figures.size() && slot.figures[i].text.length) {
      areas.push_back(slot.figures[i].text);
    }
  }
  return areas;
}

void PageSet::FreeTextAreas(std::vector<TextArea> areas) {
  if (areas.empty()) return;
  std::set<uint32_t> used;
  for (const IndexedSlot& slot : index_->slots) {
    for (const IndexedFigure& figure : slot.figures) {
      if (figure.text.length) used.insert(figure.text.at);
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
  // The stored frames' areas behind move up, in their records and the index.
  BeginChange(*index_);
  for (IndexedSlot& slot : index_->slots) {
    for (size_t i = 0; i < slot.figures.size(); ++i) {
      TextArea& text = slot.figures[i].text;
      if (!text.length) continue;
      uint32_t before = 0;
      for (const TextArea& area : freed) {
        if (area.at < text.at) before += area.length;
      }
      if (before == 0) continue;
      WritePlace(EntryBlock(), PlaceFieldAt(slot, i), text.at - before);
      CountChange(*index_, kEntryBlock);
      text.at -= before;
    }
  }
  EndChange(*index_);
}

void PageSet::CopyTextAreas(int page, size_t first, const PageSet& source) {
  IndexedSlot& slot = Changed(page);
  const uint32_t from = source.TextBlock();
  bool changing = false;
  for (size_t i = first; i < slot.figures.size(); ++i) {
    TextArea& text = slot.figures[i].text;
    // An area the source does not hold is left named as it was: the
    // frame's text cannot be read there either.
    if (!text.length || !InBlock(text, MiscBlockSize(from))) continue;
    std::vector<uint8_t> bytes(text.length);
    if (MiscBlockRead(from, text.at, text.length, bytes.data()) != text.length) FailBlock();
    const uint32_t at = MiscBlockSize(TextBlock());
    if (MiscBlockInsert(TextBlock(), at, text.length, bytes.data()) != text.length) FailBlock();
    if (!changing) BeginChange(*index_);
    changing = true;
    WritePlace(EntryBlock(), PlaceFieldAt(slot, i), at);
    CountChange(*index_, kEntryBlock);
    text.at = at;
  }
  if (changing) EndChange(*index_);
}

}  // namespace fdm
