// The icon display: the iconic metafile picture it builds from its icon
// file, index and label, its fallbacks, painting, stored values and
// accessible answers.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "ControlRoad.h"
#include "IconFile.h"
#include "ReferencePicture.h"
#include "WindowPicture.h"
#include "com/Accessible.h"
#include "win/Font.h"
#include "win/GlobalMemory.h"
#include "win/Metafile.h"
#include "win/Paths.h"
#include "win/SystemInfo.h"
#include "win/Text.h"
#include "zidu/PropExchange.h"

namespace {

using controltest::ControlRoadTest;
namespace fs = std::filesystem;

// Function numbers as they stand in the rdFunction field of a 16-bit metafile record.
constexpr WORD kSetWindowOrg = 0x020B;
constexpr WORD kSetWindowExt = 0x020C;
constexpr WORD kSetBkMode = 0x0102;
constexpr WORD kStretchDib = 0x0F43;
constexpr WORD kExtTextOut = 0x0A32;
constexpr WORD kCreateFont = 0x02FB;

// One metafile record copied out of the metafile. The words keep their stored order, which
// reverses the arguments of the drawing call: for a window extent params[0] is the height and
// params[1] the width.
struct Record {
  WORD function;
  std::vector<WORD> params;
};

// The EnumMetaFile callback; data carries the address of the vector that Records fills.
int Collect(HDC, HANDLETABLE*, METARECORD* record, int, LPARAM data) {
  // rdSize counts 16-bit words and includes the three of the record's own head (two for the size,
  // one for the function). A window extent record of size 5 so leaves 2 parameter words.
  reinterpret_cast<std::vector<Record>*>(data)->push_back(
      {record->rdFunction,
       std::vector<WORD>(record->rdParm, record->rdParm + (record->rdSize - 3))});
  // A zero here would end the enumeration after the first record.
  return 1;
}

// The records of a picture's metafile.
std::vector<Record> Records(HGLOBAL picture) {
  std::vector<Record> records;
  auto* held = static_cast<METAFILEPICT*>(GlobalLock(picture));
  // A null picture cannot be locked and gives an empty list, so callers see a failed comparison
  // and not a crash here.
  if (!held) return records;
  // Collect copies the words of each record, so the list stays valid after the unlock and after
  // the control replaces its picture.
  EnumMetaFile(nullptr, held->hMF, Collect, reinterpret_cast<LPARAM>(&records));
  GlobalUnlock(picture);
  return records;
}

// Reduces the records to their function numbers, so that a test can compare the whole drawing
// sequence at once.
std::vector<WORD> Functions(const std::vector<Record>& records) {
  std::vector<WORD> functions;
  for (const Record& r : records) functions.push_back(r.function);
  return functions;
}

// The bytes of a comment record (its terminating zero included).
std::string CommentText(const Record& record) {
  // An escape record holds the escape's number in params[0], the byte count in params[1] and the
  // data from params[2] on. Other records, and ones too short for the count, give an empty string.
  std::string text;
  if (record.function != META_ESCAPE || record.params.size() < 2) return text;
  const size_t count = record.params[1];
  for (size_t i = 0; i < count; ++i) {
    const WORD w = record.params[2 + i / 2];
    // Two bytes share a word, the low one first: byte 0 is the low half of params[2], byte 1 its
    // high half, byte 2 the low half of params[3].
    text.push_back(static_cast<char>(i % 2 ? w >> 8 : w & 0xFF));
  }
  return text;
}

// The text of a text record, in the system code page, converted back.
std::u16string TextOf(const Record& record) {
  // The parameter words are y, x, the byte count, the options and then the text. Reading from
  // params[4] holds only for text drawn without a rectangle, since a rectangle would stand between
  // the options and the text.
  const size_t count = record.params[2];
  std::string bytes;
  for (size_t i = 0; i < count; ++i) {
    const WORD w = record.params[4 + i / 2];
    bytes.push_back(static_cast<char>(i % 2 ? w >> 8 : w & 0xFF));
  }
  return win::AnsiToWideLenient(bytes);
}

// The drawn label lines from first to last, one for each text record.
std::vector<std::u16string> Lines(const std::vector<Record>& records) {
  std::vector<std::u16string> lines;
  for (const Record& r : records) {
    if (r.function == kExtTextOut) lines.push_back(TextOf(r));
  }
  return lines;
}

// The window extent the picture records (width, height).
SIZE Extent(const std::vector<Record>& records) {
  for (const Record& r : records) {
    // The words are signed 16-bit values, so they go through SHORT before they widen to LONG. The
    // first extent record decides; a picture without one gives 0 x 0.
    if (r.function == kSetWindowExt) return SIZE{static_cast<SHORT>(r.params[1]), static_cast<SHORT>(r.params[0])};
  }
  return SIZE{0, 0};
}

// The first pixel of the image (the second bitmap record) an icon drew.
uint32_t IconPixel(const std::vector<Record>& records) {
  // Counts bitmap records only, because the && and || order leaves seen alone for other functions.
  // The header takes 20 words, so the first 32-bit pixel is in words 31 and 32, low half first.
  // Fewer than two bitmap records give 0.
  int seen = 0;
  for (const Record& r : records) {
    if (r.function != kStretchDib || ++seen != 2) continue;
    // Eleven parameter words, the 40-byte header, then the pixels.
    return r.params[11 + 20] | uint32_t{r.params[11 + 21]} << 16;
  }
  return 0;
}

// A 32 x 32 icon file: a blue disk ringed in yellow on a transparent
// ground.
void WriteDiskIcon(const std::string& path) {
  // The file is a 6-byte header, one 16-byte directory entry, a 40-byte bitmap header, the colour
  // pixels and the mask. With size 32 that is 4096 bytes of colour and 128 of mask, so imageBytes
  // is 4264.
  constexpr int kSize = 32;
  std::vector<uint8_t> out;
  // Appends the low bytes of the value, least significant first, as the icon format stores its
  // numbers.
  auto put = [&](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
  };
  const uint32_t colourBytes = kSize * kSize * 4;
  // The mask has one bit a pixel: 32 pixels fill 4 bytes, which is already the row alignment a
  // bitmap needs, so no padding follows.
  const uint32_t maskBytes = kSize * 4;
  const uint32_t imageBytes = 40 + colourBytes + maskBytes;
  // The file header: a reserved zero, type 1 for icons, and one image.
  put(0, 2);
  put(1, 2);
  put(1, 2);
  out.insert(out.end(), {kSize, kSize, 0, 0});
  put(1, 2);
  put(32, 2);
  put(imageBytes, 4);
  // The image's offset in the file: it follows the header and the single directory entry, at byte
  // 22.
  put(6 + 16, 4);
  put(40, 4);
  put(kSize, 4);
  // The height in an icon's bitmap header covers the colour rows and the mask rows together, so it
  // is 64 for a 32-pixel icon.
  put(kSize * 2, 4);
  put(1, 2);
  put(32, 2);
  for (int i = 0; i < 6; ++i) put(0, 4);
  // Works in doubled coordinates so that the centre can lie between pixels 15 and 16: they give -1
  // and 1, and the disk is symmetric. The radius is doubled too, hence 4 * r * r.
  auto inside = [](int x, int y, int r) {
    const int dx = 2 * x + 1 - kSize, dy = 2 * y + 1 - kSize;
    return dx * dx + dy * dy <= 4 * r * r;
  };
  // Bitmap rows are stored from the bottom up, in the colour part and in the mask alike.
  for (int row = kSize - 1; row >= 0; --row) {
    for (int x = 0; x < kSize; ++x) {
      // Each pixel is written as blue, green, red and a zero byte, so 0x002060E0 shows as
      // RGB(0x20, 0x60, 0xE0), the colour the tests look for.
      put(inside(x, row, 11) ? 0x002060E0u : inside(x, row, 14) ? 0x00F0D020u : 0u, 4);
    }
  }
  for (int row = kSize - 1; row >= 0; --row) {
    uint32_t bits = 0;
    for (int x = 0; x < kSize; ++x) {
      // A set mask bit leaves the background visible. The leftmost pixel is the top bit, so x = 0
      // sets 0x80000000.
      if (!inside(x, row, 14)) bits |= 0x80000000u >> x;
    }
    // Mask rows are stored most significant byte first.
    put(((bits >> 24) & 0xFF) | ((bits >> 8) & 0xFF00) | ((bits << 8) & 0xFF0000) | (bits << 24),
        4);
  }
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
}

// Widens byte by byte, which is right only for ASCII paths.
std::u16string Wide(const std::string& path) { return std::u16string(path.begin(), path.end()); }

// The Windows folder's own icon sources, removed again by the test.
class SystemIconFiles {
 public:
  // Runs also when a failed ASSERT leaves the test early, so later tests do not find these icons.
  // The folders stay.
  ~SystemIconFiles() {
    for (const fs::path& file : files_) fs::remove(file);
  }
  void Add(const std::string& folder, const std::string& name, int icons) {
    const fs::path dir = fs::path(win::DriveCFolder()) / folder;
    fs::create_directories(dir);
    // The path is noted before the file is written, so the destructor covers it even if writing
    // stops halfway.
    files_.push_back(dir / name);
    test_support::WriteIconFile(files_.back().string(), icons);
  }

