/*
 * Joins single-image GIF streams into one looping animation. Open creates the file but writes
 * nothing; the first AddFrame writes the header, because parts of it come from that frame's
 * source. Each frame is first measured by ReadLayout, which gives offsets into the source, then
 * assembled in memory and written in one go. Finish adds the trailer that ends the stream, whereas
 * Close, also run by the destructor and by a second Open, just drops the file.
 */
#include "files/GifAnimationWriter.h"

#include <cstring>
#include <optional>
#include <string>

#include "shared/ByteOrder.h"
#include "win/Paths.h"

namespace {

constexpr char kGifSignature[] = "GIF89a";
constexpr size_t kSignatureBytes = 6;
constexpr size_t kScreenWidthAt = 6;
constexpr size_t kScreenPackedAt = 10;
constexpr size_t kScreenDescriptorEnd = 13;

constexpr uint8_t kColourTableBit = 0x80;
constexpr uint8_t kTableSizeBits = 0x07;
constexpr size_t kColourEntryBytes = 3;

constexpr uint8_t kExtensionIntroducer = 0x21;
constexpr uint8_t kGraphicControlLabel = 0xF9;
constexpr uint8_t kApplicationLabel = 0xFF;
constexpr size_t kGraphicControlBytes = 8;
constexpr uint8_t kGraphicControlBlockBytes = 4;
// Disposal "restore to background", with the transparent-colour bit.
constexpr uint8_t kDisposeToBackground = 0x08;
constexpr uint8_t kTransparentFlag = 0x01;

constexpr uint8_t kImageSeparator = 0x2C;
constexpr size_t kImageDescriptorBytes = 10;
constexpr size_t kImagePackedAt = 9;
constexpr uint8_t kTrailer = 0x3B;

constexpr char kLoopApplication[] = "NETSCAPE2.0";
constexpr uint8_t kLoopBlockBytes = 3;
constexpr uint8_t kLoopSubBlockId = 1;
constexpr uint16_t kLoopForEver = 0;

// The low three bits hold the exponent less one: 0xF7 has the table bit and 7, so 3 << 8 = 768
// bytes for 256 colours. Without the table bit the size is 0, whatever the low bits say.
size_t TableBytes(uint8_t packed) {
  return (packed & kColourTableBit) ? kColourEntryBytes << ((packed & kTableSizeBits) + 1) : 0;
}

void AppendU16(std::vector<uint8_t>& out, uint16_t value) {
  uint8_t bytes[2];
  shared::PutU16LE(bytes, value);
  out.insert(out.end(), bytes, bytes + 2);
}

void Append(std::vector<uint8_t>& out, const uint8_t* from, size_t count) {
  out.insert(out.end(), from, from + count);
}

// The parts of one source stream, as offsets into it.
struct SourceLayout {
  size_t globalTableAt = 0;
  size_t globalTableBytes = 0;
  std::optional<size_t> graphicControlAt;
  size_t imageAt = 0;
  size_t localTableBytes = 0;
  size_t dataAt = 0;   // the LZW minimum code size byte
  size_t dataEnd = 0;  // past the 0 terminator
};

// Sub-blocks from at up to and including their 0 terminator; the end, or
// nullopt when the stream ends first.
std::optional<size_t> SkipSubBlocks(const uint8_t* source, size_t size, size_t at) {
  while (at < size) {
    const uint8_t length = source[at];
    if (length == 0) return at + 1;
    // A length running past the end only moves at beyond size, which ends the loop without a read.
    at += 1 + length;
  }
  return std::nullopt;
}

// Walks the source in stream order: screen descriptor, global table, extensions, then the first
// image with its data. Whatever follows that image is ignored. The offsets are in bounds once this
// returns a layout, so AddFrame copies without further checks.
std::optional<SourceLayout> ReadLayout(const uint8_t* source, size_t size) {
  if (size < kScreenDescriptorEnd || std::memcmp(source, "GIF", 3) != 0) return std::nullopt;
  SourceLayout layout;
  layout.globalTableAt = kScreenDescriptorEnd;
  layout.globalTableBytes = TableBytes(source[kScreenPackedAt]);
  size_t at = layout.globalTableAt + layout.globalTableBytes;
  while (at < size && source[at] == kExtensionIntroducer) {
    if (at + 1 >= size) return std::nullopt;
    // The first graphic control is kept by offset. A later one, or one cut short by the end of the
    // stream, goes the general way below and is skipped or refused.
    if (source[at + 1] == kGraphicControlLabel && !layout.graphicControlAt &&
        at + kGraphicControlBytes <= size) {
      layout.graphicControlAt = at;
      at += kGraphicControlBytes;
      continue;
    }
    // Sub-blocks start after the introducer and the label, hence at + 2.
    const std::optional<size_t> end = SkipSubBlocks(source, size, at + 2);
    if (!end) return std::nullopt;
    at = *end;
  }
  // Also catches a global table that claims more bytes than the stream has, since at then lies
  // past size.
  if (at + kImageDescriptorBytes > size || source[at] != kImageSeparator) return std::nullopt;
  layout.imageAt = at;
  layout.localTableBytes = TableBytes(source[at + kImagePackedAt]);
  layout.dataAt = at + kImageDescriptorBytes + layout.localTableBytes;
  if (layout.dataAt >= size) return std::nullopt;
  const std::optional<size_t> end = SkipSubBlocks(source, size, layout.dataAt + 1);
  if (!end) return std::nullopt;
  layout.dataEnd = *end;
  return layout;
}

}  // namespace

GifAnimationWriter::~GifAnimationWriter() { Close(); }

