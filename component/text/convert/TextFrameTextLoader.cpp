#include "text/convert/TextFrameTextLoader.h"

#include <cstring>
#include <vector>

#include "shared/ByteOrder.h"

using namespace textconv;

namespace {

constexpr int kRunLimit = 255;

// Appends runs {u8 count, u8 0, element} of equal consecutive elements.
void AppendRuns(std::vector<uint8_t>* out, const uint8_t* elements, uint32_t count, int size) {
  for (uint32_t i = 0; i < count;) {
    uint32_t run = 1;
    while (i + run < count && run < kRunLimit &&
           std::memcmp(elements + i * size, elements + (i + run) * size, size) == 0) {
      ++run;
    }
    out->push_back(static_cast<uint8_t>(run));
    out->push_back(0);
    out->insert(out->end(), elements + i * size, elements + (i + 1) * size);
    i += run;
  }
}

// Expands runs of size-byte elements into block until count elements are
// there; at advances past the runs. False for runs that pass the data or
// the count.
bool ExpandRuns(const uint8_t* data, size_t end, size_t* at, uint32_t count, int size,
                MISCBLOCK block) {
  std::vector<uint8_t> elements;
  uint32_t done = 0;
  while (done < count) {
    if (*at > end || end - *at < static_cast<size_t>(2 + size)) return false;
    const uint32_t run = data[*at];
    if (run == 0 || run > count - done) return false;
    for (uint32_t i = 0; i < run; ++i) {
      elements.insert(elements.end(), data + *at + 2, data + *at + 2 + size);
    }
    done += run;
    *at += 2 + size;
  }
  return count == 0 || MiscBlockInsert(block, 0, count, elements.data()) == count;
}

}  // namespace

int TextFrameTextLoader::Load(HGLOBAL storedText, const TextBuffers& buffers) {
  const SIZE_T size = GlobalSize(storedText);
  const auto* data = static_cast<const uint8_t*>(GlobalLock(storedText));
  if (!data) return 0;
  struct Unlock {
    HGLOBAL block;
    ~Unlock() { GlobalUnlock(block); }
  } unlock{storedText};
  if (size < kHeaderBytes) return 0;
  const uint32_t total = shared::ReadU32LE(data);
  const uint32_t count = shared::ReadU32LE(data + 4);
  const uint32_t fontCount = shared::ReadU32LE(data + 8);
  const uint32_t fontsAt = shared::ReadU32LE(data + 12);
  if (total > size || count > (total - kHeaderBytes) / 2) return 0;
  const uint64_t fontBytes = static_cast<uint64_t>(fontCount) * kFontEntryBytes;
  if (fontsAt > total || fontBytes > total - fontsAt) return 0;
  size_t at = kHeaderBytes;
  if (MiscBlockInsert(buffers.characters, 0, count * 2, data + at) != count * 2) return 0;
  at += count * 2;
  if (!ExpandRuns(data, fontsAt, &at, count, kAttrBytes, buffers.attributes) ||
      !ExpandRuns(data, fontsAt, &at, count, kSlotBytes, buffers.fontSlots)) {
    return 0;
  }
  if (fontBytes && MiscBlockInsert(buffers.fonts, 0, static_cast<uint32_t>(fontBytes),
                                   data + fontsAt) != fontBytes) {
    return 0;
  }
  return 1;
}

HGLOBAL TextFrameTextLoader::MakeStoredText(const char16_t* chars, const uint8_t* attrs,
                                            const uint8_t* slots, uint32_t count,
                                            const uint8_t* fonts, uint32_t fontBytes) {
  std::vector<uint8_t> out(kHeaderBytes, 0);
  for (uint32_t i = 0; i < count; ++i) {
    out.push_back(static_cast<uint8_t>(chars[i]));
    out.push_back(static_cast<uint8_t>(chars[i] >> 8));
  }
  AppendRuns(&out, attrs, count, kAttrBytes);
  AppendRuns(&out, slots, count, kSlotBytes);
  const auto fontsAt = static_cast<uint32_t>(out.size());
  out.insert(out.end(), fonts, fonts + fontBytes);
  shared::PutU32LE(out.data(), static_cast<uint32_t>(out.size()));
  shared::PutU32LE(out.data() + 4, count);
  shared::PutU32LE(out.data() + 8, fontBytes / kFontEntryBytes);
  shared::PutU32LE(out.data() + 12, fontsAt);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, out.size());
  void* p = block ? GlobalLock(block) : nullptr;
  if (!p) {
    if (block) GlobalFree(block);
    return nullptr;
  }
  std::memcpy(p, out.data(), out.size());
  GlobalUnlock(block);
  return block;
}