 private:
  std::vector<fs::path> files_;
};

// Each test gets a fresh three-icon file, with indexes 0 to 2, besides the window that the base
// fixture sets up.
class DispIconTest : public ControlRoadTest {
 protected:
  void SetUp() override {
    ControlRoadTest::SetUp();
    icons_ = testsupport::TempRoot() + "/dispicon.ico";
    test_support::WriteIconFile(icons_, 3);
  }
  void TearDown() override {
    std::remove(icons_.c_str());
    ControlRoadTest::TearDown();
  }

  // A display showing icon `index` of the three-icon file with the label.
  CBxAliasWnd& Show(LPCWSTR label, LONG index = 0, RECT rect = {10, 10, 210, 110}) {
    CBxAliasWnd& icon = Make(u"BWDispIcon10", 40, rect);
    icon.SetProperty(2, VT_BSTR, label);
    icon.SetProperty(4, VT_I4, index);
    // The file name goes last, so that the label and the index are in place when the picture is
    // built from this file.
    icon.SetProperty(3, VT_BSTR, Wide(icons_).c_str());
    return icon;
  }

  // The label font measured on the screen, as the control measures.
  static SIZE LabelExtent(std::u16string_view text) {
    HDC screen = GetDC(nullptr);
    LOGFONTW description{};
    // Nine points in pixels, rounded to the nearest: at 96 dots per inch (864 + 36) / 72 gives 12,
    // so the height is -12 and the width 6. The tests compare exact pixel sizes, so this must stay
    // equal to the control's own font.
    const int points = (9 * GetDeviceCaps(screen, LOGPIXELSY) + 36) / 72;
    description.lfHeight = -points;
    description.lfWidth = points / 2;
    description.lfWeight = FW_NORMAL;
    description.lfCharSet = SHIFTJIS_CHARSET;
    const std::u16string face = u"標準ゴシック";
    // The structure was zeroed above, so the copied name ends in a zero without writing one.
    std::copy(face.begin(), face.end(), description.lfFaceName);
    HFONT font = CreateFontIndirectW(&description);
    HGDIOBJ kept = SelectObject(screen, font);
    SIZE size{};
    GetTextExtentPoint32W(screen, text.data(), static_cast<int>(text.size()), &size);
    // A font still selected into a device context cannot be deleted, so the earlier one goes back
    // first.
    SelectObject(screen, kept);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    return size;
  }