int GifAnimationWriter::Open(const char16_t* fileName, uint16_t screenWidth, uint16_t screenHeight,
                             int transparency, COLORREF transparentColour) {
  Close();
  if (!fileName) return 0;
  const std::optional<std::string> path = win::LinuxPathFromWindows(fileName);
  if (!path) return 0;
  file_.reset(std::fopen(path->c_str(), "wb"));
  if (!file_) return 0;
  // The header waits for the first frame, which supplies the packed byte and the global table.
  headerPending_ = true;
  screenWidth_ = screenWidth;
  screenHeight_ = screenHeight;
  transparency_ = transparency;
  transparentColour_ = transparentColour;
  transparentIndex_ = kNoTransparentIndex;
  return 1;
}

// Only an entry of the transparent colour itself may become transparent:
// taking some other entry instead would make a real colour of the picture
// vanish. Entry 0 is the background and never chosen.
void GifAnimationWriter::SearchTransparentIndex(const uint8_t* table, size_t entries) {
  transparentIndex_ = kNoTransparentIndex;
  // Index 255 is left out too, because that value means "none".
  for (size_t i = 1; i < entries && i < kNoTransparentIndex; ++i) {
    const uint8_t* entry = table + i * kColourEntryBytes;
    // A COLORREF keeps red in its low byte, so the table's red, green, blue order maps straight
    // onto it.
    const COLORREF colour = entry[0] | (entry[1] << 8) | (entry[2] << 16);
    if (colour == transparentColour_) {
      transparentIndex_ = static_cast<uint8_t>(i);
      return;
    }
  }
}

int GifAnimationWriter::AddFrame(const uint8_t* source, size_t sourceBytes, uint16_t delay,
                                 int usePosition, uint16_t left, uint16_t top) {
  if (!file_ || !source) return 0;
  const std::optional<SourceLayout> layout = ReadLayout(source, sourceBytes);
  if (!layout) return 0;
  const uint8_t screenPacked = source[kScreenPackedAt];
  const uint8_t* globalTable = source + layout->globalTableAt;

  std::vector<uint8_t> out;
  if (headerPending_) {
    Append(out, reinterpret_cast<const uint8_t*>(kGifSignature), kSignatureBytes);
    AppendU16(out, screenWidth_);
    AppendU16(out, screenHeight_);
    Append(out, source + kScreenPackedAt, kScreenDescriptorEnd - kScreenPackedAt);
    Append(out, globalTable, layout->globalTableBytes);
    // The loop extension is an 11-byte application name, then a 3-byte sub-block (id 1 and the
    // 16-bit loop count), then the 0 terminator pushed last.
    out.insert(out.end(), {kExtensionIntroducer, kApplicationLabel,
                           static_cast<uint8_t>(std::strlen(kLoopApplication))});
    Append(out, reinterpret_cast<const uint8_t*>(kLoopApplication), std::strlen(kLoopApplication));
    out.insert(out.end(), {kLoopBlockBytes, kLoopSubBlockId});
    AppendU16(out, kLoopForEver);
    out.push_back(0);
  }

  if (layout->globalTableBytes) {
    SearchTransparentIndex(globalTable, layout->globalTableBytes / kColourEntryBytes);
  }
  if (layout->graphicControlAt) {
    // The source's own block is copied unchanged, so its delay stands and the delay argument is
    // not used for this frame.
    Append(out, source + *layout->graphicControlAt, kGraphicControlBytes);
  } else {
    // Transparency needs an entry of the transparent colour in the
    // frame's table; without one the frame shows every colour.
    const bool transparent = transparency_ && transparentIndex_ != kNoTransparentIndex;
    out.insert(out.end(),
               {kExtensionIntroducer, kGraphicControlLabel, kGraphicControlBlockBytes,
                static_cast<uint8_t>(kDisposeToBackground | (transparent ? kTransparentFlag : 0))});
    AppendU16(out, delay);
    out.push_back(transparent ? transparentIndex_ : 0);
    out.push_back(0);
  }

  const uint8_t* image = source + layout->imageAt;
  out.push_back(kImageSeparator);
  if (usePosition) {
    AppendU16(out, left);
    AppendU16(out, top);
  } else {
    // In the image descriptor bytes 1 to 4 are left and top, 5 to 8 width and height, and 9 the
    // packed byte.
    Append(out, image + 1, 4);
  }
  Append(out, image + 5, 4);
  const uint8_t imagePacked = image[kImagePackedAt];
  if (layout->localTableBytes || !layout->globalTableBytes) {
    Append(out, image + kImagePackedAt, 1 + layout->localTableBytes);
  } else {
    // The global table becomes this frame's local one, so the packed byte must take over its size
    // while the interlace bit stays. Image byte 0x40 with screen byte 0xF7 gives 0x40 | 0x80 |
    // 0x07 = 0xC7, and 768 table bytes follow.
    out.push_back(static_cast<uint8_t>((imagePacked & ~kTableSizeBits) | kColourTableBit |
                                       (screenPacked & kTableSizeBits)));
    Append(out, globalTable, layout->globalTableBytes);
  }
  Append(out, source + layout->dataAt, layout->dataEnd - layout->dataAt);

  // The header counts as written only once the whole buffer has gone out.
  if (!Write(out)) return 0;
  headerPending_ = false;
  return 1;
}

int GifAnimationWriter::Finish() {
  if (!file_) return 0;
  // fwrite may only have filled the buffer, so a full disk can first show at the flush; Close
  // reports nothing.
  const bool written = Write({kTrailer}) && std::fflush(file_.get()) == 0;
  Close();
  return written ? 1 : 0;
}

void GifAnimationWriter::Close() { file_.reset(); }

// Needs an open file; both callers test file_ first.
bool GifAnimationWriter::Write(const std::vector<uint8_t>& bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) == bytes.size();
}
