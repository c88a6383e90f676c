/*
 * Serialises pictures, fonts and text into the little-endian byte layouts of the store's frame
 * records. Pixels become picture bytes, which either go into a Block named by handle or are
 * appended to the record itself. Both text forms start from one 72-byte head: the simple form adds
 * its characters and two fonts, while the full form takes the output of FullTextData, placed in
 * the record or, through AppendTextArea, in the page set's text block. Lengths that cover appended
 * data are written after the appending.
 */
#include "FrameRecords.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "bwmisc32/MiscBlock.h"
#include "bwtex/TexFont.h"
#include "win/ByteOrder.h"

namespace fdmframetest {

namespace {

// The Put helpers overwrite bytes in place, so the vector must already reach past the field;
// AppendU16 grows it instead.
void PutU16(std::vector<uint8_t>& b, size_t at, uint16_t v) { win::PutU16LE(b.data() + at, v); }
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) { win::PutU32LE(b.data() + at, v); }
void AppendU16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}

// Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, which round up to 4
// words or 16 bytes.
size_t RowBytes(int width, int bits) { return size_t((width * bits + 31) / 32 * 4); }

constexpr int kPictureHead = 60;
// Written where a text offset would stand, this marks text that lies in the record itself.
constexpr uint32_t kInRecord = 0xFFFFFFFF;
// This goes into the field at 32, where the full form keeps its line count.
constexpr uint16_t kSimpleForm = 0x8000;

// LargeImageFrame reads the width and height back from offsets 16 and 18, so these places must
// agree.
std::vector<uint8_t> PictureHead(int width, int height, int bits) {
  std::vector<uint8_t> b(kPictureHead, 0);
  PutU16(b, 16, uint16_t(width));
  PutU16(b, 18, uint16_t(height));
  PutU16(b, 22, uint16_t(bits));
  return b;
}

// Rows of 24-bit pixels, bottom row first.
std::vector<uint8_t> Rows24(const Pixels& p) {
  size_t stride = RowBytes(p.width, 24);
  std::vector<uint8_t> rows(stride * p.height, 0);
  for (int y = 0; y < p.height; ++y) {
    // The top source row lands last: with 6 rows of 24 bytes, row 0 starts at byte 120.
    uint8_t* row = rows.data() + (p.height - 1 - y) * stride;
    for (int x = 0; x < p.width; ++x) {
      uint32_t c = p.rgb[size_t(y) * p.width + x];
      // Blue comes first, so 0xE02020 is stored as 20 20 E0.
      row[3 * x] = uint8_t(c);
      row[3 * x + 1] = uint8_t(c >> 8);
      row[3 * x + 2] = uint8_t(c >> 16);
    }
  }
  return rows;
}

// The text frame head both forms share.
Rec TextHead(int kind, const TextFrameSetup& s) {
  // The length at 4, the place at 26 and the counts at 32 and 34 stay zero here, because the two
  // forms fill them differently.
  Rec r(72, kind);
  r.I32(8, s.rect.left).I32(12, s.rect.top).I32(16, s.rect.right).I32(20, s.rect.bottom);
  r.U16(24, s.transparent ? 0x8000 : 0);
  r.U16(30, 72);
  r.U16(36, s.composition);
  r.U16(38, uint16_t(s.rotation));
  r.U16(40, uint16_t(s.japanese.id)).U16(42, uint16_t(-2));
  r.U16(44, uint16_t(s.latin.id)).U16(46, uint16_t(-3));
  r.U16(48, uint16_t(s.lineSpacing));
  return r;
}

std::vector<uint8_t> Units(std::u16string_view units) {
  std::vector<uint8_t> b;
  for (char16_t c : units) AppendU16(b, c);
  return b;
}

}  // namespace