  std::string icons_;
};

TEST_F(DispIconTest, ThePictureIsTheIconTheLabelAndTheComments) {
  CBxAliasWnd& icon = Show(u"書類", 2);
  HGLOBAL picture = Control<CBxDispIcon>(icon).Picture();
  ASSERT_NE(picture, nullptr);
  const std::vector<Record> records = Records(picture);
  // The checks below go by position in this list: 4 marks the picture as icon only, 5 is the
  // background mode, 8 the text colour, 10 the alignment, 11 the text, and 12 to 14 are the file,
  // index and label comments.
  const std::vector<WORD> expected{kSetWindowOrg, kSetWindowExt, kStretchDib, kStretchDib,
                                   META_ESCAPE,   kSetBkMode,    kCreateFont, 0x012D,
                                   0x0209,        0x0201,        0x012E,      kExtTextOut,
                                   META_ESCAPE,   META_ESCAPE,   META_ESCAPE};
  // Must stop the test on a mismatch, since the lines below index up to record 14.
  ASSERT_EQ(Functions(records), expected);
  // The length 9 takes in the literal's terminating zero, which the comment record holds too; the
  // index comment below does the same with 2.
  EXPECT_EQ(CommentText(records[4]), std::string("Icononly", 9));
  EXPECT_EQ(records[5].params, (std::vector<WORD>{TRANSPARENT}));
  EXPECT_EQ(records[8].params, (std::vector<WORD>{0, 0}));  // black text
  EXPECT_EQ(records[10].params, (std::vector<WORD>{TA_TOP | TA_CENTER}));
  EXPECT_EQ(CommentText(records[12]), icons_ + std::string(1, '\0'));
  EXPECT_EQ(CommentText(records[13]), std::string("2", 2));
  EXPECT_EQ(CommentText(records[14]), win::WideToAnsiLenient(u"書類") + std::string(1, '\0'));
  // Icon 2 of the file (its pixel colour tells which).
  EXPECT_EQ(IconPixel(records), 0x00FF0002u);

  // One line: the icon's height, the line's and 12 pixels; the label
  // centred at icon height + 8; the extents in HIMETRIC at the screen's
  // resolution.
  const SIZE line = LabelExtent(u"書類");
  const int iconWidth = GetSystemMetrics(SM_CXICON);
  const int iconHeight = GetSystemMetrics(SM_CYICON);
  const SIZE extent = Extent(records);
  // With a 32-pixel icon and a label 24 wide and 12 high, the picture is 56 high and 40 wide, and
  // the text is drawn at y = 40, x = 20.
  EXPECT_EQ(extent.cy, iconHeight + line.cy + 12);
  EXPECT_EQ(extent.cx, std::max<LONG>(iconWidth, line.cx) + 8);
  EXPECT_EQ(records[11].params[0], iconHeight + 8);
  EXPECT_EQ(records[11].params[1], extent.cx / 2);
  // The destination's y and x are the last two of the bitmap record's eleven parameter words.
  EXPECT_EQ(records[2].params[9], 4);                             // icon y
  EXPECT_EQ(records[2].params[10], (extent.cx - iconWidth) / 2);  // icon x
  auto* held = static_cast<METAFILEPICT*>(GlobalLock(picture));
  HDC screen = GetDC(nullptr);
  const int dpiX = GetDeviceCaps(screen, LOGPIXELSX);
  const int dpiY = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(held->mm, MM_ANISOTROPIC);
  // HIMETRIC has 2540 units to the inch, and half the resolution is added to round: 40 pixels at
  // 96 dots per inch give 101648 / 96 = 1058.
  EXPECT_EQ(held->xExt, (extent.cx * 2540 + dpiX / 2) / dpiX);
  EXPECT_EQ(held->yExt, (extent.cy * 2540 + dpiY / 2) / dpiY);
  GlobalUnlock(picture);
}

TEST_F(DispIconTest, WithoutTheLabelThePictureHoldsTheIconAndTheCommentsOnly) {
  CBxAliasWnd& icon = Show(u"書類");
  // The label text stays set; only the switch that adds it to the picture goes off, and the
  // picture is rebuilt without the font and text records.
  icon.SetProperty(1, VT_I4, 0L);
  const std::vector<Record> records = Records(Control<CBxDispIcon>(icon).Picture());
  EXPECT_EQ(Functions(records),
            (std::vector<WORD>{kSetWindowOrg, kSetWindowExt, kStretchDib, kStretchDib, META_ESCAPE,
                               kSetBkMode, META_ESCAPE, META_ESCAPE, META_ESCAPE}));
  ASSERT_EQ(records.size(), 9u);
  EXPECT_EQ(CommentText(records[8]), std::string(1, '\0'));  // the whole label: empty
  const SIZE extent = Extent(records);
  // The margins are those of a one-line picture with the line's height left out: a 32-pixel icon
  // gives 40 x 44.
  EXPECT_EQ(extent.cy, GetSystemMetrics(SM_CYICON) + 12);
  EXPECT_EQ(extent.cx, GetSystemMetrics(SM_CXICON) + 8);
}

TEST_F(DispIconTest, LabelsAreSplitIntoTwoLinesNoWiderThanSixteenW) {
  const LONG limit = LabelExtent(u"WWWWWWWWWWWWWWWW").cx;
  // Words of "iii" add up past the limit: the cut comes at a space.
  std::u16string spaced;
  while (LabelExtent(spaced).cx <= limit) spaced += u"iii ";
  // A last word keeps the label from ending in a space, which would be trimmed and upset the
  // expected second line.
  spaced += u"tail";
  // No space at all: the cut comes after the last character that fits,
  // never inside a double-byte character.
  std::u16string solid;
  while (LabelExtent(solid).cx <= limit) solid += u"あｱ";
  struct Case {
    std::u16string label;
    std::u16string first;
    std::u16string second;
  };
  std::vector<Case> cases = {
      {u"  \t書類  ", u"書類", u""},
  };
  {
    // The first line ends before the last space that still fits.
    size_t cut = spaced.size();
    while (LabelExtent(spaced.substr(0, cut)).cx > limit) --cut;
    // The search starts at the last character that fits, so a space just beyond the limit does not
    // count. The blanks on both sides of the cut belong to neither line.
    const size_t space = spaced.rfind(u' ', cut - 1);
    std::u16string first = spaced.substr(0, space);
    while (!first.empty() && first.back() == u' ') first.pop_back();
    std::u16string rest = spaced.substr(space);
    while (!rest.empty() && rest.front() == u' ') rest.erase(0, 1);
    cases.push_back({spaced, first, rest});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label.begin(), c.label.end()));
    CBxAliasWnd& icon = Show(c.label.c_str());
    const std::vector<std::u16string> lines = Lines(Records(Control<CBxDispIcon>(icon).Picture()));
    std::vector<std::u16string> expected{c.first};
    // A label that fits must give a single text record, not a second one with empty text.
    if (!c.second.empty()) expected.push_back(c.second);
    EXPECT_EQ(lines, expected);
  }
  CBxAliasWnd& icon = Show(solid.c_str());
  const std::vector<std::u16string> lines = Lines(Records(Control<CBxDispIcon>(icon).Picture()));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_LE(LabelExtent(lines[0]).cx, limit);
  EXPECT_LE(LabelExtent(lines[1]).cx, limit);
  EXPECT_EQ(solid.substr(0, lines[0].size()), lines[0]);
  // The line takes every character that fits.
  EXPECT_GT(LabelExtent(solid.substr(0, lines[0].size() + 1)).cx, limit);
  // Two lines: the second is 4 pixels below and the picture grows by it.
  const SIZE extent = Extent(Records(Control<CBxDispIcon>(icon).Picture()));
  EXPECT_EQ(extent.cy, GetSystemMetrics(SM_CYICON) + LabelExtent(lines[0]).cy + 10 +
                           LabelExtent(lines[1]).cy + 4);
}

