/*
 * Builds a test page as lists of frame records and supplies the picture of its paste frames on
 * request. Small helpers make pixel patterns, character attributes and frame set-ups;
 * MakeFramePage hands these to the record builders and collects the results in a background list
 * and a figure list. Records name memory blocks by handle only and the page owns those blocks, so
 * the page must outlive any use of its records. FramePagePresentation later copies the page's
 * presentation bytes into the block that a paste record names.
 */
#include "FramePage.h"

#include <cmath>

#include "ViewTestSupport.h"
#include "bwmisc32/MiscBlock.h"
#include "win/ByteOrder.h"

namespace fdmviewtest {

namespace framepage {

using namespace fdmframetest;

// A COLORREF keeps red in its low byte and blue in its third, the reverse of the 0xRRGGBB pixels
// below: kNavy is red 0, green 0x30, blue 0x80.
constexpr COLORREF kInk = 0x202020;
constexpr COLORREF kNavy = 0x803000;
constexpr COLORREF kCrimson = 0x3C14DC;
constexpr COLORREF kForest = 0x228B22;
constexpr COLORREF kOrange = 0x008CFF;
constexpr COLORREF kPale = 0xF5E6D2;
constexpr COLORREF kTeal = 0x808000;

// Sizes are given in tenths so that half points stay whole numbers: 10.5 pt is 105 and becomes 148
// units.
int Points(int tenths) { return TenthPointsToUnits(tenths); }

// Characters of a full text name their font by id, so Words depends on the ids 0, 1 and 2 of the
// first three fonts.
const Font kMincho{0, u"ＭＳ 明朝"};
const Font kGothic{1, u"ＭＳ ゴシック"};
const Font kSans{2, u"Arial"};
const Font kSerif{3, u"Times New Roman"};
const Font kBoldSans{4, u"Arial", 700};

// Red follows x and green follows y, so the 256 pixels have 256 different colours and just fill
// the palette of StorePicture8. Pixel (5, 2) is 0x5020C0, its blue chosen by a checkerboard of
// 4-pixel cells.
Pixels Quadrants() {
  Pixels p{16, 16, {}};
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      uint32_t r = uint32_t(x * 16), g = uint32_t(y * 16), b = (x / 4 + y / 4) % 2 ? 0xC0 : 0x40;
      p.rgb.push_back((r << 16) | (g << 8) | b);
    }
  }
  return p;
}

// A red disk on white, whose white transparency leaves out.
Pixels Disk() {
  Pixels p{20, 20, {}};
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      // The centre lies between pixels 9 and 10, which keeps the disk symmetric. Distances from 6
      // up to 9 form a blue ring, and the outermost rows and columns, at least 9.5 away, stay
      // white.
      double d = std::hypot(x - 9.5, y - 9.5);
      p.rgb.push_back(d < 6 ? 0xE02020 : d < 9 ? 0x2020E0 : 0xFFFFFF);
    }
  }
  return p;
}

Pixels Stripes() {
  Pixels p{8, 6, {}};
  // Even rows are green then red and odd rows white, so a picture turned upside down or mirrored
  // looks different.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) p.rgb.push_back(y % 2 ? 0xFFFFFF : (x < 4 ? 0x30A030 : 0xA03030));
  return p;
}

Attributes Style(int tenths, COLORREF colour) {
  Attributes a;
  a.size = Points(tenths);
  a.colour = colour;
  // The decoration starts in the text's colour; callers that want another one set it afterwards.
  a.decoration = colour;
  return a;
}

TextFrameSetup Setup(FDMRECT rect, Font japanese, Font latin, bool transparent = false) {
  TextFrameSetup s;
  s.rect = rect;
  s.japanese = japanese;
  s.latin = latin;
  s.transparent = transparent;
  return s;
}

