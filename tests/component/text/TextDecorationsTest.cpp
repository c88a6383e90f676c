// Decorations of the open frame drawn with its lines: one line per run of
// like decorations, pens by style, borders open where the border goes on,
// and the rules between columns, seen in the pixels of the pane.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "TextCaretFixture.h"
#include "bwgci/GciDraw.h"

namespace {

constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kGreen = 0x00FF00;
constexpr COLORREF kBlack = 0x000000;

class TextDecorationsTest : public TextCaretTest {
 protected:
  void TearDown() override {
    if (bitmap_) GciFreeBitmap(bitmap_);
    TextCaretTest::TearDown();
  }
  void MakeBitmap(LONG width, LONG height) {
    GciBitmapDescription d{width, height, 24, 0xFFFFFF, nullptr, 0};
    bitmap_ = GciCreateBitmap(nullptr, &d);
    ASSERT_NE(bitmap_, nullptr);
    bits_ = static_cast<const uint8_t*>(d.bits);
    stride_ = d.stride;
    ASSERT_TRUE(GciGetDC(bitmap_, &dc_));
    width_ = width;
    height_ = height;
  }
  // text laid out with one attribute record for every unit.
  void LayAll(std::u16string_view text, const std::array<uint8_t, 20>& attrs) {
    LayEach(text, std::vector<std::array<uint8_t, 20>>(text.size(), attrs));
  }
  static std::array<uint8_t, 20> Decorated(uint8_t byte, int at, COLORREF colour) {
    auto a = textengine::Attributes(textengine::kSize);
    a[at] = byte;
    shared::PutU32LE(a.data() + textstore::kAttrDecoColourAt, colour);
    return a;
  }
  // The pixel at (x, y) read from the image's rows (blue, green, red).
  COLORREF Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    const uint8_t* p = bits_ + static_cast<size_t>(stride_) * y + 3 * x;
    return RGB(p[2], p[1], p[0]);
  }
  // The columns holding a pixel of colour.
  std::set<int> ColumnsOf(COLORREF colour) const {
    std::set<int> columns;
    for (int x = 0; x < width_; ++x) {
      for (int y = 0; y < height_; ++y) {
        if (Pixel(x, y) == colour) {
          columns.insert(x);
          break;
        }
      }
    }
    return columns;
  }
  static bool Contiguous(const std::set<int>& columns) {
    return !columns.empty() &&
           *columns.rbegin() - *columns.begin() + 1 == static_cast<int>(columns.size());
  }

  HGCI bitmap_ = nullptr;
  HDC dc_ = nullptr;
  const uint8_t* bits_ = nullptr;
  LONG stride_ = 0;
  LONG width_ = 0;
  LONG height_ = 0;
};

TEST_F(TextDecorationsTest, NeighbouringWordsWithOneUnderlineGetOneLineAndAColourChangeSplitsIt) {
  MakeBitmap(200, 200);
  LayAll(u"ab cd", Decorated(1, 0, kRed));
  editor->RedrawFrameInPane(pane_.get(), dc_);
  const std::set<int> one = ColumnsOf(kRed);
  EXPECT_TRUE(Contiguous(one));  // over the space too
  EXPECT_EQ(*one.begin(), 0);

  GciFreeBitmap(bitmap_);
  MakeBitmap(200, 200);
  const auto red = Decorated(1, 0, kRed);
  const auto green = Decorated(1, 0, kGreen);
  LayEach(u"ab cd", {red, red, red, green, green});
  editor->RedrawFrameInPane(pane_.get(), dc_);
  const std::set<int> first = ColumnsOf(kRed);
  const std::set<int> second = ColumnsOf(kGreen);
  ASSERT_TRUE(Contiguous(first));
  ASSERT_TRUE(Contiguous(second));
  EXPECT_LE(*first.rbegin(), *second.begin());
  EXPECT_EQ(*first.begin(), *one.begin());
  EXPECT_EQ(*second.rbegin(), *one.rbegin());
}

// The members of a superscript group's parts show no decorations: an
// underline of its members draws nothing, one of the characters around it
// still does.
TEST_F(TextDecorationsTest, AStackedSuperscriptGroupShowsNoDecorations) {
  MakeBitmap(200, 200);
  std::u16string text = u"一";
  text += std::u16string{28, 16, 39, 200, 100, 0, 0, 0, 0x0702, 0, 0, 0, 0, 2, 16, 28};
  text += u"二三\x1D\x02\x1D乙";
  const auto plain = textengine::Attributes(textengine::kSize);
  std::vector<std::array<uint8_t, 20>> attrs(text.size(), plain);
  attrs[0] = Decorated(1, 0, kGreen);
  attrs[17] = attrs[18] = Decorated(1, 0, kRed);
  LayEach(text, attrs);
  editor->RedrawFrameInPane(pane_.get(), dc_);
  EXPECT_TRUE(ColumnsOf(kRed).empty());
  EXPECT_FALSE(ColumnsOf(kGreen).empty());
}