TEST_F(DispIconTest, RebuildsFollowTheSettersRules) {
  CBxAliasWnd& icon = Show(u"書類");
  auto& control = Control<CBxDispIcon>(icon);
  // The metafile handle serves as the mark of a rebuild: a setter that builds a new picture leaves
  // another handle in it.
  auto metafile = [&] {
    auto* held = static_cast<METAFILEPICT*>(GlobalLock(control.Picture()));
    HMETAFILE handle = held ? held->hMF : nullptr;
    GlobalUnlock(control.Picture());
    return handle;
  };
  struct Case {
    DISPID id;
    VARTYPE type;
    LONG number;
    std::u16string text;
    bool rebuilds;
  };
  // The cases run in order on one control, and each starts from the values the earlier ones left.
  // The text setters rebuild even for an equal value, while the index does so only when it
  // changes: 0 is already set, 1 is new.
  const Case cases[] = {
      {1, VT_I4, 1, u"", false},  // the label already added
      {2, VT_BSTR, 0, u"書類", true},
      {3, VT_BSTR, 0, Wide(icons_), true},
      {4, VT_I4, 0, u"", false},
      {4, VT_I4, 1, u"", true},
      {6, VT_I4, 0, u"", false},  // the display switch repaints only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const HMETAFILE before = metafile();
    // Starting from no picture, a first build would pass for a rebuild.
    ASSERT_NE(before, nullptr);
    if (c.type == VT_BSTR) {
      icon.SetProperty(c.id, VT_BSTR, c.text.c_str());
    } else {
      icon.SetProperty(c.id, VT_I4, c.number);
    }
    EXPECT_EQ(metafile() != before, c.rebuilds);
  }
}