// A full text of words, each with its attributes, on lines of their own;
// every character takes the font its class asks for.
struct Word {
  std::u16string text;
  Attributes style;
  bool newLine = false;
};
// Units, attributes and fonts grow together, one element per position, because FullTextData writes
// them as parallel runs. The list of words must not be empty, since the first one styles the
// paragraph ends.
FullText Words(const std::vector<Word>& words, int lineHeight, int pitch,
               const std::vector<int>& lineStarts = {}) {
  FullText t;
  Attributes end = words.front().style;
  // Paragraph ends keep the first word's size and colour but lose its decorations, so that none is
  // asked for at a position without a visible character.
  end.underline = end.strike = end.upperLine = end.shading = end.border = 0;
  end.reverse = false;
  t.units = u"\r";
  t.attributes = {end};
  t.fonts = {0};
  t.table = {kMincho, kGothic, kSans};
  // Position 0 is the opening paragraph end, so the first line starts at 1. For "ab" and then "c"
  // on a new line the units are \r a b \r c \r \r and the starts are 1 and 4.
  std::vector<int> starts{1};
  for (const Word& w : words) {
    if (w.newLine) {
      t.units.push_back(u'\r');
      t.attributes.push_back(end);
      t.fonts.push_back(0);
      starts.push_back(int(t.units.size()));
    }
    for (char16_t c : w.text) {
      t.units.push_back(c);
      t.attributes.push_back(w.style);
      t.fonts.push_back(c < 0x100 ? 2 : 1);
    }
  }
  for (int i = 0; i < 2; ++i) {
    t.units.push_back(u'\r');
    t.attributes.push_back(end);
    t.fonts.push_back(0);
  }
  // The opening record stands for position 0 alone, which puts the first real line at index 1.
  t.lines.push_back({0});
  for (size_t i = 0; i < starts.size(); ++i) {
    // Lines without a given start begin at x 0.
    int x = i < lineStarts.size() ? lineStarts[i] : 0;
    t.lines.push_back(
        StoredLineRecord{starts[i], int(i) * pitch, x, x + 3600, lineHeight, lineHeight, pitch});
  }
  // The closing record starts at the last of the two final paragraph ends, position 6 in the
  // example above.
  t.lines.push_back({int(t.units.size()) - 1});
  return t;
}

}  // namespace framepage