// Colours get palette indices in the order they first appear. A 257th colour would wrap to index 0
// and replace the first entry, hence the limit of 256.
std::vector<uint8_t> StorePicture8(const Pixels& p) {
  std::vector<uint8_t> bytes = PictureHead(p.width, p.height, 8);
  std::map<uint32_t, uint8_t> index;
  std::vector<uint8_t> palette(256 * 4, 0);
  for (uint32_t c : p.rgb) {
    if (index.count(c)) continue;
    // The index is taken before the colour enters the map, so the first colour gets 0.
    uint8_t i = uint8_t(index.size());
    index[c] = i;
    palette[4 * i] = uint8_t(c);
    palette[4 * i + 1] = uint8_t(c >> 8);
    palette[4 * i + 2] = uint8_t(c >> 16);
  }
  // The palette is written at its full 1024 bytes even for few colours, so the rows start at a
  // fixed offset: 60 + 1024 = 1084.
  bytes.insert(bytes.end(), palette.begin(), palette.end());
  size_t stride = RowBytes(p.width, 8);
  std::vector<uint8_t> rows(stride * p.height, 0);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      rows[(p.height - 1 - y) * stride + x] = index[p.rgb[size_t(y) * p.width + x]];
  bytes.insert(bytes.end(), rows.begin(), rows.end());
  return bytes;
}

std::vector<uint8_t> StorePicture24(const Pixels& p) {
  std::vector<uint8_t> bytes = PictureHead(p.width, p.height, 24);
  std::vector<uint8_t> rows = Rows24(p);
  bytes.insert(bytes.end(), rows.begin(), rows.end());
  return bytes;
}

// The head is a BITMAPINFOHEADER. Its positive height means bottom row first, as Rows24 delivers,
// and the zero compression field means plain RGB. An 8 x 6 picture takes 40 + 144 = 184 bytes.
std::vector<uint8_t> PackedDib24(const Pixels& p) {
  std::vector<uint8_t> bytes(40, 0);
  PutU32(bytes, 0, 40);
  PutU32(bytes, 4, uint32_t(p.width));
  PutU32(bytes, 8, uint32_t(p.height));
  PutU16(bytes, 12, 1);
  PutU16(bytes, 14, 24);
  std::vector<uint8_t> rows = Rows24(p);
  bytes.insert(bytes.end(), rows.begin(), rows.end());
  return bytes;
}

// Without bytes the block is still created, so a paste frame can name it before its presentation
// exists.
Block::Block(const std::vector<uint8_t>& bytes) : handle_(MiscBlockCreate(0, 1)) {
  if (!bytes.empty()) MiscBlockInsert(handle_, 0, uint32_t(bytes.size()), bytes.data());
}

// Records hold just the number of the handle, so none of them may be used after this.
Block::~Block() { MiscBlockFree(handle_); }

Rec ImageFrame(FDMRECT rect, uint32_t block, bool transparent) {
  Rec r(42, 15);
  r.U16(4, 42).I32(6, rect.left).I32(10, rect.top).I32(14, rect.right).I32(18, rect.bottom);
  r.U16(22, transparent ? 1 : 0).U16(24, 0).I32(26, int32_t(block));
  return r;
}

// The picture must come from StorePicture8 or StorePicture24, as its size is read from their head.
Rec LargeImageFrame(FDMRECT rect, const std::vector<uint8_t>& picture, bool transparent) {
  Rec r(48, 21);
  r.I32(6, rect.left).I32(10, rect.top).I32(14, rect.right).I32(18, rect.bottom);
  r.U16(26, uint16_t((transparent ? 1 : 0) << 12));
  r.U16(34, win::ReadU16LE(picture.data() + 16)).U16(36, win::ReadU16LE(picture.data() + 18));
  r.bytes.insert(r.bytes.end(), picture.begin(), picture.end());
  // The length counts head and picture, so it follows the insertion: a 20 x 20 picture of 24 bits
  // gives 48 + 1260 = 1308.
  r.I32(22, int32_t(r.bytes.size()));
  r.U16(4, 0x0002);  // colour
  return r;
}