TEST_F(DispIconTest, AMissingIconFallsBackToTheStandardIconsThenToNone) {
  CBxAliasWnd& icon = Make(u"BWDispIcon10", 40);
  auto& control = Control<CBxDispIcon>(icon);
  const std::u16string missing = Wide(testsupport::TempRoot() + "/no-such.ico");
  // Starts with no files, so that the first step finds neither standard icon; each later Add puts
  // one more in place.
  SystemIconFiles system;
  // Neither standard icon: no picture.
  icon.SetProperty(3, VT_BSTR, missing.c_str());
  EXPECT_EQ(control.Picture(), nullptr);
  // The program manager's icon 27 (its pixel colour tells which).
  system.Add("windows", "PROGMAN.EXE", 28);
  // Setting the label makes the control build again and so search for an icon anew; adding a file
  // alone would not. The same text works again below, since the label setter does not compare.
  icon.SetProperty(2, VT_BSTR, u"x");
  ASSERT_NE(control.Picture(), nullptr);
  // The test icons carry their index in the low bits of the pixel colour, so icon 27 reads
  // 0x00FF001B.
  EXPECT_EQ(IconPixel(Records(control.Picture())), 0x00FF0000u + 27);
  // The object icon comes first.
  system.Add("windows/system", "OLE2.DLL", 2);
  icon.SetProperty(2, VT_BSTR, u"x");
  const std::vector<Record> records = Records(control.Picture());
  EXPECT_EQ(IconPixel(records), 0x00FF0000u);
  // The comments still name the file asked for.
  EXPECT_EQ(CommentText(records[records.size() - 3]),
            win::WideToAnsiLenient(missing) + std::string(1, '\0'));
  // An index the file does not have falls back as well.
  icon.SetProperty(3, VT_BSTR, Wide(icons_).c_str());
  // The file holds icons 0 to 2 only.
  icon.SetProperty(4, VT_I4, 5L);
  EXPECT_EQ(IconPixel(Records(control.Picture())), 0x00FF0000u);
}

