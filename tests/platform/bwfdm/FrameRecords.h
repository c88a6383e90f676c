// Frame records for the store's tests: image frames with their pictures,
// paste frames with their presentations, text frames of both forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "RecordBuilder.h"
#include "bwfdm/FdmTypes.h"
#include "win/Gdi.h"

namespace fdmframetest {

using fdmtest::Rec;

// Pictures, their pixels given row by row from the top as 0x00RRGGBB.
struct Pixels {
  int width;
  int height;
  std::vector<uint32_t> rgb;
};
// The store's picture form at 8 bits per pixel: a palette of the picture's
// colours (up to 256), indices bottom row first.
std::vector<uint8_t> StorePicture8(const Pixels& picture);
// At 24 bits per pixel.
std::vector<uint8_t> StorePicture24(const Pixels& picture);
// A packed DIB of 24 bits per pixel, bottom row first.
std::vector<uint8_t> PackedDib24(const Pixels& picture);

// A movable memory block holding the bytes, freed with the object.
class Block {
 public:
  explicit Block(const std::vector<uint8_t>& bytes);
  ~Block();
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;
  uint32_t handle() const { return handle_; }

 private:
  uint32_t handle_;
};

Rec ImageFrame(FDMRECT rect, uint32_t block, bool transparent);
Rec LargeImageFrame(FDMRECT rect, const std::vector<uint8_t>& picture, bool transparent);
// A paste frame: its rectangle at 14 (and the bounds at 30), its
// presentation block at 56, its item number at 84.
Rec PasteFrame(FDMRECT rect, uint32_t block, bool transparent, uint32_t item = 7);

// Character attributes as the text frames keep them (20 bytes).
struct Attributes {
  int underline = 0;
  int upperLine = 0;
  int border = 0;
  int italic = 0;
  int strike = 0;
  int shading = 0;
  int rotation = 0;
  bool reverse = false;
  int hScale = 0;
  int openFace = 0;
  int vScale = 0;
  int bold = 0;
  int size = 0;  // document units
  int spacing = 0;
  COLORREF colour = 0;
  COLORREF decoration = 0;
  std::vector<uint8_t> Bytes() const;
};

// A font table entry: id and a description of the face.
struct Font {
  int16_t id;
  std::u16string face;
  int weight = 400;
};
std::vector<uint8_t> FontEntry(const Font& font);

// The size of a text of tenths of a point: x 6502 / 4608, rounded half away
// from zero.
int TenthPointsToUnits(int tenths);

struct TextFrameSetup {
  FDMRECT rect{};
  bool transparent = false;
  int rotation = 0;               // whole degrees
  uint16_t composition = 0x0101;  // horizontal, characters above their line
  int lineSpacing = 0;
  int frameSpacing = 0;  // 1/1024 of the size
  Font japanese{0, u"ＭＳ 明朝"};
  Font latin{1, u"ＭＳ ゴシック"};
};

// A simple text frame (kind 22) holding its text: the text's paragraphs
// split at '\r', one attribute for all its characters.
Rec SimpleTextFrame(const TextFrameSetup& setup, std::u16string_view text,
                    const Attributes& attributes);

// A full text frame: its positions (the starting and the two closing
// paragraph ends included), each with its attributes and font id, its font
// table and its line records {start, offset, start x, limit x, ascent,
// height, pitch, end x, column}.
struct StoredLineRecord {
  int start = 0;
  int offset = 0;
  int startX = 0;
  int limitX = 0;
  int ascent = 0;
  int height = 0;
  int pitch = 0;
  int endX = 0;
  int column = 0;
  bool spread = false;
};
struct FullText {
  std::u16string units;
  std::vector<Attributes> attributes;
  std::vector<int16_t> fonts;
  std::vector<Font> table;
  std::vector<StoredLineRecord> lines;  // line 0 and the closing record included
  int columns = 1;
  int columnGap = 0;
  int ruleKind = 0;
  int rulePercent = 0;
};
// The text data of a full frame (its line records, run items, characters
// and font table).
std::vector<uint8_t> FullTextData(const FullText& text);
// The frame record of a full text: kind 22 holding the data, or kind 20
// whose data area (72 bytes and the data) lies at areaOffset of the page
// set's text block.
Rec FullTextFrame(const TextFrameSetup& setup, const FullText& text, bool inRecord,
                  uint32_t areaOffset = 0);
// Appends a full text's data area to the page set's text block; answers its
// offset.
uint32_t AppendTextArea(const FDMPAGESET& set, const FullText& text);

}  // namespace fdmframetest