TEST_F(TextDecorationsTest, UnderlinePensAreAsWideAsTheirStyle) {
  pane_->scale = 1;
  MakeBitmap(400, 300);
  struct Case {
    uint8_t style;
    int width;
  };
  for (const Case& c : {Case{1, 9}, Case{2, 18}, Case{3, 26}, Case{7, 35}, Case{14, 53}}) {
    SCOPED_TRACE(int{c.style});
    EXPECT_EQ(CTextFrameEditor::DecorationPenWidth(c.style), c.width);
    GciFreeBitmap(bitmap_);
    MakeBitmap(400, 300);
    LayAll(u"一", Decorated(c.style, 0, kRed));
    editor->RedrawFrameInPane(pane_.get(), dc_);
    int rows = 0;
    for (int y = 0; y < height_; ++y) rows += Pixel(50, y) == kRed ? 1 : 0;
    EXPECT_NEAR(rows, c.width, 1);
  }
  EXPECT_EQ(CTextFrameEditor::DecorationPenWidth(0), 0);
  EXPECT_EQ(CTextFrameEditor::DecorationPenWidth(16), 0);
}

TEST_F(TextDecorationsTest, ItalicBoxesWidenByTheSlantFactors) {
  for (int italic : {1, 3, 5, 7, 9}) {
    const int factor[] = {4730, 2982, 1445, 0, 1445};
    EXPECT_EQ(CTextFrameEditor::ItalicWidening(16384, italic), factor[(italic - 1) / 2]);
  }
  EXPECT_EQ(CTextFrameEditor::ItalicWidening(100, 0), 0);
  EXPECT_EQ(CTextFrameEditor::ItalicWidening(100, 1), 100 * 4730 >> 14);
}

TEST_F(TextDecorationsTest, ABorderThatGoesOnToTheNextLineIsOpenAtTheLineEnd) {
  EXPECT_EQ(CTextFrameEditor::BorderEdges(false, false), 240);
  EXPECT_EQ(CTextFrameEditor::BorderEdges(false, true), 176);
  EXPECT_EQ(CTextFrameEditor::BorderEdges(true, false), 240 & 0xE0);
  SetRect(500, 0, 1500, 10000);  // ten ideographs a line, from pixel 50
  MakeBitmap(200, 200);
  LayAll(u"一二三四五六七八九十一二", Decorated(1, 1, kRed));
  ASSERT_EQ(editor->LineCount(), 2);
  editor->RedrawFrameInPane(pane_.get(), dc_);
  const int middle1 = (editor->Line(1).offset + editor->Line(1).height / 2) / kPixel;
  const int middle2 = (editor->Line(2).offset + editor->Line(2).height / 2) / kPixel;
  auto redNear = [&](int x, int y) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (Pixel(x + dx, y) == kRed) return true;
    }
    return false;
  };
  EXPECT_TRUE(redNear(50, middle1));    // line 1: closed at its start
  EXPECT_FALSE(redNear(150, middle1));  // open where it goes on
  EXPECT_FALSE(redNear(50, middle2));   // line 2: open at its start
  EXPECT_TRUE(redNear(70, middle2));    // closed at its end
}

TEST_F(TextDecorationsTest, TwoColumnsWithRuleLength50DrawOneCentredRuleHalfTheColumnHigh) {
  SetRect(0, 0, 1000, 1000);
  uint8_t* r = editor->WorkRecord();
  shared::PutI16LE(r + 54, 2);
  shared::PutI16LE(r + 56, 100);
  r[58] = 50;
  r[59] = 1;
  MakeBitmap(200, 200);
  LayAll(u"一", textengine::Attributes(textengine::kSize));
  editor->RedrawFrameInPane(pane_.get(), dc_);
  // The rule lies halfway between the columns, x = 450 + 50, from 250 to 750.
  std::vector<int> rows;
  for (int y = 0; y < height_; ++y) {
    if (Pixel(50, y) == kBlack) rows.push_back(y);
  }
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(), 25);
  EXPECT_NEAR(rows.back(), 75, 1);
  EXPECT_EQ(static_cast<int>(rows.size()), rows.back() - rows.front() + 1);
  int rules = 0;
  for (int x = 12; x < width_; ++x) rules += Pixel(x, 50) == kBlack ? 1 : 0;
  EXPECT_EQ(rules, 1);  // one rule
}

}  // namespace