TEST_F(DispIconTest, TheCopyOfProperty9PlaysBackToTheIconAndLabel) {
  const std::string disk = testsupport::TempRoot() + "/disk.ico";
  WriteDiskIcon(disk);
  CBxAliasWnd& icon = Make(u"BWDispIcon10", 40);
  icon.SetProperty(2, VT_BSTR, u"Label");
  icon.SetProperty(3, VT_BSTR, Wide(disk).c_str());
  // The caller owns this copy, both the memory block and the metafile inside it, and frees them at
  // the end of the test.
  void* copy = icon.GetPointerProp9();
  ASSERT_NE(copy, nullptr);
  auto* held = static_cast<METAFILEPICT*>(GlobalLock(copy));
  ASSERT_NE(held, nullptr);
  // The first call, without a buffer, only returns the size the second one needs.
  std::vector<BYTE> bits(GetMetaFileBitsEx(held->hMF, 0, nullptr));
  GetMetaFileBitsEx(held->hMF, static_cast<UINT>(bits.size()), bits.data());
  HENHMETAFILE enhanced =
      SetWinMetaFileBits(static_cast<UINT>(bits.size()), bits.data(), nullptr, held);
  ASSERT_NE(enhanced, nullptr);
  const SIZE extent = Extent(Records(copy));
  HDC screen = GetDC(nullptr);
  HDC target = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, extent.cx, extent.cy);
  ReleaseDC(nullptr, screen);
  HGDIOBJ kept = SelectObject(target, bitmap);
  const RECT all{0, 0, extent.cx, extent.cy};
  // A white ground lets the transparent corner be told from anything the icon draws.
  FillRect(target, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_TRUE(PlayEnhMetaFile(target, enhanced, &all));
  const int left = (extent.cx - 32) / 2;
  EXPECT_EQ(GetPixel(target, left + 16, 4 + 16), RGB(0x20, 0x60, 0xE0));  // the disk
  // Row 2 at the middle column lies 27 and 1 doubled units from the centre: 730 is over 484 for
  // the disk's radius 11 but within 784 for the ring's 14.
  EXPECT_EQ(GetPixel(target, left + 16, 4 + 2), RGB(0xF0, 0xD0, 0x20));   // its ring
  EXPECT_EQ(GetPixel(target, left, 4), RGB(255, 255, 255));               // transparent
  int black = 0;
  // The label starts 8 pixels below the 32-pixel icon. Counting some black pixels is enough, as
  // the glyphs' exact shape depends on the font.
  for (int y = 32 + 8; y < extent.cy; ++y) {
    for (int x = 0; x < extent.cx; ++x) black += GetPixel(target, x, y) == RGB(0, 0, 0);
  }
  EXPECT_GT(black, 10) << "the label";
  SelectObject(target, kept);
  DeleteObject(bitmap);
  DeleteDC(target);
  DeleteEnhMetaFile(enhanced);
  // The handle is read through the locked block, so the metafile goes before the unlock and the
  // block last.
  DeleteMetaFile(held->hMF);
  GlobalUnlock(copy);
  GlobalFree(copy);
  std::remove(disk.c_str());
}