Rec PasteFrame(FDMRECT rect, uint32_t block, bool transparent, uint32_t item) {
  Rec r(92, 13);
  r.U16(4, 92);
  // The frame is not turned, so its bounds equal its rectangle.
  for (size_t at : {14, 30}) {
    r.I32(at, rect.left).I32(at + 4, rect.top).I32(at + 8, rect.right).I32(at + 12, rect.bottom);
  }
  // A new frame's low five bits are 27, bit value 1 its transparency.
  r.U16(46, 1000).U16(48, 1000).U16(50, uint16_t(26 | (transparent ? 1 : 0)));
  r.I32(52, 3).I32(56, int32_t(block)).I32(76, 1).I32(84, int32_t(item));
  return r;
}

// Several fields share a byte, and values too large for their bits lose the upper ones. Bytes 10
// and 11 stay zero.
std::vector<uint8_t> Attributes::Bytes() const {
  std::vector<uint8_t> a(20, 0);
  a[0] = uint8_t((underline & 15) | (upperLine << 4));
  a[1] = uint8_t((border & 15) | (italic << 4));
  a[2] = uint8_t((strike & 3) | ((shading & 7) << 2));
  a[3] = uint8_t((rotation & 0x7F) | (reverse ? 0x80 : 0));
  // Five bits of scale lie below three of open face: scale 21 with open face 2 gives 0x55.
  a[4] = uint8_t((hScale & 31) | (openFace << 5));
  a[5] = uint8_t((vScale & 31) | (bold << 5));
  // Thirteen bits limit the size to 8191 units.
  PutU16(a, 6, uint16_t(size & 0x1FFF));
  PutU16(a, 8, uint16_t(spacing));
  PutU32(a, 12, colour);
  PutU32(a, 16, decoration);
  return a;
}

// The id takes two bytes, so offsets into the font description are shifted by 2. The face field
// has 64 bytes, room for 31 units and a closing zero.
std::vector<uint8_t> FontEntry(const Font& font) {
  std::vector<uint8_t> entry(170, 0);
  PutU16(entry, 0, uint16_t(font.id));
  TexInitFontDesc(entry.data() + 2);
  // The whole field is cleared first, so nothing left by the initialisation can follow a shorter
  // name.
  std::fill(entry.begin() + 2 + kTexFontFaceAt, entry.begin() + 2 + kTexFontFaceAt + 64, 0);
  for (size_t i = 0; i < font.face.size(); ++i)
    PutU16(entry, 2 + kTexFontFaceAt + 2 * i, font.face[i]);
  win::PutI32LE(entry.data() + 2 + kTexFontWeightAt, font.weight);
  return entry;
}

int TenthPointsToUnits(int tenths) {
  // 14 pt gives 197.54 and so 198, where cutting off would give 197.
  return static_cast<int>(std::lround(tenths * 6502.0 / 4608.0));
}

Rec SimpleTextFrame(const TextFrameSetup& setup, std::u16string_view text,
                    const Attributes& attributes) {
  Rec r = TextHead(22, setup);
  std::u16string units = u"\r";
  units.append(text);
  units.append(u"\r\r");
  r.I32(26, int32_t(kInRecord));
  r.U16(32, kSimpleForm);
  // The count includes the opening paragraph end but not the two closing ones: a text of 9 units
  // is stored as 12 and counted as 10.
  r.U16(34, uint16_t(units.size() - 2));
  std::vector<uint8_t> a = attributes.Bytes();
  std::copy(a.begin(), a.end(), r.bytes.begin() + 50);
  // Bytes 58 and 59 lie inside the attributes just copied, at their spacing field. This must
  // therefore follow the copy, and the frame's spacing replaces that of the attributes.
  r.U16(58, uint16_t(setup.frameSpacing));
  std::vector<uint8_t> data = Units(units);
  for (const Font& f : {setup.japanese, setup.latin}) {
    std::vector<uint8_t> entry = FontEntry(f);
    data.insert(data.end(), entry.begin(), entry.end());
  }
  r.bytes.insert(r.bytes.end(), data.begin(), data.end());
  // A text of 9 units gives 72 + 24 + 340 = 436 bytes, the two font entries taking 170 each.
  r.I32(4, int32_t(r.bytes.size()));
  return r;
}