// Each call also appends a data area to the text block of the page set, so the set is changed as
// well as the page built.
FramePage MakeFramePage(const FDMPAGESET& set,
                        const std::function<fdmframetest::Rec(fdmframetest::Rec)>& refresh) {
  using namespace framepage;
  using namespace fdmframetest;
  FramePage page;
  // Blocks are held by pointer, so their handles stay valid while the vector grows and when the
  // page is handed to the caller.
  auto block = [&](const std::vector<uint8_t>& bytes) {
    page.blocks.push_back(std::make_unique<Block>(bytes));
    return page.blocks.back()->handle();
  };

  // The background page: a pale band with hatching and its label.
  FillSetup band;
  band.colour = kPale;
  page.background.push_back(refresh(Fill({Unframed(Square(0, 0, 4000, 1200))}, band)));
  FillSetup hatch;
  hatch.patternIndex = 21;  // forward diagonals
  hatch.flags = 1;          // transparent
  hatch.colour = kTeal;
  page.background.push_back(refresh(Fill({Unframed(Square(1200, 100, 3950, 1150))}, hatch)));
  page.background.push_back(SimpleTextFrame(Setup({150, 1060, 1400, 1190}, kMincho, kSans, true),
                                            u"背景 Background", Style(90, kTeal)));

  std::vector<Rec>& f = page.figures;
  // Pictures: an 8-bit picture, a transparent 24-bit one, two paste frames.
  f.push_back(ImageFrame({150, 150, 1050, 1050}, block(StorePicture8(Quadrants())), false));
  // This picture travels inside its record, while the one before it is reached through a block.
  f.push_back(LargeImageFrame({1250, 150, 2150, 1050}, StorePicture24(Disk()), true));
  page.presentation = PackedDib24(Stripes());
  f.push_back(PasteFrame({2350, 200, 3150, 800}, block({}), false, 1));
  Rec link = PasteFrame({3300, 300, 3900, 1000}, block({}), true, 2);
  // PasteFrame writes kind 13. The kind shares its field with the bits 0x6000, so both are written
  // again to make it kind 14.
  link.U16(2, 0x6000 | 14);
  f.push_back(link);

  // Faces, sizes, weights, slants, open faces and scales.
  f.push_back(SimpleTextFrame(Setup({150, 1300, 2500, 1480}, kMincho, kSerif),
                              u"明朝体 Mincho 10.5pt", Style(105, kInk)));
  Attributes bold = Style(140, kNavy);
  bold.bold = 2;
  f.push_back(SimpleTextFrame(Setup({150, 1520, 2500, 1760}, kGothic, kBoldSans),
                              u"ゴシック Gothic 14pt", bold));
  Attributes italic = Style(120, kForest);
  italic.italic = 11;
  f.push_back(
      SimpleTextFrame(Setup({150, 1800, 2500, 2010}, kMincho, kSans), u"斜体 Italic", italic));
  Attributes open = Style(200, kCrimson);
  open.openFace = 2;
  f.push_back(
      SimpleTextFrame(Setup({150, 2050, 2500, 2360}, kGothic, kSans), u"袋文字 Open", open));
  Attributes narrow = Style(140, kOrange);
  narrow.hScale = 1;  // 50 %
  f.push_back(
      SimpleTextFrame(Setup({2550, 1300, 3900, 1560}, kGothic, kSans), u"長体 Narrow", narrow));
  Attributes wide = Style(100, kOrange);
  wide.hScale = 21;  // 150 %
  f.push_back(SimpleTextFrame(Setup({2550, 1600, 3900, 1800}, kGothic, kSans), u"平体 Wide", wide));
  // A transparent frame over a square, its white characters in the base
  // colour; an opaque frame hiding part of another square.
  FillSetup navy;
  navy.colour = kNavy;
  f.push_back(refresh(Fill({Unframed(Square(2550, 1850, 3900, 2100))}, navy)));
  f.push_back(SimpleTextFrame(Setup({2600, 1880, 3900, 2080}, kGothic, kSans, true),
                              u"白抜き White", Style(120, 0xFFFFFF)));
  FillSetup crimson;
  crimson.colour = kCrimson;
  f.push_back(refresh(Fill({Unframed(Square(2550, 2150, 3300, 2450))}, crimson)));
  // The frame covers the square from x 2800 on, leaving 250 units visible at its left and strips
  // of 50 above and below.
  f.push_back(SimpleTextFrame(Setup({2800, 2200, 3900, 2400}, kMincho, kSans), u"不透明 Opaque",
                              Style(105, kInk)));

  // Decorations, in a full frame.
  Attributes under = Style(120, kInk), dbl = under, wave = under, strike = under, over = under,
             shade = under, border = under, reverse = Style(120, kCrimson), plain = under;
  // The other styles were copied from under before this line, so they do not inherit its
  // underline.
  under.underline = 1;
  under.decoration = kCrimson;
  dbl.underline = 7;
  wave.underline = 12;
  wave.decoration = kNavy;
  strike.strike = 1;
  over.upperLine = 2;
  shade.shading = 4;
  shade.decoration = kForest;
  border.border = 1;
  border.decoration = kNavy;
  reverse.reverse = true;
  // At 12 pt h is 169, and the pitch of twice that puts the second line at offset 338, well inside
  // the frame's height of 800.
  int h = Points(120);
  // Undecorated spaces part the words of a line, so that neighbouring decorations do not run
  // together.
  f.push_back(FullTextFrame(Setup({150, 2500, 3900, 3300}, kMincho, kSans, true),
                            Words({{u"下線 Underline", under},
                                   {u" ", plain},
                                   {u"二重 Double", dbl},
                                   {u" ", plain},
                                   {u"波線 Wave", wave},
                                   {u"取消 Strike", strike, true},
                                   {u" ", plain},
                                   {u"上線 Over", over},
                                   {u" ", plain},
                                   {u"網 Shade", shade},
                                   {u" ", plain},
                                   {u"囲み Box", border},
                                   {u" ", plain},
                                   {u"反転 Rev", reverse}},
                                  h, 2 * h),
                            true));

  // Turned and vertical text.
  TextFrameSetup turned = Setup({300, 3600, 2100, 3900}, kGothic, kSans);
  turned.rotation = 30;
  f.push_back(SimpleTextFrame(turned, u"回転 Turned 30°", Style(140, kForest)));
  TextFrameSetup vertical = Setup({3300, 3500, 3700, 5300}, kMincho, kSans);
  vertical.composition = 0x0100;  // direction 0: lines run down, right to left
  vertical.lineSpacing = 60;
  // The \r inside the text splits it into two paragraphs, which gives the frame a second line.
  f.push_back(SimpleTextFrame(vertical, u"縦書き文章\r二行目", Style(140, kNavy)));

  // Two columns with a rule between them, the text of one column in the
  // page set's text block.
  FullText columns = Words(
      {{u"一段目 First column", Style(105, kInk)}, {u"二段目 Second", Style(105, kCrimson), true}},
      Points(105), 0, {0, 1600});
  // The frame is 3000 wide, so with a gap of 200 each column gets 1400 and the second begins at
  // 1600, the start passed above. The pitch of 0 keeps both lines at the same offset.
  columns.columns = 2;
  columns.columnGap = 200;
  columns.ruleKind = 1;
  columns.rulePercent = 80;
  // Index 2 is the second line, as index 0 is the opening record. The column must be set before
  // the text is turned into bytes below.
  columns.lines[2].column = 1;
  // The same text goes to both calls, because the frame's counts and length describe the area that
  // AppendTextArea writes.
  f.push_back(FullTextFrame(Setup({150, 4600, 3150, 5200}, kMincho, kSans), columns, false,
                            AppendTextArea(set, columns)));
  return page;
}

// Requests other than 1 are answered with 0 and leave the block untouched.
int FramePagePresentation(const uint8_t* record, int, int, void* context, int request) {
  if (request != 1) return 0;
  auto* page = static_cast<FramePage*>(context);
  // Offset 56 is where PasteFrame stored the block's handle.
  uint32_t block = win::ReadU32LE(record + 56);
  // Clearing first makes a repeated request replace the picture; otherwise the insertion at 0
  // would put a second copy in front of the first.
  MiscBlockClear(block);
  MiscBlockInsert(block, 0, uint32_t(page->presentation.size()), page->presentation.data());
  return 1;
}

}  // namespace fdmviewtest