TEST_F(DispIconTest, StoredValuesLoadWithoutBuildingThePicture) {
  // Writes an archive as a stored control would have it: version, extents, stock properties, then
  // the control's own values. The order matters, because an archive is read back in sequence.
  auto store = [](DWORD version) {
    CArchive out;
    CArchivePropExchange px(out);
    px.ExchangeVersion(version, version, TRUE);
    LONG extentX = 200, extentY = 100;
    ULONG props = 0;
    PX_Long(&px, u"_ExtentX", extentX);
    PX_Long(&px, u"_ExtentY", extentY);
    PX_ULong(&px, u"_StockProps", props);
    // The stored label switch, index and display switch all differ from the defaults 1, 0 and 1,
    // so the checks can tell a loaded value from one left alone.
    BOOL addLabel = FALSE, zoom = TRUE, focus = FALSE;
    CString file(u"Z:\\\\stored.ico"), label(u"保存");
    LONG index = 4, display = 0;
    PX_Bool(&px, u"AddLabel", addLabel);
    PX_String(&px, u"IconFileName", file);
    PX_Long(&px, u"IconIndex", index);
    PX_String(&px, u"IconLabel", label);
    PX_Bool(&px, u"Zoom", zoom);
    PX_Long(&px, u"DisplayIcon", display);
    PX_Bool(&px, u"Focus", focus);
    return out;
  };
  for (DWORD version : {DWORD{0x10001}, DWORD{0x10002}}) {
    SCOPED_TRACE(version);
    CBxAliasWnd& icon = Make(u"BWDispIcon10", 40);
    auto& control = Control<CBxDispIcon>(icon);
    CArchive out = store(version);
    CArchive in(out.Stored());
    control.StockPart().LoadProperties(in);
    // Only the newer version is read; an archive of the older one leaves every checked property at
    // its default.
    const bool loaded = version == 0x10002;
    EXPECT_EQ(icon.GetProperty(1, VT_I4), loaded ? 0 : 1);
    EXPECT_EQ(icon.GetProperty(4, VT_I4), loaded ? 4 : 0);
    EXPECT_EQ(icon.GetProperty(6, VT_I4), loaded ? 0 : 1);
    CString file;
    control.StockPart().GetProperty(3, VT_BSTR, &file);
    EXPECT_EQ(file.str(), loaded ? u"Z:\\\\stored.ico" : u"OLE2.DLL");
    EXPECT_EQ(control.IconLabel().str(), loaded ? u"保存" : u"");
    // Holds for both versions: even with a file name and label loaded, no picture exists until
    // something else asks for it.
    EXPECT_EQ(control.Picture(), nullptr);
  }
  // Nothing is written when the control is stored.
  CBxAliasWnd& icon = Make(u"BWDispIcon10", 41);
  CArchive out;
  CArchivePropExchange px(out);
  Control<CBxDispIcon>(icon).DoPropExchange(&px);
  EXPECT_TRUE(out.Stored().empty());
}