// The parts follow one another without counts or offsets, so their order and the counts in the
// frame head must match. Four line records, 7 positions and 3 fonts take 96 + 154 + 42 + 14 + 510
// = 816 bytes.
std::vector<uint8_t> FullTextData(const FullText& t) {
  std::vector<uint8_t> data;
  for (const StoredLineRecord& l : t.lines) {
    std::vector<uint8_t> rec(24, 0);
    PutU16(rec, 0, uint16_t(l.start));
    PutU16(rec, 6, uint16_t(l.offset));
    // The column uses the low five bits and spread the top one, so column 1 with spread is 0x8001.
    PutU16(rec, 8, uint16_t((l.column & 0x1F) | (l.spread ? 0x8000 : 0)));
    PutU16(rec, 10, uint16_t(l.startX));
    PutU16(rec, 12, uint16_t(l.limitX));
    PutU16(rec, 14, uint16_t(l.ascent));
    PutU16(rec, 16, uint16_t(l.height));
    PutU16(rec, 18, uint16_t(l.pitch));
    PutU16(rec, 22, uint16_t(l.endX));
    data.insert(data.end(), rec.begin(), rec.end());
  }
  // Runs of one position each (the reader takes any run length).
  for (const Attributes& a : t.attributes) {
    AppendU16(data, 1);
    std::vector<uint8_t> bytes = a.Bytes();
    data.insert(data.end(), bytes.begin(), bytes.end());
  }
  for (int16_t f : t.fonts) {
    AppendU16(data, 1);
    AppendU16(data, uint16_t(f));
    AppendU16(data, 0);
  }
  std::vector<uint8_t> units = Units(t.units);
  data.insert(data.end(), units.begin(), units.end());
  for (const Font& f : t.table) {
    std::vector<uint8_t> entry = FontEntry(f);
    data.insert(data.end(), entry.begin(), entry.end());
  }
  return data;
}

Rec FullTextFrame(const TextFrameSetup& setup, const FullText& t, bool inRecord,
                  uint32_t areaOffset) {
  Rec r = TextHead(inRecord ? 22 : 20, setup);
  // The opening and closing records are not counted, so the text needs at least these two; with
  // fewer the count would wrap around.
  r.U16(32, uint16_t(t.lines.size() - 2));
  r.U16(34, uint16_t(t.units.size() - 2));
  r.U16(52, uint16_t(t.attributes.empty() ? 0 : t.attributes[0].size));
  r.U16(54, uint16_t(t.columns)).U16(56, uint16_t(t.columnGap));
  r.bytes[58] = uint8_t(t.rulePercent);
  r.bytes[59] = uint8_t(t.ruleKind);
  r.U16(60, uint16_t(t.table.size()));
  std::vector<uint8_t> data = FullTextData(t);
  if (inRecord) {
    r.I32(26, int32_t(kInRecord));
    r.bytes.insert(r.bytes.end(), data.begin(), data.end());
    r.I32(4, int32_t(r.bytes.size()));
  } else {
    r.I32(26, int32_t(areaOffset));
    // Here the length is that of the area, not of this 72-byte record; it equals what the other
    // branch would write for the same text.
    r.I32(4, int32_t(72 + data.size()));
  }
  return r;
}

uint32_t AppendTextArea(const FDMPAGESET& set, const FullText& text) {
  uint32_t block = set.blocks[2];
  // The old size is both the place of insertion and the answer, so areas added earlier keep their
  // offsets.
  uint32_t at = MiscBlockSize(block);
  // The 72 leading bytes stay zero and keep the data at the same distance from the start as in a
  // record.
  std::vector<uint8_t> area(72, 0);
  std::vector<uint8_t> data = FullTextData(text);
  area.insert(area.end(), data.begin(), data.end());
  MiscBlockInsert(block, at, uint32_t(area.size()), area.data());
  return at;
}

}  // namespace fdmframetest