TEST_F(DispIconTest, AccessibilityClientsSeeAReadOnlyGraphicNamedByItsLabel) {
  CBxAliasWnd& icon = Show(u"書類");
  HWND hwnd = icon.GetSafeHwnd();
  CBxAccessible& object = Control<CBxDispIcon>(icon).Accessible();
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR name = nullptr;
  ASSERT_EQ(object.get_accName(self, &name), S_OK);
  EXPECT_EQ(std::u16string(name), u"書類");
  // The name is returned as a string the caller must free.
  SysFreeString(name);
  VARIANT role;
  ASSERT_EQ(object.get_accRole(self, &role), S_OK);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_GRAPHIC);
  // Asks the object again at each step, since the state follows the window's focus, enabling and
  // visibility.
  auto state = [&] {
    VARIANT value;
    EXPECT_EQ(object.get_accState(self, &value), S_OK);
    return value.lVal;
  };
  ::SetFocus(dialog_.m_hWnd);
  EXPECT_EQ(state(), STATE_SYSTEM_READONLY);
  ::SetFocus(hwnd);
  EXPECT_EQ(state(), STATE_SYSTEM_READONLY | STATE_SYSTEM_FOCUSED);
  ::SetFocus(dialog_.m_hWnd);
  ::EnableWindow(hwnd, FALSE);
  ::ShowWindow(hwnd, SW_HIDE);
  // The focus went back to the dialog before the window was disabled and hidden, so the focused
  // bit must be gone.
  EXPECT_EQ(state(), STATE_SYSTEM_READONLY | STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_INVISIBLE);
}

TEST_F(DispIconTest, PicturesOfTheDisplayMatchTheirReference) {
  const std::string disk = testsupport::TempRoot() + "/disk-picture.ico";
  WriteDiskIcon(disk);
  CBxAliasWnd& labelled = Make(u"BWDispIcon10", 40, {4, 4, 164, 94});
  labelled.SetProperty(2, VT_BSTR, u"ワープロ文書 ファイル 第二版の下書き");
  labelled.SetProperty(3, VT_BSTR, Wide(disk).c_str());
  CBxAliasWnd& bare = Make(u"BWDispIcon10", 41, {170, 4, 230, 94});
  bare.SetProperty(1, VT_I4, 0L);
  bare.SetProperty(3, VT_BSTR, Wide(disk).c_str());
  // Hidden picture: the sunken box alone.
  CBxAliasWnd& hidden = Make(u"BWDispIcon10", 42, {236, 4, 292, 94});
  hidden.SetProperty(3, VT_BSTR, Wide(disk).c_str());
  hidden.SetProperty(6, VT_I4, 0L);
  // The dialog paints first and the displays after it; the picture is taken only once all of them
  // are drawn and waiting messages are handled.
  UpdateWindow(dialog_.GetSafeHwnd());
  for (CBxAliasWnd* icon : {&labelled, &bare, &hidden}) UpdateWindow(icon->GetSafeHwnd());
  controltest::Pump();
  const testsupport::Picture written =
      testsupport::WrittenWindowPicture(dialog_.GetSafeHwnd(), "icon_displays.png");
  // Takes coordinates from the display's own corner and turns a picture pixel, with red in the
  // high byte, into a COLORREF, with red in the low one.
  const auto pixel = [&](CBxAliasWnd& icon, int x, int y) {
    const uint32_t p = testsupport::WindowPicturePixel(icon.GetSafeHwnd(), written, x, y);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  };
  EXPECT_EQ(pixel(hidden, 0, 0), RGB(0, 0, 0));
  // The window is 56 x 90, so this is its last pixel at the bottom right. A black first corner and
  // a white last one make the sunken edge.
  EXPECT_EQ(pixel(hidden, 55, 89), RGB(255, 255, 255));
  EXPECT_EQ(pixel(hidden, 20, 40), GetSysColor(COLOR_BTNFACE));
  // The bare icon is centred: 40 x 44 pixels in a 60 x 90 box.
  EXPECT_EQ(pixel(bare, 10 + 4 + 16, 23 + 4 + 16), RGB(0x20, 0x60, 0xE0));
  testsupport::Picture picture;
  // The area holds the three displays and a 4-pixel margin: the last one ends at x = 292 and all
  // end at y = 94.
  picture.width = 296;
  picture.height = 98;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      picture.pixels.push_back(
          testsupport::WindowPicturePixel(dialog_.GetSafeHwnd(), written, x, y));
    }
  }
  EXPECT_TRUE(testsupport::MatchesReferencePicture(picture, "controls/icon_displays.png"));
  std::remove(disk.c_str());
}

}  // namespace
